// The automatic legend (see palette_attr.h): while fringes and automatic
// replacement are on, the legend follows the variable that colours the
// visible parts.
#include "palette/palette_attr.h"

#include "model/part_attr.h"
#include "model/part_table.h"

namespace {

// A visible loaded part: element representation not "not loaded", visible.
bool shown(const Part_rec *p) {
  const float *a = p ? p->attributes : nullptr;
  return a && (int)a[SLOT_ELT_REP] != ELT_REP_NOT_LOADED && a[SLOT_VISIBLE] == 1.0f;
}

bool colours(const Part_rec *p, const Palette_rec *pal) {
  const float *a = p->attributes;
  return a[SLOT_COLORBY_PALETTE] != 0.0f && (int)a[SLOT_COLORBY_PALETTE] == pal->key &&
         (int)a[SLOT_COLORBY_SUBPALETTE] == pal->component;
}

}  // namespace

void check_auto_legend_replace() {
  if (!Auto_legend_replace || !Fringt) return;
  Palette_rec *old = nullptr;
  for (Palette_rec *pal = Colorpal; pal && !old; pal = pal->next) {
    if (pal->legend.value[LGND_VISIBLE] != 1.0f) continue;
    bool used = false;
    for (int i = 0; i < Num_p_loaded && parts[i] && !used; i++)
      used = shown(parts[i]) && colours(parts[i], pal);
    if (!used) old = pal;
  }
  if (!old) return;
  for (int i = 0; i < Num_p_loaded && parts[i]; i++) {
    const Part_rec *p = parts[i];
    if (!shown(p) || p->attributes[SLOT_COLORBY_PALETTE] == 0.0f) continue;
    Palette_rec *now = nullptr;
    if (find_palette((int)p->attributes[SLOT_COLORBY_PALETTE],
                     (int)p->attributes[SLOT_COLORBY_SUBPALETTE], &now) != 1 ||
        now->legend.value[LGND_VISIBLE] == 1.0f)
      continue;
    now->legend = old->legend;
    old->legend.value[LGND_VISIBLE] = 0.0f;
    return;
  }
}
