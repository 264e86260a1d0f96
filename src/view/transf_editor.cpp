// The Transformation Editor's logic (see transf_editor.h).
#include "view/transf_editor.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/real_text.h"
#include "client/command_dlog.h"
#include "base/screen.h"
#include "render/view_toggles.h"
#include "view/observer.h"
#include "view/transf_feedback.h"
#include "view/transf_typed.h"
#include "view/viewport_select.h"
#include "view/zclip.h"

// Holds the mode last shown by transf_mode_manage_windep and can be 1000 or 2000, whereas
// What_trans is 0 for those two; the help follows this one.
int Transf_editor_mode = 0;
// Slider units per unit of value, set by transf_reset_scale. It is 0 for band zoom, and
// transf_slider_movmnt then ignores the slider.
int Viewt_scale_multiplier = 0;
// 1 from the first movement of a drag, after ui_trans_init succeeded, until transf_slider_chng
// calls ui_trans_end.
int Viewt_initscl_flag = 0;
// Set by a movement that reached ui_transform, so that the end of the drag writes one recorded
// line for the whole drag.
int Did_transform = 0;
// Filled through pointers by ui_transform and ui_trans_1_value, then read by record_applied; they
// hold the last applied values.
float View_x_rec = 0.0f, View_y_rec = 0.0f, View_z_rec = 0.0f;

// Zero-initialised, so the callbacks are null until a front end fills them in. The calls below
// test the pointer first, which lets the same logic run without an editor window; keep that test
// in new calls.
Transf_editor_windep_ops Transf_editor_windep = {};

// Modes 1000 and 2000 are sections of the editor, not things to transform: transf_tggl_modes
// stores What_trans 0 for them. A null help topic makes transf_editor_help do nothing.
static const Transf_editor_mode_rec Editor_modes[] = {
    {0, 0, "Global Transform", "HT-View-Xform"},
    {1, 1, "Transform", "HT-View-Frames"},
    {2, 2, "Cursor", "HT-Tools-Cursor"},
    {3, 3, "Line", "HT-Tools-Line"},
    {4, 4, "Plane", "HT-Tools-Plane"},
    {5, 5, "Cylinder", nullptr},
    {6, 6, "Cylinder", "HT-Tools-Cylinder"},
    {7, 7, "Sphere", "HT-Tools-Sphere"},
    {8, 8, "Cone", "HT-Tools-Cone"},
    {9, 9, "Revolution", "HT-Tools-SoR"},
    {10, 10, "Definition", "HT-View-Frames"},
    {1000, 0, "Z-Clip", "HT-View-ZClip"},
    {2000, 0, "Look At/Look From", "HT-View-Look"},
};

// A null result doubles as the validity test: transf_editor_title then returns 0 and
// transf_set_toggles passes -1 on.
const Transf_editor_mode_rec *transf_editor_mode_row(int mode) {
  for (const auto &r : Editor_modes)
    if (r.mode == mode) return &r;
  return nullptr;
}

// Returns 0 with buf untouched for a mode not in the table. Mode 3 gives "Transformation Editor
// (Line Tool)", mode 10 "Transformation Editor (Frame Definition)" and mode 1000 "Transformation
// Editor (Z-Clip)"; a title longer than size is cut.
int transf_editor_title(int mode, char *buf, int size) {
  const Transf_editor_mode_rec *row = transf_editor_mode_row(mode);
  if (!row) return 0;
  const char *format = mode >= 2 && mode <= 9               ? "Transformation Editor (%s Tool)"
                       : mode == 1 || mode == 10 ? "Transformation Editor (Frame %s)"
                                                 : "Transformation Editor (%s)";
  snprintf(buf, size, format, row->label);
  return 1;
}

// A missing callback counts as not built, so without a front end the mode functions that ask this
// return early.
static int editor_built() { return Transf_editor_windep.built && Transf_editor_windep.built(); }
static int editor_shown() { return Transf_editor_windep.shown && Transf_editor_windep.shown(); }

// 1 for the tool modes whose scale acts on a length or radius (line, plane
// and the quadrics) rather than as a factor.
static int tool_scale_mode(int mode) {
  return mode == 3 || mode == 4 || (mode >= 6 && mode <= 9);
}

// ---- the mode words -------------------------------------------------------------------

// The mode words of "view_transf: function", by What_trans code.
static const struct {
  int code;
  const char *word;
} Mode_words[] = {{0, "global"}, {1, "local"},    {2, "cursor"}, {3, "line"},
                  {4, "plane"},  {6, "cylinder"}, {7, "sphere"}, {8, "cone"},
                  {9, "revolution"}, {10, "frame"}};

