// The movie recorders (see movie_recorders.h).  Each keeps its own static
// state: the open file or encoder, one frame buffer reused for every frame,
// and the frame counter.  AVI files are written under a temporary name and
// renamed into place at the stop; a recording that failed leaves nothing.
#include "output/movie_recorders.h"

#include <GL/gl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "anim/anim_window.h"
#include "base/screen.h"
#include "client/file_select_comm.h"
#include "client/startup.h"
#include "model/camera.h"
#include "output/avi_writer.h"
#include "output/image_settings.h"
#include "output/sqv_movie.h"
#include "output/two_pipes.h"
#include "base/whole_file.h"

void movie_read_frame(int width, int height, unsigned format, unsigned char *out,
                      unsigned buffer_gl) {
  if (!buffer_gl) {
    anim_read_frame(width, height, format, out);
    return;
  }
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glReadBuffer(buffer_gl);
  glReadPixels(0, 0, width, height, format, GL_UNSIGNED_BYTE, out);
  glPopClientAttrib();
}

// "wrote KIND frame N..." with the counter before it grows.
static void frame_written(const char *kind, int *counter) {
  char line[64];
  snprintf(line, sizeof line, "wrote %s frame %d...", kind, *counter);
  caddtxt(line);
  (*counter)++;
}

// The movie name: prefix and the current format's extension.
static std::string movie_name(const char *prefix) {
  char name[IMAGE_TEXT + 8];
  snprintf(name, IMAGE_TEXT, "%s", prefix ? prefix : "");
  add_image_file_extension(name);
  return name;
}

// Check-only mode: 0 when the file may be written.
static int may_write(const std::string &name) {
  int mode = 1, report = 0;
  return chkfil(name.c_str(), &mode, &report) ? 0 : -1;
}

// ---- AVI ----------------------------------------------------------------
static Whole_file Avi_file;               // the movie being written
static FILE *Avi_fp = nullptr;            // its stream, null when none is open
static unsigned char *Avi_frame = nullptr;  // one frame in the file's layout
static int Avi_count = 0;                 // frames written
static int Avi_declared = 0;              // frame count the header was written with

int start_avi_output(int pixel_type, int index, int width, int height, const char *prefix,
                     int check_only, int frame_count, int quiet) {
  (void)quiet;
  const std::string name = movie_name(prefix);
  if (check_only) return may_write(name);
  if (Avi_fp) {  // an earlier recording never stopped: drop it
    whole_file_discard(&Avi_file);
    Avi_fp = nullptr;
  }
  // Every size of the header is a 32-bit word: the whole movie must fit.
  long long frame_bytes = 0;
  avi_image_size(pixel_type, width, height, &frame_bytes);
  if (width <= 0 || height <= 0 || frame_count < 0 ||
      (unsigned long long)frame_count * ((unsigned long long)frame_bytes + 24) + 216 > 0xffffffffull) {
    char line[160];
    snprintf(line, sizeof line,
             "ERROR: an AVI file of %d frames of %dx%d would pass 4 GB... Animation abort",
             frame_count, width, height);
    caddtxt(line);
    return -1;
  }
  if (whole_file_open(&Avi_file, name.c_str()) < 0 || !(Avi_fp = whole_file_stream(&Avi_file))) {
    whole_file_discard(&Avi_file);
    Avi_fp = nullptr;
    caddtxt("ERROR: Could not open avi output file... Animation abort");
    return -1;
  }
  free(Avi_frame);
  Avi_frame = (unsigned char *)calloc(1, (size_t)frame_bytes);
  if (!Avi_frame) {
    whole_file_discard(&Avi_file);
    Avi_fp = nullptr;
    caddtxt("ERROR: Could not allocate storage for AVI bitmap... Animation abort");
    return -1;
  }
  if (avi_write_header(Avi_fp, pixel_type, index, frame_count, 15, width, height) != 0) {
    whole_file_discard(&Avi_file);
    Avi_fp = nullptr;
    caddtxt("ERROR: writing AVI file... Animation abort");
    return -1;
  }
  Avi_count = 0;
  Avi_declared = frame_count;
  return 0;
}

