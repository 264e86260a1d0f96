// General-function requests (see var_genfunc.h).  do_func splits the parts
// by case, lets every server confirm them and the call's variables on them,
// and runs one request per case; the requests are built below, one step
// per function code, each sent on the channel of case Case_num with that
// case's server variable ids.  Nothing outlives a call; Case_num is
// restored on every return.  Any failed send or receive fails the request.
#include "variables/var_genfunc.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/ccp.h"
#include "base/screen.h"
#include "client/conect.h"
#include "model/part_table.h"
#include "model/tools.h"
#include "model/variables.h"
#include "variables/var_calc_lib.h"
#include "variables/var_casemap.h"
#include "variables/var_dependency.h"

// ---- the wire of one request ------------------------------------------------------

void Calc_wire::kw(const char *keyword) { ok = ok && ccsstr(ch, keyword, 0) == 0; }
// The && skips the call once ok is false, so a run of sends needs no checks of its own and is
// judged by one test of ok at the end.
void Calc_wire::i(int v) { ok = ok && ccsint(ch, v) == 0; }
void Calc_wire::f(float v) { ok = ok && ccsflt(ch, v) == 0; }
void Calc_wire::ints(const int *v, int n) { ok = ok && ccsinn(ch, v, n) == 0; }
void Calc_wire::floats(const float *v, int n) { ok = ok && ccsfln(ch, v, n) == 0; }
void Calc_wire::str(const char *text, int length) { ok = ok && ccsstr(ch, text, length) == 0; }
// A flag goes first: 1 followed by the text, or 0 alone for a null or empty name, which is how an
// unnamed result is requested.
void Calc_wire::name(const char *text) {
  if (text && text[0]) {
    i(1);
    str(text, 0);
  } else {
    i(0);
  }
}
// Gives -1 both when the receive fails and when the server itself answers -1. Callers take either
// as a refusal, but only a failed receive clears ok, so after a plain refusal further replies can
// still be read.
int Calc_wire::ri() {
  int v = -1;
  if (ok && ccrint(ch, 1, &v) != 0) ok = false;
  return ok ? v : -1;
}
// A failure comes back as 0.0, which is also a possible answer, so the caller has to look at ok
// before using the number.
float Calc_wire::rf() {
  float v = 0.0f;
  if (ok && ccrflt(ch, 1, &v) != 0) ok = false;
  return v;
}

// Turns a client variable id, carried as a float among the call's values, into the id the server
// of case Case_num knows. -1 means a negative id, -2 an id that has no row or is not held by that
// case. Case_num must be set first.
int calc_server_id(float id) {
  int n = (int)id;
  if (n < 0) return -1;
  for (int r = 0; Variables && r < Var_avail_cnt; r++)
    if (Variables[r].id == n) {
      // The range test keeps server_id from being indexed with a Case_num that stands for no case.
      int s = Case_num >= 0 && Case_num < MAX_CASES ? Variables[r].server_id[Case_num] : -1;
      return s < 0 ? -2 : s;
    }
  return -2;
}

// The messages of the result codes, by code (0 and 4 take the caller's
// own texts, 30 is silent).
static const char *const Calc_messages[CALC_CODES] = {
    "",
    "An expression that returns a scalar, a\nvector, or computes a variable at an explicit node "
    "must \nhave valid parts selected.",
    "An expression that returns a scalar or a\nvector variable must have a variable name.",
    "An expression that returns a scalar or a\nvector variable must have a variable name.",
    "",
    "To replace a variable you need to\nreplace it with a function of the same type\nor you must "
    "delete the old variable first.",
    "An error was encountered processing the expression.",
    "Exceeded maximum number of variables.",
    "Expression contains non-variable names which can not be parsed.",
    "Parsing ERROR - mismatched parenthesis.",
    "Parsing ERROR - Node can't be found for scalar.",
    "Parsing ERROR - Node can't be found for vector.",
    "Parsing ERROR - Node can't be found for coordinate.",
    "Parsing ERROR - unknown operator.",
    "Parsing ERROR - equation terminated unexpectedly.",
    "Parsing ERROR - unknown component on vector or coordinate.",
    "Parsing ERROR - symbol table is full.",
    "Parsing ERROR - instruction table is full.",
    "Parsing ERROR - can't find operands for operator.",
    "Execution ERROR - Floating point exception error occured.",
    "Execution ERROR - Maximum number of Variables exceeded.",
    "Parsing ERROR - cross product requires two vectors.",
    "Parsing ERROR - dot product requires two vectors.",
    "Parsing ERROR - RMS requires one vectors.",
    "LIMITATION - Can not specify timestep\n(other than current step) for currently loaded data "
    "type.",
    "LIMITATION - Can not specify timestep for coordinates",
    "Parsing ERROR - Bad time step value given",
    "LIMITATION - Can not specify time step for computed variables.",
    "LIMITATION - Currently, this function only works for a model which is planar and lies in or "
    "parallel to the XY plane.",
    "LIMITATION - Currently, this function will not work for parts with only 2D elements in a "
    "model which is 3D, - including clipping planes and isosurfaces",
    "",
    "Part list must be from same case when computing a constant.",
    "New variable name must not exist in equation",
    "PHI must be in the range of 0.0 to 360.0 degrees.",
    "Calculator can not take complex or tensor variables at present time.",
    "Calculator can not take measured variables at present time.",
    "The case number specified for CaseMap() is invalid.",
    "The variable does not exist in the case specified.",
    "The server to server connection needed for CaseMap() failed.",
    "None of the parts selected can take a computed variable (particle traces and parts "
    "the server holds no values on cannot). Select model or derived parts."};

