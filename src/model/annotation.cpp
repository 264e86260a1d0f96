// The annotation stores (see annotation.h).  This module owns the four
// stores, their defaults, the marks and the legend marks; the records are
// changed only here and by the code expansion and logo reading that fill
// the displayed texts and the images.  A slot number outside 0..310 (and a
// legend outside the marks) is ignored by every operation.
#include "model/annotation.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/defaults.h"
#include "base/hooks.h"
#include "model/tools.h"

// Keeps texts, lines, logos and markers in fixed arrays of slots, with an array of defined marks
// and one of selected marks beside each store. Creation fills a free slot and selects it; deletion
// clears the marks and leaves the attributes in the record. A text is held twice, raw with its
// codes and as displayed, and expand_all carries the first into the second. Legends have no
// records here, just selection marks found from an id. Drawing, icons and logo reading are reached
// through the hooks in Annot_calls, which are tested for null before each call.
int Txttog = 1;
int Annot_vertex_count = 0;
int Txtdyn = 1;
// Annot_vertex_count is not in this group; text_line_init sets it back to 0.
static const Global_defaults Defaults(DEFAULTS_AT_RESET, Txttog, Txtdyn);

Annot_text_rec Annot_texts[ANNOT_SLOTS];
Annot_line_rec Annot_lines[ANNOT_SLOTS];
Annot_logo_rec Annot_logos[ANNOT_SLOTS];
Annot_marker_rec Annot_markers[ANNOT_SLOTS];
Annot_text_rec Annot_text_default = {{1, 0.25f, 0.25f, 1, 1, 1, 0, 50, 1, 0}, "", ""};
Annot_line_rec Annot_line_default = {{1, 0, 1, 0.25f, 0.25f, 0.75f, 0.25f, 1, 1, 1}, ""};
float Annot_logo_default[LOGO_ATTRS] = {1, 0, 0, 1, 1};
float Annot_marker_default[MARKER_ATTRS] = {0, 0, 0.1f, 0.1f, 0, 1, 1, 0.3f, 0.07f, 0.1f,
                                            0, 1, 0, 1, 1};
// These records are what the one-item attribute setters change when they are given slot -1. They
// are grouped under a different moment than the two switches above.
static const Global_defaults Start_defaults(DEFAULTS_AT_START, Annot_text_default,
                                            Annot_line_default, Annot_logo_default,
                                            Annot_marker_default);
// Defined and selected are independent marks: the attribute setters write a record without looking
// at either, so writing attributes does not bring an item into being.
short Annot_text_defined[ANNOT_SLOTS], Annot_text_selected[ANNOT_SLOTS];
short Annot_line_defined[ANNOT_SLOTS], Annot_line_selected[ANNOT_SLOTS];
short Annot_logo_defined[ANNOT_SLOTS], Annot_logo_selected[ANNOT_SLOTS];
short Annot_marker_defined[ANNOT_SLOTS], Annot_marker_selected[ANNOT_SLOTS];
short Annot_legend_selected[LEGEND_MARK_COMPONENTS][LEGEND_MARK_KEYS];

Annot_calls_rec Annot_calls;

