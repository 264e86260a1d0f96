// Annotation texts drawn with the font files of the installation directory
// under a private X server: the text's pixels in its colour around its
// reference point, the opaque text's outline pass doubling its vertices,
// right justification ending the text at its reference point, and the pick
// names of its body and handles in GL selection mode.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <set>
#include <string>
#include <vector>

#include "annot_gl_support.h"
#include "gl_window_suite.h"
#include "harness.h"
#include "palette/annot_font.h"

namespace {

const int W = 400, H = 200;

class AnnotTextDraw : public qtest::GlWindowSuite<W, H> {
 protected:
  void SetUp() override {
    qtest::GlWindowSuite<W, H>::SetUp();
    ASSERT_EQ(qtest::load_home_font(), 1);
    glViewport(0, 0, W, H);
    glMatrixMode(GL_PROJECTION);
    glOrtho(0, W, 0, H, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  void TearDown() override { annot_fonts_forget(); }
  // Columns holding a red pixel, from the window's pixels.
  std::set<int> red_columns() {
    std::vector<unsigned char> px = window_->pixels();
    std::set<int> cols;
    for (int y = 0; y < H; y++)
      for (int x = 0; x < W; x++) {
        const unsigned char *p = &px[(size_t)(y * W + x) * 3];
        if (p[0] > 200 && p[1] < 60 && p[2] < 60) cols.insert(x);
      }
    return cols;
  }
};

TEST_F(AnnotTextDraw, TheTextLiesInItsColourFromItsReferencePoint) {
  int opaque = annot_text_draw("HH", 50, 0.25f, 0.25f, 0, 0, 1, 0, 0, 0, 0, 0, W, H, 1.0f);
  glFinish();
  std::set<int> cols = red_columns();
  ASSERT_FALSE(cols.empty());
  const int x0 = (int)(0.25f * W);
  const int L = label_length("HH", W / convert_char_size(50));
  EXPECT_GE(*cols.begin(), x0 - 3);
  EXPECT_LE(*cols.rbegin(), x0 + L + 3);
  EXPECT_GT(*cols.rbegin(), x0 + L / 2);
  int faint = annot_text_draw("HH", 50, 0.25f, 0.25f, 0, 0, 1, 0, 0, 0, 0, 0, W, H, 0.25f);
  EXPECT_GT(faint, 0);
  EXPECT_EQ(opaque, 2 * faint);
}

TEST_F(AnnotTextDraw, RightJustifiedTextEndsAtItsReferencePoint) {
  annot_text_draw("HH", 50, 0.75f, 0.5f, 2, 0, 1, 0, 0, 0, 0, 0, W, H, 1.0f);
  glFinish();
  std::set<int> cols = red_columns();
  ASSERT_FALSE(cols.empty());
  EXPECT_LE(*cols.rbegin(), (int)(0.75f * W) + 3);
  EXPECT_LT(*cols.begin(), (int)(0.75f * W) - 10);
}

TEST_F(AnnotTextDraw, PickPassNamesTheBodyAndTheHandles) {
  const int slot = 7;
  const float s = W / convert_char_size(50);
  const int L = label_length("HH", s);
  struct Case {
    const char *what;
    int px, py, selection;
    GLuint want;
  } cases[] = {
      {"body at the reference point", (int)(0.25f * W) + 2, (int)(0.25f * H) + 2, 0,
       1000 + 10 * slot},
      {"size handle", (int)(0.25f * W) + L + 5, (int)(0.25f * H) - 5 + 3, 2, 1000 + 10 * slot + 1},
      {"rotation handle", (int)(0.25f * W) + L + 5, (int)(0.25f * H + s), 1, 1000 + 10 * slot + 2},
  };
  for (const Case &c : cases) {
    std::vector<GLuint> hit = qtest::pick_names(
        [&] {
          annot_text_draw("HH", 50, 0.25f, 0.25f, 0, 0, 1, 0, 0, c.selection, slot, 1, W, H, 1.0f);
        },
        c.px, c.py, W, H);
    std::set<GLuint> names(hit.begin(), hit.end());
    EXPECT_EQ(names.count(c.want), 1u) << c.what;
  }
}

}  // namespace
