// Full backup archives (see backup.h).  Owns Bkup_tbl and Backup_version.
// The client file is big-endian throughout: a 62-byte head, then each
// section as its 25-byte name and the data its section function writes.
// This module never looks inside a section's data.
#include "state/backup.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "base/bkup_words.h"
#include "base/ccp.h"
#include "base/screen.h"
#include "base/textutil.h"
#include "client/command_dlog.h"
#include "client/conect.h"
#include "client/file_select_comm.h"
#include "client/globals.h"
#include "data/data_bkup.h"
#include "data/data_read.h"
#include "data/pbuild.h"
#include "model/case_files.h"
#include "model/case_paths.h"
#include "parts/attribute.h"
#include "parts/modatr.h"
#include "parts/read_bkup.h"
#include "render/active.h"
#include "render/labels.h"
#include "state/globals_bkup.h"
#include "variables/var_extcfd.h"
#include "view/observer.h"
#include "view/view_bkup.h"
#include "view/viewport_background.h"
#include "view/viewports.h"
#include "base/whole_file.h"

// Writes and reads the client archive and keeps it in step with the archives that the case servers
// make. file_backup_exec checks and opens the file, then has the servers started before any
// section is handled; the section functions in Bkup_tbl do the rest, each called with the stream
// and a mode. Started remembers which servers still owe a closing int: after a success
// bkup_wait_finish_restore collects them, after a failure drain_started discards them. Failed_part
// holds the text that tells the user where a restore stopped.
float Backup_version = 0.0f;
void (*Bkup_vector_palettes_archive)() = nullptr;
// The cases whose server started its archive in the operation under way:
// each owes one final int.
static int Started[MAX_CASES];
// What the restore under way could not read (bkup_failed_section).
static const int SERVER_WHY = 600;  // bytes of a server's reason kept
// The 96 bytes beyond the reason hold the wording around it: 27 characters up to the case number,
// the number, 14 for the opening of the bracket, then the closing bracket and the zero.
static char Failed_part[96 + SERVER_WHY] = "";

static void failed_at(const char *what) { snprintf(Failed_part, sizeof Failed_part, "%s", what); }
static void failed_at_section(const char *name) {
  snprintf(Failed_part, sizeof Failed_part, "section '%.*s'", BKUP_NAME_BYTES - 1, name);
}
// The server's own reason is asked for while its link still stands.
static void failed_at_server(int c, bool ask_why = true) {
  // An empty reason drops the whole bracket, so the text is then just "the server archive of case
  // 1" for case index 0.
  char why[SERVER_WHY] = "";
  if (ask_why) connect_read_refusal(c, why, sizeof why);
  snprintf(Failed_part, sizeof Failed_part, "the server archive of case %d%s%s", c + 1,
           why[0] ? " (the server: " : "", why[0] ? why : "");
  if (why[0])
    snprintf(Failed_part + strlen(Failed_part), sizeof Failed_part - strlen(Failed_part), ")");
}

// The caller gets the module's own buffer, not a copy: the next file_backup_exec empties it, so
// text that must last has to be copied first.
const char *bkup_failed_section() { return Failed_part; }

#define ROW(name, fn) {name, fn, 1}
#define LATER(name) {name, bkup_empty_section, 1}
// Row order is the order of sections in a saved file, and the reset walks it backwards. The
// command section must stay in row 0, because restore_archive reads Bkup_tbl[0] for the older
// archives. The empty name in the last row ends each walk over the table.
Bkup_section_rec Bkup_tbl[BKUP_SECTIONS + 1] = {
    ROW("command interface", command_bkup),
    ROW("globals_view", globals_bkup),
    ROW("connect interface", connect_bkup),
    LATER("timesets"),
    LATER("variables frontend"),
    ROW("data interface", data_interf_bkup),
    LATER("soltime interface"),
    LATER("animate_view"),
    LATER("anim_trace_view"),
    LATER("annotate_view"),
    ROW("attribute_view", attribute_bkup),
    ROW("background_view", background_bkup),
    ROW("disobj_view", disobj_bkup),
    ROW("frames_view", frames_bkup),
    LATER("function_view"),
    ROW("labels_view", labels_bkup),
    LATER("line_view"),
    ROW("observer_view", observer_bkup),
    LATER("plane_view"),
    LATER("cylinder_view"),
    LATER("sphere_view"),
    LATER("cone_view"),
    LATER("revtool_view"),
    LATER("quadric_view"),
    ROW("read_view", read_bkup),
    LATER("support_view"),
    ROW("transforms_view", transforms_bkup),
    LATER("transient_view"),
    ROW("viewports_view", viewports_bkup),
    LATER("emitters_view"),
    LATER("plotters_view"),
    LATER("query_view"),
    LATER("clip interface"),
    {"", nullptr, 1},
};
#undef ROW
#undef LATER

