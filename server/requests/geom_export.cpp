// Geometry export, the animation bracket and the computed order.
//
//   "write_geom"          <- string prefix (with its NUL); int array of the
//                            part numbers kept; int binary; float largest
//                            file in MB (0 or less: no limit); int single
//                            file; int steps
//                         -> int -1 refused (no part held, steps outside
//                            1..10000, an empty prefix or one whose folder
//                            is not there: the request ends), else 0
//                         <- float array of the steps' times; one string
//                            per part, its name
//                         -> int 1 written, -1 failed (a time outside the
//                            case's steps, a file that cannot be written),
//                            17 a file would be larger than the limit
//                            (no file is left then); a refusal or
//                            failure is said on stderr and answers the
//                            next "read error" (naming the file and what
//                            stands in its place, or the missing folder)
//                            One legacy VTK file per time, PREFIX_0000.vtk,
//                            PREFIX_0001.vtk, ...: an unstructured grid of
//                            the parts at the step nearest the time (a
//                            block's cells as hexahedra, quadrilaterals or
//                            bars), a cell array "part" (1, 2, ... in list
//                            order) with "part_names" (the names sent), the
//                            time as TIME, the variables every part holds
//                            values of (point and cell data; a complex one
//                            as NAME_re and NAME_im; constants as field
//                            data) - what this server reads back as a
//                            series of the same parts and values
//   "front animate on"    no reply: the client is about to step through
//   "front animate off"   times for an animation, or has done so. Logged
//                         only: each step is read when asked for, whether
//                         or not an animation runs
//   "send computed order" -> int n; when n > 0: int array of n ids, int
//                            array of n kinds (-3 a derived part by its
//                            number, else a computed variable by its id,
//                            as the dependency requests code them), each
//                            after what it is made from; at most 5900
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "base/ccp.h"
#include "base/whole_file.h"
#include "compute/compute.h"
#include "model/computed.h"
#include "requests/query_fields.h"
#include "requests/requests.h"
#include "server.h"

namespace {

const int MAX_STEPS = 10000;      // times of one export
const int MAX_PREFIX = 4096;      // bytes of a prefix
const int MAX_NAME = 4096;        // bytes of a part name
const int ORDER_MAX = 5900;       // entries of the computed order

// VTK cell type of each element type, and which model corner goes at each
// of the format's places (the format's wedge base faces away from its top).
struct Vtk_out_rec {
  int vtk;
  signed char order[8];
};
const Vtk_out_rec Vtk_out[DS_ELEM_TYPES] = {
    {1, {0}},                      // point
    {3, {0, 1}},                   // bar2
    {3, {0, 1}},                   // bar3: its corners
    {5, {0, 1, 2}},                // tria3
    {5, {0, 1, 2}},                // tria6
    {9, {0, 1, 2, 3}},             // quad4
    {9, {0, 1, 2, 3}},             // quad8
    {10, {0, 1, 2, 3}},            // tetra4
    {10, {0, 1, 2, 3}},            // tetra10
    {14, {0, 1, 2, 3, 4}},         // pyramid5
    {14, {0, 1, 2, 3, 4}},         // pyramid13
    {13, {0, 2, 1, 3, 5, 4}},      // penta6
    {13, {0, 2, 1, 3, 5, 4}},      // penta15
    {12, {0, 1, 2, 3, 4, 5, 6, 7}},  // hexa8
    {12, {0, 1, 2, 3, 4, 5, 6, 7}},  // hexa20
    {7, {0}},                      // n-sided: as it is
};

// An array name as the format carries it: blanks, '%' and other bytes
// outside the printable range as %XX.
std::string vtk_name(const std::string &name) {
  std::string out;
  for (unsigned char ch : name) {
    if (ch <= ' ' || ch == '%' || ch > '~') {
      char hex[4];
      snprintf(hex, sizeof hex, "%%%02X", ch);
      out += hex;
    } else {
      out += (char)ch;
    }
  }
  return out.empty() ? "unnamed" : out;
}

// The bytes of one file, written as text or big-endian binary.
class Vtk_writer {
 public:
  explicit Vtk_writer(bool binary) : binary_(binary) {}
  void line(const std::string &s) { out_ += s + "\n"; }
  void ints(const std::vector<int> &v, int per_line) {
    if (binary_) {
      for (int x : v) word((uint32_t)x);
      out_ += "\n";
      return;
    }
    for (size_t i = 0; i < v.size(); i++) {
      out_ += std::to_string(v[i]);
      out_ += (i + 1) % per_line == 0 || i + 1 == v.size() ? "\n" : " ";
    }
  }
  void floats(const std::vector<float> &v, int per_line) {
    if (binary_) {
      for (float x : v) {
        uint32_t w;
        memcpy(&w, &x, 4);
        word(w);
      }
      out_ += "\n";
      return;
    }
    char buf[32];
    for (size_t i = 0; i < v.size(); i++) {
      snprintf(buf, sizeof buf, "%.9g", v[i]);
      out_ += buf;
      out_ += (i + 1) % per_line == 0 || i + 1 == v.size() ? "\n" : " ";
    }
  }
  const std::string &bytes() const { return out_; }

