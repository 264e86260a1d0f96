// The line processor: category and keyword look-up, continuation lines,
// selection blocks, length limits, comments, "interrupt:", parameter
// conversion, and the refusal of the categories not built yet.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>
#include <string>
#include <vector>

#include "anim/flipbook_cmds.h"
#include "anim/keyframe_cmds.h"
#include "state/state_cmdproc.h"
#include "anim/soltime.h"
#include "client/command_dlog.h"
#include "command_fixture.h"
#include "data/data_cmdproc.h"
#include "derived/clip_cmds.h"
#include "derived/contour_cmds.h"
#include "derived/devsrf_cmds.h"
#include "derived/elevsrf_cmds.h"
#include "derived/iso_cmds.h"
#include "derived/profile_cmds.h"
#include "derived/subset_cmds.h"
#include "flow/tensor_cmds.h"
#include "flow/trace_cmds.h"
#include "flow/traceanim_cmds.h"
#include "flow/vctarrow_cmds.h"
#include "interact/tools.h"
#include "state/prefs.h"
#include "view/view_cmdproc.h"
#include "render/render_cmdproc.h"
#include "parts/parts_cmdproc.h"
#include "variables/var_extcfd.h"
#include "variables/variables_cmdproc.h"
#include "palette/annot_cmds.h"
#include "palette/fncedt_dlog.h"
#include "palette/numformat.h"
#include "output/savegeom.h"
#include "query/plot_cmds.h"
#include "query/probe_cmds.h"
#include "query/query_ent_cmds.h"
#include "query/show_info.h"

using namespace cmdtest;

namespace {

// Feeds text lines to cmd_process and checks its result and what the category's processor was
// handed. The fixture overrides the part: category, so a line that gets through appears in Calls
// with its keyword, row, id, parameters and selected ids, while a refused line adds no call and
// gives -1. State lasts from line to line: Cmd_passcat holds the category that a line without one
// continues, and an open selection block holds ids until its end. SetUp clears both, so tests do
// not depend on their order. The CmdTable tests skip the override and use the real table,
// Cmds_cat.
class CmdProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    // A block left open by an earlier test would make cmd_process refuse every line here that is
    // not a line of ids.
    cmd_select_reset();
    // With no remembered category, a continuation line cannot fall back on the one an earlier test
    // used.
    Cmd_passcat[0] = '\0';
    Command_proc_err = 0;
  }
  // Runs even when an ASSERT ends the test halfway through a block, so the block does not leak
  // into the next test.
  void TearDown() override { cmd_select_reset(); }
  // As a member it is built before SetUp and destroyed after TearDown, so the override covers the
  // whole test body.
  CategoryOverride part_{CMD_CAT_PART};
};

// The result of a good line is the index of its category in Cmds_cat, not a plain success flag.
// The look-up ignores case, but the processor gets category and keyword as they were typed.
TEST_F(CmdProcess, FindsCategoryAndKeywordWithoutRegardToCase) {
  EXPECT_EQ(cmd_process("PART: Visible ON"), CMD_CAT_PART);
  ASSERT_EQ(Calls.size(), 1u);
  const Call &c = Calls[0];
  EXPECT_EQ(c.line, "PART: Visible ON");
  EXPECT_EQ(c.category, "PART:");
  EXPECT_EQ(c.keyword, "Visible");
  EXPECT_EQ(c.params, "ON");
  // The row is the keyword's place in the category's table, and the id is a separate number which
  // that row carries for the processor.
  EXPECT_EQ(c.row, ROW_VISIBLE);
  EXPECT_EQ(c.id, 5);
  EXPECT_FALSE(c.alternate);
  // The typed spelling is what stays behind for continuation lines, not the table's "part:".
  EXPECT_STREQ(Cmd_passcat, "PART:");
}

// A continuation line is not split into keyword and parameters. Its whole text arrives as the
// keyword, so "opaqueness 0.5" matches no row and has empty parameters, although opaqueness is a
// keyword of this category.
TEST_F(CmdProcess, LineWithoutCategoryContinuesThePreviousOne) {
  cmd_process("part: visible ON");
  EXPECT_EQ(cmd_process("opaqueness 0.5"), CMD_CAT_PART);
  // A word with a colon that is no category also continues it.
  EXPECT_EQ(cmd_process("nosuch: thing"), CMD_CAT_PART);
  ASSERT_EQ(Calls.size(), 3u);
  EXPECT_EQ(Calls[1].keyword, "opaqueness 0.5");
  // Taken from the first line through Cmd_passcat, in the lower case in which it was typed there.
  EXPECT_EQ(Calls[1].category, "part:");
  EXPECT_EQ(Calls[1].row, CMD_NOT_FOUND);
  EXPECT_EQ(Calls[1].id, CMD_NOT_FOUND);
  EXPECT_EQ(Calls[1].params, "");
  EXPECT_EQ(Calls[2].keyword, "nosuch: thing");
}

