// Every window the client builds, opened one after another in the real main
// window with the mixed-element model read by the real stand-in server and
// its temperature colouring the largest part, on a 1280 x 1024 and a
// 1024 x 768 screen: the quick panels of the feature table, the sections
// of the detail editor's table (the variables section also as it first
// opens and with a complex transient response picked), the registered
// dialogs, the windows that buttons inside panels open, the context
// restore's mapping dialog, the error, warning and message boxes, and the
// menu bar's menus.
// Each must show what a person needs (see window_survey.h); with
// QUIVANE_GALLERY_DIR set, a capture of each is written there with a list
// of their names, from which `make gallery` makes its index page.
#include <gtest/gtest.h>

#include <Xm/CascadeB.h>
#include <Xm/CascadeBG.h>
#include <Xm/List.h>
#include <Xm/MenuShell.h>
#include <Xm/MessageB.h>
#include <Xm/PushB.h>
#include <Xm/PushBG.h>
#include <Xm/BulletinB.h>
#include <Xm/DialogS.h>
#include <Xm/RowColumn.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <Xm/ToggleBG.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "anim/anim_window.h"
#include "anim/ui/qintr_flipbook_intf.h"
#include "anim/ui/qintr_keyframe_intf.h"
#include "anim/ui/qintr_soltime_intf.h"
#include "app/ui/detail_editor.h"
#include "app/ui/find_dialog.h"
#include "app/ui/feature_icons.h"
#include "app/ui/legend_visibility.h"
#include "app/ui/main_toggles.h"
#include "app/ui/part_list.h"
#include "client/command_dlog.h"
#include "client/context_map.h"
#include "client/interf_settings.h"
#include "output/image_settings.h"
#include "output/ui/image_dialogs.h"
#include "state/ui/file_menu.h"
#include "state/ui/winpos.h"
#include "variables/var_time.h"
#include "fresh_variables.h"
#include "inproc_main_window.h"
#include "kept_value.h"
#include "model/case_files.h"
#include "model/part_table.h"
#include "parts/part_rebuild.h"
#include "parts/ui/part_show.h"
#include "model/variables.h"
#include "model_window_test.h"
#include "base/screen.h"
#include "render/ui/view_menu.h"
#include "ui/command_dialog.h"
#include "ui/general_windep.h"
#include "ui/interf_init.h"
#include "view/viewports.h"
#include "ui/mainwin_state.h"
#include "ui/widgen.h"
#include "ui/widget_helpers.h"
#include "variables/variables.h"
#include "variables/ui/variables_windep.h"
#include "model/palette.h"
#include "palette/fncedt_dlog.h"
#include "palette/ui/fncedt_section.h"
#include "ui/window_codes.h"
#include "view/ui/transf_dialog.h"
#include "data/ui/data_windep.h"
#include "derived/ui/clip_section.h"
#include "ui/file_select.h"
#include "xm_lists.h"
#include "xt_shell.h"
#include "window_survey.h"
#include "xtest_pointer.h"
#include "pointer_acts.h"
#include "number_sweep.h"

namespace {

// What each kind of window may leave empty at opening, and siblings that
// are stacked on purpose.
qtest::SurveyAllowance allowance() {
  qtest::SurveyAllowance a;
  // Lists that wait for a user's file, history or parts of a kind the
  // model has none of yet.
  a.may_be_empty = {"PartScrolledList",  "ItemsList",      "DataGenericPartList",
                    "n3fcollist",        "n3fbndcondlist", "n3fbndcodelist",
                    "estvbavaillist",    "estvbnewlist",   "Plot3dZonesList",
                    "PartIntrSubsFromList", "mainshowList", "mainlargepartindicList",
                    "TrcDetEdCrEmitList", "SubsDetEdFromList", "QueryItemsList"};
  // Fields a panel fills from the part or the variable it opens on.
  a.filled_fields = {"PartIntrClrRed",     "PartIntrClrGrn",     "PartIntrClrBlu",
                     "PartIntrIsoValTextF",
                     "VarSumPalMinTextF",  "VarSumPalMaxTextF"};
  return a;
}

// Text fields that hold text, not a number (names, files, expressions,
// descriptions), by widget name: the number sweep leaves them out, and
// lists them.
const std::set<std::string> Text_fields = {
    // part descriptions and names
    "PartAttrDesc", "DataGenericDescText", "n3sdescript", "estdescript", "Plot3dDescText",
    "estvbvctname", "QueryDescription", "textarea", "EditFindWhatTextF",
    // lists of nodes or elements ("1-5,9")
    "PartIntrSubsWhichText", "SubsDetEdWhichText",
    // the calculator's variable name and expression
    "VarNewNameText", "VarCreateWrkExpText",
    // variables named, or a constant, in the extended flow variables
    "VarCFDDensText", "VarCFDTotlEnerText", "VarCFDRatioSpecText", "VarCFDMomnText",
    "VarCFDVeloText",
    // commands: the command entry, the keyframe's commands
    "Text", "IntrKeyfSpdActCmd", "IconPnlPrefEditText",
    // files, folders, filters, machines, logins, printers
    "cmdplayfile", "cmdrecfile", "FilterText", "FileSelectResText", "FileSelectMeasText",
    "FileSelectPathText", "ConnectMachText", "ConnectExecText", "ConnectWdirText",
    "ConnectLoginText", "SaveImageFile", "SaveImagePrinter", "ContextFileText",
    "BkupSaveInfoText", "BkupSaveClientDirText", "BkupSaveServerDirText", "SaveGeomPrefix",
    "ScenarioDirectoryText", "IntrFlipBkSaveFile", "QuerySaveName", "DataReadPrefDefaultText",
    // a scenario's description and notes
    "ScenarioDescriptText", "ScenarioNoteSubjectText", "ScenarioNoteText",
    // fields that only show a value: the flipbook's first and last page
    // times and a load's page progress; nothing reads them back
    "IntrFlipBkRunMinText", "IntrFlipBkRunMaxText", "IntrFlipBkStatusBegPgText",
    "IntrFlipBkStatusEndPgText", "IntrFlipBkStatusCurPgText"};

// The number sweep presses every button and menu row of each window that
// reads one of its number fields.  The windows below, by the start of
// their name in the gallery, are pressed otherwise, each for its reason:
// only under the widget press_root gives (with the window's action
// buttons), or, with no press_root, only on their action buttons; a
// button labelled as a key of undone_by, where it hides the fields swept,
// is followed by a press of the button labelled as its value.  The
// sweep fails on an entry no window matches, so that a window mended later
// leaves the table.
struct Presses_kept {
  std::string reason;
  std::function<Widget()> press_root;
  std::map<std::string, std::string> undone_by;
};
const std::map<std::string, Presses_kept> Presses_left_out = {
    {"Quick panel ",
     {"their other buttons delete, copy and select parts, which changes what every window after "
      "them shows; their fields are the part sections' of the detail editor, pressed whole"}},
    {"Editor section Variables",
     {"the calculator's keys, Evaluate and Delete change and delete the variables the windows "
      "after it show; the palette's own part of the section is pressed whole, each face "
      "shown again after the press that hides it",
      [] { return Fncedt_advanced_but ? XtParent(Fncedt_advanced_but) : nullptr; },
      {{"Simple Interface", "Advanced Interface"}, {"Advanced Interface", "Simple Interface"}}}},
};

// Fields that, after refusing a number by the program's own rules, still
// show the number typed and not the value held, by widget name: each is a
// fault not mended yet, left out of the sweep's faults with its reason.
// The sweep fails on an entry whose field now shows the value held, so that
// a field mended leaves the table.
const std::map<std::string, std::string> Refusal_left_showing = {
    {"QuerySamples0", "the query panel's sample count is read by its own check"},
    {"TraceAnimLineWidthText", "the trace animation dialog's width check shows no value again"},
    {"VaroDetEdCrSclFctU", "the developed surface's scale check shows no value again"},
    {"VaroDetEdCrSclFctV", "the developed surface's scale check shows no value again"},
    // The part sections below show the value held again after a refusal
    // (ARefusedDensityLeavesTheFieldShowingTheValueHeld reads it for an
    // arrow part), but the gallery opens them on the largest model part:
    // the editor's working values are that part's and hold none of the
    // section's settings, so the field shows 0 where it showed its type's
    // default.
    {"VaroDetEdCrDensityTextF", "opened on a model part, whose working values hold no density"},
    {"CntrDetEdCrSpacingTextF", "opened on a model part, whose working values hold no spacing"},
};

// Windows whose subsystem does not build them yet: the survey skips them
// (quick panels by tag, dialogs by title, menus by name) until they are
// built.
const std::set<std::string> Not_built_yet = {};

// Menu entries that open no window of the client's: the help topics
// (shown by the help viewer, a program of its own) and Quit.
const std::set<std::string> Not_opened_from_menu = {"Quit..."};

// The Data Reader's format menu row labelled label, chosen as a click does.
void choose_format(const char *label) {
  for (Menu_item_rec &r : Data_format_menu)
    if (r.label && std::string(r.label) == label) {
      XtVaSetValues(Fileselect_format_optmen, XmNmenuHistory, r.widget, nullptr);
      qtest::xt_activate(r.widget);
      return;
    }
  ADD_FAILURE() << "no format " << label;
}

// Choices made in a window a menu entry opened, each then looked at:
// (entry, name of the choice) and how it is made.
const std::map<std::pair<std::string, std::string>, std::function<void()>> Choices_in_window = {
    {{"File/Data (Reader)...", "PLOT3D"}, [] { choose_format("PLOT3D"); }},
    {{"File/Data (Reader)...", "Case"}, [] { choose_format("Case"); }},
};

// Registered dialogs built by their own module, by title: how the program
// opens them.
const std::map<std::string, std::function<void()>> Openers = {
    {"Main Parts List", [] { main_partlargelist_open(); }},
    {"Legend Visibility", [] { main_showlegendCB(nullptr, nullptr, nullptr); }},
    {"Selected Part(s) Window", [] { part_show_open(); }},
};

class Gallery : public qtest::ModelWindowTest {
 protected:
  // The main window is built by the test for its screen size.
  void SetUp() override {}
  void open_model() {
    // A test of the bare shell earlier in this process built the client's
    // once-a-process windows it opened (the File Selection, the Command
    // dialog, the prompts) on its own X connection, whose events this
    // window's loop never handles: the gallery, which opens every window,
    // then runs in a process of its own.
    if (qtest::xt_shell_display() && qtest::test_ran_alone()) {
      ran_alone_ = true;
      return;
    }
    opened_ = true;
    ModelWindowTest::SetUp();
    if (HasFatalFailure()) return;
    variables_.keep();
    ASSERT_EQ(get_the_results(), 1);
    // The model came with the server's start: marked read, as a read marks
    // it, for the windows that show what was read (Query Dataset).
    Gexist[0] = 1;
    mainprt_list_refresh();
    ASSERT_GE(cmd_process("variables: activate temperature"), 0);
    // Each part's display objects, as the part loader builds them, so that
    // the graphics areas that draw parts have them to draw.
    for (int i = 0; i < Num_p_loaded; i++) make_part(parts[i]->number);
    select_largest_part();
    const char *dir = getenv("QUIVANE_GALLERY_DIR");
    if (dir && *dir) {
      out_ = std::string(dir) + "/" + size_;
      mkdir(dir, 0755);
      mkdir(out_.c_str(), 0755);
      // Every test of the size adds its windows to the one list (the
      // gallery's run starts from an empty directory).
      index_.open(out_ + "/windows.txt", std::ios::app);
    }
  }
  // The largest part selected alone in the main list.
  void select_largest_part() {
    const int index = model_->largest_part();
    ASSERT_GE(index, 0);
    int row = 0;
    for (int i = 0; i <= index; i++) row += parts[i]->parent_group == -1;
    XmListDeselectAllItems(Main_part_list);
    XmListSelectPos(Main_part_list, row, False);
    mainprt_list_select(1);
  }
  void TearDown() override {
    if (!opened_) return;
    if (Detaileditor_dialog) XtUnmanageChild(Detaileditor_dialog);
    variables_.restore();
    ModelWindowTest::TearDown();
  }

