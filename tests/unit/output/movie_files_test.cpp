// Movie files: the AVI writer's exact layout and the recorder's frames, the
// sqv container's listed byte cases and a JPEG-coded round trip, and the
// MPEG recorder against a recording encoder started over the two pipes:
// its argument vector, the parameter file, the exact bytes per frame, a
// short status, and the encoder reaped after every stop, also one that
// never opens its input.  JPEG library errors fail the call, not the client.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "anim/anim_window.h"
#include "client/startup.h"
#include "harness.h"
#include "output/avi_writer.h"
#include "output/image_settings.h"
#include "output/movie_recorders.h"
#include "output/sqv_movie.h"
#include "output/two_pipes.h"
#include "recording_encoder.h"

namespace {

unsigned long le32(const std::string &b, size_t at) {
  unsigned long v = 0;
  for (int i = 3; i >= 0; i--) v = v << 8 | (unsigned char)b[at + i];
  return v;
}
unsigned long be32s(const std::string &b, size_t at) {
  unsigned long v = 0;
  for (int i = 0; i < 4; i++) v = v << 8 | (unsigned char)b[at + i];
  return v;
}

// The window the recorders read: each frame a counter-coloured pattern.
int Frame_seed = 0;
int fake_read_window(int w, int h, int bytes, unsigned char *out, int) {
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      unsigned char *p = out + ((size_t)y * w + x) * bytes;
      p[0] = (unsigned char)(x + Frame_seed), p[1] = (unsigned char)y, p[2] = (unsigned char)(x ^ y);
      if (bytes == 4) p[3] = 255;
    }
  return 1;
}

class MovieFiles : public testing::Test {
 protected:
  qtest::TempDir dir{"qmovie"};
  Anim_window_ops kept = Anim_window;
  char kept_home[HOME_DIR_TEXT], kept_user[HOME_DIR_TEXT];
  void SetUp() override {
    Anim_window = Anim_window_ops{};
    Anim_window.read_window = fake_read_window;
    memcpy(kept_home, Quivane_home_directory, sizeof kept_home);
    memcpy(kept_user, User_home_directory, sizeof kept_user);
    snprintf(User_home_directory, HOME_DIR_TEXT, "%s", dir.path().c_str());
    mkdir((dir.path() + "/" + Quivane_resource_directory).c_str(), 0700);
  }
  void TearDown() override {
    Anim_window = kept;
    memcpy(Quivane_home_directory, kept_home, sizeof kept_home);
    memcpy(User_home_directory, kept_user, sizeof kept_user);
    image_settings_defaults();
  }
  void format(int code) {
    Image_settings_rec s;
    image_settings_io(0, &s);
    s.format = code;
    image_settings_io(1, &s);
  }
  std::string path(const char *name) { return dir.file(name); }
  // An installation whose encoder is the recording encoder, made the
  // client's, with the MPEG format chosen: the installation's folder.
  std::string recording_encoder_installed() {
    const std::string home = dir.file("inst");
    mkdir(home.c_str(), 0755);
    mkdir((home + "/bin").c_str(), 0755);
    mkdir((home + "/site_preferences").c_str(), 0755);
    qtest::write_file(home + "/bin/mpeg_encode", qtest::recording_encoder_script());
    chmod((home + "/bin/mpeg_encode").c_str(), 0755);
    qtest::write_file(home + "/site_preferences/zub_mpeg.param", "PATTERN IBBP\n");
    snprintf(Quivane_home_directory, HOME_DIR_TEXT, "%s", home.c_str());
    format(IMG_MPEG);
    return home;
  }
};

