// The "function:" command category (see fncedt_dlog.h): its own selection
// of one palette by variable name and component, the attribute lines the
// palette editor records, palette files and the histogram over time.
// Between "modify_begin" and "modify_end" the lines change the palette
// without rebuilding what it colours; "modify_end" rebuilds once.
#include <cctype>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include <strings.h>

#include "base/screen.h"
#include "client/command_dlog.h"
#include "client/context_map.h"
#include "model/palette.h"
#include "model/variables.h"
#include "palette/fncedt_dlog.h"
#include "palette/fringe_colors.h"
#include "palette/function.h"
#include "palette/palette_file.h"
#include "variables/var_bkup.h"
#include "variables/variables_dlog.h"

// Runs "function:" lines one at a time against a palette selection kept in globals. fncedt_cmdproc
// hands each line to run_line, which loads the palette into a Fields record if the command touches
// it, changes a field, writes the whole record back and then updates what depends on the palette.
// State carries over between lines: a palette line sets the key and component that later lines act
// on, and edit_level sets the level that value and RGB change. Files and the histogram over time
// have their own helpers, which leave Fields alone.
int Fncedt_cmd_key = 0;
int Fncedt_cmd_component = 0;
// Counts from 1. While it is 0 no level is chosen, and value and RGB lines are refused. Selecting
// another palette does not reset it.
int Fncedt_cmd_level = 0;
char Fncedt_cmd_varname[24] = "";
int Cmd_funcbatchmod_mode = 0;

// Command ids of the rows.
enum {
  // The order matters: touches_palette tests the range FN_DESCRIPTION to FN_RGB, so an id placed
  // between them makes its command read and write back the palette. FN_UNDEFINED lies outside the
  // range and is tested by name.
  FN_PALETTE = 0, FN_USE_SUBPAL, FN_DESCRIPTION, FN_TIE_TO_VAR, FN_TYPE, FN_SCALE, FN_LIMIT,
  FN_LEVELS, FN_EDIT_LEVEL, FN_VALUE, FN_RGB, FN_CREATE_PALETTE, FN_CREATE_SUBPALETTE, FN_SAVE,
  FN_SAVE_ALL, FN_RESTORE, FN_COPY_PALETTE, FN_COPY_SUBPALETTE, FN_DELETE_FULL, FN_DELETE_SUB,
  FN_MODIFY_BEGIN, FN_MODIFY_END, FN_OVER_TIME, FN_UNDEFINED
};

// The rows "begin" and "end" carry the ids of "modify_begin" and "modify_end", so both spellings
// run the same case.
const Cmd_keyword_rec Cmds_func[] = {
    {"palette", 1, 's', 0, FN_PALETTE, nullptr},
    {"use_subpal", 1, 's', 0, FN_USE_SUBPAL, nullptr},
    {"description", 1, 's', 0, FN_DESCRIPTION, nullptr},
    {"tie_to_var", 1, 's', 0, FN_TIE_TO_VAR, nullptr},
    {"type", 1, 's', 0, FN_TYPE, fn_type},
    {"scale", 1, 's', 0, FN_SCALE, fn_scale},
    {"limit_fringes", 1, 's', 0, FN_LIMIT, fn_limit},
    {"#_of_levels", 1, 'd', 0, FN_LEVELS, nullptr},
    {"edit_level", 1, 'd', 0, FN_EDIT_LEVEL, nullptr},
    {"value", 1, 'f', 0, FN_VALUE, nullptr},
    {"RGB", 3, 'f', 0, FN_RGB, nullptr},
    {"create_palette", 0, 'z', 0, FN_CREATE_PALETTE, nullptr},
    {"create_subpalette", 0, 'z', 0, FN_CREATE_SUBPALETTE, nullptr},
    {"save", 1, 's', 0, FN_SAVE, nullptr},
    {"save_all", 1, 's', 0, FN_SAVE_ALL, nullptr},
    {"restore", 1, 's', 0, FN_RESTORE, nullptr},
    {"copy_palette", 1, 's', 0, FN_COPY_PALETTE, nullptr},
    {"copy_subpalette", 2, 's', 0, FN_COPY_SUBPALETTE, nullptr},
    {"delete_full_palet", 1, 's', 0, FN_DELETE_FULL, nullptr},
    {"delete_subpalette", 2, 's', 0, FN_DELETE_SUB, nullptr},
    {"modify_begin", 0, 'z', 0, FN_MODIFY_BEGIN, nullptr},
    {"modify_end", 0, 'z', 0, FN_MODIFY_END, nullptr},
    {"over_time", 3, 's', 0, FN_OVER_TIME, nullptr},
    {"display_undefined", 1, 's', 0, FN_UNDEFINED, fn_undefined},
    {"begin", 0, 'z', 0, FN_MODIFY_BEGIN, nullptr},
    {"end", 0, 'z', 0, FN_MODIFY_END, nullptr},
    CMD_KEYWORD_END,
};