// A code outside the table gives an empty text instead of reading past its end.
const char *calc_result_message(int code) {
  return code >= 0 && code < CALC_CODES ? Calc_messages[code] : "";
}

// ---- confirming parts and variables ---------------------------------------------------

static bool connected(int c) { return Case_info[c].active && Online[c + 1] && !ccbroken(Isockt[c]); }

// Sends the same list to every connected server and merges the answers: flags[k] becomes 1 as soon
// as one server confirms part k. One failed exchange returns -1 and may leave flags half filled,
// so they count only when the result is 1.
int check_back_parts(int count, const int *parts, int *flags) {
  for (int k = 0; k < count; k++) flags[k] = 0;
  // At least one element, so that data() points at real storage even for an empty list.
  std::vector<int> got(count > 0 ? count : 1);
  for (int c = 0; c < MAX_CASES; c++) {
    if (!connected(c)) continue;
    Calc_wire w(Isockt[c]);
    w.kw("check back parts");
    w.i(count);
    // The server answers the count before it gets the parts, and this reply has to be taken off
    // the channel first.
    if (w.ri() == -1) return -1;
    w.ints(parts, count);
    int n = 0;
    if (!w.ok || ccrinn(w.ch, 1, got.data(), count, &n) != 0) return -1;
    // n is the length the server reports, so both it and count bound the loop; parts it did not
    // answer for stay 0.
    for (int k = 0; k < n && k < count; k++)
      if (got[k]) flags[k] = 1;
  }
  return 1;
}

// Narrows parts in place, one scalar or vector value after another, so what remains was accepted
// for each of them. Other kinds are passed over. An emptied list still returns 1, so the caller
// has to look at *count as well.
int check_back_part_vars(int *count, int *parts, int nvalues, const int *kinds,
                         const float *values) {
  for (int v = 0; v < nvalues && *count > 0; v++) {
    if (kinds[v] != CALC_KIND_SCALAR && kinds[v] != CALC_KIND_VECTOR) continue;
    int sid = calc_server_id(values[v]);
    Calc_wire w(Isockt[Case_num]);
    w.kw("check back part vars");
    w.ints(parts, *count);
    // Both failure results of calc_server_id travel as -1.
    w.i(sid < 0 ? -1 : sid);
    std::vector<int> flags(*count);
    int n = 0;
    // The count is zeroed on failure because do_func ignores the return value and goes by the
    // number of parts left.
    if (!w.ok || ccrinn(w.ch, 1, flags.data(), *count, &n) != 0) {
      *count = 0;
      return -1;
    }
    // Kept parts move to the front in their old order; kept never passes k, so no unread entry is
    // overwritten. With parts {4, 7, 9} and flags {1, 0, 1} the list becomes {4, 9} and the count
    // 2.
    int kept = 0;
    for (int k = 0; k < *count; k++)
      if (k < n && flags[k]) parts[kept++] = parts[k];
    *count = kept;
  }
  return 1;
}

// ---- one function's step ------------------------------------------------------------

