// The standard flow functions: quantities a flow solution's density,
// total energy per unit volume and momentum (or velocity) give, offered as
// variables the server derives when asked (computed 2; the client's
// calculator defines such a row, under its own number, when the variable is
// first activated: "compute plot3d scalar", "compute velocity" and the
// like with the row as the variable replaced). Extending adds
// one row per function to Srv_case.vars, or offers the rows of an earlier
// extension again; contracting withdraws them from the variable lists.
// Rows are never removed, so every variable keeps its number.
//
//   "check_plot3d_standard_functions"
//        <- string density name, or "constant_value"; string total energy
//           name; string momentum name, or "constant_value"; string
//           velocity name, or "constant_value"
//        -> int 1 when the named scalars (density, energy) and vectors
//           (momentum, velocity) exist, the energy and one of momentum and
//           velocity among them; else 0
//   "extend_plot3d_standard_functions"
//        <- int the reference variable's number; int array (1 to 4): the
//           numbers of the total energy, then of those of momentum,
//           velocity and density that are set. No reply. The functions
//           are per element when the reference variable is, else per node,
//           and defined at the energy's steps. A reference not in the
//           array, an unknown number, an energy that is no scalar or an
//           input of another kind is refused (logged), nothing offered.
//   "contract_plot3d_standard_functions"   no reply
//
// A name is matched as it is, or as the client shows it (its first 19
// characters, trailing blanks dropped).
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/ccp.h"
#include "requests/requests.h"
#include "server.h"

namespace {

struct Flow_function_rec {
  const char *name;  // the variable's name, as the client's calculator knows the function
  Ds_var_kind kind;
  const char *what;  // for the variable's description
};

const Flow_function_rec Flow_functions[] = {
    {"Mach", DS_SCALAR, "Mach number"},
    {"Enthalpy", DS_SCALAR, "enthalpy"},
    {"EnthalpyStag", DS_SCALAR, "stagnation enthalpy"},
    {"EnthalpyNormStag", DS_SCALAR, "normalised stagnation enthalpy"},
    {"EnthalpyNorm", DS_SCALAR, "normalised enthalpy"},
    {"Entropy", DS_SCALAR, "entropy"},
    {"DensityNorm", DS_SCALAR, "normalised density"},
    {"DensityLogNorm", DS_SCALAR, "log of normalised density"},
    {"DensityStag", DS_SCALAR, "stagnation density"},
    {"DensityNormStag", DS_SCALAR, "normalised stagnation density"},
    {"TemperNorm", DS_SCALAR, "normalised temperature"},
    {"TemperLogNorm", DS_SCALAR, "log of normalised temperature"},
    {"TemperStag", DS_SCALAR, "stagnation temperature"},
    {"TemperNormStag", DS_SCALAR, "normalised stagnation temperature"},
    {"Pres", DS_SCALAR, "pressure"},
    {"PresLogNorm", DS_SCALAR, "log of normalised pressure"},
    {"PresNorm", DS_SCALAR, "normalised pressure"},
    {"PresStag", DS_SCALAR, "stagnation pressure"},
    {"PresNormStag", DS_SCALAR, "normalised stagnation pressure"},
    {"PresPitot", DS_SCALAR, "pitot pressure"},
    {"PresDynam", DS_SCALAR, "dynamic pressure"},
    {"PresPitotRatio", DS_SCALAR, "pitot pressure ratio"},
    {"PresCoef", DS_SCALAR, "pressure coefficient"},
    {"PresStagCoef", DS_SCALAR, "stagnation pressure coefficient"},
    {"Speed", DS_SCALAR, "speed"},
    {"Temperature", DS_SCALAR, "temperature"},
    {"Velocity", DS_VECTOR, "velocity"},
    {"Vorticity", DS_VECTOR, "vorticity"},
};

const char *const CONSTANT_VALUE = "constant_value";
const int NAME_MAX_READ = 1024;  // longest name kept from a request
const int CLIENT_NAME_MAX = 19;  // characters of a name the client keeps

std::set<std::string> Withdrawn;  // flow function rows contracted since they were offered
std::map<int, std::string> Offered_rows;  // the row of each function offered, by id (kept once
                                          // the calculator defines the row under its number)

bool is_flow_function(const Ds_var_rec &v) {
  if (v.computed != 2 || v.complex_part != 0) return false;
  for (const Flow_function_rec &f : Flow_functions)
    if (v.name == f.name && v.kind == f.kind) return true;
  return false;
}

std::string client_form(const std::string &name) {
  std::string s = name.substr(0, CLIENT_NAME_MAX);
  size_t end = s.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}

// The id of an input variable of this kind by name, or -1: one with values
// of its own (not a row the server derives).
int find_input(const std::string &name, Ds_var_kind kind) {
  const std::vector<Ds_var_rec> &vars = Srv_case.vars;
  for (int id = 0; id < (int)vars.size(); id++)
    if (vars[id].kind == kind && vars[id].computed != 2 &&
        (vars[id].name == name || client_form(vars[id].name) == name))
      return id;
  return -1;
}

int recv_name(int ch, std::string *out) {
  char buf[NAME_MAX_READ];
  int len = 0;
  if (ccrstr_keep(ch, 1, buf, NAME_MAX_READ, &len) != 0) return -1;
  out->assign(buf, len < 0 ? 0 : len > NAME_MAX_READ ? NAME_MAX_READ : len);
  return 0;
}

bool input_ok(int id) {
  return id >= 0 && (size_t)id < Srv_case.vars.size() && Srv_case.vars[id].computed != 2;
}

}  // namespace