namespace {

// Also turns away the -1 of first_free, which is how creation fails when a store is full.
bool in_store(int slot) { return slot >= 0 && slot < ANNOT_SLOTS; }

// Copies at most ANNOT_TEXT_KEEP characters of src (null: empty) into dst.
void keep_text(char *dst, const char *src) {
  // The length is bounded before the copy, so a longer text is cut and still terminated. dst needs
  // room for ANNOT_TEXT_KEEP characters plus the final zero.
  size_t n = src ? strnlen(src, ANNOT_TEXT_KEEP) : 0;
  memcpy(dst, src ? src : "", n);
  dst[n] = '\0';
}

// Both marks must occur, but their order is not checked: a text with the closing mark before the
// opening one also counts as coded.
bool coded(const char *text) {
  return strstr(text, ANNOT_CODE_OPEN) && strstr(text, ANNOT_CODE_CLOSE);
}

// Expands the codes of every text; without an expander every raw text is
// its own displayed text.
void expand_all() {
  // An installed expander takes over the whole job, and Txtdyn is not looked at here in that case.
  // Without one, Txtdyn 0 leaves the displayed texts as they are, and slots with an empty raw text
  // are skipped.
  if (Annot_calls.expand) {
    Annot_calls.expand();
    return;
  }
  if (!Txtdyn) return;
  for (Annot_text_rec &t : Annot_texts)
    if (t.raw[0]) memcpy(t.text, t.raw, sizeof t.text);
}

// Runs expand_all with the expansion switched on for the call.
void expand_forced() {
  // The caller's switch is put back afterwards, so forcing one expansion does not turn it on for
  // later ones.
  int saved = Txtdyn;
  Txtdyn = 1;
  expand_all();
  Txtdyn = saved;
}

// The marks of a kind, null for legends and unknown kinds.
short *selected_marks(int kind) {
  // select_annotate_items relies on the null to reject a kind, while select_only indexes the
  // result directly and so must be given one of these four kinds.
  switch (kind) {
    case ANNOT_TEXT: return Annot_text_selected;
    case ANNOT_LINE: return Annot_line_selected;
    case ANNOT_LOGO: return Annot_logo_selected;
    case ANNOT_MARKER: return Annot_marker_selected;
    default: return nullptr;
  }
}
short *defined_marks(int kind) {
  switch (kind) {
    case ANNOT_TEXT: return Annot_text_defined;
    case ANNOT_LINE: return Annot_line_defined;
    case ANNOT_LOGO: return Annot_logo_defined;
    case ANNOT_MARKER: return Annot_marker_defined;
    default: return nullptr;
  }
}

// The lowest free slot is taken, so a deleted item's slot is used again before higher ones; -1
// when all are defined.
int first_free(const short *defined) {
  for (int i = 0; i < ANNOT_SLOTS; i++)
    if (!defined[i]) return i;
  return -1;
}

// The mark of a legend id, null outside the marks.
short *legend_mark(int id) {
  // Negative ids are refused before the split because C++ remainders keep the sign: -5 would give
  // key 0 and component -5, an index before the array.
  if (id < 0) return nullptr;
  // An id is key * 1000 + component, so 2003 splits into key 2 and component 3. The array is
  // indexed the other way round, component first.
  int key = id / 1000, comp = id % 1000;
  if (key >= LEGEND_MARK_KEYS || comp >= LEGEND_MARK_COMPONENTS) return nullptr;
  return &Annot_legend_selected[comp][key];
}

// Makes slot the only selected item, of kind.
void select_only(int kind, int slot) {
  deselect_all_annotate_items();
  selected_marks(kind)[slot] = 1;
}

// The screen after a deletion or a selection in annotation mode.
void redraw_after_edit() {
  // In mode 3 the hook alone is responsible for the screen: if it is not installed nothing is
  // redrawn, and redraw_all is not used instead.
  if (Current_mode == 3) {
    if (Annot_calls.mode_redraw) Annot_calls.mode_redraw();
  } else {
    redraw_all();
  }
}

// Its one instance runs text_line_init during static initialisation, so the slots have their
// starting attributes without an explicit call.
struct Start_state {
  Start_state() { text_line_init(); }
} Start_state_;

}  // namespace

// ---- creation ------------------------------------------------------------------------

int make_new_text_annotation(const char *text) {
  return make_new_text_annotation_at(first_free(Annot_text_defined), text);
}

