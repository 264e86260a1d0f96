// What the calculator's requests share: reading their part lists and
// names, looking up the variables they name, reading a variable's values on
// a part at the current step, and keeping what they make (a constant or a
// variable of the calculator, computed 1) in the case.
#pragma once

#include <string>
#include <vector>

#include "compute/calc_integrals.h"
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
// Reads a name (int 1 and a string, or int 0 for none). 0 or -1.
int calc_recv_name(int ch, std::string *name);

// The step the values are read at, made present; -1 when the case has none.
int calc_step();
// The variable of this server id when it is offered and of one of the kinds
// (bit 1 << kind); null otherwise.
const Ds_var_rec *calc_var(int id, unsigned kinds);
// A variable's values on a held part at step, as the integrals read them
// (comp as in Calc_field_rec); false when the part or the values are
// missing. scratch holds values the server derives.
bool calc_field(int part, int id, int step, int comp, Ds_field_rec *scratch, Calc_field_rec *out);

// Keeps a constant of the calculator: a new one named name, or the
// computed constant of server id repl (not -1) replaced; its value at the
// current step is value. The id, or -1 (a name taken by a variable of
// another kind, a repl that is no computed constant).
int calc_keep_constant(const std::string &name, int repl, float value);
// Keeps a variable of the calculator made on parts: a new one named name,
// or the computed variable repl replaced (its values on every part are
// dropped first). values[k] are the values on part numbers[k] at the
// current step (component-major). The id, or -1.
int calc_keep_variable(const std::string &name, int repl, Ds_var_kind kind, Ds_var_where where,
                       const std::vector<int> &numbers, std::vector<std::vector<float>> *values);
