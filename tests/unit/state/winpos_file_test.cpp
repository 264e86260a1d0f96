// The window-positions file: reading with "*" patterns, section lines, the
// font-size line and the refusals that end reading early; the window
// manager's offsets; writing the windows as they are shown (long and short
// forms, corrections by the measured offset, section states) and reading
// that back; the check that no dialog is up before a backup.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "client/startup.h"
#include "harness.h"
#include "state/winpos.h"

using namespace qtest;

namespace {

// The registry and section rows as the program has them built in.
Winpos_table built_in() {
  // The tests address rows by their place in this list (2 is Command, 13 File Selection), and the
  // sections below name their dialog by the same number, so a title can't be moved or inserted
  // without renumbering both.
  static const char *const titles[WINPOS_ROWS] = {
      "Quivane", "Transformation Editor", "Command", "Connect Server", "Query Dataset",
      "Data Reader", "Data Reader (MULTI)", "Data Reader (N3S)", "Data Reader (ESTET)",
      "ESTET Vector Builder", "Data Reader (PLOT3D)", "Feature Detail Editor",
      "Selected Part(s) Window", "File Selection", "Quivane Display", "Main Parts List",
      "Legend Visibility"};
  // Each row holds width, height, x, y in the order the loop below copies them. A size of -1 means
  // none is set: the Command dialog has a place, 0+682, but no size. Legend Visibility has no
  // place either.
  static const int geo[WINPOS_ROWS][4] = {
      {910, 1023, 366, 0}, {-1, 430, 0, 800}, {-1, -1, 0, 682}, {-1, -1, 137, 0},
      {-1, -1, 0, 0},      {-1, -1, 0, 0},    {-1, -1, 0, 0},   {-1, -1, 0, 0},
      {-1, -1, 0, 0},      {-1, -1, 0, 0},    {-1, -1, 0, 0},   {-1, 871, 0, 0},
      {300, 240, 0, 776},  {-1, -1, 0, 0},    {794, 659, 0, 0}, {200, 990, 150, 0},
      {-1, -1, -1, -1}};
  // After the name come the open state, a 1 for the section that is nested under another (Time
  // Step, under Creation Attributes), and the row of the dialog the section belongs to: 11 is the
  // Feature Detail Editor, 13 the File Selection.
  static const Winpos_section sections[WINPOS_SECTIONS] = {
      {"Creation Attributes", 1, 0, 11}, {"Time Step", 0, 1, 11},
      {"General Attributes", 0, 0, 11},  {"Node, Element", 0, 0, 11},
      {"Displacement Attributes", 0, 0, 11}, {"Cases", 0, 0, 13},
      {"Plot3d Iblank Create", 0, 0, 10}, {"Generic Iblank Create", 0, 0, 5},
      {"Estet Iblank Create", 0, 0, 8}};
  Winpos_table t;
  for (int r = 0; r < WINPOS_ROWS; r++)
    t.rows[r] = Winpos_row{titles[r], geo[r][0], geo[r][1], geo[r][2], geo[r][3]};
  for (int s = 0; s < WINPOS_SECTIONS; s++) t.sections[s] = sections[s];
  return t;
}

// Puts the whole row in one string so that a failed comparison shows all four numbers. Unset sizes
// stay visible: the built-in row 9 gives "-1x-1+0+0".
std::string geometry(const Winpos_row &r) {
  return std::to_string(r.width) + "x" + std::to_string(r.height) + "+" + std::to_string(r.x) +
         "+" + std::to_string(r.y);
}

// googletest builds a new fixture for each test, so t_ starts from the built-in rows every time.
// Within one test the reads add up in t_, and a test that reads twice resets it where the earlier
// lines would matter.
class WinposFile : public testing::Test {
 protected:
  // Reads text as the file under window manager wm; its result, the
  // messages in *err.
  int read(const std::string &text, int wm, std::string *err = nullptr) {
    // Every call rewrites the same file in the test's own directory, so nothing of an earlier text
    // remains.
    const std::string path = dir_.file("quivane7.winpos.default");
    write_file(path, text);
    FILE *fp = fopen(path.c_str(), "r");
    // An ASSERT can't be used here, as it needs a function that returns void.
    EXPECT_NE(fp, nullptr);
    testing::internal::CaptureStderr();
    // The reader gets the bare name beside the open stream. Messages quote that name, so the
    // expected texts don't depend on where the temporary directory lies.
    int r = winpos_read_file(&t_, fp, "quivane7.winpos.default", wm);
    std::string e = testing::internal::GetCapturedStderr();
    if (err) *err = e;
    fclose(fp);
    return r;
  }
  Winpos_table t_ = built_in();
  TempDir dir_{"winpos"};
};

TEST(WinposPattern, StarsStandForAnyRunAndTheTitleMayGoOn) {
  // Without a star the whole title must be equal, case included. With one, the literal runs
  // between stars must occur in order: "Q*n*e" finds Q, n and e within "Quivane" and lets "
  // Display" follow. "*Editor*Editor" fails because the title holds the run once.
  struct Case {
    const char *pattern, *title;
    int match;
  } cases[] = {
      {"Command", "Command", 1},
      {"Command", "Command Line", 0},
      {"command", "Command", 0},
      {"Data Reader*", "Data Reader (PLOT3D)", 1},
      {"Data Reader*", "Data Reader", 1},
      {"Data*(N3S)", "Data Reader (N3S)", 1},
      {"Data*(N3S)", "Data Reader (ESTET)", 0},
      {"*Reader*ESTET", "Data Reader (ESTET)", 1},
      {"*Vector*", "ESTET Vector Builder", 1},
      {"*", "Quivane", 1},
      {"Q*n*e", "Quivane Display", 1},
      {"*Editor", "Transformation Editor", 1},
      {"*Editor*Editor", "Transformation Editor", 0},
  };
  for (const Case &k : cases)
    EXPECT_EQ(winpos_matches(k.pattern, k.title), k.match) << k.pattern << " / " << k.title;
  // match_win tells more than yes or no: 2 when the pattern has no literal to look for, 1 for a
  // match. winpos_matches gives plain 1 for the same "*", as the table above checks.
  EXPECT_EQ(match_win("*", "anything"), 2) << "no literal left";
  EXPECT_EQ(match_win("*ab", "xxabyy"), 1);
  // "ab" is found at the end of "cdab", which leaves nothing after it in which "cd" could be
  // found.
  EXPECT_EQ(match_win("*ab*cd", "cdab"), 0) << "runs are found in order";
}

TEST_F(WinposFile, GeometryLinesSetEveryRowTheirPatternMatches) {
  // WM_4DWM is used where the numbers in the file should arrive in the rows unmoved.
  ASSERT_EQ(read("Data Reader*: 500x400+10+10\nCommand: 10+20\n", WM_4DWM), 1);
  // These are the rows whose titles begin with "Data Reader". Row 9 lies among them with another
  // title, so a range of rows in place of the pattern would be noticed.
  for (int r : {5, 6, 7, 8, 10}) EXPECT_EQ(geometry(t_.rows[r]), "500x400+10+10") << r;
  EXPECT_EQ(geometry(t_.rows[9]), "-1x-1+0+0") << "ESTET Vector Builder is not a reader";
  EXPECT_EQ(geometry(t_.rows[2]), "-1x-1+10+20") << "the short form keeps the size";
  EXPECT_EQ(geometry(t_.rows[0]), "910x1023+366+0");

  // The first read changed several rows; starting over makes sure that the values below come from
  // the "*" line.
  t_ = built_in();
  ASSERT_EQ(read("*: 10+10\n", WM_4DWM), 1);
  // Folds x and y into one number, 10 * 100 + 10 = 1010. The loop includes Legend Visibility,
  // whose place was -1, -1 before.
  for (const Winpos_row &r : t_.rows) EXPECT_EQ(r.x * 100 + r.y, 1010) << r.title;
}

TEST_F(WinposFile, ASectionLineOpensOrClosesTheNamedSectionOfItsDialog) {
  // A path names the dialog first and its last part is the section that is set: the first line
  // opens Time Step and leaves Creation Attributes for the second to close. The state may be in
  // either case, and the dialog and section parts take stars.
  ASSERT_EQ(read("---Section Expansion Information---\n"
                 "Feature Detail Editor->Creation Attributes->Time Step: OPEN\n"
                 "Feature*->Creation*: closed\n"
                 "File Selection->Cases: open\n"
                 "Data Reader (PLOT3D)->Cases: open\n"
                 "Some Other Dialog->Cases: open\n",
                 WM_4DWM),
            1);
  EXPECT_EQ(t_.sections[1].open, 1) << "Time Step";
  EXPECT_EQ(t_.sections[0].open, 0) << "Creation Attributes";
  EXPECT_EQ(t_.sections[5].open, 1) << "Cases of the File Selection";
  // The file said "Data Reader (PLOT3D)->Cases", but Cases belongs to row 13. The section is
  // looked up within its dialog, so neither line for another dialog stops the read or changes that
  // dialog's own section.
  EXPECT_EQ(t_.sections[6].open, 0) << "a section of another dialog is not touched";

  // A section that isn't found is reported and still gives 1, and an unknown dialog gives 1
  // without a word. A bad value, words after the value or a missing colon give -1.
  struct Case {
    const char *line, *message;
    int result;
  } cases[] = {
      {"Feature Detail Editor->Time Step->Nothing: open", "Could not locate section Nothing. Ignored.", 1},
      {"Feature Detail Editor->Time Step: half", "Error in value for section expansion.", -1},
      {"Feature Detail Editor->Time Step: open now", "Error in value for section expansion.", -1},
      {"Feature Detail Editor->Time Step", "Error processing section expansion line.", -1},
      {"Unknown Dialog->Time Step: open", "", 1},
  };
  for (const Case &k : cases) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(set_sectexp(&t_, k.line), k.result) << k.line;
    std::string err = testing::internal::GetCapturedStderr();
    // An empty message in the table demands that nothing at all was printed.
    if (k.message[0])
      EXPECT_NE(err.find(k.message), std::string::npos) << k.line << ": " << err;
    else
      EXPECT_EQ(err, "") << k.line;
  }
}

