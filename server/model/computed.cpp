// The computed-results registry (see computed.h). The registry owns the
// records; the case owns the rows and the values. Dependencies are read off
// the records each time they are asked for: a computed variable is made
// from its input variables and its parts, a derived part from its source
// parts and variables.
#include "model/computed.h"

#include <algorithm>
#include <functional>

// Keeps track of computed variables and derived parts and makes their values when a step needs
// them. Values are filled in one place, run_at, which the defining, per-step and re-running
// functions all reach; a flag per step in each record's done list tells it whether there is work
// to do. Dropping values clears those flags, so the next run makes them again. Ordering rests on
// sources, which gives an item's direct origins, and on made_order, which sorts a list by them.
// The part_of function has to be set before values on parts can be cleared or shared between
// steps.
int ds_dep_kind_of(Ds_var_kind kind) {
  switch (kind) {
    case DS_SCALAR: return DS_DEP_SCALAR;
    case DS_VECTOR: return DS_DEP_VECTOR;
    case DS_TENSOR_SYM:
    case DS_TENSOR: return DS_DEP_TENSOR;
    case DS_COMPLEX_SCALAR: return DS_DEP_COMPLEX_SCALAR;
    case DS_COMPLEX_VECTOR: return DS_DEP_COMPLEX_VECTOR;
    case DS_CONSTANT: return DS_DEP_CONSTANT;
  }
  return DS_DEP_SCALAR;
}

