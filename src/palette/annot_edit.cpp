// The annotation editor (see annotate.h).  Owns the icon decisions and
// state words, the two editor flags and the hooks the dialogs fill.  Every
// edit goes through the stores' accessors and the legend accessor of the
// palettes, and is recorded through cmd_setrec_at so that the lines read
// back through the rows of the annotation categories.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/screen.h"
#include "client/command_dlog.h"
#include "client/interf_settings.h"
#include "model/tools.h"
#include "palette/annot_cmds.h"
#include "palette/annot_text.h"
#include "palette/annotate.h"
#include "view/viewports.h"

// Carries the annotation selection and its values both ways between the stores and the dialogs.
// annot_icons_refresh pulls the selection into the working lists, decides the icon rows and has
// annot_annotattr_init push the first selected items' values out through the Annot_windep hooks.
// Numeric changes come back through annot_attr_updt, which builds values and flags for a kind,
// checks them, writes them to the listed items, or to the defaults when nothing is selected, and
// redraws. The working lists are the shared state, so a selection change has to reach them before
// an edit or a dialog refresh relies on them.
int Annot_showall_icons = 0;
int Annot_defaultedit_notify = 1;
// Filled by decide_icons: 1 offers a row, 0 withholds it, and -1 stays on rows that no rule there
// covers.
int Annot_icon_shown[ANNO_ICON_ROWS];
int Annot_icon_state[ANNO_ICON_ROWS];
// Callers here test a hook before using it, so a hook left unset just drops that step.
Annot_windep_hooks Annot_windep;

