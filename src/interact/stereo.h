// Stereo viewing, full-screen graphics and the 6-D input device.  The
// switches themselves are in model/camera.h (Stereo_mode, Stereo_offset,
// Stereo_xres, Stereo_yres, Full_screen_mode, Input_6d), Stereo_in_window
// in client/interf_settings.h and User_defined_input_available in
// model/tools.h; this module owns the device's settings (zoom and rotation
// modes and factors).
//
// Stereo in a window runs the user's "stereo_on" or "stereo_off" script
// from <home>/.quivane7, else from <installation>/site_preferences, when
// one is readable (run with /bin/sh; a missing script is not an error).
// Full-screen stereo switches the monitor's mode with the program named by
// QUIVANE7_STEREO_MONITOR, run with "-n STR_BOT" (on) or "-n 72HZ" (off);
// without it no monitor command runs.
#pragma once

#include "model/camera.h"

#define STEREO_MONITOR_ENV "QUIVANE7_STEREO_MONITOR"
#define STEREO_OFFSET_STEP 0.5f
#define STEREO_OFFSET_MIN 0.5f
#define STEREO_OFFSET_MAX 200.0f
#define USRDEF_FACTOR_MIN 1e-6f     // least zoom and rotation factor
#define USRDEF_VALUATOR_DEAD 0.2f   // valuator magnitudes up to this read 0

// What the Motif layer does for the switches; null entries do nothing.
struct Stereo_windep_rec {
  void (*sync)();            // waits until the X server has handled every request
  void (*discard_events)();  // reads and drops every pending X event
};
extern Stereo_windep_rec Stereo_windep;

// ---- stereo ------------------------------------------------------------------------
// "view: stereo": flips stereo only when on (1 on, else off) differs from it.
void process_stereo_cmd(int on);
// Flips stereo; in a window the switch is recorded ("view: stereo ON" or
// "view: stereo OFF"), full-screen stereo records nothing.
void handle_stereo_toggle();
// The window's stereo state within display 0's bounds, then the script.
void control_stereo_in_a_window(int on);
// F10 (7010) adds 0.5 to Stereo_offset (at most 200) and records "test:
// smaller stereo separation", F11 (7011) takes 0.5 off (at least 0.5) and
// records "test: larger stereo separation"; all viewports are redrawn
// while stereo is on.  Other keys do nothing.
void modify_stereo_seperation(int key);
// The script "stereo_on" or "stereo_off" to run: 1 with its path (size
// bytes), 0 when neither directory holds a readable one.
int stereo_script_path(const char *name, char *path, int size);

// ---- full screen -------------------------------------------------------------------
// "view: full_screen": flips only when on differs from Full_screen_mode.
void process_full_screen_cmd(int on);
// Flips full screen and passes "#view: full_screen ON" or "... OFF" (the
// new state) to the recorder: a comment, so replays do not switch.
void handle_full_screen_toggle();
void control_fullscreen_graphics(int on);

// ---- the 6-D input device ----------------------------------------------------------
// User_defined_input_available.
int user_defined_input_allowed();
// Mode 0 copies out Input_6d, the macro panel's shown flag and the four
// settings (zoom mode 0 "Valuator" / 1 "Position", rotation mode 0 "Mixed
// Mode" / 1 "Direct Mode", zoom and rotation factors).  Mode 1 sets the
// modes, the factors (raised to 1e-6), the panel flag while a panel may be
// used and Input_6d while the device may be used; switching the device on
// loads its library and initialises it every time (a library that cannot
// be loaded is reported and leaves the device off: -1).  Then all
// viewports are redrawn.  Other modes do nothing.  1, or -1.
int user_defined_input_device_params(int *on, int *panel, int *zoom_mode, int *rotation_mode,
                                     float *zoom_factor, float *rotation_factor, int mode);
// Polls the device: x, y, z = its position x 1024 truncated; the three
// rotations and buttons as the device gives them; the valuator when its
// magnitude is above 0.2 in the "Valuator" zoom mode, else 0.  0.
int get_6d_input_values(int *x, int *y, int *z, float *r1, float *r2, float *r3, float *valuator,
                        int *b1, int *b2, int *b3);
// Polls the device until none of its buttons is held (at most about ten
// seconds), so that one press of a device button plays its macro once.
void wait_6d_buttons_released();

// Registers the developer "test:" lines of the switches ("smaller stereo
// separation", "larger stereo separation", "toggle stereo", "toggle full
// screen", "UDID toggle 2D/3D").
void stereo_install_test_lines();
