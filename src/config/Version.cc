// Version -- the texts that name this build of the system.

#include "config/Version.h"

const char* const windowLabel = "Tessarel v20200116";
