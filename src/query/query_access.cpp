// The query accessors and the "query_view" archive section (see
// query_access.h).  The defaults, their description and the list belong to
// query.cpp, the probe settings
// to probe.cpp and the connection history to the calculator.
//
// The section, every word 4 bytes big-endian, texts their QUERY_TEXT bytes:
//   float version; 28 + 12 default floats; 24 probe words; per query: int
//   1, int id, description, x label, y label, int num_parts and that many
//   ints, 28 + 12 floats, int selected, 25 ints on_plotter, int
//   num_segments, int max_segments and max_segments ints, (version above
//   10.0025) int num_log_segments, int max_log_segments and that many ints,
//   int num_points, int max_points and max_points floats each of x, y and
//   deriv, floats min_value, max_value, x_at_min, x_at_max, int
//   extreme_entity, int reserved, 3 + 3 floats min and max location, int
//   location_part, int location_state, 3 floats location_xyz; int 0; int
//   connection count and that many pairs of ints; (version above 10.1) the
//   probe's entries: float the current time they were computed at, int
//   count, and per entry ints action, node, elem, elem_id, part, 3 ijk, 3
//   node_for_elem and floats 3 xyz, 4 output, 3 node_weights.
//   The scenario form carries the version, the probe words and per query
//   everything but num_parts with its list, selected, the extremes and the
//   location fields; then int 0 and no connection history.
#include "query/query_access.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "base/bkup_section.h"
#include "base/bkup_words.h"
#include "model/part_table.h"
#include "model/tools.h"
#include "model/variables.h"
#include "query/plotter.h"
#include "query/probe.h"
#include "query/query_create.h"
#include "variables/var_casemap.h"
#include "view/viewer_state.h"

namespace {

const int Save = BKUP_SAVE, Restore = BKUP_RESTORE, Reset = BKUP_RESET;
const int Scenario_save = 5, Scenario_read = 6;
const int Max_count = 10000000;  // no array of a section is longer

// ---- the accessors ------------------------------------------------------------------------

// The marker size of the current view for a visible marker of size -99.
void view_marker_size(float *a) {
  if (our_rint(a[QC_MARKER_VISIBLE]) != 1 || a[QC_MARKER_SIZE] != -99.0f) return;
  float angle = 0, at[3], from[3], m[16], distance = 0;
  perspective_angle(&angle, 0);
  view_param(at, from, m, &distance, 0);
  a[QC_MARKER_SIZE] = 2.0f * std::tan(angle * 0.017453292f) * distance / 80.0f;
}

void copy_text(char *to, const char *from) { snprintf(to, QUERY_TEXT, "%s", from ? from : ""); }

}  // namespace

int query_create_attribute(int position, float attributes[QUERY_CREATE_ATTRIBUTES],
                           char *description, int mode) {
  Query_rec *q = position == -1 ? nullptr : query_at(position);
  if (position != -1 && !q) return -1;
  const size_t bytes = sizeof(float) * QUERY_CREATE_ATTRIBUTES;
  if (mode == 0 || mode == 2) {
    if (q && mode == 0) {
      memcpy(attributes, q->create_attr, bytes);
      if (description) copy_text(description, q->description);
    } else {
      memcpy(attributes, Query_create_defaults, bytes);
      if (description) copy_text(description, mode == 2 ? Query_default_description : "");
      const int type = our_rint(attributes[QC_TYPE]);
      if (mode == 0 && type == QUERY_DISTANCE &&
          our_rint(attributes[QC_DIST_CONSTRAIN]) == QUERY_LINE_TOOL) {
        float length = 0;
        line_position(attributes + QC_POINT1, attributes + QC_POINT2, &length, 0);
      } else if (mode == 0 && type == QUERY_OVER_TIME &&
                 our_rint(attributes[QC_TIME_CONSTRAIN]) == QUERY_AT_POINT) {
        float size = 0;
        cursor_position(attributes + QC_POINT1, attributes + QC_POINT1 + 1,
                        attributes + QC_POINT1 + 2, nullptr, &size, 0);
      }
    }
    view_marker_size(attributes);
    return 1;
  }
  if (mode != 1) return 1;
  if (!q) {
    memcpy(Query_create_defaults, attributes, bytes);
    if (our_rint(attributes[QC_MARKER_VISIBLE]) == 0) Query_create_defaults[QC_MARKER_SIZE] = -99.0f;
    if (description) copy_text(Query_default_description, description);
    return 1;
  }
  const bool changed = memcmp(q->create_attr, attributes, bytes) != 0;
  const bool new_variable = q->create_attr[QC_VARIABLE] != attributes[QC_VARIABLE];
  memcpy(q->create_attr, attributes, bytes);
  if (our_rint(q->create_attr[QC_MARKER_VISIBLE]) == 0) q->create_attr[QC_MARKER_SIZE] = -99.0f;
  if (description) copy_text(q->description, description);
  if (changed) {
    char desc[QUERY_TEXT];
    copy_text(desc, q->description);
    const int status = create_query(q->num_parts, q->part_list, q->create_attr, position, desc);
    if (status != QUERY_OK) return status;
    if (new_variable) change_plotter_titles_new_vari(position, our_rint(q->create_attr[QC_VARIABLE]));
  }
  query_redraw();
  return 1;
}

