// The keyframe file and the "animate_view" archive section (see
// keyframe_file.h).  Both are built from the same pieces: the settings
// block, the keyframe record, the plane record, the list heads and arrays
// and the sixteen view sections; only their order inside a slot and the
// head differ.  Handle words stand where the records hold arrays: 1 when the
// array exists, 0 when not; a reader never follows them.
#include "anim/keyframe_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <new>
#include <string>

#include "anim/anim_window.h"
#include "base/bkup_words.h"
#include "base/screen.h"
#include "base/whole_file.h"
#include "model/anim_state.h"
#include "model/frames.h"
#include "model/keyframes.h"
#include "state/backup.h"

static std::string Last_error;  // why the last save or restore failed
const char *const Keyf_none_to_save = "there is no keyframe to save";

// ---- writing ---------------------------------------------------------------------------------

namespace {

struct Out {
  FILE *fp;
  bool ok = true;
  const char *why = nullptr;  // set when the state itself cannot be written
  void i(int v) { ok = ok && bkup_put_int(fp, v); }
  void f(float v) { ok = ok && bkup_put_float(fp, v); }
  void fs(const float *v, int n) { ok = ok && bkup_put_floats(fp, v, n); }
  void handle(bool present) { i(present ? 1 : 0); }
  void bytes(const void *p, size_t n) { ok = ok && fwrite(p, 1, n, fp) == n; }
};

void put_settings(Out &o, const Animation_attr_rec &a) {
  o.i(a.current_keyframe);
  o.i(a.keyframe_slots);
  o.i(a.keyframes_defined);
  o.i(a.global_iso);
  o.i(a.global_clp);
  o.bytes(a.file_prefix, sizeof a.file_prefix);
  o.fs(a.screen, KEYF_SCREEN_WORDS);
  o.fs(a.global, ANIM_GLOBAL_WORDS);
  o.fs(a.recorder, KEYF_RECORDER_WORDS);
  o.fs(a.visenv, KEYF_VISENV_WORDS);
}

void put_keyframe(Out &o, const Keyframe_rec &k) {
  static const char pad[2] = {0, 0};
  o.i(k.hold);
  o.i(k.between_frames);
  o.bytes(k.commands, sizeof k.commands);
  o.bytes(pad, sizeof pad);
  for (int v = 0; v < KEYF_VIEWPORTS; v++) o.handle(true);
}

void put_plane(Out &o, const Keyframe_plane_rec &p) {
  o.fs(&p.corner[0][0], 12);
  o.fs(p.coefficients, 4);
}

void put_iso_head(Out &o, const Keyframe_iso_list_rec &l) {
  o.i(l.count);
  o.i(l.capacity);
  for (int h = 0; h < 8; h++) o.handle(l.capacity != 0);
}

void put_iso_arrays(Out &o, const Keyframe_iso_list_rec &l) {
  if (l.capacity == 0) return;
  for (int v : l.iso_part_num) o.i(v);
  for (const std::vector<float> *a : {&l.iso_ref_frame, &l.iso_type, &l.iso_var_num, &l.iso_x_comp,
                                      &l.iso_y_comp, &l.iso_z_comp, &l.iso_value})
    o.fs(a->data(), (int)a->size());
}

void put_clip_arrays(Out &o, const Keyframe_clip_list_rec &l) {
  if (l.capacity == 0) return;
  for (int v : l.clip_part_num) o.i(v);
  for (const std::vector<float> *a : {&l.clip_type, &l.clip_grid, &l.clip_ref_frame, &l.clip_rad_angle})
    o.fs(a->data(), (int)a->size());
  for (const std::vector<Keyf_values> *a : {&l.clip_c1, &l.clip_c2, &l.clip_c3, &l.clip_c4})
    for (const Keyf_values &row : *a) o.fs(row.data(), 3);
}

void put_view(Out &o, const Keyframe_view_rec &v) {
  o.fs(v.look_at, 3);
  o.fs(v.look_from, 3);
  o.fs(v.view_matrix, 16);
  o.fs(v.rotation, 16);
  o.fs(v.translation, 16);
  o.fs(v.scale, 16);
  o.i(v.change_count);
  o.i(v.change_capacity);
  for (int h = 0; h < 4; h++) o.handle(v.change_capacity != 0);
  o.i(v.frame_count);
  for (int h = 0; h < 5; h++) o.handle(v.frame_count > 0);
  const int n = v.change_count;
  o.i(n > 0 ? 1 : 0);
  if (n > 0) {
    for (int k = 0; k <= n; k++) o.i(v.change_kind[(size_t)k]);
    for (int k = 0; k <= n; k++) o.fs(v.Valsav[(size_t)k].data(), 3);
    for (int k = 0; k <= n; k++) o.i(v.change_frame_count[(size_t)k]);
    for (int k = 0; k <= n; k++) o.handle(v.change_frame_count[(size_t)k] > 0);
    for (int k = 0; k <= n; k++) {
      const int m = v.change_frame_count[(size_t)k];
      o.i(m > 0 ? 1 : 0);
      for (int j = 0; j < m; j++) o.i(v.change_frames[(size_t)k][(size_t)j]);
    }
  }
  o.i(v.frame_count > 0 ? 1 : 0);
  if (v.frame_count > 0) {
    for (int k = 0; k < v.frame_count; k++) o.i(v.frame_numbers[(size_t)k]);
    for (int k = 0; k < v.frame_count; k++) {
      o.fs(v.frame_rotation[(size_t)k].data(), 16);
      o.fs(v.frame_translation[(size_t)k].data(), 16);
      o.fs(v.frame_scale[(size_t)k].data(), 16);
      o.fs(v.frame_combined[(size_t)k].data(), 16);
    }
  }
}

void put_views(Out &o, const Keyframe_rec &k) {
  for (const Keyframe_view_rec &v : k.Vkey) put_view(o, v);
}

// True when the arrays of v are as long as its counts say.
bool view_whole(const Keyframe_view_rec &v) {
  const size_t n = v.change_count > 0 ? (size_t)v.change_count + 1 : 0, m = (size_t)v.frame_count;
  if (v.change_kind.size() < n || v.Valsav.size() < n || v.change_frame_count.size() < n ||
      v.change_frames.size() < n || v.frame_numbers.size() < m || v.frame_rotation.size() < m ||
      v.frame_translation.size() < m || v.frame_scale.size() < m || v.frame_combined.size() < m)
    return false;
  for (size_t k = 0; k < n; k++)
    if (v.change_frame_count[k] < 0 || v.change_frames[k].size() < (size_t)v.change_frame_count[k])
      return false;
  return true;
}

// True when slot s's lists and views hold what their counts say.
bool slot_whole(const Keyframe_slot_rec &s) {
  const Keyframe_iso_list_rec &i = s.iso;
  const Keyframe_clip_list_rec &c = s.clip;
  if (i.capacity < 0 || c.capacity < 0) return false;
  const size_t ci = (size_t)i.capacity, cc = (size_t)c.capacity;
  bool whole = i.iso_part_num.size() == ci && c.clip_part_num.size() == cc;
  for (const std::vector<float> *a : {&i.iso_ref_frame, &i.iso_type, &i.iso_var_num, &i.iso_x_comp,
                                      &i.iso_y_comp, &i.iso_z_comp, &i.iso_value})
    whole = whole && a->size() == ci;
  for (const std::vector<float> *a : {&c.clip_type, &c.clip_grid, &c.clip_ref_frame, &c.clip_rad_angle})
    whole = whole && a->size() == cc;
  for (const std::vector<Keyf_values> *a : {&c.clip_c1, &c.clip_c2, &c.clip_c3, &c.clip_c4})
    whole = whole && a->size() == cc;
  for (const Keyframe_view_rec &v : s.key.Vkey) whole = whole && view_whole(v);
  return whole;
}

// The slots 0..keyframes_defined, each in the file's or the section's order.
// A list whose arrays do not match their counts is not written (o fails).
void put_slots(Out &o, bool section) {
  const int defined = Animation_attr.keyframes_defined;
  if (defined >= (int)Keyframes.size() && defined > 0) o.ok = false;
  for (int s = 0; s <= defined && o.ok && defined > 0; s++)
    if (!slot_whole(Keyframes[(size_t)s])) o.ok = false;
  if (!o.ok) {
    o.why = "the keyframe list does not match its counts";
    return;
  }
  o.i(defined >= 1 ? 1 : 0);
  if (defined < 1) return;
  for (int s = 0; s <= defined && o.ok; s++) {
    const Keyframe_slot_rec &slot = Keyframes[(size_t)s];
    if (section) {
      put_plane(o, slot.plane);
      put_iso_head(o, slot.iso);
      put_iso_arrays(o, slot.iso);
      o.i(slot.clip.count);
      o.i(slot.clip.capacity);
      put_clip_arrays(o, slot.clip);
      put_keyframe(o, slot.key);
    } else {
      put_keyframe(o, slot.key);
      put_plane(o, slot.plane);
      put_iso_head(o, slot.iso);
      o.i(slot.clip.count);
      o.i(slot.clip.capacity);
      for (int h = 0; h < 9; h++) o.handle(slot.clip.capacity != 0);
      put_clip_arrays(o, slot.clip);
    }
    put_views(o, slot.key);
  }
}

// ---- reading ---------------------------------------------------------------------------------

// A body being read: every count is checked against what is left of the
// file before anything is allocated for it.  The first failure is kept.
struct In {
  FILE *fp;
  long left;              // bytes from the position to the end of the file
  std::string why;        // "" while all is well
  int saved_errno = 0;    // errno of a failed read

