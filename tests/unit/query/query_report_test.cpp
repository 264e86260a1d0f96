// Curve files written and read back, files that must be refused whole,
// and the formatted report of a time query and a file curve in the
// message window and in a file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/screen.h"
#include "harness.h"
#include "query/query_report.h"
#include "query_fixture.h"

namespace {

using namespace qtest;

std::vector<std::string> Report_window;  // message-window lines of the test running

int report_window_line(const char *text, int) {
  Report_window.push_back(text);
  return 1;
}

void write_report_text(const std::string &path, const std::string &text) {
  FILE *f = fopen(path.c_str(), "w");
  ASSERT_NE(f, nullptr);
  fputs(text.c_str(), f);
  fclose(f);
}

class QueryReport : public QueryTest {
 protected:
  void SetUp() override {
    QueryTest::SetUp();
    Report_window.clear();
    screen_ = Screen_ops{};
    screen_.message = report_window_line;
    kept_screen_ = screen_installed();
    screen_install(&screen_);
  }
  void TearDown() override {
    screen_install(kept_screen_);
    QueryTest::TearDown();
  }
  // A node query over time of P with the curve x, y.
  static Query_rec *time_curve(const std::vector<float> &x, const std::vector<float> &y) {
    Query_rec *q = curve("Time vs. P for Node 12", y);
    q->create_attr[QC_TYPE] = QUERY_OVER_TIME;
    q->create_attr[QC_TIME_CONSTRAIN] = QUERY_AT_NODE;
    q->create_attr[QC_SAMPLE_BY] = 0;
    for (size_t k = 0; k < x.size(); k++) q->x_res[k] = x[k];
    return q;
  }
  static std::vector<int> segments(const Query_rec *q) {
    return std::vector<int>(q->num_per_segment, q->num_per_segment + q->num_segments);
  }

  TempDir dir_{"qreport"};

