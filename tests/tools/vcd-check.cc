// vcd-check -- reads a value change dump the way the simulator writes it
// (--vcd=FILE) and says whether it is sound.
//
//   vcd-check DUMP                 the structure: header sections, one module
//                                  scope of one-bit wires with unique ids and
//                                  names, #0 and a $dumpvars block giving every
//                                  wire once, then strictly increasing times
//                                  and changes 0/1/x/z of declared ids
//   vcd-check DUMP --probes LOG    the structure, and the probe lines of the
//                                  same run (its standard error) against it
//   vcd-check --same A B           two dumps with the same wires and, wire by
//                                  wire, the same changes
//
// Exit status 0 when all holds, 1 at the first fault (one line saying where
// and what), 2 for a bad command line or a file that cannot be read.
//
// Probe lines read "Time = T  Probe for LABEL at POS  Value = LEVEL"; every
// other line of the log is skipped. A probe is labelled with the name its
// wire has in the dump. It reports in the pass after its wire changed, with
// the time of that change, so at every reported time the dump must hold the
// reported level (after all of that time's changes) and, after time 0, have
// a change of that wire; and every change of a probed wire after time 0 must
// have been reported. A run stopped by -T ends before the pass that would
// report the last time it applied, so changes at the dump's last time are
// not looked for when no probe reported at that time at all.

#include <algorithm>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Token {
    std::string text;
    int line;
};

struct Change {
    unsigned long time;
    char letter;
    int line;
    int wire;
};

struct Dump {
    std::string file;
    std::vector<std::string> names;  // by declaration order
    std::map<std::string, int> byId;
    std::map<std::string, int> byName;
    std::vector<Change> changes;  // in file order, $dumpvars first
    std::vector<std::vector<size_t>> perWire;  // indices into changes
    size_t dumpvarsCount = 0;  // leading changes from $dumpvars
    unsigned long lastTime = 0;
};

// Thrown with the complete message ("FILE:LINE: what is wrong").
struct Fault {
    std::string message;
};

struct Unreadable {
    std::string message;
};

[[noreturn]] void fault(const std::string& file, int line, const std::string& what) {
    throw Fault{file + ":" + std::to_string(line) + ": " + what};
}

std::vector<Token> tokenise(const std::string& file, int& lines) {
    std::ifstream in(file);
    if (!in) throw Unreadable{file + ": cannot be read"};
    std::vector<Token> tokens;
    lines = 0;
    for (std::string text; std::getline(in, text);) {
        lines++;
        std::istringstream words(text);
        for (std::string word; words >> word;) tokens.push_back({word, lines});
    }
    if (in.bad()) throw Unreadable{file + ": cannot be read"};
    return tokens;
}

// The words that open a header section. Identifiers may start with '$' too
// ("$" is the fourth one), so only these tell that a section lacks its $end.
bool isKeyword(const std::string& word) {
    static const std::set<std::string> keywords = {"$version",   "$date",           "$comment",
                                                   "$timescale", "$scope",          "$var",
                                                   "$upscope",   "$enddefinitions", "$dumpvars"};
    return keywords.count(word) != 0;
}

bool isValueLetter(char c) { return c == '0' || c == '1' || c == 'x' || c == 'z'; }

// A time stamp "#DIGITS"; false when the token is none.
bool parseTime(const std::string& text, unsigned long& time) {
    if (text.size() < 2 || text[0] != '#' || text.size() > 20) return false;
    unsigned long value = 0;
    for (size_t i = 1; i < text.size(); i++) {
        if (text[i] < '0' || text[i] > '9') return false;
        const unsigned long digit = static_cast<unsigned long>(text[i] - '0');
        if (value > (~0UL - digit) / 10) return false;
        value = value * 10 + digit;
    }
    time = value;
    return true;
}

