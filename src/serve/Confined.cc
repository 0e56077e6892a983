/*
 * Runs one sandboxed command while draining its standard output and standard error through pipes
 * into capped buffers, until both pipes are closed and the process is reaped, or until the
 * wall-clock deadline passes. CappedText fills a head first and then keeps a sliding tail of the
 * latest bytes; text() joins them with a note of how many bytes were dropped. runConfined hands
 * the pipes' write ends to the sandbox as descriptors 1 and 2 and closes its own copies so that
 * end-of-file can arrive. It then polls in slices of at most 100 ms.
 */
#include "serve/Confined.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

namespace tessarel {

// The head takes bytes until it holds half the cap; the rest goes to the tail, which is trimmed
// from the front to half the cap. With a cap of 10 and 12 bytes given, the head keeps the first 5,
// the tail keeps the last 5, and dropped is 2.
void CappedText::add(const char* bytes, std::size_t n) {
    const std::size_t half = cap / 2;
    while (n > 0 && head.size() < half) {
        head += *bytes++;
        n--;
    }
    if (n == 0) return;
    tail.append(bytes, n);
    if (tail.size() > half) {
        dropped += tail.size() - half;
        tail.erase(0, tail.size() - half);
    }
}

std::string CappedText::text() const {
    if (!dropped) return head + tail;
    return head + "\n[... " + std::to_string(dropped) + " bytes cut ...]\n" + tail;
}

Ended runConfined(const Sandbox& sandbox, Confinement c, int seconds, bool merged) {
    Ended e;
    int out[2], err[2] = {-1, -1};
    // When merged, err stays {-1, -1}, so only the out pipe is ever opened and closed.
    if (pipe2(out, O_CLOEXEC) != 0 || (!merged && pipe2(err, O_CLOEXEC) != 0)) {
        e.why = std::strerror(errno);
        return e;
    }
    c.descriptors.push_back({out[1], 1});
    c.descriptors.push_back({merged ? out[1] : err[1], 2});
    const pid_t pid = sandbox.start(c, e.why);
    // The parent's write ends must be closed, or the reads would never see end-of-file after the
    // child is done.
    close(out[1]);
    if (!merged) close(err[1]);
    if (pid < 0) {
        close(out[0]);
        if (!merged) close(err[0]);
        return e;
    }
    e.started = true;
    CappedText outText(sandbox.limits().outputBytes), errText(sandbox.limits().outputBytes);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int open = merged ? 1 : 2;
    pollfd fds[2] = {{out[0], POLLIN, 0}, {merged ? -1 : err[0], POLLIN, 0}};
    bool exited = false;
    int status = 0;
    char buffer[65536];
    while (open > 0 || !exited) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) {
            e.timedOut = true;
            endConfined(pid);
            break;
        }
        // Reaping is tested without blocking on each round; the loop ends only when the pipes are
        // closed and the process is reaped, or at the deadline.
        if (!exited && waitpid(pid, &status, WNOHANG) == pid) exited = true;
        if (open == 0) {
            // The pipes are closed, the process not yet reaped.
            poll(nullptr, 0, 10);
            continue;
        }
        // The wait is capped at 100 ms and at the time left, so the deadline and the reap are
        // checked again soon.
        const int ready = poll(fds, 2, static_cast<int>(left < 100 ? left : 100));
        if (ready <= 0) continue;
        for (int i = 0; i < 2; i++) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                (i == 0 ? outText : errText).add(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                // A read of zero is end-of-file, and any error other than an interrupt also
                // retires that stream.
                close(fds[i].fd);
                fds[i].fd = -1;
                open--;
            }
        }
    }
    // A timeout breaks out of the loop before the process is reaped, so this blocking wait
    // collects its status.
    if (!exited) waitpid(pid, &status, 0);
    for (auto& f : fds)
        if (f.fd >= 0) close(f.fd);
    if (WIFEXITED(status)) e.status = WEXITSTATUS(status);
    // For example, a process ended by signal 9 gets status 137.
    if (WIFSIGNALED(status)) e.status = 128 + WTERMSIG(status);
    e.out = outText.text();
    e.err = errText.text();
    e.outCut = outText.cut();
    e.errCut = errText.cut();
    return e;
}

}  // namespace tessarel
