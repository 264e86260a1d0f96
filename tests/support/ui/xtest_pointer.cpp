// The pointer through XTest (see xtest_pointer.h).
#include <gtest/gtest.h>  // before Xlib, whose None macro it would meet

#include "xtest_pointer.h"

#include <Xm/Xm.h>

#include <algorithm>

#include "fake_input.h"
#include "harness.h"
#include "inproc_main_window.h"
#include "render/display.h"
#include "toplevel_windows.h"
#include "ui/interf_init.h"
#include "ui/screen_query.h"
#include "ui/window_codes.h"
#include "xt_shell.h"

namespace qtest {

// The command line of xdotool for words.  Keys are sent without xdotool's
// pause of 12 ms after each (a field cleared key by key would wait seconds
// for nothing): the X server queues them in order for the client.  A
// click keeps its 100 ms after it: two clicks on one list closer than the
// display's multi-click time would be taken as a double click.
static std::vector<std::string> xdotool_argv(const std::vector<std::string> &words) {
  std::vector<std::string> argv{"/usr/bin/xdotool"};
  argv.insert(argv.end(), words.begin(), words.end());
  const bool keys = !words.empty() && (words[0] == "key" || words[0] == "keydown" ||
                                       words[0] == "keyup" || words[0] == "type");
  if (keys && std::find(words.begin(), words.end(), "--delay") == words.end())
    argv.insert(argv.begin() + 2, {"--delay", "0"});
  return argv;
}

bool xdotool(const std::vector<std::string> &words) { return xdotool_on("", words); }

bool xdotool_on(const std::string &display, const std::vector<std::string> &words,
                std::string *out) {
  // The pointer and keys from this process where it knows the words; the
  // tool for the rest (searches, windows, modifiers cleared).
  const FakeInput sent = fake_input(display, words);
  if (sent != FakeInput::not_handled) {
    if (out) out->clear();
    return sent == FakeInput::done;
  }
  const std::vector<std::string> argv = xdotool_argv(words);
  RunOptions o;
  if (!display.empty()) o.env["DISPLAY"] = display;
  const RunResult r = run_program(argv, o);
  if (out) *out = r.out;
  return r.status == 0;
}

std::string shown_window(const std::string &display, const std::string &title) {
  std::string out;
  if (!xdotool_on(display, {"search", "--sync", "--onlyvisible", "--name", "^" + title + "$"}, &out))
    return "";
  return out.substr(0, out.find('\n'));
}

bool menu_row_by_mnemonic(const std::string &display, const std::string &main_window, int x,
                          int y, const std::string &key) {
  // Each step its own call: chained after a window, xdotool would send the
  // events to that window instead of pressing the real pointer and keys.
  if (!xdotool_on(display, {"mousemove", "--sync", "--window", main_window, std::to_string(x),
                            std::to_string(y)}) ||
      !xdotool_on(display, {"click", "1"}))
    return false;
  // The key once the pulldown is up: sent before, it would reach the menu
  // bar, which passes it over.
  return key_to_posted_menu(display, key);
}

bool key_to_posted_menu(const std::string &display, const std::string &key) {
  const bool posted = wait_for_override_window(display, 30000);
  EXPECT_TRUE(posted) << "the menu did not come up for " << key;
  if (!posted) return false;
  // A mnemonic takes the menu down or posts a cascade: either changes the
  // windows standing on the screen.  A key that came while the menu was
  // mapped but did not yet hold the keyboard is lost; the menu is still up,
  // as it is, and a person types the key again.
  const int shown = override_windows_shown(display);
  for (int tries = 0; tries < 3; tries++) {
    if (!xdotool_on(display, {"key", key})) return false;
    if (wait_for_override_windows_other_than(display, shown, 10000)) return true;
  }
  ADD_FAILURE() << "the posted menu did not take the key " << key;
  return false;
}

bool keys_to_focused(const std::string &display, const std::string &places,
                     const std::string &name, int nth, const std::vector<std::string> &words,
                     const std::function<bool(const WidgetPlace &)> &ok) {
  // A menu still posted takes the keys, whatever has the focus under it.
  const bool down = wait_for_no_override_window(display, 30000);
  EXPECT_TRUE(down) << "a menu stays posted before " << testing::PrintToString(words);
  const bool there = down && wait_for_widget_focus(places, name, nth, 30000, ok);
  EXPECT_TRUE(there) << testing::PrintToString(words) << ": the focus did not come to " << name
                     << " #" << nth;
  return there && xdotool_on(display, words);
}

bool keys_to_widget(Widget w, const std::vector<std::string> &words) {
  const bool there = w && inproc_wait_for([w] { return XmGetFocusWidget(w) == w; }, 30000);
  EXPECT_TRUE(there) << (w ? XtName(w) : "no widget") << ": it has not the focus for "
                     << testing::PrintToString(words);
  return there && xdotool(words);
}

std::vector<std::string> pointer_to(Display *dpy, Window win, int column, int row_up) {
  XWindowAttributes wa;
  XGetWindowAttributes(dpy, win, &wa);
  int rx = 0, ry = 0;
  Window child;
  XTranslateCoordinates(dpy, win, wa.root, 0, 0, &rx, &ry, &child);
  return {"mousemove", std::to_string(rx + column), std::to_string(ry + wa.height - 1 - row_up)};
}

void pointer_script_next(const std::vector<Pointer_step> &steps, size_t *done, int b1,
                         int column, int row) {
  const Pointer_step *last = *done ? &steps[*done - 1] : nullptr;
  const bool seen = !last || (b1 == last->button &&
                              (last->column < 0 || (column == last->column && row == last->row)));
  if (seen && *done < steps.size()) {
    EXPECT_TRUE(xdotool(steps[*done].words)) << "pointer step " << *done;
    (*done)++;
  }
}

Pointer_script Scripted;

int scripted_pointer(int *b1, int *b2, int *b3, int *x, int *y) {
  const int r = Scripted.real(b1, b2, b3, x, y);
  int xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  grasal(&xmin, &xmax, &ymin, &ymax, 0, 0);
  // Any button held counts, so that a script pressing the middle or right
  // button waits for that press as one pressing the first.
  if (r) pointer_script_next(Scripted.steps, &Scripted.done, *b1 || *b2 || *b3, *x - xmin, *y - ymin);
  return r;
}

bool pointer_off_graphics(int dpy) {
  Display *d = Dpys[dpy];
  if (!d || !Gwxmain[dpy]) return false;
  auto inside = [d, dpy] {
    int b1, b2, b3, x, y;
    return get_mouse_info(Gwxmain[dpy], &b1, &b2, &b3, &x, &y, dpy) != 0;
  };
  if (inside() && !xdotool_on(DisplayString(d), {"mousemove", "--sync", "0", "0"})) return false;
  XtAppContext app = XtDisplayToApplicationContext(d);
  return inproc_wait_for(
      [&] {
        for (int k = 0; k < MAX_DISPLAYS; k++)
          if (Dpys[k] && !x_events_handled(Dpys[k], app)) return false;
        return !inside();
      },
      30000);
}

}  // namespace qtest
