// The image dialogs (see image_dialogs.h).  Both are built on first use and
// only hidden afterwards; the logic of their Okay is in output/image_dialog.
#include "output/ui/image_dialogs.h"

#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/List.h>
#include <Xm/Protocols.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <algorithm>
#include <utility>
#include <vector>
#include <cstdio>
#include <string>

#include "anim/anim_window.h"
#include "anim/ui/qintr_flipbook_intf.h"
#include "anim/ui/qintr_keyframe_intf.h"
#include "derived/ui/section_widgets.h"
#include "output/image_dialog.h"
#include "output/image_settings.h"
#include "output/output_drivers.h"
#include "ui/dialog_frame.h"
#include "ui/general_windep.h"
#include "ui/help_menu.h"
#include "ui/interf_init.h"
#include "ui/mainwin_state.h"
#include "ui/number_field.h"
#include "ui/textc_windep.h"
#include "ui/widget_helpers.h"

// Builds the print/save dialog and the format dialog, fills them from the stored image settings,
// and turns what they hold into one entry for imagesavprnt_apply_entry. The widgets are shared
// globals, and a null pointer means that the dialog owning them is not built yet. On Okay,
// imagesavprnt_apply gathers the widgets with read_entry, checks the numbers with numbers_typed
// and passes the entry on; the outcome decides whether the dialog closes. The init functions do
// nothing until the matching gen function has run. Picking a row in the format list rearranges the
// option forms and refills them from the stored settings.
Widget Imagesavprnt_dialog = nullptr, Imageformat_dialog = nullptr;
Widget Imagesavprnt_type_list = nullptr, Imagesavprnt_format_label = nullptr;
Widget Imagesavprnt_file_tggl = nullptr, Imagesavprnt_file_text = nullptr;
Widget Imagesavprnt_printer_tggl = nullptr, Imagesavprnt_printer_text = nullptr;
Widget Imagesavprnt_convertclr_tggl = nullptr, Imagesavprnt_showplotonly_tggl = nullptr;
Widget Imagesavprnt_wintype_optmen = nullptr, Imagesavprnt_winx_text = nullptr,
       Imagesavprnt_winy_text = nullptr;
Widget Imagesavprnt_color_tggl = nullptr, Imagesavprnt_bw_tggl = nullptr;
Widget Imagesavprnt_portrait_tggl = nullptr, Imagesavprnt_landscape_tggl = nullptr;
Widget Imagesavprnt_saturation_text = nullptr, Imagesavprnt_scale_text = nullptr,
       Imagesavprnt_gamma_text = nullptr, Imagesavprnt_quality_text = nullptr;
Widget Imagesavprnt_posttype_optmen = nullptr, Imagesavprnt_eps_tggl = nullptr,
       Imagesavprnt_preview_tggl = nullptr;
Widget Imagesavprnt_cull_tggl = nullptr, Imagesavprnt_subd_tggl = nullptr;
Widget Imagesavprnt_pclmodel_optmen = nullptr, Imagesavprnt_sqvtype_optmen = nullptr;
// Indexed by the F_ constants below, which are also the bit numbers in the mask from
// imagesavprnt_forms_shown. Slot 0 doubles as the sign that the forms have been built.
Widget Imagesavprnt_optforms[9] = {};

// The row's value travels as client data: the row's callback receives it as its client argument,
// and shown_value reads it back from the table. The cast goes through long so that the integer has
// a pointer's width.
#define ROW(label, mnemonic, cb, value) \
  {label, mnemonic, cb, (XtPointer)(long)(value), XtarvPUSHBUTTON, 0, nullptr}
// Here row number and value agree, so imagesavprnt_init can select a row by passing the stored
// size as an index. Reordering the rows would break that.
Menu_item_rec Imagesavprnt_wintype_menu[3] = {
    ROW("Normal", 'N', imagesavprnt_wintype_chngCB, 0),
    ROW("Full", 'F', imagesavprnt_wintype_chngCB, 1),
    ROW("User Defined", 'U', imagesavprnt_wintype_chngCB, 2)};
// The values run against the row order: Move/Draw is row 0 with value 1, Image Pixels is row 1
// with value 0. This menu therefore has to be set by value and read through shown_value, not by
// index.
Menu_item_rec Imagesavprnt_postmvimg_menu[2] = {
    ROW("Move/Draw", 'M', imagesavprnt_optposttype_chngCB, 1),
    ROW("Image Pixels", 'I', imagesavprnt_optposttype_chngCB, 0)};
Menu_item_rec Imagesavprnt_sqvtype_menu[2] = {ROW("RLE", 'R', imagesavprnt_optsqvtype_chngCB, 0),
                                              ROW("JPEG", 'J', imagesavprnt_optsqvtype_chngCB, 1)};
