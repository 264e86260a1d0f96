// Full backup archives: the client archive file, the table of its 33 named
// sections, the reset of every section, and the exchange that has each case
// server start (and later finish) its own archive.
#pragma once
#include "client/conect.h"  // quit_server

#include <cstdio>

#include "base/bkup_section.h"
#include "client/cases.h"
#include "model/backup.h"

#define BKUP_SCENARIO_SAVE 5  // scenario form of a section, written
#define BKUP_SCENARIO_READ 6  // scenario form of a section, read

#define BKUP_SECTIONS 33        // named sections of an archive
#define BKUP_NAME_BYTES 25      // a section name in the file: at most 24 characters, zero-padded
#define BKUP_LABEL_BYTES 30     // the label field of the head: at most 29 characters
#define BKUP_HEAD_INTS 7        // archive type, program, vendor, month, day, year, hour
#define BKUP_HEAD_BYTES 62      // the head of the file: version, seven ints, label
#define BKUP_SERVER_NAME 255    // a server archive name: at most 254 characters

// Results of file_backup_exec besides 1 and -1.
#define BKUP_ERR_SERVER_START (-2)  // a server could not be asked or refused (save)
#define BKUP_ERR_EXPAND (-4)        // the file name could not be expanded
#define BKUP_ERR_PERMISSION (-5)    // the file check failed
#define BKUP_ERR_OPEN (-6)          // the file could not be opened
#define BKUP_ERR_TOO_OLD (-7)       // an archive older than 7.0 (its commands may be replayed)

// A section function: the open archive (null in the reset mode) and the mode
// (BKUP_SAVE, BKUP_RESTORE, BKUP_RESET, BKUP_SCENARIO_SAVE/READ); -1 on a
// failure, any other value on success.
typedef int (*Bkup_section_fn)(FILE *fp, int mode);

// One row of Bkup_tbl.
struct Bkup_section_rec {
  char name[BKUP_NAME_BYTES];  // section name; "" ends the table
  Bkup_section_fn fn;          // its section function (the empty section until its owner installs one)
  unsigned short mask;         // bit 1 set: the row takes part in a save
};

// The sections in file order, then the end row (empty name).  The rows of
// the lower folders are filled here; the feature folders' rows keep the
// empty section until bkup_section_install puts their function in.
extern Bkup_section_rec Bkup_tbl[BKUP_SECTIONS + 1];

// Head of the client archive, bytes 0..61 of the file (written field by field).
struct Archive_header_rec {
  float version;                 // Tarv_version when written
  int ints[BKUP_HEAD_INTS];      // 1, 4, 1, month 1..12, day 1..31, years since 1900, hour 0..23
  char label[BKUP_LABEL_BYTES];  // zero-padded, byte 29 always 0
};

extern float Backup_version;  // version read from the head of the last archive restored

// Puts fn in the row of the section named name: 1, or -1 when no row has it.
int bkup_section_install(const char *name, Bkup_section_fn fn);

// What the last failed restore could not read: "section 'NAME'", "the
// archive head", "the server archive of case N", ...; "" after a success.
const char *bkup_failed_section();
// The section of an owner not built yet: saves only its version float 10.0
// and reads it back; its reset and the other modes do nothing.
int bkup_empty_section(FILE *fp, int mode);

// Saves (BKUP_SAVE) or restores (BKUP_RESTORE) the client archive file,
// starting the archives of the cases whose server archive name is not empty
// first.  1, or -1, -2, -4 .. -7 as above.  The label is used by a save only.
// With BACKUP_TEST_SECT set only the section of that name is written or read.
int file_backup_exec(const char *name, const char server_names[MAX_CASES][BKUP_SERVER_NAME],
                     int mode, const char *label);
// Resets every section (mode 4), last row first; a failing one is reported
// and the walk goes on.
void file_backup_reinitializeall();
// Sends "data backup" to each case with a server archive name (after
// refreshing its list of user-defined readers).  1; -1 when no server was
// ever connected; -2 when a request could not be sent or a server refused.
int bkup_start_all_bkup_ops(const char server_names[MAX_CASES][BKUP_SERVER_NAME], int mode,
                            const float *version, int nversion, const int *ints, int nints,
                            const char *label, int label_len);
// The fields of one "data backup" request after its keyword, then the
// server's start reply: 1, or -1 with the reason on standard error.
int send_backup_info(int ch, const char *server_name, int mode, const float *version,
                     int nversion, const int *ints, int nints, const char *label, int label_len,
                     const char *data_path);
// Collects the final int of every connected case whose server started its
// archive in this operation, asks the user-defined reader index of those
// that use one, rebuilds the GL state after a restore and redraws.  1, or
// -1.  (When file_backup_exec fails it has read and dropped those ints
// itself, so a case's next request reads its own reply.)
int bkup_wait_finish_restore(int mode);

// Runs after the sections of a restore or save are in: builds the component
// palettes of vector variables when the archive predates them.  Installed by
// the palette folder; null does nothing.
extern void (*Bkup_vector_palettes_archive)();