// Returns the slot, or -1 when it is out of range or already taken, in which case nothing is
// changed. Unlike the line, marker and logo versions it does not redraw, so a caller that wants
// the text on screen at once must call refresh_annotation.
int make_new_text_annotation_at(int slot, const char *text) {
  if (!in_store(slot) || Annot_text_defined[slot]) return -1;
  Annot_text_rec &t = Annot_texts[slot];
  Annot_text_defined[slot] = 1;
  memcpy(t.attr, Annot_text_default.attr, sizeof t.attr);
  t.text[0] = '\0';
  keep_text(t.raw, text);
  select_only(ANNOT_TEXT, slot);
  // A coded text goes through the ordinary expansion, which respects Txtdyn: with no expander and
  // Txtdyn 0 the displayed text stays empty as set above. A plain text is copied directly, which
  // spares a pass over the other slots.
  if (coded(t.raw))
    expand_all();
  else
    memcpy(t.text, t.raw, sizeof t.text);
  return slot;
}

int make_new_line_annotation() {
  return make_new_line_annotation_at(first_free(Annot_line_defined));
}

int make_new_line_annotation_at(int slot) {
  if (!in_store(slot) || Annot_line_defined[slot]) return -1;
  Annot_line_defined[slot] = 1;
  memcpy(Annot_lines[slot].attr, Annot_line_default.attr, sizeof Annot_line_default.attr);
  select_only(ANNOT_LINE, slot);
  refresh_annotation();
  return slot;
}

int make_new_marker_annotation(int variable_index) {
  int slot = first_free(Annot_marker_defined);
  if (slot < 0) return -1;
  Annot_marker_defined[slot] = 1;
  memcpy(Annot_markers[slot].attr, Annot_marker_default, sizeof Annot_marker_default);
  // Overwrites the default's value after the copy; the index is kept as a float because the
  // attributes form one float array.
  Annot_markers[slot].attr[MARKER_VARIABLE] = (float)variable_index;
  select_only(ANNOT_MARKER, slot);
  refresh_annotation();
  return slot;
}

int make_new_logo_annotation(const char *file) {
  return make_new_logo_annotation_at(first_free(Annot_logo_defined), file);
}

// Needs the read_logo hook, and returns -1 without it, for a null file name or for a slot that is
// taken or out of range.
int make_new_logo_annotation_at(int slot, const char *file) {
  if (!in_store(slot) || Annot_logo_defined[slot] || !file || !Annot_calls.read_logo) return -1;
  // The image is read before any mark is set, so a failed read leaves the slot undefined and the
  // selection untouched. Only a result of 1 counts as success.
  if (Annot_calls.read_logo(file, slot) != 1) return -1;
  Annot_logo_rec &l = Annot_logos[slot];
  l.attr[LOGO_VISIBLE] = 1;
  snprintf(l.file, sizeof l.file, "%s", file);
  select_only(ANNOT_LOGO, slot);
  Annot_logo_defined[slot] = 1;
  refresh_annotation();
  return slot;
}

// ---- queries -------------------------------------------------------------------------

int does_annotate_exist(int kind, int slot) {
  // Markers and legends always give 0 here, as does an unknown kind; this test also keeps the null
  // of defined_marks from being indexed.
  if (!in_store(slot) || (kind != ANNOT_TEXT && kind != ANNOT_LINE && kind != ANNOT_LOGO)) return 0;
  return defined_marks(kind)[slot];
}

// The slots whose mark is set, into list (may be null); their count.
static int marked(const short *marks, int *list) {
  // The list comes out in ascending order and needs room for ANNOT_SLOTS entries, since no size is
  // passed. With slots 2 and 7 marked it holds 2, 7 and the result is 2.
  int n = 0;
  for (int i = 0; i < ANNOT_SLOTS; i++)
    if (marks[i]) {
      if (list) list[n] = i;
      n++;
    }
  return n;
}

// Any of the pointers may be null, so a caller can ask for the counts first or for one kind alone.
void return_defined_annotate_items(int *ntext, int *nline, int *nlogo, int *texts, int *lines,
                                   int *logos) {
  int t = marked(Annot_text_defined, texts), l = marked(Annot_line_defined, lines),
      g = marked(Annot_logo_defined, logos);
  if (ntext) *ntext = t;
  if (nline) *nline = l;
  if (nlogo) *nlogo = g;
}

