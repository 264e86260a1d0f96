// The tensor glyph quick-interaction panel (see tensor_panel.h).
#include "flow/ui/tensor_panel.h"

#include <Xm/Form.h>
#include <Xm/RowColumn.h>
#include <Xm/ToggleB.h>

#include <cstdlib>

#include "derived/quick_panels.h"
#include "derived/ui/quick_panel_widgets.h"
#include "derived/ui/section_widgets.h"
#include "flow/flow_panel.h"
#include "flow/tensor.h"
#include "flow/ui/flow_panel_ui.h"
#include "flow/ui/flow_panels.h"
#include "flow/ui/tensor_section.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "parts/attribute.h"
#include "ui/feature_panels.h"
#include "ui/help_menu.h"
#include "ui/mainwin_state.h"
#include "ui/widget_helpers.h"
#include "variables/variables.h"

// Runs the quick-interaction controls for tensor glyphs: a form and a settings dialog are built
// once, refilled from part attributes, and each edit is passed on as an attribute slot with one
// value or three colour values. Text, toggle and colour controls carry their slot as client data,
// while option menus carry the chosen value and so need one callback per slot. Form and Dialog are
// the shared state; filling returns early until build has set them.
Menu_item_rec Featintr_tengtipshape_menu[3] = TENG_TIPSHAPE_ROWS(intrtensor_tipshape_chngCB);
Menu_item_rec Featintr_tengcolby_menu[2] = TENG_BY_ROWS(intrtensor_colby_chngCB);
Menu_item_rec Featintr_tenglinewby_menu[2] = TENG_BY_ROWS(intrtensor_linewidthby_chngCB);
Menu_item_rec Featintr_tengcomplinew_menu[4] = TENG_WIDTH_ROWS(intrtensor_complinewidth_chngCB);
Menu_item_rec Featintr_tengtenslinew_menu[4] = TENG_WIDTH_ROWS(intrtensor_tenslinewidth_chngCB);

Widget Featintr_tengvar_list = nullptr;
Widget Featintr_tengsclfct_label = nullptr, Featintr_tengscalefct_text = nullptr;
Widget Featintr_tengcompress_tggl = nullptr, Featintr_tengtension_tggl = nullptr;
Widget Featintr_tengeigenmajr_tggl = nullptr, Featintr_tengeigenmidl_tggl = nullptr,
       Featintr_tengeigenminr_tggl = nullptr;
Widget Featintr_tengdispattr_dialog = nullptr;
Widget Featintr_tengtipshape_optmen = nullptr, Featintr_tengtipsize_text = nullptr,
       Featintr_tengcolby_optmen = nullptr;
Widget Featintr_tengcompred_text = nullptr, Featintr_tengcompgrn_text = nullptr,
       Featintr_tengcompblu_text = nullptr;
Widget Featintr_tengtensred_text = nullptr, Featintr_tengtensgrn_text = nullptr,
       Featintr_tengtensblu_text = nullptr;
Widget Featintr_tenglinewby_optmen = nullptr, Featintr_tengcomplinew_optmen = nullptr,
       Featintr_tengtenslinew_optmen = nullptr;

