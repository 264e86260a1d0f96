// Part_rout rows of the derived-surface part types (see derived_rout.h).
#include "derived/derived_rout.h"

#include "derived/clip.h"
#include "derived/clip_cmds.h"
#include "derived/clip_realtime.h"
#include "derived/clip_section.h"
#include "derived/contour_cmds.h"
#include "derived/cutter.h"
#include "derived/devsrf_cmds.h"
#include "derived/devsurf.h"
#include "derived/elevsrf_cmds.h"
#include "derived/elevsurf.h"
#include "derived/ijk_sweep.h"
#include "derived/iso.h"
#include "derived/iso_cmds.h"
#include "derived/iso_interactive.h"
#include "derived/iso_realtime.h"
#include "derived/iso_section.h"
#include "derived/profile.h"
#include "derived/profile_cmds.h"
#include "derived/subset_cmds.h"
#include "derived/subset_part.h"
#include "model/realtime.h"
#include "parts/create_prepare.h"
#include "parts/modatr.h"
#include "parts/part_apply.h"
#include "parts/part_delete.h"
#include "parts/part_deteditor.h"
#include "parts/read.h"

// The part modification path checks IJK values held as floats.
static int check_ijk_slot(int n, int slot, float *value) {
  // The check wants a pointer to int, so the float is first turned into the local v, and v is what
  // gets tested.
  int v = our_rint(*value);
  // A refused value returns before the write back, so the caller's float stays as it came. An
  // accepted one takes whatever v holds after the check: 7.0 stays 7.0 if the check leaves v
  // alone.
  if (check_valid_ijk_value(n, &v, slot) == 0) return 0;
  *value = (float)v;
  return 1;
}

// The part changes reach the rebuilds by part number.
static int index_of(int n) { return n > 0 && n < MAX_PART_NUMBER ? Part_cross[n] : -1; }
// A number outside 1..MAX_PART_NUMBER-1 becomes index -1, which modify_developed_surface turns
// away before it reads parts[]. This hook returns nothing, so the status ends here.
static void modify_developed_number(int n) { modify_developed_surface(index_of(n)); }
static void modify_elevated_number(int n) { modify_elevated_surface(index_of(n)); }
// Unlike the two adapters above, this one hands the status of the rebuild back to the caller.
static int modify_subset_number(int n) { return modify_subset_part(index_of(n)); }

void derived_install_part_routines() {
  Modatr_calls.modify_clip_part = modify_clip_part;
  Modatr_calls.clip_frame_change = modify_clip_part_attributes_frame_change;
  // The adapter is installed because this hook passes n, slot and a float pointer, while
  // check_valid_ijk_value takes n, an int pointer and slot.
  Modatr_calls.check_valid_ijk_value = check_ijk_slot;
  Modatr_calls.modify_iso_part = modify_iso_part;
  Modatr_calls.check_modify_realtime_clip_part = check_modify_realtime_clip_part;
  Modatr_calls.iso_realtime_change_to_solid = iso_realtime_change_to_solid;
  Modatr_calls.update_realtime_iso_att_change = update_realtime_iso_att_change;
  Part_delete_calls.update_iso_realtime = update_iso_realtime;
  Realtime_end.isos = end_all_iso_realtime;
  Realtime_current.isos = update_all_realtime_iso_current;
  clip_realtime_install();
  // This hook and the next two are given part numbers, but the rebuild routines take indexes into
  // parts. Without the adapters a number would be used as an index and pick the wrong record.
  Modatr_calls.modify_developed_surface = modify_developed_number;
  Modatr_calls.modify_elevated_surface = modify_elevated_number;
  Modatr_calls.modify_subset_part = modify_subset_number;
  Part_delete_calls.modify_subset_desc_part_deleted = modify_subset_desc_part_deleted;
  Part_cutter = cutter;
  Iso_realtime_value_refresh = iso_intervalue_refresh;
  Part_subset_create_prepare = subset_prepare_createdesc;
  Part_default_size[PART_PROFILE] = default_profile_size;
  Part_default_size[PART_ELEVATED] = default_elev_surf_size;
  part_rout_install(PART_CLIP, PART_ROUT_ROW(clip));
  part_rout_install(PART_CONTOUR, PART_ROUT_ROW(contour));
  // discrete particles are made like model parts (parts/ fills those) and
  // checked like isosurfaces
  part_rout_install(PART_DISCRETE,
                    {nullptr, iso_check_createvalues, nullptr, iso_createattr_apply, nullptr});
  part_rout_install(PART_FRAME, PART_ROUT_ROW(iso));  // frames: a row of the editor only
  // Six types share the iso row: frame, isosurface, extract, cut, boundary and isovolume. Discrete
  // particles borrow its check and apply routines too, so a change to either must suit all seven.
  part_rout_install(PART_ISOSURFACE, PART_ROUT_ROW(iso));
  part_rout_install(PART_PROFILE, PART_ROUT_ROW(profile));
  part_rout_install(PART_ELEVATED, PART_ROUT_ROW(elevsrf));
  part_rout_install(PART_DEVELOPED, PART_ROUT_ROW(devsrf));
  part_rout_install(PART_EXTRACT, PART_ROUT_ROW(iso));  // model extract
  part_rout_install(PART_CUT, PART_ROUT_ROW(iso));
  part_rout_install(PART_BOUNDARY, PART_ROUT_ROW(iso));
  part_rout_install(PART_ISOVOLUME, PART_ROUT_ROW(iso));
  part_rout_install(PART_SUBSET, PART_ROUT_ROW(subset));
}
