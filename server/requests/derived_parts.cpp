// Parts the server derives from the parts it holds, under numbers the client
// gives: clips by a tool, isosurfaces and isovolumes. A derived part is held
// among the parts made for the client, so that "minm", "minm_many",
// "loadp_many" and "load results" answer it as any other part; it is
// unstructured, its nodes placed on the parents' edges with every
// variable's values interpolated there (element values taken from the
// element each new element lies in), at every step the parents hold. How
// each was made is kept here by number, to move its tool or value and to
// make it again at another step (srv_derived_rerun).
//
//   "clip"               <- int code, int I2, int I3, int I4; float array
//                           P1[3], P2[3], P3[3]; extras by code: 3 cylinder,
//                           4 cone, 5 sphere: float radius or half-angle; 6
//                           revolution tool, 7 revolved part: float array
//                           distances[10], float array radii[10], int part;
//                           8 quadric: float array coefficients[10]; 15 box:
//                           int inside, float array infinite[6]; then int
//                           domain (1 intersect, 3 inside, 4 outside), int n,
//                           int array parents[n], int m, int array numbers[m].
//                           No reply. Intersect and box make one part of all
//                           parents; inside and outside one per parent
//   "change clip coords" <- float array P1[3], P2[3], P3[3], float radius,
//                           int part, int flag; no reply
//   "isosurf"            <- int variable type (0 scalar, 1 vector, 2
//                           coordinate), int variable, floats component x y z,
//                           float value, int frame type, float array
//                           matrix[16], int n, int array parents[n], int part;
//                           no reply
//   "isosolid"           as "isosurf" with int constraint (13 low: value >=
//                           min, 12 high: value <= max, 14 band) and float
//                           array {min, max} in place of the value
//   "change iso value"   <- float value, int part, int flag; no reply
//   "part info one"      <- int part -> int status (0; -1 when the part is
//                           not held or has no elements), then unless -1 its
//                           name string
//
// Tools (P1..P3 in global coordinates): plane codes 0 and 1 through three
// corners, inside where (P2 - P1) x (P3 - P1) points away from; cylinder
// and cone from origin P1 along axis P2, the cone's apex at P1; sphere
// centre P1; revolution profile along axis P2 from P1 (the revolved part's
// nodes give the profile); quadric x2 y2 z2 xy yz xz x y z = c9; box from
// P1 to P2 with unbounded sides flagged. A vector quantity is the component
// along (x, y, z), its length when that is zero. A bad request (a variable
// the case lacks, a degenerate tool, a parent not held) makes an empty
// part, which "part info one" reports as -1; the log says why.
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "base/ccp.h"
#include "compute/compute.h"
#include "compute/derived_mesh.h"
#include "compute/derived_tools.h"
#include "requests/requests.h"
#include "server.h"