TEST(AviWriter, OneTwoByTwoFrameIsTheListedFile) {
  qtest::TempDir dir("qavi");
  FILE *fp = fopen(dir.file("m.avi").c_str(), "wb");
  ASSERT_NE(fp, nullptr);
  const unsigned char px[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  ASSERT_EQ(avi_write_header(fp, 1, 1, 1, 15, 2, 2), 0);
  ASSERT_EQ(avi_write_image(fp, 1, px, 2, 2), 0);
  ASSERT_EQ(avi_end_file(fp, 1, 1, 2, 2), 0);
  fclose(fp);
  const std::string f = qtest::read_file(dir.file("m.avi"));
  ASSERT_EQ(f.size(), 264u);
  EXPECT_EQ(f.substr(0, 4), "RIFF");
  EXPECT_EQ(le32(f, 4), 256u);
  EXPECT_EQ(le32(f, 32), 66666u);
  EXPECT_EQ(le32(f, 44), 16u);
  EXPECT_EQ(le32(f, 208), 28u);
  EXPECT_EQ(f.substr(212, 4), "movi");
  EXPECT_EQ(f.substr(216, 4), "00dc");
  EXPECT_EQ(f.substr(224, 16), std::string((const char *)px, 16));
  EXPECT_EQ(f.substr(240, 4), "idx1");
  EXPECT_EQ(le32(f, 256), 4u);   // offset from "movi"
  EXPECT_EQ(le32(f, 260), 16u);  // size

  long long size = 0;
  EXPECT_EQ(avi_image_size(0, 5, 2, &size), 16);
  EXPECT_EQ(size, 32);
  unsigned char rgb[32] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 99};
  avi_swap_RGB(rgb, 5, 1);
  EXPECT_EQ(rgb[0], 3);
  EXPECT_EQ(rgb[12], 15);
  EXPECT_EQ(rgb[15], 99) << "the row's padding byte is left alone";
  fp = fopen(dir.file("n.avi").c_str(), "wb");
  ASSERT_EQ(avi_write_header(fp, 0, 0, 2, 7, 5, 2), 0);
  fclose(fp);
  const std::string n = qtest::read_file(dir.file("n.avi"));
  EXPECT_EQ(le32(n, 32), 142857u);
  EXPECT_EQ(le32(n, 44), 0u);
  EXPECT_EQ(le32(n, 4), 2u * (32 + 8) + 208);
}

TEST_F(MovieFiles, ThreeRecordedAviFramesAndTheirIndex) {
  format(IMG_AVI);
  const int w = 7, h = 3;
  ASSERT_EQ(start_avi_output(1, 1, w, h, path("anim").c_str(), 0, 5, 1), 0);
  for (Frame_seed = 0; Frame_seed < 3; Frame_seed++) ASSERT_EQ(record_avi_frame(1, w, h), 0);
  stop_avi_output(1, 1, w, h, 5);  // five declared, three written: the file says three
  const std::string f = qtest::read_file(path("anim.avi"));
  const size_t S = 4u * w * h;
  ASSERT_EQ(f.size(), 216 + 3 * (S + 8) + 8 + 3 * 16);
  EXPECT_EQ(le32(f, 48), 3u);
  EXPECT_EQ(le32(f, 140), 3u);
  for (int i = 0; i < 3; i++) {
    const size_t at = 216 + i * (S + 8);
    EXPECT_EQ(f.substr(at, 4), "00dc");
    EXPECT_EQ(le32(f, at + 4), S);
    EXPECT_EQ((unsigned char)f[at + 8], 0) << "blue first: x ^ y of the first pixel";
    EXPECT_EQ((unsigned char)f[at + 10], i) << "red of the first pixel is the frame's seed";
  }
  const size_t idx = 216 + 3 * (S + 8);
  EXPECT_EQ(f.substr(idx, 4), "idx1");
  EXPECT_EQ(le32(f, idx + 4), 48u);
  EXPECT_EQ(le32(f, idx + 8 + 2 * 16 + 8), 4 + 2 * (S + 8));
  EXPECT_EQ(avi_frames_written(), 3);
  // A movie whose sizes would not fit the header's 32-bit words is refused.
  EXPECT_EQ(start_avi_output(1, 1, 1280, 1024, path("huge").c_str(), 0, 1000, 1), -1);
  EXPECT_EQ(qtest::read_file(path("huge.avi")), "");
}

