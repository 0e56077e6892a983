// vcd-check -- reads a value change dump the way the simulator writes it
// (--vcd=FILE) and says whether it is sound.
//
//   vcd-check DUMP                 the structure: header sections, one module
//                                  scope at the top with scopes nested in it
//                                  (names that are identifiers, none twice
//                                  in one scope), variables of one wire or of
//                                  several with their range [W-1:0], unique
//                                  ids and wire names; #0 and a $dumpvars
//                                  block giving every variable once, then
//                                  strictly increasing times and changes
//                                  0/1/x/z (b and letters for a vector) of
//                                  declared ids
//   vcd-check DUMP --probes LOG    the structure, and the probe lines of the
//                                  same run (its standard error) against it
//   vcd-check --list DUMP          the structure, and every variable with its
//                                  scopes (SCOPE.INNER.NAME [W-1:0])
//   vcd-check --same A B           two dumps with the same wires in the same
//                                  scopes and, wire by wire, the same changes
//
// Exit status 0 when all holds, 1 at the first fault (one line saying where
// and what), 2 for a bad command line or a file that cannot be read.
//
// The wires of a vector NAME are NAME[0] (its last letter) to NAME[W-1]; a
// one-wire variable's wire has the variable's name. Wire names are unique in
// the whole dump, so probes name them without their scopes.
//
// Probe lines read "Time = T  Probe for LABEL at POS  Value = LEVEL"; every
// other line of the log is skipped. A probe is labelled with the name its
// wire has in the dump. It reports in the pass after its wire changed, with
// the time of that change, so at every reported time the dump must hold the
// reported level (after all of that time's changes) and, after time 0, have
// a change of that wire (for a vector, a change of the vector); and every
// change of a probed wire after time 0 must have been reported (for a
// vector, where the wire's letter changed: the others may have moved
// alone). A run stopped by -T ends before the pass that would report the
// last time it applied, so changes at the dump's last time are not looked
// for when no probe reported at that time at all.

#include <algorithm>
#include <cctype>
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
    bool sameLetter;  // the wire had this letter already (a vector's other wire changed)
};

// A declared variable: `width` wires from `firstWire` on, element 0 the
// least significant.
struct Variable {
    std::string scope;  // the path of scope names, joined by '.'
    std::string name;
    int width;
    int firstWire;
};

