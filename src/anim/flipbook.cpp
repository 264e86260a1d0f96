// The flipbook's settings, page list and playback (see flipbook.h).  Owns
// Flipbook_attr, Flipbook_state, Flipbook_image and Init_text; the page
// generation (flipbook_load.cpp) adds pages through flipbook_insert_page.
// Playback only moves pointers: parts and plotters are handed the current
// page's objects; nothing is rebuilt and no server is asked.
#include "anim/flipbook.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/screen.h"
#include "client/interf_settings.h"
#include "flow/anim_trace.h"
#include "model/part_table.h"
#include "model/time_steps.h"
#include "model/viewports.h"
#include "render/animation_clock.h"
#include "render/display.h"
#include "render/display_list.h"
#include "view/viewport_redraw.h"
#include "view/viewports.h"

// Keeps the flipbook's settings and its time-ordered, doubly linked list of pages, and plays them.
// Loaded pages enter through the insert function and belong to the list until the reset frees
// them. Starting a run saves the texts and plotter objects that playback will replace; each redraw
// then calls the step, which moves the current pointer and lends that page's objects to the parts
// and plotters; ending the run puts the saved ones back. Parts hold borrowed pointers, so they
// must be cleared before pages are freed. A direction of 0 freezes the page while a redraw is
// under way.
static const char Source[] = "flipbook";

// Must hold the same values as the static initial in flipbook_attr_defaults, so that a fresh start
// and a reset agree.
Flipbook_attr_rec Flipbook_attr = {{0, 10, FLIPBOOK_UNSET, FLIPBOOK_UNSET, 1, 1, 0, 1,
                                    FLIPBOOK_UNSET, FLIPBOOK_UNSET, 1},
                                   {0, 9, 1, 0}};
Flipbook_state_rec Flipbook_state = {0, nullptr, nullptr, nullptr, FLIPBOOK_NO_TIME, 0, 1, 1, 1, 0};
Flipbook_image_rec Flipbook_image = {0, 0, 0, 0, 0};
Flipbook_calls Flipbook_neighbours = {};
// The texts the slots held before playback; start_flipbook_run fills it and end_flipbook_run
// writes it back.
char Init_text[ANNOT_SLOTS][ANNOT_TEXT_LEN];

// The plotters' objects before playback started.
static Display_object_rec *Init_curve_object[FLIPBOOK_PLOTTER_OBJECTS];
static Display_object_rec *Init_marker_object[FLIPBOOK_PLOTTER_OBJECTS];

// Exact comparison works because the marker is assigned as it stands and is not the result of
// arithmetic.
static bool unset(float v) { return v == FLIPBOOK_UNSET; }

// ---- settings ------------------------------------------------------------------------

void flipbook_attr_defaults(int archive_reset) {
  static const Flipbook_attr_rec initial = {{0, 10, FLIPBOOK_UNSET, FLIPBOOK_UNSET, 1, 1, 0, 1,
                                             FLIPBOOK_UNSET, FLIPBOOK_UNSET, 1},
                                            {0, 9, 1, 0}};
  Flipbook_attr = initial;
  // With regeneration off, new loads add to the pages an archive brings instead of replacing them.
  if (archive_reset) Flipbook_attr.create[FLB_REGEN_ALL] = 0;
  // These match the default speed of 1, for which flipbook_repeat_of_speed also gives 1, so the
  // first step moves at once.
  Flipbook_state.repeat = 1;
  Flipbook_state.counter = 1;
  Flipbook_state.direction = 1;
}

