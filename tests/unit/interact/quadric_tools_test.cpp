// The cylinder, sphere, cone and revolution tools without a display: what
// their accessors derive, the drag steps, the archive sections byte by
// byte, the revolution tool's profile editing with the lines it records,
// and the lines recorded at the end of a tool drag.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/matrix.h"
#include "base/vector3.h"
#include "interact/line_tool.h"
#include "interact/movmnt.h"
#include "interact/plane_tool.h"
#include "interact/quadric_tools.h"
#include "interact/revolution_tool.h"
#include "interact/tool_drag.h"
#include "model/camera.h"
#include "model/tools.h"
#include "looking_down.h"
#include "record_capture.h"

namespace {

void expect_vec(const float *got, const float *want, int n, float tol, const char *what) {
  for (int i = 0; i < n; i++) EXPECT_NEAR(got[i], want[i], tol) << what << " [" << i << "]";
}

void set_cylinder(const float a[3], const float b[3], float radius) {
  float p1[3], p2[3];
  copy3(p1, a), copy3(p2, b);
  cylinder_position(p1, p2, nullptr, nullptr, &radius, nullptr, nullptr, 0, 0, 1);
}

void set_revtool(const float origin[3], const float axis[3], int n, const float *d,
                 const float *r) {
  float o[3], a[3], dd[REVTOOL_POINTS] = {0}, rr[REVTOOL_POINTS] = {0};
  copy3(o, origin), copy3(a, axis);
  memcpy(dd, d, n * sizeof(float));
  memcpy(rr, r, n * sizeof(float));
  revtool_position(nullptr, nullptr, o, a, &n, rr, dd, nullptr, 0, 1, 1);
}

// ---- accessors ----------------------------------------------------------------------

TEST(QuadricTools, SetsDeriveTheirPoints) {
  // A by-axis set keeps the old length and swings to the new axis.
  const float a[3] = {0, 0, 0}, b[3] = {5, 0, 0};
  set_cylinder(a, b, 2.0f);
  float p[3] = {1, 1, 1}, axis[3] = {0, 0, 2}, radius = 2.0f;
  cylinder_position(p, nullptr, nullptr, axis, &radius, nullptr, nullptr, 0, 1, 1);
  float p1[3], p2[3], centre[3], unit[3], r = 0, copy = 0;
  cylinder_position(p1, p2, centre, unit, &r, &copy, nullptr, 0, 0, 0);
  const float want_p2[3] = {1, 1, 6}, want_c[3] = {1, 1, 3.5f}, want_u[3] = {0, 0, 1};
  expect_vec(p2, want_p2, 3, 1e-5f, "cylinder point2");
  expect_vec(centre, want_c, 3, 1e-5f, "cylinder centre");
  expect_vec(unit, want_u, 3, 1e-6f, "cylinder axis");
  EXPECT_EQ(copy, 2.0f);
  float words[QUADRIC_TOOL_WORDS];
  quadric_tool_words(1, words, 0);
  EXPECT_FLOAT_EQ(words[9], 0.25f) << "handle size radius / 8";

  // A cone's base radius follows its half-angle and length.
  float apex[3] = {0, 0, 0}, base[3] = {0, 4, 0}, half = 45.0f, base_radius = -1;
  cone_position(apex, base, nullptr, nullptr, &half, nullptr, nullptr, 0, 0, 1);
  cone_position(nullptr, nullptr, nullptr, nullptr, nullptr, &base_radius, nullptr, 0, 0, 0);
  EXPECT_NEAR(base_radius, 4.0f, 1e-4f);

  // A by-centre sphere keeps the direction of its poles.
  float s1[3] = {0, 0, 0}, s2[3] = {0, 2, 0};
  sphere_position(s1, s2, nullptr, nullptr, nullptr, 0, 0, 1);
  float c[3] = {10, 10, 10}, sr = 3.0f;
  sphere_position(nullptr, nullptr, c, &sr, nullptr, 0, 1, 1);
  sphere_position(s1, s2, nullptr, &sr, nullptr, 0, 0, 0);
  const float want_s1[3] = {10, 7, 10}, want_s2[3] = {10, 13, 10};
  expect_vec(s1, want_s1, 3, 1e-5f, "sphere pole 1");
  expect_vec(s2, want_s2, 3, 1e-5f, "sphere pole 2");

  // A seam set leaves the tool itself alone.
  float seam_dir[3] = {1, 0, 0}, seam_r = 9.0f;
  float q1[3] = {7, 7, 7}, q2[3] = {8, 8, 8};
  cylinder_position(q1, q2, nullptr, nullptr, &seam_r, nullptr, seam_dir, 1, 0, 1);
  cylinder_position(p1, p2, nullptr, nullptr, &r, nullptr, nullptr, 0, 0, 0);
  expect_vec(p2, want_p2, 3, 1e-5f, "cylinder after a seam set");
  float seam[QUADRIC_SEAM_WORDS];
  quadric_seam_words(1, seam, 0);
  EXPECT_EQ(seam[9], 9.0f);
}

TEST(QuadricTools, RevolutionEndsFollowTheFartherProfileEnd) {
  const float origin[3] = {1, 2, 3}, axis[3] = {0, 2, 0};
  const float d[3] = {-1, 0, 3}, r[3] = {1, 2, 1};
  set_revtool(origin, axis, 3, d, r);
  float e1[3], e2[3];
  get_revtool_endpoints(e1, e2);
  const float want1[3] = {1, -1, 3}, want2[3] = {1, 5, 3};
  expect_vec(e1, want1, 3, 1e-5f, "end 1");
  expect_vec(e2, want2, 3, 1e-5f, "end 2");
  // A drag of one end turns the axis about the new middle, but the profile
  // keeps the length.
  modify_revtool_coordinates(1, 0, 0, 6, e1, e2, 0);
  int n = 3;
  float rr[REVTOOL_POINTS], dd[REVTOOL_POINTS];
  memcpy(rr, r, sizeof r), memcpy(dd, d, sizeof d);
  revtool_position(e1, e2, nullptr, nullptr, &n, rr, dd, nullptr, 0, 0, 1);
  get_revtool_endpoints(e1, e2);
  EXPECT_NEAR(distance3(e1, e2), 6.0f, 1e-4f);
  // A count over ten is refused.
  int too_many = REVTOOL_POINTS + 1;
  revtool_position(e1, e2, nullptr, nullptr, &too_many, rr, dd, nullptr, 0, 0, 1);
  int got = 0;
  revtool_position(nullptr, nullptr, nullptr, nullptr, &got, nullptr, nullptr, nullptr, 0, 0, 0);
  EXPECT_EQ(got, 3);
}

// ---- drag steps ---------------------------------------------------------------------

TEST(QuadricTools, DragSteps) {
  const float ref[3] = {0, 2, 0};  // on the circle above the axis middle
  struct Case {
    const char *what;
    int kind, handle, flat;
    float d[3];
    float p1[3], p2[3];
    float radius;  // afterwards (cone: half-angle checked from it)
  } cases[] = {
      {"cylinder middle moves both", 1, 3, 0, {1, 1, 1}, {0, 1, 1}, {2, 1, 1}, 2},
      {"cylinder point on 2-D keeps z", 1, 2, 1, {1, 1, 1}, {-1, 0, 0}, {2, 1, 0}, 2},
      {"cylinder circle inwards stops at 0", 1, 4, 0, {0, -5, 0}, {-1, 0, 0}, {1, 0, 0}, 0},
      {"cylinder circle on 2-D uses z", 1, 4, 1, {0, 0.5f, 0}, {-1, 0, 0}, {1, 0, 0}, 2.5f},
      {"sphere ignores the circle", 2, 4, 0, {3, 3, 3}, {-1, 0, 0}, {1, 0, 0}, 2},
      {"sphere point 1", 2, 1, 0, {0, 0, 3}, {-1, 0, 3}, {1, 0, 0}, 2},
      {"cone circle outwards", 3, 4, 0, {0, 1, 0}, {-1, 0, 0}, {1, 0, 0}, 3},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.what);
    float p1[3] = {-1, 0, 0}, p2[3] = {1, 0, 0}, radius = 2.0f, half = 0.0f;
    float cone_ref[3] = {1, 2, 0};
    if (k.kind == 1)
      modify_cylinder_coordinates(k.handle, ref, k.d[0], k.d[1], k.d[2], p1, p2, &radius, k.flat);
    else if (k.kind == 2)
      modify_sphere_coordinates(k.handle, k.d[0], k.d[1], k.d[2], p1, p2, k.flat);
    else
      modify_cone_coordinates(k.handle, cone_ref, k.d[0], k.d[1], k.d[2], p1, p2, &half,
                              &radius, k.flat);
    expect_vec(p1, k.p1, 3, 1e-5f, "point 1");
    expect_vec(p2, k.p2, 3, 1e-5f, "point 2");
    EXPECT_NEAR(radius, k.radius, 1e-5f);
    if (k.kind == 3) {
      EXPECT_NEAR(half, std::atan(3.0 / 2.0) * 57.29577951, 1e-3);
    }
  }
  // From 0 the circle grows again.
  float p1[3] = {-1, 0, 0}, p2[3] = {1, 0, 0}, radius = 0.0f;
  modify_cylinder_coordinates(4, ref, 0, 1.5f, 0, p1, p2, &radius, 0);
  EXPECT_NEAR(radius, 1.5f, 1e-6f);
}

