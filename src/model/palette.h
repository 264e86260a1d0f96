// The palettes of the variables: the palette and legend switches, the list
// Colorpal of palette records (one per activated variable and component),
// the legend defaults new palettes copy, the default palette colours, the
// accessors every subsystem reads and writes palettes through, and the
// value-to-colour lookups the renderers call per node and per element.
// A palette is addressed by (key, component): the key is the palette id of
// the variable's row, shared by the four palettes of a vector (component 0
// the magnitude, 1..3 X, Y, Z).  A legend is addressed by key x 1000 +
// component.
#pragma once

extern int Auto_legend_replace;  // 1 = legends replaced when the colouring variable changes
extern int Legenf;               // 1 = legends shown
extern int Fringt;               // 1 = fringe colouring on
extern int Use_10_range;         // 1 = palette ranges narrowed by 10% at each end (-range10)

#define PALETTE_LEVELS 21       // level values and colours of a palette, at most
#define PALETTE_MIN_LEVELS 2    // levels of a palette, at least
#define LEGEND_SETTINGS 14      // legend settings of a palette
#define LGND_SETTINGS LEGEND_SETTINGS
#define PALETTE_NAME_LEN 80     // name bytes: at most 79 characters and the NUL
#define PALETTE_FORMAT_LEN 80   // legend label format bytes
#define PALETTE_RECORD_BYTES 616  // archived image of one Palette_rec

// The legend settings, in the order of the "legend:" keyword ids.
enum Legend_setting {
  LGND_VISIBLE = 0,      // 1 drawn, 0 hidden
  LGND_LOCATION_X = 1,   // left edge, fraction of the window width
  LGND_LOCATION_Y = 2,   // bottom edge, fraction of the window height
  LGND_WIDTH = 3,        // bar thickness
  LGND_HEIGHT = 4,       // bar length along its levels
  LGND_TYPE = 5,         // 0 continuous, 1 discrete
  LGND_TEXT_TYPE = 6,    // stored only (2)
  LGND_TEXT_SIZE = 7,    // label and title size
  LGND_TEXT_RGB = 8,     // 8..10 text colour
  LGND_TEXT_POS = 11,    // 0 left (below), 1 right (above), 2 none
  LGND_TITLE_POS = 12,   // 0 above, 1 below, 2 none
  LGND_ORIENTATION = 13  // 0 vertical, 1 horizontal
};

// The fourteen legend settings of a palette, floats even where a setting
// is a code, indexed by Legend_setting.
struct Legend_settings_rec {
  float value[LEGEND_SETTINGS];
};

// Palette variable types, types, limit fringes and scales.
enum { PAL_VAR_SCALAR = 0, PAL_VAR_VECTOR = 1, PAL_VAR_COORDS = 2, PAL_VAR_TIME = 3 };
enum { PAL_CONTINUOUS = 0, PAL_BANDED = 1, PAL_CONSTANT = 2, PAL_PATTERN = 3 };
enum { PAL_LIMIT_NO = 0, PAL_LIMIT_PART_COLOR = 1, PAL_LIMIT_INVISIBLE = 2 };
enum { PAL_LINEAR = 0, PAL_QUADRATIC = 1, PAL_LOGARITHMIC = 2 };

// One palette: a heap block owned by Colorpal, zero-filled when made.
struct Palette_rec {
  Palette_rec *next, *prev;             // links of Colorpal
  char name[PALETTE_NAME_LEN];          // the variable's name; [79] always 0
  int key;                              // palette id of the variable's row
  int component;                        // 0 scalar or magnitude, 1..3 X, Y, Z
  int var_type;                         // PAL_VAR_*
  int var_id;                           // id of the owning variable (not its row)
  float weights[3];                     // X, Y, Z weights; all 0 = the magnitude
  int type;                             // PAL_CONTINUOUS .. PAL_PATTERN
  int limit_fringes;                    // PAL_LIMIT_*
  int scale;                            // PAL_LINEAR, PAL_QUADRATIC, PAL_LOGARITHMIC
  int levels;                           // 2..21
  float values[PALETTE_LEVELS];         // increasing; the first `levels` count
  float colors[PALETTE_LEVELS][3];      // red, green, blue 0..1 per level
  Legend_settings_rec legend;           // its legend's settings
  char format[PALETTE_FORMAT_LEN];      // printf format of one legend label
  float spare;                          // 1.0; read by nothing, archived
  int undefined_display;                // 1 by part colour, 2 invisible, 0 neither
  int initialized;                      // 1 once the values were spread over a real range
};

