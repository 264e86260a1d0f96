// The N3S part loader (see n3s_loader.h). Each creation writes its lines
// (description, criterion, create) to the part-build text that the new
// part keeps; from the dialog they are recorded too, once its checks pass.
#include "data/n3s_loader.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "client/command_dlog.h"
#include "base/screen.h"
#include "data/builders.h"
#include "data/generic_loader.h"
#include "data/part_create.h"
#include "data/partbuild.h"
#include "data/readcmds.h"
#include "state/partbuild_text.h"
#include "variables/variables_dlog.h"

// A code is its own index into this table. criterion_lines writes these strings into the n3scode
// lines, so an entry's spelling is part of the kept build text as well as of the dialog's list.
const char *const N3scode_names[N3S_CODES] = {
    "Free Node",          "Homogeneous Dirichlet", "Non-homogeneous Directlet",
    "Friction Condition", "Friction Condition",    "Curved Wall/No Friction"};

N3s_loader_windep_rec N3s_loader_windep = {};

static const size_t BOUNDARY_DESC_MAX = 48;  // characters of a default boundary description

const char *n3s_code_name(int code) {
  return code >= 0 && code < N3S_CODES ? N3scode_names[code] : "?";
}

// Condition numbers start at 1 while the name table starts at 0, so condition 1 reads entry 0 of
// the current case's row.
const char *n3s_condition_name(int cond) {
  return cond >= 1 && cond <= N3S_VARNAMES ? N3svarname[Case_num][cond - 1] : "?";
}

static bool dialog_shown() { return N3s_loader_windep.shown && N3s_loader_windep.shown() == 1; }

// Without a criterion callback the choice falls back to all elements, the one criterion that needs
// no list selection.
static int criterion() {
  return N3s_loader_windep.criterion ? N3s_loader_windep.criterion() : N3S_ALL;
}

static std::vector<int> selected(int list) {
  std::vector<int> out;
  if (N3s_loader_windep.selected) N3s_loader_windep.selected(list, &out);
  return out;
}

// The codes of the condition at list position (from 1); empty for none.
static std::vector<int> condition_codes(int position) {
  int c = Case_num;
  std::vector<int> codes;
  // The code table is indexed by list position, not by condition number: row position - 1 belongs
  // to entry position - 1 of N3sboundcon. The range test must come first because both arrays are
  // read with that index.
  if (position < 1 || position > N3snumbound[c] || !N3snumbccodes[c] || !N3sbccodes[c]) return codes;
  for (int k = 0; k < N3snumbccodes[c][position - 1]; k++) codes.push_back(N3sbccodes[c][position - 1][k]);
  return codes;
}

// The entries keep the order of condition_codes. dialog_creation relies on this when it turns
// selected positions back into codes, so sorting or filtering here would pick the wrong ones.
std::vector<std::string> n3s_code_items(int position) {
  std::vector<std::string> items;
  for (int code : condition_codes(position)) {
    char text[64];
    snprintf(text, sizeof text, "%2d %s", code, n3s_code_name(code));
    items.push_back(text);
  }
  return items;
}

void data_n3sboundcode_init(int position) {
  if (N3s_loader_windep.set_list) N3s_loader_windep.set_list(N3S_LIST_CODES, n3s_code_items(position));
}

void data_n3s_lists_sens() {
  if (!N3s_loader_windep.lists_sensitive) return;
  int crit = criterion();
  N3s_loader_windep.lists_sensitive(crit == N3S_COLOR, crit == N3S_BOUNDARY);
}

// Codes are added whole until the next one would pass 48 characters. With the condition "Wall" the
// head is 31 characters and each one-digit code adds 2, so eight codes reach 47 and a ninth,
// making 49, is left out. The limit governs only the codes; a long condition name is not shortened
// by it.
std::string n3s_boundary_desc(const char *condition, const std::vector<int> &codes) {
  char head[128];
  snprintf(head, sizeof head, "Part by Bound Cond %s Code(s)", condition);
  std::string desc = head;
  for (int code : codes) {
    std::string more = desc + " " + std::to_string(code);
    if (more.size() > BOUNDARY_DESC_MAX) break;
    desc = more;
  }
  return desc;
}

// ---- the period ---------------------------------------------------------------------

