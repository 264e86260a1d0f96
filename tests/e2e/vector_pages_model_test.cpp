// The graphics window of the mixed model, read by the real stand-in server,
// saved by the real client as a CGM metafile and as an HP-GL/2 page
// ("file: image_format cgm", "hpgl"): each file has its format's frame,
// written whole (nothing left beside it), and it holds every polygon the
// vector core made of the window, counted against the PostScript page the
// same core makes of it.  A window with animated particle traces is saved
// in every vector format, the traces' pieces on each page.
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
                   const char *ext, bool encapsulated = false) {
    const std::string prefix = files_->file(name);
    for (const std::string &line :
         {"file: image_format " + format, "file: image_file " + prefix,
          std::string("file: image_postscript_type move_draw"),
          std::string("file: image_encapsulated ") + (encapsulated ? "ON" : "OFF"),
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

// Animated traces are drawn onto every vector page after the parts, with
// the animation's own settings, their heads as outline balls (the scene is
// not shaded): each page with them on holds more lines than the same page
// with them off, and is written whole.
TEST_F(VectorPagesModel, AnimatedTracesAreDrawnOnEveryVectorPage) {
  for (const char *line :
       {"variables: activate velocity", "part: select_begin", " 1", "part: select_end",
        "ptrace: begin", "ptrace: variable velocity", "ptrace: animate ON",
        "ptrace: elt_rake 3 0.5 0.2 0.5 0.5 0.8 0.5", "ptrace: create",
        "anim_traces: line_width 5", "anim_traces: head_type sphere", "anim_traces: head_scale 0.2"})
    ASSERT_EQ(send(line), "ok") << line << "\n" << c_->client->err();
  const struct Page {
    const char *format, *ext;
    bool encapsulated;
    const char *line;  // a drawn line's element
    const char *end;   // the page's last text
  } pages[] = {{"cgm", ".cgm", false, "Line ", "EndMF;\n"},
               {"postscript", ".ps", false, " L\n", "%%EOF\n"},
               {"postscript", ".eps", true, " L\n", "%%EOF\n"},
               {"hpgl", ".hpgl", false, "PD", "\033E\n"}};
  for (const Page &p : pages) {
    SCOPED_TRACE(std::string(p.format) + p.ext);
    ASSERT_EQ(send("anim_traces: animate_traces ON"), "ok");
    // Frames drawn, so that the pieces have left their trace starts.
    for (int k = 0; k < 12; k++) ASSERT_EQ(send("view_transf: rotate 0 0 0"), "ok");
    const std::string on = save(p.format, std::string("on_") + p.format, false, p.ext, p.encapsulated);
    ASSERT_EQ(send("anim_traces: animate_traces OFF"), "ok");
    const std::string off =
        save(p.format, std::string("off_") + p.format, false, p.ext, p.encapsulated);
    ASSERT_FALSE(on.empty()) << c_->client->err();
    ASSERT_FALSE(off.empty());
    EXPECT_GT(qtest::count_of(on, p.line), qtest::count_of(off, p.line)) << "the traces' pieces";
    const std::string end = p.end;
    ASSERT_GT(on.size(), end.size());
    EXPECT_NE(on.rfind(end), std::string::npos);
  }
}

// "Animate" switched on for a trace part made without it puts the part in
// the trace animation: its pieces are on the page.
TEST_F(VectorPagesModel, AnimateSwitchedOnForAnExistingTraceAnimatesIt) {
  for (const char *line :
       {"variables: activate velocity", "part: select_begin", " 1", "part: select_end",
        "ptrace: begin", "ptrace: variable velocity", "ptrace: animate OFF",
        "ptrace: elt_rake 3 0.5 0.2 0.5 0.5 0.8 0.5", "ptrace: create", "part: select_begin", " 4",
        "part: select_end", "ptrace: animate ON", "anim_traces: line_width 5"})
    ASSERT_EQ(send(line), "ok") << line << "\n" << c_->client->err();
  ASSERT_EQ(send("anim_traces: animate_traces ON"), "ok");
  for (int k = 0; k < 12; k++) ASSERT_EQ(send("view_transf: rotate 0 0 0"), "ok");
  const std::string on = save("postscript", "on", false, ".ps");
  ASSERT_EQ(send("anim_traces: animate_traces OFF"), "ok");
  const std::string off = save("postscript", "off", false, ".ps");
  ASSERT_FALSE(on.empty());
  EXPECT_GT(qtest::count_of(on, " L\n"), qtest::count_of(off, " L\n")) << "the trace's pieces";
}

}  // namespace
