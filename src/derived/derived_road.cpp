// The created-part road (see derived_road.h).  This module owns
// Derived_road_calls; it changes the part table only through
// create_one_part, resize_part_array and the record's own fields.
#include "derived/derived_road.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/ccp.h"
#include "base/screen.h"
#include "client/command_dlog.h"
#include "client/cases.h"
#include "client/conect.h"
#include "client/context_map.h"
#include "model/part_attr.h"
#include "model/variables.h"
#include "model/viewports.h"
#include "parts/attribute.h"
#include "parts/part_apply.h"
#include "parts/part_rebuild.h"
#include "parts/read.h"
#include "render/disobj.h"
#include "render/redraw.h"
#include "variables/var_dependency.h"
#include "variables/variables.h"
#include "view/viewport_redraw.h"
#include "view/viewports.h"

namespace {

void redraw_views() {
  if (Num_active_viewports == 1)
    display_all();
  else
    viewports_display_all();
}

Derived_road_hooks real_calls() {
  // The braces set each hook to null first, so an entry left unassigned here is skipped by the
  // null tests in the wrappers below rather than called through garbage.
  Derived_road_hooks h{};
  h.many_parts_minmax = many_parts_minmax;
  h.load_many_parts = load_many_parts;
  h.get_results = get_results;
  h.make_part = make_part;
  h.make_part_solid = make_solid_part_if_needed;
  h.redraw = redraw_views;
  h.redraw_viewports = viewports_display_nocopy;
  h.dependency_begin = dependency_begin_part;
  h.dependency_end = dependency_end;
  return h;
}

}  // namespace

// Objects in one source file are initialised in the order they are defined, so this table must
// stand before Derived_road_calls. With the two swapped, the copy could be taken while the entries
// are still null, and the wrappers would quietly do nothing.
const Derived_road_hooks Derived_road_real_calls = real_calls();
Derived_road_hooks Derived_road_calls = Derived_road_real_calls;

// The old case is saved in the initialiser, before the body overwrites Case_num. Nested switches
// therefore unwind correctly, each one restoring the case that was current when it was made, on
// early returns too.
Derived_case_switch::Derived_case_switch(int c) : saved(Case_num) { Case_num = c; }
Derived_case_switch::~Derived_case_switch() { Case_num = saved; }

int derived_part_frame(int n) {
  const Part_rec *p = part_by_number(n);
  return p && p->attributes ? our_rint(p->attributes[SLOT_FRAME]) : 0;
}

int derived_server_part(int n) {
  const Part_rec *p = part_by_number(n);
  // One step is followed: for a copy of a copy this gives the part named in copy_of, not that
  // part's own source. A number without a record comes back unchanged.
  return p && p->copy_of > 0 ? p->copy_of : n;
}

std::vector<int> derived_expand(int count, const int *numbers) {
  if (count <= 0 || !numbers) return {};
  // The list is sized for the whole part table because expanding groups can give more numbers than
  // count; it is then cut to the n entries that uncompress_part_list reports.
  std::vector<int> out((size_t)MAX_PARTS + 1);
  int n = 0;
  uncompress_part_list(count, &n, numbers, out.data());
  out.resize((size_t)n);
  std::vector<int> kept;
  for (int k : out)
    if (part_by_number(k)) kept.push_back(k);
  return kept;
}

std::vector<int> derived_take_batch(std::vector<int> *remaining, int c, int *frame) {
  std::vector<int> taken, left;
  int f = 0;
  for (int n : *remaining) {
    const Part_rec *p = part_by_number(n);
    // The first part of case c fixes the frame, and later ones must match it. With parts 3, 5 and
    // 7 of one case in frames 0, 1 and 0, the first call takes 3 and 7 and leaves 5 for the next.
    // Parts of other cases or without a record stay in remaining, so a loop over batches has to
    // stop on an empty result, not on an empty remaining.
    if (p && p->case_index == c && (taken.empty() || derived_part_frame(n) == f)) {
      if (taken.empty()) f = derived_part_frame(n);
      taken.push_back(n);
    } else {
      left.push_back(n);
    }
  }
  remaining->swap(left);
  if (frame) *frame = f;
  return taken;
}