int query_display_attribute(int position, float attributes[QUERY_DISPLAY_ATTRIBUTES], int mode) {
  Query_rec *q = position == -1 ? nullptr : query_at(position);
  if (position != -1 && !q) return -1;
  float *held = q ? q->display_attr : Query_display_defaults;
  const size_t bytes = sizeof(float) * QUERY_DISPLAY_ATTRIBUTES;
  if (mode == 0) {
    memcpy(attributes, held, bytes);
  } else if (mode == 1) {
    const bool rescale = q && (held[QD_NORMALIZE_X] != attributes[QD_NORMALIZE_X] ||
                               held[QD_NORMALIZE_Y] != attributes[QD_NORMALIZE_Y]);
    memcpy(held, attributes, bytes);
    if (rescale) rescale_plotters(position);
  }
  return 1;
}

// ---- the archive section ---------------------------------------------------------------

namespace {

// Frees a list of records built apart from the query list.
struct Built_list {
  std::vector<Query_rec *> records;
  ~Built_list() {
    for (Query_rec *q : records) query_rec_free(q);
  }
};

bool put_text(FILE *fp, const char *text) {
  char b[QUERY_TEXT] = {0};
  snprintf(b, sizeof b, "%s", text);
  return fwrite(b, 1, sizeof b, fp) == sizeof b;
}

bool get_text(FILE *fp, char *text) {
  char b[QUERY_TEXT];
  if (fread(b, 1, sizeof b, fp) != sizeof b) return false;
  b[QUERY_TEXT - 1] = '\0';
  memcpy(text, b, sizeof b);
  return true;
}

// n ints of an array that may be null (zeros written then).
bool put_int_array(FILE *fp, const int *v, int n) {
  for (int k = 0; k < n; k++)
    if (!bkup_put_int(fp, v ? v[k] : 0)) return false;
  return true;
}

bool put_float_array(FILE *fp, const float *v, int n) {
  for (int k = 0; k < n; k++)
    if (!bkup_put_float(fp, v ? v[k] : 0.0f)) return false;
  return true;
}

bool put_probe_words(FILE *fp) {
  float iq[IQ_ATTRIBUTES] = {0};
  iq_attributes(iq, 0);
  return bkup_put_floats(fp, iq, QUERY_PROBE_WORDS);
}

// The words of one probe entry, in the section's order.
#define IQ_ENTRY_INTS 11
#define IQ_ENTRY_FLOATS 10
#define IQ_MOST_ENTRIES 100000

void entry_words(const Iq_entry_rec &e, int *n, float *f) {
  const int ints[IQ_ENTRY_INTS] = {e.action,      e.node,    e.elem,          e.elem_id,
                                   e.part,        e.ijk[0],  e.ijk[1],        e.ijk[2],
                                   e.node_for_elem[0], e.node_for_elem[1], e.node_for_elem[2]};
  memcpy(n, ints, sizeof ints);
  memcpy(f, e.xyz, sizeof e.xyz);
  memcpy(f + 3, e.output, sizeof e.output);
  memcpy(f + 7, e.node_weights, sizeof e.node_weights);
}

Iq_entry_rec entry_of(const int *n, const float *f) {
  Iq_entry_rec e;
  e.action = n[0], e.node = n[1], e.elem = n[2], e.elem_id = n[3], e.part = n[4];
  for (int k = 0; k < 3; k++) e.ijk[k] = n[5 + k], e.node_for_elem[k] = n[8 + k];
  memcpy(e.xyz, f, sizeof e.xyz);
  memcpy(e.output, f + 3, sizeof e.output);
  memcpy(e.node_weights, f + 7, sizeof e.node_weights);
  return e;
}

bool put_probe_entries(FILE *fp) {
  bool ok = bkup_put_float(fp, Iq_last_time) && bkup_put_int(fp, Iq_count);
  for (int k = 0; k < Iq_count && ok; k++) {
    int n[IQ_ENTRY_INTS];
    float f[IQ_ENTRY_FLOATS];
    entry_words(*iq_entry(k), n, f);
    ok = bkup_put_ints(fp, n, IQ_ENTRY_INTS) && bkup_put_floats(fp, f, IQ_ENTRY_FLOATS);
  }
  return ok;
}

bool save_record(FILE *fp, const Query_rec *q, bool scenario) {
  bool ok = bkup_put_int(fp, 1) && bkup_put_int(fp, q->id) && put_text(fp, q->description) &&
            put_text(fp, q->x_label) && put_text(fp, q->y_label);
  if (ok && !scenario)
    ok = bkup_put_int(fp, q->num_parts) && put_int_array(fp, q->part_list, q->num_parts);
  ok = ok && bkup_put_floats(fp, q->create_attr, QUERY_CREATE_ATTRIBUTES) &&
       bkup_put_floats(fp, q->display_attr, QUERY_DISPLAY_ATTRIBUTES);
  if (ok && !scenario) ok = bkup_put_int(fp, q->selected);
  ok = ok && bkup_put_ints(fp, q->on_plotter, QUERY_MAX_PLOTTERS) &&
       bkup_put_int(fp, q->num_segments) && bkup_put_int(fp, q->max_segments) &&
       put_int_array(fp, q->num_per_segment, q->max_segments) &&
       bkup_put_int(fp, q->num_log_segments) && bkup_put_int(fp, q->max_log_segments) &&
       put_int_array(fp, q->num_per_log_segment, q->max_log_segments) &&
       bkup_put_int(fp, q->num_points) && bkup_put_int(fp, q->max_points) &&
       put_float_array(fp, q->x_res, q->max_points) && put_float_array(fp, q->y_res, q->max_points) &&
       put_float_array(fp, q->deriv, q->max_points);
  if (ok && !scenario) {
    const float extremes[4] = {q->min_value, q->max_value, q->x_at_min, q->x_at_max};
    ok = bkup_put_floats(fp, extremes, 4) && bkup_put_int(fp, q->extreme_entity) &&
         bkup_put_int(fp, q->reserved) && bkup_put_floats(fp, q->min_location, 3) &&
         bkup_put_floats(fp, q->max_location, 3) && bkup_put_int(fp, q->location_part) &&
         bkup_put_int(fp, q->location_state) && bkup_put_floats(fp, q->location_xyz, 3);
  }
  return ok;
}

int save(FILE *fp, bool scenario) {
  bool ok = bkup_put_float(fp, QUERY_BKUP_VERSION);
  if (ok && !scenario)
    ok = bkup_put_floats(fp, Query_create_defaults, QUERY_CREATE_ATTRIBUTES) &&
         bkup_put_floats(fp, Query_display_defaults, QUERY_DISPLAY_ATTRIBUTES);
  ok = ok && put_probe_words(fp);
  for (const Query_rec *q = First_query; q && ok; q = q->next) ok = save_record(fp, q, scenario);
  ok = ok && bkup_put_int(fp, 0);
  if (ok && !scenario) {
    const int n = Number_CaseMap_connections < 0 ? 0
                  : Number_CaseMap_connections > CASEMAP_HISTORY ? CASEMAP_HISTORY
                                                                 : Number_CaseMap_connections;
    ok = bkup_put_int(fp, n);
    for (int k = 0; k < n && ok; k++) ok = bkup_put_ints(fp, CaseMap_Connection_history[k], 2);
    ok = ok && put_probe_entries(fp);
  }
  if (!ok) {
    fprintf(stderr, "query_bkup: %s\n", strerror(errno ? errno : EIO));
    return -1;
  }
  return 1;
}

// The reader of one section: every fault sets why and stops.
struct Reader {
  FILE *fp;
  long long left;       // bytes after the position, -1 when unknown
  const char *why = nullptr;

