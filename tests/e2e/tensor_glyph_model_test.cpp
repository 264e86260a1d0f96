// Tensor glyphs of the mixed model's element stress field, made by the
// real stand-in server in the client's main window: one glyph per element,
// at the element's centre, each drawn direction an eigenvector of that
// element's stress tensor (as read here from the data file) with the
// principal values falling from major to minor; the part is on the drawn
// list with the vertex count of its lines.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "derived/derived_road.h"
#include "flow/tensor.h"
#include "fresh_variables.h"
#include "harness.h"
#include "model/part_attr.h"
#include "model/variables.h"
#include "model_window_test.h"
#include "parts/attribute.h"
#include "render/active.h"
#include "render/disobj.h"
#include "test_parts.h"
#include "variables/variables.h"

namespace {

// The cells of the legacy-VTK file: centres and stress tensors.
struct Cells {
  std::vector<std::array<double, 3>> centres;
  std::vector<std::array<double, 9>> stress;
};

Cells read_cells(const std::string &path) {
  std::ifstream in(path);
  std::string word;
  std::vector<double> xyz;
  Cells out;
  while (in >> word) {
    if (word == "POINTS") {
      int n;
      in >> n >> word;
      xyz.resize(3 * (size_t)n);
      for (double &v : xyz) in >> v;
    } else if (word == "CELLS") {
      int n, size;
      in >> n >> size;
      for (int c = 0; c < n; c++) {
        int k;
        in >> k;
        std::array<double, 3> m{0, 0, 0};
        for (int j = 0; j < k; j++) {
          int node;
          in >> node;
          for (int q = 0; q < 3; q++) m[q] += xyz[3 * (size_t)node + q] / k;
        }
        out.centres.push_back(m);
      }
    } else if (word == "TENSORS") {
      in >> word >> word;
      if (word != "float") continue;
      for (size_t c = 0; c < out.centres.size(); c++) {
        std::array<double, 9> t;
        for (double &v : t) in >> v;
        out.stress.push_back(t);
      }
    }
  }
  return out;
}

class TensorGlyphModel : public qtest::ModelResultsTest {
 protected:
  void TearDown() override {
    reset_active_objects();
    qtest::ModelResultsTest::TearDown();
  }
};

TEST_F(TensorGlyphModel, OneGlyphPerElementAlongTheEigenvectors) {
  const Cells cells = read_cells(qtest::test_data() + data_file_);
  ASSERT_EQ(cells.centres.size(), 23u);
  ASSERT_EQ(cells.stress.size(), 23u);
  const int row = varindx_by_name("stress");
  ASSERT_GE(row, 0);
  std::vector<int> models;
  for (int i = 0; i < Num_p_loaded; i++)
    if (parts[i]->type == PART_MODEL && !parts[i]->group) models.push_back(parts[i]->number);
  ASSERT_FALSE(models.empty());
  // Parts shown as their boxes: the server places a glyph at each element
  // itself (a face representation would place them at the shown faces).
  std::vector<float> reps;
  for (int n : models) {
    float &rep = part_by_number(n)->attributes[SLOT_ELT_REP];
    reps.push_back(rep);
    rep = ELT_REP_BOUNDING_BOX;
  }

  float attr[PART_ATTR_SLOTS];
  memcpy(attr, part_type_defaults(PART_TENSOR), sizeof attr);
  attr[SLOT_ACTIVE] = attr[SLOT_VISIBLE] = 1;
  attr[TG_VARIABLE] = (float)Variables[row].id;
  for (int d = 0; d < 3; d++) attr[TG_SHOW_MAJOR + d] = 1;
  attr[TG_SHOW_TENSION] = attr[TG_SHOW_COMPRESSION] = 1;
  attr[TG_TIP_SHAPE] = 0;
  attr[TG_SCALE] = 0.05f;
  const int before = Num_p_loaded;
  ASSERT_EQ(tensor_glyphs((int)models.size(), models.data(), attr, nullptr), 1);
  ASSERT_EQ(Num_p_loaded, before + 1);
  for (size_t k = 0; k < models.size(); k++)
    part_by_number(models[k])->attributes[SLOT_ELT_REP] = reps[k];
  const Part_rec *g = parts[before];
  EXPECT_EQ(g->type, PART_TENSOR);
  EXPECT_STREQ(g->name, "Tensor Glyph");
  ASSERT_EQ(g->node_count, 23);

  std::vector<int> seen(cells.centres.size(), 0);
  int drawn_directions = 0;
  for (int n = 1; n <= g->node_count; n++) {
    int cell = -1;
    for (size_t c = 0; c < cells.centres.size(); c++) {
      double d = 0;
      for (int q = 0; q < 3; q++) d += std::fabs(cells.centres[c][q] - g->coords[n][q]);
      if (d < 1e-4) cell = (int)c;
    }
    ASSERT_GE(cell, 0) << "glyph " << n << " is at no element centre";
    seen[(size_t)cell]++;
    const std::array<double, 9> &t = cells.stress[(size_t)cell];
    double quotient[3];
    for (int d = 0; d < 3; d++) {
      const float *v = g->tensors + 9 * (size_t)n + 3 * d;
      double tv[3], vv = 0, vtv = 0;
      for (int r = 0; r < 3; r++) {
        tv[r] = t[3 * r] * v[0] + t[3 * r + 1] * v[1] + t[3 * r + 2] * v[2];
        vv += (double)v[r] * v[r];
        vtv += (double)v[r] * tv[r];
      }
      const double len = std::sqrt(vv);
      if (len < 1e-6) {
        quotient[d] = 0;
        continue;
      }
      drawn_directions++;
      // T v = lambda v, and the stored length is |lambda|.
      const double lambda = vtv / vv;
      for (int r = 0; r < 3; r++)
        EXPECT_NEAR(tv[r], lambda * v[r], 1e-3 * (1 + std::fabs(lambda)))
            << "cell " << cell << " direction " << d;
      EXPECT_NEAR(len, std::fabs(lambda), 1e-3 * (1 + len)) << "cell " << cell;
      quotient[d] = lambda;
    }
    EXPECT_NEAR(quotient[0] + quotient[1] + quotient[2], t[0] + t[4] + t[8], 1e-3)
        << "cell " << cell;
    EXPECT_GE(quotient[0] + 1e-4, quotient[1]) << "cell " << cell;
    EXPECT_GE(quotient[1] + 1e-4, quotient[2]) << "cell " << cell;
  }
  for (size_t c = 0; c < seen.size(); c++) EXPECT_EQ(seen[c], 1) << "cell " << c;

  // Every non-zero direction is drawn as two plain halves.
  EXPECT_EQ(g->line_object_size, 4 * drawn_directions);
  EXPECT_GE(active_object_position(before), 0);
  const qtest::CaseServers &s = model_->servers();
  EXPECT_NE(s.log_of(s.started()[0]).find("tensor glyph"), std::string::npos);
}

}  // namespace
