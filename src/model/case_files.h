// The per-case file tables: for each case slot its reader format, file
// names, what has been read and what the case's server reported about its
// files (periodicity, PLOT3D zones, ESTET and N3S data, structured
// dimensions), its PLOT3D read settings and the text of the data commands
// that built it.
#pragma once

#include "client/cases.h"

// ---- reader set-up and what has been read ----------------------------------------
#define DATA_FORMAT_CASEFILE 10  // reader format code of the case-file reader

extern int Data_format[MAX_CASES];            // reader format code per case slot (10 = case file)
extern char Data_geom_file[MAX_CASES][255];   // geometry (case) file name per case slot
extern char Data_result_file[MAX_CASES][255]; // result file name per case slot
extern int Data_meshtype[MAX_CASES];          // mesh type chosen with the format per case; 0
extern int Swap_server_bytes[MAX_CASES];      // 1 = ask that case's server to swap its data's bytes
extern int Gexist[MAX_CASES];                 // 1 = geometry read for the case
extern int Rexist[MAX_CASES];                 // 1 = results read for the case
extern int Mexist[MAX_CASES];                 // 1 = measured data read for the case
extern int Geom_change[MAX_CASES];            // change mode of the geometry reported by the server
extern int Mgeom_change[MAX_CASES];           // change mode of the measured geometry
extern int Node_labels[MAX_CASES];            // 1 = the case has node ids
extern int Element_labels[MAX_CASES];         // 1 = the case has element ids
extern int Cmd_data_startstep;         // time step to start at after a read; -1 default step
extern int Extend_plot3d_function_list;  // 1 = extended derived-function list (-extcfd)

extern int Data_plot3d_rflags[MAX_CASES][4];  // per case: iblanked, multi-zone, read-as, dimension

// ---- what the server reported about the case's files ------------------------------
#define DATA_NAME_LEN 255   // file-name buffers, NUL included
#define N3S_VARNAMES 20     // N3S variable names per case
#define N3S_VARNAME_LEN 21  // 20 bytes and the NUL

extern char Data_meas_file[MAX_CASES][DATA_NAME_LEN];  // measured file named by the case file
extern int Kperio[MAX_CASES];            // periodicity: 0 none, 1 translational, 2 rotational
extern float Pasper[3][MAX_CASES];       // translation x, y, z; rotational: degrees in row 0
extern int Plot3d_max_zones[MAX_CASES];  // zones of each case's PLOT3D grid
extern int *Plot3d_max_x[MAX_CASES];     // per case, zone n at n - 1: maximum I
extern int *Plot3d_max_y[MAX_CASES];     // maximum J
extern int *Plot3d_max_z[MAX_CASES];     // maximum K
extern int *Plot3d_d_flag[MAX_CASES];    // iblank option per zone (as Pbuild_rec's)
extern int Max_x_node[MAX_CASES], Max_y_node[MAX_CASES], Max_z_node[MAX_CASES];  // ESTET maximum node indices
extern int Bc_flag[MAX_CASES];           // ESTET boundary-condition flag
extern int Struct_max_i[MAX_CASES], Struct_max_j[MAX_CASES], Struct_max_k[MAX_CASES];  // structured dimensions
extern int N3snumcol[MAX_CASES];         // N3S element colour count
extern int *N3scolors[MAX_CASES];        // the colour numbers
extern int N3snumbound[MAX_CASES];       // N3S boundary conditions
extern int *N3sboundcon[MAX_CASES];      // their numbers
extern int *N3snumbccodes[MAX_CASES];    // codes per boundary condition
extern int **N3sbccodes[MAX_CASES];      // per boundary condition a row of codes (largest count long)
extern char N3svarname[MAX_CASES][N3S_VARNAMES][N3S_VARNAME_LEN];

// ---- the recorded data commands --------------------------------------------------
// Every "data:" and "data_partbuild:" line that built a case's data, each
// behind "# " so the text can go into a command file as comments; lines are
// separated by one newline and the text does not end in one.
extern char *Data_readcmds[MAX_CASES];    // per case the reading text, null = none
extern int Data_readcmds_len[MAX_CASES];  // bytes allocated for it, 0 = none
extern char *Data_pbuildcmds;             // the part builders' text of the last creation
extern int Data_pbuildcmds_len;
