// The interaction loop (see movmnt.h).  Owns Interaction_nesting and the
// two hook tables; the run state lives on the stack of one movmnt call and
// is gone when it returns.  The loop polls; while nothing is held, moving or
// animating it waits on the display for up to MOVMNT_IDLE_WAIT_MS between
// cycles, so an idle run costs next to nothing.  Every idle and animating
// cycle first serves the command driver's link, the listener for the next
// driver and the timers.
#include "interact/movmnt.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/ccp.h"
#include "base/run_ending.h"
#include "base/screen.h"
#include "client/cmd_play.h"
#include "client/command_dlog.h"
#include "client/extdriver.h"
#include "client/interf_settings.h"
#include "client/testcmd.h"
#include "flow/anim_trace.h"
#include "interact/cursor_tool.h"
#include "interact/hum_panel.h"
#include "interact/mouse_roles.h"
#include "interact/stereo.h"
#include "model/anim_state.h"
#include "model/realtime.h"
#include "parts/part_list_ops.h"
#include "query/probe.h"
#include "render/animation_clock.h"
#include "render/disobj.h"
#include "render/display.h"
#include "render/hidden_line.h"
#include "render/redraw.h"
#include "render/transparent.h"
#include "view/frame_logic.h"
#include "view/frames.h"
#include "view/observer.h"
#include "view/viewer_state.h"
#include "view/viewport_images.h"
#include "view/viewport_redraw.h"
#include "view/viewport_select.h"
#include "view/viewports.h"

int Interaction_nesting = 0;
Movmnt_windep_rec Movmnt_windep = {};
Movmnt_tool_hooks_rec Movmnt_tool_hooks = {};

static int Continue_presses = 0;  // presses of the presentation continue box in this program

// The held-modifier flags of the window system, or the loop's own.
static int Modifier_fallback[3];
static int &modifier(int *flag, int k) { return flag ? *flag : Modifier_fallback[k]; }
static int &cntrl_held() { return modifier(Movmnt_windep.cntrlkey_down, 0); }
static int &alt_held() { return modifier(Movmnt_windep.altkey_down, 1); }
static int &space_held() { return modifier(Movmnt_windep.spacekey_down, 2); }

// Key codes of the loop.
enum {
  KEY_CTRL_P = 16,
  KEY_SPACE = 32,
  KEY_P_UPPER = 80,
  KEY_P = 112,
  KEY_ESC = 27,
  KEY_DELETE = 127,
  KEY_F1 = 7001,
  KEY_F4 = 7004,
  KEY_F5 = 7005,
  KEY_F8 = 7008,
  KEY_F9 = 7009,
  KEY_F10 = 7010,
  KEY_F11 = 7011,
  KEY_F12 = 7012,
  KEY_ALT = 7050,
  KEY_CONTROL = 7051,
  KEY_MIDDLE_BUTTON = 7122,
  KEY_RIGHT_BUTTON = 7123,
};

