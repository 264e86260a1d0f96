// The movie recorders: uncompressed AVI, the system's own sqv movies, and
// MPEG through the external encoder fed over the pipe pair.  Each has a
// start (file or encoder for a known picture size), a frame (the picture
// read back from OpenGL and appended) and a stop.  At most one recording of
// each kind is open at a time.  Messages go to the message window.
#pragma once

// AVI: pixel type 1 (32 bits) and index flag 1 are what every caller passes.
int start_avi_output(int pixel_type, int index, int width, int height, const char *prefix,
                     int check_only, int frame_count, int quiet);          // 0, or -1
int record_avi_frame(int pixel_type, int width, int height);               // 0, or -1
// Writes the index and header totals from the frames actually written and
// puts the file in place: 0, or -1 when the movie could not be completed.
int stop_avi_output(int pixel_type, int finish, int width, int height, int frame_count);

int start_sqv_output(int width, int height, const char *prefix, int check_only, int frame_count,
                     int jpeg, int quality, int quiet);                    // 0, or -1
int record_sqv_frame(int width, int height);                               // 0, or -1
// Writes the index and closes: 0, or -1 when the movie could not be completed.
int stop_sqv_output();

int start_mpeg_output(int width, int height, const char *prefix, int check_only, int quiet);  // 0, or 1
int record_mpeg_frame(int width, int height);                              // 0, or 1
// Always closes the pipes, reaps the encoder and frees the frame buffer.
// 0 when the encoder confirmed the movie, -1 when not.
int stop_mpeg_output();

// Frames counted by the recording of each kind that is open (or last was).
int avi_frames_written();
int sqv_frames_written();
int mpeg_frames_written();

// The picture of the current GL window, rows from the bottom, tightly
// packed, format GL_RGB or GL_RGBA: as shown (anim_read_frame) with
// buffer_gl 0, else from that GL read buffer (a stereo eye).
void movie_read_frame(int width, int height, unsigned format, unsigned char *out, unsigned buffer_gl);
