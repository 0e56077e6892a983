// VcdDump -- every wire's level changes as a value change dump (--vcd=FILE),
// which waveform viewers read. One time unit is written as 1 ns. Levels are
// written 0, 1, x and z; UNINITIALIZED is written x, as viewers know no other
// letter for it. A bundle of several wires is one vector variable, written
// most significant wire first. The changes of one time are gathered and
// written when the time is over, each variable that had a change once, in
// the order of their declaration, so a bundle whose wires change one after
// another gets one value. A restart (F1) does not turn the dump's time back: the run
// after it continues from the time the dump had reached. Times that would go
// beyond the largest time that way are written as the largest time, after a
// message on standard error.
#ifndef TESSAREL_HARNESS_VCD_DUMP_H
#define TESSAREL_HARNESS_VCD_DUMP_H

#include <cstdio>
#include <string>
#include <vector>

#include "Signal.h"
#include "harness/VcdLayout.h"
#include "kernel/RunObserver.h"

namespace tessarel {

// Watches the run's changes and restarts.
class VcdDump : public RunObserver {
public:
    // Writes to `file` (owned from here on, closed by finish()).
    explicit VcdDump(std::FILE* file);
    ~VcdDump();
    // The header (the scopes and variables of `layout`, which together
    // hold `wires` wires once each) and the start levels at time 0.
    void start(const VcdScope& layout, int wires, const SignalValue* levels);
    // One applied change; times never decrease between restarts.
    void change(unsigned long time, int wire, SignalValue level) {
        const unsigned long t = afterRestarts(time);
        if (t != pendingTime) {
            flush();
            pendingTime = t;
        }
        const size_t w = static_cast<size_t>(wire);
        levels[w] = level;
        if (variableOf[w] < 0) return;  // a constant, which the dump leaves out
        const size_t v = static_cast<size_t>(variableOf[w]);
        if (!dirty[v]) {
            dirty[v] = 1;
            changed.push_back(static_cast<int>(v));
        }
    }
    // After a restart from `reached`: the levels that the restart changed.
    void restart(unsigned long reached, const SignalValue* now);
    // The time at which the run ended, so that viewers show the last
    // interval too; written once, after the last change.
    void end(unsigned long time) {
        flush();
        const unsigned long t = afterRestarts(time);
        if (t > stamped) stamp(t);
    }
    // Flushes and closes; false when anything could not be written.
    bool finish();

    unsigned watches() const override { return changes; }
    void applied(unsigned long now, int wire, SignalValue level) override {
        change(now, wire, level);
    }
    void restarted(unsigned long reached, const SignalValue* levels) override {
        restart(reached, levels);
    }

    // The identifier code of variable n: printable characters, base 94.
    static std::string identifier(size_t n);
    static char letter(SignalValue level) {
        switch (level) {
        case ZERO: return '0';
        case ONE: return '1';
        case HIZ: return 'z';
        default: return 'x';
        }
    }

private:
    VcdDump(const VcdDump&) = delete;
    VcdDump& operator=(const VcdDump&) = delete;
    struct Variable {
        std::string id;
        int firstWire;
        int width;
    };
    void declare(const VcdScope& scope);
    void writeValue(const Variable& v);
    // Run time t on the dump's time line, no further than the largest time:
    // a dump whose time would wrap says so once and stays at the largest
    // time, so that its times never go backwards.
    unsigned long afterRestarts(unsigned long t) {
        unsigned long at;
        if (__builtin_add_overflow(t, offset, &at)) return saturate();
        return at;
    }
    unsigned long saturate();
    bool saturated = false;
    // Writes the gathered changes of pendingTime.
    void flush();
    void stamp(unsigned long t);

    std::FILE* file;
    std::vector<Variable> variables;  // in the order of declaration
    std::vector<int> variableOf;      // per wire
    std::vector<SignalValue> levels;  // per wire: the level now
    std::vector<char> dirty;          // per variable: changed at pendingTime
    std::vector<int> changed;         // the variables changed at pendingTime
    unsigned long offset = 0;         // added to the run's time (restarts)
    unsigned long stamped = 0;        // the last time written
    unsigned long pendingTime = 0;    // the time of the gathered changes
};

// The dump of this run; null without --vcd.
extern VcdDump* vcdDump;

// Opens the file of --vcd (when given) before the circuit is built; a file
// that cannot be opened ends the process with 2. The dump's module is named
// after the program.
void openVcdDump(const char* file, const char* programName);
// Writes the header and the start levels, once the circuit is elaborated.
void startVcdDump();
// Closes the dump; reports a failed write and returns 2, else 0.
int closeVcdDump();

}  // namespace tessarel

#endif
