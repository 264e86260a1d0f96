// The Transformation Editor's tool-position area (see transf_feedback.h).
#include "view/transf_feedback.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/real_text.h"
#include "client/command_dlog.h"
#include "base/screen.h"
#include "interact/tool_feedback.h"
#include "interact/tools.h"
#include "render/display.h"
#include "view/frame_logic.h"
#include "view/viewports.h"

// Keeps the editor's number fields in step with the cursor, line, plane and quadric tools: tool
// values are printed into the fields, and typed text becomes tool values and "view_transf:" lines.
// What_trans decides which tool's fields are filled and read, Curve_clip_tool which quadric.
// transf_feedback_updt compares the fields with the values held for the feedback frame, stops if a
// number cannot be read, then records, sets the tools, redraws and refills. The revolution tool's
// points have their own list functions, which share the selected point kept behind
// revtool_selected_point.
const char *const Coord_type[3][3] = {{"X", "Y", "Z"}, {"R", "T", "Z"}, {"R", "P", "T"}};
// Indexed, like the rows of Coord_type, by the frame type that feedback_frame returns: 0, 1 or 2.
const char *const Coord_label[3] = {"Cartesian Coordinates", "Cylindrical Coordinates",
                                    "Spherical Coordinates"};

// Starts with every hook null, so the code below tests a hook before calling it and simply shows
// nothing while it is unset.
Transf_feedback_windep_ops Transf_feedback_windep = {};

namespace {

// The quadric tool of Curve_clip_tool: kind code of the accessors, command
// word, parameter word and the label of its radius or angle field.
struct Quadric_words {
  int kind;
  const char *command, *parameter, *label;
};

// Takes the tool number 1..4, not the accessor's kind, which is one higher: tool 3 gives the cone
// with kind 4. Any other number gives null, which callers must test before using the row.
const Quadric_words *quadric_words(int tool) {
  static const Quadric_words words[4] = {{2, "cylinder", "radius", "Radius"},
                                         {3, "sphere", "radius", "Radius"},
                                         {4, "cone", "angle", "Angle"},
                                         {5, "revolution", nullptr, nullptr}};
  return tool >= 1 && tool <= 4 ? &words[tool - 1] : nullptr;
}

// Takes a What_trans value. Modes without a word give null, so a mode that is to reach the heading
// in transf_feedback_init needs a case here as well.
const char *tool_word(int mode) {
  switch (mode) {
    case 2: return "Cursor";
    case 3: return "Line";
    case 4: return "Plane";
    case 6: return "Cylinder";
    case 7: return "Sphere";
    case 8: return "Cone";
    case 9: return "Revolution";
    case 10: return "Definition";
    default: return nullptr;
  }
}

// The feedback frame: the one selected frame, else frame 0.
int feedback_frame(int *type) {
  int count = 0;
  static int list[MAX_FRAMES];
  current_selected_frames(&count, list, 0);
  const int frame = count == 1 ? list[0] : 0;
  // The type indexes the three rows of Coord_type and Coord_label, so anything but 1 or 2 falls
  // back to 0, Cartesian.
  const int t = get_frame_type(frame);
  *type = t == 1 || t == 2 ? t : 0;
  return frame;
}

void set_text(int field, int index, const char *text) {
  if (Transf_feedback_windep.set) Transf_feedback_windep.set(field, index, text);
}

// The default format is the one field_value compares against. A field written with another format
// must be read back with that same format, as the plane equation does with "%f"; otherwise
// untouched text counts as typed.
void set_value(int field, int index, float value, const char *format = "%.4e") {
  char text[48];
  snprintf(text, sizeof text, format, (double)value);
  set_text(field, index, text);
}

void set_values(int field, const float *values, int n) {
  for (int i = 0; i < n; i++) set_value(field, i, values[i]);
}

void set_labels(int field, int type) {
  for (int i = 0; i < 3; i++) set_text(field, i, Coord_type[type][i]);
}

// A field's text; empty when the field is missing.
std::string field_text(int field, int index) {
  char text[128] = "";
  if (Transf_feedback_windep.get) Transf_feedback_windep.get(field, index, text, sizeof text);
  return text;
}

// The editor's numbers of one change, through the shared field reader.
struct Numbers : Field_numbers {
  Numbers() : Field_numbers(Transf_feedback_windep.read_number, field_text) {}
};

// The value a field stands for: the tool's own value while the field
// still shows the text the editor wrote for it, else the number typed.
// That text is rounded to the digits shown: read back, it would move the
// tool, and the line recorded, off by the rounding when another field of
// the same point is typed.
float field_value(Numbers &get, int field, int index, float held, const char *format = "%.4e") {
  const float typed = get(field, index);
  char shown[48];
  snprintf(shown, sizeof shown, format, (double)held);
  // The texts are compared, not the numbers. A held 0.123456 is shown as 1.2346e-01; if that text
  // is still there the result is 0.123456, while typing 0.12346 gives a different text and so the
  // typed number.
  return field_text(field, index) == shown ? held : typed;
}

bool editor_shown() { return Transf_feedback_windep.shown && Transf_feedback_windep.shown(); }
bool rev_shown() { return Transf_feedback_windep.rev_shown && Transf_feedback_windep.rev_shown(); }

void record(const char *line) {
  if (Recrdr == 1) cmdrec(line);
}

// The plane's change test: relative 0.001, or 1e-4 absolute against a zero.
bool plane_differs(float current, float typed) {
  // For example, 100 against 100.05 differs by 0.0005 and counts as unchanged, while 100.2 differs
  // by 0.002 and counts as a change. Zero needs the absolute test because it cannot be a divisor.
  if (current != 0.0f) return std::fabs(current - typed) / std::fabs(current) > 0.001f;
  return std::fabs(typed) > 1e-4f;
}

// The quadric's change test, in double precision.
bool quadric_differs(float current, float typed) {
  const double c = current, t = typed;
  // The margin is absolute, so it matters only for small values: from about 1 upward neighbouring
  // floats are already more than 5e-8 apart, and any different value is a change.
  return t < c - 5e-8 || t > c + 5e-8;
}

// The revolution tool in the feedback frame.
struct Revolution {
  int frame, n;
  float origin[3], axis[3], value, radii[REVTOOL_POINTS], distances[REVTOOL_POINTS];
};

// Always asks for kind 5, whatever Curve_clip_tool holds. The frame is kept in the result so that
// a caller can write the tool back to the frame it was read from.
Revolution read_revolution() {
  Revolution r{};
  int type;
  r.frame = feedback_frame(&type);
  getfdbk_curve_tool(r.frame, r.origin, r.axis, &r.value, r.radii, r.distances, &r.n, 5);
  // Callers use n as the bound for radii and distances, so it is held within 0..REVTOOL_POINTS
  // here.
  if (r.n < 0) r.n = 0;
  if (r.n > REVTOOL_POINTS) r.n = REVTOOL_POINTS;
  return r;
}

}  // namespace

