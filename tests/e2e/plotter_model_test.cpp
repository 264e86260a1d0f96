// A plotter drawn over the shaded two-block model read by the real
// stand-in server, showing a line-tool query the server answered along
// y = 1 across both blocks (f = x + 2y, undefined in the gap between the
// blocks): the screenshot of the main graphics window shows the axes, the
// curve in its colour where its values put it, nothing in the gap, the
// square markers at the samples, the labels and the legend line, at
// 1280 x 1024 and 1024 x 768.  The curve under the real pointer is picked;
// a plotter built for a flipbook page is recorded and replays the same
// drawing; a time curve grows only up to the flipbook's time; a
// logarithmic axis stored as 0..1 gets 1..10.  Print colours make the
// saved picture of white parts and a black plotter black on white, and
// switching them off gives every attribute and pixel back; "Show Plotters
// Only" leaves the plotter alone in it, and switched off gives it all back.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <Xm/ToggleB.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "anim/flipbook.h"
#include "client/command_dlog.h"
#include "model/anim_state.h"
#include "model/annotation.h"
#include "model/palette.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/time_steps.h"
#include "model/tools.h"
#include "model/variables.h"
#include "model_view.h"
#include "model_window_test.h"
#include "inproc_main_window.h"
#include "palette/annot_font.h"
#include "parts/part_rebuild.h"
#include "query/plot_curves.h"
#include "query/plot_draw.h"
#include "query/plot_record.h"
#include "query/plotter.h"
#include "query/probe.h"
#include "query/query.h"
#include "query/query_create.h"
#include "render/active.h"
#include "render/disobj.h"
#include "render/display.h"
#include "render/display_list.h"
#include "render/stroke_font.h"
#include "screenshot.h"
#include "harness.h"
#include "kept_value.h"
#include "output/ui/image_dialogs.h"
#include "state/ui/file_menu.h"
#include "test_parts.h"
#include "view/viewports.h"
#include "variables/var_time.h"
#include "variables/variables.h"
#include "xt_shell.h"

namespace {

std::vector<Plotter_op> Plot_ops_caught;

// Where two operation streams first differ ("" when they are the same).
std::string first_difference(const std::vector<Plotter_op> &a, const std::vector<Plotter_op> &b) {
  for (size_t k = 0; k < a.size() && k < b.size(); k++)
    if (!(a[k] == b[k]))
      return "operation " + std::to_string(k) + ": code " + std::to_string(a[k].code) + " vs " +
             std::to_string(b[k].code);
  if (a.size() != b.size())
    return "lengths " + std::to_string(a.size()) + " and " + std::to_string(b.size());
  return "";
}

class PlotterOverModel : public qtest::ModelResultsTest {
 protected:
  PlotterOverModel() { data_file_ = "/vtk/two_blocks.vtk"; }
  void SetUp() override {
    qtest::ModelResultsTest::SetUp();
    if (HasFatalFailure()) return;
    query_list_reset();
    plotter_list_reset();
    plotter_lists_forget();
    const int row = varindx_by_name("f");
    ASSERT_GE(row, 0);
    var_id_ = Variables[row].id;
    list_ = shade_all_parts();
  }
  void TearDown() override {
    Plotter_op_sink = nullptr;
    Loading_flipbook = 0;
    Flprun = 0;
    for (int i = 0; i < PLOTTER_LISTS; i++) {
      display_object_free(&Plotter_curve_lists[i]);
      display_object_free(&Plotter_marker_lists[i]);
    }
    query_list_reset();
    plotter_list_reset();
    unshade_all_parts();
    qtest::ModelResultsTest::TearDown();
  }
  // A line-tool query of f from a to b with n samples, on a new plotter
  // fitted to it.
  void line_on_new_plotter(const float a[3], const float b[3], int n) {
    float attr[QUERY_CREATE_ATTRIBUTES];
    memcpy(attr, Query_create_defaults, sizeof attr);
    attr[QC_TYPE] = QUERY_DISTANCE;
    attr[QC_DIST_CONSTRAIN] = QUERY_LINE_TOOL;
    attr[QC_VARIABLE] = (float)var_id_;
    attr[QC_SAMPLES] = (float)n;
    for (int c = 0; c < 3; c++) attr[QC_POINT1 + c] = a[c], attr[QC_POINT2 + c] = b[c];
    ASSERT_EQ(create_query((int)list_.size(), list_.data(), attr, -1, ""), QUERY_OK);
    const int pos = how_many_query_entities() - 1;
    ASSERT_EQ(assign_curve_to_plotter(1, &pos, 1, 0, nullptr, 1, ""), 1);
  }
  // Every part white and shaded, and the query along y = 1 on a new plotter.
  void white_parts_under_a_plotter() {
    const float white[3] = {1, 1, 1};
    for (int i = 0; i < Num_p_loaded; i++) {
      memcpy(&parts[i]->attributes[SLOT_RGB_R], white, sizeof white);
      make_part_solid(parts[i]->number);
    }
    const float a[3] = {0, 1, 0.5f}, b[3] = {5, 1, 0.5f};
    line_on_new_plotter(a, b, 11);
  }
  void the_plotter_shows_what_its_records_say();

