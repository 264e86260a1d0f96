// The "globals_view" archive section (see globals_bkup.h).  The section
// owns only the settings defined below; everything else it writes belongs
// to the tables of the lower folders and the feature folders, read and
// installed here by position.  Blocks are staged and written as a count and
// one write of all values; long float sequences go out as chunks of at
// most GLOBALS_STAGE floats.  Every count read from a file is checked
// against the space it fills before anything is read into it.
#include "state/globals_bkup.h"
#include "state/backup.h"

#include <GL/gl.h>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/bkup_section.h"
#include "base/bkup_words.h"
#include "base/defaults.h"
#include "base/screen.h"
#include "client/cmd_play.h"
#include "client/globals.h"
#include "flow/anim_trace.h"
#include "model/anim_state.h"
#include "model/annotation.h"
#include "model/camera.h"
#include "model/case_files.h"
#include "model/frames.h"
#include "model/palette.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "model/time_steps.h"
#include "model/tools.h"
#include "model/variables.h"
#include "model/viewports.h"
#include "parts/part_apply.h"
#include "parts/part_deteditor.h"
#include "view/frames.h"
#include "parts/parts_cmdproc.h"
#include "parts/read.h"
#include "query/plotter.h"
#include "render/disobj.h"
#include "render/display.h"
#include "render/display_list.h"
#include "render/redraw.h"
#include "render/start_screen.h"
#include "view/viewer_state.h"

// These settings belong to the section itself; table A and table B further down take their
// addresses, so a save reads and a restore writes them in place. Renaming one is harmless to the
// archive, but its position in the tables is part of the file format.
int Zison = 1, Txtleg = 1, Logtog = 0, Meshon = 0, Legenc = 0, Conttt = 0, Vecaro = 0, Tracet = 0;
int Spacet = 0, Depcue = 0, Colchg = 0, Sexist = 0, Vexist = 0, Auxon = 0, Place_text = 0;
int Var_oldavail_cnt = 0;
int Var_avail_prt = 0;
int Which_fun_window = 0;
int Mxlflipframe = 0, Mxsurfparts = 0, Mxtraceskept = 0, Mxanimkeyfrm = 0;
int Time_step_begin = 0, Time_step_end = 0;
int Gwmxsz = 0, Gwmysz = 0, Gwmxor = 0, Gwmyor = 0, Gwaxsz = 0, Gwaysz = 0, Gwaxor = 0, Gwayor = 0;
static int Screen_class_kept = 0;
// Starts on a private int, so the tables that list it have a valid target from the outset. The
// tables read the pointer anew at each call, so pointing it at another int takes effect with the
// next save or restore.
int *Globals_screen_class = &Screen_class_kept;
static const Global_defaults Start_values(DEFAULTS_AT_START, Var_oldavail_cnt, Var_avail_prt);
static const Global_defaults Reset_values(DEFAULTS_AT_RESET, Zison, Txtleg, Logtog, Meshon, Legenc,
                                          Conttt, Vecaro, Tracet, Spacet, Depcue, Colchg, Sexist,
                                          Vexist, Auxon, Place_text);

// An index into a part's attributes, not a value. The stored floats are compared with == against
// 4.0 and 1.0, which works because small whole numbers are exact in a float.
#define ATTR_ELEMENT_REP 33     // element representation; 4.0 = geometry not loaded
#define ATTR_ARROW_TRACED 82    // arrow parts: 1.0 when they carry trace lists
#define REP_NOT_LOADED 4.0f
#define VAR_COMPLEX_SCALAR 5   // variable types whose values carry an imaginary part
#define VAR_COMPLEX_VECTOR 6
#define CHUNK_RESERVE_ROWS 4    // a chunk of 3-float rows closes before size + 4 passes the stage
#define CHUNK_RESERVE_VALUES 7  // a chunk of vector values closes before size + 7 passes it
// Bounds the allocation that a stored text length can ask for: 1 << 24 is 16777216 bytes.
#define TEXT_LIMIT (1 << 24)    // longest text of a record a restore accepts
// Also keeps the int arithmetic on counts in range: with 1 << 27 nodes the node rows are
// 134217729, and nine tensor floats for each make 1207959561, still below the int maximum of
// 2147483647. Raising the limit means checking such products again.
#define COUNT_LIMIT (1 << 27)   // most elements of one array a restore accepts

// ---- failures --------------------------------------------------------------------------

// The one failure path of the section: the system's text (or what fell
// short) with the section's prefix; -1.
static int fail(FILE *fp) {
  // With a stream given, its error and end-of-file flags win over errno. Without them the text
  // comes from errno, and errno 0 means a count was refused. Code that rejects a count therefore
  // clears errno first, or an old system error would be printed in its place. Passing null skips
  // the stream tests.
  if (fp && ferror(fp)) perror("globals_bkup:");
  else if (fp && feof(fp)) fprintf(stderr, "globals_bkup: the archive ends inside the section.\n");
  else fprintf(stderr, "globals_bkup: %s\n", errno ? strerror(errno) : "a stored count is out of range.");
  return -1;
}
// Needs a variable named fp in scope and a function that returns int. In a bool function the -1
// would convert to true, which is why the bool helpers return false by hand. The do/while makes it
// one statement, so it can stand unbraced between if and else.
#define TRY(cond) \
  do {            \
    if (!(cond)) return fail(fp); \
  } while (0)

// Nothing to move is no call: an empty block may have no storage at all.
static bool put_bytes(FILE *fp, const void *b, size_t n) {
  return n == 0 || fwrite(b, 1, n, fp) == n;
}
static bool get_bytes(FILE *fp, void *b, size_t n) { return n == 0 || fread(b, 1, n, fp) == n; }

// The layout that get_int_block() reads back: one int with the count, then the values. An empty
// vector still writes its count of 0.
static bool put_int_block(FILE *fp, const std::vector<int> &v) {
  return bkup_put_int(fp, (int)v.size()) && bkup_put_ints(fp, v.data(), (int)v.size());
}
static bool put_float_block(FILE *fp, const std::vector<float> &v) {
  return bkup_put_int(fp, (int)v.size()) && bkup_put_floats(fp, v.data(), (int)v.size());
}
// Reads a block's count and values; at least `want` values come back (zero
// beyond what the file had).  A count outside 0..limit fails.
static bool get_int_block(FILE *fp, std::vector<int> *v, int want, int limit) {
  int n;
  // Cleared so that a refused count is reported as out of range and not with the text of some
  // earlier system error.
  errno = 0;
  if (!bkup_get_int(fp, &n) || n < 0 || n > limit) return false;
  // Sizing to the larger of the two lets callers index the first `want` entries without a test.
  // With want 35 and 30 values in the file, the last five are 0; with 40 in the file all 40 are
  // read, so the stream stays in step, and the caller ignores the rest.
  v->assign((size_t)(n > want ? n : want), 0);
  return bkup_get_ints(fp, v->data(), n);
}
static bool get_float_block(FILE *fp, std::vector<float> *v, int want) {
  int n;
  errno = 0;
  // The limit is the stage itself, so a writer may not put more than GLOBALS_STAGE floats in one
  // block. With want 0 the vector comes back exactly as long as the stored count, which
  // read_chunks() relies on.
  if (!bkup_get_int(fp, &n) || n < 0 || n > GLOBALS_STAGE) return false;
  v->assign((size_t)(n > want ? n : want), 0.0f);
  return bkup_get_floats(fp, v->data(), n);
}

// Writes each value high byte first, whatever the machine's own order: 258 goes out as the bytes 1
// and 2, and -2 as 255 and 254. A null array writes n zeros, so the stream keeps its length.
static bool put_shorts(FILE *fp, const short *v, int n) {
  std::vector<unsigned char> b((size_t)n * 2);
  for (int i = 0; i < n; i++) {
    unsigned short w = v ? (unsigned short)v[i] : 0;
    b[2 * i] = (unsigned char)(w >> 8), b[2 * i + 1] = (unsigned char)w;
  }
  return put_bytes(fp, b.data(), b.size());
}
// The reverse of put_shorts(): the bytes 255 and 254 give 65534, which becomes -2 as a short. All
// bytes are staged first, so v is untouched when the file ends early. With n of 0, v may be null.
static bool get_shorts(FILE *fp, short *v, int n) {
  std::vector<unsigned char> b((size_t)n * 2);
  if (!get_bytes(fp, b.data(), b.size())) return false;
  for (int i = 0; i < n; i++) v[i] = (short)(unsigned short)(b[2 * i] << 8 | b[2 * i + 1]);
  return true;
}

// ---- table A: the global modes and toggles --------------------------------------------

static std::vector<int *> table_a() {
  // The order of this list is the file format: values are matched by position alone. An entry
  // inserted in the middle shifts each later value when an existing archive is read. One added at
  // the end gets 0 from an archive that lacks it, because get_int_block() pads with zeros.
  std::vector<int *> a = {&Quivane_display_list, &Fncedt_tot_pals, &Last_current_mode,
                          &Current_mode, &Display_gl_ready[0], &Vewglb,
                          &Initialize_coord_palette, &Vewaxis[0], &Vewaxis[1], &Vewaxis[2],
                          &Viewport_current, &Which_fun_window, &Curson, &Lineon, &Zison,
                          &Solidt, &Element_variables_exist, &Floating_z_planes,
                          &Auto_legend_replace, &Hlinet, &Txttog, &Plttog, &Logtog, &Txtdyn,
                          &Planon, &Plane_solid, &Curve_clip_tool, &Meshon, &Axiso1, &Axiso2,
                          &Axiso3, &Legenc, &Legenf, &Labnod, &Labele, &Labprt, &Txtleg,
                          &Fringt, &Conttt, &Vecaro, &Tracet, &Spacet, &Anitrt, &Doubuf,
                          &Person, &Flprun, &Flpaut, &Flplod, &Flppix, &Animon,
                          &Ani_is_running, &Play_file_no_update};
  // Grouped by case: the eight flags of case 0, then the eight of case 1, and so on. The number of
  // words depends on MAX_CASES, so changing that constant shifts what follows.
  for (int c = 0; c < MAX_CASES; c++)
    for (int *f : {&Swap_server_bytes[c], &Gexist[c], &Rexist[c], &Mexist[c], &Geom_change[c],
                   &Mgeom_change[c], &Node_labels[c], &Element_labels[c]})
      a.push_back(f);
  for (int *f : {&Sexist, &Vexist, &Depcue, &Colchg, &Auxon, &What_trans, &Place_text, &Box_mode,
                 &Box_mode_always, &Box_mode_always_toggle, &Box_mode_toggle, &Software_light,
                 &Plane_clipp_toggle, &Mxlflipframe, &Mxsurfparts, &Mxtraceskept, &Mxanimkeyfrm,
                 Globals_screen_class})
    a.push_back(f);
  return a;
}

// ---- table B: counts and per-case reader tables ----------------------------------------

