// The rebuild of the variable table from the case servers (see var_gather.h).
// The new table is built on the side and swapped in only when every server
// answered: a rebuild that fails half-way leaves the old table, its
// Coordinates and Time rows, ids, active flags and palettes as they were.
#include "variables/var_gather.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/ccp.h"
#include "base/screen.h"
#include "client/conect.h"
#include "model/viewports.h"
#include "palette/annotate.h"
#include "parts/part_rebuild.h"
#include "render/redraw.h"
#include "render/start_screen.h"
#include "variables/var_table.h"
#include "anim/timeset.h"
#include "view/viewports.h"

namespace {

// The blocks of the table in row order, and the blocks of a "get results"
// reply in the order their records arrive.
enum Block { SCL, VCT, SCL_CPLX, VCT_CPLX, TENSOR, CONS, BLOCKS };
const int Block_type[BLOCKS] = {0, 1, 5, 6, 4, -1};
const Block Reply_order[BLOCKS] = {SCL_CPLX, VCT_CPLX, SCL, VCT, TENSOR, CONS};

// A name from the channel: at most 19 characters kept (the rest drained),
// trailing blanks removed.
bool read_name(int ch, char out[VAR_NAME_LEN]) {
  char buf[VAR_NAME_LEN];
  int len = 0;
  if (ccrstr_keep(ch, 1, buf, VAR_NAME_LEN - 1, &len) != 0) return false;
  int n = len < 0 ? 0 : len < VAR_NAME_LEN - 1 ? len : VAR_NAME_LEN - 1;
  while (n > 0 && buf[n - 1] == ' ') n--;
  buf[n] = '\0';
  memcpy(out, buf, VAR_NAME_LEN);
  return true;
}

bool connected(int c) { return Case_info[c].active != 0; }

// What "get case variables" told: the distinct (name, order) pairs of each
// block, and for every constant in reply order whether its name came before.
struct Census {
  std::vector<std::pair<std::string, int>> pairs[BLOCKS];
  std::vector<bool> repeated;  // constants, case by case, record by record
  std::vector<std::string> constant_names;
};

bool count_case(int ch, Census &census) {
  if (ccsstr(ch, "get case variables", 18) != 0) return false;
  // The reply's blocks: scalars, vectors, constants, complex scalars,
  // complex vectors, tensors.
  const Block order[BLOCKS] = {SCL, VCT, CONS, SCL_CPLX, VCT_CPLX, TENSOR};
  for (Block b : order) {
    int n = 0;
    if (ccrint(ch, 1, &n) != 0 || n < 0) return false;
    for (int k = 0; k < n; k++) {
      char name[VAR_NAME_LEN];
      int flag = 0;
      if (!read_name(ch, name)) return false;
      if (b == CONS) {
        bool seen = false;
        for (const std::string &s : census.constant_names) seen = seen || s == name;
        census.repeated.push_back(seen);
        census.constant_names.push_back(name);
        census.pairs[b].push_back({name, 0});
        continue;
      }
      if (ccrint(ch, 1, &flag) != 0) return false;
      bool known = false;
      for (auto &p : census.pairs[b]) known = known || (p.first == name && p.second == flag);
      if (!known) census.pairs[b].push_back({name, flag});
    }
  }
  return true;
}

void initial_row(Variable_rec &v) {
  memset(&v, 0, sizeof v);
  for (int c = 0; c < MAX_CASES; c++) v.server_id[c] = -1;
  v.palette_id = -1;
  v.order = 4;
  v.spare = -1;
  v.static_step = -1;
  v.dynamic_from_step = -1;
  v.dynamic_to_step = -1;
}

// One record of a "get results" reply.
struct Record {
  int number = -1, complex_part = 0, complex_number = -1, computed = 0, word = 0;
  int model_set = -1, measured_set = -1, order = 4;
  float param = 0;
  char name[VAR_NAME_LEN] = "";
};

bool fail(const char *line) {
  fputs(line, stderr);
  return false;
}

bool read_record(int ch, Block b, Record &r) {
  const bool cplx = b == SCL_CPLX || b == VCT_CPLX;
  const char *number_msg = b == VCT_CPLX || b == VCT ? "get_the_results: failed to read vector info.\n"
                           : b == TENSOR ? "get_the_results: failed to read tensor info.\n"
                           : b == CONS   ? "get_the_results: failed to read constant info.\n"
                                         : "get_the_results: failed to read scalar info.\n";
  if (b == VCT_CPLX) number_msg = "get_the_results: failed to read complex vector info.\n";
  if (ccrint(ch, 1, &r.number) != 0) return fail(number_msg);
  if (b == SCL || b == VCT) {
    if (ccrint(ch, 1, &r.complex_part) != 0)
      return fail("get_the_results: failed to read complex_type.\n");
    if (ccrint(ch, 1, &r.complex_number) != 0)
      return fail(b == SCL ? "get_the_results: failed to read complex scalar id info.\n"
                           : "get_the_results: failed to read complex vector id info.\n");
  }
  if (ccrint(ch, 1, &r.computed) != 0)
    return fail(b == TENSOR ? "get_the_results: failed to read tensor flag\n"
                            : "get_the_results: failed to read computed flag\n");
  if (ccrint(ch, 1, &r.word) != 0)
    return fail(b == CONS ? "get_the_results: failed to read model_or_measured flag\n"
                          : "get_the_results: failed to read geom_or_measured\n");
  if ((r.word & 2) && ccrint(ch, 1, &r.model_set) != 0) return false;
  if ((r.word & 4) && ccrint(ch, 1, &r.measured_set) != 0) return false;
  if (cplx && ccrflt(ch, 1, &r.param) != 0)
    return fail("get_the_results: failed to read computed flag\n");
  if (b != CONS && ccrint(ch, 1, &r.order) != 0)
    return fail("get_the_results: failed to read variable order flag\n");
  if (!read_name(ch, r.name))
    return fail(b == SCL_CPLX ? "get_the_results: failed to read complex scalar info.\n"
                : b == VCT_CPLX || b == VCT || b == TENSOR
                    ? "get_the_results: failed to read vector info.\n"
                : b == CONS ? "get_the_results: failed to read constant info.\n"
                            : "get_the_results: failed to read scalar info.\n");
  return true;
}

// The new table while it is built.
struct Build {
  std::vector<Variable_rec> rows;
  std::vector<int> source;     // per row: the row of its complex variable, -1 none
  int start[BLOCKS + 1] = {};  // first row of each block; start[BLOCKS] = carried rows
  int placed[BLOCKS] = {};     // rows placed in each block
  int uniq = 0;
};

int find_in_block(const Build &t, Block b, const char *name) {
  for (int k = 0; k < t.placed[b]; k++)
    if (strcmp(t.rows[t.start[b] + k].name, name) == 0) return t.start[b] + k;
  return -1;
}

void set_case_fields(Variable_rec &v, int c, const Record &r) {
  v.server_id[c] = r.number;
  v.timeset_flags[c] = r.word;
  int model = (r.word & 2) ? r.model_set : -1, measured = (r.word & 4) ? r.measured_set : -1;
  given_server_timeset_return_client(&model, c, 9);
  given_server_timeset_return_client(&measured, c, 10);
  v.model_timeset[c] = model;
  v.measured_timeset[c] = measured;
}

// The complex row of type whose server number on case c is number, or -1
// with the line printed when there is none.
int complex_source(const Build &t, int type, int c, int number) {
  Block b = type == 5 ? SCL_CPLX : VCT_CPLX;
  for (int k = 0; k < t.placed[b]; k++)
    if (t.rows[t.start[b] + k].server_id[c] == number) return t.start[b] + k;
  printf("Error in return_var_id_from_case_complex_id....\n");
  return -1;
}

// Places a record of case c; false when its block is already full (the
// server's two replies disagree).
bool place(Build &t, Block b, int c, Record &r, bool repeated_constant) {
  char name[VAR_NAME_LEN];
  snprintf(name, sizeof name, "%s", r.name);
  if (b == CONS) {
    if (repeated_constant) {
      char suffix[16];
      snprintf(suffix, sizeof suffix, "_C%d", c + 1);
      char longer[VAR_NAME_LEN + 16];
      snprintf(longer, sizeof longer, "%.16s%s", name, suffix);
      snprintf(name, sizeof name, "%.19s", longer);
    }
  } else {
    int found = find_in_block(t, b, name);
    if (found >= 0 && t.rows[found].order != r.order) {
      char longer[VAR_NAME_LEN + 4];
      snprintf(longer, sizeof longer, "%s%s", r.order == 1 ? "E_" : "N_", name);
      snprintf(name, sizeof name, "%.19s", longer);
      found = find_in_block(t, b, name);
    }
    if (found >= 0) {
      set_case_fields(t.rows[found], c, r);
      return true;
    }
  }
  const int size = t.start[b + 1] - t.start[b];
  if (t.placed[b] >= size) {
    fprintf(stderr, "E> get_the_results: the server offers more variables than it listed.\n");
    return false;
  }
  const int row = t.start[b] + t.placed[b]++;
  Variable_rec &v = t.rows[row];
  snprintf(v.name, sizeof v.name, "%s", name);
  v.type = Block_type[b];
  set_case_fields(v, c, r);
  v.computed = r.computed;
  v.order = b == CONS ? 4 : r.order;
  v.id = v.uniq_id = row;
  v.real_valued = b == SCL_CPLX || b == VCT_CPLX ? 0 : 1;
  // Every real-valued variable has a legend the legend lists offer.
  v.legend_list = v.real_valued;
  // Every variable a case offers can take the place of a variable a
  // context restored onto this case names otherwise.
  v.context_listed = 1;
  if (b == SCL_CPLX || b == VCT_CPLX) v.complex_param = r.param;
  if ((b == SCL || b == VCT) && r.complex_part != 0) {
    v.complex_part = r.complex_part;
    t.source[row] = complex_source(t, b == SCL ? 5 : 6, c, r.complex_number);
    v.complex_id = t.source[row] >= 0 ? t.rows[t.source[row]].id : -1;
  }
  v.element_based = v.order == 1;
  t.uniq++;
  return true;
}

// Gives row v what the user attached to its old namesake k of the copy.
void keep_attached(Variable_rec &v, Variable_rec &old) {
  v.complex_part = old.complex_part;
  v.complex_id = old.complex_id;
  v.id = old.id;
  v.active = old.active;
  memcpy(v.loaded, old.loaded, sizeof v.loaded);
  v.palette_id = old.palette_id;
  v.order = old.order;
  v.spare = old.spare;
  v.complex_param = old.complex_param;
  v.computed_part_cnt = old.computed_part_cnt;
  v.computed_parts = old.computed_parts;
  v.expression = old.expression;
  old.computed_parts = nullptr;
  old.expression = nullptr;
  v.static_step = old.static_step;
  memcpy(v.static_min, old.static_min, sizeof v.static_min);
  memcpy(v.static_max, old.static_max, sizeof v.static_max);
  v.dynamic_from_step = old.dynamic_from_step;
  v.dynamic_to_step = old.dynamic_to_step;
  memcpy(v.dynamic_min, old.dynamic_min, sizeof v.dynamic_min);
  memcpy(v.dynamic_max, old.dynamic_max, sizeof v.dynamic_max);
  memcpy(v.static_hist, old.static_hist, sizeof v.static_hist);
  memcpy(v.dynamic_hist, old.dynamic_hist, sizeof v.dynamic_hist);
  v.dynamic_on = old.dynamic_on;
  v.element_based = old.element_based;
  v.context_listed = old.context_listed;
}

// The lowest id no row of rows holds (no upper bound: ids are positions).
int free_id(const std::vector<Variable_rec> &rows) {
  for (int id = 0;; id++) {
    bool held = false;
    for (const Variable_rec &v : rows) held = held || v.id == id;
    if (!held) return id;
  }
}

}  // namespace

