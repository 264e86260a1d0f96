// The sqv movie module (see sqv_movie.h).  JPEG library errors return to a
// recovery point of the operation, which fails with the library's text in
// SQVMovieErrorString; the movie is then unusable for further images.
#include "output/sqv_movie.h"

#include <csetjmp>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

#include "base/whole_file.h"

// Writes and reads movie files of run-length or JPEG images, found through an index of file
// offsets. When writing, sqv_movie_new_file puts down the header, a zeroed index and any JPEG
// tables; sqv_movie_add_image appends images and notes their places in memory;
// sqv_movie_close_file then goes back to fill in the index and commits the file. When reading, the
// index is loaded at opening, so sqv_movie_get_image can seek straight to an image. A list of
// movies equal in size and stereo serves as one run of frames. Failures share this one text
// buffer, where a later message replaces an earlier one.
char SQVMovieErrorString[256] = "";

#define SQV_VERSION 1
#define SQV_INDEX_OFFSET 32
#define SQV_MAX_SIDE 65535  // widest or tallest picture a file may declare

// A movie being written sets up c, one being read sets up d, and either uses mgr. The library
// keeps pointers to mgr and to this record, so the record must stay at its address until the
// objects are destroyed.
struct Sqv_jpeg_rec {
  jpeg_compress_struct c;
  jpeg_decompress_struct d;
  jpeg_error_mgr mgr;
  jmp_buf recover;
  int has_c, has_d;  // 1 once created
};

__attribute__((format(printf, 1, 2))) static void sqv_err(const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(SQVMovieErrorString, sizeof SQVMovieErrorString, fmt, ap);
  va_end(ap);
}

// Also serves as the output_message hook, so a mere library warning can leave text in
// SQVMovieErrorString although the operation succeeds. Judge failure by the return value, not by
// the text.
static void jpeg_to_string(j_common_ptr cinfo) {
  char text[JMSG_LENGTH_MAX];
  (*cinfo->err->format_message)(cinfo, text);
  sqv_err("%s", text);
}

// The library requires that error_exit does not return to it, hence the longjmp. The cast works
// for both directions because compressor and decompressor begin with the same common fields,
// client_data among them.
static void jpeg_recover(j_common_ptr cinfo) {
  jpeg_to_string(cinfo);
  longjmp(((Sqv_jpeg_rec *)cinfo->client_data)->recover, 1);
}

// Shifting makes the file's byte order independent of the machine: 640 is written as 00 00 02 80.
static bool put32(FILE *fp, unsigned v) {
  unsigned char b[4] = {(unsigned char)(v >> 24), (unsigned char)(v >> 16), (unsigned char)(v >> 8),
                        (unsigned char)v};
  return fwrite(b, 1, 4, fp) == 4;
}
static bool get32(FILE *fp, unsigned *v) {
  unsigned char b[4];
  if (fread(b, 1, 4, fp) != 4) return false;
  *v = (unsigned)b[0] << 24 | (unsigned)b[1] << 16 | (unsigned)b[2] << 8 | b[3];
  return true;
}

// Accepts a half-built movie from the failure paths: the record came zeroed from calloc, so pieces
// not yet made are null or flagged 0 and are skipped.
static void free_movie(SQVMovieType *m) {
  if (!m) return;
  if (m->jpeg) {
    if (m->jpeg->has_c) jpeg_destroy_compress(&m->jpeg->c);
    if (m->jpeg->has_d) jpeg_destroy_decompress(&m->jpeg->d);
    free(m->jpeg);
  }
  free(m->offsets);
  free(m->lengths);
  Whole_file *w = (Whole_file *)m->whole;
  if (w) {
    w->fp = nullptr;  // the stream is closed by whoever ends the movie
    delete w;
  }
  free(m);
}

// A zeroed movie record with its JPEG record, or null.
static SQVMovieType *alloc_movie() {
  SQVMovieType *m = (SQVMovieType *)calloc(1, sizeof(SQVMovieType));
  if (!m) {
    sqv_err("can't malloc SQVMovieType");
    return nullptr;
  }
  m->jpeg = (Sqv_jpeg_rec *)calloc(1, sizeof(Sqv_jpeg_rec));
  if (!m->jpeg) {
    sqv_err("can't malloc JpegStuffType");
    free(m);
    return nullptr;
  }
  return m;
}

