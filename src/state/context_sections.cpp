// The section writers of the context file (see context.h). Each reads one
// area through its owner's accessors and records it as command lines; none
// changes the session. They run while the writer holds the context file
// open and recording on, so every line goes into the file.
#include <sys/stat.h>

#include <array>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "anim/soltime.h"
#include "anim/timeset.h"
#include "base/real_text.h"
#include "base/screen.h"
#include "client/command_dlog.h"
#include "flow/anim_trace.h"
#include "interact/tool_feedback.h"
#include "model/annotation.h"
#include "model/display_toggles.h"
#include "model/frames.h"
#include "model/palette.h"
#include "model/solution_time.h"
#include "model/time_steps.h"
#include "model/tools.h"
#include "model/variables.h"
#include "model/viewports.h"
#include "palette/annotate.h"
#include "palette/fncedt_dlog.h"
#include "query/probe.h"
#include "query/probe_cmds.h"
#include "render/disobj.h"
#include "render/display_toggles.h"
#include "render/glyphs.h"
#include "state/context.h"
#include "variables/var_time.h"
#include "variables/variables.h"
#include "view/viewp_cmdproc.h"
#include "view/viewport_select.h"
#include "view/viewports.h"

// rec_all_attrs reads this many floats from the front of the probe's attribute array, so it has to
// stay within IQ_ATTRIBUTES.
#define IQ_RECORDED 24  // probe attributes a context records

void context_rec(const char *fmt, ...) {
  char line[1024];
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(line, sizeof line, fmt, ap);
  va_end(ap);
  cmdrec(line);
}

// Any nonzero toggle counts as on, not just 1.
static const char *on_off(int v) { return v ? On : Off; }

// The list ends at the entry whose keyword is empty, so a table passed here must have one. The
// first entry with the value wins; a value in none of them is written as "undefined".
static const char *option_word(const Cmd_option_rec *list, int value) {
  for (int i = 0; list[i].keyword[0]; i++)
    if (list[i].value == value) return list[i].keyword;
  return "undefined";
}

// Records count attributes of a category, every one flagged as changed,
// bounded by the rows of the category's keyword table.
static void rec_all_attrs(const char *category, const float *values, int count,
                          const int *skip = nullptr) {
  // A category that is not found records nothing and reports nothing.
  int cat = cmd_find_category(category);
  if (cat < 0) return;
  int rows = cmd_keyword_count(Cmds_cat[cat].keywords);
  // The caller's count and the keyword table can differ in length; the shorter one wins, so 20
  // values against 18 rows record 18.
  if (count > rows) count = rows;
  if (count <= 0) return;
  // Both copies hold the same values, so the flags below, not a difference between the two, mark
  // what is to be recorded.
  std::vector<float> saved(values, values + count), now(values, values + count);
  std::vector<int> flags(count, 1);
  // skip is a list of attribute indices ended by a negative one. Without that end the loop would
  // run past the array; an index beyond the bounded count is ignored.
  for (int k = 0; skip && skip[k] >= 0; k++)
    if (skip[k] < count) flags[skip[k]] = 0;
  cmd_setrec_at(saved.data(), now.data(), count, cat, flags.data(), 1);
}

// ---- solution time -------------------------------------------------------------------------

