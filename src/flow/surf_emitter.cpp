// The surface pick run (see surf_emitter.h).  This module owns the armed
// request; the group it fills belongs to the emitter module, the trace part
// to the part table.
#include "flow/surf_emitter.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "base/hooks.h"
#include "base/real_text.h"
#include "base/run_ending.h"
#include "base/screen.h"
#include "client/command_dlog.h"
#include "flow/emitters.h"
#include "flow/trace.h"
#include "flow/trace_dlog.h"
#include "flow/trace_panel.h"
#include "interact/view_actions.h"
#include "model/tools.h"
#include "model/viewports.h"
#include "parts/part_apply.h"
#include "parts/part_deteditor.h"
#include "parts/part_record.h"
#include "parts/parts_cmdproc.h"
#include "render/disobj.h"
#include "render/display.h"
#include "render/picking.h"
#include "render/redraw.h"
#include "view/viewport_select.h"
#include "view/viewports.h"

int Surf_emitter_num = 0;
int Surf_restricted_emitter = 0;
Surf_pick_request_rec Surf_pick_request;
Surf_emitter_hooks Surf_emitter_windep;

void set_surf_emitter_num(int pos) { Surf_emitter_num = pos; }

void set_surf_quick_info(int exists, const int *part, int count, const int *parents,
                         const float *attributes, int n, int m, int kind) {
  Surf_pick_request_rec &r = Surf_pick_request;
  Surf_restricted_emitter = kind;
  r.armed = 1;
  r.exists = exists;
  if (count < 0) count = 0;
  if (count > MAX_PART_NUMBER) count = MAX_PART_NUMBER;
  r.count = parents ? count : 0;
  if (r.count > 0) memcpy(r.parents, parents, sizeof(int) * (size_t)r.count);
  r.counts[0] = n;
  r.counts[1] = m;
  if (attributes) memcpy(r.attributes, attributes, sizeof r.attributes);
  if (exists && part) r.part = *part;
}

void surf_pick_disarm() {
  Surf_restricted_emitter = 0;
  Surf_pick_request.armed = 0;
}

namespace {

// An armed run would start on the next entry of the pointer into the
// graphics area and pick for parts that are gone (and, with the pointer
// resting there, hold the program in its loop until it leaves).
void disarm_with_case(int) { surf_pick_disarm(); }

void disarm_with_part(int part) {
  const Surf_pick_request_rec &r = Surf_pick_request;
  bool over = r.exists && r.part == part;
  for (int k = 0; k < r.count && !over; k++) over = r.parents[k] == part;
  if (over) surf_pick_disarm();
}

}  // namespace

void surf_pick_install_hooks() {
  hook_add(&Hooks.case_removed, disarm_with_case);
  hook_add(&Hooks.reset, disarm_with_case);
  hook_add(&Hooks.part_deleted, disarm_with_part);
}

void surf_pick_pixels(int net, int n, int m, int x0, int y0, int x1, int y1, int xmin, int ymin,
                      int *count, int *sx, int *sy) {
  *count = 0;
  const int rows = net ? m : 1;
  if (n < 1 || rows < 1) return;
  for (int j = 0; j < rows; j++) {
    const int y = !net ? 0 : rows > 1 ? (int)(y0 + j * (float)(y1 - y0) / (rows - 1)) : y0;
    for (int i = 0; i < n; i++) {
      const int x = n > 1 ? (int)(x0 + i * (float)(x1 - x0) / (n - 1)) : x0;
      const int yy = net ? y : n > 1 ? (int)(y0 + i * (float)(y1 - y0) / (n - 1)) : y0;
      sx[*count] = x - xmin;
      sy[*count] = yy - ymin;
      (*count)++;
    }
  }
}

