// Keyframe capture, interpolation and playback (see keyframe_run.h).  The
// module owns no table: capture writes the keyframe list of
// model/keyframes.h, a run reads it and keeps its own state in one Run
// record for the length of the run.  Ani_is_running is 1 from the moment
// the servers are told that an animation runs until they are told it ended;
// every way out of a run that got that far passes through finish().
#include "anim/keyframe_run.h"

#include <sys/time.h>
#include <unistd.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "anim/anim_window.h"
#include "anim/flipbook.h"
#include "anim/flipbook_dynamic.h"
#include "anim/flipbook_load.h"
#include "base/ccp.h"
#include "base/screen.h"
#include "client/cmd_play.h"
#include "client/command_dlog.h"
#include "client/conect.h"
#include "client/interf_settings.h"
#include "derived/clip.h"
#include "derived/clip_realtime.h"
#include "derived/iso.h"
#include "derived/iso_realtime.h"
#include "flow/anim_trace.h"
#include "interact/movmnt.h"
#include "interact/plane_tool.h"
#include "interact/tool_feedback.h"
#include "model/anim_state.h"
#include "model/annotation.h"
#include "model/camera.h"
#include "model/frames.h"
#include "model/keyframes.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/realtime.h"
#include "model/time_steps.h"
#include "model/tools.h"
#include "model/viewports.h"
#include "output/glsaveimg.h"
#include "output/image_settings.h"
#include "output/movie_recorders.h"
#include "output/output_drivers.h"
#include "palette/annot_codes.h"
#include "palette/annotate.h"
#include "parts/part_rebuild.h"
#include "render/disobj.h"
#include "render/display.h"
#include "render/redraw.h"
#include "render/transparent.h"
#include "variables/var_time.h"
#include "view/frames.h"
#include "view/view_matrix.h"
#include "view/viewer_services.h"
#include "view/viewer_state.h"
#include "view/viewport_redraw.h"
#include "view/viewports.h"
#include "base/whole_file.h"

namespace {

// Copied into a Keyf_matrix wherever a local frame has no stored transform: by capture_views for
// hidden viewports, by set_frames for frames a keyframe does not hold.
const float Identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Goes from a part number to its record through Part_cross. A number out of range, a part that is
// not loaded or one without attributes gives null, and the callers then skip the part.
Part_rec *part_of_number(int number) {
  if (number < 1 || number >= MAX_PART_NUMBER) return nullptr;
  const int i = Part_cross[number];
  return i >= 0 && i < Num_p_loaded && parts[i] && parts[i]->attributes ? parts[i] : nullptr;
}

// Capture and the update functions both choose parts with this test, so a part that the updates
// look up in a keyframe list is of the sort that capture put there. Parts with group set are left
// out.
bool listed_kind(const Part_rec *p, int type) {
  return p && p->type == type && !p->group && p->attributes;
}

// Attributes are floats, so the tool code is rounded before it is compared. These two tools are
// described by one plane value and a mesh plane; the others are described by three points.
bool ijk_or_xyz(float tool) {
  const int t = our_rint(tool);
  return t == CLIP_TOOL_IJK || t == CLIP_TOOL_XYZ;
}

bool visible(int v) { return Viewports[v].attributes[VP_VISIBLE] != 0.0f; }

// ---- capture ---------------------------------------------------------------------------

void capture_iso_list(int n) {
  Keyframe_iso_list_rec &l = Keyframes[(size_t)n].iso;
  int count = 0;
  for (int i = 0; i < Num_p_loaded; i++)
    if (listed_kind(parts[i], PART_ISOSURFACE)) count++;
  l.count = count;
  // The arrays grow but do not shrink, and each stays exactly capacity long, which the keyframe
  // file writer checks. With capacity 5 and count 3, entries 3 and 4 are leftovers, so readers
  // must stop at count.
  if (l.capacity < count) {
    const size_t c = (size_t)count;
    l.iso_part_num.assign(c, 0);
    for (auto *a : {&l.iso_ref_frame, &l.iso_type, &l.iso_var_num, &l.iso_x_comp, &l.iso_y_comp,
                    &l.iso_z_comp, &l.iso_value})
      a->assign(c, 0.0f);
    l.capacity = count;
  }
  int e = 0;
  for (int i = 0; i < Num_p_loaded; i++) {
    const Part_rec *p = parts[i];
    if (!listed_kind(p, PART_ISOSURFACE)) continue;
    const float *a = p->attributes;
    l.iso_part_num[(size_t)e] = p->number;
    l.iso_ref_frame[(size_t)e] = a[SLOT_FRAME];
    l.iso_type[(size_t)e] = a[46];
    l.iso_var_num[(size_t)e] = a[50];
    l.iso_x_comp[(size_t)e] = a[47];
    l.iso_y_comp[(size_t)e] = a[48];
    l.iso_z_comp[(size_t)e] = a[49];
    // Attribute 52 is the value that iso_to later writes back. The other captured attributes are
    // there to be compared with earlier keyframes below.
    l.iso_value[(size_t)e] = a[52];
    e++;
  }
  // An isosurface whose variable or direction changed leaves the earlier
  // keyframes: only its value is interpolated.
  for (int x = 0; x < l.count; x++)
    for (int w = 1; w < n; w++) {
      // Slot 0 holds no keyframe, so the scan covers 1 to n-1. Slot n must already be filled, as
      // its entries are the reference for the comparison.
      const Keyframe_iso_list_rec &o = Keyframes[(size_t)w].iso;
      for (int y = 0; y < o.count; y++) {
        if (o.iso_part_num[(size_t)y] != l.iso_part_num[(size_t)x]) continue;
        const size_t X = (size_t)x, Y = (size_t)y;
        if (o.iso_ref_frame[Y] != l.iso_ref_frame[X] || o.iso_type[Y] != l.iso_type[X] ||
            o.iso_var_num[Y] != l.iso_var_num[X] || o.iso_x_comp[Y] != l.iso_x_comp[X] ||
            o.iso_y_comp[Y] != l.iso_y_comp[X] || o.iso_z_comp[Y] != l.iso_z_comp[X])
          iso_key_frame_delete_surface(l.iso_part_num[X], w);
        // The scan of this keyframe ends at the first match, so it does not go on through a list
        // that the delete call was just asked to change.
        break;
      }
    }
}

void capture_clip_list(int n) {
  Keyframe_clip_list_rec &l = Keyframes[(size_t)n].clip;
  int count = 0;
  for (int i = 0; i < Num_p_loaded; i++)
    if (listed_kind(parts[i], PART_CLIP)) count++;
  l.count = count;
  // The same growth rule as for the isosurface list: all arrays are resized together and capacity
  // is their common length.
  if (l.capacity < count) {
    const size_t c = (size_t)count;
    l.clip_part_num.assign(c, 0);
    for (auto *a : {&l.clip_type, &l.clip_grid, &l.clip_ref_frame, &l.clip_rad_angle})
      a->assign(c, 0.0f);
    for (auto *a : {&l.clip_c1, &l.clip_c2, &l.clip_c3, &l.clip_c4}) a->assign(c, Keyf_values{});
    l.capacity = count;
  }
  int e = 0;
  for (int i = 0; i < Num_p_loaded; i++) {
    const Part_rec *p = parts[i];
    if (!listed_kind(p, PART_CLIP)) continue;
    const float *a = p->attributes;
    const size_t E = (size_t)e++;
    l.clip_part_num[E] = p->number;
    l.clip_type[E] = a[SLOT_CLIP_TOOL];
    l.clip_grid[E] = a[SLOT_CREATE_VARTYPE];
    l.clip_ref_frame[E] = a[SLOT_FRAME];
    l.clip_rad_angle[E] = a[SLOT_TOOL_RADIUS];
    if (ijk_or_xyz(a[SLOT_CLIP_TOOL])) {
      // For IJK and XYZ clips the first two values of c1 carry the plane value and the mesh plane.
      // The remaining point values of the entry are not set, and the update does not use them for
      // such clips.
      l.clip_c1[E][0] = a[SLOT_CLIP_PLANE_VALUE];
      l.clip_c1[E][1] = a[SLOT_CLIP_MESH_PLANE];
    } else {
      for (int c = 0; c < 3; c++) {
        l.clip_c1[E][(size_t)c] = a[SLOT_TOOL_P1 + c];
        l.clip_c2[E][(size_t)c] = a[SLOT_TOOL_P2 + c];
        l.clip_c3[E][(size_t)c] = a[SLOT_TOOL_P3 + c];
        // The fourth corner completes the parallelogram, opposite the second point. Points
        // (0,0,0), (1,0,0) and (1,1,0) give (0,1,0). It is stored so that a replayed rotation can
        // turn all four corners together.
        l.clip_c4[E][(size_t)c] = l.clip_c1[E][(size_t)c] + l.clip_c3[E][(size_t)c] -
                                  l.clip_c2[E][(size_t)c];
      }
    }
  }
  // A clip whose tool, plane type or frame changed, or an IJK/XYZ clip that
  // moved to another mesh plane, leaves the earlier keyframes.
  for (int x = 0; x < l.count; x++)
    for (int w = 1; w < n; w++) {
      const Keyframe_clip_list_rec &o = Keyframes[(size_t)w].clip;
      for (int y = 0; y < o.count; y++) {
        if (o.clip_part_num[(size_t)y] != l.clip_part_num[(size_t)x]) continue;
        const size_t X = (size_t)x, Y = (size_t)y;
        bool differs = o.clip_ref_frame[Y] != l.clip_ref_frame[X] ||
                       o.clip_type[Y] != l.clip_type[X] || o.clip_grid[Y] != l.clip_grid[X];
        // The second value of c1 is a mesh plane for these tools alone. For the others it is a y
        // coordinate, which may differ between keyframes without the clip having to leave the
        // list.
        if (!differs && ijk_or_xyz(l.clip_type[X]) && o.clip_c1[Y][1] != l.clip_c1[X][1])
          differs = true;
        if (differs) clip_key_frame_delete_surface(l.clip_part_num[X], w);
        break;
      }
    }
}

// Stores the camera, the global transforms and the local frame transforms for each viewport of
// slot n. The view calls take no viewport argument, so Viewport_current is pointed at each
// viewport in turn and put back at the end.
void capture_views(int n) {
  std::vector<int> numbers((size_t)MAX_FRAMES);
  int count = 0;
  getframe2(&count, numbers.data());
  // The count sizes every array below and is stored as frame_count, so it is held to
  // 0..MAX_FRAMES, the length of numbers.
  if (count < 0) count = 0;
  if (count > MAX_FRAMES) count = MAX_FRAMES;
  std::vector<Keyf_matrix> sc((size_t)count), ro((size_t)count), tr((size_t)count),
      co((size_t)count);
  const int keep = Viewport_current;
  for (int v = 0; v < KEYF_VIEWPORTS; v++) {
    Viewport_current = v;
    Keyframe_view_rec &R = Keyframes[(size_t)n].key.Vkey[v];
    float distance = 0;
    // The last argument chooses the direction for this call and the transform calls below: 0 reads
    // the current state here, 1 sets it in apply_view.
    view_param(R.look_at, R.look_from, R.view_matrix, &distance, 0);
    ctm_transforms(R.scale, R.rotation, R.translation, 0);
    R.frame_count = count;
    R.frame_numbers.assign(numbers.begin(), numbers.begin() + count);
    // With no frames the vectors are empty and element 0 does not exist. The casts rely on
    // Keyf_matrix being 16 floats in a row, so that the vector reads as an array of float[16].
    if (count > 0) {
      local_ctm_transforms(reinterpret_cast<float(*)[16]>(sc[0].data()),
                           reinterpret_cast<float(*)[16]>(ro[0].data()),
                           reinterpret_cast<float(*)[16]>(tr[0].data()), count, numbers.data(),
                           0);
      local_current_ctm(reinterpret_cast<float(*)[16]>(co[0].data()), count, numbers.data(), 0);
    }
    Keyf_matrix id;
    memcpy(id.data(), Identity, sizeof Identity);
    const bool shown = visible(v);
    // The arrays get frame_count entries even for a hidden viewport, which then keeps identities.
    // The keyframe file writer refuses a view whose arrays are shorter than its count.
    R.frame_scale.assign((size_t)count, id);
    R.frame_rotation.assign((size_t)count, id);
    R.frame_translation.assign((size_t)count, id);
    R.frame_combined.assign((size_t)count, id);
    if (shown)
      for (size_t k = 0; k < (size_t)count; k++) {
        R.frame_scale[k] = sc[k];
        R.frame_rotation[k] = ro[k];
        R.frame_translation[k] = tr[k];
        R.frame_combined[k] = co[k];
      }
  }
  Viewport_current = keep;
}

}  // namespace

