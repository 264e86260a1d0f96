// The Query quick-interaction panel and its dialogs (see qintr_query_intf.h).
// The panel keeps no data beyond its widgets: everything it shows comes
// from the query list, the creation attributes of the current query or of
// the defaults (query_create_attribute) and the variable table; every
// action works on two vectors of the 28 creation slots (values and change
// flags), records the lines that repeat it and refills the panel.
#include "query/ui/qintr_query_intf.h"

#include <Xm/Form.h>
#include <Xm/Frame.h>
#include <Xm/Label.h>
#include <Xm/List.h>
#include <Xm/RowColumn.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/screen.h"
#include "client/cmd_tables.h"
#include "client/command_dlog.h"
#include "derived/intr_part_apply.h"
#include "derived/ui/quick_panel_widgets.h"
#include "derived/ui/section_widgets.h"
#include "model/part_table.h"
#include "model/solution_time.h"
#include "model/tools.h"
#include "model/variables.h"
#include "parts/part_record.h"
#include "query/plot_cmds.h"
#include "query/plotter.h"
#include "query/query.h"
#include "query/query_create.h"
#include "query/query_ent_cmds.h"
#include "query/query_panel_calls.h"
#include "query/query_saverestore.h"
#include "query/query_report.h"
#include "query/query_access.h"
#include "query/query_time.h"
#include "query/ui/query_panels.h"
#include "ui/feature_calls.h"
#include "ui/file_select.h"
#include "ui/help_menu.h"
#include "ui/interf_init.h"
#include "ui/menus.h"
#include "ui/message_window.h"
#include "ui/number_field.h"
#include "ui/prompt.h"
#include "ui/widget_helpers.h"
#include "interact/tool_feedback.h"
#include "variables/ui/variables_windep.h"
#include "variables/variables.h"
#include "variables/variables_dlog.h"
#include "view/transf_editor.h"
#include "view/viewports.h"

// Declared ahead of the menu tables, because the rows below store these functions' addresses while
// their bodies stand at the end of the file.
void intrquery_type_chngCB(Widget, XtPointer code, XtPointer);
void intrquery_constrain_chngCB(Widget, XtPointer code, XtPointer);
void intrquery_sampleby_chngCB(Widget, XtPointer code, XtPointer);
void intrquery_distancein_chngCB(Widget, XtPointer code, XtPointer);

// The value is stored in the row as pointer-sized client data. It returns by two paths: as the
// second argument of the row's callback, and through menu_code, which looks up the row the menu
// shows. Both cast it back through long.
#define ROW(label, mnemonic, cb, value) \
  {label, mnemonic, cb, (XtPointer)(long)(value), XtarvPUSHBUTTON, 0, nullptr}
// Both rows in one pair of braces, so that each use fills one form's pair in Sample_by_menu. A
// form needs its own rows because a row also holds the widget built from it.
#define SAMPLE_BY_ROWS \
  {ROW("Value", 'V', intrquery_sampleby_chngCB, 0), ROW("FFT", 'F', intrquery_sampleby_chngCB, 1)}

// The values are what goes into the QC_TYPE slot. Here row number and value agree, and
// intrquery_type_sens relies on the order: it indexes rows 0 and 1 together and row 2 by itself,
// so a new or moved row means changing that method too.
Menu_item_rec Featintr_querytype_menu[3] = {ROW("Distance", 'D', intrquery_type_chngCB, 0),
                                            ROW("Over Time", 'O', intrquery_type_chngCB, 1),
                                            ROW("External", 'E', intrquery_type_chngCB, 2)};
// Row order and value differ here: Node is row 0 with value 3, 1D Part is row 7 with value 0.
// Anything that needs the constraint must therefore go through client_data, as menu_code does, and
// never use the row number. Max takes the mnemonic 'a' because Min already has 'M'.
Menu_item_rec Featintr_queryconstrain_menu[8] = {
    ROW("Node", 'N', intrquery_constrain_chngCB, 3),
    ROW("Element", 'E', intrquery_constrain_chngCB, 6),
    ROW("IJK", 'I', intrquery_constrain_chngCB, 4),
    ROW("Cursor", 'C', intrquery_constrain_chngCB, 5),
    ROW("Min", 'M', intrquery_constrain_chngCB, 7),
    ROW("Max", 'a', intrquery_constrain_chngCB, 8),
    ROW("Line Tool", 'L', intrquery_constrain_chngCB, 1),
    ROW("1D Part", 'P', intrquery_constrain_chngCB, 0)};
// No callbacks: choosing a format changes nothing until intrquery_savetext reads the menu and
// passes 1 or 0 on as the format.
Menu_item_rec Featintr_querysaveformat_menu[2] = {ROW("Formatted", 'F', nullptr, 1),
                                                  ROW("XY Data", 'X', nullptr, 0)};
static Menu_item_rec Distance_in_menu[4] = {ROW("X", 'X', intrquery_distancein_chngCB, 0),
                                           ROW("Y", 'Y', intrquery_distancein_chngCB, 1),
                                           ROW("Z", 'Z', intrquery_distancein_chngCB, 2),
                                           ROW("All", 'A', intrquery_distancein_chngCB, 3)};
// One Sample By menu for each form that has one (forms 2..6).
static Menu_item_rec Sample_by_menu[QUERY_FORMS][2] = {
    SAMPLE_BY_ROWS, SAMPLE_BY_ROWS, SAMPLE_BY_ROWS, SAMPLE_BY_ROWS,
    SAMPLE_BY_ROWS, SAMPLE_BY_ROWS, SAMPLE_BY_ROWS};

// These stay null until the panel, or for the last one the save dialog, is built. The refresh
// functions test them and return early, so they may be called before there is anything to refresh.
Widget Featintr_queryent_list = nullptr;
Widget Featintr_query_attrform[QUERY_FORMS] = {};
Widget Featintr_plot_list = nullptr;
Widget Featintr_plot_dialog = nullptr;
Widget Featintr_displayattrs_dialog = nullptr;
Widget Featintr_querysave_dialog = nullptr;

