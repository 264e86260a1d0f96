// The annotation dialogs and the text annotation dialog on the test X
// server, their widgets found by name: typed fields apply through Return,
// list choices through the lists' own callbacks, and what they change in
// the stores, the legends and the number formats, with the lines recorded
// and the refusals' messages.
#include <gtest/gtest.h>

#include <Xm/List.h>
#include <Xm/TextF.h>
#include <Xm/ToggleBG.h>

#include <cstring>
#include <string>
#include <vector>

#include "../../unit/palette/annot_fixture.h"
#include "client/cases.h"
#include "client/command_dlog.h"
#include "kept_value.h"
#include "model/tools.h"
#include "palette/annot_text.h"
#include "palette/numformat.h"
#include "palette/ui/annot_dialogs.h"
#include "palette/ui/annot_text_dialog.h"
#include "record_capture.h"
#include "ui/color_chooser.h"
#include "ui/general_windep.h"
#include "ui/interf_init.h"
#include "xm_lists.h"
#include "xt_shell.h"

namespace {

// Opens the annotation dialogs on an X display, works them as a user would, and compares widgets,
// annotation stores, number formats and recorded command lines with what is expected. The dialogs
// are globals that stay built between tests, so the fixture hides them and restores the shared
// state. A test typically selects annotations, opens a dialog through its callback, and wraps just
// the action under test in recorded_lines. Messages are taken right after the action that causes
// them, so that they cannot be mistaken for a later one. A widget missing by name is reported as a
// failure and returned as null.
Widget find(Widget dialog, const char *name) {
  Widget w = dialog ? XtNameToWidget(dialog, (std::string("*") + name).c_str()) : nullptr;
  EXPECT_NE(w, nullptr) << name;
  return w;
}

// Chooses position (from 1) in a list as a click would.
void choose(Widget list, int position) {
  // Clearing first leaves the chosen row as the sole selection. The True below asks Motif to run
  // the list's selection callback, which is what makes the dialog react; with False the row would
  // only be highlighted.
  XmListDeselectAllItems(list);
  XmListSelectPos(list, position, True);
}

// Motif counts list positions from 1, so index 0 gives 1. A missing item gives -1, which is no
// position, and of equal items the first is found.
int position_of(Widget list, const std::string &item) {
  const std::vector<std::string> items = qtest::xm_list_items(list);
  for (size_t i = 0; i < items.size(); i++)
    if (items[i] == item) return (int)i + 1;
  return -1;
}

// Null counts as not shown, so it can be asked about a dialog that has not been built yet.
bool managed(Widget w) { return w && XtIsManaged(w); }

// The whole text of the shown error box, all its lines, which is then
// taken down; "" when none is shown.
std::string error_lines() {
  if (!Err_dialog || !XtIsManaged(Err_dialog)) return "";
  std::string text = qtest::xm_label_text(Disperr_errlabel);
  // Hiding the box keeps the next call from returning the same message again.
  XtUnmanageChild(Err_dialog);
  return text;
}

// Saves the process-wide state the dialogs change and puts it back after each test. gtest runs
// TearDown even when SetUp fails or skips, so set_up_ guards against restoring values that were
// never saved.
class AnnotDialogs : public annottest::AnnotTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(qtest::xt_ui_shell());
    // The dialogs are built once per process: ones that a test of the main
    // window built live on its X connection, whose events this shell's loop
    // never handles: the test then runs in a process of its own.
    for (Widget d : dialogs())
      if (qtest::xt_built_elsewhere(d) && qtest::test_ran_alone()) GTEST_SKIP() << "ran alone";
    AnnotTest::SetUp();
    // Saved before annot_dialogs_install runs, so that TearDown brings back the hooks as they
    // stood before it.
    saved_text_hooks_ = Annot_text_windep;
    memcpy(saved_formats_, Number_formats, sizeof saved_formats_);
    saved_case_ = Case_num;
    Case_num = 0;
    annot_dialogs_install();
    Current_mode = 3;
    Annot_textcode_cursel = 0;
    // The "never again" button sets this flag to 0, and the visibility notice would then stay
    // hidden in later tests.
    Annot_glbvsindiv_notify_message = 1;
    // Gives the constants list of the text dialog an entry, "pi", which the insert test looks up
    // and chooses.
    Variable_rec v{};
    snprintf(v.name, sizeof v.name, "%s", "pi");
    v.type = -1;
    v.active = 1;
    vars_.add(v);
    // Drops a message left from earlier, so that a test reads only those it causes itself.
    qtest::xt_take_error();
    // Set last, once everything TearDown restores has been saved.
    set_up_ = true;
  }
  // The list is made afresh on each call because the globals change as dialogs are built: TearDown
  // thus also sees those a test opened for the first time, and skips the ones that are still null.
  static std::vector<Widget> dialogs() {
    return {Annottext_dialog,           Annotloca_dialog,           Annot_selectall_dialog,
            Annottextsizrot_dialog,     Annotlogoscale_dialog,      Annotlgndtsize_dialog,
            Annotlgndtformat_dialog,    Annot_glbvsindivinfo_dialog, Annot_defeditnotify_dialog,
            Colorselect_dialog};
  }
  void TearDown() override {
    if (!set_up_) return;
    for (Widget d : dialogs())
      if (d) XtUnmanageChild(d);
    qtest::xt_take_error();
    memcpy(Number_formats, saved_formats_, sizeof saved_formats_);
    Annot_text_windep = saved_text_hooks_;
    Case_num = saved_case_;
    Annot_textcode_cursel = 0;
    Annot_glbvsindiv_notify_message = 1;
    // The base fixture goes last, the reverse of SetUp, so its data still exists while the dialogs
    // are hidden and the globals restored.
    AnnotTest::TearDown();
  }
  static std::string field(Widget w) { return qtest::xt_field_text(w); }
  static int new_text(const char *text) { return make_new_text_annotation(text); }
  // Replaces the whole selection, across all kinds, by the given ids of one kind; an empty list
  // leaves nothing selected. The refresh makes dialogs that are already open follow the new
  // selection.
  static void select_only(int kind, std::vector<int> ids) {
    deselect_all_annotate_items();
    select_annotate_items(kind, (int)ids.size(), ids.data());
    annot_icons_refresh();
  }

  Annot_text_windep_hooks saved_text_hooks_;
  // The memcpy calls use the size of this array, so it has to match Number_formats in length.
  Number_format_rec saved_formats_[NUMBER_FORMAT_ROWS + 1];
  int saved_case_ = 0;
  bool set_up_ = false;  // SetUp kept what TearDown puts back
  qtest::Kept<int> mode_{Current_mode}, last_mode_{Last_current_mode};
};

