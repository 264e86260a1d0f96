// The Query menu in the real main window: Node... and Element... follow the
// current case's node and element ids (also when the current case changes
// without the menu being opened again), a Show Information entry before data
// was read opens no prompt, and the node and I, J, K prompts check their
// part selection and fields, and hide after Okay or Cancel.
#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include <Xm/PushB.h>
#include <Xm/TextF.h>

#include <string>
#include <vector>

#include "base/screen.h"
#include "client/cases.h"
#include "inproc_main_window.h"
#include "kept_value.h"
#include "model/case_files.h"
#include "query/ui/query_menu.h"
#include "ui/number_field.h"
#include "xt_shell.h"

namespace {

std::vector<std::string> Menu_errors;  // error boxes of the test running
std::vector<std::string> Menu_lines;   // message-window lines

int menu_error(const char *text, int) {
  Menu_errors.push_back(text);
  return 1;
}
int menu_line(const char *text, int) {
  Menu_lines.push_back(text);
  return 1;
}

void activate(Widget w) {
  qtest::xt_activate(w);
}

class QueryMenu : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(qtest::inproc_main_window());
    // The Motif screen, with its error box and message window read here.
    kept_screen_ = screen_installed();
    ASSERT_NE(kept_screen_, nullptr);
    screen_ = *kept_screen_;
    screen_.error = menu_error;
    screen_.message = menu_line;
    screen_install(&screen_);
    Menu_errors.clear();
    Menu_lines.clear();
  }
  void TearDown() override {
    screen_install(kept_screen_);
    for (Widget d : {Query_shownode_dialog, Query_showijk_dialog, Query_showelem_dialog})
      if (d) XtUnmanageChild(d);
    query_showinfo_init();
  }

  qtest::Kept<decltype(Gexist)> gexist_{Gexist};
  qtest::Kept<decltype(Node_labels)> nodes_{Node_labels};
  qtest::Kept<decltype(Element_labels)> elements_{Element_labels};

 private:
  Screen_ops screen_;
  const Screen_ops *kept_screen_ = nullptr;
};

TEST_F(QueryMenu, NodeAndElementFollowTheCurrentCasesIds) {
  ASSERT_NE(Query_menu[2].widget, nullptr);
  struct {
    int nodes, elements;
  } cases[] = {{0, 1}, {1, 0}, {1, 1}, {0, 0}};
  for (const auto &c : cases) {
    Node_labels[Case_num] = c.nodes;
    Element_labels[Case_num] = c.elements;
    query_showinfo_init();
    EXPECT_EQ(XtIsSensitive(Query_menu[2].widget) == True, c.nodes == 1) << c.nodes << c.elements;
    EXPECT_EQ(XtIsSensitive(Query_menu[4].widget) == True, c.elements == 1) << c.nodes << c.elements;
    for (int row : {1, 3, 5, 6, 7, 8}) EXPECT_TRUE(XtIsSensitive(Query_menu[row].widget)) << row;
  }
  // The current case's refresh brings the menu up to date.
  Node_labels[Case_num] = 1;
  case_refresh();
  EXPECT_TRUE(XtIsSensitive(Query_menu[2].widget));
}

TEST_F(QueryMenu, EntriesBeforeDataWasReadOpenNothing) {
  Gexist[Case_num] = 0;
  for (int row : {1, 2, 3, 4, 5}) {
    // A row greyed before data is read opens nothing a person could reach.
    if (!XtIsSensitive(Query_menu[row].widget)) continue;
    Menu_errors.clear();
    activate(Query_menu[row].widget);
    EXPECT_EQ(Menu_errors, std::vector<std::string>{"ERROR: Please read data in first."}) << row;
  }
  for (Widget d : {Query_shownode_dialog, Query_showijk_dialog, Query_showelem_dialog})
    EXPECT_TRUE(!d || !XtIsManaged(d));
  EXPECT_TRUE(Menu_lines.empty());
}

