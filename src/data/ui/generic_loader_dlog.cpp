// The generic part loader's dialog, "DataGenericDialog": its widgets, the
// hooks through which the loader logic (data/generic_loader.cpp) reads and
// sets them, and callbacks that hand each action to that logic. Built once
// on first use by gen_genericread_dialog, then only shown and hidden.
#include <Xm/ArrowB.h>
#include <Xm/AtomMgr.h>
#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/List.h>
#include <Xm/Protocols.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "data/partbuild.h"
#include "data/ui/data_windep.h"
#include "data/ui/estet_dialog.h"
#include "data/ui/loader_widgets.h"
#include "data/ui/plot3d_dialog.h"
#include "ui/dialog_frame.h"
#include "ui/general_windep.h"
#include "ui/help_menu.h"
#include "ui/interf_init.h"
#include "ui/number_field.h"
#include "ui/widget_helpers.h"

// Builds the generic part loader's dialog and gives the loader logic its access to it.
// data_generic_install hands over the hooks, the build function creates the widgets, and the
// callbacks turn user actions into calls of the logic. One dialog holds an unstructured and a
// structured section, of which generic_show_kind displays one at a time; the pair of toggles
// records the choice. Text fields share one array indexed by field codes, so the text hooks need
// only a code and a range check. The iblank list hooks here also serve the PLOT3D and ESTET
// dialogs.
#define GENERIC_ROW 5      // Widgen_tbl row "Data Reader"
#define GENERIC_SECT_ROW 7 // Sectinfo_tbl row "Generic Iblank Create"

Widget Data_generic_unstruct_tggl = nullptr;
Widget Data_generic_struct_tggl = nullptr;
Widget Data_generic_part_list = nullptr;
Widget Data_generic_elmrep_optmen = nullptr;
Widget Data_generic_domain_optmen = nullptr;
Widget Data_generic_unstruct_form = nullptr;
Widget Data_generic_struct_form = nullptr;
Widget Data_generic_iblank_arrow = nullptr;
Widget Data_generic_iblankparent_list = nullptr;
Widget Data_generic_iblankvalues_list = nullptr;
// The two help buttons are kept so that data_generic_help_topics can change their topic after
// building.
Widget Data_generic_unst_help = nullptr;
Widget Data_generic_st_help = nullptr;
// One slot for each field code. The ranges take nine slots in a row from GEN_RANGE and the minimum
// and maximum values six from GEN_MINMAX, so the From of K is GEN_RANGE + 6.
Widget Data_generic_fields[GEN_FIELDS];
// Handed to loader_fit_column whenever the visible content changes height.
static Widget Data_generic_body = nullptr;  // the dialog's scrolled column

// The client data is the representation's value and differs from the row in the last three
// entries: rows 3, 4 and 5 carry 5, 3 and 4. The logic deals in values and the hooks translate.
Menu_item_rec Data_generic_elmrep_menu[6] = {
    {"3D border, 2D full", ' ', data_genericelemrep_chngCB, (XtPointer)0, XtarvPUSHBUTTON, 0, nullptr},
    {"Border", ' ', data_genericelemrep_chngCB, (XtPointer)1, XtarvPUSHBUTTON, 0, nullptr},
    {"Feature Angle", ' ', data_genericelemrep_chngCB, (XtPointer)2, XtarvPUSHBUTTON, 0, nullptr},
    {"Bounding Box", ' ', data_genericelemrep_chngCB, (XtPointer)5, XtarvPUSHBUTTON, 0, nullptr},
    {"Full", ' ', data_genericelemrep_chngCB, (XtPointer)3, XtarvPUSHBUTTON, 0, nullptr},
    {"NonVisual", ' ', data_genericelemrep_chngCB, (XtPointer)4, XtarvPUSHBUTTON, 0, nullptr},
};
// loader_domain_rows enables the first row for inside and the second for outside, so these two
// must keep their places. Their values, 1 and 0, are what generic_domain returns.
Menu_item_rec Data_generic_domain_menu[3] = {
    {"Inside", ' ', nullptr, (XtPointer)1, XtarvPUSHBUTTON, 0, nullptr},
    {"Outside", ' ', nullptr, (XtPointer)0, XtarvPUSHBUTTON, 0, nullptr},
    {"All", ' ', nullptr, (XtPointer)2, XtarvPUSHBUTTON, 0, nullptr},
};

// ---- building -----------------------------------------------------------------------

