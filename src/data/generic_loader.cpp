// The generic part loader (see generic_loader.h). Owns the placeholders of
// the part-build text, the representation remembered at initialisation and
// the dialog hooks; the text itself (Data_pbuildcmds) is readcmds'.
//
// One routine serves each operation from the dialog (flag 0: fields read
// and checked, lines recorded) and from "data_partbuild:" (flag 1: the
// pending values used as they stand, nothing recorded). A dialog creation
// records its lines only once every check has passed, so a refused
// creation leaves nothing in the record that a replay would act on; only
// the element-representation lines come first, since that change is made.
#include "data/generic_loader.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "client/command_dlog.h"
#include "base/screen.h"
#include "data/builders.h"
#include "data/data_cmdproc.h"
#include "data/part_create.h"
#include "data/partbuild.h"
#include "data/pbuild.h"
#include "parts/attribute.h"
#include "parts/part_copy.h"
#include "parts/read.h"
#include "state/partbuild_text.h"
#include "variables/variables_dlog.h"

// Creates parts by one common route: gather the choices from the dialog's hooks or the pending
// values, check them, collect their lines in Data_pbuildcmds and a Creation_lines, call the
// reader, then fill the placeholders for each new part and save the text as its build
// instructions. The marks are offsets into that one text, so they hold only until the next
// pbuildcmds_clear. Routines that take a Generic_loader_windep_rec serve whichever dialog's hooks
// they are given. Opening the dialog remembers the default element representation, and dismissing
// it puts that back.
Generic_loader_windep_rec Generic_loader_windep = {};
// In both list hooks, which is 0 for the iblank values and 1 for the structured parents.
int (*Data_iblank_list_exists)(int loader, int which) = nullptr;
void (*Data_iblank_list_set)(int loader, int which, const std::vector<std::string> &items) = nullptr;
// The model defaults as loader_show_elemrep last read them; data_reset_partelemrep goes back to
// these.
int Loader_saved_elemrep = 0;
float Loader_saved_fangle = 0.0f;

// Must match the "%10d" of pbuildcmds_fill_selection; ten characters hold the largest int,
// 2147483647.
static const int SELECTION_WIDTH = 10;  // characters of a selection placeholder
// Room for "1 " and a ten-digit dimension, so the longest range still fits.
static const int RANGE_WIDTH = 12;      // characters of a range placeholder from its "1"
static std::vector<size_t> Sel_marks;   // offsets of the selection placeholders
static std::vector<size_t> Range_marks; // offsets of the three range placeholders

static bool dialog_shown() {
  return Generic_loader_windep.shown && Generic_loader_windep.shown() == 1;
}

// ---- the part-build text ---------------------------------------------------------------

void pbuildcmds_clear() {
  // The buffer is kept for reuse, but the marks must go with the text, since their offsets would
  // point into whatever is written next.
  if (Data_pbuildcmds) Data_pbuildcmds[0] = '\0';
  Sel_marks.clear();
  Range_marks.clear();
}

// Returns 0 when the line went in. The helper gets the addresses of the buffer and its length and
// so can replace the buffer, which is why positions in it are kept as offsets and not as pointers.
int pbuildcmds_add(const char *line) {
  return data_append_cmdline(&Data_pbuildcmds, &Data_pbuildcmds_len, line, "data_PART_BLDCMDS:");
}

// Appends line and returns where its characters from skip on begin.
static int add_marked(const char *line, size_t skip, std::vector<size_t> *marks) {
  // The result is 0 or -1; the position itself goes to marks, and only after the append worked, so
  // a failed line leaves no mark.
  size_t before = Data_pbuildcmds ? strlen(Data_pbuildcmds) : 0;
  if (pbuildcmds_add(line) != 0) return -1;
  // Depends on how the append helper joins lines: two characters precede the first line's text,
  // three that of a later one. With 40 characters already present and skip 0, the mark is 43.
  marks->push_back(before + (before == 0 ? 2 : 3) + skip);
  return 0;
}

// Adds a line of ten blanks. Placeholders are numbered from 0 in the order they are added, and
// that number is the k of pbuildcmds_fill_selection.
int pbuildcmds_add_selection() {
  return add_marked(std::string(SELECTION_WIDTH, ' ').c_str(), 0, &Sel_marks);
}

// Adds one line for each axis in the order i, j, k, which pbuildcmds_fill_ranges relies on. The
// mark skips the head, such as "data_partbuild: noderange_i ", and lands on the "1", so a fill
// replaces both limits.
int pbuildcmds_add_ranges(const char *keyword) {
  for (const char *axis : {"_i ", "_j ", "_k "}) {
    std::string head = std::string("data_partbuild: ") + keyword + axis;
    std::string line = head + "1" + std::string(RANGE_WIDTH - 1, ' ');
    if (add_marked(line.c_str(), head.size(), &Range_marks) != 0) return -1;
  }
  return 0;
}

// Copies text over width characters at offset, blanks after it; never a NUL.
static void overwrite(size_t offset, int width, const char *text) {
  // The field must lie wholly inside the text. Writing in place keeps the length unchanged, so the
  // terminator survives and the other marks stay valid.
  if (!Data_pbuildcmds || offset + width > strlen(Data_pbuildcmds)) return;
  size_t n = strlen(text);
  for (int k = 0; k < width; k++) Data_pbuildcmds[offset + k] = (size_t)k < n ? text[k] : ' ';
}

