// The vector arrow section of the part detail editor (see vctarrow_section.h).
#include "flow/ui/vctarrow_section.h"

#include <Xm/RowColumn.h>

#include "derived/ui/section_widgets.h"
#include "flow/ui/tensor_section.h"
#include "flow/vctarrow_cmds.h"
#include "model/part_table.h"
#include "parts/part_apply.h"
#include "parts/ui/part_detedit_windep.h"
#include "ui/number_field.h"
#include "ui/widget_helpers.h"

// Builds the vector arrow section of the part detail editor and links it to the command code in
// both directions. User edits are read from the widgets and passed with a slot number to
// vctarrow_createattr_apply. In return, the functions placed in Vctarrow_section_calls let that
// code refill the section, clear change marks, set sensitivity and change the scale label without
// knowing any widget. The section starts out from Part_wrking_attr, and
// flow_glyph_sections_install must have entered the builder in the editor's table before the
// editor can call it.
Menu_item_rec Varo_type_menu[3] = VARO_TYPE_ROWS(vctarrow_type_chngCB);
Menu_item_rec Varo_location_menu[3] = VARO_LOCATION_ROWS(vctarrow_location_chngCB);
Menu_item_rec Varo_filter_menu[5] = VARO_FILTER_ROWS(vctarrow_filter_chngCB);
Menu_item_rec Varo_proj_menu[4] = VARO_PROJECTION_ROWS(vctarrow_proj_chngCB);
Menu_item_rec Varo_tipshape_menu[4] = VARO_TIPSHAPE_ROWS(vctarrow_tipshape_chngCB);
Menu_item_rec Varo_tipsize_menu[2] = VARO_TIPSIZE_ROWS(vctarrow_tipsize_chngCB);

// Also tells show whether the section has been built.
Widget Varo_create_mainform = nullptr;
Widget Varo_sclfactor_label = nullptr, Varo_scalefct_text = nullptr;
// Each option menu is kept with its frame: the menu displays the value, while the frame carries
// the change mark.
Widget Varo_type_frame = nullptr, Varo_type_optmen = nullptr;
Widget Varo_location_frame = nullptr, Varo_location_optmen = nullptr;
Widget Varo_filter_frame = nullptr, Varo_filter_optmen = nullptr;
Widget Varo_filterlow_text = nullptr, Varo_filterhigh_text = nullptr;
Widget Varo_dispoff_text = nullptr, Varo_density_text = nullptr;
Widget Varo_proj_frame = nullptr, Varo_proj_optmen = nullptr;
Widget Varo_projcompx_text = nullptr, Varo_projcompy_text = nullptr, Varo_projcompz_text = nullptr;
Widget Varo_tipshape_frame = nullptr, Varo_tipshape_optmen = nullptr;
Widget Varo_tipcolor_form = nullptr;
Widget Varo_tipred_text = nullptr, Varo_tipgrn_text = nullptr, Varo_tipblu_text = nullptr;
Widget Varo_tipsize_frame = nullptr, Varo_tipsize_optmen = nullptr, Varo_tipsize_text = nullptr;

