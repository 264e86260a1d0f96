// The iso logic's side of the detail editor's isosurface section: filling
// it from an attribute array (the init routine of the iso rows of
// Part_rout), the layout by type and the bound sensitivities by constraint,
// and clearing the changed marks of applied slots.  The Motif section is
// reached only through Iso_section_calls (null entries until it is built).
#pragma once

// Controls of the section, by the slot they edit.
enum {
  ISOW_COMPONENTS = 47,  // the creation-component fields (47..49)
  ISOW_VARIABLE = 50,    // the creation-variable frame
  ISOW_VALUE = 52,
  ISOW_DELTA = 53,
  ISOW_TYPE = 55,        // the type frame
  ISOW_MIN = 56,
  ISOW_MAX = 57,
  ISOW_CONSTRAINT = 58   // the constraint frame
};

struct Iso_section_hooks {
  void (*set_text)(int control, const char *text);  // ISOW_VALUE, DELTA, MIN, MAX
  void (*set_menu)(int control, int value);         // ISOW_TYPE, ISOW_CONSTRAINT; no callback
  void (*mark)(int control, int on);
  // Isovolume: bounds and constraint shown, value hidden; isosurface the reverse.
  void (*layout)(int isovolume);
  void (*bounds_sensitive)(int min, int max);
};
extern Iso_section_hooks Iso_section_calls;

// The iso rows of Part_rout: fill the section, clear the flagged slots' marks.
void iso_parts_init(float *attr, char *desc);
void iso_clear_changeindicators(float *attr, int *flags);
// Layout by type (0 isosurface, 1 isovolume) and bound sensitivity by
// constraint (13 low: minimum, 12 high: maximum, 14 band: both); a
// non-zero skip does nothing.
void iso_type_sens(int type, int skip);
void iso_constraint_sens(int constraint, int skip);
// The section's edits: a value field (52, 53), both bounds, a menu
// (55 type, 58 constraint); marked outside immediate mode, then stored
// through iso_createattr_apply.
void iso_text_chng(int slot, float value);
void iso_constrainttext_chng(float min, float max);
void iso_menu_chng(int slot, int value);
