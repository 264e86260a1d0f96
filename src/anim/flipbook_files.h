// The flipbook's pages leaving the program and coming back: played once
// through the show range and written frame by frame, as numbered image
// files in the current image format or as one movie (sqv, MPEG, AVI); and a
// pages file of pixel pages read back as a flipbook.
//
// The pages file (read only here) is big-endian 32-bit words without a
// header: the 11 create and 4 run values (float), the page count N, the
// part count at run start, repeat, repeat counter and direction, the pixel
// count P, width, height, x and y origin (ints), N page values (float),
// then N pages of {A, B (ints), step, time (floats), B skipped words, A
// skipped words, 4P bytes RGBA bottom row first}.
#pragma once

#define FLIPBOOK_PAGES_SKIP_MAX 5000  // most words a pages file may skip per block

// Frames a save writes: pages whose step value lies in the show range,
// times the repeat per page (1 / display speed truncated, at least 1;
// display speed 0 counts as 1).  *pages and *repeat get the two factors.
int flipbook_frames_to_save(int *pages, int *repeat);

// Saves the pages in the current image format.  window_type 0 records the
// main graphics window, 1 a window of width x height pixels.  quiet 1 (a
// command line) asks nothing before existing files are overwritten.  Every
// output file is tested before anything is written.  1, or -1 after its
// message.
int save_flipbook_images(const char *prefix, int window_type, int width, int height, int quiet);
// The numbered images prefix_0001 .. prefix_<frames> of a still format:
// 1, or -1 when a frame could not be written (the message says which).
int save_flipbook_pages_as_images(const char *prefix, int format, int frames, int window_type,
                                  int width, int height);
// The movies: 0 when written or stopped by the user, 1 on failure (after
// its message).  Fewer than 3 frames is a failure: a movie needs them.
int save_flipbook_to_avi(const char *prefix, int window_type, int width, int height, int quiet);
int save_flipbook_to_sqv(const char *prefix, int window_type, int width, int height, int coding,
                         int quality, int quiet);
int save_flipbook_to_mpeg(const char *prefix, int window_type, int width, int height, int quiet);

// Replaces the flipbook by the pixel pages of a pages file.  The file is
// checked whole against its own counts and its size before anything
// changes: 1; -1 after the error box when it cannot be opened; -2 (no
// message, flipbook unchanged) when it is short, inconsistent or holds
// counts beyond the limits.
int restore_flipbook_images(const char *name);
// 1 while a save shows the pages (the save-status call lets events run;
// nothing may change the pages then).
int flipbook_saving();

// Asked once per frame while a movie is saved: nonzero when the user
// stopped the save.  Installed by the flipbook panel; null never stops.
extern int (*Flipbook_save_status)(int frame, int last);