Dump readDump(const std::string& file) {
    int lineCount = 0;
    const std::vector<Token> tokens = tokenise(file, lineCount);
    Dump dump;
    dump.file = file;
    size_t at = 0;
    const int lastLine = lineCount > 0 ? lineCount : 1;
    auto lineHere = [&]() { return at < tokens.size() ? tokens[at].line : lastLine; };

    // The words of a section up to its $end.
    auto section = [&](const Token& keyword) {
        std::vector<Token> words;
        while (at < tokens.size() && tokens[at].text != "$end") {
            if (isKeyword(tokens[at].text))
                fault(file, tokens[at].line,
                      keyword.text + " (line " + std::to_string(keyword.line) +
                          ") is not closed by $end before " + tokens[at].text);
            words.push_back(tokens[at++]);
        }
        if (at == tokens.size())
            fault(file, keyword.line, keyword.text + " is not closed by $end");
        at++;
        return words;
    };

    // HEADER
    enum { beforeScope, inScope, afterScope } where = beforeScope;
    bool timescale = false;
    for (;;) {
        if (at == tokens.size()) fault(file, lastLine, "the header has no $enddefinitions");
        const Token keyword = tokens[at++];
        const std::string& k = keyword.text;
        if (k == "$version" || k == "$date" || k == "$comment") {
            section(keyword);
        } else if (k == "$timescale") {
            if (timescale) fault(file, keyword.line, "a second $timescale");
            std::string unit;
            for (const Token& w : section(keyword)) unit += w.text;
            if (unit != "1ns")
                fault(file, keyword.line, "the time scale is '" + unit + "', not 1ns");
            timescale = true;
        } else if (k == "$scope") {
            if (where != beforeScope) fault(file, keyword.line, "a second $scope");
            const std::vector<Token> words = section(keyword);
            if (words.size() != 2 || words[0].text != "module")
                fault(file, keyword.line, "the scope is not 'module NAME'");
            where = inScope;
        } else if (k == "$var") {
            if (where != inScope) fault(file, keyword.line, "$var outside the module scope");
            const std::vector<Token> words = section(keyword);
            if (words.size() != 4 || words[0].text != "wire" || words[1].text != "1")
                fault(file, keyword.line, "$var is not 'wire 1 ID NAME'");
            const std::string& id = words[2].text;
            const std::string& name = words[3].text;
            const int wire = static_cast<int>(dump.names.size());
            if (!dump.byId.emplace(id, wire).second)
                fault(file, keyword.line, "identifier " + id + " declared twice");
            if (!dump.byName.emplace(name, wire).second)
                fault(file, keyword.line, "name " + name + " declared twice");
            dump.names.push_back(name);
        } else if (k == "$upscope") {
            if (where != inScope) fault(file, keyword.line, "$upscope without an open $scope");
            if (!section(keyword).empty()) fault(file, keyword.line, "words inside $upscope");
            where = afterScope;
        } else if (k == "$enddefinitions") {
            if (!section(keyword).empty())
                fault(file, keyword.line, "words inside $enddefinitions");
            if (where != afterScope)
                fault(file, keyword.line,
                      where == beforeScope ? "no module scope before $enddefinitions"
                                           : "the module scope is not closed by $upscope");
            if (!timescale) fault(file, keyword.line, "no $timescale before $enddefinitions");
            break;
        } else {
            fault(file, keyword.line, "unexpected '" + k + "' in the header");
        }
    }
    dump.perWire.resize(dump.names.size());

    // One change token: a value letter and a declared identifier.
    auto change = [&](const Token& t, unsigned long time) {
        if (t.text.size() < 2)
            fault(file, t.line, "'" + t.text + "' is no change (a letter and an identifier)");
        if (!isValueLetter(t.text[0]))
            fault(file, t.line,
                  std::string("bad value letter '") + t.text[0] + "' in '" + t.text + "'");
        const auto found = dump.byId.find(t.text.substr(1));
        if (found == dump.byId.end())
            fault(file, t.line, "undeclared identifier " + t.text.substr(1));
        dump.perWire[static_cast<size_t>(found->second)].push_back(dump.changes.size());
        dump.changes.push_back({time, t.text[0], t.line, found->second});
        return found->second;
    };

    // #0 AND THE START LEVELS
    unsigned long time = 0;
    if (at == tokens.size() || !parseTime(tokens[at].text, time) || time != 0)
        fault(file, lineHere(), "the changes do not begin with #0");
    at++;
    if (at == tokens.size() || tokens[at].text != "$dumpvars")
        fault(file, lineHere(), "no $dumpvars after #0");
    const int dumpvarsLine = tokens[at++].line;
    std::vector<bool> given(dump.names.size(), false);
    for (;;) {
        if (at == tokens.size()) fault(file, dumpvarsLine, "$dumpvars is not closed by $end");
        const Token& t = tokens[at++];
        if (t.text == "$end") {
            for (size_t w = 0; w < given.size(); w++)
                if (!given[w])
                    fault(file, t.line, "$dumpvars gives no value for " + dump.names[w]);
            break;
        }
        if (t.text[0] == '#' || t.text[0] == '$')
            fault(file, t.line, "'" + t.text + "' inside $dumpvars");
        const size_t wire = static_cast<size_t>(change(t, 0));
        if (given[wire]) fault(file, t.line, "$dumpvars gives " + dump.names[wire] + " twice");
        given[wire] = true;
    }
    dump.dumpvarsCount = dump.changes.size();

    // THE CHANGES
    for (; at < tokens.size(); at++) {
        const Token& t = tokens[at];
        if (t.text[0] == '#') {
            unsigned long next;
            if (!parseTime(t.text, next)) fault(file, t.line, "bad time stamp '" + t.text + "'");
            if (next <= time)
                fault(file, t.line,
                      "time " + std::to_string(next) + " does not come after " +
                          std::to_string(time));
            time = next;
        } else if (t.text[0] == '$') {
            fault(file, t.line, "unexpected '" + t.text + "' among the changes");
        } else {
            change(t, time);
        }
    }
    dump.lastTime = time;
    return dump;
}

