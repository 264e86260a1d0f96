// The annotation overlay and its picking pass (see annot_overlay.h).
#include "palette/annot_overlay.h"

#include <GL/gl.h>

#include <cmath>
#include <cstring>

#include "interact/hum_panel.h"
#include "model/annotation.h"
#include "model/camera.h"
#include "model/palette.h"
#include "model/tools.h"
#include "model/variables.h"
#include "model/viewports.h"
#include "palette/annot_font.h"
#include "palette/annot_legend.h"
#include "palette/annotate.h"
#include "render/disobj.h"
#include "render/display.h"
#include "render/stroke_font.h"
#include "variables/var_table.h"
#include "view/observer.h"
#include "view/viewport_background.h"
#include "view/viewport_gl2d.h"

// Draws the annotations over the scene in window pixels, and with Annot_pick_flag set runs a
// picking pass over the same items instead. showtext drives both: it looks for items worth
// drawing, puts GL in a flat window-sized state through Saved_state, and then draws slot by slot.
// Lines, markers and texts use one drawing path for both passes and only load pick names when
// picking; logos, legends and the macro panel have separate pick areas. The caller sets the flag
// before the call and finds the hits in Annot_select_buffer afterwards. The item stores are only
// read here, while Annot_vertex_count is counted anew by each showtext call.
int Annot_pick_flag = 0;
unsigned int Annot_select_buffer[ANNOT_SELECT_WORDS];
int Force_logo_display = 0;

int get_annotate_vertex_count() { return Annot_vertex_count; }

