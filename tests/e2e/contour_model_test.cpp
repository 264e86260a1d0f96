// Contours of temperature on the shell of the mixed model, read by the real
// stand-in server and drawn in the client's main graphics window: the lines
// lie at the levels of the palette the activation made, a crossing on an
// edge of the file's shell lies where the file's values put the level, a
// copy of the contour shows the same lines, a change of the palette's
// levels moves the lines of the contour and of its copy in the picture, and
// labels shown are drawn along the lines in their colour.  With a second
// case read beside it (the same model at other coordinates) the shells of
// both cases selected make one contour per case, each on its own shell.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "client/command_dlog.h"
#include "derived/contour.h"
#include "cmd_lines.h"
#include "fresh_variables.h"
#include "harness.h"
#include "model/palette.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/variables.h"
#include "model_view.h"
#include "model_window_test.h"
#include "palette/fringe_colors.h"
#include "parts/attribute.h"
#include "parts/part_copy.h"
#include "parts/part_rebuild.h"
#include "render/active.h"
#include "render/disobj.h"
#include "render/display.h"
#include "render/redraw.h"
#include "variables/variables.h"
#include "view/viewports.h"
#include "vtk_ascii.h"

namespace {

class ContourModel : public qtest::ModelWindowTest {
 protected:
  void SetUp() override {
    qtest::ModelWindowTest::SetUp();
    if (HasFatalFailure()) return;
    keep_fringt_ = Fringt;
    kept_.keep();
    ASSERT_EQ(get_the_results(), 1);
  }
  void TearDown() override {
    reset_active_objects();
    kept_.restore();
    Fringt = keep_fringt_;
    qtest::ModelWindowTest::TearDown();
  }
  // Everything shown as lines, the view around the model; the picture the
  // client presents.
  std::vector<unsigned char> picture() {
    reset_active_objects();
    for (int i = 0; i < Num_p_loaded; i++) {
      make_part(parts[i]->number);
      actobj(parts[i]->number);
    }
    float lo[3], hi[3];
    qtest::view_around_model(lo, hi);
    display_all();
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    grasal(&x0, &x1, &y0, &y1, 0, 0);
    w_ = x1 - x0 + 1, h_ = y1 - y0 + 1;
    return qtest::graphics_window_pixels(w_, h_);
  }
  // The palette's level values.
  std::vector<float> levels() const {
    Palette_rec *p = nullptr;
    EXPECT_EQ(find_palette(key_, 0, &p), 1);
    return p ? std::vector<float>(p->values, p->values + p->levels) : std::vector<float>{};
  }
  // Every node of the contour's lines carries a temperature at one of the
  // levels; and where the level lies between the file's values at points a
  // and b of the shell's edge, a node of the lines lies at its place there.
  void expect_lines_at(const Part_rec *c, const std::vector<float> &at, int a, int b) {
    expect_lines_at(c, at, a, b, file_);
  }
  void expect_lines_at(const Part_rec *c, const std::vector<float> &at, int a, int b,
                       const qtest::Vtk_ascii<float> &file) {
    ASSERT_GT(c->element_count, 0);
    ASSERT_TRUE(c->scalars && c->scalars[var_]);
    for (int k = 0; k < 2 * c->element_count; k++) {
      const float v = c->scalars[var_][c->connectivity[k]];
      float best = 1e30f;
      for (float l : at) best = std::min(best, std::fabs(v - l));
      EXPECT_LT(best, 1e-4f) << "value " << v << " off every level";
    }
    const float va = file.scalar[a], vb = file.scalar[b];
    int crossing = 0;
    for (float l : at) {
      if (l <= std::min(va, vb) || l >= std::max(va, vb)) continue;
      const float t = (l - va) / (vb - va);
      float want[3];
      for (int x = 0; x < 3; x++)
        want[x] = file.xyz[3 * a + x] + t * (file.xyz[3 * b + x] - file.xyz[3 * a + x]);
      int found = 0;
      for (int n = 1; n <= c->node_count; n++) {
        bool here = true;
        for (int x = 0; x < 3; x++) here = here && std::fabs(c->coords[n][x] - want[x]) < 1e-5f;
        if (here && std::fabs(c->scalars[var_][n] - l) < 1e-4f) found++;
      }
      EXPECT_EQ(found, 1) << "level " << l << " at " << want[0] << " " << want[1] << " "
                          << want[2];
      crossing++;
    }
    EXPECT_EQ(crossing, 1) << "one level between the edge's values";
  }

