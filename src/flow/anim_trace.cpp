// Trace animation settings and the list of animated parts (see
// anim_trace.h).  This module owns both; the dialog and the "anim_traces:"
// commands read and write the settings only through ani_trace_attribute.
#include "flow/anim_trace.h"

#include <GL/gl.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "anim/flipbook.h"
#include "base/bkup_section.h"
#include "base/bkup_words.h"
#include "base/defaults.h"
#include "model/anim_state.h"
#include "model/keyframes.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/time_steps.h"
#include "model/variables.h"
#include "render/animation_clock.h"
#include "render/display.h"
#include "render/glyphs.h"
#include "state/backup.h"
#include "view/viewer_state.h"

// Moves marker heads along the traces of the listed parts. For each part the module keeps one or
// more pulses in a doubly linked list, and a pulse holds its own time and one head index per
// trace. update_atraces advances the times, wraps them at Ani_trace_max_time and has
// update_ani_trace_heads find the matching points. set_ani_trace_list adds and drops pulses when
// the list changes, while init_ani_trace makes them all again. The wrap time must be computed
// before pulses are made, because their number depends on it.
int Anitrt = 0;
static const Global_defaults Defaults(DEFAULTS_AT_RESET, Anitrt);

int Move_realtime_traces = 0;
int Ani_trace_count = 0;
int Ani_trace_list[ANIM_TRACE_MAX_PARTS];

// Both ends are null when there are no pulses; free_pulse and add_ani_trace_pulses keep them in
// step with the links.
Anim_trace_pulse_rec *First_ani_pulse = nullptr;
Anim_trace_pulse_rec *Last_ani_pulse = nullptr;
float Ani_trace_time = 0.0f;
// The -1 means that no wrap time is known. A time of 0 or more is then past the end and goes back
// to the start time.
float Ani_trace_max_time = -1.0f;
unsigned int Ani_ball_lists[2] = {0, 0};  // outline and shaded ball of the heads

int ani_traces_moving() { return Anitrt && Ani_trace_count > 0 ? 1 : 0; }

