// The Query Dataset dialog opened from the Query menu of the real main
// window, the mixed-element model read by the real stand-in server, on a
// 1280 x 1024 and a 1024 x 768 screen: the whole dialog on the screen, every
// widget showing, the file list filled with the data file's real size, the
// general and element texts filled, a selected file's description lines
// shown, and a capture that is not blank (written to $QUIVANE_SHOT_DIR when
// that is set).
#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include <Xm/List.h>
#include <Xm/PushB.h>
#include <Xm/Text.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "client/cases.h"
#include "harness.h"
#include "inproc_main_window.h"
#include "kept_value.h"
#include "model/case_files.h"
#include "model_window_test.h"
#include "query/dataset_info.h"
#include "query/ui/query_menu.h"
#include "query/ui/queryfile.h"
#include "window_survey.h"
#include "xm_lists.h"
#include "xt_shell.h"

namespace {

std::string text_of(Widget w) {
  char *t = XmTextGetString(w);
  std::string s = t ? t : "";
  XtFree(t);
  return s;
}

class QueryDataset : public qtest::ModelWindowTest {
 protected:
  void SetUp() override {}
  void TearDown() override {
    if (!opened_) return;
    if (Query_file_dialog) XtUnmanageChild(Query_file_dialog);
    ModelWindowTest::TearDown();
  }

  void look(const std::string &size) {
    opened_ = true;
    ModelWindowTest::SetUp();
    if (HasFatalFailure()) return;
    Gexist[0] = 1;  // the model came with the server's start
    qtest::xt_activate(Query_menu[8].widget);
    ASSERT_NE(Query_file_dialog, nullptr);
    ASSERT_TRUE(qtest::inproc_wait_for([] { return qtest::shell_viewable(Query_file_dialog); }));
    qtest::inproc_events_handled();  // its exposures
    Widget shell = XtParent(Query_file_dialog);
    char *title = nullptr;
    XtVaGetValues(shell, XmNtitle, &title, nullptr);
    EXPECT_STREQ(title, "Query Dataset");

    const qtest::ScreenRect r = qtest::shell_on_screen(Query_file_dialog);
    Display *dpy = XtDisplay(shell);
    EXPECT_GE(r.x, 0);
    EXPECT_GE(r.y, 0);
    EXPECT_LE(r.x + r.w, DisplayWidth(dpy, DefaultScreen(dpy))) << size;
    EXPECT_LE(r.y + r.h, DisplayHeight(dpy, DefaultScreen(dpy))) << size;
    std::string faults;
    for (const std::string &f : qtest::survey_window(shell)) faults += "\n  " + f;
    EXPECT_EQ(faults, "") << size;

    // The data file with its size on the disk.
    const std::string data = qtest::test_data() + data_file_;
    struct stat st;
    ASSERT_EQ(stat(data.c_str(), &st), 0);
    const std::vector<std::string> items = qtest::xm_list_items(Qryfil_fil_list);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_NE(items[0].find("mixed.vtk"), std::string::npos) << items[0];
    EXPECT_NE(items[0].find(" " + std::to_string((long)st.st_size) + "     "), std::string::npos) << items[0];
    const std::string general = text_of(Qryfil_genrl_text);
    EXPECT_EQ(general.rfind("Coordinate System Type:  Rectangular\n\nModel Extents:\n", 0), 0u) << general;
    EXPECT_NE(general.find("Total No. of Elements: "), std::string::npos) << general;
    EXPECT_EQ(text_of(Qryfil_elmdet_text), queryfile_element_text());
    EXPECT_GE(Q_num_elem_types, 2) << "the mixed model holds several element types";
    EXPECT_EQ(text_of(Qryfil_header_text), "");

    XmListSelectPos(Qryfil_fil_list, 1, True);
    const std::string desc = text_of(Qryfil_header_text);
    EXPECT_EQ(desc.rfind("Format: ", 0), 0u) << desc;

    const char *dir = getenv("QUIVANE_SHOT_DIR");
    const std::string shot = dir && *dir ? std::string(dir) + "/query_dataset_" + size + ".ppm" : "";
    EXPECT_GT(qtest::screen_colours(shell, shot).size(), 3u) << "the dialog looks blank";

    // Close hides it; a case refresh while hidden asks nothing.
    qtest::xt_activate(XtNameToWidget(Query_file_dialog, "QryfilClose"));
    EXPECT_FALSE(XtIsManaged(Query_file_dialog));
    case_refresh();
    EXPECT_EQ(qtest::xm_list_items(Qryfil_fil_list).size(), 1u);
  }

  bool opened_ = false;
  qtest::Kept<decltype(Gexist)> gexist_{Gexist};
};

class QueryDatasetScreen : public QueryDataset {};

TEST_F(QueryDatasetScreen, FilledOnTheFullScreen) { look("1280x1024"); }

TEST_F(QueryDatasetScreen, FilledOnTheSmallScreen) {
  if (qtest::inproc_test_ran_alone(1024, 768, {})) return;
  ASSERT_TRUE(qtest::inproc_main_window(1024, 768, {}));
  look("1024x768");
}

}  // namespace
