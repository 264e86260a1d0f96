// What the palette folder does in the cascades of base/hooks.h and for the
// part recorder (Cmd_partatt_calls, client/command_dlog.h); src/app
// installs it at start-up.
#pragma once

// The automatic legend follows changed part attributes (part_changed); the
// recorder names palettes by their variables; the palettes spread their
// levels over the ranges the servers report, and the variable table asks
// its ranges through the same requests.
void palette_install_hooks();
