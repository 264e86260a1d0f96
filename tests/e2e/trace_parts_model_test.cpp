// Particle traces in the client's main window built in process, over the
// generated PLOT3D grid read by the real stand-in server: a rake of ten
// seeds traced through the momentum field gives ten traces inside the
// grid, each drawn by the redraw; and trace parts shown as a tube and as a
// ribbon are drawn as solid shapes where their polylines run.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/real_text.h"
#include "client/command_dlog.h"
#include "client/cmd_play.h"
#include "flow/emitters.h"
#include "flow/surf_emitter.h"
#include "flow/trace.h"
#include "parts/part_apply.h"
#include "record_capture.h"
#include "xt_shell.h"
#include "xtest_pointer.h"
#include "inproc_main_window.h"
#include "ui/window_codes.h"
#include "ui/interf_init.h"
#include "render/display.h"
#include "fresh_variables.h"
#include "harness.h"
#include "model/part_attr.h"
#include "model/variables.h"
#include "model_view.h"
#include "model_window_test.h"
#include "parts/attribute.h"
#include "parts/part_rebuild.h"
#include "plot3d_grid.h"
#include "render/active.h"
#include "render/disobj.h"
#include "render/redraw.h"
#include "screenshot.h"
#include "test_parts.h"
#include "variables/variables.h"

