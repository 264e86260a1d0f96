// Working legend list and legend selection recording (see annot_legend.h).
#include "palette/annot_legend.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "base/screen.h"
#include "client/command_dlog.h"
#include "model/annotation.h"
#include "palette/annot_font.h"
#include "palette/function.h"
#include "palette/numformat.h"
#include "render/display.h"
#include "render/disobj.h"
#include "variables/variables.h"

// Draws the colour bars of the visible palettes, offers them for picking, marks the selected ones
// and records a legend selection as commands. Drawing runs from draw_legend_bars through
// draw_fun_legend to draw_legend_levels, whose texts go to annot_text_draw. Bars, pick areas and
// marks take their rectangle from legend_box, so they coincide only when given the same W and H.
// draw_fun_legend sets up its own projection, while draw_legend_levels, draw_legend_pick_area and
// draw_legend_selection_markers expect one in window pixels to be current.
int Annot_wrking_lgndids[ANNOT_MAX_WRKLGND];
int Annot_wrking_lgndcnt = 0;

// Each id packs key * 1000 + component, so 12003 is component 3 of palette 12, and a variable of
// type 1 or 6 then gets a z after its name. An empty list records the default selection instead of
// an empty block. A bad id stops the loop with -1, while the names recorded before it stay.
int annot_reclgndnames_selitems(int count, const int *ids) {
  if (count <= 0 || !ids) {
    cmdrec("legend: select_default");
    return 1;
  }
  cmdrec("legend: select_palette_begin");
  for (int k = 0; k < count; k++) {
    char name[PALETTE_NAME_LEN] = "";
    int type = -1;
    const int comp = ids[k] % 1000;
    const char *error = nullptr;
    if (getpaltype(ids[k] / 1000, comp, name, &type) < 0 || !name[0])
      error = "Error getting palette's variable name.";
    else if (varindx_by_name(name) < 0)
      error = "Error getting palette's variable information.";
    if (error) {
      disperr(error);
      // Closes the block on failure too, so that a begin is not recorded without its end.
      cmdrec("legend: select_palette_end");
      return -1;
    }
    const Variable_rec &var = Variables[varindx_by_name(name)];
    char line[VAR_NAME_TEXT + 4];
    if ((var.type == 1 || var.type == 6) && comp >= 1 && comp <= 3)
      snprintf(line, sizeof line, "%s %c", var.name, "xyz"[comp - 1]);
    else
      snprintf(line, sizeof line, "%s", var.name);
    cmdrec(line);
  }
  cmdrec("legend: select_palette_end");
  return 1;
}

// ---- drawing ------------------------------------------------------------------------------

static int Legendbars_vertex_count = 0;

// Total of the latest draw_legend_bars, which starts again from 0; a direct draw_fun_legend
// returns its count without adding it here.
int get_legendbars_vertex_count() { return Legendbars_vertex_count; }

