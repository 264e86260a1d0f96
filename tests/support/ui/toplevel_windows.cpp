// Top-level windows (see toplevel_windows.h).
#include "toplevel_windows.h"

#include <X11/Xlib.h>

namespace qtest {

// Calls visit(title, attributes) for each viewable, titled top-level window
// of display until it returns true.
template <class Visit>
static void each_viewable(const std::string &display, Visit visit) {
  Display *dpy = XOpenDisplay(display.c_str());
  if (!dpy) return;
  Window root, parent, *kids = nullptr;
  unsigned int n = 0;
  XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &kids, &n);
  bool done = false;
  for (unsigned int i = 0; i < n && !done; i++) {
    char *name = nullptr;
    XWindowAttributes wa;
    if (XFetchName(dpy, kids[i], &name) && name) {
      if (XGetWindowAttributes(dpy, kids[i], &wa) && wa.map_state == IsViewable)
        done = visit(std::string(name), wa);
      XFree(name);
    }
  }
  if (kids) XFree(kids);
  XCloseDisplay(dpy);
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

}  // namespace qtest
