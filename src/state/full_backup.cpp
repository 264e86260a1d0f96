// The full backup by name (see full_backup.h).  Owns Bkup_autosave_name and
// the screen calls Bkup_windep.  The information file is text, one item a
// line: the label, "client <name>", then one block per case with a server
// archive (internal number, name, connection, data path, "server <name>").
#include "state/full_backup.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "base/ccp.h"
#include "base/screen.h"
#include "base/textutil.h"
#include "client/command_dlog.h"
#include "client/conect.h"
#include "client/file_select_comm.h"
#include "model/anim_state.h"
#include "model/case_paths.h"
#include "model/realtime.h"
#include "parts/delete_case_client.h"

char Bkup_autosave_name[257] = "";
Bkup_windep_calls Bkup_windep = {};

#define NAME_MAX_USED 254       // characters of a name
#define FIRST_LINE_MAX 355      // characters of the information file's first line
#define LINE_MAX_CHARS 200      // characters of its other lines

static void box(int messages, const char *text) {
  if (messages) disperr(text);
}

// ---- reading the information file -------------------------------------------------------

// The gathered connection of the case block being read.
struct Parse_state {
  int servers = 0;          // "server" lines stored
  int marked = 0;           // a "case_internal_number" came since the last "server"
  int first_stored = 1;     // no "server" line stored yet (full mode)
  std::string data_path;    // the last "case_data_path", "" none
  bool have_path = false;
};

static bool keyword_is(const std::string &key, const char *name, size_t n) {
  return key.compare(0, n, name, n) == 0 && key.size() >= n;
}
// Keywords recognised by the text after their first five characters.
static bool tail_is(const std::string &key, const char *tail) {
  return key.size() > 5 && key.compare(5, strlen(tail), tail) == 0;
}

static int too_many(int messages) {
  box(messages, "Error in Archive information file.  Internal number > maximum number of cases.");
  return -1;
}

// The first "server" line of a full read: the cases now loaded go.
static void remove_loaded_cases() {
  for (int c = 0; c < MAX_CASES; c++) {
    if (Case_info[c].active && Online[c + 1]) {
      delete_case_client(c);
      quit_server(c);
    }
    Case_info[c].active = 0;
  }
}

// Re-creates the case of the block just read; 1 or -1.
static int add_archived_case(Parse_state *st, int messages) {
  if (st->first_stored) remove_loaded_cases();
  st->first_stored = 0;
  Case_archive_restore = 1;
  Command_proc_err = 0;
  case_add(1);
  Case_archive_restore = 0;
  if (Command_proc_err) {
    box(messages, "Error in Archive connection of case.");
    return -1;
  }
  if (st->have_path) {
    char path[PATH_TEXT];
    snprintf(path, sizeof path, "%s", st->data_path.c_str());
    which_path(Case_num, path, 1);
  }
  return 1;
}