// ---- filling ----------------------------------------------------------------------------

void transf_feedback_refresh() {
  if (editor_shown()) transf_feedback_init();
}

void transf_feedback_init() {
  // Nothing is read or written while the editor is hidden, so callers may refresh after any change
  // without testing first.
  if (!editor_shown()) return;
  int type;
  const int frame = feedback_frame(&type);
  float cursor[3], line[6], plane[9], coefficients[4];
  getfdbk(frame, cursor, line, plane, coefficients);
  switch (What_trans) {
    case 2:
      set_labels(FDBK_CUR_LBL, type);
      set_values(FDBK_CUR_TEXT, cursor, 3);
      break;
    case 3: {
      set_labels(FDBK_LIN_LBL, type);
      set_values(FDBK_LIN_TEXT, line, 6);
      float length = 0.0f;
      length_of_line_tool(&length, 0);
      set_value(FDBK_LINLENGTH_TEXT, 0, length);
      break;
    }
    case 4:
      set_labels(FDBK_PLN_LBL, type);
      set_values(FDBK_PLN_TEXT, plane, 9);
      for (int i = 0; i < 3; i++) set_value(FDBK_PLNEQ_TEXT, i, coefficients[i], "%f");
      // The fourth coefficient is shown with its sign reversed: a held -2 appears as 2.000000.
      // transf_feedback_updt reverses it again on reading and recording, so the three places must
      // change together.
      set_value(FDBK_PLNEQ_TEXT, 3, -coefficients[3], "%f");
      break;
    case 6:
    case 7:
    case 8:
    // The fields follow Curve_clip_tool while the heading below follows What_trans. They name the
    // same tool as long as What_trans is 5 + Curve_clip_tool.
    case 9: transf_fdbk_qstool_init(frame, type, Curve_clip_tool); break;
    case 10: frame_locattr_init(); break;
    // Modes without a tool leave before the heading is built, which also keeps a null tool_word
    // out of the format.
    default: return;
  }
  char heading[200];
  snprintf(heading, sizeof heading,
           "           **** %s ****\n           **** of %s Tool in Frame %d ****",
           Coord_label[type], tool_word(What_trans), frame);
  set_text(FDBK_LABEL, 0, heading);
}

