// Particle traces (see trace.h).  This module fills the trace fields of
// the trace parts (nodes, bars, per-trace arrays, times, orientations) and
// makes the temporary ribbon and tube parts; the part records themselves
// come from the created-part road.  Seeds, received pieces and list heads
// live only during one call.
#include "flow/trace.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/ccp.h"
#include "base/matrix.h"
#include "base/screen.h"
#include "base/vector3.h"
#include "client/cases.h"
#include "client/conect.h"
#include "derived/derived_road.h"
#include "flow/anim_trace.h"
#include "flow/emitters.h"
#include "flow/surf_emitter.h"
#include "flow/vctarrow.h"
#include "model/case_files.h"
#include "model/palette.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/time_steps.h"
#include "model/variables.h"
#include "parts/part_copy.h"
#include "parts/part_delete.h"

namespace {

// Settings slots read here (Particle_trace_settings_rec).
enum {
  // The numbers are positions in a part's attribute array, and what a slot means depends on the
  // type of the part it is read from. Slots 52 and 55 are read from the parent parts, slot 82 from
  // arrow parts, and the others mainly from the settings of the trace itself.
  TS_FRAME = 0,
  TS_DISPLACE = 22,
  TS_TYPE = 45,
  // First of three consecutive floats, slots 47..49, sent one after another in the request.
  TS_WEIGHTS = 47,
  TS_VARIABLE = 50,
  TS_CLIP_DOMAIN = 52,
  TS_ISO_TYPE = 55,
  TS_SURFACE = 63,
  TS_OFFSET = 64,
  TS_ARROW_TYPE = 82,
  TS_ANIMATE = 90,
  TS_MIN_STEPS = 91,
  TS_ANGLES = 92,  // 92..95: minimum, maximum, rotational angle, total time
  TS_TOTAL_TIME = 95,
  TS_DIRECTION = 96,
  TS_REPRESENT = 97,
  TS_WIDTH = 98,
  TS_START = 99,
  TS_DELTA = 100,
  TS_EMIT_NOW = 102,
  TS_DENSITY = 103
};

const char *const Source = "traces";  // the allocation reports' file name
// Counted over all pieces of a reply together, so that a damaged point count is refused before
// arrays are sized from it.
const long Point_budget = 20000000;  // points one reply may bring

// ---- seeds ------------------------------------------------------------------------

struct Seeds {
  // The four arrays run in parallel: seed k has its position at xyz[3k], and its index is also the
  // trace id by which the reply names it. Seeds must therefore go in through add() and must not be
  // reordered before the reply is stored.
  std::vector<float> xyz;  // 3 per seed
  std::vector<float> times;
  std::vector<short> groups, serials;
  int n() const { return (int)times.size(); }
  void add(const float p[3], float t, int group, int serial) {
    xyz.insert(xyz.end(), p, p + 3);
    times.push_back(t);
    groups.push_back((short)group);
    serials.push_back((short)serial);
  }
};

// Seeds one emission of entity e gives at most (part emitters may thin).
long entity_seed_count(const Emitter_entity_rec *e) {
  // The count must not be lower than what seed_entity appends for the same entity, because the
  // seed limit and the reserved space are worked out from it. A kind added there needs a case
  // here.
  switch (e->kind) {
    case EMIT_PART: {
      // For a part emitter count1 holds a part number and not a count; each node of that part is a
      // possible seed. A part that is gone counts as 0.
      const Part_rec *p = part_by_number(e->count1);
      return p ? p->node_count : 0;
    }
    case EMIT_SURF_POINT:
    case EMIT_SURF_RAKE:
    case EMIT_SURF_NET:
      return e->elements ? e->elements->count : 0;
    case EMIT_POINT:
      return 1;
    case EMIT_RAKE:
    case EMIT_NET:
      // The product is formed in long, and a count of zero or less in either direction gives no
      // seeds.
      return e->count1 > 0 && e->count2 > 0 ? (long)e->count1 * e->count2 : 0;
    default:
      return 0;
  }
}

// The fraction i of n points along an edge; a single point sits at the start.
float along(int i, int n) { return n > 1 ? (float)i / (float)(n - 1) : 0.0f; }

// Appends the seeds of one emission of e.
void seed_entity(Seeds *s, const Emitter_entity_rec *e, float start, int group, float density,
                 int *state) {
  const float(*p)[3] = e->p;
  float x[3];
  switch (e->kind) {
    case EMIT_POINT:
      s->add(p[0], start, group, e->serial);
      break;
    case EMIT_RAKE:
      // The seeds are spread evenly over the line from p[0] to p[1], both ends included.
      for (int i = 0; i < e->count1; i++) {
        const float f = along(i, e->count1);
        for (int c = 0; c < 3; c++) x[c] = p[0][c] + (p[1][c] - p[0][c]) * f;
        s->add(x, start, group, e->serial);
      }
      break;
    case EMIT_NET:
      // The net is spanned from corner p[0] along the edges to p[1] (count1 points) and p[3]
      // (count2 points), with the first direction running fastest. Corner p[2] is not read, so the
      // net is always a parallelogram.
      for (int j = 0; j < e->count2; j++)
        for (int i = 0; i < e->count1; i++) {
          const float fi = along(i, e->count1), fj = along(j, e->count2);
          for (int c = 0; c < 3; c++)
            x[c] = p[0][c] + (p[1][c] - p[0][c]) * fi + (p[3][c] - p[0][c]) * fj;
          s->add(x, start, group, e->serial);
        }
      break;
    case EMIT_PART: {
      const Part_rec *part = part_by_number(e->count1);
      if (!part || !part->coords) break;
      // Node rows start at 1. From a density of 1 on, no random number is drawn and each node
      // becomes a seed; below it, a node is kept when its draw does not exceed the density, and
      // state moves on with each draw.
      for (int k = 1; k <= part->node_count; k++)
        if (density >= 1.0f || erand0(state) <= density)
          s->add(part->coords[k], start, group, e->serial);
      break;
    }
    case EMIT_SURF_POINT:
    case EMIT_SURF_RAKE:
    case EMIT_SURF_NET:
      if (e->elements)
        for (int k = 0; k < e->elements->count; k++)
          s->add(e->elements->points[k], start, group, e->serial);
      break;
    default:
      break;
  }
}

// The number of emissions of the settings; the start time (slot 99) is
// snapped onto the time line.  One rule serves creation and additions: the
// emissions end at the total time or the last time step, whichever comes
// first.
int emission_count(float *settings) {
  // The start is snapped before the count is taken, and the snapped value stays in the caller's
  // settings, where build_seeds reads it again for the seed times.
  const float delta = settings[TS_DELTA];
  adjust_timestep(&settings[TS_START]);
  // No interval means a single emission at the start time; this also keeps the division below from
  // dividing by zero.
  if (delta == 0.0f) return 1;
  float end = settings[TS_TOTAL_TIME];
  if (Time_tot_steps > 0 && Time_steps && Time_steps[Time_tot_steps - 1][1] < end)
    end = Time_steps[Time_tot_steps - 1][1];
  // The 1 counts the emission at the start itself: start 0, interval 0.5 and end 2 give 2 / 0.5 +
  // 1 = 5 emissions, at 0, 0.5, 1, 1.5 and 2. A fraction is cut off, so the last emission does not
  // pass the end.
  const double count = (end - settings[TS_START]) / delta + 1.0;
  // Written as a negation so that a NaN also gives no emissions.
  if (!(count >= 1.0)) return 0;
  // The value is capped before the conversion, since a double too large for an int has no defined
  // result. One above the limit is enough to make build_seeds refuse as soon as there is one seed
  // per emission.
  return count > TRACE_MAX_SEEDS ? TRACE_MAX_SEEDS + 1 : (int)count;
}

// The seeds of the entities (group, entity) in order, emission by emission
// per group; the random state of part emitters starts at 233 and runs on.
// False, with a message, when they would be too many.
struct Group_entities {
  int group;
  std::vector<const Emitter_entity_rec *> entities;
};

// Works in two passes: it first counts what the entities could give and refuses too many, then
// appends the seeds. On a refusal out stays empty. With no emissions or no usable entity it
// returns true with no seeds, so callers have to test n() as well.
bool build_seeds(const std::vector<Group_entities> &list, float *settings, Seeds *out) {
  const int emissions = emission_count(settings);
  long total = 0;
  for (const Group_entities &g : list)
    for (const Emitter_entity_rec *e : g.entities) total += entity_seed_count(e);
  if (total * (long)emissions > TRACE_MAX_SEEDS) {
    fprintf(stderr, "E> particle traces: %ld seeds are more than %d; nothing is traced.\n",
            total * (long)emissions, TRACE_MAX_SEEDS);
    return false;
  }
  // This is an upper bound; a part emitter with a density below 1 fills less of it.
  out->xyz.reserve((size_t)(3 * total * emissions));
  out->times.reserve((size_t)(total * emissions));
  int state = 233;
  const float density = settings[TS_DENSITY];
  for (const Group_entities &g : list)
    for (int k = 0; k < emissions; k++)
      for (const Emitter_entity_rec *e : g.entities) {
        adjust_timestep(&settings[TS_START]);
        // Each emission repeats all entities of the group with the time moved on by one interval.
        // The time is computed from k and not summed up, so rounding errors do not pile up over
        // many emissions.
        seed_entity(out, e, settings[TS_START] + settings[TS_DELTA] * (float)k, g.group, density,
                    &state);
      }
  return true;
}

std::vector<const Emitter_entity_rec *> entities_of(const Emitter_group_rec *g) {
  std::vector<const Emitter_entity_rec *> out;
  for (const Emitter_entity_rec *e = g->entities; e; e = e->next) out.push_back(e);
  return out;
}

// ---- reply ----------------------------------------------------------------------------

// One received piece of one trace.
struct Trace_segment_rec {
  int point_count = 0;
  std::vector<float> points, times, orientations;  // 3n, n, 3n
  std::vector<std::vector<float>> values;          // per announced variable: n or 3n
  // The direction is read from the times alone, by comparing the last point with the first. A
  // piece of a single point has no direction and counts as forward.
  bool backward() const { return point_count > 1 && times[point_count - 1] < times[0]; }
};

// The client variable id of server id sid of type in the current case, -1 none.
int client_variable(int sid, int type) {
  // The same server number may stand for a scalar and for a vector, so the type has to match too.
  // The result depends on Case_num, which must already be the case of the reply.
  for (int r = 0; r < Var_avail_cnt; r++)
    if (Variables[r].type == type && Variables[r].server_id[Case_num] == sid)
      return Variables[r].id;
  return -1;
}

// The server id in the current case of client variable id, -1 none.
int server_variable(int id) {
  for (int r = 0; r < Var_avail_cnt; r++)
    if (Variables[r].id == id) return Variables[r].server_id[Case_num];
  return -1;
}

// Entry k of var_ids, widths and each piece's values describe the same announced variable. The
// caller sizes lists before reading, one entry per trace id that it will accept.
struct Reply {
  std::vector<int> var_ids;    // client variable id of each announced variable (-1 unknown)
  std::vector<int> widths;     // 1 scalar, 3 vector
  std::vector<std::vector<Trace_segment_rec>> lists;  // per trace id, in arrival order
};

// Prints the message and returns false, so that a reader can leave with it in one statement.
bool comm_error() {
  fprintf(stderr, "Communication error in make_particle_traces\n");
  return false;
}

// A pathline follows the flow through the time steps over one mesh; the
// server has no way to carry a particle from one step's cells into the
// next step's when the cells themselves move, so it is refused rather
// than traced as a streamline of one step.
void refuse_moving_pathlines() {
  std::string text = "ptrace: Pathlines need a geometry that stays the same over time; the "
                     "geometry of case '";
  text += Case_info[Case_num].name;
  text += "' changes between time steps. Make streamlines instead (\"ptrace: type streamline\").";
  disperr(text.c_str());
}

// Reads the reply on ch into r (lists already sized); false when it broke
// off: then nothing of it may be stored.
bool read_reply(int ch, Reply *r) {
  const Ccp_reads_ahead ahead(ch);  // the traces come whole, many small values
  int s = 0, v = 0;
  if (ccrint(ch, 1, &s) != 0 || ccrint(ch, 1, &v) != 0) return comm_error();
  // The counts are checked before use because the id array below has a fixed size of
  // TRACE_MAX_CARRIED.
  if (s < 0 || v < 0 || s > TRACE_MAX_CARRIED || v > TRACE_MAX_CARRIED) return comm_error();
  int ids[TRACE_MAX_CARRIED];
  // The scalars are announced first and then the vectors, and the values of each piece follow in
  // that order. The loop number doubles as the variable type, 0 or 1, in the lookup. A group with
  // a count of 0 sends no id list, so nothing may be read for it.
  for (int kind = 0; kind < 2; kind++) {
    const int want = kind == 0 ? s : v;
    if (want == 0) continue;
    int got = 0;
    if (ccrinn(ch, 1, ids, TRACE_MAX_CARRIED, &got) != 0 || got != want) return comm_error();
    for (int k = 0; k < got; k++) {
      // A variable the client does not know is kept with -1: its values still arrive with each
      // piece and must be read to stay in step with the stream. They are passed over when the
      // trace is stored.
      r->var_ids.push_back(client_variable(ids[k], kind));
      r->widths.push_back(kind == 0 ? 1 : 3);
    }
  }
  long points = 0;
  // Each record opens with a trace id, and -1 in its place ends the reply. Then comes a status: 0,
  // -1 and -2 are notices without data, and a positive number is the point count of a piece that
  // follows.
  for (;;) {
    int id = 0, status = 0;
    if (ccrint(ch, 1, &id) != 0) return comm_error();
    if (id == -1) return true;
    if (ccrint(ch, 1, &status) != 0) return comm_error();
    if (status == 0 || status == -1 || status == -2) {
      if (status == 0) printf("-->Trace %d stopped\n", id);
      if (status == -1) printf("--->Velocity has gone to 0. for trace %d\n", id);
      if (status == -2) printf("-->Location unknown for trace %d\n", id);
      fflush(stdout);
      continue;
    }
    const int n = status;
    points += n;
    // The negative codes with a meaning were handled above, so any other value below 1 is a broken
    // stream. The test stands before the resizes, which rely on n being positive and within the
    // budget.
    if (n < 1 || points > Point_budget) return comm_error();
    Trace_segment_rec piece;
    piece.point_count = n;
    piece.points.resize(3 * (size_t)n);
    piece.times.resize((size_t)n);
    piece.orientations.resize(3 * (size_t)n);
    int got = 0;
    // The order of the reads is the order on the wire: positions, times, orientations, then the
    // variables. Positions and orientations are three floats per point.
    if (ccrfl2_s3(ch, 1, piece.points.data(), n, 3) != 0 ||
        ccrfln(ch, 1, piece.times.data(), n, &got) != 0 || got != n ||
        ccrfl2_s3(ch, 1, piece.orientations.data(), n, 3) != 0)
      return comm_error();
    for (size_t k = 0; k < r->widths.size(); k++) {
      // Filled with zeros first, so that a short answer leaves defined values behind.
      std::vector<float> values((size_t)n * r->widths[k], 0.0f);
      const int rc = r->widths[k] == 1 ? ccrnscl(ch, 1, values.data(), n, &got)
                                       : ccrnvec(ch, 1, values.data(), n, &got);
      if (rc != 0) return comm_error();
      if (got != n) comm_error();  // short: the rest stays 0 and reading goes on
      piece.values.push_back(std::move(values));
    }
    // A trace id that names no seed is read and dropped.
    if (id >= 0 && id < (int)r->lists.size()) r->lists[(size_t)id].push_back(std::move(piece));
  }
}

// ---- storing ----------------------------------------------------------------------------

// How one trace's pieces are stored: the pieces in order (reversed or not),
// whether forward points of time 0 are dropped, and the time offset.
struct Merge {
  std::vector<std::pair<int, bool>> order;  // piece, reversed
  bool drop_zero = false;
  float offset = 0.0f;
  int nodes = 0;
};

// Direction 0 keeps the pieces as they came.  Directions 1 and 2 store the
// trailing run of backward pieces first, last to first and each reversed,
// then the other pieces; the times are shifted so that the trace runs
// forward from its upstream end.  The seed point of the forward half is
// dropped only when a backward piece brought it already.
Merge merge_of(const std::vector<Trace_segment_rec> &pieces, int direction) {
  // An example with direction 2: a forward piece with times 0, 1, 2 arrives before a backward one
  // with 0, -1, -2. The offset becomes 2. The backward piece goes first, reversed, and gives 0, 1,
  // 2; the forward piece loses its point at time 0 and gives 3, 4. The trace has 5 nodes, with the
  // seed stored once.
  Merge m;
  const int count = (int)pieces.size();
  int b = count;
  if (direction != 0)
    while (b > 0 && pieces[(size_t)b - 1].backward()) b--;
  if (b < count) {
    const Trace_segment_rec &last = pieces[(size_t)count - 1];
    // The last piece ends farthest upstream, so the size of its last time is the shift that brings
    // that end to 0.
    m.offset = std::fabs(last.times[(size_t)last.point_count - 1]);
    m.drop_zero = true;
  }
  for (int j = count - 1; j >= b; j--) m.order.push_back({j, true});
  for (int j = 0; j < b; j++) m.order.push_back({j, false});
  for (const auto &o : m.order) {
    const Trace_segment_rec &p = pieces[(size_t)o.first];
    // The node count uses the same condition as the copy loop in store_traces. If the two
    // differed, the arrays would be sized for another number of rows than the loop writes.
    for (int k = 0; k < p.point_count; k++)
      m.nodes += !(m.drop_zero && !o.second && p.times[(size_t)k] == 0.0f);
  }
  return m;
}

bool has_capacity(int i, int kind, int count, int v = 0) {
  return part_array_capacity(i, kind, v) >= count;
}

// Grows the arrays of part index i for nodes, bars and traces in total;
// false (nothing changed but capacity) when one could not grow.
bool grow_trace_arrays(int i, int nodes, int bars, int traces, const std::vector<int> &vars,
                       const std::vector<int> &widths) {
  // Row 0 of the node arrays is not used, so n nodes need n + 1 rows.
  const int rows = nodes + 1;
  const int kinds[] = {PA_COORDS, PA_POINT_TIMES, PA_POINT_VECTORS};
  bool ok = true;
  for (int k : kinds) {
    // Success is judged by asking for the capacity afterwards, as the resize itself reports
    // nothing here.
    resize_part_array(i, k, rows, 0);
    ok = ok && has_capacity(i, k, rows);
  }
  for (size_t k = 0; k < vars.size(); k++) {
    if (vars[k] < 0 || vars[k] >= Var_array_size) continue;
    const int kind = widths[k] == 1 ? PA_SCALARS : PA_VECTORS;
    resize_part_array(i, kind, rows, vars[k]);
    ok = ok && has_capacity(i, kind, rows, vars[k]);
  }
  // The offsets hold one entry more than there are bars: the closing one gives the end of the last
  // bar. Each bar has two node numbers in the connectivity.
  resize_part_array(i, PA_OFFSETS, bars + 1, 0);
  resize_part_array(i, PA_CONNECT, 2 * bars, 0);
  ok = ok && has_capacity(i, PA_OFFSETS, bars + 1) && has_capacity(i, PA_CONNECT, 2 * bars);
  for (int k = PA_TRACE_A; k <= PA_TRACE_D; k++) {
    resize_part_array(i, k, traces, 0);
    ok = ok && has_capacity(i, k, traces);
  }
  if (!ok) report_alloc_failure(__LINE__, Source, "make_particle_traces");
  return ok;
}

void part_extents(Part_rec *p) {
  if (p->node_count <= 0 || !p->coords) return;
  float lo[3], hi[3];
  // Starting from node 1, and not from 0, keeps the origin out of the box when the traces lie away
  // from it.
  for (int c = 0; c < 3; c++) lo[c] = hi[c] = p->coords[1][c];
  for (int k = 2; k <= p->node_count; k++)
    for (int c = 0; c < 3; c++) {
      lo[c] = std::fmin(lo[c], p->coords[k][c]);
      hi[c] = std::fmax(hi[c], p->coords[k][c]);
    }
  p->xmin = lo[0], p->xmax = hi[0], p->ymin = lo[1], p->ymax = hi[1], p->zmin = lo[2],
  p->zmax = hi[2];
}

// Copies of a trace part point at its arrays: after the arrays grew or the
// counts changed, every copy takes them again.
void share_with_copies(int number) {
  const Part_rec *r = part_by_number(number);
  if (!r) return;
  for (int j = 0; j < Num_p_loaded; j++) {
    Part_rec *c = parts[j];
    // A copy refers to its source by part number and not by table index.
    if (!c || c->group || c->copy_of != number) continue;
    // The node and bar arrays are shared with the source, while the lists of children and emitter
    // groups are owned by each copy and so are copied below. Their counts are set only once the
    // space is there, so a count does not promise more entries than the list holds.
    share_trace_data(c, r);
    const int lists[2][2] = {{PA_CHILDREN, r->children_count},
                             {PA_EMITTERS, r->emitter_group_count}};
    for (const auto &l : lists) resize_part_array(j, l[0], l[1], 0);
    if (r->children_count > 0 && has_capacity(j, PA_CHILDREN, r->children_count)) {
      memcpy(c->children, r->children, sizeof(int) * (size_t)r->children_count);
      c->children_count = r->children_count;
    }
    if (r->emitter_group_count > 0 && has_capacity(j, PA_EMITTERS, r->emitter_group_count)) {
      memcpy(c->emitter_group_ids, r->emitter_group_ids,
             sizeof(int) * (size_t)r->emitter_group_count);
      c->emitter_group_count = r->emitter_group_count;
    }
    redo_copy_part(c->number);
  }
}

// Stores the merged traces of r after the part's own.
void store_traces(int i, Reply *r, int direction, const short *groups, const short *serials) {
  // Works in two passes: the first plans the merge of each trace and adds up the sizes, so that
  // the arrays grow once; the second copies the points behind the rows already in use. A part that
  // should be filled anew must have its counts set to 0 beforehand.
  Part_rec *p = parts[i];
  std::vector<Merge> merges;
  long nodes = 0, bars = 0, traces = 0;
  for (const auto &pieces : r->lists) {
    merges.push_back(merge_of(pieces, direction));
    const int n = merges.back().nodes;
    nodes += n;
    // A polyline of n nodes has n - 1 bars. A trace without nodes gets no entry at all, so trace
    // numbers in the part may differ from seed numbers.
    bars += n > 0 ? n - 1 : 0;
    traces += n > 0;
  }
  const int N0 = p->node_count, E0 = p->element_count, T0 = p->trace_count;
  // If the arrays cannot grow, the routine leaves before any count is changed, and the part still
  // describes its earlier traces.
  if (!grow_trace_arrays(i, N0 + (int)nodes, E0 + (int)bars, T0 + (int)traces, r->var_ids,
                         r->widths))
    return;
  // Nodes are numbered from 1 and bars and traces from 0, hence the different starting points.
  int g = N0 + 1, e = E0, t = T0;
  for (size_t id = 0; id < r->lists.size(); id++) {
    const Merge &m = merges[id];
    if (m.nodes == 0) continue;
    const int first = g;
    for (const auto &o : m.order) {
      const Trace_segment_rec &piece = r->lists[id][(size_t)o.first];
      for (int q = 0; q < piece.point_count; q++) {
        // A reversed piece is read from its last point to its first, while the rows of the part
        // are filled upward in both cases.
        const size_t k = (size_t)(o.second ? piece.point_count - 1 - q : q);
        const float time = piece.times[k];
        if (m.drop_zero && !o.second && time == 0.0f) continue;
        memcpy(p->coords[g], &piece.points[3 * k], 3 * sizeof(float));
        memcpy(p->point_vectors[g], &piece.orientations[3 * k], 3 * sizeof(float));
        p->point_times[g] = time + m.offset;
        for (size_t v = 0; v < r->var_ids.size(); v++) {
          const int var = r->var_ids[v];
          if (var < 0 || var >= Var_array_size) continue;
          if (r->widths[v] == 1)
            p->scalars[var][g] = piece.values[v][k];
          else
            memcpy(p->vectors[var][g], &piece.values[v][3 * k], 3 * sizeof(float));
        }
        // The first node of a trace opens no bar, which keeps it from being joined to the end of
        // the trace before. With 5 nodes already stored, a new trace of 3 nodes takes rows 6..8
        // and adds the bars 6-7 and 7-8.
        if (g > first) {
          p->elem_offsets[e] = 2 * e;
          p->connectivity[2 * e] = g - 1;
          p->connectivity[2 * e + 1] = g;
          e++;
        }
        g++;
      }
    }
    // Group and serial name the emitter entity the trace came from; delete_from_trace_part finds
    // the traces to remove by this pair.
    p->trace_a[t] = groups ? groups[id] : 0;
    p->trace_b[t] = serials ? serials[id] : 0;
    // The node and bar counts per trace are the only record of where one trace ends and the next
    // begins, as the arrays themselves run on without a gap.
    p->trace_c[t] = m.nodes;
    p->trace_d[t] = m.nodes - 1;
    t++;
  }
  // The closing offset is rewritten after each addition, because the former one was overwritten by
  // the first new bar.
  p->elem_offsets[e] = 2 * e;
  p->node_count = g - 1;
  p->element_count = e;
  p->trace_count = t;
  part_extents(p);
  r->lists.clear();
}

}  // namespace