// ---- the text annotation dialog -------------------------------------------------------------

TEST_F(AnnotDialogs, InsertConstantWithFormatThenNewMakesTheTextAndRecordsIt) {
  annot_text_managenewCB(nullptr, nullptr, nullptr);
  ASSERT_TRUE(managed(Annottext_dialog));
  EXPECT_EQ(
      qtest::xm_list_items(Annottext_special_list),
      (std::vector<std::string>{"Constant Variable", "Date", "Geometry Header", "Measured Header",
                                "Variable Header", "Part Value", "Part Description", "Version"}));
  choose(Annottext_special_list, 1);
  ASSERT_TRUE(managed(Annottext_consvarattr_form));
  const int pi = position_of(Annottext_cvar_list, "pi");
  // A missing constant would give -1, so the test stops here and does not pass a bad position to
  // the list.
  ASSERT_GT(pi, 0);
  choose(Annottext_cvar_list, pi);
  choose(Annottext_cvarformat_list, 2);  // the row "%.4e"
  EXPECT_EQ(field(Annottext_cvarformat_text), "%.4e");
  qtest::xt_activate(find(Annottext_dialog, "AnnotTextCodeInsertPushBG"));
  // Each group of four backslashes in the literal stands for two in the field. The code carries
  // the chosen format in quotes and then the constant's name.
  const std::string code = "<\\\\cnst C1 \"%.4e\" pi\\\\>";
  EXPECT_EQ(field(Annottext_string_text), code);
  EXPECT_EQ(Annot_texts[0].raw[0], '\0') << "Insert only edits the field";

  // Only the New button is pressed inside the recording, so the line must come from it and not
  // from Insert, which left the annotation store untouched.
  const std::string rec = qtest::recorded_lines(
      [] { qtest::xt_activate(find(Annottext_dialog, "AnnottextStringNewPushBG")); });
  EXPECT_EQ(qtest::split_lines(rec).at(0), "text: new_text " + code);
  EXPECT_EQ(std::string(Annot_texts[0].raw), code);
  EXPECT_EQ(qtest::xt_take_error(), "");
}

TEST_F(AnnotDialogs, ReturnInTheTextFieldChangesTheSelectedTexts) {
  // The returned ids, 0 and 1, are also the indexes into Annot_texts that the rest of the test
  // uses.
  ASSERT_EQ(new_text("first"), 0);
  ASSERT_EQ(new_text("second"), 1);
  select_only(ANNOT_TEXT, {0});
  annot_text_managenewCB(nullptr, nullptr, nullptr);
  EXPECT_EQ(field(Annottext_string_text), "first") << "one text selected: its raw text";
  select_only(ANNOT_TEXT, {0, 1});
  EXPECT_EQ(field(Annottext_string_text), "") << "two selected: empty";
  const std::string rec =
      qtest::recorded_lines([] { qtest::xt_enter_text(Annottext_string_text, " both"); });
  // Two spaces are right here: one separates the command from its text and the other is the text's
  // own leading space.
  EXPECT_EQ(rec, "text: change_text  both\n");
  EXPECT_STREQ(Annot_texts[0].raw, " both");
  EXPECT_STREQ(Annot_texts[1].raw, " both");
  // The same string that a change accepts is refused for a new annotation, because of that leading
  // space.
  qtest::xt_activate(find(Annottext_dialog, "AnnottextStringNewPushBG"));
  EXPECT_EQ(qtest::xt_take_error(), "ERROR: First character of the string cannot be a space.");
}