// Captures the present scene as the keyframe after the current one and answers its number, or -1
// when keyframing is off or the slot could not be made. Capture order matters little between the
// parts, but all of it needs the slot that set_keyframe_number provides.
int set_keyframe() {
  if (!Animon) return -1;
  Animation_attr_rec &a = Animation_attr;
  const int n = a.current_keyframe + 1;
  if (a.current_keyframe == 0) check_interactive_surface_keyframe_ani(1);
  // Must come before slot n is indexed. Since a refers to Animation_attr itself, the second test
  // sees whether the call really advanced the current keyframe to n.
  if (set_keyframe_number(n) != 1 || a.current_keyframe != n) {
    printf("Error in allocating memory for keyframe\n");
    caddtxt("Error in allocating memory for keyframe.");
    return -1;
  }
  // The run range follows the newest keyframe: a range of 1 to 2 becomes 1 to 3 when the third is
  // captured. A start already set is kept; 0, meaning none yet, becomes 1.
  a.global[ANIM_RUN_TO] = (float)n;
  if (a.global[ANIM_RUN_FROM] == 0.0f) a.global[ANIM_RUN_FROM] = 1.0f;
  capture_iso_list(n);
  capture_clip_list(n);
  Keyframe_plane_rec &pl = Keyframes[(size_t)n].plane;
  plane_position(pl.corner[0], pl.corner[1], pl.corner[2], pl.corner[3], 0);
  // Three corners determine the plane, so the first nine floats of corner are enough for the
  // coefficients. plane_at interpolates the coefficients, while the corners reproduce the keyframe
  // itself.
  float p9[9];
  memcpy(p9, pl.corner, sizeof p9);
  points_to_coefficients(p9, pl.coefficients);
  capture_views(n);
  return n;
}

// ---- interpolation ---------------------------------------------------------------------

