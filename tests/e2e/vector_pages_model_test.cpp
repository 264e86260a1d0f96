// The graphics window of the mixed model, read by the real stand-in server,
// saved by the real client as a CGM metafile and as an HP-GL/2 page
// ("file: image_format cgm", "hpgl"): each file has its format's frame,
// written whole (nothing left beside it), and it holds every polygon the
// vector core made of the window, counted against the PostScript page the
// same core makes of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "client_proc.h"
#include "model_client.h"
#include "vek_recorder.h"

namespace {

long matching(const std::string &text, const std::regex &re) {
  long n = 0;
  for (const std::string &l : qtest::text_lines(text)) n += std::regex_match(l, re);
  return n;
}

// Polygons on a PostScript page: filled by the prolog's operators for 3,
// 4 and 5 corners, or as a path; the viewports' own fills are apart.
long ps_polygons(const std::string &page) {
  static const std::regex op("(-?[0-9]+ -?[0-9]+ ){3,5}[TQP]"), path("newpath .* closepath fill");
  return matching(page, op) + matching(page, path);
}
long ps_viewport_fills(const std::string &page) { return matching(page, std::regex("vpfill")); }
long cgm_polygons(const std::string &page) {
  return matching(page, std::regex("(Polygon|PolygonSet) .*;"));
}

class VectorPagesModel : public qtest::ModelClientTest {
 protected:
  // The window saved as format under name, with the colour subdivision on
  // or off: the file's text.
  std::string save(const std::string &format, const std::string &name, bool subdivide,
                   const char *ext) {
    const std::string prefix = files_->file(name);
    for (const std::string &line :
         {"file: image_format " + format, "file: image_file " + prefix,
          std::string("file: image_postscript_type move_draw"),
          std::string("file: image_encapsulated OFF"),
          std::string("file: image_postscript_subd ") + (subdivide ? "ON" : "OFF"),
          std::string("file: save_image")}) {
      const std::string answer = send(line);
      EXPECT_EQ(answer, "ok") << line << "\n" << c_->client->err();
      if (answer != "ok") return "";
    }
    return qtest::read_file(prefix + ext);
  }
};

TEST_F(VectorPagesModel, CgmAndHpglPagesHoldEveryPolygonOfTheWindow) {
  // Shaded, with the colour subdivision on, the CGM page is cut as finely
  // as the PostScript page (both in 1/7200 inch).
  ASSERT_EQ(send("view: hidden_surface ON"), "ok");
  const std::string ps = save("postscript", "smooth", true, ".ps");
  const std::string cgm = save("cgm", "smooth", true, ".cgm");
  ASSERT_FALSE(ps.empty());
  ASSERT_FALSE(cgm.empty());
  const long polygons = ps_polygons(ps);
  EXPECT_GT(polygons, 20) << "the model's faces";
  EXPECT_EQ(cgm_polygons(cgm) - ps_viewport_fills(ps), polygons);
  // The metafile's frame: one picture, every element ended.
  EXPECT_EQ(cgm.rfind("BegMF '';\nMFVersion 1;\nMFDesc '", 0), 0u) << cgm.substr(0, 80);
  EXPECT_NE(cgm.find("\nBegPic '';\nBegPicBody;\nTextPrec stroke;\n"), std::string::npos);
  ASSERT_GT(cgm.size(), 14u);
  EXPECT_EQ(cgm.substr(cgm.size() - 15), "EndPic;\nEndMF;\n");
  const std::regex element("[A-Za-z]+( .*)?;"), values("[0-9 ]+");
  for (const std::string &l : qtest::text_lines(cgm))
    ASSERT_TRUE(std::regex_match(l, element) || std::regex_match(l, values)) << l;

  // Without it, and in hidden-line mode (each face an outlined group), the
  // HP-GL/2 page (in plotter units) fills as many polygons as the
  // PostScript page and outlines each.
  ASSERT_EQ(send("view: hidden_line ON"), "ok");
  const std::string flat_ps = save("postscript", "flat", false, ".ps");
  const std::string hpgl = save("hpgl", "flat", false, ".hpgl");
  ASSERT_FALSE(hpgl.empty());
  const long flat = ps_polygons(flat_ps);
  EXPECT_GT(flat, 20);
  EXPECT_EQ(qtest::count_of(hpgl, "PM2FP\n"), flat);
  EXPECT_EQ(qtest::count_of(hpgl, "PM2FP\nEP\n") + qtest::count_of(hpgl, "PM2FP\nPC8,"), flat)
      << "each face outlined";
  const std::string head = "\033E\033%0B\nIN;WU;PP1;FT;\nLA1,1,2,5\nSS;\nRO0\nNP9;CR\n";
  EXPECT_EQ(hpgl.substr(0, head.size()), head);
  const std::string tail = "PU;\n\033%0A\033E\n";
  ASSERT_GT(hpgl.size(), tail.size());
  EXPECT_EQ(hpgl.substr(hpgl.size() - tail.size()), tail);
  EXPECT_EQ(qtest::count_of(hpgl, "\033"), 4) << "the PCL wrapper only";

  // Each page was written whole under its name, nothing left beside it.
  std::vector<std::string> pages;
  for (const auto &e : std::filesystem::directory_iterator(files_->path())) {
    const std::string n = e.path().filename().string();
    if (n.rfind("smooth", 0) == 0 || n.rfind("flat", 0) == 0) pages.push_back(n);
  }
  std::sort(pages.begin(), pages.end());
  EXPECT_EQ(pages, (std::vector<std::string>{"flat.hpgl", "flat.ps", "smooth.cgm", "smooth.ps"}));
}

}  // namespace
