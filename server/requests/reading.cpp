// Requests with which the client has the server read a case's files,
// answered from the dataset model. The legacy VTK reader serves the Case
// format (10) and the one user-defined reader (11); PLOT3D is format 1;
// every other format is answered with the file-open failure (2) in the
// layout the client expects for it.
//
//   "set file path"       <- string path                       (no reply)
//   "set data type"       <- int format [, int reader when 11]  (no reply)
//   "use part numbers"    <- int array of part-table indices    (no reply)
//   "read casefile"       <- string name; -> int 0, string geometry name,
//                            string measured name; or int -1
//   "send userd files"    <- int len [string] twice; -> int 0 or -1
//   "read geom"           <- string name, int; -> int 0 (ignored), then by
//                            format (see the client's data_read.cpp)
//   "read result"         <- int len [string]; -> int Geom_change (1 when the
//                            parts' coordinates change between steps), int 0 / -1
//   "get free mach number" -> float
//   "read meas"           <- string: one file, or a file of a numbered
//                            series (as the model files: "sand_0002.vtk"
//                            reads sand_*.vtk) or a '*' pattern, one step
//                            each; -> int Mgeom_change (1 when the
//                            particles move, come or go between the
//                            steps: the measured part then holds the
//                            particles of the measured step at the active
//                            time), int status:
//                            0 read, 2 not opened, 3 not particle data
//   "build measured part" <- int part; -> int status: 0 built, 5 no
//                            measured data read or the number is taken
//   "get userd reader"    -> int 1, int 1, string name, int 0
//   "get userd index"     -> int 1, int the reader's index ("set data type")
//   "get bnd list"        -> int n, n strings
//   "refresh pbuild"      -> int unstructured, int structured [, block]
//   "plot3d_test"         <- string geometry, string path; -> int array of 4
//   "swapbytes"           <- int swap flag                      (no reply)
//   "painfull n3s"        <- int mode                           (no reply)
//   "read error"          -> string: why the last "read casefile", "send
//                            userd files", "read geom" or "read result" was
//                            refused, "" when it was not (this server's own
//                            request, announced after its version)
//   "read notes"          -> string: what the reader said of the files of
//                            the last read that succeeded (cells skipped,
//                            bytes left after the data, a storage other
//                            than the one chosen), one line each, "" when
//                            nothing; said once (this server's own request)
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/ccp.h"
#include "compute/trace_sand.h"
#include "readers/readers.h"
#include "requests/requests.h"
#include "server.h"

