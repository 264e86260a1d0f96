/*
 * Opens X windows with their own GLX contexts, reads their colour and stencil back, and lets the
 * program's screen operations draw into them. install_gl_window_screen publishes a table of
 * callbacks that select, query and swap the windows through one shared list and a current code and
 * index. The list holds plain pointers, so the windows must outlive their installation; an empty
 * list puts the former screen back.
 */
#include "gl_window.h"

#include "base/screen.h"
#include "view/viewer_state.h"

namespace qtest {

// Each failed step returns early, so the destructor tests every handle before releasing it.
GlWindow::GlWindow(const std::string &display, int width, int height, int stencil_bits)
    : w_(width), h_(height) {
  dpy_ = XOpenDisplay(display.c_str());
  if (!dpy_) return;
  // GLX_RGBA and GLX_DOUBLEBUFFER are flags without a value; the other names are each followed by
  // a minimum size.
  int attrs[] = {GLX_RGBA,         GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8,
                 GLX_DEPTH_SIZE,   16,           GLX_DOUBLEBUFFER, GLX_STENCIL_SIZE,
                 stencil_bits,     None};
  XVisualInfo *vi = glXChooseVisual(dpy_, DefaultScreen(dpy_), attrs);
  if (!vi) return;
  Window root = RootWindow(dpy_, vi->screen);
  XSetWindowAttributes swa{};
  // The chosen visual may differ from the root's, and X then refuses a window that inherits its
  // parent's colormap.
  swa.colormap = XCreateColormap(dpy_, root, vi->visual, AllocNone);
  win_ = XCreateWindow(dpy_, root, 0, 0, width, height, 0, vi->depth, InputOutput, vi->visual,
                       CWColormap, &swa);
  XMapWindow(dpy_, win_);
  XSync(dpy_, False);
  ctx_ = glXCreateContext(dpy_, vi, nullptr, True);
  XFree(vi);
  if (ctx_) make_current();
}

GlWindow::~GlWindow() {
  if (!dpy_) return;
  if (ctx_) {
    // Released first because GLX puts off destroying a current context; another window's current
    // context is left alone.
    if (glXGetCurrentContext() == ctx_) glXMakeCurrent(dpy_, None, nullptr);
    glXDestroyContext(dpy_, ctx_);
  }
  if (win_) XDestroyWindow(dpy_, win_);
  XCloseDisplay(dpy_);
}

void GlWindow::make_current() const { glXMakeCurrent(dpy_, win_, ctx_); }

void GlWindow::swap() const { glXSwapBuffers(dpy_, win_); }

std::vector<unsigned char> GlWindow::pixels() const {
  std::vector<unsigned char> rgb(3 * w_ * h_);
  glFinish();
  // With the default alignment of 4, a 5-pixel row would take 16 bytes instead of 15 and overrun
  // the buffer.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, w_, h_, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  return rgb;
}

// Reads what the X server holds for the window; if no image can be had, the result is all black.
std::vector<unsigned char> window_rgb(Display *dpy, Window win, int w, int h) {
  std::vector<unsigned char> rgb(3 * (size_t)w * h, 0);
  XSync(dpy, False);
  XImage *img = XGetImage(dpy, win, 0, 0, w, h, AllPlanes, ZPixmap);
  if (!img) return rgb;
  // The channel of a mask as 8 bits.
  auto channel = [](unsigned long pixel, unsigned long mask) {
    // For mask 0xf800 the shift is 11 and the mask becomes 31, so a field of 16 gives 16 * 255 /
    // 31 = 131.
    int shift = 0;
    while (mask && !(mask & 1)) mask >>= 1, shift++;
    return mask ? (unsigned char)(((pixel >> shift) & mask) * 255 / mask) : (unsigned char)0;
  };
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      const unsigned long p = XGetPixel(img, x, y);
      // X images start at the top row, GL ones at the bottom: with h = 4, y = 0 lands in row 3,
      // matching pixels().
      unsigned char *out = &rgb[3 * ((size_t)(h - 1 - y) * w + x)];
      out[0] = channel(p, img->red_mask);
      out[1] = channel(p, img->green_mask);
      out[2] = channel(p, img->blue_mask);
    }
  XDestroyImage(img);
  return rgb;
}

std::vector<unsigned char> GlWindow::shown() const {
  glFinish();
  return window_rgb(dpy_, win_, w_, h_);
}

std::vector<unsigned char> GlWindow::stencil() const {
  std::vector<unsigned char> s(w_ * h_);
  glFinish();
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w_, h_, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, s.data());
  return s;
}

static std::vector<GlWindow *> Windows;
static int Current_code = 0, Current_dpy = 0;

static int test_gl_window(int *code, int set, int *dpy) {
  if (!set) {
    *code = Current_code;
    *dpy = Current_dpy;
    return 1;
  }
  Current_code = *code;
  Current_dpy = *dpy;
  // Only code 0 names a window of the list; other selections are remembered but leave the current
  // context as it is.
  if (*code == 0 && *dpy >= 0 && *dpy < (int)Windows.size() && Windows[*dpy])
    Windows[*dpy]->make_current();
  return 1;
}

static int test_gl_current() { return glXGetCurrentContext() ? 1 : 0; }

static int test_gl_swap() {
  if (Current_code == 0 && Current_dpy >= 0 && Current_dpy < (int)Windows.size() &&
      Windows[Current_dpy])
    Windows[Current_dpy]->swap();
  return 1;
}

void install_gl_window_screen(const std::vector<GlWindow *> &windows, bool swaps,
                              int (*gl_text)(const char *)) {
  // Static because screen_install is given its address, which must stay valid after this function
  // returns.
  static Screen_ops ops{};
  // Whether the initial view holds a pushed model-view level belongs to the
  // context it was set in (the main window's): the test windows' contexts
  // start without one, and the main window's flag is put back when they go.
  // The screen they replace (the Motif one of an earlier test, or none) is
  // put back when they go, so later tests of the process find their dialogs.
  static bool installed = false;
  static int kept_view_pushed = 0;
  static const Screen_ops *kept_screen = nullptr;
  Windows = windows;
  if (windows.empty()) {
    if (installed) {
      Initial_view_pushed = kept_view_pushed;
      screen_install(kept_screen);
    }
    installed = false;
    return;
  }
  // Saved on the first install only; a repeated one would otherwise keep this table as the screen
  // to restore.
  if (!installed) {
    kept_view_pushed = Initial_view_pushed;
    kept_screen = screen_installed();
  }
  installed = true;
  Initial_view_pushed = 0;
  // Cleared so that a gl_swap set by an earlier install does not linger when swaps is false.
  ops = Screen_ops{};
  ops.gl_window = test_gl_window;
  ops.gl_current = test_gl_current;
  if (swaps) ops.gl_swap = test_gl_swap;
  ops.gl_text = gl_text;
  screen_install(&ops);
}

}  // namespace qtest
