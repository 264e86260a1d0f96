// Clips made after frames were chosen back and forth, in the real client
// with the grid of 5 nodes a side over 0 to 4 read by the real stand-in
// server and driven over the command driver link.  Choosing a frame moves
// no tool, so a clip made afterwards is the clip made before the choices,
// live and when the session record is played in a fresh client.
#include <gtest/gtest.h>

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
#include "wavefront_parts.h"

namespace {

using Counts = std::map<std::string, std::pair<int, int>>;  // nodes, elements by part name

class FrameChoiceClips : public qtest::ModelClientTest {
 protected:
  std::string model_file() const override { return "/vtk/grid4.vtk"; }
  void lines(const std::vector<std::string> &ls) {
    for (const std::string &l : ls) ASSERT_EQ(send(l), "ok") << l << c_->client->err();
  }
  // The frame (or frames) chosen as the Transformation Editor's list and
  // the frame panel choose them.
  static std::vector<std::string> choose(const std::string &frames) {
    return {"frame: select_begin", " " + frames, "frame: select_end"};
  }
  // Every part's nodes and elements as the client holds them.
  Counts parts_of(qtest::DrivenClient &client, const std::string &name) {
    const std::string obj = files_->file(name);
    EXPECT_EQ(client.driver.send("test: wave " + obj, 30000), "ok") << client.client->err();
    return qtest::wavefront_counts_by_name(qtest::read_file(obj + ".obj"));
  }
  // The session record played in a fresh client.
  Counts replayed() {
    const std::string record_name = qtest::session_record_name(c_->client->err());
    EXPECT_NE(record_name, "") << c_->client->err();
    const std::string record = files_->file("session.rec");
    qtest::write_file(record, qtest::read_file(record_name));
    qtest::DrivenClient fresh({"-c"}, home_dir(), screen_width(), screen_height());
    EXPECT_TRUE(fresh.xvfb.ok());
    EXPECT_EQ(fresh.connect_driver(), "Hello Command Driver") << fresh.client->err();
    EXPECT_EQ(fresh.driver.send("command: delay 0", 30000), "ok");
    EXPECT_EQ(fresh.driver.send("play: " + record, 180000), "ok") << fresh.client->err();
    return parts_of(fresh, "replayed");
  }
};

// The lines a person gave: a cylindrical frame at the origin, frames 0, 1
// and 0 chosen, then a slice at z = 1: the grid's layer of 25 nodes and 32
// triangles, here and in the replay of the record.
TEST_F(FrameChoiceClips, AnXyzSliceAfterFramesWereChosenIsTheLayer) {
  std::vector<std::string> ls = {"part: select_begin", " 1", "part: select_end", "frame: create"};
  for (const auto &group : {choose("1"), std::vector<std::string>{"frame: type cylindrical",
                                                                  "frame: origin 0 0 0"},
                            choose("0"), choose("1"), choose("0")})
    ls.insert(ls.end(), group.begin(), group.end());
  ls.insert(ls.end(), {"part: select_begin", " 1", "part: select_end", "clip: begin",
                       "part: description Z 1", "clip: tool xyz", "clip: mesh_plane Z",
                       "clip: value 1", "clip: domain intersect", "clip: create", "clip: end"});
  ASSERT_NO_FATAL_FAILURE(lines(ls));
  const std::pair<int, int> layer(25, 32);
  const Counts live = parts_of(*c_, "live");
  EXPECT_EQ(live.count("Z 1") ? live.at("Z 1") : std::make_pair(0, 0), layer) << "live";
  const Counts again = replayed();
  EXPECT_EQ(again.count("Z 1") ? again.at("Z 1") : std::make_pair(0, 0), layer) << "replayed";
}

// A slice is cut where its axis and value put it whatever the plane tool
// looks like: with the tool's three corners typed on one line, in the
// global frame and in a cylindrical one, it is still the grid's layer.
TEST_F(FrameChoiceClips, AnXyzSliceBesideAFlatPlaneToolIsTheLayer) {
  std::vector<std::string> ls = {"frame: create", "frame: type cylindrical",
                                 "frame: origin 0 0 0"};
  for (const std::string &l : choose("0")) ls.push_back(l);
  ls.insert(ls.end(), {"view_transf: plane 1 0 0 0", "view_transf: plane 2 1 1 1",
                       "view_transf: plane 3 2 2 2"});
  for (const char *frame : {"0", "1"})
    ls.insert(ls.end(), {"part: select_begin", " 1", "part: select_end", "clip: begin",
                         std::string("part: ref_frame ") + frame,
                         std::string("part: description in frame ") + frame, "clip: tool xyz",
                         "clip: mesh_plane Z", "clip: value 1", "clip: domain intersect",
                         "clip: create", "clip: end"});
  ASSERT_NO_FATAL_FAILURE(lines(ls));
  const Counts live = parts_of(*c_, "live");
  for (const char *name : {"in frame 0", "in frame 1"})
    EXPECT_EQ(live.count(name) ? live.at(name) : std::make_pair(0, 0), std::make_pair(25, 32))
        << name;
}

// Every kind of clip the "tool" keyword offers (walked from the command
// tables), made before and again after frames of each type were chosen
// back and forth: the same nodes and elements, here and in the replay.
TEST_F(FrameChoiceClips, EveryClipKindIsTheSameAfterFramesWereChosen) {
  app_init();  // the command tables of this process, as the client has them
  const Cmd_keyword_rec *tool = qtest::command_keyword("clip:", "tool");
  ASSERT_TRUE(tool && tool->options);
  // What a kind needs besides its tool: a slice inside the grid, and a
  // box's inside (its surface lies at infinity).
  const std::map<std::string, std::string> besides = {{"xyz", "clip: value 1"},
                                                      {"xyz_box", "clip: domain inside"}};
  auto make_all = [&](const std::string &when) {
    for (const Cmd_option_rec *o = tool->options; o->keyword[0]; o++) {
      std::vector<std::string> ls = {"part: select_begin", " 1", "part: select_end",
                                     "clip: begin",
                                     "part: description " + std::string(o->keyword) + " " + when,
                                     std::string("clip: tool ") + o->keyword};
      if (besides.count(o->keyword)) ls.push_back(besides.at(o->keyword));
      ls.push_back("clip: create");
      for (const std::string &l : ls) send(l);  // a kind this grid cannot be cut with is refused
      send("clip: end");
    }
  };
  // A rectangular frame off the origin, a cylindrical and a spherical one.
  std::vector<std::string> ls;
  const char *types[] = {"rectangular", "cylindrical", "spherical"};
  for (int f = 1; f <= 3; f++) {
    ls.push_back("frame: create");
    for (const std::string &l : choose(std::to_string(f))) ls.push_back(l);
    ls.push_back(std::string("frame: type ") + types[f - 1]);
    ls.push_back("frame: origin 2 2 1");
  }
  for (const std::string &l : choose("0")) ls.push_back(l);
  // The tools placed across the grid, some of their points at negative
  // coordinates (a cylindrical or spherical frame has no negative radius).
  ls.insert(ls.end(),
            {"view_transf: line 1 -0.5 3.2 0.4", "view_transf: line 2 3.7 -0.3 1.6",
             "view_transf: plane 1 -0.5 -0.5 0.8", "view_transf: plane 2 4.5 -0.5 1.2",
             "view_transf: plane 3 4.5 4.5 1.4", "view_transf: cylinder_origin 2 1.5 -0.5",
             "view_transf: cylinder_axis 0.2 0 1", "view_transf: cylinder_radius 1.2",
             "view_transf: sphere_origin 1.5 2 1", "view_transf: sphere_radius 1.3",
             "view_transf: cone_origin 2 2 -0.5", "view_transf: cone_axis 0 0.1 1",
             "view_transf: cone_angle 25", "view_transf: revolution_origin 2 2 -0.5",
             "view_transf: revolution_axis 0 0 1"});
  ASSERT_NO_FATAL_FAILURE(lines(ls));
  make_all("before");
  ls.clear();
  for (const char *f : {"1", "0", "2", "3", "0", "2", "1", "3", "0", "1 2", "0"})
    for (const std::string &l : choose(f)) ls.push_back(l);
  ASSERT_NO_FATAL_FAILURE(lines(ls));
  make_all("after");
  auto same_before_and_after = [&](const Counts &made, const char *road) {
    SCOPED_TRACE(road);
    std::string walked;
    for (const Cmd_option_rec *o = tool->options; o->keyword[0]; o++) {
      const std::string k = o->keyword;
      const auto before = made.find(k + " before"), after = made.find(k + " after");
      const bool was = before != made.end(), is = after != made.end();
      EXPECT_EQ(is, was) << k << (was ? ": made before the choices, not after" : ": made after only");
      if (!was || !is) continue;
      walked += " " + k;
      EXPECT_EQ(after->second, before->second) << k << ": nodes and elements";
    }
    printf("%s: clip kinds walked:%s\n", road, walked.c_str());
    // The tools with a place of their own are walked.
    for (const char *placed : {" line", " plane", " cylinder", " sphere", " cone", " xyz"})
      EXPECT_NE((walked + " ").find(std::string(placed) + " "), std::string::npos) << placed;
  };
  same_before_and_after(parts_of(*c_, "live"), "live");
  same_before_and_after(replayed(), "replayed");
}

}  // namespace
