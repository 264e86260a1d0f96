// The iso logic's side of the detail editor's isosurface section (see
// iso_section.h).  It edits the editor's pending change through
// iso_createattr_apply and owns nothing but the hook table.
#include "derived/iso_section.h"

#include <cstdio>

#include "derived/iso.h"
#include "derived/iso_cmds.h"
#include "derived/iso_interactive.h"
#include "model/part_table.h"
#include "parts/part_apply.h"
#include "parts/part_rout_stub.h"

Iso_section_hooks Iso_section_calls = {};

namespace {

bool immediate() {
  return Part_apply_windep.editor_immediate && Part_apply_windep.editor_immediate();
}

void set_float(int control, float v) {
  if (!Iso_section_calls.set_text) return;
  char buf[32];
  snprintf(buf, sizeof buf, "%.4e", v);
  Iso_section_calls.set_text(control, buf);
}

void mark(int control, int on) {
  if (Iso_section_calls.mark) Iso_section_calls.mark(control, on);
}

// The constraint the section shows, for the bound sensitivities.
int Shown_constraint = ISO_BAND;

}  // namespace

void iso_type_sens(int type, int skip) {
  if (skip || !Iso_section_calls.layout) return;
  Iso_section_calls.layout(type == 1);
}

void iso_constraint_sens(int constraint, int skip) {
  if (skip) return;
  Shown_constraint = constraint;
  if (Iso_section_calls.bounds_sensitive)
    Iso_section_calls.bounds_sensitive(constraint != ISO_HIGH, constraint != ISO_LOW);
}

void iso_parts_init(float *attr, char *desc) {
  if (Part_default && desc) desc[0] = '\0';
  set_float(ISOW_VALUE, attr[ISO_SLOT_VALUE]);
  set_float(ISOW_DELTA, attr[53]);
  const int type = our_rint(attr[ISO_SLOT_TYPE]), constraint = our_rint(attr[ISO_SLOT_CONSTRAINT]);
  if (Iso_section_calls.set_menu) {
    Iso_section_calls.set_menu(ISOW_TYPE, type);
    Iso_section_calls.set_menu(ISOW_CONSTRAINT, constraint);
  }
  iso_type_sens(type, 0);
  set_float(ISOW_MIN, attr[ISO_SLOT_MIN]);
  set_float(ISOW_MAX, attr[ISO_SLOT_MAX]);
  iso_constraint_sens(constraint, 0);
  // The description and the shared attribute sections, then the
  // interactive controls for the working selection.
  part_detedit_sections_init(attr, desc);
  // Frames and the model-like types share this routine; only iso parts
  // have interactive controls.
  if (Part_dlog_current == PART_ISOSURFACE || Part_dlog_current == PART_ISOVOLUME)
    iso_interactive_init(1, Part_wrking_extnumber, Part_wrking_cnt);
}

void iso_clear_changeindicators(float *, int *flags) {
  if (!Iso_section_calls.mark || !flags) return;
  if (flags[47] || flags[48] || flags[49]) mark(ISOW_COMPONENTS, 0);
  for (int s : {ISOW_VARIABLE, ISOW_VALUE, ISOW_DELTA, ISOW_TYPE, ISOW_CONSTRAINT})
    if (flags[s]) mark(s, 0);
  if (flags[ISOW_MIN] || flags[ISOW_MAX]) mark(ISOW_MIN, 0), mark(ISOW_MAX, 0);
}

void iso_text_chng(int slot, float value) {
  if (!immediate()) mark(slot, 1);
  iso_createattr_apply(slot, &value);
}

void iso_constrainttext_chng(float min, float max) {
  // Only the bounds the constraint uses are marked.
  if (!immediate()) {
    if (Shown_constraint != ISO_HIGH) mark(ISOW_MIN, 1);
    if (Shown_constraint != ISO_LOW) mark(ISOW_MAX, 1);
  }
  float v[2] = {min, max};
  iso_createattr_apply(ISO_SLOT_MIN, v);
}

void iso_menu_chng(int slot, int value) {
  if (!immediate()) {
    mark(slot, 1);
    if (slot == ISO_SLOT_TYPE) iso_type_sens(value, 0);
    if (slot == ISO_SLOT_CONSTRAINT) iso_constraint_sens(value, 0);
  }
  float v = (float)value;
  iso_createattr_apply(slot, &v);
  if (immediate()) {
    if (slot == ISO_SLOT_TYPE) iso_type_sens(value, 0);
    if (slot == ISO_SLOT_CONSTRAINT) iso_constraint_sens(value, 0);
  }
}