// Mode 0 does more than read: it replaces unset entries in the stored settings too, so they stay
// fixed afterwards even if the time steps change. Mode 1 stores the values as given. The array
// reference makes the compiler check the length that memcpy relies on.
void flipbook_create_attribute(int mode, float (&values)[FLIPBOOK_CREATE_VALUES]) {
  float *c = Flipbook_attr.create;
  if (mode == 0) {
    if (unset(c[FLB_BEGIN_STEP])) c[FLB_BEGIN_STEP] = 0;
    if (unset(c[FLB_END_STEP])) c[FLB_END_STEP] = (float)(Time_tot_steps - 1);
    // Only the begin time is tested, and all three are then derived together, overwriting any end
    // or step. Times from 2.0 to 12.0 give a step of (12.0 - 2.0) / 10 = 1.0.
    if (Time_tot_steps != 0 && Time_steps && unset(c[FLB_BEGIN_SIMTIME])) {
      c[FLB_BEGIN_SIMTIME] = Time_steps[0][1];
      c[FLB_END_SIMTIME] = Time_steps[Time_tot_steps - 1][1];
      c[FLB_STEP_SIMTIME] = (c[FLB_END_SIMTIME] - c[FLB_BEGIN_SIMTIME]) / 10.0f;
    }
    memcpy(values, c, sizeof Flipbook_attr.create);
  } else if (mode == 1) {
    memcpy(c, values, sizeof Flipbook_attr.create);
  }
}

// Number of redraws each page stays up, the rounded inverse of the speed's magnitude: 1.0 gives 1,
// 0.3 gives floor(3.33 + 0.5) = 3. Speeds above 2 give 0, which steps on each redraw just as 1
// does.
int flipbook_repeat_of_speed(float speed) {
  if (speed == 0.0f) return FLIPBOOK_REPEAT_HOLD;
  double r = std::floor(1.0 / std::fabs((double)speed) + 0.5);
  // The limit is applied before the cast, since converting a double too large for int is
  // undefined.
  return r > FLIPBOOK_REPEAT_HOLD ? FLIPBOOK_REPEAT_HOLD : (int)r;
}

// Goes through flipbook_run_attribute so that the repeat count follows the new speed. The lower
// limit also lifts a held flipbook, speed 0, to 0.01. A change need not show: 0.5 and 0.6 both
// round to a repeat of 2.
static void scale_speed(float by) {
  float v[FLIPBOOK_RUN_VALUES];
  flipbook_run_attribute(0, v);
  v[FLB_SPEED] *= by;
  if (v[FLB_SPEED] > 1.0f) v[FLB_SPEED] = 1.0f;
  if (v[FLB_SPEED] < 0.01f) v[FLB_SPEED] = 0.01f;
  flipbook_run_attribute(1, v);
}
void flipbook_speed_up() { scale_speed(1.2f); }
// Not the inverse of speeding up: 0.5 goes up to 0.6 and then down to 0.48.
void flipbook_speed_down() { scale_speed(0.8f); }

// Mode 1 returns the new repeat count, but 0 for speed 0, although the state then holds
// FLIPBOOK_REPEAT_HOLD. Other modes return 0.
int flipbook_run_attribute(int mode, float values[FLIPBOOK_RUN_VALUES]) {
  if (mode == 0) {
    memcpy(values, Flipbook_attr.run, sizeof Flipbook_attr.run);
    return 0;
  }
  if (mode != 1) return 0;
  memcpy(Flipbook_attr.run, values, sizeof Flipbook_attr.run);
  Flipbook_state.repeat = flipbook_repeat_of_speed(values[FLB_SPEED]);
  // A bounce may have left the direction at -1; without cycling nothing would turn it round again.
  if (values[FLB_CYCLE] == 0.0f) Flipbook_state.direction = 1;
  return values[FLB_SPEED] == 0.0f ? 0 : Flipbook_state.repeat;
}

// ---- pages ---------------------------------------------------------------------------

Flipbook_page_rec *flipbook_page_new(float time_value, float step_value) {
  // Zeroed memory gives null pointers and a part count of 0, so free_page can take a page that was
  // only partly filled.
  auto *page = (Flipbook_page_rec *)calloc(1, sizeof(Flipbook_page_rec));
  if (!page) {
    report_alloc_failure(__LINE__, Source, "flipbook_page_new");
    return nullptr;
  }
  page->time_value = time_value;
  page->step_value = step_value;
  return page;
}

// Takes ownership of the page and keeps the list ascending by time_value. A page with an equal
// time goes in front of the one already there. page_values is not updated, so
// flipbook_rebuild_page_values has to follow.
void flipbook_insert_page(Flipbook_page_rec *page) {
  Flipbook_page_rec *at = Flipbook_state.first, *before = nullptr;
  while (at && at->time_value < page->time_value) {
    before = at;
    at = at->next;
  }
  page->prev = before;
  page->next = at;
  if (at) at->prev = page;
  if (before)
    before->next = page;
  else
    Flipbook_state.first = page;
  Flipbook_state.page_count++;
}

