// The profile section of the part detail editor (see profile_section.h).
#include "derived/ui/profile_section.h"

#include <Xm/RowColumn.h>
#include <Xm/TextF.h>

#include <cstdio>

#include "base/real_text.h"
#include "client/command_dlog.h"
#include "derived/profile.h"
#include "derived/profile_cmds.h"
#include "derived/ui/section_widgets.h"
#include "interact/tool_feedback.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "parts/part_apply.h"
#include "ui/number_field.h"
#include "ui/widget_helpers.h"
#include "view/transf_feedback.h"
#include "view/viewports.h"

// Fills the section's fields from a slot-indexed attribute array and turns edits into
// profile_createattr_apply calls. A callback reads its fields, stops if a text is refused, and
// otherwise passes a slot and its values on. The plane tool is the second source and target of the
// corners: getfdbk reads it and setfdbk moves it, both in the working frame.
// profile_gen_createsect has to run first, because it creates the widgets the other functions read
// through these globals and installs show and unmark as hooks.
Widget Prof_create_mainform = nullptr;
Widget Prof_scalefct_text = nullptr, Prof_offset_text = nullptr;
Widget Prof_planecrn1x_text = nullptr, Prof_planecrn1y_text = nullptr, Prof_planecrn1z_text = nullptr;
Widget Prof_planecrn2x_text = nullptr, Prof_planecrn2y_text = nullptr, Prof_planecrn2z_text = nullptr;
Widget Prof_planecrn3x_text = nullptr, Prof_planecrn3y_text = nullptr, Prof_planecrn3z_text = nullptr;

namespace {

// The nine corner fields in slot order (corner 1 x, y, z, corner 2 ...).
Widget *const Corner[9] = {&Prof_planecrn1x_text, &Prof_planecrn1y_text, &Prof_planecrn1z_text,
                           &Prof_planecrn2x_text, &Prof_planecrn2y_text, &Prof_planecrn2z_text,
                           &Prof_planecrn3x_text, &Prof_planecrn3y_text, &Prof_planecrn3z_text};

// Relies on the nine corner slots being consecutive: PROFILE_SLOT_CORNER1 + 5 gives Corner[5], the
// z field of corner 2.
Widget control_of(int slot) {
  if (slot >= PROFILE_SLOT_CORNER1 && slot < PROFILE_SLOT_CORNER1 + 9)
    return *Corner[slot - PROFILE_SLOT_CORNER1];
  // A slot without a field here yields null, which unmark takes as nothing to do.
  return slot == PROFILE_SLOT_SCALE ? Prof_scalefct_text
         : slot == PROFILE_SLOT_OFFSET ? Prof_offset_text
                                       : nullptr;
}

// False when a field was refused (number_field.h).
bool corners_from_fields(float plane[9]) {
  // One reader serves all nine fields and is asked once at the end, so after a false return the
  // contents of plane are not to be used.
  Field_reader f;
  for (int k = 0; k < 9; k++) plane[k] = f.read(*Corner[k]);
  return f.ok();
}

void show_corners(const float plane[9]) {
  for (int k = 0; k < 9; k++) section_show_float(*Corner[k], plane[k]);
}

// Installed as a hook, so it may be called before the section is built; the form's null test
// covers that. The array is indexed by slot number, not packed.
void show(const float *attr) {
  if (!Prof_create_mainform || !attr) return;
  section_show_float(Prof_scalefct_text, attr[PROFILE_SLOT_SCALE]);
  section_show_float(Prof_offset_text, attr[PROFILE_SLOT_OFFSET]);
  show_corners(attr + PROFILE_SLOT_CORNER1);
}

void unmark(int slot) {
  if (Widget w = control_of(slot)) XtarvIndicateChange(w, 0, 1);
}

// Attributes are stored as floats, so the frame number is rounded to an integer rather than
// truncated.
int working_frame() { return our_rint(Part_wrking_attr[SLOT_FRAME]); }

}  // namespace