static int parse_line(const std::string &line, int counted, char *client,
                      char servers[MAX_CASES][BKUP_SERVER_NAME], int messages, int names_only,
                      Parse_state *st) {
  size_t blank = line.find(' ');
  std::string key = line.substr(0, blank);
  std::string value;
  if (blank != std::string::npos) {
    size_t v = line.find_first_not_of(' ', blank);
    if (v != std::string::npos) value = line.substr(v);
  }
  if (counted == 1) {
    caddtxt("Archive File header shows:");
    caddtxt(line.c_str());
    return 1;
  }
  if (counted == 2) {
    if (!keyword_is(key, "client", 6)) {
      box(messages, "Error in Archive information file.  Expected 'client' information.");
      return -1;
    }
    if (value.empty() || value.size() > NAME_MAX_USED) {
      box(messages, "Error in Archive information file.  Incorrect client file name.");
      return -1;
    }
    snprintf(client, BKUP_SERVER_NAME, "%s", value.c_str());
    return 1;
  }
  if (keyword_is(key, "server", 6)) {
    if (value.empty() || value.size() > NAME_MAX_USED) {
      if (names_only) return 1;
      box(messages, "Error in Archive information file.  Incorrect server filename.");
      return -1;
    }
    int slot = st->marked ? Case_num : st->servers;
    if (slot >= MAX_CASES) return names_only ? 1 : too_many(messages);
    snprintf(servers[slot], BKUP_SERVER_NAME, "%s", value.c_str());
    st->servers++;
    if (!names_only && st->marked) {
      if (add_archived_case(st, messages) < 0) return -1;
      st->marked = 0;
    }
    return 1;
  }
  if (names_only) return 1;
  const char *bad = nullptr;
  if (keyword_is(key, "case_internal_number", 8) && key.size() >= 13 && key[5] == 'i') {
    char *end = nullptr;
    long n = strtol(value.c_str(), &end, 10);
    if (value.empty() || *end) bad = "Error in Archive information file.  Unexpected line.";
    else if (n < 0) bad = "Error in Archive information file.  Internal number < 0.";
    else if (n >= MAX_CASES) return too_many(messages);
    else {
      Case_num = (int)n;
      st->marked = 1;
      return 1;
    }
  } else if (keyword_is(key, "case_name", 9)) {
    if (value.empty() || value.size() > CASE_NAME_LEN - 1) bad = "Error in Archive information file.  Incorrect case name.";
    else snprintf(Case_tmp_buf, CASE_TMP_LEN, "%s", value.c_str());
  } else if (tail_is(key, "connect_type")) {
    if (value == "auto") Con_mode[0] = 0;
    else if (value == "manual") Con_mode[0] = 1;
    else bad = "Error in Archive information file.  Incorrect connect_type.";
  } else if (tail_is(key, "connect_machine")) {
    if (value.empty() || value.size() > NAME_MAX_USED) bad = "Error in Archive information file.  Incorrect machine name.";
    else snprintf(Con_mach[0], CON_TEXT, "%s", value.c_str());
  } else if (tail_is(key, "connect_executable")) {
    if (value.empty() || value.size() > NAME_MAX_USED) bad = "Error in Archive information file.  Incorrect case executable name.";
    else snprintf(Con_exec[0], CON_TEXT, "%s", value.c_str());
  } else if (tail_is(key, "connect_directory")) {
    if (value.size() > NAME_MAX_USED) bad = "Error in Archive information file.  Incorrect case working directory.";
    else snprintf(Con_work[0], CON_TEXT, "%s", value.c_str());
  } else if (tail_is(key, "connect_login_id")) {
    if (value.size() > NAME_MAX_USED) bad = "Error in Archive information file.  Incorrect case login id.";
    else snprintf(Con_loginid[0], CON_TEXT, "%s", value.c_str());
  } else if (tail_is(key, "data_path")) {
    if (value.size() > NAME_MAX_USED) bad = "Error in Archive information file.  Incorrect case data path.";
    else {
      char path[PATH_TEXT];
      snprintf(path, sizeof path, "%s", value.c_str());
      which_path(Case_num, path, 1);
      st->data_path = value;
      st->have_path = true;
    }
  } else {
    bad = "Error in Archive information file. Unexpected line.";
  }
  if (bad) {
    box(messages, bad);
    return -1;
  }
  if (!keyword_is(key, "case_connect_executable", 23) && !keyword_is(key, "case_connect_login_id", 21))
    caddtxt(line.c_str());
  return 1;
}

