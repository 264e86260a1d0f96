// Tools read and set in frame coordinates: the point conversions of the
// three frame types, deltas, plane equations, and the tool bundles carried
// through a frame at (1, 2, 3) whose x axis is global y.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "interact/tool_feedback.h"
#include "base/matrix.h"
#include "interact/tool_records.h"
#include "test_frame.h"

namespace {

const float Pi = 3.14159265f;
// The frame's z is x cross y, which is global z, so a frame point (x, y, z) lies at global (1 - y,
// 2 + x, 3 + z). The expected values below follow from this: frame (0, 2, -1) gives (-1, 2, 2).
const float Origin[3] = {1, 2, 3}, Xaxis[3] = {0, 1, 0}, Yaxis[3] = {-1, 0, 0};

// A tolerance of 0 demands equal values. The checks are non-fatal, so a single run reports every
// wrong component.
void expect_vec(const float *got, const float *want, int n, float tol, const char *what) {
  for (int i = 0; i < n; i++) EXPECT_NEAR(got[i], want[i], tol) << what << " [" << i << "]";
}

// These raw conversions work in radians. Azimuths run from 0 up to a full turn instead of going
// negative, so (-1, -1) expects 5 pi / 4, not -3 pi / 4. Spherical triples are radius, angle from
// +z, then azimuth: (0, 0, -2) gives (2, pi, 0).
TEST(FrameConversions, RectangularToCylindricalAndSpherical) {
  struct Case {
    float p[3];
    bool spherical;
    float want[3];
  } cases[] = {
      {{1, 1, 5}, false, {std::sqrt(2.0f), Pi / 4, 5}},
      {{-1, 1, 0}, false, {std::sqrt(2.0f), 3 * Pi / 4, 0}},
      {{-1, -1, 0}, false, {std::sqrt(2.0f), 5 * Pi / 4, 0}},
      {{1, -1, 0}, false, {std::sqrt(2.0f), 7 * Pi / 4, 0}},
      {{0, 0, 2}, false, {0, 0, 2}},
      {{1, -1e-7f, 0}, false, {1, 0, 0}},  // a tiny y counts as 0
      {{0, 0, -2}, true, {2, Pi, 0}},
      {{0, 3, 0}, true, {3, Pi / 2, Pi / 2}},
      {{1, -1e-7f, 0}, true, {1, Pi / 2, 2 * Pi}},  // the azimuth keeps a tiny y
  };
  for (const Case &c : cases) {
    float q[3], back[3];
    if (c.spherical) {
      rectangular_to_spherical(c.p, q);
      spherical_to_rectangular(q, back);
    } else {
      rectangular_to_cylindrical(c.p, q);
      cylindrical_to_rectangular(q, back);
    }
    expect_vec(q, c.want, 3, 1e-5f, c.spherical ? "spherical" : "cylindrical");
    // The tolerance also has to absorb the row whose y of -1e-7 is dropped on the way to
    // cylindrical and comes back as 0.
    expect_vec(back, c.p, 3, 1e-5f, "back");
  }
}

// Cylindrical (2, 90, 1) is rectangular (0, 2, 1) in the frame, hence global (-1, 2, 4). Spherical
// (3, 0, 0) points straight up the frame's z, hence (1, 2, 6).
TEST(FrameConversions, PointsOfEachFrameTypeToGlobalAndBack) {
  struct Case {
    int type;
    float local[3];  // angles in degrees
    float global[3];
  } cases[] = {
      {0, {1, 0, 0}, {1, 3, 3}},
      {0, {0, 2, -1}, {-1, 2, 2}},
      {1, {2, 90, 1}, {-1, 2, 4}},
      {1, {1, 180, 0}, {1, 1, 3}},
      {2, {2, 90, 0}, {1, 4, 3}},
      {2, {3, 0, 0}, {1, 2, 6}},
      {2, {1, 90, 90}, {0, 2, 3}},
  };
  for (const Case &c : cases) {
    qtest::Test_frame frame(1, Origin, Xaxis, Yaxis, c.type);
    EXPECT_EQ(get_frame_type(1), c.type);
    // The conversions overwrite their arguments, so the case's point is copied and its original
    // stays available for the return check.
    float p[3] = {c.local[0], c.local[1], c.local[2]}, d[3] = {0, 0, 3};
    EXPECT_EQ(local_to_global_coord(1, p, d), 0);
    expect_vec(p, c.global, 3, 1e-5f, "to global");
    global_to_local_coord(1, p, d);
    // Looser than the check above because angles come back in degrees, where an error in radians
    // is about 57 times as large.
    expect_vec(p, c.local, 3, 1e-3f, "back to the frame");
  }
}

TEST(FrameConversions, DirectionsAndDeltasFollowTheAxes) {
  qtest::Test_frame frame(1, Origin, Xaxis, Yaxis);
  float p[3] = {0, 0, 0}, d[3] = {2, 0, 0};
  local_to_global_coord(1, p, d);
  const float gy[3] = {0, 1, 0};
  // A direction is turned without the origin being added, and comes out with length 1: the 2 along
  // the frame's x becomes (0, 1, 0).
  expect_vec(d, gy, 3, 1e-6f, "direction to global, unit");
  global_to_local_coord(1, p, d);
  const float fx[3] = {1, 0, 0};
  expect_vec(d, fx, 3, 1e-6f, "direction back");

  float dx = 1, dy = 0, dz = 0;
  local_delta_to_global_delta(1, &dx, &dy, &dz);
  const float up[3] = {dx, dy, dz}, want_up[3] = {0, 1, 0};
  expect_vec(up, want_up, 3, 1e-6f, "local delta");
  // Unlike a direction, a delta keeps its length. Frame x is global y and frame y is minus global
  // x, so (2, 0, 5) reads (0, -2, 5).
  dx = 2, dy = 0, dz = 5;
  global_delta_to_local_delta(1, &dx, &dy, &dz);
  const float back[3] = {dx, dy, dz}, want_back[3] = {0, -2, 5};
  expect_vec(back, want_back, 3, 1e-5f, "global delta");
}

TEST(FrameConversions, FrameZeroIsIdentityAndAMissingFrameActsAsIt) {
  EXPECT_EQ(get_frame_type(0), 0);
  EXPECT_EQ(get_frame_type(7), -1);
  EXPECT_EQ(get_frame_type(-2), -1);
  // Frame 7 reports type -1, yet converting through it leaves values untouched, just as frame 0
  // does. Callers that must tell the two apart have to ask for the type. The direction may be null
  // when only a point is wanted.
  for (int frame : {0, 7}) {
    float p[3] = {4, -5, 6};
    local_to_global_coord(frame, p, nullptr);
    const float want[3] = {4, -5, 6};
    expect_vec(p, want, 3, 0, "point");
    float dx = 1, dy = 2, dz = 3;
    global_delta_to_local_delta(frame, &dx, &dy, &dz);
    const float got[3] = {dx, dy, dz}, same[3] = {1, 2, 3};
    expect_vec(got, same, 3, 0, "delta");
  }
}

TEST(PlaneEquation, CoefficientsAreScaledByTheChosenOne) {
  struct Case {
    float p[9];
    // Index of the coefficient that the others are scaled by, or -1 when the three points span no
    // plane. The scaling keeps the sign: in the third row the normal (-1, -2, 0) is divided by 2,
    // leaving -1 and not 1 at index 1.
    int k;
    float e[4];
  } cases[] = {
      {{0, 0, 1, 1, 0, 1, 1, 1, 1}, 2, {0, 0, 1, -1}},
      {{2, 0, 0, 2, 1, 0, 2, 0, 1}, 0, {1, 0, 0, -2}},
      {{0, 0, 0, 2, -1, 0, 0, 0, 1}, 1, {-0.5f, -1, 0, 0}},
      {{0, 0, 0, 1, 1, 1, 2, 2, 2}, -1, {0, 0, 0, 0}},  // collinear
  };
  for (const Case &c : cases) {
    float e[4];
    EXPECT_EQ(points_to_coefficients(c.p, e), c.k);
    expect_vec(e, c.e, 4, 1e-6f, "equation");
  }
}

TEST(PlaneEquation, PlaneToPlaneMatrixCarriesPointsOntoTheTarget) {
  // Planes are a, b, c, d with ax + by + cz + d = 0, so these are z = 1, x = 3 and z = -2.
  const float from[4] = {0, 0, 1, -1}, to[4] = {1, 0, 0, -3}, opposite[4] = {0, 0, -1, -2};
  float m[16];
  plane_to_plane_matrix(m, from, to);
  float p[3] = {0.5f, 0.25f, 1};
  premlt(m, p);
  // Only x is checked, since lying on the target plane x = 3 puts no condition on y and z.
  EXPECT_NEAR(p[0], 3, 1e-5);
  plane_to_plane_matrix(m, from, opposite);  // opposite normals: everything negated
  float q[3] = {0.5f, 0.25f, 1};
  premlt(m, q);
  const float want[3] = {-0.5f, -0.25f, -2};
  expect_vec(q, want, 3, 1e-5f, "negated");
}

// The tools are placed in global coordinates and then read through frame 1, so a wrong conversion
// cannot cancel itself out in the setup. The frame is a member and therefore exists before SetUp
// runs.
class ToolBundle : public testing::Test {
 protected:
  // Frame 1 cylindrical; cursor at frame (2, 90 deg, 1) = global (-1, 2, 4);
  // plane corners in the frame's plane z = 1.
  void SetUp() override {
    float x = -1, y = 2, z = 4, angle = 30, distance = 10;
    // The last argument chooses the direction of these calls: 1 stores the values pointed to, 0
    // reads them back.
    cursor_position(&x, &y, &z, &angle, &distance, 1);
    // From the frame's origin 2 units along global y, which is the frame's x, so the far end reads
    // (2, 0, 0) in cylindrical coordinates.
    float e1[3] = {1, 2, 3}, e2[3] = {1, 4, 3}, length = 2;
    line_position(e1, e2, &length, 1);
    const float c1[3] = {1, 2, 4}, c2[3] = {1, 3, 4}, c3[3] = {0, 3, 4};
    setpln(c1, c2, c3);
  }
  qtest::Test_frame frame_{1, Origin, Xaxis, Yaxis, 1};
};

TEST_F(ToolBundle, ReadInACylindricalFrameAndSetBackUnchanged) {
  float cursor[3], line[6], plane[9], e[4];
  EXPECT_EQ(getfdbk(1, cursor, line, plane, e), 1);
  const float want_cursor[3] = {2, 90, 1}, want_line[6] = {0, 0, 0, 2, 0, 0};
  const float want_e[4] = {0, 0, 1, -1};
  expect_vec(cursor, want_cursor, 3, 1e-4f, "cursor");
  expect_vec(line, want_line, 6, 1e-4f, "line");
  expect_vec(e, want_e, 4, 1e-5f, "equation in the frame's axes");
  EXPECT_NEAR(plane[6], std::sqrt(2.0f), 1e-5);  // corner (1, 1, 1): r = sqrt 2, 45 deg
  EXPECT_NEAR(plane[7], 45, 1e-3);

  // With a last argument of 0 the plane is set from its corners; the next test passes 1 to have it
  // carried onto the equation.
  EXPECT_EQ(setfdbk(1, cursor, line, plane, e, 0), 1);
  float c[3], size, l1[3], l2[3], length, p[4][3];
  cursor_position(&c[0], &c[1], &c[2], nullptr, &size, 0);
  line_position(l1, l2, &length, 0);
  plane_position(p[0], p[1], p[2], p[3], 0);
  const float gc[3] = {-1, 2, 4}, gl2[3] = {1, 4, 3}, gp3[3] = {0, 3, 4};
  expect_vec(c, gc, 3, 1e-4f, "cursor back");
  expect_vec(l2, gl2, 3, 1e-4f, "line end back");
  expect_vec(p[2], gp3, 3, 1e-4f, "plane corner back");
  EXPECT_NEAR(length, 2, 1e-4);
}

TEST_F(ToolBundle, SetOntoAnEquationMovesThePlaneAlongTheFrameZ) {
  float cursor[3], line[6], plane[9], e[4];
  getfdbk(1, cursor, line, plane, e);
  // The plane z = 2 of the frame is global z = 5, one above the corners placed at 4. x and y must
  // not shift, and the fourth corner, never given in the setup, must follow the other three.
  const float lifted[4] = {0, 0, 1, -2};
  setfdbk(1, cursor, line, plane, lifted, 1);
  float p[4][3];
  plane_position(p[0], p[1], p[2], p[3], 0);
  const float want[4][3] = {{1, 2, 5}, {1, 3, 5}, {0, 3, 5}, {0, 2, 5}};
  for (int k = 0; k < 4; k++) expect_vec(p[k], want[k], 3, 1e-4f, "lifted corner");
}

// Every quadric tool off the frame's axes: cylinder, cone, sphere and a
// revolution tool whose ends are not yet derived from its profile.
void place_quadric_tools() {
  float a[3] = {0.3f, -1.2f, 2.0f}, b[3] = {1.9f, 0.4f, 3.1f}, centre[3] = {1.1f, -0.4f, 2.55f};
  float axis[3] = {0, 0, 1}, radius = 0.5f, half = 20, value = 0;
  cylinder_position(a, b, centre, axis, &radius, &value, nullptr, 0, 0, 1);
  cone_position(a, b, centre, axis, &half, &value, nullptr, 0, 0, 1);
  // These two points are 1 apart with the centre midway, which agrees with the radius of 0.5.
  float s1[3] = {2.0f, -1.0f, 1.5f}, s2[3] = {2.6f, -0.2f, 1.5f}, sc[3] = {2.3f, -0.6f, 1.5f};
  float sr = 0.5f;
  sphere_position(s1, s2, sc, &sr, nullptr, 0, 0, 1);
  int count = 3;
  float radii[10] = {1, 2, 3}, dists[10] = {-1.5f, 0.5f, 2.0f};
  // The ends are about 4.02 apart, while the profile's farther distance of 2 on either side gives
  // 4. The first set of this tool therefore moves its ends.
  float r1[3] = {-1.0f, 2.0f, 1.0f}, r2[3] = {-1.0f, 2.4f, 5.0f};
  revtool_position(r1, r2, nullptr, nullptr, &count, radii, dists, nullptr, 0, 0, 1);
}

// The stored words of the cylinder, sphere and cone (or of their seams).
std::vector<float> quadric_words(void (*read)(int, float *, int)) {
  std::vector<float> w;
  float q[QUADRIC_TOOL_WORDS > QUADRIC_SEAM_WORDS ? QUADRIC_TOOL_WORDS : QUADRIC_SEAM_WORDS];
  // Any reader other than quadric_tool_words is taken to return seam words, so a third kind of
  // reader needs its own length here.
  const int n = read == quadric_tool_words ? QUADRIC_TOOL_WORDS : QUADRIC_SEAM_WORDS;
  for (int kind = 1; kind <= 3; kind++) {
    read(kind, q, 0);
    w.insert(w.end(), q, q + n);
  }
  return w;
}

// The stored words of every quadric tool and the revolution profile.
std::vector<float> tool_words() {
  std::vector<float> w = quadric_words(quadric_tool_words);
  float r[REVTOOL_WORDS], radii[10], dists[10];
  revtool_words(r, 0);
  w.insert(w.end(), r, r + REVTOOL_WORDS);
  int n = 0;
  revtool_position(nullptr, nullptr, nullptr, nullptr, &n, radii, dists, nullptr, 0, 0, 0);
  w.push_back((float)n);
  w.insert(w.end(), radii, radii + 10);
  w.insert(w.end(), dists, dists + 10);
  return w;
}

std::vector<float> seam_words() { return quadric_words(quadric_seam_words); }

void expect_words(const std::vector<float> &got, const std::vector<float> &want, float tol,
                  const std::string &what) {
  // Fatal, so that vectors of different lengths are never indexed past the shorter one.
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); i++) EXPECT_NEAR(got[i], want[i], tol) << what << " word " << i;
}

