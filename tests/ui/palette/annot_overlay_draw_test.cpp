// The annotation overlay over a 1000 x 800 window under a private X server:
// which texts show with text display on or off and in annotation mode (a
// hidden text faint, with half the vertices), arrowheads by kind and line
// length, a text tied to a viewport placed in the viewport's area, marker
// bars filled by their constant's value, the heads-up panel drawn while
// texts are off, and the pick pass naming the item under the pointer.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "annot_gl_support.h"
#include "gl_window_suite.h"
#include "interact/hum_panel.h"
#include "model/annotation.h"
#include "model/palette.h"
#include "model/tools.h"
#include "model/variables.h"
#include "model/viewports.h"
#include "palette/annot_font.h"
#include "palette/annot_overlay.h"
#include "palette/annotate.h"
#include "render/disobj.h"
#include "render/display.h"
#include "variables/var_table.h"
#include "view/observer.h"

namespace {

const int W = 1000, H = 800;
const float Magenta[3] = {1, 0, 1};

int Pointer_x = 0, Pointer_y = 0;
int pointer_at(int *x, int *y) {
  *x = Pointer_x;
  *y = Pointer_y;
  return 1;
}

class AnnotOverlay : public qtest::GlWindowSuite<W, H> {
 protected:
  void SetUp() override {
    qtest::GlWindowSuite<W, H>::SetUp();
    ASSERT_EQ(qtest::load_home_font(), 1);
    int x0 = 0, x1 = W - 1, y0 = 0, y1 = H - 1;
    grasal(&x0, &x1, &y0, &y1, 0, 1);
    text_line_init();
    saved_txttog_ = Txttog;
    saved_mode_ = Current_mode;
    saved_legenf_ = Legenf;
    Txttog = 1;
    Current_mode = 1;
    Initial_screen = 0;
    Hum_option_toggle = 0;
    Legenf = 0;
    memcpy(saved_vp2_, Viewports[2].attributes, sizeof saved_vp2_);
    glViewport(0, 0, W, H);
    clear();
  }
  void TearDown() override {
    text_line_init();
    Txttog = saved_txttog_;
    Current_mode = saved_mode_;
    Legenf = saved_legenf_;
    Hum_option_toggle = 0;
    Hum_macro_defines = nullptr;
    Annot_pick_flag = 0;
    viewer_pointer_windep = nullptr;
    memcpy(Viewports[2].attributes, saved_vp2_, sizeof saved_vp2_);
    remove_all_palettes();
    annot_fonts_forget();
  }
  // The overlay alone on a cleared window (the stores' own redraw of the
  // windows may have drawn before).
  void draw() {
    clear();
    // A drawing of the whole window the stores asked for (held from an
    // earlier test, say) may have left its own matrices and modes: the
    // overlay is drawn from the state the overlay pass starts from.
    glViewport(0, 0, W, H);
    for (GLenum mode : {GL_PROJECTION, GL_MODELVIEW}) {
      glMatrixMode(mode);
      glLoadIdentity();
    }
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDisable(GL_DEPTH_TEST);
    showtext();
  }
  void clear() {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  // Pixels near rgb, and the leftmost column holding one.
  int count_colour(const float rgb[3], int *leftmost = nullptr, int x_from = 0, int x_to = W,
                   int y_from = 0, int y_to = H) {
    glFinish();
    std::vector<unsigned char> px = window_->pixels();
    int n = 0, left = W;
    for (int y = y_from; y < y_to; y++)
      for (int x = x_from; x < x_to; x++) {
        const unsigned char *p = &px[(size_t)(y * W + x) * 3];
        bool near = true;
        for (int c = 0; c < 3; c++) near = near && std::abs(p[c] - (int)lrintf(rgb[c] * 255)) < 40;
        if (near) {
          n++;
          left = std::min(left, x);
        }
      }
    if (leftmost) *leftmost = left;
    return n;
  }
  int new_text(const char *text, float x, float y, float visible, int viewport = 0) {
    int slot = make_new_text_annotation(text);
    float a[TEXT_ATTRS];
    get_onetext_attributes(slot, a, nullptr);
    a[TEXT_VISIBLE] = visible;
    a[TEXT_LOCATION_X] = x;
    a[TEXT_LOCATION_Y] = y;
    a[TEXT_SIZE] = 50;
    a[TEXT_JUSTIFICATION] = 0;
    a[TEXT_ROTATIONAL_ANGLE] = 0;
    a[TEXT_RELATIVE_VIEWPORT] = (float)viewport;
    for (int c = 0; c < 3; c++) a[TEXT_RGB + c] = Magenta[c];
    set_onetext_attributes(slot, a, text);
    return slot;
  }
  int new_line(float x1, float y1, float x2, float y2, int arrow) {
    int slot = make_new_line_annotation();
    float a[LINE_ATTRS];
    get_oneline_attributes(slot, a, nullptr);
    const float v[LINE_ATTRS] = {1, (float)arrow, 3, x1, y1, x2, y2, 1, 0, 1};
    memcpy(a, v, sizeof a);
    set_oneline_attributes(slot, a, "line");
    return slot;
  }
  // A 40 x 20 green logo with its lower-left corner at (0.7, 0.1), zoom 2
  // across: 700..780 x 80..100 in pixels.
  int new_logo() {
    const int slot = 3;
    Annot_logo_rec &g = Annot_logos[slot];
    annot_logo_free_images(slot);
    g.width = 40;
    g.height = 20;
    g.image = (unsigned char *)calloc(40 * 20 * 4, 1);
    g.image_faint = (unsigned char *)calloc(40 * 20 * 4, 1);
    for (int k = 0; k < 40 * 20; k++) {
      g.image[4 * k + 1] = 255, g.image[4 * k + 3] = 255;
      g.image_faint[4 * k + 1] = 255, g.image_faint[4 * k + 3] = 64;
    }
    const float a[LOGO_ATTRS] = {1, 0.7f, 0.1f, 2, 1};
    memcpy(g.attr, a, sizeof a);
    Annot_logo_defined[slot] = 1;
    return slot;
  }
  // The first name of the first hit of a pick pass at window pixel (x, y).
  GLuint pick_at(int x, int y) {
    Pointer_x = x;
    Pointer_y = y;
    viewer_pointer_windep = pointer_at;
    memset(Annot_select_buffer, 0, sizeof Annot_select_buffer);
    Annot_pick_flag = 1;
    showtext();
    Annot_pick_flag = 0;
    return Annot_select_buffer[0] >= 1 ? Annot_select_buffer[3] : 0;
  }
  int saved_txttog_ = 0, saved_mode_ = 0, saved_legenf_ = 0;
  float saved_vp2_[VIEWPORT_ATTRS];
};

TEST_F(AnnotOverlay, TextDisplayModeAndVisibilityDecideWhatShows) {
  struct Case {
    int txttog, mode;
    float visible;
    bool shown;  // faint (alpha a quarter) when hidden
  } cases[] = {
      {1, 1, 1.0f, true},   // shown
      {0, 1, 1.0f, false},  // text display off
      {1, 1, 0.0f, false},  // hidden
      {0, 3, 1.0f, true},   // annotation mode shows it with text display off
      {1, 3, 0.0f, true},   // annotation mode shows a hidden text faint
  };
  int opaque = -1, faint = -1;
  for (const Case &c : cases) {
    text_line_init();
    clear();
    new_text("HH", 0.25f, 0.25f, c.visible);
    Txttog = c.txttog;
    Current_mode = c.mode;
    draw();
    EXPECT_EQ(Txttog, c.txttog) << "restored";
    const float a = c.visible == 1.0f ? 1.0f : ANNOT_HIDDEN_ALPHA;
    const float rgb[3] = {Magenta[0] * a, Magenta[1] * a, Magenta[2] * a};
    const int n = count_colour(rgb, nullptr, 200, 500, 150, 300);
    EXPECT_EQ(n > 0, c.shown) << c.txttog << " " << c.mode << " " << c.visible;
    if (c.shown && c.visible == 1.0f) opaque = get_annotate_vertex_count();
    if (c.shown && c.visible == 0.0f) faint = get_annotate_vertex_count();
  }
  ASSERT_GT(faint, 0);
  EXPECT_EQ(opaque, 2 * faint);
}

TEST_F(AnnotOverlay, ArrowheadsFollowTheKindAndTheLength) {
  struct Case {
    float x2;  // the line runs from (0.1, 0.5) to (x2, 0.5)
    int arrow, vertices;
    bool head_at_second, head_at_first;
  } cases[] = {
      {0.115f, 3, 4, false, false},  // 15 pixels: too short for a head
      {0.5f, 1, 8, true, false},
      {0.5f, 2, 8, false, true},
      {0.5f, 3, 12, true, true},
      {0.5f, 0, 4, false, false},
  };
  for (const Case &c : cases) {
    text_line_init();
    clear();
    new_line(0.1f, 0.5f, c.x2, 0.5f, c.arrow);
    draw();
    EXPECT_EQ(get_annotate_vertex_count(), c.vertices) << c.arrow << " " << c.x2;
    // A head's barbs leave the line's row 10 pixels in from the end.
    const int y = H / 2 + 4, x1 = 100, x2 = (int)(c.x2 * W);
    EXPECT_EQ(count_colour(Magenta, nullptr, x2 - 12, x2 - 8, y - 1, y + 2) > 0, c.head_at_second)
        << c.arrow << " " << c.x2;
    EXPECT_EQ(count_colour(Magenta, nullptr, x1 + 8, x1 + 12, y - 1, y + 2) > 0, c.head_at_first)
        << c.arrow << " " << c.x2;
  }
}

TEST_F(AnnotOverlay, ATextTiedToAViewportIsPlacedInItsArea) {
  float *a = Viewports[2].attributes;
  a[VP_ORIGIN_X] = 0.5f;
  a[VP_ORIGIN_Y] = 0;
  a[VP_WIDTH] = 0.5f;
  a[VP_HEIGHT] = 1;
  new_text("HH", 0.5f, 0.5f, 1.0f, 2);
  draw();
  int left = W;
  ASSERT_GT(count_colour(Magenta, &left), 0);
  EXPECT_NEAR(left, 750, 6);
}

TEST_F(AnnotOverlay, AMarkerBarFillsByItsConstantsValue) {
  Variable_rec rows[1];
  memset(rows, 0, sizeof rows);
  rows[0].type = -1;
  rows[0].active = 1;
  rows[0].id = 7;
  Variable_rec *saved_rows = Variables;
  const int saved_cnt = Var_avail_cnt;
  Variables = rows;
  Var_avail_cnt = 1;
  float saved_value = 0;
  what_are_constants(7, &saved_value, 0);
  struct Case {
    float value, min, max;
    bool low_filled, high_filled;
  } cases[] = {
      {20, 0, 10, true, true},    // above the maximum: full
      {5, 0, 10, true, false},    // half
      {-3, 0, 10, false, false},  // below the minimum: empty
      {5, 10, 10, false, false},  // no range: empty
  };
  for (const Case &c : cases) {
    text_line_init();
    clear();
    float value = c.value;
    what_are_constants(7, &value, 1);
    int slot = make_new_marker_annotation(0);
    ASSERT_GE(slot, 0);
    float m[MARKER_ATTRS];
    marker_attributes_one(slot, m, 0);
    const float v[MARKER_ATTRS] = {0, 0, 0.4f, 0.2f, c.min, 0, c.max, 0.5f, 0.1f, 0, 1, 0, 1, 0, 1};
    memcpy(m, v, sizeof m);
    marker_attributes_one(slot, m, 1);
    draw();
    EXPECT_EQ(get_annotate_vertex_count(), 8);
    // The box runs 400..500 across and 160..560 up.
    EXPECT_EQ(count_colour(Magenta, nullptr, 440, 460, 250, 260) > 0, c.low_filled) << c.value;
    EXPECT_EQ(count_colour(Magenta, nullptr, 440, 460, 460, 470) > 0, c.high_filled) << c.value;
  }
  what_are_constants(7, &saved_value, 1);
  Variables = saved_rows;
  Var_avail_cnt = saved_cnt;
}

TEST_F(AnnotOverlay, TheHeadsUpPanelShowsWithTextsOff) {
  Hum_cell_rec cells[2];
  memset(cells, 0, sizeof cells);
  strcpy(cells[0].label, "MOVE");
  cells[0].defined = 1;
  Hum_macro_defines = cells;
  Hum_rows = 1;
  Hum_cols = 2;
  Hum_origin_x = 0.1f;
  Hum_origin_y = 0.1f;
  Hum_width = 0.4f;
  Hum_height = 0.2f;
  Hum_background_red = 0, Hum_background_grn = 0, Hum_background_blu = 1;
  Hum_background_alpha = 1;
  Hum_foreground_red = 1, Hum_foreground_grn = 1, Hum_foreground_blu = 0;
  Hum_foreground_alpha = 1;
  Hum_option_toggle = 1;
  Txttog = 0;
  new_text("HH", 0.7f, 0.7f, 1.0f);
  draw();
  const float blue[3] = {0, 0, 1}, yellow[3] = {1, 1, 0};
  EXPECT_GT(count_colour(blue, nullptr, 100, 500, 80, 240), 100 * 100);
  // the middle grid line at x 300, the label in the first cell only
  EXPECT_GT(count_colour(yellow, nullptr, 299, 302, 90, 230), 100);
  EXPECT_GT(count_colour(yellow, nullptr, 140, 260, 120, 200), 20);
  EXPECT_EQ(count_colour(yellow, nullptr, 340, 460, 120, 200), 0);
  EXPECT_EQ(count_colour(Magenta), 0) << "texts stay off";
  EXPECT_EQ(pick_at(200, 150), (GLuint)ANNOT_PICK_HUM);
}

TEST_F(AnnotOverlay, LogosShowAndAreForcedForPrintingWithoutTheTexts) {
  const float green[3] = {0, 1, 0};
  new_logo();
  new_text("HH", 0.25f, 0.25f, 1.0f);
  struct Case {
    int txttog, forced;
    bool logo, text;
  } cases[] = {
      {1, 0, true, true},
      {0, 0, false, false},
      {0, 1, true, false},  // printing an image without annotation
  };
  for (const Case &c : cases) {
    Txttog = c.txttog;
    Force_logo_display = c.forced;
    draw();
    Force_logo_display = 0;
    EXPECT_EQ(Txttog, c.txttog) << "restored";
    EXPECT_EQ(count_colour(green, nullptr, 700, 780, 80, 100), c.logo ? 80 * 20 : 0) << c.txttog;
    EXPECT_EQ(count_colour(green, nullptr, 781, 800, 80, 100), 0) << "the zoom's edge";
    EXPECT_EQ(count_colour(Magenta) > 0, c.text) << c.txttog << " " << c.forced;
  }
}

TEST_F(AnnotOverlay, ThePickPassNamesTheItemUnderThePointer) {
  const int text_slot = new_text("HH", 0.25f, 0.25f, 1.0f);
  new_text("", 0.6f, 0.6f, 1.0f);  // an empty text: nothing to pick
  const int line_slot = new_line(0.5f, 0.8f, 0.9f, 0.8f, 1);
  const int logo_slot = new_logo();
  remove_all_palettes();
  const int key = 4;
  ASSERT_EQ(new_palette(key, 0, "temperature"), 1);
  Palette_rec *pal = nullptr;
  ASSERT_EQ(find_palette(key, 0, &pal), 1);
  pal->levels = 5;
  pal->legend.value[LGND_VISIBLE] = 1;
  Legenf = 1;
  struct Case {
    int x, y;
    GLuint name;
  } cases[] = {
      {255, 205, (GLuint)(1000 + 10 * text_slot)},
      {700, 640, (GLuint)(2000 + 10 * line_slot)},
      {500, 640, (GLuint)(2000 + 10 * line_slot + 1)},
      {975, 400, (GLuint)(30000 + 100 * key)},
      {760, 90, (GLuint)(4000 + logo_slot)},
      {600, 480, 0},
  };
  clear();  // the stores' own redraw may have drawn them
  for (const Case &c : cases) EXPECT_EQ(pick_at(c.x, c.y), c.name) << c.x << " " << c.y;
  // The pick pass draws nothing.
  EXPECT_EQ(count_colour(Magenta), 0);
}

}  // namespace
