// The interactive particle traces (see trace_realtime.h).  Run is the one
// run record: set by start_realtime_traces, its tool position by the tool
// setters, emptied by end_realtime_traces.  Its reply buffers only grow
// (from 512 points), so the redraws of a drag do not allocate.
#include "flow/trace_realtime.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "anim/timeset.h"
#include "base/ccp.h"
#include "client/command_dlog.h"
#include "client/conect.h"
#include "derived/derived_road.h"
#include "derived/realtime_buffers.h"
#include "flow/anim_trace.h"
#include "flow/emitters.h"
#include "flow/trace.h"
#include "flow/trace_cmds.h"
#include "model/palette.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/realtime.h"
#include "model/time_steps.h"
#include "model/tools.h"
#include "model/variables.h"
#include "render/active.h"
#include "render/disobj.h"
#include "render/display_toggles.h"
#include "render/part_pass.h"
#include "render/stipple.h"
#include "view/transf_feedback.h"

namespace {

// Trace settings slots read here.
enum {
  // The weights take slots 47 to 49 and are read as RT_WEIGHTS + k.
  RT_WEIGHTS = 47,
  RT_TYPE = 45,
  // Holds the id of the variable traced through; it is turned into the server's own id before it
  // is sent.
  RT_VARIABLE = 50,
  RT_SURFACE = 63,
  RT_MIN_STEPS = 91,
  RT_ANGLES = 92,  // 92..95
  RT_DIRECTION = 96,
  RT_START = 99,
  // A value of 1 makes a start stamp the part's start time with the current time.
  RT_EMIT_NOW = 102
};

const int FIRST_CAPACITY = 512;
const int MAX_REPLY_POINTS = 1 << 24;  // more points in one trace is a broken reply

// What a run keeps between redraws. The entity is held by its position, not by a pointer, so each
// release looks it up again and copes with a part or entity that has gone meanwhile.
struct Realtime_trace_run_rec {
  int part = -1;            // trace part number
  int entity = 0;           // entity position in the first group, from 0
  int case_index = 0;       // every request goes to Isockt of this case
  int count1 = 1, count2 = 1;  // the entity's point counts
  // Fixed at the start and announced to the server then; make_seeds uses the same stored counts,
  // so the rows of each "ftrace" agree with it.
  int seeds = 0;            // 1 cursor, count1 line, count1 x count2 plane
  float cursor[3] = {0, 0, 0};
  float line[2][3] = {{0}};
  float plane[4][3] = {{0}};  // corners 1, 2 (end of the first edge), 3, 4 (end of the second)
  std::vector<float> points, scalars, vectors;  // reply buffers, rows of 1 or 3
  int capacity = 0;         // points the buffers hold
  // When false the traces are drawn in the part's own colour.
  bool colouring = false;
  int key = 0, component = 0, var_type = 0, palette_type = 0;
  float w[3] = {0, 0, 0};
  bool magnitude = false;
  int scalar_var = -1, vector_var = -1;  // server ids of the colour variables
};
Realtime_trace_run_rec Run;

// The entity at position `entity` of the first group of part p, or null.
Emitter_entity_rec *entity_of(const Part_rec *p, int entity, Emitter_group_rec **group) {
  *group = nullptr;
  // The output group is cleared first, so a caller finds null there when the part has no groups.
  // When only the position is wrong, the group is set and the result is still null.
  if (p->emitter_group_count < 1 || !p->emitter_group_ids) return nullptr;
  if (find_emitter(p->emitter_group_ids[0], group, nullptr) != 1 || !*group) return nullptr;
  Emitter_entity_rec *e = (*group)->entities;
  // The walk stops at the end of the list, so a position past the last entity gives null. A
  // negative position skips the loop and is refused in the return.
  for (int k = 0; e && k < entity; k++) e = e->next;
  return entity < 0 ? nullptr : e;
}

// Step 4 of the start: the colouring of the traces.
void colouring(const Part_rec *p) {
  // Reset before the early returns below, so that a run without colouring asks the server for no
  // colour values and inherits nothing from the run before.
  Run.colouring = Run.magnitude = false;
  Run.scalar_var = Run.vector_var = -1;
  const float *a = p->attributes;
  if (!Fringt || (int)a[SLOT_COLORBY_PALETTE] == 0) return;
  Run.key = (int)a[SLOT_COLORBY_PALETTE];
  Run.component = (int)a[SLOT_COLORBY_SUBPALETTE];
  int var_type = -1, var_id = -1, type = 0, limit = 0, scale = 0, undefined = 0, levels = 0;
  float values[PALETTE_LEVELS], colors[PALETTE_LEVELS][3], legend[LEGEND_SETTINGS];
  char name[PALETTE_NAME_LEN] = "";
  if (palette(Run.key, Run.component, 0, name, &var_type, &var_id, &Run.w[0], &Run.w[1], &Run.w[2],
              &type, &limit, &scale, &undefined, &levels, values, colors, legend, nullptr) != 1 ||
      var_type == 3)
    return;
  // Only types 0 and 1 depend on a stored variable. If it is missing at the current time and the
  // palette's undefined setting is 1, the traces stay in the plain colour; with other settings
  // colouring goes on.
  if (var_type <= 1 && check_variable_exists_at_current_time(var_id, p->number) != 1 &&
      undefined == 1)
    return;
  // At most one of the two ids is set. For the remaining types both stay -1 and the value comes
  // from the point coordinates, which arrive anyway.
  if (var_type == 0) Run.scalar_var = realtime_server_id(var_id, p->case_index);
  if (var_type == 1) Run.vector_var = realtime_server_id(var_id, p->case_index);
  Run.var_type = var_type;
  Run.palette_type = type;
  Run.colouring = true;
  // Three zero weights would make every weighted sum 0, so they select the length of the vector
  // instead.
  Run.magnitude = Run.w[0] == 0 && Run.w[1] == 0 && Run.w[2] == 0;
}

// Makes room for n points and never shrinks: from 512, a trace of 700 points raises the capacity
// to 700 and a later one of 600 reuses it. The colour buffers grow only when their server id is
// set, so colouring must have run first.
void grow(int n) {
  if (n <= Run.capacity) return;
  Run.points.resize(3 * (size_t)n);
  if (Run.scalar_var != -1) Run.scalars.resize((size_t)n);
  if (Run.vector_var != -1) Run.vectors.resize(3 * (size_t)n);
  Run.capacity = n;
}

// Seeds from the stored tool position; a count of 1 gives the first point.
void make_seeds(std::vector<float> *out) {
  out->clear();
  auto put = [&](const float *p) { out->insert(out->end(), p, p + 3); };
  // The tool of the run picks the stored position to use, so Realtime_traces must be set before
  // seeds are made.
  if (Realtime_traces == EMIT_POINT) {
    put(Run.cursor);
  } else if (Realtime_traces == EMIT_RAKE) {
    for (int i = 0; i < Run.count1; i++) {
      // Dividing by count - 1 puts the first and last seeds on the ends: 5 points give t = 0,
      // 0.25, 0.5, 0.75 and 1. A count of 1 would divide by zero, hence the test.
      const float t = Run.count1 > 1 ? (float)i / (float)(Run.count1 - 1) : 0.0f;
      float p[3];
      for (int c = 0; c < 3; c++) p[c] = Run.line[0][c] + (Run.line[1][c] - Run.line[0][c]) * t;
      put(p);
    }
  } else if (Realtime_traces == EMIT_NET) {
    const float(*c)[3] = Run.plane;
    // The first edge varies fastest. With counts 3 and 2 there are 6 seeds; i = 1, j = 1 gives ti
    // = 0.5 and tj = 1, which is corner 4 plus half of the first edge. Corner 3 is not used, as
    // the two edges from corner 1 span the net.
    for (int j = 0; j < Run.count2; j++) {
      const float tj = Run.count2 > 1 ? (float)j / (float)(Run.count2 - 1) : 0.0f;
      for (int i = 0; i < Run.count1; i++) {
        const float ti = Run.count1 > 1 ? (float)i / (float)(Run.count1 - 1) : 0.0f;
        float p[3];
        for (int k = 0; k < 3; k++)
          p[k] = c[0][k] + (c[3][k] - c[0][k]) * tj + (c[1][k] - c[0][k]) * ti;
        put(p);
      }
    }
  }
}

// The colour of point i.
void point_colour(int i) {
  // The value is a scalar, a vector's length or a weighted sum. For the vector (3, 4, 0), zero
  // weights give 5 and weights (0, 1, 0) give 4. The caller must have checked that the colour
  // buffer holds a value for point i.
  float value = 0;
  const float *v = Run.var_type == 0 ? nullptr
                   : Run.var_type == 1 ? &Run.vectors[3 * (size_t)i]
                                       : &Run.points[3 * (size_t)i];
  if (Run.var_type == 0)
    value = Run.scalars[(size_t)i];
  else if (Run.magnitude)
    value = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  else
    value = Run.w[0] * v[0] + Run.w[1] * v[1] + Run.w[2] * v[2];
  float rgb[3];
  int interval = 0;
  float fraction = 0;
  false_color(Run.key, Run.component, value, rgb, Run.palette_type, &interval, &fraction);
  glColor3fv(rgb);
}

// Draws the first n points of the reply buffer under the current matrix, so one reply serves the
// original and each mirrored copy.
void strip(int n, bool coloured) {
  glBegin(GL_LINE_STRIP);
  for (int i = 0; i < n; i++) {
    if (coloured) point_colour(i);
    glVertex3fv(&Run.points[3 * (size_t)i]);
  }
  glEnd();
}

// The entity takes the tool position kept by the run (from_tools false) or
// the tools' own (true).
void move_entity(Emitter_entity_rec *e, bool from_tools) {
  // The entity's kind decides how many corners are written: one, two or four. The last argument 0
  // asks the tool for its position, where the start passes 1 to place it.
  if (e->kind == EMIT_POINT) {
    if (from_tools)
      cursor_position(&e->p[0][0], &e->p[0][1], &e->p[0][2], nullptr, nullptr, 0);
    else
      memcpy(e->p[0], Run.cursor, sizeof e->p[0]);
  } else if (e->kind == EMIT_RAKE) {
    // The tool reports a length along with the ends; it is not needed here.
    float length = 0;
    if (from_tools)
      line_position(e->p[0], e->p[1], &length, 0);
    else
      memcpy(e->p, Run.line, sizeof Run.line);
  } else if (e->kind == EMIT_NET) {
    if (from_tools)
      plane_position(e->p[0], e->p[1], e->p[2], e->p[3], 0);
    else
      memcpy(e->p, Run.plane, sizeof Run.plane);
  }
}

// Steps 3 and 4 of the release: the entity's traces again, the part and
// its markers rebuilt, the scene redrawn.
void recompute(Part_rec *p, Emitter_group_rec *g, const Emitter_entity_rec *e, bool show) {
  // The trace calls take the part's table index, while the hooks and the active-object calls take
  // its number.
  const int i = Part_cross[p->number];
  // The old traces of this entity are removed before new ones are added, or the part would hold
  // both sets. Group id and serial name the entity, so the traces of other emitters stay.
  delete_from_trace_part(i, g->id, e->serial, 0, 1);
  add_to_trace_part(i, g->id, e->serial);
  const Derived_road_hooks &h = Derived_road_calls;
  if (h.make_part) h.make_part(p->number);
  if (Solidt && our_rint(p->attributes[SLOT_HIDDEN_SURFACE]) != 0 && h.make_part_solid) {
    h.make_part_solid(p->number);
    p->solid_built = 1;
  }
  build_emitter_object(g);
  // A drag takes the part off the active list, so its release puts it back, but only if the part
  // is visible. The command form passes show as false because no drag took it off.
  if (show && our_rint(p->attributes[SLOT_VISIBLE]) != 0) actobj(p->number);
  derived_redraw();
}

}  // namespace

