// Profile and elevated-surface quick panels (see scale_panels.h).  The two
// share their layout and logic through one description each (Scale_panel);
// each is built once, on its feature's first showing, and refilled from the
// selection whenever its builder runs.
#include "derived/ui/scale_panels.h"

#include <Xm/Form.h>
#include <Xm/RowColumn.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <string>

#include "derived/elevsurf.h"
#include "derived/profile.h"
#include "derived/quick_panels.h"
#include "derived/ui/derived_panels.h"
#include "derived/ui/quick_panel_widgets.h"
#include "derived/ui/section_widgets.h"
#include "interact/tool_feedback.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/tools.h"
#include "parts/attribute.h"
#include "ui/feature_panels.h"
#include "variables/variables.h"

// Runs two quick panels, profile and elevated surface, through common functions that take a
// Scale_panel. A geninit function builds its panel if the form is still null, with build_top, the
// panel's own buttons or toggles, then build_bottom, and fills it through init_common. From then
// on the Xt callbacks pass a slot and a value, or the picked variable, to the quick_ functions,
// which act on the parts. These globals are filled through the pointers in the two descriptions,
// except for the toggles, which only the elevated panel has.
Widget Featintr_profvar_list = nullptr;
Widget Featintr_profscalefct_text = nullptr;
Widget Featintr_profoffset_text = nullptr;
Widget Featintr_esrfvar_list = nullptr;
Widget Featintr_esrfscalefct_text = nullptr;
Widget Featintr_esrfoffset_text = nullptr;
Widget Featintr_esrfsurf_tggl = nullptr;
Widget Featintr_esrfsidew_tggl = nullptr;