  int var_id_ = -1;
  std::vector<int> list_;
};

struct PlotShot {
  int w = 0, h = 0;
  std::vector<unsigned char> px;
  const unsigned char *at(int x, int y) const { return &px[3 * ((size_t)y * w + x)]; }
  bool is(int x, int y, const float rgb[3], int tol = 40) const {
    if (x < 0 || y < 0 || x >= w || y >= h) return false;
    for (int c = 0; c < 3; c++)
      if (std::abs(at(x, y)[c] - (int)std::lround(rgb[c] * 255)) > tol) return false;
    return true;
  }
  // Pixels of the colour in the square of half-size r about (x, y).
  int count(int x, int y, int r, const float rgb[3]) const {
    int n = 0;
    for (int j = y - r; j <= y + r; j++)
      for (int i = x - r; i <= x + r; i++) n += is(i, j, rgb);
    return n;
  }
};

PlotShot plot_redraw() {
  display_all();
  PlotShot p;
  int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  grasal(&x0, &x1, &y0, &y1, 0, 0);
  p.w = x1 - x0 + 1;
  p.h = y1 - y0 + 1;
  p.px = qtest::graphics_window_pixels(p.w, p.h);
  if (const char *dir = getenv("QUIVANE_PLOT_SHOTS")) {
    const std::string path = std::string(dir) + "/plot_" + std::to_string(p.w) + ".ppm";
    if (FILE *f = fopen(path.c_str(), "wb")) {
      fprintf(f, "P6\n%d %d\n255\n", p.w, p.h);
      for (int y = p.h - 1; y >= 0; y--) fwrite(p.at(0, y), 3, (size_t)p.w, f);
      fclose(f);
    }
  }
  return p;
}

void PlotterOverModel::the_plotter_shows_what_its_records_say() {
  const float a[3] = {0, 1, 0.5f}, b[3] = {5, 1, 0.5f};
  line_on_new_plotter(a, b, 11);
  if (HasFatalFailure()) return;
  const Query_rec *q = query_at(0);
  ASSERT_EQ(q->num_segments, 3);
  Plotter_rec *p = plotter_at(0);
  ASSERT_NE(p, nullptr);
  const float *A = p->attributes;
  // Fitted to x 0..5 and f 2..7: loose labels give the same ranges.
  ASSERT_NEAR(A[PLT_AXIS_X_MIN], 0, 1e-5);
  ASSERT_NEAR(A[PLT_AXIS_X_MAX], 5, 1e-5);
  ASSERT_NEAR(A[PLT_AXIS_Y_MIN], 2, 1e-5);
  ASSERT_NEAR(A[PLT_AXIS_Y_MAX], 7, 1e-5);
  EXPECT_EQ(q->display_attr[QD_MARKER], 4);  // squares by default

  float lo[3], hi[3];
  qtest::view_around_model(lo, hi);
  const PlotShot pic = plot_redraw();
  ASSERT_GT(pic.w, 200);
  const int W = pic.w, H = pic.h;
  // A vector print sizes its capture from the vertex count: the plotter
  // drawn in feedback mode fits (a line strip of n vertices gives at most
  // 2n, each line a token and two points of two values), and drawing it
  // again counts the same.
  const int count = get_plotter_vertex_count();
  ASSERT_GT(count, 100);
  std::vector<GLfloat> fb((size_t)count * 5 + 64);
  glFeedbackBuffer((GLsizei)fb.size(), GL_2D, fb.data());
  glRenderMode(GL_FEEDBACK);
  display_plots();
  const int values = glRenderMode(GL_RENDER);
  EXPECT_EQ(get_plotter_vertex_count(), count);
  ASSERT_GT(values, 0) << "the feedback buffer overflowed";
  int fed = 0;
  for (int k = 0; k < values;) {
    const int token = (int)fb[(size_t)k++];
    if (token == GL_POINT_TOKEN || token == GL_BITMAP_TOKEN || token == GL_DRAW_PIXEL_TOKEN ||
        token == GL_COPY_PIXEL_TOKEN) {
      fed += 1, k += 2;
    } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
      fed += 2, k += 4;
    } else if (token == GL_POLYGON_TOKEN) {
      const int n = (int)fb[(size_t)k++];
      fed += n, k += 2 * n;
    } else {
      k += 1;  // a pass-through value
    }
  }
  EXPECT_GT(fed, count / 2);
  EXPECT_LE(fed, 2 * count);

