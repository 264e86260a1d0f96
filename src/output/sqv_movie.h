// The sqv movie files: a big-endian header ("SQVM", version 1, frame
// coding, stereo, width, height, frame count, index offset 32), the index
// (image offsets, then image lengths minus one), for JPEG coding one
// tables-only JPEG datastream, then the images: three run-length planes or
// one abbreviated JPEG datastream each, rows from the bottom of the window.
// No function prints; failures leave their text in SQVMovieErrorString.
#pragma once

#include <cstdio>

struct Sqv_jpeg_rec;

struct SQVMovieType {
  int stereo;            // 1: a left and a right image per frame
  int width, height;     // pixels
  int nframes;           // frames declared (per eye)
  FILE *fp;              // the open file
  int writing;           // 1 written, 0 read
  int coding;            // 0 run-length, 1 JPEG
  unsigned *offsets;     // file offset of each image (n entries)
  unsigned *lengths;     // byte count minus one of each image
  int nimages;           // n: nframes, doubled for stereo
  long index_offset;     // 32
  int current;           // index of the current image, -1 before the first
  Sqv_jpeg_rec *jpeg;    // JPEG compressor / decompressor with its error recovery
  void *whole;           // the temporary file of a movie being written
};
typedef SQVMovieType *SQVMoviePtrType;

struct SQVImageType {
  int width, height;
  unsigned char *pixels;  // width x height x 3 bytes, RGB, bottom row first
};

struct SQVMovieListType {
  int stereo, width, height;  // of the first file
  int nframes;                // total frames
  int nfiles;
  SQVMoviePtrType *movies;
};
typedef SQVMovieListType *SQVMovieListPtrType;

extern char SQVMovieErrorString[256];

SQVMovieType *sqv_movie_new_file(const char *name, int stereo, int width, int height, int nframes,
                                 int coding, int quality);
SQVImageType *sqv_movie_alloc_image(int width, int height);
void sqv_movie_free_image(SQVImageType *image);
int sqv_movie_add_image(SQVMovieType *movie, const SQVImageType *image);  // 0, or -1
// Writes the index (written movies) and closes: 0, or -1.
int sqv_movie_close_file(SQVMovieType *movie);
// Closes a movie being written without keeping its file.
void sqv_movie_discard(SQVMovieType *movie);

SQVMovieType *sqv_movie_open_file(const char *name);
int sqv_movie_get_image(SQVMovieType *movie, SQVImageType *image, int frame, int eye);
SQVMovieListType *sqv_movie_open_files(int count, const char *const *names);
int sqv_movie_add_file(SQVMovieListType *list, const char *name);
int sqv_movies_get_image(SQVMovieListType *list, SQVImageType *image, int frame, int eye);
int sqv_movie_close_files(SQVMovieListType *list);

// One plane (every third byte from pixels + plane) encoded / decoded.
int sqv_write_rle(FILE *fp, const unsigned char *pixels, int plane, int count);
int sqv_read_rle(FILE *fp, unsigned char *pixels, int plane, int count);
