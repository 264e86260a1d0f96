// Flipbook dynamic surfaces (see flipbook_dynamic.h).  Owns the dynamic
// tables, the capture switch and the present switch.  A part's kind is
// decided from the part each time: isosurfaces and IJK or XYZ clips use the
// value pair, plane clips the plane record, line clips the line record; a
// flag is only ever set together with the record its kind needs.
#include "anim/flipbook_dynamic.h"
#include "base/real_text.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/screen.h"
#include "client/command_dlog.h"
#include "derived/clip.h"
#include "derived/clip_realtime.h"
#include "derived/ijk_sweep.h"
#include "derived/iso.h"
#include "interact/plane_tool.h"
#include "model/anim_state.h"
#include "model/viewports.h"
#include "palette/annot_codes.h"

// Records how isosurfaces and clips move while capture is on, as a first and a last position for
// each part, and plays that motion back over the pages of a flipbook. Entries come from the
// capture calls or from replayed command lines, and record_lines turns captured entries back into
// such lines. For page i, fix_calc_surfaces moves the parts from their first position and
// back_calc_surfaces returns them; the two need the same i, since steps are measured from the
// start and not from the previous page. Per-page delta attributes of parts take the same route
// through these functions.
static const char Source[] = "flipbook_dynamic";

// These tables are indexed by position in parts, not by part number. The line and plane records
// are heap blocks owned here and released through forget.
int Flipbook_dynamic_flag[MAX_PARTS];
float Flipbook_dynamic_value[MAX_PARTS][2];
Flipbook_dynamic_line_rec *Flipbook_dynamic_line[MAX_PARTS];
Flipbook_dynamic_plane_rec *Flipbook_dynamic_plane[MAX_PARTS];
int Flipbook_capture_on = 0;
// Goes to 1 with each new entry and back to 0 in flipbook_dynamic_clear; forgetting a single part
// leaves it as it is.
int Flipbook_dynamic_present = 0;

// Attribute slots of the per-page delta: one value for an isosurface, three consecutive components
// x, y, z for a clip.
enum { ISO_SLOT_DELTA = 53, CLIP_SLOT_DELTA = 59 };

// The part number each entry was captured for: deleting a part closes the
// gap in the part table, and an entry must not pass to the part that moves
// into its index.
static int Dyn_number[MAX_PARTS];

