// Placeholders of the main window's entries whose subsystem part has not
// been built yet: a feature panel builder that builds nothing (the form of
// the builders in the feature icons' table) and a quick-edit icon action
// that changes nothing.  The subsystems define their missing entries with
// these, so the main window's tables name every entry.
#pragma once

#include <X11/Intrinsic.h>

// A panel builder whose panel has not been built yet: it builds nothing.
#define FEATURE_UNBUILT_PANEL(name) \
  int name(Widget, int, int *, int *) { return 0; }

// An icon whose action has not been built yet: it changes nothing.
#define QEDIT_UNBUILT_CB(name) \
  void name(Widget, XtPointer, XtPointer) {}
