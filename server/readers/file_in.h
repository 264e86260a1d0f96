// Reading a data file: a buffered descriptor that serves text tokens and
// lines as well as bulk binary reads straight into the model's arrays, with
// byte swapping in place and conversion from the file's number types. Every
// failure is reported once, as "<file>: <what is wrong>", into the error
// string the file was opened with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Number types of values stored in files.
enum Num_type { NUM_I8, NUM_U8, NUM_I16, NUM_U16, NUM_I32, NUM_U32, NUM_I64, NUM_U64, NUM_F32, NUM_F64 };
int num_size(Num_type t);

// How a run of values is stored: as text, or binary of a type and byte order.
struct Value_form {
  bool text;      // whitespace-separated numbers
  Num_type type;  // binary: the stored type
  bool swap;      // binary: the file's byte order is not the host's
};

// Opens a file for reading, refusing what is not a regular file: a FIFO
// would block the open or the reads for ever, a device like /dev/zero never
// ends. The descriptor, or -1 with why set to "cannot open: ..." or "is a
// <kind>, not a data file".
int open_regular_file(const std::string &path, std::string *why);

// True when the host stores numbers least significant byte first.
bool host_little_endian();
void swap_bytes(void *data, size_t count, int size);

class File_in {
 public:
  File_in() = default;
  ~File_in();
  File_in(const File_in &) = delete;
  File_in &operator=(const File_in &) = delete;

  // Opens the file; err receives every later failure. 0 or -1.
  int open(const std::string &path, std::string *err);
  const std::string &path() const { return path_; }
  int64_t size() const { return size_; }
  int64_t tell() const { return file_pos_ - (int64_t)(len_ - pos_); }
  int64_t left() const { return size_ - tell(); }
  int seek(int64_t offset);
  // Exactly n bytes, or -1 with "truncated" reported.
  int read(void *dst, size_t n);
  // n bytes at an offset, leaving the read position alone and reporting
  // nothing: for probing a layout. False when the file has fewer.
  bool probe(int64_t offset, void *dst, size_t n) const;
  // Whether the file, as it is now, still holds the bytes from .. end (it
  // may have been cut since it was opened): 0, or -1 with the failure a read
  // of them from from would report.
  int check_holds(int64_t from, int64_t end);

  // The next whitespace-separated token (valid until the next call), false
  // at the end of the file. peek_token does not consume it.
  bool next_token(std::string_view *tok);
  bool peek_token(std::string_view *tok);
  // The rest of the current line, without its newline; false at the end,
  // and false with a failure reported for a line longer than Max_line.
  bool read_line(std::string *line);
  static constexpr size_t Max_line = 1 << 20;
  // Consumes blanks up to and including the end of the current line: where
  // binary values start after a keyword line.
  void skip_line_end();
  int line() const { return line_; }
  // A place in the file to come back to (its line number with it), for a
  // reader that looked one line too far.
  struct Mark {
    int64_t at;
    int line;
  };
  Mark mark() const { return {tell(), line_}; }
  int go_back(const Mark &m) {
    if (seek(m.at) < 0) return -1;
    line_ = m.line;
    return 0;
  }
  // True once a failure has been reported.
  bool failed() const { return err_ && !err_->empty(); }

  // Reports "<file>: line N: <what>" (text) or "<file>: <what>"; returns -1.
  int fail(const char *fmt, ...) __attribute__((format(printf, 2, 3)));
  int fail_at_line(const char *fmt, ...) __attribute__((format(printf, 2, 3)));
  // Fails unless count values of at least min_bytes each fit in what is left.
  int check_fits(int64_t count, int64_t min_bytes, const char *what);

  // count values of the form into dst, converted to float or int; a run of
  // 4-byte values of the destination's type is read in one piece.
  // read_floats hands each run of values it has put into dst (byte-swapped
  // and converted) to seen, if given, while the run is still in the cache:
  // a binary float array goes in runs of a few hundred kilobytes, so that
  // swapping and looking over it cost no pass of their own over memory.
  using Seen_floats = std::function<void(const float *run, size_t n)>;
  int read_floats(const Value_form &f, size_t count, float *dst, const Seen_floats &seen = nullptr);
  // count values of the form from offset at into dst, as seek and
  // read_floats read them; a binary float array is read through the
  // descriptor alone, the buffer neither filled nor moved, so that a few
  // values read here and there (pages of an array) cost their own bytes
  // and not a buffer's worth each.
  int read_floats_at(const Value_form &f, int64_t at, size_t count, float *dst);
  // The same read of a binary single-precision array by any number of
  // threads at once: it changes nothing in the reader and reports nothing.
  // false for another form, or when the file (as it is now) does not hold
  // the bytes up to end or the read ran short: read_floats_at then says why.
  // end 0: the file's size is not looked at (a read of several that one
  // of them has checked).
  bool read_floats_at_shared(const Value_form &f, int64_t at, size_t count, float *dst,
                             int64_t end) const;
  // Arrays of count values each, array k from offset at[k] of a binary
  // file into dst[k] (its runs to seen[k], if given, as read_floats gives
  // them), leaving the read position after the last. A fresh array's pages
  // are cleared by the kernel on their first touch, most of the time of
  // such a read: single-precision arrays are read side by side, one thread
  // each, so that their pages are cleared and filled at once. 0, or -1 with
  // the failure of the first array that ran out reported.
  int read_float_arrays(const Value_form &f, size_t count, int arrays, const int64_t *at,
                        float *const *dst, const Seen_floats *seen);
  int read_ints(const Value_form &f, size_t count, int *dst);
  // count tuples of comps values, each component into its own array.
  int read_tuples(const Value_form &f, size_t count, int comps, float *const *dst);

 private:
  bool fill();         // more bytes into the buffer; false at the end
  size_t read_some(void *dst, size_t n);  // the bytes of n it could not read
  // The same for n bytes from offset at, through the descriptor alone.
  size_t read_some_at(int64_t at, void *dst, size_t n) const;
  int truncated(size_t short_by);         // the failure of a read that ran out
  bool skip_blanks();  // false at the end of the file
  template <class T>
  int read_converted(const Value_form &f, size_t count, int comps, T *const *dst);

  int fd_ = -1;
  std::string path_;
  std::string *err_ = nullptr;
  int64_t size_ = 0;
  std::vector<char> buf_;
  size_t pos_ = 0, len_ = 0;  // unread bytes are buf_[pos_ .. len_)
  int64_t file_pos_ = 0;      // file offset of buf_[len_]
  int line_ = 1;              // line of the next unread text byte
};

// The index of the first value that is NaN or infinite, or -1 when all are
// finite: coordinates that cannot be drawn or measured are refused.
int64_t first_non_finite(const float *v, size_t n);

// Parses a whole token as a number; false when it is not one.
bool parse_number(std::string_view tok, double *out);
bool parse_int(std::string_view tok, int64_t *out);
