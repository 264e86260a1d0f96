// Stereo display and 6-D input of the graphics windows: the settings are in
// model/camera.h; here the 6-D cross and the "view:" stereo and full-screen
// entries.
#pragma once

#include "model/camera.h"

// Polls the 6-D device: its position (0..1 per axis) times 1024, truncated,
// three rotations, the valuator and the three button states.  No device
// library is linked yet: everything 0.
int get_6d_input_values(int *x, int *y, int *z, float *r1, float *r2, float *r3, float *valuator,
                        int *b1, int *b2, int *b3);

// The "view:" stereo and full-screen entries: each switches only when the
// requested state (0 off, 1 on) differs from the current one.  Stereo draws
// through the redraw driver's stand-in; full screen is only remembered.
void process_stereo_cmd(int on);
void process_full_screen_cmd(int on);

// Polls the 6-D device until none of its buttons is held, so that one press
// of a device button plays its macro once.  No device library is present in
// this system: there is nothing to wait for.
void wait_6d_buttons_released();

// F10 (7010) narrows, F11 (7011) widens the stereo eye separation.  Stereo
// switching arrives with the stereo settings of the graphics windows: until
// then nothing changes.
void modify_stereo_seperation(int key);