namespace {

const int NAME_MAX_BYTES = 4096;  // longest file name taken from the client
const int DESC_BYTES = 79;        // a part description's bytes on the wire
const int BND_BYTES = 16;         // a boundary name's bytes on the wire
const int PART_LIMIT = 4999;      // parts the client can number
const int OPEN_FAILED = 2;
const int READ_FAILED = 3;

// Which file a name led to and when it was last written: a file replaced,
// rewritten or touched since gives another stamp.
struct File_stamp {
  bool known = false;
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  struct timespec mtime = {0, 0};
  bool operator==(const File_stamp &o) const {
    return known && o.known && dev == o.dev && ino == o.ino && size == o.size &&
           mtime.tv_sec == o.mtime.tv_sec && mtime.tv_nsec == o.mtime.tv_nsec;
  }
};

File_stamp stamp_of(const std::string &file) {
  File_stamp s;
  struct stat st;
  if (stat(file.c_str(), &st) != 0) return s;
  s.known = true;
  s.dev = st.st_dev;
  s.ino = st.st_ino;
  s.size = st.st_size;
  s.mtime = st.st_mtim;
  return s;
}

struct Reading_state {
  std::string path;              // "set file path"
  int format = 10;               // "set data type"
  int reader = 0;                // user-defined reader index
  std::vector<int> part_numbers; // "use part numbers"
  std::string geometry;          // file of the last read geometry, path applied
  std::string result;            // PLOT3D: the solution file read with it, path applied
  File_stamp geometry_stamp;     // PLOT3D: the grid file as it was when read
  P3d_settings p3d = {0, 0, 1, 3};
  std::string refusal;           // the reader's reason for the last refused read
  std::vector<std::string> notes;  // what the reader said of the last files read, until asked
  Ds_case_rec measured;          // "read meas": the particles until their part is built
  Sand_series_rec series;        // "read meas": the particles at every measured step
};
Reading_state St;
// The particles of the measured parts built, at every measured step, by
// part number, with the measured step the part now holds; forgotten when
// a geometry is read.
struct Measured_rec {
  Sand_series_rec series;
  size_t shown = 0;  // the step whose particles the held part is
};
std::map<int, Measured_rec> Measured_series;

std::string with_path(const std::string &name) {
  if (name.empty() || name[0] == '/' || St.path.empty()) return name;
  return St.path.back() == '/' ? St.path + name : St.path + "/" + name;
}

bool readable(const std::string &file) { return access(file.c_str(), R_OK) == 0; }

int recv_string(int ch, std::string *out) {
  std::vector<char> buf(NAME_MAX_BYTES);
  int len = 0;
  if (ccrstr_keep(ch, 1, buf.data(), NAME_MAX_BYTES, &len) != 0) return -1;
  out->assign(buf.data(), len < NAME_MAX_BYTES ? len : NAME_MAX_BYTES);
  return 0;
}

// An int length and, when positive, the string.
int recv_name_block(int ch, std::string *out) {
  int len = 0;
  out->clear();
  if (ccrint(ch, 1, &len) != 0) return -1;
  return len > 0 ? recv_string(ch, out) : 0;
}

int send_str(int ch, const std::string &s) { return ccsstr(ch, s.data(), (int)s.size()); }

// The node and element id flags are set for a case read: the server numbers
// each part's nodes and elements 1..n, and the query requests carry those ids.
int send_flags(int ch, int geom_change, int code) {
  const int ids = code == 0 ? 1 : 0;
  for (int v : {geom_change, ids, ids, code})
    if (ccsint(ch, v) != 0) return -1;
  return 0;
}

// 1 when no node of the block is blanked, 0 when all are, 2 when some are.
int iblank_option(const Ds_part_rec &p) {
  if (p.iblank.empty()) return 1;
  size_t zeros = 0;
  for (int v : p.iblank) zeros += v == 0;
  return zeros == 0 ? 1 : zeros == p.iblank.size() ? 0 : 2;
}

int part_kind(const Ds_part_rec &p) { return !p.structured ? 0 : p.iblank.empty() ? 1 : 2; }

int send_counts_and_block(int ch) {
  int nu = 0, ns = 0;
  for (const Ds_part_rec &p : Srv_case.parts) (p.structured ? ns : nu)++;
  if (ccsint(ch, nu) != 0 || ccsint(ch, ns) != 0) return -1;
  int n = nu + ns;
  if (n == 0) return 0;
  std::vector<int> map(n + 1);
  for (int i = 0; i <= n; i++) map[i] = i;
  if (ccsint(ch, n + 1) != 0 || ccsinn(ch, map.data(), n + 1) != 0) return -1;
  int id = 1;
  for (const Ds_part_rec &p : Srv_case.parts) {
    std::string desc = p.name.substr(0, DESC_BYTES);
    int dims[3] = {p.structured ? p.ijk[0] : 0, p.structured ? p.ijk[1] : 0,
                   p.structured ? p.ijk[2] : 0};
    if (ccsint(ch, id++) != 0 || send_str(ch, desc) != 0 || ccsint(ch, part_kind(p)) != 0 ||
        ccsinn(ch, dims, 3) != 0 || ccsint(ch, iblank_option(p)) != 0)
      return -1;
  }
  return 0;
}

// The reader's notes of a case just read, but those of seen (given with an
// earlier read): logged, and kept for "read notes".
void take_notes(const Ds_case_rec &c, const std::vector<std::string> &seen = {}) {
  St.notes.clear();
  for (const std::string &n : c.notes)
    if (std::find(seen.begin(), seen.end(), n) == seen.end()) {
      St.notes.push_back(n);
      srv_log("read note: %s", n.c_str());
    }
}

int send_limit(int ch) {
  int n = (int)Srv_case.parts.size();
  if (n <= PART_LIMIT) return ccsint(ch, 0);
  return ccsint(ch, 1) == 0 && ccsint(ch, n) == 0 ? 0 : -1;
}

// "read geom" of the Case format and the user-defined reader.
int geom_vtk(int ch, bool case_format) {
  std::string err;
  Ds_case_rec c;
  if (read_format(&c, case_format ? READ_CASE : READ_USER_DEFINED, St.geometry, "", P3d_auto, &err) <
          0 ||
      ds_check_coordinates(c, &err) < 0) {
    srv_log("read geom %s -> %s", St.geometry.c_str(), err.c_str());
    St.refusal = err;
    if (ccsint(ch, READ_FAILED) != 0 || (case_format && ccsint(ch, 0) != 0)) return -1;
    return send_flags(ch, 0, READ_FAILED);
  }
  take_notes(c);
  Srv_case = std::move(c);
  srv_log("read geom %s -> %zu parts", St.geometry.c_str(), Srv_case.parts.size());
  if (ccsint(ch, 0) != 0 || send_limit(ch) != 0 || send_counts_and_block(ch) != 0) return -1;
  if (case_format && ccsint(ch, 0) != 0) return -1;
  return send_flags(ch, Srv_case.geometry_changes ? 1 : 0, 0);
}

int geom_plot3d(int ch) {
  int s[4] = {0, 0, 1, 2}, got = 0;
  if (ccrinn_keep(ch, 1, s, 4, &got) != 0) return -1;
  St.p3d = {s[0], s[1], s[2], s[3] + 1};
  std::string err;
  Ds_case_rec c;
  // Taken before the read: a file changed while it is read gets a new stamp.
  St.geometry_stamp = stamp_of(St.geometry);
  if (p3d_read_case(&c, St.geometry, "", St.p3d, &err) < 0 || ds_check_coordinates(c, &err) < 0) {
    int code = readable(St.geometry) ? READ_FAILED : OPEN_FAILED;
    srv_log("read geom %s settings %d %d %d %d -> %s", St.geometry.c_str(), s[0], s[1], s[2], s[3],
            err.c_str());
    St.refusal = err;
    return ccsint(ch, code) == 0 ? send_flags(ch, 0, code) : -1;
  }
  take_notes(c);
  Srv_case = std::move(c);
  srv_log("read geom %s settings %d %d %d %d -> %zu zones", St.geometry.c_str(), s[0], s[1], s[2],
          s[3], Srv_case.parts.size());
  if (ccsint(ch, 0) != 0 || ccsint(ch, (int)Srv_case.parts.size()) != 0) return -1;
  for (const Ds_part_rec &p : Srv_case.parts)
    for (int v : {p.ijk[0] > 0 ? p.ijk[0] : 1, p.ijk[1] > 0 ? p.ijk[1] : 1,
                  p.ijk[2] > 0 ? p.ijk[2] : 1, iblank_option(p)})
      if (ccsint(ch, v) != 0) return -1;
  return send_flags(ch, 0, 0);
}

// A format this server does not read: what the client sends is consumed and
// the read fails with the file-open code in the format's layout.
int geom_unread(int ch, int format) {
  std::string second;
  srv_log("read geom %s format %d -> not read by this server", St.geometry.c_str(), format);
  St.refusal = "this server does not read format " + std::to_string(format);
  switch (format) {
    case 0:
      if (recv_name_block(ch, &second) != 0 || ccsint(ch, OPEN_FAILED) != 0) return -1;
      return send_flags(ch, 0, OPEN_FAILED);
    case 3:
      if (recv_string(ch, &second) != 0 || ccsint(ch, OPEN_FAILED) != 0 || ccsint(ch, 0) != 0)
        return -1;
      return send_flags(ch, 0, OPEN_FAILED);
    case 4:
      if (ccsint(ch, OPEN_FAILED) != 0) return -1;
      return send_flags(ch, 0, OPEN_FAILED);
    case 5:
    case 9:
      if (recv_name_block(ch, &second) != 0) return -1;
      return send_flags(ch, 0, OPEN_FAILED);
    default:
      return send_flags(ch, 0, OPEN_FAILED);
  }
}

}  // namespace

