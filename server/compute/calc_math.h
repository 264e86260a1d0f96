// The calculator's math expressions: parsed once against the names the case
// offers, checked for the kinds they combine, then evaluated item by item
// (node or element) over each part. Nothing here knows the wire; the codes
// returned are the calculator's result codes, which the request sends back.
//
// Grammar (blanks between tokens are free):
//   expr    := term (("+" | "-") term)*
//   term    := unary (("*" | "/") unary)*
//   unary   := ("-" | "+") unary | power
//   power   := postfix ("^" unary)?            -2^2 is -(2^2); 2^-1 is allowed
//   postfix := primary ("[" X | Y | Z | node "]")*
//   primary := number | name | FUNC "(" expr ("," expr)* ")" | "(" expr ")"
// A number is digits with an optional fraction and exponent ("1.5e-3").
// A name is a run of characters other than blanks, "," and the reserved
// ones (! # $ ( ) * + - / @ [ ] ^); "PI" is pi unless the case has a
// variable of that name. FUNC (any letter case) is ABS, ACOS, ASIN, ATAN,
// COS, EXP, LOG (natural), LOG10, SIN, SQRT, TAN of one scalar (ABS of a
// vector is its length), RMS of one vector (the root of the mean square of
// its components), DOT and CROSS of two vectors. Angles are in radians.
// [X], [Y], [Z] (any case) pick a component of a vector; [n] with a whole
// number n > 0 takes a scalar (or a picked component) at the part's node n
// (1-based, of the first part of the list), which makes a constant.
// A variable's name followed directly by [Tn] (T in any case, n a whole
// number >= 0) reads the variable at time step n (0 the first step) in
// place of the current one: pressure[T2] - pressure, velocity[T0][X].
// The step is refused on the coordinates (CALC_STEP_COORDS) and on the
// calculator's own variables (CALC_STEP_COMPUTED); a step that is not a
// whole number gives CALC_BAD_STEP. Whether the case has that step is the
// caller's check (see Calc_math_rec::timed).
//
// An expression holds at most CALC_OPS_MAX operations (numbers, names,
// operators, components and function calls each count one) and nests at most
// CALC_NEST_MAX levels deep (parentheses, function calls, signs and powers
// each open a level): past either it is refused with
// CALC_INSTRUCTIONS_FULL, so that no text can exhaust the stack.
//
// Every value made is held as a float: a number in the text, or a result
// of an operation or a function, that lies beyond a float's range (1e400,
// 1e38*1e38, EXP(1000)) is refused with CALC_FLOATING_POINT, as a division
// by zero is.
//
// Kinds: constants, scalars and vectors. Scalars and constants mix freely;
// vectors add and subtract with vectors, and multiply or divide by scalars
// and constants. Anything else (a vector times a vector, a vector to a
// power, a function of a vector other than ABS) is refused.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/model.h"

// The bounds of an expression (see above).
enum { CALC_OPS_MAX = 4096, CALC_NEST_MAX = 256 };

// The kinds of values an expression handles.
enum Calc_kind { CALC_CONSTANT = -1, CALC_SCALAR = 0, CALC_VECTOR = 1 };

// Result codes of parsing and evaluating (the calculator's own numbers).
enum Calc_math_code {
  CALC_OK = 0,
  CALC_ERROR = 6,              // anything else that goes wrong
  CALC_UNKNOWN_NAME = 8,       // a name that is neither a variable nor a function
  CALC_PARENTHESES = 9,        // mismatched ( ) or [ ]
  CALC_NO_NODE_SCALAR = 10,    // [n] beyond the part's nodes
  CALC_NO_NODE_VECTOR = 11,
  CALC_NO_NODE_COORD = 12,
  CALC_UNKNOWN_OPERATOR = 13,  // a character or a combination that means nothing
  CALC_ENDS_EARLY = 14,        // the text ends where an operand is due
  CALC_BAD_COMPONENT = 15,     // [W], or a component of a scalar
  CALC_INSTRUCTIONS_FULL = 17, // more operations or deeper nesting than the calculator holds
  CALC_NO_OPERANDS = 18,       // an operator or function without its operands
  CALC_FLOATING_POINT = 19,    // division by zero, a value out of a function's domain, a value beyond a float
  CALC_CROSS_VECTORS = 21,
  CALC_DOT_VECTORS = 22,
  CALC_RMS_VECTOR = 23,
  CALC_STEP_NOT_HELD = 24,     // a step other than the current one, on a case without other steps
  CALC_STEP_COORDS = 25,       // a step given on the coordinates
  CALC_BAD_STEP = 26,          // a step that is no whole number, or no step of the case
  CALC_STEP_COMPUTED = 27,     // a step given on a variable the calculator made
};