int save_context_solutiontime() {
  // The owner's recorders write the two settings, each given its own value,
  // so saving changes neither.
  soltime_type_mod(Soltime_timtype);
  soltime_timeas_mod(Soltime_showtype);
  int cycles = 1;
  // The closing 0 asks for the current value, as it does in the other combined get-and-set calls
  // of this section.
  number_time_cycles(&cycles, 0);
  context_rec("%s %s %d", "solution_time:", "#_of_cycles", cycles);
  int begstep = 0, endstep = 0;
  float begtime = 0, curstep = 0, curtime = 0, endtime = 0;
  soltime_timevals(0, 0, &begstep, &begtime, &curstep, &curtime, &endstep, &endtime);
  // Only the form shown now is recorded, times or steps. The two ends of the range go before the
  // current value, so on replay the range is already set when the current value arrives.
  if (Soltime_showtype == 1) {
    context_rec("%s %s %s", "solution_time:", "begin_simtime", real_text(begtime, "%f").c);
    context_rec("%s %s %s", "solution_time:", "end_simtime", real_text(endtime, "%f").c);
    context_rec("%s %s %s", "solution_time:", "current_simtime", real_text(curtime, "%f").c);
  } else {
    context_rec("%s %s %d", "solution_time:", "begin_step", begstep);
    context_rec("%s %s %d", "solution_time:", "end_step", endstep);
    // The current step is a float, unlike the whole begin and end steps, so it is not written with
    // %d: a place between two steps would be lost.
    context_rec("%s %s %s", "solution_time:", "current_step", real_text(curstep, "%f").c);
  }
  context_rec("%s %s", "solution_time:", "update_to_current");
  // With a single time step there is nothing to advance through, and no increment line is written.
  if (Time_tot_steps > 1) soltime_update_increment(Soltime_increment, 0);
  const int sets = timeset_getcnt();
  for (int n = 0; n < sets; n++) {
    // defn receives three option values as floats, for the left, between and right rules. They are
    // cast to int and turned into keywords through Cmd_tsdefn. The other arrays only receive
    // results that are not recorded.
    float defn[3] = {0, 0, 0};
    char name[256] = "";
    int left[5], between[5], right[5], case_index = 0;
    if (timeset_partialattributes(n, defn, name, left, between, right, &case_index, 0) < 0) {
      disperr("Error getting timeset descriptions.");
      // The lines recorded so far stay in the context file, and save_context_file goes on to the
      // next section whatever is returned here.
      return -1;
    }
    // Timesets are counted from 0 here and from 1 in the command, so set 0 is selected as 1. The
    // selection goes first because the three rule lines after it carry no number of their own.
    context_rec("%s %s %d", "solution_time:", "timeset_select", n + 1);
    context_rec("%s %s %s", "solution_time:", "timeset_leftof",
                option_word(Cmd_tsdefn, (int)defn[0]));
    context_rec("%s %s %s", "solution_time:", "timeset_between",
                option_word(Cmd_tsdefn, (int)defn[1]));
    context_rec("%s %s %s", "solution_time:", "timeset_rightof",
                option_word(Cmd_tsdefn, (int)defn[2]));
  }
  return 1;
}

// ---- extended CFD variables ----------------------------------------------------------------

// The name of the variable with that id into name; false when none has it.
static bool variable_name(int id, char *name, size_t size) {
  for (int r = 0; r < Var_avail_cnt; r++)
    if (Variables[r].id == id) {
      // The copy is bounded by size, so callers pass the size of their own buffer, VAR_NAME_TEXT
      // in this file.
      snprintf(name, size, "%s", Variables[r].name);
      return true;
    }
  // name is left as it was, so callers must not use it after false.
  return false;
}

