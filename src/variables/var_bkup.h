// The variables' archive section "variables frontend", constants files and
// the value of one constant from its server.
#pragma once

#include <cstdio>
#include <string>

#define VAR_BKUP_ROW_BYTES 3680  // one row of the variable table in the section
#define VAR_BKUP_HEAD_BYTES 156  // the section's words before the rows

// The working variable selection of the command language: variable ids.
extern int Cmd_var_wrking_cnt;         // ids in use
extern int *Cmd_var_wrking_extnumber;  // the ids, in the order given (heap, never released)
extern int Cmd_var_wrking_arraysize;   // capacity of the array in ids

// Mode 0 writes the section (the table, its computed definitions, the time
// line and the current time), mode 2 reads it back; other modes do
// nothing.  1, or -1 on a failed write, read or allocation (a failed read
// changes nothing).
int variables_bkup(FILE *fp, int mode);
// Writes the line of constant row r, ended by end: "name = value" with six
// decimals, or "name = not loaded" while the constant is inactive (the
// client has no value for it then).  False when the write fails.
bool write_constant_line(FILE *fp, int r, const char *end);
// Writes the line of every constant row (all) or of the constants among the
// n rows listed, each ended by "\n", as a whole file (links followed, the
// mode kept; a directory, FIFO or device refused); 1, or -1 when the file
// cannot be made or written, with why (when given) the message naming it.
int dump_constants_to_file(int all, int n, const int *rows, const char *file,
                           std::string *why = nullptr);
// Checks the constants to save (the command language's selection, or the
// rows selected in the available list), then writes the file and records
// the lines of a dialog save.  1, or -1 after the error box.
int var_save_constants(int all, const char *file, int from_command);
// Fetches constant id's value from its server ("load 1 constant"); 1, or 0
// when no case holds it or the server refuses.
int get_1_constant(int id);
