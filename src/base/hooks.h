// Hooks: how a lower layer asks the layers above it to act without naming
// them.  Each cascade is a named slot holding the functions that higher
// folders added at their init, called in the order they were added (the
// start-up order in src/app).  A slot nobody filled does nothing.
//
// The slots and what their argument is:
//   case_removed   a case is being removed from the client, before its server
//                  is stopped: each folder drops what it keeps for the case
//                  (the parts folder, first, frees the slot); arg is the
//                  case slot index
//   part_deleted   a part record is about to go; arg is the part number
//   part_changed   a part's geometry, values or attributes changed; arg is
//                  the part number
//   reset          the session returns to its defaults; arg is 1 for the
//                  full reset of a fresh run, 0 for an archive reset (which
//                  keeps connections, servers, cases and per-case data)
// Redraw: `redraw_all` draws the graphics windows now through the one
// redraw driver that the drawing layer installs; before that it does nothing.
#pragma once

#include <cstddef>

#define HOOK_MAX_FNS 24  // functions one slot can hold

typedef void (*Hook_fn)(int arg);

struct Hook_slot {
  const char *name;           // slot name, for the message when it is full
  Hook_fn fn[HOOK_MAX_FNS];   // called in order 0..count-1
  int count;                  // 0..HOOK_MAX_FNS
};

struct Hook_table {
  Hook_slot case_removed;
  Hook_slot part_deleted;
  Hook_slot part_changed;
  Hook_slot reset;
  void (*redraw)();  // the redraw driver: every viewport, or the one window
};

extern Hook_table Hooks;

// Adds fn to slot once (adding it again changes nothing).  0, or -1 when the
// slot is full.
int hook_add(Hook_slot *slot, Hook_fn fn);
// Calls every function of slot with arg, in the order they were added.
void hook_run(const Hook_slot *slot, int arg);
// Draws all graphics windows (nothing before the driver is installed): at
// once, unless a played command file holds redraws back (see below).
void redraw_all();

// While lines pour in from a played command file, a redraw asked for by
// every line would make a file of n part copies cost n whole-scene draws of
// a growing scene.  Between redraw_defer_begin and its redraw_defer_end
// (nestable) redraw_all draws only when the last drawing lies far enough
// back (at least REDRAW_DEFER_MIN_MS, and four times as long as it took), so
// that drawing takes at most about a fifth of the time and the screen still
// follows a long file; otherwise it marks the windows for drawing.  The
// outermost redraw_defer_end, and redraw_flush, draw what is marked.
enum { REDRAW_DEFER_MIN_MS = 50 };
void redraw_defer_begin();
void redraw_defer_end();
void redraw_flush();
// The clock the deferral measures with, in milliseconds (monotonic; a test
// may put its own).
extern double (*Redraw_clock_ms)();

// A redraw that may wait a moment: what the part-list operations (copies,
// deletions, groups) ask for.  A driver, a played file or a person making
// hundreds of them in a row would otherwise pay a whole-scene drawing of a
// growing scene for each one, so that the n-th costs n parts.  Drawn at
// once when the last drawing lies far enough back (the interval above);
// otherwise marked, and the marked drawing is made when the interval has
// passed (an event-loop timer; within a played file, at its end), or by the
// next redraw_all or redraw_flush, whichever comes first.  Without an event
// loop it draws at once.  So drawing takes at most about a fifth of the time
// however fast the requests come, and the screen shows the last state once
// they stop.
void redraw_soon();
// How many redraw_soon requests were held back so far (it only grows): a
// caller that handles a line compares it before and after, and a line that
// held none is answered once what the lines before it changed is drawn.
unsigned long redraw_soon_held();
// 1 while a held-back drawing waits for its event-loop timer to fire.
int redraw_soon_waiting();
// Work that refreshes what the screen shows beside the scene (the part
// lists, the panels), which also costs a pass over every part: run now,
// unless a drawing asked for now would be held (see redraw_soon); then it
// waits with the drawing and runs before it is made, or when
// redraw_soon_pay is called, whichever comes first.  The same work asked
// for again while it waits runs once.
void redraw_soon_work(void (*work)());
// Runs the work that waits (a reader of what it refreshes calls it first).
void redraw_soon_pay();
// How many times redraw_soon_work left work waiting so far (it only grows).
unsigned long redraw_soon_work_held();

// ---- the tables of function pointers ----------------------------------------------
// A layer that calls the layers above it through a table of function
// pointers (a struct whose every member is one, filled at start-up) has the
// table registered here, once, with the slots that may stay empty in a
// started program and why.  hook_tables_empty_slots walks every registered
// table (and the cascades above) and names each empty slot not so marked:
// a slot left empty does nothing when called, which is how a feature goes
// missing without a word.
struct Hook_optional_rec {
  unsigned long offset;  // the slot's place in its table, in bytes
  const char *slot;      // its member name
  const char *why;       // why it may stay empty once the program is up
};
struct Hook_table_rec {
  const char *name;                   // the table's global name
  const void *table;                  // its address
  unsigned long bytes;                // its size: a whole number of function pointers
  const Hook_optional_rec *optional;  // the slots that may stay empty
  int optional_count;
};
// Registers a table (a second registration of the same address changes
// nothing).  0, or -1 when its size is no whole number of function pointers
// or an optional slot lies outside it or has no reason.
int hook_table_register(const Hook_table_rec &rec);
// Registers table t named name with its optional slots (HOOK_OPTIONAL rows).
template <class T, unsigned long N>
int hook_table_register(const char *name, const T &t, const Hook_optional_rec (&optional)[N]) {
  return hook_table_register(Hook_table_rec{name, &t, sizeof t, optional, (int)N});
}
template <class T>
int hook_table_register(const char *name, const T &t) {
  return hook_table_register(Hook_table_rec{name, &t, sizeof t, nullptr, 0});
}
#define HOOK_OPTIONAL(type, slot, why) Hook_optional_rec{offsetof(type, slot), #slot, why}
// The registered tables, in the order registered.
int hook_tables(const Hook_table_rec **list);
// Writes one line "table: slot k (byte b) is empty" (the cascades of Hooks by
// name) for each empty slot that is not marked optional, at most size bytes
// with the NUL; the number of such slots.
int hook_tables_empty_slots(char *out, unsigned long size);
