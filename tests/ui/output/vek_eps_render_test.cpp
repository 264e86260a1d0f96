// An EPS page of real GL drawing (Mesa feedback under a private X server)
// written by the PostScript back end and rendered by Ghostscript: two
// coloured quads that pierce each other and an axis label.  The rendered
// page shows, point for point, the quad the GL depth buffer shows in the
// window, and the label where its raster position is.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "vek_window_suite.h"
#include "harness.h"
#include "output/vek_internal.h"
#include "screenshot.h"

namespace {

const int Page_w = 240, Page_h = 180;

using VekEpsRender = qtest::VekWindowSuite<Page_w, Page_h>;

// Red leans back to the right, blue leans back upwards: they cross along
// the line where both are at the same depth.
void quads() {
  glBegin(GL_QUADS);
  glColor3f(1, 0, 0);
  glVertex3f(20, 30, 0.8f);
  glVertex3f(220, 30, -0.8f);
  glVertex3f(220, 120, -0.8f);
  glVertex3f(20, 120, 0.8f);
  glColor3f(0, 0, 1);
  glVertex3f(60, 10, 0.8f);
  glVertex3f(180, 10, 0.8f);
  glVertex3f(180, 150, -0.8f);
  glVertex3f(60, 150, -0.8f);
  glEnd();
}

// 'r', 'b', 'k' (black) or '?' for a pixel.
char colour_class(const unsigned char *p) {
  if (p[0] > 150 && p[1] < 80 && p[2] < 80) return 'r';
  if (p[2] > 150 && p[0] < 80 && p[1] < 80) return 'b';
  if (p[0] < 40 && p[1] < 40 && p[2] < 40) return 'k';
  return '?';
}

TEST_F(VekEpsRender, GhostscriptShowsTheSameOverlapAsTheWindow) {
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  quads();
  glFinish();
  const std::vector<unsigned char> shown = window_->pixels();  // bottom row first

  const std::string eps = dir_->file("quads.eps"), png = dir_->file("quads.png");
  FILE *fp = fopen(eps.c_str(), "w");
  ASSERT_NE(fp, nullptr);
  vekBeginPage(VEK_EPS, "creator", "quads", "test", fp);
  vekSetPage(8.5f, 11.0f, VEK_PORTRAIT, 1, 0.5f, 0.5f, 0.5f, 0.5f);
  const float black[3] = {0, 0, 0};
  vekSetViewport(VEK_VIEWPORT_FILL, nullptr, black);
  vekBegin(VEK_3D_COLOR, 64);
  quads();
  glColor3f(1, 1, 1);
  glRasterPos3f(30, 160, 0.9f);
  vekSetFont(97, 107, 14);
  vekText("X axis", 0);
  vekEnd();
  vekEndPage();
  ASSERT_EQ(vekGetError(), 0);
  const std::string page = qtest::read_file(eps);
  ASSERT_EQ(page.rfind("%!PS-Adobe-3.0 EPSF-3.0\n", 0), 0u);
  EXPECT_NE(page.find("(X axis) "), std::string::npos);
  EXPECT_GE(qtest::count_of(page, " T\n") + qtest::count_of(page, " Q\n") +
                qtest::count_of(page, " P\n"),
            3)
      << "the quads were split where they cross";

  // The bounding box is the window's 7.5 by 5.625 inches: 32 dots per inch
  // give the window's pixels.
  const qtest::RunResult gs = qtest::run_program(
      {"/usr/bin/gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=png16m", "-dEPSCrop",
       "-r32", "-sOutputFile=" + png, eps});
  ASSERT_EQ(gs.status, 0) << gs.err;
  const qtest::Pixels drawn = qtest::read_pixels(png);
  ASSERT_TRUE(drawn.ok());
  ASSERT_NEAR(drawn.w, Page_w, 1);
  ASSERT_NEAR(drawn.h, Page_h, 1);

  // Every point away from the quads' edges and their crossing line shows
  // the same colour on the page as in the window (the page's rows run top
  // down).
  int compared = 0, differing = 0, red = 0, blue = 0;
  for (int y = 2; y < Page_h - 2; y += 3)
    for (int x = 2; x < Page_w - 2; x += 3) {
      const bool near_edge = std::abs(x - 20) < 4 || std::abs(x - 220) < 4 ||
                             std::abs(y - 30) < 4 || std::abs(y - 120) < 4 ||
                             std::abs(x - 60) < 4 || std::abs(x - 180) < 4 ||
                             std::abs(y - 10) < 4 || std::abs(y - 150) < 4;
      // Object depths (greater is nearer) of the two quads at the point.
      const double zr = 0.8 - 1.6 * (x - 20) / 200.0, zb = 0.8 - 1.6 * (y - 10) / 140.0;
      if (near_edge || std::fabs(zr - zb) < 0.1 || (y > 140 && x < 120)) continue;
      const char want = colour_class(&shown[3 * ((size_t)y * Page_w + x)]);
      const int py = std::min(drawn.h - 1, Page_h - 1 - y);
      const char got = colour_class(drawn.at(std::min(drawn.w - 1, x), py));
      compared++;
      red += want == 'r';
      blue += want == 'b';
      if (want != got) differing++;
    }
  EXPECT_GT(red, 100);
  EXPECT_GT(blue, 100);
  EXPECT_EQ(differing, 0) << "of " << compared << " points";

  // The label: light strokes beside its raster position, none in the window.
  int label = 0;
  for (int y = 158; y < 176; y++)
    for (int x = 28; x < 110; x++) {
      const unsigned char *p = drawn.at(x, Page_h - 1 - y);
      label += p[0] > 150 && p[1] > 150 && p[2] > 150;
    }
  EXPECT_GT(label, 15);
}

}  // namespace
