// Quick-interaction panels made by the feature subsystems, handed to the
// main window's feature table without their knowing it: a builder registers
// the panel it made under its feature id, and the table adopts it.
#pragma once

#include <X11/Intrinsic.h>

#define FEATURE_PANEL_IDS 32

// Remembers panel as the panel of feature id (ignored outside the ids).
void feature_panel_register(int id, Widget panel);
// The panel registered for id, or null.
Widget feature_panel_registered(int id);
