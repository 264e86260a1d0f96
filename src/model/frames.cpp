// The frame table (see frames.h).  Owns the frame records, their creation
// order, the list of frames drawn, the triad switches and sizes; the
// changes that reach parts, tools or the screen are in view/frames.cpp.
#include "model/frames.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/defaults.h"
#include "base/matrix.h"

// Keeps coordinate frames in a table indexed by frame number, beside a list of frame numbers in
// creation order, so a number and a list position are different keys and the lookups convert
// between them. Matrix reads go through frame_record, which falls back to frame 0 and then to an
// identity frame. Lookups by position go through Frame_order_list and report -1 when the position
// is outside it.
int Axiso1 = 1;
int Axiso2 = 0;
int Axiso3 = 0;
static const Global_defaults Defaults(DEFAULTS_AT_RESET, Axiso1, Axiso2, Axiso3);

float Frame_color[3] = {1.0f, 1.0f, 1.0f};

void toggle_local_axis(int v) { Axiso1 = v; }
void toggle_global_axis(int v) { Axiso2 = v; }
void toggle_direction_axis(int v) { Axiso3 = v; }

// ---- frame table -----------------------------------------------------------------

Frame_rec *Ctm_part[MAX_FRAMES];
int Num_frames = 0;
int Frame_order_list[MAX_FRAMES];
int Frame_drawn_list[MAX_FRAMES];
int Frame_drawn_count = 0;
int Frame_current_transmode = 1;

float Axis_size = 0.0f;
float Axis_size_div20 = 0.0f;

void *(*Frame_calloc)(size_t count, size_t size) = calloc;

static Frame_rec *record_of(int n) { return n >= 0 && n < MAX_FRAMES ? Ctm_part[n] : nullptr; }

// room must be at least 1, since room - 1 wraps round for 0. With room 50, at most 49 characters
// are copied and the NUL lands at index 49 at the latest.
void frame_copy_name(char *to, const char *from, size_t room) {
  size_t n = strnlen(from, room - 1);
  memcpy(to, from, n);
  to[n] = '\0';
}

void set_identity_locals(Frame_rec *f) {
  for (int v = 0; v < FRAME_VIEWPORTS; v++) {
    int4x4(f->rotation[v]);
    int4x4(f->translation[v]);
    int4x4(f->scale[v]);
    int4x4(f->combined[v]);
  }
}

// Stands for frame 0 while the table holds no record for it (before the
// first graphics initialisation): identity matrices throughout.
static const Frame_rec *identity_frame() {
  // Static storage already zeroes the attributes and the selected flag, so the first call fills in
  // only the matrices and the name.
  static Frame_rec frame0;
  static bool made = false;
  if (!made) {
    made = true;
    set_identity_locals(&frame0);
    int4x4(frame0.to_global);
    int4x4(frame0.to_frame);
    snprintf(frame0.name, sizeof frame0.name, "Coord. frame %d", 0);
  }
  return &frame0;
}

const Frame_rec *frame_record(int n) {
  if (const Frame_rec *f = record_of(n)) return f;
  return Ctm_part[0] ? Ctm_part[0] : identity_frame();
}

void frame_to_global_matrix(int frame, float m[16]) {
  memcpy(m, frame_record(frame)->to_global, sizeof(Matrix_4x4_rec));
}

void frames_table_reset() {
  for (Frame_rec *&f : Ctm_part) {
    free(f);
    f = nullptr;
  }
  // Both lists keep their old numbers; the zero counts are what make them empty.
  Num_frames = 0;
  Frame_drawn_count = 0;
}

// ---- lookup ----------------------------------------------------------------------

int given_frame_number_return_list_position(int number) {
  for (int k = 0; k < Num_frames; k++)
    if (Frame_order_list[k] == number) return k;
  return -1;
}

int does_frame_exist(int number) { return given_frame_number_return_list_position(number) >= 0; }

int given_list_position_return_frame_number(int position) {
  return position >= 0 && position < Num_frames ? Frame_order_list[position] : -1;
}

void external_to_internal_frame(const int *numbers, int n, int *positions) {
  for (int k = 0; k < n; k++) positions[k] = given_frame_number_return_list_position(numbers[k]);
}

void getframe(int position, int *number, char *name) {
  int n = given_list_position_return_frame_number(position);
  *number = n;
  // Relies on each number in Frame_order_list having a record in Ctm_part.
  if (name) frame_copy_name(name, n >= 0 ? Ctm_part[n]->name : "", FRAME_NAME_LEN);
}

void getframe2(int *count, int *numbers) {
  *count = Num_frames;
  memcpy(numbers, Frame_order_list, sizeof(int) * (size_t)Num_frames);
}

int frame_get(int n, int *number, char *name) {
  int f = given_list_position_return_frame_number(n);
  if (f < 0) return -1;
  if (number) *number = f;
  if (name) frame_copy_name(name, Ctm_part[f]->name, 50);
  return 1;
}

// ---- selection and drawn list ------------------------------------------------------

int get_current_frame_selected(int *number) {
  // With frames 2 and 7 selected the result is 2 and *number is 0. Since *number is also 0 when
  // frame 0 alone is selected, the count is needed to tell the cases apart.
  int count = 0, single = 0;
  for (int n = 0; n < MAX_FRAMES; n++)
    if (Ctm_part[n] && Ctm_part[n]->selected) {
      count++;
      single = n;
    }
  *number = count == 1 ? single : 0;
  return count;
}

void list_a_display(int frame, float visible) {
  int at = -1;
  for (int k = 0; k < Frame_drawn_count; k++)
    if (Frame_drawn_list[k] == frame) at = k;
  if (visible == 1.0f) {
    if (at < 0 && Frame_drawn_count < MAX_FRAMES) Frame_drawn_list[Frame_drawn_count++] = frame;
  } else if (at >= 0) {
    // The ranges overlap, hence memmove. Removing index 1 of 5 moves the 3 numbers behind it,
    // which keeps the order of the rest.
    memmove(Frame_drawn_list + at, Frame_drawn_list + at + 1,
            sizeof(int) * (size_t)(Frame_drawn_count - at - 1));
    Frame_drawn_count--;
  }
}
