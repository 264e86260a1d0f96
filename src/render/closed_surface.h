// Back-face culling of closed surfaces.  A part's solid object whose faces
// form a closed surface, every edge met once in each direction and the faces
// turned outward, hides its back faces behind its front faces from any point
// outside it; culling them leaves the picture as it was and halves what the
// rasteriser fills.  The builder notes each solid object it makes
// (closed_surface_note); the part pass asks, per drawn instance, which of
// its faces may be culled now (closed_surface_cull_face): none while a clip
// plane is on or the near plane cuts the surface's box (the view would look
// inside).
// Open surfaces are never culled and keep their two-sided lighting.
#pragma once

struct Part_rec;

// +1 when the faces (elements of 3 or more corners; bars and points are left
// aside) of a part form a closed surface turned outward, -1 a closed one
// turned inward, 0 otherwise (an edge with no or several faces on either
// side, a node number out of 1..node_count, no face).  box receives the
// faces' extents (x min, x max, y min, y max, z min, z max).
int surface_closure(int node_count, int element_count, const int *elem_offsets,
                    const int *connectivity, float *const *coords, float box[6]);

// True when every corner of box lies beyond the near plane of the
// transformation mvp (projection times model-view, column-major as OpenGL
// keeps it): nothing of the box is cut away in front, the eye outside it.
bool box_beyond_near_plane(const float mvp[16], const float box[6]);

// The faces to cull of an outward closed surface drawn through mvp: GL_BACK,
// or GL_FRONT where mvp mirrors (turning the faces seen from outside round
// on the screen); 0 for a flat projection.
int cull_face_for(const float mvp[16]);

// Notes the solid object just built for p: closed (when all its faces were
// drawn, whole, unmoved, of a model part shown as its border) or not, and
// whether it holds nothing but p's faces where p's nodes are (in_place: no
// displacement, shrink or node glyphs).  The notes hold for the geometry
// arrays p has now; a record made again at the same address, or given other
// arrays, is not culled until its next build.
void closed_surface_note(const Part_rec *p, bool all_faces_whole, bool in_place = false);
// True when p's current solid object was noted as a closed surface turned
// outward (and p still has the geometry it was built from).
bool closed_surface_noted(const Part_rec *p);
// The faces of p's solid object that may be culled under the current GL
// transformation and clip planes (GL_BACK or GL_FRONT), or 0: none.
int closed_surface_cull_face(const Part_rec *p);

// True when the solid object of c, a part cut from the cells of the model
// part p (an isosurface or a clip of p alone, noted in place, faces only),
// lies inside p's noted closed surface: all its nodes within p's box and no
// face of it lying in that surface (where, drawn after p, it would show).
// An opaque p drawn whole round it then hides it from any eye outside p.
// The answer is kept until the geometry of either part changes.
bool inside_closed_surface(const Part_rec *c, const Part_rec *p);
