// Binary PPM pictures (see ppm.h).
#include "ppm.h"

#include <cctype>
#include <cstdlib>

#include "harness.h"

namespace qtest {

// The picture is filled in only after every check has passed, so a failure returns it as it was
// made.
Ppm read_ppm(const std::string &path) {
  Ppm p;
  const std::string text = read_file(path);
  size_t at = 0;
  // The magic word and three numbers, with comment lines between them.
  auto token = [&]() {
    for (;;) {
      while (at < text.size() && isspace((unsigned char)text[at])) at++;
      if (at < text.size() && text[at] == '#') {
        at = text.find('\n', at);
        if (at == std::string::npos) at = text.size();
        continue;
      }
      const size_t from = at;
      while (at < text.size() && !isspace((unsigned char)text[at])) at++;
      return text.substr(from, at - from);
    }
  };
  if (token() != "P6") return p;
  // The declarators are evaluated from left to right, so the width is read before the height.
  const int w = atoi(token().c_str()), h = atoi(token().c_str());
  if (token() != "255" || w <= 0 || h <= 0) return p;
  // Exactly one whitespace byte ends the header. Skipping more could swallow pixels whose values
  // look like whitespace.
  at++;
  const size_t bytes = 3 * (size_t)w * h;
  // A file cut short is refused; bytes after the pixels are ignored.
  if (text.size() < at + bytes) return p;
  p.w = w;
  p.h = h;
  p.rgb.assign(text.begin() + (long)at, text.begin() + (long)(at + bytes));
  return p;
}

Ppm gs_render(const std::string &file, const std::string &out, const std::string &resolution,
              const std::vector<std::string> &extra, std::string *err) {
  std::vector<std::string> argv = {"/usr/bin/gs",        "-q",       "-dSAFER",
                                   "-dBATCH",            "-dNOPAUSE", "-sDEVICE=ppmraw",
                                   "-r" + resolution,    "-sOutputFile=" + out};
  // The extra options go before the file, because Ghostscript handles its arguments in order.
  argv.insert(argv.end(), extra.begin(), extra.end());
  argv.push_back(file);
  const RunResult gs = run_program(argv);
  // Filled before the status is looked at, so the messages reach the caller on failure too.
  if (err) *err = gs.err + gs.out;
  if (gs.status != 0) return Ppm();
  return read_ppm(out);
}

}  // namespace qtest
