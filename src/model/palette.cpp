// Palettes and legend settings (see palette.h).  Owns the palette and legend
// switches and the legend settings by legend id.  No palette exists yet:
// `palette` refuses every (key, component) and the value-to-colour lookups
// give white.
#include "model/palette.h"

#include <map>

#include "base/defaults.h"

int Auto_legend_replace = 1;
int Legenf = 1;
int Fringt = 1;
int Use_10_range = 0;
static const Global_defaults Start_values(DEFAULTS_AT_START, Use_10_range);
static const Global_defaults Reset_values(DEFAULTS_AT_RESET, Auto_legend_replace, Legenf, Fringt);

int Fncedt_tot_pals = 0;
void new_palette(int, int, const char *) {}
void palette_default(int, int, int, int, int, int, float, float, float, int, int) {}

int palette(int, int, int, char *, int *, int *, float *, float *, float *, int *, int *, int *,
            int *, int *, float *, float (*)[3], float *, char *) {
  return -1;
}

void false_color(int, int, float, float rgb[3], int, int *interval, float *fraction) {
  rgb[0] = rgb[1] = rgb[2] = 1.0f;
  *interval = 0;
  *fraction = 0.0f;
}

void banded_constant(float rgb[3], int) { rgb[0] = rgb[1] = rgb[2] = 1.0f; }

// Visibility by legend id (palette x 1000 + component).
static std::map<int, float> Legend_visible;

int palette_attributes(int palette, int component, float *settings, char *, char *, int mode) {
  if (palette < 0 || component < 0 || component > 3 || !settings) return -1;
  const int id = palette * 1000 + component;
  if (mode == 1) {
    Legend_visible[id] = settings[0];
  } else {
    auto it = Legend_visible.find(id);
    settings[0] = it == Legend_visible.end() ? 0.0f : it->second;
  }
  return 1;
}

void palette_attributes_clear() { Legend_visible.clear(); }
