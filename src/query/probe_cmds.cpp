// "query_interact:" and the probe panel's changes (see probe_cmds.h).  The
// rows 0..23 of the keyword table set the word of the probe's settings with
// their own number; the three older rows after them name theirs in the id
// column.
#include "query/probe_cmds.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "base/hooks.h"
#include "base/screen.h"
#include "client/command_dlog.h"
#include "model/part_table.h"
#include "model/tools.h"
#include "model/variables.h"
#include "render/display.h"
#include "render/picking.h"
#include "query/probe.h"
#include "view/viewports.h"

namespace {

const Cmd_option_rec Qryi_search[] = {{"exact", 1}, {"closest_node", 0}, {"", -99}};
const Cmd_option_rec Qryi_action[] = {{"surface", 1},   {"cursor", 2},      {"node", 5},
                                      {"ijk", 4},       {"element", 3},     {"xyz", 6},
                                      {"none", 0},      {"point", 2},       {"request", 101},
                                      {"continuous", 100}, {"", -99}};
const Cmd_option_rec Qryi_method[] = {{"continuous", 0}, {"pick", 1}, {"", -99}};

enum {
  ROW_LABEL_G = 8,
  ROW_LABEL_B = 9,
  ROW_MARKER_G = 21,
  ROW_MARKER_B = 22,
  ROW_ACTION = 24,
  ROW_DISPLAY_NODE_NUMBER = 25,
  ROW_REQUEST_MODE = 26,
  ROW_PICK = 27,
  ROW_SAVE = 28,
};

int fail(const char *message) {
  if (message) disperr(message);
  Command_proc_err = 1;
  return -1;
}

void redraw() { redraw_all(); }

// "pick": the pick a person made with the 'p' key (or the probe following
// the pointer), made again where it was made.
int pick(int cat_index, const char *params) {
  float a[IQ_ATTRIBUTES];
  iq_attributes(a, 0);
  const int action = our_rint(a[IQ_ACTION]);
  int made = 0;
  if (action == IQ_SURFACE) {
    // The fractions of the window the pick was made in, named after them
    // when it was the detached display.
    const std::vector<std::string> words = cmd_words(params);
    double f[2] = {0.0, 0.0};
    bool read = true;
    for (int k = 0; k < 2 && read; k++)
      read = cmd_word_number(cat_index, "pick", k < (int)words.size() ? words[k] : "", float_range(),
                             &f[k]) == 1;
    const int dpy = read ? pick_display_after(params, 2) : -1;
    if (dpy < 0) return fail("query_interact: Parameters of the command were incorrect.");
    const Pick_display in(dpy);
    made = iq_pick_at((float)f[0], (float)f[1]);
  } else if (action == IQ_CURSOR) {
    made = iq_pick_at(0.0f, 0.0f);
  } else {
    return fail("query_interact: A pick needs the query surface or cursor.");
  }
  if (Probe_windep.refresh) Probe_windep.refresh();
  redraw();
  // A place where nothing lies adds no entry, as the pick itself did not,
  // and the line is refused with the status line's answer.
  if (made != 1) {
    pick_missed();
    return fail("query_interact: pick - No Point Found");
  }
  return 1;
}

}  // namespace

