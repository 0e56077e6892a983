// bench-web-scale -- the generated circuit of bench-scale (LayeredNands.h) as
// an ordinary description, so that it runs with --web: TESSAREL_GATES gates,
// 10000 when unset.

#include <cstdlib>

#include "LayeredNands.h"

void simnet() {
    const char* given = std::getenv("TESSAREL_GATES");
    bench::layeredNands(given ? std::atol(given) : 10000);
}
