// Print/Save Image logic (see image_dialog.h).
//
// Every check runs before anything is stored; a refused entry leaves the
// image settings, the de-saturation factor and the viewing switches as
// they were.  Recorded lines follow the order of the settings record.
#include "output/image_dialog.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "anim/anim_window.h"
#include "base/screen.h"
#include "base/textutil.h"
#include "client/cmd_tables.h"
#include "client/command_dlog.h"
#include "client/file_select_comm.h"
#include "output/glsaveimg.h"
#include "output/image_settings.h"
#include "output/output_drivers.h"
#include "state/state_cmdproc.h"

namespace {

// First word of each line that record writes, and the keyword group whose options option_word
// looks up.
const char *const Category = "file:";

// Shows the reason and hands back the refused outcome, so that a failed check can leave
// imagesavprnt_apply_entry in one return statement.
Imagesavprnt_outcome refuse(const char *text) {
  disperr(text);
  return IMAGESAVPRNT_REFUSED;
}

// The option word of value in the "file:" keyword's option list.
const char *option_word(const char *keyword, int value) {
  // Both the keyword table and each option list end at an entry whose keyword is empty. Case is
  // ignored, and rows without an option list are passed over.
  for (int i = 0; Cmds_file[i].keyword[0]; i++) {
    if (strcasecmp(Cmds_file[i].keyword, keyword) != 0 || !Cmds_file[i].options) continue;
    for (const Cmd_option_rec *o = Cmds_file[i].options; o->keyword[0]; o++)
      if (o->value == value) return o->keyword;
  }
  // An empty word rather than null, because record takes a null value to mean a line without a
  // value.
  return "";
}

// Does nothing unless Recrdr is 1. With a value the line reads like "file: image_to_file ON"; with
// null it stops after the keyword, like "file: save_image".
void record(const char *keyword, const char *value) {
  if (Recrdr != 1) return;
  char line[600];
  if (value) snprintf(line, sizeof line, "%s %s %s", Category, keyword, value);
  else snprintf(line, sizeof line, "%s %s", Category, keyword);
  cmdrec(line);
}
void record_float(const char *keyword, float v) {
  // "%f" writes six decimals, so 0.5 is recorded as 0.500000; 64 bytes hold even the largest float
  // written this way.
  char t[64];
  snprintf(t, sizeof t, "%f", v);
  record(keyword, t);
}
// The temporary string lives until the call has returned, so the pointer stays valid while record
// uses it.
void record_int(const char *keyword, int v) { record(keyword, std::to_string(v).c_str()); }
const char *on_off(int v) { return v ? "ON" : "OFF"; }

// A number field of the dialogs, labelled label: false after its refusal,
// which names the field and the text (the range is each field's own check).
bool field_number(const char *label, const std::string &text, bool whole, double *value) {
  return read_number_answer(label, text.c_str(), whole ? whole_range() : float_range(), value);
}

}  // namespace

// Builds a bit mask of the forms that apply to a format code, or -1 for a code that has no case
// here. The second argument matters only for IMG_SPROLIX, where type 1 adds the general and
// quality forms.
int imagesavprnt_forms_shown(int code, int sprolix_type) {
  const int sat = IMAGEFORM_SATURATION;
  switch (code) {
    case IMG_POSTSCRIPT:
      return sat | IMAGEFORM_GENERAL | IMAGEFORM_LAYOUT | IMAGEFORM_SCALE | IMAGEFORM_POSTSCRIPT;
    case IMG_PCL: return sat | IMAGEFORM_GENERAL | IMAGEFORM_LAYOUT | IMAGEFORM_GAMMA | IMAGEFORM_PCL;
    case IMG_JPEG: return sat | IMAGEFORM_GENERAL | IMAGEFORM_QUALITY;
    case IMG_SPROLIX:
      return sprolix_type == 1 ? sat | IMAGEFORM_SQV | IMAGEFORM_GENERAL | IMAGEFORM_QUALITY
                               : sat | IMAGEFORM_SQV;
    case IMG_PICT: case IMG_TARGA: case IMG_SGI_RGB: case IMG_CGM: case IMG_RLE: case IMG_HPGL:
      return sat | IMAGEFORM_GENERAL;
    case IMG_TIFF: case IMG_MPEG: case IMG_AVI: return sat;
    default: return -1;
  }
}

