// File Selection dialog (see file_select.h). Owns the dialog's widgets, the
// current request (purpose and routines) and the search state: the
// toolkit's own search procedures (saved when the dialog is built), the
// remembered local and remote filters and, per case, whether its remote
// listing and its local data listing have started, and the work area's
// entries the program sets (Fsel_case_data). Every request replaces the
// previous one's routines and Okay callbacks.
#include "ui/dialog_frame.h"
#include "ui/file_select.h"

#include <Xm/ArrowB.h>
#include <Xm/FileSB.h>
#include <Xm/Label.h>
#include <Xm/List.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "base/ccp.h"
#include "client/conect.h"
#include "client/file_select_comm.h"
#include "ui/general_windep.h"
#include "ui/help_menu.h"
#include "ui/interf_init.h"
#include "ui/menus.h"
#include "ui/textc_windep.h"
#include "ui/widgen.h"
#include "ui/widget_helpers.h"

int File_selection_type = 9;
void (*Fsel_applyroutCB)() = nullptr;
void (*Fsel_cancelroutCB)() = nullptr;
// 0 when the local side was shown last, 1 for the remote side; it also serves as the index into
// Fsel_lastfilter.
int Fsel_lastaccess = 0;
// One filter per side, shared by all cases, unlike the started flags below, which are kept per
// case.
char Fsel_lastfilter[2][FSEL_FILTER_LEN];

Widget Fileselect_dialog = nullptr;
Widget Fileselect_file_text = nullptr;
Widget Fileselect_filter_text = nullptr;
Widget Fileselect_dir_list = nullptr;
Widget Fileselect_file_list = nullptr;
Widget Fileselect_okay_but = nullptr;
Widget Fileselect_help_but = nullptr;
Widget Fileselect_interf_form = nullptr;
Widget Fileselect_case_arobut = nullptr;
Widget Fileselect_caseinfo_form = nullptr;
Widget Fileselect_newcase_but = nullptr;
Widget Fileselect_replacecase_but = nullptr;
Widget Fileselect_deletecase_but = nullptr;
Widget Fileselect_spectstep_tggl = nullptr;
Widget Fileselect_spectstep_text = nullptr;
Widget Fileselect_format_optmen = nullptr;
Widget Fileselect_native_tggl = nullptr;
Widget Fileselect_formatdesc_lbl = nullptr;
Widget Fileselect_geom_but = nullptr;
Widget Fileselect_geom_text = nullptr;
Widget Fileselect_result_but = nullptr;
Widget Fileselect_result_text = nullptr;
Widget Fileselect_meas_but = nullptr;
Widget Fileselect_meas_text = nullptr;
Widget Fileselect_path_text = nullptr;
// A null action here means that its button gets no callback, and null formats mean that no format
// menu is built.
Fsel_case_data_rec Fsel_case_data = {nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr};

#define FSEL_ROW 13      // Widgen_tbl row "File Selection"
#define FSEL_HOST_LEN 256

// Both are read from the dialog at the end of gen_filesel_dialog and put back by
// fsel_setsearchproc for a local listing.
static XmSearchProc Fsel_filsearch_proc = nullptr;  // the toolkit's own file search
static XmSearchProc Fsel_dirsearch_proc = nullptr;  // the toolkit's own directory search
static int Remote_started[MAX_CASES];     // 1 once the case's remote listing started
static int Localdata_started[MAX_CASES];  // 1 once the case's local data listing started

// ---- text helpers ---------------------------------------------------------------------------

std::string fsel_get_text(Widget w) {
  // A null widget reads as empty text, so callers may ask for fields that have not been built.
  if (!w) return "";
  // The dialog mixes XmText and XmTextField widgets, and each class needs its own call. The
  // returned string belongs to the caller, hence the XtFree after the copy.
  char *t = XmIsTextField(w) ? XmTextFieldGetString(w) : XmTextGetString(w);
  std::string s = t ? t : "";
  XtFree(t);
  return s;
}

void fsel_set_text(Widget w, const std::string &s) {
  if (!w) return;
  if (XmIsTextField(w))
    XmTextFieldSetString(w, const_cast<char *>(s.c_str()));
  else
    XmTextSetString(w, const_cast<char *>(s.c_str()));
}

