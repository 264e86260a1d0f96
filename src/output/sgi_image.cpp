// The SGI image library and its writer (see sgi_image.h).  All integers go
// to the file big-endian, field by field; the reader swaps a file whose
// magic reads byte-swapped.  A file being written lives under a temporary
// name beside its target until iclose succeeded.
#include "output/sgi_image.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "output/pixel_rows.h"
#include "base/whole_file.h"

namespace {

// The temporary files of images open for writing, by descriptor.
struct Pending {
  // iclose finds the record's slot by comparing this with im->file, so it must stay equal to the
  // descriptor inside w.
  int fd;
  // Null marks a free slot. The object belongs to the table from a successful open until iclose
  // takes it out and deletes it.
  Whole_file *w;
};
// At most eight images can be open for writing at once; static storage starts all slots free. A
// ninth open fails with the same message as a file that cannot be opened.
Pending Pending_tbl[8];

// Stores v high byte first, or low byte first when rev is set: 474 is 0x01DA and becomes 01 DA, or
// DA 01 reversed.
void put16(unsigned char *b, uint16_t v, bool rev) {
  b[rev ? 1 : 0] = (unsigned char)(v >> 8);
  b[rev ? 0 : 1] = (unsigned char)v;
}
void put32(unsigned char *b, uint32_t v, bool rev) {
  for (int i = 0; i < 4; i++) b[rev ? 3 - i : i] = (unsigned char)(v >> (24 - 8 * i));
}
uint16_t get16(const unsigned char *b, bool rev) {
  return rev ? (uint16_t)(b[0] | b[1] << 8) : (uint16_t)(b[0] << 8 | b[1]);
}
uint32_t get32(const unsigned char *b, bool rev) {
  uint32_t v = 0;
  for (int i = 0; i < 4; i++) v = v << 8 | b[rev ? 3 - i : i];
  return v;
}

// Lays the fields out at fixed byte offsets, so struct padding and host byte order do not reach
// the file. b must hold SGI_HEADER_RECORD bytes; bytes 108 to 151, after the colormap, stay zero
// from the memset.
void header_bytes(const Sgi_image_rec *im, unsigned char *b) {
  memset(b, 0, SGI_HEADER_RECORD);
  const bool rev = im->dorev != 0;
  put16(b + 0, im->imagic, rev);
  put16(b + 2, im->type, rev);
  put16(b + 4, im->dim, rev);
  put16(b + 6, im->xsize, rev);
  put16(b + 8, im->ysize, rev);
  put16(b + 10, im->zsize, rev);
  put32(b + 12, im->min, rev);
  put32(b + 16, im->max, rev);
  put32(b + 20, im->wastebytes, rev);
  memcpy(b + 24, im->name, 80);
  put32(b + 104, im->colormap, rev);
}

// Repeats write until all n bytes are out, since one call may accept fewer. An error part way
// returns false with some bytes already written, so the caller no longer knows the file position.
bool write_all(int fd, const void *data, size_t n) {
  const char *p = (const char *)data;
  while (n) {
    const ssize_t k = write(fd, p, n);
    if (k <= 0) return false;
    p += k, n -= (size_t)k;
  }
  return true;
}

// End of file before n bytes counts as failure, just like a read error; a short read merely
// continues the loop.
bool read_all(int fd, void *data, size_t n) {
  char *p = (char *)data;
  while (n) {
    const ssize_t k = read(fd, p, n);
    if (k <= 0) return false;
    p += k, n -= (size_t)k;
  }
  return true;
}

// Writes or reads a row table of count 32-bit entries.
bool write_table(int fd, const uint32_t *t, size_t count, bool rev) {
  std::string bytes(4 * count, '\0');
  for (size_t i = 0; i < count; i++) put32((unsigned char *)&bytes[4 * i], t[i], rev);
  return write_all(fd, bytes.data(), bytes.size());
}
bool read_table(int fd, uint32_t *t, size_t count, bool rev) {
  std::string bytes(4 * count, '\0');
  if (!read_all(fd, &bytes[0], bytes.size())) return false;
  for (size_t i = 0; i < count; i++) t[i] = get32((const unsigned char *)&bytes[4 * i], rev);
  return true;
}

// Works on a half-built record too, because the records come from calloc and free accepts null.
// The descriptor is left alone; closing it is up to the caller.
void free_image(Sgi_image_rec *im) {
  free(im->tmpbuf);
  free(im->rowstart);
  free(im->rowsize);
  free(im);
}

// Sized for the worst encoded row: rle_compact emits at most two items per value plus the
// terminator, so 2-byte items need 4 * xsize + 2 bytes. For xsize 640 that is 2562, and 4 * (640 +
// 10) + 8 gives 2608.
bool alloc_tmpbuf(Sgi_image_rec *im) {
  im->tmpbytes = 4 * (im->xsize + im->xsize / 64) + 8;
  im->tmpbuf = (uint16_t *)calloc(1, (size_t)im->tmpbytes);
  return im->tmpbuf != nullptr;
}

// Widens the record's min and max by one row. The mask limits values to what is stored, so 0x1FF
// in a 1-byte image counts as 0xFF. The starting min of 10000000 exceeds any 16-bit value, so the
// first value replaces it.
void minmax(Sgi_image_rec *im, const uint16_t *v, int n, unsigned mask) {
  for (int i = 0; i < n; i++) {
    const uint32_t x = v[i] & mask;
    if (x < im->min) im->min = x;
    if (x > im->max) im->max = x;
  }
}

// Accepts exactly 0x0001, 0x0002, 0x0101 and 0x0102: verbatim or run-length, with one or two bytes
// per channel.
bool valid_type(unsigned type) {
  return (type & 0xff00) <= 0x0100 && ((type & 0xff) == 1 || (type & 0xff) == 2);
}

Sgi_image_rec *imgopen_write(const char *file, const char *mode, unsigned type, unsigned dim,
                             unsigned xsize, unsigned ysize, unsigned zsize) {
  if (mode[1] == '+') {
    fprintf(stderr, "E>imgopen: read/write mode not supported.\n");
    return nullptr;
  }
  // Any free slot will do; the loop has no break and ends up with the last one. With none free,
  // the test below fails before whole_file_open is called.
  Pending *slot = nullptr;
  for (Pending &p : Pending_tbl)
    if (!p.w) slot = &p;
  Whole_file *w = new Whole_file;
  if (!slot || whole_file_open(w, file) < 0) {
    fprintf(stderr, "E>imgopen: opening output file `%s'.\n", file);
    delete w;
    return nullptr;
  }
  Sgi_image_rec *im = (Sgi_image_rec *)calloc(1, sizeof(Sgi_image_rec));
  if (!im) {
    delete w;
    return nullptr;
  }
  im->imagic = SGI_MAGIC;
  im->type = (uint16_t)type;
  im->xsize = (uint16_t)xsize;
  // Sizes beyond the requested dimension are ignored and become 1.
  im->ysize = dim > 1 ? (uint16_t)ysize : 1;
  im->zsize = dim > 2 ? (uint16_t)zsize : 1;
  // The stored dimension follows from the sizes, not from the argument: dim 3 with 640 x 480 x 1
  // is recorded as 2. putrow later uses this value to decide whether y and z count.
  im->dim = im->zsize > 1 ? 3 : im->ysize > 1 ? 2 : 1;
  im->min = 10000000;
  im->max = 0;
  strcpy(im->name, "no name");
  im->file = w->fd;
  unsigned char head[SGI_HEADER_RECORD];
  header_bytes(im, head);
  // This first header is provisional; iclose writes it again once min, max and wastebytes are
  // final.
  if (!write_all(im->file, head, sizeof head)) {
    fprintf(stderr, "E>imgopen: writing of image header.\n");
    free_image(im);
    delete w;
    return nullptr;
  }
  if ((type & 0xff00) == 0x0100) {
    const size_t n = (size_t)im->ysize * im->zsize;
    // Zeroed, so a row that is never written goes to the file with start 0 and size -1.
    im->rowstart = (uint32_t *)calloc(n, 4);
    im->rowsize = (int32_t *)malloc(n * 4);
    if (!im->rowstart || !im->rowsize) {
      fprintf(stderr, "E>imgopen: allocing table.\n");
      free_image(im);
      delete w;
      return nullptr;
    }
    for (size_t i = 0; i < n; i++) im->rowsize[i] = -1;
    // Row data begins behind the header block and the two tables of 4-byte entries. For 640 x 480
    // x 3, n is 1440 and the first row lands at 512 + 11520 = 12032.
    im->rleend = 512 + 8 * (long)n;
  }
  if (!alloc_tmpbuf(im)) {
    fprintf(stderr, "E>imgopen: allocing tmpbuf %d.\n", im->xsize);
    free_image(im);
    delete w;
    return nullptr;
  }
  im->flags = SGI_WRITE;
  // offset has to mirror the real file position, because img_seek skips the lseek when the two
  // seem to agree. The header write stopped at 152, hence the explicit seek below.
  im->offset = 512;
  lseek(im->file, 512, SEEK_SET);
  // The slot is claimed last, so the failure returns above have no table entry to undo.
  slot->fd = im->file;
  slot->w = w;
  return im;
}

Sgi_image_rec *imgopen_read(const char *file) {
  const int fd = regular_file_open(file, nullptr);
  if (fd < 0) return nullptr;
  unsigned char head[SGI_HEADER_RECORD];
  if (!read_all(fd, head, sizeof head)) {
    fprintf(stderr, "E>imgopen: reading of image header.\n");
    close(fd);
    return nullptr;
  }
  Sgi_image_rec *im = (Sgi_image_rec *)calloc(1, sizeof(Sgi_image_rec));
  if (!im) {
    close(fd);
    return nullptr;
  }
  im->file = fd;
  // The magic 474 is 0x01DA; read as big-endian from a swapped file it appears as 0xDA01. All
  // later fields and 16-bit samples are then read with rev.
  const bool rev = get16(head, false) == 0xDA01;
  im->dorev = rev;
  im->imagic = get16(head, rev);
  im->type = get16(head + 2, rev);
  im->dim = get16(head + 4, rev);
  im->xsize = get16(head + 6, rev);
  im->ysize = get16(head + 8, rev);
  im->zsize = get16(head + 10, rev);
  im->min = get32(head + 12, rev);
  im->max = get32(head + 16, rev);
  im->wastebytes = get32(head + 20, rev);
  // One byte less than the field, so the zero from calloc always terminates the name.
  memcpy(im->name, head + 24, 79);
  im->colormap = get32(head + 104, rev);
  // Shared exit for failures once the record exists: closes the descriptor, then frees the record
  // with whatever tables it has so far.
  auto fail = [&]() {
    close(fd);
    free_image(im);
    return (Sgi_image_rec *)nullptr;
  };
  if (im->imagic != SGI_MAGIC) {
    fprintf(stderr, "E>imgopen: bad magic in image file `%x'.\n", im->imagic);
    return fail();
  }
  // Sizes the rest of the file must be able to hold, before anything is allocated.
  if (!valid_type(im->type) || im->xsize == 0 || im->ysize == 0 || im->zsize == 0 ||
      im->dim < 1 || im->dim > 3) {
    fprintf(stderr, "E>imgopen: bad sizes or storage type in image file `%s'.\n", file);
    return fail();
  }
  // The dimension overrules the stored sizes: a file with dim 2 and zsize 3 is treated as one
  // channel. This comes before n is computed, so tables and row indexes agree with it.
  if (im->dim < 3) im->zsize = 1;
  if (im->dim < 2) im->ysize = 1;
  struct stat st;
  const size_t n = (size_t)im->ysize * im->zsize;
  if ((im->type & 0xff00) == 0x0100) {
    // A file too short for both tables is refused here, so a header with huge sizes cannot cause
    // an allocation larger than the file justifies.
    if (fstat(fd, &st) != 0 || (size_t)st.st_size < 512 + 8 * n) {
      fprintf(stderr, "E>imgopen: reading rowstart.\n");
      return fail();
    }
    im->rowstart = (uint32_t *)malloc(n * 4);
    im->rowsize = (int32_t *)malloc(n * 4);
    if (!im->rowstart || !im->rowsize) {
      fprintf(stderr, "E>imgopen: allocing table.\n");
      return fail();
    }
    lseek(fd, 512, SEEK_SET);
    if (!read_table(fd, im->rowstart, n, rev)) {
      fprintf(stderr, "E>imgopen: reading rowstart.\n");
      return fail();
    }
    // The sizes are read as unsigned words into signed entries, so a stored 0xFFFFFFFF comes back
    // as -1, the mark of an unwritten row.
    if (!read_table(fd, (uint32_t *)im->rowsize, n, rev)) {
      fprintf(stderr, "E>imgopen: reading rowsize.\n");
      return fail();
    }
  }
  if (!alloc_tmpbuf(im)) {
    fprintf(stderr, "E>imgopen: allocing tmpbuf %d.\n", im->xsize);
    return fail();
  }
  im->flags = SGI_READ;
  im->offset = 512;
  // Reading the header or the tables left the file elsewhere; this brings it back in line with
  // offset.
  lseek(fd, 512, SEEK_SET);
  return im;
}

}  // namespace

