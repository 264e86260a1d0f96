// Print colours and plotters-only (see output_drivers.h).  Module state:
// the two switches and the stores of the colours changed, each entry keyed
// by the object it came from (query, plotter, part number, frame number,
// viewport slot, palette identity), so that a restore after any of these
// came or went puts every colour back on its own object and skips the others.
#include <cstring>
#include <vector>

#include "model/annotation.h"
#include "model/frames.h"
#include "model/palette.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/viewports.h"
#include "output/output_drivers.h"
#include "parts/part_rebuild.h"
#include "query/plotter.h"
#include "query/probe.h"
#include "query/query.h"
#include "render/glyphs.h"
#include "render/labels.h"
#include "render/redraw.h"
#include "view/viewports.h"

// Recolours the scene for white paper and later puts the old colours back. Turning print colours
// on saves the values of each kind of object, turns near-white ones black or grey, makes
// backgrounds white and redraws; turning them off writes the saved values back and redraws. The
// two public switches act only on a change of state, because a second save would overwrite the
// stores with values already altered. Plotters-only is independent of the colours and keeps its
// own store of visible switches and flags.
#define FRAME_RGB 21  // first of the frame attribute slots of the colour

namespace {

// Shared by three stores that find their objects differently: parts by number, frames by number
// and address, palettes by address, variable id and component. Fields a store does not use are 0.
struct Rgb_entry {
  int key;             // part number, frame number or viewport slot
  const void *object;  // palette record (with its variable id and component)
  int var_id, component;
  float rgb[3];
};

int Print_colors = 0;                  // 1 while print colours are on
std::vector<Rgb_entry> Part_store;     // part colours
std::vector<Rgb_entry> Frame_store;    // frame colours
std::vector<Rgb_entry> Palette_store;  // legend text colours
// A query's curve display attributes and its location marker colour.
struct Query_entry {
  // The id is kept beside the address because a new query could occupy the memory of a deleted
  // one.
  const Query_rec *query;
  int id;
  float display[QUERY_DISPLAY_ATTRIBUTES], marker[3];
};
std::vector<Query_entry> Query_store;
// A plotter's whole attribute vector.
struct Plotter_entry {
  const Plotter_rec *plotter;
  float attributes[PLOTTER_ATTRIBUTES];
};
std::vector<Plotter_entry> Plotter_store;
float Probe_store[IQ_ATTRIBUTES];  // the probe's settings
bool Probe_stored = false;
// The plotter colours that turn black when near white.
const int Plotter_foregrounds[] = {PLT_BORDER_RGB,       PLT_TITLE_RGB,        PLT_AXIS_RGB,
                                   PLT_GRID_RGB,         PLT_SUBGRID_RGB,      PLT_LEGEND_RGB,
                                   PLT_AXIS_X_LABELRGB,  PLT_AXIS_X_TITLERGB,  PLT_AXIS_Y_LABELRGB,
                                   PLT_AXIS_Y_TITLERGB};
// The background type and the constant colour are kept together because print colours replace
// both.
struct Viewport_entry {
  int viewport;
  float border[3], constant[3], background_type;
};
std::vector<Viewport_entry> Viewport_store;
std::vector<float> Text_store, Line_store;           // the annotation slots' attributes
std::vector<char> Text_names, Line_names;            // and their texts
float Label_store[3][3];                             // node, element, part label colours
float Tool_store[3];                                 // the tools' colour

int Plotters_only = 0;                 // 1 while only the plotters show
float Visible_store[MAX_VIEWPORTS];    // each viewport's visible switch before
int Legend_store = 0, Text_flag_store = 0;

// All three components must exceed 0.9, so a pale yellow such as 0.95 0.95 0.85 is left as it is.
bool near_white(const float *c) { return c[0] > 0.9f && c[1] > 0.9f && c[2] > 0.9f; }

void blacken(float *c) {
  if (near_white(c)) c[0] = c[1] = c[2] = 0.0f;
}

void redraw() {
  if (Num_active_viewports == 1)
    display_all();
  else
    viewports_display_all();
}

// Needed after a part's colour changes; both switches call it just for the parts whose colour
// really differs.
void rebuild_part(int n) {
  make_part(n);
  make_solid_part_if_needed(n);
}

// The static arrays are only scratch space for the get and set calls; what must last until the
// restore goes into the vectors.
void texts_and_lines(bool save) {
  static float text_attrs[ANNOT_SLOTS][TEXT_ATTRS], line_attrs[ANNOT_SLOTS][LINE_ATTRS];
  static char texts[ANNOT_SLOTS][ANNOT_TEXT_LEN], lines[ANNOT_SLOTS][ANNOT_TEXT_LEN];
  if (save) {
    get_text_attributes(text_attrs, texts);
    get_line_attributes(line_attrs, lines);
    // The copies must be taken before the loop below blackens the same arrays.
    Text_store.assign(&text_attrs[0][0], &text_attrs[0][0] + ANNOT_SLOTS * TEXT_ATTRS);
    Line_store.assign(&line_attrs[0][0], &line_attrs[0][0] + ANNOT_SLOTS * LINE_ATTRS);
    Text_names.assign(&texts[0][0], &texts[0][0] + ANNOT_SLOTS * ANNOT_TEXT_LEN);
    Line_names.assign(&lines[0][0], &lines[0][0] + ANNOT_SLOTS * ANNOT_TEXT_LEN);
    for (int i = 0; i < ANNOT_SLOTS; i++) {
      blacken(&text_attrs[i][TEXT_RGB]);
      blacken(&line_attrs[i][LINE_RGB]);
    }
    set_line_attributes(line_attrs, lines);
    set_text_attributes(text_attrs, texts);
    return;
  }
  // The store is empty until a first save, and a restore then has nothing to put back.
  if (Text_store.size() != (size_t)ANNOT_SLOTS * TEXT_ATTRS) return;
  // Only the colours go back: texts and lines edited meanwhile keep the rest.
  get_text_attributes(text_attrs, texts);
  get_line_attributes(line_attrs, lines);
  for (int i = 0; i < ANNOT_SLOTS; i++) {
    memcpy(&line_attrs[i][LINE_RGB], &Line_store[i * LINE_ATTRS + LINE_RGB], 3 * sizeof(float));
    memcpy(&text_attrs[i][TEXT_RGB], &Text_store[i * TEXT_ATTRS + TEXT_RGB], 3 * sizeof(float));
  }
  set_line_attributes(line_attrs, lines);
  set_text_attributes(text_attrs, texts);
}

void queries_and_plotters_on() {
  Query_store.clear();
  for (Query_rec *q = First_query; q; q = q->next) {
    Query_entry e{q, q->id, {}, {}};
    memcpy(e.display, q->display_attr, sizeof e.display);
    memcpy(e.marker, &q->create_attr[QC_MARKER_RGB], sizeof e.marker);
    Query_store.push_back(e);
    blacken(&q->display_attr[QD_RGB]);
    float *m = &q->create_attr[QC_MARKER_RGB];
    // A near-white marker turns mid grey rather than black, unlike the curve colours above.
    if (near_white(m)) m[0] = m[1] = m[2] = 0.5f;
  }
  // The probe's marker greys and its label blackens when near white.
  iq_attributes(Probe_store, 0);
  Probe_stored = true;
  float w[IQ_ATTRIBUTES];
  // Read a second time into a working copy, so that Probe_store keeps the values from before the
  // change.
  iq_attributes(w, 0);
  if (near_white(&w[IQ_MARKER_RGB])) w[IQ_MARKER_RGB] = w[IQ_MARKER_RGB + 1] = w[IQ_MARKER_RGB + 2] = 0.5f;
  blacken(&w[IQ_LABEL_RGB]);
  iq_attributes(w, 1);
  Plotter_store.clear();
  // plot_attributes takes a plotter by its position in the list, so i advances together with p.
  int i = 0;
  for (Plotter_rec *p = First_plotter; p; p = p->next, i++) {
    Plotter_entry e{p, {}};
    memcpy(e.attributes, p->attributes, sizeof e.attributes);
    Plotter_store.push_back(e);
    float a[PLOTTER_ATTRIBUTES];
    memcpy(a, p->attributes, sizeof a);
    // The background goes white whatever it was; the foreground colours change only when near
    // white.
    a[PLT_BACKGROUND_RGB] = a[PLT_BACKGROUND_RGB + 1] = a[PLT_BACKGROUND_RGB + 2] = 1.0f;
    for (int slot : Plotter_foregrounds) blacken(&a[slot]);
    plot_attributes(i, a, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 1);
  }
}

// Each plotter and query still in its list gets its saved values back;
// those gone meanwhile are skipped.
void queries_and_plotters_off() {
  // The position is looked up afresh for every entry, since plotters added or removed meanwhile
  // shift it. The whole attribute vector goes back, not just the colours.
  for (const Plotter_entry &e : Plotter_store) {
    int i = 0;
    for (Plotter_rec *p = First_plotter; p; p = p->next, i++)
      if (p == e.plotter) {
        float a[PLOTTER_ATTRIBUTES];
        memcpy(a, e.attributes, sizeof a);
        plot_attributes(i, a, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 1);
        break;
      }
  }
  for (const Query_entry &e : Query_store)
    for (Query_rec *q = First_query; q; q = q->next)
      if (q == e.query && q->id == e.id) {
        memcpy(q->display_attr, e.display, sizeof e.display);
        memcpy(&q->create_attr[QC_MARKER_RGB], e.marker, sizeof e.marker);
        break;
      }
  // The flag keeps a restore from writing probe settings that were never read.
  if (Probe_stored) iq_attributes(Probe_store, 1);
  Probe_stored = false;
}

void print_colors_on() {
  // Set before the work, so that code asking printer_colors_on during the rebuilds and the redraw
  // already sees the new state.
  Print_colors = 1;
  queries_and_plotters_on();
  texts_and_lines(true);
  Frame_store.clear();
  for (int n = 0; n < MAX_FRAMES; n++) {
    Frame_rec *f = Ctm_part[n];
    if (!f) continue;
    Rgb_entry e{n, f, 0, 0, {}};
    // Saved for every frame, near white or not, so the restore also undoes a colour edited in
    // between.
    memcpy(e.rgb, &f->attributes[FRAME_RGB], sizeof e.rgb);
    Frame_store.push_back(e);
    blacken(&f->attributes[FRAME_RGB]);
  }
  Part_store.clear();
  for (int i = 0; i < Num_p_loaded; i++) {
    Part_rec *p = parts[i];
    if (!p || !p->attributes) continue;
    // Keyed by part number rather than by the index i, because the index may differ by the time of
    // the restore; Part_cross leads back from the number.
    Rgb_entry e{p->number, p, 0, 0, {}};
    memcpy(e.rgb, &p->attributes[SLOT_RGB_R], sizeof e.rgb);
    Part_store.push_back(e);
    // Tested here as well as in blacken, so that parts keeping their colour are not rebuilt.
    if (near_white(&p->attributes[SLOT_RGB_R])) {
      blacken(&p->attributes[SLOT_RGB_R]);
      rebuild_part(p->number);
    }
  }
  Viewport_store.clear();
  for (int v = 0; v < MAX_VIEWPORTS; v++) {
    if (!Viewports[v].in_use) continue;
    float a[VIEWPORT_ATTRS];
    char name[VIEWPORT_NAME_TEXT];
    // With a last argument of 0 the call reads the viewport's attributes; the changed copy is
    // written back below with 1.
    viewport_attributes(v, a, name, 0, 0);
    Viewport_entry e{v, {}, {}, a[VP_BACKGROUND_TYPE]};
    memcpy(e.border, &a[VP_BORDER_RGB], sizeof e.border);
    memcpy(e.constant, &a[VP_CONSTANT_RGB], sizeof e.constant);
    Viewport_store.push_back(e);
    a[VP_BACKGROUND_TYPE] = 2;
    // White regardless of the old colour, while the border turns black only when near white.
    a[VP_CONSTANT_RGB] = a[VP_CONSTANT_RGB + 1] = a[VP_CONSTANT_RGB + 2] = 1.0f;
    blacken(&a[VP_BORDER_RGB]);
    viewport_attributes(v, a, name, 0, 1);
  }
  Palette_store.clear();
  for (Palette_rec *p = Colorpal; p; p = p->next) {
    Rgb_entry e{0, p, p->var_id, p->component, {}};
    memcpy(e.rgb, &p->legend.value[LGND_TEXT_RGB], sizeof e.rgb);
    Palette_store.push_back(e);
    blacken(&p->legend.value[LGND_TEXT_RGB]);
  }
  getlabel_color(Label_store[0], Label_store[1], Label_store[2]);
  float labels[3][3];
  memcpy(labels, Label_store, sizeof labels);
  // Each c points at one row of labels, so blacken changes the copy in place and Label_store keeps
  // the originals.
  for (float *c : labels) blacken(c);
  setlabel_color(labels[0], labels[1], labels[2]);
  // Reads the current tool colour into the store; the same call with 1 sets it, here only when
  // blackening changed something.
  widget_tools_color(&Tool_store[0], &Tool_store[1], &Tool_store[2], 0);
  float tool[3] = {Tool_store[0], Tool_store[1], Tool_store[2]};
  if (near_white(tool)) {
    blacken(tool);
    widget_tools_color(&tool[0], &tool[1], &tool[2], 1);
  }
  redraw();
}

void print_colors_off() {
  Print_colors = 0;
  queries_and_plotters_off();
  texts_and_lines(false);
  for (const Viewport_entry &e : Viewport_store) {
    if (!Viewports[e.viewport].in_use) continue;
    float a[VIEWPORT_ATTRS];
    char name[VIEWPORT_NAME_TEXT];
    // The current attributes are read first and only the border and background are replaced, so a
    // visible switch set by plotters-only in the meantime survives.
    viewport_attributes(e.viewport, a, name, 0, 0);
    memcpy(&a[VP_BORDER_RGB], e.border, sizeof e.border);
    a[VP_BACKGROUND_TYPE] = e.background_type;
    memcpy(&a[VP_CONSTANT_RGB], e.constant, sizeof e.constant);
    viewport_attributes(e.viewport, a, name, 0, 1);
  }
  for (const Rgb_entry &e : Part_store) {
    const int n = e.key;
    // A part number out of range or without a loaded part is skipped; the range test must come
    // first because it guards the index into Part_cross.
    if (n < 0 || n >= MAX_PART_NUMBER || Part_cross[n] < 0) continue;
    Part_rec *p = parts[Part_cross[n]];
    if (!p || !p->attributes) continue;
    // Most parts were never blackened, so an unchanged colour is passed over without a rebuild.
    if (memcmp(&p->attributes[SLOT_RGB_R], e.rgb, sizeof e.rgb) == 0) continue;
    memcpy(&p->attributes[SLOT_RGB_R], e.rgb, sizeof e.rgb);
    rebuild_part(n);
  }
  // The slot must still hold the same frame record; a frame replaced under the same number keeps
  // its own colour.
  for (const Rgb_entry &e : Frame_store)
    if (Ctm_part[e.key] == e.object)
      memcpy(&Ctm_part[e.key]->attributes[FRAME_RGB], e.rgb, sizeof e.rgb);
  // The list is walked instead of following the saved pointer, so the record of a palette deleted
  // meanwhile is never touched.
  for (const Rgb_entry &e : Palette_store)
    for (Palette_rec *p = Colorpal; p; p = p->next)
      if (p == e.object && p->var_id == e.var_id && p->component == e.component)
        memcpy(&p->legend.value[LGND_TEXT_RGB], e.rgb, sizeof e.rgb);
  setlabel_color(Label_store[0], Label_store[1], Label_store[2]);
  widget_tools_color(&Tool_store[0], &Tool_store[1], &Tool_store[2], 1);
  redraw();
}

}  // namespace