// Runs whichever search procedures the dialog holds at this moment, so fsel_setsearchproc installs
// them before calling this.
static void search(const std::string &mask) {
  XmString s = qvn_xmstring(mask.c_str());
  XmFileSelectionDoSearch(Fileselect_dialog, s);
  XmStringFree(s);
}

// ---- logic without widgets ----------------------------------------------------------------

std::string fsel_remote_filter_error(const char *filter) {
  const char *slash = strrchr(filter, '/');
  if (slash && strcspn(filter, "*?[") < (size_t)(slash - filter))
    return "For Remote File Selection: Meta characters in the path are not supported.";
  // With the path part already checked, this concerns the last component, where "*" is the one
  // wildcard accepted. The message names the first offending character.
  const char *bad = strpbrk(filter, "?[");
  if (bad) {
    char msg[80];
    snprintf(msg, sizeof msg, "For Remote File Selection: Meta character %c not supported.", *bad);
    return msg;
  }
  return "";
}

// Item must hold FSEL_ITEM_LEN bytes, the terminator included. Text that does not fit gives an
// empty item and false rather than a shortened name, which would point to another file.
bool fsel_compose_item(const char *prefix, const char *name, char *item) {
  int n = snprintf(item, FSEL_ITEM_LEN, "%s%s", prefix, name);
  if (n < 0 || n >= FSEL_ITEM_LEN) {
    item[0] = '\0';
    return false;
  }
  return true;
}

// "/data/run/a.geo" gives the name "a.geo" and the path "/data/run". A text ending in a slash
// gives the name "/" and the whole text as path. Without a slash, path is left untouched and
// path_set is false, so the caller can keep the path it has.
void fsel_split_setname(const char *text, std::string *name, std::string *path, bool *path_set) {
  const char *slash = strrchr(text, '/');
  *path_set = slash != nullptr;
  if (!slash) {
    *name = text;
  } else if (slash[1]) {
    *name = slash + 1;
    *path = std::string(text, slash);
  } else {
    *name = "/";
    *path = text;
  }
}

std::string fsel_listed_filter(const char *path, const char *filter) {
  std::string shown = path;
  if (shown.empty() || shown.back() == '/') return shown + "*";
  const char *slash = strrchr(filter, '/');
  std::string pattern = slash ? slash + 1 : filter;
  if (pattern.empty()) pattern = "*";
  size_t last = shown.rfind('/');
  if (shown.compare(last == std::string::npos ? 0 : last + 1, std::string::npos, pattern) == 0)
    return shown;
  return shown + "/" + pattern;
}

// ---- remote listing -----------------------------------------------------------------------

// Items prefix + name for each listed name; over-long ones are left out
// with a note on standard error.
static std::vector<XmString> compose_items(const std::string &prefix, char **names, int count) {
  // The caller owns the strings and releases them with free_items. The result can be shorter than
  // count, so its own size has to be used for the list.
  std::vector<XmString> items;
  char item[FSEL_ITEM_LEN];
  for (int i = 0; i < count; i++) {
    if (!fsel_compose_item(prefix.c_str(), names[i], item)) {
      fprintf(stderr, "W> File Select: '%s%s' is longer than %d characters; not listed.\n",
              prefix.c_str(), names[i], FSEL_ITEM_LEN - 1);
      continue;
    }
    items.push_back(qvn_xmstring(item));
  }
  return items;
}

static void free_items(std::vector<XmString> &items) {
  for (XmString s : items) XmStringFree(s);
  items.clear();
}

// Does nothing on purpose: fsel_dirremotesearch fills the file list together with the directory
// list from a single server reply.
void fsel_filremotesearch(Widget, XtPointer) {}

