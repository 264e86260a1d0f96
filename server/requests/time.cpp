// The server's solution time: the step whose values and geometry requests
// are answered from.
#include "requests/requests.h"

int srv_current_step() { return 0; }
