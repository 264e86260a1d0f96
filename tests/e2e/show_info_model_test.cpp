// "show_info:" lines answered by the real stand-in server on the two-block
// legacy-VTK model whose node scalar is f = x + 2y: a node's report gives
// its own coordinates and f there, an element's
// its eight nodes, and a part's report the block's real counts and extents.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/screen.h"
#include "client/command_dlog.h"
#include "fresh_variables.h"
#include "harness.h"
#include "kept_value.h"
#include "model/case_files.h"
#include "model/part_table.h"
#include "model/time_steps.h"
#include "model/variables.h"
#include "model_case.h"
#include "variables/var_time.h"
#include "variables/variables.h"

namespace {

std::vector<std::string> Model_shown;  // message-window lines of the test running

int model_shown_line(const char *text, int) {
  Model_shown.push_back(text);
  return 1;
}

class ShowInfoModel : public testing::Test {
 protected:
  void SetUp() override {
    kept_screen_ = screen_installed();
    screen_ = Screen_ops{};
    screen_.message = model_shown_line;
    screen_install(&screen_);
    variables_.keep();
    model_ = std::make_unique<qtest::ModelCase>(qtest::test_data() + "/vtk/two_blocks.vtk");
    ASSERT_TRUE(model_->ok());
    ASSERT_NE(get_time_steps(1), -1);
    ASSERT_EQ(get_the_results(), 1);
    for (int i = 0; i < Num_p_loaded; i++)
      if (std::string(parts[i]->name) == "Left") left_ = parts[i]->number;
    ASSERT_GT(left_, 0);
    // The model came with the server's start: marked read, with the node
    // and element ids the server numbers each part by, as a read reports.
    Gexist[0] = Node_labels[0] = Element_labels[0] = 1;
    ASSERT_GE(cmd_process("variables: activate f"), 0);
    const std::string select = " " + std::to_string(left_);
    for (const char *l : {"part: select_begin", select.c_str(), "part: select_end",
                          "variables: select_varname_begin", "f", "variables: select_varname_end"})
      ASSERT_GE(cmd_process(l), 0) << l;
  }
  void TearDown() override {
    model_.reset();
    variables_.restore();
    free(Time_steps);
    Time_steps = nullptr;
    Time_tot_steps = 0;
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
  qtest::Variables_kept variables_;
  std::unique_ptr<qtest::ModelCase> model_;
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

}  // namespace
