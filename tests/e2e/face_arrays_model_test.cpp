// The mixed model read by the real stand-in server, shaded in the real main
// graphics window: a part whose faces go into its GL list as arrays (the
// indexed form under smooth normals, the corner form otherwise) gives the
// picture the step-by-step faces gave, within one colour level, plain, lit
// by flat, Gouraud and smooth shading, coloured by node values and by
// element values.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "client/command_dlog.h"
#include "fresh_variables.h"
#include "model/part_attr.h"
#include "model/variables.h"
#include "model_view.h"
#include "model_window_test.h"
#include "parts/part_rebuild.h"
#include "render/active.h"
#include "render/disobj.h"
#include "render/solid.h"
#include "test_parts.h"
#include "variables/variables.h"
#include "view/viewports.h"

namespace {

using Picture = std::vector<unsigned char>;

class FaceArraysModel : public qtest::ModelResultsTest {
 protected:
  void SetUp() override {
    qtest::ModelResultsTest::SetUp();
    if (HasFatalFailure()) return;
    keep_fringt_ = Fringt;
    keep_hidden_surface_ = Viewports[0].attributes[VP_HIDDEN_SURFACE];
    Fringt = 1;
    Solidt = 1;
    Viewport_current = 0;
    Viewports[0].attributes[VP_HIDDEN_SURFACE] = 1;
    Labnod = Labele = Labprt = 0;
    for (const char *name : {"temperature", "pressure"}) {
      Command_proc_err = 0;
      ASSERT_GE(cmd_process((std::string("variables: activate ") + name).c_str()), 0) << name;
      ASSERT_EQ(Command_proc_err, 0) << name;
    }
    for (int c = 0; c < 3; c++) {
      lo_[c] = 1e30f;
      hi_[c] = -1e30f;
    }
    for (int i = 0; i < Num_p_loaded; i++)
      for (int n = 1; n <= parts[i]->node_count; n++)
        for (int c = 0; c < 3; c++) {
          lo_[c] = std::min(lo_[c], parts[i]->coords[n][c]);
          hi_[c] = std::max(hi_[c], parts[i]->coords[n][c]);
        }
  }
  void TearDown() override {
    Face_arrays_toggle = 1;
    Fringt = keep_fringt_;
    Solidt = 0;
    Viewports[0].attributes[VP_HIDDEN_SURFACE] = keep_hidden_surface_;
    Labnod = Labele = Labprt = 1;
    reset_active_objects();
    for (int i = 0; i < Num_p_loaded; i++)
      if (parts[i]->solid_list) glDeleteLists(parts[i]->solid_list, 1);
    qtest::ModelResultsTest::TearDown();
  }

  // Every part's solid list built again with the faces as arrays or not;
  // the corners the arrays drew, over all parts.
  static int rebuild(int arrays) {
    Face_arrays_toggle = arrays;
    int corners = 0;
    for (int i = 0; i < Num_p_loaded; i++) {
      if (parts[i]->group) continue;
      make_solid_part_if_needed(parts[i]->number);
      corners += Face_array_corners;
      actobj(parts[i]->number);
    }
    return corners;
  }
  static Picture draw(const qtest::ModelView &v) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    disobj(1, 0);
    return qtest::model_view_pixels(v);
  }

  float lo_[3], hi_[3];
  int keep_fringt_ = 0;
  float keep_hidden_surface_ = 0;
};

struct Look {
  const char *name;
  int shading;           // 0 flat, 1 Gouraud, 2 smooth
  const char *colour_by; // the variable coloured by, or null
};

TEST_F(FaceArraysModel, ArraysDrawThePictureOfTheStepByStepFaces) {
  static const Look Looks[] = {
      {"flat", 0, nullptr},
      {"gouraud", 1, nullptr},
      {"smooth", 2, nullptr},
      {"node colours", 1, "temperature"},
      {"node colours, smooth", 2, "temperature"},
      {"element colours", 1, "pressure"},
  };
  qtest::ModelView v = qtest::set_model_view(lo_, hi_, 0, 0, 0.25f);
  for (const Look &look : Looks) {
    SCOPED_TRACE(look.name);
    int key = 0;
    if (look.colour_by) {
      const int r = varindx_by_name(look.colour_by);
      ASSERT_GE(r, 0);
      key = Variables[r].palette_id;
    }
    for (int i = 0; i < Num_p_loaded; i++) {
      float *a = parts[i]->attributes;
      qtest::plain_solid_attributes(a);
      a[SLOT_VIEWPORT_VIS] = 0xffff;
      a[SLOT_VIS_LINE] = 0;
      a[SLOT_SHADING] = (float)look.shading;
      a[SLOT_COLORBY_PALETTE] = (float)key;
    }
    ASSERT_EQ(rebuild(0), 0);
    const Picture steps = draw(v);
    EXPECT_GT(rebuild(1), 0) << "no part took the arrays";
    const Picture arrays = draw(v);
    ASSERT_EQ(steps.size(), arrays.size());

    // The model covers a good part of the picture, in several tones (lit
    // sides, colours), and the two pictures agree pixel by pixel.
    const unsigned char back[3] = {0, 0, 64};
    size_t model = 0, apart = 0, first_apart = 0;
    std::vector<int> tones;
    for (size_t k = 0; k < steps.size(); k += 3) {
      if (std::abs(steps[k] - back[0]) + std::abs(steps[k + 1] - back[1]) +
              std::abs(steps[k + 2] - back[2]) > 3) {
        model++;
        const int tone = steps[k] << 16 | steps[k + 1] << 8 | steps[k + 2];
        if (tones.size() < 64 && std::find(tones.begin(), tones.end(), tone) == tones.end())
          tones.push_back(tone);
      }
      for (int c = 0; c < 3; c++)
        if (std::abs(steps[k + c] - arrays[k + c]) > 1) {
          if (!apart) first_apart = k / 3;
          apart++;
          break;
        }
    }
    EXPECT_GT(model, steps.size() / 3 / 20) << "the model is hardly on the picture";
    EXPECT_GE(tones.size(), 3u);
    EXPECT_EQ(apart, 0u) << "first at pixel " << first_apart % v.w << "," << first_apart / v.w;
  }
}

}  // namespace
