#include "screenshot.h"

#include <X11/extensions/Xdamage.h>
#include <sys/select.h>
#include <sys/stat.h>

#include <algorithm>
#include <utility>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "harness.h"
#include "xtest_pointer.h"

namespace qtest {

bool write_ppm(XImage *img, const std::string &path, std::set<unsigned long> *colours) {
  FILE *out = img ? fopen(path.c_str(), "wb") : nullptr;
  if (!out) return false;
  fprintf(out, "P6\n%d %d\n255\n", img->width, img->height);
  std::vector<unsigned char> row(3u * img->width);
  bool first = true;
  unsigned long last = 0;
  for (int y = 0; y < img->height; y++) {
    for (int x = 0; x < img->width; x++) {
      unsigned long p = XGetPixel(img, x, y);
      unsigned char *rgb = &row[3u * x];
      rgb[0] = (unsigned char)((p & img->red_mask) >> 16);
      rgb[1] = (unsigned char)((p & img->green_mask) >> 8);
      rgb[2] = (unsigned char)(p & img->blue_mask);
      // Neighbours mostly share a colour: the set is searched only where
      // the colour changes.
      if (colours && (first || p != last)) colours->insert(p & 0xffffff);
      first = false;
      last = p;
    }
    fwrite(row.data(), 1, row.size(), out);
  }
  return fclose(out) == 0;
}

namespace {
// Where text drawn with font fs has its ink and its ground, in its box.
struct Letters {
  int w = 0, h = 0;
  std::vector<std::pair<int, int>> ink, ground;
};
Letters draw_letters(Display *dpy, XFontStruct *fs, const std::string &text) {
  Letters l;
  const int n = (int)text.size();
  l.w = n > 0 ? XTextWidth(fs, text.c_str(), n) : 0;
  l.h = fs->ascent + fs->descent;
  if (l.w <= 0 || l.h <= 0) return l;
  Pixmap pm = XCreatePixmap(dpy, DefaultRootWindow(dpy), (unsigned)l.w, (unsigned)l.h, 1);
  GC gc = XCreateGC(dpy, pm, 0, nullptr);
  XSetFont(dpy, gc, fs->fid);
  XSetForeground(dpy, gc, 0);
  XFillRectangle(dpy, pm, gc, 0, 0, (unsigned)l.w, (unsigned)l.h);
  XSetForeground(dpy, gc, 1);
  XDrawString(dpy, pm, gc, 0, fs->ascent, text.c_str(), n);
  XImage *img = XGetImage(dpy, pm, 0, 0, (unsigned)l.w, (unsigned)l.h, 1, XYPixmap);
  for (int y = 0; img && y < l.h; y++)
    for (int x = 0; x < l.w; x++) (XGetPixel(img, x, y) ? l.ink : l.ground).push_back({x, y});
  if (img) XDestroyImage(img);
  XFreeGC(dpy, gc);
  XFreePixmap(dpy, pm);
  return l;
}
}  // namespace

namespace {
// Whether the mask (w x h, one char a pixel, 1 where the screen shows the
// letters' colour) holds l somewhere: every pixel of its letters set and
// every other pixel of its box not.
bool mask_holds(const std::vector<char> &mask, int W, int H, const Letters &l) {
  if (l.ink.empty() || mask.size() != (size_t)W * H) return false;
  // Ink and ground looked at in turn, as offsets into the screen: a place
  // of one colour (a black graphics area, a grey panel) fails at the first
  // or second pixel instead of after all of the ink.
  std::vector<std::pair<size_t, char>> probe;
  for (size_t i = 0; i < l.ink.size() || i < l.ground.size(); i++) {
    if (i < l.ink.size()) probe.push_back({(size_t)l.ink[i].second * W + l.ink[i].first, 1});
    if (i < l.ground.size()) probe.push_back({(size_t)l.ground[i].second * W + l.ground[i].first, 0});
  }
  const std::pair<size_t, char> *first = probe.data(), *last = first + probe.size();
  for (int y0 = 0; y0 + l.h <= H; y0++) {
    const char *row = mask.data() + (size_t)y0 * W;
    for (int x0 = 0; x0 + l.w <= W; x0++) {
      const char *at = row + x0;
      const std::pair<size_t, char> *p = first;
      while (p != last && at[p->first] == p->second) p++;
      if (p == last) return true;
    }
  }
  return false;
}

// Where the screen's pixels in the box x, y, w, h of root are colour ink.
std::vector<char> colour_mask(Display *dpy, Window root, int x, int y, int w, int h, unsigned long ink) {
  std::vector<char> mask;
  XImage *img = XGetImage(dpy, root, x, y, (unsigned)w, (unsigned)h, AllPlanes, ZPixmap);
  if (!img) return mask;
  mask.resize((size_t)w * h);
  for (int j = 0; j < h; j++)
    for (int i = 0; i < w; i++) mask[(size_t)j * w + i] = (XGetPixel(img, i, j) & 0xffffff) == (ink & 0xffffff);
  XDestroyImage(img);
  return mask;
}
}  // namespace

int screen_shows_which(const std::string &display, const std::string &font,
                       const std::vector<std::string> &texts) {
  Display *dpy = XOpenDisplay(display.c_str());
  if (!dpy) return -1;
  XFontStruct *fs = XLoadQueryFont(dpy, font.c_str());
  int found = -1;
  if (fs) {
    const Window root = DefaultRootWindow(dpy);
    XWindowAttributes ra;
    XGetWindowAttributes(dpy, root, &ra);
    const std::vector<char> black = colour_mask(dpy, root, 0, 0, ra.width, ra.height, 0);
    for (size_t t = 0; found < 0 && t < texts.size(); t++)
      if (mask_holds(black, ra.width, ra.height, draw_letters(dpy, fs, texts[t]))) found = (int)t;
    XFreeFont(dpy, fs);
  }
  XCloseDisplay(dpy);
  return found;
}

bool box_shows_text(Display *dpy, int x, int y, int w, int h, XFontStruct *fs, unsigned long ink,
                    const std::string &text) {
  if (!dpy || !fs || w <= 0 || h <= 0) return false;
  XSync(dpy, False);
  const std::vector<char> mask = colour_mask(dpy, DefaultRootWindow(dpy), x, y, w, h, ink);
  return mask_holds(mask, w, h, draw_letters(dpy, fs, text));
}

ScreenDamage::ScreenDamage(const std::string &display) {
  dpy_ = XOpenDisplay(display.c_str());
  int error_base = 0;
  if (dpy_ && XDamageQueryExtension(dpy_, &event_base_, &error_base))
    damage_ = XDamageCreate(dpy_, DefaultRootWindow(dpy_), XDamageReportNonEmpty);
}

ScreenDamage::~ScreenDamage() {
  if (damage_) XDamageDestroy(dpy_, damage_);
  if (dpy_) XCloseDisplay(dpy_);
}

void ScreenDamage::clear() {
  if (!damage_) return;
  // The reports already read are forgotten before the region is emptied,
  // never after: the server reports only the change from empty, so a report
  // of drawing done after the subtraction, if dropped, would leave it silent
  // for good while the screen goes on changing.  A report that arrives later
  // yet stems from drawing before the subtraction costs one look more.
  seen();
  seen_ = false;
  XDamageSubtract(dpy_, damage_, None, None);
  XFlush(dpy_);
}

bool ScreenDamage::seen() {
  if (!damage_) return false;
  while (XPending(dpy_)) {
    XEvent e;
    XNextEvent(dpy_, &e);
    if (e.type == event_base_ + XDamageNotify) seen_ = true;
  }
  return seen_;
}

bool ScreenDamage::wait(int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(patient_ms(ms));
  while (!seen()) {
    const auto left =
        std::chrono::duration_cast<std::chrono::microseconds>(end - std::chrono::steady_clock::now());
    if (!damage_ || left.count() <= 0) return false;
    fd_set fds;
    FD_ZERO(&fds);
    FD_SET(ConnectionNumber(dpy_), &fds);
    timeval tv{(time_t)(left.count() / 1000000), (suseconds_t)(left.count() % 1000000)};
    if (select(ConnectionNumber(dpy_) + 1, &fds, nullptr, nullptr, &tv) <= 0) return seen();
  }
  return true;
}

bool wait_for_screen(const std::string &display, const std::function<bool()> &look, int ms) {
  // Another program's drawing sends this test no event of its own: the
  // damage the X server reports on the root window after each drawing says
  // when the screen is worth looking at again.
  ScreenDamage damage(display);
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(patient_ms(ms));
  for (;;) {
    damage.clear();
    if (look()) return true;
    const int left = (int)std::chrono::duration_cast<std::chrono::milliseconds>(
                         end - std::chrono::steady_clock::now())
                         .count();
    if (!damage.ok() || left <= 0 || !damage.wait(left)) return false;
  }
}

int screen_comes_to_show(const std::string &display, const std::string &font,
                         const std::vector<std::string> &texts, int ms) {
  int shown = -1;
  wait_for_screen(display, [&] { return (shown = screen_shows_which(display, font, texts)) >= 0; }, ms);
  return shown;
}

std::vector<unsigned char> root_bytes(const std::string &display) {
  std::vector<unsigned char> bytes;
  Display *dpy = XOpenDisplay(display.c_str());
  if (!dpy) return bytes;
  const int w = DisplayWidth(dpy, DefaultScreen(dpy)), h = DisplayHeight(dpy, DefaultScreen(dpy));
  XImage *img = XGetImage(dpy, DefaultRootWindow(dpy), 0, 0, (unsigned)w, (unsigned)h, AllPlanes, ZPixmap);
  if (img) {
    bytes.reserve((size_t)w * h * 4);
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++) {
        const unsigned long p = XGetPixel(img, x, y) & 0xffffff;
        for (int k = 0; k < 3; k++) bytes.push_back((unsigned char)(p >> (8 * k)));
      }
    XDestroyImage(img);
  }
  XCloseDisplay(dpy);
  return bytes;
}