std::vector<int> derived_new_numbers(int wanted) {
  if (wanted <= 0) return {};
  std::vector<int> out((size_t)wanted);
  int found = 0;
  make_part_number(wanted, out.data(), &found);
  // A negative count is treated as none, since converting it to size_t would ask for an enormous
  // vector.
  out.resize((size_t)(found < 0 ? 0 : found));
  return out;
}

void derived_no_number() {
  printf("Can't get a new part number... sorry!\n");
  fflush(stdout);
}

int derived_part_info_one(int ch, int number, char *name, int cut) {
  name[0] = '\0';
  int status = -1;
  // The tests run left to right and stop at the first failure, so the status is read only after
  // both the request and the part number were sent. The 13 counts the characters of the request
  // without a terminator.
  if (ccsstr(ch, "part info one", 13) != 0 || ccsint(ch, number) != 0 ||
      ccrint(ch, 1, &status) != 0) {
    fprintf(stderr, "E> part info one %d: the server did not answer.\n", number);
    return -1;
  }
  // No name follows a status of -1. Trying to read one here would wait for data that does not
  // come, or take the start of the next reply for it.
  if (status == -1) return -1;
  char buf[PART_NAME_TEXT];
  int len = 0;
  // A longer name keeps its first characters; the rest is drained.
  if (ccrstr_keep(ch, 1, buf, (int)sizeof buf - 1, &len) != 0) {
    fprintf(stderr, "E> part info one %d: the name did not come.\n", number);
    return -1;
  }
  if (len < 0) len = 0;
  // The length is held first to what buf can contain and then to cut, so the copy stays inside
  // both buffers. With cut 5, "pressure" becomes "press" and the terminator goes into name[5],
  // which is why name needs cut + 1 characters.
  if (len > (int)sizeof buf - 1) len = (int)sizeof buf - 1;
  if (len > cut) len = cut;
  memcpy(name, buf, (size_t)len);
  name[len] = '\0';
  return status;
}

bool derived_link_lost(int c) {
  // The range test comes first because c indexes both Server_lost and Isockt. A case number out of
  // range counts as not lost.
  if (c < 0 || c >= MAX_CASES) return false;
  return Server_lost[c] != 0 || ccbroken(Isockt[c]) != 0;
}

bool derived_any_link_lost(const std::vector<int> &cases) {
  for (int c : cases)
    if (derived_link_lost(c)) return true;
  return false;
}

Part_rec *derived_make_record(int number, const char *name, int type, int c,
                              const std::vector<int> &parents, const float *attr, int frame) {
  // This precedes create_one_part so that the record is made with c as the current case; the
  // caller's case returns on each exit, including the failed creation.
  Derived_case_switch in_case(c);
  char desc[PART_NAME_TEXT];
  snprintf(desc, sizeof desc, "%s", name);
  if (create_one_part(number, desc, type, 0) != 0) return nullptr;
  const int i = Part_cross[number];
  if (!parents.empty()) {
    resize_part_array(i, PA_CHILDREN, (int)parents.size(), 0);
    // The parents are stored only if the array really grew to hold them all. Otherwise the part is
    // still made and returned, but without the new parent list, so a returned record does not
    // prove that its parents were recorded.
    if (part_array_capacity(i, PA_CHILDREN, 0) >= (int)parents.size()) {
      memcpy(parts[i]->children, parents.data(), sizeof(int) * parents.size());
      parts[i]->children_count = (int)parents.size();
    }
  }
  Part_rec *p = parts[i];
  memcpy(p->attributes, attr, sizeof(float) * PART_ATTR_SLOTS);
  // This has to follow the memcpy, which fills slot 0 from attr and would overwrite the frame.
  p->attributes[SLOT_FRAME] = (float)frame;
  fix_up_case_vis_part(number);
  return p;
}

