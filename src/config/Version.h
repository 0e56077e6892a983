// Version -- the texts that name this build of the system.
#ifndef TESSAREL_CONFIG_VERSION_H
#define TESSAREL_CONFIG_VERSION_H

namespace tessarel {

// The window title's fixed part; the -W text follows it.
extern const char* const windowLabel;

// "Tessarel" and the release, such as "Tessarel 0.2.0": what --version prints
// and what value change dumps name as their writer.
extern const char* const versionText;

}  // namespace tessarel

#endif
