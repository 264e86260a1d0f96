// The variable the histogram window tests show: an active scalar
// "temperature" (id 7) with palette key 3, on no case yet, its histograms
// not fetched; and its palette of five levels at the values given.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "model/palette.h"
#include "model/variables.h"

namespace qtest {

inline Variable_rec temperature_row() {
  Variable_rec v{};
  snprintf(v.name, sizeof v.name, "temperature");
  v.id = 7;
  v.palette_id = 3;
  v.active = 1;
  v.static_step = -1;
  v.dynamic_from_step = v.dynamic_to_step = -1;
  for (int &s : v.server_id) s = -1;
  return v;
}

// Levels first, first + step, ... coloured blue, cyan, green, yellow, red.
inline void temperature_palette(float first, float step) {
  remove_all_palettes();
  ASSERT_EQ(new_palette(3, 0, "temperature"), 1);
  Palette_rec *p = Colorpal;
  p->var_id = 7;
  p->levels = 5;
  static const float rgb[5][3] = {{0, 0, 1}, {0, 1, 1}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
  for (int i = 0; i < 5; i++) {
    p->values[i] = first + step * (float)i;
    memcpy(p->colors[i], rgb[i], sizeof rgb[i]);
  }
}

}  // namespace qtest