void save_context_extcfdvariables() {
  int density = -1, energy = -1, ratio = -1, momentum = -1, velocity = -1;
  float mach = 0, gas = 0, freedens = 0, freesound = 0, density_const = 1, ratio_const = 1.4f;
  // Each of the five ids stays -1 when no variable is assigned. Density and the ratio of specific
  // heats also have a constant, which serves when the id is -1 or no longer matches a variable.
  plot3d_extended_variables(&density, &energy, &ratio, &momentum, &velocity, &mach, &gas, &freedens,
                            &freesound, &density_const, &ratio_const, 0);
  char name[VAR_NAME_TEXT];
  const char *cat = "varextcfd:";
  context_rec("%s %s", cat, "modify_begin");
  // A setting whose variable is gone is written as its constant.
  if (density != -1 && variable_name(density, name, sizeof name))
    context_rec("%s %s %s", cat, "density", name);
  else
    context_rec("%s %s %s", cat, "density", real_text(density_const, "%f").c);
  // Total energy, momentum and velocity have no constant to fall back on, so without a variable
  // their line is left out altogether.
  if (energy != -1 && variable_name(energy, name, sizeof name))
    context_rec("%s %s %s", cat, "total_energy", name);
  if (ratio != -1 && variable_name(ratio, name, sizeof name))
    context_rec("%s %s %s", cat, "ratio_of_spec_heat", name);
  else
    context_rec("%s %s %s", cat, "ratio_of_spec_heat", real_text(ratio_const, "%f").c);
  if (momentum != -1 && variable_name(momentum, name, sizeof name))
    context_rec("%s %s %s", cat, "momentum", name);
  if (velocity != -1 && variable_name(velocity, name, sizeof name))
    context_rec("%s %s %s", cat, "velocity", name);
  context_rec("%s %s %s", cat, "freestream_mach", real_text(mach, "%f").c);
  context_rec("%s %s %s", cat, "gas_constant", real_text(gas, "%f").c);
  context_rec("%s %s %s", cat, "freestream_density", real_text(freedens, "%f").c);
  context_rec("%s %s %s", cat, "freestream_speed_sound", real_text(freesound, "%f").c);
  // The block opened by modify_begin ends here; show_extended is a separate switch and is recorded
  // outside it.
  context_rec("%s %s", cat, "modify_end");
  int state = 0;
  extended_plot3d_functions_state(&state, 0);
  context_rec("%s %s %s", cat, "show_extended", on_off(state));
}

// ---- tools -----------------------------------------------------------------------------------

static void rec_point(const char *keyword, const float p[3]) {
  context_rec("%s %s %s %s %s", "view_transf:", keyword, real_text(p[0], "%f").c,
              real_text(p[1], "%f").c, real_text(p[2], "%f").c);
}

// k counts from 1, as the command does, while the callers' arrays count from 0.
static void rec_numbered_point(const char *keyword, int k, const float p[3]) {
  context_rec("%s %s %d %s %s %s", "view_transf:", keyword, k, real_text(p[0], "%f").c,
              real_text(p[1], "%f").c, real_text(p[2], "%f").c);
}

