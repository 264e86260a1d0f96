// The keyframe animation's settings and keyframe list (see keyframes.h).
// Owns Animation_attr, the loose values beside it and Keyframes.  The
// accessors below are the only writers, apart from the restores, which build
// a list aside and hand it over whole through keyframe_list_install.
#include "model/keyframes.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "base/screen.h"
#include "client/cases.h"
#include "model/anim_state.h"
#include "model/case_files.h"
#include "model/part_table.h"
#include "model/viewports.h"

// The defaults of animation_extra_init, in place from the start.
Animation_attr_rec Animation_attr = {0, 0, 0, 0, 0, "", {0, 0, 639, 0, 479},
                                     {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1}, {0, 1},
                                     {1, 0, 0, 0, 0, 1, 1, 1}};
int Keyf_use_interactive_parts = 0;
int Keyf_render_offscreen = 0;
int Keyf_reserved_word = 0;
Keyframe_list Keyframes;
int (*Keyf_clip_part_num)(int kind) = nullptr;

static int Animation_transient = 0;  // 1 while a run steps through transient data
static int Surface_warning_given = 0;  // 1 after the non-interactive surface warning

// ---- slots -----------------------------------------------------------------------------------

void keyframe_slot_clear(Keyframe_slot_rec *slot, int fresh) {
  // A non-zero fresh gives the timing of a new keyframe. grow_list passes 0, and
  // set_keyframe_number fills in the timing once a slot is first used as a keyframe.
  Keyframe_rec &k = slot->key;
  k.hold = fresh ? KEYF_NEW_HOLD : 0;
  k.between_frames = fresh ? KEYF_NEW_BETWEEN : 0;
  memset(k.commands, 0, sizeof k.commands);
  for (Keyframe_view_rec &v : k.Vkey) v = Keyframe_view_rec{};
  slot->plane = Keyframe_plane_rec{};
  slot->iso = Keyframe_iso_list_rec{};
  slot->clip = Keyframe_clip_list_rec{};
}

// Grows the list to n slots, each new one zero-filled; false (list as
// before) when memory runs out, reported with label.
static bool grow_list(Keyframe_list *list, int n, const char *label) {
  try {
    size_t old = list->size();
    // Growing may move every slot, so a Keyframe_rec pointer taken before this call must not be
    // used after it.
    list->resize((size_t)n);
    // Only the added slots are cleared; the keyframes already recorded keep their contents.
    for (size_t i = old; i < list->size(); i++) keyframe_slot_clear(&(*list)[i], 0);
    return true;
  } catch (const std::bad_alloc &) {
    report_alloc_failure(__LINE__, __FILE__, label);
    return false;
  }
}

static void discard_list() {
  // Swapping with an empty temporary gives the memory back, which clear() need not do.
  Keyframe_list().swap(Keyframes);
}

// Keyframing switched from `was` to the stored value: a list starts when it
// goes from 0.0 to 1.0 and goes whenever it is anything but 1.0.
static void keyframing_switched(float was, const char *routine) {
  Animation_attr_rec &a = Animation_attr;
  if (a.global[ANIM_KEYFRAMING] == 1.0f) {
    Animon = 1;
    // Storing 1.0 over 1.0 keeps the current list, so settings can be written again during
    // keyframing without losing keyframes.
    if (was == 0.0f) {
      char label[96];
      snprintf(label, sizeof label, "%s - Key", routine);
      discard_list();
      // The single slot is slot 0, which is not a numbered keyframe: numbers start at 1, so
      // defining the first keyframe makes the list grow.
      a.keyframe_slots = grow_list(&Keyframes, 1, label) ? 1 : 0;
    }
    return;
  }
  Animon = 0;
  discard_list();
  // These counts describe the contents of Keyframes, so they have to go to 0 together with the
  // list.
  a.current_keyframe = a.keyframe_slots = a.keyframes_defined = 0;
  // The new settings are stored before this runs, so a run range passed in along with keyframing
  // off ends up as 0 too.
  a.global[ANIM_RUN_FROM] = a.global[ANIM_RUN_TO] = 0.0f;
}