namespace {

// Entries are addressed by the AT_ indexes. The -99 marks a start time that is not set yet. The
// values equal those of ani_trace_reset_settings(1), so the two tables must be changed together.
float Settings[ANIM_TRACE_SETTINGS] = {2, 1, 1, -99, 0, 1, 0, 1, 0, 1, 1, 1, 1, 0, 3, 1, 0, 0};

// ---- pulses ---------------------------------------------------------------------------

void free_pulse(Anim_trace_pulse_rec *u) {
  (u->prev ? u->prev->next : First_ani_pulse) = u->next;
  (u->next ? u->next->prev : Last_ani_pulse) = u->prev;
  // The neighbours, or the list ends, already bypass u here. A loop that goes on after this call
  // must have saved u->next beforehand. A pulse without arrays needs no special case, as free
  // accepts null.
  free(u->head);
  free(u->start);
  free(u);
}

void free_all_pulses() {
  while (First_ani_pulse) free_pulse(First_ani_pulse);
}

bool part_has_pulse(int n) {
  for (const Anim_trace_pulse_rec *u = First_ani_pulse; u; u = u->next)
    if (u->part == n) return true;
  return false;
}

// The trace part a pulse draws, or null when it is gone or its traces
// changed since the pulse was made.
const Part_rec *pulse_part(const Anim_trace_pulse_rec *u) {
  // The pulse stores the part's number and not a pointer, so a part deleted since then is noticed
  // here. A pulse set to 0 traces because the counts did not fit also fails the comparison, as
  // long as the part has traces.
  const Part_rec *p = part_by_number(u->part);
  if (!p || p->trace_count != u->traces || (u->traces > 0 && (!p->point_times || !p->trace_c)))
    return nullptr;
  return p;
}

// One past the last point of trace t.
int trace_end(const Part_rec *p, const Anim_trace_pulse_rec *u, int t) {
  // Points count from 1. Two traces of 3 and 2 points start at 1 and 4, so the first ends before 4
  // and the second before 6, which is node_count + 1.
  return t + 1 < u->traces ? u->start[t + 1] : p->node_count + 1;
}

// The head index of trace t for the pulse's time, searched from the trace's
// own start when the time moved back.
void find_ani_trace_head(const Part_rec *p, Anim_trace_pulse_rec *u, int t) {
  const int s0 = u->start[t], end = trace_end(p, u, t);
  int h = u->head[t];
  // A stored index outside the trace is not trusted as a starting point; the search begins at the
  // first point instead.
  if (h < s0 || h >= end) h = s0;
  const float T = u->time;
  // While time moves forward the search goes on from the old head, so it usually takes few steps.
  // It stops at the first later point, which relies on times not falling along a trace. With times
  // 0, 1, 2, 3 at points 1 to 4 and T = 1.5 it stops at 3, and the head becomes 2.
  int i = T < p->point_times[h] ? s0 : h;
  while (i < end && !(T < p->point_times[i])) i++;
  if (i >= end)
    h = end - 1;
  else if (i != h)
    h = i - 1;
  // When T lies before the trace's first point, h can come out one below the start; the head then
  // waits on the first point.
  u->head[t] = h < s0 ? s0 : h;
}

void add_ani_trace_pulses(int n) {
  const Part_rec *p = part_by_number(n);
  // A group gets no pulses of its own; set_ani_trace_part_toggle lists its members instead.
  if (!p || p->group) return;
  int count = 1;
  float interval = 0.0f;
  // Ani_trace_max_time must be up to date here, or the number of pulses is wrong.
  ani_trace_pulse_count(Ani_trace_max_time, Settings, &count, &interval);
  const int traces = p->point_times && p->trace_c ? p->trace_count : 0;
  for (int k = 0; k < count; k++) {
    auto *u = static_cast<Anim_trace_pulse_rec *>(calloc(1, sizeof(Anim_trace_pulse_rec)));
    if (!u) return;
    u->part = n;
    // Pulse k trails the first by k intervals: at time 10 with interval 2, three pulses stand at
    // 10, 8 and 6.
    u->offset = (float)k * interval;
    u->time = Ani_trace_time - u->offset;
    // A part without point times or trace counts still gets its pulses, with no arrays, so
    // part_has_pulse finds it and it is not treated as new at the next list change.
    if (traces > 0) {
      u->head = static_cast<int *>(calloc((size_t)traces, sizeof(int)));
      u->start = static_cast<int *>(calloc((size_t)traces, sizeof(int)));
      // When memory runs out this pulse is dropped, and those already linked remain.
      if (!u->head || !u->start) {
        free(u->head);
        free(u->start);
        free(u);
        return;
      }
      u->traces = traces;
      // start[t] is the number of the trace's first point, the running sum of the earlier counts
      // plus 1.
      int at = 1;
      for (int t = 0; t < traces; t++) {
        u->start[t] = u->head[t] = at;
        at += p->trace_c[t];
      }
      // at - 1 is the sum of the counts. Counts 3 and 3 with 5 points give 6, so the pulse is left
      // with no traces before find_ani_trace_head could read times past the end.
      if (at - 1 > p->node_count) u->traces = 0;  // counts that do not fit the points
      for (int t = 0; t < u->traces; t++) find_ani_trace_head(p, u, t);
    }
    u->prev = Last_ani_pulse;
    (Last_ani_pulse ? Last_ani_pulse->next : First_ani_pulse) = u;
    Last_ani_pulse = u;
  }
}

// The wrap time: max_time when set, else the latest last point of a trace
// of more than two points of an animated part; -1 when there is none.
void compute_max_time() {
  // A maximum set by the user wins over the data, even when no part is listed.
  if (Settings[AT_SET_MAX_TIME] == 1.0f) {
    Ani_trace_max_time = Settings[AT_MAX_TIME];
    return;
  }
  bool any = false;
  float latest = -1.0f;
  for (int k = 0; k < Ani_trace_count; k++) {
    const Part_rec *p = part_by_number(Ani_trace_list[k]);
    if (!p || !p->point_times || !p->trace_c) continue;
    int at = 0;
    for (int t = 0; t < p->trace_count; t++) {
      // Since points count from 1, the running sum is also the number of the trace's last point.
      // Counts 3, 2, 4 give 3, 5 and 9; the two-point trace is passed over, and the times at
      // points 3 and 9 are compared.
      at += p->trace_c[t];
      // Counts adding up to more than the part's points would lead past the time array, so the
      // rest of this part is ignored.
      if (at > p->node_count) break;
      if (p->trace_c[t] <= 2) continue;
      const float last = p->point_times[at];
      if (!any || last > latest) latest = last;
      any = true;
    }
  }
  Ani_trace_max_time = any ? latest : -1.0f;
}

void make_balls() {
  // Display lists belong to a GL context, so the right one is entered first and the previous one
  // put back at the end.
  const int switched = display_lists_context_enter();
  // The pair of list names is kept between calls. It is made anew when there is none yet or when
  // GL no longer knows the first as a list.
  if (!Ani_ball_lists[0] || !glIsList(Ani_ball_lists[0])) {
    const GLuint base = glGenLists(2);
    // glGenLists returns 0 on failure. Both names are then 0, no ball is drawn into them, and the
    // next call tries again.
    Ani_ball_lists[0] = base;
    Ani_ball_lists[1] = base ? base + 1 : 0;
  }
  int detail = (int)std::lround(Settings[AT_HEAD_DETAIL]);
  // The setting is a float that a command or an archive may supply, so the rounded detail is held
  // within 0 to 20.
  if (detail < 0) detail = 0;
  if (detail > 20) detail = 20;
  if (Ani_ball_lists[0]) make_line_shaded_balls((int)Ani_ball_lists[0], (int)Ani_ball_lists[1], detail);
  display_lists_context_leave(switched);
}

}  // namespace

