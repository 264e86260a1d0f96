// The exchanges with which a case's server reads the case's files: geometry
// (read_geometry), results (read_result) and measured data (read_measure),
// and send_part_numbers. They work on the current case (Case_num) and its
// channel, and store what the server reports about the case in the per-case
// tables of model/case_files.h, which the part builders and dialogs read
// later.
#pragma once

#include "client/cases.h"
#include "model/case_files.h"

struct Plot3d_read_settings_rec;

// Reads the current case's geometry in format (see the exchange in
// data_read.cpp). geometry holds DATA_NAME_LEN bytes; for the Case format it
// returns the geometry file the case file names. *gstatus is 1 while the
// read counts as done, 0 when it failed. The server's final result code
// (0 success), -1, or 2 when "read geom" cannot be sent. For the Case and
// user-defined formats the time of start_step (the last step when it is
// outside the time line) is made current before "read geom" when the server
// gives the time line then; *start_made (when given) is 1 when it was.
int read_geometry(int format, char *geometry, const char *second, int *gstatus,
                  const Plot3d_read_settings_rec *settings, int start_step,
                  int *start_made = nullptr);
// "use part numbers" and Part_cross when the current case is active.
void send_part_numbers();
// "read result": 1 (and *rstatus 1), the server's -1 or -10, or -1 when the
// time steps or variables cannot be fetched.
int read_result(const char *result, int *rstatus, int measured_follows);
// "read meas" and "build measured part": the part "Measured/Particle" made,
// loaded and built (the view fitted to it when it is the first part), the
// part lists refreshed and the viewports redrawn. 0 (and *mstatus 1), the
// server's non-zero status, or 5 when the time steps or variables cannot be
// fetched.
int read_measure(const char *measured, int *mstatus, int *new_part);
// The PLOT3D reference variables of the flow functions of case c's results
// that are unset: "Density", "Energy", "Momentum" and "Velocity" looked up
// by name (velocity wins over momentum), the free-stream Mach number asked
// of a PLOT3D case's server.  False, with nothing asked, when the total
// energy and the momentum or velocity are already set.
bool plot3d_fill_references(int c);
// Frees case c's PLOT3D zone arrays and N3S tables.
void data_read_release(int c);
