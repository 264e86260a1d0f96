// The image save and print settings: one record, read and written whole
// through image_print_info; the table of formats offered for saving and
// printing (Bkupimg_tbl) with their codes and file extensions.
#pragma once

#define IMAGE_TEXT 256  // bytes of the file name and printer command fields, NUL included

// Format codes.
enum {
  IMG_POSTSCRIPT = 0,
  IMG_PICT = 1,
  IMG_PCL = 2,
  IMG_TARGA = 3,
  IMG_SGI_RGB = 4,
  IMG_CGM = 5,
  IMG_RLE = 6,
  IMG_HPGL = 7,
  IMG_JPEG = 8,
  IMG_TIFF = 9,
  IMG_SPROLIX = 10,
  IMG_MPEG = 11,
  IMG_AVI = 12,
};

struct Image_settings_rec {
  int format;                         // format code 0..12, default 4
  int to_file;                        // 1 = write a file
  char image_prefix[IMAGE_TEXT];      // file name without extension
  int to_printer;                     // 1 = run the printer command on the file
  char printer_command[IMAGE_TEXT];   // shell command; the file name is appended
  int color_type;                     // 1 colour, 0 black and white
  int orientation;                    // 0 portrait, 1 landscape
  float scale_factor;                 // page scale factor, (0, 1]
  int encapsulated;                   // 1 = EPS
  int postscript_preview;             // 1 = EPS with a preview
  int printer_model;                  // PCL printer model 0..12
  int pcl_media;                      // PCL media: 0 paper, 1 transparency
  float gamma;                        // PCL gamma 0..20 (0: the display's own)
  int postscript_type;                // 1 move/draw, 0 image pixels
  int postscript_cull;                // 1 = cull hidden elements
  int postscript_subd;                // 1 = subdivide smooth colour
  int window_size;                    // 0 normal, 1 full screen, 2 user defined
  int window_x;                       // user-defined width in pixels, -1 = not yet set
  int window_y;                       // user-defined height in pixels, -1 = not yet set
  int quality;                        // JPEG quality 0..100
  int sprolix_type;                   // sqv frame coding: 0 run-length, 1 JPEG
};

// Mode 0 copies the 21 settings into the variables, mode 1 copies them in
// (each text bounded to 255 characters); any other mode does nothing.  A
// first read while window_x is -1 fixes the user-defined size at the
// graphics area's size.  Returns window_x.
int image_print_info(int mode, int *format, int *to_file, char *image_prefix, int *to_printer,
                     char *printer_command, int *color_type, int *orientation,
                     float *scale_factor, int *encapsulated, int *postscript_preview,
                     int *printer_model, int *pcl_media, float *gamma, int *postscript_type,
                     int *postscript_cull, int *postscript_subd, int *window_size,
                     int *window_x, int *window_y, int *quality, int *sprolix_type);
// The same on a whole record: get (mode 0) or set (mode 1).
int image_settings_io(int mode, Image_settings_rec *s);
// Back to the start-up defaults (tests and a fresh session).
void image_settings_defaults();

// One row of the format table.
struct Bkupimg_rec {
  const char *name;                               // list name; "" ends the table
  int (*driver)(int code, const char *prefix);    // output_drivers; 1 or -1
  int code;                                       // format code; -99 in the end row
};
#define BKUPIMG_ROWS 12
extern const Bkupimg_rec Bkupimg_tbl[BKUPIMG_ROWS + 1];

// Row of Bkupimg_tbl with the current format; 0 when none has it.
int index_of_setimagetype();
// Row chosen in the format dialog (its list selection minus one, -1 with
// none); index_of_setimagetype while the dialog does not exist.
int selected_imgtype();
// The format dialog's list selection (1-based, 0 none), installed by the
// dialog once it exists; null before.
extern int (*Image_format_list_selection)();
// Appends the current format's extension to name (room for 5 more bytes).
void add_image_file_extension(char *name);
// The extension of a format code ("" outside 0..12).
const char *image_file_extension(int code, int encapsulated);
