// Flipbook page generation (see flipbook_load.h).  A load keeps control
// until it ends, lets events run only through the status dialog's progress
// call, and restores the drawing switches, the playback flag and the time
// it changed.  An object page takes over the display objects the parts just
// built (the parts' slots are cleared and rebuilt for the next page); the
// program's own recorded display lists are on for the whole load.
#include "anim/flipbook_load.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "anim/flipbook.h"
#include "anim/flipbook_dynamic.h"
#include "base/ccp.h"
#include "base/hooks.h"
#include "base/screen.h"
#include "client/command_dlog.h"
#include "client/conect.h"
#include "client/interf_settings.h"
#include "derived/clip.h"
#include "derived/iso.h"
#include "flow/anim_trace.h"
#include "model/palette.h"
#include "model/part_table.h"
#include "model/time_steps.h"
#include "palette/annot_codes.h"
#include "parts/part_delete.h"
#include "parts/part_rebuild.h"
#include "render/disobj.h"
#include "render/display.h"
#include "render/display_list.h"
#include "variables/var_time.h"

static const char Source[] = "flipbook_load";

const char *const Flipbook_too_few_pages =
    "Flipbook: At least 2 pages must be created for mode shapes and linear load.";
const char *const Flipbook_bad_increment = "Flipbook: The load increment must be greater than 0.";
const char *const Flipbook_low_memory =
    "Swap space is now less than 10MB.  Continuing may cause this program\nto be killed by the "
    "operating system.  Okay will abort the flipbook load. Cancel\nwill continue the load.";

enum { ISO_SLOT_DELTA = 53, CLIP_SLOT_DELTA = 59 };

// ---- free memory ---------------------------------------------------------------------

long flipbook_free_bytes(const char *meminfo) {
  long total = 0;
  bool found = false;
  for (const char *key : {"MemAvailable:", "SwapFree:"}) {
    const char *at = strstr(meminfo, key);
    long kb = 0;
    if (at && sscanf(at + strlen(key), "%ld", &kb) == 1 && kb >= 0) {
      total += kb * 1024L;
      found = true;
    }
  }
  return found ? total : -1;
}

int check_free_swap(long bytes) {
  FILE *f = fopen("/proc/meminfo", "r");
  if (!f) return 1;
  char text[8192];
  size_t n = fread(text, 1, sizeof text - 1, f);
  fclose(f);
  text[n] = '\0';
  long free_bytes = flipbook_free_bytes(text);
  return free_bytes >= 0 && free_bytes < bytes ? -1 : 1;
}

// ---- time of a step ------------------------------------------------------------------

float flipbook_step_time(float v) {
  if (!Time_steps || Time_tot_steps <= 0) return v;
  const int last = Time_tot_steps - 1;
  if (v <= 0.0f) return Time_steps[0][1];
  if (v >= (float)last) return Time_steps[last][1];
  const int k = (int)v;
  const float f = v - (float)k;
  if (f > 0.005f) return Time_steps[k][1] + (Time_steps[k + 1][1] - Time_steps[k][1]) * f;
  return Time_steps[k][1];
}

// ---- page capture --------------------------------------------------------------------

