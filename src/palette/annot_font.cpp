// The annotation font and text drawing (see annot_font.h).  The fonts are
// read whole into memory and every count and size in them is checked
// against the bytes, so that a damaged file loads as far as it is sound or
// not at all; the drawing walks only the parsed tokens.
#include "palette/annot_font.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/whole_file.h"
#include "client/startup.h"
#include "render/display.h"
#include "view/viewport_background.h"

// Turns a text into font and code pairs, looks each up in these two shared fonts, and draws,
// measures, picks or resizes it from the same glyph advances. label_length and annot_text_draw
// load the fonts on first use, so callers need no setup call. A code without a glyph is skipped in
// drawing and measuring alike, which keeps widths and output in step. annot_text_draw expects a
// projection in window pixels; the two show functions set one up and undo it around the call.
Annot_font_rec Annot_text_font, Annot_symbol_font;

namespace {

int16_t be16(const std::vector<uint8_t> &b, size_t at) {
  return (int16_t)((b[at] << 8) | b[at + 1]);
}
int32_t be32(const std::vector<uint8_t> &b, size_t at) {
  return (int32_t)(((uint32_t)b[at] << 24) | ((uint32_t)b[at + 1] << 16) |
                   ((uint32_t)b[at + 2] << 8) | b[at + 3]);
}

// The content counts only when this returns true: after a read error the bytes read so far stay in
// the vector. ferror is asked before fclose, since a closed stream cannot be queried.
bool read_file(const std::string &path, std::vector<uint8_t> *bytes) {
  FILE *fp = read_stream_open(path.c_str(), nullptr);
  if (!fp) return false;
  bytes->clear();
  char buf[65536];
  size_t got;
  while ((got = fread(buf, 1, sizeof buf, fp)) > 0) bytes->insert(bytes->end(), buf, buf + got);
  const bool ok = !ferror(fp);
  fclose(fp);
  return ok;
}

std::string font_path(const char *file) {
  const char *home = Quivane_home_directory[0] ? Quivane_home_directory : ANNOT_FONT_BUILTIN_DIR;
  return std::string(home) + "/" + file;
}

// Set before the first read, so a missing font is not looked for, nor its message printed, at each
// text drawn. Only annot_fonts_forget clears it.
bool Fonts_tried = false;

int display_width() {
  int W, H;
  annot_display_size(&W, &H);
  return W;
}

const Annot_glyph_rec *glyph_of(int font, int code) {
  const Annot_font_rec &f = font ? Annot_symbol_font : Annot_text_font;
  // A null result means the code has no glyph, and callers then skip it without any advance. The
  // range test also keeps the index inside glyphs, whose length annot_font_parse ties to first and
  // last.
  if (!f.loaded || code < f.first || code > f.last) return nullptr;
  return &f.glyphs[(size_t)(code - f.first)];
}

int pixel_size(float size, int W) {
  // Rounds the divisor, then divides in whole pixels: size 50 gives 23.39, so 23, and W 1000 gives
  // 43. annot_text_draw divides by the unrounded value and gets 42.76.
  int p = (int)lrintf(convert_char_size(size));
  return p > 0 ? W / p : W;
}

// Two lines and a cross: the size handle at the end point, the rotation
// handle above it.
void handles(float xe, float ye, float s, int slot, int pick) {
  if (pick) glLoadName((GLuint)(1000 + 10 * slot + 1));
  glBegin(GL_LINES);
  glVertex2f(xe + 5, ye - 5);
  glVertex2f(xe + 5 - 0.25f * s, ye - 5);
  glVertex2f(xe + 5, ye - 5);
  glVertex2f(xe + 5, ye - 5 + 0.25f * s);
  glEnd();
  if (pick) glLoadName((GLuint)(1000 + 10 * slot + 2));
  glBegin(GL_LINES);
  glVertex2f(xe, ye + s);
  glVertex2f(xe + 10, ye + s);
  glVertex2f(xe + 5, ye + s + 5);
  glVertex2f(xe + 5, ye + s - 5);
  glEnd();
}

}  // namespace

void annot_display_size(int *W, int *H) {
  int x0, x1, y0, y1;
  grasal(&x0, &x1, &y0, &y1, Dpy_current, 0);
  *W = x1 >= x0 && x0 >= 0 ? x1 - x0 + 1 : 1;
  *H = y1 >= y0 && y0 >= 0 ? y1 - y0 + 1 : 1;
}

