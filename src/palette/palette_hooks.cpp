// The palette folder's hooks (see palette_hooks.h).
#include "palette/palette_hooks.h"

#include "base/hooks.h"
#include "client/command_dlog.h"
#include "model/annotation.h"
#include "model/palette.h"
#include "palette/annot_codes.h"
#include "palette/annot_legend.h"
#include "palette/annot_logo.h"
#include "palette/annotate.h"
#include "palette/fncedt_dlog.h"
#include "palette/palette_attr.h"
#include "palette/palette_cmdproc.h"
#include "palette/palette_range.h"
#include "parts/modatr.h"
#include "parts/part_delete.h"
#include "render/display.h"
#include "variables/var_table.h"
#include "variables/variables_dlog.h"

static void legend_follows(int) { check_auto_legend_replace(); }

// A vector's range per component in palette order: magnitude, X, Y, Z.
static void vector_range(int id, float min[4], float max[4]) {
  get_vector_min_max(id, &min[1], &max[1], &min[2], &max[2], &min[3], &max[3], &min[0], &max[0]);
}

// The pixel bounds of the display being drawn.
static int display_bounds(int *xmin, int *xmax, int *ymin, int *ymax) {
  grasal(xmin, xmax, ymin, ymax, Dpy_current, 0);
  return *xmax >= *xmin && *ymax >= *ymin && *xmin >= 0 && *ymin >= 0;
}

// The id of the variable owning palette (key, component); -2 when there is
// no such palette.  A part change needs it to keep a colouring whose
// variable exists.
static int palette_owner(int key, int component) {
  Palette_rec *p = nullptr;
  return find_palette(key, component, &p) == 1 && p ? p->var_id : -2;
}

void palette_install_hooks() {
  Annot_calls.expand = load_dynamic_strings;
  Annot_calls.read_logo = read_xpm_file;
  Annot_calls.mode_redraw = display_annotation_mode;
  Annot_calls.display_bounds = display_bounds;
  Annot_calls.select_all_legends = select_all_legends;
  Palette_calls.legend_deselect = deselect_legend_when_deleted;
  hook_add(&Hooks.part_changed, legend_follows);
  // The dynamic texts that name parts follow a deleted part.
  Part_delete_calls.check_part_strings = [] {
    check_part_strings();
    return 1;
  };
  hook_add(&Hooks.case_removed, palette_forget_ranges);
  hook_add(&Hooks.reset, palette_forget_ranges);
  Cmd_partatt_calls.palette_name = getpaltype;
  Palette_calls.range_update = palette_val_update;
  Var_palette_calls.scalar_min_max = get_scalar_min_max;
  Var_palette_calls.vector_min_max = vector_range;
  Var_neighbour_calls.palette_summary = fncedt_varpal_reinit;
  Modatr_calls.palette_variable = palette_owner;
}