// Writes the number right-aligned: 42 becomes eight blanks and "42". The full width is rewritten,
// so one text can be filled again for the next part.
void pbuildcmds_fill_selection(int k, int value) {
  if (k < 0 || k >= (int)Sel_marks.size()) return;
  char text[32];
  snprintf(text, sizeof text, "%10d", value);
  overwrite(Sel_marks[k], SELECTION_WIDTH, text);
}

// Dimensions 33, 17 and 9 give "1 33", "1 17" and "1 9". The padding to twelve characters wipes
// the digits of a longer range left by the part before.
void pbuildcmds_fill_ranges(const int dims[3]) {
  for (size_t a = 0; a < Range_marks.size() && a < 3; a++) {
    char text[32];
    snprintf(text, sizeof text, "1 %d", dims[a]);
    overwrite(Range_marks[a], RANGE_WIDTH, text);
  }
}

// ---- lines shared by the loaders ---------------------------------------------------------

bool Creation_lines::both(const std::string &line) {
  // The result speaks only for the build text; the line has been passed to the record by then.
  record(line);
  return pbuildcmds_add(line.c_str()) == 0;
}

// To be called once the checks have passed. The held lines are dropped even when nothing is
// recorded, so a second flush cannot repeat them.
void Creation_lines::flush() {
  if (dialog && Recrdr == 1)
    for (const std::string &l : held) cmdrec(l.c_str());
  held.clear();
}

std::string pbuild_line(const char *rest) { return std::string("data_partbuild: ") + rest; }

// Looks up the keyword for a value, the reverse of reading a command. Both tables end at an empty
// keyword, and rows without options are passed over. With no match the result is "", which callers
// can append without a test.
const char *pbuild_option_word(int cmd_id, int value) {
  for (int k = 0; Cmds_partbuild[k].keyword[0]; k++) {
    const Cmd_keyword_rec &row = Cmds_partbuild[k];
    if (row.cmd_id != cmd_id || !row.options) continue;
    for (int o = 0; row.options[o].keyword[0]; o++)
      if (row.options[o].value == value) return row.options[o].keyword;
  }
  return "";
}

// Writes at most 16 numbers to a line: 20 numbers make one line of 16 and one of 4. An empty
// selection records just the begin and end lines.
void pbuild_record_selection(Creation_lines &out, const std::vector<int> &numbers, const char *begin,
                      const char *end) {
  out.record(pbuild_line(begin));
  std::string line;
  for (size_t k = 0; k < numbers.size(); k++) {
    line += " " + std::to_string(numbers[k]) + " ";
    if (k % 16 == 15 || k + 1 == numbers.size()) {
      out.record(line);
      line.clear();
    }
  }
  out.record(pbuild_line(end));
}

// The build text's counterpart of pbuild_record_selection: it holds blank placeholders, one to a
// line, because the numbers are filled in after the creation has succeeded.
bool pbuild_append_selection(int placeholders, const char *begin, const char *end) {
  if (pbuildcmds_add(pbuild_line(begin).c_str()) != 0) return false;
  for (int k = 0; k < placeholders; k++)
    if (pbuildcmds_add_selection() != 0) return false;
  return pbuildcmds_add(pbuild_line(end).c_str()) == 0;
}

// A dialog without the text hook reads as an empty field, so callers need no test of their own.
std::string loader_field(const Generic_loader_windep_rec &w, int f) {
  std::string s;
  if (w.get_text) w.get_text(f, &s);
  return s;
}

void loader_set_field(const Generic_loader_windep_rec &w, int f, const char *text) {
  if (w.set_text) w.set_text(f, text);
}

// Moves the description out of the dialog: the field is emptied once read, so it does not carry
// over to the next part. desc must have room for PBLD_DESC_LEN characters; longer text is cut.
void take_description(const Generic_loader_windep_rec &w, int f, char *desc) {
  std::string s = loader_field(w, f);
  desc[0] = '\0';
  if (s.empty()) return;
  snprintf(desc, PBLD_DESC_LEN, "%s", s.c_str());
  loader_set_field(w, f, "");
}

// An empty string passes, since a blank field counts as 0 in read_fields. A sign or a decimal
// point fails, so "-3" and "2.5" are refused.
bool pbuild_blanks_and_digits(const std::string &s) {
  for (char ch : s)
    if (ch != ' ' && (ch < '0' || ch > '9')) return false;
  return true;
}

namespace {

// The records the selection numbers name: the n-th record of the kind
// (0 unstructured, else structured), scanning on from the previous match.
int match_selection(int data_type, const std::vector<int> &sel, std::vector<int> &recs) {
  // pos and count carry over from one number to the next, so sel must be in rising order. With
  // structured records at 1, 3 and 4, the selection 1, 3 yields records 1 and 4. A repeated or
  // lower number finds nothing and is refused like one past the end. Without records total is 0,
  // and any number is refused.
  int c = Case_num, pos = 0, count = 0, total = Pbuild[c] ? Tot_num_quivane_parts[c] : 0;
  for (int number : sel) {
    bool found = false;
    for (; pos < total && !found; pos++) {
      // Every nonzero kind counts as structured, the same split that fills the dialog's part list.
      if ((Pbuild[c][pos].kind == 0) != (data_type == 0)) continue;
      if (++count == number) {
        recs.push_back(pos);
        found = true;
      }
    }
    if (!found) {
      char text[160];
      snprintf(text, sizeof text,
               "data_partbuild: create - The case has no part %d of the data type chosen.", number);
      disperr(text);
      Command_proc_err = 1;
      return -1;
    }
  }
  return 0;
}

std::string range_line(const char *axis, int from, int to) {
  return pbuild_line("noderange_") + axis + " " + std::to_string(from) + " " + std::to_string(to);
}

// Marks a failed command for the command processor; a refusal in the dialog leaves the flag alone.
// It returns nothing, so a void routine can leave with "return fail_command(dialog)".
void fail_command(bool dialog) {
  if (!dialog) Command_proc_err = 1;
}

}  // namespace