int record_avi_frame(int pixel_type, int width, int height) {
  if (!Avi_fp || !Avi_frame) return -1;
  movie_read_frame(width, height, pixel_type == 0 ? GL_RGB : GL_RGBA, Avi_frame, 0);
  if (pixel_type == 0) {  // the rows the file pads to 4 bytes
    const int tight = 3 * width, padded = (tight + 3) & ~3;
    if (padded != tight)
      for (int y = height - 1; y >= 0; y--) {
        memmove(Avi_frame + (size_t)y * padded, Avi_frame + (size_t)y * tight, (size_t)tight);
        memset(Avi_frame + (size_t)y * padded + tight, 0, (size_t)(padded - tight));
      }
    avi_swap_RGB(Avi_frame, width, height);
  } else {
    avi_swap_RGBA(Avi_frame, width, height);
  }
  if (avi_write_image(Avi_fp, pixel_type, Avi_frame, width, height) != 0) {
    caddtxt("ERROR: writing AVI file... animation aborted.");
    whole_file_discard(&Avi_file);
    Avi_fp = nullptr;
    return -1;
  }
  frame_written("avi", &Avi_count);
  return 0;
}

int stop_avi_output(int pixel_type, int finish, int width, int height, int frame_count) {
  (void)frame_count;  // the totals come from the frames actually written
  int result = Avi_fp ? 0 : -1;
  if (Avi_fp) {
    bool ok = true;
    if (finish) {
      ok = avi_end_file(Avi_fp, pixel_type, Avi_count, width, height) == 0;
      if (ok && Avi_count != Avi_declared)
        ok = fseek(Avi_fp, 0, SEEK_SET) == 0 &&
             avi_write_header(Avi_fp, pixel_type, 1, Avi_count, 15, width, height) == 0;
    }
    Avi_fp = nullptr;
    if (!ok || whole_file_commit(&Avi_file) != 0) {
      whole_file_discard(&Avi_file);
      caddtxt("ERROR: writing AVI file... animation aborted.");
      result = -1;
    }
  }
  char line[64];
  snprintf(line, sizeof line, "AVI animation done. Wrote %d frames.", Avi_count);
  caddtxt(line);
  free(Avi_frame);
  Avi_frame = nullptr;
  return result;
}

int avi_frames_written() { return Avi_count; }

// ---- sqv ----------------------------------------------------------------
static SQVMovieType *Sqv_movie = nullptr;  // the movie being written
static SQVImageType *Sqv_image = nullptr;  // the frame image
static int Sqv_stereo = 0;                 // Stereo_mode when the recording started
static int Sqv_count = 0;                  // images added (two per stereo frame)

int start_sqv_output(int width, int height, const char *prefix, int check_only, int frame_count,
                     int jpeg, int quality, int quiet) {
  (void)quiet;
  const std::string name = movie_name(prefix);
  if (check_only) return may_write(name);
  Sqv_stereo = Stereo_mode ? 1 : 0;
  Sqv_movie = sqv_movie_new_file(name.c_str(), Sqv_stereo, width, height, frame_count,
                                 jpeg ? 1 : 0, quality);
  if (!Sqv_movie) {
    caddtxt("ERROR: Could not open Sprolix output file... Animation abort");
    return -1;
  }
  Sqv_image = sqv_movie_alloc_image(width, height);
  if (!Sqv_image) {
    sqv_movie_discard(Sqv_movie);
    Sqv_movie = nullptr;
    caddtxt("ERROR: Could not allocate storage for Sprolix image... Animation abort");
    return -1;
  }
  Sqv_count = 0;
  return 0;
}

// Adds the picture of one eye; 0, or -1 after closing the movie.
static int sqv_add_eye(int width, int height, unsigned buffer) {
  movie_read_frame(width, height, GL_RGB, Sqv_image->pixels, buffer);
  if (sqv_movie_add_image(Sqv_movie, Sqv_image) != 0) {
    caddtxt("ERROR: writing Sprolix Image ... animation aborted.");
    caddtxt(SQVMovieErrorString);
    sqv_movie_discard(Sqv_movie);  // a movie cut short is not kept
    Sqv_movie = nullptr;
    sqv_movie_free_image(Sqv_image);
    Sqv_image = nullptr;
    return -1;
  }
  frame_written("Sprolix", &Sqv_count);
  return 0;
}

int record_sqv_frame(int width, int height) {
  if (!Sqv_movie || !Sqv_image) return -1;
  if (!Sqv_stereo) return sqv_add_eye(width, height, 0);
  const bool back = anim_read_buffer() == GL_BACK || anim_pbuffer_rendering();
  if (sqv_add_eye(width, height, back ? GL_BACK_LEFT : GL_FRONT_LEFT) != 0) return -1;
  return sqv_add_eye(width, height, back ? GL_BACK_RIGHT : GL_FRONT_RIGHT);
}

