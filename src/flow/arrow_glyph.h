// The pieces of an arrow glyph shared by the straight and the curved
// arrows: where the vertices go (the part's line object through
// quivane_opengl, or the VRML buffer, where a line strip becomes its
// segments) and the head at the end of a shaft.
#pragma once

// Vertices of one arrow part's glyphs on their way out; counts them.
struct Glyph_out {
  int part, vrml, count = 0, mode = 0;
  bool have_prev = false;
  float prev[3] = {0, 0, 0}, rgb[3] = {0, 0, 0};  // rgb: the colour of VRML rows
  Glyph_out(int p, int v) : part(p), vrml(v) {}
  void begin(int gl_mode);
  void colour(const float c[3]);
  void vertex(const float p[3]);
  void end();
};

// The head of the shape the settings give (normal or triangle; nothing for
// the others) at shaft end e, pointing along D (made a unit vector for
// fixed heads), barbs in the surface plane of normal n when in_plane is set
// (normal heads only), offsets corrected by matrix.
void arrow_head(Glyph_out &out, const float e[3], const float D[3], const float *settings,
                const float *n, int in_plane, const float matrix[16]);
