// The start of a trace part made from the loaded model parts, as the trace
// panel's Create makes it: the parts it is made from and its settings.
#pragma once

#include <cstring>
#include <vector>

#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/variables.h"
#include "parts/attribute.h"

namespace qtest {

// The numbers of the loaded model parts, in table order.
inline std::vector<int> model_part_numbers() {
  std::vector<int> numbers;
  for (int i = 0; i < Num_p_loaded; i++)
    if (parts[i] && parts[i]->type == PART_MODEL) numbers.push_back(parts[i]->number);
  return numbers;
}

// The trace defaults, active and visible, carried by the vector at row var
// of Variables, as s.
inline void trace_settings_by(int var, float s[PART_ATTR_SLOTS]) {
  memcpy(s, part_type_defaults(PART_TRACE), sizeof(float) * PART_ATTR_SLOTS);
  s[SLOT_ACTIVE] = 1;
  s[SLOT_VISIBLE] = 1;
  s[50] = (float)Variables[var].id;
  s[63] = 1;
}

}  // namespace qtest
