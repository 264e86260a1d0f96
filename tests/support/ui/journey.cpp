// A person's road through the client (see journey.h).
// (GoogleTest before the X headers, whose macros clash with its names)
#include <gtest/gtest.h>

#include "journey.h"

#include <Xm/List.h>
#include <Xm/RowColumn.h>
#include <Xm/ScrolledW.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <unistd.h>

#include "app/ui/feature_icons.h"
#include "client/command_dlog.h"
#include "client/conect.h"
#include "inproc_main_window.h"
#include "interact/movmnt.h"
#include "model/viewports.h"
#include "model_window_test.h"
#include "pointer_acts.h"
#include "parts/attribute.h"
#include "record_capture.h"
#include "screenshot.h"
#include "test_part_list.h"
#include "ui/general_windep.h"
#include "ui/mainwin_state.h"
#include "render/display.h"
#include "ui/event_loop.h"
#include "ui/interf_init.h"
#include "ui/window_codes.h"
#include "view/viewports.h"
#include "window_survey.h"
#include "xm_lists.h"
#include "xt_shell.h"
#include "xtest_pointer.h"

namespace qtest {

const JourneyScreen Journey_large = {"Large", 1280, 1024, {}};
const JourneyScreen Journey_small = {"Small", 1024, 768, {"-smallscreen"}};
const JourneyScreen Journey_detached = {
    "Detached", 1024, 768, {"-smallscreen", "-mgd", "$DISPLAY", "-mgdpos", "500x768+524+0"}};

void PrintTo(const JourneyScreen &s, std::ostream *os) {
  *os << s.width << " x " << s.height;
  for (const std::string &a : s.args) *os << " " << a;
}

std::string journey_screen_name(const testing::TestParamInfo<JourneyScreen> &info) {
  return info.param.name;
}

void JourneyTest::SetUp() {
  // Each road runs in a process of its own: it starts from the state of a
  // new run, whatever another road left, and builds the window for its
  // screen.
  if (test_ran_alone()) {
    alone_ = true;
    return;
  }
  const JourneyScreen &s = GetParam();
  ASSERT_TRUE(inproc_main_window(s.width, s.height, s.args));
  ASSERT_TRUE(inproc_wait_for([] { return Gwin_first_exposed[0] == 1; }, 10000));
  clear_parts_and_list();
  reset_part_attribute_state();
  global_init_viewports();
  first_viewport_setup();
  viewport_all_resize();
  servers_ = std::make_unique<CaseServers>();
  work_ = std::make_unique<TempDir>("qjourney");
  setenv("TMPDIR", servers_->tmp_dir().c_str(), 1);
  ASSERT_EQ(connect_first_case(*servers_), 1);
  // The session record begun afresh: the first line recorded opens it.
  session_record_anew();
  Recrdr = 1;
  // Clicks a road makes one after another on neighbouring rows of a list
  // are single clicks, as a person's unhurried ones are, never taken
  // together for a double click.
  XtSetMultiClickTime(XtDisplay(Main_menubar), 1);
  settle();
}

void JourneyTest::TearDown() {
  if (alone_) return;
  xdotool({"mousemove", "0", "0"});
  if (Online[1]) quit_server(0);
  Online[1] = 0;
  clear_parts_and_list();
  restore_tmpdir();
}

// ---- the pointer and the keys ----------------------------------------------------------

void JourneyTest::settle() {
  for (int rounds = 0; rounds < 10000; rounds++) {
    XSync(XtDisplay(Main_menubar), False);
    if (!XtAppPending(App_con)) return;
    XtAppProcessEvent(App_con, XtIMAll);
  }
}

bool JourneyTest::wait_for(const std::function<bool()> &pred, int timeout_ms) {
  return inproc_wait_for(pred, timeout_ms);
}

static std::vector<std::string> middle_of(Widget w) {
  const WidgetBox b = widget_box(w);
  return {"mousemove", "--sync", std::to_string(b.x + b.w / 2), std::to_string(b.y + b.h / 2)};
}

// Inside a scrolled area, w scrolled into view, as a person scrolls.
static void into_view(Widget w) {
  for (Widget a = XtParent(w); a && !XtIsShell(a); a = XtParent(a))
    if (XmIsScrolledWindow(a)) {
      unsigned char policy = XmAPPLICATION_DEFINED;
      XtVaGetValues(a, XmNscrollingPolicy, &policy, nullptr);
      if (policy == XmAUTOMATIC) XmScrollVisible(a, XtIsWidget(w) ? w : XtParent(w), 4, 4);
    }
  JourneyTest::settle();
}

static void trace_step(const char *what, const char *name) {
  static auto t0 = std::chrono::steady_clock::now();
  if (getenv("QJOURNEY_TRACE"))
    fprintf(stderr, "[journey %6ld ms] %s %s\n",
            (long)std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - t0).count(), what, name);
}

