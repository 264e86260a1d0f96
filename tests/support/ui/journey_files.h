// The files a road writes, read back by readers that share nothing with the
// client: ImageMagick's identify for images, tiffinfo for TIFF, ffprobe and
// ffmpeg for movies, Ghostscript for (Encapsulated) PostScript.
#pragma once

#include <string>
#include <vector>

#include "screenshot.h"

namespace qtest {

// An image as identify reads it (its first frame): ImageMagick's format
// name ("JPEG", "TIFF") and size; w = h = 0 when it cannot be read.
struct Image_read {
  std::string format;
  int w = 0, h = 0;
};
Image_read identify_image(const std::string &path);

// The width and length tiffinfo reports for a TIFF file (0 when it reads
// none), and its whole report.
struct Tiff_read {
  int w = 0, h = 0;
  std::string report;
};
Tiff_read tiffinfo_read(const std::string &path);

// A movie's first video stream as ffprobe decodes it: codec, size and the
// frames it read (frames = -1 when ffprobe cannot read the file).
struct Movie_read {
  std::string codec;
  int w = 0, h = 0, frames = -1;
  std::string report;
};
Movie_read ffprobe_movie(const std::string &path);
// Every decoded frame's checksum in order (ffmpeg's frame digests): two
// movies of the same frames give the same list whatever their containers
// hold besides; empty when ffmpeg cannot decode the file.
std::vector<std::string> movie_frame_digests(const std::string &path);

// The blocks (block x block pixels from the top-left) of a and b whose mean
// colours differ by more than levels in a channel; -1 when the two cannot
// be compared.  Lossy coding (JPEG) keeps the blocks' means.
long blocks_off(const Pixels &a, const Pixels &b, int block, int levels);

// An EPS file: its bounding box in points (from its "%%BoundingBox:" line)
// and the page Ghostscript draws from it at 72 dots per inch, cut to the box
// (kept in out, a PPM file); Ghostscript's complaints in err.
struct Eps_read {
  int llx = 0, lly = 0, urx = 0, ury = 0;
  bool has_box = false;
  Pixels page;
  std::string err;
};
Eps_read ghostscript_eps(const std::string &path, const std::string &out);
// A line of a PostScript file that holds the moment it was written.
bool postscript_stamp(const std::string &line);

}  // namespace qtest
