// Every line and start option that reads a file a person names, each in a
// driven client (the real stand-in serving the mixed model), against every
// kind of file that is not one it can read: a FIFO (no writer: a blind open
// would hold the client for ever), a directory, a device (/dev/zero, which
// never ends), a dangling link, an empty file, a line of junk text and
// bytes that are no text.  Each is refused: the driver's answer comes, and
// is ERROR, with a message that names the path and says what it is (or why
// it cannot be read); the client still answers the next line.  The start
// options -p and -ar are walked against a FIFO, and the stand-in's -log.
//
// That every reader of src/ and server/ opens through the shared helper
// (src/base/whole_file.h: read_stream_open, regular_file_open) is checked
// by tests/support/check_sources.sh; that each file calling the helper
// is walked by a line of this sweep, or says why not, is checked here: a
// reading line added later with the helper fails until its line is walked.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "harness.h"
#include "model_client.h"
#include "save_targets.h"

namespace {

// One kind of file that cannot be read, and what the refusal says of it
// besides its path ("" when the path alone is asked for).
struct Unreadable {
  const char *name;
  const char *says;
};

const std::vector<Unreadable> &unreadables() {
  static const std::vector<Unreadable> kinds = {
      {"a FIFO", "a FIFO"},
      {"a directory", "a directory"},
      {"a device", "a character device"},
      {"a dangling link", ""},
      {"an empty file", ""},
      {"junk text", ""},
      {"bytes that are no text", ""},
      {"a sparse file of 2 GiB", ""},
      {"a text line with no end", ""},
  };
  return kinds;
}

// Makes the file of kind k at path (its folder exists); the path a reader
// is given (the device is /dev/zero itself).
std::string make_unreadable(const Unreadable &k, const std::string &path) {
  const std::string name = k.name;
  if (name == "a device") return "/dev/zero";
  int made = 0;
  if (name == "a FIFO") made = mkfifo(path.c_str(), 0644);
  if (name == "a directory") made = mkdir(path.c_str(), 0755);
  if (name == "a dangling link") made = symlink("no-such-file", path.c_str());
  EXPECT_EQ(made, 0) << path;
  if (name == "an empty file") qtest::write_file(path, "");
  if (name == "junk text") qtest::write_file(path, "this is not a file of that kind\n");
  if (name == "a sparse file of 2 GiB") {
    // A first line, then a hole of zero bytes with no line end: a reader
    // stops at its own limit, never reading on to the end.
    qtest::write_file(path, "VERSION 7.1\n");
    EXPECT_EQ(truncate(path.c_str(), 2LL << 30), 0) << path;
  }
  if (name == "a text line with no end") qtest::write_file(path, "VERSION 7.1\n" + std::string(1 << 20, 'x'));
  if (name == "bytes that are no text") {
    std::string bytes;
    for (int i = 0; i < 64; i++) bytes += (char)((i * 151 + 7) & 0xff);
    qtest::write_file(path, bytes);
  }
  return path;
}

// A reading line: its head, the file name follows.
struct Reader {
  const char *name;
  const char *head;
};

const std::vector<Reader> &readers() {
  static const std::vector<Reader> lines = {
      {"command file", "play:"},
      {"context", "file: restore_context"},
      {"full backup", "file: restore_full_backup"},
      {"curve", "curve: load"},
      {"view", "view_transf: restore_view"},
      {"keyframe file", "anim_keyframe: restore"},
      {"palette", "function: restore"},
      {"flipbook images", "anim_flipbook: restore_images"},
  };
  return lines;
}

// An error text is broken into lines at blanks: read as one line.
std::string flat(std::string s) {
  for (char &c : s)
    if (c == '\n') c = ' ';
  return s;
}

class ReadTargets : public qtest::ModelClientTest {};

TEST_F(ReadTargets, EveryReadingLineRefusesWhatItCannotRead) {
  int row = 0;
  std::string walked;
  for (const Reader &r : readers()) {
    for (const Unreadable &k : unreadables()) {
      SCOPED_TRACE(std::string(r.name) + " from " + k.name);
      const std::string at = make_unreadable(k, files_->file("r" + std::to_string(row++)));
      const size_t before = c_->client->err().size();
      const auto from = std::chrono::steady_clock::now();
      const std::string answer = send(std::string(r.head) + " " + at);
      const double took =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
      ASSERT_NE(answer, "<fail>") << r.head << " did not answer: the client hangs";
      EXPECT_LT(took, 2.0 * qtest::patience()) << "the reader read on past its limit";
      const std::string said = flat(c_->client->err().substr(before));
      EXPECT_EQ(answer, "ERROR") << said;
      EXPECT_NE(said.find(at), std::string::npos) << "the refusal does not name the file:\n" << said;
      if (*k.says) {
        EXPECT_NE(said.find(k.says), std::string::npos)
            << "the refusal does not say \"" << k.says << "\":\n" << said;
      }
      ASSERT_EQ(send("command: delay 0"), "ok") << "the client no longer answers";
    }
    walked += std::string("  ") + r.name + " (" + r.head + ")\n";
  }
  printf("Reading lines walked, each against %zu kinds of file:\n%s", unreadables().size(),
         walked.c_str());
}

// The start options that read a file: the client does not wait on a FIFO
// given to them, and says what it is.
TEST(ReadTargetsAtStart, StartOptionsRefuseAFifo) {
  qtest::TempDir dir("qreadstart");
  const std::string fifo = dir.file("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  const std::string D = qtest::test_data();
  {
    // -p: the file is refused, the session goes on and the driver is served.
    qtest::DrivenClient c({"-c", "-case", D + "/vtk/mixed.vtk", "-p", fifo});
    ASSERT_TRUE(c.xvfb.ok());
    ASSERT_EQ(c.connect_driver(), "Hello Command Driver") << c.client->err();
    EXPECT_NE(flat(c.client->err()).find("'" + fifo + "' is a FIFO"), std::string::npos)
        << c.client->err();
    EXPECT_EQ(c.driver.send("command: delay 0", 30000), "ok");
    EXPECT_TRUE(c.driver.send_only("quit"));
    c.client->wait_exit(std::chrono::seconds(30));
  }
  // -ar: an archive that cannot be restored, or whose name is too long to
  // take, leaves a driven start incomplete: the driver is not served and the
  // client ends with status 1.
  struct Archive {
    std::string name, says;
  };
  const Archive archives[] = {
      {fifo, "'" + fifo + "' is a FIFO"},
      {dir.file(std::string(256, 'a')), "ERROR: Full Backup Archive File Name Too Long. Ignoring."},
  };
  for (const Archive &a : archives) {
    SCOPED_TRACE(a.says);
    qtest::DrivenClient c({"-ar", a.name});
    ASSERT_TRUE(c.xvfb.ok());
    EXPECT_EQ(c.connect_driver(), "<fail>");
    EXPECT_EQ(c.client->wait_exit(std::chrono::seconds(120)), 1) << c.client->err();
    EXPECT_NE(flat(c.client->err()).find(a.says), std::string::npos) << c.client->err();
    EXPECT_NE(c.client->err().find("The start did not complete"), std::string::npos)
        << c.client->err();
  }
  // The stand-in's request log: refused at once, the server ends.
  qtest::RunOptions opts;
  opts.timeout = std::chrono::milliseconds(60000);
  const qtest::RunResult r =
      qtest::run_program({qtest::server_bin(), "-log", fifo, "-data", D + "/vtk/mixed.vtk"}, opts);
  EXPECT_FALSE(r.timed_out) << "the stand-in waits on its log";
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("'" + fifo + "' is a FIFO"), std::string::npos) << r.err;
}

// The files of src/ and server/ that open a file for reading through the
// helper, each with the lines of the sweep above that reach it, or why no
// line does.  A reader added later that the sweep does not walk fails here.
const std::map<std::string, std::string> Readers_walked = {
    {"src/client/cmd_play.cpp", "command file; -p at start"},
    {"src/client/file_select_comm.cpp", "every line: the read check before a restore"},
    {"src/state/context.cpp", "context"},
    {"src/state/full_backup.cpp", "full backup; -ar at start"},
    {"src/state/backup.cpp", "full backup (the client archive it names)"},
    {"src/query/query_report.cpp", "curve"},
    {"src/view/saved_view.cpp", "view"},
    {"src/anim/keyframe_file.cpp", "keyframe file"},
    {"src/palette/palette_file.cpp", "palette"},
    {"src/anim/flipbook_files.cpp", "flipbook images"},
    {"server/readers/file_in.cpp",
     "not walked here: every data file of the stand-in's readers, swept by its bad-input tests"},
    {"server/requests/backup.cpp", "not walked here: a server archive named by the client's archive"},
    {"server/readers/readers.cpp", "not walked here: the stand-in's look at a data file's kind"},
    {"server/requests/parts.cpp", "not walked here: a part match file the client names"},
    {"src/state/quit.cpp", "not walked: copies the archive the client has just written"},
    {"src/output/movie_recorders.cpp", "not walked: the encoder's own output, named by the client"},
    {"src/client/cmd_bkup.cpp", "not walked: the client's own command record"},
    {"src/client/testcmd.cpp", "not walked: the client's own command record (a developer's line)"},
    {"src/client/conect.cpp", "not walked: the connection defaults in the user's home"},
    {"src/state/prefs.cpp", "not walked: the preferences of the user's home and the site"},
    {"src/state/iconbar_files.cpp", "not walked: the icon bar preferences of the home and site"},
    {"src/state/ui/winpos.cpp", "not walked: the window positions file of the user's home"},
    {"src/data/reader_prefs.cpp", "not walked: the reader preferences of the home and site"},
    {"src/interact/hum_panel.cpp", "not walked: the 6-D device's definition of the home"},
    {"src/interact/mouse_roles.cpp", "not walked: the mouse preferences of the home and site"},
    {"src/model/palette.cpp", "not walked: the default colours of the installation"},
    {"src/parts/attribute.cpp", "not walked: the part colours file of the home or installation"},
    {"src/ui/color_chooser.cpp", "not walked: the colour cells file of the home"},
    {"src/palette/annot_font.cpp", "not walked: the fonts of the installation"},
    {"src/palette/annot_logo.cpp", "not walked: a logo's picture, checked by chkfil first"},
    {"src/render/start_screen.cpp", "not walked: the start picture of the installation"},
    {"src/app/ui/main_window.cpp", "not walked: the icons of the installation"},
    {"src/output/image_display.cpp", "not walked: an image shown from the image dialog"},
    {"src/output/sqv_movie.cpp", "not walked: an sqv movie played from the flipbook dialog"},
    {"src/output/sgi_image.cpp", "not walked: an SGI picture read back for display"},
    {"src/flow/emitter_file.cpp", "not walked: restore_emitters has no caller yet"},
    {"src/interact/usrdef_device.cpp",
     "not walked here: the 6-D device library the environment names, swept by the device's tests"},
};

TEST(ReadTargetsReaders, EveryReaderIsWalkedOrSaysWhyNot) {
  const std::string top = qtest::test_data() + "/../..";
  static const std::regex call("\\b(read_stream_open|regular_file_open|open_regular_file)\\s*\\(");
  std::vector<std::string> found;
  for (const char *dir : {"src", "server"}) {
    const std::vector<std::string> more = qtest::sources_calling(top, dir, call, "src/base/whole_file.cpp");
    found.insert(found.end(), more.begin(), more.end());
  }
  ASSERT_FALSE(found.empty()) << "no reader found under " << top;
  qtest::expect_all_walked(found, Readers_walked, "Readers and the lines that walk them:");
}

}  // namespace
