// "show_info:" lines answered by the real stand-in server on the two-block
// legacy-VTK model whose node scalar is f = x + 2y: a node's report gives
// its own coordinates and f there, an element's its eight nodes, and a
// part's report the block's real counts and extents; a structured block
// built through the part loader over a stepped range reports and probes as
// a structured part, its I, J, K those of the file.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/screen.h"
#include "client/cmd_play.h"
#include "client/command_dlog.h"
#include "fresh_variables.h"
#include "harness.h"
#include "kept_value.h"
#include "model/case_files.h"
#include "model/part_table.h"
#include "model/time_steps.h"
#include "model/variables.h"
#include "model_case.h"
#include "query/probe.h"
#include "variables/var_time.h"
#include "variables/variables.h"

namespace {

std::vector<std::string> Model_shown;  // message-window lines of the test running

int model_shown_line(const char *text, int) {
  Model_shown.push_back(text);
  return 1;
}

// The message window's lines captured, a model read by the stand-in, and
// the reports of "show_info:" lines.
class ShowInfoModelBase : public testing::Test {
 protected:
  void start_capture() {
    kept_screen_ = screen_installed();
    screen_ = Screen_ops{};
    screen_.message = model_shown_line;
    screen_install(&screen_);
    variables_.keep();
    // The lines here are typed ones: the variables they report are those
    // the command lines selected, as after a command file without a
    // version line, whatever version a file an earlier test played gave.
    Current_cmdfile_version = 5.0f;
  }
  // The results gathered, part n and f selected for the command lines, f
  // active.
  void select_part_and_f(int n) {
    ASSERT_NE(get_time_steps(1), -1);
    ASSERT_EQ(get_the_results(), 1);
    // The model came with the server's start: marked read, with the node
    // and element ids the server numbers each part by, as a read reports.
    Gexist[0] = Node_labels[0] = Element_labels[0] = 1;
    ASSERT_GE(cmd_process("variables: activate f"), 0);
    const std::string select = " " + std::to_string(n);
    for (const char *l : {"part: select_begin", select.c_str(), "part: select_end",
                          "variables: select_varname_begin", "f", "variables: select_varname_end"})
      ASSERT_GE(cmd_process(l), 0) << l;
  }
  void TearDown() override {
    model_.reset();
    variables_.restore();
    qtest::forget_time_line();
    screen_install(kept_screen_);
  }
  // The report of one line.
  std::vector<std::string> report(const std::string &line) {
    Model_shown.clear();
    EXPECT_NE(cmd_process(line.c_str()), -1) << line;
    return Model_shown;
  }

