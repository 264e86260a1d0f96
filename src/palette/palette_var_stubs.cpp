// No palette exists yet, so there is none to delete.  Weak, so that the
// palettes' own definition takes its place.
#include "palette/palette_var_stubs.h"

__attribute__((weak)) int delete_palette(int, int) { return -1; }