// Every field has a starting value, so whatever a read leaves alone reaches the following set as a
// defined number.
struct Curve_values {
  float o[3] = {}, ax[3] = {}, size = -1, r[10] = {}, d[10] = {};
  int n = 0;
};

Curve_values read_curve(int frame, int kind) {
  Curve_values v;
  // A fatal assertion cannot be used in a function that returns a value, so a failed read is
  // reported and the values are still returned.
  EXPECT_EQ(getfdbk_curve_tool(frame, v.o, v.ax, &v.size, v.r, v.d, &v.n, kind), 1);
  return v;
}

// The revolution tool's ends are derived from its profile (the farther of
// the first and last distances about the origin) as soon as it is set.
TEST(CurveTools, ReadThenSetInEachFrameTypeLeavesEveryToolInPlace) {
  const struct {
    const char *name;
    // The type is always given to frame 1; the rows that read through frame 0 or 9 do not use it.
    int frame, type;
  } frames[] = {{"global", 0, 0}, {"no such frame", 9, 0}, {"rectangular", 1, 0},
                {"cylindrical", 1, 1}, {"spherical", 1, 2}};
  for (const auto &f : frames) {
    qtest::Test_frame frame(1, Origin, Xaxis, Yaxis, f.type);
    place_quadric_tools();
    // Setting the revolution tool once settles its ends before the reference words are taken.
    // Otherwise the loop below would move them and the comparison would fail.
    Curve_values rev = read_curve(f.frame, 5);
    setfdbk_curve_tool(f.frame, rev.o, rev.ax, 0, rev.r, rev.d, rev.n, nullptr, 0, 5);
    const std::vector<float> before = tool_words();
    for (int kind : {2, 3, 4, 5}) {
      Curve_values v = read_curve(f.frame, kind);
      EXPECT_EQ(setfdbk_curve_tool(f.frame, v.o, v.ax, v.size, v.r, v.d, v.n, nullptr, 0, kind), 1);
    }
    expect_words(tool_words(), before, 2e-4f, f.name);
  }
}

