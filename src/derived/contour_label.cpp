// Contour labels (see contour.h): the level numbers recorded along each
// contour line.  This module owns the scratch arrays of the bar chaining (a
// node table of two bar slots per node, the chained bars), kept between
// calls and only grown, so labelling parts of similar size allocates
// nothing.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "derived/contour.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/variables.h"
#include "render/display_list.h"

namespace {

constexpr int LABELS_PER_BAR = 10000;  // labels placed on one bar, at most

std::vector<int> Slots;          // two bar slots per node row, -1 free
std::vector<int> Chained;        // the chained bars: source bar per position
std::vector<unsigned char> Flip; // per position: the bar's two nodes swapped
std::vector<unsigned char> Taken;// per source bar: already chained

// Drops bar b from the slots of node row n (the other bar moves first).
void unslot(int n, int b, int rows) {
  if (n < 0 || n >= rows) return;
  int *s = &Slots[2 * (size_t)n];
  if (s[0] == b) {
    s[0] = s[1];
    s[1] = -1;
  } else if (s[1] == b) {
    s[1] = -1;
  }
}

// Follows the chain from the bar just appended (position `at`) to its end.
void follow(const int *pairs, int at, int rows) {
  for (;;) {
    const int cur = Chained[at];
    const int a = pairs[2 * cur], b = pairs[2 * cur + 1];
    unslot(a, cur, rows);
    unslot(b, cur, rows);
    int next = -1;
    for (int n : {a, b})
      if (next < 0 && n >= 0 && n < rows && Slots[2 * (size_t)n] >= 0) next = Slots[2 * (size_t)n];
    if (next < 0 || Taken[next]) return;
    // The previous bar ends where the next one starts.
    const int first = Flip[at] ? b : a;
    const int na = pairs[2 * next], nb = pairs[2 * next + 1];
    if (na == first || nb == first) Flip[at] = (unsigned char)!Flip[at];
    const int joint = Flip[at] ? a : b;
    Taken[next] = 1;
    Chained.push_back(next);
    Flip.push_back(na == joint ? 0 : 1);
    at = (int)Chained.size() - 1;
  }
}

// Chains bars 0..c-1 into Chained and Flip.  true when every bar was reached.
bool chain_bars(const int *pairs, int c, int rows) {
  if (Slots.size() < 2 * (size_t)rows) Slots.resize(2 * (size_t)rows);
  std::fill(Slots.begin(), Slots.begin() + 2 * (size_t)rows, -1);
  Chained.clear();
  Flip.clear();
  Taken.assign((size_t)c, 0);
  for (int b = 0; b < c; b++)
    for (int e = 0; e < 2; e++) {
      const int n = pairs[2 * b + e];
      if (n < 0 || n >= rows) continue;
      int *s = &Slots[2 * (size_t)n];
      // a node with more than two bars keeps the first and the last
      (s[0] < 0 ? s[0] : s[1]) = b;
    }
  // Open chains start at a node with one bar; closed loops at any node left.
  for (int pass = 0; pass < 2; pass++) {
    for (int n = 0; n < rows;) {
      int *s = &Slots[2 * (size_t)n];
      const bool start = pass == 0 ? s[0] >= 0 && s[1] < 0 : s[0] >= 0 && s[1] >= 0;
      if (!start || Taken[s[0]]) {
        if (start) s[0] = s[1], s[1] = -1;  // a bar already chained
        else n++;
        continue;
      }
      const int b = s[0];
      if (pass == 0) s[0] = -1;
      else s[0] = s[1] = -1;
      Taken[b] = 1;
      Chained.push_back(b);
      Flip.push_back(0);
      follow(pairs, (int)Chained.size() - 1, rows);
    }
  }
  if ((int)Chained.size() == c) return true;
  printf("reordering failed!\n");
  fflush(stdout);
  return false;
}

// Puts the values of per-bar array `values` (width floats a bar, bars
// from `first`) in the chained order.
void permute(float *values, int width, int first, int c) {
  std::vector<float> old(values + (size_t)first * width, values + (size_t)(first + c) * width);
  for (int k = 0; k < c; k++)
    for (int w = 0; w < width; w++)
      values[(size_t)(first + k) * width + w] = old[(size_t)Chained[k] * width + w];
}

// Chains the bars of each parent's run of the contour part; per-bar values
// of per-element variables follow their bars.
void order_part(Part_rec *p) {
  // The runs the bar counts hold (a copy's counts are its source's).
  const int n = p->copy_of > 0 ? p->copy_of : p->number;
  const int owner = n > 0 && n < MAX_PART_NUMBER ? Part_cross[n] : -1;
  const int runs = std::min(p->children_count, part_array_capacity(owner, PA_TRACE_D, 0));
  int first = 0;
  for (int k = 0; k < runs && p->trace_d; k++) {
    const int c = p->trace_d[k];
    if (c < 0 || first + c > p->element_count) break;
    int *pairs = p->connectivity + 2 * first;
    if (c > 0 && chain_bars(pairs, c, p->node_count + 1)) {
      std::vector<int> old(pairs, pairs + 2 * (size_t)c);
      std::vector<short> tags(p->contour_seg_flags + first, p->contour_seg_flags + first + c);
      for (int q = 0; q < c; q++) {
        const int b = Chained[q];
        pairs[2 * q] = old[2 * b + (Flip[q] ? 1 : 0)];
        pairs[2 * q + 1] = old[2 * b + (Flip[q] ? 0 : 1)];
        p->contour_seg_flags[first + q] = tags[b];
      }
      for (int r = 0; r < Var_avail_cnt; r++) {
        const Variable_rec &v = Variables[r];
        if (v.order != 1 || v.id < 0 || v.id >= Var_array_size) continue;
        if (v.type == 0 && p->scalars && p->scalars[v.id]) permute(p->scalars[v.id], 1, first, c);
        if (v.type == 1 && p->vectors && p->vectors[v.id])
          permute(&p->vectors[v.id][0][0], 3, first, c);
      }
    }
    first += c;
  }
}

void label_at(int i, const float *P, const float *Q, float d, float g, const char *text) {
  const float f = g > 0.0f ? d / g : 0.0f;
  quivane_opengl(i, 0, 0, DL_RASTER_POS, 0, 0, P[0] + f * (Q[0] - P[0]),
                 P[1] + f * (Q[1] - P[1]), P[2] + f * (Q[2] - P[2]), 0);
  quivane_opengl_label(0, 0, DL_TEXT, text);
}

}  // namespace

