/*
 * Reads a course folder at start-up into a Course: first the roster CSV, then every lab folder
 * under labs/ with its script, handout, starter, options and data files. On failure it returns a
 * message naming the file and, for the roster, the line. The file also holds the CSV helpers used
 * both for the roster and for the teacher's export, and the name check applied to student ids and
 * lab names. readCourse fills the Course in place, so after a failure the Course may be partly
 * filled.
 */
#include "serve/Course.h"

#include <cmark.h>
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

namespace tessarel {

// The length is checked first, so empty names and names over 64 bytes fail before any character is
// examined.
bool plainName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    for (unsigned char c : name)
        if (!std::isalnum(c) && c != '_' && c != '-') return false;
    return true;
}

// A linear search over the labs read at start-up, returning null when no lab has that name; a
// request's lab name is matched this way and is never joined into a path.
const Lab* Course::lab(const std::string& name) const {
    for (const auto& l : labs)
        if (l.name == name) return &l;
    return nullptr;
}

// rdbuf copies the whole file in binary mode; a file that cannot be opened leaves text untouched
// and gives false.
static bool readFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
    return true;
}

static bool isFile(const std::string& path) {
    struct stat s;
    return stat(path.c_str(), &s) == 0 && S_ISREG(s.st_mode);
}

// Starts with one empty cell, so an empty line gives one empty cell and "a,,b" gives three. A
// quote turns quoting on anywhere in a cell, a doubled quote inside quoting yields one quote, and
// a carriage return outside quotes is dropped, so CRLF lines read like LF lines. For example, a,"b
// ""c""",d gives a, then b "c", then d.
std::vector<std::string> csvCells(const std::string& line) {
    std::vector<std::string> cells(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); i++) {
        const char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                cells.back() += '"';
                i++;
            } else if (c == '"') {
                quoted = false;
            } else {
                cells.back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            cells.emplace_back();
        } else if (c != '\r') {
            cells.back() += c;
        }
    }
    return cells;
}

