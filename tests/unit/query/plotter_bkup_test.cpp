// The "plotters_view" archive section: a save, reset and restore of three
// plotters gives the same records in the same order with the same
// selection; the scenario form leaves plotters unselected and the defaults
// alone; an empty list is the head and one end marker; an older section of
// 75 words per vector maps onto the 81 slots; and short or overfull
// sections fail, keeping only the complete records read.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "harness.h"
#include "query/plot_cmds.h"
#include "query/plot_draw.h"
#include "query/plotter_bkup.h"
#include "query_fixture.h"
#include "state/backup.h"

namespace {

using namespace qtest;

// Big-endian words and fixed text fields, as an archive holds them.
struct Section {
  // Bytes in the order they are appended; a test compares the whole string with a saved section,
  // so one extra or misplaced field fails it.
  std::string bytes;
  void word(uint32_t v) {
    // The highest byte goes first whatever the machine's own order: the shifts run 24, 16, 8, 0,
    // so 1 becomes 00 00 00 01.
    for (int s = 24; s >= 0; s -= 8) bytes += (char)((v >> s) & 0xff);
  }
  void i(int v) { word((uint32_t)v); }
  void f(float v) {
    // The bit pattern is copied, not the value converted: 10.0f goes out as 41 20 00 00, where a
    // cast to an integer would give 00 00 00 0a.
    uint32_t w;
    memcpy(&w, &v, 4);
    word(w);
  }
  // A field takes exactly size bytes, cut or filled with zeros: "%g" in 30 bytes is two characters
  // and 28 zeros. A text of size characters or more leaves no terminating zero.
  void text(const std::string &t, size_t size) {
    std::string field = t.substr(0, size);
    field.resize(size, '\0');
    bytes += field;
  }
};

class PlotterBkup : public QueryTest {
 protected:
  // The defaults are globals that outlive a test, and the tests here alter them through resets,
  // restores and direct writes, so they are put back before the base fixture cleans up.
  void TearDown() override {
    plotter_defaults_init(0);
    QueryTest::TearDown();
  }
  // The section written in mode, as bytes.
  static std::string saved(int mode) {
    FILE *fp = tmpfile();
    EXPECT_EQ(plotter_bkup(fp, mode), 1);
    // Writing began at the start of the file, so the position now is the length of the section.
    // The rewind below is also what C requires between writing and reading one stream.
    const long n = ftell(fp);
    std::string b((size_t)n, '\0');
    rewind(fp);
    EXPECT_EQ(fread(&b[0], 1, b.size(), fp), b.size());
    fclose(fp);
    return b;
  }
  // Hands back what plotter_bkup returned, so that a test can expect 1 or -1.
  static int restored(const std::string &bytes, int mode) {
    FILE *fp = tmpfile();
    fwrite(bytes.data(), 1, bytes.size(), fp);
    rewind(fp);
    const int r = plotter_bkup(fp, mode);
    fclose(fp);
    return r;
  }
  // A plotter's content copied out of the list, so that it can still be compared after a reset has
  // emptied the list. The link to the next record is left out.
  struct Kept {
    std::vector<float> slots;
    std::string name, title, x_title, y_title, x_format, y_format;
    int time_follow, selected;
    bool operator==(const Kept &o) const {
      return slots == o.slots && name == o.name && title == o.title && x_title == o.x_title &&
             y_title == o.y_title && x_format == o.x_format && y_format == o.y_format &&
             time_follow == o.time_follow && selected == o.selected;
    }
  };
  static std::vector<Kept> plotters() {
    std::vector<Kept> out;
    for (const Plotter_rec *p = First_plotter; p; p = p->next)
      out.push_back({std::vector<float>(p->attributes, p->attributes + PLOTTER_ATTRIBUTES), p->name,
                     p->title, p->x_title, p->y_title, p->x_label_format, p->y_label_format,
                     p->time_follow, p->selected});
    return out;
  }
  // Gives each plotter a different change, so that mixed-up records show. The selection skips the
  // middle one, which tells a restored selection from all or none.
  static void three_plotters() {
    for (const char *n : {"inlet", "outlet", "wall"}) ASSERT_EQ(make_new_plotter(n, n, "x", "y"), 1);
    plotter_at(0)->attributes[PLT_AXIS_Y_SCALE] = 1;
    plotter_at(1)->time_follow = 0;
    snprintf(plotter_at(2)->x_label_format, PLOTTER_FORMAT, "%%.3e");
    int sel[2] = {0, 2}, n = 2;
    current_selected_plotters(&n, sel, 1);
    // Changed after the plotters are made, so the 0.5 is in the defaults alone and can come back
    // only from the section's own copy of them.
    Plotter_default_attr[PLT_AXIS_RGB] = 0.5f;
  }
  // The defaults after a reset: the sub-grid dotted and white.
  static void expect_reset_defaults() {
    EXPECT_FLOAT_EQ(Plotter_default_attr[PLT_SUBGRID_LINETYPE], 1);
    for (int c = 0; c < 3; c++) EXPECT_FLOAT_EQ(Plotter_default_attr[PLT_SUBGRID_RGB + c], 1);
    EXPECT_FLOAT_EQ(Plotter_default_attr[PLT_AXIS_RGB], 1);
    EXPECT_STREQ(Plotter_default_xformat, "%g");
    EXPECT_EQ(how_many_plotters(), 0);
    EXPECT_EQ(Plotter_visible_count, 0);
  }
};

TEST_F(PlotterBkup, SavedPlottersComeBackInOrderWithTheirSelection) {
  three_plotters();
  const std::vector<Kept> was = plotters();
  const std::string bytes = saved(BKUP_SAVE);
  // The 400 bytes are an empty section, end marker included. Each record adds 716: a marker word,
  // 81 slots, four texts, two formats, then the time_follow and selected words; three make 2548 in
  // all.
  EXPECT_EQ(bytes.size(), 400u + 3 * (4 + 81 * 4 + 4 * 80 + 2 * 30 + 8));
  ASSERT_EQ(plotter_bkup(nullptr, BKUP_RESET), 1);
  expect_reset_defaults();
  ASSERT_EQ(restored(bytes, BKUP_RESTORE), 1);
  EXPECT_TRUE(plotters() == was);
  EXPECT_FLOAT_EQ(Plotter_default_attr[PLT_AXIS_RGB], 0.5f);
  // The reset left this count at 0, so the restore has to set it as well as fill the list.
  EXPECT_EQ(Plotter_visible_count, 3);

  // The scenario form: no defaults, no selection.
  const std::string scenario = saved(BKUP_SCENARIO_SAVE);
  // The defaults and their two formats are missing from the head, and each record is one word
  // shorter, 712 bytes, for want of the selection: 2152 in all.
  EXPECT_EQ(scenario.size(), 4u + 8 + 3 * (4 + 81 * 4 + 4 * 80 + 2 * 30 + 4) + 4);
  ASSERT_EQ(plotter_bkup(nullptr, BKUP_RESET), 1);
  ASSERT_EQ(restored(scenario, BKUP_SCENARIO_READ), 1);
  EXPECT_FLOAT_EQ(Plotter_default_attr[PLT_AXIS_RGB], 1);
  EXPECT_FLOAT_EQ(Plotter_default_attr[PLT_SUBGRID_LINETYPE], 1);
  const std::vector<Kept> back = plotters();
  ASSERT_EQ(back.size(), 3u);
  for (size_t k = 0; k < 3; k++) {
    // Plotters 0 and 2 were selected when the scenario was saved, so whole records would differ
    // here; the slots and name are compared on their own.
    EXPECT_EQ(back[k].selected, 0);
    EXPECT_EQ(back[k].slots, was[k].slots);
    EXPECT_EQ(back[k].name, was[k].name);
  }
}

TEST_F(PlotterBkup, EmptyListIsTheHeadAndOneEndMarker) {
  Section s;
  s.f(10.1f);
  for (int k = 0; k < PLOTTER_ATTRIBUTES; k++) s.f(Plotter_default_attr[k]);
  s.text("%g", 30);
  s.text("%g", 30);
  s.i(0);
  s.i(Plotter_vertex_count);
  s.i(0);
  EXPECT_EQ(saved(BKUP_SAVE), s.bytes);
}

TEST_F(PlotterBkup, OlderSectionOf75WordsMapsOntoTheSlots) {
  Section s;
  // An older section leads with 10.0 where a saved one leads with 10.1.
  s.f(10.0f);
  for (int k = 0; k < 75; k++) s.f((float)k);
  s.text("%.1f", 30);
  s.text("%.2f", 30);
  s.i(1);
  s.i(0);
  s.i(1);
  // The record's words start at 100 and the defaults' at 0, so each value tells which vector and
  // which word it came from.
  for (int k = 0; k < 75; k++) s.f(100.0f + k);
  for (const char *t : {"old", "Old title", "Time", "P"}) s.text(t, 80);
  s.text("%g", 30);
  s.text("%g", 30);
  s.i(1);
  s.i(1);
  s.i(0);
  ASSERT_EQ(restored(s.bytes, BKUP_RESTORE), 1);
  ASSERT_EQ(how_many_plotters(), 1);
  const Plotter_rec *p = plotter_at(0);
  for (const auto &vec : {std::make_pair(Plotter_default_attr, 0.0f),
                          std::make_pair((float *)p->attributes, 100.0f)}) {
    const float *a = vec.first, base = vec.second;
    for (int k = 0; k < 57; k++) EXPECT_FLOAT_EQ(a[k], base + k) << k;
    // Words 57 to 74 land three slots higher, at 60 to 77. The six slots without an old word are
    // filled in: the two axis scales with 0, four others with 10.
    for (int k = 0; k < 18; k++) EXPECT_FLOAT_EQ(a[60 + k], base + 57 + k) << k;
    EXPECT_FLOAT_EQ(a[PLT_AXIS_X_SCALE], 0);
    EXPECT_FLOAT_EQ(a[PLT_AXIS_Y_SCALE], 0);
    for (int slot : {58, 59, 79, 80}) EXPECT_FLOAT_EQ(a[slot], 10) << slot;
  }
  EXPECT_STREQ(Plotter_default_xformat, "%.1f");
  EXPECT_STREQ(p->title, "Old title");
  EXPECT_EQ(p->selected, 1);
}

TEST_F(PlotterBkup, ShortAndOverfullSectionsFailKeepingCompleteRecords) {
  three_plotters();
  const std::string bytes = saved(BKUP_SAVE);
  const size_t record = 4 + 81 * 4 + 4 * 80 + 2 * 30 + 8;
  // Cut inside the third record's name: two plotters, the section fails.
  testing::internal::CaptureStderr();
  // The cut falls 10 bytes into the 80-byte name. Three plotters are still listed when this runs,
  // so a count of 2 also shows that a restore replaces the list.
  EXPECT_EQ(restored(bytes.substr(0, 400 - 4 + 2 * record + 4 + 81 * 4 + 10), BKUP_RESTORE), -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr().rfind("plotter_bkup:", 0), 0u);
  EXPECT_EQ(how_many_plotters(), 2);
  // No end marker.
  testing::internal::CaptureStderr();
  EXPECT_EQ(restored(bytes.substr(0, bytes.size() - 4), BKUP_RESTORE), -1);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(how_many_plotters(), 3);

  // A section of 26 plotters: the list holds 25.
  std::string many = bytes.substr(0, 400 - 4);
  const std::string one = bytes.substr(400 - 4, record);
  for (int k = 0; k < PLOTTER_MAX + 1; k++) many += one;
  many += std::string(4, '\0');
  testing::internal::CaptureStderr();
  EXPECT_EQ(restored(many, BKUP_RESTORE), -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "plotter_bkup: more plotters than the list can hold\n");
  EXPECT_EQ(how_many_plotters(), PLOTTER_MAX);

  // A name field without its terminating zero is cut at the field.
  std::string unterminated = bytes;
  // The offset passes the head, the record's marker word and its 81 slots. All 80 bytes are
  // overwritten, so the last must give way to a zero, leaving 79 characters.
  memset(&unterminated[400 - 4 + 4 + 81 * 4], 'n', 80);
  ASSERT_EQ(restored(unterminated, BKUP_RESTORE), 1);
  EXPECT_EQ(strlen(plotter_at(0)->name), 79u);
}

}  // namespace