// Wires are the variables' elements: a one-bit variable's wire has its
// name, wire i of a vector NAME is NAME[i].
struct Dump {
    std::string file;
    std::vector<Variable> variables;  // by declaration order
    std::map<std::string, int> varById;
    std::vector<std::string> names;  // per wire
    std::vector<std::string> paths;  // per wire: scope path "." name
    std::map<std::string, int> byName;
    std::map<std::string, int> byPath;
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

// A scope name as the simulator makes it: letters, digits and '_', not
// starting with a digit.
bool isIdentifier(const std::string& name) {
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

struct OpenScope {
    std::string path;
    std::set<std::string> members;  // names of its variables and scopes
};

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

    // HEADER: one module scope at the top, scopes nested in it.
    std::vector<OpenScope> open;
    bool topClosed = false;
    bool timescale = false;
    auto addWire = [&](const std::string& scope, const std::string& name, int line) {
        const int wire = static_cast<int>(dump.names.size());
        if (!dump.byName.emplace(name, wire).second)
            fault(file, line, "name " + name + " declared twice");
        dump.byPath.emplace(scope + "." + name, wire);
        dump.names.push_back(name);
        dump.paths.push_back(scope + "." + name);
    };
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
            if (open.empty() && topClosed) fault(file, keyword.line, "a second top-level $scope");
            const std::vector<Token> words = section(keyword);
            if (words.size() != 2 || words[0].text != "module")
                fault(file, keyword.line, "the scope is not 'module NAME'");
            const std::string& name = words[1].text;
            if (!isIdentifier(name))
                fault(file, keyword.line, "scope name '" + name + "' is no identifier");
            if (!open.empty() && !open.back().members.insert(name).second)
                fault(file, keyword.line,
                      "scope " + name + " is not the only one of its name in " + open.back().path);
            open.push_back({open.empty() ? name : open.back().path + "." + name, {}});
        } else if (k == "$var") {
            if (open.empty()) fault(file, keyword.line, "$var outside the module scope");
            const std::vector<Token> words = section(keyword);
            if ((words.size() != 4 && words.size() != 5) || words[0].text != "wire")
                fault(file, keyword.line, "$var is not 'wire WIDTH ID NAME [RANGE]'");
            const std::string& widthText = words[1].text;
            int width = 0;
            if (widthText.size() > 6 || widthText.find_first_not_of("0123456789") != std::string::npos ||
                (width = std::stoi(widthText)) < 1)
                fault(file, keyword.line, "bad width '" + widthText + "'");
            const std::string range = "[" + std::to_string(width - 1) + ":0]";
            if (words.size() == 5 ? words[4].text != range : width != 1)
                fault(file, keyword.line,
                      "a variable of width " + std::to_string(width) + " without the range " +
                          range);
            const std::string& id = words[2].text;
            const std::string& name = words[3].text;
            const std::string& scope = open.back().path;
            if (!dump.varById.emplace(id, static_cast<int>(dump.variables.size())).second)
                fault(file, keyword.line, "identifier " + id + " declared twice");
            if (!open.back().members.insert(name).second)
                fault(file, keyword.line, "name " + name + " declared twice");
            dump.variables.push_back({scope, name, width, static_cast<int>(dump.names.size())});
            if (words.size() == 4) {
                addWire(scope, name, keyword.line);
            } else {
                for (int i = 0; i < width; i++)
                    addWire(scope, name + "[" + std::to_string(i) + "]", keyword.line);
            }
        } else if (k == "$upscope") {
            if (open.empty()) fault(file, keyword.line, "$upscope without an open $scope");
            if (!section(keyword).empty()) fault(file, keyword.line, "words inside $upscope");
            open.pop_back();
            if (open.empty()) topClosed = true;
        } else if (k == "$enddefinitions") {
            if (!section(keyword).empty())
                fault(file, keyword.line, "words inside $enddefinitions");
            if (!open.empty())
                fault(file, keyword.line, "the module scope is not closed by $upscope");
            if (!topClosed) fault(file, keyword.line, "no module scope before $enddefinitions");
            if (!timescale) fault(file, keyword.line, "no $timescale before $enddefinitions");
            break;
        } else {
            fault(file, keyword.line, "unexpected '" + k + "' in the header");
        }
    }
    dump.perWire.resize(dump.names.size());
    std::vector<char> lastLetter(dump.names.size(), 0);

    // One change: a value letter and a declared identifier, or 'b', a
    // vector's letters (most significant first; fewer than its width are
    // extended to the left, with 0 for a leading 1) and the identifier as
    // the next token. Returns the variable.
    auto change = [&](unsigned long time) {
        const Token& t = tokens[at];
        std::string letters, id;
        if (t.text[0] == 'b' || t.text[0] == 'B') {
            letters = t.text.substr(1);
            if (letters.empty() || at + 1 == tokens.size() || tokens[at + 1].line != t.line)
                fault(file, t.line, "'" + t.text + "' is no vector change (b, letters, identifier)");
            id = tokens[++at].text;
        } else {
            if (t.text.size() < 2)
                fault(file, t.line, "'" + t.text + "' is no change (a letter and an identifier)");
            letters = t.text.substr(0, 1);
            id = t.text.substr(1);
        }
        for (char c : letters)
            if (!isValueLetter(c))
                fault(file, t.line, std::string("bad value letter '") + c + "' in '" + t.text + "'");
        const auto found = dump.varById.find(id);
        if (found == dump.varById.end()) fault(file, t.line, "undeclared identifier " + id);
        const Variable& v = dump.variables[static_cast<size_t>(found->second)];
        const size_t width = static_cast<size_t>(v.width);
        if (letters.size() > width)
            fault(file, t.line,
                  std::to_string(letters.size()) + " letters for " + v.name + " of width " +
                      std::to_string(width));
        if (t.text[0] != 'b' && t.text[0] != 'B' && width != 1)
            fault(file, t.line, "a one-letter change of " + v.name + " of width " +
                                    std::to_string(width));
        const char fill = letters[0] == '1' ? '0' : letters[0];
        letters.insert(0, width - letters.size(), fill);
        for (size_t i = 0; i < width; i++) {
            const size_t wire = static_cast<size_t>(v.firstWire) + i;
            const char letter = letters[width - 1 - i];
            dump.perWire[wire].push_back(dump.changes.size());
            dump.changes.push_back({time, letter, t.line, static_cast<int>(wire),
                                    width > 1 && lastLetter[wire] == letter});
            lastLetter[wire] = letter;
        }
        at++;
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
    std::vector<bool> given(dump.variables.size(), false);
    for (;;) {
        if (at == tokens.size()) fault(file, dumpvarsLine, "$dumpvars is not closed by $end");
        const Token& t = tokens[at];
        if (t.text == "$end") {
            at++;
            for (size_t v = 0; v < given.size(); v++)
                if (!given[v])
                    fault(file, t.line, "$dumpvars gives no value for " + dump.variables[v].name);
            break;
        }
        if (t.text[0] == '#' || t.text[0] == '$')
            fault(file, t.line, "'" + t.text + "' inside $dumpvars");
        const size_t v = static_cast<size_t>(change(0));
        if (given[v]) fault(file, t.line, "$dumpvars gives " + dump.variables[v].name + " twice");
        given[v] = true;
    }
    dump.dumpvarsCount = dump.changes.size();

    // THE CHANGES
    while (at < tokens.size()) {
        const Token& t = tokens[at];
        if (t.text[0] == '#') {
            unsigned long next;
            if (!parseTime(t.text, next)) fault(file, t.line, "bad time stamp '" + t.text + "'");
            if (next <= time)
                fault(file, t.line,
                      "time " + std::to_string(next) + " does not come after " +
                          std::to_string(time));
            time = next;
            at++;
        } else if (t.text[0] == '$') {
            fault(file, t.line, "unexpected '" + t.text + "' among the changes");
        } else {
            change(time);
        }
    }
    dump.lastTime = time;
    return dump;
}

