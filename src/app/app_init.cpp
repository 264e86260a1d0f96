// Calls each folder's install functions, lowest layer first. The folders
// never register themselves: the core is a static library, and objects that
// only register would be dropped by the linker.
#include "app/app_init.h"

// ---- command categories: includes
// ---- end

// ---- part routines: includes
// ---- end

// ---- redraw: includes
// ---- end

// ---- hooks: includes
#include "anim/anim_hooks.h"
#include "data/data_hooks.h"
#include "interact/interact_hooks.h"
#include "palette/palette_hooks.h"
#include "parts/parts_hooks.h"
#include "render/render_hooks.h"
#include "state/state_hooks.h"
#include "variables/variables_hooks.h"
#include "view/view_hooks.h"
// ---- end

void app_init() {
  static bool done = false;
  if (done) return;
  done = true;

  // ---- command categories
  // ---- end

  // ---- part routines
  // ---- end

  // ---- redraw
  // ---- end

  // ---- hooks
  // Within a slot the functions run in the order added here.
  // case_removed: parts (drops the case, frees its slot), data (empties its
  // reading text), state (resets the archive sections once no case is left).
  // reset: view (increments, viewports), data, anim, variables.
  render_install_hooks();
  view_install_hooks();
  parts_install_hooks();
  data_install_hooks();
  interact_install_hooks();
  anim_install_hooks();
  variables_install_hooks();
  palette_install_hooks();
  state_install_hooks();
  // ---- end
}
