// The "data_partbuild:" category: pending values per builder and the
// processor that changes them or acts with them.
#include "data/partbuild.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "client/command_dlog.h"
#include "base/screen.h"
#include "data/data_cmdproc.h"
#include "data/n3s_loader.h"
#include "data/pbuild.h"
#include "data/vctbld.h"
#include "parts/part_server.h"
#include "render/display.h"

// Keeps the values a user sets for the next part, one record per builder, and turns each command
// line into a change of that record or a call that makes parts. The reader format of the current
// case picks the builder, and a line is applied to a copy of the builder's record that is stored
// back only when it succeeds. The accessors give other code the same records to read or write.
// Creating and closing work on the stored record directly, so the choices must be in place before
// the create line arrives. Records belong to builders and not to cases, so two cases of the same
// format share them.
void (*Data_showinfo_hook)() = nullptr;

namespace {

struct Part_build_pending_rec {
  int load = 0;                 // simple loader: load choice
  int value = 0;                // generic: data type; N3S: selection value
  // Also holds the index that iblank_type finds, so whichever of the two keywords comes last
  // decides the value.
  int domain = 0;
  char desc[PBLD_DESC_LEN] = "";
  int ijk[9] = {};
  std::vector<int> sel;         // generic: selection numbers; PLOT3D: zones
  std::vector<int> codes;       // N3S boundary codes
};

// Indexes Pending, with B_COUNT as its size. B_NONE has a slot too, but the processor gives such a
// case a throwaway record instead.
enum Builder { B_NONE, B_TARV, B_GENERIC, B_N3S, B_ESTET, B_PLOT3D, B_COUNT };

Part_build_pending_rec Pending[B_COUNT];

// Formats 11 to 30 share the generic builder with 0 and 10. A number in no case and outside that
// range, such as 8, gives B_NONE.
Builder builder_of(int format) {
  switch (format) {
    case 2: case 5: case 6: case 7: case 9: return B_TARV;
    case 0: case 10: return B_GENERIC;
    case 3: return B_N3S;
    case 4: return B_ESTET;
    case 1: return B_PLOT3D;
    default: return format >= 11 && format <= 30 ? B_GENERIC : B_NONE;
  }
}

// Copies a list into a new malloc'd block for a caller; false when none can be had.
bool give_list(const std::vector<int> &v, int **out) {
  // An empty list leaves *out as the caller had it, so a count of 0 means there is no block to
  // free.
  if (v.empty()) return true;
  int *copy = (int *)malloc(v.size() * sizeof(int));
  if (!copy) return false;
  memcpy(copy, v.data(), v.size() * sizeof(int));
  *out = copy;
  return true;
}

// A count of zero or less, or a null list, empties the target; otherwise the numbers are copied
// and the caller keeps its own block.
void take_list(std::vector<int> &v, int n, const int *list) {
  if (n <= 0 || !list)
    v.clear();
  else
    v.assign(list, list + n);
}

// snprintf cuts the text at PBLD_DESC_LEN - 1 characters and still terminates it, so the target
// must have room for PBLD_DESC_LEN characters.
void copy_desc(char *to, const char *from) { snprintf(to, PBLD_DESC_LEN, "%s", from); }

void oom(const char *who) { fprintf(stderr, "%s: Ran out of memory, cannot recover properly.\n", who); }

// The shared body of the accessors: fields a builder does not keep are passed null.
void pending_vals(Builder b, const char *who, int *value, int *nsel, int **sel, char *desc,
                  int *ijk, int *domain, int *ncodes, int **codes, int mode) {
  // Mode 1 stores the caller's values and any other mode reads them out. A null pointer skips its
  // field in both directions, and a list needs both its count and its list pointer.
  Part_build_pending_rec &r = Pending[b];
  if (mode == 1) {
    if (value) r.value = *value;
    if (domain) r.domain = *domain;
    if (desc) copy_desc(r.desc, desc);
    // Copies nine ints whatever the caller passed, since a plain pointer carries no length; the
    // array must be full size in the reading branch as well.
    if (ijk) memcpy(r.ijk, ijk, sizeof r.ijk);
    if (nsel && sel) take_list(r.sel, *nsel, *sel);
    if (ncodes && codes) take_list(r.codes, *ncodes, *codes);
    return;
  }
  if (value) *value = r.value;
  if (domain) *domain = r.domain;
  if (desc) copy_desc(desc, r.desc);
  if (ijk) memcpy(ijk, r.ijk, sizeof r.ijk);
  if (nsel && sel) {
    *nsel = (int)r.sel.size();
    // The block comes from malloc and belongs to the caller, who releases it with free.
    if (!give_list(r.sel, sel)) oom(who);
  }
  if (ncodes && codes) {
    *ncodes = (int)r.codes.size();
    if (!give_list(r.codes, codes)) oom(who);
  }
}

}  // namespace

