// OptionParser -- the option parser: option letters may stand together (-tE), an
// argument may follow its letter directly (-T500) or as the next argument;
// parsing stops at the first non-option, at "-" and after "--".

#include "config/OptionParser.h"

#include <iostream>

namespace tessarel {

namespace opt {

int opterr = 1;
int optind = 1;
int optopt = 0;
char* optarg = nullptr;

static const char* const emptyCluster = "";
// Position inside the current cluster of option letters; empty: next argument.
static const char* place = emptyCluster;

char* index(char* sp, char c) {
    for (;; sp++) {
        if (*sp == c) return sp;
        if (*sp == '\0') return nullptr;
    }
}

int getopt(int nargc, char** nargv, char* ostr) {
    const char* name = nargc > 0 && nargv[0] ? nargv[0] : "";
    if (*place == '\0') {
        // 1. A NEW ARGUMENT
        if (optind >= nargc) return -1;
        place = nargv[optind];
        if (*place != '-') {  // not an option: not consumed
            place = emptyCluster;
            return -1;
        }
        if (*++place == '\0') {  // a lone "-": not consumed
            place = emptyCluster;
            return -1;
        }
        if (*place == '-') {  // "--...": consumed
            optind++;
            place = emptyCluster;
            return -1;
        }
    }
    // 2. THE NEXT LETTER OF THE CLUSTER
    optopt = static_cast<signed char>(*place++);
    char* letter = optopt == ':' ? nullptr : index(ostr, static_cast<char>(optopt));
    // 3. UNKNOWN
    if (!letter) {
        if (*place == '\0') optind++;
        if (opterr)
            std::cerr << name << ": illegal option -- " << static_cast<char>(optopt) << "\n"
                      << std::flush;
        return '?';
    }
    // 4. WITHOUT AN ARGUMENT
    if (letter[1] != ':') {
        optarg = nullptr;
        if (*place == '\0') optind++;
        return optopt;
    }
    // 5. WITH AN ARGUMENT: the rest of the cluster, or the next argument
    //    whatever it begins with
    if (*place != '\0') {
        optarg = const_cast<char*>(place);
    } else if (++optind >= nargc) {
        place = emptyCluster;
        if (opterr)
            std::cerr << name << ": option requires an argument -- " << static_cast<char>(optopt)
                      << "\n"
                      << std::flush;
        return '?';
    } else {
        optarg = nargv[optind];
    }
    place = emptyCluster;
    optind++;
    return optopt;
}

void resetGetopt() {
    opterr = 1;
    optind = 1;
    optopt = 0;
    optarg = nullptr;
    place = emptyCluster;
}

}  // namespace opt

}  // namespace tessarel
