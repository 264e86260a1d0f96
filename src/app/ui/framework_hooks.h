// The program's side of the Motif framework's hooks: what each small GL
// area draws, what its input does and which dialog holds it; the holders and
// builders of the registered dialogs built above the framework; the dialogs
// that show the watch cursor; what the colour chooser does for the viewport
// background editor; the Command dialog's preference saving; and the File
// Selection dialog's case and data work area.
#pragma once

// Attaches all of them; called once by screen_motif_install, before any of
// those windows is built.
void framework_hooks_install();
