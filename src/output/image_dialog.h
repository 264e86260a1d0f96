// The logic behind the Print/Save Image and Image/Movie Format And Options
// dialogs: what the user entered, checked, stored in the image settings,
// recorded as "file:" lines, and (from the Print/Save Image dialog) the
// picture saved or printed.  The dialogs read their widgets into an
// Imagesavprnt_entry and call imagesavprnt_apply_entry; nothing here
// touches a widget.
#pragma once

#include <string>

// What the dialogs show when Okay is pressed.
struct Imagesavprnt_entry {
  int from_format_dialog = 0;       // 0 the Print/Save Image dialog, 1 the format dialog
  // The Print/Save Image dialog (read only when from_format_dialog is 0).
  int to_file = 0;
  std::string file_text;            // as typed, a leading "~" not yet expanded
  int to_printer = 0;
  std::string printer_text;
  int convert = 0;                  // "Convert To Default Print Colors"
  int plot_only = 0;                // "Show Plotters Only"
  int window_size = 0;              // 0 normal, 1 full, 2 user defined
  std::string x_text, y_text;
  // The format list's selected row of Bkupimg_tbl, -1 none.
  int format_row = -1;
  // The format dialog's controls (read only when format_dialog is 1).
  int format_dialog = 0;            // 1 once the format dialog exists
  int color = 1;                    // "Color" on
  int portrait = 1;                 // "Portrait" on
  std::string saturation, scale, gamma, quality;
  int encapsulated = 0, preview = 0, postscript_type = 1, cull = 0, subd = 0;
  int printer_model = 0, sprolix_type = 0;
};

// What became of an Okay.
enum Imagesavprnt_outcome {
  IMAGESAVPRNT_REFUSED = -1,   // a check failed (shown); nothing stored, recorded or written
  IMAGESAVPRNT_STORED = 0,     // stored and recorded; nothing written (format dialog, no target)
  IMAGESAVPRNT_WRITTEN = 1,    // stored, recorded, and the picture saved or printed
  IMAGESAVPRNT_FAILED = 2,     // stored and recorded; the save or print failed (shown)
};

// Checks, stores and records the entry, then (from the main dialog, with a
// file or printer target) saves or prints the picture.  After a write the
// print colours and plotters-only switches are off again (recorded); the
// caller hides the dialog and clears their toggles unless refused or failed.
// screen_w and screen_h bound a user-defined window size.
Imagesavprnt_outcome imagesavprnt_apply_entry(const Imagesavprnt_entry &e, int screen_w,
                                              int screen_h);

// Which option forms the format dialog shows for a format code and sqv
// coding: a bit per form (Imageform_bits), or -1 for a code above 12 (the
// forms stay as they are).  The saturation form is always shown.
enum Imageform_bits {
  IMAGEFORM_SQV = 1, IMAGEFORM_GENERAL = 2, IMAGEFORM_SATURATION = 4, IMAGEFORM_LAYOUT = 8,
  IMAGEFORM_SCALE = 16, IMAGEFORM_GAMMA = 32, IMAGEFORM_POSTSCRIPT = 64, IMAGEFORM_PCL = 128,
  IMAGEFORM_QUALITY = 256,
};
int imagesavprnt_forms_shown(int code, int sprolix_type);
