// TimingRecord -- the levels of the probed wires through the run, lane by
// lane, for the timing diagram. A lane is one probe: its label and its
// wires, data wire 0 first (bit 0 of a bus's value). The run loop hands over
// every applied change; only changes of probed wires cost more than one
// look-up. Knows nothing of Xlib.
//
// Memory stays bounded: each lane holds at most `capacity` changes. A record
// that keeps the whole run (for the picture at the run's end) thins a full
// lane: the changes that fall into one time slot (a power of two of time
// units, coarse enough that the run so far fits in capacity / 8 slots) merge
// into one busy change, drawn as a solid block, since no picture of the whole
// run could show them apart. A record that serves only the live window
// forgets the older half of a full lane instead, keeping the recent past
// that the window shows.
#ifndef TESSAREL_DISPLAY_TIMING_RECORD_H
#define TESSAREL_DISPLAY_TIMING_RECORD_H

#include <cstdint>
#include <string>
#include <vector>

#include "Signal.h"

namespace tessarel {

// A lane's levels, three bits per wire, data wire 0 in the lowest bits.
typedef std::uint64_t LaneLevels;
// A lane holds at most this many wires (three bits each in LaneLevels).
const int maxLaneWires = 21;

inline SignalValue levelOfWire(LaneLevels levels, int wire) {
    return static_cast<SignalValue>((levels >> (3 * wire)) & 7);
}

struct TimingChange {
    unsigned long time;       // from here on the lane has `levels`
    unsigned long busyUntil;  // 0, or merged changes: busy from `time` to here, then `levels`
    LaneLevels levels;
};

struct TimingLane {
    std::string name;
    std::vector<int> wires;             // wire serial numbers, data wire 0 first
    std::vector<TimingChange> changes;  // in increasing time, none the same as the one before
    LaneLevels present;                 // the levels now
};

class TimingRecord {
public:
    std::vector<TimingLane> lanes;
    unsigned long now;        // the present time of the record (restarts add up)
    unsigned long forgotten;  // 0, or the latest time before which a lane has forgotten changes
    unsigned long slot;       // 1, or the width of a busy slot once some lane was thinned
    bool thinned;             // some lane merged changes into busy slots
    unsigned long changes;    // changes recorded so far (what a drawing needs to be redone)

    // keepWholeRun: thin full lanes (for the picture of the whole run), else
    // forget their older half. capacity: the changes a lane holds at most
    // (at least 16).
    explicit TimingRecord(bool keepWholeRun, size_t capacity = 1 << 15);

    // A lane for each probe, in the order given; wires with serial numbers
    // below `signals`. Then start() with the levels of time 0.
    void addLane(const std::string& name, const std::vector<int>& wires, int signals);
    void start(const SignalValue* levels);

    // One applied change of wire s at run time t (never before the last).
    void change(unsigned long t, int s, SignalValue level) {
        // The table reaches as far as the highest probed wire: beyond it (and
        // in a circuit with no probe at all) a wire has no lane.
        if (static_cast<size_t>(s) + 1 >= firstRef.size()) return;
        const size_t first = firstRef[static_cast<size_t>(s)];
        const size_t last = firstRef[static_cast<size_t>(s) + 1];
        if (first != last) changeProbed(t, first, last, level);
    }
    // The run time has reached t (the present edge of the diagram).
    void reach(unsigned long t) {
        const unsigned long at = afterRestarts(t);
        if (at > now) now = at;
    }
    // A restart (F1) from run time `reached`: the record's time goes on from
    // there, and every lane takes the start levels.
    void restart(unsigned long reached, const SignalValue* levels);

    // Run time t on the record's time line: t plus the times reached before
    // restarts, no further than the largest time (where `saturated` is set).
    unsigned long afterRestarts(unsigned long t) {
        unsigned long at;
        if (!__builtin_add_overflow(t, offset, &at)) return at;
        saturated = true;
        return ~0UL;
    }
    // Some time after restarts lay beyond the largest time and was drawn at it.
    bool saturated = false;

    // The index of the lane's change in force at time t; -1 before its first.
    static long changeAt(const TimingLane& lane, unsigned long t);

private:
    void changeProbed(unsigned long t, size_t first, size_t last, SignalValue level);
    void append(TimingLane& lane, unsigned long t, LaneLevels levels);
    void makeRoom(TimingLane& lane);
    size_t thin(TimingLane& lane, unsigned long width, bool apply);

    struct WireRef {
        int lane;
        int wire;  // the wire's place in the lane
    };
    bool keepWholeRun;
    size_t capacity;
    unsigned long offset;  // added to the run time: the times reached before restarts
    // The lanes of wire s: refs[firstRef[s]] .. refs[firstRef[s + 1] - 1].
    std::vector<size_t> firstRef;
    std::vector<WireRef> refs;
    std::vector<std::vector<WireRef>> pending;  // per wire, until start()
};

}  // namespace tessarel

#endif
