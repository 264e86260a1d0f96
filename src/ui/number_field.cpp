// Reading numeric text fields (see number_field.h).
#include "ui/number_field.h"

#include <Xm/Label.h>
#include <Xm/LabelG.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>

#include <map>
#include <string>
#include <vector>

#include "base/screen.h"

namespace {

// Per text field: the last good text and whether the user has changed
// the field since.
struct Kept {
  std::string good;
  bool edited = false;
};
std::map<Widget, Kept> Fields;
Widget Last_refused = nullptr;
std::map<Widget, std::string> Names;  // fields named by the program
long Refusals = 0;  // how many texts the reader has refused

void forgetCB(Widget w, XtPointer, XtPointer) {
  Fields.erase(w);
  Names.erase(w);
  if (Last_refused == w) Last_refused = nullptr;
}

// A change the program makes (no event) puts a good value in the field.
void modifiedCB(Widget w, XtPointer, XtPointer call) {
  auto *cb = static_cast<XmTextVerifyCallbackStruct *>(call);
  if (cb && !cb->event) {
    auto it = Fields.find(w);
    if (it != Fields.end()) it->second.edited = false;
  }
}

// Before any action of the user on a text field (a key, a click), the
// text it shows unedited is its last good value.
void before_actionHook(Widget w, XtPointer, String, XEvent *, String *, Cardinal *) {
  if (!w || !(XmIsTextField(w) || XmIsText(w))) return;
  auto it = Fields.find(w);
  if (it == Fields.end()) {
    it = Fields.emplace(w, Kept{}).first;
    XtAddCallback(w, XmNmodifyVerifyCallback, modifiedCB, nullptr);
    XtAddCallback(w, XmNdestroyCallback, forgetCB, nullptr);
  } else if (it->second.edited) {
    return;
  }
  it->second.good = number_field_text(w);
  it->second.edited = true;
}

}  // namespace

namespace {
int Reading = 0;  // depth of this module's own reads of a field's text
}  // namespace

bool number_field_reading() { return Reading > 0; }

std::string number_field_text(Widget w) {
  Reading++;
  char *t = XmIsTextField(w) ? XmTextFieldGetString(w) : XmTextGetString(w);
  Reading--;
  std::string s = t ? t : "";
  XtFree(t);
  return s;
}

void number_field_set_text(Widget w, const std::string &s) {
  if (XmIsTextField(w))
    XmTextFieldSetString(w, const_cast<char *>(s.c_str()));
  else
    XmTextSetString(w, const_cast<char *>(s.c_str()));
}

void number_field_name(Widget field, const char *name) {
  if (!field || !name) return;
  if (!Names.count(field) && !Fields.count(field))
    XtAddCallback(field, XmNdestroyCallback, forgetCB, nullptr);
  Names[field] = name;
}

std::string number_field_label(Widget field) {
  auto named = Names.find(field);
  if (named != Names.end()) return named->second;
  Widget parent = field ? XtParent(field) : nullptr;
  if (!parent || !XtIsComposite(parent)) return "";
  WidgetList kids = nullptr;
  Cardinal n = 0;
  XtVaGetValues(parent, XmNchildren, &kids, XmNnumChildren, &n, nullptr);
  Cardinal at = 0;
  while (at < n && kids[at] != field) at++;
  // The field's own label stands just before it.  A field of a grid has
  // none: another field stands before it, or the last of a row of column
  // heads.
  auto plain_label = [](Widget w) {
    // Push buttons and toggles are labels' subclasses: not these.
    return XtClass(w) == xmLabelWidgetClass || XtClass(w) == xmLabelGadgetClass;
  };
  if (at == 0 || at >= n || !plain_label(kids[at - 1])) return "";
  if (at >= 2 && plain_label(kids[at - 2])) return "";
  XmString s = nullptr;
  XtVaGetValues(kids[at - 1], XmNlabelString, &s, nullptr);
  // The label's text with each of its line breaks as a blank: a label of two
  // lines ("Step Arrow\nIncrement") holds them as separators, which an
  // unparse without a table drops, gluing the words of the two lines.
  std::string label;
  XmStringContext context = nullptr;
  if (s && XmStringInitContext(&context, s)) {
    XmStringComponentType type;
    unsigned int length = 0;
    XtPointer value = nullptr;
    while ((type = XmStringGetNextTriple(context, &length, &value)) !=
           XmSTRING_COMPONENT_END) {
      if (type == XmSTRING_COMPONENT_SEPARATOR)
        label += ' ';
      else if ((type == XmSTRING_COMPONENT_TEXT || type == XmSTRING_COMPONENT_LOCALE_TEXT) &&
               value)
        label.append(static_cast<const char *>(value), length);
      XtFree(static_cast<char *>(value));
      value = nullptr;
    }
    XmStringFreeContext(context);
  }
  if (s) XmStringFree(s);
  for (char &c : label)
    if (c == '\n' || c == '\t') c = ' ';
  std::string out;
  for (char c : label)
    if (!(c == ' ' && (out.empty() || out.back() == ' '))) out += c;
  while (!out.empty() && (out.back() == ' ' || out.back() == ':')) out.pop_back();
  return out;
}

Widget number_field_last_refused() { return Last_refused; }
void number_field_clear_refused() { Last_refused = nullptr; }