// These rows have no callback; the choice is read when Okay is pressed. The count of 13 is
// repeated where the menu is created, and the limit of 12 where imageformat_init checks the stored
// model, so a new model means changing all three.
Menu_item_rec Pcl_printer_models[13] = {
    ROW("LaserJet", 'L', nullptr, 0),       ROW("LaserJet +", 'L', nullptr, 1),
    ROW("LaserJet 500 +", 'L', nullptr, 2), ROW("LaserJet II", 'L', nullptr, 3),
    ROW("LaserJet IIp", 'L', nullptr, 4),   ROW("LaserJet III", 'L', nullptr, 5),
    ROW("LaserJet 4", 'L', nullptr, 6),     ROW("LaserJet 4L", 'L', nullptr, 7),
    ROW("DeskJet 500", 'D', nullptr, 8),    ROW("DeskJet 500c", 'D', nullptr, 9),
    ROW("DeskJet 550", 'D', nullptr, 10),   ROW("DeskJet 550c", 'D', nullptr, 11),
    ROW("DeskJet 1200c", 'D', nullptr, 12)};
#undef ROW

namespace {

// The order is fixed by the mask bits: F_GAMMA is 5, so its form is shown when bit 32 is set.
// Inserting a name in the middle shifts the forms after it.
enum { F_SQV, F_GENERAL, F_SATURATION, F_LAYOUT, F_SCALE, F_GAMMA, F_POSTSCRIPT, F_PCL, F_QUALITY };
Widget X_label = nullptr, Y_label = nullptr;

// The text field returns an allocated copy, which is copied again into the string and then freed
// here. A null result reads as empty text.
std::string field(Widget w) {
  char *t = XmTextFieldGetString(w);
  std::string s = t ? t : "";
  XtFree(t);
  return s;
}
void set_field(Widget w, const char *fmt, double v) {
  char t[64];
  snprintf(t, sizeof t, fmt, v);
  XmTextFieldSetString(w, t);
}
// A width in the format pads with blanks, so "%5d" turns 640 into two blanks followed by 640.
void set_field_int(Widget w, const char *fmt, int v) {
  char t[64];
  snprintf(t, sizeof t, fmt, v);
  XmTextFieldSetString(w, t);
}
// A toggle that is not built yet counts as off, so callers need no null test of their own.
bool on(Widget t) { return t && XmToggleButtonGetState(t); }
// Without notify the toggle's callback does not run. The callbacks here that set toggles depend on
// this, since otherwise setting one of a pair would call back into the handler of the other.
void set_on(Widget t, bool v, bool notify = false) {
  if (t) XmToggleButtonSetState(t, v ? True : False, notify ? True : False);
}
// Returns the value of the selected row, not its index: with Move/Draw selected the index is 0 and
// the result 1. When the menu reports no current row, the first row's value is used.
int shown_value(Widget optmenu, Menu_item_rec *rows) {
  int i = XtarvOptionMenuCurrentState(optmenu, rows);
  return i < 0 ? (int)(long)rows[0].client_data : (int)(long)rows[i].client_data;
}
Widget row(Widget parent, const char *name) {
  return XtVaCreateManagedWidget(name, xmRowColumnWidgetClass, parent, XmNorientation,
                                 XmHORIZONTAL, nullptr);
}
Widget text(Widget parent, const char *name, int columns) {
  Widget w = XtVaCreateManagedWidget(name, xmTextFieldWidgetClass, parent, XmNcolumns, columns,
                                     nullptr);
  XtAddCallback(w, XmNfocusCallback, XtarvTextFocus, nullptr);
  XtAddCallback(w, XmNlosingFocusCallback, XtarvTextUnfocus, nullptr);
  return w;
}
Widget toggle(Widget parent, const char *name, const char *label, XtCallbackProc cb) {
  // A toggle without an action gets an empty handler, so dialog_toggle is never passed a null
  // callback from here.
  return dialog_toggle(parent, name, label, cb ? cb : [](Widget, XtPointer, XtPointer) {}, 0);
}
Widget option_menu(Widget parent, const char *name, const char *title, Menu_item_rec *rows, int n) {
  Widget m = XtarvCreateOptionMenu(parent, name, title, nullptr, 0, rows, n, 0);
  XtManageChild(m);
  return m;
}
// Returns the text field, not the row around it. Making the result insensitive therefore leaves
// its label as it was.
Widget labelled_text(Widget parent, const char *name, const char *label, int columns) {
  Widget r = row(parent, (std::string(name) + "Row").c_str());
  section_label(r, (std::string(name) + "Label").c_str(), label);
  return text(r, name, columns);
}
// Positions count from 1, so 0 can stand for no selection, which is also the answer before the
// list exists. Callers subtract 1 to index Bkupimg_tbl.
int selected_position() {
  int *pos = nullptr, n = 0;
  int p = 0;
  if (Imagesavprnt_type_list && XmListGetSelectedPos(Imagesavprnt_type_list, &pos, &n) && n > 0)
    p = pos[0];
  // The position array is allocated by the list and owned by the caller; when nothing was selected
  // the pointer is still null, which XtFree accepts.
  XtFree(reinterpret_cast<char *>(pos));
  return p;
}

// Only type 2, User Defined, lets X and Y be typed; for the other sizes both fields and their
// labels are greyed.
void wintype_sens(int type) {
  const Boolean s = type == 2 ? True : False;
  for (Widget w : {Imagesavprnt_winx_text, Imagesavprnt_winy_text, X_label, Y_label})
    if (w) XtSetSensitive(w, s);
}
// For PostScript, type 0 (Image Pixels) allows the saturation and greys culling and subdivision,
// while type 1 (Move/Draw) does the reverse. For any other format code all three stay sensitive.
// The widgets are not tested for null, so the option forms must exist.
void postscript_sens(int type, int code) {
  const bool ps = code == IMG_POSTSCRIPT;
  XtSetSensitive(Imagesavprnt_saturation_text, !ps || type == 0 ? True : False);
  XtSetSensitive(Imagesavprnt_cull_tggl, !ps || type == 1 ? True : False);
  XtSetSensitive(Imagesavprnt_subd_tggl, !ps || type == 1 ? True : False);
}
void postencaps_sens() {
  XtSetSensitive(Imagesavprnt_preview_tggl, on(Imagesavprnt_eps_tggl) ? True : False);
}

// Shows the option forms the format uses.
void arrange_forms(int code, int sprolix_type) {
  const int shown = imagesavprnt_forms_shown(code, sprolix_type);
  // A negative mask means there is no arrangement for this format, and the forms stay as they
  // were.
  if (shown < 0) return;
  for (int f = 0; f < 9; f++) {
    // The saturation form is skipped whatever its bit says, so it stays managed as opt_form
    // created it. Whether its field can be used is left to postscript_sens.
    if (f == F_SATURATION) continue;
    // A mask of 34, for example, has bits 1 and 5 set: the general and gamma forms are managed and
    // the others, saturation apart, are unmanaged.
    if (shown & (1 << f)) XtManageChild(Imagesavprnt_optforms[f]);
    else XtUnmanageChild(Imagesavprnt_optforms[f]);
  }
}

// Stored in Image_format_list_selection once the list exists, so that the selected position can be
// asked for through that pointer.
int list_selection() { return selected_position(); }

// The options column keeps the size of the largest arrangement any format
// shows, so that the dialog does not shrink or grow as a format is picked
// and its buttons stay under the pointer.
void keep_options_size(Widget rc) {
  std::vector<std::pair<int, int>> shown;  // format code, sprolix type
  // The table ends at an entry with an empty name. Both sprolix types are tried for each format
  // because the mask can depend on the type, and combinations with a negative mask are left out
  // since arrange_forms would change nothing for them.
  for (int i = 0; Bkupimg_tbl[i].name[0]; i++)
    for (int sprolix_type = 0; sprolix_type < 2; sprolix_type++)
      if (imagesavprnt_forms_shown(Bkupimg_tbl[i].code, sprolix_type) >= 0)
        shown.emplace_back(Bkupimg_tbl[i].code, sprolix_type);
  // The lambda refers to the local vector, so it must not be called after this function returns.
  // The arrangement left behind here does not matter, because selecting a row at the end of
  // imageformat_gen_dialog arranges the forms again.
  keep_largest_arrangement(rc, (int)shown.size(),
                           [&shown](int k) { arrange_forms(shown[k].first, shown[k].second); });
}

Widget opt_form(Widget parent, int f, const char *name) {
  Widget w = XtVaCreateManagedWidget(name, xmRowColumnWidgetClass, parent, XmNorientation,
                                     XmHORIZONTAL, nullptr);
  Imagesavprnt_optforms[f] = w;
  return w;
}

void imagesavprnt_genoptions_dialog(Widget rc) {
  // The forms are built once. All nine slots must be filled below, because arrange_forms manages
  // and unmanages them without testing for null.
  if (Imagesavprnt_optforms[0]) return;
  Widget f = opt_form(rc, F_SQV, "SaveImageSprolixForm");
  Imagesavprnt_sqvtype_optmen = option_menu(f, "SaveImageSprolixType", "Type", Imagesavprnt_sqvtype_menu, 2);
  f = opt_form(rc, F_GENERAL, "SaveImageOptionsForm");
  Imagesavprnt_color_tggl = toggle(f, "SaveImageColor", "Color", imagesavprnt_optcolor_chngCB);
  Imagesavprnt_bw_tggl = toggle(f, "SaveImageBW", "Black & White", imagesavprnt_optcolor_chngCB);
  f = opt_form(rc, F_SATURATION, "SaveImageSaturationForm");
  Imagesavprnt_saturation_text = labelled_text(f, "SaveImageSaturation", "Saturation Factor", 6);
  f = opt_form(rc, F_LAYOUT, "SaveImageLayoutForm");
  Imagesavprnt_portrait_tggl = toggle(f, "SaveImagePortrait", "Portrait", imagesavprnt_optorient_chngCB);
  Imagesavprnt_landscape_tggl = toggle(f, "SaveImageLandscape", "Landscape", imagesavprnt_optorient_chngCB);
  f = opt_form(rc, F_SCALE, "SaveImageScaleForm");
  Imagesavprnt_scale_text = labelled_text(f, "SaveImageScale", "Full Page Scale Factor", 6);
  f = opt_form(rc, F_GAMMA, "SaveImageGammaForm");
  Imagesavprnt_gamma_text = labelled_text(f, "SaveImageGamma", "Gamma", 10);
  f = opt_form(rc, F_POSTSCRIPT, "SaveImagePostscriptForm");
  // opt_form lays its children out in a row; this form holds a menu and four toggles, which are
  // stacked instead.
  XtVaSetValues(f, XmNorientation, XmVERTICAL, nullptr);
  Imagesavprnt_posttype_optmen = option_menu(f, "SaveImagePostType", "Type", Imagesavprnt_postmvimg_menu, 2);
  Imagesavprnt_eps_tggl = toggle(f, "SaveImageEncaps", "Encapsulated", imagesavprnt_eps_chngCB);
  Imagesavprnt_preview_tggl = toggle(f, "SaveImagePreview", "Windows(PC) Preview Capable", nullptr);
  Imagesavprnt_cull_tggl = toggle(f, "SaveImageCull", "Element Visibility Culling", nullptr);
  Imagesavprnt_subd_tggl = toggle(f, "SaveImageSubd", "Element Subdivision", nullptr);
  f = opt_form(rc, F_PCL, "SaveImagePclForm");
  Imagesavprnt_pclmodel_optmen = option_menu(f, "SaveImagePclModel", "Printer Model", Pcl_printer_models, 13);
  f = opt_form(rc, F_QUALITY, "SaveImageQualityForm");
  Imagesavprnt_quality_text = labelled_text(f, "SaveImageQuality", "Quality", 5);
}

// At the pointer, moved left and up.
void place_format_dialog() {
  Position x, y;
  place_near_pointer(Main_win[0], 25 * Menu_font_width, 10 * Menu_font_size, PLACE_CLAMP,
                     PLACE_CLAMP, &x, &y);
  XtVaSetValues(Imageformat_dialog, XmNx, x, XmNy, y, nullptr);
}

void imageformat_gen_dialog() {
  // Later calls only move the existing dialog to the pointer; its contents are refilled separately
  // by imageformat_init.
  if (Imageformat_dialog) return place_format_dialog();
  Imageformat_dialog = near_pointer_form_dialog("ImageFormatdialog", "Image/Movie Format And Options",
                                                25, 10, image_format_cancelCB, nullptr);
  place_format_dialog();
  Widget col = dialog_column(Imageformat_dialog, "ImageFormatColumn");
  section_label(col, "ImageFormatLabel", "Image/Movie Formats (Select One)");
  Imagesavprnt_type_list = XmCreateScrolledList(col, const_cast<char *>("ImageFormatList"), nullptr, 0);
  // Browse selection keeps a single row selected. The width is 30 characters, counted as 8 pixels
  // each while the menu font's width is not known: 240 pixels.
  XtVaSetValues(Imagesavprnt_type_list, XmNselectionPolicy, XmBROWSE_SELECT, XmNvisibleItemCount,
                BKUPIMG_ROWS, XmNwidth, 30 * (Menu_font_width > 0 ? Menu_font_width : 8), nullptr);
  // The rows are added in table order, which is what lets list position p stand for table entry p
  // - 1 in the callbacks.
  for (int i = 0; Bkupimg_tbl[i].name[0]; i++) {
    XmString s = qvn_xmstring(Bkupimg_tbl[i].name);
    XmListAddItemUnselected(Imagesavprnt_type_list, s, 0);
    // The list keeps its own copy of the item, so the string can be freed at once.
    XmStringFree(s);
  }
  XtAddCallback(Imagesavprnt_type_list, XmNbrowseSelectionCallback, imagesavprnt_optionsCB, nullptr);
  XtManageChild(Imagesavprnt_type_list);
  Widget rc = XtVaCreateManagedWidget("SaveImageOptionsRowCol", xmRowColumnWidgetClass, col,
                                      XmNorientation, XmVERTICAL, nullptr);
  imagesavprnt_genoptions_dialog(rc);
  keep_options_size(rc);
  Widget b = row(col, "ImageFormatButtons");
  Widget ok = section_button(b, "ImageFormatOkay", "Okay", image_format_applyCB, 0);
  Widget cancel = section_button(b, "ImageFormatCancel", "Cancel", image_format_cancelCB, 0);
  section_button(b, "ImageFormatHelp", "Help", info_manCB, (long)"HT-Save-Image");
  dialog_keys(Imageformat_dialog, ok, cancel);
  keep_on_screen(Imageformat_dialog);
  Image_format_list_selection = list_selection;
  // Table index 0 is list position 1, hence the + 1. The True runs imagesavprnt_optionsCB, which
  // arranges and fills the option forms, so this has to come after those widgets are created.
  XmListSelectPos(Imagesavprnt_type_list, index_of_setimagetype() + 1, True);
}

// Collects the widgets into one entry without checking or storing anything. The file, printer and
// window fields are read only for the print/save dialog's Okay; otherwise they keep the defaults
// of the entry type.
Imagesavprnt_entry read_entry(int from_format_dialog) {
  Imagesavprnt_entry e;
  e.from_format_dialog = from_format_dialog;
  if (!from_format_dialog && Imagesavprnt_dialog) {
    e.to_file = on(Imagesavprnt_file_tggl);
    e.file_text = field(Imagesavprnt_file_text);
    e.to_printer = on(Imagesavprnt_printer_tggl);
    e.printer_text = field(Imagesavprnt_printer_text);
    e.convert = on(Imagesavprnt_convertclr_tggl);
    e.plot_only = on(Imagesavprnt_showplotonly_tggl);
    e.window_size = shown_value(Imagesavprnt_wintype_optmen, Imagesavprnt_wintype_menu);
    e.x_text = field(Imagesavprnt_winx_text);
    e.y_text = field(Imagesavprnt_winy_text);
  }
  e.format_row = selected_imgtype();
  e.format_dialog = Imageformat_dialog ? 1 : 0;
  // The format options are read whenever that dialog has been built, whichever Okay was pressed
  // and even while it is hidden, since its widgets keep their contents.
  if (e.format_dialog) {
    // One toggle of each pair is enough, here and for portrait, because one_of_two keeps the other
    // one opposite.
    e.color = on(Imagesavprnt_color_tggl);
    e.portrait = on(Imagesavprnt_portrait_tggl);
    e.saturation = field(Imagesavprnt_saturation_text);
    e.scale = field(Imagesavprnt_scale_text);
    e.gamma = field(Imagesavprnt_gamma_text);
    e.quality = field(Imagesavprnt_quality_text);
    e.encapsulated = on(Imagesavprnt_eps_tggl);
    e.preview = on(Imagesavprnt_preview_tggl);
    e.postscript_type = shown_value(Imagesavprnt_posttype_optmen, Imagesavprnt_postmvimg_menu);
    e.cull = on(Imagesavprnt_cull_tggl);
    e.subd = on(Imagesavprnt_subd_tggl);
    e.printer_model = shown_value(Imagesavprnt_pclmodel_optmen, Pcl_printer_models);
    e.sprolix_type = shown_value(Imagesavprnt_sqvtype_optmen, Imagesavprnt_sqvtype_menu);
  }
  return e;
}

}  // namespace

