// The buffered data file of the readers. One 64 KB buffer serves tokens and
// lines; a bulk read larger than half of it goes straight from the
// descriptor into the caller's array. Conversions go through a chunk of raw
// values, never value by value from the descriptor.
#include "readers/file_in.h"

#include "base/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <type_traits>

static const size_t BUFFER_SIZE = 1 << 16;

// The table is indexed by the enum's value, so its entries must stay in the order of Num_type:
// NUM_F32 is 8 and gives 4 bytes, NUM_F64 is 9 and gives 8.
int num_size(Num_type t) {
  static const int sizes[] = {1, 1, 2, 2, 4, 4, 8, 8, 4, 8};
  return sizes[t];
}

// Looks at the byte at the lowest address of a 16-bit 1: it is 1 when the low byte comes first and
// 0 when the high byte does.
bool host_little_endian() {
  const uint16_t one = 1;
  unsigned char first;
  memcpy(&first, &one, 1);
  return first == 1;
}

// Reverses the bytes of each value in place. The data need not be aligned, since wide values go
// through memcpy; one-byte values match no branch and stay as they are.
void swap_bytes(void *data, size_t count, int size) {
  unsigned char *p = static_cast<unsigned char *>(data);
  if (size == 4) {
    // Four at a time in a vector of shifts and masks (SSE2 has no byte
    // shuffle), then the rest one by one.
    typedef uint32_t Vu __attribute__((vector_size(16)));
    for (; count >= 4; count -= 4, p += 16) {
      Vu v;
      memcpy(&v, p, 16);
      // For 0x11223344 the four terms are 0x44000000, 0x00330000, 0x00002200 and 0x00000011, which
      // together make 0x44332211.
      v = (v << 24) | ((v & 0xff00) << 8) | ((v >> 8) & 0xff00) | (v >> 24);
      memcpy(p, &v, 16);
    }
    // The vector loop has moved p and lowered count, so at most three values are left here: of 10
    // values, two vectors take 8 and this loop takes 2.
    for (size_t i = 0; i < count; i++, p += 4) {
      uint32_t v;
      memcpy(&v, p, 4);
      v = __builtin_bswap32(v);
      memcpy(p, &v, 4);
    }
  } else if (size == 8) {
    for (size_t i = 0; i < count; i++, p += 8) {
      uint64_t v;
      memcpy(&v, p, 8);
      v = __builtin_bswap64(v);
      memcpy(p, &v, 8);
    }
  } else if (size == 2) {
    for (size_t i = 0; i < count; i++, p += 2) std::swap(p[0], p[1]);
  }
}

File_in::~File_in() {
  if (fd_ >= 0) close(fd_);
}

int open_regular_file(const std::string &path, std::string *why) {
  const char *kind = "";
  const int fd = regular_file_open(path.c_str(), &kind);
  if (fd >= 0) return fd;
  // A non-empty kind means the file was refused for what it is; only otherwise does errno hold the
  // reason.
  if (*kind)
    *why = std::string("is ") + kind + ", not a data file";
  else
    *why = std::string("cannot open: ") + strerror(errno);
  return -1;
}

// Keeps the err pointer, not a copy, so the string must outlive every later call that can fail. It
// is set before the file is opened, so that a failure to open has somewhere to go.
int File_in::open(const std::string &path, std::string *err) {
  path_ = path;
  err_ = err;
  std::string why;
  fd_ = open_regular_file(path, &why);
  if (fd_ < 0) return fail("%s", why.c_str());
  struct stat st;
  if (fstat(fd_, &st) != 0) return fail("cannot read: %s", strerror(errno));
  // A snapshot: left(), probe() and check_fits() work from this size, while check_holds() asks the
  // system again.
  size_ = st.st_size;
  buf_.resize(BUFFER_SIZE);
  return 0;
}

