// The plotter list (see plotter.h).  Owns First_plotter/Plotter_last, the
// defaults of new plotters and Plotter_visible_count; the "plot:" command
// and the dialogs change plotters only through the functions here.
// Deleting a plotter also shifts every query's on_plotter flags, which this
// module changes together with assign_curve_to_plotter (query.cpp).
#include "query/plotter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/defaults.h"
#include "base/screen.h"
#include "model/part_table.h"
#include "model/variables.h"
#include "query/plot_draw.h"
#include "query/query.h"
#include "view/viewports.h"

// Keeps the plotters in a linked list and addresses them by position, so functions given an index
// walk from the head through plotter_at. A new record is linked first and filled afterwards from
// the defaults, because filling looks it up by index. Removing one moves later plotters down a
// position, so the queries' on_plotter flags have to move with them. Plotter_visible_count is a
// cached figure that is recounted after a deletion or an attribute write. The last functions go
// from a query to the plotters showing it and refit their axis ranges or rewrite their texts.
static const char Source[] = "plotter.cpp";

int Plttog = 1;
static const Global_defaults Defaults(DEFAULTS_AT_RESET, Plttog);

Plotter_rec *First_plotter = nullptr;
Plotter_rec *Plotter_last = nullptr;
float Plotter_default_attr[PLOTTER_ATTRIBUTES];
char Plotter_default_xformat[PLOTTER_FORMAT];
char Plotter_default_yformat[PLOTTER_FORMAT];
int Plotter_visible_count = 0;

// The start-up values of the 81 slots.
static const float Plotter_startup[PLOTTER_ATTRIBUTES] = {
    1,    0.1f, 0.1f, 0.4f, 0.3f,        // visible, origin, size
    0,    0,    0,    0,                 // background type and colour
    0,    1,    1,    1,                 // border
    55,   1,    1,    1,                 // title size and colour
    2,    1,    1,    1,                 // axis width and colour
    1,    0,    1,    1,    1,           // grid
    1,    0,    0.3f, 0.3f, 0.3f,        // sub-grid
    1,    0.8f, 0.8f, 35,   1,    1, 1,  // legend
    1,                                   // auto scale
    0.2f, 0.75f, 0, 1, 1, 5, 2, 2, 0, 1, 40, 1, 1, 1, 55, 1, 1, 1, 0, 10, 10,    // X axis
    0.18f, 0.72f, 0, 1, 1, 5, 2, 2, 0, 1, 40, 1, 1, 1, 55, 1, 1, 1, 0, 10, 10};  // Y axis

// The whole start-up table is copied first, so a reset differs from program start only in the
// sub-grid line type and its three colour slots.
void plotter_defaults_init(int reset) {
  memcpy(Plotter_default_attr, Plotter_startup, sizeof Plotter_startup);
  if (reset) {
    Plotter_default_attr[PLT_SUBGRID_LINETYPE] = 1;
    for (int c = 0; c < 3; c++) Plotter_default_attr[PLT_SUBGRID_RGB + c] = 1;
  }
  // The doubled percent sign is needed because snprintf reads this as a format; what gets stored
  // is "%g".
  snprintf(Plotter_default_xformat, PLOTTER_FORMAT, "%%g");
  snprintf(Plotter_default_yformat, PLOTTER_FORMAT, "%%g");
}

namespace {

// The constructor runs during static initialisation, so the defaults are filled before main;
// without it they would be all zero with empty label formats.
struct Startup {
  Startup() { plotter_defaults_init(0); }
} Startup_defaults;

// Cuts text that does not fit and terminates the result; a null source gives an empty string. The
// two buffers must not overlap, as snprintf does not allow that.
void copy_text(char *to, const char *from, size_t size) {
  snprintf(to, size, "%s", from ? from : "");
}

}  // namespace

void plotter_count_visible() {
  int n = 0;
  for (const Plotter_rec *p = First_plotter; p; p = p->next)
    if (p->attributes[PLT_VISIBLE] == 1.0f) n++;
  Plotter_visible_count = n;
}