void JourneyTest::click(Widget w) {
  ASSERT_NE(w, nullptr);
  trace_step("click", XtName(w));
  // (a gadget's shell is its parent's; a menu's entries show with their
  // menu, whose pane its shell maps itself)
  Widget windowed = XtIsWidget(w) ? w : XtParent(w);
  ASSERT_TRUE(wait_for([w, windowed] { return XtIsManaged(w) && shell_viewable(windowed); }))
      << XtName(w) << " does not show";
  into_view(w);
  // The middle must show: inside every ancestor (a scrolled area's clip
  // window hides what lies outside it) and on the screen.
  const WidgetBox b = widget_box(w);
  const int mx = b.x + b.w / 2, my = b.y + b.h / 2;
  for (Widget a = XtParent(w); a && !XtIsShell(a); a = XtParent(a)) {
    const WidgetBox p = widget_box(a);
    ASSERT_TRUE(mx >= p.x && mx < p.x + p.w && my >= p.y && my < p.y + p.h)
        << XtName(w) << " at " << mx << "," << my << " is hidden outside " << XtName(a) << " ("
        << p.x << "," << p.y << " " << p.w << "x" << p.h << ")";
  }
  const Screen *screen = XtScreen(windowed);
  ASSERT_TRUE(mx >= 0 && my >= 0 && mx < WidthOfScreen(screen) && my < HeightOfScreen(screen))
      << XtName(w) << " at " << mx << "," << my << " is off the screen";
  std::vector<std::string> words = middle_of(w);
  words.insert(words.end(), {"click", "1"});
  ASSERT_TRUE(xdotool(words)) << XtName(w);
  settle();
}

void JourneyTest::click_rows(Widget list, int first, int last) {
  click_row(list, first);
  for (int r = first + 1; r <= last; r++) click_row(list, r, true);
}

void JourneyTest::click_row(Widget list, int row, bool ctrl) {
  click_row(list, row, false, ctrl ? "ctrl" : "");
}

void JourneyTest::click_row(Widget list, int row, bool, const char *modifier) {
  ASSERT_NE(list, nullptr);
  into_view(XtParent(list));
  Position rx = 0, ry = 0;
  Dimension rw = 0, rh = 0;
  if (!XmListPosToBounds(list, row, &rx, &ry, &rw, &rh)) {
    // Scrolled into view first, as a person scrolls to it.
    XmListSetBottomPos(list, row);
    settle();
  }
  ASSERT_TRUE(XmListPosToBounds(list, row, &rx, &ry, &rw, &rh))
      << XtName(list) << ": row " << row << " does not show";
  Position x = 0, y = 0;
  XtTranslateCoords(list, rx, ry, &x, &y);
  ASSERT_TRUE(xdotool({"mousemove", "--sync", std::to_string(x + rw / 2), std::to_string(y + rh / 2)}));
  settle();
  // A press on the list within its double-click interval of the one
  // before counts as a double click, which a person's separate clicks on
  // rows are not: the press waits until that time has passed.  The list
  // took its interval from the display's multi-click time when it was made.
  static std::chrono::steady_clock::time_point last_press;
  int interval = 0;
  XtVaGetValues(list, XmNdoubleClickInterval, &interval, nullptr);
  const auto apart = std::chrono::milliseconds(
      std::max(interval, XtGetMultiClickTime(XtDisplay(list))) + 50);
  wait_for([apart] { return std::chrono::steady_clock::now() - last_press > apart; },
           (int)apart.count() + 1000);
  // The modifier held (and seen by the client) before the press.
  if (*modifier) {
    ASSERT_TRUE(xdotool({"keydown", modifier}));
    settle();
  }
  ASSERT_TRUE(xdotool({"click", "1"}));
  last_press = std::chrono::steady_clock::now();
  settle();
  if (*modifier) {
    ASSERT_TRUE(xdotool({"keyup", modifier}));
    settle();
  }
  // The list takes a click on a row once its own timers have run: until
  // then a further click would be taken before this one.  A plain click
  // leaves the row alone selected, a ctrl-click adds it.
  const auto taken = [list, row, modifier] {
    int *pos = nullptr, count = 0;
    if (XmListGetSelectedPos(list, &pos, &count)) XtFree(reinterpret_cast<char *>(pos));
    return XmListPosSelected(list, row) && (*modifier || count == 1);
  };
  EXPECT_TRUE(wait_for(taken) || !*modifier) << XtName(list) << ": row " << row << " not selected";
}