int srv_set_file_path(int ch) {
  if (recv_string(ch, &St.path) != 0) return -1;
  srv_log("set file path %s", St.path.c_str());
  return 0;
}

int srv_swapbytes(int ch) {
  int swap = 0;
  if (ccrint(ch, 1, &swap) != 0) return -1;
  P3d_swap_first = swap == 1;
  srv_log("swapbytes %d", swap);
  return 0;
}

int srv_set_data_type(int ch) {
  if (ccrint(ch, 1, &St.format) != 0) return -1;
  St.reader = 0;
  if (St.format == READ_USER_DEFINED && ccrint(ch, 1, &St.reader) != 0) return -1;
  srv_log("set data type %d reader %d", St.format, St.reader);
  return 0;
}

int srv_use_part_numbers(int ch) {
  St.part_numbers.assign(5000, -1);
  int n = 0;
  if (ccrinn_keep(ch, 1, St.part_numbers.data(), 5000, &n) != 0) return -1;
  int used = 0;
  for (int v : St.part_numbers) used += v != -1;
  srv_log("use part numbers %d entries %d in use", n, used);
  return 0;
}

int srv_read_casefile(int ch) {
  std::string name;
  if (recv_string(ch, &name) != 0) return -1;
  std::string file = with_path(name);
  bool ok = readable(file);
  St.refusal = ok ? "" : file + ": cannot be opened for reading";
  srv_log("read casefile %s -> %s", file.c_str(), ok ? "0" : "-1");
  if (!ok) return ccsint(ch, -1);
  return ccsint(ch, 0) == 0 && send_str(ch, name) == 0 && send_str(ch, "") == 0 ? 0 : -1;
}