namespace {

// Form indices.
enum { F_LINE = 0, F_1D = 1, F_CURSOR = 2, F_ELEMENT = 3, F_NODE = 4, F_MINMAX = 5, F_IJK = 6 };

// Form doubles as the mark that the panel exists: intrquery_geninit_sect builds only while it is
// null, and intrquery_init_sect does nothing until it is set.
Widget Form = nullptr, Var_list = nullptr, Type_optmen = nullptr, Constr_optmen = nullptr;
// Indexed by form. Sample_by stays null for the line and 1D part forms, which have no such menu,
// and samples_and_by tests for that.
Widget Samples[QUERY_FORMS] = {}, Sample_by[QUERY_FORMS] = {};
Widget Part_id = nullptr, Distance_in = nullptr, Node_id = nullptr, Elem_id = nullptr;
Widget Ijk[3] = {};
Widget Forms_frame = nullptr, Description = nullptr, Visible = nullptr, Attrs_button = nullptr;
Widget Create_button = nullptr, Chngvar_button = nullptr;
Widget Rescale = nullptr, Rgb[3] = {}, Marker_size = nullptr;
Widget Save_format = nullptr, Save_name = nullptr;
// Selects parts in the main part list. It is null until query_panel_windep_install supplies it, so
// intrquery_show_parent checks it before calling.
void (*Select_parts)(int count, const int *numbers) = nullptr;

const int Var_entry = QUERY_PANEL_FEATURE, Var_kind = QUERY_PANEL_LIST_KIND;
const int Soltime_feature = 14;

// The 28 creation slots an action sets: values and change flags.
struct Slots {
  float v[QUERY_CREATE_ATTRIBUTES] = {};
  int f[QUERY_CREATE_ATTRIBUTES] = {};
  // Value and flag must change together: the code that merges, checks and records slots looks at
  // the flag, so a value written without it would be ignored.
  void set(int s, float x) {
    v[s] = x;
    f[s] = 1;
  }
  // True as soon as one of the listed slots is flagged; intrquery_attr_apply uses it to choose
  // between a full and a partial refill.
  bool any(std::initializer_list<int> list) const {
    for (int s : list)
      if (f[s]) return true;
    return false;
  }
};

// The fields read for one change or creation, which stops at a refusal.
Field_reader Fields_read;

// All reads of one action share Fields_read. The caller restarts it before the first read and asks
// ok() after the last, so a single test covers the whole series and the values are used only if it
// passes.
float number(Widget w, const Number_range &range = float_range()) {
  return Fields_read.read(w, range);
}

// The number of samples and the ids of parts, nodes, elements and IJK
// planes: whole numbers.
float samples(Widget w) { return number(w, whole_range(-1000000, 1000000)); }
// Reads with the default whole-number range, unlike samples just above, which lets negative counts
// through as well.
float whole_id(Widget w) { return number(w, whole_range()); }

void set_text(Widget w, const char *text) {
  if (w) XmTextFieldSetString(w, const_cast<char *>(text));
}

// Slots are floats, even for ids and counts, so the value is rounded before printing: a stored
// 12.0 appears as "12". A null widget is ignored by set_text.
void set_int(Widget w, float v) {
  char t[32];
  snprintf(t, sizeof t, "%d", our_rint(v));
  set_text(w, t);
}

// Gives the value of the row shown, not its position. With no current row the result is 0, which
// is also a real value: Distance in the type menu, 1D Part in the constraint menu.
int menu_code(Widget optmen, Menu_item_rec *rows) {
  const int row = XtarvOptionMenuCurrentState(optmen, rows);
  return row >= 0 ? (int)(long)rows[row].client_data : 0;
}

// The reverse of menu_code: finds the row by its value. Menus that were not built are skipped,
// which lets callers pass Sample_by entries without testing them.
void show_code(Widget optmen, Menu_item_rec *rows, int code) {
  if (optmen) XtarvOptionMenuSetByValue(optmen, rows, (XtPointer)(long)code, 0);
}

// Distance queries and the others keep their constraint in separate slots, so switching the type
// back and forth does not lose either choice. External falls on the time side.
int constraint_slot(int type) { return type != QUERY_DISTANCE ? QC_TIME_CONSTRAIN : QC_DIST_CONSTRAIN; }

// The current query: the first selected one, or -1 for the defaults.
int current_query() {
  // The count is taken first to size the buffer that current_selected_queries fills; its last
  // argument is 0 to fetch the selection and 1 to set it. With several queries selected the panel
  // shows the first of them.
  const int n = how_many_query_entities();
  if (n == 0) return -1;
  std::vector<int> list((size_t)n);
  int count = 0;
  current_selected_queries(&count, list.data(), 0);
  return count > 0 ? list[0] : -1;
}

// One element more than there are queries, so the call gets a real buffer even when there are
// none; the list is then cut to the number returned. The entries are positions in the query list,
// counted from 0.
std::vector<int> selected_queries() {
  std::vector<int> list((size_t)how_many_query_entities() + 1);
  int count = 0;
  current_selected_queries(&count, list.data(), 0);
  list.resize((size_t)count);
  return list;
}

void icons_refresh() { plot_icons_refresh_lists(); }

int category(const char *word) { return cmd_find_category(word); }

// Command lines go out only while Recrdr is set, so callers can call this without a test of their
// own.
void rec(const char *line) {
  if (Recrdr) cmdrec(line);
}

// The first and last simulation times and steps of the solution time range.
void time_range(float *beg, float *end, int *steps) {
  // Both end steps count, hence the + 1: a range from step 0 to step 9 gives 10 steps.
  int begstep = 0, endstep = 0;
  float curstep = 0, curtime = 0;
  soltime_timevals(0, 0, &begstep, beg, &curstep, &curtime, &endstep, end);
  *steps = endstep - begstep + 1;
}

// ---- the slots of a constraint ----------------------------------------------------------

void times(Slots *s) {
  // Flags the begin and end time with the present solution time range, so a query takes the range
  // in force at the moment of the action. The step count is fetched only because time_range
  // returns it too.
  float beg, end;
  int steps;
  time_range(&beg, &end, &steps);
  s->set(QC_BEGIN_SIMTIME, beg);
  s->set(QC_END_SIMTIME, end);
}

// Reads the fields of the given form, not of the one on display, so the caller must pass the form
// that belongs to the constraint.
void samples_and_by(int form, Slots *s) {
  s->set(QC_SAMPLES, samples(Samples[form]));
  if (Sample_by[form]) s->set(QC_SAMPLE_BY, (float)menu_code(Sample_by[form], Sample_by_menu[form]));
}

}  // namespace

// Minimum and maximum share one form since they need the same fields. The line form also serves as
// the answer for any value not listed.
int qintrquery_constformindex_fromtype(int code) {
  switch (code) {
    case QUERY_1D_PART: return F_1D;
    case QUERY_AT_NODE: return F_NODE;
    case QUERY_AT_IJK: return F_IJK;
    case QUERY_AT_POINT: return F_CURSOR;
    case QUERY_AT_ELEMENT: return F_ELEMENT;
    case QUERY_MINIMUM:
    case QUERY_MAXIMUM: return F_MINMAX;
    default: return F_LINE;
  }
}

// The type and the constraint the menus show, flagged; the constraint.
static int intrquery_gettypeconstr_attrs(Slots *s) {
  // Flags the type and only the constraint slot that goes with it. With the menus at Over Time and
  // Node, QC_TYPE becomes 1 and QC_TIME_CONSTRAIN becomes 3, while QC_DIST_CONSTRAIN stays
  // unflagged and so keeps its stored value.
  const int type = menu_code(Type_optmen, Featintr_querytype_menu);
  const int code = menu_code(Constr_optmen, Featintr_queryconstrain_menu);
  s->set(QC_TYPE, (float)type);
  s->set(constraint_slot(type), (float)code);
  return code;
}

// Flags the slots that belong to one constraint. With read set, the numbers typed in its form are
// taken; without it the text fields are left alone and only tool positions and times are set. A
// caller that passes read must restart Fields_read first and test ok() afterwards, because a
// refused field does not stop this function.
static void intrquery_getconstrspecific_attrs(int read, int code, int set_times, Slots *s) {
  float cursor[3], line[6], plane[12], coeff[4];
  // The cursor and line positions come from the tools themselves, so these two constraints get
  // coordinates even when read is 0. The plane and its coefficients are fetched but not used here.
  getfdbk(0, cursor, line, plane, coeff);
  switch (code) {
    case QUERY_1D_PART:
      if (read) {
        s->set(QC_PART_ID, whole_id(Part_id));
        s->set(QC_DISTANCE_IN, (float)menu_code(Distance_in, Distance_in_menu));
      }
      break;
    case QUERY_LINE_TOOL:
      // Both end points lie in six consecutive slots from QC_POINT1: the first point in +0 to +2,
      // the second in +3 to +5.
      for (int k = 0; k < 6; k++) s->set(QC_POINT1 + k, line[k]);
      if (read) s->set(QC_SAMPLES, samples(Samples[F_LINE]));
      break;
    case QUERY_AT_NODE:
      if (read) {
        s->set(QC_NODE_ID, whole_id(Node_id));
        samples_and_by(F_NODE, s);
      }
      if (set_times) times(s);
      break;
    case QUERY_AT_IJK:
      if (read) {
        for (int k = 0; k < 3; k++) s->set(QC_IJK + k, whole_id(Ijk[k]));
        samples_and_by(F_IJK, s);
      }
      if (set_times) times(s);
      break;
    case QUERY_AT_POINT:
      for (int k = 0; k < 3; k++) s->set(QC_POINT1 + k, cursor[k]);
      if (read) samples_and_by(F_CURSOR, s);
      // The cursor case sets the times whatever set_times says, unlike its neighbours, so
      // intrquery_constrain_chng gets them too although it passes 0.
      times(s);
      break;
    case QUERY_AT_ELEMENT:
      if (read) {
        s->set(QC_ELEM_ID, whole_id(Elem_id));
        samples_and_by(F_ELEMENT, s);
      }
      if (set_times) times(s);
      break;
    case QUERY_MINIMUM:
    case QUERY_MAXIMUM:
      if (read) samples_and_by(F_MINMAX, s);
      if (set_times) times(s);
      break;
    default: break;
  }
}

