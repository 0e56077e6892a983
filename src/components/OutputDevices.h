// OutputDevices -- Stderr, IntOut and HexOut.
#ifndef TESSAREL_COMPONENTS_OUTPUT_DEVICES_H
#define TESSAREL_COMPONENTS_OUTPUT_DEVICES_H

namespace tessarel {

// _stderr keeps the leading underscore because stderr is the standard
// stream's own name.
void _stderr(int cind);
void intOut(int cind);
void hexOut(int cind);

}  // namespace tessarel

#endif
