// Two-dimensional drawing brackets (see viewport_gl2d.h).
#include "view/viewport_gl2d.h"

#include <GL/gl.h>

#include <array>
#include <vector>

// What the brackets below change is saved and put back by themselves, not
// through the GL's attribute stack: each level of that stack the GL uses
// the first time holds a copy of its whole state (some 2.6 MB), kept for the
// rest of the run.
namespace {
std::vector<std::array<GLint, 4>> Saved_viewports;
const GLenum Capture_caps[] = {GL_ALPHA_TEST, GL_BLEND,      GL_DEPTH_TEST, GL_STENCIL_TEST,
                               GL_SCISSOR_TEST, GL_FOG,       GL_LIGHTING,   GL_TEXTURE_1D,
                               GL_TEXTURE_2D,   GL_DITHER,    GL_COLOR_LOGIC_OP,
                               GL_CLIP_PLANE0,  GL_CLIP_PLANE1};
const int Capture_cap_count = sizeof Capture_caps / sizeof Capture_caps[0];
std::vector<std::array<GLboolean, Capture_cap_count>> Saved_caps;
// What a filled overlay needs off; the polygon modes are saved beside them.
const GLenum Fill_caps[] = {GL_CULL_FACE, GL_POLYGON_STIPPLE, GL_TEXTURE_1D, GL_TEXTURE_2D};
const int Fill_cap_count = sizeof Fill_caps / sizeof Fill_caps[0];
struct Fill_state_rec {
  std::array<GLboolean, Fill_cap_count> on;  // each of Fill_caps as it was
  GLint modes[2];                            // front and back polygon modes
};
std::vector<Fill_state_rec> Saved_fills;
}  // namespace

void gl2d_begin(double x0, double x1, double y0, double y1) {
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(x0, x1, y0, y1, -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
}

void gl2d_end() {
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
}

void gl_viewport_save() {
  std::array<GLint, 4> viewport;
  glGetIntegerv(GL_VIEWPORT, viewport.data());
  Saved_viewports.push_back(viewport);
}

void gl_viewport_restore() {
  if (Saved_viewports.empty()) return;
  const std::array<GLint, 4> &v = Saved_viewports.back();
  glViewport(v[0], v[1], v[2], v[3]);
  Saved_viewports.pop_back();
}

void gl2d_window_begin(int w, int h) {
  gl_viewport_save();
  glViewport(0, 0, w, h);
  gl2d_begin(0, w, 0, h);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_DITHER);
}

void gl2d_window_end() {
  gl2d_end();
  gl_viewport_restore();
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_DITHER);
}

void gl_pixels_as_captured_begin() {
  std::array<GLboolean, Capture_cap_count> on;
  for (int k = 0; k < Capture_cap_count; k++) {
    on[k] = glIsEnabled(Capture_caps[k]);
    glDisable(Capture_caps[k]);
  }
  Saved_caps.push_back(on);
}

void gl_pixels_as_captured_end() {
  if (Saved_caps.empty()) return;
  for (int k = 0; k < Capture_cap_count; k++)
    if (Saved_caps.back()[k]) glEnable(Capture_caps[k]);
  Saved_caps.pop_back();
}

void gl_overlay_fill_begin() {
  Fill_state_rec saved{};
  saved.modes[0] = saved.modes[1] = GL_FILL;  // as they stay without a current context
  glGetIntegerv(GL_POLYGON_MODE, saved.modes);
  for (int k = 0; k < Fill_cap_count; k++) {
    saved.on[k] = glIsEnabled(Fill_caps[k]);
    glDisable(Fill_caps[k]);
  }
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  Saved_fills.push_back(saved);
}

void gl_overlay_fill_end() {
  if (Saved_fills.empty()) return;
  const Fill_state_rec &saved = Saved_fills.back();
  for (int k = 0; k < Fill_cap_count; k++)
    if (saved.on[k]) glEnable(Fill_caps[k]);
  glPolygonMode(GL_FRONT, (GLenum)saved.modes[0]);
  glPolygonMode(GL_BACK, (GLenum)saved.modes[1]);
  Saved_fills.pop_back();
}

void gl2d_outline(float x0, float y0, float x1, float y1) {
  glBegin(GL_LINE_LOOP);
  glVertex2f(x0, y0);
  glVertex2f(x1, y0);
  glVertex2f(x1, y1);
  glVertex2f(x0, y1);
  glEnd();
}