TEST(QuadricTools, CircleLinesTakeEveryThirdPoint) {
  const float c[3] = {0, 0, 0}, a[3] = {0, 0, 1}, b[3] = {0, 0, 0};
  display_a_circle(c, a, b, 2.0f, 0, nullptr);
  float out[CIRCLE_POINTS][3];
  ASSERT_EQ(get_cylinder_lines(3, out), 7);
  float v[3], w[3];
  circle_plane(a, b, v, w);
  const float p0[3] = {2 * v[0], 2 * v[1], 2 * v[2]};
  expect_vec(out[0], p0, 3, 1e-5f, "circle point 0");
  for (int k = 0; k < 7; k++) EXPECT_NEAR(length3(out[k]), 2.0f, 1e-5f) << k;
  EXPECT_NEAR(dot3(v, w), 0.0f, 1e-6f);
}

// ---- archive sections ---------------------------------------------------------------

std::vector<unsigned char> file_bytes(FILE *fp) {
  std::vector<unsigned char> out;
  rewind(fp);
  for (int ch; (ch = fgetc(fp)) != EOF;) out.push_back((unsigned char)ch);
  return out;
}

void put_be(std::vector<unsigned char> &out, float v) {
  unsigned int u;
  memcpy(&u, &v, 4);
  for (int s = 24; s >= 0; s -= 8) out.push_back((unsigned char)(u >> s));
}

