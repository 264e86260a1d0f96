// "query_ent_var:" lines (see query_ent_cmds.h).  Owns the staged values of
// the current line or block: outside a block a line's values apply at once;
// between "begin"/"modify_begin" and the line that closes the block they
// are only staged.  "end" writes them into the defaults, "modify_end" into
// the working curves (or the defaults when there are none), and "query"
// creates a query from the defaults with the parts the "part:" lines chose.
#include "query/query_ent_cmds.h"

#include <strings.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/real_text.h"
#include "base/screen.h"
#include "client/command_dlog.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/variables.h"
#include "parts/part_apply.h"
#include "query/plot_cmds.h"
#include "query/query_create.h"
#include "query/query_panel_calls.h"
#include "query/query_access.h"
#include "query/query_time.h"
#include "view/viewports.h"

static const Cmd_option_rec qev_qtype[] = {{"distance", 0}, {"time", 1}, {"", -99}};
// Both "constrain" rows share this table, so one word gives the same code for a distance query and
// for a query over time; only the slot it goes to differs. "cursor" and "point" are two spellings
// of code 5.
static const Cmd_option_rec qev_by[] = {
    {"min", 7},     {"max", 8},     {"ijk", 4},       {"cursor", 5},     {"node", 3},
    {"element", 6}, {"line_tool", 1}, {"1d_part", 0}, {"no", 104},       {"by_point", 105},
    {"by_node", 103}, {"by_part", 100}, {"point", 5}, {"", -99}};
static const Cmd_option_rec qev_smplby[] = {{"value", 0}, {"fft", 1}, {"", -99}};
static const Cmd_option_rec qev_partdistin[] = {{"x", 0}, {"y", 1}, {"z", 2}, {"all", 3}, {"", -99}};

#define ROW(kw, n, t, id) {kw, n, t, 0, id, nullptr}
#define OPT(kw, id, opts) {kw, 1, 's', 0, id, opts}

// Several keywords share an id on purpose: "id" fills the same slot as "node_id", and
// "time_step_begin" and "time_step_end" fill the simulation time slots. The rows of type 'm' and
// those named "1" and "2" also carry the id of a working row, yet intrquery_cmdproc refuses them
// before it looks at the id. A new row whose id is no attribute slot needs its own case there,
// since the plain cases use the id as the slot.
const Cmd_keyword_rec Cmds_qryev[] = {
    OPT("type", QC_TYPE, qev_qtype),
    ROW("part_id", 1, 'd', QC_PART_ID),
    ROW("#_of_sample_pts", 1, 'd', QC_SAMPLES),
    ROW("begin_simtime", 1, 'f', QC_BEGIN_SIMTIME),
    ROW("end_simtime", 1, 'f', QC_END_SIMTIME),
    OPT("constrain", QC_DIST_CONSTRAIN, qev_by),
    OPT("constrain", QC_TIME_CONSTRAIN, qev_by),
    OPT("sample_by", QC_SAMPLE_BY, qev_smplby),
    ROW("node_id", 1, 'd', QC_NODE_ID),
    ROW("data01", 1, 'm', QC_DIST_CONSTRAIN),
    ROW("data02", 2, 'm', QC_DIST_CONSTRAIN),
    ROW("data03", 3, 'm', QC_DIST_CONSTRAIN),
    ROW("data04", 4, 'm', QC_DIST_CONSTRAIN),
    ROW("data05", 5, 'm', QC_DIST_CONSTRAIN),
    ROW("data06", 6, 'm', QC_DIST_CONSTRAIN),
    OPT("distance_in", QC_DISTANCE_IN, qev_partdistin),
    ROW("frame", 1, 'd', QC_FRAME),
    ROW("variable", 1, 'u', QC_VARIABLE),
    ROW("ijk", 3, 'd', QC_IJK),
    ROW("1", 3, 'd', QC_IJK),
    ROW("2", 3, 'd', QC_IJK),
    ROW("elem_id", 1, 'd', QC_ELEM_ID),
    ROW("part_idbyname", 1, 'u', QC_PART_BYNAME),
    ROW("marker_visible", 1, 'n', QC_MARKER_VISIBLE),
    ROW("marker_rgb", 3, 'f', QC_MARKER_RGB),
    ROW("1", 3, 'f', QC_MARKER_RGB),
    ROW("2", 3, 'f', QC_MARKER_RGB),
    ROW("marker_size", 1, 'f', QC_MARKER_SIZE),
    ROW("cursor_loc", 3, 'f', QEV_CURSOR_LOC),
    ROW("line_loc", 4, 'f', QEV_LINE_LOC),
    ROW("description", 1, 's', QEV_DESCRIPTION),
    ROW("modify_begin", 0, 'z', QEV_MODIFY_BEGIN),
    ROW("modify_end", 0, 'z', QEV_MODIFY_END),
    ROW("query", 0, 'z', QEV_QUERY),
    ROW("begin", 0, 'z', QEV_BEGIN),
    ROW("end", 0, 'z', QEV_END),
    ROW("id", 1, 'd', QC_NODE_ID),
    ROW("time_step_begin", 1, 'f', QC_BEGIN_SIMTIME),
    ROW("time_step_end", 1, 'f', QC_END_SIMTIME),
    CMD_KEYWORD_END};

