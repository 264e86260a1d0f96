// Shared pieces of the palette editor tests: an empty part table and
// palette list, a variable table of the test's own, and palettes of five
// known levels for its variables.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../parts/parts_fixture.h"
#include "model/palette.h"
#include "model/variables.h"
#include "palette/function.h"
#include "test_variables.h"

namespace qtest {

class PaletteEditorTest : public PartsTest {
 protected:
  void SetUp() override {
    PartsTest::SetUp();
    saved_calls_ = Palette_calls;
    Palette_calls.range_update = nullptr;  // levels stay as the test sets them
    remove_all_palettes();
    Fncedt_wrking_pal.key = -1;
    Fncedt_cur_palcnt = 0;
    Fncedt_immed_mode = 1;
    fncedt_clear_chngflags();
    Fncedt_fields = Fncedt_fields_rec{0, 1, 5, 0.0f, 0, 0, 0, {0, 0, 0}, 0, 0, 0, 0};
    Fncedt_cmd_key = 0;
    Fncedt_cmd_level = 0;
    Cmd_funcbatchmod_mode = 0;
  }
  void TearDown() override {
    remove_all_palettes();
    Fncedt_wrking_pal.key = -1;
    free(Fncedt_cur_pal);
    Fncedt_cur_pal = nullptr;
    Fncedt_cur_palcnt = 0;
    Fncedt_immed_mode = 1;
    Palette_calls = saved_calls_;
    PartsTest::TearDown();
  }
  // An active variable row; its palettes (one, or four for a vector) with
  // levels 0, 10, 20, 30, 40 (plus 100 x component) and the colours blue
  // to red.  The row.
  int variable(const char *name, int type, int id, int key,
               const std::vector<std::pair<int, int>> &server_ids = {}) {
    Variable_rec v{};
    snprintf(v.name, sizeof v.name, "%s", name);
    v.type = type;
    v.id = id;
    v.palette_id = key;
    v.active = 1;
    v.uniq_id = id;
    v.static_step = -1;
    v.dynamic_from_step = v.dynamic_to_step = -1;
    for (int &s : v.server_id) s = -1;
    for (auto &cs : server_ids) v.server_id[cs.first] = cs.second;
    const int row = rows_.add(v);
    if (type == 0 || type == 1)
      for (int c = 0; c < (type == 1 ? 4 : 1); c++) {
        EXPECT_EQ(new_palette(key, c, name), 1);
        Palette_rec *p = Colorpal_last;
        p->var_type = type;
        p->var_id = id;
        p->levels = 5;
        for (int i = 0; i < 5; i++) {
          p->values[i] = 10.0f * (float)i + 100.0f * (float)c;
          static const float rgb[5][3] = {{0, 0, 1}, {0, 1, 1}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
          for (int k = 0; k < 3; k++) p->colors[i][k] = rgb[i][k];
        }
        if (c > 0) p->weights[c - 1] = 1.0f;
      }
    return row;
  }
  static Palette_rec *pal(int key, int component = 0) {
    Palette_rec *p = nullptr;
    EXPECT_EQ(find_palette(key, component, &p), 1);
    return p;
  }
  static std::vector<float> levels(int key, int component = 0) {
    Palette_rec *p = pal(key, component);
    return p ? std::vector<float>(p->values, p->values + p->levels) : std::vector<float>{};
  }
  TestVariables rows_;
  Palette_calls_rec saved_calls_;
};

}  // namespace qtest
