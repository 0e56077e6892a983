// timing-check -- reads a timing diagram the way the simulator writes it
// (--timing-svg=FILE) back into changes, with the times its own axis gives.
//
//   timing-check SVG                 every lane's changes, one per line:
//                                    "LANE TIME LEVEL" (one wire: ZERO, ONE,
//                                    XXX, HIZ, UNINITIALIZED, BUSY) or
//                                    "LANE TIME VALUE" (a bus: its text)
//   timing-check SVG --probes LOG    the changes of every one-wire lane
//                                    against the probe lines of the same run
//                                    (its standard error)
//
// Exit status 0 when all holds, 1 at the first fault (one line saying what),
// 2 for a bad command line or a file that cannot be read.
//
// The axis: tick labels (texts under the axis line) give the time of their
// tick's x; two of them fix the scale. A one-wire lane is read from its
// elements: a fill followed by its outline is a band (XXX in the XXX pane
// colour, else UNINITIALIZED), a horizontal line is ONE, HIZ or ZERO by its
// row against the band's top, middle and bottom, a foreground fill of the
// band's height is a busy block. Each part starts at the x of the time it
// starts; the time read back must put it on that x within a pixel.
// Probe lines read "Time = T  Probe for LABEL at POS  Value = LEVEL"; a
// probe reports in the pass after its wire changed, with the time of the
// change, so the lane of LABEL must change to LEVEL at T for every line that
// reports a new level, and nowhere else; only a change at the last time
// drawn may have no line, when no probe reported at that time (the run
// ended in that pass, by a Stop or -T). A byte probe reports its eight
// levels as letters, wire 7 first ("0000UUUU"); its bus lane must show the
// same values in hexadecimal in the same order, those with a wire that is
// not ZERO or ONE left out on both sides (a bus's text is drawn only where
// it fits, and the XXX phases are short). The one-wire probes of a bundle
// NAME, reporting as NAME[0], NAME[1], ..., are one bus lane NAME: their
// levels at each time make its value.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

const char* const xxxColour = "#FF8C00";  // the XXX pane colour

struct Element {
    enum Kind { fill, outline, line, text } kind;
    int x, y, w, h;       // fill and outline; a line: (x, y) to (w, h)
    std::string colour;   // fill
    std::string content;  // text
};

struct Lane {
    std::string name;
    std::vector<Element> elements;
};

struct Part {
    int x;
    std::string level;
};

struct Fault {
    std::string message;
};

// Reads the centre coordinate "12.5" as 12.
int centre(const char* s) { return static_cast<int>(std::floor(std::atof(s))); }

