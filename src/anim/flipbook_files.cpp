// Saving the flipbook's pages as numbered images or a movie, and reading a
// pages file back (see flipbook_files.h).  A save shows each page in the
// show range through set_flipbook_time and reads the window back once per
// frame; the pages themselves are never changed.
#include "anim/flipbook_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "anim/anim_window.h"
#include "anim/flipbook.h"
#include "base/bkup_words.h"
#include "base/screen.h"
#include "model/anim_state.h"
#include "output/glsaveimg.h"
#include "output/image_settings.h"
#include "output/movie_recorders.h"
#include "output/output_drivers.h"
#include "render/animation_clock.h"
#include "render/display.h"
#include "base/whole_file.h"

// A nonzero return ends the movie at that point. save_movie checks the pointer before each call,
// so null simply means the save runs to its last frame.
int (*Flipbook_save_status)(int frame, int last) = nullptr;
// Set and cleared only through Saving_mark, so it cannot stay at 1 after one of the many early
// returns of save_flipbook_images.
static int Saving = 0;
int flipbook_saving() { return Saving; }

// Marks a save under way for as long as it lives.
struct Saving_mark {
  Saving_mark() { Saving = 1; }
  ~Saving_mark() { Saving = 0; }
};

namespace {

// Both ends are inclusive. The frame count and both save loops use this same test, so the number
// of frames announced agrees with the pages actually shown.
bool in_show_range(const Flipbook_page_rec *p) {
  return p->step_value >= Flipbook_attr.run[FLB_SHOW_FROM] &&
         p->step_value <= Flipbook_attr.run[FLB_SHOW_TO];
}

bool is_movie(int format) {
  return format == IMG_SPROLIX || format == IMG_MPEG || format == IMG_AVI;
}

// "%s_%.4d" plus the current format's extension.
void numbered_name(char *out, size_t size, const char *prefix, int frame) {
  char name[IMAGE_TEXT + 32];
  // The text is cut at IMAGE_TEXT + 16 bytes although the buffer has 32 spare, which keeps 16
  // bytes free for the extension appended next. The number has at least four digits: frame 7 gives
  // _0007, frame 12345 gives _12345.
  snprintf(name, IMAGE_TEXT + 16, "%s_%.4d", prefix, frame);
  add_image_file_extension(name);
  snprintf(out, size, "%s", name);
}

// The first two findings let a save go on, FILES_EXIST after a question unless quiet is set. The
// last two end it before anything is drawn or written.
enum File_finding { FILES_FREE, FILES_EXIST, FILES_CANNOT_CREATE, FILES_CANNOT_OVERWRITE };

// One output file: a new one is created and removed again to prove it can
// be; an existing one must be writable.
File_finding test_file(const char *name, bool *exists) {
  // *exists is only ever set to true here, never reset, so one flag can be carried through a whole
  // series of files.
  if (access(name, F_OK) != 0) return whole_file_probe(name) == 0 ? FILES_FREE : FILES_CANNOT_CREATE;
  *exists = true;
  return access(name, W_OK) == 0 ? FILES_EXIST : FILES_CANNOT_OVERWRITE;
}

// Every file the save will write, tested in order; stops at the first that
// cannot be created or overwritten.
File_finding test_output_files(const char *prefix, int format, int frames) {
  bool exists = false;
  char name[IMAGE_TEXT + 40];
  if (is_movie(format)) {
    snprintf(name, IMAGE_TEXT + 16, "%s", prefix);
    add_image_file_extension(name);
    File_finding f = test_file(name, &exists);
    if (f == FILES_CANNOT_CREATE || f == FILES_CANNOT_OVERWRITE) return f;
  } else {
    // With prefix "run" and 3 frames this tests run_0001 to run_0003, each with its extension. The
    // numbering starts at 1 and has to match the names made in save_flipbook_pages_as_images.
    for (int k = 1; k <= frames; k++) {
      numbered_name(name, sizeof name, prefix, k);
      File_finding f = test_file(name, &exists);
      if (f == FILES_CANNOT_CREATE || f == FILES_CANNOT_OVERWRITE) return f;
    }
  }
  // Reached only when no file failed. A single existing file among many free ones is enough to
  // make the caller ask about overwriting.
  return exists ? FILES_EXIST : FILES_FREE;
}

// The window a save draws into: type 1 a separate window of the given size.
struct Save_window {
  // Stays false when the main window is recorded, which turns leave() into a no-op. It is cleared
  // on leaving, so a second call does no harm either.
  bool entered = false;
  int width = 0, height = 0;
  void leave() {
    if (entered) handle_animation_window(0, width - 1, 0, height - 1, 0, ANIM_WINDOW_RECORD);
    entered = false;
  }
};

// The size of a movie's frames.  The main graphics window's bounds are
// inclusive: its frames are the whole window, x max - x min + 1 wide.
void movie_window(int window_type, int width, int height, Save_window *w) {
  if (window_type == 1) {
    w->width = width, w->height = height;
    handle_animation_window(0, width - 1, 0, height - 1, 1, ANIM_WINDOW_RECORD);
    w->entered = true;
    return;
  }
  // The bounds start as an empty range, so the size comes out as 0 x 0 if grasal leaves them
  // untouched. Bounds 0 and 799 give a width of 800.
  int x0 = 0, x1 = -1, y0 = 0, y1 = -1;
  grasal(&x0, &x1, &y0, &y1, 0, 0);
  w->width = x1 - x0 + 1, w->height = y1 - y0 + 1;
}

// The values index Start_error and Terminated, so the order here must stay the same as in those
// two tables.
enum Movie_kind { MOVIE_AVI, MOVIE_SQV, MOVIE_MPEG };

const char *const Start_error[] = {
    "Error starting AVI animation.  Please check the text\nport for further information.",
    "Error starting Sprolix animation.  Please check the text\nport for further information.",
    "Error starting MPEG animation.  Please check the text\nport for further information."};
const char *const Terminated[] = {"AVI animation terminated", "Sprolix animation terminated",
                                  "MPEG animation terminated"};

// Shows each page of the range once and records it repeat times, with one switch per step choosing
// the recorder. A stop by the user counts as success and returns 0; a recorder that fails to
// start, record or finish gives 1.
int save_movie(Movie_kind kind, const char *prefix, int window_type, int width, int height,
               int coding, int quality, int quiet) {
  if (Flipbook_state.page_count < 2) {
    disperr("There are no flipbook frames to save!\n");
    return 1;
  }
  int pages = 0, repeat = 1;
  const int frames = flipbook_frames_to_save(&pages, &repeat);
  // Repeats count as frames: 2 pages at display speed 0.25 give 8 frames and pass, while 2 pages
  // at speed 1 give 2 and are refused. This comes before any playback state is touched, so the
  // return needs no restoring.
  if (frames < 3) {
    char text[160];
    snprintf(text, sizeof text,
             "A flipbook movie needs at least 3 frames; the show range gives %d.", frames);
    disperr(text);
    return 1;
  }
  const int was_auto = Flpaut, was_running = Flprun;
  // Auto-play is switched off so that it does not move the pages on while frames are being
  // recorded.
  Flpaut = 0;
  if (!Flprun) start_flipbook_run(0, 0);
  Save_window win;
  // The window has to be settled first, because the recorders are started with its final width and
  // height.
  movie_window(window_type, width, height, &win);
  const int w = win.width, h = win.height;
  int started;
  // The recorders get the number of frames that will be written.
  switch (kind) {
    case MOVIE_AVI: started = start_avi_output(1, 1, w, h, prefix, 0, frames, quiet); break;
    case MOVIE_SQV: started = start_sqv_output(w, h, prefix, 0, frames, coding, quality, quiet); break;
    default: started = start_mpeg_output(w, h, prefix, 0, quiet); break;
  }
  if (started != 0) {
    disperr(Start_error[kind]);
    win.leave();
    Flpaut = was_auto;
    animation_clock_poke();  // auto-play goes on by itself
    return 1;
  }
  auto stop = [&]() {  // 0 when the movie was completed
    switch (kind) {
      case MOVIE_AVI: return stop_avi_output(1, 1, w, h, frames);
      case MOVIE_SQV: return stop_sqv_output();
      default: return stop_mpeg_output();
    }
  };
  int frame = 0;
  bool failed = false;
  for (Flipbook_page_rec *p = Flipbook_state.first; p && !failed; p = p->next) {
    if (!in_show_range(p)) continue;
    set_flipbook_time(p->step_value, 0.0f, 1);
    for (int k = 0; k < repeat; k++) {
      frame++;
      // Asked after the page is shown but before it is recorded, so the frame number passed here
      // is not in the movie when the user stops.
      if (Flipbook_save_status && Flipbook_save_status(frame, frames - 1)) {
        stop();
        caddtxt(Terminated[kind]);
        win.leave();
        return 0;
      }
      int r;
      switch (kind) {
        case MOVIE_AVI: r = record_avi_frame(1, w, h); break;
        case MOVIE_SQV: r = record_sqv_frame(w, h); break;
        default: r = record_mpeg_frame(w, h); break;
      }
      if (r != 0) {
        char text[120];
        snprintf(text, sizeof text, "Flipbook: frame %d of the movie could not be recorded.", frame);
        disperr(text);
        failed = true;
        // This leaves only the repeat loop; failed then ends the page loop, and control still
        // reaches the common stop and window clean-up.
        break;
      }
    }
  }
  // The recorder is closed even after a failed frame, and an error while closing makes the whole
  // save a failure.
  if (stop() != 0) failed = true;
  win.leave();
  Flpaut = was_auto;
  animation_clock_poke();  // auto-play goes on by itself
  if (kind == MOVIE_MPEG && !was_running) end_flipbook_run();
  return failed ? 1 : 0;
}

}  // namespace

