// One press of annotation mode (see annot_mode.h).  Changes the stores'
// selection marks and attributes, the legend settings of the palettes and
// the heads-up panel's place; records through the recorder of the command
// language.
#include "palette/annot_mode.h"

#include <cmath>
#include <cstring>

#include "client/command_dlog.h"
#include "interact/hum_panel.h"
#include "palette/annot_cmds.h"
#include "palette/annot_font.h"
#include "palette/annot_legend.h"
#include "palette/annot_overlay.h"
#include "palette/annotate.h"

namespace {

// Turns one mouse press into a selection, a move, resize or rotation, and the commands that record
// it. A press runs through annot_press_begin, annot_press_drag for each pointer move, and
// annot_press_end, all sharing one Annot_press_rec. The start saves the attributes of the items,
// and each drag works out new values from those saved ones and the distance from the press point,
// so steps do not add up and moving back undoes the change. The end records the final values if
// the pointer moved. Picks reach this code as numbers that annot_pick_decode splits into kind,
// slot and handle.
float clamp(float v, float lo, float hi) { return v < lo ? lo : v > hi ? hi : v; }
float clamp01(float v) { return clamp(v, 0.0f, 1.0f); }

void legend_key(int id, int *key, int *component) {
  *key = id / 1000;
  *component = id % 1000;
}

// A negative result means the palette's settings could not be read; callers then skip that legend.
int read_legend(int id, float s[LEGEND_SETTINGS]) {
  int key, component;
  legend_key(id, &key, &component);
  return palette_attributes(key, component, s, nullptr, nullptr, 0);
}

void write_legend(int id, float s[LEGEND_SETTINGS]) {
  int key, component;
  legend_key(id, &key, &component);
  palette_attributes(key, component, s, nullptr, nullptr, 1);
}

// The selection mark of an item of a pick, null for the panel.
short *mark_of(const Annot_pick_rec &p) {
  // A legend gives null as well, since its mark is reached through annot_legend_mark. Callers must
  // deal with legends and the panel before using the pointer.
  switch (p.kind) {
    case ANNOT_PICKED_TEXT: return &Annot_text_selected[p.slot];
    case ANNOT_PICKED_LINE: return &Annot_line_selected[p.slot];
    case ANNOT_PICKED_LOGO: return &Annot_logo_selected[p.slot];
    case ANNOT_PICKED_MARKER: return &Annot_marker_selected[p.slot];
    default: return nullptr;
  }
}

void select_picked(const Annot_pick_rec &p, int control) {
  if (p.kind == ANNOT_PICKED_HUM) return;
  if (control) {
    // With Control only the picked item's mark flips and the rest of the selection stays. Without
    // it the picked item becomes the new selection, even if it was already part of a larger one.
    if (p.kind == ANNOT_PICKED_LEGEND)
      annot_legend_mark(p.slot, !annot_legend_marked(p.slot));
    else
      *mark_of(p) = (short)!*mark_of(p);
  } else {
    deselect_all_annotate_items();
    // Marker marks are cleared here separately, and only when the picked item is itself a marker.
    if (p.kind == ANNOT_PICKED_MARKER) memset(Annot_marker_selected, 0, sizeof Annot_marker_selected);
    if (p.kind == ANNOT_PICKED_LEGEND)
      annot_legend_mark(p.slot, 1);
    else
      *mark_of(p) = 1;
  }
  if (Annot_calls.mode_redraw) Annot_calls.mode_redraw();
}

void snapshot(Annot_press_rec *s) {
  // Copies every slot, defined or not, so that a saved entry has the same index as its item.
  for (int i = 0; i < ANNOT_SLOTS; i++) {
    memcpy(s->texts[i], Annot_texts[i].attr, sizeof s->texts[i]);
    memcpy(s->lines[i], Annot_lines[i].attr, sizeof s->lines[i]);
    memcpy(s->logos[i], Annot_logos[i].attr, sizeof s->logos[i]);
    memcpy(s->markers[i], Annot_markers[i].attr, sizeof s->markers[i]);
  }
  s->hum[0] = Hum_origin_x, s->hum[1] = Hum_origin_y, s->hum[2] = Hum_width, s->hum[3] = Hum_height;
  // The press record may still hold the legends of an earlier press.
  s->legends.clear();
  for (Palette_rec *p = Colorpal; p; p = p->next) {
    Annot_legend_snap l;
    l.id = p->key * 1000 + p->component;
    // Copies neighbouring settings starting at x. The drags read place[0] to place[3] as x, y,
    // width and height, so these settings must stay in that order.
    memcpy(l.place, &p->legend.value[LGND_LOCATION_X], sizeof l.place);
    l.orientation = p->legend.value[LGND_ORIENTATION];
    s->legends.push_back(l);
  }
}

// ---- drags -------------------------------------------------------------------------------

// Every selected item of every kind by (fx, fy), each coordinate kept in 0..1.
void move_all(Annot_press_rec *s, float fx, float fy) {
  // Each item is clamped on its own, so items at an edge stop while others go on. The saved start
  // brings the spacing back: x 0.9 with fx 0.3 stops at 1.0, and when fx falls to 0.05 it becomes
  // 0.95.
  for (int i = 0; i < ANNOT_SLOTS; i++) {
    if (Annot_text_defined[i] && Annot_text_selected[i]) {
      Annot_texts[i].attr[TEXT_LOCATION_X] = clamp01(s->texts[i][TEXT_LOCATION_X] + fx);
      Annot_texts[i].attr[TEXT_LOCATION_Y] = clamp01(s->texts[i][TEXT_LOCATION_Y] + fy);
    }
    if (Annot_marker_defined[i] && Annot_marker_selected[i]) {
      Annot_markers[i].attr[MARKER_X] = clamp01(s->markers[i][MARKER_X] + fx);
      Annot_markers[i].attr[MARKER_Y] = clamp01(s->markers[i][MARKER_Y] + fy);
    }
    // Even offsets from LINE_X1 are x values and take fx, odd ones are y values and take fy. This
    // relies on the order X1, Y1, X2, Y2.
    if (Annot_line_defined[i] && Annot_line_selected[i])
      for (int e = LINE_X1; e <= LINE_Y2; e++)
        Annot_lines[i].attr[e] = clamp01(s->lines[i][e] + ((e - LINE_X1) % 2 ? fy : fx));
    if (Annot_logo_defined[i] && Annot_logo_selected[i]) {
      Annot_logos[i].attr[LOGO_X] = clamp01(s->logos[i][LOGO_X] + fx);
      Annot_logos[i].attr[LOGO_Y] = clamp01(s->logos[i][LOGO_Y] + fy);
    }
  }
  for (const Annot_legend_snap &l : s->legends) {
    float v[LEGEND_SETTINGS];
    // The current settings are read again and only x and y replaced, because write_legend stores
    // the whole set.
    if (!annot_legend_marked(l.id) || read_legend(l.id, v) < 0) continue;
    v[LGND_LOCATION_X] = clamp01(l.place[0] + fx);
    v[LGND_LOCATION_Y] = clamp01(l.place[1] + fy);
    write_legend(l.id, v);
  }
}

void move_hum(Annot_press_rec *s, float fx, float fy) {
  if (s->pick.handle == 0) {
    Hum_origin_x = clamp01(s->hum[0] + fx);
    Hum_origin_y = clamp01(s->hum[1] + fy);
  } else {
    // The upper limit keeps the far edge inside the window: with the origin at 0.7 and a saved
    // width of 0.2, fx 0.2 gives 0.3 and not 0.4.
    Hum_width = clamp(s->hum[2] + fx, 0.01f, 1.0f - Hum_origin_x);
    Hum_height = clamp(s->hum[3] + fy, 0.01f, 1.0f - Hum_origin_y);
  }
  s->hum_changed = true;
}

// A corner of every selected legend follows the pointer, the opposite one
// staying: the signs of fx and fy for x, y, width, height per corner, for a
// vertical legend and, with width and height crossed, a horizontal one.
void resize_legends(Annot_press_rec *s, float fx, float fy) {
  // At corner 1 x gains fx and the width loses it: x 0.2, width 0.1 and fx 0.05 give x 0.25 and
  // width 0.05, so the far edge stays at 0.3. Handles 2 and 4 trade places between the two tables:
  // handle 2 is the corner at the far x of a vertical legend, but at the near x of a horizontal
  // one.
  struct Rule {
    float x, y, w, h;  // multiples of fx or fy added to x, y, width, height
  };
  // vertical: x,y move with fx,fy; width with fx; height with fy
  static const Rule vertical[5] = {
      {0, 0, 0, 0}, {1, 1, -1, -1}, {0, 1, 1, -1}, {0, 0, 1, 1}, {1, 0, -1, 1}};
  // horizontal: the length (height) runs along x, the thickness (width) along y
  static const Rule horizontal[5] = {
      {0, 0, 0, 0}, {1, 1, -1, -1}, {1, 0, 1, -1}, {0, 0, 1, 1}, {0, 1, -1, 1}};
  // Used as a table index, so it must be 1..4 here. annot_pick_decode refuses larger legend
  // handles, and handle 0 goes to move_all instead.
  const int h = s->pick.handle;
  for (const Annot_legend_snap &l : s->legends) {
    float v[LEGEND_SETTINGS];
    if (!annot_legend_marked(l.id) || read_legend(l.id, v) < 0) continue;
    const bool across = l.orientation != 0.0f;
    const Rule &r = across ? horizontal[h] : vertical[h];
    v[LGND_LOCATION_X] = l.place[0] + r.x * fx;
    v[LGND_LOCATION_Y] = l.place[1] + r.y * fy;
    if (!across) {
      v[LGND_WIDTH] = l.place[2] + r.w * fx;
      v[LGND_HEIGHT] = l.place[3] + r.h * fy;
    } else {
      v[LGND_HEIGHT] = l.place[3] + r.h * fx;
      v[LGND_WIDTH] = l.place[2] + r.w * fy;
    }
    // Height is the length and width the thickness in both orientations, so one pair of limits
    // serves both.
    v[LGND_HEIGHT] = clamp(v[LGND_HEIGHT], 0.01f, 1.0f);
    v[LGND_WIDTH] = clamp(v[LGND_WIDTH], 0.005f, 0.5f);
    write_legend(l.id, v);
  }
}

void resize_markers(Annot_press_rec *s, float fx, float fy) {
  for (int i = 0; i < ANNOT_SLOTS; i++) {
    if (!Annot_marker_defined[i] || !Annot_marker_selected[i]) continue;
    float *a = Annot_markers[i].attr;
    // The marker's x and y do not change during a resize, so the limits 1 - x and 1 - y keep its
    // far edges inside the window.
    a[MARKER_WIDTH] = clamp(s->markers[i][MARKER_WIDTH] + fx, 0.01f, 1.0f - a[MARKER_X]);
    a[MARKER_HEIGHT] = clamp(s->markers[i][MARKER_HEIGHT] + fy, 0.01f, 1.0f - a[MARKER_Y]);
  }
}

void move_line_ends(Annot_press_rec *s, float fx, float fy) {
  // Handle 1 moves the first end, another handle the second. Adding 1 to the index reaches the y
  // of the same end.
  const int x = s->pick.handle == 1 ? LINE_X1 : LINE_X2;
  for (int i = 0; i < ANNOT_SLOTS; i++) {
    if (!Annot_line_defined[i] || !Annot_line_selected[i]) continue;
    Annot_lines[i].attr[x] = s->lines[i][x] + fx;
    Annot_lines[i].attr[x + 1] = s->lines[i][x + 1] + fy;
  }
}

// The box of the picked text at its press-time attributes.
void picked_box(const Annot_press_rec *s, int corners[8]) {
  const int t = s->pick.slot;
  const float *a = s->texts[t];
  float saved[TEXT_ATTRS];
  memcpy(saved, Annot_texts[t].attr, sizeof saved);
  // annot_text_reference takes only the slot, so the saved attributes are put into the slot for
  // the call and the current ones restored afterwards. Otherwise the box would change with the
  // drag that is being measured against it.
  memcpy(Annot_texts[t].attr, a, sizeof saved);
  float x, y;
  annot_text_reference(t, &x, &y);
  memcpy(Annot_texts[t].attr, saved, sizeof saved);
  annot_text_box(Annot_texts[t].text, a[TEXT_SIZE], x, y, (int)lrintf(a[TEXT_JUSTIFICATION]),
                 a[TEXT_ROTATIONAL_ANGLE], s->W, s->H, corners);
}

void size_texts(Annot_press_rec *s, int dx, int dy) {
  int c[8];
  picked_box(s, c);
  float ux = (float)(c[2] - c[0]), uy = (float)(c[3] - c[1]);
  const float len = std::sqrt(ux * ux + uy * uy);
  // The first two corners give the direction of one box edge as a unit vector, and the drag is
  // projected on it. For an edge from (100,50) to (200,50) a drag of (30,12) counts as 30. An edge
  // of no length leaves the vector at zero, so the distance is 0.
  if (len > 0) ux /= len, uy /= len;
  const int d = (int)(dx * ux + dy * uy);
  for (int i = 0; i < ANNOT_SLOTS; i++) {
    if (!Annot_text_defined[i] || !Annot_text_selected[i]) continue;
    // The same distance is used for every selected text, but each starts from its own saved size.
    // The result is rounded to a whole number.
    const float size = annot_text_size_from_drag(Annot_texts[i].text, s->texts[i][TEXT_SIZE], d, s->W);
    Annot_texts[i].attr[TEXT_SIZE] = std::round(size);
  }
}

// The angle turned by the pointer at (x, y) about the picked text's box.
float drag_angle(const Annot_press_rec *s, int x, int y) {
  int c[8];
  picked_box(s, c);
  // The angle lies between the box's first edge and the line from its fourth corner to the
  // pointer. With an edge of (100,0) and the pointer at (50,50) from that corner, the cosine is
  // 0.707 and the angle 45 degrees; at (50,-50) it is -45.
  const float ax = (float)(c[2] - c[0]), ay = (float)(c[3] - c[1]);
  const float bx = (float)(x - c[6]), by = (float)(y - c[7]);
  const float norms = std::sqrt(ax * ax + ay * ay) * std::sqrt(bx * bx + by * by);
  float cosine = norms > 1e-5f ? (ax * bx + ay * by) / norms : 0.0f;
  // Rounding can push the quotient slightly past 1 or -1, where acos would return NaN.
  cosine = clamp(cosine, -1.0f, 1.0f);
  float angle = std::acos(cosine) * 57.29577951f;
  // acos gives only 0 to 180 degrees; the sign of the cross product tells which way the pointer
  // turned.
  if (ax * by - ay * bx < 0) angle = -angle;
  return angle;
}

// Brings the angle back by one full turn if needed, then snaps within 2 degrees of 0, 90 and -90.
// A sum of 380 becomes 20, 89 becomes 90 and 1.5 becomes 0, while 179 stays as it is.
float snapped_rotation(float r) {
  if (r > 360.0f) r -= 360.0f;
  if (r < -360.0f) r += 360.0f;
  if (r > -2.0f && r < 2.0f) return 0.0f;
  if (r > 88.0f && r < 92.0f) return 90.0f;
  if (r > -92.0f && r < -88.0f) return -90.0f;
  return r;
}

void rotate_texts(Annot_press_rec *s, int x, int y) {
  // One angle, measured on the picked text, turns every selected text from its own saved rotation.
  // Snapping is done per text, so their differences may shift by up to 2 degrees each.
  const float angle = drag_angle(s, x, y);
  for (int i = 0; i < ANNOT_SLOTS; i++) {
    if (!Annot_text_defined[i] || !Annot_text_selected[i]) continue;
    Annot_texts[i].attr[TEXT_ROTATIONAL_ANGLE] =
        snapped_rotation(s->texts[i][TEXT_ROTATIONAL_ANGLE] + angle);
  }
}

// ---- recording ---------------------------------------------------------------------------

// Records slots of one kind: per item its own selection and the flagged
// attributes, then the selection of them all.
void record_kind(int cat, int count, const int *slots, int attrs, const int *fields, int nfields,
                 const float *(*values)(int slot)) {
  if (count == 0 || cat < 0) return;
  for (int k = 0; k < count; k++) {
    // Each item is selected alone before its values are recorded, since the selected items may
    // have different values.
    cmd_rec_selbynum(cat, 1, &slots[k]);
    // Both arrays are sized by LEGEND_SETTINGS for every kind, so attrs must not be larger than
    // that.
    float old[LEGEND_SETTINGS], now[LEGEND_SETTINGS];
    int flags[LEGEND_SETTINGS] = {};
    memcpy(now, values(slots[k]), sizeof(float) * (size_t)attrs);
    for (int a = 0; a < attrs; a++) old[a] = -1.0f;
    for (int f = 0; f < nfields; f++) flags[fields[f]] = 1;
    cmd_setrec_at(old, now, attrs, cat, flags, 1);
  }
  // Selects the whole group again, so that the recorded commands end with the selection the user
  // has.
  cmd_rec_selbynum(cat, count, slots);
}

void record_legends(const int *fields, int nfields) {
  int n = 0;
  static int ids[LEGEND_MARK_KEYS * LEGEND_MARK_COMPONENTS];
  return_selected_annotate_items(nullptr, nullptr, nullptr, &n, nullptr, nullptr, nullptr, ids);
  const int cat = annot_lgnd_category();
  if (n == 0 || cat < 0) return;
  for (int k = 0; k < n; k++) {
    float now[LEGEND_SETTINGS], old[LEGEND_SETTINGS];
    if (read_legend(ids[k], now) < 0) continue;
    // Legends are recorded by variable name and not by number, unlike the kinds handled in
    // record_kind.
    annot_reclgndnames_selitems(1, &ids[k]);
    int flags[LEGEND_SETTINGS] = {};
    for (float &o : old) o = -1.0f;
    for (int f = 0; f < nfields; f++) flags[fields[f]] = 1;
    cmd_setrec_at(old, now, LEGEND_SETTINGS, cat, flags, 1);
  }
  annot_reclgndnames_selitems(n, ids);
}

const float *text_values(int slot) { return Annot_texts[slot].attr; }
const float *line_values(int slot) { return Annot_lines[slot].attr; }
const float *logo_values(int slot) { return Annot_logos[slot].attr; }

void record(const Annot_press_rec *s) {
  int nt = 0, nl = 0, ng = 0;
  static int texts[ANNOT_SLOTS], lines[ANNOT_SLOTS], logos[ANNOT_SLOTS];
  return_selected_annotate_items(&nt, &nl, &ng, nullptr, texts, lines, logos, nullptr);
  const Annot_pick_rec &p = s->pick;
  static const int text_xy[] = {TEXT_LOCATION_X, TEXT_LOCATION_Y};
  static const int logo_xy[] = {LOGO_X, LOGO_Y};
  static const int line_all[] = {LINE_X1, LINE_Y1, LINE_X2, LINE_Y2};
  static const int legend_xy[] = {LGND_LOCATION_X, LGND_LOCATION_Y};
  static const int legend_box[] = {LGND_LOCATION_X, LGND_LOCATION_Y, LGND_WIDTH, LGND_HEIGHT};
  // A move affects the selected items of several kinds, so each recorded kind is written with its
  // position fields. With a handle only the picked kind changed, and only that one is recorded
  // below.
  if (p.handle == 0) {
    // the panel moves alone; the markers that moved are not recorded
    if (p.kind == ANNOT_PICKED_HUM) return;
    record_kind(annot_text_category(), nt, texts, TEXT_ATTRS, text_xy, 2, text_values);
    record_kind(annot_line_category(), nl, lines, LINE_ATTRS, line_all, 4, line_values);
    record_kind(annot_logo_category(), ng, logos, LOGO_ATTRS, logo_xy, 2, logo_values);
    record_legends(legend_xy, 2);
    return;
  }
  switch (p.kind) {
    case ANNOT_PICKED_LEGEND: record_legends(legend_box, 4); break;
    case ANNOT_PICKED_LINE: {
      const int end[] = {p.handle == 1 ? LINE_X1 : LINE_X2, p.handle == 1 ? LINE_Y1 : LINE_Y2};
      record_kind(annot_line_category(), nl, lines, LINE_ATTRS, end, 2, line_values);
      break;
    }
    case ANNOT_PICKED_TEXT: {
      // Handle 1 changed the size, any other text handle the rotation, matching the choice made in
      // annot_press_drag.
      const int field[] = {p.handle == 1 ? TEXT_SIZE : TEXT_ROTATIONAL_ANGLE};
      record_kind(annot_text_category(), nt, texts, TEXT_ATTRS, field, 1, text_values);
      break;
    }
    default: break;  // markers and the panel are not recorded
  }
}

}  // namespace

