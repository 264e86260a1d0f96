// Menus built from tables, as real widgets on the test X server.
#include <gtest/gtest.h>
// After gtest: X defines None.
#include <Xm/CascadeBG.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>

#include <string>
#include <vector>

#include "ui/general_windep.h"
#include "ui/menus.h"
#include "ui/widget_helpers.h"
#include "xt_shell.h"

namespace {

class UiMenus : public testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes gtest skip the test body, so no test touches widgets without
    // a display.
    ASSERT_TRUE(qtest::xt_shell().ok) << "no X display";
    bar = XmCreateMenuBar(qtest::xt_shell().form, const_cast<char *>("bar"), nullptr, 0);
    XtManageChild(bar);
  }
  Widget bar = nullptr;
};

// Names of the managed children, in child order. Unmanaged children are left out, so a button that
// is kept but hidden does not count as shown.
std::vector<std::string> managed_names(Widget pane) {
  WidgetList kids = nullptr;
  Cardinal n = 0;
  // Xt hands out its own child array here, not a copy: it must not be freed, and it is good only
  // until the children change. The names are copied into strings for that reason.
  XtVaGetValues(pane, XmNchildren, &kids, XmNnumChildren, &n, nullptr);
  std::vector<std::string> out;
  for (Cardinal i = 0; i < n; i++)
    if (XtIsManaged(kids[i])) out.push_back(XtName(kids[i]));
  return out;
}

Widget submenu_of(Widget cascade) {
  Widget pane = nullptr;
  XtVaGetValues(cascade, XmNsubMenuId, &pane, nullptr);
  return pane;
}

// The number after the kind is the nesting level. Context... and Session at level 1 belong to
// Save, the level 0 row before them, and Quit... returns to the outer menu.
TEST_F(UiMenus, NestedRowsBuildACascadeWithItsSubmenu) {
  Menu_item_rec rows[] = {
      {"Save", 'S', nullptr, nullptr, XtarvCASCADE, 0, nullptr},
      {"Context...", 'C', okcallback, nullptr, XtarvPUSHBUTTON, 1, nullptr},
      {"Session", 'e', okcallback, nullptr, XtarvTOGGLEBUTTON, 1, nullptr},
      {"Quit...", 'Q', okcallback, nullptr, XtarvCASCADE, 0, nullptr},
  };
  testing::internal::CaptureStderr();
  Widget file = XtarvCreatePulldownMenu(bar, "File", 'F', nullptr, 0, rows, 4, 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_STREQ(XtName(file), "fileMenuMenuCascadeBG");
  Widget pane = submenu_of(file);
  ASSERT_NE(pane, nullptr);
  EXPECT_STREQ(XtName(pane), "fileMenuPulldown");
  // A button's number is its row's place counted from the start of its own menu's rows, nested
  // rows included: Quit... is 3, not 1. Inside Save the count starts again at 0.
  EXPECT_EQ(managed_names(pane),
            (std::vector<std::string>{"saveMenuMenuCascadeBG", "fileMenu3CascadeBG"}));
  // The builder writes each created widget back into its row, which is how callers reach a button
  // later without knowing its name.
  EXPECT_EQ(rows[0].widget, XtNameToWidget(pane, "saveMenuMenuCascadeBG"));
  Widget sub = submenu_of(rows[0].widget);
  ASSERT_NE(sub, nullptr);
  EXPECT_STREQ(XtName(sub), "saveMenuPulldown");
  EXPECT_EQ(managed_names(sub), (std::vector<std::string>{"saveMenu0PushBG", "saveMenu1ToggleBG"}));
  EXPECT_EQ(rows[1].widget, XtNameToWidget(sub, "saveMenu0PushBG"));
  EXPECT_EQ(rows[3].widget, XtNameToWidget(pane, "fileMenu3CascadeBG"));
  EXPECT_EQ(qtest::xt_label_text(rows[2].widget), "Session");
}

// Tools has a nested row, so it must be a cascade whatever its kind says. Odd and Left have none
// and fall back to push buttons. Cursor is valid and draws no message.
TEST_F(UiMenus, WrongKindsAreReportedAndRepaired) {
  Menu_item_rec rows[] = {
      {"Tools", 'T', okcallback, nullptr, XtarvPUSHBUTTON, 0, nullptr},
      {"Cursor", 'C', okcallback, nullptr, XtarvPUSHBUTTON, 1, nullptr},
      {"Odd", 'O', okcallback, nullptr, XtarvPUSHBUTTONW, 0, nullptr},
      {"Left", 'L', okcallback, nullptr, XtarvLEFTARROW, 0, nullptr},
  };
  testing::internal::CaptureStderr();
  Widget view = XtarvCreatePulldownMenu(bar, "View", 'V', nullptr, 0, rows, 4, 0);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err,
            "Bad button type for submenu - XtarvCreateMenu()\n\tviewMenu - Tools\n"
            "Defaulted to XtarvCASCADE\n"
            "Bad button type - XtarvCreateMenu()\n\tviewMenu - Odd\nDefaulted to XtarvPUSHBUTTON\n"
            "Bad button type - XtarvCreateMenu()\n\tviewMenu - Left\nDefaulted to XtarvPUSHBUTTON\n");
  Widget pane = submenu_of(view);
  EXPECT_EQ(managed_names(pane), (std::vector<std::string>{"toolsMenuMenuCascadeBG",
                                                           "viewMenu2PushBG", "viewMenu3PushBG"}));
  // A repaired leaf row has its kind overwritten in the caller's table, unlike the submenu head.
  EXPECT_EQ(rows[2].kind, XtarvPUSHBUTTON);
  EXPECT_EQ(rows[3].kind, XtarvPUSHBUTTON);
  EXPECT_EQ(rows[0].kind, XtarvPUSHBUTTON);  // a submenu head keeps its kind in the table
  // The name ends in PushBG, yet the button is a full push button widget and not a gadget.
  EXPECT_TRUE(XtIsSubclass(rows[2].widget, xmPushButtonWidgetClass));
}

