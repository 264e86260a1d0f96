// The number-format lists of the annotation dialogs in the real main
// window at 1280 x 1024 and at 1024 x 768 with -smallscreen, each dialog
// opened as a person opens it: the annotation mode's selector, then its
// "Legend Text Format..." or "New Text..." icon clicked with the real
// pointer, and in the text dialog the special strings whose panels hold a
// format list clicked in its list.  Each list is 15 character widths wide
// (the menu font's, as the program counts them) and shows 4 rows whole
// inside its scrolled window, each row's sample read from the screen's
// pixels in the list's font (the legend's list opened two rows of five
// letters).
#include <gtest/gtest.h>

#include <Xm/List.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/ui/qedit_icons.h"
#include "inproc_main_window.h"
#include "model/tools.h"
#include "palette/annot_codes.h"
#include "palette/ui/annot_dialogs.h"
#include "palette/ui/annot_text_dialog.h"
#include "pointer_acts.h"
#include "ui/textc_windep.h"
#include "window_survey.h"
#include "xm_lists.h"
#include "xt_shell.h"

namespace {

struct Screen {
  int width, height;
  std::vector<std::string> args;
};

Widget annotation_icon(const char *tag) {
  for (const Qedit_icon_rec &r : Qedit_annot_tbl)
    if (strcmp(r.tag, tag) == 0) return r.button;
  return nullptr;
}

// Clicks the annotation icon of tag, scrolled into sight; with nothing
// selected the legend icons show once "Annot Defaults" is on.
void click_annotation_icon(const char *tag) {
  Widget icon = annotation_icon(tag);
  ASSERT_NE(icon, nullptr) << tag;
  if (!qtest::shell_viewable(icon) || !XtIsManaged(icon)) {
    Widget defaults = annotation_icon("ANNO_SHOWDF");
    ASSERT_NE(defaults, nullptr);
    qtest::scroll_into_view(defaults);
    ASSERT_TRUE(qtest::click_widget(defaults));
    ASSERT_TRUE(qtest::inproc_events_handled());
  }
  ASSERT_TRUE(XtIsManaged(icon)) << tag << " does not show";
  qtest::scroll_into_view(icon);
  ASSERT_TRUE(qtest::click_widget(icon)) << tag;
  ASSERT_TRUE(qtest::inproc_events_handled());
}

// The dialog stands inside the screen, its last widget (its Close) in sight.
void expect_on_screen(Widget dialog, const std::string &what) {
  const qtest::WidgetBox d = qtest::widget_box(dialog);
  ::Screen *s = XtScreen(dialog);
  EXPECT_TRUE((qtest::WidgetBox{0, 0, WidthOfScreen(s), HeightOfScreen(s)}.contains(d)))
      << what << " at " << d.w << "x" << d.h << "+" << d.x << "+" << d.y
      << " reaches past the screen";
}

// The list is 15 character widths wide and shows 4 rows whole, each row's
// sample on the screen.
void expect_format_list(Widget list, const std::string &what) {
  SCOPED_TRACE(what);
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(qtest::inproc_wait_for([list] { return qtest::shell_viewable(list); }));
  ASSERT_TRUE(qtest::inproc_events_handled());
  const qtest::WidgetBox l = qtest::widget_box(list), sw = qtest::widget_box(XtParent(list));
  const int chars = Menu_font_width > 0 ? Menu_font_width : 8;
  EXPECT_GE(l.w, 15 * chars) << "the list is " << l.w << "x" << l.h << " pixels, the menu font's "
                             << "character " << chars << " wide";
  EXPECT_TRUE(sw.contains(l)) << "the list reaches out of its scrolled window";
  int visible = 0, count = 0;
  XtVaGetValues(list, XmNvisibleItemCount, &visible, XmNitemCount, &count, nullptr);
  EXPECT_EQ(visible, 4);
  ASSERT_GE(count, 4) << "the list holds too few samples";
  for (int row = 1; row <= 4; row++)
    EXPECT_TRUE(qtest::list_shows_row(list, row))
        << "row " << row << " (\"" << qtest::xm_list_items(list)[row - 1]
        << "\") does not show whole in the " << l.w << "x" << l.h << " list";
}

class AnnotFormatLists : public testing::TestWithParam<Screen> {
 protected:
  void TearDown() override {
    if (!opened_here_) return;
    for (Widget d : {Annotlgndtformat_dialog, Annottext_dialog})
      if (d) XtUnmanageChild(d);
    // The mode the test found is chosen again with its selector: a later
    // test of the process drew its model in annotation mode.
    for (const Qedit_selector_rec &s : Qedit_selectbut_tbl)
      if (s.mode == mode_found_ && s.button && Current_mode != mode_found_) {
        EXPECT_TRUE(qtest::click_widget(s.button));
        EXPECT_TRUE(qtest::inproc_events_handled());
      }
  }
  bool opened_here_ = false;
  int mode_found_ = 0;
};

TEST_P(AnnotFormatLists, EachFormatListShowsFourWholeRowsFifteenCharactersWide) {
  const auto [width, height, args] = GetParam();
  if (qtest::inproc_test_ran_alone(width, height, args)) return;
  ASSERT_TRUE(qtest::inproc_main_window(width, height, args));
  opened_here_ = true;
  mode_found_ = Current_mode;
  Widget annotation = nullptr;
  for (const Qedit_selector_rec &s : Qedit_selectbut_tbl)
    if (strcmp(s.tag, "MODE_ANNO") == 0) annotation = s.button;
  ASSERT_NE(annotation, nullptr);
  ASSERT_TRUE(qtest::click_widget(annotation));
  ASSERT_TRUE(qtest::inproc_events_handled());

  click_annotation_icon("ANNO_LGNTFM");
  ASSERT_NE(Annotlgndtformat_dialog, nullptr);
  expect_format_list(Annot_lgndtformat_list, "Legend Text Format");
  expect_on_screen(Annotlgndtformat_dialog, "Legend Text Format");
  XtUnmanageChild(Annotlgndtformat_dialog);

  click_annotation_icon("ANNO_TXTNEW");
  ASSERT_NE(Annottext_dialog, nullptr);
  ASSERT_TRUE(qtest::inproc_wait_for([] { return qtest::shell_viewable(Annottext_special_list); }));
  // The special strings whose panel holds a format list: the constant
  // variable's (kind 0) and the part value's (kind 4).
  std::string walked;
  for (int p = 0; p < ANNOT_CODE_KINDS; p++) {
    const int kind = Annot_text_codes[p].kind;
    if (kind != 0 && kind != 4) continue;
    Widget formats = kind == 0 ? Annottext_cvarformat_list : Annottext_partformat_list;
    // A click in the Text field first: two clicks on the list within the
    // toolkit's multi-click time would be one double click.
    ASSERT_TRUE(qtest::click_widget(Annottext_string_text));
    ASSERT_TRUE(qtest::click_list_row(Annottext_special_list, p + 1));
    ASSERT_TRUE(qtest::inproc_wait_for([formats] { return qtest::widget_should_show(formats); }))
        << "choosing \"" << Annot_text_codes[p].label << "\" does not show its format list";
    expect_format_list(formats, std::string("Text Annotation Creation, ") + Annot_text_codes[p].label);
    expect_on_screen(Annottext_dialog, "Text Annotation Creation");
    walked += std::string(" \"") + Annot_text_codes[p].label + "\"";
  }
  EXPECT_FALSE(walked.empty());
  printf("format lists of the text dialog walked:%s\n", walked.c_str());
}

std::string screen_name(const testing::TestParamInfo<Screen> &i) {
  return std::to_string(i.param.width) + "x" + std::to_string(i.param.height) +
         (i.param.args.empty() ? "" : "Small");
}

INSTANTIATE_TEST_SUITE_P(EachScreen, AnnotFormatLists,
                         testing::Values(Screen{1280, 1024, {}}, Screen{1024, 768, {"-smallscreen"}}),
                         screen_name);

}  // namespace