// Null for codes without a word, such as 5, 1000 and 2000; transf_record_whattrans then returns -1
// and writes nothing.
static const char *mode_word(int mode) {
  for (const auto &m : Mode_words)
    if (m.code == mode) return m.word;
  return nullptr;
}

// Records "view_transf: <keyword>[ <value>]" while recording is on.
static void record_line(const char *keyword, const char *value) {
  if (Recrdr != 1) return;
  char line[128];
  if (value)
    snprintf(line, sizeof line, "%s %s %s", "view_transf:", keyword, value);
  else
    snprintf(line, sizeof line, "%s %s", "view_transf:", keyword);
  cmdrec(line);
}

// Does not look at Recrdr itself, so a caller has to test that recording is on first, as the ones
// below do.
int transf_record_whattrans(int mode) {
  const char *word = mode_word(mode);
  if (!word) return -1;
  char line[64];
  snprintf(line, sizeof line, "%s %s %s", "view_transf:", "function", word);
  cmdrec(line);
  return 1;
}

// ---- opening and refreshing -----------------------------------------------------------

void transf_dialog_manageinit() {
  // The window has to be up before the refresh, because transf_dialog_init stops early when the
  // editor is not shown.
  if (Transf_editor_windep.manage) Transf_editor_windep.manage();
  transf_dialog_init();
}

void transf_dialog_managesetmodeinit(int mode) {
  if (Transf_editor_windep.manage) Transf_editor_windep.manage();
  // Comes before the refresh because transf_dialog_init rereads What_trans. The last argument 0
  // lets the mode change be recorded; the refresh after it records no mode line.
  transf_mode_manage_windep(mode, 1, 0);
  // The rest of the editor (mode label, frame list, increment and limit,
  // slider, axis) as every other opening shows it: built here for the first
  // time it would still show the builder's placeholders.
  transf_dialog_init();
}

void transf_manageinit_bytool() {
  int mode = 0;
  if (Curson)
    mode = 2;
  else if (Lineon)
    mode = 3;
  else if (Planon)
    mode = 4;
  else if (Curve_clip_tool >= 1 && Curve_clip_tool <= 4)
    mode = 5 + Curve_clip_tool;
  transf_dialog_manageinit();
  if (mode) transf_mode_manage_windep(mode, 1, 0);
}

// Set while the editor is refreshed to show the state: a refresh never
// switches a tool on (a "tools:" line played after the mode line has the
// last word, and the record stays true).
static bool Refreshing = false;

void transf_dialog_init() {
  // Restores the earlier value on every way out, including the early return below, and a nested
  // refresh does not end the outer one's hold.
  struct Hold {
    bool was = Refreshing;
    Hold() { Refreshing = true; }
    ~Hold() { Refreshing = was; }
  } hold;
  if (!editor_shown()) {
    // Even with the editor hidden the icons must match the mode. The quiet call corrects a
    // disallowed action in Vewglb directly, without writing an action line.
    transf_set_mode_dependencies(What_trans, 1);
    return;
  }
  transf_frame_refresh();
  transf_set_toggles(What_trans);
  // no_record is 1 here because showing the present state is no user action; a recorded line would
  // repeat the mode at each refresh.
  transf_mode_manage_windep(What_trans, 0, 1);
  transf_reset_scale_settings();
  transf_reset_scale();
  if (Transf_editor_windep.axis_show) {
    // All three flags together are the single item "all" (3), matching transf_axis_chng; otherwise
    // each set axis is shown by itself.
    if (Vewaxis[0] && Vewaxis[1] && Vewaxis[2]) {
      Transf_editor_windep.axis_show(3);
    } else {
      for (int i = 0; i < 3; i++)
        if (Vewaxis[i]) Transf_editor_windep.axis_show(i);
    }
  }
  if (Transf_editor_windep.link_show) Transf_editor_windep.link_show(are_viewports_are_locked());
  zclip_dialog_init();
  viewer_dialog_init();
}

void transf_editor_help() {
  // Looks up the section shown rather than What_trans, so Z-Clip and Look At/Look From get their
  // own help topics.
  const Transf_editor_mode_rec *row = transf_editor_mode_row(Transf_editor_mode);
  if (row && row->help && Transf_editor_windep.help) Transf_editor_windep.help(row->help);
}

// ---- mode -----------------------------------------------------------------------------

static void switch_mode_tool_on(int mode, bool record);