  // Surveys the window (a panel or dialog) and captures its area, once it
  // shows unless told it has come and gone (wait_shown false).
  void look_at(const std::string &name, Widget root, const qtest::SurveyAllowance &allow,
               Widget area = nullptr, bool wait_shown = true) {
    SCOPED_TRACE(size_ + " " + name);
    ASSERT_NE(root, nullptr) << "not built";
    if (wait_shown) {
      qtest::inproc_wait_for([root] { return qtest::widget_should_show(root); }, 3000);
      qtest::inproc_wait_for([root] { return qtest::shell_viewable(root); }, 3000);
    }
    settle();
    if (Dpy_cnt == 2) expect_clear_of_detached(name, root);
    // The detached set-up looks at where the windows stand; what each
    // holds is looked at on the screens of the other tests.
    if (placement_only_) return;
    if (sweeping_) {
      sweep_numbers(name, root);
      return;
    }
    if (option_sweeping_) {
      sweep_option_menus(name, root);
      return;
    }
    std::string faults;
    for (const std::string &f : qtest::survey_window(root, allow)) faults += "\n  " + f;
    EXPECT_EQ(faults, "") << size_ << " " << name;
    std::string file;
    if (!out_.empty()) {
      file = slug(name) + ".ppm";
      index_ << file << '\t' << name << '\n';
    }
    const auto colours =
        qtest::screen_colours(area ? area : root, file.empty() ? "" : out_ + "/" + file);
    // A blank or crushed area shows its background and two shadows at most.
    EXPECT_GT(colours.size(), 3u) << size_ << " " << name << ": its area looks blank";
  }

  // With the detached display on the screen (the README's set-up), the
  // window's shell (the main window's, for a panel) stands clear of it; a
  // shell too large for the room on any side of the display stands against
  // the screen's edge on the side with the most room, covering no more of
  // the display than it must.  Menus post at the pointer over whatever is
  // there and go again: they are not placed.
  void expect_clear_of_detached(const std::string &name, Widget root) {
    Widget shell = root;
    while (!XtIsShell(shell)) shell = XtParent(shell);
    if (XtIsOverrideShell(shell)) return;
    const qtest::ScreenRect a = qtest::shell_on_screen(shell);
    const qtest::ScreenRect d = qtest::shell_on_screen(Main_win[1]);
    const int sw = WidthOfScreen(XtScreen(shell)), sh = HeightOfScreen(XtScreen(shell));
    const int left = d.x, right = sw - (d.x + d.w), above = d.y, below = sh - (d.y + d.h);
    const int over_w = std::min(a.x + a.w, d.x + d.w) - std::max(a.x, d.x);
    const int over_h = std::min(a.y + a.h, d.y + d.h) - std::max(a.y, d.y);
    if (over_w <= 0 || over_h <= 0) return;
    const std::string at = std::to_string(a.w) + "x" + std::to_string(a.h) + "+" +
                           std::to_string(a.x) + "+" + std::to_string(a.y);
    EXPECT_TRUE(a.w > left && a.w > right && a.h > above && a.h > below)
        << size_ << " " << name << " at " << at << " lies over the detached display at +"
        << d.x << "+" << d.y << " though the screen has room beside it";
    // Beside it on the side with more room, as near as the screen allows.
    if (above == 0 && below == 0) {
      EXPECT_LE(over_w, a.w - std::max(left, right))
          << size_ << " " << name << " at " << at << " covers more of the display than it must";
    }
  }

