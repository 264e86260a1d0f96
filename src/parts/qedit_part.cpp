// Quick-edit part panel and Displace panel logic (see qedit_part.h).
#include "parts/qedit_part.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "client/interf_settings.h"
#include "base/number_text.h"
#include "base/screen.h"
#include "derived/intr_part_apply.h"
#include "parts/attribute.h"
#include "parts/part_apply.h"
#include "parts/read.h"
#include "model/variables.h"
#include "view/viewport_part_vis.h"
#include "view/viewport_redraw.h"

// Turns panel input into part attribute changes. Most handlers put a value into Part_mod_attr,
// mark its slot in Part_modchng_flags and pass both to part_apply or intrgenpart_attr_apply. The
// target is the current selection or, when nothing is selected, the part defaults, written as the
// single entry -2. The transparency slider works differently: it captures the selection on its
// first movement, sets the attribute directly while dragging, and goes through the normal apply
// only on release.
int Default_partedit_notify = 1;
int Qedit_gvsp_notify = 1;
// 1 makes the next slider movement read the selection again. It starts at 1, drops to 0 on the
// first movement and is set back by the release.
int Qeditpart_need_partlistreinit = 1;
int Qeditpartintr_part_cnt = 0;
// Allocated with malloc for the length of one drag and released by forget_slider_parts.
int *Qeditpartintr_part_list = nullptr;
// Hooks start out null, so each is tested before it is called.
Qedit_part_windep_hooks Qedit_part_windep = {};

// The list is not empty on return, so callers may use list[0] and list.back() directly. Both
// arrays the hook hands out are freed here; free accepts the null they keep when no hook is
// installed.
int qedit_selection_or_all_defaults(std::vector<int> *list) {
  list->clear();
  int count = 0, *internal = nullptr, *numbers = nullptr;
  int r = part_selected_parts_windep ? part_selected_parts_windep(0, &count, &internal, &numbers)
                                     : 0;
  if (r == 1 && numbers) list->assign(numbers, numbers + count);
  free(internal);
  free(numbers);
  if (!list->empty()) return 1;
  list->push_back(-2);
  return 0;
}

// The node size-by of a selection entry (the model defaults for -1, -2).
static int node_size_by(int entry) {
  float a[PART_ATTR_SLOTS];
  if (part_attributes(entry < 0 ? -1 : entry, 0, a, nullptr, nullptr, nullptr, 0) != 1) return 0;
  return our_rint(a[SLOT_NODE_SIZE_BY]);
}

// Slot 14: a menu position (from 1) of the scalar or vector list, or 1003
// for none; the variable id into *id.  1, or -1 after the error box.
static int node_variable_choice(const std::vector<int> &list, float value, float *id) {
  // One menu position can index only one list, scalars or vectors, so a selection that mixes
  // size-by 1 with other types is refused.
  int scalar = 0;
  for (int e : list) scalar += node_size_by(e) == 1;
  if (scalar && scalar != (int)list.size()) {
    disperr("Can't change variable for parts with different node Size By types.");
    return -1;
  }
  if ((int)value == 1003) {
    *id = -1.0f;
    return 1;
  }
  // Positions count from 1 within the filtered rows: position 3 takes rows[2], and that row's
  // variable id is what gets stored.
  std::vector<int> rows = part_var_rows(node_size_by(list.back()) == 1 ? PVAR_SCALARS
                                                                       : PVAR_VECTORS);
  int pos = (int)value;
  if (value >= 1000.0f || pos < 1 || pos > (int)rows.size()) {
    disperr("Error matching variable, call support.");
    return -1;
  }
  *id = (float)Variables[rows[(size_t)pos - 1]].id;
  return 1;
}