static std::vector<int *> table_b() {
  // Holds the counts that size the later parts of the section, so it has to be written and read
  // before them. Some fields run over all cases before the next field starts, while the node
  // limits and Bc_flag are grouped by case. restore() picks out single entries by comparing these
  // addresses, not by index.
  std::vector<int *> b;
  for (int c = 0; c < MAX_CASES; c++) b.push_back(&Num_parts_cases[c]);
  for (int *f : {&Num_p_loaded, &Num_p_partlist, &Num_frames, &Var_avail_cnt, &Var_array_size,
                 &Var_uniq_id_cnt, &Var_oldavail_cnt, &Var_avail_scl, &Var_avail_vct,
                 &Var_avail_prt, &Var_avail_cons, &Time_tot_steps, &Time_step_begin,
                 &Time_step_end, &Case_num, &Rebuild_part_list})
    b.push_back(f);
  for (int c = 0; c < MAX_CASES; c++) b.push_back(&N3snumcol[c]);
  for (int c = 0; c < MAX_CASES; c++) b.push_back(&N3snumbound[c]);
  for (int c = 0; c < MAX_CASES; c++)
    for (int *f : {&Max_x_node[c], &Max_y_node[c], &Max_z_node[c], &Bc_flag[c]}) b.push_back(f);
  for (int c = 0; c < MAX_CASES; c++) b.push_back(&Plot3d_max_zones[c]);
  for (int *f : {&Gwmxsz, &Gwmysz, &Gwmxor, &Gwmyor, &Gwaxsz, &Gwaysz, &Gwaxor, &Gwayor})
    b.push_back(f);
  return b;
}

// ---- table C: view values --------------------------------------------------------------

static std::vector<float *> table_c() {
  // Vewvalues and baccol go in whole, so a change of either array's length moves Current_time and
  // Undefined in the file.
  std::vector<float *> c = {&Tarv_version};
  for (float &v : Vewvalues) c.push_back(&v);
  for (float &v : baccol) c.push_back(&v);
  c.push_back(&Current_time);
  c.push_back(&Undefined);
  return c;
}

// Copies the values behind the pointers at this moment; a global that must differ in the file has
// to be changed before the call, as Frame_span does for Num_frames.
static bool put_int_fields(FILE *fp, const std::vector<int *> &fields) {
  std::vector<int> v;
  for (int *f : fields) v.push_back(*f);
  return put_int_block(fp, v);
}

// ---- chunked float streams -------------------------------------------------------------

// Collects elements of k floats and writes them as chunks (an int n and n
// floats); a chunk is closed when its size plus the reserve would pass the
// stage, so an element is never split.
class Chunk_writer {
 public:
  // The stream is borrowed, not owned. Nothing is written on destruction, so the user must end
  // with flush() or lose the floats still held.
  Chunk_writer(FILE *fp, int reserve) : fp_(fp), reserve_(reserve) { buf_.reserve(GLOBALS_STAGE); }
  // A null element adds k zeros, which keeps the number of elements right when the part holds
  // fewer than it states. It returns false only when closing the full chunk failed.
  bool add(const float *element, int k) {
    // With reserve 4 and rows of three floats, a row is added only while size + 4 fits, so a chunk
    // ends with at most GLOBALS_STAGE - 1 floats. Reserve 7 gives the same bound for elements of
    // six. The reserve must be no smaller than k, or get_float_block() would refuse the chunk.
    if ((int)buf_.size() + reserve_ > GLOBALS_STAGE && !flush()) return false;
    for (int i = 0; i < k; i++) buf_.push_back(element ? element[i] : 0.0f);
    return true;
  }
  bool flush() {
    // No elements means no chunk at all, not a chunk of 0. read_chunks() matches this: with count
    // 0 it reads nothing, and it refuses an empty chunk.
    if (buf_.empty()) return true;
    bool ok = put_float_block(fp_, buf_);
    buf_.clear();
    return ok;
  }

 private:
  FILE *fp_;
  int reserve_;
  std::vector<float> buf_;
};

// Reads chunks until count elements of k floats were handed to put(index,
// values).  A chunk that is not whole elements or runs past count fails.
template <typename Put>
static bool read_chunks(FILE *fp, int count, int k, Put put) {
  std::vector<float> chunk;
  int done = 0;
  while (done < count) {
    if (!get_float_block(fp, &chunk, 0)) return false;
    int n = (int)chunk.size();
    // With count 10 and k 3, a first chunk of 12 floats gives 4 elements and leaves 6. A next
    // chunk of 21 floats would be 7 elements and is refused before put() could write past the
    // target. A chunk of 0 is refused because it would make no progress and could keep the loop
    // running.
    if (n == 0 || n % k != 0 || n / k > count - done) {
      errno = 0;
      return false;
    }
    // The pointer leads into the chunk buffer, which the next chunk overwrites, so put() has to
    // copy the values out.
    for (int e = 0; e < n / k; e++) put(done + e, &chunk[(size_t)e * k]);
    done += n / k;
  }
  return true;
}

// ---- part records ----------------------------------------------------------------------

static int n_nodes_of(const Part_rec *p) { return p->node_count ? p->node_count + 1 : 0; }

// Values a variable carries on a part: per element or per node (with row 0).
static int value_count(const Part_rec *p, int order) {
  // The count is not stored with the values; writer and reader both work it out here, so a change
  // alters the file format. For order 1, a part with 8 nodes and 12 elements has 12 values, but
  // with 8 nodes and no elements it has 9, one for each node row. A trace part uses node rows in
  // either order.
  if (order == 1 && p->node_count != 0 && p->element_count == 0) return n_nodes_of(p);
  if (order == 1 && p->type != PART_TRACE) return p->element_count;
  return n_nodes_of(p);
}

// Decides whether the trace block is in the stream. save_record() and restore_record() both ask
// it, so type, node_count and the attributes must be restored before the call, or the reader would
// take the wrong branch and lose its place.
static bool carries_traces(const Part_rec *p) {
  return (p->type == PART_TRACE && p->node_count != 0) ||
         (p->type == PART_ARROW && p->attributes && p->attributes[ATTR_ARROW_TRACED] == 1.0f);
}

// A record without attributes counts as loaded. When this is true the record ends early, both on
// writing and on reading.
static bool not_loaded(const Part_rec *p) {
  return p->attributes && p->attributes[ATTR_ELEMENT_REP] == REP_NOT_LOADED;
}

// The int block of a record: its 35 words in file order, then the flag pairs.
static std::vector<int *> record_words(Part_rec *p) {
  // Returns addresses, so the same list serves for writing and for reading. There are 24 single
  // fields, the entries of reserved72 and two object sizes, 35 in all, which RECORD_WORDS must
  // match.
  std::vector<int *> w = {&p->copy_of, &p->number, &p->reserved6, &p->group, &p->parent_group,
                          &p->case_index, (int *)&p->line_list, &p->bbox_list,
                          (int *)&p->solid_list, (int *)&p->sphere_line_list,
                          (int *)&p->sphere_solid_list, &p->solid_built,
                          &p->contour_labels_placed, (int *)&p->node_label_list, &p->type,
                          &p->element_count, &p->children_count, &p->emitter_group_count,
                          &p->trace_count, &p->line_rebuild_pending, &p->solid_rebuild_pending,
                          &p->attr_owner, &p->node_count, &p->structured};
  for (int &r : p->reserved72) w.push_back(&r);
  w.push_back(&p->line_object_size);
  w.push_back(&p->solid_object_size);
  return w;
}
// The variable flags start at this index: the pair of row r is at 35 + 2r and 36 + 2r, so row 3
// has words 41 and 42.
#define RECORD_WORDS 35

// The order is the file's, and it is uneven: the x pair has its maximum first, the y and z pairs
// their minimum. Entries may be null and out needs room for ten, so callers test each pointer
// before using it.
static float **range_arrays(Part_rec *p, float **out) {
  float *r[10] = {p->sclmin, p->sclmax, p->vecxmax, p->vecxmin, p->vecymin,
                  p->vecymax, p->veczmin, p->veczmax, p->vecmag1, p->vecmag2};
  memcpy(out, r, sizeof r);
  return out;
}

// The per-variable arrays of a part have Var_array_size entries, so this test has to come before
// indexing them by a row or an id.
static bool var_slot(const Part_rec *p, int slot) { return p && slot >= 0 && slot < Var_array_size; }

static float element_of(const float *a, int i) { return a ? a[i] : 0.0f; }

static bool put_chain(FILE *fp, const Display_object_rec *o) {
  // The stream holds 0 for no object. Otherwise it holds 1 and three head words, then for each
  // block a 1, four words and its record area, and last a 0 that ends the chain.
  if (!o) return bkup_put_int(fp, 0);
  const int head[3] = {o->reserved[0], o->reserved[1], 0};
  if (!bkup_put_int(fp, 1) || !bkup_put_ints(fp, head, 3)) return false;
  // The record area past the used bytes holds what the block's earlier use
  // left there: it goes out as zeros, so that one scene gives one file.
  static const unsigned char zeros[DL_RECORD_BYTES] = {};
  for (const Display_list_block_rec *b = o->first; b; b = b->next) {
    const int words[4] = {0, b->reserved1, b->used, b->reserved2};
    const size_t used = b->used > 0 && b->used <= DL_RECORD_BYTES ? (size_t)b->used : 0;
    // Each block takes DL_RECORD_BYTES in the file however little of it is used, because
    // get_chain() reads the whole area in one go.
    if (!bkup_put_int(fp, 1) || !bkup_put_ints(fp, words, 4) ||
        !put_bytes(fp, b->records, used) || !put_bytes(fp, zeros, DL_RECORD_BYTES - used))
      return false;
  }
  return bkup_put_int(fp, 0);
}

static bool get_chain(FILE *fp, Display_object_rec **out) {
  int present;
  if (!bkup_get_int(fp, &present)) return false;
  // 0 is a valid answer and leaves *out as it was, which is null in a new record. A value other
  // than 0 or 1 means the reader has lost its place, and it fails.
  if (present != 1) return present == 0;
  int head[3];
  if (!bkup_get_ints(fp, head, 3)) return false;
  Display_object_rec *o = (Display_object_rec *)calloc(1, sizeof(Display_object_rec));
  if (!o) return false;
  o->reserved[0] = head[0], o->reserved[1] = head[1];
  *out = o;
  // The object already hangs on the caller's record here, and each block is linked in before its
  // bytes are read. A file that ends early thus leaves a chain that can still be reached from the
  // record, not memory without an owner.
  Display_list_block_rec *last = nullptr;
  for (;;) {
    int more;
    if (!bkup_get_int(fp, &more)) return false;
    if (more != 1) return more == 0;
    int words[4];
    // The used count says how much of the record area is filled, so one outside the area is
    // refused before the block is even allocated. The first of the four words is skipped;
    // put_chain() writes it as 0.
    if (!bkup_get_ints(fp, words, 4) || words[2] < 0 || words[2] > DL_RECORD_BYTES) return false;
    Display_list_block_rec *b = nullptr;
    if (allocate_display_list_memory(&b) != 1) return false;
    b->next = nullptr;
    b->reserved1 = words[1], b->used = words[2], b->reserved2 = words[3];
    if (last) last->next = b;
    else o->first = b;
    last = b;
    if (!get_bytes(fp, b->records, DL_RECORD_BYTES)) return false;
  }
}

