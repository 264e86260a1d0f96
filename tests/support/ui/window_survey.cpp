// The survey of an opened window (see window_survey.h).
#include "window_survey.h"

#include <X11/IntrinsicP.h>
#include <X11/CoreP.h>
#include <X11/Xutil.h>
#include <Xm/Label.h>
#include <Xm/LabelG.h>
#include <Xm/List.h>
#include <Xm/PanedW.h>
#include <Xm/PushB.h>
#include <Xm/PushBG.h>
#include <Xm/RowColumn.h>
#include <Xm/ScrolledW.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <Xm/Xm.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "screenshot.h"

namespace qtest {

WidgetBox widget_box(Widget w) {
  Position x = 0, y = 0;
  XtTranslateCoords(w, 0, 0, &x, &y);
  Dimension width = 0, height = 0, border = 0;
  XtVaGetValues(w, XmNwidth, &width, XmNheight, &height, XmNborderWidth, &border, nullptr);
  return WidgetBox{x - border, y - border, width + 2 * border, height + 2 * border};
}

bool widget_should_show(Widget w) {
  for (; w && !XtIsShell(w); w = XtParent(w))
    if (!XtIsManaged(w) || (XtIsWidget(w) && !w->core.mapped_when_managed)) return false;
  return w != nullptr;
}

std::string widget_path(Widget w, Widget root) {
  std::string path;
  for (; w && w != root; w = XtParent(w)) path = "/" + std::string(XtName(w)) + path;
  return std::string(XtName(root)) + path;
}

static std::string class_name(Widget w) { return XtClass(w)->core_class.class_name; }

// The work area of an automatically scrolled window sits in its clip window
// and may be larger than it: the part out of sight is scrolled to.
static bool in_clip_window(Widget w) {
  return XtParent(w) && class_name(XtParent(w)) == "XmClipWindow";
}

static std::vector<Widget> children_of(Widget w) {
  std::vector<Widget> out;
  if (!XtIsComposite(w)) return out;
  WidgetList kids = nullptr;
  Cardinal n = 0;
  XtVaGetValues(w, XmNchildren, &kids, XmNnumChildren, &n, nullptr);
  for (Cardinal k = 0; k < n; k++)
    if (!XtIsShell(kids[k])) out.push_back(kids[k]);
  return out;
}

static void collect(Widget w, const std::function<bool(Widget)> &pick, std::vector<Widget> *out) {
  if (!widget_should_show(w)) return;
  if (pick(w)) out->push_back(w);
  for (Widget k : children_of(w)) collect(k, pick, out);
}

std::vector<Widget> showing_widgets(Widget root, const std::function<bool(Widget)> &pick) {
  std::vector<Widget> out;
  collect(root, pick, &out);
  return out;
}

static bool viewable(Widget w) {
  while (!XtIsWidget(w)) w = XtParent(w);  // a gadget shows in its parent's window
  XWindowAttributes wa;
  return XtIsRealized(w) && XGetWindowAttributes(XtDisplay(w), XtWindow(w), &wa) &&
         wa.map_state == IsViewable;
}

// Whether the widget is an option menu's row column (sized like a button).
static bool option_menu(Widget w) {
  if (!XmIsRowColumn(w)) return false;
  unsigned char type = 0;
  XtVaGetValues(w, XmNrowColumnType, &type, nullptr);
  return type == XmMENU_OPTION;
}

static bool sized_by_its_content(Widget w) {
  return XmIsPrimitive(w) || XmIsGadget(w) || option_menu(w);
}

static bool sized_by_its_text(Widget w) {
  return XmIsLabel(w) || XmIsLabelGadget(w) || option_menu(w);
}

static std::string field_text(Widget w) {
  char *t = XmIsTextField(w) ? XmTextFieldGetString(w) : XmTextGetString(w);
  std::string s = t ? t : "";
  XtFree(t);
  return s;
}

// A titled holding form ("parts<X>Label" over "parts<X>Frame"): its title
// lies on its frame's top edge by design.
static bool holding_form_title(const std::string &a, const std::string &b) {
  auto stem = [](const std::string &n, const std::string &end) {
    return n.size() > 5 + end.size() && n.compare(0, 5, "parts") == 0 &&
                   n.compare(n.size() - end.size(), end.size(), end) == 0
               ? n.substr(0, n.size() - end.size())
               : std::string();
  };
  const std::string l = stem(a, "Label");
  return !l.empty() && l == stem(b, "Frame");
}

static void survey(Widget w, Widget root, const SurveyAllowance &allow,
                   std::vector<std::string> *faults) {
  const std::string path = widget_path(w, root);
  auto fault = [&](const std::string &what) { faults->push_back(path + ": " + what); };
  if (!viewable(w)) fault("not mapped");
  const WidgetBox box = widget_box(w);
  // A scrolled window moves the scroll bars it does not need out of sight.
  if (w != root && !in_clip_window(w) && !XmIsScrolledWindow(XtParent(w)) &&
      !widget_box(XtParent(w)).contains(box))
    fault("outside its parent");
  if (sized_by_its_content(w)) {
    XtWidgetGeometry pref{};
    XtQueryGeometry(w, nullptr, &pref);
    Dimension width = 0, height = 0;
    XtVaGetValues(w, XmNwidth, &width, XmNheight, &height, nullptr);
    // A dialog's push buttons keep room for the default button's shadow
    // only on the one that is the default.
    Dimension slack = 0;
    if (XmIsPushButton(w) || XmIsPushButtonGadget(w))
      XtVaGetValues(w, XmNdefaultButtonShadowThickness, &slack, nullptr);
    slack = 2 * slack;
    if ((pref.request_mode & CWHeight) && height + slack < pref.height)
      fault("height " + std::to_string(height) + " below its preferred " +
            std::to_string(pref.height));
    if (sized_by_its_text(w) && (pref.request_mode & CWWidth) && width + slack < pref.width)
      fault("width " + std::to_string(width) + " below its preferred " +
            std::to_string(pref.width));
  }
  int items = 0;
  if (XmIsList(w)) XtVaGetValues(w, XmNitemCount, &items, nullptr);
  if (XmIsList(w) && items == 0 && !allow.may_be_empty.count(XtName(w))) fault("empty list");
  if (allow.filled_fields.count(XtName(w)) && (XmIsTextField(w) || XmIsText(w)) &&
      field_text(w).find_first_not_of(' ') == std::string::npos)
    fault("empty field");
  // A field shows its insertion cursor only while it has the keyboard
  // focus: elsewhere Motif draws it as a dim I-beam in every field at once.
  Boolean cursor = False;
  if (XmIsTextField(w) || XmIsText(w))
    XtVaGetValues(w, XmNcursorPositionVisible, &cursor, nullptr);
  if (cursor && XmGetFocusWidget(w) != w) fault("insertion cursor shown without the focus");
  std::vector<Widget> shown;
  for (Widget k : children_of(w))
    if (widget_should_show(k)) shown.push_back(k);
  // A scrolled window's scroll bars and clip window, and a menu's entries,
  // are laid out by their parent alone.
  const bool laid_out_by_toolkit =
      XmIsScrolledWindow(w) || XmIsPanedWindow(w) || class_name(w) == "XmClipWindow";
  for (size_t a = 0; a < shown.size() && !laid_out_by_toolkit; a++)
    for (size_t b = a + 1; b < shown.size(); b++) {
      const std::string pair = std::string(XtName(shown[a])) + "|" + XtName(shown[b]);
      const std::string back = std::string(XtName(shown[b])) + "|" + XtName(shown[a]);
      if (widget_box(shown[a]).overlaps(widget_box(shown[b])) && !allow.may_overlap.count(pair) &&
          !allow.may_overlap.count(back) && !holding_form_title(XtName(shown[a]), XtName(shown[b])) &&
          !holding_form_title(XtName(shown[b]), XtName(shown[a])))
        faults->push_back(path + ": " + XtName(shown[a]) + " overlaps " + XtName(shown[b]));
    }
  for (Widget k : shown) survey(k, root, allow, faults);
}

std::vector<std::string> survey_window(Widget root, const SurveyAllowance &allow) {
  std::vector<std::string> faults;
  if (!widget_should_show(root)) return {widget_path(root, root) + ": not showing"};
  const WidgetBox box = widget_box(root);
  Screen *s = XtScreen(root);
  // A window of its own fits the screen; a panel in a scrolled area may
  // be scrolled to.
  if (XtIsShell(root) && !WidgetBox{0, 0, WidthOfScreen(s), HeightOfScreen(s)}.contains(box))
    faults.push_back(std::string(XtName(root)) + ": not inside the screen (" +
                     std::to_string(box.w) + "x" + std::to_string(box.h) + " at " +
                     std::to_string(box.x) + "," + std::to_string(box.y) + ")");
  survey(root, root, allow, &faults);
  return faults;
}

std::set<unsigned long> screen_colours(Widget w, const std::string &ppm) {
  std::set<unsigned long> colours;
  WidgetBox b = widget_box(w);
  Screen *s = XtScreen(w);
  const int x0 = std::max(b.x, 0), y0 = std::max(b.y, 0);
  const int x1 = std::min(b.x + b.w, WidthOfScreen(s)), y1 = std::min(b.y + b.h, HeightOfScreen(s));
  if (x1 <= x0 || y1 <= y0) return colours;
  Display *dpy = XtDisplay(w);
  XSync(dpy, False);
  auto destroy = [](XImage *i) { XDestroyImage(i); };
  std::unique_ptr<XImage, decltype(destroy)> img(
      XGetImage(dpy, RootWindowOfScreen(s), x0, y0, x1 - x0, y1 - y0, AllPlanes, ZPixmap),
      destroy);
  if (!img) return colours;
  if (!ppm.empty()) {
    write_ppm(img.get(), ppm, &colours);
    return colours;
  }
  for (int y = 0; y < img->height; y++)
    for (int x = 0; x < img->width; x++) colours.insert(XGetPixel(img.get(), x, y));
  return colours;
}

// The field's number, the blanks around it cut off; empty when it holds
// none.
static std::string field_number(Widget w) {
  std::string text = field_text(w);
  text.erase(0, text.find_first_not_of(' '));
  text.erase(text.find_last_not_of(' ') + 1);
  char *end = nullptr;
  strtod(text.c_str(), &end);
  return text.empty() || *end != '\0' ? std::string() : text;
}

// Whether the screen shows text inside the field w, drawn in its font and
// text colour.  With from_start, a text wider than the room inside the
// field's shadows and margins is looked for as its longest start that fits.
static bool field_shows(Widget w, std::string text, bool from_start) {
  if (text.empty()) return true;
  XmFontList fonts = nullptr;
  Pixel fg = 0, etched = 0;
  XtVaGetValues(w, XmNfontList, &fonts, XmNforeground, &fg, XmNbottomShadowColor, &etched, nullptr);
  XmFontContext context = nullptr;
  XmStringCharSet charset = nullptr;
  XFontStruct *fs = nullptr;
  if (!fonts || !XmFontListInitFontContext(&context, fonts)) return false;
  const bool font = XmFontListGetNextFont(context, &charset, &fs);
  XtFree(charset);
  XmFontListFreeFontContext(context);
  if (!font || !fs) return false;
  if (from_start) {
    Dimension width = 0, shadow = 0, highlight = 0, margin = 0;
    XtVaGetValues(w, XmNwidth, &width, XmNshadowThickness, &shadow, XmNhighlightThickness,
                  &highlight, XmNmarginWidth, &margin, nullptr);
    const int room = (int)width - 2 * ((int)shadow + (int)highlight + (int)margin);
    while (text.size() > 1 && XTextWidth(fs, text.c_str(), (int)text.size()) > room)
      text.pop_back();
  }
  const WidgetBox b = widget_box(w);
  Screen *s = XtScreen(w);
  const int x0 = std::max(b.x, 0), y0 = std::max(b.y, 0);
  const int x1 = std::min(b.x + b.w, WidthOfScreen(s)), y1 = std::min(b.y + b.h, HeightOfScreen(s));
  // A greyed field draws its letters etched, in its bottom shadow colour.
  return box_shows_text(XtDisplay(w), x0, y0, x1 - x0, y1 - y0, fs, XtIsSensitive(w) ? fg : etched, text);
}

bool field_shows_its_text(Widget w) {
  std::string text = field_text(w);
  text.erase(0, text.find_first_not_of(' '));
  text.erase(text.find_last_not_of(' ') + 1);
  return field_shows(w, text, false);
}

bool list_shows_row(Widget list, int position) {
  XmStringTable items = nullptr;
  int count = 0;
  XtVaGetValues(list, XmNitems, &items, XmNitemCount, &count, nullptr);
  if (position < 1 || position > count) return false;
  char *t = nullptr;
  if (!XmStringGetLtoR(items[position - 1], XmFONTLIST_DEFAULT_TAG, &t) || !t) return false;
  std::string text = t;
  XtFree(t);
  text.erase(0, text.find_first_not_of(' '));
  text.erase(text.find_last_not_of(' ') + 1);
  return field_shows(list, text, false);
}

bool field_shows_its_start(Widget w) { return field_shows(w, field_number(w), true); }

std::vector<std::string> numbers_not_shown_from_their_start(Widget root) {
  std::vector<std::string> out;
  const WidgetBox screen{0, 0, WidthOfScreen(XtScreen(root)), HeightOfScreen(XtScreen(root))};
  for (Widget f : showing_widgets(root, [](Widget w) { return XmIsTextField(w) != 0; })) {
    if (field_number(f).empty() || XmGetFocusWidget(f) == f || !viewable(f)) continue;
    // Only a field wholly in sight can be read: inside every window that
    // holds it up to its shell, not scrolled away.
    const WidgetBox b = widget_box(f);
    bool in_sight = screen.contains(b);
    for (Widget p = XtParent(f); in_sight && p && !XtIsShell(p); p = XtParent(p))
      in_sight = widget_box(p).contains(b);
    if (!in_sight) continue;
    if (!field_shows_its_start(f))
      out.push_back(widget_path(f, root) + " holds \"" + field_text(f) + "\"");
  }
  return out;
}

}  // namespace qtest

namespace qtest {

std::string headings_off_their_columns(Widget heading_row, const std::vector<Widget> &column_tops) {
  WidgetList children = nullptr;
  Cardinal n = 0;
  if (heading_row) XtVaGetValues(heading_row, XmNchildren, &children, XmNnumChildren, &n, nullptr);
  if (n < column_tops.size()) return "fewer headings than columns\n";
  const std::vector<Widget> headings(children + (n - column_tops.size()), children + n);
  std::string out;
  for (size_t k = 0; k < headings.size(); k++) {
    if (!headings[k] || !column_tops[k]) {
      out += "heading " + std::to_string(k) + " or its column missing\n";
      continue;
    }
    const WidgetBox h = widget_box(headings[k]), f = widget_box(column_tops[k]);
    const int middle = h.x + h.w / 2;
    if (middle <= f.x || middle >= f.x + f.w || h.y + h.h > f.y)
      out += std::string("heading ") + XtName(headings[k]) + " " + std::to_string(k) + " at (" +
             std::to_string(middle) + "," + std::to_string(h.y) + "), its column's field at x " +
             std::to_string(f.x) + ".." + std::to_string(f.x + f.w) + ", y " + std::to_string(f.y) + "\n";
  }
  return out;
}

}  // namespace qtest
