// The complex transient response section and its recomputation (see
// var_transresp.h).  Owns the remembered variable, its source and angle.
#include "variables/var_transresp.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/real_text.h"
#include "base/screen.h"
#include "client/command_dlog.h"
#include "model/variables.h"
#include "parts/part_rebuild.h"
#include "variables/var_activate.h"
#include "variables/var_calc_lib.h"
#include "variables/var_genfunc.h"
#include "variables/var_table.h"
#include "variables/variables_dlog.h"

// Keeps the phase angle of one complex transient response variable in step between the dialog, the
// client's preview and the servers. var_transphasesect_init reads the source and angle from the
// variable's expression and remembers them. var_cplxtransresp_movmnt previews a new angle with
// them, and var_cplxtransresp_chng has do_func recompute the variable and then rewrites its
// expression. A change needs Transresp_var_id set first, by an init, a preview or the command
// processor, and a successful change sets it back to -1.
int Transresp_var_id = -1;
Var_transresp_windep_rec Var_transresp_windep = {};

// Set only by var_transphasesect_init and kept after a recompute, because the next preview and
// dialog change still need it.
static int Transresp_source_id = -1;   // variable id of the complex variable it was computed from
static float Transresp_angle = -1.0f;  // the angle last shown or moved to, degrees

#define TRANSRESP_CODE 67  // the calculator's "CmplxTransResp"

static void show(int on) {
  if (Var_transresp_windep.show) Var_transresp_windep.show(on);
}

static void show_angle(float angle) {
  if (Var_transresp_windep.set_field) Var_transresp_windep.set_field(angle);
}

// An unset id (-1) never enters the loop, so it gives -1 like an id that is not in the table.
static int row_of(int id) {
  for (int r = 0; id >= 0 && Variables && r < Var_avail_cnt; r++)
    if (Variables[r].id == id) return r;
  return -1;
}

// The parsed arguments of a "CmplxTransResp" expression: 1 with the
// values and kinds (the caller frees them), -1 after the message.
static int parse(const char *expression, float **values, int **kinds) {
  const int fn = var_checkfor_genfunc(expression);
  if (fn < 0) {
    disperr("General function doesn't exist.");
    return -1;
  }
  int nparams = 0, *types = nullptr;
  if (var_parse_gen_func(expression, fn, nullptr, nullptr, &nparams, values, kinds, &types, 1) < 0)
    return -1;
  free(types);
  // Both callers go on to use values[0] and values[1], so a shorter argument list is refused; the
  // arrays are freed here because callers free them only on success.
  if (nparams < 2) {
    free(*values);
    free(*kinds);
    disperr("General function doesn't exist.");
    return -1;
  }
  return 1;
}

void var_transphasesect_init(int row, int hide) {
  if (hide) {
    show(0);
    return;
  }
  // Reset before any check, so that a row that turns out to hold something else leaves no id of
  // the previous selection behind.
  Transresp_var_id = Transresp_source_id = -1;
  Transresp_angle = -1.0f;
  int type = 0;
  if (varinfo(row, nullptr, &type, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
              nullptr) < 0) {
    disperr("Error getting variable information for variable summary.");
    show(0);
    return;
  }
  if (Variables[row].computed != 1) {
    show(0);
    return;
  }
  int count = 0, *parts = nullptr;
  char *expr = nullptr;
  if (varinfo_computed(row, &count, &parts, &expr, 0) < 0) {
    disperr("Error getting computed variable's part and expression information.");
    show(0);
    return;
  }
  free(parts);
  if (!expr || strncasecmp(expr, "CmplxTransResp", 14) != 0) {
    free(expr);
    show(0);
    return;
  }
  show(1);
  float *values = nullptr;
  int *kinds = nullptr;
  const int ok = parse(expr, &values, &kinds);
  free(expr);
  if (ok < 0) return;
  // The angle is the third argument of the text but the second value here; values[0] carries the
  // source's variable id as a float, hence the cast.
  Transresp_var_id = Variables[row].id;
  Transresp_source_id = (int)values[0];
  Transresp_angle = values[1];
  free(values);
  free(kinds);
  // The scale's preview computes from the complex variable's real and
  // imaginary values in the parts: loaded now, for this dependant, so that
  // a drag needs nothing of the servers.
  const int source = row_of(Transresp_source_id);
  if (source >= 0 && !Variables[source].active) var_load_source(source, 1);
  show_angle(Transresp_angle);
  // The scale takes whole degrees: 45.7 puts it at 45 while the field shows the full value.
  if (Var_transresp_windep.set_scale) Var_transresp_windep.set_scale((int)Transresp_angle);
}