Flipbook_page_rec *flipbook_last_page() {
  Flipbook_page_rec *p = Flipbook_state.first;
  while (p && p->next) p = p->next;
  return p;
}

// Returns 1 with a null array when there are no pages, and -1 with a null array when memory runs
// out. The old array is freed first, so pointers to it taken earlier are invalid after the call.
int flipbook_rebuild_page_values() {
  free(Flipbook_state.page_values);
  Flipbook_state.page_values = nullptr;
  if (Flipbook_state.page_count <= 0) return 1;
  auto *v = (float *)malloc(sizeof(float) * (size_t)Flipbook_state.page_count);
  if (!v) {
    report_alloc_failure(__LINE__, Source, "flipbook_rebuild_page_values");
    return -1;
  }
  int k = 0;
  for (Flipbook_page_rec *p = Flipbook_state.first; p && k < Flipbook_state.page_count; p = p->next)
    v[k++] = p->time_value;
  Flipbook_state.page_values = v;
  return 1;
}

static void free_object(Display_object_rec **object) {
  if (*object) display_object_free(object);
}

// Frees what the page owns but does not unlink it; the caller must read next beforehand. The
// objects go before the arrays that hold their pointers.
static void free_page(Flipbook_page_rec *page) {
  free(page->pixels);
  for (int j = 0; j < page->part_count && page->objects; j++) free_object(&page->objects[j]);
  for (int j = 0; j < FLIPBOOK_PLOTTER_OBJECTS; j++) {
    free_object(&page->curve_objects[j]);
    free_object(&page->marker_objects[j]);
  }
  free(page->objects);
  free(page->part_numbers);
  free(page);
}

// No part may keep pointing at a page's object once the page is gone.
static void forget_flipbook_objects() {
  for (int i = 0; i < Num_p_loaded; i++)
    if (parts[i]) parts[i]->flipbook_object = nullptr;
}

// Stops playback even when there are no pages to free, hence the two assignments ahead of the
// early return.
void flipbook_reset() {
  Flipbook_state.current = nullptr;
  Flprun = 0;
  if (Flipbook_state.page_count == 0 && !Flipbook_state.first) return;
  // The blocks are freed with display 1 current when two displays are in use.
  int other = 1, home = 0, code = 0;
  const bool switched = Dpy_cnt >= 2 && Dpy_current == 0;
  if (switched) gwin_gl_curwin(&code, 1, &other);
  // Has to come before the pages are freed, or parts would keep pointers to released objects.
  forget_flipbook_objects();
  for (Flipbook_page_rec *p = Flipbook_state.first; p;) {
    Flipbook_page_rec *next = p->next;
    free_page(p);
    p = next;
  }
  Flipbook_state.first = nullptr;
  Flipbook_state.page_count = 0;
  // The plotters may still show the lists of a page just freed.
  if (Flipbook_neighbours.plotter_objects) {
    Display_object_rec *none[FLIPBOOK_PLOTTER_OBJECTS] = {};
    Flipbook_neighbours.plotter_objects(none, none, 1);
  }
  free(Flipbook_state.page_values);
  Flipbook_state.page_values = nullptr;
  Flipbook_state.shown_time = FLIPBOOK_NO_TIME;
  if (switched) gwin_gl_curwin(&code, 1, &home);
}

// Gives the page count, not just 0 or 1; callers may use it as a truth value.
int flipbook_is_loaded() { return Flipbook_state.page_count; }

// ---- queries -------------------------------------------------------------------------

int get_minmax_flipbook_time(float *min, float *max) {
  // A non-null first page guarantees a non-null last one. With no pages the outputs are left
  // untouched.
  Flipbook_page_rec *first = Flipbook_state.first, *last = flipbook_last_page();
  if (!first) return -1;
  const bool by_step = Flipbook_attr.create[FLB_SPECIFY_TIME_AS] == 1.0f;
  *min = by_step ? first->step_value : first->time_value;
  *max = by_step ? last->step_value : last->time_value;
  return 1;
}