void transf_mode_manage_windep(int mode, int refresh_panel, int no_record) {
  // Before the editor is built nothing changes, not even What_trans; a caller that must set the
  // mode regardless calls transf_tggl_modes.
  if (!editor_built()) return;
  // The quadric mode stands for the current quadric tool's own mode, so
  // that the title, the section and the help follow that tool; without a
  // quadric tool it is refused before anything changes.
  if (mode == 5) {
    if (Curve_clip_tool < 1 || Curve_clip_tool > 4) {
      // Called for its refusal: with no quadric tool it shows the message and returns before
      // touching What_trans. The title, sections and Transf_editor_mode stay as they were.
      transf_tggl_modes(5, refresh_panel, no_record);
      return;
    }
    mode = 5 + Curve_clip_tool;
  }
  char title[96];
  const int titled = transf_editor_title(mode, title, sizeof title);
  if (Transf_editor_windep.mode_areas) Transf_editor_windep.mode_areas(mode, titled ? title : nullptr);
  transf_tggl_modes(mode, refresh_panel, no_record);
  if (mode >= 2 && mode <= 10) transf_feedback_refresh();
  Transf_editor_mode = mode;
  zclip_dialog_init();
  viewer_dialog_init();
}

// Sets What_trans, then brings the toggles, the record, the tool, the icons and the display in
// line with it, in that order. Returns -1 with nothing changed when mode 5 is asked for without a
// quadric tool. With Curve_clip_tool 3, mode 5 becomes What_trans 8.
int transf_tggl_modes(int mode, int refresh_panel, int no_record) {
  if (mode == 5) {
    if (Curve_clip_tool == 0) {
      disperr("No Quadric Tool chosen, mode cannot be Quadric.");
      return -1;
    }
    What_trans = 5 + Curve_clip_tool;
  } else {
    What_trans = (mode == 1000 || mode == 2000) ? 0 : mode;
  }
  // Gets the mode as asked for, so 1000 and 2000 light their own toggles although What_trans is 0;
  // mode 5 is replaced by the quadric's own mode.
  transf_set_toggles(mode == 5 ? What_trans : mode);
  // The function line goes out before the tool is switched on, so any "tools:" line follows the
  // mode line in the record.
  if (Recrdr == 1 && !no_record) transf_record_whattrans(What_trans);
  // A mode set from a played or refreshed line switches its tool on
  // without a line of its own.
  switch_mode_tool_on(What_trans, !no_record);
  // Has to follow the tool switch above: with quiet 0 this function would itself switch on a tool
  // that is still off, and do so with a recorded line even when no_record is set.
  transf_set_mode_dependencies(What_trans, 0);
  if (refresh_panel && Transf_editor_windep.qedit_refresh) Transf_editor_windep.qedit_refresh();
  viewports_display_all();
  return 1;
}

void transf_set_toggles(int mode) {
  const Transf_editor_mode_rec *row = transf_editor_mode_row(mode);
  // An unlisted mode is reported on stderr and passed on as -1 instead of being dropped.
  if (!row) fprintf(stderr, "Invalid Transformation Mode %d.\n", mode);
  if (Transf_editor_windep.set_toggles) Transf_editor_windep.set_toggles(row ? mode : -1);
}

// What a transformation mode allows.  Icon items: 0 rotate, 1 translate,
// 2 zoom, 3 band zoom, 4 scale.
struct Mode_allowance {
  int icons[5];
  int reset;
};

// Translate is allowed in every row, and transf_set_mode_dependencies relies on that for its
// fallback. Mode 10 is the one row whose reset is off; mode 0 and the codes not named here allow
// everything.
static Mode_allowance mode_allowance(int mode) {
  switch (mode) {
    case 1:
    case 4: return {{1, 1, 0, 0, 1}, 1};
    case 2: return {{0, 1, 0, 0, 0}, 1};
    case 3:
    case 6:
    case 7:
    case 8:
    case 9: return {{0, 1, 0, 0, 1}, 1};
    case 10: return {{1, 1, 0, 0, 0}, 0};
    default: return {{1, 1, 1, 1, 1}, 1};
  }
}

// The icon item of a Vewglb value, -1 for none.
static int action_icon(int vewglb) {
  // The icon order differs from the Vewglb numbering: scale is Vewglb 2 but icon 4, zoom 4 but
  // icon 2, band zoom 5 but icon 3. This is the inverse of item_vewglb in
  // transf_action_reset_chng, so change both together.
  switch (vewglb) {
    case 0: return 0;
    case 1: return 1;
    case 2: return 4;
    case 4: return 2;
    case 5: return 3;
    default: return -1;
  }
}

