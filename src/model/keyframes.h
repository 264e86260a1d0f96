// The keyframe animation's data: the settings record with the loose values
// beside it, and the keyframe list with its records.  The record and the
// list live here, below the drawing and data folders, because the data
// loading sets the time range of a run and the view tools add their changes
// to the current keyframe; capture, playback, the keyframe file and the
// archive section (src/anim) fill and read them.
//
// Keyframes are numbered 1 to keyframes_defined; every slot of the list,
// element 0 included, holds the four per-keyframe elements and 16 view
// records.  The list exists while keyframing is on (slot 0 and no keyframe
// at first) or after a restore that brought keyframes; Keyframes.size()
// always equals Animation_attr.keyframe_slots.
#pragma once

#include <array>
#include <vector>

// ---- limits ------------------------------------------------------------------------------
#define KEYF_VIEWPORTS 16          // view records per keyframe, one per viewport slot
#define KEYF_COMMANDS 5            // command lines per keyframe
#define KEYF_COMMAND_BYTES 326     // one command line with its NUL
#define KEYF_PREFIX_BYTES 256      // file_prefix with its NUL
#define KEYF_SCREEN_WORDS 5        // screen attributes
#define ANIM_GLOBAL_WORDS 14       // global animation attributes
#define KEYF_RECORDER_WORDS 2      // recorder attributes
#define KEYF_VISENV_WORDS 8        // visual-environment values
#define KEYF_SLOTS_GROWTH 10       // slots added when the list grows
#define KEYF_CHANGES_GROWTH 10     // change entries added when a view record grows
#define KEYF_SLOTS_MAX 5000        // slots a list may have (the list refuses to grow past it)
#define KEYF_CLIP_KIND_SHIFT 20    // a clip motion's kind sits above the part number's 20 bits
#define KEYF_NEW_HOLD 1            // hold of a new keyframe
#define KEYF_NEW_BETWEEN 20        // sub-frames of a new keyframe

// Indices of the global animation attributes (the "anim_keyframe:" keyword ids).
enum Anim_global_word {
  ANIM_KEYFRAMING = 0,           // 1.0 = keyframing on
  ANIM_HIDDEN_LINE = 1,          // carried only
  ANIM_RUN_FROM = 2,             // first keyframe of a run
  ANIM_RUN_TO = 3,               // last keyframe of a run
  ANIM_USE_TRANSIENT_DATA = 4,   // 1 = a run moves the solution time
  ANIM_BEGIN_TIME_STEP = 5,      // range start in time steps
  ANIM_END_TIME_STEP = 6,        // range end in time steps
  ANIM_SPECIFY_STEP_BY = 7,      // 1 = a given increment per frame
  ANIM_STEP_BY = 8,              // increment per frame in time steps
  ANIM_CYCLE = 9,                // 1 = the time turns back at the end of the range
  ANIM_SPECIFY_TIME_AS = 10,     // 0 simulation time, 1 time steps
  ANIM_BEGIN_SIMTIME = 11,       // range start in simulation time
  ANIM_END_SIMTIME = 12,         // range end in simulation time
  ANIM_STEP_SIMTIME = 13,        // increment per frame in simulation time
};
// Indices of the screen attributes (the window of a run).
enum Anim_screen_word { KEYF_SCREEN_TYPE, KEYF_SCREEN_XMIN, KEYF_SCREEN_XMAX, KEYF_SCREEN_YMIN, KEYF_SCREEN_YMAX };
// Indices of the recorder attributes.
enum Anim_recorder_word { KEYF_RECORD = 0, KEYF_FILE_NUMBER = 1 };

// ---- the settings record -------------------------------------------------------------------
// Fields in the order and widths of the 392-byte settings block of the
// keyframe file and the archive section.
struct Animation_attr_rec {
  int current_keyframe;                  // keyframe receiving view changes; 0 = none
  int keyframe_slots;                    // slots of the keyframe list (0 = no list)
  int keyframes_defined;                 // keyframes 1..keyframes_defined exist
  int global_iso;                        // flag carried for its accessors
  int global_clp;                        // flag carried for its accessors
  char file_prefix[KEYF_PREFIX_BYTES];   // recorded frame files' prefix, NUL-terminated
  float screen[KEYF_SCREEN_WORDS];       // type 0..4, x_min, x_max, y_min, y_max (pixels)
  float global[ANIM_GLOBAL_WORDS];       // indexed by Anim_global_word
  float recorder[KEYF_RECORDER_WORDS];   // record (1.0 = on), file_number (0 frame code, 1 sequential)
  float visenv[KEYF_VISENV_WORDS];       // visual-environment values
};
extern Animation_attr_rec Animation_attr;

// Values kept beside the record (not in its block).
extern int Keyf_use_interactive_parts;  // 1 = a run sets surfaces from the keyframes' lists
extern int Keyf_render_offscreen;       // 1 = a run draws into an off-screen buffer
extern int Keyf_reserved_word;          // carried by the keyframe file and the archive section

