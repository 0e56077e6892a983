// Event -- the diagnostic dump of one scheduled change.

#include "kernel/Event.h"

#include <iostream>

namespace tessarel {

void Event::printEvent() const {
    std::cerr << " printEvent()--Time: " << time << " "
              << "EventType = " << eventType << " "
              << "signalSerialNumber = " << signalSerialNumber << " "
              << "sigValue = ";
    saySignalValue(sigValue);
    std::cerr << std::endl;
}

}  // namespace tessarel