namespace {

// IJK and XYZ share the value pair but stay separate kinds, because an IJK position is rounded to
// a whole number and has its own update call.
enum Dyn_kind { DYN_NONE, DYN_ISO, DYN_IJK, DYN_XYZ, DYN_PLANE, DYN_LINE };

Part_rec *part_at(int i) { return i >= 0 && i < Num_p_loaded ? parts[i] : nullptr; }

// Turns a part number into an index through Part_cross; -1 when the number is out of range or no
// loaded part stands there.
int index_of(int number) {
  if (number < 1 || number >= MAX_PART_NUMBER) return -1;
  int i = Part_cross[number];
  return part_at(i) ? i : -1;
}

// A null part or one without attributes is DYN_NONE, and so is a clip whose tool is none of the
// four listed.
Dyn_kind kind_of(const Part_rec *p) {
  if (!p || !p->attributes) return DYN_NONE;
  if (p->type == PART_ISOSURFACE) return DYN_ISO;
  if (p->type != PART_CLIP) return DYN_NONE;
  switch ((int)p->attributes[SLOT_CLIP_TOOL]) {
    case CLIP_TOOL_IJK: return DYN_IJK;
    case CLIP_TOOL_XYZ: return DYN_XYZ;
    case CLIP_TOOL_PLANE: return DYN_PLANE;
    case CLIP_TOOL_LINE: return DYN_LINE;
    default: return DYN_NONE;
  }
}

void free_plane(Flipbook_dynamic_plane_rec *plane) {
  if (!plane) return;
  for (Flipbook_plane_move_rec *m = plane->moves; m;) {
    // The link is read before the free, as the node is gone afterwards.
    Flipbook_plane_move_rec *next = m->next;
    free(m);
    m = next;
  }
  free(plane);
}

// The value pair is left alone: with the flag at 0 nobody reads it, and the next capture
// overwrites both halves.
void forget(int i) {
  Flipbook_dynamic_flag[i] = 0;
  Dyn_number[i] = 0;
  free_plane(Flipbook_dynamic_plane[i]);
  Flipbook_dynamic_plane[i] = nullptr;
  free(Flipbook_dynamic_line[i]);
  Flipbook_dynamic_line[i] = nullptr;
}

void copy3(float *to, const float *from) { memcpy(to, from, 3 * sizeof(float)); }

// Adds at the tail, because place_dynamic replays the moves in list order and a different order
// can give a different plane. When allocation fails the list is unchanged.
bool append_move(Flipbook_dynamic_plane_rec *plane, int kind, const float amounts[3]) {
  auto *m = (Flipbook_plane_move_rec *)calloc(1, sizeof(Flipbook_plane_move_rec));
  if (!m) {
    report_alloc_failure(__LINE__, Source, "append_move");
    return false;
  }
  m->kind = kind;
  copy3(m->amounts, amounts);
  // Walking the address of the link lets an empty list take the same path as a filled one.
  Flipbook_plane_move_rec **at = &plane->moves;
  while (*at) at = &(*at)->next;
  *at = m;
  return true;
}

// Captured motion applies only while pages are being loaded and some entry has been made;
// otherwise isosurfaces follow their delta attribute.
bool generating() { return (Loading_flipbook || Loading_flippix) && Flipbook_dynamic_present; }

bool movable(const Part_rec *p) { return p && !p->group && p->attributes; }
// Deltas are stricter than captured motion: the part must also be no copy and be active.
bool delta_movable(const Part_rec *p) {
  return movable(p) && p->copy_of == 0 && p->attributes[SLOT_ACTIVE] == 1.0f;
}
// Reads p->type first, so p must not be null; the page loops skip null parts before calling. The
// same holds for clip_delta.
bool iso_delta(const Part_rec *p) {
  return p->type == PART_ISOSURFACE && delta_movable(p) && p->attributes[ISO_SLOT_DELTA] != 0.0f;
}
bool clip_delta(const Part_rec *p) {
  if (p->type != PART_CLIP || !delta_movable(p)) return false;
  const float *a = p->attributes;
  return a[CLIP_SLOT_DELTA] != 0.0f || a[CLIP_SLOT_DELTA + 1] != 0.0f ||
         a[CLIP_SLOT_DELTA + 2] != 0.0f;
}

// The server learns the part's new state: a full rebuild (mode 1) or the
// position update alone.
void update_part(int i, Dyn_kind kind, int mode) {
  Part_rec *p = parts[i];
  if (mode == 1) {
    if (kind == DYN_ISO)
      modify_iso_part(p->number);
    else
      modify_clip_part(p->number);
  } else if (kind == DYN_ISO) {
    update_iso_value(i, 0);
  } else if (kind == DYN_IJK) {
    update_ijk_coords(i, 0);
  } else {
    // DYN_NONE arrives here too: a cylinder clip moved by its delta has no captured kind but still
    // needs its coordinates sent.
    update_clip_coords(i, 0);
  }
}

// Slots 63..71 of a plane clip from the first three corners.
void put_corners(float *a, const float c[4][3]) {
  copy3(a + SLOT_TOOL_P1, c[0]);
  copy3(a + SLOT_TOOL_P2, c[1]);
  copy3(a + SLOT_TOOL_P3, c[2]);
}

// The delta vector times factor added to the tool points a clip's tool moves.
void shift_clip(float *a, float factor) {
  // Line and plane tools move three points, the tools from cylinder to revolution one, others
  // none. With a z delta of 0.5 and factor 4 each moved point gains 2 in z, and factor -4 takes it
  // away again. The range test relies on the numeric order of the tool constants.
  const int tool = (int)a[SLOT_CLIP_TOOL];
  const int points = tool == CLIP_TOOL_LINE || tool == CLIP_TOOL_PLANE ? 3
                     : tool >= CLIP_TOOL_CYLINDER && tool <= CLIP_TOOL_REVOLUTION ? 1
                                                                                  : 0;
  for (int k = 0; k < points; k++)
    for (int c = 0; c < 3; c++) a[SLOT_TOOL_P1 + 3 * k + c] += a[CLIP_SLOT_DELTA + c] * factor;
}

// The part at index i at fraction s of its way (plane moves scaled by s).
void place_dynamic(int i, Dyn_kind kind, float step_fraction, int frame) {
  float *a = parts[i]->attributes;
  const float first = Flipbook_dynamic_value[i][0], last = Flipbook_dynamic_value[i][1];
  // The distance counts from the first position. With values 10 to 30 over 5 pages, step_fraction
  // is 0.25 and frame 2 gives 20 * 0.25 * 2 = 10, hence 20.
  const float moved = (last - first) * step_fraction * (float)frame;
  const float s = step_fraction * (float)frame;
  switch (kind) {
    // The value kinds add to what the attribute holds, so the part must stand at its first value
    // on entry; a second call without a return in between would move it twice.
    case DYN_ISO: a[ISO_SLOT_VALUE] += moved; break;
    // Planes of a grid have whole indices: going from 1 to 8 over 5 pages, frame 1 gives 2.75,
    // which becomes 3.
    case DYN_IJK: a[CLIP_SLOT_VALUE] = (float)our_rint(a[CLIP_SLOT_VALUE] + moved); break;
    case DYN_XYZ: a[CLIP_SLOT_VALUE] += moved; break;
    case DYN_LINE: {
      const Flipbook_dynamic_line_rec *l = Flipbook_dynamic_line[i];
      // Computed from the stored ends alone, so the current tool points do not matter.
      for (int c = 0; c < 3; c++) {
        a[SLOT_TOOL_P1 + c] = l->start1[c] + (l->end1[c] - l->start1[c]) * s;
        a[SLOT_TOOL_P2 + c] = l->start2[c] + (l->end2[c] - l->start2[c]) * s;
      }
      break;
    }
    case DYN_PLANE: {
      const Flipbook_dynamic_plane_rec *pl = Flipbook_dynamic_plane[i];
      float c[4][3];
      // Works on a copy, since every page starts again from the stored corners.
      memcpy(c, pl->start, sizeof c);
      const int flat = Viewports[Viewport_current].two_d;
      for (const Flipbook_plane_move_rec *m = pl->moves; m; m = m->next) {
        // Each move is scaled by s and all are applied in turn: at s = 0.5, amounts of 4 and then
        // 30 act as 2 and then 15, rather than the first in full and the second not at all. The
        // scaled locals leave the recorded amounts intact for the next page.
        float rx = m->amounts[0] * s, ry = m->amounts[1] * s, rz = m->amounts[2] * s;
        modify_plane_coordinates(m->kind, 0, 0, 0, 0, c[0], c[1], c[2], c[3], &rx, &ry, &rz, 1, 1,
                                 flat);
      }
      put_corners(a, c);
      break;
    }
    case DYN_NONE: break;
  }
}

// Puts the captured part at index i at its first (end 0) or last position.
void place_end(int i, Dyn_kind kind, int end) {
  // Assigns positions outright, so it works from any current state and may be repeated.
  float *a = parts[i]->attributes;
  switch (kind) {
    case DYN_ISO: a[ISO_SLOT_VALUE] = Flipbook_dynamic_value[i][end]; break;
    case DYN_IJK:
    case DYN_XYZ: a[CLIP_SLOT_VALUE] = Flipbook_dynamic_value[i][end]; break;
    case DYN_LINE: {
      const Flipbook_dynamic_line_rec *l = Flipbook_dynamic_line[i];
      copy3(a + SLOT_TOOL_P1, end ? l->end1 : l->start1);
      copy3(a + SLOT_TOOL_P2, end ? l->end2 : l->start2);
      break;
    }
    case DYN_PLANE: put_corners(a, end ? Flipbook_dynamic_plane[i]->end : Flipbook_dynamic_plane[i]->start); break;
    case DYN_NONE: break;
  }
}

// The captured kind of the part at index i when its flag is set and its
// record is there, else DYN_NONE.
Dyn_kind dynamic_kind(int i) {
  if (!Flipbook_dynamic_flag[i]) return DYN_NONE;
  Part_rec *p = part_at(i);
  // A differing number means another part now occupies this index, so the entry counts as absent.
  // Grouped parts are passed over as well. The caller keeps i below MAX_PARTS.
  if (!movable(p) || Dyn_number[i] != p->number) return DYN_NONE;
  Dyn_kind k = kind_of(p);
  // The kind follows the part as it is now: if a plane clip was captured and its tool later became
  // a line, there is no line record to read.
  if ((k == DYN_LINE && !Flipbook_dynamic_line[i]) || (k == DYN_PLANE && !Flipbook_dynamic_plane[i]))
    return DYN_NONE;
  return k;
}

void record_lines() {
  char line[400];
  for (int i = 0; i < MAX_PARTS; i++) {
    Dyn_kind k = dynamic_kind(i);
    if (k == DYN_NONE) continue;
    const int n = parts[i]->number;
    if (k == DYN_ISO || k == DYN_IJK || k == DYN_XYZ) {
      snprintf(line, sizeof line, "anim_flipbook: dynamic_value %d %s %s", n,
               real_text(Flipbook_dynamic_value[i][0], "%f").c,
               real_text(Flipbook_dynamic_value[i][1], "%f").c);
      cmdrec(line);
    } else if (k == DYN_PLANE) {
      const Flipbook_dynamic_plane_rec *pl = Flipbook_dynamic_plane[i];
      // Corner 1 has to come first, because replaying it discards the old entry and creates the
      // record that corners 2 to 4 fill.
      for (int c = 0; c < 4; c++) {
        snprintf(line, sizeof line, "anim_flipbook: dynamic_plane %d %d %s %s %s %s %s %s", n,
                 c + 1, real_text(pl->start[c][0], "%f").c, real_text(pl->start[c][1], "%f").c,
                 real_text(pl->start[c][2], "%f").c, real_text(pl->end[c][0], "%f").c,
                 real_text(pl->end[c][1], "%f").c, real_text(pl->end[c][2], "%f").c);
        cmdrec(line);
      }
      // Moves follow the corners: a move line without a plane record is ignored, and corner 1
      // would wipe moves already replayed.
      for (const Flipbook_plane_move_rec *m = pl->moves; m; m = m->next) {
        snprintf(line, sizeof line, "anim_flipbook: move_dynamic_plane %d %d %s %s %s", n, m->kind,
                 real_text(m->amounts[0], "%f").c, real_text(m->amounts[1], "%f").c,
                 real_text(m->amounts[2], "%f").c);
        cmdrec(line);
      }
    } else {
      const Flipbook_dynamic_line_rec *l = Flipbook_dynamic_line[i];
      snprintf(line, sizeof line, "anim_flipbook: dynamic_line %d 1 %s %s %s %s %s %s", n,
               real_text(l->start1[0], "%f").c, real_text(l->start1[1], "%f").c,
               real_text(l->start1[2], "%f").c, real_text(l->end1[0], "%f").c,
               real_text(l->end1[1], "%f").c, real_text(l->end1[2], "%f").c);
      cmdrec(line);
      snprintf(line, sizeof line, "anim_flipbook: dynamic_line %d 2 %s %s %s %s %s %s", n,
               real_text(l->start2[0], "%f").c, real_text(l->start2[1], "%f").c,
               real_text(l->start2[2], "%f").c, real_text(l->end2[0], "%f").c,
               real_text(l->end2[1], "%f").c, real_text(l->end2[2], "%f").c);
      cmdrec(line);
    }
  }
}

}  // namespace

