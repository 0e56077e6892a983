// RunObserver -- what watches a run and is told as it goes: the window's
// input, the value change dump, the timing capture, the test script, the
// web view. The run loop
// keeps them in one list (runObservers) and, at each point of a pass, tells
// the observers that watch that point; a new output is a new observer, not
// a new branch of the loop.
//
//   point     when                                    who watches it
//   changes   each change applied, each restart (F1)  the dump, the timing capture
//   steps     before the events of the next time      the test script
//   polls     where the run polls its inputs          the window, the web view, the timing capture
//   waits     the run has nothing to do               the window, the web view, the timing capture
//   ends      the run has ended                       the web view
#ifndef TESSAREL_KERNEL_RUN_OBSERVER_H
#define TESSAREL_KERNEL_RUN_OBSERVER_H

#include <vector>

#include "Signal.h"

namespace tessarel {

class RunObserver {
public:
    // The points an observer is told of, or-ed together (watches()).
    enum Point : unsigned {
        changes = 1,
        steps = 2,
        polls = 4,
        waits = 8,
        ends = 16,
    };
    // What a step asks of the run.
    enum Step { goOn, passOfItsOwn, endTheRun };

    virtual ~RunObserver();
    virtual unsigned watches() const = 0;

    // CHANGES: one change applied; a restart (F1) from run time `reached`
    // with the levels it left.
    virtual void applied(unsigned long now, int wire, SignalValue level);
    virtual void restarted(unsigned long reached, const SignalValue* levels);

    // STEPS: whether work is due though nothing is queued (the run is not
    // idle while it is), and that work, before the events of the next time
    // (`clock` may move on to it). passOfItsOwn: what it did must be taken
    // in a pass before anything else; endTheRun: nothing else can happen.
    virtual bool hasWork() const;
    virtual Step beforeEvents(bool queueEmpty, unsigned long nextEventTime, unsigned long& clock,
                              bool display);

    // POLLS: the run has polled its inputs, at time `now`.
    virtual void polled(unsigned long now);

    // WAITS: the run, at time `now`, has nothing to do (idle); then the
    // first observer that waits for its inputs does (woken by them or by
    // stopFd), and returns true; then each is told that the run woke.
    virtual void idle(unsigned long now);
    virtual bool waitForInput(int stopFd);
    virtual void woke();

    // ENDS: the run has ended; what is still to go goes now.
    virtual void ended();
};

// The observers of the run, in the order they are told: the driver fills it
// before the run and empties it after.
class RunObservers {
public:
    void add(RunObserver* observer);
    void clear() { all.clear(); }
    // The observers that watch `point`, in order.
    std::vector<RunObserver*> watching(RunObserver::Point point) const;
    bool empty() const { return all.empty(); }

private:
    std::vector<RunObserver*> all;
};

extern RunObservers runObservers;

}  // namespace tessarel

#endif
