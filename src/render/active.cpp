// Active objects, emitter slots and part bounds (see active.h).
#include "render/active.h"

#include "base/bkup_words.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "model/part_attr.h"
#include "render/disobj.h"
#include "render/part_pass.h"
#include "view/viewports.h"
#include "model/variables.h"

// Keeps the list of parts to draw and the emitter slots, saves and restores the list, and measures
// parts in model space and in a viewport. Callers activate and deactivate by part number, which is
// translated through Part_cross, but the list holds part-table indices, so it must be renumbered
// when records move. Only the first Num_active_objects entries mean anything.
// find_min_max_viewport walks that list and merges the extents of each part that counts.
int Active_objects[MAX_ACTIVE_OBJECTS];
int Num_active_objects = 0;
int Emitter_lists[MAX_EMITTERS];
int Num_active_emitters = 0;

// Turns a part number, counted from 1, into a table index. Gives -1 when the number is out of
// range, maps to no loaded index or leads to an empty record.
static int index_of_number(int n) {
  if (n < 1 || n >= MAX_PART_NUMBER) return -1;
  int i = Part_cross[n];
  if (i < 0 || i >= Num_p_loaded || !parts[i]) return -1;
  return i;
}

int active_object_position(int i) {
  for (int k = 0; k < Num_active_objects; k++)
    if (Active_objects[k] == i) return k;
  return -1;
}

void actobj(int n) {
  int i = index_of_number(n);
  if (i < 0) return;
  Part_rec *p = parts[i];
  if (p->group) return;
  // Attributes are stored as floats, so codes are rounded before they are compared. A part without
  // attributes passes this test.
  if (p->attributes && (int)lroundf(p->attributes[SLOT_ELT_REP]) == ELT_REP_NOT_LOADED) return;
  if (active_object_position(i) >= 0) return;
  // A full list drops the request without a message.
  if (Num_active_objects >= MAX_ACTIVE_OBJECTS) return;
  Active_objects[Num_active_objects++] = i;
}

void deaobj(int n) {
  int i = index_of_number(n);
  if (i < 0) return;
  int k = active_object_position(i);
  if (k < 0) return;
  // Shifts instead of swapping in the last entry, to keep activation order: removing 7 from 4, 7,
  // 9 leaves 4, 9. The old last slot keeps its value but lies beyond the count.
  for (; k < Num_active_objects - 1; k++) Active_objects[k] = Active_objects[k + 1];
  Num_active_objects--;
}

// Needs ascending calls, with the deleted index already out of the list. When part 4 goes, 5
// becomes 4 and then 6 becomes 5; taking 6 first would put two 5s in the list, and the next lookup
// could not tell them apart.
void compress_active(int i) {
  int k = active_object_position(i);
  if (k >= 0) Active_objects[k] = i - 1;
}

void active_emitter(int slot, int list_id) {
  if (slot < 0 || slot >= MAX_EMITTERS || Emitter_lists[slot] != 0) return;
  Emitter_lists[slot] = list_id;
  // Zero marks an empty slot, so storing id 0 changes nothing and must not be counted.
  if (list_id != 0) Num_active_emitters++;
}

void dea_emitter(int slot) {
  // Refusing an empty slot keeps the count from dropping twice for one emitter. Only the id is
  // forgotten here; no GL list is deleted.
  if (slot < 0 || slot >= MAX_EMITTERS || Emitter_lists[slot] == 0) return;
  Emitter_lists[slot] = 0;
  Num_active_emitters--;
}

void reset_active_objects() {
  Num_active_objects = 0;
  for (int &e : Emitter_lists) e = 0;
  Num_active_emitters = 0;
}

void find_bounding_volume(int i) {
  if (i < 0 || i >= Num_p_loaded || !parts[i]) return;
  Part_rec *p = parts[i];
  const float *a = p->attributes;
  int d = a ? (int)lroundf(a[SLOT_DISPLACE_BY]) : -1;
  // -1 stands for no displacement. A variable index past the table, or one whose vectors are not
  // loaded, is treated the same way.
  if (d >= Var_array_size || (d >= 0 && !(p->vectors && p->vectors[d]))) d = -1;
  if (d < 0) d = -1;
  float factor = a ? a[SLOT_DISPLACE_FACTOR] : 0;
  int n = p->node_count;
  if (p->type == PART_TRACE || p->type == PART_TENSOR) n--;
  if (n <= 0 || !p->coords) return;
  float lo[3], hi[3];
  bool any = false;
  // Node tables start at 1, so the last node is n itself.
  for (int k = 1; k <= n; k++) {
    float pt[3];
    bool drawable = true;
    for (int c = 0; c < 3; c++) {
      pt[c] = p->coords[k][c];
      // The displaced position is what gets tested and measured. With factor 0.5, nodes at x 2 and
      // 5 moved by 2 and -2 give a box from 3 to 4.
      if (d != -1) pt[c] += factor * p->vectors[d][k][c];
      drawable = drawable && part_coord_drawable(pt[c]);
    }
    // One undrawable coordinate drops the whole node, not just that axis.
    if (!drawable) continue;
    for (int c = 0; c < 3; c++) {
      // The first usable node sets both bounds, which is why lo and hi need no starting values.
      if (!any || pt[c] < lo[c]) lo[c] = pt[c];
      if (!any || pt[c] > hi[c]) hi[c] = pt[c];
    }
    any = true;
  }
  if (!any) return;
  p->xmin = lo[0];
  p->xmax = hi[0];
  p->ymin = lo[1];
  p->ymax = hi[1];
  p->zmin = lo[2];
  p->zmax = hi[2];
}