// Counts the whole intervals in the wrap time: max_time 10 with interval 3 gives 3 pulses. One
// pulse with interval 0 is the answer when multiple pulses are off, or the interval is not above 0
// or not below max_time, which includes the unknown wrap time -1. Both outputs are set before the
// early return.
void ani_trace_pulse_count(float max_time, const float *settings, int *count, float *interval) {
  *count = 1;
  *interval = 0.0f;
  const float every = settings[AT_PULSE_INTERVAL];
  if (settings[AT_MULTIPLE_PULSES] != 1.0f || !(every > 0.0f) || !(every < max_time)) return;
  const double n = std::floor((double)max_time / every);
  // A count the list could never hold is cut, not allocated.
  *count = n > 10000.0 ? 10000 : (int)n;
  if (*count < 1) *count = 1;
  *interval = every;
}

// The first setting is 2 at program start and 1 after a later reset; the others are the same in
// both cases. This replaces the settings alone, so pulses and wrap time are left to the caller.
void ani_trace_reset_settings(int at_start) {
  const float fresh[ANIM_TRACE_SETTINGS] = {at_start ? 2.0f : 1.0f, 1, 1, -99, 0, 1, 0, 1, 0,
                                            1, 1, 1, 1, 0, 3, 1, 0, 0};
  memcpy(Settings, fresh, sizeof Settings);
}

void update_ani_trace_heads() {
  for (Anim_trace_pulse_rec *u = First_ani_pulse; u; u = u->next) {
    const Part_rec *p = pulse_part(u);
    if (!p) continue;
    for (int t = 0; t < u->traces; t++) {
      // A pulse whose time has not passed the start time has not set off yet, so its heads wait at
      // the trace starts. This is how the later pulses begin one after another.
      if (Settings[AT_START_TIME] >= u->time)
        u->head[t] = u->start[t];
      else
        find_ani_trace_head(p, u, t);
    }
  }
}

void update_atraces() {
  Ani_trace_time += Settings[AT_DELTA_TIME];
  // Passing the end goes back to the start time itself; the part of the step beyond the end is
  // dropped.
  if (Ani_trace_time > Ani_trace_max_time) Ani_trace_time = Settings[AT_START_TIME];
  int follow = 0;  // 1 the flipbook time, 2 the keyframe animation's current time
  if (Settings[AT_SYNC] == 1.0f) {
    if (Flprun && !Flppix) {
      const float t = what_is_flipbook_time();
      // A flipbook time of -99 means there is none, and the module's own time is kept.
      if (t != -99.0f) {
        Ani_trace_time = t;
        follow = 1;
      }
    } else if (Loading_flippix) {
      Ani_trace_time = what_is_flipbook_time();
      follow = 1;
    } else if (Ani_is_running && is_animation_transient()) {
      Ani_trace_time = Current_time;
      follow = 2;
    }
  }
  // Each pulse wraps on its own, so pulses keep their spacing while they run freely. When a
  // flipbook or keyframe time is followed, they take that time and stand together.
  for (Anim_trace_pulse_rec *u = First_ani_pulse; u; u = u->next) {
    u->time += Settings[AT_DELTA_TIME];
    if (follow == 1) u->time = Ani_trace_time;
    if (follow == 2) u->time = Current_time;
    if (u->time > Ani_trace_max_time) u->time = Settings[AT_START_TIME];
  }
  // The heads are searched after the times have their final values for this step.
  update_ani_trace_heads();
}