namespace {

// The kinds in the editor's order, with their working lists.
enum { K_TEXT, K_LINE, K_LOGO, K_LEGEND, K_KINDS };

// Indexed by K_*, as are the tables below. The order of all of them must match the enum, because
// the generic code pairs a list, a category and an attribute count by this index alone.
int *const Counts[K_KINDS] = {&Annot_wrking_textcnt, &Annot_wrking_linecnt,
                              &Annot_wrking_logocnt, &Annot_wrking_lgndcnt};
int *const Lists[K_KINDS] = {Annot_wrking_textids, Annot_wrking_lineids, Annot_wrking_logoids,
                             Annot_wrking_lgndids};
const int Capacity[K_KINDS] = {ANNOT_SLOTS, ANNOT_SLOTS, ANNOT_SLOTS, ANNOT_MAX_WRKLGND};
const int Attr_count[K_KINDS] = {TEXT_ATTRS, LINE_ATTRS, LOGO_ATTRS, LEGEND_SETTINGS};
const char *const Category[K_KINDS] = {"text:", "line:", "logo:", "legend:"};

int count(int k) { return *Counts[k]; }
// The -1 for an empty list is also the id of the kind's defaults, so callers can pass the result
// straight to an accessor without a separate case for no selection.
int first(int k) { return count(k) > 0 ? Lists[k][0] : -1; }

// Attributes of item id of kind k (-1 the defaults): 1, or -1 when it has none.
int read_item(int k, int id, float *a) {
  switch (k) {
    case K_TEXT: get_onetext_attributes(id, a, nullptr); return 1;
    case K_LINE: get_oneline_attributes(id, a, nullptr); return 1;
    case K_LOGO: onelogo_attributes(id, a, 0); return 1;
    // A legend id packs two numbers: 5002 is palette 5, component 2. Only this branch can report
    // failure; the other kinds answer 1 whatever the id.
    default: {
      int palette = -1, component = 0;
      get_palsubpal_from_id(id, &palette, &component);
      return palette_attributes(palette, component, a, nullptr, nullptr, 0);
    }
  }
}

// Writes back the whole attribute array, so the caller must have filled it with read_item first,
// or attributes outside the change would be overwritten with garbage.
void write_item(int k, int id, float *a) {
  switch (k) {
    case K_TEXT: set_onetext_attributes(id, a, nullptr); break;
    case K_LINE: set_oneline_attributes(id, a, nullptr); break;
    case K_LOGO: onelogo_attributes(id, a, 1); break;
    default: {
      int palette = -1, component = 0;
      get_palsubpal_from_id(id, &palette, &component);
      palette_attributes(palette, component, a, nullptr, nullptr, 1);
    }
  }
}

// Only flagged slots are judged, so the zeros that annot_attr_updt leaves in the unflagged slots
// cannot cause a rejection.
int check_item(int k, const float *v, const int *f) {
  switch (k) {
    case K_TEXT: return annot_text_checkvalues(v, f);
    case K_LINE: return annot_line_checkvalues(v, f);
    case K_LOGO: return annot_logo_checkvalues(v, f);
    default: return annot_lgnd_checkvalues(v, f);
  }
}

// Number of kinds with a selection, and whether some kind has two or more.
int kinds_selected(bool *several) {
  int n = 0;
  if (several) *several = false;
  for (int k = 0; k < K_KINDS; k++) {
    if (count(k) > 0) n++;
    if (several && count(k) > 1) *several = true;
  }
  return n;
}

// The only kind selected, or -1.
int only_kind() {
  // A mixed selection gives the same -1 as an empty one; callers that must tell them apart also
  // look at kinds_selected.
  if (kinds_selected(nullptr) != 1) return -1;
  for (int k = 0; k < K_KINDS; k++)
    if (count(k) > 0) return k;
  return -1;
}

// Both ends are included. Callers name only the first and last row, so they depend on the
// ANNO_ICON_* order: a row inserted inside a range is switched along with it.
void show_rows(int from, int to, int value) {
  for (int r = from; r <= to; r++) Annot_icon_shown[r] = value;
}

// The icons offered for the selection.
void decide_icons() {
  for (int &s : Annot_icon_shown) s = -1;
  show_rows(ANNO_ICON_TXTNEW, ANNO_ICON_LOGNEW, 1);
  const int kinds = kinds_selected(nullptr);
  if (kinds == 0) {
    if (!Annot_showall_icons) {
      show_rows(ANNO_ICON_OVISIB, ANNO_ICON_ODELET, 0);
    } else {
      // With all icons asked for, the attribute rows stay available to edit the defaults, while
      // the rows OVISIB to OLOCAT are still withheld because nothing is selected.
      show_rows(ANNO_ICON_TXTJST, ANNO_ICON_ODELET, 1);
      show_rows(ANNO_ICON_OVISIB, ANNO_ICON_OLOCAT, 0);
    }
    return;
  }
  show_rows(ANNO_ICON_OVISIB, ANNO_ICON_OLOCAT, 1);
  show_rows(ANNO_ICON_SELALL, ANNO_ICON_ODELET, 1);
  // Clears the attribute rows of all kinds first, so that the switch below can bring back those of
  // a single selected kind. With two or more kinds selected none come back.
  show_rows(ANNO_ICON_TXTJST, ANNO_ICON_LGNORI, 0);
  switch (kinds == 1 ? only_kind() : -1) {
    case K_TEXT: show_rows(ANNO_ICON_TXTJST, ANNO_ICON_TXTROT, 1); break;
    case K_LINE: show_rows(ANNO_ICON_LINARO, ANNO_ICON_LINWID, 1); break;
    case K_LOGO: show_rows(ANNO_ICON_LOGSIZ, ANNO_ICON_LOGSIZ, 1); break;
    case K_LEGEND: show_rows(ANNO_ICON_LGNTYP, ANNO_ICON_LGNORI, 1); break;
    default: break;
  }
}

// The option menu item of a value: 0..last-1 for the values 0..last-1
// (first..), the last item for any other value.
int menu_item(float value, int first_value, int items) {
  // For line widths (first_value 1, items 4), 1, 2 and 3 give items 0, 1 and 2, while 0, 4 or 7
  // give item 3. A fraction is cut first, so 2.7 counts as 2.
  const int v = (int)value - first_value;
  return v >= 0 && v < items - 1 ? v : items - 1;
}

void icons_to_column() {
  if (Annot_windep.icons) Annot_windep.icons();
}

}  // namespace

// ---- icon refresh ------------------------------------------------------------------------------

void annot_rec_selitems(int cat_index, int, int, int count, const int *ids) {
  // An empty selection is passed on as a null list, so leftover ids in the working array are not
  // handed over.
  cmd_rec_selbynum(cat_index, count, count > 0 ? ids : nullptr);
}

