// The cursor, line and plane tools over the mixed model read by the real
// stand-in server, in the client's main window built in process: lines typed
// through the command language place and show them, and the real redraw
// draws them where the client's view puts them (the plane's outline and
// stipple in the contrast colour, the cursor's red, green and blue cross);
// picks on the model with the real pointer (XTest) place the cursor, line
// and plane and record the lines that replay them.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glu.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "app/ui/graphics_windows.h"
#include "base/real_text.h"
#include "base/screen.h"
#include "base/vector3.h"
#include "client/cmd_play.h"
#include "client/command_dlog.h"
#include "interact/clip_plane.h"
#include "interact/cursor_tool.h"
#include "interact/line_tool.h"
#include "interact/plane_tool.h"
#include "interact/tool_feedback.h"
#include "model/anim_state.h"
#include "model/tools.h"
#include "model_view.h"
#include "model_window_test.h"
#include "parts/part_rebuild.h"
#include "parts/read.h"
#include "record_capture.h"
#include "render/active.h"
#include "render/disobj.h"
#include "render/display.h"
#include "view/observer.h"
#include "view/viewer_state.h"
#include "view/viewports.h"
#include "inproc_main_window.h"
#include "xtest_pointer.h"

namespace {

class ToolsModel : public qtest::ModelWindowTest {
 protected:
  void SetUp() override {
    qtest::ModelWindowTest::SetUp();
    if (HasFatalFailure()) return;
    reset_active_objects();
    for (int i = 0; i < Num_p_loaded; i++) {
      make_part(parts[i]->number);
      actobj(parts[i]->number);
    }
    qtest::view_around_model(lo_, hi_);
    int x0, x1, y0, y1;
    grasal(&x0, &x1, &y0, &y1, 0, 0);
    w_ = x1 - x0 + 1, h_ = y1 - y0 + 1;
    for (int k = 0; k < 3; k++) margin_ = std::max(margin_, 0.15f * (hi_[k] - lo_[k]));
    tools_manage_oneatatime(-1);
    Plane_solid = 0;
  }
  void TearDown() override {
    qtest::xdotool({"mousemove", "0", "0"});
    tools_manage_oneatatime(-1);
    reset_active_objects();
    qtest::ModelWindowTest::TearDown();
  }
  void run(const char *line) {
    Command_proc_err = 0;
    EXPECT_GE(cmd_process(line), 0) << line;
    EXPECT_EQ(Command_proc_err, 0) << line;
  }
  // Window pixel (from the lower left) of a global point under the view the
  // client draws viewport 0 with.
  void project(const float p[3], double *x, double *y) {
    double z;
    project(p, x, y, &z);
  }
  void project(const float p[3], double *x, double *y, double *z) {
    View v = view();
    gluProject(p[0], p[1], p[2], v.mv, v.pr, v.vp, x, y, z);
  }
  // The matrices and GL viewport the client draws viewport 0 with.
  struct View {
    double mv[16], pr[16];
    int vp[4];
  };
  static View view() {
    int code = 0, dpy = 0;
    gwin_gl_curwin(&code, 1, &dpy);
    Viewport_current = 0;
    fix_up_viewport(1);
    View v;
    glGetDoublev(GL_MODELVIEW_MATRIX, v.mv);
    glGetDoublev(GL_PROJECTION_MATRIX, v.pr);
    glGetIntegerv(GL_VIEWPORT, v.vp);
    return v;
  }
  std::vector<unsigned char> picture() {
    viewports_display_all();
    return qtest::graphics_window_pixels(w_, h_);
  }
  // The pixels within r of window point (x, y) whose colour is rgb (0..255,
  // each within tolerance).
  int near_colour(const std::vector<unsigned char> &px, double x, double y, int r, const int rgb[3],
                  int tolerance = 8) {
    int n = 0;
    for (int j = (int)std::floor(y) - r; j <= (int)std::floor(y) + r; j++)
      for (int i = (int)std::floor(x) - r; i <= (int)std::floor(x) + r; i++) {
        if (i < 0 || j < 0 || i >= w_ || j >= h_) continue;
        const unsigned char *p = &px[3 * ((size_t)j * w_ + i)];
        if (std::abs(p[0] - rgb[0]) <= tolerance && std::abs(p[1] - rgb[1]) <= tolerance &&
            std::abs(p[2] - rgb[2]) <= tolerance)
          n++;
      }
    return n;
  }
  void pointer_at(int x, int y) { qtest::pointer_on_graphics(x, y); }
  // Plays the lines as a command file, whose end refreshes what its lines
  // touched.
  void play(const std::vector<std::string> &lines) {
    char path[] = "/tmp/quivane_tools_XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    std::string text = "VERSION 7.10\n";
    for (const std::string &l : lines) text += l + "\n";
    EXPECT_EQ(write(fd, text.data(), text.size()), (ssize_t)text.size());
    close(fd);
    EXPECT_EQ(cmdplay(path, 1), 1);
    unlink(path);
  }
  float lo_[3], hi_[3], margin_ = 0.0f;
  int w_ = 0, h_ = 0;
};

const int White[3] = {255, 255, 255};

TEST_F(ToolsModel, ATypedPlaneShowsItsOutlineWhereTheViewPutsIt) {
  const float z = (lo_[2] + hi_[2]) / 2, m = margin_;
  const float c[4][3] = {{lo_[0] - m, lo_[1] - m, z},
                         {hi_[0] + m, lo_[1] - m, z},
                         {hi_[0] + m, hi_[1] + m, z},
                         {lo_[0] - m, hi_[1] + m, z}};
  char line[200];
  for (int k = 0; k < 3; k++) {
    snprintf(line, sizeof line, "view_transf: plane %d %f %f %f", k + 1, c[k][0], c[k][1], c[k][2]);
    run(line);
  }
  const std::vector<unsigned char> hidden = picture();
  run("tools: plane ON");
  EXPECT_EQ(Planon, 1);
  EXPECT_EQ(Plane_solid, 0) << "on keeps the drawing style";
  const std::vector<unsigned char> shown = picture();
  for (int k = 0; k < 4; k++) {
    SCOPED_TRACE("corner " + std::to_string(k + 1));
    double x, y;
    project(c[k], &x, &y);
    ASSERT_GT(x, 2);
    ASSERT_LT(x, w_ - 3);
    EXPECT_GT(near_colour(shown, x, y, 2, White), 0) << "outline at " << x << "," << y;
    EXPECT_EQ(near_colour(hidden, x, y, 2, White), 0) << "nothing there before";
  }
  // As user clip planes: the plane's equation and its opposite side.
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  adjust_a_clip_plane();
  double e0[4], e1[4];
  glGetClipPlane(GL_CLIP_PLANE0, e0);
  glGetClipPlane(GL_CLIP_PLANE1, e1);
  glPopMatrix();
  const double want[4] = {0, 0, 1, -z};
  for (int k = 0; k < 4; k++) {
    EXPECT_NEAR(e0[k], want[k], 1e-5 * (1 + std::fabs(z))) << k;
    EXPECT_NEAR(e1[k], -want[k], 1e-5 * (1 + std::fabs(z))) << k;
  }
  run("tools: plane off");
  EXPECT_EQ(Planon, 0);
  // A word that is not an option is refused and changes nothing.
  EXPECT_EQ(cmd_process("tools: plane sideways"), -1);
  EXPECT_EQ(Planon, 0);
}

TEST_F(ToolsModel, TheFilledPlaneIsStippledInTheContrastColour) {
  const float z = (lo_[2] + hi_[2]) / 2, m = margin_;
  char line[200];
  const float c1[3] = {lo_[0] - 2 * m, lo_[1] - 2 * m, z};
  snprintf(line, sizeof line, "view_transf: plane 1 %f %f %f", c1[0], c1[1], c1[2]);
  run(line);
  snprintf(line, sizeof line, "view_transf: plane 2 %f %f %f", hi_[0] + 2 * m, c1[1], z);
  run(line);
  snprintf(line, sizeof line, "view_transf: plane 3 %f %f %f", hi_[0] + 2 * m, hi_[1] + 2 * m, z);
  run(line);
  run("tools: plane filled");
  EXPECT_EQ(Plane_solid, 1);
  std::vector<unsigned char> px = picture();
  // Inside the plane, beside the model: the checkerboard of the contrast
  // colour made darker (white - 0.2) over the black background.
  const float inside[3] = {lo_[0] - m, lo_[1] - m, z};
  double x, y;
  project(inside, &x, &y);
  const int grey[3] = {204, 204, 204}, black[3] = {0, 0, 0};
  const int g = near_colour(px, x, y, 3, grey), b = near_colour(px, x, y, 3, black);
  EXPECT_GT(g, 15) << "stipple at " << x << "," << y;
  EXPECT_GT(b, 15) << "holes of the stipple at " << x << "," << y;
  // While a keyframe animation runs only the fill is drawn.
  double cx, cy;
  project(c1, &cx, &cy);
  EXPECT_GT(near_colour(px, cx, cy, 2, White), 0) << "outline at the corner";
  Ani_is_running = 1;
  const std::vector<unsigned char> running = picture();
  Ani_is_running = 0;
  EXPECT_EQ(near_colour(running, cx, cy, 2, White), 0) << "no outline while animating";
  EXPECT_GT(near_colour(running, x, y, 3, grey), 15) << "the fill stays";
  run("tools: plane off");
}

TEST_F(ToolsModel, TheCursorCrossIsRedGreenBlueWhereTheViewPutsIt) {
  // Turned, so that no arm points at the viewer; the cursor on the corner
  // of the model's box (widened) nearest to the viewer, where no part
  // hides it.
  run("view_transf: rotate 30 40 0");
  const float m = margin_;
  float p[3] = {0, 0, 0};
  double nearest = 2;
  for (int corner = 0; corner < 8; corner++) {
    float q[3];
    for (int k = 0; k < 3; k++) q[k] = corner & (1 << k) ? hi_[k] + m : lo_[k] - m;
    double x, y, z;
    project(q, &x, &y, &z);
    if (z < nearest) nearest = z, memcpy(p, q, sizeof q);
  }
  char line[200];
  snprintf(line, sizeof line, "view_transf: cursor %f %f %f", p[0], p[1], p[2]);
  run(line);
  run("tools: cursor ON");
  EXPECT_EQ(Curson, 1);
  float q[3], size;
  cursor_position(&q[0], &q[1], &q[2], nullptr, &size, 0);
  ASSERT_GT(size, 0);
  const std::vector<unsigned char> px = picture();
  const int arms[3][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
  const char *names[3] = {"x arm red", "y arm green", "z arm blue"};
  for (int a = 0; a < 3; a++) {
    SCOPED_TRACE(names[a]);
    for (float side : {-0.6f, 0.6f}) {
      float on_arm[3] = {p[0], p[1], p[2]};
      on_arm[a] += side * size;
      double x, y;
      project(on_arm, &x, &y);
      EXPECT_GT(near_colour(px, x, y, 1, arms[a], 40), 0) << x << "," << y;
    }
  }
  run("tools: cursor OFF");
  EXPECT_EQ(Curson, 0);
}

// A tool's mode chosen and then the tool switched off, played from a file
// (whose end refreshes the Transformation Editor): the screen shows the
// tool off, as the lines say, for every tool that a mode switches on.
TEST_F(ToolsModel, AToolSwitchedOffAfterItsModeStaysOffOnTheScreen) {
  run("view_transf: rotate 30 40 0");
  const std::vector<unsigned char> bare = picture();
  const struct {
    const char *mode, *on, *off;
  } rows[] = {
      {"cursor", "tools: cursor ON", "tools: cursor OFF"},
      {"line", "tools: line ON", "tools: line OFF"},
      {"plane", "tools: plane ON", "tools: plane OFF"},
      {"sphere", "tools: quadric sphere", "tools: quadric none"},
  };
  for (const auto &r : rows) {
    SCOPED_TRACE(r.mode);
    play({std::string("view_transf: function ") + r.mode, r.on});
    EXPECT_NE(picture(), bare) << "the tool does not show";
    play({std::string("view_transf: function ") + r.mode, r.off});
    EXPECT_EQ(picture(), bare) << "the tool is drawn while the lines switched it off";
    play({"view_transf: function global"});
  }
}

TEST_F(ToolsModel, PicksOnTheModelPlaceTheToolsAndRecordTheirLines) {
  // Pixels over the model: the projected middles of three of its faces,
  // apart on the screen and not on one line.
  std::vector<qtest::ModelFace> faces;
  for (int i = 0; i < Num_p_loaded; i++) qtest::model_faces(i, &faces);
  std::vector<std::pair<int, int>> on_model;
  for (const qtest::ModelFace &f : faces) {
    float mid[3] = {0, 0, 0};
    const int n = (int)f.pos.size() / 3;
    for (int k = 0; k < n; k++)
      for (int j = 0; j < 3; j++) mid[j] += f.pos[3 * k + j] / n;
    double x, y;
    project(mid, &x, &y);
    const int px = (int)x, py = (int)y;
    if (px < 2 || py < 2 || px >= w_ - 2 || py >= h_ - 2) continue;
    bool apart = true;
    for (const auto &q : on_model)
      apart = apart && std::abs(q.first - px) + std::abs(q.second - py) > 12;
    if (on_model.size() == 2) {
      const auto &a = on_model[0], &b = on_model[1];
      const long area = (long)(b.first - a.first) * (py - a.second) -
                        (long)(b.second - a.second) * (px - a.first);
      apart = apart && std::labs(area) > 100;
    }
    if (apart) on_model.push_back({px, py});
    if (on_model.size() == 3) break;
  }
  ASSERT_EQ(on_model.size(), 3u);
  const int cx = on_model[0].first, cy = on_model[0].second;
  // The cursor: a miss while hidden shows it; a hit moves it.
  pointer_at(1, 1);
  std::string rec = qtest::recorded_lines([&] { EXPECT_EQ(click_and_set_cursor(), 0); });
  EXPECT_EQ(rec, "tools: cursor ON\n");
  EXPECT_EQ(Curson, 1);
  pointer_at(cx, cy);
  rec = qtest::recorded_lines([&] { EXPECT_EQ(click_and_set_cursor(), 1); });
  float p[3], size;
  cursor_position(&p[0], &p[1], &p[2], nullptr, &size, 0);
  // Each value as it reads back: the exact place.
  auto xyz = [](const float *q) {
    return std::string(real_text(q[0], "%f").c) + " " + real_text(q[1], "%f").c + " " +
           real_text(q[2], "%f").c;
  };
  EXPECT_EQ(rec, "view_transf: cursor " + xyz(p) + "\n");
  for (int k = 0; k < 3; k++) {
    EXPECT_GE(p[k], lo_[k] - 1e-3f * margin_) << k;
    EXPECT_LE(p[k], hi_[k] + 1e-3f * margin_) << k;
  }

  // The line: two hits with a miss between them.
  tools_manage_oneatatime(-1);
  rec = qtest::recorded_lines([&] {
    pointer_at(on_model[0].first, on_model[0].second);
    EXPECT_EQ(click_and_set_line(), 0);
    pointer_at(1, 1);
    EXPECT_EQ(click_and_set_line(), 0);
    pointer_at(on_model[1].first, on_model[1].second);
    EXPECT_EQ(click_and_set_line(), 1);
  });
  float e1[3], e2[3], length;
  line_position(e1, e2, &length, 0);
  EXPECT_EQ(rec, "tools: line ON\nview_transf: line 1 " + xyz(e1) + "\nview_transf: line 2 " +
                     xyz(e2) + "\n");
  EXPECT_GT(length, 0);

  // The plane: three hits give a plane through them that keeps its size.
  tools_manage_oneatatime(-1);
  float before[4][3];
  plane_position(before[0], before[1], before[2], before[3], 0);

  rec = qtest::recorded_lines([&] {
    for (int k = 0; k < 3; k++) {
      pointer_at(on_model[k].first, on_model[k].second);
      EXPECT_EQ(click_and_set_plane(), k == 2 ? 1 : 0);
    }
  });
  float c[4][3];
  plane_position(c[0], c[1], c[2], c[3], 0);
  EXPECT_EQ(rec, "tools: plane line\nview_transf: plane 1 " + xyz(c[0]) +
                     "\nview_transf: plane 2 " + xyz(c[1]) + "\nview_transf: plane 3 " + xyz(c[2]) +
                     "\n");
  EXPECT_NEAR(distance3(c[0], c[1]), distance3(before[0], before[1]), 1e-3f * margin_);
  EXPECT_NEAR(distance3(c[1], c[2]), distance3(before[1], before[2]), 1e-3f * margin_);
}

// The view's centre, diagonal and the plane through a line drawn on the
// screen, against GLU's unprojection of the client's own matrices.
TEST_F(ToolsModel, APlaneDrawnOnTheScreenHoldsTheLineAndTheViewingDirection) {
  viewports_display_all();
  View v = view();
  auto unproject = [&](double x, double y, double z, float out[3]) {
    double o[3];
    gluUnProject(x, y, z, v.mv, v.pr, v.vp, &o[0], &o[1], &o[2]);
    for (int k = 0; k < 3; k++) out[k] = (float)o[k];
  };

  // The centre of what the view shows: the model's middle.
  float c[3];
  find_center_current_view(&c[0], &c[1], &c[2]);
  for (int k = 0; k < 3; k++)
    EXPECT_NEAR(c[k], (lo_[k] + hi_[k]) / 2, 0.3f * margin_ / 0.15f) << k;

  const int x0 = w_ / 4, x1 = 3 * w_ / 4, y = h_ / 3;
  float before[4][3];
  plane_position(before[0], before[1], before[2], before[3], 0);
  std::string rec;
  // The placement counts pixels as the viewports' rectangles do: from the
  // corner of display 0's graphics area.
  int gx0, gx1, gy0, gy1;
  grasal(&gx0, &gx1, &gy0, &gy1, 0, 0);
  rec = qtest::recorded_lines(
      [&] { EXPECT_EQ(click_and_set_plane_two_points(gx0 + x0, gy0 + y, gx0 + x1, gy0 + y), 1); });
  EXPECT_EQ(Planon, 1);
  float p[4][3], e[4];
  plane_position(p[0], p[1], p[2], p[3], 0);
  points_to_coefficients(&p[0][0], e);
  auto off_plane = [&](const float q[3]) {
    return (e[0] * q[0] + e[1] * q[1] + e[2] * q[2] + e[3]) /
           std::sqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2]);
  };
  // Both ends of the screen line, near and far, lie in the plane.
  const float size = margin_ / 0.15f;
  for (double depth : {0.0, 0.5, 1.0})
    for (int x : {x0, x1}) {
      float q[3];
      unproject(x, y, depth, q);
      EXPECT_NEAR(off_plane(q), 0, 1e-3f * size) << x << " at depth " << depth;
    }
  EXPECT_NEAR(distance3(p[0], p[1]), distance3(before[0], before[1]), 1e-3f * size);
  EXPECT_NEAR(distance3(p[1], p[2]), distance3(before[1], before[2]), 1e-3f * size);
  float centre[3], marker[3], m23[3], m34[3];
  getpl2(centre, marker, m23, m34);
  double cx, cy;
  project(centre, &cx, &cy);
  EXPECT_NEAR(cy, y, 1.0) << "centred on the screen line";
  EXPECT_NE(rec.find("view_transf: plane 3 "), std::string::npos) << rec;
  // Coincident pixels give no plane.
  EXPECT_EQ(click_and_set_plane_two_points(gx0 + x0, gy0 + y, gx0 + x0, gy0 + y), 0);

  // The diagonal at depth 0 with perspective off: between the unprojected
  // corners of the viewport.
  const int perspective = Person;
  Person = 0;
  v = view();
  float a[3], b[3];
  unproject(v.vp[0], v.vp[1], 0.5, a);
  unproject(v.vp[0] + v.vp[2], v.vp[1] + v.vp[3], 0.5, b);
  Person = perspective;
  float d = 0;
  find_diagonal_distance_current_view(&d);
  EXPECT_NEAR(d, distance3(a, b), 1e-3f * distance3(a, b));
}

}  // namespace
