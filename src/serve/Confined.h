// Confined -- one confined command run to its end: its output captured
// within a cap, its wall-clock limit kept, and how it ended.
#ifndef TESSAREL_SERVE_CONFINED_H
#define TESSAREL_SERVE_CONFINED_H

#include <string>

#include "serve/Sandbox.h"

namespace tessarel {

// Keeps the first and the last half of the cap of what a stream gave, with
// a line between them that says how much was cut.
class CappedText {
public:
    explicit CappedText(std::size_t cap) : cap(cap) {}
    void add(const char* bytes, std::size_t n);
    std::string text() const;
    bool cut() const { return dropped > 0; }

private:
    std::size_t cap, dropped = 0;
    std::string head, tail;
};

struct Ended {
    bool started = false;   // false: `why` says what kept it from starting
    bool timedOut = false;  // ended at its wall-clock limit
    int status = -1;        // exit status, or 128 + the signal
    std::string out, err;   // what it wrote (standard error after standard output
                            // when both go to one stream: then `err` is empty)
    bool outCut = false, errCut = false;
    std::string why;
};

// Runs `c` with standard output and standard error captured (into one text
// when `merged`), for at most `seconds` of wall-clock time.
Ended runConfined(const Sandbox& sandbox, Confinement c, int seconds, bool merged);

}  // namespace tessarel

#endif