// ijk holds from, to and step for I, then for J, then for K, so the upper limits are at 1, 4 and
// 7. With dimensions 33, 17 and 9, a J range of 1 to 20 is refused because 17 is less than 20. An
// empty pair reads as 0 to 0, passes the first test and is refused by the second.
int check_range(const int ijk[9], const int dims[3]) {
  for (int a = 0; a < 3; a++) {
    if (ijk[a * 3 + 1] < ijk[a * 3]) {
      disperr("Maximum value must be >= minimum value.");
      return -1;
    }
    if (ijk[a * 3] < 1) {
      disperr("Minimum value must be >= 1.");
      return -1;
    }
  }
  if (dims[0] < ijk[1] || dims[1] < ijk[4] || dims[2] < ijk[7]) {
    char text[160];
    snprintf(text, sizeof text,
             "Maximum value must be <= maximum data values of (MaxX = %d, MaxY = %d, MaxZ = %d).",
             dims[0], dims[1], dims[2]);
    disperr(text);
    return -1;
  }
  return 0;
}

// A step that was not given is 0 and is refused here.
int check_steps(const int ijk[9]) {
  for (int a = 0; a < 3; a++)
    if (ijk[a * 3 + 2] < 1) {
      disperr("Step values must be >= 1.");
      return -1;
    }
  return 0;
}

// Names in a single message the lines a command creation still lacks. ijk must start zeroed: a
// range counts as missing when both its ends are 0, the steps when all three are 0. ranges is
// false when several parts are created, since they share no node range. If only the J range is
// absent, the message lists "data_partbuild: noderange_j FROM TO".
int check_command_ranges(const int ijk[9], bool ranges, const char *prefix, const char *step_kw) {
  static const char *const axes[3] = {"i", "j", "k"};
  std::string missing;
  auto add = [&missing](const std::string &keyword) {
    missing += (missing.empty() ? "\"data_partbuild: " : ", \"data_partbuild: ") + keyword + "\"";
  };
  for (int a = 0; ranges && a < 3; a++)
    if (ijk[a * 3] == 0 && ijk[a * 3 + 1] == 0)
      add(std::string(prefix) + "noderange_" + axes[a] + " FROM TO");
  if (ijk[2] == 0 && ijk[5] == 0 && ijk[8] == 0) add(std::string(step_kw) + " I J K");
  if (missing.empty()) return 0;
  disperr(("The structured part cannot be created: no line gave its " +
           std::string(ranges ? "node ranges and steps" : "steps") + " before \"create\". Missing: " +
           missing + ".")
              .c_str());
  return -1;
}

// Reads the fields of the k in ks (offsets from GEN_RANGE) into ijk: through
// the field reader, which names the field, where the dialog gives one;
// false after the refusal (without it, after message when one holds more
// than digits and blanks).
// The range fields' names (a grid under column heads: the fields have no
// label of their own).
static const char *const Range_names[9] = {"I From", "I To", "I Step", "J From", "J To",
                                           "J Step", "K From", "K To", "K Step"};

static bool read_fields(const Generic_loader_windep_rec &w, std::initializer_list<int> ks, int ijk[9],
                        const char *message) {
  const char *const *Names = Range_names;
  for (int k : ks) {
    // The dialog's own reader takes precedence, and any result but 1 ends the reading without a
    // further message from here. Fields read before the bad one have already changed ijk, so
    // callers must drop it on false.
    if (w.read_number) {
      double v = 0.0;
      // The upper bound INT_MAX keeps the conversion from double to int in range.
      if (w.read_number(GEN_RANGE + k, Names[k], whole_range(0, INT_MAX), &v) != 1) return false;
      ijk[k] = (int)v;
      continue;
    }
    std::string s = loader_field(w, GEN_RANGE + k);
    double v = 0.0;
    // Tested before the number is parsed, so that text such as "1.5" gets the caller's message.
    if (!pbuild_blanks_and_digits(s)) {
      disperr(message);
      return false;
    }
    // An empty field is 0, which the range checks refuse where it is no value.
    if (s.find_first_not_of(' ') != std::string::npos &&
        !read_number_answer(Names[k], s.c_str(), whole_range(0, INT_MAX), &v))
      return false;
    ijk[k] = (int)v;
  }
  return true;
}

// Shows the values as they were understood: "007" comes back as 7, right-aligned in six
// characters.
static void rewrite_fields(const Generic_loader_windep_rec &w, std::initializer_list<int> ks,
                           const int ijk[9]) {
  for (int k : ks) {
    char text[16];
    snprintf(text, sizeof text, "%6d", ijk[k]);
    loader_set_field(w, GEN_RANGE + k, text);
  }
}