  qtest::Vtk_ascii<float> file_;
  int var_ = -1, key_ = -1, w_ = 0, h_ = 0;
  qtest::Variables_kept kept_;
  int keep_fringt_ = 0;
};

TEST_F(ContourModel, TemperatureOnTheShellAtThePaletteLevelsFollowsAPaletteChange) {
  Command_proc_err = 0;
  ASSERT_GE(cmd_process("variables: activate temperature"), 0);
  ASSERT_EQ(Command_proc_err, 0);
  const int r = varindx_by_name("temperature");
  ASSERT_GE(r, 0);
  var_ = Variables[r].id;
  key_ = Variables[r].palette_id;
  file_ = qtest::read_vtk_ascii<float>(qtest::test_data() + data_file_, "temperature");
  // The shell's edge from point 33 to point 34 of the file: 6 to 7.
  const int a = 33, b = 34;
  ASSERT_EQ(file_.scalar.size(), 45u);
  ASSERT_EQ(file_.scalar[a], 6.0f);
  ASSERT_EQ(file_.scalar[b], 7.0f);
  int shell = -1;
  for (int i = 0; i < Num_p_loaded; i++)
    if (std::string(parts[i]->name) == "Shell") shell = parts[i]->number;
  ASSERT_GT(shell, 0);

  // The palette the activation made: five levels over 0..13.
  const std::vector<float> before = levels();
  ASSERT_EQ(before.size(), 5u);
  EXPECT_FLOAT_EQ(before[2], 6.5f);

  float attr[PART_ATTR_SLOTS];
  memcpy(attr, part_type_defaults(PART_CONTOUR), sizeof attr);
  attr[SLOT_ACTIVE] = 1;
  attr[SLOT_VISIBLE] = 1;
  attr[SLOT_CREATE_VARIABLE] = (float)var_;
  attr[CONTOUR_SLOT_SUBLEVELS] = 0;
  attr[CONTOUR_SLOT_LABELS] = 0;
  const int made = Num_p_loaded;
  ASSERT_EQ(contour(1, &shell, attr, 0, nullptr), 1);
  ASSERT_EQ(Num_p_loaded, made + 1);
  const int number = parts[made]->number;
  {
    const Part_rec *c = parts[made];
    EXPECT_EQ(c->type, PART_CONTOUR);
    EXPECT_STREQ(c->name, "Contour part");
    ASSERT_EQ(c->children_count, 1);
    EXPECT_EQ(c->children[0], shell);
    expect_lines_at(c, before, a, b);
  }
  ASSERT_EQ(copy_part(1, &number), 1);
  const int copy = parts[Num_p_loaded - 1]->number;
  ASSERT_EQ(part_by_number(copy)->copy_of, number);
  const std::vector<unsigned char> first = picture();

  // New levels: the palette editor's change, then the rebuild it asks for.
  char name[PALETTE_NAME_LEN], format[PALETTE_FORMAT_LEN];
  int var_type, var_id, type, limit, scale, undef, n;
  float wx, wy, wz, values[PALETTE_LEVELS], colors[PALETTE_LEVELS][3];
  ASSERT_EQ(palette(key_, 0, 0, name, &var_type, &var_id, &wx, &wy, &wz, &type, &limit, &scale,
                    &undef, &n, values, colors, nullptr, format),
            1);
  const float moved[5] = {0.5f, 3.5f, 6.8f, 9.9f, 12.5f};
  memcpy(values, moved, sizeof moved);
  ASSERT_EQ(palette(key_, 0, 1, nullptr, &var_type, &var_id, &wx, &wy, &wz, &type, &limit, &scale,
                    &undef, &n, values, colors, nullptr, nullptr),
            1);
  Fringt = 1;
  update_new_function(key_, 0);

  const Part_rec *c = part_by_number(number), *k = part_by_number(copy);
  expect_lines_at(c, levels(), a, b);
  EXPECT_EQ(k->element_count, c->element_count);
  EXPECT_EQ(k->node_count, c->node_count);
  EXPECT_EQ(k->coords, c->coords);
  EXPECT_EQ(k->connectivity, c->connectivity);
  const std::vector<unsigned char> second = picture();
  ASSERT_EQ(first.size(), second.size());
  long changed = 0;
  for (size_t p = 0; p < first.size(); p += 3)
    changed += memcmp(&first[p], &second[p], 3) != 0;
  EXPECT_GT(changed, 20) << "the lines moved in the picture";

  // Labels shown, in red: the level numbers drawn along the lines.
  auto red = [](const std::vector<unsigned char> &px) {
    long n = 0;
    for (size_t p = 0; p < px.size(); p += 3) n += px[p] > 200 && px[p + 1] < 60 && px[p + 2] < 60;
    return n;
  };
  float *la = part_by_number(number)->attributes;
  la[CONTOUR_SLOT_LABELS] = 1;
  la[CONTOUR_SLOT_SPACING] = 1;
  la[CONTOUR_SLOT_LABEL_RGB] = 1;
  la[CONTOUR_SLOT_LABEL_RGB + 1] = la[CONTOUR_SLOT_LABEL_RGB + 2] = 0;
  const std::vector<unsigned char> labelled = picture();
  EXPECT_EQ(part_by_number(number)->contour_labels_placed, 1);
  EXPECT_GT(red(labelled), red(second) + 20) << "labels drawn";
}


// The mixed model as case 1 and its copy at other coordinates (mixed_unit)
// as case 2, read by a second stand-in server through the typed lines: the
// two shells selected and a contour created make two contour parts, one
// per case, each made from its own case's shell alone and lying where that
// case's file puts the levels on the shell's edge from point 33 to 34.
TEST_F(ContourModel, TheShellsOfTwoCasesMakeOneContourEach) {
  const std::string D = qtest::test_data();
  std::string err;
  // The second case goes again however the test ends.
  struct Second_case {
    ~Second_case() { qtest::run_lines({"case: delete Case 2"}); }
  } second;
  ASSERT_GE(qtest::run_lines({"case: add Case 2", "data: format case", "data: path " + D,
                              "data: geometry vtk/mixed_unit.vtk", "data: read",
                              "data_partbuild: begin", "data_partbuild: select_all",
                              "data_partbuild: create", "data_partbuild: end"},
                             &err),
            0)
      << err;
  struct Shell {
    int number = -1, case_index = -1;
  } shells[2];
  for (int i = 0; i < Num_p_loaded; i++) {
    const Part_rec *p = parts[i];
    if (std::string(p->name) != "Shell" || p->case_index < 0 || p->case_index > 1) continue;
    shells[p->case_index] = {p->number, p->case_index};
  }
  ASSERT_GT(shells[0].number, 0);
  std::string names;
  for (int i = 0; i < Num_p_loaded; i++)
    names += std::string(parts[i]->name) + " (case " + std::to_string(parts[i]->case_index) + ") ";
  ASSERT_GT(shells[1].number, 0) << "the second case's shell among " << names;
  ASSERT_GE(qtest::run_lines({"variables: activate temperature"}, &err), 0) << err;
  const int r = varindx_by_name("temperature");
  ASSERT_GE(r, 0);
  var_ = Variables[r].id;
  key_ = Variables[r].palette_id;
  const qtest::Vtk_ascii<float> files[2] = {
      qtest::read_vtk_ascii<float>(D + "/vtk/mixed.vtk", "temperature"),
      qtest::read_vtk_ascii<float>(D + "/vtk/mixed_unit.vtk", "temperature")};
  const int a = 33, b = 34;
  for (const auto &f : files) {
    ASSERT_EQ(f.scalar.size(), 45u);
    ASSERT_EQ(f.scalar[a], 6.0f);
    ASSERT_EQ(f.scalar[b], 7.0f);
  }
  ASSERT_NE(files[0].xyz[3 * a], files[1].xyz[3 * a]) << "the cases lie apart";

  const int before = Num_p_loaded;
  ASSERT_GE(qtest::run_lines({"part: select_begin", " " + std::to_string(shells[0].number),
                              " " + std::to_string(shells[1].number), "part: select_end",
                              "contour: begin", "contour: variable temperature",
                              "contour: subcontours 0", "contour: create"},
                             &err),
            0)
      << err;
  ASSERT_EQ(Num_p_loaded, before + 2) << err;
  const std::vector<float> at = levels();
  ASSERT_EQ(at.size(), 5u);
  bool seen[2] = {};
  for (int i = before; i < Num_p_loaded; i++) {
    const Part_rec *c = parts[i];
    EXPECT_EQ(c->type, PART_CONTOUR);
    ASSERT_GE(c->case_index, 0);
    ASSERT_LE(c->case_index, 1);
    SCOPED_TRACE("case " + std::to_string(c->case_index + 1));
    EXPECT_FALSE(seen[c->case_index]) << "one contour per case";
    seen[c->case_index] = true;
    ASSERT_EQ(c->children_count, 1);
    EXPECT_EQ(c->children[0], shells[c->case_index].number);
    expect_lines_at(c, at, a, b, files[c->case_index]);
  }
}

}  // namespace