  Screen_ops screen_;
  const Screen_ops *kept_screen_ = nullptr;
  qtest::Kept<decltype(Gexist)> gexist_{Gexist};
  qtest::Kept<decltype(Node_labels)> nodes_{Node_labels};
  qtest::Kept<decltype(Element_labels)> elements_{Element_labels};
  qtest::Kept<float> version_{Current_cmdfile_version};
  qtest::Variables_kept variables_;
  std::unique_ptr<qtest::ModelCase> model_;
};

class ShowInfoModel : public ShowInfoModelBase {
 protected:
  void SetUp() override {
    start_capture();
    model_ = std::make_unique<qtest::ModelCase>(qtest::test_data() + "/vtk/two_blocks.vtk");
    ASSERT_TRUE(model_->ok());
    for (int i = 0; i < Num_p_loaded; i++)
      if (std::string(parts[i]->name) == "Left") left_ = parts[i]->number;
    ASSERT_GT(left_, 0);
    select_part_and_f(left_);
  }
  int left_ = -1;
};

TEST_F(ShowInfoModel, NodeReportGivesItsCoordinatesAndTheFieldThere) {
  // The server numbers a part's nodes from 1 in the order its cells first
  // use them: the first cell's eight corners, then the second's four new
  // ones, and so on.
  const struct {
    int node;
    float x, y, z;
  } cases[] = {{1, -0.25f, -0.25f, 0}, {5, -0.25f, -0.25f, 1}, {9, 2.25f, -0.25f, 0},
               {18, 2.25f, 2.25f, 1}};
  for (const auto &k : cases) {
    SCOPED_TRACE(k.node);
    const std::vector<std::string> r = report("show_info: node " + std::to_string(k.node));
    ASSERT_GE(r.size(), 5u);
    EXPECT_EQ(r[1], "Node " + std::to_string(k.node) + " Query Information.");
    float x = 0, y = 0, z = 0, f = 0;
    ASSERT_EQ(sscanf(r[2].c_str(), "Coordinates (In Frame 0) are: (%e,%e,%e)", &x, &y, &z), 3) << r[2];
    EXPECT_FLOAT_EQ(x, k.x) << r[2];
    EXPECT_FLOAT_EQ(y, k.y) << r[2];
    EXPECT_FLOAT_EQ(z, k.z) << r[2];
    EXPECT_EQ(r[3], "Found in unstructured part # " + std::to_string(left_) + ".");
    // Each element using the node, then f at the node.
    size_t k_at = 4;
    while (k_at < r.size() && r[k_at].rfind("Found in element # ", 0) == 0) k_at++;
    EXPECT_GE(k_at, 5u) << "no element uses the node";
    ASSERT_LT(k_at, r.size());
    ASSERT_EQ(sscanf(r[k_at].c_str(), "Value for Variable f is %e.", &f), 1) << r[k_at];
    EXPECT_NEAR(f, k.x + 2 * k.y, 1e-4);
  }
}

TEST_F(ShowInfoModel, PartReportGivesTheBlocksCountsAndExtents) {
  const std::vector<std::string> r = report("show_info: part " + std::to_string(left_));
  const std::vector<std::string> want = {
      "*****************",
      "Part " + std::to_string(left_) + " Query Information.",
      "Unstructured part.",
      "Number of nodes 18",
      "Minimum coordinate(In Frame 0) is (-2.50000e-01,-2.50000e-01,0.00000e+00)",
      "Maximum coordinate(In Frame 0) is (2.25000e+00,2.25000e+00,1.00000e+00)",
      "Element Information is: ",
      "Element type: 8 Noded Hexahedron, count = 4.",
      "*****************"};
  EXPECT_EQ(r, want);
}

TEST_F(ShowInfoModel, ElementReportListsItsNodesAndNeighbours) {
  const std::vector<std::string> r = report("show_info: element 1");
  ASSERT_GE(r.size(), 8u);
  EXPECT_EQ(r[1], "Element 1 Query Information.");
  EXPECT_EQ(r[3], "Type of element is 8 Noded Hexahedron");
  EXPECT_EQ(r[4], "Number of nodes is 8");
  EXPECT_EQ(r[5].rfind("Node IDs are: ", 0), 0u) << r[5];
  // A corner cell of the 2 x 2 block meets two others across its faces.
  EXPECT_EQ(r[6], "Neighboring Element Information is: ");
  int neighbours = 0;
  for (const std::string &l : r) neighbours += l.rfind("Element neighbor ", 0) == 0;
  EXPECT_EQ(neighbours, 2);
  // f is node-based: the element's value is its nodes' mean, (0.375 + 2 * 0.375).
  EXPECT_EQ(r[r.size() - 2], "Value for Variable f is 1.12500e+00.");
}

// A block of 3 x 3 x 2 nodes at x = i - 1, y = j - 1, z = k - 1 with
// f = x + 2y, read by the stand-in at its start and again through a
// "data:" read, then built by the part loader over I 1..3 step 2.
class ShowInfoMadeBlock : public ShowInfoModelBase {
 protected:
  void SetUp() override {
    start_capture();
    std::string text = "# vtk DataFile Version 3.0\nblock\nASCII\nDATASET STRUCTURED_GRID\n"
                       "DIMENSIONS 3 3 2\nPOINTS 18 float\n";
    std::string f = "POINT_DATA 18\nSCALARS f float 1\nLOOKUP_TABLE default\n";
    for (int k = 0; k < 2; k++)
      for (int j = 0; j < 3; j++)
        for (int i = 0; i < 3; i++) {
          text += std::to_string(i) + " " + std::to_string(j) + " " + std::to_string(k) + "\n";
          f += std::to_string(i + 2 * j) + "\n";
        }
    qtest::write_file(dir_.file("block.vtk"), text + f);
    model_ = std::make_unique<qtest::ModelCase>(dir_.file("block.vtk"));
    ASSERT_TRUE(model_->ok());
    const int before = Num_p_loaded;
    for (const std::string &l :
         {std::string("data: format case"), "data: path " + dir_.path(), std::string("data: geometry block.vtk"),
          std::string("data: read"), std::string("data_partbuild: begin"),
          std::string("data_partbuild: data_type structured"), std::string("data_partbuild: select_all"),
          std::string("data_partbuild: domain all"), std::string("data_partbuild: noderange_i 1 3"),
          std::string("data_partbuild: noderange_j 1 3"), std::string("data_partbuild: noderange_k 1 2"),
          std::string("data_partbuild: nodestep 2 1 1"), std::string("data_partbuild: create"),
          std::string("data_partbuild: end")})
      ASSERT_NE(cmd_process(l.c_str()), -1) << l;
    ASSERT_EQ(Num_p_loaded, before + 1);
    made_ = parts[Num_p_loaded - 1]->number;
    select_part_and_f(made_);
  }
  void TearDown() override {
    iq_probe_reset();
    ShowInfoModelBase::TearDown();
  }
  qtest::TempDir dir_{"qmadeblock"};
  int made_ = -1;
};

TEST_F(ShowInfoMadeBlock, ReportsAndTheIJKProbeTreatItAsStructured) {
  const std::string n = std::to_string(made_);
  EXPECT_EQ(report("show_info: part " + n),
            (std::vector<std::string>{
                "*****************", "Part " + n + " Query Information.", "Structured part.",
                "Created from file block (or zone) # 1.", "I range: 1 3,  step by: 2.",
                "J range: 1 3,  step by: 1.", "K range: 1 2,  step by: 1.", "Number of nodes 12",
                "Minimum coordinate(In Frame 0) is (0.00000e+00,0.00000e+00,0.00000e+00)",
                "Maximum coordinate(In Frame 0) is (2.00000e+00,2.00000e+00,1.00000e+00)",
                "Element Information is: ", "Element type: 8 Noded Hexahedron, count = 2.",
                "*****************"}));
  // I 3, J 2, K 2 of the file's block: the part's node 2 + 2 (1 + 3) = 10,
  // at (2, 1, 1), where f is 4.
  const std::vector<std::string> r = report("show_info: ijk 3 2 2");
  ASSERT_GE(r.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(r.begin() + 1, r.begin() + 6),
            (std::vector<std::string>{"IJK 3 2 2 Query Information.", "Node id is: 10.",
                                      "Found in structured part # " + n + ".",
                                      "Coordinates (In Frame 0) are: (2.00000e+00,1.00000e+00,1.00000e+00)",
                                      "Value for Variable f is 4.00000e+00."}));
  // The probe at the same I, J, K finds the node and f there; I 2, which
  // the part stepped over, finds nothing.
  ASSERT_GE(cmd_process("query_interact: variable f"), 0);
  ASSERT_GE(cmd_process("query_interact: query ijk"), 0);
  const float at[3] = {3, 2, 2}, between[3] = {2, 2, 2};
  EXPECT_EQ(query_interactive_xyzijk(at, made_, 4), 1);
  ASSERT_EQ(Iq_count, 1);
  EXPECT_EQ(std::vector<float>(iq_entry(0)->xyz, iq_entry(0)->xyz + 3), (std::vector<float>{2, 1, 1}));
  EXPECT_NEAR(iq_entry(0)->output[0], 4.0, 1e-5);
  EXPECT_NE(query_interactive_xyzijk(between, made_, 4), 1);
  EXPECT_EQ(Iq_count, 1);
}

}  // namespace