// The fields are rewritten only after the range check, so a refused entry stays as the user typed
// it. The step entries of ijk are not touched.
bool read_from_to(const Generic_loader_windep_rec &w, const int dims[3], int ijk[9]) {
  if (!read_fields(w, {0, 1, 3, 4, 6, 7}, ijk, "Minimum and Maximum values must be integers.") ||
      check_range(ijk, dims) < 0)
    return false;
  rewrite_fields(w, {0, 1, 3, 4, 6, 7}, ijk);
  return true;
}

// Reads the nine fields without comparing them with a part's dimensions or rewriting them; those
// are left to the caller.
bool read_range_fields(const Generic_loader_windep_rec &w, int ijk[9], const char *message) {
  return read_fields(w, {0, 1, 2, 3, 4, 5, 6, 7, 8}, ijk, message);
}

bool read_steps(const Generic_loader_windep_rec &w, int ijk[9], const char *message) {
  if (!read_fields(w, {2, 5, 8}, ijk, message)) return false;
  rewrite_fields(w, {2, 5, 8}, ijk);
  return true;
}

// ---- element representation ---------------------------------------------------------

static void model_defaults(float *attr) {
  // Number -1 with PART_MODEL addresses the model defaults. The last argument chooses the
  // direction: 0 reads them, and the 1 in data_loader_elemrep_change writes them.
  part_attributes(-1, PART_MODEL, attr, nullptr, nullptr, nullptr, 0);
}

// Sets the model defaults' representation and angle where they differ,
// recording the change.
void data_loader_elemrep_change(int rep, float angle) {
  float old[PART_ATTR_SLOTS], now[PART_ATTR_SLOTS];
  model_defaults(old);
  memcpy(now, old, sizeof now);
  int flags[PART_ATTR_SLOTS] = {};
  bool rep_differs = (int)old[SLOT_ELT_REP] != rep;
  // The angle matters only for representation 2; for any other the argument is ignored and the
  // stored angle stays.
  bool angle_differs = rep == 2 && old[SLOT_FEATURE_ANGLE] != angle;
  // With nothing to change, nothing is recorded or sent, so repeated creations do not fill the
  // record with identical lines.
  if (!rep_differs && !angle_differs) return;
  if (rep_differs) {
    now[SLOT_ELT_REP] = (float)rep;
    flags[SLOT_ELT_REP] = 1;
  }
  if (angle_differs) {
    now[SLOT_FEATURE_ANGLE] = angle;
    flags[SLOT_FEATURE_ANGLE] = 1;
  }
  // Recorded first, so that on a replay the attribute lines after it apply to the defaults and not
  // to whatever parts were selected.
  if (Recrdr == 1) cmdrec("part: select_default");
  float saved[PART_ATTR_SLOTS];
  memcpy(saved, old, sizeof saved);
  cmd_setrec_partatt(0, saved, now, nullptr, nullptr, PART_ATTR_SLOTS, CMD_CAT_PART, nullptr, flags,
                     0, 0, 1);
  part_attributes(-1, PART_MODEL, now, nullptr, nullptr, nullptr, 1);
}

// Makes the dialog's representation the model default before a part is created. Without the hook
// there is nothing to apply, which counts as success.
bool loader_elemrep_apply(const Generic_loader_windep_rec &w) {
  if (!w.elemrep) return true;
  int rep = w.elemrep();
  float angle = 0.0f;
  // The angle field is read only for representation 2, so bad text in it does not block the
  // others. A refused angle returns before any default has changed.
  if (rep == 2) {
    Field_numbers read(
        w.read_number ? Field_numbers::Read([&w](int f, int, const Number_range &r, double *v) {
          return w.read_number(f, nullptr, r, v);
        })
                      : Field_numbers::Read(),
        [&w](int f, int) { return loader_field(w, f); }, "Feature Angle");
    angle = read(GEN_FANGLE, 0);
    if (!read.ok()) return false;
  }
  data_loader_elemrep_change(rep, angle);
  return true;
}

const char *loader_range_name(int k) { return k >= 0 && k < 9 ? Range_names[k] : ""; }

// Checks just the fields the user has edited, including those the coming creation would not read,
// such as a step left wrong before switching to unstructured parts. The values are discarded; the
// creation reads its own fields again.
bool loader_edited_numbers_ok(const Generic_loader_windep_rec &w) {
  if (!w.edited || !w.read_number) return true;
  double v = 0.0;
  if (w.edited(GEN_FANGLE) && w.read_number(GEN_FANGLE, "Feature Angle", float_range(), &v) != 1)
    return false;
  for (int k = 0; k < 9; k++)
    if (w.edited(GEN_RANGE + k) &&
        w.read_number(GEN_RANGE + k, Range_names[k], whole_range(0, INT_MAX), &v) != 1)
      return false;
  return true;
}

bool data_generic_elemrep_apply() { return loader_elemrep_apply(Generic_loader_windep); }