// Takes over the caller's slots by swapping instead of copying them, then frees the previous
// keyframes, which the swap left in *list. The slot count comes from the list itself, whatever
// attr says; keyframes_defined is taken from attr as it is. Animon is not changed here.
void keyframe_list_install(Keyframe_list *list, const Animation_attr_rec &attr) {
  Keyframes.swap(*list);
  Keyframe_list().swap(*list);
  Animation_attr = attr;
  Animation_attr.keyframe_slots = (int)Keyframes.size();
}

// ---- settings --------------------------------------------------------------------------------

// 1 when some active case's geometry changes over time (the first match decides).
static int geometry_changes() {
  // An inactive case slot is skipped even if its Geom_change still holds 2.
  for (int c = 0; c < MAX_CASES; c++)
    if (Case_info[c].active && Geom_change[c] == 2) return 1;
  return 0;
}

int get_screen_attributes(float out[KEYF_SCREEN_WORDS]) {
  // The array parameter is really a pointer, so the size is taken from the stored array; the
  // caller's buffer must have room for all KEYF_SCREEN_WORDS values.
  memcpy(out, Animation_attr.screen, sizeof Animation_attr.screen);
  return 1;
}
int set_screen_attributes(const float in[KEYF_SCREEN_WORDS]) {
  memcpy(Animation_attr.screen, in, sizeof Animation_attr.screen);
  return 1;
}
// index is not checked in the single-value accessors, so callers must keep it within the array
// concerned.
void get_single_screen_attribute(float *out, int index) { *out = Animation_attr.screen[index]; }
void set_single_screen_attribute(float value, int index) { Animation_attr.screen[index] = value; }

void get_global_animation_attributes(float out[ANIM_GLOBAL_WORDS]) {
  memcpy(out, Animation_attr.global, sizeof Animation_attr.global);
  // Only the returned copy is overridden; the stored settings stay as they were set.
  if (geometry_changes()) out[ANIM_SPECIFY_STEP_BY] = out[ANIM_SPECIFY_TIME_AS] = 1.0f;
}

void set_global_animation_attributes(float in[ANIM_GLOBAL_WORDS]) {
  if (geometry_changes()) {
    // This writes into the caller's own array, so after the call it holds the adjusted values that
    // were stored.
    in[ANIM_SPECIFY_STEP_BY] = in[ANIM_SPECIFY_TIME_AS] = 1.0f;
    in[ANIM_STEP_BY] = (float)our_rint(in[ANIM_STEP_BY]);
  }
  // The old value has to be read before the copy overwrites it, because keyframing_switched needs
  // it to recognise a change from 0.0 to 1.0.
  const float was = Animation_attr.global[ANIM_KEYFRAMING];
  memcpy(Animation_attr.global, in, sizeof Animation_attr.global);
  keyframing_switched(was, "set_global_animation_attributes");
}

void get_single_global_animation_attribute(float *out, int index) {
  *out = Animation_attr.global[index];
}

void set_single_global_animation_attribute(float value, int index) {
  const float was = Animation_attr.global[ANIM_KEYFRAMING];
  Animation_attr.global[index] = value;
  // Storing any other word must not reach keyframing_switched, which would discard the list and
  // clear the run range whenever keyframing is off.
  if (index == ANIM_KEYFRAMING) keyframing_switched(was, "set_single_global_animation_attributes");
}

// Copies prefix into file_prefix; false (nothing stored) when it does not fit.
static bool store_prefix(const char *prefix, const char *routine) {
  // A null prefix counts as an empty one and so clears the stored prefix.
  if (!prefix) prefix = "";
  if (strlen(prefix) >= KEYF_PREFIX_BYTES) {
    fprintf(stderr, "E> %s: a file prefix of more than %d characters is refused.\n", routine,
            KEYF_PREFIX_BYTES - 1);
    return false;
  }
  snprintf(Animation_attr.file_prefix, sizeof Animation_attr.file_prefix, "%s", prefix);
  return true;
}

void get_recorder_attributes(float out[KEYF_RECORDER_WORDS], char prefix[KEYF_PREFIX_BYTES]) {
  memcpy(prefix, Animation_attr.file_prefix, KEYF_PREFIX_BYTES);
  memcpy(out, Animation_attr.recorder, sizeof Animation_attr.recorder);
}

