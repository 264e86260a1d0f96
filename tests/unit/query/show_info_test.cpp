// "show_info:" lines against a scripted case server: the exact requests
// (values truncated, scalars before vectors, the part list always sent by
// "node info"), the exact message-window lines of each report with the
// case's node and element ids on and off, replies that break their bounds
// (failed, no report, the link still in step), the query time made active
// for one exchange, and the dataset report's texts from a "dataset info"
// reply.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../anim/time_script.h"
#include "base/screen.h"
#include "case_peer.h"
#include "client/cmd_play.h"
#include "client/command_dlog.h"
#include "cmd_lines.h"
#include "model/case_files.h"
#include "model/solution_time.h"
#include "model/time_steps.h"
#include "query/dataset_info.h"
#include "query/show_info.h"
#include "kept_value.h"
#include "model/part_attr.h"
#include "parts/part_record.h"
#include "record_capture.h"
#include "variables/var_table.h"
#include "query_fixture.h"

namespace {

using namespace qtest;

// Global because the screen hooks are plain functions that carry no context of their own. SetUp
// and run() empty it; a test that calls cmd_process or a dialog function directly clears it just
// before doing so.
std::vector<std::string> Shown;   // message-window lines of the test running
// Kept apart from Shown because one query can fill both: an ijk query answered -999 and then 0
// leaves its warning in the window and its failure in a box.
std::vector<std::string> Errors;  // error boxes

// Installed as the message hook of Screen_ops. The text is copied into a string at once, so the
// caller may build the next line in the same buffer.
int shown_line(const char *text, int) {
  Shown.push_back(text);
  return 1;
}
// The error hook works the same way; its entries are searched for a phrase rather than compared
// whole, so text around the phrase does not matter.
int shown_error(const char *text, int) {
  Errors.push_back(text);
  return 1;
}

// First and last line of a completed report. A query that fails leaves no such line in Shown.
const char *const Rule = "*****************";

// Fixture for one connected case with parts 1 and 37, of which part 1 is selected, and the
// variables P and T selected. Tests change the label flags or the solution time and then either
// call run() or start their own ScriptedCase when they need several servers or a dialog call.
class ShowInfo : public QueryTest {
 protected:
  void SetUp() override {
    QueryTest::SetUp();
    // P is a vector and T a scalar: the table lists the vector first.
    vars_[0].type = 1;
    // The value reports print T before P for the same reason.
    vars_[1].type = 0;
    for (auto &v : vars_) v.active = 1;
    // These globals outlive the fixture object, so their values are copied before anything below
    // changes them and TearDown can put them back.
    kept_gexist_ = Gexist[0];
    kept_labels_[0] = Node_labels[0];
    kept_labels_[1] = Element_labels[0];
    kept_cnt_ = Case_cnt;
    kept_time_[0] = Current_time;
    kept_time_[1] = Soltime_cursimt;
    Gexist[0] = 1;
    Case_cnt = 1;
    // With both times equal a request needs no change of time, so the scripts of most queries hold
    // the query exchange alone. A test that wants the switch sets Soltime_cursimt to another
    // value.
    Current_time = Soltime_cursimt = 0;
    // Value-initialised so that the members not set below start as zero instead of holding
    // indeterminate values.
    screen_ = Screen_ops{};
    screen_.message = shown_line;
    screen_.error = shown_error;
    // Read before screen_install: afterwards it would give the address of screen_, and TearDown
    // would leave that pointer installed after the fixture is destroyed.
    kept_screen_ = screen_installed();
    screen_install(&screen_);
    // Both parts must exist before the selection lines run. Part 37 stays unselected, so the
    // requests list part 1 alone, while "show_info: part 37.5" reaches part 37 by its number.
    model_part(1, "block", 0);
    model_part(37, "zone", 0);
    link_ = &connect_case(0);
    Shown.clear();
    Errors.clear();
    // The selection goes through the command lines themselves. P is named before T here, yet the
    // requests carry T first, so the order sent does not come from the order of selection. The
    // ASSERT keeps the test body from running on a failed selection.
    ASSERT_GE(run_lines({"part: select_begin", " 1", "part: select_end", "variables: select_varname_begin",
                         "P", "T", "variables: select_varname_end"}),
              0);
  }
  // The screen goes back first, while screen_ is still alive, and the base class is torn down
  // last, the reverse of SetUp.
  void TearDown() override {
    screen_install(kept_screen_);
    Gexist[0] = kept_gexist_;
    Node_labels[0] = kept_labels_[0];
    Element_labels[0] = kept_labels_[1];
    Case_cnt = kept_cnt_;
    Current_time = kept_time_[0];
    Soltime_cursimt = kept_time_[1];
    QueryTest::TearDown();
  }
  // Runs line against the scripted exchange; the script's verdict.
  std::string run(const std::string &line, std::vector<CaseStep> steps, int *result) {
    // Emptying both lists here lets one test run many lines and compare what each of them showed
    // on its own.
    Shown.clear();
    Errors.clear();
    // The script has to be in place before cmd_process sends its first request. An empty list of
    // steps is the way to state that a line sends nothing.
    ScriptedCase server(&link_->peer, std::move(steps));
    *result = cmd_process(line.c_str());
    // Empty when the exchange went as scripted; otherwise a text that EXPECT_EQ prints. The
    // command's own result goes out through the pointer, so a caller can check both.
    return server.finish();
  }