Sgi_image_rec *iopen(const char *file, const char *mode, unsigned int type, unsigned int dim,
                     unsigned int xsize, unsigned int ysize, unsigned int zsize) {
  if (!file || !mode) return nullptr;
  if (mode[0] == 'w') return imgopen_write(file, mode, type, dim, xsize, ysize, zsize);
  if (mode[1] == '+') {
    fprintf(stderr, "E>imgopen: read/write mode not supported.\n");
    return nullptr;
  }
  return imgopen_read(file);
}

// Returns the wanted offset even if the lseek fails; that failure shows only as im->offset being
// -1, which putrow and getrow test separately. For a verbatim 640 x 480 x 3 image with one byte
// per channel, row 10 of channel 1 is at 512 + 640 * 490 = 314112.
long img_seek(Sgi_image_rec *im, unsigned int y, unsigned int z) {
  if (y >= im->ysize || z >= im->zsize) {
    fprintf(stderr, "E>img_seek: row number out of range.\n");
    return -1;
  }
  if (im->type >= 0x0200) {
    fprintf(stderr, "W>img_seek: weird image type.\n");
    return 0;
  }
  if (im->dim < 1 || im->dim > 3) {
    fprintf(stderr, "W>img_seek: weird dimension.\n");
    return 0;
  }
  im->x = 0;
  im->y = (uint16_t)y;
  im->z = (uint16_t)z;
  const long bpc = im->type & 0xff;
  long offset;
  if ((im->type & 0xff00) == 0x0100)
    offset = im->rowstart[(size_t)z * im->ysize + y];
  else if (im->dim == 3)
    offset = 512 + bpc * im->xsize * ((long)z * im->ysize + y);
  else if (im->dim == 2)
    offset = 512 + (long)y * bpc * im->xsize;
  else
    offset = 512;
  // Consecutive rows need no system call. After a failed transfer offset is -1, which differs from
  // every valid offset and so forces a real seek.
  if (offset != im->offset) {
    im->offset = lseek(im->file, offset, SEEK_SET);
    if (im->offset != offset) im->offset = -1;
  }
  return offset;
}