void annot_icons_refresh() {
  int old_count[K_KINDS];
  static int old_ids[K_KINDS][ANNOT_SLOTS];
  // The old lists must be copied before the next call, which overwrites the same arrays; the
  // comparison further down decides from the copies what gets recorded.
  for (int k = 0; k < K_KINDS; k++) {
    old_count[k] = count(k);
    memcpy(old_ids[k], Lists[k], sizeof(int) * (size_t)count(k));
  }
  // Legends are collected in a buffer with room for every mark, since the working list may be
  // shorter than the number of marked legends.
  static int legends[LEGEND_MARK_KEYS * LEGEND_MARK_COMPONENTS];
  int nlegend = 0;
  return_selected_annotate_items(Counts[K_TEXT], Counts[K_LINE], Counts[K_LOGO], &nlegend,
                                 Lists[K_TEXT], Lists[K_LINE], Lists[K_LOGO], legends);
  // the working legend list holds ANNOT_MAX_WRKLGND legends; the rest are cut
  Annot_wrking_lgndcnt = nlegend < Capacity[K_LEGEND] ? nlegend : Capacity[K_LEGEND];
  memcpy(Annot_wrking_lgndids, legends, sizeof(int) * (size_t)Annot_wrking_lgndcnt);
  for (int k = 0; k < K_KINDS; k++) {
    // The comparison is by position, so the same items in another order count as a change. A list
    // set as 5, 2 and refilled as 2, 5 is recorded again; an unchanged list records nothing, which
    // keeps repeated refreshes out of the record.
    bool changed = old_count[k] != count(k);
    for (int i = 0; !changed && i < count(k); i++) changed = old_ids[k][i] != Lists[k][i];
    if (!changed) continue;
    if (k == K_LEGEND)
      annot_reclgndnames_selitems(count(k), Lists[k]);
    else
      annot_rec_selitems(cmd_find_category(Category[k]), 0, 0, count(k), Lists[k]);
  }
  // Runs after the lists are refilled, because the icon choice and the dialog values are both read
  // from them.
  decide_icons();
  icons_to_column();
  annot_annotattr_init();
}

// ---- editor refresh ----------------------------------------------------------------------------

void annot_textattr_init(const float a[TEXT_ATTRS]) {
  Annot_icon_state[ANNO_ICON_TXTJST] = menu_item(a[TEXT_JUSTIFICATION], 0, 3);
}

void annot_lineattr_init(const float a[LINE_ATTRS]) {
  // Widths count from 1 and menu items from 0, hence the first value of 1; the arrow styles below
  // already start at 0.
  Annot_icon_state[ANNO_ICON_LINWID] = menu_item(a[LINE_WIDTH], 1, 4);
  Annot_icon_state[ANNO_ICON_LINARO] = menu_item(a[LINE_ARROW], 0, 4);
}

void annot_logoattr_init() {}

void annot_lgndattr_init(const float s[LEGEND_SETTINGS]) {
  Annot_icon_state[ANNO_ICON_LGNTYP] = menu_item(s[LGND_TYPE], 0, 2);
  Annot_icon_state[ANNO_ICON_LGNTTL] = menu_item(s[LGND_TITLE_POS], 0, 3);
  Annot_icon_state[ANNO_ICON_LGNTLO] = menu_item(s[LGND_TEXT_POS], 0, 3);
  Annot_icon_state[ANNO_ICON_LGNORI] = (int)s[LGND_ORIENTATION];
}