bool JourneyTest::click_row_ending(Widget list, const std::string &tail, bool ctrl) {
  const std::vector<std::string> rows = xm_list_items(list);
  for (size_t r = 0; r < rows.size(); r++)
    if (rows[r].size() >= tail.size() &&
        rows[r].compare(rows[r].size() - tail.size(), tail.size(), tail) == 0) {
      click_row(list, (int)r + 1, ctrl);
      return true;
    }
  return false;
}

// The label of a button or cascade, its lines joined by blanks.
static std::string flat_label(Widget w) {
  std::string t = xm_label_text(w);
  for (char &c : t) c = c == '\n' ? ' ' : c;
  return t;
}

// The managed child of pane whose label is label.
static Widget child_labelled(Widget pane, const std::string &label) {
  WidgetList kids = nullptr;
  Cardinal n = 0;
  XtVaGetValues(pane, XmNchildren, &kids, XmNnumChildren, &n, nullptr);
  for (Cardinal k = 0; k < n; k++)
    if (XtIsManaged(kids[k]) && flat_label(kids[k]) == label) return kids[k];
  return nullptr;
}

// A click on a cascade, and its menu up.
static Widget post(Widget cascade) {
  Widget pane = nullptr;
  XtVaGetValues(cascade, XmNsubMenuId, &pane, nullptr);
  if (!pane) return nullptr;
  JourneyTest::click(cascade);
  EXPECT_TRUE(JourneyTest::wait_for([pane] { return shell_viewable(pane); }))
      << flat_label(cascade) << ": its menu did not come up";
  return pane;
}

void JourneyTest::menu(const std::string &menu_label, const std::vector<std::string> &path) {
  Widget cascade = child_labelled(Main_menubar, menu_label);
  ASSERT_NE(cascade, nullptr) << "no menu " << menu_label;
  Widget pane = post(cascade);
  ASSERT_NE(pane, nullptr);
  for (size_t k = 0; k < path.size(); k++) {
    Widget entry = child_labelled(pane, path[k]);
    ASSERT_NE(entry, nullptr) << menu_label << ": no entry " << path[k];
    ASSERT_TRUE(XtIsSensitive(entry)) << path[k] << " is greyed";
    if (k + 1 < path.size()) {
      pane = post(entry);
      ASSERT_NE(pane, nullptr);
    } else {
      click(entry);
    }
  }
}

void JourneyTest::choose(Widget option_menu, const std::string &label) {
  ASSERT_NE(option_menu, nullptr);
  Widget pane = nullptr;
  XtVaGetValues(option_menu, XmNsubMenuId, &pane, nullptr);
  ASSERT_NE(pane, nullptr);
  ASSERT_NE(child_labelled(pane, label), nullptr) << XtName(option_menu) << ": no row " << label;
  trace_step("choose", label.c_str());
  // Pressed on its button, moved onto the row once the menu is up and let
  // go there once the row is armed (the steps and their waits: see
  // choose_option, which says on standard error where a pick went astray).
  const bool chosen = choose_option(option_menu, label);
  trace_step("chosen", label.c_str());
  EXPECT_TRUE(chosen) << XtName(option_menu) << " does not show the row " << label << ": it shows "
                      << xm_label_text(XmOptionButtonGadget(option_menu));
}

void JourneyTest::type_into(Widget field, const std::string &text, bool enter) {
  ASSERT_NE(field, nullptr);
  click(field);
  const size_t had = text_of(field).size();
  // What stands before and after the insertion point the click left.
  std::vector<std::string> words = {"key", "--clearmodifiers"};
  for (size_t k = 0; k < had; k++) words.insert(words.end(), {"BackSpace", "Delete"});
  if (had) {
    ASSERT_TRUE(keys_to_widget(field, words));
  }
  settle();
  if (!text.empty()) {
    ASSERT_TRUE(keys_to_widget(field, {"type", "--delay", "0", "--", text}));
  }
  settle();
  ASSERT_TRUE(wait_for([&] { return text_of(field) == text; }, 5000))
      << XtName(field) << " holds \"" << text_of(field) << "\", not \"" << text << "\"";
  if (enter) keys({"Return"}, field);
}

