// tessarel-serve COURSE_DIR [--listen HOST:PORT] [options]: the course
// server's start-up, its links, and its end on SIGINT or SIGTERM.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <thread>

#include "serve/Course.h"
#include "serve/CourseServer.h"
#include "serve/Database.h"
#include "serve/Jobs.h"
#include "serve/LiveRuns.h"
#include "serve/Sandbox.h"
#include "serve/Store.h"

using namespace tessarel;

// Parses the command line, finds tessarel-build and, with --sample, copies the sample course into
// a folder that is not there yet. It then reads the course and the limits, prepares the sandbox,
// and refuses a course folder that a build could read. It makes a private folder for the jobs,
// opens SQLite or PostgreSQL, and enrols the roster. It starts the server with SIGINT and SIGTERM
// blocked, so that only the main thread's sigwait receives them. Once listening, it writes each
// student's link into links.csv and prints the teacher's; on a stop signal it stops the server,
// then the jobs, then the live runs.
static const char* const usage =
    "usage: tessarel-serve COURSE_DIR [--listen HOST:PORT] [--database URL] [--name NAME]\n"
    "                      [--jobs N] [--url BASE]\n"
    "       tessarel-serve --sample COURSE_DIR [options]\n"
    "       tessarel-serve --help\n"
    "\n"
    "Serves the course in COURSE_DIR to its class: each student's link (in\n"
    "COURSE_DIR/links.csv) opens a page to write, run, check and submit the\n"
    "labs; the teacher's link (printed here) opens the class table.\n"
    "\n"
    "  --listen HOST:PORT  where to listen (default 127.0.0.1:8080; 0.0.0.0:PORT\n"
    "                      for a lab's network: put a TLS proxy in front beyond it)\n"
    "  --database URL      a PostgreSQL database (postgresql://...) shared by several\n"
    "                      servers; by default COURSE_DIR/course.db (SQLite)\n"
    "  --name NAME         this server's name in its live runs' addresses (default s1)\n"
    "  --jobs N            builds and runs at once (default: the number of cores)\n"
    "  --url BASE          the address the links begin with (default http://HOST:PORT)\n"
    "  --sample            first copy the sample course (two labs, three students)\n"
    "                      into COURSE_DIR, unless COURSE_DIR is there already\n"
    "\n"
    "The limits of a build and a run are grade.sh's: GRADE_TIMEOUT,\n"
    "GRADE_BUILD_TIMEOUT, GRADE_MEMORY_LIMIT, GRADE_PROCESS_LIMIT, GRADE_FILE_LIMIT,\n"
    "GRADE_DISK_LIMIT, GRADE_OUTPUT_LIMIT. TESSAREL_BUILD names tessarel-build.\n";

// Exit status 2 marks a bad command line; main also returns 2 when the folder cannot be resolved
// or tessarel-build cannot be found.
static int badOption(const std::string& why) {
    std::cerr << "tessarel-serve: " << why << "\n" << usage;
    return 2;
}

// tessarel-build: TESSAREL_BUILD, else the one installed beside this
// program, or, for a program of a checkout's build folder, the checkout's
// bin/tessarel-build over that build folder (`buildDir`).
// The folder this program lies in; empty when it cannot be told.
static std::string ownFolder() {
    char self[PATH_MAX];
    // readlink does not end the text with a NUL, so one byte is kept free and the end is written
    // at n; for /usr/local/bin/tessarel-serve the result is /usr/local/bin.
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return "";
    self[n] = '\0';
    return std::string(self).substr(0, std::string(self).rfind('/'));
}

