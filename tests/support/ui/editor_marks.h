// Small checks shared by the tests of the detail editor's feature
// sections: immediate mode switched as the Edit menu's toggle does it, a
// field's or a menu frame's changed mark, and the error box's text.
#pragma once

#include <Xm/ToggleB.h>

#include <string>

#include "app/ui/detail_editor.h"
#include "parts/part_deteditor.h"
#include "ui/general_windep.h"
#include "ui/interf_init.h"
#include "ui/menus.h"
#include "xt_shell.h"

namespace qtest {

inline void detedit_set_immediate(int on) {
  Detedit_immed_mode = on;
  if (Detled_edit_menu[DETEDIT_IMMED_ROW].widget)
    XmToggleButtonSetState(Detled_edit_menu[DETEDIT_IMMED_ROW].widget, on, False);
  part_immedmode_change();
}

// A field or toggle marked changed: its background in the highlight colour.
inline bool marked_changed(Widget w) {
  Pixel bg = 0;
  XtVaGetValues(w, XmNbackground, &bg, nullptr);
  return bg == Green.pixel;
}

// A menu's frame marked changed: its one-pixel border.
inline bool frame_marked(Widget frame) {
  Dimension d = 0;
  XtVaGetValues(frame, XmNshadowThickness, &d, nullptr);
  return d == 1;
}

// The text of the error box, which is taken down for the next one.
inline std::string error_box_text() {
  if (!Err_dialog || !XtIsManaged(Err_dialog)) return "";
  std::string t = xt_label_text(Disperr_errlabel);
  XtUnmanageChild(Err_dialog);
  return t;
}

}  // namespace qtest
