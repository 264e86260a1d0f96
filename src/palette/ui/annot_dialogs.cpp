// The small annotation dialogs (see annot_dialogs.h).  Owns their widget
// holders, the visibility notice's flag and the dialog hooks of the
// annotation editor.  Each dialog is built on first use and kept for the
// run; a field applies its value on Return through the editor, which checks
// it, records it and redraws.
#include "palette/ui/annot_dialogs.h"

#include <Xm/Form.h>
#include <Xm/LabelG.h>
#include <Xm/List.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/TextF.h>

#include <cstdio>
#include <string>

#include "base/screen.h"
#include "client/interf_settings.h"
#include "palette/annot_cmds.h"
#include "palette/annotate.h"
#include "palette/numformat.h"
#include "palette/ui/annot_text_dialog.h"
#include "ui/color_chooser.h"
#include "ui/dialog_frame.h"
#include "ui/general_windep.h"
#include "ui/interf_init.h"
#include "ui/number_field.h"
#include "ui/textc_windep.h"
#include "ui/widgen.h"
#include "ui/widget_helpers.h"

// Builds the Motif dialogs that place, size, scale, select and format annotation, and links them
// to the annotation editor in both directions. An opener builds its dialog while the holder is
// still null, manages it, then has the editor fill in the current values. The editor writes to the
// fields through the Annot_windep hooks, which skip a hidden dialog, so managing has to come
// before filling. The other way, field callbacks read and check the text and hand numbers to
// annot_attr_updt or to the editor's own change routines. The global widget holders are the shared
// state.
Widget Annotloca_dialog;
Widget Annot_locax1_text, Annot_locay1_text, Annot_locax2_text, Annot_locay2_text;
Widget Annot_relativeviewp_text;
Widget Annot_locax2_lbl, Annot_locay2_lbl, Annot_relativeviewp_lbl;
Widget Annot_selectall_dialog;
Widget Annottextsizrot_dialog, Annot_textsize_text, Annot_textrot_text;
Widget Annotlogoscale_dialog, Annot_logoscalex_text, Annot_logoscaley_text;
Widget Annotlgndtsize_dialog, Annot_lgndtsize_text;
Widget Annotlgndtformat_dialog, Annot_lgndtformat_list, Annot_lgndformatdispl_text,
    Annot_lgndtformat_text;
Widget Annot_glbvsindivinfo_dialog, Annot_defeditnotify_dialog;

// 1 while the visibility notice may still pop up. Its never-again button sets it to 0, and nothing
// in these dialogs sets it back.
int Annot_glbvsindiv_notify_message = 1;

