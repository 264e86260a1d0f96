// Real numbers written into files the program reads back: every value from
// 1e-30 to 1e30 (and the edges of a float) reads back the same under each
// usual format of the writers, and a value the usual format keeps is
// written as it always was, so files stay as they were where nothing was
// lost.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/real_text.h"

namespace {

// Floats from 1e-30 to 1e30 with awkward mantissas, their negatives, and
// the edges: zero of both signs, the smallest normal and subnormal floats
// and the largest.
std::vector<float> real_sweep() {
  std::vector<float> v = {0.0f, -0.0f, FLT_MIN, FLT_TRUE_MIN, FLT_MAX, 1.4e-6f, 1.3022f, 0.1f};
  for (int e = -30; e <= 30; e++)
    for (float m : {1.0f, 1.3022f, 1.4f, 2.5f, 7.777777f, 9.999999f}) {
      const float x = m * std::pow(10.0f, (float)e);
      v.push_back(x);
      v.push_back(-x);
    }
  return v;
}

const char *const Real_formats[] = {"%f", "%.4e", "%g", "%.3f", "%e", "%.9g"};

TEST(RealText, EveryFloatReadsBackTheSameUnderEveryUsualFormat) {
  for (const char *usual : Real_formats)
    for (float v : real_sweep()) {
      const Real_text t = real_text(v, usual);
      const float got = strtof(t.c, nullptr);
      EXPECT_EQ(got, v) << usual << " " << t.c;
      EXPECT_EQ(std::signbit(got), std::signbit(v)) << usual << " " << t.c;
    }
}

TEST(RealText, EveryDoubleReadsBackTheSame) {
  for (float f : real_sweep()) {
    const double v = (double)f / 3.0;
    const Real_text t = real_text(v, "%f");
    EXPECT_EQ(strtod(t.c, nullptr), v) << t.c;
  }
}

TEST(RealText, WhatTheUsualFormatKeepsIsWrittenAsBeforeAndTheRestShort) {
  const struct {
    float v;
    const char *usual, *want;
  } rows[] = {
      {0.25f, "%f", "0.250000"},       {30.0f, "%.4e", "3.0000e+01"},
      {-2.0f, "%f", "-2.000000"},      {1.4e-6f, "%f", "1.4e-06"},
      {1.3022f, "%.4e", "1.3022e+00"}, {1.30225f, "%.4e", "1.30225"},
      {0.1234567f, "%g", "0.1234567"}, {1e-30f, "%f", "1e-30"},
      {0.1f, "%g", "0.1"},
  };
  for (const auto &r : rows) EXPECT_STREQ(real_text(r.v, r.usual).c, r.want) << r.usual;
}

}  // namespace