// ---- computation ----------------------------------------------------------------------

int make_particle_traces(int part, int n, const float (*points)[3], const float *times, int m,
                         const int *parents, const short *group_ids, const short *serials,
                         int sand) {
  // All tests up to the request come before anything is sent, so a refusal leaves the channel
  // untouched. The channel, the variable ids and the geometry test all go by Case_num, so the
  // caller must have switched to the part's case.
  if (part < 0 || part >= Num_p_loaded || !parts[part] || !parts[part]->attributes) return -1;
  // Having nothing to trace is a success without an exchange; with sand set the seeds are not used
  // and may be missing.
  if (!sand && (n <= 0 || !points || !times)) return 0;
  if (n > TRACE_MAX_SEEDS) {
    fprintf(stderr, "E> particle traces: %d seeds are more than %d; nothing is traced.\n", n,
            TRACE_MAX_SEEDS);
    return -1;
  }
  if (m < 0 || (m > 0 && !parents)) return -1;
  Part_rec *p = parts[part];
  const float *a = p->attributes;
  if (p->type == PART_TRACE && our_rint(a[TS_TYPE]) == 1 && !sand && Geom_change[Case_num] != 0) {
    refuse_moving_pathlines();
    return -1;
  }
  const int ch = Isockt[Case_num];
  Reply reply;
  bool sent;
  if (sand) {
    // The server answers the request name with the highest trace id it will use. The ids run from
    // 0, so k + 1 lists are needed, and -1 means that there are none.
    int k = -1;
    sent = ccsstr(ch, "create_sand_traces", 18) == 0 && ccrint(ch, 1, &k) == 0;
    if (sent && (k < -1 || k >= TRACE_MAX_SEEDS)) {
      comm_error();
      return -1;
    }
    reply.lists.resize((size_t)(k + 1));
    sent = sent && ccsint(ch, m) == 0 && ccsinn(ch, parents, m) == 0;
  } else {
    reply.lists.resize((size_t)n);
    // The fields must go out in just this order, as the stream carries no names for them. After a
    // failed send the && chain and the loop conditions skip everything that follows.
    sent = ccsstr(ch, "traces", 6) == 0 && ccsint(ch, n) == 0 &&
           ccsfl2_s3(ch, &points[0][0], n, 3) == 0 && ccsfln(ch, times, n) == 0 &&
           ccsint(ch, our_rint(a[TS_TYPE])) == 0 &&
           ccsint(ch, server_variable(our_rint(a[TS_VARIABLE]))) == 0;
    for (int k = 0; k < 3 && sent; k++) sent = ccsflt(ch, a[TS_WEIGHTS + k]) == 0;
    sent = sent && ccsint(ch, our_rint(a[TS_MIN_STEPS])) == 0;
    for (int k = 0; k < 4 && sent; k++) sent = ccsflt(ch, a[TS_ANGLES + k]) == 0;
    sent = sent && ccsint(ch, our_rint(a[TS_DIRECTION])) == 0 &&
           ccsint(ch, our_rint(a[TS_SURFACE])) == 0 && ccsflt(ch, a[TS_OFFSET]) == 0 &&
           ccsint(ch, m) == 0 && ccsinn(ch, parents, m) == 0;
  }
  if (!sent) {
    comm_error();
    return -1;
  }
  // A reply that breaks off stores nothing, because the pieces sit in reply until the closing -1
  // has been read.
  if (!read_reply(ch, &reply)) return -1;
  // Sand traces are stored as they came, with direction 0, and carry no emitter, so their group
  // and serial are written as 0.
  store_traces(part, &reply, sand ? 0 : our_rint(a[TS_DIRECTION]), sand ? nullptr : group_ids,
               sand ? nullptr : serials);
  // The arrays may have moved when they grew, so the copies have to take them again before
  // anything uses them.
  share_with_copies(p->number);
  anit_check_trace_modified(p->number);
  return 0;
}

