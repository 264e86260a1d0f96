// Context files: a command file that rebuilds the current scene on top of
// the same data, written by pointing the recorder at the file and having
// every module re-record its state, and restored by playing it in the
// player's context mode. A context file P has three companions: P_view (the
// frames and viewers), P_palettes (every palette) and, when keyframes are
// defined, P_keyf (the keyframe animation).
//
// The sections of areas whose recorder lives in a module built later
// (keyframes, queries and plotters) are reached through Context_calls; a
// null entry writes the section's title and nothing else.
#pragma once

#include <string>

#define CONTEXT_VERSION 7.1f    // written "%f" after "VERSION"
#define CONTEXT_ORDER_MAX 5900  // entries of the server's dependency order, at most
#define CONTEXT_NAME_MAX 254    // characters of an expanded context file name

// What the writer asks of the modules that own an area; null: nothing.
struct Context_calls_rec {
  // Keyframes defined, 0 when none (no keyframe file, no section 17).
  int (*keyframes_defined)();
  // Writes the keyframe animation into path: negative on failure.
  int (*keyframes_write)(const char *path);
  // Reads and checks the keyframe file at path, installing nothing: 1, or
  // -1 (its reason reported).
  int (*keyframes_check)(const char *path);
  // Records the queries, curves and plotters (section 12). A curve read
  // from a file is recorded with that file's own name, so that the restore
  // can read it again.
  void (*queryplotter)();
};
extern Context_calls_rec Context_calls;

// Writes the context file P and its companions: 1; -1 P cannot be opened,
// -2 the view file, -3 the palette file, -4 the keyframe file cannot be
// written; why, when given, then names the file and what went wrong. Every
// return closes P, clears Context_file and puts back the part-selection
// recording mode and the recording flag.
int save_context_file(const char *name, std::string *why = nullptr);
// A failure's message followed, on a line of its own, by its reason (none
// when why is empty).
std::string message_with_reason(const char *message, const std::string &why);
// Plays P in context mode (nothing recorded, the head checked and mapped),
// then sets up and redraws the viewports. 1; the player reports problems.
// A file that is not a context file at all (see context_file_check) is
// refused before any line runs, as is one that cannot be opened (a FIFO,
// device or directory is not waited on), and one the player refuses (its
// version is too old) after its message: -1. A context
// trimmed by hand plays; a line of it that fails is reported by the player,
// as in any command file.
int restore_context_file(const char *name);
// Reads P through once: text lines (no NUL or other control character but
// tab and carriage return) that the player can take, the VERSION line first,
// the last line ended by its line feed (a file cut inside a line is refused);
// then each companion its lines restore (view, palettes, keyframes) that is
// a file here, read and checked whole as its restore would.
// 1, or -1 after an error box naming the fault (also when P cannot be
// opened: what it is, or why).
int context_file_check(const char *name);

// The section writers, in the order the writer calls them. Each only reads
// the session and records lines through cmdrec.
int save_context_solutiontime();
void save_context_extcfdvariables();
void save_context_tools();
// The "tools: quadric" line of the quadric tool chosen now.
void save_context_quadric();
void save_context_globals();
void save_context_viewports();
void save_context_caseviewpvis();
void save_context_traceanimation();
void save_context_queryplotter();
void save_context_probequery();
// Writes P_palettes and records the palettes' restore, the legends, logos,
// texts and lines. 1, or -1 when the palette file cannot be written.
int save_context_annotation(const char *name);
// The same with the palette file written to path and restored by the
// recorded line from restore_name; why, when given, receives the reason
// the palette file could not be written.
int context_annotation_write(const char *path, const char *restore_name,
                             std::string *why = nullptr);

// Records one line built from a printf format (at most 1023 characters).
void context_rec(const char *fmt, ...) __attribute__((format(printf, 1, 2)));

// The dialog-side operations: the save dialog's Okay with the name typed
// (empty: an error box), and the restore of a name chosen in the File
// Selection. Each expands "~", checks the file with messages and records
// what it did. 1 done, 0 refused or cancelled, -1 failed. accepted, when
// given, runs once the file passed its checks, before it plays.
int context_save_named(const char *name);
int context_restore_named(const char *name, void (*accepted)() = nullptr);
// Shows the save dialog again after a refused overwrite; set by the dialog.
extern void (*Context_save_dialog_show)();
