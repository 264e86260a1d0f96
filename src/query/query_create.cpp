// Creating and computing queries (see query_create.h).  Nothing is kept
// between calls.  The line-tool query reads its whole reply into local
// buffers before it makes or changes a record, so that a refusal or a
// malformed reply leaves no record behind and a computed query's curve as
// it was.
//
//   "query several points" (20 bytes)  on the channel of the case of the
//        query's first part:
//     -> int n, the parts sent (only that case's); when n > 0 an int array
//        of the n part numbers; float array of 3, the line's first point
//        (slots 9..11); float array of 3, its second (slots 12..14); int
//        samples; int the variable's id on that case's server
//     <- int status: 99 the line lies on a 1-D parent, 0 failed (nothing
//        follows either); else float array of the samples' distances along
//        the line, float array of their values (Undefined where none),
//        float array of 8: lowest value and its x, y, z, highest value and
//        its x, y, z.  Each array must hold exactly the count expected.
#include "query/query_create.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/ccp.h"
#include "client/conect.h"
#include "model/frames.h"
#include "model/part_table.h"
#include "model/variables.h"
#include "query/query_1d.h"
#include "query/query_over_time.h"
#include "query/surface_line.h"

static const char Line_request[] = "query several points";

const char *query_status_message(int status) {
  switch (status) {
    case QUERY_ERR_NOT_QUERYABLE:
      return "The query cannot be done on a Profile, Vector Arrow, Developed Surface, Elevated "
             "Surface, a part that is not visually loaded, or does not contain the selected "
             "variable.";
    case QUERY_ERR_NO_VARIABLE: return "Variable does not exist for the requested part.";
    case QUERY_ERR_NOT_1D:
      return "Distance query can only be done on a part that is made up of 1D elements.";
    case QUERY_ERR_BRANCHED:
      return "Part must be made up of one discrete line segment. This part has\nmore than one "
             "segment utilizing and branching from the same node.";
    case QUERY_ERR_LINE_TOOL: return "Server could not complete this line tool query.";
    case QUERY_ERR_NODE: return "Cannot complete query for node specified.";
    case QUERY_ERR_POINT: return "Cannot complete query for point specified.";
    case QUERY_ERR_1D_PARENT: return "Cannot do a line tool query on a 1D parent.";
    case QUERY_ERR_NO_PARTS: return "Need a part list for the query.";
    default: return nullptr;
  }
}

namespace {

// What create_a_query reads at its start.
struct Query_setup {
  std::vector<int> parts;       // the expanded part list
  char desc[QUERY_TEXT];        // the caller's description, copied
  int row = -1;                 // the variable's row of Variables
  int type = 0, constraint = 0;
  int frame = 0;                // the single selected frame, else 0
};

// The line-tool reply, read whole.
struct Line_reply {
  std::vector<float> x, y;
  float stats[8];
};

// The case channel stays current for one exchange; the current case comes
// back afterwards.
struct Case_switch {
  int kept;
  explicit Case_switch(int c) : kept(Case_num) { Case_num = c; }
  ~Case_switch() { Case_num = kept; }
};

// One float array of exactly n values into out (sized n).  false when the
// array was refused or had another count; the channel stays in step unless
// it broke.
bool read_exact(int ch, std::vector<float> *out, int n) {
  int got = 0;
  if (ccrfln(ch, 1, out->data(), n, &got) != 0) return false;
  return got == n;
}

// Sends the request and reads the reply.  1 success, -5 failed, -8 refused.
int line_exchange(int c, const std::vector<int> &parts, const float *a, int samples, int var_id,
                  Line_reply *r) {
  const int ch = Isockt[c];
  Case_switch current(c);
  const int n = (int)parts.size();
  if (ccsstr(ch, Line_request, (int)sizeof Line_request - 1) != 0 || ccsint(ch, n) != 0 ||
      (n > 0 && ccsinn(ch, parts.data(), n) != 0) || ccsfln(ch, a + QC_POINT1, 3) != 0 ||
      ccsfln(ch, a + QC_POINT2, 3) != 0 || ccsint(ch, samples) != 0 || ccsint(ch, var_id) != 0)
    return QUERY_ERR_LINE_TOOL;
  int status = 0;
  if (ccrint(ch, 1, &status) != 0) return QUERY_ERR_LINE_TOOL;
  if (status == 99) return QUERY_ERR_1D_PARENT;
  if (status == 0) return QUERY_ERR_LINE_TOOL;
  r->x.resize((size_t)samples);
  r->y.resize((size_t)samples);
  std::vector<float> stats(8);
  // Every array is read even after a bad one, so that the reply is consumed.
  bool ok = read_exact(ch, &r->x, samples);
  if (ccbroken(ch)) return QUERY_ERR_LINE_TOOL;
  ok = read_exact(ch, &r->y, samples) && ok;
  if (ccbroken(ch)) return QUERY_ERR_LINE_TOOL;
  ok = read_exact(ch, &stats, 8) && ok;
  ccrdone(ch);
  if (!ok) {
    fprintf(stderr, "E> %s: the server's reply did not hold %d samples\n", Line_request, samples);
    return QUERY_ERR_LINE_TOOL;
  }
  memcpy(r->stats, stats.data(), sizeof r->stats);
  return QUERY_OK;
}

// The distance query along the line tool (type 0, constraint 1).
int line_tool_query(Query_setup &s, float *a, int position) {
  Query_rec *q = nullptr;
  if (position != -1) {
    q = query_at(position);
    if (!q) return QUERY_ERR_NO_PARTS;
  }
  if (s.parts.empty()) return QUERY_ERR_NO_PARTS;
  const Part_rec *first = part_by_number(s.parts[0]);
  if (!first) return QUERY_ERR_NOT_QUERYABLE;
  const int c = first->case_index;
  if (c < 0 || c >= MAX_CASES || !Online[c + 1]) return QUERY_ERR_LINE_TOOL;
  std::vector<int> kept;
  for (int n : s.parts) {
    const Part_rec *p = part_by_number(n);
    if (p && p->case_index == c) kept.push_back(n);
  }
  const int var_id = Variables[s.row].server_id[c];
  if (var_id < 0) return QUERY_ERR_NO_VARIABLE;
  // A stored default of -20 means 20 samples; a count that is no number or
  // beyond what a reply may hold is not sent.
  const float asked = std::fabs(a[QC_SAMPLES]);
  if (!(asked >= 1 && asked < QUERY_MAX_SAMPLES + 1)) return QUERY_ERR_LINE_TOOL;
  const int samples = (int)asked;

  Line_reply reply;
  const int status = line_exchange(c, kept, a, samples, var_id, &reply);
  if (status != QUERY_OK) return status;

  const bool made = !q;
  if (made) {
    const int id = create_new_query_id();
    if (!s.desc[0])
      snprintf(s.desc, sizeof s.desc, "Distance vs. %s for line tool", Variables[s.row].name);
    if (new_query(id, a, (int)kept.size(), kept.data(), s.desc, "Distance",
                  Variables[s.row].name, s.frame) != 1)
      return QUERY_ERR_LINE_TOOL;
    q = Query_last;
  }
  // Arrays that cannot grow: a computed query keeps its curve, a new one goes.
  const int segments = query_count_segments(reply.y.data(), samples);
  if (query_grow_points(q, samples) != 1 || query_grow_segments(q, segments) != 1) {
    if (made) delete_query(how_many_query_entities() - 1);
    return QUERY_ERR_LINE_TOOL;
  }
  q->num_points = samples;
  memcpy(q->x_res, reply.x.data(), sizeof(float) * (size_t)samples);
  memcpy(q->y_res, reply.y.data(), sizeof(float) * (size_t)samples);
  query_split_segments(q);
  q->min_value = reply.stats[0];
  q->max_value = reply.stats[4];
  for (int k = 0; k < 3; k++) {
    q->min_location[k] = reply.stats[1 + k];
    q->max_location[k] = reply.stats[5 + k];
  }
  compute_query_ranges(q);
  q->log_x_state = q->log_y_state = -1;
  return QUERY_OK;
}

}  // namespace

