// The real pointer of the test X server moved and pressed through XTest
// (xdotool), in the window pixels the client's code reads: columns from
// the window's left edge, rows from its bottom edge.
#pragma once

#include <X11/Intrinsic.h>
#include <X11/Xlib.h>

#include "client_proc.h"

#include <functional>
#include <string>
#include <vector>

namespace qtest {

// Runs xdotool with the words given; true when it succeeded.
bool xdotool(const std::vector<std::string> &words);

// Runs xdotool on the X server display (not the test's own) with the words
// given; true when it succeeded, its standard output into out when given.
bool xdotool_on(const std::string &display, const std::vector<std::string> &words,
                std::string *out = nullptr);
// The id of the shown top-level window of display titled exactly title,
// waited for; "" when xdotool failed.
std::string shown_window(const std::string &display, const std::string &title);
// A menu-bar row chosen as a person chooses it: a click at pixel (x, y) of
// the top-level window main_window (a cascade of its menu bar) and, once the
// pulldown is up, the row's mnemonic key.  True when each step succeeded.
bool menu_row_by_mnemonic(const std::string &display, const std::string &main_window, int x,
                          int y, const std::string &key);

// Keys typed into a client as a person types them, each once the widget
// meant for it shows it is ready: the X server queues keys at once, and a
// key that comes before the client has moved the focus or posted a menu
// lands on another widget.  A key for a posted menu (a row's mnemonic) once
// the menu is up.
bool key_to_posted_menu(const std::string &display, const std::string &key);
// Keys (xdotool words: "key ...", "type ...") for a widget of a client
// started with widget_places_env(places): once no menu is posted and the
// nth shown widget named name for which ok holds (0 the first, in the
// order of the places file) has the keyboard focus.  Adds a failure naming
// the widget when the focus did not come there.
bool keys_to_focused(const std::string &display, const std::string &places,
                     const std::string &name, int nth, const std::vector<std::string> &words,
                     const std::function<bool(const WidgetPlace &)> &ok = nullptr);
// Keys (xdotool words: "key ...", "type ...") for a widget of the client
// built in this process, once w has the keyboard focus of its window (the
// client's events dispatched meanwhile: a click that gives it the focus is
// handled first).  Adds a failure naming w when the focus did not come.
bool keys_to_widget(Widget w, const std::vector<std::string> &words);

// The xdotool words that move the pointer onto pixel (column, row up) of
// window win on display dpy.
std::vector<std::string> pointer_to(Display *dpy, Window win, int column, int row_up);

// One step of a pointer script: the xdotool words, and the state they
// leave: a button down (1) or every button up (0) with the pointer on a
// window pixel (column -1: anywhere).
struct Pointer_step {
  std::vector<std::string> words;
  int button;
  int column, row;
};
// For a modal loop that polls the pointer: given what it has just read
// (button 1 and the pixel, in the frame the steps name), runs the next step
// once the state the step before left shows, and counts it in *done.  So
// each step waits for the loop to have seen the last: no timing.
void pointer_script_next(const std::vector<Pointer_step> &steps, size_t *done, int b1,
                         int column, int row);

// A script run through a modal loop's pointer hook: put scripted_pointer in
// the hook, with the hook it replaces in Pointer_script.real.
struct Pointer_script {
  std::vector<Pointer_step> steps;
  size_t done = 0;
  int (*real)(int *b1, int *b2, int *b3, int *x, int *y) = nullptr;
};
extern Pointer_script Scripted;
// Reads the pointer through Scripted.real (its frame: display 0's pixel
// bounds) and takes the script's next step (pointer_script_next, given
// whether any button is held) in the frame of the graphics window.
int scripted_pointer(int *b1, int *b2, int *b3, int *x, int *y);
// Before a pick run is armed: moves the pointer off display dpy's main
// graphics window (to the screen's top-left corner) unless it is off
// already, and returns once this process has handled every event of its
// displays.  An armed run starts on the next enter into the window and
// ends on the next leave, so a crossing of before still queued (a
// window that went from over the graphics area, the pointer's way out)
// would start and end it before the script's first step.  False when the
// pointer did not leave or the events were not all handled.
bool pointer_off_graphics(int dpy = 0);

}  // namespace qtest
