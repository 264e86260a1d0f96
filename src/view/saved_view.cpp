// The saved-view file (see saved_view.h).  Owns nothing: it reads and writes
// the frame table (frames.h), the model transformations (view_matrix.h),
// the viewers (viewer_state.h) and the 2-D data of the viewport records.
// The file is big-endian on every machine, so files written on big-endian
// workstations read the same here.
#include "view/saved_view.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "base/hooks.h"
#include "base/screen.h"
#include "base/bkup_words.h"
#include "base/whole_file.h"
#include "view/viewer_services.h"
#include "view/viewer_state.h"
#include "view/viewports.h"

namespace {

const int Old_form_below = 55;  // first ints below this: no version word
const int Flag_from = 56;       // versions from this on carry the 2-D part

// The matrix sets of a frame record, in file order.
bool put_matrices(FILE *fp, const Matrix_4x4_rec *m, int n) {
  for (int i = 0; i < n; i++)
    if (!bkup_put_floats(fp, m[i], 16)) return false;
  return true;
}
bool get_matrices(FILE *fp, Matrix_4x4_rec *m, int n) {
  for (int i = 0; i < n; i++)
    if (!bkup_get_floats(fp, m[i], 16)) return false;
  return true;
}

// A short read with no system error still reports something sensible.
int failed(const char *who, FILE *fp) {
  if (fp && !ferror(fp)) errno = EIO;
  perror(who);
  return -1;
}

// One viewport block as it stands in the file.
struct View_block {
  float scale[16], rotation[16], translation[16];
  float angle, front, back;
  float at[3], from[3], distance, view[16];
  int two_d = 0;
  float plane[4];
  float matrix_2d[16];
};

bool put_block(FILE *fp, const View_block &b) {
  if (!bkup_put_floats(fp, b.scale, 16) || !bkup_put_floats(fp, b.rotation, 16) ||
      !bkup_put_floats(fp, b.translation, 16) || !bkup_put_float(fp, b.angle) ||
      !bkup_put_float(fp, b.front) || !bkup_put_float(fp, b.back) ||
      !bkup_put_floats(fp, b.at, 3) || !bkup_put_floats(fp, b.from, 3) ||
      !bkup_put_float(fp, b.distance) || !bkup_put_floats(fp, b.view, 16) ||
      !bkup_put_int(fp, b.two_d))
    return false;
  if (b.two_d != 1) return true;
  for (float c : b.plane)
    if (!bkup_put_float(fp, c)) return false;
  return bkup_put_floats(fp, b.matrix_2d, 16);
}

bool get_block(FILE *fp, int version, View_block *b) {
  if (!bkup_get_floats(fp, b->scale, 16) || !bkup_get_floats(fp, b->rotation, 16) ||
      !bkup_get_floats(fp, b->translation, 16) || !bkup_get_float(fp, &b->angle) ||
      !bkup_get_float(fp, &b->front) || !bkup_get_float(fp, &b->back) ||
      !bkup_get_floats(fp, b->at, 3) || !bkup_get_floats(fp, b->from, 3) ||
      !bkup_get_float(fp, &b->distance) || !bkup_get_floats(fp, b->view, 16))
    return false;
  if (version < Flag_from) return true;
  if (!bkup_get_int(fp, &b->two_d)) return false;
  if (b->two_d != 1) return true;
  return bkup_get_floats(fp, b->plane, 4) && bkup_get_floats(fp, b->matrix_2d, 16);
}

// The current viewport's state into a block.
void take_block(int v, View_block *b) {
  ctm_transforms(b->scale, b->rotation, b->translation, 0);
  perspective_angle(&b->angle, 0);
  zclipp_locat(&b->front, &b->back, 0);
  view_param(b->at, b->from, b->view, &b->distance, 0);
  const Viewport_rec &vp = Viewports[v];
  b->two_d = vp.two_d;
  memcpy(b->plane, vp.plane, sizeof b->plane);
  memcpy(b->matrix_2d, vp.matrix_2d, sizeof b->matrix_2d);
}

// A block into the current viewport: the transforms and the viewer, then
// the combined matrix and the viewing matrix rebuilt from them.  The 2-D
// part only when the file has one; viewport 0 is kept three-dimensional and
// the dimension slot follows the flag.
void apply_block(int v, int version, View_block &b) {
  ctm_transforms(b.scale, b.rotation, b.translation, 1);
  perspective_angle(&b.angle, 1);
  zclipp_locat(&b.front, &b.back, 1);
  view_param(b.at, b.from, b.view, &b.distance, 1);
  float m[16];
  int4x4(m);
  ctm_transforms(b.scale, b.rotation, b.translation, 1);
  rotvew(0.0f, 0.0f, 0.0f, b.at, m, b.view);
  view_param(b.at, b.from, b.view, &b.distance, 1);
  vewvew(b.at, b.from, &b.distance, m, b.view);
  current_ctm(m, 1);
  if (version < Flag_from || v == 0) return;
  Viewport_rec &vp = Viewports[v];
  const bool was_2d = vp.two_d == 1;
  vp.two_d = b.two_d == 1 ? 1 : 0;
  vp.attributes[VP_VIEW_DIMENSION] = vp.two_d ? 0.0f : 1.0f;
  if (vp.two_d) {
    memcpy(vp.plane, b.plane, sizeof vp.plane);
    memcpy(vp.matrix_2d, b.matrix_2d, sizeof vp.matrix_2d);
    recheck_all_parts_against_2d_viewport(v);
  } else if (was_2d) {
    int4x4(vp.matrix_2d);
  }
}

// The file's frame list: n numbers, each 0..MAX_FRAMES-1 and none twice.
bool valid_frame_list(const int *numbers, int n) {
  std::vector<char> seen(MAX_FRAMES, 0);
  for (int k = 0; k < n; k++) {
    int m = numbers[k];
    if (m < 0 || m >= MAX_FRAMES || seen[(size_t)m]) return false;
    seen[(size_t)m] = 1;
  }
  return true;
}

// Everything a file holds, read whole before any of it is applied.
struct Read_views {
  int version = 0;
  std::vector<int> numbers;          // the frames listed, in file order
  std::vector<Frame_rec> frames;     // their records, in the same order
  View_block blocks[MAX_VIEWPORTS];  // viewports 0..15
};

// A refusal of the file's contents (not a failed read): the reason on
// standard error, nothing changed.
int refused(const char *path, const char *why) {
  fprintf(stderr, "rstvew: '%s' %s\n", path, why);
  return -1;
}

bool finite_all(const float *v, int n) {
  for (int i = 0; i < n; i++)
    if (!std::isfinite(v[i])) return false;
  return true;
}

// A block that can be a view: every value a finite number, and each of its
// matrices with a homogeneous corner that is not zero (a file of zeros
// would leave every viewport with a matrix that draws nothing).
bool block_is_a_view(const View_block &b) {
  const float *const matrices[] = {b.scale, b.rotation, b.translation, b.view};
  for (const float *m : matrices)
    if (!finite_all(m, 16) || m[15] == 0.0f) return false;
  const float loose[] = {b.angle, b.front, b.back, b.distance};
  return finite_all(loose, 4) && finite_all(b.at, 3) && finite_all(b.from, 3) &&
         (b.two_d != 1 || (finite_all(b.plane, 4) && finite_all(b.matrix_2d, 16)));
}

// Reads the frames part after has_frames into r: 1, or -1 after its
// message.
int read_frames(FILE *fp, const char *path, Read_views *r) {
  int n = 0;
  if (!bkup_get_int(fp, &n)) return failed("rstvew:", fp);
  if (n < 0 || n > MAX_FRAMES) {
    fprintf(stderr, "rstvew: the file lists %d frames, more than a table can hold.\n", n);
    return -1;
  }
  // The records must be there before room is made for them.
  struct stat st;
  const long at = ftell(fp);
  if (fstat(fileno(fp), &st) != 0 || at < 0 ||
      (long long)st.st_size - at < (long long)n * (4 + FRAME_REC_BYTES))
    return refused(path, "ends before the frames it lists.");
  r->numbers.assign((size_t)n, 0);
  if (!bkup_get_ints(fp, r->numbers.data(), n)) return failed("rstvew:", fp);
  if (!valid_frame_list(r->numbers.data(), n)) {
    fprintf(stderr, "rstvew: the file's frame list is not a list of distinct frame numbers.\n");
    return -1;
  }
  r->frames.resize((size_t)n);
  for (Frame_rec &f : r->frames)
    if (!frame_rec_read(fp, &f)) return failed("rstvew:", fp);
  return 1;
}

// Reads the whole file into r and checks it: 1, or -1 after its message.
int read_views(FILE *fp, const char *path, Read_views *r) {
  int has_frames = 0;
  if (!bkup_get_int(fp, &r->version)) return failed("rstvew:", fp);
  if (r->version < Old_form_below) rewind(fp);
  if (!bkup_get_int(fp, &has_frames)) return failed("rstvew:", fp);
  if (has_frames != 0 && read_frames(fp, path, r) != 1) return -1;
  for (int v = 0; v < MAX_VIEWPORTS; v++)
    if (!get_block(fp, r->version, &r->blocks[v])) return failed("rstvew:", fp);
  if (getc(fp) != EOF) return refused(path, "goes on past its sixteen viewports: it is no view file.");
  for (const View_block &b : r->blocks)
    if (!block_is_a_view(b)) return refused(path, "holds a viewport whose matrices are no view.");
  return 1;
}

// Applies what was read: the frames, then each viewport.  Room for every
// new frame is made first, so a failed allocation changes nothing.
int apply_views(Read_views &r) {
  std::vector<int> made;
  for (int m : r.numbers) {
    if (Ctm_part[m]) continue;
    Ctm_part[m] = static_cast<Frame_rec *>(Frame_calloc(1, sizeof(Frame_rec)));
    if (!Ctm_part[m]) {
      report_alloc_failure(__LINE__, __FILE__, "rstvew:");
      for (int k : made) {
        free(Ctm_part[k]);
        Ctm_part[k] = nullptr;
      }
      return -1;
    }
    made.push_back(m);
  }
  for (size_t k = 0; k < r.numbers.size(); k++) {
    const int m = r.numbers[k];
    *Ctm_part[m] = r.frames[k];
    if (!does_frame_exist(m)) Frame_order_list[Num_frames++] = m;
    list_a_display(m, r.frames[k].attributes[0]);
  }
  const int saved = Viewport_current;
  for (int v = 0; v < MAX_VIEWPORTS; v++) {
    Viewport_current = v;
    apply_block(v, r.version, r.blocks[v]);
  }
  Viewport_current = saved;
  return 1;
}

}  // namespace