int set_recorder_attributes(const float in[KEYF_RECORDER_WORDS], const char *prefix) {
  // The prefix is checked first, so a refused one leaves the recorder settings unchanged as well.
  if (!store_prefix(prefix, "set_recorder_attributes")) return -1;
  memcpy(Animation_attr.recorder, in, sizeof Animation_attr.recorder);
  return 1;
}

void get_single_recorder_attribute(float *out, int index, char prefix[KEYF_PREFIX_BYTES]) {
  *out = Animation_attr.recorder[index];
  // The caller's prefix buffer is written only when the record switch is asked for and is on;
  // otherwise it keeps its old contents.
  if (index == KEYF_RECORD && *out == 1.0f)
    memcpy(prefix, Animation_attr.file_prefix, KEYF_PREFIX_BYTES);
}

int set_single_recorder_attribute(float value, int index, const char *prefix) {
  // The prefix matters only when recording is being switched on. In other calls the && stops
  // before store_prefix, and the stored prefix stays.
  if (index == KEYF_RECORD && value == 1.0f &&
      !store_prefix(prefix, "set_single_recorder_attribute"))
    return -1;
  Animation_attr.recorder[index] = value;
  return 1;
}

int get_global_iso() { return Animation_attr.global_iso; }
void set_global_iso(int value) { Animation_attr.global_iso = value; }
int get_global_clp() { return Animation_attr.global_clp; }
void set_global_clp(int value) { Animation_attr.global_clp = value; }

void get_visenv_attributes(float out[KEYF_VISENV_WORDS]) {
  memcpy(out, Animation_attr.visenv, sizeof Animation_attr.visenv);
}
void set_visenv_attributes(const float in[KEYF_VISENV_WORDS]) {
  memcpy(Animation_attr.visenv, in, sizeof Animation_attr.visenv);
}
void get_single_visenv_attribute(float *out, int index) { *out = Animation_attr.visenv[index]; }
void set_single_visenv_attribute(float value, int index) { Animation_attr.visenv[index] = value; }

void toggle_keyframe_interactive_surface(int *value, int mode) {
  if (mode == 0)
    *value = Keyf_use_interactive_parts;
  else
    Keyf_use_interactive_parts = *value;
}

void anim_render_offscreen(int *value, int mode) {
  if (mode == 0)
    *value = Keyf_render_offscreen;
  else
    Keyf_render_offscreen = *value;
}

void animation_extra_init() {
  discard_list();
  Animation_attr_rec &a = Animation_attr;
  a.current_keyframe = a.keyframe_slots = a.keyframes_defined = 0;
  a.global_iso = a.global_clp = 0;
  memset(a.file_prefix, 0, sizeof a.file_prefix);
  static const float screen[KEYF_SCREEN_WORDS] = {0, 0, 639, 0, 479};
  memcpy(a.screen, screen, sizeof a.screen);
  // This also zeroes the keyframing switch, which agrees with the list having been discarded
  // above.
  memset(a.global, 0, sizeof a.global);
  a.global[ANIM_STEP_BY] = a.global[ANIM_SPECIFY_TIME_AS] = a.global[ANIM_STEP_SIMTIME] = 1.0f;
  a.recorder[KEYF_RECORD] = 0.0f;
  a.recorder[KEYF_FILE_NUMBER] = 1.0f;
  static const float visenv[KEYF_VISENV_WORDS] = {1, 0, 0, 0, 0, 1, 1, 1};
  memcpy(a.visenv, visenv, sizeof a.visenv);
}

// ---- the list --------------------------------------------------------------------------------