Widget imagesavprnt_gen_dialog(Widget parent) {
  if (Imagesavprnt_dialog) return Imagesavprnt_dialog;
  XmString title = qvn_xmstring("Print/Save Image");
  Widget_args a;
  // With automatic unmanaging off, a button press does not close the dialog by itself, so a
  // refused entry can leave it open. Closing from the window frame does nothing on its own either;
  // the protocol callback below sends it through the cancel path.
  a.set(XmNdialogTitle, title).set(XmNautoUnmanage, False).set(XmNdeleteResponse, XmDO_NOTHING);
  Imagesavprnt_dialog = XmCreateFormDialog(parent, const_cast<char *>("SaveImagedialog"), a.list(), a.count());
  XmStringFree(title);
  Atom del = XmInternAtom(XtDisplay(parent), const_cast<char *>("WM_DELETE_WINDOW"), False);
  // The protocol belongs to the shell, which is the parent of the form that XmCreateFormDialog
  // returns.
  XmAddWMProtocolCallback(XtParent(Imagesavprnt_dialog), del, imagesavprnt_cancelCB, nullptr);
  Widget col = dialog_column(Imagesavprnt_dialog, "SaveImageColumn");
  Widget r = row(col, "SaveImageFormatRow");
  section_button(r, "SaveImageFormat", "  Format...  ", image_formatCB, 0);
  Imagesavprnt_format_label = section_label(r, "SaveImageCurFormat", "Current Format: Silicon Graphics RGB");
  r = row(col, "SaveImageFileRow");
  Imagesavprnt_file_tggl = toggle(r, "SaveImageToFile", "To File(Prefix)", nullptr);
  Imagesavprnt_file_text = text(r, "SaveImageFile", 30);
  r = row(col, "SaveImagePrinterRow");
  Imagesavprnt_printer_tggl = toggle(r, "SaveImageToPrinter", "To Printer Using Command", nullptr);
  Imagesavprnt_printer_text = text(r, "SaveImagePrinter", 20);
  // One character less than IMAGE_TEXT, leaving room for the terminating null.
  XtVaSetValues(Imagesavprnt_printer_text, XmNmaxLength, IMAGE_TEXT - 1, nullptr);
  Imagesavprnt_convertclr_tggl = toggle(col, "SaveImageConvert", "Convert To Default Print Colors",
                                        imagesavprnt_convertclr_chngCB);
  Imagesavprnt_showplotonly_tggl = toggle(col, "SaveImagePlotOnly", "Show Plotters Only",
                                          imagesavprnt_showplotonly_chngCB);
  r = row(col, "SaveImageWindowRow");
  Imagesavprnt_wintype_optmen = option_menu(r, "SaveImageWinType", "Window Size", Imagesavprnt_wintype_menu, 3);
  X_label = section_label(r, "SaveImageWinXLabel", "X");
  Imagesavprnt_winx_text = text(r, "SaveImageWinX", 5);
  Y_label = section_label(r, "SaveImageWinYLabel", "Y");
  Imagesavprnt_winy_text = text(r, "SaveImageWinY", 5);
  Widget b = row(col, "SaveImageButtons");
  Widget ok = section_button(b, "SaveImageOkay", "Okay", imagesavprnt_applyCB, 0);
  Widget cancel = section_button(b, "SaveImageCancel", "Cancel", imagesavprnt_cancelCB, 0);
  section_button(b, "SaveImageHelp", "Help", info_manCB, (long)"HT-Save-Image");
  dialog_keys(Imagesavprnt_dialog, ok, cancel);
  keep_on_screen(Imagesavprnt_dialog);
  return Imagesavprnt_dialog;
}