int start_realtime_traces(int n, int entity) {
  Part_rec *p = part_by_number(n);
  if (!p) return -5;
  float *a = p->attributes;
  if (p->type != PART_TRACE || our_rint(a[RT_TYPE]) != 0 || our_rint(a[RT_SURFACE]) != 0)
    return -2;
  Emitter_group_rec *g = nullptr;
  const Emitter_entity_rec *e = entity_of(p, entity, &g);
  if (!e) return -1;
  if (e->kind != EMIT_POINT && e->kind != EMIT_RAKE && e->kind != EMIT_NET) return -3;
  // This writes into the part's own settings. The comparison on the next line then passes, so a
  // start refused for its time has not altered the part.
  if (our_rint(a[RT_EMIT_NOW]) == 1) a[RT_START] = Current_time;
  if (Current_time != a[RT_START]) return -4;
  // Must come before Run is refilled: the end message goes to the case of the old run, which is
  // still in Run.case_index.
  if (Realtime_traces != 0) end_realtime_traces();
  Run.part = n;
  Run.entity = entity;
  Run.case_index = p->case_index;
  Run.count1 = std::max(e->count1, 1);
  // Only a net has a second count; with 1 elsewhere a rake's leftover second count has no effect.
  Run.count2 = e->kind == EMIT_NET ? std::max(e->count2, 1) : 1;
  colouring(p);
  Realtime_traces = e->kind;
  const char *line = nullptr;
  if (e->kind == EMIT_POINT) {
    // The tool gets a copy because the entity is read-only here; the run takes its position from
    // the entity itself.
    float q[3] = {e->p[0][0], e->p[0][1], e->p[0][2]};
    cursor_position(&q[0], &q[1], &q[2], nullptr, nullptr, 1);
    memcpy(Run.cursor, e->p[0], sizeof Run.cursor);
    Run.seeds = 1;
    line = "tools: cursor ON";
  } else if (e->kind == EMIT_RAKE) {
    float e1[3], e2[3], length = 0;
    memcpy(e1, e->p[0], sizeof e1);
    memcpy(e2, e->p[1], sizeof e2);
    line_position(e1, e2, &length, 1);
    memcpy(Run.line, e->p, sizeof Run.line);
    Run.seeds = Run.count1;
    line = "tools: line ON";
  } else {
    setpln(e->p[0], e->p[1], e->p[2]);
    memcpy(Run.plane, e->p, sizeof Run.plane);
    Run.seeds = Run.count1 * Run.count2;
    line = Plane_solid ? "tools: plane filled" : "tools: plane line";
  }
  if (Recrdr == 1) cmdrec(line);
  Run.points.clear();
  Run.scalars.clear();
  Run.vectors.clear();
  // A capacity left from an earlier run would let grow return early, although that run may not
  // have needed the colour buffer this one does. Zero forces all needed buffers to be sized again.
  Run.capacity = 0;
  grow(FIRST_CAPACITY);
  const int ch = Isockt[Run.case_index];
  // The server reads these values by position, so their order and types must follow the wire
  // description in the header. Nothing is read back.
  ccsstr(ch, "fast_trace_start", 16);
  ccsint(ch, Run.seeds);
  ccsflt(ch, Current_time);
  ccsint(ch, realtime_server_id(our_rint(a[RT_VARIABLE]), Run.case_index));
  for (int k = 0; k < 3; k++) ccsflt(ch, a[RT_WEIGHTS + k]);
  ccsint(ch, our_rint(a[RT_MIN_STEPS]));
  for (int k = 0; k < 4; k++) ccsflt(ch, a[RT_ANGLES + k]);
  ccsint(ch, our_rint(a[RT_DIRECTION]));
  // The part's children array is what the wire format calls the parents: the parts the traces run
  // through.
  ccsint(ch, p->children_count);
  ccsinn(ch, p->children, p->children_count);
  ccsint(ch, Run.scalar_var);
  ccsint(ch, Run.vector_var);
  widget_toggle(Realtime_traces, 1);
  transf_feedback_init();
  // Raised around this one redraw, as the drag loop does, so that the first traces appear before
  // the tool has moved.
  Move_realtime_traces = 1;
  derived_redraw();
  Move_realtime_traces = 0;
  return 1;
}

