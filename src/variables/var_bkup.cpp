// The "variables frontend" archive section and constants files (see
// var_bkup.h).  Words are big-endian; the pointer words of a row are
// written as 0 and mean nothing when read back.
#include "variables/var_bkup.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/bkup_section.h"
#include "base/bkup_words.h"
#include "base/ccp.h"
#include "base/screen.h"
#include "base/textutil.h"
#include "base/whole_file.h"
#include "client/command_dlog.h"
#include "client/conect.h"
#include "client/file_select_comm.h"
#include "model/time_steps.h"
#include "model/variables.h"
#include "variables/var_table.h"
#include "anim/timeset.h"
#include "base/real_text.h"
#include "variables/variables_dlog.h"

// Saves and restores the variable table as one archive section, and writes constants to text
// files. One field walk, row_io(), serves both directions, so a row is read in the order it was
// written; the computed definitions and the time line follow the rows. restore() gathers the
// section in local vectors, checks it, and then replaces the shared table, counts and time line.
// The constants path runs from a selection through the checks of var_save_constants() to
// dump_constants_to_file(), which writes values the client already holds; get_1_constant() brings
// such a value from a server.
int Cmd_var_wrking_cnt = 0;
int *Cmd_var_wrking_extnumber = nullptr;
int Cmd_var_wrking_arraysize = 0;

