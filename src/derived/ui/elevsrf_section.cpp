// The elevated-surface section of the part detail editor (see elevsrf_section.h).
#include "derived/ui/elevsrf_section.h"

#include <Xm/RowColumn.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include "derived/elevsrf_cmds.h"
#include "derived/elevsurf.h"
#include "derived/ui/section_widgets.h"
#include "model/part_table.h"
#include "parts/part_apply.h"
#include "ui/widget_helpers.h"

// Shows four attributes of an elevated surface as two number fields and two toggles, and sends
// user changes to elevsrf_createattr_apply. Each control carries its attribute slot as client
// data, so one handler serves fields and toggles alike. The logic reaches the widgets the other
// way, through the show and unmark hooks that elevsrf_gen_createsect sets after building them.
Widget Elev_create_mainform = nullptr;
Widget Elev_scalefct_text = nullptr, Elev_offset_text = nullptr;
Widget Elev_surf_tggl = nullptr, Elev_sidew_tggl = nullptr;

namespace {

Widget control_of(int slot) {
  switch (slot) {
    case ELEV_SLOT_SCALE: return Elev_scalefct_text;
    case ELEV_SLOT_OFFSET: return Elev_offset_text;
    case ELEV_SLOT_SURFACE: return Elev_surf_tggl;
    case ELEV_SLOT_SIDEWALL: return Elev_sidew_tggl;
    default: return nullptr;
  }
}

void show(const float *attr) {
  if (!Elev_create_mainform || !attr) return;
  section_show_float(Elev_scalefct_text, attr[ELEV_SLOT_SCALE]);
  section_show_float(Elev_offset_text, attr[ELEV_SLOT_OFFSET]);
  // Notify is False, so filling the section does not fire elevsrf_tggl_chngCB and apply the same
  // values again.
  XmToggleButtonSetState(Elev_surf_tggl, attr[ELEV_SLOT_SURFACE] != 0 ? True : False, False);
  XmToggleButtonSetState(Elev_sidew_tggl, attr[ELEV_SLOT_SIDEWALL] != 0 ? True : False, False);
}

void unmark(int slot) {
  // A slot without a control here gives null and is skipped.
  if (Widget w = control_of(slot)) XtarvIndicateChange(w, 0, 1);
}

}  // namespace

void elevsrf_text_chngCB(Widget w, XtPointer client, XtPointer) {
  float v = 0.0f;
  if (!section_changed_value(w, &v)) return;
  elevsrf_createattr_apply((int)(long)client, &v);
}

void elevsrf_tggl_chngCB(Widget w, XtPointer client, XtPointer call) {
  elevsrf_text_chngCB(w, client, call);
}

void elevsrf_scale_defaultCB(Widget, XtPointer, XtPointer) {
  section_scale_default(PART_ELEVATED, Elev_scalefct_text, Elev_offset_text, ELEV_SLOT_OFFSET);
  // The scale field and its slot stand in for the button that fired, so the default is applied as
  // if it had been typed.
  elevsrf_text_chngCB(Elev_scalefct_text, (XtPointer)(long)ELEV_SLOT_SCALE, nullptr);
}

Widget elevsrf_gen_createsect(Widget parent) {
  Widget form = XtVaCreateWidget("ElevDetEdCrForm", xmRowColumnWidgetClass, parent, XmNorientation,
                                 XmVERTICAL, nullptr);
  Elev_create_mainform = form;
  section_scale_offset(form, "ElevDetEdCr", elevsrf_text_chngCB, elevsrf_scale_defaultCB,
                       ELEV_SLOT_SCALE, ELEV_SLOT_OFFSET, &Elev_scalefct_text, &Elev_offset_text);
  Elev_surf_tggl = section_toggle(form, "ElevDetEdCrSrf", "Surface", elevsrf_tggl_chngCB,
                                  ELEV_SLOT_SURFACE);
  Elev_sidew_tggl = section_toggle(form, "ElevDetEdCrSide", "Sidewalls", elevsrf_tggl_chngCB,
                                   ELEV_SLOT_SIDEWALL);
  Elevsrf_section_calls.show = show;
  Elevsrf_section_calls.unmark = unmark;
  // Must follow the creation of all four controls, because show tests only the form for null.
  show(Part_wrking_attr);
  return form;
}