int how_many_plotters() {
  int n = 0;
  for (const Plotter_rec *p = First_plotter; p; p = p->next) n++;
  return n;
}

// Steps i times from the head, so the cost grows with the index. With two plotters, index 1 gives
// the tail and index 2 runs off the end to null.
Plotter_rec *plotter_at(int i) {
  if (i < 0) return nullptr;
  Plotter_rec *p = First_plotter;
  while (p && i-- > 0) p = p->next;
  return p;
}

// The record must already be in the list, since it is found by index; a missing one changes
// nothing.
void initialize_xy_plots(int n) {
  Plotter_rec *p = plotter_at(n);
  if (!p) return;
  float x = 0.067f, y = 0.025f;
  int k = 0;
  // Each earlier plotter moves the origin up by 0.325. Indices 0 to 2 get y 0.025, 0.35 and 0.675;
  // for index 3 the sum reaches 1.0, above 0.9, so y restarts at 0.025 with x 0.534. From index 6
  // on, the places of indices 3 to 5 repeat.
  for (Plotter_rec *e = First_plotter; e && k < n; e = e->next, k++) {
    e->selected = 0;
    y += 0.325f;
    if (y > 0.9f) {
      y = 0.025f;
      x = 0.534f;
    }
  }
  p->attributes[PLT_VISIBLE] = Plotter_default_attr[PLT_VISIBLE];
  p->attributes[PLT_ORIGIN_X] = x;
  p->attributes[PLT_ORIGIN_Y] = y;
  // Starts at the width because visibility and the computed origin were set just above and must
  // not be overwritten by the defaults.
  for (int s = PLT_WIDTH; s < PLOTTER_ATTRIBUTES; s++) p->attributes[s] = Plotter_default_attr[s];
  copy_text(p->title, "TITLE", sizeof p->title);
  copy_text(p->x_title, "X-Axis", sizeof p->x_title);
  copy_text(p->y_title, "Y-Axis", sizeof p->y_title);
  copy_text(p->x_label_format, Plotter_default_xformat, sizeof p->x_label_format);
  copy_text(p->y_label_format, Plotter_default_yformat, sizeof p->y_label_format);
  p->time_follow = 1;
  p->selected = 1;
  Plotter_visible_count++;
}

int make_new_plotter(const char *name, const char *title, const char *x_title,
                     const char *y_title) {
  // Taken before the append, so n is also the index the new record will have. Both failure returns
  // come before any link is changed.
  const int n = how_many_plotters();
  if (n >= PLOTTER_MAX) return -1;
  Plotter_rec *p = static_cast<Plotter_rec *>(calloc(1, sizeof(Plotter_rec)));
  if (!p) {
    report_alloc_failure(__LINE__, Source, "make_new_plotter");
    return -1;
  }
  p->prev = Plotter_last;
  if (Plotter_last) Plotter_last->next = p;
  else First_plotter = p;
  Plotter_last = p;
  // Must follow the linking, which makes the record reachable at index n, and precede the texts
  // below, which replace the defaults it writes.
  initialize_xy_plots(n);
  // The default name counts from 1, so the plotter at index 0 becomes "Plotter 1".
  if (name && name[0]) copy_text(p->name, name, sizeof p->name);
  else snprintf(p->name, sizeof p->name, "Plotter %d", n + 1);
  if (title && title[0]) copy_text(p->title, title, sizeof p->title);
  if (x_title && x_title[0]) copy_text(p->x_title, x_title, sizeof p->x_title);
  if (y_title && y_title[0]) copy_text(p->y_title, y_title, sizeof p->y_title);
  return 1;
}

// A missing neighbour means p is at that end, so First_plotter or Plotter_last moves instead.
// Neither the visible count nor the queries' flags are touched here; that is left to the callers.
static void unlink_and_free(Plotter_rec *p) {
  if (p->prev) p->prev->next = p->next;
  else First_plotter = p->next;
  if (p->next) p->next->prev = p->prev;
  else Plotter_last = p->prev;
  free(p);
}