bool screen_shows_text(const std::string &display, const std::string &font,
                       const std::string &text) {
  return screen_shows_which(display, font, {text}) == 0;
}

bool capture_root(const std::string &display, const std::string &png) {
  auto r = run_program({"/usr/bin/import", "-display", display, "-window", "root", png});
  return r.status == 0 && !read_file(png).empty();
}

long count_pixels(const Pixels &p, const std::function<bool(const unsigned char *rgb)> &has) {
  long n = 0;
  for (int y = 0; y < p.h; y++)
    for (int x = 0; x < p.w; x++) n += has(p.at(x, y));
  return n;
}

// Whether path begins as a binary PPM does.
static bool is_p6(const std::string &path) {
  char magic[2] = {0, 0};
  FILE *f = fopen(path.c_str(), "rb");
  if (!f) return false;
  const size_t got = fread(magic, 1, 2, f);
  fclose(f);
  return got == 2 && magic[0] == 'P' && magic[1] == '6';
}

long differing_pixels(const std::string &a, const std::string &b, int fuzz_percent) {
  // Two captures of the tests' own (binary PPM) are counted here, as
  // ImageMagick's compare counts them: a pixel differs when a channel's
  // difference, on its 16-bit scale, is over the fuzz (a percentage of
  // 65536, at least the square root of one half).  Any other image goes
  // through compare itself.
  if (is_p6(a) && is_p6(b)) {
    const Pixels pa = read_pixels(a), pb = read_pixels(b);
    if (!pa.ok() || !pb.ok() || pa.w != pb.w || pa.h != pb.h) return -1;
    const double fuzz = std::max(fuzz_percent / 100.0 * 65536.0, std::sqrt(0.5));
    long n = 0;
    for (size_t i = 0; i < pa.rgb.size(); i += 3)
      for (size_t k = 0; k < 3; k++) {
        const double d = 257.0 * ((int)pa.rgb[i + k] - (int)pb.rgb[i + k]);
        if (d * d > fuzz * fuzz) {
          n++;
          break;
        }
      }
    return n;
  }
  auto r = run_program({"/usr/bin/compare", "-metric", "AE", "-fuzz",
                        std::to_string(fuzz_percent) + "%", a, b, "null:"});
  // compare answers 0 (alike) or 1 (different) and prints the count on stderr.
  if (r.status != 0 && r.status != 1) return -1;
  char *end = nullptr;
  double n = strtod(r.err.c_str(), &end);
  if (end == r.err.c_str()) return -1;
  return (long)n;
}