// Switches on the tool of a tool mode when it is off, as the Tools menu
// does: the tool's one state changes and every view of it follows (the
// Tools menu, the main window's toggles, the graphics).  With record the
// "tools:" line is written as the menu writes it; without, the change is
// the consequence of a line already recorded or being played.
static void switch_mode_tool_on(int mode, bool record) {
  if (Refreshing) return;
  static const struct {
    int mode, kind;
    int *on;
    void (*toggle)();
  } Plain_tools[] = {{2, 3, &Curson, tggl_curs}, {3, 4, &Lineon, tggl_line},
                     {4, 5, &Planon, tggl_plane}};
  for (const auto &t : Plain_tools) {
    // The toggle functions take no wanted state, so a tool that is already on has to be skipped
    // here.
    if (t.mode != mode || *t.on == 1) continue;
    if (record)
      t.toggle();
    else
      widget_toggle(t.kind, 1);
  }
  // Compares with the particular quadric, not just with "some quadric on": mode 7 while
  // Curve_clip_tool is 1 still asks for tool 2.
  if (mode >= 6 && mode <= 9 && Curve_clip_tool != mode - 5) {
    if (record)
      tggl_surface(1, mode - 5);
    else
      widget_toggle(6, mode - 5);
  }
}

void transf_set_mode_dependencies(int mode, int quiet) {
  switch_mode_tool_on(mode, !quiet);
  const Mode_allowance allowed = mode_allowance(mode);
  const int icon = action_icon(Vewglb);
  // When the mode does not allow the current action, translate takes its place. With the cursor
  // (mode 2) and rotate (Vewglb 0), icon 0 is not allowed, so the action becomes 1. Mode 0 is left
  // out because it allows every icon.
  if (mode != 0 && (icon < 0 || !allowed.icons[icon])) {
    // A quiet call changes the variable alone. Otherwise the change goes through the front end's
    // icon or, without one, through transf_action_reset_chng with recording on.
    if (quiet)
      Vewglb = 1;
    else if (Transf_editor_windep.activate_icon)
      Transf_editor_windep.activate_icon(1);
    else
      transf_action_reset_chng(1, 1);
  }
  if (Transf_editor_windep.icons) Transf_editor_windep.icons(allowed.icons, allowed.reset);
}

void transf_refreshby_quadricdependency(int on) {
  // When the quadric tool goes off while a quadric mode is current, the editor falls back to
  // Global Transform; other modes, and a tool going on, are left alone.
  if (!on && What_trans >= 5 && What_trans <= 9) transf_mode_manage_windep(0, 1, 0);
}

// ---- action ----------------------------------------------------------------------------

// "view_transf: action" words by Vewglb value.
static const struct {
  int vewglb;
  const char *word;
} Action_words[] = {{0, "rotate"}, {1, "translate"}, {2, "scale"}, {4, "zoom"}, {5, "band_zoom"}};

const char *transf_action_word(int vewglb) {
  for (const auto &a : Action_words)
    if (a.vewglb == vewglb) return a.word;
  return nullptr;
}

// Items 0..4 choose an action, 5 opens the Z-Clip section, 6 the reset dialog and 7 the editor;
// anything else returns -1. Items 6 and 7 write no line of their own.
int transf_action_reset_chng(int item, int record) {
  static const int item_vewglb[5] = {0, 1, 4, 5, 2};  // rotate translate zoom band_zoom scale
  if (item >= 0 && item <= 4) {
    const int off = 0;
    // Turns the work message off before a new choice, so the band zoom instructions do not stay up
    // once another action is picked.
    work_nonmodal(&off, "");
    Vewglb = item_vewglb[item];
    if (record) record_line("action", transf_action_word(Vewglb));
    if (item == 3) {
      const int on = 1;
      work_nonmodal(&on,
                    "*** Rubber Band Zoom  ***\n\nPlease move your cursor into the Main View "
                    "window(NOTE: The view of\nthe model will jump to an orthographic view).  Use "
                    "the left mouse  \nbutton to drag out a rubber band box around the area you "
                    "wish to   \nZoom to.  Once you have let go of the mouse the zoom will occur "
                    "and\nyou will be placed into the normal Zoom mode for further adjustment.");
    }
    if (item == 4) transf_dialog_manageinit();
    // The increment and limit belong to the action, so the fields and the slider are reloaded
    // after Vewglb changes; both calls do nothing while the editor is hidden.
    transf_reset_scale_settings();
    transf_reset_scale();
    return 1;
  }
  if (item == 6) {
    transf_redowhichviewport_manage();
    return 1;
  }
  if (item == 7) {
    transf_dialog_manageinit();
    return 1;
  }
  if (item == 5) {
    // The front/back clip tool is the editor's Z-Clip section.
    if (Transf_editor_windep.manage) Transf_editor_windep.manage();
    // The last parameter means "do not record", hence the inverted flag.
    transf_mode_manage_windep(1000, 1, !record);
    return 1;
  }
  return -1;
}