void delete_one_plotter(int i) {
  Plotter_rec *p = plotter_at(i);
  if (!p) return;
  for (Query_rec *q = First_query; q; q = q->next) {
    // Closes the gap in the flags. Deleting plotter 1 gives flag 1 the old flag 2, flag 2 the old
    // flag 3 and so on, and the last flag becomes 0 because nothing follows it.
    for (int k = i; k < QUERY_MAX_PLOTTERS - 1; k++) q->on_plotter[k] = q->on_plotter[k + 1];
    q->on_plotter[QUERY_MAX_PLOTTERS - 1] = 0;
  }
  unlink_and_free(p);
  plotter_count_visible();
}

void delete_selected_plotters() {
  // Each pass deletes one plotter and starts again from the head, because the deletion frees p and
  // changes the later indices. The loop ends after a pass that finds none selected.
  for (bool found = true; found;) {
    found = false;
    int i = 0;
    for (Plotter_rec *p = First_plotter; p; p = p->next, i++)
      if (p->selected) {
        delete_one_plotter(i);
        found = true;
        break;
      }
  }
  viewports_display_all();
}

void plotter_list_reset() {
  while (First_plotter) unlink_and_free(First_plotter);
  Plotter_visible_count = 0;
  // No plotter is left to draw: a print must not open a group for the
  // vertices the last drawing gave.
  Plotter_vertex_count = 0;
}

// In mode 0 the caller's list needs room for every selected plotter, at most PLOTTER_MAX entries.
// In mode 1 *count is an input. Another mode does nothing.
void current_selected_plotters(int *count, int *list, int mode) {
  if (mode == 0) {
    int i = 0, n = 0;
    for (const Plotter_rec *p = First_plotter; p; p = p->next, i++)
      if (p->selected) list[n++] = i;
    *count = n;
  } else if (mode == 1) {
    // Clearing every flag first makes the list the complete new selection; a count of 0 therefore
    // deselects all.
    for (Plotter_rec *p = First_plotter; p; p = p->next) p->selected = 0;
    for (int k = 0; k < *count; k++) {
      Plotter_rec *p = plotter_at(list[k]);
      if (p) p->selected = 1;
    }
  }
}

void select_all_plotters() {
  for (Plotter_rec *p = First_plotter; p; p = p->next) p->selected = 1;
  viewports_display_all();
}

void select_all_curves() {
  for (Query_rec *q = First_query; q; q = q->next) q->selected = 1;
  viewports_display_all();
}

int plot_attributes(int n, float (&attributes)[PLOTTER_ATTRIBUTES], char *name, char *title,
                    char *x_title, char *y_title, char *x_format, char *y_format, int mode) {
  // Checked before anything is copied, so a bad mode leaves both sides as they were.
  if (mode != 0 && mode != 1) return -1;
  if (n == -1) {
    if (mode == 0) {
      memcpy(attributes, Plotter_default_attr, sizeof Plotter_default_attr);
      // The defaults have no name or titles, so a read returns these empty and a write ignores
      // them.
      for (char *t : {name, title, x_title, y_title})
        if (t) t[0] = '\0';
      if (x_format) copy_text(x_format, Plotter_default_xformat, PLOTTER_FORMAT);
      if (y_format) copy_text(y_format, Plotter_default_yformat, PLOTTER_FORMAT);
    } else {
      memcpy(Plotter_default_attr, attributes, sizeof Plotter_default_attr);
      if (x_format) copy_text(Plotter_default_xformat, x_format, PLOTTER_FORMAT);
      if (y_format) copy_text(Plotter_default_yformat, y_format, PLOTTER_FORMAT);
    }
    return 1;
  }
  Plotter_rec *p = plotter_at(n);
  if (!p) return -1;
  // Pairs each text of the record with the caller's buffer, so one loop serves either direction. A
  // null buffer skips that text, and the others must hold the given size when reading.
  struct Text {
    char *own, *theirs;
    size_t size;
  } texts[] = {{p->name, name, PLOTTER_TEXT},
               {p->title, title, PLOTTER_TEXT},
               {p->x_title, x_title, PLOTTER_TEXT},
               {p->y_title, y_title, PLOTTER_TEXT},
               {p->x_label_format, x_format, PLOTTER_FORMAT},
               {p->y_label_format, y_format, PLOTTER_FORMAT}};
  if (mode == 0) {
    memcpy(attributes, p->attributes, sizeof p->attributes);
    for (const Text &t : texts)
      if (t.theirs) copy_text(t.theirs, t.own, t.size);
  } else {
    memcpy(p->attributes, attributes, sizeof p->attributes);
    for (const Text &t : texts)
      if (t.theirs) copy_text(t.own, t.theirs, t.size);
    // The write may have changed the visibility slot, so the cached count has to be taken again.
    plotter_count_visible();
  }
  return 1;
}