// Serves both dialogs. The entry is checked into the copy s while old keeps the stored values; s
// is then stored, and comparing the two decides which lines are recorded. From the format dialog
// it ends there; from the main dialog it goes on to run the format's driver and reset the display
// switches.
Imagesavprnt_outcome imagesavprnt_apply_entry(const Imagesavprnt_entry &e, int screen_w,
                                              int screen_h) {
  Image_settings_rec old, s;
  image_settings_io(0, &old);
  s = old;
  float old_saturation = 1.0f, saturation;
  de_saturate_factor(&old_saturation, 0);
  saturation = old_saturation;
  // Starting from the stored size keeps it unchanged when the user-defined window is not chosen.
  int x = old.window_x, y = old.window_y;

  // The main dialog's fields.
  if (!e.from_format_dialog) {
    // An empty name is accepted when no file is wanted; the expanded name then stays empty and
    // replaces the stored prefix.
    if (e.to_file && e.file_text.empty())
      return refuse("Please specify the file to save the image to.");
    char expanded[256] = "";
    if (!e.file_text.empty()) {
      int n = (int)e.file_text.size(), cap = 254;
      const int len = expfnam(e.file_text.c_str(), &n, expanded, &cap);
      // -1 is reported as a failed '~' expansion; any other negative length, or one of 254 and
      // more, as a name that is too long.
      if (len == -1) return refuse("Could not expand '~', try full file name.");
      if (len < 0 || len >= 254)
        return refuse(expfnam_long_text(e.file_text.c_str(), "File and path name too long when expanding '~', try shorter path name."));
    }
    if (e.to_printer && e.printer_text.empty()) return refuse("Please specify the printer command.");
    // Checked even when printing is off, since the command is stored either way; the limit lets it
    // fit the field without being cut.
    if (e.printer_text.size() > IMAGE_TEXT - 1)
      return refuse("The printer command is too long (at most 255 characters).");
    // The two size fields are read only for the user-defined window, so bad text in them does not
    // matter for the other choices.
    if (e.window_size == 2) {
      double typed = 0.0;
      if (!field_number("Window Size X", e.x_text, true, &typed)) return IMAGESAVPRNT_REFUSED;
      x = (int)typed;
      char t[80];
      // Both bounds are allowed: on a screen 1280 wide, 10 and 1280 pass while 9 and 1281 are
      // refused.
      if (x < 10 || x > screen_w) {
        snprintf(t, sizeof t, "Window X size must be >= 10 and <= %d.", screen_w);
        return refuse(t);
      }
      if (!field_number("Window Size Y", e.y_text, true, &typed)) return IMAGESAVPRNT_REFUSED;
      y = (int)typed;
      if (y < 10 || y > screen_h) {
        snprintf(t, sizeof t, "Window Y size must be >= 10 and <= %d.", screen_h);
        return refuse(t);
      }
    }
    s.to_file = e.to_file ? 1 : 0;
    snprintf(s.image_prefix, IMAGE_TEXT, "%s", expanded);
    s.to_printer = e.to_printer ? 1 : 0;
    snprintf(s.printer_command, IMAGE_TEXT, "%s", e.printer_text.c_str());
    s.window_size = e.window_size;
    s.window_x = x;
    s.window_y = y;
  }

  // The format.
  if (e.format_row < 0 || e.format_row >= BKUPIMG_ROWS) return refuse("Image Type not specified.");
  // The entry gives a table row, not a format code. The row supplies the code here and the driver
  // that is run further down.
  const Bkupimg_rec &row = Bkupimg_tbl[e.format_row];
  s.format = row.code;

  // The format dialog's controls.
  if (e.format_dialog) {
    s.color_type = e.color ? 1 : 0;
    s.orientation = e.portrait ? 0 : 1;
    double typed = 0.0;
    if (!field_number("Saturation Factor", e.saturation, false, &typed)) return IMAGESAVPRNT_REFUSED;
    saturation = (float)typed;
    // Tested after narrowing to float, so 1e-50 becomes 0 and is refused. The negated form also
    // refuses a NaN, for which both comparisons are false.
    if (!(saturation > 0.0f && saturation <= 1.0f))
      return refuse("Saturation value must be > 0.0 and <= 1.0");
    if (!field_number("Full Page Scale Factor", e.scale, false, &typed)) return IMAGESAVPRNT_REFUSED;
    s.scale_factor = (float)typed;
    if (!(s.scale_factor > 0.0f && s.scale_factor <= 1.0f))
      return refuse("Full page scale factor value must be > 0.0 and <= 1.0");
    if (!field_number("Gamma", e.gamma, false, &typed)) return IMAGESAVPRNT_REFUSED;
    s.gamma = (float)typed;
    // Unlike the two factors above, zero is accepted here.
    if (!(s.gamma >= 0.0f && s.gamma <= 20.0f)) return refuse("Gamma value must be >= 0.0 and <= 20.0");
    s.encapsulated = e.encapsulated ? 1 : 0;
    s.postscript_preview = e.preview ? 1 : 0;
    s.postscript_type = e.postscript_type;
    s.postscript_cull = e.cull ? 1 : 0;
    s.postscript_subd = e.subd ? 1 : 0;
    s.printer_model = e.printer_model;
    if (!field_number("Quality", e.quality, true, &typed)) return IMAGESAVPRNT_REFUSED;
    s.quality = (int)typed;
    if (s.quality < 0 || s.quality > 100) return refuse("Quality value must be >= 0 and <= 100");
    s.sprolix_type = e.sprolix_type;
  }

  // The file the picture will be written to: the prefix with the extension
  // of the format (and encapsulation) this Okay sets, which the user is
  // asked about when it exists.
  if (!e.from_format_dialog && e.to_file) {
    // This has to follow the format controls, because the extension depends on the format and
    // encapsulation just put into s.
    char name[IMAGE_TEXT + 8];
    snprintf(name, sizeof name, "%s%s", s.image_prefix, image_file_extension(s.format, s.encapsulated));
    int mode = 1, report = 1;
    if (!chkfil(name, &mode, &report)) return IMAGESAVPRNT_REFUSED;
  }

  // Store, then record every change.
  image_settings_io(1, &s);
  // The factor is kept outside the settings record and needs its own store. Without the format
  // dialog's controls this writes back the value read at the start.
  de_saturate_factor(&saturation, 1);
  if (s.format != old.format) record("image_format", option_word("image_format", s.format));
  if (s.to_file != old.to_file) record("image_to_file", on_off(s.to_file));
  // The expanded names are compared, but the line keeps the text as typed, so a leading '~' is
  // recorded unexpanded.
  if (strcmp(s.image_prefix, old.image_prefix) != 0) record("image_file", e.file_text.c_str());
  if (s.to_printer != old.to_printer) record("image_to_printer", on_off(s.to_printer));
  if (strcmp(s.printer_command, old.printer_command) != 0)
    record("image_printer_command", s.printer_command);
  // These two switches have no field in the settings record to compare with, so ON is recorded
  // whenever they are set; the matching OFF follows at the end.
  if (!e.from_format_dialog && e.convert) record("image_convert", "ON");
  if (!e.from_format_dialog && e.plot_only) record("image_plot_only", "ON");
  if (s.window_size != old.window_size)
    record("image_window_size", option_word("image_window_size", s.window_size));
  // Both sides go on one line even if one changed: 640 x 480 becoming 800 x 480 records "file:
  // image_window_xy 800 480".
  if (s.window_x != old.window_x || s.window_y != old.window_y) {
    char t[40];
    snprintf(t, sizeof t, "%d %d", s.window_x, s.window_y);
    record("image_window_xy", t);
  }
  if (s.color_type != old.color_type)
    record("image_color_type", option_word("image_color_type", s.color_type));
  if (s.orientation != old.orientation)
    record("image_orientation", option_word("image_orientation", s.orientation));
  if (s.scale_factor != old.scale_factor) record_float("image_scale_factor", s.scale_factor);
  if (s.gamma != old.gamma) record_float("image_gamma", s.gamma);
  if (s.encapsulated != old.encapsulated) record("image_encapsulated", on_off(s.encapsulated));
  if (s.postscript_preview != old.postscript_preview)
    record("image_postscript_prev", on_off(s.postscript_preview));
  if (saturation != old_saturation) record_float("image_saturation", saturation);
  if (s.postscript_type != old.postscript_type)
    record("image_postscript_type", option_word("image_postscript_type", s.postscript_type));
  if (s.sprolix_type != old.sprolix_type)
    record("image_sprolix_type", option_word("image_sprolix_type", s.sprolix_type));
  if (s.postscript_cull != old.postscript_cull) record("image_postscript_cull", on_off(s.postscript_cull));
  if (s.postscript_subd != old.postscript_subd) record("image_postscript_subd", on_off(s.postscript_subd));
  if (s.printer_model != old.printer_model)
    record("image_printer_model", option_word("image_printer_model", s.printer_model));
  if (s.quality != old.quality) record_int("image_quality", s.quality);
  // The format dialog only stores its choices; no picture is written from it.
  if (e.from_format_dialog) return IMAGESAVPRNT_STORED;

  Imagesavprnt_outcome outcome = IMAGESAVPRNT_STORED;
  // With neither a file nor a printer chosen, the settings are kept and the outcome stays at
  // stored.
  if (s.to_file || s.to_printer) {
    set_working_cursor(s.to_file ? "**Saving Image File**" : "**Printing Image File**");
    // The driver runs after the store because glsaveimg reads its settings from the stored record,
    // not from this entry. Only -1 counts as failure here.
    const int result = row.driver(row.code, s.image_prefix);
    if (result == -1) {
      unset_working_cursor();
      // The error box holds one text, so the general message must not replace a more exact reason
      // already shown.
      if (!image_save_reason_shown())
        disperr(s.to_file ? "Image file could not be saved." : "Image could not be printed.");
      return IMAGESAVPRNT_FAILED;
    }
    freeimgscrbuf();
    unset_working_cursor();
    // Recorded only after success and after the setting lines, so the recorded order is settings
    // first, then the save.
    record("save_image", nullptr);
    outcome = IMAGESAVPRNT_WRITTEN;
  }
  // Reached whether or not a picture was written, so the switch also goes off after an Okay that
  // only stored settings.
  if (e.convert) {
    display_for_printer_output(0);
    record("image_convert", "OFF");
  }
  if (e.plot_only) {
    display_printing_plotters_only(0);
    record("image_plot_only", "OFF");
  }
  return outcome;
}