std::string derived_extent_text(const std::vector<int> &numbers) {
  float lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
  bool any = false;
  for (int n : numbers) {
    const Part_rec *p = part_by_number(n);
    // An xmin and ymin that are both -99 mark an extent that is not known. Such a part is skipped,
    // as it would otherwise stretch the box out to -99.
    if (!p || (p->xmin == -99.0f && p->ymin == -99.0f)) continue;
    const float plo[3] = {p->xmin, p->ymin, p->zmin}, phi[3] = {p->xmax, p->ymax, p->zmax};
    for (int c = 0; c < 3; c++) {
      // The first known part sets the box instead of being merged with the zeros it starts from.
      // Parts spanning x 5 to 8 and 6 to 10 give 5 to 10; merging with the zeros would give 0 to
      // 10.
      lo[c] = any ? std::min(lo[c], plo[c]) : plo[c];
      hi[c] = any ? std::max(hi[c], phi[c]) : phi[c];
    }
    any = true;
  }
  if (!any) return "unknown";
  char text[160];
  snprintf(text, sizeof text, "x %g to %g, y %g to %g, z %g to %g", lo[0], hi[0], lo[1], hi[1],
           lo[2], hi[2]);
  return text;
}

void derived_warn_outside(const char *what, int number) {
  const Part_rec *p = part_by_number(number);
  std::vector<int> parents;
  // For a created part the children array holds the parts it was made from, as derived_make_record
  // stores them there. Without a record or an array the list stays empty and the extent reads
  // "unknown".
  if (p && p->children) parents.assign(p->children, p->children + p->children_count);
  char text[400];
  snprintf(text, sizeof text, "WARNING: %s lies outside the model (extent %s): part %d is empty.",
           what, derived_extent_text(parents).c_str(), number);
  caddtxt(text);
}

void derived_name_part(int number, const char *name) {
  Part_rec *p = part_by_number(number);
  if (!p) return;
  char desc[PART_NAME_TEXT];
  snprintf(desc, sizeof desc, "%s", name);
  // A part that already has this name is left alone, so storing the same name again does not send
  // it through the renaming for uniqueness.
  if (strcmp(p->name, desc) == 0) return;
  modify_partname_to_be_unique(desc, Part_cross[number]);
  part_name_store(p, desc);
}

void derived_ranges(const std::vector<int> &numbers) {
  if (!numbers.empty() && Derived_road_calls.many_parts_minmax)
    Derived_road_calls.many_parts_minmax((int)numbers.size(), numbers.data());
}

void derived_load_and_build(const std::vector<int> &numbers) {
  if (numbers.empty()) return;
  // The list comes before the count here, the reverse of many_parts_minmax.
  if (Derived_road_calls.load_many_parts)
    Derived_road_calls.load_many_parts(numbers.data(), (int)numbers.size());
  for (int n : numbers) {
    Part_rec *p = part_by_number(n);
    if (!p) continue;
    // A part whose elements are merely not loaded also has an element count of 0, so the
    // representation is tested to leave it out. The slot is set before derived_build_part so that
    // the display objects are built with it in place.
    if (p->node_count > 0 && p->element_count == 0 &&
        our_rint(p->attributes[SLOT_ELT_REP]) != ELT_REP_NOT_LOADED)
      p->attributes[SLOT_VIS_NODE] = 1;
    derived_build_part(n);
  }
}

void derived_build_part(int number) {
  const Derived_road_hooks &h = Derived_road_calls;
  // The order matters: values are fetched first, then the display object is made, then the solid
  // one. A null hook drops its own step and leaves the others running.
  if (h.get_results) h.get_results(number);
  if (h.make_part) h.make_part(number);
  if (h.make_part_solid) h.make_part_solid(number);
}

void derived_redraw() {
  if (Derived_road_calls.redraw) Derived_road_calls.redraw();
}

void derived_redraw_viewports() {
  if (Derived_road_calls.redraw_viewports) Derived_road_calls.redraw_viewports();
}

