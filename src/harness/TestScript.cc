// TestScript -- parsing, binding and carrying out a test script.

#include "harness/TestScript.h"

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <unordered_map>

#include "config/CommandLine.h"
#include "display/SchematicSvg.h"
#include "display/SvgSurface.h"
#include "display/Window.h"
#include "elaboration/CircuitArrays.h"
#include "elaboration/WireState.h"
#include "support/OutputFile.h"
#include "support/ShownText.h"
#include "harness/WireNames.h"
#include "input/InputDispatch.h"
#include "input/KeyOperations.h"
#include "kernel/RunFlags.h"
#include "kernel/Scheduler.h"

namespace tessarel {

using std::cerr;
using std::endl;
using std::string;

TestScript* testScript = nullptr;

// The latest time a line may have: whatever a line starts (a press asks for
// its changes at most INT_MAX later) must still land within largestTime.
static const unsigned long largestScriptTime = largestTime - INT_MAX;

static bool parseTime(const string& word, unsigned long& time, string& error) {
    if (word.empty() || word.find_first_not_of("0123456789") != string::npos) {
        error = "'" + shownText(word) + "' is not a time (a whole number of time units)";
        return false;
    }
    errno = 0;
    time = std::strtoul(word.c_str(), nullptr, 10);
    if (errno == 0 && time <= largestScriptTime) return true;
    error = "time " + shownText(word) + " is beyond the latest time a script may have (" +
            std::to_string(largestScriptTime) + ")";
    return false;
}

// The key as the window would report it.
static bool parseKey(const string& word, int& keyKind, int& key) {
    static const char* const cursorKeys[] = {"Left", "Up", "Right", "Down"};
    if (word.size() == 1 && word[0] > ' ' && word[0] < 127) {
        keyKind = characterTyped;
        key = word[0];
        return true;
    }
    for (int k = 0; k < 4; k++)
        if (word == cursorKeys[k]) {
            keyKind = cursorKeyPressed;
            key = leftKey + k;
            return true;
        }
    if (word.size() >= 2 && word.size() <= 3 && word[0] == 'F' && word[1] != '0' &&
        word.find_first_not_of("0123456789", 1) == string::npos) {
        const int n = std::atoi(word.c_str() + 1);
        if (n >= 1 && n <= 35) {
            keyKind = functionKeyPressed;
            key = n;
            return true;
        }
    }
    return false;
}

static bool parseLevel(const string& word, SignalValue& level) {
    static const struct {
        const char* word;
        SignalValue level;
    } levels[] = {
        {"ZERO", ZERO}, {"ONE", ONE}, {"XXX", XXX}, {"HIZ", HIZ}, {"UNINITIALIZED", UNINITIALIZED},
        {"0", ZERO},    {"1", ONE},   {"X", XXX},   {"Z", HIZ},   {"U", UNINITIALIZED}};
    for (const auto& l : levels)
        if (word == l.word) {
            level = l.level;
            return true;
        }
    return false;
}

// A level word, or a number as a bundle's value is written.
static bool looksLikeValue(const string& word) {
    SignalValue level;
    if (parseLevel(word, level)) return true;
    if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X'))
        return word.find_first_not_of("0123456789abcdefABCDEF", 2) == string::npos;
    if (word.size() > 2 && word[0] == '0' && (word[1] == 'b' || word[1] == 'B'))
        return word.find_first_not_of("01XZU", 2) == string::npos;
    return word.find_first_not_of("0123456789") == string::npos;
}

bool valueLevels(const string& value, size_t width, std::vector<SignalValue>& levels,
                 string& error) {
    levels.assign(width, ZERO);
    if (width == 1) {
        if (parseLevel(value, levels[0])) return true;
        error = "'" + shownText(value) +
                "' is no level (ZERO, ONE, XXX, HIZ, UNINITIALIZED, 0, 1, X, Z or U)";
        return false;
    }
    const string tooWide =
        "'" + shownText(value) + "' does not fit " + std::to_string(width) + " wires";
    // Digits from the least significant up, each giving `bits` wires.
    auto fill = [&](const string& digits, int bits, auto levelsOf) {
        size_t k = 0;
        for (auto d = digits.rbegin(); d != digits.rend(); ++d)
            for (int b = 0; b < bits; b++, k++) {
                const SignalValue level = levelsOf(*d, b);
                if (k < width)
                    levels[k] = level;
                else if (level != ZERO)
                    return false;
            }
        return true;
    };
    bool fits;
    if (value.size() > 2 && value[0] == '0' && (value[1] == 'b' || value[1] == 'B')) {
        fits = fill(value.substr(2), 1, [](char d, int) {
            switch (d) {
            case '1': return ONE;
            case 'X': return XXX;
            case 'Z': return HIZ;
            case 'U': return UNINITIALIZED;
            default: return ZERO;
            }
        });
    } else if (value.size() > 2 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X')) {
        fits = fill(value.substr(2), 4, [](char d, int b) {
            const int n = std::isdigit(static_cast<unsigned char>(d))
                              ? d - '0'
                              : std::tolower(static_cast<unsigned char>(d)) - 'a' + 10;
            return (n >> b) & 1 ? ONE : ZERO;
        });
    } else if (!value.empty() && value.find_first_not_of("0123456789") == string::npos) {
        // Decimal: divided by two digit by digit, so any width is exact.
        string n = value;
        size_t k = 0;
        fits = true;
        while (n.find_first_not_of('0') != string::npos) {
            int carry = 0;
            for (char& d : n) {
                const int v = carry * 10 + (d - '0');
                d = static_cast<char>('0' + v / 2);
                carry = v % 2;
            }
            if (k < width)
                levels[k] = carry ? ONE : ZERO;
            else if (carry)
                fits = false;
            k++;
        }
    } else {
        error = "'" + shownText(value) + "' is no value for a bundle of " + std::to_string(width) +
                " wires (a number such as 5, 0x5 or 0b0101)";
        return false;
    }
    if (!fits) error = tooWide;
    return fits;
}

// The levels as a value written like `like`: in its radix when every wire is
// ZERO or ONE (decimal up to 64 wires), else in binary with X, Z and U.
static string valueText(const string& like, const std::vector<SignalValue>& levels) {
    bool definite = true;
    for (SignalValue l : levels) definite = definite && (l == ZERO || l == ONE);
    const bool hex = like.size() > 2 && (like[1] == 'x' || like[1] == 'X');
    const bool binary = like.size() > 2 && (like[1] == 'b' || like[1] == 'B');
    if (definite && hex) {
        string digits;
        for (size_t k = 0; k < levels.size(); k += 4) {
            int n = 0;
            for (size_t b = 0; b < 4 && k + b < levels.size(); b++)
                if (levels[k + b] == ONE) n |= 1 << b;
            digits.insert(digits.begin(), "0123456789abcdef"[n]);
        }
        return "0x" + digits;
    }
    if (definite && !binary && levels.size() <= 64) {
        unsigned long long n = 0;
        for (size_t k = levels.size(); k-- > 0;) n = n << 1 | (levels[k] == ONE ? 1 : 0);
        return std::to_string(n);
    }
    string digits = "0b";
    for (size_t k = levels.size(); k-- > 0;) digits += "0UXZ1"[levels[k]];
    return digits;
}

bool parseScriptLine(const string& text, ScriptLine& line, bool& isCommand, string& error) {
    std::istringstream in(text);
    std::vector<string> words;
    for (string w; in >> w;) words.push_back(w);
    isCommand = !words.empty() && words[0][0] != '#';
    if (!isCommand) return true;

    if (!parseTime(words[0], line.time, error)) return false;
    size_t used;
    if (words.size() < 2) {
        error = "a command (press, expect, set or snapshot) must follow the time";
        return false;
    } else if (words[1] == "press") {
        line.kind = ScriptLine::press;
        if (words.size() < 3) {
            error = "press needs a key";
            return false;
        }
        if (!parseKey(words[2], line.keyKind, line.key)) {
            error = "unknown key '" + shownText(words[2]) +
                    "' (a character, F1-F35, Left, Up, Right or Down)";
            return false;
        }
        used = 3;
    } else if (words[1] == "expect" || words[1] == "set") {
        line.kind = words[1] == "expect" ? ScriptLine::expect : ScriptLine::set;
        if (words.size() < 4) {
            error = words[1] + " needs a name and a level";
            return false;
        }
        line.name = words[2];
        line.value = words[3];
        if (!looksLikeValue(line.value)) {
            error = "unknown level '" + shownText(words[3]) +
                    "' (ZERO, ONE, XXX, HIZ, UNINITIALIZED, 0, 1, X, Z or U; for a bundle a "
                    "number such as 5, 0x5 or 0b0101)";
            return false;
        }
        used = 4;
    } else if (words[1] == "snapshot") {
        line.kind = ScriptLine::snapshot;
        if (words.size() < 3) {
            error = "snapshot needs a file";
            return false;
        }
        line.name = words[2];
        used = 3;
    } else {
        error = "unknown command '" + shownText(words[1]) + "' (press, expect, set or snapshot)";
        return false;
    }
    if (words.size() > used && words[used][0] != '#') {
        error = "unexpected '" + shownText(words[used]) + "' after the command";
        return false;
    }
    return true;
}

// The longest line a script may have. Reading stops there, so that input
// without line ends (a device, a binary file given by mistake) is refused
// at once rather than read into memory without bound.
static const size_t maxLineLength = 4096;

// Reads one line without its end into `text`; false at the end of the
// input. A line longer than maxLineLength sets tooLong; what follows on it
// is not read.
static bool readLine(std::istream& in, string& text, bool& tooLong) {
    text.clear();
    tooLong = false;
    char c;
    while (in.get(c)) {
        if (c == '\n') return true;
        if (text.size() == maxLineLength) {
            tooLong = true;
            return true;
        }
        text += c;
    }
    return !text.empty();
}

bool TestScript::read(std::istream& in, string& error) {
    int number = 0;
    string text;
    for (bool tooLong; readLine(in, text, tooLong);) {
        number++;
        // A byte-order mark that some editors write first is no part of the line.
        if (number == 1 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
        ScriptLine line;
        bool isCommand = false;
        string what;
        if (tooLong)
            what = "the line is longer than " + std::to_string(maxLineLength) + " characters";
        else if (parseScriptLine(text, line, isCommand, what) && isCommand && !lines.empty() &&
                 line.time < lines.back().time) {
            what = "time " + std::to_string(line.time) + " is before the time of line " +
                   std::to_string(lines.back().lineNumber) + " (" +
                   std::to_string(lines.back().time) + ")";
        }
        if (!what.empty()) {
            error = file + ":" + std::to_string(number) + ": " + what;
            return false;
        }
        if (!isCommand) continue;
        line.lineNumber = number;
        lines.push_back(line);
    }
    return true;
}

// One thing a name can stand for in a script: a probe label, a display
// label, a wire or a constructed bundle, with its wires, element 0 first.
struct Meaning {
    const char* what;  // "the probe label", "the display label", "the wire" or "the bundle"
    std::vector<int> wires;
};

// The wires' unique names, joined for a message.
static string wireList(const std::vector<int>& wires, const std::vector<string>& names) {
    string list;
    for (size_t k = 0; k < wires.size(); k++)
        list += (k ? ", " : "") + names[static_cast<size_t>(wires[k])];
    return list;
}

// The components whose outputs drive each wire, in component order; a macro
// box only stands for what its contents drive and is left out.
static std::vector<std::vector<int>> driversOfWires() {
    const PhaseTwo& p2 = *phaseTwo;
    std::vector<std::vector<int>> drivers(static_cast<size_t>(p2.numberOfSignals));
    for (int c = 0; c < p2.numberOfComponents; c++)
        if (p2.kind[c] != ComponentKind::Module)
            for (int k = 0; k < p2.numberOfOutputs[c]; k++)
                drivers[static_cast<size_t>(p2.outputs[c][k])].push_back(c);
    return drivers;
}

bool TestScript::bindNames(string& error) {
    const PhaseTwo& p2 = *phaseTwo;
    // Every meaning of every name. Probe registers one component per wire,
    // from the most significant down, so taking the components that share a
    // label from the last back gives their wires in the order of the bundle
    // they probe.
    std::unordered_map<string, std::vector<Meaning>> named;
    std::unordered_map<string, Meaning> labels;
    for (int c = p2.numberOfComponents - 1; c >= 0; c--)
        if ((p2.kind[c] == ComponentKind::Probe || p2.kind[c] == ComponentKind::ProbeH) &&
            p2.numberOfDataInputs[c] >= 1) {
            Meaning& m = labels.emplace(p2.decal[c], Meaning{"the probe label", {}}).first->second;
            m.wires.insert(m.wires.end(), p2.dataInputs[c],
                           p2.dataInputs[c] + p2.numberOfDataInputs[c]);
        }
    for (auto& l : labels) named[l.first].push_back(std::move(l.second));
    // A display's label names the bundle that feeds it, element 0 first (a
    // seven-segment display's segment a, a hexadecimal display's least
    // significant wire), so a script checks what it shows as it checks a
    // probe.
    for (int c = 0; c < p2.numberOfComponents; c++)
        if (p2.kind[c] == ComponentKind::SevenSegment || p2.kind[c] == ComponentKind::HexDisplay)
            named[p2.decal[c]].push_back(
                {"the display label",
                 {p2.dataInputs[c], p2.dataInputs[c] + p2.numberOfDataInputs[c]}});
    const std::vector<string> names = uniqueWireNames();
    for (size_t s = 0; s < names.size(); s++)
        named[names[s]].push_back({"the wire", {static_cast<int>(s)}});
    for (const ConstructedBundle& b : constructedBundles()) {
        Meaning m{"the bundle", {}};
        for (int k = 0; k < b.width; k++) m.wires.push_back(b.firstWire + k);
        named[b.name].push_back(m);
    }
    const std::vector<std::vector<int>> drivers = driversOfWires();
    std::unordered_map<int, bool> boundKeys;
    for (int j = 0; j < p2.numberOfSwitches; j++)
        boundKeys[p2.activationsFromWindow[j].keyChar] = true;
    for (ScriptLine& line : lines) {
        const string where = file + ":" + std::to_string(line.lineNumber) + ": ";
        if (line.kind == ScriptLine::press) {
            if (line.keyKind == characterTyped && !boundKeys.count(line.key)) {
                error = where + "no switch or pulser has the key '" +
                        string(1, static_cast<char>(line.key)) + "'";
                return false;
            }
            continue;
        }
        if (line.kind == ScriptLine::snapshot) {
            // A relative name belongs beside the script, wherever the run starts.
            const size_t slash = file.rfind('/');
            if (line.name[0] != '/' && slash != string::npos)
                line.name = file.substr(0, slash + 1) + line.name;
            if (const char* option = optionNamingFile(line.name)) {
                error = where + "snapshot '" + shownText(line.name) + "' is the file of " + option;
                return false;
            }
            continue;
        }
        const auto found = named.find(line.name);
        if (found == named.end()) {
            error = where + "no probe, wire or bundle named '" + shownText(line.name) + "'";
            return false;
        }
        // A name never stands silently for one of two different sets of wires.
        const std::vector<Meaning>& meanings = found->second;
        for (const Meaning& m : meanings)
            if (m.wires != meanings[0].wires) {
                const string name = "'" + shownText(line.name) + "'";
                error = where + name + " means two things: " + meanings[0].what + " " + name +
                        " (" + wireList(meanings[0].wires, names) + ") and " + m.what + " " + name +
                        " (" + wireList(m.wires, names) + ")";
                return false;
            }
        line.wires = meanings[0].wires;
        string what;
        if (!valueLevels(line.value, line.wires.size(), line.levels, what)) {
            error = where + what;
            return false;
        }
        if (line.kind != ScriptLine::set) continue;
        for (size_t k = 0; k < line.wires.size(); k++) {
            // A press turns a switch that nothing else drives: with a second
            // driver the wire need not follow it, and with two switches no
            // one key sets it.
            const std::vector<int>& d = drivers[static_cast<size_t>(line.wires[k])];
            const string wire = "'" + names[static_cast<size_t>(line.wires[k])] + "' of '" +
                                shownText(line.name) + "'";
            if (d.empty()) {
                error = where + "no switch drives " + wire;
                return false;
            }
            if (d.size() > 1 || p2.kind[d[0]] != ComponentKind::Switch) {
                string list;
                for (size_t j = 0; j < d.size(); j++)
                    list += string(j ? ", " : "") + p2.kindName(d[j]) + " at " + p2.rcpos[d[j]];
                error = where + wire + " is driven by " + list + ", not by one switch alone";
                return false;
            }
            if (line.levels[k] != ZERO && line.levels[k] != ONE) {
                error = where + "a switch drives only ZERO or ONE, not " +
                        signalValueName(line.levels[k]);
                return false;
            }
            line.keys.push_back(d[0]);
        }
    }
    return true;
}

bool TestScript::pending() const {
    return next < lines.size() && (config.stopTime == 0 || lines[next].time <= config.stopTime);
}

// What a line expects, as its PASS and FAIL lines show it.
static string expected(const ScriptLine& line) {
    return line.levels.size() == 1 ? signalValueName(line.levels[0]) : line.value;
}

bool TestScript::carryOutDue(bool queueEmpty, unsigned long nextEventTime, unsigned long& clock) {
    while (pending() && (queueEmpty || lines[next].time < nextEventTime)) {
        // Thousands of lines may fall due at one time: a signal that asks the
        // run to end is taken between them, not after the last.
        if (stopSignal) return true;
        const ScriptLine& line = lines[next++];
        if (line.time > clock) clock = line.time;
        const string at = " at " + file + ":" + std::to_string(line.lineNumber);
        switch (line.kind) {
        case ScriptLine::expect: {
            std::vector<SignalValue> got;
            for (int w : line.wires) got.push_back(phaseThree->currentSignals[w]);
            const string what = "expect " + line.name + " " + line.value;
            const string found =
                got.size() == 1 ? string(signalValueName(got[0])) : valueText(line.value, got);
            results.push_back({line.lineNumber, line.time, what, got == line.levels, found, ""});
            if (got == line.levels) {
                passed++;
                cerr << "PASS " << line.time << " " << line.name << " " << expected(line) << at
                     << endl;
            } else {
                failed++;
                cerr << "FAIL " << line.time << " " << line.name << " expected " << expected(line)
                     << " got " << found << at << endl;
            }
            continue;
        }
        case ScriptLine::set: {
            // One press of a switch's key turns it to the other level; the
            // level it is heading for is the one last scheduled.
            const PhaseTwo& p2 = *phaseTwo;
            for (size_t k = 0; k < line.wires.size(); k++)
                if (phaseThree->scheduledSignals[line.wires[k]] != line.levels[k])
                    p2.xEventTriggered[line.keys[k]](line.keys[k]);
            return true;
        }
        case ScriptLine::snapshot: {
            string error;
            if (!writeSchematicSvg(line.name.c_str(), error)) {
                snapshotFailed = true;
                const string message = file + ":" + std::to_string(line.lineNumber) + ": " + error;
                results.push_back(
                    {line.lineNumber, line.time, "snapshot " + line.name, false, "", message});
                cerr << message << endl;
            }
            continue;
        }
        case ScriptLine::press:
            switch (line.keyKind) {
            case characterTyped: keyCharacter(line.key); break;
            case functionKeyPressed: FunctionKeyOperate(line.key); break;
            default: CursorKeyOperate(line.key); break;
            }
            return true;
        }
    }
    return false;
}

int TestScript::finish() {
    for (; next < lines.size(); next++) {
        const ScriptLine& line = lines[next];
        if (line.kind != ScriptLine::expect) continue;
        failed++;
        results.push_back(
            {line.lineNumber, line.time, "expect " + line.name + " " + line.value, false, "", ""});
        cerr << "FAIL " << line.time << " " << line.name << " expected " << expected(line)
             << " not reached at " << file << ":" << line.lineNumber << endl;
    }
    cerr << passed << " passed, " << failed << " failed" << endl;
    return snapshotFailed ? 2 : failed ? 3 : 0;
}

// When the script was read: the report gives the run's duration.
static std::chrono::steady_clock::time_point scriptStart;

void loadTestScript(const char* file) {
    if (config.reportFile && !file) {
        cerr << "--report=" << config.reportFile << " needs a test script (--test=FILE)" << endl;
        std::exit(2);
    }
    if (!file) return;
    scriptStart = std::chrono::steady_clock::now();
    testScript = new TestScript;
    testScript->file = file;
    std::ifstream in(file);
    string error;
    if (!in)
        error = string(file) + ": cannot read the test script (" + std::strerror(errno) + ")";
    else if (testScript->read(in, error) && in.bad())
        error = string(file) + ": cannot read the test script";
    if (error.empty()) return;
    cerr << error << endl;
    std::exit(2);
}

void bindTestScript() {
    string error;
    if (!testScript || testScript->bindNames(error)) return;
    cerr << error << endl;
    std::exit(2);
}

int finishTestScript() {
    if (!testScript) return 0;
    int status = testScript->finish();
    if (config.reportFile) {
        const std::chrono::duration<double> seconds =
            std::chrono::steady_clock::now() - scriptStart;
        string error;
        if (!writeJUnitReport(*testScript, seconds.count(), config.reportFile, config.reportNonce,
                              error)) {
            cerr << error << endl;
            status = 2;
        }
    }
    delete testScript;
    testScript = nullptr;
    return status;
}

// =============================================================================
// The JUnit report

// Texts in the report are escaped as the schematic's pictures escape theirs.
static string xmlEscaped(const string& text) {
    string out;
    appendXmlText(out, text.c_str());
    return out;
}

bool writeJUnitReport(const TestScript& script, double seconds, const string& path,
                      const char* nonce, string& error) {
    int failures = 0, errors = 0;
    for (const ExpectationResult& r : script.results) {
        errors += r.error.empty() ? 0 : 1;
        failures += r.passed || !r.error.empty() ? 0 : 1;
    }
    const string tests = std::to_string(script.results.size());
    char duration[32];
    std::snprintf(duration, sizeof duration, "%.3f", seconds);
    const string suite = xmlEscaped(script.file);
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<testsuites tests=\"" << tests << "\" failures=\"" << failures << "\" errors=\""
        << errors << "\" time=\"" << duration << "\">\n"
        << "  <testsuite name=\"" << suite << "\" tests=\"" << tests << "\" failures=\"" << failures
        << "\" errors=\"" << errors << "\" skipped=\"0\" time=\"" << duration << "\">\n";
    if (nonce)
        xml << "    <properties>\n      <property name=\"nonce\" value=\"" << xmlEscaped(nonce)
            << "\"/>\n    </properties>\n";
    for (const ExpectationResult& r : script.results) {
        const string name =
            xmlEscaped(script.file + ":" + std::to_string(r.lineNumber) + " " + r.what);
        xml << "    <testcase classname=\"" << suite << "\" name=\"" << name << "\" time=\"0\"";
        if (r.passed) {
            xml << "/>\n";
            continue;
        }
        if (!r.error.empty()) {
            xml << ">\n      <error type=\"run time\" message=\"" << xmlEscaped(r.error) << "\">"
                << xmlEscaped(r.error) << "</error>\n    </testcase>\n";
            continue;
        }
        const string message =
            r.found.empty() ? "not reached: the run ended before time " + std::to_string(r.time)
                            : "at time " + std::to_string(r.time) + " expected " +
                                  r.what.substr(r.what.rfind(' ') + 1) + ", found " + r.found;
        xml << ">\n      <failure type=\"" << (r.found.empty() ? "not reached" : "mismatch")
            << "\" message=\"" << xmlEscaped(message) << "\">" << xmlEscaped(message)
            << "</failure>\n    </testcase>\n";
    }
    xml << "  </testsuite>\n</testsuites>\n";
    return writeFileAtomically(path, xml.str(), error);
}

}  // namespace tessarel