int bkup_section_install(const char *name, Bkup_section_fn fn) {
  // A null function is refused because the save, restore and reset walks call fn without testing
  // it.
  if (!name || !fn) return -1;
  for (Bkup_section_rec *r = Bkup_tbl; r->name[0]; r++)
    if (strcmp(r->name, name) == 0) {
      r->fn = fn;
      return 1;
    }
  return -1;
}

#define EMPTY_SECTION_VERSION 10.0f

// The float keeps a place in the file for the section: a restore reads it and drops the value,
// which leaves the stream at the next section name. In the other modes fp is not touched, so the
// null stream of a reset is fine.
int bkup_empty_section(FILE *fp, int mode) {
  if (mode == BKUP_SAVE || mode == BKUP_SCENARIO_SAVE)
    return bkup_put_float(fp, EMPTY_SECTION_VERSION) ? 1 : -1;
  if (mode == BKUP_RESTORE || mode == BKUP_SCENARIO_READ) {
    float version;
    return bkup_get_float(fp, &version) ? 1 : -1;
  }
  return 1;
}

// ---- the server side of an archive ----------------------------------------------------

static void server_error(const char *routine, const char *text) {
  fprintf(stderr, "%s %s\n", routine, text);
}

// Sends the fields in a fixed order: mode, archive name, label, ints, floats, data path; then
// waits for one int. The stream carries no field names here, so a change of order or length must
// be matched by the server.
int send_backup_info(int ch, const char *server_name, int mode, const float *version,
                     int nversion, const int *ints, int nints, const char *label, int label_len,
                     const char *data_path) {
  static const char *const me = "send_backup_info:";
  if (ccsint(ch, mode) < 0) {
    fprintf(stderr, "***%s %s\n", me, "Error sending backup type to server.");
    return -1;
  }
  // Names and paths are sent with their closing zero, hence the + 1; the label goes out at the
  // fixed length the caller gives.
  if (ccsstr(ch, server_name, (int)strlen(server_name) + 1) < 0) {
    fprintf(stderr, "***%s %s\n", me, "Send of server backup file name failed.\n");
    return -1;
  }
  if (ccsstr(ch, label, label_len) < 0 || ccsinn(ch, ints, nints) < 0 ||
      ccsfln(ch, version, nversion) < 0 ||
      ccsstr(ch, data_path, (int)strlen(data_path) + 1) < 0) {
    fprintf(stderr, "***%s %s\n", me, "Send of backup header information to server failed.");
    return -1;
  }
  int reply = 0;
  if (ccrint(ch, 1, &reply) < 0) {
    fprintf(stderr, "***%s %s\n", me, "Receive of okay from server archive operation failed.\n");
    return -1;
  }
  // Only a reply of 1 counts as started. The listed negative replies choose a message, and a reply
  // without a case fails without one.
  switch (reply) {
    case 1:
      return 1;
    case -1:
      fprintf(stderr, "***%s %s\n", me, "Server could not start archive operation.\n");
      break;
    case -2:
      fprintf(stderr, "***%s Server could not convert file name\n***'%s' to full path.\n", me,
              server_name);
      break;
    case -3:
      fprintf(stderr, "***%s Server could not %s file\n***'%s'.\n", me,
              mode == BKUP_SAVE ? "write to" : "read from", server_name);
      break;
    case -4:
      fprintf(stderr, "***%s Server could not open file\n***'%s'.\n", me, server_name);
      break;
    default:
      break;
  }
  return -1;
}

