// Developed-surface quick-interaction panel (see devsrf_panel.h).  Built
// once, on the feature's first showing, and refilled whenever it is chosen.
#include "derived/ui/devsrf_panel.h"

#include <Xm/ArrowB.h>
#include <Xm/Form.h>
#include <Xm/RowColumn.h>
#include <Xm/Scale.h>
#include <Xm/TextF.h>

#include <string>

#include "derived/devsrf_panel.h"
#include "derived/devsurf.h"
#include "derived/quick_panels.h"
#include "derived/ui/derived_panels.h"
#include "derived/ui/quick_panel_widgets.h"
#include "derived/ui/section_widgets.h"
#include "model/part_table.h"
#include "parts/attribute.h"
#include "parts/part_apply.h"
#include "ui/feature_panels.h"
#include "ui/value_slider.h"
#include "ui/widget_helpers.h"

// Builds the quick panel for developed surfaces, fills it from a part and passes the user's
// actions on. Projection and scale changes go through the shared quick_* functions with
// PART_DEVELOPED and a slot, while Create, parent alignment and the seam controls call the
// command-side intrdevsrf_* functions. The two sides share Part_mod_attr: refilling the panel puts
// the part's seam there as the starting direction for the next drag.
#define DEVSRF_FEATURE 9  // the feature id of the panel

#define ROW(label, value) \
  {label, ' ', intrdevsrf_projtype_chngCB, (XtPointer)(long)(value), XtarvPUSHBUTTON, 0, nullptr}
// The rows are not in order of their values (4, 2, 0, 5, 1), so a row number must not be taken for
// a projection. Code that selects a row has to search the client data.
Menu_item_rec Featintr_devsrfprojtype_menu[5] = {ROW("(m,r)", 4), ROW("(m,theta)", 2),
                                                 ROW("(r,z)", 0), ROW("(theta,r)", 5),
                                                 ROW("(theta,z)", 1)};
#undef ROW
Widget Featintr_devsrfprojtype_optmen = nullptr;
Widget Featintr_devsrfsclfctu_text = nullptr, Featintr_devsrfsclfctv_text = nullptr;
Widget Featintr_devsrfseam_scale = nullptr;

namespace {

Widget Form = nullptr;

// Adds a label and an arrow whose widget names are the given name plus "Lbl" and "Aro". The mode
// becomes the callback's client data: 0 for the minus arrow, 1 for the plus arrow.
Widget seam_arrow(Widget row, const char *label, const char *name, unsigned char direction,
                  long mode) {
  section_label(row, (std::string(name) + "Lbl").c_str(), label);
  Widget a = XtVaCreateManagedWidget((std::string(name) + "Aro").c_str(), xmArrowButtonWidgetClass,
                                     row, XmNarrowDirection, direction, nullptr);
  XtAddCallback(a, XmNactivateCallback, intrdevsrf_seamincvalue_chngCB, (XtPointer)mode);
  return a;
}

}  // namespace

Widget intrdevsrf_gen_sect(Widget parent) {
  Widget col = quick_panel_column(parent, "PartIntrDevsForm", "PartIntrDevs", &Form);
  Featintr_devsrfprojtype_optmen = XtarvCreateOptionMenu(col, "PartIntrDevsProj", "Projection",
                                                         nullptr, 0, Featintr_devsrfprojtype_menu,
                                                         5, 0);
  XtManageChild(Featintr_devsrfprojtype_optmen);
  section_label(col, "PartIntrDevssvectLabelG", "Scale Factors(u,v)  ");
  Featintr_devsrfsclfctu_text = section_input_field(col, "PartIntrDevsSclfct", "u", "u", 11,
                                                    intrdevsrf_text_chngCB, DEV_SLOT_SCALE_U);
  Featintr_devsrfsclfctv_text = section_input_field(col, "PartIntrDevsSclfct", "v", "v", 11,
                                                    intrdevsrf_text_chngCB, DEV_SLOT_SCALE_V);
  // Mode 2 shows the seam through the same callback that serves the two arrows.
  section_button(col, "PartIntrDevsShowSeam", "  Show Cutting Seam  ",
                 intrdevsrf_seamincvalue_chngCB, 2);
  section_button(col, "PartIntrDevsDefaults", "  Align with Parent Origin/Axis  ",
                 intrdevsrf_get_defaultsCB, 0);
  Widget row = XtVaCreateManagedWidget("PartIntrDevsseamRow", xmRowColumnWidgetClass, col,
                                       XmNorientation, XmHORIZONTAL, nullptr);
  seam_arrow(row, "-", "PartIntrDevsseammin", XmARROW_LEFT, 0);
  // The slider gives a turn relative to the present seam, not the seam's own angle, so it rests at
  // 0 in the middle of its range.
  Featintr_devsrfseam_scale = XtVaCreateManagedWidget(
      "PartIntrDevsseamscl", xmScaleWidgetClass, row, XmNorientation, XmHORIZONTAL, XmNminimum,
      -90, XmNmaximum, 90, XmNvalue, 0, XmNshowValue, True, nullptr);
  value_slider_callbacks(Featintr_devsrfseam_scale, intrdevsrf_slider_movmntCB,
                         intrdevsrf_slider_chngCB);
  seam_arrow(row, "+", "PartIntrDevsseamplus", XmARROW_RIGHT, 1);
  // The two nulls stand where the contour panel names its button for applying a new variable; this
  // panel gives none.
  quick_action_buttons(col, "PartIntrDevsCreat", intrdevsrf_createCB, nullptr, nullptr,
                       "PartIntrDevsHelp", "HT-Viz-Developed");
  feature_panel_register(DEVSRF_FEATURE, Form);
  return Form;
}

