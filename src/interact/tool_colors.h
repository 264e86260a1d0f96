// Colours of the plane, cylinder, cone, sphere, surface-of-revolution and
// line tools: kept with the tool state in model/tools.h.
#pragma once

#include "model/tools.h"