void annot_loca_values(Annot_loca_fields *f) {
  *f = Annot_loca_fields{0.2f, 0.5f, 0.8f, 0.5f, 0, 0, -1};
  const int kinds = kinds_selected(nullptr);
  const int k = only_kind();
  // Sized for legends, which have the most attributes (14 settings against 10 for texts or lines),
  // so one buffer serves whichever kind is read.
  float a[LEGEND_SETTINGS] = {};
  // With nothing selected the line defaults are shown, as they supply all four fields. A selection
  // of several kinds matches no branch and keeps the fixed starting values.
  if (kinds == 0) {
    get_oneline_attributes(-1, a, nullptr);
    f->x = a[LINE_X1], f->y = a[LINE_Y1], f->x2 = a[LINE_X2], f->y2 = a[LINE_Y2];
  } else if (k == K_TEXT) {
    get_onetext_attributes(first(K_TEXT), a, nullptr);
    f->x = a[TEXT_LOCATION_X], f->y = a[TEXT_LOCATION_Y], f->x2 = f->y2 = 0;
  } else if (k == K_LINE) {
    get_oneline_attributes(first(K_LINE), a, nullptr);
    f->x = a[LINE_X1], f->y = a[LINE_Y1], f->x2 = a[LINE_X2], f->y2 = a[LINE_Y2];
  } else if (k == K_LOGO) {
    onelogo_attributes(first(K_LOGO), a, 0);
    f->x = a[LOGO_X], f->y = a[LOGO_Y], f->x2 = f->y2 = 0;
  } else if (k == K_LEGEND && read_item(K_LEGEND, first(K_LEGEND), a) > 0) {
    f->x = a[LGND_LOCATION_X], f->y = a[LGND_LOCATION_Y];
    f->x2 = a[LGND_WIDTH], f->y2 = a[LGND_HEIGHT];
  }
  // The second point doubles as width and height for legends, so the fields are wanted for lines
  // and legends alike, even in a mixed selection.
  f->show_x2 = count(K_LINE) > 0 || count(K_LEGEND) > 0;
  // The viewport choice belongs to texts alone, so one selected line, legend or logo is enough to
  // turn it off. With nothing selected the starting value stands.
  if (count(K_LINE) > 0 || count(K_LEGEND) > 0 || count(K_LOGO) > 0)
    f->show_viewport = 0;
  else if (count(K_TEXT) > 0)
    f->show_viewport = 1;
  if (count(K_TEXT) > 0) {
    get_onetext_attributes(first(K_TEXT), a, nullptr);
    f->viewport = (int)a[TEXT_RELATIVE_VIEWPORT];
  }
}

void annot_loca_init() {
  if (!Annot_windep.loca) return;
  Annot_loca_fields f;
  annot_loca_values(&f);
  Annot_windep.loca(&f);
}

void annot_color_init() {
  // Mode 1 only updates a chooser that is already up; it neither opens one nor complains about
  // logos.
  if (Annot_windep.color_shown && Annot_windep.color_shown()) annot_rgb_manageselect(1);
}

void annot_textsizrot_init() {
  if (!Annot_windep.textsizrot) return;
  float a[TEXT_ATTRS];
  get_onetext_attributes(first(K_TEXT), a, nullptr);
  Annot_windep.textsizrot(a[TEXT_SIZE], a[TEXT_ROTATIONAL_ANGLE]);
}

void annot_logoscale_init() {
  if (!Annot_windep.logoscale) return;
  float a[LOGO_ATTRS];
  onelogo_attributes(first(K_LOGO), a, 0);
  Annot_windep.logoscale(a[LOGO_SCALE_X], a[LOGO_SCALE_Y]);
}

void annot_lgndtsize_init() {
  float s[LEGEND_SETTINGS];
  if (Annot_windep.lgndtsize && read_item(K_LEGEND, first(K_LEGEND), s) > 0)
    Annot_windep.lgndtsize((int)s[LGND_TEXT_SIZE]);
}

void annot_lgndtformat_init() {
  if (!Annot_windep.lgndtformat) return;
  int palette = -1, component = 0;
  get_palsubpal_from_id(first(K_LEGEND), &palette, &component);
  char format[PALETTE_FORMAT_LEN] = "";
  // Null for the settings and colours asks for the format alone. A legend that cannot be read
  // leaves the dialog as it was.
  if (palette_attributes(palette, component, nullptr, nullptr, format, 0) > 0)
    Annot_windep.lgndtformat(format);
}

void annot_annotattr_init() {
  annot_loca_init();
  annot_color_init();
  // Location and colour are refreshed in any mode; the remaining dialogs and icon states only
  // while the annotation mode (3) is current.
  if (Current_mode != 3) return;
  float a[LEGEND_SETTINGS];
  get_oneline_attributes(first(K_LINE), a, nullptr);
  annot_lineattr_init(a);
  annot_logoscale_init();
  if (read_item(K_LEGEND, first(K_LEGEND), a) > 0) annot_lgndattr_init(a);
  annot_lgndtsize_init();
  annot_lgndtformat_init();
  // The texts must be the last kind read into a, because the visibility fallback below takes
  // a[TEXT_VISIBLE] from it.
  get_onetext_attributes(first(K_TEXT), a, nullptr);
  annot_textattr_init(a);
  annot_textsizrot_init();
  annot_text_init();
  // visibility: the only kind's first item unless that kind is texts
  const int k = only_kind();
  float vis = a[TEXT_VISIBLE];
  if (k == K_LINE || k == K_LOGO || k == K_LEGEND) {
    float b[LEGEND_SETTINGS];
    // Slot 0 holds the visibility in every kind, the same slot that change_of sets for
    // ANNOT_CHG_VISIBLE.
    if (read_item(k, first(k), b) > 0) vis = b[0];
  }
  Annot_icon_state[ANNO_ICON_OVISIB] = (int)vis;
  Annot_icon_state[ANNO_ICON_SHOWDF] = Annot_showall_icons;
  icons_to_column();
  annot_loca_init();
  annot_color_init();
}

