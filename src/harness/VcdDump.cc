// VcdDump -- writing the value change dump.

#include "harness/VcdDump.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "config/Version.h"
#include "elaboration/CircuitArrays.h"
#include "elaboration/WireState.h"
#include "harness/OutputFile.h"
#include "harness/WireNames.h"

VcdDump* vcdDump = nullptr;
static const char* vcdFileName = nullptr;
// The dump is written beside its file and renamed into place when the run
// ends, so a run that fails or is cut short leaves an earlier dump whole.
static OutputFile vcdOutput;
static std::string moduleName;

VcdDump::VcdDump(std::FILE* file) : file(file) {
    // Large writes: a busy circuit changes millions of wires.
    std::setvbuf(file, nullptr, _IOFBF, 1 << 20);
}

VcdDump::~VcdDump() {
    if (file) std::fclose(file);
}

std::string VcdDump::identifier(size_t n) {
    std::string id;
    do {
        id += static_cast<char>('!' + n % 94);
        n /= 94;
    } while (n != 0);
    return id;
}

void VcdDump::start(const std::string& module, const std::vector<std::string>& names,
                    const SignalValue* levels) {
    std::fprintf(file, "$version %s $end\n$timescale 1ns $end\n$scope module %s $end\n",
                 windowLabel, module.c_str());
    ids.resize(names.size());
    written.assign(levels, levels + names.size());
    for (size_t s = 0; s < names.size(); s++) {
        ids[s] = identifier(s);
        std::fprintf(file, "$var wire 1 %s %s $end\n", ids[s].c_str(), names[s].c_str());
    }
    std::fputs("$upscope $end\n$enddefinitions $end\n#0\n$dumpvars\n", file);
    for (size_t s = 0; s < names.size(); s++)
        std::fprintf(file, "%c%s\n", letter(levels[s]), ids[s].c_str());
    std::fputs("$end\n", file);
    stamped = 0;
}

void VcdDump::stamp(unsigned long t) {
    std::fprintf(file, "#%lu\n", t);
    stamped = t;
}

void VcdDump::restart(unsigned long reached, const SignalValue* levels) {
    offset += reached;
    for (size_t s = 0; s < written.size(); s++)
        if (levels[s] != written[s]) change(0, static_cast<int>(s), levels[s]);
}

bool VcdDump::finish() {
    const bool good = std::fflush(file) == 0 && !std::ferror(file);
    const bool closed = std::fclose(file) == 0;
    file = nullptr;
    return good && closed;
}

void openVcdDump(const char* file, const char* programName) {
    if (!file) return;
    // The module is named after the program, without its directory.
    const char* slash = programName ? std::strrchr(programName, '/') : nullptr;
    moduleName = slash ? slash + 1 : programName ? programName : "";
    if (moduleName.empty()) moduleName = "circuit";
    for (char& c : moduleName)
        if (std::isspace(static_cast<unsigned char>(c))) c = '_';
    std::string error;
    if (!vcdOutput.open(file, error)) {
        std::cerr << file << ": cannot write the value change dump ("
                  << std::strerror(vcdOutput.reason()) << ")" << std::endl;
        std::exit(2);
    }
    vcdFileName = file;
    vcdDump = new VcdDump(vcdOutput.stream());
}

void startVcdDump() {
    if (!vcdDump) return;
    vcdDump->start(moduleName, uniqueWireNames(), phaseThree->currentSignals);
}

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