TEST(SqvMovie, ListedRunLengthBytesAndIndex) {
  qtest::TempDir dir("qsqv");
  SQVMovieType *m = sqv_movie_new_file(dir.file("a.sqv").c_str(), 0, 2, 1, 1, 0, 75);
  ASSERT_NE(m, nullptr);
  SQVImageType *im = sqv_movie_alloc_image(2, 1);
  const unsigned char px[6] = {10, 20, 5, 10, 30, 5};
  memcpy(im->pixels, px, 6);
  ASSERT_EQ(sqv_movie_add_image(m, im), 0);
  ASSERT_EQ(sqv_movie_close_file(m), 0);
  const std::string f = qtest::read_file(dir.file("a.sqv"));
  EXPECT_EQ(f.substr(0, 4), "SQVM");
  EXPECT_EQ(be32s(f, 28), 32u);
  EXPECT_EQ(be32s(f, 32), 40u);
  EXPECT_EQ(be32s(f, 36), 6u);
  EXPECT_EQ(f.substr(40), std::string("\x81\x0A\x01\x14\x1E\x81\x05", 7));

  SQVMovieType *r = sqv_movie_open_file(dir.file("a.sqv").c_str());
  ASSERT_NE(r, nullptr);
  memset(im->pixels, 0, 6);
  ASSERT_EQ(sqv_movie_get_image(r, im, 0, 0), 0);
  EXPECT_EQ(memcmp(im->pixels, px, 6), 0);
  EXPECT_EQ(sqv_movie_get_image(r, im, 1, 0), -1);
  EXPECT_STREQ(SQVMovieErrorString, "frame 1 out of range [0..0]");
  sqv_movie_close_file(r);
  sqv_movie_free_image(im);

  // Planes of 300 equal values and of a b b c.
  qtest::write_file(dir.file("not.sqv"), "MOVIE...");
  EXPECT_EQ(sqv_movie_open_file(dir.file("not.sqv").c_str()), nullptr);
  EXPECT_EQ(std::string(SQVMovieErrorString), "file <" + dir.file("not.sqv") + "> is not a SQV Movie file");
  struct Case {
    std::vector<unsigned char> plane;
    std::string bytes;
  } cases[] = {{std::vector<unsigned char>(300, 9), std::string("\xFF\x09\xFF\x09\xAB\x09", 6)},
               {{1, 2, 2, 3}, std::string("\x00\x01\x81\x02\x00\x03", 6)}};
  for (const Case &k : cases) {
    std::vector<unsigned char> rgb(3 * k.plane.size());
    for (size_t i = 0; i < k.plane.size(); i++) rgb[3 * i] = k.plane[i];
    FILE *fp = fopen(dir.file("p").c_str(), "wb");
    ASSERT_EQ(sqv_write_rle(fp, rgb.data(), 0, (int)k.plane.size()), 0);
    fclose(fp);
    EXPECT_EQ(qtest::read_file(dir.file("p")), k.bytes);
  }

  // A stereo movie of three frames: six entries, its first image at 80.
  SQVMovieType *s = sqv_movie_new_file(dir.file("s.sqv").c_str(), 1, 1, 1, 3, 0, 75);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->nimages, 6);
  SQVImageType *one = sqv_movie_alloc_image(1, 1);
  ASSERT_EQ(sqv_movie_add_image(s, one), 0);
  EXPECT_EQ(s->offsets[0], 80u);
  sqv_movie_close_file(s);
  sqv_movie_free_image(one);
}

// Damaged movie files: refused at the open or at the frame, with the
// module's text, never read past what the file holds.
TEST(SqvMovie, DamagedFilesAreRefused) {
  qtest::TempDir dir("qsqvbad");
  SQVMovieType *m = sqv_movie_new_file(dir.file("good.sqv").c_str(), 0, 4, 2, 1, 0, 75);
  ASSERT_NE(m, nullptr);
  SQVImageType *im = sqv_movie_alloc_image(4, 2);
  for (int i = 0; i < 24; i++) im->pixels[i] = (unsigned char)(i * 7);
  ASSERT_EQ(sqv_movie_add_image(m, im), 0);
  ASSERT_EQ(sqv_movie_close_file(m), 0);
  const std::string good = qtest::read_file(dir.file("good.sqv"));
  auto with_word = [&](size_t at, unsigned v) {
    std::string f = good;
    for (int k = 0; k < 4; k++) f[at + k] = (char)(v >> (24 - 8 * k));
    return f;
  };
  struct Case {
    const char *name;
    std::string file;
    bool opens;
    const char *text;  // the start of SQVMovieErrorString
  } cases[] = {
      {"cut in the index", good.substr(0, 36), false, "can't read header in movie file <"},
      {"more frames than the file holds", with_word(24, 100000), false, "can't read header"},
      {"no width", with_word(16, 0), false, "can't read header"},
      {"wrong version", with_word(4, 2), false, "wrong file version"},
      {"unknown coding", with_word(8, 7), false, "unknown image format"},
      {"frame cut short", good.substr(0, good.size() - 2), true, "read_rle can't read"},
      {"frame offset past the end", with_word(32, 1000000), true, "read_rle can't read rle count"},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.name);
    qtest::write_file(dir.file("bad.sqv"), k.file);
    SQVMovieType *r = sqv_movie_open_file(dir.file("bad.sqv").c_str());
    ASSERT_EQ(r != nullptr, k.opens) << SQVMovieErrorString;
    if (r) {
      EXPECT_EQ(sqv_movie_get_image(r, im, 0, 0), -1);
      sqv_movie_close_file(r);
    }
    EXPECT_EQ(std::string(SQVMovieErrorString).rfind(k.text, 0), 0u) << SQVMovieErrorString;
  }
  sqv_movie_free_image(im);
}