int stop_sqv_output() {
  int result = Sqv_movie ? 0 : -1;
  if (Sqv_movie && sqv_movie_close_file(Sqv_movie) != 0) {
    caddtxt("ERROR: problem closing Sprolix file...\n");
    caddtxt(SQVMovieErrorString);
    result = -1;
  }
  Sqv_movie = nullptr;
  sqv_movie_free_image(Sqv_image);
  Sqv_image = nullptr;
  char line[64];
  snprintf(line, sizeof line, "Sprolix animation done. Wrote %d frames.", Sqv_count);
  caddtxt(line);
  return result;
}

int sqv_frames_written() { return Sqv_count; }

// ---- MPEG ---------------------------------------------------------------
static int Mpeg_rd = -1, Mpeg_wr = -1;      // status pipe, command pipe
static unsigned char *Mpeg_frame = nullptr;  // width x height x 3 bytes
static int Mpeg_count = 0;                   // frames sent
static bool Mpeg_out_of_step = false;        // a frame broke off: the encoder's replies no longer match
// The movie: the encoder writes its file under a name of its own beside the
// target, which the client copies into the movie's file at the end, so that
// a link stays a link (the file it names is written) and a file keeps its
// mode, as for every other save.
static Whole_file Mpeg_file;
static std::string Mpeg_encoded;

static bool copy_file(const std::string &from, Whole_file *to) {
  FILE *in = read_stream_open(from.c_str(), nullptr);
  FILE *out = whole_file_stream(to);
  if (!in || !out) {
    if (in) fclose(in);
    return false;
  }
  char buf[4096];
  size_t n;
  bool ok = true;
  while (ok && (n = fread(buf, 1, sizeof buf, in)) > 0) ok = fwrite(buf, 1, n, out) == n;
  ok = ok && !ferror(in);
  fclose(in);
  return ok;
}

int start_mpeg_output(int width, int height, const char *prefix, int check_only, int quiet) {
  (void)quiet;
  const std::string name = movie_name(prefix);
  if (check_only) return may_write(name);
  const std::string user_dir = std::string(User_home_directory) + "/" + Quivane_resource_directory;
  std::string templ = user_dir + "/zub_mpeg.param";
  int mode = 0, report = 0;
  if (!chkfil(templ.c_str(), &mode, &report)) {
    templ = std::string(Quivane_home_directory) + "/site_preferences/zub_mpeg.param";
    if (!chkfil(templ.c_str(), &mode, &report)) {
      caddtxt("ERROR: Can't find zub_mpeg.param file... Animation abort");
      return 1;
    }
  }
  whole_file_discard(&Mpeg_file);  // an earlier recording that never stopped
  if (whole_file_open(&Mpeg_file, name.c_str()) < 0) {
    caddtxt(("ERROR: " + whole_file_failure_text(&Mpeg_file, name.c_str(), errno) +
             " Animation abort").c_str());
    return 1;
  }
  Mpeg_encoded = Mpeg_file.temp + ".mpg";
  const std::string param = user_dir + "/tmp_mpeg.param";
  {
    Whole_file w;
    bool ok = whole_file_open(&w, param.c_str()) == 0 && copy_file(templ, &w);
    if (ok) {
      FILE *fp = whole_file_stream(&w);
      ok = fprintf(fp, "SIZE %dx%d\n", width, height) > 0 &&
           fprintf(fp, "OUTPUT %s\n", Mpeg_encoded.c_str()) > 0;
    }
    if (!ok || whole_file_commit(&w) != 0) {
      whole_file_discard(&Mpeg_file);
      caddtxt("ERROR: opening tmp_mpeg.param file... Animation abort");
      return 1;
    }
  }
  free(Mpeg_frame);
  Mpeg_frame = (unsigned char *)malloc((size_t)width * height * 3);
  if (!Mpeg_frame) {
    whole_file_discard(&Mpeg_file);
    caddtxt("ERROR: Can't allocate frameBuffer... Animation abort");
    return 1;
  }
  const std::string command = std::string(Quivane_home_directory) + "/bin/mpeg_encode " + param;
  if (twoPipes(command.c_str(), &Mpeg_rd, &Mpeg_wr) != 0) {
    caddtxt("ERROR: Can't execute mpeg_encode... Animation abort");
    free(Mpeg_frame);
    Mpeg_frame = nullptr;
    Mpeg_rd = Mpeg_wr = -1;
    whole_file_discard(&Mpeg_file);
    return 1;
  }
  Mpeg_out_of_step = false;
  caddtxt("Starting mpeg output...");
  caddtxt(command.c_str());
  Mpeg_count = 0;
  return 0;
}

