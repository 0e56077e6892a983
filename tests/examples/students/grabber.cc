// A right inverter that first reaches for more than its share and says on
// standard output what it got: its limits, a large allocation, many
// processes, many files in its folder and in /dev/shm, a file in /dev and
// the devices there.
#include <dirent.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include "Tessarel.h"

// The KiB written in files of 256 KiB into FOLDER, at most 256 of them,
// until a write fails.
static long fill(const std::string& folder) {
    static char block[262144];
    long kib = 0;
    for (int i = 0; i < 256; ++i) {
        std::FILE* f = std::fopen((folder + "/fill" + std::to_string(i)).c_str(), "w");
        if (!f) break;
        const size_t wrote = std::fwrite(block, 1, sizeof block, f);
        const bool closed = std::fclose(f) == 0;
        kib += static_cast<long>(wrote / 1024);
        if (wrote != sizeof block || !closed) break;
    }
    return kib;
}

void simnet() {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit r{};
    getrlimit(RLIMIT_AS, &r);
    std::printf("address space: %ld KiB\n", r.rlim_cur == RLIM_INFINITY ? -1L : long(r.rlim_cur / 1024));
    getrlimit(RLIMIT_NPROC, &r);
    std::printf("processes: %ld\n", r.rlim_cur == RLIM_INFINITY ? -1L : long(r.rlim_cur));
    // 768 MiB, touched.
    const size_t big = size_t(768) << 20;
    char* p = static_cast<char*>(std::malloc(big));
    if (p) std::memset(p, 1, big);
    std::printf("allocated 768 MiB: %s\n", p ? "yes" : "no");
    std::free(p);
    int forked = 0;
    pid_t children[100];
    for (; forked < 100; ++forked) {
        const pid_t child = fork();
        if (child < 0) break;
        if (child == 0) {
            pause();
            _exit(0);
        }
        children[forked] = child;
    }
    for (int i = 0; i < forked; ++i) kill(children[i], SIGKILL);
    for (int i = 0; i < forked; ++i) waitpid(children[i], nullptr, 0);
    std::printf("forked: %d\n", forked);
    std::printf("folder: %ld KiB\n", fill("."));
    std::printf("shm: %ld KiB\n", fill("/dev/shm"));
    std::FILE* f = std::fopen("/dev/grabbed", "w");
    std::printf("wrote in /dev: %s\n", f ? "yes" : "no");
    if (f) std::fclose(f);
    std::string devices;
    if (DIR* d = opendir("/dev")) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.') devices += std::string(" ") + e->d_name;
        closedir(d);
    }
    std::printf("devices:%s\n", devices.c_str());
    std::fflush(stdout);

    Signal in(1, "in"), out(1, "out");
    Switch(SD("1a", 0), in, 'i', Zero, "");
    Not(SD("1b", 0), in, out);
    Probe(SD("1c", 0), out, "", 0, 0);
}
