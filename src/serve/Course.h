// Course -- what a course folder holds: the roster and the labs, read once
// at start-up. The folder is the teacher's; nothing a student sends is ever
// used as a path into it (a lab is looked up by name in what was read).
#ifndef TESSAREL_SERVE_COURSE_H
#define TESSAREL_SERVE_COURSE_H

#include <map>
#include <string>
#include <vector>

namespace tessarel {

struct RosterEntry {
    std::string id;    // [A-Za-z0-9_-]{1,64}
    std::string name;  // as the roster spells it
};

struct Lab {
    std::string name;               // the folder's name, also the script's: NAME.test
    std::string title;              // the handout's first heading, or the name
    std::string handout;            // README.md rendered as HTML (raw HTML left out)
    std::string starter;            // starter.cc, or empty
    std::string script;             // NAME.test
    bool showScript = false;        // lab.conf: show-script = yes
    std::vector<std::string> data;  // the other files' full paths: a build and a run see them
    std::string folder;             // the lab's folder
};

struct Course {
    std::string folder;  // absolute
    std::vector<RosterEntry> roster;
    std::vector<Lab> labs;  // sorted by name
    const Lab* lab(const std::string& name) const;
};

// A name a student id or a lab may have: letters, digits, '_' and '-', 1 to 64.
bool plainName(const std::string& name);

// Reads COURSE; on a fault, returns false with `why` naming the file and
// the line.
bool readCourse(const std::string& folder, Course& course, std::string& why);

// Splits one CSV line into its cells (RFC 4180 quoting; no line breaks in
// a cell).
std::vector<std::string> csvCells(const std::string& line);
// One CSV cell as a spreadsheet reads it safely: quoted when it must be,
// and a leading '=', '+', '-', '@', tab or carriage return escaped with '.
std::string csvCell(const std::string& text);

}  // namespace tessarel

#endif