TEST_F(AnnotDialogs, EachChoiceShowsItsPanelsAndInsertTakesTheLastChosenKind) {
  annot_text_managenewCB(nullptr, nullptr, nullptr);
  // The list is tested through its parent, the scrolled window that holds it together with its
  // scroll bars.
  const Widget part_format[3] = {Annottext_partformat_lbl, XtParent(Annottext_partformat_list),
                                 Annottext_partformat_text};
  // The rows depend on their order, since a choice may leave some controls as the previous one set
  // them. Date shows the part format controls only because Part Value comes right before it.
  struct Case {
    const char *label;
    bool constants, parts, part_formats, geometry, variables;
  } cases[] = {
      {"Constant Variable", true, false, true, false, false},  // the part panel's own start
      {"Part Value", false, true, true, false, false},
      {"Part Description", false, true, false, false, false},
      {"Geometry Header", false, false, false, true, false},
      {"Variable Header", false, false, false, false, true},
      {"Part Value", false, true, true, false, false},
      {"Date", false, false, true, false, false},  // the part format controls stay as they were
  };
  for (const Case &c : cases) {
    choose(Annottext_special_list, position_of(Annottext_special_list, c.label));
    EXPECT_EQ(managed(Annottext_consvarattr_form), c.constants) << c.label;
    EXPECT_EQ(managed(Annottext_partinfoattr_form), c.parts) << c.label;
    for (Widget w : part_format) EXPECT_EQ(managed(w), c.part_formats) << c.label;
    EXPECT_EQ(managed(Annottext_filegeoattr_form), c.geometry) << c.label;
    EXPECT_EQ(managed(Annottext_filevarattr_form), c.variables) << c.label;
  }
  // Date needs nothing; the kind persists across closing and opening
  annot_text_closeCB(nullptr, nullptr, nullptr);
  annot_text_managenewCB(nullptr, nullptr, nullptr);
  // The cursor is put at 3, after "On ", because Insert works at the insertion position. No kind
  // is chosen again after reopening, so the date code shows that the earlier choice is still in
  // force.
  XmTextFieldSetString(Annottext_string_text, const_cast<char *>("On "));
  XmTextFieldSetInsertionPosition(Annottext_string_text, 3);
  annot_text_insertCB(nullptr, nullptr, nullptr);
  EXPECT_EQ(field(Annottext_string_text), "On <\\\\date\\\\>");
}

TEST_F(AnnotDialogs, HeaderTogglesKeepExactlyOneLineAndInsertFollowsIt) {
  annot_text_managenewCB(nullptr, nullptr, nullptr);
  choose(Annottext_special_list, position_of(Annottext_special_list, "Geometry Header"));
  Widget h1 = Annottext_filegeoh1_tggl, h2 = Annottext_filegeoh2_tggl;
  EXPECT_TRUE(XmToggleButtonGadgetGetState(h1));
  // Switching off the one toggle that is on must switch it straight back on, or Insert would have
  // no header line to name.
  qtest::xt_toggle(h1, False);  // the user switches line 1 off
  EXPECT_TRUE(XmToggleButtonGadgetGetState(h1));
  EXPECT_FALSE(XmToggleButtonGadgetGetState(h2));
  qtest::xt_toggle(h2, True);
  EXPECT_FALSE(XmToggleButtonGadgetGetState(h1));
  EXPECT_TRUE(XmToggleButtonGadgetGetState(h2));
  XmTextFieldSetString(Annottext_string_text, const_cast<char *>(""));
  annot_text_insertCB(nullptr, nullptr, nullptr);
  // The final 2 is the header line, taken from the toggle that is now on.
  EXPECT_EQ(field(Annottext_string_text), "<\\\\geom C1 2\\\\>");
}

TEST_F(AnnotDialogs, FormatFieldReplacesTheSelectedRowEverywhereOrIsRefused) {
  annot_text_managenewCB(nullptr, nullptr, nullptr);
  choose(Annottext_special_list, 1);
  // nothing selected: the message, nothing changes
  qtest::xt_enter_text(Annottext_cvarformat_text, "%.3e");
  EXPECT_EQ(qtest::xt_take_error(), "ERROR: Please select a format to change.");
  EXPECT_STREQ(Number_formats[0].format, "%.2e");

  // List position 1 is Number_formats[0]. The recorded line also counts rows from 1.
  choose(Annottext_cvarformat_list, 1);
  const std::string rec =
      qtest::recorded_lines([] { qtest::xt_enter_text(Annottext_cvarformat_text, "%.3e"); });
  EXPECT_EQ(rec, "format: replace 1 %.3e\n");
  EXPECT_STREQ(Number_formats[0].format, "%.3e");
  // The list shows a sample, the value 1 written in the row's format, and not the format string
  // itself.
  EXPECT_EQ(qtest::xm_list_items(Annottext_cvarformat_list).at(0), "1.000e+00");
  EXPECT_EQ(list_selected_position(Annottext_cvarformat_list), 1) << "selected again";
  EXPECT_EQ(field(Annottext_cvarformat_text), "%.3e");

  // an integer format in a floating-point row: refused, the stored one shown again
  qtest::xt_enter_text(Annottext_cvarformat_text, "%d");
  // A row keeps its kind: "%d" may not replace a floating-point format. The field returns to the
  // stored text, so it does not go on showing a format that is not in use.
  EXPECT_NE(qtest::xt_take_error().find("Can not change a integer format"), std::string::npos);
  EXPECT_STREQ(Number_formats[0].format, "%.3e");
  EXPECT_EQ(field(Annottext_cvarformat_text), "%.3e");

  // the part panel's list shows the changed row when next filled
  choose(Annottext_special_list, position_of(Annottext_special_list, "Part Value"));
  EXPECT_EQ(qtest::xm_list_items(Annottext_partformat_list).at(0), "1.000e+00");
}