void derived_remember(const std::vector<int> &numbers) {
  if (numbers.empty()) return;
  // newest_created_parts takes pointers to a modifiable count and list, so it is given copies and
  // the caller's list stays as it was.
  std::vector<int> copy = numbers;
  int n = (int)copy.size();
  newest_created_parts(&n, copy.data(), nullptr, 1);
}

void derived_dependency_begin(int n) {
  if (Derived_road_calls.dependency_begin) Derived_road_calls.dependency_begin(n);
}

void derived_dependency_end() {
  if (Derived_road_calls.dependency_end) Derived_road_calls.dependency_end();
}

bool derived_change_acceptable(int type, int (*check)(int slot, int *flags, float *values)) {
  for (int k = 0; k < Cmd_part_wrking_cnt; k++) {
    const int n = Cmd_part_wrking_extnumber[k];
    // An entry of -1 stands for the type's defaults and has no record, so it must not be dropped
    // here. Entries that are skipped do not count as refusals; if all are skipped, the change
    // passes.
    if (n != -1 && !part_by_number(n)) continue;
    float merged[PART_ATTR_SLOTS];
    if (part_attributes(n, type, merged, nullptr, nullptr, nullptr, 0) < 0) continue;
    for (int s = 0; s < PART_ATTR_SLOTS; s++)
      if (Part_modchng_flags[s]) merged[s] = Part_mod_attr[s];
    if (!check(108, Part_modchng_flags, merged)) {
      part_clear_chngflags(Part_modchng_flags);
      return false;
    }
  }
  return true;
}

static int cmd_fail(const char *message) {
  // A null message means that the failure needs no further text here; the error flag and the -1
  // are set all the same.
  if (message) disperr(message);
  Command_proc_err = 1;
  return -1;
}

int derived_cmd_create(int type, float *base, int list_mode) {
  Cmd_partbatchmod_mode = 0;
  // The flag is cleared first because it is the one result read after part_create; an error left
  // by an earlier command would make this creation look failed.
  Command_proc_err = 0;
  // The create routines take the description flag first, but for a clip
  // that argument asks for the tools' present places in place of the
  // block's: a command never asks for them, whether it named the part or
  // not.
  const int first = type == PART_CLIP ? 0 : Part_modchng_desc_flag;
  part_create(type, Cmd_part_wrking_cnt, Cmd_part_wrking_extnumber, list_mode, base, Part_mod_attr,
              Part_mod_desc, Part_mod_subsetdesc, Part_modchng_flags, first, 1);
  // The flags go after a failed creation as well, so its settings are not carried into the next
  // command. The values in Part_mod_attr remain but count for nothing while unflagged.
  part_clear_chngflags(Part_modchng_flags);
  Part_modchng_desc_flag = 0;
  return Command_proc_err ? -1 : 1;
}

int derived_cmd_select_default(int type, const char *source, const char *routine) {
  int deflt = -1;
  // The selection becomes a single entry of -1, which derived_change_acceptable and
  // derived_cmd_apply both take to mean the defaults rather than a part.
  if (cmd_part_selection_set(1, &deflt) < 0) {
    report_alloc_failure(__LINE__, source, routine);
    return cmd_fail("Error allocating space for command selected parts.");
  }
  Cmd_part_wrking_defaulttype = type;
  return 1;
}

void derived_cmd_begin() {
  part_clear_chngflags(Part_modchng_flags);
  Part_modchng_desc_flag = 0;
  Cmd_partbatchmod_mode = 1;
}

void derived_editor_apply() {
  if (!Part_apply_windep.editor_immediate || !Part_apply_windep.editor_immediate()) return;
  part_apply(PART_SRC_EDITOR, Part_dlog_current, Part_default, Part_wrking_attr,
             Part_wrkingchng_flags, Part_wrking_desc, Part_wrkingchng_desc_flag,
             Part_wrking_createdesc, Part_wrking_cnt, Part_wrking_extnumber, 0, 0);
  // The description flag is dropped once the text has been handed over, so the next immediate
  // change does not send it again. The slot flags are not cleared here.
  Part_wrkingchng_desc_flag = 0;
}

