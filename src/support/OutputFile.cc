// OutputFile -- writing a file through a temporary one renamed into place.

#include "support/OutputFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

// The temporary files opened and not yet committed or abandoned, by owner.
// A description error or a bad script ends the process through exit(),
// which runs no destructor of a file made with new; the handler removes
// their temporary files then.
using Pending = std::vector<std::pair<const OutputFile*, std::string>>;
static Pending& pendingFiles() {
    static Pending* files = new Pending;  // never destroyed: exit handlers read it
    return *files;
}

static void removeTemporaries() {
    for (const auto& f : pendingFiles()) unlink(f.second.c_str());
}

static void remember(const OutputFile* f, const std::string& temporary) {
    static bool handlerSet = false;
    if (!handlerSet) handlerSet = std::atexit(removeTemporaries) == 0;
    pendingFiles().emplace_back(f, temporary);
}

static void forget(const OutputFile* f) {
    Pending& files = pendingFiles();
    for (auto i = files.begin(); i != files.end(); ++i)
        if (i->first == f) {
            files.erase(i);
            return;
        }
}

static bool cannotWrite(const std::string& path, int code, std::string& error) {
    error = "cannot write " + path + " (" + std::strerror(code) + ")";
    return false;
}

OutputFile::~OutputFile() { abandon(); }

bool OutputFile::open(const std::string& target, std::string& error) {
    abandon();
    failure = 0;
    path = target;
    temporary.clear();
    file = nullptr;
    // A device, a pipe or a symbolic link is written as it is: renaming
    // over it would replace the node or the link itself (/dev/stdout is a
    // link to the descriptor), not write to what it stands for.
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        file = std::fopen(path.c_str(), "w");
        if (!file) return cannotWrite(path, failure = errno, error);
        return true;
    }
    int fd = -1;
    for (int attempt = 0; fd < 0; attempt++) {
        temporary = path + "." + std::to_string(getpid()) + "-" + std::to_string(attempt) + ".tmp";
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && (errno != EEXIST || attempt == 99)) {
            failure = errno;
            temporary.clear();
            return cannotWrite(path, failure, error);
        }
    }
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
    forget(this);
    pending = false;
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        failure = errno;
        unlink(temporary.c_str());
        return cannotWrite(path, failure, error);
    }
    return true;
}

void OutputFile::abandon() {
    file = nullptr;
    if (!pending) return;
    forget(this);
    pending = false;
    unlink(temporary.c_str());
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
