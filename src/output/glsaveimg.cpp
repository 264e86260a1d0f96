// Image capture and save dispatch (see glsaveimg.h).  Owns the scratch
// block; everything else it reads from the image settings.
#include "output/glsaveimg.h"

#include <GL/gl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "anim/anim_window.h"
#include "base/screen.h"
#include "client/cmd_play.h"
#include "client/interf_settings.h"
#include "model/anim_state.h"
#include "model/annotation.h"
#include "model/tools.h"
#include "model/palette.h"
#include "output/image_settings.h"
#include "output/movie_recorders.h"
#include "output/pcl.h"
#include "output/pict.h"
#include "output/pixel_rows.h"
#include "output/ps_image.h"
#include "output/raster_writers.h"
#include "output/sgi_image.h"
#include "output/vek.h"
#include "palette/annot_overlay.h"
#include "query/plotter.h"
#include "render/display.h"
#include "view/viewport_print.h"
#include "view/viewport_redraw.h"
#include "view/viewports.h"

uint32_t *Scrbuf = nullptr;
static bool Reason_shown = false;  // the save under way showed why it fails
size_t Scrbuf_bytes = 0;
float Pagesf = 1.0f;

void image_save_reason(const char *text) {
  disperr(text);
  Reason_shown = true;
}

int image_save_reason_shown() { return Reason_shown ? 1 : 0; }

void image_window_bound(int *width, int *height) {
  int sw = 0, sh = 0;
  screen_size(Dpy_cnt == 2 ? 1 : 0, &sw, &sh);
  if (sw > 0 && *width > sw) *width = sw;
  if (sh > 0 && *height > sh) *height = sh;
}

int grow_block(void **block, size_t *capacity, size_t bytes, const char *first_text,
               const char *growing_text) {
  if (*block && *capacity >= bytes) return 0;
  const bool growing = *block != nullptr;
  void *p = growing ? realloc(*block, bytes) : malloc(bytes);
  if (!p) {
    fputs(growing ? growing_text : first_text, stderr);
    free(*block);
    *block = nullptr;
    *capacity = 0;
    return 1;
  }
  *block = p;
  *capacity = bytes;
  return 0;
}

int chkimgscrbuf(size_t bytes) {
  void *block = Scrbuf;
  const int r = grow_block(&block, &Scrbuf_bytes, bytes, "E>chkimgscrbuf: mallocing Scrbuf memory.\n",
                           "E>chkimgscrbuf: reallocing Scrbuf memory.\n");
  Scrbuf = (uint32_t *)block;
  return r;
}

void freeimgscrbuf() {
  free(Scrbuf);
  Scrbuf = nullptr;
  Scrbuf_bytes = 0;
  if (Bkupimg_tbl[index_of_setimagetype()].code == IMG_PCL) {
    FreePclImage();
    FreePclOutputBufs();
  }
}

void *chkmalloc(size_t size) {
  void *p = malloc(size);
  if (!p) fprintf(stderr, "E>chkmalloc: mallocing %d bytes.\n", (int)size);
  return p;
}

std::string shell_quoted(const std::string &text) {
  std::string q = "'";
  for (char c : text) {
    if (c == '\'')
      q += "'\\''";
    else
      q += c;
  }
  return q + "'";
}

// A fresh empty file "Quiv_XXXXXX" in TMPDIR (else /tmp), created at once so
// that nobody else can take the name.
static bool print_temp_name(char *name, size_t size) {
  const char *dir = getenv("TMPDIR");
  if (!dir || !*dir) dir = "/tmp";
  if (snprintf(name, size, "%s/Quiv_XXXXXX", dir) >= (int)size) return false;
  const int fd = mkstemp(name);
  if (fd < 0) return false;
  close(fd);
  return true;
}