namespace {

// Falls back to 8 pixels while no font width is known, so that widths computed from it are not
// zero: 35 characters then make 280 pixels.
int char_width() { return Menu_font_width > 0 ? Menu_font_width : 8; }
int font_height() { return Menu_font_size > 0 ? Menu_font_size : 13; }

// The null test comes first because XtIsManaged needs a real widget, and a holder is null until
// its dialog is built.
bool shown(Widget dialog) { return dialog && XtIsManaged(dialog); }

// A dialog of the main window placed left character widths left of and up
// font sizes above the pointer; a negative count places it at the screen's
// left edge with its y allowed below 0.  The window manager's close runs close.
Widget annot_dialog(const char *name, const char *title, int left, int up, XtCallbackProc close,
                    XtPointer close_data) {
  Widget d = near_pointer_form_dialog(name, title, left < 0 ? 0 : left, up, close, close_data);
  if (left < 0) {
    Position x = 0, y = 0;
    // Only y is used from this call; x is computed and then dropped, as the dialog goes to 0. With
    // 5 as up and a 13 pixel font the offset is 65 pixels.
    place_near_pointer(Main_win[0], 0, up * font_height(), PLACE_CLAMP, PLACE_FREE, &x, &y);
    XtVaSetValues(d, XmNx, 0, XmNy, y, nullptr);
  }
  return d;
}

Widget grid(Widget parent, const char *name) {
  // A form, because the attachments made by annot_cell are form constraints and mean nothing to a
  // row column.
  return XtCreateManagedWidget(name, xmFormWidgetClass, parent, nullptr, 0);
}

// "Close" at the bottom of a dialog: hides *dialog.
void close_button(Widget parent, Widget *dialog) {
  Widget_args a;
  a.font();
  // The button gets the address of the holder, not the widget, so dialog must point to storage
  // that lasts as long as the button. The holder must already be set, since dialog_keys reads it
  // here.
  Widget close = add_button(parent, "Close", unmanage_rout, dialog, a.list(), a.count());
  dialog_keys(*dialog, nullptr, close);
}

void show_number(Widget w, const char *format, double value) {
  if (!w) return;
  char text[64];
  // format must take one double. Even the largest float under "%f" needs 47 characters with its
  // sign, which fits the buffer.
  snprintf(text, sizeof text, format, value);
  XmTextFieldSetString(w, text);
}

void show_int(Widget w, int value) {
  if (!w) return;
  char text[32];
  // Padded to four places: 12 is shown with two blanks before it.
  snprintf(text, sizeof text, "%4d", value);
  XmTextFieldSetString(w, text);
}

void show_text(Widget w, const char *text) {
  // A null text clears the field. The cast only satisfies Motif's non-const parameter; the field
  // keeps its own copy.
  if (w) XmTextFieldSetString(w, const_cast<char *>(text ? text : ""));
}

// ---- the editor's hooks ----------------------------------------------------------------

void fill_loca(const Annot_loca_fields *f) {
  // A hidden dialog is left stale; its opener has it filled again after managing it.
  if (!shown(Annotloca_dialog)) return;
  show_number(Annot_locax1_text, "%.3f", f->x);
  show_number(Annot_locay1_text, "%.3f", f->y);
  show_number(Annot_locax2_text, "%.3f", f->x2);
  show_number(Annot_locay2_text, "%.3f", f->y2);
  char vp[16];
  snprintf(vp, sizeof vp, "%d", f->viewport);
  show_text(Annot_relativeviewp_text, vp);
  // Labels and fields switch together. The X2/Y2 widgets and the viewport pair hang from the same
  // X field and start at the same left edge, so showing both sets would lay them over each other.
  for (Widget w : {Annot_locax2_lbl, Annot_locax2_text, Annot_locay2_lbl, Annot_locay2_text})
    annot_set_managed(w, f->show_x2 != 0);
  // Three cases: negative leaves the viewport pair as it is, 0 hides it, a positive value shows
  // it.
  if (f->show_viewport >= 0)
    for (Widget w : {Annot_relativeviewp_lbl, Annot_relativeviewp_text})
      annot_set_managed(w, f->show_viewport != 0);
}

void fill_textsizrot(float size, float rotation) {
  if (!shown(Annottextsizrot_dialog)) return;
  show_number(Annot_textsize_text, "%f", size);
  show_number(Annot_textrot_text, "%f", rotation);
}

void fill_logoscale(float x, float y) {
  if (!shown(Annotlogoscale_dialog)) return;
  show_number(Annot_logoscalex_text, "%f", x);
  show_number(Annot_logoscaley_text, "%f", y);
}

void fill_lgndtsize(int size) {
  if (shown(Annotlgndtsize_dialog)) show_int(Annot_lgndtsize_text, size);
}

void fill_lgndtformat(const char *format) {
  if (!shown(Annotlgndtformat_dialog)) return;
  // Refilling deletes every item and with it the selection, so no row is selected until the user
  // picks one.
  numformat_refresh_list_windep(Annot_lgndtformat_list);
  show_text(Annot_lgndtformat_text, format);
}

void show_defaults_notice() {
  // Returns at once when the notice is already built. Annot_defaultedit_notify is not consulted
  // here, so a call shows the notice whatever that flag holds.
  annot_gendefeditnotify_dialog();
  XtManageChild(Annot_defeditnotify_dialog);
}

// The chooser counts as the annotation's while it applies to annotation.
int color_shown() {
  // Managed alone is not enough: the chooser may be on screen with another Apply routine, and then
  // it does not belong to annotation.
  return Colorselect_dialog && XtIsManaged(Colorselect_dialog) &&
                 Colorselect_applyroutCB == annot_rgbselect_apply
             ? 1
             : 0;
}

void color_open(const float rgb[3]) { annot_displaycolor_dialog_windep(rgb[0], rgb[1], rgb[2]); }

void color_set(const float rgb[3]) {
  // Copies, because rgb_popup_color_values takes pointers to writable floats and rgb is const.
  float r = rgb[0], g = rgb[1], b = rgb[2];
  rgb_popup_color_values(&r, &g, &b, 1);
  colorsel_refresh_values();
}

// The colour the chooser's Apply took.
int color_get(float rgb[3]) {
  // Reads the chooser's stored values without asking whether it is on screen, so the result is 1
  // in every case.
  rgb[0] = Colorselect_red_extvalue;
  rgb[1] = Colorselect_grn_extvalue;
  rgb[2] = Colorselect_blu_extvalue;
  return 1;
}

// Both field hooks return the single buffer of annot_field_text: use or copy one answer before
// asking for the other.
const char *lgndtsize_field() { return annot_field_text(Annot_lgndtsize_text); }
const char *lgndtformat_field() { return annot_field_text(Annot_lgndtformat_text); }

}  // namespace