void transf_fdbk_qstool_init(int frame, int, int quadric_tool) {
  const Quadric_words *q = quadric_words(quadric_tool);
  if (!q) return;
  float origin[3], axis[3], value = 0.0f, radii[REVTOOL_POINTS], distances[REVTOOL_POINTS];
  int n = 0;
  getfdbk_curve_tool(frame, origin, axis, &value, radii, distances, &n, q->kind);
  // Cylinder, sphere and cone share one set of fields, and only the label of the last one changes
  // between Radius and Angle. The revolution tool has its own origin and axis fields and a point
  // list instead of a single value.
  if (q->kind != 5) {
    set_values(FDBK_CYLCON_ORIG, origin, 3);
    set_values(FDBK_CYLCON_AXIS, axis, 3);
    set_value(FDBK_CYLCON_RADANG, 0, value);
    set_text(FDBK_CYLCON_RADANGLBL, 0, q->label);
    return;
  }
  set_values(FDBK_REV_ORIG, origin, 3);
  set_values(FDBK_REV_AXIS, axis, 3);
  quad_revorefresh_list(n < 0 ? 0 : n > REVTOOL_POINTS ? REVTOOL_POINTS : n, distances, radii);
}

// ---- applying ---------------------------------------------------------------------------

int transf_feedback_updt() {
  int type;
  const int frame = feedback_frame(&type);
  float cursor[3], line[6], plane[9], coefficients[4];
  // The held values are fetched for all the tools, not just the current one, because the setters
  // at the end write them all back.
  getfdbk(frame, cursor, line, plane, coefficients);
  const Quadric_words *q = quadric_words(Curve_clip_tool);
  float origin[3] = {0, 0, 0}, axis[3] = {0, 0, 0}, value = 0.0f;
  float radii[REVTOOL_POINTS] = {0}, distances[REVTOOL_POINTS] = {0};
  int n = 0;
  if (q) getfdbk_curve_tool(frame, origin, axis, &value, radii, distances, &n, q->kind);

  bool cursor_changed = false, point_changed[3] = {false, false, false}, equation = false;
  bool origin_changed = false, axis_changed = false, value_changed = false;
  // Every field of the mode is read before anything changes.
  Numbers get_value;
  switch (What_trans) {
    case 2:
      for (int i = 0; i < 3; i++) {
        const float t = field_value(get_value, FDBK_CUR_TEXT, i, cursor[i]);
        // An exact comparison is enough, since field_value returns the held value itself for a
        // field nobody touched.
        if (t != cursor[i]) cursor_changed = true;
        cursor[i] = t;
      }
      break;
    case 3:
      for (int i = 0; i < 6; i++) {
        const float t = field_value(get_value, FDBK_LIN_TEXT, i, line[i]);
        if (t != line[i]) point_changed[i / 3] = true;
        line[i] = t;
      }
      break;
    case 4: {
      // Values at or below Machine_Eps become zero so that plane_differs uses its absolute test.
      // Compared relatively, a tiny remainder against a typed 0 would count as a full change.
      for (float &c : plane)
        if (std::fabs(c) <= Machine_Eps) c = 0.0f;
      for (float &c : coefficients)
        if (std::fabs(c) <= Machine_Eps) c = 0.0f;
      float typed_plane[9], typed_eq[4];
      for (int i = 0; i < 9; i++) {
        typed_plane[i] = field_value(get_value, FDBK_PLN_TEXT, i, plane[i]);
        if (plane_differs(plane[i], typed_plane[i])) point_changed[i / 3] = true;
      }
      for (int i = 0; i < 4; i++) {
        const float sign = i == 3 ? -1.0f : 1.0f;  // the field shows -d
        // With -2 held, the text is compared with 2.000000; untouched it yields 2 and typed_eq
        // becomes -2 again. Typing 3 yields -3, a relative change of 0.5.
        typed_eq[i] = sign * field_value(get_value, FDBK_PLNEQ_TEXT, i, sign * coefficients[i], "%f");
        if (plane_differs(coefficients[i], typed_eq[i])) equation = true;
      }
      // A changed equation wins over points typed at the same time: those are neither copied nor
      // recorded, and setfdbk is passed 1 to mark the equation as the input. Otherwise a changed
      // point takes all three of its typed coordinates, and the other points keep their held
      // values.
      if (equation) {
        for (int i = 0; i < 4; i++) coefficients[i] = typed_eq[i];
      } else {
        for (int k = 0; k < 3; k++)
          if (point_changed[k])
            for (int i = 0; i < 3; i++) plane[3 * k + i] = typed_plane[3 * k + i];
      }
      break;
    }
    case 6:
    case 7:
    case 8:
    case 9:
      if (!q) break;
      {
        const int group_origin = q->kind == 5 ? FDBK_REV_ORIG : FDBK_CYLCON_ORIG;
        const int group_axis = q->kind == 5 ? FDBK_REV_AXIS : FDBK_CYLCON_AXIS;
        for (int i = 0; i < 3; i++) {
          const float to = field_value(get_value, group_origin, i, origin[i]),
                      ta = field_value(get_value, group_axis, i, axis[i]);
          // The tests must come before the assignments below, which overwrite the held values they
          // compare with.
          if (quadric_differs(origin[i], to)) origin_changed = true;
          if (quadric_differs(axis[i], ta)) axis_changed = true;
          origin[i] = to;
          axis[i] = ta;
        }
        if (q->kind != 5) {
          const float tv = field_value(get_value, FDBK_CYLCON_RADANG, 0, value);
          if (quadric_differs(value, tv)) value_changed = true;
          value = tv;
        }
      }
      break;
    default: break;
  }
  // Up to here only local copies have changed, so a field that fails to read leaves the tools as
  // they were and records nothing.
  if (!get_value.ok()) return -1;

  char text[200];
  if (cursor_changed) {
    snprintf(text, sizeof text, "%s %s %s %s %s", "view_transf:", "cursor",
             real_text(cursor[0], "%f").c, real_text(cursor[1], "%f").c,
             real_text(cursor[2], "%f").c);
    record(text);
  }
  if (What_trans == 3)
    for (int k = 0; k < 2; k++)
      if (point_changed[k]) {
        snprintf(text, sizeof text, "%s %s %d %s %s %s", "view_transf:", "line", k + 1,
                 real_text(line[3 * k], "%f").c, real_text(line[3 * k + 1], "%f").c,
                 real_text(line[3 * k + 2], "%f").c);
        record(text);
      }
  if (equation) {
    // The last number is negated so that the line carries the value as the field shows it.
    snprintf(text, sizeof text, "%s %s %s %s %s %s", "view_transf:", "plane_equation",
             real_text(coefficients[0], "%f").c, real_text(coefficients[1], "%f").c,
             real_text(coefficients[2], "%f").c, real_text(-coefficients[3], "%f").c);
    record(text);
  } else if (What_trans == 4) {
    for (int k = 0; k < 3; k++)
      if (point_changed[k]) {
        snprintf(text, sizeof text, "%s %s %d %s %s %s", "view_transf:", "plane", k + 1,
                 real_text(plane[3 * k], "%f").c, real_text(plane[3 * k + 1], "%f").c,
                 real_text(plane[3 * k + 2], "%f").c);
        record(text);
      }
  }
  if (q && origin_changed) {
    snprintf(text, sizeof text, "%s %s_origin %s %s %s", "view_transf:", q->command,
             real_text(origin[0], "%f").c, real_text(origin[1], "%f").c,
             real_text(origin[2], "%f").c);
    record(text);
  }
  if (q && axis_changed) {
    snprintf(text, sizeof text, "%s %s_axis %s %s %s", "view_transf:", q->command,
             real_text(axis[0], "%f").c, real_text(axis[1], "%f").c, real_text(axis[2], "%f").c);
    record(text);
  }
  if (q && value_changed && q->parameter) {
    snprintf(text, sizeof text, "%s %s_%s %s", "view_transf:", q->command, q->parameter,
             real_text(value, "%f").c);
    record(text);
  }

  // Tools the user did not edit go back with the values fetched at the top, so nothing may change
  // them in between.
  setfdbk(frame, cursor, line, plane, coefficients, equation ? 1 : 0);
  if (q)
    setfdbk_curve_tool(frame, origin, axis, value, radii, distances, n, nullptr, 0, q->kind);
  viewports_display_all();
  // Refilling makes the fields show what the tools now hold, which the text comparison in
  // field_value relies on at the next change.
  transf_feedback_init();
  return 1;
}