// Returns 1 with *pick filled, or 0 with *pick untouched for a name that stands for no item.
int annot_pick_decode(long name, Annot_pick_rec *pick) {
  if (name < 1000) return 0;
  const long kind = name / 1000;
  Annot_pick_rec p{(int)kind, -1, 0};
  // A legend's number can run past its first thousand, hence the >=. The name 31223 leaves 1223:
  // key 12, component 2, handle 3, so the slot becomes the legend id 12002.
  if (kind >= ANNOT_PICKED_LEGEND) {
    const long v = name - 30000;
    p.kind = ANNOT_PICKED_LEGEND;
    p.slot = (int)((v / 100) * 1000 + (v % 100) / 10);
    p.handle = (int)(v % 10);
    if (p.handle > 4) return 0;
  } else {
    // For texts, lines and markers the last digit is the handle: a rest of 52 is slot 5, handle 2.
    // A logo has no handles, so its rest is the slot, and the panel has no slot, so its rest is
    // the handle.
    long rest = name - kind * 1000;
    switch (kind) {
      case ANNOT_PICKED_TEXT:
      case ANNOT_PICKED_LINE:
      case ANNOT_PICKED_MARKER:
        p.slot = (int)(rest / 10);
        p.handle = (int)(rest % 10);
        break;
      case ANNOT_PICKED_LOGO: p.slot = (int)rest; break;
      case ANNOT_PICKED_HUM: p.handle = (int)rest; break;
      default: return 0;
    }
    // The slot will index the stores and mark arrays directly, so it must lie within them.
    if (kind != ANNOT_PICKED_HUM && (p.slot < 0 || p.slot >= ANNOT_SLOTS)) return 0;
  }
  *pick = p;
  return 1;
}