// Makes the given numbers the animated list: repeated numbers, numbers that name no part and those
// beyond ANIM_TRACE_MAX_PARTS are left out. With part 9 not loaded, 4, 4, 9 becomes 4. A null
// numbers works as an empty list. Parts that stay listed keep their pulses and times, so changing
// one part does not restart the others.
void set_ani_trace_list(int count, const int *numbers) {
  std::vector<int> kept;
  for (int k = 0; k < count && numbers && (int)kept.size() < ANIM_TRACE_MAX_PARTS; k++) {
    bool twice = false;
    for (int n : kept) twice = twice || n == numbers[k];
    if (!twice && part_by_number(numbers[k])) kept.push_back(numbers[k]);
  }
  make_balls();
  bool changed = false;
  if (kept.empty()) {
    changed = First_ani_pulse != nullptr;
    free_all_pulses();
    Ani_trace_count = 0;
  } else {
    Ani_trace_count = (int)kept.size();
    memcpy(Ani_trace_list, kept.data(), kept.size() * sizeof(int));
    compute_max_time();  // the new parts' pulses are counted against it
    for (Anim_trace_pulse_rec *u = First_ani_pulse; u;) {
      // The successor is saved first because free_pulse may release u.
      Anim_trace_pulse_rec *next = u->next;
      bool listed = false;
      for (int n : kept) listed = listed || n == u->part;
      if (!listed) {
        free_pulse(u);
        changed = true;
      }
      u = next;
    }
    // Newly listed parts are recognised by having no pulse yet.
    for (int n : kept)
      if (!part_has_pulse(n)) {
        add_ani_trace_pulses(n);
        changed = true;
      }
  }
  // This also covers the emptied list, where the wrap time falls back to -1 or to the maximum the
  // user set.
  compute_max_time();
  if (changed) update_ani_trace_heads();
}

// Copies the used entries alone, so what lies behind *count in the caller's array is not written.
// Either pointer may be null.
void get_ani_trace_list(int *count, int (*numbers)[ANIM_TRACE_MAX_PARTS]) {
  if (count) *count = Ani_trace_count;
  if (numbers) memcpy(*numbers, Ani_trace_list, sizeof(int) * (size_t)Ani_trace_count);
}

// Drops the pulses of part n, which hold indexes into its points. With remove 0 the part stays
// listed without pulses, and a later set_ani_trace_list makes new ones.
void anit_check_delete(int n, int remove) {
  int at = -1;
  for (int k = 0; k < Ani_trace_count; k++)
    if (Ani_trace_list[k] == n) at = k;
  if (at < 0) return;
  if (remove) {
    memmove(&Ani_trace_list[at], &Ani_trace_list[at + 1],
            sizeof(int) * (size_t)(Ani_trace_count - at - 1));
    Ani_trace_count--;
  }
  for (Anim_trace_pulse_rec *u = First_ani_pulse; u;) {
    Anim_trace_pulse_rec *next = u->next;
    if (u->part == n) free_pulse(u);
    u = next;
  }
}

// Mode 0 copies the settings out, mode 1 stores them and brings the pulses and wrap time in line;
// another mode does nothing. The start time -99 is replaced by the current time in the copy alone,
// so the setting stays unset until that copy is stored.
void ani_trace_attribute(float (&attributes)[ANIM_TRACE_SETTINGS], int mode) {
  if (mode == 0) {
    memcpy(attributes, Settings, sizeof Settings);
    if (attributes[AT_START_TIME] == -99.0f) attributes[AT_START_TIME] = Current_time;
    return;
  }
  if (mode != 1) return;
  // The old and new values are compared before the memcpy overwrites the old ones.
  const float *n = attributes, *o = Settings;
  bool restart = n[AT_START_TIME] != o[AT_START_TIME], recompute = false;
  if (n[AT_SET_MAX_TIME] != o[AT_SET_MAX_TIME] || n[AT_MAX_TIME] != o[AT_MAX_TIME]) {
    recompute = true;
    // The number of pulses depends on the wrap time, so with multiple pulses a new maximum means
    // making them again. With a single pulse recomputing the wrap time is enough.
    if (n[AT_MULTIPLE_PULSES] == 1.0f) restart = true;
  }
  if (n[AT_MULTIPLE_PULSES] != o[AT_MULTIPLE_PULSES] || n[AT_PULSE_INTERVAL] != o[AT_PULSE_INTERVAL])
    restart = true;
  memcpy(Settings, attributes, sizeof Settings);
  if (restart)
    init_ani_trace();
  else if (recompute)
    compute_max_time();
  // The head detail may have changed, and the balls are drawn for one given detail.
  make_balls();
}

