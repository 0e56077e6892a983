// EvaluationPass -- the half of a pass that evaluates: every activated
// component computes its outputs from the present levels and requests them;
// the event half, applyNextTime, then moves the clock on.
#ifndef TESSAREL_KERNEL_EVALUATION_PASS_H
#define TESSAREL_KERNEL_EVALUATION_PASS_H

#include "elaboration/CircuitArrays.h"
#include "elaboration/WireState.h"

namespace tessarel {

// Calls the evaluator of every activated component once, in increasing
// number, clearing each activation mark as it is taken; right after a
// component's evaluation calls its drawing function when it has one and
// isVisible(component) says it is shown at the present detail level, so
// that it draws the levels of this pass. Every evaluator sees the same
// present levels: what they request is queued, and only applyNextTime
// changes a wire. The layers above decide what is visible; the kernel knows
// no window.
// `draw(component)` draws it where the layer above wants the drawing marked
// (as one item of the window's surface); the one-argument form calls the
// drawing function itself.
template <typename IsVisible, typename Draw>
inline void evaluateActivated(IsVisible isVisible, Draw draw) {
    // The tables are sized once, before the run, so their addresses are
    // taken once a pass, not again after every call.
    const PhaseTwo::functionPointer* const evaluate = phaseTwo->logicEvaluate;
    const PhaseTwo::functionPointer* const drawDynamic = phaseTwo->drawDynamic;
    phaseThree->activation.takeActivated([evaluate, drawDynamic, isVisible, draw](int i) {
        if (evaluate[i]) evaluate[i](i);
        if (drawDynamic[i] && isVisible(i)) draw(i);
    });
}

template <typename IsVisible> inline void evaluateActivated(IsVisible isVisible) {
    const PhaseTwo::functionPointer* const drawDynamic = phaseTwo->drawDynamic;
    evaluateActivated(isVisible, [drawDynamic](int i) { drawDynamic[i](i); });
}

}  // namespace tessarel

#endif
