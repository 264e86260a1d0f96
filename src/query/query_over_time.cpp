// Queries over time (see query_over_time.h).  Nothing is kept between
// calls.  Each exchange reads its whole reply into local buffers, checking
// every announced count, before it makes or changes a record: a refusal or
// a malformed reply leaves no new record and an existing curve as it was.
// The current case is switched to the case the query runs on for the
// length of the exchange and restored before returning.
//
// The part list below is an int count, then (count > 0) an int array of
// the part numbers; for an existing query it is the query's own list.
//
//   "node query" (10 bytes)
//     -> int node id (slot 8); int I; int J; int K (slots 18..20); int 1 for
//        a node query, 0 by IJK; int sample_by; the part list; int the
//        variable's server id; int n; float array n sample times; floats
//        0, 0, 0 (three single floats)
//     <- int status: -999 when IJK was asked of an unstructured part (the
//        warning lines are shown and a second status read in its place);
//        -1 or 0 failed (nothing follows); int N (0 failed); int the part
//        holding the location; float array N x; float array N y
//   "query point over time" (21)
//     -> the part list; float array 3 the point (slots 9..11); int n; float
//        array n times; int sample_by; int server variable id; float array
//        3 zeros
//     <- as "node query" without -999, then float array 2 {lowest, highest
//        value}; float array 2 {their x}
//   "query elem over time" (20)
//     -> the part list; int element id (slot 21); int n; float array n
//        times; int sample_by; int server variable id; float array 3 zeros
//     <- as "node query" without -999
//   "query variable" (14)
//     -> the part list
//     <- int 0 the parts are refused (the exchange ends), else 1
//     -> int n; float array n times; int sample_by; int server variable
//        id; int constrain (7 lowest, 8 highest)
//     <- int status (-1 or 0 failed); int N (0 failed); float array N x;
//        float array N y; float arrays 2 {lowest, highest value}, 2 {their
//        times}, 2 {the node or element holding them, as floats}
#include "query/query_over_time.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/ccp.h"
#include "base/screen.h"
#include "client/conect.h"
#include "model/frames.h"
#include "model/part_table.h"
#include "model/solution_time.h"
#include "model/time_steps.h"
#include "model/variables.h"
#include "query/query_create.h"
#include "query/query_time.h"