// ---- applying a change -------------------------------------------------------------------------

// Fills the new values and flags of kind k for a change; false when the
// change does not touch the kind.
static bool change_of(int k, int code, const float *v, int sub, float *nv, int *fl) {
  // Flags are only ever raised here, so the caller has to pass nv and fl zeroed.
  auto set = [&](int slot, float value) {
    nv[slot] = value;
    fl[slot] = 1;
  };
  switch (code) {
    case ANNOT_CHG_VISIBLE: set(0, v[0]); return true;
    case ANNOT_CHG_RGB: {
      // Logos have no colour slot and get -1, so a colour change on a mixed selection passes them
      // by and still reaches the other kinds.
      const int at = k == K_TEXT ? TEXT_RGB : k == K_LINE ? LINE_RGB : k == K_LEGEND ? LGND_TEXT_RGB : -1;
      if (at < 0) return false;
      for (int c = 0; c < 3; c++) set(at + c, v[c]);
      return true;
    }
    case ANNOT_CHG_LOCATION: {
      bool several = false;
      const int kinds = kinds_selected(&several);
      // Subcode 9 is the viewport field, where v holds a single value; the other location
      // subcodes, 1 to 4, pick X, Y, X2 or Y2 out of four values.
      if (sub == 9) {
        if (k != K_TEXT) return false;
        set(TEXT_RELATIVE_VIEWPORT, v[0]);
        return true;
      }
      // the slots of X, Y, X2, Y2 in each kind (-1 none)
      static const int slot[K_KINDS][4] = {{TEXT_LOCATION_X, TEXT_LOCATION_Y, -1, -1},
                                           {LINE_X1, LINE_Y1, LINE_X2, LINE_Y2},
                                           {LOGO_X, LOGO_Y, -1, -1},
                                           {LGND_LOCATION_X, LGND_LOCATION_Y, LGND_WIDTH, LGND_HEIGHT}};
      // One item, or the defaults, can take all four fields at once. With more items only the
      // edited field is set, so that they do not all land on the same spot: subcode 2 on three
      // texts changes just their Y, from v[1]. Subcode 3 on texts finds slot -1 and leaves the
      // kind untouched.
      const bool all_four = kinds == 0 || (kinds == 1 && !several);
      bool touched = false;
      for (int f = 0; f < 4; f++)
        if (slot[k][f] >= 0 && (all_four || sub == f + 1)) {
          set(slot[k][f], v[f]);
          touched = true;
        }
      return touched;
    }
    case ANNOT_CHG_JUSTIFICATION: if (k != K_TEXT) return false; set(TEXT_JUSTIFICATION, v[0]); return true;
    case ANNOT_CHG_TEXT_SIZE: if (k != K_TEXT) return false; set(TEXT_SIZE, v[0]); return true;
    case ANNOT_CHG_ROTATION: if (k != K_TEXT) return false; set(TEXT_ROTATIONAL_ANGLE, v[0]); return true;
    case ANNOT_CHG_ARROW: if (k != K_LINE) return false; set(LINE_ARROW, v[0]); return true;
    case ANNOT_CHG_LINE_WIDTH: if (k != K_LINE) return false; set(LINE_WIDTH, v[0]); return true;
    case ANNOT_CHG_LOGO_SCALE:
      if (k != K_LOGO) return false;
      set(LOGO_SCALE_X, v[0]);
      set(LOGO_SCALE_Y, v[1]);
      return true;
    default: break;
  }
  // The codes that remain are settings of legends, so the other kinds are turned away once here
  // instead of in each case.
  if (k != K_LEGEND) return false;
  switch (code) {
    case ANNOT_CHG_LEGEND_TYPE: set(LGND_TYPE, v[0]); return true;
    case ANNOT_CHG_TITLE_POS: set(LGND_TITLE_POS, v[0]); return true;
    case ANNOT_CHG_TEXT_POS: set(LGND_TEXT_POS, v[0]); return true;
    case ANNOT_CHG_LEGEND_TEXT_SIZE: set(LGND_TEXT_SIZE, v[0]); return true;
    case ANNOT_CHG_ORIENTATION: set(LGND_ORIENTATION, v[0]); return true;
    default: return false;
  }
}

