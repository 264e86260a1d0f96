// The top-level windows of an X display as a test sees them without a
// window manager: the root window's children, with their titles.
#pragma once

#include <string>
#include <vector>

namespace qtest {

// The titles (WM_NAME) of the viewable top-level windows of display.
std::vector<std::string> viewable_window_titles(const std::string &display);

// Place, size and border width of a viewable top-level window.
struct Toplevel_rect {
  int x = 0, y = 0, width = 0, height = 0, border = 0;
};
// The first viewable top-level window titled title on display; false when
// there is none (yet).
bool viewable_window_rect(const std::string &display, const std::string &title,
                          Toplevel_rect *r);

// The same, waited for on the display's map and configure events for up to
// timeout_ms times patience(); false when none came.
bool wait_for_viewable_window(const std::string &display, const std::string &title,
                              Toplevel_rect *r, int timeout_ms);

// True once a viewable override-redirect window stands on the screen (a
// menu posted by a click on its cascade), waited for on the display's map
// events for up to timeout_ms times patience().  A key sent to a menu before
// it is up goes to the window under the pointer instead.
bool wait_for_override_window(const std::string &display, int timeout_ms);
// True once no override-redirect window stands on the screen (a posted menu
// taken down), waited for as wait_for_override_window waits.
bool wait_for_no_override_window(const std::string &display, int timeout_ms);
// How many override-redirect windows stand on the screen (posted menus,
// cascades, tips), and a wait until their number is no longer n.
int override_windows_shown(const std::string &display);
bool wait_for_override_windows_other_than(const std::string &display, int n, int timeout_ms);

}  // namespace qtest