namespace {

// The local frames of viewport v at keyframe k: stored frames take R's
// matrices, the others (frames of later keyframes, frames named by R's
// changes) the identity.
void set_frames(int k, int v, bool in_run) {
  const Keyframe_view_rec &R = Keyframes[(size_t)k].key.Vkey[v];
  std::vector<signed char> mark((size_t)MAX_FRAMES, 0);  // 1 stored, 2 not stored
  // Stored frames are marked first and an existing mark is not overwritten, so a frame that is
  // both stored here and named later keeps its stored matrices.
  auto mark_absent = [&](int f) {
    if (f >= 0 && f < MAX_FRAMES && !mark[(size_t)f]) mark[(size_t)f] = 2;
  };
  for (int f : R.frame_numbers)
    if (f >= 0 && f < MAX_FRAMES) mark[(size_t)f] = 1;
  const int run_to = (int)Animation_attr.global[ANIM_RUN_TO];
  // A run looks ahead to its last keyframe; a single display looks one keyframe ahead. If keyframe
  // 1 stores frames 1 and 2 and keyframe 3 stores frame 4, a run to 3 sets frame 4 to the identity
  // at keyframe 1, while a single display leaves it alone.
  const int last = in_run ? run_to : (k < run_to ? k + 1 : k);
  for (int j = k + 1; j <= last && j <= Animation_attr.keyframes_defined; j++)
    for (int f : Keyframes[(size_t)j].key.Vkey[v].frame_numbers) mark_absent(f);
  if (in_run)
    for (int c = 1; c <= R.change_count && c < (int)R.change_frames.size(); c++)
      for (int f : R.change_frames[(size_t)c]) mark_absent(f);
  std::vector<int> list;
  for (int f = 0; f < MAX_FRAMES; f++)
    if (mark[(size_t)f]) list.push_back(f);
  // The calls below take the address of element 0, which an empty vector does not have.
  if (list.empty()) return;
  const size_t m = list.size();
  std::vector<Keyf_matrix> sc(m), ro(m), tr(m), co(m);
  Keyf_matrix id;
  memcpy(id.data(), Identity, sizeof Identity);
  for (size_t e = 0; e < m; e++) {
    // A frame without stored matrices must be set too, or it would keep whatever transform an
    // earlier display gave it.
    sc[e] = ro[e] = tr[e] = co[e] = id;
    if (mark[(size_t)list[e]] != 1) continue;
    for (size_t r = 0; r < R.frame_numbers.size(); r++)
      if (R.frame_numbers[r] == list[e] && r < R.frame_combined.size()) {
        sc[e] = R.frame_scale[r];
        ro[e] = R.frame_rotation[r];
        tr[e] = R.frame_translation[r];
        co[e] = R.frame_combined[r];
        break;
      }
  }
  const int count = (int)m;
  local_current_ctm(reinterpret_cast<float(*)[16]>(co[0].data()), count, list.data(), 1);
  local_ctm_transforms(reinterpret_cast<float(*)[16]>(sc[0].data()),
                       reinterpret_cast<float(*)[16]>(ro[0].data()),
                       reinterpret_cast<float(*)[16]>(tr[0].data()), count, list.data(), 1);
}

// The view of the current viewport (slot v) at keyframe k, sub-frame s of n.
void apply_view(int k, int v, int s, int n, bool in_run) {
  // The view is rebuilt from the stored keyframe at every sub-frame, and then the fraction of each
  // recorded change is applied. Nothing is carried over from the sub-frame before, so rounding
  // does not build up and any sub-frame can be shown by itself.
  const Keyframe_view_rec &R = Keyframes[(size_t)k].key.Vkey[v];
  float la[3], lf[3], vm[16], sc[16], ro[16], tr[16], comb[16];
  // Working copies: the view calls take writable arrays, and the stored keyframe has to stay
  // unchanged for the next sub-frame.
  memcpy(la, R.look_at, sizeof la);
  memcpy(lf, R.look_from, sizeof lf);
  memcpy(vm, R.view_matrix, sizeof vm);
  memcpy(sc, R.scale, sizeof sc);
  memcpy(ro, R.rotation, sizeof ro);
  memcpy(tr, R.translation, sizeof tr);
  ctm_transforms(sc, ro, tr, 1);
  // The angles are zero, so nothing turns; the call is here because comb has no value until it is
  // filled.
  rotvew(0, 0, 0, la, comb, vm);
  // The viewer distance is that of the stored points (vewvew derives it).
  float distance = 0;
  vewvew(la, lf, &distance, comb, vm);
  view_param(la, lf, vm, &distance, 1);
  current_ctm(comb, 1);
  // The local frames go back to their keyframe state before the changes are replayed, because the
  // local_ calls below move them by a fraction counted from that state.
  set_frames(k, v, in_run);
  if (s > 0) {
    // With n = 4 the sub-frames 1 to 4 lie at 0.2, 0.4, 0.6 and 0.8 of the way. The full change is
    // not replayed; the next keyframe's stored view takes its place.
    const float f = (float)s / (float)(n + 1);
    // Changes are numbered from 1, and entry 0 of the arrays is not a change. They are replayed in
    // list order, which matters because rotations and translations do not commute.
    for (int c = 1; c <= R.change_count && c < (int)R.change_kind.size(); c++) {
      const Keyf_values &x = R.Valsav[(size_t)c];
      const int kind = R.change_kind[(size_t)c];
      const double fd = (double)s / (double)(n + 1);
      const int nfr = c < (int)R.change_frame_count.size() ? R.change_frame_count[(size_t)c] : 0;
      const std::vector<int> &frs = R.change_frames[(size_t)c];
      // The list of frame numbers may be shorter than its count says; the smaller of the two keeps
      // the calls inside the array.
      const int fcount = std::min(nfr, (int)frs.size());
      switch (kind) {
        case 1: rotvew(f * x[0], f * x[1], f * x[2], la, comb, vm); break;
        case 2: trnvew(f * x[0], f * x[1], f * x[2], la, comb, vm); break;
        case 3:
          // A scale starts from 1, not 0, so the fraction is taken of its distance from 1: a
          // recorded factor of 2 halfway gives 1.5. Multiplying the factor itself by the fraction
          // would shrink the scene towards nothing.
          sclvew((float)(1.0 + fd * (x[0] - 1.0)), (float)(1.0 + fd * (x[1] - 1.0)),
                 (float)(1.0 + fd * (x[2] - 1.0)), la, comb, vm);
          break;
        case 4:
        case 5: {
          // These two kinds record a target point, not a movement. The blend starts from the
          // stored point, so of two changes to the same point the later one decides the result.
          float *pt = kind == 4 ? la : lf;
          const float *from = kind == 4 ? R.look_at : R.look_from;
          for (int j = 0; j < 3; j++) pt[j] = from[j] + f * (x[(size_t)j] - from[j]);
          vewvew(la, lf, &distance, comb, vm);
          if (kind == 5) current_ctm(comb, 1);
          view_param(la, lf, vm, &distance, 1);
          break;
        }
        case 6:
          if (fcount > 0) local_rotvew(fcount, frs.data(), f * x[0], f * x[1], f * x[2]);
          break;
        case 7:
          if (fcount > 0) local_trnvew(fcount, frs.data(), f * x[0], f * x[1], f * x[2]);
          break;
        case 8:
          if (fcount > 0)
            local_sclvew(fcount, frs.data(), (float)(1.0 + fd * (x[0] - 1.0)),
                         (float)(1.0 + fd * (x[1] - 1.0)), (float)(1.0 + fd * (x[2] - 1.0)));
          break;
        default: break;  // clip motions: the clip update replays them
      }
    }
  }
  // Installs comb as the last change left it. At s 0 it is the keyframe's own transform.
  current_ctm(comb, 1);
}

void views_at(int k, int s, int n, bool in_run) {
  // A keyframe without a slot is ignored. Hidden viewports are skipped, and Viewport_current is
  // restored because apply_view works on the current viewport.
  if (k < 1 || k >= (int)Keyframes.size()) return;
  const int keep = Viewport_current;
  for (int v = 0; v < KEYF_VIEWPORTS; v++) {
    if (!visible(v)) continue;
    Viewport_current = v;
    apply_view(k, v, s, n, in_run);
  }
  Viewport_current = keep;
}

// The plane tool at keyframe k: its corners at s 0, then the plane of the
// coefficients moved by s increments.
struct Plane_steps {
  // Change of each plane coefficient per sub-frame. plane_at fills it at s 0 and reads it at later
  // sub-frames, so the s 0 call for a keyframe must come first.
  float inc[4] = {0, 0, 0, 0};
};

void plane_at(int k, int s, int n, Plane_steps *st) {
  if (!Plane_clipp_toggle || k < 1 || k >= (int)Keyframes.size()) return;
  Keyframe_plane_rec &pk = Keyframes[(size_t)k].plane;
  if (s == 0) {
    plane_position(pk.corner[0], pk.corner[1], pk.corner[2], pk.corner[3], 1);
    // From 2 to 5 with two sub-frames the increment is 3 / 3 = 1, so the sub-frames show 3 and 4.
    // After the last keyframe, or with no sub-frames, the plane stands still.
    if (n > 0 && k + 1 <= Animation_attr.keyframes_defined) {
      const Keyframe_plane_rec &pn = Keyframes[(size_t)k + 1].plane;
      for (int j = 0; j < 4; j++)
        st->inc[j] = (pn.coefficients[j] - pk.coefficients[j]) / (float)(n + 1);
    } else {
      memset(st->inc, 0, sizeof st->inc);
    }
    return;
  }
  float e[4];
  for (int j = 0; j < 4; j++) e[j] = pk.coefficients[j] + (float)s * st->inc[j];
  coefficients_to_points(e);
}

// Offers value v to isosurface part number; recomputes a non-interactive
// part whose value changed.
void iso_to(int number, float v) {
  // The interactive surface is offered the value first, and a nonzero answer ends the matter.
  // Otherwise the part is recomputed just when the value differs exactly, so a surface that keeps
  // its value over many frames is not rebuilt.
  if (iso_realtime_from_keyframe(number, v)) return;
  Part_rec *p = part_of_number(number);
  if (!p || p->attributes[52] == v) return;
  p->attributes[52] = v;
  modify_iso_part(number);
}

}  // namespace

void set_keyframe_transforms(int k, int s) {
  // Shows the views of one keyframe position outside a run. The sub-frame count comes from the
  // keyframe itself, and set_frames then looks a single keyframe ahead.
  const int n = k >= 1 && k < (int)Keyframes.size() ? Keyframes[(size_t)k].key.between_frames : 0;
  views_at(k, s, n, false);
}

void animate_iso_part_update(int k, int s, int n) {
  if (k < 1 || k > Animation_attr.keyframes_defined || k >= (int)Keyframes.size()) return;
  const Keyframe_iso_list_rec &l = Keyframes[(size_t)k].iso;
  for (int e = 0; e < l.count; e++) {
    float v = l.iso_value[(size_t)e];
    // A surface that the next keyframe does not list keeps its own value. One going from 10 to 20
    // with n = 4 has 10 + 10 * 2 / 5 = 14 at s 2.
    if (s != 0 && k + 1 <= Animation_attr.keyframes_defined) {
      const Keyframe_iso_list_rec &nx = Keyframes[(size_t)k + 1].iso;
      for (int y = 0; y < nx.count; y++)
        if (nx.iso_part_num[(size_t)y] == l.iso_part_num[(size_t)e]) {
          const float w = nx.iso_value[(size_t)y];
          if (w != v) v = v + (w - v) * (float)s / (float)(n + 1);
          break;
        }
    }
    iso_to(l.iso_part_num[(size_t)e], v);
  }
  // Surfaces listed only by later keyframes show their first listed value.
  for (int i = 0; i < Num_p_loaded; i++) {
    const Part_rec *p = parts[i];
    if (!listed_kind(p, PART_ISOSURFACE)) continue;
    bool here = false;
    for (int e = 0; e < l.count && !here; e++) here = l.iso_part_num[(size_t)e] == p->number;
    if (here) continue;
    // This also covers a surface that capture_iso_list took out of earlier keyframes because its
    // variable changed: until its first remaining keyframe it is held at that keyframe's value.
    // One that no later keyframe lists is left alone.
    for (int j = k + 1; j <= Animation_attr.keyframes_defined; j++) {
      const Keyframe_iso_list_rec &o = Keyframes[(size_t)j].iso;
      int y = 0;
      while (y < o.count && o.iso_part_num[(size_t)y] != p->number) y++;
      if (y == o.count) continue;
      iso_to(p->number, o.iso_value[(size_t)y]);
      break;
    }
  }
}