std::string summary(const Dump& dump) {
    return dump.file + ": " + std::to_string(dump.names.size()) + " wires, " +
           std::to_string(dump.changes.size() - dump.dumpvarsCount) + " changes, last time " +
           std::to_string(dump.lastTime);
}

char letterOf(const std::string& level) {
    if (level == "ZERO") return '0';
    if (level == "ONE") return '1';
    if (level == "HIZ") return 'z';
    if (level == "XXX" || level == "UNINITIALIZED") return 'x';
    return 0;
}

struct ProbeLine {
    unsigned long time;
    std::string label;
    std::string level;
    int line;
};

// The probe lines of a run's standard error; a line that starts like one
// but does not read like one is a fault, so a garbled log cannot pass.
std::vector<ProbeLine> readProbeLog(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw Unreadable{file + ": cannot be read"};
    std::vector<ProbeLine> probes;
    const std::string timeWord = "Time = ", probeWord = "  Probe for ", valueWord = "  Value = ";
    int number = 0;
    for (std::string text; std::getline(in, text);) {
        number++;
        if (text.compare(0, timeWord.size(), timeWord) != 0) continue;
        const size_t probeAt = text.find(probeWord);
        const size_t valueAt = text.rfind(valueWord);
        if (probeAt == std::string::npos) continue;
        ProbeLine p{0, "", "", number};
        const std::string digits = text.substr(timeWord.size(), probeAt - timeWord.size());
        if (valueAt == std::string::npos || valueAt < probeAt || !parseTime("#" + digits, p.time))
            fault(file, number, "not a probe line: " + text);
        const std::string where =
            text.substr(probeAt + probeWord.size(), valueAt - probeAt - probeWord.size());
        const size_t atAt = where.rfind(" at ");
        if (atAt == std::string::npos || atAt == 0)
            fault(file, number, "not a probe line: " + text);
        p.label = where.substr(0, atAt);
        p.level = text.substr(valueAt + valueWord.size());
        if (!letterOf(p.level)) fault(file, number, "unknown level '" + p.level + "'");
        probes.push_back(p);
    }
    if (in.bad()) throw Unreadable{file + ": cannot be read"};
    return probes;
}

// The letter a wire holds at `time`, after all of that time's changes.
char levelAt(const Dump& dump, int wire, unsigned long time) {
    char letter = 0;
    for (size_t index : dump.perWire[static_cast<size_t>(wire)]) {
        const Change& c = dump.changes[index];
        if (c.time > time) break;
        letter = c.letter;
    }
    return letter;
}

void checkProbes(const Dump& dump, const std::string& log) {
    const std::vector<ProbeLine> probes = readProbeLog(log);
    if (probes.empty()) throw Fault{log + ": no probe lines"};
    std::set<std::pair<int, unsigned long>> changed;  // (wire, time)
    for (size_t i = dump.dumpvarsCount; i < dump.changes.size(); i++)
        changed.insert({dump.changes[i].wire, dump.changes[i].time});
    std::set<std::pair<int, unsigned long>> reported;  // (wire, time)
    std::set<int> probed;
    unsigned long lastReported = 0;
    for (const ProbeLine& p : probes) {
        const auto found = dump.byName.find(p.label);
        if (found == dump.byName.end())
            fault(log, p.line, "probe label '" + p.label + "' is no wire of " + dump.file);
        const int wire = found->second;
        const char want = letterOf(p.level);
        const char got = levelAt(dump, wire, p.time);
        if (got != want)
            fault(log, p.line,
                  "time " + std::to_string(p.time) + ": the probe for " + p.label + " says " +
                      p.level + " (" + want + "), the dump has " + got);
        // Only a change wakes a probe after the start, so the dump must
        // have one (a change to the same letter, such as UNINITIALIZED to
        // XXX, included).
        if (p.time > 0 && !changed.count({wire, p.time}))
            fault(log, p.line,
                  "time " + std::to_string(p.time) + ": the probe for " + p.label +
                      " reports a change that the dump does not have");
        reported.insert({wire, p.time});
        probed.insert(wire);
        lastReported = std::max(lastReported, p.time);
    }
    const bool lastUnreported = dump.lastTime > lastReported;
    for (size_t i = dump.dumpvarsCount; i < dump.changes.size(); i++) {
        const Change& c = dump.changes[i];
        if (c.time == 0 || !probed.count(c.wire)) continue;
        if (lastUnreported && c.time == dump.lastTime) continue;
        if (!reported.count({c.wire, c.time}))
            fault(dump.file, c.line,
                  "time " + std::to_string(c.time) + ": " +
                      dump.names[static_cast<size_t>(c.wire)] + " changes to " + c.letter +
                      ", but its probe reports nothing then");
    }
    std::cout << log << ": " << probes.size() << " probe lines on " << probed.size()
              << " wires agree with the dump";
    if (lastUnreported)
        std::cout << " (the run ended before reporting time " << dump.lastTime << ")";
    std::cout << std::endl;
}

