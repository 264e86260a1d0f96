// The plotters' archive section "plotters_view": the defaults of new
// plotters and every plotter record, in list order.  Words are 4 bytes in
// the archive's byte order; texts are their whole fixed fields.
#pragma once

#include <cstdio>

#define PLOTTER_BKUP_VERSION 10.1f      // written by a save
#define PLOTTER_BKUP_WIDE 10.0975f      // sections from this version hold 81 slots, older 75
#define PLOTTER_BKUP_OLD_SLOTS 75       // attribute words of an older section

// Modes 0 save, 2 restore, 4 reset, 5 scenario save, 6 scenario read; other
// modes do nothing.  1, or -1 after "plotter_bkup:" and the reason on
// standard error (a restore keeps the complete records read before the
// failure; a section holding more plotters than the list takes fails).
int plotter_bkup(FILE *fp, int mode);
