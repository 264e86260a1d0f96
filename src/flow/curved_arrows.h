// Curved vector arrows: short streamlines seeded at the arrow locations of
// the parent parts, integrated by the particle traces into the arrow part
// itself (its trace fields hold the curves), and drawn from there into its
// line object (or the VRML buffer) as polylines with a head at their end.
//
// Wire ("cntloc", on the channel of the current case; only for element
// centres):
//   -> "cntloc" (6 bytes, no NUL); int n; int array n parent numbers; int
//      array n parent representations; float density
//   <- int m centres; when m is not 0: 2-D float array m x 3 (the centres,
//      parent by parent, thinned by the server), int array of the number of
//      centres of each parent.  Centres beyond the per-parent counts get
//      no seed.
#pragma once

// Seeds the curves of the arrow part at table index `part` on its parents
// (count, numbers) with these settings, has them traced, and records them
// into the part's line object; a visible part becomes active.  matrix is
// the head correction (arrow_head_matrix).  The number of vertices drawn.
int compute_curved_arrows(int part, int count, const int *parents, const float *settings,
                          const float matrix[16]);
// Draws the curves the part holds, coloured by its palette, with heads by
// the tip shape: into the open line object, or the VRML buffer when vrml
// is set.  The number of vertices emitted.
int draw_curved_arrows(int part, const float *settings, int var_id, const float matrix[16],
                       int vrml);