namespace {

#define SCALE_LIST_KIND 7  // the variables both lists show

// One panel: its names, feature (and variable list entry), part type and
// widgets.  The scale and offset slots are the same in both types.
struct Scale_panel {
  // prefix is joined with endings to name the widgets: "PartIntrProf" gives "PartIntrProfVarList"
  // and "PartIntrProfHelp".
  const char *form_name, *prefix, *help_topic;
  int feature, type;
  XtCallbackProc text_cb, default_cb, create_cb, var_cb;
  // These point at the global widget variables, so the shared code and users of the globals see
  // the same widgets. They are dereferenced only once build_top has filled them.
  Widget *list, *scale, *offset;
  // Null until build_top runs; geninit takes null as not yet built, and init_common refuses to
  // fill.
  Widget form;
};
// The shared functions use a single pair of slot numbers for both part types, so compilation stops
// if the two enums ever drift apart.
static_assert((int)PROFILE_SLOT_SCALE == (int)ELEV_SLOT_SCALE &&
                  (int)PROFILE_SLOT_OFFSET == (int)ELEV_SLOT_OFFSET,
              "one pair of scale and offset slots");
enum { SLOT_SCALE = PROFILE_SLOT_SCALE, SLOT_OFFSET = PROFILE_SLOT_OFFSET };

// The values are matched to the fields by position. The four callbacks have the same type, so
// swapping two of them would compile and wire the wrong action to a control.
Scale_panel Profile = {"PartIntrProfForm",  "PartIntrProf", "HT-Viz-Profile",
                       8,                   PART_PROFILE,   intrprofile_text_chngCB,
                       intrprofile_scale_defaultCB, intrprofile_createCB, intrprofile_var_chngCB,
                       &Featintr_profvar_list, &Featintr_profscalefct_text,
                       &Featintr_profoffset_text, nullptr};
Scale_panel Elevated = {"PartIntrESrfForm",  "PartIntrESrf", "HT-Viz-ElevSurf",
                        7,                   PART_ELEVATED,  intrelevsrf_text_chngCB,
                        intrelevsrf_scale_defaultCB, intrelevsrf_createCB, intrelevsrf_var_chngCB,
                        &Featintr_esrfvar_list, &Featintr_esrfscalefct_text,
                        &Featintr_esrfoffset_text, nullptr};

// The list, the scale and offset fields; the column for the rest.
Widget build_top(Scale_panel &p, Widget parent) {
  // Sets p.form as well as returning the column; the caller adds its own controls to that column
  // before build_bottom, since a vertical row column stacks its children in creation order.
  Widget col = quick_panel_column(parent, p.form_name, p.prefix, &p.form);
  *p.list = quick_var_list(col, p.prefix, p.feature, SCALE_LIST_KIND);
  section_scale_offset(col, p.prefix, p.text_cb, p.default_cb, SLOT_SCALE, SLOT_OFFSET, p.scale,
                       p.offset);
  return col;
}

void build_bottom(Scale_panel &p, Widget col) {
  // Both panels' variable buttons carry the elevated-surface panel's name.
  quick_action_buttons(col, (std::string(p.prefix) + "Creat").c_str(), p.create_cb,
                       "PartIntrEsrfChngVar", p.var_cb, (std::string(p.prefix) + "Help").c_str(),
                       p.help_topic);
  // The feature number that indexes the variable list also registers the form.
  feature_panel_register(p.feature, p.form);
}

// Fills the panel from part numbers[0] (-1 the defaults) into attr; false
// when there is nothing to show.
bool init_common(Scale_panel &p, int count, const int *numbers, float *attr) {
  // On a false return attr may not have been filled, so callers must not read it.
  if (!p.form || count < 1 || !numbers) return false;
  const int part = numbers[0];
  // Only the first part listed is shown, even when several are selected. Any result but 1 leaves
  // the panel as it was.
  if (part_attributes(part, p.type, attr, nullptr, nullptr, nullptr, 0) != 1) return false;
  // The lists are updated before quick_var_show looks for the variable's row in them.
  var_mainlist_updt();
  section_show_float(*p.scale, attr[SLOT_SCALE]);
  section_show_float(*p.offset, attr[SLOT_OFFSET]);
  // The variable's id is stored as a float among the attributes. For the defaults, part -1, the
  // list keeps the selection it has.
  if (part != -1) quick_var_show(*p.list, SCALE_LIST_KIND, (int)attr[SLOT_CREATE_VARIABLE]);
  // The whole form is made insensitive for a part that is a copy, and sensitive again when another
  // part or the defaults are shown.
  XtSetSensitive(p.form, part_is_a_copy(part) ? False : True);
  return true;
}

int create(const Scale_panel &p) {
  int row = -1;
  std::vector<Quick_slot> typed;
  // The fields are read before anything is made, so a refused number returns -1 with no part
  // created. It also picks up numbers typed without Enter.
  if (!quick_fields_read({{*p.scale, SLOT_SCALE}, {*p.offset, SLOT_OFFSET}}, &typed)) return -1;
  const int selected = quick_var_picked(p.feature, SCALE_LIST_KIND, &row);
  // row is -1 unless exactly one variable is picked, so the count goes along to tell none from
  // several. typed can hold fewer than two entries, because unmanaged or insensitive fields are
  // skipped.
  return quick_create(p.type, selected, row, QUICK_VAR_PART, typed.data(), (int)typed.size());
}

int var_chng(const Scale_panel &p) {
  int row = -1;
  const int selected = quick_var_picked(p.feature, SCALE_LIST_KIND, &row);
  return quick_var_chng(p.type, selected, row, QUICK_VAR_PART);
}

// Get Default: scale and offset shown, then the scale field applied as if
// Enter were pressed in it, which takes the pending offset along.
void scale_default(const Scale_panel &p) {
  float scale = 1.0f, offset = 0.0f;
  // Without a default for the type the fields stay untouched and nothing is applied; the starting
  // values of 1 and 0 are then never shown.
  if (quick_scale_default(p.type, SLOT_OFFSET, &scale, &offset) != 1) return;
  section_show_float(*p.scale, scale);
  section_show_float(*p.offset, offset);
  quick_field_chng(p.type, SLOT_SCALE, *p.scale);
}

}  // namespace

// ---- profiles -------------------------------------------------------------------------

Widget intrprofile_gen_sect(Widget parent) {
  Widget col = build_top(Profile, parent);
  // Added between build_top and build_bottom, so the two orientation buttons sit below the offset
  // and above Create.
  section_button(col, "PartIntrProfShowTool", "Show Orientation Tool", intrprofile_showorientCB,
                 0);
  section_button(col, "PartIntrUpdtOrient", "Update Orientation", intrprofile_orient_chngCB, 0);
  build_bottom(Profile, col);
  return Profile.form;
}

void intrprofile_init_sect(int count, int *numbers) {
  // Only working space for init_common; this panel has no further controls to fill from it, so the
  // result is not needed.
  float attr[PART_ATTR_SLOTS];
  init_common(Profile, count, numbers, attr);
}