// The first part decides what is shown. If its attributes cannot be read, neither the widgets nor
// the pending seam values are touched.
void intrdevsrf_init_sect(int count, int *numbers) {
  if (!Form || count < 1 || !numbers) return;
  const int part = numbers[0];
  // Read into the panel's own array: the command-side pending change
  // (Part_mod_attr) may hold a "part:" modify block's values. Only the
  // seam the drags turn from is taken into it, where nothing pends there.
  float attr[PART_ATTR_SLOTS];
  if (part_attributes(part, PART_DEVELOPED, attr, nullptr, nullptr, nullptr, 0) != 1) return;
  // Decided separately for the three components: if just the second one is flagged as pending, the
  // first and third are taken from the part and the second keeps its pending value.
  for (int k = 0; k < 3; k++)
    if (!Part_modchng_flags[DEV_SLOT_SEAM + k]) Part_mod_attr[DEV_SLOT_SEAM + k] = attr[DEV_SLOT_SEAM + k];
  const int projection = our_rint(attr[DEV_SLOT_PROJECTION]);
  // Finds the row by its value: projection 5 matches row 3, "(theta,r)". A value without a row,
  // such as 3, leaves the menu as it was.
  for (int k = 0; k < 5; k++)
    if ((long)Featintr_devsrfprojtype_menu[k].client_data == projection)
      XtarvOptionMenuSetState(Featintr_devsrfprojtype_optmen, Featintr_devsrfprojtype_menu, k, 0);
  section_show_float(Featintr_devsrfsclfctu_text, attr[DEV_SLOT_SCALE_U]);
  section_show_float(Featintr_devsrfsclfctv_text, attr[DEV_SLOT_SCALE_V]);
  // Done last, so a copy's values are shown although the panel cannot be used to change them.
  XtSetSensitive(Form, part_is_a_copy(part) ? False : True);
}

int intrdevsrf_geninit_sect(Widget parent, int count, int *, int *numbers) {
  return quick_geninit(parent, Form, count, numbers, PART_DEVELOPED, intrdevsrf_gen_sect, intrdevsrf_init_sect);
}

// An unreadable scale field ends this before anything is created. Otherwise the values read go to
// the create call as slots with their count.
void intrdevsrf_createCB(Widget, XtPointer, XtPointer) {
  std::vector<Quick_slot> typed;
  if (!quick_fields_read({{Featintr_devsrfsclfctu_text, DEV_SLOT_SCALE_U},
                          {Featintr_devsrfsclfctv_text, DEV_SLOT_SCALE_V}},
                         &typed))
    return;
  intrdevsrf_create(typed.data(), (int)typed.size());
}
void intrdevsrf_get_defaultsCB(Widget, XtPointer, XtPointer) { intrdevsrf_get_defaults(); }

void intrdevsrf_seamincvalue_chngCB(Widget, XtPointer mode, XtPointer) {
  intrdevsrf_seamincvalue_chng((int)(long)mode);
}

// Runs repeatedly during a drag. The value is the slider's distance from its rest at 0, not the
// step since the previous call.
void intrdevsrf_slider_movmntCB(Widget w, XtPointer, XtPointer) {
  int v = 0;
  XmScaleGetValue(w, &v);
  intrdevsrf_slider_movmnt((float)v);
}

// The value must be read and passed on before the slider is set back, or the turn would be lost.
// XmScaleSetValue calls no callbacks, so the reset does not turn the seam again.
void intrdevsrf_slider_chngCB(Widget w, XtPointer, XtPointer) {
  int v = 0;
  XmScaleGetValue(w, &v);
  intrdevsrf_slider_chng((float)v);
  // The next gesture turns the seam on from its new direction.
  XmScaleSetValue(w, 0);
}

// The value comes from the chosen menu row. Projection fills a single slot, hence the count of 1
// and the address of one float.
void intrdevsrf_projtype_chngCB(Widget, XtPointer value, XtPointer) {
  const float v = (float)(long)value;
  quick_values_apply(PART_DEVELOPED, DEV_SLOT_PROJECTION, 1, &v);
}

// Serves both scale fields; the client data set at build time tells u from v.
void intrdevsrf_text_chngCB(Widget w, XtPointer slot, XtPointer) {
  quick_field_chng(PART_DEVELOPED, (int)(long)slot, w);
}
