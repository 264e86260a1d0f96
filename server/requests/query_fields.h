// What the query requests (queries.cpp, query_time.cpp) share: part lists
// read from the client, the parts to probe with a variable's values, and
// the ids of nodes and elements as the server gives them (1-based within
// their part, as "get node labels" and "get elem labels" number them).
#pragma once

#include <deque>
#include <vector>

#include "compute/probe.h"
#include "model/model.h"

enum { QRY_MAX_PARTS = 5000 };

// A part list: int n, then when n > 0 (or always) an int array of the
// part numbers. -1 when the link failed; *ok false when the list was
// refused (a count out of range or arrays of other lengths; the request's
// bytes are still read).
int qry_recv_parts(int ch, bool always, std::vector<int> *numbers, bool *ok);

// The part of a number, a part made from a part of the files with the
// values of the steps present taken from it; null when none is held.
Ds_part_rec *qry_part(int number);

// The parts of a request with a variable's values on them at a step.
struct Qry_set_rec {
  std::vector<Probe_part_rec> parts;
  std::vector<int> numbers;          // the client's number of each part
  std::deque<Ds_field_rec> scratch;  // values the server derives, for this request
  bool has_values = false;           // one part at least holds values of the variable
};
// The held parts of the numbers (made present first), with their locators
// and the values of variable var at step (var -1: none).
void qry_set(const std::vector<int> &numbers, int var, int step, Qry_set_rec *s);
// The values of variable var on part p at step (the step present).
Probe_field_rec qry_field(const Ds_part_rec &p, int var, int step, std::deque<Ds_field_rec> *scratch);
// Numbers of every part a request without a part list searches: those
// made for the client, or the case's own when none were made.
std::vector<int> qry_all_parts();
// Whether a part answers as an IJK block: a block of the case's files, or
// a part made from one for the client over a whole or stepped range (the
// block an IJK clip cuts from a part goes as its elements).
bool qry_is_block(const Ds_part_rec &p);
// The I, J, K (1-based) of node n (0-based) of a block, counted in the
// block of the files it covers: a part made over I 3..9 step 2 has I 3, 5,
// 7, 9.
void qry_node_ijk(const Ds_part_rec &p, int n, int ijk[3]);
// The node (0-based) of a block at I, J, K counted so; false when the
// block has no node there.
bool qry_ijk_node(const Ds_part_rec &p, const int ijk[3], int *n);
// Structure code of a part: 0 unstructured, 1 structured, 2 structured
// with iblanking (structured: a part that answers as an IJK block).
int qry_structure(const Ds_part_rec &p);
// Whether variable id names one the client may ask for.
bool qry_var_ok(int var);
// The value of a variable at a location of part p as one curve value; the
// undefined value where there is none. Constants take the step's value.
float qry_curve_value(int var, int step, const Probe_field_rec &f, const Loc_hit_rec &hit);
// A location's hit: node n alone, or the corners of element e weighted
// equally (its centre), with e's element value index.
Loc_hit_rec qry_node_hit(int n);
Loc_hit_rec qry_element_hit(const Ds_part_rec &p, int e, const std::vector<int> &cells);