void return_selected_annotate_items(int *ntext, int *nline, int *nlogo, int *nlegend, int *texts,
                                    int *lines, int *logos, int *legends) {
  int t = marked(Annot_text_selected, texts), l = marked(Annot_line_selected, lines),
      g = marked(Annot_logo_selected, logos);
  int n = 0;
  for (int key = 0; key < LEGEND_MARK_KEYS; key++)
    for (int c = 0; c < LEGEND_MARK_COMPONENTS; c++)
      if (Annot_legend_selected[c][key]) {
        // Builds the id that legend_mark takes apart: key 2 with component 3 gives 2003. Ids are
        // listed in ascending key order, and the list must have room for as many entries as there
        // are marks.
        if (legends) legends[n] = key * 1000 + c;
        n++;
      }
  if (ntext) *ntext = t;
  if (nline) *nline = l;
  if (nlogo) *nlogo = g;
  if (nlegend) *nlegend = n;
}

// Copies the full ANNOT_LOGO_NAME_LEN bytes, so the buffer must be that large however short the
// name is. The defined mark is not consulted: deletion does not clear the name, so a deleted
// logo's name is still returned.
void return_logo_filename(int slot, char *buffer) {
  if (!buffer) return;
  if (!in_store(slot)) {
    buffer[0] = '\0';
    return;
  }
  memcpy(buffer, Annot_logos[slot].file, ANNOT_LOGO_NAME_LEN);
}

// Returns 0 with the four outputs untouched when the slot holds no logo or the display bounds are
// not available. On success it writes through all four pointers, which must not be null.
int return_logo_location(int slot, int *x0, int *x1, int *y0, int *y1) {
  if (!in_store(slot) || !Annot_logo_defined[slot]) return 0;
  int xmin, xmax, ymin, ymax;
  if (!Annot_calls.display_bounds || !Annot_calls.display_bounds(&xmin, &xmax, &ymin, &ymax))
    return 0;
  const Annot_logo_rec &l = Annot_logos[slot];
  // The bounds are inclusive, hence the + 1: 0 to 799 is a width of 800. A LOGO_X of 0.25 then
  // gives x0 = 200, and an image 100 wide at scale 2 ends at x1 = 400. xmin and ymin are not
  // added, so the results count from the low corner of the bounds.
  const float w = (float)(xmax - xmin + 1), h = (float)(ymax - ymin + 1);
  *x0 = (int)(l.attr[LOGO_X] * w);
  *y0 = (int)(l.attr[LOGO_Y] * h);
  *x1 = (int)(l.attr[LOGO_SCALE_X] * (float)l.width + (float)*x0);
  *y1 = (int)(l.attr[LOGO_SCALE_Y] * (float)l.height + (float)*y0);
  return 1;
}

// ---- selection -------------------------------------------------------------------------

void select_annotate_items(int kind, int count, const int *ids) {
  // The ids replace the selection of this kind and leave the other kinds alone. A null list or a
  // count of 0 just clears it; repeated ids do no harm.
  if (kind == ANNOT_LEGEND) {
    memset(Annot_legend_selected, 0, sizeof Annot_legend_selected);
    for (int k = 0; ids && k < count; k++) annot_legend_mark(ids[k], 1);
  } else if (short *marks = selected_marks(kind)) {
    memset(marks, 0, sizeof(short) * ANNOT_SLOTS);
    for (int k = 0; ids && k < count; k++)
      if (in_store(ids[k])) marks[ids[k]] = 1;
  } else {
    // An unknown kind leaves before the redraw, since nothing has changed.
    return;
  }
  // Outside mode 3 the marks change silently and no redraw is requested.
  if (Current_mode == 3 && Annot_calls.mode_redraw) Annot_calls.mode_redraw();
}

void select_all_annotate_items(int kind) {
  if (kind == ANNOT_LEGEND) {
    if (Annot_calls.select_all_legends) Annot_calls.select_all_legends();
    return;
  }
  if (kind != ANNOT_TEXT && kind != ANNOT_LINE && kind != ANNOT_LOGO) return;
  int list[ANNOT_SLOTS];
  // The defined slots are collected first because select_annotate_items clears the marks and sets
  // them again from a list. With nothing defined it is not called, so neither marks nor screen
  // change.
  int n = marked(defined_marks(kind), list);
  if (n > 0) select_annotate_items(kind, n, list);
}

