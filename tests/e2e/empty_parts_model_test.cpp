// Lines that fail or make nothing, as the driver runs them, in the real main
// window with the mixed model read by the real stand-in server: a variable
// name the case lacks is an error naming it, answered "ERROR" over the
// driver link of a client of the same case; an isosurface beyond the
// variable's range, a clip outside the model, a clip plane lying along
// element faces, a plane of three points on one line and trace seeds
// outside the model each make their empty part and a warning in the message
// window that says why; an empty clip moved onto the model loses the empty
// mark of its name, and gains it back when moved off.
#include <gtest/gtest.h>

#include <Xm/Text.h>

#include <chrono>
#include <string>
#include <vector>

#include "ui/mainwin_state.h"
#include "base/screen.h"
#include "case_servers.h"
#include "client_proc.h"
#include "client/cmd_play.h"
#include "client/command_dlog.h"
#include "fresh_variables.h"
#include "harness.h"
#include "model/part_table.h"
#include "model_window_test.h"
#include "ui/message_window.h"
#include "variables/var_gather.h"
#include "xm_lists.h"
#include "xt_shell.h"

namespace {

class EmptyPartsModel : public qtest::ModelResultsTest {
 protected:
  // One line as the driver runs it: 1 answered "ok", 0 "ERROR".
  static int run(const std::string &line) { return qtest::run_as_driven(line) ? 1 : 0; }
  // The message window's text so far.
  static std::string messages() {
    if (!Main_textport) return "";
    char *t = XmTextGetString(Main_textport);
    std::string s = t ? t : "";
    XtFree(t);
    return s;
  }
};

TEST_F(EmptyPartsModel, AnUnknownVariableNameIsAnErrorNamingIt) {
  for (const char *verb : {"activate", "deactivate"}) {
    SCOPED_TRACE(verb);
    EXPECT_EQ(run(std::string("variables: ") + verb + " nosuchvar"), 0);
    EXPECT_EQ(qtest::xt_take_error(),
              std::string("ERROR: variables: ") + verb + " - No variable named \"nosuchvar\".");
  }
  EXPECT_EQ(run("variables: activate temperature"), 1) << qtest::xt_take_error();

  // The same lines from a driver over the link of a client of the same case.
  qtest::DrivenClient c({"-c", "-case", qtest::test_data() + data_file_});
  ASSERT_TRUE(c.xvfb.ok());
  ASSERT_EQ(c.connect_driver(), "Hello Command Driver") << c.client->err();
  ASSERT_EQ(c.driver.send("command: delay 0", 30000), "ok");
  for (const char *verb : {"activate", "deactivate"}) {
    EXPECT_EQ(c.driver.send(std::string("variables: ") + verb + " nosuchvar", 30000), "ERROR")
        << verb << "\n" << c.client->err();
    EXPECT_NE(c.client->err().find(std::string("variables: ") + verb +
                                   " - No variable named \"nosuchvar\"."),
              std::string::npos)
        << c.client->err();
  }
  EXPECT_EQ(c.driver.send("variables: activate temperature", 30000), "ok") << c.client->err();
  EXPECT_TRUE(c.driver.send_only("quit"));
  EXPECT_EQ(c.client->wait_exit(std::chrono::seconds(30)), 0) << c.client->err();
}

TEST_F(EmptyPartsModel, ToolsThatMeetNothingMakeAnEmptyPartAndSayWhy) {
  struct Case {
    const char *what;
    std::vector<std::string> lines;
    const char *warning;  // the start of the message window's new line
    bool named_empty;     // the part's name says it is empty
  };
  const std::vector<Case> cases = {
      {"isosurface beyond the range",
       {"variables: activate temperature", "part: select_begin", " 1", "part: select_end",
        "isos: begin", "isos: variable temperature", "isos: value 1e6", "isos: create"},
       "WARNING: Isosurface value 1e+06 lies outside the range of temperature (", true},
      {"clip outside the model",
       {"part: select_begin", " 1", "part: select_end", "clip: begin", "clip: tool plane",
        "clip: plane 1 100 0 0", "clip: plane 2 100 1 0", "clip: plane 3 100 0 1",
        "clip: plane_extents infinite", "clip: domain intersect", "clip: create"},
       "WARNING: The clip tool lies outside the model (extent x ", true},
      {"plane along element faces",
       {"part: select_begin", " 1", "part: select_end", "clip: begin", "clip: tool plane",
        "clip: plane 1 0 0 2", "clip: plane 2 1 0 2", "clip: plane 3 0 1 2",
        "clip: plane_extents infinite", "clip: domain intersect", "clip: create"},
       "WARNING: The clip plane only touches the model's elements along their faces, edges or "
       "nodes (extent x ",
       true},
      {"plane of points on one line",
       {"part: select_begin", " 1", "part: select_end", "clip: begin", "clip: tool plane",
        "clip: plane 1 0 0 0", "clip: plane 2 1 1 1", "clip: plane 3 2 2 2",
        "clip: plane_extents infinite", "clip: domain intersect", "clip: create"},
       "WARNING: The clip plane's points (0 0 0), (1 1 1) and (2 2 2) lie on one line", true},
      {"trace seeds outside the model",
       {"variables: activate velocity", "part: select_begin", " 1", "part: select_end",
        "ptrace: begin", "ptrace: variable velocity", "ptrace: elt_point 100 100 100",
        "ptrace: create"},
       "WARNING: Every seed of the trace emitters lies outside the model (extent x ", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const int before = Num_p_loaded;
    const size_t shown = messages().size();
    for (const std::string &line : c.lines) ASSERT_EQ(run(line), 1) << line;
    ASSERT_EQ(Num_p_loaded, before + 1) << "the empty part is kept";
    EXPECT_EQ(parts[before]->element_count, 0);
    if (c.named_empty) {
      EXPECT_NE(std::string(parts[before]->name).find("- empty"), std::string::npos);
    }
    const std::string said = messages().substr(shown);
    EXPECT_NE(said.find(c.warning), std::string::npos) << said;
  }
}

// A clip made empty and then moved onto the model: its name loses the
// empty mark, in the record and in the main part list, and gains it back
// when moved off again.
TEST_F(EmptyPartsModel, AClipsNameFollowsWhetherItIsEmpty) {
  const int before = Num_p_loaded;
  for (const std::string &line :
       {"part: select_begin", " 1", "part: select_end", "clip: begin", "clip: tool plane",
        "clip: plane 1 0 0 2", "clip: plane 2 1 0 2", "clip: plane 3 0 1 2",
        "clip: plane_extents infinite", "clip: domain intersect", "clip: create"})
    ASSERT_EQ(run(line), 1) << line;
  ASSERT_EQ(Num_p_loaded, before + 1);
  const int clip = parts[before]->number;
  const auto listed = [] {
    std::string all;
    for (const std::string &row : qtest::xm_list_items(Main_part_list)) all += row + "\n";
    return all;
  };
  const auto move_to = [&](const char *z) {
    for (const std::string &line :
         {std::string("part: select_begin"), " " + std::to_string(clip), std::string("part: select_end"),
          std::string("part: modify_begin"), std::string("clip: plane 1 0 0 ") + z,
          std::string("clip: plane 2 1 0 ") + z, std::string("clip: plane 3 0 1 ") + z,
          std::string("part: modify_end")})
      ASSERT_EQ(run(line), 1) << line;
  };
  EXPECT_STREQ(part_by_number(clip)->name, "2D clip part - empty");
  ASSERT_NO_FATAL_FAILURE(move_to("0.5"));
  EXPECT_GT(part_by_number(clip)->element_count, 0);
  EXPECT_STREQ(part_by_number(clip)->name, "2D clip part");
  EXPECT_NE(listed().find(" 2D clip part\n"), std::string::npos) << listed();
  ASSERT_NO_FATAL_FAILURE(move_to("2"));
  EXPECT_EQ(part_by_number(clip)->element_count, 0);
  EXPECT_STREQ(part_by_number(clip)->name, "2D clip part - empty");
  EXPECT_NE(listed().find(" 2D clip part - empty\n"), std::string::npos) << listed();
}

}  // namespace
