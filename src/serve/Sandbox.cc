#include "serve/Sandbox.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>

namespace tessarel {

static bool positive(const char* variable, long& value, std::string& why) {
    const char* text = std::getenv(variable);
    if (!text || !*text) return true;
    char* end = nullptr;
    errno = 0;
    const long n = std::strtol(text, &end, 10);
    if (errno || *end || n <= 0 || text[0] == '+' || text[0] == ' ') {
        why = std::string(variable) + " must be a positive whole number, not '" + text + "'";
        return false;
    }
    value = n;
    return true;
}

bool Limits::fromEnvironment(std::string& why) {
    long build = buildSeconds, run = runSeconds, output = static_cast<long>(outputBytes);
    if (!positive("GRADE_TIMEOUT", run, why) || !positive("GRADE_BUILD_TIMEOUT", build, why) ||
        !positive("GRADE_MEMORY_LIMIT", memoryMiB, why) ||
        !positive("GRADE_PROCESS_LIMIT", processes, why) ||
        !positive("GRADE_FILE_LIMIT", fileKiB, why) ||
        !positive("GRADE_DISK_LIMIT", diskKiB, why) || !positive("GRADE_OUTPUT_LIMIT", output, why))
        return false;
    buildSeconds = static_cast<int>(build);
    runSeconds = static_cast<int>(run);
    outputBytes = static_cast<std::size_t>(output);
    return true;
}

bool Sandbox::prepare(const std::vector<std::string>& tessarel, const Limits& limits,
                      std::string& why) {
    lim = limits;
    for (const char* candidate : {"/usr/bin/bwrap", "/bin/bwrap"})
        if (access(candidate, X_OK) == 0) {
            bwrap = candidate;
            break;
        }
    if (bwrap.empty()) {
        why = "bwrap (bubblewrap) is missing: a student's code is never built or run without it";
        return false;
    }
    // Tessarel's own files, where they are not under /usr already.
    for (const auto& path : tessarel) {
        char real[PATH_MAX];
        if (!realpath(path.c_str(), real)) {
            why = path + ": " + std::strerror(errno);
            return false;
        }
        const std::string root = real;
        if (root != "/usr" && root.rfind("/usr/", 0) != 0) rootBinds.push_back(root);
    }
    if (geteuid() == 0) {
        asNobody = true;
        if (const passwd* nobody = getpwnam("nobody")) {
            nobodyId = nobody->pw_uid;
            nobodyGroup = nobody->pw_gid;
        }
    }
    // A sandbox that cannot be made here (no user namespaces, say) is found
    // now, not at a student's first Run.
    auto works = [this](std::string& reason) {
        Confinement trial;
        trial.command = {"/bin/true"};
        trial.seconds = 5;
        const pid_t pid = start(trial, reason);
        int status = 0;
        return pid >= 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
               WEXITSTATUS(status) == 0;
    };
    std::string reason;
    if (works(reason)) return true;
    if (asNobody) {
        // Tessarel's files may lie where nobody cannot reach them (a
        // checkout in a private folder): the sandbox then runs in a user
        // namespace of the server's own user, its capabilities dropped.
        asNobody = false;
        std::string second;
        if (works(second)) {
            std::cerr << "tessarel-serve: the user nobody cannot reach Tessarel's files ("
                      << (rootBinds.empty() ? std::string("/usr") : rootBinds[0])
                      << "): builds and runs are confined as this server's user\n";
            return true;
        }
    }
    why = "bwrap cannot make a sandbox here" + (reason.empty() ? "" : ": " + reason);
    return false;
}

bool Sandbox::readable(const std::string& path) const {
    if (path == "/usr" || path.rfind("/usr/", 0) == 0) return true;
    for (const auto& bound : rootBinds)
        if (path == bound || path.rfind(bound + "/", 0) == 0) return true;
    return false;
}

// The tasks (processes and threads) a user has now: a process limit counts
// them all, so a confined command may have as many more as its limit.
static long tasksOf(uid_t uid) {
    long count = 0;
    DIR* proc = opendir("/proc");
    if (!proc) return 0;
    while (dirent* e = readdir(proc)) {
        if (e->d_name[0] < '0' || e->d_name[0] > '9') continue;
        struct stat s;
        if (stat((std::string("/proc/") + e->d_name).c_str(), &s) != 0 || s.st_uid != uid) continue;
        std::ifstream status(std::string("/proc/") + e->d_name + "/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("Threads:", 0) == 0) {
                count += std::atol(line.c_str() + 8);
                break;
            }
    }
    closedir(proc);
    return count;
}

pid_t Sandbox::start(const Confinement& c, std::string& why) const {
    // The working folder and the files are opened here, by the server, and
    // passed to bwrap as descriptors: no path is followed inside the
    // sandbox's view, and the folders on the way need not be open to
    // the user the sandbox runs as. bwrap closes them once it has used them.
    std::vector<std::pair<int, int>> descriptors = c.descriptors;
    std::vector<int> opened;
    auto closeOpened = [&] {
        for (int fd : opened) close(fd);
    };
    int next = 10;
    for (const auto& d : c.descriptors)
        if (d.second >= next) next = d.second + 1;
    const std::string disk = std::to_string(lim.diskKiB * 1024);
    std::vector<std::string> args = {
        bwrap,           "--unshare-all", "--cap-drop", "ALL", "--die-with-parent",
        "--new-session", "--ro-bind",     "/usr",       "/usr"};
    for (const char* link : {"bin", "lib", "lib64", "sbin"})
        args.insert(args.end(), {"--symlink", std::string("usr/") + link, std::string("/") + link});
    for (const char* file : {"/etc/ld.so.cache", "/etc/alternatives"})
        if (access(file, F_OK) == 0) args.insert(args.end(), {"--ro-bind", file, file});
    args.insert(args.end(),
                {"--proc", "/proc", "--dev", "/dev", "--size", disk, "--tmpfs", "/tmp"});
    // After /tmp: Tessarel may be installed under it, and the mount of the
    // sandbox's own /tmp would hide it.
    for (const auto& folder : rootBinds) args.insert(args.end(), {"--ro-bind", folder, folder});
    if (c.workFolder.empty()) {
        args.insert(args.end(), {"--size", disk, "--tmpfs", "/lab"});
    } else {
        const int fd = open(c.workFolder.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            why = c.workFolder + ": " + std::strerror(errno);
            return -1;
        }
        opened.push_back(fd);
        descriptors.push_back({fd, next});
        args.insert(args.end(), {"--bind-fd", std::to_string(next++), "/lab"});
    }
    for (const auto& f : c.files) {
        const int fd = open(f.first.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            why = f.first + ": " + std::strerror(errno);
            closeOpened();
            return -1;
        }
        opened.push_back(fd);
        descriptors.push_back({fd, next});
        args.insert(args.end(), {"--perms", "0555", "--ro-bind-data", std::to_string(next++),
                                 "/lab/" + f.second});
    }
    args.insert(args.end(),
                {"--chdir", "/lab", "--clearenv", "--setenv", "PATH", "/usr/bin:/bin", "--setenv",
                 "HOME", "/lab", "--setenv", "TMPDIR", "/tmp", "--setenv", "LANG", "C.UTF-8"});
    for (const auto& v : c.environment) args.insert(args.end(), {"--setenv", v.first, v.second});
    args.push_back("--");
    args.insert(args.end(), c.command.begin(), c.command.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    const uid_t uid = asNobody ? nobodyId : getuid();
    const long tasks = tasksOf(uid) + lim.processes;
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        why = std::strerror(errno);
        closeOpened();
        return -1;
    }
    const pid_t pid = fork();
    if (pid != 0) closeOpened();
    if (pid < 0) {
        why = std::strerror(errno);
        close(report[0]);
        close(report[1]);
        return -1;
    }
    if (pid == 0) {
        // The child: only async-signal-safe calls from here to exec.
        setpgid(0, 0);
        // Each descriptor passed on goes first to a number above every
        // target, so that moving one never overwrites another.
        int moved[16];
        const std::size_t n = descriptors.size() < 16 ? descriptors.size() : 16;
        for (std::size_t i = 0; i < n; i++) moved[i] = fcntl(descriptors[i].first, F_DUPFD, 64);
        for (std::size_t i = 0; i < n; i++) dup2(moved[i], descriptors[i].second);
        for (int fd = 0; fd < 3; fd++) {
            bool passed = false;
            for (std::size_t i = 0; i < n; i++) passed |= descriptors[i].second == fd;
            if (!passed) {
                const int null = open("/dev/null", O_RDWR);
                dup2(null, fd);
                if (null > 2) close(null);
            }
        }
        int highest = 2;
        for (std::size_t i = 0; i < n; i++)
            if (descriptors[i].second > highest) highest = descriptors[i].second;
        for (int fd = highest + 1; fd < 1024; fd++)
            if (fd != report[1]) close(fd);
        const rlimit core{0, 0};
        const rlimit memory{static_cast<rlim_t>(lim.memoryMiB) << 20,
                            static_cast<rlim_t>(lim.memoryMiB) << 20};
        const rlimit file{static_cast<rlim_t>(lim.fileKiB) << 10, static_cast<rlim_t>(lim.fileKiB)
                                                                      << 10};
        const rlimit cpu{static_cast<rlim_t>(c.seconds), static_cast<rlim_t>(c.seconds) + 2};
        const rlimit procs{static_cast<rlim_t>(tasks), static_cast<rlim_t>(tasks)};
        setrlimit(RLIMIT_CORE, &core);
        setrlimit(RLIMIT_AS, &memory);
        setrlimit(RLIMIT_FSIZE, &file);
        setrlimit(RLIMIT_CPU, &cpu);
        setrlimit(RLIMIT_NPROC, &procs);
        if (c.niceness) (void)!nice(c.niceness);
        if (asNobody &&
            (setgroups(0, nullptr) != 0 || setgid(nobodyGroup) != 0 || setuid(nobodyId) != 0)) {
            const int e = errno;
            (void)!write(report[1], &e, sizeof e);
            _exit(127);
        }
        execv(argv[0], argv.data());
        const int e = errno;
        (void)!write(report[1], &e, sizeof e);
        _exit(127);
    }
    close(report[1]);
    int error = 0;
    if (read(report[0], &error, sizeof error) == static_cast<ssize_t>(sizeof error)) {
        close(report[0]);
        waitpid(pid, nullptr, 0);
        why = std::string("cannot start bwrap: ") + std::strerror(error);
        return -1;
    }
    close(report[0]);
    return pid;
}

void endConfined(pid_t pid) {
    if (pid <= 0) return;
    // bwrap is the group's leader; its child is the sandbox's first
    // process, whose end ends every process of the sandbox.
    kill(-pid, SIGKILL);
    kill(pid, SIGKILL);
}

static void removeAt(int parent, const char* name) {
    const int fd = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        // Its files may have been made unwritable by their owner.
        fchmod(fd, 0700);
        if (DIR* dir = fdopendir(fd)) {
            while (dirent* e = readdir(dir))
                if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                    removeAt(dirfd(dir), e->d_name);
            closedir(dir);
        } else {
            close(fd);
        }
        unlinkat(parent, name, AT_REMOVEDIR);
    } else {
        unlinkat(parent, name, 0);
    }
}

void removeTree(const std::string& folder) { removeAt(AT_FDCWD, folder.c_str()); }

}  // namespace tessarel