#undef OPT
#undef ROW

namespace {

const char Bad_parameter[] = " Bad parameter";

// The staged values, kept from one line to the next.
float Staged[QUERY_CREATE_ATTRIBUTES];
// Runs parallel to Staged: a slot's value counts only while its flag is 1. Clearing the flags is
// therefore enough to forget the values.
int Staged_flag[QUERY_CREATE_ATTRIBUTES];
char Staged_desc[QUERY_TEXT];
// The description is text and has no slot in Staged, so it needs a flag of its own.
int Desc_staged = 0;
int Block = 0;  // 1 between begin/modify_begin and the line that closes the block

// Shows the text, marks the command as failed and returns -1, so that a caller can leave with
// "return refuse(...)".
int refuse(const char *text) {
  disperr(text);
  Command_proc_err = 1;
  return -1;
}

void clear_flags() { memset(Staged_flag, 0, sizeof Staged_flag); }

// Stages n consecutive slots. There is no range check: slot + n must stay within
// QUERY_CREATE_ATTRIBUTES.
void stage(int slot, const float *v, int n) {
  for (int k = 0; k < n; k++) {
    Staged[slot + k] = v[k];
    Staged_flag[slot + k] = 1;
  }
}

// The defaults as stored (a get sizes a visible marker from the view).
void defaults_raw(float *a, char *desc) {
  // In the calls of query_create_attribute here, target -1 means the defaults; mode 2 reads them,
  // mode 0 reads an existing query and mode 1 writes. Putting the stored marker size back matters
  // when the array is written again, or a size derived from the current view would become the
  // default.
  query_create_attribute(-1, a, desc, 2);
  a[QC_MARKER_SIZE] = Query_create_defaults[QC_MARKER_SIZE];
}

// The type a constraint line refers to: the staged one, else the defaults'.
int staged_type() {
  // The staged type goes first so that a block can change type and constraint together. After
  // "type time", "constrain min" lands in the time slot even if the defaults still say distance;
  // this needs "type" to come before "constrain".
  if (Staged_flag[QC_TYPE]) return our_rint(Staged[QC_TYPE]);
  float a[QUERY_CREATE_ATTRIBUTES];
  query_create_attribute(-1, a, nullptr, 2);
  return our_rint(a[QC_TYPE]);
}

// What a change applies to: the defaults (-1), or the working curves that
// exist, in list order.
std::vector<int> change_targets(bool defaults_only) {
  // When working curves are counted but none of them exists any more, the list is empty: the check
  // then passes and the apply step succeeds without writing.
  if (defaults_only || Plot_wrking_curvecnt <= 0) return {-1};
  std::vector<int> out;
  for (int k = 0; k < Plot_wrking_curvecnt; k++)
    if (query_at(Plot_wrking_curveids[k])) out.push_back(Plot_wrking_curveids[k]);
  return out;
}

// Whether the staged slots may go into every target (the messages shown).
bool staged_values_pass(bool defaults_only) {
  // All targets are checked before the first one is written, so a value that only one curve
  // refuses leaves the others unchanged too. The answer can differ by target because the least
  // sample count depends on the query's type.
  for (int target : change_targets(defaults_only))
    if (!intrquery_checkcreatevals(Staged_flag, Staged, target)) return false;
  return true;
}

// Writes the staged slots into each target.  1, or -1 after a failure.
int apply_staged(bool defaults_only) {
  // Each target's attributes are read, overlaid with the flagged slots and written back whole, so
  // slots nobody staged keep that target's own values. The loop stops at the first failure;
  // targets written before it keep their new values.
  for (int target : change_targets(defaults_only)) {
    const Query_rec *q = target >= 0 ? query_at(target) : nullptr;
    float a[QUERY_CREATE_ATTRIBUTES];
    query_create_attribute(target, a, nullptr, target == -1 ? 2 : 0);
    // The stored marker size, not the one a get derives from the view.
    a[QC_MARKER_SIZE] = q ? q->create_attr[QC_MARKER_SIZE] : Query_create_defaults[QC_MARKER_SIZE];
    for (int s = 0; s < QUERY_CREATE_ATTRIBUTES; s++)
      if (Staged_flag[s]) a[s] = Staged[s];
    const int status = query_create_attribute(target, a, nullptr, 1);
    if (status < 0) {
      intrquery_report_status(status);
      return refuse("Error modifying query.");
    }
  }
  return 1;
}

int variable_line(const char *params) {
  char name[CMD_MAXPARAMS + 2];
  if (cmd_param_text(params, name, sizeof name, Cmd_no_value_entered) < 0) {
    Command_proc_err = 1;
    return -1;
  }
  if (strcasecmp(name, "none") == 0) return refuse("query: variable - Bad parameter");
  const int row = varindx_by_command_name(name);
  if (row < 0 || !Variables || row >= Var_avail_cnt)
    return refuse("query: variable - Bad variable name.");
  // The slot holds the variable's id, not its row in Variables; create_a_query turns the id back
  // into a row.
  const float id = (float)Variables[row].id;
  stage(QC_VARIABLE, &id, 1);
  return 1;
}

// Works from the stored defaults alone: values staged in a block that is still open do not reach
// the new query. The block is closed before anything can fail, so after a refusal the next line
// starts with clear flags.
int query_line() {
  float a[QUERY_CREATE_ATTRIBUTES];
  char desc[QUERY_TEXT];
  query_create_attribute(-1, a, desc, 2);
  Block = 0;
  Desc_staged = 0;
  const int type = our_rint(a[QC_TYPE]);
  // Other distance queries do not take their parts from this list, so an empty one is accepted for
  // them.
  const bool needs_parts =
      type == QUERY_OVER_TIME ||
      (type == QUERY_DISTANCE && our_rint(a[QC_DIST_CONSTRAIN]) == QUERY_LINE_TOOL);
  // The parts the "part:" lines chose; a default selection names none.
  std::vector<int> parts;
  for (int k = 0; k < Cmd_part_wrking_cnt && Cmd_part_wrking_extnumber; k++)
    if (Cmd_part_wrking_extnumber[k] >= 0) parts.push_back(Cmd_part_wrking_extnumber[k]);
  if (needs_parts && parts.empty()) return refuse("query: No parts selected to query from.");
  if (intrquery_create_doit((int)parts.size(), parts.data(), a, desc) < 0) {
    Command_proc_err = 1;
    return -1;
  }
  clear_flags();
  Staged_desc[0] = '\0';
  return 1;
}

void record(const char *category, const std::string &rest) {
  cmdrec((std::string(category) + " " + rest).c_str());
}

std::string e4(float v) { return real_text(v, "%.4e").c; }

}  // namespace

