// Every save the client makes, each by its command line in one driven
// client (the real stand-in serving the mixed model), against every kind of
// target made in the test's own folder: a link to a file and a dangling
// link (the link stays, the file it names is written), a file of mode 0600
// (written, the mode kept), a FIFO, a link to a FIFO, a directory, a
// character device and a missing folder (refused and left as they were,
// the line answering ERROR with a message that says what the target is;
// nothing hangs).  The saves reached only from a dialog are walked in
// process through their dialogs (save_targets_dialog_test.cpp); that every
// writer in src/ goes through the shared safe-target helper is checked by
// tests/support/check_save_opens.sh.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "harness.h"
#include "model_client.h"
#include "save_targets.h"

namespace {

using qtest::SaveTarget;

// One kind of save: the lines that make something to save (sent once),
// the lines of one save into param (the last one is the save), and the file
// a save into param writes (the target is made there).
struct Save {
  const char *name;
  std::vector<std::string> setup;
  std::function<std::vector<std::string>(const std::string &param)> lines;
  std::function<std::string(const std::string &param)> written;
};

std::function<std::string(const std::string &)> plus(const std::string &suffix) {
  return [suffix](const std::string &p) { return p + suffix; };
}

std::function<std::vector<std::string>(const std::string &)> line(const std::string &head) {
  return [head](const std::string &p) { return std::vector<std::string>{head + " " + p}; };
}

// An image save in format, its file name set first.
std::function<std::vector<std::string>(const std::string &)> image(const std::string &format) {
  return [format](const std::string &p) {
    return std::vector<std::string>{"file: image_format " + format, "file: image_file " + p,
                                    "file: save_image"};
  };
}

class SaveTargets : public qtest::ModelClientTest {};

TEST_F(SaveTargets, EverySaveAgainstEveryKindOfTarget) {
  const std::string curve = files_->file("curve.xy");
  qtest::write_file(curve, "1\nsweep\nx\ny\n1\n3\n0 1\n1 2\n2 3\n");
  const std::vector<Save> saves = {
      {"image (SGI)", {}, image("sgi_rgb"), plus(".rgb")},
      {"image (TIFF)", {}, image("tiff"), plus(".tif")},
      {"movie (AVI)", {}, image("avi"), plus(".avi")},
      {"vector page (PostScript)",
       {"file: image_postscript_type move_draw"}, image("postscript"), plus(".ps")},
      {"context", {}, line("file: save_context"), plus("")},
      {"context's view companion", {}, line("file: save_context"), plus("_view")},
      {"context's palette companion", {}, line("file: save_context"), plus("_palettes")},
      {"full backup", {}, line("file: save_full_backup"), plus("")},
      {"scenario",
       {},
       line("file: save_scenario"),
       [](const std::string &p) { return p + "/" + p.substr(p.rfind('/') + 1) + ".gls"; }},
      {"probe listing", {}, line("query_interact: save"), plus("")},
      {"keyframe file",
       {"anim_keyframe: keyframing ON", "anim_keyframe: create_keyframe",
        "anim_keyframe: create_keyframe", "anim_keyframe: keyframing OFF"},
       line("anim_keyframe: save"),
       plus("")},
      {"VRML", {}, [](const std::string &p) {
         return std::vector<std::string>{"savegeom: format vrml",
                                         "savegeom: save_geometric_entities " + p};
       }, plus(".wrl")},
      {"OBJ", {}, line("test: wave"), plus(".obj")},
      {"curve",
       {"curve: load " + curve, "curve: select_begin", " 0", "curve: select_end"},
       line("curve: save xy_data"),
       plus("")},
      {"view", {}, line("view_transf: save_view"), plus("")},
      {"constants", {}, line("variables: save_all_constants"), plus("")},
      {"palette", {}, line("function: save_all"), plus("")},
  };

  std::vector<std::string> walked;
  int row = 0;
  for (const Save &s : saves) {
    for (const std::string &l : s.setup) ASSERT_EQ(send(l), "ok") << s.name << ": " << l << "\n" << c_->client->err();
    for (const SaveTarget &t : qtest::save_targets()) {
      SCOPED_TRACE(std::string(s.name) + " into " + t.name);
      const std::string folder = files_->file("s" + std::to_string(row++));
      ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
      // The save's parameter names a file in its own folder (or in a folder
      // that is not there); the target is made where it writes.
      const std::string base = t.missing_folder() ? folder + "/no-such-folder" : folder;
      const std::string param = base + "/out";
      const std::string at = s.written(param);
      if (!t.missing_folder()) qtest::make_parents(at, folder);
      qtest::TargetState made = qtest::make_target(t, at);
      const std::vector<std::string> lines = s.lines(param);
      for (size_t k = 0; k + 1 < lines.size(); k++) ASSERT_EQ(send(lines[k]), "ok") << lines[k];
      const size_t before = c_->client->err().size();
      const std::string answer = send(lines.back());
      ASSERT_NE(answer, "<fail>") << lines.back() << " did not answer: the client hangs";
      const std::string said = c_->client->err().substr(before);
      qtest::expect_target_outcome(t, made, answer == "ok", said);
    }
    walked.push_back(s.name);
  }
  std::string list;
  for (const std::string &n : walked) list += "  " + n + "\n";
  printf("Saves walked, each into %zu kinds of target:\n%s", qtest::save_targets().size(),
         list.c_str());
}

}  // namespace
