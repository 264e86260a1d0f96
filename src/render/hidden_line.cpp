// Hidden-line display (see hidden_line.h).  Owns the three fast hidden-line
// settings; everything else lives for one call: the fringe settings of the
// part drawn, the per-element work rows (sized for each element, so an
// element of any node count fits), the smoothing buffers and, for a ribbon
// or tube trace, the temporary part built for it, which is removed again
// before display_hidden_line returns.
#include "render/hidden_line.h"

#include <GL/gl.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "model/anim_state.h"
#include "interact/clip_plane.h"
#include "base/defaults.h"
#include "base/matrix.h"
#include "model/part_attr.h"
#include "parts/elem_coord.h"
#include "parts/part_rebuild.h"
#include "render/active.h"
#include "render/disobj.h"
#include "render/fringe.h"
#include "render/glyphs.h"
#include "render/labels.h"
#include "render/part_pass.h"
#include "render/smooth.h"
#include "render/solid_shared.h"
#include "render/vector_print.h"
#include "model/variables.h"
#include "view/viewports.h"

// Draws parts as hidden-line pictures on screen or into a print capture. hidden_pass walks the
// active parts and their mirror copies and calls display_hidden_line for each instance, which
// either draws the part's ordinary object or fills a Hidden record and runs draw_hidden. That sets
// up fringes, displacement and smoothed normals, then draws node markers and elements. On screen
// each element is filled and outlined without depth writes and then drawn again for depth alone.
// The rows in Hidden are reused from element to element, so load_element must run before any
// function that draws one.
int Sleazy_hidden_line = 0;
float poly_offset_factor = 2.0f;
float poly_offset_bias = 1.0f;
static const Global_defaults Reset_values(DEFAULTS_AT_RESET, Sleazy_hidden_line,
                                          poly_offset_factor, poly_offset_bias);

void sleazy_hidden_line_values(int *toggle, float *bias, float *factor, int mode) {
  if (mode == 0) {
    *toggle = Sleazy_hidden_line;
    *bias = poly_offset_bias;
    *factor = poly_offset_factor;
  } else if (mode == 1) {
    // Storing also sends both offsets to GL at once, so a context must be current; reading makes
    // no GL call.
    Sleazy_hidden_line = *toggle;
    poly_offset_bias = *bias;
    poly_offset_factor = *factor;
    glPolygonOffset(poly_offset_bias, poly_offset_factor);
  }
}

namespace {

typedef float (*Rows)[3];

// Rows of three floats for the corners of one element and its centre.
struct Rows_of {
  std::vector<float> v;
  // Makes room for n corners plus one more row, at index n, for the centre: 15 floats for n = 4. A
  // call with the same or a smaller n returns the same rows with their contents, which is how the
  // drawing functions find what load_element stored. A larger n may move the storage and
  // invalidate pointers taken earlier.
  Rows fit(int n) {
    if ((int)v.size() < 3 * (n + 1)) v.resize(3 * (n + 1));
    return reinterpret_cast<Rows>(v.data());
  }
};

// One instance being drawn.
struct Hidden {
  int work = -1;  // the part drawn: itself or its temporary trace part
  const Part_rec *p = nullptr;
  const float *a = nullptr;
  Fringe_setup f;
  float part_rgb[3] = {1, 1, 1};
  float overlay_rgb[3] = {0, 0, 0};
  bool overlay = false;
  bool printing = false;
  // True only after smooth_begin has succeeded; smooth_get may be used and smooth_end is then due.
  bool smooth = false;
  // Vector variable that displaces the nodes, or -1 for none.
  int dv = -1;
  // Displacement factor with the flipbook load factor already multiplied in.
  float factor = 0.0f;
  float offset = 0.0f;          // display offset of a trace along its direction vectors
  float lighting[16];           // static-lighting matrix
  float lookup[16];             // vertex to clip coordinates, for the background colour
  Rows_of coords, normals, colors, positions;
  std::vector<float> diffuse, specular;
  std::vector<int> nodes;