TEST_F(WinposFile, ProblemsEndReadingEarlyAndKeepWhatWasRead) {
  struct Case {
    const char *what;
    std::string text;
    // 0 stands for a file ignored as a whole, which here happens for an overlong first line. Where
    // reading stops later the result is still 1, because the rows read up to then are kept.
    int result;
    const char *message;
    // Shows how far reading came: 5 means the first Command line was taken and the later 9+9 was
    // not, and 0 is the built-in place, untouched.
    int command_x;  // x of the Command dialog afterwards
  } cases[] = {
      {"a bad font size is reported, the rest is read", "fontsize: 40\nCommand: 5+5\n", 1,
       "Bad fontsize indicator in 'quivane7.winpos.default', ignoring.", 5},
      {"an illegal third line is line 3", "fontsize: 13\nCommand: 5+5\nnonsense\nCommand: 9+9\n",
       1, "File 'quivane7.winpos.default': Illegal line format at line 3.  Ignoring rest of file.",
       5},
      {"an unknown dialog", "Command: 5+5\nNo Such Dialog: 1+1\nCommand: 9+9\n", 1,
       "Illegal dialog name at line 2.  Ignoring rest of file.", 5},
      {"an empty line ends the file", "Command: 5+5\n\nCommand: 9+9\n", 1, "", 5},
      {"comments and one-character lines are skipped", "# note\nx\nCommand: 7+5\n", 1, "", 7},
      {"a long line", "Command: 5+5\nCommand: " + std::string(95, '9') + "\n", 1,
       "File 'quivane7.winpos.default': Line > 99 characters.  Ignoring rest of file.", 5},
      {"a long second line after the font size", "fontsize: 13\n" + std::string(120, 'C') + "\n",
       1, "Line > 99 characters in 'quivane7.winpos.default'.  Ignoring rest of file.", 0},
      {"a long first line", std::string(120, 'C') + "\n", 0,
       "1st Line > 99 characters in 'quivane7.winpos.default'. Ignoring file.", 0},
  };
  for (const Case &k : cases) {
    // Without the reset a 5 left by the case before could pass for this one's.
    t_ = built_in();
    std::string err;
    EXPECT_EQ(read(k.text, WM_4DWM, &err), k.result) << k.what;
    if (k.message[0])
      EXPECT_NE(err.find(k.message), std::string::npos) << k.what << ": " << err;
    else
      EXPECT_EQ(err, "") << k.what;
    EXPECT_EQ(t_.rows[2].x, k.command_x) << k.what;
  }
}

