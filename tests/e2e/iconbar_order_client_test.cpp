// The order of the feature icons changed in the icon-bar preferences
// dialog of the main window built in process and saved with Save As
// Default holds in a fresh real client started on the same user folder:
// its icon strip shows the icons in the saved order, each found on its
// screen by the icon's own picture taken from the first window.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <Xm/Xm.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/ui/feature_icons.h"
#include "app/ui/iconbar_prefs.h"
#include "client_proc.h"
#include "harness.h"
#include "inproc_main_window.h"
#include "journey.h"
#include "screenshot.h"
#include "user_client.h"
#include "xt_shell.h"
#include "xtest_pointer.h"

namespace {

using qtest::JourneyTest;

// A picture: pixel values, row by row.
struct Picture {
  int w = 0, h = 0;
  std::vector<unsigned long> px;
  unsigned long at(int x, int y) const { return px[(size_t)y * w + x]; }
};

Picture grab(Display *dpy, Window win, int x, int y, int w, int h) {
  Picture p;
  XImage *img = XGetImage(dpy, win, x, y, (unsigned)w, (unsigned)h, AllPlanes, ZPixmap);
  if (!img) return p;
  p.w = w, p.h = h;
  for (int r = 0; r < h; r++)
    for (int c = 0; c < w; c++) p.px.push_back(XGetPixel(img, c, r) & 0xffffff);
  XDestroyImage(img);
  return p;
}

// Where the picture part stands on the screen (its top-left corner), or
// {-1, -1}.
std::pair<int, int> find(const Picture &screen, const Picture &part) {
  for (int y = 0; y + part.h <= screen.h; y++)
    for (int x = 0; x + part.w <= screen.w; x++) {
      bool same = true;
      for (int r = 0; r < part.h && same; r++)
        for (int c = 0; c < part.w && same; c++) same = screen.at(x + c, y + r) == part.at(c, r);
      if (same) return {x, y};
    }
  return {-1, -1};
}

// The middle of a feature icon button (its picture, without the frame a
// focus or an arming may change).
Picture icon_picture(int row) {
  Widget b = Feature_tbl[row].button;
  if (!b || !XtIsRealized(b)) return {};
  Dimension w = 0, h = 0;
  XtVaGetValues(b, XmNwidth, &w, XmNheight, &h, nullptr);
  const int side = std::min(w, h) / 2;
  return grab(XtDisplay(b), XtWindow(b), w / 2 - side / 2, h / 2 - side / 2, side, side);
}

int row_of(const char *tag) {
  for (int k = 0; k < FEATURE_ROWS; k++)
    if (std::string(Feature_tbl[k].tag) == tag) return k;
  return -1;
}

TEST(IconBarOrderClient, TheOrderSavedAsDefaultShowsInAFreshClient) {
  ASSERT_TRUE(qtest::inproc_main_window());
  const int color = row_of("FEAT_COLOR"), contours = row_of("FEAT_CNTRS"), iso = row_of("FEAT_ISOSR");
  ASSERT_TRUE(color == 0 && contours == 1 && iso == 2);
  // The orders this process's table has now come back, and so does the
  // user's file as it was (or its absence).
  int orders[FEATURE_ROWS];
  for (int k = 0; k < FEATURE_ROWS; k++) orders[k] = Feature_tbl[k].order;
  const std::string file = std::string(getenv("HOME")) + "/.quivane7/quivane_feat_panel.def";
  const bool had = access(file.c_str(), F_OK) == 0;
  struct Restore {
    const int *orders;
    std::string file, text;
    bool had;
    ~Restore() {
      for (int k = 0; k < FEATURE_ROWS; k++) Feature_tbl[k].order = orders[k];
      if (had)
        qtest::write_file(file, text);
      else
        unlink(file.c_str());
    }
  } restore{orders, file, had ? qtest::read_file(file) : "", had};

  JourneyTest::settle();
  const std::vector<int> rows = {color, contours, iso};
  std::vector<Picture> pictures;
  for (int r : rows) {
    pictures.push_back(icon_picture(r));
    ASSERT_GT(pictures.back().w, 8) << Feature_tbl[r].tag << " shows no picture";
  }

  // Prefs > General User Interface > Icon Bars...: the feature bar's rows
  // are the text's lines in table order; Color (line 1) goes to 3 and
  // Isosurface (line 3) to 1.  The order stands in columns 44 and 45.
  JourneyTest::menu("Prefs", {"General User Interface", "Icon Bars..."});
  ASSERT_TRUE(JourneyTest::wait_for([] { return Iconpanel_pref_dialog && JourneyTest::up(Iconpanel_pref_dialog); }));
  JourneyTest::click(Iconpanel_edit_text);
  const auto typed = [](const std::vector<std::string> &words) {
    return qtest::keys_to_widget(Iconpanel_edit_text, words);
  };
  auto retype = [&](const std::string &digit) {
    ASSERT_TRUE(typed({"key", "--clearmodifiers", "Home"}));
    ASSERT_TRUE(typed({"key", "--clearmodifiers", "--repeat", "44", "Right"}));
    ASSERT_TRUE(typed({"key", "--clearmodifiers", "Delete"}));
    ASSERT_TRUE(typed({"type", digit}));
  };
  ASSERT_TRUE(typed({"key", "--clearmodifiers", "ctrl+Home"}));
  retype("3");
  ASSERT_TRUE(typed({"key", "--clearmodifiers", "Down", "Down"}));
  retype("1");
  JourneyTest::settle();
  const std::string text = JourneyTest::text_of(Iconpanel_edit_text);
  ASSERT_EQ(text.substr(0, 10), "FEAT_COLOR") << text;
  Widget save = nullptr;
  for (const char *name : {"IconPnlPrefSavePushBG", "IconPnlPrefSavePushB", "IconPnlPrefSave"})
    if (!save) save = JourneyTest::showing(Iconpanel_pref_dialog, name);
  ASSERT_NE(save, nullptr);
  JourneyTest::click(save);
  ASSERT_EQ(qtest::xt_take_error(), "");
  const std::string saved = qtest::read_file(file);
  EXPECT_NE(saved.find("FEAT_COLOR "), std::string::npos) << saved;
  ASSERT_EQ(Feature_tbl[color].order, 3) << text;
  ASSERT_EQ(Feature_tbl[iso].order, 1) << text;
  XtUnmanageChild(Iconpanel_pref_dialog);

  // A fresh client on the same user folder: its strip, read off its screen.
  qtest::UserStart start;
  start.case_file = "";
  start.home_dir = getenv("HOME");
  qtest::UserClient fresh("VERSION 7.1\n", start);
  ASSERT_TRUE(fresh.client && fresh.client->started());
  std::vector<std::pair<int, int>> at(rows.size(), {-1, -1});
  const auto all_found = [&] {
    Display *dpy = XOpenDisplay(fresh.xvfb.display().c_str());
    if (!dpy) return false;
    Picture screen = grab(dpy, DefaultRootWindow(dpy), 0, 0, DisplayWidth(dpy, 0), DisplayHeight(dpy, 0));
    XCloseDisplay(dpy);
    bool all = true;
    for (size_t k = 0; k < rows.size(); k++) {
      at[k] = find(screen, pictures[k]);
      all = all && at[k].first >= 0;
    }
    return all;
  };
  ASSERT_TRUE(qtest::wait_for_screen(fresh.xvfb.display(), all_found, 60000))
      << "the fresh client's strip does not show the three icons\n"
      << fresh.client->err();
  // The strip runs along one axis: Isosurface first, then Contours, Color last.
  const bool across = at[0].second == at[1].second;
  const auto pos = [&](size_t k) { return across ? at[k].first : at[k].second; };
  EXPECT_LT(pos(2), pos(1)) << "Isosurface stands after Contours";
  EXPECT_LT(pos(1), pos(0)) << "Color stands before Contours";
}

// An order given twice cannot be applied: Save As Default says so in an
// error box and writes no icon bar file, so the user knows the edit was
// not kept.
TEST(IconBarOrderClient, AnOrderGivenTwiceIsRefusedInAnErrorBox) {
  ASSERT_TRUE(qtest::inproc_main_window());
  int orders[FEATURE_ROWS];
  for (int k = 0; k < FEATURE_ROWS; k++) orders[k] = Feature_tbl[k].order;
  struct Restore {
    const int *orders;
    ~Restore() {
      for (int k = 0; k < FEATURE_ROWS; k++) Feature_tbl[k].order = orders[k];
    }
  } restore{orders};
  const std::string file = std::string(getenv("HOME")) + "/.quivane7/quivane_feat_panel.def";
  const bool had = access(file.c_str(), F_OK) == 0;
  const std::string before = had ? qtest::read_file(file) : "";

  JourneyTest::menu("Prefs", {"General User Interface", "Icon Bars..."});
  ASSERT_TRUE(JourneyTest::wait_for([] { return Iconpanel_pref_dialog && JourneyTest::up(Iconpanel_pref_dialog); }));
  JourneyTest::click(Iconpanel_edit_text);
  const auto typed = [](const std::vector<std::string> &words) {
    return qtest::keys_to_widget(Iconpanel_edit_text, words);
  };
  // The second line (Contours, order 2) given order 1, as the first line has.
  ASSERT_TRUE(typed({"key", "--clearmodifiers", "ctrl+Home"}));
  ASSERT_TRUE(typed({"key", "--clearmodifiers", "Down"}));
  ASSERT_TRUE(typed({"key", "--clearmodifiers", "Home"}));
  ASSERT_TRUE(typed({"key", "--clearmodifiers", "--repeat", "44", "Right"}));
  ASSERT_TRUE(typed({"key", "--clearmodifiers", "Delete"}));
  ASSERT_TRUE(typed({"type", "1"}));
  JourneyTest::settle();
  const std::string text = JourneyTest::text_of(Iconpanel_edit_text);
  const size_t second = text.find('\n') + 1;
  ASSERT_EQ(text.substr(second, 10), "FEAT_CNTRS") << text;
  ASSERT_EQ(text.substr(second + 44, 1), "1") << text;
  Widget save = nullptr;
  for (const char *name : {"IconPnlPrefSavePushBG", "IconPnlPrefSavePushB", "IconPnlPrefSave"})
    if (!save) save = JourneyTest::showing(Iconpanel_pref_dialog, name);
  ASSERT_NE(save, nullptr);
  JourneyTest::click(save);
  const std::string error = qtest::xt_take_error();
  EXPECT_NE(error.find("Error in order of panel items"), std::string::npos)
      << "Save As Default refused the text without a word: \"" << error << "\"";
  EXPECT_EQ(access(file.c_str(), F_OK) == 0, had);
  if (had) {
    EXPECT_EQ(qtest::read_file(file), before);
  }
  XtUnmanageChild(Iconpanel_pref_dialog);
}

// An icon-bar file read at start-up whose orders cannot be completed is said
// in the message window, which an error opens: the person sees it when the
// client comes up.  The files are read before the main window exists, so
// the lines wait for the window.
TEST(IconBarOrderClient, AnOrderThatCannotBeCompletedOpensTheMessageWindowAtStart) {
  qtest::UserStart start;
  start.case_file = "";
  start.widget_places = true;
  // Order 50 on the view bar of seven icons: the orders are set in table order.
  start.home_files[".quivane7/quivane_view_panel.def"] =
      "Version 7.10\nSCEN_HIDSRF 'Hidden\\nSurface' ON 50 'Hidden surface'\n";
  qtest::UserClient client("VERSION 7.1\n", start);
  ASSERT_TRUE(client.client && client.client->started());
  if (client.places.empty()) GTEST_SKIP() << "no widget places in a sanitized run";
  qtest::WidgetPlace window;
  EXPECT_TRUE(qtest::wait_for_widget_place(client.places, "MainMessageDialog", &window, 30000))
      << "the message window did not open at start-up\n"
      << client.client->err();
}

}  // namespace