TEST(SqvMovie, JpegFramesRoundTrip) {
  qtest::TempDir dir("qsqvj");
  const int w = 16, h = 8;
  SQVMovieType *m = sqv_movie_new_file(dir.file("j.sqv").c_str(), 0, w, h, 2, 1, 95);
  ASSERT_NE(m, nullptr);
  SQVImageType *im = sqv_movie_alloc_image(w, h);
  for (int f = 0; f < 2; f++) {
    for (int i = 0; i < w * h * 3; i++) im->pixels[i] = (unsigned char)(f ? 200 : 40);
    ASSERT_EQ(sqv_movie_add_image(m, im), 0);
  }
  ASSERT_EQ(sqv_movie_close_file(m), 0);
  SQVMovieType *r = sqv_movie_open_file(dir.file("j.sqv").c_str());
  ASSERT_NE(r, nullptr) << SQVMovieErrorString;
  for (int f : {1, 0}) {
    ASSERT_EQ(sqv_movie_get_image(r, im, f, 0), 0) << SQVMovieErrorString;
    EXPECT_NEAR(im->pixels[0], f ? 200 : 40, 3);
  }
  sqv_movie_close_file(r);
  sqv_movie_free_image(im);
}

// A library error while coding or decoding a frame fails that call with the
// library's text; the client goes on.
TEST(SqvMovie, JpegLibraryErrorsFailTheCall) {
  qtest::TempDir dir("qsqvje");
  const int wide = 70000;  // beyond the widest JPEG picture
  SQVMovieType *m = sqv_movie_new_file(dir.file("w.sqv").c_str(), 0, wide, 1, 1, 1, 75);
  ASSERT_NE(m, nullptr) << SQVMovieErrorString;
  SQVImageType *im = sqv_movie_alloc_image(wide, 1);
  EXPECT_EQ(sqv_movie_add_image(m, im), -1);
  EXPECT_NE(std::string(SQVMovieErrorString).find("65500"), std::string::npos) << SQVMovieErrorString;
  sqv_movie_discard(m);
  sqv_movie_free_image(im);

  const int w = 8, h = 8;
  m = sqv_movie_new_file(dir.file("j.sqv").c_str(), 0, w, h, 2, 1, 90);
  ASSERT_NE(m, nullptr);
  im = sqv_movie_alloc_image(w, h);
  memset(im->pixels, 100, (size_t)w * h * 3);
  ASSERT_EQ(sqv_movie_add_image(m, im), 0);
  ASSERT_EQ(sqv_movie_add_image(m, im), 0);
  ASSERT_EQ(sqv_movie_close_file(m), 0);
  // The first frame's JPEG start marker overwritten.
  std::string f = qtest::read_file(dir.file("j.sqv"));
  f.replace(be32s(f, 32), 2, "XX");
  qtest::write_file(dir.file("j.sqv"), f);
  SQVMovieType *r = sqv_movie_open_file(dir.file("j.sqv").c_str());
  ASSERT_NE(r, nullptr) << SQVMovieErrorString;
  EXPECT_EQ(sqv_movie_get_image(r, im, 0, 0), -1);
  EXPECT_NE(std::string(SQVMovieErrorString).find("Not a JPEG file"), std::string::npos)
      << SQVMovieErrorString;
  sqv_movie_close_file(r);
  sqv_movie_free_image(im);
}