// Head of one variable's values in a record: its id, then 0 when the part
// holds none, else 1, the order flag and the type.
static bool put_value_head(FILE *fp, const Variable_rec &v, bool present) {
  if (!bkup_put_int(fp, v.id)) return false;
  if (!present) return bkup_put_int(fp, 0);
  return bkup_put_int(fp, 1) && bkup_put_int(fp, v.order) && bkup_put_int(fp, v.type);
}
// order and type are set only when present is 1; callers must test present before using them.
static bool get_value_head(FILE *fp, int *id, int *present, int *order, int *type) {
  if (!bkup_get_int(fp, id) || !bkup_get_int(fp, present)) return false;
  return *present != 1 || (bkup_get_int(fp, order) && bkup_get_int(fp, type));
}

// The arrays of part record j, each written at its stated length; what the
// part does not hold of a list goes out as zeros.  Shared by the session
// and the scenario forms of a part record.
struct Part_arrays_out {
  // j is the row in parts, and the methods that take a record expect parts[j]. The row is needed
  // because part_array_capacity() is asked by row, not by record.
  FILE *fp;
  int j;
  // The stated length n rules the stream, the held capacity only what is copied. With n 10 and
  // room for 6, six values go out and then four zeros, so the reader's count stays right and
  // nothing is read past the array.
  bool ints(const int *a, int n, int kind) const {
    std::vector<int> v((size_t)n, 0);
    int held = part_array_capacity(j, kind, 0);
    for (int k = 0; a && k < n && k < held; k++) v[k] = a[k];
    return bkup_put_ints(fp, v.data(), n);
  }
  bool shorts(const short *a, int n, int kind) const {
    std::vector<short> v((size_t)n, 0);
    int held = part_array_capacity(j, kind, 0);
    for (int k = 0; a && k < n && k < held; k++) v[k] = a[k];
    return put_shorts(fp, v.data(), n);
  }
  // The same rule for rows of three floats: a row beyond the capacity, or of an array the part
  // lacks, goes to the writer as null and comes out as three zeros.
  bool rows(float **a, int n, int kind, int reserve) const {
    Chunk_writer w(fp, reserve);
    int held = part_array_capacity(j, kind, 0);
    for (int k = 0; k < n; k++)
      if (!w.add(a && k < held ? a[k] : nullptr, 3)) return false;
    return w.flush();
  }
  // The element offsets and connectivity, and the emitter groups.
  bool elements(const Part_rec *p) const {
    if (p->element_count > 0) {
      int held = part_array_capacity(j, PA_OFFSETS, 0);
      // The last offset is the length of the connectivity: two elements of four nodes have the
      // offsets 0, 4, 8, and so 8 links. It is read only when the array holds element_count + 1
      // entries. If not, links is 0, and ints() writes that last offset as 0 too, so the reader
      // expects no links either.
      int links = p->elem_offsets && held > p->element_count ? p->elem_offsets[p->element_count] : 0;
      if (!ints(p->elem_offsets, p->element_count + 1, PA_OFFSETS) ||
          !ints(p->connectivity, links > 0 ? links : 0, PA_CONNECT))
        return false;
    }
    return p->emitter_group_count <= 0 ||
           ints(p->emitter_group_ids, p->emitter_group_count, PA_EMITTERS);
  }
  // The point times and vectors of n_rows node rows and the four trace lists.
  bool traces(const Part_rec *p, int n_rows) const {
    // Two different lengths meet here: times and vectors have one entry for each node row, the
    // four lists have trace_count entries. The readers take the six arrays in this same order.
    std::vector<float> times((size_t)n_rows, 0.0f);
    int held = part_array_capacity(j, PA_POINT_TIMES, 0);
    for (int k = 0; p->point_times && k < n_rows && k < held; k++) times[k] = p->point_times[k];
    return bkup_put_floats(fp, times.data(), n_rows) &&
           rows(p->point_vectors, n_rows, PA_POINT_VECTORS, CHUNK_RESERVE_ROWS) &&
           shorts(p->trace_a, p->trace_count, PA_TRACE_A) &&
           shorts(p->trace_b, p->trace_count, PA_TRACE_B) &&
           ints(p->trace_c, p->trace_count, PA_TRACE_C) &&
           ints(p->trace_d, p->trace_count, PA_TRACE_D);
  }
};

// Writes one part in the order restore_record() reads it: names, build buffer, int block, float
// block, texts, children, display objects, topology, coordinates and values. Each early return has
// a twin in the reader under the same condition, so a change to a step or a condition here must be
// made there too.
static int save_record(FILE *fp, int j) {
  Part_rec *p = parts[j];
  // Rows below Num_p_loaded must hold a record. An empty one ends the save with the text of
  // EINVAL, and fail() gets null because the stream is not at fault.
  if (!p) {
    errno = EINVAL;
    return fail(nullptr);
  }
  // Tested before the record's first byte; restore() refuses more rows than this as well.
  if (Var_avail_cnt > GLOBALS_MAX_VAR_ROWS) {
    fprintf(stderr, "globals_bkup: %d variables are more than a part record can carry (%d).\n",
            Var_avail_cnt, GLOBALS_MAX_VAR_ROWS);
    return -1;
  }
  TRY(put_bytes(fp, p->name, PART_NAME_TEXT) && put_bytes(fp, p->alt_name, PART_NAME_TEXT));
  int cap = p->build_text ? p->build_text_cap : 0;
  TRY(bkup_put_int(fp, cap) && (cap == 0 || put_bytes(fp, p->build_text, (size_t)cap)));

  std::vector<int> words;
  for (int *w : record_words(p)) words.push_back(*w);
  // The flags go by table row r, while the value arrays further down go by variable id. The reader
  // stores them back by the same row.
  for (int r = 0; r < Var_avail_cnt; r++) {
    words.push_back(var_slot(p, r) && p->var_defined ? p->var_defined[r] : 0);
    words.push_back(var_slot(p, r) && p->var_undefined ? p->var_undefined[r] : 0);
  }
  TRY(put_int_block(fp, words));
  std::vector<float> floats;
  // The float block is the attributes, six extents, then ten range values per variable. Range a of
  // row r lies at PART_ATTR_SLOTS + 6 + 10r + a; for row 2 and range 3 that is 29 past the
  // attributes.
  for (int s = 0; s < PART_ATTR_SLOTS; s++) floats.push_back(element_of(p->attributes, s));
  for (float e : {p->xmin, p->xmax, p->ymin, p->ymax, p->zmin, p->zmax}) floats.push_back(e);
  float *ranges[10];
  range_arrays(p, ranges);
  for (int r = 0; r < Var_avail_cnt; r++)
    for (float *a : ranges) floats.push_back(var_slot(p, r) ? element_of(a, r) : 0.0f);
  TRY(put_float_block(fp, floats));

  // strnlen stops at the buffer's capacity, so a description without a terminating zero is not
  // read beyond its end. The zero itself is not written; the reader adds it.
  int desc_len = p->creation_desc ? (int)strnlen(p->creation_desc, (size_t)p->cap15) : 0;
  TRY(bkup_put_int(fp, desc_len) && put_bytes(fp, p->creation_desc, (size_t)desc_len));
  // The build text goes out a second time, now only up to its end. Above, the whole buffer was
  // written at its full capacity.
  int build_len = p->build_text ? (int)strnlen(p->build_text, (size_t)p->build_text_cap) : 0;
  TRY(bkup_put_int(fp, build_len) && put_bytes(fp, p->build_text, (size_t)build_len));
  if (p->children_count > 0) {
    std::vector<int> kids((size_t)p->children_count, 0);
    int held = part_array_capacity(j, PA_CHILDREN, 0);
    for (int k = 0; k < p->children_count && k < held && p->children; k++) kids[k] = p->children[k];
    TRY(bkup_put_ints(fp, kids.data(), p->children_count));
  }
  if (not_loaded(p)) return 1;

  // The flag is in table A, which comes earlier in the section, so the reader knows the setting by
  // the time it has to decide whether chains follow.
  if (Quivane_display_list) TRY(put_chain(fp, p->line_object) && put_chain(fp, p->solid_object));

  const Part_arrays_out out{fp, j};
  // A copy shares its source's arrays, so only the source writes them. restore_record() links the
  // copy to the source again by means of copy_of.
  if (p->copy_of == 0) {
    TRY(out.elements(p));
    // Node rows run from 1 to the node count, as the coordinates' do.
    if (carries_traces(p)) TRY(out.traces(p, n_nodes_of(p)));
    // A contour part uses trace_c and trace_d with one entry for each child, not for each trace,
    // and has one flag for each element.
    if (p->type == PART_CONTOUR && p->children_count > 0) {
      TRY(out.ints(p->trace_c, p->children_count, PA_TRACE_C) &&
          out.ints(p->trace_d, p->children_count, PA_TRACE_D));
      TRY(out.shorts(p->contour_seg_flags, p->element_count, PA_CONTOUR_FLAGS));
    }
  }
  if (p->copy_of != 0) return 1;

  const int n_nodes = n_nodes_of(p), n_elems = p->element_count;
  TRY(out.rows(p->coords, n_nodes, PA_COORDS, CHUNK_RESERVE_ROWS));
  for (int r = 0; r < Var_avail_cnt; r++) {
    // Rows are walked in table order, but the part's arrays are indexed by the variable's id. The
    // id goes into the file so that the reader can store the values without the variable table,
    // which it does not have yet.
    const Variable_rec &v = Variables[r];
    Vec3f *re = var_slot(p, v.id) && p->vectors ? p->vectors[v.id] : nullptr;
    TRY(put_value_head(fp, v, re != nullptr));
    if (!re) continue;
    Vec3f *im = p->vectors_imag ? p->vectors_imag[v.id] : nullptr;
    int count = value_count(p, v.order), held = part_array_capacity(j, PA_VECTORS, v.id);
    Chunk_writer w(fp, CHUNK_RESERVE_VALUES);
    for (int k = 0; k < count; k++) {
      // Three real floats, then three imaginary ones for a complex vector. The element size
      // follows the type alone: a complex variable without imaginary values still writes six
      // floats, the last three 0, because the reader chooses 6 or 3 by the type.
      float e[6] = {0, 0, 0, 0, 0, 0};
      if (k < held) memcpy(e, re[k], sizeof(Vec3f));
      if (v.type == VAR_COMPLEX_VECTOR && im && k < held) memcpy(e + 3, im[k], sizeof(Vec3f));
      TRY(w.add(e, v.type == VAR_COMPLEX_VECTOR ? 6 : 3));
    }
    // Each variable closes its own chunks, so no chunk holds values of two variables.
    TRY(w.flush());
  }
  for (int r = 0; r < Var_avail_cnt; r++) {
    const Variable_rec &v = Variables[r];
    float *re = var_slot(p, v.id) && p->scalars ? p->scalars[v.id] : nullptr;
    TRY(put_value_head(fp, v, re != nullptr));
    if (!re) continue;
    int count = value_count(p, v.order), held = part_array_capacity(j, PA_SCALARS, v.id);
    std::vector<float> out((size_t)count, 0.0f);
    for (int k = 0; k < count && k < held; k++) out[k] = re[k];
    // Scalars go out in one piece without a count. The reader works out the length with
    // value_count() from the order in the head and the counts in the record.
    TRY(bkup_put_floats(fp, out.data(), count));
    if (v.type == VAR_COMPLEX_SCALAR) {
      float *im = p->scalars_imag ? p->scalars_imag[v.id] : nullptr;
      // The buffer is used again for the imaginary half; each entry is assigned, so no real value
      // is left in it.
      for (int k = 0; k < count; k++) out[k] = im && k < held ? im[k] : 0.0f;
      TRY(bkup_put_floats(fp, out.data(), count));
    }
  }
  if (p->tensors) {
    std::vector<float> t((size_t)n_nodes * 9, 0.0f);
    int held = part_array_capacity(j, PA_TENSORS, 0);
    // Nine floats for each node row, row 0 included. Only the rows the array really holds are
    // copied; the others stay 0.
    memcpy(t.data(), p->tensors, sizeof(float) * 9 * (size_t)(held < n_nodes ? held : n_nodes));
    TRY(bkup_put_int(fp, 1) && bkup_put_floats(fp, t.data(), (int)t.size()));
  } else {
    TRY(bkup_put_int(fp, 0));
  }
  // One row for each element here, without the extra row 0 that the node arrays have.
  if (p->shrink_points) TRY(bkup_put_int(fp, 1) && out.rows(p->shrink_points, n_elems, PA_SHRINK, CHUNK_RESERVE_ROWS));
  else TRY(bkup_put_int(fp, 0));
  return 1;
}

