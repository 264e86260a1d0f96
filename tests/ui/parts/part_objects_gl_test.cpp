// A part's display objects as GL lists, in a real GL context: rebuilt under
// the same id, a dead line id replaced, the solid list deleted only once
// built, ids kept or cleared on deletion; and with two displays on two
// private X servers, recorded in display 1's context.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include "client/interf_settings.h"
#include "base/screen.h"
#include "gl_window_suite.h"
#include "harness.h"
#include "parts/attribute.h"
#include "parts/part_delete.h"
#include "parts/part_rebuild.h"
#include "render/active.h"
#include "render/disobj.h"
#include "render/display.h"
#include "render/part_pass.h"
#include "test_parts.h"

namespace {

// Gives one part a single triangle and follows its line and solid lists as they are recorded,
// drawn and deleted, comparing the ids held in the part with what glIsList reports for the current
// context. The fixture turns the label settings and Quivane_display_list off before loading the
// triangle and empties the part table afterwards. The two-display test runs without the fixture,
// so it makes its own servers and windows and repeats that setup and cleanup itself.
void triangle_part() {
  qtest::fill_parts({{1, 0, 0, "tri", -1, {}, false}});
  qtest::set_mesh(0, {0, 0, 0, 1, 0, 0, 0, 1, 0}, {{1, 2, 3}});
  qtest::plain_solid_attributes(parts[0]->attributes);
}

class PartLists : public qtest::GlWindowSuite<32, 32> {
 protected:
  void SetUp() override {
    GlWindowSuite::SetUp();
    saved_labels_[0] = Labnod;
    saved_labels_[1] = Labele;
    Labnod = Labele = 0;
    Quivane_display_list = 0;
    triangle_part();
  }
  void TearDown() override {
    Labnod = saved_labels_[0];
    Labele = saved_labels_[1];
    reset_active_objects();
    qtest::clear_parts();
  }
  int saved_labels_[2];
};

TEST_F(PartLists, ObjectsAreRebuiltInPlaceAndDeletedByTheRules) {
  Part_rec *p = parts[0];
  make_part(1);
  const GLuint line = p->line_list;
  ASSERT_NE(line, 0u);
  EXPECT_TRUE(glIsList(line));
  make_part(1);
  EXPECT_EQ(p->line_list, line) << "a live list is recorded anew under its id";
  // The part is given by its table index 0 here, while make_part takes 1 for the same part. The
  // second argument picks the line (0) or solid (1) list, the third says whether the stored id is
  // zeroed too.
  delete_display_lists_for_part(0, 0, 0);
  EXPECT_FALSE(glIsList(line));
  EXPECT_EQ(p->line_list, line) << "clear 0 keeps the id";
  make_part(1);
  EXPECT_TRUE(glIsList(p->line_list)) << "a dead id is replaced by a live list";

  make_part_solid(1);
  const GLuint solid = p->solid_list;
  ASSERT_TRUE(glIsList(solid));
  delete_display_lists_for_part(0, 1, 0);
  EXPECT_TRUE(glIsList(solid)) << "not deleted before the solid object is marked built";
  // Set by hand so that the flag is the one difference between the call above, which left the list
  // alive, and the same call below.
  p->solid_built = 1;
  delete_display_lists_for_part(0, 1, 0);
  EXPECT_FALSE(glIsList(solid));
  EXPECT_EQ(p->solid_list, solid);
  delete_display_lists_for_part(0, 1, 1);
  EXPECT_EQ(p->solid_list, 0u) << "clear 1 zeroes the id even with nothing to delete";
  delete_display_lists_for_part(0, 0, 1);
  EXPECT_EQ(p->line_list, 0u);
  EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

TEST_F(PartLists, ShadedPartRecordsItsLineObjectAtFirstUse) {
  Part_rec *p = parts[0];
  const int saved[2] = {Solidt, Hlinet};
  Solidt = 1;
  Hlinet = 0;
  p->attributes[SLOT_HIDDEN_SURFACE] = 1;
  make_part(1);
  EXPECT_EQ(p->line_list, 0u) << "a shaded part's line object waits for its first use";
  EXPECT_EQ(p->line_rebuild_pending, 1);

  // OpenGL cannot nest glNewList, so a begin inside this open list would raise an error that the
  // closing glGetError check would also report.
  const GLuint other = glGenLists(1);
  glNewList(other, GL_COMPILE);
  make_pending_line_object(0);
  glEndList();
  EXPECT_EQ(p->line_list, 0u) << "never begun inside another list";

  draw_object(0, false, 0);
  ASSERT_TRUE(glIsList(p->line_list)) << "recorded when first drawn";
  EXPECT_EQ(p->line_rebuild_pending, 0);
  EXPECT_GT(p->line_object_size, 0);

  // Hidden-line display draws the lines over the shaded picture: recorded at once.
  Hlinet = 1;
  // The id is zeroed first, so a live list afterwards can come from this make_part alone and not
  // from the earlier draw.
  delete_display_lists_for_part(0, 0, 1);
  make_part(1);
  EXPECT_TRUE(glIsList(p->line_list));
  EXPECT_EQ(p->line_rebuild_pending, 0);
  Hlinet = 0;
  Solidt = 0;
  delete_display_lists_for_part(0, 0, 1);
  make_part(1);
  EXPECT_TRUE(glIsList(p->line_list)) << "a part drawn as lines gets its object at once";
  glDeleteLists(other, 1);
  Solidt = saved[0];
  Hlinet = saved[1];
  EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

TEST(PartListsTwoDisplays, RecordedInDisplayOnesContext) {
  qtest::Xvfb x0, x1;
  ASSERT_TRUE(x0.ok() && x1.ok());
  qtest::GlWindow w0(x0.display(), 32, 32), w1(x1.display(), 32, 32);
  ASSERT_TRUE(w0.ok() && w1.ok());
  qtest::install_gl_window_screen({&w0, &w1});
  int code = 0, dpy = 0;
  gwin_gl_curwin(&code, 1, &dpy);
  const int saved[3] = {Dpy_cnt, Labnod, Labele};
  Dpy_cnt = 2;
  Dpy_current = 0;
  Labnod = Labele = 0;
  Quivane_display_list = 0;
  triangle_part();

  make_part(1);
  make_part_solid(1);
  EXPECT_EQ(Dpy_current, 0);
  gwin_gl_curwin(&code, 0, &dpy);
  EXPECT_EQ(dpy, 0) << "display 0 is current again";
  // List ids belong to a context and these two share nothing, so the same id is unknown in display
  // 0 and live once w1 is current.
  EXPECT_FALSE(glIsList(parts[0]->line_list));
  w1.make_current();
  EXPECT_TRUE(glIsList(parts[0]->line_list));
  EXPECT_TRUE(glIsList(parts[0]->solid_list));

  Dpy_cnt = saved[0];
  Labnod = saved[1];
  Labele = saved[2];
  reset_active_objects();
  qtest::clear_parts();
  // The windows are locals, so the installed screen lets go of them before they are destroyed.
  qtest::install_gl_window_screen({});
}

}  // namespace
