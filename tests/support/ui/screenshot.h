// Screenshots of an X display compared with stored baselines (ImageMagick's
// import, compare and convert, which the project's packages install).  The
// tests only compare; each picture compared is also kept, as a PNG under the
// baseline's name, in the build's test-shots folder, from which
// tests/support/update-baselines.sh rewrites the baselines on purpose.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace qtest {

// Writes img as a binary PPM file; when colours is given, each pixel's
// 0xRRGGBB value is added to it.  True on success.
bool write_ppm(XImage *img, const std::string &path, std::set<unsigned long> *colours = nullptr);

// The pixels of an image file ImageMagick reads: width, height and RGB
// bytes, top row first.
struct Pixels {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  bool ok() const { return w > 0 && h > 0 && rgb.size() == 3u * w * h; }
  const unsigned char *at(int x, int y) const { return &rgb[3 * ((size_t)y * w + x)]; }
};
// Reads the file; an empty Pixels (ok() false) when it cannot be read.
Pixels read_pixels(const std::string &image);

// What the screen shows over the main graphics window's drawing area (the
// largest window inside the main window) as a PPM file, its distinct colours
// into colours (may be null) and its size; true on success.
bool graphics_window_ppm(const std::string &display, const std::string &path,
                         std::set<unsigned long> *colours, int *width, int *height);
// Where the main graphics window's drawing area is on the screen (root
// pixels of its top-left corner) and its size; true when it was found.
bool graphics_window_rect(const std::string &display, int *x, int *y, int *width, int *height);
// Moves the real pointer to the centre of the main graphics window and
// presses key there (an xdotool key name); true when both were done.
bool key_over_graphics(const std::string &display, const std::string &key);
// Where (root pixels) the centre of the main window's mode selector k is:
// the selectors stand in a column left of the graphics area, the part
// mode's first (0; annotation 1, plot 2, viewport 3, ...), and the selected
// one is highlighted (the part mode's from the start, which this finds).
// False when the selectors cannot be found.
bool mode_selector(const std::string &display, int k, int *x, int *y);
// Clicks mode selector k (as mode_selector finds it) with the real pointer
// (xdotool); false when it cannot be found or the click failed.
bool click_mode_selector(const std::string &display, int k);
// Whether the screen of display shows text as XDrawString draws it in black
// with the font named font on a lighter ground: somewhere every pixel of
// its letters is black and every other pixel of its box (the font's height
// by the text's width) is not.
bool screen_shows_text(const std::string &display, const std::string &font,
                       const std::string &text);
// The same for several texts on one capture of the screen: the index of
// the first of texts it shows, -1 none.
int screen_shows_which(const std::string &display, const std::string &font,
                       const std::vector<std::string> &texts);
// Whether the screen shows text drawn with the font fs in the colour ink
// wholly inside the box x, y, w, h (root pixels): somewhere in it every
// pixel of its letters is ink and every other pixel of its box is not.
bool box_shows_text(Display *dpy, int x, int y, int w, int h, XFontStruct *fs, unsigned long ink,
                    const std::string &text);
// Waits up to ms for the screen of display to show one of texts (as
// screen_shows_which), looking again each time the X server reports that
// something was drawn: its index, -1 when none came.
int screen_comes_to_show(const std::string &display, const std::string &font,
                         const std::vector<std::string> &texts, int ms);
// The X server's reports that something was drawn on the screen of a
// display, on a connection of its own: what another program (or the
// client of this process) draws sends the test no event of its own.
class ScreenDamage {
 public:
  explicit ScreenDamage(const std::string &display);
  ~ScreenDamage();
  ScreenDamage(const ScreenDamage &) = delete;
  ScreenDamage &operator=(const ScreenDamage &) = delete;
  // Whether the server reports damage (a connection and the extension).
  bool ok() const { return damage_ != 0; }
  // Forgets what was drawn so far.
  void clear();
  // Whether something was drawn since the last clear, without waiting.
  bool seen();
  // Waits up to ms (times patience()) for something drawn since the last
  // clear.
  bool wait(int ms);

 private:
  struct _XDisplay *dpy_ = nullptr;
  unsigned long damage_ = 0;
  int event_base_ = 0;
  bool seen_ = false;
};
// Waits up to ms (times patience()) for look() to hold, asking it again each time the X
// server reports that something was drawn on the screen of display; what
// look() last said.
bool wait_for_screen(const std::string &display, const std::function<bool()> &look, int ms);
// The whole screen of display, three bytes a pixel (empty when it cannot
// be read): to tell whether the screen shows again what it showed.
std::vector<unsigned char> root_bytes(const std::string &display);
// Writes the root window of display into a PNG file; true on success.
bool capture_root(const std::string &display, const std::string &png);
// Number of pixels of p whose red, green, blue bytes pass has.
long count_pixels(const Pixels &p, const std::function<bool(const unsigned char *rgb)> &has);

// Number of pixels of a and b whose colours differ by more than fuzz
// percent; -1 when the images cannot be compared (missing, other size).
long differing_pixels(const std::string &a, const std::string &b, int fuzz_percent);
// Path of a stored baseline under tests/baselines.
std::string baseline_path(const std::string &name);
// Keeps shot (any format ImageMagick reads) as <test-shots>/name, then
// compares it with the baseline name: differing_pixels of the two.
long compare_with_baseline(const std::string &shot, const std::string &name, int fuzz_percent);

}  // namespace qtest