int create_a_query(int count, const int *parts, float attributes[QUERY_CREATE_ATTRIBUTES],
                   int position, const char *description, int follow_size) {
  Query_setup s;
  s.parts = query_expand_parts(count, parts);
  snprintf(s.desc, sizeof s.desc, "%s", description ? description : "");
  const int var = our_rint(attributes[QC_VARIABLE]);
  s.row = Variables ? variable_id_to_list(var) : -1;
  s.type = our_rint(attributes[QC_TYPE]);
  s.constraint = our_rint(attributes[s.type == QUERY_DISTANCE ? QC_DIST_CONSTRAIN
                                                                : QC_TIME_CONSTRAIN]);
  get_current_frame_selected(&s.frame);

  if (position != -1 && s.parts.empty() &&
      (s.type == QUERY_OVER_TIME ||
       (s.type == QUERY_DISTANCE && s.constraint == QUERY_LINE_TOOL)))
    return QUERY_ERR_NO_PARTS;
  if (s.type == QUERY_FROM_FILE ||
      (s.type == QUERY_DISTANCE && s.constraint > QUERY_SURFACE_LINE) ||
      (s.type == QUERY_OVER_TIME && (s.constraint < QUERY_AT_NODE || s.constraint > QUERY_MAXIMUM)) ||
      s.type < QUERY_DISTANCE || s.type > QUERY_FROM_FILE)
    return QUERY_OK;  // curves that are never computed again
  if (s.row < 0) return QUERY_ERR_NOT_QUERYABLE;
  if (s.type == QUERY_OVER_TIME && Variables[s.row].type == -1) {
    attributes[QC_TIME_CONSTRAIN] = QUERY_MAXIMUM;
    s.constraint = QUERY_MAXIMUM;
  }
  if (s.type == QUERY_DISTANCE && s.constraint == QUERY_LINE_TOOL)
    return line_tool_query(s, attributes, position);
  if (s.type == QUERY_OVER_TIME) {
    const int var_type = Variables[s.row].type;
    if (s.constraint >= QUERY_MINIMUM) {
      attributes[QC_MARKER_VISIBLE] = 0;
      return query_variable((int)s.parts.size(), s.parts.data(), attributes, s.row, var_type,
                            position, s.desc);
    }
    return query_location_over_time((int)s.parts.size(), s.parts.data(), attributes, s.row,
                                    var_type, position, s.desc);
  }
  if (s.constraint == QUERY_1D_PART)
    return query_1d_part(attributes, s.row, position, s.desc, follow_size);
  return create_surface_line_query(attributes, s.row, position, s.desc);
}

int create_query(int count, const int *parts, float attributes[QUERY_CREATE_ATTRIBUTES],
                 int position, const char *description) {
  return create_a_query(count, parts, attributes, position, description, 0);
}