// ---- slider, steps, limit and axes ------------------------------------------------------

Transf_slider_scale transf_slider_scale(int action, float limit) {
  // Finds how many slider units stand for one unit of value. Rotation uses whole units, so limit
  // 90 gives maximum 90. Scale uses 100 units for 0..1. Translation with limit 0.5 starts at
  // multiplier 10, where 0.5 * 10 = 5 is too coarse, and goes to 100 with 2 decimals and maximum
  // 50.
  Transf_slider_scale s{10, 1, 0};
  if (action == 0) s = {1, 0, 0};
  if (action == 2) s = {100, 2, 0};
  // The test for a positive limit is needed for the loop to end: multiplying zero or a negative
  // limit never reaches 10.
  if (limit < 1.0f && action != 2 && limit > 0.0f)
    while (limit * (float)s.multiplier < 10.0f) {
      s.decimals++;
      s.multiplier *= 10;
    }
  // For scale the slider is a fraction of the limit, so its maximum does not depend on limit;
  // transf_slider_movmnt brings the limit in.
  s.maximum = action == 2 ? 100 : (int)(limit * (float)s.multiplier);
  return s;
}

void transf_reset_scale_settings() {
  // Vewvalues holds a pair per action, the increment at 2 * Vewglb and the limit after it.
  // Checking 0..6 keeps the index within 0..13.
  if (!editor_shown() || Vewglb < 0 || Vewglb > 6) return;
  if (Transf_editor_windep.fields)
    Transf_editor_windep.fields(Vewvalues[2 * Vewglb], Vewvalues[2 * Vewglb + 1]);
}

void transf_reset_scale() {
  if (!editor_shown() || Vewglb < 0 || Vewglb > 6) return;
  if (Vewglb == 5) {
    Viewt_scale_multiplier = 0;
    if (Transf_editor_windep.slider) Transf_editor_windep.slider(Vewglb, nullptr, nullptr);
    return;
  }
  const char *label = Vewglb == 0   ? "Current Transformation Mode:(Rotate)"
                      : Vewglb == 2 ? "Current Transformation Mode:(Scale)"
                      : Vewglb == 4 ? "Current Transformation Mode:(Zoom)"
                                    : "Current Transformation Mode:(Translate)";
  const Transf_slider_scale scale = transf_slider_scale(Vewglb, Vewvalues[2 * Vewglb + 1]);
  // Has to be the multiplier of the very scale handed to the slider, since transf_slider_movmnt
  // divides positions by it.
  Viewt_scale_multiplier = scale.multiplier;
  if (Transf_editor_windep.slider) Transf_editor_windep.slider(Vewglb, &scale, label);
}

// Mode 10 refuses a change while a selected frame has a local transformation.
static int frame_definition_refused(const char *message) {
  // Returns 1 after showing the message when the change must stop, and 0 to go on; modes other
  // than 10 pass straight through.
  if (What_trans != 10 || ui_transform_check_frame_definition() != 0) return 0;
  disperr(message);
  return 1;
}

// Records the transformation just applied, from View_x_rec .. View_z_rec.
static void record_applied() {
  if (Recrdr != 1) return;
  char line[160];
  // Rotations are written in plain decimals, the others with four decimals and an exponent. Zoom
  // has a single value, taken from x. Other actions, band zoom among them, record nothing.
  switch (Vewglb) {
    case 0:
      snprintf(line, sizeof line, "%s %s %s %s %s", "view_transf:", "rotate",
               real_text(View_x_rec, "%f").c, real_text(View_y_rec, "%f").c,
               real_text(View_z_rec, "%f").c);
      break;
    case 1:
    case 2:
      snprintf(line, sizeof line, "%s %s %s %s %s",
               "view_transf:", Vewglb == 1 ? "translate" : "scale", real_text(View_x_rec, "%.4e").c,
               real_text(View_y_rec, "%.4e").c, real_text(View_z_rec, "%.4e").c);
      break;
    case 4:
      snprintf(line, sizeof line, "%s %s %s", "view_transf:", "zoom",
               real_text(View_x_rec, "%.4e").c);
      break;
    default: return;
  }
  cmdrec(line);
}