namespace {

// Names which count of the variable table over_limit compares with CALC_VAR_LIMIT.
enum Limit { LIM_NONE, LIM_SCALARS, LIM_VECTORS, LIM_TENSORS, LIM_CONSTANTS };
// The values 0 to 3 index the made array in do_func, so they must stay in step with its size, and
// MADE_NONE must be tested for before indexing.
enum Made { MADE_NONE = -1, MADE_SCALAR = 0, MADE_VECTOR = 1, MADE_TENSOR = 2, MADE_CONSTANT = 3 };

// The call as one case's step sees it.
struct Call {
  int code;
  const char *name;
  int nvalues;
  const int *kinds;
  const float *values;
  int replaced;     // client id, -1 none
  // Must not be null, since constant_tail writes through it without a test; do_func puts a dummy
  // here when the caller wants no result.
  float *result;
  // The part count and list differ from case to case. do_func fills them in after the server has
  // confirmed the parts; the other fields hold for the whole call.
  int np;
  const int *parts;
  // Value k (from 1).
  int kind(int k) const { return k <= nvalues ? kinds[k - 1] : -99; }
  // Values count from 1 as in the function's argument list, and one past the end reads as 0.0
  // instead of overrunning the array.
  float value(int k) const { return k <= nvalues ? values[k - 1] : 0.0f; }
  bool scalar(int k) const { return kind(k) == CALC_KIND_SCALAR; }
  bool vector(int k) const { return kind(k) == CALC_KIND_VECTOR; }
  bool tensor(int k) const { return kind(k) == CALC_KIND_TENSOR; }
  bool number(int k) const { return kind(k) == CALC_KIND_NUMBER; }
  bool scalar_or_number(int k) const { return scalar(k) || number(k); }
  bool scalar_or_vector(int k) const { return scalar(k) || vector(k); }
};

// The plan of one function for the call: whether the values fit, the
// limit checked and the kind made.
struct Plan {
  // Stays false for a code that plan_of does not know, which makes do_func leave the case as
  // failed.
  bool fits = false;
  Limit limit = LIM_NONE;
  Made made = MADE_NONE;
};

// Anything but a vector is taken as a scalar here, in made_by too, so the answer means something
// only when the plan's fits test has also passed.
Limit limit_by(const Call &c, int k) { return c.vector(k) ? LIM_VECTORS : LIM_SCALARS; }
Made made_by(const Call &c, int k) { return c.vector(k) ? MADE_VECTOR : MADE_SCALAR; }

// Thermodynamic layouts (codes 31..53): values taken and where #5..#8 go.
struct Thermo_layout {
  char name;
  int nvalues;
  // For layout D, {6, 7, 0, 5} sends value 6 as F1, value 7 as F2, 0.0 as F3 and value 5 as F4.
  int f_from[4];  // value number sent as F1..F4, 0 for 0.0
};
const Thermo_layout Layouts[] = {{'A', 4, {0, 0, 0, 0}}, {'B', 7, {5, 6, 7, 0}},
                                 {'C', 6, {5, 6, 0, 0}}, {'D', 7, {6, 7, 0, 5}},
                                 {'E', 2, {2, 0, 0, 0}}, {'F', 5, {0, 0, 0, 5}},
                                 {'G', 8, {5, 6, 7, 8}}, {'H', 2, {0, 0, 0, 0}}};
// Layout of codes 31..53, in code order.
const char Thermo_of_code[] = "AAABCDEEABCDDFGCABAHCBB";

// Looks up the layout letter by code - 31, then the layout by its letter. Code 34 has index 3,
// letter B: seven values, with 5, 6 and 7 sent as F1 to F3. A null result also tells callers that
// the code is no thermodynamic one.
const Thermo_layout *thermo_layout(int code) {
  if (code < 31 || code > 53) return nullptr;
  for (const Thermo_layout &l : Layouts)
    if (l.name == Thermo_of_code[code - 31]) return &l;
  return nullptr;
}

// E and H have two values and their own rule for the second. The other layouts share their first
// four (scalar or number, scalar, vector, scalar or number), and whatever follows must be plain
// numbers.
bool thermo_fits(const Call &c, const Thermo_layout &l) {
  if (c.nvalues != l.nvalues || !c.scalar_or_number(1)) return false;
  if (l.name == 'E') return c.number(2);
  if (l.name == 'H') return c.vector(2);
  if (!c.scalar(2) || !c.vector(3) || !c.scalar_or_number(4)) return false;
  for (int k = 5; k <= l.nvalues; k++)
    if (!c.number(k)) return false;
  return true;
}

bool tensor_six(const Call &c) {
  if (c.nvalues != 6) return false;
  for (int k = 1; k <= 6; k++)
    if (!c.scalar_or_number(k)) return false;
  return true;
}

// Tests the truncated value, because request sends the index with the same cast: 3.9 passes and
// travels as 3.
bool in_1_3(float v) { return (int)v >= 1 && (int)v <= 3; }
// Tests the result of our_rint, which is also what request sends, so the check and the sent
// component cannot differ.
bool component_0_2(const Call &c, int k) {
  return (c.kind(k) == CALC_KIND_COMPONENT || c.number(k)) && our_rint(c.value(k)) >= 0 &&
         our_rint(c.value(k)) <= 2;
}

// Judges only the number and kinds of the values, and for some codes an index range; it sends
// nothing and changes no state. A new function code needs a case here as well as its message in
// request.
Plan plan_of(const Call &c) {
  Plan p;
  const int n = c.nvalues;
  auto set = [&p](bool fits, Limit l, Made m) {
    p.fits = fits;
    p.limit = l;
    p.made = m;
  };
  switch (c.code) {
    // The values are not looked at, so these codes fit with any list.
    case 0: case 6: case 19: set(true, LIM_CONSTANTS, MADE_CONSTANT); break;
    case 2: case 13: set(n == 1 && c.vector(1), LIM_SCALARS, MADE_SCALAR); break;
    case 20: case 23: case 29: case 57: set(n == 1 && c.vector(1), LIM_VECTORS, MADE_VECTOR); break;
    case 61: case 62: case 64: case 65: case 66:
      set(n == 1 && c.scalar_or_vector(1), limit_by(c, 1), made_by(c, 1));
      break;
    // The result is a vector for either kind of input, so the vector count is the one checked.
    case 4: set(n == 1 && c.scalar_or_vector(1), LIM_VECTORS, MADE_VECTOR); break;
    case 5: case 14: set(n == 2 && c.vector(1) && c.scalar_or_number(2), LIM_SCALARS, MADE_SCALAR); break;
    case 8:
      set(n == 3 && c.scalar(1) && c.scalar(2) && c.scalar_or_number(3), LIM_VECTORS, MADE_VECTOR);
      break;
    case 16:
      set(n == 5 && c.scalar_or_number(1) && c.scalar(2) && c.vector(3) && c.scalar_or_number(4) &&
              c.number(5),
          LIM_SCALARS, MADE_SCALAR);
      break;
    case 17:
      set(n == 3 && c.scalar_or_number(1) && c.vector(2) && c.scalar_or_number(3), LIM_SCALARS,
          MADE_SCALAR);
      break;
    case 18: set(n == 2 && c.vector(1) && c.scalar_or_number(2), LIM_VECTORS, MADE_VECTOR); break;
    case 21:
      set(n == 4 && c.scalar_or_number(1) && c.scalar(2) && c.vector(3) && c.scalar_or_number(4),
          LIM_SCALARS, MADE_SCALAR);
      break;
    case 28: set(n == 2 && c.vector(1) && c.scalar_or_number(2), LIM_SCALARS, MADE_SCALAR); break;
    case 30:
      set(n == 5 && c.vector(1) && c.scalar_or_number(2) && c.scalar(3) && c.scalar(4) && c.number(5),
          LIM_SCALARS, MADE_SCALAR);
      break;
    case 60: set(n == 2 && c.scalar_or_vector(1) && c.number(2), LIM_VECTORS, made_by(c, 1)); break;
    // Both variables must be of the same kind, which also becomes the kind of the result. The
    // third value may be missing, marked as omitted or a number.
    case 63:
      set((n == 2 || n == 3) && c.scalar_or_vector(1) && c.kind(2) == c.kind(1) &&
              (n == 2 || c.number(3) || c.kind(3) == CALC_KIND_OMITTED),
          limit_by(c, 1), made_by(c, 1));
      break;
    // Only the kinds are tested here. do_func checks the range of the number itself, so that a bad
    // one gets its own result code.
    case 67: set(n == 2 && c.scalar_or_vector(1) && c.number(2), limit_by(c, 1), made_by(c, 1)); break;
    // The kind made follows the type of the input variable, which do_func looks up once the
    // request has succeeded.
    case 54: case 55: set(n == 1 && c.scalar_or_vector(1), LIM_VECTORS, MADE_NONE); break;
    case 27: set(n == 0, LIM_NONE, MADE_VECTOR); break;
    case 59: set(n == 1 && c.scalar(1), LIM_VECTORS, MADE_VECTOR); break;
    case 15:
      set(n == 3 && c.scalar_or_vector(1) && c.number(2) && c.number(3), limit_by(c, 1),
          made_by(c, 1));
      break;
    case 11:
      set(n == 3 && c.scalar_or_number(1) && c.vector(2) && c.scalar_or_number(3), LIM_CONSTANTS,
          MADE_CONSTANT);
      break;
    // A scalar stands alone, while a vector needs a component from 0 to 3; a vector without one
    // does not fit.
    case 9: case 10: case 12: case 24: case 25: case 26:
      set((n == 1 && c.scalar(1)) ||
              (n == 2 && c.vector(1) && (c.kind(2) == CALC_KIND_COMPONENT || c.number(2)) &&
               our_rint(c.value(2)) >= 0 && our_rint(c.value(2)) <= 3),
          LIM_CONSTANTS, MADE_CONSTANT);
      break;
    case 3: set(n == 1 && c.vector(1), LIM_CONSTANTS, MADE_CONSTANT); break;
    case 1: set(n == 2 && c.scalar(1) && component_0_2(c, 2), LIM_CONSTANTS, MADE_CONSTANT); break;
    case 75:
      set(n == 3 && c.scalar(1) && c.vector(2) && c.scalar_or_number(3), LIM_CONSTANTS,
          MADE_CONSTANT);
      break;
    case 56: set(n == 1 && c.vector(1), LIM_SCALARS, MADE_SCALAR); break;
    case 58: set(n == 2 && c.vector(1) && component_0_2(c, 2), LIM_CONSTANTS, MADE_CONSTANT); break;
    case 68: case 69: case 72:
      set((n == 1 && c.tensor(1)) || tensor_six(c), LIM_SCALARS, MADE_SCALAR);
      break;
    case 70: set(tensor_six(c), LIM_TENSORS, MADE_TENSOR); break;
    case 71:
      set(n == 3 && c.tensor(1) && c.number(2) && c.number(3) && in_1_3(c.value(2)) &&
              in_1_3(c.value(3)),
          LIM_SCALARS, MADE_SCALAR);
      break;
    case 73: case 74:
      set(n == 2 && c.tensor(1) && c.number(2) && in_1_3(c.value(2)), LIM_SCALARS,
          c.code == 73 ? MADE_SCALAR : MADE_VECTOR);
      // The set call above writes the scalar limit for both codes; 74 makes a vector and has to be
      // held to the vector count.
      if (c.code == 74) p.limit = LIM_VECTORS;
      break;
    default: {
      // Codes without a case of their own end here. If they are not thermodynamic either, the plan
      // keeps its defaults and does not fit.
      const Thermo_layout *l = thermo_layout(c.code);
      if (l) set(thermo_fits(c, *l), LIM_SCALARS, MADE_SCALAR);
    }
  }
  return p;
}

// The test is >=, so a table that holds exactly CALC_VAR_LIMIT variables of the kind is already
// full.
bool over_limit(Limit l) {
  switch (l) {
    case LIM_SCALARS: return Var_avail_scl >= CALC_VAR_LIMIT;
    case LIM_VECTORS: return Var_avail_vct >= CALC_VAR_LIMIT;
    case LIM_TENSORS: return Var_avail_tensor >= CALC_VAR_LIMIT;
    case LIM_CONSTANTS: return Var_avail_cons >= CALC_VAR_LIMIT;
    default: return false;
  }
}

// The plane tool's normal, (P4 - P3) x (P2 - P3), not normalised.
void plane_normal(float out[3]) {
  float p1[3], p2[3], p3[3], p4[3];
  plane_position(p1, p2, p3, p4, 0);
  // Both edges start at P3, and P1 takes no part. With a = (2, 0, 0) and b = (0, 3, 0) the result
  // is (0, 0, 6): its length is the area the edges span, so it grows with the size of the plane
  // tool.
  const float a[3] = {p4[0] - p3[0], p4[1] - p3[1], p4[2] - p3[2]};
  const float b[3] = {p2[0] - p3[0], p2[1] - p3[1], p2[2] - p3[2]};
  out[0] = a[1] * b[2] - b[1] * a[2];
  out[1] = b[0] * a[2] - a[0] * b[2];
  out[2] = a[0] * b[1] - b[0] * a[1];
}

// Server ids of the values, in the case; -1 for a value that is no
// variable.  false when a variable has no server id in the case.
struct Ids {
  // Index 0 is unused so that k matches the numbering of Call. The eight other places are enough
  // for layout G, the longest thermodynamic one.
  int id[9] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};  // id[k] for value k
  bool ok = true;
};
// Depends on Case_num through calc_server_id, so the result holds for one case only and has to be
// made again for the next.
Ids server_ids(const Call &c) {
  Ids ids;
  for (int k = 1; k <= c.nvalues && k < 9; k++) {
    if (!c.scalar(k) && !c.vector(k) && !c.tensor(k)) continue;
    ids.id[k] = calc_server_id(c.value(k));
    if (ids.id[k] < 0) ids.ok = false;
  }
  return ids;
}