int init_ani_trace() {
  Ani_trace_time = Settings[AT_START_TIME];
  if (Ani_trace_count > 0) {
    compute_max_time();
    const float wrap = Ani_trace_max_time;
    // The list is copied and the count set to 0 so that set_ani_trace_list finds no pulses and
    // makes them all new, starting from the time set above. It also overwrites Ani_trace_list, so
    // it needs a separate source.
    std::vector<int> list(Ani_trace_list, Ani_trace_list + Ani_trace_count);
    free_all_pulses();
    Ani_trace_count = 0;
    set_ani_trace_list((int)list.size(), list.data());
    Ani_trace_max_time = wrap;
  }
  update_ani_trace_heads();
  // The heads move on from here with the redraws the clock asks for.
  animation_clock_poke();
  return 1;
}

// The part number is ignored: a change to one trace part restarts them all.
void anit_check_trace_modified(int) { init_ani_trace(); }

namespace {

// Adds or removes n once; a part already in the wanted state, or one too many for a full list,
// changes nothing.
void toggle_one(std::vector<int> *list, int n, int on) {
  int at = -1;
  for (size_t k = 0; k < list->size(); k++)
    if ((*list)[k] == n) at = (int)k;
  if (on && at < 0 && list->size() < ANIM_TRACE_MAX_PARTS) list->push_back(n);
  if (!on && at >= 0) list->erase(list->begin() + at);
}

}  // namespace

void set_ani_trace_part_toggle(int n, int on) {
  const Part_rec *p = part_by_number(n);
  if (!p) return;
  std::vector<int> list(Ani_trace_list, Ani_trace_list + Ani_trace_count);
  // A group stands for its members: the loaded parts naming it as parent are switched, and the
  // group's own number does not enter the list.
  if (p->group) {
    for (int i = 0; i < Num_p_loaded; i++)
      if (parts[i] && parts[i]->parent_group == n) toggle_one(&list, parts[i]->number, on);
  } else {
    toggle_one(&list, n, on);
  }
  // Numbers that name no part any more leave the list.
  set_ani_trace_list((int)list.size(), list.data());
  // Taking the last part off the list also switches the animation off.
  if (Ani_trace_count == 0) {
    Anitrt = 0;
    return;
  }
  if (Anitrt) return;
  // This must be looked at first: the copy out and back in below replaces the unset -99 by the
  // current time, after which nothing shows that it was unset.
  const bool unset = Settings[AT_START_TIME] == -99.0f;
  float s[ANIM_TRACE_SETTINGS];
  ani_trace_attribute(s, 0);
  ani_trace_attribute(s, 1);
  Anitrt = 1;
  init_ani_trace();
  if (!unset) return;
  float pt, dt, st, mt, pi, hs;
  default_ani_trace(s, &pt, &dt, &st, &mt, &pi, &hs);
  // When -99 comes back, default_ani_trace has left the other times unwritten, so they must not be
  // used. Without trace times there is nothing to animate, and the switch goes off again.
  if (st == -99.0f) {
    Anitrt = 0;
    return;
  }
  s[AT_PARTICLE_TIME] = pt, s[AT_DELTA_TIME] = dt, s[AT_START_TIME] = st;
  s[AT_MAX_TIME] = mt, s[AT_PULSE_INTERVAL] = pi, s[AT_HEAD_SCALE] = hs;
  ani_trace_attribute(s, 1);
  init_ani_trace();
}

