// The query markers drawn over the scene in every viewport: a shaded ball
// where each query with a visible marker is taken (its node, element or
// IJK position over time, its point, the start of a 1-D part's curve, the
// line tool's first end), the line tool's line, and the path of a surface
// line.  This module owns its two ball display lists, made on the first
// call.  A marker over time whose place is not known yet is asked of the
// server of its part's case while drawing, once per time step:
//
//   "return xyz given node" (21 bytes)  -> int node; int part
//   "return xyz given ijk" (20)         -> int array 3, I, J, K; int part
//   "return xyz given elem" (21)        -> int element; int part
//     <- int status; when 1 a float array of 3, the position
#include <GL/gl.h>

#include <cstdio>
#include <cstring>

#include "base/ccp.h"
#include "client/conect.h"
#include "model/frames.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "query/probe.h"
#include "query/query.h"
#include "query/query_access.h"
#include "query/query_time.h"
#include "render/glyphs.h"
#include "render/part_pass.h"
#include "render/vector_print.h"

namespace {

unsigned int Ball_lists = 0;  // first of the two lists (outline, shaded), 0 before

bool needs_drawing(const Query_rec *q) {
  if (our_rint(q->create_attr[QC_MARKER_VISIBLE]) != 1) return false;
  const int type = our_rint(q->create_attr[QC_TYPE]);
  if (type == QUERY_OVER_TIME) {
    const int c = our_rint(q->create_attr[QC_TIME_CONSTRAIN]);
    return c >= QUERY_AT_NODE && c <= QUERY_AT_ELEMENT;
  }
  if (type != QUERY_DISTANCE) return false;
  const int c = our_rint(q->create_attr[QC_DIST_CONSTRAIN]);
  return c == QUERY_LINE_TOOL || c == QUERY_SURFACE_LINE ||
         (c == QUERY_1D_PART && q->location_state != 0);
}

// Asks the part's case server where the query's node, IJK position or
// element lies at the current time.
void locate(Query_rec *q, const float *a, int constraint, const Part_rec *p) {
  static const char Node[] = "return xyz given node", Ijk[] = "return xyz given ijk",
                    Elem[] = "return xyz given elem";
  const int c = p->case_index;
  q->location_state = -1;
  if (c < 0 || c >= MAX_CASES || !Online[c + 1]) return;
  const int ch = Isockt[c];
  const int kept = Case_num;
  Case_num = c;
  bool sent = false;
  if (constraint == QUERY_AT_NODE) {
    sent = ccsstr(ch, Node, (int)sizeof Node - 1) == 0 && ccsint(ch, our_rint(a[QC_NODE_ID])) == 0;
  } else if (constraint == QUERY_AT_IJK) {
    const int ijk[3] = {our_rint(a[QC_IJK]), our_rint(a[QC_IJK + 1]), our_rint(a[QC_IJK + 2])};
    sent = ccsstr(ch, Ijk, (int)sizeof Ijk - 1) == 0 && ccsinn(ch, ijk, 3) == 0;
  } else {
    sent = ccsstr(ch, Elem, (int)sizeof Elem - 1) == 0 && ccsint(ch, our_rint(a[QC_ELEM_ID])) == 0;
  }
  int status = 0, got = 0;
  float at[3] = {0, 0, 0};
  if (sent && ccsint(ch, q->location_part) == 0 && ccrint(ch, 1, &status) == 0) {
    if (status == 1 && ccrfln(ch, 1, at, 3, &got) == 0 && got == 3) {
      memcpy(q->location_xyz, at, sizeof at);
      q->location_state = 1;
    }
    ccrdone(ch);
  }
  Case_num = kept;
}

void ball(const float *frame_matrix, const float at[3], float size) {
  glPushMatrix();
  if (frame_matrix) glMultMatrixf(frame_matrix);
  glTranslatef(at[0], at[1], at[2]);
  glScalef(size, size, size);
  glCallList(Ball_lists + 1);
  glPopMatrix();
}

void material(const float *a) {
  const float rgba[4] = {a[QC_MARKER_RGB], a[QC_MARKER_RGB + 1], a[QC_MARKER_RGB + 2], 1.0f};
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, rgba);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, rgba);
}

// Lighting on for the balls, off for the lines.
void lit(bool on) {
  if (on) {
    glShadeModel(GL_SMOOTH);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_LIGHTING);
    glEnable(GL_NORMALIZE);
  } else {
    glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_LIGHTING);
  }
}

const float *frame_matrix_of(int number, int v) {
  return &frame_record(number)->combined[v][0];
}

