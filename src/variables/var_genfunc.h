// General-function requests: do_func turns one parsed general-function call
// (var_calc_lib.h) into one request per case that holds some of its parts,
// after each server confirmed the parts and the variables on them, and
// folds the cases' outcomes into one Calc_result_code.  The server-to-server
// links that "CaseMap" needs are in var_casemap.h.
#pragma once

#include <cstddef>
#include <vector>

#define CALC_VAR_LIMIT 300  // variables of one kind that may exist

// Calc_result_code: what do_func reports to its caller.
enum {
  CALC_OK = 0,                 // "Executed equation/function %s."
  CALC_NEEDS_PARTS = 1,        // a scalar, vector or node result without valid parts
  CALC_NEEDS_NAME_SCALAR = 2,  // a scalar result without a name
  CALC_NEEDS_NAME_VECTOR = 3,  // a vector result without a name
  CALC_CONSTANT_SHOWN = 4,     // a constant computed without a name: "%s = %12.4e"
  CALC_REPLACE_TYPE = 5,       // an overwritten variable of another type
  CALC_FAILED = 6,             // "An error was encountered processing the expression."
  CALC_TOO_MANY = 7,           // 300 variables of the kind made exist already
  CALC_UNKNOWN_NAMES = 8,      // names that are neither variables nor functions
  CALC_ONLY_2D = 29,           // the parts hold only 2D elements in a 3D model
  CALC_REFUSED = 30,           // the server refused, or no part to compute on; silent
  CALC_MANY_CASES = 31,        // a constant's parts lie in several cases
  CALC_NAME_IN_USE = 32,       // the new name occurs in the expression
  CALC_PHI_RANGE = 33,         // a phase angle outside 0..360 degrees
  CALC_COMPLEX = 34,           // complex or tensor inputs to a math expression
  CALC_MEASURED = 35,          // measured inputs to a math expression
  CALC_CASEMAP_CASE = 36,      // "CaseMap": no connected case of that number
  CALC_CASEMAP_VAR = 37,       // "CaseMap": the variable is missing in that case
  CALC_CASEMAP_LINK = 38,      // "CaseMap": the server-to-server link failed
  CALC_NO_USABLE_PARTS = 39    // none of the parts selected can take a computed variable
};

#define CALC_CODES 40  // result codes 0..39; a higher code has no message

// The message of a result code (codes 0 and 4 take the caller's own texts,
// 30 is silent); "" for a code without one.
const char *calc_result_message(int code);

// Runs general function code over the parts (groups expanded; the single
// entry -1 all parts) with the nvalues values, their kinds and the new
// name (null or "" none), replacing variable replaced_id (-1 none).  A
// computed constant goes to *result.  A Calc_result_code.
int do_func(int code, const char *name, int part_count, const int *parts, int nvalues,
            const int *kinds, const float *values, int replaced_id, float *result);
// The part numbers of a call: groups replaced by their members, numbers
// without a record dropped, the single entry -1 replaced by every part
// that is no group.
std::vector<int> calc_part_list(int count, const int *numbers);
// Room the expansion of a part list into group members needs.
size_t uncompressed_size(int count, const int *numbers);
// Flags (one per part) set to 1 for the parts some connected server knows;
// 1, or -1 when a server refused (flags then hold what was gathered).
int check_back_parts(int count, const int *parts, int *flags);
// Drops from the parts (in place, *count updated) those on which one of
// the scalar or vector values is not defined, asking case Case_num's server.
// 1, or -1 when an exchange failed (the list is then empty).
int check_back_part_vars(int *count, int *parts, int nvalues, const int *kinds,
                         const float *values);

// The wire of one request on a channel: every send and receive after a
// failure does nothing, and a failed receive reads as -1, so a builder
// checks its replies and the flag once.
struct Calc_wire {
  int ch;
  bool ok;
  explicit Calc_wire(int channel) : ch(channel), ok(true) {}
  void kw(const char *keyword);
  void i(int v);
  void f(float v);
  void ints(const int *v, int n);
  void floats(const float *v, int n);
  void str(const char *text, int length);
  // int 1 and the name, or int 0 without one.
  void name(const char *text);
  int ri();
  float rf();
};

// The server id on case Case_num of the variable with client id (a float
// as the calls carry it): -1 for an id below 0, -2 when the variable is
// unknown or has no server id there.
int calc_server_id(float id);