  // The plotter's rectangle and data area from its slots.
  const int x0 = (int)(A[PLT_ORIGIN_X] * W), y0 = (int)(A[PLT_ORIGIN_Y] * H);
  const int w = (int)(A[PLT_WIDTH] * W + x0) - x0 + 1, h = (int)(A[PLT_HEIGHT] * H + y0) - y0 + 1;
  const int dx = (int)(A[PLT_AXIS_X_ORIGIN] * w + x0), dy = (int)(A[PLT_AXIS_Y_ORIGIN] * h + y0);
  const int dw = (int)((A[PLT_AXIS_X_SIZE] - 0.05f) * w + dx) - dx + 1;
  const int dh = (int)((A[PLT_AXIS_Y_SIZE] - 0.05f) * h + dy) - dy + 1;
  auto px = [&](float x) { return dx + (int)std::lround(x / 5 * dw); };
  auto py = [&](float y) { return dy + (int)std::lround((y - 2) / 5 * dh); };
  const float red[3] = {1, 0, 0}, white[3] = {1, 1, 1};

  // The axes, white, along the data area's lower and left edges.
  for (float f : {0.2f, 0.5f, 0.8f}) {
    EXPECT_GT(pic.count(dx + (int)(f * dw), dy, 1, white), 0) << "X axis at " << f;
    EXPECT_GT(pic.count(dx, dy + (int)(f * dh), 1, white), 0) << "Y axis at " << f;
  }
  // The curve y = x + 2 on both sides of the gap; nothing red in the gap.
  for (float x : {0.25f, 0.75f, 1.25f, 1.75f, 3.25f, 3.75f, 4.25f, 4.75f})
    EXPECT_GT(pic.count(px(x), py(x + 2), 2, red), 0) << "curve at x " << x;
  EXPECT_EQ(pic.count(px(2.5f), py(4.5f), 4, red), 0) << "the undefined gap";
  // Square markers (2.5 pixels each way) at the samples, the line alone between.
  for (float x : {0.5f, 1.5f, 3.5f}) {
    EXPECT_GE(pic.count(px(x), py(x + 2), 2, red), 16) << "marker at x " << x;
    EXPECT_LT(pic.count(px(x + 0.25f), py(x + 2.25f), 1, red), 9) << "line at x " << x + 0.25f;
  }
  // White stroke-font labels below the X axis and left of the Y axis.
  int below = 0, left = 0;
  for (int y = std::max(0, dy - 40); y < dy - 3; y++)
    for (int x = dx; x < dx + dw; x++) below += pic.is(x, y, white);
  for (int y = dy; y < dy + dh; y++)
    for (int x = std::max(0, dx - 60); x < dx - 3; x++) left += pic.is(x, y, white);
  EXPECT_GT(below, W / 40) << "X labels";
  EXPECT_GT(left, W / 40) << "Y labels";
  // The legend's sample line in the curve's colour, at the legend origin,
  // or left of it as far as the whole description needs to fit inside the
  // plotter.
  const double m = convert_char_size(A[PLT_LEGEND_TEXTSIZE]) * 50, n = m * h / w;
  const double name_length = glutStringLength(&glutStrokeRoman, q->description);
  const double bx = std::min(A[PLT_LEGEND_ORIGIN_X] * 2 * m - m, m - 350 - name_length - 2 * (2 * m / w));
  const double by = A[PLT_LEGEND_ORIGIN_Y] * 2 * n - n - 100;
  auto lx = [&](double u) { return x0 + (int)std::lround((u + m) / (2 * m) * w); };
  const int ly = y0 + (int)std::lround((by + 50 + n) / (2 * n) * h);
  for (double u : {bx + 40, bx + 260}) EXPECT_GT(pic.count(lx(u), ly, 1, red), 0) << "legend line";
  // The description to its right in the legend colour, whole: its pixels
  // reach as far right as its full length and stay inside the plotter
  // (short of its right border).
  int text = 0, rightmost = -1;
  for (int y = ly - 20; y < ly + 20; y++)
    for (int x = lx(bx + 350); x < std::min(W, x0 + w - 3); x++)
      if (pic.is(x, y, white)) text++, rightmost = std::max(rightmost, x);
  EXPECT_GT(text, W / 40) << "legend text";
  EXPECT_LE(lx(bx + 350 + name_length), x0 + w - 2) << q->description << " cut by the plotter's edge";
  EXPECT_GE(rightmost, lx(bx + 350 + name_length) - 4) << q->description << " drawn short";