// Grows the array of kind k of record j to count elements; false when it
// could not be had (resize_part_array has reported it).
static bool room(int j, int k, int count, int v = 0) {
  // A count of 0 succeeds without allocating, so the array may still be null afterwards; callers
  // then have nothing to read into it. Success is judged by the capacity after the resize, and
  // errno is set for the message of fail().
  if (count <= 0) return true;
  resize_part_array(j, k, count, v);
  if (part_array_capacity(j, k, v) >= count) return true;
  errno = ENOMEM;
  return false;
}

// The source of a copied part: a copy follows its source part in the table
// (before row j), so the source is in already.  false, with the message,
// when the file holds no record of it.
static bool copy_source(const Part_rec *p, int j, const char *file, const Part_rec **src) {
  *src = nullptr;
  if (p->copy_of == 0) return true;
  // Part_cross turns a part number into a table row. The row must lie before j: for j 4, row 1 is
  // accepted, while row 4 would be the record itself and a later row is not read yet. The message
  // is printed here, so callers return -1 without going through fail().
  const int s = p->copy_of > 0 && p->copy_of < MAX_PART_NUMBER ? Part_cross[p->copy_of] : -1;
  if (s < 0 || s >= j || !parts[s]) {
    fprintf(stderr, "globals_bkup: part %d copies part %d, which the %s holds no record of.\n",
            p->number, p->copy_of, file);
    return false;
  }
  *src = parts[s];
  return true;
}

static bool sane_count(int n) {
  if (n >= 0 && n <= COUNT_LIMIT) return true;
  // Makes fail() report a count out of range and not an old system error.
  errno = 0;
  return false;
}

// A new, empty record in slot j with its attributes and, when tables is
// set, its per-variable tables.
static Part_rec *new_record(int j, bool tables = true) {
  Part_rec *p = (Part_rec *)calloc(1, sizeof(Part_rec));
  if (!p) {
    report_alloc_failure(__LINE__, __FILE__, "globals_bkup");
    return nullptr;
  }
  // The record enters the table before its arrays are allocated, so a half-built one can still be
  // found there. The return value may be a record without attributes; callers test both.
  parts[j] = p;
  if (tables) part_alloc_variable_tables(p, 0);
  p->attributes = (float *)calloc(PART_ATTR_SLOTS, sizeof(float));
  if (!p->attributes) report_alloc_failure(__LINE__, __FILE__, "globals_bkup");
  return p;
}

// The version of the section being read.
static float Globals_read_version = GLOBALS_VERSION;
// Rows of the variable table the part records being read carry values for.
// The table and its counts belong to the variables section, which comes
// later: a restore never sets them here, so that the table and its count
// always agree, whatever this section holds.
static int Archived_var_rows = 0;

static int restore_record(FILE *fp, int j) {
  // Reads what save_record() wrote, in the same order. Var_array_size and Archived_var_rows must
  // already be set from table B, as they size the tables and the loops here. On failure the partly
  // filled record stays in parts[j] for the caller to count.
  Part_rec *p = new_record(j);
  if (!p || !p->attributes) return -1;
  // Held aside because part_name_store() needs the part number, which comes only with the int
  // block.
  char name[PART_NAME_TEXT];
  TRY(get_bytes(fp, name, PART_NAME_TEXT) && get_bytes(fp, p->alt_name, PART_NAME_TEXT));
  int cap;
  TRY(bkup_get_int(fp, &cap));
  TRY(cap >= 0 && cap <= TEXT_LIMIT);
  if (cap > 0) {
    p->build_text = (char *)calloc((size_t)cap, 1);
    if (!p->build_text) {
      report_alloc_failure(__LINE__, __FILE__, "backup_part_build_commands");
      return -1;
    }
    p->build_text_cap = cap;
    TRY(get_bytes(fp, p->build_text, (size_t)cap));
  }

  std::vector<int> words;
  TRY(get_int_block(fp, &words, RECORD_WORDS + 2 * Archived_var_rows, GLOBALS_STAGE + 2 * GLOBALS_STAGE));
  std::vector<int *> fields = record_words(p);
  for (size_t k = 0; k < fields.size(); k++) *fields[k] = words[k];
  // The words just stored include display list names of the session that saved them. OpenGL list
  // names have no meaning in another context, so they are dropped, and this must come after the
  // words are stored or they would be back.
  part_forget_gl_lists(p);
  for (int r = 0; r < Archived_var_rows; r++)
    if (var_slot(p, r)) {
      p->var_defined[r] = words[RECORD_WORDS + 2 * r];
      p->var_undefined[r] = words[RECORD_WORDS + 2 * r + 1];
    }
  // These counts size allocations and reads further down, so they are checked before the first
  // use.
  TRY(sane_count(p->element_count) && sane_count(p->node_count) && sane_count(p->trace_count) &&
      sane_count(p->children_count) && sane_count(p->emitter_group_count));
  const Part_rec *src = nullptr;
  if (!copy_source(p, j, "archive", &src)) return -1;
  // Waits for a number within the range of the part numbers. The copy that follows puts the
  // archived bytes in the record whatever the call did with the name.
  if (p->number > 0 && p->number < MAX_PART_NUMBER) part_name_store(p, name);
  memcpy(p->name, name, PART_NAME_TEXT);

  std::vector<float> floats;
  TRY(get_float_block(fp, &floats, PART_ATTR_SLOTS + 6 + 10 * Archived_var_rows));
  memcpy(p->attributes, floats.data(), sizeof(float) * PART_ATTR_SLOTS);
  float *ext[6] = {&p->xmin, &p->xmax, &p->ymin, &p->ymax, &p->zmin, &p->zmax};
  for (int e = 0; e < 6; e++) *ext[e] = floats[PART_ATTR_SLOTS + e];
  float *ranges[10];
  range_arrays(p, ranges);
  for (int r = 0; r < Archived_var_rows; r++)
    for (int a = 0; a < 10; a++)
      if (var_slot(p, r) && ranges[a]) ranges[a][r] = floats[PART_ATTR_SLOTS + 6 + 10 * r + a];

  int len;
  TRY(bkup_get_int(fp, &len) && len >= 0 && len <= TEXT_LIMIT);
  if (len > 0) {
    // One byte more than the file holds, for the terminating zero added after the read.
    TRY(room(j, PA_CREATION, len + 1) && get_bytes(fp, p->creation_desc, (size_t)len));
    p->creation_desc[len] = 0;
  }
  TRY(bkup_get_int(fp, &len) && len >= 0 && len <= TEXT_LIMIT);
  if (len > 0) {
    // Reads the text over the buffer filled above; room() enlarges it first if it is smaller than
    // the text and its zero.
    TRY(room(j, PA_BUILD_TEXT, len + 1) && get_bytes(fp, p->build_text, (size_t)len));
    p->build_text[len] = 0;
  }
  if (p->children_count > 0)
    TRY(room(j, PA_CHILDREN, p->children_count) &&
        bkup_get_ints(fp, p->children, p->children_count));
  if (not_loaded(p)) return 1;

  if (Quivane_display_list) TRY(get_chain(fp, &p->line_object) && get_chain(fp, &p->solid_object));

  if (src) {
    // The copy gets the source's pointers, not arrays of its own, so a value changed through one
    // record is seen through the other. copy_of marks such a record. Arrays set to null here have
    // no data in the file for a copy, and the function returns before the geometry because none
    // was written.
    p->elem_offsets = src->elem_offsets, p->connectivity = src->connectivity;
    p->emitter_group_ids = nullptr;
    p->point_times = src->point_times, p->point_vectors = src->point_vectors;
    p->trace_a = src->trace_a, p->trace_b = src->trace_b;
    p->trace_c = src->trace_c, p->trace_d = src->trace_d;
    p->contour_seg_flags = nullptr;
    p->coords = src->coords;
    p->tensors = src->tensors;
    p->shrink_points = nullptr;
    // Every variable id the source holds values of (the variable table of the
    // archive comes in a later section), imaginary parts too, as a copy made
    // in the session shares them.
    for (int id = 0; id < Var_array_size; id++) {
      if (src->vectors && p->vectors) p->vectors[id] = src->vectors[id];
      if (src->scalars && p->scalars) p->scalars[id] = src->scalars[id];
      if (src->vectors_imag && p->vectors_imag) p->vectors_imag[id] = src->vectors_imag[id];
      if (src->scalars_imag && p->scalars_imag) p->scalars_imag[id] = src->scalars_imag[id];
    }
    return 1;
  }
  if (p->element_count > 0) {
    TRY(room(j, PA_OFFSETS, p->element_count + 1) &&
        bkup_get_ints(fp, p->elem_offsets, p->element_count + 1));
    // The last offset gives the length of the connectivity. It comes from the file, so it is
    // checked before it sizes the array.
    int links = p->elem_offsets[p->element_count];
    TRY(sane_count(links) && room(j, PA_CONNECT, links) && bkup_get_ints(fp, p->connectivity, links));
  }
  if (p->emitter_group_count > 0)
    TRY(room(j, PA_EMITTERS, p->emitter_group_count) &&
        bkup_get_ints(fp, p->emitter_group_ids, p->emitter_group_count));
  if (carries_traces(p)) {
    const int t = p->trace_count, rows = n_nodes_of(p);
    // Sections below GLOBALS_VERSION_TRACE_ROWS hold node_count rows, later ones node_count + 1.
    // For 100 nodes the arrays get 101 rows in both cases, but only 100 are read from the older
    // form; reading 101 would eat into the trace lists behind them.
    const int n = Globals_read_version < GLOBALS_VERSION_TRACE_ROWS ? p->node_count : rows;
    TRY(room(j, PA_POINT_TIMES, rows) && bkup_get_floats(fp, p->point_times, n));
    TRY(room(j, PA_POINT_VECTORS, rows) &&
        read_chunks(fp, n, 3, [&](int k, const float *e) { memcpy(p->point_vectors[k], e, 3 * sizeof(float)); }));
    TRY(room(j, PA_TRACE_A, t) && room(j, PA_TRACE_B, t) && room(j, PA_TRACE_C, t) &&
        room(j, PA_TRACE_D, t));
    TRY(get_shorts(fp, p->trace_a, t) && get_shorts(fp, p->trace_b, t) &&
        bkup_get_ints(fp, p->trace_c, t) && bkup_get_ints(fp, p->trace_d, t));
  }
  if (p->type == PART_CONTOUR && p->children_count > 0) {
    const int n = p->children_count;
    TRY(room(j, PA_TRACE_C, n) && room(j, PA_TRACE_D, n) && room(j, PA_CONTOUR_FLAGS, p->element_count));
    TRY(bkup_get_ints(fp, p->trace_c, n) && bkup_get_ints(fp, p->trace_d, n) &&
        get_shorts(fp, p->contour_seg_flags, p->element_count));
  }

  const int n_nodes = n_nodes_of(p), n_elems = p->element_count;
  TRY(room(j, PA_COORDS, n_nodes) &&
      read_chunks(fp, n_nodes, 3, [&](int k, const float *e) { memcpy(p->coords[k], e, 3 * sizeof(float)); }));
  for (int r = 0; r < Archived_var_rows; r++) {
    int id, present, order, type;
    TRY(get_value_head(fp, &id, &present, &order, &type));
    if (present != 1) continue;
    TRY(var_slot(p, id));
    int count = value_count(p, order);
    // No values means that the writer produced no chunk, so nothing is left to read for this
    // variable.
    if (count == 0) continue;
    const bool cplx = type == VAR_COMPLEX_VECTOR;
    TRY(room(j, cplx ? PA_VECTORS_CPLX : PA_VECTORS, count, id));
    // The pointers are fetched only after room(), which may have replaced the arrays.
    Vec3f *re = p->vectors[id], *im = cplx ? p->vectors_imag[id] : nullptr;
    TRY(!cplx || im);
    TRY(read_chunks(fp, count, cplx ? 6 : 3, [&](int k, const float *e) {
      memcpy(re[k], e, sizeof(Vec3f));
      if (im) memcpy(im[k], e + 3, sizeof(Vec3f));
    }));
  }
  for (int r = 0; r < Archived_var_rows; r++) {
    int id, present, order, type;
    TRY(get_value_head(fp, &id, &present, &order, &type));
    if (present != 1) continue;
    TRY(var_slot(p, id));
    int count = value_count(p, order);
    const bool cplx = type == VAR_COMPLEX_SCALAR;
    // The complex kind makes room for the real and the imaginary half, which follow each other in
    // the file as two full runs.
    TRY(room(j, cplx ? PA_SCALARS_CPLX : PA_SCALARS, count, id));
    if (count == 0) continue;
    TRY(bkup_get_floats(fp, p->scalars[id], count));
    if (cplx) TRY(p->scalars_imag[id] && bkup_get_floats(fp, p->scalars_imag[id], count));
  }
  int present;
  TRY(bkup_get_int(fp, &present));
  // With no node rows the writer puts the flag but no floats, so there is nothing to read.
  if (present == 1 && n_nodes > 0)
    TRY(room(j, PA_TENSORS, n_nodes) && bkup_get_floats(fp, p->tensors, 9 * n_nodes));
  TRY(bkup_get_int(fp, &present));
  if (present == 1)
    TRY(room(j, PA_SHRINK, n_elems) &&
        read_chunks(fp, n_elems, 3, [&](int k, const float *e) { memcpy(p->shrink_points[k], e, 3 * sizeof(float)); }));
  return 1;
}

