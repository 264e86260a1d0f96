// The created-part road shared by the parts a case server computes as a
// whole (clips, IJK sweeps, isosurfaces and isovolumes, cuts, and the later
// server-made features): batches of parents by case and reference frame,
// new part numbers, "part info one", the client record of a new part, the
// batched ranges and geometry, results and display objects, the redraw and
// the newest-parts report.  The neighbours the road reaches go through
// Derived_road_calls, so that a wire test sees only its own requests.
//
// Wire (on the channel of the new part's case):
//   "part info one" (13 bytes)  int part number
//                               -> int status; unless -1, a name string
#pragma once

#include <string>
#include <vector>

#include "client/cmd_tables.h"
#include "model/part_table.h"

// The services of the parts, variables and drawing subsystems the road uses.
struct Derived_road_hooks {
  void (*many_parts_minmax)(int n, const int *numbers);
  int (*load_many_parts)(const int *numbers, int n);
  void (*get_results)(int n);
  void (*make_part)(int n);
  void (*make_part_solid)(int n);  // the solid object, when shaded display wants it
  void (*redraw)();                // one viewport: display_all, else viewports_display_all
  // Every viewport with its interactive extras (the interactive clip that
  // a slider moves): the viewport redraw, whatever the number of viewports.
  void (*redraw_viewports)();
  // The dependency pass around a re-creation request.
  void (*dependency_begin)(int n);
  void (*dependency_end)();
};
extern Derived_road_hooks Derived_road_calls;
// The entries as the program sets them (tests restore them).
extern const Derived_road_hooks Derived_road_real_calls;

// Makes case c current while it lives; the previous case comes back.
struct Derived_case_switch {
  int saved;
  explicit Derived_case_switch(int c);
  ~Derived_case_switch();
};

// The reference frame of part number n (its rounded slot 0), 0 without a record.
int derived_part_frame(int n);
// The part n stands for on a server: the part it is a copy of, else n.
int derived_server_part(int n);

// Parents expanded (groups replaced by their members, numbers without a
// record dropped), in list order.
std::vector<int> derived_expand(int count, const int *numbers);

// Takes from remaining, in list order, the parts of case c whose frame
// equals that of the first part taken; they leave remaining.  *frame gets
// that frame (0 when nothing was taken).
std::vector<int> derived_take_batch(std::vector<int> *remaining, int c, int *frame);

// Up to wanted free part numbers; fewer when the table runs out.
std::vector<int> derived_new_numbers(int wanted);
// The line printed when no part number is left.
void derived_no_number();

// "part info one" for part number on channel ch: the status (-1 also when
// the link fails) and, unless -1, the server's name cut to cut characters
// into name (room for cut + 1); name is left empty for -1.
int derived_part_info_one(int ch, int number, char *name, int cut);

// True when case c's server link failed (broken channel, or the server was
// lost): what was asked of it in a creation has not been answered.
bool derived_link_lost(int c);
// True when the link of any case of parts made (their cases in cases) failed.
bool derived_any_link_lost(const std::vector<int> &cases);

// Makes the record of part number in case c: name made unique within the
// case, type, the parents as its related parts, a copy of the 108 creation
// slots attr, then slot 0 = frame, and the case's viewport visibility.
// The record, or null when it could not be made.
Part_rec *derived_make_record(int number, const char *name, int type, int c,
                              const std::vector<int> &parents, const float *attr, int frame);

// Stores name as the part's name, made unique within its case.
void derived_name_part(int number, const char *name);

// The ranges of the parts made together, in one batched request.
void derived_ranges(const std::vector<int> &numbers);
// The geometry of the parts made together, in one batched request, then
// each one's results and display objects (derived_build_part); a part that
// came with nodes and no elements shows its nodes.
void derived_load_and_build(const std::vector<int> &numbers);

// Results and display objects of a part whose geometry came: its values,
// its line object and, with shaded display on and its hidden-surface slot
// set, its solid object (marked built).
void derived_build_part(int number);

// The redraw after a creation.
void derived_redraw();
// The redraw of a moved interactive clip: every viewport, the clip drawn in
// each (the window redraw of a single viewport leaves the clip out).
void derived_redraw_viewports();

// The extent of the parts (their records' extents, parts of unknown extent
// left out) as "x a to b, y c to d, z e to f", or "unknown" when none is known.
std::string derived_extent_text(const std::vector<int> &numbers);
// The warning of a tool that made the empty part number: "WARNING: <what>
// lies outside the model (extent ...): part N is empty.", the extent of the
// parts it was made from.
void derived_warn_outside(const char *what, int number);

// Reports the numbers as the newest created parts.
void derived_remember(const std::vector<int> &numbers);

// The dependency pass of a re-creation: begun for part n before the
// request, executed after it.
void derived_dependency_begin(int n);
void derived_dependency_end();

// The pending command-side change (Part_mod_attr, Part_modchng_flags) as the
// type's check routine sees it on each command-selected part (or the
// type's defaults): true when every one passes.  A refused change has its
// flags cleared.
bool derived_change_acceptable(int type, int (*check)(int slot, int *flags, float *values));