namespace {

class TracePartsGrid : public qtest::ModelWindowTest {
 protected:
  TracePartsGrid() {
    data_file_ = "/plot3d/zones3_c.xyz";
    result_file_ = "/plot3d/zones3_c.q";
  }
  void SetUp() override {
    qtest::ModelWindowTest::SetUp();
    if (HasFatalFailure()) return;
    saved_solid_ = Solidt;
    variables_.keep();
    // The emitter entities' ids of a new run, whatever an earlier test took.
    Emitter_entity_counter = Emitter_detail_entity_counter = 1;
    ASSERT_EQ(get_the_results(), 1);
    for (int i = 0; i < Num_p_loaded; i++) models_.push_back(parts[i]->number);
    qtest::view_around_model(lo_, hi_);
  }
  void TearDown() override {
    while (First_emitter_group) delete_emitter(First_emitter_group->id);
    reset_active_objects();
    Solidt = saved_solid_;
    variables_.restore();
    for (int i = 0; i < Num_p_loaded; i++)
      if (parts[i]->solid_list) glDeleteLists(parts[i]->solid_list, 1);
    qtest::ModelWindowTest::TearDown();
  }
  std::string log() const {
    const qtest::CaseServers &s = model_->servers();
    return s.log_of(s.started()[0]);
  }
  // Shows only the part numbered n (its line or solid object built).
  static void show_only(const std::vector<int> &numbers) {
    reset_active_objects();
    for (int n : numbers) actobj(n);
  }
  // Draws the scene and reads what the window shows; w, h and the
  // matrices of the drawing come back.
  std::vector<unsigned char> draw() {
    display_all();
    glGetIntegerv(GL_VIEWPORT, vp_);
    glGetDoublev(GL_MODELVIEW_MATRIX, model_m_);
    glGetDoublev(GL_PROJECTION_MATRIX, proj_);
    w_ = vp_[0] + vp_[2];
    h_ = vp_[1] + vp_[3];
    return qtest::graphics_window_pixels(w_, h_);
  }
  // Whether a pixel within r of where point p projects is lit.
  bool lit_near(const std::vector<unsigned char> &rgb, const float p[3], int r) const {
    double x, y, z;
    gluProject(p[0], p[1], p[2], model_m_, proj_, vp_, &x, &y, &z);
    for (int dy = -r; dy <= r; dy++)
      for (int dx = -r; dx <= r; dx++) {
        const int px = (int)x + dx, py = (int)y + dy;
        if (px < 0 || py < 0 || px >= w_ || py >= h_) continue;
        const unsigned char *q = &rgb[3 * ((size_t)py * w_ + px)];
        if (q[0] + q[1] + q[2] > 60) return true;
      }
    return false;
  }
  // The picture rgb (bottom row first) kept and compared with its baseline.
  void expect_as_stored(const std::vector<unsigned char> &rgb, const std::string &baseline) {
    qtest::TempDir dir("qtrace");
    const std::string shot = dir.file("shot.ppm");
    FILE *f = fopen(shot.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fprintf(f, "P6 %d %d 255\n", w_, h_);
    for (int y = h_ - 1; y >= 0; y--) fwrite(&rgb[3 * (size_t)y * w_], 1, 3 * (size_t)w_, f);
    fclose(f);
    const long diff = qtest::compare_with_baseline(shot, baseline, 5);
    EXPECT_GE(diff, 0) << "compare " << shot << " with " << qtest::baseline_path(baseline);
    EXPECT_LT(diff, w_ * h_ / 500);
  }
  // The grid's parts shaded, shown alone and drawn.
  void shade_models() {
    Solidt = 1;
    for (int n : models_) {
      Part_rec *p = part_by_number(n);
      p->attributes[SLOT_HIDDEN_SURFACE] = 1;
      make_part(n);
      make_part_solid(n);
      p->solid_built = 1;
    }
    show_only(models_);
    draw();
  }
  // Trace part number's emitter list: the one surface rake e of hits points.
  static void expect_one_rake_text(int number, const Emitter_entity_rec *e, int hits) {
    int count = 0;
    char **texts = nullptr;
    ASSERT_EQ(get_emitter_entity_list(number, &count, &texts), 1);
    ASSERT_EQ(count, 1);
    char want[200];
    snprintf(want, sizeof want, "Surface Line at %f %f    %f %f  %d emitters", e->p[0][0],
             e->p[0][1], e->p[1][0], e->p[1][1], hits);
    EXPECT_STREQ(texts[0], want);
    free(texts);
  }
  // The grid's parts as the command selection.
  void select_models() { cmd_part_selection_set((int)models_.size(), models_.data()); }
  // Trace settings for the momentum field: both directions, lines.
  void settings(float *s) const {
    memcpy(s, part_type_defaults(PART_TRACE), PART_ATTR_SLOTS * sizeof(float));
    s[SLOT_ACTIVE] = 1;
    s[SLOT_VISIBLE] = 1;
    s[SLOT_RGB_R] = 1, s[SLOT_RGB_G] = 1, s[SLOT_RGB_B] = 0;
    s[64] = 0;
    s[95] = 1000;
    s[96] = 2;
    s[98] = 0.05f * (hi_[1] - lo_[1]);
    s[99] = 0;
  }

  std::vector<int> models_;
  float lo_[3], hi_[3];
  GLint vp_[4] = {0, 0, 0, 0};
  double model_m_[16], proj_[16];
  int w_ = 0, h_ = 0;
  qtest::Variables_kept variables_;
  int saved_solid_ = 0;
};

TEST_F(TracePartsGrid, ARakeOfTenTracesRunsInsideTheGridAndIsDrawn) {
  Command_proc_err = 0;
  ASSERT_GE(cmd_process("variables: activate Momentum"), 0);
  ASSERT_EQ(Command_proc_err, 0);
  const int r = varindx_by_name("Momentum");
  ASSERT_GE(r, 0);
  // The rake joins two inner nodes of the first zone (5 x 4 x 3 nodes).
  const std::vector<qtest::P3d_zone> zones =
      qtest::p3d_read_cbin(qtest::test_data() + data_file_);
  ASSERT_FALSE(zones.empty());
  float glo[3] = {1e30f, 1e30f, 1e30f}, ghi[3] = {-1e30f, -1e30f, -1e30f};
  for (const qtest::P3d_zone &z : zones)
    for (size_t k = 0; k + 2 < z.xyz.size(); k += 3)
      for (int c = 0; c < 3; c++)
        glo[c] = std::min(glo[c], z.xyz[k + c]), ghi[c] = std::max(ghi[c], z.xyz[k + c]);
  const std::vector<float> &xyz = zones[0].xyz;
  const int a = 1 + 5 * (1 + 4 * 1), b = 3 + 5 * (2 + 4 * 1);
  float rake[6];
  for (int c = 0; c < 3; c++) rake[c] = xyz[3 * a + c], rake[3 + c] = xyz[3 * b + c];

  int pos = -1;
  char name[EMITTER_NAME_LEN] = "";
  ASSERT_EQ(new_emitter(&pos, name), 1);
  ASSERT_EQ(add_bydetailto_emitter(pos, EMIT_RAKE, 10, 1, rake), 1);
  float s[PART_ATTR_SLOTS];
  settings(s);
  s[50] = (float)Variables[r].id;
  const int before = Num_p_loaded;
  ASSERT_EQ(particle_traces((int)models_.size(), models_.data(), 1, &pos, s, 0, "rake"), 1)
      << log();
  ASSERT_EQ(Num_p_loaded, before + 1);
  const Part_rec *t = parts[before];
  EXPECT_STREQ(t->name, "rake");
  EXPECT_NE(log().find("traces"), std::string::npos) << log();
  ASSERT_EQ(t->trace_count, 10) << log();
  int node = 1;
  for (int k = 0; k < t->trace_count; k++) {
    EXPECT_GE(t->trace_c[k], 2) << k;
    EXPECT_EQ(t->trace_b[k], 1);
    for (int n = 0; n < t->trace_c[k]; n++, node++)
      for (int c = 0; c < 3; c++) {
        const float tol = 1e-4f * (ghi[c] - glo[c]);
        EXPECT_GE(t->coords[node][c], glo[c] - tol) << "trace " << k << " node " << n;
        EXPECT_LE(t->coords[node][c], ghi[c] + tol) << "trace " << k << " node " << n;
      }
  }
  EXPECT_EQ(node - 1, t->node_count);

  // Drawn alone in a view around the traces: every trace shows along its
  // middle bar.
  float tlo[3] = {t->xmin, t->ymin, t->zmin}, thi[3] = {t->xmax, t->ymax, t->zmax};
  view_with_room(tlo, thi);
  show_only({t->number});
  const std::vector<unsigned char> rgb = draw();
  node = 1;
  int shown = 0;
  std::vector<std::array<double, 2>> mids;
  for (int k = 0; k < t->trace_count; k++) {
    const int mid = node + t->trace_c[k] / 2 - 1;
    float m[3];
    for (int c = 0; c < 3; c++) m[c] = (t->coords[mid][c] + t->coords[mid + 1][c]) / 2;
    shown += lit_near(rgb, m, 1);
    double x, y, z;
    gluProject(m[0], m[1], m[2], model_m_, proj_, vp_, &x, &y, &z);
    mids.push_back({x, y});
    node += t->trace_c[k];
  }
  EXPECT_EQ(shown, 10);
  // Ten lines apart from each other, not one line drawn ten times.
  for (size_t i = 0; i < mids.size(); i++)
    for (size_t j = 0; j < i; j++)
      EXPECT_GT(std::hypot(mids[i][0] - mids[j][0], mids[i][1] - mids[j][1]), 2.0) << i << " " << j;
  expect_as_stored(rgb, "trace_rake_lines.png");
}

TEST_F(TracePartsGrid, TracesShownAsATubeAndARibbonAreDrawnAsSurfaces) {
  // Two hand-made trace parts of one straight trace each across the box,
  // one shown as a square tube, the other as a ribbon facing the viewer.
  float size = 0, mid[3];
  for (int c = 0; c < 3; c++) size = std::max(size, hi_[c] - lo_[c]), mid[c] = (lo_[c] + hi_[c]) / 2;
  const float y[2] = {mid[1] - 0.25f * size, mid[1] + 0.25f * size};
  const float zmid = mid[2];
  float s[PART_ATTR_SLOTS];
  settings(s);
  s[SLOT_HIDDEN_SURFACE] = 1;
  s[98] = 0.15f * size;
  std::vector<int> made;
  for (int k = 0; k < 2; k++) {
    const int number = 4000 + k;
    Part_rec *p = qtest::add_part({number, 0, PART_TRACE, k ? "ribbon" : "tube", -1, {}, false});
    ASSERT_NE(p, nullptr);
    memcpy(p->attributes, s, sizeof s);
    p->attributes[97] = k ? 1.0f : 2.0f;
    const int i = Part_cross[number];
    const int n = 5;
    resize_part_array(i, PA_COORDS, n + 1, 0);
    resize_part_array(i, PA_POINT_VECTORS, n + 1, 0);
    resize_part_array(i, PA_POINT_TIMES, n + 1, 0);
    resize_part_array(i, PA_OFFSETS, n, 0);
    resize_part_array(i, PA_CONNECT, 2 * (n - 1), 0);
    for (int c = PA_TRACE_A; c <= PA_TRACE_D; c++) resize_part_array(i, c, 1, 0);
    for (int g = 1; g <= n; g++) {
      p->coords[g][0] = mid[0] + (0.15f * (g - 1) - 0.3f) * size;
      p->coords[g][1] = y[k];
      p->coords[g][2] = zmid;
      p->point_vectors[g][1] = 1;  // across the trace, in the picture's plane
      p->point_times[g] = (float)g;
    }
    for (int e = 0; e < n - 1; e++) {
      p->elem_offsets[e] = 2 * e;
      p->connectivity[2 * e] = e + 1;
      p->connectivity[2 * e + 1] = e + 2;
    }
    p->elem_offsets[n - 1] = 2 * (n - 1);
    p->node_count = n;
    p->element_count = n - 1;
    p->trace_count = 1;
    p->trace_c[0] = n;
    p->trace_d[0] = n - 1;
    made.push_back(number);
  }
  Solidt = 1;
  const int loaded = Num_p_loaded;
  for (int n : made) {
    make_part(n);
    make_part_solid(n);
    part_by_number(n)->solid_built = 1;
  }
  EXPECT_EQ(Num_p_loaded, loaded) << "the temporary shapes are gone after the build";
  // The solid objects drawn alone, lit, in a fixed view of the box, after a
  // redraw has set the drawing state as every redraw leaves it.
  // The solid objects drawn alone, lit, in a fixed turned view of their
  // box, with the material and light model as GL starts them.
  const float blo[3] = {mid[0] - size / 2, mid[1] - size / 2, mid[2] - size / 2};
  const float bhi[3] = {mid[0] + size / 2, mid[1] + size / 2, mid[2] + size / 2};
  qtest::ModelView v = qtest::set_model_view(blo, bhi);
  memcpy(model_m_, v.model, sizeof model_m_);
  memcpy(proj_, v.proj, sizeof proj_);
  memcpy(vp_, v.vp, sizeof vp_);
  w_ = v.w, h_ = v.h;
  const float ambient[4] = {0.2f, 0.2f, 0.2f, 1}, none[4] = {0, 0, 0, 1};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, none);
  glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, none);
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 0);
  glEnable(GL_NORMALIZE);
  glShadeModel(GL_SMOOTH);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_COLOR_MATERIAL);
  glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
  glColor3f(0.8f, 0.6f, 0.4f);
  for (int n : made) {
    ASSERT_TRUE(glIsList(part_by_number(n)->solid_list));
    glCallList(part_by_number(n)->solid_list);
  }
  glDisable(GL_COLOR_MATERIAL);
  const std::vector<unsigned char> rgb = qtest::model_view_pixels(v);
  expect_as_stored(rgb, "trace_tube_ribbon.png");
  // Both shapes cover their trace and reach out to the side by about half
  // their width; midway between them the background shows.
  const float half = 0.4f * s[98];
  const float xm = mid[0];
  for (int k = 0; k < 2; k++) {
    SCOPED_TRACE(k ? "ribbon" : "tube");
    const float on[3] = {xm, y[k], zmid}, side[3] = {xm, y[k] + half, zmid};
    EXPECT_TRUE(lit_near(rgb, on, 0));
    EXPECT_TRUE(lit_near(rgb, side, 0));
  }
  const float between[3] = {xm, (y[0] + y[1]) / 2, zmid};
  EXPECT_FALSE(lit_near(rgb, between, 2));
}

}  // namespace