int srv_send_userd_files(int ch) {
  std::string geometry, second;
  if (recv_name_block(ch, &geometry) != 0 || recv_name_block(ch, &second) != 0) return -1;
  bool ok = readable(with_path(geometry));
  St.refusal = ok ? "" : with_path(geometry) + ": cannot be opened for reading";
  srv_log("send userd files %s %s -> %s", geometry.c_str(), second.c_str(), ok ? "0" : "-1");
  return ccsint(ch, ok ? 0 : -1);
}

const std::vector<int> &srv_client_part_map() { return St.part_numbers; }

int srv_read_geom(int ch) {
  srv_made_parts_clear();
  Measured_series.clear();
  St.refusal.clear();
  St.notes.clear();
  std::string name;
  int unused = 0;
  if (recv_string(ch, &name) != 0 || ccrint(ch, 1, &unused) != 0 || ccsint(ch, 0) != 0) return -1;
  St.geometry = with_path(name);
  St.result.clear();
  int f = St.format;
  if (f < 0 || f > 30) {
    srv_log("read geom %s format %d -> invalid", name.c_str(), f);
    return 0;
  }
  if (f == READ_CASE || f == READ_USER_DEFINED) return geom_vtk(ch, f == READ_CASE);
  if (f == READ_PLOT3D) return geom_plot3d(ch);
  return geom_unread(ch, f);
}

int srv_read_result(int ch) {
  std::string name;
  if (recv_name_block(ch, &name) != 0) return -1;
  int code = Srv_case.parts.empty() ? -1 : 0;
  St.refusal = code ? "no geometry has been read" : "";
  bool grid_held = false;
  if (code == 0 && St.format == READ_PLOT3D && !name.empty()) {
    std::string err;
    Ds_case_rec c;
    // The grid's zones read with the geometry serve again while the file is
    // as it was then: its values are not read a second time.
    const bool same_grid = Srv_case.format == "PLOT3D" && Srv_case.source == St.geometry &&
                           stamp_of(St.geometry) == St.geometry_stamp;
    code = p3d_read_case(&c, St.geometry, with_path(name), St.p3d, &err,
                         same_grid ? &Srv_case.parts : nullptr) == 0 &&
                   ds_check_coordinates(c, &err) == 0
               ? 0
               : -1;
    grid_held = code == 0 && same_grid && !c.parts.empty() &&
                c.parts[0].x.shares(Srv_case.parts[0].x);
    if (code == 0) {
      // The grid's notes were given with the geometry: those of the solution are new.
      take_notes(c, Srv_case.notes);
      Srv_case = std::move(c);
      St.result = with_path(name);
    }
    if (code != 0) St.refusal = err;
  }
  srv_log("read result %s -> %d%s", name.c_str(), code, grid_held ? " (grid held)" : "");
  int geom_change = code == 0 && Srv_case.geometry_changes ? 1 : 0;
  return ccsint(ch, geom_change) == 0 && ccsint(ch, code) == 0 ? 0 : -1;
}

void srv_set_refusal(const std::string &why) { St.refusal = why; }

int srv_read_error(int ch) {
  srv_log("read error -> %s", St.refusal.c_str());
  return ccsstr(ch, St.refusal.c_str(), (int)St.refusal.size() + 1);
}

