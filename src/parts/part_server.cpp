// The rule that a part is made only with its case's server there (see
// part_server.h).  Owns nothing: it reads the part table and the link
// state of the cases, and deletes the parts a lost server left half made.
#include "parts/part_server.h"

#include <algorithm>
#include <string>

#include "base/screen.h"
#include "client/cases.h"
#include "client/conect.h"
#include "model/part_table.h"
#include "parts/part_delete.h"

bool part_servers_present(const char *what, int count, const int *numbers) {
  std::vector<int> cases;
  for (int k = 0; numbers && k < count; k++) {
    const Part_rec *p = part_by_number(numbers[k]);
    if (p && std::find(cases.begin(), cases.end(), p->case_index) == cases.end())
      cases.push_back(p->case_index);
  }
  if (cases.empty()) cases.push_back(Case_num);
  for (int c : cases) {
    if (!connect_case_lost(c)) continue;
    const std::string name = c >= 0 && c < MAX_CASES && Case_info[c].name[0]
                                 ? Case_info[c].name
                                 : "Case " + std::to_string(c + 1);
    const std::string text =
        std::string(what) + " - Case '" + name + "' has no server connected: no part was made.";
    disperr(text.c_str());
    return false;
  }
  return true;
}

Part_mark part_mark() {
  Part_mark m;
  for (int i = 0; i < Num_p_loaded; i++)
    if (parts[i]) m.numbers.push_back(parts[i]->number);
  m.lost = Servers_lost_count;
  return m;
}

bool part_undo_if_server_lost(const Part_mark &mark, const char *what) {
  if (Servers_lost_count == mark.lost) return false;
  std::vector<int> made;
  for (int i = 0; i < Num_p_loaded; i++)
    if (parts[i] &&
        std::find(mark.numbers.begin(), mark.numbers.end(), parts[i]->number) == mark.numbers.end())
      made.push_back(parts[i]->number);
  // A part with a copy is refused until its copy is gone: passes until one
  // deletes nothing more.
  for (bool progress = true; progress;) {
    progress = false;
    for (int n : made)
      if (part_by_number(n) && delete_part(n) == 1) progress = true;
  }
  const std::string text = std::string(what) + " - The server stopped answering: no part was made.";
  disperr(text.c_str());
  return true;
}
