// Tool picking and dragging (see tool_drag.h).  Owns the tools' press
// snapshot (taken at the start of every poll cycle, so a drag's cycles all
// start from the tools as they were at its press), the circle point of a
// radius handle, and the frames' saved and working definitions of the
// frame-editing mode.
#include "interact/tool_drag.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "base/matrix.h"
#include "base/real_text.h"
#include "base/screen.h"
#include "base/vector3.h"
#include "client/command_dlog.h"
#include "flow/anim_trace.h"
#include "interact/cursor_tool.h"
#include "interact/line_tool.h"
#include "interact/movmnt.h"
#include "interact/plane_tool.h"
#include "interact/quadric_tools.h"
#include "interact/revolution_tool.h"
#include "interact/tool_feedback.h"
#include "model/camera.h"
#include "model/frames.h"
#include "model/part_table.h"
#include "model/realtime.h"
#include "model/tools.h"
#include "query/probe.h"
#include "render/display.h"
#include "render/picking.h"
#include "render/redraw.h"
#include "render/view_toggles.h"
#include "view/frames.h"
#include "view/observer.h"
#include "view/transf_feedback.h"
#include "view/view_matrix.h"
#include "view/viewport_redraw.h"
#include "view/viewport_select.h"
#include "view/viewports.h"

// Picks a tool or frame by one of its handles and drags it with the pointer or the 6-D device. The
// snapshot hook copies the tools into Press, the press hook tests the handles of that copy and
// sets action and handle, the drag hook applies the whole move since the press to the copy and
// writes the result to the tool, and the finish hook records the change. Frame editing follows the
// same path with Frame_copies in place of Press. The pick hook serves queries, part picks and
// placing tools by pointer, and refreshes Press after a tool is placed.
int (*Pick_part_select)(int number, int add) = nullptr;

namespace {

// ---- the press snapshot --------------------------------------------------------------

struct Tools_snapshot {
  float cursor[3];
  float line[2][3];
  float plane[4][3];
  float centre[3], marker[3], m23[3], m34[3];  // the plane's derived points
  // The current quadric tool: its two points, third point (the middle; the
  // revolution tool's origin), radius (cone: base radius) and cone angle.
  float q1[3], q2[3], q3[3], radius, half_angle;
};
Tools_snapshot Press;
float Reference[3];  // the point of the circle a radius handle was picked at

void take_snapshot() {
  Tools_snapshot &t = Press;
  float size = 0.0f, length = 0.0f;
  // In these position functions a last argument of 0 reads the tool and 1 sets it, here and in the
  // drag code.
  cursor_position(&t.cursor[0], &t.cursor[1], &t.cursor[2], nullptr, &size, 0);
  line_position(t.line[0], t.line[1], &length, 0);
  plane_position(t.plane[0], t.plane[1], t.plane[2], t.plane[3], 0);
  getpl2(t.centre, t.marker, t.m23, t.m34);
  t.radius = t.half_angle = 0.0f;
  switch (Curve_clip_tool) {
    case 1:
      cylinder_position(t.q1, t.q2, t.q3, nullptr, &t.radius, nullptr, nullptr, 0, 0, 0);
      break;
    case 2:
      sphere_position(t.q1, t.q2, t.q3, &t.radius, nullptr, 0, 0, 0);
      break;
    case 3:
      // The angle comes before the radius in this call. q1 is the apex and q2 the centre of the
      // base, the order in which press_hook hands them to pick_cone_handle.
      cone_position(t.q1, t.q2, t.q3, nullptr, &t.half_angle, &t.radius, nullptr, 0, 0, 0);
      break;
    case 4: {
      float axis[3];
      int n = 0;
      revtool_position(t.q1, t.q2, t.q3, axis, &n, nullptr, nullptr, nullptr, 0, 0, 0);
      // The origin just read into q3 is replaced by the middle of the end points, because
      // finish_hook computes the same middle after the drag and finish_quadric records the
      // difference as the translation.
      for (int i = 0; i < 3; i++) t.q3[i] = 0.5f * (t.q1[i] + t.q2[i]);
      break;
    }
    // With no quadric tool on, the q points keep their last values; the press and drag code uses
    // them only for an action or tool kind that belongs to a quadric.
    default:
      break;
  }
}

int selected_frame() {
  int f = 0;
  get_current_frame_selected(&f);
  return f;
}

// The recorder is tested here, so callers can build their lines without asking whether recording
// is on.
void rec(const char *line) {
  if (Recrdr) cmdrec(line);
}

void rec_point(const char *word, int k, const float p[3]) {
  char line[160];
  snprintf(line, sizeof line, "view_transf: %s %d %s %s %s", word, k, real_text(p[0], "%f").c,
           real_text(p[1], "%f").c, real_text(p[2], "%f").c);
  rec(line);
}

void rec_values(const char *word, float a, float b, float c) {
  char line[160];
  snprintf(line, sizeof line, "view_transf: %s %s %s %s", word, real_text(a, "%f").c,
           real_text(b, "%f").c, real_text(c, "%f").c);
  rec(line);
}

// The move from a to b in the selected frame's coordinates, recorded as a
// translate line.
void rec_local_delta(const float a[3], const float b[3]) {
  float d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  global_delta_to_local_delta(selected_frame(), &d[0], &d[1], &d[2]);
  rec_values("translate", d[0], d[1], d[2]);
}

void rec_function(const char *word) {
  char line[64];
  snprintf(line, sizeof line, "view_transf: function %s", word);
  rec(line);
}

void status(const char *text) {
  if (Movmnt_windep.status) Movmnt_windep.status(text);
}

void redraw(const Interaction_state *s) {
  // Only stereo with several active viewports takes the view from the interaction state; the other
  // cases go through display_all.
  if (Stereo_mode && Num_active_viewports > 1)
    display_all_stereo(s->look_at, s->look_from, s->distance, s->ctm, s->view, s->angle);
  else
    display_all();
}

// ---- GL selection ----------------------------------------------------------------------

// The tools' modelling matrix (the current viewport's view and CTM, then
// the selected frame's combined transformation of the first viewport) and
// a pick matrix Pick_scale_factor x 10 pixels wide around window pixel
// (x, y) over the projection in force, for the object's lifetime.
class Pick_frame {
 public:
  // (x, y): pixels of the graphics window the pointer acts in, whose
  // context the pick is made in.
  Pick_frame(int x, int y, const float *frame_matrix) : drawn_(input_display_enter()) {
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glMultMatrixf(frame_matrix);
    GLint vp[4];
    glGetIntegerv(GL_VIEWPORT, vp);
    float projection[16];
    // The projection is read before it is replaced, because the pick matrix has to stand to its
    // left: identity, translation, scale, then the saved projection.
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // The translation and scale blow up a square d pixels wide around the pointer until it fills
    // the clip volume. With an 800 pixel viewport at 0, d = 10 and x = 500, the shift is (800 -
    // 1000) / 10 = -20 and the scale 80; pixel 500 lies at 0.25 in the unscaled volume, and 0.25 x
    // 80 - 20 = 0, its centre.
    const float d = Pick_scale_factor * 10.0f;
    glTranslatef(((float)vp[2] - 2.0f * ((float)x - (float)vp[0])) / d,
                 ((float)vp[3] - 2.0f * ((float)y - (float)vp[1])) / d, 0.0f);
    glScalef((float)vp[2] / d, (float)vp[3] / d, 1.0f);
    glMultMatrixf(projection);
    glMatrixMode(GL_MODELVIEW);
  }
  // The pops mirror the constructor's pushes and leave the modelview matrix current. The display
  // is left last, because the pops must act on the context that was entered.
  ~Pick_frame() {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    input_display_leave(drawn_);
  }
  // A copy's destructor would pop both matrix stacks a second time.
  Pick_frame(const Pick_frame &) = delete;
  Pick_frame &operator=(const Pick_frame &) = delete;