// The point, corner, origin and axis lines are read back in the selected
// frame, which the view file restored before them selects again: they are
// written in that frame's coordinates, so that a frame with an origin of its
// own does not move the tools on every restore.  The end-point lines of the
// quadric tools are global coordinates.
void save_context_tools() {
  int frame = 0;
  get_current_frame_selected(&frame);
  float cursor[3], line[6], plane[9], coef[4];
  // line holds two points and plane three corners, packed as x, y, z. Corner k starts at plane + 3
  // * k, so the third is plane[6] to plane[8] and is written as "plane 3". The plane's
  // coefficients are fetched too but not recorded.
  getfdbk(frame, cursor, line, plane, coef);
  rec_point("cursor", cursor);
  rec_numbered_point("line", 1, line);
  rec_numbered_point("line", 2, line + 3);
  for (int k = 0; k < 3; k++) rec_numbered_point("plane", k + 1, plane + 3 * k);

  // The loop index t ties together this table, Sizes and the switch below, so a new tool has to
  // take the same place in each.
  static const char *const Names[] = {"cylinder", "sphere", "cone", "revolution"};
  // Three entries only: the revolution tool has a list of points in place of a single size, and
  // the t < 3 test below keeps the index in range.
  static const char *const Sizes[] = {"radius", "radius", "angle"};
  for (int t = 0; t < 4; t++) {
    float origin[3] = {0, 0, 0}, axis[3] = {0, 0, 1}, size = 0;
    float radii[REVTOOL_POINTS] = {0}, dist[REVTOOL_POINTS] = {0};
    int count = 0;
    // This call numbers the tools from 2: cylinder 2, sphere 3, cone 4, revolution 5.
    // save_context_quadric uses another numbering, where the cylinder is 1.
    getfdbk_curve_tool(frame, origin, axis, &size, radii, dist, &count, t + 2);
    float p1[3] = {0, 0, 0}, p2[3] = {0, 0, 0};
    // The end points come from each tool's own position call; the results not wanted here are
    // passed as null.
    switch (t) {
      case 0:
        cylinder_position(p1, p2, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0);
        break;
      case 1:
        sphere_position(p1, p2, nullptr, nullptr, nullptr, 0, 0, 0);
        break;
      case 2:
        cone_position(p1, p2, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0);
        break;
      default:
        get_revtool_endpoints(p1, p2);
        break;
    }
    // The global end points go before the origin, axis and size, so on replay the lines in frame
    // coordinates are the last to set the tool.
    rec_numbered_point(Names[t], 1, p1);
    rec_numbered_point(Names[t], 2, p2);
    context_rec("%s %s_%s %s %s %s", "view_transf:", Names[t], "origin",
                real_text(origin[0], "%f").c, real_text(origin[1], "%f").c,
                real_text(origin[2], "%f").c);
    context_rec("%s %s_%s %s %s %s", "view_transf:", Names[t], "axis", real_text(axis[0], "%f").c,
                real_text(axis[1], "%f").c, real_text(axis[2], "%f").c);
    if (t < 3) {
      context_rec("%s %s_%s %s", "view_transf:", Names[t], Sizes[t], real_text(size, "%f").c);
    } else {
      context_rec("%s %s %d", "view_transf:", "revolution_#_of_points", count);
      // The loop stops at the size of the two arrays even if count is larger. Each line gives the
      // distance first and then the radius, the reverse of the order in which getfdbk_curve_tool
      // returns them.
      for (int i = 0; i < count && i < REVTOOL_POINTS; i++)
        context_rec("%s %s %d %s %s", "view_transf:", "revolution_point", i + 1,
                    real_text(dist[i], "%f").c, real_text(radii[i], "%f").c);
    }
  }
}

// ---- global view, annotation and tool settings ------------------------------------------------

void save_context_globals() {
  context_rec("%s %s %s", "view:", "hidden_surface", on_off(Solidt));
  // The On line has to carry the three colour components as well, so the colours are fetched only
  // in this branch; the Off line is the bare word.
  if (Hlinet) {
    float r = 0, g = 0, b = 0;
    int specified = 0;
    hidden_line_colors(&r, &g, &b, &specified, 0);
    context_rec("%s %s %s %s %s %s", "view:", "hidden_line", On, real_text(r, "%.4e").c,
                real_text(g, "%.4e").c, real_text(b, "%.4e").c);
  } else {
    context_rec("%s %s %s", "view:", "hidden_line", Off);
  }
  context_rec("%s %s %s", "view:", "perspective", on_off(Person));
  context_rec("%s %s %s", "view:", "static_lighting", on_off(Software_light));
  context_rec("%s %s %s", "view:", "clipping", on_off(Plane_clipp_toggle));
  // This toggle is kept behind box_toggle rather than in a global, and the 0 reads it without
  // changing it.
  int fast = 0;
  box_toggle(&fast, 0);
  context_rec("%s %s %s", "view:", "fast_display", on_off(fast));
  context_rec("%s %s %s", "annotation:", "text_display", on_off(Txttog));
  context_rec("%s %s %s", "annotation:", "axis_model", on_off(Axiso3));
  context_rec("%s %s %s", "annotation:", "axis_global", on_off(Axiso2));
  context_rec("%s %s %s", "annotation:", "axis_local", on_off(Axiso1));
  context_rec("%s %s %s", "annotation:", "node_labeling", on_off(Labnod));
  context_rec("%s %s %s", "annotation:", "element_labeling", on_off(Labele));
  context_rec("%s %s %s", "annotation:", "legend", on_off(Legenf));
  context_rec("%s %s %s", "tools:", "cursor", on_off(Curson));
  context_rec("%s %s %s", "tools:", "line", on_off(Lineon));
  // Two flags make three words: Plane_solid counts only while the plane is shown.
  context_rec("%s %s %s", "tools:", "plane", !Planon ? Off : Plane_solid ? "filled" : "line");
  // Kept apart because save_context_file records this line a second time when cut pieces have
  // moved the tools.
  save_context_quadric();
}

