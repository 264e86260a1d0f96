// The calculator's evaluator over parts larger than one of its blocks of
// items: the values are those of the expression item by item whatever the
// thread count, a fault met in any block is the one the whole tree meets
// first, and an undefined item takes away the overflow it would give.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>

#include "compute/calc_math.h"

namespace {

const float Undefined = -1e30f;
const long Items = 70001;  // many blocks, and enough items to run them on several threads

// A part of Items nodes with a scalar s, a vector v and a scalar z.
struct Part {
  std::vector<Calc_sym_rec> syms;
  std::vector<float> s, v, z;
  Part() {
    for (const char *name : {"s", "v", "z"}) {
      Calc_sym_rec sym;
      sym.name = name;
      sym.kind = name[0] == 'v' ? CALC_VECTOR : CALC_SCALAR;
      syms.push_back(sym);
    }
    for (long i = 0; i < Items; i++) {
      s.push_back(0.5f + (float)(i % 97) / 8);
      z.push_back(1 + (float)(i % 5));
    }
    for (int c = 0; c < 3; c++)
      for (long i = 0; i < Items; i++) v.push_back((float)((i * (c + 2)) % 101) / 16 - 3);
  }
  // Parses and evaluates text on threads; the result code.
  int eval(const std::string &text, int threads, Ds_floats *out) const {
    Calc_math_rec m;
    calc_math_parse(text, syms, &m);
    EXPECT_EQ(m.code, CALC_OK) << text;
    Calc_bind_rec b;
    b.items = (int)Items;
    b.field = [this](int sym) { return sym == 0 ? s.data() : sym == 1 ? v.data() : z.data(); };
    b.node_value = [this](int sym, int comp, int node, double *value) {
      if (node < 1 || node > Items) return false;
      const std::vector<float> &f = sym == 0 ? s : sym == 1 ? v : z;
      *value = f[(size_t)(comp < 0 ? 0 : comp) * Items + node - 1];
      return true;
    };
    b.undefined = Undefined;
    b.threads = threads;
    return calc_math_eval(m, syms, b, out);
  }
};

}  // namespace

TEST(CalcMathEval, ValuesAreTheExpressionsAtEachItemOnAnyThreadCount) {
  const Part p;
  auto vc = [&p](int c, long i) { return (double)p.v[c * Items + i]; };
  struct Case {
    const char *text;
    int comps;
    std::function<double(int c, long i)> value;
  } cases[] = {
      {"ABS(v)", 1,
       [&](int, long i) { return std::sqrt(vc(0, i) * vc(0, i) + vc(1, i) * vc(1, i) + vc(2, i) * vc(2, i)); }},
      {"s / z + v[Y] * 2", 1, [&](int, long i) { return (double)p.s[i] / p.z[i] + vc(1, i) * 2; }},
      {"-v * s - v", 3, [&](int c, long i) { return -vc(c, i) * p.s[i] - vc(c, i); }},
      {"CROSS(v, v * z)[X] + s^2", 1, [&](int, long i) {
         const double z = p.z[i];
         return vc(1, i) * (vc(2, i) * z) - vc(2, i) * (vc(1, i) * z) + std::pow((double)p.s[i], 2.0);
       }},
  };
  for (const Case &c : cases) {
    for (int threads : {1, 4}) {
      Ds_floats out;
      ASSERT_EQ(p.eval(c.text, threads, &out), CALC_OK) << c.text;
      ASSERT_EQ(out.size(), (size_t)c.comps * Items) << c.text;
      long wrong = 0, first = -1;
      for (int k = 0; k < c.comps; k++)
        for (long i = 0; i < Items; i++)
          if (out[k * Items + i] != (float)c.value(k, i) && wrong++ == 0) first = k * Items + i;
      EXPECT_EQ(wrong, 0) << c.text << " on " << threads << " threads, first at " << first;
    }
  }
}

TEST(CalcMathEval, TheFaultIsTheOneTheTreeMeetsFirstInWhicheverBlock) {
  struct Case {
    const char *text;
    long zero_at;  // the item where z is 0
    int code;
  } cases[] = {
      {"1 / z", Items - 1, CALC_FLOATING_POINT},  // in the last block only
      {"1 / z", 0, CALC_FLOATING_POINT},
      // The division is finished before the node is read: its fault in the
      // last block comes before the missing node of every block.
      {"1 / z + s[99999999]", Items - 1, CALC_FLOATING_POINT},
      {"s[99999999] + 1 / z", Items - 1, CALC_NO_NODE_SCALAR},
      {"s[99999999] + 1 / z", -1, CALC_NO_NODE_SCALAR},
      {"LOG(z - 1) + s[3]", 2 * 4096 + 7, CALC_FLOATING_POINT},
  };
  for (const Case &c : cases) {
    Part p;
    for (long i = 0; i < Items; i++) p.z[i] = i == c.zero_at ? 0.0f : 2.0f + (float)(i % 3);
    for (int threads : {1, 4}) {
      Ds_floats out;
      EXPECT_EQ(p.eval(c.text, threads, &out), c.code) << c.text << ", z 0 at " << c.zero_at << ", "
                                                       << threads << " threads";
    }
  }
}

TEST(CalcMathEval, AnUndefinedItemIsUndefinedAndGivesNoOverflow) {
  const long far = Items - 3;  // in the last block
  struct Case {
    float s_far;  // s at item far
    int code;
  } cases[] = {{Undefined, CALC_OK}, {1e10f, CALC_FLOATING_POINT}};
  for (const Case &c : cases) {
    Part p;
    p.s[far] = c.s_far;
    p.v[2 * Items + 5] = Undefined;  // v undefined at item 5, in the first block
    for (int threads : {1, 4}) {
      Ds_floats out;
      ASSERT_EQ(p.eval("s * 1e30 + v[Z]", threads, &out), c.code) << c.s_far << ", " << threads << " threads";
      if (c.code != CALC_OK) continue;
      EXPECT_EQ(out[far], Undefined);
      EXPECT_EQ(out[5], Undefined);
      EXPECT_EQ(out[6], (float)((double)p.s[6] * 1e30 + p.v[2 * Items + 6]));
    }
  }
}