namespace {

const Flow_panel_kind &Kind = Tensor_panel_kind;
Widget Form = nullptr;
Widget Toggles[5] = {};  // compression, tension, major, middle, minor
// Initialised by position, so the entries must follow the member order of Tensor_dispattr_rec:
// five menus, three callbacks, then widgets that stay null until tensor_dispattr_build fills them.
Tensor_dispattr_rec Dialog = {
    Featintr_tengtipshape_menu, Featintr_tengcolby_menu, Featintr_tenglinewby_menu,
    Featintr_tengcomplinew_menu, Featintr_tengtenslinew_menu, intrtensor_text_chngCB,
    intrtensor_rgbtext_chngCB, intrtensor_rgb_selectCB, nullptr, nullptr, nullptr, nullptr,
    nullptr, {}, {}, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

void store_option(int slot, XtPointer client) {
  const float v = (float)(long)client;
  quick_values_apply(PART_TENSOR, slot, 1, &v);
}

// Only the three tension slots lead to the tension fields. Every other slot yields the compression
// fields, so callers must pass a colour slot.
const Widget *colour_fields(int slot) {
  return slot >= TG_TENSION_RGB && slot < TG_TENSION_RGB + 3 ? Dialog.tens : Dialog.comp;
}

// Needs Form to be set already, since it becomes the dialog's parent when there is no main menu
// bar.
void build_dialog() {
  Widget col = flow_panel_dialog(Main_menubar ? Main_menubar : Form, "PartIntrTengDispAttrForm",
                                 "Tensor Display Attributes", intrtensor_dispattr_closeCB,
                                 &Featintr_tengdispattr_dialog);
  // Passing false builds plain option menus without frames, which is why only the option menus are
  // copied out below. The copies must come after this call, because it is what fills Dialog.
  tensor_dispattr_build(col, "PartIntrTeng", false, &Dialog);
  section_button(col, "PartIntrTengTipClose", "Close", intrtensor_dispattr_closeCB, 0);
  Featintr_tengtipshape_optmen = Dialog.tipshape_optmen;
  Featintr_tengtipsize_text = Dialog.tipsize_text;
  Featintr_tengcolby_optmen = Dialog.colby_optmen;
  Featintr_tengcompred_text = Dialog.comp[0], Featintr_tengcompgrn_text = Dialog.comp[1];
  Featintr_tengcompblu_text = Dialog.comp[2];
  Featintr_tengtensred_text = Dialog.tens[0], Featintr_tengtensgrn_text = Dialog.tens[1];
  Featintr_tengtensblu_text = Dialog.tens[2];
  Featintr_tenglinewby_optmen = Dialog.linewby_optmen;
  Featintr_tengcomplinew_optmen = Dialog.complinew_optmen;
  Featintr_tengtenslinew_optmen = Dialog.tenslinew_optmen;
}

void build(Widget parent) {
  Form = XmCreateForm(parent, const_cast<char *>("PartIntrTengForm"), nullptr, 0);
  Widget col = XtVaCreateManagedWidget("PartIntrTengColumn", xmRowColumnWidgetClass, Form,
                                       XmNorientation, XmVERTICAL, nullptr);
  Featintr_tengvar_list = flow_panel_varlist(col, "PartIntrTengVarLabel",
                                             "Select a Tensor Variable", "PartIntrTengVarList",
                                             Kind);
  Featintr_tengscalefct_text = section_input(col, "PartIntrTengSclFct", "Scale Factor",
                                             intrtensor_text_chngCB, TG_SCALE, 11,
                                             &Featintr_tengsclfct_label);
  // Toggles comes back in the order compression, tension, major, middle, minor; the assignments
  // below rely on it.
  tensor_display_toggles(section_titled_frame(col, "PartIntrTengDisplay", "Display Which"),
                         "PartIntrTeng", intrtensor_tggl_chngCB, Toggles);
  Featintr_tengcompress_tggl = Toggles[0], Featintr_tengtension_tggl = Toggles[1];
  Featintr_tengeigenmajr_tggl = Toggles[2], Featintr_tengeigenmidl_tggl = Toggles[3];
  Featintr_tengeigenminr_tggl = Toggles[4];
  section_button(col, "PartIntrTengDispSet", "Display Attributes...", intrtensor_dispsettingsCB, 0);
  section_button(col, "PartIntrTengCreat", "      Create      ", intrtensor_createCB, 0);
  section_button(col, "PartIntrEsrfChngVar", "  Apply New Variable  ", intrtensor_var_chngCB, 0);
  section_button(col, "PartIntrTengHelp", "  Help...  ", info_manCB, (long)"HT-Viz-Tensor");
  // Comes after Form is created and before the panel is registered, so the registered panel
  // already has its dialog.
  build_dialog();
  feature_panel_register(Kind.feature, Form);
}

}  // namespace

// A null parent is accepted once the form exists and then means a refill; it fails only if nothing
// has been built. A fill part of -2 leaves the controls as they are but still counts as success.
int intrtensor_geninit_sect(Widget parent, int count, int *, int *numbers) {
  if (!parent && !Form) return 0;
  if (!Form) build(parent);
  int part = flow_panel_fill_part(PART_TENSOR, count, numbers);
  if (part != -2) intrtensor_init_sect(1, &part);
  return 1;
}

// Only numbers[0] is used, whatever the count. If its attributes can't be read, the controls keep
// their earlier contents.
void intrtensor_init_sect(int count, int *numbers) {
  if (!Form || count < 1 || !numbers) return;
  const int part = numbers[0];
  float a[PART_ATTR_SLOTS];
  char *creation = nullptr;
  if (part_attributes(part, PART_TENSOR, a, nullptr, nullptr, &creation, 0) != 1) return;
  // The creation text is not needed here, but this caller has to release it after a successful
  // read.
  free(creation);
  var_mainlist_updt();
  section_show_float(Featintr_tengscalefct_text, a[TG_SCALE]);
  tensor_display_toggles_show(Toggles, a);
  // Part -1 stands for no real part, so the user's current choice in the variable list is left
  // alone.
  if (part != -1) quick_var_show(Featintr_tengvar_list, Kind.list_kind, (int)a[TG_VARIABLE]);
  intrtensor_init_dispsettings(a);
  // A part that is a copy shows its values but can't be edited here; the whole form is greyed out.
  XtSetSensitive(Form, part_is_a_copy(part) ? False : True);
}

// With null the attributes are read afresh from the selected part; if that read fails, the dialog
// keeps what it showed.
void intrtensor_init_dispsettings(const float *attr) {
  if (!Featintr_tengdispattr_dialog) return;
  float a[PART_ATTR_SLOTS];
  if (!attr) {
    char *creation = nullptr;
    if (part_attributes(flow_panel_selected_part(PART_TENSOR), PART_TENSOR, a, nullptr, nullptr,
                        &creation, 0) != 1)
      return;
    free(creation);
    // Pointing at the local array is fine because attr is used only within this call.
    attr = a;
  }
  tensor_dispattr_show(Dialog, attr);
}

// The scale field is read directly, so its present text goes into the new part without relying on
// the field's own callback. An unreadable number gives -1 before anything is created.
int intrtensor_create() {
  int row = -1;
  std::vector<Quick_slot> typed;
  if (!quick_fields_read({{Featintr_tengscalefct_text, TG_SCALE}}, &typed)) return -1;
  const int selected = flow_panel_picked(Kind, &row);
  return flow_panel_create(Kind, selected, row, typed.data(), (int)typed.size());
}

// Unlike creation, this passes only the picked part and list row; text in the scale field plays no
// part.
int intrtensor_var_chng() {
  int row = -1;
  const int selected = flow_panel_picked(Kind, &row);
  return flow_panel_var_chng(Kind, selected, row);
}

void intrtensor_text_chngCB(Widget w, XtPointer client, XtPointer) {
  quick_field_chng(PART_TENSOR, (int)(long)client, w);
}

// The new state comes from the callback data if there is any, otherwise from the widget, so the
// function also works when called directly with a null call.
void intrtensor_tggl_chngCB(Widget w, XtPointer client, XtPointer call) {
  auto *cbs = static_cast<XmToggleButtonCallbackStruct *>(call);
  const float v = cbs ? (cbs->set ? 1.0f : 0.0f) : (XmToggleButtonGetState(w) ? 1.0f : 0.0f);
  quick_values_apply(PART_TENSOR, (int)(long)client, 1, &v);
}

// Refilled before it is shown, so the dialog opens with the settings of the current selection and
// not those of its last use.
void intrtensor_dispsettingsCB(Widget, XtPointer, XtPointer) {
  intrtensor_init_dispsettings(nullptr);
  XtManageChild(Featintr_tengdispattr_dialog);
}

void intrtensor_dispattr_closeCB(Widget, XtPointer, XtPointer) {
  if (Featintr_tengdispattr_dialog) XtUnmanageChild(Featintr_tengdispattr_dialog);
}

// These callbacks differ only in the slot they name, because the client data is already taken by
// the menu choice.
void intrtensor_tipshape_chngCB(Widget, XtPointer c, XtPointer) { store_option(TG_TIP_SHAPE, c); }
void intrtensor_colby_chngCB(Widget, XtPointer c, XtPointer) { store_option(TG_COLOR_BY, c); }
void intrtensor_linewidthby_chngCB(Widget, XtPointer c, XtPointer) {
  store_option(TG_WIDTH_BY, c);
}
void intrtensor_complinewidth_chngCB(Widget, XtPointer c, XtPointer) {
  store_option(TG_COMPRESSION_WIDTH, c);
}
void intrtensor_tenslinewidth_chngCB(Widget, XtPointer c, XtPointer) {
  store_option(TG_TENSION_WIDTH, c);
}

// Any slot of a colour stores the whole colour from its first slot. For example, TG_TENSION_RGB +
// 1 becomes TG_TENSION_RGB with three values, so the components stay in step.
void intrtensor_rgbtext_apply(int slot) {
  const int first = slot >= TG_TENSION_RGB && slot < TG_TENSION_RGB + 3 ? TG_TENSION_RGB
                                                                        : TG_COMPRESSION_RGB;
  float rgb[3];
  // If the three fields don't yield a colour, nothing is stored.
  if (!section_rgb_values(colour_fields(slot), rgb, false)) return;
  quick_values_apply(PART_TENSOR, first, 3, rgb);
}

void intrtensor_rgbtext_chngCB(Widget, XtPointer client, XtPointer) {
  intrtensor_rgbtext_apply((int)(long)client);
}
// Wrappers without arguments, as section_rgb_select takes a function that gets no slot.
void intrtensor_comprgbselect_apply() { intrtensor_rgbtext_apply(TG_COMPRESSION_RGB); }
void intrtensor_tensrgbselect_apply() { intrtensor_rgbtext_apply(TG_TENSION_RGB); }

// The test for equality is enough because the mix buttons are built with the first slot of their
// colour.
void intrtensor_rgb_selectCB(Widget, XtPointer client, XtPointer) {
  const int slot = (int)(long)client;
  section_rgb_select(Form, colour_fields(slot),
                     slot == TG_TENSION_RGB ? intrtensor_tensrgbselect_apply
                                            : intrtensor_comprgbselect_apply,
                     2);
}

void intrtensor_createCB(Widget, XtPointer, XtPointer) { intrtensor_create(); }
void intrtensor_var_chngCB(Widget, XtPointer, XtPointer) { intrtensor_var_chng(); }