// The stored words of each section, in its order.
void cylinder_words(float *w, int mode) { quadric_tool_words(1, w, mode); }
void sphere_words(float *w, int mode) { quadric_tool_words(2, w, mode); }
void cone_words(float *w, int mode) {
  float seam[QUADRIC_SEAM_WORDS];
  if (mode == 1) {
    quadric_tool_words(3, w, 1);
    quadric_seam_words(3, seam, 0);
    memcpy(seam, w + 13, 10 * sizeof(float));
    quadric_seam_words(3, seam, 1);
    return;
  }
  quadric_tool_words(3, w, 0);
  quadric_seam_words(3, seam, 0);
  memcpy(w + 13, seam, 10 * sizeof(float));
}
void general_words(float *w, int mode) { quadric_position(w, mode); }
void revolution_words(float *w, int mode) { revtool_words(w, mode); }

TEST(ToolArchive, SectionsAreBigEndianAndComeBackAsStored) {
  struct Case {
    const char *routine;
    int (*bkup)(FILE *, int);
    void (*words)(float *, int);
    int n;        // stored words in the section
    int written;  // words after the version (the revolution tool's two reserved ones)
    size_t bytes;
  } cases[] = {
      {"line_bkup:", line_bkup, line_tool_words, 10, 10, LINE_BKUP_BYTES},
      {"plane_bkup:", plane_bkup, plane_tool_points, 24, 24, PLANE_BKUP_BYTES},
      {"cylinder_bkup:", cylinder_bkup, cylinder_words, 12, 12, CYLINDER_BKUP_BYTES},
      {"sphere_bkup:", sphere_bkup, sphere_words, 12, 12, SPHERE_BKUP_BYTES},
      {"cone_bkup:", cone_bkup, cone_words, 23, 23, CONE_BKUP_BYTES},
      {"quadric_bkup:", quadric_bkup, general_words, 10, 10, QUADRIC_BKUP_BYTES},
      {"revtool_bkup:", revtool_bkup, revolution_words, 10, 12, REVTOOL_BKUP_BYTES},
  };
  // A revolution tool without a profile: its section is the 52 bytes alone.
  int none = 0;
  float zero[REVTOOL_POINTS] = {0};
  revtool_position(nullptr, nullptr, nullptr, nullptr, &none, zero, zero, nullptr, 0, 1, 1);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.routine);
    // Values no set would give: the restore must not derive anything.
    float stored[24], keep[24];
    c.words(keep, 0);
    memcpy(stored, keep, sizeof stored);
    for (int i = 0; i < c.n; i++) stored[i] = 0.5f * i - 3.25f + (i % 3) * 1e-3f;
    c.words(stored, 1);
    FILE *fp = tmpfile();
    ASSERT_NE(fp, nullptr);
    ASSERT_EQ(c.bkup(fp, 0), 1);
    std::vector<unsigned char> want;
    put_be(want, 10.0f);
    for (int i = 0; i < c.written; i++) put_be(want, i < c.n ? stored[i] : 0.0f);
    EXPECT_EQ(want.size(), c.bytes);
    EXPECT_EQ(file_bytes(fp), want);

    float other[24] = {0};
    c.words(other, 1);
    rewind(fp);
    ASSERT_EQ(c.bkup(fp, 2), 1);
    float back[24];
    c.words(back, 0);
    for (int i = 0; i < c.n; i++) EXPECT_EQ(back[i], stored[i]) << i;
    for (int mode : {1, 3, 4, 5, 6}) EXPECT_EQ(c.bkup(fp, mode), 1);
    fclose(fp);

    // Cut short: -1 with the routine's name, the last block not applied.
    FILE *cut = tmpfile();
    fwrite(want.data(), 1, want.size() - 2, cut);
    rewind(cut);
    c.words(other, 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(c.bkup(cut, 2), -1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.rfind(c.routine, 0), 0u) << err;
    c.words(back, 0);
    const int applied = c.bkup == cone_bkup ? 13 : 0;  // the cone's first block stands
    for (int i = applied; i < c.n; i++) EXPECT_EQ(back[i], 0.0f) << i;
    fclose(cut);
  }
}