// The movie's compressor, and its tables written at the file position: false
// after a library error (text in SQVMovieErrorString).
static bool start_jpeg_tables(Sqv_jpeg_rec *j, FILE *fp, int width, int height, int quality) {
  j->c.err = jpeg_std_error(&j->mgr);
  j->mgr.error_exit = jpeg_recover;
  j->mgr.output_message = jpeg_to_string;
  if (setjmp(j->recover)) return false;
  jpeg_create_compress(&j->c);
  j->c.client_data = j;
  j->has_c = 1;
  jpeg_stdio_dest(&j->c, fp);
  j->c.image_width = (JDIMENSION)width;
  j->c.image_height = (JDIMENSION)height;
  j->c.input_components = 3;
  j->c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&j->c);
  jpeg_set_quality(&j->c, quality, TRUE);
  // Writes a datastream of tables alone and marks them as sent, so that the images can leave them
  // out. It lands right behind the index, where sqv_movie_open_file reads it.
  jpeg_write_tables(&j->c);
  return true;
}

SQVMovieType *sqv_movie_new_file(const char *name, int stereo, int width, int height, int nframes,
                                 int coding, int quality) {
  SQVMovieType *m = alloc_movie();
  if (!m) return nullptr;
  m->writing = 1;
  m->stereo = stereo ? 1 : 0;
  m->coding = coding ? 1 : 0;
  m->width = width, m->height = height, m->nframes = nframes;
  m->nimages = nframes * (m->stereo ? 2 : 1);
  if (nframes < 0 || width <= 0 || height <= 0) {
    sqv_err("can't allocate offsets %d", 4 * m->nimages);
    free_movie(m);
    return nullptr;
  }
  // The extra entry matters for nframes 0: calloc of zero bytes may return null, which would pass
  // for a failure.
  m->offsets = (unsigned *)calloc((size_t)m->nimages + 1, 4);
  if (!m->offsets) {
    sqv_err("can't allocate offsets %d", 4 * m->nimages);
    free_movie(m);
    return nullptr;
  }
  m->lengths = (unsigned *)calloc((size_t)m->nimages + 1, 4);
  if (!m->lengths) {
    sqv_err("can't allocate lengths %d", 4 * m->nimages);
    free_movie(m);
    return nullptr;
  }
  Whole_file *w = new Whole_file;
  m->whole = w;
  if (whole_file_open(w, name) < 0 || !(m->fp = whole_file_stream(w))) {
    sqv_err("can't open new movie file <%s>", name);
    whole_file_discard(w);
    free_movie(m);
    return nullptr;
  }
  bool ok = fwrite("SQVM", 1, 4, m->fp) == 4 && put32(m->fp, SQV_VERSION) &&
            put32(m->fp, (unsigned)m->coding) && put32(m->fp, (unsigned)m->stereo) &&
            put32(m->fp, (unsigned)width) && put32(m->fp, (unsigned)height) &&
            put32(m->fp, (unsigned)nframes);
  // The magic and six words take 28 bytes and this word 4 more, which gives 32.
  m->index_offset = ftell(m->fp) + 4;
  ok = ok && put32(m->fp, (unsigned)m->index_offset);
  // Reserves the index with zeros so that images can follow it now and the real values be filled
  // in at closing. Ten stereo frames make 20 images, thus 40 words or 160 bytes, and the next data
  // starts at byte 192.
  for (int i = 0; ok && i < 2 * m->nimages; i++) ok = put32(m->fp, 0);
  m->current = -1;
  // This path returns by itself so that the library's text is not replaced by the header message
  // below.
  if (ok && m->coding && !start_jpeg_tables(m->jpeg, m->fp, width, height, quality)) {
    whole_file_discard(w);
    free_movie(m);
    return nullptr;
  }
  if (!ok || fflush(m->fp) != 0 || ferror(m->fp)) {
    sqv_err("can't write header in new movie file <%s>", name);
    whole_file_discard(w);
    free_movie(m);
    return nullptr;
  }
  return m;
}