// Changes marks only and asks for no redraw; select_only builds on this by setting its single mark
// right after.
void deselect_all_annotate_items() {
  memset(Annot_text_selected, 0, sizeof Annot_text_selected);
  memset(Annot_line_selected, 0, sizeof Annot_line_selected);
  memset(Annot_logo_selected, 0, sizeof Annot_logo_selected);
  memset(Annot_legend_selected, 0, sizeof Annot_legend_selected);
}

// Without the mark cleared, the id would still be reported by return_selected_annotate_items after
// its legend is gone.
void deselect_legend_when_deleted(int legend_id) { annot_legend_mark(legend_id, 0); }

void annot_legend_mark(int legend_id, int on) {
  if (short *m = legend_mark(legend_id)) *m = on ? 1 : 0;
}

int annot_legend_marked(int legend_id) {
  short *m = legend_mark(legend_id);
  return m ? *m : 0;
}

// ---- deletion ----------------------------------------------------------------------------

void annot_logo_free_images(int slot) {
  // The images are released with free, so whatever fills them must allocate with malloc or its
  // relatives. Setting both pointers to null makes a second call harmless, which text_line_init
  // depends on when it runs this over all slots.
  if (!in_store(slot)) return;
  Annot_logo_rec &l = Annot_logos[slot];
  free(l.image);
  free(l.image_faint);
  l.image = l.image_faint = nullptr;
}

// Works from the selected marks, for one kind or, with ANNOT_EVERY_KIND, for all four stores.
// Legend marks are not touched. The attributes of a deleted item stay in its record until the slot
// is filled again.
void delete_selected_annotation_items(int kind) {
  static const int kinds[] = {ANNOT_TEXT, ANNOT_LINE, ANNOT_LOGO, ANNOT_MARKER};
  bool any = false;
  for (int k : kinds) {
    if (kind != k && kind != ANNOT_EVERY_KIND) continue;
    short *sel = selected_marks(k), *def = defined_marks(k);
    for (int i = 0; i < ANNOT_SLOTS; i++) {
      if (!sel[i]) continue;
      sel[i] = def[i] = 0;
      any = true;
      // Both strings are emptied because expand_all goes by the raw text alone: a raw text left
      // behind would be copied into the displayed one at the next expansion.
      if (k == ANNOT_TEXT) Annot_texts[i].raw[0] = Annot_texts[i].text[0] = '\0';
      if (k == ANNOT_LOGO) annot_logo_free_images(i);
    }
  }
  // The icons and the screen are refreshed once after all deletions, and not at all when nothing
  // was selected.
  if (!any) return;
  if (Annot_calls.icons_refresh) Annot_calls.icons_refresh();
  redraw_after_edit();
}

// ---- attributes --------------------------------------------------------------------------

void get_text_attributes(float (*attrs)[TEXT_ATTRS], char (*texts)[ANNOT_TEXT_LEN]) {
  // Fills ANNOT_SLOTS rows whether or not the slots are defined; either array may be null. sizeof
  // attrs[i] is a whole row because attrs points to arrays, unlike the one-slot functions, where
  // attrs is a plain pointer and the size is taken from the record.
  for (int i = 0; i < ANNOT_SLOTS; i++) {
    if (attrs) memcpy(attrs[i], Annot_texts[i].attr, sizeof attrs[i]);
    if (texts) memcpy(texts[i], Annot_texts[i].text, ANNOT_TEXT_LEN);
  }
}

void get_coded_text_attributes(float (*attrs)[TEXT_ATTRS], char (*texts)[ANNOT_TEXT_LEN]) {
  for (int i = 0; i < ANNOT_SLOTS; i++) {
    if (attrs) memcpy(attrs[i], Annot_texts[i].attr, sizeof attrs[i]);
    // Hands out the raw text with its codes, the form that set_coded_text_attributes takes back.
    if (texts) memcpy(texts[i], Annot_texts[i].raw, ANNOT_TEXT_LEN);
  }
}

