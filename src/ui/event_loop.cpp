// Event dispatch.  Owns the keyboard map, the Control/pause/synchronous
// flags, the space and Alt flags (written by the graphics input) and the
// loops.  Every key press and release dispatched through the
// toolkit on a display passes the dispatcher installed by
// event_loop_track_keys, which translates it and records the Control key's
// state before the toolkit's own dispatch; so every loop below (the main
// loop, drains, modal waits and the pause loop) translates keys without
// taking events out of the toolkit's hands, and every wait blocks in
// XtAppProcessEvent instead of spinning.
#include "ui/event_loop.h"

#include <poll.h>
#include <sys/select.h>

#include <X11/keysym.h>
#include <X11/Xutil.h>
#include <Xm/List.h>
#include <Xm/ScrollBar.h>
#include <Xm/ScrolledW.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>

#include <GL/gl.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/ccp.h"
#include "base/event_timer.h"
#include "base/waits.h"
#include "client/cases.h"
#include "client/conect.h"
#include "client/extdriver.h"
#include "model/anim_state.h"
#include "ui/general_windep.h"
#include "ui/mainwin_state.h"
#include "ui/textc_windep.h"
#include "ui/widgen.h"

const Keymap_rec Keymaptbl[KEYMAP_ROWS + 1] = {
    {XK_BackSpace, 8},     {XK_Tab, 9},           {XK_Linefeed, 10},    {XK_Return, 13},
    {XK_Escape, 27},       {XK_Delete, 127},      {XK_Alt_L, 7050},     {XK_Alt_R, 7050},
    {XK_Control_L, 7051},  {XK_Control_R, 7051},  {XK_F1, 7001},        {XK_F2, 7002},
    {XK_F3, 7003},         {XK_F4, 7004},         {XK_F5, 7005},        {XK_F6, 7006},
    {XK_F7, 7007},         {XK_F8, 7008},         {XK_F9, 7009},        {XK_F10, 7010},
    {XK_F11, 7011},        {XK_F12, 7012},        {XK_Left, 7101},      {XK_Right, 7102},
    {XK_Up, 7103},         {XK_Down, 7104},       {-9999, -9999}};

int Quivane_cntrlkey_down = 0;
int Quivane_spacekey_down = 0;
int Quivane_altkey_down = 0;
int Pause_gwin = 0;
int Synchronize_state = 0;

#define LOOKUP_TEXT 20

int key_code_from_lookup(KeySym keysym, int nchars, const char *chars, int *code) {
  if (keysym >= 32 && keysym <= 126 && nchars > 0) {
    *code = (unsigned char)chars[0];
    return 1;
  }
  for (int i = 0; Keymaptbl[i].keysym != -9999; i++) {
    if ((KeySym)Keymaptbl[i].keysym == keysym) {
      *code = Keymaptbl[i].code;
      return 1;
    }
  }
  return -1;
}

void modifier_keys_from_state(unsigned int state) {
  Quivane_cntrlkey_down = (state & ControlMask) ? 1 : 0;
  Quivane_altkey_down = (state & Mod1Mask) ? 1 : 0;
}

int decipher_this_keyboard_event(XKeyEvent event, int *code) {
  // The modifiers held are the event's own: a release that reached another
  // window (a dialog's text field, another program) leaves no key "down".
  modifier_keys_from_state(event.state);
  char chars[LOOKUP_TEXT];
  KeySym keysym = NoSymbol;
  int n = XLookupString(&event, chars, sizeof chars, &keysym, nullptr);
  return key_code_from_lookup(keysym, n, chars, code);
}

// Translation and Control tracking of one key event; the event itself is
// left untouched for its dispatch.
static void track_key_event(XEvent *ev) {
  if (ev->type != KeyPress && ev->type != KeyRelease) return;
  int code = 0;
  if (decipher_this_keyboard_event(ev->xkey, &code) != 1) return;
  // The state is the one before the event: the modifier key itself
  // changes it.
  if (code == KEY_CODE_CONTROL) Quivane_cntrlkey_down = ev->type == KeyPress ? 1 : 0;
  if (code == KEY_CODE_ALT) Quivane_altkey_down = ev->type == KeyPress ? 1 : 0;
}

