// Applying attribute changes to one part (see modatr.h).  This module owns
// Modatr_calls, the one table through which it reaches builders, feature
// rebuilds and scene services, and the shared-border switch.  It changes a
// part only through part_attributes (storing) and the rebuild flags, label
// list ids and copies' element representation of the part table.
//
// Wire requests sent here on the case's channel, no reply read:
//   "delete feature" (14 bytes)            int part number
//   "remove_boundary_for_group" (25 bytes) int array of parts, int element
//                                          representation, float feature angle
#include "parts/modatr.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/ccp.h"
#include "client/conect.h"
#include "client/interf_settings.h"
#include "base/screen.h"
#include "palette/annotate.h"
#include "palette/palette_cmdproc.h"
#include "parts/attribute.h"
#include "parts/part_apply.h"
#include "parts/elem_coord.h"
#include "parts/part_copy.h"
#include "parts/part_delete.h"
#include "parts/part_rebuild.h"
#include "parts/periodic.h"
#include "parts/read.h"
#include "render/disobj.h"
#include "render/raster_batches.h"
#include "render/display.h"
#include "render/glyphs.h"
#include "render/labels.h"
#include "render/part_services.h"
#include "render/line.h"
#include "render/solid.h"
#include "model/time_steps.h"
#include "derived/contour.h"
#include "data/part_create.h"
#include "derived/profile.h"
#include "flow/tensor.h"
#include "flow/trace.h"
#include "flow/vctarrow.h"
#include "view/frames.h"
#include "view/viewer_services.h"
#include "view/viewer_state.h"
#include "view/viewports.h"

// Id 0 and ids the current GL context does not know are skipped, so the context that owns the list
// must be current or the list stays.
static void delete_gl_list(unsigned int list) {
  if (list && glIsList(list)) glDeleteLists(list, 1);
}

// The type stays -1 when getpaltype does not set it, and check_colouring then leaves the palette
// alone.
static int palette_type(int palette, int component) {
  char name[256] = "";
  int type = -1;
  getpaltype(palette, component, name, &type);
  return type;
}

// The table index of part number n, or -1.
static int index_of(int n) { return n > 0 && n < MAX_PART_NUMBER ? Part_cross[n] : -1; }

// The extract rebuild is called by part number; it works by table index.
static void rebuild_extract(int n) {
  // A number without a table index does nothing here, where a bare Part_cross lookup could hand on
  // -1 or read outside the table.
  if (index_of(n) >= 0) modify_extract_merge_part(index_of(n));
}

// A structured model part fetched again with its new node ranges.
static void structured_ranges(int n) {
  if (index_of(n) >= 0) update_structured_parts(index_of(n));
}

// The rebuild kind is dropped and the result is 0 whatever happens, so through this entry
// recompute never sees a periodic failure.
static int run_periodicity(int frame, int, int n) {
  do_periodicity(frame, 1, &n);
  return 0;
}

// The entries of the folders below; the feature folders fill theirs at
// their install (every slot is checked filled once the program is up).
static Modatr_hooks real_calls() {
  // Value initialisation makes each slot not set below null, which CALL and the direct tests rely
  // on to skip it.
  Modatr_hooks h{};
  h.make_part = make_part;
  h.make_part_solid = make_part_solid;
  h.modify_part = modify_part;
  h.unload_part = unload_part;
  h.shrink = shrink;
  h.delete_display_lists_for_part = delete_display_lists_for_part;
  h.actobj = actobj;
  h.deaobj = deaobj;
  h.build_node_nums = build_node_nums;
  h.build_elem_nums = build_elem_nums;
  h.build_part_label = build_part_label;
  h.load_dynamic_strings = load_dynamic_strings;
  h.gl_curwin = gwin_gl_curwin;
  h.delete_gl_list = delete_gl_list;
  h.palette_type = palette_type;
  h.frame_periodic = is_frame_periodic;
  h.do_periodicity = run_periodicity;
  h.center = center;
  h.modify_contour = modify_contour;
  h.modify_profile = modify_profile;
  h.modify_tensor_glyph = modify_tensor_glyph;
  h.modify_particle_trace = modify_particle_trace;
  h.modify_vector_arrow = modify_vector_arrow;
  h.modify_extract_merge_part = rebuild_extract;
  h.update_structured_parts = structured_ranges;
  return h;
}
// Must stay above Modatr_calls: objects in one source file are initialised in order of definition,
// and the working table is copied from this one. Being const, it keeps the original entries when
// the working table is changed.
const Modatr_hooks Modatr_real_calls = real_calls();
Modatr_hooks Modatr_calls = Modatr_real_calls;

// A null slot is skipped and its arguments are then not evaluated, so they must carry no needed
// side effect. The result is dropped; where a failure matters the hook is called directly. The
// do-while makes it one statement, usable before an else.
#define CALL(fn, ...)                                  \
  do {                                                 \
    if (Modatr_calls.fn) Modatr_calls.fn(__VA_ARGS__); \
  } while (0)

// ---- small helpers ---------------------------------------------------------------

static bool differs(const float *o, const float *n, int s) { return o[s] != n[s]; }

// The comparison is exact, for slots that hold switches, codes or ids; values that may drift by
// rounding go through moved instead.
static bool any_differs(const float *o, const float *n, std::initializer_list<int> slots) {
  for (int s : slots)
    if (o[s] != n[s]) return true;
  return false;
}

// Both ends are included: from 22 to 23 tests two slots.
static bool range_differs(const float *o, const float *n, int from, int to) {
  for (int s = from; s <= to; s++)
    if (o[s] != n[s]) return true;
  return false;
}

// A change larger than rel relative to the old value, or than abs0 from 0.
static bool moved(float o, float n, float rel, float abs0) {
  // Zero is handled apart because the relative test divides by the old value. With rel 0.001, 100
  // to 100.05 is a change of 0.0005 and is ignored, while 100 to 100.2 is 0.002 and counts.
  if (o == 0.0f) return std::fabs(n) > abs0;
  return std::fabs((n - o) / o) > rel;
}