// A binary PPM of 8-bit samples ("P6", width, height, maximum 255, one
// whitespace byte, then the bytes) into px; false when text is not one.
static bool parse_p6(const std::string &text, Pixels *px) {
  int w = 0, h = 0, max = 0, used = 0;
  if (sscanf(text.c_str(), "P6 %d %d %d%n", &w, &h, &max, &used) != 3 || max != 255) return false;
  // The sizes bounded first, so that their product cannot wrap.
  if (w <= 0 || h <= 0 || w > (1 << 15) || h > (1 << 15)) return false;
  const size_t start = (size_t)used + 1, bytes = 3 * (size_t)w * (size_t)h;
  if (text.size() < start || text.size() - start < bytes) return false;
  px->w = w;
  px->h = h;
  px->rgb.assign(text.begin() + (long)start, text.begin() + (long)(start + bytes));
  return true;
}

Pixels read_pixels(const std::string &image) {
  Pixels px;
  // The captures the tests write are such PPM files already: read as they
  // stand; any other image through ImageMagick.
  if (is_p6(image) && parse_p6(read_file(image), &px)) return px;
  auto r = run_program({"/usr/bin/convert", image, "-depth", "8", "ppm:-"});
  if (r.status != 0 || !parse_p6(r.out, &px)) return Pixels();
  return px;
}