int intrquery_report_status(int status) {
  // Only -1 to -10 count as failures here. For example, -4 shows its message and returns -1, -10
  // has no message and returns -1 silently, and -11 or any status from 0 up returns 1.
  if (status >= 0 || status < QUERY_ERR_NO_SURFACE) return 1;
  const char *text = query_status_message(status);
  if (text) disperr(text);
  return -1;
}

// Looks only at flagged slots and returns 1 when they may be stored, 0 after showing a message. It
// changes nothing, so it can be run over several targets before any write.
int intrquery_checkcreatevals(const int flags[QUERY_CREATE_ATTRIBUTES],
                              const float values[QUERY_CREATE_ATTRIBUTES], int target) {
  if (flags[QC_PART_ID]) {
    const int part = our_rint(values[QC_PART_ID]);
    if (part == -1 || partxid_check(part) < 0 || !part_by_number(part)) {
      disperr("Part specified for query does not exist.");
      return 0;
    }
  }
  if (flags[QC_SAMPLES]) {
    // A distance needs two samples to span it; over time one is a curve.
    // The type is the one the values bring, else the target's own.
    float a[QUERY_CREATE_ATTRIBUTES];
    // If the target cannot be read, the defaults supply the type instead.
    if (query_create_attribute(target, a, nullptr, target == -1 ? 2 : 0) < 0)
      query_create_attribute(-1, a, nullptr, 2);
    const int type = flags[QC_TYPE] ? our_rint(values[QC_TYPE]) : our_rint(a[QC_TYPE]);
    const int least = type == QUERY_DISTANCE ? 2 : 1;
    // The count is truncated before the test: 1.9 becomes 1, which is refused for a distance but
    // accepted over time. Negative counts are refused here, although a stored default may be
    // negative.
    if ((int)values[QC_SAMPLES] < least) {
      disperr("Number of Sample Points must be > 1.");
      return 0;
    }
  }
  // A marker of no size would vanish while shown, and a negative one is drawn
  // as large as its magnitude; -99 alone stands for the size the view gives.
  if (flags[QC_MARKER_SIZE] && values[QC_MARKER_SIZE] != -99.0f &&
      !(values[QC_MARKER_SIZE] > 0.0f && std::isfinite(values[QC_MARKER_SIZE]))) {
    disperr("Marker size should be > 0.");
    return 0;
  }
  return 1;
}