// Deletions of display lists run with display 1 current when two displays
// are in use and display 0 is current; display 0 is current afterwards.
struct Display_switch {
  // Remembers whether the constructor switched, so the destructor puts display 0 back only in that
  // case and leaves any other current display alone.
  bool switched = false;
  Display_switch() {
    if (Dpy_cnt > 1 && Dpy_current == 0) {
      Dpy_current = 1;
      int code = 0, dpy = 1;
      CALL(gl_curwin, &code, 1, &dpy);
      switched = true;
    }
  }
  ~Display_switch() {
    if (!switched) return;
    Dpy_current = 0;
    int code = 0, dpy = 0;
    CALL(gl_curwin, &code, 1, &dpy);
  }
};

static void forget_list(unsigned int *list) {
  // The object needs a name: an unnamed temporary would switch back at the end of this statement,
  // before the list is deleted.
  Display_switch sw;
  CALL(delete_gl_list, *list);
  *list = 0;
}

// modatr asks this before and after its work, and centres the view when the answer turns from
// false to true.
static bool any_part_holds_geometry() {
  for (int i = 0; i < Num_p_loaded; i++)
    if (parts[i] && parts[i]->attributes &&
        our_rint(parts[i]->attributes[SLOT_ELT_REP]) != ELT_REP_NOT_LOADED)
      return true;
  return false;
}

// Online is indexed one higher than the case and Isockt by the case itself: case 0 is tested in
// Online[1] and uses Isockt[0]. A case out of range or offline gives -1, and the senders then send
// nothing.
static int part_channel(const Part_rec *p) {
  int c = p->case_index;
  if (c < 0 || c >= MAX_CASES || !Online[c + 1]) return -1;
  return Isockt[c];
}

static void send_delete_feature(const Part_rec *p) {
  int ch = part_channel(p);
  if (ch < 0) return;
  static const char kw[] = "delete feature";
  // The length leaves out the terminating zero, so exactly 14 bytes go out; the part number must
  // follow at once, as the receiver reads them in this order.
  ccsstr(ch, kw, (int)sizeof kw - 1);
  ccsint(ch, p->number);
}

static void send_remove_boundary(const Part_rec *p, const float *N) {
  // The extra entry keeps data() valid for the call below even when no parts are loaded.
  std::vector<int> list((size_t)Num_p_loaded + 1);
  int count = 0;
  check_current_number_instances_for_part(p->number, &count, list.data());
  int ch = part_channel(p);
  // A part with fewer than two instances sends nothing. Past this test the list is cut to count,
  // so that the unused tail does not go out with the array.
  if (count < 2 || ch < 0) return;
  list.resize((size_t)count);
  static const char kw[] = "remove_boundary_for_group";
  ccsstr(ch, kw, (int)sizeof kw - 1);
  ccsinn(ch, list.data(), (int)list.size());
  ccsint(ch, our_rint(N[SLOT_ELT_REP]));
  // The angle is rounded to a whole number but still sent as a float, unlike the representation
  // before it.
  ccsflt(ch, std::rint(N[SLOT_FEATURE_ANGLE]));
}

// What the changed slots call for, gathered before anything is rebuilt.
namespace {
// Several flags may be set by one change, but recompute acts on just the first in its own order.
// The lines and solid flags matter only when no recomputation ran, since rebuild_objects is then
// the one to use them.
struct Due {
  bool lines = false, solid = false;       // display objects to rebuild
  bool reload = false, rep_changed = false;
  bool missing_var = false;                // the part lacks its colouring variable
  int periodic = 0;                        // periodic rebuild kind, 0 none
  bool clip = false, subset = false, iso = false, devsrf = false, contour = false;
  bool profile = false, tensor = false, trace = false, elevsrf = false, structured = false;
  bool arrow_recompute = false;
  bool dyn_text = false, node_labels = false, reloaded = false;
};
}  // namespace

// Step 5: a new colouring variable the part cannot be coloured by.
static void check_colouring(int i, int n, const float *O, float *N, Due *due) {
  // Nothing to check when the palette is unchanged or is 0, the value this function itself writes
  // to take the colouring away.
  if (N[SLOT_COLORBY_PALETTE] == O[SLOT_COLORBY_PALETTE] || N[SLOT_COLORBY_PALETTE] == 0.0f)
    return;
  int pal = (int)N[SLOT_COLORBY_PALETTE], comp = (int)N[SLOT_COLORBY_SUBPALETTE];
  int kind = Modatr_calls.palette_type ? Modatr_calls.palette_type(pal, comp) : -1;
  if (kind != 0 && kind != 1) return;
  // -2 stands for no variable, also when the hook is null; the palette is then cleared without a
  // message.
  int var = Modatr_calls.palette_variable ? Modatr_calls.palette_variable(pal, comp) : -2;
  if (var == -2) {
    N[SLOT_COLORBY_PALETTE] = 0.0f;
    return;
  }
  // The three failures end differently: -1 warns and clears the palette, -2 warns but keeps it,
  // and -3 says nothing and sets missing_var so that later steps recompute the part. This runs
  // before the first store, so a cleared palette is what gets stored.
  int r = check_variable_exists_for_part(i, var);
  char line[96];
  if (r == -1 || r == -2) {
    caddtxt(" ");
    caddtxt(" ");
    caddtxt("WARNING *********************");
    snprintf(line, sizeof line, "Can not color part %d by variable selected", n);
    caddtxt(line);
  }
  if (r == -1) {
    caddtxt("They belong to different cases!");
    disperr("Can not color part by variable selected - They belong to different cases!");
    N[SLOT_COLORBY_PALETTE] = 0.0f;
  } else if (r == -2) {
    caddtxt("Variable does not exist for this part!");
    caddtxt("Possible Cause: Part Builder Dialog is open, or variable");
    caddtxt("not yet defined at the current time value");
  } else if (r == -3) {
    due->missing_var = true;
  }
}

// The cast is needed because part_attributes takes one pointer type for both modes; in write mode
// it is the text to store. Steps that edit N after the first store must call this again, or the
// part table keeps the earlier values.
static int store(int n, int type, float *N, char *name, const char *creation) {
  char *c = const_cast<char *>(creation);
  return part_attributes(n, type, N, nullptr, name, &c, 1);
}

