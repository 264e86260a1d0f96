// A GoogleTest suite that draws into a GlWindow of its own (gtest before
// the X headers, whose macros it would otherwise meet).
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "anim/anim_window.h"
#include "gl_window.h"
#include "harness.h"
#include "kept_value.h"
#include "model/tools.h"

namespace qtest {

// A test suite drawing into one GlWindow of W x H (with Stencil stencil
// bits) on a private Xvfb, both made once for the suite; each test starts
// with the window current and identity projection and model-view matrices
// alone on their stacks.
// A suite that installs the window as the screen has it uninstalled at the end.
// The animation window's operations of a main window that an earlier test of
// the process built would read that window, not this one: the suite runs
// without them, and gives them back at its end.  The edit mode a test draws
// in (and the mode whose screen was drawn last) is put back after each test:
// a main window of the process shows its mode tabs for the mode it found.
template <int W, int H, int Stencil = 0>
class GlWindowSuite : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    kept_anim_window_ = Anim_window;
    Anim_window = Anim_window_ops{};
    xvfb_ = std::make_unique<Xvfb>();
    if (xvfb_->ok()) window_ = std::make_unique<GlWindow>(xvfb_->display(), W, H, Stencil);
  }
  static void TearDownTestSuite() {
    install_gl_window_screen({});
    window_.reset();
    xvfb_.reset();
    Anim_window = kept_anim_window_;
  }
  void SetUp() override {
    ASSERT_TRUE(window_ && window_->ok());
    window_->make_current();
    // The suite's tests share one context: matrices an earlier test pushed
    // and left are popped so each test starts from the bottom of both stacks.
    for (GLenum mode : {GL_PROJECTION, GL_MODELVIEW}) {
      glMatrixMode(mode);
      GLint depth = 1;
      glGetIntegerv(mode == GL_PROJECTION ? GL_PROJECTION_STACK_DEPTH : GL_MODELVIEW_STACK_DEPTH,
                    &depth);
      for (; depth > 1; depth--) glPopMatrix();
      glLoadIdentity();
    }
    // Nor does a test start from the switches and modes an earlier one
    // left: polygons filled, no depth test, blending, culling or light.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    for (GLenum cap : {GL_DEPTH_TEST, GL_BLEND, GL_CULL_FACE, GL_LIGHTING, GL_STENCIL_TEST,
                       GL_SCISSOR_TEST})
      glDisable(cap);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  // The GL state the part passes expect of the window: the whole window as
  // the GL viewport, depth test LEQUAL with depth writes, no blending, no
  // light 0.
  static void scene_gl_state() {
    glViewport(0, 0, W, H);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glDisable(GL_LIGHT0);
  }
  // A projection of window pixels, object z from -1 (far) to 1 (near):
  // window z = (1 - z) / 2.
  static void pixel_ortho() {
    glMatrixMode(GL_PROJECTION);
    glOrtho(0, W, 0, H, -1, 1);
    glMatrixMode(GL_MODELVIEW);
  }
  Kept<int> mode_{Current_mode}, last_mode_{Last_current_mode};
  static inline std::unique_ptr<Xvfb> xvfb_;
  static inline std::unique_ptr<GlWindow> window_;
  static inline Anim_window_ops kept_anim_window_{};
};

}  // namespace qtest
