// TriState -- the tri-state buffer, its constructor and evaluator.
#ifndef TESSAREL_COMPONENTS_TRI_STATE_H
#define TESSAREL_COMPONENTS_TRI_STATE_H

namespace tessarel {

void tsb(int cind);

}  // namespace tessarel

#endif
