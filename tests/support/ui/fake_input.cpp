// XTest input from the test process (see fake_input.h).
#include "fake_input.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "harness.h"

namespace qtest {

namespace {

// One step of the words, checked whole before anything is sent.
struct Step {
  enum Kind { move, click, down, up, key, key_down, key_up, type } kind;
  bool sync = false;
  unsigned long window = 0;  // mousemove --window: x, y in its frame
  int x = 0, y = 0;
  int button = 0;
  int repeat = 1;
  int delay_ms = -1;  // -1: the tool's own
  std::vector<std::string> keys;  // key sequences, or the text typed
};

bool whole_number(const std::string &s, int *v) {
  if (s.empty() || s.size() > 9) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  *v = std::atoi(s.c_str());
  return true;
}

// The words as steps; false for anything not known here.
bool parse(const std::vector<std::string> &words, std::vector<Step> *steps) {
  size_t i = 0;
  while (i < words.size()) {
    const std::string &cmd = words[i++];
    Step s;
    if (cmd == "mousemove") s.kind = Step::move;
    else if (cmd == "click") s.kind = Step::click;
    else if (cmd == "mousedown") s.kind = Step::down;
    else if (cmd == "mouseup") s.kind = Step::up;
    else if (cmd == "key") s.kind = Step::key;
    else if (cmd == "keydown") s.kind = Step::key_down;
    else if (cmd == "keyup") s.kind = Step::key_up;
    else if (cmd == "type") s.kind = Step::type;
    else return false;
    while (i < words.size() && words[i].rfind("--", 0) == 0) {
      const std::string opt = words[i++];
      int v = 0;
      if (opt == "--sync" && s.kind == Step::move) {
        s.sync = true;
      } else if (opt == "--window" && s.kind == Step::move && i < words.size()) {
        char *end = nullptr;
        s.window = std::strtoul(words[i].c_str(), &end, 0);
        if (!end || *end || !s.window) return false;
        i++;
      } else if (opt == "--delay" && i < words.size() && whole_number(words[i], &v)) {
        s.delay_ms = v;
        i++;
      } else if (opt == "--repeat" && s.kind == Step::click && i < words.size() &&
                 whole_number(words[i], &v) && v > 0) {
        s.repeat = v;
        i++;
      } else {
        return false;
      }
    }
    if (s.kind == Step::move) {
      if (i + 2 > words.size() || !whole_number(words[i], &s.x) || !whole_number(words[i + 1], &s.y))
        return false;
      i += 2;
    } else if (s.kind == Step::click || s.kind == Step::down || s.kind == Step::up) {
      if (i >= words.size() || !whole_number(words[i], &s.button) || s.button < 1 || s.button > 5)
        return false;
      i++;
    } else {
      // The keys and the text take the rest of the words, as in the tool.
      s.keys.assign(words.begin() + (long)i, words.end());
      if (s.keys.empty()) return false;
      i = words.size();
    }
    steps->push_back(s);
  }
  return !steps->empty();
}

// A key to press: its code, and whether it needs Shift.
struct Press {
  KeyCode code;
  bool shift;
};

bool press_of(Display *dpy, KeySym sym, Press *p) {
  if (sym == NoSymbol) return false;
  int lo = 0, hi = 0;
  XDisplayKeycodes(dpy, &lo, &hi);
  // The keycode the server's map gives first, then any with the symbol at
  // its first or shifted level.
  const KeyCode first = XKeysymToKeycode(dpy, sym);
  for (int level = 0; level < 2; level++) {
    if (first && XkbKeycodeToKeysym(dpy, first, 0, level) == sym) {
      *p = {first, level == 1};
      return true;
    }
  }
  for (int level = 0; level < 2; level++)
    for (int kc = lo; kc <= hi; kc++)
      if (XkbKeycodeToKeysym(dpy, (KeyCode)kc, 0, level) == sym) {
        *p = {(KeyCode)kc, level == 1};
        return true;
      }
  return false;
}

KeySym sym_of_name(const std::string &name) {
  // The tool's short names of the modifiers.
  static const std::pair<const char *, const char *> aliases[] = {
      {"alt", "Alt_L"},     {"ctrl", "Control_L"}, {"control", "Control_L"},
      {"meta", "Meta_L"},   {"super", "Super_L"},  {"shift", "Shift_L"}};
  for (const auto &a : aliases)
    if (name == a.first) return XStringToKeysym(a.second);
  return XStringToKeysym(name.c_str());
}

// The presses of one key sequence ("ctrl+shift+Tab"), in order.
bool sequence_of(Display *dpy, const std::string &seq, std::vector<Press> *out) {
  size_t at = 0;
  for (;;) {
    const size_t plus = seq.find('+', at == seq.size() ? at : at + 1);
    const std::string name = seq.substr(at, plus == std::string::npos ? std::string::npos : plus - at);
    Press p{};
    if (!press_of(dpy, sym_of_name(name), &p)) return false;
    out->push_back(p);
    if (plus == std::string::npos) return true;
    at = plus + 1;
  }
}

// The presses of the text typed, one list a character.
bool text_of(Display *dpy, const std::string &text, std::vector<std::vector<Press>> *out) {
  for (unsigned char c : text) {
    KeySym sym = NoSymbol;
    if (c == '\n') sym = XK_Return;
    else if (c == '\t') sym = XK_Tab;
    else if (c >= 0x20 && c < 0x7f) sym = c;  // printable ASCII: the keysym is the code
    Press p{};
    if (!press_of(dpy, sym, &p)) return false;
    out->push_back({p});
  }
  return true;
}

void pause_ms(int ms) {
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Presses (down) or lets go (up) of a sequence's keys: down in order, up in
// the reverse; a key needing Shift gets it around itself.
void send_keys(Display *dpy, const std::vector<Press> &keys, bool down, bool up) {
  const KeyCode shift = XKeysymToKeycode(dpy, XK_Shift_L);
  if (down)
    for (const Press &p : keys) {
      if (p.shift) XTestFakeKeyEvent(dpy, shift, True, CurrentTime);
      XTestFakeKeyEvent(dpy, p.code, True, CurrentTime);
    }
  if (up)
    for (auto p = keys.rbegin(); p != keys.rend(); ++p) {
      XTestFakeKeyEvent(dpy, p->code, False, CurrentTime);
      if (p->shift) XTestFakeKeyEvent(dpy, shift, False, CurrentTime);
    }
}

bool pointer_at(Display *dpy, int *x, int *y) {
  Window root, child;
  int wx, wy;
  unsigned int mask;
  return XQueryPointer(dpy, DefaultRootWindow(dpy), &root, &child, x, y, &wx, &wy, &mask);
}

int Errors = 0;
int count_error(Display *, XErrorEvent *) {
  Errors++;
  return 0;
}

using StepKeys = std::vector<std::vector<std::vector<Press>>>;

// The keys of each step, looked up in the server's keyboard map before any
// is sent; false when one is not in it.
bool look_up(Display *dpy, const std::vector<Step> &steps, StepKeys *keys) {
  keys->assign(steps.size(), {});
  for (size_t i = 0; i < steps.size(); i++) {
    const Step &s = steps[i];
    if (s.kind == Step::type) {
      for (const std::string &t : s.keys)
        if (!text_of(dpy, t, &(*keys)[i])) return false;
    } else if (s.kind == Step::key || s.kind == Step::key_down || s.kind == Step::key_up) {
      for (const std::string &seq : s.keys) {
        (*keys)[i].emplace_back();
        if (!sequence_of(dpy, seq, &(*keys)[i].back())) return false;
      }
    }
  }
  return true;
}

bool run(Display *dpy, const std::vector<Step> &steps, const StepKeys &keys) {
  for (size_t i = 0; i < steps.size(); i++) {
    const Step &s = steps[i];
    switch (s.kind) {
      case Step::move: {
        int x = s.x, y = s.y;
        if (s.window) {
          Window child;
          if (!XTranslateCoordinates(dpy, (Window)s.window, DefaultRootWindow(dpy), s.x, s.y, &x, &y,
                                     &child))
            return false;
        }
        int x0 = -1, y0 = -1;
        pointer_at(dpy, &x0, &y0);
        XTestFakeMotionEvent(dpy, -1, x, y, CurrentTime);
        XSync(dpy, False);
        // As the tool's --sync: until the pointer has left where it was
        // (a move onto its own place is not waited for).
        if (s.sync && !(x0 == x && y0 == y)) {
          const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(patient_ms(15000));
          int px = x0, py = y0;
          while (pointer_at(dpy, &px, &py) && px == x0 && py == y0) {
            if (std::chrono::steady_clock::now() > until) return false;
            pause_ms(2);
          }
        }
        break;
      }
      case Step::click:
        // The tool's click: press, 12 ms, release, and 100 ms (or --delay)
        // after each, the last too: a click that came sooner after it on the
        // same list would make a double click of the two.
        for (int r = 0; r < s.repeat; r++) {
          XTestFakeButtonEvent(dpy, (unsigned)s.button, True, CurrentTime);
          XSync(dpy, False);
          pause_ms(12);
          XTestFakeButtonEvent(dpy, (unsigned)s.button, False, CurrentTime);
          XSync(dpy, False);
          pause_ms(s.delay_ms >= 0 ? s.delay_ms : 100);
        }
        break;
      case Step::down:
      case Step::up:
        XTestFakeButtonEvent(dpy, (unsigned)s.button, s.kind == Step::down, CurrentTime);
        XSync(dpy, False);
        break;
      case Step::key:
      case Step::key_down:
      case Step::key_up:
      case Step::type:
        // Half the delay after the presses of a key, half after its release.
        for (const std::vector<Press> &seq : keys[i]) {
          send_keys(dpy, seq, s.kind != Step::key_up, false);
          XSync(dpy, False);
          pause_ms(s.delay_ms / 2);
          send_keys(dpy, seq, false, s.kind != Step::key_down);
          XSync(dpy, False);
          pause_ms(s.delay_ms / 2);
        }
        break;
    }
  }
  return true;
}

}  // namespace

FakeInput fake_input(const std::string &display, const std::vector<std::string> &words) {
  std::vector<Step> steps;
  if (!parse(words, &steps)) return FakeInput::not_handled;
  Display *dpy = XOpenDisplay(display.empty() ? nullptr : display.c_str());
  if (!dpy) return FakeInput::failed;
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(dpy, &event, &error, &major, &minor)) {
    XCloseDisplay(dpy);
    return FakeInput::not_handled;
  }
  // A window gone (the frame of a "--window" move) fails the words instead
  // of ending the test program.  The handler is the process's, swapped only
  // for those words: a test's thread may send input while the client's
  // thread runs.
  const bool windows = std::any_of(steps.begin(), steps.end(), [](const Step &s) { return s.window != 0; });
  Errors = 0;
  XErrorHandler before = windows ? XSetErrorHandler(count_error) : nullptr;
  // Keys not in the keyboard's map are left to the tool, which maps them.
  StepKeys keys;
  const bool known = look_up(dpy, steps, &keys);
  bool ok = known && run(dpy, steps, keys);
  XSync(dpy, False);
  if (windows) {
    ok = ok && Errors == 0;
    XSetErrorHandler(before);
  }
  XCloseDisplay(dpy);
  if (!known) return FakeInput::not_handled;
  return ok ? FakeInput::done : FakeInput::failed;
}

}  // namespace qtest
