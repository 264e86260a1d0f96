// The variables subsystem as the rest of the client sees it (see variables.h).
#include "variables/variables.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "render/start_screen.h"
#include "variables/variables_dlog.h"

void var_dialog_refresh() { var_dialog_init(); }