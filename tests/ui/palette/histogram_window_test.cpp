// The palette editor's histogram window under a private X server: the
// counts a scripted case server sends for "histo static" become bars in
// the colours the working palette gives their values, with white markers at
// the palette's first and last level and the height-scale mark in the strip
// at the left.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/ccp.h"
#include "case_peer.h"
#include "client/cases.h"
#include "client/conect.h"
#include "gl_window_suite.h"
#include "histogram_support.h"
#include "model/palette.h"
#include "model/variables.h"
#include "palette/function.h"
#include "peer.h"
#include "test_variables.h"

namespace {

using namespace qtest;

const int W = 300, H = 200;

Bytes be_int(int v) { return be32((uint32_t)v); }
Bytes be_float(float f) {
  uint32_t u;
  memcpy(&u, &f, 4);
  return be32(u);
}
Bytes text(const std::string &s) { return be_int((int)s.size()) + Bytes(s.begin(), s.end()); }
Bytes int_array(const std::vector<int> &v) {
  Bytes b = be_int((int)v.size());
  for (int x : v) b = b + be_int(x);
  return b;
}
Bytes float_array(const std::vector<float> &v) {
  Bytes b = be_int((int)v.size());
  for (float x : v) b = b + be_float(x);
  return b;
}

class HistogramWindow : public GlWindowSuite<W, H> {
 protected:
  void SetUp() override {
    GlWindowSuite<W, H>::SetUp();
    install_gl_window_screen({window_.get()});
    saved_windows_ = Fncedt_windows;
    Fncedt_windows.area = [](int code, int *x, int *y, int *w, int *h) {
      *x = *y = 0, *w = W, *h = H;
      return code == FUNX_HIST_WINDOW ? 1 : 0;
    };
    ch_ = ccp_socket_link(&peer_, handshake_bytes());
    ASSERT_GE(ch_, 0);
    saved_case_ = Case_info[0];
    saved_online_ = Online[1];
    saved_sockt_ = Isockt[0];
    Case_info[0].active = 1;
    Online[1] = 1;
    Isockt[0] = ch_;
    Variable_rec v = temperature_row();
    v.server_id[0] = 4;
    rows_.add(v);
    temperature_palette(8, 6);
  }
  void TearDown() override {
    Fncedt_wrking_pal.key = -1;
    Fncedt_windows = saved_windows_;
    remove_all_palettes();
    if (ch_ >= 0) ccend(ch_);
    Case_info[0] = saved_case_;
    Online[1] = saved_online_;
    Isockt[0] = saved_sockt_;
    install_gl_window_screen({});
  }
  const unsigned char *at(const std::vector<unsigned char> &px, int x, int y) {
    return &px[(size_t)(y * W + x) * 3];
  }
  static bool is(const unsigned char *p, int r, int g, int b) {
    return std::abs(p[0] - r) < 40 && std::abs(p[1] - g) < 40 && std::abs(p[2] - b) < 40;
  }
  // White somewhere in x-1..x+1 of row y.
  bool white_near(const std::vector<unsigned char> &px, int x, int y) {
    for (int dx = -1; dx <= 1; dx++)
      if (is(at(px, x + dx, y), 255, 255, 255)) return true;
    return false;
  }
  Peer peer_;
  int ch_ = -1;
  Case_rec saved_case_;
  int saved_online_ = 0, saved_sockt_ = -1;
  TestVariables rows_;
  Fncedt_windows_rec saved_windows_;
};

TEST_F(HistogramWindow, BarsInPaletteColoursWithWhiteMarkersAtTheEndLevels) {
  // 100 bins over [0, 40]: 10 values in each but the empty bins 40..49
  // (values 16 to 20).
  std::vector<int> counts(100, 10);
  for (int k = 40; k < 50; k++) counts[k] = 0;
  ScriptedCase server(&peer_, {{text("sminm") + be_int(4), be_float(0) + be_float(40)},
                               {text("histo static") + be_int(4) + be_int(0) +
                                    float_array({0, 0, 0, 0}) + float_array({40, 0, 0, 0}),
                                int_array(counts)}});
  change_func_show(3, 0);
  EXPECT_EQ(server.finish(), "");
  EXPECT_EQ(Variables[0].static_hist[0][0], 10.0f);
  const std::vector<unsigned char> px = window_->pixels();
  // x = 10 + value / 40 x 290; bars reach 0.5 + 0.02 of the height (104).
  auto x_of = [](float value) { return 10 + (int)lrintf(value / 40.0f * 290.0f); };
  EXPECT_TRUE(is(at(px, x_of(2), 20), 0, 0, 255)) << "below the first level: its colour";
  EXPECT_TRUE(is(at(px, x_of(23), 20), 128, 255, 0)) << "between green and yellow";
  EXPECT_TRUE(is(at(px, x_of(38), 20), 255, 0, 0)) << "above the last level: its colour";
  EXPECT_TRUE(is(at(px, x_of(18), 20), 0, 0, 0)) << "an empty bin draws no bar";
  EXPECT_TRUE(is(at(px, x_of(2), 100), 0, 0, 255));
  EXPECT_TRUE(is(at(px, x_of(2), 110), 0, 0, 0)) << "the bars end at 0.52 of the height";
  EXPECT_TRUE(white_near(px, x_of(8), 150)) << "marker at the first level";
  EXPECT_TRUE(white_near(px, x_of(32), 150)) << "marker at the last level";
  EXPECT_TRUE(is(at(px, x_of(20), 150), 0, 0, 0));
  EXPECT_TRUE(is(at(px, x_of(8), 190), 0, 0, 0)) << "markers end at 0.9 of the height";
  EXPECT_TRUE(white_near(px, 5, 100) || white_near(px, 5, 99)) << "the height-scale mark at 0.5";

  // A range of no width draws nothing but black.
  Fncedt_wrking_pal.values[0] = Fncedt_wrking_pal.values[4] = 5;
  draw_function_histgram_gl(5, 5, 0);
  const std::vector<unsigned char> empty = window_->pixels();
  EXPECT_TRUE(is(at(empty, x_of(2), 20), 0, 0, 0));
}

}  // namespace