TEST_F(QueryMenu, PromptsCheckTheirSelectionAndFieldsThenHide) {
  Gexist[Case_num] = 1;
  Node_labels[Case_num] = 1;
  query_showinfo_init();
  activate(Query_menu[2].widget);
  ASSERT_NE(Query_shownode_dialog, nullptr);
  ASSERT_TRUE(qtest::inproc_wait_for([] { return qtest::shell_viewable(Query_shownode_dialog); }));
  char *title = nullptr;
  XtVaGetValues(XtParent(Query_shownode_dialog), XmNtitle, &title, nullptr);
  EXPECT_STREQ(title, "Query Prompt");
  // Okay without a part selected: the part message, then the prompt hides;
  // its field keeps the text.
  XmTextFieldSetString(Query_shownode_text, const_cast<char *>("12"));
  activate(XtNameToWidget(Query_shownode_dialog, "*QueryShowNodeDialogOkayPushBG"));
  EXPECT_EQ(Menu_errors, std::vector<std::string>{"ERROR: Please select a part to query the node from."});
  EXPECT_FALSE(XtIsManaged(Query_shownode_dialog));
  char *kept = XmTextFieldGetString(Query_shownode_text);
  EXPECT_STREQ(kept, "12");
  XtFree(kept);

  // The I, J, K prompt: three fields; Cancel runs nothing.
  Menu_errors.clear();
  activate(Query_menu[3].widget);
  ASSERT_NE(Query_showijk_dialog, nullptr);
  EXPECT_TRUE(XtIsManaged(Query_showijk_dialog));
  for (Widget f : Query_showijk_text) ASSERT_NE(f, nullptr);
  activate(XtNameToWidget(Query_showijk_dialog, "*QueryShowIJKDialogCancelPushBG"));
  EXPECT_FALSE(XtIsManaged(Query_showijk_dialog));
  EXPECT_TRUE(Menu_errors.empty());
  EXPECT_TRUE(Menu_lines.empty());
}

// Okay with a field holding what is no whole number: the field's reader
// refuses it naming the field and the value, before any query (no part is
// selected, which would be the next refusal), and the prompt stays up.
TEST_F(QueryMenu, PromptFieldsRefuseWhatIsNoWholeNumber) {
  Gexist[Case_num] = 1;
  Node_labels[Case_num] = 1;
  Element_labels[Case_num] = 1;
  query_showinfo_init();
  struct Prompt {
    int entry;
    Widget *dialog, *field;
    const char *okay;
  };
  const Prompt prompts[] = {
      {2, &Query_shownode_dialog, &Query_shownode_text, "*QueryShowNodeDialogOkayPushBG"},
      {3, &Query_showijk_dialog, &Query_showijk_text[1], "*QueryShowIJKDialogOkayPushBG"},
      {4, &Query_showelem_dialog, &Query_showelem_text, "*QueryShowElemDialogOkayPushBG"},
  };
  for (const Prompt &p : prompts)
    for (const char *value : {"abc", "1e999", "2.5"}) {
      SCOPED_TRACE(std::to_string(p.entry) + " " + value);
      Menu_errors.clear();
      activate(Query_menu[p.entry].widget);
      ASSERT_NE(*p.dialog, nullptr);
      ASSERT_TRUE(XtIsManaged(*p.dialog));
      XmTextFieldSetString(*p.field, const_cast<char *>(value));
      number_field_clear_refused();
      activate(XtNameToWidget(*p.dialog, p.okay));
      EXPECT_EQ(number_field_last_refused(), *p.field);
      ASSERT_EQ(Menu_errors.size(), 1u);
      EXPECT_NE(Menu_errors[0].find(std::string("\"") + value + "\""), std::string::npos)
          << Menu_errors[0];
      EXPECT_TRUE(XtIsManaged(*p.dialog)) << "the prompt stays up";
      XmTextFieldSetString(*p.field, const_cast<char *>(""));
      XtUnmanageChild(*p.dialog);
    }
}

}  // namespace
