// The message window of the real main window: an error line opens it and
// colours the Info button red; "Close" restores the button; the line shown
// is never the text's last; the text saved to a file reads back equal; the
// save errors.  And the legend visibility dialog: its rows, flipping with
// recording, and changes of more than the working legend list's 300 legends.
#include <gtest/gtest.h>
#include <Xm/List.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <Xm/ToggleBG.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/ui/legend_visibility.h"
#include "app/ui/main_window.h"
#include "client/command_dlog.h"
#include "fresh_variables.h"
#include "harness.h"
#include "inproc_main_window.h"
#include "palette/annot_legend.h"
#include "palette/palette_attr.h"
#include "pointer_acts.h"
#include "record_capture.h"
#include "ui/file_select.h"
#include "ui/general_windep.h"
#include "ui/interf_init.h"
#include "ui/message_window.h"
#include "variables/var_table.h"
#include "variables/variables.h"
#include "xt_shell.h"

namespace {

Pixel info_background() {
  Pixel p = 0;
  XtVaGetValues(Main_info_button, XmNbackground, &p, nullptr);
  return p;
}

TEST(MessageWindow, ErrorOpensItRedAndCloseRestoresTheButton) {
  ASSERT_TRUE(qtest::inproc_main_window());
  ASSERT_NE(Main_message_dialog, nullptr);
  EXPECT_FALSE(XtIsManaged(Main_message_dialog));
  caddtxt("ERROR: the server went away");
  EXPECT_TRUE(XtIsManaged(Main_message_dialog));
  EXPECT_EQ(Main_info_curlevel, 3);
  EXPECT_EQ(info_background(), Red.pixel);

  Widget close = XtNameToWidget(Main_message_dialog, "*mainmesgtextClosePushBG");
  ASSERT_NE(close, nullptr);
  qtest::xt_activate(close);
  EXPECT_FALSE(XtIsManaged(Main_message_dialog));
  EXPECT_EQ(Main_info_curlevel, 0);
  EXPECT_EQ(info_background(), Main_originfo_pixel);

  caddtxt("a plain line");
  EXPECT_EQ(info_background(), Realgreen.pixel);
  EXPECT_FALSE(XtIsManaged(Main_message_dialog));
  qtest::xt_activate(Main_info_button);
  EXPECT_TRUE(XtIsManaged(Main_message_dialog));
}

// A line longer than the window is wide opens it with the line shown from
// its first column, the newest line in view at the bottom.
TEST(MessageWindow, ALongLineOpensItAtTheLineStart) {
  ASSERT_TRUE(qtest::inproc_main_window());
  Widget close = XtNameToWidget(Main_message_dialog, "*mainmesgtextClosePushBG");
  ASSERT_NE(close, nullptr);
  if (XtIsManaged(Main_message_dialog)) qtest::xt_activate(close);
  caddtxt("a short line before");
  const std::string tail = " the end of the long line";
  caddtxt(("ERROR: " + std::string(300, 'w') + tail).c_str());
  ASSERT_TRUE(XtIsManaged(Main_message_dialog));
  ASSERT_TRUE(qtest::inproc_wait_for([] { return qtest::shell_viewable(Main_message_dialog); }));
  Widget hsb = nullptr, vsb = nullptr;
  XtVaGetValues(XtParent(Main_textport), XmNhorizontalScrollBar, &hsb, XmNverticalScrollBar, &vsb,
                nullptr);
  ASSERT_NE(hsb, nullptr);
  ASSERT_NE(vsb, nullptr);
  int value = -1, minimum = 0, maximum = 0, slider = 0;
  XtVaGetValues(hsb, XmNvalue, &value, XmNminimum, &minimum, nullptr);
  EXPECT_EQ(value, minimum) << "the window opens scrolled sideways";
  // The newest line at the bottom: below it only the empty line the text
  // ends with, in view or just below it.
  XtVaGetValues(vsb, XmNvalue, &value, XmNmaximum, &maximum, XmNsliderSize, &slider, nullptr);
  EXPECT_GE(value, maximum - slider - 1) << "the newest line is not at the bottom";
  // The line's first column shows: its start is within the shown text.
  char *text = XmTextGetString(Main_textport);
  const XmTextPosition start = (XmTextPosition)std::string(text).rfind("ERROR: ");
  XtFree(text);
  Position x = 0, y = 0;
  EXPECT_TRUE(XmTextPosToXY(Main_textport, start, &x, &y)) << "the line's start is out of view";
  qtest::xt_activate(close);
}

// Every line the program shows, at its first column, is followed by a line
// break, with the window closed and open, whatever the line's shape: the
// text widget, asked to show the start of its text's last line, reads one
// entry past the end of its table of lines.  In the open window the line
// shown is in view.
TEST(MessageWindow, TheLineShownIsNeverTheTextsLast) {
  ASSERT_TRUE(qtest::inproc_main_window());
  // The main window comes with every window an earlier test left up closed.
  ASSERT_FALSE(XtIsManaged(Main_message_dialog));
  const struct {
    const char *what;
    std::string line;
  } rows[] = {
      {"a plain line, the window closed", "a plain line"},
      {"an empty line", ""},
      {"two lines in one", "first of two\nsecond of two"},
      {"a line ending in its break", "ends in its break\n"},
      {"a line wider than the window", std::string(300, 'v') + " its end"},
      {"an error, opening the window", "ERROR: the window opens"},
      {"a plain line, the window open", "a plain line"},
      {"two lines in one, the window open", "first of two\nsecond of two"},
      {"a line ending in its break, the window open", "ends in its break\n"},
      {"a wide error line", "ERROR: " + std::string(300, 'e') + " its end"},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.what);
    caddtxt(row.line.c_str());
    const bool open = XtIsManaged(Main_message_dialog);
    if (open) {
      ASSERT_TRUE(qtest::inproc_wait_for([] { return qtest::shell_viewable(Main_message_dialog); }));
    }
    const std::string text = qtest::field_text(Main_textport);
    const XmTextPosition at = XmTextGetInsertionPosition(Main_textport);
    ASSERT_LE(at, (XmTextPosition)text.size());
    const std::string newest = row.line.substr(row.line.rfind('\n') + 1);
    EXPECT_EQ(text.substr(at), newest + "\n")
        << "the line shown is not the newest, or no line break follows it";
    if (open) {
      Position x = 0, y = 0;
      EXPECT_TRUE(XmTextPosToXY(Main_textport, at, &x, &y)) << "the line shown is out of view";
    }
  }
}