int bkup_parse_archiveinfo(const char *file, char *client,
                           char servers[MAX_CASES][BKUP_SERVER_NAME], int messages,
                           int names_only) {
  FILE *fp = file ? fopen(file, "r") : nullptr;
  if (!fp) {
    box(messages, "Could not open Archive Information file.");
    return -1;
  }
  Parse_state st;
  int counted = 0, result = 1;
  char buf[FIRST_LINE_MAX + 2];
  for (;;) {
    const int max = counted == 0 ? FIRST_LINE_MAX : LINE_MAX_CHARS;
    int got = get_aline(fp, max, buf);
    if (got == GET_ALINE_EOF || got == GET_ALINE_EMPTY) break;
    if (got == GET_ALINE_LONG) {
      box(messages, counted == 0 ? "Error in Archive information file.  Line Too Long."
                                 : "Error in Archive information file.  Line  Too Long.");
      result = -1;
      break;
    }
    std::string line(buf);
    if (line[0] == '#' || line.size() == 1) continue;
    counted++;
    if (parse_line(line, counted, client, servers, messages, names_only, &st) < 0) {
      result = -1;
      break;
    }
  }
  fclose(fp);
  if (result < 0 || names_only) return result;
  int connected = 0;
  for (int c = 0; c < MAX_CASES; c++)
    if (Online[c + 1]) connected++;
  if (connected < st.servers) {
    char text[700];
    snprintf(text, sizeof text,
             "Archive contains information for %d case(s). Quivane is     \n"
             "currently only connected to %d case(s).  Archive restore of               \n"
             "connections  failed.  Please make sure your archive information  \n"
             "file contains the correct machine name for the Quivane server.    \n"
             "Also, check to make sure the server binary name and the working\n"
             "directory are correct.                                                       ",
             st.servers, connected);
    box(messages, text);
    return -1;
  }
  return 1;
}

// ---- the operation ------------------------------------------------------------------------

void bkup_refresh_interface() {
  if (Bkup_windep.refresh_interface) Bkup_windep.refresh_interface();
}

int bkup_save_dialog_allowed() {
  if (!Connected_server_once) {
    disperr("Must be connected to the server to do this backup operation.");
    return -1;
  }
  if (Do_realtime_iso || Do_realtime_clips != -1 || Realtime_traces) {
    disperr("All interactive part creation must be off to do a Full       \n"
            " Backup. Please check Isosurfaces, Clips, and Particle Traces.");
    return -1;
  }
  return 1;
}

void bkup_default_info_name(char *out, int size) {
  time_t now = time(nullptr);
  struct tm t;
  localtime_r(&now, &t);
  snprintf(out, (size_t)size, "quivane%02d%02d_%02d%02d.archive", t.tm_mon + 1, t.tm_mday,
           t.tm_hour, t.tm_min);
}

void bkup_default_server_dir(char *out, int size) {
  snprintf(out, (size_t)size, ".");
  if (!Con_work[1][0]) return;
  char cwd[BKUP_SERVER_NAME] = "";
  if (Online[Case_num + 1] != 1 || ccrcwd(Isockt[Case_num], cwd, sizeof cwd) < 0 || !cwd[0])
    snprintf(out, (size_t)size, "./");
  else
    snprintf(out, (size_t)size, "%s/", cwd);
}

static int failed() {
  Command_proc_err = 1;
  return -1;
}

int bkup_expand_name(const char *name, char *out, const char *unknown_user, const char *too_long) {
  int n = (int)strlen(name), cap = NAME_MAX_USED;
  int r = expfnam(name, &n, out, &cap);
  if (r == -1 || r < 0 || r >= NAME_MAX_USED) {
    disperr(r == -1 ? unknown_user : too_long);
    return -1;
  }
  return 1;
}

// The archives an earlier information file of this name named.
struct Old_archives {
  char client[BKUP_SERVER_NAME] = "";
  char servers[MAX_CASES][BKUP_SERVER_NAME] = {};
};

static void read_old_archives(const char *info, Old_archives *old) {
  if (access(info, R_OK) != 0 || bkup_parse_archiveinfo(info, old->client, old->servers, 0, 1) != 1)
    *old = Old_archives();
}

