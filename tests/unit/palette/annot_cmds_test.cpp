// The annotation command categories: a command file that makes, selects
// and colours a text and selects a legend by variable name, the value
// checks at their limits, selections by number and by name, the defaults
// that an empty working list addresses, the line's end-point lines, slots
// named by "new_or_mod_*", and the legend format.
#include <string>
#include <vector>

#include "annot_fixture.h"
#include "harness.h"

namespace {

using annottest::AnnotTest;
using annottest::PRESSURE_KEY;
using annottest::VELOCITY_KEY;

using AnnotCmds = AnnotTest;

// The rows run in order and lean on each other. new_text fills slot 0, the select block puts 0 on
// the working list, and rgb and size then address that text instead of the defaults. The palette
// block does the same for the legend of velocity y, so the order of the rows matters.
TEST_F(AnnotCmds, CommandFileMakesAColouredTextAndSelectsALegendByName) {
  const struct {
    const char *line;
    const char *error;  // "" = accepted
  } file[] = {
      {"text: new_text Hello", ""},
      {"text: select_begin", ""},
      {"0", ""},
      {"text: select_end", ""},
      {"text: rgb 1 0 0", ""},
      {"text: size 0", "ERROR: Illegal text size, should be in range: [1, 100].\n"},
      {"legend: select_palette_begin", ""},
      {"velocity y", ""},
      {"legend: select_palette_end", ""},
      {"legend: width 1.01", "ERROR: Legend Display Width Must Be >= 0.0 and <= 1.0\n"},
      {"legend: width 0.05", ""},
  };
  for (const auto &l : file) {
    std::string err;
    const int r = line(l.line, &err);
    EXPECT_EQ(err, l.error) << l.line;
    EXPECT_EQ(r == -1, l.error[0] != '\0') << l.line;
  }
  ASSERT_EQ(does_annotate_exist(ANNOT_TEXT, 0), 1);
  EXPECT_STREQ(Annot_texts[0].raw, "Hello");
  EXPECT_STREQ(Annot_texts[0].text, "Hello");
  const float *a = Annot_texts[0].attr;
  EXPECT_EQ(std::vector<float>(a + TEXT_RGB, a + TEXT_RGB + 3), (std::vector<float>{1, 0, 0}));
  EXPECT_EQ(a[TEXT_SIZE], 50.0f);  // the refused size changed nothing
  EXPECT_EQ(list(Annot_wrking_textcnt, Annot_wrking_textids), std::vector<int>{0});
  EXPECT_EQ(Annot_text_default.attr[TEXT_RGB + 1], 1.0f);  // the defaults kept their colour
  // A legend id is palette key * 1000 + component, with component 0 for the magnitude and 1, 2, 3
  // for x, y, z, so velocity y ends in 2.
  EXPECT_EQ(list(Annot_wrking_lgndcnt, Annot_wrking_lgndids),
            std::vector<int>{VELOCITY_KEY * 1000 + 2});
  EXPECT_EQ(marked(ANNOT_LEGEND), std::vector<int>{VELOCITY_KEY * 1000 + 2});
  // only the Y legend took the width; the refused one left nothing behind
  EXPECT_EQ(legend(VELOCITY_KEY, 2).value[LGND_WIDTH], 0.05f);
  for (int c : {0, 1, 3})
    EXPECT_EQ(legend(VELOCITY_KEY, c).value[LGND_WIDTH], Legend_defaults.value[LGND_WIDTH]) << c;
  EXPECT_EQ(legend(PRESSURE_KEY, 0).value[LGND_WIDTH], Legend_defaults.value[LGND_WIDTH]);
}

// No selection is made here, so an accepted line changes the defaults. Some limits are tested from
// both sides: viewport 16 is taken and 17 refused, angle -360 is taken and -360.5 refused. Other
// rows have the wrong shape instead, such as an end point 3 or a colour with one value.
TEST_F(AnnotCmds, ValueChecksAtTheirLimits) {
  const struct {
    const char *line;
    const char *error;
  } cases[] = {
      {"text: size 100", ""},
      {"text: relative_viewport 16", ""},
      {"text: relative_viewport 17", "Illegal viewport, should be in range: [0, 16]."},
      {"text: rotational_angle -360", ""},
      {"text: rotational_angle -360.5", "Illegal rotational angle, should be in range: [-360, 360]."},
      {"text: location_x 1.5", "Illegal x location, should be in range: [0, 1]."},
      {"text: rgb 0 0 1.5", "Illegal blue component, should be in range: [0, 1]."},
      {"text: justification middle", "text: justification - Bad parameter"},
      {"text: mix_rgb 1 1 1 1", "Bad data specified for text: command"},
      {"line: width 10", ""},
      {"line: width 11", "Illegal line width, should be in range: [1, 10]."},
      {"line: location_y 2 -0.1", "Illegal y2 location, should be in range: [0, 1]."},
      {"line: location_x 3 0.5", "location: Bad parameter"},
      {"line: color 3", "Bad data passed for line annotation command."},
      {"logo: scale 0 0", ""},
      {"logo: scale -1 1", "Illegal X Scale, should be >= 0.0."},
      {"logo: rgb 1 1 1", "Bad data passed logo command."},
      {"legend: width 1.0", ""},
      {"legend: text_size 0", ""},
      {"legend: text_size 101", "Legend Display Text Size Must Be >= 0.0 and <= 100.0"},
      {"legend: text_rgb 0 0 2.0", "Legend Text Color Must Be >= 0.0 and <= 1.0"},
      {"legend: location_y 1.2", "Legend Display Position(X&Y) Must Be >= 0.0 and <= 1.0"},
      {"annotation: frobnicate", "annotation: The command does not exist."},
  };
  for (const auto &c : cases) {
    std::string err;
    const int r = line(c.line, &err);
    EXPECT_EQ(r == -1, c.error[0] != '\0') << c.line;
    // Only part of the message is compared. For an accepted row that part is empty and find
    // returns 0, so this line passes whatever err holds; the check for an empty err below covers
    // those rows.
    EXPECT_NE(err.find(c.error), std::string::npos) << c.line << ": " << err;
    if (!c.error[0]) {
      EXPECT_EQ(err, "") << c.line;
    }
    // A refused value shows in the return value and the message and leaves this flag at 0; a bad
    // name in palette name mode sets it to 1.
    EXPECT_EQ(Command_proc_err, 0) << c.line;
  }
  // the accepted lines went to the defaults
  EXPECT_EQ(Annot_text_default.attr[TEXT_SIZE], 100.0f);
  EXPECT_EQ(Annot_line_default.attr[LINE_WIDTH], 10.0f);
  EXPECT_EQ(Legend_defaults.value[LGND_WIDTH], 1.0f);
  EXPECT_EQ(Legend_defaults.value[LGND_TEXT_SIZE], 0.0f);
}

// The text "old" is made before the changes and "new" after them. A text takes the defaults of the
// moment it is made, so "old" keeps white and visible while "new" comes out red and hidden.
// Creation marks "old" in the store but does not put it on the working list, so the commands pass
// it by.
TEST_F(AnnotCmds, DefaultsTakeTheChangeWhileTheListIsEmpty) {
  ASSERT_EQ(make_new_text_annotation("old"), 0);
  for (const char *l : {"text: select_default", "text: visible OFF", "text: rgb 1 0 0",
                        "legend: type discrete", "legend: text_type normal"})
    ASSERT_NE(line(l), -1) << l;
  EXPECT_EQ(Annot_texts[0].attr[TEXT_VISIBLE], 1.0f);
  // Green is the component to test: white and red both have 1 in the first place and differ only
  // in the other two.
  EXPECT_EQ(Annot_texts[0].attr[TEXT_RGB + 1], 1.0f);
  ASSERT_EQ(make_new_text_annotation("new"), 1);
  EXPECT_EQ(Annot_texts[1].attr[TEXT_VISIBLE], 0.0f);
  EXPECT_EQ(std::vector<float>(Annot_texts[1].attr + TEXT_RGB, Annot_texts[1].attr + TEXT_RGB + 3),
            (std::vector<float>{1, 0, 0}));
  // the existing legends keep their type; palettes made afterwards take the new one
  EXPECT_EQ(legend(VELOCITY_KEY, 0).value[LGND_TYPE], 0.0f);
  ASSERT_EQ(new_palette(9, 0, "later"), 1);
  EXPECT_EQ(legend(9, 0).value[LGND_TYPE], 1.0f);
  EXPECT_EQ(Legend_defaults.value[LGND_TEXT_TYPE], 2.0f);
}

// Numbers may be spread over several lines with leading blanks. They gather until select_end,
// which either reports a bad one or sets the working list and the marks together, so the state is
// tested after that line.
TEST_F(AnnotCmds, SelectionsByNumberSetTheListAndTheMarks) {
  for (int i = 0; i < 6; i++) ASSERT_EQ(make_new_text_annotation("t"), i);
  for (const char *l : {"text: select_begin", " 0 2", "5", "text: select_end"}) line(l);
  EXPECT_EQ(list(Annot_wrking_textcnt, Annot_wrking_textids), (std::vector<int>{0, 2, 5}));
  EXPECT_EQ(marked(ANNOT_TEXT), (std::vector<int>{0, 2, 5}));
  // a number outside the store is refused and the selection stays
  std::string err;
  line("text: select_begin");
  line("311");
  // Slot numbers run from 0 to 310, so 311 is the first one outside. The error comes at
  // select_end, and the whole block is dropped with the former list kept.
  EXPECT_EQ(line("text: select_end", &err), -1);
  EXPECT_EQ(err, "ERROR: text: select_end - Bad parameter\n");
  EXPECT_EQ(list(Annot_wrking_textcnt, Annot_wrking_textids), (std::vector<int>{0, 2, 5}));
  // creation selects in the store but leaves the working list
  ASSERT_NE(line("text: new_text another one"), -1);
  EXPECT_STREQ(Annot_texts[6].raw, "another one");
  EXPECT_EQ(marked(ANNOT_TEXT), std::vector<int>{6});
  EXPECT_EQ(Annot_wrking_textcnt, 3);
  ASSERT_NE(line("text: select_all"), -1);
  EXPECT_EQ(Annot_wrking_textcnt, 7);
  // legends by palette id: the magnitude legend; ids outside the marks refused
  for (const char *l : {"legend: select_begin", "7", "legend: select_end"}) line(l);
  // A bare number is a palette key and gets component 0: 7 * 1000 + 0 = 7000.
  EXPECT_EQ(list(Annot_wrking_lgndcnt, Annot_wrking_lgndids), std::vector<int>{7000});
  line("legend: select_begin");
  line("300");
  EXPECT_EQ(line("legend: select_end", &err), -1);
  EXPECT_EQ(err, "ERROR: legend: select_end - Bad parameter\n");
  EXPECT_EQ(list(Annot_wrking_lgndcnt, Annot_wrking_lgndids), std::vector<int>{7000});
}

TEST_F(AnnotCmds, LineEndPointsByNumberAndTheRecordedNames) {
  for (int i = 0; i < 3; i++) ASSERT_EQ(make_new_line_annotation(), i);
  for (const char *l : {"line: select_begin", "0 2", "line: select_end", "line: location_x 2 0.75"})
    ASSERT_NE(line(l), -1) << l;
  for (int i : {0, 2}) {
    EXPECT_EQ(Annot_lines[i].attr[LINE_X2], 0.75f);
    EXPECT_EQ(Annot_lines[i].attr[LINE_X1], Annot_line_default.attr[LINE_X1]);
  }
  EXPECT_EQ(Annot_lines[1].attr[LINE_X2], Annot_line_default.attr[LINE_X2]);
  // the recorder's row name reads back through the two-value row
  ASSERT_NE(line("line: location_x 1 2.5000e-01"), -1);
  EXPECT_EQ(Annot_lines[0].attr[LINE_X1], 0.25f);
  ASSERT_NE(line("line: description anything"), -1);
  ASSERT_NE(line("line: arrowhead on_both_ends"), -1);
  EXPECT_EQ(Annot_lines[2].attr[LINE_ARROW], 3.0f);
}

// The number names the slot. A free slot is filled there, even with lower slots free, and a used
// one gets the new string in place. A number above 310 is refused with two messages and makes
// nothing.
TEST_F(AnnotCmds, NewOrModifyUsesTheSlotItNames) {
  for (int i = 0; i < 3; i++) ASSERT_EQ(make_new_text_annotation("t"), i);
  std::string err;
  EXPECT_EQ(line("text: new_or_mod_text 400 far", &err), -1);
  EXPECT_EQ(err,
            "ERROR: Annotation string id out of range.  Error processing commands.\n"
            "ERROR: text: new_or_mod_text - Bad parameter: \"400\" is out of range; it takes 0 to 310.\n");
  ASSERT_NE(line("text: new_or_mod_text 7 seventh  text"), -1);
  EXPECT_EQ(does_annotate_exist(ANNOT_TEXT, 7), 1);
  EXPECT_STREQ(Annot_texts[7].raw, "seventh  text");
  // Slot 3 was the first free one; it stays free, so the store may have gaps between its texts.
  EXPECT_EQ(does_annotate_exist(ANNOT_TEXT, 3), 0);
  ASSERT_NE(line("text: new_or_mod_text 1 changed"), -1);
  EXPECT_STREQ(Annot_texts[1].raw, "changed");
  // a following selection line finds the text where the line put it
  for (const char *l : {"text: select_begin", "7", "text: select_end", "text: size 20"}) line(l);
  EXPECT_EQ(Annot_texts[7].attr[TEXT_SIZE], 20.0f);
  ASSERT_NE(line("line: new_or_mod_line 9"), -1);
  EXPECT_EQ(does_annotate_exist(ANNOT_LINE, 9), 1);
  // err still holds the message for 400 here; line replaces it, which the exact comparison below
  // needs.
  EXPECT_EQ(line("line: new_or_mod_line 311", &err), -1);
  EXPECT_EQ(err,
            "ERROR: Annotation line id out of range.  Error processing commands.\n"
            "ERROR: line: new_or_mod_line - Bad parameter: \"311\" is out of range; it takes 0 to 310.\n");
}

TEST_F(AnnotCmds, AFullStoreRefusesANewText) {
  for (int i = 0; i < ANNOT_SLOTS; i++) ASSERT_EQ(make_new_text_annotation("t"), i);
  std::string err;
  EXPECT_EQ(line("text: new_text one too many", &err), -1);
  EXPECT_EQ(err, "ERROR: No free annotation text slot: delete a text first.\n");
  // Without a string the message is about the string although the store is full too, so that check
  // wins over the search for a slot.
  EXPECT_EQ(line("text: new_text", &err), -1);
  EXPECT_EQ(err, "ERROR: text: new_text - Bad string.\n");
  // a text longer than the store's field is cut to it
  text_line_init();
  ASSERT_NE(line("text: new_text " + std::string(200, 'w')), -1);
  EXPECT_EQ(std::string(Annot_texts[0].raw), std::string(ANNOT_TEXT_KEEP, 'w'));
  // change_text works on the working list, and creation does not put the text there, so slot 0 is
  // selected first.
  for (const char *l : {"text: select_begin", "0", "text: select_end"}) line(l);
  ASSERT_NE(line("text: change_text " + std::string(100, 'v')), -1);
  EXPECT_EQ(std::string(Annot_texts[0].text), std::string(ANNOT_TEXT_KEEP, 'v'));
}

// One picture is 1 pixel wide and the other 2, so the width tells which file slot 0 holds. The
// missing file is tried on a used slot because a failed read must leave the logo already there.
TEST_F(AnnotCmds, ALogoIsReplacedOnlyByAFileThatReads) {
  qtest::TempDir dir("qlogo");
  const std::string good = dir.file("red.xpm2"), other = dir.file("two.xpm2");
  qtest::write_file(good, "! XPM2\n1 1 1 1\nr c #FFFF00000000\nr\n");
  qtest::write_file(other, "! XPM2\n2 1 1 1\nr c #0000FFFF0000\nrr\n");
  ASSERT_NE(line("logo: new_logo " + good), -1);
  ASSERT_EQ(does_annotate_exist(ANNOT_LOGO, 0), 1);
  std::string err;
  EXPECT_EQ(line("logo: new_or_mod_logo 0 " + dir.file("missing.xpm2"), &err), -1);
  EXPECT_NE(err.find("Error reading logo file."), std::string::npos) << err;
  EXPECT_EQ(does_annotate_exist(ANNOT_LOGO, 0), 1);  // the old logo stays
  EXPECT_EQ(Annot_logos[0].width, 1);
  ASSERT_NE(line("logo: new_or_mod_logo 0 " + other), -1);
  EXPECT_EQ(Annot_logos[0].width, 2);
  EXPECT_STREQ(Annot_logos[0].file, other.c_str());
  EXPECT_EQ(list(Annot_wrking_logocnt, Annot_wrking_logoids), std::vector<int>{0});
  ASSERT_NE(line("logo: new_or_mod_logo 5 " + good), -1);
  EXPECT_EQ(does_annotate_exist(ANNOT_LOGO, 5), 1);
  EXPECT_EQ(line("logo: new_logo", &err), -1);
  EXPECT_EQ(err, "ERROR: logo: new_logo - bad filename.\n");
  EXPECT_EQ(line("logo: new_logo /" + std::string(260, 'x'), &err), -1);
  EXPECT_EQ(err, "ERROR: File and path name too long.\n");
}

// Between select_palette_begin and select_palette_end a line is one variable name, with a
// lower-case x, y or z after it for a component. The capital in "velocity Y" names none, so that
// line gives the magnitude legend; "velocity y" in the command file test gives component 2.
TEST_F(AnnotCmds, PaletteNameModeReadsWholeLines) {
  std::string err;
  for (const char *l : {"legend: select_palette_begin", "velocity Y", "pressure", "velocity z"})
    ASSERT_NE(line(l), -1) << l;
  // a category line inside the mode is a name too, and a bad one
  EXPECT_EQ(line("legend: visible OFF", &err), -1);
  EXPECT_EQ(err, "ERROR: legend: select_palette - Bad variable name\n");
  EXPECT_EQ(Command_proc_err, 1);
  // The flag outlives the line that set it, so the test clears it by hand before it goes on.
  Command_proc_err = 0;
  ASSERT_NE(line("legend: select_palette_end"), -1);
  const std::vector<int> want = {VELOCITY_KEY * 1000, PRESSURE_KEY * 1000, VELOCITY_KEY * 1000 + 3};
  EXPECT_EQ(list(Annot_wrking_lgndcnt, Annot_wrking_lgndids), want);
  // the mode ended: the same line now changes the legends collected
  ASSERT_NE(line("legend: visible OFF"), -1);
  EXPECT_EQ(legend(VELOCITY_KEY, 3).value[LGND_VISIBLE], 0.0f);
  EXPECT_EQ(line("legend: frobnicate", &err), -1);
  EXPECT_EQ(err,
            "ERROR: Illegal legend annotation command.\n"
            "ERROR: legend: frobnicate - There is no such keyword.\n");
}

// select_all takes the legends that are shown. With none shown it takes over the marks, here
// pressure; once two velocity legends are shown, pressure drops out because it is not shown
// itself.
TEST_F(AnnotCmds, LegendSelectAllAndTheDetailEditorList) {
  // no legend shown: the marks stay as they were and the list follows them
  select_annotate_items(ANNOT_LEGEND, 1, std::vector<int>{PRESSURE_KEY * 1000}.data());
  ASSERT_NE(line("legend: select_all"), -1);
  EXPECT_EQ(list(Annot_wrking_lgndcnt, Annot_wrking_lgndids), std::vector<int>{PRESSURE_KEY * 1000});
  for (int c : {0, 2}) {
    Palette_rec *p = nullptr;
    ASSERT_EQ(find_palette(VELOCITY_KEY, c, &p), 1);
    p->legend.value[LGND_VISIBLE] = 1;
  }
  ASSERT_NE(line("legend: select_all"), -1);
  EXPECT_EQ(list(Annot_wrking_lgndcnt, Annot_wrking_lgndids),
            (std::vector<int>{VELOCITY_KEY * 1000, VELOCITY_KEY * 1000 + 2}));
  // without the detail editor's list there is nothing to take: the list empties
  std::string err;
  EXPECT_EQ(line("legend: get_mainvarlist_select", &err), -1);
  EXPECT_EQ(err,
            "ERROR: Error getting variable(s) selected in Detail Editor available variable list.\n");
  // Unlike a refused select_end, which keeps the former list, this failure clears it.
  EXPECT_EQ(Annot_wrking_lgndcnt, 0);
}

// %s and %d take no float, and "%e %e" asks for two. %20.3e is refused although it holds one float
// conversion, while %10.3f with text after it is accepted.
TEST_F(AnnotCmds, LegendFormatMustPrintOneFloat) {
  for (const char *l : {"legend: select_begin", "4", "legend: select_end"}) line(l);
  std::string err;
  for (const char *bad : {"legend: format %s", "legend: format %d", "legend: format %e %e",
                          "legend: format %20.3e"}) {
    EXPECT_EQ(line(bad, &err), -1) << bad;
    EXPECT_NE(err.find("Format incorrect."), std::string::npos) << bad;
  }
  EXPECT_EQ(line("legend: format", &err), -1);
  EXPECT_EQ(err, "ERROR: text: missing legend text format.\n");
  ASSERT_NE(line("legend: format %10.3f units"), -1);
  char format[PALETTE_FORMAT_LEN];
  ASSERT_EQ(palette_attributes(VELOCITY_KEY, 0, nullptr, nullptr, format, 0), 1);
  EXPECT_STREQ(format, "%10.3f units");
  ASSERT_EQ(palette_attributes(PRESSURE_KEY, 0, nullptr, nullptr, format, 0), 1);
  EXPECT_STREQ(format, Legend_default_format);
}

// A word such as yes, or no word at all, is no error: it switches off. The rows alternate between
// 1 and 0, so each later one must change what the one before it left.
TEST_F(AnnotCmds, AnnotationSwitchesTakeOnlyOnAsOn) {
  const struct {
    const char *line;
    int legends;
  } cases[] = {{"annotation: legend ON", 1}, {"annotation: legend yes", 0},
               {"annotation: legend on", 1}, {"annotation: legend", 0}};
  for (const auto &c : cases) {
    ASSERT_NE(line(c.line), -1) << c.line;
    EXPECT_EQ(Legenf, c.legends) << c.line;
  }
  ASSERT_NE(line("annotation: text_dynamic ON"), -1);
  ASSERT_EQ(make_new_line_annotation(), 0);
  select_annotate_items(ANNOT_LEGEND, 1, std::vector<int>{4000}.data());
  ASSERT_NE(line("annotation: deselect_all"), -1);
  EXPECT_EQ(marked(ANNOT_LINE), std::vector<int>{});
  EXPECT_EQ(marked(ANNOT_LEGEND), std::vector<int>{});
}

}  // namespace
