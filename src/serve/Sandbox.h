// Sandbox -- a student's build or run, confined: bubblewrap with no
// network, a root that holds only the system's programs and libraries and
// Tessarel's (not the course folder, not another student's job, not the
// teacher's files), a scrubbed environment, a working folder /lab of its
// own, limits on processes, CPU time, memory, file size and disk, and a
// wall-clock limit kept from outside. Run as root, the server confines as
// the unprivileged user nobody.
#ifndef TESSAREL_SERVE_SANDBOX_H
#define TESSAREL_SERVE_SANDBOX_H

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

namespace tessarel {

struct Limits {
    int buildSeconds = 120, runSeconds = 60;
    long memoryMiB = 2048;              // address space of each process
    long processes = 64;                // processes and threads
    long fileKiB = 65536;               // one file
    long diskKiB = 262144;              // the working folder and /tmp
    std::size_t outputBytes = 1 << 20;  // kept of each of standard output and error
    // Reads GRADE_TIMEOUT, GRADE_BUILD_TIMEOUT, GRADE_MEMORY_LIMIT,
    // GRADE_PROCESS_LIMIT, GRADE_FILE_LIMIT, GRADE_DISK_LIMIT and
    // GRADE_OUTPUT_LIMIT, as grade.sh does; false with `why` for a value
    // that is not a positive whole number.
    bool fromEnvironment(std::string& why);
};

struct Confinement {
    std::vector<std::string> command;  // run in /lab
    // The folder bound writable at /lab; empty: /lab is a fresh tmpfs.
    std::string workFolder;
    // Files bound read-only into /lab: host path, then the name in /lab.
    std::vector<std::pair<std::string, std::string>> files;
    // Descriptors of the server passed on: (the server's, the number in the
    // sandbox); 0, 1 and 2 among them.
    std::vector<std::pair<int, int>> descriptors;
    // Variables set in its environment, beside PATH, HOME, TMPDIR and LANG.
    std::vector<std::pair<std::string, std::string>> environment;
    int seconds = 60;  // CPU seconds
    int niceness = 0;  // a live run yields to the builds and checks
};

class Sandbox {
public:
    // Finds bwrap and checks that it can make a sandbox here; `tessarel`
    // are the files and folders of Tessarel's programs, headers and library
    // (read-only in the sandbox, where they are not under /usr). False with
    // `why` when it cannot.
    bool prepare(const std::vector<std::string>& tessarel, const Limits& limits, std::string& why);
    // Whether a build or a run could read `path` (it lies in what is bound).
    bool readable(const std::string& path) const;
    // Starts the confined command in a process group of its own; its pid,
    // or -1 with `why`.
    pid_t start(const Confinement& c, std::string& why) const;
    // The owner a working folder must have so that the confined command can
    // write it (nobody when the server runs as root); -1: the server's own.
    uid_t worker() const { return asNobody ? nobodyId : static_cast<uid_t>(-1); }
    gid_t workerGroup() const { return asNobody ? nobodyGroup : static_cast<gid_t>(-1); }
    const Limits& limits() const { return lim; }

private:
    std::string bwrap;
    std::vector<std::string> rootBinds;  // host folders bound read-only at the same place
    Limits lim;
    bool asNobody = false;
    uid_t nobodyId = 65534;
    gid_t nobodyGroup = 65534;
};

// Ends a confined command and everything it started.
void endConfined(pid_t pid);

// Removes a folder and all it holds without following a link inside it,
// whatever a confined command left there.
void removeTree(const std::string& folder);

}  // namespace tessarel

#endif
