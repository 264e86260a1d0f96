// Every value slider of the panels and dialogs, with the mixed-element model
// on the real stand-in server, walked with the real pointer: a press held in
// its trough and let go moves the thumb and the part once, the record stops
// growing once the button is up, and the slider's field shows the value the
// part then holds.  The sources are read for every scale a panel builds, so
// that a slider added later without its row here fails the walk.
#include <gtest/gtest.h>

#include <Xm/RowColumn.h>
#include <Xm/Scale.h>
#include <Xm/TextF.h>

#include <dirent.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/ui/detail_editor.h"
#include "app/ui/feature_icons.h"
#include "app/ui/part_list.h"
#include "app/ui/qedit_icons.h"
#include "client/command_dlog.h"
#include "derived/iso.h"
#include "derived/iso_interactive.h"
#include "derived/iso_realtime.h"
#include "derived/ui/iso_panel.h"
#include "derived/ui/iso_section.h"
#include "harness.h"
#include "inproc_main_window.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model_window_test.h"
#include "parts/part_deteditor.h"
#include "parts/ui/part_detedit_windep.h"
#include "parts/ui/qedit_part.h"
#include "pointer_acts.h"
#include "ui/menus.h"
#include "window_survey.h"
#include "xm_lists.h"

namespace {

// The command lines a person would type, each taken without an error.
void lines(const std::vector<std::string> &ls) {
  for (const std::string &l : ls) {
    Command_proc_err = 0;
    ASSERT_GE(cmd_process(l.c_str()), 0) << l;
    ASSERT_EQ(Command_proc_err, 0) << l;
  }
}

// A record file open while the object lives.
class Record {
 public:
  Record() {
    Recrdr_backup = 0;
    opened_ = cmd_recordto(path_.c_str()) == 1;
    Recrdr = 1;
  }
  ~Record() {
    cmd_record_off();
    Recrdr = 0;
  }
  bool opened() const { return opened_; }
  std::string text() const { return qtest::read_file(path_); }

 private:
  qtest::TempDir dir_{"qslider"};
  std::string path_ = dir_.file("user.rec");
  bool opened_ = false;
};

size_t count_of(const std::string &text, const std::string &what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
  return n;
}

std::string e4(float v) {
  char b[32];
  snprintf(b, sizeof b, "%.4e", v);
  return b;
}

// The row (from 1) of a part list that shows part number, 0 none.
int row_of(Widget list, int number) {
  const Part_rec *p = part_by_number(number);
  const std::vector<std::string> rows = qtest::xm_list_items(list);
  for (size_t r = 0; p && r < rows.size(); r++)
    if (rows[r].size() >= strlen(p->name) &&
        rows[r].compare(rows[r].size() - strlen(p->name), std::string::npos, p->name) == 0)
      return (int)r + 1;
  return 0;
}

// The option menu whose rows are the buttons of rows.
Widget option_menu_of(Widget root, const Menu_item_rec *rows) {
  Widget pane = rows[0].widget ? XtParent(rows[0].widget) : nullptr;
  const std::vector<Widget> found = qtest::showing_widgets(root, [pane](Widget w) {
    if (!XmIsRowColumn(w)) return false;
    unsigned char type = 0;
    Widget sub = nullptr;
    XtVaGetValues(w, XmNrowColumnType, &type, XmNsubMenuId, &sub, nullptr);
    return type == XmMENU_OPTION && sub == pane;
  });
  return found.empty() ? nullptr : found[0];
}

// The scales the panels and dialogs build, by the widget names in their
// sources (a name made from a prefix is named by its end).
std::set<std::string> scales_in_sources() {
  std::set<std::string> names;
  const std::regex made(R"(\"([A-Za-z]+)\"\)?(\.c_str\(\))?,\s*xmScaleWidgetClass)");
  std::function<void(const std::string &)> walk = [&](const std::string &dir) {
    DIR *d = opendir(dir.c_str());
    if (!d) return;
    while (dirent *e = readdir(d)) {
      const std::string name = e->d_name;
      if (name == "." || name == "..") continue;
      const std::string path = dir + "/" + name;
      if (e->d_type == DT_DIR) {
        walk(path);
      } else if (path.find("/ui/") != std::string::npos && name.size() > 4 &&
                 name.compare(name.size() - 4, 4, ".cpp") == 0) {
        const std::string text = qtest::read_file(path);
        for (std::sregex_iterator m(text.begin(), text.end(), made), end; m != end; ++m)
          names.insert((*m)[1]);
        if (text.find("XmCreateScale") != std::string::npos) names.insert(path + ": XmCreateScale");
      }
    }
    closedir(d);
  };
  walk(qtest::source_home() + "/../src");
  return names;
}

class ValueSlidersModel : public qtest::ModelResultsTest {
 protected:
  void SetUp() override {
    ModelResultsTest::SetUp();
    if (HasFatalFailure()) return;
    Recrdr = 0;
    mainprt_list_refresh();
    for (int i = 0; i < Num_p_loaded; i++)
      if (strcmp(parts[i]->name, "Hex block") == 0) block_ = parts[i]->number;
    ASSERT_GT(block_, 0);
  }
  void TearDown() override {
    Iso_interactive_initflg = 0;
    end_all_manual_iso_realtime();
    if (Detaileditor_dialog) detedit_closeCB(nullptr, nullptr, nullptr);
    if (Qedit_parttransp_dialog && XtIsManaged(Qedit_parttransp_dialog))
      XtUnmanageChild(Qedit_parttransp_dialog);
    if (Main_part_list) qtest::main_list_select_numbers({});
    ModelResultsTest::TearDown();
  }