// A "format:" line given (as the command dialog or a driver gives one)
// while the Text dialog shows a format list: the list shows the replaced
// row at once, as an edit in its field would.
TEST_F(AnnotDialogs, AFormatLineGivenShowsInTheShownFormatList) {
  annot_text_managenewCB(nullptr, nullptr, nullptr);
  choose(Annottext_special_list, 1);
  // Row 4 holds "%.2f" at the start, so its sample reads 1.00; with "%.1f" it becomes 1.0.
  ASSERT_EQ(qtest::xm_list_items(Annottext_cvarformat_list).at(3), "1.00");
  // Cleared first, so that an error from an earlier command cannot fail the check after this one.
  Command_proc_err = 0;
  EXPECT_GE(cmd_process_and_refresh("format: replace 4 %.1f"), 0);
  EXPECT_EQ(Command_proc_err, 0);
  EXPECT_STREQ(Number_formats[3].format, "%.1f");
  EXPECT_EQ(qtest::xm_list_items(Annottext_cvarformat_list).at(3), "1.0");
}

TEST_F(AnnotDialogs, TheTextFieldHoldsAtMost81CharactersAndACodeGoesInWholeOrNotAtAll) {
  annot_text_managenewCB(nullptr, nullptr, nullptr);
  int max = 0;
  XtVaGetValues(Annottext_string_text, XmNmaxLength, &max, nullptr);
  EXPECT_EQ(max, 81);
  // Seventy-five characters leave room for six. The angle brackets and double backslashes round a
  // code take six by themselves, so a code with a name in it cannot fit. The field must keep its
  // text unchanged, with no part of the code cut in.
  const std::string long_text(75, 'x');
  XmTextFieldSetString(Annottext_string_text, const_cast<char *>(long_text.c_str()));
  choose(Annottext_special_list, position_of(Annottext_special_list, "Version"));
  annot_text_insertCB(nullptr, nullptr, nullptr);
  EXPECT_EQ(qtest::xt_take_error(),
            "ERROR: The special string does not fit: the text may hold at most 81 characters.");
  EXPECT_EQ(field(Annottext_string_text), long_text);
}

// ---- the legend text format dialog ----------------------------------------------------------

TEST_F(AnnotDialogs, LegendFormatListChoiceAppliesAndTheIntegerRowIsRefused) {
  select_only(ANNOT_LEGEND, {annottest::PRESSURE_KEY * 1000});
  annot_lgndtformat_manageCB(nullptr, nullptr, nullptr);
  ASSERT_TRUE(managed(Annotlgndtformat_dialog));
  std::vector<std::string> samples;
  // The expected rows come from numformat_sample itself, so the check follows the format table and
  // needs no fixed list.
  for (int r = 0; r < NUMBER_FORMAT_ROWS; r++) {
    char s[32];
    numformat_sample(r, s, sizeof s);
    samples.push_back(s);
  }
  EXPECT_EQ(qtest::xm_list_items(Annot_lgndtformat_list), samples);
  const std::string before = field(Annot_lgndtformat_text);
  EXPECT_EQ(before, std::string(Legend_default_format));

  // The fields show the refused choice, but the legend must not take it. That is why the stored
  // format is read back separately from the fields.
  choose(Annot_lgndtformat_list, 8);  // "%d"
  EXPECT_EQ(field(Annot_lgndformatdispl_text), "%d");
  EXPECT_EQ(field(Annot_lgndtformat_text), "%d");
  EXPECT_EQ(error_lines(),
            "ERROR: Format incorrect.  The format must:                           \n"
            "1) Have one and only one Variable specifier(%)                \n"
            "2) Only contain a floating point specifier(f, g, or e)        \n"
            "3) Have a total variable field size not greater than 13.      ");
  char format[PALETTE_FORMAT_LEN] = "";
  palette_attributes(annottest::PRESSURE_KEY, 0, nullptr, nullptr, format, 0);
  EXPECT_EQ(std::string(format), before) << "the legend keeps its format";

  // A valid row is applied by the choice alone, with no Return in a field, and records one line.
  const std::string rec = qtest::recorded_lines([] { choose(Annot_lgndtformat_list, 2); });
  EXPECT_EQ(rec, "legend: format %.4e\n");
  palette_attributes(annottest::PRESSURE_KEY, 0, nullptr, nullptr, format, 0);
  EXPECT_STREQ(format, "%.4e");
}

