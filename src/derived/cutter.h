// Cutting parts with the current plane tool or quadric tool: the case
// servers compute the pieces with the "clip" request, and each piece
// becomes a model cut part (type 12) named after its source with " +"
// (inside) or " -" (outside).  Cut parts are not clip parts: a tool that
// moves later does not change them.
#pragma once

// Cuts the count parts (groups expanded), case by case: keep_one_side 1
// keeps only the inside pieces, 0 makes both (the outside pieces first).
void cutter(int count, const int *numbers, int keep_one_side);

#include <string>
#include <vector>

struct Part_rec;

// How a cut piece is made again: the lines that put the tools where they
// stood when it was cut (the plane tool's corners in the coordinates of the
// frame given, as "view_transf: plane" reads them; the quadric tool's end
// points, global, and its size or profile; "tools: quadric" with the tool
// that cut), then the parts it was cut from selected, then the cut line.
struct Cut_remake {
  std::vector<std::string> tool_lines;
  bool split = false;   // made by "cut_split" (both pieces), else "cut_remove"
  bool inside = true;   // the inside piece (" +"), else the outside one (" -")
  std::string other_name;  // a split piece's other piece, as a fresh cut names it
};
// false for a part that is not a cut piece, or whose cut is not known.
bool cut_piece_remake(const Part_rec *p, int frame, Cut_remake *out);
// Whether b is the other piece of the split that made a.
bool cut_pieces_pair(const Part_rec *a, const Part_rec *b);