void transf_slider_movmnt(int position) {
  if (frame_definition_refused("Can not change frames definition after a transform.\nTo perform "
                               "operation, reset the frame's transformation.")) {
    // Cleared so that the end of this drag does not record a transformation that was refused.
    Did_transform = 0;
    return;
  }
  if (Viewt_scale_multiplier <= 0) return;  // band zoom: the slider does nothing
  // The first movement of a drag starts the transformation and later ones reuse it. If the start
  // fails the flag stays 0, and the next movement tries again.
  if (!Viewt_initscl_flag) {
    if (ui_trans_init() < 0) return;
    Viewt_initscl_flag = 1;
  }
  // Position 25 with multiplier 10 gives 2.5.
  float v = position ? (float)position / (float)Viewt_scale_multiplier : 0.0f;
  if (Vewglb == 2) {
    // Index 5 is the limit of action 2 (2 * 2 + 1). On a line, plane or quadric, half the slider
    // with limit 4 gives the amount 2; elsewhere ui_scale_fix makes the value from the limit and
    // the fraction.
    const float limit = Vewvalues[5];
    v = tool_scale_mode(What_trans) ? limit * v : ui_scale_fix(limit, v);
  }
  ui_transform(Vewglb, What_trans, Vewaxis[0], Vewaxis[1], Vewaxis[2], v, &View_x_rec,
               &View_y_rec, &View_z_rec, 0);
  Did_transform = 1;
}

void transf_slider_chng() {
  if (Vewglb == 5) return;
  // Runs once at the end of the drag, so the line holds the values left by the last movement, not
  // one line per movement.
  if (Did_transform) record_applied();
  Did_transform = 0;
  // Closes what ui_trans_init opened, whether or not the last movement was applied; leaving the
  // flag set would make the next drag skip its start.
  if (Viewt_initscl_flag) {
    ui_trans_end();
    Viewt_initscl_flag = 0;
  }
  frame_icons_refresh();
  if (Transf_editor_windep.slider_zero && editor_shown()) Transf_editor_windep.slider_zero();
}

// Direction 0 means a typed value, which becomes the stored increment and is applied as given.
// Otherwise the sign comes from direction alone: increment -5 with direction 1 moves +5, with
// direction -1 it moves -5. Returns -1 when refused or when the transformation fails.
int transf_incvalue_chng(int direction, float increment) {
  if (frame_definition_refused("Can not change frames definition after a transform.\nTo perform "
                               "operation, reset the frame's transformation"))
    return -1;
  if (Vewglb == 5 || Vewglb < 0 || Vewglb > 6) return 1;
  // A scale by a factor has no plain sign to flip, so the raw increment and the direction both go
  // to ui_scale_fix; a tool's scale is a length and is signed like a translation.
  const int factor_scale = Vewglb == 2 && !tool_scale_mode(What_trans);
  float value;
  if (direction == 0) {
    Vewvalues[2 * Vewglb] = increment;
    if (Transf_editor_windep.fields && editor_shown())
      Transf_editor_windep.fields(increment, Vewvalues[2 * Vewglb + 1]);
    value = increment;
    direction = 1;
  } else {
    value = factor_scale ? increment : std::fabs(increment) * (float)direction;
  }
  if (factor_scale) value = ui_scale_fix(value, (float)direction);
  // A single step needs no ui_trans_init or ui_trans_end here. A failure is not recorded, but a
  // typed increment stays stored.
  if (ui_trans_1_value(Vewglb, What_trans, Vewaxis[0], Vewaxis[1], Vewaxis[2], value, &View_x_rec,
                       &View_y_rec, &View_z_rec, 0) < 0)
    return -1;
  record_applied();
  return 1;
}

int transf_limvalue_chng(float limit) {
  if (limit <= 0.0f) {
    disperr("The transformation increment limit must be > 0.");
    transf_reset_scale_settings();  // the field shows the limit held again
    return -1;
  }
  if (Vewglb < 0 || Vewglb > 6) return -1;
  // Changes the limit of the current action alone; the other actions keep theirs.
  Vewvalues[2 * Vewglb + 1] = limit;
  if (Recrdr == 1) {
    char line[80];
    snprintf(line, sizeof line, "%s %s %s", "view_transf:", "limit", real_text(limit, "%f").c);
    cmdrec(line);
  }
  if (Transf_editor_windep.fields && editor_shown())
    Transf_editor_windep.fields(Vewvalues[2 * Vewglb], limit);
  // The slider's multiplier and maximum are derived from the limit, so they have to be worked out
  // again.
  transf_reset_scale();
  return 1;
}

void transf_axis_chng(int item) {
  if (item < 0 || item > 3) return;
  // Items 0..2 leave a single axis on, item 3 turns on all three.
  for (int i = 0; i < 3; i++) Vewaxis[i] = (i == item || item == 3) ? 1 : 0;
  if (Recrdr != 1) return;
  const int mode = What_trans == 8 ? 5 + Curve_clip_tool : What_trans;
  static const char *const xyz[4] = {"x", "y", "z", "all"};
  const char *word = xyz[item];
  // While scaling, the first two items can be recorded by what they measure on the tool: in line
  // mode x is written "distance" and y "radius". The z and "all" items keep their own words.
  if (Vewglb == 2 && item < 2) {
    if (mode == 8) word = item == 0 ? "distance" : "angle";
    if (mode == 3 || mode == 6 || mode == 7 || mode == 9) word = item == 0 ? "distance" : "radius";
  }
  record_line("axis", word);
}

