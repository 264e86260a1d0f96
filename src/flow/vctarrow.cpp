// Vector arrow parts (see vctarrow.h).  An arrow part owns its line object
// and, for curved arrows, the curves in its trace fields; its parents stay
// as created (children).  line_object_size holds the vertex count of the
// arrows recorded last, which sizes the print and VRML buffers.  Case_num
// and the current GL context are switched for a build and restored.
#include "flow/vctarrow.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/matrix.h"
#include "base/screen.h"
#include "derived/derived_road.h"
#include "flow/arrows.h"
#include "flow/curved_arrows.h"
#include "model/palette.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/variables.h"
#include "output/vrml_buffer.h"
#include "parts/part_delete.h"
#include "parts/read.h"
#include "render/active.h"
#include "render/display.h"
#include "render/display_list.h"
#include "render/disobj.h"

namespace {

bool arrow_index(int i) {
  return i >= 0 && i < Num_p_loaded && parts[i] && parts[i]->type == PART_ARROW &&
         parts[i]->attributes;
}

bool holds_vectors(const Part_rec *p, int var) {
  return var >= 0 && var < Var_array_size && p->vectors && p->vectors[var];
}

// Records the straight arrows of the part at index i on its parents.
int build_straight(int i, const float *settings) {
  const std::vector<int> parents(parts[i]->children,
                                 parts[i]->children + parts[i]->children_count);
  int vertices = 0;
  display_object_open(i, 0);
  for (int n : parents) vertices += arrows_on_parent(i, n, settings, 0);
  display_object_close(i, 0);
  return vertices;
}

}  // namespace

void vector_arrow(int count, const int *numbers, const float *settings, const char *description) {
  if (!settings) return;
  // The settings test comes before the context is entered, and nothing below returns early, so
  // this enter is matched by the leave at the end. A new early return would have to leave the
  // context itself.
  const int switched = display_lists_context_enter();
  const std::vector<int> list = derived_expand(count, numbers);
  const int var = our_rint(settings[ARROW_SLOT_VARIABLE]);
  const bool curved = our_rint(settings[ARROW_SLOT_TYPE]) == ARROW_CURVED;
  std::vector<int> made;
  // Each case gets its own pass and at most one part. in_case is scoped to the pass, so the
  // continue statements below end the case switch too.
  for (int c = 0; c < MAX_CASES; c++) {
    Derived_case_switch in_case(c);
    std::vector<int> parents;
    int frame = 0;
    bool usable = false;
    for (int n : list) {
      const Part_rec *p = part_by_number(n);
      if (!p || p->type == PART_ARROW || p->case_index != c || !p->attributes ||
          our_rint(p->attributes[SLOT_ELT_REP]) == ELT_REP_BOUNDING_BOX)
        continue;
      // The first parent sets the frame and a differing one turns it to -1: frames 2 and 2 give 2,
      // while 2 and 3 give -1, and the part then takes the frame in settings. The emptiness test
      // recognises the first parent, so it has to run before the push_back.
      const int f = (int)p->attributes[SLOT_FRAME];
      if (parents.empty())
        frame = f;
      else if (frame != f)
        frame = -1;
      parents.push_back(n);
      // One usable parent is enough for the case; parents without the variable's vectors still
      // stay in the list.
      if (holds_vectors(p, var) || our_rint(p->attributes[SLOT_ELT_REP]) == ELT_REP_NOT_LOADED)
        usable = true;
    }
    if (parents.empty() || !usable) continue;
    // A number is requested only once the case is known to yield a part. If none is available the
    // pass ends, but parts made for earlier cases remain and are still remembered below.
    const std::vector<int> number = derived_new_numbers(1);
    if (number.empty()) {
      derived_no_number();
      continue;
    }
    const int own_frame = frame == -1 ? (int)settings[SLOT_FRAME] : frame;
    Part_rec *rec = derived_make_record(number[0], description ? description : "Vector Arrow part",
                                        PART_ARROW, c, parents, settings, own_frame);
    if (!rec) continue;
    made.push_back(number[0]);
    // The curved branch is handed the parents directly, whereas build_straight reads them from the
    // record's children, so the record has to be complete before either runs.
    const int i = Part_cross[number[0]];
    if (curved) {
      float matrix[16];
      arrow_head_matrix(matrix);
      rec->line_object_size = compute_curved_arrows(i, (int)parents.size(), parents.data(),
                                                    settings, matrix);
    } else {
      rec->line_object_size = build_straight(i, settings);
      if (our_rint(settings[SLOT_VISIBLE]) == 1) actobj(number[0]);
    }
  }
  derived_redraw();
  display_lists_context_leave(switched);
  derived_remember(made);
}

