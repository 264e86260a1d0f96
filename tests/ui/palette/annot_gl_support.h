// Shared pieces of the annotation drawing tests: the text font of the
// installation directory, and the names a GL selection pass around one
// pixel gives.
#pragma once

#include <GL/gl.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "harness.h"
#include "palette/annot_font.h"

namespace qtest {

// Parses the installation directory's text font into Annot_text_font.
inline int load_home_font() {
  std::ifstream in(source_home() + "/" + ANNOT_FONT_FILE, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return annot_font_parse(bytes, &Annot_text_font);
}

// The innermost name of every hit of draw in a 2-pixel box around (px, py)
// of a W x H pixel projection.
inline std::vector<GLuint> pick_names(const std::function<void()> &draw, int px, int py, int W,
                                      int H) {
  GLuint buf[256];
  glSelectBuffer(256, buf);
  glRenderMode(GL_SELECT);
  glInitNames();
  glPushName(0);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glTranslatef((W - 2.0f * px) / 2.0f, (H - 2.0f * py) / 2.0f, 0);
  glScalef(W / 2.0f, H / 2.0f, 1);
  glOrtho(0, W, 0, H, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  draw();
  int hits = glRenderMode(GL_RENDER);
  std::vector<GLuint> names;
  for (int h = 0, k = 0; h < hits && k < 256; h++) {
    GLuint n = buf[k];
    if (n >= 1 && k + 2 + (int)n < 256) names.push_back(buf[k + 2 + n]);
    k += 3 + (int)n;
  }
  return names;
}

}  // namespace qtest