// ---- the records of one keyframe -------------------------------------------------------------
typedef std::array<float, 3> Keyf_values;   // the three values of a recorded change, or a point
typedef std::array<float, 16> Keyf_matrix;  // a 4x4 matrix, row by row

// The view state of one viewport at one keyframe and the interactive view
// changes recorded after it.  change_capacity and frame_count are the
// lengths the record stands for: the change arrays hold at least the
// entries 0..change_count (entry 0 is never used) and grow with the count;
// the five frame arrays hold frame_count entries.
struct Keyframe_view_rec {
  float look_at[3];                          // viewer look-at point
  float look_from[3];                        // viewer look-from point
  float view_matrix[16];                     // viewing matrix
  float rotation[16];                        // model rotation matrix
  float translation[16];                     // model translation matrix
  float scale[16];                           // model scale matrix
  int change_count;                          // changes recorded, entries 1..change_count
  int change_capacity;                       // 0, or a multiple of 10 above change_count
  std::vector<int> change_kind;              // kind 1..10, 12, 14; clip motions part + kind << 20
  std::vector<Keyf_values> Valsav;           // the three values of each change
  std::vector<int> change_frame_count;       // frames moved by a frame change (kinds 6..8), else 0
  std::vector<std::vector<int>> change_frames;  // their frame numbers, else empty
  int frame_count;                           // local frames at capture
  std::vector<int> frame_numbers;            // their numbers in creation order
  std::vector<Keyf_matrix> frame_rotation;   // per frame, in this viewport
  std::vector<Keyf_matrix> frame_translation;
  std::vector<Keyf_matrix> frame_scale;
  std::vector<Keyf_matrix> frame_combined;
};

struct Keyframe_rec {
  int hold;                                          // times a recorder takes the keyframe's frame
  int between_frames;                                // sub-frames up to the next keyframe
  char commands[KEYF_COMMANDS][KEYF_COMMAND_BYTES];  // NUL-terminated lines run at the keyframe
  Keyframe_view_rec Vkey[KEYF_VIEWPORTS];            // one per viewport slot 0..15
};

// The plane tool at a keyframe.
struct Keyframe_plane_rec {
  float corner[4][3];      // the four corner points
  float coefficients[4];   // a, b, c, d of the plane through corners 1..3
};

// The isosurface parts of a keyframe; each array has capacity entries.
struct Keyframe_iso_list_rec {
  int count;                      // parts listed, 0..capacity
  int capacity;                   // length of the eight arrays
  std::vector<int> iso_part_num;  // part number
  std::vector<float> iso_ref_frame, iso_type, iso_var_num;  // attribute slots 0, 46, 50
  std::vector<float> iso_x_comp, iso_y_comp, iso_z_comp;    // slots 47, 48, 49
  std::vector<float> iso_value;                             // slot 52
};

// The clip parts of a keyframe; each array has capacity entries.
struct Keyframe_clip_list_rec {
  int count;                       // parts listed, 0..capacity
  int capacity;                    // length of the arrays
  std::vector<int> clip_part_num;  // part number
  std::vector<float> clip_type;    // slot 58, the tool 0..10
  std::vector<float> clip_grid;    // slot 46, 0 mesh, 1 grid
  std::vector<float> clip_ref_frame;  // slot 0
  std::vector<Keyf_values> clip_c1, clip_c2, clip_c3, clip_c4;  // tool points; c4 = c1 + c3 - c2
  std::vector<float> clip_rad_angle;  // slot 72
};

// One slot of the list: the elements the four per-keyframe arrays ("Key",
// "Ani_Clip", "Iso_Surf", "ClipSurf") hold for one keyframe number.
struct Keyframe_slot_rec {
  Keyframe_rec key;
  Keyframe_plane_rec plane;
  Keyframe_iso_list_rec iso;
  Keyframe_clip_list_rec clip;
};
typedef std::vector<Keyframe_slot_rec> Keyframe_list;
extern Keyframe_list Keyframes;  // Animation_attr.keyframe_slots slots

// A zero-filled slot with no arrays; `fresh` gives it the defaults of a new
// keyframe (hold 1, 20 sub-frames, empty commands).
void keyframe_slot_clear(Keyframe_slot_rec *slot, int fresh);