namespace {

const char Node_request[] = "node query";
const char Point_request[] = "query point over time";
const char Element_request[] = "query elem over time";
const char Extreme_request[] = "query variable";

// The largest curve a reply may carry (a spectrum is shorter than its samples).
const int Max_reply_points = QUERY_MAX_TIME_SAMPLES;

// A reply, read whole.
struct Time_reply {
  int location_part = -1;
  std::vector<float> x, y;
  float pairs[3][2] = {{0, 0}, {0, 0}, {0, 0}};  // the extremes the server sends
};

// The query's case is current for one exchange.
struct Case_keep {
  int kept;
  explicit Case_keep(int c) : kept(Case_num) { Case_num = c; }
  ~Case_keep() { Case_num = kept; }
};

int case_of(int part) {
  const Part_rec *p = part_by_number(part);
  return p && p->case_index >= 0 && p->case_index < MAX_CASES ? p->case_index : -1;
}

bool send_parts(int ch, const std::vector<int> &parts) {
  const int n = (int)parts.size();
  return ccsint(ch, n) == 0 && (n == 0 || ccsinn(ch, parts.data(), n) == 0);
}

// One float array that must hold exactly n values.  A count that breaks the
// bound is still read (into the bound, the rest drained) to keep the
// channel in step.
bool recv_exact(int ch, std::vector<float> *out, int n, int bound) {
  const bool fits = n >= 0 && n <= bound;
  out->assign((size_t)(fits ? n : bound), 0.0f);
  int got = 0;
  return ccrfln(ch, 1, out->data(), (int)out->size(), &got) == 0 && fits && got == n;
}

// The reply after its status: N, [the part], x, y, then `pairs` arrays of 2.
// Every array is read even after a bad one, so that the reply is consumed
// while the channel holds.  false on any fault.
bool recv_curve(int ch, const char *request, bool with_part, int pairs, Time_reply *r) {
  int n = 0;
  if (ccrint(ch, 1, &n) != 0) return false;
  if (n == 0) {
    ccrdone(ch);
    return false;
  }
  if (with_part && ccrint(ch, 1, &r->location_part) != 0) return false;
  bool ok = recv_exact(ch, &r->x, n, Max_reply_points);
  if (ccbroken(ch)) return false;
  ok = recv_exact(ch, &r->y, n, Max_reply_points) && ok;
  for (int k = 0; k < pairs && !ccbroken(ch); k++) {
    std::vector<float> two;
    if (recv_exact(ch, &two, 2, 2)) memcpy(r->pairs[k], two.data(), sizeof r->pairs[k]);
    else ok = false;
  }
  ccrdone(ch);
  if (!ok) fprintf(stderr, "E> %s: the server's reply did not hold %d points\n", request, n);
  return ok && !ccbroken(ch);
}

// The status of a reply: a node or IJK request's -999 shows the warning
// and reads the status again.  true when the curve follows.
bool recv_status(int ch, bool may_warn) {
  int status = 0;
  if (ccrint(ch, 1, &status) != 0) return false;
  if (may_warn && status == -999) {
    caddtxt(" ");
    caddtxt("WARNING **************");
    caddtxt("Cannot do ijk query on Unstructured parts! ");
    if (ccrint(ch, 1, &status) != 0) return false;
  }
  if (status == -1 || status == 0) {
    ccrdone(ch);
    return false;
  }
  return true;
}

// The default description of a new query.
void default_description(const float *a, const char *var, char *out, size_t size) {
  const bool fft = our_rint(a[QC_SAMPLE_BY]) == 1;
  const int node = our_rint(a[QC_NODE_ID]), elem = our_rint(a[QC_ELEM_ID]);
  const int i = our_rint(a[QC_IJK]), j = our_rint(a[QC_IJK + 1]), k = our_rint(a[QC_IJK + 2]);
  const double px = a[QC_POINT1], py = a[QC_POINT1 + 1], pz = a[QC_POINT1 + 2];
  switch (our_rint(a[QC_TIME_CONSTRAIN])) {
    case QUERY_AT_NODE:
      snprintf(out, size, fft ? "FFT for %s at Node %d" : "Time vs. %s for Node %d", var, node);
      break;
    case QUERY_AT_IJK:
      snprintf(out, size, fft ? "FFT for %s for IJK =  %d %d %d" : "Time vs. %s for IJK = %d %d %d",
               var, i, j, k);
      break;
    case QUERY_AT_POINT:
      snprintf(out, size, fft ? "FFT for %s at Pt: %6g %6g %6g" : "Time vs. %s at Pt: %6g %6g %6g",
               var, px, py, pz);
      break;
    case QUERY_AT_ELEMENT:
      snprintf(out, size, fft ? "FFT for %s for Element %d" : "Time vs. %s for Element %d", var, elem);
      break;
    case QUERY_MINIMUM:
      snprintf(out, size, fft ? "FFT of Minimum %s" : "Time vs. Minimum %s", var);
      break;
    default: snprintf(out, size, fft ? "FFT of Maximum %s" : "Time vs. Maximum %s", var); break;
  }
}

// The lowest and highest defined values of the curve and their x, the
// first point's value and x to start with (strict comparisons: the first
// point with the extreme value wins).
void curve_extremes(Query_rec *q) {
  const float U = Undefined;
  const int n = q->num_points;
  q->min_value = q->max_value = n > 0 ? q->y_res[0] : U;
  q->x_at_min = q->x_at_max = n > 0 ? q->x_res[0] : U;
  for (int i = 1; i < n; i++) {
    const float y = q->y_res[i];
    if (y == U) continue;
    if (y < q->min_value || q->min_value == U) {
      q->min_value = y;
      q->x_at_min = q->x_res[i];
    }
    if (y > q->max_value || q->max_value == U) {
      q->max_value = y;
      q->x_at_max = q->x_res[i];
    }
  }
}

// Makes or finds the record and stores the curve.  The record, or null
// when it cannot be made (a new record is then removed again).
Query_rec *store_curve(const std::vector<int> &parts, float *a, int row, int position,
                       const char *description, const Time_reply &r) {
  Query_rec *q = nullptr;
  const bool made = position == -1;
  if (made) {
    const int id = create_new_query_id();
    char desc[QUERY_TEXT];
    snprintf(desc, sizeof desc, "%s", description ? description : "");
    if (!desc[0]) default_description(a, Variables[row].name, desc, sizeof desc);
    const bool fft = our_rint(a[QC_SAMPLE_BY]) == 1;
    int frame = 0;
    get_current_frame_selected(&frame);
    if (new_query(id, a, (int)parts.size(), parts.data(), desc, fft ? "Frequency" : "Time",
                  fft ? "Value" : Variables[row].name, frame) != 1)
      return nullptr;
    q = Query_last;
  } else {
    q = query_at(position);
    if (!q) return nullptr;
  }
  const int n = (int)r.x.size();
  if (query_grow_points(q, n) != 1 ||
      query_grow_segments(q, query_count_segments(r.y.data(), n)) != 1) {
    if (made) delete_query(how_many_query_entities() - 1);
    return nullptr;
  }
  q->num_points = n;
  memcpy(q->x_res, r.x.data(), sizeof(float) * (size_t)n);
  memcpy(q->y_res, r.y.data(), sizeof(float) * (size_t)n);
  query_split_segments(q);
  return q;
}

}  // namespace

