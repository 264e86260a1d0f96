// Top-level windows (see toplevel_windows.h).
#include "toplevel_windows.h"

#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>

#include "harness.h"

namespace qtest {

// A window that went between the listing and the look at it (a client
// making and destroying windows as it starts) is passed over.
static int window_gone(Display *, XErrorEvent *) { return 0; }

// Calls visit(dpy, window, attributes) for each viewable top-level window of
// display until it returns true.
template <class Visit>
static void each_viewable_child(const std::string &display, Visit visit) {
  Display *dpy = XOpenDisplay(display.c_str());
  if (!dpy) return;
  const XErrorHandler before = XSetErrorHandler(window_gone);
  Window root, parent, *kids = nullptr;
  unsigned int n = 0;
  XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &kids, &n);
  bool done = false;
  for (unsigned int i = 0; i < n && !done; i++) {
    XWindowAttributes wa;
    if (XGetWindowAttributes(dpy, kids[i], &wa) && wa.map_state == IsViewable)
      done = visit(dpy, kids[i], wa);
  }
  if (kids) XFree(kids);
  XSync(dpy, False);
  XSetErrorHandler(before);
  XCloseDisplay(dpy);
}

// Calls visit(title, attributes) for each viewable, titled top-level window
// of display until it returns true.
template <class Visit>
static void each_viewable(const std::string &display, Visit visit) {
  each_viewable_child(display, [&](Display *dpy, Window w, const XWindowAttributes &wa) {
    char *name = nullptr;
    if (!XFetchName(dpy, w, &name) || !name) return false;
    const std::string title(name);
    XFree(name);
    return visit(title, wa);
  });
}

std::vector<std::string> viewable_window_titles(const std::string &display) {
  std::vector<std::string> titles;
  each_viewable(display, [&](const std::string &name, const XWindowAttributes &) {
    titles.push_back(name);
    return false;
  });
  return titles;
}

bool viewable_window_rect(const std::string &display, const std::string &title,
                          Toplevel_rect *r) {
  bool found = false;
  each_viewable(display, [&](const std::string &name, const XWindowAttributes &wa) {
    if (name != title) return false;
    *r = Toplevel_rect{wa.x, wa.y, wa.width, wa.height, wa.border_width};
    return found = true;
  });
  return found;
}

// Waits on display's map and configure events under the root until found()
// holds, for up to timeout_ms times patience(); its last answer.
template <class Found>
static bool wait_on_root(const std::string &display, int timeout_ms, Found found_now) {
  Display *dpy = XOpenDisplay(display.c_str());
  if (!dpy) return false;
  // Told of every window mapped, moved or sized under the root from here on.
  XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);
  XSync(dpy, False);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(patient_ms(timeout_ms));
  bool found = found_now();
  while (!found && std::chrono::steady_clock::now() < deadline) {
    const int left = (int)std::chrono::duration_cast<std::chrono::milliseconds>(
                         deadline - std::chrono::steady_clock::now()).count();
    if (!XPending(dpy)) {
      pollfd p = {ConnectionNumber(dpy), POLLIN, 0};
      poll(&p, 1, left > 0 ? left : 0);
    }
    while (XPending(dpy)) {
      XEvent e;
      XNextEvent(dpy, &e);
    }
    found = found_now();
  }
  XCloseDisplay(dpy);
  return found;
}

bool wait_for_viewable_window(const std::string &display, const std::string &title,
                              Toplevel_rect *r, int timeout_ms) {
  return wait_on_root(display, timeout_ms, [&] { return viewable_window_rect(display, title, r); });
}

// True when display has a viewable override-redirect top-level window on
// the screen (toolkits keep small ones mapped off it).
static bool override_window_shown(const std::string &display) {
  bool shown = false;
  each_viewable_child(display, [&](Display *, Window, const XWindowAttributes &wa) {
    return shown = wa.override_redirect && wa.x + wa.width > 0 && wa.y + wa.height > 0;
  });
  return shown;
}

int override_windows_shown(const std::string &display) {
  int n = 0;
  each_viewable_child(display, [&](Display *, Window, const XWindowAttributes &wa) {
    if (wa.override_redirect && wa.x + wa.width > 0 && wa.y + wa.height > 0) n++;
    return false;
  });
  return n;
}

bool wait_for_override_window(const std::string &display, int timeout_ms) {
  return wait_on_root(display, timeout_ms, [&] { return override_window_shown(display); });
}

bool wait_for_no_override_window(const std::string &display, int timeout_ms) {
  return wait_on_root(display, timeout_ms, [&] { return !override_window_shown(display); });
}

bool wait_for_override_windows_other_than(const std::string &display, int n, int timeout_ms) {
  return wait_on_root(display, timeout_ms, [&] { return override_windows_shown(display) != n; });
}

}  // namespace qtest