void tarv_partbld_vals(int *load, int mode) {
  if (mode == 1)
    Pending[B_TARV].load = *load;
  else
    *load = Pending[B_TARV].load;
}

// The first argument is ignored; it has no counterpart in the generic record.
void generic_partbld_vals(int *, int *data_type, int *nsel, int **sel, char *desc, int ijk[9],
                          int *domain, int mode) {
  pending_vals(B_GENERIC, "generic_partbld_vals", data_type, nsel, sel, desc, ijk, domain,
               nullptr, nullptr, mode);
}

// The selector travels in the value field: -1 for all elements, a colour number, or the 1-based
// row of a condition name.
void n3s_partbld_vals(int *selector, int *ncodes, int **codes, char *desc, int mode) {
  pending_vals(B_N3S, "n3s_partbld_vals", selector, nullptr, nullptr, desc, nullptr, nullptr,
               ncodes, codes, mode);
}

void estet_partbld_vals(int ijk[9], int *domain, char *desc, int *nsel, int **sel, int mode) {
  pending_vals(B_ESTET, "estet_partbld_vals", nullptr, nsel, sel, desc, ijk, domain, nullptr,
               nullptr, mode);
}

void plot3d_partbld_vals(int ijk[9], int *domain, char *desc, int *nsel, int **sel, int mode) {
  pending_vals(B_PLOT3D, "plot3d_partbld_vals", nullptr, nsel, sel, desc, ijk, domain, nullptr,
               nullptr, mode);
}

void partbld_vals_reset() {
  // A fresh record also empties both lists, so nothing chosen earlier reaches the next create.
  for (auto &r : Pending) r = Part_build_pending_rec();
}

// ---- the keyword table ------------------------------------------------------------

static const Cmd_option_rec Opt_tarvload[] = {
    {"all_parts", 0}, {"part1_only", 1}, {"all_but_part1", 2}, {"no_parts", 3}, {"", -99}};
// The negative values mark keywords that are still recognised but no longer supported, so that
// apply can answer them with their own message. They must stay different from -1, which means an
// unknown word.
static const Cmd_option_rec Opt_estetdomain[] = {
    {"inside", 1}, {"outside", 0}, {"all", 2}, {"symmetry", -50}, {"", -99}};
// "blanked_out" is a second word for "outside": both store 0.
static const Cmd_option_rec Opt_plot3ddomain[] = {
    {"inside", 1},  {"outside", 0}, {"all", 2}, {"blanked_out", 0}, {"internal_boundary", -50},
    {"between_zones", -51}, {"", -99}};
static const Cmd_option_rec Opt_data_type[] = {{"unstructured", 0}, {"structured", 1}, {"", -99}};
static const Cmd_option_rec Opt_domain[] = {
    {"inside", 1},   {"outside", 0},           {"all", 2},      {"boundary", 4},
    {"internal_boundary", 5}, {"symmetry", 6}, {"", -99}};