const Cmd_keyword_rec Cmds_queryint[] = {
    {"type", 1, 'i', 0, CMD_NO_COMMAND, nullptr},
    {"variable", 1, 'v', 0, CMD_NO_COMMAND, nullptr},
    {"search", 1, 's', 0, CMD_NO_COMMAND, Qryi_search},
    {"display_id", 1, 'n', 0, CMD_NO_COMMAND, nullptr},
    {"query", 1, 's', 0, CMD_NO_COMMAND, Qryi_action},
    {"request_method", 1, 's', 0, CMD_NO_COMMAND, Qryi_method},
    {"label_visible", 1, 'n', 0, CMD_NO_COMMAND, nullptr},
    {"label_rgb", 3, 'f', 0, CMD_NO_COMMAND, nullptr},
    {"1", 3, 'f', 0, CMD_NO_COMMAND, nullptr},
    {"2", 3, 'f', 0, CMD_NO_COMMAND, nullptr},
    {"label_always_on_top", 1, 'n', 0, CMD_NO_COMMAND, nullptr},
    {"vector_report_by_x", 1, 'n', 0, CMD_NO_COMMAND, nullptr},
    {"vector_report_by_y", 1, 'n', 0, CMD_NO_COMMAND, nullptr},
    {"vector_report_by_z", 1, 'n', 0, CMD_NO_COMMAND, nullptr},
    {"vector_report_by_mag", 1, 'n', 0, CMD_NO_COMMAND, nullptr},
    {"coord_report_by_x", 1, 'n', 0, CMD_NO_COMMAND, nullptr},
    {"coord_report_by_y", 1, 'n', 0, CMD_NO_COMMAND, nullptr},
    {"coord_report_by_z", 1, 'n', 0, CMD_NO_COMMAND, nullptr},
    {"marker_visible", 1, 'n', 0, CMD_NO_COMMAND, nullptr},
    {"marker_size", 1, 'f', 0, CMD_NO_COMMAND, nullptr},
    {"marker_rgb", 3, 'f', 0, CMD_NO_COMMAND, nullptr},
    {"1", 3, 'f', 0, CMD_NO_COMMAND, nullptr},
    {"2", 3, 'f', 0, CMD_NO_COMMAND, nullptr},
    {"#_displayed", 1, 'f', 0, CMD_NO_COMMAND, nullptr},
    {"action", 1, 's', 0, IQ_ACTION, Qryi_action},
    {"display_node_number", 1, 'n', 0, IQ_DISPLAY_ID, nullptr},
    {"request_mode", 1, 'n', 0, IQ_METHOD, Qryi_method},
    // A recorded pick: the pointer's place as fractions of the graphics
    // window for a surface pick, nothing for a cursor pick.
    {"pick", 2, 'f', 0, CMD_NO_COMMAND, nullptr},
    // The value listing saved to the file named, as the panel's Save... does.
    {"save", 1, 's', 0, CMD_NO_COMMAND, nullptr},
    CMD_KEYWORD_END,
};

