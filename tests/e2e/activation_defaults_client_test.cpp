// A variable activated is offered to the creation defaults of the part
// types that take one of its kind and have none yet: in the real client,
// driven over its driver link with the real stand-in, once temperature
// (a scalar), velocity (a vector) and stress (a tensor) are activated, a
// creation block that names no variable makes its part from the variable
// of its kind activated first.  One row for each part type whose default
// takes an activated variable.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "case_servers.h"
#include "driver_client.h"
#include "harness.h"

namespace {

using std::chrono::seconds;

struct Row {
  const char *category;
  std::vector<std::string> setup;  // lines that make the parent first ("" when none)
  std::vector<std::string> block;  // the creation block, without a "variable" line
};

class ActivationDefaults : public testing::Test {
 protected:
  std::string send(const std::string &line) { return c_.driver.send(line, 60000); }
  std::string send_all(const std::vector<std::string> &lines) { return c_.send_all(lines); }
  int first_free() { return c_.first_free_part(); }
  qtest::DrivenClient c_{{}};
};

TEST_F(ActivationDefaults, ACreationThatNamesNoVariableTakesTheActivatedOneOfItsKind) {
  ASSERT_TRUE(c_.xvfb.ok());
  ASSERT_EQ(c_.connect_driver(), "Hello Command Driver") << c_.client->err();
  ASSERT_EQ(send("connect: connect"), "ok") << c_.client->err();
  ASSERT_TRUE(c_.servers.wait_started(1));
  ASSERT_EQ(send_all({"data: format case", "data: path " + qtest::test_data(),
                      "data: geometry vtk/mixed.vtk", "data: read", "data_partbuild: begin",
                      "data_partbuild: select_all", "data_partbuild: create",
                      "data_partbuild: end", "variables: activate temperature",
                      "variables: activate velocity", "variables: activate stress"}),
            "ok")
      << c_.client->err();

  const std::vector<std::string> hex = {"part: select_begin", " 1", "part: select_end"};
  const std::vector<std::string> shell = {"part: select_begin", " 3", "part: select_end"};
  auto with = [](std::vector<std::string> a, const std::vector<std::string> &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const Row rows[] = {
      {"isos", {}, {"part: select_begin", " 1 2 3", "part: select_end", "isos: begin",
                    "isos: value 6.5", "isos: create", "isos: end"}},
      {"elevsurf", {}, with(shell, {"elevsurf: begin", "elevsurf: create", "elevsurf: end"})},
      {"profile",
       with(shell, {"contour: begin", "contour: variable temperature", "contour: create",
                    "contour: end"}),
       {"profile: begin", "profile: in_plane 1 0 0 0", "profile: in_plane 2 1 0 0",
        "profile: in_plane 3 0 1 0", "profile: create", "profile: end"}},
      {"vctarrow", {}, with(shell, {"vctarrow: begin", "vctarrow: create", "vctarrow: end"})},
      {"tensor", {}, with(hex, {"tensor: begin", "tensor: create", "tensor: end"})},
      {"ptrace", {}, with(hex, {"ptrace: begin", "ptrace: elt_point 0.5 0.5 0.5", "ptrace: create",
                                "ptrace: end"})},
  };
  for (const Row &r : rows) {
    SCOPED_TRACE(r.category);
    ASSERT_EQ(send_all(r.setup), "ok") << c_.client->err();
    std::vector<std::string> block = r.block;
    if (!r.setup.empty()) {  // the profile is made on the contour just made
      const int parent = first_free() - 1;
      block.insert(block.begin(), {"part: select_begin", " " + std::to_string(parent),
                                   "part: select_end"});
    }
    const int top = first_free();
    EXPECT_EQ(send_all(block), "ok") << c_.client->err();
    EXPECT_GT(first_free(), top) << "no part was made";
  }
  EXPECT_TRUE(c_.driver.send_only("quit"));
  EXPECT_EQ(c_.client->wait_exit(seconds(30)), 0) << c_.client->err();
}

}  // namespace
