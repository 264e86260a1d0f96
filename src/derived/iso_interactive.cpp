// The interactive-isosurface controls (see iso_interactive.h).
#include "derived/iso_interactive.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/real_text.h"
#include "base/screen.h"
#include "client/command_dlog.h"
#include "derived/derived_road.h"
#include "derived/iso.h"
#include "derived/iso_realtime.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "parts/attribute.h"
#include "parts/modatr.h"
#include "parts/part_apply.h"
#include "parts/part_record.h"

// Entry 0 belongs to the main panel and entry 1 to the part editor. The functions below change
// this state and then call the show hook to bring the window into line.
Iso_interactive_controls_rec Iso_interactive_controls[2];
Iso_interactive_hooks Iso_interactive_calls = {};
// Set by the first slider movement and cleared on release, so that the manual surfaces are started
// once per drag.
int Iso_interactive_initflg = 0;
// Indexed by mode. The words go into recorded "isos: interactive_type" lines, so they must match
// the option table that reads those lines back.
const char *const Iso_interactive_words[4] = {"off", "manual", "auto", "auto_cycle"};

namespace {

int Note_written = 0;  // the isovolume note goes out once a run

Iso_interactive_controls_rec &ctl(int target) { return Iso_interactive_controls[target ? 1 : 0]; }

void show(int target) {
  if (Iso_interactive_calls.show) Iso_interactive_calls.show(target ? 1 : 0);
}

void redraw_all() {
  if (Iso_interactive_calls.redraw) Iso_interactive_calls.redraw();
}

// Four decimals are kept, so 0.123456 becomes 1.2346e-01. A field read back later yields the
// rounded number.
std::string number_text(float v) {
  char buf[32];
  snprintf(buf, sizeof buf, "%.4e", v);
  return buf;
}

// The slider position of part n: 100 times its location, whole, in -100..100.
int slider_of(int n) {
  // The cast drops the fraction toward zero: a location of 0.257 gives 25 and -0.257 gives -25.
  return std::clamp((int)(iso_realtime_slider_location(n) * 100), -100, 100);
}

bool is_defaults(const int *numbers, int count) {
  return count > 0 && numbers && numbers[0] == -1;
}

// The field as a number: a non-number reads as 0.
float field_value(const std::string &text) { return (float)atof(text.c_str()); }

void record(const char *line) {
  if (Recrdr == 1) cmdrec(line);
}

void record_selection(const int *numbers, int count, int source) {
  if (Recrdr == 1) part_rec_selparts(CMD_CAT_PART, count, numbers, source);
}

// The value field of target shows the iso value the first of the parts
// now holds (made permanent), when it is a part.
void show_held_value(int target, const int *numbers, int count) {
  // A group is expanded first, so the value comes from its first member. Call this after the parts
  // are modified, or the field shows the old value.
  const std::vector<int> list = derived_expand(count, numbers);
  const Part_rec *p = list.empty() ? nullptr : part_by_number(list[0]);
  if (p && p->attributes) ctl(target).value = number_text(p->attributes[ISO_SLOT_VALUE]);
}

// The sensitivities that go with a mode: Off all off, Manual all on, the
// automatic modes all but the slider.
void sens_by_mode(int target, int mode) {
  if (mode == 0) iso_interactive_sens(target, 0, 0, 0);
  else if (mode == 1) iso_interactive_sens(target, 1, 1, 1);
  else iso_interactive_sens(target, 1, 0, 1);
}

}  // namespace

void iso_interactive_sens(int target, int range, int slider, int delta) {
  Iso_interactive_controls_rec &c = ctl(target);
  c.range_sensitive = range;
  c.slider_sensitive = slider;
  c.delta_sensitive = delta;
  show(target);
}