void save_context_quadric() {
  static const char *const Quadrics[] = {"none", "cylinder", "sphere", "cone", "revolution"};
  // The value indexes Quadrics directly, so anything outside 0 to 4 is written as "none". A value
  // of 3 gives "cone".
  int q = Curve_clip_tool >= 0 && Curve_clip_tool <= 4 ? Curve_clip_tool : 0;
  context_rec("%s %s %s", "tools:", "quadric", Quadrics[q]);
}

// ---- viewports -------------------------------------------------------------------------------

// The new number of each existing viewport (0, 1, 2 ... in slot order), -1
// for the others; the count of existing ones.
static int viewport_numbers(int numbers[MAX_VIEWPORTS]) {
  int n = 0;
  // Deleted viewports leave gaps in the slots, and the file closes them up: slots 0, 2 and 5
  // become 0, 1 and 2. Both callers below use this same numbering, so the viewport lines and the
  // case visibility line agree.
  for (int v = 0; v < MAX_VIEWPORTS; v++) numbers[v] = viewport_exists(v) ? n++ : -1;
  return n;
}

void save_context_viewports() {
  int numbers[MAX_VIEWPORTS];
  viewport_numbers(numbers);
  const int cat = viewp_category();
  for (int v = 0; v < MAX_VIEWPORTS; v++) {
    if (numbers[v] < 0) continue;
    // Slot 0 gets no creation line; it is only selected and given its attributes.
    if (v != 0) context_rec("%s %s %d", "viewport:", "new_or_mod", numbers[v]);
    // The recorded selection uses the new number, while viewport_attributes below is asked by
    // slot. Mixing the two would give a viewport another one's attributes whenever there is a gap.
    viewp_rec_selitems(cat, VIEWP_SELECT_BEGIN, VIEWP_SELECT_END, 1, &numbers[v]);
    float attrs[VIEWPORT_ATTRS];
    char name[VIEWPORT_NAME_TEXT];
    viewport_attributes(v, attrs, name, 0, 0);
    viewp_rec_allattrs(attrs);
  }
  // A second pass, so that on replay every viewport has been made before the first is given its
  // place in the stack.
  for (int v = 0; v < MAX_VIEWPORTS; v++) {
    if (numbers[v] < 0) continue;
    viewp_rec_selitems(cat, VIEWP_SELECT_BEGIN, VIEWP_SELECT_END, 1, &numbers[v]);
    int position = -1;
    // A viewport whose position cannot be read loses only this line; the others are still
    // recorded.
    if (viewport_stacking_order(v, &position, 0) < 0)
      fprintf(stderr, "Error recording viewport stacking order - Ignored.\n");
    else
      context_rec("%s %s %d", "viewport:", "stacking_order", position);
  }
}

void save_context_caseviewpvis() {
  // Without an active current case the section keeps its title and has no line.
  if (Case_num < 0 || Case_num >= MAX_CASES || !Case_info[Case_num].active) return;
  int mask = 0;
  parts_visible_by_case(Case_num, &mask, 0);
  int numbers[MAX_VIEWPORTS];
  viewport_numbers(numbers);
  char line[160];
  snprintf(line, sizeof line, "%s %s", "case:", "viewports");
  for (int v = 0; v < MAX_VIEWPORTS; v++) {
    // The mask has one bit for each slot, not for each new number, so it is tested with v.
    if (numbers[v] < 0 || !(mask & (1 << v))) continue;
    size_t used = strlen(line);
    // The command counts viewports from 1. With slots 0, 2 and 5 in use and a mask of 36 (bits 2
    // and 5), the new numbers are 1 and 2 and the line reads "case: viewports 2 3".
    snprintf(line + used, sizeof line - used, " %d", numbers[v] + 1);
  }
  cmdrec(line);
}