// ---- capture -------------------------------------------------------------------------

void flipbook_dynamic_surface_value(int i, float value) {
  if (!Flipbook_capture_on || !part_at(i)) return;
  // Only the first call of a capture sets the starting value: values 10, 12, 15 leave the pair 10
  // and 15, and the stop at 12 is not kept.
  if (!Flipbook_dynamic_flag[i]) Flipbook_dynamic_value[i][0] = value;
  Flipbook_dynamic_value[i][1] = value;
  Flipbook_dynamic_flag[i] = 1;
  Dyn_number[i] = parts[i]->number;
  Flipbook_dynamic_present = 1;
}

// Returns 1 when the position was stored, else 0. The start points count only when a record is
// begun; later calls just move the end.
int flipbook_dynamic_clipline_value(int number, const float start1[3], const float start2[3],
                                    const float p1[3], const float p2[3]) {
  int i = index_of(number);
  if (!Flipbook_capture_on || i < 0) return 0;
  Flipbook_dynamic_line_rec *l = Flipbook_dynamic_line[i];
  // The flag alone is not enough: it may have been set by a value capture before the part's tool
  // became a line, with no line record made.
  if (!Flipbook_dynamic_flag[i] || !l) {
    free(l);
    l = (Flipbook_dynamic_line_rec *)calloc(1, sizeof(Flipbook_dynamic_line_rec));
    if (!l) {
      report_alloc_failure(__LINE__, Source, "flipbook_dynamic_clipline_value");
      return 0;
    }
    copy3(l->start1, start1);
    copy3(l->start2, start2);
    Flipbook_dynamic_line[i] = l;
  }
  copy3(l->end1, p1);
  copy3(l->end2, p2);
  Flipbook_dynamic_flag[i] = 1;
  Dyn_number[i] = number;
  Flipbook_dynamic_present = 1;
  return 1;
}

