// PCL raster row compression (see pcl.h).  Module state: the seed row of
// each plane (the last raw row sent for it, used by the delta methods), the
// encoding buffer and the method last announced in the current raster
// block.  Every encoder stops as soon as its output reaches the raw length;
// the raw row is sent instead whenever encoding does not pay.
#include <cstring>

#include "output/pcl.h"

#define PCL_ENCODE_BYTES (3 * PCL_ROW_BYTES)  // a row plus the longest group that may follow

static unsigned char Seed[3][PCL_ROW_BYTES];       // last raw row per plane
static unsigned char Encoded[PCL_ENCODE_BYTES];    // the row being encoded
static int Announced = -1;                         // method last announced, -1 none
static const char Plane_letter[] = "VVW";          // 2 transfers the last plane of a row

void pcl_rows_begin() {
  memset(Seed, 0, sizeof Seed);
  Announced = -1;
}

namespace {

// The encoder's output: bytes written so far and the length that stops it.
struct Out {
  int n = 0;
  int limit;
  explicit Out(int limit_) : limit(limit_) {}
  void put(int b) { Encoded[n++] = (unsigned char)b; }
  // The extension of a count field: 255s while at least 255 remains, then the rest.
  void extension(int v) {
    for (; v >= 255; v -= 255) put(255);
    put(v);
  }
  void copy(const unsigned char *p, int count) {
    memcpy(Encoded + n, p, (size_t)count);
    n += count;
  }
  bool full() const { return n >= limit; }
};

// Skips the bytes of row from *i on that equal the seed row; their count.
int unchanged(const unsigned char *row, const unsigned char *seed, int len, int *i) {
  const int from = *i;
  while (*i < len && row[*i] == seed[*i]) ++*i;
  return *i - from;
}

// Method 2: repeat runs are pairs; literal runs end before a pair, at 127
// bytes, or at the end of the row.  The encoded length, or -1 when the
// encoder stopped with input left.
int encode_runs(const unsigned char *row, int len) {
  Out o(len);
  int i = 0;
  while (i < len) {
    if (o.full()) return -1;
    if (i == len - 1) {
      o.put(0), o.put(row[i]);
      i++;
    } else if (row[i] == row[i + 1]) {
      o.put(255), o.put(row[i]);
      i += 2;
    } else {
      int count = 2;
      while (i + count < len && count < 127 &&
             !(i + count + 1 < len && row[i + count] == row[i + count + 1]))
        count++;
      o.put(count - 1);
      o.copy(row + i, count);
      i += count;
    }
  }
  return o.n;
}

// The delta methods: the row as groups of changed bytes, each written by
// group(out, offset, i) after the offset of unchanged bytes before it, which
// returns where the next group may start.
template <typename Group>
int encode_groups(const unsigned char *row, const unsigned char *seed, int len, Group group) {
  Out o(len);
  for (int i = 0;;) {
    const int offset = unchanged(row, seed, len, &i);
    if (i >= len) break;  // only unchanged bytes remain
    if (o.full()) return -1;
    i = group(o, offset, i);
  }
  return o.n;
}

// Method 3: groups of up to 8 changed bytes.
int encode_delta(const unsigned char *row, const unsigned char *seed, int len) {
  return encode_groups(row, seed, len, [&](Out &o, int offset, int i) {
    int count = 0;
    while (i + count < len && count < 8 && row[i + count] != seed[i + count]) count++;
    if (offset < 31) {
      o.put((count - 1) * 32 + offset);
    } else {
      o.put((count - 1) * 32 + 31);
      o.extension(offset - 31);
    }
    o.copy(row + i, count);
    return i + count;
  });
}

// Method 9: literal groups and runs of one repeated byte.
int encode_replacement(const unsigned char *row, const unsigned char *seed, int len) {
  return encode_groups(row, seed, len, [&](Out &o, int offset, int i) {
    if (!(i + 1 < len && row[i] == row[i + 1])) {
      int count = 1;
      for (int j = i + 1; j < len; j++, count++) {
        if (row[j] == seed[j] && count >= 4) break;
        if (j + 1 < len && row[j] == row[j + 1]) break;
      }
      o.put((offset < 15 ? offset : 15) << 3 | (count < 8 ? count - 1 : 7));
      if (offset >= 15) o.extension(offset - 15);
      if (count >= 8) o.extension(count - 8);
      o.copy(row + i, count);
      return i + count;
    }
    const unsigned char v = row[i];
    int r = 0, j = i + 1;
    for (;;) {
      r++, j++;  // takes row[j - 1], equal to v
      if (j >= len || row[j] != v) break;
      if (row[j - 1] == seed[j - 1] && r >= 4) break;
    }
    o.put(0x80 | (offset < 3 ? offset : 3) << 5 | (r < 32 ? r - 1 : 31));
    if (offset >= 3) o.extension(offset - 3);
    if (r >= 32) o.extension(r - 32);
    o.put(v);
    return j;
  });
}

}  // namespace

void OutputPclRow(FILE *fp, const unsigned char *row, int length, int plane) {
  if (plane < 0 || plane > 2 || length < 0) return;
  const bool fits = length <= PCL_ROW_BYTES;  // rows of the model table always do
  int method = 0, n = -1;
  if (fits) {
    switch (OutputMode) {
      case 2: n = encode_runs(row, length); break;
      case 3: n = encode_delta(row, Seed[plane], length); break;
      case 9: n = encode_replacement(row, Seed[plane], length); break;
      default: break;
    }
  }
  if (n >= 0 && n <= length)
    method = OutputMode;
  else
    n = -1;
  const int bytes = n >= 0 ? n : length;
  if (OutputMode > 0 && method != Announced) {
    fprintf(fp, "\033*b%dM\033*b%d%c", method, bytes, Plane_letter[plane]);
    Announced = method;
  } else {
    fprintf(fp, "\033*b%d%c", bytes, Plane_letter[plane]);
  }
  if (OutputMode >= 3 && fits) memcpy(Seed[plane], row, (size_t)length);
  fwrite(n >= 0 ? Encoded : row, 1, (size_t)bytes, fp);
}
