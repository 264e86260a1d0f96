// The image settings record and the format table (see image_settings.h).
// The record is owned here; everyone else gets and sets it whole through
// image_print_info.
#include "output/image_settings.h"

#include <cstdio>
#include <cstring>

#include "client/interf_settings.h"
#include "output/output_drivers.h"
#include "render/display.h"

static Image_settings_rec Settings;  // the one record
// Tested by settings() on each access, so no caller has to initialise the record first.
static int Settings_ready = 0;       // 0 until the defaults were put in

void image_settings_defaults() {
  Image_settings_rec &s = Settings;
  // Zero is the intended default for the fields not named below: empty texts, portrait, normal
  // window size, run-length sqv coding.
  memset(&s, 0, sizeof s);
  s.format = IMG_SGI_RGB;
  s.to_file = 1;
  s.color_type = 1;
  s.scale_factor = 1.0f;
  s.printer_model = 3;
  s.gamma = 1.0f;
  s.postscript_type = 1;
  s.postscript_cull = 1;
  s.postscript_subd = 1;
  // -1 marks the size as unmeasured; the first get in image_settings_io replaces it.
  s.window_x = -1;
  s.window_y = -1;
  s.quality = 75;
  // Without this the next settings() call would put the defaults back over stored values.
  Settings_ready = 1;
}

static Image_settings_rec &settings() {
  if (!Settings_ready) image_settings_defaults();
  return Settings;
}

// Cuts the text at 255 characters, ends it with a NUL and turns a null source into an empty text.
// dest must hold IMAGE_TEXT bytes, which also binds the buffers passed to image_print_info.
static void copy_text(char *dest, const char *src) {
  snprintf(dest, IMAGE_TEXT, "%s", src ? src : "");
}

int image_settings_io(int mode, Image_settings_rec *io) {
  Image_settings_rec &s = settings();
  if (mode == 0) {
    // Only window_x decides whether to measure, so a stored width other than -1 keeps both sides
    // as they are.
    if (s.window_x == -1) {
      // These start as an empty range: if grasal leaves them alone, the size is -1 - 0 + 1 = 0 and
      // counts as no window. A range of 0 to 1279 gives 1280.
      int x0 = 0, x1 = -1, y0 = 0, y1 = -1;
      grasal(&x0, &x1, &y0, &y1, Dpy_cnt == 2 ? 1 : 0, 0);
      s.window_x = x1 - x0 + 1;
      s.window_y = y1 - y0 + 1;
      // Both sides return to -1 together, so the next get measures again.
      if (s.window_x <= 0 || s.window_y <= 0) s.window_x = s.window_y = -1;  // no window yet
    }
    *io = s;
  } else if (mode == 1) {
    // The texts are bounded in a working copy, and the shared record changes only in the final
    // assignment. Values are not range-checked here; callers must do that.
    Image_settings_rec t = *io;
    copy_text(t.image_prefix, io->image_prefix);
    copy_text(t.printer_command, io->printer_command);
    s = t;
  }
  return s.window_x;
}

