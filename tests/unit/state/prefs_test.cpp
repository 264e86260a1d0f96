// Preferences without a display: the general preferences file (site copy,
// then the user's; version rules, line limits, the writer and a round trip),
// the "prefs:" command lines, the icon-bar item lines and orders, the
// icon-bar files at start-up, the release-notes marker and the mouse roles.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "../parts/parts_fixture.h"
#include "base/defaults.h"
#include "case_peer.h"
#include "client/command_dlog.h"
#include "client/interf_settings.h"
#include "client/server_threads.h"
#include "client/startup.h"
#include "cmd_lines.h"
#include "harness.h"
#include "interact/mouse_roles.h"
#include "kept_value.h"
#include "model/palette.h"
#include "model/tools.h"
#include "record_capture.h"
#include "base/screen.h"
#include "render/display_toggles.h"
#include "state/iconbar_files.h"
#include "state/prefs.h"

namespace {

using qtest::operator+;
using qtest::run_lines;

// The stream is a temporary, so it is flushed and closed at the end of the statement, and the text
// is on disk before the next line runs. An existing file is replaced whole. A failed open goes
// unnoticed here and shows only in the later checks.
void write_file(const std::string &path, const std::string &text) {
  std::ofstream(path) << text;
}

// A file that cannot be opened reads as "", the same as an empty one, so a comparison with "" does
// not tell the two apart.
std::string read_file(const std::string &path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The seven settings of the general preferences file.
struct Settings {
  // The order of these fields is a contract: settings(), Defaults and the other constants fill
  // them by position, so a field moved or inserted here must be moved in each of those lists too.
  int labels, legend, tips, plane, view, frame, by_number;
  bool operator==(const Settings &o) const {
    return labels == o.labels && legend == o.legend && tips == o.tips && plane == o.plane &&
           view == o.view && frame == o.frame && by_number == o.by_number;
  }
};
Settings settings() {
  return {Show_icon_labels, Auto_legend_replace, Balloon_help, Plane_solid,
          View_mode_allowed, Frame_mode_allowed, Cmd_record_parts_by_number};
}
// The counterpart of settings(): together they copy the seven program globals out and in, so a
// test can put them in a known state and compare them in one step.
void set(const Settings &s) {
  Show_icon_labels = s.labels, Auto_legend_replace = s.legend, Balloon_help = s.tips;
  Plane_solid = s.plane, View_mode_allowed = s.view, Frame_mode_allowed = s.frame;
  Cmd_record_parts_by_number = s.by_number;
}
// Read by position: labels off, legend replacement and tips on, plane, view and frame off, parts
// recorded by number.
const Settings Defaults = {0, 1, 1, 0, 0, 0, 1};

// A temporary HOME with its per-user directory and an installation
// directory with its site_preferences; the settings at their defaults.
class Prefs : public testing::Test {
 protected:
  // Both home buffers are pointed at the temporary directories before anything else, since the
  // paths from site() and user() depend on them. The two subdirectories must exist because
  // write_file creates files but not folders.
  void SetUp() override {
    snprintf(User_home_directory, HOME_DIR_TEXT, "%s", home_.path().c_str());
    snprintf(Quivane_home_directory, HOME_DIR_TEXT, "%s", install_.path().c_str());
    mkdir((home_.path() + "/.quivane7").c_str(), 0750);
    mkdir((install_.path() + "/site_preferences").c_str(), 0755);
    set(Defaults);
  }
  // The seven settings are globals of the whole test program, so a value left here would be seen
  // by whichever test runs next.
  void TearDown() override { set(Defaults); }
  std::string site(const char *name = GENERAL_PREFS_FILE) { return prefs_site_path(name); }
  // The path is worked out anew at each call from the current home directory. A test that changes
  // User_home_directory gets a different path afterwards and must keep the old one if it still
  // needs it.
  std::string user(const char *name = GENERAL_PREFS_FILE) { return prefs_user_path(name); }
  // Reads the general preferences; what went to standard error.
  std::string read_general() {
    // Google Test allows one capture of standard error at a time, so a caller must not have its
    // own capture open when it calls read_general().
    testing::internal::CaptureStderr();
    iconpanel_get_general_prefs();
    return testing::internal::GetCapturedStderr();
  }

  qtest::TempDir home_{"qprefhome"}, install_{"qprefinst"};
  // Both keepers are built with the fixture, before SetUp overwrites the buffers they hold.
  // Declared after the temporary directories, they are also destroyed before them.
  qtest::Kept<char[HOME_DIR_TEXT]> keep_home_{User_home_directory};
  qtest::Kept<char[HOME_DIR_TEXT]> keep_install_{Quivane_home_directory};
};

// Compared with the whole of standard error, not searched for in it, so a second copy of the note
// or any added text fails the check.
const char *const Old_version_note =
    "*****NOTE*****\nDue to the major GUI enhancements of Quivane 7.0,\n"
    "quivane_general_prefs.def files older than version 7.0 are not supported.\n"
    "Please save off the preferences again for Quivane 7.0. This file\n"
    "is found in your home directory under the .quivane7 directory.\n**************\n";

TEST_F(Prefs, SiteCopyThenUserCopyApplyAndTheUserWins) {
  // The comment line, the lone "x" and the "view:" line must cause no message, as the test expects
  // standard error to be empty. The label line also shows that letter case and extra blanks before
  // the value do not matter.
  write_file(site(), "Version 7.10\nprefs: tool_tips OFF\nprefs: plane_tool_type filled\n"
                     "# a comment\nx\nIconHelpLabels:   on\nview: hidden_surface ON\n");
  chmod(site().c_str(), 0444);  // a site copy users may not write is still read
  // Tips are OFF in the site copy and ON here, which shows the order of reading. The view mode
  // line stands after the empty line, so its setting must stay at the default 0.
  write_file(user(), "VERSION 7.0\nprefs: tool_tips ON\nprefs: frame_mode_allowed ON\n\n"
                     "prefs: view_mode_allowed ON\n");
  EXPECT_EQ(read_general(), "");
  EXPECT_EQ(Balloon_help, 1) << "the user's copy wins";
  EXPECT_EQ(Plane_solid, 1);
  EXPECT_EQ(Show_icon_labels, 1);
  EXPECT_EQ(Frame_mode_allowed, 1);
  EXPECT_EQ(View_mode_allowed, 0) << "an empty line ends the copy";
}

// A copy written with carriage returns before its line feeds is read as
// one without: its lines are not refused for the carriage return.
TEST_F(Prefs, LinesEndingInACarriageReturnApply) {
  // The second setting is the stricter check. A tips value other than ON counts as off anyway, but
  // plane_tool_type refuses a word it does not know, so a carriage return left on "filled" would
  // keep Plane_solid at 0.
  write_file(site(), "Version 7.10\r\nprefs: tool_tips OFF\r\nprefs: plane_tool_type filled\r\n");
  EXPECT_EQ(read_general(), "");
  EXPECT_EQ(Balloon_help, 0);
  EXPECT_EQ(Plane_solid, 1);
}

// The first line must hold the word Version, in either letter case and even without a blank before
// the number. 6.9999 is accepted while 6.99 is refused, so the limit is not exactly 7.0. A first
// line that is empty or is already a preference is refused like an old version.
TEST_F(Prefs, VersionLineDecidesWhetherACopyIsRead) {
  struct Case {
    const char *first;
    bool read;
  } cases[] = {{"Version 7.10", true},  {"version 6.9999", true}, {"VERSION8", true},
               {"Version 6.99", false}, {"prefs: tool_tips OFF", false}, {"", false}};
  for (const Case &c : cases) {
    set(Defaults);
    // Each copy sets a different value: tips show whether the site copy was read, the plane type
    // whether reading went on to the user's copy.
    write_file(site(), std::string(c.first) + "\nprefs: tool_tips OFF\n");
    write_file(user(), "Version 7.10\nprefs: plane_tool_type filled\n");
    const std::string err = read_general();
    EXPECT_EQ(Balloon_help, c.read ? 0 : 1) << c.first;
    // A refused site copy also keeps the user's valid copy from being read: Plane_solid stays 0
    // and the note appears once.
    EXPECT_EQ(Plane_solid, c.read ? 1 : 0) << c.first << ": the user's copy follows the site's";
    EXPECT_EQ(err, c.read ? "" : Old_version_note) << c.first;
  }
}

TEST_F(Prefs, OverLongLinesStopTheCopyOrAllReading) {
  // The two strings lie on either side of the limit: "#" and 80 letters make 81 characters, one
  // too many, while "#" and 79 make 80, which is still accepted. Both are comment lines, so only
  // their length can matter.
  const std::string long81 = "#" + std::string(80, 'x');
  const std::string full80 = "#" + std::string(79, 'x');
  const std::string message = "General preference line > 80 maximum characters in '" + site() +
                              "'. Ignoring rest of file.\n";
  // Line 3 too long: the rest of the site copy is skipped, the user's read.
  write_file(site(), "Version 7.10\n" + full80 + "\n" + long81 + "\nprefs: tool_tips OFF\n");
  // This copy stays in place for the loop below as well, where Plane_solid at 0 shows that it was
  // not read.
  write_file(user(), "Version 7.10\nprefs: plane_tool_type filled\n");
  EXPECT_EQ(read_general(), message);
  EXPECT_EQ(Balloon_help, 1);
  EXPECT_EQ(Plane_solid, 1);
  // Line 1 or 2 too long: nothing more is read.
  for (const std::string &site_text :
       {long81 + "\nprefs: tool_tips OFF\n", "Version 7.10\n" + long81 + "\n"}) {
    set(Defaults);
    write_file(site(), site_text);
    EXPECT_EQ(read_general(), message);
    EXPECT_EQ(Plane_solid, 0);
  }
}

TEST_F(Prefs, IconHelpLabelsLineWithoutColonIsReported) {
  // There is no site copy here, and the user's is still read. The line without a colon is reported
  // and skipped, and reading goes on, or the third line could not turn the labels on.
  write_file(user(), "Version 7.10\nIconHelpLabels on\niconhelplabels: ONWARD\n");
  EXPECT_EQ(read_general(), "General preference line 'IconHelpLabels on' is incorrect.  Line ignored.");
  EXPECT_EQ(Show_icon_labels, 1) << "text beginning with ON turns the labels on";
}

TEST_F(Prefs, WrittenFileHoldsTheEightLinesAndRestoresAllSeven) {
  // Each of the seven values is the opposite of its default, so a setting that is not written, or
  // not read back, stays at its default and fails the comparison at the end.
  const Settings changed = {1, 0, 0, 1, 1, 1, 0};
  set(changed);
  write_file(site(), "Version 7.10\nprefs: tool_tips ON\n");
  // The site copy says tips ON while the settings being saved say OFF, so a save that touched this
  // file would show as a difference.
  const std::string site_before = read_file(site());
  ASSERT_EQ(iconpanel_save_generalpref(), 0);
  EXPECT_EQ(read_file(user()),
            "Version 7.10\n"
            "prefs: icon_help_labels ON\n"
            "prefs: auto_legend_replace OFF\n"
            "prefs: tool_tips OFF\n"
            "prefs: plane_tool_type filled\n"
            "prefs: view_mode_allowed ON\n"
            "prefs: frame_mode_allowed ON\n"
            "command: part_selection_by name\n");
  EXPECT_EQ(read_file(site()), site_before) << "the site copy is never written";
  set(Defaults);
  // With the site copy gone, the restored values can come only from the file just written.
  unlink(site().c_str());
  EXPECT_EQ(read_general(), "");
  EXPECT_TRUE(settings() == changed);
}

TEST_F(Prefs, AFailedWriteIsReportedAndKeepsTheOldFile) {
  write_file(user(), "Version 7.10\nprefs: tool_tips OFF\n");
  // Taken before the home directory changes, because user() would afterwards name a path under the
  // plain file.
  const std::string user_before = user();
  // A home that is a plain file: nothing can be created under it.
  write_file(home_.path() + "/plainfile", "x");
  // A path below a plain file cannot be opened by any user, whereas permission bits would not stop
  // a test run as root.
  snprintf(User_home_directory, HOME_DIR_TEXT, "%s/plainfile", home_.path().c_str());
  testing::internal::CaptureStderr();
  EXPECT_EQ(iconpanel_save_generalpref(), -1);
  std::string err = testing::internal::GetCapturedStderr();
  // Where the message is broken depends on its length, and so on the temporary path. With each
  // newline turned into a blank, the comparison holds for any path; the blank at the end of the
  // expected text is the last newline.
  for (char &ch : err)
    if (ch == '\n') ch = ' ';  // a long message is broken at blanks
  EXPECT_EQ(err, "ERROR: Could not open the general preferences file " + user() +
                     " Could not write '" + user() + "': its folder does not exist. ");
  EXPECT_EQ(read_file(user_before), "Version 7.10\nprefs: tool_tips OFF\n");
}

// ---- "prefs:" lines -------------------------------------------------------------

TEST_F(Prefs, PrefsLinesSetTheirSettingsOrAreRefused) {
  // A refused server CPU count leaves the count of a fresh run, whatever
  // count an earlier test set.
  qtest::Kept<int> keep_threads(Server_thread_count);
  // 1 is also the value expected after each refused count below (0, 33 and "four"), so a refusal
  // that still stored something would show.
  Server_thread_count = 1;
  struct Case {
    const char *line;
    // Null where the setting is not checked through a global; the point resolution is read back
    // through a function after the loop instead.
    int *setting;     // checked when not null
    int want;         // its value afterwards
    const char *err;  // the error box, "" none
  } cases[] = {
      {"prefs: tool_tips off", &Balloon_help, 0, ""},
      {"prefs: balloon_help oN", &Balloon_help, 1, ""},
      {"prefs: balloon_help yes", &Balloon_help, 0, ""},
      {"prefs: icon_help_labels ON", &Show_icon_labels, 1, ""},
      {"prefs: plane_tool_type Filled", &Plane_solid, 1, ""},
      {"prefs: plane_tool_type solid", &Plane_solid, 1, "prefs: Incorrect plane tool type."},
      {"prefs: plane_tool_type line", &Plane_solid, 0, ""},
      {"prefs: frame_mode_allowed ON", &Frame_mode_allowed, 1, ""},
      {"prefs: view_mode_allowed OFF", &View_mode_allowed, 0, ""},
      {"prefs: auto_legend_replace OFF", &Auto_legend_replace, 0, ""},
      {"prefs: number_of_server_cpus 0", &Server_thread_count, 1,
       "prefs: Number of CPUs must be in the range of 1 <= NUMCPUS <= 32."},
      {"prefs: number_of_server_cpus 33", &Server_thread_count, 1,
       "prefs: Number of CPUs must be in the range of 1 <= NUMCPUS <= 32."},
      {"prefs: number_of_server_cpus four", &Server_thread_count, 1,
       "prefs: Incorrect Number of Server CPUs value."},
      {"prefs: detailrep_point_res 101", nullptr, 0,
       "prefs: Point resolution must be 1 <= RES <= 100)."},
      {"prefs: fastdisplay_point_res 0", nullptr, 0,
       "prefs: Point resolution must be 1 <= RES <= 100)."},
      {"prefs: no_such_thing ON", nullptr, 0, "The command does not exist."},
  };
  // The settings are not reset between rows, so their order matters. For example, "solid" is
  // refused and must leave the 1 set by "Filled" just before it, and "yes" turns off the help that
  // the row above turned on.
  for (const Case &c : cases) {
    std::string err;
    const int r = run_lines({c.line}, &err);
    if (c.setting) {
      EXPECT_EQ(*c.setting, c.want) << c.line;
    }
    // The return value and the error text must agree: a line that gives an error box returns a
    // negative number, and one that does not returns zero or more.
    EXPECT_EQ(r < 0, c.err[0] != '\0') << c.line;
    if (c.err[0]) {
      EXPECT_NE(err.find(c.err), std::string::npos) << c.line << ": " << err;
    }
  }
  std::string err;
  // 100 is the upper end of the range and is accepted, next to the refused 101 in the table.
  EXPECT_GE(run_lines({"prefs: detailrep_point_res 100"}, &err), 0) << err;
  int res = 0;
  // With 0 as the second argument the function reads the value into res; with 1 it stores the
  // value, as the next test does.
  point_display_distribution(&res, 0);
  EXPECT_EQ(res, 100);
}

TEST_F(Prefs, PromptsTakeGoodAnswersRecordThemAndKeepCancelledOnes) {
  qtest::Kept<int> keep(Server_thread_count);
  // The starting values, 2 for the count and 7 for the resolution, differ from the answers 3 and
  // 50, so the final checks can pass only if the good answers were stored.
  Server_thread_count = 2;
  int res = 7;
  point_display_distribution(&res, 1);
  struct Case {
    const char *answer;
    bool cpus;          // the CPU prompt, else the resolution prompt
    // An empty answer cancels the prompt and still returns 1. Only an answer out of range gives
    // -1, and neither of the two records a command line.
    int result;
    const char *recorded;
    const char *err;
  } cases[] = {
      {"", true, 1, "", ""},
      {"40", true, -1, "", "Number of CPUs must in be the range of 1 <= NUMCPUS <= 32."},
      {"3", true, 1, "prefs: number_of_server_cpus 3\n", ""},
      {"", false, 1, "", ""},
      {"101", false, -1, "", "Resolution must in be the range of 1 <= res <= 100."},
      {"50", false, 1, "prefs: fastdisplay_point_res 50\n", ""},
  };
  for (const Case &c : cases) {
    // The answer must be queued before the prompt runs, since the prompt reads it from the
    // scripted console.
    screen_console_script({c.answer});
    int result = 0;
    testing::internal::CaptureStderr();
    // The call returns the recorded command lines, so the prompt's own result has to leave the
    // lambda through the captured variable.
    const std::string recorded = qtest::recorded_lines([&] {
      result = c.cpus ? pref_numberofcpus_prompt(1) : pref_detailreppointres_prompt();
    });
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, c.result) << c.answer;
    EXPECT_EQ(recorded, c.recorded) << c.answer;
    if (c.err[0]) {
      EXPECT_NE(err.find(c.err), std::string::npos) << c.answer << ": " << err;
    }
  }
  EXPECT_EQ(Server_thread_count, 3);
  point_display_distribution(&res, 0);
  EXPECT_EQ(res, 50);
  testing::internal::CaptureStderr();
  // The argument 1 used above asks for the server count; 0 asks for the client's, which is refused
  // with a message.
  EXPECT_EQ(pref_numberofcpus_prompt(0), -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Client is not currently parallelized.\n");
}

// ---- icon bars ------------------------------------------------------------------------

TEST(IconbarLines, ParseResults) {
  struct Case {
    const char *line;
    // 1 is a line read in full; a negative number tells which part stopped it, in the order they
    // stand: -1 the ID, -2 the button name, -3 the Visible word, -4 the order, -5 the description.
    // So "Version" alone fails at the ID, and "Version 7.10" at the name, which has no quote.
    // FEAT_CALCXYZ fails as an ID of 12 characters.
    int result;
    int visible, order;
  } cases[] = {
      {"FEAT_COLOR  'Color'                     ON  1 'Color Parts'", 1, 1, 1},
      {"  FEAT_CALC'Calc' off 7 'x'", 1, 0, 7},
      {"FEAT_CALC 'Calc' On 100 'x'", 1, 1, 10},  // two characters of the order count
      {"", -1, 0, 0},
      {"Version", -1, 0, 0},
      {"FEAT_CALCXYZ 'Calc' ON 1 'x'", -1, 0, 0},
      {"Version 7.10", -2, 0, 0},
      {"FEAT_CALC 'a label far longer than it may be' ON 1 'x'", -2, 0, 0},
      {"FEAT_CALC 'Calc' yes 1 'x'", -3, 0, 0},
      {"FEAT_CALC 'Calc'", -3, 0, 0},
      {"FEAT_CALC 'Calc' ON", -4, 0, 0},
      {"FEAT_CALC 'Calc' ON 0 'x'", -4, 0, 0},
      {"FEAT_CALC 'Calc' ON 1 x", -5, 0, 0},
      {"FEAT_CALC 'Calc' ON 1 'no end", -5, 0, 0},
  };
  for (const Case &c : cases) {
    Iconbar_item item;
    EXPECT_EQ(iconpanel_parse_pref(c.line, &item), c.result) << c.line;
    // The visible and order columns of the failing rows are only fillers; what a failed parse
    // leaves in the item is not checked.
    if (c.result != 1) continue;
    EXPECT_EQ(item.visible, c.visible) << c.line;
    EXPECT_EQ(item.order, c.order) << c.line;
  }
}

// A registered bar of test rows (code 6 stands for any bar).
class Iconbar : public Prefs {
 protected:
  // The bar's rows hold pointers into this fixture's arrays, so what the program changes is read
  // straight from label_, desc_, order_ and visible_. There is no bounds check: ids may hold at
  // most ICONBAR_MAX_ROWS entries, and orders must be at least as long. The bar's file name is
  // left as it was; tests that use files set it themselves.
  void use_rows(const std::vector<std::string> &ids, const std::vector<int> &orders) {
    n_ = static_cast<int>(ids.size());
    Iconbar_rec &bar = Iconbar_tbl[6];
    bar.count = n_;
    for (int i = 0; i < n_; i++) {
      snprintf(id_[i], sizeof id_[i], "%s", ids[i].c_str());
      snprintf(label_[i], sizeof label_[i], "L%d", i);
      snprintf(desc_[i], sizeof desc_[i], "D%d", i);
      order_[i] = orders[i];
      visible_[i] = 1;
      bar.rows[i] = {id_[i], label_[i], &order_[i], &visible_[i], desc_[i]};
    }
  }
  // The result is listed by table row, not by place on the bar: {2, 3, 1} means that the third row
  // comes first.
  std::vector<int> orders() const { return std::vector<int>(order_, order_ + n_); }
  std::vector<std::string> ids_of(int count) {
    std::vector<std::string> ids;
    for (int i = 0; i < count; i++) ids.push_back("ROW" + std::to_string(i));
    return ids;
  }

  // Holds on to the bar's record before use_rows changes it; that record would otherwise keep
  // pointing into a fixture that is gone.
  qtest::Kept<Iconbar_rec> keep_bar_{Iconbar_tbl[6]};
  int n_ = 0;
  // Twelve bytes hold an ID of eleven characters and its terminating null, enough for the longest
  // used here, FEAT_TENSOR.
  char id_[ICONBAR_MAX_ROWS][12], label_[ICONBAR_MAX_ROWS][ICONBAR_LABEL_TEXT];
  char desc_[ICONBAR_MAX_ROWS][ICONBAR_DESC_TEXT];
  int order_[ICONBAR_MAX_ROWS], visible_[ICONBAR_MAX_ROWS];
};

// In {2, 2, 0} the first row keeps 2, its duplicate moves to 3 and the row with 0 takes the free
// 1. In {3, 0, 3} there is no place after 3 for the duplicate, and 50 is beyond three rows; both
// return -1 and number the rows 1, 2, 3 in table order.
TEST_F(Iconbar, ReorderFillsGapsOrRenumbers) {
  struct Case {
    std::vector<int> given, want;
    int result;
  } cases[] = {{{3, 0, 3}, {1, 2, 3}, -1},
               {{2, 2, 0}, {2, 3, 1}, 1},
               {{0, 0, 0}, {1, 2, 3}, 1},
               {{0, 1, 0}, {2, 1, 3}, 1},
               {{50, 0, 0}, {1, 2, 3}, -1}};
  for (const Case &c : cases) {
    use_rows(ids_of(3), c.given);
    EXPECT_EQ(iconpanel_reorder_items(6), c.result);
    EXPECT_EQ(orders(), c.want);
  }
}

TEST_F(Iconbar, ApplyingALineChangesTheRowWhole) {
  use_rows({"FEAT_COLOR", "FEAT_CNTRS"}, {1, 2});
  // A longer label is put in first, so that any of it left behind the shorter new one would show
  // in the comparison.
  snprintf(label_[0], sizeof label_[0], "%s", "A long old label");
  // The line holds a backslash and an n, which become a real newline in the label and the
  // description. The other pair, backslash and x, is kept as it stands.
  EXPECT_EQ(iconpanel_parseapply_pref(6, "FEAT_COLOR 'Col\\nour' off 2 'New\\nhelp \\x'"), 1);
  EXPECT_STREQ(label_[0], "Col\nour");
  EXPECT_STREQ(desc_[0], "New\nhelp \\x");
  EXPECT_EQ(visible_[0], 0);
  EXPECT_EQ(order_[0], 2);
  testing::internal::CaptureStderr();
  // IDs are matched by exact letter case, so the lower-case form finds no row and gives -6, a
  // result beyond those of the parser.
  EXPECT_EQ(iconpanel_parseapply_pref(6, "feat_color 'x' ON 1 'y'"), -6);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Panel item not found. Please make sure not to change the Menu ID field.\n");
  // Writing turns the newline back into a backslash and n. The padding puts the end of the Visible
  // word in one column: 10 + 17 + 3 and 4 + 24 + 2 both make 30. Both rows now show order 2, since
  // applying a single line does not renumber the others.
  EXPECT_EQ(iconpanel_item_lines(6),
            "FEAT_COLOR  'Col\\nour'" + std::string(17, ' ') + "OFF  2 'New\\nhelp \\x'\n"
            "FEAT_CNTRS  'L1'" + std::string(24, ' ') + "ON  2 'D1'\n");
}

TEST_F(Iconbar, DialogTextAppliesWholeLinesOnly) {
  use_rows(ids_of(3), {1, 2, 3});
  // The last line has no newline: not applied.
  EXPECT_EQ(iconpanel_apply_text(6, "ROW0 'a' OFF 1 'x'\nROW1 'b' OFF 2 'y'"), 1);
  EXPECT_EQ(visible_[0], 0);
  EXPECT_EQ(visible_[1], 1);
  // A line over 202 characters: refused, nothing applied.
  testing::internal::CaptureStderr();
  // The second line has 16 + 200 + 1 = 217 characters. The first is valid, yet ROW1 must stay
  // visible: one line that is too long refuses the whole text.
  EXPECT_EQ(iconpanel_apply_text(6, ("ROW1 'b' OFF 2 'y'\nROW2 'c' OFF 3 '" + std::string(200, 'd') +
                                     "'\n").c_str()),
            -1);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Icon Panel preference line > 202 maximum characters"), std::string::npos);
  EXPECT_EQ(visible_[1], 1);
  EXPECT_EQ(visible_[2], 1);
}

// The feature bar's Menu IDs in table order, with their default orders.
const std::vector<std::string> Feature_ids = {
    "FEAT_COLOR", "FEAT_CNTRS", "FEAT_ISOSR", "FEAT_TRACE", "FEAT_CLIPS", "FEAT_ARROW",
    "FEAT_TENSOR", "FEAT_ELSRF", "FEAT_PROFI", "FEAT_DVSRF", "FEAT_SUBST", "FEAT_DISPL",
    "FEAT_QUERY", "FEAT_PROBE", "FEAT_STIME", "FEAT_FLIPB", "FEAT_KANIM", "FEAT_CALC"};
// FEAT_TENSOR stands seventh in the table but last on the bar, with order 18. Because of such rows
// the default orders differ from plain table order, and a test can tell which of the two it got.
const std::vector<int> Feature_orders = {1, 2, 3, 4, 5, 6, 18, 7, 16, 17,
                                         8, 9, 10, 11, 12, 13, 14, 15};

TEST_F(Iconbar, StartupFilesOrderTheBar) {
  struct Case {
    const char *name;
    std::string site, user;
    std::vector<int> want;  // orders afterwards by table row
    bool renumbered;
  };
  // FEAT_CALC, the last row, takes place 1 and the other seventeen fill 2 to 18 in table order.
  // Once a file has been read, the default orders no longer count.
  std::vector<int> calc_first = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 1};
  std::vector<int> table_order;
  // Plain table order, 1 to 18, is what remains when no order from the user's file holds: nothing
  // but headers, reading stopped early, or an order beyond the 18 rows.
  for (int i = 1; i <= 18; i++) table_order.push_back(i);
  const std::string head = "Version 7.10\n#Menu ID\n#----\n";
  const Case cases[] = {
      {"only FEAT_CALC first", "", head + "FEAT_CALC 'Calculator' ON 1 'Calc'\n", calc_first, false},
      {"header lines only", "", head, table_order, false},
      {"empty first line", "", "\nFEAT_CALC 'Calculator' ON 1 'Calc'\n", table_order, false},
      {"orders from the user's file alone", head + "FEAT_CALC 'Calculator' ON 1 'Calc'\n", head,
       table_order, false},
      {"order 50", "", head + "FEAT_CNTRS 'C' ON 50 'c'\n", table_order, true},
      {"a 12-character ID stops the file", "",
       head + "FEAT_COLOR12 'x' ON 2 'x'\nFEAT_CALC 'Calculator' ON 1 'Calc'\n", table_order,
       false},
  };
  for (const Case &c : cases) {
    use_rows(Feature_ids, Feature_orders);
    // Set after use_rows, which leaves the name alone; it is what ties the bar to the files
    // written below.
    Iconbar_tbl[6].file = "quivane_feat_panel.def";
    // Files from the case before would otherwise still be read, notably a site file in a case that
    // has none.
    unlink(site("quivane_feat_panel.def").c_str());
    unlink(user("quivane_feat_panel.def").c_str());
    if (!c.site.empty()) write_file(site("quivane_feat_panel.def"), c.site);
    write_file(user("quivane_feat_panel.def"), c.user);
    testing::internal::CaptureStdout();
    iconpanel_get_startup_prefs();
    // Reading the files and showing the messages are separate calls, so both run inside the
    // capture before the output is compared.
    iconpanel_show_startup_messages();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(orders(), c.want) << c.name;
    EXPECT_EQ(out, c.renumbered ? "ERROR in preference file quivane_feat_panel.def: Items out of "
                                  "order.\nThe order has been set to be sequential.\n"
                                : "")
        << c.name;
  }
  // Labels from the site's file stay unless the user's names the row.
  use_rows(Feature_ids, Feature_orders);
  // This file gives FEAT_CALC a label, a visibility and order 1. The label and visibility hold
  // because the user's file does not name that row, but the order is dropped: FEAT_CALC ends in
  // place 18.
  write_file(site("quivane_feat_panel.def"), head + "FEAT_CALC 'Sums' OFF 1 'Site'\n");
  write_file(user("quivane_feat_panel.def"), head + "FEAT_COLOR 'Paint' ON 1 'User'\n");
  iconpanel_get_startup_prefs();
  EXPECT_STREQ(label_[17], "Sums");
  EXPECT_EQ(visible_[17], 0);
  EXPECT_STREQ(label_[0], "Paint");
  EXPECT_EQ(orders(), table_order);
}

TEST_F(Iconbar, SavedFileReadsBackTheSame) {
  use_rows(Feature_ids, Feature_orders);
  Iconbar_tbl[6].file = "quivane_feat_panel.def";
  // A newline in a label would split its line in the file, so the round trip also depends on its
  // being written as a backslash and n.
  snprintf(label_[3], sizeof label_[3], "%s", "Two\nlines");
  visible_[5] = 0;
  ASSERT_EQ(iconpanel_save_preferences(6), 0);
  const std::string text = read_file(user("quivane_feat_panel.def"));
  // The nested searches find the third newline, innermost first, so the text compared is exactly
  // the three heading lines.
  EXPECT_EQ(text.substr(0, text.find('\n', text.find('\n', text.find('\n') + 1) + 1) + 1),
            "Version 7.10\n#Menu ID    Button Name            Visible Order  Description\n"
            "#---------- -----------            ------- -----  -----------\n");
  // Labels, visibility and orders are all reset, the orders to 0, so the values checked below can
  // come only from the saved file.
  use_rows(Feature_ids, std::vector<int>(18, 0));
  iconpanel_get_startup_prefs();
  EXPECT_EQ(orders(), Feature_orders);
  EXPECT_STREQ(label_[3], "Two\nlines");
  EXPECT_EQ(visible_[5], 0);
}

// A line whose button name, Visible word, Order or description cannot be
// read is left out, on both roads, and said: at start-up in the message
// window, naming the file; from the dialog's text in an error box after the
// other lines are applied.  The row keeps its settings; the lines around
// it hold.
TEST_F(Iconbar, ALineLeftOutIsSaidOnBothRoads) {
  const struct Case {
    const char *line, *why;
  } cases[] = {
      {"FEAT_CNTRS 'Contours ON 2 x", "its button name is not given in quotes"},
      {"FEAT_CNTRS 'Contours' YES 2 'c'", "its Visible word is not ON or OFF"},
      {"FEAT_CNTRS 'Contours' OFF 0 'c'", "its Order is not a number from 1 to 99"},
      {"FEAT_CNTRS 'Contours' OFF 2 c", "its description is not given in quotes"},
  };
  // Placed after the faulty line in both texts, so its label shows that reading goes on past a
  // line that was left out.
  const std::string good = "FEAT_COLOR 'Paint' OFF 1 'User'\n";
  for (const Case &c : cases) {
    SCOPED_TRACE(c.line);
    // Start-up: the user's file.
    use_rows({"FEAT_COLOR", "FEAT_CNTRS"}, {1, 2});
    Iconbar_tbl[6].file = "quivane_feat_panel.def";
    unlink(site("quivane_feat_panel.def").c_str());
    write_file(user("quivane_feat_panel.def"),
               "Version 7.10\n" + std::string(c.line) + "\n" + good);
    testing::internal::CaptureStdout();
    iconpanel_get_startup_prefs();
    iconpanel_show_startup_messages();
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_NE(said.find(user("quivane_feat_panel.def")), std::string::npos) << said;
    EXPECT_NE(said.find(std::string("left out, as ") + c.why + ": " + c.line), std::string::npos)
        << said;
    // The faulty lines say 'Contours', so the old label L1 shows that no part of such a line
    // reached the row, even where its name could be read.
    EXPECT_STREQ(label_[1], "L1");
    EXPECT_EQ(visible_[1], 1);
    EXPECT_STREQ(label_[0], "Paint");

    // The dialog's text.
    use_rows({"FEAT_COLOR", "FEAT_CNTRS"}, {1, 2});
    testing::internal::CaptureStderr();
    // The result is still 1: a line that is left out is reported in the box but does not make the
    // whole text fail.
    EXPECT_EQ(iconpanel_apply_text(6, (std::string(c.line) + "\n" + good).c_str()), 1);
    const std::string box = testing::internal::GetCapturedStderr();
    EXPECT_NE(box.find("left out"), std::string::npos) << box;
    EXPECT_NE(box.find(c.why), std::string::npos) << box;
    EXPECT_STREQ(label_[1], "L1");
    EXPECT_EQ(visible_[1], 1);
    EXPECT_STREQ(label_[0], "Paint");
    EXPECT_EQ(visible_[0], 0);
  }
}

// ---- the release notes ----------------------------------------------------------------

std::vector<std::string> Topics_shown;

// The marker is compared as a number, not as text: "7.1" counts as 7.10 and is not due. No marker,
// an empty one and text without a number are all treated as older.
TEST(ReleaseNotes, MarkerVersionDecides) {
  struct Case {
    const char *line;
    bool due;
  } cases[] = {{nullptr, true}, {"", true},      {"7.00", true},  {"abc", true},
               {"7.09", true},  {"7.10", false}, {"8.00", false}, {"7.1", false}};
  for (const Case &c : cases)
    EXPECT_EQ(releasenote_due(c.line), c.due) << (c.line ? c.line : "(none)");
}

TEST_F(Prefs, ReleaseNotesShowOnceForAnOlderMarker) {
  qtest::Kept<Prefs_windep_rec> keep(Prefs_windep);
  // The lambda captures nothing and records the topic in the namespace-level vector. That vector
  // outlives the test, so it is cleared before use.
  Prefs_windep.help_topic = [](const char *topic) { Topics_shown.push_back(topic); };
  Topics_shown.clear();
  write_file(user(RELEASENOTES_MARKER), "7.00\n");
  gen_releasenote_doc();
  EXPECT_EQ(Topics_shown, std::vector<std::string>{"release_notes"});
  // The first call has replaced the old marker with the current version, and this is what keeps
  // the second call from opening the notes again.
  EXPECT_EQ(read_file(user(RELEASENOTES_MARKER)), "7.10\n");
  gen_releasenote_doc();
  EXPECT_EQ(Topics_shown.size(), 1u) << "the next start opens nothing";
  // Without a per-user directory: the notes at every start and a warning.
  snprintf(User_home_directory, HOME_DIR_TEXT, "%s/nowhere", home_.path().c_str());
  testing::internal::CaptureStderr();
  gen_releasenote_doc();
  const std::string err = testing::internal::GetCapturedStderr();
  // The notes are opened even though the marker cannot be written, so the count rises from 1 to 2
  // along with the warning.
  EXPECT_EQ(Topics_shown.size(), 2u);
  EXPECT_EQ(err, "Warning: Could not open the file to save off\nthe release note version you have "
                 "read. Please\ncheck the following directory for write permission.\n'" +
                     home_.path() + "/nowhere/.quivane7'");
}

// ---- mouse roles -----------------------------------------------------------------------

TEST(MouseKeyPrefs, PickWithoutATransfActionButtonIsRefused) {
  int keep[4];
  // A last argument of 0 reads the four roles and 1 sets them. They are program-wide, so they are
  // kept here and put back at the end.
  graphics_mouse_definition(&keep[0], &keep[1], &keep[2], &keep[3], 0);
  // Role 10 is 'Transf. Action' and 11 is Pick. Only the left button, the first entry, has 10, so
  // giving it another role leaves no button with that action.
  int roles[4] = {10, 1, 4, 11};
  graphics_mouse_definition(&roles[0], &roles[1], &roles[2], &roles[3], 1);
  EXPECT_STREQ(gwinpref_picking_text(), "Picking is accomplished using the 'p' key.");
  testing::internal::CaptureStderr();
  // The argument joins button and role as button * 100 + role, with left 0, middle 1 and right 2:
  // 11 is left to Pick, 110 middle to 'Transf. Action', 211 right to Pick.
  EXPECT_EQ(gwinpref_mouseaction_chng(11), -1);  // Left to Pick
  EXPECT_NE(testing::internal::GetCapturedStderr().find(
                "Error setting mouse.  Must have at least one mouse that is set to 'Transf. "
                "Action'."),
            std::string::npos);
  int now[4];
  graphics_mouse_definition(&now[0], &now[1], &now[2], &now[3], 0);
  // The refused change must leave all four roles as they were, not just the left one.
  EXPECT_EQ(std::vector<int>(now, now + 4), (std::vector<int>{10, 1, 4, 11}));
  EXPECT_EQ(gwinpref_mouseaction_chng(110), 1);  // Middle to Transf. Action
  // The same call that was refused above now succeeds, because the middle button has taken over
  // role 10.
  EXPECT_EQ(gwinpref_mouseaction_chng(11), 1);   // then Left to Pick
  EXPECT_STREQ(gwinpref_picking_text(), "Picking is accomplished using the left mouse button.");
  EXPECT_EQ(gwinpref_mouseaction_chng(211), 1);  // Right to Pick: the left one still names it
  EXPECT_STREQ(gwinpref_picking_text(), "Picking is accomplished using the left mouse button.");
  // The checks above are EXPECT, which carry on after a failure, so the roles are put back even
  // when one of them fails.
  graphics_mouse_definition(&keep[0], &keep[1], &keep[2], &keep[3], 1);
}

// ---- the thread count on the wire -----------------------------------------------------

class PrefsServers : public qtest::PartsTest {};

TEST_F(PrefsServers, ServerCpusGoToEveryConnectedCase) {
  qtest::Kept<int> keep(Server_thread_count);
  // Cases 0 and 2 leave a gap at 1, so sending to just the first two numbers would miss a
  // connected case.
  qtest::CaseLink *links[2] = {&connect_case(0), &connect_case(2)};
  std::vector<std::unique_ptr<qtest::ScriptedCase>> servers;
  // Each scripted server expects a single message, the word set_threads followed by the number 4,
  // and has no step for anything else.
  for (qtest::CaseLink *l : links)
    servers.push_back(std::make_unique<qtest::ScriptedCase>(
        &l->peer, std::vector<qtest::CaseStep>{{qtest::str("set_threads") + qtest::i32(4)}}));
  std::string err;
  // This count must be refused before anything is sent: a message carrying 33 would reach the
  // servers first and not match their only step.
  EXPECT_LT(run_lines({"prefs: number_of_server_cpus 33"}, &err), 0);
  EXPECT_GE(run_lines({"prefs: number_of_server_cpus 4"}, &err), 0) << err;
  for (auto &s : servers) EXPECT_EQ(s->finish(), "") << "only the good count was sent";
  EXPECT_EQ(Server_thread_count, 4);
}

}  // namespace