static std::function<bool(int, int, int)> Loop_next;
static bool Loop_done = false;
static int Loop_dpy = 0;
static int (*Loop_real_pointer)(int *, int *, int *, int *, int *) = nullptr;

static std::chrono::steady_clock::time_point Loop_deadline;
static bool Loop_given_up = false;

static int loop_pointer(int *b1, int *b2, int *b3, int *x, int *y) {
  const int r = Loop_real_pointer(b1, b2, b3, x, y);
  int xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  grasal(&xmin, &xmax, &ymin, &ymax, Loop_dpy, 0);
  if (r && !Loop_done && Loop_next(*b1, *x - xmin, *y - ymin)) {
    Loop_done = true;
    xdotool({"mousemove", "0", "0"});
  } else if (r && !Loop_done && !Loop_given_up &&
             std::chrono::steady_clock::now() > Loop_deadline) {
    // What was waited for never came: the pointer leaves, which ends the
    // client's loop, so that the road fails instead of hanging in it.
    Loop_given_up = true;
    xdotool({"mousemove", "0", "0"});
  }
  return r;
}

bool JourneyTest::in_graphics_loop(int column, int row_up,
                                   const std::function<bool(int, int, int)> &next, int dpy) {
  Loop_next = next;
  Loop_done = false;
  Loop_given_up = false;
  Loop_dpy = dpy;
  Loop_real_pointer = Movmnt_windep.pointer;
  Movmnt_windep.pointer = loop_pointer;
  bool moved = xdotool(pointer_to(Dpys[dpy], Gwxmain[dpy], column, row_up));
  // The main loop's steps: an event dispatched, then what the client does
  // after each (the interaction loop started when the pointer came in), for
  // 20 s at most (times the patience).
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(patient_ms(20000));
  Loop_deadline = deadline;
  while (moved && !Loop_done && std::chrono::steady_clock::now() < deadline) {
    XSync(Dpys[0], False);
    if (dpy != 0) XSync(Dpys[dpy], False);
    if (!XtAppPending(App_con)) XtAppAddTimeOut(App_con, 10, [](XtPointer, XtIntervalId *) {}, nullptr);
    XtAppProcessEvent(App_con, XtIMAll);
    if (Main_loop_after_event) Main_loop_after_event();
  }
  Movmnt_windep.pointer = Loop_real_pointer;
  trace_step("loop", Loop_done ? "done" : "not done");
  if (!Loop_done) xdotool({"mousemove", "0", "0"});
  settle();
  trace_step("loop", "settled");
  return Loop_done;
}

bool JourneyTest::drag_in_graphics(const std::vector<std::pair<int, int>> &points, int dpy,
                                   const std::function<void()> &held) {
  if (points.size() < 2) return false;
  trace_step("drag", "");
  const auto to = [dpy](const std::pair<int, int> &p) {
    std::vector<std::string> words = pointer_to(Dpys[dpy], Gwxmain[dpy], p.first, p.second);
    words.insert(words.begin() + 1, "--sync");
    return words;
  };
  // At rest on the first pixel, pressed there, then moved.
  std::vector<Pointer_step> steps = {{to(points[0]), 0, points[0].first, points[0].second},
                                     {{"mousedown", "1"}, 1, points[0].first, points[0].second}};
  for (size_t k = 1; k < points.size(); k++)
    steps.push_back({to(points[k]), 1, points[k].first, points[k].second});
  steps.push_back({{"mouseup", "1"}, 0, points.back().first, points.back().second});
  size_t done = 0;
  int reads_held = 0;
  return in_graphics_loop(points[0].first, points[0].second,
                          [&steps, &done, &points, &held, &reads_held](int b1, int column, int row) {
                            if (getenv("QJOURNEY_TRACE"))
                              trace_step("pointer", (std::to_string(b1) + " at " + std::to_string(column) +
                                                     "," + std::to_string(row) + " (step " +
                                                     std::to_string(done) + ")").c_str());
                            // The last step (the release) seen where it was made.
                            if (done == steps.size())
                              return b1 == 0 && column == points.back().first &&
                                     row == points.back().second;
                            // Before the release: the move to the last pixel
                            // read, then read again once the loop has drawn it.
                            if (held && done == steps.size() - 1 && b1 == 1 &&
                                column == points.back().first && row == points.back().second) {
                              if (reads_held == 0) {
                                reads_held = 1;
                                return false;
                              }
                              if (reads_held == 1) {
                                held();
                                reads_held = 2;
                              }
                            }
                            pointer_script_next(steps, &done, b1, column, row);
                            return false;
                          },
                          dpy);
}

