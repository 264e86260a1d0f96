// Particle traces through a vector variable of the parts the server holds,
// at the current step (srv_current_step); integration in
// compute/trace_integrate. The interactive run's settings (Fast_run) are
// kept here from "fast_trace_start" to "fast_trace_end". Values still to be
// made that can be made for a few items alone (a file's variable, a
// gradient) are read in pages for the request (compute/trace_pages) and
// stay to be made: a trace reads only the blocks of nodes it passes. While
// the traces run, a computed variable's pages gather its inputs from the
// pages of them the request holds.
//
//   "traces"            <- int n seeds; 2-D float array n x 3 (int n, int
//                          3, the points row by row); float array n start
//                          times; int type (0 streamline at the current
//                          step, 1 pathline: each seed starts at its start
//                          time, the field at each moment taken between the
//                          two steps around it); int vector
//                          variable; floats weights x, y, z; int minimum
//                          steps per cell; floats minimum angle, maximum
//                          angle, rotation angle (degrees), total time; int
//                          direction (0 forward, 1 backward, 2 both); int
//                          surface restricted; float velocity offset; int
//                          m; int array m parent parts
//                       -> the trace reply:
//                          int s, int v: the scalar and vector variables
//                          carried (the variables with values on a parent);
//                          int array s scalar ids when s > 0, int array v
//                          vector ids when v > 0; then records in seed
//                          order, for each direction traced (forward first):
//                            the piece, when it has two points or more:
//                            int seed index, int n, 2-D float array n x 3
//                            points, float array n times (0 at the seed,
//                            falling backward), 2-D float array n x 3
//                            ribbon orientations, per scalar int n + n
//                            floats, per vector int 3, int n, all x, all y,
//                            all z;
//                            then, when it did not end by using up its
//                            time or by leaving the parts at its exit
//                            point (normal ends, no record): int seed
//                            index, int status (0 stopped:
//                            a velocity that is no number, or too many
//                            points: a half holds at most 100000, fewer
//                            when the request's traces would hold more
//                            than 20 million; -1 the velocity went to 0;
//                            -2 the seed lies in none of the parts);
//                          int -1 ends the reply
//   "fast_trace_start"  <- int seed count; float current time; int vector
//                          variable; floats weights x, y, z; int minimum
//                          steps; floats minimum angle, maximum angle,
//                          rotation angle, total time; int direction; int
//                          m; int array m parent parts; int scalar colour
//                          variable (-1 none); int vector colour variable
//                          (-1 none); no reply
//   "ftrace"            <- 2-D float array count x 3 seeds (count as
//                          started) -> per seed with a trace of two points
//                          or more: int seed index, int n, 2-D float array
//                          n x 3 points (a trace both ways runs from its
//                          upstream end), the scalar colour values (int n,
//                          n floats) and the vector colour values (int 3,
//                          int n, all x, all y, all z) when asked; int -1
//                          ends the reply.  Without a run started: -1 alone
//   "fast_trace_end"    no reply; the run is forgotten
//   "create_sand_traces" -> int k: the trace ids of the reply run from 0
//                          to k over every measured particle the server
//                          holds, part by part in rising part number,
//                          each part's in the order they are first seen
//                          (-1: none held); then
//                       <- int m; int array m parent parts
//                       -> the trace reply, of the measured particles of
//                          the parents that are measured parts (others,
//                          and repeats, add nothing): the variables carried
//                          are those of the particles; per particle its
//                          piece (n >= 1: its positions at the measured
//                          steps it was seen at, the steps' times, its
//                          values there), then int trace id, int status
//                          when it did not last to the last step: 0 a
//                          position that is no number ended it (the piece
//                          stops before it), -2 it was not seen at the
//                          last step; int -1 ends the reply
//
// A request with values out of range (a count beyond any list, an unknown
// variable or part) is read whole and answered: its seeds get status -2
// (no part) or 0 (no velocity). Pathlines asked of a case whose geometry
// changes between steps are refused: no variable is carried and every
// seed gets status 0, the reason on the standard error and in the log.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/ccp.h"
#include "compute/compute.h"
#include "compute/trace_integrate.h"
#include "compute/trace_pages.h"
#include "compute/trace_sand.h"
#include "requests/developer.h"
#include "requests/requests.h"
#include "requests/trace_fields.h"
#include "server.h"