static XtEventDispatchProc Default_dispatcher = nullptr;

// Home and End (Shift extends the selection, Control goes to the text's
// start or end) pressed while a text field or text has the keyboard focus
// move its caret.  A scrolled area that scrolls its work area grabs those
// keys from every widget inside it to scroll itself to an edge, so in a
// field of a quick panel or an editor the caret stayed put and the area
// jumped away; the key is given to the field's own action here instead.
// True when the key was handled so.
static bool line_key_to_text(XEvent *ev) {
  if (ev->type != KeyPress) return false;
  const KeySym sym = XLookupKeysym(&ev->xkey, 0);
  const bool end = sym == XK_End;
  if (!end && sym != XK_Home) return false;
  Widget w = XtWindowToWidget(ev->xkey.display, ev->xkey.window);
  Widget focus = w ? XmGetFocusWidget(w) : nullptr;
  if (!focus || !XtIsSensitive(focus)) return false;
  const bool field = XmIsTextField(focus);
  if (!field && !XmIsText(focus)) return false;
  const bool whole = !field && (ev->xkey.state & ControlMask);
  const char *action = whole ? (end ? "end-of-file" : "beginning-of-file")
                             : (end ? "end-of-line" : "beginning-of-line");
  String extend = const_cast<char *>("extend");
  const bool shift = ev->xkey.state & ShiftMask;
  XtCallActionProc(focus, action, ev, shift ? &extend : nullptr, shift ? 1 : 0);
  return true;
}

// A Control+letter (or other printing key) pressed in a text field or text
// would be inserted as a control character, invisible or shown as a box,
// that then spoils the number or the line the field holds: no binding of
// the toolkit's takes those keys.  Control+A and Control+E take the caret
// to the start and the end of the line, as in a shell's line editing; the
// others insert nothing.  Control with Space, slash or backslash keeps its
// own bindings (marking and selecting).  True when the key was handled so.
static bool control_key_to_text(XEvent *ev) {
  if (ev->type != KeyPress) return false;
  const unsigned int state = ev->xkey.state;
  if (!(state & ControlMask) || (state & Mod1Mask)) return false;
  const KeySym sym = XLookupKeysym(&ev->xkey, 0);
  if (sym <= XK_space || sym > XK_asciitilde || sym == XK_slash || sym == XK_backslash)
    return false;
  Widget w = XtWindowToWidget(ev->xkey.display, ev->xkey.window);
  Widget focus = w ? XmGetFocusWidget(w) : nullptr;
  if (!focus || !XtIsSensitive(focus) || !(XmIsTextField(focus) || XmIsText(focus)))
    return false;
  if (sym == XK_a || sym == XK_e) {
    String extend = const_cast<char *>("extend");
    const bool shift = state & ShiftMask;
    XtCallActionProc(focus, sym == XK_a ? "beginning-of-line" : "end-of-line", ev,
                     shift ? &extend : nullptr, shift ? 1 : 0);
  }
  return true;
}

static Boolean key_dispatcher(XEvent *ev) {
  track_key_event(ev);
  if (line_key_to_text(ev) || control_key_to_text(ev)) return True;
  return Default_dispatcher ? Default_dispatcher(ev) : False;
}

// The mouse wheel (buttons 4 and 5; with Shift, or buttons 6 and 7,
// sideways) over the contents of a scrolled area scrolls the nearest area
// around the pointer that can scroll that way, by three of its steps (at
// least an eighth of what it shows).  The toolkit's lists, texts and
// scroll bars take the wheel themselves, and are left to it while they
// have more to show; every other widget (labels, buttons, fields and forms
// of a panel or an editor section) swallowed it.  True when the wheel was
// taken so.
static Widget scroll_bar_of(Widget area, bool sideways) {
  Widget bar = nullptr;
  XtVaGetValues(area, sideways ? XmNhorizontalScrollBar : XmNverticalScrollBar, &bar, nullptr);
  if (!bar || !XtIsManaged(bar)) return nullptr;
  int size = 0, min = 0, max = 0;
  XtVaGetValues(bar, XmNsliderSize, &size, XmNminimum, &min, XmNmaximum, &max, nullptr);
  return max - min > size ? bar : nullptr;  // null: all of it shows
}

