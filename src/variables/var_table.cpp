// Recording of the variable lists' selection (see var_table.h).
#include "variables/var_table.h"

void var_rec_selvarnames(int, const char *, int) {}
