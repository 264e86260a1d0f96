// The separate window that recorded frames and saved images are read back
// from, and the de-saturation of the window's picture.
//
// handle_animation_window moves the drawing of each graphics display into a
// window of a chosen rectangle (purpose 13: recording or saving an image;
// the variable-size graphics window of the main-window layer, or its pixel
// buffer while pixel-buffer rendering is on) or over the whole screen
// (purpose 19, full screen) and back to the main graphics window, with the
// bounds it had.  Purpose 16 (stereo in a window) is only remembered here:
// the stereo toggle keeps its own window.
#pragma once

#define ANIM_WINDOW_RECORD 13
#define ANIM_WINDOW_STEREO 16
#define ANIM_WINDOW_FULL_SCREEN 19

// Switches into (enter 1) or out of (enter 0) the separate window of
// purpose; the rectangle x0..x1, y0..y1 is in pixels, inclusive, y from the
// bottom.  0, or -1 for an unknown purpose.
int handle_animation_window(int x0, int x1, int y0, int y1, int enter, int purpose);
// 1 while the window of purpose is entered.
int animation_window_state(int purpose);
// Geometry of the separate window in X terms for a rectangle on a screen
// of the given height: x, y from the top, width, height.
void animation_window_geometry(int x0, int x1, int y0, int y1, int screen_height, int *x, int *y,
                               int *width, int *height);

// What the main-window layer does for the separate window; installed at
// start-up, null entries (and a null table) do nothing.
struct Anim_window_ops {
  // Shows (show 1) or removes (0) the variable-size window of display dpy
  // at x, y (from the top) with width x height pixels, normal or stereo
  // visual, and makes it the display's drawing target while shown.
  void (*show_var)(int normal, int x, int y, int width, int height, int show, int dpy);
  // Makes the display's main graphics window (normal or stereo form) its
  // drawing target again.
  void (*main_target)(int stereo, int dpy);
  // 1 while the graphics go to the off-screen pixel buffer.
  int (*pbuffer_rendering)();
  // Switches drawing into the off-screen pixel buffer on (1) or off (0)
  // for the next separate window.
  void (*set_pbuffer_rendering)(int on);
  // Waits until the X server has handled every request.
  void (*wait_x)();
  // Reads the lower-left width x height pixels of display dpy's drawing
  // window as the screen shows them, rows from the bottom, tightly packed,
  // 4 bytes (RGBA, alpha 255) or 3 (RGB) a pixel: 1, or 0 when it cannot
  // (a pixel buffer, no window) and the GL read serves.
  int (*read_window)(int width, int height, int bytes_per_pixel, unsigned char *out, int dpy);
};
extern Anim_window_ops Anim_window;
// 1 while rendering goes to the pixel buffer.
int anim_pbuffer_rendering();
// The GL buffer a saved or recorded picture is read from when the window
// cannot be read as shown: the back buffer, which still holds the frame
// just drawn.  The front buffer of a double-buffered window cannot be read
// back on every GL (Mesa's software renderer on a virtual X server answers
// black).
unsigned anim_read_buffer();
// The picture shown in the current display's drawing window, lower-left
// width x height pixels, rows from the bottom, tightly packed: through the
// window itself (read_window), else from GL (format GL_RGB or GL_RGBA).
void anim_read_frame(int width, int height, unsigned format, unsigned char *out);

// The de-saturation factor of saved images and recorded frames (1.0: no
// change): mode 0 reads it into *factor, mode 1 sets it.
void de_saturate_factor(float *factor, int mode);
// De-saturates the picture of the graphics window in place (nothing when
// the factor is not strictly between 0 and 1).
void de_saturate_window();
// De-saturates count RGBA pixels of Parray with factor.
void de_saturate_pixels(int count, float factor);
// The same on any RGBA byte block.
void de_saturate_rgba(unsigned char *pixels, int count, float factor);