namespace {

const int MAX_SEEDS = 1000000;  // seeds one request may carry
const int MAX_CARRIED = 300;    // scalars, and vectors, a reply may carry
const int TRACE_MAX_PARTS = 5000;  // parts one request may name
const long POINT_BUDGET = 20000000;  // points all the traces of one request may hold

// The parts of a request with their fields, and what they refer to.
struct Trace_field_set {
  std::vector<Trace_part_rec> parts;
  std::vector<int> widths;                 // carried variables' components, scalars first
  std::deque<Ds_field_rec> scratch;        // values the server derives, for this request
  std::vector<std::unique_ptr<Trace_pages>> pages;  // values still to be made, read in pages
  size_t kept = 0;                         // pages of them the last request had made
  std::vector<std::unique_ptr<Loc_locator>> surfaces;  // border locators of this request
  std::vector<int> steps;                  // an unsteady field's steps; empty: steady
};

// The values of variable id on part p at step when they are of the kind
// want asks for (see srv_field_of), with the items they are given at and
// their count; null when p has none.
const Ds_field_rec *values_of(Ds_part_rec *p, int id, int step, int want,
                              std::deque<Ds_field_rec> *scratch, size_t *items, bool *at_nodes) {
  if (id < 0 || id >= (int)Srv_case.vars.size() || step < 0) return nullptr;
  const Ds_var_rec &v = Srv_case.vars[id];
  const bool ok = want == 1 ? (v.kind == DS_SCALAR || v.kind == DS_COMPLEX_SCALAR)
                            : (v.kind == DS_VECTOR || v.kind == DS_COMPLEX_VECTOR);
  if (!ok || v.where == DS_AT_CASE) return nullptr;
  scratch->emplace_back();
  const Ds_field_rec *values = ds_values(Srv_case, *p, id, step, &scratch->back());
  *at_nodes = v.where == DS_AT_NODES;
  *items = *at_nodes ? (size_t)ds_node_count(*p) : (size_t)ds_elem_count(*p);
  if (!values || values->data.size() < (size_t)ds_var_components(v.kind) * *items) return nullptr;
  return values;
}

// A field of the component arrays of values, items values each.
Trace_field_rec field_of_arrays(const float *values, size_t items, int want, bool at_nodes) {
  Trace_field_rec out;
  out.comps = want;
  out.at_nodes = at_nodes;
  for (int c = 0; c < want; c++) out.c[c] = values + (size_t)c * items;
  return out;
}

// The pages of the arrays the last traces request read, kept for the next
// request at the same step: traces asked again (the same seeds coloured
// anew, a rake moved a little, each move of the interactive run) pass
// through the blocks the last ones passed through. A request takes those of
// the arrays it reads and drops the others before it traces, so that only
// one request's pages are ever kept; srv_trace_pages_prune drops them
// between requests once they cannot serve.
struct Kept_pages_rec {
  std::vector<std::unique_ptr<Trace_pages>> pages;
  int step = -1;       // the current step they were read at
  unsigned reads = 0;  // Srv_step_reads then
};
Kept_pages_rec Kept_pages;

size_t pages_made(const std::vector<std::unique_ptr<Trace_pages>> &pages) {
  size_t made = 0;
  for (const std::unique_ptr<Trace_pages> &p : pages) made += p->made();
  return made;
}

// Drops the kept pages, saying why in the log.
void drop_kept_pages(const char *why) {
  if (Kept_pages.pages.empty()) return;
  srv_log("trace pages dropped (%s): %zu pages of %zu arrays", why, pages_made(Kept_pages.pages),
          Kept_pages.pages.size());
  Kept_pages = Kept_pages_rec();
}

// The kept pages a request at step may take: none when it is another step
// or a step was read since.
void kept_pages_for(int step) {
  if (Kept_pages.step != step) drop_kept_pages("another step");
  if (Kept_pages.reads != Srv_step_reads) drop_kept_pages("a step or case read");
}

// Keeps the pages f read for the next request at step (none without a step).
void keep_pages(Trace_field_set *f, int step) {
  Kept_pages = Kept_pages_rec();
  if (step < 0) return;
  Kept_pages.pages = std::move(f->pages);
  Kept_pages.step = step;
  Kept_pages.reads = Srv_step_reads;
}

// srv_field_of for the traces of one request: values still to be made that
// can be made for a few items alone are read through pages held by f (one
// set of pages per array, whatever reads it; those the last request kept
// when they are of the same array), so that the traces read the blocks they
// pass through and leave the values pending; others as made.
Trace_field_rec trace_field_of(Ds_part_rec *p, int id, int step, int want, Trace_field_set *f) {
  size_t items = 0;
  bool at_nodes = true;
  const Ds_field_rec *values = values_of(p, id, step, want, &f->scratch, &items, &at_nodes);
  if (!values) return Trace_field_rec();
  const Ds_values &data = values->data;
  if (!data.offers_values_at() || items == 0)
    return field_of_arrays(data.data(), items, want, at_nodes);
  Trace_field_rec out;
  out.comps = want;
  out.at_nodes = at_nodes;
  for (const std::unique_ptr<Trace_pages> &pages : f->pages)
    if (pages->of(data, want)) out.pages = pages.get();
  if (!out.pages) {
    auto &kept = Kept_pages.pages;
    auto at = std::find_if(kept.begin(), kept.end(),
                           [&](const std::unique_ptr<Trace_pages> &k) { return k->of(data, want); });
    if (at != kept.end()) {
      f->kept += (*at)->made();
      f->pages.push_back(std::move(*at));
      kept.erase(at);
    } else {
      const int comps = ds_var_components(Srv_case.vars[id].kind);
      f->pages.emplace_back(new Trace_pages(data, items, comps, want));
    }
    out.pages = f->pages.back().get();
  }
  return out;
}

// The parts traces run in (those of the numbers the server holds, with
// cells), their velocity var and the carried variables; on the parts'
// borders when surface is set.
void srv_trace_fields(const std::vector<int> &numbers, int var, int step, bool surface,
                      const std::vector<int> &scalars, const std::vector<int> &vectors,
                      const std::vector<int> &steps, Trace_field_set *f) {
  f->widths.assign(scalars.size(), 1);
  f->widths.insert(f->widths.end(), vectors.size(), 3);
  for (int number : numbers) {
    srv_made_values(number);
    Ds_part_rec *p = held_part(number);
    if (!p) continue;
    Trace_part_rec tp;
    tp.part = p;
    tp.loc = &loc_part_locator(*p);
    if (tp.loc->dim() == 0) continue;
    if (surface && tp.loc->dim() == 3) {
      const Ds_rep_rec *rep = ds_rep(p, DS_REP_3D_BORDER_2D_FULL, 0.0f);
      Ds_ints origins;
      if (!rep || !rep->x.empty() || !ds_rep_origins(*p, *rep, &origins)) continue;
      f->surfaces.emplace_back(new Loc_locator(*p, *rep, origins));
      tp.volume = tp.loc;
      tp.loc = f->surfaces.back().get();
    }
    tp.velocity = trace_field_of(p, var, step, 3, f);
    for (int id : scalars) tp.carried.push_back(trace_field_of(p, id, step, 1, f));
    for (int id : vectors) tp.carried.push_back(trace_field_of(p, id, step, 3, f));
    for (int at : steps) {
      Trace_step_fields_rec sf;
      sf.velocity = trace_field_of(p, var, at, 3, f);
      for (int id : scalars) sf.carried.push_back(trace_field_of(p, id, at, 1, f));
      for (int id : vectors) sf.carried.push_back(trace_field_of(p, id, at, 3, f));
      tp.unsteady.push_back(sf);
    }
    f->parts.push_back(tp);
  }
  // The kept pages of arrays this request does not read go before it traces.
  drop_kept_pages("arrays this request does not read");
}

// What the traces read of values still to be made, for the log: "" when
// nothing was read in pages.
std::string pages_read(const Trace_field_set &f) {
  if (f.pages.empty()) return "";
  size_t count = 0;
  for (const std::unique_ptr<Trace_pages> &pages : f.pages) count += pages->count();
  return "; " + std::to_string(pages_made(f.pages)) + " of " + std::to_string(count) +
         " pages of " + std::to_string(f.pages.size()) + " pending arrays read, " +
         std::to_string(f.kept) + " kept from the last request";
}

// The settings a trace request carries after its seeds.
struct Trace_request_rec {
  int type = 0, var = -1, min_steps = 2, direction = 0, surface = 0;
  float weights[3] = {1, 1, 1}, angles[3] = {2, 15, 30}, total = 1, offset = 0;
  std::vector<int> parents;
};

// The interactive run.
struct Fast_run_rec {
  bool on = false;
  int seeds = 0;                    // seed count of every "ftrace"
  Trace_request_rec r;
  int scalar = -1, vector = -1;     // colour variables, -1 none
};
Fast_run_rec Fast_run;

int read_weights_and_limits(int ch, Trace_request_rec *r) {
  for (float &w : r->weights)
    if (ccrflt(ch, 1, &w) != 0) return -1;
  if (ccrint(ch, 1, &r->min_steps) != 0) return -1;
  for (float &a : r->angles)
    if (ccrflt(ch, 1, &a) != 0) return -1;
  return ccrflt(ch, 1, &r->total) == 0 && ccrint(ch, 1, &r->direction) == 0 ? 0 : -1;
}

int read_parents(int ch, Trace_request_rec *r) {
  int m = 0, got = 0;
  if (ccrint(ch, 1, &m) != 0) return -1;
  r->parents.assign(std::max(1, std::min(m, TRACE_MAX_PARTS)), 0);
  if (ccrinn(ch, 1, r->parents.data(), (int)r->parents.size(), &got) != 0) {
    // Too many: drained by the receive; the request goes on without parents.
    if (ccbroken(ch)) return -1;
    got = 0;
  }
  r->parents.resize(std::max(0, std::min(got, (int)r->parents.size())));
  return 0;
}

// Whether r asks for pathlines through a geometry that changes between
// steps: a particle cannot be carried from one step's cells into the next
// step's when the cells themselves move, so such a request is refused, not
// traced through one step's field as streamlines.
bool pathlines_over_moving_geometry(const Trace_request_rec &r) {
  return r.type == 1 && Srv_case.times.size() >= 2 && Srv_case.geometry_changes;
}

// The steps pathlines from seeds starting at starts need: from the last
// step at or before their earliest moment to the first at or after their
// latest, at most as many as the case holds at once (beyond them the field
// stays as at the last one), made present. Empty (the field taken as it is
// at the current step) for one step and when a step cannot be read.
std::vector<int> pathline_steps(const Trace_request_rec &r, const std::vector<float> &starts, int n) {
  const std::vector<float> &times = Srv_case.times;
  if (r.type != 1 || times.size() < 2 || n <= 0) return {};
  double lo = *std::min_element(starts.begin(), starts.begin() + n);
  double hi = *std::max_element(starts.begin(), starts.begin() + n);
  const double total = std::isfinite(r.total) ? std::fabs(r.total) : 0;
  if (r.direction != 1) hi += total;
  if (r.direction == 1 || r.direction == 2) lo -= total;
  int first = 0, last = (int)times.size() - 1;
  while (first + 1 < (int)times.size() && times[first + 1] <= lo) first++;
  while (last > first && times[last - 1] >= hi) last--;
  if (Srv_case.read_step) last = std::min(last, first + std::max(1, Srv_case.step_cache) - 1);
  std::vector<int> steps;
  for (int at = first; at <= last; at++) {
    if (srv_load_step(at) != 0) return {};
    steps.push_back(at);
  }
  return steps;
}

// The settings of a request of n seeds. Each half of a trace holds at most
// a share of POINT_BUDGET points (within 1000 and 100000), so that a
// request's reply stays bounded whatever its seeds and times.
Trace_settings_rec settings_of(const Trace_request_rec &r, const Trace_field_set &f, int n) {
  Trace_settings_rec s;
  for (int c = 0; c < 3; c++) s.weights[c] = r.weights[c];
  s.min_steps = std::max(1, r.min_steps);
  s.min_angle = r.angles[0];
  s.max_angle = r.angles[1] > 0 ? r.angles[1] : 15;
  s.rot_angle = r.angles[2] > 0 ? r.angles[2] : 30;
  s.total_time = std::isfinite(r.total) ? std::fabs(r.total) : 0;
  s.direction = r.direction >= 0 && r.direction <= 2 ? r.direction : 0;
  s.offset = r.surface ? r.offset : 0;
  s.undefined = Srv_undefined;
  s.carried_width = f.widths;
  const long halves = (long)std::max(1, n) * (s.direction == 2 ? 2 : 1);
  s.max_points = (int)std::max(1000L, std::min(100000L, POINT_BUDGET / halves));
  if (Srv_dev.trace_stop_element) s.max_elements = Srv_dev.trace_stop_numele;
  s.min_speed = Srv_dev.velocity_min;
  s.max_segments = Srv_dev.max_skin_segs;
  for (int at : f.steps) s.step_times.push_back(Srv_case.times[at]);
  return s;
}

// One carried variable's values of a piece, as a contiguous array.
std::vector<float> carried_of(const Trace_piece_rec &p, int width, int at, int comp) {
  std::vector<float> v((size_t)p.points());
  for (int i = 0; i < p.points(); i++) v[i] = p.values[(size_t)i * width + at + comp];
  return v;
}

int send_piece(int ch, int id, const Trace_piece_rec &p, const Trace_field_set &f) {
  const int n = p.points();
  if (ccsint(ch, id) != 0 || ccsint(ch, n) != 0 || ccsfl2_s3(ch, p.xyz.data(), n, 3) != 0 ||
      ccsfln(ch, p.times.data(), n) != 0 || ccsfl2_s3(ch, p.orient.data(), n, 3) != 0)
    return -1;
  const int width = (int)p.values.size() / std::max(1, n);
  int at = 0;
  for (int w : f.widths) {
    if (w == 1) {
      if (ccsnscl(ch, carried_of(p, width, at, 0).data(), n) != 0) return -1;
    } else {
      std::vector<float> xyz(3 * (size_t)n);
      for (int i = 0; i < n; i++)
        for (int c = 0; c < 3; c++) xyz[3 * (size_t)i + c] = p.values[(size_t)i * width + at + c];
      if (ccsnvec(ch, xyz.data(), n) != 0) return -1;
    }
    at += w;
  }
  return 0;
}

// The carried variables: every offered scalar and vector with values on
// one of the parts at least, at most MAX_CARRIED of each.
void carried_variables(const std::vector<int> &parents, int step, std::vector<int> *scalars,
                       std::vector<int> *vectors) {
  for (int id = 0; id < (int)Srv_case.vars.size(); id++) {
    const Ds_var_rec &v = Srv_case.vars[id];
    const bool scalar = v.kind == DS_SCALAR || v.kind == DS_COMPLEX_SCALAR;
    const bool vector = v.kind == DS_VECTOR || v.kind == DS_COMPLEX_VECTOR;
    std::vector<int> *to = scalar ? scalars : vector ? vectors : nullptr;
    if (!to || v.where == DS_AT_CASE || !srv_var_offered(id) || (int)to->size() >= MAX_CARRIED)
      continue;
    for (int number : parents) {
      const Ds_part_rec *p = held_part(number);
      Ds_field_rec scratch;
      if (p && ds_values(Srv_case, *p, id, step, &scratch)) {
        to->push_back(id);
        break;
      }
    }
  }
}

}  // namespace

