// The variables' time line (see var_time.h).
//
// Owns the exchanges that read the servers' time sets ("get time steps"),
// make a time current ("active time", "update result") and set the number
// of time cycles ("set time cycles"); the time-set records themselves are
// the time-set code's (anim/timeset.h), and this file only decides when
// each of its operations runs and where each value of a reply goes.  It
// sizes Time_steps; build_total_timeline fills it.
#include "variables/var_time.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "anim/timeset.h"
#include "base/ccp.h"
#include "base/hooks.h"
#include "base/screen.h"
#include "client/conect.h"
#include "model/anim_state.h"
#include "model/case_files.h"
#include "model/palette.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/variables.h"
#include "palette/annotate.h"
#include "palette/function.h"
#include "parts/part_copy.h"
#include "parts/part_rebuild.h"
#include "query/query_time.h"
#include "flow/trace.h"

#define MAX_TIMES_SENT 10000000  // times one set of a reply may hold

namespace {

bool connected(int c) { return Case_info[c].active && Online[c + 1] == 1; }

// A failed read or write on a channel: the exchange is abandoned.
struct Lost {};

void check(int rc) {
  if (rc != 0) throw Lost();
}

// <- string (the set's name): its first 78 characters go into name, when given.
void recv_name(int ch, char *name) {
  char buf[TIMESET_NAME_LEN] = {};
  int len = 0;
  check(ccrstr_keep(ch, 1, buf, TIMESET_NAME_LEN - 2, &len));
  if (!name) return;
  int kept = len < TIMESET_NAME_LEN - 2 ? len : TIMESET_NAME_LEN - 2;
  memset(name, 0, TIMESET_NAME_LEN);
  memcpy(name, buf, (size_t)(kept > 0 ? kept : 0));
}

// <- int n, float array (count n): the times. They replace the set's own
// times when a set is given; otherwise they are read and dropped.
void recv_times(int ch, int index) {
  int n = 0, got = 0;
  check(ccrint(ch, 1, &n));
  if (n < 0 || n > MAX_TIMES_SENT) {
    fprintf(stderr, "get_time_steps: a server sent %d times for a time set.\n", n);
    throw Lost();
  }
  std::vector<float> times((size_t)n + 1);
  check(ccrfln(ch, 1, times.data(), n, &got));
  Timeset_rec *t = index >= 0 && index < Timeset_cnt ? Timesets[index] : nullptr;
  if (!t) return;
  free(t->times);
  t->times = nullptr;
  t->time_count = 0;
  if (got <= 0) return;
  t->times = static_cast<float *>(malloc(sizeof(float) * (size_t)got));
  if (!t->times) {
    fprintf(stderr, "Error allocating memory for timeset values.\n");
    return;
  }
  memcpy(t->times, times.data(), sizeof(float) * (size_t)got);
  t->time_count = got;
}

void copy_times(int from, int to) {
  if (from == to || to < 0 || from < 0) return;
  Timeset_rec *s = Timesets[from], *t = Timesets[to];
  if (!s || !t) return;
  free(t->times);
  t->times = nullptr;
  t->time_count = 0;
  if (s->time_count < 1) return;
  t->times = static_cast<float *>(malloc(sizeof(float) * (size_t)s->time_count));
  if (!t->times) {
    fprintf(stderr, "Error allocating memory for timeset values.\n");
    return;
  }
  memcpy(t->times, s->times, sizeof(float) * (size_t)s->time_count);
  t->time_count = s->time_count;
}

struct Kinds {
  int geometry, mgeometry, model, measured, unassigned;
  bool any() const { return geometry >= 0 || mgeometry >= 0 || model >= 0 || measured >= 0 || unassigned >= 0; }
};

Kinds kinds_of(int server_id, int c) {
  Kinds k;
  time_set_exists(server_id, c, &k.geometry, &k.mgeometry, &k.model, &k.measured, &k.unassigned);
  return k;
}

// A new set of case c for the server's number, of the given kind; -1 when
// none could be made (its values are still read off the channel).
int new_set(int server_id, int c, int kind) {
  int id = server_id;
  create_new_timeset(&id, c);
  if (id >= 0) Timesets[id]->kind = kind;
  return id;
}

// -> int flag 1; <- name, n, times into a new set (name stored) or a known
// one (name dropped), then the overall range takes the set in.
void fetch_set(int ch, int index, bool keep_name) {
  check(ccsint(ch, 1));
  Timeset_rec *t = index >= 0 && index < Timeset_cnt ? Timesets[index] : nullptr;
  recv_name(ch, keep_name && t ? t->name : nullptr);
  recv_times(ch, index);
  setup_overall_time_values(index);
}

void span_info(int index, int c) { check(receive_time_span_info(index, c)); }

// Steps 2 to 5 of one case's reply, after its status.
void read_case(int c, int mode) {
  int ch = Isockt[c];
  int nvar = 0, g = 0, m = 0;
  check(ccrint(ch, 1, &nvar));

  check(ccrint(ch, 1, &g));
  Kinds k = kinds_of(g, c);
  if (k.geometry >= 0) {
    Time_set_geometry[c] = k.geometry;
    if (mode == 0) check(ccsint(ch, 0));
    else fetch_set(ch, k.geometry, false);
  } else {
    Time_set_geometry[c] = new_set(g, c, TIMESET_GEOMETRY);
    fetch_set(ch, Time_set_geometry[c], true);
  }
  span_info(Time_set_geometry[c], c);

  check(ccrint(ch, 1, &m));
  Time_set_mgeom[c] = -1;
  if (m != -1) {
    k = kinds_of(m, c);
    if (k.mgeometry >= 0) {
      Time_set_mgeom[c] = k.mgeometry;
      if (mode == 0) {
        check(ccsint(ch, 0));
      } else {
        fetch_set(ch, k.mgeometry, false);
        timeset_mark_span_undefined(k.mgeometry);
        span_info(k.mgeometry, c);
      }
    } else {
      Time_set_mgeom[c] = new_set(m, c, TIMESET_MEASURED_GEOMETRY);
      fetch_set(ch, Time_set_mgeom[c], true);
      span_info(Time_set_mgeom[c], c);
    }
  }

  for (int v = 0; v < nvar; v++) {
    int s = 0;
    check(ccrint(ch, 1, &s));
    k = kinds_of(s, c);
    bool fresh = !k.any();
    int working = -1;
    if (fresh) {
      working = new_set(s, c, TIMESET_UNASSIGNED);
      fetch_set(ch, working, true);
    } else if (mode == 0) {
      check(ccsint(ch, 0));
    } else {
      int target = k.model >= 0 ? k.model : k.measured;
      if (target < 0) {
        check(ccsint(ch, 0));
      } else {
        fetch_set(ch, target, false);
        if (k.measured >= 0) copy_times(target, k.measured);
        if (k.unassigned >= 0) copy_times(target, k.unassigned);
        working = target;
      }
    }

    // The model flag, then the measured flag: each use of the set gets its
    // record (a copy for a further kind), and the rules follow.
    for (int use = 0; use < 2; use++) {
      const int kind = use == 0 ? TIMESET_MODEL_VARIABLES : TIMESET_MEASURED_VARIABLES;
      int flag = 0;
      check(ccrint(ch, 1, &flag));
      if (!flag) continue;
      int &own = use == 0 ? k.model : k.measured;
      if (fresh) {
        if (working >= 0) Timesets[working]->kind = kind;
        own = working;
        fresh = false;
      } else if (mode != 2 && own < 0) {
        own = use == 0 ? duplicate_timeset(k.geometry, k.mgeometry, -1, k.measured, kind)
                       : duplicate_timeset(k.geometry, k.mgeometry, k.model, -1, kind);
        if (working < 0) working = own;
      }
      int to = mode == 0 ? own : working;
      if (mode != 0) timeset_mark_span_undefined(to);
      span_info(to, c);
    }
  }
}

}  // namespace