int capture_flipbook_page(float time_value, float step_value) {
  Flipbook_page_rec *page = flipbook_page_new(time_value, step_value);
  if (!page) return -1;
  const float *c = Flipbook_attr.create;
  if (c[FLB_LOAD_AS] != 0.0f) {
    int x0 = 0, x1 = -1, y0 = 0, y1 = -1;
    grasal(&x0, &x1, &y0, &y1, 0, 0);
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    if (w > 0 && h > 0) {
      Flipbook_image = {w * h, w, h, x0, y0};
      page->pixels = (unsigned char *)calloc((size_t)w * (size_t)h, 4);
      if (!page->pixels) {
        report_alloc_failure(__LINE__, Source, "capture_flipbook_page");
        free(page);
        return -1;
      }
      // A redraw held back while command lines pour in is drawn first.  The
      // picture is read from the back buffer, which keeps the frame just
      // swapped to the window: a double-buffered window's front buffer
      // reads back empty on the software renderer.
      redraw_flush();
      if (gwin_gl_ready()) {
        glPushAttrib(GL_VIEWPORT_BIT | GL_PIXEL_MODE_BIT);
        glViewport(0, 0, w, h);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, page->pixels);
        glPopAttrib();
      }
    }
  } else {
    // The plotters record their curves into the page as they are drawn: a
    // redraw held back while command lines pour in is drawn first, or the
    // page would take the curves of an earlier time.
    redraw_flush();
    const float type = c[FLB_LOAD_TYPE];
    if ((type == FLB_TRANSIENT || type == FLB_CREATE_DATA) && Txtdyn && Txttog) {
      static float attrs[ANNOT_SLOTS][TEXT_ATTRS];
      get_text_attributes(attrs, page->texts);
    }
    const int count = Num_p_loaded;
    if (count > 0) {
      page->objects = (Display_object_rec **)calloc((size_t)count, sizeof(Display_object_rec *));
      page->part_numbers = (int32_t *)calloc((size_t)count, sizeof(int32_t));
      if (!page->objects || !page->part_numbers) {
        report_alloc_failure(__LINE__, Source, "capture_flipbook_page");
        free(page->objects);
        free(page->part_numbers);
        free(page);
        return -1;
      }
    }
    page->part_count = count;
    for (int i = 0; i < count; i++) {
      Part_rec *p = parts[i];
      if (!p) continue;
      page->part_numbers[i] = p->number;
      Display_object_rec **slot = p->solid_built ? &p->solid_object : &p->line_object;
      page->objects[i] = *slot;
      *slot = nullptr;
      if (page->objects[i]) p->flipbook_object = page->objects[i];
    }
    if (Flipbook_neighbours.plotter_objects)
      Flipbook_neighbours.plotter_objects(page->curve_objects, page->marker_objects, 0);
  }
  flipbook_insert_page(page);
  return 1;
}

void front_animate_servers(int on) {
  for (int c = 0; c < MAX_CASES; c++)
    if (Online[c + 1])
      ccsstr(Isockt[c], on ? "front animate on" : "front animate off", on ? 16 : 17);
}

// ---- the load ------------------------------------------------------------------------

