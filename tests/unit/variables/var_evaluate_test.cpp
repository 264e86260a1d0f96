// Evaluating calculator lines against a scripted case server: the exact
// "compute_math" exchange of an overwritten computed variable with the
// dependency run that follows it and the definition stored, the result
// codes of the exchange shown as their messages, and the lines refused
// before anything is sent.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "../parts/parts_fixture.h"
#include "calc_fixture.h"
#include "case_peer.h"
#include "client/command_dlog.h"
#include "model/variables.h"
#include "parts/part_apply.h"
#include "model/part_attr.h"
#include "record_capture.h"
#include "test_variables.h"
#include "parts/part_record.h"
#include "variables/var_calc_lib.h"
#include "variables/var_evaluate.h"
#include "variables/var_genfunc.h"
#include "variables/var_table.h"

using namespace qtest;

namespace {


// Fixture for running calculator lines against a scripted case 0. The table holds a vector
// velocity in row 0 (server number 11) and a computed scalar v2 in row 1 (server number 15), so an
// overwrite is expected to send 15 where a new name sends -1. Part 1 is made and selected, because
// a line with no selected part is refused before any exchange begins.
class Evaluate : public PartsTest {
 protected:
  void SetUp() override {
    PartsTest::SetUp();
    vars_.add(calc_var_row("velocity", 1, 1, 11));
    vars_.add(calc_var_row("v2", 0, 5, 15, -1, 1));
    model_part(1, "hex", 0);
    int one = 1;
    cmd_part_selection_set(1, &one);
  }
  // Stored definitions and the selection live outside the fixture, so they are cleared here,
  // before the base class takes the parts down. Otherwise the next test would start with this
  // one's expression and selected part.
  void TearDown() override {
    free_computed_definitions();
    cmd_part_selection_set(0, nullptr);
    PartsTest::TearDown();
  }
  // Runs one command line and keeps its two output texts in out_ and err_, so a test can search
  // them for a message and print them when a check fails. A refused or failed line gives a
  // negative result.
  int line(const std::string &text) { return captured_line(text, &out_, &err_); }
  // The steps that confirm part 1 with the server. They come back as a vector so a test can put
  // them in front of its own steps with +, since the client confirms the selected parts before it
  // opens "compute_math".
  static std::vector<CaseStep> parts_confirmed() { return part1_confirmed(); }
  TestVariables vars_;
  std::string out_, err_;
};


// The whole path of a successful overwrite. The computation is followed by a dependency question
// for server number 15, the run of the dependency list and a check that the variable exists. The
// script holds the exact bytes in order, so a request added, dropped or moved makes finish()
// report it.
TEST_F(Evaluate, OverwritingAComputedVariableRunsItsDependants) {
  CaseLink &a = connect_case(0);
  ScriptedCase s(
      &a.peer,
      parts_confirmed() +
          std::vector<CaseStep>{
              {str("compute_math") + i32(1), i32(0)},
              {ints({1}) + str("velocity[X]*2") + i32(1) + str("v2"), i32(0)},
              // overwritten server id and type; complex, names, status, unused, the
              // result type, valid parts, explicit node, further code, two ends.
              {i32(15) + i32(0), i32(0) + i32(0) + i32(1) + i32(0) + i32(0) + i32(1) + i32(0) +
                                     i32(0) + i32(0) + i32(0)},
              {str("var depend info") + i32(1) + ints({15}) + ints({0}),
               i32(1) + ints({15}) + ints({0})},
              {str("execute dependency list") + i32(1) + ints({15}) + ints({0})},
              {str("check nvc exists") + i32(15) + i32(0), i32(0) + i32(0)}});
  EXPECT_GE(line("variables: evaluate v2 = velocity[X]*2"), 0) << err_;
  EXPECT_EQ(s.finish(), "");
  EXPECT_NE(out_.find("Executed equation/function velocity[X]*2."), std::string::npos) << out_;
  ASSERT_NE(Variables[1].expression, nullptr);
  EXPECT_STREQ(Variables[1].expression, "velocity[X]*2");
  // The definition keeps the parts the variable was computed on: here the one selected part,
  // number 1.
  ASSERT_EQ(Variables[1].computed_part_cnt, 1);
  EXPECT_EQ(Variables[1].computed_parts[0], 1);
}

// Each case stops the exchange at a different reply, and the scripted bytes end where the client
// stops reading. For "parse error" it reads 0, 0, 9 and gives up. For "no valid parts" the status
// is 1, the sixth number is 0, and two more numbers are still read before the message. For "a
// later code" the first eight numbers pass and the ninth, 19, fails.
TEST_F(Evaluate, ExchangeOutcomesBecomeMessages) {
  const Bytes head = i32(-1) + i32(-1);  // a new variable: no server id, no type
  struct Case {
    const char *what;
    Bytes after_name;  // reply to the name
    Bytes rest;        // reply after the overwritten id and type
    const char *message;
  } cases[] = {
      {"name in the expression", i32(1), {}, "New variable name must not exist in equation"},
      {"complex input", i32(0), i32(1), "Calculator can not take complex or tensor variables"},
      {"unknown names", i32(0), i32(0) + i32(1), "Expression contains non-variable names"},
      {"parse error", i32(0), i32(0) + i32(0) + i32(9), "Parsing ERROR - mismatched parenthesis."},
      {"no valid parts", i32(0),
       i32(0) + i32(0) + i32(1) + i32(0) + i32(0) + i32(0) + i32(0) + i32(0),
       "must \nhave valid parts selected."},
      {"a later code", i32(0),
       i32(0) + i32(0) + i32(1) + i32(0) + i32(0) + i32(1) + i32(0) + i32(0) + i32(19),
       "Execution ERROR - Floating point exception error occured."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    CaseLink &a = connect_case(0);
    std::vector<CaseStep> steps =
        parts_confirmed() + std::vector<CaseStep>{{str("compute_math") + i32(1), i32(0)},
                                                  {ints({1}) + str("velocity[X]*2") + i32(1) +
                                                       str("w"),
                                                   c.after_name}};
    // An empty rest means the reply to the name already ended the exchange. The client then sends
    // no overwritten id and type, so a step for them would wait for bytes that do not come.
    if (!c.rest.empty()) steps.push_back({head, c.rest});
    ScriptedCase s(&a.peer, steps);
    EXPECT_LT(line("variables: evaluate w = velocity[X]*2"), 0);
    EXPECT_EQ(s.finish(), "");
    EXPECT_NE(err_.find(c.message), std::string::npos) << err_;
    EXPECT_EQ(Command_proc_err, 1);
    // A failed computation must not leave a row for w behind.
    EXPECT_EQ(varindx_by_name("w"), -1);
    // The link is ended in each round because the next case connects case 0 again and needs a
    // stream with no leftover bytes.
    ccend(a.ch);
  }
}

// These lines fail on their text or on the selection alone. A server is connected all the same, so
// that a request sent by mistake would be noticed at the end of the test. The longest name tried
// runs from a to u, 21 letters against a limit of 19.
TEST_F(Evaluate, LinesRefusedBeforeAnythingIsSent) {
  CaseLink &a = connect_case(0);
  expect_refused({
      {"variables: evaluate  = velocity[X]", "Expression syntax incorrect. No variable name."},
      {"variables: evaluate s = ", "No expression specified."},
      {"variables: evaluate a-b = velocity[X]", "Variable names must not contain any"},
      {"variables: evaluate velocity = velocity[X]", "Only 'Computed' variables can be overwritten."},
      {"variables: evaluate Speed(plist,velocity)",
       "Functions that don't produce a constant must\nhave a variable description."},
      {"variables: evaluate v2 = Vort(plist,velocity)", "To replace a variable you need to"},
      {"variables: evaluate abcdefghijklmnopqrstu = velocity[X]", "longer than 19 characters"},
  });
  // With nothing selected, a plain expression and a function call are refused with different
  // messages, so both forms are tried.
  cmd_part_selection_set(0, nullptr);
  EXPECT_LT(line("variables: evaluate w = velocity[X]*2"), 0);
  EXPECT_NE(err_.find("No parts selected for variable creation."), std::string::npos) << err_;
  EXPECT_LT(line("variables: evaluate w = Speed(plist, velocity)"), 0);
  EXPECT_NE(err_.find("No parts selected."), std::string::npos) << err_;
  // The next bytes the server sees begin a new exchange.
  ScriptedCase s(&a.peer, {{str("check back parts") + i32(0), i32(-1)}});
  int flags[1];
  // Any bytes sent by the refused lines would reach the script ahead of this request and finish()
  // would report a mismatch. The -1 is the server's own reply handed back.
  EXPECT_EQ(check_back_parts(0, nullptr, flags), -1);
  EXPECT_EQ(s.finish(), "");
}

TEST_F(Evaluate, TheSectionShowsAStoredDefinition) {
  // The strings are static because the hook is a plain function pointer: its lambda can capture
  // nothing, but it may use static locals.
  static std::string expr, name, feedback;
  Var_calc_dialog_calls_rec keep = Var_calc_dialog_calls;
  Var_calc_dialog_calls.set_fields = [](const char *e, const char *n, const char *f) {
    expr = e ? e : "<null>";
    name = n ? n : "<null>";
    feedback = f ? f : "<null>";
  };
  // The list starts with -1, which the section shows as "All Existing Parts", and goes on with
  // parts 2 to 31, so it has 31 entries. That is long enough to reach both line breaks.
  std::vector<int> list = {-1};
  for (int k = 2; k <= 31; k++) {
    model_part(k, ("p" + std::to_string(k)).c_str(), 0);
    list.push_back(k);
  }
  int count = (int)list.size(), *pl = list.data();
  char text[] = "temperature*2";
  char *e = text;
  ASSERT_EQ(varinfo_computed(1, &count, &pl, &e, 1), 1);
  var_createsect_init(1, 0);
  std::string want = "Parts used to create variable were:\nAll Existing Parts ";
  for (int k = 2; k <= 31; k++) {
    want += std::to_string(k) + " ";
    // The -1 is the first entry, so part k is also entry k. The breaks therefore fall after parts
    // 16 and 31.
    if (k == 16 || k == 31) want += "\n";  // after the 16th entry, then every 15th
  }
  EXPECT_EQ(expr, "temperature*2");
  EXPECT_EQ(name, "v2");
  EXPECT_EQ(feedback, want);
  var_createsect_init(0, 0);  // a given variable clears the section
  EXPECT_EQ(expr, "");
  EXPECT_EQ(feedback, "");
  Var_calc_dialog_calls = keep;
}

// Evaluates the line typed in the dialog instead of a command. The dialog and the part list are
// replaced by hooks, and both are put back before the checks, so that a failed ASSERT cannot leave
// them in place for later tests.
TEST_F(Evaluate, ADialogLineIsRecordedAfterItsPartSelection) {
  CaseLink &a = connect_case(0);
  static std::string expr = "Max(plist,velocity,[Y])", name = "";
  static std::string shown;
  Var_calc_dialog_calls_rec keep = Var_calc_dialog_calls;
  auto keep_parts = part_selected_parts_windep;
  Var_calc_dialog_calls = {};
  Var_calc_dialog_calls.expression = [] { return expr.c_str(); };
  Var_calc_dialog_calls.new_name = [] { return name.c_str(); };
  // A null expression leaves the last text in shown, so the final check sees the last expression
  // really written to the field.
  Var_calc_dialog_calls.set_fields = [](const char *e, const char *, const char *) {
    if (e) shown = e;
  };
  // Reports one selected part with internal index 0 and number 1. Both arrays are on the heap so
  // that they outlive this call.
  part_selected_parts_windep = [](int, int *count, int **internal, int **numbers) {
    *count = 1;
    *internal = (int *)calloc(1, sizeof(int));
    *numbers = (int *)malloc(sizeof(int));
    (*numbers)[0] = 1;
    return 1;
  };
  ScriptedCase s(&a.peer, parts_confirmed() +
                              std::vector<CaseStep>{
                                  {str("check back part vars") + ints({1}) + i32(11), ints({1})},
                                  {str("compute max variable") + i32(1), i32(0)},
                                  {ints({1}) + i32(11) + i32(1) + i32(1) + i32(-1) + i32(0),
                                   f32(2.5f) + i32(0)}});
  // Forget the selection source an earlier recording left, as a new session
  // starts: the selection is then recorded before the line.
  part_rec_selparts(CMD_CAT_PART, 0, nullptr, -1);
  int rc = 0;
  const std::string rec = recorded_lines([&] { rc = var_evaluate(0); });
  EXPECT_EQ(s.finish(), "");
  part_selected_parts_windep = keep_parts;
  Var_calc_dialog_calls = keep;
  EXPECT_EQ(rc, 1);
  char want[80];
  // The result is written after the expression in a field 12 wide: 2.5 becomes 2.5000e+00, ten
  // characters, with two more spaces in front.
  snprintf(want, sizeof want, "Max(plist,velocity,[Y]) = %12.4e", 2.5);
  EXPECT_EQ(shown, want);
  // The part selection, then the line.
  const size_t line = rec.find("variables: evaluate Max(plist,velocity,[Y])\n");
  ASSERT_NE(line, std::string::npos) << rec;
  EXPECT_EQ(rec.rfind("part: select", 0), 0u) << rec;  // the part recorder's selection first
}

}  // namespace