// ---- frames and viewports -----------------------------------------------------------------

void transf_frame_refresh() {
  if (!Transf_editor_windep.frame_list) return;
  const int count = Num_frames > 0 ? Num_frames : 0;
  // At least one element is asked for because calloc of zero may return null, which would be taken
  // for a failure when there are no frames.
  char(*names)[FRAME_NAME_LEN] = (char(*)[FRAME_NAME_LEN])calloc(count ? count : 1, FRAME_NAME_LEN);
  const char **pointers = (const char **)calloc(count ? count : 1, sizeof(char *));
  int *positions = (int *)calloc(count ? count : 1, sizeof(int));
  if (!names || !pointers || !positions) {
    // Some of the three may have been allocated; free accepts null, so all are released without
    // further tests.
    report_alloc_failure(__LINE__, __FILE__, "transf_frame_refresh");
    free(names);
    free(pointers);
    free(positions);
    return;
  }
  int nselected = 0;
  for (int k = 0; k < count; k++) {
    // Starts at -1 so that the range check below skips the lookup if no number is filled in.
    int number = -1;
    getframe(k, &number, names[k]);
    pointers[k] = names[k];
    const Frame_rec *rec = number >= 0 && number < MAX_FRAMES ? Ctm_part[number] : nullptr;
    // List positions are counted from 1 on the front end's side, hence the + 1;
    // transf_framelist_select takes it off again.
    if (rec && rec->selected)
      positions[nselected++] = given_frame_number_return_list_position(number) + 1;
  }
  // The arrays are freed right after this call, so the callback must copy whatever it wants to
  // keep.
  Transf_editor_windep.frame_list(count, pointers, nselected, positions);
  free(names);
  free(pointers);
  free(positions);
}

void transf_framelist_select(int count, const int *positions) {
  int *numbers = (int *)calloc(count > 0 ? count : 1, sizeof(int));
  if (!numbers) {
    report_alloc_failure(__LINE__, __FILE__, "transf_framelist_select");
    return;
  }
  int n = 0;
  for (int k = 0; k < count; k++) {
    const int number = given_list_position_return_frame_number(positions[k] - 1);
    // Positions that match no frame are dropped, so n can be smaller than count; an empty
    // selection is still passed on, with n 0.
    if (number >= 0) numbers[n++] = number;
  }
  current_selected_frames(&n, numbers, 1);
  free(numbers);
  frame_icons_refresh();
  transf_feedback_init();
  viewports_display_all();
}

void transf_viewportselect_chng() { viewp_icons_refresh(); }

// ---- the reset dialog ----------------------------------------------------------------------

void transf_redowhichviewport_manage() {
  if (Transf_editor_windep.reset_dialog_manage) Transf_editor_windep.reset_dialog_manage();
  transf_redowhichviewport_init();
}

void transf_redowhichviewport_init() {
  if (Transf_editor_windep.reset_dialog_init)
    Transf_editor_windep.reset_dialog_init(Reset_tools_constraint);
}

int transf_setmode_resettool(int tool, int all) {
  const int kept = What_trans;
  int mode = tool;
  if (tool == 5) {
    if (Curve_clip_tool < 1 || Curve_clip_tool > 4) {
      disperr("Must have a Quadric tool displayed to reset it.");
      return -1;
    }
    mode = 5 + Curve_clip_tool;
  } else if (tool < 2 || tool > 4) {
    return -1;
  }
  // The reset is directed at the tool by lending it What_trans for the moment. Setting it directly
  // leaves the editor's title, toggles and tools alone, and the function lines around the reset
  // line let a replay end in the mode it began with.
  What_trans = mode;
  if (Recrdr == 1) transf_record_whattrans(mode);
  transf_reset_action(all, 0);
  if (kept != mode) {
    What_trans = kept;
    if (Recrdr == 1) transf_record_whattrans(kept);
  }
  transf_feedback_refresh();
  return 1;
}

// ---- operations shared with the "view_transf:" lines --------------------------------
#include "model/anim_state.h"

// 1 while a keyframe animation is being created.
static int keyframes_being_made() {
  float attributes[ANIM_GLOBAL_WORDS];
  get_global_animation_attributes(attributes);
  return attributes[0] == 1.0f;
}