int bkup_start_all_bkup_ops(const char server_names[MAX_CASES][BKUP_SERVER_NAME], int mode,
                            const float *version, int nversion, const int *ints, int nints,
                            const char *label, int label_len) {
  static const char *const me = "bkup_start_all_bkup_ops:";
  // The flags are cleared before anything can fail, so a failed start leaves none from an earlier
  // operation for drain_started to act on.
  for (int &s : Started) s = 0;
  if (!Connected_server_once) {
    server_error(me, "Server hasn't been started.");
    return -1;
  }
  for (int c = 0; c < MAX_CASES; c++) {
    // A null table or an empty name passes over the case, so with no names at all the function
    // returns 1 and no server is asked.
    if (!server_names || !server_names[c][0]) continue;
    // get_userd_reader_name takes no case argument, so the current case is set before the call.
    Case_num = c;
    char reader[64];
    int two_files = 0;
    get_userd_reader_name(reader, &two_files);
    // The 11 bytes are the keyword without its closing zero, unlike the names sent later.
    if (ccsstr(Isockt[c], "data backup", 11) < 0) {
      server_error(me, "Send of server backup command failed.");
      return BKUP_ERR_SERVER_START;
    }
    char path[PATH_TEXT];
    which_path(c, path, 0);
    if (send_backup_info(Isockt[c], server_names[c], mode, version, nversion, ints, nints,
                         label, label_len, path) < 0) {
      failed_at_server(c);
      return BKUP_ERR_SERVER_START;
    }
    // Set only after the server accepted, so a refusing server is not expected to send a closing
    // int. If cases 0 and 1 are asked and case 1 refuses, only case 0 is marked, and drain_started
    // later reads that one int.
    Started[c] = 1;
  }
  return 1;
}

// After a failed operation: the final int each started server still owes is
// read and dropped, so that the case's next request reads its own reply.
static void drain_started() {
  for (int c = 0; c < MAX_CASES; c++) {
    if (!Started[c]) continue;
    Started[c] = 0;
    int owed = 0;
    // Online is indexed from 1 by case and Isockt from 0, hence the c + 1. The value read does not
    // matter; the read only clears it from the link. A case that is no longer online is just
    // unmarked.
    if (Online[c + 1]) ccrint(Isockt[c], 1, &owed);
  }
}

int bkup_wait_finish_restore(int mode) {
  static const char *const me = "bkup_wait_finish_restore:";
  for (int c = 0; c < MAX_CASES; c++) {
    // Only the servers asked in this operation owe a final int.
    if (!Started[c] || !Case_info[c].active || !Online[c + 1]) continue;
    // Cleared before the read, so the closing int of a case is waited for only once, even if the
    // read fails.
    Started[c] = 0;
    int done = 0;
    if (ccrint(Isockt[c], 1, &done) < 0) {
      server_error(me, "Receive of 'A_OK message' from server restore/save failed.");
      // The receive itself has just failed, so the server is not asked for a reason; below, where
      // an answer did arrive, it is.
      failed_at_server(c, false);
      return -1;
    }
    if (done != 1) {
      server_error(me, "Server could not restore/save the file.");
      failed_at_server(c);
      return -1;
    }
    // Formats from 11 up stand for user-defined readers, and the server is asked for the reader's
    // index again after a save as well as a restore. Two ints come back and both have to be read
    // to keep the link in step; an index of 2 gives format 13.
    if (Data_format[c] >= 11) {
      int status = 0, index = 0;
      if (ccsstr(Isockt[c], "get userd index", 15) < 0 || ccrint(Isockt[c], 1, &status) < 0 ||
          ccrint(Isockt[c], 1, &index) < 0) {
        server_error(me, "Receive of the user-defined reader index failed.");
        return -1;
      }
      Data_format[c] = 11 + index;
    }
  }
  if (mode == BKUP_RESTORE) {
    // The flow functions' reference variables are not in the archive: they
    // are found among the restored variables read from the data, as after a
    // read of results; the servers' archives bring back whether they offer
    // the functions, which the restored table shows.
    extcfd_settings_reset();
    // Runs only after the loop above has heard from every marked server. The references are filled
    // for each case before extcfd_functions_on_from_table looks at the table.
    for (int c = 0; c < MAX_CASES; c++)
      if (Case_info[c].active && Online[c + 1] &&
          (Data_format[c] == 1 || Extend_plot3d_function_list))
        plot3d_fill_references(c);
    extcfd_functions_on_from_table();
    restore_gl_stuff();
  }
  // Called after a save too, and ahead of the redraw so that the redraw comes last.
  if (Bkup_vector_palettes_archive) Bkup_vector_palettes_archive();
  viewports_display_all();
  return 1;
}