void modify_vector_arrow(int i, int old_type, int new_type, int recompute) {
  if (!arrow_index(i)) return;
  Part_rec *p = parts[i];
  if (our_rint(p->attributes[SLOT_ACTIVE]) == 0) {
    p->line_object_size = 0;
    return;
  }
  const int switched = display_lists_context_enter();
  Derived_case_switch in_case(p->case_index);
  // Only a positive id is negated, so repeated rebuilds do not flip it back: 7 becomes -7 and
  // stays -7.
  if (p->bbox_list > 0) p->bbox_list = -p->bbox_list;
  // glIsList asks the current GL context, so this has to follow display_lists_context_enter.
  if (Quivane_display_list || (p->line_list && glIsList(p->line_list)))
    delete_display_lists_for_part(i, 0, 0);
  // The held curves are dropped when the part turns straight or is to be traced again. With curved
  // to curved and recompute 0 they must survive, because draw_curved_arrows below redraws from
  // them. A part with copy_of set keeps its counts.
  if (old_type == ARROW_CURVED && (new_type != ARROW_CURVED || recompute) && p->copy_of == 0) {
    p->element_count = 0;
    p->emitter_group_count = 0;
    p->node_count = 0;
    p->trace_count = 0;
  }
  int vertices;
  if (new_type == ARROW_CURVED) {
    float matrix[16];
    arrow_head_matrix(matrix);
    // A part that was straight until now has no curves to redraw, so it is traced even when
    // recompute is 0.
    if (old_type == ARROW_CURVED && !recompute) {
      display_object_open(i, 0);
      vertices = draw_curved_arrows(i, p->attributes, our_rint(p->attributes[ARROW_SLOT_VARIABLE]),
                                    matrix, 0);
      display_object_close(i, 0);
    } else {
      float settings[PART_ATTR_SLOTS];
      memcpy(settings, p->attributes, sizeof settings);
      const std::vector<int> parents(p->children, p->children + p->children_count);
      vertices = compute_curved_arrows(i, (int)parents.size(), parents.data(), settings, matrix);
    }
  } else {
    float settings[PART_ATTR_SLOTS];
    memcpy(settings, p->attributes, sizeof settings);
    vertices = build_straight(i, settings);
  }
  parts[i]->line_object_size = vertices;
  display_lists_context_leave(switched);
}

int get_created_part_list(int number, int *count, int **list) {
  *count = 0;
  *list = nullptr;
  const Part_rec *p = part_by_number(number);
  if (!p || p->group || p->children_count <= 0 || !p->children) return 1;
  // Sized for the case where no parent is dropped or merged; n may end up smaller. If none of the
  // parents exists any more, the caller gets count 0 with a list that still has to be freed.
  int *out = static_cast<int *>(malloc(sizeof(int) * p->children_count));
  if (!out) {
    report_alloc_failure(__LINE__, __FILE__, "get_created_part_list");
    return -1;
  }
  int n = 0;
  for (int i = 0; i < p->children_count; i++) {
    int parent = p->children[i];
    const Part_rec *pp = part_by_number(parent);
    if (!pp) continue;
    // The group replaces the parent before the duplicate search, which is what merges its members:
    // children 4, 5 and 9, with 4 and 5 in group 12, give 12 and 9.
    if (pp->parent_group != -1) parent = pp->parent_group;
    bool seen = false;
    for (int k = 0; k < n && !seen; k++) seen = out[k] == parent;
    if (!seen) out[n++] = parent;
  }
  *count = n;
  *list = out;
  return 1;
}

// ---- realtime clips ------------------------------------------------------------------------

