// Full screen as a user gets it: the real client with the mixed model, its
// own X server (no window manager).  F9 typed with the pointer in the
// graphics area puts the graphics in a window over the whole screen; F9
// there brings them back into the main window, at the place and size they
// had, drawn as before.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "harness.h"
#include "screenshot.h"
#include "toplevel_windows.h"
#include "user_client.h"
#include "xtest_pointer.h"

namespace {

struct Area {
  int x = 0, y = 0, w = 0, h = 0;
  std::string text() const {
    return std::to_string(w) + "x" + std::to_string(h) + "+" + std::to_string(x) + "+" +
           std::to_string(y);
  }
};

const char *const Full_window = "Variable Size Popup Graphics Window";

// Whether the screen of display shows the graphics over all of it: the
// background of the graphics area (bg, three bytes) over the main window's
// menu bar band (main's top-left 300 x 18 pixels below its first two
// rows), and more than least pixels of another colour (the model).
bool screen_shows_graphics(const std::string &display, const unsigned char *bg,
                           const qtest::Toplevel_rect &main, long least) {
  const std::vector<unsigned char> screen = qtest::root_bytes(display);
  if (screen.size() != 3u * 1280 * 1024) return false;
  auto at = [&](int x, int y) { return &screen[3 * ((size_t)y * 1280 + x)]; };
  for (int x = main.x; x < main.x + 300; x++)
    for (int y = main.y + 2; y < main.y + 20; y++)
      if (memcmp(at(x, y), bg, 3) != 0) return false;
  long model = 0;
  for (size_t i = 0; i < screen.size(); i += 3)
    if (std::abs(screen[i] - bg[0]) + std::abs(screen[i + 1] - bg[1]) +
            std::abs(screen[i + 2] - bg[2]) > 6)
      model++;
  return model > least;
}

// The pixels of p that differ from its top-left corner's colour (the
// background of the graphics area) in more than a few levels.
long off_background(const qtest::Pixels &p) {
  const unsigned char *bg = p.at(0, 0);
  return qtest::count_pixels(p, [&](const unsigned char *rgb) {
    return std::abs(rgb[0] - bg[0]) + std::abs(rgb[1] - bg[1]) + std::abs(rgb[2] - bg[2]) > 6;
  });
}

TEST(FullScreenClient, F9FillsTheScreenWithTheGraphicsAndF9AgainBringsThemBack) {
  qtest::UserClient c(qtest::Build_all_parts);
  ASSERT_TRUE(c.xvfb.ok());
  ASSERT_TRUE(c.played()) << c.record() << c.client->err();
  const qtest::Pixels before = c.settled("before");
  ASSERT_TRUE(before.ok());
  const std::string display = c.xvfb.display();
  Area window;
  ASSERT_TRUE(qtest::graphics_window_rect(display, &window.x, &window.y, &window.w, &window.h));
  ASSERT_LT(window.w, 1280) << "the graphics area lies inside the main window";
  qtest::Toplevel_rect main_window;
  ASSERT_TRUE(qtest::viewable_window_rect(display, "Quivane", &main_window));

  // F9 with the pointer in the middle of the graphics area: a window over
  // the whole screen shows the model larger, on the graphics' background,
  // over the main window's menu bar.
  ASSERT_TRUE(qtest::xdotool_on(display, {"mousemove", "--sync",
                                          std::to_string(window.x + window.w / 2),
                                          std::to_string(window.y + window.h / 2)}));
  ASSERT_TRUE(qtest::xdotool_on(display, {"key", "F9"}));
  qtest::Toplevel_rect full;
  ASSERT_TRUE(qtest::wait_for_viewable_window(display, Full_window, &full, 60000))
      << c.client->err();
  EXPECT_EQ(Area({full.x, full.y, full.width, full.height}).text(), "1280x1024+0+0");
  EXPECT_TRUE(qtest::wait_for_screen(
      display, [&] { return screen_shows_graphics(display, before.at(0, 0), main_window,
                                                  off_background(before) * 5 / 4); },
      60000))
      << "the model is drawn larger over the whole screen";

  // F9 again, the pointer where it was: in the window over the screen.
  ASSERT_TRUE(qtest::xdotool_on(display, {"key", "F9"}));
  Area now;
  EXPECT_TRUE(qtest::wait_for_screen(
      display,
      [&] {
        qtest::Toplevel_rect gone;
        return !qtest::viewable_window_rect(display, Full_window, &gone) &&
               qtest::graphics_window_rect(display, &now.x, &now.y, &now.w, &now.h) &&
               now.text() == window.text();
      },
      60000))
      << "the graphics area is at " << now.text() << ", was at " << window.text();
  const qtest::Pixels back = c.settled("back");
  EXPECT_LE(qtest::largest_difference(back, before), 1) << "drawn as before";
  EXPECT_TRUE(c.client->running()) << c.client->err();
}

}  // namespace
