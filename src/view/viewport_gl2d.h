// Two-dimensional drawing over the viewports and the window: the matrix
// brackets every overlay of the viewport module uses (outlines, backgrounds,
// masks, choosers, saved pictures).
#pragma once

// Model-view identity and an orthographic projection over x0..x1 by y0..y1,
// both pushed; gl2d_end pops them.  Leaves the model-view matrix current.
void gl2d_begin(double x0, double x1, double y0, double y1);
void gl2d_end();
// The GL viewport saved, and put back (the last saved first). Used in place
// of pushing the viewport attribute: the GL keeps a copy of its whole state
// (some 2.6 MB) for every level of its attribute stack ever used.
void gl_viewport_save();
void gl_viewport_restore();
// The whole window of w x h pixels as GL viewport (pushed), a projection in
// pixels 0..w by 0..h, depth testing and dithering off; gl2d_window_end
// undoes it and switches depth testing and dithering back on.
void gl2d_window_begin(int w, int h);
void gl2d_window_end();
// Pixels drawn with glDrawPixels between these go to the buffer as they
// were captured: every fragment test, blend and texture the scene may have
// left on is off (and put back as they were after).  Without this a
// captured pixel of low alpha, such as a smoothed edge, is dropped.
void gl_pixels_as_captured_begin();
void gl_pixels_as_captured_end();
// An overlay that fills polygons over the scene draws between these: the
// scene's parts may leave polygons drawn as lines or points, culled,
// stippled or textured; here they are filled on both faces with none of
// that (and put back as they were after).
void gl_overlay_fill_begin();
void gl_overlay_fill_end();
// The outline of the rectangle (x0, y0) .. (x1, y1).
void gl2d_outline(float x0, float y0, float x1, float y1);
