// The per-case file tables (see case_files.h).
#include "model/case_files.h"

#include "base/defaults.h"

// ---- reader set-up and what has been read -------------------------------------------

int Data_format[MAX_CASES] = EVERY_CASE(DATA_FORMAT_CASEFILE);
char Data_geom_file[MAX_CASES][255];
char Data_result_file[MAX_CASES][255];
int Data_meshtype[MAX_CASES];
int Swap_server_bytes[MAX_CASES];
int Gexist[MAX_CASES];
int Rexist[MAX_CASES];
int Mexist[MAX_CASES];
int Geom_change[MAX_CASES];
int Mgeom_change[MAX_CASES];
int Node_labels[MAX_CASES];
int Element_labels[MAX_CASES];
// By the time this object is constructed, Data_format holds its explicit initialiser and the other
// arrays are zero, because static storage is zeroed before any constructor runs.
static const Global_defaults Defaults(DEFAULTS_AT_START, Data_format, Data_meshtype,
                                      Swap_server_bytes, Gexist, Rexist, Mexist, Geom_change,
                                      Mgeom_change, Node_labels, Element_labels);
int Cmd_data_startstep = -1;
int Extend_plot3d_function_list = 0;

int Data_plot3d_rflags[MAX_CASES][4];

// ---- what the server reported about the case's files -----------------------------------

char Data_meas_file[MAX_CASES][DATA_NAME_LEN];
int Kperio[MAX_CASES];
// The case index comes second here, unlike the other tables: Pasper[2][c] is the z translation of
// case c.
float Pasper[3][MAX_CASES];
int Plot3d_max_zones[MAX_CASES];
// These four pointer tables start out null, so a case's entry can be indexed only once an array
// has been assigned to it.
int *Plot3d_max_x[MAX_CASES];
int *Plot3d_max_y[MAX_CASES];
int *Plot3d_max_z[MAX_CASES];
int *Plot3d_d_flag[MAX_CASES];
int Max_x_node[MAX_CASES], Max_y_node[MAX_CASES], Max_z_node[MAX_CASES];
int Bc_flag[MAX_CASES];
int Struct_max_i[MAX_CASES], Struct_max_j[MAX_CASES], Struct_max_k[MAX_CASES];
int N3snumcol[MAX_CASES];
int *N3scolors[MAX_CASES];
int N3snumbound[MAX_CASES];
int *N3sboundcon[MAX_CASES];
int *N3snumbccodes[MAX_CASES];
// Rows are as long as the largest code count, so N3snumbccodes tells where each one ends. With
// counts 2 and 5 both rows have 5 entries, and only the first 2 of row 0 count.
int **N3sbccodes[MAX_CASES];
char N3svarname[MAX_CASES][N3S_VARNAMES][N3S_VARNAME_LEN];

// ---- the recorded data commands ----------------------------------------------------------

char *Data_readcmds[MAX_CASES] = {};
int Data_readcmds_len[MAX_CASES] = {};
char *Data_pbuildcmds = nullptr;
int Data_pbuildcmds_len = 0;