int intrprobeq_cmdproc(const char *, const char *, const char *, const char *params,
                       int cat_index, int kw_row, int, const int *, int) {
  if (!params) params = "";
  if (kw_row == ROW_PICK) return pick(cat_index, params);
  if (kw_row == ROW_SAVE) {
    char file[CMD_MAXPARAMS + 1];
    if (cmd_param_text(params, file, sizeof file, Cmd_no_value_entered) < 0) return fail(nullptr);
    if (!file[0]) return fail("query_interact: Parameters of the command were incorrect.");
    return intrprobeq_text_save(file) == 1 ? 1 : fail(nullptr);
  }
  // The continuation rows of the colours are never typed.
  if (kw_row == CMD_NOT_FOUND || kw_row < 0 || kw_row > ROW_REQUEST_MODE || kw_row == ROW_LABEL_G ||
      kw_row == ROW_LABEL_B || kw_row == ROW_MARKER_G || kw_row == ROW_MARKER_B)
    return fail("query_interact: Command does not exist.");
  float a[IQ_ATTRIBUTES] = {}, before[IQ_ATTRIBUTES];
  iq_attributes(a, 0);
  memcpy(before, a, sizeof before);
  const int word = kw_row < IQ_WORDS ? kw_row : Cmds_queryint[kw_row].cmd_id;
  switch (word) {
    case IQ_TYPE:
      break;  // the type comes with the variable
    case IQ_VARIABLE: {
      char name[CMD_MAXPARAMS + 1];
      if (cmd_param_text(params, name, sizeof name, Cmd_no_value_entered) < 0) return fail(nullptr);
      const int r = varindx_by_command_name(name);
      if (r < 0) return fail("query_interact: The variable doesn't exist.");
      a[IQ_VARIABLE] = (float)Variables[r].id;
      a[IQ_TYPE] = (float)Variables[r].type;
      break;
    }
    case IQ_SEARCH:
    case IQ_METHOD: {
      const int o = cmd_process_strparams(params, cat_index, kw_row);
      if (o < 0) return fail("query_interact: Incorrect parameter.");
      a[word] = (float)o;
      break;
    }
    case IQ_ACTION: {
      const int o = cmd_process_strparams(params, cat_index, kw_row);
      if (o < 0) return fail("query_interact: Incorrect parameter.");
      if (o >= 100) {
        a[IQ_ACTION] = IQ_SURFACE;
        a[IQ_METHOD] = (float)(o - 100);
      } else {
        a[IQ_ACTION] = (float)o;
      }
      break;
    }
    default:
      if (cmd_process_params(cat_index, kw_row, params, &a[word]) < 0)
        return fail("query_interact: Parameters of the command were incorrect.");
      // The stack needs room for one entry at least.
      if (word == IQ_DISPLAYED && !(a[word] >= 0.5f))
        return fail("query_interact: Number of items displayed must be > 0.");
      break;
  }
  // A line is held to the panel's rules: colours within [0, 1], a marker
  // size above 0.  A colour is judged whole when any of its parts changed.
  int changed[IQ_WORDS] = {};
  for (int k = 0; k < IQ_WORDS; k++) changed[k] = a[k] != before[k];
  for (int first : {IQ_LABEL_RGB, IQ_MARKER_RGB})
    changed[first] = changed[first] || changed[first + 1] || changed[first + 2];
  if (!intrprobeq_checkvalues(a, changed)) return fail(nullptr);
  iq_attributes(a, 1);
  // The labels and markers show the settings: a change is seen at once.
  if (memcmp(before, a, sizeof(float) * IQ_WORDS) != 0) redraw();
  return 1;
}

void intrprobeq_ref(int cat_index) {
  if (Probe_windep.refresh) Probe_windep.refresh();
  cmd_clear_refresh(cat_index);
}

// ---- changes from the panel --------------------------------------------------------------------

int intrprobeq_checkvalues(const float *b, const int *changed) {
  auto colour_ok = [b](int first) {
    for (int c = first; c < first + 3; c++)
      if (!(b[c] >= 0.0f && b[c] <= 1.0f)) return false;
    return true;
  };
  if (changed[IQ_LABEL_RGB] && !colour_ok(IQ_LABEL_RGB)) {
    disperr("Illegal label color component, RGB should be in range: [0, 1].");
    return 0;
  }
  if (changed[IQ_MARKER_RGB] && !colour_ok(IQ_MARKER_RGB)) {
    disperr("Illegal marker color component, RGB should be in range: [0, 1].");
    return 0;
  }
  if (changed[IQ_MARKER_SIZE] && !(b[IQ_MARKER_SIZE] > 0.0f && std::isfinite(b[IQ_MARKER_SIZE]))) {
    disperr("Marker size should be > 0.");
    return 0;
  }
  // A number that rounds to no entry at all leaves the stack no room.
  if (changed[IQ_DISPLAYED] && !(b[IQ_DISPLAYED] >= 0.5f && b[IQ_DISPLAYED] < 2.0e9f)) {
    disperr("Number of items displayed must be > 0.");
    return 0;
  }
  return 1;
}