TEST(QuadricArchive, RevolutionProfileTravelsWithItsSection) {
  const float origin[3] = {0, 0, 0}, axis[3] = {1, 0, 0};
  const float d[4] = {-2, -1, 1, 4}, r[4] = {1, 2, 2, 0.5f};
  set_revtool(origin, axis, 4, d, r);
  FILE *fp = tmpfile();
  ASSERT_EQ(revtool_bkup(fp, 0), 1);
  const std::vector<unsigned char> bytes = file_bytes(fp);
  ASSERT_EQ(bytes.size(), (size_t)REVTOOL_BKUP_BYTES + REVTOOL_PROFILE_BYTES);
  std::vector<unsigned char> marker;
  put_be(marker, 1.0f);
  EXPECT_TRUE(std::equal(marker.begin(), marker.end(), bytes.begin() + 44)) << "reserved word 1";

  // Another profile meanwhile: the restore brings the archived one back and
  // derives the ends from it.
  const float other_d[2] = {-9, 9}, other_r[2] = {3, 3};
  set_revtool(origin, axis, 2, other_d, other_r);
  rewind(fp);
  ASSERT_EQ(revtool_bkup(fp, 2), 1);
  int n = 0;
  float rr[REVTOOL_POINTS], dd[REVTOOL_POINTS], e1[3], e2[3];
  revtool_position(e1, e2, nullptr, nullptr, &n, rr, dd, nullptr, 0, 0, 0);
  ASSERT_EQ(n, 4);
  expect_vec(dd, d, 4, 0, "distances");
  expect_vec(rr, r, 4, 0, "radii");
  EXPECT_NEAR(e1[0], -4.0f, 1e-5f);
  EXPECT_NEAR(e2[0], 4.0f, 1e-5f);
  fclose(fp);

  // A section whose reserved word is 0 keeps the session's profile.
  FILE *old = tmpfile();
  std::vector<unsigned char> plain;
  put_be(plain, 10.0f);
  for (int i = 0; i < 12; i++) put_be(plain, i < 10 ? 1.0f : 0.0f);
  fwrite(plain.data(), 1, plain.size(), old);
  rewind(old);
  ASSERT_EQ(revtool_bkup(old, 2), 1);
  revtool_position(e1, e2, nullptr, nullptr, &n, rr, dd, nullptr, 0, 0, 0);
  EXPECT_EQ(n, 4);
  EXPECT_EQ(e1[0], 1.0f);
  fclose(old);
}