// Remembers the defaults as it shows them, so it has to run before the dialog can change them.
// Each call replaces what data_reset_partelemrep will restore.
void loader_show_elemrep(const Generic_loader_windep_rec &w) {
  float attr[PART_ATTR_SLOTS];
  model_defaults(attr);
  Loader_saved_elemrep = (int)attr[SLOT_ELT_REP];
  Loader_saved_fangle = attr[SLOT_FEATURE_ANGLE];
  if (w.set_elemrep) w.set_elemrep(Loader_saved_elemrep);
  char angle[32];
  snprintf(angle, sizeof angle, "%5.1f", Loader_saved_fangle);
  loader_set_field(w, GEN_FANGLE, angle);
}

// Undoes what the dialog's creations did to the defaults. If 2 with an angle of 30 was saved and
// the user went over to another representation, both come back. For a saved value other than 2 the
// angle is not compared, and the current one is passed on.
void data_reset_partelemrep() {
  float attr[PART_ATTR_SLOTS];
  model_defaults(attr);
  if ((int)attr[SLOT_ELT_REP] == Loader_saved_elemrep &&
      (Loader_saved_elemrep != 2 || attr[SLOT_FEATURE_ANGLE] == Loader_saved_fangle))
    return;
  data_loader_elemrep_change(Loader_saved_elemrep,
                 Loader_saved_elemrep == 2 ? Loader_saved_fangle : attr[SLOT_FEATURE_ANGLE]);
}

// ---- lists and the range update ---------------------------------------------------------

static int generic_structured() {
  return Generic_loader_windep.structured && Generic_loader_windep.structured() ? 1 : 0;
}

// Makes the range and domain fields follow the chosen structured parts. It applies only while the
// dialog is shown with structured parts, and runs again whenever the part list is refilled.
void data_generic_zoneinit() {
  Generic_loader_windep_rec &w = Generic_loader_windep;
  if (!dialog_shown() || !generic_structured() || !w.selected) return;
  std::vector<int> sel, recs;
  w.selected(GEN_LIST_PARTS, &sel);
  // A node range can be typed for a single part only; several parts take their own full ranges.
  if (w.range_sensitive) w.range_sensitive(sel.size() == 1 ? 1 : 0);
  // Min and Max show the chosen part's limits: with none chosen, none.
  if (sel.empty())
    for (int k = 0; k < 6; k++) loader_set_field(w, GEN_MINMAX + k, "");
  if (sel.empty() || match_selection(1, sel, recs) < 0) return;
  int code;
  // One part shows its own limits and domain choices. For several, the range fields stay as they
  // are and the domain rows follow the code shared_iblank_options finds for the group.
  if (recs.size() == 1) {
    const Pbuild_rec &r = Pbuild[Case_num][recs[0]];
    loader_show_range(w, r.dims);
    code = r.iblank_option;
  } else {
    code = shared_iblank_options((int)recs.size(), recs.data());
  }
  loader_show_domains(w, code);
}

// Sets From and To to the whole part and shows the same limits in the Min and Max fields. With
// dimensions 33, 17 and 9 the J row reads 1 to 17. The step fields are left alone.
void loader_show_range(const Generic_loader_windep_rec &w, const int dims[3]) {
  for (int a = 0; a < 3; a++) {
    char one[16], dim[16];
    snprintf(one, sizeof one, "%6d", 1);
    snprintf(dim, sizeof dim, "%6d", dims[a]);
    loader_set_field(w, GEN_RANGE + a * 3, one);
    loader_set_field(w, GEN_RANGE + a * 3 + 1, dim);
    loader_set_field(w, GEN_MINMAX + a * 2, one);
    loader_set_field(w, GEN_MINMAX + a * 2 + 1, dim);
  }
}

// Code 0 offers outside, 1 inside, 2 both, and any other value neither. The value shown is 1 where
// inside is offered, else 0 for outside, else 2; so code 2 starts on inside.
void loader_show_domains(const Generic_loader_windep_rec &w, int code) {
  int inside = code == 1 || code == 2, outside = code == 0 || code == 2;
  if (w.domain_rows) w.domain_rows(inside, outside, inside ? 1 : outside ? 0 : 2);
}

// Asks for the names only when the list is there to show them. They are copied before
// free_bnd_list releases the array, and a failed fetch leaves the old list standing.
void data_structiblankitems_refresh(int loader) {
  if (!Data_iblank_list_exists || !Data_iblank_list_exists(loader, 0)) return;
  int count = 0;
  char **names = nullptr;
  if (get_bnd_list(&count, &names) < 0) {
    disperr("Memory allocation error. Could not get list of iblank items.");
    return;
  }
  std::vector<std::string> items;
  for (int k = 0; k < count && names; k++) items.push_back(names[k]);
  free_bnd_list(names);
  if (Data_iblank_list_set) Data_iblank_list_set(loader, 0, items);
}

// Calls fn(number, name) for each main-list entry of the current case that
// is structured; who names the caller in the console line of a bad entry.
template <typename Fn>
static void each_structured_entry(const char *who, Fn fn) {
  // Goes through the main list in order, and a bad entry is reported and skipped. The parent list
  // is filled and later read back through this same scan, so row n there is the n-th entry here; a
  // filter added to one use alone would make selections name the wrong parts.
  const Top_parts top;
  for (int n = 0; n < Num_p_partlist; n++) {
    int number = 0, type = 0, c = -1, structured = 0;
    char name[PART_NAME_USED];
    if (top.get(n, &number, &type, name, &c, &structured) < 0) {
      printf("%s: Part internal # bad.\n", who);
      continue;
    }
    if (c == Case_num && structured) fn(number, name);
  }
}