// The number of values read depends on the code: three for a colour, two for a logo scale, four
// for a location other than the viewport, otherwise one.
void annot_attr_updt(int code, const float *values, int subcode) {
  if (!values) return;
  // Defaults are edited only when no kind has a selection. Once one has, kinds with an empty list
  // are skipped rather than having their defaults changed.
  const bool defaults = kinds_selected(nullptr) == 0;
  if (defaults && Annot_defaultedit_notify && !Batch_mode && Annot_windep.defaults_notice)
    Annot_windep.defaults_notice();
  for (int k = 0; k < K_KINDS; k++) {
    if (!defaults && count(k) == 0) continue;
    float nv[LEGEND_SETTINGS] = {};
    int fl[LEGEND_SETTINGS] = {};
    if (!change_of(k, code, values, subcode, nv, fl)) continue;
    if (!check_item(k, nv, fl)) continue;  // its message stands; the other kinds go on
    const int n = defaults ? 1 : count(k);
    for (int i = 0; i < n; i++) {
      const int id = defaults ? -1 : Lists[k][i];
      float a[LEGEND_SETTINGS];
      if (read_item(k, id, a) < 0) continue;
      // Only the first item goes through cmd_setrec_at. A recorded line acts on the whole working
      // list when read back, so the remaining items take the flagged values by hand and add no
      // lines of their own.
      if (i == 0) {
        cmd_setrec_at(a, nv, Attr_count[k], cmd_find_category(Category[k]), fl, 1);
      } else {
        for (int s = 0; s < Attr_count[k]; s++)
          if (fl[s]) a[s] = nv[s];
      }
      write_item(k, id, a);
    }
  }
  // Redraws once after all kinds and items are written, also when a check has rejected the values.
  annot_mode_screen();
}

// ---- colour ------------------------------------------------------------------------------------

void annot_rgb_manageselect(int mode) {
  float rgb[3] = {1, 1, 1};
  const int kinds = kinds_selected(nullptr);
  const int k = only_kind();
  float a[LEGEND_SETTINGS];
  if (k == K_LOGO) {
    // Only a request to open the chooser (mode 0) earns the message; a refresh with logos selected
    // returns silently.
    if (mode == 0) disperr("Color of Logos cannot be set.");
    return;
  }
  // With nothing selected, first gives -1 and the colour shown is that of the text defaults. A
  // mixed selection keeps the white set above.
  if (kinds == 0 || k == K_TEXT) {
    get_onetext_attributes(first(K_TEXT), a, nullptr);
    memcpy(rgb, a + TEXT_RGB, sizeof rgb);
  } else if (k == K_LINE) {
    get_oneline_attributes(first(K_LINE), a, nullptr);
    memcpy(rgb, a + LINE_RGB, sizeof rgb);
  } else if (k == K_LEGEND && read_item(K_LEGEND, first(K_LEGEND), a) > 0) {
    memcpy(rgb, a + LGND_TEXT_RGB, sizeof rgb);
  }
  if (mode == 0 && Annot_windep.color_open) Annot_windep.color_open(rgb);
  if (mode == 1 && Annot_windep.color_set) Annot_windep.color_set(rgb);
}

static void chooser_colour_apply() {
  float rgb[3];
  // An answer of 0 from the hook means there is no colour to apply, and nothing is changed or
  // recorded.
  if (Annot_windep.color_get && Annot_windep.color_get(rgb)) annot_attr_updt(ANNOT_CHG_RGB, rgb, 0);
}
void annot_rgbselect_apply() { chooser_colour_apply(); }
void annot_rgbvalue_apply() { chooser_colour_apply(); }

// ---- legend text size and format from their dialogs --------------------------------------------