// ---- the client file ---------------------------------------------------------------------

// Writes n bytes; false (after the system's text) when the write fell short.
static bool put_bytes(FILE *fp, const void *bytes, size_t n) {
  if (fwrite(bytes, 1, n, fp) == n) return true;
  perror("file_backup_exec:");
  return false;
}

static bool get_bytes(FILE *fp, void *bytes, size_t n) {
  if (fread(bytes, 1, n, fp) == n) return true;
  // A short read without a stream error means the file ended early, so the two are reported
  // differently; perror would have no useful error to print for the second.
  if (ferror(fp)) perror("file_backup_exec:");
  else fprintf(stderr, "file_backup_exec: the archive ends inside its head.\n");
  return false;
}

static bool put_head(FILE *fp, const Archive_header_rec &h) {
  // The fields are written one by one rather than as a struct, so the layout in the file does not
  // depend on the compiler's. Version 4 bytes, seven ints 28 and label 30 make the 62 bytes of the
  // head.
  if (!bkup_put_float(fp, h.version) || !bkup_put_ints(fp, h.ints, BKUP_HEAD_INTS)) {
    perror("file_backup_exec:");
    return false;
  }
  return put_bytes(fp, h.label, BKUP_LABEL_BYTES);
}

static bool get_head(FILE *fp, Archive_header_rec *h) {
  if (!bkup_get_float(fp, &h->version) || !bkup_get_ints(fp, h->ints, BKUP_HEAD_INTS)) {
    if (ferror(fp)) perror("file_backup_exec:");
    else fprintf(stderr, "file_backup_exec: the archive ends inside its head.\n");
    return false;
  }
  if (!get_bytes(fp, h->label, BKUP_LABEL_BYTES)) return false;
  // The label comes from the file and is printed with %s, so its last byte is forced to zero.
  h->label[BKUP_LABEL_BYTES - 1] = 0;
  return true;
}

// Writes name and data row by row; a null only means all rows whose mask has bit 1. The first
// failure ends the save and leaves what was already written in the file.
static int save_sections(FILE *fp, const char *only) {
  for (Bkup_section_rec *r = Bkup_tbl; r->name[0]; r++) {
    if (!(r->mask & 1)) continue;
    if (only && strcmp(r->name, only) != 0) continue;
    // The buffer starts as zeros, so a short name is padded: "globals_view" takes 12 bytes and 13
    // zeros follow.
    char name[BKUP_NAME_BYTES] = {0};
    memcpy(name, r->name, strnlen(r->name, BKUP_NAME_BYTES - 1));
    if (!put_bytes(fp, name, BKUP_NAME_BYTES)) return -1;
    if (r->fn(fp, BKUP_SAVE) == -1) {
      fprintf(stderr, "Backup save of section '%s' failed.\n", r->name);
      return -1;
    }
  }
  return 1;
}

// The end row is not compared, so an empty name read from a file finds nothing and gives null.
static const Bkup_section_rec *find_section(const char *name) {
  for (const Bkup_section_rec *r = Bkup_tbl; r->name[0]; r++)
    if (strcmp(r->name, name) == 0) return r;
  return nullptr;
}

