// A flipbook pages file (the format "anim_flipbook: restore_images" reads)
// small enough to write inline in a test.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

namespace qtest {

// A pages file with two 4 x 3 pixel pages: page 0 red, page 1 green in its
// bottom row and blue above.
inline std::string two_pixel_pages() {
  std::string b;
  auto word = [&](uint32_t u) {
    for (int s = 24; s >= 0; s -= 8) b += (char)(u >> s);
  };
  auto real = [&](float f) {
    uint32_t u;
    memcpy(&u, &f, 4);
    word(u);
  };
  for (float v : {0.0f, 10.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 1.0f, 1.0f}) real(v);
  for (float v : {0.0f, 1.0f, 1.0f, 0.0f}) real(v);
  for (uint32_t v : {2u, 0u, 1u, 1u, 1u, 12u, 4u, 3u, 0u, 0u}) word(v);
  real(0.0f);
  real(1.0f);
  for (int k = 0; k < 2; k++) {
    word(1), word(0), real((float)k), real((float)k), word(0xdeadbeef);
    for (int p = 0; p < 12; p++) {
      const bool bottom = p < 4;
      const unsigned char c[4] = {(unsigned char)(k == 0 ? 255 : 0),
                                  (unsigned char)(k == 1 && bottom ? 255 : 0),
                                  (unsigned char)(k == 1 && !bottom ? 255 : 0), 255};
      b.append((const char *)c, 4);
    }
  }
  return b;
}

}  // namespace qtest