// A chunk is a count item followed by data: with 0x80 set, the low seven bits count literal
// values; without it, the one value that follows is repeated. A zero count ends the row. The
// values 5 5 5 7 8 9 become 3 5, 0x81 7, 1 8, 1 9, 0, which is nine items.
int rle_compact(const uint16_t *expbuf, int ibpp, void *rlebuf, int obpp, int cnt) {
  (void)ibpp;
  unsigned char *o8 = (unsigned char *)rlebuf;
  uint16_t *o16 = (uint16_t *)rlebuf;
  int items = 0;
  auto put = [&](unsigned v) {
    if (obpp == 1)
      o8[items++] = (unsigned char)v;
    else
      o16[items++] = (uint16_t)v;
  };
  int s = 0;
  while (s < cnt) {
    // k advances to the next three equal values; everything before it goes out as literals. Pairs
    // do not stop it, as a run chunk for two values saves nothing.
    int k = s;
    while (k + 2 < cnt && !(expbuf[k] == expbuf[k + 1] && expbuf[k + 1] == expbuf[k + 2])) k++;
    // Without another triple, all but the last two values become literals and those two are left
    // to the run code below.
    if (k + 2 >= cnt) k = cnt - 2 > s ? cnt - 2 : s;
    while (s < k) {  // literal chunks of at most 126
      const int n = k - s > 126 ? 126 : k - s;
      put(0x80 | n);
      for (int i = 0; i < n; i++) put(expbuf[s + i]);
      s += n;
    }
    if (s >= cnt) break;
    const uint16_t v = expbuf[s];
    int run = 1;
    while (s + run < cnt && expbuf[s + run] == v && (obpp == 1 || v < 0x8000)) run++;
    s += run;
    // Long runs are split to fit the seven-bit count: 300 equal values give chunks of 126, 126 and
    // 48.
    while (run > 0) {
      const int n = run > 126 ? 126 : run;
      put(n);
      put(v);
      run -= n;
    }
  }
  put(0);
  return items;
}