int get_flipbook_time(float *step, float *time) {
  if (!Flipbook_state.current) return -1;
  *step = Flipbook_state.current->step_value;
  *time = Flipbook_state.current->time_value;
  return 1;
}

int ui_dialog_refresh_transient(float *step, float *time) { return get_flipbook_time(step, time); }

// n counts from 1: 3 moves two pages on from the first. Values below 1 give the first page, values
// past the end the last.
float get_flipbook_time_given_frame_num(int n) {
  Flipbook_page_rec *p = Flipbook_state.first;
  if (!p) return 0.0f;
  for (int k = 2; k <= n && p->next; k++) p = p->next;
  return p->step_value;
}

// Unlike the function above, page counts from 0. part_index is a position in parts, matched
// through Part_cross, and the block returned still belongs to the page.
int return_dlist_flipbook_frame_and_part(int page, int part_index, Display_list_block_rec **block) {
  if (page < 0 || page >= Flipbook_state.page_count) return -1;
  Flipbook_page_rec *p = Flipbook_state.first;
  for (int k = 0; k < page && p; k++) p = p->next;
  if (!p) return -1;
  for (int j = 0; j < p->part_count; j++) {
    int n = p->part_numbers[j];
    if (n < 1 || n >= MAX_PART_NUMBER || Part_cross[n] != part_index || !p->objects[j]) continue;
    *block = p->objects[j]->first;
    return 1;
  }
  return -1;
}

float what_is_flipbook_time() {
  return Loading_flippix ? Flipbook_state.loading_time : Flipbook_state.shown_time;
}

// ---- playback ------------------------------------------------------------------------

int flipbook_texts_apply() {
  const float type = Flipbook_attr.create[FLB_LOAD_TYPE];
  return Flipbook_attr.create[FLB_LOAD_AS] == 0.0f &&
         (type == FLB_TRANSIENT || type == FLB_CREATE_DATA) && Txtdyn && Txttog;
}

// Puts texts into the 311 text slots, keeping each slot's attributes.
static void apply_texts(const char (*texts)[ANNOT_TEXT_LEN]) {
  float attrs[TEXT_ATTRS];
  char text[ANNOT_TEXT_LEN];
  for (int i = 0; i < ANNOT_SLOTS; i++) {
    // The fetched text is discarded; the attributes are read so they can be written back unchanged
    // with the new text.
    get_onetext_attributes(i, attrs, text);
    set_onetext_attri_flip(i, attrs, texts[i]);
  }
}

static void refresh_panel() {
  // During automatic play the panel is left alone.
  if (Flpaut || !Flipbook_neighbours.refresh_frame || !Flipbook_state.current) return;
  Flipbook_neighbours.refresh_frame(Flipbook_state.current->step_value,
                                    Flipbook_state.current->time_value);
}

// An installed redraw function replaces everything below it. Otherwise kind matters only with more
// than one active viewport.
void flipbook_redraw(int kind) {
  if (Flipbook_neighbours.redraw) {
    Flipbook_neighbours.redraw(kind);
    return;
  }
  if (Num_active_viewports <= 1)
    display_all();
  else if (kind == 1)
    viewports_display_nocopy();
  else
    viewports_display_all();
}

void show_flipbook_page() {
  Flipbook_page_rec *page = Flipbook_state.current;
  if (!page) {
    Flipbook_state.shown_time = FLIPBOOK_NO_TIME;
    return;
  }
  Flipbook_page_rec *first = Flipbook_state.first;
  for (int j = 0; j < page->part_count; j++) {
    int n = page->part_numbers[j];
    // The range test must come first, as n indexes Part_cross; -1 there means the number has no
    // entry in parts.
    if (n < 1 || n >= MAX_PART_NUMBER || Part_cross[n] == -1) continue;
    Part_rec *p = parts[Part_cross[n]];
    if (!p) continue;
    // An empty entry leaves the pointer as it was, so the fallback below acts only for a part that
    // has no flipbook object yet.
    if (page->objects[j]) p->flipbook_object = page->objects[j];
    // A part the page holds nothing for shows the first page's object; the
    // pages' entries line up only when they were made over the same parts.
    if (!p->flipbook_object && first && j < first->part_count && first->part_numbers[j] == n)
      p->flipbook_object = first->objects[j];
  }
  if (Flipbook_neighbours.plotter_objects)
    Flipbook_neighbours.plotter_objects(page->curve_objects, page->marker_objects, 1);
  Flipbook_state.shown_time = page->time_value;
}