void data_structiblankparent_refresh(int loader) {
  if (!Data_iblank_list_exists || !Data_iblank_list_exists(loader, 1)) return;
  std::vector<std::string> items;
  each_structured_entry("data_structiblankparent_refresh()",
                        [&](int, const char *name) { items.push_back(name); });
  if (Data_iblank_list_set) Data_iblank_list_set(loader, 1, items);
}

// ---- initialisation and close -----------------------------------------------------------

void data_genericpartc_init(int flag) {
  int c = Case_num;
  if (!Gexist[c]) return;
  // Comes before the dialog test, so the command path starts part creation even when no dialog is
  // shown.
  data_build_mark_start(flag, data_build_userd_format() ? start_userd_part_create
                                                        : start_quivane_part_create);
  if (!dialog_shown()) return;
  Generic_loader_windep_rec &w = Generic_loader_windep;
  int structured = generic_structured();
  // Falls back to the other kind when the one chosen has no parts in this case. With neither
  // present the second test wins, and the dialog shows unstructured.
  if (!structured && Num_unstruct[c] <= 0) structured = 1;
  if (structured && Num_struct[c] <= 0) structured = 0;
  if (w.show_kind) w.show_kind(structured);
  data_build_record_begin(flag);
  std::vector<std::string> items;
  // Rows keep the order of the records and hold one kind, so a row's number is exactly what
  // match_selection counts when the selection comes back.
  for (int k = 0; Pbuild[c] && k < Tot_num_quivane_parts[c]; k++)
    if ((Pbuild[c][k].kind != 0) == (structured != 0)) items.push_back(Pbuild[c][k].description);
  if (w.set_parts) w.set_parts(items);
  // The refilled list has no part chosen: the range fields follow it, so
  // that no range shows that is not a part's.
  data_generic_zoneinit();
  loader_show_elemrep(w);
  data_structiblankitems_refresh(LOADER_GENERIC);
  data_structiblankparent_refresh(LOADER_GENERIC);
}

// Ends part building for the loader whose hooks and stop routine are passed. Without geometry
// there is nothing to close on the server, but data_build_loader_closed is still called.
void loader_dismiss(const Generic_loader_windep_rec &w, int flag, void (*stop)()) {
  if (Gexist[Case_num]) {
    set_working_cursor("**Working**");
    if (flag == 0) var_dialog_init();
    data_build_close(stop);
    if (Recrdr == 1 && flag == 0) cmdrec("data_partbuild: end");
    unset_working_cursor();
  }
  data_build_loader_closed();
  // The command path stops here: the dialog and the model defaults are the business of a dialog
  // close.
  if (flag == 1) return;
  if (w.hide) w.hide();
  data_reset_partelemrep();
}

void data_generic_dismiss(int flag) {
  loader_dismiss(Generic_loader_windep, flag,
                 data_build_userd_format() ? stop_userd_part_create : stop_quivane_part_create);
}

// ---- creation ---------------------------------------------------------------------------

