// Solution time: the begin, current and end steps the scene shows and how
// they are updated (kept in model/solution_time.h).
#pragma once

#include "model/solution_time.h"