namespace {

// The pixel frame of the run: the graphics display's pixel bounds.
struct Frame {
  int xmin = 0, ymin = 0, w = 1, h = 1;
};

struct Pointer {
  int down = 0, x = 0, y = 0;
};

bool read_pointer(Pointer *p) {
  int b1 = 0, b2 = 0, b3 = 0;
  if (screen_run_ending()) return false;
  if (!Surf_emitter_windep.pointer(&b1, &b2, &b3, &p->x, &p->y)) return false;
  p->down = first_button_held(b1, b2, b3);
  return true;
}

bool inside_current_viewport(int x, int y) {
  const Viewport_rec v = viewport_on_input_display(Viewport_current);
  return x >= v.x0 && x <= v.x1 && y >= v.y0 && y <= v.y1;
}

// Waits, polling, until the first button is up; the last pointer comes
// back.  *finish is set when the run must end after this pick (the pointer
// left the window while the button was held).
Pointer wait_release(Pointer p, bool band, int kind, int x0, int y0, bool *finish) {
  int lx = p.x, ly = p.y;
  while (p.down) {
    if (Surf_emitter_windep.next_event() == SURF_EVENT_FINISH) *finish = true;
    Pointer q;
    if (!read_pointer(&q)) break;
    p = q;
    if (band && p.down && (p.x != lx || p.y != ly)) {
      display_all_rubber_band(x0, y0, p.x, p.y, kind);
      lx = p.x, ly = p.y;
    }
  }
  return p;
}

// Records the new entity: the selection and a create line into an empty
// group, else an add line.  The values are fractions of the display.
void record_pick(bool first, int kind, int n, int m, const int *first_px, const int *last_px,
                 const Frame &f) {
  if (!Recrdr) return;
  const float ax = (float)first_px[0] / f.w, ay = (float)first_px[1] / f.h;
  const float bx = (float)last_px[0] / f.w, by = (float)last_px[1] / f.h;
  const char *verb = first ? "create" : "add";
  const char *tail = pick_display_tail();
  char line[256];
  if (kind == EMIT_SURF_POINT)
    snprintf(line, sizeof line, "ptrace: %s_surface_pt %s %s%s", verb, real_text(ax, "%f").c,
             real_text(ay, "%f").c, tail);
  else if (kind == EMIT_SURF_RAKE)
    snprintf(line, sizeof line, "ptrace: %s_surface_rake %d %s %s %s %s%s", verb, n,
             real_text(ax, "%f").c, real_text(ay, "%f").c, real_text(bx, "%f").c,
             real_text(by, "%f").c, tail);
  else
    snprintf(line, sizeof line, "ptrace: %s_surface_net %d %d %s %s %s %s%s", verb, n, m,
             real_text(ax, "%f").c, real_text(ay, "%f").c, real_text(bx, "%f").c,
             real_text(by, "%f").c, tail);
  if (first) part_record_currentselection();
  cmdrec(line);
}

// Registers the group's newest entity with its trace part, making the part
// at the first hit; true when it made the part.
bool register_pick(int kind) {
  Surf_pick_request_rec &r = Surf_pick_request;
  add_to_emitter(Surf_emitter_num, kind, 0, 0);
  if (r.exists) return false;
  int pos = Surf_emitter_num;
  float settings[PART_ATTR_SLOTS];
  memcpy(settings, r.attributes, sizeof settings);
  if (particle_traces(r.count, r.parents, 1, &pos, settings, 0, nullptr) < 1) return false;
  r.exists = 1;
  r.part = parts[Num_p_loaded - 1]->number;
  return true;
}

// A surface entity of the count pixels sx, sy (A = pixel a, B = pixel b)
// into group g, registered with its trace part and recorded: 1 added, 0
// nothing hit, -1 memory short.
int pick_entity(Emitter_group_rec *g, bool *had_entity, int kind, int count, const int *sx,
                const int *sy, int n, int m, const int a[2], const int b[2], const Frame &f) {
  set_working_cursor("**Working...**");
  const int r = add_picked_surface_entity(g, kind, count, sx, sy, n, m, a, b);
  if (r != 1) return r;
  const bool made = register_pick(kind);
  const int first_px[2] = {sx[0], sy[0]}, last_px[2] = {sx[count - 1], sy[count - 1]};
  record_pick(!*had_entity, kind, n, m, first_px, last_px, f);
  // The lists show (and the record selects) the new trace part.
  if (made) part_refresh_after_create(PART_TRACE, 1);
  *had_entity = true;
  return 1;
}

// The status line after a pick: the prompt again when it added an entity,
// else what a miss says.
void picked(int added) {
  if (added == 1)
    set_working_cursor("**Picking...**");
  else
    pick_missed();
}

}  // namespace

