// The real pointer of the test X server moved and pressed through XTest
// (xdotool), in the window pixels the client's code reads: columns from
// the window's left edge, rows from its bottom edge.
#pragma once

#include <X11/Xlib.h>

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

}  // namespace qtest
