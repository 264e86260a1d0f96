// The dataset report: what the current case's server says of the case as a
// whole (its files with sizes, dates and description lines, the coordinate
// system, the extents, node and element totals and the elements of each
// type), held from the last "dataset info" reply, and the texts the Query
// Dataset dialog (query/ui/queryfile.h) shows of it.  Each reply replaces
// the whole of the last one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#define Q_ELEM_DESC_LEN 30    // element-type description slot: 29 characters
#define Q_FILE_NAME_LEN 255   // file name slot: 254 characters
#define Q_FILE_DATE_LEN 40    // date slot: 39 characters
#define Q_FILE_LINE_LEN 255   // description line slot: 254 characters

extern float Q_e_minmax[6];         // x min, y min, z min, x max, y max, z max
extern int Q_cst;                   // coordinate system: 0 cylindrical, 1 rectangular, 2 spherical
extern int Q_tot_num_nodes;         // total nodes
extern int Q_node1, Q_node2, Q_node3;  // N3S: corner, midside nodes; ESTET: nodes in I, J, K
extern int Q_tot_num_elements;      // total elements
extern int Q_num_elem_types;        // element types listed
extern std::vector<std::string> Q_elem_desc;  // per type its description (cut to its slot)
extern std::vector<int> Q_num_of_type;        // per type its elements
extern int Q_num_q_files;                     // files listed
extern std::vector<std::string> Q_namef;      // per file its name
extern std::vector<int64_t> Q_sizeb;          // per file its size in bytes
extern std::vector<std::string> Q_timemod;    // per file its date text
extern std::vector<int> Q_num_d_lines;        // per file its description lines
extern std::vector<std::vector<std::string>> Q_f_desc;  // per file those lines

// Sends "dataset info" to the current case's server and reads the reply
// into the globals above (released first).  1, or -1 when the reply was
// malformed or the link failed (the globals are then empty).
int dataset_info();

// What the dialog shows of the held reply: the file list's item of file k,
// the General Geometric text (for the current case's reader format), the
// Element Detail text and the description text of file k.
std::string queryfile_list_item(int k);
std::string queryfile_general_text();
std::string queryfile_element_text();
std::string queryfile_file_text(int k);