void annot_lgndtsize_chng() {
  const char *text = Annot_windep.lgndtsize_field ? Annot_windep.lgndtsize_field() : nullptr;
  char *end = nullptr;
  const float size = text ? strtof(text, &end) : 0.0f;
  // strtof leaves end at the start when it finds no number, which covers an empty field. Text
  // after a number is ignored, so "12pt" is taken as 12; the range is checked later, in
  // annot_attr_updt.
  if (!text || end == text) {
    disperr("legend: text size - Bad parameter");
    return;
  }
  annot_attr_updt(ANNOT_CHG_LEGEND_TEXT_SIZE, &size, 0);
}

// The format is a string and does not fit the float arrays of annot_attr_updt, so this function
// does its own walk over the legends, recording and redraw.
void annot_lgndtformat_chng() {
  const char *format = Annot_windep.lgndtformat_field ? Annot_windep.lgndtformat_field() : "";
  if (!annot_lgnd_format_ok(format)) return;
  char copy[PALETTE_FORMAT_LEN];
  snprintf(copy, sizeof copy, "%s", format);
  const int n = Annot_wrking_lgndcnt;
  // An empty list still gives one pass, with id -1, which sets the format of the legend defaults.
  for (int k = 0; k < (n ? n : 1); k++) {
    int palette = -1, component = 0;
    get_palsubpal_from_id(n ? Annot_wrking_lgndids[k] : -1, &palette, &component);
    float s[LEGEND_SETTINGS];
    // Reading the settings serves only to find out whether the legend exists; s itself is not
    // used, and a legend that cannot be read is passed over.
    if (palette_attributes(palette, component, s, nullptr, nullptr, 0) > 0)
      palette_attributes(palette, component, nullptr, nullptr, copy, 1);
  }
  // One line covers all the legends, since it acts on the working list when read back.
  if (Recrdr == 1) cmdrec((std::string("legend:") + " format " + format).c_str());
  annot_mode_screen();
}

// ---- creating, selecting, deleting -------------------------------------------------------------

void annot_line_new() {
  if (make_new_line_annotation() < 0) {
    disperr("No free annotation line slot: delete a line first.");
    return;
  }
  // Recorded only after the line was made, and before the refresh, which may record a selection of
  // its own: on reading back, the line has to exist before it can be selected.
  if (Recrdr == 1) cmdrec("line: new_line");
  annot_icons_refresh();
  annot_mode_screen();
}

void annot_logo_new() {
  if (Annot_windep.logo_file_select) Annot_windep.logo_file_select();
}

void annot_logogetfile_and_read() { annot_logofile_read(nullptr, 0); }

void annot_selectall(int kind) {
  // This order is not that of the K_* enum: 2 is the legends here but the logos there, so a K_*
  // value must not be passed as kind.
  static const char *const category[4] = {"text:", "line:", "legend:", "logo:"};
  if (kind < 0 || kind > 3) return;
  cmdrec((std::string(category[kind]) + " select_all").c_str());
  select_all_annotate_items(kind);
  annot_icons_refresh();
}

void annot_deselectall() {
  cmdrec("annotation: deselect_all");
  deselect_all_annotate_items();
  viewports_display_all();
  annot_icons_refresh();
}

void annot_delete() {
  int nt = 0, nl = 0, ng = 0;
  // Only the counts are wanted, so the lists are null. They come from the stores' marks, not from
  // the working lists, and legends are left out because they cannot be deleted here.
  return_selected_annotate_items(&nt, &nl, &ng, nullptr, nullptr, nullptr, nullptr, nullptr);
  if (nt + nl + ng == 0) {
    disperr("No annotation lines, logos, or text selected.");
    return;
  }
  if (!warn("Do you really want to delete the selected item(s)?")) return;
  const struct {
    int kind, selected;
    const char *line;
  } kinds[] = {{ANNOT_TEXT, nt, "text: delete"},
               {ANNOT_LINE, nl, "line: delete"},
               {ANNOT_LOGO, ng, "logo: delete"}};
  // Each kind with marked items gets its own line, written before the items go; kinds without any
  // are neither recorded nor touched.
  for (const auto &k : kinds) {
    if (!k.selected) continue;
    if (Recrdr == 1) cmdrec(k.line);
    delete_selected_annotation_items(k.kind);
  }
}

void annot_mode_screen() {
  if (Current_mode == 3)
    display_annotation_mode();
  else
    viewports_display_all();
}
