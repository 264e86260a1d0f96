// Reading a number typed into a field: what is taken, what is refused and
// the message that names the field.
#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

#include "base/number_text.h"

namespace {

// Follows a typed text from reading to refusal: read_number_text gives a verdict and, when that is
// OK, the value; number_text_refusal turns the verdict, text and range into a message; and
// Field_numbers reads several fields in turn, stopping at a refusal. The verdict depends on the
// kind of range as well as its limits, so 2.5 is fine for a float range but not whole for 2 to
// 1000. Being finite is judged by what a float holds: 1e39 fits a double but lies beyond FLT_MAX,
// about 3.4e38, and is refused as not finite, while the tiny 1e-60 is taken.
TEST(NumberText, TakesOnlyAFiniteNumberOfTheFieldsRange) {
  struct Case {
    const char *text;
    Number_range range;
    Number_text_verdict verdict;
    double value;
  } cases[] = {
      {"1.5", float_range(), NUMBER_TEXT_OK, 1.5},
      {"  -2.5e3 ", float_range(), NUMBER_TEXT_OK, -2500.0},
      {"1e-60", float_range(), NUMBER_TEXT_OK, 1e-60},
      {"", float_range(), NUMBER_TEXT_EMPTY, 0},
      {"   ", float_range(), NUMBER_TEXT_EMPTY, 0},
      {"abc", float_range(), NUMBER_TEXT_NOT_A_NUMBER, 0},
      {"12abc", float_range(), NUMBER_TEXT_NOT_A_NUMBER, 0},
      {"1 2", float_range(), NUMBER_TEXT_NOT_A_NUMBER, 0},
      {"nan", float_range(), NUMBER_TEXT_NOT_A_NUMBER, 0},
      {"inf", float_range(), NUMBER_TEXT_NOT_A_NUMBER, 0},
      {"0x10", float_range(), NUMBER_TEXT_NOT_A_NUMBER, 0},
      {"-", float_range(), NUMBER_TEXT_NOT_A_NUMBER, 0},
      {"4e600", float_range(), NUMBER_TEXT_NOT_FINITE, 0},
      {"1e39", float_range(), NUMBER_TEXT_NOT_FINITE, 0},
      {"-1e39", float_range(), NUMBER_TEXT_NOT_FINITE, 0},
      {"20", whole_range(2, 1000), NUMBER_TEXT_OK, 20},
      {"2.5", whole_range(2, 1000), NUMBER_TEXT_NOT_WHOLE, 0},
      {"1", whole_range(2, 1000), NUMBER_TEXT_OUT_OF_RANGE, 0},
      {"1.2", float_range(0.0, 1.0), NUMBER_TEXT_OUT_OF_RANGE, 0},
      {"1", float_range(0.0, 1.0), NUMBER_TEXT_OK, 1},
      // "-0" is a number: 0 wherever the field takes 0, and refused as 0
      // where it does not.
      {"-0", float_range(0.0, 1.0), NUMBER_TEXT_OK, 0},
      {"-0", whole_range(0, 10), NUMBER_TEXT_OK, 0},
      {"-0", whole_range(1, 10), NUMBER_TEXT_OUT_OF_RANGE, 0},
      {"-0", float_range_above(0.0, 1.0), NUMBER_TEXT_OUT_OF_RANGE, 0},
      {"0", float_range_above(0.0, 1.0), NUMBER_TEXT_OUT_OF_RANGE, 0},
      {"1e-30", float_range_above(0.0, 1.0), NUMBER_TEXT_OK, 1e-30},
  };
  for (const Case &c : cases) {
    // No row expects -7, so it shows that a refused text leaves the caller's value alone.
    double v = -7.0;
    EXPECT_EQ(read_number_text(c.text, c.range, &v), c.verdict) << c.text;
    // Compared exactly, not within a tolerance; the sign of a zero is not checked, since -0.0
    // equals 0.0.
    EXPECT_EQ(v, c.verdict == NUMBER_TEXT_OK ? c.value : -7.0) << c.text;
  }
}

// The wording follows the range: an upper limit of FLT_MAX reads as "0 or more" instead of
// printing the limit, and an excluded lower limit reads as "more than 0". An empty text gets a
// message of its own, with nothing to quote.
TEST(NumberText, TheRefusalNamesTheFieldAndWhatWasTyped) {
  struct Case {
    const char *text;
    Number_range range;
    const char *message;
  } cases[] = {
      {"abc", float_range(), "Value: \"abc\" is not a number."},
      {"4e600", float_range(), "Value: \"4e600\" is too large a number."},
      {"", float_range(), "Value: a number is needed."},
      {"2.5", whole_range(2, 1000), "Value: \"2.5\" is not a whole number."},
      {"5", float_range(0.0, 1.0), "Value: \"5\" is out of range; it takes 0 to 1."},
      {"-1", float_range(0.0, FLT_MAX), "Value: \"-1\" is out of range; it takes 0 or more."},
      {"-0", float_range_above(0.0, 1.0),
       "Value: \"-0\" is out of range; it takes more than 0 up to 1."},
  };
  for (const Case &c : cases) {
    double v = 0;
    // The same range goes to both calls, because the out of range message spells out the limits
    // that the verdict was judged by.
    const Number_text_verdict verdict = read_number_text(c.text, c.range, &v);
    EXPECT_EQ(number_text_refusal("Value", c.text, verdict, c.range), c.message) << c.text;
  }
}

// The fields of one change read in turn: the first refused stops the
// reading, and without a panel's reader the text is refused under the name.
TEST(NumberText, FieldNumbersStopAtTheFirstRefusal) {
  // The last text is a valid number, so a 0 returned for it can only come from the refusal before
  // it.
  const std::vector<std::string> texts = {"1.5", "abc", "2"};
  int reads = 0;
  Field_numbers numbers(nullptr, [&](int, int index) {
    reads++;
    return texts[index];
  }, "Feature Angle");
  EXPECT_EQ(numbers(0, 0), 1.5f);
  EXPECT_TRUE(numbers.ok());
  // A refused field yields 0, which a typed 0 would yield too; only ok() tells them apart, so it
  // must be asked before the numbers are used.
  EXPECT_EQ(numbers(0, 1), 0.0f);
  EXPECT_FALSE(numbers.ok());
  EXPECT_EQ(numbers(0, 2), 0.0f);
  // Three calls but two reads: after the refusal the third call returns without fetching its text.
  EXPECT_EQ(reads, 2);
}

}  // namespace