namespace {

// What one load keeps and restores.
struct Load_run {
  float create[FLIPBOOK_CREATE_VALUES];  // the create block as read
  bool pixels = false;                   // pages of pixels
  int pages_before = 0;                  // page count before this load's pages
  std::vector<float> present;            // time values loaded before this load
  bool first_call = true;                // no progress call yet
  bool warned = false;                   // the low-memory warning was given
  bool cancel = false;                   // stop after the page in hand
  int changed = 0;                       // the dynamic steps touched a part
  bool display1 = false;                 // this load made display 1 current
};

void front_animate(bool on) { front_animate_servers(on ? 1 : 0); }

bool already_loaded(const Load_run &r, float x, bool exact) {
  for (float p : r.present) {
    if (exact) {
      if (p == x) return true;
    } else if ((p == 0.0f && x == 0.0f) || (p != 0.0f && std::fabs(p - x) / std::fabs(p) < 0.001f)) {
      return true;
    }
  }
  return false;
}

void raise_windows() {
  if (Flipbook_neighbours.raise_windows) Flipbook_neighbours.raise_windows();
}

void update_traces() {
  if (Anitrt) update_atraces();
}

// The progress call; the first one of a pixel load raises the windows.
// extra runs on that first call after the raise (before the page's redraw).
void progress(Load_run &r, float value, void (*extra)(Load_run &) = nullptr) {
  if (!r.cancel && Flipbook_neighbours.progress && Flipbook_neighbours.progress(value)) r.cancel = true;
  if (r.first_call) {
    r.first_call = false;
    if (r.pixels) {
      raise_windows();
      if (extra) extra(r);
    }
  }
}

// The one low-memory warning of a load; Okay stops it after this page.
void check_memory(Load_run &r) {
  if (r.warned || check_free_swap(FLIPBOOK_LOW_MEMORY_BYTES) != -1) return;
  r.warned = true;
  if (warn(Flipbook_low_memory)) r.cancel = true;
}

bool loaded(const Part_rec *p) {
  return p && p->attributes && (int)p->attributes[SLOT_ELT_REP] != ELT_REP_NOT_LOADED;
}

void rebuild(const Part_rec *p) {
  if (p->solid_built)
    make_part_solid(p->number);
  else
    make_part(p->number);
}

void capture(Load_run &r, float time_value, float step_value) {
  if (capture_flipbook_page(time_value, step_value) != 1) r.cancel = true;
}

void use_display1(Load_run &r) {
  if (r.display1 || Dpy_cnt < 2 || Dpy_current != 0) return;
  int code = 0, d = 1;
  gwin_gl_curwin(&code, 1, &d);
  r.display1 = true;
}

void load_transient(Load_run &r) {
  const float *c = r.create;
  const bool by_step = c[FLB_SPECIFY_TIME_AS] == 1.0f;
  float begin = by_step ? c[FLB_BEGIN_STEP] : c[FLB_BEGIN_SIMTIME];
  float end = by_step ? c[FLB_END_STEP] : c[FLB_END_SIMTIME];
  const float inc = by_step ? c[FLB_STEP_BY] : c[FLB_STEP_SIMTIME];
  if (by_step && Time_tot_steps > 0) {
    // Steps are held to the time line.
    const float last = (float)(Time_tot_steps - 1);
    begin = begin < 0 ? 0 : begin > last ? last : begin;
    end = end < 0 ? 0 : end > last ? last : end;
  }
  front_animate(true);
  const float remembered = Current_time;
  int n = 0;
  // Counted by repeated addition; an increment too small to move the value
  // on ends the count instead of looping.
  for (float v = begin; v <= end && v + inc != v; v += inc) n++;
  float previous = 0.0f;
  for (int i = 0; begin <= end; i++) {
    const float v = begin + (float)i * inc;
    if (v > end || r.cancel || (i > 0 && v == previous)) break;
    previous = v;
    const float t = by_step ? flipbook_step_time(v) : v;
    if (already_loaded(r, t, true)) {
      progress(r, v);
      continue;
    }
    check_memory(r);
    Flipbook_state.loading_time = t;
    progress(r, v, [](Load_run &) {
      update_traces();
      flipbook_redraw(0);
    });
    Flipbook_state.loading_time = t;
    update_traces();
    fix_calc_surfaces(i, n, &r.changed, 0);
    change_timesteps(t, 1);
    capture(r, t, v);
    back_calc_surfaces(i);
  }
  Flipbook_state.loading_time = remembered;
  update_traces();
  fix_final_calc_surfaces(1);
  change_timesteps(remembered, 1);
  front_animate(false);
}

// Rebuilds the surfaces the delta animation moved, after a create-data load.
void rebuild_delta_surfaces() {
  for (int k = 0; k < Num_p_loaded; k++) {
    Part_rec *p = parts[k];
    if (!p || p->group || !p->attributes || p->attributes[SLOT_ACTIVE] != 1.0f) continue;
    const float *a = p->attributes;
    if (p->type == PART_ISOSURFACE && loaded(p) && a[ISO_SLOT_DELTA] != 0.0f)
      modify_iso_part(p->number);
    else if (p->type == PART_CLIP && (a[CLIP_SLOT_DELTA] != 0.0f || a[CLIP_SLOT_DELTA + 1] != 0.0f ||
                                      a[CLIP_SLOT_DELTA + 2] != 0.0f))
      modify_clip_part(p->number);
  }
}

void load_create_data(Load_run &r) {
  front_animate(true);
  const int n = our_rint(r.create[FLB_NUMBER_TO_CREATE]);
  float inc = 1.0f;
  Flipbook_page_rec *last = flipbook_last_page();
  if (r.pages_before > 0 && last) inc = (last->time_value + 1.0f) / (float)(n + 1);
  for (int i = 0; i < n && !r.cancel; i++) {
    const float v = (float)i * inc;
    if (already_loaded(r, v, false)) {
      progress(r, v);
      continue;
    }
    check_memory(r);
    fix_calc_surfaces(i, n, &r.changed, 1);
    load_dynamic_strings();
    progress(r, v);
    flipbook_redraw(0);
    capture(r, v, v);
    back_calc_surfaces(i);
  }
  if (r.changed) rebuild_delta_surfaces();
  load_dynamic_strings();
  flipbook_redraw(0);
  front_animate(false);
}

// Mode shapes and linear load: each part's own object is set aside for the
// load (it is what the part shows where a page holds nothing for it).
struct Kept_part {
  float factor;                  // displacement factor
  Display_object_rec *object;    // own object
  bool solid;                    // taken from the solid slot
};

std::vector<Kept_part> set_aside_objects(bool linear) {
  std::vector<Kept_part> kept((size_t)Num_p_loaded, Kept_part{0, nullptr, false});
  for (int k = 0; k < Num_p_loaded; k++) {
    Part_rec *p = parts[k];
    if (!p) continue;
    Kept_part &m = kept[(size_t)k];
    if (p->attributes) m.factor = p->attributes[SLOT_DISPLACE_FACTOR];
    m.solid = p->solid_built && (!linear || !p->group);
    Display_object_rec **slot = m.solid ? &p->solid_object : &p->line_object;
    m.object = *slot;
    *slot = nullptr;
    p->flipbook_object = m.object;
  }
  return kept;
}

void give_back_objects(const std::vector<Kept_part> &kept, bool factors) {
  for (int k = 0; k < Num_p_loaded && k < (int)kept.size(); k++) {
    Part_rec *p = parts[k];
    if (!p || p->group) continue;
    const Kept_part &m = kept[(size_t)k];
    if (factors && p->attributes) p->attributes[SLOT_DISPLACE_FACTOR] = m.factor;
    Display_object_rec **slot = p->solid_built ? &p->solid_object : &p->line_object;
    // An object the part built since (not held by a page) goes first.
    if (*slot && *slot != m.object) display_object_free(slot);
    *slot = m.object;
    if (p->flipbook_object == m.object) p->flipbook_object = nullptr;
  }
}

bool displaced(const Part_rec *p) {
  return p && !p->group && p->attributes && p->attributes[SLOT_DISPLACE_BY] != -1.0f;
}

void load_mode_shapes(Load_run &r) {
  std::vector<Kept_part> kept = set_aside_objects(false);
  const int n = our_rint(r.create[FLB_NUMBER_TO_CREATE]);
  const float step = 3.141592654f / (float)(n - 1);
  for (int i = 0; i < n && !r.cancel; i++) {
    const float a = (float)i * step;
    if (already_loaded(r, a, false)) continue;
    use_display1(r);
    for (int k = 0; k < Num_p_loaded; k++) {
      Part_rec *p = parts[k];
      if (!displaced(p)) continue;
      p->attributes[SLOT_DISPLACE_FACTOR] = std::cos(a) * kept[(size_t)k].factor;
      rebuild(p);
    }
    progress(r, a);
    flipbook_redraw(0);
    capture(r, a, a);
  }
  give_back_objects(kept, true);
  Flipbook_attr.run[FLB_CYCLE] = 1;
  flipbook_redraw(0);
}

void load_linear(Load_run &r) {
  std::vector<Kept_part> kept = set_aside_objects(true);
  const int n = our_rint(r.create[FLB_NUMBER_TO_CREATE]);
  float step = 1.0f / (float)(n - 1);
  Flipbook_page_rec *last = flipbook_last_page();
  if (r.pages_before > 0 && last) step = (last->time_value + 1.0f) / (float)(n + 1);
  for (int i = 0; i < n && !r.cancel; i++) {
    const float factor = (float)i * step;
    Loading_load_factor = factor;
    if (already_loaded(r, factor, false)) continue;
    use_display1(r);
    for (int k = 0; k < Num_p_loaded; k++) {
      Part_rec *p = parts[k];
      if (!p || p->group || !p->attributes) continue;
      if (displaced(p) || (Fringt && p->attributes[SLOT_COLORBY_PALETTE] != 0.0f)) rebuild(p);
    }
    progress(r, factor);
    flipbook_redraw(0);
    capture(r, factor, factor);
  }
  give_back_objects(kept, false);
  flipbook_redraw(0);
}

// 1 when the object is held by an entry of some page.
bool held_by_page(const Display_object_rec *object) {
  if (!object) return false;
  for (const Flipbook_page_rec *pg = Flipbook_state.first; pg; pg = pg->next)
    for (int j = 0; j < pg->part_count; j++)
      if (pg->objects[j] == object) return true;
  return false;
}

// The checks that keep a load from starting; a message and false.
bool load_can_start(const float *c) {
  const int type = our_rint(c[FLB_LOAD_TYPE]);
  if ((type == FLB_MODE_SHAPES || type == FLB_LINEAR_LOAD) && our_rint(c[FLB_NUMBER_TO_CREATE]) < 2) {
    disperr(Flipbook_too_few_pages);
    return false;
  }
  if (type == FLB_TRANSIENT) {
    const float inc = c[FLB_SPECIFY_TIME_AS] == 1.0f ? c[FLB_STEP_BY] : c[FLB_STEP_SIMTIME];
    if (!(inc > 0.0f)) {
      disperr(Flipbook_bad_increment);
      return false;
    }
  }
  return true;
}

}  // namespace