static bool wheel_to_scrolled_area(XEvent *ev) {
  if (ev->type != ButtonPress) return false;
  const unsigned int button = ev->xbutton.button;
  if (button < Button4 || button > 7) return false;
  Widget w = XtWindowToWidget(ev->xbutton.display, ev->xbutton.window);
  const bool sideways = button > Button5 || (ev->xbutton.state & ShiftMask);
  const bool back = button == Button4 || button == 6;
  if (w && (XmIsList(w) || XmIsText(w) || XmIsScrollBar(w))) {
    // Its own area, if it has one that can scroll, is the toolkit's.
    Widget own = XtParent(w);
    if (!own || !XmIsScrolledWindow(own) || scroll_bar_of(own, sideways)) return false;
    w = XtParent(own);
  }
  for (; w && !XtIsShell(w); w = XtParent(w)) {
    if (!XmIsScrolledWindow(w) || !XtIsSensitive(w)) continue;
    Widget bar = scroll_bar_of(w, sideways);
    if (!bar) continue;  // an area around it may scroll
    int value = 0, size = 0, step = 0, page = 0, min = 0, max = 0;
    XmScrollBarGetValues(bar, &value, &size, &step, &page);
    XtVaGetValues(bar, XmNminimum, &min, XmNmaximum, &max, nullptr);
    int by = 3 * step;
    if (by < size / 8) by = size / 8;
    if (by < 1) by = 1;
    int to = value + (back ? -by : by);
    if (to < min) to = min;
    if (to > max - size) to = max - size;
    if (to != value) XmScrollBarSetValues(bar, to, size, step, page, True);
    return true;
  }
  return false;
}

static Boolean button_dispatcher(XEvent *ev) {
  if (wheel_to_scrolled_area(ev)) return True;
  return Default_dispatcher ? Default_dispatcher(ev) : False;
}

void event_loop_track_keys(Display *dpy) {
  if (!dpy) return;
  XtEventDispatchProc old = XtSetEventDispatcher(dpy, KeyPress, key_dispatcher);
  if (old != key_dispatcher) Default_dispatcher = old;
  XtSetEventDispatcher(dpy, KeyRelease, key_dispatcher);
  XtSetEventDispatcher(dpy, ButtonPress, button_dispatcher);
}

void (*Main_loop_after_event)() = nullptr;

void main_event_loop() {
  for (;;) {
    XtAppProcessEvent(App_con, XtIMAll);
    if (Main_loop_after_event) Main_loop_after_event();
  }
}

void check_xevents(XtAppContext app, int mode) {
  if (!app) return;
  if (mode == 3) {
    while (XtAppPending(app)) XtAppProcessEvent(app, XtIMAll);
  } else if (mode == 5) {
    Xproc_done = 0;
    while (!Xproc_done) XtAppProcessEvent(app, XtIMAll);
    Xproc_done = 0;
  } else {
    while (Pause_gwin) XtAppProcessEvent(app, XtIMAll);
  }
}

static int motif_drain_events() {
  if (!App_con) return 0;
  check_xevents(App_con, 3);
  return 1;
}

// Predicate of the key queue: a key press or release of one window.
static Bool is_key_of_window(Display *, XEvent *ev, XPointer arg) {
  Window win = *reinterpret_cast<Window *>(arg);
  return (ev->type == KeyPress || ev->type == KeyRelease) && ev->xkey.window == win;
}

int inque_keyboard_event(Window win, int *code, int *kind, int dpy_index) {
  Display *dpy = Dpys[dpy_index];
  if (!dpy) return 0;
  XEvent ev;
  if (!XCheckIfEvent(dpy, &ev, is_key_of_window, reinterpret_cast<XPointer>(&win))) return 0;
  *kind = ev.type;
  return decipher_this_keyboard_event(ev.xkey, code) == 1 ? 1 : -1;
}

int process_keyboard_events(Window win, int *code, int *kind, int dpy_index) {
  if (!App_con || !XtAppPending(App_con)) return 0;
  return inque_keyboard_event(win, code, kind, dpy_index);
}