int transf_feedbacklinelength_updt() {
  Numbers get_value;
  float length = get_value(FDBK_LINLENGTH_TEXT, 0);
  if (!get_value.ok()) return -1;
  // Zero is refused along with negative lengths, before anything is recorded or set.
  if (length <= 0.0f) {
    disperr("Length must be >= 0.");
    transf_feedback_init();  // the field shows the length held again
    return -1;
  }
  char text[96];
  snprintf(text, sizeof text, "%s %s %s", "view_transf:", "line_length", real_text(length, "%f").c);
  record(text);
  // The second argument selects the direction: 0 reads the length into the variable, 1 sets it
  // from there. The refill below then shows the line's new end points as well.
  length_of_line_tool(&length, 1);
  viewports_display_all();
  transf_feedback_init();
  return 1;
}

// ---- the revolution point list ------------------------------------------------------------

void quad_revorefresh_list(int n, const float distances[], const float radii[]) {
  if (!rev_shown()) return;
  char dist_text[REVTOOL_POINTS][32], rad_text[REVTOOL_POINTS][32];
  // These pointers lead into the local text arrays, so rev_fill has to use the texts before this
  // function returns.
  const char *dist[REVTOOL_POINTS], *rad[REVTOOL_POINTS];
  if (n > REVTOOL_POINTS) n = REVTOOL_POINTS;
  for (int k = 0; k < n; k++) {
    snprintf(dist_text[k], sizeof dist_text[k], "%.4e", (double)distances[k]);
    snprintf(rad_text[k], sizeof rad_text[k], "%.4e", (double)radii[k]);
    dist[k] = dist_text[k];
    rad[k] = rad_text[k];
  }
  if (Transf_feedback_windep.rev_fill) Transf_feedback_windep.rev_fill(n, dist, rad);
  int selected = -1;
  revtool_selected_point(&selected, 0);
  int minimum = 1, maximum = n > 1 ? n : 1, slider = 1;
  int value = selected >= 0 ? selected + 1 : 1;
  // The scrollbar value stays at most maximum - slider. With 5 points and the last one selected, 5
  // becomes 4; with one point or none the next line brings it back to 1.
  if (value > n - 1) value = n - 1;
  if (value < 1) value = 1;
  if (Transf_feedback_windep.rev_scrollbar)
    Transf_feedback_windep.rev_scrollbar(&minimum, &maximum, &slider, &value, 1);
  quad_revoselectpos_byindex(selected, n);
}