void flipbook_playback_step() {
  Flipbook_state_rec &s = Flipbook_state;
  Flipbook_page_rec *was = s.current;
  if (!was) return;
  // With a repeat of 3 the counter goes 1, 2, 3 over two calls and the third call changes the
  // page.
  if (s.counter < s.repeat) {
    s.counter++;
    return;
  }
  s.counter = 1;
  // The limits are compared with step_value, while the list is ordered by time_value.
  const float from = Flipbook_attr.run[FLB_SHOW_FROM], to = Flipbook_attr.run[FLB_SHOW_TO];
  const bool cycle = Flipbook_attr.run[FLB_CYCLE] != 0.0f;
  Flipbook_page_rec *next = nullptr;
  if (s.direction == 1) {
    next = was->next;
    if (!next || next->step_value > to) {
      // With steps 0 to 9 and a range of 2 to 5, the page after 5 is 2 without cycling; with it,
      // playback turns round and shows 4.
      if (!cycle) {
        next = s.first;
        while (next && next->step_value < from) next = next->next;
      } else {
        s.direction = -1;
        next = was->prev;
      }
    }
  } else if (s.direction == -1) {
    // Mirror of the forward case: in the range 2 to 5, the page before 2 is 5 without cycling, or
    // 3 after a bounce.
    next = was->prev;
    if (!next || next->step_value < from) {
      if (!cycle) {
        next = flipbook_last_page();
        while (next && next->step_value > to) next = next->prev;
      } else {
        s.direction = 1;
        next = was->next;
      }
    }
  }
  // A wrap or bounce that finds no page (an empty range, a single page)
  // keeps the page shown.
  if (s.direction != 0) {
    s.current = next ? next : was;
    refresh_panel();
    show_flipbook_page();
  }
  if (flipbook_texts_apply() && s.current) apply_texts(s.current->texts);
}

void increment_flipbook() {
  if (Flipbook_state.current) flipbook_playback_step();
}

// Both arguments are ignored. Returns -1 without pages, else 1. A call during a run rewinds the
// position but returns before the saving steps, so the saved texts and plotter objects are not
// overwritten with those of a page.
int start_flipbook_run(int, int) {
  Flipbook_state_rec &s = Flipbook_state;
  s.run_part_count = Num_p_loaded;
  s.counter = 1;
  s.direction = 1;
  s.current = s.first;
  while (s.current && s.current->step_value < Flipbook_attr.run[FLB_SHOW_FROM])
    s.current = s.current->next;
  if (s.page_count == 0 || !s.first) {
    s.current = nullptr;
    return -1;
  }
  if (Flprun) return 1;
  // A range that holds no page starts from the first page.
  if (!s.current) s.current = s.first;
  Flprun = 1;
  // Must be done before the first page is shown, since showing it overwrites the text slots.
  if (flipbook_texts_apply()) {
    float attrs[ANNOT_SLOTS][TEXT_ATTRS];
    get_text_attributes(attrs, Init_text);
  }
  if (!Flppix && Flipbook_neighbours.plotter_objects)
    Flipbook_neighbours.plotter_objects(Init_curve_object, Init_marker_object, 0);
  refresh_panel();
  if (Anitrt) init_ani_trace();
  // Stepping back from the start of the range wraps to its end, so the next forward step without
  // cycling lands on the start page: for steps 0 to 9, first 9 and then 0.
  up_down_one_frame_flipbook(-1);
  flipbook_redraw(0);
  return 1;
}

int end_flipbook_run() {
  // Cleared first, so increment_flipbook does nothing in the redraw below.
  Flipbook_state.current = nullptr;
  if (!Flprun) return 1;
  Flprun = 0;
  if (flipbook_texts_apply()) apply_texts(Init_text);
  if (!Flppix && Flipbook_neighbours.plotter_objects)
    Flipbook_neighbours.plotter_objects(Init_curve_object, Init_marker_object, 1);
  // Comes before the redraw, so that the parts are no longer drawn with page objects.
  forget_flipbook_objects();
  flipbook_redraw(0);
  return 1;
}

