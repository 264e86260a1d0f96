// The ESTET part loader (see estet_loader.h). Owns its dialog hooks; the
// shared pieces of a loader (fields, description, element representation,
// iblanked creation, close) are generic_loader's.
#include "data/estet_loader.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "client/command_dlog.h"
#include "base/screen.h"
#include "data/builders.h"
#include "data/part_create.h"
#include "data/partbuild.h"
#include "data/readcmds.h"
#include "state/partbuild_text.h"

// Fills the ESTET loader dialog from the current case's mesh and turns a chosen i, j, k range into
// a new part. A period opens in data_estetpartc_init and closes through data_estet_dismiss, which
// hand the start and stop functions to the shared loader code. Structured creation takes its
// numbers from the dialog or from the pending command values, puts both through the same range and
// step checks, and saves the command text with the part only after the read succeeds. Iblanked
// creation is left to the shared loader, with a callback supplying the pending values.
Generic_loader_windep_rec Estet_loader_windep = {};
Estet_loader_extras_rec Estet_loader_extras = {};

namespace {

bool dialog_shown() { return Estet_loader_windep.shown && Estet_loader_windep.shown() == 1; }

// Pads to six columns, so 45 becomes four blanks and "45"; a longer number is written in full, and
// 32 bytes hold it.
void set_number(int f, int value) {
  char text[32];
  snprintf(text, sizeof text, "%6d", value);
  loader_set_field(Estet_loader_windep, f, text);
}

void form_sensitive(int on) {
  if (Estet_loader_extras.form_sensitive) Estet_loader_extras.form_sensitive(on);
}

// Returns nothing, so a void caller can report and leave in one statement, as data_estet_creatpart
// does after a failed read.
void refuse(const char *text) {
  disperr(text);
  Command_proc_err = 1;
}

}  // namespace

// All three outputs are written for every code. The row shown is one that is on, except for code
// 3, which turns both off and shows row 2.
void estet_domain_rows(int bc_flag, int *inside_on, int *outside_on, int *shown) {
  switch (bc_flag) {
    case 0: *inside_on = 0, *outside_on = 1, *shown = 0; break;
    case 1: *inside_on = 1, *outside_on = 0, *shown = 1; break;
    case 3: *inside_on = 0, *outside_on = 0, *shown = 2; break;
    default: *inside_on = 1, *outside_on = 1, *shown = 1; break;  // 2, and codes the mesh does not define
  }
}

// ---- the period ---------------------------------------------------------------------

void data_estetpartc_init(int flag) {
  int c = Case_num;
  // Comes before the dialog test, so the period is marked as started even when no dialog is shown;
  // the recording below begins only with one.
  data_build_mark_start(flag, start_estet_part_create);
  if (!dialog_shown()) return;
  const Generic_loader_windep_rec &w = Estet_loader_windep;
  form_sensitive(Gexist[c] ? 1 : 0);
  data_build_record_begin(flag);
  int inside = 1, outside = 1, shown = 1;
  estet_domain_rows(Bc_flag[c], &inside, &outside, &shown);
  if (w.domain_rows) w.domain_rows(inside, outside, shown);
  const int extent[3] = {Max_x_node[c], Max_y_node[c], Max_z_node[c]};
  // Each axis has three range fields (From, To, Step) but two extent fields. For k, a is 2, so
  // From and To are GEN_RANGE + 6 and + 7, and the extents GEN_MINMAX + 4 and + 5.
  for (int a = 0; a < 3; a++) {
    // Typed From and To values stay across periods and cases.
    if (loader_field(w, GEN_RANGE + a * 3).empty()) set_number(GEN_RANGE + a * 3, 1);
    if (loader_field(w, GEN_RANGE + a * 3 + 1).empty()) set_number(GEN_RANGE + a * 3 + 1, extent[a]);
    // Unlike From and To, the extents are rewritten each time, so they follow the current case
    // even beside a range typed for another one.
    set_number(GEN_MINMAX + a * 2, 1);
    set_number(GEN_MINMAX + a * 2 + 1, extent[a]);
  }
  loader_show_elemrep(w);
  data_structiblankitems_refresh(LOADER_ESTET);
  data_structiblankparent_refresh(LOADER_ESTET);
}

void data_estet_dismiss(int flag) {
  // Closing also gives back the representation the period began with, as
  // the other loaders do.
  loader_dismiss(Estet_loader_windep, flag, stop_estet_part_create);
}

void data_estetread_init() {
  const Generic_loader_windep_rec &w = Estet_loader_windep;
  if (!Estet_loader_extras.exists || !Estet_loader_extras.exists()) return;
  if (Gexist[Case_num]) {
    form_sensitive(1);
    return;
  }
  form_sensitive(0);
  // Blanking From and To is what lets data_estetpartc_init fill in 1 and the new mesh's extents
  // later, since it fills only empty fields. Step, at offset 2, is left as typed.
  for (int a = 0; a < 3; a++)
    for (int k = 0; k < 2; k++) {
      loader_set_field(w, GEN_RANGE + a * 3 + k, "");
      loader_set_field(w, GEN_MINMAX + a * 2 + k, "");
    }
  if (w.domain_rows) w.domain_rows(1, 1, 1);
  loader_set_field(w, GEN_ST_DESC, "");
}

