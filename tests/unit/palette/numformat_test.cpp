// "format:" lines and the replacement of a number format: the kind a row
// keeps, the field-size and conversion checks with their messages, the bad
// row numbers that fail the line, and the line a dialog's change records.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "cmd_lines.h"
#include "palette/numformat.h"
#include "record_capture.h"

namespace {

using qtest::run_lines;

// The tests edit the global format table in place, so the fixture copies it byte for byte before
// each test and writes it back after.
class NumberFormats : public testing::Test {
 protected:
  void SetUp() override { memcpy(saved_, Number_formats, sizeof saved_); }
  void TearDown() override { memcpy(Number_formats, saved_, sizeof saved_); }
  Number_format_rec saved_[NUMBER_FORMAT_ROWS + 1];
};

// All cases share one table with no reset between them, so a row's expected text depends on the
// earlier lines: row 1 holds %.2e until %12.5e is accepted, and the later row 0 case still finds
// %12.5e there.
TEST_F(NumberFormats, ReplaceChecksTheFormatAgainstTheRow) {
  const std::string field = "Total variable field size must be <= 13.";
  const std::string kind = "Can not change a integer format table location";
  struct Case {
    const char *line;
    // A refused format is not a failed line: it reports a message and keeps the row, yet ok stays
    // true. A bad row number, a missing argument or an unknown word makes the line fail.
    bool ok;           // the line succeeds
    int row;           // from 1
    const char *want;  // the row afterwards
    std::string message;
  } cases[] = {
      {"format: replace 3 %10.3e", true, 3, "%10.3e", ""},
      {"format: replace 8 %10.3e", true, 8, "%d", kind},
      {"format: type 9 %5x", true, 9, "%5x", ""},
      {"format: replace 4 %d", true, 4, "%.2f", kind},
      {"format: replace 1 %20.3e", true, 1, "%.2e", field},
      {"format: replace 1 %.14e", true, 1, "%.2e", field},
      {"format: replace 1 %.0e", true, 1, "%.2e", field},
      {"format: replace 1 %1.2.3e", true, 1, "%.2e", field},
      {"format: replace 1 %12.5e", true, 1, "%12.5e", ""},
      {"format: replace 2 %e%e", true, 2, "%.4e", "Only 1 format specifier(%d,%e,etc.) allowed."},
      {"format: replace 2 value=%.3e_units", true, 2, "%.4e", "at most 11 characters"},
      {"format: replace 11 %d", false, 10, "%4d", "Format index out of range."},
      {"format: replace 0 %e", false, 1, "%12.5e", "Please select a format to change."},
      {"format: replace x %e", false, 1, "%12.5e", "format: replace - Bad parameter"},
      {"format: replace 5", false, 5, "%.4f", "format: replace - Bad parameter"},
      {"format: remove 5 %e", false, 5, "%.4f", "Illegal format command."},
  };
  for (const Case &c : cases) {
    std::string err;
    EXPECT_EQ(run_lines({c.line}, &err) >= 0, c.ok) << c.line;
    // Rows count from 1 in the command and from 0 in the table. For the out-of-range rows 11 and 0
    // the nearest real row, 10 or 1, is checked for being unchanged.
    EXPECT_STREQ(Number_formats[c.row - 1].format, c.want) << c.line;
    if (c.message.empty())
      EXPECT_EQ(err, "") << c.line;
    else
      EXPECT_NE(err.find(c.message), std::string::npos) << c.line << ": " << err;
  }
}

TEST_F(NumberFormats, ADialogsChangeIsRecordedAndAKindLookedUp) {
  std::string rec = qtest::recorded_lines([] {
    // The function counts rows from 0, so index 6 is recorded as row 7. The other two calls are
    // refused, -1 for a bad index and 0 for a float format on an integer row, and record nothing.
    EXPECT_EQ(numformat_modify_format(6, "%.3g", 0), 1);
    EXPECT_EQ(numformat_modify_format(-1, "%.3g", 0), -1);
    EXPECT_EQ(numformat_modify_format(7, "%f", 0), 0);
  });
  EXPECT_EQ(rec, "format: replace 7 %.3g\n");
  EXPECT_EQ(numformat_kind("%.3g"), NUMFORMAT_FLOAT);
  EXPECT_EQ(numformat_kind("%2d"), NUMFORMAT_INT);
  // An integer conversion reported as float shows that the kind comes from matching the table's
  // text, with float as the fallback, and not from parsing the conversion letter.
  EXPECT_EQ(numformat_kind("%7d"), NUMFORMAT_FLOAT);  // not in the table
}

}  // namespace

namespace {

TEST_F(NumberFormats, SamplesOfTheBuiltInRowsAndOfAChangedRow) {
  // Each sample is the value 1 printed through the row's format; %12.5e, for example, pads to
  // twelve characters and so starts with a blank.
  const char *const expected[NUMBER_FORMAT_ROWS] = {
      "1.00e+00", "1.0000e+00", " 1.00000e+00", "1.00", "1.0000", "1.000000", "1", "1", " 1", "   1"};
  for (int r = 0; r < NUMBER_FORMAT_ROWS; r++) {
    char sample[32];
    numformat_sample(r, sample, sizeof sample);
    EXPECT_STREQ(sample, expected[r]) << r;
  }
  // The buffer starts non-empty so that the check proves an index past the last row writes an
  // empty string.
  char sample[32] = "x";
  numformat_sample(NUMBER_FORMAT_ROWS, sample, sizeof sample);
  EXPECT_STREQ(sample, "") << "past the end";
  ASSERT_EQ(numformat_modify_format(9, "%6d", 1), 1);
  numformat_sample(9, sample, sizeof sample);
  EXPECT_STREQ(sample, "     1");
}

}  // namespace