namespace {

// Item alpha: 1 when shown, the hidden alpha in annotation mode.
float item_alpha(float visible) { return visible == 1.0f ? 1.0f : ANNOT_HIDDEN_ALPHA; }

// 0 outside annotation mode, 1 for an unselected and 2 for a selected item in it. Callers take 0
// as "no selection marks", so ordinary display never shows them.
int selection_state(short selected) { return marks_mode() == 3 ? (selected ? 2 : 1) : 0; }

// Any value but 2 gets the contrast colour, including the 0 that a bordered marker passes outside
// annotation mode.
void outline_color(int selection) {
  float c[3];
  if (selection == 2)
    get_picked_color(c);
  else
    get_contrast_color(c);
  glColor3fv(c);
}

void rect(float x0, float y0, float x1, float y1) {
  glBegin(GL_QUADS);
  glVertex2f(x0, y0);
  glVertex2f(x1, y0);
  glVertex2f(x1, y1);
  glVertex2f(x0, y1);
  glEnd();
}

// GL takes no name change between glBegin and glEnd, so call this before the primitive it is to
// cover. A name stays loaded until the next one.
void name(int pick, int n) {
  if (pick) glLoadName((GLuint)n);
}

// Two segments of an arrowhead at p pointing away from q; 4 vertices.
void arrowhead(float px, float py, float qx, float qy, float l) {
  // l must be the distance from p to q and not zero. u points from p towards q and n is square to
  // it. With p (100, 50), q (0, 50) and l 100, u is (-1, 0), n is (0, -1), and the strokes end at
  // (85, 45) and (85, 55).
  float ux = (qx - px) / l, uy = (qy - py) / l, nx = -uy, ny = ux;
  glBegin(GL_LINES);
  glVertex2f(px, py);
  glVertex2f(px + 15 * ux + 5 * nx, py + 15 * uy + 5 * ny);
  glVertex2f(px, py);
  glVertex2f(px + 15 * ux - 5 * nx, py + 15 * uy - 5 * ny);
  glEnd();
}

// The projection restricted to a square of side d pixels centred on (x, y)
// of a W x H viewport, multiplied into the current (projection) matrix.
void pick_region(float x, float y, float d, int W, int H) {
  // Has to be multiplied in before glOrtho, so that it acts on the result of that projection. For
  // W 800, x 200 and d 10 the pointer projects to -0.5; the scale 80 makes it -40 and the shift of
  // 40 brings it to 0, the centre of the clip volume.
  glTranslatef((W - 2 * x) / d, (H - 2 * y) / d, 0);
  glScalef(W / d, H / d, 1);
}

// Whether something of each kind is to be drawn.
struct Found {
  bool lines = false, markers = false, texts = false, logos = false;
};

bool shown(float visible) { return visible == 1.0f || marks_mode() == 3; }

// The initial screen may show a slot that is not marked defined, but the text must still be
// visible (or in annotation mode) and not empty.
bool text_shown(int i) {
  const Annot_text_rec &t = Annot_texts[i];
  return (Annot_text_defined[i] || Initial_screen) && shown(t.attr[TEXT_VISIBLE]) && t.text[0];
}

bool logo_shown(int i) {
  return Annot_logo_defined[i] && Annot_logos[i].image && shown(Annot_logos[i].attr[LOGO_VISIBLE]);
}

// A cheap look ahead: a kind with nothing to show skips its loop in showtext, and when no kind has
// anything the GL state is normally left alone.
Found find_items() {
  Found f;
  for (int i = 0; i < ANNOT_SLOTS; i++) {
    f.lines = f.lines || (Annot_line_defined[i] && shown(Annot_lines[i].attr[LINE_VISIBLE]));
    f.markers =
        f.markers || (Annot_marker_defined[i] && shown(Annot_markers[i].attr[MARKER_SHOWN]));
    f.texts = f.texts || text_shown(i);
    f.logos = f.logos || logo_shown(i);
  }
  return f;
}

void draw_logos(int W, int H) {
  // Positions are fractions here, unlike the pixel coordinates of the other items, so showtext
  // calls this before it pushes the window projection.
  gl2d_begin(0, 1, 0, 1);
  for (int i = 0; i < ANNOT_SLOTS; i++) {
    Annot_logo_rec &g = Annot_logos[i];
    if (!Annot_logo_defined[i] || !g.image) continue;
    // A visible logo uses its full image and a hidden one its faint image, the latter only in
    // annotation mode. When neither applies the slot is skipped, outline included.
    const unsigned char *image = nullptr;
    if (g.attr[LOGO_VISIBLE] == 1.0f)
      image = g.image;
    else if (marks_mode() == 3)
      image = g.image_faint;
    if (!image) continue;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // GL drops the whole image when the raster position falls outside the view volume, so a logo
    // disappears once its lower-left corner leaves the window.
    glRasterPos2f(g.attr[LOGO_X], g.attr[LOGO_Y]);
    glPixelZoom(g.attr[LOGO_SCALE_X], g.attr[LOGO_SCALE_Y]);
    glDrawPixels(g.width, g.height, GL_RGBA, GL_UNSIGNED_BYTE, image);
    glDisable(GL_BLEND);
    int selection = selection_state(Annot_logo_selected[i]);
    if (selection) {
      // The image is sized in pixels and the corner in fractions, hence the division: 200 pixels
      // at scale 0.5 in an 800 pixel window span 0.125.
      float x1 = g.attr[LOGO_X] + (float)g.width / W * g.attr[LOGO_SCALE_X];
      float y1 = g.attr[LOGO_Y] + (float)g.height / H * g.attr[LOGO_SCALE_Y];
      outline_color(selection);
      glLineWidth(2);
      gl2d_outline(g.attr[LOGO_X], g.attr[LOGO_Y], x1, y1);
    }
  }
  // The zoom is global GL state that Saved_state does not cover, so it is put back to 1 here for
  // later pixel drawing.
  glPixelZoom(1, 1);
  gl2d_end();
}

// A text's reference point: its x, y or, tied to viewport n, the point at
// those fractions of the viewport's area.
void text_position(const Annot_text_rec &t, float *x, float *y) {
  *x = t.attr[TEXT_LOCATION_X];
  *y = t.attr[TEXT_LOCATION_Y];
  // Viewport 0 or a number out of range leaves the location as fractions of the window. Tied to a
  // viewport with origin 0.5 and width 0.5, an x of 0.5 becomes 0.75.
  int n = (int)lrintf(t.attr[TEXT_RELATIVE_VIEWPORT]);
  if (n > 0 && n < MAX_VIEWPORTS) {
    const float *a = Viewports[n].attributes;
    *x = a[VP_ORIGIN_X] + a[VP_WIDTH] * *x;
    *y = a[VP_ORIGIN_Y] + a[VP_HEIGHT] * *y;
  }
}

int draw_texts(int W, int H, int pick) {
  int count = 0;
  for (int i = 0; i < ANNOT_SLOTS; i++) {
    if (!text_shown(i)) continue;
    const Annot_text_rec &t = Annot_texts[i];
    float x, y;
    text_position(t, &x, &y);
    count += annot_text_draw(t.text, t.attr[TEXT_SIZE], x, y, (int)lrintf(t.attr[TEXT_JUSTIFICATION]),
                             t.attr[TEXT_ROTATIONAL_ANGLE], t.attr[TEXT_RGB], t.attr[TEXT_RGB + 1],
                             t.attr[TEXT_RGB + 2], selection_state(Annot_text_selected[i]), i, pick,
                             W, H, item_alpha(t.attr[TEXT_VISIBLE]));
  }
  return count;
}

// An image drawn with glDrawPixels gives no hits over its area, so a rectangle of the same pixel
// size stands for it in the picking pass.
void logo_pick_areas(int W, int H) {
  for (int i = 0; i < ANNOT_SLOTS; i++) {
    const Annot_logo_rec &g = Annot_logos[i];
    if (!Annot_logo_defined[i] || !g.image) continue;
    int x = (int)(g.attr[LOGO_X] * W), y = (int)(g.attr[LOGO_Y] * H);
    glLoadName((GLuint)(ANNOT_PICK_LOGO + i));
    rect((float)x, (float)y, x + g.attr[LOGO_SCALE_X] * g.width, y + g.attr[LOGO_SCALE_Y] * g.height);
  }
}

// The panel's box in pixels.
void hum_box(int W, int H, float *x0, float *y0, float *x1, float *y1) {
  *x0 = (float)(int)(W * Hum_origin_x);
  *y0 = (float)(int)(H * Hum_origin_y);
  *x1 = *x0 + Hum_width * W;
  *y1 = *y0 + Hum_height * H;
}

// A corner bracket 5 pixels outside the top right corner, with legs 20 pixels long, so it does not
// overlap the panel's own pick area.
void hum_resize_mark(float x1, float y1) {
  glBegin(GL_LINES);
  glVertex2f(x1 + 5, y1 - 15);
  glVertex2f(x1 + 5, y1 + 5);
  glVertex2f(x1 - 15, y1 + 5);
  glVertex2f(x1 + 5, y1 + 5);
  glEnd();
}

void hum_labels(int W, int H, float x0, float y0, float x1, float y1) {
  // Besides the missing cell table, this keeps zero rows or columns out of the divisions below.
  if (!Hum_macro_defines || Hum_rows <= 0 || Hum_cols <= 0) return;
  // Y keeps the units square: in a 1400 x 700 window it is 1750, which gives 5 units per pixel
  // both ways. The width is always 7000 units, so labels grow with the window.
  float Y = 3500.0f * H / W;
  gl2d_begin(-3500, 3500, -Y, Y);
  float cw = (x1 - x0) / Hum_cols, ch = (y1 - y0) / Hum_rows;
  for (int i = 0; i < Hum_rows; i++)
    for (int j = 0; j < Hum_cols; j++) {
      const Hum_cell_rec &c = Hum_macro_defines[i * Hum_cols + j];
      if (!c.defined) continue;
      char label[HUM_LABEL + 1];
      strncpy(label, c.label, HUM_LABEL);
      // strncpy writes no terminator when the label fills all HUM_LABEL characters.
      label[HUM_LABEL] = 0;
      float x = -3500 + 7000 * (x0 + (j + 0.5f) * cw) / W -
                glutStringLength(&glutStrokeRoman, label) / 2;
      // Row 0 is the top row while y grows upwards: with 4 rows it is centred 3.5 cell heights
      // above the bottom. The 60 units put the baseline below the middle of the cell.
      float y = -Y + 2 * Y * (y0 + (Hum_rows - i - 0.5f) * ch) / H - 60;
      // Each stroke character moves the matrix on by its width, so every label starts from a
      // matrix of its own.
      glPushMatrix();
      glLoadIdentity();
      glTranslatef(x, y, 0);
      for (const char *p = label; *p; p++) glutStrokeCharacter(&glutStrokeRoman, (unsigned char)*p);
      glPopMatrix();
    }
  gl2d_end();
}

// GL state the overlay switches off, restored afterwards.
struct Saved_state {
  GLboolean depth, lighting, clip0, clip1;
  GLint viewport[4];
  // Takes effect for the enclosing block: the values are read before anything is switched off, and
  // the destructor puts them back when the block ends. The viewport becomes the whole window so
  // that window pixels map one to one.
  Saved_state(int W, int H) {
    depth = glIsEnabled(GL_DEPTH_TEST);
    lighting = glIsEnabled(GL_LIGHTING);
    clip0 = glIsEnabled(GL_CLIP_PLANE0);
    clip1 = glIsEnabled(GL_CLIP_PLANE1);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LINE_STIPPLE);
    glDisable(GL_POLYGON_STIPPLE);
    glDisable(GL_LIGHTING);
    glDisable(GL_CLIP_PLANE0);
    glDisable(GL_CLIP_PLANE1);
    gl_overlay_fill_begin();
    glViewport(0, 0, W, H);
  }
  ~Saved_state() {
    gl_overlay_fill_end();
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    if (depth) glEnable(GL_DEPTH_TEST);
    if (lighting) glEnable(GL_LIGHTING);
    if (clip0) glEnable(GL_CLIP_PLANE0);
    if (clip1) glEnable(GL_CLIP_PLANE1);
  }
};

}  // namespace