SQVImageType *sqv_movie_alloc_image(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  SQVImageType *im = (SQVImageType *)calloc(1, sizeof(SQVImageType));
  if (!im) return nullptr;
  // Widening before the product avoids an int overflow, and calloc itself checks the factor 3.
  im->pixels = (unsigned char *)calloc((size_t)width * height, 3);
  if (!im->pixels) {
    free(im);
    return nullptr;
  }
  im->width = width, im->height = height;
  return im;
}

void sqv_movie_free_image(SQVImageType *image) {
  if (!image) return;
  free(image->pixels);
  free(image);
}

// Encodes one plane as packets of at most 128 pixels. A count byte below 0x80 announces that many
// plus one literal values; with the top bit set, the low 7 bits plus one tell how often the single
// value after it repeats. The values 5 7 7 become 00 05 81 07.
int sqv_write_rle(FILE *fp, const unsigned char *px, int plane, int count) {
  auto v = [&](int i) { return px[3 * (size_t)i + plane]; };
  int i = 0;
  unsigned char buf[128];
  while (i < count) {
    if (i == count - 1 || v(i + 1) != v(i)) {
      int n = 0;
      while (i + n < count && n < 128) {
        buf[n] = v(i + n);
        n++;
        // Looks one value ahead: if it equals the value just taken, that one is given back so that
        // the pair opens a run packet. In 5 7 7 the first 7 is taken and returned, leaving n at 1.
        // The test n > 1 keeps at least one literal, so the outer loop advances.
        if (i + n < count && v(i + n) == buf[n - 1] && n > 1) {
          n--;  // the last one taken starts a run
          break;
        }
      }
      if (putc(n - 1, fp) == EOF) {
        sqv_err("write_rle can't write count to file");
        return -1;
      }
      if (fwrite(buf, 1, (size_t)n, fp) != (size_t)n) {
        sqv_err("write_rle can't write values to file");
        return -1;
      }
      i += n;
    } else {
      // Longer runs are split: 300 equal pixels give packets of 128, 128 and 44, with count bytes
      // FF, FF and AB.
      int n = 1;
      while (i + n < count && n < 128 && v(i + n) == v(i)) n++;
      if (putc((n - 1) | 0x80, fp) == EOF) {
        sqv_err("write_rle can't write count to file");
        return -1;
      }
      if (putc(v(i), fp) == EOF) {
        sqv_err("write_rle can't write value to file");
        return -1;
      }
      i += n;
    }
  }
  return 0;
}

// Planes follow one another without a marker, so decoding stops once count pixels are filled,
// which leaves the stream at the next plane.
int sqv_read_rle(FILE *fp, unsigned char *px, int plane, int count) {
  int i = 0;
  while (i < count) {
    const int h = getc(fp);
    if (h == EOF) {
      sqv_err("read_rle can't read rle count from file");
      return -1;
    }
    int n = (h & 0x7f) + 1;
    if (h & 0x80) {
      const int c = getc(fp);
      if (c == EOF) {
        sqv_err("read_rle can't read value from file");
        return -1;
      }
      // The test on i cuts off a run that claims more pixels than the plane has left.
      for (; n > 0 && i < count; n--) px[3 * (size_t)i++ + plane] = (unsigned char)c;
    } else {
      // Surplus literals are still read, though not stored, so that the position ends behind the
      // packet.
      for (; n > 0; n--) {
        const int c = getc(fp);
        if (c == EOF) {
          sqv_err("read_rle can't read values from file");
          return -1;
        }
        if (i < count) px[3 * (size_t)i++ + plane] = (unsigned char)c;
      }
    }
  }
  return 0;
}

