// The time-set store's answers while it knows no time set.  Both are weak
// so that the store's own definitions take their place once it has them.
#include "variables/var_timeset_stub.h"

__attribute__((weak)) int Time_cycle_cnt = 0;

__attribute__((weak)) void given_server_timeset_return_client(int *number, int, int) {
  if (number) *number = -1;
}