// The float of a "scalar or number" value: the number, 0.0 for a variable.
float number_of(const Call &c, int k) { return c.number(k) ? c.value(k) : 0.0f; }

// Head of most requests: keyword, part count, the server's acceptance, the
// parts.  false when refused.
bool head(Calc_wire &w, const char *keyword, const Call &c) {
  w.kw(keyword);
  w.i(c.np);
  // The reply to the part count comes before the parts are sent; a broken channel also shows up
  // here as -1.
  if (w.ri() == -1) return false;
  w.ints(c.parts, c.np);
  return w.ok;
}

// Tail of the common frame: name, replaced id, two replies.
int frame_tail(Calc_wire &w, const Call &c, int repl) {
  w.name(c.name);
  w.i(repl);
  // The second reply is read even when the first is -1, so that it does not stay on the channel to
  // be taken for an answer to the next request.
  int a = w.ri(), b = w.ri();
  return w.ok && a != -1 && b != -1 ? 1 : -1;
}

// Constant ending: reply float into the result, reply int.
int constant_tail(Calc_wire &w, const Call &c) {
  // The float precedes the status on the wire, so it is read first and stored only once the status
  // is good. A failed request leaves the caller's result untouched.
  float v = w.rf();
  int a = w.ri();
  if (!w.ok || a == -1) return -1;
  *c.result = v;
  return 1;
}

