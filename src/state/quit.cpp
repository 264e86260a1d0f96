// The quit's archive and session-record steps (see quit.h).  Owns
// Quit_settings and Quit_windep.
#include "state/quit.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/screen.h"
#include "client/command_dlog.h"
#include "client/conect.h"
#include "client/file_select_comm.h"
#include "state/full_backup.h"
#include "base/whole_file.h"

// Carries out the file work of a quit from the choices in Quit_settings. quit_init fills them
// before the confirmation is shown; quit_prepare reads the widgets back, hides the confirmation,
// saves the archive if asked and then settles the session record. A negative result from either
// step abandons the quit. settle_session_record gives one only before it closes the record, so an
// abandoned quit can go on recording.
Quit_settings_rec Quit_settings = {};
Quit_windep_calls Quit_windep = {};

#define NAME_USED 254

void quit_init() {
  Quit_settings_rec &q = Quit_settings;
  snprintf(q.bkup_file, sizeof q.bkup_file, "%s", Cmd_backupfilename ? Cmd_backupfilename : "");
  q.bkup_sensitive = Cmd_backupfile != nullptr;
  q.bkup_toggle = 0;
  q.arch_sensitive = Connected_server_once != 0;
  if (q.arch_sensitive) bkup_default_info_name(q.arch_file, sizeof q.arch_file);
  q.arch_toggle = 0;
}

// Expands a typed name into out (room NAME_USED + 1); 1, or -1 after the box.
static int expand(const char *name, char *out) {
  return bkup_expand_name(name, out, "Could not expand '~', try full name.",
                          "File and path name too long when expanding '~'.");
}

// The write check with its question; a refusal brings the confirmation back.
static int writable(const char *path) {
  int write = 1, report = 1;
  if (chkfil(path, &write, &report) == 1) return 1;
  // The question was answered with no or the check failed, so the user gets the confirmation back
  // to choose another name.
  if (Quit_windep.show) Quit_windep.show();
  return -1;
}

static int save_archive() {
  const char *name = Quit_settings.arch_file;
  if (!name[0]) {
    disperr("No file name specified to write Full Backup information to.");
    return -1;
  }
  char path[NAME_USED + 1];
  if (expand(name, path) < 0) return -1;
  snprintf(Bkup_autosave_name, sizeof Bkup_autosave_name, "%s", name);
  if (writable(path) < 0) return -1;
  // Cleared first because the outcome of the backup is read from this flag, and an earlier failure
  // would look like a failed archive.
  Command_proc_err = 0;
  bkup_saverestore_doit(1, 0);
  return Command_proc_err ? -1 : 1;
}

// Copies a file in this process; 0 when every byte was written and the copy closed.
static int copy_file(const char *from, const char *to) {
  FILE *in = read_stream_open(from, nullptr);
  if (!in) return -1;
  FILE *out = save_stream_open(to, false, nullptr);
  if (!out) {
    fclose(in);
    return -1;
  }
  char buf[1 << 16];
  size_t n;
  bool ok = true;
  while (ok && (n = fread(buf, 1, sizeof buf, in)) > 0) ok = fwrite(buf, 1, n, out) == n;
  // fread gives 0 at the end of the file and on an error alike; ferror tells them apart.
  ok = ok && !ferror(in);
  fclose(in);
  // Closing flushes the last bytes, so a full disk may show up only here.
  if (fclose(out) != 0) ok = false;
  return ok ? 0 : -1;
}

static int settle_session_record() {
  if (!Cmd_backupfile) return 1;
  const char *old = Cmd_backupfilename ? Cmd_backupfilename : "";
  if (Quit_settings.bkup_toggle && !Quit_settings.bkup_file[0]) return 1;  // kept as it is
  if (!Quit_settings.bkup_toggle) {
    fclose(Cmd_backupfile);
    Cmd_backupfile = nullptr;
    if (old[0]) remove(old);
    return 1;
  }
  char path[NAME_USED + 1];
  if (expand(Quit_settings.bkup_file, path) < 0) return -1;
  // With an unchanged name the file is only closed, since copying it onto itself could destroy it.
  const bool rename = strcmp(path, old) != 0;
  if (rename && writable(path) < 0) return -1;
  // Closing first flushes buffered lines, so the copy is complete.
  fclose(Cmd_backupfile);
  Cmd_backupfile = nullptr;
  if (!rename) return 1;
  if (copy_file(old, path) == 0)
    remove(old);
  else
    disperr("Renaming of the backup file failed.?  The file will be left as originally named.    ");
  return 1;
}

int quit_prepare() {
  if (Quit_windep.read) Quit_windep.read();
  if (Quit_windep.hide) Quit_windep.hide();
  if (Quit_settings.arch_toggle && save_archive() < 0) return -1;
  return settle_session_record();
}