void annot_push_window_projection(int W, int H) {
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0, W, 0, H, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
}

void annot_pop_window_projection() {
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
}

int annot_font_parse(const std::vector<uint8_t> &b, Annot_font_rec *font) {
  *font = Annot_font_rec{};
  if (b.size() < 14) return -1;
  const int first = be16(b, 6), last = be16(b, 8), count = be16(b, 10);
  // count may exceed the range from first to last, as extra records are walked below, but a
  // smaller one would leave glyphs without a record.
  if (first < 0 || last < first || count < last - first + 1) return -1;
  // The glyph data starts right behind the 16-byte records: 95 of them put it at 14 + 95 * 16 =
  // 1534.
  size_t records = 14, data = records + (size_t)count * 16;
  if (data > b.size()) return -1;
  // Filled apart from font and moved in only at the end, so a bad record returns -1 with font
  // still empty.
  std::vector<Annot_glyph_rec> glyphs((size_t)(last - first + 1));
  for (int r = 0; r < count; r++) {
    const size_t at = records + (size_t)r * 16;
    const int32_t size = be32(b, at + 12);
    // data never passes b.size(), so this subtraction cannot wrap around.
    if (size < 0 || (size_t)size > b.size() - data) return -1;
    if (r < (int)glyphs.size()) {
      Annot_glyph_rec &g = glyphs[(size_t)r];
      g.x_advance = be16(b, at);
      g.y_advance = be16(b, at + 2);
      for (int32_t k = 0; k + 1 < size; k += 2) g.tokens.push_back(be16(b, data + (size_t)k));
    }
    data += (size_t)size;
  }
  font->first = (short)first;
  font->last = (short)last;
  font->glyphs = std::move(glyphs);
  font->loaded = 1;
  return 1;
}

int annot_fonts_load() {
  if (!Fonts_tried && !Annot_text_font.loaded) {
    Fonts_tried = true;
    std::vector<uint8_t> bytes;
    if (!read_file(font_path(ANNOT_FONT_FILE), &bytes) ||
        annot_font_parse(bytes, &Annot_text_font) != 1) {
      fputs("ERROR**** can not find Quivane font file!!!!\n", stderr);
      fputs("Please check your QUIVANE7_HOME environment variable and try again\n", stderr);
    }
    if (read_file(font_path(ANNOT_SYMBOL_FILE), &bytes)) annot_font_parse(bytes, &Annot_symbol_font);
  }
  return Annot_text_font.loaded;
}

void annot_fonts_forget() {
  Fonts_tried = false;
  Annot_text_font = Annot_font_rec{};
  Annot_symbol_font = Annot_font_rec{};
}

float convert_char_size(float size) {
  // The divisor grows with the square of the distance from 100: size 50 gives t = 5.025 and a
  // divisor of about 23.4. A larger divisor means smaller text.
  const float t = (100.0f - size) * 0.100503781f;
  return t * t * 0.7676767676f + 4.0f;
}

float convert_back_char_size(float divisor) {
  // Below 4 the square root would get a negative number, so such divisors give size 100.
  const float d = divisor < 4.0f ? 4.0f : divisor;
  return 100.0f - std::sqrt((d - 4.0f) / 0.76767676f) / 0.100503781f;
}

void adjust_point_size(int *value) {
  if (value && *value != 0) *value = display_width() / *value;
}

std::vector<std::pair<int, int>> annot_text_glyphs(const char *text) {
  std::vector<std::pair<int, int>> out;
  const size_t n = text ? strlen(text) : 0;
  for (size_t i = 0; i < n;) {
    if (i + 9 <= n && strncmp(text + i, "//*", 3) == 0 && strncmp(text + i + 6, "*//", 3) == 0 &&
        isdigit((unsigned char)text[i + 3]) && isdigit((unsigned char)text[i + 4]) &&
        isdigit((unsigned char)text[i + 5])) {
      out.push_back({1, (text[i + 3] - '0') * 100 + (text[i + 4] - '0') * 10 + (text[i + 5] - '0')});
      i += 9;
    } else {
      out.push_back({0, (unsigned char)text[i]});
      i++;
    }
  }
  return out;
}

int label_length(const char *text, float scale) {
  annot_fonts_load();
  // Advances add up in thousandths of the em and are cut to whole pixels once, so no rounding
  // builds up over a long text: three advances of 600 at scale 20 give 36.
  long sum = 0;
  for (auto &g : annot_text_glyphs(text))
    if (const Annot_glyph_rec *r = glyph_of(g.first, g.second)) sum += r->x_advance;
  return (int)((double)sum / 1000.0 * scale);
}