TEST(TwoPipes, TheArgumentVectorHoldsAtMost24Entries) {
  EXPECT_EQ(twopipes_argv("/d/bin/mpeg_encode /p/tmp.param", "R", "W"),
            (std::vector<std::string>{"/d/bin/mpeg_encode", "-pipe", "R", "W", "/p/tmp.param"}));
  std::string thirty = "prog";
  for (int i = 1; i < 30; i++) thirty += " w" + std::to_string(i);
  const std::vector<std::string> argv = twopipes_argv(thirty.c_str(), "R", "W");
  ASSERT_EQ(argv.size(), 24u);
  EXPECT_EQ(argv[4], "w1");
  EXPECT_EQ(argv[23], "w20");
}


TEST_F(MovieFiles, MpegFramesReachTheEncoderByteForByte) {
  const std::string home = recording_encoder_installed();
  const std::string pipes = dir.file("tmp");
  mkdir(pipes.c_str(), 0700);
  const char *kept_tmp = getenv("TMPDIR");
  const std::string kept_tmpdir = kept_tmp ? kept_tmp : "";
  setenv("TMPDIR", pipes.c_str(), 1);

  const int w = 641, h = 480;
  ASSERT_EQ(start_mpeg_output(w, h, path("film").c_str(), 0, 1), 0);
  for (Frame_seed = 0; Frame_seed < 2; Frame_seed++) ASSERT_EQ(record_mpeg_frame(w, h), 0);
  EXPECT_NE(twopipes_child(), 0);
  testing::internal::CaptureStderr();
  EXPECT_EQ(twoPipes("/bin/true", nullptr, nullptr), -1) << "one encoder at a time";
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "error: twoPipes, too many children 1\n");
  EXPECT_EQ(stop_mpeg_output(), 0);
  EXPECT_EQ(twopipes_child(), 0) << "the encoder is reaped";

  const std::string param = dir.path() + "/" + Quivane_resource_directory + "/tmp_mpeg.param";
  // The encoder writes beside the movie under a name of its own; the
  // client puts what it wrote in the movie's place and removes it.
  const std::string given = qtest::read_file(param);
  const std::string head = "PATTERN IBBP\nSIZE 641x480\nOUTPUT " + path("film") + ".mpg.";
  EXPECT_EQ(given.rfind(head, 0), 0u) << given;
  EXPECT_EQ(given.substr(given.size() - 5), ".mpg\n") << given;
  EXPECT_EQ(qtest::read_file(path("film") + ".mpg"), "recorded movie\n");
  const std::string encoded = given.substr(given.rfind("OUTPUT ") + 7);
  EXPECT_NE(access(encoded.substr(0, encoded.size() - 1).c_str(), F_OK), 0) << "the encoder's file stays";
  // The program, "-pipe", the pipe it answers on, the pipe it reads, the
  // parameter file: two fresh pipes in TMPDIR.
  std::vector<std::string> argv;
  std::istringstream lines(qtest::read_file(home + "/argv"));
  for (std::string l; std::getline(lines, l);) argv.push_back(l);
  ASSERT_EQ(argv.size(), 5u);
  EXPECT_EQ(argv[0], home + "/bin/mpeg_encode");
  EXPECT_EQ(argv[1], "-pipe");
  EXPECT_EQ(argv[2].rfind(pipes + "/mpeg_", 0), 0u) << argv[2];
  EXPECT_EQ(argv[3].rfind(pipes + "/mpeg_", 0), 0u) << argv[3];
  EXPECT_NE(argv[2], argv[3]);
  EXPECT_EQ(argv[4], param);
  EXPECT_EQ(qtest::count_of(qtest::read_file(home + "/words"), "\\0"), 2) << "BINSTART with its NUL";
  const std::string frames = qtest::read_file(home + "/frames");
  ASSERT_EQ(frames.size(), 2u * 923040);
  // Frame 1, pixel (x 3, row 2 from the bottom): red x + 1, green y, blue x ^ y.
  const size_t at = 923040 + 3 * (2 * (size_t)w + 3);
  EXPECT_EQ((unsigned char)frames[at], 4);
  EXPECT_EQ((unsigned char)frames[at + 1], 2);
  EXPECT_EQ((unsigned char)frames[at + 2], 1);

  // Two status bytes abort the frame; the stop still ends the encoder, and
  // the next recording starts.
  qtest::write_file(home + "/SHORT_STATUS", "");
  testing::internal::CaptureStderr();
  ASSERT_EQ(start_mpeg_output(8, 8, path("short").c_str(), 0, 1), 0);
  EXPECT_EQ(record_mpeg_frame(8, 8), 1);
  EXPECT_EQ(stop_mpeg_output(), -1);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(twopipes_child(), 0);
  unlink((home + "/SHORT_STATUS").c_str());
  ASSERT_EQ(start_mpeg_output(8, 8, path("again").c_str(), 0, 1), 0);
  EXPECT_EQ(record_mpeg_frame(8, 8), 0);
  stop_mpeg_output();
  EXPECT_EQ(qtest::run_program({"/bin/sh", "-c", "ls " + pipes + " | wc -l"}).out, "0\n")
      << "both pipes are removed";
  if (kept_tmp)
    setenv("TMPDIR", kept_tmpdir.c_str(), 1);
  else
    unsetenv("TMPDIR");
}

