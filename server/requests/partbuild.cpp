// Requests with which the client's part builders have parts made from the
// parts the case's files offer (the ids of the part-build block: position
// in the model + 1). A made part is a real part of the model, held beside
// the offered ones under the client's number: an unstructured offer gives a
// copy of its part; a structured one the nodes of an IJK range with its
// steps and the cells of a domain (1 inside: no node blanked; 0 outside:
// some node blanked; any other value all).
//
//   "create quivane parts" <- n, kind, int array ids[n]; kind != 0: per id
//                             int array range[9], domain
//                          -> m, [int array numbers[m], int array ids[m]], status
//   "create userd parts"   as above -> m, [int array numbers[m]], status
//   "create plot3d part"   <- number, int array range[9], int 1 -> status
//                          <- int array {zone}, domain -> status
//   "create estet part"    <- number, int array range[9], domain -> 5
//   "create n3s part"      <- number, selector, n[, int array codes] -> 5
//   "stop n3s parts"       -> 0; "stop estet|plot3d|quivane|userd parts"
//   "update struct parts"  <- n, int array numbers, int array range[9] -> 1/0
//   "orig avail scalars"   -> n, n strings (at most 79 characters), int status 0
//   "combine to vector"    <- int array positions[3], string -> 0 / 1
//   "finish vector combine"
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "base/ccp.h"
#include "compute/compute.h"
#include "requests/requests.h"
#include "server.h"

std::vector<Ds_part_rec> Srv_made_parts;

namespace {

const int RANGE = 9;
const int NOT_MADE = 5;
const int NUMBER_LIMIT = 5000;
const int LIST_LIMIT = 5000;

struct Made_source {
  int number;          // client's part number
  int source;          // model position
  std::vector<int> r;  // range, empty for a whole part
  int domain;
  bool values = false;  // the source's values taken into the part yet (on first need)
  unsigned taken_at = 0;  // Srv_step_reads when they were taken
};
std::vector<Made_source> Sources;  // how each made part was made, for updates

int recv_ints(int ch, std::vector<int> *out, int cap) {
  out->assign(cap > 0 ? cap : 1, 0);
  int n = 0;
  if (ccrinn_keep(ch, 1, out->data(), cap, &n) != 0) return -1;
  out->resize(n < cap ? n : cap);
  return n;
}

// The part of a structured block over a range (checked) and a domain; its
// values are cut when first asked for (srv_made_values).
Ds_part_rec cut(const Ds_part_rec &p, const std::vector<int> &r, int domain, int number,
                const std::string &name) {
  Ds_part_rec out;
  ds_cut_block(p, r.data(), domain, &out);
  out.number = number;
  out.name = name;
  return out;
}

bool range_ok(const Ds_part_rec &p, const std::vector<int> &r) {
  for (int a = 0; a < 3; a++) {
    int lo = r[a * 3], hi = r[a * 3 + 1], step = r[a * 3 + 2];
    if (step < 1 || lo < 1 || lo > hi || hi > p.ijk[a]) return false;
  }
  return true;
}

}  // namespace

Ds_part_rec copy_held_part(const Ds_part_rec &p, int number, const std::string &name) {
  Ds_part_rec out;
  out.number = number;
  out.name = name;
  out.structured = p.structured;
  out.cut = p.cut;
  out.domain = p.domain;
  std::copy(p.ijk, p.ijk + 3, out.ijk);
  out.iblank = p.iblank;
  out.x = p.x;
  out.y = p.y;
  out.z = p.z;
  out.elem_type = p.elem_type;
  out.elem_off = p.elem_off;
  out.elem_conn = p.elem_conn;
  out.values.resize(p.values.size());
  for (size_t v = 0; v < p.values.size(); v++) {
    out.values[v].resize(p.values[v].size());
    for (size_t s = 0; s < p.values[v].size(); s++) out.values[v][s].data = p.values[v][s].data;
  }
  return out;
}