// ---- filling the panel --------------------------------------------------------------------

void intrquery_entitylist_refresh() {
  // Items are added in the order of the linked list, which is what makes item number and query
  // position differ by exactly one everywhere else in the panel. Emptying the list also drops the
  // highlighting, so callers follow with intrquery_init_sect to bring it back.
  if (!Featintr_queryent_list) return;
  XmListDeleteAllItems(Featintr_queryent_list);
  for (const Query_rec *q = First_query; q; q = q->next) {
    XmString s = XmStringCreateLocalized(const_cast<char *>(q->description));
    XmListAddItemUnselected(Featintr_queryent_list, s, 0);
    // The list widget keeps its own copy of the string, so this one is released on each pass.
    XmStringFree(s);
  }
}

static void intrquery_constraintmenu_init(int type, const float *a) {
  show_code(Constr_optmen, Featintr_queryconstrain_menu, our_rint(a[constraint_slot(type)]));
}

// Fills only the fields of the form that belongs to the constraint in a; the other forms keep
// their old text. The query argument is -1 when a holds the defaults, which matters for the number
// of samples below.
static void intrquery_constraint_init(int query, int type, const float *a) {
  const int code = our_rint(a[constraint_slot(type)]);
  auto over_time = [&](int form) {
    float beg, end;
    int steps;
    time_range(&beg, &end, &steps);
    // An existing query shows its own count. The defaults show theirs only if it is above 0,
    // otherwise the number of time steps: with 0 stored and a range of steps 0 to 9, the field
    // reads 10.
    set_int(Samples[form], query >= 0 || a[QC_SAMPLES] > 0 ? a[QC_SAMPLES] : (float)steps);
    show_code(Sample_by[form], Sample_by_menu[form], our_rint(a[QC_SAMPLE_BY]));
  };
  switch (code) {
    case QUERY_1D_PART:
      set_int(Part_id, a[QC_PART_ID]);
      show_code(Distance_in, Distance_in_menu, our_rint(a[QC_DISTANCE_IN]));
      break;
    // A count can be stored with a negative sign here; the field shows its size only, so -20
    // appears as 20.
    case QUERY_LINE_TOOL: set_int(Samples[F_LINE], a[QC_SAMPLES] < 0 ? -a[QC_SAMPLES] : a[QC_SAMPLES]); break;
    case QUERY_AT_NODE:
      set_int(Node_id, a[QC_NODE_ID]);
      over_time(F_NODE);
      break;
    case QUERY_AT_IJK:
      for (int k = 0; k < 3; k++) set_int(Ijk[k], a[QC_IJK + k]);
      over_time(F_IJK);
      break;
    case QUERY_AT_POINT: over_time(F_CURSOR); break;
    case QUERY_AT_ELEMENT:
      set_int(Elem_id, a[QC_ELEM_ID]);
      over_time(F_ELEMENT);
      break;
    case QUERY_MINIMUM:
    case QUERY_MAXIMUM: over_time(F_MINMAX); break;
    default: break;
  }
}

// The texts set here are what rgbCB and sizeCB read back later. Two decimals are kept for a colour
// part, so 0.333 shows as 0.33.
static void intrquery_displayattrs_init(const float *a) {
  char t[32];
  for (int c = 0; c < 3; c++) {
    snprintf(t, sizeof t, "%.2f", (double)a[QC_MARKER_RGB + c]);
    set_text(Rgb[c], t);
  }
  snprintf(t, sizeof t, "%.4e", (double)a[QC_MARKER_SIZE]);
  set_text(Marker_size, t);
}

// Highlights the parts an existing query was made from. For the defaults it leaves the part
// selection alone, since the user's own choice there is the input for the next creation.
static void intrquery_show_parent(int query, int type, const float *a) {
  if (query < 0 || !Select_parts) return;
  // A 1D part query names its part in a slot, so that id is used directly and the query's part
  // list is not consulted.
  if (our_rint(a[constraint_slot(type)]) == QUERY_1D_PART) {
    const int part = our_rint(a[QC_PART_ID]);
    Select_parts(1, &part);
    return;
  }
  const Query_rec *q = query_at(query);
  // Sized from the query's own part count, plus one so that the buffer is never empty, even if the
  // query was not found.
  std::vector<int> list((size_t)(q ? q->num_parts : 0) + 1);
  int count = 0;
  return_parts_for_query(query, &count, list.data());
  if (count > 0) Select_parts(count, list.data());
}

// Greys out what does not fit the type. For Distance only Line Tool and 1D Part stay active; for
// Over Time it is the other six. An external query has nothing to edit, so the constraint, the
// forms and both buttons go grey as a whole.
static void intrquery_type_sens(int type) {
  const bool distance = type == QUERY_DISTANCE, external = type == QUERY_FROM_FILE;
  for (int r = 0; r < 8; r++) {
    const int code = (int)(long)Featintr_queryconstrain_menu[r].client_data;
    const bool for_distance = code == QUERY_LINE_TOOL || code == QUERY_1D_PART;
    if (Featintr_queryconstrain_menu[r].widget)
      XtSetSensitive(Featintr_queryconstrain_menu[r].widget, for_distance == distance);
  }
  for (int r = 0; r < 2; r++)
    if (Featintr_querytype_menu[r].widget) XtSetSensitive(Featintr_querytype_menu[r].widget, !external);
  // External is never selectable by hand: the row is there only so that the menu can show the type
  // of a query that has it.
  if (Featintr_querytype_menu[2].widget) XtSetSensitive(Featintr_querytype_menu[2].widget, False);
  for (Widget w : {Constr_optmen, Forms_frame, Create_button, Chngvar_button})
    if (w) XtSetSensitive(w, !external);
}

// Shows one form and hides the rest. A negative index means the form for the constraint menu's
// present row, so the menu must be set before such a call. Forms already in the wanted state are
// not touched.
void intrquery_manage_queryform(int index) {
  if (index < 0) index = qintrquery_constformindex_fromtype(menu_code(Constr_optmen, Featintr_queryconstrain_menu));
  for (int k = 0; k < QUERY_FORMS; k++) {
    Widget f = Featintr_query_attrform[k];
    if (!f) continue;
    if (k == index && !XtIsManaged(f)) XtManageChild(f);
    if (k != index && XtIsManaged(f)) XtUnmanageChild(f);
  }
}

// The panel's variable list shows the variable of id (the first item when
// it is active but not listed; no selection when it is inactive or missing).
static void show_variable(int id) {
  if (!Var_list) return;
  XmListDeselectAllItems(Var_list);
  int row = -1;
  for (int r = 0; Variables && r < Var_avail_cnt; r++)
    if (Variables[r].id == id) row = r;
  if (row < 0 || !Variables[row].active) return;
  // The variable is found in the table by id, but its place in the list depends on the list's kind
  // and on Var_listbycase, so the position has to be asked for by unique id.
  const int pos = var_pos_from_uniqid(Variables[row].uniq_id, Var_kind, Var_listbycase);
  int items = 0;
  XtVaGetValues(Var_list, XmNitemCount, &items, nullptr);
  // List items count from 1: position 4 is item 5. An active variable without a position gives
  // item 1, and the next test catches an empty list.
  const int item = pos >= 0 ? pos + 1 : 1;
  if (item > items) return;
  XmListSelectPos(Var_list, item, False);
  XmListSetPos(Var_list, item);
}

