// Palettes outside a run: the palette text file (one block of keyword
// lines per variable, written by save_palette and read back by
// restore_palette onto the variable of the same name), the archive
// section "function_view" with every palette record and the legend
// defaults, and the conversion of archives written before vectors had
// component palettes.  The option lists of the palette fields are shared
// with the "function:" commands.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "client/cmd_tables.h"

// Option lists of the palette fields (keyword, value; "" ends each list).
extern const Cmd_option_rec vartype[];       // scalar, vector, coordinate, time
extern const Cmd_option_rec fn_type[];       // continuous, banded, constant, pattern
extern const Cmd_option_rec fn_limit[];      // no, by_part_color, by_invisible, by_model_color
extern const Cmd_option_rec fn_scale[];      // linear, quadratic, logarithmic, exponential
extern const Cmd_option_rec fn_undefined[];  // by_part_color, by_invisible, by_model_color
// The keyword of value in an option list (its first row), or "" when none.
const char *fn_option_word(const Cmd_option_rec *list, int value);

// Writes the block of palette (key, 0), and for a vector those of its
// components 1..3, into the open file.  1, or -1 when there is no such
// palette ("save_palette: Couldn't get palette info for %d\n" on standard
// error).
int save_palette(FILE *fp, int key);
// Writes the blocks of the palettes keys, in their order, into path as a
// whole file (links followed, the mode kept; a directory, FIFO or device is
// refused and left alone).  1 once the file is in place, *unsaved counting
// the palettes that could not be written; -1 when the file cannot be made
// or written, with why the message naming it and what it is.
int save_palettes_file(const char *path, const std::vector<int> &keys, int *unsaved,
                       std::string *why);
// The refusal of a save with no palette to write, naming path: a file
// that holds nothing would restore nothing.
std::string palettes_file_empty_text(const char *path);
// Reads the whole palette file at path and checks every block, then
// applies each to the palette of the variable of its name (found through
// the context map when the table lacks it), rebuilding what each palette
// colours.  1 when the whole file was read; -1 after the error box, with
// nothing changed when the file is refused: a FIFO, device or directory, a
// file that is not text, one with a block that names no variable here or
// is damaged, one cut short (a block not ended in its values line, or a
// last values line without its end), and one that holds no block.
int restore_palette(const char *path);
// Reads the palette file at path and checks its form as restore_palette
// does, without looking for its variables (a context makes them active
// before it restores their palettes) and applying nothing: 1, or -1 after
// the error box.
int palette_file_check(const char *path);

#define FUNCTION_BKUP_VERSION 10.0f
// The archive section "function_view": modes 0 save, 2 restore, 4 reset,
// 5 scenario save, 6 scenario read; other modes do nothing.  1, or -1.
int function_bkup(FILE *fp, int mode);
// After an archive older than version 6.0175 was restored (archive_version
// is its version; 0 when none was): gives every vector magnitude palette
// its X, Y and Z palettes.  A component that exists already is left alone, so a second
// call changes nothing.
void initialize_vector_palettes_archive_of(double archive_version);
// The same with the version of the last archive restored; installed as the
// archive framework's post-restore step.
void initialize_vector_palettes_archive();