int srv_read_notes(int ch) {
  std::string text;
  for (const std::string &n : St.notes) text += (text.empty() ? "" : "\n") + n;
  St.notes.clear();
  srv_log("read notes -> %s", text.c_str());
  return ccsstr(ch, text.c_str(), (int)text.size() + 1);
}

int srv_get_free_mach_number(int ch) {
  int v = ds_find_var(Srv_case, "FreeMach");
  float mach = v >= 0 && !Srv_case.vars[v].constants.empty() ? Srv_case.vars[v].constants[0] : 0.0f;
  srv_log("get free mach number -> %g", mach);
  return ccsflt(ch, mach);
}

// Measured data is a legacy VTK file of points (polygonal data with
// VERTICES), or a numbered series of them: every point is a particle, its
// point data the particle's values. The part built of them holds the
// particles of the first step, whose values serve every step of the case;
// the particles at every measured step are kept by part number
// (Measured_series) for their traces.
namespace {

// Why a read case is no particle data, or "" when it is. A later step of a
// series may hold no particle (all have gone).
std::string not_particles(const Ds_case_rec &m, bool need_points = true) {
  for (const Ds_part_rec &p : m.parts) {
    if (p.structured) return "a structured grid is no set of particles";
    for (unsigned char t : p.elem_type)
      if (t != DS_POINT)
        return std::string("it holds ") + Ds_elem_types[t].name + " elements, not points alone";
  }
  size_t n = 0;
  for (const Ds_part_rec &p : m.parts) n += p.x.size();
  return n || !need_points ? "" : "it holds no points";
}

// The particles at each step of the measured case m: carrying its node
// scalars and vectors. "" or why a step cannot be read or is no particle
// data.
std::string series_of(const Ds_case_rec &m, Sand_series_rec *s) {
  *s = Sand_series_rec();
  for (const Ds_var_rec &v : m.vars)
    if (v.where == DS_AT_NODES && (v.kind == DS_SCALAR || v.kind == DS_VECTOR)) {
      s->names.push_back(v.name);
      s->widths.push_back(ds_var_components(v.kind));
      s->vars.push_back(-1);
    }
  for (size_t step = 0; step < std::max<size_t>(1, m.times.size()); step++) {
    const float time = step < m.times.size() ? m.times[step] : 0.0f;
    if (step == 0 || !m.read_step) {
      sand_add_step(s, m, time, Srv_undefined);
      continue;
    }
    Ds_case_rec one;
    std::string err;
    if (m.read_step((int)step, &one, &err) < 0) return err;
    if (!(err = not_particles(one, false)).empty())
      return (step < m.files.size() ? m.files[step] : m.source) + ": " + err;
    sand_add_step(s, one, time, Srv_undefined);
  }
  return "";
}

// Whether the particles of the series move, come or go between its steps:
// the measured geometry then changes over time.
bool series_moves(const Sand_series_rec &s) {
  for (size_t k = 1; k < s.steps.size(); k++)
    if (s.steps[k].xyz != s.steps[0].xyz) return true;
  return false;
}

// The measured step of the series at time t: the last one at or before it
// (the first before them all).
size_t measured_step_at(const Sand_series_rec &s, float t) {
  size_t k = 0;
  while (k + 1 < s.steps.size() && s.steps[k + 1].time <= t) k++;
  return k;
}

// Makes the held measured part p the particles of step k of the series:
// one point element per particle, with the values they carry there, the
// same at every step of the case (as the part is at each one). Values of a
// variable the series does not carry are dropped: they were of the
// particles of another step.
void show_measured_step(Ds_part_rec *p, const Sand_series_rec &s, size_t k) {
  const Sand_step_rec &st = s.steps[k];
  const int n = (int)st.ids.size();
  Ds_coords *to[3] = {&p->x, &p->y, &p->z};
  for (int a = 0; a < 3; a++) {
    Ds_floats &v = to[a]->edit();
    v.resize(n);
    for (int i = 0; i < n; i++) v[i] = st.xyz[3 * (size_t)i + a];
  }
  p->elem_type.assign(n, DS_POINT);
  p->elem_off.resize(n + 1);
  p->elem_conn.resize(n);
  for (int i = 0; i <= n; i++) p->elem_off[i] = i;
  for (int i = 0; i < n; i++) p->elem_conn[i] = i;
  size_t per = 0;
  for (int w : s.widths) per += (size_t)w;
  std::vector<bool> carried(p->values.size(), false);
  size_t offset = 0;
  for (size_t j = 0; j < s.names.size(); offset += (size_t)s.widths[j], j++) {
    const int id = s.vars[j];
    if (id < 0 || (size_t)id >= p->values.size()) continue;
    carried[id] = true;
    Ds_floats data((size_t)s.widths[j] * n);
    for (int c = 0; c < s.widths[j]; c++)
      for (int i = 0; i < n; i++) data[(size_t)c * n + i] = st.values[(size_t)i * per + offset + c];
    const Ds_values every(std::move(data));
    for (Ds_field_rec &f : p->values[id]) f.data = every;
  }
  for (size_t id = 0; id < p->values.size(); id++)
    if (!carried[id]) p->values[id].clear();
  ds_part_changed(p);
}

// The particles of the measured case as one part of the held case: one
// point element per particle, and the node variables of the file as
// variables of the case, defined at each of its steps. Each variable's
// name and range go to values, in the file's order; the names of variables
// that clash with a case variable of another kind go to skipped; the
// series' carried variables get their ids in the case.
Ds_part_rec particles_part(const Ds_case_rec &m, int number, std::string *values,
                           std::string *skipped, Sand_series_rec *series) {
  Ds_part_rec out;
  out.number = number;
  out.name = "Measured/Particle";
  for (const Ds_part_rec &p : m.parts) {
    const Ds_coords *from[3] = {&p.x, &p.y, &p.z};
    Ds_coords *to[3] = {&out.x, &out.y, &out.z};
    for (int a = 0; a < 3; a++) {
      Ds_floats &v = to[a]->edit();
      v.insert(v.end(), from[a]->begin(), from[a]->end());
    }
  }
  int n = (int)out.x.size();
  out.elem_type.assign(n, DS_POINT);
  out.elem_off.resize(n + 1);
  out.elem_conn.resize(n);
  for (int i = 0; i <= n; i++) out.elem_off[i] = i;
  for (int i = 0; i < n; i++) out.elem_conn[i] = i;
  int steps = std::max<int>(1, (int)Srv_case.times.size());
  for (size_t v = 0; v < m.vars.size(); v++) {
    const Ds_var_rec &mv = m.vars[v];
    if (mv.where != DS_AT_NODES) continue;
    int id = ds_add_var(&Srv_case, mv.name, mv.kind, mv.where);
    if (id < 0) {
      *skipped += (skipped->empty() ? "" : ", ") + mv.name;
      continue;
    }
    for (size_t k = 0; k < series->names.size(); k++)
      if (series->names[k] == mv.name) series->vars[k] = id;
    // Component-major on each part: gathered component by component.
    int comps = ds_var_components(mv.kind);
    Ds_floats data((size_t)comps * n);
    size_t at = 0;
    for (const Ds_part_rec &p : m.parts) {
      const Ds_field_rec *f = ds_field_if(p, (int)v, 0);
      size_t pn = p.x.size();
      for (int c = 0; c < comps; c++)
        for (size_t i = 0; i < pn; i++)
          data[c * n + at + i] = f && f->data.size() == comps * pn ? f->data[c * pn + i] : 0.0f;
      at += pn;
    }
    auto mm = std::minmax_element(data.begin(), data.end());
    char range[64];
    snprintf(range, sizeof range, " %g..%g", data.empty() ? 0.0f : *mm.first,
             data.empty() ? 0.0f : *mm.second);
    *values += " " + mv.name + range;
    const Ds_values every(std::move(data));  // one array for every step
    for (int s = 0; s < steps; s++) {
      ds_field(&out, id, s)->data = every;
      ds_var_defined_at(&Srv_case.vars[id], s);
    }
  }
  return out;
}

}  // namespace

