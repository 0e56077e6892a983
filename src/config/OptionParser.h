// OptionParser -- the system's own option parser. It lives in the namespace opt,
// apart from the platform library's parser of the same names, whose behaviour
// differs (this one never reorders arguments and has its own messages).
#ifndef TESSAREL_CONFIG_OPTION_PARSER_H
#define TESSAREL_CONFIG_OPTION_PARSER_H

namespace tessarel {

namespace opt {

extern int opterr;    // nonzero: the parser writes its diagnostics
extern int optind;    // index of the next argument to examine
extern int optopt;    // option character last examined
extern char* optarg;  // argument of the option last returned, or null

// The next option letter of nargv; '?' for an unknown option or a missing
// argument; -1 at the end of the options (first non-option, "-" or "--").
int getopt(int nargc, char** nargv, char* ostr);
// First c in sp, or null; searching for NUL finds the terminator.
char* index(char* sp, char c);
// Restarts the parser at argument 1.
void resetGetopt();

}  // namespace opt

}  // namespace tessarel

#endif
