// Mouse-button roles and key macros read from the site's and the user's
// files in a temporary installation and home directory: which map wins, the
// role a press takes, macros played in turn, and the heads-up panel's
// definition, hit test and location rewrite.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/screen.h"
#include "client/command_dlog.h"
#include "client/startup.h"
#include "harness.h"
#include "interact/hum_panel.h"
#include "interact/mouse_roles.h"
#include "model/camera.h"
#include "record_capture.h"
#include "render/display.h"

namespace {

// Checks the reading and writing of mouse maps, key macros and the panel definition against real
// files. The fixture points the two home directory globals into a temporary tree, so a test writes
// its files through user() and site(), calls the reader, and then looks at the globals it filled.
// Played command files are recognised by What_trans, which their "view_transf: function" lines
// change. These globals belong to the whole process, so SetUp gives the roles and the macro count
// known values and TearDown puts back the directories and the panel's defaults.
class MacroFiles : public testing::Test {
 protected:
  void SetUp() override {
    strcpy(saved_user_, User_home_directory);
    strcpy(saved_site_, Quivane_home_directory);
    snprintf(User_home_directory, HOME_DIR_TEXT, "%s/home", dir_.path().c_str());
    snprintf(Quivane_home_directory, HOME_DIR_TEXT, "%s/inst", dir_.path().c_str());
    // Parents stand before their children in this list because mkdir creates one level at a time.
    for (const std::string d : {"/home", "/home/.quivane7", "/home/.quivane7/macros", "/inst",
                                "/inst/site_preferences", "/inst/site_preferences/macros"})
      mkdir((dir_.path() + d).c_str(), 0700);
    Num_mac = 0;
    Left_Mouse_Setting = 10, Middle_Mouse_Setting = 1, Right_Mouse_Setting = 4, P_Key_Setting = 11;
    Vewglb = 0;
  }
  void TearDown() override {
    strcpy(User_home_directory, saved_user_);
    strcpy(Quivane_home_directory, saved_site_);
    Num_mac = 0;
    Left_Mouse_Setting = 10, Middle_Mouse_Setting = 1, Right_Mouse_Setting = 4, P_Key_Setting = 11;
    // The grid is freed and its pointer cleared together, so that the next test's def_hum does not
    // meet a dangling pointer.
    free(Hum_macro_defines);
    Hum_macro_defines = nullptr;
    Hum_option_available = 1;
    Hum_rows = 2, Hum_cols = 5;
    Hum_origin_x = 0.1f, Hum_origin_y = 0.9f, Hum_width = 0.8f, Hum_height = 0.065f;
    screen_install(nullptr);
  }
  std::string user(const std::string &name) { return dir_.path() + "/home/.quivane7/" + name; }
  std::string site(const std::string &name) {
    return dir_.path() + "/inst/site_preferences/" + name;
  }
  // Same order as the columns of a map file: left, middle, right, P key.
  std::vector<int> roles() {
    return {Left_Mouse_Setting, Middle_Mouse_Setting, Right_Mouse_Setting, P_Key_Setting};
  }
  qtest::TempDir dir_{"qmacros"};
  char saved_user_[HOME_DIR_TEXT], saved_site_[HOME_DIR_TEXT];
};

TEST_F(MacroFiles, TheUserMouseMapOverridesTheSiteMapValueByValue) {
  struct Case {
    // A null site or user means that this file does not exist for the case.
    const char *name, *site, *user;
    std::vector<int> want;
  } cases[] = {
      {"no map files", nullptr, nullptr, {10, 1, 4, 11}},
      {"site alone", "0 10 4 11\n", nullptr, {0, 10, 4, 11}},
      {"user over site", "10 1 4 11\n", "0 1 4 11\n", {0, 1, 4, 11}},
      {"short user line keeps the site's rest", "1 10 12 11\n", "4 0\n", {4, 0, 12, 11}},
  };
  for (const Case &c : cases) {
    // Files of the case before would otherwise still be read where this case wants none.
    unlink(site("quivane.mouse.map").c_str());
    unlink(user("quivane.mouse.map").c_str());
    if (c.site) qtest::write_file(site("quivane.mouse.map"), c.site);
    if (c.user) qtest::write_file(user("quivane.mouse.map"), c.user);
    // No case expects a 7, so each role compared below must have been set by the call, including
    // the defaults when there is no file.
    Left_Mouse_Setting = 7, Middle_Mouse_Setting = 7, Right_Mouse_Setting = 7, P_Key_Setting = 7;
    read_mouse_remapping();
    EXPECT_EQ(roles(), c.want) << c.name;
  }
  // Saved roles come back from the user's file.
  int l = 1, m = 10, r = 12, p = 11;
  // With a last argument of 1 the four values are taken over as the settings; with 0, as in the
  // next test, the settings are copied out to the pointers.
  ASSERT_EQ(graphics_mouse_definition(&l, &m, &r, &p, 1), 1);
  write_mouse_remapping();
  EXPECT_EQ(qtest::read_file(user("quivane.mouse.map")), "1 10 12 11\n");
}

TEST_F(MacroFiles, TheDialogRefusesButtonsWithoutTheTransformationAction) {
  // None of these four is 10, while the set accepted in the test above had it on the middle
  // button. The refusal must leave all four settings as they were, not just the offending one.
  int l = 0, m = 1, r = 4, p = 11;
  EXPECT_EQ(graphics_mouse_definition(&l, &m, &r, &p, 1), -1);
  EXPECT_EQ(roles(), (std::vector<int>{10, 1, 4, 11}));
  int got[4];
  EXPECT_EQ(graphics_mouse_definition(&got[0], &got[1], &got[2], &got[3], 0), 1);
  EXPECT_EQ(std::vector<int>(got, got + 4), (std::vector<int>{10, 1, 4, 11}));
}

TEST_F(MacroFiles, APressTakesItsButtonsRole) {
  struct Case {
    const char *name;
    // The middle button's setting, then the role and button flags going in, then what must come
    // out. The flag of the third button is passed but not compared.
    int middle, role, b1, b2, b3;
    int want_role, want_b1, want_b2;
  } cases[] = {
      {"left with the action role takes Vewglb", 1, 0, 1, 0, 0, 5, 1, 0},
      {"left keeps a band or tool action", 1, 50, 1, 0, 0, 50, 1, 0},
      {"middle translate folds onto the left", 1, 0, 0, 1, 0, 1, 1, 0},
      {"middle nothing stays a middle press", 12, 0, 0, 1, 0, 12, 0, 1},
  };
  for (const Case &c : cases) {
    Middle_Mouse_Setting = c.middle;
    // A value that no row passes in as its role or middle setting, so a 5 coming out can only be
    // Vewglb.
    Vewglb = 5;
    int role = c.role, b1 = c.b1, b2 = c.b2, b3 = c.b3;
    remap_mouse_button(&role, &b1, &b2, &b3);
    EXPECT_EQ(role, c.want_role) << c.name;
    EXPECT_EQ(b1, c.want_b1) << c.name;
    EXPECT_EQ(b2, c.want_b2) << c.name;
  }
}

// -1 means that key_repeat has not been called yet; the test installs it in the screen's table to
// see the auto-repeat switch.
int Repeat_state = -1;
int key_repeat(int on) {
  Repeat_state = on;
  return 1;
}

TEST_F(MacroFiles, AKeyPlaysItsFilesInTurnAndTheUserDefinitionWins) {
  const std::string sdir = site("macros"), udir = user("macros");
  // Each command file records one line that names it.
  for (const char *n : {"a", "b", "c", "s"})
    qtest::write_file(udir + "/" + n + ".cmd",
                      std::string("VERSION 7.10\nview_transf: function ") +
                          (n[0] == 'a' ? "cursor" : n[0] == 'b' ? "line" : n[0] == 'c' ? "plane" : "frame") + "\n");
  qtest::write_file(sdir + "/s.cmd", "VERSION 7.10\nview_transf: function frame\n");
  // A record is a key code, a count and that many file names. Key 120 is defined here and again in
  // the user's file, key 121 only here, which makes two entries.
  qtest::write_file(sdir + "/macro.define", "120 1 s.cmd\n-121 1 s.cmd\n");
  qtest::write_file(udir + "/macro.define", "120 3 a.cmd b.cmd c.cmd\n");
  static Screen_ops ops;
  ops = Screen_ops{};
  ops.key_repeat = key_repeat;
  screen_install(&ops);
  def_macro();
  ASSERT_EQ(Num_mac, 2) << "a key defined twice is one entry";
  EXPECT_EQ(Key_macros[0].Num, 3);
  std::vector<int> modes;
  // Four presses on three files, so the last one shows the turn wrapping round to the first. The
  // site's s.cmd would set "frame", which is not among the expected modes.
  for (int i = 0; i < 4; i++) {
    int r1 = 0, r2 = 0, handled = 0;
    Vewglb = 1;
    check_macro(120, &r1, &r2, &handled);
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(r1, 1);
    EXPECT_EQ(r2, 1);
    modes.push_back(What_trans);
    EXPECT_EQ(Repeat_state, 0) << "a positive code switches auto-repeat off";
  }
  EXPECT_EQ(modes, (std::vector<int>{2, 3, 4, 2})) << "a, b, c, a";
  int r1 = 0, r2 = 0, handled = 0;
  check_macro(121, &r1, &r2, &handled);
  EXPECT_EQ(Repeat_state, 1) << "a negative code makes the key repeat";
  handled = 0;
  check_macro(99, &r1, &r2, &handled);
  EXPECT_EQ(handled, 0);
  What_trans = 0;
}

TEST_F(MacroFiles, OversizedMacroRecordsAreDroppedAndParsingStaysInStep) {
  // Four records, each testing the reader's place in the text: more names than the table holds, a
  // name of 300 characters, a good record, and one that promises two names but ends after the
  // first. Key 52 is found only if the surplus and oversized names before it were consumed.
  std::string text = "50 7 f1 f2 f3 f4 f5 f6 f7\n51 1 " + std::string(300, 'x') + "\n52 1 g\n53 2 h";
  qtest::write_file(user("macros/macro.define"), text);
  testing::internal::CaptureStderr();
  def_macro();
  testing::internal::GetCapturedStderr();
  ASSERT_EQ(Num_mac, 4);
  EXPECT_EQ(Key_macros[0].Num, KEY_MACRO_FILES);
  EXPECT_EQ(Key_macros[1].Num, 0) << "a name too long for the table is not stored";
  EXPECT_EQ(Key_macros[2].Key, 52);
  EXPECT_EQ(std::string(Key_macros[2].Macroname[0]), user("macros") + "/g");
  EXPECT_EQ(Key_macros[3].Num, 1) << "the end of the file ends the cut record";
}

// ---- the heads-up macro panel ------------------------------------------------------------

const char *const Hum_text =
    "# panel of the tracker station\n"
    "LOCATION 0.1 0.9 0.8 0.065\n"
    "size 2 5\n"
    "background 0.2 0.2 0.2 0.7\n"
    "macro 1 3 \"Middle top label longer than twenty-four\" top.cmd\n"
    "macro 3 1 \"out of the grid\" out.cmd\n"
    "macro 2 1 \"bottom left\" bl.cmd   \n"
    "\n"
    "location 0.5 0.5 0.1 0.1 trailing words\n";

TEST_F(MacroFiles, ThePanelDefinitionFillsTheGridAndAClickPlaysItsCell) {
  qtest::write_file(user("macros/hum.define"), Hum_text);
  qtest::write_file(user("macros/top.cmd"), "VERSION 7.10\nview_transf: function plane\n");
  def_hum(0);
  EXPECT_EQ(Hum_option_available, 1);
  ASSERT_NE(Hum_macro_defines, nullptr);
  EXPECT_EQ(Hum_rows * Hum_cols, 10);
  EXPECT_FLOAT_EQ(Hum_background_alpha, 0.7f);
  EXPECT_FLOAT_EQ(Hum_origin_x, 0.5f) << "the last location line holds";
  // Cells lie row by row and the file counts from 1, so row 1, column 3 of five columns is 0 * 5 +
  // 2 = 2, and row 2, column 1 is index 5.
  const Hum_cell_rec &top = Hum_macro_defines[2];
  EXPECT_EQ(top.defined, 1);
  EXPECT_EQ(std::string(top.label), "Middle top label longer ");
  EXPECT_EQ(std::string(top.file), user("macros") + "/top.cmd");
  EXPECT_EQ(Hum_macro_defines[5].defined, 1);
  EXPECT_EQ(std::string(Hum_macro_defines[5].label), "bottom left");
  // The default place: 80 % wide at the top; (50 %, 95 %) is row 1, column 3.
  Hum_origin_x = 0.1f, Hum_origin_y = 0.9f, Hum_width = 0.8f, Hum_height = 0.065f;
  int x0 = 0, x1 = 399, y0 = 0, y1 = 299;
  grasal(&x0, &x1, &y0, &y1, 0, 1);
  What_trans = 0;
  // In a 400 by 300 window this is (0.5, 0.95). Columns are 0.8 / 5 = 0.16 wide, and (0.5 - 0.1) /
  // 0.16 = 2.5 falls in the third; 0.95 lies above the panel's middle at 0.9325, hence in the top
  // row, row 1.
  EXPECT_EQ(hum_panel_pick(200, 285), 1);
  EXPECT_EQ(What_trans, 4) << "the cell's file played";
  EXPECT_EQ(hum_panel_pick(200, 100), 0) << "below the panel";
  // x is 60 / 400 = 0.15, which is the first column of the top row; the definition gives that cell
  // no macro.
  EXPECT_EQ(hum_panel_pick(60, 285), 0) << "an undefined cell";
  What_trans = 0;
}

TEST_F(MacroFiles, RewritingThePanelChangesOnlyItsLocationLines) {
  qtest::write_file(user("macros/hum.define"), Hum_text);
  qtest::write_file(site("macros/hum.define"), "size 1 1\n");
  def_hum(0);
  Hum_origin_x = 0.25f, Hum_origin_y = 0.125f, Hum_width = 0.5f, Hum_height = 0.0625f;
  // 0.0625 is written whole: "%.3f" would write 0.062, another height.
  def_hum(1);
  // Comments, blank lines and trailing spaces must survive unchanged, while both location lines
  // get the new place, in lower case and without their trailing words.
  std::string want = Hum_text;
  want.replace(want.find("LOCATION"), strlen("LOCATION 0.1 0.9 0.8 0.065"), "location 0.250 0.125 0.500 0.0625");
  // This search passes over the line just replaced, since that one now begins "location 0.2".
  want.replace(want.find("location 0.5"), strlen("location 0.5 0.5 0.1 0.1 trailing words"),
               "location 0.250 0.125 0.500 0.0625");
  EXPECT_EQ(qtest::read_file(user("macros/hum.define")), want);
  EXPECT_EQ(qtest::read_file(site("macros/hum.define")), "size 1 1\n") << "only the file read";
}

TEST_F(MacroFiles, BadPanelLinesAreReportedOrIgnored) {
  // The last size asks for 10,000,000,000 cells, more than a 32-bit int can count. It also takes
  // away the grid of the earlier "size 1 2" with its good cell.
  qtest::write_file(user("macros/hum.define"),
                    "macro 1 1 \"before size\" x.cmd\nsize 1 2\nmacro 1 1 \"no end x.cmd\n"
                    "macro 1 2 \"ok\" y.cmd\nsize 100000 100000\n");
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  def_hum(0);
  const std::string out = testing::internal::GetCapturedStdout();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(out, "parsing error for macro line in hum.define....\n");
  EXPECT_EQ(Hum_option_available, 0);
  EXPECT_EQ(Hum_macro_defines, nullptr) << "an impossible grid leaves none";
  int row = 0, col = 0;
  EXPECT_EQ(hum_panel_cell(0.5f, 0.95f, &row, &col), -1);
  // No definition file at all.
  unlink(user("macros/hum.define").c_str());
  // Switched on by hand, so that the 0 below must come from def_hum finding no file and not from
  // the call before.
  Hum_option_available = 1;
  def_hum(0);
  EXPECT_EQ(Hum_option_available, 0);
}

}  // namespace
