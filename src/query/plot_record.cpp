// Recorded plotter drawing (see plot_record.h).  One list is recorded at a
// time, from its open to its close.  Records are packed back to back
// without padding (a stipple record is 10 bytes), so every operand is
// copied in and out with memcpy.
#include "query/plot_record.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/screen.h"
#include "model/anim_state.h"
#include "render/display_list.h"

// Records the OpenGL calls that draw a plotter's curves and markers into chained byte blocks while
// a flipbook is loading, and plays them back later. Every call comes in through one entry point,
// which carries it out at once and also appends it when the matching list is open. Open, append
// and close share one static write position, so a list must be closed before the next is opened.
// Replay decodes the blocks and uses the same execution path, so an installed sink sees live and
// replayed operations alike.
static const char Source[] = "plot_record.cpp";

Display_object_rec *Plotter_curve_lists[PLOTTER_LISTS];
Display_object_rec *Plotter_marker_lists[PLOTTER_LISTS];
// When set, the sink receives each operation in place of OpenGL, not in addition to it.
void (*Plotter_op_sink)(const Plotter_op &op) = nullptr;

bool Plotter_op::operator==(const Plotter_op &o) const {
  // The floats are compared bit by bit: 0.0 and -0.0 differ, and operands the code does not use
  // count as well.
  return code == o.code && i1 == o.i1 && i2 == o.i2 && memcmp(f, o.f, sizeof f) == 0;
}

// A null block with previous set means the next append links a new block after previous; with both
// null the new block becomes the first of the list.
static struct {
  int plotter = -1;                           // plotter recorded, -1 none
  Display_object_rec *list = nullptr;         // its list
  Display_list_block_rec *block = nullptr;    // block written into, null = take one
  Display_list_block_rec *previous = nullptr; // block a new one is linked after
  int used = 0;                               // bytes written into block
  bool abandoned = false;                     // no block could be had
} Rec;

namespace {

Display_object_rec **table(int which) {
  return which == PLR_MARKERS ? Plotter_marker_lists : Plotter_curve_lists;
}

// Bytes of a record with this code, 0 for a code without an operation.
int record_bytes(int code) {
  // Each length is 4 bytes of code plus the operands: a four-part colour takes 4 + 4 * 4 = 20, a
  // stipple 4 + 4 + 2 = 10. encode and decode must agree with these numbers, since the length is
  // what leads to the next record.
  switch (code) {
    case PLR_DISABLE:
    case PLR_ENABLE:
    case PLR_BEGIN:
    case PLR_LINE_WIDTH:
    case PLR_POINT_SIZE: return 8;
    case PLR_END: return 4;
    case PLR_COLOR3: return 16;
    case PLR_COLOR4: return 20;
    case PLR_VERTEX: return 12;
    case PLR_LINE_STIPPLE: return 10;
    default: return 0;
  }
}

}  // namespace

void plotter_op_gl(const Plotter_op &op) {
  switch (op.code) {
    case PLR_DISABLE: glDisable((GLenum)op.i1); break;
    case PLR_ENABLE: glEnable((GLenum)op.i1); break;
    case PLR_BEGIN: glBegin((GLenum)op.i1); break;
    case PLR_END: glEnd(); break;
    case PLR_COLOR3: glColor3f(op.f[0], op.f[1], op.f[2]); break;
    case PLR_COLOR4: glColor4f(op.f[0], op.f[1], op.f[2], op.f[3]); break;
    case PLR_LINE_WIDTH: glLineWidth(op.f[0]); break;
    case PLR_VERTEX: glVertex2f(op.f[0], op.f[1]); break;
    case PLR_LINE_STIPPLE: glLineStipple(op.i1, (GLushort)op.i2); break;
    case PLR_POINT_SIZE: glPointSize(op.f[0]); break;
    default: break;
  }
}