  explicit Reader(FILE *f) : fp(f), left(-1) {
    struct stat st;
    const long at = ftell(f);
    if (at >= 0 && fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode)) left = st.st_size - at;
  }
  bool fail(const char *w) {
    if (!why) why = w;
    return false;
  }
  bool i(int *v) { return bkup_get_int(fp, v) || fail("the section ends early"); }
  bool f(float *v, int n = 1) { return bkup_get_floats(fp, v, n) || fail("the section ends early"); }
  bool text(char *t) { return get_text(fp, t) || fail("the section ends early"); }
  // A count of words that follows: 0..limit, and no more than the file holds.
  bool count(int n, int limit, int words_each) {
    if (n < 0 || n > limit) return fail("a count lies outside its range");
    if (left >= 0 && (long long)n * words_each * 4 > left) return fail("a count exceeds the file");
    return true;
  }
  // A zeroed array of max entries; null for 0.
  template <class T>
  bool array(T **to, int max) {
    *to = nullptr;
    if (max == 0) return true;
    *to = static_cast<T *>(calloc((size_t)max, sizeof(T)));
    return *to || fail("memory ran short");
  }
  bool ints(int *to, int n) {
    for (int k = 0; k < n; k++)
      if (!i(&to[k])) return false;
    return true;
  }
};