int srv_trace_step() {
  if (Srv_case.times.empty()) return -1;
  const int step = srv_current_step();
  return srv_load_step(step) == 0 ? step : -1;
}

Trace_field_rec srv_field_of(Ds_part_rec *p, int id, int step, int want,
                             std::deque<Ds_field_rec> *scratch) {
  size_t items = 0;
  bool at_nodes = true;
  const Ds_field_rec *values = values_of(p, id, step, want, scratch, &items, &at_nodes);
  return values ? field_of_arrays(values->data.data(), items, want, at_nodes) : Trace_field_rec();
}

int srv_traces(int ch) {
  int n = 0;
  if (ccrint(ch, 1, &n) != 0) return -1;
  const bool count_ok = n >= 0 && n <= MAX_SEEDS;
  std::vector<float> seeds(3 * (size_t)(count_ok ? std::max(n, 1) : 1)), starts(count_ok ? std::max(n, 1) : 1);
  int got = 0;
  // A count out of range: the arrays are drained by the receives.
  if (ccrfl2_s3(ch, 1, seeds.data(), count_ok ? n : 0, 3) != 0 && ccbroken(ch)) return -1;
  if (ccrfln(ch, 1, starts.data(), count_ok ? n : 0, &got) != 0 && ccbroken(ch)) return -1;
  Trace_request_rec r;
  if (ccrint(ch, 1, &r.type) != 0 || ccrint(ch, 1, &r.var) != 0 ||
      read_weights_and_limits(ch, &r) != 0 || ccrint(ch, 1, &r.surface) != 0 ||
      ccrflt(ch, 1, &r.offset) != 0 || read_parents(ch, &r) != 0)
    return -1;
  if (!count_ok || got != n) n = 0;
  if (pathlines_over_moving_geometry(r)) {
    // Each seed is answered stopped, with no piece, and the reason said.
    const char *why = "pathlines need a geometry that stays the same over time; this case's "
                      "geometry changes between time steps";
    srv_log("traces %d seeds: type 1 -> refused: %s", n, why);
    fprintf(stderr, "quivane7.server: traces refused: %s\n", why);
    Ccp_held_sends held(ch);
    if (ccsint(ch, 0) != 0 || ccsint(ch, 0) != 0) return -1;
    for (int id = 0; id < n; id++)
      if (ccsint(ch, id) != 0 || ccsint(ch, TRACE_END_STOPPED) != 0) return -1;
    return ccsint(ch, -1) == 0 && held.release() == 0 ? 0 : -1;
  }
  const int step = srv_trace_step();
  std::vector<int> scalars, vectors;
  if (step >= 0) carried_variables(r.parents, step, &scalars, &vectors);
  Trace_field_set f;
  if (step >= 0) f.steps = pathline_steps(r, starts, n);
  kept_pages_for(step);
  srv_trace_fields(r.parents, r.var, step, r.surface != 0, scalars, vectors, f.steps, &f);
  std::vector<Trace_result_rec> results;
  {
    const Trace_pages::Serving serving(f.pages);
    trace_seeds(f.parts, settings_of(r, f, n), seeds.data(), starts.data(), n, Srv_thread_count,
                &results);
  }
  const std::string read = pages_read(f);
  keep_pages(&f, step);
  int pieces = 0, ends[3] = {0, 0, 0}, left = 0;
  for (const Trace_result_rec &t : results)
    for (const Trace_half_rec &h : t.halves) {
      pieces += h.piece.points() >= 2;
      if (h.end <= 0) ends[-h.end]++;
      left += h.end == TRACE_END_LEFT;
    }
  srv_log("traces %d seeds: type %d variable %d direction %d total %g surface %d parts %zu "
          "steps %zu -> %d pieces, %d left the parts, %d stopped, %d at zero velocity, "
          "%d seeds outside%s",
          n, r.type, r.var, r.direction, r.total, r.surface, f.parts.size(), f.steps.size(),
          pieces, left, ends[0], ends[1], ends[2], read.c_str());
  // Many small values: written in a few large pieces, read without waits.
  Ccp_held_sends held(ch);
  if (ccsint(ch, (int)scalars.size()) != 0 || ccsint(ch, (int)vectors.size()) != 0) return -1;
  if (!scalars.empty() && ccsinn(ch, scalars.data(), (int)scalars.size()) != 0) return -1;
  if (!vectors.empty() && ccsinn(ch, vectors.data(), (int)vectors.size()) != 0) return -1;
  for (int id = 0; id < n; id++)
    for (const Trace_half_rec &h : results[id].halves) {
      if (h.piece.points() >= 2 && send_piece(ch, id, h.piece, f) != 0) return -1;
      if (h.end <= 0 && (ccsint(ch, id) != 0 || ccsint(ch, h.end) != 0)) return -1;
    }
  return ccsint(ch, -1) == 0 && held.release() == 0 ? 0 : -1;
}