// Here the line names its category, so the text is split as usual: "frobnicate" is the keyword and
// "1 2" the parameters. cmd_process itself does not refuse the unknown word; that is left to the
// processor, and the one used here accepts it.
TEST_F(CmdProcess, UnknownKeywordReachesTheProcessorAsNotFound) {
  EXPECT_EQ(cmd_process("part: frobnicate 1 2"), CMD_CAT_PART);
  ASSERT_EQ(Calls.size(), 1u);
  EXPECT_EQ(Calls[0].row, CMD_NOT_FOUND);
  EXPECT_EQ(Calls[0].params, "1 2");
}

// The row of the keyword decides which of a category's two processors, proc or alt_proc, gets the
// line.
TEST_F(CmdProcess, SlotOneRowsGoToTheAlternateProcessor) {
  cmd_process("part: alt");
  ASSERT_EQ(Calls.size(), 1u);
  EXPECT_TRUE(Calls[0].alternate);
  EXPECT_EQ(Calls[0].id, 11);
}

// The processor hears nothing of the block until select_end, which then brings the ids of all the
// lines in the order they were given.
TEST_F(CmdProcess, SelectionBlockGivesOneCallWithAllIds) {
  // The 7 after select_begin is not an id of the block: the list checked below starts at 1.
  EXPECT_EQ(cmd_process("part: select_begin 7"), CMD_CAT_PART);
  // A line of ids taken into the block gives 0, neither a category index nor the -1 of a refusal.
  EXPECT_EQ(cmd_process("1 2 3"), 0);
  // Tabs and runs of blanks separate ids just as a single blank does.
  EXPECT_EQ(cmd_process("\t4    5"), 0);
  EXPECT_TRUE(Calls.empty());
  EXPECT_EQ(cmd_process("part: select_end"), CMD_CAT_PART);
  ASSERT_EQ(Calls.size(), 1u);
  EXPECT_EQ(Calls[0].keyword, "select_end");
  EXPECT_EQ(Calls[0].ids, (std::vector<int>{1, 2, 3, 4, 5}));
  // The list is emptied once the processor has it.
  cmd_process("part: visible OFF");
  // An ordinary line after the block must not inherit its ids, or it would act on a selection that
  // has already been used.
  EXPECT_TRUE(Calls.back().ids.empty());
}

// Inside an open block a line that is not a line of ids is refused, naming
// the block, and runs nothing; the block and its ids stay for its end.
TEST_F(CmdProcess, InsideABlockOnlyIdLinesAreTaken) {
  cmd_process("part: select_begin");
  cmd_process("1 2");
  // Each line fails in its own way: a good command, another category, an unknown category, an id
  // followed by a word, a keyword one letter too long, and a number too large for a 32-bit int.
  // The long keyword has a message of its own in LengthLimits, so getting the block message here
  // shows that the block is checked first.
  for (const char *line : {"part: visible ON", "view: select_all", "nosuch: 3", "3 x",
                           "part: abcdefghijklmnopqrstuvwx", "99999999999"}) {
    SCOPED_TRACE(line);
    // Cleared for each line, so that the check at the end of the loop shows this very line setting
    // the flag.
    Command_proc_err = 0;
    testing::internal::CaptureStderr();
    EXPECT_EQ(cmd_process(line), -1);
    std::string err = testing::internal::GetCapturedStderr();
    // Long messages are broken over several lines. Turning the breaks into blanks lets the text be
    // searched as one sentence, wherever the breaks fall.
    std::replace(err.begin(), err.end(), '\n', ' ');
    EXPECT_NE(err.find("ERROR: The line \"" + std::string(line) +
                       "\" was not run: a selection block is open (part: select_begin without "
                       "its select_end), and only lines of ids may come before \"part: "
                       "select_end\"."),
              std::string::npos)
        << err;
    EXPECT_EQ(Command_proc_err, 1);
  }
  EXPECT_TRUE(Calls.empty());
  // The block has outlived six refusals: this id joins the 1 and 2 given before them, and
  // select_end delivers 1, 2, 3.
  EXPECT_EQ(cmd_process(" 3"), 0);
  EXPECT_EQ(cmd_process("part: select_end"), CMD_CAT_PART);
  ASSERT_EQ(Calls.size(), 1u);
  EXPECT_EQ(Calls[0].ids, (std::vector<int>{1, 2, 3}));
}

