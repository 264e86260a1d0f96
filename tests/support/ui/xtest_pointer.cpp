// The pointer through XTest (see xtest_pointer.h).
#include <gtest/gtest.h>  // before Xlib, whose None macro it would meet

#include "xtest_pointer.h"

#include "harness.h"
#include "render/display.h"

namespace qtest {

bool xdotool(const std::vector<std::string> &words) {
  std::vector<std::string> argv{"/usr/bin/xdotool"};
  argv.insert(argv.end(), words.begin(), words.end());
  return run_program(argv).status == 0;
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
  if (r) pointer_script_next(Scripted.steps, &Scripted.done, *b1, *x - xmin, *y - ymin);
  return r;
}

}  // namespace qtest
