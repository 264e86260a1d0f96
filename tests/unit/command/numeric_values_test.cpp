// Hostile numbers on command lines: every numeric keyword (d and f rows) of
// every installed category, with NaN, the infinities and values at the ends
// of the float and int ranges in each of its places. A value that is not
// finite fails the line before any processor sees it, with a message naming
// the keyword and the value; a word that is no number fails the line with
// the processor's own message and then that refusal; a huge finite value
// runs without a fault; a whole number written with a fraction reads as
// the whole number; the converters refuse what a float or an int cannot
// carry.
#include <gtest/gtest.h>

#include <cctype>

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "client/command_dlog.h"
#include "command_fixture.h"

using namespace cmdtest;

namespace {

struct Hostile_value {
  const char *text;
  bool finite;
  const char *why;  // the end of the refusal of one not finite
};

const Hostile_value Hostile_values[] = {
    {"nan", false, "is not a number."},  {"-nan", false, "is not a number."},
    {"inf", false, "is not a number."},  {"-inf", false, "is not a number."},
    {"1e999", false, "is too large a number."},
    {"1e38", true, ""},  {"-2147483648", true, ""},  {"2147483647", true, ""},
};

struct Numeric_line {
  int cat;
  const Cmd_keyword_rec *row;
  std::string line;
  bool finite;
  std::string value;  // the hostile value the line holds
  std::string why;
};

// One line per numeric row, hostile value and place; the other places hold 1.
std::vector<Numeric_line> numeric_lines() {
  std::vector<Numeric_line> lines;
  for (int c = 0; c < CMD_NCATEGORIES; c++) {
    if (c == CMD_CAT_SHELL) continue;  // its rows are run through the shell
    const Cmd_keyword_rec *table = Cmds_cat[c].keywords;
    for (int r = 0; table && table[r].keyword[0]; r++) {
      const Cmd_keyword_rec &row = table[r];
      if ((row.type != 'd' && row.type != 'f') || row.nvalues < 1) continue;
      if (strchr(row.keyword, ' ')) continue;  // a name only the recorder writes, never typed
      for (const Hostile_value &h : Hostile_values)
        for (int place = 0; place < row.nvalues; place++) {
          std::string line = std::string(Cmds_cat[c].name) + " " + row.keyword;
          for (int i = 0; i < row.nvalues; i++) line += i == place ? std::string(" ") + h.text : " 1";
          lines.push_back({c, &row, line, h.finite, h.text, h.why});
        }
    }
  }
  return lines;
}

TEST(NumericValues, SweepReachesTheInstalledCategories) {
  // The tables come from app_init: the line that once killed the client is among them.
  bool found = false;
  for (const Numeric_line &l : numeric_lines())
    if (l.line == "view_transf: revolution_point nan 1 1") found = true;
  EXPECT_TRUE(found);
}

TEST(NumericValues, NotFiniteIsRefusedWithTheBadValueMessage) {
  cmd_select_reset();
  for (const Numeric_line &l : numeric_lines()) {
    if (l.finite) continue;
    SCOPED_TRACE(l.line);
    Command_proc_err = 0;
    testing::internal::CaptureStderr();
    int r = cmd_process(l.line.c_str());
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(r, -1);
    EXPECT_EQ(Command_proc_err, 1);
    // Only the refusal, naming the keyword and the value: no processor ran
    // to add a message of its own.
    // (a long message is broken at a blank)
    for (size_t k = 0; k + 1 < err.size(); k++)
      if (err[k] == '\n') err[k] = ' ';
    EXPECT_EQ(err, std::string("ERROR: ") + Cmds_cat[l.cat].name + " " + l.row->keyword +
                       " - Bad parameter: \"" + l.value + "\" " + l.why + "\n");
  }
}

// A value that is not a number at all fails the line, with whatever the
// keyword's processor says (its own message stays), and the last message
// names the category, the keyword and the value.
TEST(NumericValues, NotANumberIsRefusedNamingTheKeywordAndTheValue) {
  cmd_select_reset();
  for (const Numeric_line &l : numeric_lines()) {
    // (a row named by a number is a line of ids inside a selection block)
    if (l.value != "nan" || isdigit((unsigned char)l.row->keyword[0])) continue;
    for (const char *bad : {"abc", "1.5x"}) {
      std::string line = l.line;
      line.replace(line.find(" nan"), 4, std::string(" ") + bad);
      SCOPED_TRACE(line);
      Command_proc_err = 0;
      testing::internal::CaptureStderr();
      const int r = cmd_process(line.c_str());
      std::string err = testing::internal::GetCapturedStderr();
      for (size_t k = 0; k + 1 < err.size(); k++)
        if (err[k] == '\n') err[k] = ' ';
      cmd_select_reset();
      EXPECT_TRUE(r == -1 || Command_proc_err == 1);
      const std::string want = std::string("ERROR: ") + Cmds_cat[l.cat].name + " " +
                               l.row->keyword + " - Bad parameter: \"" + bad +
                               "\" is not a number.\n";
      EXPECT_TRUE(err.size() >= want.size() &&
                  err.compare(err.size() - want.size(), want.size(), want) == 0)
          << err;
    }
  }
}

// The huge finite lines really run (they change the views, tools, parts and
// settings), so they run in a child of their own; any fault or sanitizer
// report ends it with another status. Afterwards the child still executes
// a plain line.
void run_huge_finite_lines() {
  cmd_select_reset();
  for (const Numeric_line &l : numeric_lines()) {
    if (!l.finite) continue;
    fprintf(stderr, "line: %s\n", l.line.c_str());
    cmd_process(l.line.c_str());
    cmd_select_reset();
  }
  exit(cmd_process("command: delay 0") == CMD_CAT_COMMAND ? 0 : 3);
}

TEST(NumericValuesDeathTest, HugeFiniteValuesRunWithoutFault) {
  EXPECT_EXIT(run_huge_finite_lines(), ::testing::ExitedWithCode(0), "");
}

// Every d row given a whole number written with a fraction, as older
// record files write them, answers as it answers the number written whole:
// the same result and the same messages. Each pair runs in the child (the
// lines change the views, tools and parts); the child names the rows that
// differ and exits with 0 when none does.
void run_fraction_lines() {
  cmd_select_reset();
  int differ = 0;
  for (const Numeric_line &l : numeric_lines()) {
    if (l.row->type != 'd' || l.value != "nan") continue;
    std::string whole = l.line, fraction = l.line;
    whole.replace(whole.find(" nan"), 4, " 640");
    fraction.replace(fraction.find(" nan"), 4, " 640.000000");
    int r[2];
    std::string err[2];
    const std::string lines[2] = {whole, fraction};
    for (int k = 0; k < 2; k++) {
      // (the death test holds the capture of stderr: the messages go to a file)
      fflush(stderr);
      FILE *out = tmpfile();
      const int saved = dup(2);
      dup2(fileno(out), 2);
      Command_proc_err = 0;
      r[k] = cmd_process(lines[k].c_str());
      cmd_select_reset();
      fflush(stderr);
      dup2(saved, 2);
      close(saved);
      rewind(out);
      for (int c; (c = fgetc(out)) != EOF;) err[k] += (char)c;
      fclose(out);
    }
    if (r[0] != r[1] || err[0] != err[1]) {
      fprintf(stderr, "%s -> %d %s| %s -> %d %s\n", whole.c_str(), r[0], err[0].c_str(),
              fraction.c_str(), r[1], err[1].c_str());
      differ++;
    }
  }
  exit(differ == 0 ? 0 : 3);
}

TEST(NumericValuesDeathTest, AWholeNumberWrittenWithAFractionReadsAsTheWholeNumber) {
  EXPECT_EXIT(run_fraction_lines(), ::testing::ExitedWithCode(0), "");
}

// The converters on their own (an answered "??" reaches only them): with the
// test rows, a d row whose value a float rounds beyond an int and an f value
// that is not finite or beyond the float range fail as a value that does not parse.
TEST(NumericValues, ConvertersRefuseWhatTheyCannotCarry) {
  CategoryOverride part(CMD_CAT_PART);
  struct Case {
    int row;
    const char *text;
    int result;
    float value;
    const char *err;
  };
  static const Case cases[] = {
      {ROW_COUNT, "-2147483648", 1, -2147483648.0f, ""},
      {ROW_COUNT, "2147483520", 1, 2147483520.0f, ""},
      {ROW_COUNT, "640.000000", 1, 640.0f, ""},  // older record files write them so
      {ROW_COUNT, "2.9", 1, 2.0f, ""},
      {ROW_COUNT, "-2.9", 1, -2.0f, ""},
      {ROW_COUNT, "1.5e3", 1, 1500.0f, ""},
      {ROW_COUNT, "12abc", -1, 0, "ERROR: part: count - Bad parameter: \"12abc\" is not a number.\n"},
      {ROW_COUNT, "2147483647", -1, 0,
       "ERROR: part: count - Bad parameter: \"2147483647\" is out of range; it takes "
       "-2147483648\nto 2147483520.\n"},  // (a long message is broken at a blank)
      {ROW_COUNT, "2147483600", -1, 0,
       "ERROR: part: count - Bad parameter: \"2147483600\" is out of range; it takes "
       "-2147483648\nto 2147483520.\n"},
      {ROW_OPAQUENESS, "1e38", 1, 1e38f, ""},
      {ROW_OPAQUENESS, "nan", -1, 0,
       "ERROR: part: opaqueness - Bad parameter: \"nan\" is not a number.\n"},
      {ROW_OPAQUENESS, "-INF", -1, 0,
       "ERROR: part: opaqueness - Bad parameter: \"-INF\" is not a number.\n"},
      // beyond a float: an infinity
      {ROW_OPAQUENESS, "1e39", -1, 0,
       "ERROR: part: opaqueness - Bad parameter: \"1e39\" is too large a number.\n"},
      {ROW_OPAQUENESS, "0.5x", -1, 0,
       "ERROR: part: opaqueness - Bad parameter: \"0.5x\" is not a number.\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    float v[1] = {0};
    testing::internal::CaptureStderr();
    EXPECT_EQ(cmd_process_params(CMD_CAT_PART, c.row, c.text, v), c.result);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.err);
    if (c.result == 1) {
      EXPECT_EQ(v[0], c.value);
    }
  }
}

TEST(NumericValues, FiniteCheckReadsEveryWord) {
  struct Case {
    const char *text;
    int finite;
  };
  static const Case cases[] = {
      {"1 2.5 -3e38", 1}, {"ON 1 1 1", 1},  {"name file.dat", 1}, {"", 1},
      {"1 nan 0", 0},     {"1\tINF", 0},    {"nan(0x1)", 0},      {"0x1p200", 0},
      {"1e39", 0},        {"1 2 -1e400", 0}, {"nano", 0},          {"infinity", 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(cmd_numbers_finite(c.text), c.finite);
  }
}

TEST(NumericValues, IntOfAValueIsHeldAtTheIntLimits) {
  struct Case {
    float v;
    int i;
  };
  static const Case cases[] = {
      {2.9f, 2},         {-2.9f, -2},        {1e38f, INT_MAX},     {-1e38f, INT_MIN},
      {2147483648.0f, INT_MAX}, {2147483520.0f, 2147483520}, {-2147483648.0f, INT_MIN},
      {__builtin_nanf(""), 0},  {__builtin_inff(), INT_MAX},  {-__builtin_inff(), INT_MIN},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.v);
    EXPECT_EQ(cmd_value_int(c.v), c.i);
  }
}

}  // namespace
