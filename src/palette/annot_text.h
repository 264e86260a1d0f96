// The logic of the text annotation dialog: its Text field and the lists
// of its special-string panels filled from the current state, the code of
// a special string built from the panels' selections and inserted into the
// Text field, a new text made from the field, and the selected texts given
// the field's text.  The dialog's widgets are reached only through
// Annot_text_windep, which the dialog fills when it is built.
#pragma once

// Lists of the special-string panels.
enum Annot_text_list {
  ANNOT_TEXT_CVAR_LIST = 0,        // "Constant Variables"
  ANNOT_TEXT_CVARFORMAT_LIST = 1,  // the constants' "Number Format"
  ANNOT_TEXT_FILEVAR_LIST = 2,     // "Variable(s)" of the variable header
  ANNOT_TEXT_PART_LIST = 3,        // "Part(s)"
  ANNOT_TEXT_PARTFORMAT_LIST = 4,  // the parts' "Number Format"
  ANNOT_TEXT_LISTS = 5,
};

// What the logic asks of the dialog; a null entry: the dialog is not built
// (nothing is shown, nothing selected, the Text field empty).
struct Annot_text_windep_hooks {
  int (*shown)();                       // 1 while the dialog exists and is shown
  const char *(*field)();               // the Text field's text
  void (*set_field)(const char *text);  // replaces the Text field's text
  // Inserts at the Text field's insertion point and moves the point behind it.
  void (*insert)(const char *text);
  // Empties a list, then fills it with count rows.
  void (*fill_list)(int list, const char *const *rows, int count);
  // Empties a format list, then fills it with one row per Number_formats row.
  void (*fill_format_list)(int list);
  // The number of selected rows of a list and the first one's position from 0.
  int (*selected)(int list, int *position);
  int (*geom_line1)();  // 1 while "Geometry File Header Line 1" is set
};
extern Annot_text_windep_hooks Annot_text_windep;

// The kind of the special string chosen last (Annot_text_codes' kinds), 0
// at start; Insert inserts that kind.
extern int Annot_textcode_cursel;

// While the dialog is shown: the raw text of the one selected text into the
// Text field (else empties it), then the panel of Annot_textcode_cursel.
void annot_text_init();
// Fills the panel of a kind and makes it the current kind: 0 constants, 3
// the variable header, 4 and 5 parts; the other kinds have nothing to fill.
void annot_textcode_refreshattr(int kind);
void annot_textcodeconst_init();
void annot_textcodefilegeoh_init();
void annot_textcodefilevarh_init();
void annot_textcodepvalu_init();
// Builds the special string of a kind from the panels' selections and
// inserts it into the Text field.  1, or -1 after the message (nothing
// inserted).
int annot_text_insert(int kind);
// The row of Annot_text_codes holding the kind, or -1.
int annot_codeindex_from_codetype(int kind);
// A new text from the Text field, recorded as "text: new_text".  1, or -1
// after the message.
int annot_text_new();
// The selected texts take the Text field's text (codes expanded again,
// attributes kept), recorded as "text: change_text".  1, or -1 after the
// message.
int annot_text_chng();