void data_generic_creatpart(int load_all, int flag) {
  Generic_loader_windep_rec &w = Generic_loader_windep;
  const bool dialog = flag == 0;
  const int c = Case_num;
  Creation_lines lines{dialog, {}};
  pbuildcmds_clear();
  int data_type = 0, domain = 0, ijk[9] = {};
  std::vector<int> sel;
  char desc[PBLD_DESC_LEN] = "";
  if (dialog) {
    if (!dialog_shown() || !loader_edited_numbers_ok(Generic_loader_windep) ||
        !data_generic_elemrep_apply())
      return;
    data_type = generic_structured();
  } else {
    int nsel = 0, *list = nullptr;
    // The list comes back allocated and belongs to this routine, so it is copied and freed at
    // once; a null list leaves the selection empty.
    generic_partbld_vals(nullptr, &data_type, &nsel, &list, desc, ijk, &domain, 0);
    if (list) sel.assign(list, list + nsel);
    free(list);
  }
  if (!lines.both(pbuild_line("data_type ") + pbuild_option_word(PBLD_DATA_TYPE, data_type))) return fail_command(dialog);
  if (dialog) {
    bool all = load_all && data_type == 0;
    if (all)
      for (int k = 1; k <= Num_unstruct[c]; k++) sel.push_back(k);
    else if (w.selected)
      w.selected(GEN_LIST_PARTS, &sel);
    if (sel.empty()) {
      disperr("Please select from the part list before creating parts.");
      return;
    }
    if (all)
      lines.record(pbuild_line("select_all"));
    else
      pbuild_record_selection(lines, sel, "select_begin", "select_end");
  }
  // One placeholder is enough even for many parts, because each saved copy rebuilds a single part.
  if (!pbuild_append_selection(1, "select_begin", "select_end")) return fail_command(dialog);
  std::vector<int> recs;
  // Each create takes the parts selected since the one before it.
  if (sel.empty()) {
    disperr("data_partbuild: create - No parts are selected: \"data_partbuild: select_all\" or "
            "select_begin ... select_end choose the parts of each create.");
    return fail_command(dialog);
  }
  // match_selection has already shown its message and set Command_proc_err, so a plain return will
  // do.
  if (match_selection(data_type, sel, recs) < 0) return;
  const bool several = recs.size() > 1;
  if (data_type != 0) {
    if (!dialog && check_command_ranges(ijk, !several, "", "nodestep") < 0) return fail_command(dialog);
    if (dialog) domain = w.domain ? w.domain() : 1;
    if (!lines.both(pbuild_line("domain ") + pbuild_option_word(PBLD_DOMAIN, domain))) return fail_command(dialog);
    if (!several) {
      // The typed range is checked against the dimensions of the one selected record, which is why
      // the selection must be matched before this.
      if (dialog && (!read_from_to(w, Pbuild[c][recs[0]].dims, ijk) || !read_steps(w, ijk, "Minimum and Maximum values must be integers."))) return;
      static const char *const axes[3] = {"i", "j", "k"};
      for (int a = 0; a < 3; a++)
        if (!lines.both(range_line(axes[a], ijk[a * 3], ijk[a * 3 + 1]))) return fail_command(dialog);
    } else {
      // Several parts have no common range, so none is recorded; the text gets range placeholders
      // that are filled with each part's own dimensions after the read.
      if (pbuildcmds_add_ranges("noderange") != 0) return fail_command(dialog);
      if (dialog && !read_steps(w, ijk, "Step values must be integers.")) return;
    }
    char step[96];
    snprintf(step, sizeof step, "nodestep %d %d %d", ijk[2], ijk[5], ijk[8]);
    if (!lines.both(pbuild_line(step))) return fail_command(dialog);
  }
  // Left until the fields have been checked, since reading the description empties its field.
  if (dialog) take_description(w, data_type ? GEN_ST_DESC : GEN_DESC, desc);
  if (!lines.both(pbuild_line("description ") + desc)) return fail_command(dialog);
  // The choices go to the record before the server is asked, but "create" follows only on success,
  // so a failed read leaves no creation to replay.
  lines.flush();

  // made starts at zero, so a record for which the reader gives no part number is passed over
  // below.
  std::vector<int> ids, made(recs.size(), 0);
  for (int r : recs) ids.push_back(Pbuild[c][r].id);
  set_working_cursor("**Creating/Reading Part**");
  int n = (int)ids.size();
  int r = data_build_userd_format() ? read_userd_parts(n, ids.data(), desc, ijk, domain, made.data())
                                    : read_quivane_parts(n, ids.data(), desc, ijk, domain, made.data());
  if (r != 0) {
    const char *text = data_build_error_text(r);
    if (text) disperr(text);
    unset_working_cursor();
    fail_command(dialog);
    data_build_refresh_lists();
    return;
  }
  if (dialog && Recrdr == 1) cmdrec("data_partbuild: create");
  // The parts exist by now; if this append fails, they are kept without build instructions.
  if (pbuildcmds_add("data_partbuild: create") == 0) {
    // sel, recs and made run in parallel, since match_selection adds one record for each number.
    // With sel 2, 5 and made 11, 0, part 11 is saved with selection 2 and nothing is saved for 5.
    for (size_t i = 0; i < made.size(); i++) {
      if (made[i] <= 0) continue;
      pbuildcmds_fill_selection(0, sel[i]);
      if (several && data_type != 0) pbuildcmds_fill_ranges(Pbuild[c][recs[i]].dims);
      save_model_part_build_instructions(made[i], Data_pbuildcmds);
    }
  }
  unset_working_cursor();
  data_build_refresh_lists();
  // A new structured part can be a parent of iblanked parts, so that list has to be refilled too.
  if (data_type != 0) data_structiblankparent_refresh(LOADER_GENERIC);
}

// The iblank value names of the case, or false after the message.
bool pbuild_iblank_names(std::vector<std::string> *out, const char *message) {
  // On failure out keeps its former contents; on success it is replaced, and a name's index in it
  // is the iblank type sent to the server.
  int count = 0;
  char **names = nullptr;
  if (get_bnd_list(&count, &names) < 0) {
    disperr(message);
    return false;
  }
  out->clear();
  for (int k = 0; k < count && names; k++) out->push_back(names[k]);
  free_bnd_list(names);
  return true;
}

// Turns rows of the parent list into part numbers. positions count from 1 and must rise: with
// structured entries numbered 3, 7, 8 and 12, positions 2 and 4 give 7 and 12. A position past the
// end adds nothing, so the result can be shorter than the request.
std::vector<int> structured_parents_at(const char *who, const std::vector<int> &positions) {
  std::vector<int> parents;
  int seen = 0;
  size_t next = 0;
  each_structured_entry(who, [&](int number, const char *) {
    ++seen;
    if (next < positions.size() && positions[next] == seen) {
      parents.push_back(number);
      next++;
    }
  });
  return parents;
}