void quad_revoselectpos_byindex(int index, int) {
  // Indexes count from 0 and list positions from 1. Without a selected point the index is -1, so
  // position 0 is passed and the list scrolls to its top.
  if (Transf_feedback_windep.rev_select) Transf_feedback_windep.rev_select(index + 1, 1);
  quad_revolist_position(index);
}

void quad_revolist_position(int index) {
  int p = index + 1, minimum = 1, maximum = 1, slider = 1, value = 1;
  // The last argument 0 reads the scrollbar's present range, and the call with 1 below writes it
  // back with only the value changed.
  if (Transf_feedback_windep.rev_scrollbar)
    Transf_feedback_windep.rev_scrollbar(&minimum, &maximum, &slider, &value, 0);
  // With a range of 1..10 and slider 1, index 9 gives p = 10 and then 9. The minimum is applied
  // last, so a range too short to scroll still ends at 1.
  if (p > maximum - slider) p = maximum - slider;
  if (p < minimum) p = minimum;
  if (Transf_feedback_windep.rev_scrollbar)
    Transf_feedback_windep.rev_scrollbar(&minimum, &maximum, &slider, &p, 1);
  if (Transf_feedback_windep.rev_top) Transf_feedback_windep.rev_top(p);
}

void quad_revoselect_item(int position, int from_distance_list) {
  if (Transf_feedback_windep.rev_select_one)
    Transf_feedback_windep.rev_select_one(position, from_distance_list ? 0 : 1);
  const Revolution r = read_revolution();
  // The position comes from the list, so it is checked against the tool's own count before it
  // indexes the arrays.
  if (position < 1 || position > r.n) return;
  set_value(FDBK_REV_RAD, 0, r.radii[position - 1]);
  set_value(FDBK_REV_DIST, 0, r.distances[position - 1]);
  // The selection is stored before the drawing area is redrawn. quad_revoraddist_chng and the list
  // refresh read it from there later.
  int index = position - 1;
  revtool_selected_point(&index, 1);
  draw_revtool_area_gl();
}

