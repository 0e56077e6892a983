// FuzzCheck -- a check that holds in every build (assert is gone under
// NDEBUG): a fuzz target that finds it false aborts, as a sanitizer would.
#ifndef TESSAREL_TESTS_FUZZ_CHECK_H
#define TESSAREL_TESTS_FUZZ_CHECK_H

#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition)                                                     \
    do {                                                                          \
        if (!(condition)) {                                                       \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, \
                         #condition);                                             \
            std::abort();                                                         \
        }                                                                         \
    } while (0)

#endif