// ---- frames and viewers ----------------------------------------------------------------

static std::vector<float> frame_floats(const Frame_rec *f) {
  // Gives the same number of floats for a null frame, all 0, so an empty slot takes as much space
  // as a used one. The order must match frame_from_floats() step by step.
  std::vector<float> v;
  v.push_back(f ? (float)f->selected : 0.0f);
  for (int s = 0; s < FRAME_POINTS; s++) v.push_back(f ? f->attributes[s] : 0.0f);
  // Component first, then point, while the memory has the three components of a point side by
  // side. Component 2 of point 1 sits at FRAME_POINTS + 5 in memory but is value number 11,
  // counted from 0, of these fifteen.
  for (int k = 0; k < 3; k++)
    for (int pnt = 0; pnt < 5; pnt++) v.push_back(f ? f->attributes[FRAME_POINTS + 3 * pnt + k] : 0.0f);
  // The matrices are interleaved, not written one after another: for each of the 16 entries come
  // to_global, to_frame, and then the four viewing matrices of each viewport.
  for (int e = 0; e < 16; e++) {
    v.push_back(f ? f->to_global[e] : 0.0f);
    v.push_back(f ? f->to_frame[e] : 0.0f);
    for (int vp = 0; vp < FRAME_VIEWPORTS; vp++)
      for (const Matrix_4x4_rec *m : {f ? f->rotation : nullptr, f ? f->translation : nullptr,
                                      f ? f->scale : nullptr, f ? f->combined : nullptr})
        v.push_back(m ? m[vp][e] : 0.0f);
  }
  return v;
}

static void frame_from_floats(Frame_rec *f, const std::vector<float> &v) {
  size_t i = 0;
  // The flag travels as a float and is rounded back. v must hold a full frame; the caller asks
  // get_float_block() for that many, padded with zeros.
  f->selected = our_rint(v[i++]);
  for (int s = 0; s < FRAME_POINTS; s++) f->attributes[s] = v[i++];
  for (int k = 0; k < 3; k++)
    for (int pnt = 0; pnt < 5; pnt++) f->attributes[FRAME_POINTS + 3 * pnt + k] = v[i++];
  for (int e = 0; e < 16; e++) {
    f->to_global[e] = v[i++];
    f->to_frame[e] = v[i++];
    for (int vp = 0; vp < FRAME_VIEWPORTS; vp++)
      for (Matrix_4x4_rec *m : {f->rotation, f->translation, f->scale, f->combined}) m[vp][e] = v[i++];
  }
}

// While a section is written, Num_frames stands for the frame slots it
// writes: up to the highest slot in use, so that a frame after a deleted
// one is written too (the deleted slot is written empty).  The count is
// made again from the slots when the section is read.
struct Frame_span {
  // Taken before the constructor body changes the count, and put back by the destructor on each
  // way out, also when a write fails. With frames in slots 0 and 3 the count is 2, but 4 is
  // written so that slot 3 is reached.
  int kept = Num_frames;
  Frame_span() {
    for (int j = MAX_FRAMES - 1; j >= 0; j--)
      if (Ctm_part[j]) {
        Num_frames = std::max(Num_frames, j + 1);
        break;
      }
  }
  ~Frame_span() { Num_frames = kept; }
};

// The frame records, then the viewer block of the 16 viewports.
static int save_frames_viewers(FILE *fp) {
  for (int j = 0; j < Num_frames && j < MAX_FRAMES; j++) {
    const Frame_rec *f = Ctm_part[j];
    char name[FRAME_NAME_LEN] = {0};
    if (f) memcpy(name, f->name, FRAME_NAME_LEN);
    TRY(put_float_block(fp, frame_floats(f)) && put_bytes(fp, name, FRAME_NAME_LEN));
  }
  std::vector<float> viewers;
  // view_param() is steered by Viewport_current, so the loop moves that global through all
  // viewports. Nothing in the loop returns early, so the old value is put back in each case.
  const int keep = Viewport_current;
  for (int v = 0; v < MAX_VIEWPORTS; v++) {
    Viewport_current = v;
    float at[3], from[3], m[16], d;
    view_param(at, from, m, &d, 0);
    // The at and from coordinates alternate, then come d and the 16 matrix entries, 23 floats for
    // each viewport. The reader picks x[0], x[2], x[4] for one point and x[1], x[3], x[5] for the
    // other.
    for (float x : {at[0], from[0], at[1], from[1], at[2], from[2], d}) viewers.push_back(x);
    viewers.insert(viewers.end(), m, m + 16);
  }
  Viewport_current = keep;
  TRY(put_float_block(fp, viewers));
  return 1;
}

static int restore_frames_viewers(FILE *fp) {
  // The callers have checked Num_frames against MAX_FRAMES before this loop uses it as an index
  // limit.
  for (int j = 0; j < Num_frames; j++) {
    std::vector<float> v;
    char name[FRAME_NAME_LEN];
    TRY(get_float_block(fp, &v, GLOBALS_FRAME_FLOATS) && get_bytes(fp, name, FRAME_NAME_LEN));
    name[FRAME_NAME_LEN - 1] = 0;
    // A slot that held no frame was written as zeros: it stays empty.
    bool empty = name[0] == 0;
    for (size_t k = 0; empty && k < GLOBALS_FRAME_FLOATS; k++) empty = v[k] == 0.0f;
    // Slot 0 is exempt: it gets a frame even when all its values are 0.
    if (empty && j > 0) {
      // A slot written empty holds no frame: one there now goes.
      if (Ctm_part[j]) delete_local_ctm(j);
      continue;
    }
    if (!Ctm_part[j]) Ctm_part[j] = (Frame_rec *)Frame_calloc(1, sizeof(Frame_rec));
    TRY(Ctm_part[j]);
    frame_from_floats(Ctm_part[j], v);
    memcpy(Ctm_part[j]->name, name, FRAME_NAME_LEN);
  }
  // The count of the frames, from the slots read (the section wrote the
  // slots up to the highest one in use).
  Num_frames = 0;
  // For the archive with frames in slots 0 and 3, Num_frames arrives as 4 and becomes 2 here.
  for (int j = 0; j < MAX_FRAMES; j++) Num_frames += Ctm_part[j] ? 1 : 0;
  std::vector<float> viewers;
  TRY(get_float_block(fp, &viewers, GLOBALS_VIEWER_FLOATS * MAX_VIEWPORTS));
  const int keep = Viewport_current;
  for (int v = 0; v < MAX_VIEWPORTS; v++) {
    const float *x = &viewers[(size_t)v * GLOBALS_VIEWER_FLOATS];
    float at[3] = {x[0], x[2], x[4]}, from[3] = {x[1], x[3], x[5]}, d = x[6], m[16];
    memcpy(m, x + 7, sizeof m);
    Viewport_current = v;
    view_param(at, from, m, &d, 1);
  }
  Viewport_current = keep;
  return 1;
}