std::string baseline_path(const std::string &name) {
  return source_home() + "/../tests/baselines/" + name;
}

long compare_with_baseline(const std::string &shot, const std::string &name, int fuzz_percent) {
  mkdir(QUIVANE7_TEST_SHOTS, 0755);
  run_program({"/usr/bin/convert", shot, std::string(QUIVANE7_TEST_SHOTS) + "/" + name});
  return differing_pixels(shot, baseline_path(name), fuzz_percent);
}

// The largest window of the display's tree (the main graphics window's
// drawing area is the largest one inside the main window).  A window is
// measured by what shows of it inside its ancestors: a panel larger than
// the scrolled window that holds it shows only the scrolled window's part.
struct Largest_window {
  Window w = 0;
  int width = 0, height = 0;
  long shown = 0;  // pixels of it inside its ancestors
};

struct Shown_box {
  int x0, y0, x1, y1;  // root coordinates, ends excluded
};

static void largest_gl_window(Display *dpy, Window w, int depth, Largest_window *best,
                              Shown_box box = {-(1 << 30), -(1 << 30), 1 << 30, 1 << 30},
                              int ox = 0, int oy = 0) {
  Window root, parent, *children = nullptr;
  unsigned int n = 0;
  if (!XQueryTree(dpy, w, &root, &parent, &children, &n)) return;
  for (unsigned int i = 0; i < n; i++) {
    XWindowAttributes a;
    if (XGetWindowAttributes(dpy, children[i], &a) && a.map_state == IsViewable) {
      const int x = ox + a.x + a.border_width, y = oy + a.y + a.border_width;
      const Shown_box in = {std::max(box.x0, x), std::max(box.y0, y),
                            std::min(box.x1, x + a.width), std::min(box.y1, y + a.height)};
      const long shown =
          in.x1 > in.x0 && in.y1 > in.y0 ? (long)(in.x1 - in.x0) * (in.y1 - in.y0) : 0;
      // Below the top level: the shell's own window is larger than any area in it.
      if (depth >= 2 && shown > best->shown && a.width < 1200) {
        best->w = children[i];
        best->width = a.width;
        best->height = a.height;
        best->shown = shown;
      }
      largest_gl_window(dpy, children[i], depth + 1, best, in, x, y);
    }
  }
  if (children) XFree(children);
}

// Windows come and go while a client starts or closes a dialog: a window
// destroyed between the walk of the tree and the capture is an X error that
// the default handler would turn into the test's exit.  Such a capture is
// answered as failed, and the caller looks again.
static int capture_x_errors = 0;
static int count_capture_error(Display *, XErrorEvent *) {
  capture_x_errors++;
  return 0;
}

bool graphics_window_ppm(const std::string &display, const std::string &path,
                         std::set<unsigned long> *colours, int *width, int *height) {
  Display *dpy = XOpenDisplay(display.c_str());
  if (!dpy) return false;
  XSync(dpy, False);
  capture_x_errors = 0;
  XErrorHandler previous = XSetErrorHandler(count_capture_error);
  Largest_window f;
  largest_gl_window(dpy, DefaultRootWindow(dpy), 0, &f);
  bool ok = false;
  if (f.w && !capture_x_errors) {
    // Read from the root window over the graphics window's place: what the
    // screen shows there, whatever the GL window's own buffer still holds.
    int rx = 0, ry = 0;
    Window child;
    XTranslateCoordinates(dpy, f.w, DefaultRootWindow(dpy), 0, 0, &rx, &ry, &child);
    // Only what lies on the screen can be read: a window reaching past its
    // edge is read up to it.
    const int sw = DisplayWidth(dpy, DefaultScreen(dpy)), sh = DisplayHeight(dpy, DefaultScreen(dpy));
    const int x0 = std::max(rx, 0), y0 = std::max(ry, 0);
    const int cw = std::min(rx + f.width, sw) - x0, ch = std::min(ry + f.height, sh) - y0;
    XImage *img = cw > 0 && ch > 0 ? XGetImage(dpy, DefaultRootWindow(dpy), x0, y0, (unsigned)cw,
                                               (unsigned)ch, AllPlanes, ZPixmap)
                                   : nullptr;
    ok = write_ppm(img, path, colours);
    if (ok) {
      *width = img->width;
      *height = img->height;
    }
    if (img) XDestroyImage(img);
  }
  XSync(dpy, False);
  XSetErrorHandler(previous);
  XCloseDisplay(dpy);
  return ok && !capture_x_errors;
}