const Cmd_keyword_rec Cmds_partbuild[] = {
    {"tarvload", 1, 's', 0, PBLD_TARVLOAD, Opt_tarvload},
    {"n3sall_elements", 0, 'o', 0, PBLD_N3SALL_ELEMENTS, nullptr},
    {"n3scolor_number", 1, 'd', 0, PBLD_N3SCOLOR_NUMBER, nullptr},
    {"n3sboundary", 0, 'o', 0, PBLD_N3SBOUNDARY, nullptr},
    {"n3scondition", 1, 's', 0, PBLD_N3SCONDITION, nullptr},
    {"n3scode", 1, 's', 0, PBLD_N3SCODE, nullptr},
    {"estetdomain", 1, 's', 0, PBLD_ESTETDOMAIN, Opt_estetdomain},
    {"estetnoderange_i", 2, 'f', 0, PBLD_ESTETNODERANGE_I, nullptr},
    {"estetnoderange_j", 2, 'f', 0, PBLD_ESTETNODERANGE_J, nullptr},
    {"estetnoderange_k", 2, 'f', 0, PBLD_ESTETNODERANGE_K, nullptr},
    {"estetstep", 3, 'f', 0, PBLD_ESTETSTEP, nullptr},
    {"estetvectordesc", 1, 's', 0, PBLD_ESTETVECTORDESC, nullptr},
    {"estetvector_x", 1, 's', 0, PBLD_ESTETVECTOR_X, nullptr},
    {"estetvector_y", 1, 's', 0, PBLD_ESTETVECTOR_Y, nullptr},
    {"estetvector_z", 1, 's', 0, PBLD_ESTETVECTOR_Z, nullptr},
    {"estetbuildvector", 0, 'z', 0, PBLD_ESTETBUILDVECTOR, nullptr},
    {"description", 1, 's', 0, PBLD_DESCRIPTION, nullptr},
    {"create", 0, 'z', 0, PBLD_CREATE, nullptr},
    {"begin", 0, 'z', 0, PBLD_BEGIN, nullptr},
    {"end", 0, 'z', 0, PBLD_END, nullptr},
    {"plot3dnoderange_i", 2, 'f', 0, PBLD_PLOT3DNODERANGE_I, nullptr},
    {"plot3dnoderange_j", 2, 'f', 0, PBLD_PLOT3DNODERANGE_J, nullptr},
    {"plot3dnoderange_k", 2, 'f', 0, PBLD_PLOT3DNODERANGE_K, nullptr},
    {"plot3dstep", 3, 'f', 0, PBLD_PLOT3DSTEP, nullptr},
    {"plot3ddomain", 1, 's', 0, PBLD_PLOT3DDOMAIN, Opt_plot3ddomain},
    {"plot3dselect_zone_begin", 0, 'b', 0, PBLD_PLOT3DSELECT_ZONE_BEGIN, nullptr},
    {"plot3dselect_zone_end", 0, 'e', 0, PBLD_PLOT3DSELECT_ZONE_END, nullptr},
    {"noderange_i", 2, 'f', 0, PBLD_NODERANGE_I, nullptr},
    {"noderange_j", 2, 'f', 0, PBLD_NODERANGE_J, nullptr},
    {"noderange_k", 2, 'f', 0, PBLD_NODERANGE_K, nullptr},
    {"nodestep", 3, 'f', 0, PBLD_NODESTEP, nullptr},
    {"data_type", 1, 's', 0, PBLD_DATA_TYPE, Opt_data_type},
    {"domain", 1, 's', 0, PBLD_DOMAIN, Opt_domain},
    {"select_begin", 0, 'b', 0, PBLD_SELECT_BEGIN, nullptr},
    {"select_end", 0, 'e', 0, PBLD_SELECT_END, nullptr},
    {"select_all", 0, 'z', 0, PBLD_SELECT_ALL, nullptr},
    {"iblank_type", 1, 's', 0, PBLD_IBLANK_TYPE, nullptr},
    {"create_iblank", 0, 'z', 0, PBLD_CREATE_IBLANK, nullptr},
    CMD_KEYWORD_END};

// ---- the processor ----------------------------------------------------------------

// A refused line fails the command group.
static int refuse(const char *text) {
  // The fixed -1 lets a caller report and fail in one return statement.
  disperr(text);
  Command_proc_err = 1;
  return -1;
}

// An option value (no list holds -1), or -1 after the command layer
// reported a keyword that is not in the list.
static int option_value(const char *params, int cat_index, int kw_row) {
  return cmd_process_strparams(params, cat_index, kw_row);
}

static int set_range(int cat_index, int kw_row, const char *params, int *ijk, int axis) {
  float v[3] = {0, 0, 0};
  if (cmd_process_params(cat_index, kw_row, params, v) < 0) return -1;
  // For axis 1 the two values land in slots 3 and 4; slot 5, the step, keeps what set_steps gave
  // it.
  ijk[axis * 3] = cmd_value_int(v[0]);
  ijk[axis * 3 + 1] = cmd_value_int(v[1]);
  return 1;
}

static int set_steps(int cat_index, int kw_row, const char *params, int *ijk) {
  float v[3] = {0, 0, 0};
  if (cmd_process_params(cat_index, kw_row, params, v) < 0) return -1;
  // One line sets the steps of all three axes, in slots 2, 5 and 8, and leaves the ranges alone.
  for (int a = 0; a < 3; a++) ijk[a * 3 + 2] = cmd_value_int(v[a]);
  return 1;
}

