// Reading a number typed into a prompt or a panel's field and showing its
// refusal (see number_text.h); the reading itself is number_read.cpp's.
#include "base/number_text.h"

#include "base/screen.h"

bool read_number_answer(const char *field, const char *text, const Number_range &range,
                        double *value) {
  const Number_text_verdict verdict = read_number_text(text, range, value);
  if (verdict == NUMBER_TEXT_OK) return true;
  disperr(number_text_refusal(field, text, verdict, range).c_str());
  return false;
}

float Field_numbers::operator()(int field, int index, const Number_range &range) {
  if (!ok_) return 0.0f;
  double v = 0.0;
  if (read_)
    ok_ = read_(field, index, range, &v) == 1;
  else
    ok_ = read_number_answer(name_, text_ ? text_(field, index).c_str() : "", range, &v);
  return ok_ ? (float)v : 0.0f;
}
