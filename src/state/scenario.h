// Scenario directories: the description block of the "file:" commands, the
// save of a scenario (scenario file, description, context, thumbnail) into a
// directory, and the views and dated notes added to it afterwards.  The
// description text, the command's directory and the three animation flags
// live for the whole session; the "Save Scenario" dialog (state/ui) reads
// its fields through Scenario_dialog_read.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#define SCENARIO_DIR_TEXT 256     // Scenario_command_dir, NUL included
#define SCENARIO_DESC_STEP 328    // growth of the description buffer in bytes
#define SCENARIO_PATH_MAX 254     // expanded directory and the paths built from it
#define SCENARIO_HEADER_INTS 5    // 1, keyframe, flipbook, trace, flipbook playing
#define SCENARIO_SECTIONS 17      // archive sections written in scenario form
#define SCENARIO_THUMB_X 160      // thumbnail size in pixels
#define SCENARIO_THUMB_Y 120
#define SCENARIO_VIEW_DESC 30     // characters of a view description
#define SCENARIO_NOTE_SUBJECT 30  // characters of a note's subject
#define SCENARIO_LOCK_TRIES 3     // attempts at the note file's lock, one second apart

extern int Scenario_desc_mode;                       // 1 while a description block is open
extern char *Scenario_desc_text;                     // collected lines, each with "\n"; null before the first
extern int Scenario_desc_length;                     // characters held
extern int Scenario_desc_capacity;                   // bytes of the buffer, 0 before the first line
extern char Scenario_command_dir[SCENARIO_DIR_TEXT]; // directory of the last "save_scenario" line
extern int Scenario_keyframe_flag;                   // 1: a command save includes the keyframe animation
extern int Scenario_flipbook_flag;                   // 1: ... the flipbook
extern int Scenario_trace_flag;                      // 1: ... the particle-trace animation

// Opens a description block: the text of an earlier block is dropped, so
// that each scenario carries only its own description.
void scenario_desc_begin();
// One line of an open block: a "??" line is a message to the user (playback
// pauses); any other line is appended with "\n".  1, or -1 when the buffer
// could not grow (the block is then closed).
int scenario_desc_collect(const char *line);

// What a save from the dialog reads from it.
struct Scenario_inputs {
  std::string dir;        // directory text as typed
  std::string desc;       // description text
  int flags[3];           // keyframe, flipbook, trace: toggle state (0 when not offered)
  int offered[3];         // 1 when that animation exists (its toggle is shown)
};
// Installed by the dialog: fills the inputs; 0 when the dialog does not exist.
extern int (*Scenario_dialog_read)(Scenario_inputs *in);

// Whether keyframes are defined, a flipbook is loaded, trace animation is on.
void scenario_animations(int offered[3]);
// The recorded lines of a description: short ones split at their line
// breaks, longer ones also cut after a blank at or past character 308 or
// after character 323.
std::vector<std::string> scenario_desc_lines(const std::string &desc);

// Saves a scenario: from_command 0 reads the dialog, 1 uses the command's
// directory, description and flags.  1 (also for an empty directory), -1.
int file_scenario_save(int from_command);
// The scenario file: header then the 17 sections in scenario save mode,
// written to a temporary file renamed into place.  1, or -1.
int write_scenario_file(const char *path, int keyframe, int flipbook, int trace);

// The checks both additions to an existing scenario make on the directory
// text: dir gets the expanded directory without a trailing "/", tail its
// last component with the "/" before it.  1, or -1 after the message.
// which: 0 view, 1 note (for the empty-field message).
int scenario_existing_dir(const char *text, int which, std::string *dir, std::string *tail);
// Adds a view: asks for its description and writes DIR/TAIL__DESC.glv.
int scenario_save_view(const char *dir_text);
// Appends a dated, signed note to DIR/TAIL.gln under the file's lock.
int scenario_save_note(const char *dir_text, const char *subject, const char *note);
// The date text of t ("%a %m/%d/%Y %H:%M:%S" and the zone's offset as +hhmm
// or -hhmm) into buf (at least 100 bytes).  0, or -1.
int date_converter(time_t t, char *buf, int mode);
// The offset in minutes east of UTC of a zone name through the fixed table
// (the fallback when the C library gives none); 1 when listed, 0 when not.
int scenario_zone_table_offset(const char *zone, int *minutes);
