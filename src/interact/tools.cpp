// Tools menu and revolution-tool area (see tools.h).
#include "interact/tools.h"

void tools_menu_init() {}

void tools_adjust_dep_srftggls(int) {}
void draw_revtool_area_gl() {}
