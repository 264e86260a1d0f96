// The orderly end of a session, the part that the quit confirmation adds:
// an optional full backup by name and the session record kept under a
// chosen name or removed.  The client's quit_rout (client/startup.h) runs
// quit_prepare through Startup_calls before it stops the servers and exits,
// on every road to the end (File > Quit..., "exit:" lines, the driver).
#pragma once

#define QUIT_NAME_TEXT 255  // a field of the confirmation: at most 254 characters

// The confirmation's toggles and fields, as it was last left; the Motif
// layer keeps them in step with its widgets.
struct Quit_settings_rec {
  int bkup_toggle;                    // 1 = keep the session record under bkup_file
  char bkup_file[QUIT_NAME_TEXT];     // its new name ("" = keep it as it is)
  int bkup_sensitive;                 // 1 when there is a session record to keep
  int arch_toggle;                    // 1 = save a full backup named arch_file first
  char arch_file[QUIT_NAME_TEXT];     // the archive information file
  int arch_sensitive;                 // 1 once a server was connected in the session
};
extern Quit_settings_rec Quit_settings;

// What the quit asks of the confirmation; null entries do nothing.
struct Quit_windep_calls {
  void (*read)();  // the widgets' state into Quit_settings
  void (*hide)();  // hides the confirmation
  void (*show)();  // shows it again after a refusal
};
extern Quit_windep_calls Quit_windep;

// Fills Quit_settings for a new showing of the confirmation: the session
// record's name, the proposed "quivaneMMDD_hhmm.archive", toggles off.
void quit_init();
// Steps before the servers stop: the archive, then the session record.
// 1 to go on; -1 when the quit is abandoned (after the error box).
int quit_prepare();