// Images must arrive in index order: for stereo, eye 0 then eye 1 of frame 0, then both of frame
// 1, as sqv_movie_get_image computes them.
int sqv_movie_add_image(SQVMovieType *m, const SQVImageType *image) {
  if (!m || !m->writing || !image || image->width != m->width || image->height != m->height) {
    sqv_err("image does not match the movie");
    return -1;
  }
  if (m->current + 1 >= m->nimages) {
    sqv_err("more images than the movie declared");
    return -1;
  }
  // The slot is taken before the data is written, so a failed image still uses up its index entry.
  m->current++;
  const long start = ftell(m->fp);
  m->offsets[m->current] = (unsigned)start;
  const int count = m->width * m->height;
  if (!m->coding) {
    for (int p = 0; p < 3; p++)
      if (sqv_write_rle(m->fp, image->pixels, p, count) != 0) return -1;
  } else {
    Sqv_jpeg_rec *j = m->jpeg;
    // The recovery point is set anew in this call, because the function that set the previous one
    // has returned and jumping into it would be undefined.
    if (setjmp(j->recover)) {
      jpeg_abort_compress(&j->c);
      return -1;
    }
    // FALSE leaves out the tables that start_jpeg_tables already sent, which makes this an
    // abbreviated datastream.
    jpeg_start_compress(&j->c, FALSE);
    for (int y = 0; y < m->height; y++) {
      JSAMPROW row = image->pixels + (size_t)y * 3 * m->width;
      jpeg_write_scanlines(&j->c, &row, 1);
    }
    // Finishing hands the library's last buffered bytes to the stream; without it the ftell below
    // would come up short.
    jpeg_finish_compress(&j->c);
  }
  if (ferror(m->fp)) {
    sqv_err("write_rle can't write values to file");
    return -1;
  }
  const long end = ftell(m->fp);
  if (end < 0 || end > 0xffffffffL) {  // the index holds 32-bit offsets
    sqv_err("movie file passes 4 GB at image %d", m->current);
    return -1;
  }
  // An image that starts at byte 192 and ends before byte 1192 has 1000 bytes and is stored as
  // 999.
  m->lengths[m->current] = (unsigned)(end - start - 1);
  return 0;
}

// Also works for a movie being read, which has no temporary file: its stream is just closed.
void sqv_movie_discard(SQVMovieType *m) {
  if (!m) return;
  Whole_file *w = (Whole_file *)m->whole;
  if (w) whole_file_discard(w);
  else if (m->fp) fclose(m->fp);
  m->fp = nullptr;
  free_movie(m);
}

// Frees the movie even when writing the index fails, so the pointer must not be used after either
// result.
int sqv_movie_close_file(SQVMovieType *m) {
  if (!m) return -1;
  int result = 0;
  if (m->writing) {
    Whole_file *w = (Whole_file *)m->whole;
    bool ok = fseek(m->fp, m->index_offset, SEEK_SET) == 0;
    // Entries of images that were never added go out as the zeros calloc gave them.
    for (int i = 0; ok && i < m->nimages; i++) ok = put32(m->fp, m->offsets[i]);
    for (int i = 0; ok && i < m->nimages; i++) ok = put32(m->fp, m->lengths[i]);
    if (!ok) {
      sqv_err("can't write index table in new movie file");
      whole_file_discard(w);
      result = -1;
    } else if (whole_file_commit(w) != 0) {
      sqv_err("can't write index table in new movie file");
      result = -1;
    }
  } else if (m->fp) {
    fclose(m->fp);
  }
  m->fp = nullptr;
  free_movie(m);
  return result;
}

