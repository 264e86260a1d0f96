// A full backup archive of a session of the real client with the real
// stand-in server, restored in a fresh client: the mixed model read at
// start, coloured by calculator variables made from its temperature and
// velocity, turned, shaded, with an isosurface, tensor glyphs and a
// trace, is saved with
// "file: save_full_backup"; a new client (its own X server, HOME and
// servers) restores it with "file: restore_full_backup", its stand-in
// reading its own archive back, and shows the same picture within one
// colour level.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "case_servers.h"
#include "client_proc.h"
#include "driver_client.h"
#include "harness.h"
#include "model_client.h"
#include "screenshot.h"
#include "xtest_pointer.h"

namespace {

// Pixels whose colours differ by more than one level of a five-level palette
// (a quarter of the full scale in one channel), and those that are not
// background in a.
struct Picture_diff {
  long differing = 0, model = 0;
};

Picture_diff compare(const qtest::Pixels &a, const qtest::Pixels &b) {
  Picture_diff d;
  for (int y = 0; y < a.h; y++)
    for (int x = 0; x < a.w; x++) {
      const unsigned char *p = a.at(x, y), *q = b.at(x, y);
      if (p[0] + p[1] + p[2] > 24) d.model++;
      for (int k = 0; k < 3; k++)
        if (std::abs(p[k] - q[k]) > 64) {
          d.differing++;
          break;
        }
    }
  return d;
}

// Distinct colours of the model's pixels.
size_t model_colours(const qtest::Pixels &a) {
  std::vector<int> seen;
  for (int y = 0; y < a.h; y++)
    for (int x = 0; x < a.w; x++) {
      const unsigned char *p = a.at(x, y);
      if (p[0] + p[1] + p[2] <= 24) continue;
      int c = p[0] << 16 | p[1] << 8 | p[2];
      bool known = false;
      for (int s : seen) known = known || s == c;
      if (!known && seen.size() < 64) seen.push_back(c);
    }
  return seen.size();
}

class FullBackupClient : public qtest::ModelClientTest {};

// The CRC-32 of bytes as a server archive's end line gives it.
std::string crc_text(const std::string &bytes) {
  uint32_t c = 0xffffffffu;
  for (unsigned char b : bytes) {
    c ^= b;
    for (int k = 0; k < 8; k++) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
  }
  char text[16];
  snprintf(text, sizeof text, "%08x", (unsigned)(c ^ 0xffffffffu));
  return text;
}

// The value of the information file's line "key value", "" when none.
std::string line_value(const std::string &text, const std::string &key);

// A fresh client (its own display, home and servers, nothing read) driven
// to restore the archive.
void restore_in_fresh(qtest::DrivenClient &fresh, const std::string &archive) {
  ASSERT_TRUE(fresh.xvfb.ok());
  ASSERT_EQ(fresh.connect_driver(), "Hello Command Driver") << fresh.client->err();
  ASSERT_EQ(fresh.driver.send("command: delay 0", 30000), "ok");
  ASSERT_EQ(fresh.driver.send("file: restore_full_backup " + archive, 60000), "ok")
      << fresh.client->err();
}

// The bytes of a client archive's keyframe animation section, its name
// included, up to the next section's name; 0 when either name is missing.
size_t keyframe_section_bytes(const std::string &client_bytes) {
  const size_t at = client_bytes.find(std::string("animate_view\0", 13));
  const size_t next = client_bytes.find(std::string("anim_trace_view\0", 16));
  return at == std::string::npos || next == std::string::npos || next < at ? 0 : next - at;
}

// The fresh client's graphics area (kept at path) shows the model as
// before did, within a colour level; then the client is quit.
void expect_same_model(qtest::DrivenClient &fresh, const qtest::Pixels &before,
                       const std::string &path) {
  qtest::Pixels after = qtest::settled_graphics(fresh, path);
  ASSERT_TRUE(after.ok());
  ASSERT_EQ(after.w, before.w);
  ASSERT_EQ(after.h, before.h);
  Picture_diff diff = compare(before, after);
  EXPECT_GT(diff.model, 500) << "the model shows";
  EXPECT_LE(diff.differing, before.w * before.h / 1000)
      << "pixels off by more than one colour level; model pixels " << diff.model;
  EXPECT_TRUE(fresh.driver.send_only("quit"));
  EXPECT_EQ(fresh.client->wait_exit(std::chrono::seconds(30)), 0) << fresh.client->err();
}

TEST_F(FullBackupClient, ColouredTurnedModelComesBackInAFreshClient) {
  // Coloured by a variable of the calculator made from two others, one of
  // an expression and one of a function: the restore makes each again from
  // its definition, after what it is made from.
  for (const char *line :
       {"variables: activate temperature", "variables: activate velocity", "part: select_all",
        "variables: evaluate t2 = temperature*2 + 1", "variables: evaluate spd = Speed(plist, velocity)",
        "variables: evaluate t3 = t2 + spd", "part: modify_begin", "part: colorby_palette t3",
        "part: modify_end", "view_transf: rotate 35 -25 0"})
    ASSERT_EQ(send(line), "ok") << line << "\n" << c_->client->err();
  // Shaded, with an isosurface, tensor glyphs and a trace of the block.
  for (const char *line :
       {"view: hidden_surface ON", "variables: activate stress", "part: select_begin", " 1",
        "part: select_end", "isos: begin", "isos: variable temperature", "isos: value 3",
        "isos: create", "part: select_begin", " 1", "part: select_end", "tensor: begin",
        "tensor: variable stress", "tensor: scale_factor 0.05", "tensor: create", "part: select_begin", " 1", "part: select_end",
        "ptrace: begin", "ptrace: variable velocity", "ptrace: elt_point 0.5 0.5 0.5",
        "ptrace: elt_point 1.5 0.5 0.5", "ptrace: create"})
    ASSERT_EQ(send(line), "ok") << line << "\n" << c_->client->err();
  qtest::Pixels before = shot("before");
  ASSERT_TRUE(before.ok());
  ASSERT_GT(model_colours(before), 3u) << "the model shows coloured by t3";

  const std::string archive = files_->file("session.archive");
  ASSERT_EQ(send("file: save_full_backup " + archive), "ok") << c_->client->err();
  std::string archived = qtest::read_file(archive);
  ASSERT_FALSE(archived.empty());
  // The information file names the server's archive (relative to the
  // server's directory, which it also gives), and the server wrote it.
  size_t at = archived.find(".serverbkup");
  ASSERT_NE(at, std::string::npos) << archived;
  size_t from = archived.find_last_of(" \n", at) + 1;
  std::string server_archive = archived.substr(from, at + 11 - from);
  const std::string dir_key = "case_connect_directory ";
  size_t d = archived.find(dir_key);
  ASSERT_NE(d, std::string::npos) << archived;
  d += dir_key.size();
  if (server_archive[0] != '/')
    server_archive = archived.substr(d, archived.find('\n', d) - d) + "/" + server_archive;
  EXPECT_EQ(qtest::read_file(server_archive).rfind("QUIVANE7 SERVER ARCHIVE 2\n", 0), 0u)
      << server_archive << "\n" << archived;

  // A fresh client: its own display, home and servers, nothing read.
  qtest::DrivenClient fresh({"-c"});
  ASSERT_TRUE(fresh.xvfb.ok());
  ASSERT_EQ(fresh.connect_driver(), "Hello Command Driver") << fresh.client->err();
  ASSERT_EQ(fresh.driver.send("command: delay 0", 30000), "ok");
  // The information file names the client archive relative to its own
  // directory, where the save put it; the fresh client runs in a directory
  // of its own and finds it there.
  const std::string client_file = line_value(archived, "client");
  ASSERT_FALSE(client_file.empty()) << archived;
  ASSERT_NE(client_file[0], '/') << archived;
  EXPECT_TRUE(qtest::read_file(c_->home.file(client_file)).empty())
      << "nothing in the saving client's directory";
  const std::string client_bytes = qtest::read_file(files_->file(client_file));
  // The keyframe animation's section with keyframing off: 416 bytes after
  // its 25-byte name.
  EXPECT_EQ(keyframe_section_bytes(client_bytes), 25u + 416u);
  ASSERT_EQ(fresh.driver.send("file: restore_full_backup " + archive, 60000), "ok")
      << fresh.client->err();
  // The fresh client's server read its archive back.
  ASSERT_FALSE(fresh.servers.started().empty());
  const std::string log = fresh.servers.log_of(fresh.servers.started().back());
  EXPECT_NE(log.find("data backup restored " + server_archive + " -> 1"), std::string::npos)
      << log;
  for (const char *made : {"computed t2 = temperature*2 + 1 made again",
                           "computed spd = compute speed made again", "computed t3 = t2 + spd made again"})
    EXPECT_NE(log.find(made), std::string::npos) << log;
  expect_same_model(fresh, before, files_->file("after.ppm"));
}

// A client started without a server (its one case has none) restores a
// one-case archive: it holds that one case and no other, so the case is
// the last one and a driver's delete of it is refused, the model staying.
TEST_F(FullBackupClient, AClientWithoutAServerRestoresOneCaseAsItsOnlyCase) {
  ASSERT_EQ(send("view_transf: rotate 25 -15 0"), "ok") << c_->client->err();
  qtest::Pixels before = shot("before");
  ASSERT_TRUE(before.ok());
  const std::string archive = files_->file("one_case.archive");
  ASSERT_EQ(send("file: save_full_backup " + archive), "ok") << c_->client->err();
  const std::string name = line_value(qtest::read_file(archive), "case_name");
  ASSERT_FALSE(name.empty()) << qtest::read_file(archive);

  qtest::DrivenClient fresh({});
  restore_in_fresh(fresh, archive);
  if (HasFatalFailure()) return;
  EXPECT_EQ(fresh.driver.send("case: delete " + name, 30000), "ERROR");
  EXPECT_NE(fresh.client->err().find("The last case cannot be deleted."), std::string::npos)
      << fresh.client->err();
  expect_same_model(fresh, before, files_->file("after.ppm"));
}

// Constants of the calculator that measure or reduce parts come back from
// the archive: made again from the parts and variables they were made from,
// with the same values, so the model coloured by a variable made from them
// shows as it did.
TEST_F(FullBackupClient, ConstantsOfPartsAreMadeAgainFromTheArchive) {
  struct Row {
    const char *name, *expression;
  } rows[] = {
      {"tmax", "Max(plist, temperature)"}, {"tmin", "Min(plist, temperature)"},
      {"vol", "Vol(plist)"},               {"area", "Area(plist)"},
      {"tmean", "SpaMean(plist, temperature)"},
  };
  ASSERT_EQ(send("variables: activate temperature"), "ok");
  ASSERT_EQ(send("part: select_all"), "ok");
  std::string sum = "temperature";
  for (const Row &r : rows) {
    ASSERT_EQ(send(std::string("variables: evaluate ") + r.name + " = " + r.expression), "ok")
        << r.name << "\n" << c_->client->err();
    sum += std::string(" + ") + r.name;
  }
  for (const std::string &line :
       {"variables: evaluate shade = (" + sum + ") / (tmax * 4 + vol + area)",
        std::string("part: modify_begin"), std::string("part: colorby_palette shade"),
        std::string("part: modify_end")})
    ASSERT_EQ(send(line), "ok") << line << "\n" << c_->client->err();
  qtest::Pixels before = shot("before");
  ASSERT_TRUE(before.ok());
  const std::string archive = files_->file("constants.archive");
  ASSERT_EQ(send("file: save_full_backup " + archive), "ok") << c_->client->err();

  qtest::DrivenClient fresh({"-c"});
  restore_in_fresh(fresh, archive);
  ASSERT_FALSE(fresh.servers.started().empty());
  const std::string log = fresh.servers.log_of(fresh.servers.started().back());
  for (const Row &r : rows)
    EXPECT_NE(log.find(std::string("computed ") + r.name + " = "), std::string::npos)
        << r.name << "\n" << log;
  EXPECT_NE(log.find("computed shade = "), std::string::npos) << log;
  expect_same_model(fresh, before, files_->file("after.ppm"));
}

// Frames 1 and 2 made, frame 2 moved and part 1 put in it, frame 1
// deleted: the archive holds frame 2, and a fresh client restores it (the
// same picture, part 1 in frame 2; no frame 1 to assign a part to), where
// the restore was refused before, the frame after the deleted one lost.
TEST_F(FullBackupClient, AFrameAfterADeletedOneComesBackInAFreshClient) {
  const auto select = [](const char *what, int n) {
    return std::vector<std::string>{std::string(what) + ": select_begin", " " + std::to_string(n),
                                    std::string(what) + ": select_end"};
  };
  std::vector<std::string> lines = {"part: select_all", "frame: create", "frame: create"};
  const auto add = [&lines](const std::vector<std::string> &more) {
    lines.insert(lines.end(), more.begin(), more.end());
  };
  add(select("frame", 2));
  add({"frame: origin 1 2 3"});
  add(select("frame", 1));
  add({"frame: delete"});
  add(select("part", 1));
  add({"frame: assign 2"});
  for (const std::string &line : lines)
    ASSERT_EQ(send(line), "ok") << line << "\n" << c_->client->err();
  qtest::Pixels before = shot("before");
  ASSERT_TRUE(before.ok());
  const std::string archive = files_->file("frames.archive");
  ASSERT_EQ(send("file: save_full_backup " + archive), "ok") << c_->client->err();

  qtest::DrivenClient fresh({"-c"});
  restore_in_fresh(fresh, archive);
  EXPECT_NE(fresh.send_all({"part: select_begin", " 1", "part: select_end", "frame: assign 1"}),
            "ok")
      << "frame 1 was deleted";
  expect_same_model(fresh, before, files_->file("after.ppm"));
}

// Keyframing on, with two keyframes either side of a turn and sub-frames
// between them: the archive carries the keyframe list, and a fresh client
// that restores it holds the same keyframes (its keyframe file, saved
// again, is the session's) and keyframe 2 but no third.
TEST_F(FullBackupClient, KeyframesComeBackFromTheArchiveInAFreshClient) {
  for (const char *line :
       {"anim_keyframe: keyframing ON", "anim_keyframe: create_keyframe",
        "view_transf: rotate 30 -20 0", "anim_keyframe: create_keyframe",
        "anim_keyframe: sub_frames 1 0 7"})
    ASSERT_EQ(send(line), "ok") << line << "\n" << c_->client->err();
  const std::string keyf = files_->file("session.keyf");
  ASSERT_EQ(send("anim_keyframe: save " + keyf), "ok") << c_->client->err();
  const std::string keyframes = qtest::read_file(keyf);
  ASSERT_FALSE(keyframes.empty());
  const std::string archive = files_->file("keyframes.archive");
  ASSERT_EQ(send("file: save_full_backup " + archive), "ok") << c_->client->err();
  const std::string client_file = line_value(qtest::read_file(archive), "client");
  ASSERT_FALSE(client_file.empty());
  // The section holds more than the settings once keyframes exist.
  const std::string client_bytes = qtest::read_file(files_->file(client_file));
  EXPECT_GT(keyframe_section_bytes(client_bytes), 25u + 416u);

  qtest::DrivenClient fresh({"-c"});
  restore_in_fresh(fresh, archive);
  if (HasFatalFailure()) return;
  const std::string again = files_->file("again.keyf");
  ASSERT_EQ(fresh.driver.send("anim_keyframe: save " + again, 30000), "ok") << fresh.client->err();
  EXPECT_TRUE(qtest::read_file(again) == keyframes) << "the keyframe files differ";
  EXPECT_EQ(fresh.driver.send("anim_recorders: hold 2 3", 30000), "ok");
  EXPECT_EQ(fresh.driver.send("anim_recorders: hold 3 1", 30000), "ERROR");
  EXPECT_TRUE(fresh.driver.send_only("quit"));
  EXPECT_EQ(fresh.client->wait_exit(std::chrono::seconds(30)), 0) << fresh.client->err();
}

}  // namespace