// The format list (15 characters wide) and its two fields (11 and 10
// columns) keep their own widths in the 55-character dialog.
TEST_F(AnnotDialogs, LegendFormatListAndFieldsKeepTheirOwnWidths) {
  annot_lgndtformat_manageCB(nullptr, nullptr, nullptr);
  ASSERT_TRUE(managed(Annotlgndtformat_dialog));
  // XtVaGetValues writes through the pointer in the resource's own type. A Motif width is a
  // Dimension, which is smaller than an int, so an int variable could be filled only in part.
  auto width = [](Widget w) {
    Dimension d = 0;
    XtVaGetValues(w, XmNwidth, &d, nullptr);
    return (int)d;
  };
  const int dialog = width(Annotlgndtformat_dialog);
  ASSERT_GT(dialog, 300) << "55 character widths";
  // At 15 of 55 characters the list takes about 27 percent of the dialog and the fields about 20.
  // Half leaves ample room for borders and margins but still catches a widget stretched to the
  // full width.
  for (Widget w : {XtParent(Annot_lgndtformat_list), Annot_lgndformatdispl_text,
                   Annot_lgndtformat_text})
    EXPECT_LT(width(w), dialog / 2) << XtName(w) << " of " << dialog;
}

TEST_F(AnnotDialogs, LegendFormatRowEditsAndTheFormatField) {
  annot_lgndtformat_manageCB(nullptr, nullptr, nullptr);
  // no row selected: the message; the list, both fields and the defaults stay
  XmTextFieldSetString(Annot_lgndtformat_text, const_cast<char *>("%.1f"));
  // Return in the upper field edits a row of the format table, so it needs a selected row. The
  // unsent "%.1f" in the lower field must survive the refusal.
  qtest::xt_enter_text(Annot_lgndformatdispl_text, "%.3f");
  EXPECT_EQ(qtest::xt_take_error(), "ERROR: Please select a format to change.");
  EXPECT_EQ(field(Annot_lgndtformat_text), "%.1f");
  EXPECT_STREQ(Number_formats[3].format, "%.2f");

  // a refused edit of row 4 shows and applies the stored format again
  XmListSelectPos(Annot_lgndtformat_list, 4, False);
  // Two specifiers in one format are refused. The row was selected without its callback, so the
  // "%.2f" seen afterwards in both fields comes from the handling of the refused edit.
  qtest::xt_enter_text(Annot_lgndformatdispl_text, "%.2f%d");
  EXPECT_NE(qtest::xt_take_error(), "");
  EXPECT_STREQ(Number_formats[3].format, "%.2f");
  EXPECT_EQ(field(Annot_lgndformatdispl_text), "%.2f");
  EXPECT_EQ(field(Annot_lgndtformat_text), "%.2f");
  EXPECT_STREQ(Legend_default_format, "%.2f") << "no legend selected: the defaults";

  // Return in the lower field applies that text
  qtest::xt_enter_text(Annot_lgndtformat_text, "%10.3g");
  // The lower field changes the legend format alone and needs no selected row. An empty text is
  // refused and leaves the last good format, "%10.3g".
  EXPECT_STREQ(Legend_default_format, "%10.3g");
  qtest::xt_enter_text(Annot_lgndtformat_text, "");
  EXPECT_EQ(error_lines(), "ERROR: Format statement must be specified.\n");
  EXPECT_STREQ(Legend_default_format, "%10.3g");
}

// ---- location, size and rotation, logo scale, legend size, selection ----------------------