namespace {

bool is_part(const Ds_dep_item &i) { return i.kind == DS_DEP_PART; }

// The items an item is made from, as far as the registry knows.
std::vector<Ds_dep_item> sources(const Ds_case_rec &c, const Ds_calc_registry &r,
                                 const Ds_dep_item &item) {
  // An item without a record gets an empty list, so walks over the sources end at variables read
  // from files and at parts that were not derived. Variable ids that have no row in the case are
  // left out, since their kind could not be looked up.
  std::vector<Ds_dep_item> out;
  auto add_var = [&](int v) {
    if (v >= 0 && (size_t)v < c.vars.size()) out.push_back({v, ds_dep_kind_of(c.vars[v].kind)});
  };
  if (is_part(item)) {
    auto d = r.parts.find(item.id);
    if (d == r.parts.end()) return out;
    for (int p : d->second.parts) out.push_back({p, DS_DEP_PART});
    for (int v : d->second.vars) add_var(v);
  } else {
    auto d = r.vars.find(item.id);
    if (d == r.vars.end()) return out;
    for (int v : d->second.inputs) add_var(v);
    for (int p : d->second.parts) out.push_back({p, DS_DEP_PART});
  }
  return out;
}

// The exact kind of a variable does not count, only whether the item is a part: {5, scalar} and
// {5, vector} are the same thing, while part 5 and variable 5 are two.
bool same_thing(const Ds_dep_item &a, const Ds_dep_item &b) {
  return is_part(a) == is_part(b) && a.id == b.id;
}

bool holds(const std::vector<Ds_dep_item> &list, const Ds_dep_item &item) {
  for (const Ds_dep_item &i : list)
    if (same_thing(i, item)) return true;
  return false;
}

// Every registered item, variables first by id, then parts by number.
std::vector<Ds_dep_item> registered(const Ds_case_rec &c, const Ds_calc_registry &r) {
  std::vector<Ds_dep_item> all;
  for (const auto &v : r.vars) all.push_back({v.first, ds_dep_kind_of(c.vars[v.first].kind)});
  for (const auto &p : r.parts) all.push_back({p.first, DS_DEP_PART});
  return all;
}

// The items in an order where each follows those of the list it is made
// from (depth first over the sources, in list order otherwise).
std::vector<Ds_dep_item> made_order(const Ds_case_rec &c, const Ds_calc_registry &r,
                                    const std::vector<Ds_dep_item> &items) {
  std::vector<Ds_dep_item> out;
  // The chain of items now being visited. It ends the recursion when records form a loop; each
  // item still comes out once.
  std::vector<Ds_dep_item> visiting;
  std::function<void(const Ds_dep_item &)> visit = [&](const Ds_dep_item &i) {
    if (holds(out, i) || holds(visiting, i)) return;  // done, or a loop: stop there
    visiting.push_back(i);
    // Only sources that are on the list themselves are followed. With 9 made from 7 and both
    // listed as 9, 7, the visit of 9 goes to 7 first and the result is 7, 9.
    for (const Ds_dep_item &s : sources(c, r, i))
      if (holds(items, s)) visit(s);
    visiting.pop_back();
    out.push_back(i);
  };
  for (const Ds_dep_item &i : items) visit(i);
  return out;
}

void drop_values(Ds_case_rec *c, Ds_calc_registry *r, int var) {
  Ds_var_rec &v = c->vars[var];
  // Zeroed but not shortened, so that constants can still be indexed by step.
  std::fill(v.constants.begin(), v.constants.end(), 0.0f);
  auto d = r->vars.find(var);
  if (d == r->vars.end()) return;
  // Without this run_at would take the old values as still present and return at once.
  std::fill(d->second.done.begin(), d->second.done.end(), 0);
  if (!r->part_of) return;
  for (int number : d->second.parts) {
    Ds_part_rec *p = r->part_of(number);
    // A part's list of values may be too short to have an entry for this variable; then there is
    // nothing to clear.
    if (p && var < (int)p->values.size()) p->values[var].clear();
  }
}

// Makes the values of var at step s unless they are there.
int run_at(Ds_case_rec *c, Ds_calc_registry *r, int var, int s, std::string *err) {
  auto d = r->vars.find(var);
  // A variable without a record has nothing to make, which counts as success.
  if (d == r->vars.end()) return 0;
  Ds_calc_rec &rec = d->second;
  if (s < 0 || (size_t)s >= c->times.size()) {
    *err = "step " + std::to_string(s) + " is no step of the case";
    return -1;
  }
  // A done list shorter than the case's steps is lengthened with "not made", which keeps done[s]
  // within range.
  if (rec.done.size() < c->times.size()) rec.done.resize(c->times.size(), 0);
  if (rec.done[s]) return 0;
  if (rec.steady) {
    // Values the same at every step: copied from a step that has them.
    auto made = std::find(rec.done.begin(), rec.done.end(), 1);
    // With no step made yet, or no way to find the parts, the values are computed below as for any
    // other variable. For a mean made at step 0 and asked for at step 4, from is 0 and step 4 gets
    // the fields of step 0.
    if (made != rec.done.end() && r->part_of) {
      int from = (int)(made - rec.done.begin());
      Ds_var_rec &v = c->vars[var];
      if (v.kind == DS_CONSTANT && (size_t)from < v.constants.size()) v.constants[s] = v.constants[from];
      for (int number : rec.parts) {
        Ds_part_rec *p = r->part_of(number);
        const Ds_field_rec *f = p ? ds_field_if(*p, var, from) : nullptr;
        // Shared, not copied: the field at the step holds the same values.
        if (f) {
          // Taken before ds_field is called for step s, so that f is not used after that call.
          Ds_values same = f->data;
          ds_field(p, var, s)->data = same;
        }
      }
      rec.done[s] = 1;
      return 0;
    }
  }
  if (!rec.compute) {
    *err = c->vars[var].name + ": no way to compute it is known";
    return -1;
  }
  // On failure the step stays marked as not made, so a later call tries again.
  if (rec.compute(c, var, s, err) < 0) return -1;
  rec.done[s] = 1;
  return 0;
}

void add_line(std::string *err, const std::string &line) {
  if (!err->empty()) *err += "\n";
  *err += line;
}

}  // namespace