namespace {

// A whole copy holds its source's values as they are now.
void copied_now(Made_source *how) {
  if (!how->r.empty()) return;
  how->values = true;
  how->taken_at = Srv_step_reads;
}

void hold(Ds_part_rec part, Made_source how) {
  copied_now(&how);
  for (size_t i = 0; i < Srv_made_parts.size(); i++)
    if (Srv_made_parts[i].number == part.number) {
      Srv_made_parts[i] = std::move(part);
      Sources[i] = how;
      return;
    }
  Srv_made_parts.push_back(std::move(part));
  Sources.push_back(how);
}

// The values of the variables read from the files, at every step the case
// holds now, from the source part into the made one: cut to its range, or
// copied whole. What the part holds of other variables (the calculator's,
// computed on the made part itself) stays.
void take_values(const Made_source &how, Ds_part_rec *made) {
  const Ds_part_rec &src = Srv_case.parts[how.source];
  std::vector<std::vector<Ds_field_rec>> own = std::move(made->values);
  made->values.clear();
  if (how.r.size() == RANGE) {
    ds_cut_values(Srv_case, src, how.r.data(), made);
  } else {
    made->values.resize(src.values.size());
    for (size_t v = 0; v < src.values.size(); v++) {
      made->values[v].resize(src.values[v].size());
      for (size_t s = 0; s < src.values[v].size(); s++)
        made->values[v][s].data = src.values[v][s].data;
    }
  }
  for (size_t v = 0; v < own.size(); v++) {
    if (v < Srv_case.vars.size() && Srv_case.vars[v].computed == 0) continue;
    bool held = false;
    for (const Ds_field_rec &f : own[v]) held = held || !f.data.empty();
    if (!held) continue;
    if (made->values.size() <= v) made->values.resize(v + 1);
    made->values[v] = std::move(own[v]);
  }
}

// The lowest numbers that neither the client's last map nor a made part uses.
std::vector<int> free_numbers(int n) {
  const std::vector<int> &map = srv_client_part_map();
  std::vector<int> out;
  for (int k = 1; k < NUMBER_LIMIT && (int)out.size() < n; k++) {
    bool used = k < (int)map.size() && map[k] != -1;
    for (const Ds_part_rec &p : Srv_made_parts) used = used || p.number == k;
    if (!used) out.push_back(k);
  }
  return out;
}

int send_list(int ch, const std::vector<int> &v) {
  return ccsinn(ch, v.data(), (int)v.size());
}

int create_file_parts(int ch, bool userd) {
  const char *what = userd ? "create userd parts" : "create quivane parts";
  int n = 0, kind = 0;
  if (ccrint(ch, 1, &n) != 0 || ccrint(ch, 1, &kind) != 0) return -1;
  if (n < 0 || n > LIST_LIMIT) {
    srv_log("%s: refused count %d", what, n);
    return -1;
  }
  std::vector<int> ids;
  if (recv_ints(ch, &ids, n) < 0) return -1;
  std::vector<std::vector<int>> ranges(ids.size());
  std::vector<int> domains(ids.size(), 2);
  if (kind != 0)
    for (size_t i = 0; i < ids.size(); i++) {
      if (recv_ints(ch, &ranges[i], RANGE) < 0 || ccrint(ch, 1, &domains[i]) != 0) return -1;
    }
  int nparts = (int)Srv_case.parts.size();
  bool ok = (int)ids.size() == n;
  for (size_t i = 0; ok && i < ids.size(); i++) {
    if (ids[i] < 1 || ids[i] > nparts) {
      ok = false;
      continue;
    }
    // A request led by an unstructured record sends no ranges: whole blocks.
    const Ds_part_rec &p = Srv_case.parts[ids[i] - 1];
    if (kind == 0 && p.structured) ranges[i] = {1, p.ijk[0], 1, 1, p.ijk[1], 1, 1, p.ijk[2], 1};
    if (p.structured && ((int)ranges[i].size() != RANGE || !range_ok(p, ranges[i]))) ok = false;
  }
  std::vector<int> numbers = free_numbers(n);
  if (!ok || (int)numbers.size() < n) {
    srv_log("%s %d -> 0, 5", what, n);
    return ccsint(ch, 0) == 0 && ccsint(ch, NOT_MADE) == 0 ? 0 : -1;
  }
  for (size_t i = 0; i < ids.size(); i++) {
    const Ds_part_rec &src = Srv_case.parts[ids[i] - 1];
    if (src.structured)
      hold(cut(src, ranges[i], domains[i], numbers[i], src.name),
           {numbers[i], ids[i] - 1, ranges[i], domains[i]});
    else
      hold(copy_held_part(src, numbers[i], src.name), {numbers[i], ids[i] - 1, {}, 2});
  }
  std::string log;
  for (int k : numbers) log += " " + std::to_string(k);
  srv_log("%s %d ->%s", what, n, log.c_str());
  if (ccsint(ch, n) != 0 || send_list(ch, numbers) != 0) return -1;
  if (!userd && send_list(ch, ids) != 0) return -1;
  return ccsint(ch, 0);
}

}  // namespace

