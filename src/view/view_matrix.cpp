// The model transformation of every viewport (see view_matrix.h).  Owns the
// sixteen Viewport_transform_rec; others read and write them only through
// ctm_transforms, current_ctm and original_view.  Zero until start-up makes
// them identity.
#include "view/view_matrix.h"

#include <GL/gl.h>

#include <cmath>
#include <cstring>

#include "client/interf_settings.h"
#include "base/screen.h"
#include "base/vector3.h"
#include "render/disobj.h"
#include "render/display.h"
#include "view/viewer_state.h"
#include "view/viewports.h"

// Keeps a scale, a rotation and a translation matrix for each viewport and turns them into the
// OpenGL model-view. rotvew, trnvew and sclvew build one change matrix, and apply multiplies it
// into the matching accumulated matrix, forms the product and loads it together with the view. The
// new product only goes back to the caller, who must store it with current_ctm before drawing
// reads it; init_transforms stores it itself. Viewport_current picks the record, so it must be set
// first.
static Viewport_transform_rec Transforms[MAX_VIEWPORTS];

static Viewport_transform_rec &cur() { return Transforms[Viewport_current]; }


// ---- accessors ---------------------------------------------------------------

void ctm_transforms(float scale[16], float rotation[16], float translation[16], int mode) {
  // mov4x4 takes the source first and the destination second, the reverse of the memcpy calls in
  // original_view.
  Viewport_transform_rec &t = cur();
  if (mode == 0) {
    mov4x4(t.scale, scale);
    mov4x4(t.rotation, rotation);
    mov4x4(t.translation, translation);
  } else if (mode == 1) {
    mov4x4(scale, t.scale);
    mov4x4(rotation, t.rotation);
    mov4x4(translation, t.translation);
  }
}

void current_ctm(float combined[16], int mode) {
  if (mode == 0)
    mov4x4(cur().combined, combined);
  else if (mode == 1)
    mov4x4(combined, cur().combined);
}

void original_view(float look_at[3], float look_from[3], int mode) {
  Viewport_transform_rec &t = cur();
  if (mode == 0) {
    memcpy(look_at, t.initial_look_at, sizeof t.initial_look_at);
    memcpy(look_from, t.initial_look_from, sizeof t.initial_look_from);
  } else if (mode == 1) {
    memcpy(t.initial_look_at, look_at, sizeof t.initial_look_at);
    memcpy(t.initial_look_from, look_from, sizeof t.initial_look_from);
  }
}

// ---- model-view ----------------------------------------------------------------

void modelview_from_saved(const float *const m[], int count) {
  if (!gwin_gl_ready()) return;
  glMatrixMode(GL_MODELVIEW);
  GLint depth = 1;
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
  // Popping and pushing again puts a fresh copy of the saved level on top at the same depth, so
  // repeated calls neither pile up factors nor grow the stack.
  if (depth > 1) {
    glPopMatrix();
    glPushMatrix();
  } else {
    glLoadIdentity();
  }
  for (int i = 0; i < count; i++) glMultMatrixf(m[i]);
}

// combined = scale x rotation x translation of the current viewport.
static void product(float combined[16]) {
  const Viewport_transform_rec &t = cur();
  float sr[16];
  mul4x4(t.scale, t.rotation, sr);
  mul4x4(sr, t.translation, combined);
}

// Model-view = 2-D matrix x combined x view x saved.
static void load_modelview(const float combined[16], const float view[16]) {
  // OpenGL applies the last matrix multiplied in to a point first, so the list runs from the view
  // back to the 2-D matrix.
  const float *m[] = {view, combined, Viewports[Viewport_current].matrix_2d};
  modelview_from_saved(m, 3);
}

// target = target x d (no factor when d is null, so the stored matrices
// stay bit for bit), then the product and the model-view follow.
static void apply(float target[16], const float *d, float combined_out[16],
                  const float view[16]) {
  Resort_transparent = 1;
  if (d) {
    float t[16];
    mul4x4(target, d, t);
    mov4x4(t, target);
  }
  product(combined_out);
  load_modelview(combined_out, view);
}

// d = T(-c) x m x T(c): m about the centre c.
static void about_centre(const float centre[3], const float m[16], float d[16]) {
  // With centre x = 1 and a scaling by 2, a point at x = 2 moves to 1, 2 and then 3, while x = 1
  // goes to 0, 0 and back to 1.
  float t[16];
  int4x4(t);
  post_translate(-centre[0], -centre[1], -centre[2], t);
  mul4x4(t, m, d);
  post_translate(centre[0], centre[1], centre[2], d);
}