// Writes the displayed texts only. The raw ones stay, so a later expansion can replace what is set
// here. No redraw follows.
void set_text_attributes(const float (*attrs)[TEXT_ATTRS], const char (*texts)[ANNOT_TEXT_LEN]) {
  for (int i = 0; i < ANNOT_SLOTS; i++) {
    if (attrs) memcpy(Annot_texts[i].attr, attrs[i], sizeof Annot_texts[i].attr);
    if (texts) keep_text(Annot_texts[i].text, texts[i]);
  }
}

void set_coded_text_attributes(const float (*attrs)[TEXT_ATTRS],
                               const char (*texts)[ANNOT_TEXT_LEN]) {
  for (int i = 0; i < ANNOT_SLOTS; i++) {
    if (attrs) memcpy(Annot_texts[i].attr, attrs[i], sizeof Annot_texts[i].attr);
    if (texts) keep_text(Annot_texts[i].raw, texts[i]);
  }
  // Forced, because with Txtdyn 0 and no expander the new raw texts would not reach the displayed
  // ones.
  expand_forced();
  refresh_annotation();
}

// Attributes and one of the texts of slot (the defaults and "" for -1).
static void get_one(int slot, float attrs[TEXT_ATTRS], char *text, bool raw) {
  if (slot == -1) {
    if (attrs) memcpy(attrs, Annot_text_default.attr, sizeof Annot_text_default.attr);
    if (text) text[0] = '\0';
    return;
  }
  // A slot out of range leaves the caller's buffers as they were, so they should be initialised
  // beforehand.
  if (!in_store(slot)) return;
  const Annot_text_rec &t = Annot_texts[slot];
  if (attrs) memcpy(attrs, t.attr, sizeof t.attr);
  if (text) {
    // An undefined slot still hands out its attributes, but its text reads as empty.
    if (Annot_text_defined[slot])
      memcpy(text, raw ? t.raw : t.text, ANNOT_TEXT_LEN);
    else
      text[0] = '\0';
  }
}

void get_onetext_attributes(int slot, float attrs[TEXT_ATTRS], char *text) {
  get_one(slot, attrs, text, false);
}

void get_coded_onetext_attributes(int slot, float attrs[TEXT_ATTRS], char *text) {
  get_one(slot, attrs, text, true);
}

// For slot -1 the attributes become the ones that new texts start with, and the text argument is
// ignored.
void set_onetext_attributes(int slot, const float attrs[TEXT_ATTRS], const char *text) {
  if (slot == -1) {
    if (attrs) memcpy(Annot_text_default.attr, attrs, sizeof Annot_text_default.attr);
    return;
  }
  set_onetext_attri_flip(slot, attrs, text);
}

// Changes the displayed text without touching the raw one and without a redraw. Slot -1 is out of
// range here and ignored, unlike in set_onetext_attributes.
void set_onetext_attri_flip(int slot, const float attrs[TEXT_ATTRS], const char *text) {
  if (!in_store(slot)) return;
  if (attrs) memcpy(Annot_texts[slot].attr, attrs, sizeof Annot_texts[slot].attr);
  if (text) keep_text(Annot_texts[slot].text, text);
}

void set_coded_onetext_attributes(int slot, const float attrs[TEXT_ATTRS], const char *text) {
  if (slot == -1) {
    if (attrs) memcpy(Annot_text_default.attr, attrs, sizeof Annot_text_default.attr);
    return;
  }
  if (!in_store(slot)) return;
  Annot_text_rec &t = Annot_texts[slot];
  if (attrs) memcpy(t.attr, attrs, sizeof t.attr);
  // A null text empties the raw one, because keep_text reads null as empty; the other text setters
  // leave the text alone on null.
  keep_text(t.raw, text);
  if (!t.raw[0]) return;
  // Expansion covers all slots, so it is run only when this text has codes; a plain one is copied
  // by itself.
  if (coded(t.raw))
    expand_forced();
  else
    memcpy(t.text, t.raw, sizeof t.text);
}