int fncedt_getpalbyvarname(const char *name, int *key, int *var_type) {
  // The buffer has 24 bytes including the terminator, so a name of 23 characters is the longest
  // accepted and select_palette can copy it without cutting it. On failure the outputs are left
  // untouched.
  if (!name || !*name || strlen(name) >= sizeof Fncedt_cmd_varname) return -1;
  const int row = varindx_by_command_name(name);
  if (row < 0) return -1;
  *key = Variables[row].palette_id;
  *var_type = Variables[row].type;
  return 1;
}

int fncedt_getpalbyname(const char *name, int, int *key, int *component) {
  int type = 0;
  if (fncedt_getpalbyvarname(name, key, &type) < 0) return -1;
  *component = 0;
  return 1;
}

namespace {

int refuse(const char *text) {
  disperr(text);
  return -1;
}

int bad(int cat_index, const char *keyword) { return cmd_bad_parameter(cat_index, keyword); }

int not_implemented() {
  fprintf(stderr, "function: command not implemented yet.\n");
  return 1;
}

// The selected palette's fields.
struct Fields {
  char name[PALETTE_NAME_LEN], format[PALETTE_FORMAT_LEN];
  int vt, vid, type, limit, scale, undef, levels;
  float wx, wy, wz, values[PALETTE_LEVELS], colors[PALETTE_LEVELS][3], legend[LEGEND_SETTINGS];
  // Mode 0 reads the palette into the fields and mode 1 writes all of them back. The members have
  // no initial values, so a write needs a successful read before it, or it would store garbage in
  // the fields the command did not set.
  int io(int mode) {
    return palette(Fncedt_cmd_key, Fncedt_cmd_component, mode, name, &vt, &vid, &wx, &wy, &wz,
                   &type, &limit, &scale, &undef, &levels, values, colors, legend, format);
  }
};

// edit_level is in the range although it changes only a global, so it too fails when the selected
// palette cannot be read.
bool touches_palette(int id) { return (id >= FN_DESCRIPTION && id <= FN_RGB) || id == FN_UNDEFINED; }

// "NAME [x|y|z]": the palette of the variable NAME (its name may hold
// blanks), of the component given after it.
int select_palette(const char *params) {
  if (!*params) return refuse("function: palette name not specified.");
  std::string word;
  const char *rest = "";
  command_variable(params, &word, &rest);
  int component = 0;
  // The letter counts only when it stands alone: a rest of "y" gives component 2, while "yz", a
  // capital "Y" or nothing leaves 0.
  if (rest[0] && (rest[1] == '\0' || rest[1] == ' ')) {
    const char c = rest[0];
    component = c == 'x' ? 1 : c == 'y' ? 2 : c == 'z' ? 3 : 0;
  }
  int key = 0, type = 0;
  if (fncedt_getpalbyvarname(word.c_str(), &key, &type) < 0)
    return refuse("function: variable and palette do not exist.");
  // The globals change only once the lookup has succeeded, so a refused palette line keeps the
  // earlier selection whole.
  snprintf(Fncedt_cmd_varname, sizeof Fncedt_cmd_varname, "%s", word.c_str());
  Fncedt_cmd_key = key;
  Fncedt_cmd_component = component;
  return 1;
}

int save_file(int id, const char *params) {
  std::vector<int> keys;
  // Inactive variables are dropped without a message. If that leaves no keys, the save is refused
  // below.
  auto save = [&keys](const Variable_rec &v) {
    if (v.active) keys.push_back(v.palette_id);
  };
  if (id == FN_SAVE_ALL) {
    for (int r = 0; Variables && r < Var_avail_cnt; r++) save(Variables[r]);
  } else {
    // The variables of the last selection, in its order; ids no row has are skipped.
    for (int k = 0; Cmd_var_wrking_extnumber && k < Cmd_var_wrking_cnt; k++)
      for (int r = 0; Variables && r < Var_avail_cnt; r++)
        if (Variables[r].id == Cmd_var_wrking_extnumber[k]) {
          save(Variables[r]);
          break;
        }
  }
  // With no variable chosen the file would restore nothing: refused, and
  // nothing is written.
  if (keys.empty()) return refuse(("function: " + palettes_file_empty_text(params)).c_str());
  int unsaved = 0;
  std::string why;
  if (save_palettes_file(params, keys, &unsaved, &why) < 0)
    return refuse(("function: " + why).c_str());
  // Palettes that could not be saved give one message each, but the command still succeeds.
  for (int k = 0; k < unsaved; k++) disperr("function: Couldn't save palette.");
  return 1;
}

int over_time(const char *params, int cat_index) {
  const char *s = params;
  while (*s == ' ' || *s == '\t') s++;
  int on = 0, first = 0, last = 0;
  // Only the first two letters are compared, ignoring case, and the loop below skips the rest of
  // the word. "on 5 20" then gives first 5 and last 20; for "off" both stay 0.
  if (strncasecmp(s, "on", 2) == 0) {
    while (*s && *s != ' ' && *s != '\t') s++;
    int *const times[2] = {&first, &last};
    for (int *t : times) {
      s += strspn(s, " \t");
      const size_t n = strcspn(s, " \t");
      // n is 0 when the text has run out, so "on 5" is refused on the second round for want of an
      // end time.
      if (!n || cmd_word_whole(cat_index, "over_time", std::string(s, n), t) < 0)
        return refuse("function: over_time incorrect beg/end time.");
      s += n;
    }
    on = 1;
  } else if (strncasecmp(s, "off", 3) != 0) {
    return refuse("function: over_time incorrect on/off parameter.");
  }
  return fncedt_histtime_chng(Fncedt_cmd_key, Fncedt_cmd_component, on, first, last, 1);
}

}  // namespace