  // The curve under the pointer is picked; a pointer away from it picks none.
  qtest::pointer_on_graphics(px(1.25f), py(3.25f));
  if (HasFatalFailure()) return;
  EXPECT_EQ(pick_curve_on_plotter(0), 0);
  qtest::pointer_on_graphics(px(2.5f), py(6.5f));
  if (HasFatalFailure()) return;
  EXPECT_EQ(pick_curve_on_plotter(0), -1);
}

TEST_F(PlotterOverModel, CurveAxesMarkersLabelsAndLegendWhereTheRecordsPutThem) {
  the_plotter_shows_what_its_records_say();
}

class PlotterSmallScreen : public PlotterOverModel {
 protected:
  void SetUp() override {
    if (qtest::inproc_test_ran_alone(1024, 768, {})) {
      ran_alone_ = true;
      return;
    }
    ASSERT_TRUE(qtest::inproc_main_window(1024, 768, {}));
    PlotterOverModel::SetUp();
  }
  void TearDown() override {
    if (!ran_alone_) PlotterOverModel::TearDown();
  }
  bool ran_alone_ = false;
};

TEST_F(PlotterSmallScreen, CurveAxesMarkersLabelsAndLegendWhereTheRecordsPutThem) {
  if (ran_alone_) return;
  the_plotter_shows_what_its_records_say();
}

