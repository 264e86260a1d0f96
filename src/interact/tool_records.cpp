// Tool drawers (see tool_records.h).  The cursor, line and plane are drawn
// in the selected frame under its local transformation of the first
// viewport, in the contrast colour of the first viewport's background (the
// cursor in red, green and blue), with the user clip planes off meanwhile.
#include "interact/tool_records.h"

#include <GL/gl.h>

#include "base/screen.h"
#include "model/anim_state.h"
#include "model/frames.h"
#include "render/disobj.h"
#include "render/stipple.h"
#include "view/viewport_background.h"

namespace {

void line(const float a[3], const float b[3]) {
  glVertex3fv(a);
  glVertex3fv(b);
}

// The three axis-parallel lines of half length s through p.
void cross(const float p[3], float s, const float (*colours)[3]) {
  glBegin(GL_LINES);
  for (int a = 0; a < 3; a++) {
    float lo[3] = {p[0], p[1], p[2]}, hi[3] = {p[0], p[1], p[2]};
    lo[a] -= s;
    hi[a] += s;
    if (colours) glColor3fv(colours[a]);
    line(lo, hi);
  }
  glEnd();
}

}  // namespace

void tracur() {
  static const float axis_colours[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  float p[3], size = 0.0f;
  cursor_position(&p[0], &p[1], &p[2], nullptr, &size, 0);
  Tool_drawing drawing;
  cross(p, size, axis_colours);
}

void tralin() {
  float e1[3], e2[3], length, mid[3], tick, colour[3];
  line_position(e1, e2, &length, 0);
  line_midpoint_tick(mid, &tick);
  get_contrast_color(colour);
  Tool_drawing drawing;
  glColor3fv(colour);
  glBegin(GL_LINES);
  line(e1, e2);
  glEnd();
  cross(mid, tick, nullptr);
}

void trapln() {
  float p[8][3], colour[3];
  plane_tool_points(&p[0][0], 0);
  const float *c1 = p[0], *c2 = p[1], *c3 = p[2], *c4 = p[3], *centre = p[4], *marker = p[5],
              *m23 = p[6], *m34 = p[7];
  get_contrast_color(colour);
  Tool_drawing drawing;
  glColor3fv(colour);
  if (!Ani_is_running) {
    glBegin(GL_LINE_STRIP);
    for (const float *c : {c1, c2, c3, c4, c1}) glVertex3fv(c);
    glEnd();
    glBegin(GL_LINES);
    line(centre, m23);
    line(centre, m34);
    line(centre, marker);
    glEnd();
    const struct {
      const float *at;
      const char *text;
    } labels[3] = {{m23, "x"}, {m34, "y"}, {marker, "z"}};
    for (const auto &l : labels) {
      glRasterPos3fv(l.at);
      gwin_print_string(l.text);
    }
  }
  if (Plane_solid == 1) {
    const float step = colour[0] > 0.9f ? -0.2f : 0.2f;
    glColor3f(colour[0] + step, colour[1] + step, colour[2] + step);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_POLYGON_STIPPLE);
    glPolygonStipple(poly_style_pattern(2));
    glBegin(GL_QUADS);
    for (const float *c : {c1, c2, c3, c4}) glVertex3fv(c);
    glEnd();
    glDisable(GL_POLYGON_STIPPLE);
  }
}

Tool_drawing::Tool_drawing() {
  if (Plane_clipp_toggle) glDisable(GL_CLIP_PLANE0);
  if (Plane2_clipp_toggle) glDisable(GL_CLIP_PLANE1);
  int frame = 0;
  get_current_frame_selected(&frame);
  glPushMatrix();
  glMultMatrixf(frame_record(frame)->combined[0]);
  glLineWidth(2);
  glDisable(GL_LINE_STIPPLE);
  glDisable(GL_LIGHTING);
}

Tool_drawing::~Tool_drawing() {
  glLineWidth(1);
  glPopMatrix();
  if (Plane_clipp_toggle) glEnable(GL_CLIP_PLANE0);
  if (Plane2_clipp_toggle) glEnable(GL_CLIP_PLANE1);
}