TEST_F(WinposFile, TheWindowManagersOffsetsMoveTheRowsRead) {
  // mwm: x - 32 where that stays on the screen.
  ASSERT_EQ(read("Command: 100+20\nConnect Server: 10+20\n", WM_MWM), 1);
  // 100 - 32 = 68. For Connect Server 10 - 32 would be -22, so its x stays as read.
  EXPECT_EQ(t_.rows[2].x, 68);
  EXPECT_EQ(t_.rows[3].x, 10) << "a sum below 0 is not applied";
  // The file doesn't mention the main window, yet its built-in x is moved too: 366 - 32 = 334.
  EXPECT_EQ(t_.rows[0].x, 334) << "the main window";
  // dtwm: only the main window gets the offsets at the end; the y offset
  // comes first at the start of reading.
  t_ = built_in();
  // Must come before the read, as it moves the built-in rows: Command's y goes from 682 to 654, 28
  // less. The main window's y of 0 would become negative and is left alone.
  winpos_start_offsets(&t_, WM_DTWM);
  EXPECT_EQ(t_.rows[2].y, 654);
  EXPECT_EQ(t_.rows[0].y, 0);
  ASSERT_EQ(read("Command: 100+100\nQuivane: 900x1000+100+100\n", WM_DTWM), 1);
  // Command keeps the 100+100 of the file, folded into x * 1000 + y. The main window ends at
  // 94+72, which is 6 and 28 less than was read.
  EXPECT_EQ(t_.rows[2].x * 1000 + t_.rows[2].y, 100100);
  EXPECT_EQ(t_.rows[0].x * 1000 + t_.rows[0].y, 94072);
}

