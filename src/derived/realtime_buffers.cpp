// The realtime surface buffers (see realtime_buffers.h).
#include "derived/realtime_buffers.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "base/ccp.h"
#include "base/screen.h"
#include "model/palette.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/variables.h"
#include "render/realtime.h"

// Reads a surface reply from a server channel into process-wide buffers, works out which variable
// colours it and draws it. Each buffer has a capacity that changes together with its pointer, so a
// reply that fits reuses the memory already there. realtime_read_surface fills the buffers and
// reports what is usable; realtime_draw must follow a read that stored the geometry, since the
// next reply overwrites the same arrays.
float *Realtime_temp_coord[3] = {nullptr, nullptr, nullptr};
int *Realtime_temp_con = nullptr;
float *Realtime_temp_scalar = nullptr;
float (*Realtime_temp_vector)[3] = nullptr;
int Realtime_big_temp_coord = 0;
int Realtime_big_temp_con = 0;
int Realtime_big_temp_scalar = 0;
int Realtime_big_temp_vector = 0;
int Realtime_clip_many_array[2] = {0, 0};

namespace {

// Grows *buf to hold need entries of size bytes each: 1 when it holds them.
template <class T>
bool grow(T **buf, int *capacity, long long need, const char *routine) {
  if (need <= *capacity) return true;
  // Keeps the byte size within an int: at most 536870911 entries of 4 bytes, or 178956970 vectors
  // of 12 bytes.
  if (need > 0x7fffffff / (long long)sizeof(T)) return false;
  // realloc leaves the old block alive when it fails, so the result goes to p first; *buf and
  // *capacity still match after a failure.
  T *p = static_cast<T *>(realloc(*buf, (size_t)need * sizeof(T)));
  if (!p) {
    report_alloc_failure(__LINE__, "realtime_buffers", routine);
    return false;
  }
  *buf = p;
  *capacity = (int)need;
  return true;
}

// The three coordinate rows are made anew, whole, when too small.
bool grow_coord(long long need) {
  if (need <= Realtime_big_temp_coord) return true;
  // The old coordinates are not carried over, because the next reply replaces them all; freeing
  // each row first also keeps the peak memory lower.
  for (float *&row : Realtime_temp_coord) {
    free(row);
    row = need <= 0x7fffffff / (long long)sizeof(float)
              ? static_cast<float *>(calloc((size_t)need, sizeof(float)))
              : nullptr;
  }
  if (Realtime_temp_coord[0] && Realtime_temp_coord[1] && Realtime_temp_coord[2]) {
    Realtime_big_temp_coord = (int)need;
    return true;
  }
  fprintf(stderr, "D2CALLOC(rows): Memory allocation failed:\n");
  report_alloc_failure(__LINE__, "realtime_buffers", "realtime_read_surface");
  // One missing row makes the others useless, so all three go and the capacity returns to 0, which
  // makes the next call start afresh.
  for (float *&row : Realtime_temp_coord) free(row), row = nullptr;
  Realtime_big_temp_coord = 0;
  return false;
}

}  // namespace