namespace {

void execute(const Plotter_op &op) {
  if (Plotter_op_sink) Plotter_op_sink(op);
  else plotter_op_gl(op);
}

void put_int(unsigned char *at, int v) {
  // The fixed 32-bit type keeps the stored size at 4 bytes.
  const int32_t w = v;
  memcpy(at, &w, 4);
}
void put_float(unsigned char *at, float v) { memcpy(at, &v, 4); }
int get_int(const unsigned char *at) {
  int32_t w;
  memcpy(&w, at, 4);
  return w;
}
float get_float(const unsigned char *at) {
  float v;
  memcpy(&v, at, 4);
  return v;
}

// Writes the record of op at at (record_bytes(op.code) bytes).
void encode(unsigned char *at, const Plotter_op &op) {
  put_int(at, op.code);
  switch (op.code) {
    case PLR_DISABLE:
    case PLR_ENABLE:
    case PLR_BEGIN: put_int(at + 4, op.i1); break;
    case PLR_LINE_WIDTH:
    case PLR_POINT_SIZE: put_float(at + 4, op.f[0]); break;
    case PLR_COLOR3:
    case PLR_COLOR4:
    case PLR_VERTEX: {
      const int n = op.code == PLR_COLOR3 ? 3 : op.code == PLR_COLOR4 ? 4 : 2;
      for (int k = 0; k < n; k++) put_float(at + 4 + 4 * k, op.f[k]);
      break;
    }
    case PLR_LINE_STIPPLE: {
      put_int(at + 4, op.i1);
      // Only the low 16 bits of the pattern are stored, the width glLineStipple takes.
      const uint16_t p = (uint16_t)op.i2;
      memcpy(at + 8, &p, 2);
      break;
    }
    default: break;
  }
}

// Reads the record at at into op; its length, 4 for a code without an
// operation (skipped).
int decode(const unsigned char *at, Plotter_op *op) {
  *op = Plotter_op{get_int(at), 0, 0, {0, 0, 0, 0}};
  const int n = record_bytes(op->code);
  switch (op->code) {
    case PLR_DISABLE:
    case PLR_ENABLE:
    case PLR_BEGIN: op->i1 = get_int(at + 4); break;
    case PLR_LINE_WIDTH:
    case PLR_POINT_SIZE: op->f[0] = get_float(at + 4); break;
    case PLR_COLOR3:
    case PLR_COLOR4:
    case PLR_VERTEX:
      // The operand count follows from the record length: 16 bytes give offsets 4, 8 and 12, so
      // three floats.
      for (int k = 0; 4 + 4 * k < n; k++) op->f[k] = get_float(at + 4 + 4 * k);
      break;
    case PLR_LINE_STIPPLE: {
      op->i1 = get_int(at + 4);
      uint16_t p;
      memcpy(&p, at + 8, 2);
      op->i2 = p;
      break;
    }
    default: break;
  }
  return n ? n : 4;
}

// Reopening a list keeps its old blocks and writes over them from the start; close_list frees
// those left over.
void open_list(int i, int which) {
  Display_object_rec **entry = &table(which)[i];
  if (!*entry) {
    *entry = static_cast<Display_object_rec *>(calloc(1, sizeof(Display_object_rec)));
    if (!*entry) {
      report_alloc_failure(__LINE__, Source, "quivane_opengl_flipbook_plotters");
      // With no plotter set, later operations are still drawn but not recorded.
      Rec.plotter = -1;
      return;
    }
  }
  Rec.plotter = i;
  Rec.list = *entry;
  Rec.previous = nullptr;
  Rec.block = Rec.list->first;
  Rec.used = 0;
  Rec.abandoned = false;
}

void close_list() {
  if (Rec.plotter < 0) return;
  // Ends the list at the last block written. A list that had three blocks and now fills only one
  // keeps that one, and the other two are freed.
  if (Rec.block) {
    Rec.block->used = Rec.used;
    purge_display_list_memory(Rec.block->next);
    Rec.block->next = nullptr;
  } else if (Rec.previous) {
    purge_display_list_memory(Rec.previous->next);
    Rec.previous->next = nullptr;
  } else {
    purge_display_list_memory(Rec.list->first);
    Rec.list->first = nullptr;
  }
  Rec.plotter = -1;
  Rec.list = nullptr;
  Rec.block = Rec.previous = nullptr;
}

void append(const Plotter_op &op) {
  if (Rec.abandoned) return;
  const int n = record_bytes(op.code);
  // Moves on when fewer than DL_STEP_ROOM bytes remain. Records are not split across blocks, so
  // that constant must be at least 20, the longest record.
  if (Rec.block && Rec.used + DL_STEP_ROOM > DL_RECORD_BYTES) {
    Rec.block->used = Rec.used;
    Rec.previous = Rec.block;
    // Either a block left from an earlier recording, which is reused, or null, which makes the
    // next step allocate one.
    Rec.block = Rec.block->next;
    Rec.used = 0;
  }
  if (!Rec.block) {
    Display_list_block_rec *b = nullptr;
    if (allocate_display_list_memory(&b) != 1) {
      report_alloc_failure(__LINE__, Source, "quivane_opengl_flipbook_plotters");
      // The rest of this recording is dropped, so the list keeps an unbroken beginning rather than
      // one with gaps.
      Rec.abandoned = true;
      return;
    }
    b->next = nullptr;
    b->reserved1 = b->reserved2 = 0;
    b->used = 0;
    if (Rec.previous) Rec.previous->next = b;
    else Rec.list->first = b;
    Rec.block = b;
    Rec.used = 0;
  } else if (Rec.used == 0) {
    Rec.block->reserved2 = 0;
  }
  encode(Rec.block->records + Rec.used, op);
  Rec.used += n;
}

}  // namespace

