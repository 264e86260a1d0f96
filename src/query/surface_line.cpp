// The surface-line distance query (see surface_line.h).  A query keeps its
// picks (x_pick ... found, pick_part, num_picks) from its creation until it
// is deleted; nothing picks them again.  Every computation builds its curve
// in local arrays and asks every server before it makes or changes a
// record.
#include "query/surface_line.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/ccp.h"
#include "base/run_ending.h"
#include "base/screen.h"
#include "client/conect.h"
#include "interact/view_actions.h"
#include "model/frames.h"
#include "model/part_table.h"
#include "model/tools.h"
#include "model/variables.h"
#include "model/viewports.h"
#include "query/query_create.h"
#include "render/display.h"
#include "render/picking.h"
#include "render/redraw.h"
#include "view/viewports.h"

static const char Surface_request[] = "query points line surface";
static const char Source[] = "surface_line.cpp";

Surface_line_hooks Surface_line_windep;
int (*Surface_line_picker)(int, int *, int *, int *, float *, float *, float *,
                           int *) = pick_surface_line_points;

namespace {

struct Pointer {
  int down = 0, x = 0, y = 0;
};

// The pointer now; the left button, or a middle or right button whose role
// is 10, counts as pressed.
bool read_pointer(Pointer *p) {
  int b1 = 0, b2 = 0, b3 = 0;
  if (screen_run_ending()) return false;
  if (!Surface_line_windep.pointer(&b1, &b2, &b3, &p->x, &p->y)) return false;
  p->down = first_button_held(b1, b2, b3);
  return true;
}

// The picks of one computation: the stored ones of a query, or new ones.
struct Picks {
  int n = 0;
  std::vector<float> x, y, z;
  std::vector<int> found, part;
  void size(int count) {
    n = count;
    x.assign((size_t)count, 0.0f);
    y.assign((size_t)count, 0.0f);
    z.assign((size_t)count, 0.0f);
    found.assign((size_t)count, -1);
    part.assign((size_t)count, 0);
  }
};

// The case channel stays current for one exchange.
struct Case_current {
  int kept;
  explicit Case_current(int c) : kept(Case_num) { Case_num = c; }
  ~Case_current() { Case_num = kept; }
};

// Asks case c for the values at the listed samples; their y are set.
// false when the exchange failed or the reply held another count.
bool ask_case(int c, int var_id, const Picks &k, const std::vector<int> &samples,
              std::vector<float> *y) {
  const int m = (int)samples.size();
  std::vector<float> xyz(3 * (size_t)m), values((size_t)m);
  std::vector<int> numbers((size_t)m);
  for (int i = 0; i < m; i++) {
    const int s = samples[(size_t)i];
    xyz[3 * (size_t)i] = k.x[(size_t)s];
    xyz[3 * (size_t)i + 1] = k.y[(size_t)s];
    xyz[3 * (size_t)i + 2] = k.z[(size_t)s];
    numbers[(size_t)i] = k.part[(size_t)s];
  }
  const int ch = Isockt[c];
  Case_current current(c);
  int got = 0;
  if (ccsstr(ch, Surface_request, (int)sizeof Surface_request - 1) != 0 || ccsint(ch, m) != 0 ||
      ccsfln(ch, xyz.data(), 3 * m) != 0 || ccsinn(ch, numbers.data(), m) != 0 ||
      ccsint(ch, var_id) != 0 || ccrfln(ch, 1, values.data(), m, &got) != 0)
    return false;
  ccrdone(ch);
  if (got != m) {
    fprintf(stderr, "E> %s: the server's reply did not hold %d values\n", Surface_request, m);
    return false;
  }
  for (int i = 0; i < m; i++) (*y)[(size_t)samples[(size_t)i]] = values[(size_t)i];
  return true;
}

// Steps 4 and 5: x from hit to hit, y from the servers.  false on a
// failed exchange.
bool compute_curve(const Picks &k, int var_row, std::vector<float> *x, std::vector<float> *y) {
  const float U = Undefined;
  x->assign((size_t)k.n, U);
  y->assign((size_t)k.n, U);
  int prev = -1;
  for (int i = 0; i < k.n; i++) {
    if (k.found[(size_t)i] != 1) continue;
    float d = 0;
    if (prev >= 0) {
      const float dx = k.x[(size_t)i] - k.x[(size_t)prev], dy = k.y[(size_t)i] - k.y[(size_t)prev],
                  dz = k.z[(size_t)i] - k.z[(size_t)prev];
      d = (*x)[(size_t)prev] + std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    (*x)[(size_t)i] = d;
    prev = i;
  }
  const Variable_rec &v = Variables[var_row];
  for (int c = 0; c < MAX_CASES; c++) {
    if (!Case_info[c].active || !Online[c + 1] || v.server_id[c] < 0) continue;
    // A sample belongs to the case of the part it hit, while that part is loaded.
    std::vector<int> samples;
    for (int i = 0; i < k.n; i++) {
      if (k.found[(size_t)i] != 1) continue;
      const Part_rec *p = part_by_number(k.part[(size_t)i]);
      if (p && p->case_index == c) samples.push_back(i);
    }
    if (!samples.empty() && !ask_case(c, v.server_id[c], k, samples, y)) return false;
  }
  return true;
}

// Copies n entries into a new heap array; false (reported) when short.
template <class T>
bool keep_array(T **to, const std::vector<T> &from, const char *name) {
  T *p = static_cast<T *>(malloc(sizeof(T) * (from.empty() ? 1 : from.size())));
  if (!p) {
    report_alloc_failure(__LINE__, Source, name);
    return false;
  }
  if (!from.empty()) memcpy(p, from.data(), sizeof(T) * from.size());
  free(*to);
  *to = p;
  return true;
}

}  // namespace

int pick_surface_line_points(int n, int *sx, int *sy, int *found, float *x, float *y, float *z,
                             int *part) {
  if (n < 2 || !Surface_line_windep.pointer || !Surface_line_windep.idle) return -1;
  int xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  grasal(&xmin, &xmax, &ymin, &ymax, Dpy_input, 0);
  // The press.
  Pointer p;
  for (;;) {
    if (!read_pointer(&p)) return -1;
    if (p.down) break;
    Surface_line_windep.idle();
  }
  make_viewport_under_pointer_current(p.x, p.y);
  const int x0 = p.x, y0 = p.y;
  // The drag, with a rubber band from the press to the pointer.
  int lx = p.x, ly = p.y;
  while (p.down) {
    Surface_line_windep.idle();
    Pointer q;
    if (!read_pointer(&q)) break;
    p = q;
    if (p.down && (p.x != lx || p.y != ly)) {
      display_all_rubber_band(x0, y0, p.x, p.y, 4);
      lx = p.x, ly = p.y;
    }
  }
  const Viewport_rec v = viewport_on_input_display(Viewport_current);
  if (p.x < v.x0 || p.x > v.x1 || p.y < v.y0 || p.y > v.y1) {
    display_all();
    return -1;
  }
  for (int i = 0; i < n; i++) {
    sx[i] = (int)(x0 + i * (float)(p.x - x0) / (float)(n - 1)) - xmin;
    sy[i] = (int)(y0 + i * (float)(p.y - y0) / (float)(n - 1)) - ymin;
  }
  set_working_cursor("**Working...**");
  const int drawn = input_display_enter();
  int hits = 0;
  for (int i = 0; i < n; i++) {
    int hit = 0, node = -1, element = -1, index = -1, triple[3] = {0, 0, 0};
    float w[3] = {0, 0, 0}, px = 0, py = 0, pz = 0;
    return_pick_point(1, &px, &py, &pz, &sx[i], &sy[i], &hit, 1, 1, &node, &element, &index,
                      triple, w);
    const bool known = hit && index >= 0 && index < Num_p_loaded && parts[index];
    found[i] = known ? 1 : -1;
    part[i] = known ? parts[index]->number : 0;
    if (known) {
      x[i] = px, y[i] = py, z[i] = pz;
      hits++;
    }
  }
  input_display_leave(drawn);
  unset_working_cursor();
  display_all();
  // A line needs two samples on the surfaces.
  if (hits < 2) {
    pick_missed();
    return -1;
  }
  return 1;
}

int create_surface_line_query(float attributes[QUERY_CREATE_ATTRIBUTES], int var_row,
                              int position, const char *description) {
  if (!Variables || var_row < 0 || var_row >= Var_avail_cnt) return -1;
  char desc[QUERY_TEXT];
  snprintf(desc, sizeof desc, "%s", description ? description : "");
  int frame = 0;
  get_current_frame_selected(&frame);
  // A stored default of -20 means 20 samples.
  const float asked = std::fabs(attributes[QC_SAMPLES]);
  if (!(asked >= 2 && asked < QUERY_MAX_SAMPLES + 1)) return -1;
  int n = (int)asked;

  Query_rec *q = nullptr;
  Picks k;
  if (position == -1) {
    k.size(n);
    std::vector<int> sx((size_t)n), sy((size_t)n);
    if (Surface_line_picker(n, sx.data(), sy.data(), k.found.data(), k.x.data(), k.y.data(),
                            k.z.data(), k.part.data()) != 1)
      return QUERY_ERR_NO_SURFACE;
  } else {
    q = query_at(position);
    // The stored picks alone: a count raised since covers no new samples.
    if (!q || !q->x_pick || !q->y_pick || !q->z_pick || !q->found || !q->pick_part) return -1;
    if (n > q->num_picks) n = q->num_picks;
    k.size(n);
    for (int i = 0; i < n; i++) {
      k.x[(size_t)i] = q->x_pick[i], k.y[(size_t)i] = q->y_pick[i], k.z[(size_t)i] = q->z_pick[i];
      k.found[(size_t)i] = q->found[i];
      k.part[(size_t)i] = q->pick_part[i];
    }
  }
  int first = -1, last = -1;
  for (int i = 0; i < n; i++)
    if (k.found[(size_t)i] == 1) {
      if (first < 0) first = i;
      last = i;
    }
  if (first < 0 || first == last) return QUERY_ERR_NO_SURFACE;
  std::vector<float> x, y;
  if (!compute_curve(k, var_row, &x, &y)) return -1;

  const bool made = !q;
  if (made) {
    const Variable_rec &v = Variables[var_row];
    if (!desc[0]) snprintf(desc, sizeof desc, "Distance vs. %s for surface line", v.name);
    if (new_query(create_new_query_id(), attributes, 0, nullptr, desc, "Distance", v.name,
                  frame) != 1)
      return -1;
    q = Query_last;
    const bool kept = keep_array(&q->x_pick, k.x, "x_pick") && keep_array(&q->y_pick, k.y, "y_pick") &&
                      keep_array(&q->z_pick, k.z, "z_pick") && keep_array(&q->found, k.found, "found") &&
                      keep_array(&q->pick_part, k.part, "pick_part");
    if (!kept) {
      delete_query(how_many_query_entities() - 1);
      return -1;
    }
    q->num_picks = n;
    q->create_attr[QC_POINT1] = k.x[(size_t)first];
    q->create_attr[QC_POINT1 + 1] = k.y[(size_t)first];
    q->create_attr[QC_POINT1 + 2] = k.z[(size_t)first];
    q->create_attr[QC_POINT2] = k.x[(size_t)last];
    q->create_attr[QC_POINT2 + 1] = k.y[(size_t)last];
    q->create_attr[QC_POINT2 + 2] = k.z[(size_t)last];
  }
  if (query_grow_points(q, n) != 1 || query_grow_segments(q, query_count_segments(y.data(), n)) != 1) {
    if (made) delete_query(how_many_query_entities() - 1);
    return -1;
  }
  q->num_points = n;
  memcpy(q->x_res, x.data(), sizeof(float) * (size_t)n);
  memcpy(q->y_res, y.data(), sizeof(float) * (size_t)n);
  query_split_segments(q);
  // The extremes over the defined values, located at their picked points.
  q->min_value = q->max_value = 0;
  bool any = false;
  for (int i = 0; i < n; i++) {
    const float v = y[(size_t)i];
    if (v == Undefined) continue;
    const float at[3] = {k.x[(size_t)i], k.y[(size_t)i], k.z[(size_t)i]};
    if (!any || v < q->min_value) {
      q->min_value = v;
      memcpy(q->min_location, at, sizeof at);
    }
    if (!any || v > q->max_value) {
      q->max_value = v;
      memcpy(q->max_location, at, sizeof at);
    }
    any = true;
  }
  q->log_x_state = q->log_y_state = -1;
  return 1;
}
