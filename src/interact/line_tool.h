// The line tool's placement by two picked surface points and its archive
// section "line_view".  The line's record is in model/tools.h, its drawing
// (tralin) in tool_records.h.
#pragma once

#include <cstdio>

// One pick of the two-point placement (first pick end 1): the second hit
// sets the line, moves a clip that follows it, refreshes the tool fields
// and records "view_transf: line 1 ..." and "line 2 ..." while recording;
// a hidden line is shown ("tools: line ON") after a hit or a miss.  A first
// point stays pending until the next hit.  1 when this step set the line.
int click_and_set_line();

// "line_view": the version 10.0, end 1, end 2, the midpoint and the tick
// size as eleven big-endian floats.  Mode 0 saves, 2 restores them exactly
// as stored (the version is not checked; the line's visibility is not part
// of it); other modes do nothing.  1, or -1 with "line_bkup:" and the
// system's error when the file falls short (the tool then stays as it was).
#define LINE_BKUP_BYTES 44
int line_bkup(FILE *fp, int mode);

// The form the tool sections share: the version 10.0 (without it when
// version is 0, for a later block of a section) and the n stored words (at
// most TOOL_BKUP_WORDS) that words reads (mode 0) and stores (mode 1) as
// they are; a block whose read fails is not stored.  Failures are reported
// with routine's name.
#define TOOL_BKUP_WORDS 24
int tool_words_bkup(FILE *fp, int mode, const char *routine, void (*words)(float *, int), int n,
                    int version = 1);