  // Every event the X server has for the client (the window's exposures)
  // handled.
  static void settle() {
    for (;;) {
      XSync(XtDisplay(Main_menubar), False);
      if (!XtAppPending(App_con)) return;
      XtAppProcessEvent(App_con, XtIMAll);
    }
  }

  static std::string slug(const std::string &name) {
    std::string s;
    for (char c : name) s += isalnum((unsigned char)c) ? (char)tolower(c) : '_';
    return s;
  }

  void every_quick_panel() {
    for (int id = 0; id < FEATURE_ROWS; id++) {
      if (!Feature_tbl[id].builder) continue;
      ASSERT_EQ(main_feature_manage(id, 1), 1);
      std::string label = Feature_tbl[id].label;
      for (char &c : label) c = c == '\n' ? ' ' : c;
      if (Not_built_yet.count(Feature_tbl[id].tag)) {
        EXPECT_EQ(Feature_tbl[id].panel, nullptr) << label << " is built now: survey it";
        continue;
      }
      look_at("Quick panel " + label, Feature_tbl[id].panel, allowance(), Main_interact_win);
    }
  }

  // Selects the variable in the variables section's list as a click does.
  void pick_variable(const char *name) {
    const std::vector<std::string> rows = qtest::xm_list_items(Var_avail_list);
    for (size_t r = 0; r < rows.size(); r++)
      if (rows[r].find(name) != std::string::npos) {
        XmListDeselectAllItems(Var_avail_list);
        XmListSelectPos(Var_avail_list, (int)r + 1, True);
        settle();
        return;
      }
    ADD_FAILURE() << name << " is not in the variables list";
  }

  void every_editor_section() {
    for (int s = 0; s < DETEDIT_FEATURES; s++) {
      ASSERT_EQ(detedit_manage(2, s), 1);
      std::string label = Feature_edtbl[s].label;
      for (char &c : label) c = c == '\n' ? ' ' : c;
      // The palette section as it first opens, then showing the palette of
      // the variable picked in its list, as a person picks it.
      if (s == 0) {
        // No variable picked yet: its palette's range fields wait for one.
        qtest::SurveyAllowance first = allowance();
        for (const char *f : {"VarSumPalMinTextF", "VarSumPalMaxTextF"}) first.filled_fields.erase(f);
        look_at("Editor section " + label + " (first opened)", XtParent(Detaileditor_dialog), first);
        pick_variable("temperature");
      }
      look_at("Editor section " + label, XtParent(Detaileditor_dialog), allowance());
      if (sweeping_ && label == "Clips") sweep_every_clip_tool();
      if (s == 0) {
        // The legend window draws the palette's colour bar and level
        // labels, the histogram window the variable's bars in their colours.
        for (Widget area : {Funxwidget, Funxhistwidget}) {
          ASSERT_NE(area, nullptr);
          const auto colours = qtest::screen_colours(area);
          EXPECT_GT(colours.size(), 4u) << size_ << " " << XtName(area) << " draws nothing";
        }
        // The range labels show the variable's range (its maximum is 13).
        if (!sweeping_) {
          EXPECT_EQ(label_of(Fncedt_max_lbl), "Max=1.3000e+01");
        }
        if (sweeping_) sweep_advanced_palette();
        // A complex transient response picked: the section adds its phase
        // angle field and the scale dragged to turn it.
        ASSERT_GE(cmd_process("part: select_all"), 0);
        ASSERT_GE(cmd_process("variables: evaluate galleryresp = "
                              "CmplxTransResp(plist, temperature, 30)"),
                  0)
            << qtest::xt_take_error();
        pick_variable("galleryresp");
        look_at("Editor section " + label + " (a transient response picked)",
                XtParent(Detaileditor_dialog), allowance());
        pick_variable("temperature");
        select_largest_part();
      }
    }
    XtUnmanageChild(Detaileditor_dialog);
  }

  // The clip section with each tool of its Tool menu chosen as a click
  // chooses it: each tool's fields and its Get and Set Tool Coords.
  void sweep_every_clip_tool() {
    Widget pane = nullptr, shown = nullptr;
    XtVaGetValues(Clip_type_optmen, XmNsubMenuId, &pane, XmNmenuHistory, &shown, nullptr);
    ASSERT_NE(pane, nullptr);
    WidgetList kids = nullptr;
    Cardinal n = 0;
    XtVaGetValues(pane, XmNchildren, &kids, XmNnumChildren, &n, nullptr);
    const std::vector<Widget> rows(kids, kids + n);
    const auto choose = [](Widget row) {
      XtVaSetValues(Clip_type_optmen, XmNmenuHistory, row, nullptr);
      qtest::xt_activate(row);
    };
    for (Widget row : rows) {
      if (!XtIsManaged(row) || !XtIsSensitive(row)) continue;
      choose(row);
      look_at("Editor section Clips, tool " + label_of(row), XtParent(Detaileditor_dialog),
              allowance());
    }
    if (shown) choose(shown);
  }

  // The Transformation Editor in each mode of its Editor Function menu,
  // set as a click sets it: each tool's location fields (the cursor's, the
  // line's points and length, the plane's points and equation, the
  // quadrics', the frame's).  The mode shown before is set again.
  void sweep_every_transf_mode(const std::string &path, Widget shell) {
    Widget shown = nullptr;
    for (Menu_item_rec &r : Transf_mode_menu)
      if (r.kind == XtarvTOGGLEBUTTON && r.widget && XmToggleButtonGetState(r.widget))
        shown = r.widget;
    for (Menu_item_rec &r : Transf_mode_menu) {
      if (r.kind != XtarvTOGGLEBUTTON || !r.widget || !XtIsSensitive(r.widget)) continue;
      qtest::xt_toggle(r.widget, True);
      qtest::xt_take_error();
      settle();
      look_at("Menu entry " + path + " mode " + label_of(r.widget), shell, allowance());
    }
    if (shown) qtest::xt_toggle(shown, True);
    qtest::xt_take_error();
  }

  // The palette section's advanced face, with Immediate Modification off
  // so that Apply Changes is the section's action.  The interpolation's
  // level field is opened by its toggle.  The histogram's step fields open
  // with Over Time, which a model of one step greys: they stay greyed, as a
  // person meets them.  Nothing typed may reach the palette the variable is
  // shown with.
  void sweep_advanced_palette() {
    ASSERT_GT(Fncedt_cur_palcnt, 0);
    Widget immed = Detled_edit_menu[DETEDIT_IMMED_ROW].widget;
    qtest::xt_toggle(immed, False);
    qtest::xt_activate(Fncedt_advanced_but);
    qtest::xt_toggle(Fncedt_interpto_tggl, True);
    const std::function<int()> counted = sweep_.made;
    sweep_.made = [counted] { return counted() ^ (int)palette_digest(); };
    look_at("Editor section Variables (Advanced Interface, Apply Changes)",
            XtParent(Detaileditor_dialog), allowance());
    sweep_.made = counted;
    qtest::xt_toggle(Fncedt_interpto_tggl, False);
    qtest::xt_activate(Fncedt_simple_but);
    qtest::xt_toggle(immed, True);
  }

  // The levels, values and colours of the palette the editor shows.
  static size_t palette_digest() {
    char name[PALETTE_NAME_LEN], format[PALETTE_FORMAT_LEN];
    int vt, vid, type, limit, scale, undef, levels = 0;
    float wx, wy, wz, values[PALETTE_LEVELS], colors[PALETTE_LEVELS][3], legend[LEGEND_SETTINGS];
    if (palette(Fncedt_cur_pal[0], Fncedt_cur_spal, 0, name, &vt, &vid, &wx, &wy, &wz, &type,
                &limit, &scale, &undef, &levels, values, colors, legend, format) < 0)
      return 0;
    std::string bytes((const char *)&levels, sizeof levels);
    bytes.append((const char *)values, sizeof(float) * (size_t)levels);
    bytes.append((const char *)colors, sizeof(float) * 3 * (size_t)levels);
    return std::hash<std::string>()(bytes);
  }

