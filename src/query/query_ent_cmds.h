// The "query_ent_var:" command category: creates queries and changes the
// creation attributes of existing queries and of the query defaults, with
// the shared creation step, value check and status report the query panel
// uses too.
#pragma once

#include "client/cmd_tables.h"
#include "query/query.h"

extern const Cmd_keyword_rec Cmds_qryev[];  // 39 rows; rows 0-27 name slots 0-27

// Command ids of the rows past the 28 slots.
enum Query_ent_cmd_id {
  QEV_CURSOR_LOC = 28,
  QEV_LINE_LOC = 29,
  QEV_DESCRIPTION = 30,
  QEV_MODIFY_BEGIN = 31,
  QEV_MODIFY_END = 32,
  QEV_QUERY = 33,
  QEV_BEGIN = 34,
  QEV_END = 35
};

// The processor, the special recorder of the m and u rows (see cmd_tables.h
// for both calls) and the refresh.
int intrquery_cmdproc(CMD_PROC_PARAMS);
int intrquery_cmdrec(CMD_REC_PARAMS);
void intrquery_ref(int cat_index);

// Creates one query from count part numbers, the creation attributes and
// a description.  1, or -1 after the failure's message.
int intrquery_create_doit(int count, const int *parts, float attributes[QUERY_CREATE_ATTRIBUTES],
                          const char *desc);
// Checks the flagged slots for the query at position target (-1 the
// defaults): a part that must exist, the number of sample points, whose
// least is taken by the type (the flagged one, else the target's).  1 good,
// 0 refused after the message.
int intrquery_checkcreatevals(const int flags[QUERY_CREATE_ATTRIBUTES],
                              const float values[QUERY_CREATE_ATTRIBUTES], int target);
// The message of a failed query status (-1 .. -9) and -1; 1 for any other.
int intrquery_report_status(int status);
// Forgets a block that was opened and never closed (a reset).
void intrquery_cmd_reset();

// Installs the "query_ent_var:" row of Cmds_cat.
void intrquery_install_commands();