int srv_create_quivane_parts(int ch) { return create_file_parts(ch, false); }
int srv_create_userd_parts(int ch) { return create_file_parts(ch, true); }

int srv_create_plot3d_part(int ch) {
  int number = 0, one = 0, domain = 0;
  std::vector<int> r, zone;
  if (ccrint(ch, 1, &number) != 0 || recv_ints(ch, &r, RANGE) < 0 || ccrint(ch, 1, &one) != 0)
    return -1;
  bool shape = (int)r.size() == RANGE;
  for (int a = 0; shape && a < 3; a++)
    shape = r[a * 3] >= 1 && r[a * 3] <= r[a * 3 + 1] && r[a * 3 + 2] >= 1;
  if (!shape) {
    srv_log("create plot3d part %d -> -1 (range)", number);
    return ccsint(ch, -1);
  }
  if (ccsint(ch, 0) != 0 || recv_ints(ch, &zone, 1) < 0 || ccrint(ch, 1, &domain) != 0) return -1;
  int z = zone.size() == 1 ? zone[0] : 0;
  bool ok = z >= 1 && z <= (int)Srv_case.parts.size() && number >= 1 && number < NUMBER_LIMIT;
  if (ok) {
    const Ds_part_rec &src = Srv_case.parts[z - 1];
    ok = src.structured && range_ok(src, r);
    if (ok) {
      Ds_part_rec made = cut(src, r, domain, number, src.name);
      ok = ds_elem_count(made) > 0;
      if (ok) hold(std::move(made), {number, z - 1, r, domain});
    }
  }
  std::string range;
  for (int v : r) range += " " + std::to_string(v);
  srv_log("create plot3d part %d range%s zone %d domain %d -> %d", number, range.c_str(), z, domain,
          ok ? 0 : -1);
  return ccsint(ch, ok ? 0 : -1);
}

int srv_create_estet_part(int ch) {
  int number = 0, domain = 0;
  std::vector<int> r;
  if (ccrint(ch, 1, &number) != 0 || recv_ints(ch, &r, RANGE) < 0 || ccrint(ch, 1, &domain) != 0)
    return -1;
  srv_log("create estet part %d -> 5", number);
  return ccsint(ch, NOT_MADE);
}

int srv_create_n3s_part(int ch) {
  int number = 0, selector = 0, n = 0;
  std::vector<int> codes;
  if (ccrint(ch, 1, &number) != 0 || ccrint(ch, 1, &selector) != 0 || ccrint(ch, 1, &n) != 0)
    return -1;
  if (n > 0 && recv_ints(ch, &codes, n < LIST_LIMIT ? n : LIST_LIMIT) < 0) return -1;
  srv_log("create n3s part %d -> 5", number);
  return ccsint(ch, NOT_MADE);
}

int srv_stop_n3s_parts(int ch) {
  srv_log("stop n3s parts");
  return ccsint(ch, 0);
}

// The end of a build period; no reply. The log names the request as sent.
int srv_stop_parts(int, const char *request) {
  srv_log("%s", request);
  return 0;
}
int srv_stop_estet_parts(int ch) { return srv_stop_parts(ch, "stop estet parts"); }
int srv_stop_plot3d_parts(int ch) { return srv_stop_parts(ch, "stop plot3d parts"); }
int srv_stop_quivane_parts(int ch) { return srv_stop_parts(ch, "stop quivane parts"); }
int srv_stop_userd_parts(int ch) { return srv_stop_parts(ch, "stop userd parts"); }

int srv_update_struct_parts(int ch) {
  int n = 0;
  std::vector<int> numbers, r;
  if (ccrint(ch, 1, &n) != 0 || recv_ints(ch, &numbers, LIST_LIMIT) < 0 ||
      recv_ints(ch, &r, RANGE) < 0)
    return -1;
  int reply = 0;
  for (size_t i = 0; numbers.size() == 1 && (int)r.size() == RANGE && i < Sources.size(); i++) {
    if (Sources[i].number != numbers[0] || Sources[i].r.empty()) continue;
    const Ds_part_rec &src = Srv_case.parts[Sources[i].source];
    if (!range_ok(src, r)) break;
    Ds_part_rec made = cut(src, r, Sources[i].domain, numbers[0], Srv_made_parts[i].name);
    ds_part_changed(&made);
    Srv_made_parts[i] = std::move(made);
    Sources[i].r = r;
    Sources[i].values = false;
    reply = 1;
  }
  srv_log("update struct parts %d -> %d", numbers.empty() ? 0 : numbers[0], reply);
  return ccsint(ch, reply);
}