static void report(std::string *err, const std::string &path, int line, const char *fmt,
                   va_list ap) {
  // Callers further up may therefore report a more general failure without hiding the cause. A
  // null err drops the message.
  if (!err || !err->empty()) return;  // the first failure is the one that explains
  char what[512];
  vsnprintf(what, sizeof what, fmt, ap);
  *err = path + ": ";
  if (line > 0) *err += "line " + std::to_string(line) + ": ";
  *err += what;
}

int File_in::fail(const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  report(err_, path_, 0, fmt, ap);
  va_end(ap);
  return -1;
}

int File_in::fail_at_line(const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  report(err_, path_, line_, fmt, ap);
  va_end(ap);
  return -1;
}

// Meant to run before memory is set aside for a count taken from a file, so that a damaged count
// ends in a message and not in a huge allocation.
int File_in::check_fits(int64_t count, int64_t min_bytes, const char *what) {
  if (count < 0) return fail("%s: negative count %lld", what, (long long)count);
  // The last text value needs no separator after it, hence the extra byte: "1 2 3" has 5 bytes
  // left and at least 2 per value, and (5 + 1) / 2 admits all 3.
  int64_t room = min_bytes > 1 ? (left() + 1) / min_bytes : left();
  if (count > room)
    return fail("%s: %lld values cannot fit in the %lld bytes left of the file", what,
                (long long)count, (long long)left());
  return 0;
}

// Moves the unread bytes to the front of the buffer and reads more behind them. With pos_ 60000
// and len_ 65536, 5536 bytes move and 60000 become free. Any pointer or view into the buffer is
// stale afterwards, and pos_ is 0.
bool File_in::fill() {
  if (pos_ > 0) {
    memmove(buf_.data(), buf_.data() + pos_, len_ - pos_);
    len_ -= pos_;
    pos_ = 0;
  }
  // Still full after the move means that all 64 KB are unread, so there is no room to read into.
  if (len_ == buf_.size()) return false;
  ssize_t got;
  do got = ::read(fd_, buf_.data() + len_, buf_.size() - len_);
  while (got < 0 && errno == EINTR);
  // The end of the file and a read error look the same to callers: no more bytes.
  if (got <= 0) return false;
  len_ += got;
  file_pos_ += got;
  return true;
}

int File_in::seek(int64_t offset) {
  // Only the start of the file has a known line number. For other offsets the caller has to
  // restore line_, as peek_token and go_back do.
  if (offset == 0) line_ = 1;
  int64_t buf_start = file_pos_ - (int64_t)len_;
  if (offset >= buf_start && offset <= file_pos_) {
    pos_ = offset - buf_start;
    return 0;
  }
  if (lseek(fd_, offset, SEEK_SET) < 0) return fail("cannot seek: %s", strerror(errno));
  pos_ = len_ = 0;
  file_pos_ = offset;
  return 0;
}

bool File_in::probe(int64_t offset, void *dst, size_t n) const {
  // The room is compared as size_ - offset, because offset + n could overflow with an offset taken
  // from a damaged file.
  if (offset < 0 || offset > size_ || (int64_t)n > size_ - offset) return false;
  char *out = static_cast<char *>(dst);
  while (n > 0) {
    // pread takes its own offset and leaves the descriptor's position alone, so buffered reading
    // goes on undisturbed.
    ssize_t got = pread(fd_, out, n, offset);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    out += got;
    offset += got;
    n -= got;
  }
  return true;
}

int File_in::check_holds(int64_t from, int64_t end) {
  struct stat st;
  if (fstat(fd_, &st) != 0) return fail("cannot read: %s", strerror(errno));
  if (st.st_size >= end) return 0;
  // Counts only missing bytes of the range asked for: for 100 .. 500, a file of 300 bytes is 200
  // short, and one of 50 bytes is 400 short, not 450.
  return truncated((size_t)(end - std::max<int64_t>(from, st.st_size)));
}

int File_in::read(void *dst, size_t n) {
  n = read_some(dst, n);
  return n > 0 ? truncated(n) : 0;
}