void annot_press_begin(Annot_press_rec *s, int x, int y, int W, int H, const Annot_pick_rec *hit,
                       int control) {
  s->pick = Annot_pick_rec{0, -1, 0};
  s->picked = s->moved = s->hum_changed = false;
  s->x0 = s->last_x = x;
  s->y0 = s->last_y = y;
  // A size of zero or less becomes 1 because the drag divides by it.
  s->W = W > 0 ? W : 1;
  s->H = H > 0 ? H : 1;
  // Taken before anything can move. It holds attributes only; which items are selected is read
  // from the marks during the drag.
  snapshot(s);
  if (hit) {
    s->pick = *hit;
    s->picked = true;
    select_picked(*hit, control);
  } else if (control) {
    // Control on empty space drags the current selection
    s->pick = Annot_pick_rec{ANNOT_PICKED_TEXT, -1, 0};
  }
  // A press on empty space without Control leaves the kind at 0, so later drags do nothing; the
  // selection is not changed here either.
  s->dragging = s->pick.kind != 0;
}

// Returns true when the pointer has moved during a drag, false when there is no drag or the
// position is the same as last time.
bool annot_press_drag(Annot_press_rec *s, int x, int y) {
  if (!s->dragging || (x == s->last_x && y == s->last_y)) return false;
  s->last_x = x, s->last_y = y;
  // Measured from the press point, not from the last position. In a window 800 wide, 80 pixels to
  // the right give fx 0.1.
  const int dx = x - s->x0, dy = y - s->y0;
  const float fx = (float)dx / (float)s->W, fy = (float)dy / (float)s->H;
  s->moved = true;
  const Annot_pick_rec &p = s->pick;
  // The panel is tested first because its handle 0 would otherwise end up in move_all, which moves
  // the selected annotations.
  if (p.kind == ANNOT_PICKED_HUM) {
    move_hum(s, fx, fy);
  } else if (p.handle == 0) {
    move_all(s, fx, fy);
  } else if (p.kind == ANNOT_PICKED_LEGEND) {
    resize_legends(s, fx, fy);
  } else if (p.kind == ANNOT_PICKED_MARKER) {
    resize_markers(s, fx, fy);
  } else if (p.kind == ANNOT_PICKED_LINE) {
    // The slot test keeps a pick without a slot, as made by Control on empty space, away from the
    // box calculation, which needs a real text.
    move_line_ends(s, fx, fy);
  } else if (p.kind == ANNOT_PICKED_TEXT && p.slot >= 0) {
    if (p.handle == 1)
      size_texts(s, dx, dy);
    else
      rotate_texts(s, x, y);
  }
  return true;
}

void annot_press_end(Annot_press_rec *s) {
  // Runs even for a click without movement, since the selection may have changed. Recording needs
  // an actual drag.
  if (s->picked) annot_icons_refresh();
  if (!s->moved) return;
  record(s);
  annot_annotattr_init();
}