TEST(CurveTools, FrameAnglesAreDegreesAndTheAxisIsInTheFrameAxes) {
  // Along the frame's z from frame (0, 2, 0) = global (-1, 2, 3).
  float a[3] = {-1, 2, 3}, b[3] = {-1, 2, 7}, centre[3] = {-1, 2, 5}, axis[3] = {0, 0, 1};
  // The same point, frame (0, 2, 0), written in each frame type. It is the cylinder's first end,
  // not its centre at global z = 5.
  const struct {
    int type;
    float point[3];
  } cases[] = {{0, {0, 2, 0}}, {1, {2, 90, 0}}, {2, {2, 90, 90}}};
  const float fz[3] = {0, 0, 1};
  for (const auto &c : cases) {
    qtest::Test_frame frame(1, Origin, Xaxis, Yaxis, c.type);
    float radius = 0.5f, value = 0;
    cylinder_position(a, b, centre, axis, &radius, &value, nullptr, 0, 0, 1);
    Curve_values v = read_curve(1, 2);
    expect_vec(v.o, c.point, 3, 1e-3f, "cylinder origin");
    expect_vec(v.ax, fz, 3, 1e-5f, "axis in the frame's rectangular axes");
    EXPECT_NEAR(v.size, 0.5f, 1e-6f);
    // Typed back one unit further along the frame's x: global y + 1.
    float moved[3] = {c.point[0], c.point[1], c.point[2]};
    // The target is frame (1, 2, 0): radius sqrt 5 and an angle of about 63.43 degrees. In the
    // frame's axes that is global (-1, 3, 3).
    if (c.type == 0) moved[0] = 1, moved[1] = 2;
    else if (c.type == 1) moved[0] = std::sqrt(5.0f), moved[1] = std::atan2(2.0f, 1.0f) / Pi * 180;
    else moved[0] = std::sqrt(5.0f), moved[1] = 90, moved[2] = std::atan2(2.0f, 1.0f) / Pi * 180;
    // Only origin, axis and radius are passed, so the length of 4 must come from the stored
    // cylinder, putting the second end at z = 7.
    setfdbk_curve_tool(1, moved, v.ax, 0.75f, nullptr, nullptr, 0, nullptr, 0, 2);
    float e1[3], e2[3], r;
    cylinder_position(e1, e2, nullptr, nullptr, &r, nullptr, nullptr, 0, 0, 0);
    const float want1[3] = {-1, 3, 3}, want2[3] = {-1, 3, 7};
    expect_vec(e1, want1, 3, 1e-3f, "moved first end");
    expect_vec(e2, want2, 3, 1e-3f, "length kept");
    EXPECT_NEAR(r, 0.75f, 1e-6f);
  }
}