int ds_calc_define(Ds_case_rec *c, Ds_calc_registry *r, const std::string &name,
                   Ds_var_kind kind, Ds_var_where where, int repl, Ds_calc_rec def, int step,
                   std::string *err) {
  // All the checks down to the input check come before the first change to the case or the
  // registry, so a refusal there has nothing to undo.
  if (step < 0 || (size_t)step >= c->times.size()) {
    *err = "the case has no step " + std::to_string(step);
    return -1;
  }
  const int given = ds_find_var(*c, name);
  // A row the server offers to derive (computed 2) that the calculator
  // now defines: it becomes a computed variable under its own number.
  const bool offered = repl >= 0 && (size_t)repl < c->vars.size() && c->vars[repl].computed == 2 &&
                       !ds_calc_find(*r, repl);
  if (offered) {
    if (c->vars[repl].kind != kind) {
      *err = c->vars[repl].name + " is a " + ds_var_kind_name(c->vars[repl].kind) +
             "; the function makes a " + ds_var_kind_name(kind);
      return -1;
    }
    // Giving the row the name it already has is allowed.
    if (!name.empty() && given >= 0 && given != repl) {
      *err = "the name " + name + " is taken by another variable";
      return -1;
    }
  } else if (repl >= 0) {
    if (!ds_calc_find(*r, repl)) {
      *err = "variable " + std::to_string(repl) + " is no computed variable";
      return -1;
    }
    if (c->vars[repl].kind != kind) {
      *err = c->vars[repl].name + " is a " + ds_var_kind_name(c->vars[repl].kind) +
             "; the function makes a " + ds_var_kind_name(kind);
      return -1;
    }
    if (!name.empty() && given >= 0 && given != repl) {
      *err = "the name " + name + " is taken by another variable";
      return -1;
    }
    // A variable made from what is made from the replaced one would loop.
    std::vector<Ds_dep_item> after =
        ds_calc_dependents(*c, *r, {{repl, ds_dep_kind_of(kind)}}, false);
    // The list includes the replaced variable itself. If 9 is made from 7, a new definition of 7
    // may read neither 9 nor 7.
    for (int in : def.inputs)
      if (holds(after, {in, ds_dep_kind_of(c->vars[in].kind)})) {
        *err = c->vars[in].name + " is made from " + c->vars[repl].name + ", which it would replace";
        return -1;
      }
  } else {
    if (name.empty()) {
      *err = "a new variable needs a name";
      return -1;
    }
    if (given >= 0) {
      *err = "the name " + name + " is taken by another variable";
      return -1;
    }
  }
  for (int in : def.inputs)
    if (in < 0 || (size_t)in >= c->vars.size() || ds_calc_is_deleted(*r, in)) {
      *err = "input variable " + std::to_string(in) + " does not exist";
      return -1;
    }

  int id = repl;
  Ds_var_rec before;
  Ds_calc_rec old;
  if (repl >= 0) {
    // Copied before drop_values zeroes the constants, so that a failed definition can put them
    // back.
    before = c->vars[repl];
    // For an offered row this lookup adds an empty record, which is overwritten below, or erased
    // if the definition fails.
    old = r->vars[repl];
    drop_values(c, r, repl);
  } else {
    Ds_var_rec v;
    v.name = name;
    v.kind = kind;
    c->vars.push_back(std::move(v));
    id = (int)c->vars.size() - 1;
  }
  // The reference is taken only after push_back, which may move the rows in memory.
  Ds_var_rec &v = c->vars[id];
  if (!name.empty()) v.name = name;
  v.where = kind == DS_CONSTANT ? DS_AT_CASE : where;
  v.computed = 1;
  v.from_files = false;
  v.description = def.expression.empty() ? def.function : def.expression;
  v.steps.clear();
  for (size_t s = 0; s < c->times.size(); s++) v.steps.push_back((int)s);
  if (kind == DS_CONSTANT) v.constants.assign(c->times.size(), 0.0f);
  // Nothing counts as made under the new record; only the requested step is filled now, the others
  // when they are asked for.
  def.done.assign(c->times.size(), 0);
  r->vars[id] = std::move(def);
  r->deleted.erase(id);
  if (run_at(c, r, id, step, err) == 0) {
    r->changed.insert(id);
    return id;
  }
  std::string why = *err;
  if (offered) {
    drop_values(c, r, repl);
    c->vars[repl] = before;
    r->vars.erase(repl);
  } else if (repl >= 0) {
    // Has to run while the failed record is still in place, because its parts are the ones that
    // may hold half-made values.
    drop_values(c, r, repl);
    c->vars[repl] = before;
    // The old fields were cleared when the row was taken over, so no step may count as made. The
    // requested step is made again at once, and a failure in that goes to a separate string, so
    // the caller gets the first reason.
    old.done.assign(c->times.size(), 0);
    r->vars[repl] = std::move(old);
    std::string again;
    run_at(c, r, repl, step, &again);
  } else {
    // The new row stays in the case, emptied, and its id is marked as deleted.
    ds_calc_delete(c, r, id);
  }
  *err = why;
  return -1;
}

const Ds_calc_rec *ds_calc_find(const Ds_calc_registry &r, int var) {
  auto d = r.vars.find(var);
  return d == r.vars.end() ? nullptr : &d->second;
}

bool ds_calc_delete(Ds_case_rec *c, Ds_calc_registry *r, int var) {
  if (!ds_calc_find(*r, var) || var < 0 || (size_t)var >= c->vars.size()) return false;
  // Comes before the record is erased, since the record names the parts whose values have to be
  // cleared.
  drop_values(c, r, var);
  r->vars.erase(var);
  r->changed.erase(var);
  r->deleted.insert(var);
  Ds_var_rec &v = c->vars[var];
  v.name.clear();
  v.description = "deleted";
  v.steps.clear();
  v.constants.clear();
  return true;
}

bool ds_calc_is_deleted(const Ds_calc_registry &r, int var) { return r.deleted.count(var) > 0; }