// The scalars the case's files provide: neither those the calculator made
// nor those the server derives (a complex variable's modulus or argument).
// A name keeps at most 79 characters, what the client's buffers hold.
// The scalars read from the files, in the order of their ids: the list
// "orig avail scalars" gives and "combine to vector" positions refer to.
static std::vector<int> original_scalars() {
  std::vector<int> ids;
  for (size_t v = 0; v < Srv_case.vars.size(); v++) {
    const Ds_var_rec &r = Srv_case.vars[v];
    if (r.kind == DS_SCALAR && r.computed == 0 && r.complex_part == 0) ids.push_back((int)v);
  }
  return ids;
}

int srv_orig_avail_scalars(int ch) {
  std::vector<std::string> names;
  for (int v : original_scalars()) names.push_back(Srv_case.vars[v].name.substr(0, 79));
  srv_log("orig avail scalars -> %zu", names.size());
  if (ccsint(ch, (int)names.size()) != 0) return -1;
  for (const std::string &s : names)
    if (ccsstr(ch, s.data(), (int)s.size()) != 0) return -1;
  return ccsint(ch, 0);
}

int srv_combine_to_vector(int ch) {
  std::vector<int> pos;
  char buf[256];
  int len = 0;
  if (recv_ints(ch, &pos, 3) < 0 || ccrstr_keep(ch, 1, buf, (int)sizeof buf - 1, &len) != 0)
    return -1;
  std::string name(buf, len < (int)sizeof buf - 1 ? len : (int)sizeof buf - 1);
  std::vector<int> scalars = original_scalars();
  bool ok = pos.size() == 3 && ds_find_var(Srv_case, name) < 0 && !name.empty();
  int any = 0;
  for (int k = 0; ok && k < 3; k++) {
    if (pos[k] == -1) continue;
    if (pos[k] < 0 || pos[k] >= (int)scalars.size()) ok = false;
    any++;
  }
  ok = ok && any > 0;
  if (ok) {
    int id = ds_add_var(&Srv_case, name, DS_VECTOR, Srv_case.vars[scalars[pos[0] >= 0 ? pos[0] : pos[1] >= 0 ? pos[1] : pos[2]]].where);
    ok = id >= 0;
    if (ok) {
      // Steps are read one at a time (a case holds a few at once): each is
      // made present, combined on its parts, and the current step is made
      // present again at the end.
      size_t steps = Srv_case.times.size() ? Srv_case.times.size() : 1;
      for (size_t s = 0; s < steps; s++) {
        if (!Srv_case.times.empty() && srv_load_step((int)s) < 0) continue;
        for (Ds_part_rec &p : Srv_case.parts) {
          const Ds_field_rec *comp[3] = {};
          size_t n = 0;
          for (int k = 0; k < 3; k++)
            if (pos[k] >= 0) {
              comp[k] = ds_field_if(p, scalars[pos[k]], (int)s);
              if (comp[k]) n = comp[k]->data.size();
            }
          if (n == 0) continue;
          Ds_floats &d = ds_field(&p, id, (int)s)->data.rewrite();
          d.assign(3 * n, 0.0f);
          for (int k = 0; k < 3; k++)
            if (comp[k] && comp[k]->data.size() == n)
              std::copy(comp[k]->data.begin(), comp[k]->data.end(), d.begin() + k * n);
          ds_var_defined_at(&Srv_case.vars[id], (int)s);
        }
      }
      if (!Srv_case.times.empty()) srv_load_step(srv_current_step());
    }
  }
  srv_log("combine to vector %s -> %d", name.c_str(), ok ? 0 : 1);
  return ccsint(ch, ok ? 0 : 1);
}

int srv_finish_vector_combine(int) {
  srv_log("finish vector combine");
  return 0;
}

