// Keyframe capture, interpolation and playback.  Capture snapshots the
// scene (the views of all sixteen viewport slots with their local frames,
// the plane tool, the isosurface and clip parts) into a new keyframe of the
// list of model/keyframes.h; a run plays keyframes run_from..run_to, every
// keyframe's own frame and then its sub-frames, with the view changes
// recorded after the keyframe re-applied scaled by s / (n + 1), surfaces
// and the plane tool moved towards the next keyframe, optionally stepping
// the solution time and recording every frame to image files or a movie.
#pragma once

// Captures the scene into keyframe current_keyframe + 1 and makes it
// current.  Its number, or -1 when keyframing is off or the keyframe could
// not be allocated.
int set_keyframe();

// The views and frames of keyframe k in every visible viewport at sub-frame
// s (s 0: the view as captured), the frame set being keyframes k and k+1.
void set_keyframe_transforms(int k, int s);
// The listed isosurfaces (clips) of keyframe k at sub-frame s of n.
void animate_iso_part_update(int k, int s, int n);
void animate_clip_part_update(int k, int s, int n);
// 1 when a coordinate of a, b, c differs from the tool points of the clip
// part at part-table index i, else 0.
int clip_coord_different(int i, const float a[3], const float b[3], const float c[3]);

// Plays keyframes run_from..run_to.  from_command 0 asks before overwriting
// frame files; otherwise nothing is asked and the recorders stay quiet.
// 1 when the run was made, 0 when there was nothing to run, -1 when it was
// refused or stopped (Command_proc_err set).
int run_keyframe_animation(int from_command);
// Deletes the keyframes after k and shows keyframe run_to without
// recording; the run's result.  A k outside 0..keyframes_defined - 1 is
// refused (-1, nothing changed).
int clear_back_to_keyframe(int k);
// Runs the command lines of keyframe k: the shell command of a "shell:"
// line goes to shell (size bytes) with *shell_flag 1, the steps of a "mode:"
// line to *mode_steps.  1 when a line other than a "text:" line ran or a
// file was played, else 0.
int run_keyframe_commands(int k, int *shell_flag, char *shell, int size, int *mode_steps);
// Draws one frame of a run.
void draw_animation_frame();

// The "test:" keyword "time": one timed run.
void keyframe_test_time();

// The file names of a run that records image files, in frame order: prefix
// and number (sequential) or prefix, keyframe and sub-frame (frame code),
// with extension appended.  first..last are the keyframes, between[k] the
// sub-frames of keyframe k (index k), offset the frames before first.
void keyframe_frame_name(char *out, int size, const char *prefix, int sequential, int number,
                         int keyframe, int sub_frame, const char *extension);