// Also decides the route in request: a keyword means the common frame of head, frame_values and
// frame_tail, and null means the code is handled elsewhere. A code added here is sent with the id
// of value 1 alone unless frame_values gets a case for it.
const char *frame_keyword(int code) {
  switch (code) {
    case 2: return "compute divergence";
    case 13: return "compute speed";
    case 20: return "compute vorticity";
    case 23: return "compute rcyl";
    case 29: return "compute curl";
    case 57: return "compute norm vector";
    case 61: return "compute modulus";
    case 62: return "compute argument";
    case 64: return "compute real";
    case 65: return "compute imag";
    case 66: return "compute conjugate";
    case 4: return "compute gradient";
    case 5: return "compute kinenergy";
    case 8: return "compute merge";
    case 14: return "compute stream";
    case 16: return "compute temp";
    case 17: return "compute tpressure";
    case 18: return "compute velocity";
    case 21: return "compute pressure";
    case 28: return "compute fluidshear";
    case 30: return "compute max_fluid_shear";
    case 60: return "compute offset var";
    case 63: return "compute complex";
    case 67: return "compute transient_response";
    case 68: return "compute von mises";
    case 69: return "compute tresca";
    case 72: return "compute determinant";
    case 70: return "compute tensor";
    case 71: return "compute tensor component";
    case 73: return "compute eigenvalue";
    case 74: return "compute eigenvector";
    default: return nullptr;
  }
}

// The values of a common-frame request.
void frame_values(Calc_wire &w, const Call &c, const Ids &ids) {
  // A "scalar or number" value travels as an id and a float, one of them idle. For code 14 the
  // number 1.4 goes out as -1 and 1.4, while a variable with server id 6 goes out as 6 and 0.0.
  auto sn_id = [&](int k) { return c.number(k) ? -1 : ids.id[k]; };
  switch (c.code) {
    // The scalar and the vector have separate places, followed by a flag. A scalar with server id
    // 5 sends 5, -1, 0 and a vector with that id sends -1, 5, 1.
    case 4:
      w.i(c.scalar(1) ? ids.id[1] : -1);
      w.i(c.vector(1) ? ids.id[1] : -1);
      w.i(c.vector(1) ? 1 : 0);
      break;
    case 5: w.i(sn_id(2)); w.f(number_of(c, 2)); w.i(ids.id[1]); break;
    case 8: w.i(ids.id[1]); w.i(ids.id[2]); w.i(sn_id(3)); w.f(number_of(c, 3)); break;
    case 14: case 18: w.i(ids.id[1]); w.i(sn_id(2)); w.f(number_of(c, 2)); break;
    // The wire order is not the argument order: the ids of values 1, 2, 4 and 3, then the floats
    // of 4, 5 and 1.
    case 16:
      w.i(sn_id(1)); w.i(ids.id[2]); w.i(sn_id(4)); w.i(ids.id[3]);
      w.f(number_of(c, 4)); w.f(c.value(5)); w.f(number_of(c, 1));
      break;
    case 17:
      w.i(sn_id(1)); w.f(number_of(c, 1)); w.i(sn_id(3)); w.f(number_of(c, 3)); w.i(ids.id[2]);
      break;
    // Same order as code 16, without value 5.
    case 21:
      w.i(sn_id(1)); w.i(ids.id[2]); w.i(sn_id(4)); w.i(ids.id[3]);
      w.f(number_of(c, 4)); w.f(number_of(c, 1));
      break;
    case 28: w.i(sn_id(2)); w.f(number_of(c, 2)); w.i(ids.id[1]); break;
    case 30:
      w.i(ids.id[1]); w.i(sn_id(2)); w.i(ids.id[3]); w.i(ids.id[4]);
      w.f(c.value(5)); w.f(number_of(c, 2));
      break;
    case 60: case 67: w.i(ids.id[1]); w.f(c.value(2)); break;
    case 63:
      w.i(ids.id[1]);
      w.i(ids.id[2]);
      // A frequency left out travels as the smallest normal float.
      w.f(c.nvalues < 3 || c.kind(3) == CALC_KIND_OMITTED ? ldexpf(1.0f, -126) : c.value(3));
      break;
    case 68: case 69: case 72: case 70: {
      // Holds one id when a tensor was given and six when its components were given one by one.
      std::vector<int> a;
      for (int k = 1; k <= c.nvalues; k++) a.push_back(c.number(k) ? -1 : ids.id[k]);
      w.ints(a.data(), (int)a.size());
      break;
    }
    case 71: {
      const int a[3] = {ids.id[1], (int)c.value(2), (int)c.value(3)};
      w.ints(a, 3);
      break;
    }
    case 73: case 74: {
      const int a[2] = {ids.id[1], (int)c.value(2)};
      w.ints(a, 2);
      break;
    }
    // Serves the codes whose only value is one variable.
    default: w.i(ids.id[1]);
  }
}