// Records "view_transf: <keyword>[ <value>]" for a user action while recording is on.
static void record_user_line(int from_command, const char *keyword, const char *value) {
  if (!from_command) record_line(keyword, value);
}

int transf_reset_action(int all, int from_command) {
  if (keyframes_being_made()) {
    disperr("Resetting transformations when keyframe animation is being\ncreated will cause "
            "problems in the animation.  Operation Ignored.");
    return -1;
  }
  // Written after the keyframe check, so a refused reset leaves no line in the record.
  record_user_line(from_command, all ? "reset_rot_trn_scl" : "reset_by_action", nullptr);
  reset_transforms(all);
  return 1;
}

int transf_reinitviewport(int from_command) {
  if (keyframes_being_made()) {
    disperr("Reinitializing viewports when keyframe animation is being\ncreated will cause "
            "problems in the animation.  Operation Ignored.");
    return -1;
  }
  record_user_line(from_command, "initialize_viewports", nullptr);
  initialize_viewports();
  return 1;
}

void transf_resettool_constraint(int constraint, int from_command) {
  Reset_tools_constraint = constraint;
  record_user_line(from_command, "reset_tool_constrain", constraint ? "by_viewport" : "by_global");
}

int transf_copy_state(int from_command) {
  if (set_copy_from_viewport() < 0) {
    disperr("Must have one and only one viewport selected to copy the transformation state from.");
    return -1;
  }
  record_user_line(from_command, "viewport_state_copy", nullptr);
  return 1;
}

void transf_paste_state(int from_command) {
  paste_viewport_transform();
  record_user_line(from_command, "viewport_state_paste", nullptr);
}

void transf_link_viewports(int on, int from_command) {
  set_unset_viewport_locks(on);
  record_user_line(from_command, "viewport_link", on ? On : Off);
}

// ---- the saved-view file ------------------------------------------------------------
#include <cstring>

#include "client/file_select_comm.h"
#include "base/textutil.h"
#include "view/saved_view.h"

#define SAVED_VIEW_PATH 255  // room for an expanded name, NUL included

// Expands a leading "~" of name into path; 1, or -1 with the message.
static int expand_view_name(const char *name, char *path, const char *empty_message) {
  int nchars = (int)strlen(name), capacity = SAVED_VIEW_PATH;
  // An empty name is not expanded; it gets -1 and, with nchars 0, passes both tests below to end
  // at the caller's own message.
  int r = nchars > 0 ? expfnam(name, &nchars, path, &capacity) : -1;
  // Tested before the general failure, which would otherwise catch -2 as well and hide that the
  // name was too long.
  if (r == -2) {
    disperr(expfnam_long_text(name, "File and path name too long when expanding '~'."));
    return -1;
  }
  if (r < 0 && nchars > 0) {
    disperr("Could not expand file '~', try using full path name.");
    return -1;
  }
  if (r <= 0 || !path[0]) {
    disperr(empty_message);
    return -1;
  }
  return 1;
}

int transf_save_view(const char *name, int from_command) {
  char path[SAVED_VIEW_PATH] = "";
  if (expand_view_name(name ? name : "", path, "Incorrect file name to save transformation view.") <
      0)
    return -1;
  // A person is asked before a file is replaced; a driven line is not, and
  // the save itself says why a target is refused or cannot be made.
  int mode = 1, interactive = 1;
  if (!from_command && !chkfil(path, &mode, &interactive)) return -1;
  std::string why;
  if (savvew(path, &why) < 0) {
    disperr(("Save of view states failed. " + why).c_str());
    return -1;
  }
  // The name is recorded as given, not as expanded, so "~" is expanded afresh on replay. A null
  // name cannot get here, since it was refused as an empty one.
  record_user_line(from_command, "save_view", name);
  return 1;
}

int transf_restore_view(const char *name, int from_command) {
  if (keyframes_being_made()) {
    disperr("Restoring a view state when keyframe animation is being\n created will cause "
            "problems in the animation.  Operation Ignored.");
    return -1;
  }
  char path[SAVED_VIEW_PATH] = "";
  if (expand_view_name(name ? name : "", path,
                       "Incorrect file name to restore transformation view.") < 0)
    return -1;
  // An unreadable file is reported to the command's sender as well.
  int mode = 0, interactive = 1;
  // Unlike in saving, the check is made for driven lines too.
  if (!chkfil(path, &mode, &interactive)) return -1;
  if (rstvew(path) < 0) {
    disperr((std::string("Restore of view states failed: '") + path + "' is not a view file that can be read.").c_str());
    return -1;
  }
  // Recorded after the file was applied, so a failed restore is not replayed.
  record_user_line(from_command, "restore_view", name);
  return 1;
}