static std::string findBuilder(std::string& buildDir) {
    if (const char* named = std::getenv("TESSAREL_BUILD")) return named;
    const std::string folder = ownFolder();
    if (folder.empty()) return "";
    std::string candidate = folder + "/tessarel-build";
    // A CMakeCache.txt beside the program marks a build folder. Setting buildDir then makes main
    // bind that folder into the sandbox and export TESSAREL_BUILD_DIR.
    if (access((folder + "/CMakeCache.txt").c_str(), F_OK) == 0) {
        candidate = TESSAREL_SOURCE_DIR "/bin/tessarel-build";
        buildDir = folder;
    }
    char real[PATH_MAX];
    // Only an executable candidate is returned, resolved to an absolute path without links;
    // otherwise the result is empty. The TESSAREL_BUILD value above is returned as given, without
    // this check.
    return access(candidate.c_str(), X_OK) == 0 && realpath(candidate.c_str(), real) ? real : "";
}

// The sample course that came with this program: the checkout's for a
// program of its build folder, else the package's.
static std::string sampleCourse(const std::string& buildDir) {
    // buildDir is set only when findBuilder saw a build folder and TESSAREL_BUILD was unset, so
    // with that variable set the package's sample is used.
    if (!buildDir.empty()) return TESSAREL_SOURCE_DIR "/examples/course-server";
    const std::string folder = ownFolder();
    if (folder.empty()) return "";
    const std::string data = TESSAREL_INSTALL_DATADIR;
    const std::string prefix = folder + "/..";
    // An absolute data folder is used as it is. A relative one hangs off the prefix above the
    // program, e.g. folder /opt/t/bin with data share gives
    // /opt/t/bin/../share/tessarel/examples/course-server.
    return (data[0] == '/' ? data : prefix + "/" + data) + "/tessarel/examples/course-server";
}

// Copies the sample course into folder, which must not exist yet. A copy
// that fails part way is removed, so that the next start copies afresh.
static bool copySample(const std::string& sample, const std::string& folder, std::string& why) {
    namespace fs = std::filesystem;
    std::error_code error;
    // The roster file is what marks the sample path as a course; a missing or unreachable one is
    // reported with the path it looked at.
    if (sample.empty() || !fs::is_regular_file(sample + "/roster.csv", error)) {
        why = "cannot find the sample course" + (sample.empty() ? "" : " at " + sample);
        return false;
    }
    fs::copy(sample, folder, fs::copy_options::recursive, error);
    if (error) {
        why = "cannot copy the sample course into " + folder + ": " + error.message();
        std::error_code ignored;
        // The error of remove_all is dropped, because the copy's error is the one worth reporting.
        fs::remove_all(folder, ignored);
        return false;
    }
    return true;
}

// Writes links.csv whole, readable by its owner only: it holds every
// student's way in.
static bool writeLinks(const std::string& folder,
                       const std::vector<std::pair<RosterEntry, std::string>>& links,
                       std::string& why) {
    std::string text = "id,name,link\n";
    for (const auto& l : links)
        text += csvCell(l.first.id) + "," + csvCell(l.first.name) + "," + csvCell(l.second) + "\n";
    const std::string path = folder + "/links.csv", temporary = folder + "/.links.csv.new";
    // A temporary file left by an earlier start that stopped midway is removed first, since O_EXCL
    // would otherwise refuse to create it.
    unlink(temporary.c_str());
    const int fd =
        open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    // The chain stops at the first failure. fsync comes before rename, so the new links.csv
    // replaces the old one whole, already holding its text.
    if (fd < 0 || write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()) ||
        fsync(fd) != 0 || close(fd) != 0 || rename(temporary.c_str(), path.c_str()) != 0) {
        // errno is read here, before unlink below could change it.
        why = path + ": " + std::strerror(errno);
        if (fd >= 0) unlink(temporary.c_str());
        return false;
    }
    return true;
}

