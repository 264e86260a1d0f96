// The heads-up macro panel as a user gets it: the real client, started with
// the mixed model and a "hum.define" in the user's macro folder (a row of
// two cells, "Left" and "Right", over the lower part of the graphics area,
// each playing its own command file).  Prefs > User Defined Input Device...
// with its "Macro Panel Interface" toggle switched on by the keys shows the
// panel over the scene, its background filled; a press of the real
// pointer on the Right cell plays the Right cell's file, and only that one:
// its view turn shows as it does when the session record is played in a
// fresh client.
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

// Prefs > User Defined Input Device... (Prefs is sixth in the menu bar, 269
// pixels from the window's left edge in the client's fonts), its row by its
// mnemonic, the "Macro Panel Interface" toggle (the first: it has the
// focus) switched with the space bar, Okay with Return.
void switch_macro_panel(const std::string &display) {
  const std::string main_window = qtest::shown_window(display, "Quivane");
  ASSERT_FALSE(main_window.empty());
  ASSERT_TRUE(qtest::menu_row_by_mnemonic(display, main_window, 269, 10, "u"));
  const std::string dialog =
      qtest::shown_window(display, "Graphics Window User Defined Input Preferences");
  ASSERT_FALSE(dialog.empty()) << "the input-device dialog is shown";
  ASSERT_TRUE(qtest::xdotool_on(display, {"mousemove", "--sync", "--window", dialog, "3", "3"}));
  ASSERT_TRUE(qtest::xdotool_on(display, {"key", "space"}));
  ASSERT_TRUE(qtest::xdotool_on(display, {"key", "Return"}));
}

TEST(HumPanelClient, ThePanelShownFromPrefsPlaysTheCellPressed) {
  qtest::UserStart start;
  qtest::TempDir marks("qhummarks");
  const std::string dir = ".quivane7/macros/";
  start.home_files = {
      {dir + "hum.define",
       "location 0.1 0.1 0.8 0.3\nsize 1 2\nbackground 1 0 1 1\nforeground 1 1 1 1\n"
       "macro 1 1 \"Left\" left.cmd\nmacro 1 2 \"Right\" right.cmd\n"},
      {dir + "left.cmd", "VERSION 7.1\nshell: touch " + marks.file("left") + "\n"},
      {dir + "right.cmd", "VERSION 7.1\nshell: touch " + marks.file("right") +
                              "\nview_transf: rotate 0 0 50\nview_transf: function global\n"},
  };
  qtest::UserClient c(qtest::Build_all_parts, start);
  ASSERT_TRUE(c.xvfb.ok());
  ASSERT_TRUE(c.played()) << c.record() << c.client->err();
  const qtest::Pixels before = c.settled("before");
  ASSERT_TRUE(before.ok());
  const std::string display = c.xvfb.display();

  // The panel switched on from Prefs.
  switch_macro_panel(display);
  ASSERT_FALSE(HasFatalFailure());

  // The panel's outline, divider and labels over the band it covers.
  const qtest::Pixels shown = c.settled("panel");
  ASSERT_TRUE(shown.ok());
  EXPECT_GT(white_in_band(shown, 0.1f, 0.4f), white_in_band(before, 0.1f, 0.4f) + 200)
      << "the panel is drawn over the graphics area";
  // Its background (1 0 1, opaque) fills the box in the default view,
  // whose line parts leave polygons drawn as lines: a corner of the left
  // cell, clear of the grid and the label, is magenta throughout.
  long corner = 0, magenta = 0;
  for (int y = (int)(shown.h * (1 - 0.16f)); y < (int)(shown.h * (1 - 0.12f)); y++)
    for (int x = (int)(shown.w * 0.12f); x < (int)(shown.w * 0.2f); x++, corner++) {
      const unsigned char *q = shown.at(x, y);
      magenta += q[0] == 255 && q[1] == 0 && q[2] == 255;
    }
  ASSERT_GT(corner, 100);
  EXPECT_EQ(magenta, corner) << "the panel's background is not filled";

  // The pointer held down on the middle of the Right cell until its file
  // has played: the interaction loop reads the button as it polls.
  int gx = 0, gy = 0, gw = 0, gh = 0;
  ASSERT_TRUE(qtest::graphics_window_rect(display, &gx, &gy, &gw, &gh));
  ASSERT_TRUE(qtest::xdotool_on(display, {"mousemove", "--sync", std::to_string(gx + gw * 7 / 10),
                                          std::to_string(gy + gh * 3 / 4)}));
  ASSERT_TRUE(qtest::xdotool_on(display, {"mousedown", "1"}));
  const bool played = qtest::wait_for_files(
      {marks.path()}, [&] { return access(marks.file("right").c_str(), F_OK) == 0; }, 60000);
  // A press held as long as a person's click takes (the loop reads the
  // pointer many times meanwhile) plays the cell once.
  long mark = c.pointer_reads();
  for (int k = 0; played && k < 20 && mark >= 0; k++)
    mark = c.pointer_read(mark, [](unsigned mask, int, int) { return (mask & 0x100) != 0; });
  ASSERT_TRUE(qtest::xdotool_on(display, {"mouseup", "1"}));
  EXPECT_TRUE(played) << "the Right cell's file played\n" << c.client->err();
  EXPECT_GE(mark, 0) << "the loop read the pointer with the button held";
  EXPECT_FALSE(access(marks.file("left").c_str(), F_OK) == 0) << "the Left cell's file did not";

  // The pointer out of the window, the panel switched off as it was
  // switched on: the scene alone, as the record's replay draws it.
  ASSERT_TRUE(qtest::xdotool_on(display, {"mousemove", "--sync", std::to_string(gx + gw + 20),
                                          std::to_string(gy + 20)}));
  switch_macro_panel(display);
  ASSERT_FALSE(HasFatalFailure());
  const qtest::Pixels turned = c.settled("turned");
  ASSERT_TRUE(turned.ok());
  EXPECT_LE(white_in_band(turned, 0.1f, 0.4f), white_in_band(before, 0.1f, 0.4f) + 50)
      << "the panel is gone";
  EXPECT_GT(qtest::largest_difference(turned, before), 16) << "the cell's file turned the view";
  const std::string rec = c.record();
  const size_t turn = rec.find("view_transf: rotate 0 0 50\n");
  EXPECT_NE(turn, std::string::npos) << rec;
  EXPECT_EQ(rec.find("view_transf: rotate 0 0 50\n", turn + 1), std::string::npos)
      << "one press played the cell once\n" << rec;
  // A fresh client with the same start builds the model and plays the
  // lines recorded after the start's.
  const std::string built = "data_partbuild: end\n";
  const size_t after = rec.find(built);
  ASSERT_NE(after, std::string::npos) << rec;
  qtest::UserClient fresh(qtest::Build_all_parts + rec.substr(after + built.size()), start);
  ASSERT_TRUE(fresh.client && fresh.client->started());
  EXPECT_LE(qtest::replay_difference(fresh, turned), 1) << rec;
}

}  // namespace