// The request of one function on case Case_num: 1, -1, or the special
// statuses of the constants (29).
int request(const Call &c, int repl, const Ids &ids) {
  // The sends and receives below are a fixed dialogue for each code. Moving, adding or dropping
  // one puts the two ends out of step, and later replies would be read as something else.
  Calc_wire w(Isockt[Case_num]);
  const int code = c.code;
  if (const char *keyword = frame_keyword(code)) {
    if (!head(w, keyword, c)) return -1;
    frame_values(w, c, ids);
    return frame_tail(w, c, repl);
  }
  if (const Thermo_layout *l = thermo_layout(code)) {
    const bool ae = l->name != 'E' && l->name != 'H';  // energy, velocity and ratio given
    w.kw("compute plot3d scalar");
    // One keyword serves all thermodynamic codes, so the code itself is sent. It comes ahead of
    // the part count, which is why head cannot be used.
    w.i(code);
    w.i(c.np);
    if (w.ri() == -1) return -1;
    w.ints(c.parts, c.np);
    // The vector is value 3 in most layouts and value 2 in H; E has none and sends -1.
    w.i(l->name == 'H' ? ids.id[2] : ae ? ids.id[3] : -1);
    w.i(ae ? ids.id[2] : -1);
    w.i(c.number(1) ? -1 : ids.id[1]);
    w.i(ae && !c.number(4) ? ids.id[4] : -1);
    w.f(ae ? number_of(c, 4) : 0.0f);
    w.f(number_of(c, 1));
    // All four floats are always sent, with 0.0 in unused places, so the request has the same
    // length for every layout.
    for (int from : l->f_from) w.f(from ? c.value(from) : 0.0f);
    return frame_tail(w, c, repl);
  }
  switch (code) {
    case 0: case 6: case 19: {
      const char *keyword = code == 0 ? "compute area" : code == 6 ? "compute length" : "compute volume";
      if (!head(w, keyword, c)) return -1;
      // The replaced id goes before the name here, the reverse of frame_tail.
      w.i(repl);
      w.name(c.name);
      return constant_tail(w, c);
    }
    case 54: case 55:
      if (!head(w, code == 54 ? "compute elem from node" : "compute node from elem", c)) return -1;
      w.i(ids.id[1]);
      w.i(repl);
      w.name(c.name);
      {
        int a = w.ri(), b = w.ri();
        return w.ok && a != -1 && b != -1 ? 1 : -1;
      }
    case 27:
      if (!head(w, "compute normal", c)) return -1;
      w.name(c.name);
      w.i(repl);
      // One reply ends this request, where frame_tail would wait for two.
      return w.ri() != -1 && w.ok ? 1 : -1;
    case 59:
      if (!head(w, "compute force", c)) return -1;
      // The server answers a second time after the parts, before it is given the variable.
      if (w.ri() == -1) return -1;
      w.i(ids.id[1]);
      return frame_tail(w, c, repl);
    case 15:
      if (!head(w, "compute temporal mean", c)) return -1;
      w.i(c.vector(1) ? 1 : 0);
      w.i(ids.id[1]);
      if (w.ri() == -1) return -1;
      w.i((int)c.value(2));
      w.i((int)c.value(3));
      w.name(c.name);
      w.i(repl);
      return w.ri() != -1 && w.ok ? 1 : -1;
    // The name and replaced id go ahead of the server's acceptance and the parts, so head does not
    // fit this request either.
    case 11:
      w.kw("compute norm_const");
      w.i(c.np);
      w.name(c.name);
      w.i(repl);
      if (w.ri() == -1) return -1;
      w.ints(c.parts, c.np);
      w.i(c.number(1) ? -1 : ids.id[1]);
      w.f(number_of(c, 1));
      w.i(c.number(3) ? -1 : ids.id[3]);
      w.f(number_of(c, 3));
      w.i(ids.id[2]);
      if (w.ri() == -1) return -1;
      return constant_tail(w, c);
    case 9: case 10:
      if (!head(w, code == 9 ? "compute max variable" : "compute min variable", c)) return -1;
      w.i(ids.id[1]);
      w.i(c.vector(1) ? 1 : 0);
      // A scalar has no component, but the place must be filled, and 3 is sent for it.
      w.i(c.vector(1) ? our_rint(c.value(2)) : 3);
      w.i(repl);
      w.name(c.name);
      return constant_tail(w, c);
    case 12: case 24: case 25: case 26: {
      const char *keyword = code == 12   ? "spatial mean"
                            : code == 24 ? "line integral"
                            : code == 25 ? "surface integral"
                                         : "volume integral";
      w.kw(keyword);
      w.i(c.np);
      w.ints(c.parts, c.np);
      // The parts go out before this reply. A 0 ends the request with CALC_ONLY_2D; a failed read
      // gives -1 instead, so ok is tested first.
      int go = w.ri();
      if (!w.ok) return -1;
      if (go == 0) return CALC_ONLY_2D;
      w.i(c.vector(1) ? 1 : 0);
      w.i(ids.id[1]);
      // The component is sent for a vector only, unlike codes 9 and 10, which always fill its
      // place.
      if (c.vector(1)) w.i(our_rint(c.value(2)));
      w.i(repl);
      w.name(c.name);
      return constant_tail(w, c);
    }
    case 3: case 1: case 75: case 56: {
      float normal[3];
      plane_normal(normal);
      const char *keyword = code == 3   ? "compute flow"
                            : code == 1 ? "compute coef"
                            : code == 75 ? "compute mass flux avg"
                                         : "compute flow rate";
      if (!head(w, keyword, c)) return -1;
      // Code 56 makes a scalar variable and ends with two status replies, while the other three
      // return a constant through constant_tail.
      if (code == 56) {
        w.i(ids.id[1]);
        w.name(c.name);
        w.i(repl);
        w.floats(normal, 3);
        int a = w.ri(), b = w.ri();
        return w.ok && a != -1 && b != -1 ? 1 : -1;
      }
      w.i(repl);
      w.floats(normal, 3);
      // The place of the server's reply differs: codes 3 and 75 wait for it before the name, code
      // 1 after it.
      if (code == 3) {
        w.i(ids.id[1]);
        if (w.ri() == -1) return -1;
        w.name(c.name);
      } else if (code == 1) {
        w.i(our_rint(c.value(2)));
        w.i(ids.id[1]);
        w.name(c.name);
        if (w.ri() == -1) return -1;
      } else {
        w.i(ids.id[2]);
        w.i(ids.id[1]);
        w.i(c.number(3) ? -1 : ids.id[3]);
        w.f(number_of(c, 3));
        if (w.ri() == -1) return -1;
        w.name(c.name);
      }
      return constant_tail(w, c);
    }
    case 58: {
      float x = 0, y = 0, z = 0, size = 0;
      // The cursor tool's position supplies the point sent with the request; the size is not used.
      cursor_position(&x, &y, &z, nullptr, &size, 0);
      if (!head(w, "compute moment", c)) return -1;
      w.i(repl);
      w.f(x);
      w.f(y);
      w.f(z);
      w.i(our_rint(c.value(2)));
      w.i(ids.id[1]);
      w.name(c.name);
      if (w.ri() == -1) return -1;
      return constant_tail(w, c);
    }
    default: return -1;
  }
}