namespace {

enum Cycle_result { CYCLE_GO, CYCLE_RESTART, CYCLE_END };

struct Run {
  Interaction_state s;
  int query_action = 0, query_method = 1;
  int last_query_x = -1, last_query_y = -1;
  int dragged = 0;  // the previous poll cycle dragged
  int x = 0, y = 0;  // pointer of the cycle
};

int windep_ready() {
  const Movmnt_windep_rec &w = Movmnt_windep;
  return w.pointer && w.peek && w.take && w.next_key && w.drain;
}

void status(const char *text) {
  if (Movmnt_windep.status) Movmnt_windep.status(text);
}

// The 6-D device in place of the mouse: its buttons as buttons 1 to 3, its
// cross's window position as the pointer, its position, rotation and zoom
// values into the run state.
void read_device(Run *r) {
  Interaction_state &s = r->s;
  int x = 0, y = 0, z = 0;
  get_6d_input_values(&x, &y, &z, &s.device_rot[0], &s.device_rot[1], &s.device_rot[2],
                      &s.valuator, &s.b1, &s.b2, &s.b3);
  s.device[0] = (float)x / 1024.0f;
  s.device[1] = (float)y / 1024.0f;
  s.device[2] = (float)z / 1024.0f;
  screen_coords_for_6D_input(&r->x, &r->y, 0);
}

void read_pointer(Run *r) {
  Interaction_state &s = r->s;
  s.b1 = s.b2 = s.b3 = 0;
  if (Input_6d) {
    read_device(r);
    return;
  }
  Movmnt_windep.pointer(&s.b1, &s.b2, &s.b3, &r->x, &r->y);
}

// The device's zoom value asks for a zoom.
int valuator_pushed(const Interaction_state &s) {
  return Input_6d && std::fabs(s.valuator) > USRDEF_VALUATOR_DEAD;
}

void read_bounds(Interaction_state *s) {
  if (Stereo_mode && !Stereo_in_window) {
    int w = 0, h = 0;
    screen_size(Dpy_input, &w, &h);
    s->x0 = 0, s->x1 = w, s->y0 = 0, s->y1 = 491;
    return;
  }
  grasal(&s->x0, &s->x1, &s->y0, &s->y1, Dpy_input, 0);
}

void normalise(const Interaction_state &s, int x, int y, float *fx, float *fy) {
  const float w = (float)(s.x1 - s.x0), h = (float)(s.y1 - s.y0);
  *fx = w > 0.0f ? (float)(x - s.x0) / w : 0.0f;
  *fy = h > 0.0f ? (float)(y - s.y0) / h : 0.0f;
}

// The normalised position of the cycle: the device's while it is on, else
// the pointer's.
void position_of_cycle(const Interaction_state &s, int x, int y, float *fx, float *fy,
                       float *fz) {
  if (Input_6d) {
    *fx = s.device[0], *fy = s.device[1], *fz = s.device[2];
    return;
  }
  normalise(s, x, y, fx, fy);
  *fz = 0.0f;
}

int frame_local(const Interaction_state &s) { return Current_mode == 2 && s.target == 1; }

void read_frame_selection(Interaction_state *s) {
  static int list[MAX_FRAMES];
  int count = 0;
  current_selected_frames(&count, list, 0);
  s->frames.assign(list, list + (count > 0 ? count : 0));
  s->picked_frame = s->frames.empty() ? 0 : s->frames[0];
}

// The transforms a drag starts from (the selected frames' with the local
// target in the frame-editing mode).
void snapshot_transforms(Interaction_state *s) {
  if (frame_local(*s)) {
    const int n = (int)s->frames.size();
    std::vector<std::array<float, 16>> scale(n);
    s->frame_rot_snap.assign(n, {});
    s->frame_trans_snap.assign(n, {});
    s->frame_ctm_snap.assign(n, {});
    if (n == 0) return;
    local_ctm_transforms(reinterpret_cast<float(*)[16]>(scale.data()),
                         reinterpret_cast<float(*)[16]>(s->frame_rot_snap.data()),
                         reinterpret_cast<float(*)[16]>(s->frame_trans_snap.data()), n,
                         s->frames.data(), 0);
    local_current_ctm(reinterpret_cast<float(*)[16]>(s->frame_ctm_snap.data()), n,
                      s->frames.data(), 0);
    return;
  }
  ctm_transforms(s->snap_scale, s->snap_rotation, s->snap_translation, 0);
}

// The redraw of idle and end-of-drag work: the current viewport alone, or all.
void redraw_current_or_all(const Interaction_state &s, int all) {
  if (all)
    viewports_display_nocopy();
  else if (Stereo_mode)
    display_all_stereo(s.look_at, s.look_from, s.distance, s.ctm, s.view, s.angle);
  else
    display_all();
}

// The loop ends on a window event or Esc: everything a run leaves behind is
// put back.  with_spin records the spin line of a spinning run.
void end_run(Run *r, int with_spin) {
  Interaction_state &s = r->s;
  current_ctm(s.ctm, 1);
  if (s.action == 5 || s.saved_action == 5) end_band(5);
  // A two-point band still waiting for its drag ends without setting the plane.
  if (s.two_point_band) end_band(ACTION_TWO_POINT_BAND);
  s.two_point_band = 0;
  if (with_spin) interaction_spin_record_end(&s);
  Interaction_nesting--;
  status(nullptr);
}

// Switches to the viewport under (x, y) when it is not current.
void follow_pointer_viewport(Run *r, int x, int y) {
  Interaction_state &s = r->s;
  int v = Viewport_current;
  float aspect = s.aspect, rw = s.rw, rh = s.rh;
  get_current_viewport(x, y, &v, &aspect, &rw, &rh, 0);
  s.aspect = aspect, s.rw = rw, s.rh = rh;
  if (v != Viewport_current) switch_interaction_viewport(v, &s);
}

void clear_key_rotation(Interaction_state *s) {
  Interactive_rot_x = Interactive_rot_y = Interactive_rot_z = 0.0f;
  s->rx = s->ry = s->rz = 0.0f;
  s->plane_rot[0] = s->plane_rot[1] = s->plane_rot[2] = 0.0f;
  s->key_rotation_pending = 0;
}

void pick(Run *r, int toggles) {
  if (Movmnt_tool_hooks.pick) Movmnt_tool_hooks.pick(r->x, r->y, toggles, &r->s);
}

// A key macro for code; CYCLE_RESTART when one played.
Cycle_result macro(Run *r, int code) {
  int handled = 0;
  check_macro(code, &r->s.action, &r->s.saved_action, &handled);
  return handled ? CYCLE_RESTART : CYCLE_GO;
}

void delete_key(Interaction_state *s) {
  if (Current_mode != 2) {
    part_delete_from_list(1);
    return;
  }
  frame_delete(0, (int)s->frames.size(), s->frames.data());
  read_frame_selection(s);
}

Cycle_result key_event(Run *r, int code, int kind) {
  Interaction_state &s = r->s;
  const int press = kind == 2;
  if (press && code == KEY_ESC) {
    end_run(r, 0);
    return CYCLE_END;
  }
  if (code == KEY_ALT) alt_held() = press;
  if (code == KEY_CONTROL) cntrl_held() = press;
  if (code == KEY_SPACE) space_held() = press;
  clear_key_rotation(&s);
  if (code == KEY_ALT || code == KEY_CONTROL || code == KEY_SPACE) return CYCLE_GO;
  if (!press) {
    if (code == KEY_F9) {
      process_full_screen_cmd(!Full_screen_mode);
      s.redraw_needed = 1;
      if (Movmnt_windep.gl_current) Movmnt_windep.gl_current();
    } else if (code == KEY_F10 || code == KEY_F11) {
      modify_stereo_seperation(code);
      s.redraw_needed = 1;
    } else if (code == KEY_F12) {
      const int was = Stereo_mode;
      process_stereo_cmd(!Stereo_mode);
      s.redraw_needed = 1;
      if (Movmnt_windep.gl_current) Movmnt_windep.gl_current();
      if (!Stereo_in_window && Stereo_mode != was) s.rw *= Stereo_mode ? 0.5f : 2.0f;
    }
    return CYCLE_GO;
  }
  if ((code == KEY_P || code == KEY_P_UPPER || code == KEY_CTRL_P) && Current_mode != 2 &&
      P_Key_Setting == MOUSE_ROLE_PICK) {
    read_pointer(r);
    pick(r, 1);
    Movmnt_windep.drain(1);
    return CYCLE_GO;
  }
  if (code == KEY_DELETE) {
    delete_key(&s);
    return CYCLE_GO;
  }
  if (code >= KEY_F1 && code < KEY_F4) {
    if (s.action != 0) return CYCLE_GO;
    const float angle = cntrl_held() ? -45.0f : 45.0f;
    const int axis = code - KEY_F1;
    (&s.rx)[axis] = angle;
    s.plane_rot[axis] = angle;
    s.key_rotation_pending = 1;
    s.rotation_by_key = 1;
    return CYCLE_GO;
  }
  if (code == KEY_F4) {
    interaction_spin_key(&s);
    return CYCLE_GO;
  }
  if (code >= KEY_F5 && code <= KEY_F8) {
    static const int slot[4] = {0, 1, 2, 9};
    read_pointer(r);
    interaction_stored_view(slot[code - KEY_F5], r->x, r->y, &s);
    return CYCLE_GO;
  }
  if (code == KEY_F9 || (code > KEY_F9 && code <= KEY_F12)) return CYCLE_GO;
  s.key_rotation_pending = 0;
  current_ctm(s.ctm, 1);
  return macro(r, code);
}

// The button's role setting (1 left, 2 middle, 3 right).
int button_setting(int button) {
  return button == 1 ? Left_Mouse_Setting : button == 2 ? Middle_Mouse_Setting : Right_Mouse_Setting;
}

// At most one pending event of the display; a device pick request counts
// as a press of a pick button.
Cycle_result handle_event(Run *r) {
  Interaction_state &s = r->s;
  if (s.device_pick) {
    s.device_pick = 0;
    s.handle = 1;
    s.key_rotation_pending = 0;
    current_ctm(s.ctm, 1);
    if (Current_mode != 2) pick(r, 0);
    return CYCLE_GO;
  }
  Movmnt_event ev;
  if (!Movmnt_windep.peek(&ev)) return CYCLE_GO;
  s.handle = 1;
  s.redraw_needed = 1;  // what the event leads to may change the scene under the device's cross
  switch (ev.kind) {
    case MOVMNT_EV_ENTER_GWIN:
      Movmnt_windep.take(0);
      return CYCLE_GO;
    case MOVMNT_EV_END:
      // Left in the queue: the program's event loop dispatches it, so an
      // expose of the graphics window still redraws it (its first expose
      // also runs the start-up tasks) and another window's enter handler runs.
      end_run(r, 1);
      return CYCLE_END;
    case MOVMNT_EV_BUTTON: {
      s.key_rotation_pending = 0;
      current_ctm(s.ctm, 1);
      int picked = 0;
      if (Current_mode != 2 && button_setting(ev.button) == MOUSE_ROLE_PICK) {
        read_pointer(r);
        pick(r, 0);
        picked = 1;
      }
      if (ev.button == 1) {
        Movmnt_windep.take(1);
        return CYCLE_GO;
      }
      Movmnt_windep.take(0);
      if (picked || (ev.button != 2 && ev.button != 3)) return CYCLE_GO;
      return macro(r, ev.button == 2 ? KEY_MIDDLE_BUTTON : KEY_RIGHT_BUTTON);
    }
    case MOVMNT_EV_KEY:
      Movmnt_windep.take(0);
      if (ev.code < 0) return CYCLE_GO;
      return key_event(r, ev.code, ev.key_kind);
    default:
      Movmnt_windep.take(1);
      return CYCLE_GO;
  }
}

// The driver link, the listener and the timers get their turn on every
// idle or animating cycle; waits up to ms for the display while none of
// them has input.  A driven line handled meanwhile may have changed the
// view: the run then reads everything again.
Cycle_result serve_others(int ms) {
  if (Movmnt_windep.wait && Movmnt_windep.wait(ms, 1)) return CYCLE_RESTART;
  return CYCLE_GO;
}

// The device's cross over the scene: the scene is drawn (without the
// cross) and kept as a picture once after each change; every idle cycle
// paints the picture back, draws the cross where the device now points and
// shows it.
void device_overlay(Interaction_state *s) {
  if (!gwin_gl_ready()) return;
  if (s->redraw_needed) {
    s->redraw_needed = 0;
    Input_6d = 0;
    display_viewport_all(0, 0);
    Input_6d = 1;
    read_window_image(1);
    display_detached_all();
  }
  write_6dinput_window_image();
  const int windowed_stereo = Stereo_mode && Stereo_in_window;
  if (windowed_stereo) glDrawBuffer(GL_BACK_LEFT);
  draw_imersa_cross(Stereo_mode, 0);
  if (Stereo_mode) {
    if (windowed_stereo) glDrawBuffer(GL_BACK_RIGHT);
    draw_imersa_cross(Stereo_mode, 1);
  }
  if (windowed_stereo) glDrawBuffer(GL_BACK);
  swapbuffers();
}

Cycle_result idle_work(Run *r) {
  Interaction_state &s = r->s;
  const int query = (r->query_action == 1 || r->query_action == 2) && r->query_method == 0;
  // Only what changes by itself is drawn again while the pointer rests.  The
  // animations that move on with each redraw have a clock of their own,
  // whose ticks the wait serves: the loop only wakes in time for them.
  if (Do_realtime_iso_mode > 1 || query) {
    if (query && (r->x != r->last_query_x || r->y != r->last_query_y)) {
      follow_pointer_viewport(r, r->x, r->y);
      r->last_query_x = r->x, r->last_query_y = r->y;
      iq_get_values();
    }
    s.redraw_needed = 1;
    redraw_current_or_all(s, Num_active_viewports > 1);
    return serve_others(0);
  }
  if (Input_6d) device_overlay(&s);
  return serve_others(animation_clock_moving() ? ANIMATION_CLOCK_MS : MOVMNT_IDLE_WAIT_MS);
}

// The role of the buttons held: one button its setting, a chord "nothing".
int held_role(const Interaction_state &s) {
  const int n = (s.b1 != 0) + (s.b2 != 0) + (s.b3 != 0);
  if (n == 0) return -1;
  if (n > 1) return MOUSE_ROLE_NOTHING;
  return s.b1 ? Left_Mouse_Setting : s.b2 ? Middle_Mouse_Setting : Right_Mouse_Setting;
}

// The macro key of the device's buttons held: 1000 to 1002 one of them,
// 1003 the first two, 1004 the first and third, 1005 the last two, 1006 all.
int device_macro_key(const Interaction_state &s) {
  const int b1 = s.b1 != 0, b2 = s.b2 != 0, b3 = s.b3 != 0;
  if (b1 && b2 && b3) return 1006;
  if (b1 && b2) return 1003;
  if (b1 && b3) return 1004;
  if (b2 && b3) return 1005;
  return b1 ? 1000 : b2 ? 1001 : 1002;
}

void drag_start(Run *r) {
  Interaction_state &s = r->s;
  s.press_x = r->x, s.press_y = r->y;
  position_of_cycle(s, r->x, r->y, &s.px, &s.py, &s.pz);
  for (int i = 0; i < 3; i++) s.press_rot[i] = s.device_rot[i];
  follow_pointer_viewport(r, r->x, r->y);
  s.hidden_line_saved = Hlinet;
  if (!Sleazy_hidden_line) Hlinet = 0;
  if (Box_mode_toggle) Box_mode = 1;
  if (!Resort_alpha_toggle && !Do_realtime_iso && Do_realtime_clips == -1) Performance_alpha = 1;
  snapshot_transforms(&s);
}

void apply_action(Run *r) {
  Interaction_state &s = r->s;
  s.control = cntrl_held();
  switch (s.action) {
    case 0:
      interaction_rotate(&s);
      break;
    case 1:
      interaction_translate(&s);
      break;
    case 4:
      interaction_zoom(&s);
      break;
    case 5:
      display_all_rubber_band(s.anchor_x, s.anchor_y, s.cur_x, s.cur_y, 5);
      return;
    case ACTION_TWO_POINT_BAND:
      display_all_rubber_band(s.anchor_x, s.anchor_y, s.cur_x, s.cur_y, 4);
      return;
    default:
      if (s.action == ACTION_FRAME || (s.action >= 30 && s.action <= 90)) {
        if (Movmnt_tool_hooks.drag) Movmnt_tool_hooks.drag(&s);
      }
      return;  // 2, 11, 12 change nothing
  }
  interaction_redraw(&s);
}

// The keys read at the end of a drag cycle: the modifiers, F4 while
// spinning; all others are dropped.
void drag_cycle_keys(Run *r) {
  int code = 0, kind = 0;
  for (int got; (got = Movmnt_windep.next_key(&code, &kind)) != 0;) {
    if (got < 0) continue;
    const int press = kind == 2;
    if (code == KEY_ALT) alt_held() = press;
    if (code == KEY_CONTROL) cntrl_held() = press;
    if (code == KEY_SPACE) space_held() = press;
    if (press && code == KEY_F4 && Spin_on) interaction_spin_off(&r->s);
  }
}

void end_of_drag(Run *r) {
  Interaction_state &s = r->s;
  current_ctm(s.ctm, 1);
  if (s.action == 4) viewer_dialog_init();
  if (s.moved > 0.0f || s.rotation_by_key) {
    s.moved = 0.0f;
    if (s.action == 0 || s.action == 1 || s.action == 4)
      finish_view_action(&s);
    else if (s.action == 5)
      finish_band_zoom(&s);
    else if ((s.action == ACTION_FRAME || s.action >= 30) && Movmnt_tool_hooks.finish)
      Movmnt_tool_hooks.finish(&s);
  }
  if (s.hidden_line_saved || Box_mode || Performance_alpha) {
    current_ctm(s.ctm, 1);
    Hlinet = s.hidden_line_saved;
    Box_mode = 0;
    Performance_alpha = 0;
    if (Num_active_viewports > 1 || Anitrt)
      viewports_display_all();
    else
      redraw_current_or_all(s, 0);
  }
  if (s.action == 4) {
    interaction_read_view(&s);
    copy3(s.press_at, s.look_at);
    copy3(s.press_from, s.look_from);
    s.press_distance = s.distance;
  }
  s.action = s.saved_action;
}

// Drag cycles while the left button is held (or once for a key rotation).
void drag(Run *r) {
  Interaction_state &s = r->s;
  s.last_x = s.last_y = -1;
  for (float &v : s.last_device) v = -1.0f;
  for (float &v : s.last_rot) v = -1.0f;
  s.moved = 0.0f;
  s.redraw_cycles = 0;
  if (s.is_linked) snapshot_linked_viewports(&s);
  int control_before = 0;
  do {
    if (s.key_rotation_pending && s.target == 4) s.action = 50;
    if (s.two_point_band) s.action = ACTION_TWO_POINT_BAND;
    r->dragged = 1;
    s.redraw_needed = 1;
    int b1, b2, b3;
    int device_turned = 0;  // the device's rotation values moved (action 0)
    if (Input_6d) {
      // The device's moves count, in its units (1024 a screen).
      const int held[3] = {s.b1, s.b2, s.b3};
      read_device(r);
      s.b1 = held[0], s.b2 = held[1], s.b3 = held[2];
      s.cur_x = r->x, s.cur_y = r->y;
    } else {
      Movmnt_windep.pointer(&b1, &b2, &b3, &s.cur_x, &s.cur_y);
    }
    position_of_cycle(s, s.cur_x, s.cur_y, &s.cx, &s.cy, &s.cz);
    int from_press = abs(s.cur_x - s.press_x) + abs(s.cur_y - s.press_y);
    int since_last = abs(s.cur_x - s.last_x) + abs(s.cur_y - s.last_y);
    s.last_x = s.cur_x, s.last_y = s.cur_y;
    if (Input_6d) {
      const float now[3] = {s.cx, s.cy, s.cz}, press[3] = {s.px, s.py, s.pz};
      float a = 0.0f, b = 0.0f, ra = 0.0f, rb = 0.0f;
      for (int i = 0; i < 3; i++) {
        a += std::fabs(now[i] - press[i]);
        b += std::fabs(now[i] - s.last_device[i]);
        s.last_device[i] = now[i];
        ra += std::fabs(s.device_rot[i] - s.press_rot[i]);
        rb += std::fabs(s.device_rot[i] - s.last_rot[i]);
        s.last_rot[i] = s.device_rot[i];
      }
      from_press = (int)(a * 1024.0f);
      since_last = (int)(b * 1024.0f);
      device_turned = s.action == 0 && ra >= 1.0f && rb > 0.0f;
      // A turn or a zoom of the device without a move is recorded as well.
      if (device_turned) s.moved += ra;
      if (valuator_pushed(s)) s.moved += std::fabs(s.valuator);
    }
    s.moved += (float)from_press;
    // A pointer back at its press point after a move applies the zero
    // displacement, so the press-time view returns; a plain click applies nothing.
    const int still = since_last == 0 || (from_press < 1 && s.redraw_cycles == 0);
    if (!still || s.key_rotation_pending || valuator_pushed(s) || device_turned) {
      restore_drag_snapshot(&s);
      apply_action(r);
    } else if (Movmnt_windep.wait) {
      Movmnt_windep.wait(MOVMNT_DRAG_WAIT_MS, 0);
    }
    s.key_rotation_pending = 0;
    control_before = s.b1 && cntrl_held();
    read_pointer(r);
    if (s.valuator_drag) {
      // The valuator's zoom lasts while the valuator is pushed.
      s.b1 = valuator_pushed(s);
      s.b2 = s.b3 = 0;
    } else if (s.b1 || s.b2 || s.b3) {
      remap_mouse_button(&s.action, &s.b1, &s.b2, &s.b3);
    }
    drag_cycle_keys(r);
    if (control_before != (cntrl_held() != 0)) s.b1 = 0;
  } while (s.b1);
  s.valuator_drag = 0;
  end_of_drag(r);
}

Cycle_result poll_cycle(Run *r) {
  Interaction_state &s = r->s;
  // Under the trace each pass is marked, with a driver waiting to be
  // accepted at its start, so that what each pass served can be told.
  static int passes = 0;
  if (qtrace_on(1))
    qtrace(1, "movmnt", "pass %d%s", ++passes,
           connect_extcmddriver_pending() ? ": a driver waits to be accepted" : "");
  // A pass starts from the loop's top: a driver's line held while a file
  // played (a macro key's) is read now.
  connect_extcmddriver_lines_resume();
  read_pointer(r);
  s.anchor_x = r->x, s.anchor_y = r->y;
  if (Input_6d)
    s.device_pick = (s.b1 && Left_Mouse_Setting == MOUSE_ROLE_PICK) ||
                    (s.b2 && Middle_Mouse_Setting == MOUSE_ROLE_PICK) ||
                    (s.b3 && Right_Mouse_Setting == MOUSE_ROLE_PICK);
  if (s.working_shown && !Spin_on) {
    status(nullptr);
    s.working_shown = 0;
  }
  Interactive_rot_x = Interactive_rot_y = Interactive_rot_z = 0.0f;
  if (!s.key_rotation_pending) s.rx = s.ry = s.rz = 0.0f;
  s.tx = s.ty = s.tz = 0.0f;
  s.frame_axis = 0;
  s.zoom_factor = 1.0f;
  s.rotation_by_key = 0;
  if (Movmnt_tool_hooks.snapshot) Movmnt_tool_hooks.snapshot(&s);
  if (r->dragged) {
    ctm_transforms(s.scale, s.rotation, s.translation, 0);
    r->dragged = 0;
  }
  const Cycle_result ev = handle_event(r);
  if (ev != CYCLE_GO) return ev;
  if (!s.rotation_by_key && Spin_on) {
    s.rotation_by_key = 1;
    s.key_rotation_pending = 1;
    s.rx = Spin_rate[0], s.ry = Spin_rate[1], s.rz = Spin_rate[2];
  }
  // Pixel pages take no pointer action; a playing flipbook's clock draws them.
  if (Flprun && Flppix)
    return serve_others(animation_clock_moving() ? ANIMATION_CLOCK_MS : MOVMNT_IDLE_WAIT_MS);
  read_pointer(r);
  if (screen_run_ending()) {
    end_run(r, 1);
    return CYCLE_END;
  }
  // The pointer gone from the window with no button held ends the run, as
  // its leave event does: that event may have been dispatched elsewhere
  // (a working box drains the queue while a drag's end rebuilds a part).
  if (!Input_6d && !s.b1 && !s.b2 && !s.b3 && !s.key_rotation_pending &&
      (r->x < s.x0 || r->x > s.x1 || r->y < s.y0 || r->y > s.y1)) {
    end_run(r, 1);
    return CYCLE_END;
  }
  int role = held_role(s);
  if (valuator_pushed(s)) {
    // The device's zoom value zooms as if the left button held the zoom.
    role = MOUSE_ROLE_ZOOM;
    s.action = 4;
    s.b1 = 1, s.b2 = s.b3 = 0;
    s.valuator_drag = 1;
  } else if (role == MOUSE_ROLE_NOTHING && Input_6d) {
    // The device's buttons doing nothing play their macro key.
    s.key_rotation_pending = 0;
    current_ctm(s.ctm, 1);
    if (macro(r, device_macro_key(s)) == CYCLE_RESTART) return CYCLE_RESTART;
    remap_mouse_button(&s.action, &s.b1, &s.b2, &s.b3);
  } else if (role == MOUSE_ROLE_NOTHING && (s.b1 + s.b2 + s.b3) > 1) {
    s.action = ACTION_NOTHING;
    s.b1 = 1;
  } else if (role >= 0) {
    remap_mouse_button(&s.action, &s.b1, &s.b2, &s.b3);
  }
  if (!s.b1) s.panel_played = 0;
  if (s.b1 || s.key_rotation_pending) drag_start(r);
  if (!s.key_rotation_pending && !s.two_point_band && !s.valuator_drag) s.handle = 0;
  if (gwin_gl_ready()) {
    glDisable(GL_CLIP_PLANE0);
    glDisable(GL_CLIP_PLANE1);
  }
  if (Demo_mode && s.b1 && r->x >= s.x1 - 70 && r->x <= s.x1 && r->y >= s.y0 &&
      r->y <= s.y0 + 20) {
    Cmd_play_continue_flag = 1;
    printf("CONTINUE PRESSED....\n");
    if (++Continue_presses == 2) printf("demo mode count = 2....\n");
    fflush(stdout);
    current_ctm(s.ctm, 1);
    if (s.action == 5 || s.saved_action == 5) end_band(5);
    Movmnt_windep.drain(0);
    Interaction_nesting--;
    status(nullptr);
    return CYCLE_END;
  }
  const int action_role = role == MOUSE_ROLE_ACTION;
  if (Hum_option_toggle && s.b1 && !s.handle && action_role && !s.panel_played &&
      hum_panel_pick(r->x, r->y)) {
    s.panel_played = 1;
    s.action = s.saved_action = Vewglb;
    return CYCLE_RESTART;
  }
  if (s.b1 && action_role && !s.handle && Movmnt_tool_hooks.press) Movmnt_tool_hooks.press(&s);
  if (gwin_gl_ready()) {
    if (Plane_clipp_toggle == 1) glEnable(GL_CLIP_PLANE0);
    if (Plane2_clipp_toggle == 1) glEnable(GL_CLIP_PLANE1);
  }
  const int stereo = Stereo_mode, full = Full_screen_mode;
  if (!s.b1 && !s.key_rotation_pending) {
    const Cycle_result idle = idle_work(r);
    s.action = s.saved_action;
    if (idle != CYCLE_GO) return idle;
  } else {
    drag(r);
  }
  if ((stereo != Stereo_mode || full != Full_screen_mode) && Movmnt_windep.gl_current)
    Movmnt_windep.gl_current();
  return CYCLE_GO;
}

int entry(Run *r, int *action) {
  Interaction_state &s = r->s;
  read_bounds(&s);
  if (Demo_mode) {
    printf("MOVMNT.... in Demo Mode\n\n\n");
    fflush(stdout);
    read_pointer(r);
    if (r->x < s.x0 || r->x > s.x1 || r->y < s.y0 || r->y > s.y1) return 0;
  }
  if (Last_current_mode != 0 && Last_current_mode != 1) viewports_display_all();
  Last_current_mode = Current_mode;
  s.two_point_band = 0;
  s.spin_cycles = 0;
  s.zoom_accumulator = 0.0f;
  read_pointer(r);
  viewport_locks(&s.linked_count, s.linked, 0);
  int v = Viewport_current;
  get_current_viewport(r->x, r->y, &v, &s.aspect, &s.rw, &s.rh, 0);
  viewport_overlap(v, nullptr, 1);
  if (v != Viewport_current) {
    copy_to_backbuffer();
    Viewport_current = v;
    Resort_transparent = 1;
    Stencil_current_viewport = -1;
    fix_up_viewport(1);
    if (Recrdr) record_viewport_command();
  }
  s.viewport = v;
  s.is_2d = Viewports[v].two_d;
  if (Spin_on) {
    if (Animon) {
      Spin_on = 0;
    } else {
      status("**Spin Mode ON - F4 to cancel**");
      s.working_shown = 1;
    }
  }
  if (Current_mode == 2) read_frame_selection(&s);
  if (Movmnt_windep.gl_current) Movmnt_windep.gl_current();
  fix_up_viewport(1);
  if (Input_6d) {
    int on = 0, panel = 0;
    user_defined_input_device_params(&on, &panel, &s.device_zoom_mode, &s.device_rotation_mode,
                                     &s.device_zoom_scale, &s.device_rotation_scale, 0);
    s.redraw_needed = 1;
  }
  s.is_linked = 0;
  for (int k = 0; k < s.linked_count; k++)
    if (s.linked[k] == v) s.is_linked = 1;
  s.action = *action;
  if (Current_mode == 2 && s.target == 10) s.action = ACTION_FRAME;
  s.saved_action = s.action;
  if (Recrdr && Num_active_viewports > 1) record_viewport_command();
  if (s.action == 5) begin_band();
  return 1;
}

// One run of the loop, from its entry to its end; 1, or 0 when it did not start.
int run_loop(int *action, int target) {
  Run r;
  r.s.target = target;
  if (!entry(&r, action)) {
    Interaction_nesting--;
    return 0;
  }
  Interaction_state &s = r.s;
  for (;;) {
    float iq[IQ_ATTRIBUTES] = {0};
    iq[5] = 1.0f;
    iq_attributes(iq, 0);
    r.query_action = (int)iq[4], r.query_method = (int)iq[5];
    if (s.action == ACTION_END || (Current_mode == 2 && (s.action == 4 || s.action == 5))) {
      Interaction_nesting--;
      return 1;
    }
    interaction_read_view(&s);
    read_bounds(&s);
    if (Movmnt_tool_hooks.snapshot) Movmnt_tool_hooks.snapshot(&s);
    interaction_view_rectangle(&s);
    s.redraw_needed = 1;
    Cycle_result c;
    while ((c = poll_cycle(&r)) == CYCLE_GO) {
    }
    if (c == CYCLE_END) return 1;
  }
}

}  // namespace

int movmnt(int *action, int target) {
  if (Keyframe_protect || Context_restore || screen_run_ending()) return 0;
  if (!windep_ready() || !action) return 0;
  if (++Interaction_nesting > 1) {
    Interaction_nesting--;
    return 0;
  }
  static int runs = 0;
  const int run = ++runs;
  qtrace(1, "movmnt", "run %d begins", run);
  const int result = run_loop(action, target);
  qtrace(1, "movmnt", "run %d ends", run);
  return result;
}