// Stops at a zero count, at the end of the input or of a truncated chunk, and never stores more
// than n values. If the chunks yield fewer, the rest of expbuf keeps its old contents. Output is
// 16-bit whatever obpp says.
void rle_expand(const void *rlebuf, int ibpp, uint16_t *expbuf, int obpp, int nbytes, int n) {
  if ((ibpp != 1 && ibpp != 2) || (obpp != 1 && obpp != 2)) {
    fprintf(stderr, "W>rle_expand: bad bpp(%d %d).\n", ibpp, obpp);
    return;
  }
  const int items = nbytes / ibpp;
  const unsigned char *i8 = (const unsigned char *)rlebuf;
  const uint16_t *i16 = (const uint16_t *)rlebuf;
  auto get = [&](int i) -> unsigned { return ibpp == 1 ? i8[i] : i16[i]; };
  int in = 0, out = 0;
  while (in < items) {
    const unsigned h = get(in++);
    int count = (int)(h & 0x7f);
    if (!count) break;
    if (h & 0x80) {
      while (count-- && in < items && out < n) expbuf[out++] = (uint16_t)get(in++);
    } else {
      if (in >= items) break;
      const uint16_t v = (uint16_t)get(in++);
      while (count-- && out < n) expbuf[out++] = v;
    }
  }
}