// Refills the whole panel from the stored selection and attributes. The variable list is brought
// up to date first, because show_variable selects an item in it later. Nothing typed but not yet
// applied survives this in the fields it fills, so it belongs after an action has stored its
// values.
void intrquery_init_sect() {
  if (!Form) return;
  var_mainlist_updt();
  const int query = current_query();
  XmListDeselectAllItems(Featintr_queryent_list);
  std::vector<int> sel = selected_queries();
  if (!sel.empty()) {
    std::vector<int> items;
    // Query positions count from 0 and list items from 1: queries 0 and 2 highlight items 1 and 3.
    for (int p : sel) items.push_back(p + 1);
    XtarvListSelectMultPos(Featintr_queryent_list, (int)items.size(), items.data());
  }
  float a[QUERY_CREATE_ATTRIBUTES];
  char desc[QUERY_TEXT] = "";
  // The last argument 0 fetches the attributes into a; with 1 the same call stores them. A query
  // of -1 stands for the defaults in both directions.
  query_create_attribute(query, a, desc, 0);
  const int type = our_rint(a[QC_TYPE]);
  show_code(Type_optmen, Featintr_querytype_menu, type);
  // With no query selected the variable list is left as it is, so the user's pick for the next
  // creation is not lost when the panel refreshes.
  if (query >= 0 && type != QUERY_FROM_FILE) show_variable(our_rint(a[QC_VARIABLE]));
  intrquery_constraintmenu_init(type, a);
  intrquery_constraint_init(query, type, a);
  XmToggleButtonSetState(Visible, our_rint(a[QC_MARKER_VISIBLE]) ? True : False, False);
  intrquery_displayattrs_init(a);
  // A marker can be switched on for a distance query or at a node, IJK, cursor or element
  // location, values 3 to 6 of the constraint menu. Minimum and maximum, 7 and 8, leave the toggle
  // and the attributes button grey.
  const int c = our_rint(a[QC_TIME_CONSTRAIN]);
  const bool marker = type == QUERY_DISTANCE ||
                      (type == QUERY_OVER_TIME && (c == 3 || c == 4 || c == 5 || c == 6));
  XtSetSensitive(Visible, marker);
  XtSetSensitive(Attrs_button, marker);
  intrquery_type_sens(type);
  set_text(Description, desc);
  // Must follow intrquery_constraintmenu_init, since -1 makes it read the constraint from that
  // menu.
  intrquery_manage_queryform(-1);
  intrquery_show_parent(query, type, a);
}

// ---- actions --------------------------------------------------------------------------

// The selected variable for a create or a new variable: its table row, or
// -1 after the message.
static int picked_variable(const char *coordinate_message) {
  // Each refusal has already told the user, so callers just return on -1. The message for
  // coordinate variables is passed in because creating a query and changing its variable word it
  // differently.
  int row = -1;
  if (quick_var_picked(Var_entry, Var_kind, &row) != 1 || row < 0) {
    disperr("Please select 1 variable to create with.");
    return -1;
  }
  if (Variables[row].type == 3) {
    disperr("Time variable can only be used for particle traces.");
    return -1;
  }
  if (Variables[row].type == 2) {
    disperr(coordinate_message);
    return -1;
  }
  // The name is put into Data_variable_name before var_active, which is given neither row nor name
  // as an argument. An inactive variable is activated here, before a caller uses it.
  snprintf(Data_variable_name, sizeof Data_variable_name, "%s", Variables[row].name);
  if (!Variables[row].active) var_active(1, 0);
  return row;
}

// Gathers the parts, the menus, the form's numbers and the variable, runs every check, and only
// then records, stores the new defaults and creates. Keep new checks above the recording: a return
// after "begin" would leave the recorded block without its "end".
void intrquery_create() {
  float defaults[QUERY_CREATE_ATTRIBUTES];
  char desc[QUERY_TEXT] = "";
  query_create_attribute(-1, defaults, desc, 0);
  int *numbers = nullptr;
  const int nparts = intrgenpart_main_selection(&numbers);
  // The ids are copied so that the array can be freed at once and the many early returns below
  // have nothing to release. A count of 0 or less gives an empty list.
  std::vector<int> parts(numbers, numbers + (nparts > 0 ? nparts : 0));
  free(numbers);

  // The numbers the constraint's form shows are read first, typed without
  // Enter too: a refused one stops the creation before anything else.
  Slots s;
  const int code = intrquery_gettypeconstr_attrs(&s);
  Fields_read.restart();
  intrquery_getconstrspecific_attrs(1, code, 1, &s);
  if (!Fields_read.ok()) return;
  const int row = picked_variable("Coordinate variables cannot be queried.");
  if (row < 0) return;
  s.set(QC_VARIABLE, (float)Variables[row].id);
  const int type = our_rint(s.v[QC_TYPE]);
  if (type == QUERY_FROM_FILE) {
    disperr("Cannot create with the Query Type set to External.");
    return;
  }
  // Table type -1 marks a constant, which needs no part. A 1D part query needs no selection
  // either, because its part comes from the Part ID field.
  const bool constant = Variables[row].type == -1;
  if (code != QUERY_1D_PART && !constant && parts.empty()) {
    disperr("Please select a part to complete the query for.");
    return;
  }
  // The order field tells where a variable has its values: 1 is required for an element query and
  // 4 for a node query, and any other order is refused with the matching message.
  if (code == QUERY_AT_ELEMENT && Variables[row].order != 1) {
    disperr("Element queries must be done on Element based variables.");
    return;
  }
  if (code == QUERY_AT_NODE && Variables[row].order != 4) {
    disperr("Node queries must be done on Node based variables.");
    return;
  }
  snprintf(desc, sizeof desc, "%s", quick_text(Description).c_str());
  if (!intrquery_checkcreatevals(s.f, s.v, -1)) return;

  // The part selection goes on record ahead of the query block, so that a replay has the same
  // parts selected when it reaches the query.
  if (Recrdr) {
    part_rec_selparts(CMD_CAT_PART, 0, nullptr, -1);
    part_rec_selparts(CMD_CAT_PART, (int)parts.size(), parts.data(), 0);
  }
  rec("query_ent_var: begin");
  rec((std::string("query_ent_var: description ") + desc).c_str());
  // The recording call gets its own copy of the old values; the loop below does the merge into
  // defaults and takes the flagged slots only.
  float recorded[QUERY_CREATE_ATTRIBUTES];
  memcpy(recorded, defaults, sizeof recorded);
  cmd_setrec_at(recorded, s.v, QUERY_CREATE_ATTRIBUTES, category("query_ent_var:"), s.f, 1);
  for (int k = 0; k < QUERY_CREATE_ATTRIBUTES; k++)
    if (s.f[k]) defaults[k] = s.v[k];
  rec("query_ent_var: end");
  // Stored before the query is made, so the values become the starting point for the next creation
  // even if this one fails.
  query_create_attribute(-1, defaults, desc, 1);

  set_working_cursor("**Executing Query**");
  if (intrquery_create_doit((int)parts.size(), parts.data(), defaults, desc) == 1) {
    // The line that creates the query on replay is written only after success. A failed creation
    // leaves just the attribute block on record.
    rec("query_ent_var: query");
    std::vector<int> sel = selected_queries();
    Plot_wrking_curvecnt = 0;
    // The selection as it stands after the creation is passed on as the working curves; positions
    // beyond PLOT_WRKING_MAX_CURVES are left out.
    for (int p : sel)
      if (Plot_wrking_curvecnt < PLOT_WRKING_MAX_CURVES) Plot_wrking_curveids[Plot_wrking_curvecnt++] = p;
    plot_rec_selitems(category("curve:"), CURVE_SELECT_BEGIN, CURVE_SELECT_END, Plot_wrking_curvecnt,
                      Plot_wrking_curveids);
    icons_refresh();
    // The order matters: refilling the list clears its highlighting, and intrquery_init_sect then
    // restores it from the stored selection.
    intrquery_entitylist_refresh();
    intrquery_init_sect();
  }
  unset_working_cursor();
}