namespace {

// Indices into the attribute array; those shared with the quick panel must keep the same numbers
// there. COMPONENT and TIP_RGB each start a run of three: 47 to 49 for the X, Y and Z projection
// components, 88 to 90 for red, green and blue.
enum { COMPONENT = 47, OFFSET = 65, DENSITY = 66, SCALE = 78, FILTER = 79, LOW = 80, HIGH = 81,
       TYPE = 82, TIP_SHAPE = 83, TIP_SIZE_REP = 84, TIP_SIZE = 85, LOCATION = 86,
       PROJECTION = 87, TIP_RGB = 88 };

// The order X, Y, Z matches slots 47 to 49, so the array can be shown and read as one block.
void projection_fields(Widget f[3]) {
  f[0] = Varo_projcompx_text, f[1] = Varo_projcompy_text, f[2] = Varo_projcompz_text;
}
void tip_fields(Widget f[3]) {
  f[0] = Varo_tipred_text, f[1] = Varo_tipgrn_text, f[2] = Varo_tipblu_text;
}

// Copies a whole attribute array into the widgets and applies nothing. It does nothing before the
// section is built or when a is null, so the command side may call it at any time.
void show(const float *a) {
  if (!Varo_create_mainform || !a) return;
  Widget f[3];
  section_show_float(Varo_scalefct_text, a[SCALE]);
  section_option_show(Varo_filter_optmen, Varo_filter_menu, 5, a[FILTER]);
  section_show_float(Varo_filterlow_text, a[LOW]);
  section_show_float(Varo_filterhigh_text, a[HIGH]);
  section_show_float(Varo_dispoff_text, a[OFFSET]);
  // Two decimals fit the field's width of 4: a density of 1 appears as "1.00".
  section_show_number(Varo_density_text, "%.2f", a[DENSITY]);
  section_option_show(Varo_proj_optmen, Varo_proj_menu, 4, a[PROJECTION]);
  projection_fields(f);
  // The RGB helper simply serves as a writer for three numbers here; the values are projection
  // components, not colours.
  section_show_rgb(f, a + COMPONENT, "%4.2f");
  section_option_show(Varo_type_optmen, Varo_type_menu, 3, a[TYPE]);
  section_option_show(Varo_location_optmen, Varo_location_menu, 3, a[LOCATION]);
  section_option_show(Varo_tipshape_optmen, Varo_tipshape_menu, 4, a[TIP_SHAPE]);
  tip_fields(f);
  section_show_rgb(f, a + TIP_RGB, "%4.2f");
  section_option_show(Varo_tipsize_optmen, Varo_tipsize_menu, 2, a[TIP_SIZE_REP]);
  // The exponent form keeps very small and very large sizes readable: 0.25 becomes "2.5000e-01",
  // which fits the field's width of 11.
  section_show_number(Varo_tipsize_text, "%10.4e", a[TIP_SIZE]);
}

// The marked control of slot and its mark style (1 text, 0 frame).
Widget control_of(int slot, int *style) {
  *style = 1;
  // Slots shown in a single text field are tried first, while style is still 1; menu slots follow
  // with style 0. The two runs of three are missing here because unmark deals with them itself.
  switch (slot) {
    case OFFSET: return Varo_dispoff_text;
    case DENSITY: return Varo_density_text;
    case SCALE: return Varo_scalefct_text;
    case LOW: return Varo_filterlow_text;
    case HIGH: return Varo_filterhigh_text;
    case TIP_SIZE: return Varo_tipsize_text;
    default: break;
  }
  *style = 0;
  switch (slot) {
    case FILTER: return Varo_filter_frame;
    case TYPE: return Varo_type_frame;
    case TIP_SHAPE: return Varo_tipshape_frame;
    case TIP_SIZE_REP: return Varo_tipsize_frame;
    case LOCATION: return Varo_location_frame;
    case PROJECTION: return Varo_proj_frame;
    default: return nullptr;
  }
}

// Fields of a triple are cleared together, whichever of its slots is named. Slot 48 lies in 47 to
// 49 and clears X, Y and Z; slot 89 lies in 88 to 90 and clears red, green and blue. Other slots
// clear one control.
void unmark(int slot) {
  Widget f[3] = {};
  if (slot >= COMPONENT && slot < COMPONENT + 3) projection_fields(f);
  if (slot >= TIP_RGB && slot < TIP_RGB + 3) tip_fields(f);
  // Still null if the slot belongs to no triple or the fields aren't built. In the latter case
  // control_of finds nothing either, and the call has no effect.
  if (f[0]) {
    for (Widget w : f) XtarvIndicateChange(w, 0, 1);
    return;
  }
  int style = 1;
  if (Widget w = control_of(slot, &style)) XtarvIndicateChange(w, 0, style);
}

// Translates the command side's control codes into widgets. Unknown codes and widgets not yet
// built are silently ignored.
void sensitive(int control, int on) {
  Widget w = control == VARO_TIPCOLOR_FORM ? Varo_tipcolor_form
             : control == VARO_PROJECTION_MENU ? Varo_proj_optmen
                                               : nullptr;
  if (w) XtSetSensitive(w, on ? True : False);
}

void label(int control, const char *text) {
  if (control == VARO_SCALE_LABEL) section_set_label(Varo_sclfactor_label, text);
}

// Common path of the six menu callbacks. The frame goes along to section_option_value because it
// is the part of the control that bears the mark.
void option_apply(Widget frame, int slot, XtPointer client) {
  float v = section_option_value(frame, client);
  vctarrow_createattr_apply(slot, &v);
}

}  // namespace

// Serves every single-value field; the slot comes packed in the client pointer. When
// section_changed_value returns false, nothing is applied.
void vctarrow_text_chngCB(Widget w, XtPointer client, XtPointer) {
  float v = 0.0f;
  if (!section_changed_value(w, &v)) return;
  vctarrow_createattr_apply((int)(long)client, &v);
}

