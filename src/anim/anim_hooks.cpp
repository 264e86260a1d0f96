// The anim folder's hooks (see anim_hooks.h).
#include "anim/anim_hooks.h"

#include "anim/animate.h"
#include "base/hooks.h"

static void reset(int) { animation_extra_init(); }

void anim_install_hooks() { hook_add(&Hooks.reset, reset); }
