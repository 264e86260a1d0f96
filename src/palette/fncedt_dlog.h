// The palette editor's logic: the palette section of the variables detail
// editor works on the palettes of the variables selected in its list, all
// at one component.  Every edit changes the working palette (function.h);
// "apply" copies the changed attributes into every selected palette,
// records them as "function:" lines and has the fringes rebuilt.  In
// immediate mode each edit applies at once.  Also: saving palettes to and
// restoring them from palette files, and the "function:" command category,
// which replays what the editor records.
#pragma once

#include <string>

#include "client/cmd_tables.h"

// ---- the editor's state ----------------------------------------------------------------
extern int *Fncedt_cur_pal;       // palette keys of the selected variables (heap), null = none
extern int Fncedt_cur_palcnt;     // their count
extern int Fncedt_cur_spal;       // component edited: 0 scalar or magnitude, 1..3 X, Y, Z
#define FNCEDT_FLAGS 16
extern int Fncedt_change_flags[FNCEDT_FLAGS];  // 1 = slot changed, not yet applied
// Slots of the change marks.
enum {
  FNC_SLOT_TYPE = 0,
  FNC_SLOT_SCALE = 1,
  FNC_SLOT_LIMIT = 2,
  FNC_SLOT_LEVELS = 3,
  FNC_SLOT_VALUES = 4,
  FNC_SLOT_COLORS = 5,
  FNC_SLOT_FORMAT = 12,
  FNC_SLOT_UNDEFINED = 15,
  FNC_CHECK_ALL = 16
};
// Immediate modification: 1 every edit applies at once (at start), 0 edits
// wait for apply.  The detail editor's switch sets it.
extern int Fncedt_immed_mode;

// The values of the editor's fields.  The palette section writes what the
// user typed before it calls an edit, and shows what the edits write back.
struct Fncedt_fields_rec {
  int advanced;          // 1 the advanced face, 0 the simple one
  int edit_level;        // "Edit Level" (from 1)
  int levels;            // "# of Levels" of the face shown
  float value;           // "Value"
  int interp_on;         // the "Interpolate To Level" toggle
  int interp_valid;      // 0 when its field is empty
  int interp_level;      // its number
  float rgb[3];          // red, green, blue fields
  float min, max;        // the simple face's "Min" and "Max"
  int scale_shown;       // entry the Scale option menu shows
  int component;         // the component toggle set (0 Magnitude, 1..3 X, Y, Z)
};
extern Fncedt_fields_rec Fncedt_fields;

// What the palette section does when the logic changed; palette/ui fills
// it when the section is built.  A null entry: nothing.
struct Fncedt_section_rec {
  void (*sensitive)(int on, int components_on);  // the form, the component toggles
  void (*fields_refresh)();                      // every field from Fncedt_fields
  void (*mark)(int slot, int on);                // change indication of a slot's field
};
extern Fncedt_section_rec Fncedt_section;

// ---- selection and edits ---------------------------------------------------------------
// The variable list's selection (table rows): loads the first palette into
// the working palette and records the selection unless no_record.
void fncedt_varpal_reinit(const int *rows, int count, int no_record);
// Copies palette (key, component) into the working palette; -1 after the
// error box when it cannot be read.
int fncedt_save_savvals(int key, int component);
// Type (slot 0), scale (1), limit fringes (2) or undefined display (15) chosen.
int fncedt_genattr_apply(int slot, int value, const char *text);
// "# of Levels" entered.
int fncedt_palfuncs_chng();
// The simple face's "Min" (is_minimum 1) or "Max" (0) entered.
int fncedt_palsimplelevval_chng(int is_minimum);
// "Value" entered for the edit level.
int fncedt_pallevval_chng();
// A colour entered for the edit level.
int fncedt_palgetcol_chng();
// Checks slot 0..15 of the working palette, or all with 16, and always the
// level order: 1 accepted, 0 refused (after the error box).
int fncedt_check_values(int slot);
// Copies the marked attributes (every one with force) of the working
// palette into the selected palettes, recording them unless no_record.
void fncedt_apply(int force, int no_record);
// "Apply Changes" of the detail editor (a widget callback's arguments).
void fncedt_apply(void *client, void *call);
// Marks slot changed; in immediate mode applies (recorded when record).
void fncedt_trigger_attrchng(int slot, int record);
void fncedt_clear_chngflags();
// Takes the change indications off the fields (nothing while immediate).
void fncedt_clear_changeindicators();

// ---- palette files ---------------------------------------------------------------------
// Saves the palettes of the selected (all 0) or of all active variables
// (all 1) into the file; quiet: no question, no message, no recording.
// 1 or -1 (also when not quiet and there was no palette to save: a file
// that holds nothing would restore nothing); why, when given, receives the
// refusal's text (the one shown when not quiet).
int fncedt_save(int all, const char *name, int ignored, int quiet, std::string *why = nullptr);
// Restores palettes from the file; 1, or -1 when it could not.
int fncedt_restore(const char *name);
// Okay routines of the File Selection dialog (palette/ui): save the
// selected or all palettes into, or restore palettes from, the file named
// in its field.
void fncedt_getfile_saveselpalettes();
void fncedt_getfile_saveallpalettes();
void fncedt_getfile_restorepalettes();

// ---- the "function:" category ----------------------------------------------------------
extern int Fncedt_cmd_key;         // palette key of the command selection; 0 none yet
extern int Fncedt_cmd_component;   // its component
extern int Fncedt_cmd_level;       // edit level of "edit_level" (from 1); 0 none yet
extern char Fncedt_cmd_varname[24];
extern int Cmd_funcbatchmod_mode;  // 1 between "modify_begin" and "modify_end"
extern const Cmd_keyword_rec Cmds_func[];
int fncedt_cmdproc(CMD_PROC_PARAMS);
void fncedt_ref(int cat_index);
// Palette key and variable type of the variable named name (through the
// context map when the table lacks it); 1, or -1.
int fncedt_getpalbyvarname(const char *name, int *key, int *var_type);
// The same for the part commands: component always 0.
int fncedt_getpalbyname(const char *name, int ignored, int *key, int *component);