// Applies the flagged slots to the one selected query, or to the defaults
// with none, as a recorded modify block.
static void intrquery_attr_apply(Slots &s) {
  set_working_cursor("**Working**");
  std::vector<int> sel = selected_queries();
  // Several selected queries are refused rather than changed together, because the slots also
  // carry the type and constraint from the menus and would be forced on all of them. Each way out
  // of this function has to release the working cursor.
  if (sel.size() > 1) {
    disperr("Attributes can only be changed for 1 query at a time.");
    unset_working_cursor();
    return;
  }
  const int target = sel.empty() ? -1 : sel[0];
  if (!intrquery_checkcreatevals(s.f, s.v, target)) {
    unset_working_cursor();
    return;
  }
  float a[QUERY_CREATE_ATTRIBUTES];
  char desc[QUERY_TEXT] = "";
  // Starts from the target's present values, so the slots not flagged are stored again unchanged.
  query_create_attribute(target, a, desc, 0);
  rec("query_ent_var: modify_begin");
  cmd_setrec_at(a, s.v, QUERY_CREATE_ATTRIBUTES, category("query_ent_var:"), s.f, 1);
  for (int k = 0; k < QUERY_CREATE_ATTRIBUTES; k++)
    if (s.f[k]) a[k] = s.v[k];
  rec("query_ent_var: modify_end");
  const int status = query_create_attribute(target, a, desc, 1);
  // After a refusal the panel is filled from the stored values again, so the fields do not go on
  // showing what was turned down; the message follows once the cursor is back.
  if (status < 0) {
    unset_working_cursor();
    intrquery_init_sect();
    intrquery_report_status(status);
    return;
  }
  // A change to one of these slots refills the whole panel. Others, such as the marker's
  // visibility, colour or size, need only the constraint's part shown again. The type and
  // constraint are flagged on each field action, so they are left out of the list.
  if (s.any({QC_PART_ID, QC_SAMPLES, QC_SAMPLE_BY, QC_NODE_ID, 9, 10, 11, 12, 13, 14, QC_DISTANCE_IN,
             QC_IJK, QC_IJK + 1, QC_IJK + 2, QC_ELEM_ID})) {
    intrquery_init_sect();
  } else {
    // The constraint menu and fields show the target again: the defaults'
    // constraint beside a query's type would be taken, with the next change,
    // as that query's own.
    float d[QUERY_CREATE_ATTRIBUTES];
    query_create_attribute(target, d, nullptr, 0);
    const int type = our_rint(d[QC_TYPE]);
    intrquery_constraintmenu_init(type, d);
    intrquery_constraint_init(target, type, d);
  }
  unset_working_cursor();
}

// A field action: the menus' type and constraint, then the slots it sets.
static void field_change(void (*fill)(Slots *)) {
  // The fill function is a plain pointer, so the lambdas passed in cannot capture; callers that
  // need a value put it in a static variable first. If a field is refused, nothing at all is
  // applied, not even the slots that read well.
  Slots s;
  intrquery_gettypeconstr_attrs(&s);
  Fields_read.restart();
  fill(&s);
  if (Fields_read.ok()) intrquery_attr_apply(s);
}

// Works on the defaults alone and leaves the selected queries as they are. The constraint shown is
// the one the defaults remember for the new type, and the form is chosen last because it is read
// from the menu just set.
void intrquery_type_chng(int type) {
  float d[QUERY_CREATE_ATTRIBUTES];
  char desc[QUERY_TEXT] = "";
  query_create_attribute(-1, d, desc, 0);
  d[QC_TYPE] = (float)type;
  intrquery_constraintmenu_init(type, d);
  intrquery_constraint_init(-1, type, d);
  Slots s;
  // Called with read 0, so text in the fields is not taken; only the solution times and, for the
  // tool constraints, the tool positions go into the defaults.
  intrquery_getconstrspecific_attrs(0, our_rint(d[constraint_slot(type)]), 1, &s);
  for (int k = 0; k < QUERY_CREATE_ATTRIBUTES; k++)
    if (s.f[k]) d[k] = s.v[k];
  intrquery_type_sens(type);
  query_create_attribute(-1, d, desc, 1);
  intrquery_manage_queryform(-1);
}

// Changes the defaults only, like intrquery_type_chng. A selected query takes over the new
// constraint with the next field change, because field_change sends the type and constraint the
// menus show.
void intrquery_constrain_chng(int code) {
  float d[QUERY_CREATE_ATTRIBUTES];
  char desc[QUERY_TEXT] = "";
  query_create_attribute(-1, d, desc, 0);
  const int type = menu_code(Type_optmen, Featintr_querytype_menu);
  d[QC_TYPE] = (float)type;
  d[constraint_slot(type)] = (float)code;
  // Only these two constraints have a position to copy from a tool. The rest keep the values the
  // defaults already hold until a field is changed or a query is created.
  if (code == QUERY_LINE_TOOL || code == QUERY_AT_POINT) {
    Slots s;
    intrquery_getconstrspecific_attrs(0, code, 0, &s);
    for (int k = 0; k < QUERY_CREATE_ATTRIBUTES; k++)
      if (s.f[k]) d[k] = s.v[k];
  }
  query_create_attribute(-1, d, desc, 1);
  intrquery_constraint_init(-1, type, d);
  intrquery_manage_queryform(qintrquery_constformindex_fromtype(code));
  // Each of these constraints also brings its own tool forward, with 1 for the line and 0 for the
  // cursor.
  if (code == QUERY_LINE_TOOL) tools_manage_oneatatime(1);
  if (code == QUERY_AT_POINT) tools_manage_oneatatime(0);
}

void intrquery_var_chng() {
  std::vector<int> targets = selected_queries();
  // Unlike the attribute changes, a new variable may go to several queries at once. With none
  // selected the one target is -1, the defaults.
  if (targets.empty()) targets.push_back(-1);
  const int row = picked_variable("Coordinate variables cannot be used for a query.");
  if (row < 0) return;
  for (int t : targets) {
    float a[QUERY_CREATE_ATTRIBUTES];
    char desc[QUERY_TEXT] = "";
    query_create_attribute(t, a, desc, 0);
    a[QC_VARIABLE] = (float)Variables[row].id;
    // Stored first and recorded afterwards, so a refused change leaves no line behind. A refusal
    // ends the loop; targets already done keep the new variable.
    if (intrquery_report_status(query_create_attribute(t, a, desc, 1)) < 0) return;
    rec("query_ent_var: modify_begin");
    rec((std::string("query_ent_var: variable ") + Variables[row].name).c_str());
    rec("query_ent_var: modify_end");
  }
  intrquery_entitylist_refresh();
  intrquery_init_sect();
}

// Renames the one selected query, or sets the default description when none is selected. An empty
// text, more than one selection and a name already taken are each refused before anything is
// recorded.
void intrquery_desc_chng(const char *text) {
  if (!text || !text[0]) {
    disperr("No description specified.");
    return;
  }
  set_working_cursor("**Working**");
  std::vector<int> sel = selected_queries();
  if (sel.size() > 1) {
    disperr("Attributes can only be changed for 1 query at a time.");
    unset_working_cursor();
    return;
  }
  const int target = sel.empty() ? -1 : sel[0];
  // A result of -1 means the name is taken. The target is passed along with the text to be
  // checked.
  if (query_name_in_use(target, text) == -1) {
    disperr("Query item name already exists. Please choose another name.");
    unset_working_cursor();
    return;
  }
  float a[QUERY_CREATE_ATTRIBUTES];
  char desc[QUERY_TEXT];
  query_create_attribute(target, a, nullptr, target < 0 ? 2 : 0);
  rec((std::string("curve: desc ") + text).c_str());
  snprintf(desc, sizeof desc, "%s", text);
  intrquery_report_status(query_create_attribute(target, a, desc, 1));
  unset_working_cursor();
  intrquery_entitylist_refresh();
  intrquery_init_sect();
}

void intrquery_delete() {
  std::vector<int> sel = selected_queries();
  if (sel.empty()) {
    disperr("No query items selected to delete.");
    return;
  }
  // The selection is deleted only after a yes; the question is worded for one or for several.
  if (!warn(sel.size() > 1 ? "Do you really want to delete these query entities?"
                           : "Do you really want to delete this query entity?"))
    return;
  // The last first, so that the positions still to delete stay valid.
  for (size_t k = sel.size(); k-- > 0;) delete_query(sel[k]);
  rec("curve: delete");
  intrquery_entitylist_refresh();
  intrquery_init_sect();
  icons_refresh();
}

// ---- the plot dialog ------------------------------------------------------------------

