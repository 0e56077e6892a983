// SecEvTyp -- the type of addStandardComponent's secondary evaluator
// argument. No component kind has one, and the argument is ignored; the
// type stays so that descriptions that pass noSecondaryEvaluator build.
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