TEST_F(PlotterOverModel, AFlipbookPageRecordsThePlotterAndReplaysTheSameDrawing) {
  // Three smooth curves, dense enough for lists of several blocks.
  const float a[3] = {0, 1, 0.5f}, b[3] = {5, 1, 0.5f}, c[3] = {0, 0.5f, 0.5f},
              d[3] = {2, 1.5f, 0.5f};
  line_on_new_plotter(a, b, 11);
  if (HasFatalFailure()) return;
  float attr[QUERY_CREATE_ATTRIBUTES];
  memcpy(attr, query_at(0)->create_attr, sizeof attr);
  for (const float *e : {c, d}) {
    for (int k = 0; k < 3; k++) attr[QC_POINT2 + k] = e[k];
    ASSERT_EQ(create_query((int)list_.size(), list_.data(), attr, -1, ""), QUERY_OK);
  }
  const int on[1] = {0};
  for (int pos = 1; pos < 3; pos++) ASSERT_EQ(assign_curve_to_plotter(1, &pos, 0, 1, on, 1, ""), 1);
  for (int pos = 0; pos < 3; pos++) {
    Query_rec *q = query_at(pos);
    q->display_attr[QD_LINE_TYPE] = 2;
    q->display_attr[QD_SMOOTH_SUBPOINTS] = 60;
    q->display_attr[QD_MARKER] = (float)(pos + 1);
  }
  float lo[3], hi[3];
  qtest::view_around_model(lo, hi);

  Plotter_op_sink = [](const Plotter_op &op) { Plot_ops_caught.push_back(op); };
  Plot_ops_caught.clear();
  display_plots();
  const std::vector<Plotter_op> live = Plot_ops_caught;
  EXPECT_EQ(Plotter_curve_lists[0], nullptr);

  Loading_flipbook = 1;
  Plot_ops_caught.clear();
  display_plots();
  Loading_flipbook = 0;
  EXPECT_EQ(first_difference(Plot_ops_caught, live), "") << "building draws as ever";
  ASSERT_NE(Plotter_curve_lists[0], nullptr);
  ASSERT_NE(Plotter_marker_lists[0], nullptr);
  int blocks = 0;
  for (const Display_list_block_rec *k = Plotter_curve_lists[0]->first; k; k = k->next) blocks++;
  EXPECT_GE(blocks, 3);
  std::vector<Plotter_op> recorded = plotter_list_ops(Plotter_curve_lists[0]);
  const std::vector<Plotter_op> markers = plotter_list_ops(Plotter_marker_lists[0]);
  recorded.insert(recorded.end(), markers.begin(), markers.end());
  EXPECT_EQ(first_difference(recorded, live), "");
  // Every curve and every marker is there.
  int strips = 0, points = 0, loops = 0, triangles = 0;
  for (const Plotter_op &op : recorded)
    if (op.code == PLR_BEGIN) {
      strips += op.i1 == GL_LINE_STRIP;
      points += op.i1 == GL_POINTS;
      loops += op.i1 == GL_LINE_LOOP;
      triangles += op.i1 == GL_TRIANGLES;
    }
  EXPECT_GE(strips, 3);
  EXPECT_GT(points, 0);
  EXPECT_GT(loops, 0);
  EXPECT_GT(triangles, 0);

  // Playback replays the page's lists instead of drawing.
  Flprun = 1;
  Plot_ops_caught.clear();
  query_at(0)->display_attr[QD_RGB + 1] = 1;  // a live drawing would differ now
  display_plots();
  Flprun = 0;
  EXPECT_EQ(first_difference(Plot_ops_caught, live), "");

  // The flipbook takes the page's lists (the plotters keep none, so that no
  // other page is handed them) and gives them back.
  Display_object_rec *const took_curves = Plotter_curve_lists[0];
  Display_object_rec *const took_marks = Plotter_marker_lists[0];
  Display_object_rec *curves[PLOTTER_LISTS], *marks[PLOTTER_LISTS];
  Flipbook_neighbours.plotter_objects(curves, marks, 0);
  EXPECT_EQ(curves[0], took_curves);
  EXPECT_EQ(marks[0], took_marks);
  EXPECT_EQ(Plotter_curve_lists[0], nullptr);
  EXPECT_EQ(Plotter_marker_lists[0], nullptr);
  Flipbook_neighbours.plotter_objects(curves, marks, 1);
  EXPECT_EQ(Plotter_curve_lists[0], took_curves);

  // A time curve on the plotter: time following, nothing recorded.
  for (int i = 0; i < PLOTTER_LISTS; i++) display_object_free(&Plotter_curve_lists[i]);
  for (int i = 0; i < PLOTTER_LISTS; i++) display_object_free(&Plotter_marker_lists[i]);
  query_at(2)->create_attr[QC_TYPE] = QUERY_OVER_TIME;
  Loading_flipbook = 1;
  display_plots();
  Loading_flipbook = 0;
  EXPECT_EQ(Plotter_curve_lists[0], nullptr);
  EXPECT_EQ(Plotter_marker_lists[0], nullptr);
}

TEST_F(PlotterOverModel, ATimeCurveEndsAtTheFlipbookTime) {
  const float a[3] = {0, 0.5f, 0.5f}, b[3] = {2, 0.5f, 0.5f};
  line_on_new_plotter(a, b, 5);
  if (HasFatalFailure()) return;
  Query_rec *q = query_at(0);
  q->create_attr[QC_TYPE] = QUERY_OVER_TIME;  // points at 0, 0.5, 1, 1.5, 2
  q->display_attr[QD_MARKER] = 0;
  float lo[3], hi[3];
  qtest::view_around_model(lo, hi);
  const float kept = Flipbook_state.shown_time;
  Flipbook_state.shown_time = 1.25f;
  Flprun = 1;
  Plotter_op_sink = [](const Plotter_op &op) { Plot_ops_caught.push_back(op); };
  Plot_ops_caught.clear();
  display_plots();
  Flprun = 0;
  Flipbook_state.shown_time = kept;
  std::vector<std::pair<float, float>> v;
  for (const Plotter_op &op : Plot_ops_caught)
    if (op.code == PLR_VERTEX) v.emplace_back(op.f[0], op.f[1]);
  ASSERT_EQ(v.size(), 4u);
  EXPECT_NEAR(v[3].first, 1.25f, 1e-5);
  EXPECT_NEAR(v[3].second, (q->y_res[2] + q->y_res[3]) / 2, 1e-4);
  EXPECT_NEAR(v[2].first, 1.0f, 1e-5);
}

