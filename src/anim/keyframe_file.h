// The keyframe animation on disk: its own binary file (version 8) and the
// archive section "animate_view".  Both carry the settings record and every
// slot 0..keyframes_defined of the keyframe list (model/keyframes.h), in
// 4-byte big-endian words; the archive section also carries the loose values
// and the isosurface lists' arrays, which the file leaves out.
//
// A restore reads the whole body and checks every count against its
// capacity and against the bytes left before anything is kept; a short,
// damaged or hostile body gives -1 with its reason and changes nothing.
#pragma once

#include <cstdio>

#define KEYF_FILE_VERSION 8          // version word the keyframe file is written with
#define KEYF_SETTINGS_BYTES 392      // the settings block
#define KEYF_FILE_HEAD_BYTES 404     // version, reserved word, settings, keyframes flag
#define KEYF_SECTION_HEAD_BYTES 416  // the archive section's head and keyframes flag
#define KEYF_RECORD_BYTES 1704       // one Keyframe_rec
#define KEYF_VIEW_BYTES 328          // one Keyframe_view_rec
#define KEYF_SECTION_VERSION 10.0f   // version float of the archive section

// Mode 1 saves the keyframe animation to file name (written whole through a
// temporary file renamed into place, or not at all), mode 0 restores it
// (keyframing then on exactly when the file's keyframing value is 1.0);
// other modes do nothing and answer 1.  1, or -1 on failure (nothing
// changed; the reason in animate_save_restore_error).  A file holds at
// least one keyframe: a save without one writes nothing (the reason is
// Keyf_none_to_save), and a restore refuses a file without one, or one
// that goes on past its last keyframe.
int animate_save_restore(const char *name, int mode);
extern const char *const Keyf_none_to_save;
// Reads and checks the keyframe file as a restore does, and installs
// nothing: 1, or -1 with the reason in animate_save_restore_error.
int keyframe_file_check(const char *name);
// Why the last failed save or restore failed ("" after a success).
const char *animate_save_restore_error();

// The section function of "animate_view": modes 0 and 5 save, 2 and 6
// restore (Animon is left to the archive's general section), 4 switches
// keyframing off (the list goes; the other settings stay); other modes
// answer 1.  1, or -1 on a short or damaged body.
int animate_bkup(FILE *fp, int mode);
