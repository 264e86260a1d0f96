// Start-up and end of the client: installation and per-user directories,
// the start-up tasks deferred to the first expose of the main graphics
// window, the fatal-signal handler and the normal end of the run.
#pragma once

#define HOME_DIR_TEXT 255
#define PLAYFILE_TEXT 255

extern char Quivane_home_directory[HOME_DIR_TEXT];  // installation directory; empty when unusable
extern char User_home_directory[HOME_DIR_TEXT];     // the user's home directory; empty when unknown
extern const char *Quivane_resource_directory;      // per-user directory under home: ".quivane7"
extern int Connect_server;                          // 1 = connect to a server at the first expose
extern int Restore_archiveauto;                     // 1 = restore Bkup_autorestore_name at the first expose
extern int Cmd_line_filespecified;                  // 1 = load the -case file at the first expose
extern int Cmd_line_play;                           // 1 = play Cmd_line_playfile at the first expose
extern char Cmd_line_playfile[PLAYFILE_TEXT];       // command file of -p

// Sets Quivane_home_directory from the value of QUIVANE7_HOME (null when
// unset) and reports the value on standard error.
void main_set_installation_directory(const char *value);
// Finds the user's home directory and creates the per-user directory with its
// "macros" subdirectory when it is missing.
void main_make_resource_directory();
// Reads the connection defaults; without a defaults file slots 0 and 1 get
// the default server executable and no working directory.
void main_set_connection_defaults();
// A start-up task of the command line refused while the options were read
// (what names it): the start is as incomplete as when the task fails at the
// first expose, so a driven client is not served and ends with status 1;
// null forgets an earlier one.  The text is kept, not copied (a literal).
void startup_request_refused(const char *what);
// Runs the start-up tasks of the command line once, at the first expose of
// display 0's main graphics window.
void main_execute_commandlinetasks();
// The start-up tasks that belong to the folders above the client; their
// init functions set them at start-up (src/app), null: the task does nothing.
// Each may set Command_proc_err on failure.
struct Startup_calls_rec {
  void (*restore_archive)();  // restores the archive named in Bkup_autorestore_name
  void (*load_case)();        // reads the -case file's data into the current case
  int (*quit_prepare)();      // the quit's steps before the servers stop; -1 abandons the quit
};
extern Startup_calls_rec Startup_calls;
// Every global default for a fresh run (globals_init in full mode).
int general_globals_init();
// Installs sig_exit for the fatal signals; a broken pipe is ignored, so a
// write on a dead channel fails with EPIPE instead of ending the session.
void setup_signal_processing();
// Fatal-signal handler: tells every connected server to exit and ends the
// client with status 1. Async-signal-safe.
void sig_exit(int signo);
// Ends the run: the installed quit_prepare first (-1 abandons the quit and
// is returned), then "Exit" to every connected server, the command-driver
// links closed, the session record flushed, key repeat restored, exit status 0.
int quit_rout();
// The same end with the given exit status (1 for a start that failed).
int quit_with_status(int status);