// ---- settings accessors (every accessor copies; indices as the tables) -----------------------
int get_screen_attributes(float out[KEYF_SCREEN_WORDS]);
int set_screen_attributes(const float in[KEYF_SCREEN_WORDS]);
void get_single_screen_attribute(float *out, int index);
void set_single_screen_attribute(float value, int index);
// Copies the 14 global values; while an active case's geometry changes over
// time the copy says specify_step_by 1 and specify_time_as 1.
void get_global_animation_attributes(float out[ANIM_GLOBAL_WORDS]);
// Stores the 14 values: while an active case's geometry changes over time
// the caller's array first gets specify_step_by 1, specify_time_as 1 and a
// whole step_by.  keyframing 1.0 starts the list when it was 0.0; any other
// value discards it and zeroes the counters, run_from and run_to.
void set_global_animation_attributes(float in[ANIM_GLOBAL_WORDS]);
void get_single_global_animation_attribute(float *out, int index);
// Stores one value; index 0 switches keyframing as the array setter does.
void set_single_global_animation_attribute(float value, int index);
void get_recorder_attributes(float out[KEYF_RECORDER_WORDS], char prefix[KEYF_PREFIX_BYTES]);
// Stores the two values and the prefix; a prefix that does not fit in
// 255 characters is refused (-1, nothing stored), else 1.
int set_recorder_attributes(const float in[KEYF_RECORDER_WORDS], const char *prefix);
// For index 0 with record exactly 1.0 also the prefix.
void get_single_recorder_attribute(float *out, int index, char prefix[KEYF_PREFIX_BYTES]);
// For index 0 with value exactly 1.0 also stores the prefix; -1 (nothing
// stored) when that prefix is too long, else 1.
int set_single_recorder_attribute(float value, int index, const char *prefix);
int get_global_iso();
void set_global_iso(int value);
int get_global_clp();
void set_global_clp(int value);
void get_visenv_attributes(float out[KEYF_VISENV_WORDS]);
void set_visenv_attributes(const float in[KEYF_VISENV_WORDS]);
void get_single_visenv_attribute(float *out, int index);
void set_single_visenv_attribute(float value, int index);
// Mode 0 reads the value into *value, any other mode stores *value.
void toggle_keyframe_interactive_surface(int *value, int mode);
void anim_render_offscreen(int *value, int mode);
// The defaults of the settings record; the list goes with the counters.
void animation_extra_init();

// ---- the keyframe list ---------------------------------------------------------------------
// Makes keyframe number current (0 = current_keyframe + 1), growing the list
// by 10 slots when number is not below keyframe_slots and giving a keyframe
// beyond keyframes_defined the defaults of a new one.  1, or -1 (nothing
// changed) for a number below 1, more than 9 past the slots, past
// KEYF_SLOTS_MAX, or when memory runs out.
int set_keyframe_number(int number);
void get_number_of_keyframes_defined(int *out);
// Stores keyframes_defined alone; -1 (nothing stored) for a number that is
// negative or has no slot (from keyframe_slots on), else 1.
int set_number_of_keyframes_defined(int number);
// The accessors of one keyframe answer -1 (and leave out untouched) for a
// keyframe outside 1..keyframes_defined, else 1.
int get_keyframe_commands(char out[KEYF_COMMANDS][KEYF_COMMAND_BYTES], int keyframe);
// Lines longer than 325 characters are refused whole (-1, nothing stored).
int set_keyframe_commands(const char in[KEYF_COMMANDS][KEYF_COMMAND_BYTES], int keyframe);
void get_between_frames(int *out);  // keyframes 1..keyframes_defined into out[0..]
void set_between_frames(const int *in);
int get_between_frames_single(int *out, int keyframe);
int set_between_frames_single(int value, int keyframe);
void get_holds(int *out);
void set_holds(const int *in);
int get_hold_single(int *out, int keyframe);
int set_hold_single(int value, int keyframe);

// Adds an interactive view change to the current keyframe's record of
// Viewport_current: kind 1 rotate, 2 translate, 3 scale, 4 look-at, 5
// look-from, 6..8 frame rotate/translate/scale (with the frames moved), 9
// and 10 plane-tool move and turn, 12 cylinder radius, 14 cone angle.  Clip
// motions go to viewport 0 as the clip's part number + kind << 20, and only
// while an interactive clip of that tool runs.  Nothing is kept unless
// keyframing is on, a keyframe is current and the values are not all 0.
void animate_record_keystrokes(const float values[3], int kind, int frame_count,
                               const int *frames);
// The interactive clip's part number for a clip motion kind, -1 when none
// runs; the clip folder installs it (null: clip motions are not kept).
extern int (*Keyf_clip_part_num)(int kind);

// Removes part p from the isosurface (clip) lists of keyframe w, or of every
// keyframe 1..keyframes_defined for w -1.  1 when an entry was removed.
int iso_key_frame_delete_surface(int p, int w);
int clip_key_frame_delete_surface(int p, int w);
// Mode 0: once between re-armings, while keyframing with a current keyframe,
// tells in the message window that a non-interactive clip or isosurface
// change is not animated.  Mode 1 re-arms it.
void check_interactive_surface_keyframe_ani(int mode);
// 1 while a keyframe run steps through transient data.
int is_animation_transient();
void animation_is_transient();
void animation_is_not_transient();

// Installs a list built elsewhere (a restore) as the keyframe list, with the
// settings record that goes with it.
void keyframe_list_install(Keyframe_list *list, const Animation_attr_rec &attr);
