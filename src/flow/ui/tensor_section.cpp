// The tensor glyph section of the part detail editor (see tensor_section.h).
#include "flow/ui/tensor_section.h"

#include <Xm/RowColumn.h>
#include <Xm/ToggleB.h>

#include <string>

#include "derived/ui/section_widgets.h"
#include "flow/tensor.h"
#include "flow/tensor_cmds.h"
#include "parts/part_apply.h"
#include "ui/widget_helpers.h"

// Builds, fills and unmarks the tensor glyph controls of the part detail editor, and supplies the
// display attribute controls that the quick panel also uses. A Tensor_dispattr_rec takes menus and
// callbacks into tensor_dispattr_build and brings the created widgets out, so each user keeps its
// own set. tensor_gen_createsect builds the section, hooks show and unmark into
// Tensor_section_calls and fills the controls from Part_wrking_attr. Edits leave through
// tensor_createattr_apply as a slot and a pointer to its values.
Menu_item_rec Tensor_tipshape_menu[3] = TENG_TIPSHAPE_ROWS(tensor_tipshape_chngCB);
Menu_item_rec Tensor_colby_menu[2] = TENG_BY_ROWS(tensor_colby_chngCB);
Menu_item_rec Tensor_linewby_menu[2] = TENG_BY_ROWS(tensor_linewidthby_chngCB);
Menu_item_rec Tensor_complinew_menu[4] = TENG_WIDTH_ROWS(tensor_complinewidth_chngCB);
Menu_item_rec Tensor_tenslinew_menu[4] = TENG_WIDTH_ROWS(tensor_tenslinewidth_chngCB);

Widget Tensor_create_mainform = nullptr;
Widget Tensor_sclfct_label = nullptr, Tensor_scalefct_text = nullptr;
Widget Tensor_compress_tggl = nullptr, Tensor_tension_tggl = nullptr;
Widget Tensor_eigenmajr_tggl = nullptr, Tensor_eigenmidl_tggl = nullptr,
       Tensor_eigenminr_tggl = nullptr;
Widget Tensor_tipshape_frame = nullptr, Tensor_tipshape_optmen = nullptr,
       Tensor_tipsize_text = nullptr;
Widget Tensor_colby_frame = nullptr, Tensor_colby_optmen = nullptr;
Widget Tensor_compred_text = nullptr, Tensor_compgrn_text = nullptr, Tensor_compblu_text = nullptr;
Widget Tensor_tensred_text = nullptr, Tensor_tensgrn_text = nullptr, Tensor_tensblu_text = nullptr;
Widget Tensor_linewby_frame = nullptr, Tensor_linewby_optmen = nullptr;
Widget Tensor_complinew_frame = nullptr, Tensor_complinew_optmen = nullptr;
Widget Tensor_tenslinew_frame = nullptr, Tensor_tenslinew_optmen = nullptr;

// The toggle slots in the order of the toggles.
static const int Toggle_slots[5] = {TG_SHOW_COMPRESSION, TG_SHOW_TENSION, TG_SHOW_MAJOR,
                                    TG_SHOW_MAJOR + 1, TG_SHOW_MAJOR + 2};

// ---- the controls the section and the panel's dialog share -----------------------------