// A notice: the text, then "Okay" and the never-again button, either of
// which hides it after ok ran with client data 0 or 1.
Widget gen_notice_dialog(Widget *dialog, const char *name, const char *title, int left, int up,
              const char *base, const char *text, XtCallbackProc ok, bool left_aligned) {
  *dialog = annot_dialog(name, title, left, up, ok, (XtPointer)0);
  // base prefixes the name of every child: "AnnotGlbVsInfo" gives "AnnotGlbVsInfoRowCol",
  // "AnnotGlbVsInfoOkay" and so on, which are the names X resources see.
  Widget col = dialog_column(*dialog, (std::string(base) + "RowCol").c_str());
  Widget_args la;
  if (left_aligned) la.set(XmNalignment, XmALIGNMENT_BEGINNING);
  annot_label(col, (std::string(base) + "LabelG").c_str(), text, la);
  Widget row = dialog_row(col, (std::string(base) + "Buttons").c_str());
  Widget okay = nullptr;
  const struct {
    const char *suffix, *label;
  } buttons[2] = {{"Okay", "Okay"}, {"OkayAnd", "Okay and Do Not Notify Again."}};
  // k is a long so that it converts to a pointer without a change of size; the callback receives 0
  // for the first button and 1 for the second.
  for (long k = 0; k < 2; k++) {
    Widget b =
        XtarvCreateButton(row, (std::string(base) + buttons[k].suffix).c_str(), buttons[k].label,
                          XtarvPUSHBUTTON, ' ', ok, (XtPointer)k, nullptr, 0);
    // Xt runs callbacks in the order they were added, which is what puts the hiding after ok.
    // dialog is kept as client data, so it must point to a holder that outlives this call.
    XtAddCallback(b, XmNactivateCallback, unmanage_rout, dialog);
    if (k == 0) okay = b;
  }
  // Only the plain Okay is handed to dialog_keys, not the button that turns the notice off.
  dialog_keys(*dialog, okay, nullptr);
  return *dialog;
}


// Fills the editor's hook table, the editor's way to these widgets, so it has to run before the
// editor needs them. No dialog need exist yet: the fill hooks test their holder first, and the
// field hooks answer an empty string for a null widget.
void annot_dialogs_install() {
  Annot_windep.loca = fill_loca;
  Annot_windep.textsizrot = fill_textsizrot;
  Annot_windep.logoscale = fill_logoscale;
  Annot_windep.lgndtsize = fill_lgndtsize;
  Annot_windep.lgndtformat = fill_lgndtformat;
  Annot_windep.defaults_notice = show_defaults_notice;
  Annot_windep.color_shown = color_shown;
  Annot_windep.color_open = color_open;
  Annot_windep.color_set = color_set;
  Annot_windep.color_get = color_get;
  Annot_windep.lgndtsize_field = lgndtsize_field;
  Annot_windep.lgndtformat_field = lgndtformat_field;
  annot_text_dialog_install();
}

// ---- builders ----------------------------------------------------------------------------

void annot_genlocation_dialog() {
  // Closing only unmanages the dialog, so a set holder means the widgets still exist. Building
  // again would overwrite the holders and leave the first set unreachable.
  if (Annotloca_dialog) return;
  Annotloca_dialog = annot_dialog("AnnoLocaDialog", "Annotation Item Location", -1, 5,
                                  unmanage_rout, &Annotloca_dialog);
  Widget col = dialog_column(Annotloca_dialog, "AnnotLocaRowCol");
  annot_label(col, "AnnotLocaDirLabel",
              "Positions are given as a     \nfraction(0.0-1.0) of X and Y.");
  Widget g = grid(col, "AnnotLocaForm");
  // Each cell names the neighbours it attaches to, so the widgets must be created in this order:
  // left to right in the first row, then the second. The client data 1 to 4 is the field number
  // that annot_loca_chngCB expects.
  Widget xl = annot_label(g, "AnnotLocaXLabel", "X", annot_cell(nullptr, nullptr));
  Annot_locax1_text =
      annot_field(g, "AnnotXLocText", 11, 11, annot_loca_chngCB, 1, annot_cell(nullptr, xl));
  Widget yl = annot_label(g, "AnnotLocaYLabel", "Y", annot_cell(nullptr, Annot_locax1_text));
  Annot_locay1_text =
      annot_field(g, "AnnotYLocText", 11, 11, annot_loca_chngCB, 2, annot_cell(nullptr, yl));
  Annot_locax2_lbl =
      annot_label(g, "AnnotLocaX2Label", "X2", annot_cell(Annot_locax1_text, nullptr));
  // Aligned with the left edge of the X field above it, so the columns match although the labels
  // "X" and "X2" differ in width.
  Annot_locax2_text = annot_field(g, "AnnotX2LocText", 11, 11, annot_loca_chngCB, 3,
                                  annot_cell(Annot_locax1_text, nullptr, Annot_locax1_text));
  Annot_locay2_lbl =
      annot_label(g, "AnnotLocaY2Label", "Y2", annot_cell(Annot_locax1_text, Annot_locax2_text));
  Annot_locay2_text = annot_field(g, "AnnotYLoc2Text", 11, 11, annot_loca_chngCB, 4,
                                  annot_cell(Annot_locax1_text, nullptr, Annot_locay1_text));
  Annot_relativeviewp_lbl = annot_label(g, "AnnotRelativeViewpLabel", "Relative To Viewport",
                                        annot_cell(Annot_locax1_text, nullptr));
  // At most three characters can be typed, so the largest number a user can enter is 999. The
  // client data is not read by the callback.
  Annot_relativeviewp_text =
      annot_field(g, "AnnotRelativeViewpText", 3, 3, annot_relativeviewp_chngCB, 0,
                  annot_cell(Annot_locax1_text, Annot_relativeviewp_lbl));
  // the second row shows X2 and Y2 or the viewport, as the selection asks
  for (Widget w : {Annot_relativeviewp_lbl, Annot_relativeviewp_text}) XtUnmanageChild(w);
  close_button(col, &Annotloca_dialog);
}

