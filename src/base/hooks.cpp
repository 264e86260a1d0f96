// Owns the hook table Hooks.  Filled only by the init functions that
// src/app calls at start-up; run by the layers that own each cascade.
#include "base/hooks.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <initializer_list>

#include "base/event_timer.h"

Hook_table Hooks = {
    {"case_removed", {}, 0},
    {"part_deleted", {}, 0},
    {"part_changed", {}, 0},
    {"reset", {}, 0},
    nullptr,
};

int hook_add(Hook_slot *slot, Hook_fn fn) {
  if (!slot || !fn) return -1;
  for (int i = 0; i < slot->count; i++)
    if (slot->fn[i] == fn) return 0;
  if (slot->count >= HOOK_MAX_FNS) {
    fprintf(stderr, "hook %s: no room for another function\n", slot->name);
    return -1;
  }
  slot->fn[slot->count++] = fn;
  return 0;
}

void hook_run(const Hook_slot *slot, int arg) {
  if (!slot) return;
  for (int i = 0; i < slot->count; i++) slot->fn[i](arg);
}

static double monotonic_ms() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}
double (*Redraw_clock_ms)() = monotonic_ms;

static int Defer_depth = 0;           // open redraw_defer_begin marks
static bool Redraw_marked = false;    // a held-back redraw is owed
static double Last_drawn_end = 0;     // clock when the last drawing ended
static double Last_draw_cost = 0;     // how long it took

static void (*Owed_work[8])();  // redraw_soon_work's work that waits, in order
static int Owed_count = 0;

void redraw_soon_pay() {
  // Taken out first: the work may ask for more, or draw.
  void (*due[8])();
  const int n = Owed_count;
  for (int k = 0; k < n; k++) due[k] = Owed_work[k];
  Owed_count = 0;
  for (int k = 0; k < n; k++) due[k]();
}

static void draw_now() {
  Redraw_marked = false;
  redraw_soon_pay();
  if (!Hooks.redraw) return;
  const double start = Redraw_clock_ms();
  Hooks.redraw();
  Last_drawn_end = Redraw_clock_ms();
  Last_draw_cost = Last_drawn_end - start;
}

// How long after the last drawing the next may come while redraws are held.
static double held_interval() {
  return Last_draw_cost * 4 > REDRAW_DEFER_MIN_MS ? Last_draw_cost * 4 : REDRAW_DEFER_MIN_MS;
}

// Marks a drawing owed when the last one is too recent; true when marked.
static bool held_back() {
  if (Redraw_clock_ms() - Last_drawn_end >= held_interval()) return false;
  Redraw_marked = true;
  return true;
}

void redraw_all() {
  if (Defer_depth > 0 && held_back()) return;
  draw_now();
}

static unsigned long Soon_held = 0;   // redraw_soon requests held back so far
static bool Soon_timer_armed = false;  // the event loop will call soon_timer_fired

// Outside a played file (whose end draws), the owed drawing is made now.
static void soon_timer_fired() {
  Soon_timer_armed = false;
  if (Defer_depth == 0) redraw_flush();
}

void redraw_soon() {
  if (!held_back()) {
    draw_now();
    return;
  }
  Soon_held++;
  if (Soon_timer_armed || Defer_depth > 0) return;
  const double left = held_interval() - (Redraw_clock_ms() - Last_drawn_end);
  Soon_timer_armed = event_timer(left > 1 ? (int)left + 1 : 1, soon_timer_fired) == 1;
  if (!Soon_timer_armed) draw_now();
}

unsigned long redraw_soon_held() { return Soon_held; }

int redraw_soon_waiting() { return Soon_timer_armed ? 1 : 0; }

static unsigned long Work_held = 0;  // redraw_soon_work calls that left work waiting

unsigned long redraw_soon_work_held() { return Work_held; }

void redraw_soon_work(void (*work)()) {
  if (!work) return;
  const bool waits = Redraw_clock_ms() - Last_drawn_end < held_interval() &&
                     (Defer_depth > 0 || Event_timer_service);
  if (!waits) {
    // The work owed, this one among it, runs in order, each once.
    bool owed = false;
    for (int k = 0; k < Owed_count; k++) owed = owed || Owed_work[k] == work;
    redraw_soon_pay();
    if (!owed) work();
    return;
  }
  Work_held++;
  for (int k = 0; k < Owed_count; k++)
    if (Owed_work[k] == work) return;
  if (Owed_count == 8) {
    redraw_soon_pay();
    work();
    return;
  }
  Owed_work[Owed_count++] = work;
}

void redraw_defer_begin() {
  // The first held-back redraw of a file waits a full interval from here.
  if (Defer_depth++ == 0) Last_drawn_end = Redraw_clock_ms();
}

void redraw_defer_end() {
  if (Defer_depth == 0) return;
  if (--Defer_depth == 0) redraw_flush();
}

void redraw_flush() {
  if (Redraw_marked)
    draw_now();
  else
    redraw_soon_pay();
}

// ---- the tables of function pointers ----------------------------------------------

#define HOOK_TABLES_MAX 160
static Hook_table_rec Tables[HOOK_TABLES_MAX];  // registered tables, in order
static int Tables_count = 0;

int hook_table_register(const Hook_table_rec &rec) {
  typedef void (*Any_fn)();
  if (!rec.table || rec.bytes == 0 || rec.bytes % sizeof(Any_fn) != 0) return -1;
  for (int k = 0; k < rec.optional_count; k++)
    if (rec.optional[k].offset >= rec.bytes || !rec.optional[k].why || !*rec.optional[k].why)
      return -1;
  for (int t = 0; t < Tables_count; t++)
    if (Tables[t].table == rec.table) return 0;
  if (Tables_count >= HOOK_TABLES_MAX) {
    fprintf(stderr, "hook tables: no room for %s\n", rec.name);
    return -1;
  }
  Tables[Tables_count++] = rec;
  return 0;
}

int hook_tables(const Hook_table_rec **list) {
  if (list) *list = Tables;
  return Tables_count;
}

int hook_tables_empty_slots(char *out, unsigned long size) {
  typedef void (*Any_fn)();
  int empty = 0;
  size_t used = 0;
  if (out && size) out[0] = '\0';
  auto say = [&](const char *line) {
    empty++;
    if (!out || used + 1 >= size) return;
    int n = snprintf(out + used, size - used, "%s\n", line);
    if (n > 0) used += (size_t)n < size - used ? (size_t)n : size - used - 1;
  };
  char line[160];
  for (const Hook_slot *s : {&Hooks.case_removed, &Hooks.part_deleted, &Hooks.part_changed, &Hooks.reset})
    if (s->count == 0) {
      snprintf(line, sizeof line, "Hooks: cascade %s is empty", s->name);
      say(line);
    }
  if (!Hooks.redraw) say("Hooks: slot redraw is empty");
  for (int t = 0; t < Tables_count; t++) {
    const Hook_table_rec &r = Tables[t];
    const unsigned char *base = static_cast<const unsigned char *>(r.table);
    for (unsigned long b = 0; b < r.bytes; b += sizeof(Any_fn)) {
      Any_fn fn;
      memcpy(&fn, base + b, sizeof fn);
      if (fn) continue;
      bool optional = false;
      for (int k = 0; k < r.optional_count; k++) optional = optional || r.optional[k].offset == b;
      if (optional) continue;
      snprintf(line, sizeof line, "%s: slot %lu (byte %lu) is empty", r.name,
               b / (unsigned long)sizeof(Any_fn), b);
      say(line);
    }
  }
  return empty;
}
