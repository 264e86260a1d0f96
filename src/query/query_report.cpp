// Curve files and formatted reports (see query_report.h).  Nothing is kept
// between calls.  Undefined values (the servers' marker number) are left
// out of the extremes of a curve read back and of the report's
// normalisation ranges, as they are out of the curve ranges.
#include "query/query_report.h"

#include <cerrno>
#include <cstdarg>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/real_text.h"
#include "base/screen.h"
#include "base/textutil.h"
#include "client/file_select_comm.h"
#include "model/part_table.h"
#include "model/variables.h"
#include "base/whole_file.h"
#include "query/query.h"

namespace {

const int Line_max = 179;  // characters of one line of a curve file
const int Text_max = 79;   // characters kept of a description or label

// The expanded file name, or "" when it cannot be expanded.
std::string expanded(const char *file) {
  if (!file || !file[0]) return "";
  char path[4096];
  int nchars = (int)strlen(file), capacity = (int)sizeof path;
  return expfnam(file, &nchars, path, &capacity) < 0 ? "" : std::string(path);
}

bool may_use(const std::string &path, int mode) {
  int report = 0;
  return !path.empty() && chkfil(path.c_str(), &mode, &report) == 1;
}

// ---- undefined values in a curve file ------------------------------------------------------

// A curve value as a curve file holds it: "%g", except a value (the
// undefined value among them) that six digits would turn into another
// float; it gets the digits that read back as itself.
void write_number(FILE *f, float v) { fprintf(f, "%s", real_text(v, "%g").c); }

// A value read from a curve file: the undefined value when the file holds
// the number that stands for it, with all its digits or with the six a
// "%g" writer gives it.
float read_number(float v) {
  if (Undefined == 0.0f || v == Undefined) return v;
  char got[32], undefined[32];
  snprintf(got, sizeof got, "%g", v);
  snprintf(undefined, sizeof undefined, "%g", Undefined);
  return strcmp(got, undefined) == 0 ? Undefined : v;
}

// ---- writing a curve file ----------------------------------------------------------------

// Why the curve at position pos cannot go into a curve file that reads
// back; null when it can.
const char *unwritable(const Query_rec *q) {
  if (!q) return "no query at that position";
  if (q->num_segments < 1 || q->num_segments > QUERY_FILE_MAX_SEGMENTS)
    return "its segment count is outside 1..1000";
  long sum = 0;
  for (int s = 0; s < q->num_segments; s++) sum += q->num_per_segment ? q->num_per_segment[s] : -1;
  if (!q->num_per_segment || sum != q->num_points || !q->x_res || !q->y_res)
    return "its segments do not match its points";
  return nullptr;
}

int write_curves(int count, const int *positions, const char *file) {
  const std::string path = expanded(file);
  if (!may_use(path, 1)) return -1;
  if (count < 1 || count > QUERY_FILE_MAX_CURVES || !positions) {
    fprintf(stderr, "E> curve file %s: %d curves cannot be read back (1..%d)\n", path.c_str(),
            count, QUERY_FILE_MAX_CURVES);
    return -1;
  }
  for (int k = 0; k < count; k++)
    if (const char *why = unwritable(query_at(positions[k]))) {
      fprintf(stderr, "E> curve file %s: query %d not written: %s\n", path.c_str(), positions[k], why);
      return -1;
    }
  Whole_file w;
  if (whole_file_open(&w, path.c_str()) != 0) return -1;
  FILE *f = whole_file_stream(&w);
  if (!f) return -1;
  fprintf(f, "%d\n", count);
  for (int k = 0; k < count; k++) {
    const Query_rec *q = query_at(positions[k]);
    fprintf(f, "%s\n%s\n%s\n%d\n", q->description, q->x_label, q->y_label, q->num_segments);
    int at = 0;
    for (int s = 0; s < q->num_segments; s++) {
      fprintf(f, "%d\n", q->num_per_segment[s]);
      for (int i = 0; i < q->num_per_segment[s]; i++, at++) {
        write_number(f, q->x_res[at]);
        fputc(' ', f);
        write_number(f, q->y_res[at]);
        fputc('\n', f);
      }
    }
  }
  return whole_file_commit(&w) == 0 ? 1 : -1;
}

// ---- reading a curve file ----------------------------------------------------------------

struct File_curve {
  std::string desc, x_label, y_label;
  std::vector<int> per_segment;
  std::vector<float> x, y;
};

// Reads a curve file line by line, each line checked before it is used.
class Curve_reader {
 public:
  Curve_reader(FILE *fp, const std::string &path) : fp_(fp), path_(path) {}
  // The next line without its end (a carriage return before it dropped).
  bool line(std::string *out) {
    char buf[Line_max + 1];
    const int got = get_aline(fp_, Line_max, buf);
    line_no_++;
    if (got == GET_ALINE_EOF) return fail("the file ends early");
    if (got == GET_ALINE_LONG) return fail("a line is longer than 179 characters");
    // Every line the save writes ends in a line feed: one that ends at the
    // file's end instead was cut short (a number in it may have lost digits).
    if (feof(fp_)) return fail("the file ends inside a line: it was cut short");
    *out = got == GET_ALINE_EMPTY ? "" : buf;
    if (!out->empty() && out->back() == '\r') out->pop_back();
    return true;
  }
  bool text(std::string *out) {
    if (!line(out)) return false;
    if (out->size() > (size_t)Text_max) out->resize(Text_max);
    return true;
  }
  // A line that holds one integer in lo..hi.
  bool count(int lo, int hi, const char *what, int *out) {
    std::string l;
    if (!line(&l)) return false;
    char *end = nullptr;
    errno = 0;
    const long v = strtol(l.c_str(), &end, 10);
    while (end && (*end == ' ' || *end == '\t')) end++;
    if (end == l.c_str() || !end || *end || errno || v < lo || v > hi)
      return fail(std::string("the ") + what + " \"" + l + "\" is not a number in " +
                  std::to_string(lo) + ".." + std::to_string(hi));
    *out = (int)v;
    return true;
  }
  bool point(float *x, float *y) {
    std::string l;
    if (!line(&l)) return false;
    if (sscanf(l.c_str(), "%f %f", x, y) != 2) return fail("\"" + l + "\" is not a point");
    *x = read_number(*x);
    *y = read_number(*y);
    return true;
  }
  bool fail(const std::string &why) {
    fprintf(stderr, "E> curve file %s: line %d: %s\n", path_.c_str(), line_no_, why.c_str());
    return false;
  }

