// The model picture fixture (see model_window_test.h).
#include "model_window_test.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <Xm/Xm.h>

#include <algorithm>

#include "anim/flipbook.h"
#include "anim/flipbook_cmds.h"
#include "anim/flipbook_dynamic.h"
#include "app/ui/feature_icons.h"
#include "app/ui/graphics_windows.h"
#include "client/cmd_play.h"
#include "client/command_dlog.h"
#include "output/image_settings.h"
#include "base/screen.h"
#include "harness.h"
#include "inproc_main_window.h"
#include "model_view.h"
#include "render/display.h"
#include "render/disobj.h"
#include "render/display_list.h"
#include "parts/attribute.h"
#include "parts/part_delete.h"
#include "parts/part_rebuild.h"
#include "parts/read.h"
#include "model/tools.h"
#include "render/active.h"
#include "test_parts.h"
#include "test_part_list.h"
#include "variables/var_gather.h"
#include "view/observer.h"
#include "view/recentre.h"
#include "view/viewer_state.h"
#include "view/viewports.h"
#include "xtest_pointer.h"

namespace qtest {

void view_around_model(float lo[3], float hi[3]) {
  for (int k = 0; k < 3; k++) lo[k] = 1e30f, hi[k] = -1e30f;
  for (int i = 0; i < Num_p_loaded; i++)
    for (int n = 1; n <= parts[i]->node_count; n++)
      for (int k = 0; k < 3; k++) {
        lo[k] = std::min(lo[k], parts[i]->coords[n][k]);
        hi[k] = std::max(hi[k], parts[i]->coords[n][k]);
      }
  ModelWindowTest::view_with_room(lo, hi);
  int count = 1, list[MAX_VIEWPORTS] = {0};
  current_selected_viewports(&count, list, 1);
  Viewport_current = 0;
}

std::vector<unsigned char> model_window_redrawn(int *w, int *h) {
  float lo[3], hi[3];
  view_around_model(lo, hi);
  display_all();
  int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  grasal(&x0, &x1, &y0, &y1, 0, 0);
  *w = x1 - x0 + 1;
  *h = y1 - y0 + 1;
  return graphics_window_pixels(*w, *h);
}

bool graphics_pixel_of(double x, double y, double z, int *column, int *row_up, int dpy) {
  // The display's window current with its projection, as a pick there has it.
  const int input = Dpy_input;
  Dpy_input = dpy;
  const int drawn = input_display_enter();
  Dpy_input = input;
  double m[16], p[16], wx = 0, wy = 0, wz = 0;
  int vp[4];
  glGetDoublev(GL_MODELVIEW_MATRIX, m);
  glGetDoublev(GL_PROJECTION_MATRIX, p);
  glGetIntegerv(GL_VIEWPORT, vp);
  input_display_leave(drawn);
  if (!gluProject(x, y, z, m, p, vp, &wx, &wy, &wz)) return false;
  *column = (int)wx;
  *row_up = (int)wy;
  return true;
}

Pixels eps_page_of_window(const std::string &prefix, const char *type, int w, int h) {
  Image_settings_rec kept;
  image_settings_io(0, &kept);
  const std::vector<std::string> lines = {
      "file: image_format postscript",       "file: image_to_file ON",
      "file: image_file " + prefix,          "file: image_encapsulated ON",
      "file: image_color_type color",        "file: image_orientation portrait",
      std::string("file: image_postscript_type ") + type, "file: image_postscript_cull OFF",
      "file: image_postscript_subd ON",      "file: save_image"};
  for (const std::string &line : lines) {
    Command_proc_err = 0;
    EXPECT_GE(cmd_process(line.c_str()), 0) << line;
    EXPECT_EQ(Command_proc_err, 0) << line;
  }
  image_settings_io(1, &kept);
  const std::string eps = prefix + ".eps", png = prefix + ".png";
  const std::string page = read_file(eps);
  EXPECT_EQ(page.rfind("%!PS-Adobe-3.0 EPSF-3.0\n", 0), 0u) << type;
  EXPECT_NE(page.find("%%EOF\n"), std::string::npos) << type;
  const double inches = (double)w / h > 0.75 ? 7.5 : 10.0 * w / h;
  const RunResult gs = run_program(
      {"/usr/bin/gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=png16m", "-dEPSCrop",
       "-r" + std::to_string(w / inches), "-sOutputFile=" + png, eps});
  EXPECT_EQ(gs.status, 0) << type << ": " << gs.err;
  return read_pixels(png);
}

void pointer_on_graphics(int x, int y) {
  ASSERT_TRUE(xdotool(pointer_to(Dpys[0], Gwxmain[0], x, y)));
  int px = -1, py = -1;
  ASSERT_TRUE(inproc_wait_for([&] {
    return viewer_pointer_windep(&px, &py) == 1 && px == x && py == y;
  }));
}

// No tool shown, as in a new run: a tool an earlier test showed is drawn
// over the model's pictures, and a press in the graphics area picks the
// first tool shown under the pointer, taking a drag meant for another.
static void hide_tools() { Curson = Lineon = Planon = Curve_clip_tool = 0; }

void ModelWindowTest::SetUp() {
  ASSERT_TRUE(inproc_main_window());
  ASSERT_TRUE(inproc_wait_for([] { return Gwin_first_exposed[0] == 1; }, 10000));
  clear_parts_and_list();
  // The part types' default attributes of a new run, whatever an earlier
  // test set them to.
  reset_part_attribute_state();
  // The one viewport, the projection and the line display of a new run,
  // whatever an earlier test left.
  global_init_viewports();
  viewport_all_resize();
  Person = 1;
  Solidt = 0;
  hide_tools();
  // No feature panel shown, as in a new run: a panel an earlier test
  // showed is refilled at every change of the part list, and the clip
  // panel refilled with no clip selected ends a running interactive clip.
  if (Interact_area_current >= 0 && Interact_area_current < FEATURE_ROWS) {
    const Feature_rec &shown = Feature_tbl[Interact_area_current];
    if (shown.panel && XtIsManaged(shown.panel)) XtUnmanageChild(shown.panel);
    if (shown.button) {
      Pixel normal = 0;
      XtVaGetValues(XtParent(shown.button), XmNbackground, &normal, nullptr);
      XmChangeColor(shown.button, normal);
    }
  }
  Interact_area_current = -1;
  model_ = std::make_unique<ModelCase>(test_data() + data_file_,
                                       result_file_.empty() ? "" : test_data() + result_file_);
  ASSERT_TRUE(model_->ok());
  int code = 0, dpy = 0;
  gwin_gl_curwin(&code, 1, &dpy);
  ASSERT_EQ(gwin_gl_ready(), 1);
  // The window's context as drawing left it for an earlier test of the
  // process (clip planes of a section, blending, culling, a fill mode...):
  // the tests draw with the context's own defaults.
  for (GLenum cap : {GL_CLIP_PLANE0, GL_CLIP_PLANE1, GL_CLIP_PLANE2, GL_CLIP_PLANE3,
                     GL_CLIP_PLANE4, GL_CLIP_PLANE5, GL_BLEND, GL_CULL_FACE, GL_FOG,
                     GL_STENCIL_TEST, GL_SCISSOR_TEST, GL_ALPHA_TEST, GL_POLYGON_STIPPLE,
                     GL_LINE_STIPPLE, GL_TEXTURE_2D, GL_COLOR_LOGIC_OP, GL_POLYGON_OFFSET_FILL,
                     GL_NORMALIZE})
    glDisable(cap);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glShadeModel(GL_SMOOTH);
  glLineWidth(1.0f);  // a part drawn wider leaves its width in the context
  glPointSize(1.0f);
  // The lighting a part's own values left (an ambient level of 1 lights
  // every surface white): the light model and material of the context's
  // defaults, no lights but the scene's own two, set as the program sets
  // them (which also clears its record of the values it last sent).
  for (GLenum cap : {GL_LIGHTING, GL_COLOR_MATERIAL, GL_LIGHT0, GL_LIGHT3, GL_LIGHT4, GL_LIGHT5,
                     GL_LIGHT6, GL_LIGHT7})
    glDisable(cap);
  const float model_ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f}, ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f},
              diffuse[4] = {0.8f, 0.8f, 0.8f, 1.0f}, none[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, model_ambient);
  glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 0);
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, none);
  glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, none);
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 0.0f);
  set_scene_lights();
  glDrawBuffer(GL_BACK);
  // The flipbook of a new run: no pages, its load and run settings as at
  // start, no capture of interactive parts, and no cancel pending from an
  // earlier test's status dialog (a load that meets one ends after its
  // first page).
  flipbook_reset();
  Flipbook_capture_on = 0;
  flipbook_dynamic_clear();
  flipbook_attr_defaults(0);
  Flipbook_load_term = 0;
  // The image settings of a new run: the keyframe and flipbook recorders
  // write their pictures in the format an earlier test chose, where a
  // fresh client playing the same recorded lines writes its own.
  image_settings_defaults();
}

