// Visibility and kind of the 3-D locator tools: kept with the tool state in
// model/tools.h.
#pragma once

#include "model/tools.h"