// The dialog's values of an iblanked creation; false after the message.
static bool iblank_dialog_values(const Generic_loader_windep_rec &w, const Loader_iblank_rec &how,
                                 int *type, std::vector<int> *parents, char *desc,
                                 std::vector<std::string> *names) {
  std::vector<int> values, positions;
  // values_first decides which missing selection is reported first; both lists must have one in
  // either case.
  if (how.values_first && w.selected) w.selected(GEN_LIST_IBLANK_VALUES, &values);
  if (how.values_first && values.empty()) {
    disperr("Please select from the Iblank values list before creating parts.");
    return false;
  }
  if (!pbuild_iblank_names(names, "Error allocation memory for command language.")) return false;
  take_description(w, GEN_IBLANK_DESC, desc);
  if (w.selected) w.selected(GEN_LIST_IBLANK_PARENTS, &positions);
  if (!positions.empty()) *parents = structured_parents_at(how.who, positions);
  if (parents->empty()) {
    disperr("Please select from the parent part list before creating parts.");
    return false;
  }
  if (!how.values_first && w.selected) w.selected(GEN_LIST_IBLANK_VALUES, &values);
  // Only the first selected value is used, and row 1 becomes type 0.
  if (values.empty()) {
    disperr("Please select from the Iblank values list before creating parts.");
    return false;
  }
  *type = values[0] - 1;
  return true;
}

// Makes an iblanked part from all the parents together. how carries what differs between loaders:
// the order of checks, the source of the pending values, the messages and the cursor text.
void loader_creatiblankpart(const Generic_loader_windep_rec &w, int flag, const Loader_iblank_rec &how) {
  const bool dialog = flag == 0;
  Creation_lines lines{dialog, {}};
  pbuildcmds_clear();
  std::vector<int> parents;
  std::vector<std::string> names;
  char desc[PBLD_DESC_LEN] = "";
  int type = 0;
  if (dialog) {
    if (!w.shown || w.shown() != 1 || !loader_edited_numbers_ok(w) || !loader_elemrep_apply(w))
      return;
    if (!iblank_dialog_values(w, how, &type, &parents, desc, &names)) return;
  } else {
    how.pending(&type, &parents, desc);
  }
  if (!lines.both(pbuild_line("description ") + desc) ||
      (!dialog && how.type_line && !lines.both(how.type_line)))
    return fail_command(dialog);
  pbuild_record_selection(lines, parents, "select_begin", "select_end");
  // One placeholder for each parent, unlike data_generic_creatpart, since the new part depends on
  // the whole set.
  if (!pbuild_append_selection((int)parents.size(), "select_begin", "select_end")) return fail_command(dialog);
  // The dialog fetched the names with its checks; the command path asks once here.
  if (!dialog && !pbuild_iblank_names(&names, how.names_error)) return fail_command(dialog);
  if (parents.empty()) {
    disperr("Please select from the parent part list before creating parts.");
    return fail_command(dialog);
  }
  // An index the server's names do not reach cannot be written or sent.
  if (type < 0 || type >= (int)names.size()) {
    disperr("data_partbuild: Bad iblank type.");
    return fail_command(dialog);
  }
  // The type is written by name but sent to the server as an index, so the bounds test above must
  // come before this lookup.
  if (!lines.both(pbuild_line("iblank_type ") + names[type])) return fail_command(dialog);
  lines.flush();

  if (pbuild_make_iblank(dialog, parents, type, desc, how.cursor) < 0) return fail_command(dialog);
  data_build_refresh_lists();
}

// Returns 0, or -1 after the message. Data_pbuildcmds must already hold the description, selection
// and type lines, with as many placeholders as there are parents.
int pbuild_make_iblank(bool dialog, const std::vector<int> &parents, int type, char *desc,
                       const char *cursor) {
  set_working_cursor(cursor);
  int made_count = 0;
  // One entry more than the parents, so the array is never empty; the saving loop is bounded by
  // its size as well as by made_count.
  std::vector<int> made(parents.size() + 1, 0);
  if (bnd_iblank_part((int)parents.size(), parents.data(), type, desc, &made_count, made.data()) < 0) {
    disperr("Creation of the iblank part failed. Memory allocation failed.");
    unset_working_cursor();
    return -1;
  }
  if (dialog && Recrdr == 1) cmdrec("data_partbuild: create_iblank");
  if (pbuildcmds_add("data_partbuild: create_iblank") == 0) {
    // Every new part names all its parents, so a replay rebuilds it whole.
    for (size_t k = 0; k < parents.size(); k++) pbuildcmds_fill_selection((int)k, parents[k]);
    for (int i = 0; i < made_count && i < (int)made.size(); i++)
      if (made[i] > 0) save_model_part_build_instructions(made[i], Data_pbuildcmds);
  }
  unset_working_cursor();
  return 0;
}

// The type arrives through the argument that data_generic_creatpart uses for the domain. The list
// is allocated for the caller, so it is copied and freed here.
static void generic_iblank_pending(int *type, std::vector<int> *parents, char *desc) {
  int nsel = 0, *list = nullptr;
  generic_partbld_vals(nullptr, nullptr, &nsel, &list, desc, nullptr, type, 0);
  if (list) parents->assign(list, list + nsel);
  free(list);
}

void data_generic_creatiblankpart(int flag) {
  int data_type = 0;
  generic_partbld_vals(nullptr, &data_type, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
  // how keeps just a pointer to this text, so the string must live until loader_creatiblankpart
  // returns. The line is used on the command path only.
  std::string type_line = pbuild_line("data_type ") + pbuild_option_word(PBLD_DATA_TYPE, data_type);
  Loader_iblank_rec how = {0, type_line.c_str(), "**Creating/Reading Part**",
                           "data_generic_creatiblankpart()",
                           "Error allocation memory for part build command language.",
                           generic_iblank_pending};
  loader_creatiblankpart(Generic_loader_windep, flag, how);
}
