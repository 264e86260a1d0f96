// The small part table of test_parts.h together with the main part list's
// own state, for tests that show the table in the interface.
#pragma once

#include <Xm/List.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/ui/part_list.h"
#include "model/part_table.h"
#include "test_parts.h"
#include "xm_lists.h"

namespace qtest {

// The part table and the main list's listing state both empty.
inline void clear_parts_and_list() {
  clear_parts();
  Num_p_inlist = 0;
  Prtfrm_listbytype = 0;
  free(Listbytype_to_main);
  Listbytype_to_main = nullptr;
}

// The table filled from scratch, the list's state reset first.
inline void fill_parts_and_list(const std::vector<TestPart> &table) {
  clear_parts_and_list();
  fill_parts(table);
}

// Selects the main list's rows of the given parts only (by the name each
// row ends with), without the list's callbacks.
inline void select_main_list_parts(const std::vector<int> &numbers) {
  XmListDeselectAllItems(Main_part_list);
  const std::vector<std::string> rows = xm_list_items(Main_part_list);
  for (int n : numbers) {
    const char *name = part_by_number(n)->name;
    for (size_t r = 0; r < rows.size(); r++)
      if (rows[r].size() >= strlen(name) &&
          rows[r].compare(rows[r].size() - strlen(name), std::string::npos, name) == 0)
        XmListSelectPos(Main_part_list, (int)r + 1, False);
  }
}

}  // namespace qtest