SQVMovieType *sqv_movie_open_file(const char *name) {
  SQVMovieType *m = alloc_movie();
  if (!m) return nullptr;
  // Shared failure exit: closes the stream, which free_movie does not do, and frees whatever has
  // been built so far.
  auto fail = [&]() {
    if (m->fp) fclose(m->fp);
    m->fp = nullptr;
    free_movie(m);
    return (SQVMovieType *)nullptr;
  };
  m->fp = read_stream_open(name, nullptr);
  if (!m->fp) {
    sqv_err("can't open movie file <%s>", name);
    return fail();
  }
  char magic[4];
  if (fread(magic, 1, 4, m->fp) != 4 || memcmp(magic, "SQVM", 4) != 0) {
    sqv_err("file <%s> is not a SQV Movie file", name);
    return fail();
  }
  unsigned v[7];
  for (unsigned &x : v)
    if (!get32(m->fp, &x)) {
      sqv_err("can't read header in movie file <%s>", name);
      return fail();
    }
  if (v[0] != SQV_VERSION) {
    sqv_err("wrong file version");
    return fail();
  }
  if (v[1] > 1) {
    sqv_err("unknown image format");
    return fail();
  }
  m->coding = (int)v[1];
  m->stereo = v[2] ? 1 : 0;
  // With 10 stereo frames and the index at 32, the check below asks for at least 10 * 2 * 8 + 32 =
  // 192 bytes.
  fseek(m->fp, 0, SEEK_END);
  const long size = ftell(m->fp);
  // Counts the file must be able to hold before anything is allocated.
  if (v[3] == 0 || v[3] > SQV_MAX_SIDE || v[4] == 0 || v[4] > SQV_MAX_SIDE ||
      (long)v[5] * (m->stereo ? 2 : 1) * 8 + (long)v[6] > size || (long)v[6] > size) {
    sqv_err("can't read header in movie file <%s>", name);
    return fail();
  }
  m->width = (int)v[3], m->height = (int)v[4], m->nframes = (int)v[5];
  m->index_offset = (long)v[6];
  m->nimages = m->nframes * (m->stereo ? 2 : 1);
  // Returns from the end of the file to the index. Reading it in the order written, offsets first,
  // leaves the position at the JPEG tables, where the decompressor starts.
  fseek(m->fp, m->index_offset, SEEK_SET);
  m->offsets = (unsigned *)calloc((size_t)m->nimages + 1, 4);
  if (!m->offsets) {
    sqv_err("can't malloc offsets %d", m->nimages);
    return fail();
  }
  m->lengths = (unsigned *)calloc((size_t)m->nimages + 1, 4);
  if (!m->lengths) {
    sqv_err("can't malloc lengths %d", m->nimages);
    return fail();
  }
  for (int i = 0; i < m->nimages; i++)
    if (!get32(m->fp, &m->offsets[i])) {
      sqv_err("can't read header in movie file <%s>", name);
      return fail();
    }
  for (int i = 0; i < m->nimages; i++)
    if (!get32(m->fp, &m->lengths[i])) {
      sqv_err("can't read header in movie file <%s>", name);
      return fail();
    }
  if (m->coding) {
    Sqv_jpeg_rec *j = m->jpeg;
    j->d.err = jpeg_std_error(&j->mgr);
    j->mgr.error_exit = jpeg_recover;
    j->mgr.output_message = jpeg_to_string;
    if (setjmp(j->recover)) return fail();
    jpeg_create_decompress(&j->d);
    j->d.client_data = j;
    j->has_d = 1;
    jpeg_stdio_src(&j->d, m->fp);
    // FALSE lets the call accept a datastream of tables alone. They stay in the decompressor and
    // serve the images, which carry none of their own.
    jpeg_read_header(&j->d, FALSE);
  }
  m->current = 0;
  return m;
}

int sqv_movie_get_image(SQVMovieType *m, SQVImageType *image, int frame, int eye) {
  if (frame < 0 || frame >= m->nframes) {
    sqv_err("frame %d out of range [0..%d]", frame, m->nframes - 1);
    return -1;
  }
  if (!image || image->width != m->width || image->height != m->height) {
    sqv_err("image does not match the movie");
    return -1;
  }
  // Stereo images interleave: frame 3 is image 6 for eye 0 and image 7 for a nonzero eye. Without
  // stereo, eye is ignored.
  const int index = m->stereo ? 2 * frame + (eye ? 1 : 0) : frame;
  m->current = index;
  if (fseek(m->fp, (long)m->offsets[index], SEEK_SET) != 0) {
    sqv_err("can't seek to frame %d in movie file", frame);
    return -1;
  }
  const int count = m->width * m->height;
  if (!m->coding) {
    for (int p = 0; p < 3; p++)
      if (sqv_read_rle(m->fp, image->pixels, p, count) != 0) return -1;
    return 0;
  }
  Sqv_jpeg_rec *j = m->jpeg;
  if (setjmp(j->recover)) {
    jpeg_abort_decompress(&j->d);
    return -1;
  }
  // The library's source reads ahead in blocks, so leftover bytes from before the seek would
  // otherwise be decoded as this image.
  j->d.src->bytes_in_buffer = 0;  // refill from the new file position
  jpeg_read_header(&j->d, TRUE);
  // Must come after jpeg_read_header, which sets its own default, and before decompression starts.
  j->d.out_color_space = JCS_RGB;
  jpeg_start_decompress(&j->d);
  // The size in the image's datastream need not agree with the movie header, and larger rows would
  // run past image->pixels.
  if ((int)j->d.output_width != m->width || (int)j->d.output_height != m->height ||
      j->d.output_components != 3) {
    jpeg_abort_decompress(&j->d);
    sqv_err("frame %d does not match the movie's size", frame);
    return -1;
  }
  while ((int)j->d.output_scanline < m->height) {
    // output_scanline counts the rows delivered so far: at width 640, row 2 starts at byte 3840.
    JSAMPROW row = image->pixels + (size_t)j->d.output_scanline * 3 * m->width;
    jpeg_read_scanlines(&j->d, &row, 1);
  }
  jpeg_finish_decompress(&j->d);
  return 0;
}

