// The number formats offered wherever a value is written for the user (the
// values of annotation text codes, legend labels, plot axes), the check and
// replacement of one of them, and the "format:" command category.
#pragma once

#include "client/cmd_tables.h"

#define NUMBER_FORMAT_LEN 12     // bytes of a format: at most 11 characters and the NUL
#define NUMBER_FORMAT_ROWS 10    // formats of the table, numbered 1..10 in commands
#define NUMBER_FORMAT_FIELD 13   // largest field width or precision of a format

enum { NUMFORMAT_FLOAT = 1, NUMFORMAT_INT = 2 };

struct Number_format_rec {
  int kind;                        // NUMFORMAT_FLOAT or NUMFORMAT_INT, for ever
  char format[NUMBER_FORMAT_LEN];  // printf format of one value; "" ends the table
};
// NUMBER_FORMAT_ROWS formats and the empty end row.
extern Number_format_rec Number_formats[NUMBER_FORMAT_ROWS + 1];

// Replaces row index (from 0) by format after checking it against the row's
// kind.  1 replaced (recorded as a "format:" line when from_command is 0),
// 0 refused with its message, -1 for a bad index with its message.
int numformat_modify_format(int index, const char *format, int from_command);
// Checks a format for one value of kind: 1 good; -3 not exactly one '%',
// -2 a field or precision outside 1..13 or more than one point, -1 a
// conversion letter not of the kind (valid_format's codes).
int numformat_check(const char *format, int kind);
// The kind of a format text through the table: the kind of the first row
// holding exactly that text, NUMFORMAT_FLOAT when none does.
int numformat_kind(const char *format);

// The sample a format list shows for row index (from 0): 1.0 written with a
// floating-point row's format, 1 with an integer row's; "" for a row past
// the table's end.
void numformat_sample(int index, char *buf, int size);

// Processor and refresh of "format:".
int format_cmdproc(CMD_PROC_PARAMS);
void format_ref(int cat_index);