void quivane_opengl_flipbook_plotters(int i, int which, int code, int i1, int i2, float f1,
                                      float f2, float f3, float f4) {
  const bool recording = Loading_flipbook && which != PLR_NO_LIST && i >= 0 && i < PLOTTER_LISTS;
  if (code == PLR_OPEN) {
    if (recording) open_list(i, which);
    return;
  }
  if (code == PLR_CLOSE) {
    if (recording) close_list();
    return;
  }
  // Open and close have returned by now, so what is left must be a drawing operation with a known
  // length.
  if (!record_bytes(code)) {
    printf("wrong function received by quivane_opengl_flipbook_plotters\n");
    return;
  }
  const Plotter_op op{code, i1, i2, {f1, f2, f3, f4}};
  // An operation for another plotter or the other table is drawn but kept out of the open list.
  if (recording && Rec.plotter == i && Rec.list == table(which)[i]) append(op);
  execute(op);
}

std::vector<Plotter_op> plotter_list_ops(const Display_object_rec *list) {
  std::vector<Plotter_op> ops;
  if (!list) return ops;
  for (const Display_list_block_rec *b = list->first; b; b = b->next) {
    // A byte count outside the block ends the whole walk, before anything is read past its end.
    if (b->used < 0 || b->used > DL_RECORD_BYTES) break;
    for (int at = 0; at + 4 <= b->used;) {
      const int code = get_int(b->records + at);
      const int n = record_bytes(code);
      // A record cut off by the end of the block ends this block only; the walk goes on with the
      // next.
      if (n && at + n > b->used) break;
      Plotter_op op;
      at += decode(b->records + at, &op);
      if (n) ops.push_back(op);
    }
  }
  return ops;
}

int replay_flipbook_plotters(int i, int which) {
  // Nothing is replayed unless Flprun is set; the 0 returned then adds nothing to a vertex count.
  if (!Flprun || i < 0 || i >= PLOTTER_LISTS) return 0;
  int vertices = 0;
  for (const Plotter_op &op : plotter_list_ops(table(which)[i])) {
    execute(op);
    vertices += op.code == PLR_VERTEX;
  }
  return vertices;
}

// Both arrays must hold PLOTTER_LISTS entries, as whole tables are copied. A mode other than 0 or
// 1 does nothing.
void curve_object_on_plotter(Display_object_rec **curves, Display_object_rec **markers, int mode) {
  if (mode == 0) {
    // The lists go to the caller, which frees them: the tables keep none,
    // so that no two pages are handed the same list (freed twice).
    memcpy(curves, Plotter_curve_lists, sizeof Plotter_curve_lists);
    memcpy(markers, Plotter_marker_lists, sizeof Plotter_marker_lists);
    memset(Plotter_curve_lists, 0, sizeof Plotter_curve_lists);
    memset(Plotter_marker_lists, 0, sizeof Plotter_marker_lists);
  } else if (mode == 1) {
    // Only pointers are copied, so the tables and the caller then refer to the same lists.
    memcpy(Plotter_curve_lists, curves, sizeof Plotter_curve_lists);
    memcpy(Plotter_marker_lists, markers, sizeof Plotter_marker_lists);
  }
}

// Drops the pointers without freeing the lists, which therefore need another owner. Resetting Rec
// as well makes a later close do nothing instead of writing into a list no longer held here.
void plotter_lists_forget() {
  memset(Plotter_curve_lists, 0, sizeof Plotter_curve_lists);
  memset(Plotter_marker_lists, 0, sizeof Plotter_marker_lists);
  Rec.plotter = -1;
  Rec.list = nullptr;
  Rec.block = Rec.previous = nullptr;
}