// ->  "get time steps" (14 bytes); the reply, per case, interleaved with
// the client's answers:
//   <- int status (-1: no more cases are asked); <- int N (variable sets)
//   <- int geometry set; -> int flag; flag 1: <- string, int n, float[n];
//      <- span info (int array of 13, float)
//   <- int measured set (-1 none); otherwise -> int flag; flag 1: <- string,
//      int n, float[n], span info
//   N x { <- int set; -> int flag; flag 1: <- string, int n, float[n];
//         <- int model flag (not 0: span info); <- int measured flag (not 0:
//         span info) }
int get_time_steps(int mode) {
  int result = 1;
  for (int c = 0; c < MAX_CASES; c++) {
    if (!connected(c)) continue;
    int ch = Isockt[c], status = 0;
    try {
      check(ccsstr(ch, "get time steps", 14));
      check(ccrint(ch, 1, &status));
      if (status == -1) break;
      read_case(c, mode);
    } catch (const Lost &) {
      fprintf(stderr, "get_time_steps: the link to the server of case %d failed.\n", c + 1);
      result = -1;
      break;
    }
  }

  for (int i = 0; i < Timeset_cnt;) {
    if (Timesets[i] && Timesets[i]->kind == TIMESET_UNASSIGNED) {
      delete_a_timeset(i);
      i = 0;
    } else {
      i++;
    }
  }

  int n = build_total_timeline(0);
  if (n == 0) {
    free(Time_steps);
    Time_steps = nullptr;
  } else {
    bool first = Time_steps == nullptr;
    auto *grown = static_cast<float(*)[2]>(realloc(Time_steps, sizeof(float[2]) * (size_t)n));
    if (!grown) {
      perror(first ? "get_time_steps, Could not allocate space for Time info."
                   : "get_time_steps, Could not reallocate space for Time info.");
      disperr("Error allocating space for Time info.");
      return -1;
    }
    Time_steps = grown;
  }
  Time_tot_steps = 0;
  if (n > 0) build_total_timeline(1);
  if (send_time_span_info(0, 1) != 0) result = -1;
  return result;
}