void imagesavprnt_refresh_curformatlbl() {
  // Also reached when only the format dialog is in use and this label was never created, hence the
  // test.
  if (!Imagesavprnt_format_label || !XtIsManaged(Imagesavprnt_format_label)) return;
  char t[120];
  snprintf(t, sizeof t, "Current Format: %s", Bkupimg_tbl[index_of_setimagetype()].name);
  // A label takes its new text as a push button's label does.
  Xtarv_switch_label(Imagesavprnt_format_label, t, XtarvPUSHBUTTON);
}

// Fills the print/save dialog from the stored settings, without running the toggles' callbacks.
// The convert and plotters-only toggles are left alone: they follow what the display is doing now,
// not a stored setting.
void imagesavprnt_init() {
  if (!Imagesavprnt_dialog) return;
  Image_settings_rec s;
  image_settings_io(0, &s);
  float saturation = 1.0f;
  de_saturate_factor(&saturation, 0);
  imagesavprnt_refresh_curformatlbl();
  set_on(Imagesavprnt_file_tggl, s.to_file == 1);
  XmTextFieldSetString(Imagesavprnt_file_text, s.image_prefix);
  set_on(Imagesavprnt_printer_tggl, s.to_printer == 1);
  XmTextFieldSetString(Imagesavprnt_printer_text, s.printer_command);
  // A stored size outside 0 to 2 is shown as Normal. wintype_sens then gets the raw number, which
  // is not 2 either, so the X and Y fields are greyed to match.
  XtarvOptionMenuSetState(Imagesavprnt_wintype_optmen, Imagesavprnt_wintype_menu,
                          s.window_size >= 0 && s.window_size <= 2 ? s.window_size : 0, 0);
  wintype_sens(s.window_size);
  set_field_int(Imagesavprnt_winx_text, "%5d", s.window_x);
  set_field_int(Imagesavprnt_winy_text, "%5d", s.window_y);
}

