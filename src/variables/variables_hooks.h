// What the variables folder does in the cascades of base/hooks.h, for the
// case logic (Case_calls, client/cases.h) and for the part recorder
// (Cmd_partatt_calls, client/command_dlog.h); src/app installs it at
// start-up.
#pragma once

// The variable lists follow the cases; a reset forgets the connections
// between the servers of the cases; the recorder names variables; the
// parts a part-builder run made get the active variables' values.
void variables_install_hooks();