// The offset is only received because part_scale_default delivers both values; just the scale is
// used. Calling the text callback by hand sends it the way a typed value goes.
void vctarrow_scale_defaultCB(Widget, XtPointer, XtPointer) {
  float scale = 1.0f, offset = 0.0f;
  part_scale_default(PART_ARROW, &scale, &offset);
  section_show_float(Varo_scalefct_text, scale);
  vctarrow_text_chngCB(Varo_scalefct_text, (XtPointer)(long)SCALE, nullptr);
}

void vctarrow_type_chngCB(Widget, XtPointer c, XtPointer) { option_apply(Varo_type_frame, TYPE, c); }
void vctarrow_location_chngCB(Widget, XtPointer c, XtPointer) {
  option_apply(Varo_location_frame, LOCATION, c);
}
void vctarrow_filter_chngCB(Widget, XtPointer c, XtPointer) {
  option_apply(Varo_filter_frame, FILTER, c);
}
void vctarrow_proj_chngCB(Widget, XtPointer c, XtPointer) {
  option_apply(Varo_proj_frame, PROJECTION, c);
}
void vctarrow_tipshape_chngCB(Widget, XtPointer c, XtPointer) {
  option_apply(Varo_tipshape_frame, TIP_SHAPE, c);
}
void vctarrow_tipsize_chngCB(Widget, XtPointer c, XtPointer) {
  option_apply(Varo_tipsize_frame, TIP_SIZE_REP, c);
}

// Reads all three components even if only one was edited, and applies nothing unless
// section_rgb_values succeeds.
void vctarrow_projtext_chngCB(Widget, XtPointer client, XtPointer) {
  Widget f[3];
  projection_fields(f);
  float xyz[3];
  if (!section_rgb_values(f, xyz, true)) return;
  vctarrow_createattr_apply((int)(long)client, xyz);
}

// Always passes the complete colour, so the command side never gets a single channel. The slot
// comes from the caller: the field's client data for typed text, 88 for a selected colour.
void vctarrow_rgbtext_apply(int slot) {
  Widget f[3];
  tip_fields(f);
  float rgb[3];
  if (!section_rgb_values(f, rgb, true)) return;
  vctarrow_createattr_apply(slot, rgb);
}

void vctarrow_rgbtext_chngCB(Widget, XtPointer client, XtPointer) {
  vctarrow_rgbtext_apply((int)(long)client);
}

// Takes no arguments, as section_rgb_select requires of the function it is given, and so has to
// supply the slot itself.
void vctarrow_rgbselect_apply() { vctarrow_rgbtext_apply(TIP_RGB); }

void vctarrow_rgb_selectCB(Widget, XtPointer, XtPointer) {
  Widget f[3];
  tip_fields(f);
  section_rgb_select(Varo_create_mainform, f, vctarrow_rgbselect_apply, 1);
}

// Fills the "Arrow Tip" box and sets the tip globals that show, unmark and sensitive work with. It
// must therefore run before the first show.
void vctarrow_gen_tipstylesect(Widget box) {
  Varo_tipshape_frame = section_framed_option(box, "VaroDetEdTipShapeFrame", "VaroDetEdCrTipShape",
                                              "Shape", Varo_tipshape_menu, 4, &Varo_tipshape_optmen);
  static const char *const Rgb[3] = {"VaroDetEdCrTipColRed", "VaroDetEdCrTipColGrn",
                                     "VaroDetEdCrTipColBlu"};
  Widget f[3];
  Varo_tipcolor_form = section_rgb_row(box, "VaroDetEdCrTipColForm", nullptr, nullptr,
                                       "VaroDetEdCrTipColMix", vctarrow_rgb_selectCB, 0, Rgb,
                                       vctarrow_rgbtext_chngCB, TIP_RGB, f);
  // f is local, so the fields are saved in the globals from which tip_fields collects them later.
  Varo_tipred_text = f[0], Varo_tipgrn_text = f[1], Varo_tipblu_text = f[2];
  Widget size = XtVaCreateManagedWidget("VaroDetEdTipSizeRowColumn", xmRowColumnWidgetClass, box,
                                        XmNorientation, XmHORIZONTAL, nullptr);
  Varo_tipsize_frame = section_framed_option(size, "VaroDetEdTipSizeFrame", "VaroDetEdCrTipSize",
                                             "Size", Varo_tipsize_menu, 2, &Varo_tipsize_optmen);
  Varo_tipsize_text = section_text(size, "VaroDetEdCrTipSizeText", 11, vctarrow_text_chngCB,
                                   TIP_SIZE);
  // The field was made without a label of its own, so its name is given separately.
  number_field_name(Varo_tipsize_text, "Tip Size");
}