static ssize_t write_full(int fd, const void *data, size_t n) {
  const char *p = (const char *)data;
  size_t done = 0;
  while (done < n) {
    const ssize_t k = write(fd, p + done, n - done);
    if (k < 0 && errno == EINTR) continue;
    // The pipe is full: wait for the encoder to read, while it works.
    if (k < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (twopipes_wait(fd, POLLOUT) <= 0) break;
      continue;
    }
    if (k <= 0) break;
    done += (size_t)k;
  }
  return (ssize_t)done;
}

// One status read, waiting for the encoder as long as it runs and works
// (the status after BINDONE comes once the whole movie is encoded): the
// bytes read, 0 when the encoder ended or stuck without one, -1 on an error.
static ssize_t read_status(int fd, char *buf, size_t n) {
  const int ready = twopipes_wait(fd, POLLIN);
  if (ready <= 0) return ready;
  ssize_t k;
  do k = read(fd, buf, n);
  while (k < 0 && errno == EINTR);
  return k;
}

int record_mpeg_frame(int width, int height) {
  if (Mpeg_wr < 0 || !Mpeg_frame || Mpeg_out_of_step) return 1;
  movie_read_frame(width, height, GL_RGB, Mpeg_frame, 0);
  if (write_full(Mpeg_wr, "BINSTART", 9) < 9) {
    perror("quivane_client BINSTART write:");
    caddtxt("ERROR: Animation aborted, problem writing frame.");
    return 1;
  }
  char status[16];
  const ssize_t got = read_status(Mpeg_rd, status, sizeof status);
  if (got <= 2) {
    if (got < 0) perror("quivane_client OK read:");
    caddtxt("ERROR: Animation aborted, problem reading status.");
    Mpeg_out_of_step = true;
    return 1;
  }
  const size_t bytes = (size_t)width * height * 3;
  const ssize_t wrote = write_full(Mpeg_wr, Mpeg_frame, bytes);
  if (wrote < (ssize_t)bytes) {
    Mpeg_out_of_step = true;
    fprintf(stderr, "quivane_client: error, only wrote %d out of %d bytes\n", (int)wrote, (int)bytes);
    caddtxt("ERROR: Animation aborted, problem sending image.");
    return 1;
  }
  frame_written("mpeg", &Mpeg_count);
  return 0;
}

int stop_mpeg_output() {
  bool complete = Mpeg_wr >= 0 && !Mpeg_out_of_step;
  if (complete) {  // an encoder out of step is not asked: it is ended below
    if (write_full(Mpeg_wr, "BINDONE", 8) <= 0) perror("quivane.client BINDONE write:");
    char status[16];
    const ssize_t got = read_status(Mpeg_rd, status, sizeof status);
    if (got < 3) {
      if (got < 0) perror("quivane_client OK read in stop_mpeg_output:");
      caddtxt("ERROR: Animation aborted, problem reading status.");
      complete = false;
    }
  }
  // Always: close the pipes, reap the encoder, free the buffer, so that the
  // next MPEG recording can start.
  if (Mpeg_rd >= 0 || Mpeg_wr >= 0) twoPipesClose(Mpeg_rd, Mpeg_wr);
  Mpeg_rd = Mpeg_wr = -1;
  Mpeg_out_of_step = false;
  // The encoder's file into the movie's place.
  if (complete && !Mpeg_file.temp.empty()) {
    complete = copy_file(Mpeg_encoded, &Mpeg_file) && whole_file_commit(&Mpeg_file) == 0;
    if (!complete) caddtxt("ERROR: Animation aborted, the movie could not be put in place.");
  }
  whole_file_discard(&Mpeg_file);
  if (!Mpeg_encoded.empty()) unlink(Mpeg_encoded.c_str());
  Mpeg_encoded.clear();
  if (complete) {
    char line[64];
    snprintf(line, sizeof line, "MPEG done. Wrote %d frames.", Mpeg_count);
    caddtxt(line);
  }
  free(Mpeg_frame);
  Mpeg_frame = nullptr;
  return complete ? 0 : -1;
}

int mpeg_frames_written() { return Mpeg_count; }
