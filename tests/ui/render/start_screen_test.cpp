// The start-screen picture under a private X server: read from the
// installation directory, drawn over the whole window, refused when its
// sizes or pixels are wrong, and gone for good once data is read.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "client/interf_settings.h"
#include "client/startup.h"
#include "base/screen.h"
#include "gl_window.h"
#include "gl_window_suite.h"
#include "harness.h"
#include "render/disobj.h"
#include "render/display.h"
#include "render/start_screen.h"
#include "view/viewports.h"

namespace {

// Both sizes are even, so each half of the window holds exactly W * H / 2 = 1536 pixels, the
// figure the colour counts are checked against.
const int W = 64, H = 48;

// Appends v with its most significant byte first, through shifts of 24, 16, 8 and 0: 2 becomes 00
// 00 00 02. The cast to unsigned lets a negative size be written too, -2 as ff ff ff fe.
void be32(std::string &out, int v) {
  for (int s = 24; s >= 0; s -= 8) out += (char)((unsigned)v >> s & 0xff);
}

// A picture file of w x h header and the given A, B, G, R pixel bytes.
std::string picture(int w, int h, const std::vector<unsigned char> &abgr) {
  // The sizes are not checked against the number of pixel bytes, so a test can build a header that
  // disagrees with its data.
  std::string out;
  be32(out, w);
  be32(out, h);
  out.append(abgr.begin(), abgr.end());
  return out;
}

// Two pixels in A, B, G, R order: 255,0,0,255 is opaque red and 255,255,0,0 is opaque blue.
// Stretched over the window as a 2 x 1 picture, they give a red left half and a blue right half.
const std::vector<unsigned char> RedBlue = {255, 0, 0, 255, 255, 255, 0, 0};

// Pixels of the given colour in the left and right halves of a W x H picture.
void count_in(const std::vector<unsigned char> &px, const unsigned char rgb[3], int *left,
              int *right) {
  *left = *right = 0;
  // px holds three bytes per pixel with no row padding, at least 3 * 64 * 48 = 9216 bytes. Only
  // exact colour matches count, and column 32 is the first of the right half.
  for (int y = 0; y < H; y++)
    for (int x = 0; x < W; x++)
      if (memcmp(&px[3 * (y * W + x)], rgb, 3) == 0) (x < W / 2 ? *left : *right) += 1;
}

class StartScreen : public qtest::GlWindowSuite<W, H> {
 protected:
  // The start screen's state lives in globals, so every test sets all of it here before calling
  // initial_screen.
  void SetUp() override {
    GlWindowSuite::SetUp();
    // A fatal failure in the base SetUp returns only from that function; without this check the
    // code below would go on to use window_.
    if (HasFatalFailure()) return;
    // The picture goes to this suite's window, whatever screen (a main
    // window's) an earlier test of the process put in place.
    qtest::install_gl_window_screen({window_.get()});
    // The corners are inclusive pixel positions, so a 64 x 48 window ends at 63 and 47.
    int x0 = 0, x1 = W - 1, y0 = 0, y1 = H - 1;
    grasal(&x0, &x1, &y0, &y1, 0, 1);
    glViewport(0, 0, W, H);
    // The directory name is saved before it is overwritten, in a buffer of the same size so that
    // nothing is cut off.
    snprintf(keep_home_, sizeof keep_home_, "%s", Quivane_home_directory);
    snprintf(Quivane_home_directory, sizeof Quivane_home_directory, "%s", dir_.path().c_str());
    Viewport_current = 0;
    Dpy_cnt = 1;
    Initial_screen = 1;
    Start_screen_dismissed = 0;
    Start_screen_loaded = Start_screen_image_ready = 0;
    Dont_use_start_screen = 0;
  }
  void TearDown() override {
    // This comes first because it sets Start_screen_dismissed to 1, which has to be zeroed again
    // afterwards.
    clear_initial_screen();
    Start_screen_loaded = Start_screen_image_ready = 0;
    Start_screen_dismissed = 0;
    Initial_screen = 0;
    snprintf(Quivane_home_directory, sizeof Quivane_home_directory, "%s", keep_home_);
  }
  void install(const std::string &bytes) {
    // Mode "wb" truncates, so a second install in the same test replaces the earlier picture
    // completely.
    FILE *f = fopen((dir_.path() + "/Quivane.start.screen").c_str(), "wb");
    ASSERT_TRUE(f);
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
  }
  static void count(const std::vector<unsigned char> &px, const unsigned char rgb[3], int *left,
                    int *right) {
    count_in(px, rgb, left, right);
  }
  qtest::TempDir dir_;
  char keep_home_[sizeof Quivane_home_directory] = {};
};

const unsigned char Red[3] = {255, 0, 0}, Blue[3] = {0, 0, 255};

TEST_F(StartScreen, PictureFillsTheWindowUntilDataIsRead) {
  install(picture(2, 1, RedBlue));
  initial_screen(0);
  ASSERT_EQ(Start_screen_image_ready, 1);
  int left, right;
  count(window_->pixels(), Red, &left, &right);
  EXPECT_EQ(left, W * H / 2);
  EXPECT_EQ(right, 0);
  count(window_->pixels(), Blue, &left, &right);
  EXPECT_EQ(left, 0);
  EXPECT_EQ(right, W * H / 2);
  // Drawing the picture must leave depth testing enabled for what is drawn later.
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));

  clear_initial_screen();
  EXPECT_EQ(Start_screen_pixels, nullptr);
  EXPECT_EQ(Start_screen_held, 0);
  EXPECT_EQ(Start_screen_dismissed, 1);
  // With the start screen dismissed, vwint has to leave Initial_screen at 0 even though display 0
  // is marked as not ready.
  Initial_screen = 0;
  Display_gl_ready[0] = 0;
  vwint(0);
  EXPECT_EQ(Initial_screen, 0);
}