// ---- the revolution tool's editing area ------------------------------------------------

// A 100 x 100 area over distances -1..11 and radii -1..11 (the five points
// at 0, 2.5, 5, 7.5, 10 with radii 0..10 widened by a tenth).
class RevolutionArea : public testing::Test {
 protected:
  void SetUp() override {
    const float origin[3] = {0, 0, 0}, axis[3] = {1, 0, 0};
    const float d[5] = {0, 2.5f, 5, 7.5f, 10}, r[5] = {0, 10, 5, 5, 5};
    set_revtool(origin, axis, 5, d, r);
    ASSERT_EQ(revtool_manage_init(), 5);
    int none = -1, off = 0;
    revtool_selected_point(&none, 1);
    toggle_revtool_add_point(&off, 1);
  }
  // The pixel of (d, r).
  static int px(float d) { return (int)std::lround((d + 1.0f) / 12.0f * 100.0f); }
  int count() {
    int n = 0;
    revtool_position(nullptr, nullptr, nullptr, nullptr, &n, rr_, dd_, nullptr, 0, 0, 0);
    return n;
  }
  int selected() {
    int s = -2;
    revtool_selected_point(&s, 0);
    return s;
  }
  void add_mode() {
    int on = 1;
    toggle_revtool_add_point(&on, 1);
  }
  float dd_[REVTOOL_POINTS], rr_[REVTOOL_POINTS];
};

TEST_F(RevolutionArea, AddPutsPointsInOrderSelectsThemAndRecordsTheList) {
  add_mode();
  std::string lines = qtest::recorded_lines([&] {
    EXPECT_EQ(revtool_area_press(0, px(3.0f), 100, 100), 2);  // d = -1 below all, r = 3
  });
  EXPECT_EQ(count(), 6);
  EXPECT_EQ(selected(), 0);
  EXPECT_NEAR(dd_[0], -1.0f, 1e-4f);
  EXPECT_NEAR(rr_[0], 3.0f, 0.13f);
  EXPECT_EQ(lines.rfind("view_transf: revolution_#_of_points 6\n"
                        "view_transf: revolution_point 1 -1.000000 ",
                        0),
            0u)
      << lines;
  EXPECT_NE(lines.find("view_transf: revolution_point 6 10.000000 5.000000\n"), std::string::npos)
      << lines;
  // Above all others it goes last; between two it goes into their gap, and
  // a radius below 0 is taken as 0.
  EXPECT_EQ(revtool_area_press(100, 50, 100, 100), 2);
  EXPECT_EQ(selected(), 6);
  EXPECT_EQ(revtool_area_press(px(6.0f), 0, 100, 100), 2);
  EXPECT_EQ(selected(), 4);
  count();
  EXPECT_NEAR(dd_[4], 6.0f, 0.13f);
  EXPECT_EQ(rr_[4], 0.0f);
  // At ten points a press selects instead.
  EXPECT_EQ(revtool_area_press(px(1.0f), 50, 100, 100), 2);
  EXPECT_EQ(revtool_area_press(px(9.0f), 50, 100, 100), 2);
  ASSERT_EQ(count(), 10);
  EXPECT_EQ(revtool_area_press(px(5.0f), px(5.0f), 100, 100), 1);
  EXPECT_EQ(count(), 10);
  EXPECT_NEAR(dd_[selected()], 5.0f, 1e-6f);
}

