// "plot:" and "curve:" lines (see plot_cmds.h).  Owns the working lists of
// plotters and curves; the plotters and queries themselves are changed
// through plotter.h and query.h.  A line stages every value it carries and
// checks them all before the first plotter or curve is written, so a refused
// line changes nothing.  Lines are never recorded again; the dialogs' actions
// here record their own lines.
#include "query/plot_cmds.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/screen.h"
#include "client/command_dlog.h"
#include "query/plot_draw.h"
#include "query/query_panel_calls.h"
#include "query/query_saverestore.h"
#include "query/query_access.h"
#include "query/query_time.h"
#include "view/viewports.h"

// The first Plot_wrking_plotcnt entries of the array are the list, and anything past them is
// leftover. A count of 0 is a real state that sends a change to the defaults, so code that empties
// a list also changes where the next attribute line goes. Both lists hold positions, which go
// stale when a plotter or query is deleted.
int Plot_wrking_plotcnt = 0;
int Plot_wrking_plotids[PLOTTER_MAX];
int Plot_wrking_curvecnt = 0;
int Plot_wrking_curveids[PLOT_WRKING_MAX_CURVES];

// Starts with null entries, so a line can run before any dialog has been built; test an entry
// before calling it.
Plot_dialog_calls_rec Plot_dialog_calls = {};

// ---- keyword tables ---------------------------------------------------------------------

static const Cmd_option_rec plot_bgtype[] = {{"solid", 1}, {"none", 0}, {"", -99}};
// Option values become slot values as they stand and must stay at 0 or above, because the
// processors take a negative result of cmd_process_strparams as a refusal. The empty keyword
// closes each table.
static const Cmd_option_rec plot_grid_ltyp[] = {{"solid", 0}, {"dotted", 1}, {"dash", 2}, {"", -99}};
static const Cmd_option_rec plot_sgrid_ltyp[] = {{"solid", 0}, {"dotted", 1}, {"dash", 2}, {"", -99}};
static const Cmd_option_rec plot_axis_gridtype[] = {{"none", 0}, {"grid", 1}, {"tick", 2}, {"", -99}};
static const Cmd_option_rec plot_axis_lbltype[] = {{"none", 0}, {"all", 1}, {"beg_end", 2}, {"", -99}};
static const Cmd_option_rec plot_axis_scltype[] = {{"linear", 0}, {"logarithmic", 1}, {"", -99}};

static const Cmd_option_rec qry_crvline_style[] = {{"solid", 0}, {"dotted", 1}, {"dash", 2}, {"", -99}};
static const Cmd_option_rec qry_crvmark_type[] = {{"none", 0},     {"dot", 1},    {"circle", 2},
                                                  {"triangle", 3}, {"square", 4}, {"", -99}};
static const Cmd_option_rec qry_crvline_type[] = {{"none", 0}, {"connect_dots", 1}, {"smooth", 2}, {"", -99}};
// curve_save walks this table itself and stops at the empty keyword, so that last entry has to
// stay.
static const Cmd_option_rec qry_file_type[] = {{"formatted", 1}, {"xy_data", 0}, {"", -99}};

// The fields are keyword, value count, value type, a 0, command id and option table. The command
// id, not the row number, is what the processors switch on.
#define ROW(kw, n, t, id) {kw, n, t, 0, id, nullptr}
#define OPT(kw, id, opts) {kw, 1, 's', 0, id, opts}
// All three rows carry the id of the first slot. Rows "1" and "2" are there so that a colour takes
// up three rows, which keeps row numbers equal to slot numbers.
#define RGB(kw, id) ROW(kw, 3, 'f', id), ROW("1", 3, 'f', id), ROW("2", 3, 'f', id)
// The 21 slots of one axis from slot s (X at 39, Y at 60).
#define AXIS(a, s)                                                                        \
  ROW("axis_" a "_origin", 1, 'f', s), ROW("axis_" a "_size", 1, 'f', s + 1),             \
      ROW("axis_" a "_min", 1, 'f', s + 2), ROW("axis_" a "_max", 1, 'f', s + 3),         \
      ROW("axis_" a "_visible", 1, 'n', s + 4), ROW("axis_" a "_numgrid", 1, 'f', s + 5), \
      ROW("axis_" a "_numsubgrid", 1, 'f', s + 6),                                        \
      OPT("axis_" a "_gridtype", s + 7, plot_axis_gridtype),                              \
      OPT("axis_" a "_sgridtype", s + 8, plot_axis_gridtype),                             \
      OPT("axis_" a "_labeltype", s + 9, plot_axis_lbltype),                              \
      ROW("axis_" a "_labelsize", 1, 'f', s + 10), RGB("axis_" a "_labelrgb", s + 11),    \
      ROW("axis_" a "_titlesize", 1, 'f', s + 14), RGB("axis_" a "_titlergb", s + 15),    \
      OPT("axis_" a "_scale", s + 18, plot_axis_scltype),                                 \
      ROW("axis_" a "_numgrid", 1, 'f', s + 5), ROW("axis_" a "_numsubgrid", 1, 'f', s + 6)