  // The dialogs of the keyframe and flipbook panels, opened from their
  // panels' buttons (speed/actions with the two keyframes it needs).
  void every_animation_dialog() {
    ASSERT_GE(cmd_process("anim_keyframe: keyframing ON"), 0);
    ASSERT_GE(cmd_process("anim_keyframe: create_keyframe"), 0);
    ASSERT_GE(cmd_process("anim_keyframe: create_keyframe"), 0);
    ASSERT_EQ(main_feature_manage(16, 1), 1);
    const std::pair<XtCallbackProc, Widget *> keyframe_dialogs[] = {
        {intrkeyf_spdact_manageinitCB, &Featintr_keyfspdact_dialog},
        {intrkeyf_vwin_manageinitCB, &Featintr_keyfvwin_dialog},
        {intrkeyf_rec_manageinitCB, &Featintr_keyfrec_dialog},
        {intrkeyf_trans_manageinitCB, &Featintr_keyftrans_dialog}};
    for (const auto &d : keyframe_dialogs) {
      d.first(nullptr, nullptr, nullptr);
      look_at(std::string("Dialog ") + XtName(*d.second), XtParent(*d.second), allowance());
      XtUnmanageChild(*d.second);
    }
    ASSERT_GE(cmd_process("anim_keyframe: keyframing OFF"), 0);
    ASSERT_EQ(main_feature_manage(15, 1), 1);
    intrflipb_manage_runsettingCB(nullptr, (XtPointer)1, nullptr);
    look_at("Dialog Auto Run Settings", XtParent(Featintr_fliprun_dialog), allowance());
    intrflipb_manage_runsettingCB(nullptr, nullptr, nullptr);
    intrflipb_status_init();
    look_at("Dialog Flipbook Status", XtParent(Featintr_flipstatus_dialog), allowance());
    intrflipb_close_status();
    intrflipb_recordCB(nullptr, nullptr, nullptr);
    look_at("Dialog Save Flipbook Pages To", XtParent(Featintr_flipsave_dialog), allowance());
    XtUnmanageChild(Featintr_flipsave_dialog);
  }

  void every_registered_dialog(const std::set<Widget> &opened) {
    for (int row = 1; row < WIDGEN_ROWS; row++) {
      Widgen_rec &r = Widgen_tbl[row];
      // The main window and the detached graphics window are not dialogs.
      if (!r.widget || r.widget == &Main_win[0] || r.widget == &Main_win[1]) continue;
      if (Not_built_yet.count(r.title)) continue;
      manage_rout(nullptr, (XtPointer)r.widget, nullptr);
      // Windows their own module builds, opened as the program opens them.
      if (!*r.widget && Openers.count(r.title)) Openers.at(r.title)();
      ASSERT_NE(*r.widget, nullptr) << "no way to open " << r.title;
      Widget shell = *r.widget;
      while (!XtIsShell(shell)) shell = XtParent(shell);
      if (opened.count(shell)) {
        unmanage_rout(nullptr, (XtPointer)r.widget, nullptr);
        continue;
      }
      look_at(std::string("Dialog ") + r.title, shell, allowance());
      unmanage_rout(nullptr, (XtPointer)r.widget, nullptr);
    }
  }

  void every_menu() {
    WidgetList kids = nullptr;
    Cardinal n = 0;
    XtVaGetValues(Main_menubar, XmNchildren, &kids, XmNnumChildren, &n, nullptr);
    for (Cardinal k = 0; k < n; k++) {
      if (!(XmIsCascadeButton(kids[k]) || XmIsCascadeButtonGadget(kids[k])) ||
          !XtIsManaged(kids[k]))
        continue;
      Widget pane = nullptr;
      XtVaGetValues(kids[k], XmNsubMenuId, &pane, nullptr);
      if (!pane) continue;
      std::string label = XtName(kids[k]);
      label = label.substr(0, label.find("Menu"));
      if (Not_built_yet.count("Menu " + label)) {
        Cardinal entries = 0;
        XtVaGetValues(pane, XmNnumChildren, &entries, nullptr);
        EXPECT_EQ(entries, 0u) << "the " << label << " menu is built now: survey it";
        continue;
      }
      // Posted as a person posts it: a click on its cascade button.
      const qtest::WidgetBox b = qtest::widget_box(kids[k]);
      ASSERT_TRUE(qtest::xdotool({"mousemove", std::to_string(b.x + b.w / 2),
                                  std::to_string(b.y + b.h / 2), "click", "1"}));
      look_at("Menu " + label, XtParent(pane), allowance());
      ASSERT_TRUE(qtest::xdotool({"key", "Escape"}));
      qtest::inproc_wait_for([pane] { return !qtest::shell_viewable(pane); }, 3000);
    }
  }

  // The "..." entries of the menu bar's menus and their cascades, with
  // their path ("Edit/Transformation Editor...").
  static void menu_entries(Widget pane, const std::string &path,
                           std::vector<std::pair<std::string, Widget>> *out) {
    WidgetList kids = nullptr;
    Cardinal n = 0;
    XtVaGetValues(pane, XmNchildren, &kids, XmNnumChildren, &n, nullptr);
    for (Cardinal k = 0; k < n; k++) {
      if (!XtIsManaged(kids[k]) || !XtIsSensitive(kids[k])) continue;
      const std::string label = path + "/" + label_of(kids[k]);
      Widget sub = nullptr;
      if (XmIsCascadeButton(kids[k]) || XmIsCascadeButtonGadget(kids[k])) {
        XtVaGetValues(kids[k], XmNsubMenuId, &sub, nullptr);
        if (sub) menu_entries(sub, label, out);
      } else if ((XmIsPushButton(kids[k]) || XmIsPushButtonGadget(kids[k]) ||
                  XmIsToggleButton(kids[k]) || XmIsToggleButtonGadget(kids[k])) &&
                 label.size() > 3 && label.compare(label.size() - 3, 3, "...") == 0) {
        out->push_back({label, kids[k]});
      }
    }
  }

  static std::string label_of(Widget w) {
    XmString s = nullptr;
    XtVaGetValues(w, XmNlabelString, &s, nullptr);
    std::string text;
    if (s) {
      char *t = static_cast<char *>(
          XmStringUnparse(s, nullptr, XmCHARSET_TEXT, XmCHARSET_TEXT, nullptr, 0, XmOUTPUT_ALL));
      if (t) text = t;
      XtFree(t);
      XmStringFree(s);
    }
    for (char &c : text) c = c == '\n' ? ' ' : c;
    return text;
  }

  // The shells of the client's top-level windows that show.
  static std::set<Widget> showing_shells() {
    Display *dpy = XtDisplay(Main_menubar);
    std::set<Widget> out;
    Window root, parent, *kids = nullptr;
    unsigned int n = 0;
    XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &kids, &n);
    for (unsigned int i = 0; i < n; i++) {
      XWindowAttributes wa;
      Widget w = XtWindowToWidget(dpy, kids[i]);
      if (w && XtIsShell(w) && XGetWindowAttributes(dpy, kids[i], &wa) &&
          wa.map_state == IsViewable)
        out.insert(w);
    }
    if (kids) XFree(kids);
    return out;
  }

  // Closes the window as a person does: its Cancel (or dismiss) button
  // where it has one, which also ends a modal wait for its answer.
  static void close_shell(Widget shell) {
    // A window a press already took down has nothing left to close.
    if (!qtest::shell_viewable(shell)) return;
    WidgetList kids = nullptr;
    Cardinal n = 0;
    XtVaGetValues(shell, XmNchildren, &kids, XmNnumChildren, &n, nullptr);
    Widget cancel = nullptr;
    if (n > 0 && XmIsBulletinBoard(kids[0]))
      XtVaGetValues(kids[0], XmNcancelButton, &cancel, nullptr);
    if (cancel && XtIsManaged(cancel)) {
      qtest::xt_activate(cancel);
    }
    if (!qtest::shell_viewable(shell)) return;
    if (XmIsDialogShell(shell) && n > 0)
      XtUnmanageChild(kids[0]);
    else
      XtPopdown(shell);
  }