int srv_fast_trace_start(int ch) {
  Fast_run_rec run;
  float now = 0;
  if (ccrint(ch, 1, &run.seeds) != 0 || ccrflt(ch, 1, &now) != 0 || ccrint(ch, 1, &run.r.var) != 0 ||
      read_weights_and_limits(ch, &run.r) != 0 || read_parents(ch, &run.r) != 0 ||
      ccrint(ch, 1, &run.scalar) != 0 || ccrint(ch, 1, &run.vector) != 0)
    return -1;
  run.on = run.seeds >= 0 && run.seeds <= MAX_SEEDS;
  srv_log("fast_trace_start %d seeds: time %g variable %d direction %d parts %zu colour %d %d%s",
          run.seeds, now, run.r.var, run.r.direction, run.r.parents.size(), run.scalar,
          run.vector, run.on ? "" : " (refused)");
  Fast_run = run;
  return 0;
}

int srv_ftrace(int ch) {
  const int n = Fast_run.on ? Fast_run.seeds : 0;
  std::vector<float> seeds(3 * (size_t)std::max(n, 1));
  if (ccrfl2_s3(ch, 1, seeds.data(), n, 3) != 0) {
    if (ccbroken(ch)) return -1;
    srv_log("ftrace: seeds not as started");
    return ccsint(ch, -1) == 0 ? 0 : -1;
  }
  const Trace_request_rec &r = Fast_run.r;
  const int step = srv_trace_step();
  std::vector<int> scalars, vectors;
  if (Fast_run.scalar >= 0) scalars.push_back(Fast_run.scalar);
  if (Fast_run.vector >= 0) vectors.push_back(Fast_run.vector);
  Trace_field_set f;
  kept_pages_for(step);
  srv_trace_fields(r.parents, r.var, step, false, scalars, vectors, {}, &f);
  std::vector<Trace_result_rec> results;
  {
    const Trace_pages::Serving serving(f.pages);
    trace_seeds(f.parts, settings_of(r, f, n), seeds.data(), nullptr, n, Srv_thread_count, &results);
  }
  const std::string read = pages_read(f);
  keep_pages(&f, step);
  Ccp_held_sends held(ch);
  int sent = 0;
  for (int id = 0; id < n; id++) {
    // One polyline: the backward half reversed, then the forward half
    // without its seed point.
    Trace_piece_rec line;
    const int width = (int)(scalars.size() + 3 * vectors.size());
    const auto &halves = results[id].halves;
    for (int h = (int)halves.size() - 1; h >= 0; h--) {
      const Trace_piece_rec &p = halves[h].piece;
      const bool backward = r.direction == 1 || (r.direction == 2 && h == 1);
      const int np = p.points();
      for (int k = 0; k < np; k++) {
        const int i = backward ? np - 1 - k : k;
        if (!backward && i == 0 && line.points() > 0) continue;
        line.xyz.insert(line.xyz.end(), &p.xyz[3 * (size_t)i], &p.xyz[3 * (size_t)i] + 3);
        line.times.push_back(p.times[i]);
        line.values.insert(line.values.end(), p.values.begin() + (size_t)i * width,
                           p.values.begin() + (size_t)(i + 1) * width);
      }
    }
    const int np = line.points();
    if (np < 2) continue;
    sent++;
    if (ccsint(ch, id) != 0 || ccsint(ch, np) != 0 || ccsfl2_s3(ch, line.xyz.data(), np, 3) != 0)
      return -1;
    if (!scalars.empty() && ccsnscl(ch, carried_of(line, width, 0, 0).data(), np) != 0) return -1;
    if (!vectors.empty()) {
      std::vector<float> xyz(3 * (size_t)np);
      const int at = (int)scalars.size();
      for (int i = 0; i < np; i++)
        for (int c = 0; c < 3; c++) xyz[3 * (size_t)i + c] = line.values[(size_t)i * width + at + c];
      if (ccsnvec(ch, xyz.data(), np) != 0) return -1;
    }
  }
  srv_log("ftrace %d seeds -> %d traces%s", n, sent, read.c_str());
  return ccsint(ch, -1) == 0 && held.release() == 0 ? 0 : -1;
}