int derived_cmd_apply(int type, int (*check)(int slot, int *flags, float *values),
                      const char *creation) {
  if (Cmd_partbatchmod_mode) return 1;
  if (Cmd_part_wrking_cnt <= 0 || !Cmd_part_wrking_extnumber)
    return cmd_fail("No parts selected by commands to act on.");
  Command_proc_err = 0;
  // The change is checked as the part it makes: a refused value reaches no part.
  if (!derived_change_acceptable(type, check)) return cmd_fail(nullptr);
  // The first entry alone decides: a selection of -1 changes the defaults, while one starting with
  // part 12 changes the listed parts.
  const int deflt = Cmd_part_wrking_extnumber[0] == -1 ? 1 : 0;
  part_apply(PART_SRC_COMMAND, type, deflt, Part_mod_attr, Part_modchng_flags, Part_mod_desc, 0,
             creation, Cmd_part_wrking_cnt, Cmd_part_wrking_extnumber, 0, 1);
  return Command_proc_err ? -1 : 1;
}

// ---- shared keywords and editor fields -------------------------------------------------

int derived_cmd_variable(const char *params) {
  char *answer = nullptr;
  if (cmd_param_asked(&params, &answer, Cmd_no_value_entered) < 0) return cmd_fail(nullptr);
  char name[CMD_MAXPARAMS + 1];
  // params may point into answer after the prompt, so the text is copied before answer is freed.
  snprintf(name, sizeof name, "%s", params ? params : "");
  free(answer);
  char *s = name + strspn(name, " \t");
  size_t len = strlen(s);
  while (len > 0 && (s[len - 1] == ' ' || s[len - 1] == '\t' || s[len - 1] == '\n')) s[--len] = 0;
  int id = -1;
  if (strcasecmp(s, "none") != 0) {
    // by its name, or a restored context's name mapped to it
    id = varid_for_creation_line(s);
    if (id == -1) return cmd_fail("variable: The variable doesn't exist.");
    // For -2 no message is added here, unlike -1; the command still fails.
    if (id == -2) return cmd_fail(nullptr);
  }
  Part_mod_attr[SLOT_CREATE_VARIABLE] = (float)id;
  Part_modchng_flags[SLOT_CREATE_VARIABLE] = 1;
  return 1;
}

int derived_cmd_values(int cat_index, int kw_row, const char *params, int slot, int count,
                       const char *message) {
  // Values are converted into v first, so a bad line leaves the pending change untouched. The
  // count limit of 4 is the size of v. With slot 6 and count 3, slots 6, 7 and 8 are set and
  // flagged.
  float v[4] = {0, 0, 0, 0};
  if (count < 1 || count > 4 || slot < 0 || slot + count > PART_ATTR_SLOTS ||
      cmd_process_params(cat_index, kw_row, params ? params : "", v) < 0)
    return cmd_fail(message);
  for (int k = 0; k < count; k++) {
    Part_mod_attr[slot + k] = v[k];
    Part_modchng_flags[slot + k] = 1;
  }
  return 1;
}

int derived_cmd_option(int cat_index, int kw_row, const char *params, int slot,
                       const char *message) {
  const int v = cmd_process_strparams(params ? params : "", cat_index, kw_row);
  if (v < 0) return cmd_fail(message);
  Part_mod_attr[slot] = (float)v;
  Part_modchng_flags[slot] = 1;
  return 1;
}

bool derived_variable_missing(const float *base, const float *values, const int *flags,
                              const char *message) {
  // A flagged value wins even when it is worse: base 4 with a flagged -1 is refused, while base -1
  // with a flagged 4 passes.
  const float v = flags && values && flags[SLOT_CREATE_VARIABLE] ? values[SLOT_CREATE_VARIABLE]
                                                                 : base[SLOT_CREATE_VARIABLE];
  if ((int)v != -1) return false;
  disperr(message);
  return true;
}