TEST_F(StartScreen, WrongPicturesGiveTheTitleLines) {
  // Nine white pixels, 36 bytes. The "one pixel short" case drops the last four, leaving 32 bytes
  // under a 3 x 3 header.
  std::vector<unsigned char> big(4 * 9, 255);
  // In "huge sizes" the product is 2^60 pixels, which wraps to 0 in 32 bits. "header cut" passes
  // its length of 5 because the literal contains zero bytes, and 5 is less than the 8 bytes of two
  // sizes.
  struct Case {
    const char *what;
    std::string bytes;
  } cases[] = {
      {"negative width", picture(-2, 1, RedBlue)},
      {"zero height", picture(2, 0, RedBlue)},
      {"huge sizes", picture(0x40000000, 0x40000000, RedBlue)},
      {"one pixel short", picture(3, 3, std::vector<unsigned char>(big.begin(), big.end() - 4))},
      {"header cut", std::string("\0\0\0\2\0", 5)},
  };
  for (const Case &c : cases) {
    install(c.bytes);
    // Reset on each round, so that the zeros expected below belong to this case and not to the one
    // before.
    Start_screen_loaded = Start_screen_image_ready = 0;
    Initial_screen = 1;
    // Green leaves no red from earlier drawing, so red counted below could only have been drawn by
    // initial_screen.
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    initial_screen(0);
    EXPECT_EQ(Start_screen_loaded, 0) << c.what;
    EXPECT_EQ(Start_screen_image_ready, 0) << c.what;
    int left, right;
    count(window_->pixels(), Red, &left, &right);  // no picture drawn
    EXPECT_EQ(left + right, 0) << c.what;
  }
}

TEST_F(StartScreen, WithTwoDisplaysDisplayZeroGetsTheTitleLines) {
  install(picture(2, 1, RedBlue));
  Dpy_cnt = 2;
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  initial_screen(0);
  // TearDown does not restore Dpy_cnt, so it is put back as soon as the call is over.
  Dpy_cnt = 1;
  // The picture is still read and made ready; it just is not drawn on display 0.
  EXPECT_EQ(Start_screen_image_ready, 1);
  int left, right;
  count(window_->pixels(), Red, &left, &right);
  EXPECT_EQ(left + right, 0);
}

// Two graphics displays on two private X servers: display 1 gets the
// picture in both buffers, display 0 its cleared background (the title
// lines wait for the annotation texts).
TEST(StartScreenDisplays, PictureOnDisplayOneClearedBackgroundOnDisplayZero) {
  qtest::Xvfb x0, x1;
  ASSERT_TRUE(x0.ok() && x1.ok());
  qtest::GlWindow w0(x0.display(), W, H), w1(x1.display(), W, H);
  ASSERT_TRUE(w0.ok() && w1.ok());
  qtest::install_gl_window_screen({&w0, &w1}, true);
  qtest::TempDir dir;
  qtest::write_file(dir.path() + "/Quivane.start.screen", picture(2, 1, RedBlue));
  char keep_home[sizeof Quivane_home_directory];
  snprintf(keep_home, sizeof keep_home, "%s", Quivane_home_directory);
  snprintf(Quivane_home_directory, sizeof Quivane_home_directory, "%s", dir.path().c_str());
  global_init_viewports();
  Dpy_cnt = 2;
  Viewport_current = 0;
  Initial_screen = 1;
  Start_screen_dismissed = Start_screen_loaded = Start_screen_image_ready = 0;
  Dont_use_start_screen = 0;
  for (int d : {0, 1}) {
    int x0w = 0, x1w = W - 1, y0w = 0, y1w = H - 1, code = 0;
    // The viewport is state of one GL context, so each display is made current before its viewport
    // is set and its buffers are cleared.
    grasal(&x0w, &x1w, &y0w, &y1w, d, 1);
    gwin_gl_curwin(&code, 1, &d);
    glViewport(0, 0, W, H);
    // A clear reaches only the buffer being drawn to, so clearing and swapping twice covers both.
    for (int buffer = 0; buffer < 2; buffer++) {  // both buffers green
      glClearColor(0, 1, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT);
      swapbuffers();
    }
  }
  initial_screen(0);
  initial_screen(1);

  std::vector<unsigned char> shown[2] = {w0.shown(), w1.shown()};
  const unsigned char Green[3] = {0, 255, 0};
  int left, right;
  // Any green left would be a pixel that initial_screen did not clear; the background colour
  // itself is not checked.
  count_in(shown[0], Green, &left, &right);
  EXPECT_EQ(left + right, 0) << "display 0 is cleared";
  count_in(shown[0], Red, &left, &right);
  EXPECT_EQ(left + right, 0) << "no picture on display 0";
  count_in(shown[1], Red, &left, &right);
  EXPECT_EQ(left, W * H / 2);
  EXPECT_EQ(right, 0);
  // Blue is checked on the right only, since red was already found to fill all 1536 pixels on the
  // left.
  count_in(shown[1], Blue, &left, &right);
  EXPECT_EQ(right, W * H / 2);

  // There is no fixture here, so the globals are reset by hand. The screen is uninstalled last,
  // after display 0 is made current through it and before w0 and w1 go out of scope.
  clear_initial_screen();
  Initial_screen = Start_screen_dismissed = Start_screen_loaded = Start_screen_image_ready = 0;
  snprintf(Quivane_home_directory, sizeof Quivane_home_directory, "%s", keep_home);
  int zero = 0, code = 0;
  gwin_gl_curwin(&code, 1, &zero);
  Dpy_cnt = 1;
  qtest::install_gl_window_screen({});
}

}  // namespace