bool graphics_window_rect(const std::string &display, int *x, int *y, int *width, int *height) {
  Display *dpy = XOpenDisplay(display.c_str());
  if (!dpy) return false;
  // A window the client takes away during the walk (a full-screen or
  // pop-up graphics window going) would end the test by the default
  // handler; the walk is then answered as failed and the caller looks again.
  XSync(dpy, False);
  capture_x_errors = 0;
  XErrorHandler previous = XSetErrorHandler(count_capture_error);
  Largest_window f;
  largest_gl_window(dpy, DefaultRootWindow(dpy), 0, &f);
  if (f.w) {
    Window child;
    XTranslateCoordinates(dpy, f.w, DefaultRootWindow(dpy), 0, 0, x, y, &child);
    *width = f.width, *height = f.height;
  }
  XSync(dpy, False);
  const bool whole = capture_x_errors == 0;
  XSetErrorHandler(previous);
  XCloseDisplay(dpy);
  return f.w != 0 && whole;
}

bool key_over_graphics(const std::string &display, const std::string &key) {
  int x = 0, y = 0, w = 0, h = 0;
  if (!graphics_window_rect(display, &x, &y, &w, &h)) return false;
  return xdotool_on(display, {"mousemove", std::to_string(x + w / 2), std::to_string(y + h / 2), "key", key});
}

}  // namespace qtest

namespace qtest {

bool mode_selector(const std::string &display, int k, int *x, int *y) {
  // The highlight colour of the selected mode's selector ("mediumspringgreen").
  const unsigned long highlight = 0x00fa9a;
  int gx = 0, gy = 0, gw = 0, gh = 0;
  if (k < 0 || !graphics_window_rect(display, &gx, &gy, &gw, &gh)) return false;
  Display *d = XOpenDisplay(display.c_str());
  if (!d) return false;
  const Window root = DefaultRootWindow(d);
  XImage *img = XGetImage(d, root, 0, gy, (unsigned)gx, (unsigned)gh, AllPlanes, ZPixmap);
  int hx = -1, hy = -1;
  for (int py = 0; img && py < gh && hx < 0; py++)
    for (int px = 0; px < gx && hx < 0; px++)
      if ((XGetPixel(img, px, py) & 0xffffff) == highlight) hx = px + 2, hy = gy + py + 2;
  if (img) XDestroyImage(img);
  bool found = false;
  if (hx >= 0) {
    // The deepest window under the highlight: the part mode's selector;
    // its viewable siblings below it, top to bottom, are the others.
    Window at = root, child = 0;
    int cx = 0, cy = 0;
    while (XTranslateCoordinates(d, root, at, hx, hy, &cx, &cy, &child) && child) at = child;
    Window r = 0, parent = 0, *kids = nullptr;
    unsigned n = 0;
    if (XQueryTree(d, at, &r, &parent, &kids, &n)) XFree(kids);
    kids = nullptr;
    if (parent && XQueryTree(d, parent, &r, &parent, &kids, &n)) {
      XWindowAttributes part;
      XGetWindowAttributes(d, at, &part);
      std::vector<std::pair<int, Window>> below;
      for (unsigned j = 0; j < n; j++) {
        XWindowAttributes a;
        XGetWindowAttributes(d, kids[j], &a);
        if (a.map_state == IsViewable && a.y > part.y) below.push_back({a.y, kids[j]});
      }
      std::sort(below.begin(), below.end());
      const Window want = k == 0 ? at : k <= (int)below.size() ? below[k - 1].second : 0;
      XWindowAttributes a;
      found = want && XGetWindowAttributes(d, want, &a) &&
              XTranslateCoordinates(d, want, root, a.width / 2, a.height / 2, x, y, &child);
      XFree(kids);
    }
  }
  XCloseDisplay(d);
  return found;
}

bool click_mode_selector(const std::string &display, int k) {
  int x = 0, y = 0;
  if (!mode_selector(display, k, &x, &y)) return false;
  return xdotool_on(display, {"mousemove", "--sync", std::to_string(x), std::to_string(y), "click", "1"});
}

}  // namespace qtest