TEST_F(AnnotDialogs, LocationFieldsApplyToOneItemWhollyAndToSeveralByTheChangedField) {
  ASSERT_EQ(new_text("a"), 0);
  ASSERT_EQ(new_text("b"), 1);
  select_only(ANNOT_TEXT, {0});
  annot_loca_manageCB(nullptr, nullptr, nullptr);
  ASSERT_TRUE(managed(Annotloca_dialog));
  EXPECT_TRUE(managed(Annot_relativeviewp_text)) << "texts only: the viewport row";
  EXPECT_FALSE(managed(Annot_locax2_text));
  XmTextFieldSetString(Annot_locay1_text, const_cast<char *>("0.75"));
  // Y was typed without Return; pressing Return in X must apply it too when a single item is
  // selected.
  qtest::xt_enter_text(Annot_locax1_text, "0.25");
  EXPECT_FLOAT_EQ(Annot_texts[0].attr[TEXT_LOCATION_X], 0.25f);
  EXPECT_FLOAT_EQ(Annot_texts[0].attr[TEXT_LOCATION_Y], 0.75f) << "one item: X and Y together";

  select_only(ANNOT_TEXT, {0, 1});
  // Kept because the 0.9 typed next into X must not be applied: with two items selected only the
  // field where Return was pressed counts, so that the others do not move items onto one spot.
  const float x1 = Annot_texts[1].attr[TEXT_LOCATION_X];
  XmTextFieldSetString(Annot_locax1_text, const_cast<char *>("0.9"));
  const std::string rec =
      qtest::recorded_lines([] { qtest::xt_enter_text(Annot_locay1_text, "0.1"); });
  EXPECT_EQ(rec, "text: location_y 1.0000e-01\n");
  for (int t : {0, 1}) EXPECT_FLOAT_EQ(Annot_texts[t].attr[TEXT_LOCATION_Y], 0.1f) << t;
  EXPECT_FLOAT_EQ(Annot_texts[0].attr[TEXT_LOCATION_X], 0.25f);
  EXPECT_FLOAT_EQ(Annot_texts[1].attr[TEXT_LOCATION_X], x1);

  // a line beside: X2 and Y2 shown, the viewport hidden
  ASSERT_EQ(make_new_line_annotation(), 0);
  // Ids are counted separately for each kind, so the first text and the first line are both 0.
  // select_only is not used here because its second call would drop the text again.
  const int text = 0, line = 0;
  deselect_all_annotate_items();
  select_annotate_items(ANNOT_TEXT, 1, &text);
  select_annotate_items(ANNOT_LINE, 1, &line);
  annot_icons_refresh();
  EXPECT_TRUE(managed(Annot_locax2_text));
  EXPECT_TRUE(managed(Annot_locay2_lbl));
  EXPECT_FALSE(managed(Annot_relativeviewp_text));
}

TEST_F(AnnotDialogs, TheViewportFieldTiesOnlyTexts) {
  ASSERT_EQ(new_text("a"), 0);
  ASSERT_EQ(make_new_line_annotation(), 0);
  annot_loca_manageCB(nullptr, nullptr, nullptr);
  // An empty message means the entry is accepted. viewport is the text's expected value after the
  // case; it stays 0 through both refusals and becomes 2 in the last.
  struct Case {
    std::vector<int> texts, lines;
    const char *message;
    float viewport;
  } cases[] = {
      {{}, {0}, "ERROR: No text annotation selected to tie to a viewport.", 0},
      {{0}, {0}, "ERROR: Only text annotation can be tied to a viewport.", 0},
      {{0}, {}, "", 2},
  };
  for (const Case &c : cases) {
    deselect_all_annotate_items();
    select_annotate_items(ANNOT_TEXT, (int)c.texts.size(), c.texts.data());
    select_annotate_items(ANNOT_LINE, (int)c.lines.size(), c.lines.data());
    annot_icons_refresh();
    // A selection the field cannot serve may hide it: a person then cannot
    // type there, which refuses as surely as the message does.
    if (qtest::why_not_pressable(Annot_relativeviewp_text).empty()) {
      qtest::xt_enter_text(Annot_relativeviewp_text, "2");
      EXPECT_EQ(qtest::xt_take_error(), c.message) << c.texts.size() << c.lines.size();
    } else {
      // Hiding the field is acceptable only where a refusal is expected, so the texts-only case
      // fails if the field is not offered.
      EXPECT_STRNE(c.message, "") << "the field is not offered for texts alone";
    }
    EXPECT_EQ(Annot_texts[0].attr[TEXT_RELATIVE_VIEWPORT], c.viewport);
  }
}

TEST_F(AnnotDialogs, SizeAndRotationApplyTogetherSizeFirst) {
  ASSERT_EQ(new_text("a"), 0);
  select_only(ANNOT_TEXT, {0});
  annot_textsizrot_manageCB(nullptr, nullptr, nullptr);
  // to_string writes six decimals, so a two-digit size such as 40 gives 40.000000, exactly the
  // nine characters kept.
  EXPECT_EQ(field(Annot_textsize_text),
            std::to_string(Annot_texts[0].attr[TEXT_SIZE]).substr(0, 9));
  XmTextFieldSetString(Annot_textsize_text, const_cast<char *>("40"));
  const std::string rec =
      qtest::recorded_lines([] { qtest::xt_enter_text(Annot_textrot_text, "30"); });
  // Return in the rotation field sends both values, and the order of the recorded lines is part of
  // the check.
  EXPECT_EQ(qtest::split_lines(rec),
            (std::vector<std::string>{"text: size 40", "text: rotational_angle 3.0000e+01"}));
  EXPECT_EQ(Annot_texts[0].attr[TEXT_SIZE], 40.0f);
  EXPECT_EQ(Annot_texts[0].attr[TEXT_ROTATIONAL_ANGLE], 30.0f);
  // a refused size leaves the size; the rotation still applies
  XmTextFieldSetString(Annot_textsize_text, const_cast<char *>("x"));
  // The two values are handled separately: the size "x" is refused with a message, and 45 is still
  // applied.
  qtest::xt_enter_text(Annot_textrot_text, "45");
  EXPECT_EQ(qtest::xt_take_error(), "ERROR: Size: \"x\" is not a number.");
  EXPECT_EQ(Annot_texts[0].attr[TEXT_SIZE], 40.0f);
  EXPECT_EQ(Annot_texts[0].attr[TEXT_ROTATIONAL_ANGLE], 45.0f);
}