int srv_read_meas(int ch) {
  std::string name;
  if (recv_string(ch, &name) != 0) return -1;
  std::string file = with_path(name), err;
  St.measured = Ds_case_rec();
  St.series = Sand_series_rec();
  int status = 0;
  Ds_case_rec m;
  if (!readable(file)) {
    status = OPEN_FAILED;
    err = file + ": cannot be opened for reading";
  } else if (vtk_read_case(&m, file, &err) < 0) {
    status = READ_FAILED;
  } else if (!(err = not_particles(m)).empty()) {
    status = READ_FAILED;
    err = file + ": no particle data: " + err;
  } else if (!(err = series_of(m, &St.series)).empty()) {
    status = READ_FAILED;
  } else {
    St.measured = std::move(m);
  }
  St.refusal = err;
  // Particles that move between the measured steps are fetched again by
  // the client at each change of time.
  const int moves = status == 0 && series_moves(St.series) ? 1 : 0;
  if (status)
    srv_log("read meas %s -> %d: %s", file.c_str(), status, err.c_str());
  else
    srv_log("read meas %s -> 0\nread meas: %zu measured steps, geometry change %d", file.c_str(),
            St.series.steps.size(), moves);
  return ccsint(ch, moves) == 0 && ccsint(ch, status) == 0 ? 0 : -1;
}