int intrprobeq_attr_updt(int word, const float *values) {
  if (word < 0 || word >= IQ_WORDS || !values) return -1;
  float old[IQ_ATTRIBUTES], b[IQ_ATTRIBUTES];
  iq_attributes(old, 0);
  memcpy(b, old, sizeof b);
  int changed[IQ_WORDS] = {};
  auto set = [&](int k, float v) {
    b[k] = v;
    changed[k] = 1;
  };
  if (word == IQ_VARIABLE) {
    set(IQ_VARIABLE, values[0]);
    const int r = variable_id_to_list((int)values[0]);
    set(IQ_TYPE, r >= 0 ? (float)Variables[r].type : b[IQ_TYPE]);
  } else if (word == IQ_LABEL_RGB || word == IQ_MARKER_RGB) {
    for (int c = 0; c < 3; c++) set(word + c, values[c]);
  } else if (word >= IQ_VECTOR_BY && word < IQ_VECTOR_BY + 3 && our_rint(b[IQ_TYPE]) == 2) {
    set(word - IQ_VECTOR_BY + IQ_COORD_BY, values[0]);
  } else {
    set(word, values[0]);
  }
  const int ok = intrprobeq_checkvalues(b, changed);
  if (ok) {
    const int cat = cmd_find_category("query_interact:");
    if (cat >= 0) cmd_setrec_at(old, b, IQ_WORDS, cat, changed, 1);
    iq_attributes(b, 1);
  }
  if (Probe_windep.refresh) Probe_windep.refresh();
  if (ok && word == IQ_ACTION && b[IQ_ACTION] == (float)IQ_CURSOR)
    tools_manage_oneatatime(TOOL_CURSOR);
  redraw();
  return ok ? 1 : -1;
}

int intrprobeq_var_take(int row) {
  if (row < 0 || !Variables || row >= Var_avail_cnt) {
    disperr("Please select 1 variable to display values for.");
    return -1;
  }
  const Variable_rec &v = Variables[row];
  if (v.type == 3) {
    disperr("Time variable can only be used for particle traces.");
    return -1;
  }
  if (v.type == -1) {
    disperr("Constant variables can't be used for probe queries.");
    return -1;
  }
  char name[VAR_NAME_LEN];
  snprintf(name, sizeof name, "%s", v.name);
  const int id = v.id;
  snprintf(Data_variable_name, sizeof Data_variable_name, "%s", name);
  if (!v.active) var_active(1, 1);
  const float value = (float)id;
  if (intrprobeq_attr_updt(IQ_VARIABLE, &value) != 1) return -1;
  if (Recrdr) {
    char line[CMD_MAXPARAMS + 40];
    snprintf(line, sizeof line, "%s %s %s", "query_interact:", "variable", name);
    cmdrec(line);
  }
  return 1;
}

int intrprobeq_text_save_recorded(const char *file) {
  if (intrprobeq_text_save(file) != 1) return -1;
  if (Recrdr == 1) {
    char line[CMD_MAXPARAMS + 40];
    snprintf(line, sizeof line, "%s %s %s", "query_interact:", "save", file);
    cmdrec(line);
  }
  return 1;
}

int intrprobeq_getvals_probe(int kind, const std::vector<int> &selected, const float values[3]) {
  if (selected.empty()) {
    disperr("Please select only one part to do the probe query on.");
    return -1;
  }
  if (selected.size() > 1) {
    disperr("Please select one part to do the probe query on.");
    return -1;
  }
  const int part = selected[0];
  int status = IQ_NO_MATCH;
  const char *missing = nullptr;
  switch (kind) {
    case IQ_NODE:
      status = query_interactive_node((int)values[0], part);
      missing = "Node does not exist in the selected part.";
      break;
    case IQ_ELEMENT:
      status = query_interactive_element((int)values[0], part);
      missing = "Element does not exist in the selected part.";
      break;
    case IQ_IJK:
      status = query_interactive_xyzijk(values, part, IQ_IJK);
      missing = "IJK location is not found in the selected part.";
      break;
    case IQ_XYZ:
      status = query_interactive_xyzijk(values, part, IQ_XYZ);
      break;
    default:
      return -1;
  }
  // A location the server does not have (status 0 or -1 from the reply).
  if (status != 1 && status != IQ_NO_MATCH && missing) {
    disperr(missing);
    return -1;
  }
  redraw();
  intrprobeq_valueinfo_initref();
  return status == 1 ? 1 : -1;
}