void flipbook_dynamic_clipplane_value(int number, const float start[4][3],
                                      const float corners[4][3], int kind,
                                      const float amounts[3]) {
  int i = index_of(number);
  if (!Flipbook_capture_on || i < 0) return;
  Flipbook_dynamic_plane_rec *pl = Flipbook_dynamic_plane[i];
  if (!Flipbook_dynamic_flag[i] || !pl) {
    free_plane(pl);
    pl = (Flipbook_dynamic_plane_rec *)calloc(1, sizeof(Flipbook_dynamic_plane_rec));
    if (!pl) {
      // The old record has been freed, so the table must not keep its address.
      Flipbook_dynamic_plane[i] = nullptr;
      report_alloc_failure(__LINE__, Source, "flipbook_dynamic_clipplane_value");
      return;
    }
    memcpy(pl->start, start, sizeof pl->start);
    Flipbook_dynamic_plane[i] = pl;
  }
  memcpy(pl->end, corners, sizeof pl->end);
  // Every call adds a node, so amounts must describe this one move and not the total so far;
  // replay applies them one after another.
  append_move(pl, kind, amounts);
  Flipbook_dynamic_flag[i] = 1;
  Dyn_number[i] = number;
  Flipbook_dynamic_present = 1;
}

void flipbook_dynamic_clip_moved(int tool, const float start[4][3], const float now[4][3],
                                 int kind, const float amounts[3]) {
  // A part of -1 means no clip part is being moved. For a line, the first two corners serve as its
  // end points and kind and amounts go unused; other tools record nothing.
  if (!Flipbook_capture_on || Realtime_clip_ext_part == -1) return;
  if (tool == CLIP_TOOL_LINE)
    flipbook_dynamic_clipline_value(Realtime_clip_ext_part, start[0], start[1], now[0], now[1]);
  else if (tool == CLIP_TOOL_PLANE)
    flipbook_dynamic_clipplane_value(Realtime_clip_ext_part, start, now, kind, amounts);
}