int annot_line_draw(int arrow, float width, float x1, float y1, float x2, float y2,
                    const float rgb[3], int selection, int slot, float alpha, int pick, int W,
                    int H) {
  float p1x = W * x1, p1y = H * y1, p2x = W * x2, p2y = H * y2;
  // The count starts with two end points and two line vertices, and each arrowhead adds 4, so a
  // line with both heads gives 12. The selection tick is not counted.
  int base = ANNOT_PICK_LINE + 10 * slot, count = 4;
  if (alpha != 1.0f) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  }
  glLineWidth(width > 0 ? width : 1);
  glColor4f(rgb[0], rgb[1], rgb[2], alpha);
  // The ends are drawn as points with names of their own so that a pick can tell an end from the
  // body: slot 3 gives 2031 and 2032 for the ends and 2030 for the rest, arrowheads included.
  name(pick, base + 1);
  glBegin(GL_POINTS);
  glVertex2f(p1x, p1y);
  glEnd();
  name(pick, base + 2);
  glBegin(GL_POINTS);
  glVertex2f(p2x, p2y);
  glEnd();
  name(pick, base);
  glBegin(GL_LINES);
  glVertex2f(p1x, p1y);
  glVertex2f(p2x, p2y);
  glEnd();
  float l = std::hypot(p1x - p2x, p1y - p2y);
  // Heads are 15 pixels long, so a line of 20 pixels or less goes without. The test also keeps a
  // line of zero length away from the division in arrowhead.
  if ((arrow == 1 || arrow == 3) && l > 20) {
    arrowhead(p2x, p2y, p1x, p1y, l);
    count += 4;
  }
  if ((arrow == 2 || arrow == 3) && l > 20) {
    arrowhead(p1x, p1y, p2x, p2y, l);
    count += 4;
  }
  glDisable(GL_BLEND);
  // Marks the line with a tick 15 pixels long across its middle. The length test also guards the
  // divisions by l.
  if ((selection == 1 || selection == 2) && l > 10) {
    glLineWidth((width > 0 ? width : 1) + 1);
    outline_color(selection);
    float mx = (p1x + p2x) / 2, my = (p1y + p2y) / 2;
    float nx = -(p2y - p1y) / l * 7.5f, ny = (p2x - p1x) / l * 7.5f;
    glBegin(GL_LINES);
    glVertex2f(mx - nx, my - ny);
    glVertex2f(mx + nx, my + ny);
    glEnd();
  }
  return count;
}