int qeditgenpart_attr_apply(int slot, float value, float extra, int) {
  if (slot < 0 || slot >= PART_ATTR_SLOTS) return -1;
  std::vector<int> list;
  // 1 when nothing is selected, which directs the change at the defaults instead of parts.
  const int defaults_flag = qedit_selection_or_all_defaults(&list) == 1 ? 0 : 1;
  float saved[PART_ATTR_SLOTS];
  memcpy(saved, Part_mod_attr, sizeof saved);
  // Part_mod_attr is shared with other panels, so a refused change must put its old values back
  // and drop the flags already set.
  auto refuse = [&]() {
    memcpy(Part_mod_attr, saved, sizeof saved);
    part_clear_chngflags(Part_modchng_flags);
    return -1;
  };
  // For this slot value is a menu position, not a variable id; it is translated further down and
  // must not be stored as it comes.
  if (slot != SLOT_NODE_VARIABLE) {
    Part_mod_attr[slot] = value;
    Part_modchng_flags[slot] = 1;
  }
  // Choosing the feature angle representation carries its angle in extra, so both slots are
  // applied together.
  if (slot == SLOT_ELT_REP && our_rint(value) == ELT_REP_FEATURE_ANGLE) {
    Part_mod_attr[SLOT_FEATURE_ANGLE] = extra;
    Part_modchng_flags[SLOT_FEATURE_ANGLE] = 1;
  }
  // Size-by types 1 to 5 need a variable, so a first suitable one is set along with the type. If
  // none can be found the whole change is refused before anything is applied.
  if (slot == SLOT_NODE_SIZE_BY) {
    float variable = 0.0f;
    if (part_nodesizeby_first_variable(our_rint(value), &variable) < 0) return refuse();
    if (our_rint(value) >= 1 && our_rint(value) <= 5) {
      Part_mod_attr[SLOT_NODE_VARIABLE] = variable;
      Part_modchng_flags[SLOT_NODE_VARIABLE] = 1;
    }
    part_nodesizeby_dependency(our_rint(value), 0);
  }
  if (slot == SLOT_NODE_VARIABLE) {
    float id = -1.0f;
    if (node_variable_choice(list, value, &id) < 0) return refuse();
    Part_mod_attr[SLOT_NODE_VARIABLE] = id;
    Part_modchng_flags[SLOT_NODE_VARIABLE] = 1;
  }
  if (defaults_flag && Default_partedit_notify && !Batch_mode && Qedit_part_windep.default_note)
    Qedit_part_windep.default_note();
  part_apply(PART_SRC_QEDIT, PART_MODEL, defaults_flag, Part_mod_attr, Part_modchng_flags,
             Part_mod_desc, 0, nullptr, (int)list.size(), list.data(), 0, 0);
  if (Qedit_part_windep.noderep_init) Qedit_part_windep.noderep_init(list[0], 1);
  // Flags left set would carry this slot into the next change applied from the shared arrays.
  part_clear_chngflags(Part_modchng_flags);
  return 1;
}

// The note follows only a successful apply that turned the attribute on while its global switch is
// off.
int qedit_part_flip(int slot, int state, int global) {
  if (qeditgenpart_attr_apply(slot, (float)state, 0.0f, 0) < 0) return -1;
  if (state == 1 && global == 0 && Qedit_gvsp_notify && Qedit_part_windep.gvsp_note)
    Qedit_part_windep.gvsp_note();
  return 1;
}

float part_featureangle_prompt() {
  std::vector<int> list;
  // The prompt offers 10.0 unless the selected parts agree on an angle. Cancelling, an empty
  // answer and a rejected number all give -1.
  float angle = 10.0f, common = 0.0f;
  if (qedit_selection_or_all_defaults(&list) == 1 &&
      get_common_attribute((int)list.size(), list.data(), SLOT_FEATURE_ANGLE, &common) == 1)
    angle = common;
  char buf[12];
  snprintf(buf, sizeof buf, "%5.1f", angle);
  if (screen_prompt("Feature Angle:", "Angle", buf, 11, 0) < 0 || !buf[0]) return -1.0f;
  double typed = 0.0;
  if (!read_number_answer("Feature Angle", buf, float_range(), &typed)) return -1.0f;
  return (float)typed;
}

// ---- transparency ---------------------------------------------------------------------

static void forget_slider_parts() {
  free(Qeditpartintr_part_list);
  Qeditpartintr_part_list = nullptr;
  Qeditpartintr_part_cnt = 0;
}