int flipbook_frames_to_save(int *pages, int *repeat) {
  int n = 0;
  for (const Flipbook_page_rec *p = Flipbook_state.first; p; p = p->next)
    if (in_show_range(p)) n++;
  // Display speed 0 holds a page for ever in playback; a save writes it once.
  const float speed = Flipbook_attr.run[FLB_SPEED];
  int r = 1;
  // Speed 0.25 gives 4 frames per page, 0.3 gives 3 (3.33 truncated), and 2 gives 0.5, truncated
  // to 0 and raised to 1. The sign is dropped, so backward playback counts alike. Zero, infinity
  // and NaN keep r at 1, and very small speeds are capped at 100000 before the conversion to int.
  if (speed != 0.0f && std::isfinite(speed)) {
    const double q = std::floor((double)(1.0f / std::fabs(speed)));
    r = q < 1.0 ? 1 : q > 100000.0 ? 100000 : (int)q;
  }
  *pages = n;
  *repeat = r;
  return n * r;
}

int save_flipbook_pages_as_images(const char *prefix, int format, int frames, int window_type,
                                  int width, int height) {
  (void)frames;
  int pages = 0, repeat = 1;
  flipbook_frames_to_save(&pages, &repeat);
  const int was_running = Flprun;
  // These values are put back at the end whether or not every image was written.
  const int was_animating = Ani_is_running, was_auto = Flpaut;
  Flpaut = 0;
  if (!Flprun) start_flipbook_run(0, 0);
  Save_window win;
  if (window_type == 1) {
    Ani_is_running = 1;
    win.width = width, win.height = height;
    handle_animation_window(0, width - 1, 0, height - 1, 1, ANIM_WINDOW_RECORD);
    win.entered = true;
  }
  int frame = 0, result = 1;
  for (Flipbook_page_rec *p = Flipbook_state.first; p && result == 1; p = p->next) {
    if (!in_show_range(p)) continue;
    set_flipbook_time(p->step_value, 0.0f, 1);
    for (int k = 0; k < repeat; k++) {
      char name[IMAGE_TEXT + 16];
      // The counter runs on across pages and repeats: with repeat 2 the second page becomes images
      // 3 and 4. The driver gets the name without an extension.
      snprintf(name, sizeof name, "%s_%.4d", prefix, ++frame);
      if (output_drivers(format, name) != 1) {
        char text[IMAGE_TEXT + 80];
        snprintf(text, sizeof text, "Flipbook: image %d ('%s') could not be written.", frame, name);
        disperr(text);
        // Ends the page loop as well, through its result == 1 condition. Images already written
        // stay on disk.
        result = -1;
        break;
      }
    }
  }
  win.leave();
  Ani_is_running = was_animating;
  Flpaut = was_auto;
  animation_clock_poke();  // auto-play goes on by itself
  // A playback this save started ends with it, giving back the texts and
  // plotter objects the pages replaced.
  if (!was_running) end_flipbook_run();
  return result;
}

