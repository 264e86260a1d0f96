// Parts are not made without their case's server, in the real client
// driven over its driver link with the real stand-in: every line that
// makes parts first makes its part while the server runs, then, with the
// server killed, answers ERROR with a message and leaves no part in the
// part list, both when the client meets the dead server in that line and
// when the case is already offline; the client goes on answering.  The
// lines are walked from the command tables: every category with a
// "create" keyword and the part-making keywords of "part:", so a category
// given a "create" later without a row here fails the test.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/app_init.h"
#include "case_servers.h"
#include "client/cmd_tables.h"
#include "client_proc.h"
#include "driver_client.h"
#include "forked.h"
#include "harness.h"

namespace {

using std::chrono::seconds;

// What a part-making line needs: the lines that make its parents (run
// while the server runs, "{last}" standing for the newest part's number),
// the selection and settings it is collected with, and the line itself.
struct Row {
  std::vector<std::string> setup;
  std::vector<std::string> block;
  std::string line;
};

// The part-making keywords of "part:" (besides the categories' "create").
const char *const Part_keywords[] = {"copy", "extract", "merge", "group"};

// One row for each category that has a "create" keyword, and one for each
// part keyword, by the line's category and keyword.
std::map<std::string, Row> rows() {
  const std::vector<std::string> hex = {"part: select_begin", " 1", "part: select_end"};
  const std::vector<std::string> shell = {"part: select_begin", " 3", "part: select_end"};
  const std::vector<std::string> newest = {"part: select_begin", " {last}", "part: select_end"};
  auto with = [](std::vector<std::string> a, const std::vector<std::string> &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const std::vector<std::string> contour = with(
      shell, {"contour: begin", "contour: variable temperature", "contour: create", "contour: end"});
  const std::vector<std::string> cylinder =
      with(hex, {"clip: begin", "clip: tool cylinder", "clip: origin 0.5 0.5 0", "clip: axis 0 0 1",
                 "clip: radius 0.3", "clip: domain intersect", "clip: create", "clip: end"});
  return {
      {"clip: create",
       {{},
        with(hex, {"clip: begin", "clip: tool plane", "clip: plane 1 0 0 1", "clip: plane 2 2 0 1",
                   "clip: plane 3 2 2 1", "clip: plane_extents infinite", "clip: domain intersect"}),
        "clip: create"}},
      {"isos: create",
       {{},
        {"part: select_begin", " 1 2 3", "part: select_end", "isos: begin",
         "isos: variable temperature", "isos: type isovolume", "isos: value 6.5"},
        "isos: create"}},
      {"contour: create",
       {{}, with(shell, {"contour: begin", "contour: variable temperature"}), "contour: create"}},
      {"elevsurf: create",
       {{}, with(shell, {"elevsurf: begin", "elevsurf: variable temperature"}), "elevsurf: create"}},
      {"devsrf: create", {cylinder, with(newest, {"devsrf: begin"}), "devsrf: create"}},
      {"profile: create",
       {contour,
        with(newest, {"profile: begin", "profile: variable temperature", "profile: in_plane 1 0 0 0",
                      "profile: in_plane 2 1 0 0", "profile: in_plane 3 0 1 0"}),
        "profile: create"}},
      {"subset: create",
       {{},
        {"subset: begin", "subset: begin_subsetdesc", "part_num 1", "nodes", "elements", "2",
         "subset: end_subsetdesc"},
        "subset: create"}},
      {"vctarrow: create",
       {{}, with(shell, {"vctarrow: begin", "vctarrow: variable velocity"}), "vctarrow: create"}},
      {"tensor: create",
       {{}, with(hex, {"tensor: begin", "tensor: variable stress"}), "tensor: create"}},
      {"ptrace: create",
       {{},
        with(hex, {"ptrace: begin", "ptrace: variable velocity", "ptrace: elt_point 0.5 0.5 0.5"}),
        "ptrace: create"}},
      {"data_partbuild: create",
       {{}, {"data_partbuild: begin", "data_partbuild: select_all"}, "data_partbuild: create"}},
      {"part: copy", {{}, hex, "part: copy"}},
      {"part: extract", {{}, hex, "part: extract"}},
      {"part: merge", {{}, {"part: select_begin", " 1 2", "part: select_end"}, "part: merge"}},
      {"part: group", {{}, {"part: select_begin", " 1 2", "part: select_end"}, "part: group pair"}},
  };
}

// The part-making lines the client has: "<category> create" of every
// category with that keyword (frames are made from the view, not from a
// case), and the part keywords.
std::vector<std::string> walked_lines() {
  app_init();  // the command tables of this process, as the client has them
  std::vector<std::string> out;
  for (int k = 0; k < CMD_NCATEGORIES; k++) {
    const Cmd_category_rec &cat = Cmds_cat[k];
    if (!strcmp(cat.name, "frame:")) continue;
    for (const Cmd_keyword_rec *kw = cat.keywords; kw && kw->keyword[0]; kw++) {
      const bool part_keyword =
          !strcmp(cat.name, "part:") &&
          std::any_of(std::begin(Part_keywords), std::end(Part_keywords),
                      [&](const char *p) { return !strcmp(p, kw->keyword); });
      if (!strcmp(kw->keyword, "create") || part_keyword)
        out.push_back(std::string(cat.name) + " " + kw->keyword);
    }
  }
  return out;
}

class ServerGoneCreates : public testing::Test {
 protected:
  std::string send(const std::string &line) { return c_.driver.send(line, 60000); }
  // "ok", or the line that was not and its answer; "{last}" stands for the
  // newest part's number (looked up before the first line is sent).
  std::string send_all(const std::vector<std::string> &lines) {
    std::string last;
    for (const std::string &l : lines)
      if (l.find("{last}") != std::string::npos && last.empty())
        last = std::to_string(first_free() - 1);
    for (std::string l : lines) {
      const size_t at = l.find("{last}");
      if (at != std::string::npos) l.replace(at, 6, last);
      const std::string answer = send(l);
      if (answer != "ok") return l + ": " + answer;
    }
    return "ok";
  }
  // The first part number from 1 that no part has.
  int first_free() { return c_.first_free_part(); }
  // A new server for the case (the first one reads the mixed model) and
  // its three parts loaded; the variables the rows colour and trace by.
  std::string connect() {
    std::string r = c_.driver.send("connect: connect", 60000);
    if (r != "ok") return "connect: " + r;
    if (!c_.servers.wait_started(++started_)) return "no server started";
    if (started_ == 1) {
      r = send_all({"data: format case", "data: path " + qtest::test_data(),
                    "data: geometry vtk/mixed.vtk", "data: read"});
      if (r != "ok") return r;
    }
    r = send_all({"data_partbuild: begin", "data_partbuild: select_all", "data_partbuild: create",
                  "data_partbuild: end"});
    if (r != "ok") return r;
    return send_all({"variables: activate temperature", "variables: activate velocity",
                     "variables: activate stress"});
  }
  // stderr's text from offset on.
  std::string said_since(size_t offset) { return c_.client->err().substr(offset); }

  qtest::DrivenClient c_{{}};
  size_t started_ = 0;
};

TEST_F(ServerGoneCreates, EveryPartMakingLineAnswersErrorAndMakesNoPartWithoutItsServer) {
  const std::map<std::string, Row> table = rows();
  const std::vector<std::string> lines = walked_lines();
  ASSERT_GE(lines.size(), 15u);
  ASSERT_TRUE(c_.xvfb.ok());
  ASSERT_EQ(c_.connect_driver(), "Hello Command Driver") << c_.client->err();
  for (const std::string &walked : lines) {
    SCOPED_TRACE(walked);
    const auto row = table.find(walked);
    ASSERT_NE(row, table.end()) << "no row for " << walked << ": give it one";
    const Row &r = row->second;
    ASSERT_EQ(connect(), "ok") << c_.client->err();
    ASSERT_EQ(send_all(r.setup), "ok") << c_.client->err();

    // With its server the line makes its part.
    const int top = first_free();
    ASSERT_EQ(send_all(r.block), "ok") << c_.client->err();
    ASSERT_EQ(send(r.line), "ok") << c_.client->err();
    const int after = first_free();
    ASSERT_GT(after, top) << "the line made no part with its server";

    // The server killed for real: the client meets it dead in the line.
    ASSERT_EQ(send_all(r.block), "ok") << c_.client->err();
    const pid_t server = c_.servers.started().back();
    ASSERT_EQ(kill(server, SIGKILL), 0);
    ASSERT_TRUE(qtest::wait_pid_gone(server, 30000));  // ended; the client reaps it later
    for (const char *when : {"server just killed", "case offline"}) {
      SCOPED_TRACE(when);
      const size_t before = c_.client->err().size();
      EXPECT_EQ(send(r.line), "ERROR") << said_since(before);
      const std::string said = said_since(before);
      const size_t at = said.find("no part was made.");
      EXPECT_NE(at, std::string::npos) << said;
      EXPECT_NE(said.rfind("ERROR: ", at), std::string::npos) << said;
      EXPECT_EQ(first_free(), after) << "a part was left in the list\n" << said;
      EXPECT_EQ(c_.driver.send("command: delay 0", 30000), "ok") << "the client goes on";
    }
  }
  std::string list;
  for (const std::string &l : lines) list += " [" + l + "]";
  printf("part-making lines walked:%s\n", list.c_str());
  EXPECT_TRUE(c_.driver.send_only("quit"));
  EXPECT_EQ(c_.client->wait_exit(seconds(30)), 0) << c_.client->err();
}

}  // namespace