int putrow(Sgi_image_rec *im, const uint16_t *buffer, unsigned int y, unsigned int z) {
  if (!im || !(im->flags & SGI_WRITE)) return -1;
  if (im->dim < 3) z = 0;
  if (im->dim < 2) y = 0;
  // Checked before img_seek does so, because the run-length branch indexes the row tables first.
  if (y >= im->ysize || z >= im->zsize) return -1;
  const int bpc = im->type & 0xff;
  if (im->type >= 0x0200) {
    fprintf(stderr, "W>putrow: weird image type.\n");
    return 0;
  }
  if (bpc != 1 && bpc != 2) {
    fprintf(stderr, "W>putrow: weird bpp.\n");
    return 0;
  }
  const int n = im->xsize;
  size_t bytes;
  if ((im->type & 0xff00) == 0) {
    if (bpc == 1) {
      unsigned char *b = (unsigned char *)im->tmpbuf;
      for (int i = 0; i < n; i++) b[i] = (unsigned char)buffer[i];
      minmax(im, buffer, n, 0xff);
      bytes = (size_t)n;
    } else {
      minmax(im, buffer, n, 0xffff);
      unsigned char *b = (unsigned char *)im->tmpbuf;
      for (int i = 0; i < n; i++) put16(b + 2 * i, buffer[i], im->dorev);
      bytes = 2 * (size_t)n;
    }
    if (img_seek(im, y, z) < 0) return -1;
  } else {
    minmax(im, buffer, n, bpc == 1 ? 0xff : 0xffff);
    // Encoding goes to a separate buffer of the same size as tmpbuf, so that 2-byte items can then
    // be stored in tmpbuf in the file's byte order.
    std::string enc((size_t)im->tmpbytes, '\0');
    const int items = rle_compact(buffer, 2, &enc[0], bpc, n);
    bytes = (size_t)items * bpc;
    unsigned char *b = (unsigned char *)im->tmpbuf;
    if (bpc == 1) {
      memcpy(b, enc.data(), bytes);
    } else {
      const uint16_t *v = (const uint16_t *)enc.data();
      for (int i = 0; i < items; i++) put16(b + 2 * i, v[i], im->dorev);
    }
    const size_t index = (size_t)z * im->ysize + y;
    // A row written again is appended as a new copy and the old bytes stay behind unused. If a
    // 200-byte row is replaced by one of 180, wastebytes grows by 200 and rowsize becomes 180.
    if (im->rowsize[index] != -1) im->wastebytes += (uint32_t)im->rowsize[index];
    // The tables are updated before img_seek, which takes a run-length row's position from
    // rowstart.
    im->rowstart[index] = (uint32_t)im->rleend;
    im->rowsize[index] = (int32_t)bytes;
    im->rleend += (long)bytes;
    if (img_seek(im, y, z) < 0) return -1;
  }
  if (im->offset < 0 || !write_all(im->file, im->tmpbuf, bytes)) {
    // The position is unknown after a partial write; -1 makes the next img_seek reposition the
    // file.
    im->offset = -1;
    return -1;
  }
  im->offset += (long)bytes;
  return n;
}

