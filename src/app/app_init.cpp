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
  // ---- end
}
