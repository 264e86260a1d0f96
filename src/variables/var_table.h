// The variable table as the user-interface lists read it: name, type,
// activation, palette and the per-case server ids of every variable (the
// rows and their accessors live in model/variables.h), and the recording of
// the names selected in those lists.
#pragma once

#include "model/variables.h"
#include "variables/variables.h"

// Records the names selected in the variable lists ("variables:" select
// lines); nothing is selectable yet.
void var_rec_selvarnames(int mode, const char *names, int count);
