// The query list and the line-tool query against scripted case servers:
// the exact request, the curve, its segments and ranges made from the
// reply, unique descriptions, refused and malformed replies that leave no
// record, and the queries following deleted parts, deleted variables and
// time changes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "case_peer.h"
#include "parts/part_delete.h"
#include "query_fixture.h"

namespace {

using namespace qtest;

// Compares the exact bytes sent for line-tool queries with a script, and the curves, segments,
// names and part lists kept afterwards with worked values. Tests that talk to a server make their
// parts, connect case 0 and hand ScriptedCase the request and reply pairs in the expected order
// before the first query goes out; finish() must then return an empty string. Tests about the list
// alone append records with curve() and need no link. Both routes share the fixture's variable
// table, in which P is 30 and T is 31 for case 0, and those are the numbers the requests carry.
class QueryList : public QueryTest {
 protected:
  // Parts 1 and 2 in case 0, part 3 in case 1.
  void three_parts() {
    model_part(1, "a", 0);
    model_part(2, "b", 0);
    model_part(3, "c", 1);
  }
  // Position -1 appends a new query, where a position from 0 up computes an existing one again.
  // The float samples replaces n when it is not 0, which lets a test pass NaN or infinity, values
  // the int n cannot hold. NaN compares unequal to 0, so it gets through as well.
  int line_query(const std::vector<int> &parts, int var, int n, const char *desc = "",
                 float samples = 0) {
    std::vector<float> a = line_attributes(var, n);
    if (samples != 0 || n == 0) a[QC_SAMPLES] = samples;
    return create_query((int)parts.size(), parts.data(), a.data(), -1, desc);
  }
  // Lengths of the runs the curve is cut into, in curve order; defined and undefined runs both
  // count, so the lengths add up to num_points.
  static std::vector<int> segments(const Query_rec *q) {
    return std::vector<int>(q->num_per_segment, q->num_per_segment + q->num_segments);
  }
};

const std::vector<float> X5 = {0, 1, 2, 3, 4};
// Two defined values, two undefined, one defined: segments of 2, 2 and 1. The y range must come
// out as 1 to 5, without the huge negative Undef.
const std::vector<float> Y5 = {1, 2, Undef, Undef, 5};
// The leading 1 is expected back as min_value, the 5 as max_value and the 4 after it as
// max_location[0].
const std::vector<float> Stats5 = {1, 0, 0, 0, 5, 4, 0, 0};

TEST_F(QueryList, LineToolQueryAsksTheFirstPartsCaseAndKeepsItsCurve) {
  three_parts();
  CaseLink &c0 = connect_case(0);
  // Parts 1, 3 and 2 are asked for below, but part 3 belongs to case 1. The first part settles the
  // case, so the request names 1 and 2 only, in the order given.
  ScriptedCase s0(&c0.peer, {{line_request({1, 2}, 5, 30), line_reply(X5, Y5, Stats5)},
                             {line_request({1, 2}, 5, 30), line_reply(X5, Y5, Stats5)}});
  EXPECT_EQ(line_query({1, 3, 2}, Var_p, 5), QUERY_OK);
  // The same query again, so that its generated description collides with the first and has to
  // take a suffix made from its id, 2.
  EXPECT_EQ(line_query({1, 3, 2}, Var_p, 5), QUERY_OK);
  EXPECT_EQ(s0.finish(), "");
  EXPECT_EQ(Case_num, 0);

  ASSERT_EQ(how_many_query_entities(), 2);
  const Query_rec *q = query_at(0);
  EXPECT_STREQ(q->description, "Distance vs. P for line tool");
  EXPECT_STREQ(query_at(1)->description, "Distance vs. P for line tool ->> 0002");
  EXPECT_STREQ(q->x_label, "Distance");
  EXPECT_STREQ(q->y_label, "P");
  ASSERT_EQ(q->num_parts, 2);
  EXPECT_EQ(q->part_list[0], 1);
  EXPECT_EQ(q->part_list[1], 2);
  ASSERT_EQ(q->num_points, 5);
  for (int k = 0; k < 5; k++) {
    EXPECT_EQ(q->x_res[k], X5[k]);
    EXPECT_EQ(q->y_res[k], Y5[k]);
  }
  EXPECT_EQ(segments(q), (std::vector<int>{2, 2, 1}));
  EXPECT_EQ(q->curve_min_x, 0);
  EXPECT_EQ(q->curve_max_x, 4);
  EXPECT_EQ(q->curve_min_y, 1);
  EXPECT_EQ(q->curve_max_y, 5);
  EXPECT_EQ(q->min_value, 1);
  EXPECT_EQ(q->max_value, 5);
  EXPECT_EQ(q->max_location[0], 4);
  // A new curve starts with -1 here; the time change test sets 0 and expects computing again to
  // bring -1 back.
  EXPECT_EQ(q->log_x_state, -1);
  // Red for id 1, green for id 2; the newest query alone is selected.
  EXPECT_EQ(q->display_attr[QD_RGB], 1);
  EXPECT_EQ(query_at(1)->display_attr[QD_RGB + 1], 1);
  EXPECT_EQ(q->selected, 0);
  EXPECT_EQ(query_at(1)->selected, 1);
}

// The attribute holds -20, while the request and the reply arrays use 20. All 20 values are
// defined, so they form a single segment.
TEST_F(QueryList, DefaultSampleCountOfMinusTwentyAsksForTwenty) {
  three_parts();
  CaseLink &c0 = connect_case(0);
  std::vector<float> x(20), y(20);
  for (int k = 0; k < 20; k++) x[k] = y[k] = (float)k;
  ScriptedCase s0(&c0.peer, {{line_request({1}, 20, 30), line_reply(x, y, Stats5)}});
  EXPECT_EQ(line_query({1}, Var_p, -20), QUERY_OK);
  EXPECT_EQ(s0.finish(), "");
  ASSERT_EQ(how_many_query_entities(), 1);
  EXPECT_EQ(query_at(0)->num_points, 20);
  EXPECT_EQ(segments(query_at(0)), (std::vector<int>{20}));
}

// Refusals and replies that do not hold what was asked for: a status, no
// record, and the link still in step for the next query.
TEST_F(QueryList, RefusedAndMalformedRepliesMakeNoRecord) {
  three_parts();
  CaseLink &c0 = connect_case(0);
  struct Case {
    const char *what;
    Bytes reply;
    int status;
  } cases[] = {
      {"line on a 1-D parent", i32(99), QUERY_ERR_1D_PARENT},
      {"server failure", i32(0), QUERY_ERR_LINE_TOOL},
      {"four values for five samples", i32(1) + floats({0, 1, 2, 3}) + floats(Y5) + floats(Stats5),
       QUERY_ERR_LINE_TOOL},
      {"six values for five samples", i32(1) + floats(X5) + floats({1, 2, 3, 4, 5, 6}) + floats(Stats5),
       QUERY_ERR_LINE_TOOL},
      {"seven statistics", i32(1) + floats(X5) + floats(Y5) + floats({1, 2, 3, 4, 5, 6, 7}),
       QUERY_ERR_LINE_TOOL},
  };
  std::vector<CaseStep> steps;
  for (const Case &c : cases) steps.push_back({line_request({1}, 5, 30), c.reply});
  // A good exchange closes the script. If a refused reply left bytes behind, such as the sixth
  // value, this one would be read out of step and fail.
  steps.push_back({line_request({1}, 5, 30), line_reply(X5, Y5, Stats5)});
  ScriptedCase s0(&c0.peer, steps);
  for (const Case &c : cases) {
    EXPECT_EQ(line_query({1}, Var_p, 5), c.status) << c.what;
    EXPECT_EQ(how_many_query_entities(), 0) << c.what;
  }
  // Sample counts that are no number or beyond what a reply may hold are
  // not sent: the next request is the first the server sees after those.
  for (float bad : {std::nanf(""), 2e6f, 0.0f, INFINITY})
    EXPECT_EQ(line_query({1}, Var_p, 0, "", bad), QUERY_ERR_LINE_TOOL) << bad;
  EXPECT_EQ(line_query({1}, Var_p, 5), QUERY_OK);
  EXPECT_EQ(s0.finish(), "");
  EXPECT_EQ(how_many_query_entities(), 1);
  EXPECT_STREQ(query_status_message(QUERY_ERR_1D_PARENT),
               "Cannot do a line tool query on a 1D parent.");
}

TEST_F(QueryList, ComputingAgainWithoutPartsOrFromAFileChangesNothing) {
  Query_rec *q = curve("", {1, 2, 3});
  // The record has no parts, so computing it again is refused, and the old points must survive the
  // refusal.
  EXPECT_EQ(create_query(0, nullptr, q->create_attr, 0, q->description), QUERY_ERR_NO_PARTS);
  EXPECT_EQ(q->num_points, 3);
  EXPECT_EQ(q->y_res[2], 3);
  q->create_attr[QC_TYPE] = QUERY_FROM_FILE;
  // With the file type the same call succeeds even without parts, and the stored values stay as
  // they are.
  EXPECT_EQ(create_query(0, nullptr, q->create_attr, 0, q->description), QUERY_OK);
  EXPECT_EQ(q->y_res[2], 3);
}

TEST_F(QueryList, DescriptionsIdsAndColours) {
  struct Case {
    std::string asked, made;
  } cases[] = {
      {"", "Query 1"},
      {"Pressure", "Pressure"},
      {"Pressure", "Pressure ->> 0003"},
      {"Pressure ->> 0003", "Pressure ->> 0004"},
      {std::string(75, 'a'), std::string(75, 'a')},
      {std::string(75, 'a'), std::string(70, 'a') + " ->> 0006"},
      {"Query 1", "Query 1 ->> 0007"},
  };
  for (const Case &c : cases) curve(c.asked.c_str(), {1});
  for (size_t k = 0; k < sizeof cases / sizeof cases[0]; k++) {
    EXPECT_EQ(query_at((int)k)->description, cases[k].made) << k;
    EXPECT_EQ(query_at((int)k)->id, (int)k + 1);
  }
  // The seventh query is red again.
  EXPECT_EQ(query_at(6)->display_attr[QD_RGB], 1);
  EXPECT_EQ(query_at(6)->display_attr[QD_RGB + 1], 0);
  EXPECT_EQ(query_name_in_use(1, "Pressure"), 1);
  EXPECT_EQ(query_name_in_use(0, "Pressure"), -1);
  // A freed id is taken again.
  delete_query(0);
  // Position 0 held id 1 and ids 2 to 7 are still in use, so the gap is filled before 8 is handed
  // out.
  EXPECT_EQ(create_new_query_id(), 1);
}

TEST_F(QueryList, SegmentsAndRangesSkipUndefinedValues) {
  const Query_rec *q = curve("", {Undef, Undef, 3, Undef});
  // Undefined values are grouped into runs too: two undefined, the 3, then one undefined.
  EXPECT_EQ(segments(q), (std::vector<int>{2, 1, 1}));
  EXPECT_EQ(q->curve_min_y, 3);
  EXPECT_EQ(q->curve_max_y, 3);
  const Query_rec *none = curve("", {Undef, Undef});
  EXPECT_EQ(segments(none), (std::vector<int>{2}));
  // With no defined value there is no y range, so both ends stay Undef, while the x range still
  // starts at 0.
  EXPECT_EQ(none->curve_min_y, Undef);
  EXPECT_EQ(none->curve_max_y, Undef);
  EXPECT_EQ(none->curve_min_x, 0);
}

TEST_F(QueryList, GroupPartsAreExpandedAndReportedOnce) {
  add_part({10, 0, 0, "group", -1, {11, 12, 13}, true});
  for (int n : {11, 12, 13}) add_part({n, 0, 0, "m", 10, {}, false});
  std::vector<float> a = line_attributes(Var_p, 2);
  char desc[QUERY_TEXT] = "";
  const int list[] = {10};
  ASSERT_EQ(new_query(1, a.data(), 1, list, desc, "x", "y", 0), 1);
  ASSERT_EQ(First_query->num_parts, 3);
  // A group listed again, and a number without a part: every member kept.
  const int twice[] = {10, 99, 10};
  ASSERT_EQ(new_query(2, a.data(), 3, twice, desc, "x", "y", 0), 1);
  // Part 99 does not exist and is dropped. Group 10 is expanded at each mention, so its three
  // members appear twice.
  EXPECT_EQ(std::vector<int>(Query_last->part_list, Query_last->part_list + Query_last->num_parts),
            (std::vector<int>{11, 12, 13, 11, 12, 13}));
  int count = 0, out[8];
  // The way back: members 11, 12 and 13 of the first query are reported as their group 10, once.
  return_parts_for_query(0, &count, out);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(out[0], 10);
}

TEST_F(QueryList, DeletedPartsTakeOrRecomputeTheirQueries) {
  three_parts();
  CaseLink &c0 = connect_case(0);
  // Differs from Y5 in its first value and has no undefined run, so a curve left over from before
  // the deletion would show in both checks at the end.
  const std::vector<float> y2 = {7, 8, 9, 10, 11};
  ScriptedCase s0(&c0.peer, {{line_request({1}, 5, 30), line_reply(X5, Y5, Stats5)},
                             {line_request({1, 2}, 5, 30), line_reply(X5, Y5, Stats5)},
                             {line_request({2}, 5, 30), line_reply(X5, y2, Stats5)}});
  ASSERT_EQ(line_query({1}, Var_p, 5), QUERY_OK);
  ASSERT_EQ(line_query({1, 2}, Var_p, 5, "both"), QUERY_OK);
  // Part 1 goes: the query of part 1 alone goes with it, the other one is
  // computed again from part 2.
  ASSERT_EQ(Part_delete_calls.update_query_after_part_change, update_query_after_part_change);
  local_delete_part(1);
  EXPECT_EQ(s0.finish(), "");
  ASSERT_EQ(how_many_query_entities(), 1);
  const Query_rec *q = query_at(0);
  EXPECT_STREQ(q->description, "both");
  ASSERT_EQ(q->num_parts, 1);
  EXPECT_EQ(q->part_list[0], 2);
  EXPECT_EQ(q->y_res[0], 7);
  EXPECT_EQ(segments(q), (std::vector<int>{5}));
}

TEST_F(QueryList, DeletedVariableTakesItsQueriesButNotFileCurves) {
  curve("p1", {1});
  curve("p2", {1});
  curve("t", {1}, Var_t);
  Query_rec *file = curve("file", {1});
  // This curve still names variable P, as p1 and p2 do; its type alone keeps it in the list.
  file->create_attr[QC_TYPE] = QUERY_FROM_FILE;
  update_query_after_vari_change(Var_p, 1);
  ASSERT_EQ(how_many_query_entities(), 2);
  EXPECT_STREQ(query_at(0)->description, "t");
  EXPECT_STREQ(query_at(1)->description, "file");
}

TEST_F(QueryList, TimeChangeComputesDistanceQueriesAgain) {
  three_parts();
  CaseLink &c0 = connect_case(0);
  const std::vector<float> y2 = {Undef, 2, 3, 4, 5};
  ScriptedCase s0(&c0.peer, {{line_request({1}, 5, 30), line_reply(X5, Y5, Stats5)},
                             {line_request({1}, 5, 30), line_reply(X5, y2, Stats5)}});
  ASSERT_EQ(line_query({1}, Var_p, 5), QUERY_OK);
  Query_rec *over_time = curve("time", {1});
  over_time->create_attr[QC_TYPE] = QUERY_OVER_TIME;
  // Moved away from -1 on purpose, so that the reset made by computing again can be seen.
  query_at(0)->log_x_state = 0;
  update_query_after_time_change();
  EXPECT_EQ(s0.finish(), "");
  const Query_rec *q = query_at(0);
  EXPECT_EQ(segments(q), (std::vector<int>{1, 4}));
  EXPECT_EQ(q->curve_min_y, 2);
  EXPECT_EQ(q->log_x_state, -1);
  // The new reply has as many points as the old one, so the room for points stays at 5.
  EXPECT_EQ(q->max_points, 5);
}

// Each query that uses a listed part or variable is asked for again once;
// the others send nothing (the script holds only the expected requests).
TEST_F(QueryList, DependencyListComputesItsQueriesAgain) {
  three_parts();
  CaseLink &c0 = connect_case(0);
  // Three requests create the queries. The change of part 2 then repeats the second and third, and
  // the change of part 2 with P repeats all three, in list order: 3 + 2 + 3 = 8 steps.
  ScriptedCase s0(&c0.peer, {{line_request({1}, 5, 30), line_reply(X5, Y5, Stats5)},
                             {line_request({2}, 5, 31), line_reply(X5, Y5, Stats5)},
                             {line_request({1, 2}, 5, 30), line_reply(X5, Y5, Stats5)},
                             {line_request({2}, 5, 31), line_reply(X5, X5, Stats5)},
                             {line_request({1, 2}, 5, 30), line_reply(X5, X5, Stats5)},
                             {line_request({1}, 5, 30), line_reply(X5, X5, Stats5)},
                             {line_request({2}, 5, 31), line_reply(X5, X5, Stats5)},
                             {line_request({1, 2}, 5, 30), line_reply(X5, Y5, Stats5)}});
  ASSERT_EQ(line_query({1}, Var_p, 5), QUERY_OK);
  ASSERT_EQ(line_query({2}, Var_t, 5), QUERY_OK);
  ASSERT_EQ(line_query({1, 2}, Var_p, 5), QUERY_OK);
  // Kind -3 marks the number beside it as a part, and kind 0 below marks it as a variable id.
  const int part2[] = {2}, part_kind[] = {-3};
  update_query_by_dependency_list(1, part2, part_kind);
  // Part 2 and variable P together: every query once.
  const int both[] = {2, Var_p}, both_kinds[] = {-3, 0};
  // The third query matches twice, by part 2 and by P, yet must send one request only.
  update_query_by_dependency_list(2, both, both_kinds);
  EXPECT_EQ(s0.finish(), "");
  EXPECT_EQ(segments(query_at(0)), (std::vector<int>{5}));
  EXPECT_EQ(segments(query_at(2)), (std::vector<int>{2, 2, 1}));
}

TEST_F(QueryList, SelectionByPositions) {
  for (int k = 0; k < 4; k++) curve("", {1});
  int count = 2, list[4] = {1, 3};
  // The last argument picks the direction: 1 stores the given positions, 0 reads them back. They
  // count from 0 and are not ids.
  current_selected_queries(&count, list, 1);
  int got = 0, out[4];
  current_selected_queries(&got, out, 0);
  ASSERT_EQ(got, 2);
  EXPECT_EQ(out[0], 1);
  EXPECT_EQ(out[1], 3);
}

}  // namespace