// Row order matters: rows 0 to 80 line up with the attribute slots, and the later rows sit at the
// number of their command id. Each axis ends with its numgrid and numsubgrid rows repeated. These
// fill rows 58 and 59 for X and 79 and 80 for Y but carry the ids of the first pair (44 and 45, 65
// and 66). Without them the Y axis would not start at row 60.
const Cmd_keyword_rec Cmds_qryplt[] = {
    ROW("visible", 1, 'n', 0),
    ROW("origin_x", 1, 'f', 1),
    ROW("origin_y", 1, 'f', 2),
    ROW("width", 1, 'f', 3),
    ROW("height", 1, 'f', 4),
    OPT("background_type", 5, plot_bgtype),
    RGB("background_rgb", 6),
    ROW("border_visible", 1, 'n', 9),
    RGB("border_rgb", 10),
    ROW("title_textsize", 1, 'f', 13),
    RGB("title_rgb", 14),
    ROW("axis_linewidth", 1, 'd', 17),
    RGB("axis_rgb", 18),
    ROW("grid_linewidth", 1, 'd', 21),
    OPT("grid_linetype", 22, plot_grid_ltyp),
    RGB("grid_rgb", 23),
    ROW("subgrid_linewidth", 1, 'd', 26),
    OPT("subgrid_linetype", 27, plot_sgrid_ltyp),
    RGB("subgrid_rgb", 28),
    ROW("legend_visible", 1, 'n', 31),
    ROW("legend_origin_x", 1, 'f', 32),
    ROW("legend_origin_y", 1, 'f', 33),
    ROW("legend_textsize", 1, 'f', 34),
    RGB("legend_rgb", 35),
    ROW("auto_scale", 1, 'n', 38),
    AXIS("x", 39),
    AXIS("y", 60),
    ROW("plot_title", 1, 's', PLOT_TITLE),
    ROW("axis_x_title", 1, 's', PLOT_AXIS_X_TITLE),
    ROW("axis_x_labelformat", 1, 's', PLOT_AXIS_X_LABELFORMAT),
    ROW("axis_y_title", 1, 's', PLOT_AXIS_Y_TITLE),
    ROW("axis_y_labelformat", 1, 's', PLOT_AXIS_Y_LABELFORMAT),
    ROW("plot_desc", 1, 's', PLOT_DESC),
    ROW("select_begin", 0, 'b', PLOT_SELECT_BEGIN),
    ROW("select_end", 0, 'e', PLOT_SELECT_END),
    ROW("select_default", 0, 'z', PLOT_SELECT_DEFAULT),
    ROW("delete_plot", 0, 'z', PLOT_DELETE_PLOT),
    ROW("new_plot", 0, 'z', PLOT_NEW_PLOT),
    ROW("select_all", 0, 'z', PLOT_SELECT_ALL),
    ROW("entity_select_begin", 0, 'z', 93),
    ROW("entity_select_end", 0, 'z', 94),
    ROW("plot_activate", 0, 'z', 95),
    ROW("unplot_deactivate", 0, 'z', 96),
    ROW("save", 1, 's', 97),
    ROW("restore", 1, 's', 98),
    ROW("group", 1, 's', 99),
    ROW("delete", 0, 'z', 100),
    ROW("graph_title", 1, 's', 101),
    ROW("select_axis", 1, 's', 102),
    ROW("axis_title", 1, 's', 103),
    ROW("curve_title", 1, 's', 104),
    ROW("graph_titles", 1, 'n', PLOT_GRAPH_TITLES),
    ROW("axis_titles", 1, 'n', PLOT_AXIS_TITLES),
    CMD_KEYWORD_END};

// The first 12 rows line up with the display slots, and CURVE_DESC to CURVE_SELECT_ALL equal their
// row numbers 12 to 20, so a new row in the middle would shift both.
const Cmd_keyword_rec Cmds_qrycrv[] = {
    ROW("visible", 1, 'n', QD_VISIBLE),
    RGB("rgb", QD_RGB),
    ROW("line_width", 1, 'd', QD_LINE_WIDTH),
    OPT("line_style", QD_LINE_STYLE, qry_crvline_style),
    OPT("marker", QD_MARKER, qry_crvmark_type),
    ROW("marker_scale", 1, 'f', QD_MARKER_SCALE),
    OPT("line_type", QD_LINE_TYPE, qry_crvline_type),
    ROW("smooth_subpoints", 1, 'f', QD_SMOOTH_SUBPOINTS),
    ROW("normalize_x", 1, 'n', QD_NORMALIZE_X),
    ROW("normalize_Y", 1, 'n', QD_NORMALIZE_Y),
    ROW("desc", 1, 's', CURVE_DESC),
    ROW("select_begin", 0, 'b', CURVE_SELECT_BEGIN),
    ROW("select_end", 0, 'e', CURVE_SELECT_END),
    ROW("select_default", 0, 'z', CURVE_SELECT_DEFAULT),
    ROW("assign", 0, 'z', CURVE_ASSIGN),
    ROW("delete", 0, 'z', CURVE_DELETE),
    {"save", 2, 's', 0, CURVE_SAVE, qry_file_type},
    ROW("load", 1, 's', CURVE_LOAD),
    ROW("select_all", 0, 'z', CURVE_SELECT_ALL),
    CMD_KEYWORD_END};

#undef AXIS
#undef RGB
#undef OPT
#undef ROW