// The RGBA bytes in Scrbuf as packed words, in place.
static void pack_scrbuf(int width, int height) {
  unsigned char *b = (unsigned char *)Scrbuf;
  const size_t n = (size_t)width * height;
  for (size_t i = 0; i < n; i++) {  // the byte order of the machine does not matter
    const unsigned char *p = b + 4 * i;
    Scrbuf[i] = (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
  }
}

// Reads the picture shown into Scrbuf as packed words.
static void read_front(int width, int height) {
  anim_read_frame(width, height, GL_RGBA, (unsigned char *)Scrbuf);
  pack_scrbuf(width, height);
}

// A picture of the main graphics window's size is drawn there once and
// read from its back buffer before it is shown, de-saturated as the
// separate window's would be: no window and GL context is made for it.
// false, nothing drawn, where the main window cannot give the picture the
// separate window would (see viewports_display_reading).
static bool render_main_window(int width, int height, unsigned char *rgba) {
  if (Ani_is_running || anim_pbuffer_rendering() || (Flppix && Flprun) || width > MAXIMAGEWIDTH ||
      !viewports_display_reading(width, height, rgba))
    return false;
  float factor = 1.0f;
  de_saturate_factor(&factor, 0);
  if (factor > 0.0f && factor < 1.0f) de_saturate_rgba(rgba, width * height, factor);
  return true;
}

static bool read_main_window(int width, int height) {
  if (width > MAXIMAGEWIDTH || chkimgscrbuf((size_t)width * height * 4) ||
      !render_main_window(width, height, (unsigned char *)Scrbuf))
    return false;
  pack_scrbuf(width, height);
  return true;
}

// A PostScript page's picture of the window (its image and its EPS
// preview), rendered as the raster saves render theirs, so that a dialog
// over the graphics area is not in it; the image page's picture without
// the legends, texts and plots the page draws over it as vectors, and,
// for its preview, a second picture of the whole scene.  Where the window
// cannot be rendered this way (see viewports_display_reading) the picture
// is drawn on the screen, from where the page reads it.  The overlay's
// size on the page is taken from the annotation drawn last: the picture
// drawn without it leaves the count of the screen's drawing.
static void page_picture(int image_page, bool preview, bool switched,
                         std::vector<unsigned char> *rgba, std::vector<unsigned char> *whole) {
  int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  grasal(&x0, &x1, &y0, &y1, Dpy_current, 0);
  const int width = x1 - x0 + 1, height = y1 - y0 + 1;
  const int legends = Legenf, texts = Txttog, plots = Plttog;
  const int annotation_vertices = Annot_vertex_count;
  if (image_page) {
    Force_logo_display = 1;
    Legenf = Txttog = Plttog = 0;
  }
  rgba->clear();
  whole->clear();
  if (width > 0 && height > 0) rgba->resize((size_t)width * height * 4);
  if (rgba->empty() || !render_main_window(width, height, rgba->data())) {
    rgba->clear();
    if (image_page) {
      viewports_display_all();
      if (switched) viewports_display_all();
      de_saturate_window();
    }
  }
  Legenf = legends, Txttog = texts, Plttog = plots;
  Force_logo_display = 0;
  Annot_vertex_count = annotation_vertices;
  if (!rgba->empty()) vekWindowPicture(rgba->data(), width, height);
  if (image_page && preview && !rgba->empty()) {
    whole->resize(rgba->size());
    if (render_main_window(width, height, whole->data()))
      vekPreviewPicture(whole->data(), width, height);
    else
      whole->clear();
  }
}

// The one-frame movies of codes 10, 11, 12: 0, or non-zero.  A movie is
// made only when its frame was recorded and its stop completed it.
static int one_frame_movie(const Image_settings_rec &s, int width, int height) {
  int recorded, stopped;
  switch (s.format) {
    case IMG_SPROLIX:
      if (start_sqv_output(width, height, s.image_prefix, 0, 1, s.sprolix_type, s.quality, 1) != 0)
        return 1;
      recorded = record_sqv_frame(width, height);
      stopped = stop_sqv_output();
      break;
    case IMG_MPEG:
      if (start_mpeg_output(width, height, s.image_prefix, 0, 1) != 0) return 1;
      recorded = record_mpeg_frame(width, height);
      stopped = stop_mpeg_output();
      break;
    default:
      if (start_avi_output(1, 1, width, height, s.image_prefix, 0, 1, 1) != 0) return 1;
      recorded = record_avi_frame(1, width, height);
      stopped = stop_avi_output(1, 1, width, height, 1);
      break;
  }
  return recorded != 0 ? recorded : stopped;
}

int glsaveimg(int xmin, int xmax, int ymin, int ymax) {
  const int saved_play = Play_file_no_update;
  Play_file_no_update = 0;
  Reason_shown = false;
  // The picture is drawn without the current mode's marks; the window gets
  // them back when it is drawn again for the screen at the end.
  Output_picture plain;
  bool redraw_window = false;
  Image_settings_rec s;
  image_settings_io(0, &s);
  char orig_prefix[IMAGE_TEXT];
  snprintf(orig_prefix, sizeof orig_prefix, "%s", s.image_prefix);
  const bool movie = s.format == IMG_SPROLIX || s.format == IMG_MPEG || s.format == IMG_AVI;
  char file[IMAGE_TEXT + 16];
  snprintf(file, sizeof file, "%s", s.image_prefix);
  if (!s.to_file) {
    if (!print_temp_name(file, sizeof file)) {
      fprintf(stderr, "E>glsaveimg: calling tempnam() for image file.\n");
      Play_file_no_update = saved_play;
      return 1;
    }
    if (movie) {  // the recorders add the extension themselves: give them a prefix
      unlink(file);
    }
    snprintf(s.image_prefix, IMAGE_TEXT, "%.255s", file);
  }
  // PostScript is a pixel output with the image-pixels type, and also
  // while a flipbook of pixel pages plays, whose pages go to the raster
  // writer: the window is then sized as for any raster format.  CGM and
  // HP-GL/2 are vector pages only, like a move/draw PostScript page.
  const bool raster_page = Flppix && Flprun;
  const bool vector_only = s.format == IMG_CGM || s.format == IMG_HPGL;
  const bool pixel_output =
      !vector_only && (s.format != IMG_POSTSCRIPT || s.postscript_type == 0 || raster_page);
  bool switched = false;
  bool in_main = false;  // the picture read from the main window, in Scrbuf
  if (pixel_output) {
    int sw = 0, sh = 0;
    screen_size(Dpy_cnt == 2 ? 1 : 0, &sw, &sh);
    if (s.window_size == 1) {
      xmin = 0, xmax = sw - 1, ymin = 0, ymax = sh - 1;
    } else if (s.window_size == 2) {
      // A user-defined window of no pixels would be saved at another size.
      if (s.window_x < 1 || s.window_y < 1) {
        char text[160];
        snprintf(text, sizeof text,
                 "The user-defined image window of %d x %d pixels cannot be saved: its width and "
                 "height must be at least 1.",
                 s.window_x, s.window_y);
        image_save_reason(text);
        if (!s.to_file) unlink(file);
        Play_file_no_update = saved_play;
        return 1;
      }
      int w = s.window_x, h = s.window_y;
      image_window_bound(&w, &h);
      xmin = 0, xmax = w - 1, ymin = 0, ymax = h - 1;
    }
    // The raster formats written from Scrbuf take a picture of the main
    // window's size from the main window itself.
    const bool from_scrbuf = !movie && (s.format != IMG_POSTSCRIPT || raster_page);
    if (from_scrbuf && (s.window_size != 0 || !Ani_is_running))
      in_main = read_main_window(abs(xmax - xmin) + 1, abs(ymax - ymin) + 1);
    if (!in_main && (s.window_size != 0 || !Ani_is_running)) {
      handle_animation_window(xmin, xmax, ymin, ymax, 1, ANIM_WINDOW_RECORD);
      switched = true;
    }
  }
  auto finish = [&](int result) {
    plain.release();
    if (switched) handle_animation_window(0, 0, 0, 0, 0, ANIM_WINDOW_RECORD);
    // The frame, annotation, plotter and viewport modes draw their marks
    // again over whatever the window was given while the save ran.
    if (switched || redraw_window || Current_mode >= 2) viewports_display_all();
    Play_file_no_update = saved_play;
    return result != 0 ? 1 : 0;
  };
  const int width = abs(xmax - xmin) + 1, height = abs(ymax - ymin) + 1;
  if (width > MAXIMAGEWIDTH) {
    fprintf(stderr, "E>glsaveimg:  xsize(%d) > MAXIMAGEWIDTH(%d)\n", width, MAXIMAGEWIDTH);
    if (!s.to_file) unlink(file);
    return finish(1);
  }
  if (chkimgscrbuf((size_t)width * height * 4)) {
    if (!s.to_file) unlink(file);
    return finish(1);
  }
  int result = 0;
  bool wrote = true;  // a writer ran (the printer command needs a file)
  if (s.format == IMG_POSTSCRIPT && !raster_page) {
    std::vector<unsigned char> picture, whole;
    const bool preview = s.encapsulated && s.postscript_preview;
    page_picture(s.postscript_type == 0, preview, switched, &picture, &whole);
    // A preview is part of an encapsulated page only: a plain PostScript
    // file must begin with its text for a printer to read it.
    result = print_all_viewports(s.color_type, s.postscript_type, s.postscript_cull,
                                 s.postscript_subd, s.orientation, s.encapsulated,
                                 preview, file);
    vekWindowPicture(nullptr, 0, 0);
    vekPreviewPicture(nullptr, 0, 0);
    redraw_window = s.postscript_type == 0;
  } else if (vector_only) {
    result = print_all_viewports_on(s.format == IMG_CGM ? VEK_CGM : VEK_HPGL2, s.color_type,
                                    s.postscript_cull, s.postscript_subd, s.orientation, file);
  } else {
    if (!in_main) {
      if (switched) {
        viewports_display_all();
        viewports_display_all();
      }
      de_saturate_window();
      if (Dpy_cnt == 2) {
        Dpy_current = 1;
        int code = 0, d = 1;
        gwin_gl_curwin(&code, 1, &d);
      }
      if (!movie) read_front(width, height);
    }
    switch (s.format) {
      case IMG_PICT: result = glsavepict(s.color_type, width, height, file, Scrbuf); break;
      case IMG_TARGA: result = glsavetarga(s.color_type, width, height, file, Scrbuf); break;
      case IMG_SGI_RGB: result = glsavergb(s.color_type, width, height, file, Scrbuf); break;
      case IMG_JPEG:
        result = glsavejpeg(s.color_type, width, height, file, Scrbuf, s.quality);
        break;
      case IMG_TIFF: result = glsavetiff(s.color_type, width, height, file, Scrbuf); break;
      case IMG_SPROLIX:
      case IMG_MPEG:
      case IMG_AVI: {
        Image_settings_rec m = s;  // the recorders name their file from the settings
        image_settings_io(1, &m);
        result = one_frame_movie(s, width, height);
        Image_settings_rec back;
        image_settings_io(0, &back);
        snprintf(back.image_prefix, IMAGE_TEXT, "%s", orig_prefix);
        image_settings_io(1, &back);
        snprintf(file + strlen(file), sizeof file - strlen(file), "%s",
                 image_file_extension(s.format, 0));
        break;
      }
      case IMG_PCL:
        Pagesf = s.scale_factor;
        result = glsavepcl(s.color_type, s.orientation, s.pcl_media, s.printer_model, width, height,
                           s.gamma, file, Scrbuf);
        break;
      case IMG_POSTSCRIPT:  // only while a flipbook of pixel pages plays
        Pagesf = s.scale_factor;
        result = glsaveps(s.color_type, s.orientation, s.encapsulated, width, height, file, Scrbuf);
        break;
      default:
        fprintf(stderr, "N> image format not yet implemented,\n");
        fprintf(stderr, "   ... NO image file written.\n");
        wrote = false;
        break;
    }
    if (Dpy_cnt == 2 && Dpy_current != 0) {
      Dpy_current = 0;
      int code = 0, d = 0;
      gwin_gl_curwin(&code, 1, &d);
    }
  }
  // A failed output is not printed: the printer would get a partial file.
  // A printer command that cannot run, or fails, is said in the error box:
  // its shell's own words go only to standard error.
  if (s.to_printer == 1 && result == 0 && wrote) {
    const std::string command = std::string(s.printer_command) + " " + shell_quoted(file);
    const int status = system(command.c_str());
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      char text[IMAGE_TEXT + 160];
      const int code = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      if (code == 127)
        snprintf(text, sizeof text, "The printer command \"%s\" was not found: nothing was printed.",
                 s.printer_command);
      else
        snprintf(text, sizeof text,
                 "The printer command \"%s\" failed (exit status %d): the picture may not have "
                 "been printed.",
                 s.printer_command, code);
      image_save_reason(text);
      result = 1;
    }
  }
  if (!s.to_file) unlink(file);
  return finish(result);
}
