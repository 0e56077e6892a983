// OutputFile -- writing a file through a temporary one renamed into place.

#include "support/OutputFile.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tessarel {

// The temporary files opened and not yet committed or abandoned, by owner.
// A description error or a bad script ends the process through exit(),
// which runs no destructor of a file made with new; the exit handler
// removes their temporary files then. A signal that ends the process at
// once does the same from its handler (removeOutputTemporaries), so the
// names also live in fixed slots that need no allocation to read: a slot
// is filled before it is marked in use, and unmarked before it is reused.
namespace {
const int slotCount = 64;
struct Slot {
    volatile sig_atomic_t inUse;
    const OutputFile* owner;
    char name[PATH_MAX];
};
Slot slots[slotCount];
}  // namespace

void removeOutputTemporaries() {
    for (Slot& slot : slots)
        if (slot.inUse) unlink(slot.name);
}

static void removeAtExit() { removeOutputTemporaries(); }

// False when no slot is free or the name is too long.
static bool remember(const OutputFile* f, const std::string& temporary) {
    static bool handlerSet = false;
    if (!handlerSet) handlerSet = std::atexit(removeAtExit) == 0;
    if (temporary.size() >= PATH_MAX) return false;
    for (Slot& slot : slots)
        if (!slot.inUse) {
            slot.owner = f;
            std::memcpy(slot.name, temporary.c_str(), temporary.size() + 1);
            // The name is whole before a handler can see the slot in use.
            std::atomic_signal_fence(std::memory_order_seq_cst);
            slot.inUse = 1;
            return true;
        }
    return false;
}

static void forget(const OutputFile* f) {
    for (Slot& slot : slots)
        if (slot.inUse && slot.owner == f) {
            slot.inUse = 0;
            std::atomic_signal_fence(std::memory_order_seq_cst);
            return;
        }
}

static bool cannotWrite(const std::string& path, int code, std::string& error) {
    error = "cannot write " + path + " (" + std::strerror(code) + ")";
    return false;
}

OutputFile::~OutputFile() { abandon(); }

// Whether `path` names a descriptor of this process (standard output as
// "-", /dev/stdout, /dev/fd/N, /proc/self/fd/N and the links that lead
// there): the file is then written through the descriptor, whatever it
// stands for, and never replaced.
static bool namesDescriptor(const std::string& path) {
    return path == "-" || path.compare(0, 5, "/dev/") == 0 || path.compare(0, 6, "/proc/") == 0;
}

