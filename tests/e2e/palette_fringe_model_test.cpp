// The mixed model read by the real stand-in server and coloured by its
// temperature, activated as the "variables:" line does it: the palette the
// activation makes spreads its levels over the range the server reports
// ("sminm"), the values come into the parts by node number, and every part's solid
// object, built by the real builders through the palette's colours, is
// drawn in the main graphics window.  The picture holds the palette's five
// colours, and a visible node's pixel lies within one band of its value's
// colour; under a banded palette the colours are the level colours alone.
// A vector's four palettes take one range answer of the server.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "client/command_dlog.h"
#include "fresh_variables.h"
#include "model/palette.h"
#include "model/part_attr.h"
#include "model/variables.h"
#include "model_view.h"
#include "model_window_test.h"
#include "palette/palette_range.h"
#include "parts/attribute.h"
#include "parts/part_rebuild.h"
#include "readers/readers.h"
#include "render/disobj.h"
#include "test_parts.h"
#include "variables/variables.h"

namespace {

const float Fringe_background[3] = {0, 0, 0};
const float Level_rgb[5][3] = {{0, 0, 1}, {0, 1, 1}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};

class PaletteFringeModel : public qtest::ModelWindowTest {
 protected:
  void SetUp() override {
    qtest::ModelWindowTest::SetUp();
    if (HasFatalFailure()) return;
    saved_fringt_ = Fringt;
    Fringt = 1;
    Solidt = 1;
    // The dataset as the server reads it: the server's number of
    // temperature and its values, to compare with.
    std::string err;
    ASSERT_EQ(read_dataset(&model_, qtest::test_data() + data_file_, "", &err), 0) << err;
    server_id_ = ds_find_var(model_, "temperature");
    ASSERT_GE(server_id_, 0);
    // The variable table gathered from the server, as a read makes it (the
    // server's undefined value with it).
    variables_.keep();
    ASSERT_EQ(get_the_results(), 1);
  }
  void TearDown() override {
    if (key_ >= 0) delete_palette(key_, 0);
    variables_.restore();
    Fringt = saved_fringt_;
    Solidt = 0;
    for (int i = 0; i < Num_p_loaded; i++)
      if (parts[i]->solid_list) glDeleteLists(parts[i]->solid_list, 1);
    qtest::ModelWindowTest::TearDown();
  }

  // Activates temperature through the variable table: the server makes it
  // active, its values come into every part and its palette is made and
  // spread over the server's range.
  void activate_temperature() {
    Command_proc_err = 0;
    ASSERT_GE(cmd_process("variables: activate temperature"), 0);
    ASSERT_EQ(Command_proc_err, 0);
    const int r = varindx_by_name("temperature");
    ASSERT_GE(r, 0);
    ASSERT_EQ(Variables[r].active, 1);
    ASSERT_EQ(Variables[r].server_id[0], server_id_);
    var_id_ = Variables[r].id;
    key_ = Variables[r].palette_id;
    int loaded = 0;
    for (int i = 0; i < Num_p_loaded; i++) {
      const Part_rec *p = parts[i];
      if (p->group || p->node_count == 0) continue;
      EXPECT_NE(p->scalars[var_id_], nullptr) << p->name;
      loaded += p->scalars[var_id_] != nullptr;
    }
    ASSERT_GT(loaded, 0);
  }