void intrquery_plot_init() {
  // Refills the list of plotters, which may have changed since the dialog was last open. With
  // exactly one query selected, the plotters it is assigned to are highlighted; with none or
  // several, nothing is.
  if (!Featintr_plot_dialog) return;
  XmListDeleteAllItems(Featintr_plot_list);
  const int n = how_many_plotters();
  for (int i = 0; i < n; i++) {
    XmString s = XmStringCreateLocalized(plotter_at(i)->name);
    XmListAddItemUnselected(Featintr_plot_list, s, 0);
    XmStringFree(s);
  }
  std::vector<int> sel = selected_queries();
  if (sel.size() == 1) {
    XmListDeselectAllItems(Featintr_plot_list);
    int count = 0, list[QUERY_MAX_PLOTTERS];
    return_plotters_assigned_to_query(sel[0], &count, list);
    std::vector<int> items;
    for (int k = 0; k < count; k++) items.push_back(list[k] + 1);
    if (!items.empty())
      XtarvListSelectMultPos(Featintr_plot_list, (int)items.size(), items.data());
  }
  // Makes the stored plotter selection match the list just filled, so merely opening the dialog
  // already changes which plotters are selected.
  intrquery_plot_select();
}

void intrquery_plot_select() {
  int *pos = nullptr, count = 0;
  std::vector<int> list;
  // The widget returns False when nothing is selected and allocates the positions otherwise, which
  // is why XtFree stands inside the branch. An empty list is still passed on, so clearing the
  // highlighting clears the stored selection too.
  if (Featintr_plot_list && XmListGetSelectedPos(Featintr_plot_list, &pos, &count)) {
    for (int k = 0; k < count; k++) list.push_back(pos[k] - 1);
    XtFree((char *)pos);
  }
  int n = (int)list.size();
  current_selected_plotters(&n, list.data(), 1);
  icons_refresh();
  viewports_display_all();
}

// The result is the place in the plotter chain counted from 0, or -1 if no name matches; upper and
// lower case count as different.
int qintrquery_getplotindexbyname(const char *name) {
  int i = 0;
  for (const Plotter_rec *p = First_plotter; p; p = p->next, i++)
    if (strcmp(p->name, name) == 0) return i;
  return -1;
}

void intrquery_plot_assign(int new_plotter) {
  std::vector<int> sel = selected_queries();
  if (sel.empty()) {
    disperr("No query items selected to assign.");
    return;
  }
  char name[PLOTTER_TEXT] = "";
  int nplot = 0, plotters[PLOTTER_MAX];
  if (new_plotter) {
    // The first selected query's description is offered as the name. The prompt comes back as long
    // as the name belongs to an existing plotter, and an empty name leaves without assigning
    // anything.
    snprintf(name, sizeof name, "%s", query_at(sel[0])->description);
    one_line_prompt_dialog(Main_win[0], "Plotter Name?", "New Plotter Name", name, 80, 0, 0, 0);
    while (name[0] && qintrquery_getplotindexbyname(name) >= 0)
      one_line_prompt_dialog(Main_win[0], "Duplicate Plotter Name.\nPlease Choose a new name?",
                             "Plotter Name?", name, 80, 0, 0, 0);
    if (!name[0]) return;
  } else {
    // For existing plotters the stored selection is used, which intrquery_plot_select keeps in
    // step with the dialog's list. For a new one the count stays 0 and the name is what counts.
    current_selected_plotters(&nplot, plotters, 0);
  }
  const int rescale = Rescale && XmToggleButtonGetState(Rescale) ? 1 : 0;
  if (assign_curve_to_plotter((int)sel.size(), sel.data(), new_plotter, nplot, plotters, rescale,
                              name) == -1) {
    // Nothing is recorded: the line would fail again on replay.
    disperr("Can't create new plotter.  Maximum number of plotters has been reached.");
  } else {
    std::string line = std::string("curve: assign ") + (rescale ? "rescale" : "no_rescale");
    if (new_plotter) line += std::string(" ") + name;
    rec(line.c_str());
  }
  icons_refresh();
}

// ---- text, save and load ------------------------------------------------------------------

void intrquery_showtext() {
  std::vector<int> sel = selected_queries();
  if (sel.empty()) {
    disperr("Please select a query entity to display the text information table for.");
    return;
  }
  // Only a report that returns 1 opens the message window.
  if (query_report((int)sel.size(), sel.data(), 0, nullptr) != 1)
    disperr("Error displaying text.");
  else
    main_message_window_open();
}

void intrquery_savetext() {
  std::vector<int> sel = selected_queries();
  if (sel.empty()) {
    disperr("Please select a query entity to display the text information table for.");
    return;
  }
  const int format = menu_code(Save_format, Featintr_querysaveformat_menu);
  // The first argument chooses the direction: 1 saves the listed queries, 0 in intrquery_restore
  // reads a file.
  intrquery_saverestore_curve(1, (int)sel.size(), sel.data(), quick_text(Save_name).c_str(),
                              format, 0);
}

void intrquery_restore(const char *file) {
  // Unless the result is 1 the panel is left as it was. After a good load the list is refilled
  // first and the selection shown second.
  if (intrquery_saverestore_curve(0, 0, nullptr, file, 0, 0) != 1) return;
  intrquery_entitylist_refresh();
  intrquery_init_sect();
}

// ---- callbacks ----------------------------------------------------------------------------