int srv_build_measured_part(int ch) {
  const int NOT_BUILT = 5, NUMBER_LIMIT = 5000;
  int number = 0;
  if (ccrint(ch, 1, &number) != 0) return -1;
  bool taken = false;
  for (const Ds_part_rec &p : Srv_made_parts) taken = taken || p.number == number;
  if (St.measured.parts.empty() || number < 1 || number >= NUMBER_LIMIT || taken) {
    srv_log("build measured part %d -> 5 (%s)", number,
            St.measured.parts.empty() ? "no measured data read" : "number refused");
    return ccsint(ch, NOT_BUILT);
  }
  std::string values, skipped;
  Ds_part_rec part = particles_part(St.measured, number, &values, &skipped, &St.series);
  srv_log("build measured part %d -> 0: %d particles;%s%s%s", number, ds_node_count(part),
          values.empty() ? " no values" : values.c_str(), skipped.empty() ? "" : "; skipped ",
          skipped.c_str());
  St.measured = Ds_case_rec();
  Measured_rec &m = Measured_series[number];
  m.series = std::move(St.series);
  m.shown = 0;
  St.series = Sand_series_rec();
  srv_hold_made_part(std::move(part));
  // Built at a later time than the series' first step: the particles of then.
  srv_measured_follow_time(srv_active_time_now());
  return ccsint(ch, 0);
}

int srv_get_userd_reader(int ch) {
  srv_log("get userd reader -> %s", Vtk_reader_name);
  return ccsint(ch, 1) == 0 && ccsint(ch, 1) == 0 && send_str(ch, Vtk_reader_name) == 0 &&
                 ccsint(ch, 0) == 0
             ? 0
             : -1;
}

// The index of the user-defined reader in use: the one set by "set data type".
int srv_get_userd_index(int ch) {
  srv_log("get userd index -> %d", St.reader);
  return ccsint(ch, 1) == 0 && ccsint(ch, St.reader) == 0 ? 0 : -1;
}

int srv_get_bnd_list(int ch) {
  std::set<int> values;
  for (const Ds_part_rec &p : Srv_case.parts)
    for (int v : p.iblank) values.insert(v);
  srv_log("get bnd list -> %zu", values.size());
  if (ccsint(ch, (int)values.size()) != 0) return -1;
  for (int v : values) {
    std::string name = ("iblank " + std::to_string(v)).substr(0, BND_BYTES);
    if (send_str(ch, name) != 0) return -1;
  }
  return 0;
}

int srv_refresh_pbuild(int ch) {
  srv_log("refresh pbuild -> %zu parts", Srv_case.parts.size());
  return send_counts_and_block(ch);
}

int srv_plot3d_test(int ch) {
  std::string geometry, path;
  if (recv_string(ch, &geometry) != 0 || recv_string(ch, &path) != 0) return -1;
  std::string keep = St.path;
  St.path = path;
  std::string file = with_path(geometry);
  St.path = keep;
  int s[4] = {0, 0, 1, 2};
  P3d_settings judged;
  std::string err;
  if (p3d_judge(file, &judged, &err) == 0) {
    s[0] = judged.iblanked;
    s[1] = judged.multi;
    s[2] = judged.read_as;
    s[3] = judged.dims - 1;
  }
  srv_log("plot3d_test %s -> %d %d %d %d", file.c_str(), s[0], s[1], s[2], s[3]);
  return ccsinn(ch, s, 4);
}

int srv_painfull_n3s(int ch) {
  int mode = 0;
  if (ccrint(ch, 1, &mode) != 0) return -1;
  srv_log("painfull n3s %d", mode);
  return 0;
}