// Step 9: a change of reference frame.
static void frame_change(int n, const Part_rec *p, const float *O, float *N, char *name,
                         const char *creation, Due *due) {
  if (!differs(O, N, SLOT_FRAME)) return;
  int f0 = our_rint(O[SLOT_FRAME]), f1 = our_rint(N[SLOT_FRAME]);
  // modatr has already stored the new frame by now, so refusing means putting the old one back in
  // N and storing once more. Returning here also keeps the periodic flag unset.
  if ((p->type == PART_MODEL || p->type == PART_DISCRETE) && p->children_count > 0) {
    char msg[96];
    snprintf(msg, sizeof msg, "Can not assign a periodic instance (part %d) to a different frame",
             n);
    disperr(msg);
    N[SLOT_FRAME] = O[SLOT_FRAME];
    store(n, p->type, N, name, creation);
    return;
  }
  if (p->type == PART_CLIP) {
    // The hook gets N itself and may alter slots, which is why N is stored again afterwards.
    CALL(clip_frame_change, f0, f1, O, N);
    store(n, p->type, N, name, creation);
  }
  // Kind 1 is a move from a periodic frame to one that is not, kind 2 any move into a periodic
  // frame, even from another periodic one. Between two frames that are not periodic the kind stays
  // 0 and nothing is due.
  bool was = Modatr_calls.frame_periodic && Modatr_calls.frame_periodic(f0);
  bool is = Modatr_calls.frame_periodic && Modatr_calls.frame_periodic(f1);
  if (was && !is)
    due->periodic = 1;
  else if (is)
    due->periodic = 2;
}

// Step 11: the display objects the general slots call for.
static void general_rebuilds(int i, const float *O, const float *N, Due *due) {
  Part_rec *p = parts[i];
  // Slots 41 to 44 call for a new solid only while Software_light is on; slots 30 to 32 do so in
  // either case.
  if ((Software_light && range_differs(O, N, 41, 44)) || range_differs(O, N, 30, 32))
    due->solid = true;
  if (range_differs(O, N, 7, 9)) due->lines = due->solid = true;
  // These slots have no visible effect while the part's nodes are hidden, so the rebuild is saved.
  if (N[SLOT_VIS_NODE] != 0 && range_differs(O, N, 10, 14)) due->lines = due->solid = true;
  if (range_differs(O, N, 22, 23)) {
    due->lines = due->solid = true;
    // A new displacement moves the drawn nodes, so the old extents cannot be kept.
    p->xmin = p->ymin = ATTR_UNSET;
  }
  // Without a built solid there is nothing to redo for a new shading.
  if (differs(O, N, SLOT_SHADING) && p->solid_built) due->solid = true;
  if (range_differs(O, N, 39, 40)) {
    if (Fringt) due->lines = due->solid = true;
    CALL(check_modify_realtime_clip_part, p->number);
  }
  if (differs(O, N, SLOT_OPAQUENESS) && N[SLOT_COLORBY_PALETTE] != 0 && Fringt) due->solid = true;
  if (differs(O, N, SLOT_HIDDEN_SURFACE)) {
    if (N[SLOT_HIDDEN_SURFACE] != 0) {
      due->solid = true;
    } else if (p->solid_built) {
      {
        // The inner braces end the display switch right after the deletion, so display 0 is
        // current again before the flags change.
        Display_switch sw;
        CALL(delete_display_lists_for_part, i, 1, 0);
      }
      // Cleared only once the lists are gone; a flag left set would make later steps treat the
      // deleted solid as still there.
      p->solid_built = 0;
      p->solid_rebuild_pending = 0;
      due->solid = N[SLOT_COLORBY_PALETTE] != 0 && Fringt;
    } else {
      due->solid = true;
    }
  }
}

// Steps 12 to 14: feature angle, element representation, shared borders.
static void representation(int n, const Part_rec *p, const float *O, const float *N, Due *due) {
  // The request goes out for any change of the angle, but the part is fetched again only when it
  // is drawn by feature angle.
  if (differs(O, N, SLOT_FEATURE_ANGLE)) {
    send_delete_feature(p);
    if (our_rint(N[SLOT_ELT_REP]) == ELT_REP_FEATURE_ANGLE) due->reload = due->rep_changed = true;
  }
  bool rep = our_rint(O[SLOT_ELT_REP]) != our_rint(N[SLOT_ELT_REP]);
  std::vector<int> copies;
  // Copies are collected by number, not by index, so that the calls further down do not depend on
  // their places in the table.
  for (int k = 0; k < Num_p_loaded; k++)
    if (parts[k] && parts[k]->copy_of == n) copies.push_back(parts[k]->number);
  if (rep) {
    due->reload = due->rep_changed = true;
    // The copies' slot is written directly instead of through modatr, which would start a full
    // change, with its own requests and rebuilds, for each copy.
    for (int c : copies) {
      Part_rec *q = part_by_number(c);
      if (q && q->attributes) q->attributes[SLOT_ELT_REP] = N[SLOT_ELT_REP];
    }
  }
  // Unloading takes the place of the reload: with the flag left set, recompute would fetch the
  // part again right after it was unloaded.
  if (due->reload && our_rint(N[SLOT_ELT_REP]) == ELT_REP_NOT_LOADED) {
    due->reload = false;
    CALL(unload_part, n);
    for (int c : copies) CALL(unload_part, c);
  }
  if (Shared_border_removal && rep) send_remove_boundary(p, N);
}