namespace {

// The value messages have two blanks after the colon and the option messages one, so merging a
// pair would change the text the user sees.
const char Plot_bad_param[] = "plot:  Bad command parameter";   // value conversions
const char Plot_bad_option[] = "plot: Bad command parameter";   // option keywords
const char Curve_bad_param[] = "curve:  Bad command parameter";
const char Curve_bad_option[] = "curve: Bad command parameter";
const char Plot_bad_format[] = "plot: Bad format.";

// Returns -1 so that a processor can show the message, flag the error and leave in one statement.
int refuse(const char *text) {
  disperr(text);
  Command_proc_err = 1;
  return -1;
}

// The continuation rows "1" and "2" only carry the slots of a colour for
// the recorder; a line naming them is no command.
bool continuation_keyword(const char *keyword) {
  return strcmp(keyword, "1") == 0 || strcmp(keyword, "2") == 0;
}

// Must list the slot of every OPT row in Cmds_qryplt; one left out would have its keyword
// converted as a number. The axis entries are the start slot plus 7, 8, 9 and 18: 46, 47, 48 and
// 57 for X from 39, and 67, 68, 69 and 78 for Y from 60.
bool is_option_slot(int id) {
  static const int ids[] = {5, 22, 27, 46, 47, 48, 57, 67, 68, 69, 78};
  return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

// Only the first slot of each colour belongs here, since all three of its rows carry that id. A
// colour left out would have just its first component stored.
bool is_colour_slot(int id) {
  static const int ids[] = {6, 10, 14, 18, 23, 28, 35, 50, 54, 71, 75};
  return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

// Keeps the positions of ids that name an element of a list of n, in the
// order given, each once, at most max of them.
int valid_positions(const int *ids, int nids, int n, int max, int *out) {
  int count = 0;
  for (int k = 0; k < nids && ids && count < max; k++) {
    // With n 5, the ids 3, 9, 3, 0 give 3, 0: 9 is past the list and the second 3 is already in
    // out. Bad ids are dropped silently, and null ids give an empty list.
    if (ids[k] < 0 || ids[k] >= n) continue;
    if (std::find(out, out + count, ids[k]) != out + count) continue;
    out[count++] = ids[k];
  }
  return count;
}

void read_plotter_list() {
  // A last argument of 0 reads the selected flags into the list; the selection commands pass 1 to
  // set the flags from the list.
  current_selected_plotters(&Plot_wrking_plotcnt, Plot_wrking_plotids, 0);
}

// The selected queries, at most PLOT_WRKING_MAX_CURVES of them.
void read_curve_list() {
  // Room for every query is needed here because the selection may be longer than the fixed working
  // array. The extra entry keeps all.data() pointing at a real element when there are no queries.
  std::vector<int> all((size_t)how_many_query_entities() + 1);
  int n = 0;
  current_selected_queries(&n, all.data(), 0);
  // A selection of 1200 queries is cut to its first 1000, the size of the working array.
  Plot_wrking_curvecnt = std::min(n, PLOT_WRKING_MAX_CURVES);
  std::copy(all.begin(), all.begin() + Plot_wrking_curvecnt, Plot_wrking_curveids);
}

// Order counts: the lists 1, 2 and 2, 1 differ, so a reordered selection is recorded again.
bool same_list(int n1, const int *l1, int n2, const int *l2) {
  return n1 == n2 && std::equal(l1, l1 + n1, l2);
}

// ---- "plot:" ------------------------------------------------------------------------------

// The six texts a line may set: plot_desc, plot_title, the axis titles and
// the label formats.
struct Plot_texts {
  // Both arrays are indexed by the TXT_ values below. An unflagged text is left as stored, so a
  // flagged empty title clears the old one.
  int flag[6] = {0, 0, 0, 0, 0, 0};
  char value[6][PLOTTER_TEXT] = {};
};
// This is the order in which apply_plot_changes hands the six texts to plot_attributes. The two
// formats must stay last, because the field size there is chosen by i >= TXT_XFORMAT.
enum { TXT_NAME, TXT_TITLE, TXT_XTITLE, TXT_YTITLE, TXT_XFORMAT, TXT_YFORMAT };

// The -1 also tells plot_cmdproc that an id is not a text line, so a new text id needs a case here
// to reach stage_text.
int text_index(int id) {
  switch (id) {
    case PLOT_DESC: return TXT_NAME;
    case PLOT_TITLE: return TXT_TITLE;
    case PLOT_AXIS_X_TITLE: return TXT_XTITLE;
    case PLOT_AXIS_Y_TITLE: return TXT_YTITLE;
    case PLOT_AXIS_X_LABELFORMAT: return TXT_XFORMAT;
    case PLOT_AXIS_Y_LABELFORMAT: return TXT_YFORMAT;
    default: return -1;
  }
}

// A text line: the rest of the line (asked for after "??").  Titles and
// names are cut at their field; a label format must be one floating
// conversion that fits its field.
int stage_text(int id, const char *params, Plot_texts *t) {
  const int k = text_index(id);
  char text[CMD_MAXPARAMS + 2];
  // A negative result sets the error flag without a message from here, and nothing has been staged
  // yet.
  if (cmd_param_text(params, text, sizeof text, Cmd_no_value_entered) < 0) {
    Command_proc_err = 1;
    return -1;
  }
  if (k == TXT_XFORMAT || k == TXT_YFORMAT) {
    // An overlong format is refused, not cut like a title, because a cut could fall inside its
    // conversion and leave a different format.
    if (!text[0] || strlen(text) >= PLOTTER_FORMAT || !plot_label_format_ok(text))
      return refuse(Plot_bad_format);
  }
  snprintf(t->value[k], PLOTTER_TEXT, "%s", text);
  t->flag[k] = 1;
  return 1;
}

// Writes the flagged slots and texts into every working plotter, or into the
// defaults when the list is empty (names and titles have no defaults).
void apply_plot_changes(const float *values, const int *flags, bool any_slot,
                        const Plot_texts &t, bool any_text) {
  // An empty list still makes one pass, with target -1 standing for the defaults.
  const int n = Plot_wrking_plotcnt > 0 ? Plot_wrking_plotcnt : 1;
  for (int k = 0; k < n; k++) {
    const int target = Plot_wrking_plotcnt > 0 ? Plot_wrking_plotids[k] : -1;
    float a[PLOTTER_ATTRIBUTES];
    char texts[6][PLOTTER_TEXT];
    // Reads the full set of attributes and texts first, since the write below stores the full set
    // again; only flagged entries are replaced in between. A target that cannot be read is skipped
    // and the rest still get the change.
    if (plot_attributes(target, a, texts[0], texts[1], texts[2], texts[3], texts[4], texts[5],
                        0) != 1)
      continue;
    if (any_slot)
      for (int s = 0; s < PLOTTER_ATTRIBUTES; s++)
        if (flags[s]) a[s] = values[s];
    if (any_text)
      for (int i = 0; i < 6; i++)
        if (t.flag[i]) {
          const size_t size = i >= TXT_XFORMAT ? PLOTTER_FORMAT : PLOTTER_TEXT;
          snprintf(texts[i], size, "%s", t.value[i]);
        }
    plot_attributes(target, a, texts[0], texts[1], texts[2], texts[3], texts[4], texts[5], 1);
  }
  // One redraw after the loop covers all the plotters changed.
  viewports_display_all();
}

// ---- "curve:" -----------------------------------------------------------------------------

// The first word of text into word (at most size - 1 characters) and the
// text after it, its leading blanks skipped.
const char *first_word(const char *text, char *word, size_t size) {
  while (*text == ' ' || *text == '\t') text++;
  size_t len = strcspn(text, " \t");
  // The copy stops at size - 1 characters, but text moves past the whole word, so the tail of a
  // cut word does not turn up in the rest. An empty text gives an empty word and an empty rest.
  snprintf(word, size, "%.*s", (int)std::min(len, size - 1), text);
  text += len;
  while (*text == ' ' || *text == '\t') text++;
  return text;
}

int curve_assign(const char *params) {
  // For "rescale My plot" the word is "rescale", the title is "My plot" and rescale is 1. The
  // match is case-sensitive, and the title may be left out.
  if (!params[0]) return refuse("curve: assign - Bad command parameter");
  char word[CMD_MAXPARAMS + 2];
  const char *name = first_word(params, word, sizeof word);
  int rescale;
  if (strcmp(word, "rescale") == 0) rescale = 1;
  else if (strcmp(word, "no_rescale") == 0) rescale = 0;
  else return refuse("curve: assign - Bad rescale/no_rescale command parameter");
  char title[PLOTTER_TEXT];
  snprintf(title, sizeof title, "%s", name);
  // Blanks inside the title stay and those at its end go, so a title typed with a trailing blank
  // is the same as one without.
  for (size_t len = strlen(title); len > 0 && (title[len - 1] == ' ' || title[len - 1] == '\t');)
    title[--len] = '\0';
  // The third argument says whether a title was given. The working plotters are passed in either
  // case.
  if (assign_curve_to_plotter(Plot_wrking_curvecnt, Plot_wrking_curveids, title[0] != '\0',
                              Plot_wrking_plotcnt, Plot_wrking_plotids, rescale, title) == -1)
    return refuse("Can't create new plotter.  Maximum number of plotters has been reached.");
  return 1;
}

// Deletes the working curves from the highest position down, each once.
void curve_delete() {
  // Works on a sorted copy: positions 5, 2, 9, 5 become 2, 5, 9 and are deleted as 9, 5, 2. Going
  // upwards, the removal of 2 would shift the later queries and the next deletions would hit the
  // wrong ones.
  std::vector<int> order(Plot_wrking_curveids, Plot_wrking_curveids + Plot_wrking_curvecnt);
  std::sort(order.begin(), order.end());
  order.erase(std::unique(order.begin(), order.end()), order.end());
  for (auto it = order.rbegin(); it != order.rend(); ++it)
    if (query_at(*it)) delete_query(*it);
  // The old positions no longer name the same queries, so the list must not be used again.
  // Attribute lines now go to the curve defaults until curves are selected.
  Plot_wrking_curvecnt = 0;
}

int curve_save(const char *params) {
  char word[CMD_MAXPARAMS + 2];
  const char *file = first_word(params, word, sizeof word);
  // Starts at -1 because 0 is the value of xy_data and could not stand for "no match". The keyword
  // is matched without regard to case.
  int formatted = -1;
  for (int i = 0; qry_file_type[i].keyword[0]; i++)
    if (strcasecmp(qry_file_type[i].keyword, word) == 0) formatted = qry_file_type[i].value;
  if (formatted < 0) return refuse(Curve_bad_option);
  // A first argument of 1 saves the working curves; the load command calls the same function with
  // 0 and no list.
  if (intrquery_saverestore_curve(1, Plot_wrking_curvecnt, Plot_wrking_curveids, file, formatted,
                                  1) < 0) {
    Command_proc_err = 1;
    return -1;
  }
  return 1;
}

// Writes the flagged display attributes into every working curve, or the
// curve defaults when the list is empty.
void apply_curve_changes(const float *values, const int *flags) {
  plot_curvecheckvalues();
  const int n = Plot_wrking_curvecnt > 0 ? Plot_wrking_curvecnt : 1;
  for (int k = 0; k < n; k++) {
    const int target = Plot_wrking_curvecnt > 0 ? Plot_wrking_curveids[k] : -1;
    // Skips a position that no longer names a query; -1 is let through because it stands for the
    // defaults.
    if (target >= 0 && !query_at(target)) continue;
    float a[QUERY_DISPLAY_ATTRIBUTES];
    // Fills the whole set before the flagged slots are replaced, since the write stores the whole
    // set and would otherwise put undefined values in the rest.
    query_display_attribute(target, a, 0);
    for (int s = 0; s < QUERY_DISPLAY_ATTRIBUTES; s++)
      if (flags[s]) a[s] = values[s];
    query_display_attribute(target, a, 1);
  }
  viewports_display_all();
}

}  // namespace

// ---- shared actions -----------------------------------------------------------------------

void plot_rec_selitems(int cat_index, int begin_row, int end_row, int count, const int *ids) {
  if (cat_index < 0 || cat_index >= CMD_NCATEGORIES) return;
  const Cmd_keyword_rec *t = Cmds_cat[cat_index].keywords;
  const int rows = cmd_keyword_count(t);
  // The callers pass command ids as row numbers, which works because the selection ids equal their
  // rows, such as 87 and 88 for "plot:". A row outside the table records nothing.
  if (begin_row < 0 || begin_row >= rows || end_row < 0 || end_row >= rows) return;
  // The begin and end keywords of both categories are the ones the shared
  // selection recorder writes.
  cmd_rec_selbynum(cat_index, count, ids);
}

void plot_icons_refresh_lists() {
  // The old lists are copied before the read below overwrites the globals; they are what decides
  // whether a selection line is needed.
  const int old_plotcnt = Plot_wrking_plotcnt;
  int old_plots[PLOTTER_MAX];
  std::copy(Plot_wrking_plotids, Plot_wrking_plotids + old_plotcnt, old_plots);
  const std::vector<int> old_curves(Plot_wrking_curveids,
                                    Plot_wrking_curveids + Plot_wrking_curvecnt);
  read_plotter_list();
  read_curve_list();
  const int plot_cat = cmd_find_category("plot:");
  const int curve_cat = cmd_find_category("curve:");
  // Recording only a changed list lets this be called after any action without filling the
  // recording with repeated selection lines.
  if (!same_list(old_plotcnt, old_plots, Plot_wrking_plotcnt, Plot_wrking_plotids))
    plot_rec_selitems(plot_cat, PLOT_SELECT_BEGIN, PLOT_SELECT_END, Plot_wrking_plotcnt,
                      Plot_wrking_plotids);
  if (!same_list((int)old_curves.size(), old_curves.data(), Plot_wrking_curvecnt,
                 Plot_wrking_curveids))
    plot_rec_selitems(curve_cat, CURVE_SELECT_BEGIN, CURVE_SELECT_END, Plot_wrking_curvecnt,
                      Plot_wrking_curveids);
  // Runs even when neither list changed, as the attributes the dialogs show may have changed.
  if (Plot_dialog_calls.refresh_all) Plot_dialog_calls.refresh_all();
}

void plot_working_lists_clear() {
  // Only the counts are reset here. The selected flags are not touched, so a later refresh fills
  // the lists again from what is still selected.
  Plot_wrking_plotcnt = 0;
  Plot_wrking_curvecnt = 0;
}

// Only flagged slots are looked at, because a line leaves the others at 0, which would fail checks
// such as the smallest width of 0.01. With several bad values, the message is that of the first in
// table order, which is not slot order. Slots without an entry, such as the axis minimum and
// maximum, pass unchecked.
int plot_checkvalues(const float v[PLOTTER_ATTRIBUTES], const int f[PLOTTER_ATTRIBUTES]) {
  struct Check {
    int slot;
    float low, high;  // high < low: only the lower bound
    const char *message;
  };
  static const char Rgb[] = "Illegal RGB color component, should be in range: [0, 1].";
  static const Check checks[] = {
      {1, 0, 1, "Illegal plot x origin, should be in range: [0, 1]."},
      {2, 0, 1, "Illegal plot y origin, should be in range: [0, 1]."},
      {3, 0.01f, 1, "Illegal width, should be in range: [0.01, 1]."},
      {4, 0.01f, 1, "Illegal height, should be in range: [0.01, 1]."},
      {6, 0, 1, Rgb}, {7, 0, 1, Rgb}, {8, 0, 1, Rgb}, {10, 0, 1, Rgb}, {11, 0, 1, Rgb},
      {12, 0, 1, Rgb}, {14, 0, 1, Rgb}, {15, 0, 1, Rgb}, {16, 0, 1, Rgb}, {18, 0, 1, Rgb},
      {19, 0, 1, Rgb}, {20, 0, 1, Rgb}, {23, 0, 1, Rgb}, {24, 0, 1, Rgb}, {25, 0, 1, Rgb},
      {28, 0, 1, Rgb}, {29, 0, 1, Rgb}, {30, 0, 1, Rgb}, {35, 0, 1, Rgb}, {36, 0, 1, Rgb},
      {37, 0, 1, Rgb}, {50, 0, 1, Rgb}, {51, 0, 1, Rgb}, {52, 0, 1, Rgb}, {54, 0, 1, Rgb},
      {55, 0, 1, Rgb}, {56, 0, 1, Rgb}, {71, 0, 1, Rgb}, {72, 0, 1, Rgb}, {73, 0, 1, Rgb},
      {75, 0, 1, Rgb}, {76, 0, 1, Rgb}, {77, 0, 1, Rgb},
      {13, 1, 200, "Illegal plot title text size, should be in range: [1, 200]."},
      {17, 1, 4, "Illegal axis line width, should be in range: [1, 4]."},
      {21, 1, 4, "Illegal grid line width, should be in range: [1, 4]."},
      {26, 1, 4, "Illegal sub-grid line width, should be in range: [1, 4]."},
      {32, 0, 1, "Illegal legend x origin, should be in range: [0, 1]."},
      {33, 0, 1, "Illegal legend y origin, should be in range: [0, 1]."},
      {34, 1, 200, "Illegal legend text size, should be in range: [1, 200]."},
      {39, 0, 1, "Illegal plot axis origin, should be in range: [0.0, 1.0]."},
      {60, 0, 1, "Illegal plot axis origin, should be in range: [0.0, 1.0]."},
      {40, 0.01f, 1, "Illegal plot axis size, should be in range: [0.01, 1.0]."},
      {61, 0.01f, 1, "Illegal plot axis size, should be in range: [0.01, 1.0]."},
      {44, 0, -1, "Illegal number of axis gradations, should not be negative."},
      {65, 0, -1, "Illegal number of axis gradations, should not be negative."},
      {45, 0, -1, "Illegal number of axis sub-gradations, should not be negative."},
      {66, 0, -1, "Illegal number of axis sub-gradations, should not be negative."},
      {49, 1, 200, "Illegal axis label size, should be in range: [1, 200]."},
      {70, 1, 200, "Illegal axis label size, should be in range: [1, 200]."},
      {53, 1, 200, "Illegal axis title size, should be in range: [1, 200]."},
      {74, 1, 200, "Illegal axis title size, should be in range: [1, 200]."},
  };
  for (const Check &c : checks) {
    if (!f[c.slot]) continue;
    const float x = v[c.slot];
    // Slot 44 has low 0 and high -1, so 250 passes and -1 is refused. The test asks for what is
    // allowed, so a NaN, which fails every comparison, is refused too.
    const bool ok = c.high < c.low ? x >= c.low : x >= c.low && x <= c.high;
    if (!ok) {
      disperr(c.message);
      return 0;
    }
  }
  return 1;
}

int plot_curvecheckvalues() { return 1; }

int plot_new(int from_command) {
  if (make_new_plotter("", "", "", "") != 1) {
    disperr("Sorry, the maximum number of plotters has been reached.");
    return -1;
  }
  // Recorded before the refresh, so that a selection line for the new plotter comes after the line
  // that creates it on replay.
  if (!from_command && Recrdr == 1) cmdrec("plot: new_plot");
  plot_icons_refresh_lists();
  viewports_display_all();
  return 1;
}

int plot_delete() {
  // Declining returns before anything is deleted or recorded. The delete_plot command does not
  // come through here and so does not ask.
  if (!warn("Do you really want to delete the selected plotters?")) return 0;
  delete_selected_plotters();
  // The lines leave no working plotter, as their replay does.
  Plot_wrking_plotcnt = 0;
  if (Recrdr == 1) {
    cmdrec("plot: delete_plot");
    cmdrec("plot: select_default");
  }
  // The list was emptied above, so this records another plotter selection only if some plotter is
  // still selected.
  plot_icons_refresh_lists();
  return 1;
}

// Any value but 1 selects the plotters. The working lists are not set here but read back from the
// selected flags by the refresh.
void plot_selectall(int which) {
  if (which == 1) {
    select_all_curves();
    cmdrec("curve: select_all");
  } else {
    select_all_plotters();
    cmdrec("plot: select_all");
  }
  plot_icons_refresh_lists();
}

void plot_curvedesc_chng(const char *text, int from_command) {
  // Refuses before anything is read, since one name given to several curves would break the rule
  // that names are unique.
  if (Plot_wrking_curvecnt > 1) {
    disperr("Curve query items must have unique names. You\ncan only change the name of one "
            "curve at a time.");
    return;
  }
  // With no working curve the target is -1, and the text becomes the description in the curve
  // defaults.
  const int target = Plot_wrking_curvecnt == 1 ? Plot_wrking_curveids[0] : -1;
  if (target >= 0 && !query_at(target)) return;
  if (query_name_in_use(target, text) == -1) {
    disperr("Curve query item name already exists. Please choose another name.");
    unset_working_cursor();
    return;
  }
  float a[QUERY_CREATE_ATTRIBUTES];
  char desc[QUERY_TEXT];
  // Fills a with the stored attributes because the write below passes them back along with the new
  // description. The mode is 2 for the defaults and 0 for a query.
  query_create_attribute(target, a, desc, target == -1 ? 2 : 0);
  snprintf(desc, sizeof desc, "%s", text);
  if (Recrdr == 1 && !from_command) {
    // Uses desc, not text, so the recording holds the name as cut to its field.
    std::string line = std::string("curve: desc ") + desc;
    cmdrec(line.c_str());
  }
  query_create_attribute(target, a, desc, 1);
  viewports_display_all();
  query_panel_refresh();
}

// ---- the processors -----------------------------------------------------------------------

int plot_cmdproc(const char *, const char *, const char *keyword, const char *params,
                 int cat_index, int kw_row, int cmd_id, const int *ids, int nids) {
  // A line goes through three stages: its values or text are staged in locals, flagged slots are
  // range-checked, and only then are the plotters written. Commands such as select or delete act
  // at once in the switch, leave any_slot and any_text false, and so skip the last two stages.
  if (kw_row == CMD_NOT_FOUND) return refuse("Illegal plot command.");
  if (continuation_keyword(keyword)) return refuse(Plot_bad_param);
  // Cleared here so that the return value at the end reflects only this line.
  Command_proc_err = 0;
  float values[PLOTTER_ATTRIBUTES] = {};
  int flags[PLOTTER_ATTRIBUTES] = {};
  Plot_texts texts;
  bool any_slot = false, any_text = false;
  const int id = cmd_id;

  // The slot kinds are tested from special to general: option and colour slots are also below
  // PLOTTER_ATTRIBUTES, so the plain numeric branch has to come after them.
  if (id >= 0 && id < PLOTTER_ATTRIBUTES && is_option_slot(id)) {
    const int v = cmd_process_strparams(params, cat_index, kw_row);
    if (v < 0) return refuse(Plot_bad_option);
    values[id] = (float)v;
    flags[id] = any_slot = true;
  } else if (id >= 0 && id < PLOTTER_ATTRIBUTES && is_colour_slot(id)) {
    float rgb[3];
    if (cmd_process_params(cat_index, kw_row, params, rgb) < 0) return refuse(Plot_bad_param);
    // For background_rgb the id is 6, so "0.5 0 1" goes to slots 6, 7 and 8, each flagged so that
    // each component is checked.
    for (int c = 0; c < 3; c++) {
      values[id + c] = rgb[c];
      flags[id + c] = 1;
    }
    any_slot = true;
  } else if (id >= 0 && id < PLOTTER_ATTRIBUTES) {
    float v[3];
    if (cmd_process_params(cat_index, kw_row, params, v) < 0) return refuse(Plot_bad_param);
    // The slots that reach this branch take one value. Counts and yes/no values are stored as
    // floats like the rest.
    values[id] = v[0];
    flags[id] = any_slot = true;
  } else if (text_index(id) >= 0) {
    if (stage_text(id, params, &texts) < 0) return -1;
    any_text = true;
  } else {
    switch (id) {
      // Nothing to do yet: the positions arrive as ids with the end line, and the old selection
      // holds until then.
      case PLOT_SELECT_BEGIN:
        break;
      case PLOT_SELECT_END:
        // The list is filtered first and then written to the selected flags, so that the two agree
        // and a later refresh finds no difference.
        Plot_wrking_plotcnt =
            valid_positions(ids, nids, how_many_plotters(), PLOTTER_MAX, Plot_wrking_plotids);
        current_selected_plotters(&Plot_wrking_plotcnt, Plot_wrking_plotids, 1);
        break;
      case PLOT_SELECT_DEFAULT:
        Plot_wrking_plotcnt = 0;
        // Passing an empty list with 1 clears the selection, so the next refresh does not bring
        // the old plotters back.
        current_selected_plotters(&Plot_wrking_plotcnt, Plot_wrking_plotids, 1);
        break;
      case PLOT_DELETE_PLOT:
        delete_selected_plotters();
        Plot_wrking_plotcnt = 0;
        break;
      case PLOT_NEW_PLOT:
        if (plot_new(1) < 0) {
          Command_proc_err = 1;
          return -1;
        }
        break;
      case PLOT_SELECT_ALL:
        // Sets the flags first and then reads the list back from them, the reverse of select_end.
        select_all_plotters();
        read_plotter_list();
        break;
      case PLOT_GRAPH_TITLES:
      case PLOT_AXIS_TITLES: {
        // Titles are always drawn: the value is read and has no slot.
        float v[1];
        if (cmd_process_params(cat_index, kw_row, params, v) < 0) return refuse(Plot_bad_param);
        break;
      }
      // Table rows with no case above, such as ids 93 to 104, end here: the keyword is found but
      // the line is refused.
      default:
        return refuse(Plot_bad_param);
    }
  }

  // Must stay ahead of apply_plot_changes, which writes plotter by plotter and has no way to undo
  // a partial change.
  if (any_slot && !plot_checkvalues(values, flags)) {
    Command_proc_err = 1;
    return -1;
  }
  if (any_slot || any_text) apply_plot_changes(values, flags, any_slot, texts, any_text);
  return Command_proc_err ? -1 : 1;
}

int plotcrv_cmdproc(const char *, const char *, const char *keyword, const char *params,
                    int cat_index, int kw_row, int cmd_id, const int *ids, int nids) {
  // Follows the pattern of plot_cmdproc, but an attribute line only has to convert, as there are
  // no range checks. Actions leave any false, so the write at the end is skipped.
  if (kw_row == CMD_NOT_FOUND) return refuse("Illegal curve command.");
  if (continuation_keyword(keyword)) return refuse(Curve_bad_param);
  Command_proc_err = 0;
  float values[QUERY_DISPLAY_ATTRIBUTES] = {};
  int flags[QUERY_DISPLAY_ATTRIBUTES] = {};
  bool any = false;
  switch (cmd_id) {
    case QD_RGB: {
      float rgb[3];
      if (cmd_process_params(cat_index, kw_row, params, rgb) < 0) return refuse(Curve_bad_param);
      for (int c = 0; c < 3; c++) {
        values[QD_RGB + c] = rgb[c];
        flags[QD_RGB + c] = 1;
      }
      any = true;
      break;
    }
    case QD_LINE_STYLE:
    case QD_MARKER:
    case QD_LINE_TYPE: {
      const int v = cmd_process_strparams(params, cat_index, kw_row);
      if (v < 0) return refuse(Curve_bad_option);
      values[cmd_id] = (float)v;
      flags[cmd_id] = any = true;
      break;
    }
    case CURVE_DESC:
      if (!params[0]) return refuse("curve: desc - Bad command parameter");
      // The 1 marks the text as coming from a line, so the rename is not recorded a second time.
      plot_curvedesc_chng(params, 1);
      break;
    case CURVE_SELECT_BEGIN:
      break;
    case CURVE_SELECT_END:
      // An empty or wholly invalid selection leaves a count of 0, so the attribute lines that
      // follow change the curve defaults.
      Plot_wrking_curvecnt = valid_positions(ids, nids, how_many_query_entities(),
                                             PLOT_WRKING_MAX_CURVES, Plot_wrking_curveids);
      current_selected_queries(&Plot_wrking_curvecnt, Plot_wrking_curveids, 1);
      break;
    case CURVE_SELECT_DEFAULT:
      Plot_wrking_curvecnt = 0;
      current_selected_queries(&Plot_wrking_curvecnt, Plot_wrking_curveids, 1);
      break;
    case CURVE_SELECT_ALL:
      select_all_curves();
      read_curve_list();
      break;
    case CURVE_ASSIGN:
      if (curve_assign(params) < 0) return -1;
      break;
    case CURVE_DELETE:
      curve_delete();
      break;
    case CURVE_SAVE:
      if (curve_save(params) < 0) return -1;
      break;
    case CURVE_LOAD:
      // The whole parameter text is passed on as the file, so no word is split off as in
      // curve_save.
      if (intrquery_saverestore_curve(0, 0, nullptr, params, 0, 1) < 0) {
        Command_proc_err = 1;
        return -1;
      }
      break;
    // These slots are named one by one, so a new single-value display slot needs its own case or
    // it is refused below.
    case QD_VISIBLE:
    case QD_LINE_WIDTH:
    case QD_MARKER_SCALE:
    case QD_SMOOTH_SUBPOINTS:
    case QD_NORMALIZE_X:
    case QD_NORMALIZE_Y: {
      float v[1];
      if (cmd_process_params(cat_index, kw_row, params, v) < 0) return refuse(Curve_bad_param);
      values[cmd_id] = v[0];
      flags[cmd_id] = any = true;
      break;
    }
    default:
      return refuse(Curve_bad_param);
  }
  if (any) apply_curve_changes(values, flags);
  // The error flag was cleared at the start, so an error set by a called action also makes the
  // line return -1.
  return Command_proc_err ? -1 : 1;
}

void plot_ref(int cat_index) {
  // Recrdr is put back after the refresh, so the recording state is the same afterwards whatever
  // the calls in between did to it.
  const int kept = Recrdr;
  plot_icons_refresh_lists();
  Recrdr = kept;
  // The flag is cleared only after the lists have been read, and only for the category given.
  if (cat_index >= 0 && cat_index < CMD_NCATEGORIES) Cmds_cat[cat_index].refresh_needed = 0;
}

// One refresh reads both lists, so the curve category can share it; only the index, and so the
// flag cleared, differs.
void plotcrv_ref(int cat_index) { plot_ref(cat_index); }

void plot_install_commands() {
  cmd_category_install("plot:", plot_cmdproc, plot_cmdproc, nullptr, plot_ref, Cmds_qryplt);
}

void plotcrv_install_commands() {
  cmd_category_install("curve:", plotcrv_cmdproc, plotcrv_cmdproc, nullptr, plotcrv_ref,
                       Cmds_qrycrv);
}
