// Registered feature panels (see feature_panels.h).
#include "ui/feature_panels.h"

static Widget Registered[FEATURE_PANEL_IDS] = {};

// Accepts ids 0 to 31; a later registration for the same id replaces the earlier panel.
void feature_panel_register(int id, Widget panel) {
  if (id >= 0 && id < FEATURE_PANEL_IDS) Registered[id] = panel;
}

Widget feature_panel_registered(int id) {
  return id >= 0 && id < FEATURE_PANEL_IDS ? Registered[id] : nullptr;
}