TEST_F(PlotterOverModel, ALogarithmicAxisStoredAsZeroToOneGetsOneToTen) {
  ASSERT_EQ(make_new_plotter("", "", "", ""), 1);
  Plotter_rec *p = plotter_at(0);
  p->attributes[PLT_AXIS_X_SCALE] = 1;
  p->attributes[PLT_AXIS_X_MIN] = 0;
  p->attributes[PLT_AXIS_X_MAX] = 1;
  display_plots();
  EXPECT_EQ(p->attributes[PLT_AXIS_X_MIN], 1);
  EXPECT_EQ(p->attributes[PLT_AXIS_X_MAX], 10);
  EXPECT_EQ(p->attributes[PLT_AXIS_Y_MIN], 0);  // the linear axis keeps its range
}

TEST_F(PlotterOverModel, PrintColoursTurnTheSavedPictureBlackOnWhiteAndBackExactly) {
  white_parts_under_a_plotter();
  if (HasFatalFailure()) return;
  // Curve colours about the near-white bound: all three components above
  // 0.9 turn black, (0.95, 0.95, 0.85) stays.
  float attr[QUERY_CREATE_ATTRIBUTES];
  memcpy(attr, query_at(0)->create_attr, sizeof attr);
  ASSERT_EQ(create_query((int)list_.size(), list_.data(), attr, -1, "pale"), QUERY_OK);
  const struct {
    float curve[3], marker[3], printed_curve[3], printed_marker[3];
  } curves[] = {{{1, 1, 1}, {0.95f, 0.92f, 1}, {0, 0, 0}, {0.5f, 0.5f, 0.5f}},
                {{0.95f, 0.95f, 0.85f}, {1, 0, 0}, {0.95f, 0.95f, 0.85f}, {1, 0, 0}}};
  for (int k = 0; k < 2; k++) {
    memcpy(&query_at(k)->display_attr[QD_RGB], curves[k].curve, sizeof curves[k].curve);
    memcpy(&query_at(k)->create_attr[QC_MARKER_RGB], curves[k].marker, sizeof curves[k].marker);
  }
  Plotter_rec *p = plotter_at(0);
  p->attributes[PLT_BACKGROUND_TYPE] = 1;
  for (int c = 0; c < 3; c++) p->attributes[PLT_BACKGROUND_RGB + c] = 0;
  float lo[3], hi[3];
  qtest::view_around_model(lo, hi);

  std::vector<float> plotter_before(p->attributes, p->attributes + PLOTTER_ATTRIBUTES);
  std::vector<Query_rec> queries_before = {*query_at(0), *query_at(1)};
  std::vector<float> parts_before;
  for (int i = 0; i < Num_p_loaded; i++)
    parts_before.insert(parts_before.end(), parts[i]->attributes, parts[i]->attributes + PART_ATTR_SLOTS);

  qtest::TempDir dir("qprintcol");
  auto save = [&](const std::string &name) {
    for (const std::string &line : {std::string("file: image_format tiff"), "file: image_file " + dir.file(name),
                                     std::string("file: save_image")})
      EXPECT_GE(cmd_process(line.c_str()), 0) << line;
    return qtest::read_pixels(dir.file(name) + ".tif");
  };
  const qtest::Pixels before = save("before");
  ASSERT_TRUE(before.ok());
  // The probe's white marker and label (its defaults); read twice, since the
  // first read after a reset hands out the automatic marker size unworked.
  float probe_before[IQ_ATTRIBUTES];
  iq_attributes(probe_before, 0);
  iq_attributes(probe_before, 0);
  ASSERT_GE(cmd_process("file: image_convert ON"), 0);
  float probe_print[IQ_ATTRIBUTES];
  iq_attributes(probe_print, 0);
  for (int c = 0; c < 3; c++) {
    EXPECT_EQ(probe_print[IQ_MARKER_RGB + c], 0.5f) << "the probe's marker greys";
    EXPECT_EQ(probe_print[IQ_LABEL_RGB + c], 0.0f) << "the probe's label blackens";
  }
  const qtest::Pixels print = save("print");
  ASSERT_TRUE(print.ok());
  for (int k = 0; k < 2; k++)
    for (int c = 0; c < 3; c++) {
      EXPECT_EQ(query_at(k)->display_attr[QD_RGB + c], curves[k].printed_curve[c]) << k;
      EXPECT_EQ(query_at(k)->create_attr[QC_MARKER_RGB + c], curves[k].printed_marker[c]) << k;
    }

  // Every pixel that was white (the parts, the curve, the axes, the labels)
  // is black, and every black one (the backgrounds of the viewport and the
  // plotter) is white; pixels of other colours keep them.
  ASSERT_EQ(print.w, before.w);
  ASSERT_EQ(print.h, before.h);
  long whites = 0, blacks = 0, whites_wrong = 0, blacks_wrong = 0;
  const int W = before.w, H = before.h;
  const float *A = p->attributes;
  const int px0 = (int)(A[PLT_ORIGIN_X] * W), px1 = (int)((A[PLT_ORIGIN_X] + A[PLT_WIDTH]) * W);
  const int py1 = H - 1 - (int)(A[PLT_ORIGIN_Y] * H), py0 = H - 1 - (int)((A[PLT_ORIGIN_Y] + A[PLT_HEIGHT]) * H);
  long in_plotter_white = 0, in_plotter_black = 0;
  for (int y = 0; y < H; y++)
    for (int x = 0; x < W; x++) {
      const unsigned char *o = before.at(x, y), *n = print.at(x, y);
      const int was = o[0] + o[1] + o[2], now = n[0] + n[1] + n[2];
      const bool in_plotter = x > px0 + 2 && x < px1 - 2 && y > py0 + 2 && y < py1 - 2;
      if (was == 3 * 255) {
        whites++;
        whites_wrong += now != 0;
        in_plotter_white += in_plotter;
      } else if (was == 0) {
        blacks++;
        blacks_wrong += now != 3 * 255;
        in_plotter_black += in_plotter;
      }
    }
  EXPECT_GT(whites, (long)W * H / 50) << "the white parts and plotter lines";
  EXPECT_GT(in_plotter_white, 200) << "the curve, axes and labels";
  EXPECT_GT(in_plotter_black, (long)(px1 - px0) * (py1 - py0) / 2) << "the plotter's background";
  EXPECT_LT(whites_wrong, whites / 100);
  EXPECT_LT(blacks_wrong, blacks / 100);

  ASSERT_GE(cmd_process("file: image_convert OFF"), 0);
  EXPECT_EQ(std::vector<float>(p->attributes, p->attributes + PLOTTER_ATTRIBUTES), plotter_before);
  float probe_after[IQ_ATTRIBUTES];
  iq_attributes(probe_after, 0);
  EXPECT_EQ(std::vector<float>(probe_after, probe_after + IQ_WORDS),
            std::vector<float>(probe_before, probe_before + IQ_WORDS));
  for (int k = 0; k < 2; k++) {
    EXPECT_EQ(memcmp(query_at(k)->display_attr, queries_before[k].display_attr,
                     sizeof queries_before[k].display_attr), 0) << k;
    EXPECT_EQ(memcmp(query_at(k)->create_attr, queries_before[k].create_attr,
                     sizeof queries_before[k].create_attr), 0) << k;
  }
  std::vector<float> parts_after;
  for (int i = 0; i < Num_p_loaded; i++)
    parts_after.insert(parts_after.end(), parts[i]->attributes, parts[i]->attributes + PART_ATTR_SLOTS);
  EXPECT_EQ(parts_after, parts_before);
  const qtest::Pixels after = save("after");
  ASSERT_TRUE(after.ok());
  EXPECT_EQ(after.rgb, before.rgb) << "every pixel is back";
  if (const char *shots = getenv("QUIVANE_PLOT_SHOTS"))
    for (const char *n : {"before", "print"})
      qtest::run_program({"/usr/bin/convert", dir.file(n) + ".tif", std::string(shots) + "/" + n + ".png"});
}