static Widget toggle(Widget parent, const char *name, const char *text, XtPointer client) {
  XmString s = qvn_xmstring(text);
  Widget_args a;
  // Gives only the round look of a radio button. The parent is a plain row, so the rule that
  // exactly one toggle is set is kept by data_genericsect_swapCB.
  a.set(XmNlabelString, s).set(XmNindicatorType, XmONE_OF_MANY).font();
  Widget w = XtCreateManagedWidget(name, xmToggleButtonWidgetClass, parent, a.list(), a.count());
  // The widget has copied the label, so the string made above belongs to this function and is
  // released here.
  XmStringFree(s);
  XtAddCallback(w, XmNvalueChangedCallback, data_genericsect_swapCB, client);
  return w;
}

// Starts with a default topic, which data_generic_help_topics replaces once the format is known.
static Widget help_button(Widget parent) {
  return loader_button(parent, "Help", "Help", info_manCB, (XtPointer) "HT-Read-Q6");
}

// The close and help row under a section, with its note above.
static Widget closing_rows(Widget parent, const char *note, const char *close_name) {
  loader_label(parent, "DataGenericNoteLabel", note);
  Widget row = loader_rowcol(parent, "DataGenericCloseRow", true);
  loader_button(row, close_name, "Close", data_generic_dismissCB, nullptr);
  // Returned so that each section can append its own buttons after Close.
  return row;
}

static void build_unstructured(Widget parent) {
  // Created managed, which matches the toggle set at start; the structured form is created
  // unmanaged.
  Data_generic_unstruct_form = loader_rowcol(parent, "DataGenericUnstructForm", false);
  Widget desc = loader_rowcol(Data_generic_unstruct_form, "DataGenericDescRow", true);
  loader_label(desc, "DataGenericDescLabel", "New Part\nDescription");
  Data_generic_fields[GEN_DESC] = loader_text(desc, "DataGenericDescText", 30, PBLD_DESC_LEN - 1);
  Widget row = closing_rows(Data_generic_unstruct_form,
                            "NOTE: Variables will not be loaded for newly\ncreated parts until "
                            "this dialog is closed.  ",
                            "DataGenericUnstClose");
  // The client data becomes the load_all argument of data_generic_creatpart: 0 for the selected
  // parts, 1 for all of them.
  loader_button(row, "DataGenericLoadSelected", "  Load Selected  ", data_generic_creatpartCB, (XtPointer)0);
  loader_button(row, "DataGenericLoadAll", "  Load All  ", data_generic_creatpartCB, (XtPointer)1);
  Data_generic_unst_help = help_button(row);
}

static void build_ranges(Widget parent) {
  static const Loader_range_names names = {
      "DataGenericRangeLabel", "DataGenericRangeGrid", "DataGenericRangeHead", "DataGenericColLabel",
      "DataGenericRangeRow",   "DataGenericRowLabel",  "DataGenericStFromToText",
      "DataGenericStIJKMinMaxText"};
  // The grid writes its widgets straight into the field array, so it must fill exactly the nine
  // and six slots reserved from these two codes.
  loader_range_grid(parent, names, &Data_generic_fields[GEN_RANGE], &Data_generic_fields[GEN_MINMAX]);
  // Presets From, To and Step of all three axes to 1, which makes each range the single node 1
  // until other numbers are put in.
  for (int k = 0; k < 9; k++) loader_put_text(Data_generic_fields[GEN_RANGE + k], "     1");
}

static void build_iblank(Widget parent) {
  static const Loader_iblank_names names = {
      "DataGenericIblankRowcol", "DataGenericIblankHead", "DataGenericIblankArrowButton",
      "DataGenericIblankLabel", "DataGenericIblankInfoForm", "DataGenericIblankParentLabel",
      "DataGenericStIblankParentList", "DataGenericIblankValuesLabel", "DataGenericStIblankValuesList",
      "DataGenericIblankDescLabel", "DataGenericStIblankPartDescText", "DataGenericIblankCreate",
      XmMULTIPLE_SELECT, XmBROWSE_SELECT, 4};
  // Only the widgets needed later are taken from this record. The section's outer column is left
  // out, since nothing in this dialog addresses it.
  Loader_iblank_widgets w;
  loader_iblank_section(parent, names, GENERIC_SECT_ROW, data_genericiblankexpand_routCB,
                        data_generic_creatiblankpartCB, &w);
  Data_generic_iblank_arrow = w.arrow;
  File_genericiblankinfo_form = w.info_form;
  Data_generic_iblankparent_list = w.parent_list;
  Data_generic_iblankvalues_list = w.values_list;
  Data_generic_fields[GEN_IBLANK_DESC] = w.desc_text;
}