TEST_F(RevolutionArea, DragStaysBetweenNeighboursAndAboveZero) {
  ASSERT_EQ(revtool_area_press(px(2.5f), px(10.0f), 100, 100), 1);
  EXPECT_EQ(selected(), 1);
  revtool_area_drag(100, -20, 100, 100);  // past point 2 and below the axis
  count();
  EXPECT_EQ(dd_[1], 5.0f);
  EXPECT_EQ(rr_[1], 0.0f);
  std::string lines = qtest::recorded_lines([] { revtool_area_release(); });
  EXPECT_EQ(lines, "view_transf: revolution_point 2 5.000000 0.000000\n");
  // A press on no point leaves the selection.
  EXPECT_EQ(revtool_area_press(px(1.0f), px(8.0f), 100, 100), 0);
  EXPECT_EQ(selected(), 1);
  // A drag outwards of the last point lengthens the axis at both ends, and
  // the ranges follow at the release.
  ASSERT_EQ(revtool_area_press(px(10.0f), px(5.0f), 100, 100), 1);
  revtool_area_drag(125, px(5.0f), 100, 100);  // d = 14, past the area
  revtool_area_drag(125, px(5.0f), 100, 100);
  float e1[3], e2[3];
  get_revtool_endpoints(e1, e2);
  EXPECT_NEAR(e2[0], 14.0f, 1e-4f);
  EXPECT_NEAR(e1[0], -14.0f, 1e-4f);
  revtool_area_release();
  float dmin, dmax, rmin, rmax;
  revtool_area_ranges(&dmin, &dmax, &rmin, &rmax);
  EXPECT_NEAR(dmin, -1.4f, 1e-4f);
  EXPECT_NEAR(dmax, 14.0f + 1.4f, 1e-4f);
}

TEST_F(RevolutionArea, DeleteKeepsTheIndexAndNeverLeavesFewerThanTwo) {
  EXPECT_EQ(revtool_delete_selected_point(), -1) << "nothing selected";
  int s = 1;
  revtool_selected_point(&s, 1);
  ASSERT_EQ(revtool_delete_selected_point(), 1);
  EXPECT_EQ(count(), 4);
  EXPECT_EQ(selected(), 1) << "the next point is selected";
  EXPECT_EQ(dd_[1], 5.0f);
  s = 3;
  revtool_selected_point(&s, 1);
  ASSERT_EQ(revtool_delete_selected_point(), 1);
  EXPECT_EQ(selected(), -1) << "past the end no point is selected";
  EXPECT_EQ(revtool_delete_selected_point(), -1);
  EXPECT_EQ(count(), 3);
  s = 0;
  revtool_selected_point(&s, 1);
  ASSERT_EQ(revtool_delete_selected_point(), 1);
  EXPECT_EQ(revtool_delete_selected_point(), -1) << "two points stay";
  EXPECT_EQ(count(), 2);
}

TEST(RevolutionAreaRanges, EqualValuesStillGiveAnArea) {
  const float origin[3] = {0, 0, 0}, axis[3] = {1, 0, 0};
  const float d[2] = {-1, 1}, r[2] = {2, 2};
  set_revtool(origin, axis, 2, d, r);
  revtool_manage_init();
  float dmin, dmax, rmin, rmax;
  revtool_area_ranges(&dmin, &dmax, &rmin, &rmax);
  EXPECT_LT(rmin, 2.0f);
  EXPECT_GT(rmax, 2.0f);
  int s = 0;
  revtool_selected_point(&s, 1);
  revtool_area_drag(50, 100, 100, 100);
  int n = 0;
  float dd[REVTOOL_POINTS], rr[REVTOOL_POINTS];
  revtool_position(nullptr, nullptr, nullptr, nullptr, &n, rr, dd, nullptr, 0, 0, 0);
  EXPECT_GT(rr[0], 2.0f) << "upward motion changes the radius";
}

}  // namespace

