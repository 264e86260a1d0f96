// The "part:" category: its keyword table, its processor (selections by
// numbers, names, defaults and lists; the attribute keywords, which only
// collect pending values; the modify_end that applies them; the list
// actions), its special recorder for the per-viewport visibility and its
// refresh.  It owns the name list of a select_partname block.  The "model:"
// category lives with the model parts (model_rout.h).
#include "parts/parts_cmdproc.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "client/command_dlog.h"
#include "client/context_map.h"
#include "base/screen.h"
#include "parts/attribute.h"
#include "parts/part_apply.h"
#include "parts/part_server.h"
#include "parts/read.h"
#include "model/variables.h"
#include "view/view_cmdproc.h"
#include "view/viewport_part_vis.h"
#include "view/viewports.h"

#define PART_NAME_LIST_MAX 5000  // part numbers one name selection may hold

// Nonzero makes a name in a name block select every part that bears it, and skips a name without a
// part when no context map is held. Zero takes one part per name and refuses the block at the
// first name without one.
int Cmd_select_allmatchingparts = 1;
// 1 between select_partname_begin and select_partname_end. While it is 1, part_cmdproc reads lines
// as quoted names and not as keywords, so each error path of a name block sets it back to 0.
int Cmd_partname_mode = 0;
// Stays null until set from elsewhere; select_mainpartlist_all then succeeds and changes nothing.
void (*part_select_mainlist_all_windep)() = nullptr;

static std::vector<int> Cmd_partname_list;  // parts named so far in a name block

// ---- the keyword table -----------------------------------------------------------

static const Cmd_option_rec Partnodetype[] = {{"dot", 0}, {"cross", 1}, {"sphere", 2}, {"", -99}};
static const Cmd_option_rec Partnodesizeby[] = {
    {"constant", 0},     {"scalar", 1},       {"vector_mag", 2}, {"vector_xcomp", 3},
    {"vector_ycomp", 4}, {"vector_zcomp", 5}, {"", -99}};
static const Cmd_option_rec Partlinestyle[] = {
    {"solid", 0}, {"dotted", 1}, {"dot-dash", 2}, {"", -99}};
static const Cmd_option_rec Partshadtype[] = {{"flat", 0}, {"gouraud", 1}, {"smooth", 2}, {"", -99}};
static const Cmd_option_rec Parteltrep[] = {
    {"3D_border_2D_full", 0}, {"border", 1},       {"feature_angle", 2}, {"full", 3},
    {"not_loaded", 4},        {"bounding_box", 5}, {"", -99}};
// "element" has the same value as "off", so it is accepted and turns the bounding representation
// off.
static const Cmd_option_rec Bounding_type[] = {
    {"off", 0}, {"box", 1}, {"points", 2}, {"element", 0}, {"", -99}};