// The client data carries the field's slot, which lets one callback serve both the scale and the
// offset field.
void profile_text_chngCB(Widget w, XtPointer client, XtPointer) {
  float v = 0.0f;
  if (!section_changed_value(w, &v)) return;
  profile_createattr_apply((int)(long)client, &v);
}

void profile_scale_defaultCB(Widget, XtPointer, XtPointer) {
  section_scale_default(PART_PROFILE, Prof_scalefct_text, Prof_offset_text, PROFILE_SLOT_OFFSET);
  // Sends the scale through the same path as a typed edit. The null call data is harmless because
  // the callback ignores it.
  profile_text_chngCB(Prof_scalefct_text, (XtPointer)(long)PROFILE_SLOT_SCALE, nullptr);
}

// All nine fields are read although only one was edited, so a refused text in any corner holds
// back the whole change.
void profile_planetext_chngCB(Widget w, XtPointer client, XtPointer) {
  float plane[9];
  if (!corners_from_fields(plane)) return;
  section_mark_unless_immediate(w, 1);
  profile_createattr_apply((int)(long)client, plane);
  // Applied at once to the defaults, the editor is filled again from them,
  // and their corners are read where the plane tool stands: the corners
  // shown and worked on stay those typed, for Set Tool Coords to move the
  // tool there and Create to use.
  const bool immediate = Part_apply_windep.editor_immediate && Part_apply_windep.editor_immediate();
  if (!Part_default || !immediate) return;
  for (int k = 0; k < 9; k++) {
    // Has to follow the apply above: the refill it causes would otherwise overwrite these values.
    // The flag set beside each value marks its slot as changed.
    Part_wrking_attr[PROFILE_SLOT_CORNER1 + k] = plane[k];
    Part_wrkingchng_flags[PROFILE_SLOT_CORNER1 + k] = 1;
  }
  show_corners(plane);
}

// Takes the whole plane over in one step: the fields are filled and marked first, then a single
// apply starting at corner 1 carries all nine numbers.
void profile_get_coords() {
  float cursor[3], line[6], plane[9], coef[4];
  getfdbk(working_frame(), cursor, line, plane, coef);
  show_corners(plane);
  for (Widget *w : Corner) section_mark_unless_immediate(*w, 1);
  profile_createattr_apply(PROFILE_SLOT_CORNER1, plane);
}

void profile_get_coordsCB(Widget, XtPointer, XtPointer) { profile_get_coords(); }

void profile_set_coordsCB(Widget, XtPointer, XtPointer) {
  const int frame = working_frame();
  float cursor[3], line[6], plane[9], coef[4];
  // The tool is read first so that its cursor and line can be handed back to setfdbk as they were;
  // only then do the fields overwrite plane. A refused field ends the call before anything is
  // recorded or moved.
  getfdbk(frame, cursor, line, plane, coef);
  if (!corners_from_fields(plane)) return;
  if (Recrdr)
    for (int p = 0; p < 3; p++) {
      char rec[256];  // room for three coordinates of any size
      // Corners are numbered from 1 in the record: p = 1 writes plane[3] to plane[5] as
      // "view_transf: plane 2 x y z".
      snprintf(rec, sizeof rec, "%s %s %d %s %s %s", "view_transf:", "plane", p + 1,
               real_text(plane[3 * p], "%f").c, real_text(plane[3 * p + 1], "%f").c,
               real_text(plane[3 * p + 2], "%f").c);
      cmdrec(rec);
    }
  setfdbk(frame, cursor, line, plane, coef, 0);
  // Both refreshes come after setfdbk so that they work from the tool's new position.
  viewports_display_all();
  transf_feedback_refresh();
}

