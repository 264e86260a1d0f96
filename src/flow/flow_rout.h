// Part_rout rows of the particle trace, vector arrow and tensor glyph part
// types.  The arrow and glyph routines live with their commands
// (vctarrow_cmds, tensor_cmds); until particle traces are built their
// checks pass and their create routine makes nothing.
#pragma once

#include "parts/part_rout_stub.h"

PART_ROUT_DECLARE(trace)
PART_ROUT_DECLARE(vctarrow)
PART_ROUT_DECLARE(tensor)

// Installs these rows into Part_rout; called once by app_init.
void flow_install_part_routines();