// The processor gets both the row and the id of a keyword. Several rows share one id (mirror_z and
// symmetry_1_1_-1 are both 15, opaqueness and transparency both 44), so the id picks the action
// while the row gives the parameter type and the word table.
const Cmd_keyword_rec Cmds_part[] = {
    {"ref_frame", 1, 'd', 0, 0, nullptr},
    {"visible", 1, 'n', 0, 1, nullptr},
    {"viewport_vis", 1, 'u', 1, 2, nullptr},
    {"mirror_original", 1, 'n', 1, 3, nullptr},
    {"viewport_vis", 1, 'm', 1, 4, nullptr},
    {"clip", 1, 'n', 0, 5, nullptr},
    {"active", 1, 'n', 0, 14, nullptr},
    {"visibility_node", 1, 'n', 0, 6, nullptr},
    {"visibility_line", 1, 'n', 0, 7, nullptr},
    {"visibility_elt", 1, 'n', 0, 8, nullptr},
    {"node_type", 1, 's', 0, 9, Partnodetype},
    {"node_scale", 1, 'f', 0, 10, nullptr},
    {"node_detail", 1, 'd', 0, 11, nullptr},
    {"node_size_by", 1, 's', 0, 12, Partnodesizeby},
    {"node_variable", 1, 'v', 0, 13, nullptr},
    {"mirror_z", 1, 'n', 0, 15, nullptr},
    {"mirror_y", 1, 'n', 0, 16, nullptr},
    {"mirror_x", 1, 'n', 0, 17, nullptr},
    {"mirror_xy", 1, 'n', 0, 18, nullptr},
    {"mirror_yz", 1, 'n', 0, 19, nullptr},
    {"mirror_xz", 1, 'n', 0, 20, nullptr},
    {"mirror_xyz", 1, 'n', 0, 21, nullptr},
    {"displace_by", 1, 'v', 0, 22, nullptr},
    {"displace_factor", 1, 'f', 0, 23, nullptr},
    {"line_width", 1, 'd', 0, 24, nullptr},
    {"line_style", 1, 's', 0, 25, Partlinestyle},
    {"hidden_line", 1, 'n', 0, 26, nullptr},
    {"hidden_surface", 1, 'n', 0, 27, nullptr},
    {"shading", 1, 's', 0, 28, Partshadtype},
    {"fill_pattern", 1, 'd', 0, 29, nullptr},
    {"light_diff", 1, 'f', 0, 30, nullptr},
    {"light_shin", 1, 'f', 0, 31, nullptr},
    {"light_h_int", 1, 'f', 0, 32, nullptr},
    {"elt_representation", 1, 's', 0, 33, Parteltrep},
    {"elt_feature_angle", 1, 'f', 0, 34, nullptr},
    {"elt_shrink_factor", 1, 'f', 0, 35, nullptr},
    {"entity_label_node", 1, 'n', 0, 36, nullptr},
    {"entity_label_elt", 1, 'n', 0, 37, nullptr},
    {"bounding_rep", 1, 's', 0, 38, Bounding_type},
    {"colorby_palette", 1, 'p', 0, 39, nullptr},
    {"colorby_subpalette", 1, 'p', 0, 40, nullptr},
    {"colorby_rgb", 3, 'f', 0, 41, nullptr},
    {"1", 3, 'f', 0, 41, nullptr},
    {"2", 3, 'f', 0, 41, nullptr},
    {"opaqueness", 1, 'f', 0, 44, nullptr},
    {"description", 1, 's', 0, 45, nullptr},
    {"select_begin", 0, 'b', 0, 46, nullptr},
    {"select_end", 0, 'e', 0, 47, nullptr},
    {"copy", 0, 'z', 0, 48, nullptr},
    {"extract", 0, 'z', 0, 49, nullptr},
    {"delete", 0, 'z', 0, 50, nullptr},
    {"updtparts", 1, 'd', 0, 51, nullptr},
    {"cut_split", 0, 'z', 0, 52, nullptr},
    {"cut_remove", 0, 'z', 0, 53, nullptr},
    {"modify_begin", 0, 'z', 0, 54, nullptr},
    {"modify_end", 0, 'z', 0, 55, nullptr},
    {"select_default", 0, 'z', 0, 56, nullptr},
    {"begin", 0, 'z', 0, 57, nullptr},
    {"end", 0, 'z', 0, 58, nullptr},
    {"merge", 0, 'z', 0, 59, nullptr},
    {"select_all_default", 0, 'z', 0, 60, nullptr},
    {"get_mainpartlist_select", 0, 'z', 0, 61, nullptr},
    {"select_partname_begin", 0, 'z', 0, 62, nullptr},
    {"select_partname_end", 0, 'z', 0, 63, nullptr},
    {"select_mainpartlist_all", 0, 'z', 0, 64, nullptr},
    {"group", 1, 's', 0, 65, nullptr},
    {"ungroup", 0, 'z', 0, 66, nullptr},
    {"create_assign_viewport", 0, 'z', 0, 67, nullptr},
    {"create_assign_viewports", 0, 'z', 0, 68, nullptr},
    {"select_all", 0, 'z', 0, 69, nullptr},
    {"select_all_case", 0, 'z', 0, 70, nullptr},
    {"symmetry_1_1_-1", 1, 'n', 0, 15, nullptr},
    {"symmetry_1_-1_1", 1, 'n', 0, 16, nullptr},
    {"symmetry_-1_1_1", 1, 'n', 0, 17, nullptr},
    {"symmetry_-1_-1_1", 1, 'n', 0, 18, nullptr},
    {"symmetry_1_-1_-1", 1, 'n', 0, 19, nullptr},
    {"symmetry_-1_1_-1", 1, 'n', 0, 20, nullptr},
    {"symmetry_-1_-1_-1", 1, 'n', 0, 21, nullptr},
    {"line_hidden_line", 1, 'n', 0, 26, nullptr},
    {"surface_hidden_surface", 1, 'n', 0, 27, nullptr},
    {"surface_type", 1, 's', 0, 28, Partshadtype},
    {"surface_fill_pattern", 1, 'd', 0, 29, nullptr},
    {"transparency", 1, 'f', 0, 44, nullptr},
    {"entity_label_part", 1, 'n', 0, 71, nullptr},
    CMD_KEYWORD_END};