int save_flipbook_to_avi(const char *prefix, int window_type, int width, int height, int quiet) {
  return save_movie(MOVIE_AVI, prefix, window_type, width, height, 0, 0, quiet);
}
int save_flipbook_to_sqv(const char *prefix, int window_type, int width, int height, int coding,
                         int quality, int quiet) {
  return save_movie(MOVIE_SQV, prefix, window_type, width, height, coding, quality, quiet);
}
int save_flipbook_to_mpeg(const char *prefix, int window_type, int width, int height, int quiet) {
  return save_movie(MOVIE_MPEG, prefix, window_type, width, height, 0, 0, quiet);
}

int save_flipbook_images(const char *prefix, int window_type, int width, int height, int quiet) {
  if (Flipbook_state.page_count == 0 || !Flipbook_state.first) {
    disperr("There are no flipbook pages to save.");
    return -1;
  }
  if (window_type == 1 && (width < 1 || height < 1)) {
    disperr("Flipbook: the save window needs a width and height of at least 1 pixel.");
    return -1;
  }
  // A user-defined window is bounded by the screen, as for an image save.
  if (window_type == 1) image_window_bound(&width, &height);
  Image_settings_rec s;
  image_settings_io(0, &s);
  int pages = 0, repeat = 1;
  const int frames = flipbook_frames_to_save(&pages, &repeat);
  // Only still formats are refused here; a movie with too few frames gets its own message from
  // save_movie.
  if (!is_movie(s.format) && frames == 0) {
    disperr("No flipbook page lies in the show range.");
    return -1;
  }
  // From here on flipbook_saving() returns 1, also while the overwrite question is open, until the
  // function returns by whichever path.
  Saving_mark mark;
  switch (test_output_files(prefix, s.format, frames)) {
    case FILES_CANNOT_CREATE:
      disperr("One or more of the disk files can not be created... Flipbook Animation abort");
      return -1;
    case FILES_CANNOT_OVERWRITE:
      disperr(
          "One or more of the disk files exists, but can not be overwritten... Flipbook Animation "
          "abort");
      return -1;
    case FILES_EXIST:
      if (!quiet && !warn("One or more of the disk files exists.  Okaying will overwrite them"))
        return -1;
      break;
    default: break;
  }
  switch (s.format) {
    // The movie functions return 0 for success and 1 for failure; this turns that into the 1 and
    // -1 promised by this function.
    case IMG_AVI: return save_flipbook_to_avi(prefix, window_type, width, height, quiet) == 0 ? 1 : -1;
    case IMG_SPROLIX:
      return save_flipbook_to_sqv(prefix, window_type, width, height, s.sprolix_type, s.quality,
                                  quiet) == 0
                 ? 1
                 : -1;
    case IMG_MPEG:
      return save_flipbook_to_mpeg(prefix, window_type, width, height, quiet) == 0 ? 1 : -1;
    default:
      return save_flipbook_pages_as_images(prefix, s.format, frames, window_type, width, height);
  }
}