// Removes them once the new save is complete; a name the new save uses is kept.
static void remove_old_archives(const Old_archives &old, const char *client,
                                char servers[MAX_CASES][BKUP_SERVER_NAME]) {
  auto in_use = [&](const char *name) {
    if (strcmp(name, client) == 0) return true;
    for (int c = 0; c < MAX_CASES; c++)
      if (strcmp(name, servers[c]) == 0) return true;
    return false;
  };
  auto remove_one = [&](const char *name, const char *what) {
    if (!name[0] || in_use(name)) return;
    char path[BKUP_SERVER_NAME];
    int n = (int)strlen(name), cap = (int)sizeof path - 1;
    const char *target = expfnam(name, &n, path, &cap) >= 0 ? path : name;
    if (remove(target) != 0)
      fprintf(stderr, "Could not remove old %s archive file %s. Ignored.\n", what, name);
  };
  remove_one(old.client, "client");
  for (int c = 0; c < MAX_CASES; c++) remove_one(old.servers[c], "server");
}

// Before a restore wipes the session: the information file must name a
// client archive that can be read.  1, or -1 after the box.
static int check_info_before_restore(const char *info) {
  static Old_archives names;
  names = Old_archives();
  if (bkup_parse_archiveinfo(info, names.client, names.servers, 1, 1) != 1) return -1;
  char path[BKUP_SERVER_NAME];
  int n = (int)strlen(names.client), cap = (int)sizeof path - 1;
  const char *target = expfnam(names.client, &n, path, &cap) >= 0 ? path : names.client;
  if (access(target, R_OK) != 0) {
    disperr("Backup operation failed. Could not open file.");
    return -1;
  }
  return 1;
}

static bool put_line(FILE *fp, const char *fmt, const char *value) {
  if (fprintf(fp, fmt, value) >= 0) return true;
  perror("Archive Error:");
  return false;
}

// Writes the information file after a save; 1, or -1 after the box.
static int write_info(const char *path, const char *label, const char *client,
                      char servers[MAX_CASES][BKUP_SERVER_NAME]) {
  FILE *fp = fopen(path, "w");
  if (!fp) {
    disperr("Could not open Archive Information file.");
    return -1;
  }
  int result = 1;
  if (!put_line(fp, "%s\n", label) || !put_line(fp, "client %s\n", client)) result = -1;
  for (int c = 0; c < MAX_CASES && result == 1; c++) {
    if (!servers[c][0]) continue;
    const char *name = Case_info[c].name;
    const int manual = Con_mode[c + 1] != 0;
    char host[BKUP_SERVER_NAME] = "", cwd[BKUP_SERVER_NAME] = "", data[PATH_TEXT] = "";
    if (!put_line(fp, "# server for Case '%s'. **Warning Don't Modify The Internal Number**.\n", name) ||
        fprintf(fp, "case_internal_number %d\n", c) < 0 || !put_line(fp, "case_name %s\n", name) ||
        !put_line(fp, "case_connect_type %s\n", manual ? "manual" : "auto")) {
      result = -1;
      break;
    }
    if (ccrhst(Isockt[c], host, sizeof host) < 0) {
      disperr("Error getting servers hostname.");
      fclose(fp);
      return -1;
    }
    if (!put_line(fp, "case_connect_machine %s\n", host) ||
        (!manual && !put_line(fp, "case_connect_executable %s\n", Con_exec[c + 1]))) {
      result = -1;
      break;
    }
    if (ccrcwd(Isockt[c], cwd, sizeof cwd) < 0) {
      disperr("Error getting servers working directory.");
      fclose(fp);
      return -1;
    }
    if (fprintf(fp, "case_connect_directory %s\n", cwd) < 0)
      fprintf(stderr, "Couldn't display case host info. Ignoring.\n");
    if (!manual && !put_line(fp, "case_connect_login_id %s\n", Con_loginid[c + 1])) {
      result = -1;
      break;
    }
    which_path(c, data, 0);
    if (!put_line(fp, "case_data_path %s\n", data)) {
      disperr("Error writing data path to Archive Information file.\n");
      fclose(fp);
      return -1;
    }
    if (!put_line(fp, "server %s\n", servers[c])) result = -1;
  }
  if (fclose(fp) != 0) result = -1;
  if (result < 0) disperr("Error writing to Archive Information file.");
  return result;
}