namespace {

// The client data is the address of the dialog's variable, not the widget, so the value is looked
// up at the time of the click and a null one is skipped.
void hideCB(Widget, XtPointer dialog, XtPointer) {
  Widget d = *static_cast<Widget *>(dialog);
  if (d) XtUnmanageChild(d);
}

void entity_selectCB(Widget, XtPointer, XtPointer) {
  int *pos = nullptr, count = 0;
  std::vector<int> list;
  if (XmListGetSelectedPos(Featintr_queryent_list, &pos, &count)) {
    for (int k = 0; k < count; k++) list.push_back(pos[k] - 1);
    XtFree((char *)pos);
  }
  int n = (int)list.size();
  // Stores the list's selection before intrquery_init_sect, which reads it back to decide which
  // query to show. In the other order the user's click would be undone by the old selection.
  current_selected_queries(&n, list.data(), 1);
  intrquery_init_sect();
  icons_refresh();
}

void samplesCB(Widget w, XtPointer, XtPointer) {
  // One callback serves the samples field of every form that has one. The field that fired is kept
  // in a static because the lambda cannot capture it.
  static Widget field;
  field = w;
  field_change([](Slots *s) { s->set(QC_SAMPLES, samples(field)); });
}
void partidCB(Widget, XtPointer, XtPointer) {
  // Enter in an empty field is ignored without a message.
  if (quick_text(Part_id).empty()) return;
  field_change([](Slots *s) { s->set(QC_PART_ID, whole_id(Part_id)); });
}
void timeidCB(Widget, XtPointer which, XtPointer) {
  // The Element ID field is built with client data 1 and the Node ID field with null, so one
  // function can serve both.
  const bool element = which != nullptr;
  if (quick_text(element ? Elem_id : Node_id).empty()) return;
  if (element)
    field_change([](Slots *s) { s->set(QC_ELEM_ID, whole_id(Elem_id)); });
  else
    field_change([](Slots *s) { s->set(QC_NODE_ID, whole_id(Node_id)); });
}
void ijkCB(Widget, XtPointer, XtPointer) {
  static const char *const missing[3] = {"No I value specified.", "No J value specified.",
                                         "No K value specified."};
  // I, J and K are always sent together, so all three must be filled in. The first empty one is
  // named, and nothing is applied.
  for (int k = 0; k < 3; k++)
    if (quick_text(Ijk[k]).empty()) {
      disperr(missing[k]);
      return;
    }
  field_change([](Slots *s) {
    for (int k = 0; k < 3; k++) s->set(QC_IJK + k, whole_id(Ijk[k]));
  });
}
void visibleCB(Widget, XtPointer, XtPointer) {
  field_change([](Slots *s) { s->set(QC_MARKER_VISIBLE, XmToggleButtonGetState(Visible) ? 1.0f : 0.0f); });
}
void rgbCB(Widget, XtPointer, XtPointer) {
  // A change in one field sends all three parts, each held to the range 0 to 1. One refused part
  // therefore keeps the whole colour from changing.
  field_change([](Slots *s) {
    for (int c = 0; c < 3; c++) s->set(QC_MARKER_RGB + c, number(Rgb[c], float_range(0.0, 1.0)));
  });
}
// Gives the colour mixer a function without arguments to call; rgbCB uses none of its arguments,
// so nulls will do.
void rgb_apply() { rgbCB(nullptr, nullptr, nullptr); }
void sizeCB(Widget, XtPointer, XtPointer) {
  field_change([](Slots *s) { s->set(QC_MARKER_SIZE, number(Marker_size)); });
}
void mixCB(Widget, XtPointer, XtPointer) {
  section_rgb_select(Featintr_displayattrs_dialog, Rgb, rgb_apply, 2);
}
void descCB(Widget, XtPointer, XtPointer) { intrquery_desc_chng(quick_text(Description).c_str()); }
void createCB(Widget, XtPointer, XtPointer) { intrquery_create(); }
void chngvarCB(Widget, XtPointer, XtPointer) { intrquery_var_chng(); }
void deleteCB(Widget, XtPointer, XtPointer) { intrquery_delete(); }
void showtextCB(Widget, XtPointer, XtPointer) { intrquery_showtext(); }
void plotCB(Widget, XtPointer, XtPointer) {
  // Filled before it is shown, so the dialog appears with the present plotters and highlighting.
  intrquery_plot_init();
  if (Featintr_plot_dialog) XtManageChild(Featintr_plot_dialog);
}
void plot_selectCB(Widget, XtPointer, XtPointer) { intrquery_plot_select(); }
void plot_assignCB(Widget, XtPointer to_new, XtPointer) {
  // Closed before the assignment, which may put up a prompt for the new plotter's name.
  XtUnmanageChild(Featintr_plot_dialog);
  intrquery_plot_assign(to_new ? 1 : 0);
}
void attrsCB(Widget, XtPointer, XtPointer) {
  if (Featintr_displayattrs_dialog) XtManageChild(Featintr_displayattrs_dialog);
}
// The mode comes from the form's button: 3 for the line tool, 2 for the cursor.
void tool_locationCB(Widget, XtPointer mode, XtPointer) {
  transf_dialog_managesetmodeinit((int)(long)mode);
  transf_dialog_init();
}
void begendCB(Widget, XtPointer, XtPointer) {
  if (Feature_manage) Feature_manage(Soltime_feature, 1);
}
// Runs on the file dialog's OK for Load. With no text widget or no name typed, nothing is loaded.
void getfile_and_restore() {
  const std::string name = Fileselect_file_text ? fsel_get_text(Fileselect_file_text) : "";
  if (!name.empty()) intrquery_restore(name.c_str());
}
void loadCB(Widget, XtPointer, XtPointer) {
  fsel_select(9, nullptr, nullptr, nullptr, 0, getfile_and_restore, nullptr);
}
void save_fileselCB(Widget, XtPointer, XtPointer) {
  // The name field is handed over instead of an OK function: choosing a file does not save yet,
  // that waits for the Okay button.
  if (fsel_select(9, &Save_name, nullptr, nullptr, 0, nullptr, nullptr) < 0)
    fprintf(stderr, "Couldn't set up for chosen file.\n");
}
void save_okayCB(Widget, XtPointer, XtPointer) {
  intrquery_savetext();
  XtUnmanageChild(Featintr_querysave_dialog);
}

// ---- building -----------------------------------------------------------------------------

Widget dialog(const char *name, const char *title, Widget *holder) {
  XmString t = XmStringCreateLocalized(const_cast<char *>(title));
  Arg a[3];
  XtSetArg(a[0], XmNdialogTitle, t);
  // Without this a form dialog would take itself down at the press of any button inside it, such
  // as Mix or File Select.
  XtSetArg(a[1], XmNautoUnmanage, False);
  // Closing the window from its frame only hides it. The widgets live on, so the variables that
  // point to them stay valid and the dialog can be shown again.
  XtSetArg(a[2], XmNdeleteResponse, XmUNMAP);
  *holder = XmCreateFormDialog(Main_win[0], const_cast<char *>(name), a, 3);
  XmStringFree(t);
  return XtVaCreateManagedWidget("QueryDialogColumn", xmRowColumnWidgetClass, *holder,
                                 XmNorientation, XmVERTICAL, nullptr);
}

Widget row(Widget parent, const char *name) {
  return XtVaCreateManagedWidget(name, xmRowColumnWidgetClass, parent, XmNorientation,
                                 XmHORIZONTAL, XmNmarginWidth, 0, XmNmarginHeight, 0, nullptr);
}

// The row and label take their names from the field's: "QueryI" gives "QueryIRow" and
// "QueryILabel". Only the text field is returned, since that is what callers read and fill.
Widget field(Widget parent, const char *name, const char *label, XtCallbackProc cb, XtPointer client) {
  Widget r = row(parent, (std::string(name) + "Row").c_str());
  section_label(r, (std::string(name) + "Label").c_str(), label);
  return section_text(r, name, 8, cb, (long)client);
}

Widget option(Widget parent, const char *name, const char *title, Menu_item_rec *rows, int n) {
  Widget m = XtarvCreateOptionMenu(parent, name, title, nullptr, 0, rows, n, 0);
  XtManageChild(m);
  return m;
}

void build_form(Widget rc, int k) {
  char name[40];
  snprintf(name, sizeof name, "QueryForm%d", k);
  // Created but not managed: intrquery_manage_queryform decides later which of the forms is
  // visible.
  Widget f = XtVaCreateWidget(name, xmRowColumnWidgetClass, rc, XmNorientation, XmVERTICAL, nullptr);
  Featintr_query_attrform[k] = f;
  // The helpers add the pieces common to several forms, and the order of the calls in the switch
  // is the order on screen. The name buffer is reused for each widget, as Xt keeps its own copy of
  // a name.
  auto samples = [&] {
    snprintf(name, sizeof name, "QuerySamples%d", k);
    Samples[k] = field(f, name, "Samples", samplesCB, nullptr);
  };
  auto begend = [&] { section_button(f, "QueryBegEndTime", "Beg/End Time...", begendCB, 0); };
  auto sample_by = [&] {
    snprintf(name, sizeof name, "QuerySampleBy%d", k);
    Sample_by[k] = option(f, name, "Sample By", Sample_by_menu[k], 2);
  };
  switch (k) {
    case F_LINE:
      samples();
      // A starting value for the field; intrquery_constraint_init replaces it when the line
      // constraint is shown.
      set_text(Samples[k], "20");
      section_button(f, "QueryToolLocation", "Tool Location...", tool_locationCB, 3);
      break;
    case F_1D:
      Distance_in = option(f, "QueryDistanceIn", "Distance In", Distance_in_menu, 4);
      Part_id = field(f, "QueryPartId", "Part ID", partidCB, nullptr);
      break;
    case F_CURSOR:
      samples();
      section_button(f, "QueryCursorLocation", "Point/Cursor Location...", tool_locationCB, 2);
      begend();
      sample_by();
      break;
    case F_ELEMENT:
      samples();
      Elem_id = field(f, "QueryElementId", "Element ID", timeidCB, (XtPointer)1);
      begend();
      sample_by();
      break;
    case F_NODE:
      samples();
      Node_id = field(f, "QueryNodeId", "Node ID", timeidCB, nullptr);
      begend();
      sample_by();
      break;
    case F_MINMAX:
      samples();
      begend();
      sample_by();
      break;
    case F_IJK:
      samples();
      Ijk[0] = field(f, "QueryI", "I", ijkCB, nullptr);
      Ijk[1] = field(f, "QueryJ", "J", ijkCB, nullptr);
      Ijk[2] = field(f, "QueryK", "K", ijkCB, nullptr);
      begend();
      sample_by();
      break;
  }
}

void gen_plotdialog() {
  Widget col = dialog("QueryPlotDialog", "Plot Query Entity To", &Featintr_plot_dialog);
  section_label(col, "QueryPlotLabel", "Available Plotters");
  Arg a[2];
  XtSetArg(a[0], XmNvisibleItemCount, 6);
  XtSetArg(a[1], XmNselectionPolicy, XmEXTENDED_SELECT);
  Featintr_plot_list = XmCreateScrolledList(col, const_cast<char *>("QueryPlotList"), a, 2);
  XtAddCallback(Featintr_plot_list, XmNextendedSelectionCallback, plot_selectCB, nullptr);
  XtManageChild(Featintr_plot_list);
  Rescale = section_toggle(col, "QueryPlotRescale", "Rescale plotter when curve assigned", nullptr, 0);
  // On from the start: a new plotter takes its ranges from its first curve
  // rather than showing it against the default 0..1 axes.
  XmToggleButtonSetState(Rescale, True, False);
  section_button(col, "QueryAssignSelected", "Assign Query To Selected", plot_assignCB, 0);
  section_button(col, "QueryAssignNew", "Assign Query To New...", plot_assignCB, 1);
  section_button(col, "QueryPlotCancel", "   Cancel   ", hideCB, (long)&Featintr_plot_dialog);
}

void gen_displayattrsdialog() {
  Widget col = dialog("QueryDisplayAttrs", "Query Display Attributes", &Featintr_displayattrs_dialog);
  section_button(col, "QueryMix", "Mix...", mixCB, 0);
  static const char *const names[3] = {"QueryR", "QueryG", "QueryB"};
  static const char *const labels[3] = {"R", "G", "B"};
  for (int c = 0; c < 3; c++) Rgb[c] = field(col, names[c], labels[c], rgbCB, nullptr);
  Marker_size = field(col, "QuerySize", "Size", sizeCB, nullptr);
  section_button(col, "QueryDisplayClose", "Close", hideCB, (long)&Featintr_displayattrs_dialog);
}

void gen_savedialog() {
  Widget col = dialog("QuerySaveDialog", "Save Query Entity To", &Featintr_querysave_dialog);
  Save_format = option(col, "QuerySaveFormat", "Format", Featintr_querysaveformat_menu, 2);
  // No callback here: the name is read when Okay is pressed, so it need not be confirmed with
  // Enter.
  Save_name = field(col, "QuerySaveName", "File name", nullptr, nullptr);
  XtVaSetValues(Save_name, XmNcolumns, 30, nullptr);
  section_button(col, "QuerySaveFileSelect", "File Select...", save_fileselCB, 0);
  Widget r = row(col, "QuerySaveButtons");
  section_button(r, "QuerySaveOkay", "   Okay   ", save_okayCB, 0);
  section_button(r, "QuerySaveCancel", "   Cancel   ", hideCB, (long)&Featintr_querysave_dialog);
}

void saveCB(Widget, XtPointer, XtPointer) {
  // This dialog is built at the first press, while the plot and attributes dialogs are built along
  // with the panel, because intrquery_init_sect fills the attribute fields on every refresh.
  if (!Featintr_querysave_dialog) gen_savedialog();
  XtManageChild(Featintr_querysave_dialog);
}

void intrquery_gen_sect(Widget parent) {
  // Sets Form, which from here on marks the panel as built. Everything intrquery_init_sect touches
  // must be created before this function returns, since the refresh follows at once.
  Widget col = quick_panel_column(parent, "QIntrQueryForm", "QIntrQuery", &Form);
  section_label(col, "QueryItemsLabel", "Query Items");
  Arg a[2];
  XtSetArg(a[0], XmNvisibleItemCount, 5);
  XtSetArg(a[1], XmNselectionPolicy, XmEXTENDED_SELECT);
  Featintr_queryent_list = XmCreateScrolledList(col, const_cast<char *>("QueryItemsList"), a, 2);
  XtAddCallback(Featintr_queryent_list, XmNextendedSelectionCallback, entity_selectCB, nullptr);
  XtManageChild(Featintr_queryent_list);
  Var_list = quick_var_list(col, "QIntrQuery", Var_entry, Var_kind);
  Type_optmen = option(col, "QueryType", "Type ", Featintr_querytype_menu, 3);
  Constr_optmen = option(col, "QueryConstraint", "Constraint", Featintr_queryconstrain_menu, 8);
  Forms_frame = XtVaCreateManagedWidget("QueryFormsFrame", xmFrameWidgetClass, col, nullptr);
  Widget rc = XtVaCreateManagedWidget("QueryFormsColumn", xmRowColumnWidgetClass, Forms_frame,
                                      XmNorientation, XmVERTICAL, nullptr);
  // All forms go into the same column inside the frame, so whichever one is managed takes the same
  // place on screen.
  for (int k = 0; k < QUERY_FORMS; k++) build_form(rc, k);
  Widget r = row(col, "QueryTextPlotRow");
  section_button(r, "QueryShowText", "Show Text", showtextCB, 0);
  section_button(r, "QueryPlot", "Plot...", plotCB, 0);
  Description = field(col, "QueryDescription", "Description", descCB, nullptr);
  // One character less than QUERY_TEXT leaves room for the closing null, so a typed description
  // fits the buffers without being cut.
  XtVaSetValues(Description, XmNcolumns, 16, XmNmaxLength, QUERY_TEXT - 1, nullptr);
  r = row(col, "QueryVisibleRow");
  Visible = section_toggle(r, "QueryVisible", "Visible", visibleCB, 0);
  Attrs_button = section_button(r, "QueryDisplayAttrsButton", "...", attrsCB, 0);
  Create_button = section_button(col, "QueryCreate", "   Create   ", createCB, 0);
  Chngvar_button = section_button(col, "QueryChngVar", "  Apply New Variable  ", chngvarCB, 0);
  r = row(col, "QuerySaveLoadRow");
  section_button(r, "QuerySave", "Save...", saveCB, 0);
  section_button(r, "QueryLoad", "Load...", loadCB, 0);
  r = row(col, "QueryDeleteHelpRow");
  section_button(r, "QueryDelete", "Delete...", deleteCB, 0);
  section_button(r, "QueryHelp", "Help...", info_manCB, (long)"HT-QPP-Time");
  gen_plotdialog();
  gen_displayattrsdialog();
}

}  // namespace