int create_surf_emitter() {
  const int kind = Surf_restricted_emitter;
  const int armed = Surf_pick_request.armed;
  Surf_restricted_emitter = 0;
  Surf_pick_request.armed = 0;
  if (!kind || !armed || screen_run_ending()) return 1;
  Frame f;
  int xmax = 0, ymax = 0;
  grasal(&f.xmin, &xmax, &f.ymin, &ymax, Dpy_input, 0);
  f.w = xmax - f.xmin + 1;
  f.h = ymax - f.ymin + 1;
  if (f.w < 1) f.w = 1;
  if (f.h < 1) f.h = 1;
  int id = Surf_emitter_num;
  list_to_unique_emitter(&id);
  Emitter_group_rec *g = nullptr;
  if (find_emitter(id, &g, nullptr) != 1) {
    trace_srfrestrict_done();
    return -1;
  }
  bool had_entity = g->entities != nullptr;
  int result = 1;
  const int n = Surf_pick_request.counts[0], m = Surf_pick_request.counts[1];
  std::vector<int> sx, sy;
  bool finished = !Surf_emitter_windep.next_event || !Surf_emitter_windep.pointer;
  while (!finished) {
    if (Surf_emitter_windep.next_event() == SURF_EVENT_FINISH) break;
    Pointer p;
    // The pointer unreadable (the run ending) ends the pick.
    if (!read_pointer(&p)) break;
    if (!p.down) continue;
    make_viewport_under_pointer_current(p.x, p.y);
    const int x0 = p.x, y0 = p.y;
    if (kind == EMIT_SURF_POINT) {
      const int px[2] = {x0 - f.xmin, y0 - f.ymin};
      const int r = pick_entity(g, &had_entity, kind, 1, &px[0], &px[1], 0, 0, px, px, f);
      if (r < 0) {
        result = -1;
        break;
      }
      wait_release(p, false, 0, 0, 0, &finished);
      build_emitter_object(g);
      viewports_display_all();
      picked(r);
      continue;
    }
    const int band = kind == EMIT_SURF_RAKE ? 4 : 102;
    const Pointer q = wait_release(p, true, band, x0, y0, &finished);
    if (inside_current_viewport(q.x, q.y)) {
      const bool net = kind == EMIT_SURF_NET;
      const int cols = n, rows = net ? m : 1;
      if (cols >= 1 && rows >= 1) {
        check_for_events();
        sx.resize((size_t)cols * rows);
        sy.resize((size_t)cols * rows);
        int count = 0;
        surf_pick_pixels(net, cols, rows, x0, y0, q.x, q.y, f.xmin, f.ymin, &count, sx.data(),
                         sy.data());
        const int a[2] = {x0 - f.xmin, y0 - f.ymin}, b[2] = {q.x - f.xmin, q.y - f.ymin};
        const int r =
            pick_entity(g, &had_entity, kind, count, sx.data(), sy.data(), n, m, a, b, f);
        if (r < 0) {
          result = -1;
          break;
        }
        if (r == 1) build_emitter_object(g);
        picked(r);
      }
    }
    viewports_display_all();
  }
  unset_working_cursor();
  trace_srfrestrict_done();
  if (Surf_pick_request.exists) {
    intrtrace_emitterlist_refresh(1, &Surf_pick_request.part);
    if (Part_dlog_current == PART_TRACE)
      trace_emitterlist_refresh(Part_wrking_cnt, Part_wrking_extnumber);
    part_refresh();
  }
  check_for_events();
  return result;
}