int check_realtime_clip_arrow(int clip, int *arrow_var, int *colour_var) {
  if (is_part_a_group(clip) == 1) return -1;
  *arrow_var = *colour_var = -1;
  for (int i = 0; i < Num_p_loaded; i++) {
    const Part_rec *p = parts[i];
    if (!p || p->type != PART_ARROW || !p->attributes || p->attributes[SLOT_VISIBLE] != 1.0f ||
        p->children_count != 1 || !p->children || p->children[0] != clip)
      continue;
    *arrow_var = our_rint(p->attributes[ARROW_SLOT_VARIABLE]);
    // The colour variable stays -1 with fringes off or palette 0, and a lookup result below -1 is
    // raised to -1, so callers have a single "none" value to test.
    if (Fringt && (int)p->attributes[SLOT_COLORBY_PALETTE] != 0)
      *colour_var = from_palette_get_variable((int)p->attributes[SLOT_COLORBY_PALETTE],
                                              (int)p->attributes[SLOT_COLORBY_SUBPALETTE]);
    if (*colour_var < -1) *colour_var = -1;
    return p->number;
  }
  return -1;
}

namespace {

// A fast arrow's colour from value (defined or not): glColor, or false when
// the arrow is not drawn.  Undefined values keep the current colour unless
// the palette's undefined mode says otherwise.
bool fast_colour(const Arrow_colouring &c, const float *part_rgb, float value, bool defined) {
  if (!defined) {
    if (c.undefined_display == 2) return false;
    if (c.undefined_display == 1) glColor3fv(part_rgb);
    return true;
  }
  float rgb[3];
  int interval = 0;
  float fraction = 0;
  false_color(c.key, c.component, value, rgb, c.type == PAL_BANDED ? 1 : 0, &interval, &fraction);
  glColor3fv(rgb);
  return true;
}

// Reduces a vector to the number that is coloured: (3, 4, 0) gives 5 by magnitude, or 4 with
// weights (0, 1, 0).
float combine(const Arrow_colouring &c, const float v[3]) {
  if (c.magnitude) return sqrtf(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  return c.w[0] * v[0] + c.w[1] * v[1] + c.w[2] * v[2];
}

}  // namespace

void build_arrows_fast(int arrow, int a, int b, float *const coord[3], const int *connectivity,
                       int n, const float *scalars, const float (*vectors)[3], int scalar_count,
                       int vector_count) {
  if (!arrow_index(arrow) || a <= 1 || !coord || !vectors) return;
  const float *s = parts[arrow]->attributes;
  const float *part_rgb = &s[SLOT_RGB_R];
  const int var = our_rint(s[ARROW_SLOT_VARIABLE]);
  const bool nodal = !(variable_order(var) == 1 && part_can_have_zero_order(arrow));
  float matrix[16];
  arrow_head_matrix(matrix);
  Arrow_colouring c;
  arrow_colouring_setup(s, -1, &c);
  const bool palette_by_element =
      (c.var_type == PAL_VAR_SCALAR || c.var_type == PAL_VAR_VECTOR) && variable_order(c.var_id) == 1;
  if (c.on && ((c.var_type == PAL_VAR_SCALAR && (!scalars || scalar_count < a)) ||
               (c.var_type == PAL_VAR_VECTOR && vector_count < a)))
    c.on = false;
  const bool tipped = our_rint(s[ARROW_SLOT_TIP_SHAPE]) == ARROW_TIP_TIPPED;
  const float none[3] = {0, 0, 0};
  // The colour value of node i (1..a-1) by the palette's variable type.
  auto node_value = [&](int i, bool *defined) {
    *defined = true;
    // The arrays need no bounds test here: node_value is called only while c.on holds, and that
    // was cleared above unless the array the palette reads has at least a entries.
    if (c.var_type == PAL_VAR_SCALAR) {
      *defined = scalars[i] != Undefined;
      return scalars[i];
    }
    if (c.var_type == PAL_VAR_VECTOR) {
      *defined = vectors[i][0] != Undefined;
      return combine(c, vectors[i]);
    }
    const float xyz[3] = {coord[0][i], coord[1][i], coord[2][i]};
    return combine(c, xyz);
  };
  auto one = [&](const float base[3], const float *v) {
    // With the palette off, tipped arrows get the part colour again before each arrow, so a colour
    // left current by the previous one does not carry over. Only the first component is compared
    // with Undefined.
    if (!c.on && tipped) glColor3fv(part_rgb);
    if (v[0] != Undefined) make_one_arrow(arrow, base, v, s, none, 0, matrix, 0);
  };

  // Nodes can be walked directly unless the colour comes from element values, which needs the
  // element loop below. The limit is the smaller of both counts: a = 9 with 6 vectors draws nodes
  // 1 to 5, entry 0 being unused.
  if (nodal && (!c.on || !palette_by_element)) {
    const int last = vector_count < a ? vector_count : a;
    for (int i = 1; i < last; i++) {
      if (c.on) {
        bool defined;
        const float value = node_value(i, &defined);
        if (!fast_colour(c, part_rgb, value, defined)) continue;
      }
      const float base[3] = {coord[0][i], coord[1][i], coord[2][i]};
      one(base, vectors[i]);
    }
    return;
  }
  if (!connectivity || n <= 0) return;
  for (int e = 0; e < b; e++) {
    const int *nodes = &connectivity[(size_t)e * n];
    bool ok = true;
    float centre[3] = {0, 0, 0};
    for (int k = 0; k < n && ok; k++) {
      // One node number outside 1..a-1 drops the whole element, so the code below may index the
      // node arrays with its nodes unchecked.
      ok = nodes[k] >= 1 && nodes[k] < a;
      for (int d = 0; ok && d < 3; d++) centre[d] += coord[d][nodes[k]] / (float)n;
    }
    if (!ok) continue;
    if (c.on) {
      bool defined = true;
      float value = 0;
      if (palette_by_element) {
        if ((c.var_type == PAL_VAR_SCALAR && e >= scalar_count) ||
            (c.var_type == PAL_VAR_VECTOR && e >= vector_count))
          continue;
        value = c.var_type == PAL_VAR_SCALAR ? scalars[e] : combine(c, vectors[e]);
        defined = c.var_type == PAL_VAR_SCALAR ? scalars[e] != Undefined : vectors[e][0] != Undefined;
      } else {
        // Node values are averaged, 2 and 4 on a two-node element giving 3. One undefined node
        // makes the element undefined; the sum is then meaningless, but fast_colour does not look
        // at it.
        for (int k = 0; k < n; k++) {
          bool d;
          value += node_value(nodes[k], &d) / (float)n;
          defined = defined && d;
        }
      }
      if (!fast_colour(c, part_rgb, value, defined)) continue;
    }
    if (!nodal) {
      if (e < vector_count) one(centre, vectors[e]);
      continue;
    }
    // A nodal arrow variable: each node's own vector.
    for (int k = 0; k < n; k++) {
      // This point is reached only when the palette goes by element, so a node shared by four
      // elements can be drawn four times, each in that element's colour.
      if (nodes[k] >= vector_count) continue;
      const float base[3] = {coord[0][nodes[k]], coord[1][nodes[k]], coord[2][nodes[k]]};
      one(base, vectors[nodes[k]]);
    }
  }
}

// ---- VRML ----------------------------------------------------------------------------------

void vrml_vector_arrow(int part) {
  // Cleared before the index test, so a rejected part leaves an empty count and not that of the
  // previous call.
  Vrml_vector_arrow_num_vertex = 0;
  if (!arrow_index(part)) return;
  Part_rec *p = parts[part];
  float settings[PART_ATTR_SLOTS];
  memcpy(settings, p->attributes, sizeof settings);
  if (our_rint(settings[ARROW_SLOT_TYPE]) == ARROW_CURVED) {
    float matrix[16];
    arrow_head_matrix(matrix);
    draw_curved_arrows(part, settings, our_rint(settings[ARROW_SLOT_VARIABLE]), matrix, 1);
    return;
  }
  const std::vector<int> parents(p->children, p->children + p->children_count);
  for (int n : parents) arrows_on_parent(part, n, settings, 1);
}