// Switches key auto-repeat on every open display: a key macro whose key may
// not repeat plays once however long its key is held.
static int motif_key_repeat(int on) {
  int switched = 0;
  for (Display *dpy : Dpys) {
    if (!dpy) continue;
    if (on)
      XAutoRepeatOn(dpy);
    else
      XAutoRepeatOff(dpy);
    XFlush(dpy);
    switched = 1;
  }
  return switched;
}

static void send_with_focus(Widget target, Widget focus_subtree, XEvent *ev, long mask,
                            int dpy_index) {
  if (focus_subtree) XtSetKeyboardFocus(focus_subtree, target);
  XSendEvent(Dpys[dpy_index], XtWindow(target), False, mask, ev);
  if (focus_subtree) XtSetKeyboardFocus(focus_subtree, None);
}

// A synthetic event of type for win, marked as sent; other fields zero.
static XEvent synthetic_event(int type, Display *dpy, Window win) {
  XEvent ev;
  memset(&ev, 0, sizeof ev);
  ev.xany.type = type;
  ev.xany.send_event = True;
  ev.xany.display = dpy;
  ev.xany.window = win;
  return ev;
}

int sendnoopevent_windep(Widget target, Widget focus_subtree, int dpy_index) {
  Display *dpy = Dpys[dpy_index];
  if (!dpy || !target || !XtIsRealized(target)) return 1;
  XEvent ev = synthetic_event(KeyPress, dpy, XtWindow(target));
  ev.xkey.root = DefaultRootWindow(dpy);
  ev.xkey.state = ShiftMask | LockMask;
  ev.xkey.keycode = XKeysymToKeycode(dpy, XK_Return);
  ev.xkey.same_screen = True;
  send_with_focus(target, focus_subtree, &ev, KeyPressMask | KeyReleaseMask, dpy_index);
  return 1;
}

int sendcmdnoopevent() { return sendnoopevent_windep(Main_menubar, Command_dialog, 0); }

int noopint() { return 1; }

void setsecondary_graphicswin_pos(int width, int height, int x, int y) {
  Widgen_rec &r = Widgen_tbl[WIDGEN_DETACHED_ROW];
  if (width != -1) r.width = width;
  if (height != -1) r.height = height;
  if (x != -1) r.x = x;
  if (y != -1) r.y = y;
}

void getsecondary_graphicswin_pos(int *width, int *height, int *x, int *y) {
  const Widgen_rec &r = Widgen_tbl[WIDGEN_DETACHED_ROW];
  if (width) *width = r.width;
  if (height) *height = r.height;
  if (x) *x = r.x;
  if (y) *y = r.y;
}

void synchronous_events(int state) {
  for (Display *dpy : Dpys)
    if (dpy) XSynchronize(dpy, state ? True : False);
  Synchronize_state = state;
  if (state) fprintf(stderr, "*********SYNCHRONIZATION IS ON BY ROUTINE!!!!!*********\n");
}

int end_keyboard_event_que(Window win, int dpy_index) {
  if (Dpys[dpy_index] && win) XSelectInput(Dpys[dpy_index], win, 0);
  return 1;
}

int empty_keyboard_event() { return 1; }

#define SPACE_BAR_KEYCODE 90

int getkeybutton(int character, int dpy_index) {
  if (character != ' ') {
    fprintf(stderr, "getkeybutton: character not implemented.\n");
    return 0;
  }
  if (!Dpys[dpy_index]) return 0;
  char keys[32];
  XQueryKeymap(Dpys[dpy_index], keys);
  return keys[SPACE_BAR_KEYCODE / 8] & (1 << (SPACE_BAR_KEYCODE % 8));
}

int sendexposureevent(Widget w, int, int dpy_index) {
  Display *dpy = Dpys[dpy_index];
  Window win = w ? (XtIsRealized(w) ? XtWindow(w) : 0) : Gwxmain[0];
  if (!dpy || !win) return 1;
  XEvent ev = synthetic_event(Expose, dpy, win);
  ev.xexpose.width = 100;
  ev.xexpose.height = 100;
  XSendEvent(dpy, win, False, ExposureMask, &ev);
  return 1;
}