// One capacity-and-count pair followed by its max ints; the first n of
// them must be counts that are not negative.
bool read_counts(Reader &r, int *num, int *max, int **list) {
  if (!r.i(num) || !r.i(max) || !r.count(*max, Max_count, 1)) return false;
  if (*num < 0 || *num > *max) return r.fail("a count exceeds its capacity");
  if (!r.array(list, *max) || !r.ints(*list, *max)) return false;
  for (int k = 0; k < *num; k++)
    if ((*list)[k] < 0) return r.fail("a segment length is negative");
  return true;
}

// One record after its marker; false with r.why set.
bool read_record(Reader &r, Query_rec *q, bool scenario, bool log_fields) {
  q->location_part = scenario ? 0 : -1;
  if (!r.i(&q->id) || !r.text(q->description) || !r.text(q->x_label) || !r.text(q->y_label))
    return false;
  if (!scenario) {
    if (!r.i(&q->num_parts) || !r.count(q->num_parts, QUERY_MAX_PARTS, 1) ||
        !r.array(&q->part_list, q->num_parts) || !r.ints(q->part_list, q->num_parts))
      return false;
  }
  if (!r.f(q->create_attr, QUERY_CREATE_ATTRIBUTES) ||
      !r.f(q->display_attr, QUERY_DISPLAY_ATTRIBUTES))
    return false;
  if (!scenario && !r.i(&q->selected)) return false;
  if (!r.ints(q->on_plotter, QUERY_MAX_PLOTTERS) ||
      !read_counts(r, &q->num_segments, &q->max_segments, &q->num_per_segment))
    return false;
  if (log_fields &&
      !read_counts(r, &q->num_log_segments, &q->max_log_segments, &q->num_per_log_segment))
    return false;
  if (!r.i(&q->num_points) || !r.i(&q->max_points) || !r.count(q->max_points, Max_count, 3))
    return false;
  if (q->num_points < 0 || q->num_points > q->max_points)
    return r.fail("a count exceeds its capacity");
  const int m = q->max_points;
  if (!r.array(&q->x_res, m) || !r.array(&q->y_res, m) || !r.array(&q->deriv, m) ||
      !r.array(&q->x_res_log, m) || !r.array(&q->y_res_log, m) || !r.f(q->x_res, m) ||
      !r.f(q->y_res, m) || !r.f(q->deriv, m))
    return false;
  // The segments must cover the points exactly, or drawing would run past them.
  long long covered = 0;
  for (int k = 0; k < q->num_segments; k++) covered += q->num_per_segment[k];
  if (covered != q->num_points) return r.fail("the segments do not cover the points");
  q->log_x_state = q->log_y_state = -1;
  if (scenario) return true;
  float extremes[4];
  if (!r.f(extremes, 4)) return false;
  q->min_value = extremes[0], q->max_value = extremes[1];
  q->x_at_min = extremes[2], q->x_at_max = extremes[3];
  return r.i(&q->extreme_entity) && r.i(&q->reserved) && r.f(q->min_location, 3) &&
         r.f(q->max_location, 3) && r.i(&q->location_part) && r.i(&q->location_state) &&
         r.f(q->location_xyz, 3);
}

