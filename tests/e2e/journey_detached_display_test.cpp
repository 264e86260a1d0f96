// A person's road in the detached graphics display of the README's small
// screen set-up (1024 x 768, -smallscreen, -mgd on the same screen placed
// by -mgdpos 500x768+524+0), driven by the real pointer and keys: the probe
// picked with the p key in the detached display and in the main window's
// small graphics area, then the cursor tool dragged in the detached display.  Each acts in the window the pointer is in, at that
// window's own pixels: the probe lands under the pointer and is recorded
// as the fraction of the detached display, the tool follows the pointer.
// There too, the clip quick panel: a Value typed after another part is
// picked is for that part, and the panel stays drawn through the clicks.
#include <gtest/gtest.h>

#include <X11/Xutil.h>
#include <sys/stat.h>
#include <Xm/Xm.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/ui/feature_icons.h"
#include "base/real_text.h"
#include "app/ui/qedit_icons.h"
#include "client/command_dlog.h"
#include "derived/clip_panel.h"
#include "derived/ui/clip_panel.h"
#include "flow/emitters.h"
#include "flow/surf_emitter.h"
#include "flow/trace.h"
#include "flow/trace_cmds.h"
#include "model/variables.h"
#include "parts/attribute.h"
#include "parts/part_apply.h"
#include "harness.h"
#include "journey_geom.h"
#include "model/part_table.h"
#include "model/tools.h"
#include "model_view.h"
#include "model_window_test.h"
#include "query/probe.h"
#include "query/probe_cmds.h"
#include "render/display.h"
#include "trace_settings.h"
#include "transf_editor_open.h"
#include "view/ui/frame_notices.h"
#include "ui/command_dialog.h"
#include "ui/mainwin_state.h"
#include "ui/window_codes.h"
#include "screenshot.h"
#include "xm_lists.h"
#include "xt_shell.h"
#include "xtest_pointer.h"