// ---- helpers ---------------------------------------------------------------------------

// Fails the line with a message.
static int fail(const char *message) {
  // A null message means that the reason has been shown already or is reported by the caller; the
  // line still fails.
  if (message) disperr(message);
  Command_proc_err = 1;
  return -1;
}

// The attribute slot of an attribute keyword's id.
static int slot_of_id(int id) {
  // Most attribute ids equal their slot. The node ids 6 to 13 lie one slot higher, so node_type
  // (id 9) goes to slot 10, and ids 14 and 71 have slots of their own. colorby_rgb does not come
  // through here: attribute_keyword fills its three slots itself.
  if (id == 14) return SLOT_ACTIVE;
  if (id >= 6 && id <= 13) return id + 1;
  if (id == 71) return SLOT_LABEL_PART;
  return id;
}

// No part changes here: the value and its flag wait until modify_end hands both arrays to
// part_apply. Giving the same keyword twice in a block keeps the later value.
static void pend(int slot, float value) {
  Part_mod_attr[slot] = value;
  Part_modchng_flags[slot] = 1;
}

namespace {
struct Bad_value {
  int id;
  const char *message;
};
}  // namespace

// The message of a bad value, by keyword id.
static const Bad_value Bad_values[] = {
    {0, "part active: Bad parameter"},          {1, "part visible: Bad parameter"},
    {3, "symmetry: Bad parameter"},
    {5, "part clip: Bad parameter"},            {14, "part active: Bad parameter"},
    {6, "visibility node: Bad parameter"},      {7, "visibility line: Bad parameter"},
    {8, "visibility element: Bad parameter"},   {9, "node type: Bad parameter"},
    {10, "node scale: Bad parameter"},          {11, "node detail level: Bad parameter"},
    {12, "node size by: Bad parameter"},        {13, "node var: Bad parameter"},
    {22, "displacement: The variable doesn't exist."},
    {23, "displace by: Bad parameter"},         {24, "line width: Bad parameter"},
    {25, "line style: Bad parameter"},          {26, "line hidden line: Bad parameter"},
    {27, "surface shading: Bad parameter"},     {28, "surface type: Bad parameter"},
    {29, "surface fill: Bad parameter"},        {30, "light diffuse: Bad parameter"},
    {31, "light shininess: Bad parameter"},     {32, "light h int: Bad parameter"},
    {33, "elt representation: Bad parameter"},  {34, "feature angle: Bad parameter"},
    {35, "element shrink: Bad parameter"},      {36, "entity node label: Bad parameter"},
    {37, "entity element label: Bad parameter"}, {71, "entity part label: Bad parameter"},
    {38, "node type: Bad parameter"},           {39, "colorby palette: Bad parameter"},
    {41, "RGB color: Bad parameter"},           {44, "surface transparency: Bad parameter"},
    {51, "update parts: Bad parameter"},
};

// Returns -1 in every case, so callers can use it directly as their result. The seven mirror ids
// 15 to 21 share one message and are tested as a range.
static int bad_value(int id) {
  for (const Bad_value &b : Bad_values)
    if (b.id == id) return fail(b.message);
  for (int s = 15; s <= 21; s++)
    if (id == s) return fail("symmetry: Bad parameter");
  // Reached by ids without an entry above, such as 2 when viewport_vis is given no words.
  return fail("Bad data passed to part_cmdproc()");
}

// The id of the variable named name, -1 for "none", or -2 when unknown.
static int variable_id(const char *name, bool context_map) {
  // -1 is a value that can be stored ("no variable"), which is why an unknown name needs the
  // separate result -2.
  if (strcasecmp(name, "none") == 0) return -1;
  const int row = context_map ? varindx_by_command_name(name) : varindx_by_name(name);
  return row >= 0 && Variables ? Variables[row].id : -2;
}

