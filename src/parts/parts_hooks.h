// What the parts folder does in the cascades of base/hooks.h and for the
// case logic (Case_calls, client/cases.h); src/app installs it at start-up.
#pragma once

// A removed case's parts go (case_removed); the Part editor and its list
// follow the cases.
void parts_install_hooks();