TEST(WinposManager, ThePsLineNamesTheManager) {
  // The name is taken from behind the time column. "dtwm" must not pass for the "twm" it contains,
  // and "fvwm2" counts as fvwm. A name that isn't known gives -2, a line without a time -1.
  struct Case {
    const char *line;
    int wm;
  } cases[] = {
      {"  812 ?        00:00:03 twm\n", WM_TWM},
      {"  812 ?        00:00:03 fvwm2\n", WM_FVWM},
      {" 1400 pts/0    00:01:10 dtwm\n", WM_DTWM},
      {"  812 ?        00:00:03 xfwm4\n", -2},
      {"no time column here\n", -1},
  };
  for (const Case &k : cases) EXPECT_EQ(winpos_wm_of_ps_line(k.line), k.wm) << k.line;
}

// The windows shown as the registry asks, moved by the manager by (dx, dy).
void shown_as_asked(Winpos_shown shown[WINPOS_ROWS], int dx, int dy) {
  // All zeros stand for a window that was never built; rows not set below stay so.
  for (int r = 0; r < WINPOS_ROWS; r++) shown[r] = Winpos_shown{0, 0, 0, 0, 0, 0, 0};
  // The move is subtracted: dx = -4 puts the main window at 370, 4 to the right of the 366 asked.
  // Its height is 1000 where the registry has 1023, so a written line shows which of the two was
  // used.
  shown[0] = Winpos_shown{1, 1, 366 - dx, 0 - dy, 910, 1000, 1};
  shown[2] = Winpos_shown{1, 1, 0 - dx, 682 - dy, 400, 300, 1};  // Command, where it was asked
  shown[3] = Winpos_shown{1, 0, 500, 400, 350, 250, 1};          // shown once, closed since
  shown[4] = Winpos_shown{1, 0, 0, 0, 300, 5, 0};     // built, never shown: the toolkit's sliver
  shown[12] = Winpos_shown{1, 0, 0, 700, 300, 5, 0};  // a row of its own size, never shown
  shown[15] = Winpos_shown{1, 1, 2000, 0, 200, 990, 1};  // off any screen
}