int main(int argc, char** argv) {
    std::string folder, listen = "127.0.0.1:8080", database, name = "s1", base;
    bool sample = false;
    // hardware_concurrency may give 0 when it cannot tell, hence the floor of 1.
    int workers = static_cast<int>(std::thread::hardware_concurrency());
    if (workers < 1) workers = 1;
    for (int i = 1; i < argc; i++) {
        const std::string a = argv[i];
        // Accepts both "--opt VALUE" and "--opt=VALUE". When "--listen" is the last argument,
        // every value call returns false and the loop reports "unknown option --listen".
        auto value = [&](const char* option, std::string& into) {
            const std::string prefix = std::string(option) + "=";
            if (a == option) {
                if (i + 1 >= argc) return false;
                into = argv[++i];
                return true;
            }
            if (a.rfind(prefix, 0) == 0) {
                into = a.substr(prefix.size());
                return true;
            }
            return false;
        };
        std::string jobs;
        if (a == "--help" || a == "-h") {
            std::cout << usage;
            return 0;
        } else if (a == "--sample") {
            sample = true;
        } else if (value("--listen", listen) || value("--database", database) ||
                   value("--url", base)) {
        } else if (value("--name", name)) {
            if (!plainName(name)) return badOption("--name takes letters, digits, '_' and '-'");
        } else if (value("--jobs", jobs)) {
            char* end = nullptr;
            // A nonzero *end rejects trailing text such as "4x". An empty value leaves end at the
            // start and gives 0, which the range test rejects.
            workers = static_cast<int>(std::strtol(jobs.c_str(), &end, 10));
            if (*end || workers < 1 || workers > 256)
                return badOption("--jobs takes a whole number from 1 to 256");
        } else if (a.rfind("-", 0) == 0) {
            return badOption("unknown option " + a);
        } else if (folder.empty()) {
            folder = a;
        } else {
            return badOption("one course folder only");
        }
    }
    if (folder.empty()) return badOption("name the course folder");
    std::string buildDir;
    // The builder is found before the sample is copied, because buildDir decides which sample
    // course is copied.
    const std::string builder = findBuilder(buildDir);
    struct stat there;
    // lstat failing means nothing, not even a dangling link, is at the path. A folder already
    // there is served as it stands.
    if (sample && lstat(folder.c_str(), &there) != 0) {
        std::string why;
        if (!copySample(sampleCourse(buildDir), folder, why)) {
            std::cerr << "tessarel-serve: " << why << "\n";
            return 1;
        }
        std::cout << "Copied the sample course into " << folder << "\n";
    }
    char real[PATH_MAX];
    // The folder is made absolute and free of links, so readable() below compares real paths and
    // links.csv is written there.
    if (!realpath(folder.c_str(), real)) {
        std::cerr << "tessarel-serve: " << folder << ": " << std::strerror(errno) << "\n";
        return 2;
    }
    folder = real;

    Course course;
    std::string why;
    if (!readCourse(folder, course, why)) {
        std::cerr << "tessarel-serve: " << why << "\n";
        return 1;
    }
    Limits limits;
    if (!limits.fromEnvironment(why)) return badOption(why);
    // A TESSAREL_BUILD_DIR the caller already set wins over the build folder found.
    if (!buildDir.empty() && !std::getenv("TESSAREL_BUILD_DIR"))
        setenv("TESSAREL_BUILD_DIR", buildDir.c_str(), 1);
    if (builder.empty()) {
        std::cerr << "tessarel-serve: cannot find tessarel-build (TESSAREL_BUILD names it)\n";
        return 2;
    }
    // What a build reads of Tessarel: an installation's prefix whole, or a
    // checkout's programs, headers and build folder (not its examples,
    // where a course may lie).
    const std::string root = builder.substr(0, builder.rfind('/')) + "/..";
    // An installation's prefix is bound whole: /usr/local/bin/tessarel-build gives
    // /usr/local/bin/.. as the one folder.
    std::vector<std::string> tessarel = {root};
    if (!buildDir.empty())
        tessarel = {root + "/bin", root + "/include", root + "/CMakeLists.txt", buildDir};
    Sandbox sandbox;
    if (!sandbox.prepare(tessarel, limits, why)) {
        std::cerr << "tessarel-serve: " << why << "\n";
        return 1;
    }
    // A build could then read the course folder, which holds links.csv and, by default, course.db.
    if (sandbox.readable(folder)) {
        std::cerr << "tessarel-serve: " << folder
                  << " lies among Tessarel's own files, which every build can read: copy the "
                     "course folder somewhere else\n";
        return 1;
    }
    // The jobs' working folders: where the sandbox's user (nobody, when
    // the server runs as root) can reach them, whatever the course
    // folder's permissions; named at random, removed at the end.
    const char* temporary = std::getenv("TMPDIR");
    std::string runs =
        std::string(temporary && *temporary ? temporary : "/tmp") + "/tessarel-serve.XXXXXX";
    // mkdtemp fills in the XXXXXX of runs in place. Mode 0711 lets others pass through but not
    // list, so a job's folder is reached only by its name.
    if (!mkdtemp(runs.data()) || chmod(runs.c_str(), 0711) != 0) {
        std::cerr << "tessarel-serve: cannot make a working folder in " << runs << ": "
                  << std::strerror(errno) << "\n";
        return 1;
    }
    // Declared before the database and the services, so its destructor runs after theirs, on every
    // return from here on.
    struct RemoveRuns {
        std::string folder;
        ~RemoveRuns() { removeTree(folder); }
    } removeRuns{runs};

    std::unique_ptr<Database> db;
    try {
        // Both openers report failure by throwing DatabaseError, which ends the start with status
        // 1.
        db = database.empty() ? openSqlite(folder + "/course.db") : openPostgres(database);
    } catch (const DatabaseError& e) {
        std::cerr << "tessarel-serve: " << e.what() << "\n";
        return 1;
    }
    Store store(*db);
    LiveRuns live(sandbox, name, 180, 1800);
    Jobs jobs(course, store, sandbox, live, builder, runs, workers);
    CourseServer server(course, store, jobs, live);
    try {
        // The tables come first; enrol then gives each new student and the teacher a secret, which
        // the links below need.
        store.createTables();
        store.enrol(course.roster);
    } catch (const DatabaseError& e) {
        std::cerr << "tessarel-serve: " << e.what() << "\n";
        return 1;
    }
    // The stop signals are waited for by this thread alone.
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    // The mask is set before server.start, so threads started after this inherit it and leave the
    // stop signals to sigwait.
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);
    // With SIGPIPE ignored, writing to a connection the peer closed fails with an error instead of
    // ending the process.
    signal(SIGPIPE, SIG_IGN);
    if (!server.start(listen, why)) {
        std::cerr << "tessarel-serve: " << why << "\n";
        return 1;
    }
    if (base.empty()) {
        std::string host = listen.substr(0, listen.rfind(':'));
        if (host == "0.0.0.0" || host.empty()) host = "127.0.0.1";
        base = "http://" + host + ":" + std::to_string(server.port());
    }
    std::vector<std::pair<RosterEntry, std::string>> links;
    for (const auto& s : course.roster)
        links.push_back({s, base + "/s/" + store.studentToken(s.id)});
    if (!writeLinks(folder, links, why)) {
        std::cerr << "tessarel-serve: " << why << "\n";
        return 1;
    }
    std::cout << "Course " << folder << ": " << course.roster.size() << " students, "
              << course.labs.size() << " labs, " << db->name() << " database, " << workers
              << " builds at once\n"
              << "The students' links: " << folder << "/links.csv\n"
              << "The teacher's page: " << base << "/t/" << store.teacherToken() << "\n"
              << std::flush;
    int signal = 0;
    sigwait(&stops, &signal);
    std::cout << "Stopping.\n" << std::flush;
    // The server stops first, so no new request reaches the jobs or live runs while they stop.
    server.stop();
    jobs.stop();
    live.stop();
    return 0;
}