  bool ok() const { return why.empty(); }
  void fail(const char *fmt, ...) __attribute__((format(printf, 2, 3))) {
    if (!ok()) return;
    char text[200];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(text, sizeof text, fmt, ap);
    va_end(ap);
    why = text;
  }
  // True when n more bytes are there to read.
  bool has(long long n) {
    if (!ok()) return false;
    if (n < 0 || n > left) {
      fail("the file ends before the data it announces");
      return false;
    }
    return true;
  }
  void take(long n) { left -= n; }
  // One word through get (bkup_get_int or bkup_get_float); 0 once failed.
  template <typename T>
  T word(bool (*get)(FILE *, T *)) {
    T v = 0;
    if (!has(4)) return 0;
    if (!get(fp, &v)) return short_read(), (T)0;
    take(4);
    return v;
  }
  int i() { return word(bkup_get_int); }
  float f() { return word(bkup_get_float); }
  void fs(float *v, int n) {
    if (!has(4LL * n)) return;
    if (!bkup_get_floats(fp, v, n)) return short_read();
    take(4L * n);
  }
  void bytes(void *p, size_t n) {
    if (!has((long long)n)) return;
    if (fread(p, 1, n, fp) != n) return short_read();
    take((long)n);
  }
  void short_read() {
    saved_errno = errno;
    fail("a read fell short");
  }
};

// Bytes from fp's position to the end of its file.
long bytes_left(FILE *fp) {
  struct stat st;
  long pos = ftell(fp);
  if (pos < 0 || fstat(fileno(fp), &st) != 0 || st.st_size < pos) return 0;
  return (long)(st.st_size - pos);
}

bool terminated(const char *text, size_t size) { return memchr(text, 0, size) != nullptr; }

void get_settings(In &in, Animation_attr_rec *a) {
  a->current_keyframe = in.i();
  a->keyframe_slots = in.i();
  a->keyframes_defined = in.i();
  a->global_iso = in.i();
  a->global_clp = in.i();
  in.bytes(a->file_prefix, sizeof a->file_prefix);
  in.fs(a->screen, KEYF_SCREEN_WORDS);
  in.fs(a->global, ANIM_GLOBAL_WORDS);
  in.fs(a->recorder, KEYF_RECORDER_WORDS);
  in.fs(a->visenv, KEYF_VISENV_WORDS);
  if (in.ok() && !terminated(a->file_prefix, sizeof a->file_prefix))
    in.fail("the file prefix has no end");
}

// The counters of a and the keyframes flag agree with each other and with
// the limits of the list; the slot count is set to what the restore makes.
void check_counters(In &in, Animation_attr_rec *a, int flag) {
  if (!in.ok()) return;
  const int defined = a->keyframes_defined, current = a->current_keyframe;
  if (flag != 0 && flag != 1)
    in.fail("the keyframes flag is %d", flag);
  else if (defined < 0 || (flag == 1) != (defined >= 1))
    in.fail("%d keyframes do not go with the keyframes flag %d", defined, flag);
  else if (current < 0 || current > defined)
    in.fail("the current keyframe %d is not one of the %d keyframes", current, defined);
  else if (flag == 1 && (a->keyframe_slots <= defined || a->keyframe_slots > KEYF_SLOTS_MAX))
    in.fail("%d slots cannot hold %d keyframes", a->keyframe_slots, defined);
  else if (flag == 1 && a->global[ANIM_KEYFRAMING] != 1.0f)
    in.fail("keyframes are stored with keyframing off");
  if (flag == 0) a->keyframe_slots = 0;
}

void get_keyframe(In &in, Keyframe_rec *k) {
  char pad[2];
  int handles[KEYF_VIEWPORTS];
  k->hold = in.i();
  k->between_frames = in.i();
  in.bytes(k->commands, sizeof k->commands);
  in.bytes(pad, sizeof pad);
  for (int &h : handles) h = in.i();
  for (int c = 0; c < KEYF_COMMANDS && in.ok(); c++)
    if (!terminated(k->commands[c], KEYF_COMMAND_BYTES)) in.fail("a command line has no end");
}

void get_plane(In &in, Keyframe_plane_rec *p) {
  in.fs(&p->corner[0][0], 12);
  in.fs(p->coefficients, 4);
}

// A list head's count and capacity: 0 <= count <= capacity.
void check_list(In &in, int count, int capacity, const char *what) {
  if (in.ok() && (count < 0 || capacity < 0 || count > capacity))
    in.fail("the %s list counts %d of %d", what, count, capacity);
}

void get_iso_head(In &in, Keyframe_iso_list_rec *l) {
  l->count = in.i();
  l->capacity = in.i();
  for (int h = 0; h < 8; h++) in.i();
  check_list(in, l->count, l->capacity, "isosurface");
}

void get_floats(In &in, std::vector<float> *v, int n) {
  v->assign((size_t)n, 0.0f);
  in.fs(v->data(), n);
}

void get_ints(In &in, std::vector<int> *v, int n) {
  if (!in.has(4LL * n)) return;
  v->assign((size_t)n, 0);
  for (int &x : *v) x = in.i();
}

void get_rows(In &in, std::vector<Keyf_values> *v, int n) {
  if (!in.has(12LL * n)) return;
  v->assign((size_t)n, Keyf_values{});
  for (Keyf_values &row : *v) in.fs(row.data(), 3);
}

void get_iso_arrays(In &in, Keyframe_iso_list_rec *l) {
  const int c = l->capacity;
  if (c == 0 || !in.has(32LL * c)) return;
  get_ints(in, &l->iso_part_num, c);
  for (std::vector<float> *a : {&l->iso_ref_frame, &l->iso_type, &l->iso_var_num, &l->iso_x_comp,
                                &l->iso_y_comp, &l->iso_z_comp, &l->iso_value})
    get_floats(in, a, c);
}

void get_clip_arrays(In &in, Keyframe_clip_list_rec *l) {
  const int c = l->capacity;
  if (c == 0 || !in.has(68LL * c)) return;
  get_ints(in, &l->clip_part_num, c);
  for (std::vector<float> *a : {&l->clip_type, &l->clip_grid, &l->clip_ref_frame, &l->clip_rad_angle})
    get_floats(in, a, c);
  for (std::vector<Keyf_values> *a : {&l->clip_c1, &l->clip_c2, &l->clip_c3, &l->clip_c4})
    get_rows(in, a, c);
}

void get_matrices(In &in, std::vector<Keyf_matrix> *v, size_t k) {
  in.fs((*v)[k].data(), 16);
}

void get_view(In &in, Keyframe_view_rec *v) {
  in.fs(v->look_at, 3);
  in.fs(v->look_from, 3);
  in.fs(v->view_matrix, 16);
  in.fs(v->rotation, 16);
  in.fs(v->translation, 16);
  in.fs(v->scale, 16);
  v->change_count = in.i();
  v->change_capacity = in.i();
  for (int h = 0; h < 4; h++) in.i();
  v->frame_count = in.i();
  for (int h = 0; h < 5; h++) in.i();
  const int n = v->change_count, flag = in.i();
  if (!in.ok()) return;
  if (n < 0 || v->change_capacity < 0 || (n > 0 && n >= v->change_capacity) ||
      flag != (n > 0 ? 1 : 0))
    return in.fail("a view record counts %d changes of %d with the changes flag %d", n,
                   v->change_capacity, flag);
  if (n > 0) {
    const int entries = n + 1;
    if (!in.has(28LL * entries)) return;
    get_ints(in, &v->change_kind, entries);
    get_rows(in, &v->Valsav, entries);
    get_ints(in, &v->change_frame_count, entries);
    for (int k = 0; k < entries; k++) in.i();
    v->change_frames.assign((size_t)entries, std::vector<int>());
    for (int k = 0; k < entries && in.ok(); k++) {
      const int m = v->change_frame_count[(size_t)k], has = in.i();
      if (in.ok() && (m < 0 || m > MAX_FRAMES || has != (m > 0 ? 1 : 0)))
        return in.fail("change %d moves %d frames with the flag %d", k, m, has);
      if (m > 0) get_ints(in, &v->change_frames[(size_t)k], m);
    }
  }
  const int m = v->frame_count, frames = in.i();
  if (!in.ok()) return;
  if (m < 0 || m > MAX_FRAMES || frames != (m > 0 ? 1 : 0))
    return in.fail("a view record holds %d frames with the flag %d", m, frames);
  if (m == 0 || !in.has(260LL * m)) return;
  get_ints(in, &v->frame_numbers, m);
  for (std::vector<Keyf_matrix> *a :
       {&v->frame_rotation, &v->frame_translation, &v->frame_scale, &v->frame_combined})
    a->assign((size_t)m, Keyf_matrix{});
  for (size_t k = 0; k < (size_t)m && in.ok(); k++) {
    get_matrices(in, &v->frame_rotation, k);
    get_matrices(in, &v->frame_translation, k);
    get_matrices(in, &v->frame_scale, k);
    get_matrices(in, &v->frame_combined, k);
  }
}

void get_views(In &in, Keyframe_rec *k) {
  for (Keyframe_view_rec &v : k->Vkey)
    if (in.ok()) get_view(in, &v);
}

// Reads the keyframes flag and the slots 0..keyframes_defined into list, in
// the file's order (file version `version`) or the section's (section).
void get_slots(In &in, Animation_attr_rec *a, Keyframe_list *list, bool section, int version) {
  const int flag = in.i();
  check_counters(in, a, flag);
  if (!in.ok() || flag == 0) return;
  list->resize((size_t)a->keyframe_slots);
  for (Keyframe_slot_rec &slot : *list) keyframe_slot_clear(&slot, 0);
  for (int s = 0; s <= a->keyframes_defined && in.ok(); s++) {
    Keyframe_slot_rec &slot = (*list)[(size_t)s];
    if (section) {
      get_plane(in, &slot.plane);
      get_iso_head(in, &slot.iso);
      get_iso_arrays(in, &slot.iso);
      slot.clip.count = in.i();
      slot.clip.capacity = in.i();
      check_list(in, slot.clip.count, slot.clip.capacity, "clip");
      get_clip_arrays(in, &slot.clip);
      get_keyframe(in, &slot.key);
    } else {
      get_keyframe(in, &slot.key);
      get_plane(in, &slot.plane);
      if (version >= 7) {
        get_iso_head(in, &slot.iso);
        slot.clip.count = in.i();
        slot.clip.capacity = in.i();
        for (int h = 0; h < 9; h++) in.i();
        check_list(in, slot.clip.count, slot.clip.capacity, "clip");
        if (version >= 8) get_clip_arrays(in, &slot.clip);
      }
      // The file holds no isosurface arrays, and a version 7 file no clip arrays.
      slot.iso = Keyframe_iso_list_rec{};
      if (version < 8) slot.clip = Keyframe_clip_list_rec{};
    }
    get_views(in, &slot.key);
  }
}

// Runs read; memory running out fails the body being read.
template <typename Read>
void guarded(In &in, Read read) {
  try {
    read();
  } catch (const std::bad_alloc &) {
    report_alloc_failure(__LINE__, __FILE__, " ");
    in.fail("memory ran out");
  }
}

// Reports a failed restore of `routine` on standard error and keeps it.
int failed(const char *routine, const char *name, const In &in) {
  Last_error = std::string(routine) + " " + (name ? std::string(name) + ": " : std::string()) +
               in.why + (in.saved_errno ? std::string(" (") + strerror(in.saved_errno) + ")" : "");
  fprintf(stderr, "%s\n", Last_error.c_str());
  return -1;
}

int failed_write(const char *routine, const char *name, const char *why = nullptr) {
  const int e = why ? 0 : errno;
  Last_error = std::string(routine) + " " + (name ? std::string(name) + ": " : std::string()) +
               (why ? why : "the write fell short") + (e ? std::string(" (") + strerror(e) + ")" : "");
  fprintf(stderr, "%s\n", Last_error.c_str());
  return -1;
}

// ---- the keyframe file -----------------------------------------------------------------------

int save_file(const char *name) {
  static const char *const me = "animate_save_restore:";
  // A keyframe file holds keyframes: without one there is nothing to save,
  // and a file that holds none is refused by the restore.
  if (Animation_attr.keyframes_defined < 1) return failed_write(me, name, Keyf_none_to_save);
  Whole_file w;
  FILE *fp = whole_file_open(&w, name) == 0 ? whole_file_stream(&w) : nullptr;
  if (!fp) {
    Last_error = std::string(me) + " " + name + ": " +
                 (w.why.empty() ? std::string(strerror(errno)) : w.why);
    return -1;
  }
  Out o{fp};
  o.i(KEYF_FILE_VERSION);
  o.i(Keyf_reserved_word);
  put_settings(o, Animation_attr);
  put_slots(o, false);
  int result = 1;
  if (!o.ok) result = failed_write(me, name, o.why);
  if (result == 1 && whole_file_commit(&w) != 0) result = failed_write(me, name);
  return result;  // an uncommitted file is removed with w
}

// Reads and checks the keyframe file name whole; installs it unless
// check_only.
int restore_file(const char *name, bool check_only) {
  static const char *const me = "animate_save_restore:";
  // A FIFO, device or directory is refused without waiting on it.
  std::string why;
  FILE *fp = read_stream_open(name, &why);
  if (!fp) {
    Last_error = std::string(me) + " " + why;
    return -1;
  }
  In in{fp, bytes_left(fp), ""};
  Animation_attr_rec attr = Animation_attr;
  Keyframe_list list;
  int reserved = 0;
  guarded(in, [&] {
    const int version = in.i();
    reserved = in.i();
    get_settings(in, &attr);
    get_slots(in, &attr, &list, false, version);
    // Any version reads, but a file without a keyframe is no keyframe file
    // (a file of zeros reads as one with every count 0), and one that goes
    // on past its last keyframe is not one this program wrote.
    if (in.ok() && attr.keyframes_defined < 1) in.fail("the file holds no keyframe");
    if (in.ok() && in.left != 0) in.fail("the file goes on past its last keyframe");
  });
  fclose(fp);
  if (!in.ok()) return failed(me, name, in);
  if (check_only) return 1;
  keyframe_list_install(&list, attr);
  Keyf_reserved_word = reserved;
  Animon = Animation_attr.global[ANIM_KEYFRAMING] == 1.0f ? 1 : 0;
  return 1;
}

// ---- the archive section ---------------------------------------------------------------------

int save_section(FILE *fp) {
  Out o{fp};
  float factor = 1.0f;
  int offscreen = 0;
  de_saturate_factor(&factor, 0);
  anim_render_offscreen(&offscreen, 0);
  o.f(KEYF_SECTION_VERSION);
  o.i(offscreen);
  o.i(Keyf_use_interactive_parts);
  o.i(Keyf_reserved_word);
  o.f(factor);
  put_settings(o, Animation_attr);
  put_slots(o, true);
  return o.ok ? 1 : failed_write("animate_bkup:", nullptr, o.why);
}

int restore_section(FILE *fp) {
  In in{fp, bytes_left(fp), ""};
  Animation_attr_rec attr = Animation_attr;
  Keyframe_list list;
  int offscreen = 0, interactive = 0, reserved = 0;
  float factor = 1.0f;
  guarded(in, [&] {
    in.f();  // the version: every one reads alike
    offscreen = in.i();
    interactive = in.i();
    reserved = in.i();
    factor = in.f();
    get_settings(in, &attr);
    get_slots(in, &attr, &list, true, KEYF_FILE_VERSION);
  });
  if (!in.ok()) return failed("animate_bkup:", nullptr, in);
  anim_render_offscreen(&offscreen, 1);
  Keyf_use_interactive_parts = interactive;
  Keyf_reserved_word = reserved;
  de_saturate_factor(&factor, 1);
  keyframe_list_install(&list, attr);
  return 1;
}

}  // namespace

int animate_save_restore(const char *name, int mode) {
  if (mode != 0 && mode != 1) return 1;
  Last_error.clear();
  if (!name || !name[0]) {
    Last_error = "animate_save_restore: no file name";
    return -1;
  }
  return mode == 1 ? save_file(name) : restore_file(name, false);
}

int keyframe_file_check(const char *name) {
  Last_error.clear();
  if (!name || !name[0]) return -1;
  return restore_file(name, true);
}

const char *animate_save_restore_error() { return Last_error.c_str(); }

int animate_bkup(FILE *fp, int mode) {
  switch (mode) {
    case BKUP_SAVE:
    case BKUP_SCENARIO_SAVE:
      return fp ? save_section(fp) : -1;
    case BKUP_RESTORE:
    case BKUP_SCENARIO_READ:
      return fp ? restore_section(fp) : -1;
    case BKUP_RESET: {
      float global[ANIM_GLOBAL_WORDS];
      get_global_animation_attributes(global);
      global[ANIM_KEYFRAMING] = 0.0f;
      set_global_animation_attributes(global);
      return 1;
    }
    default:
      return 1;
  }
}