bool srv_var_offered(int var) {
  if (var < 0 || (size_t)var >= Srv_case.vars.size()) return false;
  if (srv_calc_deleted(var)) return false;  // a deleted computed variable keeps its row
  const Ds_var_rec &v = Srv_case.vars[var];
  return !(is_flow_function(v) && Withdrawn.count(v.name));
}

int srv_check_plot3d_standard_functions(int ch) {
  std::string density, energy, momentum, velocity;
  if (recv_name(ch, &density) != 0 || recv_name(ch, &energy) != 0 ||
      recv_name(ch, &momentum) != 0 || recv_name(ch, &velocity) != 0)
    return -1;
  bool density_ok = density == CONSTANT_VALUE || find_input(density, DS_SCALAR) >= 0;
  bool energy_ok = find_input(energy, DS_SCALAR) >= 0;
  bool has_momentum = momentum != CONSTANT_VALUE, has_velocity = velocity != CONSTANT_VALUE;
  bool momentum_ok = !has_momentum || find_input(momentum, DS_VECTOR) >= 0;
  bool velocity_ok = !has_velocity || find_input(velocity, DS_VECTOR) >= 0;
  int can = density_ok && energy_ok && momentum_ok && velocity_ok && (has_momentum || has_velocity);
  srv_log("check_plot3d_standard_functions %s, %s, %s, %s -> %d", density.c_str(), energy.c_str(),
          momentum.c_str(), velocity.c_str(), can);
  return ccsint(ch, can) == 0 ? 0 : -1;
}

int srv_extend_plot3d_standard_functions(int ch) {
  int reference = -1, n = 0;
  int ids[4] = {-1, -1, -1, -1};
  if (ccrint(ch, 1, &reference) != 0 || ccrinn_keep(ch, 1, ids, 4, &n) != 0) return -1;
  bool ok = n >= 1 && n <= 4;
  bool reference_listed = false;
  for (int k = 0; ok && k < n; k++) {
    ok = input_ok(ids[k]);
    if (!ok) break;
    Ds_var_kind kind = Srv_case.vars[ids[k]].kind;
    ok = k == 0 ? kind == DS_SCALAR : kind == DS_SCALAR || kind == DS_VECTOR;
    reference_listed |= ids[k] == reference;
  }
  if (!ok || !reference_listed) {
    srv_log("extend_plot3d_standard_functions %d, %d inputs -> refused", reference, n);
    return 0;
  }
  std::string from;
  for (int k = 0; k < n; k++) from += (k ? ", " : "") + Srv_case.vars[ids[k]].name;
  const Ds_var_where where = Srv_case.vars[reference].where == DS_AT_ELEMENTS ? DS_AT_ELEMENTS
                                                                               : DS_AT_NODES;
  const std::vector<int> steps = Srv_case.vars[ids[0]].steps;
  int offered = 0;
  for (const Flow_function_rec &f : Flow_functions) {
    Ds_var_rec *row = nullptr;
    bool in_files = false;
    for (Ds_var_rec &v : Srv_case.vars) {
      if (v.name != f.name) continue;
      if (v.kind == f.kind && is_flow_function(v)) row = &v;
      else in_files = true;
    }
    // The dataset holds it already, or another variable has its name (the
    // client finds variables by name).
    if (in_files) continue;
    if (!row) {
      Srv_case.vars.emplace_back();
      row = &Srv_case.vars.back();
      row->name = f.name;
      row->kind = f.kind;
      row->computed = 2;
      Offered_rows[(int)Srv_case.vars.size() - 1] = f.name;
    }
    row->where = where;
    row->steps = steps;
    row->description = std::string(f.what) + " from " + from;
    Withdrawn.erase(f.name);
    offered++;
  }
  srv_log("extend_plot3d_standard_functions %d: %s -> %d functions", reference, from.c_str(),
          offered);
  return 0;
}