int set_keyframe_number(int number) {
  Animation_attr_rec &a = Animation_attr;
  // Number 0 asks for the keyframe after the current one: with keyframe 3 current it selects 4.
  if (number == 0) number = a.current_keyframe + 1;
  // The upper limit is the last index there would be after one growth step, so a single grow_list
  // call is enough for any number that passes.
  if (number < 1 || number >= a.keyframe_slots + KEYF_SLOTS_GROWTH) return -1;
  // Slot 0 counts towards keyframe_slots, so keyframe n needs at least n + 1 slots. With 1 slot,
  // number 1 already makes the list grow.
  if (number >= a.keyframe_slots) {
    const int slots = a.keyframe_slots + KEYF_SLOTS_GROWTH;
    if (slots > KEYF_SLOTS_MAX) {
      fprintf(stderr, "E> set_keyframe_number: a keyframe list holds at most %d slots.\n",
              KEYF_SLOTS_MAX);
      return -1;
    }
    // A failed growth returns before current_keyframe changes, so the earlier selection stays in
    // force.
    if (!grow_list(&Keyframes, slots, "set_keyframe_number - Key")) return -1;
    a.keyframe_slots = slots;
  }
  a.current_keyframe = number;
  // Jumping ahead also makes the numbers in between count as defined. Going from 2 defined
  // keyframes to number 5 gives only 5 the new-keyframe timing; 3 and 4 keep what their slots
  // hold, which is zeros if they were never used.
  if (a.keyframes_defined < number) {
    a.keyframes_defined = number;
    Keyframe_rec &k = Keyframes[(size_t)number].key;
    k.hold = KEYF_NEW_HOLD;
    k.between_frames = KEYF_NEW_BETWEEN;
    memset(k.commands, 0, sizeof k.commands);
  }
  return 1;
}

void get_number_of_keyframes_defined(int *out) { *out = Animation_attr.keyframes_defined; }
int set_number_of_keyframes_defined(int number) {
  // Keyframe n lives at index n, so n must be below the list size; 0 is accepted even for an empty
  // list. Lowering the count frees no slots.
  if (number < 0 || (number > 0 && number >= (int)Keyframes.size())) return -1;
  Animation_attr.keyframes_defined = number;
  return 1;
}

// The keyframe record of number, null outside 1..keyframes_defined.
static Keyframe_rec *keyframe(int number) {
  // The list size is tested separately because keyframe_list_install takes keyframes_defined from
  // its caller without comparing it with the list.
  if (number < 1 || number > Animation_attr.keyframes_defined ||
      number >= (int)Keyframes.size())
    return nullptr;
  return &Keyframes[(size_t)number].key;
}

int get_keyframe_commands(char out[KEYF_COMMANDS][KEYF_COMMAND_BYTES], int number) {
  const Keyframe_rec *k = keyframe(number);
  if (!k) return -1;
  memcpy(out, k->commands, sizeof k->commands);
  return 1;
}

int set_keyframe_commands(const char in[KEYF_COMMANDS][KEYF_COMMAND_BYTES], int number) {
  Keyframe_rec *k = keyframe(number);
  if (!k) return -1;
  // Every command is checked for a NUL before the first one is written, so a refusal changes
  // nothing and the strcpy below stays within its buffer.
  for (int i = 0; i < KEYF_COMMANDS; i++)
    if (!memchr(in[i], 0, KEYF_COMMAND_BYTES)) return -1;
  for (int i = 0; i < KEYF_COMMANDS; i++) {
    // Clearing first leaves zeros behind the new text; get_keyframe_commands hands out whole
    // buffers, which would otherwise still carry the tail of a longer old command.
    memset(k->commands[i], 0, KEYF_COMMAND_BYTES);
    strcpy(k->commands[i], in[i]);
  }
  return 1;
}

// One int field of every keyframe, or of one: `field` names hold or between_frames.
typedef int Keyframe_rec::*Keyframe_int_field;
// Keyframes count from 1 and the caller's array from 0, so keyframe 3 goes to out[2]. The array
// needs room for keyframes_defined values.
static void get_all(Keyframe_int_field field, int *out) {
  for (int i = 1; i <= Animation_attr.keyframes_defined; i++)
    out[i - 1] = keyframe(i) ? keyframe(i)->*field : 0;
}
static void set_all(Keyframe_int_field field, const int *in) {
  for (int i = 1; i <= Animation_attr.keyframes_defined; i++)
    if (keyframe(i)) keyframe(i)->*field = in[i - 1];
}
static int get_one(Keyframe_int_field field, int *out, int number) {
  const Keyframe_rec *k = keyframe(number);
  if (!k) return -1;
  *out = k->*field;
  return 1;
}
static int set_one(Keyframe_int_field field, int value, int number) {
  Keyframe_rec *k = keyframe(number);
  if (!k) return -1;
  k->*field = value;
  return 1;
}