int image_print_info(int mode, int *format, int *to_file, char *image_prefix, int *to_printer,
                     char *printer_command, int *color_type, int *orientation,
                     float *scale_factor, int *encapsulated, int *postscript_preview,
                     int *printer_model, int *pcl_media, float *gamma, int *postscript_type,
                     int *postscript_cull, int *postscript_subd, int *window_size,
                     int *window_x, int *window_y, int *quality, int *sprolix_type) {
  // Leaves before touching a pointer, so the arguments are not read for other modes.
  if (mode != 0 && mode != 1) return settings().window_x;
  Image_settings_rec r;
  if (mode == 0) {
    // Goes through image_settings_io rather than the record, so that a get also measures an unset
    // window size.
    image_settings_io(0, &r);
    *format = r.format, *to_file = r.to_file, copy_text(image_prefix, r.image_prefix);
    *to_printer = r.to_printer, copy_text(printer_command, r.printer_command);
    *color_type = r.color_type, *orientation = r.orientation, *scale_factor = r.scale_factor;
    *encapsulated = r.encapsulated, *postscript_preview = r.postscript_preview;
    *printer_model = r.printer_model, *pcl_media = r.pcl_media, *gamma = r.gamma;
    *postscript_type = r.postscript_type, *postscript_cull = r.postscript_cull;
    *postscript_subd = r.postscript_subd, *window_size = r.window_size;
    *window_x = r.window_x, *window_y = r.window_y, *quality = r.quality;
    *sprolix_type = r.sprolix_type;
    return r.window_x;
  }
  // r starts uninitialised, so this list must assign every field. A field added to
  // Image_settings_rec needs a line here and in the get above, or a set would store garbage.
  r.format = *format, r.to_file = *to_file, copy_text(r.image_prefix, image_prefix);
  r.to_printer = *to_printer, copy_text(r.printer_command, printer_command);
  r.color_type = *color_type, r.orientation = *orientation, r.scale_factor = *scale_factor;
  r.encapsulated = *encapsulated, r.postscript_preview = *postscript_preview;
  r.printer_model = *printer_model, r.pcl_media = *pcl_media, r.gamma = *gamma;
  r.postscript_type = *postscript_type, r.postscript_cull = *postscript_cull;
  r.postscript_subd = *postscript_subd, r.window_size = *window_size;
  r.window_x = *window_x, r.window_y = *window_y, r.quality = *quality;
  r.sprolix_type = *sprolix_type;
  return image_settings_io(1, &r);
}

// The row order is the list order that selected_imgtype maps positions to, and it differs from the
// code order: IMG_SGI_RGB is code 4 but row 5. IMG_RLE has no row, so index_of_setimagetype
// answers 0 for it.
const Bkupimg_rec Bkupimg_tbl[BKUPIMG_ROWS + 1] = {
    {"APPLE PICT", output_drivers, IMG_PICT},
    {"JPEG", output_drivers, IMG_JPEG},
    {"TIFF", output_drivers, IMG_TIFF},
    {"Page Control Language(PCL)", output_drivers, IMG_PCL},
    {"PostScript", output_drivers, IMG_POSTSCRIPT},
    {"Silicon Graphics RGB", output_drivers, IMG_SGI_RGB},
    {"TARGA", output_drivers, IMG_TARGA},
    {"Sprolix", output_drivers, IMG_SPROLIX},
    {"MPEG", output_drivers, IMG_MPEG},
    {"AVI", output_drivers, IMG_AVI},
    {"CGM", output_drivers, IMG_CGM},
    {"HP-GL/2", output_drivers, IMG_HPGL},
    {"", nullptr, -99},
};

int (*Image_format_list_selection)() = nullptr;

int index_of_setimagetype() {
  const int format = settings().format;
  for (int i = 0; Bkupimg_tbl[i].name[0]; i++)
    if (Bkupimg_tbl[i].code == format) return i;
  return 0;
}

// List position 1 is row 0. With nothing selected the result is -1, which must be checked before
// indexing Bkupimg_tbl.
int selected_imgtype() {
  if (!Image_format_list_selection) return index_of_setimagetype();
  const int pos = Image_format_list_selection();
  return pos > 0 ? pos - 1 : -1;
}

const char *image_file_extension(int code, int encapsulated) {
  // Indexed directly by format code, so the order must follow the IMG_ values, not the rows of
  // Bkupimg_tbl.
  static const char *const ext[] = {".ps",  ".pct", ".pcl", ".tga", ".rgb", ".cgm", ".rle",
                                    ".hpgl", ".jpg", ".tif", ".sqv", ".mpg", ".avi"};
  // Also catches the -99 of the table's end row.
  if (code < 0 || code > 12) return "";
  if (code == IMG_POSTSCRIPT && encapsulated == 1) return ".eps";
  return ext[code];
}

// Appends without looking for an extension already there: under the defaults "shot" becomes
// "shot.rgb", and a second call makes it "shot.rgb.rgb".
void add_image_file_extension(char *name) {
  const Image_settings_rec &s = settings();
  strcat(name, image_file_extension(s.format, s.encapsulated));
}