int read(FILE *fp, bool scenario) {
  Reader r(fp);
  float version = 0;
  float creation[QUERY_CREATE_ATTRIBUTES], display[QUERY_DISPLAY_ATTRIBUTES];
  float probe[QUERY_PROBE_WORDS];
  Built_list built;
  std::vector<int> pairs;
  int connections = 0;
  std::vector<Iq_entry_rec> entries;  // the probe's, from a full section
  float probe_time = -1.0f;
  bool ok = r.f(&version);
  if (ok && !std::isfinite(version)) ok = r.fail("the version is no number");
  if (ok && !scenario) ok = r.f(creation, QUERY_CREATE_ATTRIBUTES) && r.f(display, QUERY_DISPLAY_ATTRIBUTES);
  ok = ok && r.f(probe, QUERY_PROBE_WORDS);
  const bool log_fields = version > QUERY_BKUP_LOG_SEGMENTS;
  for (int marker = 1; ok;) {
    if (!r.i(&marker)) break;
    if (marker == 0) break;
    if (marker != 1) {
      ok = r.fail("a record marker is neither 1 nor 0");
      break;
    }
    Query_rec *q = static_cast<Query_rec *>(calloc(1, sizeof(Query_rec)));
    if (!q) {
      ok = r.fail("memory ran short");
      break;
    }
    built.records.push_back(q);
    ok = read_record(r, q, scenario, log_fields);
  }
  ok = ok && !r.why;
  if (ok && !scenario) {
    ok = r.i(&connections);
    if (ok && (connections < 0 || connections > CASEMAP_HISTORY))
      ok = r.fail("the connection history holds more than 500 pairs");
    if (ok) {
      pairs.resize(2 * (size_t)connections);
      ok = r.ints(pairs.data(), 2 * connections);
    }
    if (ok && version > QUERY_BKUP_PROBE_ENTRIES) {
      int count = 0;
      ok = r.f(&probe_time) && r.i(&count) &&
           r.count(count, IQ_MOST_ENTRIES, IQ_ENTRY_INTS + IQ_ENTRY_FLOATS);
      for (int k = 0; k < count && ok; k++) {
        int n[IQ_ENTRY_INTS];
        float f[IQ_ENTRY_FLOATS];
        ok = r.ints(n, IQ_ENTRY_INTS) && r.f(f, IQ_ENTRY_FLOATS);
        if (ok) entries.push_back(entry_of(n, f));
      }
    }
  }
  if (!ok) {
    fprintf(stderr, "query_bkup: %s\n", r.why ? r.why : "the section could not be read");
    return -1;
  }
  // Everything read: it replaces the list (and, in a restore, the defaults
  // and the history).
  query_list_reset();
  for (Query_rec *q : built.records) {
    q->prev = Query_last;
    if (Query_last) Query_last->next = q;
    else First_query = q;
    Query_last = q;
  }
  built.records.clear();
  float iq[IQ_ATTRIBUTES] = {0};
  iq_attributes(iq, 0);
  memcpy(iq, probe, sizeof probe);
  iq_attributes(iq, 1);
  if (!scenario) {
    iq_restore_entries(entries, probe_time);
    memcpy(Query_create_defaults, creation, sizeof creation);
    memcpy(Query_display_defaults, display, sizeof display);
    Number_CaseMap_connections = connections;
    for (int k = 0; k < connections; k++) {
      CaseMap_Connection_history[k][0] = pairs[2 * (size_t)k];
      CaseMap_Connection_history[k][1] = pairs[2 * (size_t)k + 1];
    }
  }
  return 1;
}

// The reset column: every slot but 21-27 of the creation defaults and 10-11
// of the display defaults.
void reset() {
  static const float creation[21] = {0, 1, 20, 0, 1, 1, 3, 0, 1, 0, 0, 0, 0, 0, 0, 3, 0, 0, 1, 1, 1};
  static const float display[10] = {1, 1, 1, 1, 2, 0, 4, 1, 1, 3};
  memcpy(Query_create_defaults, creation, sizeof creation);
  memcpy(Query_display_defaults, display, sizeof display);
  query_list_reset();
}

}  // namespace

int query_bkup(FILE *fp, int mode) {
  switch (mode) {
    case Save: return save(fp, false);
    case Scenario_save: return save(fp, true);
    case Restore: return read(fp, false);
    case Scenario_read: return read(fp, true);
    case Reset: reset(); return 1;
    default: return 1;
  }
}