void get_between_frames(int *out) { get_all(&Keyframe_rec::between_frames, out); }
void set_between_frames(const int *in) { set_all(&Keyframe_rec::between_frames, in); }
int get_between_frames_single(int *out, int number) {
  return get_one(&Keyframe_rec::between_frames, out, number);
}
int set_between_frames_single(int value, int number) {
  return set_one(&Keyframe_rec::between_frames, value, number);
}
void get_holds(int *out) { get_all(&Keyframe_rec::hold, out); }
void set_holds(const int *in) { set_all(&Keyframe_rec::hold, in); }
int get_hold_single(int *out, int number) { return get_one(&Keyframe_rec::hold, out, number); }
int set_hold_single(int value, int number) { return set_one(&Keyframe_rec::hold, value, number); }

// Adds change n to v: capacity grows by 10 when n reaches it; the arrays
// hold entries 0..n.  False (nothing added) when memory runs out.
static bool add_change(Keyframe_view_rec *v, int kind, const float values[3], int frame_count,
                       const int *frames) {
  // Changes are numbered from 1 and entry 0 goes unused: with 2 changes stored, n is 3 and the
  // arrays are resized to 4 entries.
  const int n = v->change_count + 1;
  try {
    const size_t len = (size_t)n + 1;
    std::vector<int> moved;
    // The frame numbers are copied into a local vector before the arrays are touched, and swapped
    // in later because a swap cannot run out of memory.
    if (frame_count > 0 && frames) moved.assign(frames, frames + frame_count);
    v->change_kind.resize(len);
    v->Valsav.resize(len);
    v->change_frame_count.resize(len);
    v->change_frames.resize(len);
    v->change_kind[(size_t)n] = kind;
    v->Valsav[(size_t)n] = {values[0], values[1], values[2]};
    v->change_frame_count[(size_t)n] = (int)moved.size();
    v->change_frames[(size_t)n].swap(moved);
  } catch (const std::bad_alloc &) {
    report_alloc_failure(__LINE__, __FILE__,
                         "animate_record_keystrokes - keyf.Vkey[Viewport_current]->Valsav");
    return false;
  }
  // The count goes up only once the whole entry is in place. After a failure some arrays may be
  // longer than others, but the extra entries lie beyond change_count.
  v->change_count = n;
  if (n >= v->change_capacity) v->change_capacity += KEYF_CHANGES_GROWTH;
  return true;
}

void animate_record_keystrokes(const float values[3], int kind, int frame_count,
                               const int *frames) {
  const int saved = Viewport_current;
  int stored_kind = kind;
  // For these kinds the stored code carries two values: the kind shifted up by
  // KEYF_CLIP_KIND_SHIFT and the part number added below it. The part number must fit in the bits
  // under the shift for the two to be separable again.
  if (kind == 9 || kind == 10 || kind == 12 || kind == 13 || kind == 14) {
    const int part = Keyf_clip_part_num ? Keyf_clip_part_num(kind) : -1;
    // Returning here needs no restore, because Viewport_current has not been changed yet.
    if (part < 0) return;
    stored_kind = part + (kind << KEYF_CLIP_KIND_SHIFT);
    // These changes are filed under viewport 0 whichever viewport is current; the last line of the
    // function puts the caller's viewport back.
    Viewport_current = 0;
  }
  const Animation_attr_rec &a = Animation_attr;
  // Absolute values keep opposite movements from cancelling: (1, -1, 0) sums to 2 and is recorded,
  // while only a change of zero in all three values counts as none.
  const double sum = fabs((double)values[0]) + fabs((double)values[1]) + fabs((double)values[2]);
  if (a.current_keyframe != 0 && Animon == 1 && kind != 0 && (float)sum != 0.0f &&
      a.current_keyframe < (int)Keyframes.size() && Viewport_current >= 0 &&
      Viewport_current < KEYF_VIEWPORTS) {
    // Only kinds 6 to 8 keep the list of frames they applied to; other kinds are stored with an
    // empty list even if the caller passes one.
    const bool frame_kind = kind >= 6 && kind <= 8;
    add_change(&Keyframes[(size_t)a.current_keyframe].key.Vkey[Viewport_current], stored_kind,
               values, frame_kind ? frame_count : 0, frame_kind ? frames : nullptr);
  }
  Viewport_current = saved;
}