// "on"/"off" and up to 16 viewport numbers (1-based).
static int viewport_visibility(const char *params) {
  const std::vector<std::string> words = cmd_words(params);
  if (words.empty()) return bad_value(2);
  // Only a first word beginning with "off", in either case, turns viewports off; another first
  // word counts as "on".
  bool on = strncasecmp(words[0].c_str(), "off", 3) != 0;
  // pattern collects the viewports named, mask those of them to be switched on. "on 1 3" gives
  // pattern 5 and mask 5; "off 2" gives pattern 2 and mask 0.
  int mask = 0, pattern = 0;
  for (size_t k = 1; k < words.size() && k <= MAX_VIEWPORTS; k++) {
    double v = 0.0;
    // A bad number ends the line before the pattern or the mask is stored, so the numbers read
    // before it have no effect.
    if (cmd_word_number(CMD_CAT_PART, "viewport_vis", words[k], whole_range(1, MAX_VIEWPORTS), &v) < 0)
      return fail(nullptr);  // the word is named with the keyword
    pattern |= 1 << ((int)v - 1);
    if (on) mask |= 1 << ((int)v - 1);
  }
  // The mask alone cannot tell a viewport switched off from one not named, so the pattern is kept
  // beside it. part_cmdrec reads it back with a second argument of 0.
  viewport_vis_part_changed_pattern(&pattern, 1);
  pend(SLOT_VIEWPORT_VIS, (float)mask);
  return 1;
}

// "NAME [x|y|z]": the palette of the variable NAME (its name may hold
// blanks), of the component given after it, or "none".
static int colour_by_palette(const char *params) {
  std::string name;
  const char *comp = "";
  const int row = command_variable(params, &name, &comp);
  if (name.empty()) return fail("colorby palette: illegal name specified.");
  // Both slots are cleared, so that no component of an earlier palette stays behind.
  if (strcasecmp(name.c_str(), "none") == 0) {
    pend(SLOT_COLORBY_PALETTE, 0.0f);
    pend(SLOT_COLORBY_SUBPALETTE, 0.0f);
    return 1;
  }
  // An unknown variable gives -1 and is refused together with a variable whose palette id is 0 or
  // less; 0 is what "none" stores.
  const int palette = row >= 0 ? Variables[row].palette_id : -1;
  if (palette <= 0) return bad_value(39);
  // x, y and z become 1, 2 and 3. Without a component the value is 0.
  const int component = comp[0] == 'x' ? 1 : comp[0] == 'y' ? 2 : comp[0] == 'z' ? 3 : 0;
  pend(SLOT_COLORBY_PALETTE, (float)palette);
  pend(SLOT_COLORBY_SUBPALETTE, (float)component);
  return 1;
}

// An attribute keyword: the pending value.
static int attribute_keyword(const char *params, int cat_index, int kw_row, int id) {
  const Cmd_keyword_rec &row = Cmds_part[kw_row];
  char *answer = nullptr;
  // params goes in by address and may point to another text afterwards, so the code below must use
  // it and not an earlier copy.
  if (cmd_param_asked(&params, &answer, Cmd_no_value_entered) < 0) {
    Command_proc_err = 1;
    return -1;
  }
  int r = 1;
  // The special ids are tested before the row's type. description is of type 's' too but has no
  // word table, so it must be caught before the 's' branch looks its text up.
  if (id == 2) {
    r = viewport_visibility(params);
  } else if (id == 13 || id == 22) {
    int var = variable_id(params, id == 22);
    // The comma expression stores the value and then yields 1, so r is 1 on success and -1 after a
    // bad value.
    r = var == -2 ? bad_value(id) : (pend(slot_of_id(id), (float)var), 1);
  } else if (id == 39) {
    r = colour_by_palette(params);
  } else if (id == 45) {
    // The description field holds 49 characters; a longer one is cut.
    snprintf(Part_mod_desc, sizeof Part_mod_desc, "%s", params);
    // The flag, not the text, marks the description as changed, so an empty description counts as
    // a change too.
    Part_modchng_desc_flag = 1;
  } else if (row.type == 's') {
    int v = cmd_process_strparams(params, cat_index, kw_row);
    r = v < 0 ? bad_value(id) : (pend(slot_of_id(id), (float)v), 1);
  } else {
    // Room for three values, as the colorby_rgb rows take three parameters; the other rows that
    // come here use only the first.
    float values[3] = {0, 0, 0};
    if (cmd_process_params(cat_index, kw_row, params, values) < 0) {
      r = bad_value(id);
    } else if (id == 41) {
      // Red, green and blue lie in consecutive slots starting at SLOT_RGB_R.
      for (int k = 0; k < 3; k++) pend(SLOT_RGB_R + k, values[k]);
    } else {
      pend(slot_of_id(id), values[0]);
    }
  }
  // Released only after the last use of params, which may point into it.
  free(answer);
  return r;
}