// Codes of the functions whose parts must lie in one case.
bool single_case(int code) {
  // These write a single float, so with parts in two cases the later case would overwrite the
  // earlier one's result. do_func refuses such lists with CALC_MANY_CASES.
  static const int codes[] = {0, 1, 3, 6, 9, 10, 11, 12, 19, 24, 25, 26, 75};
  for (int k : codes)
    if (k == code) return true;
  return false;
}

}  // namespace

// ---- the call ---------------------------------------------------------------------------

size_t uncompressed_size(int count, const int *numbers) {
  // Gives the space calc_part_list reserves for the expanded list: a group counts its children,
  // anything else one. Two plain parts and a group of four need 6. A number out of range, such as
  // the -1 for all parts, also takes one place.
  size_t n = 0;
  for (int k = 0; k < count; k++) {
    const Part_rec *p = numbers[k] > 0 && numbers[k] < MAX_PART_NUMBER ? part_by_number(numbers[k])
                                                                        : nullptr;
    n += p && p->group && p->children ? (size_t)p->children_count : 1;
  }
  return n;
}

std::vector<int> calc_part_list(int count, const int *numbers) {
  std::vector<int> list;
  if (count <= 0 || !numbers) return list;
  // uncompress_part_list is handed a copy, so the caller's array stays as it was.
  std::vector<int> in(numbers, numbers + count);
  list.resize(uncompressed_size(count, numbers));
  int n = 0;
  uncompress_part_list(count, &n, in.data(), list.data());
  list.resize(n);
  // A lone -1 stands for every loaded part. Groups are left out because their members are listed
  // themselves.
  if (list.size() == 1 && list[0] == -1) {
    list.clear();
    for (int i = 0; i < Num_p_loaded && parts[i]; i++)
      if (!parts[i]->group) list.push_back(parts[i]->number);
  }
  return list;
}