namespace {

// A legend's bar in window pixels: start corner, thickness and length.
struct Legend_box {
  int x, y, thickness, step, length;
  bool horizontal;
};

// The length is cut to whole steps so that the last level lands on the bar's end: 0.5 of 800
// pixels with 8 levels gives step 57 and length 399, not 400. One level gives length 0 and avoids
// dividing by zero. The thickness is a fraction of the window's other side.
Legend_box legend_box(const float *s, int levels, int W, int H) {
  Legend_box b;
  b.horizontal = s[LGND_ORIENTATION] == 1.0f;
  b.x = (int)(s[LGND_LOCATION_X] * (float)W);
  b.y = (int)(s[LGND_LOCATION_Y] * (float)H);
  b.thickness = (int)(s[LGND_WIDTH] * (float)(b.horizontal ? H : W));
  b.step = levels > 1 ? (int)(s[LGND_HEIGHT] * (float)(b.horizontal ? W : H) / (float)(levels - 1))
                      : 0;
  b.length = b.step * (levels > 1 ? levels - 1 : 0);
  return b;
}

bool legend_visible(const Palette_rec *p) { return p->legend.value[LGND_VISIBLE] == 1.0f; }

// Leaves ten names per component: the bar takes the base and its corners base + 1 to base + 4, so
// key 4 with component 2 uses 30420 to 30424. A component above 9 would run into the next key's
// names.
int legend_base(const Palette_rec *p) { return p->key * 100 + p->component * 10 + 30000; }

// The window pixels a text of size takes per em, and its pixel size.
float text_scale(float size, int W) { return (float)W / convert_char_size(size); }
int text_pixels(float size, int W) {
  // Whole pixels, used for spacing rows and titles, while text_scale stays fractional for
  // measuring.
  int d = (int)lrintf(convert_char_size(size));
  return d > 0 ? W / d : W;
}

// A label's text: the value by the format, which must be one safe
// floating conversion (else the default legend format).
std::string label_text(const char *format, float value) {
  const char *f = format && numformat_check(format, NUMFORMAT_FLOAT) == 1 ? format : "%.4e";
  char out[128];
  snprintf(out, sizeof out, f, (double)value);
  return out;
}

int draw_label(const std::string &text, float size, float px, float py, int justification,
               const float rgb[3], int W, int H) {
  return annot_text_draw(text.c_str(), size, px / (float)W, py / (float)H, justification, 0, rgb[0],
                         rgb[1], rgb[2], 0, 0, 0, W, H, 1.0f);
}

// The four corner marks of a legend, three pixels outside its corners:
// each a line across the thickness (5 pixels) and one along the bar (10).
void corner_marks(const Legend_box &b, int name_base) {
  const int T = b.thickness, L = b.length;
  // corners in (along, across) terms: start, far side of the thickness,
  // opposite, far end on the start side
  const int corner[4][2] = {{0, 0}, {0, T}, {L, T}, {L, 0}};
  for (int k = 0; k < 4; k++) {
    const int a = corner[k][0], c = corner[k][1];
    // da and dc point away from the bar. Corner {0, 0} puts the mark's corner at (-3, -3), with
    // lines running back to (-3, 2) and (7, -3).
    const int da = a == 0 ? -1 : 1, dc = c == 0 ? -1 : 1;
    const int qa = a + 3 * da, qc = c + 3 * dc;
    auto vertex = [&](int along, int across) {
      if (b.horizontal)
        glVertex2i(b.x + along, b.y + across);
      else
        glVertex2i(b.x + across, b.y + along);
    };
    if (name_base >= 0) glLoadName((GLuint)(name_base + 1 + k));
    glBegin(GL_LINES);
    vertex(qa, qc);
    vertex(qa, qc - 5 * dc);
    vertex(qa, qc);
    vertex(qa - 10 * da, qc);
    glEnd();
  }
}

// Turns the user clip planes off for the legends and back on after.
struct Clip_planes_off {
  Clip_planes_off() {
    if (Plane_clipp_toggle) glDisable(GL_CLIP_PLANE0);
    if (Plane2_clipp_toggle) glDisable(GL_CLIP_PLANE1);
  }
  // The toggles are read again here, so they must not change while the object lives.
  ~Clip_planes_off() {
    if (Plane_clipp_toggle) glEnable(GL_CLIP_PLANE0);
    if (Plane2_clipp_toggle) glEnable(GL_CLIP_PLANE1);
  }
};

// A 2-D projection of the W x H window, undone on destruction.
struct Window_projection {
  Window_projection(int W, int H) {
    glPushAttrib(GL_VIEWPORT_BIT | GL_ENABLE_BIT | GL_POLYGON_BIT | GL_LINE_BIT);
    glDisable(GL_POLYGON_STIPPLE);
    glDisable(GL_LIGHTING);
    glDisable(GL_LINE_STIPPLE);
    glDisable(GL_DEPTH_TEST);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glViewport(0, 0, W, H);
    annot_push_window_projection(W, H);
  }
  ~Window_projection() {
    annot_pop_window_projection();
    glPopAttrib();
    // Comes after glPopAttrib, so depth testing is on afterwards even if it was off before.
    glEnable(GL_DEPTH_TEST);
  }
};

}  // namespace