std::vector<float> annot_glyph_triangles(const Annot_glyph_rec &glyph) {
  std::vector<float> tri;
  const std::vector<short> &t = glyph.tokens;
  // slot holds the corners of the latest triangle, filled counts those set since the last token 1
  // or 3, and parity names the one, 0 or 1, that the next point replaces. Points a, b, c, d, e
  // give abc, dbc and dec.
  float slot[3][2];
  int filled = 0, parity = 0;
  for (size_t i = 0; i < t.size();) {
    const int token = t[i++];
    if (token == 4 || token == 5) break;
    if (token < 1 || token > 3) continue;
    if (token == 1 || token == 3) filled = parity = 0;
    if (token == 2) parity ^= 1;
    if (i >= t.size()) break;
    const int n = t[i++];
    // The size test ends a run whose count promises more than the tokens hold; a negative count
    // gives no points.
    for (int k = 0; k < n && i + 1 < t.size(); k++, i += 2) {
      const float v[2] = {(float)t[i], (float)t[i + 1]};
      if (filled < 3) {
        memcpy(slot[filled++], v, sizeof v);
        if (filled < 3) continue;
      } else {
        memcpy(slot[parity], v, sizeof v);
        parity ^= 1;
      }
      for (auto &s : slot) tri.insert(tri.end(), {s[0], s[1]});
    }
  }
  return tri;
}

int annot_text_draw(const char *text, float size, float x, float y, int justification,
                    float rotation, float red, float green, float blue, int selection, int slot,
                    int pick, int W, int H, float alpha) {
  if (!text || !text[0] || !annot_fonts_load()) return 0;
  const std::vector<std::pair<int, int>> glyphs = annot_text_glyphs(text);
  const float s = (float)W / convert_char_size(size);
  const float x0 = (float)W * x, y0 = (float)H * y;
  const float L = (float)label_length(text, s);
  int count = 0;
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  const bool blend = alpha != 1.0f;
  if (blend) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  }
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  // OpenGL applies the last transform to a vertex first, so the justification shift below runs
  // along the text's own baseline, and the rotation then turns the result about (x0, y0).
  glTranslatef(x0, y0, 0);
  glRotatef(rotation, 0, 0, 1);
  glTranslatef(-x0, -y0, 0);
  if (justification == 1) glTranslatef(-L / 2, 0, 0);
  if (justification == 2) glTranslatef(-L, 0, 0);
  glColor4f(red, green, blue, alpha);
  float xe = x0, ye = y0;
  for (auto &g : glyphs)
    if (const Annot_glyph_rec *r = glyph_of(g.first, g.second)) {
      xe += r->x_advance / 1000.0f * s;
      ye += r->y_advance / 1000.0f * s;
    }
  if (pick) {
    if (selection != 0) handles(xe, ye, s, slot, 1);
    // The whole text is one quad under the slot's base name, 1030 for slot 3, so the gaps between
    // letters pick too. This branch adds nothing to count.
    glLoadName((GLuint)(1000 + 10 * slot));
    glBegin(GL_QUADS);
    glVertex2f(x0, y0);
    glVertex2f(xe, y0);
    glVertex2f(xe, y0 + 0.75f * s);
    glVertex2f(x0, y0 + 0.75f * s);
    glEnd();
  } else {
    // Opaque text gets a second pass in lines. With blending, those lines would mix with the fill
    // already beneath them, so the pass is left out.
    for (int outline = 0; outline < (alpha == 1.0f ? 2 : 1); outline++) {
      if (outline) {
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        glLineWidth(1);
      }
      float px = x0, py = y0;
      glBegin(GL_TRIANGLES);
      for (auto &g : glyphs) {
        const Annot_glyph_rec *r = glyph_of(g.first, g.second);
        if (!r) continue;
        std::vector<float> tri = annot_glyph_triangles(*r);
        for (size_t k = 0; k + 5 < tri.size(); k += 6) {
          float v[6];
          for (int j = 0; j < 3; j++) {
            v[2 * j] = px + tri[k + 2 * j] / 1000.0f * s;
            v[2 * j + 1] = py + tri[k + 2 * j + 1] / 1000.0f * s;
          }
          auto same = [&](int a, int b) {
            return (int)v[2 * a] == (int)v[2 * b] && (int)v[2 * a + 1] == (int)v[2 * b + 1];
          };
          // Triangles with two corners in the same pixel are dropped from the fill, but the
          // outline pass still draws them, so thin strokes of opaque text do not vanish. A
          // triangle drawn in both passes adds 6 to count.
          if (!outline && (same(0, 1) || same(1, 2) || same(0, 2))) continue;
          for (int j = 0; j < 3; j++) glVertex2f(v[2 * j], v[2 * j + 1]);
          count += 3;
        }
        px += r->x_advance / 1000.0f * s;
        py += r->y_advance / 1000.0f * s;
      }
      glEnd();
    }
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    if (selection == 1 || selection == 2) {
      float c[3];
      if (selection == 1)
        get_contrast_color(c);
      else
        get_picked_color(c);
      glColor3fv(c);
      glLineWidth(2);
      handles(xe, ye, s, slot, 0);
      glBegin(GL_LINES);
      glVertex2f(x0, y0 - 5);
      glVertex2f(x0, y0 - 10);
      glEnd();
      glLineWidth(1);
    }
  }
  if (blend) glDisable(GL_BLEND);
  glPopMatrix();
  return count;
}