  // True when one colour serves the whole element: a constant palette, or values held per element.
  bool per_element() const { return f.on && (f.constant || !f.per_node); }
};

const Viewport_rec &current_viewport() { return Viewports[Viewport_current]; }

bool viewport_flag(int slot) { return current_viewport().attributes[slot] != 0.0f; }

// GL_POLYGON takes one polygon per glBegin, so faces of five or more corners cannot share a batch.
// Callers pass at least 3 corners.
GLenum face_primitive(int n) { return n == 3 ? GL_TRIANGLES : n == 4 ? GL_QUADS : GL_POLYGON; }

// Element e's corners into h.coords and its fringe colours into h.colors;
// false when its colours make it invisible.
bool load_element(Hidden &h, int e, int n, int *corners, float centre[3], float *centre_value,
                  int *in_range) {
  // All four row sets are sized here for this n, so the later fit(n) calls made while drawing the
  // element neither move nor clear them.
  Rows xyz = h.coords.fit(n), rgb = h.colors.fit(n);
  h.normals.fit(n);
  h.positions.fit(n);
  // The extra entry holds the averaged terms of the centre in shaded_pieces.
  if ((int)h.diffuse.size() < n + 1) {
    h.diffuse.resize(n + 1);
    h.specular.resize(n + 1);
  }
  get_elem_coord(h.work, e, &xyz[0][0]);
  *corners = 1;
  *in_range = 1;
  int visible = 1;
  if (h.f.on) {
    const Fringe_setup &f = h.f;
    // The position argument changes meaning with the kind of value: the element's first
    // connectivity entry when values belong to nodes, the element index when they belong to
    // elements. The corner coordinates go in as well, so that a centre point can be computed.
    get_fring_color(h.work, f.key, f.component, f.per_node ? 1 : 0, f.var_id, f.var_type,
                    f.palette_type, f.w[0], f.w[1], f.w[2], f.magnitude ? 1 : 0,
                    f.undefined_display, f.per_node ? h.p->elem_offsets[e] : e, n, rgb, corners,
                    centre, centre_value, 0, 0, in_range, &visible, 0, f.limit, f.lo, f.hi,
                    h.part_rgb, xyz);
  } else {
    // Without fringes every corner gets the part colour, so code that reads the rows needs no
    // special case.
    for (int k = 0; k < n; k++) memcpy(rgb[k], h.part_rgb, sizeof h.part_rgb);
  }
  return visible != 0;
}

// ---- node markers ---------------------------------------------------------------------------

// The marker colour of node i; false when the node is skipped.
bool marker_colour(const Hidden &h, int i) {
  const Fringe_setup &f = h.f;
  // No colour is sent here, so the marker takes the current GL colour.
  if (!f.on) return true;
  float rgb[3], value = 0.0f;
  if (f.per_node) {
    int defined = solid_node_fringe_color(h.work, i, f.var_type, f.magnitude, f.w[0], f.w[1],
                                          f.w[2], f.key, f.component, f.var_id, rgb,
                                          f.palette_type, &value);
    // A value outside the limits drops the node when limit is 2 and gives it the part colour for
    // other non-zero settings.
    if (f.limit && (value < f.node_lo || value > f.node_hi)) {
      if (f.limit == 2) return false;
      memcpy(rgb, h.part_rgb, sizeof rgb);
    }
    // Tested after the limits, so the rule for undefined values has the last word on the colour of
    // a node that is still drawn. Settings other than 1 and 2 keep the colour already found.
    if (!defined) {
      if (f.undefined_display == 2) return false;
      if (f.undefined_display == 1) memcpy(rgb, h.part_rgb, sizeof rgb);
    }
  } else {
    float colors[1][3], centre[3], centre_value;
    int corners, in_range, visible;
    // Values held per element: node i takes the value at index i - 1, because node numbers start
    // at 1 and element indices at 0. A single colour is asked for and no positions are given.
    get_fring_color(h.work, f.key, f.component, 0, f.var_id, f.var_type, f.palette_type, f.w[0],
                    f.w[1], f.w[2], f.magnitude, f.undefined_display, i - 1, 1, colors, &corners,
                    centre, &centre_value, 0, 0, &in_range, &visible, 0, f.limit, f.node_lo,
                    f.node_hi, h.part_rgb, nullptr);
    if (!visible || (!in_range && f.limit == 2)) return false;
    memcpy(rgb, colors[0], sizeof rgb);
  }
  glColor3fv(rgb);
  return true;
}

// The marker size of node i from s0; false when its value is undefined.
bool marker_size(const Hidden &h, int i, float s0, float *size) {
  *size = s0;
  // Mode 0 keeps s0, 1 scales it by a scalar, 2 by a vector's length, and 3 to 5 by its x, y or z
  // component. With s0 = 0.5 and the vector (0, -4, 3), mode 2 gives 2.5 and mode 4 gives 2. A
  // variable the part does not hold leaves s0 as it is.
  const int by = our_rint(h.a[SLOT_NODE_SIZE_BY]), var = our_rint(h.a[SLOT_NODE_VARIABLE]);
  if (by == 0) return true;
  if (by == 1) {
    if (!part_holds(h.p, 0, var)) return true;
    float s = h.p->scalars[var][i];
    if (s == Undefined) return false;
    *size = std::fabs(s * s0);
    return true;
  }
  if (by > 5 || !part_holds(h.p, 1, var)) return true;
  const float *v = h.p->vectors[var][i];
  if (v[0] == Undefined) return false;
  *size = by == 2 ? s0 * length3(v) : std::fabs(v[by - 3] * s0);
  return true;
}

void node_markers(const Hidden &h) {
  const float *a = h.a;
  const int type = our_rint(a[SLOT_NODE_TYPE]);
  const bool shaded_part = a[SLOT_HIDDEN_SURFACE] == 1.0f && Solidt;
  // Remembered because points and crosses are drawn unlit, and the state is put back at the end.
  const bool was_lit = glIsEnabled(GL_LIGHTING);
  if (type == 2) {
    // The scaling of each sphere also changes the length of its normals, so GL has to renormalise
    // them for lighting.
    glEnable(GL_NORMALIZE);
    if (h.f.on && h.f.per_node && shaded_part) {
      glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
      glEnable(GL_COLOR_MATERIAL);
    }
  } else {
    // Lighting has to change before glBegin, as GL forbids glEnable and glDisable until glEnd. For
    // points and crosses a single glBegin spans the whole node loop.
    if (was_lit) glDisable(GL_LIGHTING);
    glBegin(type == 0 ? GL_POINTS : GL_LINES);
  }
  // The slot gives a full width and s0 is half of it: a scale of 1 makes a cross reaching 0.5 to
  // each side, or the unit sphere scaled to a diameter of 1.
  const float s0 = a[SLOT_NODE_SCALE] * 0.5f;
  const unsigned int sphere = shaded_part ? h.p->sphere_solid_list : h.p->sphere_line_list;
  // Node numbers run from 1 to node_count, and the node arrays are indexed by them directly.
  for (int i = 1; i <= h.p->node_count; i++) {
    float size, pos[3];
    if (!marker_colour(h, i) || !marker_size(h, i, s0, &size)) continue;
    for (int c = 0; c < 3; c++) pos[c] = h.p->coords[i][c];
    // An undefined displacement, recognised by its x component, leaves the node at its own
    // coordinates.
    if (h.dv >= 0 && h.p->vectors[h.dv][i][0] != Undefined)
      for (int c = 0; c < 3; c++) pos[c] += h.factor * h.p->vectors[h.dv][i][c];
    // Applies to every marker type; for spheres it also avoids a singular scaling matrix.
    if (size == 0.0f) continue;
    if (type == 0) {
      glVertex3fv(pos);
    } else if (type == 1) {
      for (int axis = 0; axis < 3; axis++)
        for (float sign : {-1.0f, 1.0f}) {
          float v[3] = {pos[0], pos[1], pos[2]};
          v[axis] += sign * size;
          glVertex3fv(v);
        }
    } else {
      glPushMatrix();
      glTranslatef(pos[0], pos[1], pos[2]);
      glScalef(size, size, size);
      // The list name is 0 when the part has no sphere of this kind, and then nothing is drawn for
      // the node.
      if (sphere) glCallList(sphere);
      glPopMatrix();
    }
  }
  if (type != 2) glEnd();
  if (was_lit) glEnable(GL_LIGHTING);
  if (type == 2) glDisable(GL_NORMALIZE);
}

// ---- faces ----------------------------------------------------------------------------------

// A face in the background colour: the constant colour, or at each corner
// the background's colour at the corner's height in the viewport.
void background_face(Hidden &h, int n) {
  Rows xyz = h.coords.fit(n);
  const Viewport_rec &vp = current_viewport();
  const bool constant = our_rint(vp.attributes[VP_BACKGROUND_TYPE]) == 2;
  glBegin(face_primitive(n));
  if (constant) glColor3fv(&vp.attributes[VP_CONSTANT_RGB]);
  for (int k = 0; k < n; k++) {
    if (!constant) {
      const float *C = h.lookup, *v = xyz[k];
      // Only clip y and w are needed, so just columns 1 and 3 of the row-vector matrix are used. y
      // / w runs from -1 at the bottom of the viewport to 1 at the top and is mapped to 0 to 1, so
      // 0 becomes 0.5. A zero w also gives 0.5 instead of a division by zero.
      float y = v[0] * C[1] + v[1] * C[5] + v[2] * C[9] + C[13];
      float w = v[0] * C[3] + v[1] * C[7] + v[2] * C[11] + C[15];
      float r, g, b;
      get_b_color(w != 0.0f ? (y / w + 1.0f) * 0.5f : 0.5f, &r, &g, &b);
      glColor3f(r, g, b);
    }
    glVertex3fv(xyz[k]);
  }
  glEnd();
}

// Corner normals of element e (and, under static lighting, the lit colours
// and each corner's diffuse and specular terms).
void face_normals(Hidden &h, int e, int n, int in_range) {
  const int *nodes = h.p->connectivity + h.p->elem_offsets[e];
  Rows xyz = h.coords.fit(n), nrm = h.normals.fit(n), pos = h.positions.fit(n);
  if (Software_light) {
    if (h.smooth) {
      // draw_hidden summed these normals from get_normal_software, so they are already in the
      // transformed space. The positions are not, and each is copied and put through the lighting
      // matrix below.
      smooth_get(n, nodes, nrm);
      for (int k = 0; k < n; k++) {
        memcpy(pos[k], xyz[k], sizeof(float) * 3);
        tmpts(pos[k], h.lighting);
      }
    } else {
      get_normal_software(h.lighting, n, h.work, nodes, h.dv, h.factor, nrm, pos);
    }
    // Overwrites the corner colours in h.colors with lit ones, and leaves the diffuse and specular
    // terms that shaded_pieces uses to light its own colours.
    get_color_software(h.work, n, h.f.on ? 1 : 0, h.f.palette_type, h.f.limit, in_range, nrm, pos,
                       h.colors.fit(n), h.diffuse.data(), h.specular.data());
  } else if (h.smooth) {
    smooth_get(n, nodes, nrm);
  } else if (polygon_flat_normal(n, xyz, nrm) != 0) {
    get_normal(n, h.work, nodes, h.dv, h.factor, nrm);
  }
}

// A shaded face of one piece.
void shaded_single(Hidden &h, int n, int in_range) {
  const Fringe_setup &f = h.f;
  Rows xyz = h.coords.fit(n), nrm = h.normals.fit(n), rgb = h.colors.fit(n);
  glBegin(face_primitive(n));
  // The colours in the rows are already lit, so no normals are sent.
  if (Software_light) {
    for (int k = 0; k < n; k++) {
      glColor3fv(rgb[k]);
      glVertex3fv(xyz[k]);
    }
    glEnd();
    return;
  }
  // Corners get their own colours only for per-node values under a palette that is neither
  // constant nor of type 1; otherwise the one colour set before the loop covers the face.
  const bool per_vertex = f.on && !(f.palette_type == 1 || f.constant || !f.per_node);
  if (f.on && f.palette_type == 1 && f.limit == 1 && !in_range)
    glColor3fv(h.part_rgb);
  else if (f.on && !per_vertex)
    glColor3fv(rgb[0]);
  for (int k = 0; k < n; k++) {
    if (per_vertex) glColor3fv(rgb[k]);
    glNormal3fv(nrm[k]);
    glVertex3fv(xyz[k]);
  }
  glEnd();
}

// A shaded face split into one triangle per corner around its centre.
void shaded_pieces(Hidden &h, int e, int n, int corners, const float centre[3],
                   float centre_value) {
  const Fringe_setup &f = h.f;
  Rows xyz = h.coords.fit(n), nrm = h.normals.fit(n);
  // The centre uses the spare row after the last corner, in the normals here and in the
  // coordinates and light terms below.
  float *cn = nrm[corners];
  cn[0] = cn[1] = cn[2] = 0.0f;
  h.diffuse[corners] = h.specular[corners] = 0.0f;
  for (int k = 0; k < corners; k++) {
    for (int i = 0; i < 3; i++) cn[i] += nrm[k][i] / corners;
    h.diffuse[corners] += h.diffuse[k] / corners;
    h.specular[corners] += h.specular[k] / corners;
  }
  float len = length3(cn);
  // Opposing corner normals can cancel out, and a sum that short is left as it is rather than
  // divided by a length near zero.
  if (len > 1e-6f)
    for (int i = 0; i < 3; i++) cn[i] /= len;
  // The banded call receives the whole coordinate array, so the centre has to be in its spare row
  // as well.
  memcpy(xyz[corners], centre, sizeof(float) * 3);
  const int offset = h.p->elem_offsets[e];
  for (int i = 0; i < corners; i++) {
    // The last corner pairs with the first: four corners give the triangles 0-1, 1-2, 2-3 and 3-0,
    // each closed by the centre.
    const int j = i + 1 < corners ? i + 1 : 0;
    float split[3][3];
    get_fringe_split(h.work, f.key, f.component, f.var_id, f.var_type, f.palette_type, f.w[0],
                     f.w[1], f.w[2], f.magnitude, offset, i, j, centre_value, split);
    // With palette type 1 the installed banded routine draws this triangle, and the smooth
    // triangle below is skipped.
    if (f.palette_type == 1) {
      int count = 0;
      solid_installed_calls().fringe_poly_banded(
          h.work, 0, f.key, f.component, f.var_id, f.var_type, f.w[0], f.w[1], f.w[2],
          f.magnitude, offset, i, j, corners, centre, centre_value, split[2], h.dv, nrm, h.factor,
          f.levels, f.limit, h.part_rgb, xyz, h.diffuse.data(), h.specular.data(), &count);
      continue;
    }
    glBegin(GL_TRIANGLES);
    if (Software_light) {
      // The centre takes the terms of vertex j.
      const int term[3] = {i, j, j};
      const float *at[3] = {xyz[i], xyz[j], centre};
      for (int v = 0; v < 3; v++) {
        float c[3];
        // The split colours come unlit from the palette, so the stored terms are applied here.
        lit_colour(split[v], h.diffuse[term[v]], h.specular[term[v]], c);
        glColor3fv(c);
        glVertex3fv(at[v]);
      }
    } else {
      glNormal3fv(nrm[i]);
      glColor3fv(split[0]);
      glVertex3fv(xyz[i]);
      glColor3fv(split[1]);
      glVertex3fv(xyz[j]);
      glColor3fv(split[2]);
      glVertex3fv(centre);
    }
    glEnd();
  }
}

void shaded_face(Hidden &h, int e, int n, int corners, const float centre[3], float centre_value,
                 int in_range) {
  // Under static lighting the colours already contain the light, so GL lighting stays off.
  if (!Software_light) {
    if (n >= 3) glEnable(GL_LIGHTING);
    if (h.f.on) {
      // The tracked material properties are chosen before the enable, because enabling copies the
      // current colour into them at once.
      glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
      glEnable(GL_COLOR_MATERIAL);
    }
  }
  // Has to come before either drawing routine: both use the normals, and static lighting also
  // replaces the colours here.
  face_normals(h, e, n, in_range);
  if (corners > 1)
    shaded_pieces(h, e, n, corners, centre, centre_value);
  else
    shaded_single(h, n, in_range);
  // Otherwise later glColor calls would go on changing the part's material.
  if (h.f.on) glDisable(GL_COLOR_MATERIAL);
}

// ---- lines ----------------------------------------------------------------------------------

// A two-node element as one line: the part colour, or the element's colour
// (per-element fringes) or each node's (per-node fringes) unless the
// palette is constant; ends moved along the trace direction by the offset.
void two_node_line(const Hidden &h, int e) {
  // Reads the rows load_element left for this element. On screen it runs twice per element, for
  // colour and then for depth, and must give the same vertices both times.
  const Fringe_setup &f = h.f;
  const float(*rgb)[3] = reinterpret_cast<const float(*)[3]>(h.colors.v.data());
  const float(*xyz)[3] = reinterpret_cast<const float(*)[3]>(h.coords.v.data());
  glColor3fv(f.on && !f.constant && !f.per_node ? rgb[0] : h.part_rgb);
  glBegin(GL_LINES);
  for (int k = 0; k < 2; k++) {
    if (f.on && !f.constant && f.per_node) glColor3fv(rgb[k]);
    float v[3] = {xyz[k][0], xyz[k][1], xyz[k][2]};
    const int node = h.p->connectivity[h.p->elem_offsets[e] + k];
    if (h.offset != 0.0f && h.p->point_vectors)
      for (int i = 0; i < 3; i++) v[i] += h.offset * h.p->point_vectors[node][i];
    glVertex3fv(v);
  }
  glEnd();
}

// A face outline through its nodes in connectivity order.
void outline(const Hidden &h, int n) {
  const Fringe_setup &f = h.f;
  const float(*rgb)[3] = reinterpret_cast<const float(*)[3]>(h.colors.v.data());
  const float(*xyz)[3] = reinterpret_cast<const float(*)[3]>(h.coords.v.data());
  // The overlay colour wins over fringes. Separate corner colours are sent only when the values
  // are per node and the palette is not constant; otherwise the first corner's colour serves the
  // whole loop.
  const bool per_node = !h.overlay && f.on && !h.per_element();
  if (h.overlay)
    glColor3fv(h.overlay_rgb);
  else if (f.on)
    glColor3fv(rgb[0]);
  else
    glColor3fv(h.part_rgb);
  glBegin(GL_LINE_LOOP);
  for (int k = 0; k < n; k++) {
    if (per_node) glColor3fv(rgb[k]);
    glVertex3fv(xyz[k]);
  }
  glEnd();
}

// The face alone, for its depth.
void face_depth(const Hidden &h, int n) {
  const float(*xyz)[3] = reinterpret_cast<const float(*)[3]>(h.coords.v.data());
  // Uses the same primitive and corners as the fill, so the depth written matches the face that
  // was drawn.
  glBegin(face_primitive(n));
  for (int k = 0; k < n; k++) glVertex3fv(xyz[k]);
  glEnd();
}

// Printing draws its two-node elements here, ahead of all faces, because the element loop goes on
// to the next element before reaching its line code. Lines with out-of-range values are dropped,
// as they are on screen.
void print_two_node_lines(Hidden &h) {
  for (int e = 0; e < h.p->element_count; e++) {
    const int n = h.p->elem_offsets[e + 1] - h.p->elem_offsets[e];
    if (n != 2) continue;
    int corners, in_range;
    float centre[3], centre_value;
    if (!load_element(h, e, n, &corners, centre, &centre_value, &in_range) || !in_range) continue;
    two_node_line(h, e);
  }
}

void elements(Hidden &h) {
  glColor3fv(h.overlay_rgb);
  glDisable(GL_LIGHTING);
  const float *a = h.a;
  const bool lines_on = a[SLOT_VIS_LINE] == 1.0f, faces_on = a[SLOT_VIS_ELT] == 1.0f;
  if (h.printing && lines_on && h.p->element_count > 0) print_two_node_lines(h);
  // Faces are filled with the background colour unless shading is on globally, for the part and
  // for the viewport; any one of the three being off is enough.
  const bool background = !Solidt || our_rint(a[SLOT_HIDDEN_SURFACE]) == 0 ||
                          !viewport_flag(VP_HIDDEN_SURFACE);
  for (int e = 0; e < h.p->element_count; e++) {
    const int n = h.p->elem_offsets[e + 1] - h.p->elem_offsets[e];
    if (n < 1) continue;
    int corners, in_range;
    float centre[3] = {0, 0, 0}, centre_value = 0.0f;
    if (!load_element(h, e, n, &corners, centre, &centre_value, &in_range)) continue;
    // The fill is tested against the depth of earlier elements but writes none itself. The outline
    // drawn next at the same depth therefore does not have to compete with its own face.
    if (!h.printing) glDepthMask(GL_FALSE);
    // An out-of-range face is still drawn when limit is 1; with other limit settings it gets no
    // fill, outline or depth.
    const bool face = n >= 3 && (in_range || h.f.limit == 1) && faces_on;
    if (face) {
      if (h.printing) {
        // A print group takes one colour: the overlay if it is on, else the first corner's fringe
        // colour for a shaded face, else the part colour.
        const float *group = h.overlay ? h.overlay_rgb
                             : !background && h.f.on ? h.colors.v.data()
                                                     : h.part_rgb;
        glColor3fv(group);
        vekBeginGroup(80);
      }
      if (background)
        background_face(h, n);
      else
        shaded_face(h, e, n, corners, centre, centre_value, in_range);
      if (h.printing) vekEndGroup();
    }
    // The outline and the depth pass below are for the screen only.
    if (h.printing) continue;
    // shaded_face leaves GL lighting on, and the lines must show their plain colours.
    if (Solidt && !Software_light) glDisable(GL_LIGHTING);
    glColor3fv(h.overlay && n >= 3 ? h.overlay_rgb : h.part_rgb);
    const bool line = n == 2 && in_range && lines_on;
    if (line)
      two_node_line(h, e);
    else if (face)
      outline(h, n);
    // The element is drawn once more with colour writes off, so that it hides whatever is drawn
    // later behind it. Both masks must be restored before the next element.
    glDepthMask(GL_TRUE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    if (line)
      two_node_line(h, e);
    else if (face)
      face_depth(h, n);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  }
  glDepthMask(GL_TRUE);
}

// The matrix taking a vertex to clip coordinates: the model-view in force
// (already holding the part frame's matrix and a mirror copy's scaling)
// times the projection.
void lookup_matrix(float out[16]) {
  // Reads the matrices GL holds now, so it must run while the instance's own transform, including
  // a mirror scaling, is on the stack.
  float modelview[16], projection[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
  glGetFloatv(GL_PROJECTION_MATRIX, projection);
  // With row vectors the matrix applied first stands on the left, so the model-view precedes the
  // projection.
  mult_2_matrix(modelview, projection, out);
}

// The static-lighting matrix: the part frame's combined matrix for the
// viewport being drawn, then the frame-to-global, model and viewing
// transforms.
void lighting_matrix(int part, float out[16]) {
  float rest[16];
  static_lighting_matrix(parts[part], rest);
  // part is the part asked for, not the temporary trace part that may be drawn in its place, so
  // the frame used is that of the original.
  mult_2_matrix(part_frame(part)->combined[pass_viewport()], rest, out);
}

// Draws the instance of part from its fringe set-up on; false when the
// colouring variable makes the whole part invisible.
bool draw_hidden(Hidden &h, int part) {
  // Leaving here is harmless to the smoothing buffers, since smooth_begin has not run yet.
  if (!fringe_setup(h.work, h.f)) return false;
  const float *a = h.a;
  h.dv = our_rint(a[SLOT_DISPLACE_BY]);
  // A displacement variable the part does not hold as a vector counts as no displacement.
  if (!part_holds(h.p, 1, h.dv)) h.dv = -1;
  h.factor = a[SLOT_DISPLACE_FACTOR] * fringe_load_factor();
  for (int i = 0; i < 3; i++) h.part_rgb[i] = a[SLOT_RGB_R + i];
  if (Software_light) lighting_matrix(part, h.lighting);
  // If smooth_begin fails, h.smooth stays false and face_normals works out normals face by face.
  if ((int)a[SLOT_SHADING] == 2 && smooth_begin(h.work)) {
    h.smooth = true;
    Rows nrm, pos;
    for (int e = 0; e < h.p->element_count; e++) {
      const int n = h.p->elem_offsets[e + 1] - h.p->elem_offsets[e];
      if (n < 3) continue;
      const int *nodes = h.p->connectivity + h.p->elem_offsets[e];
      // Fetched anew for each element, because a larger n may move the rows.
      nrm = h.normals.fit(n);
      pos = h.positions.fit(n);
      if (Software_light)
        get_normal_software(h.lighting, n, h.work, nodes, h.dv, h.factor, nrm, pos);
      else
        get_normal(n, h.work, nodes, h.dv, h.factor, nrm);
      // Each corner normal is added at its node number, so faces that share a node contribute to
      // the same sum.
      for (int k = 0; k < n; k++) smooth_add(nrm[k], nodes[k]);
    }
    // Must follow the last smooth_add and precede the first smooth_get, which face_normals makes
    // while the elements are drawn.
    smooth_them(h.work);
  }
  if (a[SLOT_VIS_NODE] == 1.0f) node_markers(h);
  elements(h);
  if (h.smooth) smooth_end();
  return true;
}

}  // namespace

void display_hidden_line(int part, float r, float g, float b, int overlay) {
  if (part < 0 || part >= Num_p_loaded || !parts[part] || !parts[part]->attributes) return;
  const Part_rec *p = parts[part];
  const float *a = p->attributes;
  const bool printing = Vek_in_progress != 0;
  make_pending_line_object(part);  // its size is read before the drawing
  Hidden h;
  lookup_matrix(h.lookup);
  // These two types are drawn from their line object alone and never reach the element code.
  if (p->type == PART_ARROW || p->type == PART_TENSOR) {
    if (printing) vekBegin('#', p->line_object_size);
    if (printing)
      draw_object_printed(part, false, 0);
    else
      draw_object(part, false, 0);
    if (printing) vekEnd();
    return;
  }
  if (p->node_count <= 0) return;
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  const bool solid = p->solid_built && viewport_flag(VP_HIDDEN_SURFACE);
  // With hidden lines off for the viewport or the part, its ordinary object is drawn, solid or as
  // lines, and no Hidden settings are filled in.
  if (!viewport_flag(VP_HIDDEN_LINE) || a[SLOT_HIDDEN_LINE] == 0.0f) {
    if (printing) vekBegin('#', solid ? p->solid_object_size : p->line_object_size);
    if (printing)
      draw_object_printed(part, solid, 0);
    else
      draw_object(part, solid, 0);
    if (printing) vekEnd();
    return;
  }
  if (printing) vekBegin('#', 4 * (solid ? p->solid_object_size : p->line_object_size));
  // A non-zero result is the number of a temporary part holding the trace's ribbon or tube; zero
  // means the part is drawn from its own elements.
  const int temporary = trace_geometry(part);
  h.work = temporary ? temporary : part;
  // Geometry and attributes both come from the part actually drawn, which may be the temporary
  // one.
  h.p = parts[h.work];
  h.a = h.p->attributes;
  // The offset is 0 for anything but a trace, and two_node_line takes 0 as no shift.
  h.offset = h.p->type == PART_TRACE ? h.a[65] : 0.0f;
  h.printing = printing;
  h.overlay = overlay != 0;
  h.overlay_rgb[0] = r;
  h.overlay_rgb[1] = g;
  h.overlay_rgb[2] = b;
  // The result is not needed: the temporary part must go and the capture must be closed even when
  // nothing was drawn.
  draw_hidden(h, part);
  // h.p and h.a may point into the part removed here, so h must not be used afterwards.
  remove_temporary_part(temporary);
  if (printing) vekEnd();
}

// ---- the passes ---------------------------------------------------------------------------

namespace {

// Lighting, matrix, material, line and fill state, clip planes and shade
// model of one part.
struct Part_setup {
  int style = 0, fill = 0;
  Clip_exemption clip;
};

// Returns with the part's matrix still pushed and its state in force. hidden_pass pairs every call
// with end_part_state, handing back the saved style, fill and clip exemption.
Part_setup begin_part(int i, bool lit) {
  const float *a = parts[i]->attributes;
  Part_setup s;
  if (lit && !Software_light)
    glEnable(GL_LIGHTING);
  else
    glDisable(GL_LIGHTING);
  glPushMatrix();
  glMultMatrixf(part_frame(i)->combined[pass_viewport()]);
  part_material(a, 1.0f);
  part_state(a, &s.style, &s.fill, false);
  glColor3f(a[SLOT_RGB_R], a[SLOT_RGB_G], a[SLOT_RGB_B]);
  s.clip = exempt_clip_planes(i);
  if (our_rint(a[SLOT_SHADING]) == 0) glShadeModel(GL_FLAT);
  return s;
}

void call_label(unsigned int list, const float rgb[3]) {
  glColor3fv(rgb);
  glCallList(list);
}

// One instance of the part on screen: its box, or its hidden-line drawing
// and its labels (the part label only for the part itself, slot 0).
void screen_instance(int i, bool lit, Label_colors &l, int slot, const float overlay_rgb[3],
                     int overlay) {
  const Part_rec *p = parts[i];
  // A part shown as a box gets neither the hidden-line drawing nor labels.
  if (Box_mode_always && p->attributes[SLOT_BOUNDING_REP] != 0.0f) {
    draw_bounding_box(i, lit ? 1 : 0);
    return;
  }
  display_hidden_line(i, overlay_rgb[0], overlay_rgb[1], overlay_rgb[2], overlay);
  if (!labels_shown(p)) return;
  l.fetch();
  glDisable(GL_LIGHTING);
  if (Labnod && p->node_label_list) call_label(p->node_label_list, l.node);
  if (Labele && p->elem_label_list) call_label(p->elem_label_list, l.element);
  if (slot == 0 && Labprt && p->part_label_list) call_label(p->part_label_list, l.part);
}

// The same for printing: the labels go into a capture of their own.
void print_instance(int i, int mirrors, Label_colors &l, const float overlay_rgb[3],
                    int overlay) {
  const Part_rec *p = parts[i];
  display_hidden_line(i, overlay_rgb[0], overlay_rgb[1], overlay_rgb[2], overlay);
  // The size asked of the capture: both objects once per instance, plus 2 for each labelled node
  // and element. Object sizes of 100 and 200 with one mirror copy give 600, and labels on 50 nodes
  // raise it to 700.
  int u = (p->line_object_size + p->solid_object_size) * (1 + mirrors);
  const bool nodes = Labnod && p->node_label_list, elems = Labele && p->elem_label_list;
  if (nodes) u += 2 * p->node_count;
  if (elems) u += 2 * p->element_count;
  if (nodes || elems) l.fetch();
  // Opened even when there are no labels, after display_hidden_line has closed its own captures,
  // so the two never nest.
  vekBegin('#', u);
  if (nodes) {
    glColor3fv(l.node);
    print_node_nums(p->number);
  }
  if (elems) {
    glColor3fv(l.element);
    print_elem_nums(p->number);
  }
  vekEnd();
}

void hidden_pass(bool print) {
  float overlay_rgb[3];
  int overlay = 0;
  hidden_line_colors(&overlay_rgb[0], &overlay_rgb[1], &overlay_rgb[2], &overlay, 0);
  // The value may be changed for this pass only, and is put back after the last part.
  const int saved_list = Quivane_display_list;
  if (print && Quivane_display_list == 0 && Flprun && !Flppix && !Loading_flipbook)
    Quivane_display_list = 1;
  if (Plane_clipp_toggle || Plane2_clipp_toggle) adjust_a_clip_plane();
  call_emitter_lists();
  Label_colors labels;
  for (int k = 0; k < Num_active_objects; k++) {
    const int i = Active_objects[k];
    // Entries that no longer name a loaded part with attributes are skipped.
    if (i < 0 || i >= Num_p_loaded || !parts[i] || !parts[i]->attributes) continue;
    const float *a = parts[i]->attributes;
    if (labels_shown(parts[i])) labels.fetch();
    // Has to come before the drawing, since node_markers calls the lists made here. They are
    // compiled anew in every pass for parts that show sphere nodes.
    make_sphere_objects(i);
    if (!part_shown_here(i)) continue;
    const bool lit = part_drawn_solid(i);
    const Part_setup setup = begin_part(i, lit);
    int mirrors = 0;
    // Counts the mirror copies that are on; print_instance uses it to size its capture.
    for (int s = SLOT_MIRROR_Z; s <= SLOT_MIRROR_XYZ; s++) mirrors += a[s] != 0.0f;
    const Frame_rec *frame = part_frame(i);
    // Slot 0 is the part itself (when mirror_original is on), then each
    // mirror copy that is on, in slot order.
    for (int slot = 0; slot <= SLOT_MIRROR_XYZ; slot = slot ? slot + 1 : SLOT_MIRROR_Z) {
      if (a[slot ? slot : SLOT_MIRROR_ORIGINAL] == 0.0f) continue;
      if (slot) {
        // Each copy multiplies onto the part's own matrix and is popped before the next, so mirror
        // scalings do not build up from slot to slot.
        glPushMatrix();
        multiply_instance(frame, slot);
      }
      if (print)
        print_instance(i, mirrors, labels, overlay_rgb, overlay);
      else
        screen_instance(i, lit, labels, slot, overlay_rgb, overlay);
      if (slot) glPopMatrix();
    }
    end_part_state(setup.clip, setup.style, setup.fill);
  }
  Quivane_display_list = saved_list;
}

}  // namespace

void disobj_hidden() { hidden_pass(false); }

void disobj_hidden_print() { hidden_pass(true); }
