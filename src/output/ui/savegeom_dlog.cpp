// The Save Geometric Entities dialog (see savegeom_dlog.h).  Owns its
// widgets and the first-open flag; the checks, the save and the recording
// of its Okay are output/savegeom's.
#include "output/ui/savegeom_dlog.h"

#include <Xm/Form.h>
#include <Xm/Protocols.h>
#include <Xm/RowColumn.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <cstdio>
#include <string>

#include "derived/ui/section_widgets.h"
#include "model/time_steps.h"
#include "output/savegeom.h"
#include "ui/dialog_frame.h"
#include "ui/general_windep.h"
#include "ui/help_menu.h"
#include "ui/interf_init.h"
#include "ui/mainwin_state.h"
#include "ui/widget_helpers.h"

// Builds a modeless form once and reuses it for later openings, so the widgets themselves hold the
// user's choices between uses. savegeom_gen_dialog must run first; savegeom_init_dialog then
// refreshes the values that depend on the loaded model and sets which parts are sensitive. While
// the dialog is up, the format menu and the single-file toggle only switch sensitivity and the
// directions text. Okay collects the widget contents into one Savegeom_fields, passes it to
// save_geometric and hides the form, while Cancel just hides it.
Widget Save_geom_dialog = nullptr, Save_geomformat_optmen = nullptr, Save_geomdirect_label = nullptr,
       Save_geomprefix_text = nullptr, Save_geombin_tggl = nullptr, Save_geomtime_form = nullptr,
       Save_geombtime_text = nullptr, Save_geometime_text = nullptr, Save_geomstepby_text = nullptr,
       Save_geomsingle_tggl = nullptr, Save_geomfilesize_lbl = nullptr, Save_geomfilesize_text = nullptr;

// The client data carries the format code, both to savegeom_format_sensCB and to format_shown, so
// the order of the items need not match the values of the codes. The first item is also the format
// picked at the first opening.
Menu_item_rec Save_geomformat_menu[2] = {
    {"Case (Lumo)", 'C', savegeom_format_sensCB, (XtPointer)(long)SAVEGEOM_CASE, XtarvPUSHBUTTON, 0, nullptr},
    {"VRML", 'V', savegeom_format_sensCB, (XtPointer)(long)SAVEGEOM_VRML, XtarvPUSHBUTTON, 0, nullptr},
};

namespace {

int First_open = 1;  // 1 until the first opening filled the dialog

// Motif returns an allocated copy of the text, which is freed here once the std::string holds its
// own. A null result becomes an empty string.
std::string field(Widget w) {
  char *t = XmTextFieldGetString(w);
  std::string s = t ? t : "";
  XtFree(t);
  return s;
}
// The number is right-aligned in five columns, so 12 is shown after three blanks; a longer number
// simply takes more room.
void show_int(Widget w, int v) {
  char t[64];
  snprintf(t, sizeof t, "%5d", v);
  XmTextFieldSetString(w, t);
}
Widget row(Widget parent, const char *name) {
  return XtVaCreateManagedWidget(name, xmRowColumnWidgetClass, parent, XmNorientation, XmHORIZONTAL,
                                 nullptr);
}
// Derives the widget names from one stem: SaveGeomBegin gives the row SaveGeomBeginRow, the label
// SaveGeomBeginLabel and the text field SaveGeomBegin. The text field is returned; label_out is
// for a caller that must also reach the label later.
Widget labelled(Widget parent, const char *name, const char *label, Widget *label_out = nullptr) {
  Widget r = row(parent, (std::string(name) + "Row").c_str());
  Widget l = section_label(r, (std::string(name) + "Label").c_str(), label);
  if (label_out) *label_out = l;
  return section_text(r, name, 8, nullptr, 0);
}
// Turns the menu position into a format code through the client data. A negative position, meaning
// no current item, counts as the first item.
int format_shown() {
  const int i = XtarvOptionMenuCurrentState(Save_geomformat_optmen, Save_geomformat_menu);
  return (int)(long)Save_geomformat_menu[i < 0 ? 0 : i].client_data;
}
bool on(Widget t) { return XmToggleButtonGetState(t) ? true : false; }

}  // namespace