TEST_F(MovieFiles, ThreeFramesThroughTheEncoderProgramAreAMovieFfprobeReads) {
  snprintf(Quivane_home_directory, HOME_DIR_TEXT, "%s", qtest::source_home().c_str());
  const int w = 64, h = 48;
  for (int code : {IMG_MPEG, IMG_AVI}) {
    format(code);
    const std::string prefix = path(code == IMG_MPEG ? "three" : "three_avi");
    if (code == IMG_MPEG) {
      ASSERT_EQ(start_mpeg_output(w, h, prefix.c_str(), 0, 1), 0);
      for (Frame_seed = 0; Frame_seed < 3; Frame_seed++) ASSERT_EQ(record_mpeg_frame(w, h), 0);
      stop_mpeg_output();
    } else {
      ASSERT_EQ(start_avi_output(1, 1, w, h, prefix.c_str(), 0, 3, 1), 0);
      for (Frame_seed = 0; Frame_seed < 3; Frame_seed++) ASSERT_EQ(record_avi_frame(1, w, h), 0);
      stop_avi_output(1, 1, w, h, 3);
    }
    const qtest::RunResult probe = qtest::run_program(
        {"/usr/bin/ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0",
         "-show_entries", "stream=width,height,nb_read_frames", "-of", "csv=p=0",
         prefix + (code == IMG_MPEG ? ".mpg" : ".avi")});
    EXPECT_EQ(probe.out, "64,48,3\n") << probe.err;
  }
  // A movie in a folder that is not there is refused before an encoder
  // starts; an encoder that could not make the movie (no frame) says so:
  // the stop fails and nothing is left where the movie would be.
  format(IMG_MPEG);
  EXPECT_NE(start_mpeg_output(w, h, path("none/film").c_str(), 0, 1), 0);
  EXPECT_EQ(twopipes_child(), 0);
  ASSERT_EQ(start_mpeg_output(w, h, path("empty").c_str(), 0, 1), 0);
  EXPECT_EQ(stop_mpeg_output(), -1);
  EXPECT_EQ(twopipes_child(), 0);
  EXPECT_EQ(qtest::run_program({"/bin/sh", "-c", "ls " + dir.path() + " | grep -c empty"}).out,
            "0\n");
}

// The stop waits for the encoder's last status as long as the encoder
// works: a movie whose encoding outlasts the ten seconds the client once
// allowed is made; an encoder that ends without a word fails the stop at
// once instead of being waited for.
TEST_F(MovieFiles, TheStopWaitsForTheEncoderAsLongAsItRuns) {
  const std::string home = recording_encoder_installed();
  const struct {
    const char *flag, *content;
    int stop;
  } cases[] = {{"DONE_AFTER", "11", 0}, {"DONE_SILENT", "", -1}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.flag);
    qtest::write_file(home + "/" + c.flag, c.content);
    const std::string movie = path(c.flag);
    ASSERT_EQ(start_mpeg_output(8, 8, movie.c_str(), 0, 1), 0);
    ASSERT_EQ(record_mpeg_frame(8, 8), 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(stop_mpeg_output(), c.stop);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(twopipes_child(), 0);
    EXPECT_EQ(access((movie + ".mpg").c_str(), F_OK) == 0, c.stop == 0);
    unlink((home + "/" + c.flag).c_str());
  }
}

