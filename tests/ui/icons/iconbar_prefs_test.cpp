// The icon-bar preferences dialog over the real feature strip and
// quick-edit column: the text holds the chosen bar's item lines as the
// preference file holds them, "Save As Default" applies the edited text to
// the bar and writes the general preferences and the bar's file into the
// user's directory, and the caption toggle acts on all six panels.
#include <gtest/gtest.h>
#include <Xm/Form.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/ScrolledW.h>
#include <Xm/Text.h>
#include <Xm/ToggleBG.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/ui/feature_icons.h"
#include "app/ui/iconbar_prefs.h"
#include "app/ui/main_window.h"
#include "app/ui/qedit_icons.h"
#include "client/startup.h"
#include "state/iconbar_files.h"
#include "state/prefs.h"
#include "harness.h"
#include "kept_value.h"
#include "state/ui/iconpanel.h"
#include "ui/balloon_help.h"
#include "ui/general_windep.h"
#include "ui/interf_init.h"
#include "ui/menus.h"
#include "inproc_main_window.h"
#include "xt_shell.h"

namespace {

// XmTextGetString hands back an allocated copy, so it is released with XtFree. A newline at the
// end of the text adds no empty entry, which lets the tests compare the line count with a table's
// row count.
std::vector<std::string> text_lines() {
  char *text = XmTextGetString(Iconpanel_edit_text);
  std::vector<std::string> lines;
  std::istringstream in(text ? text : "");
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  XtFree(text);
  return lines;
}

// The line of an item, "" when the text has none.
std::string line_of(const std::string &tag) {
  // The blank after the tag is part of the match, so a tag that only begins a longer one does not
  // count: "FEAT_CNTRS" does not find a "FEAT_CNTRSXX" line.
  for (const std::string &line : text_lines())
    if (line.compare(0, tag.size() + 1, tag + " ") == 0) return line;
  return "";
}

// A file that cannot be opened reads as empty, so comparing with non-empty text also fails when
// nothing was written.
std::string file_text(const std::string &path) {
  FILE *fp = fopen(path.c_str(), "r");
  if (!fp) return "";
  std::string text;
  // The int keeps EOF apart from a byte of value 255.
  for (int c; (c = fgetc(fp)) != EOF;) text += static_cast<char>(c);
  fclose(fp);
  return text;
}

// Replaces the whole text, so a test passing a single line leaves the other items out of what it
// saves.
void set_text(const std::string &text) {
  XmTextSetString(Iconpanel_edit_text, const_cast<char *>(text.c_str()));
}

// The button is looked up by name below the dialog, which must therefore already exist; SetUp sees
// to that.
void save() { qtest::xt_activate(XtNameToWidget(Iconpanel_pref_dialog, "IconPnlPrefSavePushBG")); }

// The strip's and the icon section's globals and the feature table as the
// suite found them (null, or the in-process main window's), put back after:
// the suite builds its own strip and section on a bare shell.
struct Kept_strip {
  qtest::Kept<Widget> scrollwin{Main_featureicon_scrollwin}, rowcol{Main_featureicon_rowcol},
      iconform{Qedit_iconform}, select{Qedit_select_rowcol}, iconscroll{Qedit_icon_scrollwin},
      horiz{Qedit_icon_scrollhoriz}, vert{Qedit_icon_scrollvert},
      panel{Qedit_iconpanel_rowcol}, up{Qedit_iconuparrow_but}, down{Qedit_icondownarrow_but};
  // Whole tables are kept, not just widget pointers, because building the section and saving
  // edited text change their rows.
  qtest::Kept<Widget[QEDIT_PANELS]> panels{Qedit_icon_rowcol};
  qtest::Kept<Qedit_selector_rec[QEDIT_PANELS]> tabs{Qedit_selectbut_tbl};
  qtest::Kept<Qedit_icon_rec[QEDIT_SCENE_ROWS]> scene{Qedit_scene_tbl};
  qtest::Kept<Qedit_icon_rec[QEDIT_PART_ROWS]> part{Qedit_part_tbl};
  qtest::Kept<Qedit_icon_rec[QEDIT_ANNOT_ROWS]> annot{Qedit_annot_tbl};
  qtest::Kept<Qedit_icon_rec[QEDIT_GRAPH_ROWS]> graph{Qedit_graph_tbl};
  qtest::Kept<Qedit_icon_rec[QEDIT_VIEWPORT_ROWS]> viewport{Qedit_viewport_tbl};
  qtest::Kept<Qedit_icon_rec[QEDIT_FRAME_ROWS]> frame{Qedit_frame_tbl};
  qtest::Kept<Feature_rec[FEATURE_ROWS]> table{Feature_tbl};
  // SetUpTestSuite points this at a temporary directory.
  qtest::Kept<char[HOME_DIR_TEXT]> home{User_home_directory};
};

class IconBarPrefs : public testing::Test {
 protected:
  static std::unique_ptr<Kept_strip> Kept;
  static void SetUpTestSuite() {
    // Has to come before the first assignment below, or the suite's own values would be recorded
    // as the ones to put back.
    Kept = std::make_unique<Kept_strip>();
    // The files go into the per-user directory of a temporary HOME.
    Home = std::make_unique<qtest::TempDir>("qiconbar");
    snprintf(User_home_directory, HOME_DIR_TEXT, "%s", Home->path().c_str());
    mkdir(prefs_user_path("").c_str(), 0750);
    ASSERT_TRUE(qtest::xt_ui_shell());
    qtest::XtShell &s = qtest::xt_shell();
    // The form stays unmanaged while its children are made, so they are laid out together when it
    // is managed at the end.
    XtUnmanageChild(s.form);
    Arg a[3];
    XtSetArg(a[0], XmNtopAttachment, XmATTACH_FORM);
    XtSetArg(a[1], XmNleftAttachment, XmATTACH_FORM);
    XtSetArg(a[2], XmNbottomAttachment, XmATTACH_FORM);
    // The section comes before the strip because the strip's left edge is attached to
    // Qedit_iconform.
    XtManageChild(gen_qedit_iconsection(s.form, a, 3));
    Main_featureicon_scrollwin = XtVaCreateManagedWidget(
        "mainfeatScrollWin", xmScrolledWindowWidgetClass, s.form, XmNscrollingPolicy,
        XmAUTOMATIC, XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, Qedit_iconform, nullptr);
    Main_featureicon_rowcol = XtVaCreateManagedWidget(
        "mainfeatRowColumn", xmRowColumnWidgetClass, Main_featureicon_scrollwin, nullptr);
    // The buttons of a strip an earlier test built belong to that strip.
    for (Feature_rec &r : Feature_tbl) r.button = nullptr;
    display_main_feature_icons();
    XtManageChild(s.form);
  }
  // Before the first test the option menu may not exist yet. Later, entry 0, the feature bar, is
  // chosen again before the dialog is shown, so a bar picked by one test does not carry over.
  void SetUp() override {
    if (Iconpanel_which_optmen)
      XtarvOptionMenuSetState(Iconpanel_which_optmen, Iconpanel_which_menu, 0, 0);
    iconpanel_pref_manageCB(nullptr, nullptr, nullptr);
  }
  // Takes any error still pending, so that the next test does not read it as its own.
  void TearDown() override { qtest::xt_take_error(); }
  // The dialog is taken down: left up, it would cover the shell the later
  // tests of the process look at.
  static void TearDownTestSuite() {
    if (Iconpanel_pref_dialog) XtUnmanageChild(Iconpanel_pref_dialog);
    // Unmanaging only asks the server to unmap the window, so the wait lasts until it is really
    // gone.
    qtest::xt_wait_for([] { return !Iconpanel_pref_dialog || !qtest::shell_viewable(Iconpanel_pref_dialog); });
    qtest::xt_events_handled();
    // The globals go back only after pending events are handled with the suite's widgets still in
    // place, and the home path goes back before the temporary directory is released.
    Kept.reset();
    Home.reset();
  }
  static std::unique_ptr<qtest::TempDir> Home;
};

// Held by pointer so that recording happens at suite start and not during static initialization.
std::unique_ptr<Kept_strip> IconBarPrefs::Kept;
std::unique_ptr<qtest::TempDir> IconBarPrefs::Home;

TEST_F(IconBarPrefs, TextHoldsTheBarsItemLinesInTableOrder) {
  Feature_tbl[3].visible = 0;  // "Particle Traces" hidden
  main_feat_panel_reconfig(FEATURE_ROWS, Feature_tbl);
  iconpanel_pref_manageCB(nullptr, nullptr, nullptr);
  ASSERT_TRUE(XtIsManaged(Iconpanel_pref_dialog));
  // A hidden item keeps its line, marked OFF, so the count stays at the full table.
  std::vector<std::string> lines = text_lines();
  ASSERT_EQ(lines.size(), static_cast<size_t>(FEATURE_ROWS));
  // The visible column is right-aligned: 'Color' with its quotes takes 7 characters, plus 21
  // blanks and "ON" makes 30; the trace line below has 18, plus 9 and "OFF", also 30.
  EXPECT_EQ(lines.front(), "FEAT_COLOR  'Color'" + std::string(21, ' ') + "ON  1 'Color Parts'");
  EXPECT_EQ(lines[6].rfind("FEAT_TENSOR 'Tensor\\nGlyphs'", 0), 0u) << "table order, not bar order";
  EXPECT_EQ(line_of("FEAT_TRACE"),
            "FEAT_TRACE  'Particle\\nTraces'" + std::string(9, ' ') + "OFF  4 'Particle Trace'");
  Feature_tbl[3].visible = 1;
  main_feat_panel_reconfig(FEATURE_ROWS, Feature_tbl);
}

TEST_F(IconBarPrefs, SaveAppliesTheTextToTheStripAndWritesThePreferences) {
  const std::string general = prefs_user_path(GENERAL_PREFS_FILE);
  const std::string bar = prefs_user_path("quivane_feat_panel.def");
  // Both files are removed first, so whatever is read later was written by this save.
  unlink(general.c_str());
  unlink(bar.c_str());
  std::vector<std::string> lines = text_lines();
  // The edited lines use lower case and loose spacing on purpose; the file is expected in the
  // regular column layout again.
  lines[1] = "FEAT_CNTRS  'Contours'  off  2  'Contour'";
  lines[2] = "FEAT_ISOSR  'Iso\\nSurfaces'  ON 3 'Iso\\nsurface'";
  std::string text;
  for (const std::string &l : lines) text += l + "\n";
  set_text(text);
  save();
  EXPECT_EQ(qtest::xt_take_error(), "");
  EXPECT_EQ(Feature_tbl[1].visible, 0);
  EXPECT_FALSE(XtIsManaged(Feature_tbl[1].button));
  EXPECT_TRUE(XtIsManaged(Feature_tbl[2].button));
  // The two characters \n typed in the text become a real newline in the label, and are written
  // back as two characters in the bar's file.
  EXPECT_STREQ(Feature_tbl[2].label, "Iso\nSurfaces");
  EXPECT_STREQ(balloon_help_text(2), "Iso\nsurface");
  EXPECT_EQ(file_text(general), general_prefs_text());
  EXPECT_EQ(file_text(bar),
            "Version 7.10\n"
            "#Menu ID    Button Name            Visible Order  Description\n"
            "#---------- -----------            ------- -----  -----------\n" +
                iconpanel_item_lines(0));
  EXPECT_NE(file_text(bar).find("\nFEAT_ISOSR  'Iso\\nSurfaces'" + std::string(13, ' ') +
                                "ON  3 'Iso\\nsurface'\n"),
            std::string::npos);

  // A Menu ID of 12 characters stops the text: no bar file is written.
  const std::string before = file_text(bar);
  // The first line turns row 1 from hidden to visible, which shows that it was applied before the
  // second stopped the reading.
  set_text("FEAT_CNTRS  'Contours'  ON  2  'Contour'\nFEAT_CNTRSXX 'x' ON 2 'x'\n");
  save();
  EXPECT_EQ(Feature_tbl[1].visible, 1) << "lines before it stay applied";
  EXPECT_EQ(file_text(bar), before);

  // Orders that leave a place empty: reported, renumbered, no file written.
  set_text("FEAT_COLOR  'Color'  ON  2  'Color Parts'\n");
  // Color moves to place 2, which Contours already holds, so place 1 is empty. The captured output
  // must be exactly this one message.
  testing::internal::CaptureStderr();
  save();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Error in order of panel items. Resetting order.\n");
  EXPECT_EQ(file_text(bar), before);
  // Renumbering falls back to table order, so row 6 gets order 7.
  for (int i = 0; i < FEATURE_ROWS; i++) EXPECT_EQ(Feature_tbl[i].order, i + 1);
  snprintf(Feature_tbl[2].label, sizeof Feature_tbl[2].label, "%s", "Isosurfaces");
}

TEST_F(IconBarPrefs, OptionMenuChoosesTheBarAndTheChoiceStays) {
  XtarvOptionMenuSetState(Iconpanel_which_optmen, Iconpanel_which_menu, 2, 1);  // "Part"
  std::vector<std::string> lines = text_lines();
  ASSERT_EQ(lines.size(), static_cast<size_t>(QEDIT_PART_ROWS));
  for (int i = 0; i < QEDIT_PART_ROWS; i++)
    EXPECT_EQ(lines[i].rfind(std::string(Qedit_part_tbl[i].tag) + " ", 0), 0u) << i;

  // Closing and reopening the dialog must keep the Part bar and give the same lines.
  XtUnmanageChild(Iconpanel_pref_dialog);
  iconpanel_pref_manageCB(nullptr, nullptr, nullptr);
  EXPECT_EQ(text_lines(), lines);

  // Hiding a part-mode icon through the text.
  const Qedit_icon_rec &first = Qedit_part_tbl[0];
  // Copied now, because first refers to the live row and the save overwrites its label.
  const std::string label = first.label;
  // The row keeps its own order number, so no place becomes empty and the bar's file is written.
  set_text(std::string(first.tag) + " 'x' OFF " + std::to_string(first.order) + " 'y'\n");
  save();
  EXPECT_EQ(Qedit_part_tbl[0].visible, 0);
  EXPECT_FALSE(XtIsManaged(Qedit_part_tbl[0].button));
  EXPECT_STREQ(Qedit_part_tbl[0].label, "x");
  EXPECT_NE(file_text(prefs_user_path("quivane_part_panel.def")).find("'x'"), std::string::npos);
  snprintf(Qedit_part_tbl[0].label, sizeof Qedit_part_tbl[0].label, "%s", label.c_str());
  Qedit_part_tbl[0].visible = 1;
  // Applies the restored visible flag to the panel's buttons.
  main_qedit_panel_reconfig(QEDIT_PART_ROWS, Qedit_part_tbl);
}

TEST_F(IconBarPrefs, CaptionToggleShowsAndHidesTheCaptionsOfAllSixPanels) {
  struct Panel {
    Qedit_icon_rec *tbl;
    int rows;
  } panels[] = {{Qedit_scene_tbl, QEDIT_SCENE_ROWS},     {Qedit_part_tbl, QEDIT_PART_ROWS},
                {Qedit_annot_tbl, QEDIT_ANNOT_ROWS},     {Qedit_graph_tbl, QEDIT_GRAPH_ROWS},
                {Qedit_viewport_tbl, QEDIT_VIEWPORT_ROWS}, {Qedit_frame_tbl, QEDIT_FRAME_ROWS}};
  // On comes first, so the second pass really has captions to hide.
  for (Boolean on : {True, False}) {
    qtest::xt_toggle(Iconpanel_iconhelplabels_tggl, on);
    EXPECT_EQ(Show_icon_labels, on ? 1 : 0);
    int captions = 0;
    for (const Panel &p : panels)
      for (int i = 0; i < p.rows; i++)
        if (p.tbl[i].caption) {
          captions++;
          // A caption follows both the toggle and its icon: with captions on, a hidden icon's
          // caption still stays unmanaged.
          EXPECT_EQ(XtIsManaged(p.tbl[i].caption), on && p.tbl[i].visible) << p.tbl[i].tag;
        }
    // Rows without a caption are skipped, so this keeps the test from passing with nothing
    // compared.
    EXPECT_GT(captions, 0);
  }
}

}  // namespace