int intrprofile_geninit_sect(Widget parent, int count, int *, int *numbers) {
  // Profile.form is read at each call: null on the first, which triggers the build, and the
  // existing form later, which is only refilled.
  return quick_geninit(parent, Profile.form, count, numbers, PART_PROFILE, intrprofile_gen_sect,
                       intrprofile_init_sect);
}

int intrprofile_create() { return create(Profile); }
int intrprofile_var_chng() { return var_chng(Profile); }

int intrprofile_orient_chng() {
  float cursor[3], line[6], plane[9], coefficients[4];
  // Reads the tool in frame 0, whereas the editor's section uses the working frame. Of the four
  // results only the plane is used, as nine consecutive slots from corner 1 on.
  getfdbk(0, cursor, line, plane, coefficients);
  return quick_values_apply(PART_PROFILE, PROFILE_SLOT_CORNER1, 9, plane);
}

void intrprofile_text_chngCB(Widget w, XtPointer slot, XtPointer) {
  // The slot travels in the client data, so the scale and offset fields share this callback.
  quick_field_chng(PART_PROFILE, (int)(long)slot, w);
}
void intrprofile_scale_defaultCB(Widget, XtPointer, XtPointer) { scale_default(Profile); }
void intrprofile_createCB(Widget, XtPointer, XtPointer) { intrprofile_create(); }
void intrprofile_var_chngCB(Widget, XtPointer, XtPointer) { intrprofile_var_chng(); }
// Only brings up the plane tool; the part's orientation changes when "Update Orientation" is
// pressed.
void intrprofile_showorientCB(Widget, XtPointer, XtPointer) { tools_manage_oneatatime(TOOL_PLANE); }
void intrprofile_orient_chngCB(Widget, XtPointer, XtPointer) { intrprofile_orient_chng(); }

// ---- elevated surfaces ----------------------------------------------------------------

Widget intrelevsrf_gen_sect(Widget parent) {
  Widget col = build_top(Elevated, parent);
  // The client data is the slot to switch, which lets both toggles share one callback.
  Featintr_esrfsurf_tggl = section_toggle(col, "PartIntrESrfSrf", "Surface",
                                          intrelevsrf_tggl_chngCB, ELEV_SLOT_SURFACE);
  Featintr_esrfsidew_tggl = section_toggle(col, "PartIntrESrfSide", "Sidewalls",
                                           intrelevsrf_tggl_chngCB, ELEV_SLOT_SIDEWALL);
  build_bottom(Elevated, col);
  return Elevated.form;
}

void intrelevsrf_init_sect(int count, int *numbers) {
  float attr[PART_ATTR_SLOTS];
  // Has to return here: attr is uninitialized unless init_common succeeded, and the toggles below
  // read it.
  if (!init_common(Elevated, count, numbers, attr)) return;
  // The last argument, False, suppresses the value-changed callback; otherwise filling the panel
  // would apply the shown state back to the parts. The stored float is cut to an integer, so 1.0
  // sets the toggle and 0.0 clears it.
  XmToggleButtonSetState(Featintr_esrfsurf_tggl, (int)attr[ELEV_SLOT_SURFACE] ? True : False,
                         False);
  XmToggleButtonSetState(Featintr_esrfsidew_tggl, (int)attr[ELEV_SLOT_SIDEWALL] ? True : False,
                         False);
}

int intrelevsrf_geninit_sect(Widget parent, int count, int *, int *numbers) {
  return quick_geninit(parent, Elevated.form, count, numbers, PART_ELEVATED, intrelevsrf_gen_sect,
                       intrelevsrf_init_sect);
}

int intrelevsrf_create() { return create(Elevated); }
int intrelevsrf_var_chng() { return var_chng(Elevated); }

void intrelevsrf_text_chngCB(Widget w, XtPointer slot, XtPointer) {
  quick_field_chng(PART_ELEVATED, (int)(long)slot, w);
}
void intrelevsrf_tggl_chngCB(Widget w, XtPointer slot, XtPointer) {
  // Motif has already flipped the toggle when this runs, so the state read is the new one, passed
  // on as 1 or 0.
  quick_toggle_chng(PART_ELEVATED, (int)(long)slot, XmToggleButtonGetState(w) ? 1 : 0);
}
void intrelevsrf_scale_defaultCB(Widget, XtPointer, XtPointer) { scale_default(Elevated); }
void intrelevsrf_createCB(Widget, XtPointer, XtPointer) { intrelevsrf_create(); }
void intrelevsrf_var_chngCB(Widget, XtPointer, XtPointer) { intrelevsrf_var_chng(); }
