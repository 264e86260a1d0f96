// The thread count the case servers are asked to use.
#pragma once

extern int Server_thread_count;  // thread count last set for the servers, 1..32

// Server threads: mode 0 gets, 1 sets and sends "set_threads" to every
// active case (a count outside 1..32 is refused with result 32), 2 stores
// only.  Result 0 otherwise.
int number_threads_for_server(int *value, int mode);