void JourneyTest::feature(int id) {
  ASSERT_TRUE(id >= 0 && id < FEATURE_ROWS);
  Widget b = Feature_tbl[id].button;
  ASSERT_NE(b, nullptr);
  Widget clip = XtParent(Main_featureicon_rowcol);
  for (int k = 0; k < 20; k++) {
    const WidgetBox area = widget_box(clip), icon = widget_box(b);
    if (icon.y >= area.y && icon.y + icon.h <= area.y + area.h) break;
    click(icon.y < area.y ? Main_featscroll_up : Main_featscroll_down);
  }
  click(b);
}

void JourneyTest::meanwhile(std::function<bool()> shown, std::function<void()> fn) {
  inproc_when(std::move(shown), std::move(fn));
}

void JourneyTest::keys(const std::vector<std::string> &names, Widget into) {
  std::vector<std::string> words = {"key"};
  words.insert(words.end(), names.begin(), names.end());
  ASSERT_TRUE(into ? keys_to_widget(into, words) : xdotool(words));
  settle();
}

void JourneyTest::pointer_on_graphics_at(int column, int row_up) {
  pointer_on_graphics(column, row_up);
}

// ---- what shows -------------------------------------------------------------------------

std::string JourneyTest::text_of(Widget w) {
  if (!w) return "";
  if (XmIsTextField(w)) return xt_field_text(w);
  if (XmIsText(w)) {
    char *t = XmTextGetString(w);
    std::string s = t ? t : "";
    XtFree(t);
    return s;
  }
  return xm_label_text(w);
}

Widget JourneyTest::showing(Widget root, const std::string &name) {
  if (!root) return nullptr;
  const std::vector<Widget> found =
      showing_widgets(root, [&name](Widget w) { return name == XtName(w); });
  return found.empty() ? nullptr : found.front();
}

bool JourneyTest::up(Widget w) { return w && XtIsManaged(w) && shell_viewable(w); }

Pixels JourneyTest::graphics(const std::string &name) {
  trace_step("graphics", name.c_str());
  const std::string path = work(name + ".ppm");
  const std::string display = getenv("DISPLAY") ? getenv("DISPLAY") : "";
  std::string previous;
  // Taken again at once, with every event of the client handled before
  // each capture (the client draws as it handles them), until two captures
  // agree and show a picture; while the window shows nothing, taken again
  // when something is next drawn on the screen.
  ScreenDamage damage(display);
  int tries = 0;
  for (; tries < 50; tries++) {
    damage.clear();
    settle();
    std::set<unsigned long> colours;
    int w = 0, h = 0;
    if (graphics_window_ppm(display, path, &colours, &w, &h)) {
      const std::string now = read_file(path);
      if (now == previous && colours.size() > 1) break;
      const bool blank = now == previous;
      previous = now;
      if (!blank) continue;
    }
    if (!wait_for([&damage] { return damage.seen(); }, 5000)) break;
  }
  trace_step("captured", (name + " after " + std::to_string(tries + 1) + " captures").c_str());
  return read_pixels(path);
}

long JourneyTest::count_pixels(const Pixels &p, float x0, float y0, float x1, float y1,
                               const std::function<bool(const unsigned char *)> &pred) {
  if (!p.ok()) return 0;
  long n = 0;
  for (int y = (int)((1 - y1) * p.h); y < (int)((1 - y0) * p.h); y++)
    for (int x = (int)(x0 * p.w); x < (int)(x1 * p.w); x++)
      if (y >= 0 && y < p.h && x >= 0 && x < p.w && pred(p.at(x, y))) n++;
  return n;
}

// ---- the record and its replay -------------------------------------------------------------

std::string JourneyTest::record() {
  if (Cmd_backupfile) fflush(Cmd_backupfile);
  return Cmd_backupfilename && Cmd_backupfile ? read_file(Cmd_backupfilename) : "";
}

