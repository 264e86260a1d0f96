// Cutting parts with the current plane tool or quadric tool: the case
// servers compute the pieces with the "clip" request, and each piece
// becomes a model cut part (type 12) named after its source with " +"
// (inside) or " -" (outside).  Cut parts are not clip parts: a tool that
// moves later does not change them.
#pragma once

// Cuts the count parts (groups expanded), case by case: keep_one_side 1
// keeps only the inside pieces, 0 makes both (the outside pieces first).
void cutter(int count, const int *numbers, int keep_one_side);
