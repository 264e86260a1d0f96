// Calls each folder's install functions, lowest layer first. The folders
// never register themselves: the core is a static library, and objects that
// only register would be dropped by the linker.
#include "app/app_init.h"

// ---- command categories: includes
// ---- end

// ---- part routines: includes
// ---- end

// ---- redraw: includes
#include "anim/anim_redraw.h"
#include "derived/derived_redraw.h"
#include "flow/flow_redraw.h"
#include "interact/interact_redraw.h"
#include "palette/palette_redraw.h"
#include "query/query_redraw.h"
#include "render/redraw.h"
// ---- end

// ---- hooks: includes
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
  render_install_redraw();
  interact_install_redraw();
  palette_install_redraw();
  derived_install_redraw();
  flow_install_redraw();
  query_install_redraw();
  anim_install_redraw();
  // ---- end

  // ---- hooks
  // ---- end
}