// A name the case offers. kind is a Calc_kind; coords marks the node
// coordinates (a vector whose "node not found" has its own code); other
// kinds of variables (complex, tensor) are listed with refused set, and
// the values of measured particles with measured set: the parse reports
// them through Calc_math_rec::refused and ::measured. computed marks a
// variable the calculator made (no time step may be given on it).
struct Calc_sym_rec {
  std::string name;
  int kind = CALC_SCALAR;
  bool at_elements = false;
  bool coords = false;
  bool refused = false;
  bool measured = false;
  bool computed = false;
  double value = 0;                // a constant's value at the current step
  std::vector<double> at_steps;    // a constant's value at each step of the case
};

// A variable read at a given time step: symbol sym at step. In the parsed
// tree it stands as the field symbol (number of symbols) + its index in
// Calc_math_rec::timed, so that a binding serves it like any other field.
struct Calc_timed_rec {
  int sym = -1;
  int step = 0;
};

struct Calc_node_rec;  // a node of the parsed expression

// A parsed expression.
struct Calc_math_rec {
  int code = CALC_OK;               // Calc_math_code of the parse
  int kind = CALC_CONSTANT;         // the result's Calc_kind
  std::vector<int> used;            // symbols the expression uses, each once
  std::vector<std::string> unknown; // names it uses that are not offered
  bool refused = false;             // it uses a symbol marked refused
  bool measured = false;            // it uses a symbol marked measured
  std::vector<Calc_timed_rec> timed;  // variables it reads at a given step, each once
  bool explicit_node = false;       // it reads a value at a given node
  std::shared_ptr<Calc_node_rec> root;
};

// The names (not numbers, functions, components or time steps) an
// expression uses, in order; empty when its text cannot be split into
// tokens.
std::vector<std::string> calc_math_names(const std::string &text);

// Parses text against the symbols syms. A name not found goes to unknown
// (code CALC_UNKNOWN_NAME) and the parse goes on so that every unknown name
// is listed; any other fault stops it with its code.
void calc_math_parse(const std::string &text, const std::vector<Calc_sym_rec> &syms, Calc_math_rec *out);

// The values an evaluation reads on one part: items nodes or elements;
// field(sym) gives a field symbol's values there (count items per
// component, component-major; null when the part has none), sym counting
// on past the symbols for the timed reads;
// node_value(sym, comp, node) the value of a field's component (comp -1 for
// a scalar) at a node of the list's first part, false when there is no such
// node.
struct Calc_bind_rec {
  int items = 0;
  std::function<const float *(int sym)> field;
  std::function<bool(int sym, int comp, int node, double *value)> node_value;
  float undefined = 0;  // items where a field read holds it are undefined in the result
  int threads = 1;  // 0: as many as OpenMP gives
};

// What an evaluation met: the first fault in the order the expression's
// operations finish (failed_at) and its code, and whether a value beyond a
// float was made. Those of evaluations over pieces of a part, added up in
// order, give the code the evaluation over the whole part gives.
struct Calc_fault_rec {
  int code = CALC_OK;
  long failed_at = -1;
  bool beyond = false;
};
void calc_fault_add(Calc_fault_rec *total, const Calc_fault_rec &piece);
int calc_fault_code(const Calc_fault_rec &f);

// Evaluates a parsed expression (code CALC_OK) over one part into out:
// items values for a scalar, 3 * items component-major for a vector, one
// for a constant. A code other than CALC_OK leaves out unspecified. fault,
// when given, receives what the evaluation met.
int calc_math_eval(const Calc_math_rec &m, const std::vector<Calc_sym_rec> &syms,
                   const Calc_bind_rec &bind, Ds_floats *out, Calc_fault_rec *fault = nullptr);

// Whether the expression's value at an item is made from the values of its
// fields at that item alone (no value at a given node, no other step), so
// that it can be evaluated at any listed items alone: a scalar or vector.
bool calc_math_itemwise(const Calc_math_rec &m);
