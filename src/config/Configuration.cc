// Configuration -- the one configuration object.

#include "config/Configuration.h"

namespace tessarel {

Configuration config;

}  // namespace tessarel
