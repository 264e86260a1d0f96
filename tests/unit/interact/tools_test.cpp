// The cursor, line and plane tools without a display: the points the
// records derive, the follow-ups of a set, the two archive sections byte by
// byte, the plane's drag step, the screen-to-model drag directions, the
// frame conversions at their edges and the "view_transf:" tool lines read
// back in a cylindrical frame.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/matrix.h"
#include "client/command_dlog.h"
#include "interact/cursor_tool.h"
#include "interact/line_tool.h"
#include "interact/plane_tool.h"
#include "interact/tool_feedback.h"
#include "interact/tool_records.h"
#include "model/viewports.h"
#include "looking_down.h"
#include "test_frame.h"
#include "view/viewer_state.h"

namespace {

// The checks are non-fatal, so a mismatch is reported for each component and the test runs on to
// its clean-up. A tol of 0 asks for exact equality, used where a value must be stored or left
// untouched. A NaN in either array fails, because no difference with NaN is within a tolerance.
void expect_vec(const float *got, const float *want, int n, float tol, const char *what) {
  for (int i = 0; i < n; i++) EXPECT_NEAR(got[i], want[i], tol) << what << " [" << i << "]";
}

// Three corners are enough: the fourth comes out as c1 + c3 - c2. With (0, 0), (4, 0) and (4, 2)
// that is (0, 2), as the first test below expects.
void place_plane(const float c1[3], const float c2[3], const float c3[3]) { setpln(c1, c2, c3); }

// ---- records --------------------------------------------------------------------------

TEST(ToolRecords, LineAndPlaneDeriveTheirDrawnPoints) {
  float e1[3] = {1, 2, 3}, e2[3] = {1, 2, 28}, length = -1;
  line_position(e1, e2, &length, 1);
  float mid[3], tick, a[3], b[3];
  line_midpoint_tick(mid, &tick);
  line_position(a, b, &length, 0);
  const float want_mid[3] = {1, 2, 15.5f};
  expect_vec(mid, want_mid, 3, 1e-6f, "midpoint");
  // The tick is a 25th of the line's length. The ends differ by 25 in z, so it is exactly 1 here.
  EXPECT_FLOAT_EQ(tick, 1.0f);
  EXPECT_FLOAT_EQ(length, 25.0f);

  // A 4 x 2 rectangle in z = 1: c4, the centre, the edge middles and the
  // normal marker at the mean axis length (1.5) along +z.
  const float c1[3] = {0, 0, 1}, c2[3] = {4, 0, 1}, c3[3] = {4, 2, 1};
  place_plane(c1, c2, c3);
  float p[24];
  plane_tool_points(p, 0);
  // Eight points of three floats, in order: c1 to c4, the centre, the normal marker, then the
  // middles of edges c2-c3 and c3-c4. The marker starts at index 15. Its height is the mean of the
  // half edges, (2 + 1) / 2 = 1.5, which lifts it from z = 1 to 2.5.
  const float want[24] = {0, 0, 1, 4, 0, 1, 4, 2, 1, 0, 2, 1,
                          2, 1, 1, 2, 1, 2.5f, 4, 1, 1, 2, 2, 1};
  expect_vec(p, want, 24, 1e-6f, "plane points");
  float centre[3], marker[3], m23[3], m34[3];
  getpl2(centre, marker, m23, m34);
  expect_vec(marker, want + 15, 3, 1e-6f, "getpl2 marker");

  // The keyframe form stores four corners as they are, nothing derived.
  float k1[3] = {9, 9, 9}, k2[3] = {8, 8, 8}, k3[3] = {7, 7, 7}, k4[3] = {1, 1, 1};
  plane_position(k1, k2, k3, k4, 1);
  plane_tool_points(p, 0);
  expect_vec(p + 9, k4, 3, 0, "fourth corner as given");
  // These four corners form no rectangle around the old centre, so finding (2, 1, 1) still there
  // shows that the set left the derived points of the previous setpln alone.
  expect_vec(p + 12, want + 12, 3, 0, "centre kept");
}

// The hook receives nothing but a tool number, so its calls are gathered here, outside the test.
// The test clears the list before use.
std::vector<int> Followed;
void note_followup(int tool) { Followed.push_back(tool); }

TEST(ToolRecords, EverySetOfATool_IsFollowedOnce_AndReadsAreNot) {
  Tool_set_followups = note_followup;
  Followed.clear();
  float p[3] = {1, 2, 3}, angle = 0, distance = 10, e[3] = {0, 0, 0}, length;
  cursor_position(&p[0], &p[1], &p[2], &angle, &distance, 1);
  float size = -1;
  cursor_position(&p[0], &p[1], &p[2], nullptr, &size, 0);
  // The angle was stored as 0 by the set above, and the read passes null for it because just the
  // size is wanted. Starting size at -1 shows that the read really writes the 0.
  EXPECT_EQ(size, 0.0f) << "a perspective angle of 0 shrinks the cross to a point";
  line_position(p, e, &length, 1);
  line_position(p, e, &length, 0);
  place_plane(p, e, p);
  float c[4][3];
  plane_position(c[0], c[1], c[2], c[3], 0);
  plane_position(c[0], c[1], c[2], c[3], 1);
  // A mode of 7 is neither the read (0) nor the set (1), and must add no entry to the list.
  cursor_position(&p[0], &p[1], &p[2], nullptr, &size, 7);
  // One entry per set, in call order: the cursor, the line, the plane through setpln and the plane
  // through plane_position. The second plane entry shows that the keyframe form is followed too.
  EXPECT_EQ(Followed, (std::vector<int>{TOOL_CURSOR, TOOL_LINE, TOOL_PLANE, TOOL_PLANE}));
  // The hook is global, so it has to be detached or sets in later tests would go on calling
  // note_followup.
  Tool_set_followups = nullptr;
}

// ---- the plane's drag step ---------------------------------------------------------------

struct Corners {
  float c[4][3];
};
// Edges of 4 in z = 0 around the centre (2, 2, 0). The expected numbers of the drag cases below
// all rest on this size.
Corners square4() { return {{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}}; }
float edge(const Corners &q, int a, int b) { return distance3(q.c[a], q.c[b]); }

TEST(PlaneDrag, HandlesMoveScaleAndTurnTheCorners) {
  // A resize writes back half of the change: dragging a corner by 2 gives an edge of 6 and rx = 1,
  // and a shrink stops at -2, half of the edge of 4. A turn depends on the drag's length: 2 gives
  // 90 degrees and 4 gives 180, which carries c1 from (0, 0) across the centre to (4, 4). A NaN in
  // c1 means that the corner's position is not checked in that row.
  struct Case {
    const char *what;
    int kind, ctrl, flat, centred;
    float d[3];
    float c1[3];      // c1 afterwards
    float e12, e14;   // edge lengths afterwards
    float normal_z;   // z of (c2 - c1) x (c4 - c1), unit
    float r[3];       // rx, ry, rz written back
  } cases[] = {
      {"centre moves", 5, 0, 0, 0, {1, 2, 3}, {1, 2, 3}, 4, 4, 1, {1, 2, 3}},
      {"centre on 2-D keeps z", 5, 0, 1, 0, {1, 2, 3}, {1, 2, 0}, 4, 4, 1, {1, 2, 0}},
      {"corner grows about c1", 3, 0, 0, 0, {2, 0, 0}, {0, 0, 0}, 6, 4, 1, {1, 0, 0}},
      {"corner grows about the centre", 3, 0, 0, 1, {2, 0, 0}, {-1, 0, 0}, 6, 4, 1, {1, 0, 0}},
      {"corner shrinks no further than 0", 3, 0, 0, 0, {-40, -40, 0}, {0, 0, 0}, 0, 0, 1,
       {-2, -2, 0}},
      {"x handle on 2-D does nothing", 7, 0, 1, 0, {2, 0, 0}, {0, 0, 0}, 4, 4, 1, {0, 0, 0}},
      {"x handle with Ctrl on 2-D spins", 7, 1, 1, 0, {4, 0, 0}, {4, 4, 0}, 4, 4, 1, {0, 0, 180}},
      {"x handle tips the plane", 7, 0, 0, 0, {2, 0, 0}, {NAN, 0, 0}, 4, 4, 0, {0, 90, 0}},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.what);
    Corners q = square4();
    // The -9 matches no expected value, so a component that the step fails to write back shows up,
    // even where the right answer is 0.
    float rx = -9, ry = -9, rz = -9;
    modify_plane_coordinates(k.kind, k.ctrl, k.d[0], k.d[1], k.d[2], q.c[0], q.c[1], q.c[2],
                             q.c[3], &rx, &ry, &rz, 0, k.centred, k.flat);
    const float r[3] = {rx, ry, rz};
    expect_vec(r, k.r, 3, 1e-4f, "written back");
    if (!std::isnan(k.c1[0])) expect_vec(q.c[0], k.c1, 3, 1e-4f, "c1");
    EXPECT_NEAR(edge(q, 0, 1), k.e12, 1e-4f);
    EXPECT_NEAR(edge(q, 0, 3), k.e14, 1e-4f);
    float u[3], w[3], n[3];
    for (int i = 0; i < 3; i++) u[i] = q.c[1][i] - q.c[0][i], w[i] = q.c[3][i] - q.c[0][i];
    cross_p(u, w, n);
    // A plane shrunk to 0 has no edges to span a normal, so the direction is compared only when
    // the cross product has a length.
    if (normlz(n) > 0) {
      EXPECT_NEAR(std::fabs(n[2]), k.normal_z, 1e-4f);
    }
  }
  // Given values apply as they are, without a drag.
  Corners q = square4();
  float rx = 0, ry = 0, rz = 90;
  modify_plane_coordinates(1, 0, 0, 0, 0, q.c[0], q.c[1], q.c[2], q.c[3], &rx, &ry, &rz, 1, 0, 0);
  // Relative to the centre, c1 is (-2, -2). A quarter turn about +z makes it (2, -2), which is (4,
  // 0) in the plane's coordinates.
  const float turned[3] = {4, 0, 0};
  expect_vec(q.c[0], turned, 3, 1e-4f, "spun a quarter about the centre (2, 2)");
  const Corners kept = q;
  modify_plane_coordinates(2, 0, 1, 1, 1, q.c[0], q.c[1], q.c[2], q.c[3], &rx, &ry, &rz, 0, 0, 0);
  for (int k = 0; k < 4; k++) expect_vec(q.c[k], kept.c[k], 3, 0, "an unknown handle: unchanged");
}

