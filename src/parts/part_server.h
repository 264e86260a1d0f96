// Parts are made only with their case's server there: what a case's server
// has not answered is no part.  A line or an action that makes parts asks
// part_servers_present first and, around its work, takes a mark with
// part_mark and gives it to part_undo_if_server_lost afterwards.
#pragma once

#include <vector>

// True when no case of the parts numbers (count of them; numbers without a
// record are passed over; the current case when none has one) lost its
// server (connect_case_lost).  Otherwise "<what> - Case '<name>' has no
// server connected: no part was made." is shown and false returned.
bool part_servers_present(const char *what, int count, const int *numbers);

// The part numbers held and the count of lost servers at one moment.
struct Part_mark {
  std::vector<int> numbers;  // part numbers with a record, in table order
  int lost;                  // Servers_lost_count then
};
Part_mark part_mark();

// When a server stopped answering since the mark was taken, the work asked
// of it was not done: the parts made since the mark are deleted, "<what> -
// The server stopped answering: no part was made." is shown and true
// returned.  False when no server was lost since.
bool part_undo_if_server_lost(const Part_mark &mark, const char *what);