int derived_editor_store(int slot, int count, const float *values,
                         int (*check)(int slot, int *flags, float *values),
                         const Derived_section_hooks &section) {
  if (slot < 0 || count < 1 || slot + count > PART_ATTR_SLOTS || !values) return 0;
  float saved[PART_ATTR_SLOTS];
  // All slots are saved, not just the edited ones, because the check receives the working array
  // itself and may alter other slots before refusing.
  memcpy(saved, Part_wrking_attr, sizeof saved);
  for (int k = 0; k < count; k++) {
    Part_wrking_attr[slot + k] = values[k];
    Part_wrkingchng_flags[slot + k] = 1;
  }
  if (check && !check(slot, Part_wrkingchng_flags, Part_wrking_attr)) {
    memcpy(Part_wrking_attr, saved, sizeof saved);
    if (section.show) section.show(Part_wrking_attr);
    return 0;
  }
  derived_editor_apply();
  return 1;
}

void derived_section_unmark(const Derived_section_hooks &h, const int *slots, int n,
                            const int *flags) {
  if (!h.unmark || !flags) return;
  for (int k = 0; k < n; k++)
    if (slots[k] >= 0 && slots[k] < PART_ATTR_SLOTS && flags[slots[k]] == 1) h.unmark(slots[k]);
}

bool derived_editor_immediate() {
  return Part_apply_windep.editor_immediate && Part_apply_windep.editor_immediate();
}

int derived_category_cmdproc(const Derived_category &c, const char *params, int cat_index,
                             int kw_row, int id) {
  if (kw_row == CMD_NOT_FOUND || (c.placeholder_illegal && id == CMD_NO_COMMAND))
    return cmd_fail("Illegal command.");
  Command_proc_err = 0;
  int r = 0;
  // Each conversion returns 1 or -1, so r still being 0 after the loop means that no setting has
  // this id, and the action ids are tried next. The first matching row ends the loop.
  for (int k = 0; k < c.nsettings && r == 0; k++) {
    const Derived_setting &s = c.settings[k];
    if (s.id != id) continue;
    const char type = c.table[kw_row].type;
    r = type == 'v'   ? derived_cmd_variable(params)
        : type == 's' ? derived_cmd_option(cat_index, kw_row, params, s.slot, s.message)
                      : derived_cmd_values(cat_index, kw_row, params, s.slot, s.count, s.message);
  }
  if (r == 0) {
    if (id == c.create_id) {
      float base[PART_ATTR_SLOTS];
      // Part number -1 loads the type's defaults into base; the pending flagged values are passed
      // separately and laid over it during creation.
      part_attributes(-1, c.type, base, nullptr, nullptr, nullptr, 0);
      return derived_cmd_create(c.type, base, c.create_list_mode);
    }
    if (id == c.create_id + 1) {
      r = derived_cmd_select_default(c.type, c.source, c.routine);
    } else if (id == c.create_id + 2) {
      derived_cmd_begin();
      return 1;
    } else if (id == c.create_id + 3) {
      r = 1;
    } else {
      return cmd_fail(c.bad_data);
    }
  }
  if (r < 0) return -1;
  return derived_cmd_apply(c.type, c.check);
}

bool derived_create_begin(int type, float *base, float *values, const char *desc,
                          const char *creation, int *flags, int from_command,
                          const char *no_variable) {
  // The test comes before the merge and the recording, so a refused creation leaves base as it was
  // and is not recorded.
  if (derived_variable_missing(base, values, flags, no_variable)) {
    Part_create_error = 1;
    return false;
  }
  cmd_setrec_partatt(-1, base, values, "", desc, Part_natt[type], Part_cat_map[type], creation,
                     flags, 0, from_command, 0);
  return true;
}

void derived_create_end(int result, const char *failure, void (*clear)(float *attr, int *flags),
                        float *base, int *flags) {
  // A result of 0 counts as success; only negative values report a failure, and then the change
  // marks stay.
  if (result < 0) {
    if (failure) disperr(failure);
    Part_create_error = 1;
    return;
  }
  if (!derived_editor_immediate() && clear) clear(base, flags);
}