int srv_contract_plot3d_standard_functions(int) {
  int withdrawn = 0;
  for (const Ds_var_rec &v : Srv_case.vars)
    if (is_flow_function(v) && Withdrawn.insert(v.name).second) withdrawn++;
  srv_log("contract_plot3d_standard_functions -> %d withdrawn", withdrawn);
  return 0;
}

// ---- archives ---------------------------------------------------------------------

// One line per offered row, by id: "id where withdrawn nsteps steps...
// namelength name description". A row the calculator has since defined is
// archived too: its computed line makes it again in place.
void srv_flow_functions_archive(Srv_archive *a) {
  for (const auto &row : Offered_rows) {
    const int id = row.first;
    if ((size_t)id >= Srv_case.vars.size() || Srv_case.vars[id].name != row.second) continue;
    const Ds_var_rec &v = Srv_case.vars[id];
    std::string line = std::to_string(id) + " " + std::to_string((int)v.where) + " " +
                       (Withdrawn.count(v.name) ? "1" : "0") + " " + std::to_string(v.steps.size());
    for (int s : v.steps) line += " " + std::to_string(s);
    const std::string description = v.computed == 2 ? v.description : std::string();
    line += " " + std::to_string(v.name.size()) + " " + v.name + description;
    a->push_back({"flow_function", line});
  }
}

bool srv_flow_function_unarchive(const std::string &line, std::string *err) {
  std::istringstream in(line);
  int id = -1, where = -1, withdrawn = -1;
  long nsteps = -1;
  in >> id >> where >> withdrawn >> nsteps;
  std::vector<int> steps;
  for (long k = 0; in && k < nsteps && k <= (long)Srv_case.times.size(); k++) {
    int s = -1;
    in >> s;
    steps.push_back(s);
  }
  size_t len = 0;
  in >> len;
  std::string rest;
  if (in && in.get() == ' ') std::getline(in, rest);
  const Flow_function_rec *f = nullptr;
  if (in && len > 0 && len <= rest.size())
    for (const Flow_function_rec &r : Flow_functions)
      if (rest.compare(0, len, r.name) == 0 && strlen(r.name) == len) f = &r;
  if (!f || id < 0 || id > (1 << 16) || (where != DS_AT_NODES && where != DS_AT_ELEMENTS) ||
      withdrawn < 0 || withdrawn > 1 || (long)steps.size() != nsteps) {
    *err = "a flow function line that does not fit: " + line;
    return false;
  }
  for (int s : steps)
    if (s < 0 || (size_t)s >= Srv_case.times.size()) {
      *err = "flow function " + std::string(f->name) + " at a step the case does not have";
      return false;
    }
  if (ds_find_var(Srv_case, f->name) >= 0) {
    *err = "flow function " + std::string(f->name) + ", whose name the case holds already";
    return false;
  }
  if (!srv_calc_free_row(id, err)) return false;
  Ds_var_rec v;
  v.name = f->name;
  v.kind = f->kind;
  v.where = (Ds_var_where)where;
  v.computed = 2;
  v.steps = steps;
  v.description = rest.substr(len);
  Srv_case.vars.push_back(std::move(v));
  Offered_rows[id] = f->name;
  if (withdrawn)
    Withdrawn.insert(f->name);
  else
    Withdrawn.erase(f->name);
  srv_log("flow function %s offered again at row %d", f->name, id);
  return true;
}

bool srv_flow_function_row(int id) {
  return Offered_rows.count(id) && (size_t)id < Srv_case.vars.size() &&
         Srv_case.vars[id].computed == 2 && Srv_case.vars[id].name == Offered_rows[id];
}