int sendbutreleaseevent(Widget w, Widget focus_subtree, int dpy_index) {
  Display *dpy = Dpys[dpy_index];
  if (!dpy || !w || !XtIsRealized(w)) return 1;
  XEvent ev = synthetic_event(ButtonRelease, dpy, XtWindow(w));
  ev.xbutton.root = DefaultRootWindow(dpy);
  ev.xbutton.state = Button1Mask;
  ev.xbutton.button = Button1;
  ev.xbutton.same_screen = True;
  send_with_focus(w, focus_subtree, &ev, ButtonReleaseMask, dpy_index);
  return 1;
}

// One event, input or timer, dispatched while waiting (a paused command file).
static int motif_wait_event() {
  if (!App_con || !Command_dialog) return 0;
  XtAppProcessEvent(App_con, XtIMAll);
  return 1;
}

// After a driven line: three no-op events go through the X server with the
// first display synchronous, so that what the line changed is drawn before
// the driver gets its answer.  Synchronisation is switched quietly here.
static int motif_settle() {
  if (!Command_dialog || Synchronize_state || !Dpys[0]) return 1;
  XSynchronize(Dpys[0], True);
  for (int i = 0; i < 3; i++) sendcmdnoopevent();
  XSynchronize(Dpys[0], False);
  return 1;
}

static int motif_noop_event() { return sendcmdnoopevent(); }

static void (*Watch_ready[FD_SETSIZE])();  // what to call when a watched descriptor is readable

static void watched_inputCB(XtPointer client, int *, XtInputId *) {
  long fd = reinterpret_cast<long>(client);
  if (fd >= 0 && fd < FD_SETSIZE && Watch_ready[fd]) Watch_ready[fd]();
}

static int motif_watch(int fd, void (*ready)(), unsigned long *id) {
  if (!App_con || fd < 0 || fd >= FD_SETSIZE || !ready) return 0;
  Watch_ready[fd] = ready;
  *id = XtAppAddInput(App_con, fd, (XtPointer)XtInputReadMask, watched_inputCB,
                      reinterpret_cast<XtPointer>(static_cast<long>(fd)));
  return 1;
}

static int motif_unwatch(unsigned long id) {
  XtRemoveInput(static_cast<XtInputId>(id));
  return 1;
}

// What the timers call, by slot: a function has one slot, however many of
// its timers are pending.
static void (*Timer_fire[8])();

static void timerCB(XtPointer client, XtIntervalId *) {
  const long slot = reinterpret_cast<long>(client);
  if (slot >= 0 && slot < 8 && Timer_fire[slot]) Timer_fire[slot]();
}

// A one-shot Xt timer that calls fire (see base/event_timer.h).
static int motif_timer(int ms, void (*fire)()) {
  if (!App_con || !fire) return 0;
  long slot = 0;
  while (slot < 8 && Timer_fire[slot] && Timer_fire[slot] != fire) slot++;
  if (slot == 8) return 0;
  Timer_fire[slot] = fire;
  XtAppAddTimeOut(App_con, (unsigned long)(ms < 0 ? 0 : ms), timerCB,
                  reinterpret_cast<XtPointer>(slot));
  return 1;
}

// ---- waiting for a reply --------------------------------------------------------

// Pointer, key and crossing events: dropped while a reply is awaited, as a
// busy window drops them, so that no callback starts another exchange.
// A button's release is kept and handled once the reply is in: dropped, it
// left the widget that took the press holding it (a slider's trough kept
// stepping the thumb for ever).  While a keyframe run is under way its keys
// are kept too: the run looks for its stop key between frames, and a run
// over transient data spends most of its time waiting for the servers.
static bool input_event(const XEvent &ev) {
  switch (ev.type) {
    case ButtonPress: case ButtonRelease: case KeyPress: case KeyRelease: case MotionNotify:
    case EnterNotify: case LeaveNotify:
      return true;
    default:
      return false;
  }
}

// The case whose server answers on channel ch, -1 none.
static int case_of_channel(int ch) {
  for (int c = 0; c < MAX_CASES; c++)
    if (Case_info[c].active && Isockt[c] == ch) return c;
  return -1;
}