int intrquery_create_doit(int count, const int *parts, float attributes[QUERY_CREATE_ATTRIBUTES],
                          const char *desc) {
  if (our_rint(attributes[QC_TYPE]) == QUERY_DISTANCE &&
      our_rint(attributes[QC_DIST_CONSTRAIN]) == QUERY_1D_PART &&
      is_part_a_group(our_rint(attributes[QC_PART_ID])) == 1) {
    disperr("A Query of a 1D part cannot be done on a part group.");
    return -1;
  }
  const int status = create_query(count, parts, attributes, -1, desc);
  // This test must follow create_query, which may change the attributes: a minimum or maximum over
  // time sets marker_visible to 0, and then no redraw is made from here.
  if (attributes[QC_MARKER_VISIBLE] == 1.0f) viewports_display_all();
  return intrquery_report_status(status);
}

void intrquery_cmd_reset() {
  clear_flags();
  Staged_desc[0] = '\0';
  Desc_staged = 0;
  Block = 0;
}

int intrquery_cmdproc(const char *, const char *, const char *keyword, const char *params,
                      int cat_index, int kw_row, int cmd_id, const int *, int) {
  // Outside a block each line starts with nothing staged, so it applies only its own value; inside
  // one the flags pile up until the closing line.
  if (!Block) clear_flags();
  // This must come before the keyword table is indexed with kw_row just below.
  if (kw_row == CMD_NOT_FOUND) return refuse("Illegal command.");
  Command_proc_err = 0;
  const char type = Cmds_cat[cat_index].keywords[kw_row].type;
  if (type == 'm' || strcmp(keyword, "1") == 0 || strcmp(keyword, "2") == 0)
    return refuse(Bad_parameter);
  bool change = false, end_only = false;
  // Four is the longest row, "line_loc": a point number and three coordinates. A row with more
  // values needs a larger array.
  float v[4];
  switch (cmd_id) {
    case QC_TYPE:
    case QC_SAMPLE_BY:
    case QC_DISTANCE_IN:
    case QC_DIST_CONSTRAIN: {
      const int code = cmd_process_strparams(params, cat_index, kw_row);
      if (code < 0) return refuse(Bad_parameter);
      v[0] = (float)code;
      int slot = cmd_id;
      // The slot follows the query type in force, not the row of the table that matched.
      if (cmd_id == QC_DIST_CONSTRAIN && staged_type() == QUERY_OVER_TIME) slot = QC_TIME_CONSTRAIN;
      stage(slot, v, 1);
      change = true;
      break;
    }
    case QC_PART_ID:
    case QC_SAMPLES:
    case QC_BEGIN_SIMTIME:
    case QC_END_SIMTIME:
    case QC_NODE_ID:
    case QC_FRAME:
    case QC_ELEM_ID:
    case QC_MARKER_VISIBLE:
    case QC_MARKER_SIZE:
      if (cmd_process_params(cat_index, kw_row, params, v) < 0) return refuse(Bad_parameter);
      stage(cmd_id, v, 1);
      change = true;
      break;
    case QC_IJK:
    case QC_MARKER_RGB:
    case QEV_CURSOR_LOC:
      if (cmd_process_params(cat_index, kw_row, params, v) < 0) return refuse(Bad_parameter);
      // "cursor_loc" shares the slots of the line tool's first point; the other two ids are
      // themselves the first of their three slots.
      stage(cmd_id == QEV_CURSOR_LOC ? QC_POINT1 : cmd_id, v, 3);
      change = true;
      break;
    case QEV_LINE_LOC:
      if (cmd_process_params(cat_index, kw_row, params, v) < 0) return refuse(Bad_parameter);
      // The first value picks the end of the line: "line_loc 2 0 0 1" stages 0, 0, 1 in slots 12
      // to 14. Any number other than 1 means the second point.
      stage(v[0] == 1.0f ? QC_POINT1 : QC_POINT2, v + 1, 3);
      change = true;
      break;
    case QC_VARIABLE:
      if (variable_line(params) < 0) return -1;
      change = true;
      break;
    case QC_PART_BYNAME: {
      char name[CMD_MAXPARAMS + 2];
      cmd_param_text(params, name, sizeof name, nullptr);
      v[0] = (float)return_partnumforcase_given_description(name);
      // The number found goes into the same slot as "part_id", so the existence check for that
      // slot covers names as well.
      stage(QC_PART_ID, v, 1);
      break;
    }
    case QEV_DESCRIPTION: {
      char text[CMD_MAXPARAMS + 2];
      cmd_param_text(params, text, sizeof text, nullptr);
      snprintf(Staged_desc, sizeof Staged_desc, "%.*s", QUERY_TEXT - 1, text);
      Desc_staged = 1;
      break;
    }
    case QEV_MODIFY_BEGIN:
    case QEV_BEGIN:
      // Opening a block drops whatever an earlier, unclosed block had staged.
      Block = 1;
      clear_flags();
      Staged_desc[0] = '\0';
      Desc_staged = 0;
      break;
    case QEV_MODIFY_END:
    case QEV_END:
      // Block is cleared first so that the two steps after the switch, which wait for a closed
      // block, run on this same line.
      Block = 0;
      change = true;
      end_only = cmd_id == QEV_END;
      break;
    case QEV_QUERY:
      if (query_line() < 0) return -1;
      break;
    default:
      break;
  }

  // The description goes into the defaults whichever line closed the block. The numbers are read
  // and written back unchanged with it, because the write takes attributes and text together.
  if (Desc_staged && !Block) {
    Desc_staged = 0;
    float a[QUERY_CREATE_ATTRIBUTES];
    defaults_raw(a, nullptr);
    query_create_attribute(-1, a, Staged_desc, 1);
  }
  if (change && !Block) {
    // A refused value fails the line: nothing is applied.
    int result = -1;
    if (staged_values_pass(end_only))
      result = apply_staged(end_only);
    else
      Command_proc_err = 1;
    viewports_display_all();
    if (result < 0) return -1;
  }
  return Command_proc_err ? -1 : 1;
}

