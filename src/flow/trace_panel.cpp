// Particle-trace quick-interaction panel logic (see trace_panel.h).  The
// settings belong to the part subsystem's command-side pending arrays; the
// fields to the Motif panel, reached through Trace_ui[TRACE_UI_PANEL].
#include "flow/trace_panel.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/screen.h"
#include "client/cmd_tables.h"
#include "client/command_dlog.h"
#include "derived/intr_part_apply.h"
#include "flow/emitters.h"
#include "flow/trace.h"
#include "flow/trace_dlog.h"
#include "flow/vctarrow.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/variables.h"
#include "parts/attribute.h"
#include "parts/part_apply.h"
#include "parts/part_deteditor.h"
#include "parts/part_record.h"

namespace {

// The parents and settings a creation uses.
struct Creation {
  std::vector<int> parents;
  float settings[PART_ATTR_SLOTS];
  int like = -1;         // the trace part the new one is made like, -1 none
  int variable_row = -1; // the variable chosen in the list, -1 none
};

// The refusals of the selection (steps 1 to 3 of Create); null when it
// can be used, c filled.
const char *take_selection(const std::vector<int> &sel, Creation *c) {
  if (sel.empty()) return "Please select a part to create with.\nThis part will be the parent part.";
  int traces = 0;
  for (int n : sel) {
    const int type = get_part_type(n);
    if (type == PART_CONTOUR || type == PART_PROFILE || type == PART_ARROW)
      return "Particle traces can't be created from contours, profiles, or vector arrows.";
    traces += type == PART_TRACE;
  }
  const Part_rec *first = part_by_number(sel[0]);
  if (sel.size() == 1 && first && first->type == PART_TRACE && !first->group) {
    int count = 0, *list = nullptr;
    get_created_part_list(first->number, &count, &list);
    if (list) c->parents.assign(list, list + count);
    free(list);
    if (c->parents.empty()) return "Please select a part to create with.\nThis part will be the parent part.";
    memcpy(c->settings, first->attributes, sizeof c->settings);
    c->like = first->number;
    return nullptr;
  }
  if (traces > 0)
    return "Parent part must not be more than one particle trace,\na contour, a vector arrow, a "
           "profile, or a part group.";
  if (part_attributes(-1, PART_TRACE, c->settings, nullptr, nullptr, nullptr, 0) != 1)
    return "Error encountered while creating particle traces.";
  c->parents = sel;
  return nullptr;
}

// The variable of the list (step 4): its row, or -1 after the message.
// Nothing is changed yet: a creation refused later leaves it as it was.
int take_variable(int selected, int row) {
  if (selected != 1 || !Variables || row < 0 || row >= Var_avail_cnt) {
    disperr("Please select 1 variable to create with.");
    return -1;
  }
  if (Variables[row].type != 1) {
    disperr("Only VECTOR variables can be used to create particle traces.");
    return -1;
  }
  return row;
}

// The chosen variable named for recording and activated when it is not
// (which reads the variable table again); its id, or -1.
int use_variable(int row) {
  const int id = Variables[row].id;
  snprintf(Data_variable_name, sizeof Data_variable_name, "%s", Variables[row].name);
  if (!Variables[row].active && var_active(1, 0) < 0) return -1;
  return id;
}

// The variable chosen in the list, recorded as the trace default that the
// creating line takes.
void record_variable(const Creation &c) {
  if (!Recrdr || c.variable_row < 0) return;
  char line[CMD_MAXPARAMS + 32];
  cmdrec("ptrace: select_default");
  cmdrec("part: modify_begin");
  snprintf(line, sizeof line, "ptrace: variable %s", Data_variable_name);
  cmdrec(line);
  cmdrec("part: modify_end");
  // The defaults stood in for a selection: the parts are written again.
  part_rec_selparts(CMD_CAT_PART, 0, nullptr, -1);
}

void record_creation(const Creation &c, const std::vector<int> &sel, int kind, int n, int m) {
  if (!Recrdr) return;
  record_variable(c);
  if (c.like >= 0)
    part_rec_selparts(CMD_CAT_PART, 1, &c.like, TRACE_LIST_MAIN);
  else
    part_rec_selparts(CMD_CAT_PART, (int)sel.size(), sel.data(), TRACE_LIST_MAIN);
  trace_rec_entity("create", kind, n, m);
}

}  // namespace

int intrtrace_create(int create_flag, int variable_selected, int row) {
  if (create_flag != 1) return -1;
  const std::vector<int> sel = trace_list_selection(TRACE_LIST_MAIN);
  Creation c;
  if (const char *refusal = take_selection(sel, &c)) {
    disperr(refusal);
    return -1;
  }
  const bool sand = get_part_type(sel.back()) == PART_DISCRETE;
  if (c.like < 0 && !sand) {
    c.variable_row = take_variable(variable_selected, row);
    if (c.variable_row < 0) return -1;
  }
  int kind = EMIT_PART, n = sel[0], m = 0;
  if (!sand && trace_get_emit_info(1, &kind, &n, &m) < 0) return -1;
  if (c.variable_row >= 0) {
    const int id = use_variable(c.variable_row);
    if (id < 0) return -1;
    c.settings[50] = (float)id;
  }
  const bool picking = trace_prompt(kind, "**Working**");
  const int before = Num_p_loaded;
  const int r = quick_trace(0, nullptr, (int)c.parents.size(), c.parents.data(), kind, n, m,
                            c.settings, Traceintr_pick_surface);
  if (picking) {
    // The pick run records the parents and the surface entity it makes;
    // its creating line takes the trace defaults, so the variable goes
    // first, as for an entity at a tool.
    if (r == 1) record_variable(c);
    return r == 1 ? 1 : -1;
  }
  unset_working_cursor();
  Part_create_error = r == 1 && Num_p_loaded > before ? 0 : 1;
  if (Part_create_error) return -1;
  record_creation(c, sel, kind, n, m);
  part_refresh_after_create(PART_TRACE, 1);
  return 1;
}

void intrtrace_emitter_chng(int kind, int count1, int count2) {
  const std::vector<int> sel = trace_list_selection(TRACE_LIST_MAIN);
  const Part_rec *p = sel.size() == 1 ? part_by_number(sel[0]) : nullptr;
  if (!p || p->group || p->type != PART_TRACE) return;
  const int part = p->number, e = get_number_emitters_in_part(part) - 1;
  if (e < 0) return;
  if (trace_entity_counts(TRACE_LIST_MAIN, part, e, kind, count1, count2) == 1)
    intrtrace_checkandreset_interactive(e);
}

int intrtrace_attr_chng(int slot, float value) {
  if (slot < 45 || slot >= PART_ATTR_SLOTS) return -1;
  Part_mod_attr[slot] = value;
  Part_modchng_flags[slot] = 1;
  const int r = intrgenpart_attr_apply(PART_TRACE);
  // A refused value is not carried into the next change.
  if (r < 0) Part_modchng_flags[slot] = 0;
  return r;
}

void intrtrace_emitterlist_refresh(int count, const int *numbers) {
  trace_emitter_list_show(TRACE_UI_PANEL, count, numbers);
}

int intrtrace_dialog_settings(float *attr) {
  const std::vector<int> sel = trace_list_selection(TRACE_LIST_MAIN);
  bool traces = !sel.empty();
  for (int n : sel) traces = traces && get_part_type(n) == PART_TRACE;
  return part_attributes(traces ? sel[0] : -1, PART_TRACE, attr, nullptr, nullptr, nullptr, 0) == 1
             ? 1
             : -1;
}