// Reads a section name; 1 read, 0 at the end of the file, -1 when the file
// ends inside the name.
static int get_section_name(FILE *fp, char name[BKUP_NAME_BYTES]) {
  size_t got = fread(name, 1, BKUP_NAME_BYTES, fp);
  // Ending exactly between two sections is the normal end of an archive; from 1 to 24 bytes of a
  // name means it was cut off.
  if (got == 0 && !ferror(fp)) return 0;
  if (got != BKUP_NAME_BYTES) {
    if (ferror(fp)) perror("file_backup_exec:");
    else fprintf(stderr, "file_backup_exec: the archive ends inside a section name.\n");
    return -1;
  }
  name[BKUP_NAME_BYTES - 1] = 0;
  return 1;
}

// The file decides which sections run and in what order, not the table. No section length is
// stored, so each section function must read exactly what it wrote, or the next name is read from
// the wrong place. Reaching the end of the file is a success even if some sections of the table
// did not occur.
static int restore_sections(FILE *fp, const char *only) {
  char name[BKUP_NAME_BYTES];
  for (;;) {
    int got = get_section_name(fp, name);
    if (got == 0) return 1;
    if (got < 0) {
      failed_at("a section name of the client archive");
      return -1;
    }
    const Bkup_section_rec *r = find_section(name);
    // Without a stored length an unknown section cannot be stepped over, so the restore stops
    // here.
    if (!r) {
      fprintf(stderr, "Section name '%s' not found in backup table.\n", name);
      failed_at("a section name of the client archive");
      return -1;
    }
    if (only && strcmp(name, only) != 0) continue;
    if (r->fn(fp, BKUP_RESTORE) == -1) {
      fprintf(stderr, "Backup restore of section '%s' failed.\n", r->name);
      failed_at_section(r->name);
      return -1;
    }
  }
}

#define OLDEST_VERSION 5.1975    // below: nothing of the archive can be read
#define SECTIONED_VERSION 6.9975  // from here on every section is read

static int restore_archive(FILE *fp, const char server_names[MAX_CASES][BKUP_SERVER_NAME],
                           const char *only) {
  Archive_header_rec h;
  if (!get_head(fp, &h)) {
    failed_at("the head of the client archive");
    return -1;
  }
  // Set before any section function runs, so they can read the archive's version from the global.
  // It is also set for an archive that is then refused as too old.
  Backup_version = h.version;
  fprintf(stderr, "\nQuivane Version %f, Archive Type = %d\n", h.version, h.ints[0]);
  fprintf(stderr, "Program Code %d, Vendor Code = %d\n", h.ints[1], h.ints[2]);
  // The year is stored as years since 1900, so 124 is printed as 24.
  fprintf(stderr, "Archive Date: %2d/%2d/%02d Hour %2d,  Archive Name '%s' \n\n", h.ints[3],
          h.ints[4], h.ints[5] % 100, h.ints[6], h.label);
  if ((double)h.version < OLDEST_VERSION) return BKUP_ERR_TOO_OLD;
  // A version of 5.0 has already returned above, 6.5 comes in here, and 7.0 goes on to the full
  // restore. This branch asks no server, and it returns BKUP_ERR_TOO_OLD even when the command
  // section was read, so the caller knows that nothing else was restored.
  if ((double)h.version < SECTIONED_VERSION) {
    // An archive of the releases before 7.0: only its command section can be
    // had back, for the user to replay.
    char name[BKUP_NAME_BYTES];
    if (get_section_name(fp, name) != 1 || strcmp(name, Bkup_tbl[0].name) != 0)
      return BKUP_ERR_TOO_OLD;
    if (Bkup_tbl[0].fn(fp, BKUP_RESTORE) == -1) {
      fprintf(stderr, "Backup restore of section '%s' failed.\n", Bkup_tbl[0].name);
      return -1;
    }
    return BKUP_ERR_TOO_OLD;
  }
  // Any failure to start the servers becomes -1 here, whereas save_archive passes the code on.
  if (bkup_start_all_bkup_ops(server_names, BKUP_RESTORE, &h.version, 1, h.ints, BKUP_HEAD_INTS,
                              h.label, BKUP_LABEL_BYTES) < 0)
    return -1;
  return restore_sections(fp, only);
}