namespace {

const int LIST_LIMIT = 5000;
const int DOMAIN_INTERSECT = 1, DOMAIN_INSIDE = 3, DOMAIN_OUTSIDE = 4;
const int ISO_HIGH = 12, ISO_LOW = 13, ISO_BAND = 14;

enum Derived_kind { CLIP, ISO_SURFACE, ISO_VOLUME };

// How one derived part is made.
struct Derived_def {
  int kind = CLIP;
  std::vector<int> parents;
  // clip
  Dv_tool_rec tool;
  int domain = DOMAIN_INTERSECT;
  // iso
  int var_type = 0, var = -1;
  float dir[3] = {0, 0, 0};
  float value = 0;
  int constraint = ISO_BAND;
  float limits[2] = {0, 0};
  int frame_type = 0;
  float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  std::string name;
};
std::map<int, Derived_def> Defs;  // by part number

int threads() { return Srv_thread_count > 0 ? Srv_thread_count : omp_get_max_threads(); }

// The step whose values the derived parts are made from; -1 when it could
// not be made present.
int value_step() {
  if (Srv_case.times.empty()) return 0;
  int s = srv_current_step();
  return srv_load_step(s) == 0 ? s : -1;
}

template <class T>
std::string listed(const std::vector<T> &v) {
  std::string s;
  for (const T &x : v) s += (s.empty() ? "" : " ") + std::to_string(x);
  return s;
}

bool read_ints(int ch, std::vector<int> *out) {
  std::vector<int> buf(LIST_LIMIT);
  int n = 0;
  if (ccrinn_keep(ch, 1, buf.data(), LIST_LIMIT, &n) != 0) return false;
  buf.resize(std::min(std::max(n, 0), LIST_LIMIT));
  *out = std::move(buf);
  return true;
}

// A counted float array of want values; false on a link failure. A
// shorter or longer one is read whole and flagged in *ok.
bool read_floats(int ch, float *out, int want, bool *ok) {
  float buf[64];
  int n = 0;
  if (ccrfln(ch, 1, buf, 64, &n) != 0) return false;
  if (n != want) *ok = false;
  for (int k = 0; k < want; k++) out[k] = k < n ? buf[k] : 0.0f;
  return true;
}

// The function over part p whose zero set or negative side the part is
// made of; false with why when it cannot be had.
bool field_of(const Derived_def &d, int step, const Ds_part_rec &p, std::vector<float> *g,
              std::string *why) {
  const int n = ds_node_count(p);
  g->assign(n, 0.0f);
  if (d.kind == CLIP) {
    dv_tool_field(d.tool, p.x.data(), p.y.data(), p.z.data(), n, threads(), g->data());
    return true;
  }
  if (d.var_type == 2) {
    dv_coordinate_field(p.x.data(), p.y.data(), p.z.data(), n, d.frame_type, d.matrix, d.dir,
                        threads(), g->data());
  } else {
    if (d.var < 0 || d.var >= (int)Srv_case.vars.size()) return *why = "no variable", false;
    const Ds_var_rec &v = Srv_case.vars[d.var];
    const bool vec = v.kind == DS_VECTOR || v.kind == DS_COMPLEX_VECTOR;
    const bool sca = v.kind == DS_SCALAR || v.kind == DS_COMPLEX_SCALAR;
    if ((d.var_type == 0 && !sca) || (d.var_type == 1 && !vec) || d.var_type < 0 ||
        d.var_type > 2 || v.where == DS_AT_CASE)
      return *why = "variable " + std::to_string(d.var) + " is not of the type asked", false;
    Ds_field_rec scratch;
    const Ds_field_rec *f = step < 0 ? nullptr : ds_values(Srv_case, p, d.var, step, &scratch);
    const bool at_nodes = v.where == DS_AT_NODES;
    const int comps = vec ? 3 : 1;
    const size_t have = at_nodes ? (size_t)n : (size_t)ds_elem_count(p);
    if (!f || f->data.size() < comps * have)
      return *why = "no values of variable " + std::to_string(d.var) + " on part " +
                    std::to_string(p.number),
             false;
    dv_node_scalar(p, f->data.data(), comps, at_nodes, d.dir, threads(), g);
  }
  if (d.kind == ISO_SURFACE) {
    for (float &v : *g) v -= d.value;
  } else {
    const float lo = d.limits[0], hi = d.limits[1];
    for (float &v : *g) {
      float low = lo - v, high = v - hi;
      v = d.constraint == ISO_LOW ? low : d.constraint == ISO_HIGH ? high : std::max(low, high);
    }
  }
  return true;
}

// Makes part number from its definition at the current step: its
// geometry and values replace what the number held. The element count, or
// -1 with the reason logged.
int make(int number) {
  Derived_def &d = Defs[number];
  std::string why;
  const int step = value_step();
  if (d.kind == CLIP && !dv_tool_ok(d.tool, &why)) {
  } else if (d.kind == CLIP && d.tool.code == DV_REVOLVED_PART) {
    Ds_part_rec *r = held_part(d.tool.revolved);
    if (!r || !dv_profile_from_part(*r, &d.tool)) why = "revolved part without a profile";
  }
  if (d.kind == CLIP && why.empty() && (d.tool.code == DV_LINE || d.tool.code == DV_GRID_PLANE))
    why = "tool code " + std::to_string(d.tool.code) + " not made by this server";
  std::vector<Ds_part_rec *> parents;
  for (int n : d.parents) {
    srv_made_values(n);
    Ds_part_rec *p = held_part(n);
    if (!p && why.empty()) why = "part " + std::to_string(n) + " not held";
    if (p) parents.push_back(p);
  }
  Dv_mode mode = d.kind == ISO_SURFACE || (d.kind == CLIP && d.domain == DOMAIN_INTERSECT)
                     ? DV_SURFACE
                     : d.kind == CLIP && d.domain == DOMAIN_OUTSIDE ? DV_KEEP_UP : DV_KEEP;
  std::vector<Dv_mesh> meshes(parents.size());
  std::vector<Dv_piece> pieces;
  for (size_t k = 0; why.empty() && k < parents.size(); k++) {
    std::vector<float> g;
    if (!field_of(d, step, *parents[k], &g, &why)) break;
    dv_build(*parents[k], g.data(), mode, threads(), &meshes[k]);
    pieces.push_back({parents[k], &meshes[k]});
  }
  Ds_part_rec made;
  made.number = number;
  made.name = d.name;
  if (why.empty()) dv_assemble(Srv_case, pieces, threads(), &made);
  int elems = why.empty() ? ds_elem_count(made) : -1;
  srv_hold_made_part(std::move(made));
  if (!why.empty()) srv_log("derived part %d: %s", number, why.c_str());
  return elems;
}

const char *tool_name(int code) {
  static const char *Names[] = {"plane", "grid plane", "line",     "cylinder", "cone",
                                "sphere", "revolution", "revolved part", "quadric"};
  if (code >= 0 && code <= DV_QUADRIC) return Names[code];
  return code == DV_BOX ? "box" : "tool";
}

// A name of at most the model's length: what, then the first parent's name.
std::string derived_name(const std::string &what, const std::vector<int> &parents) {
  const Ds_part_rec *p = parents.empty() ? nullptr : held_part(parents[0]);
  std::string s = p ? what + " of " + p->name : what;
  return s.substr(0, DS_PART_NAME_MAX);
}

}  // namespace

