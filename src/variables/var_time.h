// The variables' time line: reading the time sets of every case server
// into the time-set table and merging them into the overall time line
// (model/time_steps.h), making a time current on the servers and
// rebuilding what depends on it, and the number of time cycles.
#pragma once

#include "model/time_steps.h"

// Reads the time sets of every connected case ("get time steps") and
// rebuilds the overall time line. Mode 0 after a geometry read, a case
// removal or a new computed variable (only new sets get their times); 1
// after results (the variables' sets are read again); 2 after the number
// of cycles changed (as 1, without new copies for a further kind). 1, or
// -1 when the time line could not be allocated or a server's channel
// failed during the exchange.
int get_time_steps(int mode);
// Makes the time current on the client and every connected server ("active
// time") and stores each set's time at it. 1, or -1 when an exchange failed.
int set_active_time(float time);
// A full time change: set_active_time, "update result" to every server and
// the rebuild of everything that depends on time. Nothing while a flipbook
// plays, nor for the current time unless force is 1. set_active_time's
// result, or 0 when nothing was done.
int change_timesteps(float time, int force);
// Mode 0 gives the number of time cycles in *cycles; mode 1 keeps *cycles,
// tells every connected server ("set time cycles") and reads the time steps
// again (mode 2). Other modes do nothing.
void number_time_cycles(int *cycles, int mode);
// The first and last step numbers and times and the number of steps of the
// time line; nothing is written when it is empty.
void get_time_info(int *first_step, int *last_step, float *first_time, float *last_time,
                   int *steps);
