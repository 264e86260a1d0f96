// The text annotation dialog's logic (see annot_text.h).  Owns the current
// special-string kind and the rows the panels' lists were last filled with
// (the variables and parts behind each list position).
#include "palette/annot_text.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/screen.h"
#include "client/cases.h"
#include "client/command_dlog.h"
#include "model/annotation.h"
#include "model/part_table.h"
#include "model/variables.h"
#include "palette/annot_codes.h"
#include "palette/annotate.h"
#include "palette/numformat.h"

// Runs the text annotation dialog apart from its window system, which is reached only through the
// hooks of Annot_text_windep; each hook is tested first, so a missing one is simply passed over.
// The init functions fill the lists and keep in Listed the variable row or part number behind
// every position. annot_text_insert turns the selected rows back into those and hands a special
// string to the insert hook. annot_text_new and annot_text_chng then read the whole field, write
// it to the annotation store, record the command and redraw. Lists have to be filled before a
// selection in them means anything.
Annot_text_windep_hooks Annot_text_windep;
int Annot_textcode_cursel = 0;

namespace {

// What each variable or part list shows, by position: variable rows or part numbers.
std::vector<int> Listed[ANNOT_TEXT_LISTS];

bool dialog_shown() { return Annot_text_windep.shown && Annot_text_windep.shown(); }

// Never returns null, which matters because callers build a std::string from the result.
const char *field_text() {
  const char *t = Annot_text_windep.field ? Annot_text_windep.field() : nullptr;
  return t ? t : "";
}

// rows and ids must run in parallel, as a list position is later looked up in ids alone. They are
// kept even when no list can be shown.
void fill(int list, const std::vector<std::string> &rows, const std::vector<int> &ids) {
  Listed[list] = ids;
  if (!Annot_text_windep.fill_list) return;
  // These pointers lead into the caller's strings and hold only during the hook call, so the hook
  // has to copy what it keeps.
  std::vector<const char *> text;
  for (const std::string &r : rows) text.push_back(r.c_str());
  Annot_text_windep.fill_list(list, text.data(), (int)text.size());
}

void fill_formats(int list) {
  if (Annot_text_windep.fill_format_list) Annot_text_windep.fill_format_list(list);
}

// The variables of the given types, in table order, only the current
// case's while the lists show one case.
void fill_variables(int list, std::initializer_list<int> types) {
  std::vector<std::string> rows;
  std::vector<int> ids;
  for (int r = 0; Variables && r < Var_avail_cnt; r++) {
    const Variable_rec &v = Variables[r];
    bool wanted = false;
    for (int t : types) wanted = wanted || v.type == t;
    if (!wanted) continue;
    // Leaves out a variable whose server id for the current case is -1. With Var_listbycase off or
    // no valid current case, variables of all cases are listed.
    if (Var_listbycase && Case_num >= 0 && Case_num < VAR_CASES && v.server_id[Case_num] == -1)
      continue;
    rows.emplace_back(v.name);
    // Keeps the table row, as skipped variables make positions and rows differ: if only rows 2 and
    // 5 pass, position 1 stands for row 5.
    ids.push_back(r);
  }
  fill(list, rows, ids);
}

// The one selected row of a list: its position, or -1 unless exactly one is.
int one_selected(int list) {
  int position = -1;
  if (!Annot_text_windep.selected || Annot_text_windep.selected(list, &position) != 1) return -1;
  return position;
}

// The variable row behind the one selected row of a variable list, or -1.
int selected_variable(int list) {
  // Two checks are needed: the position against the list as last filled, and the row against the
  // table, which may have been read again since.
  const int p = one_selected(list);
  if (p < 0 || p >= (int)Listed[list].size()) return -1;
  const int r = Listed[list][p];
  return Variables && r >= 0 && r < Var_avail_cnt ? r : -1;
}

// The format of the selected row of a format list, or null.
const char *selected_format(int list) {
  // Format lists have no entry in Listed: the position is used directly as the row of
  // Number_formats. A row with an empty format counts as no selection.
  const int p = one_selected(list);
  return p >= 0 && p < NUMBER_FORMAT_ROWS && Number_formats[p].format[0] ? Number_formats[p].format
                                                                           : nullptr;
}

// Makes the variable of row r the one named for the features and activates
// it when it is not active yet.
void use_variable(int r) {
  // r must be a valid row, as selected_variable ensures. The name is set first because var_active
  // is given no row to work on.
  snprintf(Data_variable_name, sizeof Data_variable_name, "%s", Variables[r].name);
  if (!Variables[r].active) var_active(1, 0);
}

// Shows the message and yields the callers' failure value, so that a check can report and leave in
// one statement.
int refuse(const char *message) {
  disperr(message);
  return -1;
}

}  // namespace

