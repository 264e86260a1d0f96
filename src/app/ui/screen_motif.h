// Installs the Motif screen (see client/screen.h), the dialog refreshers of
// the logic modules and the framework's hooks (framework_hooks.h).  Called
// once at the start of interf_init.
#pragma once

void screen_motif_install();
