// Every save the client makes, each by its command line in one driven
// client (the real stand-in serving the mixed model), against every kind of
// target made in the test's own folder: a link to a file and a dangling
// link (the link stays, the file it names is written), a file of mode 0600
// (written, the mode kept), a FIFO, a link to a FIFO, a directory, a
// character device and a missing folder (refused and left as they were,
// the line answering ERROR with a message that says what the target is;
// nothing hangs).  The image saves are one for each format of the client's
// format list, so that a format added later is walked too.  The saves
// reached only from a dialog are walked in process through their dialogs
// (save_targets_dialog_test.cpp); that every writer in src/ goes through the
// shared safe-target helper is checked by tests/support/check_sources.sh,
// and that each such writer is reached by a save of the sweeps, here.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "harness.h"
#include "model_client.h"
#include "output/image_settings.h"
#include "save_targets.h"
#include "state/state_cmdproc.h"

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

// The word of the format coded code in the "file: image_format" line.
std::string format_word(int code) {
  for (int i = 0; Cmds_file[i].keyword[0]; i++) {
    if (std::string(Cmds_file[i].keyword) != "image_format" || !Cmds_file[i].options) continue;
    for (const Cmd_option_rec *o = Cmds_file[i].options; o->keyword[0]; o++)
      if (o->value == code) return o->keyword;
  }
  return "";
}

// An image save for every format the client offers in its format list, a
// format added to the list later walked with them: the pictures, the
// movies, the pages drawn from the scene's lines (PostScript asked for as
// lines) and the plotter files.
std::vector<Save> image_saves() {
  std::vector<Save> out;
  for (int i = 0; Bkupimg_tbl[i].name[0]; i++) {
    const int code = Bkupimg_tbl[i].code;
    const std::string word = format_word(code);
    EXPECT_NE(word, "") << Bkupimg_tbl[i].name << " has no word in the image_format line";
    std::vector<std::string> setup;
    if (code == IMG_POSTSCRIPT) setup.push_back("file: image_postscript_type move_draw");
    out.push_back({Bkupimg_tbl[i].name, setup, image(word), plus(image_file_extension(code, 0))});
  }
  return out;
}

class SaveTargets : public qtest::ModelClientTest {};

TEST_F(SaveTargets, EverySaveAgainstEveryKindOfTarget) {
  const std::string curve = files_->file("curve.xy");
  qtest::write_file(curve, "1\nsweep\nx\ny\n1\n3\n0 1\n1 2\n2 3\n");
  std::vector<Save> saves = image_saves();
  const std::vector<Save> others = {
      {"context", {}, line("file: save_context"), plus("")},
      {"context's view companion", {}, line("file: save_context"), plus("_view")},
      {"context's palette companion", {}, line("file: save_context"), plus("_palettes")},
      {"full backup", {}, line("file: save_full_backup"), plus("")},
      {"scenario",
       {},
       line("file: save_scenario"),
       [](const std::string &p) { return p + "/" + p.substr(p.rfind('/') + 1) + ".gls"; }},
      {"probe listing", {}, line("query_interact: save"), plus("")},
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
      // Last: keyframing stays on for its save (a keyframe file holds
      // keyframes), and the saves before it run with it off as they did.
      {"keyframe file",
       {"anim_keyframe: keyframing ON", "anim_keyframe: create_keyframe",
        "anim_keyframe: create_keyframe"},
       line("anim_keyframe: save"),
       plus("")},
  };
  saves.insert(saves.end(), others.begin(), others.end());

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

// An image save before any file name was set has no target: it is
// refused, saying so, rather than writing a hidden file of the bare
// extension into the working folder.
TEST_F(SaveTargets, AnImageSaveWithNoNameIsRefused) {
  const size_t before = c_->client->err().size();
  EXPECT_EQ(send("file: save_image"), "ERROR");
  const std::string said = qtest::unfolded(c_->client->err().substr(before));
  EXPECT_NE(said.find("No image file name is set"), std::string::npos) << said;
  EXPECT_EQ(send("command: delay 0"), "ok");
}

// The files of src/ that write a file through the safe-target helpers
// (src/base/whole_file.h), each with the saves of the sweeps (the lines
// above, the windows of save_targets_dialog_test.cpp) that reach it, or why
// no sweep does.  A writer added later that no sweep walks fails here.
const std::map<std::string, std::string> Writers_walked = {
    {"anim/keyframe_file.cpp", "keyframe file"},
    {"app/test_lines.cpp", "OBJ (test: wave); test: dump_constants is a developer's dump"},
    {"client/cmd_record.cpp", "command record (Command dialog's Record field)"},
    {"client/testcmd.cpp", "not walked: test: save_playfile, a developer's copy of the record"},
    {"client/conect.cpp",
     "not walked: the connection defaults are written only by a connect to a server"},
    {"data/reader_prefs.cpp", "reader preferences (Data Reader Preferences' Save)"},
    {"flow/emitter_file.cpp", "not walked: save_emitters has no caller yet"},
    {"interact/hum_panel.cpp",
     "not walked: the 6-D device's own file, rewritten in place, no target a user names"},
    {"interact/mouse_roles.cpp", "mouse button roles (Save As Default)"},
    {"output/movie_recorders.cpp", "MPEG, AVI"},
    {"output/pcl.cpp", "Page Control Language(PCL)"},
    {"output/pict.cpp", "APPLE PICT"},
    {"output/ps_image.cpp", "PostScript"},
    {"output/raster_writers.cpp", "JPEG, TIFF, TARGA"},
    {"output/sgi_image.cpp", "Silicon Graphics RGB"},
    {"output/sqv_movie.cpp", "Sprolix"},
    {"output/vrml_scene.cpp", "VRML"},
    {"output/wavefront.cpp", "OBJ"},
    {"palette/palette_file.cpp", "palette"},
    {"query/probe_stack.cpp", "probe listing"},
    {"query/query_report.cpp", "curve"},
    {"state/backup.cpp", "context, full backup"},
    {"state/context.cpp", "context's view and palette companions"},
    {"state/full_backup.cpp", "full backup"},
    {"state/iconbar_files.cpp", "icon panel preferences (Save As Default)"},
    {"state/prefs.cpp", "general preferences (Prefs menu)"},
    {"state/quit.cpp", "full backup (Quit's archive is the full backup's save)"},
    {"state/scenario.cpp", "scenario"},
    {"state/winpos.cpp", "window positions (Prefs > Save Window Positions)"},
    {"ui/color_chooser.cpp", "colour cells (Change Color Cell)"},
    {"ui/message_window.cpp", "message text (Save Text To File)"},
    {"variables/var_bkup.cpp", "constants"},
    {"view/saved_view.cpp", "view"},
    {"view/viewport_print.cpp", "CGM, HP-GL/2"},
};

TEST(SaveTargetsWriters, EveryWriterOfTheClientIsWalkedBySomeSave) {
  const std::string src = qtest::test_data() + "/../../src";
  static const std::regex call("\\b(whole_file_open|save_stream_open|write_whole_file)\\s*\\(");
  const std::vector<std::string> writers = qtest::sources_calling(src, "", call, "base/whole_file.cpp");
  ASSERT_FALSE(writers.empty()) << "no writer found under " << src;
  qtest::expect_all_walked(writers, Writers_walked, "Writers of the client and the saves that walk them:");
}

}  // namespace