// ---- selections --------------------------------------------------------------------------

static int select_numbers(const int *ids, int nids) {
  // All numbers are checked before the selection is set, so one bad number leaves the earlier
  // selection as it was.
  for (int k = 0; k < nids; k++)
    if (partxid_check(ids[k]) < 0) return fail("part: Invalid part id specified.");
  if (cmd_part_selection_set(nids, ids) < 0)
    return fail("Error allocating list of command processing parts.");
  return 1;
}

static int select_one(int entry) {
  // entry is a negative marker and not a part number: -1 is what modify_end takes as the default
  // attributes, and list_action refuses both -1 and -2.
  Cmd_part_wrking_defaulttype = 0;
  if (cmd_part_selection_set(1, &entry) < 0)
    return fail("Error allocating list of command processing parts.");
  return 1;
}

static int select_listed(bool current_case_only) {
  std::vector<int> list;
  const Top_parts top;
  for (int n = 0; n < Num_p_partlist; n++) {
    int number = 0, type = 0, c = 0, structured = 0;
    char name[PART_NAME_TEXT];
    if (top.get(n, &number, &type, name, &c, &structured) < 0) {
      fprintf(stderr, "part_list_updt(): Part internal # bad.\n");
      // A list row that cannot be read is reported on stderr and passed over; the rest are still
      // selected.
      continue;
    }
    if (!current_case_only || c == Case_num) list.push_back(number);
  }
  Cmd_part_wrking_defaulttype = 0;
  // An empty list is set as well, without an error here. The next modify_end or list action then
  // finds no parts selected.
  if (cmd_part_selection_set((int)list.size(), list.data()) < 0)
    return fail("Error allocating list of command processing parts.");
  return 1;
}

static int select_main_list() {
  int count = 0, *internal = nullptr, *numbers = nullptr;
  // Both arrays belong to this function after the call and are freed here; only the part numbers
  // are used.
  part_selected_parts_windep(0, &count, &internal, &numbers);
  free(internal);
  int r = 1;
  if (count > 0 && numbers) {
    if (cmd_part_selection_set(count, numbers) < 0)
      r = fail("Error allocating command part list memory.");
  } else {
    // With nothing selected in the main list the selection becomes the default entry -1, so a
    // following modify block changes the defaults.
    r = select_one(-1) < 0 ? fail("Error allocating command part list memory.") : 1;
  }
  free(numbers);
  return r;
}

static bool listed(int number) {
  for (int n : Cmd_partname_list)
    if (n == number) return true;
  return false;
}

static int add_named(int number) {
  // Tested before the limit, so naming a listed part again succeeds even when the list is full. It
  // also keeps each part in the list once.
  if (listed(number)) return 1;
  if ((int)Cmd_partname_list.size() >= PART_NAME_LIST_MAX) {
    // Leaves the name block, so that the lines after the failure are read as keywords again.
    Cmd_partname_mode = 0;
    return fail("part: more than 5000 parts named in one part selection.");
  }
  Cmd_partname_list.push_back(number);
  return 1;
}

// A name that finds no part: the restored context file's map, else skipped
// or refused.
static int unmatched_name(const char *name) {
  static const char *const missing = "part: selection - Part doesn't exist.";
  // A held context map takes precedence over Cmd_select_allmatchingparts: a name that is not in
  // the map is then refused, not skipped.
  if (Context_old_partcnt > 0) {
    int count = 0;
    const int *mapped = nullptr;
    if (cmd_parteid_fromcontexttable(name, &count, &mapped) < 0) {
      Cmd_partname_mode = 0;
      return fail(missing);
    }
    // One old name may stand for several parts, and all of them join the selection.
    for (int k = 0; k < count; k++)
      if (add_named(mapped[k]) < 0) return -1;
    return 1;
  }
  if (Cmd_select_allmatchingparts) return 1;
  Cmd_partname_mode = 0;
  return fail(missing);
}

static int name_found(const char *name) {
  if (Cmd_select_allmatchingparts) {
    // One place for each loaded part, as all of them may bear the same name; the extra one keeps
    // the buffer from being empty when no part is loaded.
    std::vector<int> found((size_t)Num_p_loaded + 1);
    int n = return_allpartnum_given_description(name, found.data());
    // Only a negative count goes on to the context map. A count of 0 adds nothing and succeeds.
    if (n < 0) return unmatched_name(name);
    for (int k = 0; k < n; k++)
      if (add_named(found[k]) < 0) return -1;
    return 1;
  }
  int number = return_partnumforcase_given_description(name);
  return number < 0 ? unmatched_name(name) : add_named(number);
}