namespace {

// A surface rake given as fractions of the display over the shaded grid:
// its pixels are picked on the shown surfaces, the hits become one
// surface-rake entity of as many points, and traces run from them in a new
// trace part; a rake of one point picks only its start pixel.
TEST_F(TracePartsGrid, ASurfaceRakeOnTheShadedGridSeedsATracePart) {
  Command_proc_err = 0;
  ASSERT_GE(cmd_process("variables: activate Momentum"), 0);
  const int r = varindx_by_name("Momentum");
  ASSERT_GE(r, 0);
  shade_models();

  int pos = -1;
  char name[EMITTER_NAME_LEN] = "";
  ASSERT_EQ(new_emitter(&pos, name), 1);
  const float across[4] = {0.1f, 0.5f, 0.9f, 0.5f};
  ASSERT_EQ(add_bydetailto_emitter(pos, EMIT_SURF_RAKE, 5, 1, across), 1);
  const Emitter_group_rec *g = First_emitter_group;
  ASSERT_NE(g->entities, nullptr);
  ASSERT_EQ(g->entities->next, nullptr);
  const Emitter_entity_rec *e = g->entities;
  EXPECT_EQ(e->kind, EMIT_SURF_RAKE);
  ASSERT_NE(e->elements, nullptr);
  const int hits = e->elements->count;
  EXPECT_GE(hits, 1);
  EXPECT_LT(hits, 5) << "the ends of the rake lie beside the grid";
  EXPECT_EQ(e->count1, hits);
  EXPECT_EQ(e->count2, 1);
  // The picked points lie on the grid, in the order of the pixels.
  for (int k = 0; k < hits; k++)
    for (int c = 0; c < 3; c++) {
      const float tol = 1e-3f * (hi_[c] - lo_[c]);
      EXPECT_GE(e->elements->points[k][c], lo_[c] - tol) << k;
      EXPECT_LE(e->elements->points[k][c], hi_[c] + tol) << k;
    }
  for (int k = 1; k < hits; k++) {
    double x0, y0, z0, x1, y1, z1;
    const float *a = e->elements->points[k - 1], *b = e->elements->points[k];
    gluProject(a[0], a[1], a[2], model_m_, proj_, vp_, &x0, &y0, &z0);
    gluProject(b[0], b[1], b[2], model_m_, proj_, vp_, &x1, &y1, &z1);
    EXPECT_GT(x1, x0 + 2) << k;
    EXPECT_NEAR(y1, y0, 2.0) << k;
  }
  // The first and last pixels of the row, in whole pixels.
  const int w = vp_[0] + vp_[2], h = vp_[1] + vp_[3];
  EXPECT_EQ(e->p[0][0], (float)(int)(0.1f * w));
  EXPECT_EQ(e->p[0][1], (float)(int)(0.5f * h));
  EXPECT_EQ(e->p[1][0], (float)(int)(0.1f * w + 4 * (0.8f * w) / 4));
  EXPECT_EQ(e->p[1][1], e->p[0][1]);

  float s[PART_ATTR_SLOTS];
  settings(s);
  s[50] = (float)Variables[r].id;
  s[63] = 1;  // restricted to the surfaces
  const int before = Num_p_loaded;
  ASSERT_EQ(particle_traces((int)models_.size(), models_.data(), 1, &pos, s, 0, nullptr), 1)
      << log();
  const Part_rec *t = parts[before];
  EXPECT_EQ(t->type, PART_TRACE);
  ASSERT_EQ(t->emitter_group_count, 1);
  EXPECT_EQ(t->emitter_group_ids[0], g->id);
  // Seeds picked on the grid's outer faces are on its surfaces: traced.
  EXPECT_EQ(t->trace_count, hits) << log();
  for (int k = 0; k < t->trace_count; k++) EXPECT_EQ(t->trace_b[k], e->serial);

  expect_one_rake_text(t->number, e, hits);

  // One point: the start pixel alone, in the middle of the grid.
  const float middle[4] = {0.5f, 0.5f, 0.9f, 0.9f};
  ASSERT_EQ(add_bydetailto_emitter(pos, EMIT_SURF_RAKE, 1, 1, middle), 1);
  const Emitter_entity_rec *one = e->next;
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->count1, 1);
  EXPECT_EQ(one->p[0][0], one->p[1][0]);
  EXPECT_EQ(one->p[0][1], one->p[1][1]);
  EXPECT_EQ(get_number_emitters_in_part(t->number), 2);
  // Its seed, on the grid's outer face, is traced too.
  EXPECT_EQ(parts[before]->trace_count, hits + 1) << log();
  // A rake that misses every surface adds nothing.
  const float beside[4] = {0.01f, 0.01f, 0.05f, 0.02f};
  EXPECT_EQ(add_bydetailto_emitter(pos, EMIT_SURF_RAKE, 3, 1, beside), -1);
  EXPECT_EQ(get_number_emitters_in_part(t->number), 2);
}

}  // namespace