namespace {

bool part_is(const Part_rec *p, int slot, int value) {
  return our_rint(p->attributes[slot]) == value;
}

// Whether traces may run in p (of the current case).
bool usable_parent(const Part_rec *p, bool surface) {
  // With surface set, clip parts and isosurfaces are accepted whatever their settings, and
  // elevated and developed parts are allowed as well. Without it a clip needs a non-zero slot 52
  // and an isosurface the value 1 in slot 55.
  if (!p || p->case_index != Case_num || !p->attributes) return false;
  switch (p->type) {
    case PART_MODEL:
    case PART_EXTRACT:
    case PART_BOUNDARY:
      return true;
    case PART_CLIP:
      return surface || !part_is(p, TS_CLIP_DOMAIN, 0);
    case PART_ISOSURFACE:
      return surface || part_is(p, TS_ISO_TYPE, 1);
    case PART_ELEVATED:
    case PART_DEVELOPED:
      return surface;
    default:
      return false;
  }
}

// Keeps two numbers per parent: the client's for the new record and the server's for the request.
// frame is the frame common to all parents accepted so far; with frames 2, 2 and 3 it ends as -1,
// and the new part then takes the frame of the settings.
void accept(const Part_rec *p, std::vector<int> *own, std::vector<int> *sent, int *frame) {
  const int f = (int)p->attributes[TS_FRAME];
  if (own->empty())
    *frame = f;
  else if (f != *frame)
    *frame = -1;
  own->push_back(p->number);
  sent->push_back(derived_server_part(p->number));
}

// Traces the groups in the parents; existing -1 makes new parts.
int trace_run(int m, const int *parents, int ecount, const int *emitters, float *s, int existing,
              const char *desc) {
  // From here on s is changed in place, and for an existing part s is the part's own attribute
  // array, so these changes stay with the part.
  s[TS_DISPLACE] = -1.0f;
  if (our_rint(s[TS_EMIT_NOW]) == 1 && our_rint(s[TS_TYPE]) == 0) s[TS_START] = Current_time;
  std::vector<int> ids(emitters, emitters + (ecount > 0 && emitters ? ecount : 0));
  // For a new part the caller gives positions in the emitter list, which are turned into lasting
  // ids; for an existing part the ids stored with it are passed and must not be converted again.
  if (existing < 0)
    for (int &id : ids) list_to_unique_emitter(&id);
  std::vector<Group_entities> groups;
  for (int id : ids) {
    Emitter_group_rec *g = nullptr;
    if (find_emitter(id, &g, nullptr) == 1) groups.push_back({id, entities_of(g)});
  }
  const std::vector<int> given(parents, parents + (m > 0 && parents ? m : 0));
  std::vector<int> made;
  Seeds seeds;
  bool built = false, seeds_ok = true;
  // An existing part is traced in its own case alone. New parts are tried in each active case,
  // giving at most one part per case.
  const int first = existing < 0 ? 0 : parts[existing]->case_index;
  const int last = existing < 0 ? MAX_CASES - 1 : first;
  for (int c = first; c <= last; c++) {
    if (!Case_info[c].active) continue;
    // The calls below work on the current case, so it has to be switched before parents are judged
    // or anything is sent.
    Derived_case_switch in_case(c);
    std::vector<int> own, sent;
    int frame = 0;
    bool sand = false;
    if (existing < 0) {
      const bool surface = our_rint(s[TS_SURFACE]) != 0;
      for (int n : given) {
        const Part_rec *p = part_by_number(n);
        if (usable_parent(p, surface)) accept(p, &own, &sent, &frame);
      }
      // Only when no given part can carry traces does the case fall back on its discrete parts.
      // All of them are taken, whether they were listed or not, and the request becomes a sand
      // request.
      if (own.empty()) {
        for (int i = 0; i < Num_p_loaded; i++)
          if (parts[i] && !parts[i]->group && parts[i]->type == PART_DISCRETE &&
              parts[i]->case_index == c)
            accept(parts[i], &own, &sent, &frame);
        sand = !own.empty();
      }
    } else {
      own = sent = given;
    }
    if (own.empty() || ids.empty()) continue;
    // The seeds are built when the first case needs them and are then used for all cases. A
    // refusal is remembered in seeds_ok, so its message appears once and not for each case.
    if (!built) {
      seeds_ok = build_seeds(groups, s, &seeds);
      built = true;
    }
    // Sand traces start without client seeds, so an empty seed list ends the work only for the
    // other kind.
    if (!seeds_ok || (!sand && seeds.n() == 0)) continue;
    int index = existing;
    if (existing < 0) {
      const std::vector<int> number = derived_new_numbers(1);
      if (number.empty()) {
        derived_no_number();
        continue;
      }
      Part_rec *p = derived_make_record(number[0], desc ? desc : "Particle trace part",
                                        PART_TRACE, c, own, s,
                                        frame != -1 ? frame : (int)s[TS_FRAME]);
      // Without a record the number is not added to made, so the parts counted and remembered at
      // the end are ones that exist.
      if (!p) continue;
      index = Part_cross[number[0]];
      resize_part_array(index, PA_EMITTERS, (int)ids.size(), 0);
      if (has_capacity(index, PA_EMITTERS, (int)ids.size())) {
        // The groups are stored with the part so that modify_particle_trace can build the same
        // seeds again later.
        memcpy(p->emitter_group_ids, ids.data(), sizeof(int) * ids.size());
        p->emitter_group_count = (int)ids.size();
      }
      made.push_back(number[0]);
    }
    const int traced =
        make_particle_traces(index, seeds.n(), reinterpret_cast<const float(*)[3]>(seeds.xyz.data()),
                             seeds.times.data(), (int)sent.size(), sent.data(), seeds.groups.data(),
                             seeds.serials.data(), sand);
    const int number = parts[index]->number;
    // An existing part is kept even when its exchange failed; it then shows whatever traces it
    // still holds.
    if (traced < 0 && existing < 0) {
      // Nothing came for the new part: it is not kept.
      made.pop_back();
      // The number was fetched before this point because the record can no longer be asked for it
      // after the delete.
      delete_part(number);
      continue;
    }
    // No seed inside the model: no trace at all, which the user is told.
    if (existing < 0 && parts[index]->node_count == 0)
      derived_warn_outside("Every seed of the trace emitters", number);
    const Derived_road_hooks &h = Derived_road_calls;
    // The display objects are built after the nodes are stored, since they are made from them.
    if (h.make_part) h.make_part(number);
    if (h.make_part_solid) h.make_part_solid(number);
    if (existing < 0) set_ani_trace_part_toggle(number, our_rint(s[TS_ANIMATE]));
  }
  derived_redraw();
  derived_remember(made);
  // Counts new parts only, so tracing an existing part again gives 0.
  return (int)made.size();
}

}  // namespace