void annot_genselectall_dialog() {
  if (Annot_selectall_dialog) return;
  Annot_selectall_dialog = annot_dialog("AnnoSelectAllDialog", "Annotation Selection Options", -1,
                                        5, unmanage_rout, &Annot_selectall_dialog);
  XtVaSetValues(Annot_selectall_dialog, XmNwidth, 35 * char_width(), nullptr);
  Widget col = dialog_column(Annot_selectall_dialog, "AnnotSelectAllRowCol");
  // kind is the number handed to annot_selectall: 0 text, 1 lines, 2 legends, 3 logos. The
  // deselect row carries a 0 that its callback ignores.
  const struct {
    const char *name;
    XtCallbackProc cb;
    long kind;
  } rows[] = {{"  Deselect All Annotation  ", annot_deselectallCB, 0},
              {"  Select All Text  ", annot_selectallCB, 0},
              {"  Select All Lines  ", annot_selectallCB, 1},
              {"  Select All Legends  ", annot_selectallCB, 2},
              {"  Select All Logos  ", annot_selectallCB, 3}};
  for (const auto &r : rows) {
    Widget_args a;
    a.font();
    add_button(col, r.name, r.cb, (XtPointer)r.kind, a.list(), a.count());
  }
  close_button(col, &Annot_selectall_dialog);
}

void annot_gentextsizrot_dialog() {
  if (Annottextsizrot_dialog) return;
  Annottextsizrot_dialog = annot_dialog("AnnoTextSizRotDialog", "Annotation Text Size/Rotation", 40,
                                        5, unmanage_rout, &Annottextsizrot_dialog);
  Widget col = dialog_column(Annottextsizrot_dialog, "AnnoTextSizRotRowCol");
  Widget g = grid(col, "AnnoTextSizRotForm");
  // The client data 7 and 8 given to the two fields below is not read by annot_textgen_chngCB,
  // which takes both fields whichever one sent it.
  Widget sl = annot_label(g, "AnnoTextSizLabel", "Size", annot_cell(nullptr, nullptr));
  // the size field is aligned over the rotation field, which follows the longer label
  Annot_textsize_text =
      annot_field(g, "AnnoTextSizText", 11, 11, annot_textgen_chngCB, 7, annot_cell(nullptr, sl));
  Widget rl = annot_label(g, "AnnoTextRotLabel", "Rotation(Degrees)",
                          annot_cell(Annot_textsize_text, nullptr));
  Annot_textrot_text = annot_field(g, "AnnoTextRotText", 11, 11, annot_textgen_chngCB, 8,
                                   annot_cell(Annot_textsize_text, rl));
  // Has to wait until the rotation field exists. It replaces the attachment to the "Size" label,
  // and the offset of 0 clears the 5 that annot_cell set. There is no loop: the rotation field
  // depends on the size field vertically, the size field on the rotation field horizontally.
  XtVaSetValues(Annot_textsize_text, XmNleftAttachment, XmATTACH_OPPOSITE_WIDGET, XmNleftWidget,
                Annot_textrot_text, XmNleftOffset, 0, nullptr);
  close_button(col, &Annottextsizrot_dialog);
}