void set_realtime_trace_pos_cursor(const float point[3]) { memcpy(Run.cursor, point, sizeof Run.cursor); }

void set_realtime_trace_pos_line(const float end1[3], const float end2[3]) {
  memcpy(Run.line[0], end1, sizeof Run.line[0]);
  memcpy(Run.line[1], end2, sizeof Run.line[1]);
}

void set_realtime_trace_pos_plane(const float c1[3], const float c2[3], const float c3[3],
                                  const float c4[3]) {
  const float *c[4] = {c1, c2, c3, c4};
  for (int k = 0; k < 4; k++) memcpy(Run.plane[k], c[k], sizeof Run.plane[k]);
}

void realtime_traces_deactivate_part() {
  if (Realtime_traces != 0) deaobj(Run.part);
}

// With a null out it only returns the number of seeds, so a caller can size its array first;
// otherwise at most capacity rows are copied while the full count is still returned.
int realtime_trace_seeds(float (*out)[3], int capacity) {
  std::vector<float> seeds;
  make_seeds(&seeds);
  const int n = (int)seeds.size() / 3;
  if (out) memcpy(out, seeds.data(), sizeof(float) * 3 * (size_t)std::min(n, capacity));
  return n;
}

void realtime_particle_traces() {
  if (Realtime_traces == 0) return;
  const Part_rec *p = part_by_number(Run.part);
  if (!p) return;
  const float *a = p->attributes;
  // Viewport 0 is not tested against the mask; the others need their bit. A mask of 5 has bits 0
  // and 2, so viewport 2 draws and viewport 1 does not. Returning here sends no request, so no
  // reply is left waiting.
  const int v = pass_viewport();
  if (our_rint(a[SLOT_VISIBLE]) == 0 || (v != 0 && !((our_rint(a[SLOT_VIEWPORT_VIS]) >> v) & 1)))
    return;
  std::vector<float> seeds;
  make_seeds(&seeds);
  const int ch = Isockt[Run.case_index];
  if (ccsstr(ch, "ftrace", 6) != 0 ||
      ccsfl2_s3(ch, seeds.data(), (int)seeds.size() / 3, 3) != 0) {
    fprintf(stderr, "Communication error in realtime_particle_traces\n");
    return;
  }
  const Frame_rec *frame = part_frame(Part_cross[p->number]);
  glPushMatrix();
  glMultMatrixf(frame->combined[v]);
  glDisable(GL_LIGHTING);
  unsigned char rgb[3];
  // Clamped first, since a component outside 0 to 1 would not fit the byte; 0.5 becomes 128.
  for (int c = 0; c < 3; c++)
    rgb[c] = (unsigned char)std::lround(std::clamp(a[SLOT_RGB_R + c], 0.0f, 1.0f) * 255.0f);
  glColor3ubv(rgb);
  const int style = our_rint(a[SLOT_LINE_STYLE]);
  if (style != 0) {
    glLineStipple(1, line_style_pattern(style));
    glEnable(GL_LINE_STIPPLE);
  }
  glLineWidth(std::max(a[SLOT_LINE_WIDTH], 1.0f));
  bool ok = true;
  const Ccp_reads_ahead ahead(ch);  // the traces come whole, many small values
  for (int records = 0; ok; records++) {
    int id = -1, n = 0;
    if (ccrint(ch, 1, &id) != 0) {
      ok = false;
      break;
    }
    // The closing -1 stands alone, with no point count after it.
    if (id == -1) break;
    // The count is checked before grow uses it to allocate. The limit is 16777216 points.
    if (ccrint(ch, 1, &n) != 0 || n < 0 || n > MAX_REPLY_POINTS) {
      ok = false;
      break;
    }
    // An empty trace has no arrays after its count, so reading on would take the next record's id
    // for data.
    if (n == 0) continue;
    grow(n);
    int got = 0;
    ok = ccrfl2_s3(ch, 1, Run.points.data(), n, 3) == 0;
    bool coloured = Run.colouring;
    // The server sends these values because the start named the variable, so they must be read to
    // stay in step with the channel. If their number differs from n, this trace is drawn in the
    // plain colour.
    if (ok && Run.scalar_var != -1) {
      ok = ccrnscl(ch, 1, Run.scalars.data(), Run.capacity, &got) == 0;
      coloured = coloured && got == n;
    }
    if (ok && Run.vector_var != -1) {
      ok = ccrnvec(ch, 1, Run.vectors.data(), Run.capacity, &got) == 0;
      if (ok && got != n) fprintf(stderr, "Communication error in realtime_particle_traces\n");
      coloured = coloured && got == n;
    }
    if (!ok) break;
    if (our_rint(a[SLOT_MIRROR_ORIGINAL]) != 0) strip(n, coloured);
    for (int slot = SLOT_MIRROR_Z; slot <= SLOT_MIRROR_XYZ; slot++) {
      if (our_rint(a[slot]) == 0) continue;
      // Each mirrored copy gets its own pushed matrix, so the mirror transforms do not build up on
      // one another.
      glPushMatrix();
      multiply_instance(frame, slot);
      strip(n, coloured);
      glPopMatrix();
    }
    // Coloured points leave the last palette colour set; the part's colour is restored for a
    // following trace that is drawn plain.
    glColor3ubv(rgb);
  }
  if (!ok) fprintf(stderr, "Communication error in realtime_particle_traces\n");
  glPopMatrix();
  if (style != 0) glDisable(GL_LINE_STIPPLE);
}