// value is a percentage: 35 sets an opaqueness of 0.35. Later movements of the same drag reuse the
// captured list, so a selection change in between has no effect.
int qedit_parttranspslider_movmnt(int value) {
  if (Qeditpart_need_partlistreinit) {
    // Cleared before the selection is checked, so a drag without a selection shows the error box
    // once; its later movements stop at the count test.
    Qeditpart_need_partlistreinit = 0;
    forget_slider_parts();
    std::vector<int> list;
    if (qedit_selection_or_all_defaults(&list) != 1) {
      disperr("Must have a part selected. Can't change part defaults with the slider.");
      return -1;
    }
    Qeditpartintr_part_list = static_cast<int *>(malloc(sizeof(int) * list.size()));
    if (!Qeditpartintr_part_list) {
      report_alloc_failure(__LINE__, "qedit_part", "qedit_parttranspslider_movmnt");
      return -1;
    }
    memcpy(Qeditpartintr_part_list, list.data(), sizeof(int) * list.size());
    Qeditpartintr_part_cnt = (int)list.size();
  }
  // A drag that began with nothing selected moves nothing until released.
  if (Qeditpartintr_part_cnt <= 0) return -1;
  const int slot = SLOT_OPAQUENESS;
  const float opaqueness = (float)value / 100.0f;
  set_common_attribute(Qeditpartintr_part_cnt, Qeditpartintr_part_list, 1, &slot, &opaqueness);
  if (Num_active_viewports == 1)
    display_all();
  else
    viewports_display_nocopy();
  return 1;
}

// The count must be tested before the list is forgotten, and the flag is raised whether or not
// anything moved, so the next drag starts afresh.
void qedit_parttranspslider_release(const char *text) {
  // Only a drag that moved parts applies its value.
  if (Qeditpartintr_part_cnt > 0) qedit_parttransp_text_apply(text);
  forget_slider_parts();
  Qeditpart_need_partlistreinit = 1;
}

// The text is the opaqueness itself, not a percentage: "0.35" matches slider position 35.
int qedit_parttransp_text_apply(const char *text) {
  if (!text || !text[0]) return -1;
  Part_mod_attr[SLOT_OPAQUENESS] = (float)atof(text);
  Part_modchng_flags[SLOT_OPAQUENESS] = 1;
  return intrgenpart_attr_apply(PART_MODEL);
}

// Reads the working viewport mask and stores it as a float, the type of every attribute slot.
void qedit_partviewportvis_chng() {
  int mask = 0;
  wrking_part_vewport_vis_atribt(&mask, 0);
  Part_mod_attr[SLOT_VIEWPORT_VIS] = (float)mask;
  Part_modchng_flags[SLOT_VIEWPORT_VIS] = 1;
  intrgenpart_attr_apply(PART_MODEL);
}

// ---- Displace panel -----------------------------------------------------------------------

int intrdisplace_by_chng(int value, int selected, int var_row) {
  std::vector<int> list;
  const int defaults_flag = qedit_selection_or_all_defaults(&list) == 1 ? 0 : 1;
  // -1 stands for no displacement variable and is what values other than 1 apply.
  float id = -1.0f;
  if (value == 1) {
    if (selected != 1 || !Variables || var_row < 0 || var_row >= Var_avail_cnt) {
      disperr("Please select 1 variable to create with.");
      return -1;
    }
    Variable_rec &v = Variables[var_row];
    // Displacing moves nodes, so the variable has to give a vector at each node; scalars and
    // element-based variables are turned away.
    if (v.type != 1 || v.element_based) {
      disperr("Displacement can only be done with a node-based VECTOR variable.");
      return -1;
    }
    // var_active receives neither row nor name as an argument, so the name is put into the global
    // before the call.
    snprintf(Data_variable_name, sizeof Data_variable_name, "%s", v.name);
    if (!v.active) var_active(1, 0);
    id = (float)v.id;
  }
  Part_mod_attr[SLOT_DISPLACE_BY] = id;
  Part_modchng_flags[SLOT_DISPLACE_BY] = 1;
  part_apply(PART_SRC_QINTR, PART_MODEL, defaults_flag, Part_mod_attr, Part_modchng_flags,
             Part_mod_desc, 0, nullptr, (int)list.size(), list.data(), 0, 0);
  return 1;
}

// A null text counts as factor 0.
int intrdisplace_factor_chng(const char *text) {
  Part_mod_attr[SLOT_DISPLACE_FACTOR] = text ? (float)atof(text) : 0.0f;
  Part_modchng_flags[SLOT_DISPLACE_FACTOR] = 1;
  return intrgenpart_attr_apply(PART_MODEL);
}