// ---- the section -----------------------------------------------------------------------

static int save(FILE *fp) {
  errno = 0;
  // Has to exist before table B is written, because Num_frames is one of its entries and must
  // agree with the number of frame records at the end.
  const Frame_span span;
  TRY(bkup_put_float(fp, GLOBALS_VERSION));
  TRY(put_int_fields(fp, table_a()));
  TRY(bkup_put_ints(fp, Part_cross, MAX_PART_NUMBER));
  TRY(put_int_fields(fp, table_b()));
  std::vector<float> c;
  for (float *f : table_c()) c.push_back(*f);
  TRY(put_float_block(fp, c));
  // The last byte of each name is left out; the reader sets it to 0 itself.
  for (int cs = 0; cs < MAX_CASES; cs++)
    for (int n = 0; n < N3S_VARNAMES; n++) TRY(put_bytes(fp, N3svarname[cs][n], N3S_VARNAME_LEN - 1));
  for (int cs = 0; cs < MAX_CASES; cs++) {
    // The lengths are not repeated here: they went out with table B. In the boundary block the
    // number of codes for each boundary comes before the code lists, since the reader needs it to
    // size them.
    if (N3snumcol[cs] >= 1) TRY(bkup_put_ints(fp, N3scolors[cs], N3snumcol[cs]));
    if (N3snumbound[cs] >= 1) {
      TRY(bkup_put_ints(fp, N3sboundcon[cs], N3snumbound[cs]) &&
          bkup_put_ints(fp, N3snumbccodes[cs], N3snumbound[cs]));
      for (int b = 0; b < N3snumbound[cs]; b++)
        TRY(bkup_put_ints(fp, N3sbccodes[cs][b], N3snumbccodes[cs][b]));
    }
  }
  for (int cs = 0; cs < MAX_CASES; cs++)
    if (Plot3d_max_zones[cs] > 0)
      for (int *a : {Plot3d_max_x[cs], Plot3d_max_y[cs], Plot3d_max_z[cs], Plot3d_d_flag[cs]})
        TRY(bkup_put_ints(fp, a, Plot3d_max_zones[cs]));
  for (int j = 0; j < Num_p_loaded; j++)
    if (save_record(fp, j) == -1) return -1;
  return save_frames_viewers(fp);
}

// A part number whose stored record index is not one of the n records read
// has no record: a damaged index would be used to reach into the part table.
static void forget_crossings_past(int n) {
  // -1 stands for "no record" and is kept. With 3 records, 0 to 2 are valid and a 3 becomes -1.
  for (int &c : Part_cross)
    if (c < -1 || c >= n) c = -1;
}

static bool get_table_ints(FILE *fp, const std::vector<int *> &fields) {
  std::vector<int> v;
  // The values are staged, so a failed read leaves the globals as they were. Fields beyond what
  // the file holds are set to 0.
  if (!get_int_block(fp, &v, (int)fields.size(), GLOBALS_STAGE)) return false;
  for (size_t k = 0; k < fields.size(); k++) *fields[k] = v[k];
  return true;
}

// An allocated, zeroed int array of n, or null after the allocation report.
static int *zeroed_ints(int n, const char *name) {
  // Callers pass at least 1: for a size of 0, calloc may return null, which would look like a
  // failure here.
  int *a = (int *)calloc((size_t)n, sizeof(int));
  if (!a) report_alloc_failure(__LINE__, __FILE__, name);
  return a;
}

static void free_reader_tables(int c);

static int restore(FILE *fp) {
  if (!Display_gl_ready[0]) vwint(0);
  Initial_screen = 0;
  text_line_init();
  // The records of the session being replaced go first.
  for (int j = 0; j < MAX_PARTS && parts[j]; j++) {
    part_rec_free(parts[j]);
    parts[j] = nullptr;
  }
  // Must come before table B is read: freeing the boundary code lists needs the old N3snumbound,
  // which table B overwrites.
  for (int c = 0; c < MAX_CASES; c++) free_reader_tables(c);
  errno = 0;
  float version;
  TRY(bkup_get_float(fp, &version));
  Globals_read_version = version;
  // Flags of the running program, not of the archived session, stay as they are.
  int *const live[] = {&Play_file_no_update, &Display_gl_ready[0], &Flprun, &Ani_is_running};
  int kept[4];
  // The flags are put back before the result of the read is tested, so they keep their values on
  // the failure path too.
  for (int k = 0; k < 4; k++) kept[k] = *live[k];
  const bool table_a_read = get_table_ints(fp, table_a());
  for (int k = 0; k < 4; k++) *live[k] = kept[k];
  TRY(table_a_read);
  TRY(bkup_get_ints(fp, Part_cross, MAX_PART_NUMBER));
  // Counts decide what is read next: each is checked before it is used.
  std::vector<int> b;
  std::vector<int *> bf = table_b();
  TRY(get_int_block(fp, &b, (int)bf.size(), GLOBALS_STAGE));
  const int *const variables_own[] = {&Var_avail_cnt, &Var_uniq_id_cnt, &Var_avail_scl,
                                      &Var_avail_vct, &Var_avail_cons, &Time_tot_steps};
  for (size_t k = 0; k < bf.size(); k++) {
    // The archive's variable count is kept apart from Var_avail_cnt and tells the record readers
    // how many flag pairs and value heads to expect. The six counts listed above are skipped
    // altogether; the others are stored even before the check below, which is why a failed check
    // has to reset them.
    if (bf[k] == &Var_avail_cnt) Archived_var_rows = b[k];
    if (std::find(std::begin(variables_own), std::end(variables_own), bf[k]) ==
        std::end(variables_own))
      *bf[k] = b[k];
  }
  bool counts_ok = Num_p_loaded >= 0 && Num_p_loaded <= MAX_PARTS && Num_p_partlist >= 0 &&
                   Num_p_partlist <= Num_p_loaded && Num_frames >= 0 &&
                   Num_frames <= MAX_FRAMES && Archived_var_rows >= 0 &&
                   Archived_var_rows <= GLOBALS_MAX_VAR_ROWS && Var_array_size >= 0 &&
                   Var_array_size <= GLOBALS_MAX_VAR_ARRAY && Case_num >= 0 && Case_num < MAX_CASES &&
                   Viewport_current >= 0 && Viewport_current < MAX_VIEWPORTS;
  for (int c = 0; c < MAX_CASES; c++)
    counts_ok = counts_ok && Num_parts_cases[c] >= 0 && Num_parts_cases[c] <= MAX_PARTS;
  for (int c = 0; c < MAX_CASES; c++)
    counts_ok = counts_ok && sane_count(N3snumcol[c]) && sane_count(N3snumbound[c]) &&
                sane_count(Plot3d_max_zones[c]);
  if (!counts_ok) {
    // The checked values are already in the globals, so they are taken back. The reader arrays and
    // the part records were freed above, and counts of 0 are what agrees with that.
    for (int c = 0; c < MAX_CASES; c++) N3snumcol[c] = N3snumbound[c] = Plot3d_max_zones[c] = 0;
    Num_p_loaded = Num_p_partlist = Num_frames = 0;
    Case_num = Viewport_current = 0;
    for (int &n : Num_parts_cases) n = 0;
    // Var_avail_cnt still has the session's value, so the array size is built from it and not from
    // the archive.
    Var_array_size = Var_avail_cnt + Var_array_step_size;
    errno = 0;
    return fail(nullptr);
  }
  forget_crossings_past(Num_p_loaded);
  std::vector<float> cv;
  std::vector<float *> cf = table_c();
  TRY(get_float_block(fp, &cv, (int)cf.size()));
  for (size_t k = 0; k < cf.size(); k++) *cf[k] = cv[k];
  for (int cs = 0; cs < MAX_CASES; cs++)
    for (int n = 0; n < N3S_VARNAMES; n++) {
      TRY(get_bytes(fp, N3svarname[cs][n], N3S_VARNAME_LEN - 1));
      N3svarname[cs][n][N3S_VARNAME_LEN - 1] = 0;
    }
  for (int cs = 0; cs < MAX_CASES; cs++) {
    const int ncol = N3snumcol[cs], nb = N3snumbound[cs];
    if (ncol > 0) {
      N3scolors[cs] = zeroed_ints(ncol, "N3scolors");
      TRY(N3scolors[cs] && bkup_get_ints(fp, N3scolors[cs], ncol));
    }
    if (nb > 0) {
      N3sboundcon[cs] = zeroed_ints(nb, "N3sboundcon");
      N3snumbccodes[cs] = zeroed_ints(nb, "N3snumbccodes");
      TRY(N3sboundcon[cs] && N3snumbccodes[cs] && bkup_get_ints(fp, N3sboundcon[cs], nb) &&
          bkup_get_ints(fp, N3snumbccodes[cs], nb));
      // Each boundary's list gets the width of the longest: lists of 2, 5 and 1 codes are all
      // allocated with 5 entries, the rest staying 0. All lengths are checked before the first
      // list is allocated.
      int widest = 0;
      for (int k = 0; k < nb; k++) {
        TRY(sane_count(N3snumbccodes[cs][k]));
        if (N3snumbccodes[cs][k] > widest) widest = N3snumbccodes[cs][k];
      }
      N3sbccodes[cs] = (int **)calloc((size_t)nb, sizeof(int *));
      TRY(N3sbccodes[cs]);
      for (int k = 0; k < nb; k++) {
        // At least one entry, so that a case without any codes does not ask calloc for 0 bytes and
        // get a null that would pass for a failure.
        N3sbccodes[cs][k] = zeroed_ints(widest > 0 ? widest : 1, " ");
        TRY(N3sbccodes[cs][k] && bkup_get_ints(fp, N3sbccodes[cs][k], N3snumbccodes[cs][k]));
      }
    }
  }
  for (int cs = 0; cs < MAX_CASES; cs++) {
    const int z = Plot3d_max_zones[cs];
    if (z <= 0) continue;
    int **arrays[4] = {&Plot3d_max_x[cs], &Plot3d_max_y[cs], &Plot3d_max_z[cs], &Plot3d_d_flag[cs]};
    for (int **a : arrays) *a = zeroed_ints(z, " ");
    for (int **a : arrays) TRY(*a && bkup_get_ints(fp, *a, z));
  }
  for (int j = 0; j < Num_p_loaded; j++)
    if (restore_record(fp, j) == -1) {
      // A record that failed halfway still sits in its slot and is counted: failing on row 4
      // leaves 5, or 4 when the record could not be allocated at all.
      Num_p_loaded = j + (parts[j] ? 1 : 0);
      return -1;
    }
  // Ends the table for loops that run up to the first empty slot.
  parts[Num_p_loaded] = nullptr;
  if (restore_frames_viewers(fp) == -1) return -1;
  // The hook may be unset, and then the refresh is skipped.
  if (Part_apply_windep.mainprt_list_refresh) Part_apply_windep.mainprt_list_refresh();
  part_list_refresh();
  part_refresh();
  return 1;
}