void flipbook_load() {
  Load_run r;
  flipbook_create_attribute(0, r.create);
  if (!load_can_start(r.create)) {
    Command_proc_err = 1;
    return;
  }
  const int type = our_rint(r.create[FLB_LOAD_TYPE]);
  r.pixels = our_rint(r.create[FLB_LOAD_AS]) == 1;

  // Start: remember and set the drawing switches and flags.
  const int wireframe = Wireframe_lines, was_running = Flprun, was_pixels = Flppix;
  const int hidden = Hlinet, own_lists = Quivane_display_list;
  Wireframe_lines = 0;
  Loading_load_factor = -1.0f;
  Flipbook_state.loading_time = 0.0f;
  Flprun = 0;
  bool regen = r.create[FLB_REGEN_ALL] == 1.0f;
  if (Flipbook_state.page_count > 0 && was_pixels != (r.pixels ? 1 : 0)) regen = true;
  Flppix = r.pixels ? 1 : 0;
  if (!r.pixels) Hlinet = 0;
  flipbook_dynamic_set_ends(0);
  if (r.pixels) {
    raise_windows();
    flipbook_redraw(0);
    Loading_flippix = 1;
  } else {
    Loading_flipbook = 1;
  }
  Flppix = was_pixels;
  if (regen) flipbook_reset();
  Flppix = r.pixels ? 1 : 0;
  r.pages_before = Flipbook_state.page_count;
  if (Flipbook_state.page_values)
    r.present.assign(Flipbook_state.page_values, Flipbook_state.page_values + r.pages_before);
  if (!own_lists) {
    Quivane_display_list = 1;
    for (int k = 0; k < Num_p_loaded; k++)
      if (loaded(parts[k])) rebuild(parts[k]);
  }

  switch (type) {
    case FLB_TRANSIENT: load_transient(r); break;
    case FLB_CREATE_DATA: load_create_data(r); break;
    case FLB_MODE_SHAPES: load_mode_shapes(r); break;
    case FLB_LINEAR_LOAD: load_linear(r); break;
    default: break;
  }

  // End of the load.
  const bool pages = Flipbook_state.page_count > 0;
  if (pages) {
    flipbook_rebuild_page_values();
    float from = 0, to = 0;
    if (get_minmax_flipbook_time(&from, &to) == 1) {
      Flipbook_attr.run[FLB_SHOW_FROM] = from;
      Flipbook_attr.run[FLB_SHOW_TO] = to;
    }
    Flipbook_state.current = Flipbook_state.first;
    if (Flipbook_neighbours.refresh_frame)
      Flipbook_neighbours.refresh_frame(Flipbook_state.first->step_value,
                                        Flipbook_state.first->time_value);
  }
  Quivane_display_list = own_lists;
  Wireframe_lines = wireframe;
  Flprun = was_running;
  Loading_flipbook = 0;
  Loading_flippix = 0;
  flipbook_dynamic_set_ends(1);
  if (pages) {
    if (own_lists) {
      for (int k = 0; k < Num_p_loaded; k++) {
        Part_rec *p = parts[k];
        if (!loaded(p)) continue;
        if (p->solid_built && !p->solid_object)
          make_part_solid(p->number);
        else if (!p->solid_built && !p->line_object)
          make_part(p->number);
      }
    } else {
      Quivane_display_list = 1;
      for (int k = 0; k < Num_p_loaded; k++) {
        Part_rec *p = parts[k];
        if (!p) continue;
        if (!loaded(p) || (!held_by_page(p->line_object) && !held_by_page(p->solid_object))) {
          delete_display_lists_for_part(k, 0, 0);
          delete_display_lists_for_part(k, 1, 0);
        }
      }
      Quivane_display_list = 0;
    }
  }
  if (was_running && pages && !r.pixels) {
    float step = 0, time = 0;
    if (get_flipbook_time(&step, &time) == 1) {
      start_flipbook_run(0, 0);
      set_flipbook_time(step, time, 1);
    }
  }
  Hlinet = hidden;
  flipbook_redraw(0);
  if (r.display1 && Dpy_current == 1) {
    int code = 0, d = 0;
    gwin_gl_curwin(&code, 1, &d);
  }
}