 private:
  FILE *fp_;
  std::string path_;
  int line_no_ = 0;
};

bool read_curve(Curve_reader &r, File_curve *c) {
  int segments = 0;
  if (!r.text(&c->desc) || !r.text(&c->x_label) || !r.text(&c->y_label) ||
      !r.count(1, QUERY_FILE_MAX_SEGMENTS, "segment count", &segments))
    return false;
  for (int s = 0; s < segments; s++) {
    int n = 0;
    // A segment cannot hold more points than a curve may: the reader stops
    // at the file's end long before.
    if (!r.count(0, 100000000 - (int)c->x.size(), "point count", &n)) return false;
    c->per_segment.push_back(n);
    for (int i = 0; i < n; i++) {
      float x = 0, y = 0;
      if (!r.point(&x, &y)) return false;
      c->x.push_back(x);
      c->y.push_back(y);
    }
  }
  return true;
}

// A file curve's extremes over its defined values, kept as file curves
// keep them: min_value / max_value the x of the lowest / highest value,
// x_at_min / x_at_max those values.  The first point with the extreme
// value wins.
void file_curve_extremes(Query_rec *q) {
  const float U = Undefined;
  int lo = -1, hi = -1;
  for (int i = 0; i < q->num_points; i++) {
    if (!query_value_counts(q->y_res[i]) || !query_value_counts(q->x_res[i])) continue;
    if (lo < 0 || q->y_res[i] < q->y_res[lo]) lo = i;
    if (hi < 0 || q->y_res[i] > q->y_res[hi]) hi = i;
  }
  const float first_x = q->num_points > 0 ? q->x_res[0] : U;
  q->min_value = lo >= 0 ? q->x_res[lo] : first_x;
  q->max_value = hi >= 0 ? q->x_res[hi] : first_x;
  q->x_at_min = lo >= 0 ? q->y_res[lo] : U;
  q->x_at_max = hi >= 0 ? q->y_res[hi] : U;
}

// Appends one curve as a query of type 2.  false when it cannot be made
// (nothing appended).
bool append_curve(const File_curve &c) {
  float a[QUERY_CREATE_ATTRIBUTES];
  memcpy(a, Query_create_defaults, sizeof a);
  a[QC_TYPE] = (float)QUERY_FROM_FILE;
  a[QC_MARKER_VISIBLE] = 0.0f;
  char desc[QUERY_TEXT];
  snprintf(desc, sizeof desc, "%s", c.desc.c_str());
  if (new_query(create_new_query_id(), a, 0, nullptr, desc, c.x_label.c_str(), c.y_label.c_str(),
                0) != 1)
    return false;
  Query_rec *q = Query_last;
  const int n = (int)c.x.size(), segments = (int)c.per_segment.size();
  if (query_grow_points(q, n) != 1 || query_grow_segments(q, segments) != 1) {
    delete_query(how_many_query_entities() - 1);
    return false;
  }
  q->num_points = n;
  q->num_segments = segments;
  if (n > 0) {
    memcpy(q->x_res, c.x.data(), sizeof(float) * (size_t)n);
    memcpy(q->y_res, c.y.data(), sizeof(float) * (size_t)n);
    for (float *z : {q->deriv, q->x_res_log, q->y_res_log}) memset(z, 0, sizeof(float) * (size_t)n);
  }
  memcpy(q->num_per_segment, c.per_segment.data(), sizeof(int) * (size_t)segments);
  compute_query_ranges(q);
  file_curve_extremes(q);
  q->log_x_state = q->log_y_state = -1;
  return true;
}

int read_curves(const char *file) {
  const std::string path = expanded(file);
  // A FIFO, device or directory is refused without waiting on it.
  std::string why;
  FILE *fp = path.empty() ? nullptr : read_stream_open(path.c_str(), &why);
  if (!fp) {
    if (!path.empty()) disperr(why.c_str());
    return -1;
  }
  Curve_reader r(fp, path);
  int count = 0;
  std::vector<File_curve> curves;
  bool ok = r.count(1, QUERY_FILE_MAX_CURVES, "curve count", &count);
  for (int k = 0; ok && k < count; k++) {
    curves.emplace_back();
    ok = read_curve(r, &curves.back());
  }
  fclose(fp);
  if (!ok) return -1;
  const int before = how_many_query_entities();
  for (const File_curve &c : curves)
    if (!append_curve(c)) {
      while (how_many_query_entities() > before) delete_query(how_many_query_entities() - 1);
      return -1;
    }
  return 1;
}

// ---- the report ----------------------------------------------------------------------------

// Where the report's lines go: the message window, the file, or both.
struct Report_out {
  bool window = false;
  FILE *file = nullptr;
  // A line for both; a window line that is empty shows as one blank.
  void line(const std::string &text) const {
    if (window) caddtxt(text.empty() ? " " : text.c_str());
    if (file) fprintf(file, "%s\n", text.c_str());
  }
};

std::string report_format(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
std::string report_format(const char *fmt, ...) {
  char buf[256];
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  return buf;
}

// The lowest and highest defined value of n values, and the printed form
// of a value: normalised to them when asked and they differ.
struct Scale {
  bool on = false;
  float lo = 0, hi = 0;
  Scale(const float *v, int n, bool normalise) {
    bool any = false;
    for (int i = 0; i < n && v; i++) {
      if (!query_value_counts(v[i])) continue;
      if (!any || v[i] < lo) lo = v[i];
      if (!any || v[i] > hi) hi = v[i];
      any = true;
    }
    on = normalise && any && hi - lo != 0.0f;
  }
  double operator()(float v) const { return on ? ((double)v - lo) / ((double)hi - lo) : v; }
};

const char *column_header(int type, int sample_by) {
  switch (type) {
    case QUERY_DISTANCE: return "  Distance       Value";
    case QUERY_OVER_TIME: return sample_by == 1 ? "  Frequency      Value" : "   Time(Sim.)    Value";
    default: return "   X-Axis        Y-Axis";
  }
}

std::string point_line(int type, float x, float y, const Scale &sx, const Scale &sy) {
  const float U = Undefined;
  if (type == QUERY_FROM_FILE && x == U)
    return y == U ? " Undefined   Undefined" : report_format(" Undefined %#12.5e", sy(y));
  if (y == U) return report_format(type == QUERY_OVER_TIME ? "%#12.5e   Undefined" : "%#12.5e  Undefined", sx(x));
  return report_format("%#12.5e  %#12.5e", sx(x), sy(y));
}

// The summary lines of a distance query along a 1-D part (which 0) or the
// line tool (1): the extreme at loc with value v.
std::string distance_line(const Query_rec *q, const float *loc, float v, const Scale &sx,
                          const Scale &sy) {
  const float U = Undefined;
  const float *a = q->create_attr;
  if (our_rint(a[QC_DIST_CONSTRAIN]) == QUERY_1D_PART) {
    static const char *const In[] = {"X", "Y", "Z"};
    const int in = our_rint(a[QC_DISTANCE_IN]);
    const char *axis = in >= 0 && in <= 2 ? In[in] : "XYZ";
    return v == U ? report_format("Distance in %s = %#12.5e, Value = Undefined", axis, sx(loc[0]))
                  : report_format("Distance in %s = %#12.5e, Value = %#12.5e", axis, sx(loc[0]), sy(v));
  }
  double d = 0, len = 0;
  for (int c = 0; c < 3; c++) {
    d += ((double)loc[c] - a[QC_POINT1 + c]) * ((double)loc[c] - a[QC_POINT1 + c]);
    len += ((double)a[QC_POINT2 + c] - a[QC_POINT1 + c]) * ((double)a[QC_POINT2 + c] - a[QC_POINT1 + c]);
  }
  d = std::sqrt(d);
  len = std::sqrt(len);
  if (our_rint(q->display_attr[QD_NORMALIZE_X]) == 1 && len > 0) d /= len;
  double value = v;
  const double span = (double)q->curve_max_y - q->curve_min_y;
  if (our_rint(q->display_attr[QD_NORMALIZE_Y]) == 1 && span != 0 && q->curve_min_y != U)
    value = (v - (double)q->curve_min_y) / span;
  if (v == U)
    return report_format("At Point = %#12.5e %#12.5e %#12.5e, Dist. = %#12.5e, Value = Undefined", loc[0],
                  loc[1], loc[2], d);
  return report_format("At Point = %#12.5e %#12.5e %#12.5e, Dist. = %#12.5e, Value = %#12.5e", loc[0],
                loc[1], loc[2], d, value);
}

// One line of the summary of a time query at a location: at x, value v;
// min is the minimum's line (its undefined form has two blanks).
std::string report_time_line(bool fft, bool min, float x, float v, const Scale &sx, const Scale &sy) {
  const char *at = fft ? "At FFT Frequency" : "At Time";
  if (v == Undefined) return report_format(min ? "%s = %#12.5e, Value =  Undefined" : "%s = %#12.5e, Value = Undefined", at, sx(x));
  return report_format("%s = %#12.5e, Value = %#12.5e", at, sx(x), sy(v));
}

std::string file_line(float x, float y, const Scale &sx, const Scale &sy) {
  const float U = Undefined;
  if (x == U && y == U) return " Undefined  Undefined";
  if (x == U) return report_format("At X-Value = Undefined, Y-Value = %#12.5e", sy(y));
  if (y == U) return report_format("At X-Value = %#12.5e, Y-Value = Undefined", sx(x));
  return report_format("At X-Value = %#12.5e, Y-Value = %#12.5e", sx(x), sy(y));
}

void summary(const Query_rec *q, const Report_out &out, const Scale &sx, const Scale &sy) {
  const int type = our_rint(q->create_attr[QC_TYPE]);
  const bool fft = our_rint(q->create_attr[QC_SAMPLE_BY]) == 1;
  const char *min_title = "Minimum value overall", *max_title = "Maximum value overall";
  std::string lo, hi;
  if (type == QUERY_DISTANCE) {
    const int c = our_rint(q->create_attr[QC_DIST_CONSTRAIN]);
    if (c != QUERY_1D_PART && c != QUERY_LINE_TOOL) return;
    lo = distance_line(q, q->min_location, q->min_value, sx, sy);
    hi = distance_line(q, q->max_location, q->max_value, sx, sy);
  } else if (type == QUERY_OVER_TIME) {
    const int c = our_rint(q->create_attr[QC_TIME_CONSTRAIN]);
    if (c == QUERY_MINIMUM || c == QUERY_MAXIMUM) {
      out.line(c == QUERY_MINIMUM ? min_title : max_title);
      if (q->min_value == Undefined)
        out.line(report_format("%s = %#12.5e, Value = Undefined", fft ? "At FFT Frequency" : "At Time", sx(q->x_at_min)));
      else if (fft)
        out.line(report_format("At FFT Frequency = %#12.5e, Value = %#12.5e", sx(q->x_at_min), sy(q->min_value)));
      else
        out.line(report_format("At Time = %#12.5e, Value = %#12.5e, Location = %d (Node or Element)",
                        sx(q->x_at_min), sy(q->min_value), q->extreme_entity));
      return;
    }
    if (c < QUERY_AT_NODE || c > QUERY_AT_POINT) return;
    lo = report_time_line(fft, true, q->x_at_min, q->min_value, sx, sy);
    hi = report_time_line(fft, false, q->x_at_max, q->max_value, sx, sy);
  } else {
    lo = file_line(q->min_value, q->x_at_min, sx, sy);
    hi = file_line(q->max_value, q->x_at_max, sx, sy);
  }
  out.line(min_title);
  out.line(lo);
  out.line("");
  out.line(max_title);
  out.line(hi);
  if (type == QUERY_FROM_FILE) out.line("");
}

void report_one(const Query_rec *q, const Report_out &out) {
  const int n = q->num_points;
  const Scale sx(q->x_res, n, our_rint(q->display_attr[QD_NORMALIZE_X]) == 1);
  const Scale sy(q->y_res, n, our_rint(q->display_attr[QD_NORMALIZE_Y]) == 1);
  const int type = our_rint(q->create_attr[QC_TYPE]);
  const char *header = column_header(type, our_rint(q->create_attr[QC_SAMPLE_BY]));
  for (int k = 0; k < 3; k++) out.line("");
  out.line(q->description);
  out.line("");
  int at = 0;
  for (int s = 0; s < q->num_segments && q->num_per_segment; s++) {
    if (q->num_segments > 1) {
      out.line(report_format("Curve segment %d", s + 1));
      out.line("");
    }
    out.line(header);
    for (int i = 0; i < q->num_per_segment[s] && at < n; i++, at++)
      out.line(point_line(type, q->x_res[at], q->y_res[at], sx, sy));
    out.line("");
  }
  summary(q, out, sx, sy);
}

}  // namespace

int query_report_raw(int count, const int *positions, const char *file, int mode) {
  if (mode == 0) return write_curves(count, positions, file);
  if (mode == 1) return read_curves(file);
  return 1;
}

int query_report(int count, const int *positions, int mode, const char *file) {
  Whole_file w;
  Report_out out;
  out.window = mode == 0 || mode == 2;
  bool file_ok = true;
  if (mode == 1 || mode == 2) {
    const std::string path = expanded(file);
    file_ok = may_use(path, 1) && whole_file_open(&w, path.c_str()) == 0 &&
              (out.file = whole_file_stream(&w)) != nullptr;
    if (!file_ok) out.file = nullptr;
  }
  for (int k = 0; k < count && positions; k++)
    if (const Query_rec *q = query_at(positions[k])) report_one(q, out);
  if (out.file) file_ok = whole_file_commit(&w) == 0;
  return file_ok ? 1 : -1;
}