// ---- filling ------------------------------------------------------------------------------

void annot_textcodeconst_init() {
  fill_variables(ANNOT_TEXT_CVAR_LIST, {-1});
  fill_formats(ANNOT_TEXT_CVARFORMAT_LIST);
}

// Kind 2 has no list to fill; its line choice is read from the geom_line1 hook at insertion.
void annot_textcodefilegeoh_init() {}

void annot_textcodefilevarh_init() { fill_variables(ANNOT_TEXT_FILEVAR_LIST, {0, 1, 5, 6}); }

void annot_textcodepvalu_init() {
  std::vector<std::string> rows;
  std::vector<int> numbers;
  // Only parts outside any group (parent_group -1) are listed, and an empty table entry is
  // reported and skipped.
  for (int i = 0; i < Num_p_loaded; i++) {
    const Part_rec *p = parts[i];
    if (!p) {
      fprintf(stderr, "annot_textcodepvalu_init(): Part internal # bad.\n");
      continue;
    }
    if (p->parent_group != -1) continue;
    const char letter = p->type >= 0 && p->type < PART_TYPES ? Part_dialogs[p->type].letter : ' ';
    char row[PART_NAME_TEXT + 32];
    // Cases are shown counted from 1: part 3 of case_index 0 with no known type letter reads " 3-(
    // /C1) " and then its name. A long name is cut to the row's size.
    snprintf(row, sizeof row, "%2d-(%c/C%d) %s", p->number, letter, p->case_index + 1, p->name);
    rows.emplace_back(row);
    // Stores the part number and not the index i, because the number is what goes into the special
    // string.
    numbers.push_back(p->number);
  }
  fill(ANNOT_TEXT_PART_LIST, rows, numbers);
  fill_formats(ANNOT_TEXT_PARTFORMAT_LIST);
}

// Kinds 4 and 5 share the part list. A kind without a case here fills nothing but still becomes
// the current one, which annot_text_init refreshes next time.
void annot_textcode_refreshattr(int kind) {
  switch (kind) {
    case 0: annot_textcodeconst_init(); break;
    case 2: annot_textcodefilegeoh_init(); break;
    case 3: annot_textcodefilevarh_init(); break;
    case 4:
    case 5: annot_textcodepvalu_init(); break;
    default: break;
  }
  Annot_textcode_cursel = kind;
}

void annot_text_init() {
  if (!dialog_shown()) return;
  int n = 0, slot = -1;
  int texts[ANNOT_SLOTS];
  // Only the selected texts are asked for. With exactly one, the field gets its raw string and not
  // the text that is drawn; with none or several it is emptied.
  return_selected_annotate_items(&n, nullptr, nullptr, nullptr, texts, nullptr, nullptr, nullptr);
  if (n == 1) slot = texts[0];
  if (Annot_text_windep.set_field) Annot_text_windep.set_field(slot >= 0 ? Annot_texts[slot].raw : "");
  annot_textcode_refreshattr(Annot_textcode_cursel);
}

// ---- special strings ----------------------------------------------------------------------

int annot_codeindex_from_codetype(int kind) {
  for (int i = 0; i < ANNOT_CODE_KINDS; i++)
    if (Annot_text_codes[i].kind == kind) return i;
  return -1;
}

