// Animation (see animate.h).
#include "anim/animate.h"

