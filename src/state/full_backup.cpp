// The full backup by name (see full_backup.h).  Owns Bkup_autosave_name and
// the screen calls Bkup_windep.  The information file is text, one item a
// line: the label, "client <name>", then one block per case with a server
// archive (internal number, name, connection, data path, "server <name>").
#include "state/full_backup.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "base/ccp.h"
#include "base/screen.h"
#include "base/textutil.h"
#include "client/command_dlog.h"
#include "client/conect.h"
#include "client/file_select_comm.h"
#include "model/anim_state.h"
#include "model/case_paths.h"
#include "model/realtime.h"
#include "model/tools.h"
#include "parts/delete_case_client.h"
#include "base/whole_file.h"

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
  bool check_only = false;  // every line checked, nothing of the session changed
  int number = 0;           // the last internal number (check only)
  std::string where;        // "Line N of the file 'F'." for the line being read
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

// The first "server" line of a full read: the cases now loaded go, each
// from the client (which frees its slot and counts it out) whether or not a
// server serves it, and its server stopped when it has one.
static void remove_loaded_cases() {
  for (int c = 0; c < MAX_CASES; c++) {
    if (!Case_info[c].active) continue;
    const bool online = Online[c + 1] == 1;
    delete_case_client(c);
    if (online) quit_server(c);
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
    if (st->check_only) return 1;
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
    int slot = st->marked ? (st->check_only ? st->number : Case_num) : st->servers;
    if (slot >= MAX_CASES) return names_only ? 1 : too_many(messages);
    snprintf(servers[slot], BKUP_SERVER_NAME, "%s", value.c_str());
    st->servers++;
    if (st->check_only) {
      st->marked = 0;
      return 1;
    }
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
      if (st->check_only) st->number = (int)n;
      else Case_num = (int)n;
      st->marked = 1;
      return 1;
    }
  } else if (keyword_is(key, "case_name", 9)) {
    if (value.empty() || value.size() > CASE_NAME_LEN - 1) bad = "Error in Archive information file.  Incorrect case name.";
    else if (!st->check_only) snprintf(Case_tmp_buf, CASE_TMP_LEN, "%s", value.c_str());
  } else if (tail_is(key, "connect_type")) {
    if (value != "auto" && value != "manual") bad = "Error in Archive information file.  Incorrect connect_type.";
    else if (!st->check_only) Con_mode[0] = value == "manual";
  } else if (tail_is(key, "connect_machine")) {
    if (value.empty() || value.size() > NAME_MAX_USED) bad = "Error in Archive information file.  Incorrect machine name.";
    else if (!st->check_only) snprintf(Con_mach[0], CON_TEXT, "%s", value.c_str());
  } else if (tail_is(key, "connect_executable")) {
    if (value.empty() || value.size() > NAME_MAX_USED) bad = "Error in Archive information file.  Incorrect case executable name.";
    else if (!st->check_only) snprintf(Con_exec[0], CON_TEXT, "%s", value.c_str());
  } else if (tail_is(key, "connect_directory")) {
    if (value.size() > NAME_MAX_USED) bad = "Error in Archive information file.  Incorrect case working directory.";
    else if (!st->check_only) snprintf(Con_work[0], CON_TEXT, "%s", value.c_str());
  } else if (tail_is(key, "connect_login_id")) {
    if (value.size() > NAME_MAX_USED) bad = "Error in Archive information file.  Incorrect case login id.";
    else if (!st->check_only) snprintf(Con_loginid[0], CON_TEXT, "%s", value.c_str());
  } else if (tail_is(key, "data_path")) {
    if (value.size() > NAME_MAX_USED) bad = "Error in Archive information file.  Incorrect case data path.";
    else if (!st->check_only) {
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
    box(messages, (std::string(bad) + "\n" + st->where).c_str());
    return -1;
  }
  if (!st->check_only && !keyword_is(key, "case_connect_executable", 23) &&
      !keyword_is(key, "case_connect_login_id", 21))
    caddtxt(line.c_str());
  return 1;
}

