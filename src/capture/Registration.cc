// Registration -- registration of one component with the capture phase.

#include "capture/Registration.h"

#include "addStCmp.h"
#include "capture/CapturePhase.h"

namespace tessarel {

void registerComponent(const ComponentRecord& r) {
    ensurePhaseOne();
    // A null bundle reads as noWires(), so a missing input or output adds no wires and a count of
    // 0.
    const Signal& dataIn = r.dataIn ? *r.dataIn : noWires();
    const Signal& controlIn = r.controlIn ? *r.controlIn : noWires();
    const Signal& out = r.out ? *r.out : noWires();
    ComponentList& list = phaseOne->componentList;
    ComponentNode c;
    c.kind = r.kind;
    c.logicEvaluate = r.evaluate;
    c.iconArray = visibleFlag ? r.icon : nullptr;
    c.drawDynamic = r.drawDynamic;
    c.xEventTriggered = r.xEventTriggered;
    c.outputOverloadable = r.outputOverloadable;
    c.selfActivating = r.selfActivating;
    c.graphicLevel = r.sd.graphicLevel;
    c.graphicPosition = list.addText(r.sd.graphicPosition);
    // The place's own label wins over the decal argument; when both are null, addText stores
    // nothing and the record gets place 0.
    c.decal = list.addText(r.sd.decal ? r.sd.decal : r.decal);
    c.numberOfDataInputs = dataIn.length;
    c.numberOfControlInputs = controlIn.length;
    c.numberOfOutputs = out.length;
    // Only the data inputs' start is kept; the control inputs and outputs follow directly. For
    // example, 2 data inputs, 1 control input and 1 output placed from 10 put the control input at
    // 12 and the output at 13.
    c.firstWire = ComponentList::addInts(list.wires, dataIn.serialNumber, dataIn.length);
    ComponentList::addInts(list.wires, controlIn.serialNumber, controlIn.length);
    ComponentList::addInts(list.wires, out.serialNumber, out.length);
    c.numberOfIntegerParameters = r.numberOfIntegerParameters;
    // firstParameter is -1 when the count is not positive or the array is null; otherwise it is
    // where the copied parameters start in the parameter block.
    c.firstParameter = r.numberOfIntegerParameters > 0 && r.integerParameters
                           ? ComponentList::addInts(list.parameters, r.integerParameters,
                                                    r.numberOfIntegerParameters)
                           : -1;
    list.add(c);
}

void registerComponent(ComponentKind kind, void (*evaluate)(int), const int* icon,
                       const char* decal, const SD& sd, const Signal& dataIn,
                       const Signal& controlIn, const Signal& out) {
    // This form sets only the evaluator, the icon and the three bundles; every other field keeps
    // the value the ComponentRecord constructor gives it.
    ComponentRecord r(kind, decal, sd);
    r.evaluate = evaluate;
    r.icon = icon;
    r.dataIn = &dataIn;
    r.controlIn = &controlIn;
    r.out = &out;
    registerComponent(r);
}

}  // namespace tessarel

using namespace tessarel;

// registerComponent reads this for each component: while it is 0, newly registered components are
// recorded with no icon.
int visibleFlag = 1;

// The secondary evaluator, the queue-event callback, the byte parameters
// and the internal variables have no use in this library: they are
// accepted, so that descriptions written against this form still build,
// and dropped.
void addStandardComponent(void (*evaluate)(int), SecondaryEvaluatePointer, const int* iconArray,
                          void (*drawDynamic)(int), void (*xEventTriggered)(int), void (*)(int),
                          int outputOverloadable, int selfActivating, const char* decal,
                          const SD& sd, const Signal& dataIn, const Signal& controlIn,
                          const Signal& out, const int numberOfIntegerParameters,
                          const int* integerParameters, const int, const unsigned char*, const int,
                          const int, const int) {
    // Every component from this form is of kind Outside, so kindName gives it no name and only its
    // label identifies it.
    ComponentRecord r(ComponentKind::Outside, decal, sd);
    r.evaluate = evaluate;
    r.icon = iconArray;
    r.drawDynamic = drawDynamic;
    r.xEventTriggered = xEventTriggered;
    r.outputOverloadable = outputOverloadable != 0;
    r.selfActivating = selfActivating != 0;
    r.dataIn = &dataIn;
    r.controlIn = &controlIn;
    r.out = &out;
    r.numberOfIntegerParameters = numberOfIntegerParameters;
    r.integerParameters = integerParameters;
    registerComponent(r);
}

// The short form registers as Outside through the short registerComponent, so the draw and key
// callbacks and the parameters keep their constructor values.
void addStandardComponent(void (*evaluate)(int), const int* iconArray, const char* decal,
                          const SD& sd, const Signal& dataIn, const Signal& controlIn,
                          const Signal& out) {
    registerComponent(ComponentKind::Outside, evaluate, iconArray, decal, sd, dataIn, controlIn,
                      out);
}