static void build_structured(Widget parent) {
  // XtCreateWidget leaves the form unmanaged, so it takes no room in the column until
  // generic_show_kind manages it.
  Data_generic_struct_form = XtCreateWidget("DataGenericStructForm", xmRowColumnWidgetClass, parent,
                                            nullptr, 0);
  Widget s = Data_generic_struct_form;
  Data_generic_domain_optmen =
      XtarvCreateOptionMenu(s, "DataGenericStDomain", "Domain", nullptr, 0, Data_generic_domain_menu, 3, 0);
  XtManageChild(Data_generic_domain_optmen);
  build_ranges(s);
  loader_label(s, "DataGenericStDescLabel", "Structured Part Description");
  Data_generic_fields[GEN_ST_DESC] = loader_text(s, "DataGenericStPartDescText", 30, PBLD_DESC_LEN - 1);
  // Passes 0 for load_all, as "Load Selected" does; this section has no button that loads
  // everything.
  loader_button(s, "DataGenericStCreate", "Create And Load Structured Part", data_generic_creatpartCB,
         (XtPointer)0);
  build_iblank(s);
  Widget row = closing_rows(s,
                            "****NOTE****: Variables will not be loaded for\nnewly created parts "
                            "until this dialog is closed.  ",
                            "DataGenericStClose");
  Data_generic_st_help = help_button(row);
}

void gen_genericread_dialog() {
  // Makes repeated calls harmless, and leaves the dialog unbuilt while there is no main window.
  if (File_genericdata_dialog || !Main_win[0]) return;
  // With a null title, the dialog keeps whatever title the Widgen_tbl row supplies.
  File_genericdata_dialog =
      loader_form_dialog(GENERIC_ROW, "DataGenericDialog", nullptr, data_generic_dismissCB);
  Data_generic_body = loader_scrolled_column(File_genericdata_dialog, "DataGenericScrolledWin",
                                             "DataGenericBody");
  Widget body = Data_generic_body;
  Widget kinds = loader_rowcol(body, "DataGenericKindRow", true);
  Data_generic_unstruct_tggl = toggle(kinds, "DataGenericUnstruct", "Unstructured Data", (XtPointer)0);
  Data_generic_struct_tggl = toggle(kinds, "DataGenericStructToggle", "Structured Data", (XtPointer)1);
  // The final False suppresses the value-changed callback. It would run generic_show_kind, and the
  // two forms it switches do not exist yet.
  XmToggleButtonSetState(Data_generic_unstruct_tggl, True, False);
  loader_label(body, "DataGenericPartLabel", "Parts List");
  Data_generic_part_list = loader_list(body, "DataGenericPartList", XmMULTIPLE_SELECT, 8);
  // Motif calls this list of callbacks only under the XmMULTIPLE_SELECT policy, so a change of
  // policy above needs another callback name here.
  XtAddCallback(Data_generic_part_list, XmNmultipleSelectionCallback, data_generic_zoneinitCB, nullptr);
  Data_generic_elmrep_optmen = XtarvCreateOptionMenu(body, "DataGenericElmRep", "Element Visual Rep.",
                                                     nullptr, 0, Data_generic_elmrep_menu, 6, 0);
  XtManageChild(Data_generic_elmrep_optmen);
  Widget angle = loader_rowcol(body, "DataGenericFAngRow", true);
  loader_label(angle, "DataGenericFAngLabel", "Feature Angle");
  Data_generic_fields[GEN_FANGLE] = loader_text(angle, "DataGenericFAngText", 8, 11);
  build_unstructured(body);
  build_structured(body);
  keep_on_screen(File_genericdata_dialog);
  // Applies the iblank section's stored state and fits the window, and so has to wait until both
  // sections are in the column.
  data_genericiblankexpand_routCB(Data_generic_iblank_arrow, (XtPointer)1, nullptr);
}

// ---- the hooks ----------------------------------------------------------------------

static int generic_shown() {
  // Being built is not enough: the dialog survives dismissal as an unmanaged widget, and
  // XtIsManaged tells the two states apart.
  return File_genericdata_dialog && XtIsManaged(File_genericdata_dialog) ? 1 : 0;
}