int particle_traces(int m, const int *parents, int ecount, const int *emitters, float *settings,
                    int existing, const char *desc) {
  if (!settings) return 0;
  if (existing > 0 && (existing >= Num_p_loaded || !parts[existing])) return 0;
  // An index of 0 or less asks for new parts, so the part at index 0 cannot be named here;
  // modify_particle_trace calls trace_run directly and is not bound by this.
  return trace_run(m, parents, ecount, emitters, settings, existing > 0 ? existing : -1, desc);
}

namespace {

// The list position of the group a quick trace adds to: a new group (add
// 0) or the first group of the first trace part; -1 when there is none.
int quick_group(int add, const int *trace_parts) {
  // Both ways give a position in the emitter list and not an id, as the routines that add entities
  // and trace_run for new parts expect one.
  int pos = -1;
  if (add == 0) {
    char name[EMITTER_NAME_LEN] = "";
    return new_emitter(&pos, name) == 1 ? pos : -1;
  }
  const Part_rec *p = trace_parts ? part_by_number(trace_parts[0]) : nullptr;
  if (!p || p->emitter_group_count < 1 || !p->emitter_group_ids) return -1;
  return find_emitter(p->emitter_group_ids[0], nullptr, &pos) == 1 ? pos : -1;
}

// A group quick_group made for a creation that failed goes again.
void drop_new_group(int pos) {
  int id = pos;
  // The call replaces the position by the id in place, which is what the delete takes.
  list_to_unique_emitter(&id);
  delete_emitter(id);
}

}  // namespace