// Fills one set of controls from the selection. Since iso_interactive_sens also shows the
// controls, it is called after the other fields are set.
void iso_interactive_init(int target, const int *numbers, int count) {
  Iso_interactive_controls_rec &c = ctl(target);
  // The value field keeps what the part's settings put there until an
  // interactive change moves the value.
  c.value.clear();
  std::vector<int> list = derived_expand(count, numbers);
  // Defaults are put back as {-1}, whatever the expansion made of them, because the test further
  // down looks for that entry.
  if (is_defaults(numbers, count)) list.assign(1, -1);
  // One isovolume disables the controls for the whole selection. With parts 12, 15 and 18, where
  // 15 is a volume, the list shrinks to {15}, which the size test below then recognises.
  for (size_t k = 0; k < list.size(); k++) {
    const Part_rec *p = part_by_number(list[k]);
    if (p && our_rint(p->attributes[ISO_SLOT_TYPE]) != 0) {
      if (!Note_written) caddtxt("***NOTE: Isovolumes cannot be interactive.");
      Note_written = 1;
      list.assign(1, list[k]);
      break;
    }
  }
  const bool volume = list.size() == 1 && part_by_number(list[0]) &&
                      our_rint(part_by_number(list[0])->attributes[ISO_SLOT_TYPE]) != 0;
  if (volume || (!list.empty() && list[0] == -1)) {
    c.menu_sensitive = 0;
    iso_interactive_sens(target, 0, 0, 0);
    return;
  }
  c.menu_sensitive = 1;
  int mode = 0;
  float mn = 0, mx = 0, delta = 0;
  // Selector 0 with a final 0 only reads. Any result but 1 means there is no range to show, and
  // the fields are blanked.
  if (iso_realtime_attributes(list.data(), (int)list.size(), &mode, &mn, &mx, &delta, 0, 0) == 1) {
    c.min = number_text(mn);
    c.max = number_text(mx);
  } else {
    c.min.clear();
    c.max.clear();
  }
  if (list.size() == 1) {
    c.delta = number_text(delta);
    c.mode = std::max(mode, 0);
    c.slider = slider_of(list[0]);
    // Every mode but manual is treated as automatic here, Off included: range and delta stay open
    // for setting up, and just the slider is locked. Choosing Off in iso_interactive_chng locks
    // all three.
    sens_by_mode(target, c.mode == 1 ? 1 : 2);
  } else {
    c.delta.clear();
    c.mode = 0;
    c.slider = 0;
    iso_interactive_sens(target, 0, 0, 1);
  }
}

// Changes the mode of the selected parts, and when switching off makes the value an automatic
// surface had reached permanent. With no parts, or with the defaults, only the controls change.
void iso_interactive_chng(int target, int mode, const int *numbers, int count, int source) {
  Iso_interactive_controls_rec &c = ctl(target);
  c.mode = mode;
  sens_by_mode(target, mode);
  if (count <= 0 || !numbers || is_defaults(numbers, count)) return;
  set_working_cursor("**Working...**");
  const std::vector<int> list = derived_expand(count, numbers);
  std::vector<int> automatic;
  // Automatic parts must be picked out before the mode is set to 0, as their mode could not be
  // told afterwards. Manual parts are not collected, because releasing the slider already stored
  // their value.
  if (mode == 0) {
    for (int n : list) {
      int m = 0;
      float mn, mx, d;
      if (iso_realtime_attributes(&n, 1, &m, &mn, &mx, &d, 0, 0) == 1 && (m == 2 || m == 3))
        automatic.push_back(n);
    }
    if (automatic.size() == 1) c.value = number_text(get_iso_realtime_value(automatic[0]));
  }
  int m = mode;
  float unused = 0;
  const int r = iso_realtime_attributes(list.data(), (int)list.size(), &m, &unused, &unused,
                                        &unused, 1, 1);
  // On failure the controls fall back to Off, and nothing is recorded.
  if (r != 1) {
    disperr(r == -2 ? "Must turn off interactive clips before doing interactive iso surfaces."
                    : "Problem starting realtime iso surfaces.");
    c.mode = 0;
    sens_by_mode(target, 0);
    unset_working_cursor();
    return;
  }
  if (mode == 0)
    for (int n : list) end_iso_realtime(n);
  if (list.size() == 1) c.slider = slider_of(list[0]);
  if (Recrdr == 1) {
    record_selection(numbers, count, source);
    char line[64];
    // The mask keeps the index within the four words.
    snprintf(line, sizeof line, "isos: interactive_type %s", Iso_interactive_words[mode & 3]);
    record(line);
  }
  // This follows the recording of "off", so the recorded lines carry the mode change first and the
  // value changes after it.
  if (mode == 0 && !automatic.empty()) {
    iso_interupdate_partvalues(automatic.data(), (int)automatic.size(), numbers, count, source);
    show_held_value(target, numbers, count);
  }
  show(target);
  redraw_all();
  unset_working_cursor();
}

