// The developed-surface quick-interaction panel's logic: Create from the
// one part selected in the main part list, "Align with Parent Origin/Axis",
// and the seam turned about the axis by the slider (while it is dragged the
// turned seam is shown on the parent; on release the turn is applied) and
// by the one-degree arrows.  Every change goes into the command-side
// pending values and is applied at once to the selected developed surfaces
// or the type's defaults (intr_part_apply.h).  The Motif panel is
// derived/ui/devsrf_panel.
#pragma once

#include "derived/quick_panels.h"

extern int Devsrf_slider_moved;  // 1 when the panel's slider was dragged since its last release

// Create: "Please select a part to create from.  This part will be the
// parent part." or "Please select only one part to create from." unless
// exactly one part is selected; the extra settings (the panel's typed
// scale factors) go with the defaults.  1, or -1 after the message.
int intrdevsrf_create(const Quick_slot *extra = nullptr, int nextra = 0);
// "Align with Parent Origin/Axis": origin, axis and seam of the parent
// (default_dev_surf) applied.  1; 0 silently; -1 after the message.
int intrdevsrf_get_defaults();
// The slider dragged to angle degrees: the seam shown turned.
int intrdevsrf_slider_movmnt(float angle);
// The slider released at angle degrees (a click without a drag moves it
// first): the seam turned by angle applied with origin and axis.  The
// caller sets the slider back to 0.
int intrdevsrf_slider_chng(float angle);
// mode 0 turns the seam by -1 degree, 1 by +1 (applied at once); 2 shows
// the cutting seam and changes nothing.
int intrdevsrf_seamincvalue_chng(int mode);
