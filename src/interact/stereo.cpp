// The 6-D cross and the stereo and full-screen entries (see stereo.h).
#include "interact/stereo.h"

#include "view/viewports.h"

void draw_imersa_cross(int, int) {}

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