// Text after "??" shown in a message box: each backslash and the character
// after it become a blank and a line break.
static void show_question_line(const char *text) {
  std::string shown;
  for (const char *q = text; *q; q++) {
    // A backslash at the very end has no character after it and is shown as it stands.
    if (q[0] == '\\' && q[1]) {
      shown += " \n";
      q++;
    } else {
      shown += *q;
    }
  }
  screen_usermesg(shown.c_str(), 0, 5);
  cmd_playinterrupt();
}

// One line of quoted names inside a select_partname block.
static int name_line(const char *line) {
  while (*line == ' ' || *line == '\t') line++;
  // Must come before the search for quotes, or quoted words in a message would be looked up as
  // part names.
  if (line[0] == '?' && line[1] == '?') {
    show_question_line(line + 2);
    return 1;
  }
  const char *p = line;
  // Only text between quotes counts; what stands outside is passed over, so a blank line succeeds.
  // The line "wing" "tail" with both words quoted makes two lookups.
  while (*p) {
    while (*p && *p != '"') p++;
    if (!*p) break;
    const char *end = strchr(p + 1, '"');
    // Names completed earlier on this line are in the list by now, but leaving the block means
    // that they are not made the selection here.
    if (!end) {
      Cmd_partname_mode = 0;
      return fail("part: missing \" in part selection name.");
    }
    std::string name(p + 1, end);
    if (name_found(name.c_str()) < 0) return -1;
    p = end + 1;
  }
  return 1;
}

// ---- actions ---------------------------------------------------------------------------

static int modify_end() {
  // Cleared before the checks, so the block is over even when the line fails.
  Cmd_partbatchmod_mode = 0;
  if (Cmd_part_wrking_cnt <= 0 || !Cmd_part_wrking_extnumber)
    return fail("No parts selected to modify attributes.");
  // -1 as the first entry stands for the default attributes. Only then does the default type
  // count; for real parts type is 0.
  int first = Cmd_part_wrking_extnumber[0];
  int deflt = first == -1 ? 1 : 0;
  int type = deflt ? Cmd_part_wrking_defaulttype : 0;
  // Node ranges gathered by "model:" lines inside the block are checked
  // before anything reaches a server.
  if (type == PART_MODEL && !model_command_ranges_acceptable()) {
    // Without this the refused values would still be flagged for a later modify_end that has no
    // modify_begin before it.
    part_clear_chngflags(Part_modchng_flags);
    return fail(nullptr);
  }
  part_apply(PART_SRC_COMMAND, type, deflt, Part_mod_attr, Part_modchng_flags, Part_mod_desc,
             Part_modchng_desc_flag, Part_mod_subsetdesc, Cmd_part_wrking_cnt,
             Cmd_part_wrking_extnumber, 0, 1);
  // Keeps the description from being applied again by a later modify_end.
  Part_modchng_desc_flag = 0;
  // The result of part_apply is not looked at; a failure inside it shows only through
  // Command_proc_err.
  return Command_proc_err ? -1 : 1;
}

static const char *const Cut_split_refusal =
    "Part cut now creates two parts and leaves the original part as the parent.  This allows "
    "changing time steps with a cut part.  However, this causes old command files to break "
    "because the part number does not match.  You will have to recreate the rest of this "
    "command file from hand and resave it.";
static const char *const Cut_remove_refusal =
    "Part cut now creates a new part and leaves the original part as the parent.  This allows "
    "changing time steps with a cut part.  However, this causes old command files to break "
    "because the part number does not match.  You will have to recreate the rest of this "
    "command file from hand and resave it.";

// Cutting parts needs an engine this build does not have.
static int unavailable(const char *keyword) {
  char msg[96];
  snprintf(msg, sizeof msg, "part: %s is not available in this build.", keyword);
  return fail(msg);
}

static int group_result(int r) {
  // part_group_report deals with the message, so the failure below adds none.
  if (r == PART_GROUP_DONE) return 1;
  part_group_report(r);
  return fail(nullptr);
}