// ---- structured creation ----------------------------------------------------------------

namespace {

// ijk holds From, To and Step for each axis in turn. With {1, 10, 2, 1, 5, 1, 1, 8, 4} the i line
// is "estetnoderange_i 1 10" and the last is "estetstep 2 1 4". The first line that fails ends the
// work with false.
bool structured_lines(Creation_lines &lines, const int ijk[9], int domain, const char *desc) {
  static const char *const axes[3] = {"i", "j", "k"};
  if (!lines.both(pbuild_line("estetdomain ") + pbuild_option_word(PBLD_ESTETDOMAIN, domain)) ||
      !lines.both(pbuild_line("description ") + desc))
    return false;
  for (int a = 0; a < 3; a++) {
    char text[96];
    snprintf(text, sizeof text, "estetnoderange_%s %d %d", axes[a], ijk[a * 3], ijk[a * 3 + 1]);
    if (!lines.both(pbuild_line(text))) return false;
  }
  char step[96];
  snprintf(step, sizeof step, "estetstep %d %d %d", ijk[2], ijk[5], ijk[8]);
  return lines.both(pbuild_line(step));
}

}  // namespace

void data_estet_creatpart(int flag) {
  const Generic_loader_windep_rec &w = Estet_loader_windep;
  const bool dialog = flag == 0;
  const int c = Case_num;
  const int extent[3] = {Max_x_node[c], Max_y_node[c], Max_z_node[c]};
  Creation_lines lines{dialog, {}};
  // Emptied before any line is added, so the text saved with this part does not carry over an
  // earlier part's lines.
  pbuildcmds_clear();
  int ijk[9] = {}, domain = 1;
  char desc[PBLD_DESC_LEN] = "";
  if (dialog) {
    if (!dialog_shown() || !loader_edited_numbers_ok(w) || !loader_elemrep_apply(w)) return;
    if (w.domain) domain = w.domain();
    // Every field, Step included, is taken as typed; none is rewritten.
    if (!read_range_fields(w, ijk, "Minimum and Maximum values must be integers.")) return;
    if (check_range(ijk, extent) < 0 || check_steps(ijk) < 0) return;
    take_description(w, GEN_ST_DESC, desc);
  } else {
    int nsel = 0, *list = nullptr;
    // The selection list is not needed for a structured part, but it is the caller's to free.
    estet_partbld_vals(ijk, &domain, desc, &nsel, &list, 0);
    free(list);
    // The pending values are checked against the mesh as the dialog's are.
    if (check_range(ijk, extent) < 0 || check_steps(ijk) < 0) {
      Command_proc_err = 1;
      return;
    }
  }
  if (!structured_lines(lines, ijk, domain, desc)) {
    if (!dialog) Command_proc_err = 1;
    return;
  }
  // Reached only once every line has been accepted; a failure part way returns before the flush.
  lines.flush();

  set_working_cursor("**Creating Part**");
  int number = 0;
  int r = read_estet_part(ijk, extent[0], extent[1], extent[2], domain, desc, &number);
  unset_working_cursor();
  if (r == -1) return refuse("Error creating ESTET part: No elements found for selection criteria chosen.");
  if (r == 2) return refuse("Error creating ESTET part: allocation or disk space problem with part map.");
  if (r != 0 || number <= 0) {
    // Only 0 with a new part is success; a part whose geometry did not
    // arrive (5) or any other answer is reported and keeps no text.
    char buf[120];
    snprintf(buf, sizeof buf, "Error creating ESTET part: the part could not be made (status %d).", r);
    return refuse(buf);
  }
  if (dialog && Recrdr == 1) cmdrec("data_partbuild: create");
  // The closing line must be added before Data_pbuildcmds is saved under the new part's number; if
  // adding it fails, the part stays but no instructions are stored.
  if (pbuildcmds_add("data_partbuild: create") == 0) save_model_part_build_instructions(number, Data_pbuildcmds);
  data_build_refresh_lists();
  data_structiblankparent_refresh(LOADER_ESTET);
}

// ---- iblanked creation ------------------------------------------------------------------

static void estet_iblank_pending(int *type, std::vector<int> *parents, char *desc) {
  // The parents are copied out before the list is freed, and left untouched when there is no list.
  // The ijk range is fetched only because the call fills it.
  int nsel = 0, *list = nullptr, ijk[9];
  estet_partbld_vals(ijk, type, desc, &nsel, &list, 0);
  if (list) parents->assign(list, list + nsel);
  free(list);
}

void data_estet_creatiblankpart(int flag) {
  // The members are matched by position, and several are plain strings, so swapping two would
  // still compile.
  static const Loader_iblank_rec how = {1,
                                        nullptr,
                                        "**Creating Part**",
                                        "data_estet_creatiblankpart()",
                                        "Error allocation memory for part build command language.",
                                        estet_iblank_pending};
  loader_creatiblankpart(Estet_loader_windep, flag, how);
}