// Takes the filter from the text field and not from the search data, so the field must hold the
// wanted filter before a remote search starts.
void fsel_dirremotesearch(Widget fsb, XtPointer) {
  std::string filter = fsel_get_text(Fileselect_filter_text);
  std::string error = fsel_remote_filter_error(filter.c_str());
  if (!error.empty()) {
    disperr(error.c_str());
    return;
  }
  char *path = nullptr;
  char **dirs = nullptr, **files = nullptr;
  int ndirs = 0, nfiles = 0;
  // On failure the lists and the filter field keep what they showed before.
  if (remotefilelist(filter.c_str(), &path, &ndirs, &dirs, &nfiles, &files) < 0) return;
  std::string shown = fsel_listed_filter(path, filter.c_str());
  fsel_set_text(Fileselect_filter_text, shown);
  std::string prefix = shown.substr(0, shown.rfind('/') + 1);

  XmListDeleteAllItems(Fileselect_dir_list);
  std::vector<XmString> d = compose_items(prefix, dirs, ndirs);
  // The counts come from the vectors, since over-long names were dropped. XmNdirectoryValid and
  // XmNlistUpdated tell the toolkit that the search succeeded and that the list was changed. Motif
  // copies the items, so they can be freed right after.
  XtVaSetValues(fsb, XmNdirListItems, d.empty() ? nullptr : d.data(), XmNdirListItemCount,
                (int)d.size(), XmNdirectoryValid, True, XmNlistUpdated, True, nullptr);
  if (ndirs > 0) fsel_set_text(Fileselect_file_text, prefix);
  free_items(d);
  XmListDeleteAllItems(Fileselect_file_list);
  std::vector<XmString> f = compose_items(prefix, files, nfiles);
  XtVaSetValues(fsb, XmNfileListItems, f.empty() ? nullptr : f.data(), XmNfileListItemCount,
                (int)f.size(), XmNlistUpdated, True, nullptr);
  free_items(f);

  // The path is released with free, but the two name tables need remotefilelist_free.
  free(path);
  remotefilelist_free(dirs);
  remotefilelist_free(files);
}

// ---- switching local and remote -------------------------------------------------------------

// Where a case's first listing starts: the work area's path, else the
// server's working directory, else the current directory; "dir/*".
static std::string start_filter() {
  // Data_dialog points to a widget variable, so both the pointer and the widget behind it must be
  // set before the path field counts.
  const bool tied = Fsel_case_data.data_dialog && *Fsel_case_data.data_dialog;
  std::string dir = tied ? fsel_get_text(Fileselect_path_text) : "";
  if (dir.empty()) {
    // Online is indexed from Case_num + 1 but Isockt from Case_num. The server is asked only when
    // the path field gave nothing and the case is connected.
    char cwd[1024];
    if (Online[Case_num + 1] && ccrcwd(Isockt[Case_num], cwd, sizeof cwd) >= 0) dir = cwd;
  }
  if (dir.empty()) dir = ".";
  return dir + "/*";
}

// Copies the current filter text into the slot of one side; text beyond FSEL_FILTER_LEN - 1
// characters is cut off.
static void remember(int which) {
  snprintf(Fsel_lastfilter[which], FSEL_FILTER_LEN, "%s", fsel_get_text(Fileselect_filter_text).c_str());
}

// Switches the dialog to the local or remote side and starts a listing there. The order matters:
// the old side's filter is saved first, then the search procedures are exchanged, then the field
// gets the new side's filter, and last the search runs.
void fsel_setsearchproc(int remote, int purpose) {
  if (!Fileselect_dialog) return;
  // The filter of the side shown last, as the user left it, is the one
  // that side returns with.
  if (Fsel_lastaccess != (remote ? 1 : 0)) remember(Fsel_lastaccess);
  if (remote) {
    XtVaSetValues(Fileselect_dialog, XmNfileSearchProc, fsel_filremotesearch, XmNdirSearchProc,
                  fsel_dirremotesearch, nullptr);
    if (!Remote_started[Case_num]) {
      std::string filter = start_filter();
      std::string dir = filter.substr(0, filter.size() - 1);
      fsel_set_text(Fileselect_filter_text, filter);
      search(dir);
      fsel_set_text(Fileselect_file_text, dir);
      // The search rewrites the filter field through fsel_dirremotesearch, so the starting filter
      // is put back afterwards.
      fsel_set_text(Fileselect_filter_text, filter);
      Remote_started[Case_num] = 1;
    } else {
      // Coming from the local side, the field still shows a local filter and the stored remote one
      // is restored. If the remote side was shown already, the text in the field is kept, stored
      // and searched again.
      if (Fsel_lastaccess == 0) fsel_set_text(Fileselect_filter_text, Fsel_lastfilter[1]);
      remember(1);
      search(Fsel_lastfilter[1]);
    }
    Fsel_lastaccess = 1;
    return;
  }
  // Without this a local listing after a remote one would still ask the server.
  XtVaSetValues(Fileselect_dialog, XmNfileSearchProc, Fsel_filsearch_proc, XmNdirSearchProc,
                Fsel_dirsearch_proc, nullptr);
  // Applies to the first data request of each case only; later ones, and all other purposes, go on
  // with the remembered local filter.
  if (purpose == 1 && !Localdata_started[Case_num]) {
    std::string filter = start_filter();
    fsel_set_text(Fileselect_filter_text, filter);
    search(filter);
    Localdata_started[Case_num] = 1;
    Fsel_lastaccess = 0;  // the local listing is the one shown now
    return;
  }
  if (Fsel_lastaccess == 1) {
    fsel_set_text(Fileselect_filter_text, Fsel_lastfilter[0]);
    Fsel_lastaccess = 0;
  }
  // Stores the field whether it was just restored or edited by the user, so the search below uses
  // exactly what is shown.
  remember(0);
  search(Fsel_lastfilter[0]);
}