void ModelWindowTest::view_with_room(const float lo[3], const float hi[3]) {
  float box[6];
  for (int k = 0; k < 3; k++) {
    const float span = hi[k] - lo[k];
    box[2 * k] = (lo[k] + hi[k]) / 2 - span;
    box[2 * k + 1] = (lo[k] + hi[k]) / 2 + span;
  }
  intvew(box[0], box[1], box[2], box[3], box[4], box[5]);
}

std::vector<int> ModelWindowTest::shade_all_parts() {
  std::vector<int> numbers;
  Solidt = 1;
  reset_active_objects();
  for (int i = 0; i < Num_p_loaded; i++) {
    Part_rec *p = parts[i];
    plain_solid_attributes(p->attributes);
    make_part_solid(p->number);
    p->solid_built = 1;
    actobj(p->number);
    numbers.push_back(p->number);
  }
  return numbers;
}

void ModelWindowTest::build_part_objects() {
  for (int i = 0; i < Num_p_loaded; i++) {
    const int n = parts[i]->number;
    shrink(n);
    make_part(n);
    make_solid_part_if_needed(n);
  }
  center();
}

void ModelWindowTest::unshade_all_parts() {
  reset_active_objects();
  Solidt = 0;
  for (int i = 0; i < Num_p_loaded; i++)
    if (parts[i]->solid_list) glDeleteLists(parts[i]->solid_list, 1);
}

std::string ModelWindowTest::server_log() const {
  return model_->servers().log_of(model_->servers().started()[0]);
}

void ModelWindowTest::TearDown() {
  Compile_Quivane_display_list = 0;
  Quivane_display_list = 0;
  glDisable(GL_LIGHTING);
  model_.reset();
  clear_parts_and_list();
  // Nor for a test of another kind after this one.
  hide_tools();
}

void ModelResultsTest::SetUp() {
  ModelWindowTest::SetUp();
  if (HasFatalFailure()) return;
  variables_.keep();
  ASSERT_EQ(get_the_results(), 1);
}

void ModelResultsTest::TearDown() {
  variables_.restore();
  ModelWindowTest::TearDown();
}

bool run_as_driven(const std::string &line) {
  Command_proc_err = 0;
  const int r = cmd_process_basedonmode(line.c_str());
  cmd_checkrefresh(line.c_str());
  return r != -1 && Command_proc_err == 0;
}

}  // namespace qtest