bool parse(const std::string& line, Element& e) {
    char colour[16], a[16], b[16], c[16], d[16];
    int w, h;
    if (std::sscanf(line.c_str(),
                    "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"%15[^\"]\"", &e.x,
                    &e.y, &w, &h, colour) == 5) {
        e.kind = Element::fill;
        e.w = w;
        e.h = h;
        e.colour = colour;
        return true;
    }
    if (std::sscanf(line.c_str(), "<path d=\"M%15[-0-9.] %15[-0-9.]h%dv%d", a, b, &w, &h) == 4) {
        e.kind = Element::outline;
        e.x = centre(a);
        e.y = centre(b);
        e.w = w;
        e.h = h;
        return true;
    }
    if (std::sscanf(line.c_str(), "<path d=\"M%15[-0-9.] %15[-0-9.]L%15[-0-9.] %15[-0-9.]\"", a, b,
                    c, d) == 4) {
        e.kind = Element::line;
        e.x = centre(a);
        e.y = centre(b);
        e.w = centre(c);
        e.h = centre(d);
        return true;
    }
    int x, y;
    if (std::sscanf(line.c_str(), "<text x=\"%d\" y=\"%d\"", &x, &y) == 2) {
        const size_t open = line.find('>'), close = line.rfind("</text>");
        if (open == std::string::npos || close == std::string::npos) return false;
        e.kind = Element::text;
        e.x = x;
        e.y = y;
        e.content = line.substr(open + 1, close - open - 1);
        return true;
    }
    return false;
}

struct Diagram {
    std::vector<Lane> lanes;
    std::vector<Element> outside;  // axis, ticks, labels
    double x0 = 0, scale = 0;      // time t at x0 + t * scale
    unsigned long t0 = 0;

    unsigned long timeAt(int x) const {
        const double t = t0 + (x - x0) / scale;
        const long r = std::lround(t);
        if (std::fabs(x0 + (r - static_cast<double>(t0)) * scale - x) > 1.0)
            throw Fault{"x " + std::to_string(x) + " is no time's place on the axis"};
        return static_cast<unsigned long>(r < 0 ? 0 : r);
    }
};

Diagram read(const std::string& file) {
    std::ifstream in(file);
    if (!in) {
        std::cerr << file << ": cannot be read\n";
        std::exit(2);
    }
    Diagram dg;
    Lane* lane = nullptr;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("<g id=\"lane-", 0) == 0) {
            const size_t a = line.find("<title>"), b = line.find("</title>");
            dg.lanes.push_back({line.substr(a + 7, b - a - 7), {}});
            lane = &dg.lanes.back();
            continue;
        }
        if (lane && line == "</g>") {
            lane = nullptr;
            continue;
        }
        Element e;
        if (!parse(line, e)) continue;
        (lane ? lane->elements : dg.outside).push_back(e);
    }
    // THE AXIS: the longest horizontal line outside the lanes; its ticks'
    // labels are the numbers under it.
    const Element* axis = nullptr;
    for (const Element& e : dg.outside)
        if (e.kind == Element::line && e.y == e.h && (!axis || e.w - e.x > axis->w - axis->x))
            axis = &e;
    if (!axis) throw Fault{"no axis"};
    std::vector<std::pair<unsigned long, int>> ticks;  // time, x
    for (const Element& e : dg.outside) {
        if (e.kind != Element::line || e.x != e.w || e.y != axis->y) continue;
        for (const Element& t : dg.outside)
            if (t.kind == Element::text && t.y > axis->y && t.y < axis->y + 24 &&
                std::abs(t.x + static_cast<int>(t.content.size()) * 3 - e.x) <= 3 &&
                t.content.find_first_not_of("0123456789") == std::string::npos)
                ticks.push_back({std::stoul(t.content), e.x});
    }
    if (ticks.size() < 2) throw Fault{"fewer than two ticks with times on the axis"};
    const auto& first = ticks.front();
    const auto& last = ticks.back();
    dg.t0 = first.first;
    dg.x0 = first.second;
    dg.scale = static_cast<double>(last.second - first.second) /
               static_cast<double>(last.first - first.first);
    return dg;
}

// A one-wire lane's parts in the order of x, or a bus's values.
std::vector<Part> parts(const Lane& lane, bool& bus) {
    std::vector<Part> found;
    const std::vector<Element>& el = lane.elements;
    int high = -1, low = -1;
    for (size_t i = 0; i + 1 < el.size(); i++)
        if (el[i].kind == Element::fill && el[i + 1].kind == Element::outline) {
            high = el[i].y;
            low = el[i].y + el[i].h - 1;
        }
    // A bus: texts besides the lane's name, which comes first.
    bus = false;
    for (size_t i = 0, texts = 0; i < el.size(); i++)
        if (el[i].kind == Element::text && ++texts > 1) bus = true;
    bool name = true;
    for (size_t i = 0; i < el.size(); i++) {
        const Element& e = el[i];
        if (e.kind == Element::text) {
            if (name) {
                name = false;  // the lane's name comes first
                continue;
            }
            found.push_back({e.x, e.content});
        } else if (e.kind == Element::fill && i + 1 < el.size() &&
                   el[i + 1].kind == Element::outline && el[i + 1].x == e.x) {
            found.push_back({e.x, e.colour == xxxColour ? "XXX" : "UNINITIALIZED"});
        } else if (e.kind == Element::fill && e.y == high && e.y + e.h - 1 == low &&
                   (i + 1 >= el.size() || el[i + 1].kind != Element::text)) {
            found.push_back({e.x, "BUSY"});
        } else if (e.kind == Element::line && e.y == e.h && e.x != e.w && !bus) {
            if (high < 0) throw Fault{"lane " + lane.name + ": no band to read the rows from"};
            const std::string level = e.y == high               ? "ONE"
                                      : e.y == low              ? "ZERO"
                                      : e.y == (high + low) / 2 ? "HIZ"
                                                                : "";
            if (level.empty()) continue;  // a bus's edges
            found.push_back({e.x, level});
        }
    }
    return found;
}