void rotvew(float ax, float ay, float az, const float centre[3], float combined_out[16],
            const float view[16]) {
  // Zero angles still run through apply with a null factor, which is how intvew rebuilds the
  // model-view without rounding the stored rotation.
  bool turn = ax != 0.0f || ay != 0.0f || az != 0.0f;
  // About axes through the centre parallel to the global ones, z first.
  float r[16], d[16];
  rotation_zyx_degrees(ax, ay, az, r);
  about_centre(centre, r, d);
  apply(cur().rotation, turn ? d : nullptr, combined_out, view);
}

// The centre goes unused, since a move has no fixed point.
void trnvew(float dx, float dy, float dz, const float *, float combined_out[16],
            const float view[16]) {
  bool move = dx != 0.0f || dy != 0.0f || dz != 0.0f;
  float d[16];
  int4x4(d);
  post_translate(dx, dy, dz, d);
  apply(cur().translation, move ? d : nullptr, combined_out, view);
}

void sclvew(float sx, float sy, float sz, const float centre[3], float combined_out[16],
            const float view[16]) {
  bool scale = sx != 1.0f || sy != 1.0f || sz != 1.0f;
  float s[16], d[16];
  scale_matrix(sx, sy, sz, s);
  about_centre(centre, s, d);
  apply(cur().scale, scale ? d : nullptr, combined_out, view);
}

void init_transforms(const int reset[3]) {
  Resort_transparent = 1;
  Viewport_transform_rec &t = cur();
  // The flags run rotation, translation, scale, unlike the argument order of ctm_transforms.
  if (reset[0]) int4x4(t.rotation);
  if (reset[1]) int4x4(t.translation);
  if (reset[2]) int4x4(t.scale);
  int code = (Stereo_mode && !Stereo_in_window) ? 16 : 0, dpy = 0;
  gwin_gl_curwin(&code, 1, &dpy);
  float at[3], from[3], view[16], distance;
  view_param(at, from, view, &distance, 0);
  float c[16];
  product(c);
  load_modelview(c, view);
  current_ctm(c, 1);
}

void vewvew(const float look_at[3], const float look_from[3], float *distance,
            const float combined[16], float view_out[16]) {
  float at[3], from[3], view[16], d;
  view_param(at, from, view, &d, 0);
  float a[3], b[3];
  for (int i = 0; i < 3; i++) {
    a[i] = from[i] - at[i];
    b[i] = look_from[i] - look_at[i];
  }
  normlz(a);
  normlz(b);
  // A cosine of 0.98 is about 11.5 degrees: a 10 degree change of viewing direction (0.985) leaves
  // Resort_transparent as it is, one of 12 degrees (0.978) sets it.
  if (a[0] * b[0] + a[1] * b[1] + a[2] * b[2] < 0.98f) Resort_transparent = 1;

  const Viewport_rec &vp = Viewports[Viewport_current];
  float aspect = (float)viewport_pixel_width(vp) / (float)viewport_pixel_height(vp);
  // Must precede the projection, which needs the new distance.
  atfrom(look_at, look_from, distance, view_out);

  if (gwin_gl_ready() && !viewport_perspective_on(Viewport_current)) {
    float angle, front, back;
    perspective_angle(&angle, 0);
    zclipp_locat(&front, &back, 0);
    // At distance 10 and angle 14 the half width is 10 x 0.249 = 2.49; with an aspect product of 2
    // the half height is 1.25.
    double w = *distance * (float)std::tan(angle * Deg_to_rad);
    double h = w / (aspect * Anim_aspect_ratio);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-w, w, -h, h, front, back);
    glMatrixMode(GL_MODELVIEW);
  }
  load_modelview(combined, view_out);
}

void get_transform_matrix(float out[16]) {
  // Computed from the three matrices and not from the stored product, so it holds even before the
  // caller has stored combined_out.
  const Viewport_transform_rec &t = cur();
  float rt[16], srt[16];
  mul4x4(t.rotation, t.translation, rt);
  mul4x4(t.scale, rt, srt);
  mul4x4(Viewports[Viewport_current].matrix_2d, srt, out);
}