  // Every window a menu entry ending in "..." opens, opened by that entry
  // as a person opens it, and closed again; returns the windows seen.
  std::set<Widget> every_menu_entry_window() {
    std::set<Widget> seen;
    WidgetList kids = nullptr;
    Cardinal n = 0;
    XtVaGetValues(Main_menubar, XmNchildren, &kids, XmNnumChildren, &n, nullptr);
    std::vector<std::pair<std::string, Widget>> entries;
    for (Cardinal k = 0; k < n; k++) {
      Widget pane = nullptr;
      if (XmIsCascadeButton(kids[k]) || XmIsCascadeButtonGadget(kids[k]))
        XtVaGetValues(kids[k], XmNsubMenuId, &pane, nullptr);
      if (pane && XtIsManaged(kids[k])) menu_entries(pane, label_of(kids[k]), &entries);
    }
    for (const auto &[path, entry] : entries) {
      if (Not_opened_from_menu.count(path.substr(path.find('/') + 1))) continue;
      settle();
      const std::set<Widget> before = showing_shells();
      const bool toggle = XmIsToggleButton(entry) || XmIsToggleButtonGadget(entry);
      // Looked at from a timer, so that a window that waits for its
      // answer is seen (and answered) while it waits.
      bool looked = false;
      qtest::inproc_after(0, [&] {
        for (Widget shell : showing_shells()) {
          if (before.count(shell)) continue;
          seen.insert(shell);
          // The detail editor's sections are each looked at above.
          if (shell == XtParent(Detaileditor_dialog)) continue;
          // A window the entry opened with another may have gone with an
          // action the number sweep pressed in that one: it is swept all the
          // same, without waiting for it to show again.
          look_at("Menu entry " + path, shell, allowance(), nullptr, qtest::shell_viewable(shell));
          if (sweeping_ && Transformation_dialog && shell == XtParent(Transformation_dialog))
            sweep_every_transf_mode(path, shell);
          if (!placement_only_ && !sweeping_ && Graphics_show_dialog &&
              shell == XtParent(Graphics_show_dialog)) {
            // The selected part drawn in the window's graphics area.
            EXPECT_GT(qtest::screen_colours(Showwidget).size(), 2u)
                << size_ << " " << path << ": its graphics area stays black";
          }
          if (!placement_only_ && !sweeping_ && Transformation_dialog &&
              shell == XtParent(Transformation_dialog)) {
            // The viewport chooser shows the outline of the one viewport.
            EXPECT_GE(qtest::screen_colours(Transf_whichvp_widget).size(), 2u)
                << size_ << " " << path << ": its viewport chooser shows no outline";
          }
          // The faces the window shows for a choice made in it.
          for (const auto &[choice, pick] : Choices_in_window)
            if (choice.first == path) {
              // A press of the number sweep may have taken the window
              // down: its entry opens it again, as a person opens it.
              if (!qtest::shell_viewable(shell)) {
                qtest::xt_activate(entry);
                EXPECT_TRUE(qtest::inproc_wait_for([shell] { return qtest::shell_viewable(shell); }))
                    << path << " does not open again";
              }
              pick();
              settle();
              look_at("Menu entry " + path + " " + choice.second, shell, allowance());
            }
          // A toggle's window closes as the toggle is set off.
          if (toggle)
            qtest::xt_toggle(entry, False);
          else
            close_shell(shell);
        }
        looked = true;
      });
      if (toggle) {
        qtest::xt_toggle(entry, True);
      } else {
        qtest::xt_activate(entry);
      }
      EXPECT_TRUE(qtest::inproc_wait_for([&] { return looked; })) << path;
      settle();
      if (Detaileditor_dialog) XtUnmanageChild(Detaileditor_dialog);
    }
    return seen;
  }

  void every_window() {
    open_model();
    if (ran_alone_ || HasFatalFailure()) return;
    every_quick_panel();
    every_animation_dialog();
    every_editor_section();
    const std::set<Widget> opened = every_menu_entry_window();
    every_registered_dialog(opened);
    every_inner_window();
    every_button_window();
    every_message_box();
    every_menu();
  }

  // Runs press, and looks at every window that shows and did not before,
  // from the event loop once one shows, so that a window waiting for its
  // answer is seen while it waits; each is then closed by close, or as a
  // person closes it.  A window press opens elsewhere (shows_here false)
  // is looked for once, as press is under way.
  void look_at_opened(const std::string &name, const std::function<void()> &press,
                      const std::function<void(Widget)> &close = {}, bool shows_here = true) {
    settle();
    const std::set<Widget> before = showing_shells();
    bool looked = false;
    int seen = 0;
    const auto opened = [&before] {
      for (Widget shell : showing_shells())
        if (!before.count(shell)) return true;
      return false;
    };
    const auto look = [&] {
      for (Widget shell : showing_shells()) {
        if (before.count(shell)) continue;
        seen++;
        look_at(name, shell, allowance());
        if (close)
          close(shell);
        else
          close_shell(shell);
      }
      looked = true;
    };
    if (shows_here)
      qtest::inproc_when(opened, look);
    else
      qtest::inproc_after(0, look);
    press();
    EXPECT_TRUE(qtest::inproc_wait_for([&] { return looked; }, 10000)) << name;
    qtest::xt_when_cancel();  // a look still waiting for a window that never came
    if (shows_here) {
      EXPECT_GT(seen, 0) << name << " opened no window";
    }
    settle();
  }

  // Activates the button named name in the quick panel of feature id.
  static void press_in_panel(int id, const char *name) {
    ASSERT_EQ(main_feature_manage(id, 1), 1);
    Widget b = XtNameToWidget(Feature_tbl[id].panel, name);
    ASSERT_NE(b, nullptr) << name;
    qtest::xt_activate(b);
  }

  // Windows opened by buttons inside the quick panels, and the windows the
  // program opens by itself: the hidden-line overlay prompt, the Find
  // dialog, the context restore's mapping dialog, and the variable-size
  // graphics window of a recording.
  void every_button_window() {
    const struct {
      const char *name;
      int feature;
      const char *button;
    } buttons[] = {
        {"Color panel Mix...", 0, "*PartIntrClrMixButton"},
        {"Contours panel Label Attributes...", 1, "*PartIntrCntrLabelAttrButton"},
        {"Particle Traces panel Animate...", 3, "*PartIntrTrcAnimDetailButton"},
        {"Query panel Save...", 12, "*QuerySave"},
        {"Interactive Probe Query panel Display Attributes...", 13, "*QIntrProbeQDispButton"},
    };
    for (const auto &b : buttons)
      look_at_opened(b.name, [&] { press_in_panel(b.feature, b.button); });
    look_at_opened("Hidden Line Overlay", [] { view_genhline_prompt(); });
    look_at_opened("Edit Select... (Find)", [] { edit_find_manage(); });
    // A context restored onto a case whose parts are named otherwise: the
    // mapping dialog with the restore's directions, two old names in List 1
    // and the case's parts in List 2.
    look_at_opened(
        "Map Entities in List 1 to List 2",
        [] {
          std::string directions;
          std::vector<std::string> old_names, parts_now;
          cmd_context_maplists(0, &directions, &old_names, &parts_now);
          cmd_mapdialog_open_windep();
          cmd_mapdialog_fill_windep(directions, {"Left block", "Right block"}, parts_now);
        },
        [](Widget) { XtUnmanageChild(Cmd_map_dialog); });
    // A recording's window of 640 x 480, drawn, then left (it opens on the
    // detached display when there is one).
    look_at_opened(
        "Variable-size graphics window",
        [] {
          handle_animation_window(0, 639, 0, 479, 1, ANIM_WINDOW_RECORD);
          viewports_display_all();
        },
        [](Widget) { handle_animation_window(0, 639, 0, 479, 0, ANIM_WINDOW_RECORD); },
        Dpy_cnt < 2);
  }