// Moves entries i+1..count-1 of each array down by one.
template <typename... Arrays>
static void close_gaps(int i, int count, Arrays &...arrays) {
  // count is the number of entries before the removal. With i = 1 and count = 4, entries 2 and 3
  // move to 1 and 2, and index 3 keeps its old value because the vector is not shortened. The size
  // test covers an array that holds fewer entries than count.
  auto close = [i, count](auto &v) {
    for (int j = i; j < count - 1 && (size_t)(j + 1) < v.size(); j++) v[(size_t)j] = v[(size_t)j + 1];
  };
  (close(arrays), ...);
}

// The first index below count whose part number is p, or -1.
static int find_part(const std::vector<int> &parts, int count, int p) {
  for (int i = 0; i < count && (size_t)i < parts.size(); i++)
    if (parts[(size_t)i] == p) return i;
  return -1;
}

// Keyframes that w names: 1..keyframes_defined for -1, else w itself (0
// included) when it is not above keyframes_defined.  1 when fn removed
// something from one of them.
template <typename Fn>
static int each_named_keyframe(int w, Fn fn) {
  // With no keyframes defined nothing is visited, not even slot 0 when w is 0.
  const int defined = Animation_attr.keyframes_defined;
  if (defined <= 0) return 0;
  int first = w, last = w;
  if (w == -1)
    first = 1, last = defined;
  else if (w < 0 || w > defined)
    return 0;
  int removed = 0;
  // The |= operator does not short-circuit, so fn still runs on the remaining keyframes after one
  // has reported a removal.
  for (int k = first; k <= last && k < (int)Keyframes.size(); k++) removed |= fn(Keyframes[(size_t)k]);
  return removed;
}

// Removes part p from the list `list` of the keyframes w names; close moves
// the entries after index i down in all of the list's arrays.
template <typename List, typename Close>
static int delete_surface(int p, int w, List Keyframe_slot_rec::*list,
                          std::vector<int> List::*parts, Close close) {
  return each_named_keyframe(w, [&](Keyframe_slot_rec &s) {
    List &l = s.*list;
    // Only the first entry for the part is removed from a keyframe; a second entry with the same
    // number would stay.
    const int i = find_part(l.*parts, l.count, p);
    if (i < 0) return 0;
    // The entries must be moved before the count drops, since close works with the old count.
    close(l, i);
    l.count--;
    return 1;
  });
}

int iso_key_frame_delete_surface(int p, int w) {
  return delete_surface(p, w, &Keyframe_slot_rec::iso, &Keyframe_iso_list_rec::iso_part_num,
                        [](Keyframe_iso_list_rec &l, int i) {
                          // These arrays describe one surface per index, so all of them have to
                          // shift together. An array left out would pair the later surfaces with
                          // their neighbours' values.
                          close_gaps(i, l.count, l.iso_part_num, l.iso_ref_frame, l.iso_type,
                                     l.iso_var_num, l.iso_x_comp, l.iso_y_comp, l.iso_z_comp,
                                     l.iso_value);
                        });
}

int clip_key_frame_delete_surface(int p, int w) {
  return delete_surface(p, w, &Keyframe_slot_rec::clip, &Keyframe_clip_list_rec::clip_part_num,
                        [](Keyframe_clip_list_rec &l, int i) {
                          close_gaps(i, l.count, l.clip_part_num, l.clip_type, l.clip_grid,
                                     l.clip_ref_frame, l.clip_rad_angle, l.clip_c1, l.clip_c2,
                                     l.clip_c3, l.clip_c4);
                        });
}

void check_interactive_surface_keyframe_ani(int mode) {
  // Mode 1 re-arms the warning. Mode 0 prints it at most once until then, and only while
  // keyframing is on and a keyframe is current.
  if (mode == 1) {
    Surface_warning_given = 0;
    return;
  }
  if (mode != 0 || Surface_warning_given || Animon != 1 || Animation_attr.current_keyframe == 0)
    return;
  Surface_warning_given = 1;
  caddtxt("\n");
  caddtxt("WARNING: A clip plane or iso surface change can not be part of the \n"
          "keyframe animation unless it is modified in interactive mode.\n");
}

int is_animation_transient() { return Animation_transient; }
void animation_is_transient() { Animation_transient = 1; }
void animation_is_not_transient() { Animation_transient = 0; }