// Item index + 1 of both lists shows distance and radius.
static void replace_item(int index, float distance, float radius) {
  char d[32], r[32];
  snprintf(d, sizeof d, "%.4e", (double)distance);
  snprintf(r, sizeof r, "%.4e", (double)radius);
  if (Transf_feedback_windep.rev_replace) Transf_feedback_windep.rev_replace(index + 1, d, r);
}

void quad_revorefselval_byindex(int index, int n, float distance, float radius) {
  replace_item(index, distance, radius);
  quad_revoselectpos_byindex(index, n);
}

int quad_revoraddist_chng() {
  Revolution r = read_revolution();
  int s = -1;
  revtool_selected_point(&s, 0);
  // No selected point: nothing to change (the list normally keeps one).
  if (s < 0 || s >= r.n) return -1;
  Numbers get_value;
  const float d = get_value(FDBK_REV_DIST, 0), rad = get_value(FDBK_REV_RAD, 0);
  if (!get_value.ok()) return -1;
  const char *refusal = nullptr;
  if (rad < 0.0f)
    refusal = "Radius must be >= 0.0.";
  else if (s == 0 && r.n > 1 && r.distances[1] < d)
    refusal = "Distance for point must be <= next point.";
  else if (s == r.n - 1 && s > 0 && d < r.distances[s - 1])
    refusal = "Distance for point must be >= previous point.";
  else if (s > 0 && s < r.n - 1 && (d < r.distances[s - 1] || d > r.distances[s + 1]))
    refusal = "Distance for point must be >= previous point and <= the next point.";
  if (refusal) {
    disperr(refusal);
    return -1;
  }
  // Only the local copy changes here; setfdbk_curve_tool below writes the whole tool back to the
  // frame it was read from.
  r.distances[s] = d;
  r.radii[s] = rad;
  set_value(FDBK_REV_DIST, 0, d);
  set_value(FDBK_REV_RAD, 0, rad);
  replace_item(s, d, rad);
  if (Transf_feedback_windep.rev_select) Transf_feedback_windep.rev_select(s + 1, 0);
  setfdbk_curve_tool(r.frame, r.origin, r.axis, r.value, r.radii, r.distances, r.n, nullptr, 0,
                     5);
  viewports_display_all();
  draw_revtool_area_gl();
  // Has to follow setfdbk_curve_tool, because the recorder reads the point from the tool again and
  // would otherwise record the old values.
  quad_revopoint_recordchng(s);
  return 1;
}

int quad_revo_deleteselpoint() {
  if (revtool_delete_selected_point() < 0) {
    disperr("Please make sure you select a point to delete.\nThe revolution tool also must have "
            "at least 2 points.");
    return -1;
  }
  int type;
  const int frame = feedback_frame(&type);
  // The 4 is the tool number of the revolution tool, which quadric_words turns into kind 5.
  transf_fdbk_qstool_init(frame, type, 4);
  // Deleting a point renumbers those after it, so the whole list is recorded instead of one point.
  if (Recrdr == 1) quad_revopoint_recordchng(-1);
  return 1;
}

void quad_revopoint_recordchng(int index) {
  const Revolution r = read_revolution();
  if (Recrdr != 1) return;
  char text[128];
  auto point_line = [&](int k) {
    snprintf(text, sizeof text, "%s %s %d %s %s", "view_transf:", "revolution_point", k + 1,
             real_text(r.distances[k], "%f").c, real_text(r.radii[k], "%f").c);
    cmdrec(text);
  };
  // For -1 the count line comes first, then every point. After deleting one of four points that is
  // a count of 3 followed by points 1 to 3. Any other index outside the list records nothing.
  if (index == -1) {
    snprintf(text, sizeof text, "%s %s %d", "view_transf:", "revolution_#_of_points", r.n);
    cmdrec(text);
    for (int k = 0; k < r.n; k++) point_line(k);
  } else if (index >= 0 && index < r.n) {
    point_line(index);
  }
}