// An error left by earlier lines would otherwise still be set when the block's own lines run, and
// could not be told from a failure within the block.
TEST_F(CmdProcess, SelectBeginClearsTheGroupError) {
  Command_proc_err = 1;
  cmd_process("part: select_begin");
  EXPECT_EQ(Command_proc_err, 0);
}

TEST_F(CmdProcess, SelectResetEndsAnUnfinishedBlock) {
  cmd_process("part: select_begin");
  cmd_process("8 9");
  testing::internal::CaptureStderr();
  // The result tells whether a block was open: 1 here, and 0 at the end of this test, where
  // select_end has already closed the last one.
  EXPECT_EQ(cmd_select_reset(), 1);
  std::string err = testing::internal::GetCapturedStderr();
  // The 2 in the message counts the ids 8 and 9 from the line above, not the number of lines.
  EXPECT_EQ(err,
            "ERROR: A selection was begun (select_begin) but never ended (select_end); its 2 id(s)\n"
            "were dropped.\n");
  // Lines run again, and a later block does not carry the dropped ids.
  cmd_process("part: visible ON");
  ASSERT_EQ(Calls.size(), 1u);
  cmd_process("part: select_begin");
  cmd_process("3");
  cmd_process("part: select_end");
  EXPECT_EQ(Calls.back().ids, std::vector<int>{3});
  EXPECT_EQ(cmd_select_reset(), 0);
}

// If the interrupt left the block open, the line after it would be refused and Calls would stay
// empty. What the interrupt prints is captured only to keep it out of the test's output.
TEST_F(CmdProcess, PlaybackInterruptClosesAnOpenBlock) {
  cmd_process("part: select_begin");
  testing::internal::CaptureStderr();
  cmd_playinterrupt();
  testing::internal::GetCapturedStderr();
  cmd_process("part: visible ON");
  EXPECT_EQ(Calls.size(), 1u);
}

TEST_F(CmdProcess, CommentsAndInterrupt) {
  // A comment has a result of its own, -100, so a caller can tell it from a line that ran and from
  // one that failed.
  EXPECT_EQ(cmd_process("# part: visible ON"), -100);
  EXPECT_TRUE(Calls.empty());
  Play_file_no_update = 1;
  // "INTERRUPT:" gives -1 like a failed line although nothing went wrong, and it also switches
  // Play_file_no_update off. No processor is called for it.
  EXPECT_EQ(cmd_process("INTERRUPT:"), -1);
  EXPECT_EQ(Play_file_no_update, 0);
  EXPECT_TRUE(Calls.empty());
}

// One line at or just past a limit. The result also fixes the number of calls expected: none for
// -1, otherwise one.
struct LimitCase {
  const char *what;
  std::string line;
  int result;
  const char *message;  // expected error box text, or null
};

// Each limit is tried in a pair, the longest text accepted and one character more. A keyword after
// a category may have 23 characters, a parameter list 285, and a continuation line, whose whole
// text is the keyword, 279.
TEST_F(CmdProcess, LengthLimits) {
  const std::string p285(285, 'x'), p286(286, 'x');
  // The leading "k" counts towards the length: 1 + 278 gives 279 and 1 + 279 gives 280. With no
  // colon in the text, the line can only continue a category.
  const std::string c279 = "k" + std::string(278, 'y'), c280 = "k" + std::string(279, 'y');
  const LimitCase cases[] = {
      {"keyword of 23", "part: abcdefghijklmnopqrstuvw", CMD_CAT_PART, nullptr},
      {"keyword of 24", "part: abcdefghijklmnopqrstuvwx", -1,
       "ERROR: The length of this command is > the maximum command string allowed.\n"},
      {"parameters of 285", "part: opaqueness " + p285, CMD_CAT_PART, nullptr},
      {"parameters of 286", "part: opaqueness " + p286, -1,
       "ERROR: Parameter list is greater than the maximum possible.\n"},
      {"continuation of 279", c279, CMD_CAT_PART, nullptr},
      {"continuation of 280", c280, -1,
       "ERROR: The length of this command is > the maximum command string allowed.\n"},
  };
  // Sets the category to be continued directly, so the continuation rows do not depend on the rows
  // before them.
  strcpy(Cmd_passcat, "part:");
  for (const LimitCase &c : cases) {
    Calls.clear();
    testing::internal::CaptureStderr();
    int r = cmd_process(c.line.c_str());
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(r, c.result) << c.what;
    // A line that is too long is refused whole. It is not cut to the limit and passed on, which
    // would run a command nobody gave.
    EXPECT_EQ(Calls.size(), c.result == -1 ? 0u : 1u) << c.what;
    // A row without a message expects silence, so an accepted line that printed a warning would
    // fail here.
    EXPECT_EQ(err, c.message ? c.message : "") << c.what;
  }
}