int getrow(Sgi_image_rec *im, uint16_t *buffer, unsigned int y, unsigned int z) {
  if (!im || !(im->flags & SGI_READ)) return -1;
  if (im->dim < 3) z = 0;
  if (im->dim < 2) y = 0;
  const int bpc = im->type & 0xff;
  if (im->type >= 0x0200) {
    fprintf(stderr, "W>getrow: weird image type.\n");
    return 0;
  }
  if (bpc != 1 && bpc != 2) {
    fprintf(stderr, "W>getrow: weird bpp.\n");
    return 0;
  }
  if (img_seek(im, y, z) < 0 || im->offset < 0) return -1;
  const int n = im->xsize;
  unsigned char *b = (unsigned char *)im->tmpbuf;
  if ((im->type & 0xff00) == 0x0100) {
    const int count = (int16_t)im->rowsize[(size_t)z * im->ysize + y];
    // Rows still marked -1 end here, and a count beyond tmpbytes would overrun tmpbuf in the read
    // below.
    if (count < 0 || count > im->tmpbytes) return -1;
    if (!read_all(im->file, b, (size_t)count)) {
      im->offset = -1;
      return -1;
    }
    im->offset += count;
    if (bpc == 2) {  // 16-bit items in the file's byte order into host order
      uint16_t *v = im->tmpbuf;
      // Converts in place: v and b are the same memory, and get16 has both bytes of an item before
      // it is overwritten.
      for (int i = 0; i < count / 2; i++) v[i] = get16(b + 2 * i, im->dorev);
    }
    rle_expand(b, bpc, buffer, 2, count, n);
  } else {
    const size_t bytes = (size_t)n * bpc;
    if (!read_all(im->file, b, bytes)) {
      im->offset = -1;
      return -1;
    }
    im->offset += (long)bytes;
    for (int i = 0; i < n; i++) buffer[i] = bpc == 1 ? b[i] : get16(b + 2 * i, im->dorev);
  }
  return n;
}

