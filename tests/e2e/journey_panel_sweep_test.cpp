// Every quick panel and detail-editor section as a person meets them, for
// each kind of part and each tool a clip is made with, at 1280 x 1024 and
// at 1024 x 768 with -smallscreen: the part made by command lines with
// values that are not the defaults, picked in the main part list with the
// real pointer; its feature's icon clicked (its quick panel); then Edit >
// Part Feature Detail Editors > Selected Part Type... and the part clicked
// in the editor's own list (its section), the editor closed.  Each window
// is read from the screen's widgets: each field scrolled into sight with
// the pointer where its area scrolls (a list: its selected row), the value
// it shows against the value the lines gave, every field that holds a
// number showing the whole of it inside the field on the screen (its
// letters found among the screen's pixels in the field's font and text
// colour), the row each option menu and
// list shows chosen, the fields shown for the part's type, and every
// control that is greyed, which must be one the part has no use for (a
// copy: its whole quick panel).  Every part kind of the part table and
// every clip tool of the "clip: tool" keyword has a row, so that one added
// later without one fails the walk.  The rows are walked in four tests:
// the derived kinds, the clip tools and the parts shown as model parts
// (measured particles, an extract, a cut) on the mixed model, the kinds
// that need a structured model (an IJK clip, a part of iblanked cells, a
// zone as the loader built it and one with a narrowed range) on three
// PLOT3D zones.  With QPANEL_SWEEP_DUMP set each
// window's controls are listed on standard error, for writing a row.
#include <gtest/gtest.h>

#include <Xm/List.h>
#include <Xm/RowColumn.h>
#include <Xm/Scale.h>
#include <Xm/ScrolledW.h>
#include <Xm/TextF.h>
#include <Xm/Text.h>
#include <Xm/ToggleB.h>
#include <Xm/ToggleBG.h>
#include <Xm/PushB.h>
#include <Xm/PushBG.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "app/ui/detail_editor.h"
#include "app/ui/feature_icons.h"
#include "app/ui/part_list.h"
#include "derived/clip.h"
#include "derived/clip_cmds.h"
#include "derived/ui/clip_panel.h"
#include "derived/ui/clip_section.h"
#include "journey_geom.h"
#include "model_window_test.h"
#include "pointer_acts.h"
#include "xtest_pointer.h"
#include "model/part_table.h"
#include "parts/ui/part_detedit_windep.h"
#include "ui/general_windep.h"
#include "window_survey.h"
#include "xm_lists.h"

