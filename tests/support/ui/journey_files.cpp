// Files read back by independent readers (see journey_files.h).
#include "journey_files.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "harness.h"
#include "ppm.h"

namespace qtest {

// Runs outside programs on a written file and turns their printed text into small structs that
// tests can compare. Most readers take the same path: run the program, return the untouched
// defaults if it exits with a failure, else pick fields out of its standard output. Two of them
// also keep the program's output, so a failed read can be explained. The Ghostscript reader takes
// the box from the file's own text and the page from a rendering, and blocks_off compares pictures
// already in memory. No state is shared, so calls can come in any order.
Image_read identify_image(const std::string &path) {
  Image_read r;
  const RunResult id = run_program({"/usr/bin/identify", "-format", "%m %w %h\n", path + "[0]"});
  if (id.status != 0) return r;
  char format[32] = "";
  if (sscanf(id.out.c_str(), "%31s %d %d", format, &r.w, &r.h) != 3) return Image_read();
  r.format = format;
  return r;
}

// The number after label in text (0 when it is missing).
static int number_after(const std::string &text, const std::string &label) {
  // atoi skips blanks and stops at the first character that is no digit, so "Image Width: 640
  // Image Length: 480" gives 640 for the first label.
  const size_t at = text.find(label);
  return at == std::string::npos ? 0 : atoi(text.c_str() + at + label.size());
}

Tiff_read tiffinfo_read(const std::string &path) {
  Tiff_read r;
  const RunResult info = run_program({"/usr/bin/tiffinfo", path});
  // Filled before the status check, so a file that tiffinfo rejects still brings its complaint
  // back to the caller.
  r.report = info.out + info.err;
  if (info.status != 0) return r;
  r.w = number_after(info.out, "Image Width: ");
  r.h = number_after(info.out, "Image Length: ");
  return r;
}

Movie_read ffprobe_movie(const std::string &path) {
  Movie_read m;
  // With -count_frames the stream is decoded to count its frames, rather than trusting the
  // container's header. The output format leaves one key=value pair a line, which the loop below
  // splits at the first '='.
  const RunResult p = run_program({"/usr/bin/ffprobe", "-v", "error", "-count_frames",
                                   "-select_streams", "v:0", "-show_entries",
                                   "stream=codec_name,width,height,nb_read_frames", "-of",
                                   "default=noprint_wrappers=1", path});
  m.report = p.out + p.err;
  if (p.status != 0) return m;
  std::istringstream lines(p.out);
  std::string line;
  while (std::getline(lines, line)) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    if (key == "codec_name") m.codec = value;
    if (key == "width") m.w = atoi(value.c_str());
    if (key == "height") m.h = atoi(value.c_str());
    if (key == "nb_read_frames") m.frames = atoi(value.c_str());
  }
  return m;
}

std::vector<std::string> movie_frame_digests(const std::string &path) {
  // -nostdin keeps ffmpeg from reading the test's own input, and the final "-" sends the digest
  // list to standard output.
  const RunResult d = run_program({"/usr/bin/ffmpeg", "-v", "error", "-nostdin", "-i", path,
                                   "-map", "0:v:0", "-f", "framemd5", "-"});
  std::vector<std::string> out;
  if (d.status != 0) return out;
  // Lines "stream, dts, pts, duration, size, digest" after '#' comments.
  std::istringstream lines(d.out);
  std::string line;
  while (std::getline(lines, line)) {
    // The digest is the last field, so the search runs from the right: "0, 5, 5, 1, 1152, ab12"
    // gives "ab12" without its leading blank.
    const size_t comma = line.rfind(',');
    if (line.empty() || line[0] == '#' || comma == std::string::npos) continue;
    out.push_back(line.substr(line.find_first_not_of(' ', comma + 1)));
  }
  return out;
}

// Compares sums instead of dividing to get means. With levels 16, a full 8 x 8 block has n = 64
// and counts as off once a channel's sums differ by more than 1024.
long blocks_off(const Pixels &a, const Pixels &b, int block, int levels) {
  if (!a.ok() || !b.ok() || a.w != b.w || a.h != b.h || block < 1) return -1;
  long off = 0;
  for (int y0 = 0; y0 < a.h; y0 += block)
    for (int x0 = 0; x0 < a.w; x0 += block) {
      long sum[2][3] = {};
      int n = 0;
      // Blocks at the right and bottom edges are cut to the picture, and n counts only the pixels
      // visited: a width of 20 with blocks of 8 ends in blocks 4 wide, whose limit shrinks to
      // match.
      for (int y = y0; y < std::min(y0 + block, a.h); y++)
        for (int x = x0; x < std::min(x0 + block, a.w); x++, n++)
          for (int c = 0; c < 3; c++) {
            sum[0][c] += a.at(x, y)[c];
            sum[1][c] += b.at(x, y)[c];
          }
      for (int c = 0; c < 3; c++)
        if (std::labs(sum[0][c] - sum[1][c]) > (long)levels * n) {
          off++;
          // Leaves the channel loop, so a block off in several channels is counted once.
          break;
        }
    }
  return off;
}

Eps_read ghostscript_eps(const std::string &path, const std::string &out) {
  Eps_read e;
  const std::string text = read_file(path);
  const size_t box = text.find("%%BoundingBox:");
  // In the sscanf format each "%%" matches one percent sign. has_box needs all four whole numbers,
  // so a box line of "(atend)" leaves it false.
  if (box != std::string::npos)
    e.has_box = sscanf(text.c_str() + box, "%%%%BoundingBox: %d %d %d %d", &e.llx, &e.lly, &e.urx,
                       &e.ury) == 4;
  // At 72 dots per inch one pixel is one point, so the page's size can be held directly against
  // the box's width and height.
  const Ppm page = gs_render(path, out, "72", {"-dEPSCrop"}, &e.err);
  e.page.w = page.w;
  e.page.h = page.h;
  e.page.rgb = page.rgb;
  return e;
}

bool postscript_stamp(const std::string &line) { return line.rfind("%%CreationDate:", 0) == 0; }

}  // namespace qtest