// Draws one text in a W x H pixel projection of its own.
static int one_text(const char *text, float size, float x, float y, int justification,
                    float rotation, const float rgb[3], float alpha, int W, int H) {
  if (!text || !text[0]) return 0;
  GLint mode;
  // Saved because the push and the pop both leave the model-view matrix current.
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  annot_push_window_projection(W, H);
  int n = annot_text_draw(text, size, x, y, justification, rotation, rgb[0], rgb[1], rgb[2], 0, 0,
                          0, W, H, alpha);
  annot_pop_window_projection();
  glMatrixMode((GLenum)mode);
  return n;
}

int show_one_text_string(const char *text, float size, float x, float y, int justification,
                         float rotation, float red, float green, float blue) {
  const float rgb[3] = {red, green, blue};
  int W, H;
  annot_display_size(&W, &H);
  return one_text(text, size, x, y, justification, rotation, rgb, 1.0f, W, H);
}

int show_viewport_one_text_string(const char *text, float size, float x, float y,
                                  int justification, float rotation, float red, float green,
                                  float blue, float alpha, int W, int H) {
  const float rgb[3] = {red, green, blue};
  return one_text(text, size, x, y, justification, rotation, rgb, alpha, W, H);
}

void annot_text_box(const char *text, float size, float x, float y, int justification,
                    float rotation, int W, int H, int corners[8]) {
  const float x0 = (float)W * x, y0 = (float)H * y;
  const int P = pixel_size(size, W);
  const float L = (float)label_length(text, (float)P);
  // Applied before the rotation, as in annot_text_draw. With x0 500, L 100 and justification 2,
  // the unrotated box runs from 400 to 505, the 5 being the margin.
  const float shift = justification == 1 ? -L / 2 : justification == 2 ? -L : 0.0f;
  const float box[4][2] = {{0, 0}, {L + 5, 0}, {L + 5, (float)P + 5}, {0, (float)P + 5}};
  const double a = rotation * M_PI / 180.0;
  for (int k = 0; k < 4; k++) {
    const double bx = box[k][0] + shift, by = box[k][1];
    corners[2 * k] = (int)std::lround(x0 + bx * std::cos(a) - by * std::sin(a));
    corners[2 * k + 1] = (int)std::lround(y0 + bx * std::sin(a) + by * std::cos(a));
  }
}

float annot_text_size_from_drag(const char *text, float size, int d, int W) {
  const int P = pixel_size(size, W);
  const int now = label_length(text, (float)P);
  const int target = now + d;
  int p = P;
  if (target < label_length(text, 1)) {
    p = 1;
  } else if (d <= 0 && target < now) {
    for (p = P - 1; p > 1 && label_length(text, (float)p) > target; p--) {
    }
  } else if (d > 0 && now < target) {
    // The limit ends the search for a text that measures 0 at every scale. With W 1000 and size
    // 50, P is 43 and a text two ems long measures 86; a drag of 10 stops at p = 48, about size
    // 53.
    for (p = P + 1; p < 100 * W && label_length(text, (float)p) < target; p++) {
    }
  }
  float divisor = (float)W / (float)(p > 0 ? p : 1);
  if (divisor < 4) divisor = 4;
  if (divisor > 80) divisor = 80;
  return convert_back_char_size(divisor);
}
