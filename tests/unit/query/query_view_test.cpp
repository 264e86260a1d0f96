// The query accessors and the archive section "query_view": defaults with
// the tool positions and the view's marker size, a set that recomputes
// only when a value changed, the section saved, reset and restored with a
// refilled query whose segment capacity exceeds its segments, a section of
// version 10.0 without the drawn runs, the scenario form, and damaged
// sections that change nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "model/tools.h"
#include "model/variables.h"
#include "query/query_access.h"
#include "query_fixture.h"
#include "section_file.h"
#include "variables/var_casemap.h"
#include "view/viewer_state.h"

namespace {

using namespace qtest;

// A section built word by word, big-endian.
struct Words {
  std::vector<unsigned char> b;
  Words &i(int v) {
    for (int s = 24; s >= 0; s -= 8) b.push_back((unsigned char)((uint32_t)v >> s));
    return *this;
  }
  Words &f(float v) {
    int u;
    memcpy(&u, &v, 4);
    return i(u);
  }
  Words &fs(int n, float v) {
    for (int k = 0; k < n; k++) f(v);
    return *this;
  }
  Words &text(const char *t) {
    char c[QUERY_TEXT] = {0};
    snprintf(c, sizeof c, "%s", t);
    b.insert(b.end(), c, c + QUERY_TEXT);
    return *this;
  }
};

class QueryView : public QueryTest {
 protected:
  void SetUp() override {
    QueryTest::SetUp();
    kept_connections_ = Number_CaseMap_connections;
    memcpy(kept_history_, CaseMap_Connection_history, sizeof kept_history_);
    memcpy(kept_defaults_, Query_create_defaults, sizeof kept_defaults_);
  }
  void TearDown() override {
    Number_CaseMap_connections = kept_connections_;
    memcpy(CaseMap_Connection_history, kept_history_, sizeof kept_history_);
    memcpy(Query_create_defaults, kept_defaults_, sizeof kept_defaults_);
    Query_default_description[0] = '\0';
    QueryTest::TearDown();
  }
  // Saves in mode 0 or 5; the bytes.
  static std::vector<unsigned char> saved(int mode) {
    FILE *fp = tmpfile();
    EXPECT_EQ(query_bkup(fp, mode), 1);
    std::vector<unsigned char> b = bytes_of(fp);
    fclose(fp);
    return b;
  }
  static int restored(const std::vector<unsigned char> &b, int mode) {
    FILE *fp = file_of(b);
    const int r = query_bkup(fp, mode);
    fclose(fp);
    return r;
  }

