// Show-information queries: what a case server knows at a point, a node, an
// I, J, K position or an element, and of a whole part, written as a report
// into the message window.  They keep nothing but the values of the last
// "show_info:" line; the requests make the query time active for their
// exchange only.  The category "show_info:" runs them from command lines;
// the Query menu (query/ui/query_menu.h) runs them from the dialogs.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "client/cmd_tables.h"

// Query kinds: the command ids of the rows of Cmds_qryinfo.
enum Show_info_kind {
  SHOWINFO_POINT = 0,
  SHOWINFO_NODE = 1,
  SHOWINFO_ELEMENT = 2,
  SHOWINFO_PART = 3,
  SHOWINFO_IJK = 4,
};

#define SHOWINFO_ROW_VALUES 12  // floats of one variable's value row

typedef std::array<float, SHOWINFO_ROW_VALUES> Showinfo_row;

// What a point, node or element request gives back.  The lists belong to
// the caller's record; nothing of them outlives it.
struct Showinfo_reply_rec {
  int part = -1;                    // part number the location was found in
  int structure = -1;               // 0 unstructured, 1 structured, 2 iblanked structured
  int element = -1;                 // point: element found in (when the case has element ids)
  int closest_node = -1;            // point: closest node (when the case has node ids)
  float xyz[3] = {0, 0, 0};         // node and IJK: the node's coordinates in frame 0
  int ijk_flag = 0;                 // node and IJK: 1 when ijk holds values
  std::vector<int> ijk;             // node: its I, J, K; IJK: the node id first (at most 3)
  std::vector<int> elements;        // node: the elements using it (when the case has element ids)
  int type = -1;                    // element: its type code 0..15
  std::vector<int> bounds;          // element: I min, I max, J min, J max, K min, K max (at most 6)
  std::vector<int> nodes;           // element: its node ids (when the case has node ids)
  std::vector<int> neighbour_types; // element: its neighbours' type codes
  std::vector<int> neighbours;      // element: their element ids
  std::vector<Showinfo_row> rows;   // one value row per variable of the request
  int node_labels = 0;              // the asked case's Node_labels when it replied
  int element_labels = 0;           // its Element_labels
};

// What a part request gives back.
struct Showinfo_part_rec {
  int structure = -1;          // 0 unstructured, 1 structured, 2 iblanked structured
  int nodes = 0;               // number of nodes
  std::vector<int> types;      // element-type codes
  std::vector<int> counts;     // elements of each of those types
  float min[3] = {0, 0, 0};    // lowest corner, frame 0
  float max[3] = {0, 0, 0};    // highest corner, frame 0
  int ranges[9] = {};          // I min, I max, I step, J ..., K ... (structured)
  int origin = 0;              // -n file block n, else the parent part (structured)
  int domain = 0;              // 1 inside, else outside (structured)
};

// ---- the requests ------------------------------------------------------------------
// Each expands group parts, makes time active when it differs from
// Current_time (and makes the former time active again afterwards, then
// sends "update result" on the current case's channel), asks the server of
// the case of the first part, and reads the whole reply, checking every
// count against the room it fills.  1, or -1 on a refusal, a malformed
// reply or a link that failed.
int show_info_point(int nparts, const int *parts, const float xyz[3], float time, int nvars,
                    const int *var_ids, Showinfo_reply_rec *out);
// mode 1 by node id (ids[0]), 4 by I, J, K (ids[0..2]).
int show_info_node(int nparts, const int *parts, const int *ids, float time, int mode, int nvars,
                   const int *var_ids, Showinfo_reply_rec *out);
int show_info_element(int nparts, const int *parts, int element, float time, int nvars,
                      const int *var_ids, Showinfo_reply_rec *out);
// "seekpart info" to the server of the part's own case; a number naming no
// part fails without a request.
int show_info_part(int part, float time, Showinfo_part_rec *out);

// ---- the queries -------------------------------------------------------------------
// from_command 1: a "show_info:" line (location from the parameter store,
// parts from the command-language selection, nothing recorded; a failure
// sets Command_proc_err).  0: from the dialogs (parts from the main part
// list, the point at the cursor tool, the node, element or I, J, K from
// the prompt's field texts; the query's lines are recorded).
void query_showpoint(int from_command);
void query_shownode(int from_command, const char *field = nullptr);
void query_showijk(int from_command, const char *const fields[3] = nullptr);
void query_showelem(int from_command, const char *field = nullptr);
void query_showpart(int from_command);

// The variable lines of a report: the scalars of the list, then the
// vectors, each named by its row of the variable table.
void query_report_varvalues(int nscalars, int nvectors, const int *var_ids,
                            const std::vector<Showinfo_row> &rows);

// Mode 1 stores three values (the spare word is always 0), mode 0 reads
// them back.
void query_showinfo_params(float (&values)[3], int *spare, int mode);

// ---- the category "show_info:" -------------------------------------------------------
// Its keyword table is Cmds_qryinfo (query/query_cmdproc.h).
int query_info_cmdproc(CMD_PROC_PARAMS);
void query_info_ref(int cat_index);