 private:
  const int drawn_;
};

// One selection pass of draw (which loads its names): the first name of
// the first hit, or -1.
template <class Draw>
int select_first(Draw draw) {
  // A hit record holds the number of names, the least and greatest depth, and then the names, so
  // the first record's first name is buffer[3]. With one name each, 64 entries hold 16 records; on
  // overflow glRenderMode returns -1, which counts as a miss.
  GLuint buffer[64];
  glSelectBuffer(64, buffer);
  glRenderMode(GL_SELECT);
  glInitNames();
  // glLoadName replaces the top of the name stack and is an error on an empty one, so a
  // placeholder goes in first.
  glPushName((GLuint)-1);
  draw();
  glFlush();
  const GLint hits = glRenderMode(GL_RENDER);
  // Records come in drawing order, not by depth, so where several handles lie under the pointer
  // the one drawn first wins. The callers order their drawing by this.
  return hits > 0 && buffer[0] > 0 ? (int)buffer[3] : -1;
}

void gl_point(int name, const float p[3]) {
  // A name may not be loaded between glBegin and glEnd. Loading one also closes the hit record of
  // the name before it.
  glLoadName((GLuint)name);
  glBegin(GL_POINTS);
  glVertex3fv(p);
  glEnd();
}

void gl_line(int name, const float a[3], const float b[3]) {
  glLoadName((GLuint)name);
  glBegin(GL_LINES);
  glVertex3fv(a);
  glVertex3fv(b);
  glEnd();
}

const float *tool_frame_matrix() { return frame_record(selected_frame())->combined[0]; }

// A miss leaves *handle alone. press_hook depends on this: it starts h at 0 and tests it after
// trying the tools.
int hit(int name, int *handle) {
  if (name < 0) return 0;
  *handle = name;
  return 1;
}

void mid(const float a[3], const float b[3], float m[3]) {
  for (int i = 0; i < 3; i++) m[i] = 0.5f * (a[i] + b[i]);
}

// Three points named 3 (their middle), 1 and 2, in that order.
int pick_two_points(int x, int y, const float p1[3], const float p2[3], int *handle) {
  if (!gwin_gl_ready()) return 0;
  Pick_frame frame(x, y, tool_frame_matrix());
  float m[3];
  // The middle is drawn first, so it wins when the tool is seen end-on and the three points fall
  // together.
  mid(p1, p2, m);
  return hit(select_first([&] {
               gl_point(HANDLE_MIDDLE, m);
               gl_point(HANDLE_POINT1, p1);
               gl_point(HANDLE_POINT2, p2);
             }),
             handle);
}

// As pick_two_points with the circle of radius about circle_centre as
// handle 4; its hit point goes into reference.
int pick_with_circle(int x, int y, const float p1[3], const float p2[3],
                     const float circle_centre[3], float radius, int *handle,
                     float reference[3]) {
  if (!gwin_gl_ready()) return 0;
  Pick_frame frame(x, y, tool_frame_matrix());
  float m[3];
  mid(p1, p2, m);
  const int name = select_first([&] {
    gl_point(HANDLE_MIDDLE, m);
    gl_point(HANDLE_POINT1, p1);
    gl_point(HANDLE_POINT2, p2);
    glLoadName(HANDLE_CIRCLE);
    display_a_circle(circle_centre, p1, p2, radius, 0, nullptr);
  });
  // The second call has to come while frame is alive, since it needs the pick matrices still in
  // force. The centre is put into reference beforehand, so the point is defined in any case.
  if (name == HANDLE_CIRCLE && reference) {
    copy3(reference, circle_centre);
    display_a_circle(circle_centre, p1, p2, radius, 1, reference);
  }
  return hit(name, handle);
}

}  // namespace

