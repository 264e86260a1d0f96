// What the variables subsystem asks of the time-set store before that store
// offers it: the client's time set of a server's time-set number, and the
// number of time cycles.  Until the store is built no time set is known.
#pragma once

// Replaces the server time-set number *number of case case_index by the
// index of the client's time set of that case, number and kind (9 model,
// 10 measured); -1 when there is none or the number is -1.
void given_server_timeset_return_client(int *number, int case_index, int kind);

// The number of time cycles of the time line (archived with the variables).
extern int Time_cycle_cnt;