void flipbook_dynamic_clear() {
  for (int i = 0; i < MAX_PARTS; i++) forget(i);
  Flipbook_dynamic_present = 0;
}

// Mode 0 reads the switch into *value, mode 1 sets it from *value, and other modes do nothing.
void flipbook_dynamic_surfaces(int *value, int mode) {
  if (mode == 0) {
    *value = Flipbook_capture_on;
    return;
  }
  if (mode != 1) return;
  // Only the change from off to on starts afresh. Any other setting keeps the entries and, with
  // the recorder running, writes them out as lines.
  if (!Flipbook_capture_on && *value == 1)
    flipbook_dynamic_clear();
  else if (Recrdr && Flipbook_dynamic_present)
    record_lines();
  Flipbook_capture_on = *value;
}

// ---- replay --------------------------------------------------------------------------

void flipbook_dynamic_surf_command(int number, int index, float x1, float y1, float z1, float x2,
                                   float y2, float z2) {
  // Replay does not depend on the capture switch.
  int i = index_of(number);
  if (i < 0) return;
  const Dyn_kind kind = kind_of(parts[i]);
  const float a[3] = {x1, y1, z1}, b[3] = {x2, y2, z2};
  if (kind == DYN_ISO || kind == DYN_IJK || kind == DYN_XYZ) {
    // Value kinds have no point number, which is expressed as -1; a line meant for a plane or line
    // clip is thereby rejected.
    if (index != -1) return;
    forget(i);
    Flipbook_dynamic_value[i][0] = x1;
    Flipbook_dynamic_value[i][1] = x2;
  } else if (kind == DYN_PLANE) {
    if (index < 1 || index > 4) return;
    if (index == 1) {
      // Starting over also frees the old move list. If the allocation then fails, the flag is
      // already 0 and the part simply has no entry.
      forget(i);
      Flipbook_dynamic_plane[i] =
          (Flipbook_dynamic_plane_rec *)calloc(1, sizeof(Flipbook_dynamic_plane_rec));
      if (!Flipbook_dynamic_plane[i]) {
        report_alloc_failure(__LINE__, Source, "flipbook_dynamic_surf_command");
        return;
      }
    }
    Flipbook_dynamic_plane_rec *pl = Flipbook_dynamic_plane[i];
    // Corners 2 to 4 without a preceding corner 1 have no record to go into and are dropped.
    if (!pl) return;
    copy3(pl->start[index - 1], a);
    copy3(pl->end[index - 1], b);
  } else if (kind == DYN_LINE) {
    if (index < 1 || index > 2) return;
    if (index == 1) {
      forget(i);
      Flipbook_dynamic_line[i] =
          (Flipbook_dynamic_line_rec *)calloc(1, sizeof(Flipbook_dynamic_line_rec));
      if (!Flipbook_dynamic_line[i]) {
        report_alloc_failure(__LINE__, Source, "flipbook_dynamic_surf_command");
        return;
      }
    }
    Flipbook_dynamic_line_rec *l = Flipbook_dynamic_line[i];
    if (!l) return;
    copy3(index == 1 ? l->start1 : l->start2, a);
    copy3(index == 1 ? l->end1 : l->end2, b);
  } else {
    return;
  }
  // Set from the first point onward; points whose lines have yet to come hold the zeros of calloc
  // until then.
  Flipbook_dynamic_flag[i] = 1;
  Dyn_number[i] = number;
  Flipbook_dynamic_present = 1;
}