// All or nothing: one file that fails closes those opened before it. The first file sets the size
// and stereo that the others must match.
SQVMovieListType *sqv_movie_open_files(int count, const char *const *names) {
  if (count < 1) {
    sqv_err("nFiles (%d) < 1", count);
    return nullptr;
  }
  SQVMovieListType *l = (SQVMovieListType *)calloc(1, sizeof(SQVMovieListType));
  if (!l) {
    sqv_err("can't malloc SQVMovieListPtrType");
    return nullptr;
  }
  l->movies = (SQVMoviePtrType *)calloc((size_t)count, sizeof(SQVMoviePtrType));
  if (!l->movies) {
    sqv_err("can't malloc SQVMoviePtrType*");
    free(l);
    return nullptr;
  }
  for (int i = 0; i < count; i++) {
    SQVMovieType *m = sqv_movie_open_file(names[i]);
    if (m && i > 0 && (m->stereo != l->stereo || m->width != l->width || m->height != l->height)) {
      sqv_movie_close_file(m);
      m = nullptr;
      sqv_err("movie file %d doesn't match the size/stereo of the first", i);
    }
    if (!m) {
      char kept[256];
      snprintf(kept, sizeof kept, "%s", SQVMovieErrorString);
      sqv_movie_close_files(l);
      snprintf(SQVMovieErrorString, sizeof SQVMovieErrorString, "%s", kept);
      return nullptr;
    }
    if (i == 0) l->stereo = m->stereo, l->width = m->width, l->height = m->height;
    // nfiles grows only once a movie is in place, so sqv_movie_close_files can take a partly
    // filled list.
    l->movies[l->nfiles++] = m;
    l->nframes += m->nframes;
  }
  return l;
}

int sqv_movie_add_file(SQVMovieListType *l, const char *name) {
  SQVMovieType *m = sqv_movie_open_file(name);
  if (!m) return -1;
  if (m->stereo != l->stereo || m->width != l->width || m->height != l->height) {
    sqv_movie_close_file(m);
    sqv_err("movie file doesn't match the size/stereo of the others");
    return -1;
  }
  // A failed realloc leaves the old array valid, so l->movies is replaced only after the check and
  // the list stays usable.
  SQVMoviePtrType *grown =
      (SQVMoviePtrType *)realloc(l->movies, sizeof(SQVMoviePtrType) * (size_t)(l->nfiles + 1));
  if (!grown) {
    sqv_movie_close_file(m);
    sqv_err("can't realloc SQVMoviePtrType*");
    return -1;
  }
  l->movies = grown;
  l->movies[l->nfiles++] = m;
  l->nframes += m->nframes;
  return 0;
}

// Frames count through the files in list order: with files of 10 and 5 frames, frame 12 is past
// the first, becomes 2 and is read from the second.
int sqv_movies_get_image(SQVMovieListType *l, SQVImageType *image, int frame, int eye) {
  if (frame < 0 || frame >= l->nframes) {
    sqv_err("frame %d out of range [0..%d]", frame, l->nframes - 1);
    return -1;
  }
  for (int i = 0; i < l->nfiles; i++) {
    if (frame < l->movies[i]->nframes) return sqv_movie_get_image(l->movies[i], image, frame, eye);
    frame -= l->movies[i]->nframes;
  }
  return -1;
}

// Goes on after a failed close so that the remaining movies are freed too.
int sqv_movie_close_files(SQVMovieListType *l) {
  if (!l) return -1;
  int result = 0;
  for (int i = 0; i < l->nfiles; i++)
    if (sqv_movie_close_file(l->movies[i]) != 0) result = -1;
  free(l->movies);
  free(l);
  return result;
}
