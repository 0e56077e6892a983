// bench-measure -- CPU time, wall time and peak memory of one process.
// usage: bench-measure RESULT COMMAND [ARG...]
// Runs COMMAND with this program's standard streams and environment, waits
// for it, and writes one line to the file RESULT:
//   WALL USER SYSTEM PEAK STATUS
// the wall-clock seconds from just before the start to the end, the user
// and the system CPU seconds of the process (and of any children it waited
// for), from wait4, the peak resident set size in KiB, and the exit status
// (128 + the signal number when a signal ended it). Exits with that status.

#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

static double seconds(const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; }

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench-measure RESULT COMMAND [ARG...]\n");
        return 2;
    }
    timespec start, end;
    clock_gettime(CLOCK_MONOTONIC, &start);
    const pid_t child = fork();
    if (child < 0) {
        std::perror("bench-measure: fork");
        return 2;
    }
    if (child == 0) {
        execvp(argv[2], argv + 2);
        std::fprintf(stderr, "bench-measure: %s: %s\n", argv[2], std::strerror(errno));
        _exit(127);
    }
    int status = 0;
    rusage usage;
    while (wait4(child, &status, 0, &usage) < 0) {
        if (errno != EINTR) {
            std::perror("bench-measure: wait4");
            return 2;
        }
    }
    clock_gettime(CLOCK_MONOTONIC, &end);
    const double wall = (end.tv_sec - start.tv_sec) + (end.tv_nsec - start.tv_nsec) / 1e9;
    const int exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);

    std::FILE* result = std::fopen(argv[1], "w");
    if (!result) {
        std::fprintf(stderr, "bench-measure: %s: %s\n", argv[1], std::strerror(errno));
        return 2;
    }
    // ru_maxrss is in KiB on Linux.
    std::fprintf(result, "%.6f %.6f %.6f %ld %d\n", wall, seconds(usage.ru_utime),
                 seconds(usage.ru_stime), usage.ru_maxrss, exitStatus);
    std::fclose(result);
    return exitStatus;
}
