// The full backup by name: the archive information file that names the
// client archive and one archive per case server and tells how to
// reconnect each case, and the save and restore operation around
// file_backup_exec (backup.h).
#pragma once

#include "client/cases.h"
#include "state/backup.h"

#define BKUP_INFO_NAME 255  // an information file name: at most 254 characters

extern char Bkup_autosave_name[257];  // information file of a save by name (quit, command)

// What the operation asks of the screen; the Motif layer fills them, null
// entries do nothing (or, for the dialog fields, mean "no dialog").
struct Bkup_windep_calls {
  int (*check_dialog_state)();                // 1, or -1 after naming a dialog still up
  void (*qedit_part_mode)(int restore);       // quick-edit icon panel to Part mode
  void (*qedit_mode)(int mode);               // quick-edit icon panel back to a mode
  void (*end_flipbook_run)();                 // stops a playing flipbook, refreshes its panel
  // The save dialog's fields (information file, client and server
  // directory, each room for BKUP_INFO_NAME); 0 when the dialog is not built.
  int (*save_dialog_fields)(char *info, char *client_dir, char *server_dir);
  void (*hide_save_dialog)();
  void (*refresh_interface)();                // the dialogs after a restore
  void (*reestablish_servertoserver)();       // server-to-server links after a restore
};
extern Bkup_windep_calls Bkup_windep;

// Kinds: 0 save with the dialog's names, 1 save to Bkup_autosave_name, 2
// restore of Bkup_autorestore_name chosen in the File Selection, 3 restore
// of Bkup_autorestore_name by name.  no_record 1: the caller records the
// command itself.  A failure sets Command_proc_err to 1; 1 or -1.
int bkup_saverestore_doit(int kind, int no_record);

// Reads an information file.  client (room BKUP_SERVER_NAME) and servers
// receive the archive names.  names_only 1 reads only the "client" and
// "server" lines; 0 also re-creates and reconnects the cases; 2
// (BKUP_INFO_CHECK) checks every line as 0 does but changes nothing.  Error
// boxes only with messages set.  1 or -1.
#define BKUP_INFO_CHECK 2
int bkup_parse_archiveinfo(const char *file, char *client,
                           char servers[MAX_CASES][BKUP_SERVER_NAME], int messages,
                           int names_only);

// Expands a typed name ("~" or "~user") into out (room 255) only when the
// result has at most 253 characters; else the error box unknown_user (an
// unknown user or an empty name) or too_long, and -1.
int bkup_expand_name(const char *name, char *out, const char *unknown_user, const char *too_long);

// Brings the interface up to date after a restore.
void bkup_refresh_interface();

// The Save Full Backup Archive dialog's display-free part.
// 1 when the dialog may open: a server was connected in the session and no
// interactive isosurface, clip or trace runs; else -1 after the error box.
int bkup_save_dialog_allowed();
// The proposed information file "quivaneMMDD_hhmm.archive" of the local time
// into out (room size); also the quit's proposal.
void bkup_default_info_name(char *out, int size);
// The proposed server directory: the current case's server's working
// directory and "/" when the first case slot names a working directory
// ("./" when the server does not answer), else ".".
void bkup_default_server_dir(char *out, int size);