 private:
  void word(uint32_t w) {
    const char b[4] = {(char)(w >> 24), (char)(w >> 16), (char)(w >> 8), (char)w};
    out_.append(b, 4);
  }
  bool binary_;
  std::string out_;
};

// A variable every kept part holds at the step: its id and the fields.
struct Export_var_rec {
  int id;
  std::vector<const float *> fields;  // one per part, component-major
};

// The element lists of the parts as the file holds them: per element its
// VTK type and corners (numbered over all parts' nodes), and its part.
void file_cells(const std::vector<const Ds_part_rec *> &parts, std::vector<int> *cells,
                std::vector<int> *types, std::vector<int> *part_of, int *entries) {
  int base = 0;
  *entries = 0;
  std::vector<int> nodes, kept;
  for (size_t k = 0; k < parts.size(); k++) {
    const Ds_part_rec &p = *parts[k];
    kept.clear();
    if (p.cut) ds_kept_cells(p, &kept);
    const int elems = ds_elem_count(p);
    for (int e = 0; e < elems; e++) {
      const int t = probe_element_nodes(p, e, kept, &nodes);
      const Vtk_out_rec &o = Vtk_out[t];
      cells->push_back((int)nodes.size());
      for (size_t i = 0; i < nodes.size(); i++)
        cells->push_back(base + nodes[o.vtk == 7 || i >= 8 ? i : (size_t)o.order[i]]);
      types->push_back(o.vtk);
      part_of->push_back((int)k + 1);
      *entries += 1 + (int)nodes.size();
    }
    base += ds_node_count(p);
  }
}

// The values of one variable over all the parts' nodes (or elements), as
// tuples of comps, taking components from..from+comps of each field.
std::vector<float> tuples(const Export_var_rec &v, const std::vector<const Ds_part_rec *> &parts,
                          bool at_nodes, int from, int comps) {
  std::vector<float> out;
  for (size_t k = 0; k < parts.size(); k++) {
    const size_t n = at_nodes ? (size_t)ds_node_count(*parts[k]) : (size_t)ds_elem_count(*parts[k]);
    const float *d = v.fields[k];
    for (size_t i = 0; i < n; i++)
      for (int c = 0; c < comps; c++) out.push_back(d[(size_t)(from + c) * n + i]);
  }
  return out;
}

void write_var(Vtk_writer *w, const std::string &name, int comps, const std::vector<float> &values) {
  const std::string n = vtk_name(name);
  if (comps == 1) {
    w->line("SCALARS " + n + " float 1");
    w->line("LOOKUP_TABLE default");
  } else {
    w->line((comps == 3 ? "VECTORS " : "TENSORS ") + n + " float");
  }
  w->floats(values, comps);
}

// The variables of one place (nodes or elements) into the file.
void write_vars(Vtk_writer *w, const std::vector<Export_var_rec> &vars,
                const std::vector<const Ds_part_rec *> &parts, bool at_nodes) {
  for (const Export_var_rec &v : vars) {
    const Ds_var_rec &r = Srv_case.vars[v.id];
    if ((r.where == DS_AT_NODES) != at_nodes) continue;
    switch (r.kind) {
      case DS_SCALAR: write_var(w, r.name, 1, tuples(v, parts, at_nodes, 0, 1)); break;
      case DS_VECTOR: write_var(w, r.name, 3, tuples(v, parts, at_nodes, 0, 3)); break;
      case DS_TENSOR: write_var(w, r.name, 9, tuples(v, parts, at_nodes, 0, 9)); break;
      case DS_COMPLEX_SCALAR:
        write_var(w, r.name + "_re", 1, tuples(v, parts, at_nodes, 0, 1));
        write_var(w, r.name + "_im", 1, tuples(v, parts, at_nodes, 1, 1));
        break;
      case DS_COMPLEX_VECTOR:
        write_var(w, r.name + "_re", 3, tuples(v, parts, at_nodes, 0, 3));
        write_var(w, r.name + "_im", 3, tuples(v, parts, at_nodes, 3, 3));
        break;
      default: break;
    }
  }
}

// The file of the parts at the step present, at time t.
std::string step_file(const std::vector<const Ds_part_rec *> &parts, const std::vector<std::string> &names,
                      int step, float t, bool binary) {
  std::deque<Ds_field_rec> scratch;
  std::vector<Export_var_rec> vars;
  std::vector<int> constants;
  for (int id = 0; id < (int)Srv_case.vars.size(); id++) {
    const Ds_var_rec &r = Srv_case.vars[id];
    if (!qry_var_ok(id) || r.computed == 2) continue;
    if (r.kind == DS_CONSTANT) {
      if ((size_t)step < r.constants.size() &&
          std::find(r.steps.begin(), r.steps.end(), step) != r.steps.end())
        constants.push_back(id);
      continue;
    }
    Export_var_rec v{id, {}};
    for (const Ds_part_rec *p : parts) {
      Probe_field_rec f = qry_field(*p, id, step, &scratch);
      if (f.comps == 0) break;
      v.fields.push_back(f.data);
    }
    if (v.fields.size() == parts.size() && !parts.empty()) vars.push_back(v);
  }
  Vtk_writer w(binary);
  w.line("# vtk DataFile Version 3.0");
  w.line("quivane7 geometry");
  w.line(binary ? "BINARY" : "ASCII");
  w.line("DATASET UNSTRUCTURED_GRID");
  w.line("FIELD FieldData " + std::to_string(2 + constants.size()));
  w.line("TIME 1 1 float");
  w.floats({t}, 1);
  for (int id : constants) {
    w.line(vtk_name(Srv_case.vars[id].name) + " 1 1 float");
    w.floats({Srv_case.vars[id].constants[step]}, 1);
  }
  w.line("part_names 1 " + std::to_string(names.size()) + " string");
  for (std::string n : names) {
    std::replace(n.begin(), n.end(), '\n', ' ');
    w.line(n);
  }
  std::vector<float> xyz;
  for (const Ds_part_rec *p : parts)
    for (int i = 0; i < ds_node_count(*p); i++) {
      xyz.push_back(p->x[i]);
      xyz.push_back(p->y[i]);
      xyz.push_back(p->z[i]);
    }
  w.line("POINTS " + std::to_string(xyz.size() / 3) + " float");
  w.floats(xyz, 3);
  std::vector<int> cells, types, part_of;
  int entries = 0;
  file_cells(parts, &cells, &types, &part_of, &entries);
  w.line("CELLS " + std::to_string(types.size()) + " " + std::to_string(entries));
  if (binary) {
    w.ints(cells, 1);
  } else {
    for (size_t at = 0; at < cells.size(); at += cells[at] + 1)
      w.ints(std::vector<int>(cells.begin() + at, cells.begin() + at + cells[at] + 1), cells[at] + 1);
  }
  w.line("CELL_TYPES " + std::to_string(types.size()));
  w.ints(types, 1);
  w.line("CELL_DATA " + std::to_string(types.size()));
  w.line("SCALARS part int 1");
  w.line("LOOKUP_TABLE default");
  w.ints(part_of, 1);
  write_vars(&w, vars, parts, false);
  w.line("POINT_DATA " + std::to_string(xyz.size() / 3));
  write_vars(&w, vars, parts, true);
  return w.bytes();
}

// The step whose values serve time t: the nearest; -1 outside the steps.
int step_at(float t) {
  const std::vector<float> &times = Srv_case.times;
  if (times.empty() || !std::isfinite(t)) return -1;
  const double eps = 1e-6 * std::max({1.0, std::fabs((double)times.front()), std::fabs((double)times.back())});
  if (t < times.front() - eps || t > times.back() + eps) return -1;
  int best = 0;
  for (int s = 1; s < (int)times.size(); s++)
    if (std::fabs(times[s] - t) < std::fabs(times[best] - t)) best = s;
  return best;
}

bool folder_exists(const std::string &prefix) {
  const size_t slash = prefix.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : prefix.substr(0, slash);
  struct stat st;
  return stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The file appears whole or not at all: a failed write leaves nothing; why
// names the file and what went wrong (a FIFO, a directory ... in its place).
bool write_file(const std::string &path, const std::string &bytes, std::string *why) {
  return write_whole_file(path, bytes, why) == 0;
}

// A failed export is said on standard error and kept for the client, which
// asks for it ("read error") to show it.
void refuse_export(const std::string &why) {
  const std::string text = "The geometry cannot be written: " + why;
  fprintf(stderr, "quivane7.server: %s\n", text.c_str());
  srv_set_refusal(text);
}

}  // namespace

int srv_write_geom(int ch) {
  char prefix[MAX_PREFIX + 1];
  int len = 0, got = 0, binary = 0, single = 0, count = 0;
  float max_mb = 0;
  bool ok = true;
  if (ccrstr(ch, 1, prefix, MAX_PREFIX, &len) != 0) {
    if (ccbroken(ch)) return -1;
    ok = false;
    len = 0;
  }
  while (len > 0 && prefix[len - 1] == '\0') len--;
  prefix[len] = '\0';
  std::vector<int> numbers(QRY_MAX_PARTS);
  if (ccrinn_keep(ch, 1, numbers.data(), QRY_MAX_PARTS, &got) != 0) return -1;
  ok = ok && got >= 0 && got <= QRY_MAX_PARTS;
  numbers.resize(ok ? got : 0);
  if (ccrint(ch, 1, &binary) != 0 || ccrflt(ch, 1, &max_mb) != 0 || ccrint(ch, 1, &single) != 0 ||
      ccrint(ch, 1, &count) != 0)
    return -1;
  const std::string pre(prefix, strnlen(prefix, len));
  bool held = !numbers.empty();
  for (int n : numbers) held = held && held_part(n) != nullptr;
  if (!ok || !held || count < 1 || count > MAX_STEPS || pre.empty() || !folder_exists(pre) ||
      Srv_case.times.empty()) {
    refuse_export(!ok || pre.empty()       ? std::string("no file prefix was given.")
                  : !folder_exists(pre)    ? "the folder of '" + pre + "' does not exist."
                  : !held                  ? std::string("no part to write is held.")
                                           : std::string("no time step to write."));
    srv_log("write_geom %s: %zu parts, %d steps -> refused", pre.c_str(), numbers.size(), count);
    return ccsint(ch, -1) == 0 ? 0 : -1;
  }
  if (ccsint(ch, 0) != 0) return -1;
  std::vector<float> times(count);
  int nt = 0;
  bool times_ok = true;
  if (ccrfln(ch, 1, times.data(), count, &nt) != 0) {
    if (ccbroken(ch)) return -1;
    times_ok = false;
  }
  times_ok = times_ok && nt == count;
  std::vector<std::string> names;
  for (size_t k = 0; k < numbers.size(); k++) {
    std::vector<char> name(MAX_NAME + 1);
    int nl = 0;
    if (ccrstr(ch, 1, name.data(), MAX_NAME, &nl) != 0) {
      if (ccbroken(ch)) return -1;
      nl = 0;
    }
    names.emplace_back(name.data(), strnlen(name.data(), std::max(0, nl)));
  }
  std::vector<int> steps;
  for (int k = 0; times_ok && k < count; k++) {
    steps.push_back(step_at(times[k]));
    times_ok = steps.back() >= 0;
  }
  if (!times_ok) {
    refuse_export("a time asked for lies outside the case's steps.");
    srv_log("write_geom %s: a time outside the steps -> -1", pre.c_str());
    return ccsint(ch, -1) == 0 ? 0 : -1;
  }
  const double limit = std::isfinite(max_mb) && max_mb > 0 ? max_mb * 1048576.0 : -1;
  std::vector<std::string> written;
  int status = 1;
  for (int k = 0; k < count && status == 1; k++) {
    if (srv_load_step(steps[k]) != 0) {
      refuse_export("step " + std::to_string(steps[k]) + " could not be read.");
      status = -1;
      break;
    }
    std::vector<const Ds_part_rec *> parts;
    for (int n : numbers) {
      srv_made_values(n);
      if (const Ds_part_rec *p = held_part(n)) parts.push_back(p);
    }
    const std::string bytes = step_file(parts, names, steps[k], times[k], binary != 0);
    if (limit >= 0 && (double)bytes.size() > limit) {
      status = 17;
      break;
    }
    char suffix[32];
    snprintf(suffix, sizeof suffix, "_%04d.vtk", k);
    const std::string path = pre + suffix;
    std::string why;
    if (!write_file(path, bytes, &why)) {
      refuse_export(why);
      status = -1;
      break;
    }
    written.push_back(path);
  }
  if (Srv_case.geometry_changes) srv_load_step(srv_current_step());  // the current parts back
  if (status != 1)
    for (const std::string &f : written) unlink(f.c_str());
  srv_log("write_geom %s: %zu parts, %d steps, %s%s -> %d", pre.c_str(), numbers.size(), count,
          binary ? "binary" : "ascii", single ? ", single file" : "", status);
  return ccsint(ch, status) == 0 ? 0 : -1;
}

int srv_front_animate_on(int) {
  srv_log("front animate on");
  return 0;
}

int srv_front_animate_off(int) {
  srv_log("front animate off");
  return 0;
}

int srv_send_computed_order(int ch) {
  std::vector<Ds_dep_item> order = ds_calc_order(Srv_case, *srv_calc());
  if ((int)order.size() > ORDER_MAX) order.resize(ORDER_MAX);
  std::vector<int> ids, kinds;
  for (const Ds_dep_item &i : order) {
    ids.push_back(i.id);
    kinds.push_back(i.kind);
  }
  srv_log("send computed order -> %zu", ids.size());
  if (ccsint(ch, (int)ids.size()) != 0) return -1;
  if (ids.empty()) return 0;
  return ccsinn(ch, ids.data(), (int)ids.size()) == 0 && ccsinn(ch, kinds.data(), (int)kinds.size()) == 0
             ? 0
             : -1;
}
