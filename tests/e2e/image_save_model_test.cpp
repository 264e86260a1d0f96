// Saving the picture of the graphics window in every raster format of the
// real client, over the mixed model read by the real stand-in server: each
// file, read back by ImageMagick (and the SGI and sqv files by the client's
// own readers), holds what the screen shows; TIFF, AVI and MPEG files are
// also checked with tiffinfo and ffprobe, and a PCL job, decoded, prints
// the picture's ink; the MPEG encoder is started with the exact argument
// vector and handed the screen's picture; printing without a file hands the
// printer command a temporary "Quiv_" file that is gone afterwards; the
// saturation and print-colour switches change the saved picture and come
// back exactly.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "client_proc.h"
#include "journey_files.h"
#include "xtest_pointer.h"
#include "model_client.h"
#include "output/image_settings.h"
#include "output/sgi_image.h"
#include "output/sqv_movie.h"
#include "pcl_decode.h"
#include "ppm.h"
#include "recording_encoder.h"
#include "screenshot.h"

namespace {

// Pixels of a and b that differ by more than tol in any channel; -1 when
// the sizes differ.
long image_diff(const qtest::Pixels &a, const qtest::Pixels &b, int tol) {
  if (!a.ok() || !b.ok() || a.w != b.w || a.h != b.h) return -1;
  long n = 0;
  for (int y = 0; y < a.h; y++)
    for (int x = 0; x < a.w; x++) {
      const unsigned char *p = a.at(x, y), *q = b.at(x, y);
      for (int k = 0; k < 3; k++)
        if (std::abs(p[k] - q[k]) > tol) {
          n++;
          break;
        }
    }
  return n;
}

bool exists(const std::string &path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// The first pixel of the picture whose colour is pure red, or false.
bool find_red(const qtest::Pixels &p, int *x, int *y) {
  for (int j = 0; j < p.h; j++)
    for (int i = 0; i < p.w; i++) {
      const unsigned char *c = p.at(i, j);
      if (c[0] == 255 && c[1] == 0 && c[2] == 0) {
        *x = i, *y = j;
        return true;
      }
    }
  return false;
}

class ImageSaveModel : public qtest::ModelClientTest {
 protected:
  // Sets the format and the file prefix and saves; the driver's answer.
  std::string save(const std::string &format, const std::string &prefix) {
    for (const std::string &line :
         {"file: image_format " + format, "file: image_file " + prefix, std::string("file: save_image")}) {
      const std::string answer = send(line);
      if (answer != "ok") return answer + " at " + line;
    }
    return "ok";
  }
};

TEST_F(ImageSaveModel, EveryFormatHoldsTheWindowsPicture) {
  const qtest::Pixels screen = shot("screen");
  ASSERT_TRUE(screen.ok());
  // ImageMagick reads each file but the Targa one, which it leaves bottom
  // row first as stored: ffmpeg decodes that one.  The lossless formats
  // must hold the screen's pixels exactly, JPEG on average within 2 levels.
  struct Case {
    const char *format, *ext;
    bool lossy;
  } cases[] = {{"sgi_rgb", ".rgb", false}, {"tiff", ".tif", false}, {"targa", ".tga", false},
               {"pict", ".pct", false},    {"jpeg", ".jpg", true}};
  for (const Case &k : cases) {
    const std::string prefix = files_->file(std::string("img_") + k.format);
    ASSERT_EQ(save(k.format, prefix), "ok") << c_->client->err();
    std::string file = prefix + k.ext;
    if (k.ext == std::string(".tga")) {
      qtest::run_program({"/usr/bin/ffmpeg", "-nostdin", "-v", "error", "-y", "-i", file,
                          prefix + "_tga.png"});
      file = prefix + "_tga.png";
    }
    const qtest::Pixels saved = qtest::read_pixels(file);
    ASSERT_TRUE(saved.ok()) << k.format;
    ASSERT_EQ(saved.w, screen.w) << k.format;
    ASSERT_EQ(saved.h, screen.h) << k.format;
    if (!k.lossy) {
      EXPECT_EQ(image_diff(screen, saved, 0), 0) << k.format;
    } else {
      double sum = 0;
      for (size_t i = 0; i < saved.rgb.size(); i++) sum += std::abs(saved.rgb[i] - screen.rgb[i]);
      EXPECT_LT(sum / saved.rgb.size(), 2.0) << k.format;
    }
  }

  // The SGI file through the client's own reader: row 0 is the bottom row.
  Sgi_image_rec *im = iopen(files_->file("img_sgi_rgb.rgb").c_str(), "r", 0, 0, 0, 0, 0);
  ASSERT_NE(im, nullptr);
  ASSERT_EQ(im->xsize, screen.w);
  ASSERT_EQ(im->ysize, screen.h);
  ASSERT_EQ(im->zsize, 3);
  std::vector<uint16_t> row(im->xsize);
  long wrong = 0;
  for (int y = 0; y < screen.h; y++)
    for (int z = 0; z < 3; z++) {
      ASSERT_EQ(getrow(im, row.data(), y, z), screen.w);
      for (int x = 0; x < screen.w; x++) wrong += row[x] != screen.at(x, screen.h - 1 - y)[z];
    }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(iclose(im), 0);

  // The Targa header, byte by byte, and its first pixel: the lower-left one, blue first.
  const std::string tga = qtest::read_file(files_->file("img_targa.tga"));
  ASSERT_EQ(tga.size(), 18 + 3u * screen.w * screen.h);
  const unsigned char head[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                  (unsigned char)screen.w, (unsigned char)(screen.w >> 8),
                                  (unsigned char)screen.h, (unsigned char)(screen.h >> 8), 24, 0};
  EXPECT_EQ(tga.substr(0, 18), std::string((const char *)head, 18));
  const unsigned char *ll = screen.at(0, screen.h - 1);
  EXPECT_EQ((unsigned char)tga[18], ll[2]);
  EXPECT_EQ((unsigned char)tga[20], ll[0]);

  const qtest::RunResult info = qtest::run_program({"/usr/bin/tiffinfo", files_->file("img_tiff.tif")});
  EXPECT_NE(info.out.find("Image Width: " + std::to_string(screen.w) +
                          " Image Length: " + std::to_string(screen.h)),
            std::string::npos)
      << info.out;
  EXPECT_NE(info.out.find("PackBits"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("Samples/Pixel: 3"), std::string::npos) << info.out;

  // One-frame movies: ffprobe reads one frame at the window's size, and the
  // AVI frame decoded by ffmpeg is the screen's picture.
  for (const char *format : {"avi", "mpeg"}) {
    const std::string prefix = files_->file(std::string("movie_") + format);
    ASSERT_EQ(save(format, prefix), "ok") << c_->client->err();
    const std::string file = prefix + (format == std::string("avi") ? ".avi" : ".mpg");
    const qtest::RunResult probe = qtest::run_program(
        {"/usr/bin/ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
         "stream=width,height,nb_read_frames", "-of", "default=noprint_wrappers=1", file});
    const int ew = (screen.w + 1) / 2 * 2, eh = (screen.h + 1) / 2 * 2;  // MPEG pads odd sides
    const bool avi = format == std::string("avi");
    EXPECT_NE(probe.out.find("width=" + std::to_string(avi ? screen.w : ew)), std::string::npos)
        << format << ": " << probe.out << probe.err;
    EXPECT_NE(probe.out.find("height=" + std::to_string(avi ? screen.h : eh)), std::string::npos)
        << probe.out;
    EXPECT_NE(probe.out.find("nb_read_frames=1"), std::string::npos) << probe.out;
  }
  const std::string png = files_->file("avi_frame.png");
  qtest::run_program({"/usr/bin/ffmpeg", "-nostdin", "-v", "error", "-y", "-i",
                      files_->file("movie_avi.avi"), "-frames:v", "1", png});
  const qtest::Pixels frame = qtest::read_pixels(png);
  EXPECT_EQ(image_diff(screen, frame, 0), 0);

  // The one-frame sqv movie through the movie reader: its frame, bottom row
  // first, is the screen's picture.
  ASSERT_EQ(save("sprolix", files_->file("movie_sqv")), "ok") << c_->client->err();
  SQVMovieType *sqv = sqv_movie_open_file(files_->file("movie_sqv.sqv").c_str());
  ASSERT_NE(sqv, nullptr) << SQVMovieErrorString;
  EXPECT_EQ(sqv->nframes, 1);
  SQVImageType *image = sqv_movie_alloc_image(screen.w, screen.h);
  ASSERT_EQ(sqv_movie_get_image(sqv, image, 0, 0), 0) << SQVMovieErrorString;
  long differ = 0;
  for (int y = 0; y < screen.h; y++)
    for (int x = 0; x < screen.w; x++)
      for (int k = 0; k < 3; k++)
        differ += image->pixels[((size_t)y * screen.w + x) * 3 + k] != screen.at(x, screen.h - 1 - y)[k];
  EXPECT_EQ(differ, 0);
  sqv_movie_free_image(image);
  sqv_movie_close_file(sqv);

  // A black-and-white PCL job for a LaserJet II: its head, and one page
  // whose dots are as dense as the picture's ink (the grey
  // (30 R + 59 G + 11 B) / 100 as 255 - grey less 16 on paper).
  for (const char *line : {"file: image_color_type black_&_white", "file: image_printer_model LaserJet_II"})
    ASSERT_EQ(send(line), "ok") << line;
  ASSERT_EQ(save("pcl", files_->file("page")), "ok") << c_->client->err();
  ASSERT_EQ(send("file: image_color_type color"), "ok");
  const std::string job = qtest::read_file(files_->file("page.pcl"));
  const std::string pcl_head = "\033E\033&l1X\033&l2A\033*t300R";
  EXPECT_EQ(job.substr(0, pcl_head.size()), pcl_head);
  const size_t first_row = job.find("\033*b", job.find("\033*r1A"));
  ASSERT_NE(first_row, std::string::npos);
  const int row_bytes = atoi(job.c_str() + first_row + 3);
  const qtest::PclJob pcl = qtest::pcl_decode(job, row_bytes);
  ASSERT_EQ(pcl.error, "");
  ASSERT_EQ(pcl.pages.size(), 1u);
  double ink = 0;
  for (int y = 0; y < screen.h; y++)
    for (int x = 0; x < screen.w; x++) {
      const unsigned char *p = screen.at(x, y);
      const int grey = (30 * p[0] + 59 * p[1] + 11 * p[2]) / 100;
      ink += std::max(0, 255 - grey - 16) / 255.0;
    }
  ink /= (double)screen.w * screen.h;
  const double dots =
      (double)qtest::pcl_dots(pcl.pages[0], 2) / ((double)pcl.pages[0].rows.size() * row_bytes * 8);
  EXPECT_NEAR(dots, ink, 0.02);
}

TEST_F(ImageSaveModel, SaturationPrintColoursAndPrintingOnly) {
  const std::string plain = files_->file("plain");
  ASSERT_EQ(save("tiff", plain), "ok") << c_->client->err();
  const qtest::Pixels before = qtest::read_pixels(plain + ".tif");
  int rx = 0, ry = 0;
  ASSERT_TRUE(find_red(before, &rx, &ry)) << "the model shows a pure red part";

  ASSERT_EQ(send("file: image_saturation 0.5"), "ok");
  ASSERT_EQ(save("tiff", files_->file("faded")), "ok") << c_->client->err();
  const qtest::Pixels faded = qtest::read_pixels(files_->file("faded.tif"));
  ASSERT_TRUE(faded.ok());
  const unsigned char *f = faded.at(rx, ry);
  EXPECT_EQ(f[0], 255);
  EXPECT_EQ(f[1], 127);
  EXPECT_EQ(f[2], 127);
  ASSERT_EQ(send("file: image_saturation 1"), "ok");

  ASSERT_EQ(send("file: image_convert ON"), "ok");
  ASSERT_EQ(save("tiff", files_->file("print")), "ok") << c_->client->err();
  const qtest::Pixels print = qtest::read_pixels(files_->file("print.tif"));
  ASSERT_TRUE(print.ok());
  const unsigned char *corner = print.at(1, 1);
  EXPECT_EQ(corner[0] + corner[1] + corner[2], 3 * 255) << "a white background for print";
  ASSERT_EQ(send("file: image_convert OFF"), "ok");
  ASSERT_EQ(save("tiff", files_->file("after")), "ok") << c_->client->err();
  EXPECT_EQ(image_diff(before, qtest::read_pixels(files_->file("after.tif")), 0), 0)
      << "every colour is back";

  // Printing without a file: the printer command gets a temporary "Quiv_"
  // file, which is gone afterwards.
  const std::string log = files_->file("printer.log");
  const std::string script = files_->file("printer.sh");
  qtest::write_file(script, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + log +
                                "'\ncp \"$1\" '" + files_->file("printed") + "'\n");
  chmod(script.c_str(), 0755);
  for (const std::string &line :
       {std::string("file: image_format targa"), std::string("file: image_to_file OFF"),
        std::string("file: image_to_printer ON"), "file: image_printer_command " + script,
        std::string("file: save_image")})
    ASSERT_EQ(send(line), "ok") << line << "\n" << c_->client->err();
  const std::string printed = qtest::read_file(log);
  ASSERT_NE(printed.find("/Quiv_"), std::string::npos) << printed;
  const std::string temp = printed.substr(0, printed.find('\n'));
  EXPECT_FALSE(exists(temp)) << temp << " is removed after printing";
  EXPECT_EQ(qtest::read_file(files_->file("printed")).size(), 18 + 3u * before.w * before.h)
      << "the printer got the whole Targa file";

  // Saving and printing: the command gets the saved file's name as one word,
  // blanks and quotes included, and the file stays.
  const std::string odd = files_->file("a b'c");
  ASSERT_EQ(send("file: image_to_file ON"), "ok");
  ASSERT_EQ(send("file: image_file " + odd), "ok");
  ASSERT_EQ(send("file: save_image"), "ok") << c_->client->err();
  const std::string lines = qtest::read_file(log);
  EXPECT_EQ(lines.substr(lines.find('\n') + 1), odd + ".tga\n");
  EXPECT_TRUE(exists(odd + ".tga"));

  // A printer command that cannot run is said, and the line fails: the
  // shell's "not found" alone would go unseen.
  ASSERT_EQ(send("file: image_printer_command qvn-no-such-printer"), "ok");
  EXPECT_NE(send("file: save_image"), "ok");
  EXPECT_NE(c_->client->err().find(
                "The printer command \"qvn-no-such-printer\" was not found: nothing was printed."),
            std::string::npos)
      << c_->client->err();
  ASSERT_EQ(send("file: image_printer_command " + script), "ok");

  // A save that fails prints nothing: a movie whose directory is missing.
  ASSERT_EQ(send("file: image_format avi"), "ok");
  ASSERT_EQ(send("file: image_file " + files_->file("missing/movie")), "ok");
  EXPECT_NE(send("file: save_image"), "ok");
  EXPECT_EQ(qtest::read_file(log), lines);
}

// The box of the pixels unlike the picture's lower-left corner (the
// background): left, right, bottom and top margins; false when every pixel
// is like it.
bool drawn_margins(const qtest::Pixels &p, int margins[4]) {
  const unsigned char *bg = p.at(0, p.h - 1);
  int x0 = p.w, x1 = -1, y0 = p.h, y1 = -1;
  for (int y = 0; y < p.h; y++)
    for (int x = 0; x < p.w; x++) {
      const unsigned char *c = p.at(x, y);
      if (c[0] == bg[0] && c[1] == bg[1] && c[2] == bg[2]) continue;
      x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
  if (x1 < 0) return false;
  margins[0] = x0, margins[1] = p.w - 1 - x1, margins[2] = p.h - 1 - y1, margins[3] = y0;
  return true;
}

// The main window's shell (the largest top-level window shown) made
// smaller by dw x dh pixels; true when the X server took the request.
bool shrink_main_window(const std::string &display, int dw, int dh) {
  Display *dpy = XOpenDisplay(display.c_str());
  if (!dpy) return false;
  Window root, parent, *children = nullptr, top = 0;
  unsigned int n = 0;
  int area = 0, w = 0, h = 0;
  if (XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &children, &n))
    for (unsigned int i = 0; i < n; i++) {
      XWindowAttributes a;
      if (XGetWindowAttributes(dpy, children[i], &a) && a.map_state == IsViewable &&
          a.width * a.height > area)
        top = children[i], area = a.width * a.height, w = a.width, h = a.height;
    }
  if (children) XFree(children);
  if (top) XResizeWindow(dpy, top, (unsigned)(w - dw), (unsigned)(h - dh));
  XSync(dpy, False);
  XCloseDisplay(dpy);
  return top != 0;
}

// Saves one after another follow what they are to show: two saves in a
// row each hold the screen's picture; a user-defined size gives pictures
// of that size, alike when the size is asked twice, the model centred in
// each (a window that kept an earlier size or layout draws it off centre
// or cut); the normal window after them is the screen again; and once the
// main window is made smaller, a save has the graphics area's new size and
// picture.
TEST_F(ImageSaveModel, SavesInARowFollowTheSaveSizeAndTheWindow) {
  const qtest::Pixels screen = shot("screen");
  ASSERT_TRUE(screen.ok());
  auto saved = [&](const std::string &name) {
    EXPECT_EQ(save("tiff", files_->file(name)), "ok") << c_->client->err();
    return qtest::read_pixels(files_->file(name) + ".tif");
  };
  // Two saves in a row, each the picture shown (image_diff is -1 for
  // another size).
  auto twice_as_shown = [&](const qtest::Pixels &shown, const std::string &name) {
    for (const std::string &n : {name, name + "_again"})
      EXPECT_EQ(image_diff(shown, saved(n), 0), 0) << n;
  };
  twice_as_shown(screen, "first");

  ASSERT_EQ(send("file: image_window_size user_defined"), "ok");
  struct Size {
    int w, h;
    const char *name;
  } sizes[] = {{300, 200, "wide"}, {300, 200, "wide_again"}, {240, 320, "tall"}, {420, 260, "wider"}};
  qtest::Pixels wide;
  for (const Size &z : sizes) {
    ASSERT_EQ(send("file: image_window_xy " + std::to_string(z.w) + " " + std::to_string(z.h)), "ok");
    const qtest::Pixels p = saved(z.name);
    ASSERT_TRUE(p.ok()) << z.name;
    ASSERT_EQ(p.w, z.w) << z.name;
    ASSERT_EQ(p.h, z.h) << z.name;
    int m[4];
    ASSERT_TRUE(drawn_margins(p, m)) << z.name << ": the model is drawn";
    EXPECT_GT(std::min({m[0], m[1], m[2], m[3]}), 0) << z.name << ": the whole model is inside";
    EXPECT_LE(std::abs(m[0] - m[1]), 2 + z.w / 16) << z.name << ": centred across";
    EXPECT_LE(std::abs(m[2] - m[3]), 2 + z.h / 16) << z.name << ": centred up and down";
    if (z.name == std::string("wide")) wide = p;
    if (z.name == std::string("wide_again")) {
      EXPECT_EQ(image_diff(wide, p, 0), 0);
    }
  }
  ASSERT_EQ(send("file: image_window_size normal"), "ok");
  twice_as_shown(screen, "normal");  // after the user-defined ones

  // The main window made smaller: its graphics area follows once the
  // client has handled the resize (it handles X events between lines).
  int x = 0, y = 0, w0 = 0, h0 = 0, w = 0, h = 0;
  ASSERT_TRUE(qtest::graphics_window_rect(c_->xvfb.display(), &x, &y, &w0, &h0));
  ASSERT_TRUE(shrink_main_window(c_->xvfb.display(), 120, 90));
  // The client draws the smaller area: looked at again on each drawing.
  qtest::wait_for_screen(c_->xvfb.display(), [&] {
    return qtest::graphics_window_rect(c_->xvfb.display(), &x, &y, &w, &h) && (w != w0 || h != h0);
  }, qtest::patient_ms(30000));
  ASSERT_LT(w * h, w0 * h0) << "the graphics area is smaller";
  const qtest::Pixels smaller = shot("smaller");
  ASSERT_TRUE(smaller.ok());
  ASSERT_EQ(smaller.w, w);
  twice_as_shown(smaller, "resized");
}

uint32_t le32(const std::string &s, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; i--) v = v << 8 | (unsigned char)s[at + i];
  return v;
}

// An EPS with a preview of a 200 x 100 window: the header C5 D0 D3 C6 with
// its little-endian offsets, the PostScript text from byte 32, and a TIFF
// of 15216 bytes that tiffinfo reads and that holds every second pixel of
// the window; Ghostscript renders the page.  A move/draw page of the
// normal window carries a preview of half the window's size.
TEST_F(ImageSaveModel, AnEpsWithPreviewCarriesATiffOfTheWindow) {
  const std::string win = files_->file("win"), prev = files_->file("prev");
  for (const std::string &line :
       {std::string("file: image_window_size user_defined"), std::string("file: image_window_xy 200 100"),
        std::string("file: image_postscript_type image_pixels"), std::string("file: image_encapsulated ON"),
        std::string("file: image_postscript_prev ON")})
    ASSERT_EQ(send(line), "ok") << line;
  ASSERT_EQ(save("tiff", win), "ok") << c_->client->err();
  ASSERT_EQ(save("postscript", prev), "ok") << c_->client->err();
  const std::string f = qtest::read_file(prev + ".eps");
  ASSERT_GT(f.size(), 32u);
  EXPECT_EQ(f.substr(0, 4), "\xC5\xD0\xD3\xC6");
  const uint32_t ps_length = le32(f, 8), tiff_start = le32(f, 20), tiff_length = le32(f, 24);
  EXPECT_EQ(le32(f, 4), 32u);
  EXPECT_EQ(tiff_length, 15216u);
  EXPECT_EQ(tiff_start, 32 + ps_length);
  ASSERT_EQ(f.size(), (size_t)tiff_start + tiff_length);
  EXPECT_EQ(f.substr(32, 24), "%!PS-Adobe-3.0 EPSF-3.0\n");

  const std::string tif = files_->file("prev_section.tif");
  qtest::write_file(tif, f.substr(tiff_start));
  const qtest::RunResult info = qtest::run_program({"/usr/bin/tiffinfo", tif});
  EXPECT_EQ(info.status, 0) << info.err;
  EXPECT_NE(info.out.find("Image Width: 100 Image Length: 50"), std::string::npos) << info.out;
  const qtest::Pixels window = qtest::read_pixels(win + ".tif"), preview = qtest::read_pixels(tif);
  ASSERT_EQ(window.w, 200);
  ASSERT_EQ(window.h, 100);
  ASSERT_EQ(preview.w, 100);
  ASSERT_EQ(preview.h, 50);
  long differ = 0;
  for (int r = 0; r < 50; r++)
    for (int i = 0; i < 100; i++)
      for (int k = 0; k < 3; k++) differ += preview.at(i, r)[k] != window.at(2 * i, 1 + 2 * r)[k];
  EXPECT_EQ(differ, 0) << "every second pixel of every second row, from the bottom row";

  std::string err;
  const qtest::Ppm page = qtest::gs_render(prev + ".eps", files_->file("prev.ppm"), "72", {"-dEPSCrop"}, &err);
  ASSERT_GT(page.w, 0) << err;
  long inked = 0;
  for (unsigned char b : page.rgb) inked += b < 250;
  EXPECT_GT(inked, 0) << "the page shows the picture";

  // Move/draw on the normal window: the preview has half its size.
  const qtest::Pixels screen = shot("screen");
  ASSERT_TRUE(screen.ok());
  for (const std::string &line :
       {std::string("file: image_window_size normal"), std::string("file: image_postscript_type move_draw")})
    ASSERT_EQ(send(line), "ok") << line;
  ASSERT_EQ(save("postscript", files_->file("vector")), "ok") << c_->client->err();
  const std::string v = qtest::read_file(files_->file("vector.eps"));
  ASSERT_GT(v.size(), 32u);
  EXPECT_EQ(v.substr(0, 4), "\xC5\xD0\xD3\xC6");
  EXPECT_EQ(le32(v, 24), (uint32_t)((screen.w / 2) * (screen.h / 2) * 3 + 216));
  EXPECT_EQ(v.size(), (size_t)le32(v, 20) + le32(v, 24));
}

// Pixels of the magenta the annotation text is drawn in, allowing for a
// lossy coding's blur and a page's anti-aliasing.
long magenta_pixels(const qtest::Pixels &p) {
  long n = 0;
  for (int y = 0; y < p.h; y++)
    for (int x = 0; x < p.w; x++) {
      const unsigned char *c = p.at(x, y);
      n += c[0] > 170 && c[1] < 100 && c[2] > 170;
    }
  return n;
}

qtest::Pixels as_pixels(const qtest::Ppm &page) {
  qtest::Pixels p;
  p.w = page.w, p.h = page.h, p.rgb = page.rgb;
  return p;
}

// The annotation text the screen shows is in every kind of picture saved or
// printed: each row of the program's format table (read back by
// ImageMagick, ffmpeg or the client's own movie reader), and the four
// PostScript pictures: the image page and its EPS preview, the vector page
// and its preview (rendered by Ghostscript; the previews' TIFF sections read
// by ImageMagick); the CGM and HP-GL/2 pages, which no tool here draws,
// draw lines in the text's colour.  MPEG needs the recording encoder (its own test below
// hands it the screen's frame) and PCL pages are black ink on paper.
TEST_F(ImageSaveModel, EveryKindOfSavedPictureShowsTheAnnotationText) {
  for (const char *line : {"text: new_text ANNOTATED", "text: select_begin", "0", "text: select_end",
                           "text: rgb 1 0 1", "text: size 40"})
    ASSERT_EQ(send(line), "ok") << line;
  const qtest::Pixels screen = shot("annotated");
  ASSERT_TRUE(screen.ok());
  const long shown = magenta_pixels(screen);
  ASSERT_GT(shown, 50) << "the screen shows the text";

  struct Kind {
    int code;
    const char *word, *ext;
    const char *left_out;  // why it is not walked, or null
  } kinds[] = {
      {1, "pict", ".pct", nullptr},     {8, "jpeg", ".jpg", nullptr},
      {9, "tiff", ".tif", nullptr},     {4, "sgi_rgb", ".rgb", nullptr},
      {3, "targa", ".tga", nullptr},    {12, "avi", ".avi", nullptr},
      {10, "sprolix", ".sqv", nullptr}, {0, "postscript", ".eps", nullptr},
      {11, "mpeg", ".mpg", "needs the recording encoder"},
      {2, "pcl", ".pcl", "black ink on paper"},
      {5, "cgm", ".cgm", nullptr},      {7, "hpgl", ".hpgl", nullptr},
  };
  auto kind_of = [&](int code) -> const Kind * {
    for (const Kind &k : kinds)
      if (k.code == code) return &k;
    return nullptr;
  };
  auto check = [&](const std::string &what, const qtest::Pixels &p, double scale) {
    ASSERT_TRUE(p.ok()) << what;
    EXPECT_GT(magenta_pixels(p), (long)(shown * scale * 0.5)) << what << " lacks the text";
  };
  for (const char *line : {"file: image_encapsulated ON", "file: image_postscript_prev ON"})
    ASSERT_EQ(send(line), "ok") << line;
  for (int i = 0; Bkupimg_tbl[i].name[0]; i++) {
    const Kind *k = kind_of(Bkupimg_tbl[i].code);
    ASSERT_NE(k, nullptr) << Bkupimg_tbl[i].name << " is not walked";
    if (k->left_out) continue;
    SCOPED_TRACE(k->word);
    if (k->code != 0) {
      const std::string prefix = files_->file(std::string("kind_") + k->word);
      ASSERT_EQ(save(k->word, prefix), "ok") << c_->client->err();
      std::string file = prefix + k->ext;
      if (k->code == 5 || k->code == 7) {  // no tool here draws these: the text's strokes
        const std::string magenta = k->code == 5 ? "LineColr 255 0 255;" : "PC8,255,0,255";
        EXPECT_NE(qtest::read_file(file).find(magenta), std::string::npos) << "no text drawn";
        continue;
      }
      if (k->code == 10) {
        SQVMovieType *sqv = sqv_movie_open_file(file.c_str());
        ASSERT_NE(sqv, nullptr) << SQVMovieErrorString;
        SQVImageType *image = sqv_movie_alloc_image(screen.w, screen.h);
        ASSERT_EQ(sqv_movie_get_image(sqv, image, 0, 0), 0) << SQVMovieErrorString;
        qtest::Pixels frame;
        frame.w = screen.w, frame.h = screen.h;
        frame.rgb.assign(image->pixels, image->pixels + 3 * (size_t)screen.w * screen.h);
        sqv_movie_free_image(image);
        sqv_movie_close_file(sqv);
        check(k->word, frame, 1.0);
        continue;
      }
      if (k->code == 3 || k->code == 12) {  // ffmpeg decodes these
        qtest::run_program({"/usr/bin/ffmpeg", "-nostdin", "-v", "error", "-y", "-i", file,
                            "-frames:v", "1", prefix + "_decoded.png"});
        file = prefix + "_decoded.png";
      }
      check(k->word, qtest::read_pixels(file), 1.0);
      continue;
    }
    // The two PostScript types, each a page and its preview.  The page at
    // 72 dots an inch on letter paper is about the window's size.
    for (const char *type : {"image_pixels", "move_draw"}) {
      ASSERT_EQ(send(std::string("file: image_postscript_type ") + type), "ok");
      const std::string page = files_->file(std::string("kind_") + type);
      ASSERT_EQ(save("postscript", page), "ok") << c_->client->err();
      const std::string f = qtest::read_file(page + ".eps");
      ASSERT_GT(f.size(), 32u);
      const std::string tif = page + "_preview.tif";
      qtest::write_file(tif, f.substr(le32(f, 20)));
      check(std::string(type) + " preview", qtest::read_pixels(tif), 0.25);
      std::string err;
      const qtest::Ppm printed = qtest::gs_render(page + ".eps", page + ".ppm", "72", {"-dEPSCrop"}, &err);
      ASSERT_GT(printed.w, 0) << err;
      const double scale = (double)printed.w * printed.h / ((double)screen.w * screen.h);
      check(std::string(type) + " page", as_pixels(printed), scale);
    }
  }
}

// Lines typed where a person would use the dialog: "image_encapsulated
// OFF" also ends the preview, as the dialog's toggle does, so the page saved
// next is plain PostScript that begins with its text and that Ghostscript
// prints; a preview asked for without encapsulation is refused (the
// dialog's preview toggle cannot be set then); and "file:
// save_geometric_entities" writes the geometry that its "savegeom:" twin
// writes, the one answered ok having done its work.
TEST_F(ImageSaveModel, ImageLinesDoWhatTheirDialogTogglesDo) {
  for (const char *line : {"file: image_postscript_type image_pixels", "file: image_encapsulated ON",
                           "file: image_postscript_prev ON", "file: image_encapsulated OFF"})
    ASSERT_EQ(send(line), "ok") << line;
  const std::string plain = files_->file("plain");
  ASSERT_EQ(save("postscript", plain), "ok") << c_->client->err();
  const std::string page = qtest::read_file(plain + ".ps");
  ASSERT_GT(page.size(), 4u);
  EXPECT_EQ(page.substr(0, 4), "%!PS") << "the page begins with a binary header";
  std::string err;
  const qtest::Ppm printed = qtest::gs_render(plain + ".ps", files_->file("plain.ppm"), "36", {}, &err);
  ASSERT_GT(printed.w, 0) << err;
  long inked = 0;
  for (unsigned char b : printed.rgb) inked += b < 250;
  EXPECT_GT(inked, 0) << "the page prints the picture";

  EXPECT_EQ(send("file: image_postscript_prev ON"), "ERROR");
  EXPECT_NE(c_->client->err().find("A preview is written only on an Encapsulated"),
            std::string::npos)
      << c_->client->err();
  ASSERT_EQ(save("postscript", files_->file("still_plain")), "ok") << c_->client->err();
  EXPECT_EQ(qtest::read_file(files_->file("still_plain") + ".ps").substr(0, 4), "%!PS");

  ASSERT_EQ(send("savegeom: format vrml"), "ok");
  const std::string by_file = files_->file("by_file"), by_savegeom = files_->file("by_savegeom");
  ASSERT_EQ(send("file: save_geometric_entities " + by_file), "ok") << c_->client->err();
  ASSERT_EQ(send("savegeom: save_geometric_entities " + by_savegeom), "ok") << c_->client->err();
  const std::string scene = qtest::read_file(by_file + ".wrl");
  EXPECT_NE(scene.find("#VRML V2.0"), std::string::npos) << "no scene written by the file: line";
  // The same scene, past the heading that names the file and the time.
  const std::string twin = qtest::read_file(by_savegeom + ".wrl");
  const size_t from = scene.find("Background {");
  ASSERT_NE(from, std::string::npos);
  EXPECT_EQ(scene.substr(from), twin.substr(std::min(twin.size(), twin.find("Background {"))));
}

// The Save Scenario dialog, opened from the File menu with its mnemonics,
// lies over the graphics area and is in no PostScript picture: an EPS image
// page and the previews of both kinds of page hold the window as the
// raster saves do, rendered, not read from the screen.  The preview, read by tiffinfo, is
// every second pixel of the TIFF saved beside it; the image page drawn by
// Ghostscript and scaled to the window's size is the TIFF block by block.
TEST_F(ImageSaveModel, AWindowOverTheGraphicsAreaIsInNoPostScriptPicture) {
  const qtest::Pixels screen = shot("screen");
  ASSERT_TRUE(screen.ok());
  const std::string display = c_->xvfb.display();
  int gx = 0, gy = 0, gw = 0, gh = 0;
  ASSERT_TRUE(qtest::graphics_window_rect(display, &gx, &gy, &gw, &gh));
  // File > Save > Scenario..., by the menu's mnemonics.
  const std::string main_window = qtest::shown_window(display, "Quivane");
  ASSERT_FALSE(main_window.empty());
  ASSERT_TRUE(qtest::menu_row_by_mnemonic(display, main_window, 20, 10, "b"));
  ASSERT_TRUE(qtest::xdotool_on(display, {"key", "s"}));
  const std::string dialog = qtest::shown_window(display, "Save Scenario");
  ASSERT_FALSE(dialog.empty()) << "no Save Scenario dialog";
  // The dialog lies over the graphics area.
  Display *dpy = XOpenDisplay(display.c_str());
  ASSERT_NE(dpy, nullptr);
  XWindowAttributes wa;
  int dx = 0, dy = 0;
  Window child;
  const Window dialog_window = (Window)std::stoul(dialog);
  const bool placed = XGetWindowAttributes(dpy, dialog_window, &wa) &&
                      XTranslateCoordinates(dpy, dialog_window, wa.root, 0, 0, &dx, &dy, &child);
  XCloseDisplay(dpy);
  ASSERT_TRUE(placed);
  ASSERT_TRUE(dx < gx + gw && dx + wa.width > gx && dy < gy + gh && dy + wa.height > gy)
      << "the dialog is not over the graphics area";

  for (const std::string &line :
       {std::string("file: image_encapsulated ON"), std::string("file: image_postscript_prev ON")})
    ASSERT_EQ(send(line), "ok") << line;
  const std::string raster = files_->file("raster");
  ASSERT_EQ(save("tiff", raster), "ok") << c_->client->err();
  const qtest::Pixels window = qtest::read_pixels(raster + ".tif");
  ASSERT_EQ(image_diff(screen, window, 0), 0) << "the TIFF is not the picture";

  for (const char *type : {"image_pixels", "move_draw"}) {
    SCOPED_TRACE(type);
    ASSERT_EQ(send(std::string("file: image_postscript_type ") + type), "ok");
    const std::string page = files_->file(type);
    ASSERT_EQ(save("postscript", page), "ok") << c_->client->err();
    const std::string f = qtest::read_file(page + ".eps");
    ASSERT_GT(f.size(), 32u);
    ASSERT_EQ(f.substr(0, 4), "\xC5\xD0\xD3\xC6");
    const std::string tif = page + "_preview.tif";
    qtest::write_file(tif, f.substr(le32(f, 20)));
    const qtest::RunResult info = qtest::run_program({"/usr/bin/tiffinfo", tif});
    EXPECT_EQ(info.status, 0) << info.err;
    const qtest::Pixels preview = qtest::read_pixels(tif);
    ASSERT_EQ(preview.w, window.w / 2);
    ASSERT_EQ(preview.h, window.h / 2);
    long differ = 0;
    for (int r = 0; r < preview.h; r++)
      for (int i = 0; i < preview.w; i++)
        for (int k = 0; k < 3; k++)
          differ += preview.at(i, r)[k] != window.at(2 * i, window.h - 1 - 2 * (preview.h - 1 - r))[k];
    EXPECT_EQ(differ, 0) << "the preview is not every second pixel of the picture";
    if (std::string(type) != "image_pixels") continue;
    std::string err;
    qtest::gs_render(page + ".eps", page + ".ppm", "72", {"-dEPSCrop"}, &err);
    const qtest::RunResult scaled = qtest::run_program(
        {"/usr/bin/convert", page + ".ppm", "-strip", "-resize",
         std::to_string(window.w) + "x" + std::to_string(window.h) + "!", page + "_scaled.png"});
    ASSERT_EQ(scaled.status, 0) << err << scaled.err;
    const qtest::Pixels printed = qtest::read_pixels(page + "_scaled.png");
    ASSERT_EQ(printed.w, window.w) << err;
    ASSERT_EQ(printed.h, window.h);
    EXPECT_EQ(qtest::blocks_off(printed, window, 16, 24), 0) << "the image page is not the picture";
  }
}

// Two parts that share a face, each drawn in its own colour: the edges of
// the face lie at one depth in both parts, so which colour shows there
// depends on how the window's depth test takes a tie.
class ImageSaveSharedFace : public ImageSaveModel {
 protected:
  std::string model_file() const override { return "/vtk/shared_face.vtk"; }
};

// The one-frame movies are drawn in a window of their own: each frame,
// read back by the movie's own reader or by ffmpeg, is the screen's picture
// to the pixel, the shared edges in the colour the screen shows them in.
TEST_F(ImageSaveSharedFace, MoviesOfPartsSharingAFaceHoldTheScreensPicture) {
  ASSERT_EQ(send("view_transf: rotate 30 20 0"), "ok");
  const qtest::Pixels screen = shot("screen");
  ASSERT_TRUE(screen.ok());
  for (const char *format : {"sprolix", "avi"}) {
    SCOPED_TRACE(format);
    const std::string prefix = files_->file(std::string("movie_") + format);
    ASSERT_EQ(save(format, prefix), "ok") << c_->client->err();
    qtest::Pixels frame;
    if (format == std::string("avi")) {
      const std::string png = files_->file("avi_frame.png");
      qtest::run_program(
          {"/usr/bin/ffmpeg", "-nostdin", "-v", "error", "-y", "-i", prefix + ".avi", "-frames:v", "1", png});
      frame = qtest::read_pixels(png);
    } else {
      SQVMovieType *sqv = sqv_movie_open_file((prefix + ".sqv").c_str());
      ASSERT_NE(sqv, nullptr) << SQVMovieErrorString;
      SQVImageType *image = sqv_movie_alloc_image(screen.w, screen.h);
      ASSERT_EQ(sqv_movie_get_image(sqv, image, 0, 0), 0) << SQVMovieErrorString;
      frame.w = screen.w, frame.h = screen.h;
      frame.rgb.resize((size_t)screen.w * screen.h * 3);
      for (int y = 0; y < screen.h; y++)  // the movie's rows from the bottom up
        std::copy_n(image->pixels + (size_t)(screen.h - 1 - y) * screen.w * 3, screen.w * 3,
                    frame.rgb.begin() + (size_t)y * screen.w * 3);
      sqv_movie_free_image(image);
      sqv_movie_close_file(sqv);
    }
    EXPECT_EQ(image_diff(screen, frame, 0), 0);
  }
}

// The client in an installation whose MPEG encoder records what it gets.
class ImageSaveEncoder : public ImageSaveModel {
 protected:
  std::string home_dir() const override {
    namespace fs = std::filesystem;
    const fs::path from = qtest::source_home(), to = install_.path();
    fs::create_directory(to / "bin");
    for (const fs::directory_entry &e : fs::directory_iterator(from))
      if (e.path().filename() != "bin") fs::create_symlink(e.path(), to / e.path().filename());
    for (const fs::directory_entry &e : fs::directory_iterator(from / "bin"))
      if (e.path().filename() != "mpeg_encode")
        fs::create_symlink(e.path(), to / "bin" / e.path().filename());
    qtest::write_file((to / "bin" / "mpeg_encode").string(), qtest::recording_encoder_script());
    fs::permissions(to / "bin" / "mpeg_encode", fs::perms::owner_all);
    return to.string();
  }
  qtest::TempDir install_{"qinstall"};
};

TEST_F(ImageSaveEncoder, AnMpegSaveHandsTheEncoderOneFrameOfTheScreen) {
  const qtest::Pixels screen = shot("screen");
  ASSERT_TRUE(screen.ok());
  ASSERT_EQ(save("mpeg", files_->file("film")), "ok") << c_->client->err();
  // The program, "-pipe", the pipe it answers on, the pipe it reads, and the
  // parameter file in the user's directory.
  std::vector<std::string> argv;
  std::istringstream lines(qtest::read_file(install_.file("argv")));
  for (std::string l; std::getline(lines, l);) argv.push_back(l);
  ASSERT_EQ(argv.size(), 5u);
  EXPECT_EQ(argv[0], install_.file("bin/mpeg_encode"));
  EXPECT_EQ(argv[1], "-pipe");
  EXPECT_NE(argv[2].find("/mpeg_"), std::string::npos) << argv[2];
  EXPECT_NE(argv[3].find("/mpeg_"), std::string::npos) << argv[3];
  EXPECT_NE(argv[2], argv[3]);
  EXPECT_EQ(argv[4], c_->home.file(".quivane7/tmp_mpeg.param"));
  // (the encoder writes beside the movie; the client puts its file in place)
  EXPECT_NE(qtest::read_file(install_.file("param")).find("SIZE " + std::to_string(screen.w) + "x" +
                                                         std::to_string(screen.h) + "\nOUTPUT " +
                                                         files_->file("film") + ".mpg."),
            std::string::npos);
  EXPECT_EQ(qtest::read_file(files_->file("film") + ".mpg"), "recorded movie\n");
  const std::string frames = qtest::read_file(install_.file("frames"));
  ASSERT_EQ(frames.size(), 3u * screen.w * screen.h) << "one frame";
  long differ = 0;
  for (int y = 0; y < screen.h; y++)
    for (int x = 0; x < screen.w; x++)
      for (int k = 0; k < 3; k++)
        differ += (unsigned char)frames[((size_t)y * screen.w + x) * 3 + k] !=
                  screen.at(x, screen.h - 1 - y)[k];
  EXPECT_EQ(differ, 0) << "the screen's picture, bottom row first";
}

// A user-defined window wider than the widest picture on a screen that
// holds it: the save fails with the width message and writes nothing, and
// the next save of the normal window works.
TEST(ImageSaveWideScreen, AWindowWiderThan8192PixelsIsRefused) {
  qtest::DrivenClient c({}, qtest::source_home(), 8400, 480);
  ASSERT_TRUE(c.xvfb.ok());
  ASSERT_EQ(c.connect_driver(), "Hello Command Driver") << c.client->err();
  qtest::TempDir files("qwide");
  const std::string prefix = files.file("wide");
  ASSERT_EQ(c.driver.send("file: image_format sgi_rgb", 30000), "ok");
  ASSERT_EQ(c.driver.send("file: image_file " + files.file("before"), 30000), "ok");
  ASSERT_EQ(c.driver.send("file: save_image", 60000), "ok") << c.client->err();
  const qtest::Pixels before = qtest::read_pixels(files.file("before.rgb"));
  ASSERT_TRUE(before.ok());
  for (const std::string &line :
       {"file: image_file " + prefix, std::string("file: image_window_size user_defined"),
        std::string("file: image_window_xy 8300 400")})
    ASSERT_EQ(c.driver.send(line, 30000), "ok") << line;
  EXPECT_NE(c.driver.send("file: save_image", 60000), "ok");
  EXPECT_TRUE(c.client->wait_for_err("E>glsaveimg:  xsize(8300) > MAXIMAGEWIDTH(8192)",
                                     std::chrono::seconds(10)))
      << c.client->err();
  EXPECT_FALSE(exists(prefix + ".rgb"));
  ASSERT_EQ(c.driver.send("file: image_window_size normal", 30000), "ok");
  ASSERT_EQ(c.driver.send("file: save_image", 60000), "ok") << c.client->err();
  const qtest::Pixels saved = qtest::read_pixels(prefix + ".rgb");
  EXPECT_EQ(saved.w, before.w) << "the graphics window is back at its size";
  EXPECT_EQ(saved.h, before.h);
  EXPECT_TRUE(c.driver.send_only("quit"));
  EXPECT_EQ(c.client->wait_exit(std::chrono::seconds(30)), 0) << c.client->err();
}

}  // namespace