int Chosen = -1;
// The client data is a small integer carried in a pointer; going through intptr_t keeps the cast
// to int well defined where pointers are wider.
void chosen_cb(Widget, XtPointer client, XtPointer) { Chosen = static_cast<int>((intptr_t)client); }

TEST_F(UiMenus, OptionMenuSetAndReadByRowAndValue) {
  Menu_item_rec rows[] = {
      {"Discrete", 'D', chosen_cb, (XtPointer)10, XtarvPUSHBUTTON, 0, nullptr},
      {"Linear", 'L', chosen_cb, (XtPointer)20, XtarvPUSHBUTTON, 0, nullptr},
      {"Spline", 'S', chosen_cb, (XtPointer)30, XtarvPUSHBUTTON, 0, nullptr},
  };
  Widget om = XtarvCreateOptionMenu(qtest::xt_shell().form, "interp", "Type", nullptr, 0, rows, 3, 0);
  EXPECT_STREQ(XtName(om), "interpOptionMenu");
  EXPECT_STREQ(XtName(rows[1].widget), "interpOptionMenu1PushBG");
  EXPECT_EQ(XtarvOptionMenuCurrentState(om, rows), 0);
  Chosen = -1;
  // With a last argument of 0 the choice changes silently, so Chosen must still be -1 below. Row 2
  // is a position in the table, not a client value.
  XtarvOptionMenuSetState(om, rows, 2, 0);
  EXPECT_EQ(XtarvOptionMenuCurrentState(om, rows), 2);
  EXPECT_EQ(XtarvOptionMenuGetState(om, rows, 2), 1);
  EXPECT_EQ(XtarvOptionMenuGetState(om, rows, 0), 0);
  EXPECT_EQ(Chosen, -1);
  // Here 20 is matched against the rows' client data and finds row 1; the last argument of 1 makes
  // the callback run, which stores 20 in Chosen.
  XtarvOptionMenuSetByValue(om, rows, (XtPointer)20, 1);
  EXPECT_EQ(XtarvOptionMenuCurrentState(om, rows), 1);
  EXPECT_EQ(Chosen, 20);
  XtarvOptionMenuSetSensitive(om, 0);
  // Sensitivity is read from the button gadget inside the option menu, the part the user presses.
  EXPECT_FALSE(XtIsSensitive(XmOptionButtonGadget(om)));
}