bool frame_rec_write(FILE *fp, const Frame_rec &f) {
  return fwrite(f.name, 1, FRAME_NAME_LEN, fp) == FRAME_NAME_LEN &&
         bkup_put_floats(fp, f.attributes, FRAME_SLOTS) &&
         put_matrices(fp, f.rotation, FRAME_VIEWPORTS) &&
         put_matrices(fp, f.translation, FRAME_VIEWPORTS) &&
         put_matrices(fp, f.scale, FRAME_VIEWPORTS) &&
         put_matrices(fp, f.combined, FRAME_VIEWPORTS) && put_matrices(fp, &f.to_global, 1) &&
         put_matrices(fp, &f.to_frame, 1) && bkup_put_int(fp, f.selected);
}

bool frame_rec_read(FILE *fp, Frame_rec *out) {
  Frame_rec f;
  if (fread(f.name, 1, FRAME_NAME_LEN, fp) != FRAME_NAME_LEN ||
      !bkup_get_floats(fp, f.attributes, FRAME_SLOTS) ||
      !get_matrices(fp, f.rotation, FRAME_VIEWPORTS) ||
      !get_matrices(fp, f.translation, FRAME_VIEWPORTS) ||
      !get_matrices(fp, f.scale, FRAME_VIEWPORTS) ||
      !get_matrices(fp, f.combined, FRAME_VIEWPORTS) || !get_matrices(fp, &f.to_global, 1) ||
      !get_matrices(fp, &f.to_frame, 1) || !bkup_get_int(fp, &f.selected))
    return false;
  f.name[FRAME_NAME_LEN - 1] = '\0';
  *out = f;
  return true;
}