// Steps 15 to 23: the parts the server computes.
static void feature_changes(const Part_rec *p, const float *O, float *N, char *name,
                            const char *old_creation, const char *creation, Due *due) {
  int n = p->number;
  switch (p->type) {
    case PART_TRACE: {
      if (N[SLOT_TRACE_TYPE] == 1.0f) N[96] = 0.0f;
      // A trace of type 0 is computed again when it lacks its colouring variable, or when slot 102
      // is 1 and its start time is no longer the current time.
      if (N[SLOT_TRACE_TYPE] == 0.0f &&
          (due->missing_var || (N[102] == 1.0f && N[SLOT_TRACE_START_TIME] != Current_time)))
        due->trace = true;
      CALL(set_ani_trace_part_toggle, n, (int)N[90]);
      // These slots only redraw the trace; slot 98 counts only while slot 97 is 1 or 2.
      if (differs(O, N, 97) || ((N[97] == 1.0f || N[97] == 2.0f) && differs(O, N, 98)) ||
          differs(O, N, 65))
        due->lines = due->solid = true;
      // Slots 99 and 100 are compared with a tolerance of 1e-6, the others exactly, since each hit
      // costs a new computation.
      if (range_differs(O, N, 63, 64) || range_differs(O, N, 91, 96) ||
          range_differs(O, N, 45, 50) || differs(O, N, 103) || moved(O[99], N[99], 1e-6f, 1e-6f) ||
          moved(O[100], N[100], 1e-6f, 1e-6f))
        due->trace = true;
      break;
    }
    case PART_TENSOR:
      // Slot 50 alone needs the tensors computed again. The slots below only change how the glyphs
      // are drawn, and those behind a switch count only while it is on, as 52 to 57 do with slot
      // 51.
      if (differs(O, N, 50)) due->tensor = true;
      if (differs(O, N, 51) || (N[51] != 0 && range_differs(O, N, 52, 57)) || differs(O, N, 58) ||
          (N[58] != 0 && range_differs(O, N, 59, 60)) || any_differs(O, N, {83, 78, 85}) ||
          range_differs(O, N, 61, 65))
        due->lines = true;
      break;
    case PART_ARROW:
      if (due->missing_var) due->arrow_recompute = true;
      // These slots change the arrows themselves, so both flags are set: rebuild_objects passes
      // arrow_recompute on only when lines are due.
      if (any_differs(O, N, {47, 48, 49, 65, 87, 50, 78, 66, 86}))
        due->arrow_recompute = due->lines = true;
      // Drawing only. Slots 41 to 43 count while slot 83 is 3, and 80 and 81 while slot 79 is not
      // zero.
      if ((range_differs(O, N, 41, 43) && our_rint(N[83]) == 3) || differs(O, N, 79) ||
          (N[79] != 0 && range_differs(O, N, 80, 81)) ||
          any_differs(O, N, {82, 83, 84, 85, 88, 89, 90}))
        due->lines = true;
      break;
    case PART_SUBSET: {
      // A null description counts as empty text, so null against an empty string is no change.
      const char *a = old_creation ? old_creation : "", *b = creation ? creation : "";
      if (strcmp(a, b) != 0) due->subset = true;
      break;
    }
    case PART_ISOSURFACE:
      if (range_differs(O, N, 46, 50) || any_differs(O, N, {55, 58})) {
        due->iso = true;
        // When slot 55 goes from 0 to 1, both 56 and 57 start from the old slot 52: an old value
        // of 0.5 gives 0.5 in both. The store must come before the hook, which is given only the
        // part number.
        if (O[55] == 0.0f && N[55] == 1.0f) {
          N[56] = N[57] = O[52];
          store(n, p->type, N, name, creation);
          CALL(iso_realtime_change_to_solid, n);
        } else if (O[55] == 1.0f && N[55] == 0.0f) {
          // On the way back slot 52 takes over one of the two values: the old slot 57 when the old
          // slot 58 was 12, otherwise the old slot 56.
          N[52] = our_rint(O[58]) == 12 ? O[57] : O[56];
          store(n, p->type, N, name, creation);
        }
        CALL(initialize_iso_real_atts);
        CALL(flipbook_dynamic_surf_delete_part, Part_cross[n]);
      }
      // Runs after the handovers above, so a value they wrote into N is compared too and can make
      // the dynamic text due.
      for (int s : {52, 56, 57})
        if (moved(O[s], N[s], 1e-5f, 1e-5f)) due->iso = due->dyn_text = true;
      break;
    case PART_DEVELOPED:
      if (any_differs(O, N, {72, 63, 64, 65, 73, 66, 67, 68, 50, 69, 70, 71, 74, 75}))
        due->devsrf = true;
      break;
    case PART_ELEVATED:
      if (any_differs(O, N, {47, 48, 49, 50, 78, 51, 100, 99})) due->elevsrf = true;
      break;
    case PART_PROFILE:
      if (due->missing_var || any_differs(O, N, {78, 51, 47, 48, 49, 50}))
        due->profile = true;
      // Slots 63 to 71 may drift by 0.1 percent, or by 1e-4 from zero, before the profile is
      // computed again.
      for (int s = 63; s <= 71; s++)
        if (moved(O[s], N[s], 0.001f, 1e-4f)) due->profile = true;
      break;
    case PART_MODEL:
      // The ranges are compared as whole numbers: 4 to 4.3 is no change, 4 to 5 fetches the part
      // again. Unstructured parts ignore these slots.
      if (p->structured)
        for (int s = 63; s <= 71; s++)
          if (our_rint(O[s]) != our_rint(N[s])) due->structured = true;
      break;
    case PART_CONTOUR:
      // The first group computes the contour again; slots 91 to 95 only redraw its lines.
      if (due->missing_var || any_differs(O, N, {50, 90, 65, 89})) due->contour = true;
      if (range_differs(O, N, 91, 95)) due->lines = true;
      break;
    default:
      break;
  }
}