namespace {

// Written as the first word of the section, and also the highest number restore() accepts.
const float Version = 10.0f;

// Writes (save) or reads the stored fields of a row in order; the two
// pointer words go out as 0 and are skipped on the way in.
struct Row_io {
  FILE *fp;
  bool save;
  // Stays false after the first failure: the && in each method then skips further I/O, so row_io()
  // tests the result once at its end.
  bool ok = true;
  void i(int &x) { ok = ok && (save ? bkup_put_int(fp, x) : bkup_get_int(fp, &x)); }
  void f(float &x) { ok = ok && (save ? bkup_put_float(fp, x) : bkup_get_float(fp, &x)); }
  void pointer() {
    int word = 0;
    i(word);
  }
  // The name is VAR_NAME_LEN raw bytes without a length word, so a name read back may lack its
  // terminator until get_row() sets one.
  void name(char *text) {
    ok = ok && (save ? fwrite(text, 1, VAR_NAME_LEN, fp) : fread(text, 1, VAR_NAME_LEN, fp)) ==
                       (size_t)VAR_NAME_LEN;
  }
};

// The order of these calls is the file format. A field added, moved or dropped here shifts every
// later word and changes the row size that restore() checks with VAR_BKUP_ROW_BYTES.
bool row_io(FILE *fp, Variable_rec &v, bool save) {
  Row_io io{fp, save};
  io.name(v.name);
  io.pointer();
  io.i(v.type), io.i(v.complex_part), io.i(v.complex_id), io.i(v.id);
  for (int &x : v.server_id) io.i(x);
  io.i(v.uniq_id), io.i(v.active);
  for (int &x : v.loaded) io.i(x);
  io.i(v.palette_id), io.i(v.order), io.i(v.spare), io.i(v.computed), io.i(v.real_valued);
  // legend_list has no word of its own in the file; a restored row takes it from real_valued.
  if (!save) v.legend_list = v.real_valued;
  io.i(v.computed_part_cnt);
  io.pointer();
  for (auto &row : v.static_hist)
    for (float &x : row) io.f(x);
  for (auto &row : v.dynamic_hist)
    for (float &x : row) io.f(x);
  io.f(v.complex_param), io.f(v.static_step);
  for (float &x : v.static_min) io.f(x);
  for (float &x : v.static_max) io.f(x);
  io.f(v.dynamic_from_step), io.f(v.dynamic_to_step);
  for (float &x : v.dynamic_min) io.f(x);
  for (float &x : v.dynamic_max) io.f(x);
  io.i(v.dynamic_on);
  for (int &x : v.model_timeset) io.i(x);
  for (int &x : v.measured_timeset) io.i(x);
  for (int &x : v.timeset_flags) io.i(x);
  return io.ok;
}

bool put_row(FILE *fp, const Variable_rec &v) {
  // row_io() needs a mutable row because it also reads, so a const row is copied; the pointers in
  // the copy are not followed.
  Variable_rec copy = v;
  return row_io(fp, copy, true);
}

bool get_row(FILE *fp, Variable_rec &v) {
  if (!row_io(fp, v, false)) return false;
  v.name[VAR_NAME_LEN - 1] = '\0';
  // The file holds no usable pointers, so both start as null; restore() fills them for rows whose
  // computed is 1.
  v.expression = nullptr;
  v.computed_parts = nullptr;
  v.element_based = v.order == 1;
  return true;
}

int failed() {
  perror("variables_bkup:");
  return -1;
}

int save(FILE *fp) {
  int head[6] = {Time_tot_steps, Var_uniq_id_cnt, Var_avail_cnt, Var_avail_scl, Var_avail_vct,
                 Time_cycle_cnt};
  const int zeros[15] = {};
  // With 4-byte words the version, 6 counts, 15 zeros and the time take 92 bytes; the 156 of
  // VAR_BKUP_HEAD_BYTES leaves 64, the counts of 16 cases.
  if (!bkup_put_float(fp, Version) || !bkup_put_ints(fp, head, 6) || !bkup_put_ints(fp, zeros, 15) ||
      !bkup_put_ints(fp, Var_caseavail_cnt, MAX_CASES) || !bkup_put_float(fp, Current_time))
    return failed();
  for (int r = 0; r < Var_avail_cnt; r++)
    if (!put_row(fp, Variables[r])) return failed();
  for (int r = 0; r < Var_avail_cnt; r++) {
    const Variable_rec &v = Variables[r];
    if (v.computed != 1) continue;
    // The reader takes as many words as the row's computed_part_cnt says, so zeros fill the places
    // when there is no part array.
    const int n = v.computed_parts ? v.computed_part_cnt : 0;
    for (int k = 0; k < v.computed_part_cnt; k++)
      if (!bkup_put_int(fp, k < n ? v.computed_parts[k] : 0)) return failed();
    const int len = v.expression ? (int)strlen(v.expression) : 0;
    // The length leaves out the terminator but the bytes include it: "a+b" is stored as 3 followed
    // by 4 bytes.
    if (!bkup_put_int(fp, len) ||
        fwrite(v.expression ? v.expression : "", 1, (size_t)len + 1, fp) != (size_t)len + 1)
      return failed();
  }
  for (int s = 0; s < Time_tot_steps; s++)
    if (!bkup_put_int(fp, (int)Time_steps[s][0]) || !bkup_put_float(fp, Time_steps[s][1]))
      return failed();
  return 1;
}

// A count read from an archive: within what a file could hold.
bool sane(int n, int most) { return n >= 0 && n <= most; }

// Bytes from the read position to the end of the file; -1 when unknown.
long bytes_left(FILE *fp) {
  const long at = ftell(fp);
  struct stat st;
  // A pipe or other non-regular file has no size to compare with, so the answer is -1 and
  // file_holds() lets the reads themselves find the end.
  if (at < 0 || fstat(fileno(fp), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return st.st_size >= at ? (long)st.st_size - at : 0;
}

// true when n items of size bytes each can still be in the file.
bool file_holds(FILE *fp, long n, long size) {
  const long left = bytes_left(fp);
  // Dividing the bytes left avoids an overflow of n * size: with 100 bytes left and items of 8, up
  // to 12 items pass.
  return left < 0 || n <= left / size;
}

#define VAR_ID_LIMIT 65536  // variable ids index the per-variable arrays of every part

int refused(const char *what) {
  fprintf(stderr, "E> variables_bkup: %s in the archive.\n", what);
  return -1;
}

// The fields of a row that others use as an index or a switch.
bool row_fits(const Variable_rec &v) {
  if (v.type < -1 || v.type > 6 || v.id < -1 || v.id >= VAR_ID_LIMIT) return false;
  if (v.computed < 0 || v.computed > 2 || v.computed_part_cnt < 0) return false;
  for (int c = 0; c < MAX_CASES; c++)
    if (v.model_timeset[c] < -1 || v.measured_timeset[c] < -1) return false;
  return true;
}

// Everything is read and checked first; the table, the time line and the
// counts change only when the whole section was read.
int restore(FILE *fp) {
  float version = 0, now = 0;
  int head[6], zeros[15], caseavail[MAX_CASES];
  if (!bkup_get_float(fp, &version) || !bkup_get_ints(fp, head, 6) || !bkup_get_ints(fp, zeros, 15) ||
      !bkup_get_ints(fp, caseavail, MAX_CASES) || !bkup_get_float(fp, &now))
    return failed();
  // Written as a negated range so that a NaN version is refused as well.
  if (!(version > 0.0f && version <= Version)) return refused("an unknown section version");
  const int steps = head[0], rows_n = head[2];
  // The counts are checked before the vectors are sized from them, so a damaged word cannot ask
  // for a huge allocation.
  if (!sane(steps, 1 << 24) || !sane(rows_n, 1 << 20) ||
      !file_holds(fp, (long)rows_n, VAR_BKUP_ROW_BYTES))
    return refused("a bad row or step count");
  // A case's count holds its rows and the time and coordinate variables.
  for (int c = 0; c < MAX_CASES; c++)
    if (!sane(caseavail[c], rows_n + 2)) return refused("a bad count of a case's variables");
  std::vector<Variable_rec> rows((size_t)rows_n);
  for (Variable_rec &v : rows) {
    memset(&v, 0, sizeof v);
    if (!get_row(fp, v)) return failed();
    if (!row_fits(v)) return refused("a variable row out of range");
  }
  struct Definition {
    std::vector<int> parts;
    std::string expression;
  };
  std::vector<Definition> defs(rows.size());
  for (size_t r = 0; r < rows.size(); r++) {
    if (rows[r].computed != 1) continue;
    // This count came with the row; the words read here must match it or the expression length is
    // taken from the wrong place.
    const int n = rows[r].computed_part_cnt;
    if (!sane(n, 1 << 20) || !file_holds(fp, n, 4)) return refused("a bad count of computed parts");
    defs[r].parts.resize((size_t)n);
    if (n > 0 && !bkup_get_ints(fp, defs[r].parts.data(), n)) return failed();
    int len = 0;
    if (!bkup_get_int(fp, &len)) return failed();
    if (!sane(len, 1 << 20) || !file_holds(fp, len + 1, 1)) return refused("a bad expression length");
    std::vector<char> text((size_t)len + 1);
    if (fread(text.data(), 1, text.size(), fp) != text.size()) return failed();
    text[(size_t)len] = '\0';
    defs[r].expression = text.data();
  }
  if (!file_holds(fp, steps, 8)) return refused("a bad step count");
  std::vector<float> line((size_t)steps * 2);
  for (int s = 0; s < steps; s++) {
    int step = 0;
    if (!bkup_get_int(fp, &step) || !bkup_get_float(fp, &line[(size_t)s * 2 + 1])) return failed();
    line[(size_t)s * 2] = (float)step;
  }

  // Commit.
  for (int r = 0; Variables && r < Var_avail_cnt; r++) {
    // The old rows own these heap blocks, and the copy below overwrites the pointers to them.
    free(Variables[r].expression);
    free(Variables[r].computed_parts);
  }
  if (rows_n > 0) {
    auto *table = static_cast<Variable_rec *>(realloc(Variables, sizeof(Variable_rec) * rows.size()));
    if (!table) {
      report_alloc_failure(__LINE__, __FILE__, "variables_bkup:");
      return -1;
    }
    Variables = table;
    memcpy(Variables, rows.data(), sizeof(Variable_rec) * rows.size());
    for (size_t r = 0; r < rows.size(); r++) {
      if (rows[r].computed != 1) continue;
      Variable_rec &v = Variables[r];
      if (!defs[r].parts.empty()) {
        v.computed_parts = static_cast<int *>(malloc(sizeof(int) * defs[r].parts.size()));
        if (v.computed_parts)
          memcpy(v.computed_parts, defs[r].parts.data(), sizeof(int) * defs[r].parts.size());
      }
      // malloc and strdup are used because the table's strings and part lists are released with
      // free() on the next restore.
      v.expression = strdup(defs[r].expression.c_str());
    }
    Var_avail_time = Var_avail_coord = 1;
  }
  Var_avail_cnt = rows_n;
  Time_tot_steps = steps;
  Var_uniq_id_cnt = head[1];
  Var_values_changes++;
  Time_cycle_cnt = head[5];
  memcpy(Var_caseavail_cnt, caseavail, sizeof caseavail);
  Current_time = now;
  // With no steps the old array stays allocated and the count of 0 keeps it from being read.
  if (steps > 0) {
    auto *tl = static_cast<float(*)[2]>(realloc(Time_steps, sizeof(float[2]) * (size_t)steps));
    if (!tl) {
      report_alloc_failure(__LINE__, __FILE__, "variables_bkup:");
      // The count was already raised to the new value; 0 keeps it from exceeding the array that is
      // still there.
      Time_tot_steps = 0;
      return -1;
    }
    Time_steps = tl;
    memcpy(Time_steps, line.data(), sizeof(float) * line.size());
  }
  // Every block count follows the restored rows, not only the two the
  // section stores, so that the lists are sized from the table they show.
  int *counts[] = {&Var_avail_scl, &Var_avail_vct, &Var_avail_scl_complex, &Var_avail_vct_complex,
                   &Var_avail_tensor, &Var_avail_cons};
  // Runs parallel to counts: entry b is the row type counted by entry b, so both lists must change
  // together.
  const int types[] = {0, 1, 5, 6, 4, -1};
  for (int b = 0; b < 6; b++) {
    *counts[b] = 0;
    for (int r = 0; r < Var_avail_cnt; r++)
      if (Variables[r].type == types[b]) (*counts[b])++;
  }
  Element_variables_exist = 0;
  for (int r = 0; r < Var_avail_cnt; r++)
    if (Variables[r].order == 1) Element_variables_exist = 1;
  // The parts' per-variable arrays are indexed by the restored ids.
  bool grow = Var_avail_cnt > Var_array_size;
  // The ids matter as well as the row count: ten rows with an id of 60 need arrays longer than 60.
  for (int r = 0; r < Var_avail_cnt; r++) grow = grow || Variables[r].id >= Var_array_size;
  if (grow) realloc_part_variable_stuff();
  return 1;
}

bool is_constant(int r) { return Variables && r >= 0 && r < Var_avail_cnt && Variables[r].type == -1; }

}  // namespace

bool write_constant_line(FILE *fp, int r, const char *end) {
  // The client holds a constant's value only once it is activated; an
  // inactive one is marked, not given a value it never had.
  float value = 0;
  // With 0 as last argument what_are_constants() fetches the value; get_1_constant() passes 1 to
  // store one.
  if (!Variables[r].active || what_are_constants(Variables[r].id, &value, 0) != 1)
    return fprintf(fp, "%s = not loaded%s", Variables[r].name, end) > 0;
  return fprintf(fp, "%s = %s%s", Variables[r].name, real_text(value, "%f").c, end) > 0;
}

int variables_bkup(FILE *fp, int mode) {
  // Without a stream the two modes that need one fail, and the others still do nothing and
  // succeed.
  if (!fp) return mode == BKUP_SAVE || mode == BKUP_RESTORE ? -1 : 1;
  if (mode == BKUP_SAVE) return save(fp);
  if (mode == BKUP_RESTORE) return restore(fp);
  return 1;
}

int dump_constants_to_file(int all, int n, const int *rows, const char *file, std::string *why) {
  Whole_file w;
  FILE *fp = file && whole_file_open(&w, file) == 0 ? whole_file_stream(&w) : nullptr;
  if (!fp) {
    if (why) *why = whole_file_failure_text(&w, file ? file : "", errno);
    return -1;
  }
  bool ok = true;
  if (all) {
    for (int r = 0; r < Var_avail_cnt; r++)
      if (is_constant(r)) ok = write_constant_line(fp, r, "\n") && ok;
  } else {
    for (int k = 0; rows && k < n; k++)
      if (rows[k] != -1 && is_constant(rows[k])) ok = write_constant_line(fp, rows[k], "\n") && ok;
  }
  // The file is committed only if each line was written.
  if (ok && whole_file_commit(&w) == 0) return 1;
  if (why) *why = whole_file_failure_text(nullptr, file, errno);
  return -1;
}

int var_save_constants(int all, const char *file, int from_command) {
  std::vector<int> rows;
  if (!all) {
    if (from_command) {
      if (Cmd_var_wrking_cnt <= 0 || !Cmd_var_wrking_extnumber) {
        disperr("No variables specified to save.");
        return -1;
      }
      for (int k = 0; k < Cmd_var_wrking_cnt; k++) {
        int row = -1;
        // The command selection holds variable ids, which are turned into rows here; an id whose
        // row is inactive counts as not found.
        for (int r = 0; Variables && r < Var_avail_cnt && row < 0; r++)
          if (Variables[r].id == Cmd_var_wrking_extnumber[k] && Variables[r].active) row = r;
        if (row < 0) {
          disperr("Invalid variable specified.");
          return -1;
        }
        rows.push_back(row);
      }
    } else {
      int single = -1, count = 0, *several = nullptr;
      var_index_from_list(0, 5, Var_listbycase, &single, &several, &count);
      // One selected row comes back in single, more in the heap array several, which is released
      // here.
      if (count == 1 && !several) rows.push_back(single);
      for (int k = 0; several && k < count; k++) rows.push_back(several[k]);
      free(several);
      if (rows.empty()) {
        disperr("First select the constant or constants to save.");
        return -1;
      }
    }
  }
  char path[256];
  int nchars = file ? (int)strlen(file) : 0, capacity = (int)sizeof path;
  const int got = expfnam(file ? file : "", &nchars, path, &capacity);
  if (got == -2) {
    disperr(expfnam_long_text(file ? file : "", "File and path name too long when expanding '~'."));
    return -1;
  }
  if (got < 0) {
    disperr("Could not expand '~', try full name.");
    return -1;
  }
  // The selection is checked before the file is touched, so a refused
  // save leaves an existing file as it was.
  for (int r : rows) {
    int active = 0, type = 0;
    if (varinfo(r, nullptr, &type, &active, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr) < 0 ||
        !active) {
      disperr("Variable must be active before it can be saved.");
      return -1;
    }
    if (type != -1) {
      disperr("Variable must be a constant.");
      return -1;
    }
  }
  int mode = 1, report = from_command ? 0 : 1;
  // Only a dialog save asks chkfil(); a command writes straight away.
  if (!from_command && chkfil(path, &mode, &report) != 1) return -1;
  std::string why;
  if (dump_constants_to_file(all, (int)rows.size(), rows.data(), path, &why) != 1) {
    disperr(why.c_str());
    return -1;
  }
  if (Recrdr == 1 && !from_command) {
    char line[400];
    if (all) {
      snprintf(line, sizeof line, "%s %s %s", "variables:", "save_all_constants", file);
    } else {
      // The selection is recorded ahead of the save line because save_constants works on the
      // selection made before it.
      var_rec_selvarnames(0, nullptr, -1);
      var_rec_selvarnames((int)rows.size(), rows.data(), 1);
      snprintf(line, sizeof line, "%s %s %s", "variables:", "save_constants", file);
    }
    cmdrec(line);
  }
  return 1;
}

int get_1_constant(int id) {
  const int r = variable_id_to_list(id);
  if (r < 0) return 0;
  int c = -1;
  // Counts down, so the highest case holding the constant is asked: if cases 0 and 3 hold it, c
  // becomes 3.
  for (int k = MAX_CASES - 1; k >= 0 && c < 0; k--)
    if (Variables[r].server_id[k] != -1) c = k;
  if (c < 0) return 0;
  int status = 0;
  float value = 0;
  // The request is the text (15 characters) and the server's own id; the reply is a status, then
  // the value if the status is not 0.
  if (ccsstr(Isockt[c], "load 1 constant", 15) != 0 || ccsint(Isockt[c], Variables[r].server_id[c]) != 0 ||
      ccrint(Isockt[c], 1, &status) != 0 || status == 0 || ccrflt(Isockt[c], 1, &value) != 0)
    return 0;
  if (what_are_constants(Variables[r].id, &value, 1) != 1) return 0;
  // Marked loaded only after the client has stored the value.
  Variables[r].loaded[c] = 1;
  return 1;
}