namespace {

// The measured record of the held part number, null when the number is no
// measured part held (it may since have been given to another part).
Measured_rec *measured_of(int number) {
  auto at = Measured_series.find(number);
  const Ds_part_rec *p = held_part(number);
  if (at == Measured_series.end() || !p || at->second.shown >= at->second.series.steps.size() ||
      p->name != "Measured/Particle" ||
      ds_node_count(*p) != (int)at->second.series.steps[at->second.shown].ids.size())
    return nullptr;
  return &at->second;
}

}  // namespace

const Sand_series_rec *srv_measured_series(int number) {
  const Measured_rec *m = measured_of(number);
  return m ? &m->series : nullptr;
}

void srv_measured_follow_time(float t) {
  for (auto &kv : Measured_series) {
    Measured_rec *m = measured_of(kv.first);
    if (!m) continue;
    const size_t k = measured_step_at(m->series, t);
    if (k == m->shown) continue;
    show_measured_step(held_part(kv.first), m->series, k);
    m->shown = k;
    srv_log("measured part %d: step %zu, %zu particles", kv.first, k,
            m->series.steps[k].ids.size());
  }
}

std::vector<int> srv_measured_numbers() {
  std::vector<int> out;
  for (const auto &m : Measured_series)
    if (srv_measured_series(m.first)) out.push_back(m.first);
  return out;
}

void srv_reading_archive(Srv_archive *a) {
  a->push_back({"path", St.path});
  a->push_back({"format", std::to_string(St.format) + " " + std::to_string(St.reader)});
  a->push_back({"p3d", std::to_string(St.p3d.iblanked) + " " + std::to_string(St.p3d.multi) +
                           " " + std::to_string(St.p3d.read_as) + " " +
                           std::to_string(St.p3d.dims)});
  a->push_back({"geometry", St.geometry});
  a->push_back({"result", St.result});
  if (St.geometry.empty() && Srv_opts.data) {
    a->push_back({"data", Srv_opts.data});
    a->push_back({"data result", Srv_opts.result ? Srv_opts.result : ""});
  }
  for (size_t i = 0; i < St.part_numbers.size(); i++)
    if (St.part_numbers[i] != -1)
      a->push_back({"number", std::to_string(i) + " " + std::to_string(St.part_numbers[i])});
}

bool srv_reading_unarchive(const Srv_archive &a, std::string *err) {
  Reading_state s;
  std::string data, data_result;
  for (const auto &[key, v] : a) {
    int n[4], got = 0;
    if (key == "path") s.path = v;
    else if (key == "geometry") s.geometry = v;
    else if (key == "result") s.result = v;
    else if (key == "data") data = v;
    else if (key == "data result") data_result = v;
    else if (key == "format") {
      if (sscanf(v.c_str(), "%d %d%n", &n[0], &n[1], &got) != 2 || got != (int)v.size()) {
        *err = "a wrong format line: " + v;
        return false;
      }
      s.format = n[0], s.reader = n[1];
    } else if (key == "p3d") {
      if (sscanf(v.c_str(), "%d %d %d %d%n", &n[0], &n[1], &n[2], &n[3], &got) != 4 ||
          got != (int)v.size()) {
        *err = "wrong PLOT3D settings: " + v;
        return false;
      }
      s.p3d = {n[0], n[1], n[2], n[3]};
    } else if (key == "number") {
      if (sscanf(v.c_str(), "%d %d%n", &n[0], &n[1], &got) != 2 || got != (int)v.size() ||
          n[0] < 0 || n[0] >= 5000) {
        *err = "a wrong part number line: " + v;
        return false;
      }
      if (s.part_numbers.empty()) s.part_numbers.assign(5000, -1);
      s.part_numbers[n[0]] = n[1];
    }
  }
  Ds_case_rec c;
  if (!s.geometry.empty()) {
    int rc = -1;
    if (s.format == READ_PLOT3D) rc = p3d_read_case(&c, s.geometry, s.result, s.p3d, err);
    else if (s.format == READ_CASE || s.format == READ_USER_DEFINED)
      rc = read_format(&c, s.format, s.geometry, "", P3d_auto, err);
    else *err = "this server does not read format " + std::to_string(s.format);
    if (rc < 0 || ds_check_coordinates(c, err) < 0) return false;
  } else if (!data.empty() &&
             (read_dataset(&c, data, data_result, err) < 0 || ds_check_coordinates(c, err) < 0)) {
    return false;
  }
  St = std::move(s);
  Srv_case = std::move(c);
  Measured_series.clear();
  srv_made_parts_clear();
  return true;
}
