// The scenario side of "file:": the description block, the keywords'
// effects and refusals, the recorded description lines, the date text of a
// note, and notes appended to a scenario under the note file's lock (held
// by a real child process).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <fcntl.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "cmd_lines.h"
#include "harness.h"
#include "base/screen.h"
#include "output/image_settings.h"
#include "model/anim_state.h"
#include "render/disobj.h"
#include "state/backup.h"
#include "state/scenario.h"

namespace {

// Takes the length from Scenario_desc_length instead of relying on a terminator, and reads a null
// pointer as an empty description.
std::string desc_text() {
  return Scenario_desc_text ? std::string(Scenario_desc_text, (size_t)Scenario_desc_length) : "";
}

// Runs one line; its result, with what the error box said in *err.
int line(const std::string &l, std::string *err = nullptr) {
  std::string e;
  const int r = qtest::run_lines({l}, &e);
  if (err) *err = e;
  return r;
}

// TZ for one test, put back afterwards.
class ZoneSet {
 public:
  // Saves the old value as a copy, because setenv may invalidate the string getenv returned. tzset
  // makes the new zone take effect for localtime_r, which need not reread TZ itself.
  explicit ZoneSet(const char *tz) {
    const char *old = getenv("TZ");
    had_ = old != nullptr;
    if (old) old_ = old;
    setenv("TZ", tz, 1);
    tzset();
  }
  // An unset TZ and an empty one mean different things, so had_ decides between removing the
  // variable and restoring its text.
  ~ZoneSet() {
    if (had_) setenv("TZ", old_.c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }

 private:
  bool had_ = false;
  std::string old_;
};

TEST(ScenarioCommands, TheDescriptionBlockCollectsLinesAndExecutesNone) {
  image_settings_defaults();
  Image_settings_rec before;
  image_settings_io(0, &before);
  // If the format were JPEG already, the comparison after the block could not tell a collected
  // image line from an executed one.
  ASSERT_NE(before.format, IMG_JPEG);
  for (const char *l : {"file: scenario_desc_begin", "A wing at 4 degrees", "file: image_format jpeg",
                        "# a comment of the command language", "file: scenario_desc_end"})
    EXPECT_EQ(line(l) == -1, false) << l;
  EXPECT_EQ(Scenario_desc_mode, 0);
  // The command-language comment is dropped from the text, while the image command is kept as
  // plain text. Each collected line ends in a newline.
  EXPECT_EQ(desc_text(), "A wing at 4 degrees\nfile: image_format jpeg\n");
  Image_settings_rec after;
  image_settings_io(0, &after);
  EXPECT_EQ(after.format, before.format) << "the image line was collected, not executed";

  // A second block holds only its own text.
  for (const char *l : {"file: scenario_desc_begin", "Second run", "file: scenario_desc_end"})
    line(l);
  EXPECT_EQ(desc_text(), "Second run\n");
  // An empty block leaves no description.
  line("file: scenario_desc_begin");
  line("file: scenario_desc_end");
  EXPECT_EQ(desc_text(), "");
  // A "??" line is a message to the user, not text.
  line("file: scenario_desc_begin");
  std::string err;
  // The command holds a backslash followed by the letter n, not a line break. The error box shows
  // a blank and a real newline in that place, hence the space after "at" in the expected text.
  line("??Look at\\nthe wake", &err);
  EXPECT_NE(err.find("Look at \nthe wake"), std::string::npos) << err;
  line("file: scenario_desc_end");
  EXPECT_EQ(desc_text(), "");
}

// The rows run in order and build on each other. Row 3 turns the trace flag on, so the 0 expected
// after "maybe" shows that a word that is neither ON nor OFF is accepted and stored as off.
TEST(ScenarioCommands, EachScenarioKeywordsEffectAndRefusal) {
  struct {
    std::string line;
    int result;
    const char *message;  // in the error box, or null
    int *flag;
    int flag_value;
  } cases[] = {
      {"file: scenario_keyframe_anim OFF", 1, nullptr, &Scenario_keyframe_flag, 0},
      {"file: scenario_flipbook_anim OFF", 1, nullptr, &Scenario_flipbook_flag, 0},
      {"file: scenario_trace_anim ON", 1, nullptr, &Scenario_trace_flag, 1},
      {"file: scenario_keyframe_anim ON", 1, nullptr, &Scenario_keyframe_flag, 1},
      {"file: scenario_trace_anim maybe", 1, nullptr, &Scenario_trace_flag, 0},
      {"file: save_scenario", -1, "file: error in file name for save of scenario.", nullptr, 0},
      {"file: save_scenario ??Which directory", -1,
       "No scenario name entered.  Error processing commands.", nullptr, 0},
      {"file: save_context", -1, "file: error in file name for restore of context.", nullptr, 0},
      {"file: restore_context", -1, "file: error in file name for restore of context.", nullptr, 0},
      {"file: save_full_backup", -1, "file: error in file name for save of full backup archive.",
       nullptr, 0},
      {"file: restore_full_backup", -1,
       "file: error in file name for restore of full backup archive.", nullptr, 0},
      // The geometry save runs: with no part to save it fails and says so.
      {"file: save_geometric_entities x", -1, "Failed to write geometric information.", nullptr, 0},
      {"file: image_file", -1, "file: error in file name for save image file.", nullptr, 0},
      {"file: no_such_keyword 1", -1, "file: The command does not exist.", nullptr, 0},
  };
  qtest::TempDir dir("qscen");
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  // Some commands take relative file names, so the rows run inside the temporary directory and
  // anything they write lands there.
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  for (auto &k : cases) {
    std::string err;
    EXPECT_EQ(line(k.line, &err), k.result) << k.line << "\n" << err;
    if (k.message) {
      EXPECT_NE(err.find(k.message), std::string::npos) << k.line << ": " << err;
    }
    if (k.flag) {
      EXPECT_EQ(*k.flag, k.flag_value) << k.line;
    }
  }
  // Leaves the temporary directory before dir goes out of scope.
  ASSERT_EQ(chdir(cwd), 0);
  // The rows end with the flipbook and trace flags at 0; all three are left on for the tests that
  // follow.
  Scenario_keyframe_flag = Scenario_flipbook_flag = Scenario_trace_flag = 1;
}

TEST(ScenarioDescription, LongTextsAreCutIntoRecordedLines) {
  // Passing 308 characters is not enough to cut a line: with no blank to end it, the text runs on.
  // The next case shows the hard limit, where 400 characters split into 323 and 77.
  EXPECT_EQ(scenario_desc_lines(std::string(315, 'a')).size(), 1u);
  auto cut = scenario_desc_lines(std::string(400, 'b'));
  ASSERT_EQ(cut.size(), 2u);
  EXPECT_EQ(cut[0].size(), 323u);
  EXPECT_EQ(cut[1].size(), 77u);
  // A blank at or past the 308th character ends a line.
  auto blank = scenario_desc_lines(std::string(309, 'c') + " " + std::string(100, 'd'));
  ASSERT_EQ(blank.size(), 2u);
  // The blank sits at index 309 and stays at the end of the line it closes, giving lines of 310
  // and 100 characters. A newline, by contrast, is dropped, as the last check shows.
  EXPECT_EQ(blank[0], std::string(309, 'c') + " ");
  EXPECT_EQ(scenario_desc_lines("one\ntwo"), (std::vector<std::string>{"one", "two"}));
}

TEST(ScenarioNotes, TheDateTextCarriesTheZonesOffset) {
  const time_t t = 953058153;  // 14 March 2000 18:22:33 UTC
  struct {
    // A TZ string counts hours west of UTC as positive, so its sign is the reverse of the printed
    // offset: "NST3:30" gives -0330. "NZT-11:30" adds 11:30 to 18:22:33, which passes midnight and
    // moves both weekday and date to Wed 03/15.
    const char *tz, *want;
  } cases[] = {{"PST8PDT", "Tue 03/14/2000 10:22:33 -0800"},
               {"NST3:30", "Tue 03/14/2000 14:52:33 -0330"},
               {"NZT-11:30", "Wed 03/15/2000 05:52:33 +1130"},
               {"IST-5:30", "Tue 03/14/2000 23:52:33 +0530"},
               {"UTC0", "Tue 03/14/2000 18:22:33 +0000"}};
  for (auto &k : cases) {
    ZoneSet zone(k.tz);
    char buf[100] = "";
    ASSERT_EQ(date_converter(t, buf, 0), 0) << k.tz;
    EXPECT_STREQ(buf, k.want) << k.tz;
  }
  // The table the library's offset replaces, kept as the fallback.
  struct {
    const char *zone;
    // listed is the function's result, 1 when the name is found. minutes counts east of UTC, so
    // -480 is eight hours behind and 690 is 11:30 ahead. The "nst" row shows a lower-case name is
    // found too.
    int listed, minutes;
  } table[] = {{"PST", 1, -480}, {"nst", 1, -210}, {"NZT", 1, 690},
               {"Brasil Standard Time", 1, -180}, {"XYZ", 0, 0}};
  for (auto &k : table) {
    int m = 0;
    EXPECT_EQ(scenario_zone_table_offset(k.zone, &m), k.listed) << k.zone;
    if (k.listed) {
      EXPECT_EQ(m, k.minutes) << k.zone;
    }
  }
}

// Sets up the smallest directory the note and view calls accept: a folder run1 holding run1.gls.
// The contents of that file do not matter to these tests, only that it exists under the folder's
// name.
class ScenarioNoteFile : public testing::Test {
 protected:
  void SetUp() override {
    scen_ = dir_.file("run1");
    ASSERT_EQ(mkdir(scen_.c_str(), 0750), 0);
    qtest::write_file(scen_ + "/run1.gls", "x");
  }
  // Captures stderr around one call, so *err holds that call's output alone. err must not be null.
  int note(const char *dir, const char *subject, const char *text, std::string *err) {
    testing::internal::CaptureStderr();
    const int r = scenario_save_note(dir, subject, text);
    *err = testing::internal::GetCapturedStderr();
    return r;
  }
  qtest::TempDir dir_{"qnote"};
  std::string scen_;
};

TEST_F(ScenarioNoteFile, NotesAreAppendedDatedAndSigned) {
  ZoneSet zone("PST8PDT");
  std::string err;
  // One call has a trailing slash and the other has none; both must reach the same run1.gln.
  ASSERT_EQ(note((scen_ + "/").c_str(), "Inlet", "Separation\nat the lip", &err), 1) << err;
  ASSERT_EQ(note(scen_.c_str(), "Outlet", "Calm", &err), 1) << err;
  const std::string text = qtest::read_file(scen_ + "/run1.gln");
  const size_t first = text.find("Scenario Note Subject: Inlet\nSeparation\nat the lip\n");
  const size_t second = text.find("Scenario Note Subject: Outlet\nCalm\n");
  ASSERT_NE(first, std::string::npos) << text;
  ASSERT_NE(second, std::string::npos) << text;
  EXPECT_LT(first, second);
  // rfind with position 0 can match only at the start, so this is a prefix test: the date line
  // opens the file.
  EXPECT_EQ(text.rfind("Scenario Note Date: ", 0), 0u) << text;
  const size_t eol = text.find('\n');
  const std::string zone_part = text.substr(eol - 5, 5);
  // The note carries the current date, so the offset depends on the season: -0800 in standard
  // time, -0700 in daylight time.
  EXPECT_TRUE(zone_part == "-0800" || zone_part == "-0700") << text;
  EXPECT_NE(text.find("Scenario Note Author: "), std::string::npos);
  EXPECT_NE(text.find("@"), std::string::npos);

  // Each row spoils one argument and leaves the others usable, so the message can be traced to a
  // single check. dir_.path() exists but holds no scenario file of its own name, which separates
  // it from the "none" row.
  struct {
    std::string dir;
    const char *subject, *text, *message;
  } bad[] = {{"", "s", "n", "Please enter a scenario directory to save the note to."},
             {"..", "s", "n", "Please enter a more complete directory name."},
             {dir_.file("none"), "s", "n", "The scenario directory doesn't exist. Pleasesave a scenario first."},
             {dir_.path(), "s", "n", "The scenario doesn't exist. Pleasesave a scenario first."},
             {scen_, "", "n", "Please enter a subject."},
             {scen_, "s", "", "Please enter a note."}};
  for (auto &k : bad) {
    EXPECT_EQ(note(k.dir.c_str(), k.subject, k.text, &err), -1) << k.message;
    EXPECT_NE(err.find(k.message), std::string::npos) << k.message << ": " << err;
  }
  EXPECT_EQ(qtest::read_file(scen_ + "/run1.gln"), text) << "refused notes write nothing";
}

// The lock needs a second process, because a lockf lock does not conflict with further locking by
// the process that owns it.
TEST_F(ScenarioNoteFile, ANoteFileLockedByAnotherProcessIsRefused) {
  const std::string path = scen_ + "/run1.gln";
  // held carries the child's lock result to the parent; release keeps the child, and so its lock,
  // alive until the parent has tried its note.
  int held[2], release[2];
  ASSERT_EQ(pipe(held), 0);
  ASSERT_EQ(pipe(release), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // No note has been written yet, so the child creates the file it locks.
    int fd = open(path.c_str(), O_RDWR | O_CREAT, 0644);
    char c = lockf(fd, F_LOCK, 0) == 0 ? 'y' : 'n';
    // Sent after the lock attempt, so the parent's read cannot return before the outcome is known.
    if (write(held[1], &c, 1) != 1) _exit(2);
    // Blocks until the parent writes its byte. Exiting then drops the lock.
    if (read(release[0], &c, 1) < 0) _exit(3);
    // _exit skips exit handlers and destructors, so the child does not run the parent's test
    // cleanup or flush its copied buffers.
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(read(held[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  std::string err;
  EXPECT_EQ(note(scen_.c_str(), "Locked", "Never written", &err), -1);
  EXPECT_NE(err.find("The note file is currently locked by another process."), std::string::npos)
      << err;
  ASSERT_EQ(write(release[1], "x", 1), 1);
  int status = 0;
  // Waiting for the exit guarantees the lock is gone before the last note is tried. A status of 2
  // or 3 would mean a pipe call failed in the child.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(qtest::read_file(path).find("Never written"), std::string::npos);
  for (int fd : {held[0], held[1], release[0], release[1]}) close(fd);
  // With the lock released the next note goes in.
  EXPECT_EQ(note(scen_.c_str(), "Free", "Written", &err), 1) << err;
  EXPECT_NE(qtest::read_file(path).find("Written"), std::string::npos);
}


// Fails only when asked to save and reports success in other modes.
int failing_section(FILE *, int mode) { return mode == BKUP_SCENARIO_SAVE ? -1 : 1; }

TEST(ScenarioFile, TheHeaderIsBigEndianAndAFailedSectionFailsTheWholeFile) {
  qtest::TempDir dir("qgls");
  const std::string path = dir.file("run.gls");
  const int keep_flprun = Flprun, keep_dl = Quivane_display_list;
  // Both globals get values the writer has to put back, so the two checks after the call can
  // detect a change left behind.
  Flprun = 1;  // playing, though no flipbook is loaded
  Quivane_display_list = 0;
  testing::internal::CaptureStderr();
  ASSERT_EQ(write_scenario_file(path.c_str(), 1, 0, 1), 1) << testing::internal::GetCapturedStderr();
  // The message in the assertion above is evaluated only on failure, so on success the capture is
  // still open here. It must be closed before the next one starts, as gtest allows one stderr
  // capture at a time.
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(Flprun, 1) << "put back after the sections";
  EXPECT_EQ(Quivane_display_list, 0) << "the session's own display mode is back";
  const std::string b = qtest::read_file(path);
  ASSERT_GT(b.size(), 20u);
  // Five 4-byte words, high byte first: 1, 1, 0, 1, 1. The explicit length of 20 is needed because
  // a string built from the bare literal would stop at its first zero byte.
  EXPECT_EQ(b.substr(0, 20), std::string("\0\0\0\1\0\0\0\1\0\0\0\0\0\0\0\1\0\0\0\1", 20));

  // A section that fails fails the file, and the scenario file already
  // there stays as it was.
  Bkup_section_fn kept = nullptr;
  // The table ends at an entry with an empty name. The handler is looked up before it is replaced,
  // so that it can be reinstalled afterwards.
  for (Bkup_section_rec *r = Bkup_tbl; r->name[0]; r++)
    if (std::string(r->name) == "query_view") kept = r->fn;
  ASSERT_EQ(bkup_section_install("query_view", failing_section), 1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(write_scenario_file(path.c_str(), 0, 0, 0), -1);
  const std::string err = testing::internal::GetCapturedStderr();
  // The section table is shared by the whole process, so the real handler goes back as soon as the
  // failing write is done.
  bkup_section_install("query_view", kept);
  EXPECT_NE(err.find("query_view"), std::string::npos) << err;
  EXPECT_EQ(qtest::read_file(path), b);
  // The single entry counted is run.gls itself.
  EXPECT_EQ(qtest::run_program({"/bin/sh", "-c", "ls " + dir.path() + " | wc -l"}).out, "1\n")
      << "no temporary file is left";
  Flprun = keep_flprun;
  Quivane_display_list = keep_dl;
}


TEST_F(ScenarioNoteFile, AViewIsAddedUnderItsDescriptionWithBlanksAsUnderscores) {
  std::string err;
  // Queues the answer to the description prompt. "Top side" becomes run1__Top_side.glv: the
  // scenario's name, two underscores, then the description.
  screen_console_script({"Top side"});
  testing::internal::CaptureStderr();
  EXPECT_EQ(scenario_save_view((scen_ + "/").c_str()), 1);
  err = testing::internal::GetCapturedStderr();
  struct stat st;
  EXPECT_EQ(stat((scen_ + "/run1__Top_side.glv").c_str(), &st), 0) << err;
  // No answer: nothing is written and nothing is said.
  screen_console_script({""});
  testing::internal::CaptureStderr();
  EXPECT_EQ(scenario_save_view(scen_.c_str()), -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr().find("ERROR"), std::string::npos);
  // A directory without its scenario file is refused.
  screen_console_script({"Front"});
  testing::internal::CaptureStderr();
  EXPECT_EQ(scenario_save_view(dir_.path().c_str()), -1);
  err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("The scenario doesn't exist. Pleasesave a scenario first."), std::string::npos)
      << err;
  // Empties the script so that no unused answer is left for a later test's prompt.
  screen_console_script({});
}

}  // namespace