// Any nonzero value means on, and repeating the current state does nothing, not even a redraw.
void display_for_printer_output(int on) {
  if (on && !Print_colors)
    print_colors_on();
  else if (!on && Print_colors)
    print_colors_off();
}

void display_printing_plotters_only(int on) {
  // Both sides are reduced to true or false, so 1 followed by 2 counts as no change. Without this
  // test a second call with on would save the visible switches after they were cleared.
  if ((on != 0) == (Plotters_only != 0)) return;
  Plotters_only = on ? 1 : 0;
  for (int v = 0; v < MAX_VIEWPORTS; v++) {
    if (!Viewports[v].in_use) continue;
    float a[VIEWPORT_ATTRS];
    char name[VIEWPORT_NAME_TEXT];
    viewport_attributes(v, a, name, 0, 0);
    if (on) {
      Visible_store[v] = a[VP_VISIBLE];
      a[VP_VISIBLE] = 0;
    } else {
      a[VP_VISIBLE] = Visible_store[v];
    }
    viewport_attributes(v, a, name, 0, 1);
  }
  if (on) {
    // Legend and text flags are saved before being cleared, then put back as they were rather than
    // simply set to 1.
    Legend_store = Legenf, Text_flag_store = Txttog;
    Legenf = Txttog = 0;
  } else {
    Legenf = Legend_store, Txttog = Text_flag_store;
  }
  viewports_display_all();
}

int printer_colors_on() { return Print_colors; }
int plotters_only_on() { return Plotters_only; }