void flipbook_dynamic_plane_command(int number, int kind, float a1, float a2, float a3) {
  int i = index_of(number);
  // Needs the record made by the corner lines, which have also set the flag and the part number.
  if (i < 0 || !Flipbook_dynamic_plane[i] || kind_of(parts[i]) != DYN_PLANE) return;
  const float amounts[3] = {a1, a2, a3};
  append_move(Flipbook_dynamic_plane[i], kind, amounts);
}

void flipbook_dynamic_surf_delete_part(int i) {
  // The range test matters because parts beyond MAX_PARTS have no table entry.
  if (i >= 0 && i < MAX_PARTS) forget(i);
}

// ---- page steps ----------------------------------------------------------------------

void fix_calc_surfaces(int i, int n, int *changed, int mode) {
  // Page 0 is the starting position, so nothing moves.
  if (i == 0) return;
  const bool dynamic = generating();
  if (dynamic && n > 1) {
    // The last page, n - 1, must land exactly on the full distance: 5 pages give steps of 0.25,
    // and page 4 reaches 1. A single page would divide by zero, hence the test above.
    const float fraction = 1.0f / (float)(n - 1);
    for (int k = 0; k < Num_p_loaded && k < MAX_PARTS; k++) {
      Dyn_kind kind = dynamic_kind(k);
      if (kind == DYN_NONE) continue;
      place_dynamic(k, kind, fraction, i);
      *changed = 1;
      update_part(k, kind, mode);
    }
  }
  for (int k = 0; k < Num_p_loaded; k++) {
    Part_rec *p = parts[k];
    if (!p) continue;
    // Captured motion replaces isosurface deltas for all isosurfaces, while clip deltas stay in
    // force either way.
    if (!dynamic && iso_delta(p)) {
      // The whole distance to page i is added: a delta of 0.5 adds 1.5 on page 3, which
      // back_calc_surfaces(3) removes again. *changed is only ever raised, so the caller clears
      // it.
      p->attributes[ISO_SLOT_VALUE] += p->attributes[ISO_SLOT_DELTA] * (float)i;
      *changed = 1;
      update_part(k, DYN_ISO, mode);
    } else if (clip_delta(p)) {
      shift_clip(p->attributes, (float)i);
      *changed = 1;
      update_part(k, kind_of(p), mode);
    }
  }
}