void srv_trace_pages_prune() {
  if (Kept_pages.pages.empty()) return;
  if (Kept_pages.reads != Srv_step_reads) return drop_kept_pages("a step or case read");
  for (const std::unique_ptr<Trace_pages> &p : Kept_pages.pages)
    if (!p->serves()) return drop_kept_pages("values made whole or no longer held");
  if (Kept_pages.step != srv_current_step()) drop_kept_pages("another current step");
}

int srv_fast_trace_end(int) {
  srv_log("fast_trace_end%s", Fast_run.on ? "" : " (no run)");
  Fast_run = Fast_run_rec();
  return 0;
}

int srv_create_sand_traces(int ch) {
  std::map<int, int> first_id;  // measured part number: its first trace id
  int total = 0;
  for (int number : srv_measured_numbers()) {
    first_id[number] = total;
    total += sand_particle_count(*srv_measured_series(number));
  }
  Trace_request_rec r;
  if (ccsint(ch, total - 1) != 0 || read_parents(ch, &r) != 0) return -1;
  std::vector<int> parents;
  int ignored = 0;
  for (int number : r.parents) {
    const bool fresh = std::find(parents.begin(), parents.end(), number) == parents.end();
    if (first_id.count(number) && fresh)
      parents.push_back(number);
    else
      ignored++;
  }
  // The particles' variables, scalars and vectors each by rising id.
  std::vector<int> scalars, vectors;
  for (int number : parents) {
    const Sand_series_rec &s = *srv_measured_series(number);
    for (size_t k = 0; k < s.vars.size(); k++)
      if (s.vars[k] >= 0 && srv_var_offered(s.vars[k]))
        (s.widths[k] == 1 ? scalars : vectors).push_back(s.vars[k]);
  }
  for (std::vector<int> *ids : {&scalars, &vectors}) {
    std::sort(ids->begin(), ids->end());
    ids->erase(std::unique(ids->begin(), ids->end()), ids->end());
    if ((int)ids->size() > MAX_CARRIED) ids->resize(MAX_CARRIED);
  }
  Trace_field_set f;
  f.widths.assign(scalars.size(), 1);
  f.widths.insert(f.widths.end(), vectors.size(), 3);
  std::vector<int> announced = scalars;
  announced.insert(announced.end(), vectors.begin(), vectors.end());
  Ccp_held_sends held(ch);
  if (ccsint(ch, (int)scalars.size()) != 0 || ccsint(ch, (int)vectors.size()) != 0) return -1;
  if (!scalars.empty() && ccsinn(ch, scalars.data(), (int)scalars.size()) != 0) return -1;
  if (!vectors.empty() && ccsinn(ch, vectors.data(), (int)vectors.size()) != 0) return -1;
  int traces = 0, ends[3] = {0, 0, 0};
  for (int number : parents) {
    const Sand_series_rec &s = *srv_measured_series(number);
    std::vector<int> slots(announced.size(), -1);
    for (size_t a = 0; a < announced.size(); a++)
      for (size_t k = 0; k < s.vars.size(); k++)
        if (s.vars[k] == announced[a]) slots[a] = (int)k;
    std::vector<Trace_half_rec> halves;
    sand_traces(s, slots, f.widths, Srv_undefined, Srv_thread_count, &halves);
    for (size_t t = 0; t < halves.size(); t++) {
      const Trace_half_rec &h = halves[t];
      const int id = first_id[number] + (int)t;
      if (h.piece.points() >= 1 && send_piece(ch, id, h.piece, f) != 0) return -1;
      if (h.end != TRACE_END_TIME && (ccsint(ch, id) != 0 || ccsint(ch, h.end) != 0)) return -1;
      traces++;
      if (h.end <= 0) ends[-h.end]++;
    }
  }
  srv_log("create_sand_traces %zu parents (%d not measured parts or repeated) -> ids 0..%d, "
          "%d traces, %d stopped, %d gone",
          r.parents.size(), ignored, total - 1, traces, ends[0], ends[2]);
  return ccsint(ch, -1) == 0 && held.release() == 0 ? 0 : -1;
}
