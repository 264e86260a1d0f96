// Reading back raster PostScript pages (see ps_page.h).
#include "ps_page.h"

namespace qtest {

Ps_hex_data ps_hex_data(const std::string &text, const std::string &operator_line) {
  Ps_hex_data d;
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    size_t nl = text.find('\n', at);
    if (nl == std::string::npos) nl = text.size();
    lines.push_back(text.substr(at, nl - at));
    at = nl + 1;
  }
  size_t i = 0;
  while (i < lines.size() && lines[i] != operator_line) i++;
  auto is_data = [&](size_t k) {
    return k < lines.size() && !lines[k].empty() &&
           lines[k].find_first_not_of("0123456789abcdef") == std::string::npos;
  };
  std::string hex;
  // Steps past the operator line. When no line matched, i is already at the end, so is_data fails
  // at once and the result stays empty with lines_ok true.
  for (i++; is_data(i); i++) {
    if (is_data(i + 1) && lines[i].size() != 70) d.lines_ok = false;
    hex += lines[i];
  }
  d.digits = hex.size();
  // An odd last digit makes no byte but still counts in digits: "0aff3" gives 10 and 255 with
  // digits 5.
  for (size_t k = 0; k + 1 < hex.size(); k += 2)
    d.bytes.push_back(std::stoi(hex.substr(k, 2), nullptr, 16));
  return d;
}

}  // namespace qtest