namespace {

class JourneyDetachedDisplay : public qtest::JourneyModelRoad {
 protected:
  // The size of display dpy's graphics window in pixels.
  static void window_size(int dpy, int *w, int *h) {
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    grasal(&x0, &x1, &y0, &y1, dpy, 0);
    *w = x1 - x0 + 1;
    *h = y1 - y0 + 1;
  }
  // The detached display up, then the model file read and every part built.
  void load_with_the_detached_display(const std::string &file) {
    ASSERT_EQ(Dpy_cnt, 2) << "no detached display";
    load_model(qtest::test_data() + "/vtk", file);
  }
  // The p key typed with the pointer on pixel (wx, wy) of display dpy's
  // graphics area, until the probe's pick is recorded; false when it is not.
  static bool probe_with_p_at(int wx, int wy, int dpy) {
    const size_t had = record().size();
    bool typed = false;
    return in_graphics_loop(
        wx, wy,
        [&typed, had](int, int, int) {
          if (!typed) typed = qtest::xdotool({"key", "p"});
          return record().find("query_interact: pick", had) != std::string::npos;
        },
        dpy);
  }
};

TEST_P(JourneyDetachedDisplay, ProbeAndCursorToolDragActWhereThePointerIs) {
  if (alone()) return;
  ASSERT_EQ(Dpy_cnt, 2) << "no detached display";
  int w0 = 0, h0 = 0, w1 = 0, h1 = 0;
  window_size(0, &w0, &h0);
  window_size(1, &w1, &h1);
  // The two graphics windows differ in shape: a pixel of one is not the
  // same fraction of the other.
  ASSERT_EQ(w1, 500);
  ASSERT_NE(w0 * h1, w1 * h0);
  load_model(qtest::test_data() + "/vtk", "two_blocks.vtk");
  ASSERT_FALSE(HasFatalFailure());
  select_all_parts();
  colour_by("f");
  probe_with_the_p_key("f");
  ASSERT_FALSE(HasFatalFailure());

  // The pointer on the left block's middle, the p key: in the detached
  // display, then in the main window's small graphics area.  Each probe
  // lands under the pointer in its own window, on the left block, and is
  // recorded as the fraction of that window.
  for (const int dpy : {1, 0}) {
    SCOPED_TRACE(dpy == 1 ? "the probe in the detached display" : "the probe in the main window");
    const int w = dpy == 1 ? w1 : w0, h = dpy == 1 ? h1 : h0;
    int wx = 0, wy = 0;
    ASSERT_TRUE(qtest::graphics_pixel_of(1.0, 1.0, 1.0, &wx, &wy, dpy));
    ASSERT_TRUE(wx > 0 && wx < w && wy > 0 && wy < h) << wx << "," << wy;
    const size_t had = record().size();
    ASSERT_TRUE(probe_with_p_at(wx, wy, dpy)) << "the p key picked nothing";
    const Iq_entry_rec *e = iq_entry(Iq_count - 1);
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(parts[e->part]->name, "Left");
    int px = 0, py = 0;
    ASSERT_TRUE(qtest::graphics_pixel_of(e->xyz[0], e->xyz[1], e->xyz[2], &px, &py, dpy));
    EXPECT_LE(std::abs(px - wx) + std::abs(py - wy), 6)
        << "the probe at " << e->xyz[0] << " " << e->xyz[1] << " " << e->xyz[2]
        << " shows at " << px << "," << py << ", not under the pointer at " << wx << "," << wy;
    const std::string want = std::string("query_interact: pick ") +
                             real_text((float)((wx + 0.5) / w), "%f").c + " " +
                             real_text((float)((wy + 0.5) / h), "%f").c;
    const std::string lines = record().substr(had);
    EXPECT_NE(lines.find(want), std::string::npos) << lines;
  }

  // The cursor tool shown from the main window and dragged by its middle in
  // the detached display: it follows the pointer there.
  {
    SCOPED_TRACE("the cursor tool");
    click(Main_cursor_tggl);
    ASSERT_EQ(Curson, 1) << "the cursor tool does not show";
    float at[3] = {0, 0, 0}, size = 0;
    cursor_position(&at[0], &at[1], &at[2], nullptr, &size, 0);
    int hx = 0, hy = 0;
    ASSERT_TRUE(qtest::graphics_pixel_of(at[0], at[1], at[2], &hx, &hy, 1));
    ASSERT_TRUE(hx > 60 && hx < w1 - 60 && hy > 60 && hy < h1 - 60)
        << "the cursor tool shows at " << hx << "," << hy;
    const int tx = hx + 50, ty = hy + 40;
    const size_t had = record().size();
    ASSERT_TRUE(drag_in_graphics({{hx, hy}, {(hx + tx) / 2, (hy + ty) / 2}, {tx, ty}}, 1))
        << "the drag did not reach the client";
    EXPECT_EQ(qtest::xt_take_error(), "");
    float now[3] = {0, 0, 0};
    cursor_position(&now[0], &now[1], &now[2], nullptr, &size, 0);
    int nx = 0, ny = 0;
    ASSERT_TRUE(qtest::graphics_pixel_of(now[0], now[1], now[2], &nx, &ny, 1));
    // It moves as far as the pointer went in the detached display's own
    // pixels and stays under it.
    EXPECT_TRUE(std::abs(nx - tx) <= 2 && std::abs(ny - ty) <= 2)
        << "the cursor tool dragged from " << hx << "," << hy << " to " << tx << "," << ty
        << " shows at " << nx << "," << ny;
    const std::string lines = record().substr(had);
    EXPECT_NE(lines.find("view_transf: function cursor\nview_transf: translate "), std::string::npos)
        << lines;
  }
}

// A probe picked with the p key in the detached display and the listing of
// its value saved: the session record played in a fresh client started
// the same way probes the same point and lists the same value, and the
// same line played here with the pointer last in the main window does too.
TEST_P(JourneyDetachedDisplay, APickMadeThereReplaysAtTheSamePoint) {
  if (alone()) return;
  load_with_the_detached_display("two_blocks.vtk");
  ASSERT_FALSE(HasFatalFailure());
  select_all_parts();
  colour_by("f");
  probe_with_the_p_key("f");
  ASSERT_FALSE(HasFatalFailure());
  // Off the middle, where a pixel of one window's frame is another place
  // in the other's.
  int wx = 0, wy = 0;
  ASSERT_TRUE(qtest::graphics_pixel_of(0.4, 0.3, 1.0, &wx, &wy, 1));
  const size_t had = record().size();
  ASSERT_TRUE(probe_with_p_at(wx, wy, 1)) << "the p key picked nothing";
  ASSERT_GE(Iq_count, 1);
  const Iq_entry_rec picked = *iq_entry(Iq_count - 1);
  const size_t at = record().find("query_interact: pick", had);
  const std::string line = record().substr(at, record().find('\n', at) - at);

  // In a fresh client: the same listing.
  const std::string listing = work("probe.txt");
  ASSERT_EQ(intrprobeq_text_save_recorded(listing.c_str()), 1);
  keep_file(listing);
  expect_replay(graphics("picked"), {listing});

  // The line again, here, with the pointer last in the main window.
  Dpy_input = 0;  // as the pointer entering the main window's graphics area leaves it
  // The stack keeps the newest entry: one found in the main window first,
  // so that the replay must add its own.
  int w0 = 0, h0 = 0, mx = 0, my = 0;
  window_size(0, &w0, &h0);
  ASSERT_TRUE(qtest::graphics_pixel_of(1.0, 1.0, 1.0, &mx, &my, 0));
  char other[96];
  snprintf(other, sizeof other, "query_interact: pick %f %f", (mx + 0.5) / w0, (my + 0.5) / h0);
  ASSERT_GE(cmd_process(other), 0);
  ASSERT_NE(iq_entry(Iq_count - 1)->xyz[0], picked.xyz[0]);
  ASSERT_GE(cmd_process(line.c_str()), 0) << line;
  const Iq_entry_rec *again = iq_entry(Iq_count - 1);
  for (int c = 0; c < 3; c++) EXPECT_EQ(again->xyz[c], picked.xyz[c]) << line << " axis " << c;
  EXPECT_EQ(again->output[0], picked.output[0]) << line;
  EXPECT_EQ(again->part, picked.part) << line;
}

// The first picked point of the last emitter group's last entity (false
// when there is none).
bool last_surface_point(float p[3]) {
  const Emitter_group_rec *g = Last_emitter_group;
  const Emitter_entity_rec *e = g ? g->entities : nullptr;
  while (e && e->next) e = e->next;
  if (!e || !e->elements || e->elements->count < 1) return false;
  for (int i = 0; i < 3; i++) p[i] = e->elements->points[0][i];
  return true;
}

// A trace seeded on a surface picked in the detached display: the line it
// records, played here with the pointer last in the main window, seeds on
// the point under the same pixel of the detached display, and so does the
// line a context writes for it.
TEST_P(JourneyDetachedDisplay, ASurfacePickForTracesMadeThereReplaysAtTheSamePoint) {
  if (alone()) return;
  load_with_the_detached_display("mixed.vtk");
  ASSERT_FALSE(HasFatalFailure());
  select_all_parts();
  ASSERT_GE(cmd_process("variables: activate velocity"), 0);
  const int v = varindx_by_name("velocity");
  ASSERT_GE(v, 0);
  const std::vector<int> models = qtest::model_part_numbers();
  ASSERT_FALSE(models.empty());
  float s[PART_ATTR_SLOTS];
  qtest::trace_settings_by(v, s);

  // Armed from the trace panel's Pick Surface; a click on the model in the
  // detached display, then the pointer leaves it.
  const Part_rec *m = part_by_number(models[0]);
  ASSERT_NE(m, nullptr);
  const float lo[3] = {m->xmin, m->ymin, m->zmin}, hi[3] = {m->xmax, m->ymax, m->zmax};
  int wx = 0, wy = 0;
  ASSERT_TRUE(qtest::graphics_pixel_of(lo[0] + 0.3 * (hi[0] - lo[0]), lo[1] + 0.35 * (hi[1] - lo[1]),
                                       hi[2], &wx, &wy, 1));
  const int before = Num_p_loaded;
  ASSERT_TRUE(qtest::pointer_off_graphics(1));
  ASSERT_EQ(quick_trace(0, nullptr, (int)models.size(), models.data(), EMIT_POINT, 0, 0, s, 1), 1);
  ASSERT_EQ(Surf_restricted_emitter, EMIT_SURF_POINT);
  const auto to = [](int c, int r) { return qtest::pointer_to(Dpys[1], Gwxmain[1], c, r); };
  std::vector<qtest::Pointer_step> &steps = qtest::Scripted.steps;
  steps = {{to(wx, wy), 0, -1, 0},
           {{"mousedown", "1"}, 1, -1, 0},
           {{"mouseup", "1"}, 0, -1, 0},
           {{"mousemove", "0", "0"}, 0, -1, 0}};
  qtest::Scripted.done = 1;
  qtest::Scripted.real = Surf_emitter_windep.pointer;
  Surf_emitter_windep.pointer = qtest::scripted_pointer;
  const size_t had = record().size();
  ASSERT_TRUE(qtest::xdotool(steps[0].words));
  const bool ran = wait_for(
      [&] { return qtest::Scripted.done == steps.size() && Surf_pick_request.armed == 0; }, 30000);
  Surf_emitter_windep.pointer = qtest::Scripted.real;
  ASSERT_TRUE(ran) << "the surface pick did not run in the detached display";
  settle();
  ASSERT_EQ(Num_p_loaded, before + 1) << record().substr(had);
  float picked[3];
  ASSERT_TRUE(last_surface_point(picked));
  int px = 0, py = 0;
  ASSERT_TRUE(qtest::graphics_pixel_of(picked[0], picked[1], picked[2], &px, &py, 1));
  ASSERT_TRUE(std::abs(px - wx) <= 1 && std::abs(py - wy) <= 1)
      << "picked under " << wx << "," << wy << ", shown at " << px << "," << py;
  const size_t at = record().find("ptrace: create_surface_pt", had);
  ASSERT_NE(at, std::string::npos) << record().substr(had);
  const std::string create = record().substr(at, record().find('\n', at) - at);

  // The lines played here with the pointer in the main window: the create
  // line, and the line a context writes for the trace part.
  Dpy_input = 0;  // as the pointer entering the main window's graphics area leaves it
  Context_partnum = parts[before]->number;
  const size_t from = record().size();
  trace_cmdrec(0, 0, nullptr, 89, nullptr, nullptr, nullptr, nullptr);
  const size_t e = record().find("ptrace: elt_surface_point", from);
  ASSERT_NE(e, std::string::npos) << record().substr(from);
  const std::string element = record().substr(e, record().find('\n', e) - e);
  // The velocity as the trace default, as the panel records it before the
  // pick: the create line takes the defaults.
  for (const char *line : {"ptrace: select_default", "part: modify_begin",
                           "ptrace: variable velocity", "part: modify_end"})
    ASSERT_GE(cmd_process(line), 0) << line;
  for (const std::string &line : {create, element}) {
    SCOPED_TRACE(line);
    cmd_part_selection_set((int)models.size(), models.data());
    const int groups_before = Last_emitter_group ? Last_emitter_group->id : 0;
    ASSERT_GE(cmd_process(line.c_str()), 0);
    ASSERT_TRUE(Last_emitter_group && Last_emitter_group->id != groups_before);
    float again[3];
    ASSERT_TRUE(last_surface_point(again));
    // On the pixel picked (the trace part now standing there may move the
    // hit within it).
    int ax = 0, ay = 0;
    ASSERT_TRUE(qtest::graphics_pixel_of(again[0], again[1], again[2], &ax, &ay, 1));
    EXPECT_TRUE(std::abs(ax - px) <= 1 && std::abs(ay - py) <= 1)
        << "seeded at " << again[0] << " " << again[1] << " " << again[2] << ", shown at " << ax
        << "," << ay << ", not at " << px << "," << py << " where it was picked at "
        << picked[0] << " " << picked[1] << " " << picked[2];
  }
}

// One kind of drag in the detached display: the lines that show what is
// dragged, the model point the pointer takes hold of (read before and
// after the drag), and the lines that put it away again.
struct Drag_kind {
  const char *name;
  std::vector<const char *> show, put_away;
  std::function<void(float p[3])> held;
};

void middle(const float a[3], const float b[3], float m[3]) {
  for (int i = 0; i < 3; i++) m[i] = 0.5f * (a[i] + b[i]);
}

// The cursor tool's point: the look-at point of the loaded model's view
// (the tools are placed about it and a drag keeps them at its depth).
void cursor_point(float p[3]) {
  float size = 0;
  cursor_position(&p[0], &p[1], &p[2], nullptr, &size, 0);
}

void line_end(int k, float p[3]) {
  float e[2][3], length = 0;
  line_position(e[0], e[1], &length, 0);
  for (int i = 0; i < 3; i++) p[i] = k < 2 ? e[k][i] : 0.5f * (e[0][i] + e[1][i]);
}

// The current quadric tool's two points (k 0, 1) or their middle (2).
void quadric_point(int k, float p[3]) {
  float a[3] = {0, 0, 0}, b[3] = {0, 0, 0}, c[3], axis[3], r = 0, v = 0;
  switch (Curve_clip_tool) {
    case 1: cylinder_position(a, b, c, axis, &r, &v, nullptr, 0, 0, 0); break;
    case 2: sphere_position(a, b, c, &r, nullptr, 0, 0, 0); break;
    case 3: cone_position(a, b, c, axis, &r, &v, nullptr, 0, 0, 0); break;
    default: {
      int n = 0;
      revtool_position(a, b, c, axis, &n, nullptr, nullptr, nullptr, 0, 0, 0);
      break;
    }
  }
  if (k == 2)
    middle(a, b, p);
  else
    for (int i = 0; i < 3; i++) p[i] = k == 0 ? a[i] : b[i];
}

const std::vector<Drag_kind> &drag_kinds() {
  static const std::vector<Drag_kind> kinds = [] {
    std::vector<Drag_kind> k = {
        {"the cursor tool", {"tools: cursor ON"}, {"tools: cursor OFF"}, cursor_point},
        {"the plane tool's centre", {"tools: plane ON"}, {"tools: plane OFF"},
         [](float p[3]) {
           float m[3], m23[3], m34[3];
           getpl2(p, m, m23, m34);
         }},
    };
    for (int e = 0; e < 3; e++)
      k.push_back({e == 0 ? "the line tool's first end" : e == 1 ? "the line tool's second end"
                                                                 : "the line tool's middle",
                   {"tools: line ON"}, {"tools: line OFF"}, [e](float p[3]) { line_end(e, p); }});
    static const char *const Quadrics[4][4] = {
        {"tools: quadric cylinder", "the cylinder's first end", "the cylinder's second end",
         "the cylinder's middle"},
        {"tools: quadric sphere", "the sphere's first point", "the sphere's second point",
         "the sphere's middle"},
        {"tools: quadric cone", "the cone's apex", "the cone's base", "the cone's middle"},
        {"tools: quadric revolution", nullptr, nullptr, "the revolution tool's middle"}};
    // The revolution tool keeps its profile's length: a drag on an end
    // turns its axis about the middle, so the end does not follow the
    // pointer along the axis in either window; its middle does.
    for (const auto &q : Quadrics)
      for (int e = &q == &Quadrics[3] ? 2 : 0; e < 3; e++)
        k.push_back({q[1 + e], {q[0]}, {"tools: quadric none"},
                     [e](float p[3]) { quadric_point(e, p); }});
    // The scene translated by a drag on it: the look-at point (where the
    // hidden cursor stands) stays under the pointer.
    k.push_back({"the scene translated", {"view_transf: action translate"},
                 {"view_transf: action rotate"}, cursor_point});
    return k;
  }();
  return kinds;
}

// Every drag in the detached display keeps what the pointer took hold of
// under the pointer: each tool by each of its handles and the scene
// translated, dragged by the real pointer and its place then projected to
// the detached display's pixels; the band of a band zoom shows there
// under the pointer while it is dragged.
TEST_P(JourneyDetachedDisplay, EveryDragKeepsWhatItHoldsUnderThePointer) {
  if (alone()) return;
  load_with_the_detached_display("two_blocks.vtk");
  ASSERT_FALSE(HasFatalFailure());
  int w1 = 0, h1 = 0;
  window_size(1, &w1, &h1);
  const int dx = 40, dy = 30;
  for (const Drag_kind &k : drag_kinds()) {
    SCOPED_TRACE(k.name);
    for (const char *line : k.show) ASSERT_GE(cmd_process(line), 0) << line;
    settle();
    float p[3];
    k.held(p);
    int hx = 0, hy = 0;
    ASSERT_TRUE(qtest::graphics_pixel_of(p[0], p[1], p[2], &hx, &hy, 1));
    ASSERT_TRUE(hx > 20 && hx + dx < w1 - 20 && hy > 20 && hy + dy < h1 - 20)
        << "it shows at " << hx << "," << hy;
    const int tx = hx + dx, ty = hy + dy;
    ASSERT_TRUE(drag_in_graphics({{hx, hy}, {hx + dx / 2, hy + dy / 2}, {tx, ty}}, 1))
        << "the drag did not reach the client";
    EXPECT_EQ(qtest::xt_take_error(), "");
    k.held(p);
    int nx = 0, ny = 0;
    ASSERT_TRUE(qtest::graphics_pixel_of(p[0], p[1], p[2], &nx, &ny, 1));
    EXPECT_TRUE(std::abs(nx - tx) <= 2 && std::abs(ny - ty) <= 2)
        << "dragged from " << hx << "," << hy << " to " << tx << "," << ty << ", it shows at "
        << nx << "," << ny;
    for (const char *line : k.put_away) EXPECT_GE(cmd_process(line), 0) << line;
    settle();
  }

  // A band zoom dragged in the detached display draws its band there, from
  // the press to the pointer: its left edge is white where the picture
  // before had none.
  {
    SCOPED_TRACE("the band zoom");
    ASSERT_GE(cmd_process("view_transf: action band_zoom"), 0);
    settle();
    const int ax = w1 / 4, ay = h1 / 3, bx = w1 / 2, by = h1 / 2;
    const auto white_on_left_edge = [&](const std::vector<unsigned char> &rgb) {
      int n = 0;
      for (int y = ay + 3; y < ay + 20; y++)
        for (int x = ax - 1; x <= ax + 1; x++) {
          const unsigned char *q = &rgb[3 * ((size_t)y * w1 + x)];
          n += q[0] > 230 && q[1] > 230 && q[2] > 230;
        }
      return n;
    };
    const int before = white_on_left_edge(qtest::graphics_window_pixels(w1, h1, 1));
    int during = -1;
    ASSERT_TRUE(drag_in_graphics({{ax, ay}, {(ax + bx) / 2, (ay + by) / 2}, {bx, by}}, 1, [&] {
      during = white_on_left_edge(qtest::graphics_window_pixels(w1, h1, 1));
    })) << "the drag did not reach the client";
    EXPECT_EQ(before, 0);
    EXPECT_GE(during, 15) << "no band over the detached display from " << ax << "," << ay
                          << " to " << bx << "," << by;
    EXPECT_GE(cmd_process("view_transf: action rotate"), 0);
  }
}

// A line typed into File > Command...'s entry and entered, the dialog
// closed again (on the small screen it stands over the detached display).
void command_typed(const std::string &line) {
  using J = qtest::JourneyTest;
  J::menu("File", {"Command..."});
  ASSERT_TRUE(J::wait_for([] { return J::up(Command_dialog); })) << "no Command dialog";
  J::type_into(Cmd_entry_text, line, true);
  J::click(J::showing(Command_dialog, "Close"));
  ASSERT_TRUE(J::wait_for([] { return !J::up(Command_dialog); }));
}

// The detached display's picture as the screen shows it once it settles.
qtest::Pixels detached_picture() {
  int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  grasal(&x0, &x1, &y0, &y1, 1, 0);
  qtest::Pixels p;
  p.w = x1 - x0 + 1;
  p.h = y1 - y0 + 1;
  for (int tries = 0; tries < 20; tries++) {
    qtest::JourneyTest::settle();
    std::vector<unsigned char> now = qtest::graphics_window_pixels(p.w, p.h, 1);
    if (now == p.rgb) break;
    p.rgb = std::move(now);
  }
  return p;
}

// In every editing mode of the quick-edit column the detached display goes
// on showing the scene: the view turned by a typed command while the mode
// is current shows there at once.  The sweep walks every mode selector of
// the column.
TEST_P(JourneyDetachedDisplay, EveryModeRedrawsTheDetachedDisplay) {
  if (alone()) return;
  load_with_the_detached_display("two_blocks.vtk");
  ASSERT_FALSE(HasFatalFailure());
  Widget part_mode = Qedit_selectbut_tbl[0].button;
  for (const Qedit_selector_rec &s : Qedit_selectbut_tbl) {
    SCOPED_TRACE(s.tag);
    if (!s.button || !XtIsManaged(s.button)) continue;
    click(s.button);
    ASSERT_TRUE(qtest::answer_frame_notice());
    ASSERT_EQ(Current_mode, s.mode);
    const qtest::Pixels before = detached_picture();
    command_typed("view_transf: rotate 20 0 0");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(qtest::xt_take_error(), "");
    const qtest::Pixels shown = detached_picture();
    EXPECT_GT(pixels_off(before, shown, 16), 200)
        << "the detached display did not show the turned view in the mode";
    click(part_mode);
  }
}

// What the screen shows over display dpy's graphics window once two
// captures agree, kept as <name>.ppm in the road's folder.
qtest::Pixels graphics_of(qtest::JourneyTest &road, int dpy, const std::string &name) {
  Widget w = Gwxwidget[dpy];
  if (!w || !XtIsRealized(w)) return {};
  Display *d = XtDisplay(w);
  const std::string path = road.work(name + ".ppm");
  std::string previous;
  for (int tries = 0; tries < 50; tries++) {
    qtest::JourneyTest::settle();
    XWindowAttributes a;
    Window child = 0;
    int x = 0, y = 0;
    if (!XGetWindowAttributes(d, XtWindow(w), &a) ||
        !XTranslateCoordinates(d, XtWindow(w), DefaultRootWindow(d), 0, 0, &x, &y, &child))
      return {};
    XImage *img = XGetImage(d, DefaultRootWindow(d), x, y, a.width, a.height, AllPlanes, ZPixmap);
    if (!img) return {};
    std::set<unsigned long> colours;
    qtest::write_ppm(img, path, &colours);
    XDestroyImage(img);
    const std::string now = qtest::read_file(path);
    if (now == previous && colours.size() > 1) break;
    previous = now;
  }
  return qtest::read_pixels(path);
}

// A model three times as wide as deep and twice as wide as tall (a 3 x 2 x 1
// box of hexahedra) read and loaded with the detached display up: the view
// fitted after the read shows it whole in the tall detached display, where
// the parts are drawn, and in the main window's graphics area: neither of its
// ends touches a side of the window, and it shows on both halves.
TEST_P(JourneyDetachedDisplay, AWideModelShowsWholeInBothWindowsAfterItsRead) {
  if (alone()) return;
  ASSERT_EQ(Dpy_cnt, 2) << "no detached display";
  std::string vtk = "# vtk DataFile Version 3.0\nwide box\nASCII\nDATASET UNSTRUCTURED_GRID\n";
  vtk += "POINTS 24 float\n";
  for (int z = 0; z <= 1; z++)
    for (int y = 0; y <= 2; y++)
      for (int x = 0; x <= 3; x++)
        vtk += std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(z) + "\n";
  vtk += "CELLS 6 54\n";
  const auto node = [](int x, int y, int z) { return std::to_string(z * 12 + y * 4 + x); };
  for (int y = 0; y < 2; y++)
    for (int x = 0; x < 3; x++)
      vtk += "8 " + node(x, y, 0) + " " + node(x + 1, y, 0) + " " + node(x + 1, y + 1, 0) + " " +
             node(x, y + 1, 0) + " " + node(x, y, 1) + " " + node(x + 1, y, 1) + " " +
             node(x + 1, y + 1, 1) + " " + node(x, y + 1, 1) + "\n";
  vtk += "CELL_TYPES 6\n12\n12\n12\n12\n12\n12\n";
  const std::string dir = work("wide");
  ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
  qtest::write_file(dir + "/wide.vtk", vtk);
  load_model(dir, "wide.vtk");
  ASSERT_FALSE(HasFatalFailure());

  for (const int dpy : {1, 0}) {
    SCOPED_TRACE(dpy == 1 ? "the detached display" : "the main window");
    const qtest::Pixels p = graphics_of(*this, dpy, dpy == 1 ? "wide detached" : "wide main");
    ASSERT_TRUE(p.ok());
    // The model's pixels: those not of the background (the top-left corner's).
    const unsigned char *bg = p.at(0, 0);
    const auto model = [bg](const unsigned char *q) { return memcmp(q, bg, 3) != 0; };
    const auto in_columns = [&](int x0, int x1) {
      long n = 0;
      for (int y = 0; y < p.h; y++)
        for (int x = x0; x < x1; x++) n += model(p.at(x, y));
      return n;
    };
    EXPECT_EQ(in_columns(0, 2), 0) << "the model is cut at the left side";
    EXPECT_EQ(in_columns(p.w - 2, p.w), 0) << "the model is cut at the right side";
    EXPECT_GT(in_columns(0, p.w / 2), 500) << "the model's left half shows";
    EXPECT_GT(in_columns(p.w / 2, p.w), 500) << "the model's right half shows";
  }
}

// The clip quick panel at the README's small screen set-up, used as a
// person does: a part picked in the main list with the pointer, the panel
// opened, its Value field clicked, another part picked, the field clicked
// again, a value typed without Enter, Create.  The panel is drawn after
// every click, the record names the part picked last as the selection of
// the clip and the value typed, and the clip is cut from that part.
class JourneyDetachedClipPanel : public qtest::JourneyModelRoad {
 protected:
  // The panel's widgets wholly in view, at their root pixels, into out.
  static void widgets_in_view(Widget w, int x0, int y0, int x1, int y1,
                              std::vector<std::pair<Widget, XRectangle>> *out) {
    WidgetList kids = nullptr;
    Cardinal n = 0;
    if (XtIsComposite(w)) XtVaGetValues(w, XmNchildren, &kids, XmNnumChildren, &n, nullptr);
    for (Cardinal k = 0; k < n; k++) {
      Widget c = kids[k];
      if (!XtIsManaged(c)) continue;
      Position x = 0, y = 0;
      XtTranslateCoords(c, 0, 0, &x, &y);
      Dimension cw = 0, ch = 0;
      XtVaGetValues(c, XmNwidth, &cw, XmNheight, &ch, nullptr);
      if (XtIsComposite(c)) {
        widgets_in_view(c, x0, y0, x1, y1, out);
      } else if (cw >= 4 && ch >= 4 && x >= x0 && y >= y0 && x + cw <= x1 && y + ch <= y1) {
        out->push_back({c, XRectangle{(short)x, (short)y, cw, ch}});
      }
    }
  }
  // The clip panel drawn as the settled screen shows the part of it its
  // ancestors leave in view (it stands in a small scrolled area): every
  // widget of it wholly in view shows more than the panel's bare
  // background.  The capture is kept as <name>.ppm in the working folder.
  void expect_panel_drawn(const std::string &when) {
    SCOPED_TRACE(when);
    Widget panel = Feature_tbl[CLIP_PANEL_FEATURE].panel;
    ASSERT_NE(panel, nullptr);
    settle();
    Display *d = XtDisplay(panel);
    Pixel bg = 0;
    XtVaGetValues(panel, XmNbackground, &bg, nullptr);
    int x0 = 0, y0 = 0;
    int x1 = DisplayWidth(d, DefaultScreen(d)), y1 = DisplayHeight(d, DefaultScreen(d));
    for (Widget a = panel; a && !XtIsShell(a); a = XtParent(a)) {
      Position x = 0, y = 0;
      XtTranslateCoords(a, 0, 0, &x, &y);
      Dimension aw = 0, ah = 0;
      XtVaGetValues(a, XmNwidth, &aw, XmNheight, &ah, nullptr);
      x0 = std::max<int>(x0, x);
      y0 = std::max<int>(y0, y);
      x1 = std::min<int>(x1, x + aw);
      y1 = std::min<int>(y1, y + ah);
    }
    ASSERT_TRUE(x1 - x0 >= 40 && y1 - y0 >= 40) << "the clip panel is not in view";
    XImage *img = XGetImage(d, DefaultRootWindow(d), x0, y0, x1 - x0, y1 - y0, AllPlanes, ZPixmap);
    ASSERT_NE(img, nullptr);
    std::set<unsigned long> colours;
    qtest::write_ppm(img, work("clip panel " + when + ".ppm"), &colours);
    EXPECT_GE(colours.size(), 3u) << "the clip panel shows almost nothing";
    std::vector<std::pair<Widget, XRectangle>> shown;
    widgets_in_view(panel, x0, y0, x1, y1, &shown);
    EXPECT_GE(shown.size(), 4u) << "few of the clip panel's widgets are in view";
    for (const auto &[w, r] : shown) {
      long drawn = 0;
      for (int y = r.y; y < r.y + r.height; y++)
        for (int x = r.x; x < r.x + r.width; x++) drawn += XGetPixel(img, x - x0, y - y0) != bg;
      EXPECT_GE(drawn, 8) << XtName(w) << " at " << r.x << "," << r.y << " " << r.width << "x"
                          << r.height << " shows only the panel's background";
    }
    XDestroyImage(img);
  }
};

TEST_P(JourneyDetachedClipPanel, AValueTypedIsForThePartPickedLast) {
  if (alone()) return;
  ASSERT_EQ(Dpy_cnt, 2) << "no detached display";
  load_model(qtest::test_data() + "/vtk", "two_blocks.vtk");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(Num_p_loaded, 2);
  const Part_rec right = *parts[1];
  ASSERT_STREQ(right.name, "Right");
  const int had = Num_p_loaded;

  click_row(Main_part_list, 1);
  ASSERT_EQ(qtest::main_list_selected_numbers(), std::vector<int>{parts[0]->number});
  feature(CLIP_PANEL_FEATURE);
  ASSERT_TRUE(wait_for([] {
    Widget p = Feature_tbl[CLIP_PANEL_FEATURE].panel;
    return p && XtIsManaged(p) && up(p);
  }));
  choose(Featintr_cliptype_optmen, "XYZ");
  expect_panel_drawn("opened");
  click(Featintr_clipxyz_value);
  expect_panel_drawn("Value clicked");

  const size_t from = record().size();
  click_row(Main_part_list, 2);
  ASSERT_EQ(qtest::main_list_selected_numbers(), std::vector<int>{right.number});
  expect_panel_drawn("part 2 picked");
  click(Featintr_clipxyz_value);
  expect_panel_drawn("Value clicked again");
  // Within the right block only (x 2.75 to 5.25; the left one ends at 2.25).
  type_into(Featintr_clipxyz_value, "4", false);
  click(button_labelled(Feature_tbl[CLIP_PANEL_FEATURE].panel, "      Create      "));
  EXPECT_EQ(qtest::xt_take_error(), "");
  expect_panel_drawn("Create pressed");
  ASSERT_EQ(Num_p_loaded, had + 1) << record().substr(from);

  // The record: part 2 selected, then the clip with the value typed.
  const std::string lines = record().substr(from);
  char selected[64];
  snprintf(selected, sizeof selected, "part: select_begin\n %d\npart: select_end\n", right.number);
  const size_t begin = lines.find("clip: begin");
  ASSERT_NE(begin, std::string::npos) << lines;
  // The last selection recorded before the clip.
  const size_t sel = lines.rfind("part: select_begin", begin);
  ASSERT_NE(sel, std::string::npos) << lines;
  EXPECT_EQ(lines.compare(sel, strlen(selected), selected), 0) << lines;
  const std::string clip = lines.substr(begin);
  EXPECT_NE(clip.find("clip: value 4"), std::string::npos) << lines;
  // The slider's range the panel showed for it: the right block's x extent.
  char range[96];
  snprintf(range, sizeof range, "clip: slider_x %f %f\n", right.xmin, right.xmax);
  EXPECT_NE(clip.find(range), std::string::npos) << lines;

  // The clip is cut from the right block at x = 4: its nodes lie on that
  // plane within the right block's extent.
  const Part_rec *made = parts[Num_p_loaded - 1];
  EXPECT_GT(made->element_count, 0) << "the clip holds nothing";
  EXPECT_NEAR(made->xmin, 4.0f, 1e-4f);
  EXPECT_NEAR(made->xmax, 4.0f, 1e-4f);
  EXPECT_GE(made->ymin, right.ymin - 1e-4f);
  EXPECT_LE(made->ymax, right.ymax + 1e-4f);
  // Played in a fresh client, the record makes the same clip.
  expect_replay(graphics("clip made"));
}

INSTANTIATE_TEST_SUITE_P(Screens, JourneyDetachedClipPanel,
                         testing::Values(qtest::Journey_detached),
                         qtest::journey_screen_name);

INSTANTIATE_TEST_SUITE_P(Screens, JourneyDetachedDisplay,
                         testing::Values(qtest::Journey_detached),
                         qtest::journey_screen_name);

}  // namespace
