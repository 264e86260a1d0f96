// The Wavefront export: the displayed parts (the active-object list) as
// name.mtl (one material per part colour, and one per distinct fringe
// colour of the nodes of parts coloured by a variable) and name.obj (the
// vertices in model coordinates, displaced as shown, one group per part
// with its bars and faces).  Each file is written whole.
#pragma once

// 1 when both files were written; -1 after the report on standard error
// (no active part, no node, a file or the work arrays that could not be
// had; a material file written before an OBJ failure stays).
int wave_disobj(const char *name);
