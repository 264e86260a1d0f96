// The image output driver of every row of the format table, and the two
// switches the Print/Save Image dialog and the "file:" keywords use: print
// colours (white backgrounds, near-white foregrounds black) and
// plotters-only.
#pragma once

// Saves and/or prints the graphics window with the current settings, the
// file named prefix plus the format's extension (movies: the recorders add
// it).  code is the table row's format code (the settings decide).  1 done
// or nothing to do, -1 when the silent file check or the writer failed; the
// settings hold prefix again afterwards.  Shows no message.
int output_drivers(int code, const char *prefix);
// 1 switches print colours on, 0 restores every saved colour.
void display_for_printer_output(int on);
// 1 leaves only the plotters visible, 0 restores.
void display_printing_plotters_only(int on);
// The state of the two switches.
int printer_colors_on();
int plotters_only_on();