// The status area says what is awaited, for how long, and how to stop, in
// as many characters of the menu font as it holds.
static void show_reply_wait(int ch, double since) {
  const int c = case_of_channel(ch);
  int columns = 0;
  if (Main_status && Menu_font_width > 0) {
    Dimension width = 0;
    XtVaGetValues(Main_status, XmNwidth, &width, nullptr);
    columns = ((int)width - 2) / Menu_font_width;
  }
  set_working(reply_wait_text(c >= 0 ? Case_info[c].name : "?", ccp_request_name(ch),
                              (int)(now_seconds() - since), columns)
                  .c_str());
}

// The first byte of a server's reply awaited in the event loop instead of
// a blocking read: the windows repaint (exposes, resizes and maps are
// dispatched) and a new command driver is greeted, until fd is readable.
// A line from the driver link stays queued on its link and is handled by
// the event loop once the exchange under way is over, so that no line
// starts an exchange in the middle of another one.  While a GL display
// list is being compiled nothing is drawn.  After a second the status area
// shows the request and the time waited, once a second; Escape (the one
// key taken meanwhile) stops waiting: -1.  At limit_ms (>= 0): 0.
static int motif_reply_wait(int fd, int ch, int limit_ms) {
  const double since = now_seconds();
  bool shown = false;
  int result = 1;
  std::vector<XEvent> releases;  // kept for after the wait, in order (a run's keys too)
  for (;;) {
    GLint compiling = 0;
    if (gwin_gl_ready()) glGetIntegerv(GL_LIST_INDEX, &compiling);
    struct pollfd p[MAX_DISPLAYS + 2];
    int n = 0;
    bool stop = false;
    p[n++] = {fd, POLLIN, 0};
    for (int d = 0; d < MAX_DISPLAYS && !compiling; d++) {
      Display *dpy = Dpys[d];
      if (!dpy) continue;
      while (XEventsQueued(dpy, QueuedAfterReading) > 0) {
        XEvent ev;
        XNextEvent(dpy, &ev);
        if (!input_event(ev))
          XtDispatchEvent(&ev);
        else if (ev.type == KeyPress && XLookupKeysym(&ev.xkey, 0) == XK_Escape)
          stop = true;
        else if (ev.type == ButtonRelease ||
                 (Ani_is_running && (ev.type == KeyPress || ev.type == KeyRelease)))
          releases.push_back(ev);
      }
      XFlush(dpy);
      p[n++] = {ConnectionNumber(dpy), POLLIN, 0};
    }
    if (stop) {
      result = -1;
      break;
    }
    const double waited_ms = (now_seconds() - since) * 1000;
    if (limit_ms >= 0 && waited_ms >= limit_ms) {
      result = 0;
      break;
    }
    // Woken once a second to tell the time waited, and at the limit.
    int timeout = 1000 - (int)waited_ms % 1000;
    if (limit_ms >= 0 && limit_ms - waited_ms < timeout) timeout = (int)(limit_ms - waited_ms) + 1;
    const int listener = connect_extcmddriver_listener_fd();
    if (listener >= 0) p[n++] = {listener, POLLIN, 0};
    const int r = poll(p, (nfds_t)n, timeout);
    if (r < 0 && errno != EINTR) break;
    if (r > 0 && p[0].revents) break;
    if (r > 0 && listener >= 0 && p[n - 1].revents) connect_extcmddriver_accept();
    if (now_seconds() - since >= 1.0 && !compiling) {
      show_reply_wait(ch, since);
      shown = true;
    }
  }
  if (shown) unset_working();
  // Put back at the head of their display's queue, the first one last.
  for (auto e = releases.rbegin(); e != releases.rend(); ++e) XPutBackEvent(e->xany.display, &*e);
  return result;
}

void event_loop_screen(Screen_ops *ops) {
  ccp_set_reply_wait(motif_reply_wait);
  ops->drain_events = motif_drain_events;
  ops->wait_event = motif_wait_event;
  ops->settle = motif_settle;
  ops->noop_event = motif_noop_event;
  ops->watch = motif_watch;
  ops->unwatch = motif_unwatch;
  Event_timer_service = motif_timer;
  ops->key_repeat = motif_key_repeat;
}
