// The subset quick panel as real widgets in the real main window with the
// mixed-element model on the real stand-in server: parents added in any
// order are listed in number order, typed ranges survive Show switches,
// and Create has the server build the part from the written description.
#include <gtest/gtest.h>

#include <Xm/List.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/ui/feature_icons.h"
#include "app/ui/part_list.h"
#include "client/command_dlog.h"
#include "derived/subset_panel.h"
#include "derived/ui/subset_panel.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model_window_test.h"
#include "parts/part_apply.h"
#include "pointer_acts.h"
#include "xt_shell.h"

namespace {

class SubsetPanelModel : public qtest::ModelWindowTest {
 protected:
  void SetUp() override {
    ModelWindowTest::SetUp();
    if (HasFatalFailure()) return;
    Recrdr = 0;
    mainprt_list_refresh();
    ASSERT_EQ(main_feature_manage(10, 1), 1);
    ASSERT_NE(Feature_tbl[10].panel, nullptr);
  }
  void TearDown() override {
    subset_delete_entirelinkedinfo(&Part_subset_linked_info);
    ModelWindowTest::TearDown();
  }
  // A part number typed into Add Part, with Return.
  static void add(int number) {
    ASSERT_TRUE(qtest::type_into(Featintr_subsetadd_text, std::to_string(number)));
  }
  static Widget panel_widget(const char *name) {
    return XtNameToWidget(Feature_tbl[10].panel, (std::string("*") + name).c_str());
  }
  static std::string shown() { return qtest::field_text(Featintr_subsetwhich_text); }
  static std::vector<std::string> rows() {
    XmStringTable items = nullptr;
    int n = 0;
    XtVaGetValues(Featintr_subsetfrom_list, XmNitems, &items, XmNitemCount, &n, nullptr);
    std::vector<std::string> out;
    for (int k = 0; k < n; k++) {
      char *t = nullptr;
      XmStringGetLtoR(items[k], XmFONTLIST_DEFAULT_TAG, &t);
      out.push_back(t ? t : "");
      XtFree(t);
    }
    return out;
  }
  static std::vector<int> model_parts() {
    std::vector<int> out;
    for (int i = 0; i < Num_p_loaded; i++)
      if (parts[i]->type == PART_MODEL && !parts[i]->group) out.push_back(parts[i]->number);
    return out;
  }
};

TEST_F(SubsetPanelModel, ParentsInNumberOrderRangesKeptAndCreate) {
  EXPECT_TRUE(XtIsManaged(Feature_tbl[10].panel));
  const std::vector<int> numbers = model_parts();
  ASSERT_GE(numbers.size(), 2u);
  for (auto it = numbers.rbegin(); it != numbers.rend(); ++it) add(*it);
  const std::vector<std::string> listed = rows();
  ASSERT_EQ(listed.size(), numbers.size());
  for (size_t k = 0; k < numbers.size(); k++) {
    char want[80];
    snprintf(want, sizeof want, numbers[k] <= 9 ? "%2d-(C%d) %s" : "%d-(C%d) %s", numbers[k], 1,
             part_by_number(numbers[k])->name);
    EXPECT_EQ(listed[k], want);
  }
  // Only the block stays as parent.
  const Part_rec *block = nullptr;
  for (int n : numbers)
    if (strcmp(part_by_number(n)->name, "Hex block") == 0) block = part_by_number(n);
  ASSERT_NE(block, nullptr);
  for (int n : numbers) {
    if (n == block->number) continue;
    const std::vector<std::string> now = rows();
    for (size_t r = 0; r < now.size(); r++)
      if (now[r].find(part_by_number(n)->name) != std::string::npos)
        ASSERT_TRUE(qtest::click_list_row(Featintr_subsetfrom_list, (int)r + 1));
    ASSERT_TRUE(qtest::click_widget(panel_widget("PartIntrSubsDelete")));
  }
  ASSERT_EQ(rows().size(), 1u);
  ASSERT_TRUE(qtest::click_list_row(Featintr_subsetfrom_list, 1));
  ASSERT_TRUE(qtest::type_into(Featintr_subsetwhich_text, "2", false));
  // The range typed for elements is kept aside while nodes are shown.
  qtest::xt_activate(Featintr_subsetwhich_menu[1].widget);
  EXPECT_EQ(shown(), "");
  qtest::xt_activate(Featintr_subsetwhich_menu[0].widget);
  EXPECT_EQ(shown(), "2");
  const int before = Num_p_loaded;
  ASSERT_TRUE(qtest::click_widget(panel_widget("PartIntrSubsCreat")));
  ASSERT_EQ(Num_p_loaded, before + 1);
  const Part_rec *s = parts[before];
  EXPECT_EQ(s->type, PART_SUBSET);
  EXPECT_EQ(s->creation_desc,
            "part_num " + std::to_string(block->number) + " nodes: elems: 2 ");
  EXPECT_EQ(s->node_count, 8);
}

}  // namespace
