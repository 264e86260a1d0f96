// The logic behind the annotation icons of the quick-edit column (see
// annotate.h).  Each icon changes one attribute of the selected items, or
// of the defaults when nothing is selected, through annot_attr_updt, keeps
// its state word in Annot_icon_state and has the column show it
// (Annot_windep.icons).  Owns nothing but the table of option icons below.
#include "model/annotation.h"
#include "model/palette.h"
#include "palette/annot_cmds.h"
#include "palette/annotate.h"

namespace {

// The option icons: row, attribute code of annot_attr_updt, value of the
// menu's first entry, number of entries (entry i sets first + i).
struct Option_icon {
  int row, code, first, entries;
};
const Option_icon Option_icons[] = {
    {ANNO_ICON_TXTJST, ANNOT_CHG_JUSTIFICATION, 0, 3},  // Left, Center, Right
    {ANNO_ICON_LINARO, ANNOT_CHG_ARROW, 0, 4},          // None, First, Second, Both
    {ANNO_ICON_LINWID, ANNOT_CHG_LINE_WIDTH, 1, 4},     // 1 to 4 pixels
    {ANNO_ICON_LGNTYP, ANNOT_CHG_LEGEND_TYPE, 0, 2},    // Continuous, Discrete
    {ANNO_ICON_LGNTTL, ANNOT_CHG_TITLE_POS, 0, 3},      // Above, Below, None
    {ANNO_ICON_LGNTLO, ANNOT_CHG_TEXT_POS, 0, 3},       // Left, Right, None
};

void show_states() {
  if (Annot_windep.icons) Annot_windep.icons();
}

// The state word of a two-state icon flipped: 1 from 0, else 0.
int flipped(int row) { return Annot_icon_state[row] == 0 ? 1 : 0; }

void notice() {
  if (Annot_windep.visibility_notice) Annot_windep.visibility_notice();
}

}  // namespace

int annot_icon_choice(int row, int value) {
  for (const Option_icon &o : Option_icons) {
    if (o.row != row) continue;
    if (value < o.first || value >= o.first + o.entries) return -1;
    const float v = (float)value;
    annot_attr_updt(o.code, &v, 0);
    Annot_icon_state[row] = value - o.first;
    show_states();
    return 1;
  }
  return -1;
}

void annot_vis_chng() {
  const int on = flipped(ANNO_ICON_OVISIB);
  const float v = (float)on;
  annot_attr_updt(ANNOT_CHG_VISIBLE, &v, 0);
  Annot_icon_state[ANNO_ICON_OVISIB] = on;
  show_states();
  if (!on) return;
  // Items switched on stay unseen while their global toggle is off.
  if (Annot_wrking_textcnt + Annot_wrking_linecnt + Annot_wrking_logocnt > 0 && !Txttog) notice();
  if (Annot_wrking_lgndcnt > 0 && !Legenf) notice();
}

void annot_lgndorient_chng() {
  const int horizontal = flipped(ANNO_ICON_LGNORI);
  Annot_icon_state[ANNO_ICON_LGNORI] = horizontal;
  show_states();
  const float v = (float)horizontal;
  annot_attr_updt(ANNOT_CHG_ORIENTATION, &v, 0);
}

void annot_showalldefaults_flip() {
  Annot_showall_icons = Annot_showall_icons ? 0 : 1;
  Annot_icon_state[ANNO_ICON_SHOWDF] = Annot_showall_icons;
  show_states();
  annot_icons_refresh();
}
