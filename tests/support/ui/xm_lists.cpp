// Reading Motif lists from a test (see xm_lists.h).
#include "xm_lists.h"

#include <Xm/List.h>

#include <cstdlib>

#include "app/ui/part_list.h"

namespace qtest {

// Turns Motif rows and labels into std::string and sets or reads list selections. Rows are matched
// by the text xm_list_items gives, while the main part list goes by part number through the
// client's own calls.
std::vector<std::string> xm_list_items(Widget list) {
  XmStringTable table = nullptr;
  int n = 0;
  // The table stays the list's own, so only the unparsed texts are freed.
  XtVaGetValues(list, XmNitems, &table, XmNitemCount, &n, nullptr);
  std::vector<std::string> out;
  for (int i = 0; i < n; i++) {
    char *text = static_cast<char *>(XmStringUnparse(table[i], nullptr, XmCHARSET_TEXT,
                                                     XmCHARSET_TEXT, nullptr, 0, XmOUTPUT_ALL));
    out.push_back(text ? text : "");
    XtFree(text);
  }
  return out;
}

void xm_list_select_tails(Widget list, const std::vector<std::string> &tails) {
  XmListDeselectAllItems(list);
  const std::vector<std::string> rows = xm_list_items(list);
  // For row "12 bolt" and tail "bolt" the compare starts at 7 - 4 = 3; an empty tail matches every
  // row. List positions count from 1.
  for (size_t r = 0; r < rows.size(); r++)
    for (const std::string &t : tails)
      if (rows[r].size() >= t.size() && rows[r].compare(rows[r].size() - t.size(), t.size(), t) == 0)
        XmListSelectPos(list, (int)r + 1, False);
}

void main_list_select_numbers(const std::vector<int> &numbers) {
  XmListDeselectAllItems(Main_part_list);
  mainprt_select_partseid(0, (int)numbers.size(), numbers.data(), 0);
}

std::vector<int> main_list_selected_numbers() {
  int count = 0, *internal = nullptr, *numbers = nullptr;
  std::vector<int> out;
  // On any other result out stays empty, and both pointers are still freed.
  if (selected_parts(PLIST_MAIN, &count, &internal, &numbers) == 1)
    out.assign(numbers, numbers + count);
  free(internal);
  free(numbers);
  return out;
}

std::string xm_label_text(Widget w) {
  XmString s = nullptr;
  XtVaGetValues(w, XmNlabelString, &s, nullptr);
  std::string out;
  XmStringContext ctx;
  if (s && XmStringInitContext(&ctx, s)) {
    char *seg = nullptr;
    XmStringCharSet tag = nullptr;
    XmStringDirection dir;
    Boolean sep = False;
    while (XmStringGetNextSegment(ctx, &seg, &tag, &dir, &sep)) {
      out += seg;
      // Segments "a" (with separator) and "b" give "a\nb".
      if (sep) out += "\n";
      XtFree(seg);
      XtFree(tag);
    }
    XmStringFreeContext(ctx);
  }
  // labelString is fetched as a copy, which the caller must free.
  XmStringFree(s);
  return out;
}

}  // namespace qtest