// ---- building -------------------------------------------------------------------------------

static void add_font(Arg *a, Cardinal *n) {
  if (Fixedfont && Menufont) {
    XtSetArg(a[*n], XmNfontList, Menufont);
    (*n)++;
  }
}

// Creates a managed child. The label string can be freed at once because the widget has its own
// copy; a null label leaves the widget's default.
static Widget make(WidgetClass cls, Widget parent, const char *name, const char *label) {
  Arg a[4];
  Cardinal n = 0;
  XmString s = label ? qvn_xmstring(label) : nullptr;
  if (s) {
    XtSetArg(a[n], XmNlabelString, s);
    n++;
  }
  add_font(a, &n);
  Widget w = XtCreateManagedWidget(name, cls, parent, a, n);
  if (s) XmStringFree(s);
  return w;
}

static Widget section_label(Widget parent, const char *name, const char *label) {
  Widget w = make(xmLabelWidgetClass, parent, name, label);
  // A pixel value of 0 is taken as no section colour, and the label keeps its default foreground.
  if (Section_color.pixel) XtVaSetValues(w, XmNforeground, Section_color.pixel, nullptr);
  return w;
}

// With columns 0 the width is left to the toolkit. Maxlen limits what the user can type, and
// Return in the field goes to okcallback.
static Widget field(Widget parent, const char *name, int columns, int maxlen) {
  Arg a[4];
  Cardinal n = 0;
  XtSetArg(a[n], XmNmaxLength, maxlen); n++;
  if (columns > 0) {
    XtSetArg(a[n], XmNcolumns, columns); n++;
  }
  add_font(a, &n);
  Widget w = XtCreateManagedWidget(name, xmTextFieldWidgetClass, parent, a, n);
  XtAddCallback(w, XmNfocusCallback, XtarvTextFocus, nullptr);
  XtAddCallback(w, XmNlosingFocusCallback, XtarvTextUnfocus, nullptr);
  XtAddCallback(w, XmNactivateCallback, okcallback, nullptr);
  return w;
}

static Widget row(Widget parent, const char *name, int horizontal) {
  Arg a[2];
  XtSetArg(a[0], XmNorientation, horizontal ? XmHORIZONTAL : XmVERTICAL);
  XtSetArg(a[1], XmNpacking, XmPACK_TIGHT);
  return XtCreateManagedWidget(name, xmRowColumnWidgetClass, parent, a, 2);
}

// A (Set) button and its file field.
static void set_row(Widget parent, const char *label, const char *fname, Widget *but,
                    Widget *text) {
  Widget r = row(parent, fname, 1);
  *but = make(xmPushButtonWidgetClass, r, label, label);
  *text = field(r, fname, 0, 255);
  // The callback gets the address of the widget variable, not the widget, so text must point to
  // storage that outlives the dialog, as the file's globals do.
  XtAddCallback(*but, XmNactivateCallback, fsel_okcallback2, (XtPointer)text);
}

// Adds one of the work area's actions, when the program gave it.
static void add_action(Widget w, XtCallbackProc action, const char *list = XmNactivateCallback) {
  if (action) XtAddCallback(w, list, action, nullptr);
}