int savvew(const char *path, std::string *why) {
  Whole_file w;
  FILE *fp = path && whole_file_open(&w, path) == 0 ? whole_file_stream(&w) : nullptr;
  if (!fp) {
    if (why) *why = whole_file_failure_text(&w, path ? path : "", errno);
    return -1;
  }
  bool ok = bkup_put_int(fp, SAVED_VIEW_VERSION);
  if (ok && Num_frames < 1) {
    ok = bkup_put_int(fp, 0);
  } else if (ok) {
    ok = bkup_put_int(fp, 1) && bkup_put_int(fp, Num_frames) &&
         bkup_put_ints(fp, Frame_order_list, Num_frames);
    for (int k = 0; ok && k < Num_frames; k++)
      ok = frame_rec_write(fp, *frame_record(Frame_order_list[k]));
  }
  const int saved = Viewport_current;
  for (int v = 0; ok && v < MAX_VIEWPORTS; v++) {
    Viewport_current = v;
    View_block b;
    take_block(v, &b);
    ok = put_block(fp, b);
  }
  Viewport_current = saved;
  if (ok && whole_file_commit(&w) == 0) return 1;
  if (why) *why = whole_file_failure_text(nullptr, path, errno ? errno : EIO);
  return failed("savvew:", nullptr);
}

namespace {

// Reads and checks the whole file at path into *r: 1, or -1 after its
// message.
int read_view_file(const char *path, std::unique_ptr<Read_views> *r) {
  // A FIFO, device or directory is refused without waiting on it.
  std::string why;
  FILE *fp = read_stream_open(path, &why);
  if (!fp) {
    disperr(why.c_str());
    return -1;
  }
  r->reset(new (std::nothrow) Read_views);
  int result = *r ? read_views(fp, path, r->get()) : -1;
  if (!*r) report_alloc_failure(__LINE__, __FILE__, "rstvew:");
  fclose(fp);
  return result;
}

}  // namespace

int rstvew_check(const char *path) {
  std::unique_ptr<Read_views> r;
  return read_view_file(path, &r);
}

int rstvew(const char *path) {
  // The whole file is read and checked first: a file refused, or cut
  // short, changes nothing.
  std::unique_ptr<Read_views> r;
  int result = read_view_file(path, &r);
  if (result == 1) result = apply_views(*r);
  if (result != 1) return -1;
  // Each viewport's apply loaded its model-view; the current one's is drawn.
  fix_up_viewport(1);
  redraw_all();
  return 1;
}