// Step 22: clips.
static void clip_changes(const Part_rec *p, const float *O, float *N, char *name,
                         const char *creation, Due *due) {
  int n = p->number;
  // Taken from the new values, so after a change of tool the rules of the new tool decide which
  // slots count.
  int tool = our_rint(N[SLOT_CLIP_TOOL]);
  if (any_differs(O, N, {55, 56, 62, 53})) due->clip = true;
  if (any_differs(O, N, {58, 46, 52}) || (tool == CLIP_TOOL_XYZ && any_differs(O, N, {47, 48})))
    due->clip = due->dyn_text = true;
  if (tool == CLIP_TOOL_IJK) {
    if (any_differs(O, N, {98, 99}) || range_differs(O, N, 94, 97)) due->clip = true;
    if (differs(O, N, SLOT_CLIP_MESH_PLANE)) {
      CALL(flipbook_dynamic_surf_delete_part, Part_cross[n]);
      const Part_rec *src = p->children_count > 0 && p->children ? part_by_number(p->children[0])
                                                                 : nullptr;
      int plane = our_rint(N[SLOT_CLIP_MESH_PLANE]);
      // A source without attributes or a plane outside 0 to 2 leaves the ranges as they are. For
      // plane 1 the other directions are 0 and 2: slots 94 and 95 take the source's 63 and 64, and
      // slots 96 and 97 take its 69 and 70.
      if (src && src->attributes && plane >= 0 && plane <= 2) {
        // the two node ranges of the source other than the plane's own
        static const int dims[3][2] = {{1, 2}, {0, 2}, {0, 1}};
        const float *s = src->attributes;
        for (int d = 0; d < 2; d++) {
          int from = 63 + 3 * dims[plane][d];
          N[94 + 2 * d] = s[from];
          N[95 + 2 * d] = s[from + 1];
        }
        N[SLOT_CLIP_PLANE_VALUE] = 1.0f;
        due->dyn_text = true;
      }
      // The ranges and plane value set above came after modatr's first store, so they are stored
      // now; modify_clip_part later gets only the part number.
      store(n, p->type, N, name, creation);
      due->clip = true;
    }
    if (moved(O[SLOT_CLIP_PLANE_VALUE], N[SLOT_CLIP_PLANE_VALUE], 0.001f, 1e-4f))
      due->clip = due->dyn_text = true;
  }
  if (differs(O, N, 57)) due->clip = true;
  // For tools other than the box, slots 63 to 89 are compared with a tolerance of 0.1 percent, or
  // 1e-4 from zero.
  if (tool != CLIP_TOOL_XYZ_BOX) {
    if (moved(O[63], N[63], 0.001f, 1e-4f)) due->clip = due->dyn_text = true;
    for (int s = 64; s <= 89 && !due->clip; s++)
      if (moved(O[s], N[s], 0.001f, 1e-4f)) due->clip = due->dyn_text = true;
  } else if (range_differs(O, N, 102, 107)) {
    due->clip = due->dyn_text = true;
  } else {
    // Each box slot has its own switch 39 places higher: slot 65 goes with 104. A slot whose
    // switch is not 0 is passed over, so its movement does not start a new clip.
    for (int s = 63; s <= 68; s++)
      if (N[102 + s - 63] == 0.0f && moved(O[s], N[s], 0.001f, 1e-4f)) {
        due->clip = due->dyn_text = true;
        break;
      }
  }
}

// Step 25: a part made active again.
static void activation(const Part_rec *p, const float *O, const float *N, Due *due) {
  // Only the step from 0 to not 0 counts. A part that is not loaded is left out, since this would
  // otherwise bring its geometry back.
  if (!(O[SLOT_ACTIVE] == 0.0f && N[SLOT_ACTIVE] != 0.0f) ||
      our_rint(N[SLOT_ELT_REP]) == ELT_REP_NOT_LOADED)
    return;
  switch (p->type) {
    case PART_MODEL: case PART_EXTRACT: case PART_BOUNDARY: case PART_SUBSET:
      due->reload = true; break;
    // Both flags are needed: arrow_recompute alone is not looked at unless lines are due.
    case PART_ARROW: due->arrow_recompute = due->lines = true; break;
    case PART_CLIP: due->clip = true; break;
    case PART_CONTOUR: due->contour = true; break;
    case PART_ISOSURFACE: due->iso = true; break;
    case PART_DEVELOPED: due->devsrf = true; break;
    case PART_PROFILE: due->profile = true; break;
    case PART_ELEVATED: due->elevsrf = true; break;
    default: break;
  }
}

// Step 26: the first recomputation that is due.  1 when one ran, -1 on a
// failure that fails modatr, else 0.
static int recompute(int n, int frame, Due *due) {
  // One recomputation at most runs, and the order of the tests is the priority: with clip and
  // reload both due, only the clip is computed. Only the subset and periodic calls can make modatr
  // fail.
  const Modatr_hooks &h = Modatr_calls;
  if (due->clip) {
    if (h.modify_clip_part) h.modify_clip_part(n);
    if (h.check_modify_realtime_clip_part) h.check_modify_realtime_clip_part(n);
  } else if (due->subset) {
    if (h.modify_subset_part && h.modify_subset_part(n) < 0) return -1;
  } else if (due->iso) {
    CALL(modify_iso_part, n);
  } else if (due->devsrf) {
    CALL(modify_developed_surface, n);
  } else if (due->contour) {
    // Some hooks take the table index and others the part number; both are plain ints, so the
    // compiler does not catch a mix-up that would work on the wrong part.
    CALL(modify_contour, Part_cross[n]);
  } else if (due->profile) {
    CALL(modify_profile, Part_cross[n]);
  } else if (due->tensor) {
    CALL(modify_tensor_glyph, Part_cross[n]);
  } else if (due->trace) {
    CALL(modify_particle_trace, Part_cross[n]);
  } else if (due->elevsrf) {
    CALL(modify_elevated_surface, n);
  } else if (due->structured) {
    CALL(update_structured_parts, n);
  } else if (due->periodic) {
    if (h.do_periodicity && h.do_periodicity(frame, due->periodic, n) != 0) return -1;
  } else if (due->reload) {
    CALL(modify_part, n, due->rep_changed ? 1 : 0, 0);
    // Tells labels to leave node and element labels alone after a reload.
    due->reloaded = true;
  } else {
    // With 0 modatr goes on to rebuild the display objects itself; after any recomputation above
    // it does not.
    return 0;
  }
  return 1;
}

