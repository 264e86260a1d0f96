// Annotation mode entered over the model read by the real stand-in server,
// in the in-process main window: the frozen scene it shows under its marks
// is the picture that was on the screen before.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <vector>

#include "app/ui/qedit_icons.h"
#include "inproc_main_window.h"
#include "model/annotation.h"
#include "model/palette.h"
#include "model/part_table.h"
#include "model/tools.h"
#include "model_view.h"
#include "model_window_test.h"
#include "parts/part_rebuild.h"
#include "render/display.h"
#include "render/redraw.h"
#include "xt_shell.h"

namespace {

class AnnotationSceneModel : public qtest::ModelWindowTest {
 protected:
  void TearDown() override {
    if (Current_mode == 3) qtest::xt_activate(Qedit_selectbut_tbl[0].button);
    qtest::ModelWindowTest::TearDown();
  }
  // The graphics window's pixels as the X server shows them.
  static std::vector<unsigned char> on_screen(int *w, int *h) {
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    grasal(&x0, &x1, &y0, &y1, 0, 0);
    *w = x1 - x0 + 1;
    *h = y1 - y0 + 1;
    return qtest::graphics_window_pixels(*w, *h);
  }
};

TEST_F(AnnotationSceneModel, TheFrozenSceneIsThePictureThatWasOnScreen) {
  Txttog = 0;  // nothing of the annotation over the scene: the mode adds only its cross
  Legenf = 0;
  float lo[3], hi[3];
  qtest::view_around_model(lo, hi);
  for (int i = 0; i < Num_p_loaded; i++) make_part(parts[i]->number);
  display_all();
  int w = 0, h = 0;
  const std::vector<unsigned char> before = on_screen(&w, &h);
  std::set<unsigned long> colours;
  for (size_t k = 0; k + 2 < before.size(); k += 3)
    colours.insert((unsigned long)before[k] << 16 | before[k + 1] << 8 | before[k + 2]);
  ASSERT_GT(colours.size(), 2u) << "the model is drawn";

  qtest::xt_activate(Qedit_selectbut_tbl[1].button);  // annotation mode
  ASSERT_EQ(Current_mode, 3);
  int w2 = 0, h2 = 0;
  const std::vector<unsigned char> frozen = on_screen(&w2, &h2);
  ASSERT_EQ(w2, w);
  ASSERT_EQ(h2, h);

  // The same lines in the same places, but for the mode's cross through the
  // centre: every solid line pixel of the picture before is drawn in the
  // frozen scene, and every pixel drawn there was drawn before, each within
  // a pixel (the edges of lines may come out a shade apart).
  auto level = [&](const std::vector<unsigned char> &v, int x, int y) {
    const unsigned char *q = &v[3 * ((size_t)y * w + x)];
    return std::max({q[0], q[1], q[2]});
  };
  auto drawn_near = [&](const std::vector<unsigned char> &v, int x, int y) {
    for (int dy = -1; dy <= 1; dy++)
      for (int dx = -1; dx <= 1; dx++)
        if (x + dx >= 0 && x + dx < w && y + dy >= 0 && y + dy < h && level(v, x + dx, y + dy) > 32)
          return true;
    return false;
  };
  long lost = 0, added = 0, solid = 0;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      if (std::abs(x - w / 2) <= 1 || std::abs(y - h / 2) <= 1) continue;
      if (level(before, x, y) >= 191) {
        solid++;
        lost += !drawn_near(frozen, x, y);
      }
      if (level(frozen, x, y) > 32) added += !drawn_near(before, x, y);
    }
  ASSERT_GT(solid, 500) << "the model's lines show";
  EXPECT_EQ(lost, 0) << "line pixels missing from the frozen scene, of " << solid;
  EXPECT_EQ(added, 0) << "pixels in the frozen scene that were not on the screen";
}

}  // namespace