// Changes the attributes only; the server hears of it through fix_final_calc_surfaces or the next
// page's update.
void back_calc_surfaces(int i) {
  if (i == 0) return;
  const bool dynamic = generating();
  if (dynamic)
    for (int k = 0; k < Num_p_loaded && k < MAX_PARTS; k++) {
      // Captured parts are set to their first position rather than stepped back, since rounding
      // cannot be undone: an IJK value of 1 moved by 1.75 became 3, and 3 - 1.75 is not 1.
      Dyn_kind kind = dynamic_kind(k);
      if (kind != DYN_NONE) place_end(k, kind, 0);
    }
  for (int k = 0; k < Num_p_loaded; k++) {
    Part_rec *p = parts[k];
    if (!p) continue;
    if (!dynamic && iso_delta(p))
      p->attributes[ISO_SLOT_VALUE] -= p->attributes[ISO_SLOT_DELTA] * (float)i;
    else if (clip_delta(p))
      shift_clip(p->attributes, -(float)i);
  }
}

// Moves nothing itself: it sends the positions the attributes now hold, for the same parts the
// page steps move.
void fix_final_calc_surfaces(int mode) {
  const bool dynamic = generating();
  for (int k = 0; k < Num_p_loaded; k++) {
    Part_rec *p = parts[k];
    if (!p) continue;
    if (dynamic) {
      Dyn_kind kind = k < MAX_PARTS ? dynamic_kind(k) : DYN_NONE;
      if (kind != DYN_NONE) update_part(k, kind, mode);
    } else if (iso_delta(p)) {
      update_part(k, DYN_ISO, mode);
    }
  }
  // Runs with or without captured motion, as clip deltas do, and after all updates of the first
  // pass.
  for (int k = 0; k < Num_p_loaded; k++)
    if (parts[k] && clip_delta(parts[k])) update_part(k, kind_of(parts[k]), mode);
}

void flipbook_dynamic_set_ends(int last) {
  // Tests the entries rather than generating(), so the ends can be shown when no load is running.
  if (!Flipbook_dynamic_present) return;
  for (int k = 0; k < Num_p_loaded && k < MAX_PARTS; k++) {
    Dyn_kind kind = dynamic_kind(k);
    if (kind == DYN_NONE) continue;
    place_end(k, kind, last ? 1 : 0);
    // Always a full rebuild, not the position update alone.
    update_part(k, kind, 1);
  }
  if (last) load_dynamic_strings();
}
