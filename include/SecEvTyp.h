// SecEvTyp -- the secondary evaluator entry carried by every component record.
// No component kind has one; the entry is kept so records have one shape.
#ifndef TESSAREL_SECEVTYP_H
#define TESSAREL_SECEVTYP_H

#include "Signal.h"

typedef void (*signalBlockEvaluatePointer)(int&, int, const SignalValue*, int, SignalValue*);
typedef void (*logicBlockEvaluatePointer)(int&, int, const int*, int, int*);

union SecondaryEvaluatePointer {
    signalBlockEvaluatePointer s;
    logicBlockEvaluatePointer l;
};

// The entry of every component: no secondary evaluator.
const SecondaryEvaluatePointer noSecondaryEvaluator = {nullptr};

#endif
