// Registration -- registration of one component with the capture phase.

#include "addStCmp.h"

#include "capture/CapturePhase.h"
#include "capture/Text.h"

int visibleFlag = 1;

void addStandardComponent(void (*evaluate)(int), SecondaryEvaluatePointer secondaryEvaluate,
                          const int* iconArray, void (*drawDynamic)(int),
                          void (*xEventTriggered)(int), void (*heapQueueEventTriggered)(int),
                          int outputOverloadable, int selfActivating, const char* decal,
                          const SD& sd, const Signal& dataIn, const Signal& controlIn,
                          const Signal& out, const int numberOfIntegerParameters,
                          const int* integerParameters, const int numberOfByteParameters,
                          const unsigned char* byteParameters,
                          const int numberOfInternal32BitVariables,
                          const int numberOfInternal16BitVariables,
                          const int numberOfInternal8BitVariables) {
    ensurePhaseOne();
    ComponentNode* c = new ComponentNode;
    c->logicEvaluate = evaluate;
    c->secondaryEvaluate = secondaryEvaluate;
    c->iconArray = visibleFlag ? iconArray : nullptr;
    c->drawDynamic = drawDynamic;
    c->xEventTriggered = xEventTriggered;
    c->heapQueueEventTriggered = heapQueueEventTriggered;
    c->outputOverloadable = outputOverloadable;
    c->selfActivating = selfActivating;
    c->graphicLevel = sd.graphicLevel;
    c->graphicPosition = copyText(sd.graphicPosition ? sd.graphicPosition : "");
    c->decal = copyText(sd.decal ? sd.decal : (decal ? decal : ""));
    c->numberOfDataInputs = dataIn.length;
    c->dataInputs = copyArray(dataIn.serialNumber, dataIn.length);
    c->numberOfControlInputs = controlIn.length;
    c->controlInputs = copyArray(controlIn.serialNumber, controlIn.length);
    c->numberOfOutputs = out.length;
    c->outputs = copyArray(out.serialNumber, out.length);
    c->numberOfIntegerParameters = numberOfIntegerParameters;
    c->integerParameters = copyArray(integerParameters, numberOfIntegerParameters);
    c->numberOfByteParameters = numberOfByteParameters;
    c->byteParameters = copyArray(byteParameters, numberOfByteParameters);
    c->numberOfInternal32BitVariables = numberOfInternal32BitVariables;
    c->numberOfInternal16BitVariables = numberOfInternal16BitVariables;
    c->numberOfInternal8BitVariables = numberOfInternal8BitVariables;
    phaseOne->componentList.add(c);
}

void addStandardComponent(void (*evaluate)(int), const int* iconArray, const char* decal,
                          const SD& sd, const Signal& dataIn, const Signal& controlIn,
                          const Signal& out) {
    addStandardComponent(evaluate, noSecondaryEvaluator, iconArray, nullptr, nullptr, nullptr, 0, 0,
                         decal, sd, dataIn, controlIn, out, 0, nullptr, 0, nullptr, 0, 0, 0);
}
