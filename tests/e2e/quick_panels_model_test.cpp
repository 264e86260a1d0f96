// The contour, developed-surface, profile and elevated-surface quick panels
// as real widgets in the real main window with the mixed-element model on
// the real stand-in server: a contour of two parts from the panel, its
// refusals and label settings; a developed surface turned by the seam
// slider and arrows and re-sent; the elevated surface's side walls and
// surface switched; the profile defaults' Get Default.
#include <gtest/gtest.h>

#include <Xm/List.h>
#include <Xm/Scale.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/ui/feature_icons.h"
#include "app/ui/part_list.h"
#include "client/command_dlog.h"
#include "derived/clip.h"
#include "derived/contour.h"
#include "derived/devsurf.h"
#include "derived/elevsurf.h"
#include "derived/profile.h"
#include "derived/ui/contour_panel.h"
#include "derived/ui/devsrf_panel.h"
#include "derived/ui/scale_panels.h"
#include "cmd_lines.h"
#include "editor_marks.h"
#include "flow/arrows.h"
#include "flow/ui/vctarrow_panel.h"
#include "fresh_variables.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/tools.h"
#include "model/variables.h"
#include "harness.h"
#include "model_window_test.h"
#include "parts/attribute.h"
#include "parts/part_copy.h"
#include "pointer_acts.h"
#include "record_capture.h"
#include "test_frame.h"
#include "variables/variables.h"
#include "xm_lists.h"
#include "xt_shell.h"