 private:
  int kept_connections_ = 0;
  int kept_history_[CASEMAP_HISTORY][2];
  float kept_defaults_[QUERY_CREATE_ATTRIBUTES];
};

void expect_same(const Query_rec *a, const Query_rec *b, bool scenario) {
  EXPECT_EQ(a->id, b->id);
  EXPECT_STREQ(a->description, b->description);
  EXPECT_STREQ(a->x_label, b->x_label);
  EXPECT_EQ(0, memcmp(a->create_attr, b->create_attr, sizeof a->create_attr));
  EXPECT_EQ(0, memcmp(a->display_attr, b->display_attr, sizeof a->display_attr));
  EXPECT_EQ(0, memcmp(a->on_plotter, b->on_plotter, sizeof a->on_plotter));
  EXPECT_EQ(a->num_segments, b->num_segments);
  ASSERT_EQ(a->max_segments, b->max_segments);
  EXPECT_EQ(0, memcmp(a->num_per_segment, b->num_per_segment, sizeof(int) * a->max_segments));
  EXPECT_EQ(a->num_points, b->num_points);
  ASSERT_EQ(a->max_points, b->max_points);
  EXPECT_EQ(0, memcmp(a->x_res, b->x_res, sizeof(float) * a->max_points));
  EXPECT_EQ(0, memcmp(a->y_res, b->y_res, sizeof(float) * a->max_points));
  EXPECT_EQ(b->log_x_state, -1);
  if (scenario) {
    EXPECT_EQ(b->num_parts, 0);
    EXPECT_EQ(b->location_state, 0);
    return;
  }
  ASSERT_EQ(a->num_parts, b->num_parts);
  EXPECT_EQ(0, memcmp(a->part_list, b->part_list, sizeof(int) * a->num_parts));
  EXPECT_EQ(a->selected, b->selected);
  EXPECT_EQ(a->min_value, b->min_value);
  EXPECT_EQ(a->x_at_max, b->x_at_max);
  EXPECT_EQ(a->location_part, b->location_part);
  EXPECT_EQ(a->location_state, b->location_state);
  EXPECT_EQ(0, memcmp(a->location_xyz, b->location_xyz, sizeof a->location_xyz));
}

TEST_F(QueryView, DefaultsCarryToolPositionsAndTheViewsMarkerSize) {
  float end1[3] = {1, 2, 3}, end2[3] = {4, 5, 6}, length = 0;
  line_position(end1, end2, &length, 1);
  float x = 7, y = 8, z = 9, size = 0;
  cursor_position(&x, &y, &z, nullptr, &size, 1);
  float kept_angle = 0, angle = 30;
  perspective_angle(&kept_angle, 0);
  perspective_angle(&angle, 1);
  float at[3], from[3], m[16], kept_distance = 0;
  view_param(at, from, m, &kept_distance, 0);
  float distance = 10;
  view_param(at, from, m, &distance, 1);

  float a[QUERY_CREATE_ATTRIBUTES];
  char desc[QUERY_TEXT] = "x";
  ASSERT_EQ(query_create_attribute(-1, a, desc, 0), 1);
  EXPECT_STREQ(desc, "");
  EXPECT_EQ(std::vector<float>(a + QC_POINT1, a + QC_POINT1 + 6),
            (std::vector<float>{1, 2, 3, 4, 5, 6}));
  EXPECT_NEAR(a[QC_MARKER_SIZE], 0.1443376f, 1e-6);  // 2 tan 30 degrees x 10 / 80
  perspective_angle(&kept_angle, 1);
  view_param(at, from, m, &kept_distance, 1);
  EXPECT_EQ(Query_create_defaults[QC_MARKER_SIZE], -99.0f);
  EXPECT_EQ(Query_create_defaults[QC_POINT1], 0.0f);

  // Over time at a point: the cursor.  Mode 2: the defaults as stored.
  Query_create_defaults[QC_TYPE] = QUERY_OVER_TIME;
  Query_create_defaults[QC_TIME_CONSTRAIN] = QUERY_AT_POINT;
  ASSERT_EQ(query_create_attribute(-1, a, desc, 0), 1);
  EXPECT_EQ(std::vector<float>(a + QC_POINT1, a + QC_POINT1 + 3), (std::vector<float>{7, 8, 9}));
  snprintf(Query_default_description, QUERY_TEXT, "mine");
  ASSERT_EQ(query_create_attribute(-1, a, desc, 2), 1);
  EXPECT_STREQ(desc, "mine");
  EXPECT_EQ(a[QC_POINT1], 0.0f);

  // Setting defaults with the marker hidden stores the size as -99.
  a[QC_MARKER_VISIBLE] = 0;
  a[QC_MARKER_SIZE] = 3;
  ASSERT_EQ(query_create_attribute(-1, a, desc, 1), 1);
  EXPECT_EQ(Query_create_defaults[QC_MARKER_SIZE], -99.0f);

  // A query whose values are set as they are takes its new description
  // without being computed again (a file curve would not compute anyway;
  // a line-tool curve without a server would fail).
  Query_rec *q = curve("first", {1, 2, 3});
  std::vector<float> same(q->create_attr, q->create_attr + QUERY_CREATE_ATTRIBUTES);
  snprintf(desc, sizeof desc, "renamed");
  EXPECT_EQ(query_create_attribute(0, same.data(), desc, 1), 1);
  EXPECT_STREQ(q->description, "renamed");
  same[QC_SAMPLES] = 5;
  EXPECT_EQ(query_create_attribute(0, same.data(), desc, 1), QUERY_ERR_NO_PARTS);
  EXPECT_EQ(query_create_attribute(3, same.data(), desc, 0), -1);
}

TEST_F(QueryView, SectionRoundTripsARefilledQuery) {
  Query_rec *a = curve("refilled", {1, Undef, 2, Undef, 3});
  // Filled again with fewer segments: the capacity stays 5.
  a->num_points = 2;
  a->y_res[1] = 4;
  ASSERT_EQ(query_split_segments(a), 1);
  ASSERT_EQ(a->num_segments, 1);
  ASSERT_EQ(a->max_segments, 5);
  a->location_state = 1;
  a->location_xyz[2] = 7.5f;
  a->on_plotter[3] = 1;
  a->min_value = -2;
  model_part(4, "p4");
  model_part(6, "p6");
  Query_rec *b = curve("after", {5, 6, 7});
  const int list[2] = {4, 6};
  b->part_list = static_cast<int *>(malloc(sizeof list));
  memcpy(b->part_list, list, sizeof list);
  b->num_parts = 2;
  b->location_part = 6;
  Query_create_defaults[QC_SAMPLES] = -20;
  Query_create_defaults[QC_ELEM_ID] = 11;
  Query_display_defaults[QD_LINE_WIDTH] = 5;
  Number_CaseMap_connections = 2;
  CaseMap_Connection_history[1][0] = 3;
  CaseMap_Connection_history[1][1] = 1;

  const std::vector<unsigned char> bytes = saved(0);
  const std::vector<unsigned char> scenario = saved(5);
  // The records themselves are kept aside to compare with.
  Query_rec *was_a = First_query, *was_b = Query_last;
  First_query = Query_last = nullptr;

  ASSERT_EQ(query_bkup(nullptr, 4), 1);
  EXPECT_EQ(how_many_query_entities(), 0);
  EXPECT_EQ(Query_create_defaults[QC_SAMPLES], 20.0f);
  EXPECT_EQ(Query_create_defaults[QC_ELEM_ID], 11.0f) << "the reset keeps slot 21";
  EXPECT_EQ(Query_display_defaults[QD_LINE_WIDTH], 2.0f);
  Number_CaseMap_connections = 0;

  ASSERT_EQ(restored(bytes, 2), 1);
  ASSERT_EQ(how_many_query_entities(), 2);
  expect_same(was_a, query_at(0), false);
  expect_same(was_b, query_at(1), false);
  EXPECT_EQ(Query_create_defaults[QC_SAMPLES], -20.0f);
  EXPECT_EQ(Query_display_defaults[QD_LINE_WIDTH], 5.0f);
  EXPECT_EQ(Number_CaseMap_connections, 2);
  EXPECT_EQ(CaseMap_Connection_history[1][0], 3);
  // Saved again, the same bytes; restored over the list, it replaces it.
  EXPECT_EQ(saved(0), bytes);
  ASSERT_EQ(restored(bytes, 2), 1);
  EXPECT_EQ(how_many_query_entities(), 2);

  // The scenario form: no part lists or locations; defaults untouched.
  Query_create_defaults[QC_SAMPLES] = 33;
  ASSERT_EQ(restored(scenario, 6), 1);
  ASSERT_EQ(how_many_query_entities(), 2);
  expect_same(was_a, query_at(0), true);
  expect_same(was_b, query_at(1), true);
  EXPECT_EQ(Query_create_defaults[QC_SAMPLES], 33.0f);
  query_rec_free(was_a);
  query_rec_free(was_b);
}

// Version 10.0: no drawn-run fields.
TEST_F(QueryView, AVersion10SectionRestoresWithoutDrawnRuns) {
  Words w;
  w.f(10.0f).fs(QUERY_CREATE_ATTRIBUTES, 1).fs(QUERY_DISPLAY_ATTRIBUTES, 2).fs(QUERY_PROBE_WORDS, 0);
  w.i(1).i(3).text("old").text("Distance").text("P").i(1).i(4);
  w.fs(QUERY_CREATE_ATTRIBUTES, 0).fs(QUERY_DISPLAY_ATTRIBUTES, 1).i(1).fs(QUERY_MAX_PLOTTERS, 0);
  w.i(2).i(3).i(1).i(2).i(0);                 // segments 1 + 2 of capacity 3
  w.i(3).i(4).f(0).f(1).f(2).f(0);            // x of 3 points, capacity 4
  w.f(5).f(6).f(7).f(0).fs(4, 0);             // y, deriv
  w.f(5).f(7).f(0).f(2).i(0).i(0).fs(6, 0).i(4).i(0).fs(3, 0);
  w.i(0).i(0);
  ASSERT_EQ(restored(w.b, 2), 1);
  ASSERT_EQ(how_many_query_entities(), 1);
  const Query_rec *q = query_at(0);
  EXPECT_EQ(q->id, 3);
  EXPECT_STREQ(q->description, "old");
  EXPECT_EQ(q->num_parts, 1);
  EXPECT_EQ(q->num_segments, 2);
  EXPECT_EQ(q->num_log_segments, 0);
  EXPECT_EQ(q->max_log_segments, 0);
  EXPECT_EQ(q->num_points, 3);
  EXPECT_FLOAT_EQ(q->y_res[2], 7);
  EXPECT_FLOAT_EQ(q->max_value, 7);
  EXPECT_EQ(q->location_part, 4);
  EXPECT_FLOAT_EQ(Query_display_defaults[0], 2);

  // Damaged sections are refused whole: the list, the defaults and the
  // history stay.
  const std::vector<unsigned char> good = w.b;
  // Offsets: the head (65 words), the marker, id and texts, then the part
  // count; after it one part, 28 + 12 floats, selected and 25 plotters.
  const size_t Parts_at = 4 * 65 + 8 + 3 * QUERY_TEXT;
  const size_t Segments_at = Parts_at + 4 * (2 + QUERY_CREATE_ATTRIBUTES + QUERY_DISPLAY_ATTRIBUTES + 1 + QUERY_MAX_PLOTTERS);
  struct {
    const char *what;
    size_t at;       // byte offset of a word replaced (0: none)
    int word;
    size_t cut;      // bytes kept (0: all)
  } damaged[] = {
      {"cut in the points", 0, 0, good.size() - 40},
      {"cut before the end marker", 0, 0, good.size() - 8},
      {"more segments than their capacity", Segments_at, 9, 0},
      {"a capacity beyond the file", Segments_at + 24, 1 << 22, 0},
      {"a negative part count", Parts_at, -1, 0},
      {"a record marker of 7", 4 * 65, 7, 0},
      {"501 connections", good.size() - 4, 501, 0},
  };
  Query_create_defaults[0] = 9;
  Number_CaseMap_connections = 0;
  for (const auto &d : damaged) {
    SCOPED_TRACE(d.what);
    std::vector<unsigned char> b = good;
    if (d.at) {
      ASSERT_LE(d.at + 4, b.size());
      for (int s = 0; s < 4; s++) b[d.at + s] = (unsigned char)((uint32_t)d.word >> (24 - 8 * s));
    }
    if (d.cut) b.resize(d.cut);
    EXPECT_EQ(restored(b, 2), -1);
    ASSERT_EQ(how_many_query_entities(), 1);
    EXPECT_STREQ(query_at(0)->description, "old");
    EXPECT_EQ(Query_create_defaults[0], 9.0f);
    EXPECT_EQ(Number_CaseMap_connections, 0);
  }
}

}  // namespace