void data_n3spartc_init(int flag) {
  int c = Case_num;
  // This comes before the dialog test so that a period opened by command is marked too; the rest
  // only fills the dialog.
  data_build_mark_start(flag, start_n3s_part_create);
  if (!dialog_shown()) return;
  N3s_loader_windep_rec &w = N3s_loader_windep;
  if (w.form_sensitive) w.form_sensitive(Gexist[c] ? 1 : 0);
  data_build_record_begin(flag);
  std::vector<std::string> colors, conditions;
  // Testing the array inside the loop condition makes a case with a count but no array give an
  // empty list.
  for (int k = 0; k < N3snumcol[c] && N3scolors[c]; k++) {
    char text[32];
    snprintf(text, sizeof text, "%2d", N3scolors[c][k]);
    colors.push_back(text);
  }
  for (int k = 0; k < N3snumbound[c] && N3sboundcon[c]; k++)
    conditions.push_back(n3s_condition_name(N3sboundcon[c][k]));
  if (w.set_list) {
    w.set_list(N3S_LIST_COLORS, colors);
    w.set_list(N3S_LIST_CONDITIONS, conditions);
  }
  data_n3s_lists_sens();
  // The lists must be filled first, since position 1 has to exist before it can be selected.
  if (!conditions.empty() && w.select_condition) w.select_condition(1);
}

// Carries the server's answer out of stop_period, because the callback given to data_build_close
// returns nothing.
static int Stop_result = 0;
static void stop_period() { Stop_result = stop_n3s_part_create(); }

void data_n3s_dismiss(int flag) {
  if (Gexist[Case_num]) {
    set_working_cursor("**Working**");
    if (flag == 0) var_dialog_init();
    // Reset so that an answer from an earlier period is not reported again if the callback does
    // not run.
    Stop_result = 0;
    data_build_close(stop_period);
    if (Stop_result == 4) disperr("Error writing tmp to disk, will not be able to create more parts.");
    if (Stop_result == 2) disperr("Error opening tmp file, will not be able to create more parts.");
    if (Recrdr == 1 && flag == 0) cmdrec("data_partbuild: end");
    unset_working_cursor();
  }
  // Runs whether or not the case has geometry, and before the command path returns without
  // touching the dialog.
  data_build_loader_closed();
  if (flag == 1) return;
  if (N3s_loader_windep.hide) N3s_loader_windep.hide();
}

// ---- creation ---------------------------------------------------------------------------

