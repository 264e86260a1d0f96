// The client's start-up as a user sees it: banner, installation and per-user
// directories, the usage text and the options that end the program; and, in
// this process on a real shell, the file check before a write and the
// command file played at the first expose.
#include <gtest/gtest.h>
// After gtest: X defines None.
#include <Xm/MessageB.h>
#include <Xm/ToggleB.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "app/options.h"
#include "client/file_select_comm.h"
#include "client/startup.h"
#include "client_proc.h"
#include "harness.h"
#include "ui/command_dialog.h"
#include "ui/general_windep.h"
#include "xt_shell.h"

namespace {

const char Banner[] = "\nThis is Quivane Client 7.1.0(a)\n---- -- ------- ======\n";
const char Note[] =
    "**NOTE** '.quivane7' directory not found in user\n"
    "home directory.  Created it.  This directory will\n"
    "contain Quivane environment and resource files.\n";
const char Usage_first[] = "USAGE: quivane7 [-c [machine name]] [-cm] [-case casefilename]\n";
const char Usage_last[] =
    "                 - are skyblue, plum, white, cyan, lightgray, turquoise.\n";

bool ends_with(const std::string &text, const std::string &tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

qtest::RunOptions client_options(const std::string &home, const char *quivane_home) {
  qtest::RunOptions o;
  o.env["HOME"] = home;
  if (quivane_home)
    o.env["QUIVANE7_HOME"] = quivane_home;
  else
    o.unset_env.push_back("QUIVANE7_HOME");
  return o;
}

std::vector<std::string> client_argv(const std::vector<std::string> &args) {
  std::vector<std::string> argv{qtest::client_bin()};
  argv.insert(argv.end(), args.begin(), args.end());
  return argv;
}

qtest::RunResult run_client(const std::vector<std::string> &args, const std::string &home,
                            const char *quivane_home) {
  return qtest::run_program(client_argv(args), client_options(home, quivane_home));
}

// Starts the client, which stays in its event loop once ready; what it wrote
// up to the ready line, and its end by SIGINT (the fatal-signal path, status 1).
qtest::RunResult run_until_ready(const std::vector<std::string> &args, const std::string &home,
                                 const char *quivane_home) {
  qtest::RunningProgram client(client_argv(args), client_options(home, quivane_home));
  qtest::RunResult r;
  client.wait_for_err("\n<Ready>\n", std::chrono::seconds(30));
  r.err = client.err();
  r.out = client.out();
  r.status = client.stop(SIGINT);
  return r;
}

int permission_bits(const std::string &path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return -1;
  return st.st_mode & 07777;
}

TEST(Startup, TildeHomeAndPerUserDirectoryOnFirstRunOnly) {
  qtest::TempDir home("qhome");
  ASSERT_EQ(symlink(qtest::source_home().c_str(), home.file("inst").c_str()), 0);
  auto first = run_until_ready({}, home.path(), "~/inst");
  EXPECT_EQ(first.status, 1) << first.err;
  EXPECT_EQ(first.err.rfind(Banner, 0), 0u) << first.err;
  EXPECT_NE(first.err.find("getenv(QUIVANE7_HOME) returned [~/inst]\r\n"), std::string::npos);
  EXPECT_EQ(qtest::count_of(first.err, Note), 1) << first.err;
  EXPECT_TRUE(ends_with(first.err, "\n<Ready>\n")) << first.err;

  mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(permission_bits(home.file(".quivane7")), (int)(0750 & ~mask));
  EXPECT_EQ(permission_bits(home.file(".quivane7/macros")), (int)(0750 & ~mask));

  auto second = run_until_ready({}, home.path(), "~/inst");
  EXPECT_EQ(second.status, 1) << second.err;
  EXPECT_EQ(qtest::count_of(second.err, "**NOTE**"), 0) << second.err;
  EXPECT_TRUE(ends_with(second.err, "\n<Ready>\n")) << second.err;
}

// Without an installation directory the main window finds no icons and the
// start ends with status 255.
TEST(Startup, UnsetInstallationVariable) {
  qtest::TempDir home("qhome");
  auto r = run_client({}, home.path(), nullptr);
  EXPECT_EQ(r.status, 255) << r.err;
  EXPECT_NE(r.err.find("getenv(QUIVANE7_HOME) returned NULL\r\n"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("* Error - Could not find icons to initialize    *\n"), std::string::npos)
      << r.err;
}

TEST(Startup, UnknownOptionsAreLeftToTheToolkit) {
  qtest::TempDir home("qhome");
  auto r = run_until_ready({"-geometry", "800x600+0+0", "-nb", "-xyz"}, home.path(),
                      qtest::source_home().c_str());
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.err.find("USAGE"), std::string::npos) << r.err;
}

TEST(Startup, HelpPrintsTheUsageText) {
  qtest::TempDir home("qhome");
  for (const char *option : {"-help", "-h", "-Z"}) {
    SCOPED_TRACE(option);
    auto r = run_client({option}, home.path(), qtest::source_home().c_str());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    size_t start = r.err.find(Usage_first);
    ASSERT_NE(start, std::string::npos) << r.err;
    std::string text = r.err.substr(start);
    EXPECT_TRUE(ends_with(text, Usage_last)) << text;
    EXPECT_EQ(qtest::count_of(text, "\n"), 54);
    EXPECT_NE(text.find("     -range10    - Use 10% palette ranges by default.\n"), std::string::npos);
    EXPECT_NE(text.find("     -help\t      - Prints this USAGE text.\n"), std::string::npos);
    EXPECT_EQ(r.err.find("<Ready>"), std::string::npos);
  }
}

// Options that end the program before anything is started.
TEST(Startup, FatalOptionsExitWithStatus1) {
  qtest::TempDir home("qhome");
  mkdir(home.file(".quivane7").c_str(), 0750);  // no note between the start-up lines
  struct Case {
    std::vector<std::string> args;
    std::string message;  // what standard error holds after the start-up lines
    bool then_usage;      // the usage text follows the message
  } cases[] = {
      {{"-timeout", "-5"}, "***> Bad timeout (seconds). Must be > -1", true},
      {{"-case", "data/"}, "ERROR: No Case file specified.\n", false},
      {{"-case", std::string(255, 'c')}, "ERROR: Case file name too long.\n", false},
      {{"-batch"},
       "ERROR: To use '-batch' you must run the \n       X-Windows(quivane7 -X) version of Quivane.\n",
       false},
      {{"-mgd", "a:0", "b:0"}, "ERROR: Max number of graphic displays(2) hit. Exiting...\n", false},
      {{"-mgd", std::string(100, 'd')}, "Max name of extra graphics display is 100. Exiting...\n",
       false},
      {{"-mgdpos", "-10-10"}, "Sorry negative locations are not supported at this time.\n", false},
      {{"-ports", "999"}, "***>  Bad server port number must be > 1000", true},
      {{"-portp", "5"}, "***>  Bad plotter port number must be > 1000", true},
      {{"-externalcmdport", "80"}, "***>  Bad external cmd port number must be > 1000", true},
      {{"-p"}, "", true},
      {{"-menuf", "-nb"}, "", true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
    auto r = run_client(c.args, home.path(), qtest::source_home().c_str());
    EXPECT_EQ(r.status, 1);
    std::string expected = c.message + (c.then_usage ? Usage_first : "");
    EXPECT_NE(r.err.find("\r\n" + expected), std::string::npos) << r.err;
    if (!c.then_usage) {
      EXPECT_TRUE(ends_with(r.err, c.message)) << r.err;
    }
    EXPECT_EQ(r.err.find("<Ready>"), std::string::npos);
  }
}

// Every option of the option table that takes a number, walked with values
// that are not a number of its range: each ends the start with a message
// naming the value, the usage text and status 1, before anything is started.
TEST(Startup, EveryNumericOptionRefusesWhatIsNotANumberOfItsRange) {
  qtest::TempDir home("qhome");
  mkdir(home.file(".quivane7").c_str(), 0750);
  size_t count = 0;
  const Option_rec *table = option_table(&count);
  std::vector<std::string> walked;
  for (size_t k = 0; k < count; k++) {
    const Option_rec &o = table[k];
    if (!o.number) continue;
    walked.push_back(o.name);
    struct Bad {
      std::string value;
      std::string message;  // what standard error holds before the usage text
    };
    auto named = [&o](const std::string &v) { return "'" + v + "' for " + o.name + ": "; };
    std::vector<Bad> bad;
    for (const char *v : {"abc", "nan", "", "1e999", "12abc", " 7", "99999999999999999999"})
      bad.push_back({v, named(v)});
    const std::string above = std::to_string(o.high + 1);
    bad.push_back({above, named(above)});
    // A number below the range, where the option takes a word beginning with "-".
    const std::string below = std::to_string(o.low - 1);
    if (o.low - 1 >= 0 || o.value == Option_value::any_next)
      bad.push_back({below, o.low_message ? o.low_message : named(below)});
    for (const Bad &b : bad) {
      SCOPED_TRACE(std::string(o.name) + " '" + b.value + "'");
      auto r = run_client({o.name, b.value}, home.path(), qtest::source_home().c_str());
      EXPECT_EQ(r.status, 1) << r.err;
      const size_t message = r.err.find(b.message);
      const size_t usage_at = r.err.find(Usage_first);
      EXPECT_NE(message, std::string::npos) << r.err;
      EXPECT_NE(usage_at, std::string::npos) << r.err;
      EXPECT_LT(message, usage_at) << r.err;
      EXPECT_EQ(r.err.find("<Ready>"), std::string::npos);
    }
  }
  std::string list;
  for (const std::string &n : walked) list += " " + n;
  printf("numeric options walked:%s\n", list.c_str());

  // The usage text's "#" options are all among them, so that an option
  // shown as taking a number is read as one.
  auto r = run_client({"-h"}, home.path(), qtest::source_home().c_str());
  size_t shown = 0;
  const std::regex numeric(R"((-[a-z_0-9]+) \[?#)");
  for (std::sregex_iterator m(r.err.begin(), r.err.end(), numeric), end; m != end; ++m) {
    const std::string name = (*m)[1];
    SCOPED_TRACE(name);
    EXPECT_NE(std::find(walked.begin(), walked.end(), name), walked.end());
    shown++;
  }
  EXPECT_GE(shown, 5u) << r.err;
}

// Every option of the option table that takes a word but not a number,
// walked with a word it must refuse: a word option with one a character
// longer than it takes, an option that reads its own words with the bad
// words listed here.  Each prints its message; the ones that end the start
// end it with status 1, and for the others "-batch" after them ends it
// (its message after the option's).  An option added to the table that
// takes a word without a bound, and an own option not listed here, fail.
TEST(Startup, EveryOptionThatTakesAWordRefusesABadOne) {
  qtest::TempDir home("qhome");
  mkdir(home.file(".quivane7").c_str(), 0750);
  const std::string batch = "ERROR: To use '-batch' you must run the \n";
  const std::string geometry = "***> Bad value '";
  struct Bad {
    std::vector<std::string> words;  // after the option
    std::string message;
    bool ends;  // the option itself ends the start
  };
  const std::map<std::string, std::vector<Bad>> own = {
      {"-mgd",
       {{{"a:0", "b:0"}, "ERROR: Max number of graphic displays(2) hit. Exiting...\n", true},
        {{std::string(100, 'd')}, "Max name of extra graphics display is 100. Exiting...\n", true}}},
      {"-mgdpos",
       {{{"abc"}, geometry + "abc' for -mgdpos: ", true},
        {{"nan"}, geometry + "nan' for -mgdpos: ", true},
        {{"0"}, geometry + "0' for -mgdpos: ", true},
        {{std::string(80, '9')}, geometry + std::string(80, '9') + "' for -mgdpos: ", true},
        {{"1e999"}, geometry + "1e999' for -mgdpos: ", true},
        {{"99999x99999+0+0"}, geometry + "99999x99999+0+0' for -mgdpos: ", true},
        {{"800x800+0+99999"}, geometry + "800x800+0+99999' for -mgdpos: ", true},
        {{"800x800+0"}, geometry + "800x800+0' for -mgdpos: ", true},
        {{"5x5+0+0"}, geometry + "5x5+0+0' for -mgdpos: ", true},
        {{"-10-10"}, "Sorry negative locations are not supported at this time.\n", true}}},
      {"-c", {{{std::string(256, 'm')}, "ERROR: Automatic connection machine name too long.\n", false}}},
      {"-fn", {{{std::string(99, 'f')}, "Font name too long. Ignoring.\n", false}}},
      {"-font", {{{std::string(99, 'f')}, "Font name too long. Ignoring.\n", false}}},
  };
  size_t count = 0;
  const Option_rec *table = option_table(&count);
  std::vector<std::string> walked;
  for (size_t k = 0; k < count; k++) {
    const Option_rec &o = table[k];
    if (o.value == Option_value::none || o.number) continue;
    SCOPED_TRACE(o.name);
    walked.push_back(o.name);
    std::vector<Bad> bad;
    if (o.value == Option_value::own) {
      const auto it = own.find(o.name);
      if (it == own.end()) {
        ADD_FAILURE() << o.name << " reads its own words: list the words it must refuse here";
        continue;
      }
      bad = it->second;
    } else if (!o.longest || !o.too_long) {
      ADD_FAILURE() << o.name << " takes a word without a bound or a message for a longer one";
      continue;
    } else {
      bad.push_back({{std::string(o.longest + 1, 'w')}, o.too_long, o.too_long_ends});
    }
    for (const Bad &b : bad) {
      SCOPED_TRACE(b.words[0].substr(0, 20));
      std::vector<std::string> args = {o.name};
      args.insert(args.end(), b.words.begin(), b.words.end());
      if (!b.ends) args.push_back("-batch");
      auto r = run_client(args, home.path(), qtest::source_home().c_str());
      EXPECT_EQ(r.status, 1) << r.err;
      const size_t message = r.err.find(b.message);
      ASSERT_NE(message, std::string::npos) << r.err;
      if (!b.ends) {
        EXPECT_NE(r.err.find(batch, message), std::string::npos) << r.err;
      }
      EXPECT_EQ(r.err.find("<Ready>"), std::string::npos);
    }
  }
  std::string list;
  for (const std::string &n : walked) list += " " + n;
  printf("word options walked:%s\n", list.c_str());
}

// With the main window up, writing over an existing file asks the user, and
// the answer is chkfil's result; a silent check does not ask.
TEST(StartupInProcess, OverwriteCheckAsksTheUser) {
  ASSERT_TRUE(qtest::xt_shell().ok);
  qtest::TempDir dir("qchk");
  std::string path = dir.file("exists.txt");
  qtest::write_file(path, "keep");
  const struct {
    const char *name;
    int report;
    int button;  // -1: no box expected
    int result;
  } cases[] = {{"Okay", 1, XmDIALOG_OK_BUTTON, 1},
               {"Cancel", 1, XmDIALOG_CANCEL_BUTTON, 0},
               {"silent", 0, -1, 1}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    std::string shown;
    if (c.button >= 0)
      qtest::xt_after(0, [&shown, &c] {  // from the wait's own loop
        shown = Warn_dialog && XtIsManaged(Warn_dialog) ? "managed" : "hidden";
        qtest::xt_activate(XmMessageBoxGetChild(Warn_dialog, c.button));
      });
    int mode = 1, report = c.report;
    EXPECT_EQ(chkfil(path.c_str(), &mode, &report), c.result);
    EXPECT_EQ(shown, c.button >= 0 ? "managed" : "");
    EXPECT_EQ(qtest::read_file(path), "keep");
  }
}

// The command file of -p plays at the first expose; afterwards the Command
// dialog's Play toggle is off again.
TEST(StartupInProcess, PlayedCommandFileLeavesThePlayToggleOff) {
  ASSERT_TRUE(qtest::xt_shell().ok);
  qtest::TempDir dir("qplayx");
  std::string file = dir.file("start.cmd");
  qtest::write_file(file, "VERSION 7.1\n");
  Cmd_line_play = 1;
  snprintf(Cmd_line_playfile, sizeof Cmd_line_playfile, "%s", file.c_str());
  main_execute_commandlinetasks();
  EXPECT_EQ(Cmd_line_play, 0);
  ASSERT_NE(Command_dialog, nullptr);
  ASSERT_NE(Cmd_play_tggl, nullptr);
  EXPECT_FALSE(XmToggleButtonGetState(Cmd_play_tggl));
}

}  // namespace