TEST_F(AnnotDialogs, DefaultsEditShowsTheNoticeUntilNeverAgain) {
  annot_logoscale_manageCB(nullptr, nullptr, nullptr);
  XmTextFieldSetString(Annot_logoscaley_text, const_cast<char *>("3"));
  // No logo is selected, so both scales go to the logo defaults, including the Y typed without
  // Return. Changing a default is what raises the notice.
  qtest::xt_enter_text(Annot_logoscalex_text, "2");
  EXPECT_EQ(Annot_logo_default[LOGO_SCALE_X], 2.0f);
  EXPECT_EQ(Annot_logo_default[LOGO_SCALE_Y], 3.0f);
  ASSERT_TRUE(managed(Annot_defeditnotify_dialog));
  EXPECT_EQ(qtest::xm_label_text(find(Annot_defeditnotify_dialog, "AnnotDefEdNotifyLabelG"))
                .rfind("****  You have just edited an annotation default attribute. ****\n", 0),
            0u);

  qtest::xt_wm_close(Annot_defeditnotify_dialog);
  // The close request reaches the dialog as an event. Without handling it first, the next check
  // would pass simply because nothing had happened yet.
  qtest::xt_events_handled();  // the window manager's close among them
  EXPECT_TRUE(managed(Annot_defeditnotify_dialog)) << "only its buttons close it";
  qtest::xt_activate(find(Annot_defeditnotify_dialog, "AnnotDefEdNotifyOkayPushBG"));
  EXPECT_FALSE(managed(Annot_defeditnotify_dialog));
  EXPECT_EQ(Annot_defaultedit_notify, 1);

  // Entering the same value again still counts as an edit and brings the notice back, since the
  // first button left it enabled.
  qtest::xt_enter_text(Annot_logoscalex_text, "2");
  ASSERT_TRUE(managed(Annot_defeditnotify_dialog));
  qtest::xt_activate(find(Annot_defeditnotify_dialog, "AnnotDefEdNotifyOkayAndPushBG"));
  EXPECT_FALSE(managed(Annot_defeditnotify_dialog));
  EXPECT_EQ(Annot_defaultedit_notify, 0);
  qtest::xt_enter_text(Annot_logoscalex_text, "1.5");
  EXPECT_FALSE(managed(Annot_defeditnotify_dialog));
}

TEST_F(AnnotDialogs, VisibilityNoticeShowsUntilNeverAgain) {
  annot_globalvsindiv_infopopup_windep();
  ASSERT_TRUE(managed(Annot_glbvsindivinfo_dialog));
  qtest::xt_activate(find(Annot_glbvsindivinfo_dialog, "AnnotGlbVsInfoOkayPushBG"));
  EXPECT_FALSE(managed(Annot_glbvsindivinfo_dialog));
  annot_globalvsindiv_infopopup_windep();
  ASSERT_TRUE(managed(Annot_glbvsindivinfo_dialog)) << "Okay leaves the flag";
  // This button clears the flag as well as closing the notice, so the last call must show nothing.
  qtest::xt_activate(find(Annot_glbvsindivinfo_dialog, "AnnotGlbVsInfoOkayAndPushBG"));
  EXPECT_EQ(Annot_glbvsindiv_notify_message, 0);
  annot_globalvsindiv_infopopup_windep();
  EXPECT_FALSE(managed(Annot_glbvsindivinfo_dialog));
}

TEST_F(AnnotDialogs, LegendTextSizeAppliesToTheSelectedLegend) {
  select_only(ANNOT_LEGEND, {annottest::VELOCITY_KEY * 1000});
  annot_lgndtsize_manageCB(nullptr, nullptr, nullptr);
  // The number is padded to four characters, so a two-digit size still fills the field to that
  // length.
  EXPECT_EQ(field(Annot_lgndtsize_text).size(), 4u) << "\"%4d\"";
  qtest::xt_enter_text(Annot_lgndtsize_text, "33");
  EXPECT_EQ(legend(annottest::VELOCITY_KEY, 0).value[LGND_TEXT_SIZE], 33.0f);
  // 300 lies above the limit of 100, so the legend keeps the 33 applied just before.
  qtest::xt_enter_text(Annot_lgndtsize_text, "300");
  EXPECT_EQ(qtest::xt_take_error(), "ERROR: Legend Display Text Size Must Be >= 0.0 and <= 100.0");
  EXPECT_EQ(legend(annottest::VELOCITY_KEY, 0).value[LGND_TEXT_SIZE], 33.0f);
}