int srv_clip(int ch) {
  int code = 0, i2 = 0, i3 = 0, i4 = 0, domain = 0;
  bool ok = true;
  Dv_tool_rec t;
  if (ccrint(ch, 1, &code) != 0 || ccrint(ch, 1, &i2) != 0 || ccrint(ch, 1, &i3) != 0 ||
      ccrint(ch, 1, &i4) != 0)
    return -1;
  for (auto &pt : t.p)
    if (!read_floats(ch, pt, 3, &ok)) return -1;
  t.code = code;
  t.finite = i2;
  t.count = i3;
  int box_inside = 1;  // the box's own copy of the domain; the domain decides
  if (code == DV_CYLINDER || code == DV_CONE || code == DV_SPHERE) {
    if (ccrflt(ch, 1, &t.value) != 0) return -1;
  } else if (code == DV_REVOLUTION || code == DV_REVOLVED_PART) {
    if (!read_floats(ch, t.dist, 10, &ok) || !read_floats(ch, t.radii, 10, &ok) ||
        ccrint(ch, 1, &t.revolved) != 0)
      return -1;
  } else if (code == DV_QUADRIC) {
    if (!read_floats(ch, t.coef, 10, &ok)) return -1;
  } else if (code == DV_BOX) {
    if (ccrint(ch, 1, &box_inside) != 0 || !read_floats(ch, t.infinite, 6, &ok)) return -1;
  }
  int n = 0, m = 0;
  std::vector<int> parents, numbers;
  if (ccrint(ch, 1, &domain) != 0 || ccrint(ch, 1, &n) != 0 || !read_ints(ch, &parents) ||
      ccrint(ch, 1, &m) != 0 || !read_ints(ch, &numbers))
    return -1;
  const bool per_parent = code != DV_BOX && (domain == DOMAIN_INSIDE || domain == DOMAIN_OUTSIDE);
  const size_t want = per_parent ? parents.size() : 1;
  ok = ok && n == (int)parents.size() && m == (int)numbers.size() && numbers.size() == want &&
       !parents.empty() &&
       (domain == DOMAIN_INTERSECT || domain == DOMAIN_INSIDE || domain == DOMAIN_OUTSIDE);
  for (int k : numbers) ok = ok && k > 0;
  if (!ok) {
    srv_log("clip code %d domain %d parents %s numbers %s -> refused", code, domain,
            listed(parents).c_str(), listed(numbers).c_str());
    for (int k : numbers)
      if (k > 0) {
        Defs.erase(k);
        Ds_part_rec empty;
        empty.number = k;
        srv_hold_made_part(std::move(empty));
      }
    return 0;
  }
  std::string log;
  for (size_t k = 0; k < numbers.size(); k++) {
    Derived_def d;
    d.kind = CLIP;
    d.tool = t;
    d.domain = domain;
    d.parents = per_parent ? std::vector<int>{parents[k]} : parents;
    const char *side = domain == DOMAIN_INSIDE ? " +" : domain == DOMAIN_OUTSIDE ? " -" : "";
    d.name = derived_name(std::string(tool_name(code)) + " clip" + side, d.parents);
    Defs[numbers[k]] = d;
    log += " " + std::to_string(numbers[k]) + ":" + std::to_string(make(numbers[k]));
  }
  srv_log("clip code %d domain %d parents %s ->%s", code, domain, listed(parents).c_str(),
          log.c_str());
  return 0;
}