// Step 27: the display objects, now or when the part is shown again.
static void rebuild_objects(int i, const float *O, const float *N, const Due &due) {
  Part_rec *p = parts[i];
  // A hidden part is only marked as pending. modatr turns the marks back into due flags the next
  // time it is called with the part visible, so repeated changes to a hidden part cost one
  // rebuild.
  bool visible = N[SLOT_VISIBLE] != 0;
  if (due.lines) {
    if (!visible) {
      p->line_rebuild_pending = 1;
    } else {
      if (p->type == PART_ARROW)
        CALL(modify_vector_arrow, i, our_rint(O[82]), our_rint(N[82]), due.arrow_recompute);
      else if (p->type == PART_TENSOR)
        CALL(make_tensor_glyphs, p->number);
      else
        CALL(make_part, p->number);
      p->line_rebuild_pending = 0;
    }
  }
  if (due.solid) {
    if (!visible) {
      // A solid is made only when one already exists, or when solids are on in general and this
      // part shows hidden surfaces.
      p->solid_rebuild_pending = 1;
    } else if (p->solid_built || (Solidt && N[SLOT_HIDDEN_SURFACE] != 0)) {
      CALL(make_part_solid, p->number);
      p->solid_built = 1;
    }
  }
}

// Steps 28 and 29: node, part and element labels.
static void labels(int i, const float *O, const float *N, const Due &due, bool shrunk) {
  Part_rec *p = parts[i];
  // Shrinking moves the nodes, so node labels that are switched on are rebuilt even though their
  // own slot did not change.
  if (Labnod && (differs(O, N, SLOT_LABEL_NODE) || (shrunk && N[SLOT_LABEL_NODE] != 0))) {
    if (N[SLOT_LABEL_NODE] == 0)
      forget_list(&p->node_label_list);
    else if (!due.reloaded)
      CALL(build_node_nums, p->number);
  }
  // Unlike the other two kinds, the part label is built here even after a reload.
  if (Labprt && differs(O, N, SLOT_LABEL_PART)) {
    if (N[SLOT_LABEL_PART] != 0)
      CALL(build_part_label, p->number);
    else
      forget_list(&p->part_label_list);
  }
  if (Labele && differs(O, N, SLOT_LABEL_ELT)) {
    if (N[SLOT_LABEL_ELT] == 0)
      forget_list(&p->elem_label_list);
    else if (!due.reloaded)
      CALL(build_elem_nums, p->number);
  }
}

// A changed displacement that would put a node of the part at a position
// that is not a finite number or beyond what the drawing takes (a factor so
// large the sum overflows or leaves the drawable range, a vector that is not
// a number) is refused: the part keeps the displacement it had and
// Quivane_errbuf says why.  True when refused.
static bool refuse_unfinite_displacement(int n, Part_rec *p, const float *O, float *N,
                                         char *name, const char *creation) {
  // Only a change to the displacement is tested, so other changes to a part are not refused
  // because of the displacement it already has.
  if (!differs(O, N, SLOT_DISPLACE_BY) && !differs(O, N, SLOT_DISPLACE_FACTOR)) return false;
  int node = 0;
  // The test reads the part's stored attributes, not N, so N must have been stored before this
  // call.
  if (displaced_positions_finite(Part_cross[n], &node)) return false;
  snprintf(Quivane_errbuf, QUIVANE_ERRBUF,
           "Part %d: displaced by its vector variable times %g, node %d comes to a position "
           "that is not a finite number or is beyond %g, the largest the drawing takes. The "
           "part keeps the displacement it had.",
           n, (double)N[SLOT_DISPLACE_FACTOR], node, (double)DRAWABLE_COORD_MAX);
  // Both slots go back together, in N as well as in the table, so the caller's copy and the
  // objects rebuilt next agree with the stored values.
  N[SLOT_DISPLACE_BY] = O[SLOT_DISPLACE_BY];
  N[SLOT_DISPLACE_FACTOR] = O[SLOT_DISPLACE_FACTOR];
  store(n, p->type, N, name, creation);
  return true;
}