// A keyword that makes parts of the selection (count numbers): refused when
// a case of them has no server, and what it made undone when a server
// stopped answering in it.  work's result, or -1 with Command_proc_err set.
template <typename Work>
static int making_parts(const char *keyword, int count, const int *numbers, Work work) {
  const std::string what = std::string("part: ") + keyword;
  // Asked before the mark and the work, so a refusal here leaves the part table untouched.
  if (!part_servers_present(what.c_str(), count, numbers)) return fail(nullptr);
  const Part_mark mark = part_mark();
  const int r = work();
  // A lost server overrides the result of work: even a 1 becomes a failure, because the new parts
  // were deleted. When work fails for another reason its result is returned and nothing is undone
  // here.
  if (part_undo_if_server_lost(mark, what.c_str())) return fail(nullptr);
  return r;
}

static int list_action(const char *keyword, const char *params, int id) {
  // Without a list the count is 0, and the tests below look at count before numbers[0], so a null
  // list is not read.
  const int count = Cmd_part_wrking_extnumber ? Cmd_part_wrking_cnt : 0;
  const int *numbers = Cmd_part_wrking_extnumber;
  if (id == 52 || id == 53) {
    // Files older than 6.1 get the explanation first, whether or not a cutter is installed or
    // parts are selected.
    if (Current_cmdfile_version < 6.1f)
      return fail(id == 52 ? Cut_split_refusal : Cut_remove_refusal);
    if (!Part_cutter) return unavailable(keyword);
    if (count <= 0 || numbers[0] < 0) return fail("No parts selected.");
    return making_parts(keyword, count, numbers, [&] {
      return part_cut(id == 53, count, numbers) < 0 ? (Command_proc_err = 1, -1) : 1;
    });
  }
  if (id == 51) {
    int n = 0;
    // Blanks on both sides are taken off, so "  12  " is read as the word "12".
    std::string word = params + strspn(params, " \t");
    while (!word.empty() && (word.back() == ' ' || word.back() == '\t')) word.pop_back();
    if (cmd_word_whole(CMD_CAT_PART, keyword, word, &n) < 0) return fail(nullptr);
    if (partxid_check(n) < 0 || n <= 0) return fail("update parts: Invalid part id specified.");
    return part_updt_parent(n, count, numbers, 1) < 0 ? (Command_proc_err = 1, -1) : 1;
  }
  // group needs a name, and its absence is reported before a missing selection.
  if (id == 65 && !params[0]) return fail("Part group name doesn't exist.");
  if (id == 67 || id == 68) {  // new viewports for the selected parts
    if (count <= 0 || numbers[0] < 0) return fail("No parts selected.");
    if (from_gui_new_part_in_new_viewport(numbers, count, id == 67) < 0)
      return fail(id == 67 ? "Could not create the new viewport." : "Could not create the new viewports.");
    return 1;
  }
  // Guards the actions below. A negative first entry is a default marker such as -1, which cannot
  // be copied, grouped or deleted.
  if (count <= 0 || numbers[0] < 0) return fail("No parts selected.");
  switch (id) {
    case 48:
      return making_parts(keyword, count, numbers, [&] {
        return part_copy(count, numbers) < 0 ? (Command_proc_err = 1, -1) : 1;
      });
    case 49: case 59:
      return making_parts(keyword, count, numbers,
                          [&] { return part_general_extract_merge(0, 1, id == 59); });
    case 50:
      part_delete_ends_interactive();
      return part_delete(count, numbers) < 0 ? (Command_proc_err = 1, -1) : 1;
    case 65:
      return making_parts(keyword, count, numbers,
                          [&] { return group_result(part_group(count, numbers, params)); });
    case 66: {
      // A result other than PART_GROUP_DONE is used as the number of the part that is not a group.
      int r = part_ungroup(count, numbers);
      if (r == PART_GROUP_DONE) return 1;
      char msg[80];
      snprintf(msg, sizeof msg, "Part %d is not a group.", r);
      return fail(msg);
    }
    default: return unavailable(keyword);
  }
}

