// The interaction loop (see movmnt.h).
#include "interact/movmnt.h"

int movmnt(int, int) { return 0; }