// Returns 1 once the string is built, or -1 with nothing inserted. An unknown kind fails without a
// message, while a missing selection is reported to the user.
int annot_text_insert(int kind) {
  const int row = annot_codeindex_from_codetype(kind);
  if (row < 0) return -1;
  const char *word = Annot_text_codes[row].word;
  const int case_number = Case_num + 1;
  char code[2 * ANNOT_TEXT_LEN + VAR_NAME_LEN + NUMBER_FORMAT_LEN + 32];
  switch (kind) {
    case 0:
    case 3: {
      const int list = kind == 0 ? ANNOT_TEXT_CVAR_LIST : ANNOT_TEXT_FILEVAR_LIST;
      const int r = selected_variable(list);
      if (r < 0) return refuse("Please select 1 variable to display.");
      // Comes before the format check, so the variable is named and activated even if the format
      // is then refused.
      use_variable(r);
      // activation may have read the table again
      if (!Variables || r >= Var_avail_cnt) return -1;
      if (kind == 3) {
        snprintf(code, sizeof code, ANNOT_CODE_OPEN "%s C%d %s" ANNOT_CODE_CLOSE, word,
                 case_number, Variables[r].name);
        break;
      }
      const char *format = selected_format(ANNOT_TEXT_CVARFORMAT_LIST);
      if (!format) return refuse("Please select format you wish to usefor the value.");
      // Case, quoted format and name follow the word in this order; for the first case and a
      // format %.2f the part after the word is C1 "%.2f" and the variable's name.
      snprintf(code, sizeof code, ANNOT_CODE_OPEN "%s C%d \"%s\" %s" ANNOT_CODE_CLOSE, word,
               case_number, format, Variables[r].name);
      break;
    }
    case 4:
    case 5: {
      const int p = one_selected(ANNOT_TEXT_PART_LIST);
      // Covers no selection, several selections and a position past the end of the list as last
      // filled.
      if (p < 0 || p >= (int)Listed[ANNOT_TEXT_PART_LIST].size())
        return refuse("Please select a part first.");
      const int number = Listed[ANNOT_TEXT_PART_LIST][p];
      if (kind == 5) {
        snprintf(code, sizeof code, ANNOT_CODE_OPEN "%s %d" ANNOT_CODE_CLOSE, word, number);
        break;
      }
      const char *format = selected_format(ANNOT_TEXT_PARTFORMAT_LIST);
      if (!format) return refuse("Please select format you wish to usefor the value.");
      snprintf(code, sizeof code, ANNOT_CODE_OPEN "%s \"%s\" %d" ANNOT_CODE_CLOSE, word, format,
               number);
      break;
    }
    case 2: {
      const int line = Annot_text_windep.geom_line1 && Annot_text_windep.geom_line1() ? 1 : 2;
      snprintf(code, sizeof code, ANNOT_CODE_OPEN "%s C%d %d" ANNOT_CODE_CLOSE, word, case_number,
               line);
      break;
    }
    case 7:
      snprintf(code, sizeof code, ANNOT_CODE_OPEN "%s C%d" ANNOT_CODE_CLOSE, word, case_number);
      break;
    // Kinds that need no case, variable or part are just their word between the marks.
    default: snprintf(code, sizeof code, ANNOT_CODE_OPEN "%s" ANNOT_CODE_CLOSE, word); break;
  }
  if (Annot_text_windep.insert) Annot_text_windep.insert(code);
  return 1;
}

// ---- new and changed texts ----------------------------------------------------------------

int annot_text_new() {
  // A copy, so the text stays the same through the store and redraw calls below whatever the hook
  // does with its buffer.
  const std::string text = field_text();
  if (text.empty()) return refuse("Please enter text before trying to create a new string.");
  if (text[0] == ' ') return refuse("First character of the string cannot be a space.");
  if (make_new_text_annotation(text.c_str()) < 0)
    return refuse("No free annotation text slot: delete a text first.");
  // Recorded only after the slot was made, so a refused text leaves no command behind.
  if (Recrdr == 1) cmdrec(("text: new_text " + text).c_str());
  annot_icons_refresh();
  annot_mode_screen();
  return 1;
}

int annot_text_chng() {
  const std::string text = field_text();
  if (text.empty()) return refuse("Text annotation must contain some character.");
  int n = 0;
  int texts[ANNOT_SLOTS];
  return_selected_annotate_items(&n, nullptr, nullptr, nullptr, texts, nullptr, nullptr, nullptr);
  if (n == 0)
    return refuse(
        "Please select an annotation string to modify.\nTo create a new string select the New "
        "button.");
  for (int i = 0; i < n; i++) {
    // The attributes are read and passed back unchanged, so each selected text keeps its place and
    // look and only its string is replaced.
    float a[TEXT_ATTRS];
    get_onetext_attributes(texts[i], a, nullptr);
    set_coded_onetext_attributes(texts[i], a, text.c_str());
  }
  // One command covers all the texts changed. It carries the new string but no slots.
  if (Recrdr == 1) cmdrec(("text: change_text " + text).c_str());
  annot_mode_screen();
  return 1;
}