extern Palette_rec *Colorpal;       // head of the list, null when empty
extern Palette_rec *Colorpal_last;  // its last record, null when empty
extern Legend_settings_rec Legend_defaults;              // legend settings of new palettes
extern char Legend_default_format[PALETTE_FORMAT_LEN];  // label format of new palettes
extern float (*Default_palette_colors)[3];  // the default level colours, once loaded
extern int Default_palette_color_cnt;       // their count 2..21; 0 = not loaded yet
extern int Fncedt_tot_pals;                 // palette keys handed out (the pseudo-variables make it 3)

// What the palettes ask of the subsystems above them, filled at start-up by
// the palette folder; a null entry does nothing.
struct Palette_calls_rec {
  // Spreads the levels of (key, component) over its variable's range over
  // the steps first..last (-1 -1: the current time).
  void (*range_update)(int key, int component, int first_step, int last_step);
  // Takes the legend id (key x 1000 + component) out of the legend selection.
  void (*legend_deselect)(int legend_id);
};
extern Palette_calls_rec Palette_calls;

// ---- records and accessors ---------------------------------------------------------
// Appends a zero-filled palette of (key, component) named name (cut to 79
// characters) with the legend defaults and format.  1, or -1 when it cannot
// be allocated.
int new_palette(int key, int component, const char *name);
// Gives the palette (key, component) its default contents for a variable of
// var_type and var_id (the three ints after it are ignored), then spreads
// its levels over the range over first_step..last_step (-1 -1: now).  1, or
// -1 when there is no such palette.
int palette_default(int key, int component, int var_type, int var_id, int, int, int,
                    int first_step, int last_step);
// The palette of (key, component): a non-zero component counts only when
// (key, 0) is a vector palette, else component 0 is looked up.  1 with
// *record, or -1.
int find_palette(int key, int component, Palette_rec **record);
// Removes the palette of a scalar, or the four of a vector, and takes their
// legends out of the legend selection.  1, or -1 when there is none.
int delete_palette(int key, int component);
// Frees every palette.
void remove_all_palettes();
// Mode 0 copies every field of (key, component) out; mode 1 copies them in
// (the variable type from the row of var_id when it is not -1, the first
// `levels` values and colours) and marks the values initialised.  name,
// format and legend may be null (left alone).  1, or -1 when there is no
// palette, or mode 1 gives levels outside 2..21.
int palette(int key, int component, int mode, char *name, int *var_type, int *var_id,
            float *weight_x, float *weight_y, float *weight_z, int *type, int *limit_fringes,
            int *scale, int *undefined_display, int *levels, float values[PALETTE_LEVELS],
            float colors[PALETTE_LEVELS][3], float legend[LEGEND_SETTINGS], char *format);
// Mode 0 copies the legend settings and the format out (the name into
// title); mode 1 copies settings and format in.  Key -1 addresses the
// legend defaults.  title and format may be null.  1, or -1 when there is
// no palette.
int palette_attributes(int key, int component, float settings[LEGEND_SETTINGS], char *title,
                       char *format, int mode);
// The palette's variable id, or -2 when there is no palette.
int from_palette_get_variable(int key, int component);
// Name and variable type of the palette: 1, or -1 (name unchanged, type -1).
int getpaltype(int key, int component, char *name, int *var_type);
// The variable type (0..3), or -1 when there is no palette.
int getpaltypeonly(int key, int component);
// Spreads again every scalar or vector palette still at its placeholders.
void check_palettes_initialized();
// Loads the default palette colours once (the per-user file, the site file
// or the built-in five).
void load_default_palette_colors();

// ---- colours -----------------------------------------------------------------------
// The colour of value through (key, component), mode 1 banded, else
// continuous, with its level interval and the fraction within it.  A
// (key, component) with no palette gives mid grey, interval 0, fraction 0.
void false_color(int key, int component, float value, float rgb[3], int mode, int *interval,
                 float *fraction);
// Colour `band` of the palette false_color used last (grey when none).
void banded_constant(float rgb[3], int band);
// Sets levels first..last (from 1) of values[21] from first_value to
// last_value by the scale.  1, or -1 for equal levels, a level outside
// 1..21 or an unknown scale.
int interpolate(int scale, int first, float first_value, int last, float last_value,
                float values[PALETTE_LEVELS]);
// The palette false_color used last, or null; the cache is dropped
// whenever palette records are freed.
Palette_rec *fringe_palette();