int query_time_sample_count(const float attributes[QUERY_CREATE_ATTRIBUTES]) {
  const int n = our_rint(attributes[QC_SAMPLES]);
  if (n > 0) return n;
  int steps = Soltime_begstep >= 0 && Soltime_endstep >= Soltime_begstep
                  ? Soltime_endstep - Soltime_begstep + 1
                  : Time_tot_steps;
  return steps > 0 ? steps : 1;
}

void query_time_samples(int var_row, const float attributes[QUERY_CREATE_ATTRIBUTES], int n,
                        float *times) {
  const float s0 = time_to_step(var_row, attributes[QC_BEGIN_SIMTIME]);
  const float s1 = time_to_step(var_row, attributes[QC_END_SIMTIME]);
  const float d = s1 - s0 == 0.0f || n == 1 ? 0.0f : (s1 - s0) / (float)(n - 1);
  float step = s0;
  for (int i = 0; i < n; i++, step += d) times[i] = step_to_time(var_row, step);
}

int query_location_over_time(int count, const int *parts, float attributes[QUERY_CREATE_ATTRIBUTES],
                             int var_row, int, int position, const char *description) {
  const int constrain = our_rint(attributes[QC_TIME_CONSTRAIN]);
  const bool node_or_ijk = constrain == QUERY_AT_NODE || constrain == QUERY_AT_IJK;
  const int failed = node_or_ijk ? -6 : -7;
  if (!Variables || var_row < 0 || var_row >= Var_avail_cnt) return failed;
  std::vector<int> list(parts, parts + (count > 0 && parts ? count : 0));
  if (position != -1) {
    const Query_rec *q = query_at(position);
    if (!q) return failed;
    list.assign(q->part_list, q->part_list + q->num_parts);
  }
  const int c = !list.empty() && case_of(list[0]) >= 0 ? case_of(list[0]) : Case_num;
  Case_keep keep(c);
  if (c < 0 || c >= MAX_CASES || !Online[c + 1]) return failed;
  const int ch = Isockt[c];
  const int n = query_time_sample_count(attributes);
  if (n > QUERY_MAX_TIME_SAMPLES) return failed;
  std::vector<float> times((size_t)n);
  query_time_samples(var_row, attributes, n, times.data());
  const int var_id = Variables[var_row].server_id[c];
  const int sample_by = our_rint(attributes[QC_SAMPLE_BY]);
  const float zeros[3] = {0, 0, 0};

  bool sent = false;
  const char *request = Node_request;
  if (node_or_ijk) {
    sent = ccsstr(ch, Node_request, (int)sizeof Node_request - 1) == 0 &&
           ccsint(ch, our_rint(attributes[QC_NODE_ID])) == 0 &&
           ccsint(ch, our_rint(attributes[QC_IJK])) == 0 &&
           ccsint(ch, our_rint(attributes[QC_IJK + 1])) == 0 &&
           ccsint(ch, our_rint(attributes[QC_IJK + 2])) == 0 &&
           ccsint(ch, constrain == QUERY_AT_NODE ? 1 : 0) == 0 && ccsint(ch, sample_by) == 0 &&
           send_parts(ch, list) && ccsint(ch, var_id) == 0 && ccsint(ch, n) == 0 &&
           ccsfln(ch, times.data(), n) == 0 && ccsflt(ch, 0.0f) == 0 && ccsflt(ch, 0.0f) == 0 &&
           ccsflt(ch, 0.0f) == 0;
  } else if (constrain == QUERY_AT_POINT) {
    request = Point_request;
    sent = ccsstr(ch, Point_request, (int)sizeof Point_request - 1) == 0 && send_parts(ch, list) &&
           ccsfln(ch, attributes + QC_POINT1, 3) == 0 && ccsint(ch, n) == 0 &&
           ccsfln(ch, times.data(), n) == 0 && ccsint(ch, sample_by) == 0 &&
           ccsint(ch, var_id) == 0 && ccsfln(ch, zeros, 3) == 0;
  } else if (constrain == QUERY_AT_ELEMENT) {
    request = Element_request;
    sent = ccsstr(ch, Element_request, (int)sizeof Element_request - 1) == 0 &&
           send_parts(ch, list) && ccsint(ch, our_rint(attributes[QC_ELEM_ID])) == 0 &&
           ccsint(ch, n) == 0 && ccsfln(ch, times.data(), n) == 0 && ccsint(ch, sample_by) == 0 &&
           ccsint(ch, var_id) == 0 && ccsfln(ch, zeros, 3) == 0;
  } else {
    return failed;
  }
  Time_reply reply;
  if (!sent || !recv_status(ch, node_or_ijk) ||
      !recv_curve(ch, request, true, constrain == QUERY_AT_POINT ? 2 : 0, &reply))
    return failed;

  Query_rec *q = store_curve(list, attributes, var_row, position, description, reply);
  if (!q) return failed;
  q->location_part = reply.location_part;
  if (constrain == QUERY_AT_POINT) {
    q->min_value = reply.pairs[0][0];
    q->max_value = reply.pairs[0][1];
    q->x_at_min = reply.pairs[1][0];
    q->x_at_max = reply.pairs[1][1];
  } else {
    curve_extremes(q);
  }
  compute_query_ranges(q);
  q->log_x_state = q->log_y_state = -1;
  if (our_rint(q->create_attr[QC_MARKER_VISIBLE]) == 1) query_redraw();
  return 1;
}

