// The stand-in GL of the vector-print library's tests (see vek_fake_gl.h).
#include "vek_fake_gl.h"

#include <algorithm>
#include <cstring>

namespace qtest {

Vek_fake_rec Vek_fake;

const float Tok_pass = GL_PASS_THROUGH_TOKEN, Tok_point = GL_POINT_TOKEN, Tok_line = GL_LINE_TOKEN,
            Tok_polygon = GL_POLYGON_TOKEN;

namespace {

// Only remembers where the values go; fake_render_mode writes them later, so the array must live
// until then.
void fake_feedback_buffer(GLsizei size, GLenum, GLfloat *buffer) {
  Vek_fake.buffer = buffer;
  Vek_fake.buffer_size = size;
}
// Ends a capture. Without a buffer given beforehand, or for a mode other than GL_RENDER, it
// returns 0. The overflow flag gives -1 and copies nothing; a successful capture forgets the
// buffer, so a second GL_RENDER returns 0.
GLint fake_render_mode(GLenum mode) {
  if (mode != GL_RENDER || !Vek_fake.buffer) return 0;
  if (Vek_fake.overflow) return -1;
  // Clamped so the copy stays within the caller's array: 10 values for a buffer of 7 copy 7 and
  // return 7, not -1.
  const GLint n = (GLint)std::min<size_t>(Vek_fake.feedback.size(), (size_t)Vek_fake.buffer_size);
  std::memcpy(Vek_fake.buffer, Vek_fake.feedback.data(), n * sizeof(float));
  Vek_fake.buffer = nullptr;
  return n;
}
void fake_pass_through(GLfloat v) { Vek_fake.pass_through.push_back(v); }
void fake_get_integerv(GLenum name, GLint *out) {
  if (name == GL_VIEWPORT) std::memcpy(out, Vek_fake.viewport, sizeof Vek_fake.viewport);
  if (name == GL_LINE_STIPPLE_REPEAT) *out = Vek_fake.stipple_repeat;
  if (name == GL_LINE_STIPPLE_PATTERN) *out = Vek_fake.stipple_pattern;
}
void fake_get_booleanv(GLenum name, GLboolean *out) {
  if (name == GL_RGBA_MODE) *out = Vek_fake.rgba ? GL_TRUE : GL_FALSE;
  if (name == GL_CURRENT_RASTER_POSITION_VALID) *out = Vek_fake.raster_valid ? GL_TRUE : GL_FALSE;
}
void fake_get_floatv(GLenum name, GLfloat *out) {
  if (name == GL_CURRENT_RASTER_POSITION) std::memcpy(out, Vek_fake.raster, sizeof Vek_fake.raster);
  if (name == GL_CURRENT_COLOR) std::memcpy(out, Vek_fake.color, sizeof Vek_fake.color);
  if (name == GL_LINE_WIDTH) *out = Vek_fake.line_width;
  if (name == GL_POINT_SIZE) *out = Vek_fake.point_size;
}
void fake_none() {}
void fake_bits(GLbitfield) {}
void fake_enum(GLenum) {}
void fake_store(GLenum, GLint) {}
void fake_read_pixels(GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum,
                      GLvoid *out) {
  // Taken from the start of index_pixels whatever x and y are; when it holds fewer than w * h
  // values, the rest of out stays untouched.
  if (format == GL_COLOR_INDEX)
    std::memcpy(out, Vek_fake.index_pixels.data(),
                sizeof(short) * std::min<size_t>(w * h, Vek_fake.index_pixels.size()));
  if (format == GL_RGB)  // rows from the bottom, packed
    for (GLsizei j = 0; j < h; j++)
      for (GLsizei i = 0; i < w; i++)
        fake_window_rgb(x + i, y + j, (unsigned char *)out + 3 * ((size_t)j * w + i));
}

}  // namespace

// The casts keep the low 8 bits, so the pattern repeats every 256 pixels: pixel (300, 10) gives
// 44, 10 and 2230 mod 256 = 182.
void fake_window_rgb(int x, int y, unsigned char rgb[3]) {
  rgb[0] = (unsigned char)x;
  rgb[1] = (unsigned char)y;
  rgb[2] = (unsigned char)(x * 7 + y * 13);
}

Vek_gl_rec vek_fake_gl() {
  Vek_gl_rec g;
  g.FeedbackBuffer = fake_feedback_buffer;
  g.RenderMode = fake_render_mode;
  g.PassThrough = fake_pass_through;
  g.Finish = fake_none;
  g.GetIntegerv = fake_get_integerv;
  g.GetFloatv = fake_get_floatv;
  g.GetBooleanv = fake_get_booleanv;
  g.PushAttrib = fake_bits;
  g.PopAttrib = fake_none;
  g.Disable = fake_enum;
  g.PixelStorei = fake_store;
  g.ReadBuffer = fake_enum;
  g.ReadPixels = fake_read_pixels;
  return g;
}

void fb_vertex(std::vector<float> &v, float x, float y, float z, float r, float g, float b) {
  v.insert(v.end(), {x, y, z, r, g, b, 1.0f});
}

void fb_polygon(std::vector<float> &v, const std::vector<float> &xyz, const float rgb[3]) {
  v.push_back(Tok_polygon);
  v.push_back((float)(xyz.size() / 3));
  // The bound drops an incomplete last corner, as the division above does, so count and vertices
  // agree: 7 floats give a count of 2 and two vertices.
  for (size_t i = 0; i + 2 < xyz.size(); i += 3)
    fb_vertex(v, xyz[i], xyz[i + 1], xyz[i + 2], rgb[0], rgb[1], rgb[2]);
}

}  // namespace qtest
