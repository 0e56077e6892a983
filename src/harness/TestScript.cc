// TestScript -- parsing, binding and carrying out a test script.

#include "harness/TestScript.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <unordered_map>

#include "components/BasicEvaluators.h"
#include "config/CommandLine.h"
#include "display/Window.h"
#include "elaboration/CircuitArrays.h"
#include "elaboration/WireState.h"
#include "harness/WireNames.h"
#include "input/InputDispatch.h"
#include "input/KeyOperations.h"

using std::cerr;
using std::endl;
using std::string;

TestScript* testScript = nullptr;

static bool parseTime(const string& word, unsigned long& time) {
    if (word.empty() || word.find_first_not_of("0123456789") != string::npos) return false;
    errno = 0;
    time = std::strtoul(word.c_str(), nullptr, 10);
    return errno == 0;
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

bool parseScriptLine(const string& text, ScriptLine& line, bool& isCommand, string& error) {
    std::istringstream in(text);
    std::vector<string> words;
    for (string w; in >> w;) words.push_back(w);
    isCommand = !words.empty() && words[0][0] != '#';
    if (!isCommand) return true;

    line.wire = -1;
    if (!parseTime(words[0], line.time)) {
        error = "'" + words[0] + "' is not a time (a whole number of time units)";
        return false;
    }
    size_t used;
    if (words.size() < 2) {
        error = "a command (press or expect) must follow the time";
        return false;
    } else if (words[1] == "press") {
        line.kind = ScriptLine::press;
        if (words.size() < 3) {
            error = "press needs a key";
            return false;
        }
        if (!parseKey(words[2], line.keyKind, line.key)) {
            error = "unknown key '" + words[2] + "' (a character, F1-F35, Left, Up, Right or Down)";
            return false;
        }
        used = 3;
    } else if (words[1] == "expect") {
        line.kind = ScriptLine::expect;
        if (words.size() < 4) {
            error = "expect needs a name and a level";
            return false;
        }
        line.name = words[2];
        if (!parseLevel(words[3], line.level)) {
            error = "unknown level '" + words[3] +
                    "' (ZERO, ONE, XXX, HIZ, UNINITIALIZED, 0, 1, X, Z or U)";
            return false;
        }
        used = 4;
    } else {
        error = "unknown command '" + words[1] + "' (press or expect)";
        return false;
    }
    if (words.size() > used && words[used][0] != '#') {
        error = "unexpected '" + words[used] + "' after the command";
        return false;
    }
    return true;
}

bool TestScript::read(std::istream& in, string& error) {
    int number = 0;
    for (string text; std::getline(in, text);) {
        number++;
        ScriptLine line;
        bool isCommand;
        string what;
        if (parseScriptLine(text, line, isCommand, what) && isCommand && !lines.empty() &&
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

bool TestScript::bindNames(string& error) {
    const PhaseTwo& p2 = *phaseTwo;
    std::unordered_map<string, int> wires;
    // Unique names first, so that a probe's label takes precedence over them.
    const std::vector<string> names = uniqueWireNames();
    for (size_t s = 0; s < names.size(); s++) wires[names[s]] = static_cast<int>(s);
    for (int c = p2.numberOfComponents - 1; c >= 0; c--)
        if (p2.drawDynamic[c] == probe && p2.numberOfDataInputs[c] == 1)
            wires[p2.decal[c]] = p2.dataInputs[c][0];
    for (ScriptLine& line : lines) {
        if (line.kind != ScriptLine::expect) continue;
        const auto found = wires.find(line.name);
        if (found == wires.end()) {
            error = file + ":" + std::to_string(line.lineNumber) + ": no probe or wire named '" +
                    line.name + "'";
            return false;
        }
        line.wire = found->second;
    }
    return true;
}

bool TestScript::pending() const {
    return next < lines.size() && (stopTime == 0 || lines[next].time <= stopTime);
}

bool TestScript::carryOutDue(bool queueEmpty, unsigned long nextEventTime, unsigned long& clock) {
    while (pending() && (queueEmpty || lines[next].time < nextEventTime)) {
        const ScriptLine& line = lines[next++];
        if (line.time > clock) clock = line.time;
        if (line.kind == ScriptLine::expect) {
            const SignalValue got = phaseThree->currentSignals[line.wire];
            if (got == line.level) {
                passed++;
                cerr << "PASS " << line.time << " " << line.name << " "
                     << signalValueName(line.level) << endl;
            } else {
                failed++;
                cerr << "FAIL " << line.time << " " << line.name << " expected "
                     << signalValueName(line.level) << " got " << signalValueName(got) << endl;
            }
            continue;
        }
        switch (line.keyKind) {
        case characterTyped: keyCharacter(line.key); break;
        case functionKeyPressed: FunctionKeyOperate(line.key); break;
        default: CursorKeyOperate(line.key); break;
        }
        return true;
    }
    return false;
}

int TestScript::finish() {
    for (; next < lines.size(); next++) {
        const ScriptLine& line = lines[next];
        if (line.kind != ScriptLine::expect) continue;
        failed++;
        cerr << "FAIL " << line.time << " " << line.name << " expected "
             << signalValueName(line.level) << " not reached" << endl;
    }
    cerr << passed << " passed, " << failed << " failed" << endl;
    return failed ? 3 : 0;
}

void loadTestScript(const char* file) {
    if (!file) return;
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
    const int status = testScript->finish();
    delete testScript;
    testScript = nullptr;
    return status;
}