// Takes an index into parts, not a part number. The comparison is exact, and an invalid index
// answers 0, so a caller then has nothing to write.
int clip_coord_different(int i, const float a[3], const float b[3], const float c[3]) {
  if (i < 0 || i >= Num_p_loaded || !parts[i] || !parts[i]->attributes) return 0;
  const float *at = parts[i]->attributes;
  for (int j = 0; j < 3; j++)
    if (at[SLOT_TOOL_P1 + j] != a[j] || at[SLOT_TOOL_P2 + j] != b[j] || at[SLOT_TOOL_P3 + j] != c[j])
      return 1;
  return 0;
}

namespace {

// Writes the tool points and radius of clip part p; 1 when one changed.
int put_clip_tool(Part_rec *p, const float c[4][3], float r, bool radius) {
  int changed = 0;
  // The attributes hold three tool points; the fourth corner serves the replay and is not written.
  // The answer lets callers skip the costly recompute when nothing moved.
  const int i = Part_cross[p->number];
  if (clip_coord_different(i, c[0], c[1], c[2])) {
    for (int j = 0; j < 3; j++) {
      p->attributes[SLOT_TOOL_P1 + j] = c[0][j];
      p->attributes[SLOT_TOOL_P2 + j] = c[1][j];
      p->attributes[SLOT_TOOL_P3 + j] = c[2][j];
    }
    changed = 1;
  }
  if (radius && p->attributes[SLOT_TOOL_RADIUS] != r) {
    p->attributes[SLOT_TOOL_RADIUS] = r;
    changed = 1;
  }
  return changed;
}

// Answers true when the interactive clip took over the new state, and the caller then leaves the
// part's attributes alone. The value -1 is tested first, so that no call is made.
bool interactive_clip(int number, const float c[4][3], float r) {
  return Do_realtime_clips != -1 && clip_realtime_from_keyframe(number, c[0], c[1], c[2], r) == 1;
}

}  // namespace