// The number of an N3S code: its exact name (first row that has it) or its
// number; "Friction Condition" names both 3 and 4, so the number tells them
// apart. -1 when it is neither (the word is named once the line fails).
static int n3s_code_of(int cat_index, const char *keyword, const char *text) {
  // Names are tried before numbers, so the number is parsed only for a word that matches no row.
  for (int k = 0; k < N3S_CODES; k++)
    if (strcmp(N3scode_names[k], text) == 0) return k;
  double n = 0.0;
  if (cmd_word_number(cat_index, keyword, text, whole_range(0, N3S_CODES - 1), &n) < 0) return -1;
  return (int)n;
}

// Selects every part of the data type now in the record. A later data_type line does not renew the
// selection, so the type has to be chosen first.
static int select_all(Part_build_pending_rec &w) {
  int c = Case_num;
  // Clears the working copy only; when the line is then refused, the stored selection is still
  // there.
  w.sel.clear();
  if (!Pbuild[c] || Tot_num_quivane_parts[c] <= 0)
    return refuse("data_partbuild: select_all - No parts available for selection.");
  int m = 0;
  for (int i = 0; i < Tot_num_quivane_parts[c]; i++)
    if ((w.value == 0) == (Pbuild[c][i].kind == 0)) m++;
  // Nothing of the data type chosen: said here, rather than a later
  // "create" that makes nothing without a word.
  if (m == 0)
    return refuse(w.value == 0 ? "data_partbuild: select_all - The case has no unstructured parts; its parts are "
                                 "structured blocks (\"data_partbuild: data_type structured\" selects them)."
                               : "data_partbuild: select_all - The case has no structured parts.");
  // The numbers count within the chosen type and are not table rows. With kinds 0, 1, 0 and value
  // 0, m is 2 and the selection is 1, 2, not 1, 3.
  for (int k = 1; k <= m; k++) w.sel.push_back(k);
  return 1;
}

static int iblank_type(Part_build_pending_rec &w, const char *name) {
  if (!name[0]) return refuse("data_partbuild: Bad iblank type.");
  int count = 0;
  char **names = nullptr;
  if (get_bnd_list(&count, &names) < 0)
    return refuse("Error allocation memory for command processing.");
  int found = -1;
  // The comparison ignores case and the first match wins, its zero-based position becoming the
  // domain value.
  for (int k = 0; k < count && found < 0; k++)
    if (strcasecmp(names[k], name) == 0) found = k;
  // The list is released before the result is tested, so the refusal below needs no cleanup of its
  // own.
  free_bnd_list(names);
  if (found < 0) return refuse("data_partbuild: Bad iblank type.");
  w.domain = found;
  return 1;
}

// Runs the builder on its stored record and then empties the list it used, so a second create
// needs a new selection while range, domain and description carry over. The ESTET list is not
// emptied.
static int create(Builder b, int iblank) {
  // Cleared first because the flag is the result: the return values of the builder calls are not
  // looked at, and an error left from an earlier line would make this create fail.
  Command_proc_err = 0;
  const char *what = iblank ? "data_partbuild: create_iblank" : "data_partbuild: create";
  // Returning here, before the switch, keeps the selection for another try.
  if (!part_servers_present(what, 0, nullptr)) {
    Command_proc_err = 1;
    return -1;
  }
  // Must be taken before the builder runs, since it records the state that the undo below goes
  // back to.
  const Part_mark mark = part_mark();
  switch (b) {
    case B_N3S:
      // The N3S builder has no iblank form, so create_iblank makes an ordinary part here.
      data_n3s_creatpart(1);
      Pending[b].codes.clear();
      break;
    case B_ESTET:
      if (iblank) data_estet_creatiblankpart(1); else data_estet_creatpart(1);
      break;
    case B_PLOT3D:
      if (iblank) data_plot3d_creatiblankpart(1); else data_plot3d_creatpart(1);
      Pending[b].sel.clear();
      break;
    case B_GENERIC:
      if (iblank) data_generic_creatiblankpart(1); else data_generic_creatpart(0, 1);
      Pending[b].sel.clear();
      break;
    // A case without one of these four builders makes nothing, and the line still counts as done.
    default:
      break;
  }
  if (part_undo_if_server_lost(mark, what)) Command_proc_err = 1;
  return Command_proc_err == 1 ? -1 : 1;
}

// The argument 1 marks a call from a command; data_partbld_refresh makes the same calls with 0.
static void begin(Builder b) {
  if (b == B_N3S) data_n3spartc_init(1);
  if (b == B_ESTET) data_estetpartc_init(1);
  if (b == B_PLOT3D) data_plot3dpartc_init(1);
  if (b == B_GENERIC) data_genericpartc_init(1);
}