int quick_trace(int add, const int *trace_parts, int m, const int *parents, int kind, int n,
                int n2, float *settings, int surface) {
  std::vector<int> list = derived_expand(m, parents);
  const int pos = quick_group(add, trace_parts);
  if (pos < 0) return -1;
  // Part emitters need no picking on a surface and take the direct way even with surface set. The
  // entity is added first, and the trace is made only if that worked.
  if (!surface || kind == EMIT_PART) {
    int r = add_to_emitter(pos, kind, n, n2);
    if (r == 1 && add == 0) {
      int e = pos;
      // The position is passed as it is, because trace_run converts it when it makes new parts.
      // Not a single part made counts as a failure, and the new group is then dropped.
      r = particle_traces((int)list.size(), list.data(), 1, &e, settings, 0, nullptr) > 0 ? 1 : -1;
    }
    if (r != 1 && add == 0) drop_new_group(pos);
    return r;
  }
  if (kind < EMIT_POINT || kind > EMIT_NET) {
    if (add == 0) drop_new_group(pos);
    return -1;
  }
  // For a point, rake or net on a surface nothing is traced yet: the target group and all
  // arguments are handed over for later, and 1 means only that they were accepted. The sum maps
  // the kinds one to one, so the surface kinds must keep the order of the plain ones.
  set_surf_emitter_num(pos);
  set_surf_quick_info(add, trace_parts, (int)list.size(), list.data(), settings, n, n2,
                      EMIT_SURF_POINT + kind - EMIT_POINT);
  return 1;
}

