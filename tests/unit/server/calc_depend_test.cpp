// The computed-results registry on a small case built in code: a computed
// variable gets its values at each step when asked, what is made from what
// is found in order, re-running follows a changed source, replacing keeps
// the row, deleting frees the name, and a failed computation leaves nothing.
#include <gtest/gtest.h>

#include <algorithm>

#include "model/computed.h"
#include "model_fixtures.h"

namespace {

// One 3x2x1 block (part 1), two steps, scalar "f" read from the "files":
// f = x + 10 * step.
struct Fixture {
  // The compute functions and part_of capture the fixture's address, so a Fixture must stay where
  // it was built while its registry is in use.
  Ds_case_rec c;
  Ds_calc_registry r;
  // Index of "f" in c.vars, set by the constructor.
  int f = -1;
  // Lets a test tell values that were kept from values that were computed again to the same
  // result.
  int computes = 0;  // calls of the compute functions

  // The part, the times and the variable must exist before set_f, which writes through c.parts[0]
  // and f.
  Fixture() {
    Ds_part_rec p = qtest::block_part(3, 2, 1);
    p.number = 1;
    p.name = "block";
    c.parts.push_back(std::move(p));
    c.times = {0.0f, 1.0f};
    f = ds_add_var(&c, "f", DS_SCALAR, DS_AT_NODES);
    // Marks f as read from files; the tests below expect the registry to refuse replacing or
    // deleting it.
    c.vars[f].from_files = true;
    for (int s = 0; s < 2; s++) set_f(s, 10.0f * s);
    // Finds a part by its number, not its position, and gives null when there is none.
    r.part_of = [this](int n) -> Ds_part_rec * {
      for (Ds_part_rec &p : c.parts)
        if (p.number == n) return &p;
      return nullptr;
    };
  }
  // Writes f at one step without telling the registry, so computed variables keep their old values
  // until the test executes them again.
  void set_f(int s, float add) {
    Ds_part_rec &p = c.parts[0];
    Ds_field_rec *fl = ds_field(&p, f, s);
    Ds_floats &d = fl->data.rewrite();
    d.resize(p.x.size());
    for (size_t i = 0; i < p.x.size(); i++) d[i] = p.x[i] + add;
    ds_var_defined_at(&c.vars[f], s);
  }
  // A scalar a * input + b on part 1.
  Ds_calc_rec linear(int input, float a, float b) {
    // The function reports a missing input as an error. It captures input, a and b by value,
    // because it is stored in the registry and runs long after this call has returned.
    Ds_calc_rec d;
    d.function = "test linear";
    d.inputs = {input};
    d.parts = {1};
    d.params = {a, b};
    d.compute = [this, input, a, b](Ds_case_rec *cc, int var, int s, std::string *err) {
      computes++;
      Ds_part_rec &p = cc->parts[0];
      const Ds_field_rec *in = ds_field_if(p, input, s);
      if (!in) {
        *err = "no input";
        return -1;
      }
      // The result is built apart and moved in at the end, so the input field is no longer read
      // once ds_field has been asked for the output.
      Ds_floats out(in->data.size());
      for (size_t i = 0; i < out.size(); i++) out[i] = a * in->data[i] + b;
      ds_field(&p, var, s)->data = std::move(out);
      return 0;
    };
    return d;
  }
  // Gives an empty vector when the field is absent, which is how the tests see that a step has not
  // been made.
  std::vector<float> values(int var, int s) {
    const Ds_field_rec *fl = ds_field_if(c.parts[0], var, s);
    return fl ? std::vector<float>(fl->data.begin(), fl->data.end()) : std::vector<float>();
  }
  // a * f + b at step s, computed here.
  std::vector<float> expect(float a, float b, int s) {
    // Uses the formula for f and not its stored values, with the part's present nodes: at step 1
    // with a = 2 and b = 1, x = 1 gives 2 * 11 + 1 = 23.
    std::vector<float> v;
    for (float x : c.parts[0].x) v.push_back(a * (x + 10.0f * s) + b);
    return v;
  }
  // A repl of -1 asks for a new row; otherwise it is the row to replace. last_error is written on
  // failure alone, so a success leaves an older message there.
  int define(const std::string &name, Ds_calc_rec d, int repl = -1, int step = 0) {
    std::string err;
    int id = ds_calc_define(&c, &r, name, DS_SCALAR, DS_AT_NODES, repl, std::move(d), step, &err);
    if (id < 0) last_error = err;
    return id;
  }
  std::string last_error;
};

TEST(CalcRegistry, ComputedVariableIsARowWithValuesAtEachStepWhenAsked) {
  Fixture t;
  int g = t.define("g", t.linear(t.f, 2.0f, 1.0f));
  ASSERT_GE(g, 0) << t.last_error;
  const Ds_var_rec &v = t.c.vars[g];
  EXPECT_EQ(v.name, "g");
  EXPECT_EQ(v.computed, 1);
  EXPECT_EQ(v.steps, (std::vector<int>{0, 1}));
  EXPECT_EQ(ds_find_var(t.c, "g"), g);
  EXPECT_EQ(t.values(g, 0), t.expect(2, 1, 0));
  EXPECT_TRUE(t.values(g, 1).empty()) << "step 1 is made when it is made present";
  std::string err;
  ASSERT_EQ(ds_calc_at_step(&t.c, &t.r, 1, &err), 0) << err;
  EXPECT_EQ(t.values(g, 1), t.expect(2, 1, 1));
  // The second call for step 1 finds the values present; an unchanged counter proves nothing ran.
  int before = t.computes;
  ASSERT_EQ(ds_calc_at_step(&t.c, &t.r, 1, &err), 0);
  EXPECT_EQ(t.computes, before) << "values made once are kept";
  const Ds_calc_rec *rec = ds_calc_find(t.r, g);
  ASSERT_TRUE(rec);
  EXPECT_EQ(rec->inputs, std::vector<int>{t.f});
  EXPECT_EQ(rec->parts, std::vector<int>{1});
  EXPECT_EQ(rec->params, (std::vector<float>{2.0f, 1.0f}));
}

TEST(CalcRegistry, DependentsComeAfterWhatTheyAreMadeFrom) {
  Fixture t;
  int g = t.define("g", t.linear(t.f, 2.0f, 0.0f));
  int h = t.define("h", t.linear(g, 1.0f, 5.0f));
  ASSERT_GE(h, 0) << t.last_error;
  // A derived part 7 made from part 1 and h.
  int remade = 0;
  // The comma expression returns 0, meaning success. This test asks for the order alone.
  ds_calc_register_part(&t.r, 7, {1}, {h}, [&](int, std::string *) { return ++remade, 0; });
  // A pair is a part when its second member is DS_DEP_PART and a variable when it is 0. In the
  // last case the given items stay in front in their given order, and h is not listed again after
  // g although it depends on it.
  struct Case {
    const char *what;
    std::vector<Ds_dep_item> given;
    bool without_given;
    std::vector<Ds_dep_item> want;
  } cases[] = {
      {"from the part", {{1, DS_DEP_PART}}, true, {{g, 0}, {h, 0}, {7, DS_DEP_PART}}},
      {"from f, given kept", {{t.f, 0}}, false, {{t.f, 0}, {g, 0}, {h, 0}, {7, DS_DEP_PART}}},
      {"from h", {{h, 0}}, true, {{7, DS_DEP_PART}}},
      {"from the derived part", {{7, DS_DEP_PART}}, true, {}},
      {"h then f: f's dependents ordered", {{h, 0}, {t.f, 0}}, false,
       {{h, 0}, {t.f, 0}, {g, 0}, {7, DS_DEP_PART}}},
  };
  for (const Case &k : cases)
    EXPECT_EQ(ds_calc_dependents(t.c, t.r, k.given, k.without_given), k.want) << k.what;
}

TEST(CalcRegistry, ExecutingAfterASourceChangedMakesTheChainAgainInOrder) {
  Fixture t;
  int g = t.define("g", t.linear(t.f, 2.0f, 0.0f));
  int h = t.define("h", t.linear(g, 1.0f, 5.0f));
  std::string err;
  ASSERT_EQ(ds_calc_at_step(&t.c, &t.r, 1, &err), 0);
  t.set_f(0, 100.0f);  // the source changes at step 0
  // Cleared so that the final check sees what this execution changed, not what the definitions
  // did.
  t.r.changed.clear();
  // Listed in the wrong order: h must still be made after g.
  ASSERT_EQ(ds_calc_execute(&t.c, &t.r, {{h, 0}, {g, 0}}, 0, &err), 0) << err;
  std::vector<float> want_g, want_h;
  // The helper expect() does not fit here, since f at step 0 is now x + 100.
  for (float x : t.c.parts[0].x) {
    want_g.push_back(2 * (x + 100));
    want_h.push_back(2 * (x + 100) + 5);
  }
  EXPECT_EQ(t.values(g, 0), want_g);
  EXPECT_EQ(t.values(h, 0), want_h);
  // Step 1 is dropped even though f did not change there.
  EXPECT_TRUE(t.values(g, 1).empty()) << "other steps are made again when asked";
  EXPECT_EQ(t.r.changed, (std::set<int>{g, h}));
}

TEST(CalcRegistry, ADerivedPartMadeAgainTakesItsVariablesAlong) {
  Fixture t;
  int g = t.define("g", t.linear(t.f, 2.0f, 0.0f));
  std::string err;
  ASSERT_EQ(ds_calc_at_step(&t.c, &t.r, 1, &err), 0);
  // Part 1 is made from part 5: made again, its nodes move along x.
  int remade = 0;
  // Stands in for a part builder: it moves the nodes first and then rewrites f, whose values
  // depend on them.
  ds_calc_register_part(&t.r, 1, {5}, {}, [&](int step, std::string *) {
    remade++;
    EXPECT_EQ(step, 0);
    for (float &x : t.c.parts[0].x.edit()) x += 100.0f;
    t.set_f(0, 0.0f);  // the part's own values follow its new nodes
    return 0;
  });
  std::vector<Ds_dep_item> list = ds_calc_dependents(t.c, t.r, {{5, DS_DEP_PART}}, false);
  EXPECT_EQ(list, (std::vector<Ds_dep_item>{{5, DS_DEP_PART}, {1, DS_DEP_PART}, {g, 0}}));
  ASSERT_EQ(ds_calc_execute(&t.c, &t.r, list, 0, &err), 0) << err;
  // Part 5 is in the list too but has no function registered, so the one call is for part 1.
  EXPECT_EQ(remade, 1);
  EXPECT_EQ(t.values(g, 0), t.expect(2, 0, 0)) << "made again on the moved nodes";
  EXPECT_TRUE(t.values(g, 1).empty()) << "the old geometry's values at other steps are gone";
  // A remake that fails is reported; what it was made from is not lost.
  ds_calc_register_part(&t.r, 1, {5}, {}, [](int, std::string *why) {
    *why = "no source";
    return -1;
  });
  err.clear();
  EXPECT_EQ(ds_calc_execute(&t.c, &t.r, {{1, DS_DEP_PART}}, 0, &err), -1);
  EXPECT_NE(err.find("part 1: no source"), std::string::npos) << err;
  // With the link from part 5 to part 1 gone, nothing follows from part 5, not even g, which was
  // reached through part 1.
  ds_calc_forget_part(&t.r, 1);
  EXPECT_EQ(ds_calc_dependents(t.c, t.r, {{5, DS_DEP_PART}}, true), std::vector<Ds_dep_item>{});
}

TEST(CalcRegistry, ReplacingKeepsTheRowAndRefusesWhatWouldLoop) {
  Fixture t;
  int g = t.define("g", t.linear(t.f, 2.0f, 0.0f));
  int h = t.define("h", t.linear(g, 1.0f, 5.0f));
  const size_t rows = t.c.vars.size();
  // An empty name is accepted when replacing, and the row keeps the name it had.
  EXPECT_EQ(t.define("", t.linear(t.f, 3.0f, 0.0f), g), g);
  EXPECT_EQ(t.c.vars.size(), rows);
  EXPECT_EQ(t.c.vars[g].name, "g");
  EXPECT_EQ(t.values(g, 0), t.expect(3, 0, 0));
  // g made from h, which is made from g: refused, g as it was.
  EXPECT_EQ(t.define("", t.linear(h, 1.0f, 0.0f), g), -1);
  EXPECT_NE(t.last_error.find("made from"), std::string::npos) << t.last_error;
  EXPECT_EQ(t.values(g, 0), t.expect(3, 0, 0));
  EXPECT_EQ(ds_calc_find(t.r, g)->inputs, std::vector<int>{t.f});
  // Replacing a file variable, or by another kind, is refused.
  EXPECT_EQ(t.define("", t.linear(t.f, 1.0f, 0.0f), t.f), -1);
  std::string err;
  // Calls the registry directly because define() always asks for a scalar.
  EXPECT_EQ(ds_calc_define(&t.c, &t.r, "", DS_VECTOR, DS_AT_NODES, g, t.linear(t.f, 1, 0), 0, &err), -1);
  EXPECT_EQ(t.c.vars[g].kind, DS_SCALAR);
}

TEST(CalcRegistry, RefusedOrFailedDefinitionsLeaveNoVariable) {
  Fixture t;
  Ds_calc_rec failing = t.linear(t.f, 1.0f, 0.0f);
  failing.compute = [](Ds_case_rec *, int, int, std::string *err) {
    *err = "cannot";
    return -1;
  };
  struct Case {
    const char *what;
    std::string name;
    Ds_calc_rec def;
    const char *error;
  } cases[] = {
      {"compute fails", "bad", failing, "cannot"},
      {"name taken", "f", t.linear(t.f, 1, 0), "taken"},
      {"no name", "", t.linear(t.f, 1, 0), "name"},
      {"no such input", "x", t.linear(99, 1, 0), "does not exist"},
  };
  for (Case &k : cases) {
    EXPECT_EQ(t.define(k.name, k.def), -1) << k.what;
    EXPECT_NE(t.last_error.find(k.error), std::string::npos) << k.what << ": " << t.last_error;
    // A failed definition may leave a row behind, so the row count is not checked; any row besides
    // f must be marked deleted and have no name.
    for (size_t v = 0; v < t.c.vars.size(); v++)
      if ((int)v != t.f) {
        EXPECT_TRUE(ds_calc_is_deleted(t.r, (int)v)) << k.what;
        EXPECT_TRUE(t.c.vars[v].name.empty()) << k.what;
      }
  }
  EXPECT_EQ(ds_find_var(t.c, "bad"), -1);
}

TEST(CalcRegistry, DeletingFreesTheNameAndStopsTheValues) {
  Fixture t;
  int g = t.define("g", t.linear(t.f, 2.0f, 0.0f));
  EXPECT_FALSE(ds_calc_delete(&t.c, &t.r, t.f)) << "a file variable is not the registry's";
  ASSERT_TRUE(ds_calc_delete(&t.c, &t.r, g));
  EXPECT_TRUE(ds_calc_is_deleted(t.r, g));
  EXPECT_EQ(ds_find_var(t.c, "g"), -1);
  EXPECT_TRUE(t.values(g, 0).empty());
  std::string err;
  ASSERT_EQ(ds_calc_at_step(&t.c, &t.r, 1, &err), 0);
  EXPECT_TRUE(t.values(g, 1).empty());
  int again = t.define("g", t.linear(t.f, 1.0f, 0.0f));
  // The index is not reused, so an old reference to g cannot come to mean the new variable.
  EXPECT_GT(again, g) << "a new row; the deleted one stays empty";
  EXPECT_EQ(t.values(again, 0), t.expect(1, 0, 0));
}

TEST(CalcRegistry, SteadyValuesAreCopiedToOtherSteps) {
  Fixture t;
  Ds_calc_rec d = t.linear(t.f, 1.0f, 0.0f);
  d.steady = true;
  int m = t.define("m", std::move(d));
  // Taken after the definition, which has already computed step 0.
  int calls = t.computes;
  std::string err;
  ASSERT_EQ(ds_calc_at_step(&t.c, &t.r, 1, &err), 0);
  EXPECT_EQ(t.computes, calls);
  // Since f is 10 higher at step 1, equal values show a copy of step 0 and not a fresh
  // computation.
  EXPECT_EQ(t.values(m, 1), t.values(m, 0));
}

}  // namespace
