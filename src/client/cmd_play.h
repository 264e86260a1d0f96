// Command file playback: a command file is a "VERSION" line followed by
// command lines and a few control lines ("if (...)"/"endif", "play:",
// "interrupt:", "exit"/"quit"). cmdplay executes its lines one by one as the
// Command dialog's entry would, lets events run between lines so the user can
// interrupt, step, skip or continue, and plays nested files up to nine deep.
#pragma once

#include "client/version.h"

#define CMD_PLAY_MAXNEST 10     // nesting limit: at most CMD_PLAY_MAXNEST - 1 files open
#define CMD_PLAY_MAXLINE 327    // characters of one command file line
#define CMD_PLAY_MINVERSION 6.0f  // oldest command file version played

extern int Cmd_play_level;            // nesting level: 0 nothing plays, 1 the outermost file
#define CMD_RUNNING_VERSION (QUIVANE_VERSION_FLOAT + 0.0001f)  // version of typed and driven lines

// The version the line that runs now was written for (+0.0001): the
// VERSION line of the file that plays it (5.0 without one), else the
// running version; lines after a nested file are again of their own file's.
extern float Current_cmdfile_version;
extern int Cmd_play_continue_flag;    // 1 while playback runs, 0 while paused or stopped
extern int Cmd_play_step_flag;        // 1 = execute one line, then pause again (Step, Skip)
extern int Cmd_play_skip_flag;        // 1 = skip the next line, or the lines of a false "if" block
extern int Cmd_play_quit_flag;        // 0 while a command file plays; 1 otherwise: at start, once
                                      // the outermost file ended, or once playback was stopped or
                                      // refused (every file then ends)
extern int Cmd_play_delay_time;       // seconds to wait after each executed line, >= 0
extern int Play_file_no_update;       // 1 = delayed refresh: redraws wait until playback pauses or ends
extern int Cmd_file_format;           // command file format of the part-building commands; 6 after a file

// What playback has the folders above it do; their init functions set these
// at start-up (src/app), null: nothing.
extern void (*Cmd_play_viewer)();  // presentation mode: the viewer takes over the mouse after "interrupt:"
extern void (*Cmd_play_redraw)();  // every viewport drawn again when the delayed refresh ends

// 1 while redraws wait: the delayed refresh is on and a command file plays.
// Set with no file playing (-delay_refresh without -p, the toggle ticked
// between files), the delayed refresh waits for the next file and draws
// meanwhile.
int refresh_deferred();

// Plays a command file. reset_toggle 1 switches the Command dialog's Play
// toggle off when the file ends. An empty name stops all playback. 1 when
// the file was played (to its end or until stopped), -1 when it was refused
// (name, nesting, open, version) or when its playback ended at a refused
// line, its last line or, while a line of the external driver runs (or
// without a Command dialog), any line, since nobody could continue it
// (for the driver the file and line are named); Command_proc_err is then set.
int cmdplay(const char *file, int reset_toggle);
// Plays a file with recording switched off for its duration.
int cmd_play_norecord(const char *file);
// Condition of an "if" line: 1 when the word up to ')' is "PHIGS", else 0.
int cmd_check_truth(const char *condition);
// Pauses playback (Interrupt, a failed line, "interrupt:").
void cmd_playinterrupt();
// Pauses playback for a person's answer in a window (the mapping of a
// context restored onto other data): the file waits for it even while a
// line of the external driver runs, and goes on once it is given.
void cmd_playpause_for_person();
// Resumes paused playback (Continue).
void cmd_playcontinue();
// Delay between played lines; recorded as "command: delay N" unless norecord.
void cmd_play_delay(int seconds, int norecord);
// Delayed refresh on or off; switching off redraws every viewport.
void cmd_delay_refresh(int on, int norecord);
// Executes one line as the Command dialog's entry does: processed and
// refreshed (a failure pauses playback and sets Command_proc_err), then
// written to the record files while recording is on. cmd_process's result.
int cmd_process_basedonmode(const char *line);