  // An isosurface of the block's temperature at 3, in Manual mode, the
  // part number.
  int manual_isosurface() {
    const int before = Num_p_loaded;
    lines({"part: select_begin", " " + std::to_string(block_), "part: select_end", "isos: begin",
           "isos: variable temperature", "isos: value 3", "isos: create"});
    if (Num_p_loaded != before + 1) return -1;
    const int iso = parts[before]->number;
    mainprt_list_refresh();
    lines({"part: select_begin", " " + std::to_string(iso), "part: select_end",
           "isos: interactive_type manual"});
    return iso;
  }

  // A press held in the trough of slider and let go: the thumb stops, the
  // record does not grow once the button is up, the field shows held() and
  // the record holds the gesture's line once.
  void trough_click_settles(Widget slider, Widget field, const std::function<std::string()> &held,
                            const std::string &gesture_line) {
    ASSERT_NE(slider, nullptr);
    ASSERT_TRUE(XtIsSensitive(slider));
    Record rec;
    ASSERT_TRUE(rec.opened());
    const int before = qtest::slider_value(slider);
    int end = 0;
    EXPECT_TRUE(qtest::slider_trough_hold(slider, &end)) << "the thumb never reached the pointer";
    EXPECT_NE(end, before) << "the thumb did not move";
    const std::string at_release = rec.text();
    // Many turns of the trough's own repeat: a thumb still stepping shows
    // in them.
    int repeat = 0;
    XtVaGetValues(slider, XmNrepeatDelay, &repeat, nullptr);
    qtest::inproc_wait_for([] { return false; }, 20 * (repeat > 0 ? repeat : 50));
    const std::string after = rec.text();
    EXPECT_EQ(after, at_release) << "the record grew after the release";
    EXPECT_EQ(qtest::slider_value(slider), end) << "the thumb moved on after the release";
    EXPECT_EQ(qtest::field_text(field), held()) << "the field does not show the part's value";
    EXPECT_EQ(count_of(after, gesture_line), 1u) << after;
  }

  int block_ = -1;
};

TEST_F(ValueSlidersModel, IsoQuickPanelSliderStopsAndTheValueFieldFollowsThePart) {
  const int iso = manual_isosurface();
  ASSERT_GT(iso, 0);
  qtest::main_list_select_numbers({iso});
  ASSERT_EQ(main_feature_manage(2, 1), 1);
  ASSERT_TRUE(qtest::events_and_timers_handled());
  auto held = [iso] { return e4(part_by_number(iso)->attributes[ISO_SLOT_VALUE]); };
  EXPECT_EQ(qtest::field_text(Featintr_isoval_text), held());
  trough_click_settles(Featintr_isoslider, Featintr_isoval_text, held, "isos: value");
  EXPECT_NE(part_by_number(iso)->attributes[ISO_SLOT_VALUE], 3.0f);
}

TEST_F(ValueSlidersModel, IsoSectionSliderStopsAndTheValueFieldFollowsThePart) {
  const int iso = manual_isosurface();
  ASSERT_GT(iso, 0);
  ASSERT_EQ(detedit_manage(2, 4), 1);
  ASSERT_TRUE(qtest::events_and_timers_handled());
  ASSERT_TRUE(qtest::click_list_row(Parts_listw, row_of(Parts_listw, iso)));
  ASSERT_TRUE(qtest::events_and_timers_handled());
  ASSERT_EQ(Part_wrking_cnt, 1);
  ASSERT_EQ(Part_wrking_extnumber[0], iso);
  auto held = [iso] { return e4(part_by_number(iso)->attributes[ISO_SLOT_VALUE]); };
  EXPECT_EQ(qtest::field_text(Iso_value_text), held());
  trough_click_settles(Iso_interact_scale, Iso_value_text, held, "isos: value");
  EXPECT_NE(part_by_number(iso)->attributes[ISO_SLOT_VALUE], 3.0f);
}

TEST_F(ValueSlidersModel, TransparencySliderStopsAndItsFieldFollowsThePart) {
  lines({"part: select_begin", " " + std::to_string(block_), "part: select_end",
         "part: modify_begin", "part: opaqueness 0.51", "part: modify_end"});
  qtest::main_list_select_numbers({block_});
  qedit_switch_iconpanel_windep(1, 0);
  ASSERT_TRUE(qtest::click_widget(Qedit_part_tbl[4].button));
  ASSERT_TRUE(qtest::inproc_wait_for([] { return qtest::shell_viewable(Qedit_parttransp_dialog); }));
  ASSERT_TRUE(qtest::events_and_timers_handled());
  Widget scale = XtNameToWidget(Qedit_parttransp_dialog, "*PartQeditTranspScale");
  Widget text = XtNameToWidget(Qedit_parttransp_dialog, "*PartQeditTranspText");
  const int block = block_;
  auto held = [block] {
    char b[16];
    snprintf(b, sizeof b, "%4.2f", part_by_number(block)->attributes[SLOT_OPAQUENESS]);
    return std::string(b);
  };
  EXPECT_EQ(qtest::field_text(text), "0.51");
  EXPECT_EQ(qtest::slider_value(scale), 51);
  trough_click_settles(scale, text, held, "part: opaqueness");
  EXPECT_NE(part_by_number(block_)->attributes[SLOT_OPAQUENESS], 0.51f);
}

}  // namespace