void savegeom_gen_dialog(Widget parent) {
  if (Save_geom_dialog) return;
  XmString title = qvn_xmstring("Save Geometric Entities");
  Widget_args a;
  // With auto-unmanage off, pressing a button does not close the form by itself; the callbacks
  // decide when it is hidden. The window manager's close is also set to do nothing, because it is
  // routed to the cancel callback below.
  a.set(XmNdialogTitle, title).set(XmNautoUnmanage, False).set(XmNdeleteResponse, XmDO_NOTHING);
  Save_geom_dialog = XmCreateFormDialog(parent, const_cast<char *>("SaveGeomdialog"), a.list(), a.count());
  XmStringFree(title);
  Atom del = XmInternAtom(XtDisplay(parent), const_cast<char *>("WM_DELETE_WINDOW"), False);
  // The protocol belongs to the dialog shell, which is the parent of the form, not the form
  // itself.
  XmAddWMProtocolCallback(XtParent(Save_geom_dialog), del, savegeom_cancelCB, nullptr);
  Widget col = dialog_column(Save_geom_dialog, "SaveGeomColumn");
  Save_geomformat_optmen = XtarvCreateOptionMenu(col, "SaveGeomFormat", "Format", nullptr, 0,
                                                 Save_geomformat_menu, 2, 0);
  XtManageChild(Save_geomformat_optmen);
  Save_geomdirect_label = section_label(col, "SaveGeomDirections", "Please");
  // The directions of each format take the room of the longest, so that
  // the dialog keeps its size as a format is picked.
  keep_largest_arrangement(Save_geomdirect_label, 2, [](int k) {
    Xtarv_switch_label(Save_geomdirect_label, k ? Savegeom_vrml_directions : Savegeom_case_directions,
                       XtarvPUSHBUTTON);
  });
  section_label(col, "SaveGeomPrefixLabel", "[path/]filename prefix");
  Save_geomprefix_text = section_text(col, "SaveGeomPrefix", 40, nullptr, 0);
  // The toggle needs no reaction when it changes, hence the empty callback; its state is read when
  // Okay is pressed.
  Save_geombin_tggl = dialog_toggle(col, "SaveGeomBinary", "Save As Binary File(s)",
                                    [](Widget, XtPointer, XtPointer) {}, 0);
  // The time fields share this container so that one XtSetSensitive call on it disables them all.
  // Each child keeps its own sensitivity underneath, so the file size field stays disabled for a
  // multiple-file save even when the container is enabled.
  Save_geomtime_form = XtVaCreateManagedWidget("SaveGeomTimeForm", xmRowColumnWidgetClass, col,
                                               XmNorientation, XmVERTICAL, nullptr);
  Save_geombtime_text = labelled(Save_geomtime_form, "SaveGeomBegin", "Begin Time Step");
  Save_geometime_text = labelled(Save_geomtime_form, "SaveGeomEnd", "End Time Step  ");
  Save_geomstepby_text = labelled(Save_geomtime_form, "SaveGeomStep", "Step By        ");
  Save_geomsingle_tggl = dialog_toggle(Save_geomtime_form, "SaveGeomSingle", "Save As A Single File",
                                       savegeom_singlefile_chngCB, 0);
  // The label is kept as well, since savegeom_singlefile_chng greys it together with its field.
  Save_geomfilesize_text = labelled(Save_geomtime_form, "SaveGeomFileSize", "Maximum File\nSize(In MBs)",
                                    &Save_geomfilesize_lbl);
  Widget b = row(col, "SaveGeomButtons");
  Widget ok = section_button(b, "SaveGeomOkay", "OK", savegeom_okayCB, 0);
  Widget cancel = section_button(b, "SaveGeomCancel", "Cancel", savegeom_cancelCB, 0);
  section_button(b, "SaveGeomHelp", "Help", info_manCB, (long)"HT-Save-Geometry");
  dialog_keys(Save_geom_dialog, ok, cancel);
  keep_on_screen(Save_geom_dialog);
}

