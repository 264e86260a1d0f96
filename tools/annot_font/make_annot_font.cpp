// Writes the two annotation font files of the installation directory from
// the Roman stroke font: every stroke segment becomes a thin filled
// rectangle (one triangle list of four vertices), so that the texts drawn
// with them read like the stroke font.  Usage: OUTPUT_DIR.
//
// File layout, big-endian: 4 spare bytes; int16 spare, first code, last
// code, record count, spare; per code a 16-byte record (int16 x advance,
// int16 y advance, four int16 zero, int32 stroke bytes); then the strokes:
// int16 tokens, 1 n (x y)*n per rectangle, ended by 4; units are
// thousandths of the em.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "render/stroke_font.h"

namespace {

const int First = 32, Last = 127;
const float Em = 152.38f;     // font units of one em (top to bottom of the Roman font)
const float Half_width = 38;  // half the stroke width, thousandths of the em

void put16(std::string *out, int v) {
  out->push_back((char)((unsigned)v >> 8 & 0xff));
  out->push_back((char)((unsigned)v & 0xff));
}
void put32(std::string *out, int v) {
  for (int s = 24; s >= 0; s -= 8) out->push_back((char)((unsigned)v >> s & 0xff));
}

std::vector<int> glyph_tokens(const Stroke_char_rec &c) {
  std::vector<int> t;
  const float k = 1000.0f / Em;
  for (int s = 0; s < c.num_strokes; s++) {
    const Stroke_rec &st = c.strokes[s];
    for (int i = 0; i + 1 < st.num_coords; i++) {
      float x1 = st.coords[i].x * k, y1 = st.coords[i].y * k;
      float x2 = st.coords[i + 1].x * k, y2 = st.coords[i + 1].y * k;
      float dx = x2 - x1, dy = y2 - y1, len = std::sqrt(dx * dx + dy * dy);
      if (len < 1e-3f) continue;
      // the rectangle's sides, extended by the half width at both ends
      float ux = dx / len * Half_width, uy = dy / len * Half_width;
      float nx = -uy, ny = ux;
      const float v[4][2] = {{x1 - ux + nx, y1 - uy + ny},
                             {x1 - ux - nx, y1 - uy - ny},
                             {x2 + ux + nx, y2 + uy + ny},
                             {x2 + ux - nx, y2 + uy - ny}};
      t.push_back(1);
      t.push_back(4);
      for (auto &p : v) {
        t.push_back((int)std::lrint(p[0]));
        t.push_back((int)std::lrint(p[1]));
      }
    }
  }
  t.push_back(4);
  return t;
}

bool write_font(const std::string &path) {
  std::string head, records, data;
  head.append(4, '\0');
  put16(&head, 0);
  put16(&head, First);
  put16(&head, Last);
  put16(&head, Last - First + 1);
  put16(&head, 0);
  for (int code = First; code <= Last; code++) {
    const Stroke_char_rec &c = glutStrokeRoman.chars[code];
    std::vector<int> t = glyph_tokens(c);
    put16(&records, (int)std::lrint(c.right * 1000.0f / Em));
    put16(&records, 0);
    for (int k = 0; k < 4; k++) put16(&records, 0);
    put32(&records, (int)t.size() * 2);
    for (int v : t) put16(&data, v);
  }
  std::string all = head + records + data;
  FILE *f = fopen(path.c_str(), "wb");
  return f && fwrite(all.data(), 1, all.size(), f) == all.size() && fclose(f) == 0;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
    return 2;
  }
  for (const char *name : {"quivane.font.newformat", "quivane.font.symbol"}) {
    std::string path = std::string(argv[1]) + "/" + name;
    if (!write_font(path)) {
      perror(path.c_str());
      return 1;
    }
  }
  return 0;
}