// The value of point k of a curve along one axis: 0 or 1 when the axis is
// drawn normalised, else the stored value.
static float axis_value(const Query_rec *q, int k, int axis) {
  const float *v = axis == 0 ? q->x_res : q->y_res;
  // Tested before the normalised case, so a point without a usable value stays out of the range
  // there too.
  if (!query_value_counts(v[k])) return Undefined;
  // Only the limits matter to the caller, so 0 for the first point and 1 for the others stand in
  // for the scaled values.
  if (q->display_attr[axis == 0 ? QD_NORMALIZE_X : QD_NORMALIZE_Y] == 1.0f) return k == 0 ? 0 : 1;
  return v[k];
}

void rescale_plotters(int qn) {
  const Query_rec *query = query_at(qn);
  if (!query) return;
  for (int i = 0; i < QUERY_MAX_PLOTTERS; i++) {
    Plotter_rec *p = plotter_at(i);
    if (!query->on_plotter[i] || !p) continue;
    for (int axis = 0; axis < 2; axis++) {
      float lo = 0, hi = 0;
      bool any = false;
      for (const Query_rec *q = First_query; q; q = q->next) {
        // The range covers every curve on the plotter, not just the given query's, so fitting one
        // curve does not cut off its neighbours.
        if (!q->on_plotter[i] || q->num_points < 1 || !q->x_res || !q->y_res) continue;
        for (int k = 0; k < q->num_points; k++) {
          const float v = axis_value(q, k, axis);
          if (v == Undefined) continue;
          // The first usable value sets both limits; otherwise the initial 0 would be drawn into a
          // range such as 5 to 9.
          if (!any || v < lo) lo = v;
          if (!any || v > hi) hi = v;
          any = true;
        }
      }
      // Gives a flat range some width: a constant curve at 5 gets 4 to 6, and a plotter without
      // usable values gets -1 to 1.
      if (lo == hi) {
        lo -= 1;
        hi += 1;
      }
      const int min_slot = axis == 0 ? PLT_AXIS_X_MIN : PLT_AXIS_Y_MIN;
      p->attributes[min_slot] = lo;
      p->attributes[min_slot + 1] = hi;
    }
  }
}