static void build_work_area(Widget fsb) {
  Arg a[2];
  XtSetArg(a[0], XmNorientation, XmVERTICAL);
  // Created unmanaged, so the work area stays hidden until fsel_select manages it for a data
  // request.
  Fileselect_interf_form =
      XtCreateWidget("FileSelectSpecRowColumn", xmRowColumnWidgetClass, fsb, a, 1);

  Widget caseform = row(Fileselect_interf_form, "FileSelectSpecCaseForm", 1);
  Fileselect_case_arobut = XtVaCreateManagedWidget(
      "FileSelectSpecCaseArrowButton", xmArrowButtonWidgetClass, caseform, XmNarrowDirection,
      Sectinfo_tbl[5].open ? XmARROW_DOWN : XmARROW_RIGHT, nullptr);
  XtAddCallback(Fileselect_case_arobut, XmNactivateCallback, fsel_caseexpand_routCB, (XtPointer)0);
  Sectinfo_tbl[5].expander = Fileselect_case_arobut;
  section_label(caseform, "FileSelectSpecCaseLabel", "Case (Add,Replace,Delete)");

  Fileselect_caseinfo_form = row(Fileselect_interf_form, "FileSelectCaseForm", 1);
  Fileselect_newcase_but =
      make(xmPushButtonWidgetClass, Fileselect_caseinfo_form, " Add... ", " Add... ");
  Fileselect_replacecase_but =
      make(xmPushButtonWidgetClass, Fileselect_caseinfo_form, " Replace... ", " Replace... ");
  Fileselect_deletecase_but =
      make(xmPushButtonWidgetClass, Fileselect_caseinfo_form, " Delete ", " Delete ");
  // The actions are read here, once, while the dialog is built. Fsel_case_data must therefore be
  // filled in before the first request; a case action set later would not reach its button.
  add_action(Fileselect_newcase_but, Fsel_case_data.add_case);
  add_action(Fileselect_replacecase_but, Fsel_case_data.replace_case);
  add_action(Fileselect_deletecase_but, Fsel_case_data.delete_case);

  Widget info = row(Fileselect_interf_form, "FileSelectSpecForm", 0);
  section_label(info, "FileSelectFileLabel", "****File Information****");
  Widget start = row(info, "FileSelectStartRow", 1);
  Fileselect_spectstep_tggl = make(xmToggleButtonWidgetClass, start, "FileSelectStartToggle",
                                   "Specify Starting\nTime Step");
  // As wide as the longest step it takes: a step of four digits or more
  // typed into a narrower field would show without its first digits.
  Fileselect_spectstep_text = field(start, "FileSelectStartText", 10, 10);
  // Without a format table Fileselect_format_optmen stays null.
  if (Fsel_case_data.formats) {
    Fileselect_format_optmen =
        XtarvCreateOptionMenu(info, "FileSelectFormatOption", "Format", nullptr, 0,
                              Fsel_case_data.formats, Fsel_case_data.format_rows, 0);
    XtManageChild(Fileselect_format_optmen);
  }
  Fileselect_native_tggl =
      make(xmToggleButtonWidgetClass, info, "FileNativeToggle", "Binary Files\nAre Native  ");
  // The lines holding a single blank give the label the height of four lines from the start.
  Fileselect_formatdesc_lbl =
      make(xmLabelWidgetClass, info, "FileSelectFormatDescLabel",
           "****Format Information****\n \n \n ");
  set_row(info, "(Set) Geometry", "FileSelectGeomText", &Fileselect_geom_but,
          &Fileselect_geom_text);
  set_row(info, "(Set) Result", "FileSelectResText", &Fileselect_result_but,
          &Fileselect_result_text);
  set_row(info, "(Set) Measured", "FileSelectMeasText", &Fileselect_meas_but,
          &Fileselect_meas_text);
  Widget path = row(info, "FileSelectPathRow", 1);
  make(xmLabelWidgetClass, path, "FileSelectPathLabel", "Path");
  Fileselect_path_text = field(path, "FileSelectPathText", 0, 255);
  // A blank line above the dialog's buttons, where the screen has room.
  if (HeightOfScreen(XtScreen(info)) >= 1024)
    make(xmLabelWidgetClass, info, "FileSelectDummy1Label", "    ");
}