bool part_has_drawable_box(int i) {
  if (i < 0 || i >= Num_p_loaded || !parts[i]) return false;
  // A box that is already drawable is taken as it stands. The second test is needed because the
  // computation may leave the record unchanged.
  if (!part_box_drawable(parts[i])) find_bounding_volume(i);
  return part_box_drawable(parts[i]);
}

namespace {

int bkup_failed() {
  perror("disobj_bkup:");
  return -1;
}

}  // namespace

int disobj_bkup(FILE *fp, int mode) {
  if (mode == 0 || mode == 5) {
    if (!fp) return bkup_failed();
    float version = 10.0f;
    uint32_t w;
    memcpy(&w, &version, 4);
    bool ok = bkup_put_word(fp, w) && bkup_put_word(fp, (uint32_t)Num_active_objects) &&
              bkup_put_word(fp, (uint32_t)Num_active_emitters);
    // Unused entries are written as 0, so the section has the same length whatever the count.
    for (int k = 0; ok && k < MAX_ACTIVE_OBJECTS; k++)
      ok = bkup_put_word(fp, (uint32_t)(k < Num_active_objects ? Active_objects[k] : 0));
    ok = ok && bkup_put_word(fp, (uint32_t)Case_viewport_visibility_set);
    for (int c = 0; ok && c < 16; c++) ok = bkup_put_word(fp, (uint32_t)Case_viewport_visibility[c]);
    return ok ? 1 : bkup_failed();
  }
  if (mode == 2 || mode == 6) {
    if (!fp) return bkup_failed();
    // Everything is read before anything is stored, so a short section
    // leaves the list and masks as they were.
    std::vector<uint32_t> w(3 + MAX_ACTIVE_OBJECTS + 1 + 16);
    for (uint32_t &x : w)
      if (!bkup_get_word(fp, &x)) return bkup_failed();
    int count = (int)w[1];
    // The word may come out negative as an int; clamping at both ends keeps the loop inside the
    // entries that were read.
    if (count < 0) count = 0;
    if (count > MAX_ACTIVE_OBJECTS) count = MAX_ACTIVE_OBJECTS;
    Num_active_objects = 0;
    // The count grows as entries are accepted, so the duplicate test sees only those kept so far.
    // Saved entries 3, 8, 3 with six parts loaded restore just 3.
    for (int k = 0; k < count; k++) {
      int i = (int)w[3 + k];
      if (i < 0 || i >= Num_p_loaded || active_object_position(i) >= 0) continue;
      Active_objects[Num_active_objects++] = i;
    }
    Case_viewport_visibility_set = (int)w[3 + MAX_ACTIVE_OBJECTS];
    for (int c = 0; c < 16; c++) Case_viewport_visibility[c] = (int)w[4 + MAX_ACTIVE_OBJECTS + c];
    return 1;
  }
  if (mode == 4) {
    reset_active_objects();
    Case_viewport_visibility_set = 0;
  }
  return 1;
}

// ---- extents in a viewport ---------------------------------------------------------
namespace {

// Inverse of a rigid frame matrix: transposed rotation, translation undone.
void rigid_inverse(const float m[16], float out[16]) {
  int4x4(out);
  // Transposing inverts a pure rotation only; a frame matrix with scale in it would give a wrong
  // result.
  for (int r = 0; r < 3; r++)
    for (int c = 0; c < 3; c++) out[4 * r + c] = m[4 * c + r];
  // Uses the rotation cells of out, so it must come after the loop above. With no rotation, a
  // shift of 2 in x becomes -2.
  for (int c = 0; c < 3; c++)
    out[12 + c] = -(m[12] * out[c] + m[13] * out[4 + c] + m[14] * out[8 + c]);
}


void no_extents(float out[6]) {
  const float none[6] = {-1, 1, -1, 1, -1, 1};
  memcpy(out, none, sizeof none);
}

}  // namespace

