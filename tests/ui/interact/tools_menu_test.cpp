// The Tools menu in the real main window: its rows and the quadric
// toggles' pictures, the "tools:" lines setting the switches and the menu
// (without running its callbacks), the menu's toggles recording their
// lines, and one tool shown alone as the features ask for it.
#include <gtest/gtest.h>
#include <Xm/ToggleB.h>

#include <string>

#include "client/command_dlog.h"
#include "inproc_main_window.h"
#include "interact/ui/tools_menu.h"
#include "model/tools.h"
#include "record_capture.h"
#include "xt_shell.h"

namespace {

// Reads the widget's own state, not the switch behind it, so a test can catch the menu and the
// switches disagreeing.
bool toggle_on(int row) { return XmToggleButtonGetState(Tools_menu[row].widget); }

// The switches are globals shared by the whole test process, so each test starts and ends with
// them at zero.
class ToolsMenu : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(qtest::inproc_main_window());
    Curson = Lineon = Planon = Plane_solid = Curve_clip_tool = 0;
    // Called after the switches are zeroed, so that the toggles are set from the new values.
    tools_menu_init();
  }
  void TearDown() override {
    Curson = Lineon = Planon = Plane_solid = Curve_clip_tool = 0;
    tools_menu_init();
  }
  // The menu's state: cursor, line, plane and the four quadric toggles.
  std::string menu() {
    std::string s;
    // Row 3 is left out because it is the heading of the quadric submenu, not a toggle. The digits
    // therefore stand for rows 0, 1, 2, 4, 5, 6, 7: "1010001" is cursor, plane and revolution on.
    for (int row : {0, 1, 2, 4, 5, 6, 7}) s += toggle_on(row) ? '1' : '0';
    return s;
  }
};

TEST_F(ToolsMenu, RowsWithLabelsMnemonicsAndPictures) {
  const struct {
    const char *label;
    char mnemonic;
    int level;
  } rows[TOOLS_MENU_ROWS] = {
      {"Cursor", 'C', 0}, {"Line", 'L', 0}, {"Plane", 'P', 0}, {"Quadric", 'Q', 0},
      {"Cy", 'C', 1},     {"Sp", 'S', 1},   {"Co", 'o', 1},    {"Re", 'G', 1},
      {"Tool Positions...", 'o', 0},
  };
  for (int i = 0; i < TOOLS_MENU_ROWS; i++) {
    ASSERT_NE(Tools_menu[i].widget, nullptr) << i;
    EXPECT_EQ(Tools_menu[i].level, rows[i].level) << i;
    KeySym mn = 0;
    XtVaGetValues(Tools_menu[i].widget, XmNmnemonic, &mn, nullptr);
    EXPECT_EQ(mn, (KeySym)rows[i].mnemonic) << rows[i].label;
    // The quadric rows show a pixmap instead of text, so their labels in the table above serve
    // only to name the row in a failure message.
    if (i >= 4 && i <= 7) {
      // Motif stores XmNlabelType as an unsigned char, and XtVaGetValues writes just that size; a
      // wider variable would be only partly filled.
      unsigned char type = 0;
      Pixmap picture = 0;
      XtVaGetValues(Tools_menu[i].widget, XmNlabelType, &type, XmNlabelPixmap, &picture, nullptr);
      EXPECT_EQ(type, XmPIXMAP) << rows[i].label;
      EXPECT_NE(picture, (Pixmap)XmUNSPECIFIED_PIXMAP) << rows[i].label;
    } else {
      EXPECT_EQ(qtest::xt_label_text(Tools_menu[i].widget), rows[i].label) << i;
    }
  }
}