// Proposes settings from the view and from the times of the listed parts. Times from 0 to 30 give
// a particle time of 1, a step of 0.25 and a pulse interval of 6. The head scale and start time
// are set in any case; the other outputs are written just when a point time was found, and a start
// time of -99 tells the caller that none was.
int default_ani_trace(const float *settings, float *particle_time, float *delta_time,
                      float *start_time, float *max_time, float *pulse_interval,
                      float *head_scale) {
  float at[3], from[3], m[16], distance = 0, angle = 0;
  view_param(at, from, m, &distance, 0);
  perspective_angle(&angle, 0);
  // The factor turns degrees into radians, so a is the length seen under the view angle at the
  // viewing distance, and heads are sized relative to it.
  const float a = std::tan(angle * 0.017453292f) * distance;
  *head_scale = 2 * a / 25;
  *start_time = -99;
  if (Ani_trace_count == 0) return 0;
  const float *s = settings ? settings : Settings;
  const int size_by = (int)std::lround(s[AT_HEAD_SIZE_BY]);
  const int var = (int)std::lround(s[AT_HEAD_VARIABLE]);
  // Heads are sized by a variable just when the head type asks for it and the variable index lies
  // inside the tables.
  const bool sized = s[AT_HEAD_TYPE] == 1.0f && size_by != 0 && var >= 0 && var < Var_array_size;
  bool any = false;
  float lo = 0, hi = 0, largest = 0;
  for (int k = 0; k < Ani_trace_count; k++) {
    const Part_rec *p = part_by_number(Ani_trace_list[k]);
    if (!p || !p->point_times) continue;
    // Size choice 1 uses the scalar's absolute value, 2 the vector's length, and 3, 4 and 5 the
    // absolute value of component 0, 1 or 2.
    const float *scalar = sized && size_by == 1 && p->scalars ? p->scalars[var] : nullptr;
    const Vec3f *vector = sized && size_by >= 2 && p->vectors ? p->vectors[var] : nullptr;
    for (int n = 1; n <= p->node_count; n++) {
      const float t = p->point_times[n];
      if (!any || t < lo) lo = t;
      if (!any || t > hi) hi = t;
      any = true;
      float v = 0.0f;
      if (scalar && scalar[n] != Undefined) v = std::fabs(scalar[n]);
      if (vector && vector[n][0] != Undefined)
        v = size_by == 2 ? std::sqrt(vector[n][0] * vector[n][0] + vector[n][1] * vector[n][1] +
                                     vector[n][2] * vector[n][2])
                         : std::fabs(vector[n][size_by - 3]);
      if (v > largest) largest = v;
    }
  }
  if (!any) return 1;
  // Dividing by the largest value gives the head with that value the same size, 2 * a / 25, as a
  // head without a variable.
  if (sized && largest != 0.0f) *head_scale = 2 * a / (largest * 25);
  *start_time = lo;
  *max_time = hi;
  *particle_time = (hi - lo) / 30;
  *delta_time = *particle_time * 0.25f;
  *pulse_interval = hi / 5;
  return 1;
}

// ---- archive section ------------------------------------------------------------------