// Runs the function once for each case that owns listed parts and sums up the outcomes. A case
// that fails does not stop the others, but errors that lie in the call itself, such as a full
// table or a bad PHI, end it at once.
int do_func(int code, const char *name, int part_count, const int *parts, int nvalues,
            const int *kinds, const float *values, int replaced_id, float *result) {
  std::vector<int> list = calc_part_list(part_count, parts);
  // The range is tested before Part_cross is indexed; unknown numbers are then passed over
  // silently.
  auto known = [](int n) { return n > 0 && n < MAX_PART_NUMBER && Part_cross[n] != -1; };
  if (single_case(code)) {
    int first = -1;
    for (int n : list) {
      if (!known(n)) continue;
      int c = part_by_number(n)->case_index;
      if (first == -1) first = c;
      if (c != first) return CALC_MANY_CASES;
    }
  }
  int replaced_computed = 0;
  // If the row is not found, replaced_computed stays 0 and the dependency update at the end still
  // runs.
  if (replaced_id != -1) {
    int r = variable_id_to_list(replaced_id);
    if (r >= 0) replaced_computed = Variables[r].computed;
  }
  const int keep_case = Case_num;
  bool made[4] = {false, false, false, false};
  int status[MAX_CASES];
  bool had_parts[MAX_CASES] = {};
  float dummy = 0.0f;
  Call call{code, name, nvalues, kinds, values, replaced_id, result ? result : &dummy, 0, nullptr};
  for (int s = 0; s < MAX_CASES; s++) {
    // Failure is the starting state, so each continue below leaves the case failed without saying
    // so.
    status[s] = CALC_FAILED;
    std::vector<int> mine;
    for (int n : list)
      if (known(n) && part_by_number(n)->case_index == s) mine.push_back(n);
    if (mine.empty()) continue;
    had_parts[s] = true;
    // Must come before the variable checks and the request, which take both the channel and the
    // server ids from Case_num.
    Case_num = s;
    if (!Online[s + 1] || ccbroken(Isockt[s])) continue;
    std::vector<int> flags(mine.size());
    if (check_back_parts((int)mine.size(), mine.data(), flags.data()) < 0) continue;
    std::vector<int> kept;
    for (size_t k = 0; k < mine.size(); k++)
      if (flags[k]) kept.push_back(mine[k]);
    int np = (int)kept.size();
    // CaseMap is left out because its variable is read from another case and need not have an id
    // in this one.
    if (code != 76 && np > 0) check_back_part_vars(&np, kept.data(), nvalues, kinds, values);
    if (np <= 0) continue;
    call.np = np;
    call.parts = kept.data();
    if (code == 76) {
      // "CaseMap": the case to map from and a scalar, vector or tensor.
      if (nvalues != 2 || !call.number(1) ||
          !(call.scalar(2) || call.vector(2) || call.tensor(2)))
        continue;
      if (over_limit(call.vector(2) ? LIM_VECTORS : call.tensor(2) ? LIM_TENSORS : LIM_SCALARS)) {
        Case_num = keep_case;
        return CALC_TOO_MANY;
      }
      int made_kind = -1;
      // The case number in the call counts from 1 and the index from 0, so case 2 is passed as 1.
      int st = compute_casemap(np, kept.data(), (int)values[1], (int)values[0] - 1, name,
                               replaced_id, &made_kind);
      // These two codes mean that the arguments are wrong, so the whole call ends with them; other
      // results count for this case alone.
      if (st == CALC_CASEMAP_CASE || st == CALC_CASEMAP_VAR) {
        Case_num = keep_case;
        return st;
      }
      status[s] = st;
      if (st == 0) made[made_kind == 1 ? MADE_VECTOR : made_kind == 4 ? MADE_TENSOR : MADE_SCALAR] = true;
      continue;
    }
    Plan plan = plan_of(call);
    if (!plan.fits) continue;
    if (over_limit(plan.limit)) {
      Case_num = keep_case;
      return CALC_TOO_MANY;
    }
    // Both ends, 0 and 360, are allowed. The test has to follow the fits check, which guarantees
    // that a second value exists.
    if (code == 67 && (values[1] < 0.0f || values[1] > 360.0f)) {
      Case_num = keep_case;
      return CALC_PHI_RANGE;
    }
    Ids ids = server_ids(call);
    if (!ids.ok) continue;
    int repl = replaced_id < 0 ? -1 : calc_server_id((float)replaced_id);
    // A replaced variable this case does not hold is sent as -1, the same as no replacement.
    if (repl < 0) repl = -1;
    int st = request(call, repl, ids);
    if (st == 1) {
      status[s] = 0;
      Made m = plan.made;
      if (code == 54 || code == 55) {
        // For codes 54 and 55 the result takes the type of the input variable, 0 for scalar and 1
        // for vector; with no row or another type nothing is marked as made.
        int r = variable_id_to_list((int)values[0]);
        int type = r >= 0 ? Variables[r].type : -99;
        m = type == 0 ? MADE_SCALAR : type == 1 ? MADE_VECTOR : MADE_NONE;
      }
      if (m != MADE_NONE) made[m] = true;
    } else if (st == CALC_ONLY_2D) {
      status[s] = CALC_ONLY_2D;
    }
  }
  Case_num = keep_case;
  // One successful case is enough for success. Otherwise the special code of the last case that
  // had one is returned, and plain CALC_FAILED when there is none, as when no case had parts.
  bool any_ok = false;
  int last_special = -1;
  for (int s = 0; s < MAX_CASES; s++) {
    if (!had_parts[s]) continue;
    if (status[s] == 0) any_ok = true;
    else if (status[s] != CALC_FAILED) last_special = status[s];
  }
  if (!any_ok) return last_special != -1 ? last_special : CALC_FAILED;
  if (replaced_id != -1 && replaced_computed != 2 &&
      (made[MADE_SCALAR] || made[MADE_VECTOR] || made[MADE_TENSOR] || made[MADE_CONSTANT])) {
    // One kind is passed on, with scalar before vector before tensor; a constant goes as -1.
    int kind = made[MADE_SCALAR] ? 0 : made[MADE_VECTOR] ? 1 : made[MADE_TENSOR] ? 4 : -1;
    set_dependency_to_variable(kind, replaced_id);
    update_var_part_dependency();
    execute_and_update_dependency();
  }
  // A constant without a name is reported apart, so the caller can tell that its value came back
  // only through result.
  return made[MADE_CONSTANT] && !(name && name[0]) ? CALC_CONSTANT_SHOWN : CALC_OK;
}