static void free_reader_tables(int c) {
  if (N3scolors[c]) free(N3scolors[c]);
  N3scolors[c] = nullptr;
  N3snumcol[c] = 0;
  free(N3sboundcon[c]);
  free(N3snumbccodes[c]);
  N3sboundcon[c] = N3snumbccodes[c] = nullptr;
  if (N3sbccodes[c]) {
    // Walks the lists by N3snumbound, so that count is cleared only afterwards. All pointers end
    // up null, and since free() accepts null, calling this twice for a case does no harm.
    for (int b = 0; b < N3snumbound[c]; b++) free(N3sbccodes[c][b]);
    free(N3sbccodes[c]);
    N3sbccodes[c] = nullptr;
  }
  N3snumbound[c] = 0;
  for (int **a : {&Plot3d_max_x[c], &Plot3d_max_y[c], &Plot3d_max_z[c], &Plot3d_d_flag[c]}) {
    free(*a);
    *a = nullptr;
  }
  Plot3d_max_zones[c] = Max_x_node[c] = Max_y_node[c] = Max_z_node[c] = Bc_flag[c] = 0;
}

static int reset() {
  for (int &c : Part_cross) c = -1;
  for (int &s : Swap_server_bytes) s = 0;
  // The clip planes are state of the OpenGL context, which setting the toggles does not change, so
  // they are switched off there. The toggles are tested ahead of globals_init(), while they still
  // have the session's values. Without a ready display there is no context to call into.
  if (Display_gl_ready[0]) {
    int code = 0, dpy = 0;
    gwin_gl_curwin(&code, 1, &dpy);
    if (Plane_clipp_toggle) glDisable(GL_CLIP_PLANE0);
    if (Plane2_clipp_toggle) glDisable(GL_CLIP_PLANE1);
  }
  globals_init(0);
  for (int c = 0; c < MAX_CASES; c++) free_reader_tables(c);
  display_all();
  return 1;
}

// ---- the scenario form -----------------------------------------------------------------
//
// Body in modes 5 and 6: version 10.0, table S (35 ints), Part_cross, one
// reduced record per part, the frame records and the viewer block.  Parts
// are carried by their recorded display objects; only animated particle
// traces also carry their geometry and the values of at most two variables.

#define SCENARIO_VERSION 10.0f
#define SCENARIO_TABLE_S 35
#define SCENARIO_RECORD_WORDS 31

static std::vector<int *> table_s() {
  // restore_scenario() takes the last five entries by number: 30 for Num_p_loaded up to 34 for
  // Var_array_size. An entry added or removed before them shifts those indices and changes
  // SCENARIO_TABLE_S.
  return {&Fncedt_tot_pals, &Solidt, &Floating_z_planes, &Hlinet, &Txttog, &Plttog, &Logtog,
          &Axiso1, &Axiso2, &Axiso3, &Legenf, &Labnod, &Labele, &Labprt, &Fringt, &Anitrt,
          &Person, &Flprun, &Flpaut, &Flplod, &Flppix, &Animon, &Ani_is_running, &Box_mode,
          &Box_mode_always, &Box_mode_always_toggle, &Box_mode_toggle, &Software_light,
          &Plane_clipp_toggle, Globals_screen_class, &Num_p_loaded, &Num_p_partlist,
          &Num_frames, &Var_avail_cnt, &Var_array_size};
}

// The 31 words of a scenario record, in file order.
static std::vector<int *> scenario_words(Part_rec *p) {
  // The record_words() list without reserved6, case_index, sphere_solid_list and children_count:
  // 35 less 4 gives 31. Those four keep the 0 of a newly allocated record after a scenario is
  // read.
  std::vector<int *> w = {&p->copy_of, &p->number, &p->group, &p->parent_group,
                          (int *)&p->line_list, &p->bbox_list, (int *)&p->solid_list,
                          (int *)&p->sphere_line_list, &p->solid_built,
                          &p->contour_labels_placed, (int *)&p->node_label_list, &p->type,
                          &p->element_count, &p->trace_count, &p->emitter_group_count,
                          &p->line_rebuild_pending, &p->solid_rebuild_pending, &p->attr_owner,
                          &p->node_count, &p->structured};
  for (int &r : p->reserved72) w.push_back(&r);
  w.push_back(&p->line_object_size);
  w.push_back(&p->solid_object_size);
  return w;
}

// 1 when the part is an animated particle trace: a trace part whose number,
// or its group's number, is on the animated-trace list.
static int animated_trace(const Part_rec *p) {
  if (p->type != PART_TRACE) return 0;
  static int list[ANIM_TRACE_MAX_PARTS];
  int count = 0;
  get_ani_trace_list(&count, &list);
  // A part in a group is looked up by the group's number: part 12 in group 5 counts as animated
  // when 5 is on the list, while a 12 there would not match it.
  const int wanted = p->parent_group != -1 ? p->parent_group : p->number;
  for (int k = 0; k < count; k++)
    if (list[k] == wanted) return 1;
  return 0;
}

static int save_scenario_record(FILE *fp, int j) {
  Part_rec *p = parts[j];
  if (!p || !p->attributes) {
    errno = EINVAL;
    return fail(nullptr);
  }
  TRY(put_bytes(fp, p->name, PART_NAME_TEXT));
  // Goes ahead of the word block so that a part without loaded geometry can end right here; the
  // reader makes the same test on this single value.
  TRY(bkup_put_float(fp, p->attributes[ATTR_ELEMENT_REP]));
  if (not_loaded(p)) return 1;
  std::vector<int> words;
  for (int *w : scenario_words(p)) words.push_back(*w);
  TRY(put_int_block(fp, words));
  const int animated = animated_trace(p);
  // The reader follows this stored flag and does not look at its own list of animated traces. The
  // flag decides whether the longer form of the record comes next.
  TRY(bkup_put_int(fp, animated));
  std::vector<float> floats;
  for (int s = 0; s < PART_ATTR_SLOTS; s++) floats.push_back(p->attributes[s]);
  for (float e : {p->xmin, p->xmax, p->ymin, p->ymax, p->zmin, p->zmax}) floats.push_back(e);
  if (!animated) {
    TRY(put_float_block(fp, floats));
    TRY(put_chain(fp, p->line_object) && put_chain(fp, p->solid_object));
    return 1;
  }
  float settings[ANIM_TRACE_SETTINGS] = {0};
  ani_trace_attribute(settings, 0);
  // -1 means no variable. A colour variable is taken only when the colour setting rounds to 0,
  // Fringt is on and the part names a palette; a head variable only when the head type rounds to
  // 1.
  int color_var = -1, head_var = -1;
  if (our_rint(settings[AT_COLOR_BY]) == 0 && Fringt && p->attributes[SLOT_COLORBY_PALETTE] != 0.0f)
    color_var = from_palette_get_variable(our_rint(p->attributes[SLOT_COLORBY_PALETTE]),
                                          our_rint(p->attributes[SLOT_COLORBY_SUBPALETTE]));
  if (our_rint(settings[AT_HEAD_TYPE]) == 1) head_var = our_rint(settings[AT_HEAD_VARIABLE]);
  // Two variable ids, then the flag pairs, so the pair of row r is at 2 + 2r and 3 + 2r. This
  // block comes before the attributes in the animated form.
  std::vector<int> head = {color_var, head_var};
  for (int r = 0; r < Var_avail_cnt; r++) {
    head.push_back(var_slot(p, r) && p->var_defined ? p->var_defined[r] : 0);
    head.push_back(var_slot(p, r) && p->var_undefined ? p->var_undefined[r] : 0);
  }
  TRY(put_int_block(fp, head));
  TRY(put_float_block(fp, floats));
  TRY(put_chain(fp, p->line_object) && put_chain(fp, p->solid_object));

  const Part_arrays_out out{fp, j};
  const int n_nodes = n_nodes_of(p);
  if (p->copy_of == 0) {
    TRY(out.elements(p));
    // No carries_traces() test is needed, since only trace parts get this far; the reader uses the
    // same node_count test.
    if (p->node_count > 0) TRY(out.traces(p, n_nodes));
  }
  if (p->copy_of != 0) return 1;
  TRY(out.rows(p->coords, n_nodes, PA_COORDS, CHUNK_RESERVE_ROWS));
  // The test for id >= 0 keeps an id of -1 from matching a colour or head variable that is not
  // set.
  auto chosen = [&](int id) { return id >= 0 && (id == color_var || id == head_var); };
  for (int r = 0; r < Var_avail_cnt; r++) {
    const Variable_rec &v = Variables[r];
    Vec3f *re = chosen(v.id) && var_slot(p, v.id) && p->vectors ? p->vectors[v.id] : nullptr;
    // A head goes out for each variable, also for those not chosen, because the reader loops over
    // all rows of the table.
    TRY(put_value_head(fp, v, re != nullptr));
    if (!re) continue;
    const int held = part_array_capacity(j, PA_VECTORS, v.id);
    Chunk_writer w(fp, CHUNK_RESERVE_VALUES);
    // Node rows without value_count(), since a trace part has one value for each node row in
    // either order. Only real values are written, three floats for a vector.
    for (int k = 0; k < n_nodes; k++) TRY(w.add(k < held ? re[k] : nullptr, 3));
    TRY(w.flush());
  }
  for (int r = 0; r < Var_avail_cnt; r++) {
    const Variable_rec &v = Variables[r];
    float *re = chosen(v.id) && var_slot(p, v.id) && p->scalars ? p->scalars[v.id] : nullptr;
    TRY(put_value_head(fp, v, re != nullptr));
    if (!re) continue;
    const int held = part_array_capacity(j, PA_SCALARS, v.id);
    std::vector<float> out((size_t)n_nodes, 0.0f);
    for (int k = 0; k < n_nodes && k < held; k++) out[k] = re[k];
    TRY(bkup_put_floats(fp, out.data(), n_nodes));
  }
  return 1;
}

static int save_scenario(FILE *fp) {
  errno = 0;
  // Needed before table S for the same reason as in save(): Num_frames is one of its entries.
  const Frame_span span;
  if (Var_avail_cnt > GLOBALS_MAX_VAR_ROWS) {
    fprintf(stderr, "globals_bkup: %d variables are more than a part record can carry (%d).\n",
            Var_avail_cnt, GLOBALS_MAX_VAR_ROWS);
    return -1;
  }
  TRY(bkup_put_float(fp, SCENARIO_VERSION));
  TRY(put_int_fields(fp, table_s()));
  TRY(bkup_put_ints(fp, Part_cross, MAX_PART_NUMBER));
  for (int j = 0; j < Num_p_loaded; j++)
    if (save_scenario_record(fp, j) == -1) return -1;
  return save_frames_viewers(fp);
}

// scenario_value_tables() allocates through this pointer. A replacement must return zeroed memory
// like calloc, because a null entry in a table means that the variable has no values.
void *(*Scenario_table_calloc)(size_t count, size_t size) = calloc;