int srv_change_clip_coords(int ch) {
  float p[3][3], radius = 0;
  bool ok = true;
  int number = 0, flag = 0;
  for (auto &pt : p)
    if (!read_floats(ch, pt, 3, &ok)) return -1;
  if (ccrflt(ch, 1, &radius) != 0 || ccrint(ch, 1, &number) != 0 || ccrint(ch, 1, &flag) != 0)
    return -1;
  auto it = Defs.find(number);
  if (!ok || it == Defs.end() || it->second.kind != CLIP) {
    srv_log("change clip coords %d -> refused", number);
    return 0;
  }
  Dv_tool_rec &t = it->second.tool;
  switch (t.code) {
    case DV_QUADRIC:
      // The stored coefficients, nine of them, as the part keeps them.
      for (int k = 0; k < 9; k++) t.coef[k] = p[k / 3][k % 3];
      break;
    case DV_REVOLUTION:
    case DV_REVOLVED_PART:
      std::copy(&p[0][0], &p[0][0] + 6, &t.p[0][0]);
      break;
    case DV_SPHERE:
      std::copy(&p[0][0], &p[0][0] + 9, &t.p[0][0]);
      t.value = radius;
      break;
    case DV_CYLINDER:
    case DV_CONE:
      std::copy(&p[0][0], &p[0][0] + 9, &t.p[0][0]);
      t.value = radius;
      break;
    default:
      std::copy(&p[0][0], &p[0][0] + 9, &t.p[0][0]);
      break;
  }
  int elems = make(number);
  srv_log("change clip coords %d flag %d -> %d", number, flag, elems);
  return 0;
}

static int iso_request(int ch, bool solid) {
  Derived_def d;
  d.kind = solid ? ISO_VOLUME : ISO_SURFACE;
  bool ok = true;
  int n = 0, number = 0;
  if (ccrint(ch, 1, &d.var_type) != 0 || ccrint(ch, 1, &d.var) != 0) return -1;
  for (float &c : d.dir)
    if (ccrflt(ch, 1, &c) != 0) return -1;
  if (solid) {
    if (ccrint(ch, 1, &d.constraint) != 0 || !read_floats(ch, d.limits, 2, &ok)) return -1;
  } else if (ccrflt(ch, 1, &d.value) != 0) {
    return -1;
  }
  if (ccrint(ch, 1, &d.frame_type) != 0 || !read_floats(ch, d.matrix, 16, &ok) ||
      ccrint(ch, 1, &n) != 0 || !read_ints(ch, &d.parents) || ccrint(ch, 1, &number) != 0)
    return -1;
  const char *what = solid ? "isosolid" : "isosurf";
  ok = ok && n == (int)d.parents.size() && !d.parents.empty() && number > 0;
  if (solid)
    ok = ok && (d.constraint == ISO_LOW || d.constraint == ISO_HIGH ||
                (d.constraint == ISO_BAND && d.limits[0] <= d.limits[1]));
  if (!ok) {
    srv_log("%s %d: parents %s -> refused", what, number, listed(d.parents).c_str());
    if (number > 0) {
      Defs.erase(number);
      Ds_part_rec empty;
      empty.number = number;
      srv_hold_made_part(std::move(empty));
    }
    return 0;
  }
  d.name = derived_name(solid ? "isovolume" : "isosurface", d.parents);
  Defs[number] = d;
  int elems = make(number);
  if (solid)
    srv_log("%s %d: type %d variable %d constraint %d limits %g %g parents %s -> %d", what, number,
            d.var_type, d.var, d.constraint, d.limits[0], d.limits[1], listed(d.parents).c_str(),
            elems);
  else
    srv_log("%s %d: type %d variable %d value %g parents %s -> %d", what, number, d.var_type, d.var,
            d.value, listed(d.parents).c_str(), elems);
  return 0;
}

int srv_isosurf(int ch) { return iso_request(ch, false); }
int srv_isosolid(int ch) { return iso_request(ch, true); }

int srv_change_iso_value(int ch) {
  float value = 0;
  int number = 0, flag = 0;
  if (ccrflt(ch, 1, &value) != 0 || ccrint(ch, 1, &number) != 0 || ccrint(ch, 1, &flag) != 0)
    return -1;
  auto it = Defs.find(number);
  if (it == Defs.end() || it->second.kind != ISO_SURFACE) {
    srv_log("change iso value %d -> refused", number);
    return 0;
  }
  it->second.value = value;
  srv_log("change iso value %d %g flag %d -> %d", number, value, flag, make(number));
  return 0;
}

int srv_part_info_one(int ch) {
  int number = 0;
  if (ccrint(ch, 1, &number) != 0) return -1;
  const Ds_part_rec *p = held_part(number);
  const bool empty = !p || ds_elem_count(*p) == 0;
  srv_log("part info one %d -> %s", number, empty ? "-1" : p->name.c_str());
  if (empty) return ccsint(ch, -1) == 0 ? 0 : -1;
  std::string name = p->name.substr(0, 79);
  return ccsint(ch, 0) == 0 && ccsstr(ch, name.data(), (int)name.size()) == 0 ? 0 : -1;
}

int srv_derived_rerun(int number) {
  if (!Defs.count(number)) return -1;
  return make(number);
}