TEST(MessageWindow, SavedTextReadsBackEqual) {
  ASSERT_TRUE(qtest::inproc_main_window());
  caddtxt("first line");
  caddtxt("WARNING: second line");
  qtest::TempDir dir("qmsg");
  std::string path = dir.file("messages.txt");
  ASSERT_EQ(main_messagewintext_save(path.c_str()), 1);
  // The file holds the text, which ends with its last line's break.
  char *text = XmTextGetString(Main_textport);
  std::string expected = text;
  XtFree(text);
  EXPECT_EQ(qtest::read_file(path), expected);
  EXPECT_NE(expected.find("\nfirst line\nWARNING: second line\n"), std::string::npos);
}

// "Save Text To File" takes the name typed in the File Selection dialog.
TEST(MessageWindow, SaveTextToFileTakesTheChosenName) {
  ASSERT_TRUE(qtest::inproc_main_window());
  caddtxt("a line to keep");
  qtest::TempDir dir("qmsgsel");
  std::string path = dir.file("chosen.txt");
  main_messagewintext_saveCB(nullptr, nullptr, nullptr);
  ASSERT_NE(Fileselect_dialog, nullptr);
  ASSERT_TRUE(XtIsManaged(Fileselect_dialog));
  XmTextFieldSetString(Fileselect_file_text, const_cast<char *>(path.c_str()));
  qtest::xt_activate(Fileselect_okay_but);
  EXPECT_FALSE(XtIsManaged(Fileselect_dialog));
  EXPECT_NE(qtest::read_file(path).find("\na line to keep\n"), std::string::npos);
}

TEST(MessageWindow, SaveErrors) {
  ASSERT_TRUE(qtest::inproc_main_window());
  const struct {
    std::string name;
    const char *error;
  } cases[] = {
      {"~no_such_user_qvn/out.txt", "Could not expand '~', try full name."},
      {"~/" + std::string(300, 'a'), "File and path name too long when expanding '~'."},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(main_messagewintext_save(c.name.c_str()), -1) << c.name;
    EXPECT_EQ(qtest::xt_take_error(), std::string("ERROR: ") + c.error);
  }
}

// ---- legend visibility ------------------------------------------------------------

Variable_rec variable(const char *name, int type, int active, int palette) {
  Variable_rec v{};
  snprintf(v.name, sizeof v.name, "%s", name);
  v.type = type;
  v.active = active;
  v.palette_id = palette;
  for (int &c : v.server_id) c = 1;
  v.legend_list = 1;
  return v;
}

// The variable table the dialog reads; kept alive here while a test runs.
std::vector<Variable_rec> Test_variables;

void set_variables(const std::vector<Variable_rec> &vars) {
  Test_variables = vars;
  Variables = Test_variables.empty() ? nullptr : Test_variables.data();
  Var_avail_cnt = static_cast<int>(vars.size());
  // The palettes activation makes: one for a scalar, four for a vector.
  remove_all_palettes();
  // Keys are handed out past every key in use, whatever an earlier test of
  // the process left the count at.
  Fncedt_tot_pals = 0;
  for (const Variable_rec &v : vars) Fncedt_tot_pals = std::max(Fncedt_tot_pals, v.palette_id + 1);
  for (const Variable_rec &v : vars) {
    if (v.palette_id <= 0 || (v.type != 0 && v.type != 1)) continue;
    for (int c = 0; c < (v.type == 1 ? 4 : 1); c++) {
      new_palette(v.palette_id, c, v.name);
      palette_default(v.palette_id, c, v.type, v.id, 0, 0, 0, -1, -1);
    }
  }
}

