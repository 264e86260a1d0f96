// Stereo, full screen and the 6-D input device (see stereo.h).  The
// device's settings below are changed only through
// user_defined_input_device_params; the interaction loop reads them there.
#include "interact/stereo.h"

#include <GL/gl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "anim/anim_window.h"
#include "base/screen.h"
#include "client/cmd_tables.h"
#include "client/command_dlog.h"
#include "client/interf_settings.h"
#include "client/startup.h"
#include "interact/cursor_tool.h"
#include "interact/usrdef_device.h"
#include "model/tools.h"
#include "model/viewports.h"
#include "render/display.h"
#include "render/redraw.h"
#include "view/viewports.h"

// Switches stereo and full-screen viewing, and keeps and polls the settings of the 6-D input
// device. The command functions compare the wanted state with the current flag and call a toggle,
// which sets the flag first, then changes the window and then redraws. Both waiting helpers keep
// these steps in order and do nothing while their hook or GL context is absent. Device settings
// enter through user_defined_input_device_params, and get_6d_input_values applies the zoom mode at
// each poll.
Stereo_windep_rec Stereo_windep = {nullptr, nullptr};

namespace {

int Zoom_mode = 0;              // 0 "Valuator", 1 "Position"
int Rotation_mode = 0;          // 0 "Mixed Mode", 1 "Direct Mode"
float Zoom_factor = 1.0f;       // at least USRDEF_FACTOR_MIN
float Rotation_factor = 1.0f;   // at least USRDEF_FACTOR_MIN

void wait_for_x() {
  if (Stereo_windep.sync) Stereo_windep.sync();
}

// glFinish needs a GL context, hence the test; it returns only when the commands issued so far
// have completed.
void wait_for_gl() {
  if (gwin_gl_ready()) glFinish();
}

// Runs argv[0] with its arguments and waits for it; a program that cannot
// be started is reported on standard error.
void run_and_wait(const char *const argv[]) {
  // Flushing before the fork puts text already printed ahead of whatever the program writes to the
  // same streams.
  fflush(stdout);
  fflush(stderr);
  const pid_t pid = fork();
  if (pid < 0) {
    perror("fork");
    return;
  }
  if (pid == 0) {
    execv(argv[0], const_cast<char *const *>(argv));
    fprintf(stderr, "Cannot run %s.\n", argv[0]);
    // Reached only when execv fails. _exit ends the child without running the exit handlers it
    // shares with the parent or flushing its copy of the stdio buffers.
    _exit(127);
  }
  int status = 0;
  // A signal can interrupt waitpid, so EINTR repeats the wait. Other errors end it, and the
  // program's exit status is not passed on.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

// The monitor into its stereo mode or back (full-screen stereo).
void monitor_mode(const char *mode) {
  const char *program = getenv(STEREO_MONITOR_ENV);
  if (!program || !*program) return;
  // execv does not search PATH, so the variable has to hold a path to the program, not just its
  // name.
  const char *argv[] = {program, "-n", mode, nullptr};
  run_and_wait(argv);
}

// Registered test lines take handlers without arguments, so these wrappers fix the key code.
void step_separation_down() { modify_stereo_seperation(7010); }
void step_separation_up() { modify_stereo_seperation(7011); }
void flip_cross_perspective() { Input_6d_perspective = !Input_6d_perspective; }

}  // namespace

// ---- stereo ------------------------------------------------------------------------

void process_stereo_cmd(int on) {
  if ((on == 1 && !Stereo_mode) || (on != 1 && Stereo_mode)) handle_stereo_toggle();
}

int stereo_script_path(const char *name, char *path, int size) {
  char candidates[2][HOME_DIR_TEXT * 2 + 64];
  snprintf(candidates[0], sizeof candidates[0], "%s/%s/%s", User_home_directory,
           Quivane_resource_directory, name);
  snprintf(candidates[1], sizeof candidates[1], "%s/site_preferences/%s", Quivane_home_directory,
           name);
  // With an unset directory the candidate would start at the file system's root, as in
  // "/site_preferences/stereo_on"; these flags keep it from being tried. The user's own directory
  // comes first and so wins.
  const bool known[2] = {User_home_directory[0] != '\0', Quivane_home_directory[0] != '\0'};
  for (int k = 0; k < 2; k++)
    if (known[k] && access(candidates[k], R_OK) == 0) {
      snprintf(path, size, "%s", candidates[k]);
      return 1;
    }
  return 0;
}

void control_stereo_in_a_window(int on) {
  int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  grasal(&x0, &x1, &y0, &y1, 0, 0);
  handle_animation_window(x0, x1, y0, y1, on, ANIM_WINDOW_STEREO);
  char path[HOME_DIR_TEXT * 2 + 64];
  // The window has already changed by now, so finding no script skips just the command.
  if (!stereo_script_path(on == 1 ? "stereo_on" : "stereo_off", path, sizeof path)) return;
  // The script runs through the shell as a program argument, never as
  // part of a command line, so no character of its path is interpreted.
  const char *argv[] = {"/bin/sh", path, nullptr};
  run_and_wait(argv);
}

void handle_stereo_toggle() {
  int w = 0, h = 0;
  screen_size(0, &w, &h);
  if (Stereo_mode) {
    Stereo_mode = 0;
    if (Stereo_in_window) {
      control_stereo_in_a_window(0);
      cmdrec("view: stereo OFF");
    } else {
      // The bounds are inclusive pixels: a screen 1280 wide runs from 0 to 1279.
      handle_animation_window(0, w - 1, 0, h - 1, 0, ANIM_WINDOW_STEREO);
      wait_for_x();
      monitor_mode("72HZ");
    }
    wait_for_x();
    display_all();
    return;
  }
  Stencil_current_viewport = -1;
  Stereo_mode = 1;
  Stereo_xres = w;
  Stereo_yres = h;
  if (!Stereo_in_window) {
    set_stereo_viewport();
    handle_animation_window(0, w - 1, 0, h - 1, 1, ANIM_WINDOW_STEREO);
    // The monitor program is a separate process, so the window change has to reach the X server
    // before it starts.
    wait_for_x();
    monitor_mode("STR_BOT");
  } else {
    control_stereo_in_a_window(1);
    cmdrec("view: stereo ON");
  }
  wait_for_x();
  viewports_display_all();
  wait_for_gl();
  // Discarding comes last, so that events which arrived during the switch and the first redraw are
  // dropped too.
  if (Stereo_windep.discard_events) Stereo_windep.discard_events();
}

void modify_stereo_seperation(int key) {
  if (key == 7010) {
    // A step past the limit lands on it: 199.8 + 0.5 gives 200. The line is recorded even when the
    // offset already stood at the limit.
    Stereo_offset = std::fmin(Stereo_offset + STEREO_OFFSET_STEP, STEREO_OFFSET_MAX);
    cmdrec("test: smaller stereo separation");
  } else if (key == 7011) {
    Stereo_offset = std::fmax(Stereo_offset - STEREO_OFFSET_STEP, STEREO_OFFSET_MIN);
    cmdrec("test: larger stereo separation");
  } else {
    return;
  }
  if (Stereo_mode) viewports_display_all();
}

// ---- full screen -------------------------------------------------------------------

void process_full_screen_cmd(int on) {
  // Both sides become truth values, so 2 counts as on here, while process_stereo_cmd takes only 1
  // as on.
  if ((on != 0) != (Full_screen_mode != 0)) handle_full_screen_toggle();
}

void control_fullscreen_graphics(int on) {
  handle_animation_window(0, 0, 0, 0, on, ANIM_WINDOW_FULL_SCREEN);
}

void handle_full_screen_toggle() {
  Stencil_current_viewport = -1;
  if (Full_screen_mode) {
    Full_screen_mode = 0;
    control_fullscreen_graphics(0);
  } else {
    Full_screen_mode = 1;
    control_fullscreen_graphics(1);
    if (Stereo_windep.discard_events) Stereo_windep.discard_events();
  }
  for (int k = 0; k < 2; k++) {
    wait_for_gl();
    viewports_display_all();
  }
  cmdrec(Full_screen_mode ? "#view: full_screen ON" : "#view: full_screen OFF");
}

// ---- the 6-D input device ----------------------------------------------------------

int user_defined_input_allowed() { return User_defined_input_available; }

// Modes 0 and 1 dereference all six pointers, so none may be null. In mode 1 the modes, factors
// and panel flag are stored before the device library is loaded, so they hold even when the result
// is -1.
int user_defined_input_device_params(int *on, int *panel, int *zoom_mode, int *rotation_mode,
                                     float *zoom_factor, float *rotation_factor, int mode) {
  if (mode == 0) {
    *on = Input_6d;
    *panel = Hum_option_toggle;
    *zoom_mode = Zoom_mode;
    *rotation_mode = Rotation_mode;
    *zoom_factor = Zoom_factor;
    *rotation_factor = Rotation_factor;
    return 1;
  }
  if (mode != 1) return 1;
  Zoom_mode = *zoom_mode;
  Rotation_mode = *rotation_mode;
  // (a NaN factor is not above the least one either)
  Zoom_factor = *zoom_factor >= USRDEF_FACTOR_MIN ? *zoom_factor : USRDEF_FACTOR_MIN;
  Rotation_factor = *rotation_factor >= USRDEF_FACTOR_MIN ? *rotation_factor : USRDEF_FACTOR_MIN;
  if (Hum_option_available == 1) Hum_option_toggle = *panel;
  int result = 1;
  if (User_defined_input_available == 1) {
    if (*on) {
      char why[512];
      if (usrdef_device_load(why, sizeof why)) {
        Input_6d = *on;
        usrdef_device_initialize(on, panel, zoom_mode, rotation_mode);
      } else {
        // A failed load also switches off a device that was on before the call.
        Input_6d = 0;
        disperr(why);
        result = -1;
      }
    } else {
      Input_6d = 0;
    }
  }
  viewports_display_all();
  return result;
}

int get_6d_input_values(int *x, int *y, int *z, float *r1, float *r2, float *r3, float *valuator,
                        int *b1, int *b2, int *b3) {
  // The locals and outputs start at zero, so they are defined even if the device call leaves some
  // unwritten.
  float fx = 0.0f, fy = 0.0f, fz = 0.0f, extra = 0.0f, v = 0.0f;
  *r1 = *r2 = *r3 = 0.0f;
  *b1 = *b2 = *b3 = 0;
  usrdef_device_position(&fx, &fy, &fz, r1, r2, r3, &extra, &v, b1, b2, b3);
  // A position far outside the screen is held at the int range.
  auto scaled = [](float f) {
    // The range is checked in double before the cast, because converting an out-of-range value to
    // int is undefined. 0.7 gives 716.8 and then 716, while 3e6 gives 3.072e9 and is held at
    // 2000000000; NaN fails both comparisons and becomes 0.
    const double p = std::trunc((double)f * 1024.0);
    return p > 2e9 ? 2000000000 : p < -2e9 ? -2000000000 : std::isnan(p) ? 0 : (int)p;
  };
  *x = scaled(fx);
  *y = scaled(fy);
  *z = scaled(fz);
  *valuator = std::fabs(v) > USRDEF_VALUATOR_DEAD && Zoom_mode == 0 ? v : 0.0f;
  return 0;
}

void wait_6d_buttons_released() {
  // The limit of 1000 pauses of 10 ms keeps a stuck button from blocking the caller forever; the
  // function then returns with the button still held.
  for (int k = 0; k < 1000; k++) {
    int x, y, z, b1 = 0, b2 = 0, b3 = 0;
    float r1, r2, r3, v;
    get_6d_input_values(&x, &y, &z, &r1, &r2, &r3, &v, &b1, &b2, &b3);
    if (!b1 && !b2 && !b3) return;
    usleep(10000);
  }
}

void stereo_install_test_lines() {
  placom_register("smaller stereo separation", step_separation_down);
  placom_register("larger stereo separation", step_separation_up);
  placom_register("toggle stereo", handle_stereo_toggle);
  placom_register("toggle full screen", handle_full_screen_toggle);
  placom_register("UDID toggle 2D/3D", flip_cross_perspective);
}
