// Every line that restores or loads a file a person names, from the command
// tables (a keyword of a file name that is "load" or begins with
// "restore"), in a driven client serving the mixed model: each is fed a
// file of zero bytes, a real file of its kind (made by the program's own
// save) cut at 10 %, 50 % and 90 % of its length, and a sparse file of
// 2 GiB.  Each answers ERROR within 2 s (times the patience), and nothing
// changed: the settings a context saves (the context file and its view,
// palette and keyframe companions) are the same bytes as before, and the
// graphics area shows the same picture.  A file is read and checked whole
// before any of it is applied.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "app/app_init.h"
#include "client/cmd_tables.h"
#include "flipbook_pages.h"
#include "harness.h"
#include "model_client.h"
#include "save_targets.h"
#include "screenshot.h"

namespace {

// The restoring lines of the command tables of this process, as the client
// has them: "category: keyword".
std::vector<std::string> restoring_lines() {
  app_init();
  std::vector<std::string> out;
  for (int k = 0; k < CMD_NCATEGORIES; k++) {
    const Cmd_category_rec &cat = Cmds_cat[k];
    for (const Cmd_keyword_rec *kw = cat.keywords; kw && kw->keyword[0]; kw++) {
      const std::string word = kw->keyword;
      if (kw->type == 's' && !kw->options && (word == "load" || word.rfind("restore", 0) == 0))
        out.push_back(std::string(cat.name) + " " + word);
    }
  }
  return out;
}

// How a real file of a restoring line's kind is made.  setup runs first
// and its state stays while the line is fed its files; save is the line
// whose parameter names the file to write ("" when the program has no save
// of the kind: the file is given); change then moves the state away from
// the file's (a file applied in part would show); undo runs after.
struct Kind_of_file {
  std::vector<std::string> setup;
  std::string save;
  std::vector<std::string> change;
  std::vector<std::string> undo;
};

// A curve of 40 points, loaded to be saved by the program.
std::string curve_text() {
  std::string t = "1\nrestore sweep\nx\ny\n1\n40\n";
  for (int i = 0; i < 40; i++) t += std::to_string(i) + ".25 " + std::to_string(i * i) + ".5\n";
  return t;
}

const std::map<std::string, Kind_of_file> &kinds() {
  const std::string turn = "view_transf: rotate 0 45 0";
  static const std::map<std::string, Kind_of_file> k = {
      {"view_transf: restore_view", {{}, "view_transf: save_view", {turn}, {}}},
      {"anim_keyframe: restore",
       {{"anim_keyframe: keyframing ON", "anim_keyframe: create_keyframe",
         "view_transf: rotate 0 30 0", "anim_keyframe: create_keyframe"},
        "anim_keyframe: save",
        {turn, "anim_keyframe: create_keyframe"},
        {"anim_keyframe: keyframing OFF"}}},
      // Two palettes: a file applied in part would change the first.
      {"function: restore",
       {{"variables: activate temperature", "variables: activate pressure"},
        "function: save_all",
        {"function: palette temperature", "function: modify_begin", "function: type banded",
         "function: modify_end", "function: palette pressure", "function: modify_begin",
         "function: type banded", "function: modify_end"},
        {}}},
      {"curve: load",
       {{"curve: load $CURVE", "curve: select_begin", " 0", "curve: select_end"},
        "curve: save xy_data",
        {},
        {}}},
      {"file: restore_context", {{}, "file: save_context", {turn}, {}}},
      {"file: restore_full_backup", {{}, "file: save_full_backup", {turn}, {}}},
      // No line of the program writes a pages file: the file is made here.
      {"anim_flipbook: restore_images", {{}, "", {turn}, {}}},
  };
  return k;
}

// What the sweep walks of the tables' restoring lines, or why not.
const std::map<std::string, std::string> &walked() {
  static const std::map<std::string, std::string> w = [] {
    std::map<std::string, std::string> m;
    for (const auto &k : kinds())
      m[k.first] = k.second.save.empty() ? "a pages file written by the test"
                                         : "a file of \"" + k.second.save + "\"";
    m["plot: restore"] = "not walked: the line is refused whatever it names, no file is read";
    return m;
  }();
  return w;
}

std::string with_curve(std::string line, const std::string &curve) {
  const size_t at = line.find("$CURVE");
  if (at != std::string::npos) line.replace(at, 6, curve);
  return line;
}

// The file kinds fed to each line: the name and the bytes (the 2 GiB file
// is made sparse below).  A cut at a line's end is moved one byte back
// into the line: a text file cut just after a line is a shorter file of
// whole lines, which a context takes as one trimmed by hand.
struct Fed {
  std::string name;
  std::string bytes;
  bool sparse = false;
};

std::vector<Fed> fed_files(const std::string &real) {
  std::vector<Fed> out = {{"zero bytes", ""}};
  for (int percent : {10, 50, 90}) {
    size_t cut = real.size() * (size_t)percent / 100;
    if (cut > 1 && real[cut - 1] == '\n') cut--;
    out.push_back({"cut at " + std::to_string(percent) + " %", real.substr(0, cut)});
  }
  out.push_back({"a sparse file of 2 GiB", "", true});
  return out;
}

class RestoreWhole : public qtest::ModelClientTest {
 protected:
  // The settings a context saves, as bytes: the file and its companions.
  std::string settings() {
    const std::string at = files_->file("state.ctx");
    EXPECT_EQ(send("file: save_context " + at), "ok") << c_->client->err();
    std::string all;
    for (const char *part : {"", "_view", "_palettes", "_keyf"})
      all += std::string("== ") + part + "\n" + qtest::read_file(at + part);
    return all;
  }
};

TEST_F(RestoreWhole, EveryRestoreRefusesWhatIsNotAWholeFileAndChangesNothing) {
  const std::vector<std::string> lines = restoring_lines();
  qtest::expect_all_walked(lines, walked(), "Restoring lines of the command tables:");
  const std::string curve = files_->file("fixture.xy");
  qtest::write_file(curve, curve_text());
  const long limit_ms = qtest::patient_ms(2000);
  int row = 0;
  for (const std::string &line : lines) {
    const auto kind = kinds().find(line);
    if (kind == kinds().end()) continue;
    SCOPED_TRACE(line);
    const Kind_of_file &k = kind->second;
    for (const std::string &l : k.setup)
      ASSERT_EQ(send(with_curve(l, curve)), "ok") << l << "\n" << c_->client->err();
    const std::string real_at = files_->file("real" + std::to_string(row));
    if (k.save.empty())
      qtest::write_file(real_at, qtest::two_pixel_pages());
    else
      ASSERT_EQ(send(k.save + " " + real_at), "ok") << c_->client->err();
    const std::string real = qtest::read_file(real_at);
    ASSERT_GT(real.size(), 20u) << "the save wrote no real file";
    // The line takes its real file whole; then the state moves away from it.
    ASSERT_EQ(send(line + " " + real_at), "ok") << c_->client->err();
    for (const std::string &l : k.change) ASSERT_EQ(send(l), "ok") << l << "\n" << c_->client->err();
    const std::string before = settings();
    const std::string before_shot = files_->file("before" + std::to_string(row) + ".ppm");
    ASSERT_TRUE(qtest::settled_graphics(*c_, before_shot).ok());
    for (const Fed &f : fed_files(real)) {
      SCOPED_TRACE(f.name);
      const std::string at = files_->file("fed" + std::to_string(row++));
      qtest::write_file(at, f.bytes);
      if (f.sparse) {
        ASSERT_EQ(truncate(at.c_str(), 2LL << 30), 0);
      }
      const auto t0 = std::chrono::steady_clock::now();
      const std::string answer = send(line + " " + at);
      const long took = (long)std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - t0)
                            .count();
      if (f.sparse) unlink(at.c_str());
      ASSERT_NE(answer, "<fail>") << "no answer: the client hangs";
      EXPECT_EQ(answer, "ERROR") << c_->client->err();
      EXPECT_LE(took, limit_ms) << "the refusal took " << took << " ms";
      EXPECT_TRUE(settings() == before) << "a setting changed";
      const std::string after_shot = files_->file("after" + std::to_string(row) + ".ppm");
      const qtest::Pixels shot = qtest::settled_graphics(*c_, after_shot);
      ASSERT_TRUE(shot.ok());
      EXPECT_LE(qtest::differing_pixels(before_shot, after_shot, 25), (long)shot.w * shot.h / 1000)
          << "the picture changed";
    }
    for (const std::string &l : k.undo) ASSERT_EQ(send(l), "ok") << l;
  }
}

}  // namespace