// The steps run in order on one state, so each row expects what the earlier lines left behind.
// "plane filled" sets both Planon and Plane_solid, "plane on" then keeps the fill, and "plane
// line" clears Plane_solid while the plane stays on. Moving or removing a step changes what the
// later rows must expect.
TEST_F(ToolsMenu, CommandLinesSetTheSwitchesAndTheMenu) {
  struct Step {
    const char *line;
    int result;
    int cursor, line_on, plane, solid, quadric;
    const char *menu;
  } steps[] = {
      {"tools: quadric cylinder", 1, 0, 0, 0, 0, 1, "0001000"},
      {"tools: plane filled", 1, 0, 0, 1, 1, 1, "0011000"},
      {"tools: cursor ON", 1, 1, 0, 1, 1, 1, "1011000"},
      {"tools: plane on", 1, 1, 0, 1, 1, 1, "1011000"},
      {"tools: plane line", 1, 1, 0, 1, 0, 1, "1011000"},
      {"tools: quadric revolution", 1, 1, 0, 1, 0, 4, "1010001"},
      {"tools: cursor OFF", 1, 0, 0, 1, 0, 4, "0010001"},
      {"tools: line yes", 1, 0, 0, 1, 0, 4, "0010001"},
      {"tools: quadric none", 1, 0, 0, 1, 0, 0, "0010000"},
      {"tools: plane off", 1, 0, 0, 0, 0, 0, "0000000"},
      // Refused: nothing changes.
      {"tools: cursor", -1, 0, 0, 0, 0, 0, "0000000"},
      {"tools: quadric torus", -1, 0, 0, 0, 0, 0, "0000000"},
  };
  for (const Step &s : steps) {
    SCOPED_TRACE(s.line);
    const int r = cmd_process(s.line);
    qtest::xt_take_error();
    // Folds the result to two values: a return of 0 also counts as accepted.
    EXPECT_EQ(r < 0 ? -1 : 1, s.result);
    EXPECT_EQ(Curson, s.cursor);
    EXPECT_EQ(Lineon, s.line_on);
    EXPECT_EQ(Planon, s.plane);
    EXPECT_EQ(Plane_solid, s.solid);
    EXPECT_EQ(Curve_clip_tool, s.quadric);
    EXPECT_EQ(menu(), s.menu);
  }
}

TEST_F(ToolsMenu, TogglesRecordTheirLines) {
  const std::string lines = qtest::recorded_lines([&] {
    qtest::xt_toggle(Tools_menu[0].widget, True);
    qtest::xt_toggle(Tools_menu[5].widget, True);
    // Choosing the cone while the sphere is on records only the cone's line; "quadric none" comes
    // only when the chosen toggle itself is switched off.
    qtest::xt_toggle(Tools_menu[6].widget, True);
    qtest::xt_toggle(Tools_menu[6].widget, False);
  });
  qtest::xt_take_error();
  EXPECT_EQ(lines,
            "tools: cursor ON\ntools: quadric sphere\ntools: quadric cone\n"
            "tools: quadric none\n");
  EXPECT_EQ(Curson, 1);
  EXPECT_EQ(Curve_clip_tool, 0);
  EXPECT_EQ(menu(), "1000000");
}

TEST_F(ToolsMenu, OneToolAtATimeSwitchesTheOthersOffAndRecordsIt) {
  // Set up outside the recording, so these two lines do not appear in the text compared below.
  ASSERT_GE(cmd_process("tools: cursor ON"), 0);
  ASSERT_GE(cmd_process("tools: quadric cylinder"), 0);
  // The argument is a row of Tools_menu: 5 is the sphere, 2 the plane, and -1 leaves no tool on.
  // Only tools whose state changes are recorded, and the cylinder gives way to the sphere without
  // a "quadric none" between them.
  std::string lines = qtest::recorded_lines([] { tools_manage_oneatatime(5); });
  EXPECT_EQ(lines, "tools: cursor OFF\ntools: quadric sphere\n");
  EXPECT_EQ(Curson, 0);
  EXPECT_EQ(Curve_clip_tool, 2);
  EXPECT_EQ(menu(), "0000100");
  lines = qtest::recorded_lines([] { tools_manage_oneatatime(2); });
  EXPECT_EQ(lines, "tools: plane ON\ntools: quadric none\n");
  EXPECT_EQ(menu(), "0010000");
  lines = qtest::recorded_lines([] { tools_manage_oneatatime(-1); });
  EXPECT_EQ(lines, "tools: plane OFF\n");
  EXPECT_EQ(menu(), "0000000");
}

}  // namespace