TEST(CurveTools, SeamSetsLeaveTheToolsAndOnlyMoveTheSeams) {
  qtest::Test_frame frame(1, Origin, Xaxis, Yaxis, 0);
  place_quadric_tools();
  // A value other than 0 shows that setting a seam leaves this global alone. It is put back to 0
  // at the end for the tests that follow.
  Curve_clip_tool = 3;
  const std::vector<float> tools = tool_words();
  float o[3] = {0, 0, 0}, ax[3] = {0, 0, 2}, towards[3] = {0, 3, 0};
  // The order of the rows matters. Origin, axis and direction are the same throughout, so kind 6
  // changes the cylinder's seam already written by kind 2 only because its radius differs.
  struct Case {
    int kind, seam;
    float radius;
    bool seam_changes;
  } cases[] = {{6, 0, 0.5f, false}, {1, 1, 0.5f, false}, {7, 1, 0.5f, false},
               {2, 1, 0.5f, true},  {6, 1, 0.25f, true}, {3, 1, 0.5f, true},
               {4, 1, 30.0f, true}};
  for (const Case &c : cases) {
    const std::vector<float> seams = seam_words();
    // The call returns 1 even for the rows that change nothing, so its result does not tell
    // whether a seam was set.
    EXPECT_EQ(setfdbk_curve_tool(1, o, ax, c.radius, nullptr, nullptr, 0, towards, c.seam, c.kind),
              1);
    expect_words(tool_words(), tools, 0, "tool of kind " + std::to_string(c.kind));
    EXPECT_EQ(Curve_clip_tool, 3);
    EXPECT_EQ(seam_words() != seams, c.seam_changes) << c.kind;
  }
  // The cylinder's seam (kind 6 set last of the cylinder kinds): its axis
  // from the frame's origin along the frame's z, the direction as given.
  float w[QUADRIC_SEAM_WORDS];
  // Kinds are numbered differently here: the cylinder is 1 for the word readers but 2 for the
  // curve tool calls.
  quadric_seam_words(1, w, 0);
  const float p1[3] = {1, 2, 3}, d[3] = {0, 3, 0};
  expect_vec(w, p1, 3, 1e-5f, "seam's first end");
  // The direction is also not turned into global axes, which would have made it (-3, 0, 0).
  expect_vec(w + 6, d, 3, 0, "direction unnormalised");
  EXPECT_NEAR(w[9], 0.25f, 1e-6f);
  // The revolution tool's seam takes the profile along the frame's z.
  float radii[10] = {1, 2}, dists[10] = {-1, 3};
  setfdbk_curve_tool(1, o, ax, 0, radii, dists, 2, towards, 1, 5);
  expect_words(tool_words(), tools, 0, "revolution tool");
  float sd[3], s1[3], s2[3], sr[10], sdist[10];
  int n = 0;
  revtool_seam(sd, s1, s2, &n, sr, sdist);
  // The seam ends at the first and last distances themselves, -1 and 3 from global z = 3. The axis
  // of length 2 counts as a unit direction; otherwise the ends would be at 1 and 9.
  const float want1[3] = {1, 2, 2}, want2[3] = {1, 2, 6};
  EXPECT_EQ(n, 2);
  expect_vec(s1, want1, 3, 1e-5f, "revolution seam's first end");
  expect_vec(s2, want2, 3, 1e-5f, "revolution seam's last end");
  Curve_clip_tool = 0;
}

TEST(CurveTools, RevolutionSetMovesTheOriginAndDerivesTheEndsFromTheProfile) {
  place_quadric_tools();
  float o[3] = {4, 5, 6}, ax[3] = {0, 3, 0}, radii[10] = {1, 1, 1}, dists[10] = {-0.5f, 0, 2.5f};
  setfdbk_curve_tool(0, o, ax, 0, radii, dists, 3, nullptr, 0, 5);
  float e1[3], e2[3], origin[3];
  revtool_position(e1, e2, origin, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0);
  // The farther of 0.5 and 2.5 is used on both sides of the origin, so y is 5 - 2.5 and 5 + 2.5,
  // whatever the length of the axis given.
  const float w1[3] = {4, 2.5f, 6}, w2[3] = {4, 7.5f, 6};
  expect_vec(origin, o, 3, 1e-5f, "origin");
  expect_vec(e1, w1, 3, 1e-5f, "first end");
  expect_vec(e2, w2, 3, 1e-5f, "second end");
}

}  // namespace