// Takes one step in direction d, 1 or -1, during a run. Repeat and cycle are overridden so that
// the step is not delayed and wraps at the range's end instead of bouncing; all three settings are
// restored afterwards.
float up_down_one_frame_flipbook(int d) {
  Flipbook_state_rec &s = Flipbook_state;
  if (s.page_count == 0 || !Flprun) return 0.0f;
  const int repeat = s.repeat, direction = s.direction;
  const float cycle = Flipbook_attr.run[FLB_CYCLE];
  s.repeat = 1;
  Flipbook_attr.run[FLB_CYCLE] = 0;
  s.direction = d;
  flipbook_playback_step();
  // The redraw calls the playback step again; direction 0 keeps it from moving a second page.
  s.direction = 0;
  if (Anitrt) update_atraces();
  flipbook_redraw(1);
  s.direction = direction;
  s.repeat = repeat;
  Flipbook_attr.run[FLB_CYCLE] = cycle;
  return s.current ? s.current->step_value : 0.0f;
}

// Compares floats exactly, so the caller must pass a value taken from a page. With duplicates the
// first match wins.
static Flipbook_page_rec *find_page(float step, float time, int by_step) {
  for (Flipbook_page_rec *p = Flipbook_state.first; p; p = p->next)
    if (by_step ? p->step_value == step : p->time_value == time) return p;
  return nullptr;
}

// Makes page current, shows it and redraws without a step.
static void show_page_now(Flipbook_page_rec *page) {
  const int direction = Flipbook_state.direction;
  Flipbook_state.direction = 0;
  Flipbook_state.current = page;
  show_flipbook_page();
  if (flipbook_texts_apply()) apply_texts(page->texts);
  if (Anitrt) update_atraces();
  flipbook_redraw(1);
  Flipbook_state.direction = direction;
  refresh_panel();
}

int set_flipbook_time(float step, float time, int by_step) {
  Flipbook_page_rec *page = find_page(step, time, by_step);
  if (!page) return -1;
  show_page_now(page);
  return 1;
}

Flipbook_playback_kept flipbook_playback_keep() {
  Flipbook_playback_kept k;
  k.running = Flprun;
  k.automatic = Flpaut;
  k.direction = Flipbook_state.direction;
  k.counter = Flipbook_state.counter;
  int at = 0;
  // The position counts from 0; the time is kept beside it so that the page can be found again if
  // the list has changed.
  for (Flipbook_page_rec *p = Flipbook_state.first; p; p = p->next, at++)
    if (p == Flipbook_state.current) {
      k.page = at;
      k.time = p->time_value;
    }
  return k;
}

void flipbook_playback_put_back(const Flipbook_playback_kept &k) {
  Flpaut = k.automatic;
  if (!k.running) {
    if (Flprun) end_flipbook_run();
    return;
  }
  if (!Flprun && start_flipbook_run(0, 0) == -1) return;
  Flipbook_page_rec *page = Flipbook_state.first;
  for (int at = 0; page && at < k.page; at++) page = page->next;
  // The position counts only if its time still matches. If page 4 was at 2.0 and a new page went
  // in before it, position 4 now holds an earlier time and the search by time finds the old page
  // at position 5.
  if (k.page < 0 || !page || page->time_value != k.time) page = find_page(0, k.time, 0);
  if (page) show_page_now(page);
  // Set last, because start_flipbook_run resets both to 1.
  Flipbook_state.direction = k.direction;
  Flipbook_state.counter = k.counter;
  animation_clock_poke();
}

// Like set_flipbook_time by step, but leaves the redraw, the traces and the panel to the caller.
int set_flipbook_time_from_glimra(float step) {
  Flipbook_page_rec *page = find_page(step, 0, 1);
  if (!page) return -1;
  Flipbook_state.current = page;
  show_flipbook_page();
  if (flipbook_texts_apply()) apply_texts(page->texts);
  return 1;
}