static const char *exec_failure_text(int result, int mode) {
  const bool save = mode == BKUP_SAVE;
  switch (result) {
    case BKUP_ERR_TOO_OLD:
      return save ? nullptr
                  : "Due to the new features of Quivane 7.0, archives prior to   \n"
                    "this version are not compatible and can not be processed.\n"
                    "However, archives since Quivane 6.0 have contained the   \n"
                    "command backup file.  This file can be played using the  \n"
                    "File>Command... dialog to restore you to your archived   \n"
                    "state.  See the text window of the Main Quivane dialog   \n"
                    "for information about the restored file.  We apologize   \n"
                    "for any inconvenience this may cause you.                ";
    case BKUP_ERR_OPEN:
      return "Backup operation failed. Could not open file.";
    case BKUP_ERR_PERMISSION:
      return "Backup operation failed. File permission is incorrect.";
    case BKUP_ERR_EXPAND:
      return "Backup operation failed.  Error expanding filename '~'.";
    case -3:
      return nullptr;
    case BKUP_ERR_SERVER_START:
      return save ? "Server full backup save failed."
                  : "Server full backup restore failed.  Exit of Quivane strongly suggested.";
    default:
      return save ? "Full backup save failed."
                  : "Full backup restore failed.  Exit of Quivane strongly suggested.";
  }
}

// Makes "<dir>/<pattern>" into out; false when it passes 254 characters.
static bool make_name(char *out, const char *dir, const char *rest) {
  int n = snprintf(out, BKUP_SERVER_NAME, "%s/%s", dir[0] ? dir : ".", rest);
  return n >= 0 && n <= NAME_MAX_USED;
}