// N must hold the full set of slots, because each is compared with the stored ones, and it is
// edited in place where a value is refused or derived. The old values are read, N is corrected and
// stored, the differences are gathered in Due, then one recomputation runs or, if none is due, the
// display objects are rebuilt.
int modatr(int n, float *N, char *name, const char *creation) {
  {
    int code = 0, dpy = 0;
    if (Modatr_calls.gl_curwin) {
      // Mode 0 asks for the current window and mode 1 sets it; window code 0 is made current first
      // because the steps below work on GL lists.
      Modatr_calls.gl_curwin(&code, 0, &dpy);
      if (code != 0) {
        code = 0;
        Modatr_calls.gl_curwin(&code, 1, &dpy);
      }
    }
  }
  Part_rec *p = part_by_number(n);
  if (!p || !N) return -1;
  const int type = p->type;
  // Must be taken before anything is stored or loaded, or the first geometry could not be told
  // from later geometry.
  const bool held_geometry = any_part_holds_geometry();

  Rebuild_part_list = 0;
  float O[PART_ATTR_SLOTS];
  char old_name[PART_NAME_TEXT] = "";
  char *old_creation = nullptr;
  // old_creation receives a copy that this function owns, so each return after this point has to
  // free it first.
  if (part_attributes(n, type, O, nullptr, old_name, &old_creation, 0) < 0) return -1;
  char new_name[PART_NAME_TEXT] = "";
  // A null name keeps the part's present name.
  snprintf(new_name, PART_NAME_USED, "%s", name ? name : old_name);

  Due due;
  if (differs(O, N, SLOT_OPAQUENESS)) Resort_transparent = 1;
  // The checks that correct N stand before the store, so a refused value never reaches the part
  // table.
  check_colouring(Part_cross[n], n, O, N, &due);
  if (type == PART_TRACE && N[SLOT_OPAQUENESS] != 1.0f) {
    caddtxt("WARNING *********************");
    caddtxt("Can not modify opaqness value for particle trace parts!");
    N[SLOT_OPAQUENESS] = 1.0f;
  }
  // The hooks below are given a part number and not N, so the new values have to be in the table
  // before they run.
  if (store(n, type, N, new_name, creation) < 0) {
    free(old_creation);
    return -1;
  }
  // The stored name is handed back, so the caller's buffer must have room for PART_NAME_USED
  // characters.
  if (name) snprintf(name, PART_NAME_USED, "%s", new_name);
  // The mirror and shininess slots are compared each with itself.
  if (any_differs(O, N, {3, 16, 17, 30, 31, 33, 34, 35, 36})) Resort_transparent = 1;

  frame_change(n, p, O, N, new_name, creation, &due);
  p = part_by_number(n);
  int i = Part_cross[n];

  if (N[SLOT_VISIBLE] != 0) {
    CALL(actobj, n);
    // These two lines assign rather than add, so they must run before general_rebuilds and the
    // other steps that set the same flags.
    due.lines = p->line_rebuild_pending != 0;
    due.solid = p->solid_rebuild_pending != 0;
    p->line_rebuild_pending = p->solid_rebuild_pending = 0;
  } else {
    CALL(deaobj, n);
  }
  general_rebuilds(i, O, N, &due);
  representation(n, p, O, N, &due);
  feature_changes(p, O, N, new_name, old_creation, creation, &due);
  if (type == PART_CLIP) clip_changes(p, O, N, new_name, creation, &due);

  bool shrunk = differs(O, N, SLOT_SHRINK);
  if (shrunk) {
    // The separate shrink call is left out when the part is about to be reloaded.
    if (!due.reload) CALL(shrink, n);
    due.lines = due.solid = true;
  }
  activation(p, O, N, &due);

  // The frame is read from N at this point because frame_change may have put the old one back.
  int r = recompute(n, our_rint(N[SLOT_FRAME]), &due);
  free(old_creation);
  if (r < 0) return -1;
  // The recomputation may have changed the part table, so the record and its index are looked up
  // again instead of using the old pointer.
  p = part_by_number(n);
  if (!p) return -1;
  i = Part_cross[n];
  // Comes after the recomputation, to test the nodes the part now has, and before the objects are
  // rebuilt, so that they are drawn with the displacement that was kept.
  const bool refused = refuse_unfinite_displacement(n, p, O, N, new_name, creation);
  if (r == 0 && our_rint(N[SLOT_ELT_REP]) != ELT_REP_NOT_LOADED) rebuild_objects(i, O, N, due);
  labels(i, O, N, due, shrunk);
  if (due.dyn_text && Txtdyn) CALL(load_dynamic_strings);
  CALL(update_realtime_iso_att_change, n);
  // The view is centred only when the first geometry appears; later changes leave the user's view
  // alone.
  if (!held_geometry && any_part_holds_geometry()) CALL(center);
  // -1 for a refused displacement does not undo the rest: the other changes are stored and drawn.
  return refused ? -1 : 1;
}

// ---- change_created_parts ------------------------------------------------------------

static bool same_set(const int *a, int na, const int *b, int nb) {
  // Order and repeats do not matter: 1, 2 equals 2, 1, 1. Both loops are needed, since 1 against
  // 1, 2 passes the first and fails only in the second.
  for (int x = 0; x < na; x++) {
    bool found = false;
    for (int y = 0; y < nb && !found; y++) found = a[x] == b[y];
    if (!found) return false;
  }
  for (int y = 0; y < nb; y++) {
    bool found = false;
    for (int x = 0; x < na && !found; x++) found = a[x] == b[y];
    if (!found) return false;
  }
  return true;
}

static void set_children(int i, int count, const int *sources) {
  resize_part_array(i, PA_CHILDREN, count, 0);
  // If the array could not grow, the old children and their count stay, so the count never exceeds
  // what the array holds.
  if (count > 0 && part_array_capacity(i, PA_CHILDREN, 0) < count) return;
  if (count > 0) memcpy(parts[i]->children, sources, sizeof(int) * (size_t)count);
  parts[i]->children_count = count;
}

static void rebuild_created(int n) {
  // Goes straight to the builder of the part's type without comparing slots, since only the
  // sources changed. Types not listed are left as they are.
  Part_rec *p = part_by_number(n);
  if (!p) return;
  switch (p->type) {
    case PART_CLIP: CALL(modify_clip_part, n); break;
    case PART_CONTOUR: CALL(modify_contour, Part_cross[n]); break;
    case PART_ISOSURFACE: CALL(modify_iso_part, n); break;
    case PART_TRACE: CALL(modify_particle_trace, Part_cross[n]); break;
    case PART_PROFILE: CALL(modify_profile, Part_cross[n]); break;
    case PART_ARROW: {
      int t = p->attributes ? our_rint(p->attributes[82]) : 0;
      // The same value is passed as old and new slot 82, as that slot did not change; the last
      // argument asks for the arrows to be computed again.
      CALL(modify_vector_arrow, Part_cross[n], t, t, 1);
      break;
    }
    case PART_ELEVATED: CALL(modify_elevated_surface, n); break;
    case PART_DEVELOPED: CALL(modify_developed_surface, n); break;
    case PART_EXTRACT: CALL(modify_extract_merge_part, n); break;
    case PART_TENSOR: CALL(modify_tensor_glyph, Part_cross[n]); break;
    case PART_SUBSET:
      if (Modatr_calls.modify_subset_part) Modatr_calls.modify_subset_part(n);
      break;
    default: break;
  }
}

void change_created_parts(int n, int count, const int *sources) {
  // An empty list is allowed and clears the sources, but a positive count needs an array.
  if (count < 0 || (count > 0 && !sources)) return;
  std::vector<int> members(Num_p_loaded + 1);
  int m = 0;
  uncompress_part_list(1, &m, &n, members.data());
  for (int k = 0; k < m; k++) {
    Part_rec *p = part_by_number(members[k]);
    if (!p) continue;
    int t = p->type;
    // The range test relies on the numeric order of the part type codes; a new code placed between
    // these two would count as derived.
    bool derived = t == PART_CLIP || t == PART_CONTOUR || (t >= PART_ISOSURFACE && t <= PART_EXTRACT) ||
                   t == PART_TENSOR;
    // A subset part is rebuilt even when its sources are the same, other derived parts only when
    // the set differs.
    if (t == PART_SUBSET ||
        (derived && !same_set(p->children, p->children_count, sources, count))) {
      // The sources are written first because the rebuild is given just the part number and has to
      // find them in the record.
      set_children(Part_cross[p->number], count, sources);
      rebuild_created(p->number);
    }
  }
  if (Num_active_viewports <= 1)
    display_all();
  else
    viewports_display_all();
}