static void end(Builder b) {
  if (b == B_N3S) data_n3s_dismiss(1);
  if (b == B_ESTET) data_estet_dismiss(1);
  if (b == B_PLOT3D) data_plot3d_dismiss(1);
  if (b == B_GENERIC) data_generic_dismiss(1);
}

// Keywords of the vector builder and the text values: "??" asks first.
static int text_value(const char **params, char **answer) {
  // May point params at an answer held in *answer, so the caller must keep that block until the
  // text has been used.
  return cmd_param_asked(params, answer, Cmd_no_value_entered);
}

// Changes only the copy w, with tarvload as the exception. A negative result makes the caller drop
// the copy, so a case may fail halfway without harm to the stored values.
static int apply(Builder b, Part_build_pending_rec &w, int cat_index, int kw_row, int cmd_id,
                 const char *params, const int *ids, int nids) {
  switch (cmd_id) {
    case PBLD_TARVLOAD: {
      int v = option_value(params, cat_index, kw_row);
      if (v < 0) return refuse("data_partbuild: Bad load type.");
      w.load = v;
      // In format 0 the current builder is the generic one, so w is its record. The choice is
      // therefore also written straight to the record that tarv_partbld_vals reads.
      if (Data_format[Case_num] == 0) {
        Pending[B_TARV].load = v;
        Cmd_file_format = 5;
      }
      return 1;
    }
    case PBLD_N3SALL_ELEMENTS:
      w.value = -1;
      w.codes.clear();
      return 1;
    case PBLD_N3SCOLOR_NUMBER: {
      float v[1] = {0};
      if (cmd_process_params(cat_index, kw_row, params, v) < 0) return -1;
      // The cast drops any fraction, so 3.7 would select 3.
      w.value = (int)v[0];
      w.codes.clear();
      return 1;
    }
    case PBLD_N3SBOUNDARY:
      // Only the codes go; the selection value set before stays.
      w.codes.clear();
      return 1;
    case PBLD_N3SCONDITION:
      for (int k = 0; k < N3S_VARNAMES; k++)
        if (strncmp(N3svarname[Case_num][k], params, 20) == 0 && strlen(params) <= 20) {
          // Stored from 1, so the first name gives 1 and the codes collected so far are kept.
          w.value = k + 1;
          return 1;
        }
      return refuse("data_partbuild: N3S boundary condition not found.");
    case PBLD_N3SCODE: {
      int code = n3s_code_of(cat_index, Cmds_partbuild[kw_row].keyword, params);
      if (code < 0) return refuse("data_partbuild: N3S boundary code not found.");
      // Each line adds one code, in the order given and without a check for repeats; n3sboundary
      // starts the list afresh.
      w.codes.push_back(code);
      return 1;
    }
    case PBLD_ESTETDOMAIN: {
      int v = option_value(params, cat_index, kw_row);
      // Has to come before the general test for negative values, which would otherwise answer with
      // the wrong message.
      if (v == -50)
        return refuse(
            "We are sorry for the inconvenience.  Due to necessary changes to Quivane, command "
            "files that use the old 'symmetry' part building command are not compatible.");
      if (v < 0) return refuse("data_partbuild: Bad ESTET domain.");
      w.domain = v;
      return 1;
    }
    case PBLD_PLOT3DDOMAIN: {
      int v = option_value(params, cat_index, kw_row);
      if (v == -50 || v == -51)
        return refuse(
            "We are sorry for the inconvenience.  Due to necessary changes to Quivane, command "
            "files that use the old 'internal_boundary' and 'between_zones' part building "
            "commands are not compatible.");
      if (v < 0) return refuse("data_partbuild: Bad PLOT3D domain.");
      w.domain = v;
      return 1;
    }
    case PBLD_ESTETNODERANGE_I: case PBLD_PLOT3DNODERANGE_I: case PBLD_NODERANGE_I:
      return set_range(cat_index, kw_row, params, w.ijk, 0);
    case PBLD_ESTETNODERANGE_J: case PBLD_PLOT3DNODERANGE_J: case PBLD_NODERANGE_J:
      return set_range(cat_index, kw_row, params, w.ijk, 1);
    case PBLD_ESTETNODERANGE_K: case PBLD_PLOT3DNODERANGE_K: case PBLD_NODERANGE_K:
      return set_range(cat_index, kw_row, params, w.ijk, 2);
    case PBLD_ESTETSTEP: case PBLD_PLOT3DSTEP: case PBLD_NODESTEP:
      return set_steps(cat_index, kw_row, params, w.ijk);
    case PBLD_ESTETVECTORDESC: case PBLD_ESTETVECTOR_X: case PBLD_ESTETVECTOR_Y:
    case PBLD_ESTETVECTOR_Z: case PBLD_ESTETBUILDVECTOR:
      // Sends the offset from PBLD_ESTETVECTORDESC, 0 for the description, so the ids of these
      // keywords must stay together and in the order datavctbld_line expects. The vector builder's
      // values are not kept in w.
      return datavctbld_line(cmd_id - PBLD_ESTETVECTORDESC, params);
    case PBLD_DESCRIPTION:
      // A long text is only warned about: the cut description is stored and the line succeeds.
      if (strlen(params) >= PBLD_DESC_LEN) fprintf(stderr, "Part description too long, truncating.\n");
      copy_desc(w.desc, params);
      return 1;
    case PBLD_PLOT3DSELECT_ZONE_END: case PBLD_SELECT_END:
      // The numbers arrive all at once with the closing line and replace the old selection; an
      // empty block clears it.
      take_list(w.sel, nids, ids);
      return 1;
    case PBLD_DATA_TYPE: {
      int v = option_value(params, cat_index, kw_row);
      if (v < 0) return refuse("data_partbuild: Bad Part Type (Structure/Unstru...).");
      w.value = v;
      return 1;
    }
    case PBLD_DOMAIN: {
      int v = option_value(params, cat_index, kw_row);
      if (v < 0) return refuse("data_partbuild: Bad Domain.");
      w.domain = v;
      return 1;
    }
    case PBLD_SELECT_ALL:
      return select_all(w);
    case PBLD_IBLANK_TYPE:
      return iblank_type(w, params);
    case PBLD_BEGIN:
      begin(b);
      return 1;
    // The opening lines of a selection end up here and change nothing.
    default:
      return 1;
  }
}