namespace {

// The stand-in's log lines of "traces" requests.
std::vector<std::string> traces_lines(const std::string &log) {
  std::vector<std::string> out;
  for (const std::string &l : qtest::split_lines(log))
    if (l.rfind("traces ", 0) == 0) out.push_back(l);
  return out;
}

// A command file of a selection, "begin", a variable, three "elt_point"
// lines and "create" makes one trace part from one context group of three
// points, traced in one request; with no variable the creation is refused.
TEST_F(TracePartsGrid, AFileOfEltPointsMakesOneTracePartFromItsContextGroup) {
  const std::vector<qtest::P3d_zone> zones =
      qtest::p3d_read_cbin(qtest::test_data() + data_file_);
  ASSERT_FALSE(zones.empty());
  // Three points between two inner nodes of the first zone.
  const float *a = &zones[0].xyz[3 * (size_t)(1 + 5 * (1 + 4 * 1))];
  const float *b = &zones[0].xyz[3 * (size_t)(3 + 5 * (2 + 4 * 1))];
  std::string points;
  for (float f : {0.25f, 0.5f, 0.75f}) {
    char line[160];
    snprintf(line, sizeof line, "ptrace: elt_point %.9g %.9g %.9g\n", a[0] + f * (b[0] - a[0]),
             a[1] + f * (b[1] - a[1]), a[2] + f * (b[2] - a[2]));
    points += line;
  }
  std::string select = "part: select_begin\n";
  for (int n : models_) select += std::to_string(n) + "\n";
  select += "part: select_end\n";
  qtest::TempDir dir("qtrcmd");
  const std::string path = dir.file("elt.cmd");
  qtest::write_file(path, "VERSION 7.10\nvariables: activate Momentum\n" + select +
                              "ptrace: begin\nptrace: variable Momentum\n" + points +
                              "ptrace: create\nptrace: elt_point 0 0 0\n");
  Cmd_play_delay_time = 0;
  Command_proc_err = 0;
  const int before = Num_p_loaded;
  const size_t requests = traces_lines(log()).size();
  ASSERT_EQ(cmdplay(path.c_str(), 0), 1);
  Cmd_play_quit_flag = Cmd_play_step_flag = Cmd_play_skip_flag = Cmd_play_continue_flag = 0;
  EXPECT_EQ(Command_proc_err, 0) << qtest::xt_take_error();
  ASSERT_EQ(Num_p_loaded, before + 1) << log();
  const Part_rec *t = parts[before];
  EXPECT_EQ(t->type, PART_TRACE);
  ASSERT_EQ(t->emitter_group_count, 1);
  Emitter_group_rec *g = nullptr;
  ASSERT_EQ(find_emitter(t->emitter_group_ids[0], &g, nullptr), 1);
  EXPECT_EQ(std::string(g->name).rfind("Contextgroup", 0), 0u) << g->name;
  int count = 0;
  for (const Emitter_entity_rec *e = g->entities; e; e = e->next, count++)
    EXPECT_EQ(e->kind, EMIT_POINT);
  EXPECT_EQ(count, 3);
  const std::vector<std::string> sent = traces_lines(log());
  ASSERT_EQ(sent.size(), requests + 1) << log();
  EXPECT_EQ(sent.back().rfind("traces 3 seeds", 0), 0u) << sent.back();
  // The line after "create" opened the next context group.
  ASSERT_NE(g->next, nullptr);

  // No variable: "create" is refused and nothing is made.
  ASSERT_GE(cmd_process("ptrace: begin"), 0);
  ASSERT_GE(cmd_process("ptrace: variable none"), 0);
  ASSERT_GE(cmd_process("ptrace: elt_point 0 0 0"), 0);
  select_models();
  Command_proc_err = 0;
  EXPECT_EQ(cmd_process("ptrace: create"), -1);
  EXPECT_EQ(Command_proc_err, 1);
  EXPECT_EQ(qtest::xt_take_error(), "ERROR: Must have a variable selected for this trace operation.");
  EXPECT_EQ(Num_p_loaded, before + 1);
}

// "ptrace: create_surface_rake 5 0.1 0.5 0.9 0.5" over the shaded grid: one
// new group with one surface rake of the hits, and a new trace part.
TEST_F(TracePartsGrid, ACreateSurfaceRakeLineSeedsANewTracePart) {
  ASSERT_GE(cmd_process("variables: activate Momentum"), 0);
  shade_models();
  select_models();
  ASSERT_GE(cmd_process("ptrace: select_default"), 0);
  ASSERT_GE(cmd_process("ptrace: variable Momentum"), 0);
  ASSERT_GE(cmd_process("ptrace: surface_restricted ON"), 0);
  select_models();
  const int before = Num_p_loaded;
  Command_proc_err = 0;
  ASSERT_GE(cmd_process("ptrace: create_surface_rake 5 0.1 0.5 0.9 0.5"), 0)
      << qtest::xt_take_error();
  ASSERT_EQ(Num_p_loaded, before + 1) << log();
  const Part_rec *t = parts[before];
  EXPECT_EQ(t->type, PART_TRACE);
  Emitter_group_rec *g = nullptr;
  ASSERT_EQ(find_emitter(t->emitter_group_ids[0], &g, nullptr), 1);
  const Emitter_entity_rec *e = g->entities;
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->next, nullptr);
  EXPECT_EQ(e->kind, EMIT_SURF_RAKE);
  ASSERT_NE(e->elements, nullptr);
  EXPECT_GE(e->elements->count, 1);
  EXPECT_EQ(e->count1, e->elements->count);
  expect_one_rake_text(t->number, e, e->elements->count);
  // A rake beside the grid adds nothing, fails, and leaves no group.
  int groups = 0;
  for (const Emitter_group_rec *q = First_emitter_group; q; q = q->next) groups++;
  EXPECT_EQ(cmd_process("ptrace: create_surface_rake 3 0.01 0.01 0.05 0.02"), -1);
  EXPECT_EQ(qtest::xt_take_error(), "ERROR: ptrace: No part surface lies under the given positions.");
  int after = 0;
  for (const Emitter_group_rec *q = First_emitter_group; q; q = q->next) after++;
  EXPECT_EQ(after, groups);
  EXPECT_EQ(Num_p_loaded, before + 1);
}