// The actions every creating category shares.  Each returns what its
// processor returns: 1, or -1 with Command_proc_err set after the message.
// "create": part_create of type from the command selection with the
// pending change over base, leaving collecting mode; the flags are cleared.
// list_mode 0 scrolls the main part list to the new parts, 2 leaves it.
int derived_cmd_create(int type, float *base, int list_mode = 0);
// "select_default": the type's defaults become the command selection
// (source and routine name the allocation report).
int derived_cmd_select_default(int type, const char *source, const char *routine);
// "begin": the pending change is emptied and collecting starts.
void derived_cmd_begin();
// After a setting keyword: nothing while collecting; else the change is
// checked (check) and applied to the command selection or the defaults,
// with the pending creation text (null: none).
int derived_cmd_apply(int type, int (*check)(int slot, int *flags, float *values),
                      const char *creation = nullptr);
// A checked change of the editor's working settings goes to the working
// parts at once while the editor is in immediate mode.
void derived_editor_apply();

// ---- the keywords and editor fields every creating category shares -------------------
// "variable": the variable named by params ("??" asks first) into pending
// slot 50, flagged: its id, -1 for "none", or the id of the variable a
// restored context file maps the name to.  1, or -1 with Command_proc_err
// set after the message.
int derived_cmd_variable(const char *params);
// The values of the line's row into count pending slots from slot, flagged;
// a value that does not convert gives message.  1, or -1 as above.
int derived_cmd_values(int cat_index, int kw_row, const char *params, int slot, int count,
                       const char *message);
// The option keyword of the line's row into pending slot, flagged; an
// unknown word gives message.  1, or -1 as above.
int derived_cmd_option(int cat_index, int kw_row, const char *params, int slot,
                       const char *message);
// The variable a creation would use (slot 50 of values when flagged, else
// of base): when it is -1 the message is shown and true returned.  A
// creation refused this way reaches neither a server nor the variable table.
bool derived_variable_missing(const float *base, const float *values, const int *flags,
                              const char *message);
// One edited field of a creation section: count values into the working
// settings from slot, flagged, checked with check(slot); a refused value
// leaves the working values as they were (the flags stay) and the section
// shows them again, so that the field refused shows the value held, not the
// one typed.  A change that passes goes to the working parts at once in
// immediate mode.  1, or 0 when refused.
struct Derived_section_hooks;
int derived_editor_store(int slot, int count, const float *values,
                         int (*check)(int slot, int *flags, float *values),
                         const Derived_section_hooks &section);

// What a feature's creation section of the detail editor shows.  The
// display-free logic fills and marks it through these; null entries do
// nothing until the Motif section is built.
struct Derived_section_hooks {
  void (*show)(const float *attr);         // the section's fields from the settings
  void (*unmark)(int slot);                // the field of slot loses its change mark
  void (*sensitive)(int control, int on);  // a control of the section (the feature's enum)
  void (*label)(int control, const char *text);
};
// The section's fields of the flagged slots among slots (n of them) lose
// their marks.
void derived_section_unmark(const Derived_section_hooks &h, const int *slots, int n,
                            const int *flags);
template <int N>
void derived_section_unmark(const Derived_section_hooks &h, const int (&slots)[N],
                            const int *flags) {
  derived_section_unmark(h, slots, N, flags);
}
// True while the detail editor applies every change at once.
bool derived_editor_immediate();

// A setting keyword of a creating category: its command id, the first of
// the count pending slots it sets, and the message of a bad value.  The
// row's type decides the conversion: 'v' a variable name, 's' an option
// word, else count values.
struct Derived_setting {
  int id, slot, count;
  const char *message;
};
// What the processor of a creating category needs besides its own
// keywords: the part type, its keyword table, its settings, the command id
// of "create" ("select_default", "begin" and "end" follow it), the check,
// the names the allocation report gives and the refusal of other ids.
struct Derived_category {
  int type;
  const Cmd_keyword_rec *table;
  const Derived_setting *settings;
  int nsettings;
  int create_id;
  int (*check)(int slot, int *flags, float *values);
  const char *source, *routine;
  const char *bad_data;     // "Bad data passed to <routine>()"
  bool placeholder_illegal; // a placeholder row's keyword counts as unknown
  int create_list_mode = 0; // the main list after "create" (see derived_cmd_create)
};
// The keywords a creating category shares: its settings and its four
// actions; an unknown keyword is "Illegal command.", any other id is
// refused with c.bad_data.  1, or -1 with Command_proc_err set after the
// message.
int derived_category_cmdproc(const Derived_category &c, const char *params, int cat_index,
                             int kw_row, int id);

// The create routine of a creating part type around its engine.  Before:
// a creation without a variable is refused (no_variable), else the flagged
// values are merged into base and, from a dialog, recorded; false when
// refused (Part_create_error set).  After, with the engine's result: below
// 0 shows failure (when given) and sets Part_create_error; otherwise the
// section's change marks go (clear) unless the editor is in immediate mode.
bool derived_create_begin(int type, float *base, float *values, const char *desc,
                          const char *creation, int *flags, int from_command,
                          const char *no_variable);
void derived_create_end(int result, const char *failure, void (*clear)(float *attr, int *flags),
                        float *base, int *flags);