  // The error, warning and message boxes, each with a line of text.
  void every_message_box() {
    look_at_opened("Error box", [] { disperr("The file could not be read."); });
    look_at_opened("Warning box", [] { warn("The file exists.  Okaying will overwrite it."); });
    look_at_opened("Message box", [] { screen_usermesg("Reading the parts.", 0, 0); });
  }

  // Windows opened from a button of another window: the image format
  // dialog of Print/Save Image and the solution time panel's Timeset Details.
  void every_inner_window() {
    file_save_imageCB(nullptr, nullptr, nullptr);
    image_formatCB(nullptr, nullptr, nullptr);
    look_at("Image format dialog", XtParent(Imageformat_dialog), allowance());
    // The movie formats and PostScript show the fewest and the most option
    // rows: the room of the rows left out stays, with nothing drawn over it.
    for (const char *format : {"AVI", "PostScript"}) {
      for (int i = 0; Bkupimg_tbl[i].name[0]; i++)
        if (std::string(Bkupimg_tbl[i].name) == format)
          XmListSelectPos(Imagesavprnt_type_list, i + 1, True);
      look_at(std::string("Image format dialog, ") + format, XtParent(Imageformat_dialog),
              allowance());
    }
    image_format_cancelCB(nullptr, nullptr, nullptr);
    imagesavprnt_cancelCB(nullptr, nullptr, nullptr);
    // The time sets of the model, as a read gathers them.
    ASSERT_EQ(get_time_steps(0), 1);
    ASSERT_EQ(main_feature_manage(14, 1), 1);
    intrsoltim_timeset_detailsCB(nullptr, nullptr, nullptr);
    look_at("Timeset Details", XtParent(Featintr_timesetdetail_dialog), allowance());
    intrsoltim_timesetdetails_closeCB(nullptr, nullptr, nullptr);
  }

  // The number fields of the window: each given what is not a number, then
  // Enter and the window's presses (see number_sweep.h).  The fields that
  // hold text are left out by name.
  void sweep_numbers(const std::string &name, Widget root) {
    if (name.rfind("Menu ", 0) == 0 && name.rfind("Menu entry ", 0) != 0) return;
    // The main window's graphics area is not looked at here: unmapped, it
    // is not drawn again each time an error box over it comes and goes.
    if (Graphics_form && XtIsRealized(Graphics_form)) XtUnmapWidget(Graphics_form);
    // The reader's starting step is read only with its toggle on.
    const bool step_off = Fileselect_spectstep_tggl &&
                          !XmToggleButtonGetState(Fileselect_spectstep_tggl);
    if (step_off) XmToggleButtonSetState(Fileselect_spectstep_tggl, True, False);
    std::vector<Widget> fields;
    for (Widget field : qtest::text_fields_shown(root)) {
      if (swept_.count(field)) continue;
      swept_.insert(field);
      if (Text_fields.count(XtName(field))) {
        text_walked_.push_back(name + ": " + qtest::widget_path(field, root));
        continue;
      }
      fields.push_back(field);
    }
    if (!fields.empty()) {
      // Every button and menu row of the window, those that read a number
      // field then pressed with each field's bad values; a window of the
      // table above is pressed as the table says.
      const Presses_kept *kept = nullptr;
      for (const auto &[start, k] : Presses_left_out)
        if (name.rfind(start, 0) == 0) {
          kept = &k;
          left_out_met_.insert(start);
        }
      std::vector<qtest::Press> presses;
      Widget press_root = kept ? (kept->press_root ? kept->press_root() : nullptr) : root;
      if (press_root) {
        std::vector<qtest::Press> all = qtest::window_presses(press_root);
        if (kept)
          for (qtest::Press &p : all) {
            const auto undo = kept->undone_by.find(label_of(p.w));
            if (undo == kept->undone_by.end()) continue;
            for (const qtest::Press &q : all)
              if (label_of(q.w) == undo->second) p.undo = q.w;
          }
        presses = qtest::presses_that_read(root, fields, all);
      }
      if (press_root != root)
        for (Widget a : qtest::action_buttons(root))
          if (std::none_of(presses.begin(), presses.end(), [a](const qtest::Press &p) { return p.w == a; }))
            presses.push_back({a, nullptr});
      (press_root == root ? every_press_windows_ : kept_windows_)[name] = fields.size();
      for (const qtest::Press &p : presses)
        pressed_.insert(name + ": " + qtest::widget_path(p.w, root));
      for (Widget field : fields) qtest::sweep_number_field_pressing(name, root, field, presses, &sweep_);
    }
    if (step_off) XmToggleButtonSetState(Fileselect_spectstep_tggl, False, False);
  }

  // The option menus of a dialog that shows, each row of each picked with
  // the pointer: the dialog keeps its size, and the buttons of its bottom
  // row their places.  A row the program refuses brings up a box that says
  // why: its OK is pressed, and the row is listed as refused.  A menu of
  // actions goes back to its prompt row ("**Pick One**") once one acted.
  // A dialog is
  // swept once.  The quick panels stand in the main window and are no
  // dialogs; the detail editor, which grows to show each section whole,
  // is left out: its sections' option menus are not walked here.
  void sweep_option_menus(const std::string &name, Widget root) {
    Widget shell = root;
    while (!XtIsShell(shell)) shell = XtParent(shell);
    if (shell == Main_win[0] || (Detaileditor_dialog && shell == XtParent(Detaileditor_dialog)) ||
        !options_swept_.insert(shell).second)
      return;
    std::vector<Widget> menus;
    option_menus_under(shell, &menus);
    if (menus.empty()) return;
    const qtest::ScreenRect opened = qtest::shell_on_screen(shell);
    std::vector<Widget> buttons;
    bottom_buttons(shell, opened, &buttons);
    std::vector<qtest::WidgetBox> at;
    for (Widget b : buttons) at.push_back(qtest::widget_box(b));
    std::string walked = size_ + " " + name + ":";
    for (Widget menu : menus) {
      if (!qtest::shell_viewable(menu) || !XtIsSensitive(menu)) continue;
      Widget pane = nullptr;
      XtVaGetValues(menu, XmNsubMenuId, &pane, nullptr);
      if (!pane) continue;
      const std::string first = qtest::xm_label_text(XmOptionButtonGadget(menu));
      std::vector<std::string> rows;
      WidgetList kids = nullptr;
      Cardinal n = 0;
      XtVaGetValues(pane, XmNchildren, &kids, XmNnumChildren, &n, nullptr);
      for (Cardinal k = 0; k < n; k++)
        if (XtIsManaged(kids[k]) && XtIsSensitive(kids[k]) &&
            (XmIsPushButton(kids[k]) || XmIsPushButtonGadget(kids[k])))
          rows.push_back(qtest::xm_label_text(kids[k]));
      const std::string prompt = n > 0 && qtest::xm_label_text(kids[0]).rfind("**", 0) == 0
                                     ? qtest::xm_label_text(kids[0])
                                     : std::string();
      walked += " " + std::string(XtName(menu)) + "(" + std::to_string(rows.size()) + ")";
      rows.push_back(first);  // and back to the row it showed
      for (const std::string &row : rows) {
        const std::string where = size_ + " " + name + ", " + XtName(menu) + " \"" + row + "\"";
        qtest::events_and_timers_handled();
        const std::set<Widget> before = showing_shells();
        const bool picked = qtest::choose_option(menu, row);
        qtest::events_and_timers_handled();
        bool refused = false;
        for (Widget box : showing_shells()) {
          // A menu left posted is no word from the program: the pick
          // failed, and said so.
          if (before.count(box) || XmIsMenuShell(box)) continue;
          refused = true;
          walked += " [" + row + " refused]";
          answer_box(box);
        }
        const bool acted =
            !prompt.empty() && qtest::xm_label_text(XmOptionButtonGadget(menu)) == prompt;
        EXPECT_TRUE(picked || refused || acted) << where << ": not picked, and no word why";
        const qtest::ScreenRect now = qtest::shell_on_screen(shell);
        EXPECT_TRUE(now.w == opened.w && now.h == opened.h)
            << where << ": the dialog is " << now.w << "x" << now.h << ", opened " << opened.w
            << "x" << opened.h;
        for (size_t k = 0; k < buttons.size(); k++) {
          const qtest::WidgetBox b = qtest::widget_box(buttons[k]);
          EXPECT_TRUE(b.x == at[k].x && b.y == at[k].y)
              << where << ": " << XtName(buttons[k]) << " moved from " << at[k].x << "," << at[k].y
              << " to " << b.x << "," << b.y;
        }
      }
    }
    options_walked_.push_back(walked);
  }