int realtime_read_surface(int ch, const int counts[3], const Realtime_surface_want &want,
                          const char *mismatch, Realtime_surface_got *got) {
  const char *who = "realtime_read_surface";
  *got = {0, 0, 0};
  // Cleared before anything is read, so that an early return cannot leave the counts of the
  // previous surface standing.
  Realtime_clip_many_array[0] = Realtime_clip_many_array[1] = 0;
  const int nodes = counts[0], elements = counts[1], length = counts[2];
  // An empty surface has nothing after its counts, not even a status, so reading on would wait for
  // data of the next reply.
  if (elements == 0) return ccbroken(ch) ? -1 : 0;
  // Counts no buffer can take still have to be read off: capacity 0 drains.
  const bool sane = nodes >= 0 && elements > 0 && length >= 0;
  // One entry more than the nodes, because node numbers start at 1: 100 nodes need 101 entries,
  // and the rows passed on begin at entry 1.
  const bool coord_ok = sane && grow_coord((long long)nodes + 1);
  const bool con_ok = sane && grow(&Realtime_temp_con, &Realtime_big_temp_con, length, who);
  float *rows[3] = {nullptr, nullptr, nullptr};
  if (coord_ok)
    for (int c = 0; c < 3; c++) rows[c] = Realtime_temp_coord[c] + 1;
  int n = 0, status = -1;
  // The read is made even without room, with 0 rows of capacity 0, because the values are on the
  // channel either way.
  const bool geometry = ccrfl2(ch, 1, rows, coord_ok ? 3 : 0, coord_ok ? nodes : 0) == 0 &&
                        coord_ok;
  if (ccbroken(ch)) return -1;
  const bool connected =
      ccrinn(ch, 1, Realtime_temp_con, con_ok ? length : 0, &n) == 0 && con_ok && n == length;
  // The status follows the connectivity whether or not that could be stored, so it is read before
  // the geometry is judged.
  if (ccbroken(ch) || ccrint(ch, 1, &status) != 0) return -1;
  bool inside = geometry && connected;
  // Each entry later serves as an index into the coordinate rows, so one number outside 1..nodes
  // rejects the whole surface.
  for (int k = 0; inside && k < length; k++)
    inside = Realtime_temp_con[k] >= 1 && Realtime_temp_con[k] <= nodes;
  got->geometry = inside;
  if (inside) {
    Realtime_clip_many_array[0] = nodes;
    Realtime_clip_many_array[1] = elements;
  }
  if (status != 0) return 0;
  if (want.scalar) {
    const int expect = want.scalar_per_element ? elements : nodes;
    const int at = want.scalar_per_element ? 0 : 1;
    // Sized for both layouts, so switching between them needs no new memory: 100 nodes and 180
    // elements ask for 180 entries, 100 nodes and 60 elements for 101.
    const bool room = sane && grow(&Realtime_temp_scalar, &Realtime_big_temp_scalar,
                                   (long long)std::max(nodes + 1, elements), who);
    const int r = ccrnscl(ch, 1, room ? Realtime_temp_scalar + at : nullptr,
                          room ? Realtime_big_temp_scalar - at : 0, &n);
    if (ccbroken(ch)) return -1;
    got->scalars = r == 0 && room && n == expect;
  }
  if (want.vector) {
    const int expect = want.vector_per_element ? elements : nodes;
    const int at = want.vector_per_element ? 0 : 1;
    const bool room = sane && grow(&Realtime_temp_vector, &Realtime_big_temp_vector,
                                   (long long)std::max(nodes + 1, elements), who);
    const int r = ccrnvec(ch, 1, room ? &Realtime_temp_vector[at][0] : nullptr,
                          room ? Realtime_big_temp_vector - at : 0, &n);
    if (ccbroken(ch)) return -1;
    got->vectors = r == 0 && room && n == expect;
    if (r == 0 && n != expect) fputs(mismatch, stderr);
  }
  return 0;
}

void realtime_buffers_free() {
  for (float *&row : Realtime_temp_coord) free(row), row = nullptr;
  free(Realtime_temp_con);
  free(Realtime_temp_scalar);
  free(Realtime_temp_vector);
  Realtime_temp_con = nullptr;
  Realtime_temp_scalar = nullptr;
  Realtime_temp_vector = nullptr;
  // The capacities must drop to 0 with the pointers; otherwise the next read would take a null
  // buffer for one large enough.
  Realtime_big_temp_coord = Realtime_big_temp_con = 0;
  Realtime_big_temp_scalar = Realtime_big_temp_vector = 0;
  Realtime_clip_many_array[0] = Realtime_clip_many_array[1] = 0;
}

int realtime_server_id(int id, int c) {
  const int row = id >= 0 && Variables ? variable_id_to_list(id) : -1;
  return row >= 0 && c >= 0 && c < MAX_CASES ? Variables[row].server_id[c] : -1;
}

void realtime_colouring(const float *a, int c, int *type, int *server_id, int *order) {
  *type = -1;
  if (!Fringt || (int)a[SLOT_COLORBY_PALETTE] == 0) return;
  const int key = (int)a[SLOT_COLORBY_PALETTE], component = (int)a[SLOT_COLORBY_SUBPALETTE];
  int t = -1;
  // Palettes of any other type leave *type at -1, and *server_id and *order are then not written,
  // so the caller must look at *type first.
  if (getpaltype(key, component, nullptr, &t) < 0 || (t != 0 && t != 1)) return;
  const int var = from_palette_get_variable(key, component);
  *type = t;
  *server_id = realtime_server_id(var, c);
  *order = variable_order(var);
}

void realtime_draw(int n, int nodes, int elements, int m, int query, int arrows, bool values) {
  Part_rec *p = part_by_number(n);
  if (!p) return;
  float *a = p->attributes;
  // The part's own attributes are changed for the length of the draw call, so both old values are
  // kept here and there is no return before they are put back.
  const float displace = a[SLOT_DISPLACE_BY], palette = a[SLOT_COLORBY_PALETTE];
  a[SLOT_DISPLACE_BY] = -1;
  if ((int)palette != 0 && !values &&
      getpaltypeonly((int)palette, (int)a[SLOT_COLORBY_SUBPALETTE]) != 2)
    a[SLOT_COLORBY_PALETTE] = 0;
  // The count includes the unused entry 0, hence nodes + 1.
  display_phase_realtime(Part_cross[n], nodes + 1, elements, m, query, arrows);
  a[SLOT_DISPLACE_BY] = displace;
  a[SLOT_COLORBY_PALETTE] = palette;
}
