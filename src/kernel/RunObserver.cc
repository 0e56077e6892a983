// RunObserver -- the run's observers; an observer ignores what it does not
// override.

#include "kernel/RunObserver.h"

namespace tessarel {

RunObservers runObservers;

RunObserver::~RunObserver() = default;
void RunObserver::applied(unsigned long, int, SignalValue) {}
void RunObserver::restarted(unsigned long, const SignalValue*) {}
// An observer that does not override this never keeps the run from going idle.
bool RunObserver::hasWork() const { return false; }
RunObserver::Step RunObserver::beforeEvents(bool, unsigned long, unsigned long&, bool) {
    return goOn;
}
void RunObserver::polled(unsigned long) {}
void RunObserver::idle(unsigned long) {}
// Returning false lets the run offer the wait to the next observer.
bool RunObserver::waitForInput(int) { return false; }
void RunObserver::woke() {}
void RunObserver::ended() {}

// A null pointer is skipped. Observers are told in the order they were added.
void RunObservers::add(RunObserver* observer) {
    if (observer) all.push_back(observer);
}

// Builds a new list on each call. It is empty when no observer watches the point.
std::vector<RunObserver*> RunObservers::watching(RunObserver::Point point) const {
    std::vector<RunObserver*> some;
    for (RunObserver* o : all)
        if (o->watches() & point) some.push_back(o);
    return some;
}

}  // namespace tessarel