void update_after_realtime_traces() {
  if (Realtime_traces == 0) return;
  if (Recrdr == 1) {
    char line[80];
    snprintf(line, sizeof line, "ptrace: modify_emit_totoolloc %d %d", Run.part, Run.entity);
    cmdrec(line);
  }
  Part_rec *p = part_by_number(Run.part);
  if (!p) return;
  Emitter_group_rec *g = nullptr;
  Emitter_entity_rec *e = entity_of(p, Run.entity, &g);
  if (!e) return;
  // Uses the position stored by the tool setters, the one the last seeds were made from, rather
  // than asking the tool again.
  move_entity(e, false);
  recompute(p, g, e, true);
}

int command_update_realtime_emitter(int n, int entity) {
  Part_rec *p = part_by_number(n);
  if (!p) return -1;
  Emitter_group_rec *g = nullptr;
  Emitter_entity_rec *e = entity_of(p, entity, &g);
  if (!e) return -1;
  move_entity(e, true);
  recompute(p, g, e, false);
  return 1;
}

void end_realtime_traces() {
  if (Realtime_traces == 0) return;
  // Cleared first, so the drawing, hiding and release functions do nothing from here on and a
  // second end sends no message.
  Realtime_traces = 0;
  Move_realtime_traces = 0;
  ccsstr(Isockt[Run.case_index], "fast_trace_end", 14);
  // Assigning an empty vector releases the memory, which clear would keep. The capacity must drop
  // to 0 with it, or grow would trust buffers that are gone.
  Run.points = std::vector<float>();
  Run.scalars = std::vector<float>();
  Run.vectors = std::vector<float>();
  Run.capacity = 0;
}

void trace_realtime_install() {
  Realtime_follow.traces_hide = realtime_traces_deactivate_part;
  Realtime_follow.traces_release = update_after_realtime_traces;
  Realtime_end.traces = end_realtime_traces;
  // "ptrace: modify_emit_totoolloc" moves an entity to its tool as a drag's
  // release does.
  trace_update_realtime_emitter = command_update_realtime_emitter;
}