std::string summary(const Dump& dump) {
    return dump.file + ": " + std::to_string(dump.variables.size()) + " variables of " +
           std::to_string(dump.names.size()) + " wires, " +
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
        if (c.time == 0 || c.sameLetter || !probed.count(c.wire)) continue;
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

// Compares by scope and name: the two files may give the variables other
// identifiers.
void checkSame(const Dump& a, const Dump& b) {
    const std::string both = a.file + " vs " + b.file + ": ";
    for (const std::string& path : a.paths)
        if (!b.byPath.count(path)) throw Fault{both + path + " is missing from " + b.file};
    for (const std::string& path : b.paths)
        if (!a.byPath.count(path)) throw Fault{both + path + " is missing from " + a.file};

    // The earliest difference of any wire, so the report points at where the
    // two files first part.
    std::string first;
    unsigned long firstTime = 0;
    for (size_t w = 0; w < a.names.size(); w++) {
        const std::string& name = a.paths[w];
        const auto ca = collapsed(a, static_cast<int>(w));
        const auto cb = collapsed(b, b.byPath.at(name));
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

// Every variable as SCOPE.PATH.NAME, with its range when it has several
// wires, one a line in the order of declaration.
void list(const Dump& dump) {
    for (const Variable& v : dump.variables) {
        std::cout << v.scope << "." << v.name;
        if (v.width > 1) std::cout << " [" << v.width - 1 << ":0]";
        std::cout << "\n";
    }
}

int usage() {
    std::cerr << "usage: vcd-check DUMP [--probes LOG]\n"
                 "       vcd-check --list DUMP\n"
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
        } else if (args.size() == 2 && args[0] == "--list") {
            list(readDump(args[1]));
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
