// Palette editor and legends (see function.h).
#include "palette/function.h"

void update_function() {}

void update_function_hist() {}
int function_legend_level() { return 0; }
void fncedt_palcurlev_set(int) {}

void fncedt_apply(void *, void *) {}
void fncedt_clear_changeindicators() {}
void fncedt_getfile_saveselpalettes() {}
void fncedt_getfile_saveallpalettes() {}
void fncedt_getfile_restorepalettes() {}