int get_the_results() {
  if (create_coord_and_time_palette() == -1) return -1;
  int first = -1;
  for (int c = 0; c < MAX_CASES && first < 0; c++)
    if (connected(c)) first = c;
  if (Undefined == 0.0f && first >= 0) {
    float u = 0.0f;
    if (ccsstr(Isockt[first], "send undef value", 16) != 0 || ccrflt(Isockt[first], 1, &u) != 0)
      return -1;
    Undefined = u;
  }
  const int old_blocks =
      Var_avail_scl + Var_avail_vct + Var_avail_scl_complex + Var_avail_vct_complex +
      Var_avail_tensor + Var_avail_cons;
  Census census;
  for (int c = 0; c < MAX_CASES; c++)
    if (connected(c) && !count_case(Isockt[c], census)) return -1;
  const int carried = Var_avail_cnt > old_blocks && Variables ? Var_avail_cnt - old_blocks : 0;
  Build t;
  const int counts[BLOCKS] = {(int)census.pairs[SCL].size(),      (int)census.pairs[VCT].size(),
                              (int)census.pairs[SCL_CPLX].size(), (int)census.pairs[VCT_CPLX].size(),
                              (int)census.pairs[TENSOR].size(),   (int)census.pairs[CONS].size()};
  for (int b = 0; b < BLOCKS; b++) t.start[b + 1] = t.start[b] + counts[b];
  const int total = t.start[BLOCKS] + carried;
  t.rows.resize((size_t)total);
  t.source.assign((size_t)total, -1);
  for (Variable_rec &v : t.rows) initial_row(v);

  int reply_counts[MAX_CASES][6] = {};
  for (int c = 0; c < MAX_CASES; c++) {
    if (!connected(c)) continue;
    if (ccsstr(Isockt[c], "get results", 11) != 0) return -1;
    for (int k = 0; k < 6; k++)
      if (ccrint(Isockt[c], 1, &reply_counts[c][k]) != 0 || reply_counts[c][k] < 0) return -1;
  }
  // The six counts: scalars, vectors, tensors, constants, complex scalars,
  // complex vectors.
  auto count_of = [&](int c, Block b) {
    switch (b) {
      case SCL: return reply_counts[c][0];
      case VCT: return reply_counts[c][1];
      case TENSOR: return reply_counts[c][2];
      case CONS: return reply_counts[c][3];
      case SCL_CPLX: return reply_counts[c][4];
      default: return reply_counts[c][5];
    }
  };
  size_t constant_k = 0;
  for (Block b : Reply_order)
    for (int c = 0; c < MAX_CASES; c++) {
      if (!connected(c)) continue;
      for (int k = 0; k < count_of(c, b); k++) {
        Record r;
        if (!read_record(Isockt[c], b, r)) return -1;
        bool repeated = false;
        if (b == CONS) {
          repeated = constant_k < census.repeated.size() && census.repeated[constant_k];
          constant_k++;
        }
        if (!place(t, b, c, r, repeated)) return -1;
      }
    }
  // Blocks the servers filled less than they listed would leave empty rows:
  // close them up so that every row is a variable.
  std::vector<Variable_rec> rows;
  std::vector<int> at(t.rows.size(), -1), source;  // built row -> table row; complex sources
  int kept[BLOCKS] = {};
  for (int b = 0; b < BLOCKS; b++) {
    for (int k = 0; k < t.placed[b]; k++) {
      at[(size_t)(t.start[b] + k)] = (int)rows.size();
      rows.push_back(t.rows[t.start[b] + k]);
      source.push_back(t.source[(size_t)(t.start[b] + k)]);
    }
    kept[b] = t.placed[b];
  }
  for (int k = 0; k < carried; k++) {
    Variable_rec v = Variables[old_blocks + k];
    memset(v.model_timeset, 0, sizeof v.model_timeset);
    memset(v.measured_timeset, 0, sizeof v.measured_timeset);
    memset(v.timeset_flags, 0, sizeof v.timeset_flags);
    v.expression = nullptr;
    v.computed_parts = nullptr;
    rows.push_back(v);
  }
  for (size_t r = 0; r < rows.size(); r++) {
    rows[r].uniq_id = (int)r;
    if (r < (size_t)(rows.size() - carried)) rows[r].id = (int)r;
  }

  // What the user attached to the old rows follows them by name and type.
  std::vector<Variable_rec> old(Variables ? Variables : nullptr,
                                Variables ? Variables + Var_avail_cnt : nullptr);
  for (size_t r = 0; r < rows.size(); r++) {
    Variable_rec &v = rows[r];
    int match = -1;
    for (size_t k = 0; k < old.size() && match < 0; k++)
      if (old[k].type == v.type && strcmp(old[k].name, v.name) == 0) match = (int)k;
    if (match < 0) {
      v.active = 0;
      v.palette_id = 0;
      continue;
    }
    keep_attached(v, old[match]);
    old[match].name[0] = '\0';  // given away: no second row takes it
    old[match].type = -99;
    for (size_t k = 0; k < rows.size(); k++)
      if (k != r && rows[k].id == v.id) {
        rows[k].id = -1;
        rows[k].id = free_id(rows);
        break;
      }
  }
  // Ids may have moved: a modulus or argument names its complex variable
  // by the id that row holds now.
  for (size_t r = 0; r < source.size(); r++)
    if (rows[r].complex_part != 0)
      rows[r].complex_id = source[r] >= 0 && at[(size_t)source[r]] >= 0 ? rows[(size_t)at[(size_t)source[r]]].id : -1;
  for (Variable_rec &o : old) {
    free(o.computed_parts);
    free(o.expression);
  }

  Variable_rec *table = static_cast<Variable_rec *>(
      realloc(Variables, sizeof(Variable_rec) * (rows.empty() ? 1 : rows.size())));
  if (!table) {
    perror("Couldn't reallocate space for Variable info.");
    disperr("Error allocating space for Variable info.");
    return -1;
  }
  if (!rows.empty()) memcpy(table, rows.data(), sizeof(Variable_rec) * rows.size());
  Variables = table;
  Var_avail_cnt = (int)rows.size();
  Var_avail_scl = kept[SCL];
  Var_avail_vct = kept[VCT];
  Var_avail_scl_complex = kept[SCL_CPLX];
  Var_avail_vct_complex = kept[VCT_CPLX];
  Var_avail_tensor = kept[TENSOR];
  Var_avail_cons = kept[CONS];
  Var_uniq_id_cnt = Var_avail_cnt;
  Var_values_changes++;
  for (int c = 0; c < MAX_CASES; c++) {
    Var_caseavail_cnt[c] = connected(c) ? Var_avail_time + Var_avail_coord : 0;
    for (int r = 0; r < Var_avail_cnt; r++)
      if (Variables[r].server_id[c] != -1) Var_caseavail_cnt[c]++;
  }
  for (int r = Var_avail_cnt - carried; r < Var_avail_cnt; r++)
    for (int c = 0; c < MAX_CASES; c++)
      if (connected(c)) Variables[r].loaded[c] = 1;
  if (Var_array_size < Var_avail_cnt) realloc_part_variable_stuff();
  Element_variables_exist = 0;
  for (int r = 0; r < Var_avail_cnt; r++)
    if (Variables[r].order == 1) Element_variables_exist = 1;
  set_active_time(Current_time);
  return 1;
}