void tensor_dispattr_build(Widget box, const char *prefix, bool section, Tensor_dispattr_rec *r) {
  const std::string p = prefix;
  // Creates one option menu in either style: framed for the editor section, plain for the dialog.
  // The plain style sets the frame to null, so code that works on frames is of use only to the
  // section.
  auto option = [&](const char *name, const char *title, Menu_item_rec *rows, int n,
                    Widget *frame, Widget *optmen) {
    if (section) {
      // The tip shape frame doesn't take its menu's name: with prefix "TensorDetEd" the menu is
      // "TensorDetEdTips" but its frame "TensorDetEdTipShapeFrame". The other menus just add
      // "Frame", as in "TensorDetEdColByFrame". X resources are matched by widget name, so keep
      // these spellings.
      const std::string f = p + (rows == r->tipshape_menu ? "TipShape" : name) + "Frame";
      *frame = section_framed_option(box, f.c_str(), (p + name).c_str(), title, rows, n, optmen);
    } else {
      *frame = nullptr;
      *optmen = XtarvCreateOptionMenu(box, (p + name).c_str(), title, nullptr, 0, rows, n, 0);
    }
  };
  option("Tips", "Tip Shape", r->tipshape_menu, 3, &r->tipshape_frame, &r->tipshape_optmen);
  Widget size = XtVaCreateManagedWidget((p + "TipSizeRowColumn").c_str(), xmRowColumnWidgetClass,
                                        box, XmNorientation, XmHORIZONTAL, nullptr);
  section_label(size, (p + "TipScaleLabel").c_str(), section ? "Tip\nSize" : "Tip Size");
  r->tipsize_text = section_text(size, (p + "TipSizeText").c_str(), 11, r->text_cb, TG_TIP_SIZE);
  option("ColBy", "Color By  ", r->colby_menu, 2, &r->colby_frame, &r->colby_optmen);
  // These strings have to outlive the calls below, which receive pointers into them. The three
  // fields of a colour share one prefix.
  const std::string comp = p + "CompColor", tens = p + "TensColor";
  const char *const comp_prefixes[3] = {comp.c_str(), comp.c_str(), comp.c_str()};
  const char *const tens_prefixes[3] = {tens.c_str(), tens.c_str(), tens.c_str()};
  // The colour's first slot is given twice, once with the mix button's callback and once with that
  // of the text fields.
  section_rgb_row(box, (p + "CompColRowColumn").c_str(), (p + "CompColLabel").c_str(),
                  section ? "Compress.\nColor    " : "Compression Color",
                  (p + "CompMixButton").c_str(), r->mix_cb, TG_COMPRESSION_RGB, comp_prefixes,
                  r->rgb_cb, TG_COMPRESSION_RGB, r->comp);
  section_rgb_row(box, (p + "TensColRowColumn").c_str(), (p + "TensColLabel").c_str(),
                  section ? "Tension\nColor    " : "Tension Color    ", (p + "MixButton").c_str(),
                  r->mix_cb, TG_TENSION_RGB, tens_prefixes, r->rgb_cb, TG_TENSION_RGB, r->tens);
  option("LineWidthBy", section ? "Line Width By" : "Line Width by", r->linewby_menu, 2,
         &r->linewby_frame, &r->linewby_optmen);
  option("CompLineW", "Compression Line Width", r->complinew_menu, 4, &r->complinew_frame,
         &r->complinew_optmen);
  option("TensLineW", "Tension Line Width        ", r->tenslinew_menu, 4, &r->tenslinew_frame,
         &r->tenslinew_optmen);
}

// Expects the record to have been through tensor_dispattr_build. Each colour takes three
// consecutive slots of a, shown with two decimals, so 0.333 appears as 0.33.
void tensor_dispattr_show(const Tensor_dispattr_rec &r, const float *a) {
  section_option_show(r.tipshape_optmen, r.tipshape_menu, 3, a[TG_TIP_SHAPE]);
  section_show_float(r.tipsize_text, a[TG_TIP_SIZE]);
  section_option_show(r.colby_optmen, r.colby_menu, 2, a[TG_COLOR_BY]);
  section_show_rgb(r.comp, a + TG_COMPRESSION_RGB, "%.2f");
  section_show_rgb(r.tens, a + TG_TENSION_RGB, "%.2f");
  section_option_show(r.linewby_optmen, r.linewby_menu, 2, a[TG_WIDTH_BY]);
  section_option_show(r.complinew_optmen, r.complinew_menu, 4, a[TG_COMPRESSION_WIDTH]);
  section_option_show(r.tenslinew_optmen, r.tenslinew_menu, 4, a[TG_TENSION_WIDTH]);
}

// Row k of the names belongs to Toggle_slots[k], which becomes the toggle's client data.
// Reordering one table without the other would make a toggle edit the wrong slot.
void tensor_display_toggles(Widget box, const char *prefix, XtCallbackProc cb, Widget t[5]) {
  static const char *const Names[5][2] = {{"TensionToggle", "Compression"},
                                          {"TensionToggle", "Tension"},
                                          {"EigmajrToggle", "Major"},
                                          {"EigmidlToggle", "Middle"},
                                          {"EigminrToggle", "Minor"}};
  for (int k = 0; k < 5; k++)
    t[k] = section_toggle(box, (std::string(prefix) + Names[k][0]).c_str(), Names[k][1], cb,
                          Toggle_slots[k]);
}

void tensor_display_toggles_show(Widget const t[5], const float *a) {
  // Toggles not yet created are skipped, and any nonzero attribute counts as on. The last argument
  // False keeps Motif from calling the value-changed callback, so filling the toggles is not taken
  // for an edit.
  for (int k = 0; k < 5; k++)
    if (t[k]) XmToggleButtonSetState(t[k], a[Toggle_slots[k]] != 0 ? True : False, False);
}

// ---- the section ----------------------------------------------------------------------

