// The Print/Save Image dialog and the Image/Movie Format And Options dialog
// as real widgets in the real main window with the mixed-element model on
// the real stand-in server: the format list arranges the option forms, bad
// option values are refused with the settings unchanged, and Okay with JPEG
// to a file under "~" stores the expanded name, writes a JPEG of the
// graphics window's size and records the "file:" lines in order.
#include <gtest/gtest.h>

#include <Xm/List.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <cstdlib>
#include <string>

#include "app/ui/graphics_windows.h"
#include "client/command_dlog.h"
#include "ui/menus.h"  // before editor_marks.h, which uses its rows
#include "editor_marks.h"
#include "pointer_acts.h"
#include "harness.h"
#include "state/state_cmdproc.h"
#include "state/ui/file_menu.h"
#include "inproc_main_window.h"
#include "model_window_test.h"
#include "number_sweep.h"
#include "output/image_settings.h"
#include "output/ui/image_dialogs.h"
#include "record_capture.h"
#include "ui/interf_init.h"
#include "ui/textc_windep.h"
#include "ui/window_codes.h"
#include "window_survey.h"
#include "xt_shell.h"
#include "xm_lists.h"
#include "xtest_pointer.h"

namespace {

class ImageDialogModel : public qtest::ModelWindowTest {
 protected:
  void SetUp() override {
    ModelWindowTest::SetUp();
    if (HasFatalFailure()) return;
    Recrdr = 0;
    image_settings_defaults();
    // Saving to a file is switched on in the dialog by each test.
    Image_settings_rec s;
    image_settings_io(0, &s);
    s.to_file = 0;
    image_settings_io(1, &s);
    file_save_imageCB(nullptr, nullptr, nullptr);
    image_formatCB(nullptr, nullptr, nullptr);
    ASSERT_TRUE(qtest::inproc_wait_for([] { return qtest::shell_viewable(Imageformat_dialog); }));
  }
  void TearDown() override {
    image_format_cancelCB(nullptr, nullptr, nullptr);
    imagesavprnt_cancelCB(nullptr, nullptr, nullptr);
    image_settings_defaults();
    ModelWindowTest::TearDown();
  }
  static int row_of(const char *name) {
    for (int i = 0; Bkupimg_tbl[i].name[0]; i++)
      if (std::string(Bkupimg_tbl[i].name) == name) return i + 1;
    return 0;
  }
  static void choose(const char *format) {
    XmListDeselectAllItems(Imagesavprnt_type_list);
    XmListSelectPos(Imagesavprnt_type_list, row_of(format), True);
  }
  // The option forms managed: sqv, general, saturation, layout, scale,
  // gamma, PostScript, PCL, quality as letters.
  static std::string forms() {
    const char *letters = "qGSLcgPpQ";
    std::string s;
    for (int f = 0; f < 9; f++)
      if (XtIsManaged(Imagesavprnt_optforms[f])) s += letters[f];
    return s;
  }
  static void type(Widget w, const char *text) { XmTextFieldSetString(w, const_cast<char *>(text)); }
  static void click(Widget w) {
    const qtest::WidgetBox b = qtest::widget_box(w);
    ASSERT_TRUE(qtest::xdotool({"mousemove", "--sync", std::to_string(b.x + b.w / 2),
                                std::to_string(b.y + b.h / 2), "click", "1"}));
  }
};

TEST_F(ImageDialogModel, FormatListArrangesTheOptionForms) {
  struct {
    const char *format;
    int sqv_type;  // -1: as it is
    const char *shown;
  } cases[] = {
      {"JPEG", -1, "GSQ"},
      {"Sprolix", 0, "qS"},
      {"Sprolix", 1, "qGSQ"},
      {"PostScript", -1, "GSLcP"},
      {"Page Control Language(PCL)", -1, "GSLgp"},
      {"TIFF", -1, "S"},
      {"APPLE PICT", -1, "GS"},
  };
  for (auto &c : cases) {
    SCOPED_TRACE(std::string(c.format) + " " + std::to_string(c.sqv_type));
    choose(c.format);
    if (c.sqv_type >= 0)
      XtarvOptionMenuSetState(Imagesavprnt_sqvtype_optmen, Imagesavprnt_sqvtype_menu, c.sqv_type, 1);
    EXPECT_EQ(forms(), c.shown);
  }
  // What shows is laid out whole.
  std::string faults;
  for (const auto &f : qtest::survey_window(XtParent(Imageformat_dialog))) faults += f + "\n";
  EXPECT_EQ(faults, "");
}

// The format dialog opens at the pointer moved left by 25 characters and up
// by 10, wherever the main window stands: the pointer is already read on
// the screen, so the main window's place is not added again.
TEST_F(ImageDialogModel, FormatDialogOpensAtThePointerWhereverTheMainWindowIs) {
  image_format_cancelCB(nullptr, nullptr, nullptr);
  Widget shell = Main_win[0];
  Position kept_x = 0, kept_y = 0;
  XtVaGetValues(shell, XmNx, &kept_x, XmNy, &kept_y, nullptr);
  XtVaSetValues(shell, XmNx, (Position)170, XmNy, (Position)30, nullptr);
  ASSERT_TRUE(qtest::inproc_wait_for([&] {
    const qtest::WidgetBox b = qtest::widget_box(shell);
    return b.x == 170 && b.y == 30;
  }));
  const int px = 25 * Menu_font_width + 300, py = 10 * Menu_font_size + 20;
  ASSERT_TRUE(qtest::xdotool({"mousemove", "--sync", std::to_string(px), std::to_string(py)}));
  image_formatCB(nullptr, nullptr, nullptr);
  Widget dialog = XtParent(Imageformat_dialog);
  ASSERT_TRUE(qtest::inproc_wait_for([&] { return qtest::shell_viewable(Imageformat_dialog); }));
  qtest::WidgetBox b;
  qtest::inproc_wait_for([&] {
    b = qtest::widget_box(dialog);
    return b.x == 300 && b.y == 20;
  });
  EXPECT_EQ(b.x, 300);
  EXPECT_EQ(b.y, 20);
  XtVaSetValues(shell, XmNx, kept_x, XmNy, kept_y, nullptr);
}

// A value out of a field's range, typed and Okayed without Enter, is
// refused by the field reader with a message naming the field and the
// value; the field shows its last good value again and nothing is stored.
TEST_F(ImageDialogModel, BadOptionValuesAreRefusedAndNothingStored) {
  choose("JPEG");
  struct {
    Widget *field;
    const char *value;
    const char *error;  // "" accepted
  } cases[] = {
      {&Imagesavprnt_saturation_text, "0",
       "ERROR: Saturation Factor: \"0\" is out of range; it takes more than 0 up to 1."},
      {&Imagesavprnt_saturation_text, "5",
       "ERROR: Saturation Factor: \"5\" is out of range; it takes more than 0 up to 1."},
      {&Imagesavprnt_saturation_text, "-0",
       "ERROR: Saturation Factor: \"-0\" is out of range; it takes more than 0 up to 1."},
      {&Imagesavprnt_saturation_text, "1.0", ""},
      {&Imagesavprnt_quality_text, "101",
       "ERROR: Quality: \"101\" is out of range; it takes 0 to 100."},
      {&Imagesavprnt_quality_text, "100", ""},
      {&Imagesavprnt_quality_text, "-0", ""},
      {&Imagesavprnt_gamma_text, "20.5",
       "ERROR: Gamma: \"20.5\" is out of range; it takes 0 to 20."},
      {&Imagesavprnt_gamma_text, "0.0", ""},
      {&Imagesavprnt_scale_text, "0",
       "ERROR: Full Page Scale Factor: \"0\" is out of range; it takes more than 0 up to 1."},
  };
  for (auto &c : cases) {
    SCOPED_TRACE(c.value);
    image_settings_defaults();
    imageformat_init(1);
    choose("JPEG");
    const std::string good = qtest::xt_field_text(*c.field);
    ASSERT_TRUE(qtest::type_as_user(*c.field, c.value));
    image_format_applyCB(nullptr, nullptr, nullptr);
    Image_settings_rec s;
    image_settings_io(0, &s);
    EXPECT_EQ(qtest::error_box_text(), c.error);
    EXPECT_EQ(s.format, *c.error ? IMG_SGI_RGB : IMG_JPEG);
    if (*c.error) {
      EXPECT_EQ(qtest::xt_field_text(*c.field), good);
    } else {
      image_formatCB(nullptr, nullptr, nullptr);
    }
  }
}

// Picking a format does not move the dialog's buttons: the option rows a
// format leaves out keep their room, so that Okay stays under the pointer.
TEST_F(ImageDialogModel, OkayStaysWhereItWasWhicheverFormatIsPicked) {
  Widget okay = XtNameToWidget(Imageformat_dialog, "*ImageFormatOkay");
  ASSERT_NE(okay, nullptr);
  choose("Silicon Graphics RGB");
  qtest::inproc_events_handled();
  const qtest::WidgetBox first = qtest::widget_box(okay);
  for (int i = 0; Bkupimg_tbl[i].name[0]; i++) {
    SCOPED_TRACE(Bkupimg_tbl[i].name);
    choose(Bkupimg_tbl[i].name);
    qtest::inproc_events_handled();
    const qtest::WidgetBox b = qtest::widget_box(okay);
    EXPECT_EQ(b.x, first.x);
    EXPECT_EQ(b.y, first.y);
  }
  std::string faults;
  for (const auto &f : qtest::survey_window(XtParent(Imageformat_dialog))) faults += f + "\n";
  EXPECT_EQ(faults, "");
}

TEST_F(ImageDialogModel, OkayWritesTheJpegUnderTheExpandedName) {
  qtest::TempDir home("qimghome");
  const char *old_home = getenv("HOME");
  const std::string kept = old_home ? old_home : "";
  setenv("HOME", home.path().c_str(), 1);
  choose("JPEG");
  type(Imagesavprnt_quality_text, "90");
  image_format_applyCB(nullptr, nullptr, nullptr);
  ASSERT_EQ(qtest::error_box_text(), "");
  // To a file, with an empty name first.
  XmToggleButtonSetState(Imagesavprnt_file_tggl, True, False);
  type(Imagesavprnt_file_text, "");
  imagesavprnt_applyCB(nullptr, nullptr, nullptr);
  EXPECT_EQ(qtest::error_box_text(), "ERROR: Please specify the file to save the image to.");
  type(Imagesavprnt_file_text, "~/shot");
  std::string lines = qtest::recorded_lines([this] {
    click(XtNameToWidget(Imagesavprnt_dialog, "*SaveImageOkay"));
    qtest::inproc_wait_for([] { return !XtIsManaged(Imagesavprnt_dialog); }, 10000);
  });
  if (old_home) setenv("HOME", kept.c_str(), 1);
  EXPECT_EQ(qtest::error_box_text(), "");
  EXPECT_FALSE(XtIsManaged(Imagesavprnt_dialog));
  Image_settings_rec s;
  image_settings_io(0, &s);
  EXPECT_EQ(std::string(s.image_prefix), home.path() + "/shot");
  EXPECT_TRUE(qtest::in_order(lines, {"file: image_to_file ON\n", "file: image_file ~/shot\n",
                                      "file: save_image\n"}))
      << lines;
  // The format was stored by the format dialog's Okay, before this record.
  EXPECT_EQ(lines.find("image_format"), std::string::npos) << lines;
  const qtest::RunResult id =
      qtest::run_program({"/usr/bin/identify", "-format", "%m %wx%h", home.file("shot.jpg")});
  ASSERT_EQ(id.status, 0) << id.err;
  Dimension w = 0, h = 0;
  XtVaGetValues(Gwxwidget[0], XmNwidth, &w, XmNheight, &h, nullptr);
  EXPECT_EQ(id.out, "JPEG " + std::to_string(w) + "x" + std::to_string(h));
}

TEST_F(ImageDialogModel, FormatChosenInTheSameOkayIsRecordedFirst) {
  qtest::TempDir dir("qimgdir");
  image_format_cancelCB(nullptr, nullptr, nullptr);
  // The format list's choice is read by the main dialog's Okay too.
  image_formatCB(nullptr, nullptr, nullptr);
  choose("JPEG");
  XmToggleButtonSetState(Imagesavprnt_file_tggl, True, False);
  type(Imagesavprnt_file_text, dir.file("pic").c_str());
  const std::string lines = qtest::recorded_lines([] { imagesavprnt_applyCB(nullptr, nullptr, nullptr); });
  EXPECT_EQ(qtest::error_box_text(), "");
  EXPECT_TRUE(qtest::in_order(lines, {"file: image_format jpeg\n", "file: image_to_file ON\n",
                                      "file: image_file " + dir.file("pic") + "\n",
                                      "file: save_image\n"}))
      << lines;
}

// Every ON/OFF keyword of the image settings, taken from the "file:" table,
// typed as a line does what its dialog toggle does: from the same start
// (the toggle's state, and an encapsulated page with a preview), the line
// and a click on the toggle leave every toggle of the two dialogs alike,
// the rules between them included (a page no longer encapsulated has no
// preview).  The print-colour and plotters-only keywords switch the scene
// at once and store no setting: their toggles keep their own state.
TEST_F(ImageDialogModel, EveryOnOffImageLineDoesWhatItsToggleDoes) {
  struct Member {
    const char *keyword;
    Widget *toggle;  // null: not a stored setting
  } members[] = {
      {"image_to_file", &Imagesavprnt_file_tggl},      {"image_to_printer", &Imagesavprnt_printer_tggl},
      {"image_encapsulated", &Imagesavprnt_eps_tggl},  {"image_postscript_prev", &Imagesavprnt_preview_tggl},
      {"image_postscript_cull", &Imagesavprnt_cull_tggl}, {"image_postscript_subd", &Imagesavprnt_subd_tggl},
      {"image_convert", nullptr},                      {"image_plot_only", nullptr},
  };
  Widget *const shown[] = {&Imagesavprnt_file_tggl, &Imagesavprnt_printer_tggl, &Imagesavprnt_eps_tggl,
                           &Imagesavprnt_preview_tggl, &Imagesavprnt_cull_tggl, &Imagesavprnt_subd_tggl};
  auto line = [](const std::string &text) {
    Command_proc_err = 0;
    EXPECT_GE(cmd_process(text.c_str()), 0) << text;
  };
  auto states = [&] {
    std::string s;
    for (Widget *w : shown) s += XmToggleButtonGetState(*w) ? '1' : '0';
    return s;
  };
  // The start: the member's toggle at `from`, an encapsulated page with a
  // preview, and the dialogs filled from the settings as they open.
  auto start = [&](const Member &m, bool from) {
    image_settings_defaults();
    line("file: image_printer_command true");
    line("file: image_encapsulated ON");
    line("file: image_postscript_prev ON");
    line(std::string("file: ") + m.keyword + (from ? " ON" : " OFF"));
    imagesavprnt_init();
    imageformat_init(1);
    choose("PostScript");
    qtest::inproc_events_handled();
  };
  int walked = 0;
  for (int row = 0; Cmds_file[row].keyword[0]; row++) {
    const std::string keyword = Cmds_file[row].keyword;
    if (Cmds_file[row].type != 'n' || keyword.rfind("image_", 0) != 0) continue;
    const Member *m = nullptr;
    for (const Member &k : members)
      if (keyword == k.keyword) m = &k;
    ASSERT_NE(m, nullptr) << keyword << " is not walked";
    walked++;
    if (!m->toggle) continue;
    for (bool from : {true, false}) {
      SCOPED_TRACE(keyword + (from ? " ON to OFF" : " OFF to ON"));
      start(*m, from);
      ASSERT_EQ(XmToggleButtonGetState(*m->toggle) != 0, from);
      ASSERT_TRUE(XtIsSensitive(*m->toggle));
      ASSERT_TRUE(qtest::click_widget(*m->toggle));
      ASSERT_TRUE(qtest::inproc_wait_for([&] { return (XmToggleButtonGetState(*m->toggle) != 0) != from; }));
      const std::string by_toggle = states();
      start(*m, from);
      line(std::string("file: ") + m->keyword + (from ? " OFF" : " ON"));
      imagesavprnt_init();
      imageformat_init(1);
      EXPECT_EQ(states(), by_toggle) << "file, printer, encapsulated, preview, culling, subdivision";
    }
  }
  EXPECT_EQ(walked, (int)(sizeof members / sizeof members[0]));
}

// The main dialog's "Current Format" label names the format stored by
// either dialog's Okay.
TEST_F(ImageDialogModel, TheCurrentFormatLabelFollowsTheStoredFormat) {
  EXPECT_EQ(qtest::xm_label_text(Imagesavprnt_format_label),
            "Current Format: Silicon Graphics RGB");
  choose("TIFF");
  image_format_applyCB(nullptr, nullptr, nullptr);
  EXPECT_EQ(qtest::xm_label_text(Imagesavprnt_format_label), "Current Format: TIFF");
  // Chosen in the list and taken by the main dialog's Okay (nothing written).
  image_formatCB(nullptr, nullptr, nullptr);
  choose("JPEG");
  imagesavprnt_applyCB(nullptr, nullptr, nullptr);
  EXPECT_EQ(qtest::error_box_text(), "");
  EXPECT_EQ(qtest::xm_label_text(Imagesavprnt_format_label), "Current Format: JPEG");
}

// A print that fails keeps its reason in the error box: the printer
// command that cannot be found, or that ends with a failing status, is
// named there after the dialog's Okay, not covered by the dialog's own
// "Image could not be printed.".
TEST_F(ImageDialogModel, APrintThatFailsShowsWhy) {
  ASSERT_TRUE(qtest::click_widget(XtNameToWidget(Imageformat_dialog, "*ImageFormatOkay")));
  ASSERT_TRUE(qtest::inproc_wait_for([] { return !qtest::shell_viewable(Imageformat_dialog); }));
  ASSERT_TRUE(qtest::click_widget(Imagesavprnt_printer_tggl));
  ASSERT_TRUE(qtest::inproc_wait_for([] { return XmToggleButtonGetState(Imagesavprnt_printer_tggl); }));
  struct Case {
    const char *command, *says;
  } cases[] = {{"qvn-no-such-printer", "was not found: nothing was printed."},
               {"false", "failed (exit status 1): the picture may not have"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.command);
    if (!XtIsManaged(Imagesavprnt_dialog)) file_save_imageCB(nullptr, nullptr, nullptr);
    ASSERT_TRUE(qtest::type_into(Imagesavprnt_printer_text, c.command, false));
    ASSERT_TRUE(qtest::click_widget(XtNameToWidget(Imagesavprnt_dialog, "*SaveImageOkay")));
    ASSERT_TRUE(qtest::inproc_wait_for([] { return Err_dialog && XtIsManaged(Err_dialog); }, 20000));
    // The box's first line (a longer text goes on in a second one).
    const std::string want = std::string("ERROR: The printer command \"") + c.command + "\" " + c.says;
    EXPECT_EQ(qtest::error_box_text().substr(0, want.size()), want);
  }
}

}  // namespace