// The first movement of a drag starts the manual surfaces; later ones just move them. Position 37
// becomes location 0.37. The value field follows for a single part that is no group.
void iso_interslider_movmnt(int target, int position, const int *numbers, int count) {
  Iso_interactive_controls_rec &c = ctl(target);
  if (!Iso_interactive_initflg) {
    start_all_manual_iso_realtime(count, numbers);
    Iso_interactive_initflg = 1;
  }
  c.slider = position;
  iso_realtime_change_value((float)position / 100);
  const Part_rec *p = count == 1 && numbers ? part_by_number(numbers[0]) : nullptr;
  if (p && !p->group) c.value = number_text(get_iso_realtime_value(numbers[0]));
  show(target);
}

// Ends a drag. The flag and the manual surfaces are reset before the selection is tested, so the
// drag is closed even if no part is left to update.
void iso_interslider_changed(int target, const int *numbers, int count, int source) {
  Iso_interactive_initflg = 0;
  end_all_manual_iso_realtime();
  if (count > 1) {
    ctl(target).slider = 0;
    show(target);
  }
  if (count <= 0 || !numbers || is_defaults(numbers, count)) {
    disperr("No parts selected anymore. Interactive Iso Parts out of date.");
    return;
  }
  iso_interupdate_partvalues(numbers, count, numbers, count, source);
  show_held_value(target, numbers, count);
  show(target);
  redraw_all();
}

void iso_intersliderrange_chng(int target, const int *numbers, int count, int source) {
  Iso_interactive_controls_rec &c = ctl(target);
  const bool has_min = !c.min.empty(), has_max = !c.max.empty();
  float mn = 0, mx = 0;
  // The text is parsed and written back in standard form, so a non-number turns into 0.0000e+00.
  // An empty field stays empty and leaves that end of the range alone.
  if (has_min) c.min = number_text(mn = field_value(c.min));
  if (has_max) c.max = number_text(mx = field_value(c.max));
  // The selector is 2 for both ends, 3 for the minimum alone and 4 for the maximum alone; with
  // both fields empty there is nothing to do.
  const int which = has_min && has_max ? 2 : has_min ? 3 : has_max ? 4 : 0;
  if (which == 0) return;
  int unused_mode = 0;
  float unused = 0;
  iso_realtime_attributes(numbers, count, &unused_mode, &mn, &mx, &unused, which, 1);
  // The slider is read again because its position is relative to the range just changed.
  if (count == 1 && numbers) c.slider = slider_of(numbers[0]);
  show(target);
  if (Recrdr != 1) return;
  record_selection(numbers, count, source);
  char line[64];
  if (has_min) {
    snprintf(line, sizeof line, "isos: interactive_rangemin %s", real_text(mn, "%f").c);
    record(line);
  }
  if (has_max) {
    snprintf(line, sizeof line, "isos: interactive_rangemax %s", real_text(mx, "%f").c);
    record(line);
  }
}

