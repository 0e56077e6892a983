// addStCmp -- the one registration entry of every component constructor.
// Copies everything into a ComponentNode of the capture phase.
#ifndef TESSAREL_ADDSTCMP_H
#define TESSAREL_ADDSTCMP_H

#include "Schmtc.h"
#include "SecEvTyp.h"
#include "Signal.h"

// While 0, components are registered without an icon. Initially 1.
extern int visibleFlag;

// Registers one component and gives it the next component number. The label
// is sd's decal when it has one, else decal. Bundles and integer parameters
// are copied. Checks nothing: constructors validate their bundles first.
// secondaryEvaluate, heapQueueEventTriggered, the byte parameters and the
// internal variable counts are accepted and ignored: nothing uses them.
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
                          const int numberOfInternal8BitVariables);

// Short form: no callbacks, flags, parameters or internal variables.
void addStandardComponent(void (*evaluate)(int), const int* iconArray, const char* decal,
                          const SD& sd, const Signal& dataIn, const Signal& controlIn,
                          const Signal& out);

#endif