// A made part takes its source's values when first asked for, and again
// after a step was read from its file since: every step's values reach it.
void srv_made_values(int number) {
  for (size_t i = 0; i < Sources.size() && i < Srv_made_parts.size(); i++) {
    Made_source &how = Sources[i];
    if (how.number != number || how.source < 0 || (size_t)how.source >= Srv_case.parts.size())
      continue;
    if (how.values && how.taken_at == Srv_step_reads) continue;
    take_values(how, &Srv_made_parts[i]);
    how.values = true;
    how.taken_at = Srv_step_reads;
  }
}

void srv_hold_made_part(Ds_part_rec part) {
  Made_source how{part.number, -1, {}, DS_DOMAIN_ALL};
  hold(std::move(part), how);
}

bool srv_made_part_forget(int number) {
  for (size_t i = 0; i < Srv_made_parts.size(); i++) {
    if (Srv_made_parts[i].number != number) continue;
    Srv_made_parts.erase(Srv_made_parts.begin() + (long)i);
    if (i < Sources.size()) Sources.erase(Sources.begin() + (long)i);
    return true;
  }
  return false;
}

void srv_made_parts_follow_geometry() {
  for (size_t i = 0; i < Sources.size() && i < Srv_made_parts.size(); i++) {
    Made_source &how = Sources[i];
    if (how.source < 0 || (size_t)how.source >= Srv_case.parts.size()) continue;
    const Ds_part_rec &src = Srv_case.parts[how.source];
    if (!how.r.empty() && (how.r.size() != RANGE || !range_ok(src, how.r))) continue;
    const std::string name = Srv_made_parts[i].name;
    Ds_part_rec made = how.r.empty() ? copy_held_part(src, how.number, name)
                                     : cut(src, how.r, how.domain, how.number, name);
    ds_part_changed(&made);
    Srv_made_parts[i] = std::move(made);
    how.values = false;
    copied_now(&how);
  }
}

void srv_made_parts_clear() {
  Srv_made_parts.clear();
  Sources.clear();
}

void srv_made_archive(Srv_archive *a) {
  for (size_t i = 0; i < Sources.size() && i < Srv_made_parts.size(); i++) {
    const Made_source &how = Sources[i];
    if (how.source < 0) continue;  // held whole by another group: not made from the case
    std::string v = std::to_string(how.number) + " " + std::to_string(how.source) + " " +
                    std::to_string(how.domain) + " " + std::to_string(how.r.size());
    for (int k : how.r) v += " " + std::to_string(k);
    a->push_back({"made", v + " " + Srv_made_parts[i].name});
  }
}

bool srv_made_unarchive(const Srv_archive &a, std::string *err) {
  srv_made_parts_clear();
  for (const auto &line : a) {
    if (line.first != "made") continue;
    std::istringstream in(line.second);
    int number = 0, source = -1, domain = 0, nr = -1;
    in >> number >> source >> domain >> nr;
    std::vector<int> r;
    for (int k = 0; in && k < nr && k < RANGE; k++) {
      int v = 0;
      in >> v;
      r.push_back(v);
    }
    std::string name;
    if (in) {
      in.get();
      std::getline(in, name);
    }
    bool ok = in && number >= 1 && number < NUMBER_LIMIT && source >= 0 &&
              source < (int)Srv_case.parts.size() && (nr == 0 || nr == RANGE);
    if (ok && nr == RANGE) ok = range_ok(Srv_case.parts[source], r);
    if (!ok) {
      *err = "a made part that does not fit the case: " + line.second;
      srv_made_parts_clear();
      return false;
    }
    const Ds_part_rec &src = Srv_case.parts[source];
    hold(r.empty() ? copy_held_part(src, number, name) : cut(src, r, domain, number, name),
         {number, source, r, domain});
  }
  return true;
}

bool srv_made_source(int number, int *source, int range[9]) {
  for (const Made_source &how : Sources) {
    if (how.number != number || how.source < 0 || (size_t)how.source >= Srv_case.parts.size())
      continue;
    *source = how.source;
    const Ds_part_rec &src = Srv_case.parts[how.source];
    for (int a = 0; a < 3; a++) {
      const bool ranged = how.r.size() == RANGE;
      range[3 * a] = ranged ? how.r[3 * a] : 1;
      range[3 * a + 1] = ranged ? how.r[3 * a + 1] : std::max(1, src.ijk[a]);
      range[3 * a + 2] = ranged ? how.r[3 * a + 2] : 1;
    }
    return true;
  }
  return false;
}