// ---- the lines recorded at the end of a tool drag ----------------------------------------

namespace {

TEST(ToolDragFinish, RecordsTheLinesThatReplayEachHandle) {
  tool_drag_install();
  const float a[3] = {-1, 0, 0}, b[3] = {1, 0, 0};
  struct Case {
    const char *what;
    int action, handle;
    float r0, r1;        // cylinder radius at the press and after
    float moved_end2[3];  // the line's end 2 after (line cases)
    const char *lines;
  } cases[] = {
      {"line end 2 alone", 40, 2, 0, 0, {1, 2, 0},
       "view_transf: function line\nview_transf: line 2 1.000000 2.000000 0.000000\n"
       "view_transf: function global\n"},
      {"cylinder circle", 60, 4, 2, 3, {0, 0, 0},
       "view_transf: function cylinder\nview_transf: axis radius\n"
       "view_transf: scale 0.000000 1.000000 0.000000\nview_transf: function global\n"},
      {"cylinder circle from radius 0", 60, 4, 0, 1, {0, 0, 0},
       "view_transf: function cylinder\nview_transf: function global\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    float e1[3], e2[3], length = 0;
    copy3(e1, a), copy3(e2, b);
    line_position(e1, e2, &length, 1);
    set_cylinder(a, b, c.r0);
    Curve_clip_tool = 1;
    Interaction_state s;
    s.target = 0;
    s.action = c.action;
    s.handle = c.handle;
    Movmnt_tool_hooks.snapshot(&s);
    if (c.action == 40) {
      float m[3];
      copy3(m, c.moved_end2);
      line_position(e1, m, &length, 1);
    } else {
      set_cylinder(a, b, c.r1);
    }
    EXPECT_EQ(qtest::recorded_lines([&] { Movmnt_tool_hooks.finish(&s); }), c.lines);
  }
  Curve_clip_tool = 0;
}

}  // namespace

// ---- a tool drag with the 6-D device ------------------------------------------------------

namespace {

// With the device on, a drag moves the tool by the device's normalised
// move since the press along the screen's right, up and toward-the-viewer
// directions (here the model's x, y and z), over the view rectangle W x H
// and the extent E; the pointer's pixels play no part.
TEST(ToolDrag6D, TheDeviceMoveScalesByTheViewRectangleAndExtent) {
  tool_drag_install();
  qtest::Looking_down looking;
  float p[3] = {1, 2, 3}, size = 1.0f;
  cursor_position(&p[0], &p[1], &p[2], nullptr, &size, 1);
  Interaction_state s;
  int4x4(s.ctm);
  s.action = 30;
  s.handle = 1;
  s.W = 4.0f, s.H = 3.0f, s.E = 10.0f;
  s.anchor_x = s.cur_x = 100, s.anchor_y = s.cur_y = 100;
  s.px = 0.5f, s.py = 0.5f, s.pz = 0.5f;
  s.cx = 0.75f, s.cy = 0.25f, s.cz = 0.6f;
  Movmnt_tool_hooks.snapshot(&s);
  Input_6d = 1;
  Movmnt_tool_hooks.drag(&s);
  Input_6d = 0;
  float q[3];
  cursor_position(&q[0], &q[1], &q[2], nullptr, &size, 0);
  EXPECT_NEAR(q[0], 1 + 0.25f * 4, 1e-4f);
  EXPECT_NEAR(q[1], 2 - 0.25f * 3, 1e-4f);
  EXPECT_NEAR(q[2], 3 + 0.1f * 10, 1e-4f);
}

}  // namespace