// ---- the pages file ----------------------------------------------------------------------

namespace {

// 11 + 4 + 1 + 4 + 5 = 25 words, so the fixed part of the file takes 100 bytes.
#define PAGES_HEAD_WORDS 25      // create 11, run 4, N, 4 playback ints, 5 geometry ints
// Two sides of 16384 give 268435456 pixels, which still fits the int pixel count.
#define PAGES_MAX_SIDE 16384     // widest and highest pixel page accepted

// The struct has no destructor, and copies share the pixel pointer. The buffer is released by
// free_read on failure or passes to a flipbook page on success.
struct Read_page {
  float step = 0, time = 0;
  unsigned char *pixels = nullptr;
};

void free_read(std::vector<Read_page> &pages, float *values) {
  for (Read_page &p : pages) free(p.pixels);
  free(values);
}

// Seeking past the end of a file succeeds, so a file cut short within a skipped block is noticed
// only by the next read.
bool skip_words(FILE *fp, int n) { return n == 0 || fseek(fp, 4L * n, SEEK_CUR) == 0; }

}  // namespace

int restore_flipbook_images(const char *name) {
  // A FIFO, device or directory is refused without waiting on it.
  std::string why;
  FILE *fp = read_stream_open(name, &why);
  if (!fp) {
    disperr(("Could not open the file.\n" + why).c_str());
    return -1;
  }
  struct stat st;
  // A failed fstat gives -1, which no size check below can satisfy, so the file is rejected.
  const long long size = fstat(fileno(fp), &st) == 0 ? (long long)st.st_size : -1;
  float create[FLIPBOOK_CREATE_VALUES], run[FLIPBOOK_RUN_VALUES];
  int n = 0, play[4], geometry[5];
  bool ok = bkup_get_floats(fp, create, FLIPBOOK_CREATE_VALUES) &&
            bkup_get_floats(fp, run, FLIPBOOK_RUN_VALUES) && bkup_get_int(fp, &n) &&
            bkup_get_ints(fp, play, 4) && bkup_get_ints(fp, geometry, 5);
  // The counts must agree with each other and with what the file can hold.
  const int pixel_count = ok ? geometry[0] : 0, width = ok ? geometry[1] : 0,
            height = ok ? geometry[2] : 0;
  // The last test is a lower bound: each page needs 4 bytes for its value, 16 for A, B, step and
  // time, and 4 per pixel. Skipped words are not yet known and are left to the reads. It keeps a
  // false page count from causing huge allocations, and the sums are done in 64 bits so they
  // cannot wrap.
  ok = ok && n >= 0 && width > 0 && height > 0 && width <= PAGES_MAX_SIDE &&
       height <= PAGES_MAX_SIDE && (long long)width * height == pixel_count &&
       (long long)PAGES_HEAD_WORDS * 4 + (long long)n * (4 + 16 + 4LL * pixel_count) <= size;
  float *values = nullptr;
  std::vector<Read_page> pages;
  // Zero pages is accepted: values stays null, and the flipbook is replaced by an empty one.
  if (ok && n > 0) {
    values = (float *)malloc(sizeof(float) * (size_t)n);
    ok = values && bkup_get_floats(fp, values, n);
  }
  for (int k = 0; ok && k < n; k++) {
    int a = 0, b = 0;
    Read_page p;
    ok = bkup_get_int(fp, &a) && bkup_get_int(fp, &b) && bkup_get_float(fp, &p.step) &&
         bkup_get_float(fp, &p.time) && a >= 0 && a <= FLIPBOOK_PAGES_SKIP_MAX && b >= 0 &&
         b <= FLIPBOOK_PAGES_SKIP_MAX && skip_words(fp, b) && skip_words(fp, a);
    if (!ok) break;
    p.pixels = (unsigned char *)malloc(4 * (size_t)pixel_count);
    ok = p.pixels && fread(p.pixels, 4, (size_t)pixel_count, fp) == (size_t)pixel_count;
    // Added even when the read failed, so that free_read finds this buffer too.
    pages.push_back(p);
  }
  fclose(fp);
  if (!ok) {
    free_read(pages, values);
    return -2;
  }
  // The whole file read: it replaces the flipbook.
  end_flipbook_run();
  // Everything has been read into local memory by now, which is why a bad file leaves the old
  // flipbook as it was. The old pages must go before the new list is linked.
  flipbook_reset();
  Flppix = 1;
  Flplod = 1;
  flipbook_create_attribute(1, create);
  memcpy(Flipbook_attr.run, run, sizeof Flipbook_attr.run);
  Flipbook_state.run_part_count = play[0];
  Flipbook_state.repeat = play[1] >= 1 ? play[1] : 1;
  // Checked against the repeat value just corrected above, so the order matters: repeat 3 with
  // counter 5 falls back to 1.
  Flipbook_state.counter = play[2] >= 1 && play[2] <= Flipbook_state.repeat ? play[2] : 1;
  Flipbook_state.direction = play[3] >= -1 && play[3] <= 1 ? play[3] : 1;
  Flipbook_image = {pixel_count, width, height, geometry[3], geometry[4]};
  Flipbook_page_rec *last = nullptr;
  for (Read_page &r : pages) {
    Flipbook_page_rec *page = flipbook_page_new(r.time, r.step);
    if (!page) {
      free(r.pixels);
      // The page is left out and the rest are still linked, because last moves on only for pages
      // that were made.
      continue;
    }
    // Ownership of the pixels moves to the page here, so free_read must not be called after this
    // point.
    page->pixels = r.pixels;
    page->prev = last;
    if (last)
      last->next = page;
    else
      Flipbook_state.first = page;
    last = page;
    Flipbook_state.page_count++;
  }
  free(Flipbook_state.page_values);
  // The flipbook now owns the array read from the file, so it is not freed here.
  Flipbook_state.page_values = values;
  // The array has one value per page in the file. When a page was dropped the two no longer match,
  // so the values are made again from the pages.
  if (Flipbook_state.page_count != n) flipbook_rebuild_page_values();
  return 1;
}