// Refills the option fields, overwriting anything typed but not applied. With select set, the list
// is also moved to the stored format; the list's own callback passes 0, which keeps the row just
// picked and stops the selection from calling back without end.
void imageformat_init(int select) {
  if (!Imageformat_dialog) return;
  Image_settings_rec s;
  image_settings_io(0, &s);
  float saturation = 1.0f;
  // The saturation is not taken from the settings record but fetched through its own call.
  de_saturate_factor(&saturation, 0);
  if (select) {
    XmListDeselectAllItems(Imagesavprnt_type_list);
    XmListSelectPos(Imagesavprnt_type_list, index_of_setimagetype() + 1, True);
  }
  // These two run one_of_two. Going from Color to a stored black and white, clearing Color finds
  // B&W off and sets Color again; setting B&W on the next line then clears it, so the pair ends up
  // right.
  set_on(Imagesavprnt_color_tggl, s.color_type == 1, true);
  set_on(Imagesavprnt_bw_tggl, s.color_type != 1, true);
  set_on(Imagesavprnt_landscape_tggl, s.orientation == 1);
  set_on(Imagesavprnt_portrait_tggl, s.orientation != 1);
  set_field(Imagesavprnt_saturation_text, "%.2f", saturation);
  // A model outside 0 to 12 is shown as the first one, LaserJet.
  XtarvOptionMenuSetByValue(Imagesavprnt_pclmodel_optmen, Pcl_printer_models,
                            (XtPointer)(long)(s.printer_model >= 0 && s.printer_model <= 12 ? s.printer_model : 0), 0);
  set_field(Imagesavprnt_scale_text, "%.2f", s.scale_factor);
  set_field(Imagesavprnt_gamma_text, "%f", s.gamma);
  set_field_int(Imagesavprnt_quality_text, "%4d", s.quality);
  set_on(Imagesavprnt_eps_tggl, s.encapsulated == 1);
  // The toggle above was set without its callback, so the preview toggle's sensitivity has to be
  // brought in line here.
  postencaps_sens();
  set_on(Imagesavprnt_preview_tggl, s.postscript_preview == 1);
  XtarvOptionMenuSetByValue(Imagesavprnt_posttype_optmen, Imagesavprnt_postmvimg_menu,
                            (XtPointer)(long)(s.postscript_type == 0 ? 0 : 1), 0);
  postscript_sens(s.postscript_type, s.format);
  set_on(Imagesavprnt_cull_tggl, s.postscript_cull == 1);
  set_on(Imagesavprnt_subd_tggl, s.postscript_subd == 1);
  XtarvOptionMenuSetByValue(Imagesavprnt_sqvtype_optmen, Imagesavprnt_sqvtype_menu,
                            (XtPointer)(long)(s.sprolix_type == 1 ? 1 : 0), 0);
}