void get_line_attributes(float (*attrs)[LINE_ATTRS], char (*descriptions)[ANNOT_TEXT_LEN]) {
  for (int i = 0; i < ANNOT_SLOTS; i++) get_oneline_attributes(i, attrs ? attrs[i] : nullptr,
                                                               descriptions ? descriptions[i] : nullptr);
}

void set_line_attributes(const float (*attrs)[LINE_ATTRS],
                         const char (*descriptions)[ANNOT_TEXT_LEN]) {
  for (int i = 0; i < ANNOT_SLOTS; i++)
    set_oneline_attributes(i, attrs ? attrs[i] : nullptr, descriptions ? descriptions[i] : nullptr);
}

void get_oneline_attributes(int slot, float attrs[LINE_ATTRS], char *description) {
  const Annot_line_rec *l = slot == -1 ? &Annot_line_default
                            : in_store(slot) ? &Annot_lines[slot]
                                             : nullptr;
  if (!l) return;
  if (attrs) memcpy(attrs, l->attr, sizeof l->attr);
  // For the default a single byte is copied, the terminator of "": copying ANNOT_TEXT_LEN bytes
  // from that literal would read past its end.
  if (description) memcpy(description, slot == -1 ? "" : l->description,
                          slot == -1 ? 1 : ANNOT_TEXT_LEN);
}

void set_oneline_attributes(int slot, const float attrs[LINE_ATTRS], const char *description) {
  Annot_line_rec *l = slot == -1 ? &Annot_line_default
                      : in_store(slot) ? &Annot_lines[slot]
                                       : nullptr;
  if (!l) return;
  if (attrs) memcpy(l->attr, attrs, sizeof l->attr);
  // The default line's description cannot be set, matching the getter, which reports it as empty.
  if (description && slot != -1) keep_text(l->description, description);
}

// Moves n floats between the caller and a record: mode 0 out, 1 in.
static void move_floats(float *record, float *caller, int n, int mode) {
  // A mode other than 0 or 1 copies nothing. The caller's array must hold n floats.
  if (!caller) return;
  if (mode == 0) memcpy(caller, record, sizeof(float) * n);
  if (mode == 1) memcpy(record, caller, sizeof(float) * n);
}

void logo_attributes(float (*records)[LOGO_ATTRS], int mode) {
  // The null test sits in the loop condition, so a null array ends the loop before records[i] is
  // formed.
  for (int i = 0; records && i < ANNOT_SLOTS; i++)
    move_floats(Annot_logos[i].attr, records[i], LOGO_ATTRS, mode);
}

void onelogo_attributes(int slot, float attrs[LOGO_ATTRS], int mode) {
  // At most one of the two lines acts, since in_store refuses -1; other slots outside the store
  // match neither.
  if (slot == -1) move_floats(Annot_logo_default, attrs, LOGO_ATTRS, mode);
  if (in_store(slot)) move_floats(Annot_logos[slot].attr, attrs, LOGO_ATTRS, mode);
}

void marker_attributes_all(float (*records)[MARKER_ATTRS], int mode) {
  for (int i = 0; records && i < ANNOT_SLOTS; i++)
    move_floats(Annot_markers[i].attr, records[i], MARKER_ATTRS, mode);
}

void marker_attributes_one(int slot, float attrs[MARKER_ATTRS], int mode) {
  if (slot == -1) move_floats(Annot_marker_default, attrs, MARKER_ATTRS, mode);
  if (in_store(slot)) move_floats(Annot_markers[slot].attr, attrs, MARKER_ATTRS, mode);
}

// ---- viewport ties -------------------------------------------------------------------------