int annot_marker_draw(const float *a, int selection, int slot, float alpha, int pick, int W,
                      int H) {
  // The attribute holds a row of the variable table as a float. The row is checked against the
  // table first, and every refusal returns before any GL call.
  int row = (int)lrintf(a[MARKER_VARIABLE]);
  if ((int)lrintf(a[MARKER_STYLE]) != 0 || !Variables || row < 0 || row >= Var_avail_cnt)
    return 0;
  const Variable_rec &v = Variables[row];
  float value = 0;
  if (v.type != -1 || !v.active || what_are_constants(v.id, &value, 0) != 1) return 0;
  // The value is clamped into the range before it is scaled: in 0 to 200 a value of 50 fills 0.25
  // of the bar and a value of 300 fills all of it.
  float lo = a[MARKER_MIN], hi = a[MARKER_MAX];
  // An empty range gives an empty bar rather than a division by zero.
  float f = hi > lo ? (std::fmin(std::fmax(value, lo), hi) - lo) / (hi - lo) : 0.0f;
  float x0 = a[MARKER_X] * W, y0 = a[MARKER_Y] * H;
  float x1 = x0 + a[MARKER_WIDTH] * W, y1 = y0 + a[MARKER_HEIGHT] * H;
  int base = ANNOT_PICK_MARKER + 10 * slot;
  if (alpha != 1.0f) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  }
  glColor4f(a[MARKER_RGB], a[MARKER_RGB + 1], a[MARKER_RGB + 2], alpha);
  glLineWidth(2);
  name(pick, base + 1);
  glBegin(GL_LINE_STRIP);
  glVertex2f(x0, y1);
  glVertex2f(x1, y1);
  glVertex2f(x1, y0);
  glEnd();
  name(pick, base);
  // The body is only the filled part, from the bottom up to the fraction f, while the resize edges
  // above always span the full box.
  rect(x0, y0, x1, y0 + f * (y1 - y0));
  glDisable(GL_BLEND);
  if (a[MARKER_BORDER] == 1.0f || selection != 0) {
    outline_color(selection);
    gl2d_outline(x0, y0, x1, y1);
  }
  return 8;
}