namespace {

#define ANIM_TRACE_SECTION_VERSION 10.0f
// The most traces a pulse read from an archive may have.
#define ANIM_TRACE_MAX_READ_TRACES 10000000

bool save_anim_traces(FILE *fp) {
  // The wrap time and current time come ahead of the settings; restore_anim_traces takes them
  // apart in the same order.
  float words[2 + ANIM_TRACE_SETTINGS] = {Ani_trace_max_time, Ani_trace_time};
  memcpy(words + 2, Settings, sizeof Settings);
  if (!bkup_put_float(fp, ANIM_TRACE_SECTION_VERSION) ||
      !bkup_put_floats(fp, words, 2 + ANIM_TRACE_SETTINGS) || !bkup_put_int(fp, Ani_trace_count))
    return false;
  for (int k = 0; k < Ani_trace_count; k++) {
    // Part numbers are written as two bytes, high byte first, whatever the machine's byte order:
    // 300 becomes 1 and 44.
    const unsigned char b[2] = {(unsigned char)(Ani_trace_list[k] >> 8),
                                (unsigned char)Ani_trace_list[k]};
    if (fwrite(b, 1, 2, fp) != 2) return false;
  }
  // This word says whether a pulse record follows, and the first word of each record says the same
  // about the next, so a reader needs no count.
  if (!bkup_put_int(fp, First_ani_pulse ? 1 : 0)) return false;
  // A pulse record's array words hold the pulse's trace count (0 without
  // arrays), so that a reader sizes the arrays by what was written.
  for (const Anim_trace_pulse_rec *u = First_ani_pulse; u; u = u->next) {
    const int head[3] = {u->next ? 1 : 0, u->prev ? 1 : 0, u->part};
    const float times[2] = {u->time, u->offset};
    if (!bkup_put_ints(fp, head, 3) || !bkup_put_int(fp, u->traces) ||
        !bkup_put_floats(fp, times, 2) || !bkup_put_int(fp, u->traces) ||
        !bkup_put_ints(fp, u->head, u->traces) || !bkup_put_ints(fp, u->start, u->traces))
      return false;
  }
  return true;
}

// Reads the section; the pulses read are checked and dropped, since the
// restart after the restore makes them again from the parts then loaded.
bool restore_anim_traces(FILE *fp) {
  // Everything is read into local variables, and the live state is replaced after the whole
  // section has passed its checks. A section that fails leaves the current animation as it was.
  float version, words[2 + ANIM_TRACE_SETTINGS];
  int count = 0;
  if (!bkup_get_float(fp, &version) || !bkup_get_floats(fp, words, 2 + ANIM_TRACE_SETTINGS) ||
      !bkup_get_int(fp, &count) || count < 0 || count > ANIM_TRACE_MAX_PARTS)
    return false;
  // Infinite values or NaN would upset the time comparisons later, so they make the section fail.
  for (float w : words)
    if (!std::isfinite(w)) return false;
  std::vector<int> list((size_t)count);
  for (int k = 0; k < count; k++) {
    unsigned char b[2];
    if (fread(b, 1, 2, fp) != 2) return false;
    // The cast to short restores the sign: the bytes 255 and 255 give -1, which the range test
    // then refuses.
    list[(size_t)k] = (int)(short)(b[0] << 8 | b[1]);
    if (list[(size_t)k] < 1 || list[(size_t)k] >= MAX_PART_NUMBER) return false;
  }
  int pulses = 0;
  if (!bkup_get_int(fp, &pulses) || (pulses != 0 && pulses != 1)) return false;
  for (int next = pulses; next;) {
    int head[3], heads = 0, starts = 0;
    float times[2];
    if (!bkup_get_ints(fp, head, 3) || !bkup_get_int(fp, &heads) || !bkup_get_floats(fp, times, 2) ||
        !bkup_get_int(fp, &starts) || heads != starts || heads < 0 ||
        heads > ANIM_TRACE_MAX_READ_TRACES)
      return false;
    // The length was checked above, so a damaged count cannot ask for an enormous array. The
    // numbers are read to move the file on to the next record.
    std::vector<int> skip((size_t)heads);
    if (!bkup_get_ints(fp, skip.data(), heads) || !bkup_get_ints(fp, skip.data(), heads))
      return false;
    next = head[0];
  }
  // From here nothing can fail any more. The old pulses go because they belong to the list being
  // replaced.
  free_all_pulses();
  Ani_trace_max_time = words[0];
  Ani_trace_time = words[1];
  memcpy(Settings, words + 2, sizeof Settings);
  Ani_trace_count = count;
  if (count > 0) memcpy(Ani_trace_list, list.data(), sizeof(int) * (size_t)count);
  return true;
}

}  // namespace

int anim_trace_bkup(FILE *fp, int mode) {
  // Clearing errno first lets the message below tell a failed file operation from contents that
  // were refused.
  errno = 0;
  bool ok = true;
  switch (mode) {
    case BKUP_SAVE:
    case BKUP_SCENARIO_SAVE:
      ok = fp && save_anim_traces(fp);
      break;
    case BKUP_RESTORE:
    case BKUP_SCENARIO_READ:
      ok = fp && restore_anim_traces(fp);
      break;
    case BKUP_RESET:
      // A reset needs no file: it empties pulses and list, makes the times unknown again and takes
      // the settings used after start-up.
      free_all_pulses();
      Ani_trace_count = 0;
      Ani_trace_time = 0.0f;
      Ani_trace_max_time = -1.0f;
      ani_trace_reset_settings(0);
      return 1;
    default:
      return 1;
  }
  if (ok) return 1;
  fprintf(stderr, "anim_trace_bkup: %s\n", errno ? strerror(errno) : "bad section data");
  return -1;
}

void anim_trace_after_restore() {
  // The archived list may name parts that are not loaded now. Passing a copy through
  // set_ani_trace_list drops those and makes pulses for the rest from the loaded traces.
  std::vector<int> list(Ani_trace_list, Ani_trace_list + Ani_trace_count);
  free_all_pulses();
  Ani_trace_count = 0;
  set_ani_trace_list((int)list.size(), list.data());
  // With no part left the animation is switched off; otherwise, if it was on, it starts again from
  // the start time.
  if (Ani_trace_count == 0) Anitrt = 0;
  if (Anitrt) init_ani_trace();
}
