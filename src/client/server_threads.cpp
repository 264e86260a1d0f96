// Server thread count (see server_threads.h).  Owns Server_thread_count;
// a set goes to every connected case's server at once.
#include "client/server_threads.h"

#include "base/ccp.h"
#include "base/defaults.h"
#include "client/conect.h"

int Server_thread_count = 1;
static const Global_defaults Start_values(DEFAULTS_AT_START, Server_thread_count);

#define MAX_SERVER_THREADS 32

// "set_threads" (11 bytes) then the count as one int, to every active
// case's server; no reply.
int number_threads_for_server(int *value, int mode) {
  if (mode == 0) {
    *value = Server_thread_count;
  } else if (mode == 1) {
    if (*value < 1 || *value > MAX_SERVER_THREADS) return MAX_SERVER_THREADS;
    Server_thread_count = *value;
    for (int c = 0; c < MAX_CASES; c++) {
      if (!Case_info[c].active || Online[c + 1] != 1) continue;
      ccsstr(Isockt[c], "set_threads", 11);
      ccsint(Isockt[c], Server_thread_count);
    }
  } else if (mode == 2) {
    Server_thread_count = *value;
  }
  return 0;
}