namespace {

// Pixels of the constant red the animated pieces are drawn in.
std::vector<size_t> red_pixels(const qtest::Pixels &a) {
  std::vector<size_t> out;
  for (int y = 0; y < a.h; y++)
    for (int x = 0; x < a.w; x++) {
      const unsigned char *p = a.at(x, y);
      if (p[0] > 180 && p[1] < 80 && p[2] < 80) out.push_back((size_t)y * a.w + x);
    }
  return out;
}

// Red pixels of b that are not red in a.
size_t moved(const std::vector<size_t> &a, const std::vector<size_t> &b) {
  size_t n = 0, i = 0;
  for (size_t k : b) {
    while (i < a.size() && a[i] < k) i++;
    n += i >= a.size() || a[i] != k;
  }
  return n;
}

// The trace animation's pieces are followed on screen, capture by capture.
class FullBackupTraceAnimation : public FullBackupClient {};

// Puts the pointer of display in the screen's top-left corner, away from
// the graphics window: the traces are animated wherever the pointer is.
void pointer_away(const std::string &display) {
  Display *d = XOpenDisplay(display.c_str());
  ASSERT_NE(d, nullptr) << display;
  XWarpPointer(d, None, DefaultRootWindow(d), 0, 0, 0, 0, 0, 0);
  XSync(d, False);
  XCloseDisplay(d);
}

TEST_F(FullBackupTraceAnimation, AnAnimatedRakeTraceIsEditedAndAnimatedAfterARestore) {
  // A trace part from a rake of three points (part 4, after the model's
  // three), animated with red pieces, its rake then given five points.
  for (const char *line :
       {"variables: activate velocity", "part: select_begin", " 1", "part: select_end",
        "ptrace: begin", "ptrace: variable velocity", "ptrace: animate ON",
        "ptrace: elt_rake 3 0.5 0.2 0.5 0.5 0.8 0.5", "ptrace: create", "part: select_begin", " 4",
        "part: select_end", "ptrace: modify_rakeemit_points 0 5",
        "anim_traces: color_by constant_color", "anim_traces: RGB 1 0 0",
        "anim_traces: line_width 5"})
    ASSERT_EQ(send(line), "ok") << line << "\n" << c_->client->err();
  pointer_away(c_->xvfb.display());
  // The pieces move along the traces by themselves: the graphics area never
  // settles, each look is one capture of it.
  auto capture = [this](qtest::DrivenClient &c, const std::string &name) {
    const std::string path = files_->file(name + ".ppm");
    int w = 0, h = 0;
    if (!qtest::graphics_window_ppm(c.xvfb.display(), path, nullptr, &w, &h)) return qtest::Pixels();
    return qtest::read_pixels(path);
  };
  auto animated = [](const std::function<qtest::Pixels(const std::string &)> &shoot,
                     const std::function<std::string(const std::string &)> &say,
                     const std::string &tag) {
    // Frames first, so that the heads have left their trace starts; a
    // pair of captures may straddle the wrap back to the start time, so
    // up to four pairs are looked at.
    bool moving = false;
    std::vector<size_t> before;
    for (int round = 0; round < 5 && !moving; round++) {
      for (int k = 0; k < 12; k++) EXPECT_EQ(say("view_transf: rotate 0 0 0"), "ok");
      qtest::Pixels now = shoot(tag + "_" + std::to_string(round));
      EXPECT_TRUE(now.ok());
      std::vector<size_t> red = red_pixels(now);
      // The line tool of the rake is red too, but it stays where it is.
      moving = round > 0 && moved(before, red) > 20 && moved(red, before) > 20;
      before = red;
    }
    EXPECT_TRUE(moving) << tag << ": the pieces move";
  };
  animated([&](const std::string &n) { return capture(*c_, n); },
           [this](const std::string &l) { return send(l); }, "saved");

  const std::string archive = files_->file("traces.archive");
  ASSERT_EQ(send("file: save_full_backup " + archive), "ok") << c_->client->err();
  qtest::DrivenClient fresh({"-c"});
  ASSERT_TRUE(fresh.xvfb.ok());
  pointer_away(fresh.xvfb.display());
  ASSERT_EQ(fresh.connect_driver(), "Hello Command Driver") << fresh.client->err();
  ASSERT_EQ(fresh.driver.send("file: restore_full_backup " + archive, 60000), "ok")
      << fresh.client->err();
  auto say = [&fresh](const std::string &l) { return fresh.driver.send(l, 30000); };
  int shots = 0;
  auto shoot = [&](const std::string &n) { return capture(fresh, n + std::to_string(shots++)); };
  animated(shoot, say, "restored");
  // The restored trace part keeps its emitters: its rake can be edited.
  for (const char *line : {"part: select_begin", " 4", "part: select_end",
                           "ptrace: modify_rakeemit_points 0 7"})
    EXPECT_EQ(say(line), "ok") << line << "\n" << fresh.client->err();
  EXPECT_EQ(say("ptrace: modify_rakeemit_points 3 7"), "ERROR") << "no fourth entity";
  animated(shoot, say, "edited");
  EXPECT_TRUE(fresh.driver.send_only("quit"));
  EXPECT_EQ(fresh.client->wait_exit(std::chrono::seconds(30)), 0) << fresh.client->err();
}

}  // namespace