// An encoder that stops reading, or never answers, and does no work
// (waiting for something that never comes) yet does not end is given up
// after the idle limit: the frame or the stop fails, the encoder is
// stopped and reaped, and the next recording can start.
TEST_F(MovieFiles, AnEncoderThatNeitherAnswersNorWorksIsStopped) {
  const std::string home = recording_encoder_installed();
  const int kept_limit = twopipes_set_idle_limit(1);
  const struct {
    const char *flag;
    int frame;
    bool helper;  // the encoder waits for a program it started
  } cases[] = {{"STUCK_AT_FRAME", 1, false}, {"STUCK_AT_DONE", 0, true}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.flag);
    qtest::write_file(home + "/" + c.flag, "");
    const std::string movie = path(c.flag);
    // A frame larger than a pipe holds: its writing waits on the encoder.
    ASSERT_EQ(start_mpeg_output(256, 256, movie.c_str(), 0, 1), 0);
    const int encoder = twopipes_child();
    testing::internal::CaptureStderr();
    EXPECT_EQ(record_mpeg_frame(256, 256), c.frame);
    EXPECT_EQ(stop_mpeg_output(), -1);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(twopipes_child(), 0);
    EXPECT_EQ(kill(encoder, 0), -1) << "the encoder was stopped and reaped";
    EXPECT_NE(access((movie + ".mpg").c_str(), F_OK), 0);
    // A program the encoder started is stopped with it, not left running.
    if (c.helper) {
      const pid_t helper = atoi(qtest::read_file(home + "/helper").c_str());
      ASSERT_GT(helper, 0);
      const int fd = (int)syscall(SYS_pidfd_open, helper, 0);
      if (fd >= 0) {
        pollfd ended = {fd, POLLIN, 0};
        EXPECT_EQ(poll(&ended, 1, qtest::patient_ms(30000)), 1) << "the encoder's helper runs on";
        close(fd);
      } else {
        EXPECT_EQ(errno, ESRCH) << "the helper is gone";
      }
      unlink((home + "/helper").c_str());
    }
    unlink((home + "/" + c.flag).c_str());
  }
  twopipes_set_idle_limit(kept_limit);
}

// An encoder that never opens its input: the start gives up after the
// wait, the encoder is stopped and both pipes are gone.
TEST_F(MovieFiles, AnEncoderThatNeverReadsIsStopped) {
  const std::string prog = dir.file("deaf");
  qtest::write_file(prog, "#!/bin/sh\necho $$ > " + dir.file("pid") + "\nexec sleep 60\n");
  chmod(prog.c_str(), 0755);
  const std::string pipes = dir.file("tmp");
  mkdir(pipes.c_str(), 0700);
  setenv("TMPDIR", pipes.c_str(), 1);
  int rd = -1, wr = -1;
  testing::internal::CaptureStderr();
  EXPECT_EQ(twoPipes(prog.c_str(), &rd, &wr), -1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("twoPipes: fail on open for writing pipe"),
            std::string::npos);
  qtest::restore_tmpdir();
  EXPECT_EQ(twopipes_child(), 0);
  const int pid = atoi(qtest::read_file(dir.file("pid")).c_str());
  ASSERT_GT(pid, 0);
  EXPECT_EQ(kill(pid, 0), -1) << "the encoder was stopped and reaped";
  EXPECT_EQ(qtest::run_program({"/bin/ls", "-A", pipes}).out, "");
}

TEST_F(MovieFiles, AMissingTemplateStartsNoEncoder) {
  snprintf(Quivane_home_directory, HOME_DIR_TEXT, "%s", dir.file("none").c_str());
  format(IMG_MPEG);
  EXPECT_EQ(start_mpeg_output(8, 8, path("x").c_str(), 0, 1), 1);
  EXPECT_EQ(twopipes_child(), 0);
}

}  // namespace