// Returns the number of vertices sent, texts included. values and colors must hold levels entries,
// and the unnamed int is ignored.
int draw_legend_levels(int x, int y, int thickness, int step, int levels, const float *values,
                       const float (*colors)[3], int palette_type, int, const float text_rgb[3],
                       int label_offset, int text_position, float text_size, int legend_type,
                       const char *format, const char *title, int title_position,
                       int orientation, int W, int H) {
  if (levels < 1 || !values || !colors) return 0;
  const bool horizontal = orientation == 1;
  const int ts = text_pixels(text_size, W);
  const int n = levels, length = step * (n - 1);
  int count = 0;
  // along, across -> window pixels
  auto vertex = [&](int along, int across) {
    if (horizontal)
      glVertex2i(x + along, y + across);
    else
      glVertex2i(x + across, y + along);
  };
  // Patches of this type are 10 pixels long from their level on, so the last one reaches 10 pixels
  // past length.
  if (legend_type == 1) {
    for (int i = 0; i < n; i++) {
      glColor3fv(colors[i]);
      glBegin(GL_QUADS);
      vertex(i * step, 0);
      vertex(i * step + 10, 0);
      vertex(i * step + 10, thickness);
      vertex(i * step, thickness);
      glEnd();
      count += 4;
    }
  } else {
    glShadeModel(GL_SMOOTH);
    // n levels make n - 1 quads. A banded palette uses the lower level's colour at both ends,
    // which makes each quad flat instead of shaded.
    for (int i = 0; i + 1 < n; i++) {
      const float *lo = colors[i], *hi = palette_type == PAL_BANDED ? colors[i] : colors[i + 1];
      glBegin(GL_QUADS);
      glColor3fv(lo);
      vertex(i * step, 0);
      vertex(i * step, thickness);
      glColor3fv(hi);
      vertex((i + 1) * step, thickness);
      vertex((i + 1) * step, 0);
      glEnd();
      count += 4;
    }
    glColor3fv(text_rgb);
    glLineWidth(2);
    glDisable(GL_LINE_STIPPLE);
    glBegin(GL_LINE_LOOP);
    vertex(0, 0);
    vertex(length, 0);
    vertex(length, thickness);
    vertex(0, thickness);
    glEnd();
    glLineWidth(1);
    count += 4;
  }
  // A banded palette shows words in place of its first and last values; with a single level the
  // label is "below".
  std::vector<std::string> labels((size_t)n);
  for (int i = 0; i < n; i++)
    labels[(size_t)i] = palette_type == PAL_BANDED && i == 0       ? "below"
                        : palette_type == PAL_BANDED && i == n - 1 ? "above"
                                                                   : label_text(format, values[i]);
  bool one_row = false;
  // Text left of the bar ends at its offset, so it is right-justified (2); otherwise it starts
  // there (0).
  const int justification = text_position == 0 ? 2 : 0;
  if (text_position != 2) {
    if (!horizontal) {
      for (int i = 0; i < n; i++)
        count += draw_label(labels[(size_t)i], text_size, (float)(x + label_offset),
                            (float)(y + i * step - 3), justification, text_rgb, W, H);
    } else {
      float widths = 0;
      for (int i = 0; i < n; i++) {
        float w = (float)label_length(labels[(size_t)i].c_str(), text_scale(text_size, W));
        // Labels are centred on their levels, so only half of each end label lies within the bar.
        widths += (i == 0 || i == n - 1) ? w / 2 : w;
      }
      // Each gap needs 20 spare pixels: five labels 40 wide take 160 + 80 = 240, so length must be
      // at least 241. Otherwise the labels alternate, even levels above and odd ones below,
      // whatever side text_position names.
      one_row = widths + 20.0f * (float)(n - 1) < (float)length;
      const int above_y = y + thickness + 10, below_y = y - ts;
      glColor3fv(text_rgb);
      for (int i = 0; i < n; i++) {
        const bool above = one_row ? text_position == 1 : i % 2 == 0;
        if (i > 0 && i < n - 1) {
          glLineWidth(3);
          glBegin(GL_LINES);
          if (above) {
            glVertex2i(x + i * step, y + thickness + 5);
            glVertex2i(x + i * step, y + thickness - thickness / 4);
          } else {
            glVertex2i(x + i * step, y - 5);
            glVertex2i(x + i * step, y + thickness / 4);
          }
          glEnd();
          glLineWidth(1);
          count += 2;
        }
        count += draw_label(labels[(size_t)i], text_size, (float)(x + i * step),
                            (float)(above ? above_y : below_y), 1, text_rgb, W, H);
      }
    }
  }
  if (title && title[0] && (title_position == 0 || title_position == 1)) {
    float tx, ty;
    int tj;
    if (horizontal) {
      tx = (float)x + (float)length / 2;
      tj = 1;
      // The title moves out past a label row on its side: with y 100 and ts 20, labels below stand
      // at 80 and the title at 60, or at 80 when the single row is above the bar.
      if (title_position == 1)
        ty = one_row && text_position == 1 ? (float)(y - ts) : (float)y - 2.0f * (float)ts;
      else
        ty = one_row && text_position == 0 ? (float)(y + thickness + 10)
                                           : (float)(y + thickness) + 1.5f * (float)ts;
    } else {
      // A vertical legend's title shares the labels' column and justification, 1.5 text heights
      // from the bar's end.
      tx = (float)(x + label_offset);
      tj = justification;
      ty = title_position == 1 ? (float)y - 1.5f * (float)ts
                               : (float)(y + length) + 1.5f * (float)ts;
    }
    count += draw_label(title, text_size, tx, ty, tj, text_rgb, W, H);
  }
  return count;
}