int part_cmdproc(const char *line, const char *, const char *keyword, const char *params,
                 int cat_index, int kw_row, int id, const int *ids, int nids) {
  // The handlers read params without a null test (params[0], strspn), so a missing text becomes an
  // empty one.
  if (!params) params = "";
  // Inside a name block the whole line is needed, as the names are not keywords. Only
  // select_partname_end (63) gets past this test.
  if (Cmd_partname_mode == 1 && id != 63) return name_line(line ? line : keyword);
  // Cleared for each keyword line, because the test at the end turns a set flag into -1; one left
  // over would fail a good line.
  Command_proc_err = 0;
  int r = 1;
  switch (id) {
    // Accepted without action: the numbers of a selection are handled with select_end (47), and
    // modify_end (55) does the applying.
    case 46: case 58:
      break;
    case 47:
      r = select_numbers(ids, nids);
      break;
    case 56:
      r = select_one(-1);
      break;
    case 60:
      r = select_one(-2);
      break;
    case 61:
      r = select_main_list();
      break;
    case 69: case 70:
      r = select_listed(id == 70);
      break;
    case 64:
      if (part_select_mainlist_all_windep) part_select_mainlist_all_windep();
      break;
    case 62:
      Cmd_partname_mode = 1;
      Cmd_partname_list.clear();
      break;
    case 63:
      Cmd_partname_mode = 0;
      Cmd_part_wrking_defaulttype = 0;
      if (cmd_part_selection_set((int)Cmd_partname_list.size(), Cmd_partname_list.data()) < 0)
        r = fail("Error allocating list of command processing parts.");
      break;
    case 54: case 57:
      Cmd_partbatchmod_mode = 1;
      // Drops pending values left from an earlier block, so modify_end applies only what this
      // block sets.
      part_mod_clear();
      break;
    case 55:
      r = modify_end();
      break;
    case 48: case 49: case 50: case 51: case 52: case 53: case 59: case 65: case 66: case 67:
    case 68:
      r = list_action(keyword, params, id);
      break;
    default:
      // Tested first because attribute_keyword uses kw_row as an index into Cmds_part.
      if (kw_row < 0) {
        r = fail(nullptr);  // the line processor names the keyword
      } else if (id == 4 || id == 40 || id > 71 || id < 0) {
        // Ids 4 and 40 have table rows but no handling as lines of their own; the component of a
        // palette is set through colorby_palette. 71 is the highest id in the table.
        r = fail("Bad data passed to part_cmdproc()");
      } else {
        r = attribute_keyword(params, cat_index, kw_row, id);
      }
      break;
  }
  if (Command_proc_err) r = -1;
  return r;
}

// ---- recording and refresh ----------------------------------------------------------------

int part_cmdrec(int, int, const char *category, int slot, float *, float *newv, const char *,
                int *) {
  // Only the viewport visibility is recorded here; other slots return 0 at once, the same result
  // as after recording.
  if (slot != SLOT_VIEWPORT_VIS || !newv) return 0;
  int pattern = 0;
  viewport_vis_part_changed_pattern(&pattern, 0);
  int mask = (int)newv[SLOT_VIEWPORT_VIS];
  std::string on, off;
  for (int v = 0; v < MAX_VIEWPORTS; v++) {
    // Viewports not named in the last change, and those that do not exist, are left out. Pattern 5
    // with mask 1 gives an "on" line for viewport 1 and an "off" line for viewport 3, as bits
    // count from 0 and the lines from 1.
    if (!(pattern & (1 << v)) || !viewport_exists(v)) continue;
    std::string &list = (mask & (1 << v)) ? on : off;
    list += " " + std::to_string(v + 1);
  }
  char line[256];
  const char *cat = category ? category : "part:";
  if (!on.empty()) {
    snprintf(line, sizeof line, "%s %s on %s", cat, "viewport_vis", on.c_str());
    cmdrec(line);
  }
  if (!off.empty()) {
    snprintf(line, sizeof line, "%s %s off %s", cat, "viewport_vis", off.c_str());
    cmdrec(line);
  }
  return 0;
}

// The part dialogs serve every part-making category, so one refresh clears them all.
void part_ref(int) {
  part_refresh();
  // A category served by these dialogs needs its number here, or its refresh stays pending after
  // the shared one has run.
  static const int part_making[] = {2, 3, 4, 5, 6, 7, 9, 10, 11, 24, 45, 55, 56};
  for (int cat : part_making) cmd_clear_refresh(cat);
}

void part_refresh() {
  // Does nothing while no editor has installed its hook, so commands work without the dialogs.
  if (Part_apply_windep.editor_refresh) Part_apply_windep.editor_refresh();
}

void parts_install_commands() {
  cmd_category_install("part:", part_cmdproc, part_cmdproc, part_cmdrec, part_ref, Cmds_part);
  // Has no special recorder, unlike "part:", but shares its refresh, since both are served by the
  // same dialogs.
  cmd_category_install("model:", model_cmdproc, model_cmdproc, nullptr, part_ref, Cmds_model);
}