// The description (and name) and title formats of a query by its kind;
// false for the kinds that keep their texts.
static bool title_formats(const float *a, const char **desc, const char **title, int *args) {
  // The args result tells print_title which numbers the chosen format expects, so a format and its
  // args value must be changed together.
  const int type = our_rint(a[QC_TYPE]), by = our_rint(a[QC_SAMPLE_BY]);
  *args = 0;
  *title = nullptr;
  if (type == QUERY_DISTANCE) {
    const int c = our_rint(a[QC_DIST_CONSTRAIN]);
    if (c == QUERY_1D_PART) *desc = "Distance vs. %s for part %d", *args = 1;
    else if (c == QUERY_LINE_TOOL) *desc = "Distance vs. %s for line tool";
    else return false;
  } else if (type == QUERY_OVER_TIME && (by == 0 || by == 1)) {
    switch (our_rint(a[QC_TIME_CONSTRAIN])) {
      // The comma binds last, so args becomes 8 for the FFT text as well as for the time text.
      case QUERY_AT_NODE:
        *desc = by ? "FFT for %s for Node %d" : "Time vs. %s for Node %d", *args = 8;
        break;
      case QUERY_AT_IJK:
        *desc = by ? "FFT for %s for IJK = %d %d %d" : "Time vs. %s for IJK = %d %d %d";
        if (by) *title = "FFT for %s for IJK %d %d %d";
        *args = 18;
        break;
      case QUERY_AT_POINT:
        *desc = by ? "FFT for %s at Pt: %6g %6g %6g" : "Time vs. %s at Pt: %6g %6g %6g";
        *args = 9;
        break;
      // The minimum and maximum texts name only the variable, so args stays 0 and print_title
      // takes its default case.
      case QUERY_MINIMUM: *desc = by ? "FFT of Minimum %s" : "Time vs. Minimum %s"; break;
      case QUERY_MAXIMUM: *desc = by ? "FFT of Maximum %s" : "Time vs. Maximum %s"; break;
      default: return false;
    }
  } else {
    return false;
  }
  if (!*title) *title = *desc;
  return true;
}

// Prints one of the retitling formats with the variable name and the
// query's numbers (which follow from the format's kind).
static void print_title(char *out, size_t size, const char *fmt, int args, const char *var,
                        const float *a) {
  // The args value is a tag, not a count: 1 is a part number, 8 a node number, 18 three integers
  // and 9 three floating-point coordinates. A tag that disagrees with the format would make
  // snprintf read wrong arguments.
  switch (args) {
    case 1: snprintf(out, size, fmt, var, our_rint(a[QC_PART_ID])); break;
    case 8: snprintf(out, size, fmt, var, our_rint(a[QC_NODE_ID])); break;
    case 18:
      snprintf(out, size, fmt, var, our_rint(a[QC_IJK]), our_rint(a[QC_IJK + 1]),
               our_rint(a[QC_IJK + 2]));
      break;
    case 9:
      snprintf(out, size, fmt, var, (double)a[QC_POINT1], (double)a[QC_POINT1 + 1],
               (double)a[QC_POINT1 + 2]);
      break;
    default: snprintf(out, size, fmt, var); break;
  }
}

void change_plotter_titles_new_vari(int qn, int id) {
  Query_rec *query = query_at(qn);
  const int row = query ? variable_id_to_list(id) : -1;
  // A null query has already given row -1, so this test covers it as well as an unknown variable.
  if (row < 0 || !Variables) return;
  const char *var = Variables[row].name;
  const char *desc_fmt = nullptr, *title_fmt = nullptr;
  int args = 0;
  const bool retitle = title_formats(query->create_attr, &desc_fmt, &title_fmt, &args);
  for (int i = 0; i < QUERY_MAX_PLOTTERS; i++) {
    Plotter_rec *p = plotter_at(i);
    if (!query->on_plotter[i] || !p) continue;
    int curves = 0;
    for (const Query_rec *q = First_query; q; q = q->next) curves += q->on_plotter[i] == 1;
    // A plotter shared by several curves keeps its texts, since one variable's name would not
    // describe them all.
    if (curves != 1) continue;
    copy_text(p->y_title, var, sizeof p->y_title);
    copy_text(query->y_label, var, sizeof query->y_label);
    // The y title and y label have already followed the variable; kinds without a format keep
    // their description, name and title.
    if (!retitle) continue;
    print_title(query->description, sizeof query->description, desc_fmt, args, var,
                query->create_attr);
    print_title(p->name, sizeof p->name, desc_fmt, args, var, query->create_attr);
    print_title(p->title, sizeof p->title, title_fmt, args, var, query->create_attr);
  }
  // Runs for plotters with several curves too, because the changed values can alter their ranges
  // as well.
  rescale_plotters(qn);
}