// ---- traces, queries, probe ------------------------------------------------------------------

void save_context_traceanimation() {
  float a[ANIM_TRACE_SETTINGS];
  ani_trace_attribute(a, 0);
  // The head variable only counts while the heads are sized by one.
  static const int Head_size_by = 16, Head_variable = 17;
  // The -1 ends the list for rec_all_attrs. The list is passed only when the sizing attribute is
  // 0, and the head variable's line is then left out.
  const int skip_variable[] = {Head_variable, -1};
  rec_all_attrs("anim_traces:", a, ANIM_TRACE_SETTINGS,
                (int)a[Head_size_by] == 0 ? skip_variable : nullptr);
}

void save_context_queryplotter() {
  if (Context_calls.queryplotter) Context_calls.queryplotter();
}

// The probe's settings and variable, then its entries where they were taken, so that
// their markers and labels show again: each one probed at the cursor's
// place moved there (a location line, which leaves the tool as it is),
// oldest first; then the action and the cursor's own place come back.
void save_context_probequery() {
  float a[IQ_ATTRIBUTES] = {};
  iq_attributes(a, 0);
  rec_all_attrs("query_interact:", a, IQ_RECORDED);
  // The variable by name (its row is not one of the numbers above).
  char name[VAR_NAME_TEXT];
  // A negative value means no variable is chosen. The attribute is a float, so it is rounded to
  // the nearest id before the lookup, and an id that no variable has any more writes no line.
  if (a[IQ_VARIABLE] >= 0 && variable_name((int)std::lround(a[IQ_VARIABLE]), name, sizeof name))
    context_rec("%s %s %s", "query_interact:", "variable", name);
  const int most = Iq_capacity > 0 ? Iq_capacity : 0;
  // One element more than the capacity, so that data() points at real storage even when the
  // capacity is 0.
  std::vector<int> action((size_t)most + 1);
  std::vector<std::array<float, 3>> xyz((size_t)most + 1);
  int count = 0;
  // The cast passes the vector of three-float arrays as the plain float[3] rows the call fills;
  // the results not needed are null.
  get_iq_stack_values(most, &count, action.data(), nullptr, nullptr,
                      reinterpret_cast<float(*)[3]>(xyz.data()), nullptr, nullptr, nullptr);
  bool probed = false;
  for (int e = 0; e < count; e++) {
    // Entries without a positive action are passed over, and do not count as probed.
    if (action[e] <= 0) continue;
    // Written once, before the first pick, so that each pick on replay probes at the cursor
    // whatever action was recorded above.
    if (!probed) context_rec("%s %s %s", "query_interact:", "query", "cursor");
    probed = true;
    // The location must come before its pick, which names no place itself.
    rec_point("cursor", xyz[e].data());
    context_rec("%s %s", "query_interact:", "pick");
  }
  // With nothing probed, neither the action nor the cursor was changed by the lines above, so
  // there is nothing to put back.
  if (!probed) return;
  context_rec("%s %s %s", "query_interact:", "query",
              option_word(Cmds_queryint[IQ_ACTION].options, (int)std::lround(a[IQ_ACTION])));
  float cursor[3], line[6], plane[9], coef[4];
  getfdbk(0, cursor, line, plane, coef);
  rec_point("cursor", cursor);
}

// ---- palettes, legends and annotation --------------------------------------------------------