// A control character (but tab) anywhere in a line refuses it before any
// processor or driven client sees it: a line feed would split the line in
// the record files.
TEST_F(CmdProcess, ControlCharactersRefuseTheLine) {
  // Characters are counted from 1 over the whole line: "part: visible ON" has 16, which puts the
  // line feed at 17. The last row is a comment, and it gives -1 instead of -100, so the check
  // comes before comments are set aside.
  struct Case {
    std::string line;
    const char *message;
  } cases[] = {
      {"part: visible ON\nfile: quit", "(code 10 at character 17)"},
      {"part: description a\rb", "(code 13 at character 20)"},
      {"part: description \x1b[31m", "(code 27 at character 19)"},
      {"# a comment\x07", "(code 7 at character 12)"},
  };
  for (const Case &c : cases) {
    Calls.clear();
    Command_proc_err = 0;
    testing::internal::CaptureStderr();
    EXPECT_EQ(cmd_process(c.line.c_str()), -1) << c.message;
    std::string err = testing::internal::GetCapturedStderr();
    // The message may be broken over lines, so the breaks become blanks before the search.
    std::replace(err.begin(), err.end(), '\n', ' ');
    EXPECT_NE(err.find(std::string("ERROR: The command line holds a control character ") +
                       c.message),
              std::string::npos)
        << err;
    EXPECT_TRUE(Calls.empty()) << c.message;
    EXPECT_EQ(Command_proc_err, 1) << c.message;
  }
  Command_proc_err = 0;
  EXPECT_EQ(cmd_process("part: visible\tON"), CMD_CAT_PART);  // a tab is no control here
}

// Uses no fixture, so it resets the selection itself and overrides the part: slot with a name of
// 26 letters. A word of 27 before the colon is not looked up as a category; the line continues the
// previous one and its whole text, colon included, becomes the keyword.
TEST(CmdProcessCategoryWord, TwentySixCharactersBeforeTheColonAreLookedUp) {
  cmd_select_reset();
  CategoryOverride longname(CMD_CAT_PART, "abcdefghijklmnopqrstuvwxyz:");
  EXPECT_EQ(cmd_process("abcdefghijklmnopqrstuvwxyz: visible ON"), CMD_CAT_PART);
  ASSERT_EQ(Calls.size(), 1u);
  EXPECT_EQ(Calls[0].row, ROW_VISIBLE);
  cmd_process("abcdefghijklmnopqrstuvwxyzz: visible ON");  // 27: a continuation line
  ASSERT_EQ(Calls.size(), 2u);
  EXPECT_EQ(Calls[1].row, CMD_NOT_FOUND);
  EXPECT_EQ(Calls[1].keyword, "abcdefghijklmnopqrstuvwxyzz: visible ON");
}

// Proc_result is what the overriding processor returns. Its -1 becomes the result of the whole
// line in place of the category index.
TEST_F(CmdProcess, ProcessorFailureFailsTheLine) {
  Proc_result = -1;
  EXPECT_EQ(cmd_process("part: visible ON"), -1);
}

// ---- parameter conversion ----------------------------------------------------