long JourneyTest::pixels_off(const Pixels &a, const Pixels &b, int levels) {
  if (!a.ok() || !b.ok() || a.w != b.w || a.h != b.h) return -1;
  long n = 0;
  for (size_t i = 0; i < a.rgb.size(); i += 3)
    for (size_t k = 0; k < 3; k++)
      if (std::abs(a.rgb[i + k] - b.rgb[i + k]) > levels) {
        n++;
        break;
      }
  return n;
}

void JourneyTest::keep_file(const std::string &path) {
  kept_[path] = read_file(path);
  EXPECT_FALSE(kept_[path].empty()) << path << " is empty or missing";
  unlink(path.c_str());
}

std::string lines_where(const std::string &text,
                        const std::function<bool(const std::string &)> &keep) {
  std::string out;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    end = end == std::string::npos ? text.size() : end + 1;
    const std::string line = text.substr(at, end - at);
    if (keep(line)) out += line;
    at = end;
  }
  return out;
}

// Text without the lines stamp picks.
static std::string without_stamps(const std::string &text,
                                  const std::function<bool(const std::string &)> &stamp) {
  if (!stamp) return text;
  return lines_where(text, [&stamp](const std::string &line) { return !stamp(line); });
}

void JourneyTest::expect_replay(const Pixels &want, const std::vector<std::string> &files,
                                const std::function<bool(const std::string &)> &stamp) {
  expect_played(record(), want, files, stamp);
}

std::unique_ptr<DrivenClient> JourneyTest::fresh_driven_client() const {
  std::vector<std::string> args = {"-c"};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  auto fresh = std::make_unique<DrivenClient>(args, source_home(), GetParam().width, GetParam().height);
  EXPECT_TRUE(fresh->xvfb.ok()) << "the fresh client's display did not start";
  if (!fresh->xvfb.ok()) return nullptr;
  const std::string hello = fresh->connect_driver();
  EXPECT_EQ(hello, "Hello Command Driver") << fresh->client->err();
  if (hello != "Hello Command Driver") return nullptr;
  const std::string delay = fresh->driver.send("command: delay 0", 30000);
  EXPECT_EQ(delay, "ok") << fresh->client->err();
  if (delay != "ok") return nullptr;
  return fresh;
}

void JourneyTest::expect_played(const std::string &rec, const Pixels &want,
                                const std::vector<std::string> &files,
                                const std::function<bool(const std::string &)> &stamp) {
  ASSERT_EQ(rec.compare(0, 8, "VERSION "), 0) << "no session record: " << rec;
  UserStart start;
  start.case_file = "";
  start.width = GetParam().width;
  start.height = GetParam().height;
  start.args = GetParam().args;
  trace_step("replay", "");
  UserClient fresh(rec, start);
  ASSERT_TRUE(fresh.client && fresh.client->started());
  EXPECT_TRUE(fresh.played()) << "the record stops on replay; played:\n"
                              << fresh.record() << "\nof:\n"
                              << rec << fresh.client->err();
  const std::string err = fresh.client->err();
  EXPECT_EQ(err.find("ERROR"), std::string::npos) << err << "\nrecord:\n" << rec;
  EXPECT_EQ(err.find("Illegal"), std::string::npos) << err << "\nrecord:\n" << rec;
  trace_step("replayed", "");
  // The picture, again at each frame a loaded machine may still draw.
  long off = -1;
  int got_w = 0, got_h = 0;
  for (int tries = 0; tries < 60; tries++) {
    const Pixels got = fresh.settled("replayed");
    got_w = got.w, got_h = got.h;
    off = pixels_off(want, got, 16);
    if ((off >= 0 && off <= (long)want.w * want.h / 2000) || !fresh.next_frame(15000)) break;
  }
  EXPECT_GE(off, 0) << "the pictures cannot be compared: " << want.w << " x " << want.h
                    << " wanted, " << got_w << " x " << got_h << " replayed";
  EXPECT_LE(off, (long)want.w * want.h / 2000)
      << off << " pixels of the replayed picture differ (" << work("") << ", " << fresh.home.path()
      << ")\nrecord:\n"
      << rec;
  trace_step("compared", "");
  for (const std::string &f : files) {
    ASSERT_TRUE(kept_.count(f)) << f << " was not kept";
    ASSERT_TRUE(wait_for_files({f.substr(0, f.rfind('/'))},
                               [&f] { return !read_file(f).empty(); }, 20000))
        << "the replay did not write " << f;
    EXPECT_EQ(without_stamps(read_file(f), stamp), without_stamps(kept_[f], stamp))
        << f << " differs on replay";
  }
}

}  // namespace qtest