// Puts every clip of keyframe k at sub-frame s of n. IJK and XYZ clips are interpolated towards
// the next keyframe's plane value; the other tools replay recorded moves from the stored points.
// Either way the start is the keyframe's list and not the part, so repeated calls do not
// accumulate.
void animate_clip_part_update(int k, int s, int n) {
  if (k < 1 || k > Animation_attr.keyframes_defined || k >= (int)Keyframes.size()) return;
  const Keyframe_clip_list_rec &l = Keyframes[(size_t)k].clip;
  // Clip moves stand in the change list of viewport 0 whatever viewport is shown, mixed with that
  // viewport's view changes.
  const Keyframe_view_rec &v0 = Keyframes[(size_t)k].key.Vkey[0];
  const float f = (float)s / (float)(n + 1);
  for (int e = 0; e < l.count; e++) {
    const size_t E = (size_t)e;
    const int number = l.clip_part_num[E];
    Part_rec *p = part_of_number(number);
    if (!p) continue;
    float c[4][3];
    for (int j = 0; j < 3; j++) {
      c[0][j] = l.clip_c1[E][(size_t)j];
      c[1][j] = l.clip_c2[E][(size_t)j];
      c[2][j] = l.clip_c3[E][(size_t)j];
      c[3][j] = l.clip_c4[E][(size_t)j];
    }
    float r = l.clip_rad_angle[E];
    const int t = our_rint(l.clip_type[E]);
    if (t == CLIP_TOOL_IJK || t == CLIP_TOOL_XYZ) {
      float pos = c[0][0], b;
      if (s == 0) {
        // At the keyframe itself b is the distance from the part's present plane. Here it serves
        // just to tell, further down, whether the part needs recomputing; pos already holds the
        // target.
        b = pos - p->attributes[SLOT_CLIP_PLANE_VALUE];
      } else {
        float q = pos;
        if (k + 1 <= Animation_attr.keyframes_defined) {
          const Keyframe_clip_list_rec &nx = Keyframes[(size_t)k + 1].clip;
          for (int y = 0; y < nx.count; y++)
            if (nx.clip_part_num[(size_t)y] == number) {
              q = nx.clip_c1[(size_t)y][0];
              break;
            }
        }
        b = (q - pos) * f;
        // An IJK plane moves in whole mesh steps. From 2 to 5 with n = 3, s 1 gives 0.75, rounded
        // to 1, so plane 3; s 3 gives 2.25, rounded to 2, so plane 4.
        if (t == CLIP_TOOL_IJK) b = (float)our_rint(b);
        pos += b;
      }
      // The interactive clip takes its state as four points, so the plane value and the mesh plane
      // travel in the first one. The plane value is passed in place of the radius as well.
      float slider[4][3] = {{pos, c[0][1], 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
      if (interactive_clip(number, slider, pos)) continue;
      // The part may have been given another tool since the capture. The plane value is written
      // just while the part still has an IJK or XYZ tool.
      const int own = our_rint(p->attributes[SLOT_CLIP_TOOL]);
      if (b != 0.0f && (own == CLIP_TOOL_IJK || own == CLIP_TOOL_XYZ)) {
        p->attributes[SLOT_CLIP_PLANE_VALUE] = t == CLIP_TOOL_IJK ? (float)our_rint(pos) : pos;
        modify_clip_part(number);
      }
      continue;
    }
    // Other tools: the interactive moves recorded for this clip, replayed
    // from the keyframe's stored state.
    if (s > 0) {
      for (int x = 1; x <= v0.change_count && x < (int)v0.change_kind.size(); x++) {
        const int word = v0.change_kind[(size_t)x];
        // A clip change packs two numbers in one word: the part number in the low bits and the
        // kind above them. The word (9 << KEYF_CLIP_KIND_SHIFT) | 7 is kind 9 for part 7. A plain
        // view change such as 3 may match part 3 here, but its kind is then 0 and no branch acts
        // on it.
        if ((word & ((1 << KEYF_CLIP_KIND_SHIFT) - 1)) != number) continue;
        const int kind = word >> KEYF_CLIP_KIND_SHIFT;
        const Keyf_values &val = v0.Valsav[(size_t)x];
        if (kind == 9) {
          // A translation moves all four corners alike, which keeps them a parallelogram for a
          // rotation that follows in the list.
          for (auto &pt : c)
            for (int j = 0; j < 3; j++) pt[j] += f * val[(size_t)j];
        } else if (kind == 10) {
          float rx = f * val[0], ry = f * val[1], rz = f * val[2];
          modify_plane_coordinates(2, 0, 0, 0, 0, c[0], c[1], c[2], c[3], &rx, &ry, &rz, 1, 1,
                                   Viewports[Viewport_current].two_d);
        } else if (kind == 12 || kind == 14) {
          // Moves the radius part of the way to the recorded value: from 2 towards 4 at half way
          // gives 3. Several such changes act one after the other, each starting from the result
          // of the one before.
          r = r + f * (val[0] - r);
        }
      }
    }
    if (interactive_clip(number, c, r)) continue;
    // Each clip is updated from its own tool: the points always, the radius
    // or angle for the tools that have one.
    const bool has_radius = t == 2 || t == 3 || t == 4;
    if (put_clip_tool(p, c, r, has_radius)) modify_clip_part(number);
  }
  // Clips listed only by later keyframes take their first listed state.
  for (int i = 0; i < Num_p_loaded; i++) {
    Part_rec *p = parts[i];
    if (!listed_kind(p, PART_CLIP)) continue;
    bool here = false;
    for (int e = 0; e < l.count && !here; e++) here = l.clip_part_num[(size_t)e] == p->number;
    if (here) continue;
    // The nearest later keyframe that lists the clip decides. A clip that capture_clip_list
    // removed from earlier keyframes after a tool change is thus shown in its first remaining
    // state. No interpolation takes place here, so the sub-frame makes no difference.
    for (int j = k + 1; j <= Animation_attr.keyframes_defined; j++) {
      const Keyframe_clip_list_rec &o = Keyframes[(size_t)j].clip;
      int y = 0;
      while (y < o.count && o.clip_part_num[(size_t)y] != p->number) y++;
      if (y == o.count) continue;
      const size_t Y = (size_t)y;
      if (ijk_or_xyz(o.clip_type[Y])) {
        if (p->attributes[SLOT_CLIP_PLANE_VALUE] != o.clip_c1[Y][0]) {
          p->attributes[SLOT_CLIP_PLANE_VALUE] = o.clip_c1[Y][0];
          modify_clip_part(p->number);
        }
      } else {
        float c[4][3];
        for (int q = 0; q < 3; q++) {
          c[0][q] = o.clip_c1[Y][(size_t)q];
          c[1][q] = o.clip_c2[Y][(size_t)q];
          c[2][q] = o.clip_c3[Y][(size_t)q];
          c[3][q] = o.clip_c4[Y][(size_t)q];
        }
        if (!interactive_clip(p->number, c, o.clip_rad_angle[Y]) &&
            put_clip_tool(p, c, o.clip_rad_angle[Y], true))
          modify_clip_part(p->number);
      }
      break;
    }
  }
}

// ---- playback --------------------------------------------------------------------------

void keyframe_frame_name(char *out, int size, const char *prefix, int sequential, int number,
                         int keyframe, int sub_frame, const char *extension) {
  // With prefix "run" and extension ".x", sequential number 7 gives "run0007.x"; otherwise
  // keyframe 2 gives "run_02_0000.x" and its sub-frame 13 "run_02_0013.x". The digits are
  // minimums, so larger numbers just make longer names. A name that does not fit in size is cut.
  if (sequential)
    snprintf(out, (size_t)size, "%s%.4d%s", prefix, number, extension);
  else if (sub_frame == 0)
    snprintf(out, (size_t)size, "%s_%.2d_0000%s", prefix, keyframe, extension);
  else
    snprintf(out, (size_t)size, "%s_%.2d_%.4d%s", prefix, keyframe, sub_frame, extension);
}

void draw_animation_frame() {
  if (Num_active_viewports == 1 && Stereo_mode) {
    float la[3], lf[3], vm[16], distance = 0, angle = 0, comb[16];
    view_param(la, lf, vm, &distance, 0);
    current_ctm(comb, 0);
    perspective_angle(&angle, 0);
    Matrix_4x4_rec c, m;
    // Copies sizeof c bytes out of 16 floats, so Matrix_4x4_rec must not grow beyond that size.
    memcpy(&c, comb, sizeof c);
    memcpy(&m, vm, sizeof m);
    display_all_stereo(la, lf, distance, c, m, angle);
  } else {
    viewports_display_nocopy();
  }
}

namespace {

// Quotes text for the shell: inside single quotes, each quote closed,
// escaped and reopened.
std::string shell_quoted(const char *text) {
  // The name it's becomes 'it'\''s', which the shell reads back as one word with the original
  // text.
  std::string q = "'";
  for (const char *c = text; *c; c++) {
    if (*c == '\'')
      q += "'\\''";
    else
      q += *c;
  }
  return q + "'";
}

}  // namespace

int run_keyframe_commands(int k, int *shell_flag, char *shell, int size, int *mode_steps) {
  char cmds[KEYF_COMMANDS][KEYF_COMMAND_BYTES];
  // Works on a copy of the lines, and answers 0 before Keyframe_protect is set when there are none
  // to read. The answer 1 tells the run that a command may have changed its settings, so that it
  // reads them again.
  if (get_keyframe_commands(cmds, k) != 1) return 0;
  int result = 0;
  Keyframe_protect = 1;
  for (auto &line : cmds) {
    line[KEYF_COMMAND_BYTES - 1] = '\0';
    if (!line[0]) continue;
    // The width 325 in the scans below must stay one less than KEYF_COMMAND_BYTES, since sscanf
    // adds a terminator.
    char word[KEYF_COMMAND_BYTES], file[KEYF_COMMAND_BYTES];
    if (!strncmp(line, "bright:", 7) || !strncmp(line, "bacchg:", 7)) {
      int i = 0;
      float a = 0, b = 0, c = 0;
      if (sscanf(line, "%325s%d%f%f%f", word, &i, &a, &b, &c) < 1) continue;
    } else if (!strncmp(line, "shell:", 6)) {
      // The command is kept, not run. run_shell runs it after each frame from this keyframe on,
      // until a later keyframe's line replaces it.
      snprintf(shell, (size_t)size, "%s", line + 6);
      *shell_flag = 1;
    } else if (!strncmp(line, "mode:", 5)) {
      int m = -1;
      if (sscanf(line, "%325s%d", word, &m) == 2) {
        // set_up_modes divides by the step count less one, so a count of 1 would divide by zero. A
        // refused line leaves the earlier value in force.
        if (m >= 2)
          *mode_steps = m;
        else
          caddtxt("WARNING: a \"mode:\" keyframe command needs at least 2 steps; ignored.");
      }
    } else if (!strncmp(line, "play:", 5)) {
      if (sscanf(line, "%325s%325s", word, file) == 2) {
        cmd_play_norecord(file);
        result = 1;
      }
    } else if (cmd_process(line) != -1) {
      cmd_anirefresh(line);
      // A text line does not count as a change of settings, so on its own it does not make the run
      // read them again.
      if (strncmp(line, "text:", 5) != 0) result = 1;
    }
  }
  Keyframe_protect = 0;
  return result;
}

namespace {

const double Pi = 3.141592654;

// The state of one run. The saved_ fields and image hold what the run changes and must put back.
// The three flags window_entered, pbuffer and recorder_started say which set-up steps were really
// taken, so the clean-up undoes those and no others.
struct Run {
  int from_command = 0;
  bool recording = false;
  int format = 0;
  bool movie = false;
  // total counts the frames of the range, and offset the frames that a run from keyframe 1 would
  // show before it.
  int first = 0, last = 0, total = 0, offset = 0;
  int frame_counter = 0;
  int x0 = 0, x1 = 0, y0 = 0, y1 = 0, w = 0, h = 0;
  int file_number = 0;
  int surface_frame = 0;
  // Position on the transient time line in units of tstep. direction is 1 or -1 and turns around
  // at the ends of a cycling run.
  int time_index = 0, direction = 1;
  float tbegin = 0, tend = 0, tstep = 0, saved_time = 0;
  bool transient = false;  // the run started with use_transient_data
  int shell_flag = 0;
  char shell[KEYF_COMMAND_BYTES] = "";
  // Stays -1 until a "mode:" command gives a count; below 2 the parts are not displaced by the
  // run.
  int mode_steps = -1;
  bool mode_set_up = false;
  double mode_angle = 0, mode_step = 0;
  int mode_direction = -1;
  std::vector<float> saved_factors;
  Image_settings_rec image{};  // as found at the start
  int saved_dpy_cnt = 1, saved_dpy_current = 0, saved_no_update = 0;
  bool window_entered = false, pbuffer = false, recorder_started = false;
  char prefix[KEYF_PREFIX_BYTES] = "";
  int sequential = 1;
  char file_name[KEYF_PREFIX_BYTES + 32] = "";  // the last frame file's name
  // The run's copy of the global settings. It is read again after commands have run, but first,
  // last and total stay as range set them.
  float global[ANIM_GLOBAL_WORDS] = {};
  int changed = 0;
};

void front_animate(bool on) { front_animate_servers(on ? 1 : 0); }

// The flipbook must be both loaded and running. While it is, the run leaves isosurfaces and clips
// alone.
bool flipbook_running() { return flipbook_is_loaded() && Flprun; }
// True when no flipbook is running and interactive parts are off. The frames then go through
// fix_calc_surfaces before drawing and back_calc_surfaces after it.
bool surfaces_from_flipbook(const Run &r) {
  (void)r;
  return !flipbook_running() && Keyf_use_interactive_parts == 0;
}

const char *extension_of(int format) {
  Image_settings_rec s;
  image_settings_io(0, &s);
  return image_file_extension(format, s.encapsulated);
}

// The check of every file the run will write; 1 to go on.
int check_files(Run &r) {
  std::vector<std::string> names;
  char name[KEYF_PREFIX_BYTES + 32];
  const char *ext = extension_of(r.format);
  if (r.movie) {
    snprintf(name, sizeof name, "%s%s", r.prefix, ext);
    names.push_back(name);
  } else {
    // Must name the same files in the same order as the frame loop and record do: numbering
    // continues from offset, and the last keyframe has no sub-frames. If the two drift apart, the
    // run could overwrite a file that was not asked about.
    int number = r.offset;
    for (int k = r.first; k <= r.last; k++) {
      const int subs = k == r.last ? 0 : Keyframes[(size_t)k].key.between_frames;
      for (int j = 0; j <= subs; j++) {
        keyframe_frame_name(name, sizeof name, r.prefix, r.sequential, ++number, k, j, ext);
        names.push_back(name);
      }
    }
  }
  bool cannot_create = false, cannot_overwrite = false, exists = false;
  for (const std::string &n : names) {
    // A missing file is probed for creation, an existing one for write access. One name that
    // cannot be created settles the matter and ends the scan; the other findings are gathered over
    // all names, so that a single message or question covers them.
    if (access(n.c_str(), F_OK) != 0) {
      if (whole_file_probe(n.c_str()) != 0) {
        cannot_create = true;
        break;
      }
    } else if (access(n.c_str(), W_OK) != 0) {
      cannot_overwrite = true;
    } else {
      exists = true;
    }
  }
  if (cannot_create) {
    disperr("One or more of the disk files can not be created... Animation abort");
    return 0;
  }
  if (cannot_overwrite) {
    disperr("One or more of the disk files exists, but can not be overwritten... Animation abort");
    return 0;
  }
  // A command line is not asked and overwrites. Nothing has been drawn yet, so a refusal costs no
  // more than stop_early.
  if (exists && !r.from_command &&
      !warn("One or more of the disk files exists.  Okaying will overwrite them"))
    return 0;
  return 1;
}

// Sets the pixel rectangle of the run. Both bounds are part of it, so 0 to 639 is 640 pixels wide,
// and w and h add one to the difference.
void run_rectangle(Run &r) {
  float sc[KEYF_SCREEN_WORDS];
  get_screen_attributes(sc);
  int sw = 0, sh = 0;
  screen_size(0, &sw, &sh);
  switch ((int)sc[KEYF_SCREEN_TYPE]) {
    case 1: r.x0 = 0, r.x1 = sw - 1, r.y0 = 0, r.y1 = sh - 1; break;
    case 2: r.x0 = 0, r.x1 = 639, r.y0 = 0, r.y1 = 479; break;
    case 3: r.x0 = 0, r.x1 = 779, r.y0 = 0, r.y1 = 574; break;
    case 4:
      r.x0 = (int)sc[KEYF_SCREEN_XMIN], r.x1 = (int)sc[KEYF_SCREEN_XMAX];
      r.y0 = (int)sc[KEYF_SCREEN_YMIN], r.y1 = (int)sc[KEYF_SCREEN_YMAX];
      // A window beyond the screen cannot be shown or read back whole.
      if (sw > 0 && sh > 0) {
        // On a screen 1280 wide, 1000 to 1500 becomes 1000 to 1279, a width of 280. The right
        // bound is held to at least the left one, so a reversed pair gives a width of 1 and not a
        // negative size.
        r.x0 = std::max(0, std::min(r.x0, sw - 1)), r.x1 = std::max(r.x0, std::min(r.x1, sw - 1));
        r.y0 = std::max(0, std::min(r.y0, sh - 1)), r.y1 = std::max(r.y0, std::min(r.y1, sh - 1));
      }
      break;
    default: grasal(&r.x0, &r.x1, &r.y0, &r.y1, Dpy_cnt == 2 ? 1 : 0, 0); break;
  }
  r.w = r.x1 - r.x0 + 1;
  r.h = r.y1 - r.y0 + 1;
}

// Parts whose displacement is switched off (-1) or whose elements are not loaded would not change
// with the factor, so they are not rebuilt.
bool mode_part(const Part_rec *p) {
  return p && !p->group && p->attributes && (int)p->attributes[SLOT_DISPLACE_BY] != -1 &&
         (int)p->attributes[SLOT_ELT_REP] != ELT_REP_NOT_LOADED;
}

void rebuild(const Part_rec *p) {
  if (p->solid_built)
    make_part_solid(p->number);
  else
    make_part(p->number);
}

void set_up_modes(Run &r) {
  // Called after every keyframe's commands, but it does its work once, at the first keyframe where
  // a valid step count is known.
  if (r.mode_steps < 2 || r.mode_set_up) return;
  // Five steps give Pi / 4, about 0.785, so the cosine goes from 1 to -1 in five frames, both ends
  // counted. The first angle is then Pi / 2 - 0.785, also about 0.785, as the direction starts at
  // -1.
  r.mode_step = Pi / (r.mode_steps - 1);
  // Indexed like parts and sized once. Later loops also stop at this size, because commands may
  // load more parts during the run.
  r.saved_factors.assign((size_t)Num_p_loaded, 0.0f);
  for (int i = 0; i < Num_p_loaded; i++) {
    const Part_rec *p = parts[i];
    if (!p || p->group || !p->attributes) continue;
    r.saved_factors[(size_t)i] = p->attributes[SLOT_DISPLACE_FACTOR];
    if (mode_part(p)) rebuild(p);
  }
  r.mode_set_up = true;
  r.mode_angle = (float)(Pi / 2) + r.mode_step * r.mode_direction;
  if (r.mode_angle >= 3.14 || r.mode_angle < -3.14) r.mode_direction = -r.mode_direction;
}

void mode_frame(Run &r) {
  if (!r.mode_set_up) return;
  for (int i = 0; i < Num_p_loaded && i < (int)r.saved_factors.size(); i++) {
    Part_rec *p = parts[i];
    if (!mode_part(p)) continue;
    // Scales the factor found at the start, not the present one; otherwise each frame would
    // multiply the last. A factor of 2 at angle 0.785 gives about 1.41.
    p->attributes[SLOT_DISPLACE_FACTOR] = (float)(std::cos(r.mode_angle) * r.saved_factors[(size_t)i]);
    rebuild(p);
  }
  r.mode_angle += r.mode_step * r.mode_direction;
  // The limit 3.14 lies just below Pi, so an angle that should reach Pi but falls slightly short
  // through rounding still turns the swing around.
  if (r.mode_angle >= 3.14 || r.mode_angle < -3.14) r.mode_direction = -r.mode_direction;
}

// The time of frame index t on the time line: a step index (converted,
// held to the time line) or a simulation time.
float frame_time(const Run &r, float t) {
  // Time can be given as step numbers or as simulation times. Both kinds of run do their
  // arithmetic in their own unit and convert here, just before the time is set.
  if (r.global[ANIM_SPECIFY_TIME_AS] == 1.0f) return flipbook_step_time(t);
  return t;
}

void next_time(Run &r) {
  // after_draw has already advanced time_index, so t may lie one step outside the range. Just runs
  // with a given step size need turning: without one, the step was chosen to end at tend.
  float t = r.time_index * r.tstep + r.tbegin;
  const bool by = r.global[ANIM_SPECIFY_STEP_BY] == 1.0f, cycle = r.global[ANIM_CYCLE] == 1.0f;
  if (t > r.tend && by) {
    if (!cycle) {
      r.time_index = 0;
    } else {
      r.direction = -1;
      // Going back two steps avoids showing the end twice. For times 0 to 3 by 1, index 4 is past
      // the end and becomes 2, so the run shows 0 1 2 3 2 1 0 1. The start is handled likewise,
      // with plus two.
      r.time_index -= 2;
    }
    t = r.time_index * r.tstep + r.tbegin;
  } else if (t < r.tbegin && by && cycle) {
    r.direction = 1;
    r.time_index += 2;
    t = r.time_index * r.tstep + r.tbegin;
  }
  change_timesteps(frame_time(r, t), 0);
}

// The next frame's time (transient runs) and the flipbook surface step.
void prepare_next(Run &r) {
  // The surface step is taken for the frame about to be drawn, and in a transient run before the
  // time changes. after_draw must have run since the last frame, as it moves surface_frame and
  // time_index on.
  if (is_animation_transient()) {
    if (surfaces_from_flipbook(r)) fix_calc_surfaces(r.surface_frame, 0, &r.changed, 0);
    next_time(r);
  } else if (surfaces_from_flipbook(r)) {
    fix_calc_surfaces(r.surface_frame, 0, &r.changed, 1);
  }
}

void after_draw(Run &r) {
  // Uses the number of the frame just drawn, the one given to fix_calc_surfaces, so it must come
  // before the increment.
  if (surfaces_from_flipbook(r)) back_calc_surfaces(r.surface_frame);
  r.surface_frame++;
  if (is_animation_transient()) r.time_index += r.direction;
}

// Records the frame just drawn: times copies into a movie, or one file.
// false when the recorder or the writer failed.
bool record(Run &r, int k, int s, int times) {
  if (!r.recording) {
    // An empty name keeps run_shell from passing on a file of an earlier run state; the command
    // still runs, with an empty argument.
    r.file_name[0] = '\0';
    return true;
  }
  if (r.movie) {
    snprintf(r.file_name, sizeof r.file_name, "%s%s", r.prefix, extension_of(r.format));
    // A movie holds a keyframe by recording the same picture several times, so a count of 0 adds
    // no picture. Single files ignore the count and are written once.
    for (int i = 0; i < times; i++) {
      int bad = 0;
      if (r.format == IMG_AVI) bad = record_avi_frame(1, r.w, r.h) != 0;
      else if (r.format == IMG_MPEG) bad = record_mpeg_frame(r.w, r.h) != 0;
      else bad = record_sqv_frame(r.w, r.h) != 0;
      if (bad) return false;
    }
    return true;
  }
  keyframe_frame_name(r.file_name, sizeof r.file_name, r.prefix, r.sequential, ++r.file_number, k,
                      s, "");
  // With a second graphics display the run draws there and counts one
  // display; the writer takes the second display's bounds only while the
  // count says two, else it read the main window's size from the corner of
  // the second display's picture.
  const int count = Dpy_cnt;
  Dpy_cnt = r.saved_dpy_cnt;
  const bool written = output_drivers(r.format, r.file_name) != -1;
  Dpy_cnt = count;
  return written;
}

void run_shell(const Run &r) {
  if (!r.shell_flag) return;
  // The last file name is added as one quoted argument. system waits, so the next frame starts
  // after the command ends. Its own exit status is not looked at, and a failure to start it does
  // not stop the run.
  const std::string cmd = std::string(r.shell) + " " + shell_quoted(r.file_name);
  if (system(cmd.c_str()) == -1) perror("keyframe shell command");
}

// Polls the graphics window's keys between sub-frames: 'a' or 'A' aborts.
bool key_abort() {
  // Without a key source there is nothing to poll. The loop takes keys until none are left, so
  // other keys pressed during a run are discarded.
  if (Batch_mode || !Movmnt_windep.next_key) return false;
  int code = 0, kind = 0;
  for (int got; (got = Movmnt_windep.next_key(&code, &kind)) != 0;)
    if (got == 1 && kind == 2 && (code == 'a' || code == 'A')) return true;
  return false;
}

void status(const Run &r, int k) {
  char text[120];
  if (r.recording)
    snprintf(text, sizeof text, "** Keyframe %d to %d **, Frame %d of %d", k, k + 1,
             r.frame_counter, r.total);
  else
    snprintf(text, sizeof text, "** Keyframe %d to %d **", k, k + 1);
  set_working_cursor(text);
}

void redraw_after() {
  if (Num_active_viewports == 1)
    display_all();
  else
    viewports_display_all();
}

// The end of a run whose frames started (or were about to); false when the
// movie being recorded could not be completed.
bool finish(Run &r) {
  // The factors go back first, while the parts they belong to can be rebuilt before the closing
  // redraw below.
  if (r.mode_set_up)
    for (int i = 0; i < Num_p_loaded && i < (int)r.saved_factors.size(); i++) {
      Part_rec *p = parts[i];
      if (!mode_part(p)) continue;
      p->attributes[SLOT_DISPLACE_FACTOR] = r.saved_factors[(size_t)i];
      rebuild(p);
    }
  // The display count and the current display must be back before the window is left and the scene
  // redrawn, since the run may have drawn on the second display with the count set to one.
  Dpy_cnt = r.saved_dpy_cnt;
  Dpy_current = r.saved_dpy_current;
  if (Dpy_cnt == 2) {
    int code = 0, d = Dpy_current;
    gwin_gl_curwin(&code, 1, &d);
    fix_up_viewport(1);
  }
  if (r.window_entered) handle_animation_window(r.x0, r.x1, r.y0, r.y1, 0, ANIM_WINDOW_RECORD);
  if (r.pbuffer && Anim_window.set_pbuffer_rendering) Anim_window.set_pbuffer_rendering(0);
  Box_mode = 0;
  unset_working_cursor();
  if (Do_realtime_clips != -1) update_after_realtime_clips();
  for (int v = 0; v < KEYF_VIEWPORTS; v++)
    if (Viewports[v].in_use && Viewports[v].two_d && visible(Viewport_current))
      recheck_all_parts_against_2d_viewport(v);
  redraw_after();
  showtext();
  freeimgscrbuf();
  // Reads the present settings and puts back just the two fields that the run changed, so any
  // other image setting that a keyframe command altered stays altered.
  Image_settings_rec s;
  image_settings_io(0, &s);
  s.to_file = r.image.to_file;
  s.window_size = r.image.window_size;
  image_settings_io(1, &s);
  Ani_is_running = 0;
  front_animate(false);
  int stopped = 0;
  // Closing the recorder completes the movie and can fail. The rest of the clean-up still runs,
  // and the failure is reported through the answer.
  if (r.recorder_started) {
    if (r.format == IMG_AVI) stopped = stop_avi_output(1, 1, r.w, r.h, r.total);
    else if (r.format == IMG_MPEG) stopped = stop_mpeg_output();
    else stopped = stop_sqv_output();
  }
  Play_file_no_update = r.saved_no_update;
  animation_is_not_transient();
  return stopped == 0;
}

// Undoes what a run set up before its frames started.
void stop_early(Run &r) {
  // Serves every failure between the start of the run and the first frame. It does not touch the
  // saved display values, because they are filled after its last call; a new early exit placed
  // further down would need finish instead.
  Image_settings_rec s;
  image_settings_io(0, &s);
  s.to_file = r.image.to_file;
  s.window_size = r.image.window_size;
  image_settings_io(1, &s);
  if (r.pbuffer && Anim_window.set_pbuffer_rendering) Anim_window.set_pbuffer_rendering(0);
  if (r.window_entered) handle_animation_window(r.x0, r.x1, r.y0, r.y1, 0, ANIM_WINDOW_RECORD);
  Ani_is_running = 0;
  front_animate(false);
  Command_proc_err = 1;
}

// The end of a transient run (also after an abort): the flipbook surfaces
// once more and the time the run started from.
void end_time(Run &r, bool back) {
  if (surfaces_from_flipbook(r)) {
    // After an abort, prepare_next has already made a surface step that no draw followed, so
    // back_calc_surfaces is still owed. At the normal end after_draw has made that call, and back
    // is false.
    if (back) back_calc_surfaces(r.surface_frame);
    fix_final_calc_surfaces(1);
  }
  if (is_animation_transient()) change_timesteps(r.saved_time, 0);
}

// The keyframe range, checked against the list; false with its message.
bool range(Run &r) {
  const int n = Animation_attr.keyframes_defined;
  r.first = (int)r.global[ANIM_RUN_FROM];
  r.last = (int)r.global[ANIM_RUN_TO];
  if (r.first < 1 || r.last > n || r.first > r.last || r.last >= (int)Keyframes.size()) {
    char text[160];
    snprintf(text, sizeof text,
             "The keyframes to run (%d to %d) must lie within the %d keyframes defined.", r.first,
             r.last, n);
    disperr(text);
    return false;
  }
  // The last keyframe's sub-frames lead beyond the range and are not played. Keyframes 1 to 3 with
  // 4 and 2 sub-frames between them give 3 + 4 + 2 = 9 frames.
  r.total = r.last - r.first + 1;
  for (int k = r.first; k < r.last; k++) r.total += Keyframes[(size_t)k].key.between_frames;
  // If keyframe 1 has 4 sub-frames, a run from keyframe 2 has offset 1 + 4 = 5. Its first
  // sequential file is then number 6, the same number a full run gives that frame.
  r.offset = 0;
  if (r.first != 1) {
    r.offset = r.first - 1;
    for (int k = 1; k < r.first; k++) r.offset += Keyframes[(size_t)k].key.between_frames;
  }
  return true;
}

void set_up_time(Run &r) {
  const float *g = r.global;
  // Must be read before change_timesteps below moves the current time; end_time returns to it.
  r.saved_time = Current_time;
  animation_is_transient();
  float first;
  if (g[ANIM_SPECIFY_TIME_AS] == 1.0f) {
    r.tbegin = g[ANIM_BEGIN_TIME_STEP];
    r.tend = g[ANIM_END_TIME_STEP];
    // Steps beyond the time line are held to it.
    const float top = Time_tot_steps > 0 ? (float)(Time_tot_steps - 1) : 0.0f;
    r.tbegin = std::max(0.0f, std::min(r.tbegin, top));
    r.tend = std::max(0.0f, std::min(r.tend, top));
  } else {
    r.tbegin = g[ANIM_BEGIN_SIMTIME];
    r.tend = g[ANIM_END_SIMTIME];
  }
  if (g[ANIM_SPECIFY_STEP_BY] == 1.0f)
    r.tstep = g[g[ANIM_SPECIFY_TIME_AS] == 1.0f ? ANIM_STEP_BY : ANIM_STEP_SIMTIME];
  else
    r.tstep = r.total > 1 ? (r.tend - r.tbegin) / (float)(r.total - 1) : 0.0f;
  first = frame_time(r, r.tbegin);
  change_timesteps(first, 0);
}

}  // namespace

// Plays the keyframes of the run range: 1 when done, 0 when there are none, -1 on failure or
// abort, with Command_proc_err set. The range is checked before anything is changed. Later set-up
// failures leave through stop_early; once the frame loop is entered, every way out passes through
// finish.
int run_keyframe_animation(int from_command) {
  if (Animation_attr.keyframes_defined < 1) return 0;
  Run r;
  r.from_command = from_command;
  get_global_animation_attributes(r.global);
  if (!range(r)) {
    Command_proc_err = 1;
    return -1;
  }
  Animation_abort = 0;
  image_settings_io(0, &r.image);
  {
    // The run changes a copy; r.image keeps the settings as found, both for restoring them and as
    // the source of the recording format.
    Image_settings_rec s = r.image;
    s.to_file = 1;
    s.window_size = 0;
    image_settings_io(1, &s);
  }
  front_animate(true);
  Ani_is_running = 1;
  float rec[KEYF_RECORDER_WORDS];
  get_recorder_attributes(rec, r.prefix);
  r.recording = rec[KEYF_RECORD] == 1.0f;
  r.sequential = our_rint(rec[KEYF_FILE_NUMBER]) == 1;
  r.format = r.image.format;
  r.movie = r.format == IMG_SPROLIX || r.format == IMG_MPEG || r.format == IMG_AVI;
  r.file_number = r.offset;
  if (r.recording && !check_files(r)) {
    stop_early(r);
    return -1;
  }
  run_rectangle(r);
  if (Keyf_render_offscreen && r.recording && Anim_window.set_pbuffer_rendering) {
    Anim_window.set_pbuffer_rendering(1);
    r.pbuffer = true;
  }
  handle_animation_window(r.x0, r.x1, r.y0, r.y1, 1, ANIM_WINDOW_RECORD);
  r.window_entered = true;
  // Cleared at the start of the run, so a nonzero value here was raised during the set-up. The
  // window has been entered by now and stop_early leaves it again.
  if (Animation_abort) {
    disperr("System can not allocate a pbuffer for offscreen rendering - Animation aborted");
    stop_early(r);
    return -1;
  }
  if (r.recording && r.movie) {
    int bad = 0;
    const char *what = "";
    if (r.format == IMG_MPEG) {
      bad = start_mpeg_output(r.w, r.h, r.prefix, 0, from_command) != 0;
      what = "MPEG";
    } else if (r.format == IMG_AVI) {
      bad = start_avi_output(1, 1, r.w, r.h, r.prefix, 0, r.total, from_command) != 0;
      what = "AVI";
    } else {
      bad = start_sqv_output(r.w, r.h, r.prefix, 0, r.total, r.image.sprolix_type, r.image.quality,
                             from_command) != 0;
      what = "Sprolix";
    }
    if (bad) {
      char text[160];
      snprintf(text, sizeof text,
               "Error starting %s animation.  Please check the text\nport for further information.",
               what);
      stop_early(r);
      disperr(text);
      return -1;
    }
    r.recorder_started = true;
  }
  if (Box_mode_toggle) Box_mode = 1;
  // Saved before the switch below changes them, and after the last early exit, so from here on
  // finish is the one that restores them.
  r.saved_dpy_cnt = Dpy_cnt;
  r.saved_no_update = Play_file_no_update;
  r.saved_dpy_current = Dpy_current;
  Play_file_no_update = 0;
  // The second display takes over the main window's transforms, and the count is set to one so
  // that drawing treats it as the sole display.
  if (Dpy_cnt == 2) {
    int code = 0, d = 1;
    gwin_gl_curwin(&code, 1, &d);
    Dpy_current = 1;
    copy_transforms_from_root_window(1);
    Dpy_cnt = 1;
  }
  if (gwin_gl_ready()) {
    glClear(GL_COLOR_BUFFER_BIT);
    swapbuffers();
  }
  showtext();
  animation_is_not_transient();
  r.transient = r.global[ANIM_USE_TRANSIENT_DATA] != 0.0f;
  if (r.transient) set_up_time(r);
  if (Anitrt) {
    // The traces are advanced past the frames before the range, so a run that starts at a later
    // keyframe shows them as far along as a full run would.
    init_ani_trace();
    for (int i = 0; i < r.offset; i++) update_atraces();
  }
  if (flipbook_is_loaded() && Flprun && Flpaut) {
    float lo = 0, hi = 0;
    get_minmax_flipbook_time(&lo, &hi);
    set_flipbook_time(lo, hi, 1);
    for (int i = 0; i < r.offset - 1; i++) increment_flipbook();
    up_down_one_frame_flipbook(-1);
  }
  int result = 1;
  Plane_steps plane;
  for (int k = r.first; k <= r.last; k++) {
    const Keyframe_rec &key = Keyframes[(size_t)k].key;
    const int n = key.between_frames;
    r.frame_counter++;
    if (k < r.last) status(r, k);
    const int ran = run_keyframe_commands(k, &r.shell_flag, r.shell, sizeof r.shell, &r.mode_steps);
    // Follows the commands because one of them may have given the step count.
    set_up_modes(r);
    if (ran) {
      // Commands can change the animation settings, whether time is transient included, so both
      // are taken afresh before the frame is drawn.
      get_global_animation_attributes(r.global);
      if (r.global[ANIM_USE_TRANSIENT_DATA] != 0.0f) animation_is_transient();
      else animation_is_not_transient();
      if (Txttog) showtext();
    }
    // Applied after the commands, so the keyframe's stored views win over any view change a
    // command made.
    views_at(k, 0, n, true);
    if (!flipbook_running() && Keyf_use_interactive_parts == 1) {
      animate_iso_part_update(k, 0, 0);
      animate_clip_part_update(k, 0, 0);
      if (Txtdyn) load_dynamic_strings();
    }
    draw_animation_frame();
    after_draw(r);
    if (!record(r, k, 0, key.hold)) {
      result = -1;
      break;
    }
    run_shell(r);
    // The last keyframe is drawn and recorded but has no sub-frames to play.
    if (k == r.last) {
      end_time(r, false);
      break;
    }
    // Called at s 0 to compute the increments that the sub-frames below use.
    plane_at(k, 0, n, &plane);
    prepare_next(r);
    bool aborted = false, failed = false;
    for (int s = 1; s <= n; s++) {
      r.frame_counter++;
      if (r.recording) status(r, k);
      mode_frame(r);
      // Keys are looked at before each sub-frame, so a keyframe without sub-frames offers no
      // chance to abort. The frame was counted but is neither drawn nor recorded.
      if (key_abort()) {
        aborted = true;
        break;
      }
      views_at(k, s, n, true);
      plane_at(k, s, n, &plane);
      if (!flipbook_running() && Keyf_use_interactive_parts == 1) {
        animate_iso_part_update(k, s, n);
        animate_clip_part_update(k, s, n);
        if (Txtdyn) load_dynamic_strings();
      }
      draw_animation_frame();
      after_draw(r);
      if (!record(r, k, s, 1)) {
        failed = true;
        break;
      }
      run_shell(r);
      prepare_next(r);
    }
    if (aborted) {
      Command_proc_err = 1;
      end_time(r, true);
      result = -1;
      break;
    }
    if (failed) {
      result = -1;
      break;
    }
  }
  // A movie that could not be completed makes the run fail even when every frame was drawn.
  if (!finish(r)) result = -1;
  if (result == -1) Command_proc_err = 1;
  return result;
}

int clear_back_to_keyframe(int k) {
  Animation_attr_rec &a = Animation_attr;
  // With 5 keyframes, 0 to 4 are accepted: k is the last one to keep, and 5 would delete nothing.
  // With none defined, just 0 passes.
  if (k < 0 || (k >= a.keyframes_defined && a.keyframes_defined > 0) ||
      (a.keyframes_defined == 0 && k != 0)) {
    disperr("anim_keyframe: Incorrect keyframe number for this operation.");
    Command_proc_err = 1;
    return -1;
  }
  if (a.current_keyframe >= k) {
    a.current_keyframe = k;
    // Every deleted keyframe's changes go, the old last keyframe's too, so
    // that a keyframe made again under one of these numbers starts clean.
    for (int j = std::max(k, 0); j <= a.keyframes_defined && j < (int)Keyframes.size(); j++)
      for (Keyframe_view_rec &v : Keyframes[(size_t)j].key.Vkey) v.change_count = 0;
    a.global[ANIM_RUN_TO] = (float)k;
    // The start must not lie beyond the new end: a range of 4 to 5 cut back to 2 becomes 2 to 2.
    if (a.global[ANIM_RUN_TO] < a.global[ANIM_RUN_FROM]) a.global[ANIM_RUN_FROM] = a.global[ANIM_RUN_TO];
    a.keyframes_defined = k;
  }
  // Shows the scene at the new last keyframe by running a range of that one keyframe with
  // recording off, then puts both settings back. With k = 0 no keyframe is left, and the run
  // answers 0 without drawing.
  const float from = a.global[ANIM_RUN_FROM];
  const float record = a.recorder[KEYF_RECORD];
  a.recorder[KEYF_RECORD] = 0.0f;
  a.global[ANIM_RUN_FROM] = a.global[ANIM_RUN_TO];
  const int result = run_keyframe_animation(0);
  a.global[ANIM_RUN_FROM] = from;
  a.recorder[KEYF_RECORD] = record;
  return result;
}

void keyframe_test_time() {
  struct timeval t0, t1;
  gettimeofday(&t0, nullptr);
  run_keyframe_animation(0);
  gettimeofday(&t1, nullptr);
  // The microsecond difference may be negative and is evened out by the seconds: from 1.9 to 2.1
  // it is 1 - 0.8 = 0.2. The time is wall clock time and includes any recording the settings ask
  // for.
  printf("time in seconds = %f\r\n",
         (double)(t1.tv_sec - t0.tv_sec) + (double)(t1.tv_usec - t0.tv_usec) / 1e6);
  Performance_alpha = 0;
}