int find_min_max_for_part_in_viewport(int v, int i, int n, float **coords, const float *const xyz[3],
                                      int form, float out[6]) {
  // Set before the checks, so each refusal below already leaves the documented outputs.
  no_extents(out);
  if (i < 0 || i >= Num_p_loaded || !parts[i] || !parts[i]->attributes) return -1;
  if (v < 0 || v >= MAX_VIEWPORTS) return -1;
  Part_rec *p = parts[i];
  const float *a = p->attributes;
  int mask = (int)lroundf(a[SLOT_VIEWPORT_VIS]);
  // Bit v of the mask belongs to viewport v: viewport 2 tests the value 4.
  if (!(mask & (1 << v)) || p->type == PART_ARROW || p->type == PART_TENSOR || n <= 0) return -1;
  if (form == 0 ? !coords : !(xyz && xyz[0] && xyz[1] && xyz[2])) return -1;
  int d = -1;
  if (form == 0) {
    d = (int)lroundf(a[SLOT_DISPLACE_BY]);
    if (d < 0 || d >= Var_array_size || !(p->vectors && p->vectors[d])) d = -1;
  }
  float factor = a[SLOT_DISPLACE_FACTOR];
  // The 2-D matrix is taken from the current viewport, or from viewport 0 if none is valid, while
  // v selects the visibility bit and the frame's local transformation.
  int vc = Viewport_current >= 0 && Viewport_current < MAX_VIEWPORTS ? Viewport_current : 0;
  const float *rot2d = Viewports[vc].matrix_2d;
  float combined[16], to_global[16], to_frame[16], local_then_view[16];
  current_ctm(combined, 0);
  const int frame = (int)lroundf(a[SLOT_FRAME]);
  frame_to_global_matrix(frame, to_global);
  rigid_inverse(to_global, to_frame);
  // The frame's local transformation in this viewport comes before the
  // viewport's own, as the part drawing multiplies them.
  mul4x4(frame_record(frame)->combined[v], combined, local_then_view);
  bool started = false;
  // Pass -1 is the plain instance; passes 0 to 6 are the mirror copies, each switched by its own
  // attribute slot counted from SLOT_MIRROR_Z.
  for (int m = -1; m < 7; m++) {
    if (m >= 0 && lroundf(a[SLOT_MIRROR_Z + m]) == 0) continue;
    // Node point x 2-D matrix x global-to-frame x mirror x frame-to-global x
    // frame-local x view.
    float scale[16], t1[16], t2[16], inst[16];
    int4x4(scale);
    if (m >= 0)
      for (int c = 0; c < 3; c++) scale[5 * c] = Mirror_instances[m].scale[c];
    // The points go into the frame's own axes before mirroring and back afterwards, so the copies
    // are reflected about the frame and not the global origin.
    mul4x4(to_frame, scale, t1);
    mul4x4(t1, to_global, t2);
    mul4x4(t2, local_then_view, inst);
    for (int k = 1; k <= n; k++) {
      float q[3];
      for (int c = 0; c < 3; c++) {
        q[c] = form == 0 ? coords[k][c] : xyz[c][k];
        if (d != -1) q[c] += factor * p->vectors[d][k][c];
      }
      premlt(rot2d, q);
      premlt(inst, q);
      for (int c = 0; c < 3; c++) {
        if (!started || q[c] < out[2 * c]) out[2 * c] = q[c];
        if (!started || q[c] > out[2 * c + 1]) out[2 * c + 1] = q[c];
      }
      // Not reset between passes, so the outputs build up the union over all the copies.
      started = true;
    }
  }
  return 1;
}

void find_min_max_viewport(int v, float out[6]) {
  no_extents(out);
  bool any = false;
  for (int k = 0; k < Num_active_objects; k++) {
    int i = Active_objects[k];
    if (i < 0 || i >= Num_p_loaded || !parts[i]) continue;
    // Only the trace's extra last node is taken off here; tensor parts are refused by the call
    // below.
    int n = parts[i]->node_count - (parts[i]->type == PART_TRACE ? 1 : 0);
    float e[6];
    // Skipping a part that does not count keeps its placeholder -1 to 1 out of the union: a
    // visible part spanning 3 to 5 stays 3 to 5.
    if (find_min_max_for_part_in_viewport(v, i, n, parts[i]->coords, nullptr, 0, e) != 1) continue;
    for (int c = 0; c < 3; c++) {
      if (!any || e[2 * c] < out[2 * c]) out[2 * c] = e[2 * c];
      if (!any || e[2 * c + 1] > out[2 * c + 1]) out[2 * c + 1] = e[2 * c + 1];
    }
    any = true;
  }
}