bool visible(int palette, int comp) {
  float s[LGND_SETTINGS];
  palette_attributes(palette, comp, s, nullptr, nullptr, 0);
  return s[0] != 0.0f;
}

std::vector<std::string> rows() {
  std::vector<std::string> out;
  XmStringTable items = nullptr;
  int n = 0;
  XtVaGetValues(Main_showlgndvar_list, XmNitems, &items, XmNitemCount, &n, nullptr);
  for (int i = 0; i < n; i++) {
    char *t = nullptr;
    XmStringGetLtoR(items[i], XmFONTLIST_DEFAULT_TAG, &t);
    out.push_back(t ? t : "");
    XtFree(t);
  }
  return out;
}

size_t count_of(const std::string &text, const std::string &what) {
  size_t n = 0;
  for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) n++;
  return n;
}

// Each test shows its own variable table; the process's is put back after,
// so that later tests do not build menus and lists of these rows.
class LegendVisibility : public testing::Test {
 protected:
  void SetUp() override { kept_.keep(); }
  void TearDown() override {
    Variables = nullptr;  // the test's rows live in Test_variables
    remove_all_palettes();
    kept_.restore();
    Test_variables.clear();
  }
  qtest::Variables_kept kept_;
};

TEST_F(LegendVisibility, RowsPerVariableAndComponentFlipAndRecord) {
  ASSERT_TRUE(qtest::inproc_main_window());
  set_variables({variable("pressure", 0, 1, 3), variable("velocity", 1, 0, 4),
                 variable("stress", 4, 1, 5), variable("gamma", -1, 1, -1)});
  qtest::xt_activate(Main_showlegend_but);
  ASSERT_NE(Main_showlgndcmpnts_dialog, nullptr);
  EXPECT_TRUE(XtIsManaged(Main_showlgndcmpnts_dialog));
  qtest::xt_toggle(Main_legendcomp_tggl, True);
  EXPECT_EQ(rows(), (std::vector<std::string>{"( ) pressure", "( ) velocity", "( )    velocity[X]",
                                              "( )    velocity[Y]", "( )    velocity[Z]"}));

  int xrow = 3;  // velocity [X]: the variable is activated first
  std::string rec = qtest::recorded_lines([&] { EXPECT_EQ(main_showlegend(1, &xrow), 1); });
  EXPECT_EQ(Variables[1].active, 1);
  // Activation gave the vector its palettes under a new key, and recorded
  // itself before the legend lines that need it.
  const int key = Variables[1].palette_id;
  EXPECT_NE(key, 4);
  EXPECT_TRUE(visible(key, 1));
  EXPECT_FALSE(visible(key, 0));
  EXPECT_EQ(rec, "variables: activate velocity\n"
                 "legend: select_palette_begin\nvelocity x\nlegend: select_palette_end\n"
                 "legend: visible ON\n");
  EXPECT_EQ(rows()[2], "(*)    velocity[X]");

  rec = qtest::recorded_lines([] { EXPECT_EQ(main_alllegends_off(), 1); });
  EXPECT_FALSE(visible(key, 1));
  EXPECT_EQ(rec, "legend: select_palette_begin\nvelocity x\nlegend: select_palette_end\n"
                 "legend: visible OFF\n");
  rec = qtest::recorded_lines([] { main_alllegends_off(); });
  EXPECT_EQ(rec, "legend: select_default\n");
}

TEST_F(LegendVisibility, MoreThanTheWorkingListGoesInBatches) {
  ASSERT_TRUE(qtest::inproc_main_window());
  const int nvars = ANNOT_MAX_WRKLGND + 50;
  std::vector<Variable_rec> vars;
  for (int i = 0; i < nvars; i++) {
    char name[16];
    snprintf(name, sizeof name, "s%03d", i);
    vars.push_back(variable(name, 0, 1, 100 + i));
  }
  set_variables(vars);
  qtest::xt_activate(Main_showlegend_but);
  ASSERT_EQ(Main_legendvis_listcnt, nvars);
  std::vector<int> all(nvars);
  for (int i = 0; i < nvars; i++) all[i] = i + 1;

  std::string rec = qtest::recorded_lines([&] { EXPECT_EQ(main_showlegend(nvars, all.data()), 1); });
  for (int i = 0; i < nvars; i++) ASSERT_TRUE(visible(100 + i, 0)) << i;
  EXPECT_LE(Annot_wrking_lgndcnt, ANNOT_MAX_WRKLGND);
  EXPECT_EQ(count_of(rec, "legend: visible ON\n"), 2u);
  EXPECT_EQ(count_of(rec, "\ns"), static_cast<size_t>(nvars));  // every name recorded once
  EXPECT_NE(rec.find("\ns349\nlegend: select_palette_end\nlegend: visible ON\n"), std::string::npos);

  rec = qtest::recorded_lines([] { main_alllegends_off(); });
  for (int i = 0; i < nvars; i++) ASSERT_FALSE(visible(100 + i, 0)) << i;
  EXPECT_EQ(count_of(rec, "legend: visible OFF\n"), 2u);
  EXPECT_EQ(count_of(rec, "legend: select_palette_begin\n"), 2u);
}

}  // namespace