// ---- restore_gl_stuff ------------------------------------------------------------------

// Records one builder into a part's GL list: its old list emptied, or a new
// id given when it has none (a restored record's ids were forgotten).
static void rerecord(unsigned int *list, int i, void (*builder)(int, int)) {
  if (*list && glIsList(*list)) {
    // The list's chunks are forgotten while its id is still valid. The id itself is kept, and
    // glNewList below fills it again.
    list_chunks_forget(*list);
    glDeleteLists(*list, 1);
  } else {
    *list = glGenLists(1);
  }
  glNewList(*list, GL_COMPILE);
  builder(i, 1);
  glEndList();
}

// The view the restored state gives, as the graphics start-up sets it.
struct Restored_view {
  // The two matrices have no starting values; view_param and current_ctm must fill them before
  // use.
  float matrix[16], combined[16], distance = 1.0f, znear = 0.1f, zfar = 100.0f, angle = 30.0f;
};

// The GL state of the current window: depth, clear values, lighting, the
// projection and the model-view of the restored view.
static void set_restored_gl_state(const Restored_view &v) {
  GLint box[4] = {0, 0, 1, 1};
  glGetIntegerv(GL_VIEWPORT, box);  // this display's graphics window

  glDepthFunc(GL_LEQUAL);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_DITHER);
  glClearStencil(1);
  glClearDepth(1.0);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_LIGHTING);

  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // A window height of 0 is replaced by 1 to avoid dividing by zero. A window of 800 by 400 with
  // Anim_aspect_ratio 1 gives 2.
  double aspect = Anim_aspect_ratio * (double)box[2] / (double)(box[3] > 0 ? box[3] : 1);
  double rad = v.angle * Deg_to_rad;
  if (Person && viewport_perspective_on(0) == 1) {
    // The angle is measured from the view axis, so it is half the opening: znear 0.1 and 30
    // degrees give a top of about 0.058, and the bottom is its negative.
    double top = v.znear * std::tan(rad);
    glFrustum(-top * aspect, top * aspect, -top, top, v.znear, v.zfar);
  } else {
    double e = v.distance * std::tan(rad);
    glOrtho(-e, e, -e / aspect, e / aspect, v.znear, v.zfar);
  }
  // The lights are placed in eye space, as at the graphics start-up: set
  // under the view's model-view they would turn with the restored view.
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  set_scene_lights();
  // glMultMatrixf multiplies on the right, so points go through the combined matrix first and the
  // view matrix second; swapping the calls would change the picture.
  glLoadMatrixf(v.matrix);
  glMultMatrixf(v.combined);
}

static void make_display_current(int d) {
  int code = 0, dpy = d;
  Dpy_current = d;
  CALL(gl_curwin, &code, 1, &dpy);
}

void restore_gl_stuff() {
  const int keep_viewport = Viewport_current, keep_display = Dpy_current;
  // The view calls below take no viewport argument, so the current one is set to 0 to read the
  // main view.
  Viewport_current = 0;
  Restored_view view;
  float at[3], from[3];
  view_param(at, from, view.matrix, &view.distance, 0);
  zclipp_locat(&view.znear, &view.zfar, 0);
  perspective_angle(&view.angle, 0);
  current_ctm(view.combined, 0);
  // Each display has a context of its own: each is given the state.
  for (int d = Dpy_cnt > 1 ? Dpy_cnt - 1 : 0; d >= 0; d--) {
    // Counting down leaves display 0 current when the loop ends.
    make_display_current(d);
    set_restored_gl_state(view);
  }

  for (int k = 0; k < Num_active_viewports; k++) {
    // Each active viewport is made current in turn so that its own view is read and given to
    // vewvew.
    Viewport_current = Viewport_display_order[k];
    float c[16], v[16], va[3], vf[3], m[16], d = 1.0f;
    view_param(va, vf, m, &d, 0);
    current_ctm(c, 0);
    vewvew(va, vf, &d, c, v);
  }
  // Put back before fix_up_viewport, which would otherwise run with the last viewport of the loop
  // as the current one.
  Viewport_current = keep_viewport;
  fix_up_viewport(1);

  // The lists are made where the parts' lists live (the second display's
  // context while two are in use), as the part builders make them.
  const int switched = display_lists_context_enter();
  for (int i = 0; i < Num_p_loaded; i++) {
    Part_rec *p = parts[i];
    // Empty places and group records are passed over; only parts with objects of their own are
    // recorded.
    if (!p || p->group) continue;
    make_sphere_objects(i);
    const float *a = p->attributes;
    if (p->type == PART_ARROW) {
      int t = a ? our_rint(a[82]) : 0;
      CALL(modify_vector_arrow, i, t, t, 1);
    } else if (p->type == PART_TENSOR) {
      // Glyphs are drawn from the part's restored nodes and tensors.
      CALL(make_tensor_glyphs, p->number);
    } else if (!Quivane_display_list) {
      // A line object left pending at the save is recorded at its first use.
      if (!p->line_rebuild_pending) rerecord(&p->line_list, i, build_line);
    } else {
      CALL(make_part, p->number);
    }
    // Only a solid that existed in the restored state is recorded again; a part without one stays
    // without.
    if (!Quivane_display_list && p->solid_built) rerecord(&p->solid_list, i, build_solid);
    if (a) build_part_labels(p->number);
  }
  // Must follow the last list made above and take the value that the enter call returned, so that
  // the right context is put back.
  display_lists_context_leave(switched);
  CALL(recreate_all_emitters);
  CALL(restart_ani_trace);
  // The state loop ended on display 0, so the display that was current at entry is set again as
  // the last step.
  make_display_current(keep_display);
}