int query_variable(int count, const int *parts, float attributes[QUERY_CREATE_ATTRIBUTES],
                   int var_row, int, int position, const char *description) {
  if (!Variables || var_row < 0 || var_row >= Var_avail_cnt) return -1;
  const Variable_rec &v = Variables[var_row];
  std::vector<int> list(parts, parts + (count > 0 && parts ? count : 0));
  if (position != -1) {
    const Query_rec *q = query_at(position);
    if (!q) return -1;
    list.assign(q->part_list, q->part_list + q->num_parts);
  }
  int c = Case_num;
  for (int part : list) {
    const int pc = case_of(part);
    if (pc >= 0 && v.server_id[pc] != -1) {
      c = pc;
      break;
    }
  }
  Case_keep keep(c);
  if (c < 0 || c >= MAX_CASES || v.server_id[c] == -1 || !Online[c + 1]) return -1;
  const int ch = Isockt[c];
  const int n = query_time_sample_count(attributes);
  if (n > QUERY_MAX_TIME_SAMPLES) return -1;
  std::vector<float> times((size_t)n);
  query_time_samples(var_row, attributes, n, times.data());
  const int constrain = our_rint(attributes[QC_TIME_CONSTRAIN]);

  if (ccsstr(ch, Extreme_request, (int)sizeof Extreme_request - 1) != 0 || !send_parts(ch, list))
    return -1;
  int accepted = 0;
  if (ccrint(ch, 1, &accepted) != 0) return -1;
  ccrdone(ch);
  if (accepted == 0) return -1;
  Time_reply reply;
  if (ccsint(ch, n) != 0 || ccsfln(ch, times.data(), n) != 0 ||
      ccsint(ch, our_rint(attributes[QC_SAMPLE_BY])) != 0 || ccsint(ch, v.server_id[c]) != 0 ||
      ccsint(ch, constrain) != 0 || !recv_status(ch, false) ||
      !recv_curve(ch, Extreme_request, false, 3, &reply))
    return -1;

  Query_rec *q = store_curve(list, attributes, var_row, position, description, reply);
  if (!q) return -1;
  // Both kinds keep their extreme in min_value and x_at_min.
  const int k = constrain == QUERY_MAXIMUM ? 1 : 0;
  q->min_value = reply.pairs[0][k];
  q->x_at_min = reply.pairs[1][k];
  const float entity = reply.pairs[2][k];
  q->extreme_entity = std::isfinite(entity) && std::fabs(entity) < 2.0e9f ? (int)entity : -1;
  compute_query_ranges(q);
  q->log_x_state = q->log_y_state = -1;
  return 1;
}
