// How a subsystem's dialog asks the main window to show a feature's panel in
// the quick-interaction area.  The main window sets it at start; until then
// it is null and nothing is shown.
#pragma once

// (feature id, clicks): as the feature's icon pressed that many times.
extern int (*Feature_manage)(int id, int clicks);