static int run_line(const char *keyword, const char *params, int cat_index, int kw_row, int id) {
  if (kw_row == CMD_NOT_FOUND) return refuse("function: The command does not exist.");
  char *answer = nullptr;
  // The code below dereferences params without a test, so a null becomes an empty string here.
  if (!params) params = "";
  if (cmd_param_asked(&params, &answer, Cmd_no_value_entered) < 0) return -1;
  // Frees the answer on every return below, including the early ones; free accepts the null left
  // when there is no answer.
  struct Free {
    char *p;
    ~Free() { free(p); }
  } release{answer};
  Fields f;
  // Reading first means that the write-back after the switch changes only the field the command
  // names and keeps the others.
  if (touches_palette(id) && f.io(0) < 0) {
    fprintf(stderr, "fncedt_cmdproc: Couldn't get palette info for %d sub %d.\n", Fncedt_cmd_key,
            Fncedt_cmd_component);
    return -1;
  }
  float v[3] = {0, 0, 0};
  switch (id) {
    case FN_PALETTE:
      if (select_palette(params) < 0) return -1;
      break;
    case FN_USE_SUBPAL:
      return refuse("Subpalettes are no longer supported.");
    case FN_DESCRIPTION:
      break;
    case FN_TIE_TO_VAR:
      not_implemented();
      break;
    case FN_TYPE:
    case FN_SCALE:
    case FN_LIMIT:
    case FN_UNDEFINED: {
      // A negative result leaves before the write-back, so the palette keeps its value. Otherwise
      // the id picks which of the four fields takes it.
      const int value = cmd_process_strparams(params, cat_index, kw_row);
      if (value < 0) return -1;
      (id == FN_TYPE ? f.type : id == FN_SCALE ? f.scale : id == FN_LIMIT ? f.limit : f.undef) = value;
      break;
    }
    case FN_LEVELS:
    case FN_EDIT_LEVEL: {
      if (cmd_process_params(cat_index, kw_row, params, v) < 0) return -1;
      const int n = cmd_value_int(v[0]);
      // The palette holds 21 levels: a count or an edit level beyond them
      // would address values it has no room for.
      if (id == FN_LEVELS && (n < PALETTE_MIN_LEVELS || n > PALETTE_LEVELS)) return bad(cat_index, keyword);
      // The limit is the size of the arrays, not the palette's current number of levels, so a
      // level above that number can be chosen too.
      if (id == FN_EDIT_LEVEL && (n < 1 || n > PALETTE_LEVELS)) return bad(cat_index, keyword);
      // The count goes into the palette through the write-back, while the edit level is only
      // remembered for later value and RGB lines.
      if (id == FN_LEVELS) f.levels = n;
      else Fncedt_cmd_level = n;
      break;
    }
    case FN_VALUE:
    case FN_RGB:
      if (cmd_process_params(cat_index, kw_row, params, v) < 0) return -1;
      // Checked again because the level comes from an earlier line and starts at 0. Levels count
      // from 1 and the arrays from 0: after "edit_level 3", "value 0.5" sets values[2] to 0.5.
      if (Fncedt_cmd_level < 1 || Fncedt_cmd_level > PALETTE_LEVELS) return bad(cat_index, keyword);
      if (id == FN_VALUE)
        f.values[Fncedt_cmd_level - 1] = v[0];
      else
        memcpy(f.colors[Fncedt_cmd_level - 1], v, sizeof v);
      break;
    case FN_CREATE_PALETTE:
    case FN_CREATE_SUBPALETTE:
    case FN_COPY_PALETTE:
    case FN_COPY_SUBPALETTE:
    case FN_DELETE_FULL:
    case FN_DELETE_SUB:
      not_implemented();
      break;
    case FN_SAVE:
    case FN_SAVE_ALL:
      if (save_file(id, params) < 0) return -1;
      break;
    case FN_RESTORE:
      if (!*params) return refuse("Bad palette file name.");
      if (restore_palette(params) < 0) return -1;
      break;
    case FN_MODIFY_BEGIN:
      // Returns at once, so opening a batch does not itself update anything.
      Cmd_funcbatchmod_mode = 1;
      return 1;
    case FN_MODIFY_END:
      // The update is called here because this case returns before the shared one at the end. Only
      // the name is emptied afterwards; key and component stay, so later lines still reach the
      // same palette.
      update_new_function(Fncedt_cmd_key, Fncedt_cmd_component);
      Cmd_funcbatchmod_mode = 0;
      Fncedt_cmd_varname[0] = '\0';
      return 1;
    case FN_OVER_TIME:
      if (over_time(params, cat_index) < 0) return -1;
      break;
    default:
      return refuse("function: The command does not exist.");
  }
  // Reached only when the switch accepted the line, so a refused value never gets into the
  // palette.
  if (touches_palette(id) && f.io(1) < 0) {
    fprintf(stderr, "Couldn't set palette info for %d sub %d.\n", Fncedt_cmd_key,
            Fncedt_cmd_component);
    return -1;
  }
  // Lines that edit no field, such as palette, restore and over_time, also come here and update
  // the selected palette.
  if (!Cmd_funcbatchmod_mode) update_new_function(Fncedt_cmd_key, Fncedt_cmd_component);
  return 1;
}

int fncedt_cmdproc(const char *, const char *, const char *keyword, const char *params,
                   int cat_index, int kw_row, int id, const int *, int) {
  const int result = run_line(keyword, params, cat_index, kw_row, id);
  // The error flag is raised in this one place for every negative result, so run_line's branches
  // need only return -1.
  if (result < 0) Command_proc_err = 1;
  return result;
}

void fncedt_ref(int cat_index) {
  // Called whatever the index; the range test guards only the access to the category table.
  var_avail_select(1);
  if (cat_index >= 0 && cat_index < CMD_NCATEGORIES) Cmds_cat[cat_index].refresh_needed = 0;
}