void annot_genlogoscale_dialog() {
  if (Annotlogoscale_dialog) return;
  Annotlogoscale_dialog = annot_dialog("AnnoLogoScaleDialog", "Annotation Logo Scaling", 40, 5,
                                       unmanage_rout, &Annotlogoscale_dialog);
  Widget col = dialog_column(Annotlogoscale_dialog, "AnnoLogoScaleRowCol");
  annot_label(col, "AnnotLogoScaleDirLabel", "Scale values are positive real numbers.");
  Widget g = grid(col, "AnnoLogoScaleForm");
  Widget xl = annot_label(g, "AnnotLogoScaleXLabel", "X", annot_cell(nullptr, nullptr));
  Annot_logoscalex_text = annot_field(g, "AnnotLogoScaleXText", 11, 11, annot_logoscale_chngCB, 0,
                                      annot_cell(nullptr, xl));
  Widget yl =
      annot_label(g, "AnnotLogoScaleXLabel", "Y", annot_cell(Annot_logoscalex_text, nullptr));
  // Given both yl and an aligned widget, annot_cell uses the aligned one, so this field starts
  // under the X field.
  Annot_logoscaley_text = annot_field(g, "AnnotLogoScaleYText", 11, 11, annot_logoscale_chngCB, 0,
                                      annot_cell(Annot_logoscalex_text, yl, Annot_logoscalex_text));
  close_button(col, &Annotlogoscale_dialog);
}

void annot_genlgndtsize_dialog() {
  if (Annotlgndtsize_dialog) return;
  Annotlgndtsize_dialog = annot_dialog("AnnoLgndSizeDialog", "Legend Text Size", 40, 3,
                                       unmanage_rout, &Annotlgndtsize_dialog);
  Widget col = dialog_column(Annotlgndtsize_dialog, "AnnoLgndSizeRowCol");
  Widget row = dialog_row(col, "AnnoLgndSizeRow");
  annot_label(row, "AnnoLgndSizeLabel", "Legend Text Size");
  // Four columns are shown, but up to 11 characters can be typed and scroll within the field.
  Annot_lgndtsize_text = annot_field(row, "AnnoLgndSizeText", 4, 11, annot_lgndtsize_chngCB, 0);
  close_button(col, &Annotlgndtsize_dialog);
}

void annot_genlgndtformat_dialog() {
  if (Annotlgndtformat_dialog) return;
  Annotlgndtformat_dialog = annot_dialog("AnnoLgndFormatDialog", "Legend Text Format", 50, 8,
                                         unmanage_rout, &Annotlgndtformat_dialog);
  // 55 character widths, which its narrower contents must not shrink.
  XtVaSetValues(Annotlgndtformat_dialog, XmNwidth, 55 * char_width(), XmNresizePolicy,
                XmRESIZE_GROW, nullptr);
  Widget col = dialog_column(Annotlgndtformat_dialog, "AnnoLgndFormatRowCol");
  XtVaSetValues(col, XmNleftOffset, 30, nullptr);
  annot_label(col, "AnnoLgndFormatListLabel", "Format Selection List");
  // The list and the fields each sit in a row of their own: a vertical
  // column stretches its children to its width, and these keep theirs.  The
  // list's row is a form: a row column gives a list of constant width the
  // scrolled window's own small default, two rows of five letters.
  Widget list_row =
      XtCreateManagedWidget("AnnoLgndFormatListRow", xmFormWidgetClass, col, nullptr, 0);
  // 15 character widths, 120 pixels at the fallback width of 8, with four rows visible at a time.
  Annot_lgndtformat_list = annot_list(list_row, "AnnoLgndFormatList", 15, 4,
                                      annot_lgndt_chooseformatCB, annot_cell(nullptr, nullptr));
  // This field edits the format of the selected list row, while the lower one holds the format the
  // legends use. Both carry the same widget name, so a resource set by that name reaches both.
  Annot_lgndformatdispl_text = annot_field(dialog_row(col, "AnnoLgndFormatChosenRow"),
                                           "AnnoLgndFormatText", 11, 11,
                                           annot_lgndtlistformat_chngCB, 0);
  annot_label(col, "AnnoLgndFormatLabel", "Legend Text Format");
  Annot_lgndtformat_text = annot_field(dialog_row(col, "AnnoLgndFormatInUseRow"),
                                       "AnnoLgndFormatText", 10, 11, annot_lgndtformat_chngCB, 0);
  close_button(col, &Annotlgndtformat_dialog);
}

static const char Glbvs_text[] =
    "You have just turned ON annotation object visibility for which  \n"
    "the corresponding global visibility toggle has been turned off. \n"
    "If you wish to see the affect of turning this toggle on you will\n"
    "need to turn the global toggle ON in the icons below.  There is \n"
    "a global toggle for legend visibility and another that controls \n"
    "visibility for the rest of the annotation objects.";

static const char Defedit_text[] =
    "****  You have just edited an annotation default attribute. ****\n"
    "If you change an attribute with no annotation types selected you are\n"
    "changing the default for that annotation type associated with the icon.\n"
    "This allows you to change an attribute that every new annotation will\n"
    "use from this point on. For example, if you want all new text to have\n"
    "a larger text size then increase the text size with no text selected.";

void annot_genglobalvsindivinfo_dialog() {
  if (Annot_glbvsindivinfo_dialog) return;
  // false leaves the text with the label's default centring; the defaults notice passes true to
  // start its lines at the left.
  gen_notice_dialog(&Annot_glbvsindivinfo_dialog, "AnnotGlbVsInfoDialog",
         "Global Vis. vs. Per Annotation Item Vis. Information", 50, 4, "AnnotGlbVsInfo",
         Glbvs_text, annot_glbvsindivinfo_mesgokCB, false);
}