  // Points to what connect_case(0) returned by reference; the tests use its peer as the scripted
  // server's end of the link.
  CaseLink *link_ = nullptr;

 private:
  // Stays a member because screen_install receives its address, which has to remain valid until
  // TearDown installs the kept screen.
  Screen_ops screen_;
  const Screen_ops *kept_screen_ = nullptr;
  int kept_gexist_ = 0, kept_labels_[2] = {0, 0}, kept_cnt_ = 0;
  float kept_time_[2] = {0, 0};
};

// The variable list of every request: T (server id 31) before P (30).
Bytes vars_sent() { return i32(2) + ints({31, 30}); }
// Reply layout of the variable values: first the length of each row, then the rows. values(2.5f,
// {1, 2, 2, 3}) gives the lengths 1 and 4, then 2.5 for T, then x, y, z and magnitude for P, the
// order in which vars_sent() asks for them.
Bytes values(float t, const std::vector<float> &p) { return ints({1, (int)p.size()}) + floats({t}) + floats(p); }
// The report lines for values(2.5f, {1, 2, 2, 3}). The magnitude agrees with the components,
// sqrt(1 + 4 + 4) = 3, but it is the fourth number of the reply.
std::vector<std::string> value_lines() {
  return {"Value for Variable T is 2.50000e+00.", "Values for Variable P are:",
          "x=1.00000e+00,y=2.00000e+00,z=2.00000e+00,mag=3.00000e+00."};
}
// The first list is taken by value, so it can be extended and returned without touching the
// caller's.
std::vector<std::string> cat(std::vector<std::string> a, const std::vector<std::string> &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// One row per query form, with the request, the reply and the report side by side. The replies
// give element types as numbers: 14 is reported as the 20 noded hexahedron, 13 as the 8 noded one,
// 5 as the quadrilateral and 1 as the bar. In the structured part the ranges 1-4, 1-5 and 1-3 give
// 4*5*3 = 60 nodes and 3*4*2 = 24 hexahedra, matching the counts beside them.
TEST_F(ShowInfo, ReportsOfEachQueryLine) {
  // The 1 after the name announces a node id; the ijk rows send 0 there and then three indices.
  // Next come the part count and list, a time flag of 0 as no other time is wanted, and the
  // variables. The value 17.9 typed in the first row arrives here as 17.
  const Bytes node_req = str("node info") + i32(1) + i32(17) + i32(1) + ints({1}) + i32(0) + vars_sent();
  // Found flag, coordinates, part 1, and 0 for an unstructured part. An element list follows it
  // only when the case has ids, which is why the row without ids appends the values directly.
  const Bytes node_head = i32(1) + f32(1) + f32(2) + f32(3) + i32(1) + i32(0) + i32(0);
  // Enough ids to make the node list wrap: the report puts 17 on the first line and carries 18 to
  // 20 over to an indented second one.
  std::vector<int> twenty;
  for (int n = 1; n <= 20; n++) twenty.push_back(n);
  struct Case {
    const char *what;
    // Decides the shape of the reply as well as the report: with 0 the element replies carry no
    // node id list, and the neighbour that the bar's reply still holds is not reported.
    int labels;  // Node_labels and Element_labels of the case
    std::string line;
    // Request and reply pairs in the order expected; empty for the part number that fails before
    // anything is sent.
    std::vector<CaseStep> script;
    std::vector<std::string> lines;  // the message window's lines
    const char *error;               // the error box, "" none
  } cases[] = {
      {"node with ids",
       1,
       "show_info: node 17.9",
       {{node_req, node_head + i32(2) + ints({5, 6}) + values(2.5f, {1, 2, 2, 3})}},
       cat({Rule, "Node 17 Query Information.", "Coordinates (In Frame 0) are: (1.00000e+00,2.00000e+00,3.00000e+00)",
            "Found in unstructured part # 1.", "Found in element # 5.", "Found in element # 6."},
           cat(value_lines(), {Rule})),
       ""},
      {"node without ids: no element list, undefined values",
       0,
       "show_info: node 17",
       {{node_req, node_head + values(Undef, {Undef, 0, 0, 0})}},
       {Rule, "Node 17 Query Information.", "Coordinates (In Frame 0) are: (1.00000e+00,2.00000e+00,3.00000e+00)",
        "Found in unstructured part # 1.", "Value for Variable T is Undefined.", "Values for Variable P are:",
        "x=Undefined,y=Undefined,z=Undefined,mag=Undefined.", Rule},
       ""},
      {"a value row longer than 12 fails and the link stays in step",
       1,
       "show_info: node 17",
       {{node_req, node_head + i32(0) + ints({1, 13}) + floats({2.5f}) + floats(std::vector<float>(13, 1.0f))}},
       {},
       "The query of the node specified could not be completed."},
      {"ijk on an unstructured part, then found",
       1,
       "show_info: ijk 2 3 4.7",
       {{str("node info") + i32(0) + ints({2, 3, 4}) + i32(1) + ints({1}) + i32(0) + vars_sent(),
         i32(-999) + i32(1) + f32(1) + f32(2) + f32(3) + i32(1) + i32(1) + i32(1) + ints({17}) + i32(0) +
             values(2.5f, {1, 2, 2, 3})}},
       cat({" ", "WARNING **************", "Cannot do ijk query on Unstructured parts! ", Rule,
            "IJK 2 3 4 Query Information.", "Node id is: 17.", "Found in structured part # 1.",
            "Coordinates (In Frame 0) are: (1.00000e+00,2.00000e+00,3.00000e+00)"},
           cat(value_lines(), {Rule})),
       ""},
      {"ijk answered -999 then 0",
       1,
       "show_info: ijk 2 3 4",
       {{str("node info") + i32(0) + ints({2, 3, 4}) + i32(1) + ints({1}) + i32(0) + vars_sent(),
         i32(-999) + i32(0)}},
       {" ", "WARNING **************", "Cannot do ijk query on Unstructured parts! "},
       "The query of the IJK values specified could not be completed."},
      {"element with neighbours and a long node list",
       1,
       "show_info: element 7",
       {{str("element info") + i32(7) + i32(1) + ints({1}) + i32(0) + vars_sent(),
         i32(14) + i32(1) + i32(0) + i32(20) + ints(twenty) + i32(2) + ints({13, 5}) + ints({8, 9}) +
             ints({}) + values(2.5f, {1, 2, 2, 3})}},
       cat({Rule, "Element 7 Query Information.", "Found in unstructured part # 1.",
            "Type of element is 20 Noded Hexahedron", "Number of nodes is 20",
            "Node IDs are:  1  2  3  4  5  6  7  8  9  10  11  12  13  14  15  16  17 ",
            "               18  19  20 ", "Neighboring Element Information is: ",
            "Element neighbor 8 is of type 8 Noded Hexahedron",
            "Element neighbor 9 is of type 4 Noded Quadrilateral"},
           cat(value_lines(), {Rule})),
       ""},
      {"a bar element of a structured part without node ids",
       0,
       "show_info: element 3",
       {{str("element info") + i32(3) + i32(1) + ints({1}) + i32(0) + vars_sent(),
         i32(1) + i32(1) + i32(1) + i32(1) + ints({13}) + ints({4}) + ints({2, 3, 1, 1, 1, 1}) +
             values(2.5f, {1, 2, 2, 3})}},
       cat({Rule, "Element 3 Query Information.", "Found in structured part # 1.", "Type of element is 2 Noded Bar",
            "Element ijk bounds:", "   I: 2-3", "   J: 1-1", "   K: 1-1", "Number of nodes is 2"},
           cat(value_lines(), {Rule})),
       ""},
      {"structured part from file block 3",
       1,
       "show_info: part 37.5",
       {{str("seekpart info") + i32(37) + i32(0),
         i32(1) + i32(0) + i32(1) + i32(60) + i32(1) + ints({13}) + ints({24}) + floats({0, 0, 0}) +
             floats({3, 4, 5}) + ints({1, 4, 1, 1, 5, 1, 1, 3, 1}) + i32(-3) + i32(1)}},
       {Rule, "Part 37 Query Information.", "Structured part.", "Created from file block (or zone) # 3.",
        "I range: 1 4,  step by: 1.", "J range: 1 5,  step by: 1.", "K range: 1 3,  step by: 1.",
        "Number of nodes 60", "Minimum coordinate(In Frame 0) is (0.00000e+00,0.00000e+00,0.00000e+00)",
        "Maximum coordinate(In Frame 0) is (3.00000e+00,4.00000e+00,5.00000e+00)", "Element Information is: ",
        "Element type: 8 Noded Hexahedron, count = 24.", Rule},
       ""},
      {"a part number naming no part sends nothing", 1, "show_info: part 44", {}, {},
       "The query of the part specified could not be completed."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Set before the line runs, since the flags govern how the reply is read.
    Node_labels[0] = Element_labels[0] = c.labels;
    int result = 0;
    EXPECT_EQ(run(c.line, c.script, &result), "");
    EXPECT_EQ(Shown, c.lines);
    // An empty error text marks a row that has to succeed, so one field drives the checks of both
    // the result and the box.
    const bool fails = *c.error != 0;
    EXPECT_EQ(result == -1, fails);  // cmd_process: -1 for a failed line
    // ASSERT rather than EXPECT, because Errors[0] is read next.
    ASSERT_EQ(Errors.size(), fails ? 1u : 0u);
    if (fails) {
      EXPECT_NE(Errors[0].find(c.error), std::string::npos) << Errors[0];
    }
  }
}

// Solution time 2.5 while 0 is active: 2.5 made active, the request with
// time flag 1, 0 made active again, then "update result".
TEST_F(ShowInfo, AnotherSolutionTimeIsActiveForTheExchangeOnly) {
  // Only the wanted time changes; Current_time stays at the 0 from SetUp. That difference is what
  // adds the time exchanges around the query.
  Soltime_cursimt = 2.5f;
  Node_labels[0] = Element_labels[0] = 1;
  int result = 0;
  // The order of steps is part of the check. The values belong to time 2.5, so that time must be
  // active before "point info", and 0 must be active again before "update result" is sent.
  EXPECT_EQ(run("show_info: point 0.5 0.5 0.5",
                {active_time_nodata(2.5f),
                 {str("point info") + f32(0.5f) + f32(0.5f) + f32(0.5f) + i32(1) + ints({1}) + i32(1) + i32(1) +
                      vars_sent(),
                  i32(1) + i32(1) + i32(0) + i32(4) + i32(0) + i32(8) + values(2.5f, {1, 2, 2, 3})},
                 active_time_nodata(0.0f),
                 {str("update result")}},
                &result),
            "");
  EXPECT_NE(result, -1);
  // The client's own record of the active time has to return along with the server's.
  EXPECT_FLOAT_EQ(Current_time, 0.0f);
  EXPECT_EQ(Shown, cat({Rule, "Point (5.00000e-01,5.00000e-01,5.00000e-01)(In Frame 0) Query Information.",
                        "Found in unstructured part # 1.", "Found in element # 4.",
                        "Closest node # 8. (within the element)"},
                       cat(value_lines(), {Rule})));
}

// From the dialogs: the main list's selection, the node-based variables
// alone for a node, and the selections and the query recorded; an empty
// field does nothing at all.
int Selected_part = 1;
// Stands in for the main part list: one selected part, with internal index 1 and the number in
// Selected_part. Both arrays are freshly allocated with malloc at each call and handed over
// through the out parameters.
int one_selected(int, int *count, int **internal, int **numbers) {
  *count = 1;
  *internal = static_cast<int *>(malloc(sizeof(int)));
  *numbers = static_cast<int *>(malloc(sizeof(int)));
  **internal = 1;
  **numbers = Selected_part;
  return 1;
}

// The script holds one exchange although two dialog queries are made, so a request sent for the
// empty field would show up as a mismatch in finish().
TEST_F(ShowInfo, DialogQueryRecordsItsSelectionsAndLine) {
  // This shortens the request to one variable, id 31 for T, and the reply to one row of length 1,
  // although P is still selected.
  vars_[0].order = 1;  // P at elements: not a node query's from the dialogs
  Node_labels[0] = Element_labels[0] = 0;
  // Restores the hook when the test ends, also when it ends early.
  qtest::Kept<decltype(part_selected_parts_windep)> kept(part_selected_parts_windep);
  part_selected_parts_windep = one_selected;
  // A count of -1 clears the remembered selection. Without it, a selection equal to an earlier one
  // might not be recorded again and the expected text would depend on which tests ran before.
  part_rec_selparts(CMD_CAT_PART, 0, nullptr, -1);  // what earlier tests recorded is forgotten
  var_rec_selvarnames(0, nullptr, -1);
  ScriptedCase server(&link_->peer,
                      {{str("node info") + i32(1) + i32(12) + i32(1) + ints({1}) + i32(0) + i32(1) + ints({31}),
                        i32(1) + f32(1) + f32(2) + f32(3) + i32(1) + i32(0) + i32(0) + ints({1}) + floats({2.5f})}});
  Shown.clear();
  // Both calls run inside the recorder, so the expected text also shows that the empty field
  // recorded nothing.
  const std::string rec = recorded_lines([] {
    query_shownode(0, "");
    query_shownode(0, " 12");
  });
  EXPECT_EQ(server.finish(), "");
  // The selections precede the query line so that a replay asks about the same part and variable.
  // The leading blank of " 12" is gone from the recorded line.
  EXPECT_EQ(rec,
            "part: select_begin\n 1\npart: select_end\nvariables: select_varname_begin\nT\n"
            "variables: select_varname_end\nshow_info: node 12\n");
  EXPECT_EQ(Shown, (std::vector<std::string>{Rule, "Node 12 Query Information.",
                                             "Coordinates (In Frame 0) are: (1.00000e+00,2.00000e+00,3.00000e+00)",
                                             "Found in unstructured part # 1.", "Value for Variable T is 2.50000e+00.",
                                             Rule}));
  EXPECT_TRUE(Errors.empty());
}

// A part of the second case while the first is current: the second case's
// server is asked with its own variable ids; the switched time goes to
// both servers and "update result" to the current case's.
TEST_F(ShowInfo, APartOfAnotherCaseIsAskedOfItsServer) {
  CaseLink &second = connect_case(1);
  // Part 30 belongs to case index 1, while Case_num stays at 0, so the request must follow the
  // owner of the part and not the current case.
  model_part(30, "other", 1);
  Case_cnt = 2;
  snprintf(Case_info[0].name, CASE_NAME_LEN, "first");
  snprintf(Case_info[1].name, CASE_NAME_LEN, "second");
  Node_labels[1] = Element_labels[1] = 0;
  Soltime_cursimt = 2.5f;
  ASSERT_GE(run_lines({"part: select_begin", " 30", "part: select_end"}), 0);
  Shown.clear();
  // Both scripts must be running before the command, since it talks to the two servers in turn.
  // This one sees the time set and reset and the final update, but no "element info".
  ScriptedCase s0(&link_->peer, {active_time_nodata(2.5f), active_time_nodata(0.0f), {str("update result")}});
  // The same two variables have the ids 41 and 40 on this server, where the first case uses 31 and
  // 30.
  ScriptedCase s1(&second.peer,
                  {active_time_nodata(2.5f),
                   {str("element info") + i32(2) + i32(1) + ints({30}) + i32(1) + i32(2) + ints({41, 40}),
                    i32(5) + i32(30) + i32(0) + i32(0) + ints({}) + values(2.5f, {1, 2, 2, 3})},
                   active_time_nodata(0.0f)});
  EXPECT_NE(cmd_process("show_info: element 2"), -1);
  EXPECT_EQ(s0.finish(), "");
  EXPECT_EQ(s1.finish(), "");
  // Asking the other server must not leave its case current.
  EXPECT_EQ(Case_num, 0);
  EXPECT_EQ(Shown, cat({Rule, "For Case 'first'", "Element 2 Query Information.", "Found in unstructured part # 30.",
                        "Type of element is 4 Noded Quadrilateral", "Number of nodes is 4"},
                       cat(value_lines(), {Rule})));
}

// Lines the command cannot take: an unknown keyword, a value that is no
// number, and a query before data was read.
TEST_F(ShowInfo, RefusedLinesSendNothing) {
  struct {
    const char *line, *error;
  } cases[] = {
      {"show_info: vertex 3", "show_info: The command does not exist."},
      {"show_info: cursor 1 x 2", "show_info: Incorrect command parameter parameter."},
      {"show_info: element 4", "Please read data in first."},
  };
  // Each line runs with an empty script, so the refusal has to come before any request.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.line);
    // Data counts as unread only for the last row; the other two need it present, or they would
    // not show the errors meant for the keyword and the parameter.
    Gexist[0] = std::string(c.error) == "Please read data in first." ? 0 : 1;
    int result = 0;
    EXPECT_EQ(run(c.line, {}, &result), "");
    EXPECT_EQ(result, -1);
    EXPECT_EQ(Command_proc_err, 1);
    // Guards the access to Errors[0].
    ASSERT_FALSE(Errors.empty());
    EXPECT_NE(Errors[0].find(c.error), std::string::npos) << Errors[0];
    EXPECT_TRUE(Shown.empty());
  }
}

// A "dataset info" reply: a 70 000-byte file in the pieces 1 and 4464, a
// size beyond 2 GiB kept whole, a description longer than its slot cut,
// and the node lines the N3S and ESTET formats add.
TEST_F(ShowInfo, DatasetReportTexts) {
  // Builds one file entry of the reply: name, number of size pieces, the pieces, date, number of
  // lines and the lines. The counts come from the vectors, so they agree with what follows them.
  auto file = [](const char *name, std::vector<int> pieces, const char *date, std::vector<std::string> lines) {
    Bytes b = str(name) + i32((int)pieces.size());
    for (int p : pieces) b = b + i32(p);
    b = b + str(date) + i32((int)lines.size());
    for (const std::string &l : lines) b = b + str(l);
    return b;
  };
  // The extents come as a minimum and maximum per axis. The words 60, 40, 20 and 3 are the node
  // total and three further counts, and 24 is the element total.
  const Bytes reply = f32(-1) + f32(1) + f32(-2) + f32(2) + f32(0) + f32(3) + i32(1) + i32(60) + i32(40) +
                      i32(20) + i32(3) + i32(24) + i32(2) + str("8 Noded Hexahedron") + i32(20) +
                      str("4 Noded Quadrilateral with a long tail") + i32(4) + i32(2) +
                      file("model.geo", {1, 4464}, "Mon Dec 14 10:00:00 2026", {"Format: Case", "Case: model"}) +
                      file("huge.res", {0, 2, 0, 0}, "", {});
  ScriptedCase server(&link_->peer, {{str("dataset info"), reply}});
  ASSERT_EQ(dataset_info(), 1);
  EXPECT_EQ(server.finish(), "");
  ASSERT_EQ(Q_num_q_files, 2);
  // The pieces are base 65536 digits, highest first: 1*65536 + 4464 = 70000.
  EXPECT_EQ(queryfile_list_item(0), "model.geo                  70000     Mon Dec 14 10:00:00 2026");
  // Pieces 0, 2, 0, 0 give 2*65536*65536 = 8589934592, which does not fit in 32 bits.
  EXPECT_EQ(Q_sizeb[1], 8589934592LL);
  EXPECT_EQ(queryfile_file_text(0), "Format: Case\nCase: model\n");
  EXPECT_EQ(queryfile_file_text(1), "");
  EXPECT_EQ(queryfile_element_text(),
            "8 Noded Hexahedron                       20\n4 Noded Quadrilateral with a              4\n");  // a description is cut to its 29 characters
  const std::string common =
      "Coordinate System Type:  Rectangular\n\nModel Extents:\n"
      "         Min         Max         \n"
      "X      -1.0000e+00  1.0000e+00\nY      -2.0000e+00  2.0000e+00\nZ       0.0000e+00  3.0000e+00\n\n"
      "Total No. of Nodes: 60\n\n";
  // The same words 40, 20 and 3 of the reply are labelled differently by Data_format: corner and
  // midside nodes for 3, the I, J and K directions for 4, and nothing for 10.
  struct {
    int format;
    const char *added;
  } formats[] = {{10, ""},
                 {3, "No. of Corner Nodes: 40\nNo. of Midside Nodes: 20\n\n"},
                 {4, "No. in I-Direction: 40\nNo. in J-Direction: 20\nNo. in K-Direction: 3\n\n"}};
  // Data_format is not among the globals the fixture keeps, so the test restores it itself.
  const int kept = Data_format[0];
  for (const auto &f : formats) {
    Data_format[0] = f.format;
    EXPECT_EQ(queryfile_general_text(), common + f.added + "Total No. of Elements: 24\n") << f.format;
  }
  Data_format[0] = kept;
}

// A piece beyond 16 bits fails the reply after it was read whole: nothing
// is kept and the next exchange is in step.
TEST_F(ShowInfo, DatasetReplyWithABadPieceIsRefused) {
  // A small head, 8 nodes and 1 element with no element types, shared by both replies so that they
  // differ only in their file lists.
  const Bytes empty_head = f32(0) + f32(1) + f32(0) + f32(1) + f32(0) + f32(1) + i32(1) + i32(8) + i32(0) +
                           i32(0) + i32(0) + i32(1) + i32(0);
  // 70000 is above 65535, the largest 16 bit piece. A date and a line count still follow it and
  // have to be consumed, or the second reply would be read from the wrong place.
  ScriptedCase server(&link_->peer,
                      {{str("dataset info"), empty_head + i32(1) + str("a") + i32(1) + i32(70000) + str("d") + i32(0)},
                       {str("dataset info"), empty_head + i32(0)}});
  EXPECT_EQ(dataset_info(), -1);
  // The refused reply announced one file, so 0 shows that not even the count was taken over.
  EXPECT_EQ(Q_num_q_files, 0);
  EXPECT_EQ(dataset_info(), 1);
  // The 8 comes from the second reply, which proves that its head was read from its true start.
  EXPECT_EQ(Q_tot_num_nodes, 8);
  EXPECT_EQ(server.finish(), "");
}

}  // namespace