void var_cplxtransresp_movmnt(float angle) {
  if (Transresp_var_id == -1) {
    int single = -1, *several = nullptr, n = 0;
    // An array comes back only for two or more selected rows, which are refused below, so it can
    // be freed at once.
    var_index_from_list(0, 5, Var_listbycase, &single, &several, &n);
    free(several);
    if (n <= 0) {
      disperr("Must have a transient response variable selected.");
      return;
    }
    if (n > 1) {
      disperr("Only one transient response variable can be modified at a time.");
      return;
    }
    Transresp_var_id = Variables[single].id;
  }
  Transresp_angle = angle;
  change_response_angle(Transresp_var_id, Transresp_source_id, angle);
  show_angle(angle);
}

// A null message means the box was already shown; the flag is what tells modify_parameter that the
// change failed.
static void failed(const char *message) {
  if (message) disperr(message);
  Command_proc_err = 1;
}

void var_cplxtransresp_chng(float angle, int from_command) {
  if (Transresp_var_id == -1) return;
  int r = row_of(Transresp_var_id);
  // An inactive variable is handled like a missing one: the row becomes -1 and the change ends in
  // the error below.
  if (r >= 0 && !Variables[r].active) r = -1;
  char name[VAR_NAME_LEN] = "";
  int count = 0, *parts = nullptr;
  char *expr = nullptr;
  if (r < 0 || varinfo(r, name, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                       nullptr) < 0 ||
      varinfo_computed(r, &count, &parts, &expr, 0) < 0 || !expr) {
    free(parts);
    free(expr);
    return failed("Error getting information to recompute Transient Response variable.");
  }
  float *values = nullptr;
  int *kinds = nullptr;
  // A command may name a variable the section never showed, so its source is read from its own
  // expression and only the angle is replaced; the dialog uses the remembered source.
  if (from_command) {
    if (parse(expr, &values, &kinds) < 0) {
      free(parts);
      free(expr);
      return failed(nullptr);
    }
    values[1] = angle;
  } else {
    values = static_cast<float *>(malloc(2 * sizeof(float)));
    kinds = static_cast<int *>(malloc(2 * sizeof(int)));
    if (!values || !kinds) {
      free(values);
      free(kinds);
      free(parts);
      free(expr);
      report_alloc_failure(__LINE__, __FILE__, "var_cplxtransresp_chng");
      return failed("Error allocating memory for Transient Response modification.");
    }
    const int source = row_of(Transresp_source_id);
    kinds[0] = source >= 0 && Variables[source].type == 6 ? CALC_KIND_VECTOR : CALC_KIND_SCALAR;
    kinds[1] = CALC_KIND_NUMBER;  // the angle travels as a number
    values[0] = (float)Transresp_source_id;
    values[1] = angle;
  }
  set_working_cursor("**Recomputing...**");
  float result = 0;
  // The count is 2 even when a command's expression held more arguments, in line with the
  // rewriting below.
  const int rc = do_func(TRANSRESP_CODE, name, count, parts, 2, kinds, values, Transresp_var_id, &result);
  unset_working_cursor();
  free(values);
  free(kinds);
  free(parts);
  // The pointer is used again below, and the later free must not meet the block just released.
  parts = nullptr;
  if (rc != 0) {
    free(expr);
    return failed("Error recomputing Transient Response variable.");
  }
  // The third argument (the angle) replaced, anything after it dropped.
  std::string text = expr;
  free(expr);
  size_t first = text.find(',');
  // With angle 45, "CmplxTransResp(1,velo,30)" is cut at its second comma to
  // "CmplxTransResp(1,velo" and the tail adds the comma, the 45 and the bracket. Without a second
  // comma the cut is at the last bracket.
  size_t second = first == std::string::npos ? std::string::npos : text.find(',', first + 1);
  if (second == std::string::npos) second = text.rfind(')');  // no angle written: it is added
  char tail[64];
  snprintf(tail, sizeof tail, ",%s)", real_text(angle, "%f").c);
  text = text.substr(0, second) + tail;
  int keep_count = 0;
  // The part list is read back first, because the storing call below takes it together with the
  // expression.
  if (varinfo_computed(r, &keep_count, &parts, nullptr, 0) < 0) parts = nullptr;
  char *e = const_cast<char *>(text.c_str());
  const int stored = varinfo_computed(r, &keep_count, &parts, &e, 1);
  free(parts);
  if (stored < 0) return failed("Error resetting Transient Response variable information.");
  char line[96];
  snprintf(line, sizeof line, "Transient Response variable '%s' recomputed.", name);
  caddtxt(line);
  if (!from_command) {
    if (Var_windep.editor_shown && Var_windep.editor_shown()) var_avail_select(1);
    if (Recrdr == 1) {
      char rec[128];
      snprintf(rec, sizeof rec, "%s %s %s param %d=%s", "variables:", "modify_parameter", name, 3,
               real_text(angle, "%f").c);
      cmdrec(rec);
    }
  }
  // Cleared only after success; the error returns above keep the id, so the same change can be
  // tried again.
  Transresp_var_id = -1;
}