// ->  "active time" (11 bytes), float t
// <-  int n; int geometry set, float its time; int measured set, and a
//     float when it is not -1; n x {int set, int model flag [float], int
//     measured flag [float]}.  A server without data answers n 0: its
//     geometry and measured sets follow all the same (ids -1, nothing to
//     store), and the whole reply is read so the link stays in step.
int set_active_time(float time) {
  Current_time = time;
  for (int c = 0; c < MAX_CASES; c++) {
    if (!connected(c)) continue;
    int ch = Isockt[c], n = 0, id = 0;
    float v = 0.0f;
    if (ccsstr(ch, "active time", 11) != 0 || ccsflt(ch, time) != 0 || ccrint(ch, 1, &n) != 0)
      return -1;
    if (n < 0) return -1;
    auto store = [&](int server_id, int kind) {
      given_server_timeset_return_client(&server_id, c, kind);
      if (server_id >= 0) Timesets[server_id]->time_at_current = v;
    };
    if (ccrint(ch, 1, &id) != 0 || ccrflt(ch, 1, &v) != 0) return -1;
    store(id, TIMESET_GEOMETRY);
    if (ccrint(ch, 1, &id) != 0) return -1;
    if (id != -1) {
      if (ccrflt(ch, 1, &v) != 0) return -1;
      store(id, TIMESET_MEASURED_GEOMETRY);
    }
    for (int k = 0; k < n; k++) {
      int set = 0, flag = 0;
      if (ccrint(ch, 1, &set) != 0) return -1;
      for (int kind : {TIMESET_MODEL_VARIABLES, TIMESET_MEASURED_VARIABLES}) {
        if (ccrint(ch, 1, &flag) != 0) return -1;
        if (!flag) continue;
        if (ccrflt(ch, 1, &v) != 0) return -1;
        store(set, kind);
      }
    }
  }
  for (int r = 0; Variables && r < Var_avail_cnt; r++) Variables[r].static_step = -1.0f;
  return 1;
}