int quick_trace_bydetail(int add, const int *trace_parts, int m, const int *parents, int kind,
                         int n, int n2, const float *values, float *settings) {
  if (kind == 103) kind = EMIT_SURF_POINT, add = 1;
  if (kind < EMIT_SURF_POINT || kind > EMIT_SURF_NET) return -1;
  const int pos = quick_group(add, trace_parts);
  if (pos < 0) return -1;
  // The entity is described by values, so the trace can be made at once, without the waiting step
  // of quick_trace. With add other than 0 the call only extends the group.
  int r = add_bydetailto_emitter(pos, kind, n, n2, values);
  if (r == 1 && add == 0) {
    int e = pos;
    r = particle_traces(m, parents, 1, &e, settings, 0, nullptr) > 0 ? 1 : -1;
    derived_redraw();
  }
  if (r != 1 && add == 0) drop_new_group(pos);
  return r;
}

void get_time_min_max(float *min, float *max) {
  // Both limits start at 0, so the range always contains 0: times from 3 to 8 give 0 to 8. When no
  // trace has a time other than 0, the range becomes 0 to 100, which keeps it from being empty.
  float lo = 0.0f, hi = 0.0f;
  for (int i = 0; i < Num_p_loaded; i++) {
    const Part_rec *p = parts[i];
    if (!p || p->group || p->type != PART_TRACE || !p->point_times) continue;
    for (int k = 1; k <= p->node_count; k++) {
      lo = std::fmin(lo, p->point_times[k]);
      hi = std::fmax(hi, p->point_times[k]);
    }
  }
  if (lo == 0.0f && hi == 0.0f) hi = 100.0f;
  *min = lo;
  *max = hi;
}

// ---- maintenance ------------------------------------------------------------------------

void modify_particle_trace(int i) {
  if (i < 0 || i >= Num_p_loaded || !parts[i] || parts[i]->type != PART_TRACE) return;
  Part_rec *p = parts[i];
  // Traces whose only parent is a discrete part are left as they are; they were not made from
  // client seeds that could be built again.
  if (p->children_count == 1 && get_part_type(p->children[0]) == PART_DISCRETE) return;
  // The new traces are appended behind the counted rows, so the counts must be 0 or the old traces
  // would stay in front. The arrays keep their space.
  p->node_count = p->element_count = p->trace_count = 0;
  p->line_rebuild_pending = p->solid_rebuild_pending = 0;
  // The lists are copied so that the run does not read from arrays of the record it is changing.
  const std::vector<int> parents(p->children, p->children + p->children_count);
  const std::vector<int> groups(p->emitter_group_ids,
                                p->emitter_group_ids + p->emitter_group_count);
  trace_run((int)parents.size(), parents.data(), (int)groups.size(), groups.data(), p->attributes,
            i, nullptr);
  const int number = p->number;
  // This is needed besides the call in make_particle_traces: when the case is inactive or there
  // are no seeds, that routine is not reached, and the copies would keep the old counts.
  share_with_copies(number);
  for (int j = 0; j < Num_p_loaded; j++) {
    const Part_rec *a = parts[j];
    if (!a || a->group || a->type != PART_ARROW || !a->children) continue;
    // Arrows drawn on this trace part depend on its nodes and are rebuilt with their type
    // unchanged. The break keeps an arrow part that lists the trace twice from being rebuilt
    // twice.
    for (int k = 0; k < a->children_count; k++)
      if (a->children[k] == number) {
        const int type = our_rint(a->attributes[TS_ARROW_TYPE]);
        modify_vector_arrow(j, type, type, 1);
        break;
      }
  }
}

void add_to_trace_part(int i, int group_id, int serial) {
  if (i < 0 || i >= Num_p_loaded || !parts[i]) return;
  Part_rec *p = parts[i];
  // Stays in force to the end of the routine, as the exchange below goes by the current case.
  Derived_case_switch in_case(p->case_index);
  if (p->children_count < 1) return;
  Emitter_group_rec *g = nullptr;
  if (find_emitter(group_id, &g, nullptr) != 1) return;
  const Emitter_entity_rec *e = g->entities;
  while (e && e->serial != serial) e = e->next;
  if (!e) return;
  float *a = p->attributes;
  const bool tool_kind = e->kind == EMIT_POINT || e->kind == EMIT_RAKE || e->kind == EMIT_NET;
  // Free points, rakes and nets give nothing to a part whose traces are bound to a surface; only
  // part and surface emitters do.
  if (entity_seed_count(e) == 0 || (tool_kind && our_rint(a[TS_SURFACE]) != 0)) return;
  if (our_rint(a[TS_EMIT_NOW]) == 1 && our_rint(a[TS_TYPE]) == 0) a[TS_START] = Current_time;
  Seeds seeds;
  // Seeds just the one entity, for all its emissions, under its own group id. The new traces are
  // appended, so those already in the part are not computed again.
  if (!build_seeds({{group_id, {e}}}, a, &seeds) || seeds.n() == 0) return;
  const std::vector<int> parents(p->children, p->children + p->children_count);
  make_particle_traces(i, seeds.n(), reinterpret_cast<const float(*)[3]>(seeds.xyz.data()),
                       seeds.times.data(), (int)parents.size(), parents.data(),
                       seeds.groups.data(), seeds.serials.data(), 0);
}