namespace {

// Messages of a failed creation by result (1..5) and path: command, colour,
// boundary, all elements.
const char *const Creation_errors[5][4] = {
    {"Memory allocation Error creating N3s part.", "Error allocating memory", "Error allocating memory.",
     "Error allocating memory."},
    {"Error opening disk file.", "Error opening file.", "Error opening file.", "Error opening file"},
    {"Error reading N3s file.", "Error reading N3s file.", "Error reading N3s file.", "Error reading N3s file."},
    {"Error writing to disk, disk space?", "Error writing to disk, space?", "Error writing to disk.",
     "Error writing to disk."},
    {"Error creating N3s part.", "Error creating N3s part.", "Error creating N3s part.",
     "Error creating N3s part."},
};
// These values are the column indexes of Creation_errors and must stay in the order of its inner
// lists.
enum Message_path { PATH_COMMAND = 0, PATH_COLOR = 1, PATH_BOUNDARY = 2, PATH_ALL = 3 };

// One N3S request: selector -1 all elements, a colour, or a condition with codes.
struct N3s_request {
  // The number alone does not tell a colour from a condition: with codes empty, anything but -1 is
  // a colour; with codes present it is a condition.
  int selector = -1;
  std::vector<int> codes;
  char desc[PBLD_DESC_LEN] = "";
};

// The criterion lines (2a, 2b or 2c) of a request.
bool criterion_lines(Creation_lines &lines, const N3s_request &q) {
  // Selector 3 with codes 1 and 2 gives n3sboundary, n3scondition with the name of condition 3,
  // then n3scode Homogeneous Dirichlet and n3scode Non-homogeneous Directlet. The first line that
  // cannot be added ends the sequence with false.
  if (q.selector == -1 && q.codes.empty()) return lines.both(pbuild_line("n3sall_elements"));
  if (q.codes.empty()) return lines.both(pbuild_line("n3scolor_number ") + std::to_string(q.selector));
  if (!lines.both(pbuild_line("n3sboundary")) ||
      !lines.both(pbuild_line("n3scondition ") + n3s_condition_name(q.selector)))
    return false;
  for (int code : q.codes)
    if (!lines.both(pbuild_line("n3scode ") + n3s_code_name(code))) return false;
  return true;
}

// A boundary request naming a condition or code without a name is refused:
// its lines could not be replayed.
bool names_known(const N3s_request &q) {
  // Requests for all elements or a colour write no names, so there is nothing to check.
  if (q.codes.empty()) return true;
  if (q.selector < 1 || q.selector > N3S_VARNAMES) return false;
  for (int code : q.codes)
    if (code < 0 || code >= N3S_CODES) return false;
  return true;
}

// The server makes the part; its number, or 0 after the message of path.
int make_part(const N3s_request &q, int path) {
  // On success the working cursor stays set, and the caller must unset it once the text is kept.
  // On failure it is unset here.
  set_working_cursor("**Creating/Reading Part**");
  int number = 0;
  int r = read_n3s_part(q.selector, (int)q.codes.size(), q.codes.data(), q.desc, &number);
  if (r != 0 || number <= 0) {
    // Only 0 with a new part is success; any other answer is reported as
    // the failed creation it is.
    int row = r >= 1 && r <= 5 ? r - 1 : 4;
    // A result of 2 takes row 1, the file-opening messages; -1, or 0 without a part number, takes
    // row 4.
    disperr(Creation_errors[row][path]);
    unset_working_cursor();
    if (path == PATH_COMMAND) Command_proc_err = 1;
    return 0;
  }
  return number;
}

// Call this only after the create line has been appended, since the text is saved with the part as
// it stands.
void keep_text(int number) {
  save_model_part_build_instructions(number, Data_pbuildcmds);
  data_build_refresh_lists();
}

// The field is emptied as it is read, before the selection is checked, so a refused creation
// leaves it blank.
std::string take_desc() {
  std::string s;
  if (N3s_loader_windep.get_desc) N3s_loader_windep.get_desc(&s);
  if (!s.empty() && N3s_loader_windep.set_desc) N3s_loader_windep.set_desc("");
  return s;
}

void dialog_creation() {
  int c = Case_num;
  N3s_request q;
  int path = PATH_ALL;
  std::string typed = take_desc();
  std::string desc = typed;
  int crit = criterion();
  if (crit == N3S_COLOR) {
    std::vector<int> sel = selected(N3S_LIST_COLORS);
    if (sel.empty() || sel[0] > N3snumcol[c] || !N3scolors[c]) {
      disperr("No color codes selected.");
      return;
    }
    path = PATH_COLOR;
    // List positions start at 1: with colours 4 and 7, position 2 gives selector 7 and the default
    // description "Part by Color # 7".
    q.selector = N3scolors[c][sel[0] - 1];
    if (desc.empty()) desc = "Part by Color # " + std::to_string(q.selector);
  } else if (crit == N3S_BOUNDARY) {
    std::vector<int> sel = selected(N3S_LIST_CONDITIONS);
    if (sel.empty() || sel[0] > N3snumbound[c] || !N3sboundcon[c]) {
      disperr("No boundary conditions selected.");
      return;
    }
    path = PATH_BOUNDARY;
    q.selector = N3sboundcon[c][sel[0] - 1];
    std::vector<int> all = condition_codes(sel[0]);
    for (int pos : selected(N3S_LIST_CODES))
      if (pos >= 1 && pos <= (int)all.size()) q.codes.push_back(all[pos - 1]);
    if (q.codes.empty()) {
      disperr("No boundary codes selected.");
      return;
    }
    if (!names_known(q)) {
      disperr("Unknown boundary condition or code (shown as \"?\"): no part can be made from it.");
      return;
    }
    if (desc.empty()) desc = n3s_boundary_desc(n3s_condition_name(q.selector), q.codes);
  } else if (desc.empty()) {
    desc = "Part by All Elements";
  }
  // Cuts the text to the request's buffer, so the description line and the part request use the
  // same wording.
  snprintf(q.desc, sizeof q.desc, "%s", desc.c_str());
  Creation_lines lines{true, {}};
  // The lines are only held at this point; returning before the flush drops them and nothing is
  // recorded.
  if (!lines.both(pbuild_line("description ") + q.desc) || !criterion_lines(lines, q)) return;
  lines.flush();
  int number = make_part(q, path);
  if (!number) return;
  // Recorded apart from the held lines and only after the part exists, so a failed request records
  // no create command.
  if (Recrdr == 1) cmdrec("data_partbuild: create");
  if (pbuildcmds_add("data_partbuild: create") == 0) keep_text(number);
  unset_working_cursor();
}

void command_creation() {
  N3s_request q;
  int ncodes = 0, *codes = nullptr;
  n3s_partbld_vals(&q.selector, &ncodes, &codes, q.desc, 0);
  // The codes are copied into the request before the array is freed, which this function has to do
  // itself.
  if (codes) q.codes.assign(codes, codes + ncodes);
  free(codes);
  if (!names_known(q)) {
    disperr("data_partbuild: Bad N3S boundary condition or code.");
    Command_proc_err = 1;
    return;
  }
  int number = make_part(q, PATH_COMMAND);
  if (!number) return;
  // Here the text is written after the part is made. If a line cannot be appended, the part
  // remains but no text is saved for it, and the cursor is still restored.
  Creation_lines lines{false, {}};
  if (lines.both(pbuild_line("description ") + q.desc) && criterion_lines(lines, q) &&
      lines.both("data_partbuild: create"))
    keep_text(number);
  unset_working_cursor();
}

}  // namespace

void data_n3s_creatpart(int flag) {
  // Each creation starts from an empty text so that a part keeps only its own lines. With flag 0
  // and no dialog shown, clearing is all that happens.
  pbuildcmds_clear();
  if (flag == 1)
    command_creation();
  else if (dialog_shown())
    dialog_creation();
}
