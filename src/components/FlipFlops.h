// FlipFlops -- the flip-flops and the clock gate.
#ifndef TESSAREL_COMPONENTS_FLIP_FLOPS_H
#define TESSAREL_COMPONENTS_FLIP_FLOPS_H

namespace tessarel {

void dff(int cind);
void jkff(int cind);
void gate(int cind);

}  // namespace tessarel

#endif
