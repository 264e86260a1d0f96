// The annotation editor: an edit of one text and one line is recorded as
// selection and attribute lines, and the recorded file played on empty
// stores gives the same stores; location fields by sub-code; defaults with
// the notice; the icons offered per selection and the option icons'
// items; selection recording only on change; delete.
#include <string>
#include <vector>

#include "annot_fixture.h"
#include "harness.h"
#include "record_capture.h"

namespace {

using annottest::AnnotTest;
using annottest::VELOCITY_KEY;

// Adds what a record-and-replay test needs: snapshot copies the stores into plain vectors, and
// play runs recorded lines as a command file. Logos and legends are not part of the snapshot.
class AnnotEdit : public AnnotTest {
 protected:
  // The stores as a replay must give them back.
  struct Snapshot {
    std::vector<std::vector<float>> texts, lines;
    std::vector<std::string> raws;
    std::vector<int> text_marks, line_marks;
    std::vector<float> text_default, line_default;
    // Floats are compared exactly, so a replay passes only if the recorded text form gives back
    // the same value.
    bool operator==(const Snapshot &o) const {
      return texts == o.texts && lines == o.lines && raws == o.raws &&
             text_marks == o.text_marks && line_marks == o.line_marks &&
             text_default == o.text_default && line_default == o.line_default;
    }
  };
  static Snapshot snapshot() {
    Snapshot s;
    for (int i = 0; i < ANNOT_SLOTS; i++) {
      // Free slots are skipped, since what a cleared item may have left in them is no part of the
      // state.
      if (Annot_text_defined[i]) {
        s.texts.emplace_back(Annot_texts[i].attr, Annot_texts[i].attr + TEXT_ATTRS);
        s.raws.emplace_back(Annot_texts[i].raw);
      }
      if (Annot_line_defined[i])
        s.lines.emplace_back(Annot_lines[i].attr, Annot_lines[i].attr + LINE_ATTRS);
    }
    s.text_marks = marked(ANNOT_TEXT);
    s.line_marks = marked(ANNOT_LINE);
    s.text_default.assign(Annot_text_default.attr, Annot_text_default.attr + TEXT_ATTRS);
    s.line_default.assign(Annot_line_default.attr, Annot_line_default.attr + LINE_ATTRS);
    return s;
  }
  static void play(const std::string &recorded) {
    qtest::TempDir dir("qannot");
    const std::string path = dir.file("replay.cmd");
    qtest::write_file(path, "VERSION 7.10\n" + recorded);
    Cmd_play_delay_time = 0;
    cmd_play_norecord(path.c_str());
    // The flags of the player are global; cleared here, they do not carry over into the next test.
    Cmd_play_quit_flag = Cmd_play_step_flag = Cmd_play_skip_flag = Cmd_play_continue_flag = 0;
  }
};

// Edits go to the working list, and annot_icons_refresh is the step that brings the marks made by
// select_annotate_items onto it and records them. The line was marked by its creation and stays
// marked beside the text, so one edit reaches both.
TEST_F(AnnotEdit, OneTextAndOneLineEditedRecordedAndReplayed) {
  const float location[4] = {0.4f, 0.7f, 0.9f, 0.2f};
  const float green[3] = {0, 1, 0};
  const std::string recorded = qtest::recorded_lines([&] {
    cmd_process_basedonmode("text: new_text Hello");  // typed in the Command dialog
    annot_line_new();
    const int text = 0;
    select_annotate_items(ANNOT_TEXT, 1, &text);  // picked beside the line
    annot_icons_refresh();
    // The whole array is passed but the sub-code picks the field: 1 sets x of the text and of the
    // line's first end, 3 sets only x of the line's second end, as a text has none. The values 0.7
    // and 0.2 are not used.
    annot_attr_updt(ANNOT_CHG_LOCATION, location, 1);  // the X field
    annot_attr_updt(ANNOT_CHG_LOCATION, location, 3);  // the X2 field
    annot_attr_updt(ANNOT_CHG_RGB, green, 0);
    annot_icons_refresh();  // nothing changed: nothing recorded
  });
  EXPECT_EQ(recorded,
            "text: new_text Hello\n"
            "line: new_line\n"
            "line: select_begin\n"
            " 0\n"
            "line: select_end\n"
            "text: select_begin\n"
            " 0\n"
            "text: select_end\n"
            "text: location_x 4.0000e-01\n"
            "line: location_x 1 4.0000e-01\n"
            "line: location_x 2 9.0000e-01\n"
            "text: rgb 0.0000e+00 1.0000e+00 0.0000e+00\n"
            "line: rgb 0.0000e+00 1.0000e+00 0.0000e+00\n");
  EXPECT_EQ(Annot_texts[0].attr[TEXT_LOCATION_X], 0.4f);
  EXPECT_EQ(Annot_texts[0].attr[TEXT_LOCATION_Y], Annot_text_default.attr[TEXT_LOCATION_Y]);
  EXPECT_EQ(Annot_lines[0].attr[LINE_X1], 0.4f);
  EXPECT_EQ(Annot_lines[0].attr[LINE_X2], 0.9f);
  EXPECT_EQ(Annot_lines[0].attr[LINE_Y2], Annot_line_default.attr[LINE_Y2]);
  const Snapshot edited = snapshot();
  clean();
  // Without this check the comparison after the replay could pass on stores that were not emptied.
  ASSERT_FALSE(snapshot() == edited);
  play(recorded);
  EXPECT_TRUE(snapshot() == edited);
}

// For one legend alone the sub-code does not limit what is written: sub-code 2 still sends four
// lines, in the order x, y, width, height.
TEST_F(AnnotEdit, LocationFieldsOfASingleLegendAndOfDefaults) {
  // one legend: the four fields are its x, y, width and height
  Annot_wrking_lgndcnt = 0;
  select_annotate_items(ANNOT_LEGEND, 1, std::vector<int>{VELOCITY_KEY * 1000}.data());
  annot_icons_refresh();
  const float four[4] = {0.1f, 0.2f, 0.3f, 0.4f};
  std::string rec = qtest::recorded_lines([&] { annot_attr_updt(ANNOT_CHG_LOCATION, four, 2); });
  EXPECT_EQ(rec,
            "legend: location_x 1.0000e-01\nlegend: location_y 2.0000e-01\n"
            "legend: width 3.0000e-01\nlegend: height 4.0000e-01\n");
  Palette_rec *p = nullptr;
  ASSERT_EQ(find_palette(VELOCITY_KEY, 0, &p), 1);
  EXPECT_EQ(std::vector<float>(p->legend.value + 1, p->legend.value + 5),
            std::vector<float>(four, four + 4));
  // a bad value leaves the legend and records nothing
  const float wide[4] = {0.1f, 0.2f, 1.3f, 0.4f};
  std::string err;
  // Only the width, 1.3, differs from what the legend already holds, so the refusal can come from
  // nothing else. errors runs inside the recording so that both outputs are caught from one call.
  rec = qtest::recorded_lines([&] { err = errors([&] { annot_attr_updt(ANNOT_CHG_LOCATION, wide, 3); }); });
  EXPECT_EQ(rec, "");
  EXPECT_EQ(err, "ERROR: Legend Display Width Must Be >= 0.0 and <= 1.0\n");
  EXPECT_EQ(p->legend.value[LGND_WIDTH], 0.3f);
}

// With nothing selected one call goes to the text, line and legend defaults, in that order. The
// second call repeats the same colour and still records and notifies, so an unchanged value is not
// filtered out.
TEST_F(AnnotEdit, AColourWithNothingSelectedGoesToTheDefaultsWithTheNotice) {
  static int notices;
  // A lambda without captures can reach a local counter only if it is static, and a static keeps
  // its value when the test is repeated, hence the reset.
  notices = 0;
  Annot_windep.defaults_notice = [] { notices++; };
  const float red[3] = {1, 0, 0};
  const std::string rec = qtest::recorded_lines([&] {
    annot_attr_updt(ANNOT_CHG_RGB, red, 0);
    annot_attr_updt(ANNOT_CHG_RGB, red, 0);
  });
  EXPECT_EQ(notices, 2);
  EXPECT_EQ(rec,
            "text: rgb 1.0000e+00 0.0000e+00 0.0000e+00\n"
            "line: rgb 1.0000e+00 0.0000e+00 0.0000e+00\n"
            "legend: text_rgb 1.0000e+00 0.0000e+00 0.0000e+00\n"
            "text: rgb 1.0000e+00 0.0000e+00 0.0000e+00\n"
            "line: rgb 1.0000e+00 0.0000e+00 0.0000e+00\n"
            "legend: text_rgb 1.0000e+00 0.0000e+00 0.0000e+00\n");
  EXPECT_EQ(Annot_text_default.attr[TEXT_RGB + 1], 0.0f);
  EXPECT_EQ(Annot_line_default.attr[LINE_RGB + 1], 0.0f);
  EXPECT_EQ(Legend_defaults.value[LGND_TEXT_RGB + 1], 0.0f);
  Annot_defaultedit_notify = 0;
  annot_attr_updt(ANNOT_CHG_RGB, red, 0);
  EXPECT_EQ(notices, 2);
}

TEST_F(AnnotEdit, TheColourChooserOpensOnTheSelectionsColour) {
  static std::vector<float> opened;
  opened.clear();
  Annot_windep.color_open = [](const float rgb[3]) { opened.assign(rgb, rgb + 3); };
  ASSERT_EQ(make_new_line_annotation(), 0);
  // Half blue sets the line apart from white, the answer for a mixed selection.
  Annot_lines[0].attr[LINE_RGB + 2] = 0.5f;
  annot_icons_refresh();
  annot_rgb_manageselect(0);
  EXPECT_EQ(opened, (std::vector<float>{1, 1, 0.5f}));
  // a line and a text: white
  select_annotate_items(ANNOT_TEXT, 1, std::vector<int>{3}.data());
  annot_icons_refresh();
  annot_rgb_manageselect(0);
  EXPECT_EQ(opened, (std::vector<float>{1, 1, 1}));
  // logos only: refused, nothing opens
  opened.clear();
  deselect_all_annotate_items();
  select_annotate_items(ANNOT_LOGO, 1, std::vector<int>{0}.data());
  annot_icons_refresh();
  EXPECT_EQ(errors([] { annot_rgb_manageselect(0); }), "ERROR: Color of Logos cannot be set.\n");
  EXPECT_TRUE(opened.empty());
}

// The attribute icons of a kind are offered only if the selection holds that kind and no other:
// with a logo and a legend the legend icons stay hidden too. The common icons need just some
// selection. With the defaults shown, the icons of the kinds come up without one.
TEST_F(AnnotEdit, IconsOfferedPerSelection) {
  enum { H = 0, S = 1, L = -1 };
  const int kind_rows[] = {ANNO_ICON_TXTJST, ANNO_ICON_TXTSIZ, ANNO_ICON_TXTROT,
                           ANNO_ICON_LINARO, ANNO_ICON_LINWID, ANNO_ICON_LOGSIZ,
                           ANNO_ICON_LGNTYP, ANNO_ICON_LGNORI};
  const struct {
    const char *what;
    std::vector<int> texts, lines, logos, legends;
    int showall;
    int common;               // visibility, colour, location, select all, delete
    std::vector<int> kinds;   // the kind_rows in order
  } cases[] = {
      {"nothing", {}, {}, {}, {}, 0, H, {H, H, H, H, H, H, H, H}},
      {"nothing, defaults shown", {}, {}, {}, {}, 1, L, {S, S, S, S, S, S, S, S}},
      {"texts", {0, 1}, {}, {}, {}, 0, S, {S, S, S, H, H, H, H, H}},
      {"lines", {}, {2}, {}, {}, 0, S, {H, H, H, S, S, H, H, H}},
      {"a logo and a legend", {}, {}, {0}, {4000}, 0, S, {H, H, H, H, H, H, H, H}},
      {"legends", {}, {}, {}, {4000, 4001}, 0, S, {H, H, H, H, H, H, S, S}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    Annot_showall_icons = c.showall;
    // The rows run on the same stores, so the calls with an empty list are needed: they clear the
    // marks that the row before left for that kind.
    select_annotate_items(ANNOT_TEXT, (int)c.texts.size(), c.texts.data());
    select_annotate_items(ANNOT_LINE, (int)c.lines.size(), c.lines.data());
    select_annotate_items(ANNOT_LOGO, (int)c.logos.size(), c.logos.data());
    select_annotate_items(ANNOT_LEGEND, (int)c.legends.size(), c.legends.data());
    annot_icons_refresh();
    for (int r : {ANNO_ICON_TXTNEW, ANNO_ICON_LINNEW, ANNO_ICON_LOGNEW})
      EXPECT_EQ(Annot_icon_shown[r], 1);
    EXPECT_EQ(Annot_icon_shown[ANNO_ICON_SHOWDF], -1);
    EXPECT_EQ(Annot_icon_shown[ANNO_ICON_SELALL], c.common == L ? S : c.common);
    if (c.common != L) {
      for (int r : {ANNO_ICON_OVISIB, ANNO_ICON_OCOLOR, ANNO_ICON_OLOCAT, ANNO_ICON_ODELET})
        EXPECT_EQ(Annot_icon_shown[r], c.common) << r;
    } else {
      EXPECT_EQ(Annot_icon_shown[ANNO_ICON_OVISIB], H);
    }
    for (size_t k = 0; k < c.kinds.size(); k++)
      EXPECT_EQ(Annot_icon_shown[kind_rows[k]], c.kinds[k]) << kind_rows[k];
  }
}

// The item is the width less 1, held at 3: width 3 gives 2, width 4 gives 3, and 7 and 10 give 3
// as well. The arrow value is its own item, also held at 3, so 5 gives 3.
TEST_F(AnnotEdit, OptionIconsShowTheItemOfTheValue) {
  const struct {
    float width, arrow;
    int width_item, arrow_item;
  } cases[] = {{1, 0, 0, 0}, {3, 2, 2, 2}, {4, 3, 3, 3}, {7, 5, 3, 3}, {10, 1, 3, 1}};
  for (const auto &c : cases) {
    float a[LINE_ATTRS] = {};
    a[LINE_WIDTH] = c.width;
    a[LINE_ARROW] = c.arrow;
    annot_lineattr_init(a);
    EXPECT_EQ(Annot_icon_state[ANNO_ICON_LINWID], c.width_item) << c.width;  // 3 = "4 Pixels"
    EXPECT_EQ(Annot_icon_state[ANNO_ICON_LINARO], c.arrow_item) << c.arrow;
  }
  // through the command and the editor's refresh in annotation mode
  ASSERT_EQ(make_new_line_annotation(), 0);
  for (const char *l : {"line: select_begin", "0", "line: select_end", "line: width 7"})
    ASSERT_NE(line(l), -1) << l;
  Current_mode = 3;
  annot_annotattr_init();
  EXPECT_EQ(Annot_icon_state[ANNO_ICON_LINWID], 3);
}

// The refresh records a select block only when the marks differ from the selection it last took
// over, so calling it again writes nothing.
TEST_F(AnnotEdit, SelectionRecordedOnlyWhenItChanged) {
  ASSERT_EQ(make_new_line_annotation(), 0);
  ASSERT_EQ(make_new_line_annotation(), 1);
  select_annotate_items(ANNOT_LINE, 2, std::vector<int>{0, 1}.data());
  EXPECT_EQ(qtest::recorded_lines([] { annot_icons_refresh(); }),
            "line: select_begin\n 0 1\nline: select_end\n");
  EXPECT_EQ(qtest::recorded_lines([] { annot_icons_refresh(); }), "");
  // Lines were the one kind selected, so only they get a select_default.
  EXPECT_EQ(qtest::recorded_lines([] { annot_deselectall(); }),
            "annotation: deselect_all\nline: select_default\n");
  // legends by name, vector components with their letter
  select_annotate_items(ANNOT_LEGEND, 2, std::vector<int>{VELOCITY_KEY * 1000 + 1, 6000}.data());
  // Component 1 is written as x; 6000 has component 0 and gets the name without a letter.
  EXPECT_EQ(qtest::recorded_lines([] { annot_icons_refresh(); }),
            "legend: select_palette_begin\nvelocity x\npressure\nlegend: select_palette_end\n");
}

// 100 keys with 4 components give 400 ids, more than the list has places. The surplus is dropped
// from the end and the first ids stay in their order.
TEST_F(AnnotEdit, TheWorkingLegendListKeepsToItsPlaces) {
  std::vector<int> many;
  for (int key = 0; key < 100; key++)
    for (int c = 0; c < 4; c++) many.push_back(key * 1000 + c);
  select_annotate_items(ANNOT_LEGEND, (int)many.size(), many.data());
  errors([] { annot_icons_refresh(); });  // most have no palette: their names cannot be recorded
  EXPECT_EQ(Annot_wrking_lgndcnt, ANNOT_MAX_WRKLGND);
  EXPECT_EQ(list(Annot_wrking_lgndcnt, Annot_wrking_lgndids),
            std::vector<int>(many.begin(), many.begin() + ANNOT_MAX_WRKLGND));
}

// Legends do not count as something to delete, so a selection of legends alone is refused and the
// unselected text stays.
TEST_F(AnnotEdit, DeleteNeedsTextsLinesOrLogos) {
  ASSERT_EQ(make_new_text_annotation("a"), 0);
  // Creation marked the text; without this step it would still be selected and the delete would
  // not be refused.
  deselect_all_annotate_items();
  select_annotate_items(ANNOT_LEGEND, 1, std::vector<int>{4000}.data());
  EXPECT_EQ(errors([] { annot_delete(); }),
            "ERROR: No annotation lines, logos, or text selected.\n");
  EXPECT_EQ(does_annotate_exist(ANNOT_TEXT, 0), 1);
  // with recording off the selected text still goes
  select_annotate_items(ANNOT_TEXT, 1, std::vector<int>{0}.data());
  errors([] { annot_delete(); });
  EXPECT_EQ(does_annotate_exist(ANNOT_TEXT, 0), 0);
  ASSERT_EQ(make_new_line_annotation(), 0);  // selected alone
  // Brings the selection up to date outside the capture; otherwise its select block could appear
  // among the lines recorded for the delete.
  annot_icons_refresh();
  EXPECT_EQ(qtest::recorded_lines([] { errors([] { annot_delete(); }); }),
            "line: delete\nline: select_default\n");
  EXPECT_EQ(does_annotate_exist(ANNOT_LINE, 0), 0);
}

}  // namespace