void annot_gendefeditnotify_dialog() {
  if (Annot_defeditnotify_dialog) return;
  gen_notice_dialog(&Annot_defeditnotify_dialog, "AnnotDefEdNotifyDialog",
         "Information - Editing Annotation Defaults", 40, 4, "AnnotDefEdNotify", Defedit_text,
         annot_defedit_mesgokCB, true);
}

// ---- openers -----------------------------------------------------------------------------

static void open_dialog(void (*build)(), const Widget *dialog, void (*fill)()) {
  // dialog points to the holder because the holder may be null until build has run. Filling comes
  // last, since the fill hooks return early for a dialog that is not managed.
  build();
  XtManageChild(*dialog);
  if (fill) fill();
}

void annot_loca_manageCB(Widget, XtPointer, XtPointer) {
  open_dialog(annot_genlocation_dialog, &Annotloca_dialog, annot_loca_init);
}
void annot_selectall_manageCB(Widget, XtPointer, XtPointer) {
  // Has no fields to fill, hence the null fill.
  open_dialog(annot_genselectall_dialog, &Annot_selectall_dialog, nullptr);
}
void annot_textsizrot_manageCB(Widget, XtPointer, XtPointer) {
  open_dialog(annot_gentextsizrot_dialog, &Annottextsizrot_dialog, annot_textsizrot_init);
}
void annot_logoscale_manageCB(Widget, XtPointer, XtPointer) {
  open_dialog(annot_genlogoscale_dialog, &Annotlogoscale_dialog, annot_logoscale_init);
}
void annot_lgndtsize_manageCB(Widget, XtPointer, XtPointer) {
  open_dialog(annot_genlgndtsize_dialog, &Annotlgndtsize_dialog, annot_lgndtsize_init);
}
void annot_lgndtformat_manageCB(Widget, XtPointer, XtPointer) {
  open_dialog(annot_genlgndtformat_dialog, &Annotlgndtformat_dialog, annot_lgndtformat_init);
}

// ---- fields and buttons ------------------------------------------------------------------

void annot_loca_chngCB(Widget, XtPointer client, XtPointer) {
  const int t = (int)(long)client;
  // t is the number of the field in which Return was pressed, counted from 1; t - 1 is its index
  // in fields and values.
  if (t < 1 || t > 4) return;
  const int counts[4] = {Annot_wrking_textcnt, Annot_wrking_linecnt, Annot_wrking_logocnt,
                         Annot_wrking_lgndcnt};
  // Both tests are needed to tell one item from several. Two texts give kinds 1 with several true;
  // one text and one line give kinds 2 with several false. Nothing selected gives 0 and false,
  // which counts as the defaults.
  int kinds = 0;
  bool several = false;
  for (int c : counts) {
    if (c > 0) kinds++;
    if (c > 1) several = true;
  }
  const Widget fields[4] = {Annot_locax1_text, Annot_locay1_text, Annot_locax2_text,
                            Annot_locay2_text};
  // One item (or the defaults) takes all four fields; several items take
  // the changed field's value, passed at that field's place.
  float values[4] = {};
  // The reader gathers the outcome of all the reads. With two texts selected and t 3, only X2 is
  // read, into values[2], and the other three stay 0; t tells the editor which value counts.
  Field_reader read;
  for (int f = 0; f < 4; f++)
    if ((kinds <= 1 && !several) || f == t - 1) values[f] = read.read(fields[f]);
  // One refused field drops the whole change, so a good X is not applied beside a bad Y.
  if (read.ok()) annot_attr_updt(ANNOT_CHG_LOCATION, values, t);
}

void annot_relativeviewp_chngCB(Widget, XtPointer, XtPointer) {
  Field_reader f;
  const float viewport = f.read(Annot_relativeviewp_text, whole_range());
  if (!f.ok()) return;
  // The order decides the message: with only a line selected the user is told that no text is
  // selected, with a text and a line that only text can be tied.
  if (Annot_wrking_textcnt == 0) {
    disperr("No text annotation selected to tie to a viewport.");
    return;
  }
  if (Annot_wrking_linecnt > 0 || Annot_wrking_logocnt > 0 || Annot_wrking_lgndcnt > 0) {
    disperr("Only text annotation can be tied to a viewport.");
    return;
  }
  // Code 9 selects the viewport, where 1 to 4 select a coordinate. Here the pointer leads to a
  // single float, not to four.
  annot_attr_updt(ANNOT_CHG_LOCATION, &viewport, 9);
}

