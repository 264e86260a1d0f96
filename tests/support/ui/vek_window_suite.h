// A suite of vector-print tests drawing into a GL window of W x H: the
// window current with the scene's GL state and a projection of window
// pixels, the library initialised, and a temporary folder for the pages.
#pragma once

#include <memory>

#include "gl_window_suite.h"
#include "harness.h"
#include "output/vek.h"

namespace qtest {

template <int W, int H>
class VekWindowSuite : public GlWindowSuite<W, H> {
 protected:
  void SetUp() override {
    GlWindowSuite<W, H>::SetUp();
    if (this->HasFatalFailure()) return;
    this->scene_gl_state();
    this->pixel_ortho();
    vekInit();
    vekGetError();
    dir_ = std::make_unique<TempDir>("qvek");
  }
  std::unique_ptr<TempDir> dir_;
};

}  // namespace qtest
