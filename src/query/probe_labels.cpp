// The probe's markers and labels over the scene in every viewport: a shaded
// ball at each entry of the probe stack and a text label beside it, both in
// the frame of the entry's part and only where that part is shown.  This
// module owns its two ball display lists, made on the first call.
#include <GL/gl.h>

#include <cstdio>
#include <string>

#include "base/screen.h"
#include "model/variables.h"
#include "model/viewports.h"
#include "query/probe.h"
#include "render/glyphs.h"
#include "render/part_pass.h"
#include "render/vector_print.h"
#include "view/viewports.h"

namespace {

unsigned int Ball_lists = 0;  // first of the two lists (outline, shaded), 0 before

const int Field_max = 49;  // characters of one label field

// "%.5e" of value, or "Undef. " for the servers' undefined value.
std::string value_text(float value) {
  if (value == Undefined) return "Undef. ";
  char text[Field_max + 1];
  snprintf(text, sizeof text, "%.5e", value);
  return text;
}

}  // namespace

std::string iq_label_text(const Iq_entry_rec &e, const float *a) {
  std::string field[5];
  char text[Field_max + 1];
  if (a[IQ_DISPLAY_ID] == 1.0f) {
    if (e.node != -1) {
      if (e.ijk[0] != -1)
        snprintf(text, sizeof text, "%d (I=%d, J=%d, K=%d) ", e.node, e.ijk[0], e.ijk[1],
                 e.ijk[2]);
      else
        snprintf(text, sizeof text, "%d", e.node);
      field[0] = text;
    } else if (e.elem_id != -1) {
      snprintf(text, sizeof text, "%d", e.elem_id);
      field[0] = text;
    }
  }
  const int type = (int)a[IQ_TYPE];
  if (type == 2) {
    for (int k = 0; k < 3; k++)
      if (a[IQ_COORD_BY + k] == 1.0f) {
        snprintf(text, sizeof text, "%.5e", e.output[k]);
        field[1 + k] = text;
      }
  } else if (type == 0) {
    field[1] = value_text(e.output[0]);
  } else if (type == 1) {
    const bool undefined = e.output[0] == Undefined;
    for (int k = 0; k < 4; k++)
      if (a[IQ_VECTOR_BY + k] == 1.0f) field[1 + k] = undefined ? "Undef. " : value_text(e.output[k]);
  }
  std::string label;
  for (const std::string &f : field)
    if (!f.empty()) label += "   " + f;
  return label;
}

namespace {

void markers(const float *a, float size) {
  const float rgba[4] = {a[IQ_MARKER_RGB], a[IQ_MARKER_RGB + 1], a[IQ_MARKER_RGB + 2], 1.0f};
  if (Vek_in_progress) vekBegin(35, 10000);
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, rgba);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, rgba);
  glShadeModel(GL_SMOOTH);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glEnable(GL_COLOR_MATERIAL);
  glEnable(GL_LIGHTING);
  glEnable(GL_NORMALIZE);
  const int v = pass_viewport();
  for (int k = 0; k < Iq_count; k++) {
    const Iq_entry_rec *e = iq_entry(k);
    if (!e || !part_shown_here(e->part)) continue;
    glPushMatrix();
    glMultMatrixf(&part_frame(e->part)->combined[v][0]);
    glTranslatef(e->xyz[0], e->xyz[1], e->xyz[2]);
    glScalef(size, size, size);
    glCallList(Ball_lists + 1);
    glPopMatrix();
  }
  glDisable(GL_COLOR_MATERIAL);
  glDisable(GL_LIGHTING);
  if (Vek_in_progress) vekEnd();
}

void labels(const float *a, float marker_size) {
  // Where no viewport overlaps this one but several are in use, the labels
  // stay inside it through the viewport mask.
  const bool stencil = Num_viewports_overlapping == 0 && Num_active_viewports > 1;
  if (stencil) {
    if (Stencil_current_viewport != Viewport_current) viewport_create_stencil_buffer();
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_EQUAL, 0, 1);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  }
  glDisable(GL_LIGHTING);
  const bool on_top = a[IQ_LABEL_ON_TOP] == 1.0f;
  if (on_top)
    glDisable(GL_DEPTH_TEST);
  else if (Vek_in_progress)
    vekBegin(35, 10000);
  glColor3f(a[IQ_LABEL_RGB], a[IQ_LABEL_RGB + 1], a[IQ_LABEL_RGB + 2]);
  const int v = pass_viewport();
  const float shift = a[IQ_MARKER_VISIBLE] == 1.0f ? marker_size : 0.0f;
  for (int k = 0; k < Iq_count; k++) {
    const Iq_entry_rec *e = iq_entry(k);
    if (!e || !part_shown_here(e->part)) continue;
    glPushMatrix();
    glMultMatrixf(&part_frame(e->part)->combined[v][0]);
    const std::string text = iq_label_text(*e, a);
    if (!text.empty()) {
      glRasterPos3f(e->xyz[0] + shift, e->xyz[1], e->xyz[2]);
      if (Vek_in_progress)
        vekText(text.c_str(), 0.0f);
      else
        gwin_print_string(text.c_str());
    }
    glPopMatrix();
  }
  if (on_top)
    glEnable(GL_DEPTH_TEST);
  else if (Vek_in_progress)
    vekEnd();
  if (stencil) glDisable(GL_STENCIL_TEST);
}

}  // namespace

void display_iq_values() {
  if (Ball_lists == 0) {
    Ball_lists = glGenLists(2);
    if (Ball_lists == 0) return;
    make_line_shaded_balls((int)Ball_lists, (int)Ball_lists + 1, 10);
  }
  float a[IQ_ATTRIBUTES];
  iq_attributes(a, 0);
  // A marker size left to the view is worked out by the read above.
  float again[IQ_ATTRIBUTES];
  iq_attributes(again, 0);
  const float size = again[IQ_MARKER_SIZE];
  if ((int)a[IQ_ACTION] == IQ_NONE || !Iq_active) return;
  if (a[IQ_MARKER_VISIBLE] == 1.0f) markers(a, size);
  if (a[IQ_LABEL_VISIBLE] == 1.0f) labels(a, size);
}
