// The annotation panel of the quick-edit column (see qedit_annot.h).
#include "app/ui/qedit_annot.h"

#include <Xm/ToggleB.h>

#include "app/ui/qedit_icons.h"
#include "palette/annotate.h"
#include "palette/ui/annot_panel.h"
#include "ui/menus.h"

// Manages or unmanages only on a real change and ignores a null widget, so rows not yet built do
// no harm.
static void show(Widget w, bool on) {
  if (!w) return;
  if (on && !XtIsManaged(w)) XtManageChild(w);
  if (!on && XtIsManaged(w)) XtUnmanageChild(w);
}

void qedit_annot_column() {
  for (int r = 0; r < QEDIT_ANNOT_ROWS && r < ANNO_ICON_ROWS; r++) {
    Qedit_icon_rec &row = Qedit_annot_tbl[r];
    // A -1 leaves the row's icon and caption as they are; its state is still drawn below.
    if (Annot_icon_shown[r] != -1) {
      const bool on = Annot_icon_shown[r] == 1 && row.visible == 1;
      show(row.button, on);
      show(row.caption, on && Show_icon_labels);
    }
    const int state = Annot_icon_state[r];
    if (row.kind == 13 && row.options) {
      // An index outside the entries leaves the toggles and the state word untouched.
      if (state < 0 || state >= row.option_count) continue;
      // Notify is False, so setting the toggles does not run their callbacks.
      for (int i = 0; i < row.option_count; i++)
        if (row.options[i].widget) XmToggleButtonSetState(row.options[i].widget, i == state, False);
      // The state word takes the entry's value, not its index.
      row.state = (int)(long)row.options[state].client_data;
    } else if (r == ANNO_ICON_OVISIB || r == ANNO_ICON_SHOWDF) {
      qedit_flip_tgglCB(row.button, (XtPointer)(long)state, nullptr);
      row.state = state;
    } else if (r == ANNO_ICON_LGNORI) {
      qedit_flip_specialtgglCB(row.button, (XtPointer)(long)state, nullptr);
      row.state = state;
    }
  }
}

void qedit_annot_install() {
  Annot_windep.icons = qedit_annot_column;
  annot_panel_install();
}