TEST_F(AnnotDialogs, SelectionButtonsSelectAndDeselectAndTheDialogStays) {
  ASSERT_EQ(new_text("a"), 0);
  ASSERT_EQ(new_text("b"), 1);
  ASSERT_EQ(make_new_line_annotation(), 0);
  // Starts from an empty selection, so that what is marked afterwards comes from the buttons.
  deselect_all_annotate_items();
  annot_icons_refresh();
  annot_selectall_manageCB(nullptr, nullptr, nullptr);
  Widget col = find(Annot_selectall_dialog, "AnnotSelectAllRowCol");
  // Finds a button by its exact widget name, including the blanks round the label. A missing one
  // is reported as a failure and gives null.
  auto button = [col](const char *label) {
    WidgetList kids = nullptr;
    Cardinal n = 0;
    XtVaGetValues(col, XmNchildren, &kids, XmNnumChildren, &n, nullptr);
    for (Cardinal i = 0; i < n; i++)
      if (strcmp(XtName(kids[i]), label) == 0) return kids[i];
    ADD_FAILURE() << label;
    return (Widget) nullptr;
  };
  qtest::xt_activate(button("  Select All Text  "));
  EXPECT_EQ(marked(ANNOT_TEXT), (std::vector<int>{0, 1}));
  EXPECT_EQ(marked(ANNOT_LINE), std::vector<int>{});
  qtest::xt_activate(button("  Select All Lines  "));
  EXPECT_EQ(marked(ANNOT_LINE), std::vector<int>{0});
  qtest::xt_activate(button("  Deselect All Annotation  "));
  EXPECT_EQ(marked(ANNOT_TEXT), std::vector<int>{});
  EXPECT_TRUE(managed(Annot_selectall_dialog));
  qtest::xt_activate(button("Close"));
  EXPECT_FALSE(managed(Annot_selectall_dialog));
}

TEST_F(AnnotDialogs, ColourChooserOpensOnTheTextColourAndAppliesToIt) {
  ASSERT_EQ(new_text("a"), 0);
  // TEXT_RGB is the first of three consecutive parts; blue is at TEXT_RGB + 2. Only red is changed
  // here, to a value the chooser must then show.
  Annot_texts[0].attr[TEXT_RGB] = 0.5f;
  select_only(ANNOT_TEXT, {0});
  annot_rgb_manageselect(0);
  ASSERT_TRUE(managed(Colorselect_dialog));
  float r = 0, g = 0, b = 0;
  // The last argument gives the direction: 0 reads the chooser's colour into the variables and 1
  // sets it from them. Setting alone does not touch the text; the apply callback does that and
  // records the line.
  rgb_popup_color_values(&r, &g, &b, 0);
  EXPECT_FLOAT_EQ(r, 0.5f);
  r = 0.25f, g = 0.5f, b = 0.75f;
  rgb_popup_color_values(&r, &g, &b, 1);
  const std::string rec =
      qtest::recorded_lines([] { colorsel_applyCB(nullptr, nullptr, nullptr); });
  EXPECT_EQ(rec, "text: rgb 2.5000e-01 5.0000e-01 7.5000e-01\n");
  EXPECT_FLOAT_EQ(Annot_texts[0].attr[TEXT_RGB + 2], 0.75f);

  // opened for another colour, a change of the annotation selection leaves it alone
  gen_colorselect_dialog(Main_win[0], nullptr, nullptr, nullptr, "%4.2f", 0.1f, 0.2f, 0.3f,
                         nullptr, 0, 0);
  // A chooser still tied to the annotations could reload its colour on this change. Red 0.1 and
  // blue 0.3 show that it kept the colour it was opened with.
  select_only(ANNOT_TEXT, {});
  rgb_popup_color_values(&r, &g, &b, 0);
  EXPECT_FLOAT_EQ(r, 0.1f);
  EXPECT_FLOAT_EQ(b, 0.3f);
}

TEST_F(AnnotDialogs, WindowManagerCloseHidesEachDialog) {
  // The dialog is held by address, because its global may still be null when the table is made and
  // is filled when the dialog first opens.
  struct Case {
    XtCallbackProc open;
    Widget *dialog;
  } cases[] = {{annot_text_managenewCB, &Annottext_dialog},
               {annot_loca_manageCB, &Annotloca_dialog},
               {annot_selectall_manageCB, &Annot_selectall_dialog},
               {annot_textsizrot_manageCB, &Annottextsizrot_dialog},
               {annot_logoscale_manageCB, &Annotlogoscale_dialog},
               {annot_lgndtsize_manageCB, &Annotlgndtsize_dialog},
               {annot_lgndtformat_manageCB, &Annotlgndtformat_dialog}};
  for (const Case &c : cases) {
    c.open(nullptr, nullptr, nullptr);
    ASSERT_TRUE(managed(*c.dialog));
    const Widget built = *c.dialog;
    qtest::xt_wm_close(*c.dialog);
    // The close request travels through the X event queue, so the test waits for the dialog to
    // disappear and does not look just once.
    EXPECT_TRUE(qtest::xt_wait_for([&c] { return !managed(*c.dialog); })) << XtName(*c.dialog);
    c.open(nullptr, nullptr, nullptr);
    // The same widget must come back: closing hides the dialog without destroying it, so pointers
    // to it and its fields stay valid.
    EXPECT_EQ(*c.dialog, built) << "kept and shown again";
  }
}

}  // namespace