// Whether the numeric fields the entry reads hold numbers: the window size
// when it is typed, the format dialog's values when it exists.
static bool numbers_typed(const Imagesavprnt_entry &e) {
  Field_reader f;
  // X and Y count only for the User Defined size; for the others the fields are greyed, and
  // whatever they contain must not block Okay.
  if (!e.from_format_dialog && Imagesavprnt_dialog && e.window_size == 2) {
    f.read(Imagesavprnt_winx_text, whole_range());
    f.read(Imagesavprnt_winy_text, whole_range());
  }
  if (e.format_dialog) {
    // The ranges the settings take (imagesavprnt_apply_entry refuses the
    // same), so that a refused value is put back in its field.
    f.read(Imagesavprnt_saturation_text, float_range_above(0.0, 1.0));
    f.read(Imagesavprnt_scale_text, float_range_above(0.0, 1.0));
    f.read(Imagesavprnt_gamma_text, float_range(0.0, 20.0));
    f.read(Imagesavprnt_quality_text, whole_range(0, 100));
  }
  return f.ok();
}

// Serves both Okay buttons. A refused entry returns before any label or dialog is touched, so the
// user can correct it. For the format dialog, closing is left to image_format_applyCB.
int imagesavprnt_apply(int from_format_dialog) {
  int sw = 0, sh = 0;
  displaysize(&sw, &sh);
  const Imagesavprnt_entry e = read_entry(from_format_dialog);
  // The check comes before imagesavprnt_apply_entry, so text that is not a number never reaches
  // the settings.
  if (!numbers_typed(e)) return IMAGESAVPRNT_REFUSED;
  const Imagesavprnt_outcome o = imagesavprnt_apply_entry(e, sw, sh);
  if (o == IMAGESAVPRNT_REFUSED) return o;
  imagesavprnt_refresh_curformatlbl();
  // The animation recorders show the format they will write too.
  keyf_refresh_curformatlbl();
  intrflipb_refresh_curformatlbl();
  if (from_format_dialog) return o;
  if (Imagesavprnt_dialog) XtUnmanageChild(Imagesavprnt_dialog);
  // After a failure the dialog is already closed, but the convert and plotters-only toggles keep
  // their state.
  if (o == IMAGESAVPRNT_FAILED) return o;
  // Only the toggles are cleared here; as their callbacks do not run, no display call is made from
  // this function.
  set_on(Imagesavprnt_convertclr_tggl, false);
  set_on(Imagesavprnt_showplotonly_tggl, false);
  return o;
}

