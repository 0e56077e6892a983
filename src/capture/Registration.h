// Registration -- what the library's own constructors register: one record
// with named fields, the component's kind among them. The public forms of
// addStCmp.h wrap it for kinds written outside the library.
#ifndef TESSAREL_CAPTURE_REGISTRATION_H
#define TESSAREL_CAPTURE_REGISTRATION_H

#include "Schmtc.h"
#include "Signal.h"
#include "capture/ComponentKind.h"

namespace tessarel {

struct ComponentRecord {
    ComponentKind kind;
    const char* decal;  // the label when sd has none
    const SD& sd;
    void (*evaluate)(int) = nullptr;         // called in the pass after an input changed
    const int* icon = nullptr;               // null: no icon
    void (*drawDynamic)(int) = nullptr;      // redraws the panes after an input changed
    void (*xEventTriggered)(int) = nullptr;  // start, restart and key handler
    bool outputOverloadable = false;         // other components may drive the outputs
    bool selfActivating = false;             // its own output changes activate it
    const Signal* dataIn = nullptr;          // null: no wires
    const Signal* controlIn = nullptr;
    const Signal* out = nullptr;
    int numberOfIntegerParameters = 0;
    const int* integerParameters = nullptr;  // copied

    ComponentRecord(ComponentKind kind, const char* decal, const SD& sd)
        : kind(kind), decal(decal), sd(sd) {}
};

// Gives the component the next component number. Bundles and parameters are
// copied; icons are dropped while visibleFlag is 0. Checks nothing:
// constructors validate their bundles first.
void registerComponent(const ComponentRecord& record);

// The common case: an evaluator, an icon and three bundles.
void registerComponent(ComponentKind kind, void (*evaluate)(int), const int* icon,
                       const char* decal, const SD& sd, const Signal& dataIn,
                       const Signal& controlIn, const Signal& out);

}  // namespace tessarel

#endif