// A wire's changes with several at one time collapsed into the last.
std::vector<std::pair<unsigned long, char>> collapsed(const Dump& dump, int wire) {
    std::vector<std::pair<unsigned long, char>> list;
    for (size_t index : dump.perWire[static_cast<size_t>(wire)]) {
        const Change& c = dump.changes[index];
        if (!list.empty() && list.back().first == c.time)
            list.back().second = c.letter;
        else
            list.push_back({c.time, c.letter});
    }
    return list;
}

// Compares by name: the two files may give the wires different identifiers.
void checkSame(const Dump& a, const Dump& b) {
    const std::string both = a.file + " vs " + b.file + ": ";
    for (const std::string& name : a.names)
        if (!b.byName.count(name)) throw Fault{both + name + " is missing from " + b.file};
    for (const std::string& name : b.names)
        if (!a.byName.count(name)) throw Fault{both + name + " is missing from " + a.file};

    // The earliest difference of any wire, so the report points at where the
    // two files first part.
    std::string first;
    unsigned long firstTime = 0;
    for (size_t w = 0; w < a.names.size(); w++) {
        const std::string& name = a.names[w];
        const auto ca = collapsed(a, static_cast<int>(w));
        const auto cb = collapsed(b, b.byName.at(name));
        const size_t n = std::min(ca.size(), cb.size());
        size_t i = 0;
        while (i < n && ca[i] == cb[i]) i++;
        if (i == ca.size() && i == cb.size()) continue;
        unsigned long time;
        std::string what;
        auto letter = [](char c) { return std::string("'") + c + "'"; };
        if (i < n && ca[i].first == cb[i].first) {
            time = ca[i].first;
            what = a.file + " has " + letter(ca[i].second) + ", " + b.file + " has " +
                   letter(cb[i].second);
        } else if (i == cb.size() || (i < ca.size() && ca[i].first < cb[i].first)) {
            time = ca[i].first;
            what = "a change to " + letter(ca[i].second) + " only in " + a.file;
        } else {
            time = cb[i].first;
            what = "a change to " + letter(cb[i].second) + " only in " + b.file;
        }
        if (first.empty() || time < firstTime) {
            firstTime = time;
            first = both + name + " at time " + std::to_string(time) + ": " + what;
        }
    }
    if (!first.empty()) throw Fault{first};
    std::cout << a.file << " and " << b.file << ": " << a.names.size() << " wires, the same changes"
              << std::endl;
}

int usage() {
    std::cerr << "usage: vcd-check DUMP [--probes LOG]\n"
                 "       vcd-check --same DUMP DUMP"
              << std::endl;
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() == 3 && args[0] == "--same") {
            const Dump a = readDump(args[1]);
            const Dump b = readDump(args[2]);
            checkSame(a, b);
        } else if (args.size() == 1 && args[0].compare(0, 2, "--") != 0) {
            std::cout << summary(readDump(args[0])) << std::endl;
        } else if (args.size() == 3 && args[1] == "--probes" && args[0].compare(0, 2, "--") != 0) {
            const Dump dump = readDump(args[0]);
            std::cout << summary(dump) << std::endl;
            checkProbes(dump, args[2]);
        } else {
            return usage();
        }
    } catch (const Fault& f) {
        std::cerr << f.message << std::endl;
        return 1;
    } catch (const Unreadable& u) {
        std::cerr << u.message << std::endl;
        return 2;
    }
    return 0;
}