// Reads only the unstructured toggle, so the answer follows that one during a change. Before the
// dialog is built the result is 0.
static int generic_structured() {
  return Data_generic_unstruct_tggl && !XmToggleButtonGetState(Data_generic_unstruct_tggl) ? 1 : 0;
}

static void generic_show_kind(int structured) {
  // Both states are set without notification; otherwise each would call data_genericsect_swapCB,
  // which calls this function again.
  XmToggleButtonSetState(Data_generic_unstruct_tggl, structured ? False : True, False);
  XmToggleButtonSetState(Data_generic_struct_tggl, structured ? True : False, False);
  XtManageChild(structured ? Data_generic_struct_form : Data_generic_unstruct_form);
  XtUnmanageChild(structured ? Data_generic_unstruct_form : Data_generic_struct_form);
  // The two forms differ in height, so the window is fitted to the one now managed.
  loader_fit_column(Data_generic_body);
}

static void generic_set_parts(const std::vector<std::string> &items) {
  loader_set_list(Data_generic_part_list, items);
}

static void generic_selected(int which, std::vector<int> *out) {
  // Here 0 is the parts list, 1 the iblank values and 2 the iblank parents. iblank_list numbers
  // the same values and parents 0 and 1, so the two kinds of index must not be mixed.
  Widget lists[3] = {Data_generic_part_list, Data_generic_iblankvalues_list,
                     Data_generic_iblankparent_list};
  // Cleared first, so an unknown list number gives an empty result instead of old contents.
  out->clear();
  if (which >= 0 && which <= 2) loader_selected(lists[which], out);
}

static void generic_set_elemrep(int rep) {
  // Value 5 gives row 3, for example. A value missing from the menu gives -1 and leaves the shown
  // choice as it is.
  int row = loader_row_of(Data_generic_elmrep_menu, 6, rep);
  if (row >= 0) XtarvOptionMenuSetState(Data_generic_elmrep_optmen, Data_generic_elmrep_menu, row, 1);
}

// Falls back to 0, "3D border, 2D full", when the menu reports no current row.
static int generic_elemrep() { return loader_shown_value(Data_generic_elmrep_optmen, Data_generic_elmrep_menu, 0); }

static void generic_get_text(int f, std::string *out) {
  *out = f >= 0 && f < GEN_FIELDS ? loader_get_text(Data_generic_fields[f]) : std::string();
}

static void generic_set_text(int f, const char *t) {
  if (f >= 0 && f < GEN_FIELDS) loader_put_text(Data_generic_fields[f], t);
}

static int generic_read_number(int f, const char *name, const Number_range &range, double *value) {
  // An unknown field code fails with -1 and leaves *value untouched, so callers must check the
  // result before using the number.
  if (f < 0 || f >= GEN_FIELDS) return -1;
  return number_field_read(Data_generic_fields[f], name, range, value);
}

static int generic_edited(int f) {
  return f >= 0 && f < GEN_FIELDS && number_field_edited(Data_generic_fields[f]) ? 1 : 0;
}

static void generic_range_sensitive(int on) {
  // Covers From and To only, offsets 0, 1, 3, 4, 6 and 7; the Step fields at 2, 5 and 8 stay as
  // they are.
  for (int a = 0; a < 3; a++)
    for (int k = 0; k < 2; k++) XtSetSensitive(Data_generic_fields[GEN_RANGE + a * 3 + k], on ? True : False);
}

// Falls back to 1, the value of "Inside".
static int generic_domain() { return loader_shown_value(Data_generic_domain_optmen, Data_generic_domain_menu, 1); }

static void generic_domain_rows(int inside, int outside, int shown) {
  loader_domain_rows(Data_generic_domain_optmen, Data_generic_domain_menu, inside, outside, shown);
}

// Unmanaging keeps the widgets and their contents, so the next showing finds the fields as they
// were left.
static void generic_hide() {
  if (File_genericdata_dialog) XtUnmanageChild(File_genericdata_dialog);
}

// The iblank lists of the loaders by type code; a loader's dialog that is
// not built holds none.
static Widget *iblank_list(int loader, int which) {
  // Returns the address of the widget variable, so there are two cases of nothing: a null result
  // for an unknown loader or list number, and a pointer to a null widget for a dialog not built.
  // Callers test both.
  if (which < 0 || which > 1) return nullptr;
  if (loader == LOADER_GENERIC)
    return which == 0 ? &Data_generic_iblankvalues_list : &Data_generic_iblankparent_list;
  // PLOT3D iblank lists
  if (loader == LOADER_PLOT3D)
    return which == 0 ? &File_plot3diblankvalues_list : &File_plot3diblankparent_list;
  if (loader == LOADER_ESTET)
    return which == 0 ? &File_estetiblankvalues_list : &File_estetiblankparent_list;
  return nullptr;
}