bool number_field_shows(Widget w) {
  for (Widget p = w; p && !XtIsShell(p); p = XtParent(p))
    if (!XtIsManaged(p)) return false;
  return XtIsRealized(w) && XtIsSensitive(w);
}

namespace {

void edited_fields(Widget w, std::vector<Widget> *out) {
  if (!w || !XtIsManaged(w)) return;
  if (XmIsTextField(w) || XmIsText(w)) {
    if (number_field_edited(w) && number_field_shows(w)) out->push_back(w);
    return;
  }
  if (!XtIsComposite(w)) return;
  WidgetList kids = nullptr;
  Cardinal n = 0;
  XtVaGetValues(w, XmNchildren, &kids, XmNnumChildren, &n, nullptr);
  for (Cardinal k = 0; k < n; k++) edited_fields(kids[k], out);
}

// Enter pressed in each of fields the user edited, in turn; false once one
// is refused by the field reader, or, with own_check, by the window's own
// check (the field still edited after its callbacks), which puts the last
// good value back.  A walk over every text field of a window passes no
// own_check: a field that is no number (a name) keeps what was typed.
bool enter_each(const std::vector<Widget> &fields, bool own_check) {
  for (Widget f : fields) {
    if (!f || !number_field_edited(f)) continue;
    const long before = Refusals;
    Last_refused = nullptr;
    XmAnyCallbackStruct call{XmCR_ACTIVATE, nullptr};
    XtCallCallbacks(f, XmNactivateCallback, &call);
    if (Refusals != before) return false;
    if (own_check && number_field_edited(f)) {
      auto it = Fields.find(f);
      number_field_set_text(f, it->second.good);
      it->second.edited = false;
      Last_refused = f;
      return false;
    }
  }
  return true;
}

}  // namespace

bool number_fields_enter_edited(Widget root) {
  std::vector<Widget> fields;
  edited_fields(root, &fields);
  return enter_each(fields, false);
}

bool number_fields_any_edited(Widget root) {
  std::vector<Widget> fields;
  edited_fields(root, &fields);
  return !fields.empty();
}

bool number_field_edited(Widget field) {
  auto it = Fields.find(field);
  return it != Fields.end() && it->second.edited && number_field_text(field) != it->second.good;
}

void number_fields_keep_last_good(XtAppContext app) {
  static XtAppContext installed = nullptr;
  if (!app || app == installed) return;
  installed = app;
  XtAppAddActionHook(app, before_actionHook, nullptr);
}

int number_field_read(Widget field, const char *name, const Number_range &range, double *value,
                      bool empty_ok) {
  if (!field) return -1;
  const std::string text = number_field_text(field);
  double v = 0.0;
  const Number_text_verdict verdict = read_number_text(text.c_str(), range, &v);
  auto it = Fields.find(field);
  if (verdict == NUMBER_TEXT_OK) {
    *value = v;
    if (it != Fields.end()) it->second.edited = false;
    return 1;
  }
  if (verdict == NUMBER_TEXT_EMPTY && empty_ok) return 0;
  const std::string label = name ? name : number_field_label(field);
  Last_refused = field;
  Refusals++;
  disperr(number_text_refusal(label.c_str(), text.c_str(), verdict, range).c_str());
  if (it != Fields.end() && it->second.edited) number_field_set_text(field, it->second.good);
  return -1;
}

bool number_field_float(Widget field, const char *name, float *value, const Number_range &range) {
  double v = 0.0;
  if (number_field_read(field, name, range, &v) != 1) return false;
  *value = (float)v;
  return true;
}

float Field_reader::read(Widget field, const Number_range &range, bool empty_ok) {
  if (!ok_) return 0.0f;
  double v = 0.0;
  if (number_field_read(field, nullptr, range, &v, empty_ok) >= 0) return (float)v;
  ok_ = false;
  return 0.0f;
}

bool number_field_check(Widget field, const Number_range &range, bool empty_ok) {
  double v = 0.0;
  return number_field_read(field, nullptr, range, &v, empty_ok) >= 0;
}

namespace {

struct Checked_enter {
  XtCallbackProc cb;
  XtPointer client;
  Number_range range;
  bool empty_ok;
};

void checked_enterCB(Widget w, XtPointer data, XtPointer call) {
  auto *c = static_cast<Checked_enter *>(data);
  if (number_field_check(w, c->range, c->empty_ok)) c->cb(w, c->client, call);
}

void free_checkedCB(Widget, XtPointer data, XtPointer) {
  delete static_cast<Checked_enter *>(data);
}

}  // namespace

void number_field_on_enter(Widget field, XtCallbackProc cb, XtPointer client,
                           const Number_range &range, bool empty_ok) {
  if (!field || !cb) return;
  auto *c = new Checked_enter{cb, client, range, empty_ok};
  XtAddCallback(field, XmNactivateCallback, checked_enterCB, c);
  XtAddCallback(field, XmNdestroyCallback, free_checkedCB, c);
}

bool number_fields_enter_edited(std::initializer_list<Widget> fields) {
  return enter_each(std::vector<Widget>(fields), true);
}

bool number_field_int(Widget field, const char *name, int *value, const Number_range &range) {
  double v = 0.0;
  if (number_field_read(field, name, range, &v) != 1) return false;
  *value = (int)v;
  return true;
}