TEST_F(CmdProcess, NumericParameters) {
  // Starts at zero, so a value that was not converted would show up in the comparisons below.
  float v[3] = {0, 0, 0};
  // The row tells how many numbers are needed and of what type; colour takes three. They are
  // written to v in order, any run of blanks separates them, and 1 means success.
  EXPECT_EQ(cmd_process_params(CMD_CAT_PART, ROW_COLOUR, "0.25   1e2 -3", v), 1);
  EXPECT_FLOAT_EQ(v[0], 0.25f);
  EXPECT_FLOAT_EQ(v[1], 100.0f);
  EXPECT_FLOAT_EQ(v[2], -3.0f);
  EXPECT_EQ(cmd_process_params(CMD_CAT_PART, ROW_COUNT, "42", v), 1);
  EXPECT_FLOAT_EQ(v[0], 42.0f);
  EXPECT_EQ(cmd_process_params(CMD_CAT_PART, ROW_VISIBLE, "on", v), 1);
  EXPECT_FLOAT_EQ(v[0], 1.0f);
  // Any text but a number fails on a numeric row, but an ON/OFF row takes "yes" without complaint
  // and gives 0, the same as off. v[0] was 1 from the call before, so the 0 really was written.
  EXPECT_EQ(cmd_process_params(CMD_CAT_PART, ROW_VISIBLE, "yes", v), 1);
  EXPECT_FLOAT_EQ(v[0], 0.0f);

  testing::internal::CaptureStderr();
  EXPECT_EQ(cmd_process_params(CMD_CAT_PART, ROW_COUNT, "many", v), -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "ERROR: part: count - Bad parameter: \"many\" is not a number.\n");
  testing::internal::CaptureStderr();
  EXPECT_EQ(cmd_process_params(CMD_CAT_PART, ROW_COLOUR, "1 2", v), -1);  // a float short
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "ERROR: part: colour - Bad parameter: a number is needed.\n");
  testing::internal::CaptureStderr();
  // The options of shade are words, which this function does not convert. They go through
  // cmd_process_strparams, and asking for them here is reported as an internal error, not as a bad
  // parameter.
  EXPECT_EQ(cmd_process_params(CMD_CAT_PART, ROW_SHADE, "flat", v), -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Internal Quivane error: bad partype value for this command: shade.\n");
}