int File_in::truncated(size_t short_by) {
  return fail("truncated: the file ends %zu bytes short of what its header calls for", short_by);
}

size_t File_in::read_some(void *dst, size_t n) {
  if (n == 0) return 0;  // dst may be the null data of an empty array
  char *out = static_cast<char *>(dst);
  // Buffered bytes come first in the file, so they are handed out before the descriptor is read.
  // If n is still above 0 after this, the buffer is used up and the descriptor stands at the next
  // byte wanted.
  size_t take = std::min(n, len_ - pos_);
  memcpy(out, buf_.data() + pos_, take);
  pos_ += take;
  out += take;
  n -= take;
  while (n > 0) {
    // A small remainder goes through the buffer, so that the bytes read along with it serve the
    // next calls.
    if (n < buf_.size() / 2) {
      if (!fill()) break;
      take = std::min(n, len_ - pos_);
      memcpy(out, buf_.data() + pos_, take);
      pos_ += take;
    } else {
      ssize_t got = ::read(fd_, out, n);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      file_pos_ += got;
      take = got;
    }
    out += take;
    n -= take;
  }
  return n;
}

static inline bool is_blank(char c) {
  return c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

// Leaves pos_ at the first non-blank byte. Newlines are counted as they are passed, which keeps
// line_ right for the token that follows.
bool File_in::skip_blanks() {
  for (;;) {
    while (pos_ < len_) {
      char c = buf_[pos_];
      if (!is_blank(c)) return true;
      if (c == '\n') line_++;
      pos_++;
    }
    if (!fill()) return false;
  }
}

bool File_in::next_token(std::string_view *tok) {
  if (!skip_blanks()) return false;
  // An offset and not a pointer, because fill() moves the token to the front of the buffer and
  // sets pos_ to 0; pos_ + k still names the same byte.
  size_t k = 0;  // token bytes found so far, from pos_
  for (;;) {
    while (pos_ + k < len_ && !is_blank(buf_[pos_ + k])) k++;
    if (pos_ + k < len_ || !fill()) break;  // ended by a blank, the file's end or a full buffer
  }
  *tok = std::string_view(buf_.data() + pos_, k);
  pos_ += k;
  return true;
}

bool File_in::peek_token(std::string_view *tok) {
  int64_t at = tell();
  int line = line_;
  bool got = next_token(tok);
  std::string_view kept = *tok;
  // The token's bytes stay in the buffer: seeking back inside the buffer
  // moves no data.
  seek(at);
  // next_token may have counted newlines among the blanks before the token, and seek does not undo
  // that.
  line_ = line;
  *tok = kept;
  return got;
}

bool File_in::read_line(std::string *line) {
  line->clear();
  bool any = false;
  for (;;) {
    // A last line without a newline still counts as a line; false comes only when not one byte was
    // left.
    if (pos_ == len_ && !fill()) return any;
    any = true;
    char *start = buf_.data() + pos_;
    char *nl = static_cast<char *>(memchr(start, '\n', len_ - pos_));
    size_t n = nl ? (size_t)(nl - start) : len_ - pos_;
    // Tested before the append, so a file without newlines cannot make the string grow past the
    // limit.
    if (line->size() + n > Max_line) {
      fail_at_line("the line is longer than %zu bytes", Max_line);
      return false;
    }
    line->append(start, n);
    pos_ += n;
    if (nl) {
      pos_++;
      line_++;
      // Done on the assembled line, so a "\r\n" split between two buffer fills is handled as well.
      if (!line->empty() && line->back() == '\r') line->pop_back();
      return true;
    }
  }
}

void File_in::skip_line_end() {
  for (;;) {
    while (pos_ < len_) {
      char c = buf_[pos_];
      if (c == '\n') {
        pos_++;
        line_++;
        return;
      }
      // Anything but a blank ends the skipping and is left unread, since it may be the first byte
      // of the data.
      if (!is_blank(c)) return;
      pos_++;
    }
    if (!fill()) return;
  }
}

// Numbers written with a Fortran exponent letter (1.5D+00) are read too.
static bool with_e_exponent(std::string_view tok, char *buf, size_t size, std::string_view *out) {
  // The copy has to fit the caller's buffer; a longer token is left as not converted.
  if (tok.size() >= size) return false;
  bool changed = false;
  for (size_t i = 0; i < tok.size(); i++) {
    char c = tok[i];
    if (c == 'D' || c == 'd') c = 'e', changed = true;
    buf[i] = c;
  }
  *out = std::string_view(buf, tok.size());
  // False when no letter was replaced, as parsing the same text again would fail the same way.
  return changed;
}

template <class T>
static bool parse_as(std::string_view tok, T *out) {
  // std::from_chars takes a minus sign but no leading plus.
  if (!tok.empty() && tok[0] == '+') tok.remove_prefix(1);
  const char *end = tok.data() + tok.size();
  auto r = std::from_chars(tok.data(), end, *out);
  // The whole token must be used up: "12abc" stops after 12 and is refused. "1.5D+00" stops at the
  // D and gets a second try below as "1.5e+00".
  if (r.ec == std::errc() && r.ptr == end) return true;
  if constexpr (std::is_floating_point_v<T>) {
    char buf[64];
    std::string_view fixed;
    if (with_e_exponent(tok, buf, sizeof buf, &fixed)) {
      r = std::from_chars(fixed.data(), fixed.data() + fixed.size(), *out);
      return r.ec == std::errc() && r.ptr == fixed.data() + fixed.size();
    }
  }
  return false;
}

int64_t first_non_finite(const float *v, size_t n) {
  for (size_t i = 0; i < n; i++)
    if (!std::isfinite(v[i])) return (int64_t)i;
  return -1;
}

// On failure *out may already hold the part that was parsed, such as 12 from "12abc", so go by the
// result alone.
bool parse_number(std::string_view tok, double *out) { return parse_as(tok, out); }

bool parse_int(std::string_view tok, int64_t *out) {
  long long v;
  if (!parse_as(tok, &v)) return false;
  *out = v;
  return true;
}

// A value converted to the destination type; false when an int cannot hold it.
template <class T, class S>
static inline bool store(S v, T *dst) {
  if constexpr (std::is_integral_v<T>) {
    if constexpr (std::is_floating_point_v<S>) {
      // Written as a negated range because both comparisons are false for NaN, which is thus
      // refused too. The trunc test refuses fractions such as 2.5.
      if (!(v >= (S)INT_MIN && v <= (S)INT_MAX) || v != std::trunc(v)) return false;
    } else if constexpr (std::is_signed_v<S>) {
      if (v < INT_MIN || v > INT_MAX) return false;
    } else {
      // For narrow types the cast limit is the type's own maximum (255 for uint8_t), so all their
      // values pass.
      if (v > (S)INT_MAX) return false;
    }
  } else if constexpr (sizeof(S) > sizeof(T) && std::is_floating_point_v<S>) {
    // A finite double beyond the float range has no float value.
    if (std::isfinite(v) && std::fabs(v) > (S)FLT_MAX) return false;
  }
  *dst = (T)v;
  return true;
}

// Converts n tuples of raw values of type S into the destination arrays from
// tuple first on; false at the first value an int cannot hold.
template <class S, class T>
static bool convert(const unsigned char *raw, size_t n, int comps, T *const *dst, size_t first) {
  for (size_t t = 0; t < n; t++)
    for (int c = 0; c < comps; c++) {
      S v;
      // Tuples lie interleaved: with 3 components, value 7 is component 1 of tuple 2 and goes to
      // dst[1][first + 2]. memcpy is used because raw is only a byte array.
      memcpy(&v, raw + (t * comps + c) * sizeof(S), sizeof(S));
      if (!store(v, &dst[c][first + t])) return false;
    }
  return true;
}

template <class T>
int File_in::read_converted(const Value_form &f, size_t count, int comps, T *const *dst) {
  if (f.text) {
    for (size_t t = 0; t < count; t++)
      for (int c = 0; c < comps; c++) {
        std::string_view tok;
        // The values missing are those announced less those read: with 4 tuples of 3, ending at t
        // = 2 and c = 1, 7 were read and (4 - 2) * 3 - 1 = 5 are missing.
        if (!next_token(&tok))
          return fail_at_line("the file ends %zu values short of the %zu announced",
                              (count - t) * comps - c, count * comps);
        bool ok;
        if constexpr (std::is_integral_v<T>) {
          int64_t v;
          // Parsed as 64 bits and then narrowed by store, so 3000000000 is refused and not
          // wrapped.
          ok = parse_int(tok, &v) && store(v, &dst[c][t]);
        } else {
          ok = parse_as(tok, &dst[c][t]);
        }
        if (!ok)
          return fail_at_line("\"%.*s\" is not %s", (int)std::min<size_t>(tok.size(), 40), tok.data(),
                              std::is_integral_v<T> ? "an integer in range" : "a number");
      }
    return 0;
  }
  int size = num_size(f.type);
  // Whole tuples in at most half a buffer: three doubles take 24 bytes, so a chunk has 32768 / 24
  // = 1365 tuples. The floor of 1 keeps the loop moving when one tuple is larger than that.
  size_t chunk = std::max<size_t>(1, (BUFFER_SIZE / 2) / (size * comps));
  std::vector<unsigned char> raw(chunk * size * comps);
  for (size_t first = 0; first < count; first += chunk) {
    size_t n = std::min(chunk, count - first);
    // Kept for the message below, which can name only the chunk's byte range, not the single
    // value.
    int64_t at = tell();
    if (read(raw.data(), n * size * comps) != 0) return -1;
    if (f.swap) swap_bytes(raw.data(), n * comps, size);
    bool ok = false;
    switch (f.type) {
      case NUM_I8: ok = convert<int8_t>(raw.data(), n, comps, dst, first); break;
      case NUM_U8: ok = convert<uint8_t>(raw.data(), n, comps, dst, first); break;
      case NUM_I16: ok = convert<int16_t>(raw.data(), n, comps, dst, first); break;
      case NUM_U16: ok = convert<uint16_t>(raw.data(), n, comps, dst, first); break;
      case NUM_I32: ok = convert<int32_t>(raw.data(), n, comps, dst, first); break;
      case NUM_U32: ok = convert<uint32_t>(raw.data(), n, comps, dst, first); break;
      case NUM_I64: ok = convert<int64_t>(raw.data(), n, comps, dst, first); break;
      case NUM_U64: ok = convert<uint64_t>(raw.data(), n, comps, dst, first); break;
      case NUM_F32: ok = convert<float>(raw.data(), n, comps, dst, first); break;
      case NUM_F64: ok = convert<double>(raw.data(), n, comps, dst, first); break;
    }
    if (!ok) return fail("a value between bytes %lld and %lld is out of range", (long long)at, (long long)tell());
  }
  return 0;
}

int File_in::read_floats(const Value_form &f, size_t count, float *dst, const Seen_floats &seen) {
  if (!f.text && f.type == NUM_F32) {
    if (!f.swap && !seen) return read(dst, count * 4);
    // Runs that stay in the cache from the read to the swap and the look.
    const size_t run = (256 << 10) / 4;
    for (size_t first = 0; first < count; first += run) {
      const size_t n = std::min(run, count - first);
      // Adds the bytes of the runs not yet tried. For 100000 values whose first run of 65536 ends
      // 100 bytes short, the total is 100 + 34464 * 4 = 137956.
      if (size_t short_by = read_some(dst + first, n * 4))
        return truncated(short_by + (count - first - n) * 4);
      if (f.swap) swap_bytes(dst + first, n, 4);
      if (seen) seen(dst + first, n);
    }
    return 0;
  }
  if (read_converted(f, count, 1, &dst) < 0) return -1;
  // Converted values are shown to seen in one call, after the whole array is done.
  if (seen && count > 0) seen(dst, count);
  return 0;
}

int File_in::read_floats_at(const Value_form &f, int64_t at, size_t count, float *dst) {
  // These forms go through the buffer, so here the read position does move, to the end of the
  // values read.
  if (f.text || f.type != NUM_F32) return seek(at) == 0 ? read_floats(f, count, dst) : -1;
  if (size_t short_by = read_some_at(at, dst, count * 4)) return truncated(short_by);
  if (f.swap) swap_bytes(dst, count, 4);
  return 0;
}

bool File_in::read_floats_at_shared(const Value_form &f, int64_t at, size_t count, float *dst,
                                   int64_t end) const {
  if (f.text || f.type != NUM_F32) return false;
  struct stat st;
  // Checked before reading, so a file cut short behind this piece is noticed even when the piece
  // itself is still there.
  if (end > 0 && (fstat(fd_, &st) != 0 || st.st_size < end)) return false;
  if (read_some_at(at, dst, count * 4) != 0) return false;
  if (f.swap) swap_bytes(dst, count, 4);
  return true;
}

size_t File_in::read_some_at(int64_t at, void *dst, size_t n) const {
  char *out = static_cast<char *>(dst);
  while (n > 0) {
    ssize_t got = pread(fd_, out, n, at);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    out += got;
    at += got;
    n -= (size_t)got;
  }
  return n;
}

int File_in::read_float_arrays(const Value_form &f, size_t count, int arrays, const int64_t *at,
                               float *const *dst, const Seen_floats *seen) {
  // Text and converted forms share the one buffer and read position, so their arrays have to be
  // read one after another.
  if (f.text || f.type != NUM_F32 || arrays < 2) {
    for (int k = 0; k < arrays; k++)
      if (seek(at[k]) < 0 || read_floats(f, count, dst[k], seen ? seen[k] : nullptr) < 0) return -1;
    return 0;
  }
  // Runs that stay in the cache from the read to the swap and the look.
  const size_t run = (256 << 10) / 4;
  // Threads only note their shortage, each in its own element; reporting writes the shared error
  // string and waits until the loop is over.
  std::vector<size_t> short_by((size_t)arrays, 0);
#pragma omp parallel for num_threads(arrays) schedule(static, 1) if (count >= run)
  for (int k = 0; k < arrays; k++) {
    for (size_t first = 0; first < count; first += run) {
      const size_t n = std::min(run, count - first);
      if (size_t missing = read_some_at(at[k] + (int64_t)first * 4, dst[k] + first, n * 4)) {
        short_by[(size_t)k] = missing + (count - first - n) * 4;
        break;
      }
      if (f.swap) swap_bytes(dst[k] + first, n, 4);
      // May run on several threads at once for different k, so the callbacks must not share
      // unguarded state.
      if (seen && seen[k]) seen[k](dst[k] + first, n);
    }
  }
  for (int k = 0; k < arrays; k++)
    if (short_by[(size_t)k]) return truncated(short_by[(size_t)k]);
  // The reads above never moved the position, so it is set here to where the one-by-one path would
  // have left it.
  return seek(at[arrays - 1] + (int64_t)count * 4);
}

int File_in::read_ints(const Value_form &f, size_t count, int *dst) {
  if (!f.text && f.type == NUM_I32) {
    if (read(dst, count * 4) != 0) return -1;
    if (f.swap) swap_bytes(dst, count, 4);
    return 0;
  }
  // Other types pass through store, so a stored float such as 2.5 fails the read and is not
  // rounded.
  return read_converted(f, count, 1, &dst);
}

int File_in::read_tuples(const Value_form &f, size_t count, int comps, float *const *dst) {
  // A single component has nothing to separate, so it can take the bulk path of read_floats.
  if (comps == 1) return read_floats(f, count, dst[0]);
  return read_converted(f, count, comps, dst);
}