// Entering the graphics window starts the armed pick run: each drag picks a
// surface rake; the first makes the trace part and records the selection
// and a create line, the second extends the part and records an add line,
// a drag released outside adds nothing; leaving the window ends the run.
TEST_F(TracePartsGrid, ASurfaceRakePickRunCreatesThenExtendsItsTracePart) {
  ASSERT_GE(cmd_process("variables: activate Momentum"), 0);
  const int r = varindx_by_name("Momentum");
  shade_models();
  float s[PART_ATTR_SLOTS];
  settings(s);
  s[50] = (float)Variables[r].id;
  s[63] = 1;
  const int w = w_, h = h_;
  auto to = [&](int c, int row) { return qtest::pointer_to(Dpys[0], Gwxmain[0], c, row); };
  ASSERT_TRUE(qtest::pointer_off_graphics());

  const int before = Num_p_loaded;
  ASSERT_EQ(quick_trace(0, nullptr, (int)models_.size(), models_.data(), EMIT_RAKE, 5, 0, s, 1), 1);
  EXPECT_EQ(Surf_restricted_emitter, EMIT_SURF_RAKE);
  Emitter_group_rec *g = Last_emitter_group;
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->entities, nullptr);
  const int y = h / 2, y2 = h / 2 - 3;  // two rows across the grid's middle
  std::vector<qtest::Pointer_step> &Steps = qtest::Scripted.steps;
  Steps = {
      {to(w / 10, y), 0, w / 10, y},
      {{"mousedown", "1"}, 1, -1, 0},
      {to(9 * w / 10, y), 1, 9 * w / 10, y},
      {{"mouseup", "1"}, 0, -1, 0},
      {to(w / 10, y2), 0, w / 10, y2},
      {{"mousedown", "1"}, 1, -1, 0},
      {to(9 * w / 10, y2), 1, 9 * w / 10, y2},
      {{"mouseup", "1"}, 0, -1, 0},
      {to(w / 2, y), 0, w / 2, y},
      {{"mousedown", "1"}, 1, -1, 0},
      {to(-10, y), 1, -1, 0},
      {{"mouseup", "1"}, 0, -1, 0},
  };
  size_t &Steps_done = qtest::Scripted.done;
  Steps_done = 0;
  qtest::Scripted.real = Surf_emitter_windep.pointer;
  Surf_emitter_windep.pointer = qtest::scripted_pointer;
  const std::string recorded = qtest::recorded_lines([&] {
    Steps_done = 1;
    ASSERT_TRUE(qtest::xdotool(Steps[0].words));  // entering starts the run
    EXPECT_TRUE(qtest::inproc_wait_for(
        [&] { return Steps_done == Steps.size() && Surf_pick_request.armed == 0; }, 60000));
  });
  Surf_emitter_windep.pointer = qtest::Scripted.real;
  EXPECT_EQ(Steps_done, Steps.size());
  EXPECT_EQ(Surf_restricted_emitter, 0);

  ASSERT_EQ(Num_p_loaded, before + 1) << log();
  const Part_rec *t = parts[before];
  EXPECT_EQ(t->type, PART_TRACE);
  EXPECT_EQ(Surf_pick_request.exists, 1);
  EXPECT_EQ(Surf_pick_request.part, t->number);
  ASSERT_EQ(t->emitter_group_ids[0], g->id);
  const Emitter_entity_rec *a = g->entities;
  ASSERT_TRUE(a && a->next) << recorded;
  EXPECT_EQ(a->next->next, nullptr) << "the drag released outside added nothing";
  const Emitter_entity_rec *b = a->next;
  for (const Emitter_entity_rec *e : {a, b}) {
    EXPECT_EQ(e->kind, EMIT_SURF_RAKE);
    EXPECT_EQ(e->count1, 5);
    ASSERT_NE(e->elements, nullptr);
    EXPECT_GE(e->elements->count, 1);
  }
  EXPECT_EQ(a->p[0][0], (float)(w / 10));
  EXPECT_EQ(a->p[0][1], (float)y);
  EXPECT_EQ(a->p[1][0], (float)(9 * w / 10));
  EXPECT_EQ(b->p[0][1], (float)y2);
  // The one trace part holds the traces of these two entities only.
  for (int k = 0; k < t->trace_count; k++)
    EXPECT_TRUE(t->trace_b[k] == a->serial || t->trace_b[k] == b->serial) << k;

  // The record: a create line, then an add line, in fractions of the
  // window.
  char create[128], add[128];
  const auto f = [](float v) { return std::string(real_text(v, "%f").c); };
  snprintf(create, sizeof create, "ptrace: create_surface_rake 5 %s %s %s %s",
           f((w / 10) / (float)w).c_str(), f(y / (float)h).c_str(),
           f((9 * w / 10) / (float)w).c_str(), f(y / (float)h).c_str());
  snprintf(add, sizeof add, "ptrace: add_surface_rake 5 %s %s %s %s", f((w / 10) / (float)w).c_str(),
           f(y2 / (float)h).c_str(), f((9 * w / 10) / (float)w).c_str(), f(y2 / (float)h).c_str());
  const std::vector<std::string> lines = qtest::split_lines(recorded);
  const auto at = [&](const char *l) { return std::find(lines.begin(), lines.end(), l); };
  ASSERT_NE(at(create), lines.end()) << recorded;
  ASSERT_NE(at(add), lines.end()) << recorded;
  EXPECT_LT(at(create), at(add));

  // The create line replays to a rake on the same pixels.
  show_only(models_);
  draw();
  select_models();
  ASSERT_GE(cmd_process("ptrace: select_default"), 0);
  ASSERT_GE(cmd_process("ptrace: variable Momentum"), 0);
  select_models();
  ASSERT_GE(cmd_process(create), 0) << qtest::xt_take_error();
  Emitter_group_rec *replayed = Last_emitter_group;
  ASSERT_NE(replayed, g);
  const Emitter_entity_rec *c = replayed->entities;
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->elements->count, a->elements->count);
  for (int k = 0; k < 2; k++)
    for (int q = 0; q < 2; q++) EXPECT_EQ(c->p[k][q], a->p[k][q]) << k << q;
}

}  // namespace