  // A box that came up (an error or a warning) answered as a person does:
  // its OK clicked (a message box's, or the default button of a box of
  // the program's own, such as the error box), then waited for to go.
  static void answer_box(Widget shell) {
    WidgetList kids = nullptr;
    Cardinal n = 0;
    XtVaGetValues(shell, XmNchildren, &kids, XmNnumChildren, &n, nullptr);
    Widget ok = nullptr;
    if (n > 0 && XmIsMessageBox(kids[0]))
      ok = XmMessageBoxGetChild(kids[0], XmDIALOG_OK_BUTTON);
    else if (n > 0 && XmIsBulletinBoard(kids[0]))
      XtVaGetValues(kids[0], XmNdefaultButton, &ok, nullptr);
    if (ok && XtIsManaged(ok)) qtest::click_widget(ok);
    qtest::inproc_wait_for([shell] { return !qtest::shell_viewable(shell); }, 3000);
    if (qtest::shell_viewable(shell)) close_shell(shell);
    settle();
  }

  // The option menus under w that show.
  static void option_menus_under(Widget w, std::vector<Widget> *out) {
    if (!XtIsManaged(w) && !XtIsShell(w)) return;
    if (XmIsRowColumn(w)) {
      unsigned char type = XmWORK_AREA;
      XtVaGetValues(w, XmNrowColumnType, &type, nullptr);
      if (type == XmMENU_OPTION) {
        if (qtest::shell_viewable(w)) out->push_back(w);
        return;
      }
      if (type != XmWORK_AREA) return;
    }
    if (!XtIsComposite(w)) return;
    WidgetList kids = nullptr;
    Cardinal n = 0;
    XtVaGetValues(w, XmNchildren, &kids, XmNnumChildren, &n, nullptr);
    for (Cardinal k = 0; k < n; k++) option_menus_under(kids[k], out);
  }

  // The push buttons of the dialog's bottom row (their lower edges within
  // the last sixth of the dialog), which a person reaches for.
  static void bottom_buttons(Widget w, const qtest::ScreenRect &dialog, std::vector<Widget> *out) {
    if (!XtIsManaged(w) && !XtIsShell(w)) return;
    if (XmIsRowColumn(w)) {
      unsigned char type = XmWORK_AREA;
      XtVaGetValues(w, XmNrowColumnType, &type, nullptr);
      if (type != XmWORK_AREA) return;
    }
    if ((XmIsPushButton(w) || XmIsPushButtonGadget(w)) && qtest::shell_viewable(w)) {
      const qtest::WidgetBox b = qtest::widget_box(w);
      if (b.y + b.h >= dialog.y + dialog.h - dialog.h / 6) out->push_back(w);
      return;
    }
    if (!XtIsComposite(w)) return;
    WidgetList kids = nullptr;
    Cardinal n = 0;
    XtVaGetValues(w, XmNchildren, &kids, XmNnumChildren, &n, nullptr);
    for (Cardinal k = 0; k < n; k++) bottom_buttons(kids[k], dialog, out);
  }

  bool option_sweeping_ = false;
  std::set<Widget> options_swept_;
  std::vector<std::string> options_walked_;
  bool sweeping_ = false;
  qtest::Number_sweep sweep_;
  std::set<std::string> left_out_met_;  // entries of Presses_left_out a window matched
  std::map<std::string, size_t> every_press_windows_, kept_windows_;  // window: fields
  std::set<Widget> swept_;
  std::vector<std::string> text_walked_;
  std::set<std::string> pressed_;  // the presses found to read a number field
  bool opened_ = false;
  bool ran_alone_ = false;  // the test ran in a process of its own
  bool placement_only_ = false;  // looks only at where each window stands
  std::string size_;
  std::string out_;
  std::ofstream index_;
  qtest::Variables_kept variables_;
  qtest::Kept<decltype(Gexist)> gexist_{Gexist};
};

class GalleryScreen : public Gallery {};

TEST_F(GalleryScreen, EveryWindowShowsWhatItHolds) {
  size_ = "1280x1024";
  every_window();
}

// The legend lists offer every real-valued variable of the model, with a
// mark on the temperature whose legend the colouring shows.
TEST_F(GalleryScreen, LegendListOffersTheRealValuedVariables) {
  size_ = "1280x1024";
  open_model();
  if (ran_alone_ || HasFatalFailure()) return;
  main_showlegendCB(nullptr, nullptr, nullptr);
  ASSERT_TRUE(qtest::inproc_wait_for([] { return qtest::shell_viewable(Main_showlgndvar_list); }));
  std::string rows;
  for (const std::string &r : qtest::xm_list_items(Main_showlgndvar_list)) rows += r + "\n";
  for (const char *name : {"temperature", "pressure", "velocity", "Coordinates"})
    EXPECT_NE(rows.find(name), std::string::npos) << name << " not offered in\n" << rows;
  main_closelegendCB(nullptr, nullptr, nullptr);
}

// A click where "E v a l u a t e" shows evaluates the working expression
// into a new variable, and leaves the fields as they were.
TEST_F(GalleryScreen, EvaluateTakesAClickWhereItShows) {
  size_ = "1280x1024";
  open_model();
  if (ran_alone_ || HasFatalFailure()) return;
  ASSERT_EQ(detedit_manage(2, 1), 1);
  ASSERT_NE(Var_eval_btn, nullptr);
  ASSERT_TRUE(qtest::inproc_wait_for([] { return qtest::shell_viewable(Var_eval_btn); }));
  settle();
  XmTextSetString(Var_create_newvname, const_cast<char *>("warmer"));
  XmTextSetString(Var_create_wrkexp, const_cast<char *>("temperature+1"));
  // The part of the button the scrolled area shows.
  qtest::WidgetBox b = qtest::widget_box(Var_eval_btn);
  const qtest::WidgetBox seen =
      qtest::widget_box(XtNameToWidget(Detaileditor_dialog, "*VarDetEdAttrScrolledWin"));
  const int x0 = std::max(b.x, seen.x), x1 = std::min(b.x + b.w, seen.x + seen.w);
  const int y0 = std::max(b.y, seen.y), y1 = std::min(b.y + b.h, seen.y + seen.h);
  ASSERT_TRUE(x1 > x0 && y1 > y0) << "Evaluate is out of sight";
  b = qtest::WidgetBox{x0, y0, x1 - x0, y1 - y0};
  ASSERT_TRUE(qtest::xdotool({"mousemove", std::to_string(b.x + b.w / 2),
                              std::to_string(b.y + b.h / 2), "click", "1"}));
  EXPECT_TRUE(qtest::inproc_wait_for([] { return varindx_by_name("warmer") >= 0; }, 10000))
      << "the click did not evaluate; the expression field reads \""
      << XmTextGetString(Var_create_wrkexp) << "\"";
}

