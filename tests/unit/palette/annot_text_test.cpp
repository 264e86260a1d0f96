// The text annotation dialog's logic through a stand-in of its widgets: a
// Text field with an insertion point and the panels' lists with their
// selections.  The codes it inserts, the lists it fills, and the texts it
// makes and changes with the lines it records.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "annot_fixture.h"
#include "client/cases.h"
#include "model/variables.h"
#include "palette/annot_text.h"
#include "palette/numformat.h"
#include "record_capture.h"
#include "test_parts.h"

namespace {

// The dialog's widgets as plain values.
struct Dialog {
  bool shown = true;
  std::string field;
  size_t point = 0;  // insertion point
  std::map<int, std::vector<std::string>> rows;
  std::map<int, int> selected;  // list -> position, absent: none
  bool line1 = true;
} D;

// The hooks all act on the one global D, so a test sets up the dialog by writing to D and reads
// the result there. Hooks not assigned below stay null.
Annot_text_windep_hooks stand_in() {
  Annot_text_windep_hooks h{};
  h.shown = [] { return D.shown ? 1 : 0; };
  h.field = [] { return D.field.c_str(); };
  h.set_field = [](const char *t) {
    D.field = t;
    D.point = D.field.size();
  };
  h.insert = [](const char *t) {
    // The point moves past the inserted text, as a cursor does, so a second insertion would follow
    // the first.
    D.field.insert(D.point, t);
    D.point += strlen(t);
  };
  h.fill_list = [](int list, const char *const *rows, int n) {
    D.rows[list].assign(rows, rows + n);
    // A refilled list loses its selection; rows must therefore be chosen after a refresh, not
    // before.
    D.selected.erase(list);
  };
  h.fill_format_list = [](int list) {
    D.rows[list].clear();
    // The table ends at the first empty format or, when it is full, at NUMBER_FORMAT_ROWS.
    for (int r = 0; r < NUMBER_FORMAT_ROWS && Number_formats[r].format[0]; r++)
      D.rows[list].push_back(Number_formats[r].format);
    D.selected.erase(list);
  };
  h.selected = [](int list, int *position) {
    auto it = D.selected.find(list);
    if (it == D.selected.end()) return 0;
    *position = it->second;
    return 1;
  };
  h.geom_line1 = [] { return D.line1 ? 1 : 0; };
  return h;
}

// The position of a row in a filled list, -1 when absent.
int row_of(int list, const std::string &text) {
  // Looking up a list that was not filled adds an empty one, which then answers -1.
  const auto &r = D.rows[list];
  for (size_t i = 0; i < r.size(); i++)
    if (r[i] == text) return (int)i;
  return -1;
}

class AnnotText : public annottest::AnnotTest {
 protected:
  void SetUp() override {
    AnnotTest::SetUp();
    D = Dialog{};
    saved_hooks_ = Annot_text_windep;
    Annot_text_windep = stand_in();
    saved_case_ = Case_num;
    Case_num = 0;
    // The record is reused for both variables. "pi" has type -1 and shows up in the list of
    // constants; "wave" has type 5 and is listed with the file variables.
    Variable_rec v{};
    for (int &s : v.server_id) s = 0;
    snprintf(v.name, sizeof v.name, "%s", "pi");
    v.type = -1;
    v.active = 1;
    vars_.add(v);
    snprintf(v.name, sizeof v.name, "%s", "wave");
    v.type = 5;
    v.server_id[0] = -1;  // on the second case only
    vars_.add(v);
    Annot_textcode_cursel = 0;
    Data_variable_name[0] = '\0';
  }
  void TearDown() override {
    qtest::clear_parts();
    Annot_text_windep = saved_hooks_;
    Case_num = saved_case_;
    // One test switches this on; it has no saved copy, so it is set to 0 for the next test.
    Var_listbycase = 0;
    Annot_textcode_cursel = 0;
    AnnotTest::TearDown();
  }
  // Inserts the kind after the panel of it was refreshed and the rows chosen.
  std::string insert(int kind, std::vector<std::pair<int, std::string>> choices = {}) {
    // The refresh also sets Annot_textcode_cursel to the kind, which the insertion below relies
    // on.
    annot_textcode_refreshattr(kind);
    for (const auto &c : choices) D.selected[c.first] = row_of(c.first, c.second);
    D.field.clear();
    D.point = 0;
    std::string err = errors([&] { annot_text_insert(Annot_textcode_cursel); });
    // An untouched field means the insertion was refused; the prefix keeps the error output apart
    // from a real code.
    return D.field.empty() ? "message: " + err : D.field;
  }
  Annot_text_windep_hooks saved_hooks_;
  int saved_case_ = 0;
};

TEST_F(AnnotText, EachKindInsertsItsExactCode) {
  qtest::add_part({7, 0, 0, "wing", -1, {}, false});
  // Case_num counts from 0 but the codes count from 1, so 1 gives C2. The part has its own case,
  // 0, and is listed under C1.
  Case_num = 1;
  struct Case {
    int kind;
    std::vector<std::pair<int, std::string>> choices;
    bool line1;
    const char *code;
  } cases[] = {
      {0, {{ANNOT_TEXT_CVAR_LIST, "pi"}, {ANNOT_TEXT_CVARFORMAT_LIST, "%.4e"}}, true,
       "<\\\\cnst C2 \"%.4e\" pi\\\\>"},
      {1, {}, true, "<\\\\date\\\\>"},
      {2, {}, true, "<\\\\geom C2 1\\\\>"},
      {2, {}, false, "<\\\\geom C2 2\\\\>"},
      {3, {{ANNOT_TEXT_FILEVAR_LIST, "pressure"}}, true, "<\\\\vari C2 pressure\\\\>"},
      {4, {{ANNOT_TEXT_PART_LIST, " 7-(M/C1) wing"}, {ANNOT_TEXT_PARTFORMAT_LIST, "%d"}}, true,
       "<\\\\pval \"%d\" 7\\\\>"},
      {5, {{ANNOT_TEXT_PART_LIST, " 7-(M/C1) wing"}}, true, "<\\\\pdes 7\\\\>"},
      {6, {}, true, "<\\\\vers\\\\>"},
      {7, {}, true, "<\\\\meas C2\\\\>"},
  };
  for (const Case &c : cases) {
    D.line1 = c.line1;
    EXPECT_EQ(insert(c.kind, c.choices), c.code) << c.kind;
    EXPECT_EQ(Annot_textcode_cursel, c.kind);
  }
  // The kinds after 3 leave the name alone, so it still holds the last one set.
  EXPECT_STREQ(Data_variable_name, "pressure") << "the variable of the last variable code";
}

TEST_F(AnnotText, TheCodeGoesInAtTheInsertionPoint) {
  annot_textcode_refreshattr(0);
  D.selected[ANNOT_TEXT_CVAR_LIST] = row_of(ANNOT_TEXT_CVAR_LIST, "pi");
  D.selected[ANNOT_TEXT_CVARFORMAT_LIST] = row_of(ANNOT_TEXT_CVARFORMAT_LIST, "%.4e");
  D.field = "Pi = !";
  // Point 5 is right after "Pi = ", so the code lands before the "!" and the point ends one short
  // of the field's end.
  D.point = 5;
  ASSERT_EQ(annot_text_insert(0), 1);
  EXPECT_EQ(D.field, "Pi = <\\\\cnst C1 \"%.4e\" pi\\\\>!");
  EXPECT_EQ(D.point, D.field.size() - 1);
  EXPECT_STREQ(Data_variable_name, "pi");
}

TEST_F(AnnotText, MissingChoicesAreNamedAndInsertNothing) {
  qtest::add_part({3, 0, 0, "hub", -1, {}, false});
  struct Case {
    int kind;
    std::vector<std::pair<int, std::string>> choices;
    const char *message;
  } cases[] = {
      {0, {{ANNOT_TEXT_CVARFORMAT_LIST, "%.4e"}}, "Please select 1 variable to display."},
      {0, {{ANNOT_TEXT_CVAR_LIST, "pi"}}, "Please select format you wish to usefor the value."},
      {3, {}, "Please select 1 variable to display."},
      {4, {{ANNOT_TEXT_PARTFORMAT_LIST, "%d"}}, "Please select a part first."},
      {4, {{ANNOT_TEXT_PART_LIST, " 3-(M/C1) hub"}}, "Please select format you wish to usefor the value."},
      {5, {}, "Please select a part first."},
  };
  for (const Case &c : cases) {
    const std::string got = insert(c.kind, c.choices);
    // rfind from position 0 matches only at the start, so this checks that insert() found the
    // field still empty.
    EXPECT_EQ(got.rfind("message: ", 0), 0u) << c.kind << got;
    EXPECT_NE(got.find(c.message), std::string::npos) << c.kind << got;
  }
}

TEST_F(AnnotText, ListsFollowTheTypesAndTheCaseModeAndPartsArePadded) {
  // Numbers are padded to two places, hence " 4-" beside "12-", and the second value, 0 or 1,
  // shows up as case C1 or C2.
  qtest::add_part({4, 0, 0, "small", -1, {}, false});
  qtest::add_part({12, 1, 0, "large", -1, {}, false});
  annot_textcode_refreshattr(4);
  EXPECT_EQ(D.rows[ANNOT_TEXT_PART_LIST],
            (std::vector<std::string>{" 4-(M/C1) small", "12-(M/C2) large"}));
  EXPECT_EQ(D.rows[ANNOT_TEXT_PARTFORMAT_LIST].size(), 10u);
  annot_textcode_refreshattr(3);
  EXPECT_EQ(D.rows[ANNOT_TEXT_FILEVAR_LIST],
            (std::vector<std::string>{"velocity", "pressure", "wave"}));
  Var_listbycase = 1;  // the first case: "wave" is on the second only
  annot_textcode_refreshattr(3);
  EXPECT_EQ(D.rows[ANNOT_TEXT_FILEVAR_LIST], (std::vector<std::string>{"velocity", "pressure"}));
  annot_textcode_refreshattr(0);
  // The constant stays listed with the case mode on; that mode takes out only "wave" here.
  EXPECT_EQ(D.rows[ANNOT_TEXT_CVAR_LIST], (std::vector<std::string>{"pi"}));
  EXPECT_EQ(annot_codeindex_from_codetype(7), 3);
  EXPECT_EQ(annot_codeindex_from_codetype(9), -1);
}

TEST_F(AnnotText, OpeningShowsTheRawTextOfASingleSelection) {
  ASSERT_EQ(make_new_text_annotation("first"), 0);
  // The raw text is written directly and differs from the shown "first", so the field tells which
  // of the two the dialog opens with.
  snprintf(Annot_texts[0].raw, sizeof Annot_texts[0].raw, "%s", "<\\\\vers\\\\> raw");
  annot_text_init();
  EXPECT_EQ(D.field, "<\\\\vers\\\\> raw");
  ASSERT_EQ(make_new_text_annotation("second"), 1);
  // Making the second text left it alone selected; both must be selected for the field to open
  // empty.
  select_all_annotate_items(ANNOT_TEXT);
  annot_text_init();
  EXPECT_EQ(D.field, "");
  D.shown = false;
  D.field = "kept";
  annot_text_init();
  EXPECT_EQ(D.field, "kept") << "a hidden dialog is left alone";
}

TEST_F(AnnotText, NewAndChangedTextsAreMadeAndRecorded) {
  D.field = "Hello world";
  std::string rec = qtest::recorded_lines([] { EXPECT_EQ(annot_text_new(), 1); });
  EXPECT_STREQ(Annot_texts[0].raw, "Hello world");
  EXPECT_EQ(rec.rfind("text: new_text Hello world\n", 0), 0u) << rec;

  // A text beginning with a blank cannot be new, but can replace the selected ones.
  D.field = " indented";
  EXPECT_NE(errors([] { EXPECT_EQ(annot_text_new(), -1); })
                .find("First character of the string cannot be a space."),
            std::string::npos);
  // This works on text 0, still selected since it was made. The recorded line has two blanks, one
  // after the command word and one belonging to the text.
  rec = qtest::recorded_lines([] { EXPECT_EQ(annot_text_chng(), 1); });
  EXPECT_STREQ(Annot_texts[0].raw, " indented");
  EXPECT_EQ(rec, "text: change_text  indented\n");

  struct Case {
    const char *field;
    int (*fn)();
    const char *message;
  } cases[] = {
      {"", annot_text_new, "Please enter text before trying to create a new string."},
      {"", annot_text_chng, "Text annotation must contain some character."},
      {"x", annot_text_chng, "Please select an annotation string to modify."},
  };
  // With nothing selected, an empty text still gets the message about its characters, so the text
  // is checked before the selection.
  deselect_all_annotate_items();
  for (const Case &c : cases) {
    D.field = c.field;
    EXPECT_NE(errors([&] { EXPECT_EQ(c.fn(), -1); }).find(c.message), std::string::npos) << c.message;
  }

  // A full store refuses a new text with a message.
  for (int i = 1; i < ANNOT_SLOTS; i++) ASSERT_GE(make_new_text_annotation("t"), 0);
  // Slot 0 is taken by the first text, so the loop above fills 1 to the last and leaves none free.
  D.field = "one too many";
  EXPECT_NE(errors([] { EXPECT_EQ(annot_text_new(), -1); }).find("No free annotation text slot"),
            std::string::npos);
}

}  // namespace
