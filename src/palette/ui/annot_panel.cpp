// Annotation panel (see annot_panel.h).  The icons' callbacks are
// trampolines into the editor's logic (palette/annotate.h); the option
// menus keep their entries one-of-many and hand the chosen value on.
#include "palette/ui/annot_panel.h"

#include <string>

#include "palette/ui/annot_dialogs.h"
#include "ui/file_select.h"
#include "ui/menus.h"
#include "ui/widget_helpers.h"

// Turns actions in the annotation icon column into calls of the annotation editor and stores no
// annotation values itself. An icon callback drops its Xt arguments and calls one editor function.
// An option-menu callback passes its own table, the entry's value and its icon constant to choose,
// which first corrects the marks in the menu and then gives the value to annot_icon_choice. In the
// other direction the editor reaches the logo file selection and the visibility notice through
// Annot_windep, so annot_panel_install has to run before either is asked for.
Widget Annottext_part_list = nullptr;

// The value rides in the client data pointer, widened through long first; choose narrows it back
// the same way.
#define CHOICE(label, mnemonic, value, cb) \
  {label, mnemonic, cb, (XtPointer)(long)(value), XtarvONEOFMANY, 0, nullptr}
Menu_item_rec Annottext_just_menu[3] = {CHOICE("Left", 'L', 0, annot_textjust_chngCB),
                                        CHOICE("Center", 'C', 1, annot_textjust_chngCB),
                                        CHOICE("Right", 'R', 2, annot_textjust_chngCB)};
// The values add up like bits: 1 for the first end, 2 for the second, 3 for both.
Menu_item_rec Annotline_arrow_menu[4] = {CHOICE("None", 'N', 0, annot_linearo_chngCB),
                                         CHOICE("On First End", 'F', 1, annot_linearo_chngCB),
                                         CHOICE("On Second End", 'S', 2, annot_linearo_chngCB),
                                         CHOICE("On Both Ends", 'B', 3, annot_linearo_chngCB)};
// These values start at 1 and are not row indexes: "2 Pixels" stands at index 1 and carries 2. In
// the other tables value and index agree.
Menu_item_rec Annotline_width_menu[4] = {CHOICE("1 Pixel ", '1', 1, annot_linewidth_chngCB),
                                         CHOICE("2 Pixels", '2', 2, annot_linewidth_chngCB),
                                         CHOICE("3 Pixels", '3', 3, annot_linewidth_chngCB),
                                         CHOICE("4 Pixels", '4', 4, annot_linewidth_chngCB)};
Menu_item_rec Annolgnd_type_menu[2] = {CHOICE("Continuous", 'C', 0, annot_lgndtype_chngCB),
                                       CHOICE("Discrete", 'D', 1, annot_lgndtype_chngCB)};
Menu_item_rec Annolgnd_title_menu[3] = {CHOICE("Above", 'A', 0, annot_lgndtitle_chngCB),
                                        CHOICE("Below", 'B', 1, annot_lgndtitle_chngCB),
                                        CHOICE("None", 'N', 2, annot_lgndtitle_chngCB)};
Menu_item_rec Annolgnd_textpos_menu[3] = {CHOICE("Left", 'L', 0, annot_lgndtextpos_chngCB),
                                          CHOICE("Right", 'R', 1, annot_lgndtextpos_chngCB),
                                          CHOICE("None", 'N', 2, annot_lgndtextpos_chngCB)};
#undef CHOICE

// ---- icons -------------------------------------------------------------------------------

void annot_line_newCB(Widget, XtPointer, XtPointer) { annot_line_new(); }
void annot_logo_newCB(Widget, XtPointer, XtPointer) { annot_logo_new(); }
void annot_vis_chngCB(Widget, XtPointer, XtPointer) { annot_vis_chng(); }
void annot_rgb_manageselectCB(Widget, XtPointer, XtPointer) { annot_rgb_manageselect(0); }
void annot_lgndorient_chngCB(Widget, XtPointer, XtPointer) { annot_lgndorient_chng(); }
void annot_deleteCB(Widget, XtPointer, XtPointer) { annot_delete(); }
void annot_showalldefaults_chng(Widget, XtPointer, XtPointer) { annot_showalldefaults_flip(); }

// ---- option menus --------------------------------------------------------------------------

// The entry the user switched off is switched on again and the others
// off; the value is applied whether or not it was chosen already.
static void choose(Widget w, XtPointer value, Menu_item_rec *rows, int n, int row) {
  // The range is given as first and last index, so n must be the table's length: 4 entries give 0
  // to 3.
  Xtarv_menuoneofmany_change(w, value, rows, 0, n - 1);
  annot_icon_choice(row, (int)(long)value);
}

void annot_textjust_chngCB(Widget w, XtPointer v, XtPointer) {
  choose(w, v, Annottext_just_menu, 3, ANNO_ICON_TXTJST);
}
void annot_linearo_chngCB(Widget w, XtPointer v, XtPointer) {
  choose(w, v, Annotline_arrow_menu, 4, ANNO_ICON_LINARO);
}
// Choosing "3 Pixels" arrives with v = 3: rows 0 to 3 are marked afresh, then annot_icon_choice
// gets ANNO_ICON_LINWID and 3.
void annot_linewidth_chngCB(Widget w, XtPointer v, XtPointer) {
  choose(w, v, Annotline_width_menu, 4, ANNO_ICON_LINWID);
}
void annot_lgndtype_chngCB(Widget w, XtPointer v, XtPointer) {
  choose(w, v, Annolgnd_type_menu, 2, ANNO_ICON_LGNTYP);
}
void annot_lgndtitle_chngCB(Widget w, XtPointer v, XtPointer) {
  choose(w, v, Annolgnd_title_menu, 3, ANNO_ICON_LGNTTL);
}
void annot_lgndtextpos_chngCB(Widget w, XtPointer v, XtPointer) {
  choose(w, v, Annolgnd_textpos_menu, 3, ANNO_ICON_LGNTLO);
}

// ---- the logo file ---------------------------------------------------------------------------

static void logo_file_select() {
  fsel_select(9, nullptr, nullptr, nullptr, 0, annot_logogetfile_and_read, nullptr);
}

// The static string keeps the returned pointer valid after the return, but the next call
// overwrites it. Before the file field exists the name is empty.
static const char *logo_file_field() {
  static std::string name;
  name = Fileselect_file_text ? fsel_get_text(Fileselect_file_text) : "";
  return name.c_str();
}

// Sets just these three hooks and leaves the other members of Annot_windep as they are.
void annot_panel_install() {
  Annot_windep.logo_file_select = logo_file_select;
  Annot_windep.logo_file_field = logo_file_field;
  Annot_windep.visibility_notice = annot_globalvsindiv_infopopup_windep;
}