// ---- frame conversions at their edges --------------------------------------------------

TEST(FrameEdges, GlobalPointsInCylindricalAndSphericalFramesOnTheGlobalAxes) {
  const float origin[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
  struct Case {
    int type;
    float global[3], want[3];
  } cases[] = {
      {1, {1, 1, 0}, {1.41421f, 45, 0}},  {1, {-1, 0, 0}, {1, 180, 0}},
      {1, {1, -1e-7f, 0}, {1, 0, 0}},     {1, {0, 0, 5}, {0, 0, 5}},
      {2, {0, 0, 2}, {2, 0, 0}},          {2, {0, 0, -2}, {2, 180, 0}},
      {2, {1, 0, 0}, {1, 90, 0}},         {0, {3, -4, 5}, {3, -4, 5}},
  };
  for (const Case &c : cases) {
    qtest::Test_frame frame(2, origin, x, y, c.type);
    float out[3], back[3];
    // The conversion goes both ways for each point. The rows sit where angles are delicate: on the
    // axis the angle must come out as 0, and a y of -1e-7 must give an angle near 0 and not near
    // 360. In the spherical rows the second value is measured from +z, so (0, 0, -2) has 180
    // there.
    EXPECT_EQ(change_systems(0, 2, c.global, out), 1);
    expect_vec(out, c.want, 3, 1e-4f, "in the frame");
    change_systems(2, 0, out, back);
    expect_vec(back, c.global, 3, 1e-5f, "and back");
  }
  const float p[3] = {1.5f, -2, 7};
  float q[3];
  change_systems(0, 0, p, q);
  expect_vec(q, p, 3, 0, "frame 0 to frame 0");
  change_systems(0, 4321, p, q);
  expect_vec(q, p, 3, 0, "an empty slot is frame 0");
}

TEST(FrameEdges, TheFirstCoefficientDividesWhenTheSecondIsZero) {
  // Raw coefficients (2, 0, 10, -10): |C| is larger, but A is not 0 and B is.
  const float p[9] = {0, 0, 1, 5, 0, 0, 0, 2, 1};
  float e[4];
  EXPECT_EQ(points_to_coefficients(p, e), 0);
  // Dividing (2, 0, 10, -10) by 2 gives a normal that is not of unit length, yet the plane is the
  // same: the point (5, 0, 0) gives 5 + 0 + 0 - 5 = 0.
  const float want[4] = {1, 0, 5, -5};
  expect_vec(e, want, 4, 1e-6f, "scaled by |A|");
}

TEST(FrameEdges, ThePlaneTurnsOntoAnEquationKeepingItsEdges) {
  struct Case {
    const char *what;
    float e[4];
    float c1[3], c2[3], c3[3];
  } cases[] = {
      // Opposite normal: every coordinate negated between the two moves.
      {"opposite", {0, 0, -1, -2}, {0, 0, -2}, {-2, 0, -2}, {-2, -1, -2}},
      {"lifted", {0, 0, 2, -6}, {0, 0, 3}, {2, 0, 3}, {2, 1, 3}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const float a[3] = {0, 0, 1}, b[3] = {2, 0, 1}, d[3] = {2, 1, 1};
    // Each row starts from the same plane at z = 1, since the result depends on where the tool
    // stood before. The equation need not be normalised: 2z - 6 = 0 in the second row puts it at z
    // = 3.
    place_plane(a, b, d);
    EXPECT_EQ(coefficients_to_points(c.e), 1);
    float p[4][3];
    plane_position(p[0], p[1], p[2], p[3], 0);
    expect_vec(p[0], c.c1, 3, 1e-5f, "c1");
    expect_vec(p[1], c.c2, 3, 1e-5f, "c2");
    expect_vec(p[2], c.c3, 3, 1e-5f, "c3");
  }
  // No normal to turn onto: the tool stays.
  const float none[4] = {0, 0, 0, 1};
  EXPECT_EQ(coefficients_to_points(none), 0);
  float p[4][3];
  plane_position(p[0], p[1], p[2], p[3], 0);
  // This is c3 as the last row above left it, so the value must change if the rows are reordered.
  const float kept[3] = {2, 1, 3};
  expect_vec(p[2], kept, 3, 0, "kept");
}

// ---- "view_transf:" tool lines in a cylindrical frame -----------------------------------

TEST(ToolLines, CursorAndPlaneEquationLinesReadBackInACylindricalFrame) {
  const float origin[3] = {1, 2, 3}, x[3] = {0, 1, 0}, y[3] = {-1, 0, 0};
  qtest::Test_frame frame(1, origin, x, y, 1);
  // Frame 1 alone selected: the lines act in it.
  const int frame0_selected = Ctm_part[0] ? Ctm_part[0]->selected : 0;
  if (Ctm_part[0]) Ctm_part[0]->selected = 0;
  frame.rec().selected = 1;
  const float c1[3] = {1, 2, 4}, c2[3] = {1, 4, 4}, c3[3] = {0, 4, 4};
  place_plane(c1, c2, c3);
  testing::internal::CaptureStderr();
  EXPECT_GE(cmd_process("view_transf: cursor 2 90 1"), 0);
  EXPECT_GE(cmd_process("view_transf: plane_equation 0 0 1 3"), 0);
  const std::string err = testing::internal::GetCapturedStderr();
  float cursor[3], line[6], plane[9], e[4];
  getfdbk(1, cursor, line, plane, e);
  // The line gives the plane as z = 3, with the constant on the right, while the feedback has it
  // on the left: z - 3 = 0.
  const float want_cursor[3] = {2, 90, 1}, want_e[4] = {0, 0, 1, -3};
  expect_vec(cursor, want_cursor, 3, 1e-4f, "cursor in the frame");
  expect_vec(e, want_e, 4, 1e-5f, "plane z = 3 in the frame's axes");
  float g[3], size;
  cursor_position(&g[0], &g[1], &g[2], nullptr, &size, 0);
  // The frame's x axis is global +y and its y axis is global -x. Radius 2 at 90 degrees is 2 along
  // the frame's y, so from the origin (1, 2, 3) the cursor goes to (1 - 2, 2, 3 + 1).
  const float global[3] = {-1, 2, 4};
  expect_vec(g, global, 3, 1e-4f, "cursor in global coordinates");
  float p[4][3];
  plane_position(p[0], p[1], p[2], p[3], 0);
  EXPECT_NEAR(distance3(p[0], p[1]), 2, 1e-4f) << "the plane keeps its size";
  for (int k = 0; k < 4; k++) EXPECT_NEAR(p[k][2], 6, 1e-4f) << "frame z 3 is global z 6";
  EXPECT_EQ(err, "");
  frame.rec().selected = 0;
  if (Ctm_part[0]) Ctm_part[0]->selected = frame0_selected;
}

// ---- screen to model ---------------------------------------------------------------------

TEST(CursorDrag, PixelsMapOntoTheLookAtPlane) {
  // Looking down -z from 10 above the origin at a window of 200 x 100
  // pixels; the model untransformed.
  qtest::Looking_down looking;
  float m[16];
  int4x4(m);
  const float angle = 45;  // tan(angle) = 1
  // A move across the whole window moves by what the projection shows of
  // the look-at plane: under the perspective the angle is half the height
  // seen (2 x distance high, twice that wide), in parallel projection half
  // the width (2 x distance wide, half that high).
  const struct {
    // At distance 10 with tan = 1 the perspective view is 20 high and, at 200 to 100 pixels, 40
    // wide. The parallel view is 20 wide and 10 high. The viewport attribute is 1 in both rows, so
    // Person alone makes the difference.
    int perspective;
    float width, height;
  } cases[] = {{1, 40, 20}, {0, 20, 10}};
  const int person = Person;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.perspective ? "perspective" : "parallel");
    Person = c.perspective;
    Viewports[0].attributes[VP_PERSPECTIVE] = 1.0f;
    float dx, dy, dz;
    translate_cursor_position(m, 0, 0, 200, 0, angle, &dx, &dy, &dz);
    EXPECT_NEAR(dx, c.width, 1e-3f);
    EXPECT_NEAR(dy, 0, 1e-4f);
    translate_cursor_position(m, 0, 0, 0, 100, angle, &dx, &dy, &dz);
    EXPECT_NEAR(dx, 0, 1e-4f);
    EXPECT_NEAR(dy, c.height, 1e-3f);
  }
  Person = person;
  float n[3];
  translate_cursor_in_z(m, angle, &n[0], &n[1], &n[2]);
  const float toward_viewer[3] = {0, 0, 1};
  expect_vec(n, toward_viewer, 3, 1e-5f, "toward the viewer");
}

}  // namespace