static int text_viewport(const Annot_text_rec &t) {
  // The tie is stored as a float and rounded to the nearest integer, so 1.9999 means viewport 2.
  // An infinite or NaN value is read as 0 because lrintf has no defined result for it.
  return (int)lrintf(std::isfinite(t.attr[TEXT_RELATIVE_VIEWPORT]) ? t.attr[TEXT_RELATIVE_VIEWPORT]
                                                                     : 0.0f);
}

void delete_strings_if_viewport_removed(int viewport) {
  // 0 is the value of a text tied to no viewport; without this guard a call with 0 would delete
  // all untied texts.
  if (viewport <= 0) return;
  for (int i = 0; i < ANNOT_SLOTS; i++) {
    Annot_text_rec &t = Annot_texts[i];
    if (text_viewport(t) != viewport) continue;
    Annot_text_defined[i] = Annot_text_selected[i] = 0;
    // The tie is cleared too, so the emptied slot no longer matches if a viewport with the same
    // number is removed later. No redraw is requested here.
    t.attr[TEXT_RELATIVE_VIEWPORT] = 0;
    t.raw[0] = t.text[0] = '\0';
  }
}

void modify_string_visibility_for_viewport(int viewport, int visible) {
  // Same guard as for removal: 0 would otherwise show or hide the texts that have no viewport.
  if (viewport <= 0) return;
  for (Annot_text_rec &t : Annot_texts)
    if (text_viewport(t) == viewport) t.attr[TEXT_VISIBLE] = (float)visible;
}

void refresh_annotation() { redraw_all(); }

// Empties all stores and gives each slot its starting attributes, staggered by slot number. The
// four default records are not touched, and no redraw is requested.
void text_line_init() {
  Annot_vertex_count = 0;
  memset(Annot_text_defined, 0, sizeof Annot_text_defined);
  memset(Annot_line_defined, 0, sizeof Annot_line_defined);
  memset(Annot_logo_defined, 0, sizeof Annot_logo_defined);
  memset(Annot_marker_defined, 0, sizeof Annot_marker_defined);
  // Needed separately because deselect_all_annotate_items clears the text, line, logo and legend
  // marks.
  memset(Annot_marker_selected, 0, sizeof Annot_marker_selected);
  deselect_all_annotate_items();
  for (int i = 0; i < ANNOT_SLOTS; i++) {
    const float f = (float)i;
    Annot_text_rec &t = Annot_texts[i];
    t.raw[0] = t.text[0] = '\0';
    // The array stops just before TEXT_RELATIVE_VIEWPORT, so the copy leaves the viewport tie as
    // it was. The third value steps down by 0.05 a slot: 0.95 for slot 0, 0.90 for slot 1.
    const float text[TEXT_RELATIVE_VIEWPORT] = {1, 0.5f, 0.95f - 0.05f * f, 1, 1, 1, 0, 50, 1};
    memcpy(t.attr, text, sizeof text);
    Annot_line_rec &l = Annot_lines[i];
    // Goes into the row twice and rises by 0.03 a slot: 0.05 for slot 0, 0.08 for slot 1.
    const float y = 0.05f + 0.03f * f;
    const float line[LINE_ATTRS] = {0, 0, 1, 0.3f, y, 0.7f, y, 1, 1, 1};
    memcpy(l.attr, line, sizeof line);
    snprintf(l.description, sizeof l.description, "Line %d", i + 1);
    // Must run before the record is reused, or the images of an earlier logo would stay allocated;
    // the size is set to 0 below to agree with the missing image.
    annot_logo_free_images(i);
    Annot_logo_rec &g = Annot_logos[i];
    const float logo[LOGO_ATTRS] = {0, 0.01f * f, 0.01f * f, 1, 1};
    memcpy(g.attr, logo, sizeof logo);
    g.width = g.height = 0;
    const float marker[MARKER_ATTRS] = {0, 0, 0.01f * f, 0.01f * f, 0, 1, 1, 0.3f,
                                        0.7f, 0.1f, 0, 1, 0, 0, 0};
    memcpy(Annot_markers[i].attr, marker, sizeof marker);
  }
}
