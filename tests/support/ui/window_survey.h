// What a person sees of an opened window, read from the real widgets and
// the screen: each managed widget mapped, inside its window, not squeezed
// below its preferred size; siblings not lying over each other; lists and
// fields filled; and a capture of the window's area that is not blank.
#pragma once

#include <X11/Intrinsic.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace qtest {

// A widget's place on the screen (root pixels) and size, border included.
struct WidgetBox {
  int x = 0, y = 0, w = 0, h = 0;
  bool contains(const WidgetBox &b) const {
    return b.x >= x && b.y >= y && b.x + b.w <= x + w && b.y + b.h <= y + h;
  }
  bool overlaps(const WidgetBox &b) const {
    return b.x < x + w && x < b.x + b.w && b.y < y + h && y < b.y + b.h;
  }
};
WidgetBox widget_box(Widget w);

// Whether w shows: managed, mapped when managed, and so are its ancestors up
// to its shell.
bool widget_should_show(Widget w);

// What the survey knows of the windows: names (XtName) of the lists that are
// rightly empty at opening, of the text fields that opening fills, and
// pairs of sibling names that are stacked on purpose ("a|b").
struct SurveyAllowance {
  std::set<std::string> may_be_empty;
  std::set<std::string> filled_fields;
  std::set<std::string> may_overlap;
};

// One line per fault found in the window rooted at root (a panel or a
// dialog): "<widget path>: <what>".  Empty when every showing widget is
// mapped, lies inside root (or inside the scrolled area holding it), is at
// least its preferred height (and width for buttons, labels and toggles),
// no two showing siblings overlap (but a titled holding form's title on its
// frame's edge, and the pairs allowed), every showing list holds something
// (but the rightly empty ones) and so does each field opening fills, and no
// field without the keyboard focus shows its insertion cursor.
std::vector<std::string> survey_window(Widget root, const SurveyAllowance &allow = {});

// The distinct colours the screen shows over w's box (clipped to the
// screen); when ppm is not empty the capture is also written there.
std::set<unsigned long> screen_colours(Widget w, const std::string &ppm = "");

// Whether the screen shows the whole text of the text field w (the blanks
// around it aside) inside the field, drawn as the field draws it: in its
// font and its text colour (the etched shadow colour when it is greyed).
// A text that runs past the field's edge, or lies beyond it, shows only in
// part or not at all.
bool field_shows_its_text(Widget w);

// Whether the screen shows the text field w's number from its start: the
// whole number (the blanks around it aside) when it fits inside the field,
// else its leading characters as far as they fit ("90.0000" of
// "90.000000"), never only its tail.  True for a field that holds no
// number.
bool field_shows_its_start(Widget w);

// Whether the screen shows the text of row position (from 1) of the list
// w whole inside the list's box, in its font and text colour (the blanks
// around the text aside).
bool list_shows_row(Widget list, int position);

// The showing text fields under root that hold a number, lie wholly on the
// screen in sight (inside root and any scrolled area holding them), have
// not the keyboard focus and do not show their number from its start, each
// as "<path> holds \"<text>\"".
std::vector<std::string> numbers_not_shown_from_their_start(Widget root);

// A widget's name path from root, for messages.
std::string widget_path(Widget w, Widget root);

// Every showing descendant of root (root included) for which pick holds.
std::vector<Widget> showing_widgets(Widget root, const std::function<bool(Widget)> &pick);

}  // namespace qtest

namespace qtest {

// What is wrong with a grid's headings as the screen places them: the last
// children of heading_row, one for each column, must each stand above the
// top field of its column with its middle inside that field's width. One
// line for each heading out of place; "" when all stand where they are read.
std::string headings_off_their_columns(Widget heading_row, const std::vector<Widget> &column_tops);

}  // namespace qtest