namespace {

// Filled by position in the member order of Tensor_dispattr_rec; the widget members stay null
// until tensor_gen_dispattrsect runs.
Tensor_dispattr_rec Section = {Tensor_tipshape_menu, Tensor_colby_menu, Tensor_linewby_menu,
                               Tensor_complinew_menu, Tensor_tenslinew_menu, tensor_text_chngCB,
                               tensor_rgbtext_chngCB, tensor_rgb_selectCB, nullptr, nullptr,
                               nullptr, nullptr, nullptr, {}, {}, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr};

// Gathers the separate toggle variables in the order of Toggle_slots, so that both can be walked
// with one index.
void toggles(Widget t[5]) {
  t[0] = Tensor_compress_tggl, t[1] = Tensor_tension_tggl, t[2] = Tensor_eigenmajr_tggl;
  t[3] = Tensor_eigenmidl_tggl, t[4] = Tensor_eigenminr_tggl;
}

// Does nothing before the section is built or without attributes, so it may be called at any time
// through Tensor_section_calls.
void show(const float *a) {
  if (!Tensor_create_mainform || !a) return;
  section_show_float(Tensor_scalefct_text, a[TG_SCALE]);
  Widget t[5];
  toggles(t);
  tensor_display_toggles_show(t, a);
  tensor_dispattr_show(Section, a);
}

// The marked control of slot and its mark style (1 text, 2 toggle, 0 frame).
Widget control_of(int slot, int *style) {
  *style = 0;
  // Option menus are marked on the frame around them, hence style 0 for these slots.
  switch (slot) {
    case TG_COLOR_BY: return Tensor_colby_frame;
    case TG_WIDTH_BY: return Tensor_linewby_frame;
    case TG_COMPRESSION_WIDTH: return Tensor_complinew_frame;
    case TG_TENSION_WIDTH: return Tensor_tenslinew_frame;
    case TG_TIP_SHAPE: return Tensor_tipshape_frame;
    default: break;
  }
  *style = 1;
  if (slot == TG_SCALE) return Tensor_scalefct_text;
  if (slot == TG_TIP_SIZE) return Tensor_tipsize_text;
  *style = 2;
  Widget t[5];
  toggles(t);
  // For a toggle slot the index in Toggle_slots is also the index in t; TG_SHOW_MAJOR + 1, for
  // example, is found at k = 3, the middle toggle.
  for (int k = 0; k < 5; k++)
    if (Toggle_slots[k] == slot) return t[k];
  // Slots without a control of their own, the colour slots among them, end here; unmark deals with
  // colours before it asks.
  return nullptr;
}

// Any of a colour's three slots clears all three of its fields: TG_COMPRESSION_RGB + 2 unmarks the
// red, green and blue texts together.
void unmark(int slot) {
  const Widget *rgb = slot >= TG_COMPRESSION_RGB && slot < TG_COMPRESSION_RGB + 3 ? Section.comp
                      : slot >= TG_TENSION_RGB && slot < TG_TENSION_RGB + 3     ? Section.tens
                                                                               : nullptr;
  if (rgb) {
    for (int k = 0; k < 3; k++) XtarvIndicateChange(rgb[k], 0, 1);
    return;
  }
  // control_of sets the style along with the widget; a null widget means there is nothing to
  // unmark.
  int style = 1;
  if (Widget w = control_of(slot, &style)) XtarvIndicateChange(w, 0, style);
}

// Frame and slot must be the same pair that control_of uses, or the mark of an edited menu would
// not be found again.
void option_apply(Widget frame, int slot, XtPointer client) {
  float v = section_option_value(frame, client);
  tensor_createattr_apply(slot, &v);
}

// A slot outside the tension range gets the compression fields, so this is meant for colour slots
// only.
const Widget *colour_fields(int slot) {
  return slot >= TG_TENSION_RGB && slot < TG_TENSION_RGB + 3 ? Section.tens : Section.comp;
}

}  // namespace

// Nothing is applied unless section_changed_value reports a value; the client data tells which
// slot it belongs to.
void tensor_text_chngCB(Widget w, XtPointer client, XtPointer) {
  float v = 0.0f;
  if (!section_changed_value(w, &v)) return;
  tensor_createattr_apply((int)(long)client, &v);
}

// Toggles can share the text path because the value is obtained through the widget and the
// callback data is ignored.
void tensor_tggl_chngCB(Widget w, XtPointer client, XtPointer call) {
  tensor_text_chngCB(w, client, call);
}

// Whichever field was changed, all three components are read and handed on together; if they can't
// be read, the working attributes are not touched.
void tensor_rgbtext_apply(int slot) {
  float rgb[3];
  if (!section_rgb_values(colour_fields(slot), rgb, true)) return;
  tensor_createattr_apply(slot, rgb);
}

void tensor_rgbtext_chngCB(Widget, XtPointer client, XtPointer) {
  tensor_rgbtext_apply((int)(long)client);
}