// Returns nonzero only if either axis is off by about half a percent or more: a 1000 pixel window
// over a 998 pixel image counts as equal, over an 800 pixel image it gives 1.25.
int flipbook_pixel_zoom(int window_width, int window_height, float *zx, float *zy) {
  *zx = *zy = 1.0f;
  if (Flipbook_image.width <= 0 || Flipbook_image.height <= 0) return 0;
  *zx = (float)window_width / (float)Flipbook_image.width;
  *zy = (float)window_height / (float)Flipbook_image.height;
  return *zx <= 0.995f || *zx >= 1.005f || *zy <= 0.995f || *zy >= 1.005f;
}

void display_flipbook_pix() {
  Flipbook_page_rec *page = Flipbook_state.current;
  if (!page) return;
  const Flipbook_image_rec &im = Flipbook_image;
  if (page->pixels && im.width > 0 && im.height > 0 && gwin_gl_ready()) {
    // The page fills the window of the display being drawn: with a detached
    // display saving at its own size, display 0's bounds would zoom the
    // page for another window and show only its (empty) lower corner.
    int x0, x1, y0, y1;
    grasal(&x0, &x1, &y0, &y1, Dpy_current, 0);
    glPixelZoom(1.0f, 1.0f);
    glClear(GL_DEPTH_BUFFER_BIT);
    float zx, zy;
    if (flipbook_pixel_zoom(x1 - x0 + 1, y1 - y0 + 1, &zx, &zy)) glPixelZoom(zx, zy);
    // The pixels go to the window as captured: no fragment test or blend
    // the scene left on may drop or mix them.
    glPushAttrib(GL_VIEWPORT_BIT | GL_ENABLE_BIT);
    for (GLenum cap : {GL_ALPHA_TEST, GL_BLEND, GL_DEPTH_TEST, GL_STENCIL_TEST, GL_FOG, GL_LIGHTING,
                       GL_TEXTURE_1D, GL_TEXTURE_2D, GL_DITHER, GL_COLOR_LOGIC_OP})
      glDisable(cap);
    glViewport(0, 0, im.width, im.height);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // The half-unit margin puts raster position 0, 0 just inside the view volume. OpenGL ignores
    // glDrawPixels when the raster position was clipped.
    glOrtho(-0.5, im.width + 0.5, -0.5, im.height + 0.5, -1.0, 1.0);
    glRasterPos2i(0, 0);
    glDrawPixels(im.width, im.height, GL_RGBA, GL_UNSIGNED_BYTE, page->pixels);
    glPopAttrib();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    // The pushed attribute groups do not include pixel zoom, so it is reset by hand.
    glPixelZoom(1.0f, 1.0f);
  }
}

void draw_flipbook_status_gl(float first, float last, float step, float value) {
  int width = 0, height = 0;
  if (!Flipbook_neighbours.status_window || !Flipbook_neighbours.status_window(&width, &height))
    return;
  int code = 17, dpy = 0;
  gwin_gl_curwin(&code, 1, &dpy);
  if (width <= 0 || height <= 0 || step == 0.0f || last - first + 1 == 0.0f) return;
  // Makes the bar's leading edge slope at 45 degrees in pixels: for 200 by 20 the slant is 0.1 of
  // the width, 20 pixels.
  const float slant = (float)height / (float)width;
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_DITHER);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, 1, 0, 1, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  // The step cancels out, leaving the filled share: first 0, last 9 and value 4 give 5 / 10 = 0.5,
  // and the last value gives 1.
  const float x = ((value - first + 1) / step) / ((last - first + 1) / step);
  glColor3f(1, 1, 1);
  glBegin(GL_POLYGON);
  glVertex2f(0, 0);
  glVertex2f(0, 1);
  glVertex2f(x, 1);
  glVertex2f(x - slant, 0);
  glEnd();
  glLineWidth(2);
  glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  glColor3f(0, 0, 0);
  glRecti(0, 0, 1, 1);
  // Polygon mode is global GL state; left at lines, later polygons would be drawn as outlines.
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  swapbuffers();
  glEnable(GL_DEPTH_TEST);
  code = 0;
  gwin_gl_curwin(&code, 1, &dpy);
}
