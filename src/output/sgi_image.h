// SGI image files: the small library that writes and reads them (iopen,
// putrow, getrow, iclose) and the raster writer glsavergb.  Files are
// big-endian (a wholly byte-swapped file is also read): a 512-byte header,
// for run-length storage two row tables (start, size) indexed
// channel * ysize + row, then the rows; row 0 is the bottom of the picture.
#pragma once

#include <cstdint>

#define SGI_MAGIC 474
#define SGI_RLE(bpc) (0x0100 | (bpc))  // run-length storage, bpc bytes per channel
#define SGI_VERBATIM(bpc) (bpc)
#define SGI_HEADER_RECORD 152          // bytes of the record written at offset 0

// Open flags.
#define SGI_READ 0x01
#define SGI_WRITE 0x02
#define SGI_ERROR 0x20
#define SGI_RW 0x80

struct Sgi_image_rec {
  uint16_t imagic;      // 474
  uint16_t type;        // storage: high byte 0 verbatim, 1 RLE; low byte bytes per channel
  uint16_t dim;         // 1 one row, 2 one channel, 3 several channels
  uint16_t xsize;       // width
  uint16_t ysize;       // height
  uint16_t zsize;       // channels
  uint32_t min;         // smallest value written (10000000 before any)
  uint32_t max;         // largest value written
  uint32_t wastebytes;  // RLE bytes of rows written more than once
  char name[80];        // "no name"
  uint32_t colormap;    // 0
  int file;             // descriptor
  uint16_t flags;       // SGI_READ / SGI_WRITE / SGI_ERROR
  uint16_t dorev;       // 1 when the file is byte-swapped
  uint16_t x, y, z;     // current position
  int cnt;              // buffered single-pixel output (unused, 0)
  uint16_t *ptr;        // (unused, null)
  uint16_t *base;       // (unused, null)
  uint16_t *tmpbuf;     // row buffer of 4 * (xsize + xsize / 64) bytes
  int tmpbytes;         // its size in bytes
  long offset;          // current file offset, -1 after a short read or write
  long rleend;          // where the next RLE row is appended
  uint32_t *rowstart;   // RLE: start of each row (ysize * zsize entries)
  int32_t *rowsize;     // RLE: bytes of each row, -1 = not written
};

// Mode "w..." creates the file with the given storage type and sizes (the
// dimension argument selects which sizes are taken); any other mode opens
// it for reading.  A second letter '+' is refused.  Null on failure.
Sgi_image_rec *iopen(const char *file, const char *mode, unsigned int type, unsigned int dim,
                     unsigned int xsize, unsigned int ysize, unsigned int zsize);
// One row of one channel: xsize on success, -1 on a failed write/read or a
// wrong open mode, 0 for an unknown storage type or channel width.
int putrow(Sgi_image_rec *image, const uint16_t *buffer, unsigned int y, unsigned int z);
int getrow(Sgi_image_rec *image, uint16_t *buffer, unsigned int y, unsigned int z);
// Completes (header, tables) and closes; frees the record.  0, or 1.
int iclose(Sgi_image_rec *image);
// Positions the file at row y of channel z: the offset, -1 out of range,
// 0 for a weird type or dimension.
long img_seek(Sgi_image_rec *image, unsigned int y, unsigned int z);
// Encodes n values into chunks (1- or 2-byte items after the storage
// type); the number of items written, terminator included.
int rle_compact(const uint16_t *expbuf, int ibpp, void *rlebuf, int obpp, int cnt);
// Decodes chunks of nbytes bytes into at most n values.
void rle_expand(const void *rlebuf, int ibpp, uint16_t *expbuf, int obpp, int nbytes, int n);

// The raster writer of the SGI format: 0, or 1 on failure.
int glsavergb(int color, int width, int height, const char *file, const uint32_t *pixels);