void iso_interautodelta_chng(int target, const int *numbers, int count, int source) {
  Iso_interactive_controls_rec &c = ctl(target);
  float delta = field_value(c.delta);
  c.delta = number_text(delta);
  int unused_mode = 0;
  float unused = 0;
  // Selector 5 sets the delta; the other pointers are only fillers.
  iso_realtime_attributes(numbers, count, &unused_mode, &unused, &unused, &delta, 5, 1);
  show(target);
  if (Recrdr != 1) return;
  record_selection(numbers, count, source);
  char line[64];
  snprintf(line, sizeof line, "isos: interactive_auto_delta %s", real_text(delta, "%f").c);
  record(line);
}

// Writes the interactive value of each part into slot 52 and remakes the part through modatr. The
// selection arguments are not used; recording goes by single parts, since each may hold a
// different value.
void iso_interupdate_partvalues(const int *update, int update_count, const int *, int,
                                int source) {
  set_working_cursor("**Updating Parts**");
  for (int n : derived_expand(update_count, update)) {
    float a[PART_ATTR_SLOTS];
    char name[PART_NAME_TEXT];
    char *creation = nullptr;
    if (part_attributes(n, 0, a, nullptr, name, &creation, 0) < 0) continue;
    const float value = get_iso_realtime_value(n);
    a[ISO_SLOT_VALUE] = value;
    const int r = modatr(n, a, name, creation);
    // The creation text from part_attributes is owned here and freed before the result is tested,
    // so both outcomes release it. One failed part does not stop the rest.
    free(creation);
    if (r < 0) {
      disperr("Error modifying Isosurface attributes after\nmanual interactive modifications.");
      continue;
    }
    if (Recrdr != 1) continue;
    // Each part records its own selection, even under an unchanged source.
    part_rec_selparts(CMD_CAT_PART, 0, nullptr, -1);
    part_rec_selparts(CMD_CAT_PART, 1, &n, source);
    char line[64];
    // The value line is bracketed by modify_begin and modify_end so that it changes the part
    // selected just before it.
    record("part: modify_begin");
    snprintf(line, sizeof line, "isos: value %s", real_text(value, "%f").c);
    record(line);
    record("part: modify_end");
  }
  // The recorder forgets the last single part, so the next selection is written out in full.
  part_rec_selparts(CMD_CAT_PART, 0, nullptr, -1);
  unset_working_cursor();
}

// Only the value fields are updated, each from the first selected part, and only if that part has
// an interactive record.
void iso_intervalue_refresh() {
  Iso_interactive_controls_rec &editor = ctl(1), &panel = ctl(0);
  const bool editor_up = Iso_interactive_calls.editor_shows_iso && Iso_interactive_calls.editor_shows_iso();
  if (editor_up && Part_wrking_cnt > 0 && Part_wrking_extnumber &&
      Part_wrking_extnumber[0] != -1 && iso_realtime_record(Part_wrking_extnumber[0])) {
    editor.value = number_text(get_iso_realtime_value(Part_wrking_extnumber[0]));
    show(1);
  }
  int count = 0, *numbers = nullptr;
  // The selection is fetched only while the panel is up. Its list is owned here; numbers stays
  // null otherwise, which free accepts.
  if (panel.built && panel.managed && Iso_interactive_calls.main_selection &&
      Iso_interactive_calls.main_selection(&count, &numbers) == 1 && count > 0 &&
      iso_realtime_record(numbers[0])) {
    panel.value = number_text(get_iso_realtime_value(numbers[0]));
    show(0);
  }
  free(numbers);
}

void iso_interactive_timechangeinit() {
  // The ranges have to follow the new time first, because the refill below reads them.
  init_realtime_isos_after_tchange();
  if (Iso_interactive_calls.editor_shows_iso && Iso_interactive_calls.editor_shows_iso())
    iso_interactive_init(1, Part_wrking_extnumber, Part_wrking_cnt);
}

// Must equal the number of entries in Iso_interactive_words.
int iso_interactmenu_size() { return 4; }