// section_rgb_select takes a function without arguments, so each colour has a wrapper that fixes
// its slot.
void tensor_comprgbselect_apply() { tensor_rgbtext_apply(TG_COMPRESSION_RGB); }
void tensor_tensrgbselect_apply() { tensor_rgbtext_apply(TG_TENSION_RGB); }

// The mix buttons are built with TG_COMPRESSION_RGB or TG_TENSION_RGB, so comparing with the
// latter tells the two colours apart.
void tensor_rgb_selectCB(Widget, XtPointer client, XtPointer) {
  const int slot = (int)(long)client;
  section_rgb_select(Tensor_create_mainform, colour_fields(slot),
                     slot == TG_TENSION_RGB ? tensor_tensrgbselect_apply
                                            : tensor_comprgbselect_apply,
                     2);
}

// Each menu callback names its own frame and slot, as the client data holds the menu choice.
void tensor_tipshape_chngCB(Widget, XtPointer c, XtPointer) {
  option_apply(Tensor_tipshape_frame, TG_TIP_SHAPE, c);
}
void tensor_colby_chngCB(Widget, XtPointer c, XtPointer) {
  option_apply(Tensor_colby_frame, TG_COLOR_BY, c);
}
void tensor_linewidthby_chngCB(Widget, XtPointer c, XtPointer) {
  option_apply(Tensor_linewby_frame, TG_WIDTH_BY, c);
}
void tensor_complinewidth_chngCB(Widget, XtPointer c, XtPointer) {
  option_apply(Tensor_complinew_frame, TG_COMPRESSION_WIDTH, c);
}
void tensor_tenslinewidth_chngCB(Widget, XtPointer c, XtPointer) {
  option_apply(Tensor_tenslinew_frame, TG_TENSION_WIDTH, c);
}

// The widgets are copied from Section into the separate variables after the build, since
// control_of looks up frames and texts there, while tensor_dispattr_show reads Section itself.
// Both must refer to the same widgets.
void tensor_gen_dispattrsect(Widget box) {
  tensor_dispattr_build(box, "TensorDetEd", true, &Section);
  Tensor_tipshape_frame = Section.tipshape_frame, Tensor_tipshape_optmen = Section.tipshape_optmen;
  Tensor_tipsize_text = Section.tipsize_text;
  Tensor_colby_frame = Section.colby_frame, Tensor_colby_optmen = Section.colby_optmen;
  Tensor_compred_text = Section.comp[0], Tensor_compgrn_text = Section.comp[1];
  Tensor_compblu_text = Section.comp[2];
  Tensor_tensred_text = Section.tens[0], Tensor_tensgrn_text = Section.tens[1];
  Tensor_tensblu_text = Section.tens[2];
  Tensor_linewby_frame = Section.linewby_frame, Tensor_linewby_optmen = Section.linewby_optmen;
  Tensor_complinew_frame = Section.complinew_frame;
  Tensor_complinew_optmen = Section.complinew_optmen;
  Tensor_tenslinew_frame = Section.tenslinew_frame;
  Tensor_tenslinew_optmen = Section.tenslinew_optmen;
}

// The form is returned unmanaged, so it stays invisible until the caller manages it.
Widget tensor_gen_createsect(Widget parent) {
  Widget form = XtVaCreateWidget("TensorDetEdCrForm", xmRowColumnWidgetClass, parent,
                                 XmNorientation, XmVERTICAL, nullptr);
  // Must be set before the show call at the end, which returns at once while this is null.
  Tensor_create_mainform = form;
  Tensor_scalefct_text = section_input(form, "TensorDetEdCrSclFct", "Scale Factor",
                                       tensor_text_chngCB, TG_SCALE, 11, &Tensor_sclfct_label);
  Widget t[5];
  tensor_display_toggles(section_titled_frame(form, "TensorDetEdCrDisplayForm", "Display Which"),
                         "TensorDetEdCr", tensor_tggl_chngCB, t);
  // The local array is lost on return; show and control_of later rebuild it from these variables.
  Tensor_compress_tggl = t[0], Tensor_tension_tggl = t[1], Tensor_eigenmajr_tggl = t[2];
  Tensor_eigenmidl_tggl = t[3], Tensor_eigenminr_tggl = t[4];
  tensor_gen_dispattrsect(section_titled_frame(form, "partsDispAttr", "Display Attributes"));
  // Hooked up only after all controls exist, so neither function meets a half-built section.
  Tensor_section_calls.show = show;
  Tensor_section_calls.unmark = unmark;
  // The first fill; without working attributes the controls stay as they were created.
  show(Part_wrking_attr);
  return form;
}
