// Solution time: validating and applying the begin, current and end values
// the scene steps through (kept in model/solution_time.h), the step arrows,
// the time cycles, the "solution_time:" commands and the archive section
// "soltime interface".
#pragma once

#include <cstdio>

#include "client/cmd_tables.h"
#include "model/solution_time.h"

#define SOLTIME_BKUP_BYTES 40  // bytes of the "soltime interface" section

// Command ids of Cmds_soltime (fixed by the recorded lines).
enum Soltime_cmd_id {
  SOLTIME_BEGIN_SIMTIME = 0,
  SOLTIME_CURRENT_SIMTIME = 1,
  SOLTIME_END_SIMTIME = 2,
  SOLTIME_BEGIN_STEP = 3,
  SOLTIME_CURRENT_STEP = 4,
  SOLTIME_END_STEP = 5,
  SOLTIME_UPDATE_TYPE = 6,
  SOLTIME_UPDATE_TO_CURRENT = 7,
  SOLTIME_SHOW_AS = 8,
  SOLTIME_INCREMENT = 9,
  SOLTIME_ZOOMOUT = 10,
  SOLTIME_CYCLES = 11,
  SOLTIME_TIMESET_SELECT = 12,
  SOLTIME_TIMESET_LEFTOF = 13,
  SOLTIME_TIMESET_RIGHTOF = 14,
  SOLTIME_TIMESET_BETWEEN = 15,
  SOLTIME_TIMESET_UPDATE = 16,
  SOLTIME_ZOOMIN = 17,
};

extern const Cmd_option_rec Cmd_soltype[];  // "discrete" 0, "continuous" 1
extern const Cmd_option_rec Cmd_shotype[];  // "step" 0, "time" 1
extern const Cmd_option_rec Cmd_tsdefn[];   // "undefined" 0 .. "right" 4

// Validates a new current value (a step or a time, by Soltime_showtype) and
// stores it, widening the range to take it in; nothing is sent. 1, or -1
// after the refusal was shown.
int soltime_update_curtime(float value);
// Makes a new current value active on the servers and brings what depends
// on time up to date; from_command 1 records nothing. 1, or -1.
int soltime_update_time(float value, int from_command);
// Moves the current value one increment forward (+1) or back (-1); a move
// beyond the time line does nothing and says nothing.
void soltime_step(int direction);
// which 0 the begin, 1 the end of the range. 1, or -1.
int soltime_update_begendtime(int which, float value, int from_command);
int soltime_update_increment(float value, int from_command);
// Tells the servers the number of time cycles and reads the time line again.
int soltime_update_cycle(int cycles, int from_command);
// The range becomes the whole time line. 1, or -1.
int soltime_zoomout();
// Store the update type / show-as setting and record the change.
void soltime_type_mod(int update_type);
void soltime_timeas_mod(int show_as);
// The step of the time line a time snaps to (adjust_timestep), or -1.
int soltime_match_simt_to_step(float time);

// The time sets the rule commands act on: client indices, in the order given.
int soltime_timeset_selection(int *indices, int capacity);

// The processor and refresh function of "solution_time:".
int soltime_cmdproc(CMD_PROC_PARAMS);
void soltime_ref(int cat_index);

// The archive section "soltime interface": modes 0 save, 2 restore, 4
// reset. 1 or -1.
int soltime_bkup(FILE *fp, int mode);