int draw_fun_legend(int levels, const float *values, const float (*colors)[3], int palette_type,
                    const float settings[LEGEND_SETTINGS], const char *format, const char *title) {
  int W, H;
  annot_display_size(&W, &H);
  Window_projection projection(W, H);
  const Legend_box b = legend_box(settings, levels, W, H);
  const int text_position = (int)settings[LGND_TEXT_POS];
  const int offset = text_position == 1 ? b.thickness + 10 : -10;
  return draw_legend_levels(b.x, b.y, b.thickness, b.step, levels, values, colors, palette_type,
                            (int)settings[LGND_TEXT_TYPE], &settings[LGND_TEXT_RGB], offset,
                            text_position, settings[LGND_TEXT_SIZE], (int)settings[LGND_TYPE],
                            format, title, (int)settings[LGND_TITLE_POS],
                            (int)settings[LGND_ORIENTATION], W, H);
}

void draw_legend_bars() {
  Legendbars_vertex_count = 0;
  if (!Colorpal) return;
  Clip_planes_off clip;
  // Blending is not switched back on, so it is off after the call.
  glDisable(GL_BLEND);
  glShadeModel(GL_SMOOTH);
  for (Palette_rec *p = Colorpal; p; p = p->next) {
    if (!legend_visible(p)) continue;
    char title[PALETTE_NAME_LEN + 4];
    if (p->var_type == PAL_VAR_VECTOR && p->component >= 1 && p->component <= 3)
      snprintf(title, sizeof title, p->component == 1 ? "%s[X]" : p->component == 2 ? "%s[Y]" : "%s[Z]",
               p->name);
    else
      snprintf(title, sizeof title, "%s", p->name);
    Legendbars_vertex_count += draw_fun_legend(p->levels, p->values, p->colors, p->type,
                                               p->legend.value, p->format, title);
  }
}

// The caller must have put a name on the selection stack, since glLoadName is an error on an empty
// one.
void draw_legend_pick_area(int W, int H) {
  for (Palette_rec *p = Colorpal; p; p = p->next) {
    if (!legend_visible(p)) continue;
    const Legend_box b = legend_box(p->legend.value, p->levels, W, H);
    const int base = legend_base(p);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    corner_marks(b, base);
    const int x1 = b.x + (b.horizontal ? b.length : b.thickness);
    const int y1 = b.y + (b.horizontal ? b.thickness : b.length);
    glLoadName((GLuint)base);
    // With one level a vertical legend's rectangle has no height, while this line still spans the
    // thickness.
    glBegin(GL_LINES);
    glVertex2i(b.x, y1);
    glVertex2i(x1, y1);
    glEnd();
    glRecti(b.x, b.y, x1, y1);
  }
}

void draw_legend_selection_markers(const float unselected_rgb[3], const float selected_rgb[3],
                                   const short *flags, int W, int H) {
  Clip_planes_off clip;
  for (Palette_rec *p = Colorpal; p; p = p->next) {
    if (!legend_visible(p)) continue;
    // flags is a table with LEGEND_MARK_KEYS entries for each component. A null table, or a key or
    // component outside it, counts as unselected, and the range tests must stay ahead of the
    // lookup.
    const bool selected = flags && p->key >= 0 && p->key < LEGEND_MARK_KEYS && p->component >= 0 &&
                          p->component < LEGEND_MARK_COMPONENTS &&
                          flags[p->component * LEGEND_MARK_KEYS + p->key];
    glColor3fv(selected ? selected_rgb : unselected_rgb);
    corner_marks(legend_box(p->legend.value, p->levels, W, H), -1);
  }
}

void select_all_legends() {
  std::vector<int> ids;
  for (Palette_rec *p = Colorpal; p; p = p->next)
    if (legend_visible(p)) ids.push_back(p->key * 1000 + p->component);
  // The ids use the packing that annot_reclgndnames_selitems takes apart, key 7 with component 2
  // being 7002. With no visible legend nothing is called, so select_annotate_items gets no zero
  // count from here.
  if (!ids.empty()) select_annotate_items(ANNOT_LEGEND, (int)ids.size(), ids.data());
}
