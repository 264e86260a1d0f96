// Plot attribute changes from the dialogs and icons (see plot_attr.h).
#include "query/plot_attr.h"

#include <cstdio>
#include <cstring>

#include "base/screen.h"
#include "client/command_dlog.h"
#include "client/interf_settings.h"
#include "palette/numformat.h"
#include "query/plot_draw.h"
#include "query/query_access.h"
#include "query/query_time.h"
#include "view/viewports.h"

// Carries edits from the dialogs to the working plotters or curves, or to the defaults, addressed
// as -1, when none are chosen. An edit marks the slots it changes, reads each target's current
// attributes (last argument 0), replaces only the marked ones and writes the whole set back (last
// argument 1). Text edits go through apply_text in the same read, change and write order. After
// the targets are written, the viewports are redrawn.
int Default_plotedit_notify = 1;

namespace {

// The slots at which a colour triple starts; for these plot_attr_updt takes three values instead
// of one.
bool is_colour_first(int slot) {
  static const int firsts[] = {6, 10, 14, 18, 23, 28, 35, 50, 54, 71, 75};
  for (int f : firsts)
    if (f == slot) return true;
  return false;
}

void refill(int which) {
  if (Plot_dialog_calls.plotter_refill) Plot_dialog_calls.plotter_refill(which);
}

// The working plotters, or the defaults (-1) once.
int target_count() { return Plot_wrking_plotcnt > 0 ? Plot_wrking_plotcnt : 1; }
// k has to stay below target_count(), which is 1 when there are no working plotters, so the
// defaults are visited exactly once.
int target_at(int k) { return Plot_wrking_plotcnt > 0 ? Plot_wrking_plotids[k] : -1; }

// Stays silent in batch mode, when real plotters were edited, or once plot_defedit_mesgok has
// switched the notice off.
void notify_default_edit() {
  if (Plot_wrking_plotcnt > 0 || !Default_plotedit_notify || Batch_mode) return;
  if (Plot_dialog_calls.defedit_notice) Plot_dialog_calls.defedit_notice();
}

// Replaces one text of every working plotter (index into name, title,
// x_title, y_title, x_format, y_format) and records the first one's line.
void apply_text(int which, const char *text, const char *keyword) {
  const int plot_cat = cmd_find_category("plot:");
  for (int k = 0; k < target_count(); k++) {
    float a[PLOTTER_ATTRIBUTES];
    char t[6][PLOTTER_TEXT];
    const int target = target_at(k);
    // The store below writes the attributes and all six texts together, so the unchanged ones have
    // to be read first. A target that cannot be read is skipped.
    if (plot_attributes(target, a, t[0], t[1], t[2], t[3], t[4], t[5], 0) != 1) continue;
    // Entries 4 and 5 are the formats, which are held to the shorter PLOTTER_FORMAT length.
    snprintf(t[which], which >= 4 ? PLOTTER_FORMAT : PLOTTER_TEXT, "%s", text);
    if (k == 0 && Recrdr == 1 && plot_cat >= 0) {
      char line[2 * PLOTTER_TEXT + 64];
      snprintf(line, sizeof line, "%s %s %s", Cmds_cat[plot_cat].name, keyword, text);
      cmdrec(line);
    }
    plot_attributes(target, a, t[0], t[1], t[2], t[3], t[4], t[5], 1);
  }
  viewports_display_all();
}

}  // namespace

// values must hold as many numbers as get marked: one for a plain slot, two for a pair, three for
// a colour. Slots that are not marked keep each plotter's own value.
int plot_attr_updt(int first, const float *values, int which) {
  if (first < 0 || first >= PLOTTER_ATTRIBUTES || !values) return 0;
  float newv[PLOTTER_ATTRIBUTES] = {};
  int flags[PLOTTER_ATTRIBUTES] = {};
  auto mark = [&](int slot, int n) {
    for (int i = 0; i < n; i++) {
      newv[slot + i] = values[i];
      flags[slot + i] = 1;
    }
  };
  // Either legend coordinate marks the pair from X on, so values[0] is X even when first names Y.
  // Origin and size are also set as pairs, but only with fewer than two working plotters; with
  // more, just the one slot changes and each plotter keeps its other coordinate.
  if (first == PLT_LEGEND_ORIGIN_X || first == PLT_LEGEND_ORIGIN_Y) mark(PLT_LEGEND_ORIGIN_X, 2);
  else if (first == PLT_AXIS_X_MIN || first == PLT_AXIS_Y_MIN) mark(first, 2);
  else if (first >= PLT_ORIGIN_X && first <= PLT_HEIGHT && Plot_wrking_plotcnt < 2)
    mark(first <= PLT_ORIGIN_Y ? PLT_ORIGIN_X : PLT_WIDTH, 2);
  else if (is_colour_first(first)) mark(first, 3);
  else mark(first, 1);

  // Checked before any target is written, so a refused value changes no plotter.
  if (plot_checkvalues(newv, flags) != 1) {
    refill(which);
    return 0;
  }
  const int plot_cat = cmd_find_category("plot:");
  for (int k = 0; k < target_count(); k++) {
    float a[PLOTTER_ATTRIBUTES];
    const int target = target_at(k);
    if (plot_attributes(target, a, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0) != 1)
      continue;
    // The first target is merged by cmd_setrec_at, the others by the plain loop, so one edit of
    // several plotters passes through the command layer once. Without a "plot:" category the first
    // is merged by the loop too.
    if (k == 0 && plot_cat >= 0) {
      cmd_setrec_at(a, newv, PLOTTER_ATTRIBUTES, plot_cat, flags, 1);
    } else {
      for (int s = 0; s < PLOTTER_ATTRIBUTES; s++)
        if (flags[s]) a[s] = newv[s];
    }
    plot_attributes(target, a, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 1);
  }
  notify_default_edit();
  refill(which);
  viewports_display_all();
  return 1;
}