int ds_calc_at_step(Ds_case_rec *c, Ds_calc_registry *r, int step, std::string *err) {
  int status = 0;
  // One failure does not stop the loop: the remaining variables are still tried, and each failure
  // adds its line to err.
  for (const Ds_dep_item &i : made_order(*c, *r, registered(*c, *r))) {
    if (is_part(i)) continue;
    std::string why;
    if (run_at(c, r, i.id, step, &why) < 0) {
      add_line(err, c->vars[i.id].name + ": " + why);
      status = -1;
    }
  }
  return status;
}

void ds_calc_step_dropped(const Ds_case_rec &c, Ds_calc_registry *r, int step) {
  for (auto &v : r->vars) {
    Ds_calc_rec &rec = v.second;
    if (step < 0 || (size_t)step >= rec.done.size()) continue;
    if (v.first >= 0 && (size_t)v.first < c.vars.size() && c.vars[v.first].kind == DS_CONSTANT) continue;
    // Only the flag is reset; the fields are not touched here.
    rec.done[step] = 0;
  }
}

void ds_calc_register_part(Ds_calc_registry *r, int part, std::vector<int> from_parts,
                           std::vector<int> from_vars, Ds_part_fn remake) {
  Ds_derived_part_rec &d = r->parts[part];
  d.parts = std::move(from_parts);
  d.vars = std::move(from_vars);
  d.remake = std::move(remake);
}

void ds_calc_forget_part(Ds_calc_registry *r, int part) { r->parts.erase(part); }

std::vector<Ds_dep_item> ds_calc_dependents(const Ds_case_rec &c, const Ds_calc_registry &r,
                                            const std::vector<Ds_dep_item> &items,
                                            bool without_given) {
  std::vector<Ds_dep_item> found;
  for (const Ds_dep_item &i : items)
    if (!holds(found, i)) found.push_back(i);
  const std::vector<Ds_dep_item> all = registered(c, r);
  // Grows the set until no registered item made from one in it is left out.
  for (bool grew = true; grew;) {
    grew = false;
    for (const Ds_dep_item &a : all) {
      if (holds(found, a)) continue;
      for (const Ds_dep_item &s : sources(c, r, a))
        if (holds(found, s)) {
          found.push_back(a);
          grew = true;
          break;
        }
    }
  }
  std::vector<Ds_dep_item> out;
  // The given items lead in the order they were given; only what was found after them is sorted.
  for (const Ds_dep_item &i : items)
    if (!holds(out, i)) out.push_back(i);
  for (const Ds_dep_item &i : made_order(c, r, found))
    if (!holds(out, i)) out.push_back(i);
  if (without_given) {
    std::vector<Ds_dep_item> rest;
    for (const Ds_dep_item &i : out)
      if (!holds(items, i)) rest.push_back(i);
    return rest;
  }
  return out;
}

int ds_calc_execute(Ds_case_rec *c, Ds_calc_registry *r, const std::vector<Ds_dep_item> &items,
                    int step, std::string *err) {
  int status = 0;
  for (const Ds_dep_item &i : made_order(*c, *r, items)) {
    std::string why;
    if (is_part(i)) {
      auto d = r->parts.find(i.id);
      if (d == r->parts.end() || !d->second.remake) continue;
      // A failed remake is noted and the run goes on; the variables on the part lose their values
      // in either case.
      if (d->second.remake(step, &why) < 0) {
        add_line(err, "part " + std::to_string(i.id) + ": " + why);
        status = -1;
      }
      // Variables computed on it lose their values with its old geometry.
      for (auto &v : r->vars)
        if (std::find(v.second.parts.begin(), v.second.parts.end(), i.id) != v.second.parts.end())
          drop_values(c, r, v.first);
      continue;
    }
    if (!ds_calc_find(*r, i.id)) continue;
    // Clears every step, not just this one, as values at other steps came from the old inputs too.
    drop_values(c, r, i.id);
    if (run_at(c, r, i.id, step, &why) < 0) {
      add_line(err, c->vars[i.id].name + ": " + why);
      status = -1;
    }
    // Marked even when the run failed, since the earlier values are gone.
    r->changed.insert(i.id);
  }
  // Variables that lost their values with a part made again, and were not
  // listed, are made again too.
  if (ds_calc_at_step(c, r, step, err) < 0) status = -1;
  return status;
}

std::vector<Ds_dep_item> ds_calc_order(const Ds_case_rec &c, const Ds_calc_registry &r) {
  return made_order(c, r, registered(c, r));
}
