// The plane tool as user clip planes (see clip_plane.h).
#include "interact/clip_plane.h"

#include <GL/gl.h>

#include "base/matrix.h"
#include "interact/tool_feedback.h"
#include "model/frames.h"
#include "model/tools.h"
#include "model/viewports.h"

// Three points of the plane tool pass through the selected frame's matrix, become plane
// coefficients and are loaded twice, once negated, so the two planes keep complementary halves.
// Nothing is enabled here.
int Adjust_clip_plane_calls = 0;

void adjust_a_clip_plane() {
  Adjust_clip_plane_calls++;
  int frame = 0;
  get_current_frame_selected(&frame);
  if (frame < 0 || frame >= MAX_FRAMES || !Ctm_part[frame]) return;
  const int v = Viewport_current >= 0 && Viewport_current < MAX_VIEWPORTS ? Viewport_current : 0;
  float c[9], c4[3], e[4];
  plane_position(c, c + 3, c + 6, c4, 0);
  for (int k = 0; k < 3; k++) premlt(Ctm_part[frame]->combined[v], c + 3 * k);
  points_to_coefficients(c, e);
  const double plane[4] = {e[0], e[1], e[2], e[3]}, opposite[4] = {-e[0], -e[1], -e[2], -e[3]};
  // GL transforms a clip plane by the model-view current at this call, so that matrix must already
  // be set.
  glClipPlane(GL_CLIP_PLANE0, plane);
  glClipPlane(GL_CLIP_PLANE1, opposite);
}