namespace {

// One saved archive set: the information file's text and the bytes of the
// client and server archives it names, by their full paths.
struct Archive_set {
  std::string info, client_path, server_path, client, server;
};

std::string line_value(const std::string &text, const std::string &key) {
  size_t at = text.find("\n" + key + " ");
  if (at == std::string::npos) return "";
  at += key.size() + 2;
  return text.substr(at, text.find('\n', at) - at);
}

// Kinds of damage, each applied to one file of a set.
enum Target { CLIENT, SERVER, INFO };
struct Damage {
  const char *name;
  Target target;
  std::function<void(std::string *)> apply;
  bool before_the_session = false;  // refused before the loaded cases are stopped
};

void set_word(std::string *b, size_t at, int32_t v) {
  for (int k = 0; k < 4; k++) (*b)[at + k] = (char)((uint32_t)v >> (24 - 8 * k));
}
size_t after_name(const std::string &b, const char *section) {
  size_t at = b.find(std::string(section) + '\0');
  return at == std::string::npos ? b.size() / 2 : at + 25;
}
void delete_line(std::string *b, const std::string &starting) {
  size_t at = b->find("\n" + starting);
  if (at != std::string::npos) b->erase(at + 1, b->find('\n', at + 1) - at);
}

TEST_F(FullBackupClient, DamagedArchivesAreRefusedAndTheLoadedSessionStays) {
  for (const char *line : {"variables: activate temperature", "part: select_all",
                           "part: modify_begin", "part: colorby_palette temperature",
                           "part: modify_end", "view_transf: rotate 20 30 0"})
    ASSERT_EQ(send(line), "ok") << line << "\n" << c_->client->err();
  const std::string archive = files_->file("good.archive");
  ASSERT_EQ(send("file: save_full_backup " + archive), "ok") << c_->client->err();
  qtest::Pixels before = shot("before");
  ASSERT_TRUE(before.ok());

  Archive_set good;
  good.info = qtest::read_file(archive);
  good.client_path = line_value(good.info, "client");
  if (good.client_path[0] != '/') good.client_path = files_->file(good.client_path);
  good.server_path = line_value(good.info, "server");
  if (good.server_path[0] != '/')
    good.server_path = line_value(good.info, "case_connect_directory") + "/" + good.server_path;
  good.client = qtest::read_file(good.client_path);
  good.server = qtest::read_file(good.server_path);
  ASSERT_FALSE(good.client.empty());
  ASSERT_FALSE(good.server.empty());

  auto cut = [](double f) { return [f](std::string *b) { b->resize((size_t)(b->size() * f)); }; };
  const Damage table[] = {
      {"client cut at 25%", CLIENT, cut(0.25)},
      {"server cut at 50%", SERVER, cut(0.50)},
      {"client cut at 90%", CLIENT, cut(0.90)},
      {"client last byte cut", CLIENT, [](std::string *b) { b->pop_back(); }},
      {"server last byte cut", SERVER, [](std::string *b) { b->pop_back(); }},
      {"client bit flipped", CLIENT, [](std::string *b) { (*b)[b->size() * 2 / 3] ^= 0x10; }},
      {"server bit flipped", SERVER, [](std::string *b) { (*b)[b->size() / 2] ^= 0x01; }},
      {"client count 2147483647", CLIENT,
       [](std::string *b) { set_word(b, after_name(*b, "globals_view") + 4, 2147483647); }},
      {"client count -5", CLIENT,
       [](std::string *b) { set_word(b, after_name(*b, "variables frontend") + 4, -5); }},
      {"information internal number 2147483647", INFO,
       [](std::string *b) {
         size_t at = b->find("case_internal_number ") + 21;
         b->replace(at, b->find('\n', at) - at, "2147483647");
       }},
      {"server line deleted", SERVER, [](std::string *b) { delete_line(b, "head\t"); }},
      {"information line deleted", INFO, [](std::string *b) { delete_line(b, "client "); }},
      {"server NUL in a line", SERVER, [](std::string *b) { (*b)[b->find("\nhead\t") + 3] = 0; }},
      {"information NUL in a line", INFO,
       [](std::string *b) { (*b)[b->find("\nclient ") + 10] = 0; }},
      // An information file that lost its end, or a case's server section:
      // the client archive would come back without its cases.
      {"information cut after its client line", INFO,
       [](std::string *b) { b->resize(b->find('\n', b->find("\nclient ") + 1) + 1); }, true},
      {"information cut at 50%", INFO, cut(0.50), true},
      {"information check line deleted", INFO,
       [](std::string *b) { delete_line(b, "# client archive check "); }, true},
      {"information server section deleted", INFO,
       [](std::string *b) {
         const size_t from = b->find("\n# server for Case ") + 1;
         const size_t to = b->find('\n', b->find("\nserver ", from) + 1) + 1;
         b->erase(from, to - from);
       },
       true},
      {"client 8 random bytes", CLIENT,
       [](std::string *b) {
         uint32_t x = 12345;
         for (int k = 0; k < 8; k++) (*b)[b->size() / 3 + k] = (char)(x = x * 1103515245 + 12345);
       }},
      {"client garbage appended", CLIENT, [](std::string *b) { *b += "garbage after the end"; }},
      {"server garbage appended", SERVER, [](std::string *b) { *b += "garbage\tafter\n"; }},
  };
  auto expect_as_before = [&](const std::string &name) {
    qtest::Pixels after = shot(name);
    ASSERT_TRUE(after.ok());
    // The command dialog that shows the failed line may lie over part of
    // the graphics area: its light grey pixels are not the model's.
    for (int y = 0; y < after.h; y++)
      for (int x = 0; x < after.w; x++) {
        unsigned char *q = const_cast<unsigned char *>(after.at(x, y));
        const unsigned char *p = before.at(x, y);
        if (q[0] == q[1] && q[1] == q[2] && q[0] >= 0x60) memcpy(q, p, 3);
      }
    Picture_diff diff = compare(before, after);
    EXPECT_GT(diff.model, 500) << "the model shows";
    EXPECT_LE(diff.differing, before.w * before.h / 1000) << "the picture is as before";
  };
  int row = 0;
  for (const Damage &d : table) {
    SCOPED_TRACE(d.name);
    Archive_set s = good;
    const std::string dir = files_->file("damaged" + std::to_string(row++));
    ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
    const std::string client = dir + "/c.clientbkup", server = dir + "/s.serverbkup";
    size_t at = s.info.find("\nclient ") + 8;
    s.info.replace(at, s.info.find('\n', at) - at, client);
    at = s.info.find("\nserver ") + 8;
    s.info.replace(at, s.info.find('\n', at) - at, server);
    d.apply(d.target == CLIENT ? &s.client : d.target == SERVER ? &s.server : &s.info);
    qtest::write_file(client, s.client);
    qtest::write_file(server, s.server);
    qtest::write_file(dir + "/set.archive", s.info);
    const size_t servers = c_->servers.started().size();
    EXPECT_NE(send("file: restore_full_backup " + dir + "/set.archive"), "ok");
    ASSERT_TRUE(c_->client->running()) << c_->client->err();
    if (d.before_the_session) {
      EXPECT_EQ(c_->servers.started().size(), servers) << "the loaded cases were stopped";
    }
    // Refused before the loaded cases were stopped (the information file
    // or the client archive failed its check): no server was started and
    // nothing of the session was touched.  A refusal after that brought
    // the kept session back with new servers: its picture is as before.
    if (c_->servers.started().size() == servers) continue;
    expect_as_before("after" + std::to_string(row));
  }
  // After every refusal the session is still the one saved.
  expect_as_before("last");
  // The same set undamaged is restored: the refusals came from the damage.
  EXPECT_EQ(send("file: restore_full_backup " + archive), "ok") << c_->client->err();
}

// A restore that fails behind the kept session's new servers says so as
// any error does: the message window opens (and the Info button turns
// red).  The servers' connection had taken the window down after the
// failure's lines were written.
TEST_F(FullBackupClient, AFailedRestoreOpensTheMessageWindow) {
  const std::string archive = files_->file("whole.archive");
  ASSERT_EQ(send("file: save_full_backup " + archive), "ok") << c_->client->err();
  const std::string info = qtest::read_file(archive);
  std::string server = line_value(info, "server");
  if (server[0] != '/') server = line_value(info, "case_connect_directory") + "/" + server;
  std::string bytes = qtest::read_file(server);
  ASSERT_FALSE(bytes.empty());
  bytes.resize(bytes.size() / 2);
  qtest::write_file(server, bytes);
  const std::string display = c_->xvfb.display();
  auto message_window_shown = [&] {
    std::string out;
    return qtest::xdotool_on(display, {"search", "--onlyvisible", "--name", "^Quivane Message Window$"},
                             &out) &&
           !out.empty();
  };
  ASSERT_FALSE(message_window_shown());
  const size_t servers = c_->servers.started().size();
  EXPECT_EQ(send("file: restore_full_backup " + archive), "ERROR");
  ASSERT_GT(c_->servers.started().size(), servers) << "the session was not brought back";
  ASSERT_EQ(send("command: delay 0"), "ok");  // the client has handled its X events since
  EXPECT_TRUE(message_window_shown()) << c_->client->err();
}

// A part with no nodes (a trace whose emitter lies outside the model) has
// empty lists of values: they are saved and restored as empty blocks. The
// name, given as two words, names the information file.
TEST_F(FullBackupClient, AnEmptyPartIsSavedAndRestoredUnderANameOfTwoWords) {
  for (const char *line : {"variables: activate velocity", "part: select_begin", " 1", "part: select_end",
                           "ptrace: begin", "ptrace: variable velocity", "ptrace: elt_point 100 100 100",
                           "ptrace: create"})
    ASSERT_EQ(send(line), "ok") << line << "\n" << c_->client->err();
  ASSERT_EQ(send("file: save_full_backup mixed cells"), "ok") << c_->client->err();
  const std::string info = qtest::read_file(c_->home.file("mixed cells"));
  EXPECT_NE(info.find(".serverbkup"), std::string::npos) << info;
  ASSERT_FALSE(line_value(info, "client").empty()) << info;
  EXPECT_EQ(send("file: restore_full_backup mixed cells"), "ok") << c_->client->err();
  EXPECT_EQ(send("command: delay 0"), "ok") << c_->client->err();
}

// The names of the flow functions a server archive offers: its lines
// "flow_function<TAB>id where withdrawn nsteps steps... length name...".
std::vector<std::string> flow_functions_of(const std::string &archive) {
  std::vector<std::string> names;
  const std::string key = "\nflow_function\t";
  for (size_t at = archive.find(key); at != std::string::npos; at = archive.find(key, at + 1)) {
    std::istringstream in(archive.substr(at + key.size(), archive.find('\n', at + 1) - at - key.size()));
    int id = 0, where = 0, withdrawn = 0, nsteps = 0, step = 0;
    size_t length = 0;
    in >> id >> where >> withdrawn >> nsteps;
    for (int k = 0; k < nsteps; k++) in >> step;
    in >> length;
    in.get();
    std::string name(length, ' ');
    in.read(&name[0], (std::streamsize)length);
    if (in && !withdrawn) names.push_back(name);
  }
  return names;
}

// A PLOT3D case whose flow functions were set (density, total energy and
// momentum named, as the demo does) and coloured by pressure, which the
// server derives through the velocity it derives first: the full backup
// comes back in a fresh client, its stand-in offering the flow functions
// again at their rows and making pressure and velocity again, the client's
// settings naming the momentum and the functions on; each of the
// other flow functions is made there too. An archive
// whose pressure cannot be made again is refused, the server's own reason
// in the client's message.
TEST(FullBackupFlowFunctions, PressureOfAPlot3dCaseComesBackEveryFlowFunctionIsMadeAndARefusalSaysWhy) {
  qtest::TempDir files("qflowbkup");
  qtest::DrivenClient first({"-c"});
  ASSERT_TRUE(first.xvfb.ok());
  ASSERT_EQ(first.connect_driver(), "Hello Command Driver") << first.client->err();
  const std::string dir = qtest::test_data() + "/plot3d";
  for (const std::string &line : std::vector<std::string>{"command: delay 0", "view: hidden_surface ON", "data: format plot3d", "data: path " + dir,
        "data: geometry demo16.xyz", "data: result demo16.q", "data: plot3diblank OFF",
        "data: plot3dmulti_zone ON", "data: plot3dread_as fortran_binary",
        "data: plot3ddimension 3d", "data: read", "data_partbuild: plot3ddomain inside",
        "data_partbuild: plot3dselect_zone_begin", "1", "data_partbuild: plot3dselect_zone_end",
        "data_partbuild: plot3dstep 1 1 1", "data_partbuild: noderange_i 1 16", "data_partbuild: noderange_j 1 16",
        "data_partbuild: noderange_k 1 16", "data_partbuild: create", "data_partbuild: end",
        "view_transf: rotate -60 25 0", "varextcfd: modify_begin", "varextcfd: density Density",
        "varextcfd: total_energy Energy", "varextcfd: momentum Momentum",
        "varextcfd: ratio_of_spec_heat 1.4", "varextcfd: modify_end",
        "varextcfd: show_extended ON", "variables: activate Pres", "part: select_all",
        "part: modify_begin", "part: colorby_palette Pres", "part: modify_end"})
    ASSERT_EQ(first.driver.send(line, 60000), "ok") << line << "\n" << first.client->err();
  qtest::Pixels before = qtest::settled_graphics(first, files.file("before.ppm"));
  ASSERT_TRUE(before.ok());
  ASSERT_GT(model_colours(before), 3u) << "the box shows coloured by pressure";
  const std::string archive = files.file("flow.archive");
  ASSERT_EQ(first.driver.send("file: save_full_backup " + archive, 60000), "ok")
      << first.client->err();
  const std::string info = qtest::read_file(archive);
  std::string server_archive = line_value(info, "server");
  if (server_archive[0] != '/')
    server_archive = line_value(info, "case_connect_directory") + "/" + server_archive;
  const std::string saved = qtest::read_file(server_archive);
  ASSERT_NE(saved.find("\nflow_function\t"), std::string::npos) << saved;
  EXPECT_TRUE(first.driver.send_only("quit"));
  first.client->wait_exit(std::chrono::seconds(30));

  qtest::DrivenClient fresh({"-c"});
  restore_in_fresh(fresh, archive);
  if (HasFatalFailure()) return;
  const std::string log = fresh.servers.log_of(fresh.servers.started().back());
  EXPECT_NE(log.find("data backup restored " + server_archive + " -> 1"), std::string::npos)
      << log;
  qtest::Pixels after = qtest::settled_graphics(fresh, files.file("after.ppm"));
  ASSERT_TRUE(after.ok());
  Picture_diff diff = compare(before, after);
  EXPECT_GT(diff.model, 500) << "the model shows";
  EXPECT_LE(diff.differing, before.w * before.h / 1000) << "the picture is as before";

  // The flow settings come back as they were made: a context saved now
  // names the momentum read from the solution (not the velocity the server
  // made for the pressure) and keeps the flow functions on.
  const std::string context = files.file("restored.ctx");
  ASSERT_EQ(fresh.driver.send("file: save_context " + context, 60000), "ok") << fresh.client->err();
  const std::string lines = qtest::read_file(context);
  EXPECT_NE(lines.find("\nvarextcfd: momentum Momentum\n"), std::string::npos) << lines;
  EXPECT_EQ(lines.find("varextcfd: velocity"), std::string::npos) << lines;
  EXPECT_NE(lines.find("\nvarextcfd: show_extended ON\n"), std::string::npos) << lines;

  // Every flow function the server's archive offers, not only the pressure
  // made before the save, is made from the restored variables.
  const std::vector<std::string> offered = flow_functions_of(saved);
  EXPECT_GE(offered.size(), 20u) << saved;
  for (const std::string &name : offered) {
    const std::string line = "variables: activate " + name;
    EXPECT_EQ(fresh.driver.send(line, 60000), "ok") << line << "\n" << fresh.client->err();
  }

  // Pressure made by a function the server does not know: refused, and the
  // client's message carries the server's reason.
  std::string damaged = saved;
  const size_t at = damaged.find("compute pressure");
  ASSERT_NE(at, std::string::npos) << saved;
  damaged.replace(at, 16, "compute_pressure");
  const size_t end = damaged.rfind("\nend\t");
  damaged.resize(end + 1);
  // The end line's sum is made again, so that the archive passes its check.
  qtest::write_file(server_archive, damaged + "end\t" + std::to_string(std::count(
      damaged.begin(), damaged.end(), '\n')) + "\t" + crc_text(damaged) + "\n");
  EXPECT_NE(fresh.driver.send("file: restore_full_backup " + archive, 60000), "ok");
  std::string said = fresh.client->err();
  for (char &ch : said)
    if (ch == '\n') ch = ' ';  // the error text breaks long lines at a blank
  EXPECT_NE(said.find("Full backup restore failed in the server archive of case 1 (the server: "
                      "The archive " + server_archive +
                      " cannot be restored: computed variable Pres ("),
            std::string::npos)
      << said;
  EXPECT_TRUE(fresh.driver.send_only("quit"));
  fresh.client->wait_exit(std::chrono::seconds(30));
}

}  // namespace