void delete_from_trace_part(int i, int group_id, int serial, int, int) {
  if (i < 0 || i >= Num_p_loaded || !parts[i]) return;
  Part_rec *p = parts[i];
  const int traces = p->trace_count;
  std::vector<bool> gone((size_t)traces, false);
  int gone_nodes = 0;
  bool any = false;
  // The traces are first only marked, and their nodes are counted to tell whether any will be
  // left.
  for (int t = 0; t < traces; t++)
    if (p->trace_a[t] == group_id && p->trace_b[t] == serial) {
      gone[(size_t)t] = any = true;
      gone_nodes += p->trace_c[t];
    }
  // When nothing would remain, setting the counts to 0 is enough and no rows need to be moved.
  if (any && gone_nodes >= p->node_count) {
    p->node_count = p->element_count = p->trace_count = 0;
    p->line_rebuild_pending = p->solid_rebuild_pending = 0;
  } else if (any) {
    // The arrays are closed up in place. from and bar_from run over the old rows, to and bar_to
    // over the kept ones. As to never passes from, a row is read before it is overwritten.
    int from = 1, to = 1, bar_from = 0, bar_to = 0, kept = 0, removed = 0;
    for (int t = 0; t < traces; t++) {
      const int n = p->trace_c[t], bars = p->trace_d[t];
      if (gone[(size_t)t]) {
        from += n;
        bar_from += bars;
        removed += n;
        continue;
      }
      for (int k = 0; k < n; k++, from++, to++) {
        // Until the first removed trace both positions are equal and there is nothing to move.
        if (from == to) continue;
        memcpy(p->coords[to], p->coords[from], 3 * sizeof(float));
        if (p->point_times) p->point_times[to] = p->point_times[from];
        if (p->point_vectors) memcpy(p->point_vectors[to], p->point_vectors[from], 3 * sizeof(float));
        for (int v = 0; v < Var_array_size; v++) {
          if (p->scalars && p->scalars[v]) p->scalars[v][to] = p->scalars[v][from];
          if (p->vectors && p->vectors[v]) memcpy(p->vectors[v][to], p->vectors[v][from], sizeof(Vec3f));
        }
      }
      for (int b = 0; b < bars; b++, bar_from++, bar_to++) {
        p->elem_offsets[bar_to] = 2 * bar_to;
        // Node numbers drop by the nodes removed so far. With traces of 3 and 2 nodes and the
        // first one deleted, rows 4 and 5 move to 1 and 2, and the bar 4-5 becomes 1-2.
        p->connectivity[2 * bar_to] = p->connectivity[2 * bar_from] - removed;
        p->connectivity[2 * bar_to + 1] = p->connectivity[2 * bar_from + 1] - removed;
      }
      p->trace_a[kept] = p->trace_a[t];
      p->trace_b[kept] = p->trace_b[t];
      p->trace_c[kept] = n;
      p->trace_d[kept] = bars;
      kept++;
    }
    p->node_count = to - 1;
    p->element_count = bar_to;
    p->elem_offsets[bar_to] = 2 * bar_to;
    p->trace_count = kept;
    part_extents(p);
  }
  // Copies hold the same arrays, whose rows have just moved, and need the new counts.
  if (any) share_with_copies(p->number);
  anit_check_trace_modified(p->number);
}

void emitter_entity_change(int pos, int index, int kind, const float *values) {
  int id = pos;
  list_to_unique_emitter(&id);
  Emitter_group_rec *g = nullptr;
  if (find_emitter(id, &g, nullptr) != 1 || index < 0 || !values) return;
  // The entity is found by its place in the group's list, counted from 0, and not by its serial;
  // an index past the end changes nothing.
  Emitter_entity_rec *e = g->entities;
  for (int k = 0; e && k < index; k++) e = e->next;
  if (!e) return;
  switch (kind) {
    case EMIT_POINT:
      memcpy(e->p[0], values, 3 * sizeof(float));
      break;
    case EMIT_RAKE:
      // For a rake values holds 7 floats: the count and then the two end points. A net takes 11:
      // two counts and three corners.
      e->count1 = our_rint(values[0]);
      memcpy(e->p[0], values + 1, 3 * sizeof(float));
      memcpy(e->p[1], values + 4, 3 * sizeof(float));
      break;
    case EMIT_NET:
      e->count1 = our_rint(values[0]);
      e->count2 = our_rint(values[1]);
      for (int k = 0; k < 3; k++) memcpy(e->p[k], values + 2 + 3 * k, 3 * sizeof(float));
      // The fourth corner completes the parallelogram: (0,0), (1,0) and (1,1) give (0,1). It has
      // to be kept up to date because the seeds of a net are spanned from corners 0, 1 and 3.
      for (int c = 0; c < 3; c++) e->p[3][c] = e->p[0][c] + e->p[2][c] - e->p[1][c];
      break;
    default:
      break;
  }
  e->kind = kind;
  // Each trace part using the group is computed anew as a whole, since its seeds come from all
  // entities of its groups. The break keeps a part that lists the group twice from being traced
  // twice.
  for (int i = 0; i < Num_p_loaded; i++) {
    const Part_rec *p = parts[i];
    if (!p || p->group || p->type != PART_TRACE || !p->emitter_group_ids) continue;
    for (int k = 0; k < p->emitter_group_count; k++)
      if (p->emitter_group_ids[k] == id) {
        modify_particle_trace(i);
        break;
      }
  }
}

// ---- ribbons and tubes --------------------------------------------------------------------