namespace {

using qtest::count_of;

enum { CONTOUR_PANEL = 1, ARROW_PANEL = 5, ELEVATED_PANEL = 7, PROFILE_PANEL = 8, DEVELOPED_PANEL = 9 };

std::string f4(float v) {
  char b[32];
  snprintf(b, sizeof b, "%.4e", v);
  return b;
}

// Occurrences of what in text.
class QuickPanelsModel : public qtest::ModelWindowTest {
 protected:
  void SetUp() override {
    ModelWindowTest::SetUp();
    if (HasFatalFailure()) return;
    variables_.keep();
    ASSERT_EQ(get_the_results(), 1);
    Recrdr = 0;
    mainprt_list_refresh();
    for (int t : {PART_CONTOUR, PART_PROFILE, PART_ELEVATED, PART_DEVELOPED})
      memcpy(defaults_[t], part_type_defaults(t), sizeof defaults_[t]);
  }
  void TearDown() override {
    for (int t : {PART_CONTOUR, PART_PROFILE, PART_ELEVATED, PART_DEVELOPED})
      memcpy(part_type_defaults(t), defaults_[t], sizeof defaults_[t]);
    if (Featintr_cntrlabelset_dialog) XtUnmanageChild(Featintr_cntrlabelset_dialog);
    if (Main_part_list) XmListDeselectAllItems(Main_part_list);
    variables_.restore();
    ModelWindowTest::TearDown();
  }
  static int model_part(const char *name) {
    for (int i = 0; i < Num_p_loaded; i++)
      if (strcmp(parts[i]->name, name) == 0) return parts[i]->number;
    return -1;
  }
  // Only the main list's rows of the given parts selected, and the panel
  // of feature shown for them.
  static void select_parts(const std::vector<int> &numbers, int feature) {
    mainprt_list_refresh();
    XmListDeselectAllItems(Main_part_list);
    // Several rows at once, as shift-clicks pick them.
    unsigned char policy = 0;
    XtVaGetValues(Main_part_list, XmNselectionPolicy, &policy, nullptr);
    XtVaSetValues(Main_part_list, XmNselectionPolicy, XmMULTIPLE_SELECT, nullptr);
    const std::vector<std::string> rows = qtest::xm_list_items(Main_part_list);
    for (int n : numbers) {
      const char *name = part_by_number(n)->name;
      for (size_t r = 0; r < rows.size(); r++)
        if (rows[r].size() >= strlen(name) &&
            rows[r].compare(rows[r].size() - strlen(name), std::string::npos, name) == 0)
          XmListSelectPos(Main_part_list, (int)r + 1, False);
    }
    XtVaSetValues(Main_part_list, XmNselectionPolicy, policy, nullptr);
    ASSERT_EQ(main_feature_manage(feature, 1), 1);
    ASSERT_NE(Feature_tbl[feature].panel, nullptr);
    EXPECT_TRUE(XtIsManaged(Feature_tbl[feature].panel));
  }
  // The list's row of a variable selected alone (none for null); rows read
  // "(N) name" or "(E) name".
  static void pick(Widget list, const char *variable) {
    XmListDeselectAllItems(list);
    if (!variable) return;
    const std::vector<std::string> rows = qtest::xm_list_items(list);
    for (size_t r = 0; r < rows.size(); r++)
      if (rows[r].size() > 4 && rows[r].substr(4) == variable)
        XmListSelectPos(list, (int)r + 1, False);
  }
  static void press(int feature, const char *name) {
    Widget w = XtNameToWidget(Feature_tbl[feature].panel, name);
    ASSERT_NE(w, nullptr) << name;
    qtest::xt_activate(w);
  }
  // Creates the new part with the panel's Create; the new part, or null.
  static Part_rec *create_with(int feature) {
    const int before = Num_p_loaded;
    press(feature, "*PartIntr" + std::string(feature == CONTOUR_PANEL     ? "Cntr"
                                             : feature == ELEVATED_PANEL ? "ESrf"
                                             : feature == PROFILE_PANEL  ? "Prof"
                                                                         : "Devs") +
                       "Creat");
    return Num_p_loaded == before + 1 ? parts[before] : nullptr;
  }
  static void press(int feature, const std::string &name) { press(feature, name.c_str()); }
  std::string log() const {
    const qtest::CaseServers &s = model_->servers();
    return s.log_of(s.started()[0]);
  }
  float defaults_[PART_TYPES][PART_ATTR_SLOTS];
  qtest::Variables_kept variables_;
};

TEST_F(QuickPanelsModel, ContourOfTwoPartsItsRefusalsAndLabelSettings) {
  const int block = model_part("Hex block"), shell = model_part("Shell");
  ASSERT_GT(block, 0);
  ASSERT_GT(shell, 0);
  select_parts({block, shell}, CONTOUR_PANEL);

  // The variables a contour cannot follow.
  pick(Featintr_cntrvar_list, nullptr);
  EXPECT_EQ(create_with(CONTOUR_PANEL), nullptr);
  EXPECT_EQ(qtest::error_box_text(), "ERROR: Please select 1 variable to create with.");
  pick(Featintr_cntrvar_list, "pressure");
  EXPECT_EQ(create_with(CONTOUR_PANEL), nullptr);
  EXPECT_EQ(qtest::error_box_text(), "ERROR: Element centered variables can't be used to create contours.");

  // Two model parts of the one case give one contour with both as parents.
  pick(Featintr_cntrvar_list, "temperature");
  Part_rec *c = nullptr;
  const std::string rec = qtest::recorded_lines([&c] { c = create_with(CONTOUR_PANEL); });
  ASSERT_NE(c, nullptr) << qtest::error_box_text();
  EXPECT_NE(rec.find("contour: variable temperature"), std::string::npos) << rec;
  EXPECT_NE(rec.find("contour: create"), std::string::npos) << rec;
  EXPECT_EQ(qtest::error_box_text(), "");
  EXPECT_EQ(c->type, PART_CONTOUR);
  ASSERT_EQ(c->children_count, 2);
  EXPECT_EQ(c->children[0], block);
  EXPECT_EQ(c->children[1], shell);
  EXPECT_GT(c->element_count, 0);
  EXPECT_EQ(c->attributes[SLOT_CREATE_VARIABLE], (float)Variables[varindx_by_name("temperature")].id);
  const int contour = c->number;

  // A copy of it greys the panel; the contour itself leaves it usable.
  int before = Num_p_loaded;
  ASSERT_EQ(copy_part(1, &contour), 1);
  ASSERT_EQ(Num_p_loaded, before + 1);
  select_parts({parts[before]->number}, CONTOUR_PANEL);
  EXPECT_FALSE(XtIsSensitive(Feature_tbl[CONTOUR_PANEL].panel));

  // The contour selected: its label settings in the dialog.
  select_parts({contour}, CONTOUR_PANEL);
  EXPECT_TRUE(XtIsSensitive(Feature_tbl[CONTOUR_PANEL].panel));
  press(CONTOUR_PANEL, "*PartIntrCntrLabelAttrButton");
  ASSERT_NE(Featintr_cntrlabelset_dialog, nullptr);
  EXPECT_TRUE(XtIsManaged(Featintr_cntrlabelset_dialog));
  const float red = part_by_number(contour)->attributes[CONTOUR_SLOT_LABEL_RGB];
  char shown[16];
  snprintf(shown, sizeof shown, "%.2f", red);
  EXPECT_EQ(qtest::xt_field_text(Featintr_cntrlabelred_text), shown);
  // Red out of range is refused and the part keeps its colour; a good one is applied.
  qtest::xt_enter_text(Featintr_cntrlabelred_text, "1.5");
  EXPECT_EQ(qtest::error_box_text(), "ERROR: Label RGB value must be in range: [0.0, 1.0].");
  EXPECT_EQ(part_by_number(contour)->attributes[CONTOUR_SLOT_LABEL_RGB], red);
  qtest::xt_enter_text(Featintr_cntrlabelred_text, "0.5");
  EXPECT_EQ(qtest::error_box_text(), "");
  EXPECT_EQ(part_by_number(contour)->attributes[CONTOUR_SLOT_LABEL_RGB], 0.5f);

  // Sub-contours: an emptied field is no value and changes nothing, without
  // a word; a count rebuilds the part with its sub-level bars (tag -1).
  const int bars = part_by_number(contour)->element_count;
  qtest::xt_enter_text(Featintr_cntrsubcntr_text, "");
  EXPECT_EQ(qtest::error_box_text(), "");
  EXPECT_EQ(part_by_number(contour)->attributes[CONTOUR_SLOT_SUBLEVELS], 0.0f);
  qtest::xt_enter_text(Featintr_cntrsubcntr_text, "2");
  EXPECT_EQ(qtest::error_box_text(), "");
  EXPECT_EQ(part_by_number(contour)->attributes[CONTOUR_SLOT_SUBLEVELS], 2.0f);
  EXPECT_GT(part_by_number(contour)->element_count, bars);

  // Apply New Variable refuses an element variable and leaves the part's.
  pick(Featintr_cntrvar_list, "pressure");
  press(CONTOUR_PANEL, "*PartIntrClrChngVar");
  EXPECT_EQ(qtest::error_box_text(), "ERROR: Element centered variables can't be used to create contours.");
  EXPECT_EQ(part_by_number(contour)->attributes[SLOT_CREATE_VARIABLE],
            (float)Variables[varindx_by_name("temperature")].id);
  qtest::xt_activate(XtNameToWidget(Featintr_cntrlabelset_dialog, "*PartIntrCntrLabelClose"));
  EXPECT_FALSE(XtIsManaged(Featintr_cntrlabelset_dialog));
}

// The angle in degrees between two vectors.
float degrees_between(const float *a, const float *b) {
  const float d = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
  const float la = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
  const float lb = std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
  return std::acos(std::fmax(-1.0f, std::fmin(1.0f, d / (la * lb)))) * 180.0f / (float)M_PI;
}

TEST_F(QuickPanelsModel, DevelopedSurfaceSeamTurnedBySliderAndArrowsIsSentAgain) {
  const int block = model_part("Hex block"), shell = model_part("Shell");
  // A cylinder of radius 0.5 round the block's middle (1, 1), along z.
  float c[PART_ATTR_SLOTS];
  memcpy(c, part_type_defaults(PART_CLIP), sizeof c);
  c[SLOT_FRAME] = 0;
  c[SLOT_ACTIVE] = 1;
  c[CLIP_SLOT_KIND] = CLIP_TOOL_CYLINDER;
  c[CLIP_SLOT_DOMAIN] = 0;
  const float tool[10] = {1, 1, 0, 0, 0, 2, 1.5f, 1, 0, 0.5f};
  memcpy(&c[SLOT_TOOL_P1], tool, sizeof tool);
  int before = Num_p_loaded;
  ASSERT_EQ(clip(1, &block, c, nullptr), 1) << log();
  ASSERT_EQ(Num_p_loaded, before + 1);
  const int cut = parts[before]->number;

  select_parts({}, DEVELOPED_PANEL);
  EXPECT_EQ(create_with(DEVELOPED_PANEL), nullptr);
  EXPECT_EQ(qtest::error_box_text(),
            "ERROR: Please select a part to create from.  This part will be the parent part.");
  select_parts({cut, shell}, DEVELOPED_PANEL);
  EXPECT_EQ(create_with(DEVELOPED_PANEL), nullptr);
  EXPECT_EQ(qtest::error_box_text(), "ERROR: Please select only one part to create from.");
  select_parts({cut}, DEVELOPED_PANEL);
  Part_rec *d = create_with(DEVELOPED_PANEL);
  ASSERT_NE(d, nullptr) << qtest::error_box_text() << log();
  EXPECT_EQ(d->type, PART_DEVELOPED);
  ASSERT_EQ(d->children_count, 1);
  EXPECT_EQ(d->children[0], cut);
  const int dev = d->number;
  const std::string tag = "devsurf " + std::to_string(dev) + ":";
  EXPECT_EQ(count_of(log(), tag), 1) << log();

  // Aligned with the cylinder: its origin and unit axis, a seam across it.
  select_parts({dev}, DEVELOPED_PANEL);
  press(DEVELOPED_PANEL, "*PartIntrDevsDefaults");
  EXPECT_EQ(qtest::error_box_text(), "");
  const float *a = part_by_number(dev)->attributes;
  const float origin[3] = {1, 1, 0}, axis[3] = {0, 0, 1}, seam[3] = {1, 0, 0};
  for (int k = 0; k < 3; k++) {
    EXPECT_EQ(a[DEV_SLOT_ORIGIN + k], origin[k]) << k;
    EXPECT_EQ(a[DEV_SLOT_AXIS + k], axis[k]) << k;
    EXPECT_EQ(a[DEV_SLOT_SEAM + k], seam[k]) << k;
  }
  EXPECT_EQ(count_of(log(), tag), 2) << log();

  // Dragged to 30 and released: the seam turned 30 degrees about the axis,
  // sent again, and the slider back at 0.
  XmScaleCallbackStruct cbs = {};
  cbs.reason = XmCR_DRAG;
  for (int v : {10, 20, 30}) {
    XmScaleSetValue(Featintr_devsrfseam_scale, v);
    cbs.value = v;
    qtest::xt_callbacks(Featintr_devsrfseam_scale, XmNdragCallback, &cbs);
  }
  EXPECT_EQ(count_of(log(), tag), 2) << "dragging shows the seam only";
  cbs.reason = XmCR_VALUE_CHANGED;
  qtest::xt_callbacks(Featintr_devsrfseam_scale, XmNvalueChangedCallback, &cbs);
  EXPECT_EQ(qtest::error_box_text(), "");
  int at = -1;
  XmScaleGetValue(Featintr_devsrfseam_scale, &at);
  EXPECT_EQ(at, 0);
  a = part_by_number(dev)->attributes;
  EXPECT_NEAR(degrees_between(&a[DEV_SLOT_SEAM], seam), 30.0f, 1e-3f);
  EXPECT_NEAR(a[DEV_SLOT_SEAM + 2], 0.0f, 1e-6f) << "turned about the z axis";
  const std::string log_after = log();
  ASSERT_EQ(count_of(log_after, tag), 3) << log_after;
  char sent[64];
  snprintf(sent, sizeof sent, "seam %g %g %g", a[DEV_SLOT_SEAM], a[DEV_SLOT_SEAM + 1],
           a[DEV_SLOT_SEAM + 2]);
  EXPECT_NE(log_after.find(tag + " parent " + std::to_string(cut) + " projection 1 " + sent),
            std::string::npos)
      << sent << "\n" << log_after;

  // A second gesture turns on from there; so does each plus arrow press.
  XmScaleSetValue(Featintr_devsrfseam_scale, 30);
  qtest::xt_callbacks(Featintr_devsrfseam_scale, XmNdragCallback, &cbs);
  qtest::xt_callbacks(Featintr_devsrfseam_scale, XmNvalueChangedCallback, &cbs);
  EXPECT_NEAR(degrees_between(&part_by_number(dev)->attributes[DEV_SLOT_SEAM], seam), 60.0f, 1e-3f);
  for (int k = 0; k < 3; k++) press(DEVELOPED_PANEL, "*PartIntrDevsseamplusAro");
  EXPECT_NEAR(degrees_between(&part_by_number(dev)->attributes[DEV_SLOT_SEAM], seam), 63.0f, 1e-3f);
  EXPECT_EQ(count_of(log(), tag), 7) << log();
  // The projection menu and a scale factor re-create it; a zero factor is refused.
  qtest::xt_activate(Featintr_devsrfprojtype_menu[0].widget);
  EXPECT_EQ(part_by_number(dev)->attributes[DEV_SLOT_PROJECTION], 4.0f);
  EXPECT_EQ(count_of(log(), tag + " parent " + std::to_string(cut) + " projection 4"), 1) << log();
  qtest::xt_enter_text(Featintr_devsrfsclfctv_text, "0");
  EXPECT_EQ(qtest::error_box_text(), "ERROR: Illegal theta scale factor, can't be 0.0");
  EXPECT_EQ(part_by_number(dev)->attributes[DEV_SLOT_SCALE_V], 1.0f);
  qtest::xt_enter_text(Featintr_devsrfsclfctv_text, "2");
  EXPECT_EQ(part_by_number(dev)->attributes[DEV_SLOT_SCALE_V], 2.0f);
  EXPECT_EQ(count_of(log(), tag), 9) << log();
  // "Show Cutting Seam" changes nothing.
  press(DEVELOPED_PANEL, "*PartIntrDevsShowSeam");
  EXPECT_EQ(count_of(log(), tag), 9);
  EXPECT_NEAR(degrees_between(&part_by_number(dev)->attributes[DEV_SLOT_SEAM], seam), 63.0f, 1e-3f);
}

TEST_F(QuickPanelsModel, TheSliderKeepsTheOriginAndAxisOfASurfaceOnAPlainPart) {
  // Made from the shell with an origin and axis of its own.
  const int shell = model_part("Shell");
  float *defaults = part_type_defaults(PART_DEVELOPED);
  const float origin[3] = {1, 2, 0}, axis[3] = {0, 1, 0}, seam[3] = {0, 0, 1};
  memcpy(&defaults[DEV_SLOT_ORIGIN], origin, sizeof origin);
  memcpy(&defaults[DEV_SLOT_AXIS], axis, sizeof axis);
  memcpy(&defaults[DEV_SLOT_SEAM], seam, sizeof seam);
  select_parts({shell}, DEVELOPED_PANEL);
  Part_rec *d = create_with(DEVELOPED_PANEL);
  ASSERT_NE(d, nullptr) << qtest::error_box_text() << log();
  const int dev = d->number;
  // The defaults move on; the surface's own setting stays what the slider turns.
  defaults[DEV_SLOT_ORIGIN] = 5;
  defaults[DEV_SLOT_AXIS + 1] = 0, defaults[DEV_SLOT_AXIS + 2] = 1;
  select_parts({dev}, DEVELOPED_PANEL);
  XmScaleCallbackStruct cbs = {};
  cbs.reason = XmCR_DRAG;
  cbs.value = 45;
  XmScaleSetValue(Featintr_devsrfseam_scale, 45);
  qtest::xt_callbacks(Featintr_devsrfseam_scale, XmNdragCallback, &cbs);
  qtest::xt_callbacks(Featintr_devsrfseam_scale, XmNvalueChangedCallback, &cbs);
  EXPECT_EQ(qtest::error_box_text(), "");
  const float *a = part_by_number(dev)->attributes;
  for (int k = 0; k < 3; k++) {
    EXPECT_EQ(a[DEV_SLOT_ORIGIN + k], origin[k]) << k;
    EXPECT_NEAR(a[DEV_SLOT_AXIS + k], axis[k], 1e-6f) << k;
  }
  EXPECT_NEAR(degrees_between(&a[DEV_SLOT_SEAM], seam), 45.0f, 1e-3f);
  EXPECT_NEAR(a[DEV_SLOT_SEAM + 1], 0.0f, 1e-6f) << "turned about the y axis";
}

TEST_F(QuickPanelsModel, ElevatedSurfaceSidewallsOffIsSentAgainAndNothingDrawnIsRefused) {
  const int shell = model_part("Shell");
  select_parts({shell}, ELEVATED_PANEL);
  pick(Featintr_esrfvar_list, "temperature");
  Part_rec *e = create_with(ELEVATED_PANEL);
  ASSERT_NE(e, nullptr) << qtest::error_box_text() << log();
  EXPECT_EQ(e->type, PART_ELEVATED);
  const int elev = e->number;
  const std::string tag = "elevsurf " + std::to_string(elev) + ":";
  EXPECT_NE(log().find(tag), std::string::npos) << log();

  select_parts({elev}, ELEVATED_PANEL);
  EXPECT_TRUE(XmToggleButtonGetState(Featintr_esrfsurf_tggl));
  EXPECT_TRUE(XmToggleButtonGetState(Featintr_esrfsidew_tggl));
  qtest::xt_toggle(Featintr_esrfsidew_tggl, False);
  EXPECT_EQ(qtest::error_box_text(), "");
  EXPECT_EQ(part_by_number(elev)->attributes[ELEV_SLOT_SIDEWALL], 0.0f);
  const std::string after = log();
  ASSERT_EQ(count_of(after, tag), 2) << after;
  EXPECT_NE(after.find(" surface 1 walls 0 ", after.rfind(tag)), std::string::npos) << after;

  // Surface off next would leave nothing to draw: refused, not sent.
  qtest::xt_toggle(Featintr_esrfsurf_tggl, False);
  EXPECT_EQ(qtest::error_box_text(), "ERROR: Must have either Surface or Sidewalls ON.");
  EXPECT_EQ(part_by_number(elev)->attributes[ELEV_SLOT_SURFACE], 1.0f);
  EXPECT_EQ(count_of(log(), tag), 2);
}

// A change a panel's check refuses is dropped: the panel shows the part's
// own settings again, and the next change from the panel is judged alone.
// One row for each quick panel whose part type checks a change: the
// refused edit, by the pointer or the keys, then an edit that is sound.
TEST_F(QuickPanelsModel, ARefusedChangeIsDroppedAndThePanelShowsThePartAgain) {
  const int shell = model_part("Shell");
  ASSERT_GT(shell, 0);
  struct Row {
    const char *what;
    int feature;
    std::vector<std::string> make;              // lines that make the part on the shell
    std::function<void()> first;                // an accepted change before the refused one
    std::function<void()> refused;              // the change the check refuses
    const char *message;                        // its error box
    std::function<bool()> shown_as_part;        // the panel shows the part's settings again
    Widget *field;                              // then this field (built with its panel) ...
    int slot;                                   // ... of this slot, typed 2 and Return
  } rows[] = {
      {"elevated surface: Surface off after Sidewalls off", ELEVATED_PANEL,
       {"elevsurf: begin", "elevsurf: variable temperature", "elevsurf: create", "elevsurf: end"},
       [] { ASSERT_TRUE(qtest::click_widget(Featintr_esrfsidew_tggl)); },
       [] { ASSERT_TRUE(qtest::click_widget(Featintr_esrfsurf_tggl)); },
       "ERROR: Must have either Surface or Sidewalls ON.",
       [] { return XmToggleButtonGetState(Featintr_esrfsurf_tggl) == True; },
       &Featintr_esrfscalefct_text, ELEV_SLOT_SCALE},
      {"vector arrows: density 5", ARROW_PANEL,
       {"variables: activate velocity", "vctarrow: begin", "vctarrow: variable velocity",
        "vctarrow: create", "vctarrow: end"},
       nullptr,
       [] { ASSERT_TRUE(qtest::type_into(Featintr_varodensity_text, "5")); },
       "ERROR: Arrow density must be > 0.0 and <= 1.0",
       [] { return qtest::field_text(Featintr_varodensity_text) == "1.00"; },
       &Featintr_varoscalefct_text, ARROW_SLOT_SCALE},
  };
  for (Row &r : rows) {
    SCOPED_TRACE(r.what);
    std::vector<std::string> lines = {"part: select_begin", " " + std::to_string(shell),
                                      "part: select_end"};
    lines.insert(lines.end(), r.make.begin(), r.make.end());
    const int before = Num_p_loaded;
    std::string err;
    ASSERT_GE(qtest::run_lines(lines, &err), 0) << err;
    ASSERT_EQ(Num_p_loaded, before + 1) << err;
    const int made = parts[before]->number;
    select_parts({made}, r.feature);
    if (r.first) {
      r.first();
      EXPECT_EQ(qtest::error_box_text(), "");
    }
    float kept[PART_ATTR_SLOTS];
    memcpy(kept, part_by_number(made)->attributes, sizeof kept);

    r.refused();
    EXPECT_EQ(qtest::error_box_text(), r.message);
    EXPECT_TRUE(r.shown_as_part()) << "the panel still shows the refused change";
    EXPECT_EQ(memcmp(kept, part_by_number(made)->attributes, sizeof kept), 0);

    ASSERT_TRUE(qtest::type_into(*r.field, "2"));
    EXPECT_EQ(qtest::error_box_text(), "") << "the refused change was judged again";
    EXPECT_EQ(part_by_number(made)->attributes[r.slot], 2.0f);
  }
}

TEST_F(QuickPanelsModel, ProfileGetDefaultFillsAndAppliesScaleAndOffset) {
  const int shell = model_part("Shell");
  select_parts({shell}, PROFILE_PANEL);
  // No variable picked for the defaults: refused, nothing changes.
  pick(Featintr_profvar_list, nullptr);
  qtest::xt_enter_text(Featintr_profscalefct_text, "3");
  EXPECT_EQ(part_type_defaults(PART_PROFILE)[PROFILE_SLOT_SCALE], 3.0f);
  press(PROFILE_PANEL, "*PartIntrProfGetDefPushBG");
  EXPECT_EQ(qtest::error_box_text(), "ERROR: Please select one variable first.");
  EXPECT_EQ(qtest::xt_field_text(Featintr_profscalefct_text), f4(3));

  pick(Featintr_profvar_list, "temperature");
  const int id = Variables[varindx_by_name("temperature")].id;
  float scale = 0, offset = 0;
  default_profile_size(id, 0, 0, 0, &scale, &offset);
  ASSERT_NE(scale, 1.0f) << "a default of the variable";
  const std::string rec = qtest::recorded_lines(
      [] { press(PROFILE_PANEL, "*PartIntrProfGetDefPushBG"); });
  EXPECT_EQ(qtest::error_box_text(), "");
  EXPECT_EQ(qtest::xt_field_text(Featintr_profscalefct_text), f4(scale));
  EXPECT_EQ(qtest::xt_field_text(Featintr_profoffset_text), f4(offset));
  // Both reach the profile defaults in one change, the scale as its field shows it.
  const float *d = part_type_defaults(PART_PROFILE);
  EXPECT_FLOAT_EQ(d[PROFILE_SLOT_SCALE], std::stof(f4(scale)));
  EXPECT_FLOAT_EQ(d[PROFILE_SLOT_OFFSET], offset);
  EXPECT_NE(rec.find("profile: select_default"), std::string::npos) << rec;
  EXPECT_NE(rec.find("profile: scale_factor"), std::string::npos) << rec;
  EXPECT_NE(rec.find("profile: offset"), std::string::npos) << rec;

  // Update Orientation takes the plane tool's three corners (frame 0).
  qtest::ensure_frame_zero();
  const float c1[3] = {0, 0, 0.5f}, c2[3] = {1, 0, 0.5f}, c3[3] = {1, 1, 0.5f};
  setpln(c1, c2, c3);
  press(PROFILE_PANEL, "*PartIntrUpdtOrient");
  EXPECT_EQ(qtest::error_box_text(), "");
  const float corners[9] = {0, 0, 0.5f, 1, 0, 0.5f, 1, 1, 0.5f};
  for (int k = 0; k < 9; k++)
    EXPECT_NEAR(part_type_defaults(PART_PROFILE)[PROFILE_SLOT_CORNER1 + k], corners[k], 1e-5f) << k;
}

// Get Default activates the variable chosen when it is not active yet; the
// lists refilled by the activation keep it chosen, so Create takes it.  The
// profile, elevated-surface and arrow panels share the step.
TEST_F(QuickPanelsModel, GetDefaultOfAnInactiveVariableKeepsItChosenForCreate) {
  const int shell = model_part("Shell");
  const int r = varindx_by_name("temperature");
  ASSERT_GE(r, 0);
  if (Variables[r].active) {
    ASSERT_EQ(qtest::run_lines({"variables: deactivate temperature"}), 1);
  }
  ASSERT_EQ(Variables[varindx_by_name("temperature")].active, 0);
  select_parts({shell}, ELEVATED_PANEL);
  auto row_of = [](const char *variable) {
    const std::vector<std::string> rows = qtest::xm_list_items(Featintr_esrfvar_list);
    for (size_t k = 0; k < rows.size(); k++)
      if (rows[k].size() >= strlen(variable) &&
          rows[k].compare(rows[k].size() - strlen(variable), std::string::npos, variable) == 0)
        return (int)k + 1;
    return 0;
  };
  const int row = row_of("temperature");
  ASSERT_GT(row, 0);
  ASSERT_TRUE(qtest::click_list_row(Featintr_esrfvar_list, row));
  ASSERT_TRUE(qtest::click_widget(
      XtNameToWidget(Feature_tbl[ELEVATED_PANEL].panel, "*PartIntrESrfGetDefPushBG")));
  EXPECT_EQ(qtest::error_box_text(), "");
  EXPECT_EQ(Variables[varindx_by_name("temperature")].active, 1);
  int *chosen = nullptr, n = 0;
  XmListGetSelectedPos(Featintr_esrfvar_list, &chosen, &n);
  const int shown = n == 1 ? chosen[0] : 0;
  XtFree(reinterpret_cast<char *>(chosen));
  EXPECT_EQ(shown, row_of("temperature")) << "the choice was dropped by the activation";

  const int before = Num_p_loaded;
  ASSERT_TRUE(qtest::click_widget(
      XtNameToWidget(Feature_tbl[ELEVATED_PANEL].panel, "*PartIntrESrfCreat")));
  EXPECT_EQ(qtest::error_box_text(), "");
  ASSERT_EQ(Num_p_loaded, before + 1);
  EXPECT_EQ(parts[before]->attributes[50],
            (float)Variables[varindx_by_name("temperature")].id);
}

}  // namespace