int variable_reset_major() {
  if (get_the_results() == -1) return -1;
  var_reset_interface();
  return 1;
}

void mod_var_info() { var_reset_interface(); }

int new_variable(const char *name) {
  get_the_results();
  var_map_resetall();
  var_mainlist_updt();
  var_dialog_refresh();
  int r = name ? varindx_by_name(name) : -1;
  if (r < 0) return -1;
  bool missing = false;
  for (int c = 0; c < MAX_CASES && !missing; c++) {
    if (!connected(c) || Variables[r].server_id[c] == -1) continue;
    int set = -1;
    if (ccsstr(Isockt[c], "send nvc timeset id", 19) != 0 ||
        ccsint(Isockt[c], Variables[r].server_id[c]) != 0 || ccrint(Isockt[c], 1, &set) != 0)
      return -1;
    given_server_timeset_return_client(&set, c, 9);
    missing = set == -1;
  }
  if (missing) {
    get_time_steps(0);
    get_the_results();
    r = varindx_by_name(name);
    if (r < 0) return -1;
  }
  snprintf(Data_variable_name, sizeof Data_variable_name, "%s", Variables[r].name);
  var_active(1, 1);
  var_reset_interface();
  var_dialog_refresh();
  return 1;
}

void update_data_nvc_change() {
  modify_parts_results();
  load_dynamic_strings();
  if (Num_active_viewports <= 1)
    display_all();
  else
    viewports_display_all();
}
