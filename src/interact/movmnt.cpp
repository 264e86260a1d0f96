// Interaction state (see movmnt.h).
#include "interact/movmnt.h"

#include "base/defaults.h"

int Current_mode = 1;
int Last_current_mode = 1;
int Hum_option_available = 1;
int User_defined_input_available = 1;
static const Global_defaults Defaults(DEFAULTS_AT_START, Current_mode, Last_current_mode,
                                      Hum_option_available, User_defined_input_available);

int movmnt(int, int) { return 0; }