void order_contour_bars(int *pairs, short *tags, int bar_count, int node_rows, int tag_flag) {
  if (!pairs || bar_count <= 0 || node_rows <= 0) return;
  if (!chain_bars(pairs, bar_count, node_rows)) return;
  std::vector<int> old(pairs, pairs + 2 * (size_t)bar_count);
  std::vector<short> old_tags;
  if (tag_flag && tags) old_tags.assign(tags, tags + bar_count);
  for (int q = 0; q < bar_count; q++) {
    const int b = Chained[q];
    pairs[2 * q] = old[2 * b + (Flip[q] ? 1 : 0)];
    pairs[2 * q + 1] = old[2 * b + (Flip[q] ? 0 : 1)];
    if (!old_tags.empty()) tags[q] = old_tags[b];
  }
}

void contour_label(int i) {
  if (i < 0 || i >= Num_p_loaded || !parts[i] || !parts[i]->attributes) return;
  Part_rec *p = parts[i];
  const float *a = p->attributes;
  if (a[CONTOUR_SLOT_LABELS] != 1.0f || !p->connectivity || !p->contour_seg_flags || !p->coords)
    return;
  if (!p->contour_labels_placed && p->type == PART_CONTOUR && !p->group) {
    p->contour_labels_placed = 1;
    order_part(p);
  }
  quivane_opengl(i, 0, 0, DL_COLOR3, 0, 0, a[CONTOUR_SLOT_LABEL_RGB],
                 a[CONTOUR_SLOT_LABEL_RGB + 1], a[CONTOUR_SLOT_LABEL_RGB + 2], 0);
  // A spacing that is not positive labels every line once, at its start.
  const float spacing = a[CONTOUR_SLOT_SPACING];
  const bool repeat = spacing > 0.0f && std::isfinite(spacing);
  float acc = 0.0f;
  int prev = -1;
  for (int k = 0; k < p->element_count; k++) {
    const int tag = p->contour_seg_flags[k];
    if (tag == -1) continue;
    const int na = p->connectivity[2 * k], nb = p->connectivity[2 * k + 1];
    if (na < 1 || na > p->node_count || nb < 1 || nb > p->node_count) {
      prev = -1;
      continue;
    }
    const float *P = p->coords[na], *Q = p->coords[nb];
    const float g = std::sqrt((Q[0] - P[0]) * (Q[0] - P[0]) + (Q[1] - P[1]) * (Q[1] - P[1]) +
                              (Q[2] - P[2]) * (Q[2] - P[2]));
    char text[16];
    snprintf(text, sizeof text, "%d", tag + 1);
    if (na == prev) {
      // Labels every spacing of arc length from the last one.
      if (repeat && acc + g >= spacing) {
        int m = 1;
        label_at(i, P, Q, spacing - acc, g, text);
        while (m < LABELS_PER_BAR && (m + 1) * spacing < acc + g) {
          m++;
          label_at(i, P, Q, m * spacing - acc, g, text);
        }
        acc = acc + g - m * spacing;
      } else {
        acc += g;
      }
    } else {
      label_at(i, P, Q, 0.0f, g, text);
      int m = 0;
      while (repeat && m < LABELS_PER_BAR && (m + 1) * spacing < g) {
        m++;
        label_at(i, P, Q, m * spacing, g, text);
      }
      acc = g - (repeat ? m * spacing : 0.0f);
    }
    prev = nb;
  }
}