static int iblank_list_exists(int loader, int which) {
  Widget *w = iblank_list(loader, which);
  return w && *w ? 1 : 0;
}

static void iblank_list_set(int loader, int which, const std::vector<std::string> &items) {
  Widget *w = iblank_list(loader, which);
  // Items for a dialog that does not exist are dropped without a report; iblank_list_exists lets
  // the caller find out beforehand.
  if (w && *w) loader_set_list(*w, items);
}

void data_generic_install() {
  // The entries follow the order of the record's fields, which is why the two number hooks stand
  // at the end, away from the other field functions.
  Generic_loader_windep = Generic_loader_windep_rec{
      generic_shown,       generic_structured, generic_show_kind,      generic_set_parts,
      generic_selected,    generic_set_elemrep, generic_elemrep,       generic_get_text,
      generic_set_text,    generic_range_sensitive, generic_domain,    generic_domain_rows,
      generic_hide,        generic_read_number, generic_edited};
  Data_iblank_list_exists = iblank_list_exists;
  Data_iblank_list_set = iblank_list_set;
}

// ---- callbacks ------------------------------------------------------------------------

void data_genericsect_swapCB(Widget w, XtPointer client, XtPointer call) {
  auto *cbs = static_cast<XmToggleButtonCallbackStruct *>(call);
  // A click on the toggle already set would clear it and leave neither chosen, so it is set again
  // and the click has no further effect. Missing call data counts as a set.
  if (cbs && !cbs->set) {
    XmToggleButtonSetState(w, True, False);  // one toggle stays set
    return;
  }
  // Has to come first: after a click on "Structured Data" the unstructured toggle is still set,
  // and generic_structured would go on giving 0 until this call clears it.
  generic_show_kind((int)(long)client);
  data_genericpartc_init(0);
}

void data_generic_zoneinitCB(Widget, XtPointer, XtPointer) { data_generic_zoneinit(); }

void data_genericfangle_sens(int rep) {
  // Only value 2, "Feature Angle", uses the field. The test allows a call before the dialog is
  // built.
  if (Data_generic_fields[GEN_FANGLE]) XtSetSensitive(Data_generic_fields[GEN_FANGLE], rep == 2 ? True : False);
}

void data_genericelemrep_chngCB(Widget, XtPointer rep, XtPointer) { data_genericfangle_sens((int)(long)rep); }

void data_generic_creatpartCB(Widget, XtPointer load_all, XtPointer) {
  data_generic_creatpart((int)(long)load_all, 0);
}

void data_generic_creatiblankpartCB(Widget, XtPointer, XtPointer) { data_generic_creatiblankpart(0); }

void data_generic_dismissCB(Widget, XtPointer, XtPointer) { data_generic_dismiss(0); }

void data_genericiblankexpand_routCB(Widget, XtPointer keep, XtPointer) {
  // keep is 1 for the call at the end of building and 0 for a click on the arrow.
  if (Data_generic_iblank_arrow)
    XtarvSectExpandRout(Data_generic_iblank_arrow, 1, &File_genericiblankinfo_form, (int)(long)keep);
  loader_fit_column(Data_generic_body);
}

void data_generic_help_topics(int format) {
  // Both help buttons are made by the same build function, so testing one covers both.
  if (!Data_generic_unst_help) return;
  // Old callbacks are removed first; otherwise each change of format would add one more and a
  // single click would open several topics.
  XtRemoveAllCallbacks(Data_generic_unst_help, XmNactivateCallback);
  XtRemoveAllCallbacks(Data_generic_st_help, XmNactivateCallback);
  // Format 10 gives its topic to the unstructured section's button and every other format to the
  // structured one's. Format 0 selects "HT-Read-Q5" there, and the rest "HT-Read-Q6".
  if (format == 10)
    XtAddCallback(Data_generic_unst_help, XmNactivateCallback, info_manCB, (XtPointer) "HT-Read-Q6");
  else
    XtAddCallback(Data_generic_st_help, XmNactivateCallback, info_manCB,
                  (XtPointer)(format == 0 ? "HT-Read-Q5" : "HT-Read-Q6"));
}