int bkup_saverestore_doit(int kind, int no_record) {
  if (kind < 0 || kind > 3) return failed();
  if (kind != 1 && Bkup_windep.check_dialog_state && Bkup_windep.check_dialog_state() < 0)
    return failed();
  const int mode = kind == 0 || kind == 1 ? BKUP_SAVE : BKUP_RESTORE;
  const bool by_name = kind == 1 || kind == 3;
  if (Bkup_windep.qedit_part_mode) Bkup_windep.qedit_part_mode(mode == BKUP_RESTORE ? 1 : 0);
  if (Flprun) {
    if (Bkup_windep.end_flipbook_run) Bkup_windep.end_flipbook_run();
    caddtxt("Backup Note: The flipbook was turned off automatically");
    caddtxt("             so the full backup save could be completed.");
  }
  caddtxt("Backup Note: Part Mode is automatically set when doing backup saves and restores.");

  char client[BKUP_SERVER_NAME] = "";
  static char servers[MAX_CASES][BKUP_SERVER_NAME];
  memset(servers, 0, sizeof servers);
  char name[BKUP_INFO_NAME + 2] = "", client_dir[BKUP_INFO_NAME] = "",
       server_dir[BKUP_INFO_NAME] = "";
  int dialog = 0;
  if (Bkup_windep.save_dialog_fields)
    dialog = Bkup_windep.save_dialog_fields(kind == 0 ? name : nullptr, client_dir, server_dir);
  if (kind == 1) snprintf(name, sizeof name, "%s", Bkup_autosave_name);
  if (kind >= 2) snprintf(name, sizeof name, "%s", Bkup_autorestore_name);
  if (!name[0]) {
    disperr("No client backup information file specified.");
    return failed();
  }
  if (strlen(name) > NAME_MAX_USED) {
    disperr("Full backup information file name too long.");
    return failed();
  }
  char info[BKUP_INFO_NAME];
  if (bkup_expand_name(name, info, "Could not expand archive information file '~', try full name.",
                       "File and path name for archive information file too long when expanding '~'.") < 0)
    return failed();

  char label[32] = "";
  static Old_archives old;
  old = Old_archives();
  if (mode == BKUP_SAVE) {
    if (!Connected_server_once) {
      disperr("Must be connected to the server to do backups.");
      return failed();
    }
    time_t now = time(nullptr);
    struct tm t;
    localtime_r(&now, &t);
    strftime(label, sizeof label, "%a %b %e %H:%M:%S %Y", &t);
    int write = 1, report = by_name ? 0 : 1;
    if (chkfil(info, &write, &report) != 1) {
      if (by_name) disperr("Cannot write archive file because of permission problems.");
      return failed();
    }
    read_old_archives(info, &old);
    char stamp[40];
    snprintf(stamp, sizeof stamp, "%02d%02d_%02d%02d%02d", t.tm_mon + 1, t.tm_mday, t.tm_hour,
             t.tm_min, t.tm_sec);
    if (!make_name(client, dialog && client_dir[0] ? client_dir : ".",
                   ("quivane" + std::string(stamp) + ".clientbkup").c_str())) {
      disperr("Full backup client directory name too long.");
      return failed();
    }
    for (int c = 0; c < MAX_CASES; c++) {
      if (!Case_info[c].active) continue;
      std::string rest = "quivane_c" + std::to_string(c + 1) + "_" + stamp + ".serverbkup";
      if (!make_name(servers[c], dialog && server_dir[0] ? server_dir : ".", rest.c_str())) {
        disperr("Full backup server directory name too long.");
        return failed();
      }
    }
    if (kind == 0 && Bkup_windep.hide_save_dialog) Bkup_windep.hide_save_dialog();
  } else {
    int read = 0, report = 1;
    if (chkfil(info, &read, &report) != 1) return failed();
    if (check_info_before_restore(info) < 0) return failed();
    file_backup_reinitializeall();
    if (bkup_parse_archiveinfo(info, client, servers, 1, 0) < 0) return failed();
  }

  set_working_cursor("**Working...**");
  int result = file_backup_exec(client, servers, mode, label);
  int ok = 1;
  if (result < 0) {
    const char *text = exec_failure_text(result, mode);
    if (text) disperr(text);
    if (mode == BKUP_SAVE) remove(client);
    ok = -1;
  } else {
    set_working_cursor("**Waiting For Backups**");
    if (bkup_wait_finish_restore(mode) < 0) {
      disperr(mode == BKUP_SAVE ? "Backup save failed."
                                : "Backup restore failed.  Exit of Quivane strongly suggested.\n");
      if (mode == BKUP_SAVE) remove(client);
      ok = -1;
    }
  }
  if (ok == 1 && mode == BKUP_SAVE) ok = write_info(info, label, client, servers);
  if (ok == 1 && mode == BKUP_SAVE) remove_old_archives(old, client, servers);
  if (ok == 1) {
    const char *keyword = mode == BKUP_SAVE ? "save_full_backup" : "restore_full_backup";
    if (!no_record && Recrdr && !by_name) {
      char line[BKUP_INFO_NAME + 64];
      snprintf(line, sizeof line, mode == BKUP_SAVE ? "#%s %s %s" : "%s %s %s", "file:", keyword,
               info);
      cmdrec(line);
      caddtxt(mode == BKUP_SAVE ? "Full Backup Archive Information saved to:"
                                : "Full Backup Archive restored from:");
      caddtxt(info);
    }
  }
  unset_working_cursor();
  if (mode == BKUP_RESTORE) {
    if (Bkup_windep.reestablish_servertoserver) Bkup_windep.reestablish_servertoserver();
    bkup_refresh_interface();
  }
  return ok == 1 ? 1 : failed();
}