static void rec_palette_selection(const Palette_rec *p) {
  cmdrec("legend: select_palette_begin");
  // Room for the name, a space, the component letter and the closing NUL.
  char line[PALETTE_NAME_LEN + 4];
  // A vector's palettes share one name and are told apart by component: component 2 is written as
  // the name followed by "y". A vector palette with a component outside 1 to 3 takes the plain
  // form below, which ends in a space.
  if (p->var_type == PAL_VAR_VECTOR && p->component >= 1 && p->component <= 3)
    snprintf(line, sizeof line, "%s %c", p->name, "xyz"[p->component - 1]);
  else
    snprintf(line, sizeof line, "%s ", p->name);
  cmdrec(line);
  cmdrec("legend: select_palette_end");
}

int context_annotation_write(const char *path, const char *restore_name, std::string *why) {
  // The palette file is written before any line is recorded, so a failure leaves the section with
  // its title alone.
  if (fncedt_save(1, path, 0, 1, why) < 0) return -1;
  // A companion with no palette in it is not restored: the restore of a
  // file that holds nothing fails.
  struct stat st;
  // The size is taken from path, the file just written; restore_name may not exist yet, since
  // save_context_file renames the file into place only at the end.
  if (stat(path, &st) == 0 && st.st_size > 0)
    context_rec("%s %s %s", "function:", "restore", restore_name);
  // The legend settings follow the restore line, so on replay they apply to palettes already read
  // back. Each palette is selected first because the legend lines do not name one.
  for (const Palette_rec *p = Colorpal; p; p = p->next) {
    rec_palette_selection(p);
    rec_all_attrs("legend:", p->legend.value, LEGEND_SETTINGS);
    context_rec("%s %s %s", "legend:", "format", p->format);
  }
  int ntext = 0, nline = 0, nlogo = 0;
  std::vector<int> texts(ANNOT_SLOTS), lines(ANNOT_SLOTS), logos(ANNOT_SLOTS);
  // The three lists receive slot indices and the counts tell how many entries are filled, so only
  // the first nlogo, ntext and nline entries are used.
  return_defined_annotate_items(&ntext, &nline, &nlogo, texts.data(), lines.data(), logos.data());
  const int logo_cat = cmd_find_category("logo:"), text_cat = cmd_find_category("text:"),
            line_cat = cmd_find_category("line:");
  // Items are renumbered from 0 in list order: logos in slots 3 and 7 are recorded as 0 and 1. The
  // slot finds the record, while k goes into the creation line and the selection.
  for (int k = 0; k < nlogo; k++) {
    const Annot_logo_rec &l = Annot_logos[logos[k]];
    context_rec("%s %s %d %s", "logo:", "new_or_mod_logo", k, l.file);
    annot_rec_selitems(logo_cat, 0, 0, 1, &k);
    rec_all_attrs("logo:", l.attr, LOGO_ATTRS);
  }
  for (int k = 0; k < ntext; k++) {
    const Annot_text_rec &t = Annot_texts[texts[k]];
    context_rec("%s %s %d %s", "text:", "new_or_mod_text", k, t.raw);
    // The item is selected by its new number before its attributes, which do not say which text
    // they belong to.
    annot_rec_selitems(text_cat, 0, 0, 1, &k);
    rec_all_attrs("text:", t.attr, TEXT_ATTRS);
  }
  for (int k = 0; k < nline; k++) {
    const Annot_line_rec &l = Annot_lines[lines[k]];
    context_rec("%s %s %d", "line:", "new_or_mod_line", k);
    annot_rec_selitems(line_cat, 0, 0, 1, &k);
    rec_all_attrs("line:", l.attr, LINE_ATTRS);
  }
  return 1;
}

int save_context_annotation(const char *name) {
  std::string palettes = std::string(name) + "_palettes";
  // Here the file is written directly under the name its restore line gives, with no temporary
  // name, and the reason for a failure is not passed back.
  return context_annotation_write(palettes.c_str(), palettes.c_str());
}