TEST_F(CmdProcess, OptionKeywords) {
  // The result is the position of the word among the row's options: off is 0 and gouraud 1,
  // whatever the case. Since 0 is a good answer, a caller must test for -1 and not for zero.
  EXPECT_EQ(cmd_process_strparams("GOURAUD", CMD_CAT_PART, ROW_SHADE), 1);
  EXPECT_EQ(cmd_process_strparams("off", CMD_CAT_PART, ROW_SHADE), 0);
  testing::internal::CaptureStderr();
  EXPECT_EQ(cmd_process_strparams("phong", CMD_CAT_PART, ROW_SHADE), -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR: part: shade -> Incorrect parameter.\n");
  testing::internal::CaptureStderr();
  // count has no option words at all, so the fault lies with the caller and the message differs
  // from the one for a wrong word.
  EXPECT_EQ(cmd_process_strparams("x", CMD_CAT_PART, ROW_COUNT), -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "cmd_process_strparam: Internal Quivane command process error.\n");
}

TEST_F(CmdProcess, QuestionWithoutAnswerFails) {
  float v[1];
  testing::internal::CaptureStderr();
  EXPECT_EQ(cmd_process_params(CMD_CAT_PART, ROW_COUNT, "??Delay in seconds", v), -1);
  EXPECT_EQ(cmd_process_strparams("??Shading\\ntype", CMD_CAT_PART, ROW_SHADE), -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "ERROR: No value entered.  Error processing commands.\n"
            "ERROR: No value entered.  Error processing commands.\n");
}

// ---- the real table ----------------------------------------------------------

// The annotation categories refuse an unknown keyword with their own
// message and leave the flag alone; null for any other processor.
static const char *annotation_refusal(Cmd_proc_fn proc) {
  // The messages lack the "ERROR: " in front and the line feed behind, which the caller adds
  // before it compares.
  const struct {
    Cmd_proc_fn proc;
    const char *message;
  } rows[] = {{annot_cmdproc, "annotation: The command does not exist."},
              {annot_text_cmdproc, "Illegal text annotation command."},
              {annot_line_cmdproc, "Illegal line annotation command."},
              {annot_logo_cmdproc, "Illegal logo annotation command."},
              {annot_lgnd_cmdproc, "Illegal legend annotation command."}};
  for (const auto &row : rows)
    if (row.proc == proc) return row.message;
  return nullptr;
}

// Sends one unknown keyword to each category of the real table except shell: and compares what its
// processor says. A new category whose processor has its own wording needs a branch here; without
// one it falls to the last branch and must answer "Bad parameter".
TEST(CmdTable, EveryCategoryIsWiredAndUnbuiltOnesRefuse) {
  cmd_select_reset();
  int n = 0;
  for (; Cmds_cat[n].name[0]; n++) {
    const Cmd_category_rec &c = Cmds_cat[n];
    SCOPED_TRACE(c.name);
    // An ASSERT and not an EXPECT, because the lines below go on to use this record and call
    // through it.
    ASSERT_TRUE(c.proc && c.alt_proc && c.special_rec && c.refresh && c.keywords);
    EXPECT_EQ(cmd_find_category(c.name), n);  // names are unique
    if (n == CMD_CAT_SHELL) continue;          // would run "frobnicate" through the shell
    std::string line = std::string(c.name) + " frobnicate";
    // Cleared for each category, since some of them are expected to leave the flag at 0.
    Command_proc_err = 0;
    testing::internal::CaptureStderr();
    int r = cmd_process(line.c_str());
    std::string err = testing::internal::GetCapturedStderr();
    // Whatever its processor says first, a keyword the category has not is
    // named last.
    if (c.proc != cmd_test_proc) {
      // cmd_process puts this line after the processor's own message. It is checked and then cut
      // off, so the branches below compare only what the processor itself printed.
      const std::string named = "ERROR: " + std::string(c.name) + " frobnicate - There is no such keyword.\n";
      // Must stop the test: with a shorter text the subtraction of sizes below would wrap round to
      // a huge number.
      ASSERT_GE(err.size(), named.size()) << err;
      EXPECT_EQ(err.substr(err.size() - named.size()), named) << err;
      err.erase(err.size() - named.size());
    }
    if (c.proc == cmd_test_proc) {
      // "test:" too: a line naming no developer keyword only gets the echo.
      EXPECT_EQ(Command_proc_err, 0) << err;
      EXPECT_EQ(err.find("ERROR"), std::string::npos) << err;
      // The placeholder accepts whatever it is given, so the line succeeds and gives the
      // category's own index.
      EXPECT_EQ(r, n);
    } else if (n == CMD_CAT_COMMAND) {
      // Only the message is checked here. The -1 for this same line is checked by the
      // SettingsKeywords test of the command: category.
      EXPECT_EQ(err, "ERROR: command: The command does not exist.\n");
    } else if (c.proc == var_cmdproc) {
      EXPECT_EQ(r, -1);
      EXPECT_EQ(Command_proc_err, 1);
      EXPECT_EQ(err, "ERROR: variables: Command does not exist.\n");
    } else if (c.proc == varcfd_cmdproc) {
      EXPECT_EQ(r, -1);
      EXPECT_EQ(Command_proc_err, 1);
      EXPECT_EQ(err, "ERROR: varextcfd: Command does not exist.\n");
    } else if (c.proc == connect_cmdproc) {
      EXPECT_EQ(r, -1);
      EXPECT_EQ(Command_proc_err, 1);
      EXPECT_EQ(err, "ERROR: connect: Bad command for this category.\n");
    } else if (c.proc == case_cmdproc) {
      EXPECT_EQ(r, -1);
      EXPECT_EQ(Command_proc_err, 1);
      EXPECT_EQ(err, "ERROR: case: The command does not exist.\n");
    } else if (c.proc == entlbl_cmdproc) {
      EXPECT_EQ(r, -1);
      EXPECT_EQ(Command_proc_err, 1);
      EXPECT_EQ(err, "ERROR: annot_entlbl: The command does not exist.\n");
    } else if (c.proc == databld_cmdproc) {
      EXPECT_EQ(r, -1);
      EXPECT_EQ(Command_proc_err, 1);
      EXPECT_EQ(err, "ERROR: data_partbuild: Bad command for this category.\n");
    } else if (c.proc == part_cmdproc) {
      EXPECT_EQ(r, -1);
      EXPECT_EQ(Command_proc_err, 1);
      // The part processor fails and sets the flag but prints nothing itself, so nothing is left
      // once the closing line is cut off.
      EXPECT_EQ(err, "");
    } else if (c.proc == model_cmdproc || c.proc == iso_cmdproc || c.proc == clip_cmdproc ||
               c.proc == subset_cmdproc || c.proc == devsrf_cmdproc ||
               c.proc == contour_cmdproc || c.proc == profile_cmdproc ||
               c.proc == elevsrf_cmdproc || c.proc == vctarrow_cmdproc ||
               c.proc == tensor_cmdproc || c.proc == trace_cmdproc) {
      EXPECT_EQ(r, -1);
      EXPECT_EQ(Command_proc_err, 1);
      EXPECT_EQ(err, "ERROR: Illegal command.\n");
    } else if (c.proc == traceanim_cmdproc) {
      EXPECT_EQ(r, -1);
      EXPECT_EQ(Command_proc_err, 1);
      EXPECT_EQ(err, "ERROR: anim_traces: The command does not exist.\n");
    } else if (c.proc == data_cmdproc) {
      EXPECT_EQ(r, -1);
      EXPECT_EQ(Command_proc_err, 1);
      EXPECT_EQ(err, "ERROR: data: Bad command for this category.\n");
    } else if (c.proc == viewp_cmdproc) {
      EXPECT_EQ(r, -1);
      // The flag is left unchecked for this processor, as it is for view_transf: below.
      EXPECT_EQ(err, "ERROR: Illegal viewport command.\n");
    } else if (c.proc == frame_cmdproc) {  // frames
      EXPECT_EQ(r, -1);
      EXPECT_EQ(Command_proc_err, 1);
      EXPECT_EQ(err, "ERROR: Illegal frame command.\n");
    } else if (c.proc == view_cmdproc || c.proc == prefs_cmdproc) {
      EXPECT_EQ(r, -1);
      EXPECT_EQ(Command_proc_err, 1);
      EXPECT_EQ(err, "ERROR: The command does not exist.\n");
    } else if (c.proc == transf_cmdproc) {
      EXPECT_EQ(r, -1);
      EXPECT_EQ(err, "ERROR: view_transf: The command does not exist.\n");
    } else if (c.proc == format_cmdproc) {  // its own message, the line failed without the flag
      EXPECT_EQ(r, -1);
      EXPECT_EQ(Command_proc_err, 0);
      EXPECT_EQ(err, "ERROR: Illegal format command.\n");
    } else if (const char *own = annotation_refusal(c.proc)) {
      EXPECT_EQ(r, -1);
      EXPECT_EQ(Command_proc_err, 0);
      // The branch is entered only when the look-up finds a message. For any other processor it
      // gives null and the chain goes on.
      EXPECT_EQ(err, std::string("ERROR: ") + own + "\n");
    } else if (c.proc == tools_cmdproc) {
      EXPECT_EQ(r, -1);
      EXPECT_EQ(Command_proc_err, 1);
      EXPECT_EQ(err, "ERROR: The command does not exist.\n");
    } else if (c.proc == file_cmdproc) {
      EXPECT_EQ(r, -1);
      EXPECT_EQ(Command_proc_err, 1);
      EXPECT_EQ(err, "ERROR: file: The command does not exist.\n");
    } else if (c.proc == fncedt_cmdproc) {
      EXPECT_EQ(r, -1);
      EXPECT_EQ(Command_proc_err, 1);
      EXPECT_EQ(err, "ERROR: function: The command does not exist.\n");
    } else if (c.proc == soltime_cmdproc) {
      EXPECT_EQ(r, -1);
      EXPECT_EQ(Command_proc_err, 1);
      EXPECT_EQ(err, "ERROR: solution_time: The command does not exist.\n");
    } else if (c.proc == keyf_cmdproc || c.proc == keyfrec_cmdproc || c.proc == keyfvwin_cmdproc) {
      EXPECT_EQ(r, -1);
      EXPECT_EQ(Command_proc_err, 1);
      // Three processors share this wording and differ only in the category name, which brings its
      // own colon.
      EXPECT_EQ(err, "ERROR: " + std::string(c.name) + " The command does not exist.\n");
    } else if (c.proc == intrprobeq_cmdproc) {
      EXPECT_EQ(r, -1);
      EXPECT_EQ(Command_proc_err, 1);
      EXPECT_EQ(err, "ERROR: query_interact: Command does not exist.\n");
    } else if (c.proc == query_info_cmdproc) {
      EXPECT_EQ(r, -1);
      EXPECT_EQ(Command_proc_err, 1);
      EXPECT_EQ(err, "ERROR: show_info: The command does not exist.\n");
    } else if (c.proc == savegeom_cmdproc) {
      EXPECT_EQ(r, -1);
      EXPECT_EQ(Command_proc_err, 1);
      EXPECT_EQ(err, "ERROR: savegeom: The command does not exist.\n");
    } else if (c.proc == intrflipb_cmdproc) {
      EXPECT_EQ(r, -1);
      EXPECT_EQ(Command_proc_err, 1);
      EXPECT_EQ(err, "ERROR: intrflipb_cmdproc: The command does not exist.\n");
    } else if (c.proc == intrquery_cmdproc || c.proc == plot_cmdproc ||
               c.proc == plotcrv_cmdproc) {
      EXPECT_EQ(r, -1);
      EXPECT_EQ(Command_proc_err, 1);
      // The word fits between "Illegal " and "command.", so it carries its own trailing blank, and
      // the query processor's empty text leaves "Illegal command.".
      const std::string what = c.proc == intrquery_cmdproc ? ""
                               : c.proc == plot_cmdproc    ? "plot "
                                                           : "curve ";
      EXPECT_EQ(err, "ERROR: Illegal " + what + "command.\n");
    } else {
      EXPECT_EQ(r, -1);
      EXPECT_EQ(Command_proc_err, 1);
      // What is left over uses one common refusal, which names category and keyword.
      EXPECT_EQ(err, "ERROR: " + std::string(c.name) + " frobnicate - Bad parameter\n");
    }
  }
  // The loop stopped at the empty name that ends the table, so n is the number of categories found
  // and must agree with the constant.
  EXPECT_EQ(n, CMD_NCATEGORIES);
  // Category numbers are positions in this table, so a row inserted in the middle would shift
  // those after it. Three positions are pinned to catch that.
  EXPECT_STREQ(Cmds_cat[9].name, "part:");
  EXPECT_STREQ(Cmds_cat[36].name, "command:");
  EXPECT_STREQ(Cmds_cat[56].name, "tensor:");
}

// The keyword a refused line names is the first word of what the line gave
// for it: a continuation line's whole text is its keyword text. A mistyped
// category word is named as such instead, and a line whose keyword the
// category has, or that its processor took, names none.
TEST(CmdTable, ARefusedLineNamesTheKeywordItsCategoryHasNot) {
  cmd_select_reset();
  struct Row {
    // The lines before the last set the scene, such as the category to be continued, and their
    // output is thrown away.
    std::vector<std::string> lines;  // the last one is looked at
    const char *named;               // null: no keyword named
  } rows[] = {
      {{"part: visible ON", "opaqueness 0.5"}, "part: opaqueness - There is no such keyword."},
      {{"part: visible ON", "foo: bar"}, nullptr},
      {{"part: visible ON", "part: select_end"}, nullptr},
      {{"clip: value abc"}, nullptr},
  };
  for (const Row &r : rows) {
    SCOPED_TRACE(r.lines.back());
    // Written as k + 1 < size, not k < size - 1, so that an empty list could not wrap the unsigned
    // size.
    for (size_t k = 0; k + 1 < r.lines.size(); k++) {
      testing::internal::CaptureStderr();
      cmd_process(r.lines[k].c_str());
      testing::internal::GetCapturedStderr();
    }
    testing::internal::CaptureStderr();
    cmd_process(r.lines.back().c_str());
    const std::string err = testing::internal::GetCapturedStderr();
    if (r.named)
      EXPECT_NE(err.find(r.named), std::string::npos) << err;
    else
      EXPECT_EQ(err.find("There is no such keyword"), std::string::npos) << err;
  }
  cmd_select_reset();
}

TEST(CmdTable, PlaceholderProcessorEchoesTheLineAndIds) {
  cmd_select_reset();
  cmd_process("dpart: select_begin");
  // Eleven ids, one more than a printed row holds, so the echo has to break after the tenth.
  for (int i = 1; i <= 11; i++) cmd_process(std::to_string(i).c_str());
  testing::internal::CaptureStderr();
  // The word after select_end shows in the echoed command, but the parameters stay empty.
  EXPECT_EQ(cmd_process("dpart: select_end now"), 4);
  std::string err = testing::internal::GetCapturedStderr();
  // The text is compared whole, so its spelling, the blank after each id and the closing carriage
  // return all count.
  EXPECT_EQ(err,
            "****************************************\n"
            "*******NOT IMPLMENTED YET*************\n"
            "Command: dpart: select_end now\n"
            "categor: dpart:\n"
            "cmdonly: select_end\n"
            "params : \n"
            "cmdindx: -99\n"
            "cmddata: -99\n"
            "Selection Array:\n"
            "1 2 3 4 5 6 7 8 9 10 \n11 \n"
            "****************************************\n"
            "command string: dpart: select_end now\r\n");
}

}  // namespace
