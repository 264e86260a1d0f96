// Global defaults of a fresh run, and the reset to defaults of an archive.
#pragma once

extern float Tarv_version;  // program and archive version, 7.1

// Mode 1 (full, once at start before the options): every default. Mode 0
// (archive reset): the view, display and toggle settings only; connections,
// servers, cases and per-case data flags are kept. The registered start
// values come back first, then every folder's reset runs (Hooks.reset, with
// the mode as its argument). 1.
int globals_init(int mode);
