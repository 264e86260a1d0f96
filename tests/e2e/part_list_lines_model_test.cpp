// The lines of the "part:" category that make, gather, split or remove
// parts, each run as the driver runs it in the real main window on the
// mixed model read by the real stand-in server: once the line is answered
// and the client has handled its events, the main part list shows the parts
// as they now are, a row for every part that is not inside a group, in
// table order, and a new group under the name the line gave.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "model/part_table.h"
#include "model_window_test.h"
#include "pointer_acts.h"
#include "ui/mainwin_state.h"
#include "xm_lists.h"

namespace {

class PartListLinesModel : public qtest::ModelWindowTest {
 protected:
  // The part numbers the main list's rows begin with ("7-(M/C1) name").
  static std::vector<int> listed_numbers() {
    std::vector<int> out;
    for (const std::string &row : qtest::xm_list_items(Main_part_list))
      out.push_back(std::atoi(row.c_str()));
    return out;
  }
  static std::string listed_text() {
    std::string all;
    for (const std::string &row : qtest::xm_list_items(Main_part_list)) all += row + "\n";
    return all;
  }
  // The parts a list should show: those outside every group, in table order.
  static std::vector<int> top_level_numbers() {
    std::vector<int> out;
    for (int i = 0; i < Num_p_loaded; i++)
      if (parts[i]->parent_group == -1) out.push_back(parts[i]->number);
    return out;
  }
};

TEST_F(PartListLinesModel, EachLineThatChangesThePartsShowsInTheMainList) {
  ASSERT_GE(Num_p_loaded, 2);
  const std::string first = std::to_string(parts[0]->number);
  const std::string second = std::to_string(parts[1]->number);
  // The number the next new part takes: one past the largest in use (the
  // model's numbers run from 1 without a gap).
  const auto next_number = [] {
    int n = 0;
    for (int i = 0; i < Num_p_loaded; i++) n = std::max(n, parts[i]->number);
    return std::to_string(n + 1);
  };
  struct Step {
    const char *what;
    std::vector<std::string> lines;
    const char *row_text;  // a text one row then shows; "" none
  };
  std::string group;  // the group's number, once made
  const std::vector<Step> steps = {
      {"copy", {"part: select_begin", first, "part: select_end", "part: copy"}, "COPY"},
      {"group", {"part: select_begin", first, second, "part: select_end", "part: group pair"},
       "GROUP: pair"},
      {"ungroup", {"part: select_begin", "<group>", "part: select_end", "part: ungroup"}, ""},
      {"extract", {"part: select_begin", first, "part: select_end", "part: extract"}, ""},
      {"delete", {"part: select_begin", "<last>", "part: select_end", "part: delete"}, ""},
  };
  for (const Step &s : steps) {
    SCOPED_TRACE(s.what);
    const std::string made = next_number();
    const std::string last = std::to_string(parts[Num_p_loaded - 1]->number);
    for (std::string line : s.lines) {
      if (line == "<group>") line = group;
      if (line == "<last>") line = last;
      ASSERT_TRUE(qtest::run_as_driven(line)) << line;
    }
    if (std::string(s.what) == "group") group = made;
    ASSERT_TRUE(qtest::events_and_timers_handled());
    EXPECT_EQ(listed_numbers(), top_level_numbers()) << listed_text();
    if (*s.row_text) {
      EXPECT_NE(listed_text().find(s.row_text), std::string::npos) << listed_text();
    }
  }
}

}  // namespace
