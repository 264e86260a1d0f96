// The case table: one slot per loaded case, the slot being the case's
// identity for the per-case arrays of every other module. Adding and
// replacing a case start its own server; replacing and deleting remove the
// case from the client (Hooks.case_removed, base/hooks.h) and stop its
// server. Every operation takes from_command:
// nonzero for a command line or the archive reader (nothing is asked or
// recorded, a failure sets Command_proc_err), 0 for the interface.
#pragma once

#define MAX_CASES 16
// Initialiser of a per-case array whose every slot starts at v.
#define EVERY_CASE(v) {v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v}
static_assert(MAX_CASES == 16, "EVERY_CASE lists one value per case slot");
#define CASE_NAME_LEN 20  // bytes of a case name with its NUL: at most 19 characters
#define CASE_TMP_LEN 255

struct Case_rec {
  int active;                // 1 = the slot holds a case, 0 = free
  char name[CASE_NAME_LEN];  // case name, at most 19 characters, NUL-terminated; empty when free
};

extern Case_rec Case_info[MAX_CASES];    // indexed by case slot 0..15
extern int Case_num;                     // slot of the current case
extern int Case_cnt;                     // number of slots in use, 1..16
extern char Case_tmp_buf[CASE_TMP_LEN];  // name handed to add/replace/delete by a command or archive
extern int Case_archive_restore;         // 1 while the archive reader re-creates cases: add keeps Case_num

// Adds a case: its position in the Case menu (callers judge failure by
// Command_proc_err).
int case_add(int from_command);
// Replaces the current case (interactive) or the case in Case_num (command).
int case_replace(int from_command);
// Deletes the current case (interactive) or the case in Case_num (command).
int case_delete(int from_command);
// 1 when the current case is in use and its server was lost (it stopped
// answering and none connected since): connecting a server then brings the
// case back (case_reconnect).
int case_needs_server();
// Brings the current case back after its server was lost: a new server, the
// case's files read again by their own names. What the client held of the
// case (its parts, its variables' values) goes as in a replace; the case
// keeps its name and slot, and the user is told what is left to make
// again. 1, or -1 after the message.
int case_reconnect(int from_command);
// Makes slot current; 1, or -1 with "Case selected does not exist." for a
// free slot. Unless quiet the select line goes to the recorder and the
// case-dependent interface is refreshed.
int case_select(int slot, int quiet);
// Selects the case named name; its position, or -1 when no slot has it.
int case_select_byname(const char *name, int from_command);
// Slot of the case in use named exactly name, or -1.
int chkcase_name(const char *name);
// Slot whose stored name equals name (free slots included), or -1.
int caseindx_by_name(const char *name);
// Slot of the case at a 1-based position (rank among the slots in use); -1 none.
int case_list_to_tblindex(int position);
// 1-based position of a slot in use (its rank among the slots in use); -1 when free.
int case_tblindex_to_list(int slot);
// Brings the case-dependent interface up to date for Case_num.
void case_refresh();
// Refresh function of the "case:" category.
void case_ref(int cat_index);
// The Case menu's viewport picker changed the current case's mask.
void case_viewportvis_chng();
// Records "case: viewports" with the viewports in use whose bit is set in
// mask; the line, as handed to the recorder.
void case_viewportvis_line(unsigned mask, char *line, int size);
int case_viewportvis_rec(unsigned mask);

// What the case logic has the screen refresh after the case table changed.
// The Motif layer sets the entries when it builds the main window; a null
// entry has nothing to refresh.
struct Case_windep_hooks {
  void (*case_list)();                            // Case menu radio items follow the table
  void (*case_select)(int position, int notify);  // Case menu item at position (from 1) set
  void (*viewport_visibility)(int slot);          // per-viewport visibility of the case
  void (*part_list)(int case_changed);            // main part list (case_changed: listing by case)
  void (*data_section)();                         // data section of the File Selection dialog
  void (*query_menus)();                          // Query Dataset dialog and Show Information entries
  void (*hide_reader_dialogs)();                  // the reader dialogs of the previous case
};
extern Case_windep_hooks Case_windep;

// What the case logic has the folders above it do; each folder sets its
// entries at its init (src/app/app_init.cpp), a null entry does nothing.
// case_changed is 0 after the case table changed (a case was replaced or
// deleted), 1 after another case became current.
struct Case_calls_rec {
  void (*part_lists)(int case_changed);      // the Part editor's part list follows
  void (*part_editor)();                     // the Part editor follows
  void (*variable_lists)(int case_changed);  // the variable lists follow
  // Mode 0 reads into *mask the viewports where the parts of case_index are
  // visible, mode 1 sets them from *mask.
  void (*parts_visible_by_case)(int case_index, int *mask, int mode);
  int (*creation_running)();  // nonzero while a part is being made interactively
  // After a replace: the solution time follows the time line that is left.
  void (*time_line_after_replace)();
  void (*time_line_after_delete)();  // ... and after a delete
  // Before a case whose server was lost is made anew: its reading settings
  // and file names are kept (nothing when it has read none) ...
  void (*keep_case_files)(int slot);
  // ... and read again once it has a new server: 1 read, 0 nothing kept,
  // -1 the read failed (after its message).
  int (*read_case_files_again)(int slot);
};
extern Case_calls_rec Case_calls;