namespace {

// The labels of the two-block model (18 nodes and 4 elements in each
// block), each kind in a colour of its own and the node labels cut by a
// threshold: a fresh client that restores the full backup draws each kind
// as the saving client did, in its colour and through its filter.
class FullBackupLabels : public FullBackupClient {
 protected:
  std::string model_file() const override { return "/vtk/two_blocks.vtk"; }
};

struct Label_kind_row {
  const char *kind;
  std::vector<std::string> lines;  // switched on, coloured and filtered
  bool (*colour)(const unsigned char *);
};

TEST_F(FullBackupLabels, EveryKindOfLabelIsDrawnAgainAfterARestoreInAFreshClient) {
  const Label_kind_row rows[] = {
      {"node",
       {"part: select_all", "part: modify_begin", "part: entity_label_node ON", "part: modify_end",
        "annotation: node_labeling ON", "annot_entlbl: node_rgb 1 0 1",
        "annot_entlbl: node_thresholds high", "annot_entlbl: node_threshold_high 15"},
       [](const unsigned char *q) { return q[0] > 80 && q[2] > 80 && q[1] < q[0] / 3; }},
      {"element",
       {"part: select_all", "part: modify_begin", "part: entity_label_elt ON", "part: modify_end",
        "annotation: element_labeling ON", "annot_entlbl: element_rgb 0 1 0"},
       [](const unsigned char *q) { return q[1] > 80 && q[0] < q[1] / 3 && q[2] < q[1] / 3; }},
      {"part",
       {"part: select_all", "part: modify_begin", "part: entity_label_part ON", "part: modify_end",
        "annot_entlbl: part_rgb 1 1 0"},
       [](const unsigned char *q) { return q[0] > 80 && q[1] > 80 && q[2] < q[0] / 3; }},
  };
  for (const Label_kind_row &r : rows)
    for (const std::string &line : r.lines) ASSERT_EQ(send(line), "ok") << line << "\n" << c_->client->err();
  const qtest::Pixels before = shot("before");
  ASSERT_TRUE(before.ok());
  const std::string archive = files_->file("labels.archive");
  ASSERT_EQ(send("file: save_full_backup " + archive), "ok") << c_->client->err();

  qtest::DrivenClient fresh({"-c"});
  restore_in_fresh(fresh, archive);
  if (HasFatalFailure()) return;
  const qtest::Pixels after = qtest::settled_graphics(fresh, files_->file("after.ppm"));
  ASSERT_TRUE(after.ok());
  for (const Label_kind_row &r : rows) {
    const long was = qtest::count_pixels(before, r.colour), is = qtest::count_pixels(after, r.colour);
    EXPECT_GT(was, 30) << r.kind << " labels before the save";
    EXPECT_GE(is, was * 9 / 10) << r.kind << " labels after the restore";
    EXPECT_LE(is, was * 11 / 10) << r.kind << " labels after the restore";
  }
  EXPECT_TRUE(fresh.driver.send_only("quit"));
  fresh.client->wait_exit(std::chrono::seconds(30));
}

}  // namespace