TEST_F(WinposFile, WritingGivesEveryRowItsLineAndReadsBack) {
  Winpos_shown shown[WINPOS_ROWS];
  shown_as_asked(shown, 0, 0);
  // -1 leaves a section as the table has it, while 0 and 1 are states that replace it: General
  // Attributes becomes open, and Creation Attributes stays open from the table.
  int state[WINPOS_SECTIONS] = {-1, -1, 1, -1, -1, 0, -1, -1, -1};
  // Compares the windows with the places the table asked for, so it comes before the write. The
  // result goes to globals, not to the table.
  set_winmgr_offsets(&t_, shown);
  EXPECT_EQ(Win_mgr_xoffset, 0);
  const std::string path = dir_.file("out");
  FILE *fp = fopen(path.c_str(), "w");
  ASSERT_NE(fp, nullptr);
  ASSERT_EQ(winpos_write(fp, &t_, shown, state, 13, WM_4DWM), 0);
  fclose(fp);
  // A window that was shown gets its current size and place, also when closed since. The others
  // fall back to the table: the short form if a size is unset, as for the Transformation Editor
  // with its width of -1. The Main Parts List, off the screen at 2000, gets its table place 150+0.
  // Legend Visibility, with no place, gets no line.
  EXPECT_EQ(read_file(path),
            "fontsize: 13\n"
            "Quivane: 910x1000+366+0\n"
            "Transformation Editor: 0+800\n"
            "Command: 400x300+0+682\n"
            "Connect Server: 350x250+500+400\n"
            "Query Dataset: 0+0\n"
            "Data Reader: 0+0\n"
            "Data Reader (MULTI): 0+0\n"
            "Data Reader (N3S): 0+0\n"
            "Data Reader (ESTET): 0+0\n"
            "ESTET Vector Builder: 0+0\n"
            "Data Reader (PLOT3D): 0+0\n"
            "Feature Detail Editor: 0+0\n"
            "Selected Part(s) Window: 300x240+0+776\n"
            "File Selection: 0+0\n"
            "Quivane Display: 794x659+0+0\n"
            "Main Parts List: 200x990+150+0\n"
            "---Section Expansion Information---\n"
            "Feature Detail Editor->Creation Attributes: open\n"
            "Feature Detail Editor->Creation Attributes->Time Step: closed\n"
            "Feature Detail Editor->General Attributes: open\n"
            "Feature Detail Editor->Node, Element: closed\n"
            "Feature Detail Editor->Displacement Attributes: closed\n"
            "File Selection->Cases: closed\n"
            "Data Reader (PLOT3D)->Plot3d Iblank Create: closed\n"
            "Data Reader->Generic Iblank Create: closed\n"
            "Data Reader (ESTET)->Estet Iblank Create: closed\n");
  // Read back into the built-in rows it gives what was written.
  Winpos_table back = built_in();
  FILE *in = fopen(path.c_str(), "r");
  ASSERT_NE(in, nullptr);
  // Reading into fresh built-in rows proves that the values below came through the file and not
  // from t_.
  ASSERT_EQ(winpos_read_file(&back, in, "out", WM_4DWM), 1);
  fclose(in);
  EXPECT_EQ(geometry(back.rows[2]), "400x300+0+682");
  EXPECT_EQ(geometry(back.rows[3]), "350x250+500+400");
  EXPECT_EQ(back.sections[2].open, 1);
  EXPECT_EQ(back.sections[0].open, 1);
}

TEST_F(WinposFile, UnderMwmTheMeasuredOffsetCorrectsShownDialogs) {
  // The manager put every window 4 to the right and 20 down of where it was asked.
  Winpos_shown shown[WINPOS_ROWS];
  shown_as_asked(shown, -4, -20);
  set_winmgr_offsets(&t_, shown);
  // The offset is the place asked less the place found: 366 - 370 = -4 and 0 - 20 = -20 for the
  // main window.
  EXPECT_EQ(Win_mgr_xoffset, -4);
  EXPECT_EQ(Win_mgr_yoffset, -20);
  // The Command dialog was moved by the user to 300, 100 since: written
  // where the manager will put it back.
  shown[2].x = 300;
  shown[2].y = 100;
  const std::string path = dir_.file("mwm");
  FILE *fp = fopen(path.c_str(), "w");
  ASSERT_NE(fp, nullptr);
  int state[WINPOS_SECTIONS] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
  // The offset is added to the place of a window that is up: the main window's 370+20 becomes
  // 366+0 again, and Command's 300+100 becomes 296+80.
  ASSERT_EQ(winpos_write(fp, &t_, shown, state, 13, WM_MWM), 0);
  fclose(fp);
  const std::string text = read_file(path);
  EXPECT_NE(text.find("Quivane: 910x1000+366+0\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Command: 400x300+296+80\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Connect Server: 350x250+500+400\n"), std::string::npos)
      << "a dialog not shown keeps its place: " << text;
  // These are globals that outlive the fixture; left at -4 and -20 they would reach later tests in
  // the same process.
  Win_mgr_xoffset = Win_mgr_yoffset = 0;
}