// Null counts as an empty text and so clears the title.
int plot_titleattr_updt(const char *text) {
  apply_text(1, text ? text : "", "plot_title");
  return 1;
}

// Axis 1 is Y; any other value means X.
int plot_axistitleattr_updt(const char *text, int axis) {
  apply_text(axis == 1 ? 3 : 2, text ? text : "", axis == 1 ? "axis_y_title" : "axis_x_title");
  return 1;
}

// The length test refuses a format that apply_text would otherwise cut, since the cut could fall
// inside the conversion that was just checked.
int plot_axislblformatattr_updt(const char *format, int axis) {
  // A label format is handed to printf with one value: anything but one
  // floating conversion would read a missing argument or write memory.
  if (!format || !format[0] || strlen(format) >= PLOTTER_FORMAT ||
      !plot_label_format_ok(format)) {
    disperr("plot: Bad format.");
    refill(PLOT_REFILL_AXIS);
    return 0;
  }
  apply_text(axis == 1 ? 5 : 4, format,
             axis == 1 ? "axis_y_labelformat" : "axis_x_labelformat");
  return 1;
}

int plot_curveattr_updt(int first, const float *values) {
  if (first < 0 || first >= QUERY_DISPLAY_ATTRIBUTES || !values) return 0;
  float newv[QUERY_DISPLAY_ATTRIBUTES] = {};
  int flags[QUERY_DISPLAY_ATTRIBUTES] = {};
  // The colour is the one curve attribute that takes three values.
  const int n = first == QD_RGB ? 3 : 1;
  for (int i = 0; i < n; i++) {
    newv[first + i] = values[i];
    flags[first + i] = 1;
  }
  plot_curvecheckvalues();
  const int curve_cat = cmd_find_category("curve:");
  const int count = Plot_wrking_curvecnt > 0 ? Plot_wrking_curvecnt : 1;
  // A flag instead of k == 0, because a working curve that no longer exists is skipped and the
  // first one still present has to take its place.
  bool recorded = false;
  for (int k = 0; k < count; k++) {
    const int target = Plot_wrking_curvecnt > 0 ? Plot_wrking_curveids[k] : -1;
    if (target >= 0 && !query_at(target)) continue;
    float a[QUERY_DISPLAY_ATTRIBUTES];
    query_display_attribute(target, a, 0);
    if (!recorded && curve_cat >= 0) {
      cmd_setrec_at(a, newv, QUERY_DISPLAY_ATTRIBUTES, curve_cat, flags, 1);
      recorded = true;
    } else {
      for (int s = 0; s < QUERY_DISPLAY_ATTRIBUTES; s++)
        if (flags[s]) a[s] = newv[s];
    }
    query_display_attribute(target, a, 1);
  }
  if (Plot_dialog_calls.curve_refill) Plot_dialog_calls.curve_refill();
  viewports_display_all();
  return 1;
}

// A zero leaves the setting alone; it does not turn the notice back on.
void plot_defedit_mesgok(int dont_notify) {
  if (dont_notify) Default_plotedit_notify = 0;
}

int plot_generic_visible() {
  float a[PLOTTER_ATTRIBUTES];
  const int target = Plot_wrking_plotcnt > 0 ? Plot_wrking_plotids[0] : -1;
  // Falls back to the defaults when the first working plotter cannot be read, so that a is filled
  // before its visible flag is taken.
  if (plot_attributes(target, a, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0) != 1)
    plot_attributes(-1, a, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
  return (int)a[PLT_VISIBLE];
}

// -1 means the row is out of range or has no format; 0 means the row's format was refused.
int plot_axisformat_choose(int entry, int axis) {
  if (entry < 0 || entry >= NUMBER_FORMAT_ROWS || !Number_formats[entry].format[0]) return -1;
  return plot_axislblformatattr_updt(Number_formats[entry].format, axis);
}

// Changes the table row first and then applies what the row holds, so the plotters follow the
// table; a failed change stops before any plotter is touched.
int plot_axisformat_modify(int entry, const char *format, int axis) {
  if (numformat_modify_format(entry, format ? format : "", 0) == -1) return -1;
  return plot_axisformat_choose(entry, axis);
}