void gen_filesel_dialog() {
  // Builds the dialog once; further calls return at once. Without a main window nothing is built
  // and Fileselect_dialog stays null, which fsel_select reports as -1.
  if (Fileselect_dialog || !Main_win[0]) return;
  Arg a[16];
  XmString title = nullptr;
  // The row's settings come first in the array and up to five more follow, so the row may fill at
  // most 11 of the 16 slots.
  Cardinal n = widgen_apply_args(FSEL_ROW, a, 0, &title);
  XmString okay = qvn_xmstring("Okay"), apply = qvn_xmstring("Apply Filter");
  XtSetArg(a[n], XmNokLabelString, okay); n++;
  XtSetArg(a[n], XmNapplyLabelString, apply); n++;
  // Keeps Motif from taking the dialog down on its own; the Okay and Cancel callbacks do that
  // here.
  XtSetArg(a[n], XmNautoUnmanage, False); n++;
  XtSetArg(a[n], XmNchildPlacement, XmPLACE_BELOW_SELECTION); n++;
  // On a screen lower than 1024 pixels the lists show fewer rows, so that
  // the dialog with its data section fits the screen.
  if (HeightOfScreen(XtScreen(Main_win[0])) < 1024) {
    XtSetArg(a[n], XmNlistVisibleItemCount, 3); n++;
  }
  Fileselect_dialog =
      XmCreateFileSelectionDialog(Main_win[0], const_cast<char *>("FileSelectDialog"), a, n);
  XmStringFree(title);
  XmStringFree(okay);
  XmStringFree(apply);
  Widget fsb = Fileselect_dialog;
  // These children belong to the selection box; they are only looked up so that other code can
  // reach them.
  Fileselect_file_text = XmFileSelectionBoxGetChild(fsb, XmDIALOG_TEXT);
  Fileselect_filter_text = XmFileSelectionBoxGetChild(fsb, XmDIALOG_FILTER_TEXT);
  Fileselect_dir_list = XmFileSelectionBoxGetChild(fsb, XmDIALOG_DIR_LIST);
  Fileselect_file_list = XmFileSelectionBoxGetChild(fsb, XmDIALOG_LIST);
  Fileselect_okay_but = XmFileSelectionBoxGetChild(fsb, XmDIALOG_OK_BUTTON);
  Fileselect_help_but = XmFileSelectionBoxGetChild(fsb, XmDIALOG_HELP_BUTTON);
  // Makes Return act as Apply Filter instead of accepting a file.
  XtVaSetValues(fsb, XmNdefaultButton, XmFileSelectionBoxGetChild(fsb, XmDIALOG_APPLY_BUTTON),
                nullptr);
  // This entry lasts until the first fsel_select, which empties the list and attaches read_data to
  // the Okay button itself.
  add_action(fsb, Fsel_case_data.read_data, XmNokCallback);
  keep_on_screen(fsb);
  build_work_area(fsb);
  // Called once with a non-null keep value, where the arrow's own callback passes 0, so that the
  // case row is brought in line with the section without a click.
  fsel_caseexpand_routCB(Fileselect_case_arobut, (XtPointer)1, nullptr);
  XtAddCallback(fsb, XmNcancelCallback, fsel_cancelcallback, nullptr);
  // Must happen before the first fsel_setsearchproc, which may replace these procedures with the
  // remote ones.
  XtVaGetValues(fsb, XmNfileSearchProc, &Fsel_filsearch_proc, XmNdirSearchProc,
                &Fsel_dirsearch_proc, nullptr);
}

// ---- requests ---------------------------------------------------------------------------------