// Expects Part_wrking_attr to be filled already, as the new section takes its first values from
// it. The form is returned unmanaged, while its rows and frames are managed; it stays invisible
// until the caller manages it.
Widget vctarrow_gen_createsect(Widget parent) {
  Widget form = XtVaCreateWidget("VaroDetEdCrForm", xmRowColumnWidgetClass, parent, XmNorientation,
                                 XmVERTICAL, nullptr);
  // Set early because the final show returns at once while this is null.
  Varo_create_mainform = form;
  Widget row = XtVaCreateManagedWidget("VaroDetEdCrSclFctRowColumn", xmRowColumnWidgetClass, form,
                                       XmNorientation, XmHORIZONTAL, nullptr);
  Varo_scalefct_text = section_input(row, "VaroDetEdCrSclFct", "Scale Factor", vctarrow_text_chngCB,
                                     SCALE, 11, &Varo_sclfactor_label);
  XtarvCreateButton(row, "VaroDetEdCrGetDef", "Get Default", XtarvPUSHBUTTON, ' ',
                    vctarrow_scale_defaultCB, nullptr, nullptr, 0);
  Varo_type_frame = section_framed_option(form, "VaroDetEdAroTypeFrame", "VaroDetEdCrAroType",
                                          "Type", Varo_type_menu, 3, &Varo_type_optmen);
  Varo_location_frame =
      section_framed_option(form, "VaroDetEdAroLocFrame", "VaroDetEdCrAroLoc", "Location",
                            Varo_location_menu, 3, &Varo_location_optmen);
  Varo_filter_frame =
      section_framed_option(form, "VaroDetEdAroFiltFrame", "VaroDetEdCrAroFilt",
                            "Filter Thresholds", Varo_filter_menu, 5, &Varo_filter_optmen);
  Varo_filterlow_text =
      section_input(form, "VaroDetEdCrFiltLowText", "Low", vctarrow_text_chngCB, LOW);
  Varo_filterhigh_text =
      section_input(form, "VaroDetEdCrFiltHighText", "High", vctarrow_text_chngCB, HIGH);
  Varo_dispoff_text = section_input_field(form, "VaroDetEdCr", "DispOff", "Display\nOffset", 11,
                                          vctarrow_text_chngCB, OFFSET);
  Varo_density_text = section_input_field(form, "VaroDetEdCr", "Density", "Density", 4,
                                          vctarrow_text_chngCB, DENSITY);
  Varo_proj_frame = section_framed_option(form, "VaroDetEdProjFrame", "VaroDetEdCrProj",
                                          "Projection", Varo_proj_menu, 4, &Varo_proj_optmen);
  section_label(form, "VaroDetEdCrProjCmpLabel", "Projection components:");
  Widget comps = XtVaCreateManagedWidget("VaroDetEdCrProjCompRowColumn", xmRowColumnWidgetClass,
                                         form, XmNorientation, XmHORIZONTAL, nullptr);
  // Each field carries its own slot, 47, 48 or 49, though all three share one callback.
  Varo_projcompx_text =
      section_input(comps, "VaroDetEdCrProjCompX", "X", vctarrow_projtext_chngCB, COMPONENT, 5);
  Varo_projcompy_text =
      section_input(comps, "VaroDetEdCrProjCompY", "Y", vctarrow_projtext_chngCB, COMPONENT + 1, 5);
  Varo_projcompz_text =
      section_input(comps, "VaroDetEdCrProjCompZ", "Z", vctarrow_projtext_chngCB, COMPONENT + 2, 5);
  vctarrow_gen_tipstylesect(section_titled_frame(form, "partsTipstyle", "Arrow Tip"));

  // These functions are local to the file, so the command code can reach the widgets only through
  // these pointers. They are set after all widgets exist and before the sensitivity rules below
  // are run.
  Vctarrow_section_calls.show = show;
  Vctarrow_section_calls.unmark = unmark;
  Vctarrow_section_calls.sensitive = sensitive;
  Vctarrow_section_calls.label = label;
  show(Part_wrking_attr);
  // The attributes are floats, so the choices are rounded to whole numbers before the rules
  // compare them. Both rules run once here so that the scale label and the tip colour fields suit
  // the initial values.
  vctarrow_arrowtype_sens(our_rint(Part_wrking_attr[TYPE]));
  vctarrow_tipshape_sens(our_rint(Part_wrking_attr[TIP_SHAPE]));
  return form;
}

// Only stores the builder functions; no widget is created until the editor calls them.
void flow_glyph_sections_install() {
  Part_create_sect_builder[7] = vctarrow_gen_createsect;  // feature row of vector arrows
  Part_create_sect_builder[12] = tensor_gen_createsect;   // and of tensor glyphs
}