  // Every part coloured by the palette, its solid object built and drawn
  // lit as the part pass draws it (the colours as material colours).
  // turn: degrees about the model's z axis through the box's centre, to
  // show the sides the fixed view hides.
  qtest::ModelView draw(float turn = 0) {
    float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
    for (int i = 0; i < Num_p_loaded; i++) {
      Part_rec *p = parts[i];
      qtest::plain_solid_attributes(p->attributes);
      p->attributes[SLOT_COLORBY_PALETTE] = (float)key_;
      p->attributes[SLOT_COLORBY_SUBPALETTE] = 0;
      for (int n = 1; n <= p->node_count; n++)
        for (int c = 0; c < 3; c++) {
          lo[c] = std::min(lo[c], p->coords[n][c]);
          hi[c] = std::max(hi[c], p->coords[n][c]);
        }
      make_part_solid(p->number);
    }
    qtest::ModelView v = qtest::set_model_view(lo, hi, Fringe_background[0], Fringe_background[1],
                                             Fringe_background[2]);
    if (turn != 0) {
      glMatrixMode(GL_MODELVIEW);
      glTranslatef((lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2);
      glRotatef(turn, 0, 0, 1);
      glTranslatef(-(lo[0] + hi[0]) / 2, -(lo[1] + hi[1]) / 2, -(lo[2] + hi[2]) / 2);
      glGetDoublev(GL_MODELVIEW_MATRIX, v.model);
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    for (int i = 0; i < Num_p_loaded; i++)
      if (parts[i]->solid_list) glCallList(parts[i]->solid_list);
    glDisable(GL_COLOR_MATERIAL);
    // The pixels lit, brought back to full brightness: every colour of the
    // default palette has a brightest channel of 1, and lighting only
    // scales a colour (no highlight), so the hue is what the palette gave.
    rgb_ = qtest::model_view_pixels(v);
    for (size_t k = 0; k < rgb_.size(); k += 3) {
      const int top = std::max(rgb_[k], std::max(rgb_[k + 1], rgb_[k + 2]));
      if (top < Dark) {
        rgb_[k] = rgb_[k + 1] = rgb_[k + 2] = 0;
        continue;
      }
      for (int c = 0; c < 3; c++) rgb_[k + c] = (unsigned char)std::lround(rgb_[k + c] * 255.0 / top);
    }
    return v;
  }

  // A node on top in the picture, with its value and its pixel.
  struct Node_pixel {
    int part, node;
    float value;
    const unsigned char *px;
  };
  std::vector<Node_pixel> visible_nodes(const qtest::ModelView &v) const {
    std::vector<float> depth(v.w * v.h);
    glReadPixels(0, 0, v.w, v.h, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
    std::vector<Node_pixel> out;
    for (int i = 0; i < Num_p_loaded; i++) {
      const Part_rec *part = parts[i];
      if (!part->scalars || !part->scalars[var_id_]) continue;
      for (int n = 1; n <= part->node_count; n++) {
        const float value = part->scalars[var_id_][n];
        if (value == Undefined) continue;
        double wx, wy, wz;
        gluProject(part->coords[n][0], part->coords[n][1], part->coords[n][2], v.model, v.proj,
                   v.vp, &wx, &wy, &wz);
        const int x = (int)std::lround(wx), y = (int)std::lround(wy);
        if (x < 1 || y < 1 || x >= v.w - 1 || y >= v.h - 1) continue;
        if (std::fabs(depth[y * v.w + x] - wz) > 2e-3) continue;  // behind another face
        const unsigned char *px = &rgb_[3 * (y * v.w + x)];
        if (px[0] + px[1] + px[2] == 0) continue;  // on the silhouette's edge
        out.push_back({part->number, n, value, px});
      }
    }
    return out;
  }

  static const int Dark = 60;  // pixels darker than this are left out
  std::vector<unsigned char> rgb_;  // the picture at full brightness
  Ds_case_rec model_;
  qtest::Variables_kept variables_;
  int saved_fringt_ = 0;
  int server_id_ = -1, var_id_ = -1, key_ = -1;
};

bool near_colour(const unsigned char *px, const float rgb[3], int tolerance) {
  for (int c = 0; c < 3; c++)
    if (std::abs(px[c] - (int)std::lround(rgb[c] * 255)) > tolerance) return false;
  return true;
}

// The level coordinate (interval + fraction) of the continuous palette
// colour nearest to the pixel.
float ramp_position(int key, const Palette_rec *p, const unsigned char *px) {
  float best = 0, best_d = 1e30f;
  const int steps = 400;
  for (int k = 0; k <= steps; k++) {
    const float value = p->values[0] + (p->values[p->levels - 1] - p->values[0]) * k / steps;
    float rgb[3], fraction;
    int interval;
    false_color(key, 0, value, rgb, 0, &interval, &fraction);
    float d = 0;
    for (int c = 0; c < 3; c++) d += std::pow(px[c] / 255.0f - rgb[c], 2.0f);
    if (d < best_d) {
      best_d = d;
      best = interval + fraction;
    }
  }
  return best;
}

TEST_F(PaletteFringeModel, TemperatureUnderTheDefaultPalette) {
  activate_temperature();
  if (HasFatalFailure()) return;

  // The levels run over the server's range of the values.
  float lo = 1e30f, hi = -1e30f;
  for (const Ds_part_rec &dp : model_.parts) {
    const Ds_field_rec *f = ds_field_if(dp, server_id_, 0);
    if (!f) continue;
    for (float x : f->data) {
      lo = std::min(lo, x);
      hi = std::max(hi, x);
    }
  }
  Palette_rec *p = nullptr;
  ASSERT_EQ(find_palette(key_, 0, &p), 1);
  EXPECT_EQ(p->initialized, 1);
  ASSERT_EQ(p->levels, 5);
  EXPECT_FLOAT_EQ(p->values[0], lo);
  EXPECT_FLOAT_EQ(p->values[4], hi);

  qtest::ModelView v = draw(180);
  const std::vector<unsigned char> &rgb = rgb_;

  for (int level = 0; level < 5; level++) {
    bool seen = false;
    for (size_t k = 0; !seen && k < rgb.size(); k += 3) seen = near_colour(&rgb[k], Level_rgb[level], 24);
    EXPECT_TRUE(seen) << "level colour " << level << " in the picture";
  }

  // Visible nodes: their pixel against their value's colour.
  std::vector<Node_pixel> nodes = visible_nodes(v);
  EXPECT_GE(nodes.size(), 5u) << "nodes seen on top";
  for (const Node_pixel &n : nodes) {
    float want[3], fraction;
    int interval;
    false_color(key_, 0, n.value, want, 0, &interval, &fraction);
    EXPECT_NEAR(ramp_position(key_, p, n.px), interval + fraction, 1.0f)
        << "part " << n.part << " node " << n.node << " value " << n.value;
  }
}

TEST_F(PaletteFringeModel, BandedPaletteShowsOnlyTheLevelColours) {
  activate_temperature();
  if (HasFatalFailure()) return;
  char name[PALETTE_NAME_LEN], format[PALETTE_FORMAT_LEN];
  int var_type, var_id, type, limit, scale, undef, levels;
  float wx, wy, wz, values[PALETTE_LEVELS], colors[PALETTE_LEVELS][3];
  ASSERT_EQ(palette(key_, 0, 0, name, &var_type, &var_id, &wx, &wy, &wz, &type, &limit, &scale,
                    &undef, &levels, values, colors, nullptr, format),
            1);
  type = PAL_BANDED;
  ASSERT_EQ(palette(key_, 0, 1, nullptr, &var_type, &var_id, &wx, &wy, &wz, &type, &limit, &scale,
                    &undef, &levels, values, colors, nullptr, nullptr),
            1);
  qtest::ModelView v = draw(180);
  const std::vector<unsigned char> &rgb = rgb_;
  int bands_seen[4] = {0, 0, 0, 0};
  long coloured = 0, stray = 0;
  for (size_t k = 0; k < rgb.size(); k += 3) {
    if (rgb[k] + rgb[k + 1] + rgb[k + 2] == 0) continue;
    coloured++;
    bool band = false;
    for (int b = 0; b < 4; b++)
      if (near_colour(&rgb[k], Level_rgb[b], 8)) {
        bands_seen[b]++;
        band = true;
      }
    stray += !band;
  }
  ASSERT_GT(coloured, 1000);
  for (int b = 0; b < 4; b++) EXPECT_GT(bands_seen[b], 0) << "band " << b;
  EXPECT_LT(stray, coloured / 50) << "only edges of bands may blend";

  // A node away from the level values shows its band's flat colour: the
  // band borders lie at the levels.
  int checked = 0;
  for (const Node_pixel &n : visible_nodes(v)) {
    bool near_level = false;
    for (int k = 0; k < levels; k++) near_level |= std::fabs(n.value - values[k]) < 0.3f;
    if (near_level) continue;
    float want[3], fraction;
    int band;
    false_color(key_, 0, n.value, want, 1, &band, &fraction);
    EXPECT_TRUE(near_colour(n.px, Level_rgb[band], 8))
        << "part " << n.part << " node " << n.node << " value " << n.value << " band " << band;
    checked++;
  }
  EXPECT_GE(checked, 3);
}

}  // namespace

// The velocity's four palettes (magnitude, X, Y, Z) spread over one answer
// of the stand-in's "vminm", and colouring by each of them, or a check of
// the palettes at a change of time, asks nothing more; values that come
// again make the next spread ask once more.
TEST_F(PaletteFringeModel, AVectorRangeIsAskedOnceForItsFourPalettes) {
  auto asks = [this] {
    const std::string log = server_log();
    int n = 0;
    for (size_t at = log.find("vminm "); at != std::string::npos; at = log.find("vminm ", at + 1))
      n++;
    return n;
  };
  Command_proc_err = 0;
  ASSERT_GE(cmd_process("variables: activate velocity"), 0);
  ASSERT_EQ(Command_proc_err, 0);
  const int r = varindx_by_name("velocity");
  ASSERT_GE(r, 0);
  const int key = Variables[r].palette_id;
  EXPECT_EQ(asks(), 1) << server_log();
  for (int c = 0; c < 4; c++) {
    Palette_rec *p = nullptr;
    ASSERT_EQ(find_palette(key, c, &p), 1) << c;
    EXPECT_EQ(p->initialized, 1) << c;
    for (int i = 0; i < Num_p_loaded; i++) {
      parts[i]->attributes[SLOT_COLORBY_PALETTE] = (float)key;
      parts[i]->attributes[SLOT_COLORBY_SUBPALETTE] = (float)c;
      make_part_solid(parts[i]->number);
    }
    palette_val_update(key, c, -1, -1);
  }
  check_palettes_initialized();
  EXPECT_EQ(asks(), 1) << server_log();

  activate_temperature();  // values come from the server again
  for (int c = 0; c < 4; c++) palette_val_update(key, c, -1, -1);
  EXPECT_EQ(asks(), 2) << server_log();
  for (int c = 3; c >= 0; c--) delete_palette(key, c);
}