int fsel_select(int purpose, Widget *field1, Widget *field2, Widget *, int, void (*apply)(),
                void (*cancel)()) {
  // Sets up the shared dialog for one request and shows it without waiting: 1 means it is up, and
  // the outcome arrives later through apply or cancel. -1 means that it was not shown by this
  // call.
  gen_filesel_dialog();
  if (!Fileselect_dialog) return -1;
  Fsel_applyroutCB = apply;
  Fsel_cancelroutCB = cancel;
  File_selection_type = purpose;

  // Both lists are emptied first; otherwise callbacks of earlier requests would run again on Okay.
  XtRemoveAllCallbacks(Fileselect_dialog, XmNokCallback);
  XtRemoveAllCallbacks(Fileselect_okay_but, XmNactivateCallback);
  // With a single field, Okay copies the file text into it. When field2 is given, no target is
  // passed and the copying is left to the apply routine. Field1 has to stay valid until the dialog
  // closes.
  XtAddCallback(Fileselect_okay_but, XmNactivateCallback, fsel_okcallback,
                field2 ? nullptr : (XtPointer)field1);
  XtRemoveAllCallbacks(Fileselect_help_but, XmNactivateCallback);
  XtAddCallback(Fileselect_help_but, XmNactivateCallback, info_manCB,
                (XtPointer)(purpose == 1 ? "HT-Read-Data" : "HT-Misc-FileSelect"));

  // Purposes other than 1 and 2 list local files and need no connection, so they are finished
  // before the server checks.
  if (purpose != 1 && purpose != 2) {
    fsel_setsearchproc(0, purpose);
    XtUnmanageChild(Fileselect_interf_form);
    XtManageChild(Fileselect_dialog);
    return 1;
  }
  if (!Online[Case_num + 1]) {
    disperr("File Select: Must be connected to the server to select files.");
    return -1;
  }
  if (purpose == 1)
    XtManageChild(Fileselect_interf_form);
  else
    XtUnmanageChild(Fileselect_interf_form);
  char here[FSEL_HOST_LEN], there[FSEL_HOST_LEN];
  // The -1 asks for this machine's name, the socket for the server's. Both are needed to decide
  // whether the files can be listed locally.
  if (our_gethostname(-1, here, sizeof here) < 0 ||
      our_gethostname(Isockt[Case_num], there, sizeof there) < 0) {
    fprintf(stderr, "Could not get host information necessary for file selection.\n");
    return -1;
  }
  // The precision limits the copy to CON_TEXT - 1 characters, as a host name here may be up to 255
  // long.
  snprintf(Con_mach[Case_num + 1], CON_TEXT, "%.*s", CON_TEXT - 1, there);
  // Equal names mean that the server runs on this machine, and the toolkit's local search is used;
  // any difference selects the remote listing.
  fsel_setsearchproc(strcmp(here, there) != 0 ? 1 : 0, purpose);
  // Added after fsel_okcallback, and Xt runs callbacks in the order they were added, so read_data
  // starts once the field is filled and the apply routine has run.
  add_action(Fileselect_okay_but, Fsel_case_data.read_data);
  XtManageChild(Fileselect_dialog);
  return 1;
}

// ---- callbacks --------------------------------------------------------------------------------

void fsel_okcallback(Widget, XtPointer target, XtPointer) {
  Widget *field = static_cast<Widget *>(target);
  // The field is filled before the apply routine is called, so the routine can read the choice
  // from it.
  if (field && *field) fsel_set_text(*field, fsel_get_text(Fileselect_file_text));
  if (Fsel_applyroutCB) Fsel_applyroutCB();
  if (Fileselect_dialog) XtUnmanageChild(Fileselect_dialog);
}

// Here the dialog goes down before the routine runs, the reverse of Okay, so a cancel routine may
// open a new request without having it hidden again.
void fsel_cancelcallback(Widget, XtPointer, XtPointer) {
  if (Fileselect_dialog) XtUnmanageChild(Fileselect_dialog);
  if (Fsel_cancelroutCB) Fsel_cancelroutCB();
}

void fsel_okcallback2(Widget, XtPointer client, XtPointer) {
  Widget *target = static_cast<Widget *>(client);
  std::string name, path;
  bool path_set = false;
  // With "/data/run/a.geo" as file text the target field gets "a.geo" and the path field
  // "/data/run". A bare name changes the target alone, and the dialog stays open for the next
  // file.
  fsel_split_setname(fsel_get_text(Fileselect_file_text).c_str(), &name, &path, &path_set);
  if (target) fsel_set_text(*target, name);
  if (path_set) fsel_set_text(Fileselect_path_text, path);
}

void fsel_caseexpand_routCB(Widget, XtPointer keep, XtPointer) {
  // There is no arrow before the work area is built, and then nothing to expand.
  if (!Fileselect_case_arobut) return;
  XtarvSectExpandRout(Fileselect_case_arobut, 1, &Fileselect_caseinfo_form, keep ? 1 : 0);
}
