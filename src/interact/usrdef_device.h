// The 6-D input device's two calls.  The device is served by a shared
// library the user supplies, named by the environment variable
// QUIVANE7_6D_DEVICE and loaded when the device is first switched on; the
// library exports the C functions usrdef_device_initialize and
// usrdef_device_position with the arguments below.  Without a loaded
// library both calls do nothing.
#pragma once

#define USRDEF_DEVICE_ENV "QUIVANE7_6D_DEVICE"

// Loads the library once: 1 when it is loaded, 0 with the reason in why
// (size bytes) when there is none or it lacks one of the two functions.
int usrdef_device_load(char *why, int size);
// Called each time the device is switched on: four int settings (on, the
// macro panel shown, zoom mode, rotation mode).
void usrdef_device_initialize(int *on, int *panel, int *zoom_mode, int *rotation_mode);
// Position x, y, z (0..1 on the screen), three rotations, a word not used,
// the valuator and the three button states.
void usrdef_device_position(float *x, float *y, float *z, float *r1, float *r2, float *r3,
                            float *extra, float *valuator, int *b1, int *b2, int *b3);
