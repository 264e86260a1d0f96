// The computed-results registry of a case: the variables and constants the
// calculator made (computed 1), each with what it was made from and the
// function that fills its values at a step, and the parts made from other
// parts (clips, isosurfaces, ...) with the function that makes them again.
// From these records the dependency requests find what depends on a part or
// a variable and re-run it, in an order where every item comes after what
// it was made from.
//
// A computed variable is an ordinary row of the case's variables: its values
// are fields of its parts at each step (or its constants[] for a constant),
// so every request that serves file variables serves it too. Its values at
// a step are made when that step is first made present (ds_calc_at_step)
// and dropped when something it was made from changes (ds_calc_execute).
// Rows are never removed (a variable's id is its row): a deleted computed
// variable keeps its row, emptied and nameless, and is no longer offered.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "model/model.h"

// Kinds of items in dependency lists, as the client codes them.
enum Ds_dep_kind {
  DS_DEP_PART = -3,      // a part, by its number
  DS_DEP_CONSTANT = -1,  // the others: a variable, by its id
  DS_DEP_SCALAR = 0,
  DS_DEP_VECTOR = 1,
  DS_DEP_TENSOR = 4,
  DS_DEP_COMPLEX_SCALAR = 5,
  DS_DEP_COMPLEX_VECTOR = 6,
};
int ds_dep_kind_of(Ds_var_kind kind);

struct Ds_dep_item {
  int id;    // part number (kind DS_DEP_PART) or variable id
  int kind;  // Ds_dep_kind
  bool operator==(const Ds_dep_item &o) const { return id == o.id && kind == o.kind; }
};

// Fills the values of computed variable var at step s: its fields on its
// parts (ds_field), or c->vars[var].constants[s]. 0, or -1 with err.
using Ds_calc_fn = std::function<int(Ds_case_rec *c, int var, int step, std::string *err)>;
// Makes a derived part again from its sources at step s. 0, or -1 with err.
using Ds_part_fn = std::function<int(int step, std::string *err)>;

struct Ds_calc_rec {
  std::string function;       // what made it: the request's keyword ("compute gradient", ...)
  std::string expression;     // the expression of a math variable; empty otherwise
  std::vector<int> inputs;    // ids of the variables it reads, in argument order
  std::vector<int> parts;     // numbers of the parts it is computed on
  std::vector<float> params;  // the numbers of the call
  bool steady = false;        // its values are the same at every step (a mean over steps)
  std::string recipe;         // the request's values, from which an archive makes it again; "" none
  Ds_calc_fn compute;         // fills its values at a step
  std::vector<char> done;     // per step: values made (set by the registry)
};

struct Ds_derived_part_rec {
  std::vector<int> parts;  // numbers of the parts it is made from
  std::vector<int> vars;   // ids of the variables it is made from
  Ds_part_fn remake;
};

struct Ds_calc_registry {
  // The part of a number, as the requests know parts (those read and those
  // made for the client); null when none. Set by the owner of the registry.
  std::function<Ds_part_rec *(int number)> part_of;
  std::map<int, Ds_calc_rec> vars;           // computed variables by id
  std::map<int, Ds_derived_part_rec> parts;  // derived parts by number
  std::set<int> deleted;                     // rows of deleted computed variables
  std::set<int> changed;                     // computed variables re-made since last asked
};

// Makes a computed variable (or constant) and its values at step s. With
// repl the id of a computed variable of the same kind, that row is taken
// over (renamed when a name is given); else a new row named name is added
// (a name in use by another variable is refused). The row's steps are the
// case's steps. A failure leaves no row behind (a new row is deleted) and
// a taken-over row as it was. The id, or -1 with err.
int ds_calc_define(Ds_case_rec *c, Ds_calc_registry *r, const std::string &name,
                   Ds_var_kind kind, Ds_var_where where, int repl, Ds_calc_rec def, int step,
                   std::string *err);
// The record of a computed variable; null for any other id.
const Ds_calc_rec *ds_calc_find(const Ds_calc_registry &r, int var);
// Deletes a computed variable: record, values and name go, the row stays
// empty. False when var is no computed variable.
bool ds_calc_delete(Ds_case_rec *c, Ds_calc_registry *r, int var);
bool ds_calc_is_deleted(const Ds_calc_registry &r, int var);
// Makes the values of every computed variable that lacks them at step s,
// those made from others after them. Failures are collected into err
// (one line each); 0, or -1 when one failed.
int ds_calc_at_step(Ds_case_rec *c, Ds_calc_registry *r, int step, std::string *err);
// The values of the computed variables at a step held on its parts are
// gone with them (a case whose geometry changes dropped the step): the next
// ds_calc_at_step of that step makes them again.  Constants, held apart
// from the parts, keep theirs.
void ds_calc_step_dropped(const Ds_case_rec &c, Ds_calc_registry *r, int step);

// Records how derived part number part is made again (replacing an earlier
// record of that number), and forgets it.
void ds_calc_register_part(Ds_calc_registry *r, int part, std::vector<int> from_parts,
                           std::vector<int> from_vars, Ds_part_fn remake);
void ds_calc_forget_part(Ds_calc_registry *r, int part);

// The items given, then everything made from them directly or through
// others, each once, every item after those it was made from. Items the
// registry does not know stay as given. without_given: the given items are
// left out.
std::vector<Ds_dep_item> ds_calc_dependents(const Ds_case_rec &c, const Ds_calc_registry &r,
                                            const std::vector<Ds_dep_item> &items,
                                            bool without_given);
// Every computed variable and derived part of the registry, each after
// those it was made from.
std::vector<Ds_dep_item> ds_calc_order(const Ds_case_rec &c, const Ds_calc_registry &r);
// Re-runs the items in an order where each comes after what it was made
// from: derived parts are made again, computed variables lose their values
// at every step and are made again at step s (and marked changed).
// Variables not computed and unknown parts are passed over. 0, or -1 with
// err when one failed.
int ds_calc_execute(Ds_case_rec *c, Ds_calc_registry *r, const std::vector<Ds_dep_item> &items,
                    int step, std::string *err);