// The line tool's line, or the surface line's picked path broken at the
// samples that missed.  The picked points lie on the surfaces, so the path
// passes where its depth equals theirs.
void lines(const Query_rec *q, const float *a, int constraint, const float *m) {
  lit(false);
  GLint depth_func = GL_LESS;
  glGetIntegerv(GL_DEPTH_FUNC, &depth_func);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_LINE_STIPPLE);
  glColor3f(a[QC_MARKER_RGB], a[QC_MARKER_RGB + 1], a[QC_MARKER_RGB + 2]);
  glLineWidth(2.0f);
  glPushMatrix();
  glMultMatrixf(m);
  if (constraint == QUERY_LINE_TOOL) {
    glBegin(GL_LINES);
    glVertex3fv(a + QC_POINT1);
    glVertex3fv(a + QC_POINT2);
    glEnd();
  } else if (q->x_pick && q->y_pick && q->z_pick && q->found) {
    const int n = q->num_points < q->num_picks ? q->num_points : q->num_picks;
    bool open = false;
    for (int i = 0; i < n; i++) {
      if (q->found[i] == -1) {
        if (open) glEnd();
        open = false;
        continue;
      }
      if (!open) glBegin(GL_LINE_STRIP);
      open = true;
      glVertex3f(q->x_pick[i], q->y_pick[i], q->z_pick[i]);
    }
    if (open) glEnd();
  }
  glPopMatrix();
  glLineWidth(1.0f);
  glDepthFunc((GLenum)depth_func);
}

}  // namespace

void query_clear_valid_xyz_timechange() {
  for (Query_rec *q = First_query; q; q = q->next) q->location_state = 0;
}

void display_query_locations() {
  bool any = false;
  for (const Query_rec *q = First_query; q && !any; q = q->next) any = needs_drawing(q);
  if (!any) return;
  if (Ball_lists == 0) {
    Ball_lists = glGenLists(2);
    if (Ball_lists == 0) return;
    make_line_shaded_balls((int)Ball_lists, (int)Ball_lists + 1, 10);
  }
  if (Vek_in_progress) vekBegin(35, 10000);
  const int v = pass_viewport();
  int selected_frame = 0;
  get_current_frame_selected(&selected_frame);
  int pos = 0;
  for (Query_rec *q = First_query; q; q = q->next, pos++) {
    float a[QUERY_CREATE_ATTRIBUTES];
    if (query_create_attribute(pos, a, nullptr, 0) != 1 || a[QC_MARKER_VISIBLE] != 1.0f) continue;
    const int type = our_rint(a[QC_TYPE]);
    if (type == QUERY_OVER_TIME) {
      const int c = our_rint(a[QC_TIME_CONSTRAIN]);
      if (c < QUERY_AT_NODE || c > QUERY_AT_ELEMENT) continue;
      const Part_rec *p = q->location_part != -1 ? part_by_number(q->location_part) : nullptr;
      if (q->location_state == 0 && p) {
        if (c == QUERY_AT_POINT) q->location_state = 1;
        else locate(q, a, c, p);
      }
      if (q->location_state != 1 || !p || !part_shown_here(Part_cross[p->number])) continue;
      material(a);
      lit(true);
      ball(&part_frame(Part_cross[p->number])->combined[v][0],
           c == QUERY_AT_POINT ? a + QC_POINT1 : q->location_xyz, a[QC_MARKER_SIZE]);
      lit(false);
    } else if (type == QUERY_DISTANCE) {
      const int c = our_rint(a[QC_DIST_CONSTRAIN]);
      if (c == QUERY_LINE_TOOL || c == QUERY_SURFACE_LINE) q->location_state = 1;
      if (c == QUERY_1D_PART && q->location_state != 0) {
        const Part_rec *p = part_by_number((int)a[QC_PART_ID]);
        if (!p) continue;
        material(a);
        lit(true);
        ball(&part_frame(Part_cross[p->number])->combined[v][0], q->location_xyz,
             a[QC_MARKER_SIZE]);
        lit(false);
      } else if (c == QUERY_LINE_TOOL || c == QUERY_SURFACE_LINE) {
        const float *m = frame_matrix_of(selected_frame, v);
        if (c == QUERY_LINE_TOOL) {
          material(a);
          lit(true);
          ball(m, a + QC_POINT1, a[QC_MARKER_SIZE]);
        }
        lines(q, a, c, m);
      }
    }
  }
  if (Vek_in_progress) vekEnd();
}