// The apostrophe is added before the quoting test, so -1 becomes '-1, and =A1,B becomes "'=A1,B"
// in quotes. Quoting doubles each inner quote, and it is also used when the cell starts or ends
// with a space.
std::string csvCell(const std::string& text) {
    std::string cell = text;
    if (!cell.empty() && std::string("=+-@\t\r").find(cell[0]) != std::string::npos)
        cell = "'" + cell;
    const bool quote = cell.find_first_of(",\"\r\n") != std::string::npos ||
                       (!cell.empty() && (cell.front() == ' ' || cell.back() == ' '));
    if (!quote) return cell;
    std::string out = "\"";
    for (char c : cell) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

static std::string renderHandout(const std::string& markdown) {
    // cmark leaves raw HTML and unsafe links out unless told otherwise.
    char* html = cmark_markdown_to_html(markdown.data(), markdown.size(), CMARK_OPT_DEFAULT);
    // A null result from cmark becomes an empty handout; cmark's buffer is released with free.
    std::string out = html ? html : "";
    free(html);
    return out;
}

// Only a line that begins with "# " exactly counts, so "## Part" and "#Title" are passed over;
// trailing spaces and a carriage return are trimmed from the heading.
static std::string firstHeading(const std::string& markdown) {
    std::istringstream lines(markdown);
    std::string line;
    while (std::getline(lines, line))
        if (line.rfind("# ", 0) == 0) {
            line = line.substr(2);
            while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
            return line;
        }
    return "";
}

static bool readRoster(const std::string& path, Course& course, std::string& why) {
    std::ifstream in(path);
    if (!in) {
        why = path + ": cannot be read";
        return false;
    }
    std::string line;
    int number = 0;
    std::set<std::string> seen;
    while (std::getline(in, line)) {
        number++;
        // Blank and whitespace-only lines are skipped but still counted, so the line numbers in
        // messages match the file.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        auto cells = csvCells(line);
        // A header is recognised only on the first line, and only when its first cell is exactly
        // "id".
        if (number == 1 && cells.size() >= 1 && cells[0] == "id") continue;  // the header
        const std::string where = path + ":" + std::to_string(number) + ": ";
        if (cells.size() < 2) {
            why = where + "expected id,name";
            return false;
        }
        if (!plainName(cells[0])) {
            why = where + "the id '" + cells[0] +
                  "' may hold only letters, digits, '_' and '-' (at most 64)";
            return false;
        }
        // Each id may appear only once; any cells after the second are ignored.
        if (!seen.insert(cells[0]).second) {
            why = where + "the id '" + cells[0] + "' comes twice";
            return false;
        }
        course.roster.push_back({cells[0], cells[1]});
    }
    return true;
}

bool readCourse(const std::string& folder, Course& course, std::string& why) {
    course.folder = folder;
    if (!readRoster(folder + "/roster.csv", course, why)) return false;
    const std::string labs = folder + "/labs";
    DIR* dir = opendir(labs.c_str());
    if (!dir) {
        why = labs + ": cannot be read";
        return false;
    }
    std::vector<std::string> names;
    // Entries whose names start with a dot, including . and .., are skipped; the sort fixes the
    // labs' order by name.
    while (dirent* e = readdir(dir))
        if (e->d_name[0] != '.') names.push_back(e->d_name);
    closedir(dir);
    std::sort(names.begin(), names.end());
    for (const auto& name : names) {
        Lab lab;
        lab.name = name;
        lab.folder = labs + "/" + name;
        struct stat s;
        // An entry that is not a directory is skipped without a fault, and this happens before the
        // name check, so stray files in labs/ are allowed.
        if (stat(lab.folder.c_str(), &s) != 0 || !S_ISDIR(s.st_mode)) continue;
        if (!plainName(name)) {
            why = lab.folder + ": a lab's name may hold only letters, digits, '_' and '-'";
            return false;
        }
        if (!readFile(lab.folder + "/" + name + ".test", lab.script)) {
            why = lab.folder + "/" + name + ".test: cannot be read (every lab has its script)";
            return false;
        }
        std::string markdown;
        // README.md, starter.cc and lab.conf are optional: a failed read leaves the string empty,
        // and an empty handout takes the lab's name as its title.
        readFile(lab.folder + "/README.md", markdown);
        lab.title = firstHeading(markdown);
        if (lab.title.empty()) lab.title = name;
        lab.handout = renderHandout(markdown);
        readFile(lab.folder + "/starter.cc", lab.starter);
        std::string conf;
        if (readFile(lab.folder + "/lab.conf", conf)) {
            std::istringstream lines(conf);
            std::string line;
            while (std::getline(lines, line)) {
                // All spaces, tabs and carriage returns are removed, so "show-script = yes" also
                // matches; every other line is ignored.
                line.erase(
                    std::remove_if(line.begin(), line.end(),
                                   [](char c) { return c == ' ' || c == '\t' || c == '\r'; }),
                    line.end());
                if (line == "show-script=yes") lab.showScript = true;
            }
        }
        DIR* files = opendir(lab.folder.c_str());
        if (files)
            while (dirent* e = readdir(files)) {
                const std::string file = e->d_name;
                // The lab's own files are left out of data, and isFile leaves out subfolders and
                // anything else that is not a regular file.
                if (file[0] == '.' || file == "README.md" || file == "starter.cc" ||
                    file == "lab.conf" || file == name + ".test")
                    continue;
                if (isFile(lab.folder + "/" + file)) lab.data.push_back(lab.folder + "/" + file);
            }
        if (files) closedir(files);
        // readdir returns entries in no fixed order, so the data paths are sorted.
        std::sort(lab.data.begin(), lab.data.end());
        course.labs.push_back(std::move(lab));
    }
    if (course.labs.empty()) {
        why = labs + ": no lab (a lab is a folder labs/NAME/ with its script NAME.test)";
        return false;
    }
    return true;
}

}  // namespace tessarel