static int save_archive(FILE *fp, const char server_names[MAX_CASES][BKUP_SERVER_NAME],
                        const char *label, const char *only) {
  time_t now = time(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  Archive_header_rec h;
  // Clearing the whole head gives the label its zero padding, since only the characters of the
  // label are copied in.
  memset(&h, 0, sizeof h);
  h.version = Tarv_version;
  // tm_mon counts from 0, hence the + 1, and tm_year from 1900. 5 March 2024 at 14:30 gives 1, 4,
  // 1, 3, 5, 124, 14.
  const int ints[BKUP_HEAD_INTS] = {1, 4, 1, local.tm_mon + 1, local.tm_mday, local.tm_year,
                                    local.tm_hour};
  memcpy(h.ints, ints, sizeof ints);
  if (label) memcpy(h.label, label, strnlen(label, BKUP_LABEL_BYTES - 1));
  h.label[BKUP_LABEL_BYTES - 1] = 0;
  // The servers get the same head values that go into the client file. They are asked before the
  // head is written, so a refusal leaves no head or section in the file.
  int started = bkup_start_all_bkup_ops(server_names, BKUP_SAVE, &h.version, 1, h.ints,
                                        BKUP_HEAD_INTS, h.label, BKUP_LABEL_BYTES);
  if (started < 0) return started;
  if (!put_head(fp, h)) return -1;
  return save_sections(fp, only);
}

int file_backup_exec(const char *name, const char server_names[MAX_CASES][BKUP_SERVER_NAME],
                     int mode, const char *label) {
  const char *only = getenv("BACKUP_TEST_SECT");
  Failed_part[0] = 0;
  // The scenario and reset modes are turned away before the file is touched; the section functions
  // take them, but not through this function.
  if (mode != BKUP_SAVE && mode != BKUP_RESTORE) return -1;
  char path[255];
  int nchars = name ? (int)strlen(name) : 0, capacity = (int)sizeof path;
  if (expfnam(name ? name : "", &nchars, path, &capacity) < 0) {
    fprintf(stderr, "Error expanding filename '~': %s.\n", name ? name : "");
    return BKUP_ERR_EXPAND;
  }
  int check_mode = mode == BKUP_SAVE ? 1 : 0, report = 0;
  if (chkfil(path, &check_mode, &report) != 1) {
    fprintf(stderr, "File %s permission is incorrect.\n", path);
    return BKUP_ERR_PERMISSION;
  }
  // This text is the default reason; the open functions receive its address and can put a more
  // exact one in its place.
  std::string why = std::string("Could not open file ") + path + ".";
  FILE *fp = mode == BKUP_SAVE ? save_stream_open(path, false, &why) : read_stream_open(path, &why);
  if (!fp) {
    fprintf(stderr, "%s\n", why.c_str());
    return BKUP_ERR_OPEN;
  }
  int result = mode == BKUP_SAVE ? save_archive(fp, server_names, label, only)
                                 : restore_archive(fp, server_names, only);
  // The stream is closed in both modes, but only a save depends on the result: buffered bytes may
  // reach the disk only at this point, so a failed close turns a success into -1.
  if (fclose(fp) != 0 && mode == BKUP_SAVE && result == 1) {
    perror("file_backup_exec:");
    result = -1;
  }
  // The servers started before the failure would otherwise leave their closing ints on the link,
  // to be taken for the reply to the next request. After a success they stay there for
  // bkup_wait_finish_restore.
  if (result < 0) drain_started();
  return result;
}

void file_backup_reinitializeall() {
  int rows = 0;
  while (Bkup_tbl[rows].name[0]) rows++;
  // Every row is reset whatever its mask, with a null stream, so a section function must not use
  // fp in this mode.
  for (int i = rows - 1; i >= 0; i--)
    if (Bkup_tbl[i].fn(nullptr, BKUP_RESET) == -1)
      fprintf(stderr, "Initialization of section '%s' failed.\n", Bkup_tbl[i].name);
}
