// The 6-D cross and the stereo and full-screen entries (see stereo.h).
#include "interact/stereo.h"

#include "view/viewports.h"

int get_6d_input_values(int *x, int *y, int *z, float *r1, float *r2, float *r3, float *valuator,
                        int *b1, int *b2, int *b3) {
  *x = *y = *z = *b1 = *b2 = *b3 = 0;
  *r1 = *r2 = *r3 = *valuator = 0.0f;
  return 0;
}

void process_stereo_cmd(int on) {
  if ((on != 0) == (Stereo_mode != 0)) return;
  Stereo_mode = on != 0;
  viewports_display_all();
}

void process_full_screen_cmd(int on) {
  if ((on != 0) == (Full_screen_mode != 0)) return;
  Full_screen_mode = on != 0;
}

void wait_6d_buttons_released() {}

void modify_stereo_seperation(int) {}