// Rewrites the header and tables with their final values, then commits or discards the temporary
// file. The record is freed on failure as well, so im must not be used afterwards. A null im gives
// 1.
int iclose(Sgi_image_rec *im) {
  if (!im) return 1;
  int bad = 0;
  Whole_file *w = nullptr;
  if (im->flags & SGI_WRITE) {
    lseek(im->file, 0, SEEK_SET);
    unsigned char head[SGI_HEADER_RECORD];
    header_bytes(im, head);
    if (!write_all(im->file, head, sizeof head)) {
      fprintf(stderr, "E>iclose: writing image header.\n");
      bad = 1;
    }
    if (!bad && (im->type & 0xff00) == 0x0100) {
      const size_t n = (size_t)im->ysize * im->zsize;
      // The header record is only 152 bytes long, while the tables start at 512.
      lseek(im->file, 512, SEEK_SET);
      if (!write_table(im->file, im->rowstart, n, im->dorev)) {
        fprintf(stderr, "E>iclose: writing 1st rowstart.\n");
        bad = 1;
      } else if (!write_table(im->file, (const uint32_t *)im->rowsize, n, im->dorev)) {
        fprintf(stderr, "E>iclose: writing 2nd rowstart.\n");
        bad = 1;
      }
    }
    // Frees the slot for another open. Images opened for reading have no slot, so w stays null and
    // the descriptor is closed directly.
    for (Pending &p : Pending_tbl)
      if (p.w && p.fd == im->file) {
        w = p.w;
        p.w = nullptr;
      }
  }
  if (w) {
    // A discard requested through SGI_ERROR does not set bad, so iclose can return 0 without
    // replacing the target; whoever sets the flag must report the failure.
    if (bad || (im->flags & SGI_ERROR))
      whole_file_discard(w);
    else if (whole_file_commit(w) != 0)
      bad = 1;
    delete w;
  } else if (close(im->file) != 0) {
    bad = 1;
  }
  free_image(im);
  return bad;
}

// Writes three channels for color, otherwise one grey channel, run-length encoded with one byte
// per value. pixels holds height rows of width values, bottom row first.
int glsavergb(int color, int width, int height, const char *file, const uint32_t *pixels) {
  Sgi_image_rec *im = color ? iopen(file, "wb", SGI_RLE(1), 3, width, height, 3)
                            : iopen(file, "wb", SGI_RLE(1), 2, width, height, 1);
  if (!im) {
    fprintf(stderr, "E>glsavergb: opening SGI RGB image file `%s'.\n", file);
    return 1;
  }
  // Static row buffers: width must not exceed MAXIMAGEWIDTH, and two calls must not run at the
  // same time.
  static uint16_t r[MAXIMAGEWIDTH], g[MAXIMAGEWIDTH], b[MAXIMAGEWIDTH];
  int bad = 0;
  for (int y = 0; y < height; y++) {
    cpacktorgb(pixels + (size_t)y * width, r, g, b, width);
    if (color) {
      // putrow returns the row width on success, so both -1 and 0 count as bad. The loop carries
      // on and the verdict comes after the last row.
      bad |= putrow(im, r, y, 0) != width;
      bad |= putrow(im, g, y, 1) != width;
      bad |= putrow(im, b, y, 2) != width;
    } else {
      // r is source and destination at once; the grey row replaces the red one.
      rgbrowtobw(r, g, b, r, width);
      bad |= putrow(im, r, y, 0) != width;
    }
  }
  if (bad) im->flags |= SGI_ERROR;  // a bad row: the file must not replace the target
  if (iclose(im)) {
    fprintf(stderr, "E>glsavergb: closing SGI RGB image file.\n");
    return 1;
  }
  // Needed beside the iclose test, since iclose may report 0 after discarding a file with bad
  // rows.
  if (bad) {
    fprintf(stderr, "E>glsavergb: bad status writing SGI RGB image file.\n");
    return 1;
  }
  return 0;
}