int pick_cursor_handle(int x, int y, const float p[3], int *handle) {
  if (!gwin_gl_ready()) return 0;
  Pick_frame frame(x, y, tool_frame_matrix());
  return hit(select_first([&] { gl_point(HANDLE_POINT1, p); }), handle);
}

int pick_line_handle(int x, int y, const float e1[3], const float e2[3], int *handle) {
  return pick_two_points(x, y, e1, e2, handle);
}

int pick_plane_handle(int x, int y, const float centre[3], const float c3[3],
                      const float marker[3], const float m23[3], const float m34[3],
                      int *handle) {
  if (!gwin_gl_ready()) return 0;
  Pick_frame frame(x, y, tool_frame_matrix());
  // The normal is a line that starts at the centre, so the centre point is drawn before it; a pick
  // on the centre then moves the plane rather than turning it.
  return hit(select_first([&] {
               gl_point(PLANE_HANDLE_CENTRE, centre);
               gl_point(PLANE_HANDLE_CORNER, c3);
               gl_line(PLANE_HANDLE_NORMAL, centre, marker);
               gl_point(PLANE_HANDLE_X, m23);
               gl_point(PLANE_HANDLE_Y, m34);
             }),
             handle);
}

int pick_cylinder_handle(int x, int y, const float p1[3], const float p2[3], const float centre[3],
                         float radius, int *handle, float reference[3]) {
  return pick_with_circle(x, y, p1, p2, centre, radius, handle, reference);
}

int pick_cone_handle(int x, int y, const float apex[3], const float base[3], float radius,
                     int *handle, float reference[3]) {
  // The circle lies about the base, which is also the second point, whereas a cylinder's circle is
  // drawn about a centre passed separately.
  return pick_with_circle(x, y, apex, base, base, radius, handle, reference);
}

int pick_sphere_handle(int x, int y, const float p1[3], const float p2[3], int *handle) {
  return pick_two_points(x, y, p1, p2, handle);
}

int pick_revolution_handle(int x, int y, const float p1[3], const float p2[3], int *handle) {
  return pick_two_points(x, y, p1, p2, handle);
}

int pick_part_under_pointer() {
  int sx = 0, sy = 0;
  if (Input_6d) {
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    grasal(&x0, &x1, &y0, &y1, 0, 0);
    screen_coords_for_6D_input(&sx, &sy, 0);
    // The cross is given in screen pixels and the pick needs window pixels: a cross at 700 in a
    // window that begins at 200 gives 500.
    sx -= x0, sy -= y0;
  } else if (!viewer_pointer_windep || !viewer_pointer_windep(&sx, &sy)) {
    return -1;
  }
  const int drawn = input_display_enter();
  float p[3] = {0, 0, 0};
  int found = 0, node = -1, element = -1, part = -1, triple[3] = {0, 0, 0};
  float weights[3] = {0, 0, 0};
  return_pick_point(1, &p[0], &p[1], &p[2], &sx, &sy, &found, 1, 1, &node, &element, &part, triple,
                    weights);
  input_display_leave(drawn);
  // The result is an index into parts, not a part number; pick_hook looks the number up.
  return found && part >= 0 ? part : -1;
}

