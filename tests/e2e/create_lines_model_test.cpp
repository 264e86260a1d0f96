// Lines that make nothing, or that leave a picture no number can draw, tell
// the truth: each answers ERROR and says why, in the real client with the
// mixed model read by the real stand-in server.  The create keywords are
// walked from the command tables, so a category given a "create" later is
// walked too.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/app_init.h"
#include "client/cmd_tables.h"
#include "cmd_lines.h"
#include "harness.h"
#include "model_client.h"
#include "screenshot.h"
#include "wavefront_parts.h"

namespace {

class CreateLines : public qtest::ModelClientTest {
 protected:
  // A line's answer and what the client said on standard error while it
  // ran (written before the answer was sent).
  std::string said_by(const std::string &line, std::string *answer) {
    const size_t before = c_->client->err().size();
    *answer = send(line);
    return c_->client->err().substr(before);
  }
  void lines(const std::vector<std::string> &ls) {
    for (const std::string &l : ls) ASSERT_EQ(send(l), "ok") << l << c_->client->err();
  }
  // The line is refused with a message: ERROR, and an "ERROR: " line with
  // words after it on standard error.
  void expect_refused_with_reason(const std::string &line) {
    std::string answer;
    const std::string said = said_by(line, &answer);
    EXPECT_EQ(answer, "ERROR") << said;
    const size_t at = said.find("ERROR: ");
    ASSERT_NE(at, std::string::npos) << "no message: " << said;
    EXPECT_GT(said.find('\n', at), at + 10) << said;
  }
};

// Every category's "create" with no part selected by the command lines.
TEST_F(CreateLines, EveryCreateWithNothingSelectedIsRefusedWithTheReason) {
  app_init();  // the command tables of this process, as the client has them
  std::vector<std::string> walked;
  for (int k = 0; k < CMD_NCATEGORIES; k++) {
    const Cmd_category_rec &cat = Cmds_cat[k];
    bool creates = false;
    for (const Cmd_keyword_rec *kw = cat.keywords; kw && kw->keyword[0]; kw++)
      creates = creates || strcmp(kw->keyword, "create") == 0;
    if (!creates) continue;
    const std::string name = cat.name;
    // A frame is made from the current frame, not from parts.
    if (name == "frame:") continue;
    walked.push_back(name);
    SCOPED_TRACE(name);
    ASSERT_NO_FATAL_FAILURE(lines({"part: select_begin", "part: select_end", name + " begin"}));
    expect_refused_with_reason(name + " create");
    send(name + " end");
  }
  std::string list;
  for (const std::string &n : walked) list += " " + n;
  printf("create keywords walked:%s\n", list.c_str());
  EXPECT_GE(walked.size(), 10u) << list;
}

// A solid block of hexahedra about the middle of its box, where the tools stand.
class CreateLinesBlock : public CreateLines {
 protected:
  std::string model_file() const override { return "/vtk/ball_spaced.vtk"; }
};

// A clip made by lines that name its tool and none of the tool's values
// (origin, axis, radius, angle, points, coefficients) is cut where that
// tool stands, as its defaults hold it: every clip the server makes of it
// has elements.  A tool the model cannot be cut with is refused with what
// is missing.  The tools are walked from the "tool" keyword's options, so a
// tool added later is walked too.
TEST_F(CreateLinesBlock, AClipOfEachToolWithoutItsValuesIsCutWhereTheToolStands) {
  app_init();  // the command tables of this process, as the client has them
  const Cmd_keyword_rec *tool = qtest::command_keyword("clip:", "tool");
  ASSERT_TRUE(tool && tool->options);
  // What a kind needs besides its tool: a slice inside the block, and a
  // box's inside (its surface lies at infinity).
  const std::map<std::string, std::string> besides = {{"xyz", "clip: value 0"},
                                                      {"xyz_box", "clip: domain inside"}};
  const qtest::CaseServers &servers = c_->servers;
  std::string made_by, refused;
  for (const Cmd_option_rec *o = tool->options; o->keyword[0]; o++) {
    SCOPED_TRACE(o->keyword);
    const std::string log_before = servers.log_of(servers.started()[0]);
    std::vector<std::string> ls = {"part: select_begin", " 1", "part: select_end", "clip: begin",
                                   std::string("clip: tool ") + o->keyword};
    if (besides.count(o->keyword)) ls.push_back(besides.at(o->keyword));
    ASSERT_NO_FATAL_FAILURE(lines(ls));
    std::string answer;
    const std::string said = said_by("clip: create", &answer);
    send("clip: end");
    const std::string log = servers.log_of(servers.started()[0]).substr(log_before.size());
    if (answer != "ok") {
      // Refused: with the reason, and no clip asked of the server.
      EXPECT_EQ(answer, "ERROR");
      EXPECT_NE(said.find("ERROR: "), std::string::npos) << "no message: " << said;
      EXPECT_EQ(log.find("clip code"), std::string::npos) << log;
      refused += std::string(" ") + o->keyword;
      continue;
    }
    // "clip code K domain D parents P -> N:E ..." or "ijk_sweep_make N ... -> E".
    int clips = 0;
    for (size_t at = 0; (at = log.find("-> ", at)) != std::string::npos; at += 3) {
      const size_t bol = log.rfind('\n', at) + 1;
      const std::string head = log.substr(bol, at - bol);
      const std::string tail = log.substr(at + 3, log.find('\n', at) - at - 3);
      if (head.rfind("clip code ", 0) == 0) {
        for (size_t c = tail.find(':'); c != std::string::npos; c = tail.find(':', c + 1)) {
          clips++;
          EXPECT_GT(atoi(tail.c_str() + c + 1), 0) << "an empty clip: " << head << "-> " << tail;
        }
      } else if (head.rfind("ijk_sweep_make ", 0) == 0) {
        clips++;
        EXPECT_GT(atoi(tail.c_str()), 0) << "an empty clip: " << head << "-> " << tail;
      }
    }
    EXPECT_GT(clips, 0) << log;
    made_by += std::string(" ") + o->keyword;
  }
  printf("tools that made clips:%s; refused:%s\n", made_by.c_str(), refused.c_str());
  // The tools with a place of their own are cut where they stand.
  for (const char *placed : {" line", " plane", " cylinder", " sphere", " cone", " revolution"})
    EXPECT_NE((made_by + " ").find(std::string(placed) + " "), std::string::npos) << placed;
}

class CreateLinesGrid : public CreateLines {
 protected:
  std::string model_file() const override { return "/vtk/grid4.vtk"; }
};

// A slice through a layer of the grid's nodes (5 a side over 0 to 4) is
// that layer's 25 nodes and 32 triangles wherever the layer lies: on the
// grid's first and last faces, on the faces between its cells, and a hair
// inside the last one; a plane tool through the last face makes it whichever
// way the plane faces.
TEST_F(CreateLinesGrid, ASliceOnAnyLayerOfNodesIsThatLayer) {
  struct Slice {
    const char *name;
    std::vector<std::string> settings;  // after "clip: begin"
  } slices[] = {
      {"X 0", {"clip: tool xyz", "clip: mesh_plane X", "clip: value 0"}},
      {"X 2", {"clip: tool xyz", "clip: mesh_plane X", "clip: value 2"}},
      {"X 3.999", {"clip: tool xyz", "clip: mesh_plane X", "clip: value 3.999"}},
      {"X 4", {"clip: tool xyz", "clip: mesh_plane X", "clip: value 4"}},
      {"Y 4", {"clip: tool xyz", "clip: mesh_plane Y", "clip: value 4"}},
      {"Z 4", {"clip: tool xyz", "clip: mesh_plane Z", "clip: value 4"}},
      {"Z 1", {"clip: tool xyz", "clip: mesh_plane Z", "clip: value 1"}},
      {"Plane x4 up",
       {"clip: tool plane", "clip: plane 1 4 0 0", "clip: plane 2 4 4 0", "clip: plane 3 4 4 4",
        "clip: plane_extents infinite"}},
      {"Plane x4 down",
       {"clip: tool plane", "clip: plane 1 4 0 0", "clip: plane 2 4 0 4", "clip: plane 3 4 4 4",
        "clip: plane_extents infinite"}},
  };
  for (const Slice &sl : slices) {
    std::vector<std::string> ls = {"part: select_begin", " 1", "part: select_end", "clip: begin",
                                   std::string("part: description ") + sl.name};
    ls.insert(ls.end(), sl.settings.begin(), sl.settings.end());
    ls.push_back("clip: domain intersect");
    ls.push_back("clip: create");
    ASSERT_NO_FATAL_FAILURE(lines(ls)) << sl.name;
  }
  const std::string obj = files_->file("slices");
  ASSERT_EQ(send("test: wave " + obj), "ok") << c_->client->err();
  const auto made = qtest::wavefront_counts_by_name(qtest::read_file(obj + ".obj"));
  for (const Slice &sl : slices) {
    const auto at = made.find(sl.name);
    EXPECT_EQ(at == made.end() ? std::make_pair(0, 0) : at->second, std::make_pair(25, 32))
        << sl.name << ": nodes and triangles";
  }
}

// A second structured create, with the selection the first one took.
TEST_F(CreateLines, ASecondPartBuilderCreateSaysItHasNoSelection) {
  ASSERT_NO_FATAL_FAILURE(lines({"data_partbuild: begin", "data_partbuild: select_all"}));
  std::string answer;
  said_by("data_partbuild: create", &answer);
  ASSERT_EQ(answer, "ok") << c_->client->err();
  expect_refused_with_reason("data_partbuild: create");
  send("data_partbuild: end");
}

// A displacement that puts nodes at no finite position, or at one beyond
// what the drawing takes (a factor of 1e30 keeps the positions finite but
// blanked the graphics area), is refused with the reason; the picture stays
// the one the parts had.
TEST_F(CreateLines, ADisplacementToNoDrawablePositionIsRefused) {
  ASSERT_NO_FATAL_FAILURE(lines({"variables: activate velocity", "part: select_all",
                                 "part: modify_begin", "part: displace_by velocity",
                                 "part: displace_factor 0.4", "part: modify_end"}));
  const qtest::Pixels displaced = shot("displaced");
  ASSERT_TRUE(displaced.ok());
  for (const char *factor : {"3e38", "1e30", "-1e25"}) {
    SCOPED_TRACE(factor);
    ASSERT_NO_FATAL_FAILURE(lines({"part: select_all", "part: modify_begin"}));
    std::string answer;
    said_by(std::string("part: displace_factor ") + factor, &answer);
    EXPECT_EQ(answer, "ok") << "the factor alone is a number";
    const std::string said = said_by("part: modify_end", &answer);
    EXPECT_EQ(answer, "ERROR") << said;
    EXPECT_NE(said.find("is beyond 1e+18, the largest the drawing takes"), std::string::npos)
        << said;
    const qtest::Pixels after = shot(std::string("after") + factor);
    ASSERT_TRUE(after.ok());
    EXPECT_EQ(after.rgb, displaced.rgb) << "the parts keep the displacement they had";
  }
}

// A vector that is not a number at a node: displacing by it is refused
// with the reason, and the picture stays the plate as it was drawn.
class CreateLinesNanVector : public CreateLines {
 protected:
  std::string model_file() const override { return "/vtk/nan_vector.vtk"; }
};

TEST_F(CreateLinesNanVector, ADisplacementByAVectorThatIsNotANumberIsRefused) {
  ASSERT_NO_FATAL_FAILURE(lines({"variables: activate velocity", "part: select_all"}));
  const qtest::Pixels before = shot("before");
  ASSERT_TRUE(before.ok());
  ASSERT_NO_FATAL_FAILURE(lines({"part: modify_begin", "part: displace_by velocity",
                                 "part: displace_factor 0.4"}));
  expect_refused_with_reason("part: modify_end");
  const qtest::Pixels after = shot("after");
  ASSERT_TRUE(after.ok());
  EXPECT_EQ(after.rgb, before.rgb) << "the plate keeps the displacement it had (none)";
}

// The calculator with only a particle trace selected: refused with the
// reason, not a silent nothing.
TEST_F(CreateLines, EvaluateOnATraceAloneSaysWhy) {
  ASSERT_NO_FATAL_FAILURE(lines({"variables: activate velocity", "part: select_begin", " 1",
                                 "part: select_end", "ptrace: begin", "ptrace: variable velocity",
                                 "ptrace: elt_point 0.5 0.5 0.5", "ptrace: create",
                                 "ptrace: end"}));
  // The trace is the newest part: number 4 after the model's three.
  ASSERT_NO_FATAL_FAILURE(lines({"part: select_begin", " 4", "part: select_end"}));
  expect_refused_with_reason("variables: evaluate twice = temperature * 2");
}

}  // namespace
