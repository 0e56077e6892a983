// Version -- the texts that name this build of the system.

#include "config/Version.h"

namespace tessarel {

const char* const windowLabel = "Tessarel v20200116";

// The build gives the release number; a unit compiled on its own says so.
#ifndef TESSAREL_VERSION
#define TESSAREL_VERSION "unreleased"
#endif

const char* const versionText = "Tessarel " TESSAREL_VERSION;

}  // namespace tessarel