// Writes the line for one changed slot and copies what it recorded into saved. The result counts
// the slots after this one that the same line already covers, or 0.
int intrquery_cmdrec(int, int cmd_id, const char *category, int slot, float *saved, float *newv,
                     const char *, int *) {
  if (slot >= QC_POINT1 && slot < QC_POINT2 + 3) {
    // Any type other than 0 reads the time constraint, matching the choice of slot made when the
    // line is replayed.
    const int constraint = our_rint(newv[newv[QC_TYPE] != 0.0f ? QC_TIME_CONSTRAIN : QC_DIST_CONSTRAIN]);
    if (constraint == QUERY_LINE_TOOL) {
      const int point = slot < QC_POINT2 ? 1 : 2;
      const int base = point == 1 ? QC_POINT1 : QC_POINT2;
      record(category, "line_loc " + std::to_string(point) + " " + e4(newv[base]) + " " +
                           e4(newv[base + 1]) + " " + e4(newv[base + 2]));
      for (int k = 0; k < 3; k++) saved[base + k] = newv[base + k];
      // Whichever coordinate changed, the line carries all three. For slot 13 the point is 2 and
      // its base 12, so 12 + 2 - 13 = 1: one further slot, 14, is covered.
      return base + 2 - slot;
    }
    if (constraint == QUERY_AT_POINT) {
      // A point query uses only the first point, so a change in the second writes no line.
      if (slot >= QC_POINT2) return 0;
      record(category, "cursor_loc " + e4(newv[QC_POINT1]) + " " + e4(newv[QC_POINT1 + 1]) + " " +
                           e4(newv[QC_POINT1 + 2]));
      for (int k = 0; k < 3; k++) saved[QC_POINT1 + k] = newv[QC_POINT1 + k];
      return QC_POINT1 + 2 - slot;
    }
    if (constraint < QUERY_LINE_TOOL || constraint > QUERY_AT_ELEMENT ||
        constraint == QUERY_SURFACE_LINE)
      disperr("Error recording query attributes. Contact support.");
    // Node, IJK and element queries have no point to record.
    return 0;
  }
  if (cmd_id == QC_VARIABLE) {
    const int id = our_rint(newv[QC_VARIABLE]);
    const char *name = "";
    // The line names the variable because variable_line looks it up by name. Only active rows
    // count, the last match wins, and with no match the name stays empty.
    for (int r = 0; Variables && r < Var_avail_cnt; r++)
      if (Variables[r].id == id && Variables[r].active == 1) name = Variables[r].name;
    record(category, std::string("variable ") + name);
    saved[QC_VARIABLE] = newv[QC_VARIABLE];
    return 0;
  }
  if (cmd_id == QC_PART_BYNAME) {
    const int number = our_rint(newv[QC_PART_ID]);
    const Part_rec *p = part_by_number(number);
    // A part that no longer exists gives no line, and saved keeps its old value. Otherwise a
    // context file gets the name whatever the recording preference says.
    if (!p) return 0;
    if (Cmd_record_parts_by_number == 0 || Context_file)
      record(category, std::string("part_idbyname ") + p->name);
    else
      record(category, "part_id " + std::to_string(number));
    saved[QC_PART_ID] = newv[QC_PART_ID];
    return 0;
  }
  return 0;
}

void intrquery_ref(int cat_index) {
  if (cat_index >= 0 && cat_index < CMD_NCATEGORIES) Cmds_cat[cat_index].refresh_needed = 0;
  query_panel_refresh();
}

void intrquery_install_commands() {
  cmd_category_install("query_ent_var:", intrquery_cmdproc, intrquery_cmdproc, intrquery_cmdrec,
                       intrquery_ref, Cmds_qryev);
}