void intrquery_type_chngCB(Widget, XtPointer code, XtPointer) { intrquery_type_chng((int)(long)code); }
void intrquery_constrain_chngCB(Widget, XtPointer code, XtPointer) {
  intrquery_constrain_chng((int)(long)code);
}
void intrquery_sampleby_chngCB(Widget, XtPointer code, XtPointer) {
  // Static so that the lambda, which cannot capture, can reach the value; it is set afresh on
  // every call.
  static int by;
  by = (int)(long)code;
  field_change([](Slots *s) { s->set(QC_SAMPLE_BY, (float)by); });
}
void intrquery_distancein_chngCB(Widget, XtPointer code, XtPointer) {
  static int in;
  in = (int)(long)code;
  field_change([](Slots *s) { s->set(QC_DISTANCE_IN, (float)in); });
}

void intrquery_dialog_manageinitCB(Widget, XtPointer, XtPointer) {
  if (Feature_manage) Feature_manage(QUERY_PANEL_FEATURE, 1);
}

int intrquery_geninit_sect(Widget parent, int, int *, int *) {
  // Returns 0 only when there is neither a panel nor a parent to build it in. Once the panel
  // exists the parent no longer matters, and each call just refreshes.
  if (!parent && !Form) return 0;
  if (!Form) intrquery_gen_sect(parent);
  // The list comes first because refilling it drops the highlighting that intrquery_init_sect puts
  // back.
  intrquery_entitylist_refresh();
  intrquery_init_sect();
  return 1;
}

// Hooks the panel into Query_panel_calls, so that code which knows nothing of widgets can refresh
// it. It may run before the panel is built, as both functions return at once until then.
void query_panel_windep_install(void (*select_parts)(int count, const int *numbers)) {
  Select_parts = select_parts;
  Query_panel_calls.entitylist_refresh = intrquery_entitylist_refresh;
  Query_panel_calls.init_sect = intrquery_init_sect;
}