// The per-variable tables an animated trace of a scenario carries values in,
// each reported by its own name when it cannot be had (the pointer stays
// null); false after any such failure.
static bool scenario_value_tables(Part_rec *p) {
  // At least one entry, since calloc may answer a size of 0 with null and that would be reported
  // as a failure.
  const size_t n = (size_t)(Var_array_size > 0 ? Var_array_size : 1);
  struct {
    void **table;
    size_t size;
    const char *name;
  } t[] = {{(void **)&p->vectors, sizeof(Vec3f *), "backup_vectors"},
           {(void **)&p->scalars, sizeof(float *), "backup_scalars"},
           {(void **)&p->scalar_caps, sizeof(int), "backup_size_scalars"},
           {(void **)&p->vector_caps, sizeof(int), "backup_size_vectors"},
           {(void **)&p->var_defined, sizeof(int), "backup_var_some_defined"},
           {(void **)&p->var_undefined, sizeof(int), "backup_var_some_undefined"},
           // the imaginary halves stay empty; the array code wants the tables
           {(void **)&p->vectors_imag, sizeof(Vec3f *), "backup_vectors"},
           {(void **)&p->scalars_imag, sizeof(float *), "backup_scalars"}};
  bool whole = true;
  // Goes on after a failure so that each missing table is reported. errno is set only after the
  // loop, so the reports cannot change it before fail() uses it.
  for (auto &k : t) {
    *k.table = Scenario_table_calloc(n, k.size);
    if (!*k.table) {
      report_alloc_failure(__LINE__, __FILE__, k.name);
      whole = false;
    }
  }
  if (!whole) errno = ENOMEM;
  return whole;
}

static int restore_scenario_record(FILE *fp, int j) {
  // No per-variable tables are made here; only an animated trace gets them further down, so for
  // other parts the value tables stay null.
  Part_rec *p = new_record(j, false);
  if (!p || !p->attributes) return -1;
  char name[PART_NAME_TEXT];
  TRY(get_bytes(fp, name, PART_NAME_TEXT));
  name[PART_NAME_TEXT - 1] = 0;
  memcpy(p->name, name, PART_NAME_TEXT);
  // Filled early for the not_loaded() test. For a loaded part the full attribute block read later
  // overwrites it.
  TRY(bkup_get_float(fp, &p->attributes[ATTR_ELEMENT_REP]));
  if (not_loaded(p)) return 1;
  std::vector<int> words;
  TRY(get_int_block(fp, &words, SCENARIO_RECORD_WORDS, SCENARIO_RECORD_WORDS));
  std::vector<int *> fields = scenario_words(p);
  for (size_t k = 0; k < fields.size(); k++) *fields[k] = words[k];
  part_forget_gl_lists(p);
  TRY(sane_count(p->element_count) && sane_count(p->node_count) && sane_count(p->trace_count) &&
      sane_count(p->emitter_group_count));
  const Part_rec *src = nullptr;
  if (!copy_source(p, j, "scenario", &src)) return -1;
  int animated;
  TRY(bkup_get_int(fp, &animated));
  std::vector<float> floats;
  // The attribute block sits at different places in the two forms: directly after the flag for a
  // plain part, after the flag pairs for an animated trace. The lambda returns a bool, and its
  // callers wrap it in TRY.
  auto get_attrs = [&]() {
    if (!get_float_block(fp, &floats, PART_ATTR_SLOTS + 6)) return false;
    memcpy(p->attributes, floats.data(), sizeof(float) * PART_ATTR_SLOTS);
    float *ext[6] = {&p->xmin, &p->xmax, &p->ymin, &p->ymax, &p->zmin, &p->zmax};
    for (int e = 0; e < 6; e++) *ext[e] = floats[PART_ATTR_SLOTS + e];
    return true;
  };
  if (animated != 1) {
    TRY(get_attrs());
    TRY(get_chain(fp, &p->line_object) && get_chain(fp, &p->solid_object));
    return 1;
  }
  // Has to precede the flag pairs, which are stored in two of these tables, and room(), which
  // works on the value tables.
  TRY(scenario_value_tables(p));
  std::vector<int> head;
  TRY(get_int_block(fp, &head, 2 + 2 * Archived_var_rows, 2 + 2 * GLOBALS_MAX_VAR_ROWS));
  for (int r = 0; r < Archived_var_rows; r++)
    if (var_slot(p, r) && p->var_defined && p->var_undefined) {
      p->var_defined[r] = head[2 + 2 * r];
      p->var_undefined[r] = head[3 + 2 * r];
    }
  TRY(get_attrs());
  TRY(get_chain(fp, &p->line_object) && get_chain(fp, &p->solid_object));
  if (src) {
    // Pointers shared with the source, as in restore_record(). The writer stops at this point for
    // a copy, so there is nothing more to read.
    p->elem_offsets = src->elem_offsets, p->connectivity = src->connectivity;
    p->emitter_group_ids = src->emitter_group_ids;
    p->point_times = src->point_times, p->point_vectors = src->point_vectors;
    p->trace_a = src->trace_a, p->trace_b = src->trace_b;
    p->trace_c = src->trace_c, p->trace_d = src->trace_d;
    return 1;
  }
  const int n_nodes = n_nodes_of(p), t = p->trace_count;
  if (p->element_count > 0) {
    TRY(room(j, PA_OFFSETS, p->element_count + 1) &&
        bkup_get_ints(fp, p->elem_offsets, p->element_count + 1));
    int links = p->elem_offsets[p->element_count];
    TRY(sane_count(links) && room(j, PA_CONNECT, links) && bkup_get_ints(fp, p->connectivity, links));
  }
  if (p->emitter_group_count > 0)
    TRY(room(j, PA_EMITTERS, p->emitter_group_count) &&
        bkup_get_ints(fp, p->emitter_group_ids, p->emitter_group_count));
  if (p->node_count > 0) {
    TRY(room(j, PA_POINT_TIMES, n_nodes) && bkup_get_floats(fp, p->point_times, n_nodes));
    TRY(room(j, PA_POINT_VECTORS, n_nodes) &&
        read_chunks(fp, n_nodes, 3, [&](int k, const float *e) { memcpy(p->point_vectors[k], e, 3 * sizeof(float)); }));
    TRY(room(j, PA_TRACE_A, t) && room(j, PA_TRACE_B, t) && room(j, PA_TRACE_C, t) &&
        room(j, PA_TRACE_D, t));
    TRY(get_shorts(fp, p->trace_a, t) && get_shorts(fp, p->trace_b, t) &&
        bkup_get_ints(fp, p->trace_c, t) && bkup_get_ints(fp, p->trace_d, t));
  }
  TRY(room(j, PA_COORDS, n_nodes) &&
      read_chunks(fp, n_nodes, 3, [&](int k, const float *e) { memcpy(p->coords[k], e, 3 * sizeof(float)); }));
  for (int r = 0; r < Archived_var_rows; r++) {
    int id, present, order, type;
    TRY(get_value_head(fp, &id, &present, &order, &type));
    // The head has been read by now, so the stream is in step; with no node rows the writer added
    // no chunk after it.
    if (present != 1 || n_nodes == 0) continue;
    TRY(var_slot(p, id) && room(j, PA_VECTORS, n_nodes, id));
    Vec3f *re = p->vectors[id];
    TRY(read_chunks(fp, n_nodes, 3, [&](int k, const float *e) { memcpy(re[k], e, sizeof(Vec3f)); }));
  }
  for (int r = 0; r < Archived_var_rows; r++) {
    int id, present, order, type;
    TRY(get_value_head(fp, &id, &present, &order, &type));
    if (present != 1 || n_nodes == 0) continue;
    TRY(var_slot(p, id) && room(j, PA_SCALARS, n_nodes, id) &&
        bkup_get_floats(fp, p->scalars[id], n_nodes));
  }
  return 1;
}

static int restore_scenario(FILE *fp) {
  // Scenario parts come with recorded display objects, so the display list mode is switched on.
  // Table S does not hold this flag, so nothing read later changes it.
  Quivane_display_list = 1;
  if (!Display_gl_ready[0]) vwint(0);
  Initial_screen = 0;
  text_line_init();
  for (int j = 0; j < MAX_PARTS && parts[j]; j++) {
    part_rec_free(parts[j]);
    parts[j] = nullptr;
  }
  errno = 0;
  float version;
  TRY(bkup_get_float(fp, &version));
  // Every count is checked before it is used; the flags of the running
  // program and the variable table's own count stay as they are.
  std::vector<int> v;
  TRY(get_int_block(fp, &v, SCENARIO_TABLE_S, SCENARIO_TABLE_S));
  // Taken from the staged block by their place in table_s(), so they can be checked before any
  // global changes.
  const int n_parts = v[30], n_list = v[31], n_frames = v[32], var_rows = v[33],
            array_size = v[34];
  if (n_parts < 0 || n_parts > MAX_PARTS || n_list < 0 || n_list > n_parts || n_frames < 0 ||
      n_frames > MAX_FRAMES || var_rows < 0 || var_rows > GLOBALS_MAX_VAR_ROWS ||
      array_size < 0 || array_size > GLOBALS_MAX_VAR_ARRAY) {
    // The records were freed above, so a session left after this failure has no parts.
    Num_p_loaded = 0;
    errno = 0;
    return fail(nullptr);
  }
  std::vector<int *> fields = table_s();
  // Copied by address, so the three exceptions keep their values wherever they stand in the table.
  for (size_t k = 0; k < fields.size(); k++)
    if (fields[k] != &Flprun && fields[k] != &Ani_is_running && fields[k] != &Var_avail_cnt)
      *fields[k] = v[k];
  Archived_var_rows = var_rows;
  // table_s() has just set this to the archive's count, but no record exists yet. It grows with
  // each record in the loop below, so at a failure it matches what is in the table.
  Num_p_loaded = 0;
  TRY(bkup_get_ints(fp, Part_cross, MAX_PART_NUMBER));
  forget_crossings_past(n_parts);
  for (int j = 0; j < n_parts; j++) {
    Num_p_loaded = j + 1;
    if (restore_scenario_record(fp, j) == -1) {
      // The record could not even be allocated, so it is not counted; one that failed halfway is.
      if (!parts[j]) Num_p_loaded = j;
      return -1;
    }
  }
  parts[Num_p_loaded] = nullptr;
  return restore_frames_viewers(fp);
}

// The entry point for all modes: 1 on success, -1 on failure. Saving and reading need a stream and
// fail without one, while a reset ignores fp. A mode not listed here counts as success and does
// nothing.
int globals_bkup(FILE *fp, int mode) {
  switch (mode) {
    case BKUP_SAVE:
      return fp ? save(fp) : -1;
    case BKUP_RESTORE:
      return fp ? restore(fp) : -1;
    case BKUP_RESET:
      return reset();
    case BKUP_SCENARIO_SAVE:
      return fp ? save_scenario(fp) : -1;
    case BKUP_SCENARIO_READ:
      return fp ? restore_scenario(fp) : -1;
    default:
      return 1;
  }
}
