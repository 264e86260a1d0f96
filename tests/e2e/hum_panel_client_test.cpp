// The heads-up macro panel as a user gets it: the real client, started with
// the mixed model and a "hum.define" in the user's macro folder (a row of
// two cells, "Left" and "Right", over the lower part of the graphics area,
// each playing its own command file).  Prefs > User Defined Input Device...
// with its "Macro Panel Interface" toggle switched on by the keys shows the
// panel over the scene; a press of the real pointer on the Right cell plays
// the Right cell's file, and only that one.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "harness.h"
#include "screenshot.h"
#include "user_client.h"
#include "xtest_pointer.h"

namespace {

// Pixels of the graphics area's band from fraction y0 to y1 of its height,
// counted from the bottom, that are near white (the panel's lines and
// labels).
long white_in_band(const qtest::Pixels &p, float y0, float y1) {
  long n = 0;
  for (int y = (int)(p.h * (1 - y1)); y < (int)(p.h * (1 - y0)); y++)
    for (int x = 0; x < p.w; x++) {
      const unsigned char *q = p.at(x, y);
      if (q[0] > 200 && q[1] > 200 && q[2] > 200) n++;
    }
  return n;
}

TEST(HumPanelClient, ThePanelShownFromPrefsPlaysTheCellPressed) {
  qtest::UserStart start;
  start.widget_places = true;
  qtest::TempDir marks("qhummarks");
  const std::string dir = ".quivane7/macros/";
  start.home_files = {
      {dir + "hum.define",
       "location 0.1 0.1 0.8 0.3\nsize 1 2\nbackground 1 0 1 1\nforeground 1 1 1 1\n"
       "macro 1 1 \"Left\" left.cmd\nmacro 1 2 \"Right\" right.cmd\n"},
      {dir + "left.cmd", "VERSION 7.1\nshell: touch " + marks.file("left") + "\n"},
      {dir + "right.cmd", "VERSION 7.1\nshell: touch " + marks.file("right") + "\n"},
  };
  qtest::UserClient c(qtest::Build_all_parts, start);
  ASSERT_TRUE(c.xvfb.ok());
  ASSERT_TRUE(c.played()) << c.record() << c.client->err();
  const qtest::Pixels before = c.settled("before");
  ASSERT_TRUE(before.ok());
  const std::string display = c.xvfb.display();

  // Prefs (sixth in the menu bar, 269 pixels from the window's left edge
  // in the client's fonts), its row by its mnemonic, the first toggle
  // switched with the space bar once it has the focus, Okay with Return.
  const std::string main_window = qtest::shown_window(display, "Quivane");
  ASSERT_FALSE(main_window.empty());
  ASSERT_TRUE(qtest::menu_row_by_mnemonic(display, main_window, 269, 10, "u"));
  const std::string dialog =
      qtest::shown_window(display, "Graphics Window User Defined Input Preferences");
  ASSERT_FALSE(dialog.empty()) << "the input-device dialog is shown";
  ASSERT_TRUE(qtest::xdotool_on(display, {"mousemove", "--sync", "--window", dialog, "3", "3"}));
  ASSERT_TRUE(qtest::keys_to_focused(display, c.places, "GwinUserIn", 0, {"key", "space"}));
  ASSERT_TRUE(qtest::keys_to_focused(display, c.places, "GwinUserIn", 0, {"key", "Return"}));

  // The panel's outline, divider and labels over the band it covers.
  const qtest::Pixels shown = c.settled("panel");
  ASSERT_TRUE(shown.ok());
  EXPECT_GT(white_in_band(shown, 0.1f, 0.4f), white_in_band(before, 0.1f, 0.4f) + 200)
      << "the panel is drawn over the graphics area";

  // The pointer held down on the middle of the Right cell until its file
  // has played: the interaction loop reads the button as it polls.
  int gx = 0, gy = 0, gw = 0, gh = 0;
  ASSERT_TRUE(qtest::graphics_window_rect(display, &gx, &gy, &gw, &gh));
  ASSERT_TRUE(qtest::xdotool_on(display, {"mousemove", "--sync", std::to_string(gx + gw * 7 / 10),
                                          std::to_string(gy + gh * 3 / 4)}));
  ASSERT_TRUE(qtest::xdotool_on(display, {"mousedown", "1"}));
  const bool played = qtest::wait_for_files(
      {marks.path()}, [&] { return access(marks.file("right").c_str(), F_OK) == 0; }, 60000);
  ASSERT_TRUE(qtest::xdotool_on(display, {"mouseup", "1"}));
  EXPECT_TRUE(played) << "the Right cell's file played\n" << c.client->err();
  EXPECT_FALSE(access(marks.file("left").c_str(), F_OK) == 0) << "the Left cell's file did not";
}

}  // namespace