// A slot out of range gives (0, 0). Whether the slot is defined is not checked.
void annot_text_reference(int slot, float *x, float *y) {
  *x = *y = 0.0f;
  if (slot >= 0 && slot < ANNOT_SLOTS) text_position(Annot_texts[slot], x, y);
}

void annot_hum_draw(int W, int H, int mark, int pick) {
  float x0, y0, x1, y1;
  hum_box(W, H, &x0, &y0, &x1, &y1);
  if (pick) {
    // Picking draws the resize mark whatever mark says, then the whole box as one area, and leaves
    // out colours, grid and labels.
    glLoadName(ANNOT_PICK_HUM + 1);
    hum_resize_mark(x1, y1);
    glLoadName(ANNOT_PICK_HUM);
    rect(x0, y0, x1, y1);
    return;
  }
  glLineWidth(1);
  if (Hum_background_alpha != 1.0f) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  }
  glColor4f(Hum_background_red, Hum_background_grn, Hum_background_blu, Hum_background_alpha);
  rect(x0, y0, x1, y1);
  glDisable(GL_BLEND);
  if (Hum_foreground_alpha != 1.0f) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  }
  glColor4f(Hum_foreground_red, Hum_foreground_grn, Hum_foreground_blu, Hum_foreground_alpha);
  glBegin(GL_LINES);
  // Runs to Hum_cols inclusive so that both borders are drawn; the test for a positive count
  // prevents a division by zero at i = 0.
  for (int i = 0; Hum_cols > 0 && i <= Hum_cols; i++) {
    glVertex2f(x0 + i * (x1 - x0) / Hum_cols, y0);
    glVertex2f(x0 + i * (x1 - x0) / Hum_cols, y1);
  }
  for (int i = 0; Hum_rows > 0 && i <= Hum_rows; i++) {
    glVertex2f(x0, y0 + i * (y1 - y0) / Hum_rows);
    glVertex2f(x1, y0 + i * (y1 - y0) / Hum_rows);
  }
  glEnd();
  if (mark) hum_resize_mark(x1, y1);
  hum_labels(W, H, x0, y0, x1, y1);
  // Blending ends only after the labels, because they are drawn in the foreground colour and need
  // its alpha too.
  glDisable(GL_BLEND);
}