void annot_deselectallCB(Widget, XtPointer, XtPointer) { annot_deselectall(); }
void annot_selectallCB(Widget, XtPointer kind, XtPointer) { annot_selectall((int)(long)kind); }

void annot_textgen_chngCB(Widget, XtPointer, XtPointer) {
  // Each field on its own: a refused size leaves the rotation to apply.
  float size = 0.0f, rotation = 0.0f;
  // Return in either field comes here and both are read, so changing the size also applies the
  // rotation shown.
  if (number_field_float(Annot_textsize_text, nullptr, &size))
    annot_attr_updt(ANNOT_CHG_TEXT_SIZE, &size, 0);
  if (number_field_float(Annot_textrot_text, nullptr, &rotation))
    annot_attr_updt(ANNOT_CHG_ROTATION, &rotation, 0);
}

void annot_logoscale_chngCB(Widget, XtPointer, XtPointer) {
  Field_reader f;
  // A braced list is evaluated from left to right, so X is read before Y. Both must be accepted,
  // as the editor gets them as one pair.
  const float scale[2] = {f.read(Annot_logoscalex_text), f.read(Annot_logoscaley_text)};
  if (f.ok()) annot_attr_updt(ANNOT_CHG_LOGO_SCALE, scale, 0);
}

void annot_lgndtsize_chngCB(Widget, XtPointer, XtPointer) {
  // The editor's routine takes no value, so the text is checked while it is still in the field;
  // the lgndtsize_field hook gives the editor that same text.
  if (number_field_check(Annot_lgndtsize_text, whole_range())) annot_lgndtsize_chng();
}

void annot_lgndt_chooseformatCB(Widget, XtPointer, XtPointer) {
  const int p = list_selected_position(Annot_lgndtformat_list);
  // List positions count from 1 and table rows from 0: the third row is position 3 and
  // Number_formats[2]. No selection arrives as -1 and stops here.
  if (p < 1 || p > NUMBER_FORMAT_ROWS) return;
  show_text(Annot_lgndformatdispl_text, Number_formats[p - 1].format);
  // The format in use must be in its field before annot_lgndtformat_chng runs, because that call
  // carries no argument and the editor's hook reads this field.
  show_text(Annot_lgndtformat_text, Number_formats[p - 1].format);
  annot_lgndtformat_chng();
}

void annot_lgndtlistformat_chngCB(Widget, XtPointer, XtPointer) {
  // Taken before the format is changed, because the refill that follows deletes the items and
  // their selection.
  const int p = list_selected_position(Annot_lgndtformat_list);
  // Position 3 edits row 2; without a selection the row passed is -1. A negative answer means the
  // format was not taken, and the list is left as it was.
  if (numformat_modify_format(p > 0 ? p - 1 : -1, annot_field_text(Annot_lgndformatdispl_text), 0) <
      0)
    return;
  numformat_list_reselect(Annot_lgndtformat_list, p);
}

void annot_lgndtformat_chngCB(Widget, XtPointer, XtPointer) { annot_lgndtformat_chng(); }

void annot_glbvsindivinfo_mesgokCB(Widget, XtPointer never_again, XtPointer) {
  // The client data is a flag, not an address: 0 from Okay and from the window manager's close, 1
  // from the never-again button.
  if (never_again) Annot_glbvsindiv_notify_message = 0;
}

void annot_defedit_mesgokCB(Widget, XtPointer never_again, XtPointer) {
  if (never_again) Annot_defaultedit_notify = 0;
}

void annot_globalvsindiv_infopopup_windep() {
  // Tested before building, so once the notice is turned off its dialog is not created at all.
  if (!Annot_glbvsindiv_notify_message) return;
  annot_genglobalvsindivinfo_dialog();
  XtManageChild(Annot_glbvsindivinfo_dialog);
}

void annot_displaycolor_dialog_windep(float red, float green, float blue) {
  // annot_rgbselect_apply does double duty: it is the Apply routine and the mark by which
  // color_shown knows the chooser is open for annotation.
  gen_colorselect_dialog(Main_win[0], nullptr, nullptr, nullptr, "%4.2f", red, green, blue,
                         annot_rgbselect_apply, 2, 1);
}

// ---- pieces shared with the text annotation dialog ---------------------------------------

Widget annot_field(Widget parent, const char *name, int columns, int maxlen, XtCallbackProc cb,
                   long client, Widget_args a) {
  // a is a copy that already holds the caller's attachments; the field's own settings are added to
  // it, so one list creates the widget in its place.
  a.set(XmNmaxLength, maxlen).set(XmNcursorPositionVisible, False).font();
  // With columns 0 or less the width is left to the widget's default and its attachments.
  if (columns > 0) a.set(XmNcolumns, columns);
  Widget w = XtCreateManagedWidget(name, xmTextFieldWidgetClass, parent, a.list(), a.count());
  return text_on_enter(w, cb, client);
}