int databld_cmdproc(const char *, const char *, const char *, const char *params, int cat_index,
                    int kw_row, int cmd_id, const int *ids, int nids) {
  // Must come first, because kw_row indexes the keyword table further down.
  if (kw_row == CMD_NOT_FOUND || cmd_id < 0)
    return refuse("data_partbuild: Bad command for this category.");
  Builder b = builder_of(Data_format[Case_num]);
  // Create and end are handled before the copy is taken. Stored back afterwards, an older copy
  // would bring back the selection that create has just emptied.
  if (cmd_id == PBLD_CREATE) return create(b, 0);
  if (cmd_id == PBLD_CREATE_IBLANK) {
    // The emptied selection is stored back as after any other keyword.
    return create(b, 1);
  }
  if (cmd_id == PBLD_END) {
    end(b);
    return 1;
  }
  Part_build_pending_rec w = b == B_NONE ? Part_build_pending_rec() : Pending[b];
  char *answer = nullptr;
  // The cases below use strlen and strcmp on the text, so a null parameter becomes an empty
  // string.
  const char *text = params ? params : "";
  const Cmd_keyword_rec &row = Cmds_partbuild[kw_row];
  // Only free-text keywords are asked for here; those with an option list go through option_value.
  if (row.type == 's' && !row.options && text_value(&text, &answer) < 0) {
    Command_proc_err = 1;
    return -1;
  }
  int r = apply(b, w, cat_index, kw_row, cmd_id, text, ids, nids);
  // Freed only after apply, as text may point into it. apply copies what it keeps, and free
  // accepts the null left when nothing was asked.
  free(answer);
  if (r < 0) {
    Command_proc_err = 1;
    return -1;
  }
  // The one place where a changed copy becomes the stored record; for a case without a builder it
  // is dropped.
  if (b != B_NONE) Pending[b] = w;
  return 1;
}

void dpbld_ref(int cat_index) {
  // Cleared before the refresh, so a request raised while it runs is not lost.
  Cmds_cat[cat_index].refresh_needed = 0;
  data_partbld_refresh();
}

void data_partbld_refresh() {
  switch (Data_format[Case_num]) {
    case 0: case 10: data_genericpartc_init(0); break;
    case 1: data_plot3dpartc_init(0); break;
    case 3: data_n3spartc_init(0); break;
    case 4: data_estetpartc_init(0); break;
    default: break;
  }
}

void data_refresh_dependencies() {
  view_menu_init();
  if (Data_showinfo_hook) Data_showinfo_hook();
}