// Every text field of every window above that takes a number refuses what
// is not one when the window's action is pressed without Enter: the shared
// field reader names the field and the value, the field shows its last good
// value again, and nothing is made or recorded.  Each field is then given a
// number the program may refuse by its own rules (0) with Enter; after such
// a refusal it shows the value held again.  The fields walked are listed.
TEST_F(GalleryScreen, EveryNumberFieldRefusesWhatIsNotANumber) {
  size_ = "1280x1024";
  sweeping_ = true;
  sweep_.made = [] { return Num_p_loaded; };
  // A press that takes a value may write a file: it goes to a folder of the
  // test's own, not the working directory.
  qtest::TempDir dir("qnumsweep");
  char here[4096];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  every_window();
  ASSERT_EQ(chdir(here), 0);
  if (ran_alone_) return;
  if (Graphics_form) XtMapWidget(Graphics_form);
  std::string walked;
  for (const std::string &f : sweep_.walked) walked += "  " + f + "\n";
  std::string text;
  for (const std::string &f : text_walked_) text += "  " + f + "\n";
  std::string pressed;
  for (const std::string &p : pressed_) pressed += "  " + p + "\n";
  std::string windows;
  for (const auto &[window, n] : every_press_windows_)
    windows += "  " + window + ": " + std::to_string(n) + " fields, every press\n";
  for (const auto &[window, n] : kept_windows_)
    windows += "  " + window + ": " + std::to_string(n) + " fields, presses kept (see the table)\n";
  std::string out_of_reach;
  for (const std::string &f : sweep_.out_of_reach) out_of_reach += "  " + f + "\n";
  std::string refusals;
  for (const std::string &f : sweep_.refusals_read) refusals += "  " + f + "\n";
  printf("Numbers the program refused by its own rules, each field then read back (%zu):\n%s",
         sweep_.refusals_read.size(), refusals.c_str());
  printf("Windows swept (%zu):\n%sNumber fields swept (%zu):\n%sText fields left out (%zu):\n%s"
         "Presses that read them (%zu):\n%s"
         "Values no press could be tried with, the field greyed or hidden by the presses (%zu):\n%s",
         every_press_windows_.size() + kept_windows_.size(), windows.c_str(),
         sweep_.walked.size(), walked.c_str(), text_walked_.size(), text.c_str(), pressed_.size(),
         pressed.c_str(), sweep_.out_of_reach.size(), out_of_reach.c_str());
  for (const auto &[start, kept] : Presses_left_out)
    EXPECT_TRUE(left_out_met_.count(start))
        << "\"" << start << "\" is left out of the presses (" << kept.reason
        << ") but no window swept is named so: take it out of the table";
  std::string faults;
  std::set<std::string> left_met;
  for (const std::string &f : sweep_.faults) {
    bool left = false;
    if (f.find(": Enter: refused (") != std::string::npos)
      for (const auto &[field, reason] : Refusal_left_showing)
        if (f.find("/" + field + " (") != std::string::npos) {
          left = true;
          left_met.insert(field);
        }
    if (!left) faults += "\n  " + f;
  }
  EXPECT_EQ(faults, "");
  for (const auto &[field, reason] : Refusal_left_showing)
    EXPECT_TRUE(left_met.count(field))
        << field << " is left out as showing a refused number (" << reason
        << ") but now shows the value held: take it out of the table";
  EXPECT_FALSE(sweep_.walked.empty());
}

// Every dialog that holds an option menu keeps its size, and the buttons of
// its bottom row their places, as each row of each of its option menus is
// picked with the pointer.  The dialogs and menus walked are listed.
TEST_F(GalleryScreen, EveryDialogKeepsItsSizeAcrossItsOptionMenus) {
  size_ = "1280x1024";
  option_sweeping_ = true;
  every_window();
  if (ran_alone_) return;
  std::string walked;
  for (const std::string &d : options_walked_) walked += "  " + d + "\n";
  printf("Dialogs with option menus swept (%zu):\n%s", options_walked_.size(), walked.c_str());
  EXPECT_FALSE(options_walked_.empty());
}

class GallerySmallScreen : public Gallery {
 protected:
  // Each registered window shown alone, with the detached display up: the
  // check before a backup refuses while a dialog shows, naming it, and lets
  // the windows pass that may stay up: the Command dialog, the File
  // Selection and the detached display, which is no dialog and cannot be
  // closed.
  void every_registered_window_before_a_backup() {
    ASSERT_EQ(check_dialog_state(), 1) << "the detached display alone: " << qtest::xt_take_error();
    for (int row = 1; row < WIDGEN_ROWS; row++) {
      Widgen_rec &r = Widgen_tbl[row];
      SCOPED_TRACE(r.title);
      if (!r.widget) continue;
      const bool dialog = row != WIDGEN_DETACHED_ROW;
      if (dialog) {
        manage_rout(nullptr, (XtPointer)r.widget, nullptr);
        if (!*r.widget && Openers.count(r.title)) Openers.at(r.title)();
      }
      ASSERT_NE(*r.widget, nullptr) << "no way to open " << r.title;
      ASSERT_TRUE(qtest::inproc_wait_for([&r] { return qtest::shell_viewable(*r.widget); }, 5000))
          << r.title << " does not show";
      const bool may_stay = !dialog || row == 2 || row == 13;
      EXPECT_EQ(check_dialog_state(), may_stay ? 1 : -1) << r.title;
      const std::string error = qtest::xt_take_error();
      if (may_stay)
        EXPECT_EQ(error, "");
      else
        EXPECT_EQ(error, "ERROR: To do a backup operation all dialogs must be dismissed.");
      if (dialog) unmanage_rout(nullptr, (XtPointer)r.widget, nullptr);
      settle();
    }
    EXPECT_EQ(check_dialog_state(), 1) << qtest::xt_take_error();
  }
};

TEST_F(GallerySmallScreen, EveryWindowShowsWhatItHolds) {
  if (qtest::inproc_test_ran_alone(1024, 768, {})) return;
  ASSERT_TRUE(qtest::inproc_main_window(1024, 768, {}));
  size_ = "1024x768";
  every_window();
}

TEST_F(GallerySmallScreen, EveryDialogKeepsItsSizeAcrossItsOptionMenus) {
  if (qtest::inproc_test_ran_alone(1024, 768, {})) return;
  ASSERT_TRUE(qtest::inproc_main_window(1024, 768, {}));
  size_ = "1024x768";
  option_sweeping_ = true;
  every_window();
  std::string walked;
  for (const std::string &d : options_walked_) walked += "  " + d + "\n";
  printf("Dialogs with option menus swept (%zu):\n%s", options_walked_.size(), walked.c_str());
  EXPECT_FALSE(options_walked_.empty());
}

// The README's set-up at 1024 x 768: -smallscreen and a detached display
// on the same screen at 500x768+524+0.  Every window the gallery knows
// opens clear of the display (look_at), and no window of the display stops
// a backup.
TEST_F(GallerySmallScreen, EveryWindowOpensClearOfTheDetachedDisplay) {
  const std::vector<std::string> args = {"-smallscreen", "-mgd", "$DISPLAY", "-mgdpos",
                                         "500x768+524+0"};
  if (qtest::inproc_test_ran_alone(1024, 768, args)) return;
  ASSERT_TRUE(qtest::inproc_main_window(1024, 768, args));
  ASSERT_EQ(Dpy_cnt, 2);
  ASSERT_TRUE(qtest::inproc_wait_for([] { return qtest::shell_viewable(Main_win[1]); }));
  size_ = "1024x768 detached";
  placement_only_ = true;
  every_window();
  every_registered_window_before_a_backup();
}

}  // namespace
