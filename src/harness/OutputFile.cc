// OutputFile -- writing a file through a temporary one renamed into place.

#include "harness/OutputFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

// Writes content to a temporary file named path plus ".XXXXXX", which mkstemp fills in and creates
// beside path, then renames it over path, so readers see either the old file or the whole new one.
// The write loop runs until every byte is out, retrying on EINTR and treating a zero-byte write as
// EIO. The first failure from write, close or rename is kept; the temporary file is then unlinked,
// and error names path with strerror's reason.
bool writeFileAtomically(const std::string& path, const std::string& content, std::string& error) {
    std::vector<char> temporary(path.begin(), path.end());
    const char suffix[] = ".XXXXXX";
    temporary.insert(temporary.end(), suffix, suffix + sizeof suffix);  // with its NUL
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        error = "cannot write " + path + " (" + std::strerror(errno) + ")";
        return false;
    }
    const char* data = content.data();
    size_t left = content.size();
    int problem = 0;
    while (left > 0 && !problem) {
        const ssize_t n = write(fd, data, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            problem = n < 0 ? errno : EIO;
            break;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    if (close(fd) != 0 && !problem) problem = errno;
    if (!problem && std::rename(temporary.data(), path.c_str()) != 0) problem = errno;
    if (problem) {
        unlink(temporary.data());
        error = "cannot write " + path + " (" + std::strerror(problem) + ")";
        return false;
    }
    return true;
}
