// The X side of the Xvfb kept for another test of the same program
// (harness.h): the state a new server starts in, noted once it is up, and
// the check that a server given up is back in it before it is lent again.
// Compiled into every program that links the X test support.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <map>
#include <string>
#include <vector>

#include "harness.h"

namespace {

struct Server_state {
  std::map<Atom, std::vector<unsigned char>> root_properties;  // type, format and bytes
  std::vector<KeySym> keysyms;
  std::vector<KeyCode> modifiers;
  int pointer_x = 0, pointer_y = 0;
  Window focus = PointerRoot;
  int focus_revert = RevertToPointerRoot;
  int saver[4] = {0, 0, 0, 0};  // time-out, interval, blanking, exposures
};

std::map<std::string, Server_state> Started;

int ignore_errors(Display *, XErrorEvent *) { return 0; }

std::vector<unsigned char> property_of(Display *dpy, Window w, Atom a) {
  Atom type = None;
  int format = 0;
  unsigned long n = 0, after = 0;
  unsigned char *data = nullptr;
  std::vector<unsigned char> v;
  if (XGetWindowProperty(dpy, w, a, 0, 1 << 20, False, AnyPropertyType, &type, &format, &n, &after,
                         &data) != Success)
    return v;
  const size_t unit = format == 32 ? sizeof(long) : format == 16 ? sizeof(short) : 1;
  v.assign(reinterpret_cast<unsigned char *>(&type), reinterpret_cast<unsigned char *>(&type + 1));
  v.push_back((unsigned char)format);
  if (data) v.insert(v.end(), data, data + n * unit);
  XFree(data);
  return v;
}

Server_state state_of(Display *dpy) {
  Server_state s;
  const Window root = DefaultRootWindow(dpy);
  int count = 0;
  if (Atom *atoms = XListProperties(dpy, root, &count)) {
    for (int i = 0; i < count; i++) s.root_properties[atoms[i]] = property_of(dpy, root, atoms[i]);
    XFree(atoms);
  }
  int lo = 0, hi = 0, per = 0;
  XDisplayKeycodes(dpy, &lo, &hi);
  if (KeySym *syms = XGetKeyboardMapping(dpy, (KeyCode)lo, hi - lo + 1, &per)) {
    s.keysyms.assign(syms, syms + (size_t)(hi - lo + 1) * per);
    XFree(syms);
  }
  if (XModifierKeymap *m = XGetModifierMapping(dpy)) {
    s.modifiers.assign(m->modifiermap, m->modifiermap + 8 * m->max_keypermod);
    XFreeModifiermap(m);
  }
  Window r, child;
  int wx, wy;
  unsigned int mask;
  XQueryPointer(dpy, root, &r, &child, &s.pointer_x, &s.pointer_y, &wx, &wy, &mask);
  XGetInputFocus(dpy, &s.focus, &s.focus_revert);
  XGetScreenSaver(dpy, &s.saver[0], &s.saver[1], &s.saver[2], &s.saver[3]);
  return s;
}

// Nothing a client left shows or holds: no mapped top-level window on the
// screen, no button or key down, no modifier locked or latched.  A window
// mapped wholly off the screen shows nothing (the toolkit's drag window,
// kept by the server after its client ended, stands at -100, -100).
bool nothing_left(Display *dpy) {
  const Window root = DefaultRootWindow(dpy);
  const int sw = DisplayWidth(dpy, DefaultScreen(dpy)), sh = DisplayHeight(dpy, DefaultScreen(dpy));
  Window r, parent, *children = nullptr;
  unsigned int n = 0;
  bool clear = XQueryTree(dpy, root, &r, &parent, &children, &n) != 0;
  for (unsigned int i = 0; clear && i < n; i++) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(dpy, children[i], &a) || a.map_state == IsUnmapped) continue;
    const int b = 2 * a.border_width;
    if (a.x + a.width + b > 0 && a.y + a.height + b > 0 && a.x < sw && a.y < sh) clear = false;
  }
  if (children) XFree(children);
  Window child;
  int x, y, wx, wy;
  unsigned int mask = 0;
  XQueryPointer(dpy, root, &r, &child, &x, &y, &wx, &wy, &mask);
  if (mask & (Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask)) clear = false;
  char keys[32];
  XQueryKeymap(dpy, keys);
  for (char k : keys)
    if (k) clear = false;
  XkbStateRec st;
  if (XkbGetState(dpy, XkbUseCoreKbd, &st) != Success || st.locked_mods || st.latched_mods ||
      st.locked_group || st.latched_group)
    clear = false;
  return clear;
}

// Back to the state started: the root properties clients added are
// removed and the pointer, focus and screen saver put back; false when
// something else differs.
bool back_to(Display *dpy, const Server_state &was) {
  if (!nothing_left(dpy)) return false;
  const Window root = DefaultRootWindow(dpy);
  Server_state now = state_of(dpy);
  if (now.keysyms != was.keysyms || now.modifiers != was.modifiers) return false;
  for (int i = 0; i < 4; i++)
    if (now.saver[i] != was.saver[i]) return false;
  for (const auto &p : was.root_properties) {
    auto it = now.root_properties.find(p.first);
    if (it == now.root_properties.end() || it->second != p.second) return false;
  }
  for (const auto &p : now.root_properties)
    if (!was.root_properties.count(p.first)) XDeleteProperty(dpy, root, p.first);
  XWarpPointer(dpy, None, root, 0, 0, 0, 0, was.pointer_x, was.pointer_y);
  XSetInputFocus(dpy, was.focus, was.focus_revert, CurrentTime);
  XResetScreenSaver(dpy);
  XSync(dpy, False);
  return nothing_left(dpy);
}

bool check_server(const std::string &display, bool started) {
  Display *dpy = XOpenDisplay(display.c_str());
  if (!dpy) return false;
  // A window may go while it is looked at (its client has just ended).
  XErrorHandler before = XSetErrorHandler(ignore_errors);
  // Whatever a client that just ended left is handled before the look.
  XSync(dpy, False);
  bool ok = true;
  if (started) {
    Started[display] = state_of(dpy);
  } else {
    auto it = Started.find(display);
    ok = it != Started.end() && back_to(dpy, it->second);
  }
  XCloseDisplay(dpy);
  XSetErrorHandler(before);
  return ok;
}

const bool Registered = (qtest::set_xvfb_check(check_server), true);

}  // namespace