struct Change {
    unsigned long time;
    std::string level;
};

// A byte probe's letters, wire 7 first, as its lane's hexadecimal text.
std::string hexOfLetters(const std::string& letters) {
    std::string text;
    for (size_t digit = 0; digit < 2; digit++) {
        const std::string nibble = letters.substr(digit * 4, 4);
        if (nibble.find('X') != std::string::npos)
            text += 'X';
        else if (nibble.find('U') != std::string::npos)
            text += 'U';
        else if (nibble.find('Z') != std::string::npos)
            text += 'Z';
        else
            text += "0123456789abcdef"[std::stoi(nibble, nullptr, 2)];
    }
    return text;
}

bool definite(const std::string& value) { return value.find_first_of("XUZ") == std::string::npos; }

// The definite values in order, each once in a row.
std::vector<std::string> definiteValues(const std::vector<Change>& changes) {
    std::vector<std::string> values;
    for (const Change& c : changes)
        if (definite(c.level) && (values.empty() || values.back() != c.level))
            values.push_back(c.level);
    return values;
}

std::map<std::string, std::vector<Change>>
changes(const Diagram& dg, std::vector<std::string>& order, std::vector<std::string>& buses) {
    std::map<std::string, std::vector<Change>> all;
    for (const Lane& lane : dg.lanes) {
        bool bus;
        std::vector<Part> p = parts(lane, bus);
        if (bus) buses.push_back(lane.name);
        std::vector<Change>& c = all[lane.name];
        order.push_back(lane.name);
        for (const Part& part : p) {
            // A bus's value is centred in its part; its order is enough.
            const unsigned long t = bus ? 0 : dg.timeAt(part.x);
            if (!c.empty() && c.back().level == part.level && !bus) continue;
            if (!bus && !c.empty() && t < c.back().time)
                throw Fault{"lane " + lane.name + ": parts out of order at x " +
                            std::to_string(part.x)};
            c.push_back({t, part.level});
        }
    }
    return all;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && !(argc == 4 && std::strcmp(argv[2], "--probes") == 0)) {
        std::cerr << "usage: timing-check SVG [--probes LOG]\n";
        return 2;
    }
    try {
        const Diagram dg = read(argv[1]);
        std::vector<std::string> order, buses;
        const auto all = changes(dg, order, buses);
        if (argc == 2) {
            for (const std::string& name : order)
                for (const Change& c : all.at(name))
                    std::cout << name << ' ' << c.time << ' ' << c.level << '\n';
            return 0;
        }
        std::ifstream log(argv[3]);
        if (!log) {
            std::cerr << argv[3] << ": cannot be read\n";
            return 2;
        }
        // The probe lines, each probe's new levels only.
        std::map<std::string, std::vector<Change>> reported;
        for (std::string line; std::getline(log, line);) {
            unsigned long t;
            char label[256], pos[64], level[32];
            if (std::sscanf(line.c_str(), "Time = %lu  Probe for %255s at %63s  Value = %31s", &t,
                            label, pos, level) != 4)
                continue;
            std::string value = level;
            if (value.size() == 8 && value.find_first_not_of("01XZU") == std::string::npos)
                value = hexOfLetters(value);
            std::vector<Change>& r = reported[label];
            if (r.empty() || r.back().level != value) r.push_back({t, value});
        }
        if (reported.empty()) throw Fault{"no probe lines in the log"};
        // The probes of one bundle NAME (lines for NAME[0], NAME[1], ...)
        // are one bus lane NAME: their levels at each time, as its value.
        for (const std::string& bus : buses) {
            if (reported.count(bus)) continue;
            std::vector<std::vector<Change>> wires;
            for (int k = 0; reported.count(bus + "[" + std::to_string(k) + "]"); k++)
                wires.push_back(reported[bus + "[" + std::to_string(k) + "]"]);
            if (wires.empty()) continue;
            std::map<unsigned long, std::vector<std::pair<size_t, std::string>>> byTime;
            for (size_t k = 0; k < wires.size(); k++)
                for (const Change& c : wires[k]) byTime[c.time].push_back({k, c.level});
            std::vector<std::string> level(wires.size(), "UNINITIALIZED");
            std::vector<Change>& combined = reported[bus];
            for (const auto& [t, changes] : byTime) {
                for (const auto& [k, l] : changes) level[k] = l;
                std::string value;
                for (size_t digit = (wires.size() + 3) / 4; digit-- > 0;) {
                    int v = 0;
                    bool isDefinite = true;
                    for (size_t k = digit * 4; k < std::min(wires.size(), digit * 4 + 4); k++) {
                        if (level[k] == "ONE") v |= 1 << (k - digit * 4);
                        else if (level[k] != "ZERO") isDefinite = false;
                    }
                    value += isDefinite ? "0123456789abcdef"[v] : 'X';
                }
                if (combined.empty() || combined.back().level != value) combined.push_back({t, value});
            }
            for (size_t k = 0; k < wires.size(); k++) reported.erase(bus + "[" + std::to_string(k) + "]");
        }
        unsigned long lastDrawn = 0, lastReported = 0;
        for (const auto& lane : all)
            for (const Change& c : lane.second) lastDrawn = std::max(lastDrawn, c.time);
        for (const auto& probe : reported)
            for (const Change& c : probe.second) lastReported = std::max(lastReported, c.time);
        for (const auto& [name, lines] : reported) {
            const auto lane = all.find(name);
            if (lane == all.end()) throw Fault{"no lane for the probe " + name};
            const std::vector<Change>& drawn = lane->second;
            if (std::find(buses.begin(), buses.end(), name) != buses.end()) {
                if (definiteValues(drawn) != definiteValues(lines))
                    throw Fault{"lane " + name + ": the bus's values differ from the probe's"};
                continue;
            }
            // The lane starts at time 0 with the start level; the probe's
            // first line reports the level it had when the run began.
            size_t d = 0, p = 0;
            if (!drawn.empty() && !lines.empty() && drawn[0].level != lines[0].level) d = 1;
            for (; d < drawn.size() && p < lines.size(); d++, p++)
                if (drawn[d].time != lines[p].time || drawn[d].level != lines[p].level)
                    throw Fault{"lane " + name + ": drawn " + drawn[d].level + " at " +
                                std::to_string(drawn[d].time) + ", the probe reported " +
                                lines[p].level + " at " + std::to_string(lines[p].time)};
            // A run that ends in a pass (a Stop, -T) applies that pass's
            // changes but never reports them: a change at the last time
            // drawn is not looked for when no probe reported at that time.
            if (d + 1 == drawn.size() && p == lines.size() && drawn[d].time == lastDrawn &&
                lastDrawn > lastReported)
                d++;
            if (d != drawn.size() || p != lines.size())
                throw Fault{"lane " + name + ": " + std::to_string(drawn.size()) +
                            " parts drawn, the probe reported " + std::to_string(lines.size()) +
                            " levels"};
        }
        if (reported.size() != all.size())
            throw Fault{std::to_string(all.size()) + " lanes, " + std::to_string(reported.size()) +
                        " probes reported"};
        std::cout << "the timing diagram agrees with the probe lines\n";
        return 0;
    } catch (const Fault& f) {
        std::cout << argv[1] << ": " << f.message << '\n';
        return 1;
    }
}