// ---- callbacks ------------------------------------------------------------------------

void image_formatCB(Widget, XtPointer, XtPointer) {
  imageformat_gen_dialog();
  // Refilled at each opening, because the hidden dialog still holds whatever was typed before an
  // earlier Cancel.
  imageformat_init(1);
  XtManageChild(Imageformat_dialog);
}
void imagesavprnt_applyCB(Widget, XtPointer, XtPointer) { imagesavprnt_apply(0); }
void imagesavprnt_cancelCB(Widget, XtPointer, XtPointer) {
  if (Imagesavprnt_dialog) XtUnmanageChild(Imagesavprnt_dialog);
  // The two display toggles act the moment they are clicked, so Cancel has to undo them. The
  // display is reset by a direct call and the toggle cleared without its callback, which avoids
  // resetting twice.
  if (on(Imagesavprnt_convertclr_tggl)) display_for_printer_output(0), set_on(Imagesavprnt_convertclr_tggl, false);
  if (on(Imagesavprnt_showplotonly_tggl))
    display_printing_plotters_only(0), set_on(Imagesavprnt_showplotonly_tggl, false);
}
// Takes effect on the display at once, before Okay. Missing call data counts as off.
void imagesavprnt_convertclr_chngCB(Widget, XtPointer, XtPointer call) {
  auto *c = static_cast<XmToggleButtonCallbackStruct *>(call);
  display_for_printer_output(c && c->set ? 1 : 0);
}
void imagesavprnt_showplotonly_chngCB(Widget, XtPointer, XtPointer call) {
  auto *c = static_cast<XmToggleButtonCallbackStruct *>(call);
  display_printing_plotters_only(c && c->set ? 1 : 0);
}
void imagesavprnt_wintype_chngCB(Widget, XtPointer client, XtPointer) { wintype_sens((int)(long)client); }
void image_format_applyCB(Widget, XtPointer, XtPointer) {
  // A refused value leaves the dialog open to be mended.
  if (imagesavprnt_apply(1) != IMAGESAVPRNT_REFUSED) XtUnmanageChild(Imageformat_dialog);
}
// Hides the dialog without writing any setting; the fields keep their text until the next refill.
void image_format_cancelCB(Widget, XtPointer, XtPointer) {
  if (Imageformat_dialog) XtUnmanageChild(Imageformat_dialog);
}
void imagesavprnt_optionsCB(Widget, XtPointer, XtPointer) {
  const int p = selected_position();
  if (p < 1) return disperr("Image Type not specified.");
  Image_settings_rec s;
  image_settings_io(0, &s);
  // Uses the row just picked together with the stored sprolix type. The refill on the next line
  // sets the type menu from the same setting, so menu and forms agree.
  arrange_forms(Bkupimg_tbl[p - 1].code, s.sprolix_type);
  imageformat_init(0);
}
void imagesavprnt_optsqvtype_chngCB(Widget, XtPointer client, XtPointer) {
  const int p = selected_position();
  if (p < 1) return disperr("Image Type not specified.");
  // The type comes from the menu row just chosen, because the stored setting does not know it
  // until Okay.
  arrange_forms(Bkupimg_tbl[p - 1].code, (int)(long)client);
}
void imagesavprnt_optposttype_chngCB(Widget, XtPointer client, XtPointer) {
  // This menu belongs to the PostScript form, so the format is given as PostScript and the row's
  // value alone decides: choosing Move/Draw passes 1, which greys the saturation and enables
  // culling and subdivision.
  postscript_sens((int)(long)client, IMG_POSTSCRIPT);
}
void imagesavprnt_eps_chngCB(Widget, XtPointer, XtPointer) {
  // Preview is cleared before it is greyed; otherwise it could stay on with no way for the user to
  // turn it off.
  if (!on(Imagesavprnt_eps_tggl)) set_on(Imagesavprnt_preview_tggl, false);
  postencaps_sens();
}
// One of two: setting one clears the other; clearing the one that is on sets it again.
static void one_of_two(Widget w, Widget a, Widget b) {
  // Runs after w has already changed. Clicking Color while it is on leaves both off, so Color is
  // set again; clicking B&W instead finds it on and clears Color. If w is off and the other on,
  // nothing needs doing.
  Widget other = w == a ? b : a;
  if (on(w)) set_on(other, false);
  else if (!on(other)) set_on(w, true);
}
void imagesavprnt_optcolor_chngCB(Widget w, XtPointer, XtPointer) {
  one_of_two(w, Imagesavprnt_color_tggl, Imagesavprnt_bw_tggl);
}
void imagesavprnt_optorient_chngCB(Widget w, XtPointer, XtPointer) {
  one_of_two(w, Imagesavprnt_portrait_tggl, Imagesavprnt_landscape_tggl);
}