namespace {

TEST(ToolLines, LineLengthKeepsTheMidpointAndRefusesNoLength) {
  // A length of 4 about the midpoint (1, 0, 0) puts the ends 2 to either side, at -1 and 3. In the
  // last row both ends coincide, so there is no direction to stretch along and the line stays as
  // it is.
  struct Case {
    const char *line;
    float e1[3], e2[3];  // the line before
    float want1[3], want2[3];
  } cases[] = {
      {"view_transf: line_length 4", {0, 0, 0}, {2, 0, 0}, {-1, 0, 0}, {3, 0, 0}},
      {"view_transf: line_length 0", {0, 0, 0}, {2, 0, 0}, {0, 0, 0}, {2, 0, 0}},
      {"view_transf: line_length -3", {0, 0, 0}, {2, 0, 0}, {0, 0, 0}, {2, 0, 0}},
      {"view_transf: line_length 5", {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.line);
    float a[3] = {c.e1[0], c.e1[1], c.e1[2]}, b[3] = {c.e2[0], c.e2[1], c.e2[2]}, length;
    line_position(a, b, &length, 1);
    testing::internal::CaptureStderr();
    // Refused lengths also return 0 or more, so the refusal shows in the unchanged ends and not in
    // the result. The captured text is dropped unchecked.
    EXPECT_GE(cmd_process(c.line), 0);
    testing::internal::GetCapturedStderr();
    line_position(a, b, &length, 0);
    expect_vec(a, c.want1, 3, 1e-6f, "end 1");
    expect_vec(b, c.want2, 3, 1e-6f, "end 2");
    float mid[3], tick;
    line_midpoint_tick(mid, &tick);
    EXPECT_NEAR(tick, length / 25, 1e-6f);
  }
}

}  // namespace

namespace {

TEST(ToolsCommands, LinesSwitchTheToolsAndBadValuesChangeNothing) {
  // The rows build on each other: each states the whole tool state after its line, starting from
  // what the row before left. A refused line must therefore repeat the state of the previous row,
  // and inserting or moving a row can change what the later ones should expect.
  struct Case {
    const char *line;
    int result;         // -1 refused
    int curson, planon, solid, quadric;
    const char *message;  // on standard error, or null
  } cases[] = {
      {"tools: cursor ON", 0, 1, 0, 0, 0, nullptr},
      {"tools: cursor maybe", 0, 0, 0, 0, 0, nullptr},  // any word but ON is off
      {"tools: cursor on", 0, 1, 0, 0, 0, nullptr},
      {"tools: cursor", -1, 1, 0, 0, 0, "tools_cmdproc: Incorrect parameter."},
      {"tools: plane filled", 0, 1, 1, 1, 0, nullptr},
      {"tools: plane off", 0, 1, 0, 1, 0, nullptr},
      {"tools: plane on", 0, 1, 1, 1, 0, nullptr},  // keeps the filled style
      {"tools: plane line", 0, 1, 1, 0, 0, nullptr},
      {"tools: plane sideways", -1, 1, 1, 0, 0, "tools: plane -> Incorrect parameter."},
      {"tools: quadric cone", 0, 1, 1, 0, 3, nullptr},
      {"tools: quadric none", 0, 1, 1, 0, 0, nullptr},
      {"tools: spanner ON", -1, 1, 1, 0, 0, "The command does not exist."},
  };
  // This leaves the cursor, plane and quadric tools off, as the first row needs. The fill style is
  // a separate setting that outlives switching the plane off, so it is reset by itself.
  tools_manage_oneatatime(-1);
  Plane_solid = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.line);
    // Cleared for each row, so that a 1 afterwards comes from this line and not from an earlier
    // refusal.
    Command_proc_err = 0;
    testing::internal::CaptureStderr();
    const int r = cmd_process(c.line);
    const std::string err = testing::internal::GetCapturedStderr();
    if (c.result < 0) {
      EXPECT_EQ(r, -1);
      EXPECT_EQ(Command_proc_err, 1);
      // The message is looked for inside the captured text, which may hold other output around it;
      // an accepted line must print nothing at all.
      EXPECT_NE(err.find(c.message), std::string::npos) << err;
    } else {
      EXPECT_GE(r, 0);
      EXPECT_EQ(err, "");
    }
    EXPECT_EQ(Curson, c.curson);
    EXPECT_EQ(Planon, c.planon);
    EXPECT_EQ(Plane_solid, c.solid);
    EXPECT_EQ(Curve_clip_tool, c.quadric);
  }
  tools_manage_oneatatime(-1);
  Plane_solid = 0;
}

}  // namespace
