// VcdDump -- writing the value change dump.

#include "harness/VcdDump.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "config/Version.h"
#include "elaboration/CircuitArrays.h"
#include "elaboration/WireState.h"
#include "support/Messages.h"
#include "support/OutputFile.h"
#include "harness/VcdLayout.h"
#include "harness/WireNames.h"

namespace tessarel {

// The dump of this run, made by openVcdDump and deleted by closeVcdDump, which sets it back to
// null.
VcdDump* vcdDump = nullptr;
// Kept so that closeVcdDump can name the file when the dump could not be written completely.
static const char* vcdFileName = nullptr;
// The dump is written beside its file and renamed into place when the run
// ends, so a run that fails or is cut short leaves an earlier dump whole.
static OutputFile vcdOutput;
// Set by openVcdDump from the program's name; startVcdDump passes it to vcdLayout, which names the
// top scope after it.
static std::string moduleName;

// The buffer is set before anything is written to the stream, which setvbuf requires.
VcdDump::VcdDump(std::FILE* file) : file(file) {
    // Large writes: a busy circuit changes millions of wires.
    std::setvbuf(file, nullptr, _IOFBF, 1 << 20);
}

// finish() closes the file and sets it to null, so a finished dump is not closed a second time
// here.
VcdDump::~VcdDump() {
    if (file) std::fclose(file);
}

// Digits run least significant first, from '!' up to '~'. For example, 0 gives "!", 93 gives "~",
// and 94 gives "!" followed by '"'.
std::string VcdDump::identifier(size_t n) {
    std::string id;
    do {
        id += static_cast<char>('!' + n % 94);
        n /= 94;
    } while (n != 0);
    return id;
}

// Each variable's identifier comes from its index in variables, and variableOf maps each of its
// wires to that index for change(). Inner scopes follow the scope's own variables and come before
// its $upscope.
void VcdDump::declare(const VcdScope& scope) {
    std::fprintf(file, "$scope module %s $end\n", scope.name.c_str());
    for (const VcdVariable& v : scope.variables) {
        const Variable declared{identifier(variables.size()), v.firstWire, v.width};
        if (v.width == 1)
            std::fprintf(file, "$var wire 1 %s %s $end\n", declared.id.c_str(), v.name.c_str());
        else
            std::fprintf(file, "$var wire %d %s %s [%d:0] $end\n", v.width, declared.id.c_str(),
                         v.name.c_str(), v.width - 1);
        for (int w = v.firstWire; w < v.firstWire + v.width; w++)
            variableOf[static_cast<size_t>(w)] = static_cast<int>(variables.size());
        variables.push_back(declared);
    }
    for (const VcdScope& inner : scope.scopes) declare(inner);
    std::fputs("$upscope $end\n", file);
}

// A one-bit value is its letter directly followed by the identifier. A vector is 'b', its letters
// from the highest wire down, a space, then the identifier.
void VcdDump::writeValue(const Variable& v) {
    if (v.width == 1) {
        std::putc(letter(levels[static_cast<size_t>(v.firstWire)]), file);
    } else {
        std::putc('b', file);
        for (int w = v.firstWire + v.width - 1; w >= v.firstWire; w--)
            std::putc(letter(levels[static_cast<size_t>(w)]), file);
        std::putc(' ', file);
    }
    std::fputs(v.id.c_str(), file);
    std::putc('\n', file);
}

// variableOf and levels must be sized before declare() fills variableOf. dirty can only be sized
// afterwards, because it holds one entry per declared variable.
void VcdDump::start(const VcdScope& layout, int wires, const SignalValue* start) {
    std::fprintf(file, "$version %s $end\n$timescale 1ns $end\n", versionText);
    variables.clear();
    variableOf.assign(static_cast<size_t>(wires), -1);
    levels.assign(start, start + wires);
    declare(layout);
    dirty.assign(variables.size(), 0);
    changed.clear();
    std::fputs("$enddefinitions $end\n#0\n$dumpvars\n", file);
    for (const Variable& v : variables) writeValue(v);
    std::fputs("$end\n", file);
    stamped = 0;
    pendingTime = 0;
}

// Every variable that had a change is written, even when its wires came
// back to the levels last written: a probe woken by the change reports it
// at that time, and the dump keeps what it reports.
void VcdDump::flush() {
    // With nothing gathered, no time stamp is written either.
    if (changed.empty()) return;
    // Sorting the variable indices puts them in the order of declaration.
    std::sort(changed.begin(), changed.end());
    // The "#0" written by start() already covers changes at time 0, so they get no second stamp.
    if (pendingTime != stamped) stamp(pendingTime);
    for (int index : changed) {
        dirty[static_cast<size_t>(index)] = 0;
        writeValue(variables[static_cast<size_t>(index)]);
    }
    changed.clear();
}

void VcdDump::stamp(unsigned long t) {
    std::fprintf(file, "#%lu\n", t);
    stamped = t;
}

unsigned long VcdDump::saturate() {
    if (!saturated)
        std::cerr << "TIME OVERFLOW  the value change dump's time after restarts would go beyond "
                     "the largest time "
                  << ~0UL << "; its later changes are written at that time." << std::endl;
    // The message is printed only on the first saturation.
    saturated = true;
    return ~0UL;
}

void VcdDump::restart(unsigned long reached, const SignalValue* now) {
    // The run's time starts again after a restart, so the offset grows by the run time reached.
    // For example, a restart at 500 and then one at 300 give an offset of 800.
    offset = afterRestarts(reached);
    for (size_t s = 0; s < levels.size(); s++)
        if (now[s] != levels[s]) change(0, static_cast<int>(s), now[s]);
}

// The file is closed even when writing failed, and it is set to null so the destructor does not
// close it again.
bool VcdDump::finish() {
    flush();
    const bool good = std::fflush(file) == 0 && !std::ferror(file);
    const bool closed = std::fclose(file) == 0;
    file = nullptr;
    return good && closed;
}

void openVcdDump(const char* file, const char* programName) {
    if (!file) return;
    // The module is named after the program, without its directory.
    const char* slash = programName ? std::strrchr(programName, '/') : nullptr;
    // For example, "/usr/bin/my prog" gives the module name "my_prog".
    moduleName = slash ? slash + 1 : programName ? programName : "";
    if (moduleName.empty()) moduleName = "circuit";
    for (char& c : moduleName)
        if (std::isspace(static_cast<unsigned char>(c))) c = '_';
    std::string error;
    if (!vcdOutput.open(file, error)) {
        std::cerr << cannotWriteMessage(file, "the value change dump", vcdOutput.reason())
                  << std::endl;
        std::exit(2);
    }
    vcdFileName = file;
    vcdDump = new VcdDump(vcdOutput.stream());
}

void startVcdDump() {
    if (!vcdDump) return;
    vcdDump->start(vcdLayout(moduleName), phaseTwo->numberOfSignals, phaseThree->currentSignals);
}

// After a failed write the new file is abandoned and any earlier dump is kept; otherwise commit
// moves it into place. Both failures return 2.
int closeVcdDump() {
    if (!vcdDump) return 0;
    bool good = vcdDump->finish();
    delete vcdDump;
    vcdDump = nullptr;
    std::string error;
    if (!good) {
        vcdOutput.abandon();
    } else if (!vcdOutput.commit(error)) {
        std::cerr << error << std::endl;
        return 2;
    }
    if (good) return 0;
    std::cerr << vcdFileName << ": the value change dump could not be written completely"
              << std::endl;
    return 2;
}

}  // namespace tessarel
