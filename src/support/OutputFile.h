// OutputFile -- files that a run writes whole: a report, a dump, a picture
// or a snapshot is either there in full or not at all, and an earlier one
// survives a run that fails or is cut short. Used by any layer.
#ifndef TESSAREL_SUPPORT_OUTPUT_FILE_H
#define TESSAREL_SUPPORT_OUTPUT_FILE_H

#include <csignal>
#include <cstdio>
#include <string>

namespace tessarel {

// One file being written: the text goes to a temporary file beside the
// target, which commit() renames into place. Until then the target is left as
// it was; a temporary file that is never committed is removed, also when the
// process ends through exit() (a description error, say) without getting
// that far, or through a signal that ends it at once (removeOutputTemporaries).
// A target that exists and is no regular file (a terminal, a pipe,
// /dev/null, standard output as "-" or /dev/stdout) is written directly, as
// replacing it would replace the node or the link rather than write to it;
// a pipe without a reader is not waited for but cannot be written. A
// symbolic link to a regular file (or to none yet) is followed: the file it
// leads to is replaced, the link stays. A file that exists is refused when
// this process may not write it, and its replacement keeps its mode (and,
// where the process may give them, its owner and group).
class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile();  // abandon()s a file that was not committed
    // Creates the temporary file with the usual permissions. False with
    // "cannot write PATH (reason)" in `error`.
    bool open(const std::string& path, std::string& error);
    // Where the text goes once open() succeeded. The writer owns the stream
    // and closes it (fclose), checking for errors, before commit().
    std::FILE* stream() const { return file; }
    // Renames the temporary file into place; call once the stream is closed.
    // False with "cannot write PATH (reason)" in `error`, the temporary file
    // removed.
    bool commit(std::string& error);
    // Removes the temporary file: the target stays as it was.
    void abandon();
    // The errno of the last open() or commit() that failed.
    int reason() const { return failure; }

private:
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    std::string path;
    std::string temporary;  // empty when the target is written directly
    std::string renameTo;   // the target, or the file its symbolic links lead to
    std::FILE* file = nullptr;
    bool pending = false;  // opened, neither committed nor abandoned
    int failure = 0;
};

// The file a chain of symbolic links ends at (which need not exist), or
// `path` itself when it is no link; empty when the chain leads through a
// descriptor (/dev/stdout, /proc/self/fd/N) or is too long. What an
// OutputFile replaces, and what two names of outputs compare by.
std::string linkTarget(const std::string& path);

// A target written directly (a pipe, a terminal) waits for room without
// blocking the process's signals from ending the wait: once `*flag` is
// nonzero while a write waits, that stream gives up for good, its error set
// (EINTR), what it wrote so far left as it is. Null (the start) never gives
// up. The flag is set from a signal handler.
void giveUpWaitingWritesOn(const volatile sig_atomic_t* flag);

// Removes the temporary files of every OutputFile not yet committed or
// abandoned. Async-signal-safe: for a signal handler that ends the process.
void removeOutputTemporaries();

// Writes `content` through an OutputFile. False with "cannot write PATH
// (reason)" in `error`, and the errno in *reason when it is given, when
// anything fails; `path` is then left as it was.
bool writeFileAtomically(const std::string& path, const std::string& content, std::string& error,
                         int* reason = nullptr);

}  // namespace tessarel

#endif
