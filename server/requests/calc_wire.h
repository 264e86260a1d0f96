// What the calculator's requests share: reading their part lists and
// names, looking up the variables they name, reading a variable's values on
// a part at the current step, and keeping what they make (a constant or a
// variable of the calculator, computed 1) in the case.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "compute/calc_integrals.h"
#include "model/computed.h"
#include "model/model.h"

enum { CALC_LIST_LIMIT = 5000 };  // parts one request may name

// Reads an int count. With reply set, answers it (-1 refused: negative or
// beyond CALC_LIST_LIMIT, else 0) and reads the int array only when
// accepted; without, always reads the array. *ok tells whether the list was
// taken. 0, or -1 when the link failed.
int calc_recv_parts(int ch, bool reply, std::vector<int> *parts, bool *ok);
// Reads the int array of a part list (count and values) of at most
// CALC_LIST_LIMIT parts; *ok false when it was longer (drained). 0 or -1.
int calc_recv_part_array(int ch, std::vector<int> *parts, bool *ok);
// Reads a name (int 1 and a string, or int 0 for none); *given tells
// which (when asked). A name too long to read is drained and comes back as
// a name calc_keep refuses. 0 or -1.
int calc_recv_name(int ch, std::string *name, bool *given = nullptr);
// Whether a new variable may be named so: 1 to 19 characters, none of them
// a blank, a control character or a reserved one (! # $ ( ) * + - / @ [ ] ^).
bool calc_name_ok(const std::string &name);

// The step the values are read at, made present; -1 when the case has none.
int calc_step();
// The variable of this server id when it is offered and of one of the kinds
// (bit 1 << kind); null otherwise.
const Ds_var_rec *calc_var(int id, unsigned kinds);
// A variable's values on a held part at step, as the integrals read them
// (comp as in Calc_field_rec); false when the part or the values are
// missing. scratch holds values the server derives.
bool calc_field(int part, int id, int step, int comp, Ds_field_rec *scratch, Calc_field_rec *out);

// The values of a variable on a held part at step as they are held (not
// made if they are still to be made), with count, the part's nodes or
// elements as the variable lies; null when the part or the values are
// missing or too few.
const Ds_values *calc_values(int part, int id, int step, Ds_field_rec *scratch, int *count);
// The same on the part given, as it holds them now (the values a made part
// takes from its source are not taken again).
const Ds_values *calc_part_values(const Ds_part_rec &p, int id, int step, Ds_field_rec *scratch, int *count);

// Items made together where a part is gone over piece by piece: the
// temporaries stay a few megabytes whatever the part.
const size_t CALC_PIECE = 1 << 18;

// The values of d (comps components of n items each) at the k items listed,
// or, items null, at items lo .. lo + k - 1, into out (component c of item
// j at out[c * k + j]); values still to be made are made for these items
// alone where they can be.
void calc_gather(const Ds_values &d, size_t n, int comps, const int *items, size_t lo, size_t k, float *out);

// Makes a result's values on one part at a step: 0, or -1 with err.
using Calc_part_fn = std::function<int(const Ds_case_rec &c, const Ds_part_rec &p, int step, Ds_floats *out,
                                       std::string *err)>;
// Makes them at k listed items alone (component c of item j at out[c * k +
// j]) as the whole would hold them: 0, or -1 with err.
using Calc_part_at_fn = std::function<int(const Ds_case_rec &c, const Ds_part_rec &p, int step, const int *items,
                                          size_t k, float *out, std::string *err)>;
// The n values (comps an item) of the result named what on part made_on at
// step, made by fn when first read, and by at, when given, at listed items
// alone without making them all (values_at). The part is looked up then:
// made from a part no longer held as it was (gone, or its number another
// part's), or from inputs gone since, they are undefined, said on stderr.
Ds_values calc_later_values(const Ds_case_rec *c, const std::string &what, const Ds_part_rec &made_on, int step,
                            size_t n, size_t comps, const Calc_part_fn &fn, const Calc_part_at_fn &at);

// The values of a result of the calculator at one step: on parts (their
// numbers and, for each, its values component-major) or one constant.
struct Calc_values_rec {
  std::vector<int> numbers;
  std::vector<Ds_values> values;  // kept as they are (or still to be made): moved into the parts, not copied
  double constant = 0;
};
// Computes a result's values at a step; false with err when it cannot.
using Calc_fill_fn = std::function<bool(int step, Calc_values_rec *out, std::string *err)>;

// Keeps a result of the calculator in the case's computed-results
// registry: a new row named name, or the computed row repl (not -1) taken
// over. def says what it is made from (function, inputs, parts, params);
// fill makes its values at the current step now and at any other step
// when the step is made present or what it is made from changes. The id,
// or -1 (logged) with nothing made.
int calc_keep(const std::string &name, int repl, Ds_var_kind kind, Ds_var_where where, Ds_calc_rec def,
              Calc_fill_fn fill);
