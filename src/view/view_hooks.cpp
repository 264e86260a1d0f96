// The view folder's hooks (see view_hooks.h).
#include "view/view_hooks.h"

#include "base/hooks.h"
#include "client/command_dlog.h"
#include "view/view_cmdproc.h"
#include "view/viewports.h"

// Ties the viewport code to the program's shared hooks: a reset restores the editor increments and
// the viewports, while playback and part recording reach viewport functions through the assigned
// pointers.
static void reset_increments(int) { observer_increments_default(); }
static void reset_viewports(int) { global_init_viewports(); }

void view_install_hooks() {
  hook_add(&Hooks.reset, reset_increments);
  hook_add(&Hooks.reset, reset_viewports);
  Cmd_play_redraw = viewports_display_all;
  Cmd_partatt_calls.viewports_changed = viewport_vis_part_changed_pattern;
  Cmd_partatt_calls.viewports_in_use = viewp_inuse_mask;
}
