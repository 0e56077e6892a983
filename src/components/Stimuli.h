// Stimuli -- switches, pulsers, power-on, clocks, Stop, the macro box and the empty cell.
#ifndef TESSAREL_COMPONENTS_STIMULI_H
#define TESSAREL_COMPONENTS_STIMULI_H

namespace tessarel {

// Start and key handlers, evaluators and the pane a stimulus shows.
void toggleSwitch(int cind);
void switchPane(int cind);
void togglePulser(int cind);
void powerOn(int cind);
void clock(int cind);
void stop(int cind);

}  // namespace tessarel

#endif