std::string linkTarget(const std::string& path) {
    std::string at = path;
    for (int hop = 0; hop < 40; hop++) {
        struct stat st;
        if (lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
        if (namesDescriptor(at)) return std::string();
        std::vector<char> text(PATH_MAX + 1);
        const ssize_t n = readlink(at.c_str(), text.data(), PATH_MAX);
        if (n <= 0) return std::string();
        std::string next(text.data(), static_cast<size_t>(n));
        if (next[0] != '/') {
            const size_t slash = at.rfind('/');
            if (slash != std::string::npos) next = at.substr(0, slash + 1) + next;
        }
        at = next;
    }
    return std::string();
}

// Set by the layer that catches the stop signals (giveUpWaitingWritesOn).
static const volatile sig_atomic_t* giveUpFlag = nullptr;

void giveUpWaitingWritesOn(const volatile sig_atomic_t* flag) { giveUpFlag = flag; }

// A target written directly, behind its stream: the writes wait for room
// in poll, which a signal always interrupts (a write itself would be
// restarted), and give up for good once the flag asks it while they wait.
namespace {
struct DirectTarget {
    int fd;
    bool gaveUp;
};

ssize_t writeDirect(void* cookie, const char* data, size_t size) {
    DirectTarget& target = *static_cast<DirectTarget*>(cookie);
    size_t done = 0;
    while (done < size && !target.gaveUp) {
        pollfd room = {target.fd, POLLOUT, 0};
        // A tenth of a second at most: a signal that comes just before the
        // wait starts is seen at the latest then.
        const int ready = poll(&room, 1, 100);
        if (ready < 0 && errno != EINTR) return done > 0 ? static_cast<ssize_t>(done) : -1;
        if (ready <= 0) {
            target.gaveUp = giveUpFlag && *giveUpFlag;
            continue;
        }
        // Once there is room, a write of any size returns what fit when a
        // signal comes, and the next wait is in poll again.
        const ssize_t n = write(target.fd, data + done, size - done);
        if (n < 0 && errno != EINTR && errno != EAGAIN)
            return done > 0 ? static_cast<ssize_t>(done) : -1;
        if (n > 0) done += static_cast<size_t>(n);
    }
    if (done > 0) return static_cast<ssize_t>(done);
    errno = EINTR;
    return -1;  // never 0, which the stream would ask again for ever
}

int closeDirect(void* cookie) {
    DirectTarget* target = static_cast<DirectTarget*>(cookie);
    const int result = close(target->fd);
    delete target;
    return result;
}
}  // namespace

// The stream of a target written directly, which owns `fd`; null with errno
// when it cannot be made.
static std::FILE* directStream(int fd) {
    cookie_io_functions_t functions = {};
    functions.write = writeDirect;
    functions.close = closeDirect;
    DirectTarget* target = new DirectTarget{fd, false};
    std::FILE* stream = fopencookie(target, "w", functions);
    if (!stream) delete target;
    return stream;
}

bool OutputFile::open(const std::string& target, std::string& error) {
    abandon();
    failure = 0;
    path = target;
    temporary.clear();
    file = nullptr;
    // Standard output, a device or a pipe is written as it is: renaming
    // over it would replace the node or the link itself (/dev/stdout is a
    // link to the descriptor), not write to what it stands for. Opened
    // without waiting: a pipe that nobody reads cannot be written (ENXIO)
    // rather than keep the run waiting for a reader; writes then wait for
    // room as usual, until a stop gives up the wait (writeDirect). A regular file reached through
    // symbolic links is replaced where it lies, the links left alone.
    std::string place = path == "-" ? std::string() : linkTarget(path);
    struct stat st;
    const bool direct = place.empty() || (stat(place.c_str(), &st) == 0 && !S_ISREG(st.st_mode));
    if (direct) {
        const int fd = path == "-" ? fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0)
                                   : ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return cannotWrite(path, failure = errno, error);
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        file = directStream(fd);
        if (!file) {
            failure = errno;
            close(fd);
            return cannotWrite(path, failure, error);
        }
        return true;
    }
    // A file that exists is replaced only where it could be written: the
    // folder's permission to rename is not the file's to be written. Its
    // replacement keeps its mode and, where this process may give them,
    // its owner and group.
    const bool exists = stat(place.c_str(), &st) == 0;
    if (exists && faccessat(AT_FDCWD, place.c_str(), W_OK, AT_EACCESS) != 0)
        return cannotWrite(path, failure = errno, error);
    int fd = -1;
    for (int attempt = 0; fd < 0; attempt++) {
        temporary = place + "." + std::to_string(getpid()) + "-" + std::to_string(attempt) + ".tmp";
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && (errno != EEXIST || attempt == 99)) {
            failure = errno;
            temporary.clear();
            return cannotWrite(path, failure, error);
        }
    }
    if (exists) {
        // An ordinary user cannot give a file away, and keeps its group only
        // as one of its members; the mode is kept either way, and set last,
        // as a change of owner clears the set-id bits.
        const bool owned = fchown(fd, st.st_uid, st.st_gid) == 0 ||
                           fchown(fd, static_cast<uid_t>(-1), st.st_gid) == 0;
        const bool moded = fchmod(fd, st.st_mode & 07777) == 0;
        // Without them the replacement has this process's owner and the
        // usual permissions: still the output asked for.
        (void)owned;
        (void)moded;
    }
    renameTo = place;
    // Without a free slot (dozens of files at once) the temporary file is
    // still removed by the destructor, abandon() and commit(), though not
    // by a process that ends at once.
    remember(this, temporary);
    pending = true;
    file = fdopen(fd, "w");
    if (!file) {
        failure = errno;
        close(fd);
        abandon();
        return cannotWrite(path, failure, error);
    }
    return true;
}

bool OutputFile::commit(std::string& error) {
    file = nullptr;
    if (!pending) return true;
    pending = false;
    // Forgotten only once it is gone: a signal in between finds a name that
    // no longer exists, rather than miss a file that does.
    if (std::rename(temporary.c_str(), renameTo.c_str()) != 0) {
        failure = errno;
        unlink(temporary.c_str());
        forget(this);
        return cannotWrite(path, failure, error);
    }
    forget(this);
    return true;
}

void OutputFile::abandon() {
    file = nullptr;
    if (!pending) return;
    pending = false;
    unlink(temporary.c_str());
    forget(this);
}

bool writeFileAtomically(const std::string& path, const std::string& content, std::string& error,
                         int* reason) {
    OutputFile out;
    int code = 0;
    if (out.open(path, error)) {
        std::FILE* f = out.stream();
        errno = 0;
        if (std::fwrite(content.data(), 1, content.size(), f) != content.size() ||
            std::fflush(f) != 0)
            code = errno ? errno : EIO;
        if (std::fclose(f) != 0 && !code) code = errno;
        if (!code) {
            if (out.commit(error)) return true;
            code = out.reason();
        } else {
            out.abandon();
            cannotWrite(path, code, error);
        }
    } else {
        code = out.reason();
    }
    if (reason) *reason = code;
    return false;
}

}  // namespace tessarel