int bkup_parse_archiveinfo(const char *file, char *client,
                           char servers[MAX_CASES][BKUP_SERVER_NAME], int messages,
                           int names_only) {
  // A FIFO, device or directory is refused without waiting on it.
  std::string why;
  FILE *fp = read_stream_open(file, &why);
  if (!fp) {
    box(messages, ("Could not open Archive Information file.\n" + why).c_str());
    return -1;
  }
  Parse_state st;
  st.check_only = names_only == BKUP_INFO_CHECK;
  if (st.check_only) names_only = 0;
  int counted = 0, result = 1, read = 0;
  char buf[FIRST_LINE_MAX + 2];
  for (;;) {
    const int max = counted == 0 ? FIRST_LINE_MAX : LINE_MAX_CHARS;
    int got = get_aline(fp, max, buf);
    if (got == GET_ALINE_EOF || got == GET_ALINE_EMPTY) break;
    st.where = "Line " + std::to_string(++read) + " of the file '" + file + "'.";
    if (got == GET_ALINE_LONG) {
      // Read no further: the rest of the line may run to the end of a huge file.
      box(messages, ((counted == 0 ? "Error in Archive information file.  Line Too Long.\n"
                                   : "Error in Archive information file.  Line  Too Long.\n") +
                     st.where + " It holds more than " + std::to_string(max) + " characters.")
                        .c_str());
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
  if (result > 0 && counted < 2) {
    // Nothing names the client archive: an empty file, or one of text
    // that is no information file.
    box(messages, (std::string("Error in Archive information file.  Expected 'client' information.\n") +
                   "The file '" + file + "' " + (counted ? "has no client line." : "is empty."))
                      .c_str());
    return -1;
  }
  if (result < 0 || names_only || st.check_only) return result;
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
    disperr(r == -1 ? unknown_user : expfnam_long_text(name, too_long));
    return -1;
  }
  return 1;
}

// The file a client archive name of the information file info stands for:
// "~" expanded, and a relative name taken from the information file's own
// directory, so that the information file and the archives beside it are
// found from whatever directory a client runs in.  out has room for
// BKUP_SERVER_NAME; false when the name cannot be expanded or the path
// passes 254 characters.
static bool archive_path(const char *info, const char *name, char *out) {
  char expanded[BKUP_SERVER_NAME];
  int n = (int)strlen(name), cap = NAME_MAX_USED;
  if (expfnam(name, &n, expanded, &cap) < 0) return false;
  const char *slash = strrchr(info, '/');
  if (expanded[0] == '/' || !slash)
    return snprintf(out, BKUP_SERVER_NAME, "%s", expanded) <= NAME_MAX_USED;
  const char *rest = expanded;
  while (rest[0] == '.' && rest[1] == '/') rest += 2;
  // The directory up to the last '/' (none left for one in the root).
  return snprintf(out, BKUP_SERVER_NAME, "%.*s/%s", (int)(slash - info), info, rest) <=
         NAME_MAX_USED;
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

// Removes them once the new save is complete; a name the new save uses is
// kept.  The client archive is looked for from the information file info.
static void remove_old_archives(const char *info, const Old_archives &old, const char *client,
                                char servers[MAX_CASES][BKUP_SERVER_NAME]) {
  auto in_use = [&](const char *name) {
    if (strcmp(name, client) == 0) return true;
    for (int c = 0; c < MAX_CASES; c++)
      if (strcmp(name, servers[c]) == 0) return true;
    return false;
  };
  auto remove_one = [&](const char *name, const char *what, bool beside_info) {
    if (!name[0] || in_use(name)) return;
    char path[BKUP_SERVER_NAME];
    int n = (int)strlen(name), cap = (int)sizeof path - 1;
    const char *target = (beside_info ? archive_path(info, name, path)
                                      : expfnam(name, &n, path, &cap) >= 0)
                             ? path
                             : name;
    if (remove(target) != 0)
      fprintf(stderr, "Could not remove old %s archive file %s. Ignored.\n", what, name);
  };
  remove_one(old.client, "client", true);
  for (int c = 0; c < MAX_CASES; c++) remove_one(old.servers[c], "server", false);
}

// The size and CRC-32 of a file's bytes; false when it cannot be read.
static bool file_check(const char *path, long *size, unsigned long *crc) {
  FILE *fp = read_stream_open(path, nullptr);
  if (!fp) return false;
  uint32_t c = 0xffffffffu;
  long n = 0;
  unsigned char buf[65536];
  size_t got;
  while ((got = fread(buf, 1, sizeof buf, fp)) > 0) {
    n += (long)got;
    for (size_t i = 0; i < got; i++) {
      c ^= buf[i];
      for (int b = 0; b < 8; b++) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
  }
  const bool ok = !ferror(fp);
  fclose(fp);
  *size = n;
  *crc = c ^ 0xffffffffu;
  return ok;
}

// The comment line after the cases that gives the client archive's size and
// check sum, then the case slots archived with it (readers skip it as a
// comment).  Written last, it also shows the information file is whole.
#define CLIENT_CHECK_HEAD "# client archive check "
#define CLIENT_CHECK_LINE CLIENT_CHECK_HEAD "%ld %08lx"
#define CLIENT_CHECK_CASES " cases"

// What the information file's check line gives.
struct Client_check {
  long size = 0;
  unsigned long crc = 0;
  std::vector<int> cases;  // the case slots the client archive holds, 0 .. MAX_CASES - 1
  bool bad_slot = false;   // a slot out of that range, or no number, stood in the list
};

// A number of the check line at *at: digits only, at most max (no sign, no
// overflow); *at moves past it.  False when there is none or it is larger.
static bool bounded_number(const char **at, unsigned long max, int base, unsigned long *out) {
  const char *p = *at;
  while (*p == ' ') p++;
  if (!isxdigit((unsigned char)*p) || (base == 10 && !isdigit((unsigned char)*p))) return false;
  errno = 0;
  char *end = nullptr;
  const unsigned long v = strtoul(p, &end, base);
  if (errno == ERANGE || v > max) return false;
  *out = v;
  *at = end;
  return true;
}

// The check line of the information file, whole (its line feed read);
// false when it has none.  A line of an earlier save names no case slots.
// A size, sum or slot out of its range makes the line no check line (the
// information file is then not whole): a slot is 0 .. MAX_CASES - 1.
static bool read_client_check(const char *info, Client_check *check) {
  FILE *fp = read_stream_open(info, nullptr);
  if (!fp) return false;
  char line[400];
  bool found = false;
  const size_t head = strlen(CLIENT_CHECK_HEAD);
  while (!found && fgets(line, sizeof line, fp)) {
    if (strncmp(line, CLIENT_CHECK_HEAD, head) != 0 || !strchr(line, '\n')) continue;
    const char *rest = line + head;
    unsigned long size = 0, crc = 0;
    if (!bounded_number(&rest, LONG_MAX, 10, &size) || !bounded_number(&rest, 0xffffffffUL, 16, &crc))
      continue;
    check->size = (long)size;
    check->crc = crc;
    check->cases.clear();
    check->bad_slot = false;
    found = true;
    const size_t word = strlen(CLIENT_CHECK_CASES);
    if (strncmp(rest, CLIENT_CHECK_CASES, word) != 0) continue;
    rest += word;
    unsigned long slot = 0;
    while (bounded_number(&rest, MAX_CASES - 1, 10, &slot)) check->cases.push_back((int)slot);
    // Anything else after the slots is a slot out of range or no number.
    while (*rest == ' ') rest++;
    if (*rest != '\n') check->bad_slot = true;
  }
  fclose(fp);
  return found;
}

static int refuse_info(const char *info, const std::string &why) {
  disperr(("Backup operation failed. The archive information file " + std::string(info) + "\n" +
           why + "\nNothing was restored.")
              .c_str());
  return -1;
}

// Before a restore wipes the session: the information file must be whole,
// name a client archive that can be read and is the one it was written
// with, and a server archive for each case that archive holds.  1, or -1
// after the box.
static int check_info_before_restore(const char *info) {
  static Old_archives names, by_case;
  names = Old_archives();
  by_case = Old_archives();
  if (bkup_parse_archiveinfo(info, names.client, names.servers, 1, 1) != 1 ||
      bkup_parse_archiveinfo(info, by_case.client, by_case.servers, 1, BKUP_INFO_CHECK) != 1)
    return -1;
  char path[BKUP_SERVER_NAME];
  const char *target = archive_path(info, names.client, path) ? path : names.client;
  if (const int fd = regular_file_open(target, nullptr); fd >= 0) {
    close(fd);
  } else {
    std::string text = "Backup operation failed. Could not open file.\nThe client archive ";
    disperr((text + target + " cannot be read.\n" + read_failure_text(target, errno)).c_str());
    return -1;
  }
  Client_check want;
  if (!read_client_check(info, &want))
    return refuse_info(info, "is not whole: it ends before its client archive check line.");
  if (want.bad_slot)
    return refuse_info(info, "is damaged: its check line names a case that is not 1 to " +
                                 std::to_string(MAX_CASES) + ".");
  long size = -1;
  unsigned long crc = 0;
  if (!file_check(target, &size, &crc) || size != want.size || crc != want.crc) {
    fprintf(stderr, "The client archive %s holds %ld bytes of sum %08lx, its information file "
            "gives %ld bytes of sum %08lx.\n", target, size, crc, want.size, want.crc);
    disperr("Backup operation failed. The client archive is damaged: it is not the file\n"
            "its information file was written with.  Nothing was restored.");
    return -1;
  }
  for (int slot : want.cases)
    if (slot < 0 || slot >= MAX_CASES || !by_case.servers[slot][0])
      return refuse_info(info, "has no server section for case " + std::to_string(slot + 1) +
                                   ", which the client archive holds.");
  return 1;
}

static bool put_line(FILE *fp, const char *fmt, const char *value) {
  if (fprintf(fp, fmt, value) >= 0) return true;
  perror("Archive Error:");
  return false;
}

// Writes the information file after a save, client the client archive's
// name as written in it and client_path its file; 1, or -1 after the box.
static int write_info(const char *path, const char *label, const char *client,
                      const char *client_path, char servers[MAX_CASES][BKUP_SERVER_NAME]) {
  std::string why;
  FILE *fp = save_stream_open(path, false, &why);
  if (!fp) {
    disperr(("Could not open Archive Information file. " + why).c_str());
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
  long size = 0;
  unsigned long crc = 0;
  if (result == 1 && !file_check(client_path, &size, &crc)) {
    perror(client_path);
    result = -1;
  } else if (result == 1) {
    std::string cases = CLIENT_CHECK_CASES;
    for (int c = 0; c < MAX_CASES; c++)
      if (servers[c][0]) cases += " " + std::to_string(c);
    if (fprintf(fp, CLIENT_CHECK_LINE "%s\n", size, crc, cases.c_str()) < 0) result = -1;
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

// text, with what failed (the archive part by name, a server's own reason)
// when the operation knows it.
static std::string with_failed_part(const char *text) {
  const std::string where = bkup_failed_section();
  if (where.empty()) return text;
  std::string t = text;
  if (!t.empty() && t.back() == '.') t.pop_back();
  return t + " in " + where + ".";
}

// Makes "<dir>/<pattern>" into out; false when it passes 254 characters.
static bool make_name(char *out, const char *dir, const char *rest) {
  int n = snprintf(out, BKUP_SERVER_NAME, "%s/%s", dir[0] ? dir : ".", rest);
  return n >= 0 && n <= NAME_MAX_USED;
}

// The archive names of one save: the time to the second, then this
// process's id and a count of its saves, so that no two saves share a name.
static std::string name_stamp(const struct tm &t) {
  static int saves = 0;
  char stamp[80];
  snprintf(stamp, sizeof stamp, "%02d%02d_%02d%02d%02d_%ld_%d", t.tm_mon + 1, t.tm_mday,
           t.tm_hour, t.tm_min, t.tm_sec, (long)getpid(), ++saves);
  return stamp;
}

// The client archive name in client_dir and one server archive name per
// active case in server_dir (the case's server's own directory when
// server_dir is null); 1, or -1 after the box.
static int make_archive_names(const struct tm &t, const char *client_dir, const char *server_dir,
                              char *client, char servers[MAX_CASES][BKUP_SERVER_NAME]) {
  const std::string stamp = name_stamp(t);
  if (!make_name(client, client_dir, ("quivane" + stamp + ".clientbkup").c_str())) {
    disperr("Full backup client directory name too long.");
    return -1;
  }
  for (int c = 0; c < MAX_CASES; c++) {
    if (!Case_info[c].active) continue;
    char own[BKUP_SERVER_NAME] = ".";
    if (!server_dir && Online[c + 1] && (ccrcwd(Isockt[c], own, sizeof own) < 0 || !own[0]))
      snprintf(own, sizeof own, ".");
    std::string rest = "quivane_c" + std::to_string(c + 1) + "_" + stamp + ".serverbkup";
    if (!make_name(servers[c], server_dir ? server_dir : own, rest.c_str())) {
      disperr("Full backup server directory name too long.");
      return -1;
    }
  }
  return 1;
}

// Has the servers write their archives, writes the client archive, waits for
// the servers and writes the information file; 1, or -1 after the box (the
// client archive of a failed save removed).  A relative client archive name
// is written beside the information file (archive_path).
static int save_backup(const char *info, const char *label, const char *client,
                       char servers[MAX_CASES][BKUP_SERVER_NAME]) {
  char path[BKUP_SERVER_NAME];
  if (!archive_path(info, client, path)) {
    disperr("Full backup client directory name too long.");
    return -1;
  }
  int result = file_backup_exec(path, servers, BKUP_SAVE, label);
  if (result < 0) {
    const char *text = exec_failure_text(result, BKUP_SAVE);
    if (text) disperr(with_failed_part(text).c_str());
    remove(path);
    return -1;
  }
  set_working_cursor("**Waiting For Backups**");
  if (bkup_wait_finish_restore(BKUP_SAVE) < 0) {
    disperr(with_failed_part("Backup save failed.").c_str());
    remove(path);
    return -1;
  }
  return write_info(info, label, client, path, servers);
}

// Resets every section, re-creates the cases the information file names
// and restores the archives; 1, or the negative result of file_backup_exec
// (-1 for the rest).  Only the information file's errors show a box, and
// only with messages.
static int restore_backup(const char *info, int messages) {
  static char client[BKUP_SERVER_NAME];
  static char servers[MAX_CASES][BKUP_SERVER_NAME];
  client[0] = 0;
  memset(servers, 0, sizeof servers);
  file_backup_reinitializeall();
  if (bkup_parse_archiveinfo(info, client, servers, messages, 0) < 0) return -1;
  char path[BKUP_SERVER_NAME];
  int result = file_backup_exec(archive_path(info, client, path) ? path : client, servers,
                                BKUP_RESTORE, "");
  if (result < 0) return result;
  set_working_cursor("**Waiting For Backups**");
  return bkup_wait_finish_restore(BKUP_RESTORE) < 0 ? -1 : 1;
}

// The session as it was before a restore, kept as a full backup of its own
// in a private directory, so that a restore that fails part way can bring
// it back.  Nothing is kept when no case is connected.
struct Kept_session {
  std::string dir;  // the private directory, "" when nothing was kept
  std::string info, client;
  char servers[MAX_CASES][BKUP_SERVER_NAME] = {};
};

static bool any_case_connected() {
  for (int c = 0; c < MAX_CASES; c++)
    if (Case_info[c].active && Online[c + 1]) return true;
  return false;
}

// Removes a server archive of the kept session when it can be reached here.
static void drop_kept(Kept_session *k) {
  if (k->dir.empty()) return;
  for (int c = 0; c < MAX_CASES; c++)
    if (k->servers[c][0] && k->servers[c][0] == '/') remove(k->servers[c]);
  remove(k->client.c_str());
  remove(k->info.c_str());
  rmdir(k->dir.c_str());
  k->dir.clear();
}

// 1 when the session was kept or there is nothing to keep; -1 after the box.
static int keep_session(Kept_session *k) {
  if (!Connected_server_once || !any_case_connected()) return 1;
  const char *tmp = getenv("TMPDIR");
  std::string pattern = std::string(tmp && tmp[0] ? tmp : "/tmp") + "/quivane_kept_XXXXXX";
  std::vector<char> dir(pattern.begin(), pattern.end());
  dir.push_back(0);
  if (!mkdtemp(dir.data())) {
    perror("bkup_saverestore_doit:");
    disperr("The session could not be kept before the restore.  Nothing was restored.");
    return -1;
  }
  k->dir = dir.data();
  k->info = k->dir + "/session.archive";
  time_t now = time(nullptr);
  struct tm t;
  localtime_r(&now, &t);
  char label[32] = "", client[BKUP_SERVER_NAME] = "";
  strftime(label, sizeof label, "%a %b %e %H:%M:%S %Y", &t);
  if (make_archive_names(t, k->dir.c_str(), nullptr, client, k->servers) < 0 ||
      save_backup(k->info.c_str(), label, client, k->servers) < 0) {
    k->client = client;
    drop_kept(k);
    disperr("The session could not be kept before the restore.  Nothing was restored.");
    return -1;
  }
  k->client = client;
  return 1;
}

// After a failed restore: the kept session back, or, when none was kept, the
// start state with no case.  1 when the session is as before the restore.
static int bring_back(Kept_session *k) {
  fprintf(stderr, "bkup_saverestore_doit: bringing back the session as it was before the restore.\n");
  if (!k->dir.empty()) return restore_backup(k->info.c_str(), 0);
  file_backup_reinitializeall();
  remove_loaded_cases();
  return 1;
}

static int saverestore(int kind, int no_record);

// A save runs in Part mode and then gives the person back the mode they
// were in (plotter mode with its plotters, say), whatever the save's own
// steps switched to; a restore ends in Part mode.
int bkup_saverestore_doit(int kind, int no_record) {
  const int mode_before = Current_mode;
  const int r = saverestore(kind, no_record);
  const bool save = kind == 0 || kind == 1;
  if (save && Current_mode != mode_before && Bkup_windep.qedit_mode)
    Bkup_windep.qedit_mode(mode_before);
  return r;
}

static int saverestore(int kind, int no_record) {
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

  int ok = 1;
  if (mode == BKUP_SAVE) {
    if (!Connected_server_once) {
      disperr("Must be connected to the server to do backups.");
      return failed();
    }
    time_t now = time(nullptr);
    struct tm t;
    localtime_r(&now, &t);
    char label[32] = "";
    strftime(label, sizeof label, "%a %b %e %H:%M:%S %Y", &t);
    int write = 1, report = by_name ? 0 : 1;
    if (chkfil(info, &write, &report) != 1) {
      if (by_name) disperr("Cannot write archive file because of permission problems.");
      return failed();
    }
    static Old_archives old;
    old = Old_archives();
    read_old_archives(info, &old);
    if (make_archive_names(t, dialog && client_dir[0] ? client_dir : ".",
                           dialog && server_dir[0] ? server_dir : ".", client, servers) < 0)
      return failed();
    if (kind == 0 && Bkup_windep.hide_save_dialog) Bkup_windep.hide_save_dialog();
    set_working_cursor("**Working...**");
    ok = save_backup(info, label, client, servers);
    if (ok == 1) remove_old_archives(info, old, client, servers);
  } else {
    int read = 0, report = 1;
    if (chkfil(info, &read, &report) != 1) return failed();
    if (check_info_before_restore(info) < 0) return failed();
    set_working_cursor("**Working...**");
    static Kept_session kept;
    kept = Kept_session();
    if (keep_session(&kept) < 0) {
      unset_working_cursor();
      return failed();
    }
    ok = restore_backup(info, 1);
    if (ok < 0) {
      // One box: what failed (the archive part by name) and where the session stands.
      const std::string where = bkup_failed_section();
      std::string text = ok == BKUP_ERR_TOO_OLD ? exec_failure_text(ok, BKUP_RESTORE)
                                                : "Full backup restore failed";
      if (ok != BKUP_ERR_TOO_OLD && !where.empty()) text += " in " + where;
      if (bring_back(&kept) == 1)
        text += ".\nThe session was brought back as it was before the restore.";
      else
        text += ".\nThe session before it could not be brought back either.\n"
                "Exit of Quivane strongly suggested.";
      disperr(text.c_str());
      // Said in the message window too, as any error is: the servers the
      // session came back with took the window down (as every connection
      // does) after the failure's own lines were written there.
      caddtxt(("ERROR: " + text).c_str());
      ok = -1;
    }
    drop_kept(&kept);
  }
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
