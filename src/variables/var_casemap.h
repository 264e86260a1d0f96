// Server-to-server links for "CaseMap": the server of the case that owns the
// parts (target) computes a variable from values the server of another case
// (source) holds, over a direct link the client brokers ("return hostname",
// "compq server listen", "compq server connect").  Each pair of cases is
// linked once (CaseMap_Connection_map, model/variables.h); the links made
// are kept in a history that an archive carries and a restore replays.
#pragma once

#define CASEMAP_HISTORY 500   // pairs the history holds
#define CASEMAP_HOST_LEN 256  // a server's host name: 255 characters and the NUL

extern int CaseMap_Connection_history[CASEMAP_HISTORY][2];  // {target, source} per link made

// The link id between target and source, -1 none (or a slot outside 0..15).
int get_servertoserver_connect(int target, int source);
// Links source's server to target's; records it.  The link id, or -1.
int make_servertoserver_connect(int target, int source);
// Sets both entries of the pair to id and appends the pair to the history
// unless it is there already (a full history keeps its pairs).
void record_servertoserver_connect(int target, int source, int id);
// Makes again every recorded link the table lacks; 1, or -1 at the first
// that cannot be made.
int reestablish_servertoserver_connect();

// The "CaseMap" step of do_func for target case Case_num: map variable
// var_id (client id) of case source onto the parts.  A Calc_result_code-
// like status: 0 made, 6 failed, 36 bad case, 37 variable missing there,
// 38 the link failed; *made_kind gets the kind made (0 scalar, 1 vector,
// 4 tensor).
int compute_casemap(int np, const int *parts, int var_id, int source, const char *name,
                    int replaced_id, int *made_kind);