namespace {

// The walks the rows are split into, each a test of its own: the part kinds
// and the clip tools on the mixed model, the kinds that need a structured
// model on three PLOT3D zones.
enum class Walk { kinds, clip_tools, model_parts, structured };

class JourneyPanelSweep : public qtest::JourneyModelRoad {
 protected:
  void walk(Walk which);
};

// What a window must show: for each widget (found by the end of its name)
// the text it shows; a text field's number is read as a number.  Toggles
// show "on" or "off", option menus their chosen row, lists their selected
// rows joined by "|".
struct Shows {
  const char *name;
  const char *text;
};

struct Window_check {
  std::vector<Shows> shows;
  std::vector<const char *> may_be_grey;  // ends of names of controls greyed for this part
  std::vector<const char *> hidden;       // ends of names that must not show
  bool all_grey = false;                  // a copy: every control greyed
  // The editor's Model section: the nine node range fields (rows I, J, K of
  // From, To, Step) then the six Min, Max fields, as text; empty: not read.
  // A range field that shows no number must be greyed, one that does not.
  std::vector<std::string> ranges = {};
};

struct Kind_row {
  int type;                        // Part_type_code of the part made
  const char *kind;
  std::vector<std::string> lines;  // make the part (on the parts of the lines' selection)
  const char *name;                // the part's name in the lists; null: the part made last
  int feature;                     // quick panel; -1 none
  Window_check panel;
  Window_check editor;
  std::vector<std::string> before_panel_reads;  // list rows to click in the panel first
  const char *not_walked;          // why the row is left out; null walked
  Walk walk = Walk::kinds;         // the walk (and model) the row belongs to
  // Made from the Edit menu (this path under Part) with the parent row
  // clicked in the main list, after the lines.
  const char *parent = nullptr;
  std::vector<std::string> by_menu = {};
};

bool ends_with(const std::string &s, const std::string &tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The first showing widget under root whose name ends in tail.
Widget named(Widget root, const std::string &tail) {
  const std::vector<Widget> found = qtest::showing_widgets(
      root, [&](Widget w) { return ends_with(XtName(w), tail) && (XmIsTextField(w) || XmIsText(w) ||
                                                                  XmIsToggleButton(w) || XmIsToggleButtonGadget(w) ||
                                                                  XmIsList(w) || XmIsRowColumn(w)); });
  return found.empty() ? nullptr : found[0];
}

bool is_option_menu(Widget w) {
  if (!XmIsRowColumn(w)) return false;
  unsigned char type = 0;
  XtVaGetValues(w, XmNrowColumnType, &type, nullptr);
  return type == XmMENU_OPTION;
}

// What a person reads off w.
std::string shown_text(Widget w) {
  if (XmIsTextField(w) || XmIsText(w)) {
    // What a person reads: blanks around the text do not show.
    std::string t = qtest::field_text(w);
    t.erase(0, t.find_first_not_of(' '));
    t.erase(t.find_last_not_of(' ') + 1);
    return t;
  }
  if (XmIsToggleButton(w) || XmIsToggleButtonGadget(w)) return XmToggleButtonGetState(w) ? "on" : "off";
  if (XmIsList(w)) {
    int *pos = nullptr, n = 0;
    XmListGetSelectedPos(w, &pos, &n);
    const auto items = qtest::xm_list_items(w);
    std::string s;
    for (int i = 0; i < n; i++) s += (i ? "|" : "") + items[pos[i] - 1];
    XtFree((char *)pos);
    return s;
  }
  if (is_option_menu(w)) {
    Widget h = nullptr;
    XtVaGetValues(w, XmNmenuHistory, &h, nullptr);
    return h ? qtest::xm_label_text(h) : "";
  }
  return "";
}

bool same_shown(const std::string &got, const std::string &want) {
  char *e1 = nullptr, *e2 = nullptr;
  const double g = strtod(got.c_str(), &e1), w = strtod(want.c_str(), &e2);
  if (!want.empty() && *e2 == '\0' && e1 != got.c_str() && *e1 == '\0')
    return std::fabs(g - w) <= 1e-4 * std::max(1.0, std::fabs(w));
  return got == want;
}

// The controls a person works under root: fields, toggles, buttons, lists,
// option menus and sliders.
std::vector<Widget> controls(Widget root) {
  return qtest::showing_widgets(root, [](Widget w) {
    return XmIsTextField(w) || XmIsText(w) || XmIsToggleButton(w) || XmIsToggleButtonGadget(w) ||
           XmIsPushButton(w) || XmIsPushButtonGadget(w) || XmIsList(w) || XmIsScale(w) ||
           is_option_menu(w);
  });
}

// What a person reads of w: a list's first selected row, else all of w.
qtest::WidgetBox read_box(Widget w) {
  qtest::WidgetBox box = qtest::widget_box(w);
  int *pos = nullptr, n = 0;
  if (XmIsList(w) && XmListGetSelectedPos(w, &pos, &n) && n > 0) {
    Position x = 0, y = 0, rx = 0, ry = 0;
    Dimension rw = 0, rh = 0;
    if (XmListPosToBounds(w, pos[0], &x, &y, &rw, &rh)) {
      XtTranslateCoords(w, x, y, &rx, &ry);
      box = {rx, ry, rw, rh};
    }
  }
  XtFree((char *)pos);
  return box;
}

// What w shows (a list: its first selected row) brought into sight in each
// scrolled area that holds it, as a person does: the vertical scroll bar's
// thumb taken with the pointer and dragged in one move as far as brings
// the middle of w to the middle of the area (as far as the bar goes), and
// the scroll it makes handled; then, should the thumb's pixels have left it
// short, clicks in the trough above or below the thumb while w is a page
// or more away, then on its arrow, until the whole of its height lies
// inside the area's clip window or a step carries it out on the other
// side; then the same with the horizontal bar for its width, as far as the
// bar goes.  One drag however far w lies: each click is a program run, a
// second on a loaded machine, and a quick panel's option menu about as
// wide as the area was carried to and fro by a hundred arrow steps.  False
// when its height does not come into sight.
bool scrolled_into_sight(Widget w) {
  for (Widget a = XtParent(w); a && !XtIsShell(a); a = XtParent(a)) {
    if (!XmIsScrolledWindow(a)) continue;
    Widget clip = nullptr, bars[2] = {nullptr, nullptr};
    unsigned char policy = XmAPPLICATION_DEFINED;
    XtVaGetValues(a, XmNclipWindow, &clip, XmNverticalScrollBar, &bars[0], XmNhorizontalScrollBar, &bars[1],
                  XmNscrollingPolicy, &policy, nullptr);
    // Down the vertical bar, then across the horizontal one: a box's place
    // and length along the bar, and the bar's thickness (its arrows are as
    // long as it is thick).
    for (int across = 0; across < 2; across++) {
      Widget bar = bars[across];
      if (!clip || !bar || !XtIsManaged(bar)) continue;
      const auto at = [across](const qtest::WidgetBox &b) { return across ? b.x : b.y; };
      const auto len = [across](const qtest::WidgetBox &b) { return across ? b.w : b.h; };
      const auto thick = [across](const qtest::WidgetBox &b) { return across ? b.h : b.w; };
      // The area scrolls its work area by the bar's value in pixels (an
      // area that scrolls by itself): the drag is worked out in them.
      bool dragged = policy != XmAUTOMATIC;
      // The side w stood out on at the last step (1 before the area, 2
      // beyond it): a step that moves it out on the other side found no
      // place among the bar's steps that holds it whole (a box about as
      // wide as the area, which arrow steps would carry to and fro).
      int stood_out = 0;
      for (int k = 0; k < 100; k++) {
        const qtest::WidgetBox in = read_box(w), view = qtest::widget_box(clip);
        const int up = at(in) < at(view), down = at(in) + len(in) > at(view) + len(view);
        if (!up && !down) break;
        if (up && down) {
          if (across) break;  // wider than the area: as much of it as can show
          return false;       // taller than the area
        }
        // As wide as the area or wider, dragged to its middle: as much of
        // it as can show.
        if (across && dragged && len(in) >= len(view)) break;
        if (stood_out && stood_out != (up ? 1 : 2)) break;
        const qtest::WidgetBox b = qtest::widget_box(bar);
        int value = 0, max = 0, size = 0, min = 0;
        XtVaGetValues(bar, XmNvalue, &value, XmNmaximum, &max, XmNminimum, &min, XmNsliderSize, &size, nullptr);
        if ((up && value <= min) || (down && value + size >= max)) {
          if (across) break;  // as far across as it goes
          return false;
        }
        // A page at a time while the widget is a page or more away, then an
        // arrow's step.
        int page = 0;
        XtVaGetValues(bar, XmNpageIncrement, &page, nullptr);
        const int away = up ? at(view) - at(in) : at(in) + len(in) - at(view) - len(view);
        // The trough lies between the arrows.
        const int trough = len(b) - 2 * thick(b);
        const int top = thick(b) + (int)((long)trough * (value - min) / std::max(1, max - min));
        const int bottom = thick(b) + (int)((long)trough * (value + size - min) / std::max(1, max - min));
        if (!dragged) {
          dragged = true;
          const int shift = at(in) + len(in) / 2 - at(view) - len(view) / 2;
          const int to = std::max(min, std::min(max - size, value + shift));
          const int pixels = (int)((long)(to - value) * (trough - (bottom - top)) / std::max(1, max - min - size));
          if (pixels != 0) {
            const int from = (top + bottom) / 2;
            const auto place = [&](int along) {
              return across ? std::vector<std::string>{std::to_string(b.x + along), std::to_string(b.y + b.h / 2)}
                            : std::vector<std::string>{std::to_string(b.x + b.w / 2), std::to_string(b.y + along)};
            };
            std::vector<std::string> drag = {"mousemove", "--sync"};
            for (const std::string &c : place(from)) drag.push_back(c);
            drag.insert(drag.end(), {"mousedown", "1", "mousemove", "--sync"});
            for (const std::string &c : place(from + pixels)) drag.push_back(c);
            drag.insert(drag.end(), {"mouseup", "1"});
            if (!qtest::xdotool(drag)) return false;
            // The press, the move and the release handled: the area has
            // moved its work area as far as the bar's new value says.
            if (!qtest::events_and_timers_handled()) return false;
            continue;
          }
        }
        stood_out = up ? 1 : 2;
        const bool paged = away >= page && (up ? top - thick(b) > 6 : len(b) - thick(b) - bottom > 6);
        const int along = paged ? (up ? top - 3 : bottom + 3) : (up ? thick(b) / 2 : len(b) - thick(b) / 2);
        const int x = across ? b.x + along : b.x + b.w / 2, y = across ? b.y + b.h / 2 : b.y + along;
        if (!qtest::xdotool({"mousemove", "--sync", std::to_string(x), std::to_string(y), "click", "1"}))
          return false;
        qtest::JourneyTest::settle();
      }
      const qtest::WidgetBox in = read_box(w), view = qtest::widget_box(clip);
      if (!across && (at(in) < at(view) || at(in) + len(in) > at(view) + len(view))) return false;
    }
  }
  return true;
}

void check_window(const char *what, Widget root, const Window_check &c) {
  SCOPED_TRACE(what);
  if (getenv("QPANEL_SWEEP_DUMP"))
    for (Widget w : controls(root))
      fprintf(stderr, "[%s] %s %s \"%s%s\"\n", what, XtIsSensitive(w) ? "   " : "grey",
              XtName(w), shown_text(w).c_str(), qtest::xm_label_text(w).c_str());
  for (const Shows &s : c.shows) {
    Widget w = named(root, s.name);
    if (!w) {
      ADD_FAILURE() << s.name << " does not show";
      continue;
    }
    EXPECT_TRUE(scrolled_into_sight(w)) << s.name << " cannot be scrolled into sight";
    const std::string got = shown_text(w);
    EXPECT_TRUE(same_shown(got, s.text)) << s.name << " shows \"" << got << "\" where the part holds \"" << s.text << "\"";
  }
  for (const char *h : c.hidden)
    EXPECT_EQ(named(root, h), nullptr) << h << " shows for a part that has no use for it";
  // Every field that holds a number shows the whole of it on the screen,
  // its digits inside the field (read from the screen's pixels: the
  // number's letters in the field's font and text colour).
  for (Widget f : qtest::showing_widgets(root, [](Widget w) { return XmIsTextField(w) || XmIsText(w); })) {
    const std::string t = shown_text(f);
    char *end = nullptr;
    strtod(t.c_str(), &end);
    if (t.empty() || *end != '\0') continue;
    EXPECT_TRUE(scrolled_into_sight(f)) << qtest::widget_path(f, root) << " cannot be scrolled into sight";
    EXPECT_TRUE(qtest::field_shows_its_text(f)) << qtest::widget_path(f, root) << " holds \"" << qtest::field_text(f)
                                                << "\" but the screen shows no whole " << t << " in it";
  }
  if (!c.ranges.empty()) {
    std::vector<Widget> fields;
    for (auto &row : Pattr_createstftstep_text) fields.insert(fields.end(), row, row + 3);
    for (auto &row : Pattr_createstminmax_text) fields.insert(fields.end(), row, row + 2);
    ASSERT_EQ(c.ranges.size(), fields.size());
    for (size_t k = 0; k < fields.size(); k++) {
      const char *what = k < 9 ? "From/To/Step" : "Min/Max";
      const char axis[2] = {"IJK"[k < 9 ? k / 3 : (k - 9) / 2], 0};
      Widget f = fields[k];
      if (!f || qtest::showing_widgets(root, [f](Widget w) { return w == f; }).empty()) {
        ADD_FAILURE() << "the Model section's " << what << " field of " << axis[0] << " does not show";
        continue;
      }
      EXPECT_TRUE(scrolled_into_sight(f)) << "the Model section's " << what << " field of " << axis[0]
                                          << " cannot be scrolled into sight";
      const std::string got = shown_text(f);
      EXPECT_TRUE(same_shown(got, c.ranges[k])) << "the Model section's " << what << " field " << k % 3 + 1
          << " of " << axis[0] << " shows \"" << got << "\" where the part holds \"" << c.ranges[k] << "\"";
      if (k < 9)
        EXPECT_EQ(XtIsSensitive(f) == True, !c.ranges[k].empty())
            << "the Model section's " << what << " field of " << axis[0] << (c.ranges[k].empty() ? " is not greyed" : " is greyed");
    }
  }
  for (Widget w : controls(root)) {
    const std::string name = XtName(w);
    if (XtIsSensitive(w)) {
      EXPECT_FALSE(c.all_grey) << qtest::widget_path(w, root) << " is not greyed for a copy";
      continue;
    }
    if (c.all_grey) continue;
    bool may = false;
    for (const char *m : c.may_be_grey) may = may || name.find(m) != std::string::npos;
    EXPECT_TRUE(may) << qtest::widget_path(w, root) << " (\"" << shown_text(w) << qtest::xm_label_text(w) << "\") is greyed";
  }
}

// The lines as a driver gives them, each "@Name" (names apart by " @")
// standing for the number of the part so named, "$DATA" for the test data.
void lines(const std::vector<std::string> &ls) {
  for (std::string l : ls) {
    for (size_t at = l.find("$DATA"); at != std::string::npos; at = l.find("$DATA"))
      l.replace(at, 5, qtest::test_data());
    for (size_t at = l.find('@'); at != std::string::npos; at = l.find('@')) {
      const size_t end = l.find(" @", at);
      const std::string name = l.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
      int number = -1;
      for (int i = 0; i < Num_p_loaded; i++)
        if (name == parts[i]->name) number = parts[i]->number;
      ASSERT_GT(number, 0) << l;
      l.replace(at, name.size() + 1, std::to_string(number));
    }
    ASSERT_TRUE(qtest::run_as_driven(l)) << l;
  }
}

std::vector<std::string> on(const std::string &numbers, std::vector<std::string> l) {
  l.insert(l.begin(), {"part: select_begin", " " + numbers, "part: select_end"});
  return l;
}

// Greyed in every part's editor until something is changed or where the
// kind is made by no parent.
const std::vector<const char *> Editor_grey = {"PartsUpdate", "PartsUpdtParent"};

std::vector<const char *> with(std::vector<const char *> a, const std::vector<const char *> &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Greyed for a clip by a tool that is typed in, neither moved nor placed
// with the pointer (a revolved 1D part, a general quadric, an XYZ box): the
// interactive toggle, the tool's location and the editor's move steps.
const std::vector<const char *> Not_placed_panel = {"PartIntrClipIntrToggle", "IntrClipToolLoc"};
const std::vector<const char *> Not_placed_editor =
    with(Editor_grey, {"ClpDetEdIntrToggle", "ClpDetEdDeltaxText", "ClpDetEdDeltayText", "ClpDetEdDeltazText"});

// The Model section of a part that is not structured: the section shows,
// its range fields empty and greyed, its Min and Max fields empty.
const std::vector<std::string> Unstructured(15, "");

const std::vector<Kind_row> &kind_rows() {
  static const std::vector<Kind_row> rows = {
      {PART_MODEL, "model",
       on("1", {"part: modify_begin", "part: colorby_rgb 0.2 0.4 0.6", "part: modify_end"}),
       "Hex block", 0,
       {{{"PartIntrClrOptionMenu", "Constant Color"}, {"PartIntrClrRed", "0.2"},
         {"PartIntrClrGrn", "0.4"}, {"PartIntrClrBlu", "0.6"}}},
       {{{"PartAttrDesc", "Hex block"}}, with(Editor_grey, {"PartCreate", "PartDetEdCrStFromToText"}), {}, false,
        Unstructured},
       {}, nullptr},
      {PART_ISOSURFACE, "isosurface",
       on("1", {"isos: begin", "part: description Iso", "isos: variable temperature", "isos: value 3.5",
                "isos: create"}),
       "Iso", 2,
       {{{"PartIntrIsoVarList", "(N) temperature"}, {"PartIntrIsoValTextF", "3.5"},
         {"PartIntrIsoOptionMenu", "Off"}},
        {"PartsIntrIsoScale"}},
       {{{"PartAttrDesc", "Iso"}, {"PartCreateVar", "temperature"},
         {"IsoDetEdCrTypeOptionOptionMenu", "Isosurface"}, {"IsoDetEdCrValTextTextF", "3.5"}},
        with(Editor_grey, {"IsoDetEdCrInt"}),
        {"IsoDetEdCrMinTextTextF", "IsoDetEdCrMaxTextTextF"}},
       {}, nullptr},
      {PART_ISOVOLUME, "isovolume",
       on("1", {"isos: begin", "part: description IsoVol", "isos: variable temperature",
                "isos: type isovolume", "isos: constraint band", "isos: min 2.5", "isos: max 5.5",
                "isos: create"}),
       "IsoVol", -1, {},
       {{{"PartAttrDesc", "IsoVol"}, {"PartCreateVar", "temperature"},
         {"IsoDetEdCrTypeOptionOptionMenu", "Isovolume"}, {"IsoDetEdCrMinTextTextF", "2.5"},
         {"IsoDetEdCrMaxTextTextF", "5.5"}},
        with(Editor_grey, {"IsoDetEdCrInt"}),
        {"IsoDetEdCrValTextTextF"}},
       {}, nullptr},
      {PART_CLIP, "clip plane",
       on("1", {"clip: begin", "part: description ClipPlane", "clip: tool plane",
                "clip: plane 1 1.3 0.01 0.01", "clip: plane 2 1.3 1.99 0.01",
                "clip: plane 3 1.3 1.99 1.99", "clip: create"}),
       "ClipPlane", 4,
       {{{"PartIntrClipOptionMenu", "Plane"}, {"IntrClipDomainOptionMenu", "Intersect"},
         {"PartIntrClipPlnTypOptionMenu", "Mesh"}},
        {"PartIntrClipPlnGrd", "ClpDetEdDeltay"}},
       {{{"PartAttrDesc", "ClipPlane"}, {"ClpDetEdClipTypeOptionMenu", "Plane"},
         {"ClpDetEdClipDomainOptionMenu", "Intersect"}},
        with(Editor_grey, {"ClpDetEdPlaneGrd"})},
       {}, nullptr},
      {PART_CLIP, "clip xyz",
       on("1", {"clip: begin", "part: description ClipXYZ", "clip: tool xyz", "clip: value 1.5",
                "clip: create"}),
       "ClipXYZ", 4,
       {{{"PartIntrClipOptionMenu", "XYZ"}, {"PartIntrClipXYZValueTextF", "1.5"}},
        {"PartIntrClipXYZInt", "PartIntrClipXYZScl", "IntrClipToolLoc"}},
       {{{"PartAttrDesc", "ClipXYZ"}, {"ClpDetEdClipTypeOptionMenu", "XYZ"},
         {"ClpDetEdXYZValueTextF", "1.5"}},
        with(Editor_grey, {"ClpDetEdXYZInt", "ClpDetEdXYZScl"})},
       {}, nullptr},
      {PART_CLIP, "clip cylinder",
       on("1", {"clip: begin", "part: description ClipCyl", "clip: tool cylinder", "clip: radius 0.7",
                "clip: create"}),
       "ClipCyl", 4,
       {{{"PartIntrClipOptionMenu", "Cylinder"}}, {"PartIntrClipIntrToggle"}},
       {{{"PartAttrDesc", "ClipCyl"}, {"ClpDetEdClipTypeOptionMenu", "Cylinder"}}, Editor_grey},
       {}, nullptr},
      {PART_CONTOUR, "contour",
       on("3", {"contour: begin", "part: description Cntr", "contour: variable temperature",
                "contour: subcontours 2", "contour: create"}),
       "Cntr", 1,
       {{{"PartIntrCntrVarList", "(N) temperature"}, {"PartIntrCntrSubcontoursTextF", "2"}}},
       {{{"PartAttrDesc", "Cntr"}, {"PartCreateVar", "temperature"}, {"SubcontoursTextF", "2"}},
        with(Editor_grey, {"CntrDetEdCrVct"})},
       {}, nullptr},
      {PART_ELEVATED, "elevated",
       on("3", {"elevsurf: begin", "part: description Elev", "elevsurf: variable temperature",
                "elevsurf: scale_factor 0.25", "elevsurf: offset 0.5", "elevsurf: sidewall OFF",
                "elevsurf: create"}),
       "Elev", 7,
       {{{"PartIntrESrfVarList", "(N) temperature"}, {"PartIntrESrfSclFctTextF", "0.25"},
         {"PartIntrESrfOffsetTextF", "0.5"}, {"PartIntrESrfSide", "off"}}},
       {{{"PartAttrDesc", "Elev"}, {"PartCreateVar", "temperature"},
         {"ElevDetEdCrSclFctTextF", "0.25"}, {"ElevDetEdCrOffsetTextF", "0.5"},
         {"ElevDetEdCrSide", "off"}},
        Editor_grey},
       {}, nullptr},
      {PART_ARROW, "arrows",
       on("3", {"vctarrow: begin", "part: description Arrows", "vctarrow: variable velocity",
                "vctarrow: scale_factor 0.2", "vctarrow: create"}),
       "Arrows", 5,
       {{{"PartIntrCntrVarList", "(N) velocity"}, {"PartIntrVaroSclFctTextF", "0.2"}}},
       {{{"PartAttrDesc", "Arrows"}, {"PartCreateVar", "velocity"}, {"VaroDetEdCrSclFctTextF", "0.2"}},
        with(Editor_grey, {"VaroDetEdCrTipCol"})},
       {}, nullptr},
      {PART_TENSOR, "tensors",
       on("1", {"tensor: begin", "part: description Tens", "tensor: variable stress",
                "tensor: scale_factor 0.5", "tensor: create"}),
       "Tens", 6,
       {{{"PartIntrTengVarList", "(E) stress"}, {"PartIntrTengSclFctTextF", "0.5"}}},
       {{{"PartAttrDesc", "Tens"}}, Editor_grey},
       {}, nullptr},
      {PART_TRACE, "trace",
       on("1", {"ptrace: begin", "part: description Trace", "ptrace: variable velocity",
                "ptrace: animate ON", "ptrace: elt_point 0.5 0.5 0.5", "ptrace: create"}),
       "Trace", 3,
       {{{"PartIntrTrcVarList", "(N) velocity"}, {"PartIntrTrcAnimToggle", "on"}}},
       {{{"PartAttrDesc", "Trace"}}, with(Editor_grey, {"TrcDetEdCrSrfRest"})},
       {}, nullptr},
      {PART_SUBSET, "subset",
       on("1", {"subset: begin", "part: description Subs", "subset: begin_subsetdesc", "part_num 1",
                "nodes", "elements", "1-2", "subset: end_subsetdesc", "subset: create"}),
       "Subs", 10,
       {{{"PartIntrSubsWhichOptionMenu", "Elements"}, {"PartIntrSubsWhichText", "1-2"}}},
       {{{"PartAttrDesc", "Subs"}}, Editor_grey},
       {"PartIntrSubsFromList"}, nullptr},
      {PART_PROFILE, "profile",
       on("@Cntr", {"profile: begin", "part: description Prof", "profile: variable temperature",
                    "profile: scale_factor 0.01", "profile: offset 1", "profile: in_plane 1 0 0 0",
                    "profile: in_plane 2 1 0 0", "profile: in_plane 3 0 1 0", "profile: create"}),
       "Prof", 8,
       {{{"PartIntrProfVarList", "(N) temperature"}, {"PartIntrProfSclFctTextF", "0.01"},
         {"PartIntrProfOffsetTextF", "1"}}},
       {{{"PartAttrDesc", "Prof"}, {"PartCreateVar", "temperature"}, {"ProfDetEdCrSclFctTextF", "0.01"},
         {"ProfDetEdCrOffsetTextF", "1"}, {"ProfDetEdPlaneCrnr2xText", "1"}, {"ProfDetEdPlaneCrnr3yText", "1"}},
        Editor_grey},
       {}, nullptr},
      {PART_DEVELOPED, "developed",
       on("@ClipCyl", {"devsrf: begin", "part: description Dev", "devsrf: scale_factor_u 2",
                       "devsrf: scale_factor_v 3", "devsrf: create"}),
       "Dev", 9,
       {{{"PartIntrDevsSclfctuTextF", "2"}, {"PartIntrDevsSclfctvTextF", "3"}}},
       {{{"PartAttrDesc", "Dev"}, {"VaroDetEdCrSclFctU", "2"}, {"VaroDetEdCrSclFctV", "3"}}, Editor_grey},
       {}, nullptr},
      {PART_ISOSURFACE, "copy", on("@Iso", {"part: copy"}), nullptr, 2, {{}, {}, {}, true},
       {{}, with(Editor_grey, {"PartCreate", "IsoDetEd", "PartCreateVar", "PartAttrCreateVar"})},
       {}, nullptr},
      {PART_CLIP, "group", on("@ClipXYZ @ClipCyl", {"part: group Pair"}), "Pair", 4,
       {{}, {"PartIntrClipXYZInt", "PartIntrClipXYZScl", "IntrClipToolLoc", "PartIntrClipIntrToggle"}},
       {{{"PartAttrDesc", "GROUP: Pair"}}, with(Editor_grey, {"ClpDetEdXYZInt", "ClpDetEdXYZScl", "ClpDetEdIntrToggle"})},
       {}, nullptr},
      // The clip tools the kinds' walk does not take, on the same model: a
      // line, a sphere, a cone, a revolution, a 1D part revolved, a general
      // quadric and an XYZ box.
      {PART_CLIP, "clip line",
       on("1", {"clip: begin", "part: description ClipLine", "clip: tool line",
                "clip: line 1 0.1 0.1 0.5", "clip: line 2 1.9 1.7 0.5", "clip: pts_on_line 7",
                "clip: create"}),
       "ClipLine", 4,
       {{{"PartIntrClipOptionMenu", "Line"}, {"PartIntrClipLinGrdXTextF", "7"}}},
       {{{"PartAttrDesc", "ClipLine"}, {"ClpDetEdClipTypeOptionMenu", "Line"},
         {"ClpDetEdLineXpt1Text", "0.1"}, {"ClpDetEdLineYpt2Text", "1.7"},
         {"ClpDetEdLineZpt2Text", "0.5"}, {"ClpDetEdLinePtsTextTextF", "7"}},
        Editor_grey},
       {}, nullptr, Walk::clip_tools},
      {PART_CLIP, "clip sphere",
       on("1", {"clip: begin", "part: description ClipSph", "clip: tool sphere",
                "clip: origin 1 1 0.5", "clip: radius 0.7", "clip: create"}),
       "ClipSph", 4,
       {{{"PartIntrClipOptionMenu", "Sphere"}, {"IntrClipDomainOptionMenu", "Intersect"}}},
       {{{"PartAttrDesc", "ClipSph"}, {"ClpDetEdClipTypeOptionMenu", "Sphere"},
         {"ClpDetEdClipDomainOptionMenu", "Intersect"}, {"ClpDetEdOrgxTextF", "1"},
         {"ClpDetEdOrgzTextF", "0.5"}, {"ClpDetEdRadAngTextF", "0.7"}},
        Editor_grey},
       {}, nullptr, Walk::clip_tools},
      {PART_CLIP, "clip cone",
       on("1", {"clip: begin", "part: description ClipCone", "clip: tool cone",
                "clip: origin 1 1 -1", "clip: axis 0 0 1", "clip: angle 20", "clip: create"}),
       "ClipCone", 4,
       {{{"PartIntrClipOptionMenu", "Cone"}}},
       {{{"PartAttrDesc", "ClipCone"}, {"ClpDetEdClipTypeOptionMenu", "Cone"},
         {"ClpDetEdOrgzTextF", "-1"}, {"ClpDetEdAxszTextF", "1"}, {"ClpDetEdRadAngTextF", "20"}},
        Editor_grey},
       {}, nullptr, Walk::clip_tools},
      {PART_CLIP, "clip revolution",
       on("1", {"clip: begin", "part: description ClipRev", "clip: revolution_points 3",
                "clip: tool revolution", "clip: origin 1 1 0", "clip: axis 0 0 1",
                "clip: point 1 0 0.3", "clip: point 2 0.5 0.8", "clip: point 3 1 0.4",
                "clip: create"}),
       "ClipRev", 4,
       {{{"PartIntrClipOptionMenu", "Revolution Tool"}}, {"PartIntrClipIntrToggle"}},
       {{{"PartAttrDesc", "ClipRev"}, {"ClpDetEdClipTypeOptionMenu", "Revolution Tool"},
         {"ClpDetEdRevoOrigxText", "1"}, {"ClpDetEdRevoAxiszText", "1"}},
        with(Editor_grey, {"ClpDetEdIntrToggle"})},
       {}, nullptr, Walk::clip_tools},
      {PART_CLIP, "clip 1D part",
       on("1", {"clip: begin", "part: description ClipRev1D", "clip: tool 1d_part",
                "clip: revolve_part @ClipLine", "clip: origin 1 1 0", "clip: axis 0 0 1",
                "clip: create"}),
       "ClipRev1D", 4,
       {{{"PartIntrClipOptionMenu", "Revolve 1D Part"}, {"PartIntrClipRevPOrigxText", "1"},
         {"PartIntrClipRevPAxiszText", "1"}},
        Not_placed_panel},
       {{{"PartAttrDesc", "ClipRev1D"}, {"ClpDetEdClipTypeOptionMenu", "Revolve 1D Part"},
         {"ClpDetEdRevoPOrigxText", "1"}, {"ClpDetEdRevoPAxiszText", "1"}},
        Not_placed_editor},
       {}, nullptr, Walk::clip_tools},
      {PART_CLIP, "clip general quadric",
       on("1", {"clip: begin", "part: description ClipQuad", "clip: tool general_quadric",
                "clip: general_equation 1 1 0 0 0 0 -2 -2 0 -1.5", "clip: create"}),
       "ClipQuad", 4,
       {{{"PartIntrClipOptionMenu", "General Quadric"}}, Not_placed_panel},
       {{{"PartAttrDesc", "ClipQuad"}, {"ClpDetEdClipTypeOptionMenu", "General Quadric"},
         {"ClpDetEdGeneqText", "1"}, {"ClpDetEdGeneq=Text", "-1.5"}},
        Not_placed_editor},
       {}, nullptr, Walk::clip_tools},
      // A clip inside or outside its tool is named after its parent with
      // " +" or " -", whatever description the lines gave: one name for the
      // pieces of however many parents.
      {PART_CLIP, "clip XYZ box",
       on("1", {"clip: begin", "part: description ClipBox", "clip: tool xyz_box",
                "clip: box_min 0.5 0.5 0.2", "clip: box_max 1.5 1.7 0.8", "clip: x_min_infinite OFF",
                "clip: y_min_infinite OFF", "clip: z_min_infinite OFF", "clip: x_max_infinite ON",
                "clip: y_max_infinite OFF", "clip: z_max_infinite OFF", "clip: domain inside",
                "clip: create"}),
       nullptr, 4,
       {{{"PartIntrClipOptionMenu", "XYZ Box"}, {"IntrClipDomainOptionMenu", "Inside"},
         {"PartIntrClipBoxMinxText", "0.5"}, {"PartIntrClipBoxMaxyText", "1.7"},
         {"PartIntrClipBoxMaxzText", "0.8"}},
        Not_placed_panel},
       {{{"PartAttrDesc", "Hex block +"}, {"ClpDetEdClipTypeOptionMenu", "XYZ Box"},
         {"ClpDetEdClipDomainOptionMenu", "Inside"},
         {"ClpDetEdBoxCrnr1xText", "0.5"}, {"ClpDetEdBoxCrnr2yText", "1.7"},
         {"ClpDetEdBoxCrnr2zText", "0.8"}},
        Not_placed_editor},
       {}, nullptr, Walk::clip_tools},
      // An IJK clip: a K plane of the second zone, a window of its I and J.
      {PART_CLIP, "clip IJK",
       on("2", {"clip: begin", "part: description ClipIJK", "clip: tool ijk", "clip: mesh_plane K",
                "clip: value 2", "clip: dimension2 2 3", "clip: dimension3 1 3", "clip: create"}),
       "ClipIJK", 4,
       {{{"PartIntrClipOptionMenu", "IJK"}, {"PartIntrClipIJKSliceOptionMenu", "K"},
         {"PartIntrClipIJKValueTextF", "2"}, {"PartIntrClipIJKMinVal2TextF", "2"},
         {"PartIntrClipIJKMaxVal2TextF", "3"}, {"PartIntrClipIJKMinVal3TextF", "1"},
         {"PartIntrClipIJKMaxVal3TextF", "3"}},
        {"PartIntrClipIJKInt", "IntrClipToolLoc"}},
       {{{"PartAttrDesc", "ClipIJK"}, {"ClpDetEdClipTypeOptionMenu", "IJK"},
         {"ClpDetEdIJKSliceOptionMenu", "K"}, {"ClpDetEdIJKValueTextF", "2"},
         {"ClpDetEdIJKMinVal2", "2"}, {"ClpDetEdIJKMaxVal2", "3"}, {"ClpDetEdIJKMinVal3", "1"},
         {"ClpDetEdIJKMaxVal3", "3"}},
        with(Not_placed_editor, {"ClpDetEdIJKInt"})},
       {}, nullptr, Walk::structured},
      // The parts shown as model parts: measured particles read beside the
      // model, an extract of the shell made from the Edit menu, the hex
      // block cut in two by the plane tool (no menu row cuts: the line does).
      {PART_DISCRETE, "discrete particles",
       {"data: path $DATA/vtk", "data: measured particles.vtk", "data: read", "part: select_begin",
        " @Measured/Particle", "part: select_end", "part: modify_begin", "part: colorby_rgb 0.3 0.5 0.7",
        "part: modify_end"},
       "Measured/Particle", 0,
       {{{"PartIntrClrOptionMenu", "Constant Color"}, {"PartIntrClrRed", "0.3"},
         {"PartIntrClrGrn", "0.5"}, {"PartIntrClrBlu", "0.7"}}},
       {{{"PartAttrDesc", "Measured/Particle"}}, with(Editor_grey, {"PartCreate", "PartDetEdCrStFromToText"}), {},
        false, Unstructured},
       {}, nullptr, Walk::model_parts},
      {PART_EXTRACT, "extract", {}, nullptr, 0, {{{"PartIntrClrOptionMenu", "Constant Color"}}},
       {{{"PartAttrDesc", "Extract of part(s) 3"}}, with(Editor_grey, {"PartCreate", "PartDetEdCrStFromToText"}), {},
        false, Unstructured},
       {}, nullptr, Walk::model_parts, "Shell", {"Part", "Extract"}},
      {PART_CUT, "cut", on("1", {"part: cut_split"}), nullptr, 0,
       {{{"PartIntrClrOptionMenu", "Constant Color"}}},
       {{{"PartAttrDesc", "Hex block +"}}, with(Editor_grey, {"PartCreate", "PartDetEdCrStFromToText"}), {}, false,
        Unstructured},
       {}, nullptr, Walk::model_parts},
      // The part of the first two zones' cells iblanked 1, made by the part
      // builder's lines.
      {PART_BOUNDARY, "boundary",
       {"data_partbuild: select_begin", "1 2", "data_partbuild: select_end",
        "data_partbuild: iblank_type iblank 1", "data_partbuild: create_iblank", "data_partbuild: end"},
       nullptr, 0, {{{"PartIntrClrOptionMenu", "Constant Color"}}},
       {{{"PartAttrDesc", "iblank 1"}}, with(Editor_grey, {"PartCreate", "PartDetEdCrStFromToText"}), {}, false,
        Unstructured},
       {}, nullptr, Walk::structured},
      // A zone as the part builder made it, untouched: the Model section
      // shows its whole ranges and limits.
      {PART_MODEL, "loader-built zone", {}, "zone 3 (IN), Mins/Maxs=(I:1/6,J:1/3,K:1/2)", 0,
       {{{"PartIntrClrOptionMenu", "Constant Color"}}},
       {{{"PartAttrDesc", "zone 3 (IN), Mins/Maxs=(I:1/6,J:1/3,K:1/2)"}}, with(Editor_grey, {"PartCreate"}), {}, false,
        {"1", "6", "1", "1", "3", "1", "1", "2", "1", "1", "6", "1", "3", "1", "2"}},
       {}, nullptr, Walk::structured},
      // A zone as the part builder made it, renamed, its J range narrowed
      // by a "model:" line: the Model section shows its ranges to edit.
      {PART_MODEL, "structured zone",
       on("1", {"part: modify_begin", "part: description Zone1", "part: modify_end",
                "model: noderangestep_j 2 4 1"}),
       "Zone1", 0, {{{"PartIntrClrOptionMenu", "Constant Color"}}},
       {{{"PartAttrDesc", "Zone1"}}, with(Editor_grey, {"PartCreate"}), {}, false,
        {"1", "5", "1", "2", "4", "1", "1", "3", "1", "1", "5", "1", "4", "1", "3"}},
       {}, nullptr, Walk::structured},
  };
  return rows;
}

// The rows of one walk, each part made, picked in the main list, its quick
// panel and its detail-editor section read.
void JourneyPanelSweep::walk(Walk which) {
  for (const Kind_row &r : kind_rows()) {
    if (r.not_walked || r.walk != which) continue;
    SCOPED_TRACE(r.kind);
    ASSERT_NO_FATAL_FAILURE(lines(r.lines));
    if (!r.by_menu.empty()) {
      ASSERT_TRUE(click_row_ending(Main_part_list, r.parent)) << r.parent << " is not in the part list";
      const int before = Num_p_loaded;
      menu("Edit", r.by_menu);
      ASSERT_TRUE(wait_for([&] { return Num_p_loaded > before; })) << "Edit > Part > " << r.by_menu.back() << " made nothing";
    }
    const std::string name = r.name ? r.name : parts[Num_p_loaded - 1]->name;
    // The list is filled again once the client is idle.
    wait_for([&] {
      for (const std::string &row : qtest::xm_list_items(Main_part_list))
        if (ends_with(row, name)) return true;
      return false;
    });
    ASSERT_TRUE(click_row_ending(Main_part_list, name))
        << name << " is not in the part list: " << testing::PrintToString(qtest::xm_list_items(Main_part_list));
    if (r.feature >= 0) {
      feature(r.feature);
      ASSERT_TRUE(wait_for([&] { return Feature_tbl[r.feature].panel && up(Feature_tbl[r.feature].panel); }));
      Widget panel = Feature_tbl[r.feature].panel;
      for (const std::string &list : r.before_panel_reads) click_row(named(panel, list), 1);
      check_window("quick panel", panel, r.panel);
    }
    menu("Edit", {"Part Feature Detail Editors", "Selected Part Type..."});
    ASSERT_TRUE(wait_for([] { return Detaileditor_dialog && up(Detaileditor_dialog); }));
    Widget list = named(Detaileditor_dialog, "PartScrolledList");
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(click_row_ending(list, name)) << name << " is not in the editor's list";
    check_window("detail editor", Detaileditor_dialog, r.editor);
    const std::vector<Widget> close = qtest::showing_widgets(
        Detaileditor_dialog, [](Widget w) { return std::string(XtName(w)) == "PartClose"; });
    ASSERT_FALSE(close.empty());
    click(close[0]);
    ASSERT_TRUE(wait_for([] { return !up(Detaileditor_dialog); }));
  }
}

TEST_P(JourneyPanelSweep, EachPartKindShowsItsValuesInItsPanelAndSection) {
  if (alone()) return;
  // Every kind of part a record can hold has a row.
  for (int type = 0; type < PART_TYPES; type++) {
    if (type == PART_FRAME || type == PART_MULTIPLE) continue;  // no record has them
    bool has = false;
    for (const Kind_row &r : kind_rows()) has = has || r.type == type;
    EXPECT_TRUE(has) << "no row for parts of type " << type << " (" << Part_dialogs[type].name << ")";
  }
  load_model(qtest::test_data() + "/vtk", "mixed.vtk");
  ASSERT_FALSE(HasFatalFailure());
  walk(Walk::kinds);
}

// A value the detail editor refuses by its own rules leaves the field
// showing the value held: an arrow part's Density given 0 with Return (the
// real keys), the box "Arrow density must be > 0.0 and <= 1.0" answered with
// the pointer, and the field reads its density again, not the 0 typed.
TEST_P(JourneyPanelSweep, ARefusedDensityLeavesTheFieldShowingTheValueHeld) {
  if (alone()) return;
  load_model(qtest::test_data() + "/vtk", "mixed.vtk");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NO_FATAL_FAILURE(lines(on("3", {"vctarrow: begin", "part: description Arrows",
                                         "vctarrow: variable velocity", "vctarrow: create"})));
  ASSERT_TRUE(click_row_ending(Main_part_list, "Arrows"));
  menu("Edit", {"Part Feature Detail Editors", "Selected Part Type..."});
  ASSERT_TRUE(wait_for([] { return Detaileditor_dialog && up(Detaileditor_dialog); }));
  ASSERT_TRUE(click_row_ending(named(Detaileditor_dialog, "PartScrolledList"), "Arrows"));
  Widget density = named(Detaileditor_dialog, "VaroDetEdCrDensityTextF");
  ASSERT_NE(density, nullptr);
  ASSERT_TRUE(scrolled_into_sight(density));
  const std::string held = shown_text(density);
  ASSERT_TRUE(same_shown(held, "1")) << held;
  type_into(density, "0");
  ASSERT_TRUE(wait_for([] { return Err_dialog && XtIsManaged(Err_dialog); })) << "no error box";
  EXPECT_EQ(qtest::xm_label_text(Disperr_errlabel).rfind("ERROR: Arrow density must be", 0), 0u)
      << qtest::xm_label_text(Disperr_errlabel);
  click(XtNameToWidget(Err_dialog, "de-frame.de-form.Okay"));
  ASSERT_TRUE(wait_for([] { return !XtIsManaged(Err_dialog); }));
  EXPECT_EQ(shown_text(density), held) << "the field keeps the refused value";
  EXPECT_TRUE(qtest::field_shows_its_text(density));
  const std::vector<Widget> close = qtest::showing_widgets(
      Detaileditor_dialog, [](Widget w) { return std::string(XtName(w)) == "PartClose"; });
  ASSERT_FALSE(close.empty());
  click(close[0]);
  ASSERT_TRUE(wait_for([] { return !up(Detaileditor_dialog); }));
}

// Every tool a clip is made with has a row.
TEST_P(JourneyPanelSweep, EachClipToolShowsItsValuesInItsPanelAndSection) {
  if (alone()) return;
  const Cmd_option_rec *tools = nullptr;
  for (const Cmd_keyword_rec *k = Cmds_clip; k->keyword[0]; k++)
    if (std::string(k->keyword) == "tool") tools = k->options;
  ASSERT_NE(tools, nullptr);
  for (const Cmd_option_rec *t = tools; t->value != -99; t++) {
    bool has = false;
    for (const Kind_row &r : kind_rows())
      for (const std::string &l : r.lines) has = has || l == std::string("clip: tool ") + t->keyword;
    EXPECT_TRUE(has) << "no row for clips by the tool " << t->keyword;
  }
  load_model(qtest::test_data() + "/vtk", "mixed.vtk");
  ASSERT_FALSE(HasFatalFailure());
  walk(Walk::clip_tools);
}

TEST_P(JourneyPanelSweep, EachModelPartKindShowsItsValuesInItsPanelAndSection) {
  if (alone()) return;
  load_model(qtest::test_data() + "/vtk", "mixed.vtk");
  ASSERT_FALSE(HasFatalFailure());
  walk(Walk::model_parts);
}

TEST_P(JourneyPanelSweep, EachStructuredPartKindShowsItsValuesInItsPanelAndSection) {
  if (alone()) return;
  load_plot3d(qtest::test_data() + "/plot3d", "zones3_c.xyz", "zones3_c.q");
  ASSERT_FALSE(HasFatalFailure());
  walk(Walk::structured);
}

// The IJK clip's two value sliders, the quick panel's and the editor
// section's, on a zone the part builder made (so that it holds its I, J, K
// ranges): the clip made by lines, picked in the main list, its window
// opened as a person opens it, made interactive with its toggle, then the
// slider's trough held with the real pointer and let go, and its thumb
// dragged across and let go.  After each release the thumb and the record
// stay as they are through many turns of the trough's repeat, one "clip:
// value" line was recorded, the value field shows the layer the part holds,
// and the part is the layer shown: the same nodes, elements and extents as
// a clip of that layer made by lines.
struct Ijk_slider_row {
  const char *where;
  bool editor;  // the detail editor's section, else the quick panel
  Widget *toggle, *slider, *field;
};

// What a clip shows of its layer: its counts and its z extents.
struct Layer_look {
  int nodes = 0, elements = 0;
  float zmin = 0, zmax = 0;
  std::string ranges;
  bool operator==(const Layer_look &o) const {
    return nodes == o.nodes && elements == o.elements && std::fabs(zmin - o.zmin) < 1e-5f &&
           std::fabs(zmax - o.zmax) < 1e-5f;
  }
};
std::ostream &operator<<(std::ostream &os, const Layer_look &l) {
  return os << l.nodes << " nodes, " << l.elements << " elements, z " << l.zmin << ".." << l.zmax
            << ", the other two axes' ranges " << l.ranges;
}
Layer_look layer_look(int number) {
  const Part_rec *p = part_by_number(number);
  if (!p) return {};
  const qtest::Part_counts c = qtest::part_counts(p);
  std::string r;
  for (int k = 94; k < 100; k++) r += std::to_string((int)p->attributes[k]) + " ";
  return {c.nodes, c.elements, p->zmin, p->zmax, r};
}

// The clip of the second zone (4 x 4 x 4 nodes) across K at layer, the
// whole of I and J, named name: its number.  (The ranges a line does not
// give are taken from the structured parts selected in the main list.)
int ijk_clip(const std::string &name, int layer) {
  const int before = Num_p_loaded;
  lines(on("2", {"clip: begin", "part: description " + name, "clip: tool ijk", "clip: mesh_plane K",
                 "clip: value " + std::to_string(layer), "clip: dimension2 1 4", "clip: dimension3 1 4",
                 "clip: create"}));
  return Num_p_loaded == before + 1 ? parts[before]->number : -1;
}

size_t lines_starting(const std::string &text, const std::string &start) {
  size_t n = 0;
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find('\n', at);
    if (text.compare(at, start.size(), start) == 0) n++;
    at = end == std::string::npos ? text.size() : end + 1;
  }
  return n;
}

TEST_P(JourneyPanelSweep, EachIjkSliderStopsWhereLetGoAndTheClipIsTheLayerShown) {
  if (alone()) return;
  load_plot3d(qtest::test_data() + "/plot3d", "zones3_c.xyz", "zones3_c.q");
  ASSERT_FALSE(HasFatalFailure());
  // Each K layer of the zone made by lines: what a clip of it shows.
  std::map<int, Layer_look> layers;
  for (int k = 1; k <= 4; k++) {
    const int made = ijk_clip("Layer" + std::to_string(k), k);
    ASSERT_GT(made, 0) << qtest::xt_take_error();
    layers[k] = layer_look(made);
    for (int other = 1; other < k; other++)
      ASSERT_FALSE(layers[other] == layers[k]) << "layers " << other << " and " << k << " look alike";
  }
  const Ijk_slider_row rows[] = {
      {"quick panel", false, &Featintr_clip_intracttggl, &Featintr_clipijk_intrscale, &Featintr_clipijkdim1_value},
      {"detail editor", true, &Clip_tool_intracttggl, &Clip_ijk_intrscale, &Clip_ijkdim1_value},
  };
  for (const Ijk_slider_row &r : rows) {
    SCOPED_TRACE(r.where);
    const std::string name = std::string("Ijk") + (r.editor ? "Section" : "Panel");
    const int clip = ijk_clip(name, 2);
    ASSERT_GT(clip, 0) << qtest::xt_take_error();
    wait_for([&] {
      for (const std::string &row : qtest::xm_list_items(Main_part_list))
        if (ends_with(row, name)) return true;
      return false;
    });
    ASSERT_TRUE(click_row_ending(Main_part_list, name));
    if (r.editor) {
      menu("Edit", {"Part Feature Detail Editors", "Selected Part Type..."});
      ASSERT_TRUE(wait_for([] { return Detaileditor_dialog && up(Detaileditor_dialog); }));
      ASSERT_TRUE(click_row_ending(named(Detaileditor_dialog, "PartScrolledList"), name));
    } else {
      feature(4);
      ASSERT_TRUE(wait_for([] { return Feature_tbl[4].panel && up(Feature_tbl[4].panel); }));
    }
    ASSERT_TRUE(XtIsSensitive(*r.toggle)) << "the interactive toggle is greyed";
    ASSERT_FALSE(XmToggleButtonGetState(*r.toggle)) << "the interactive toggle is on before it is clicked";
    EXPECT_EQ(layer_look(clip), layers[2]) << "before the toggle";
    click(*r.toggle);
    ASSERT_TRUE(XmToggleButtonGetState(*r.toggle)) << "the click on the interactive toggle was not taken: "
                                                   << qtest::xt_take_error();
    ASSERT_EQ(qtest::xt_take_error(), "");
    Widget slider = *r.slider, field = *r.field;
    ASSERT_TRUE(XtIsSensitive(slider));
    const auto held = [clip] { return (int)std::lround(part_by_number(clip)->attributes[CLIP_SLOT_VALUE]); };
    EXPECT_TRUE(same_shown(shown_text(field), std::to_string(held()))) << "before the gestures";
    EXPECT_EQ(layer_look(clip), layers[held()]) << "before the gestures";
    int repeat = 0;
    XtVaGetValues(slider, XmNrepeatDelay, &repeat, nullptr);
    // The trough held and let go, then the thumb dragged to the other end.
    for (int gesture = 0; gesture < 2; gesture++) {
      SCOPED_TRACE(gesture == 0 ? "a trough held" : "the thumb dragged");
      const std::string before = record();
      const int layer = held(), thumb = qtest::slider_value(slider);
      int end = 0;
      ASSERT_TRUE(scrolled_into_sight(slider)) << "the slider cannot be scrolled into sight";
      if (gesture == 0) {
        EXPECT_TRUE(qtest::slider_trough_hold(slider, &end)) << "the thumb never reached the pointer";
      } else {
        int mn = 0, mx = 0;
        qtest::slider_ends(slider, &mn, &mx);
        EXPECT_TRUE(qtest::slider_drag(slider, thumb > (mn + mx) / 2 ? 0.0 : 1.0)) << "the thumb did not move";
        end = qtest::slider_value(slider);
      }
      EXPECT_NE(end, thumb) << "the thumb did not move";
      const std::string at_release = record();
      const int moved_to = held();
      // Many turns of the trough's own repeat: a thumb still stepping
      // shows in them.
      wait_for([] { return false; }, 20 * (repeat > 0 ? repeat : 50));
      const std::string after = record();
      EXPECT_EQ(after, at_release) << "the record grew after the release";
      EXPECT_EQ(qtest::slider_value(slider), end) << "the thumb moved on after the release";
      EXPECT_NE(moved_to, layer) << "the part did not move";
      EXPECT_EQ(held(), moved_to) << "the part moved on after the release";
      EXPECT_EQ(lines_starting(after.substr(std::min(before.size(), after.size())), "clip: value"), 1u)
          << after.substr(std::min(before.size(), after.size()));
      const std::string shown = shown_text(field);
      EXPECT_TRUE(same_shown(shown, std::to_string(held())))
          << "the field shows \"" << shown << "\" where the part holds layer " << held();
      ASSERT_TRUE(layers.count(held())) << "layer " << held() << " is not one of the zone's";
      EXPECT_EQ(layer_look(clip), layers[held()]) << "the clip is not the layer " << held() << " it holds\n" << after.substr(std::min(before.size(), after.size()));
    }
    // The interactive tool turned off again: the clip keeps its layer.
    const int kept = held();
    click(*r.toggle);
    EXPECT_FALSE(XmToggleButtonGetState(*r.toggle)) << "the interactive toggle did not go off";
    EXPECT_EQ(held(), kept);
    EXPECT_EQ(layer_look(clip), layers[kept]) << "the clip is not the layer " << kept << " it holds";
    if (r.editor) {
      click(showing(Detaileditor_dialog, "PartClose"));
      ASSERT_TRUE(wait_for([] { return !up(Detaileditor_dialog); }));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, JourneyPanelSweep,
                         testing::Values(qtest::Journey_large, qtest::Journey_small),
                         qtest::journey_screen_name);
}  // namespace