TEST_F(WinposFile, SavingAsksBeforeOverwritingAndNamesTheFile) {
  char here[4096];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  // Saving looks in the current directory and under the home directory, so both are pointed at the
  // temporary one. The old values are kept and put back at the end.
  ASSERT_EQ(chdir(dir_.path().c_str()), 0);
  char saved_home[HOME_DIR_TEXT];
  memcpy(saved_home, User_home_directory, sizeof saved_home);
  snprintf(User_home_directory, HOME_DIR_TEXT, "%s", dir_.path().c_str());
  Winpos_shown shown[WINPOS_ROWS];
  shown_as_asked(shown, 0, 0);
  int state[WINPOS_SECTIONS] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};

  testing::internal::CaptureStderr();
  // The missing folder is reported, not created.
  int no_dir = winpos_save(&t_, shown, state, 13);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(no_dir, -1) << "no .quivane7 directory";
  for (char &ch : err)
    if (ch == '\n') ch = ' ';  // a long message is broken at blanks
  EXPECT_NE(err.find("Could not write '" + dir_.path() +
                     "/.quivane7/quivane7.winpos.default': its folder does not exist."),
            std::string::npos)
      << err;
  ASSERT_EQ(mkdir(dir_.file(".quivane7").c_str(), 0700), 0);
  testing::internal::CaptureStdout();
  // With the folder there and no copy in the current directory, the file under the home directory
  // is written.
  EXPECT_EQ(winpos_save(&t_, shown, state, 13), 1);
  std::string out = testing::internal::GetCapturedStdout();
  const std::string user = dir_.file(".quivane7/quivane7.winpos.default");
  EXPECT_NE(out.find("Window information saved to '" + user + "'."), std::string::npos) << out;
  // 13 is the length of that first line with its newline, not the font size.
  EXPECT_EQ(read_file(user).substr(0, 13), "fontsize: 13\n");
  // A copy in the current directory is the one written, after the question.
  write_file(dir_.file("quivane7.winpos.default"), "old\n");
  testing::internal::CaptureStderr();
  // Font size 10 tells this write from the earlier one with 13 and from the "old" text.
  EXPECT_EQ(winpos_save(&t_, shown, state, 10), 1);
  err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("File './quivane7.winpos.default' already exists."), std::string::npos) << err;
  EXPECT_EQ(read_file(dir_.file("quivane7.winpos.default")).substr(0, 13), "fontsize: 10\n");
  char found[1200];
  // Both copies exist by now; the one in the current directory is found first, and its bare name
  // is returned.
  EXPECT_EQ(winpos_find_file(found, sizeof found), 1);
  EXPECT_STREQ(found, "quivane7.winpos.default");

  // The home directory and the current directory belong to the whole process, so later tests would
  // otherwise run with this test's.
  memcpy(User_home_directory, saved_home, sizeof saved_home);
  ASSERT_EQ(chdir(here), 0);
}

TEST(WinposBackupCheck, OnlyTheCommandDialogTheFileSelectionAndTheDetachedDisplayMayStayUp) {
  Winpos_table t = built_in();
  // Zeroed entries are windows never built, which the check passes over.
  Winpos_shown shown[WINPOS_ROWS] = {};
  shown[0] = Winpos_shown{1, 1, 0, 0, 10, 10, 1};   // the main window
  shown[2] = Winpos_shown{1, 1, 0, 0, 10, 10, 1};   // Command
  shown[13] = Winpos_shown{1, 1, 0, 0, 10, 10, 1};  // File Selection
  shown[14] = Winpos_shown{1, 1, 0, 0, 10, 10, 1};  // the detached graphics display
  shown[5] = Winpos_shown{1, 0, 0, 0, 10, 10, 1};   // Data Reader, built and hidden
  // The Data Reader was built but isn't up, so it doesn't stand in the way.
  EXPECT_EQ(winpos_check_dialogs(&t, shown), 1);
  // One more reader that is up is enough for -1, and the message names it by its title in the
  // table.
  shown[10] = Winpos_shown{1, 1, 0, 0, 10, 10, 1};
  testing::internal::CaptureStderr();
  EXPECT_EQ(winpos_check_dialogs(&t, shown), -1);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("To do a backup operation all dialogs must be dismissed.\n'Data Reader (PLOT3D)' "
                     "is still up and other dialogs may be also."),
            std::string::npos)
      << err;
}

}  // namespace