void showtext() {
  const int saved_txttog = Txttog;
  const bool annot_mode = marks_mode() == 3;
  const int pick = Annot_pick_flag;
  Found found;
  Annot_vertex_count = 0;  // the count is of this draw: none when nothing is drawn
  if (Txttog || annot_mode) {
    found = find_items();
  } else if (Force_logo_display) {
    for (int i = 0; i < ANNOT_SLOTS && !found.logos; i++) found.logos = logo_shown(i);
    // Texts are off here, so only logos were looked for and the other kinds stay unfound. Txttog
    // is raised just to pass the test below, and its saved value returns at the end; an early
    // return added in between would lose it.
    if (found.logos) Txttog = 1;
  }
  const bool any = found.lines || found.markers || found.texts || found.logos;
  const bool draw = ((Txttog || annot_mode) && any) || Initial_screen ||
                    (pick && (Legenf || Hum_option_toggle));
  int W, H;
  annot_display_size(&W, &H);
  if (draw) {
    Saved_state saved(W, H);
    // Logos come first so that lines, markers and texts lie over them.
    if (found.logos && !pick) draw_logos(W, H);
    annot_push_window_projection(W, H);
    if (pick) {
      int px = 0, py = 0;
      if (viewer_pointer_windep) viewer_pointer_windep(&px, &py);
      // GL wants the select buffer before select mode is entered. The name pushed below is a
      // placeholder, since glLoadName is an error on an empty name stack.
      glSelectBuffer(ANNOT_SELECT_WORDS, Annot_select_buffer);
      glRenderMode(GL_SELECT);
      glInitNames();
      glPushName((GLuint)-1);
      glMatrixMode(GL_PROJECTION);
      glLoadIdentity();
      pick_region((float)px, (float)py, Pick_scale_factor * 10, W, H);
      glOrtho(0, W, 0, H, -1, 1);
      glMatrixMode(GL_MODELVIEW);
    }
    int count = 0;
    for (int i = 0; found.lines && i < ANNOT_SLOTS; i++) {
      const Annot_line_rec &l = Annot_lines[i];
      if (!Annot_line_defined[i] || !(lrintf(l.attr[LINE_VISIBLE]) == 1 || annot_mode)) continue;
      count += annot_line_draw((int)lrintf(l.attr[LINE_ARROW]), l.attr[LINE_WIDTH], l.attr[LINE_X1],
                               l.attr[LINE_Y1], l.attr[LINE_X2], l.attr[LINE_Y2], &l.attr[LINE_RGB],
                               selection_state(Annot_line_selected[i]), i,
                               item_alpha(l.attr[LINE_VISIBLE]), pick, W, H);
    }
    for (int i = 0; found.markers && i < ANNOT_SLOTS; i++) {
      const float *a = Annot_markers[i].attr;
      if (!Annot_marker_defined[i] || !(lrintf(a[MARKER_SHOWN]) == 1 || annot_mode)) continue;
      count += annot_marker_draw(a, selection_state(Annot_marker_selected[i]), i,
                                 item_alpha(a[MARKER_SHOWN]), pick, W, H);
    }
    if (found.texts) count += draw_texts(W, H, pick);
    Annot_vertex_count += count;
    if (pick) {
      // Hit records are written in drawing order, so lines, markers and texts come ahead of
      // legends, logos and the panel.
      if (Legenf) draw_legend_pick_area(W, H);
      logo_pick_areas(W, H);
      if (Hum_option_toggle) annot_hum_draw(W, H, 0, 1);
      // Leaving select mode writes out the last hit record, so it must happen before the caller
      // reads the buffer.
      glRenderMode(GL_RENDER);
    }
    annot_pop_window_projection();
  }
  // The panel does not depend on Txttog or on any item being found, so it has its own state block.
  // Drawn last, it lies over the other annotations.
  if (Hum_option_toggle && !pick) {
    Saved_state saved(W, H);
    annot_push_window_projection(W, H);
    annot_hum_draw(W, H, annot_mode, 0);
    annot_pop_window_projection();
  }
  Txttog = saved_txttog;
}
