// Stored views (see stored_views.h).  Owns the ten slots of every viewport,
// their first-use and last-recalled marks and the rebuild-all flag.  Only
// switch_views (view/stored_views.cpp) and the archive change the slots.
#include "model/stored_views.h"

#include <cstring>

#include "base/defaults.h"

Stored_views_rec Stored_views[MAX_VIEWPORTS];
int Stored_views_rebuild_all = 1;
static const Global_defaults Defaults(DEFAULTS_AT_RESET, Stored_views, Stored_views_rebuild_all);

static int Control_key_fallback = 0;
int *Stored_views_control_key = &Control_key_fallback;

static const char *const Slot_names[STORED_VIEW_SLOTS] = {"F5", "F6", "F7", "+X", "+Y",
                                                          "+Z", "-X", "-Y", "-Z", "F8"};

const char *stored_view_name(int slot) {
  return slot >= 0 && slot < STORED_VIEW_SLOTS ? Slot_names[slot] : nullptr;
}

void switch_views_init_viewport() { Stored_views[Viewport_current].first_use = 1; }

void stored_views_reset() {
  memset(Stored_views, 0, sizeof Stored_views);
  Stored_views_rebuild_all = 1;
}