// "Show Plotters Only", set in the Print/Save Image dialog, leaves the
// plotter alone in the saved picture: the model, the legends and the texts
// go; set again by command it changes nothing; set off it gives every
// viewport its own visible switch and every pixel back.
TEST_F(PlotterOverModel, ShowPlottersOnlyLeavesThePlotterAloneAndBringsTheModelBack) {
  white_parts_under_a_plotter();
  if (HasFatalFailure()) return;
  Plotter_rec *p = plotter_at(0);
  float lo[3], hi[3];
  qtest::view_around_model(lo, hi);
  // A second viewport, hidden, stays hidden when the plotters show again.
  const int first = Viewport_current;
  ASSERT_EQ(make_new_viewport(), 1);
  const int added = Viewport_current;
  Viewport_current = first;
  float va[VIEWPORT_ATTRS];
  char vname[VIEWPORT_NAME_TEXT];
  auto visible = [&](int v) {
    viewport_attributes(v, va, vname, 0, 0);
    return va[VP_VISIBLE];
  };
  viewport_attributes(added, va, vname, 0, 0);
  va[VP_VISIBLE] = 0;
  viewport_attributes(added, va, vname, 0, 1);
  const qtest::Kept<int> legends(Legenf), texts(Txttog);
  Legenf = Txttog = 1;

  qtest::TempDir dir("qplotonly");
  auto save = [&](const std::string &name) {
    for (const std::string &line : {std::string("file: image_format tiff"),
                                    "file: image_file " + dir.file(name), std::string("file: save_image")})
      EXPECT_GE(cmd_process(line.c_str()), 0) << line;
    return qtest::read_pixels(dir.file(name) + ".tif");
  };
  const qtest::Pixels before = save("before");
  ASSERT_TRUE(before.ok());

  file_save_imageCB(nullptr, nullptr, nullptr);
  ASSERT_NE(Imagesavprnt_showplotonly_tggl, nullptr);
  qtest::xt_toggle(Imagesavprnt_showplotonly_tggl, True);
  EXPECT_EQ(visible(first), 0.0f);
  EXPECT_EQ(visible(added), 0.0f);
  EXPECT_EQ(Legenf, 0);
  EXPECT_EQ(Txttog, 0);
  ASSERT_GE(cmd_process("file: image_plot_only ON"), 0);  // in force already: nothing
  const qtest::Pixels only = save("only");
  ASSERT_TRUE(only.ok());
  ASSERT_EQ(only.w, before.w);
  ASSERT_EQ(only.h, before.h);
  // Inside the plotter every pixel as before; outside it no white of the
  // parts is left, where there was plenty.
  const int W = before.w, H = before.h;
  const float *A = p->attributes;
  const int px0 = (int)(A[PLT_ORIGIN_X] * W), px1 = (int)((A[PLT_ORIGIN_X] + A[PLT_WIDTH]) * W);
  const int py1 = H - 1 - (int)(A[PLT_ORIGIN_Y] * H);
  const int py0 = H - 1 - (int)((A[PLT_ORIGIN_Y] + A[PLT_HEIGHT]) * H);
  long inside_changed = 0, white_before = 0, white_only = 0;
  for (int y = 0; y < H; y++)
    for (int x = 0; x < W; x++) {
      const unsigned char *o = before.at(x, y), *n = only.at(x, y);
      if (x > px0 + 2 && x < px1 - 2 && y > py0 + 2 && y < py1 - 2) {
        inside_changed += memcmp(o, n, 3) != 0;
      } else if (x < px0 - 2 || x > px1 + 2 || y < py0 - 2 || y > py1 + 2) {
        white_before += o[0] + o[1] + o[2] > 600;
        white_only += n[0] + n[1] + n[2] > 600;
      }
    }
  EXPECT_EQ(inside_changed, 0);
  EXPECT_GT(white_before, 1000);
  EXPECT_EQ(white_only, 0);

  qtest::xt_toggle(Imagesavprnt_showplotonly_tggl, False);
  EXPECT_EQ(visible(first), 1.0f);
  EXPECT_EQ(visible(added), 0.0f);
  EXPECT_EQ(Legenf, 1);
  EXPECT_EQ(Txttog, 1);
  const qtest::Pixels after = save("after");
  ASSERT_TRUE(after.ok());
  EXPECT_EQ(after.rgb, before.rgb) << "every pixel is back";
  imagesavprnt_cancelCB(nullptr, nullptr, nullptr);
  int one = 1, list[MAX_VIEWPORTS] = {added};
  current_selected_viewports(&one, list, 1);
  remove_viewport();
}

}  // namespace