namespace {

bool time_dependent(int type) {
  switch (type) {
    case PART_CLIP: case PART_ISOSURFACE: case PART_ELEVATED: case PART_DEVELOPED:
    case PART_EXTRACT: case PART_CUT: case PART_BOUNDARY: case PART_SUBSET: return true;
    default: return false;
  }
}

float slot(const Part_rec *p, int s) { return p->attributes ? p->attributes[s] : 0.0f; }

}  // namespace

int change_timesteps(float time, int force) {
  if (Flprun) return 0;
  if (time == Current_time && !force) return 0;
  int rc = set_active_time(time);
  for (int c = 0; c < MAX_CASES; c++)
    if (connected(c)) ccsstr(Isockt[c], "update result", 13);
  // A palette whose variable had no range before may find one at this time.
  check_palettes_initialized();
  for (int r = 0; Variables && r < Var_avail_cnt; r++) Variables[r].static_step = -1.0f;
  update_function_hist();

  // Parts made from others over time are made again at the new time.
  for (int i = 0; i < Num_p_loaded && parts[i]; i++) {
    Part_rec *p = parts[i];
    if (p->copy_of || p->group || !time_dependent(p->type) || slot(p, SLOT_ACTIVE) != 1.0f)
      continue;
    modify_part(p->number, 0, 0);
    if (!p->solid_built) make_solid_part_if_needed(p->number);
    if (p->attributes) p->attributes[SLOT_CREATE_TIME] = time;
  }

  // Geometry that changes with time comes again with its values; otherwise
  // the values of the active variables are asked for at the new time.
  bool geometry = false, measured = false;
  for (int c = 0; c < MAX_CASES; c++) {
    if (!connected(c)) continue;
    geometry = geometry || Geom_change[c];
    measured = measured || Mgeom_change[c];
  }
  if (geometry) {
    modify_all_parts(0);
  } else {
    if (measured)
      for (int i = 0; i < Num_p_loaded && parts[i]; i++)
        if (parts[i]->type == PART_DISCRETE && !parts[i]->group)
          modify_part(parts[i]->number, 0, 1);
    modify_parts_results();
  }
  update_query_after_time_change();
  iq_recalc_values();
  load_dynamic_strings();

  // Particle traces that follow the current time start again from it.
  for (int i = 0; i < Num_p_loaded && parts[i]; i++) {
    Part_rec *p = parts[i];
    if (p->type != PART_TRACE || p->copy_of || p->group || !p->attributes) continue;
    if (p->attributes[SLOT_TRACE_TYPE] != 0.0f || p->attributes[102] != 1.0f ||
        p->attributes[SLOT_TRACE_START_TIME] == Current_time)
      continue;
    p->attributes[SLOT_TRACE_START_TIME] = Current_time;
    modify_particle_trace(i);
    for (int j = 0; j < Num_p_loaded && parts[j]; j++)
      if (parts[j]->copy_of == p->number) redo_copy_part(parts[j]->number);
  }

  if (geometry) query_clear_valid_xyz_timechange();
  if (!Ani_is_running) redraw_all();
  return rc;
}

// ->  "set time cycles" (15 bytes), int cycles.  No reply.
void number_time_cycles(int *cycles, int mode) {
  if (mode == 0) {
    *cycles = Time_cycle_cnt;
    return;
  }
  if (mode != 1) return;
  Time_cycle_cnt = *cycles;
  for (int c = 0; c < MAX_CASES; c++) {
    if (!connected(c)) continue;
    int ch = Isockt[c];
    if (ccsstr(ch, "set time cycles", 15) != 0 || ccsint(ch, *cycles) != 0)
      fprintf(stderr, "number_time_cycles: the link to the server of case %d failed.\n", c + 1);
  }
  get_time_steps(2);
}

void get_time_info(int *first_step, int *last_step, float *first_time, float *last_time,
                   int *steps) {
  if (Time_tot_steps < 1 || !Time_steps) return;
  *first_step = (int)Time_steps[0][0];
  *last_step = (int)Time_steps[Time_tot_steps - 1][0];
  *first_time = Time_steps[0][1];
  *last_time = Time_steps[Time_tot_steps - 1][1];
  *steps = Time_tot_steps;
}
