// The palettes of the variables and the legend settings: the palette and
// legend switches, the palette count, the palette record and value-to-colour
// lookups, and the legend settings per (palette, component).  The palettes
// arrive with the palette subsystem; until then `palette` answers that
// there is no such palette, so parts keep their part colour, and the
// lookups that need a palette give white.
#pragma once

extern int Auto_legend_replace;  // 1 = legends replaced when the colouring variable changes
extern int Legenf;               // 1 = legends shown
extern int Fringt;               // 1 = fringe colouring on
extern int Use_10_range;         // 1 = palette ranges narrowed by 10% at each end (-range10)

// ---- palettes of variables ---------------------------------------------------------
extern int Fncedt_tot_pals;  // palettes in use (the pseudo-variables make it 3)
// Makes the palette of key and component named name: the palettes arrive
// with subsystem 9, until then nothing is made.
void new_palette(int key, int component, const char *name);
// Gives a palette its default levels, colours and limits for a variable of
// var_type: nothing until the palettes arrive.
void palette_default(int key, int component, int var_type, int a, int b, int c, float wx, float wy,
                     float wz, int d, int e);

#define PALETTE_LEVELS 21   // level values and colours of a palette, at most
#define LEGEND_SETTINGS 14  // legend settings of a palette

// Mode 0 copies the fields of the palette of (key, component) out; 1, or -1
// when there is no such palette.
int palette(int key, int component, int mode, char *name, int *var_type, int *var_id,
            float *weight_x, float *weight_y, float *weight_z, int *type, int *limit_fringes,
            int *scale, int *undefined_display, int *levels, float values[PALETTE_LEVELS],
            float colors[PALETTE_LEVELS][3], float legend[LEGEND_SETTINGS], char *format);
// The colour of value through the palette (mode 1 banded, else continuous),
// with its level interval and the fraction within it.
void false_color(int key, int component, float value, float rgb[3], int mode, int *interval,
                 float *fraction);
// The colour of band `band` of the palette false_color used last.
void banded_constant(float rgb[3], int band);

// ---- legend settings -----------------------------------------------------------------
// Until the palettes exist a legend's settings are whatever was last written
// for its (palette, component), hidden when never written.
#define LGND_SETTINGS 1  // settings of a legend; [0] = visible (0 hidden)

// Mode 0 reads the settings of (palette, component) into settings, mode 1
// writes them; title and format are not kept (may be null).  1, or -1 for a
// palette id below 0 or a component outside 0..3.
int palette_attributes(int palette, int component, float *settings, char *title, char *format,
                       int mode);
// Forgets every legend setting written so far.
void palette_attributes_clear();