Widget annot_label(Widget parent, const char *name, const char *text, Widget_args a) {
  XmString s = qvn_xmstring(text);
  a.set(XmNlabelString, s).font();
  Widget w = XtCreateManagedWidget(name, xmLabelGadgetClass, parent, a.list(), a.count());
  // The gadget copies its label when created, so the string is released here, but not before the
  // creation call has used it.
  XmStringFree(s);
  return w;
}

Widget annot_list(Widget parent, const char *name, int width, int rows, XtCallbackProc choose,
                  Widget_args a) {
  // Two argument lists are needed: la is for the list itself, a for the scrolled window around it,
  // which is the child that the parent form lays out.
  Widget_args la;
  la.set(XmNvisibleItemCount, rows).set(XmNselectionPolicy, XmSINGLE_SELECT).font();
  // The constant policy keeps the width when a longer item arrives; Motif's default would let the
  // list grow. A width of 0 or less leaves both settings out.
  if (width > 0) la.set(XmNwidth, width * char_width()).set(XmNlistSizePolicy, XmCONSTANT);
  Widget l = XmCreateScrolledList(parent, const_cast<char *>(name), la.list(), la.count());
  // XmCreateScrolledList returns the inner list, and its parent is the scrolled window.
  Widget sw = XtParent(l);
  XtSetValues(sw, a.list(), a.count());
  if (choose) XtAddCallback(l, XmNsingleSelectionCallback, choose, nullptr);
  // The list is created unmanaged, so it is shown only after the attachments and the callback are
  // in place.
  XtManageChild(l);
  return l;
}

Widget_args annot_cell(Widget top, Widget left, Widget aligned) {
  Widget_args a;
  // Without a widget above, the cell hangs from the top of the form; either way 5 pixels are left
  // free.
  if (top)
    a.attach(XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, top, XmNtopOffset, 5);
  else
    a.attach(XmNtopAttachment, XmATTACH_FORM, nullptr, nullptr, XmNtopOffset, 5);
  // aligned wins over left when both are given, and with neither the cell starts at the form's
  // left edge. The aligned case sets no offset, so the edges meet exactly.
  if (aligned)
    a.attach(XmNleftAttachment, XmATTACH_OPPOSITE_WIDGET, XmNleftWidget, aligned);
  else if (left)
    a.attach(XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, left, XmNleftOffset, 5);
  else
    a.attach(XmNleftAttachment, XmATTACH_FORM, nullptr, nullptr, XmNleftOffset, 5);
  return a;
}

const char *annot_field_text(Widget w) {
  // One buffer serves every call, so a returned pointer holds its text only until the next call.
  // The caller must not free it.
  static std::string kept;
  kept.clear();
  if (!w) return kept.c_str();
  char *t = XmTextFieldGetString(w);
  kept = t ? t : "";
  // Motif hands out an allocated copy, which is released once kept has taken the text.
  XtFree(t);
  return kept.c_str();
}

void annot_set_managed(Widget w, bool on) {
  if (!w) return;
  if (on)
    XtManageChild(w);
  else
    XtUnmanageChild(w);
}

// ---- number-format lists -----------------------------------------------------------------

void numformat_refresh_list_windep(Widget list) {
  if (!list) return;
  XmListDeleteAllItems(list);
  // Stops at the first row with an empty format, so the items shown are rows 0, 1, 2 and on
  // without a gap. That keeps list position p equal to table row p - 1, on which the list
  // callbacks rely.
  for (int r = 0; r < NUMBER_FORMAT_ROWS && Number_formats[r].format[0]; r++) {
    char sample[64];
    numformat_sample(r, sample, sizeof sample);
    XmString s = qvn_xmstring(sample);
    // Position 0 appends at the end, which keeps the items in table order. The list copies the
    // string, so it can be freed next.
    XmListAddItemUnselected(list, s, 0);
    XmStringFree(s);
  }
}

void numformat_list_reselect(Widget list, int position) {
  if (!list) return;
  // Must come before the selection, as refilling would clear it again.
  numformat_refresh_list_windep(list);
  // True makes Motif run the list's selection callback. In the legend format list that is
  // annot_lgndt_chooseformatCB, so an edited format is copied to both fields and passed on to the
  // editor.
  XmListSelectPos(list, position, True);
  // Moves the keyboard position as well, so that arrow keys continue from the selected row.
  XmListSetKbdItemPos(list, position);
}

int list_selected_position(Widget list) {
  int *positions = nullptr, n = 0;
  // Motif allocates the array only when something is selected, so the early return has nothing to
  // free.
  if (!list || !XmListGetSelectedPos(list, &positions, &n) || n < 1) return -1;
  // The lists made by annot_list allow a single selection, so the first position is the only one.
  // It is read before the array is freed.
  const int p = positions[0];
  XtFree(reinterpret_cast<char *>(positions));
  return p;
}