 private:
  Screen_ops screen_;
  const Screen_ops *kept_screen_ = nullptr;
};

TEST_F(QueryReport, CurveFileRoundTrip) {
  curve("alpha", {1, Undef, 3});
  curve("beta 100%", {0.1234567f, 2});  // more digits than "%g" writes
  const char *home = getenv("HOME");
  const std::string kept_home = home ? home : "";
  setenv("HOME", dir_.path().c_str(), 1);
  const int both[2] = {0, 1};
  const int wrote = query_report_raw(2, both, "~/curves.xy", 0);
  setenv("HOME", kept_home.c_str(), 1);
  ASSERT_EQ(wrote, 1);
  const std::string path = dir_.file("curves.xy");
  EXPECT_EQ(read_file(path),
            "2\nalpha\nDistance\nP\n3\n1\n0 1\n1\n1 -9.223372e+18\n1\n2 3\n"
            "beta 100%\nDistance\nP\n1\n2\n0 0.1234567\n1 2\n");

  ASSERT_EQ(query_report_raw(0, nullptr, path.c_str(), 1), 1);
  ASSERT_EQ(how_many_query_entities(), 4);
  for (int k = 0; k < 2; k++) {
    SCOPED_TRACE(k);
    const Query_rec *was = query_at(k), *q = query_at(k + 2);
    EXPECT_EQ(std::string(q->description), std::string(was->description) + " ->> 000" + std::to_string(k + 3));
    EXPECT_STREQ(q->x_label, "Distance");
    EXPECT_STREQ(q->y_label, "P");
    EXPECT_EQ(our_rint(q->create_attr[QC_TYPE]), QUERY_FROM_FILE);
    EXPECT_EQ(our_rint(q->create_attr[QC_MARKER_VISIBLE]), 0);
    EXPECT_EQ(q->num_parts, 0);
    EXPECT_EQ(segments(q), segments(was));
    ASSERT_EQ(q->num_points, was->num_points);
    for (int i = 0; i < q->num_points; i++) {
      EXPECT_FLOAT_EQ(q->x_res[i], was->x_res[i]) << i;
      if (was->y_res[i] == Undef)
        EXPECT_EQ(q->y_res[i], Undef) << i;  // the gap stays a gap
      else
        EXPECT_EQ(q->y_res[i], was->y_res[i]) << i;  // every digit it needs
    }
  }
  // The extremes leave the undefined value out: x of the lowest and
  // highest value, then the values.
  const Query_rec *a = query_at(2);
  EXPECT_FLOAT_EQ(a->min_value, 0);
  EXPECT_FLOAT_EQ(a->x_at_min, 1);
  EXPECT_FLOAT_EQ(a->max_value, 2);
  EXPECT_FLOAT_EQ(a->x_at_max, 3);
  // The undefined value written with six digits, as "%g" gives it, is read
  // as undefined too; a number near it but not it stays a number.
  write_report_text(dir_.file("six.xy"), "1\nsix\nX\nY\n1\n3\n0 -9.22337e+18\n-9.22337e+18 1\n"
                                         "2 -9.22338e+18\n");
  ASSERT_EQ(query_report_raw(0, nullptr, dir_.file("six.xy").c_str(), 1), 1);
  EXPECT_EQ(Query_last->y_res[0], Undef);
  EXPECT_EQ(Query_last->x_res[1], Undef);
  EXPECT_NE(Query_last->y_res[2], Undef);
  // A file ended by carriage returns reads the same texts.
  write_report_text(dir_.file("crlf.xy"), "1\r\nRadius vs. C\r\nRadius\r\nC\r\n1\r\n1\r\n1.5 2\r\n");
  ASSERT_EQ(query_report_raw(0, nullptr, dir_.file("crlf.xy").c_str(), 1), 1);
  EXPECT_STREQ(Query_last->description, "Radius vs. C");
  EXPECT_STREQ(Query_last->y_label, "C");
}

// Files that break the format are refused whole: no query is made.
TEST_F(QueryReport, BadCurveFilesChangeNothing) {
  const std::string one = "curve\nX\nY\n1\n2\n0 1\n1 2\n";
  const std::string long_line(200, 'd');
  struct {
    const char *what;
    std::string text;
  } cases[] = {
      {"empty file", ""},
      {"no curves", "0\n"},
      {"too many curves", "1001\n" + one},
      {"a count that is no number", "two\n" + one},
      {"a bad segment count in the second curve", "2\n" + one + "curve 2\nX\nY\n1001\n"},
      {"no segments", "1\ncurve\nX\nY\n0\n"},
      {"a negative point count", "1\ncurve\nX\nY\n1\n-2\n0 1\n"},
      {"fewer points than counted", "1\ncurve\nX\nY\n1\n3\n0 1\n1 2\n"},
      {"a point that is no pair", "1\ncurve\nX\nY\n1\n2\n0 1\n1 x\n"},
      {"a line beyond 179 characters", "1\n" + long_line + "\nX\nY\n1\n1\n0 1\n"},
      {"a file that ends before its labels", "1\ncurve\n"},
      {"a last point cut inside its line", "1\ncurve\nX\nY\n1\n2\n0 1\n1 2.5"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    write_report_text(dir_.file("bad.xy"), c.text);
    EXPECT_EQ(query_report_raw(0, nullptr, dir_.file("bad.xy").c_str(), 1), -1);
    EXPECT_EQ(how_many_query_entities(), 0);
  }
  EXPECT_EQ(query_report_raw(0, nullptr, dir_.file("missing.xy").c_str(), 1), -1);
  EXPECT_EQ(query_report_raw(0, nullptr, dir_.file("bad.xy").c_str(), 7), 1);  // no such mode

  // What could not be read back is not written, and an earlier file stays.
  curve("c", {1, 2});
  curve("empty", {});
  const std::string kept = dir_.file("kept.xy");
  write_report_text(kept, "earlier");
  std::vector<int> many(1001, 0);
  const int empty = 1;
  EXPECT_EQ(query_report_raw(1001, many.data(), kept.c_str(), 0), -1);
  EXPECT_EQ(query_report_raw(1, &empty, kept.c_str(), 0), -1);
  EXPECT_EQ(read_file(kept), "earlier");
  const int first = 0;
  EXPECT_EQ(query_report_raw(1, &first, dir_.file("no/such/dir/c.xy").c_str(), 0), -1);
}

// A time query in two segments and a curve read from a file, reported to
// the window and to a file: the same lines, blanks shown as " ".
TEST_F(QueryReport, FormattedReportOfATimeQueryAndAFileCurve) {
  Query_rec *t = time_curve({0, 1, 2}, {1, 4, Undef});
  t->min_value = 1, t->x_at_min = 0;
  t->max_value = 4, t->x_at_max = 1;
  write_report_text(dir_.file("in.xy"), "1\nfile curve\nX\nY\n1\n2\n0 5\n1 3\n");
  ASSERT_EQ(query_report_raw(0, nullptr, dir_.file("in.xy").c_str(), 1), 1);
  const std::vector<std::string> golden = {
      "", "", "", "Time vs. P for Node 12", "",
      "Curve segment 1", "", "   Time(Sim.)    Value",
      " 0.00000e+00   1.00000e+00",
      " 1.00000e+00   4.00000e+00", "",
      "Curve segment 2", "", "   Time(Sim.)    Value",
      " 2.00000e+00   Undefined", "",
      "Minimum value overall", "At Time =  0.00000e+00, Value =  1.00000e+00", "",
      "Maximum value overall", "At Time =  1.00000e+00, Value =  4.00000e+00",
      "", "", "", "file curve", "",
      "   X-Axis        Y-Axis",
      " 0.00000e+00   5.00000e+00",
      " 1.00000e+00   3.00000e+00", "",
      "Minimum value overall", "At X-Value =  1.00000e+00, Y-Value =  3.00000e+00", "",
      "Maximum value overall", "At X-Value =  0.00000e+00, Y-Value =  5.00000e+00", ""};
  const int both[2] = {0, 1};
  const std::string out = dir_.file("report.txt");
  ASSERT_EQ(query_report(2, both, 2, out.c_str()), 1);
  std::string file_text, shown_text;
  std::vector<std::string> shown;
  for (const std::string &l : golden) {
    file_text += l + "\n";
    shown.push_back(l.empty() ? " " : l);
  }
  EXPECT_EQ(read_file(out), file_text);
  EXPECT_EQ(Report_window, shown);

  // File only: nothing in the window; a file that cannot be made: -1, the
  // window part complete all the same.
  Report_window.clear();
  ASSERT_EQ(query_report(2, both, 1, out.c_str()), 1);
  EXPECT_TRUE(Report_window.empty());
  EXPECT_EQ(query_report(2, both, 2, dir_.file("no/dir/r.txt").c_str()), -1);
  EXPECT_EQ(Report_window, shown);
}

// Normalised times run from 0 to 1; equal times print as they are; a
// minimum query prints its one summary with the node holding it.
TEST_F(QueryReport, NormalisedTimesAndExtremeSummaries) {
  Query_rec *t = time_curve({2, 4, 6}, {1, 2, 3});
  t->display_attr[QD_NORMALIZE_X] = 1;
  Query_rec *flat = time_curve({5, 5}, {1, 2});
  flat->display_attr[QD_NORMALIZE_X] = 1;
  Query_rec *m = time_curve({0, 1}, {3, 2});
  m->create_attr[QC_TIME_CONSTRAIN] = QUERY_MINIMUM;
  m->min_value = 2, m->x_at_min = 1, m->extreme_entity = 17;
  const int all[3] = {0, 1, 2};
  ASSERT_EQ(query_report(3, all, 0, nullptr), 1);
  auto has = [&](const std::string &l) {
    for (const std::string &w : Report_window)
      if (w == l) return true;
    return false;
  };
  for (const char *l : {" 0.00000e+00   1.00000e+00", " 5.00000e-01   2.00000e+00",
                        " 1.00000e+00   3.00000e+00", " 5.00000e+00   1.00000e+00",
                        "At Time =  1.00000e+00, Value =  2.00000e+00, Location = 17 (Node or Element)"})
    EXPECT_TRUE(has(l)) << l;
  int maxima = 0;
  for (const std::string &w : Report_window) maxima += w == "Maximum value overall";
  EXPECT_EQ(maxima, 2);  // not for the minimum query
}

}  // namespace