namespace {

// ---- the hooks -------------------------------------------------------------------------

void snapshot_hook(Interaction_state *) { take_snapshot(); }

// The pointer's pick position in window pixels (the 6-D cross while the
// device is on).
void pick_position(const Interaction_state *s, int *x, int *y) {
  if (Input_6d) {
    screen_coords_for_6D_input(x, y, 0);
  } else {
    *x = s->anchor_x;
    *y = s->anchor_y;
  }
  *x -= s->x0;
  *y -= s->y0;
}

void picked(Interaction_state *s, int action, const char *text) {
  s->action = action;
  status(text);
  s->working_shown = 1;
}

// ---- frames (frame-editing mode) ----------------------------------------------------

struct Frame_copy {
  int frame;
  // In both arrays elements 2 to 4 are the origin, 5 to 13 the three axis directions and the three
  // from FRAME_LEN_X on the axis lengths.
  float saved[64], working[64];
};
std::vector<Frame_copy> Frame_copies;

void make_frame_copies(const Interaction_state *s) {
  Frame_copies.clear();
  for (int f : s->frames) {
    Frame_copy c{};
    c.frame = f;
    char name[128];
    // A frame that cannot be read gets no copy, so Frame_copies may be shorter than the selection.
    if (frames(f, 0, name, c.saved) < 0) continue;
    memcpy(c.working, c.saved, sizeof c.saved);
    Frame_copies.push_back(c);
  }
}

void read_frames(Interaction_state *s) {
  static int list[MAX_FRAMES];
  int count = 0;
  current_selected_frames(&count, list, 0);
  // A negative count is taken as none, because a range that runs backwards would be undefined.
  s->frames.assign(list, list + (count > 0 ? count : 0));
}

void frame_press(Interaction_state *s) {
  if (!Axiso1 || Num_frames <= 0 || !gwin_gl_ready()) return;
  int x, y;
  pick_position(s, &x, &y);
  int name = -1;
  // The list is searched from its end and stops at the first hit, so of two overlapping frames the
  // later one is picked. Each frame has its own matrix and therefore needs its own selection pass.
  for (int k = Num_frames - 1; k >= 0 && name < 0; k--) {
    const int f = given_list_position_return_frame_number(k);
    if (f < 0 || f >= MAX_FRAMES || !Ctm_part[f]) continue;
    const Frame_rec &r = *Ctm_part[f];
    const float *o = r.attributes + 2;
    // Each axis reaches 1.2 times its length from the origin: origin 1, direction 1 and length 5
    // give an end at 1 + 1 x 5 x 1.2 = 7.
    float ends[3][3];
    for (int a = 0; a < 3; a++)
      for (int i = 0; i < 3; i++)
        ends[a][i] = o[i] + r.attributes[5 + 3 * a + i] * r.attributes[FRAME_LEN_X + a] * 1.2f;
    Pick_frame frame(x, y, r.combined[Viewport_current]);
    name = select_first([&] {
      gl_point(10 * f, o);
      for (int a = 0; a < 3; a++) gl_line(10 * f + a + 1, o, ends[a]);
    });
  }
  if (name < 0) return;
  s->handle = name;
  // The name packs frame and axis together: axis 2 of frame 12 is 122, and 122 / 10 = 12 with
  // remainder 2. Remainder 0 is the origin.
  const int f = name / 10;
  s->picked_frame = f;
  s->frame_axis = name % 10;
  // With Control the picked frame's selection flips; else it is selected alone.
  read_frames(s);
  std::vector<int> list;
  const int *held = Movmnt_windep.cntrlkey_down;
  if (held && *held) {
    bool was = false;
    for (int g : s->frames)
      if (g == f)
        was = true;
      else
        list.push_back(g);
    if (!was) list.push_back(f);
  } else {
    list.push_back(f);
  }
  int count = (int)list.size();
  current_selected_frames(&count, list.data(), 1);
  frame_icons_refresh();
  read_frames(s);
  // Control on the only selected frame leaves the selection empty. The old copies then stay in
  // Frame_copies, but frame_drag and frame_finish return before using them.
  if (!s->frames.empty()) {
    s->picked_frame = s->frames[0];
    make_frame_copies(s);
  }
  if (Num_active_viewports > 1)
    viewports_display_all();
  else
    redraw(s);
}

void frame_drag(Interaction_state *s, const float d[3]) {
  if (s->frames.empty() || s->key_rotation_pending) return;
  // A frame's definition is edited only while the selected frames are untransformed; otherwise the
  // drag is refused with a message. frame_finish repeats the test, so a refused drag records
  // nothing.
  if (!is_transform_for_frame_identity((int)s->frames.size(), s->frames.data())) {
    disperr("Can not change frames definition after a transform!\n To perform operation, reset "
            "the frame's transformation");
    return;
  }
  for (Frame_copy &c : Frame_copies) {
    // Each cycle restarts from the saved definition because d is the whole move since the press.
    // Moves of 1, 2 and 3 in successive cycles end at 3; added to the previous result they would
    // end at 6.
    memcpy(c.working, c.saved, sizeof c.saved);
    // Frame 0 is never modified, so its working copy stays equal to the saved one.
    if (c.frame == 0) continue;
    float *w = c.working;
    const int *held = Movmnt_windep.cntrlkey_down;
    modify_frame_coordinates(Vewglb, s->frame_axis, held && *held, d[0], d[1], d[2], w + 2, w + 5,
                             w + 8, w + 11, w[FRAME_LEN_X], w[FRAME_LEN_X + 1],
                             w[FRAME_LEN_X + 2], &s->plane_rot[0], &s->plane_rot[1],
                             &s->plane_rot[2], 0, s->is_2d);
    modify_frame(c.frame, w);
  }
  redraw(s);
}

void frame_finish(Interaction_state *s) {
  if (s->frames.empty() ||
      !is_transform_for_frame_identity((int)s->frames.size(), s->frames.data()))
    return;
  for (Frame_copy &c : Frame_copies) {
    char name[128];
    // The read fetches the frame's name, so that the write below can hand it back with the working
    // definition. The saved values it refills are replaced right after.
    frames(c.frame, 0, name, c.saved);
    frames(c.frame, 1, name, c.working);
    memcpy(c.saved, c.working, sizeof c.saved);
  }
  rec_function("frame");
  rec("frame: select_begin");
  char number[16];
  snprintf(number, sizeof number, "%d", s->picked_frame);
  rec(number);
  rec("frame: select_end");
  // plane_rot holds the amounts the last drag cycle gave to modify_frame_coordinates, so the
  // handle decides whether they are recorded as a rotation or as a translation.
  if (s->frame_axis >= 1 && s->frame_axis <= 3)
    rec_values("rotate", s->plane_rot[0], s->plane_rot[1], s->plane_rot[2]);
  else if (s->frame_axis == 0)
    rec_values("translate", s->plane_rot[0], s->plane_rot[1], s->plane_rot[2]);
  if (Recrdr) output_cmdrec_mode(s->target);
}

// ---- tools ----------------------------------------------------------------------------

void press_hook(Interaction_state *s) {
  if (Current_mode == 2) {
    frame_press(s);
    return;
  }
  int x, y, h = 0;
  pick_position(s, &x, &y);
  const Tools_snapshot &t = Press;
  // The first hit ends the chain, so where handles overlap the cursor wins over the line, the line
  // over the quadric tool and that over the plane. A tool that is not shown is skipped without a
  // selection pass.
  if (Curson && pick_cursor_handle(x, y, t.cursor, &h)) {
    picked(s, 30, "**Cursor Picked**");
  } else if (Lineon && pick_line_handle(x, y, t.line[0], t.line[1], &h)) {
    picked(s, 40, "**Line Picked**");
  } else if (Curve_clip_tool == 1 &&
             pick_cylinder_handle(x, y, t.q1, t.q2, t.q3, t.radius, &h, Reference)) {
    picked(s, 60, "**Cylinder Picked**");
  } else if (Curve_clip_tool == 4 && pick_revolution_handle(x, y, t.q1, t.q2, &h)) {
    picked(s, 90, "**Revtool Picked**");
  } else if (Curve_clip_tool == 3 && pick_cone_handle(x, y, t.q1, t.q2, t.radius, &h, Reference)) {
    picked(s, 80, "**Cone Picked**");
  } else if (Curve_clip_tool == 2 && pick_sphere_handle(x, y, t.q1, t.q2, &h)) {
    picked(s, 70, "**Sphere Picked**");
  } else if (Planon &&
             pick_plane_handle(x, y, t.centre, t.plane[2], t.marker, t.m23, t.m34, &h)) {
    picked(s, 50, "**Plane Picked**");
  }
  // A miss leaves the action and handle as they were before the press.
  if (h) s->handle = h;
}

// The displacement of the drag cycle in the tools' coordinates (the model's
// with model_space).
void displacement(const Interaction_state *s, int model_space, float d[3]) {
  float m[16];
  if (model_space)
    memcpy(m, s->ctm, sizeof m);
  else
    mul4x4(tool_frame_matrix(), s->ctm, m);
  if (Input_6d) {
    // The device's normalised move since the press along the screen's
    // right, up and toward-the-viewer directions, over the view rectangle
    // and the scene's extent.
    float xd[3], yd[3], zd[3];
    translate_cursor_in_x(m, s->angle, &xd[0], &xd[1], &xd[2]);
    translate_cursor_in_y(m, s->angle, &yd[0], &yd[1], &yd[2]);
    translate_cursor_in_z(m, s->angle, &zd[0], &zd[1], &zd[2]);
    // The device's move is a fraction of the view: a change of 0.25 in cx with W = 8 is a move of
    // 2 along the screen's right direction.
    const float mx = (s->cx - s->px) * s->W, my = (s->cy - s->py) * s->H,
                mz = (s->cz - s->pz) * s->E;
    for (int i = 0; i < 3; i++) d[i] = xd[i] * mx + yd[i] * my + zd[i] * mz;
  } else {
    translate_cursor_position(m, s->anchor_x, s->anchor_y, s->cur_x, s->cur_y, s->angle, &d[0],
                              &d[1], &d[2]);
  }
  // In 2D the cursor and line keep their z here; the other tools are given the flat flag in their
  // modify calls instead.
  if (s->is_2d && (s->action == 30 || s->action == 40)) d[2] = 0.0f;
}

// The redraw of a drag cycle, with the interactive traces or clip that
// follow the tool moved along.
void follow_redraw(const Interaction_state *s, int traces, int clip) {
  // Callers pass the codes that belong to their tool: traces 3, 4 and 5 for cursor, line and
  // plane, clips 0 to 4 for line, plane, cylinder, sphere and cone. A negative code means the call
  // has no such follower to serve.
  const int trace = Realtime_traces == traces;
  const int clipped = Do_realtime_clips == clip && Realtime_follow.clip_follow;
  if (!trace && !clipped) {
    redraw(s);
    return;
  }
  if (trace) {
    // The flag is up only for this redraw. It is lowered right after drawing, so that later
    // redraws are not taken for part of a moving trace.
    Move_realtime_traces = 1;
    if (Realtime_follow.traces_hide) Realtime_follow.traces_hide();
  }
  if (clipped) Realtime_follow.clip_follow();
  viewports_display_nocopy();
  Move_realtime_traces = 0;
}

// The end of a drag of the tool that interactive traces or a quadric clip
// follow (a line or plane clip takes its tool through Realtime_clip_tool_moved).
void follow_release(int traces, int clip) {
  // The clip follows once more before its release, so that it ends at the tool's final position.
  if (Do_realtime_clips == clip && Realtime_follow.clip_follow && Realtime_follow.clip_release) {
    Realtime_follow.clip_follow();
    Realtime_follow.clip_release();
  }
  if (Realtime_traces == traces && Realtime_follow.traces_release) Realtime_follow.traces_release();
}

void drag_hook(Interaction_state *s) {
  float d[3] = {0, 0, 0};
  // A plane turned by key has no pointer move: the drag is treated as one of the normal, d stays
  // zero, and key_plane tells modify_plane_coordinates where the turn comes from.
  const int key_plane = s->action == 50 && s->key_rotation_pending;
  if (s->action == ACTION_FRAME) {
    if (Current_mode == 2 && s->target == 10 && !s->key_rotation_pending) {
      displacement(s, 1, d);
      frame_drag(s, d);
    }
    return;
  }
  const int handle = key_plane ? PLANE_HANDLE_NORMAL : s->handle;
  if (handle == 0) return;
  if (!key_plane) displacement(s, 0, d);
  const Tools_snapshot &t = Press;
  const int flat = s->is_2d;
  float p1[3], p2[3];
  copy3(p1, t.q1), copy3(p2, t.q2);
  switch (s->action) {
    case 30: {
      float p[3] = {t.cursor[0] + d[0], t.cursor[1] + d[1], t.cursor[2] + d[2]};
      cursor_position(&p[0], &p[1], &p[2], nullptr, nullptr, 1);
      follow_redraw(s, 3, -2);
      return;
    }
    case 40: {
      float e[2][3], length = 0.0f;
      memcpy(e, t.line, sizeof e);
      for (int i = 0; i < 3; i++) {
        // Handle 3 passes both tests, so the line shifts as a whole and keeps its length. Handle 1
        // or 2 moves one end and leaves the other at its press position.
        if (handle == 1 || handle == 3) e[0][i] += d[i];
        if (handle == 2 || handle == 3) e[1][i] += d[i];
      }
      line_position(e[0], e[1], &length, 1);
      follow_redraw(s, 4, 0);
      return;
    }
    case 50: {
      float c[4][3];
      memcpy(c, t.plane, sizeof c);
      // plane_rot receives the amounts of this change; finish_hook records them later without
      // working them out again.
      modify_plane_coordinates(handle, s->control, d[0], d[1], d[2], c[0], c[1], c[2], c[3],
                               &s->plane_rot[0], &s->plane_rot[1], &s->plane_rot[2], key_plane,
                               1, flat);
      setpln(c[0], c[1], c[2]);
      follow_redraw(s, 5, 1);
      return;
    }
    case 60: {
      float r = t.radius;
      modify_cylinder_coordinates(handle, Reference, d[0], d[1], d[2], p1, p2, &r, flat);
      cylinder_position(p1, p2, nullptr, nullptr, &r, nullptr, nullptr, 0, 0, 1);
      follow_redraw(s, -1, 2);
      return;
    }
    case 80: {
      // The new radius is worked out but not passed on: the cone is set by its two points and half
      // angle, which together determine the radius.
      float r = t.radius, half = t.half_angle;
      modify_cone_coordinates(handle, Reference, d[0], d[1], d[2], p1, p2, &half, &r, flat);
      cone_position(p1, p2, nullptr, nullptr, &half, nullptr, nullptr, 0, 0, 1);
      follow_redraw(s, -1, 4);
      return;
    }
    case 70:
      modify_sphere_coordinates(handle, d[0], d[1], d[2], p1, p2, flat);
      sphere_position(p1, p2, nullptr, nullptr, nullptr, 0, 0, 1);
      follow_redraw(s, -1, 3);
      return;
    case 90: {
      int n = 0;
      float radii[REVTOOL_POINTS], distances[REVTOOL_POINTS];
      // The profile is read first because the write below takes it together with the new end
      // points, which keeps the tool's shape through the drag.
      revtool_position(nullptr, nullptr, nullptr, nullptr, &n, radii, distances, nullptr, 0, 0, 0);
      modify_revtool_coordinates(handle, d[0], d[1], d[2], p1, p2, flat);
      revtool_position(p1, p2, nullptr, nullptr, &n, radii, distances, nullptr, 0, 0, 1);
      // No traces or clip follow the revolution tool, so it gets the plain redraw after the
      // switch.
      break;
    }
    default:
      return;
  }
  redraw(s);
}

// The comparison is exact, so even the smallest difference counts as a change.
int changed(const float a[3], const float b[3]) {
  return a[0] != b[0] || a[1] != b[1] || a[2] != b[2];
}

// The end of a quadric tool's drag: the translate line for the middle,
// the scale line for the circle, else the end points that changed.
void finish_quadric(const Interaction_state *s, const char *word, const float now1[3],
                    const float now2[3], const float now3[3], const char *scale_axis, float v0,
                    float v1) {
  rec_function(word);
  if (s->handle == HANDLE_MIDDLE) {
    rec_local_delta(Press.q3, now3);
  } else if (s->handle == HANDLE_CIRCLE && scale_axis && v0 != 0.0f) {
    char line[64];
    snprintf(line, sizeof line, "view_transf: axis %s", scale_axis);
    rec(line);
    // The recorded amount is the change over half the old value: a radius going from 2 to 3 gives
    // 1 / 1 = 1, and one going from 2 to 1 gives -1. The test for a zero old value above keeps
    // this from dividing by zero.
    rec_values("scale", 0.0f, (v1 - v0) / (v0 * 0.5f), 0.0f);
  } else {
    if (changed(now1, Press.q1)) rec_point(word, 1, now1);
    if (changed(now2, Press.q2)) rec_point(word, 2, now2);
  }
  if (Recrdr) output_cmdrec_mode(s->target);
  transf_feedback_init();
}

void finish_hook(Interaction_state *s) {
  const Tools_snapshot &t = Press;
  float p1[3], p2[3], p3[3], value = 0.0f, other = 0.0f;
  switch (s->action) {
    case ACTION_FRAME:
      frame_finish(s);
      return;
    case ACTION_TWO_POINT_BAND:
      // The action that was in force before the band comes back before the plane is set from the
      // band's two ends, the press and release positions in window pixels.
      s->action = s->saved_action;
      s->two_point_band = 0;
      click_and_set_plane_two_points(s->anchor_x - s->x0, s->anchor_y - s->y0, s->cur_x - s->x0,
                                     s->cur_y - s->y0);
      end_band(ACTION_TWO_POINT_BAND);
      return;
    case 30: {
      float size = 0.0f;
      cursor_position(&p1[0], &p1[1], &p1[2], nullptr, &size, 0);
      transf_feedback_init();
      rec_function("cursor");
      rec_local_delta(t.cursor, p1);
      if (Recrdr) output_cmdrec_mode(s->target);
      follow_release(3, -2);
      return;
    }
    case 40: {
      float length = 0.0f;
      line_position(p1, p2, &length, 0);
      // A line has only two points, so the first one also fills the third place.
      if (Do_realtime_clips == 0 && Realtime_clip_tool_moved) Realtime_clip_tool_moved(p1, p2, p1);
      if (Do_realtime_clips == 0 && Realtime_clip_move_captured) {
        // The arrays have room for a plane's four corners; a line uses two rows, the rest stay
        // zero, and there is no rotation to report.
        float start[4][3] = {}, now[4][3] = {};
        const float none[3] = {0, 0, 0};
        copy3(start[0], t.line[0]), copy3(start[1], t.line[1]);
        copy3(now[0], p1), copy3(now[1], p2);
        Realtime_clip_move_captured(0, start, now, 0, none);
      }
      rec_function("line");
      if (s->handle == HANDLE_MIDDLE) {
        // Both ends moved by the same amount, so the first one's move stands for the whole line.
        rec_local_delta(t.line[0], p1);
      } else {
        if (changed(p1, t.line[0])) rec_point("line", 1, p1);
        if (changed(p2, t.line[1])) rec_point("line", 2, p2);
      }
      if (Recrdr) output_cmdrec_mode(s->target);
      transf_feedback_init();
      follow_release(4, -2);
      return;
    }
    case 50: {
      float c[4][3];
      plane_position(c[0], c[1], c[2], c[3], 0);
      if (Do_realtime_clips == 1 && Realtime_clip_tool_moved)
        Realtime_clip_tool_moved(c[0], c[1], c[2]);
      transf_feedback_init();
      rec_function("plane");
      // A turn by key takes 1 in place of the picked handle, whatever s->handle still holds.
      const int h = s->key_rotation_pending || s->rotation_by_key ? 1 : s->handle;
      // The whole drag is one move from the press, which is how a flipbook
      // replays it: the amounts the drag applied to the press corners.
      if (Do_realtime_clips == 1 && Realtime_clip_move_captured)
        Realtime_clip_move_captured(1, t.plane, c, h, s->plane_rot);
      // plane_rot means turns for the normal, X and Y handles and two scale amounts for the
      // corner. A move by the centre is measured from the first corner instead.
      if (h == PLANE_HANDLE_NORMAL || h == PLANE_HANDLE_X || h == PLANE_HANDLE_Y)
        rec_values("rotate", s->plane_rot[0], s->plane_rot[1], s->plane_rot[2]);
      else if (h == PLANE_HANDLE_CENTRE)
        rec_local_delta(t.plane[0], c[0]);
      else if (h == PLANE_HANDLE_CORNER)
        rec_values("scale", s->plane_rot[0], s->plane_rot[1], 1.0f);
      if (Recrdr) output_cmdrec_mode(s->target);
      follow_release(5, -2);
      return;
    }
    case 60:
      cylinder_position(p1, p2, p3, nullptr, &value, nullptr, nullptr, 0, 0, 0);
      finish_quadric(s, "cylinder", p1, p2, p3, "radius", t.radius, value);
      follow_release(-1, 2);
      return;
    case 80:
      // The base radius read into other is not needed: a cone's scale line goes by its angle,
      // where a cylinder's goes by its radius.
      cone_position(p1, p2, p3, nullptr, &value, &other, nullptr, 0, 0, 0);
      finish_quadric(s, "cone", p1, p2, p3, "angle", t.half_angle, value);
      follow_release(-1, 4);
      return;
    case 70:
      sphere_position(p1, p2, p3, &value, nullptr, 0, 0, 0);
      finish_quadric(s, "sphere", p1, p2, p3, nullptr, 0.0f, 0.0f);
      follow_release(-1, 3);
      return;
    case 90:
      get_revtool_endpoints(p1, p2);
      mid(p1, p2, p3);
      finish_quadric(s, "revolution", p1, p2, p3, nullptr, 0.0f, 0.0f);
      return;
    default:
      return;
  }
}

// ---- pick modes --------------------------------------------------------------------------

// After a tool's pick: the pick's status text is cleared at the loop's next
// pass once the tool was placed; a miss or a point still to come leaves its
// own text (what was not found, or how many points were picked) standing.
bool tool_picked(Interaction_state *s, int placed) {
  s->working_shown = placed == 1 ? 1 : 0;
  return placed == 1;
}

void pick_hook(int x, int y, int toggles, Interaction_state *s) {
  if (Current_mode == 2) return;
  if (Input_6d) {
    screen_coords_for_6D_input(&x, &y, 0);
  }
  // The locals begin with the present values, so what get_current_viewport leaves unwritten stays
  // as it was.
  int v = Viewport_current;
  float aspect = s->aspect, rw = s->rw, rh = s->rh;
  get_current_viewport(x, y, &v, &aspect, &rw, &rh, 0);
  s->aspect = aspect, s->rw = rw, s->rh = rh;
  if (v != Viewport_current)
    switch_interaction_viewport(v, s);
  else
    current_ctm(s->ctm, 1);
  float iq[IQ_ATTRIBUTES] = {0};
  iq[IQ_METHOD] = 0.0f;
  iq_attributes(iq, 0);
  // An active query uses up the pick, so the pick mode below is not looked at.
  if ((iq[IQ_ACTION] == 1.0f || iq[IQ_ACTION] == 2.0f) && iq[IQ_METHOD] == 1.0f) {
    set_working_cursor("**Query**");
    const int made = iq_get_values();
    if (Num_active_viewports > 1)
      viewports_display_all();
    else
      redraw(s);
    s->redraw_needed = 1;
    unset_working_cursor();
    if (!made && iq[IQ_ACTION] == (float)IQ_SURFACE) pick_missed();
    return;
  }
  if (toggles && What_is_pick_mode >= 1 && What_is_pick_mode <= 3) view_menu_init();
  switch (What_is_pick_mode) {
    case 0: {
      const int part = pick_part_under_pointer();
      if (part < 0) {
        pick_missed();
        return;
      }
      // An empty table slot gives -1, as does the row below when no Pick_part_select is set.
      const int number = parts[part] ? parts[part]->number : -1;
      fprintf(stderr, "picked (original) part %d\n", number);
      const int *held = Movmnt_windep.cntrlkey_down;
      const int row = Pick_part_select ? Pick_part_select(number, held && *held) : -1;
      fprintf(stderr, "picked part %d\n", row);
      return;
    }
    case 1:
      status("**Picking Plane Pt.**");
      // The snapshot from the start of the cycle still has the tool at its old place. Taking it
      // again makes a drag that follows start from the new one.
      if (tool_picked(s, click_and_set_plane())) take_snapshot();
      return;
    case 2:
      status("**Picking Line Pt.**");
      if (tool_picked(s, click_and_set_line())) take_snapshot();
      return;
    case 3:
      status("**Picking Cursor Location **");
      if (tool_picked(s, click_and_set_cursor())) take_snapshot();
      return;
    case 4:
      status("**Picking Look-at Location **");
      if (tool_picked(s, click_and_set_viewpoint())) {
        // The press values are renewed with the view, so that later motion is measured from the
        // new look-at point and not from the one before the pick.
        interaction_read_view(s);
        copy3(s->press_at, s->look_at);
        copy3(s->press_from, s->look_from);
        s->press_distance = s->distance;
        viewer_dialog_init();
      }
      return;
    case 5:
      // Only the band starts here; finish_hook sets the plane when the band ends.
      begin_band();
      s->two_point_band = 1;
      s->handle = 1;
      return;
    default:
      return;
  }
}

}  // namespace

// Pick_part_select is not among these hooks and stays null until it is set elsewhere; part picks
// then report row -1.
void tool_drag_install() {
  Movmnt_tool_hooks.pick = pick_hook;
  Movmnt_tool_hooks.press = press_hook;
  Movmnt_tool_hooks.snapshot = snapshot_hook;
  Movmnt_tool_hooks.drag = drag_hook;
  Movmnt_tool_hooks.finish = finish_hook;
}