namespace {

// A new temporary part of type 6 in the trace part's case with its
// attributes, nodes per trace node and elements quadrilaterals; its index,
// or -1.
int temporary_part(int part, int per_node, int quads) {
  const Part_rec *t = parts[part];
  const std::vector<int> number = derived_new_numbers(1);
  if (number.empty()) {
    derived_no_number();
    return -1;
  }
  if (!derived_make_record(number[0], "", PART_TRACE, t->case_index, {}, t->attributes,
                           (int)t->attributes[TS_FRAME]))
    return -1;
  const int i = Part_cross[number[0]];
  const int nodes = per_node * t->node_count;
  resize_part_array(i, PA_COORDS, nodes + 1, 0);
  resize_part_array(i, PA_OFFSETS, quads + 1, 0);
  resize_part_array(i, PA_CONNECT, 4 * quads, 0);
  // The counts are set only after all three arrays have their space. The callers recognise the
  // failure by a node count of 0 while the trace part has nodes.
  if (!has_capacity(i, PA_COORDS, nodes + 1) || !has_capacity(i, PA_OFFSETS, quads + 1) ||
      !has_capacity(i, PA_CONNECT, 4 * quads)) {
    report_alloc_failure(__LINE__, Source, per_node == 2 ? "ribbon_geom" : "tube_geom");
    return i;  // an empty part: drawn as nothing, removed by the caller
  }
  Part_rec *p = parts[i];
  p->node_count = nodes;
  p->element_count = quads;
  // Runs to quads inclusive, as the entry after the last element marks its end.
  for (int e = 0; e <= quads; e++) p->elem_offsets[e] = 4 * e;
  return i;
}

// With fringe colouring by the trace part's palette, the colouring values
// of every trace node go to its per_node new nodes.
void copy_colouring(int part, int made, int per_node) {
  const Part_rec *t = parts[part];
  const float *a = t->attributes;
  // Without fringes or without a palette the colours do not depend on node values, so there is
  // nothing to copy.
  if (!Fringt || (int)a[SLOT_COLORBY_PALETTE] == 0) return;
  int type = -1, id = -1, ptype = 0, limit = 0, scale = 0, undef = 0, levels = 0;
  float wx, wy, wz, values[PALETTE_LEVELS], colors[PALETTE_LEVELS][3];
  if (palette((int)a[SLOT_COLORBY_PALETTE], (int)a[SLOT_COLORBY_SUBPALETTE], 0, nullptr, &type,
              &id, &wx, &wy, &wz, &ptype, &limit, &scale, &undef, &levels, values, colors,
              nullptr, nullptr) != 1)
    return;
  const int rows = per_node * t->node_count + 1;
  // The palette may name a variable that is not there; its id is tested before it is used as an
  // index.
  const bool var_ok = id >= 0 && id < Var_array_size;
  if (type == 0 && var_ok && t->scalars && t->scalars[id]) {
    resize_part_array(made, PA_SCALARS, rows, id);
    if (!has_capacity(made, PA_SCALARS, rows, id)) return;
    // Trace node g owns the rows per_node * (g - 1) + 1 up to per_node * g. With 4 nodes each,
    // node 2 gives its value to rows 5..8, so the colour is constant around the section.
    for (int g = 1; g <= t->node_count; g++)
      for (int k = 0; k < per_node; k++)
        parts[made]->scalars[id][per_node * (g - 1) + k + 1] = t->scalars[id][g];
  } else if (type == 3 && t->point_times) {
    resize_part_array(made, PA_POINT_TIMES, rows, 0);
    if (!has_capacity(made, PA_POINT_TIMES, rows)) return;
    for (int g = 1; g <= t->node_count; g++)
      for (int k = 0; k < per_node; k++)
        parts[made]->point_times[per_node * (g - 1) + k + 1] = t->point_times[g];
  } else if (type == 1 && var_ok && t->vectors && t->vectors[id]) {
    resize_part_array(made, PA_VECTORS, rows, id);
    if (!has_capacity(made, PA_VECTORS, rows, id)) return;
    for (int g = 1; g <= t->node_count; g++)
      for (int k = 0; k < per_node; k++)
        memcpy(parts[made]->vectors[id][per_node * (g - 1) + k + 1], t->vectors[id][g],
               sizeof(Vec3f));
  }
}

// Whether the trace part at index part is drawn as ribbons or tubes and
// holds consistent polylines: its traces cover its nodes, and every bar
// joins two of them.
bool shown_shaped(int part) {
  if (part < 0 || part >= Num_p_loaded || !parts[part] || !parts[part]->attributes ||
      our_rint(parts[part]->attributes[TS_REPRESENT]) == 0)
    return false;
  const Part_rec *t = parts[part];
  if (t->node_count > 0 && (!t->coords || !t->point_vectors)) return false;
  long nodes = 0;
  // The geometry routines walk the nodes by these counts, so a sum that differs from the node
  // count would lead them past the arrays or leave nodes out.
  for (int k = 0; k < t->trace_count; k++) nodes += t->trace_c && t->trace_c[k] > 0 ? t->trace_c[k] : 0;
  if (nodes != t->node_count) return false;
  // Checks both ends of each bar before they are used to compute node numbers of the new part.
  for (int e = 0; e < 2 * t->element_count; e++)
    if (t->connectivity[e] < 1 || t->connectivity[e] > t->node_count) return false;
  return true;
}

}  // namespace

int ribbon_geom(int part) {
  if (!shown_shaped(part)) return 0;
  const Part_rec *t = parts[part];
  const int i = temporary_part(part, 2, t->element_count);
  if (i < 0) return 0;
  Part_rec *r = parts[i];
  if (r->node_count == 0 && t->node_count > 0) return i;
  // Half the width goes to either side of the trace.
  const float w = t->attributes[TS_WIDTH] * 0.5f;
  for (int g = 1; g <= t->node_count; g++) {
    const float *P = t->coords[g], *O = t->point_vectors[g];
    for (int c = 0; c < 3; c++) {
      // Trace node g becomes the pair 2g - 1 and 2g, moved out along its orientation in opposite
      // directions.
      r->coords[2 * g - 1][c] = P[c] + w * O[c];
      r->coords[2 * g][c] = P[c] - w * O[c];
    }
  }
  for (int e = 0; e < t->element_count; e++) {
    const int a = t->connectivity[2 * e], b = t->connectivity[2 * e + 1];
    int *q = &r->connectivity[4 * e];
    // The corners go round the quadrilateral, up one edge and back along the other: the bar 1-2
    // gives 1, 3, 4, 2. Taking them in pairs would make the sides cross.
    q[0] = 2 * a - 1, q[1] = 2 * b - 1, q[2] = 2 * b, q[3] = 2 * a;
  }
  copy_colouring(part, i, 2);
  return i;
}

int tube_geom(int part) {
  if (!shown_shaped(part)) return 0;
  const Part_rec *t = parts[part];
  // A trace of fewer than two nodes has no direction and gets no tube.
  int tubes = 0;
  for (int k = 0; k < t->trace_count; k++) tubes += t->trace_c[k] >= 2;
  // Each tube has two end caps, and each bar has four sides. A single trace of 3 nodes gives 2 + 4
  // * 2 = 10 quadrilaterals.
  const int i = temporary_part(part, 4, 2 * tubes + 4 * t->element_count);
  if (i < 0) return 0;
  Part_rec *r = parts[i];
  if (r->node_count == 0 && t->node_count > 0) return i;
  const float w = t->attributes[TS_WIDTH] * 0.5f;
  int g = 1, caps = 0;
  for (int k = 0; k < t->trace_count; k++) {
    const int n = t->trace_c[k];
    // T is kept across the nodes of a trace: the last node has no next one and uses the direction
    // of the bar that leads to it. It is reset for each trace so that no direction is carried
    // over.
    float T[3] = {0, 0, 0};
    for (int j = 0; j < n; j++, g++) {
      const float *P = t->coords[g], *O = t->point_vectors[g];
      if (j < n - 1) {
        for (int c = 0; c < 3; c++) T[c] = t->coords[g + 1][c] - P[c];
        normlz(T);
      }
      float S[3];
      // S stands at right angles to both the orientation and the direction of the trace. Together
      // with O it spans the cross-section of the tube.
      cross_p(O, T, S);
      normlz(S);
      // Trace node g owns the rows 4g - 3 to 4g. Its corners are set in turn around the section,
      // so that neighbours in number are neighbours on the outline; the last one joins the first.
      float *q[4] = {r->coords[4 * g - 3], r->coords[4 * g - 2], r->coords[4 * g - 1],
                     r->coords[4 * g]};
      for (int c = 0; c < 3; c++) {
        q[0][c] = P[c] + w * (O[c] - S[c]);
        q[1][c] = P[c] + w * (O[c] + S[c]);
        q[2][c] = P[c] + w * (S[c] - O[c]);
        q[3][c] = P[c] - w * (O[c] + S[c]);
      }
      // The caps at both ends use the four nodes of their section. The test for n >= 2 matches the
      // count of tubes above, which the size of the connectivity rests on.
      if (n >= 2 && (j == 0 || j == n - 1)) {
        for (int c = 0; c < 4; c++) r->connectivity[4 * caps + c] = 4 * g - 3 + c;
        caps++;
      }
    }
  }
  for (int e = 0; e < t->element_count; e++) {
    const int a = 4 * (t->connectivity[2 * e] - 1) + 1, b = 4 * (t->connectivity[2 * e + 1] - 1) + 1;
    // The caps fill the front of the list, and caps now holds their number, so the sides of bar e
    // start behind them and behind the four sides of each earlier bar.
    int *q = &r->connectivity[4 * (caps + 4 * e)];
    for (int j = 0; j < 3; j++, q += 4)
      q[0] = a + j, q[1] = a + j + 1, q[2] = b + j + 1, q[3] = b + j;
    // The fourth side closes the ring from the last corner back to the first. For a = 1 and b = 5
    // the sides are 1-2-6-5, 2-3-7-6, 3-4-8-7 and 4-1-5-8.
    q[0] = a + 3, q[1] = a, q[2] = b, q[3] = b + 3;
  }
  copy_colouring(part, i, 4);
  return i;
}