void savegeom_singlefile_chng(int state) {
  XtSetSensitive(Save_geomfilesize_lbl, state ? True : False);
  XtSetSensitive(Save_geomfilesize_text, state ? True : False);
}

// Each opening rewrites the three step fields and the size limit from savegeom_opening, so edits
// to them do not survive. The prefix, format, binary and single-file choices are left as the user
// last had them, apart from the defaults set at the first opening.
void savegeom_init_dialog() {
  if (!Save_geom_dialog) return;
  const Savegeom_opening o = savegeom_opening();
  show_int(Save_geombtime_text, o.begin);
  show_int(Save_geometime_text, o.end);
  show_int(Save_geomstepby_text, o.step);
  XmTextFieldSetString(Save_geomfilesize_text, const_cast<char *>(o.size_text));
  savegeom_singlefile_chng(on(Save_geomsingle_tggl));
  if (First_open) {
    First_open = 0;
    XtarvOptionMenuSetState(Save_geomformat_optmen, Save_geomformat_menu, 0, 0);
    // The callback is called directly so that the directions and the sensitivity match the first
    // format from the start. It gets null widgets, which is fine because it uses only the client
    // data.
    savegeom_format_sensCB(nullptr, Save_geomformat_menu[0].client_data, nullptr);
    // The last argument suppresses the value-changed callback.
    XmToggleButtonSetState(Save_geombin_tggl, True, False);
  }
  // This must come after the first-open block, because savegeom_format_sensCB sets the sensitivity
  // of the same form and would otherwise override times_sensitive.
  XtSetSensitive(Save_geomtime_form, o.times_sensitive ? True : False);
}

// VRML disables the binary toggle without changing its state, so going back to Case finds it as it
// was. The time form is enabled only when there is more than one time step to choose from.
void savegeom_format_sensCB(Widget, XtPointer value, XtPointer) {
  const int v = (int)(long)value;
  Xtarv_switch_label(Save_geomdirect_label,
                     v == SAVEGEOM_VRML ? Savegeom_vrml_directions : Savegeom_case_directions,
                     XtarvPUSHBUTTON);
  XtSetSensitive(Save_geombin_tggl, v == SAVEGEOM_VRML ? False : True);
  XtSetSensitive(Save_geomtime_form, Time_tot_steps > 1 ? True : False);
}

void savegeom_singlefile_chngCB(Widget w, XtPointer, XtPointer) {
  savegeom_singlefile_chng(XmToggleButtonGetState(w) ? 1 : 0);
}

// The number fields go over as raw text, and nothing is parsed here. The widgets are read before
// the form is hidden, and it is hidden whatever save_geometric does, as no result is looked at.
void savegeom_okayCB(Widget, XtPointer, XtPointer) {
  Savegeom_fields f;
  f.prefix = field(Save_geomprefix_text);
  f.format = format_shown();
  f.binary = on(Save_geombin_tggl) ? 1 : 0;
  f.begin = field(Save_geombtime_text);
  f.end = field(Save_geometime_text);
  f.step = field(Save_geomstepby_text);
  f.single_file = on(Save_geomsingle_tggl) ? 1 : 0;
  f.size = field(Save_geomfilesize_text);
  save_geometric(f);
  XtUnmanageChild(Save_geom_dialog);
}

// Serves both the Cancel button and the window manager's close. Nothing is reset, so the entries
// are still in the widgets afterwards.
void savegeom_cancelCB(Widget, XtPointer, XtPointer) {
  if (Save_geom_dialog) XtUnmanageChild(Save_geom_dialog);
}