TEST_F(UiMenus, DynamicOptionMenuFollowsItsItems) {
  Dyn_option_menu_rec menu{0, 1, nullptr, "Variable", chosen_cb, nullptr};
  ASSERT_EQ(XtarvCreateDynMenuInfo("Variable", Optmenu_def_none, 1, &menu.rows), 1);
  // The row needs a label of its own, since the label changes with the items and the default table
  // must not change with it.
  EXPECT_NE(menu.rows[0].label, Optmenu_def_none[0].label);
  menu.optmenu = XtarvCreateOptionMenu(qtest::xt_shell().form, "var", menu.label, nullptr, 0,
                                       menu.rows, 1, 0);
  menu.count = 1;
  // Taken once: buttons added later must appear in this same pane to be counted.
  Widget pane = XtParent(menu.rows[0].widget);

  // The counts go 5, 2, 4, so the menu grows, shrinks and grows again over buttons it already has.
  // Mnemonics may differ by case alone: Velocity takes V and vorticity takes v.
  struct Step {
    std::vector<const char *> labels;
    const char *mnemonics;
  } steps[] = {
      {{"Pressure", "pressure_max", "Temp", "Velocity", "vorticity"}, "PpTVv"},
      {{"Density", "density_avg"}, "Dd"},
      {{"A", "a", "B", "b"}, "AaBb"},
  };
  for (const Step &s : steps) {
    int n = static_cast<int>(s.labels.size());
    ASSERT_EQ(XtarvModDynOptionMenu(&menu, s.labels.data(), n, 1, 0, nullptr), 1);
    std::vector<std::string> shown;
    for (const std::string &name : managed_names(pane)) shown.push_back(name);
    // After the step from 5 items to 2, the three surplus buttons must be unmanaged or this count
    // is wrong.
    ASSERT_EQ(static_cast<int>(shown.size()), n);
    for (int i = 0; i < n; i++) {
      EXPECT_TRUE(XtIsManaged(menu.rows[i].widget));
      EXPECT_EQ(qtest::xt_label_text(menu.rows[i].widget), s.labels[i]);
      EXPECT_STREQ(menu.rows[i].label, s.labels[i]);
      EXPECT_EQ(menu.rows[i].mnemonic, s.mnemonics[i]) << s.labels[i];
      // Without extra values each item's callback value is its own row index.
      EXPECT_EQ(menu.rows[i].client_data, (XtPointer)(intptr_t)i);
    }
    EXPECT_EQ(XtarvOptionMenuCurrentState(menu.optmenu, menu.rows), 0);
  }
  // The last step showed 4 items, yet the count stays at 5: it tells how many rows have buttons,
  // not how many are shown.
  EXPECT_EQ(menu.count, 5);
  EXPECT_STREQ(XtName(menu.rows[4].widget), "ButtonDefaultName");

  // Extra values give the last items their own codes.
  XtPointer extra[] = {(XtPointer)-1};
  // Extra values fill the end of the list: with 4 items and 1 extra, row 4 - 1 = 3 gets -1 and
  // rows 0 to 2 keep their indices.
  ASSERT_EQ(XtarvModDynOptionMenu(&menu, nullptr, 4, 0, 1, extra), 1);
  Chosen = 0;
  qtest::xt_activate(menu.rows[3].widget);
  EXPECT_EQ(Chosen, -1);
  testing::internal::CaptureStderr();
  // Five extras cannot fit four items. The call reports it, still returns 1, and leaves row 2 with
  // its plain index. The array holds one value, so the count has to be turned down before the
  // array is read.
  EXPECT_EQ(XtarvModDynOptionMenu(&menu, nullptr, 4, 0, 5, extra), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Invalid extra_vals_cnt in XtarvModDynOptionMenu.\n");
  EXPECT_EQ(menu.rows[2].client_data, (XtPointer)2);
}

}  // namespace