Widget profile_gen_createsect(Widget parent) {
  Widget form = XtVaCreateWidget("ProfDetEdCrForm", xmRowColumnWidgetClass, parent, XmNorientation,
                                 XmVERTICAL, nullptr);
  Prof_create_mainform = form;
  section_scale_offset(form, "ProfDetEdCr", profile_text_chngCB, profile_scale_defaultCB,
                       PROFILE_SLOT_SCALE, PROFILE_SLOT_OFFSET, &Prof_scalefct_text, &Prof_offset_text);

  Widget plane = section_titled_frame(form, "partsProfilePlaneForm", "Orientation Plane");
  // Column by column: the row labels, then per axis its label and the
  // three corners' fields.
  Widget grid = XtVaCreateManagedWidget("ProfDetEdPlaneRowColumn", xmRowColumnWidgetClass, plane,
                                        XmNorientation, XmVERTICAL, XmNpacking, XmPACK_COLUMN,
                                        XmNnumColumns, 4, XmNentryAlignment, XmALIGNMENT_CENTER,
                                        nullptr);
  static const char *const Rows[4][2] = {{"ProfDetEdPlanePosLabel", "Pos"},
                                         {"ProfDetEdPlaneC1Label", "C1"},
                                         {"ProfDetEdPlaneC2Label", "C2"},
                                         {"ProfDetEdPlaneC3Label", "C3"}};
  // Creation order decides placement in the grid. Sixteen children in four columns make four to a
  // column, so these labels fill the first one; adding or moving a child would shift the fields
  // away from their heads.
  for (const auto &r : Rows) section_label(grid, r[0], r[1]);
  static const char *const Axes[3][2] = {
      {"ProfDetEdPlaneXLabel", "   X"}, {"ProfDetEdPlaneYLabel", "   Y"}, {"ProfDetEdPlaneZLabel", "   Z"}};
  for (int axis = 0; axis < 3; axis++) {
    section_label(grid, Axes[axis][0], Axes[axis][1]);
    for (int c = 0; c < 3; c++) {
      char name[40];
      snprintf(name, sizeof name, "ProfDetEdPlaneCrnr%d%cText", c + 1, "xyz"[axis]);
      // The loops run axis by axis to suit the grid, while Corner is ordered corner by corner. For
      // c = 1 and axis = 2, k is 5, the z field of corner 2, named "ProfDetEdPlaneCrnr2zText".
      const int k = 3 * c + axis;
      Widget t = XtVaCreateManagedWidget(name, xmTextFieldWidgetClass, grid, XmNcolumns, 11,
                                         nullptr);
      XtAddCallback(t, XmNfocusCallback, XtarvTextFocus, nullptr);
      XtAddCallback(t, XmNlosingFocusCallback, XtarvTextUnfocus, nullptr);
      // Enter in the field applies it; the client data is the slot that control_of maps back to
      // this same widget.
      XtAddCallback(t, XmNactivateCallback, profile_planetext_chngCB,
                    (XtPointer)(long)(PROFILE_SLOT_CORNER1 + k));
      *Corner[k] = t;
      // Named by its row and column heads.
      char shown[16];
      snprintf(shown, sizeof shown, "C%d %c", c + 1, "XYZ"[axis]);
      number_field_name(t, shown);
    }
  }
  Widget buttons = XtVaCreateManagedWidget("ProfDetEdPlaneButtonRowColumn", xmRowColumnWidgetClass,
                                           plane, XmNorientation, XmHORIZONTAL, nullptr);
  XtarvCreateButton(buttons, "ProfDetEdPlaneGetCoordButton", "Get Tool Coords", XtarvPUSHBUTTON, ' ',
                    profile_get_coordsCB, nullptr, nullptr, 0);
  XtarvCreateButton(buttons, "ProfDetEdPlaneSetCoordButton", "Set Tool Coords", XtarvPUSHBUTTON, ' ',
                    profile_set_coordsCB, nullptr, nullptr, 0);
  // The hooks are set only after all fields exist. show tests just the form, which is assigned
  // early, so an earlier call would reach corner fields still null.
  Profile_section_calls.show = show;
  Profile_section_calls.unmark = unmark;
  show(Part_wrking_attr);
  return form;
}
