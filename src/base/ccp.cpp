// Channels and wire primitives. This module owns the channel table Sockt_tbl
// (one record per channel ever made, never removed, index = channel), the
// accept time-out and the two byte totals. Only ccstrt appends records and
// only ccend closes them; callers read a record's fields but do not change
// them. All reads and writes of values go through ReadData / SendData, which
// count the bytes, feed the trace and keep the time bounds; the handshake
// alone reads and writes directly. Whatever finds a channel unusable marks
// it broken through break_channel, which tells the hook once.
#include "base/ccp.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <memory>
#include <new>
#include <vector>

#include "base/env_number.h"
#include "base/npipe.h"
#include "base/waits.h"

Channel_rec *Sockt_tbl = nullptr;
int Sockt_cnt = 0;
int Trace_level = -1;

static int Accept_timeout = 60;     // seconds; -1 no limit, 0 do not wait
static unsigned int Sent_total = 0; // bytes written by SendData
// The sends held on one channel (ccp_hold_sends): their bytes in order,
// written out once they reach HELD_WRITE bytes, before anything is read on
// the channel, and when the holder releases them.
static int Held_ch = -1;
static std::vector<char> Held;
static const size_t HELD_WRITE = 256 * 1024;
// The reads ahead on one channel (ccp_read_ahead): bytes the link had
// beyond what a receive asked, served to the next receives on the channel
// before the link is read again. Ahead_ch is the channel read ahead, -1
// none; bytes left once that ended are still served first.
static int Ahead_ch = -1;
static int Ahead_on = 0;
static std::vector<char> Ahead;
static size_t Ahead_at = 0;
static const size_t AHEAD_READ = 64 * 1024;

// Bytes read ahead on channel ch and not yet received.
static size_t ahead_left(int ch) { return ch == Ahead_ch ? Ahead.size() - Ahead_at : 0; }

// Moves at most n of them into b; the count moved.
static size_t take_ahead(int ch, char *b, size_t n) {
  size_t k = ahead_left(ch);
  if (k > n) k = n;
  if (k == 0) return 0;
  memcpy(b, Ahead.data() + Ahead_at, k);
  Ahead_at += k;
  if (Ahead_at == Ahead.size()) {
    Ahead.clear();
    Ahead_at = 0;
    if (!Ahead_on) Ahead_ch = -1;
  }
  return k;
}

// Drops what was read ahead on ch (the channel closed or broke).
static void drop_ahead(int ch) {
  if (ch != Ahead_ch) return;
  Ahead_ch = -1;
  Ahead_on = 0;
  Ahead.clear();
  Ahead_at = 0;
}

static unsigned int Recv_total = 0; // bytes read by ReadData
static int Stall_ms = CCP_STALL_DEFAULT * 1000;  // longest wait for a value of a reply, and for all of it
static void (*Broken_hook)(int ch) = nullptr;   // told once when a channel breaks
static int (*Reply_wait)(int fd, int ch, int limit_ms) = nullptr;  // waits for a reply's first byte
static int First_byte_ms = -1;                   // limit of that wait, -1 none
static int Reply_waiting = 0;                    // 1 while Reply_wait runs
static int Reply_waiting_ch = -1;                // the channel whose reply it awaits, -1 none

// A request or a read on the channel whose reply is awaited, made from
// inside the wait (a repaint, a new driver), would interleave with that
// reply: refused, the channel left as it is.
static bool awaited_elsewhere(int ch, const char *what) {
  if (!Reply_waiting || ch != Reply_waiting_ch) return false;
  fprintf(stderr, "ccp: Channel %d is busy awaiting a reply; the %s is refused.\n", ch, what);
  return true;
}

static const int SHAKE_INT = 0x12345678;
static const float SHAKE_FLOAT = 12345678.0f;
static const int DEFAULT_WAIT = 60;  // bound of waits that a time-out of 0 would skip

// ---- trace ---------------------------------------------------------------

int qtrace_on(int level) {
  if (Trace_level < 0) {
    double level = 0.0;
    Trace_level = env_number("QUIVANE_TRACE", &level) == 1 ? (int)level : 0;
  }
  return Trace_level >= level;
}

void qtrace(int level, const char *tag, const char *fmt, ...) {
  if (!qtrace_on(level)) return;
  va_list ap;
  va_start(ap, fmt);
  fprintf(stderr, "[trace %s %d] ", tag, (int)getpid());
  vfprintf(stderr, fmt, ap);
  fputc('\n', stderr);
  va_end(ap);
}

void qtrace_hex(const char *tag, const char *what, int ch, const void *data, int n) {
  if (!qtrace_on(2) || n <= 0) return;
  const unsigned char *b = (const unsigned char *)data;
  const int shown = n > 256 ? 256 : n;
  fprintf(stderr, "[trace %s %d] ch %d %s %d bytes:", tag, (int)getpid(), ch, what, n);
  for (int i = 0; i < shown; i++) fprintf(stderr, "%s%02x", i % 16 ? " " : "\n  ", b[i]);
  fprintf(stderr, "%s\n", shown < n ? " ..." : "");
}

// ---- channel table ---------------------------------------------------------

// The record of an open channel, or null (reported, unless the channel is
// broken: its breaking was reported already).
static Channel_rec *chan(int ch) {
  if (ch >= 0 && ch < Sockt_cnt && Sockt_tbl[ch].broken) return nullptr;
  if (ch < 0 || ch >= Sockt_cnt || Sockt_tbl[ch].closed) {
    fprintf(stderr, "ccp: No open channel %d.\n", ch);
    return nullptr;
  }
  return &Sockt_tbl[ch];
}

// Marks a channel unusable for good and tells the hook (once).
static void break_channel(int ch) {
  if (ch < 0 || ch >= Sockt_cnt || Sockt_tbl[ch].broken) return;
  drop_ahead(ch);
  Sockt_tbl[ch].broken = 1;
  qtrace(1, "ccp", "ch %d broken", ch);
  if (Broken_hook) Broken_hook(ch);
}

static int read_fd(const Channel_rec *c) { return c->kind == 1 ? c->rfd : c->sockfd; }
static int write_fd(const Channel_rec *c) { return c->kind == 1 ? c->wfd : c->sockfd; }

// Appends a record with both raw flags set and nothing open; its index or -1.
static int add_channel(int kind) {
  Channel_rec *t = (Channel_rec *)realloc(Sockt_tbl, (Sockt_cnt + 1) * sizeof(Channel_rec));
  if (!t) {
    fprintf(stderr, "ccstrt: Couldn't allocate room for another channel.\n");
    setup_syserror("ccstrt");
    return -1;
  }
  Sockt_tbl = t;
  Channel_rec *c = &Sockt_tbl[Sockt_cnt];
  memset(c, 0, sizeof *c);
  c->kind = kind;
  c->sockfd = c->wfd = c->rfd = c->shake_fd = c->pipe_num = -1;
  c->ints_raw = c->floats_raw = 1;
  return Sockt_cnt++;
}

void ccsettimeout(int seconds) {
  if (seconds >= -1) Accept_timeout = seconds;
}
int ccgettimeout() { return Accept_timeout; }
void ccsetstall(int seconds) { Stall_ms = (seconds > 0 ? seconds : CCP_STALL_DEFAULT) * 1000; }
void ccsetstall_ms(int ms) { Stall_ms = ms > 0 ? ms : CCP_STALL_DEFAULT * 1000; }
int ccgetstall_ms() { return Stall_ms; }
void ccp_set_broken_hook(void (*hook)(int ch)) { Broken_hook = hook; }
void ccp_set_reply_wait(int (*wait)(int fd, int ch, int limit_ms)) { Reply_wait = wait; }
void ccp_set_first_byte_limit_ms(int ms) { First_byte_ms = ms < 0 ? -1 : ms; }
int ccp_first_byte_limit_ms() { return First_byte_ms; }
const char *ccp_request_name(int ch) {
  return ch >= 0 && ch < Sockt_cnt ? Sockt_tbl[ch].request : "";
}
int ccp_reply_waiting() { return Reply_waiting; }
int ccbroken(int ch) { return ch < 0 || ch >= Sockt_cnt || Sockt_tbl[ch].broken; }

int ccpeer_alive(int ch) {
  if (ccbroken(ch) || Sockt_tbl[ch].closed) return 0;
  const Channel_rec *c = &Sockt_tbl[ch];
  struct pollfd p = {read_fd(c), POLLIN, 0};
  if (p.fd < 0) return 0;
  int n;
  do n = poll(&p, 1, 0);
  while (n < 0 && errno == EINTR);
  if (n <= 0) return n == 0 ? 1 : 0;
  bool gone = (p.revents & (POLLERR | POLLNVAL)) != 0;
  if (!gone && c->kind == 0 && (p.revents & POLLIN)) {
    // A socket whose peer closed reads as its end; bytes waiting mean it is there.
    char b;
    ssize_t got;
    do got = recv(p.fd, &b, 1, MSG_PEEK | MSG_DONTWAIT);
    while (got < 0 && errno == EINTR);
    gone = got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
  } else if (!gone && (p.revents & POLLHUP) && !(p.revents & POLLIN)) {
    gone = true;  // a pipe with no writer left and nothing in it
  }
  if (!gone) return 1;
  break_channel(ch);
  return 0;
}
void ccrdone(int ch) {
  if (ch >= 0 && ch < Sockt_cnt) Sockt_tbl[ch].reply_open = 0;
}
void cctimeout(int) {}
int ccsbyt() { return (int)Sent_total; }
int ccrbyt() { return (int)Recv_total; }

// Seconds the FIFO opens of a pipe channel's set-up may last.
static int wait_bound() { return Accept_timeout == 0 ? DEFAULT_WAIT : Accept_timeout; }

// Milliseconds of a time-out in seconds (-1 stays "no limit").
static int to_ms(int seconds) { return seconds < 0 ? -1 : seconds * 1000; }

int ccwait(int ch, int timeout, int pid) {
  if (ch == Held_ch && ccp_release_sends() != 0) return -1;
  int fd = ccpgfd(ch);
  if (fd < 0) return -1;
  if (ahead_left(ch) > 0) return 1;
  return wait_readable(fd, to_ms(timeout), pid);
}

// ---- read and write loops --------------------------------------------------

// One value being received (a count and what it counts, or one scalar):
// from its first byte on, the whole value must come within the stall limit,
// so that a peer trickling bytes slower than that gives up no sooner than
// a silent one. Receives nest (a string's count is an int receive); the
// outermost one is the value.
class Value_scope {
 public:
  explicit Value_scope(int ch) : ch_(ch >= 0 && ch < Sockt_cnt ? ch : -1) {
    if (ch_ >= 0 && Sockt_tbl[ch_].value_depth++ == 0) Sockt_tbl[ch_].value_deadline = 0;
  }
  ~Value_scope() {
    if (ch_ >= 0 && --Sockt_tbl[ch_].value_depth == 0) Sockt_tbl[ch_].value_deadline = 0;
  }
  Value_scope(const Value_scope &) = delete;
  Value_scope &operator=(const Value_scope &) = delete;

 private:
  int ch_;
};

// Milliseconds the next byte of channel ch may take (a reply is open): the
// stall limit, and no more than what is left of the value's time.
// *whole is set when the value's time is what bounds it.
static int byte_wait_ms(int ch, int *whole) {
  *whole = 0;
  double deadline = Sockt_tbl[ch].value_deadline;
  if (deadline <= 0) return Stall_ms;
  double left = (deadline - now_seconds()) * 1000;
  if (left >= Stall_ms) return Stall_ms;
  *whole = 1;
  return left > 0 ? (int)(left + 0.999) : 0;
}

// Reads n bytes. A byte that opens a reply (nothing has been read since this
// side last sent) waits as the caller asks: wait 1 without limit, wait 0 on
// a socket not at all (1 is returned). Every other byte must come within
// the stall limit, and within the stall limit of the first byte of its
// value; a stall, a read error or the peer's end breaks the channel.
static int ReadData(int ch, int wait, void *buf, int n) {
  if (awaited_elsewhere(ch, "read")) return -1;
  if (ch == Held_ch && ccp_release_sends() != 0) return -1;
  Value_scope value(ch);
  Channel_rec *c = chan(ch);
  if (!c) return -1;
  if (n <= 0) return 0;
  char *b = (char *)buf;
  int got = (int)take_ahead(ch, b, (size_t)n);
  if (got == n) {
    qtrace_hex("ccp", "received", ch, b, got);
    return 0;
  }
  int fd = read_fd(c);
  alarm(0);
  if (!got && !c->reply_open &&
      (!wait ? c->kind == 0 : (Reply_wait && !Reply_waiting) || First_byte_ms >= 0)) {
    struct pollfd p = {fd, POLLIN, 0};
    int r;
    while ((r = poll(&p, 1, 0)) < 0 && errno == EINTR) {
    }
    if (r == 0 && !wait) return 1;
    if (r == 0) {
      int came;
      if (Reply_wait && !Reply_waiting) {
        // The reply is awaited in the window layer's loop; what that loop
        // does may add channels (the table moves) or end this one.
        Reply_waiting = 1;
        Reply_waiting_ch = ch;
        came = Reply_wait(fd, ch, First_byte_ms);
        Reply_waiting = 0;
        Reply_waiting_ch = -1;
      } else {
        came = wait_readable(fd, First_byte_ms, -1);
      }
      c = chan(ch);
      if (!c || read_fd(c) != fd) return -1;
      if (came != 1) {
        const std::string to = c->request[0] ? std::string(" to \"") + c->request + "\"" : "";
        if (came == 0)
          fprintf(stderr, "ccp: Channel %d: no reply%s began within %.1f seconds; it is given up.\n",
                  ch, to.c_str(), First_byte_ms / 1000.0);
        else
          fprintf(stderr, "ccp: Channel %d: the wait for the reply%s was stopped.\n", ch,
                  to.c_str());
        break_channel(ch);
        return -1;
      }
    }
  }
  while (got < n) {
    if (Sockt_tbl[ch].reply_open) {
      int whole = 0;
      int limit = byte_wait_ms(ch, &whole);
      int w = wait_readable(fd, limit, -1);  // looks at least once: bytes already there are taken
      if (w == 0) {
        // A peer silent for the whole limit is told apart from one trickling.
        if (whole && now_seconds() - Sockt_tbl[ch].last_byte_at < Stall_ms / 1000.0 - 0.001)
          fprintf(stderr,
                  "ccp: Channel %d stalled: a value was still not complete %.1f seconds after "
                  "its first byte.\n",
                  ch, Stall_ms / 1000.0);
        else
          fprintf(stderr,
                  "ccp: Channel %d stalled: nothing came for %.1f seconds in the middle of a "
                  "reply.\n",
                  ch, Stall_ms / 1000.0);
        break;
      }
      if (w < 0) {
        perror("ReadData");
        break;
      }
    }
    // Read ahead: as much as the link has, up to AHEAD_READ bytes, the
    // part beyond this receive kept for the next ones.
    const bool ahead = ch == Ahead_ch && Ahead_on && (size_t)(n - got) < AHEAD_READ;
    if (ahead) Ahead.resize(AHEAD_READ);
    ssize_t r = ahead ? read(fd, Ahead.data(), AHEAD_READ) : read(fd, b + got, n - got);
    if (ahead) {
      Ahead.resize(r > 0 ? (size_t)r : 0);
      Ahead_at = 0;
    }
    if (r < 0 && errno == EINTR) continue;
    if (r == 0) {
      fprintf(stderr, "ccp: Connection broken.\n");
      break;
    }
    if (r < 0) {
      perror("ReadData");
      break;
    }
    Recv_total += (unsigned)r;
    got += ahead ? (int)take_ahead(ch, b + got, (size_t)(n - got)) : (int)r;
    Sockt_tbl[ch].reply_open = 1;
    Sockt_tbl[ch].sent_since_read = 0;
    Sockt_tbl[ch].last_byte_at = now_seconds();
    if (Sockt_tbl[ch].value_deadline <= 0)
      Sockt_tbl[ch].value_deadline = Sockt_tbl[ch].last_byte_at + Stall_ms / 1000.0;
  }
  qtrace_hex("ccp", "received", ch, b, got);
  if (got == n) return 0;
  break_channel(ch);
  return -1;
}

// Waits until fd takes more bytes, at most ms: 1 yes, 0 time-out, -1 error.
static int wait_writable(int fd, int ms) {
  const double deadline = now_seconds() + ms / 1000.0;
  for (;;) {
    int left = (int)((deadline - now_seconds()) * 1000 + 0.999);
    struct pollfd p = {fd, POLLOUT, 0};
    int r = poll(&p, 1, left < 0 ? 0 : left);
    if (r > 0) return 1;
    if (r < 0 && errno != EINTR) return -1;
    if (r == 0) return 0;
  }
}

// Writes n bytes on channel ch's write descriptor. A peer that takes
// nothing for the stall limit, or that is gone, breaks the channel. Both
// kinds write without blocking (a socket by its flag, a pipe's write end is
// opened so): each write takes what the link has room for, and the rest
// waits for room within the stall limit.
static int write_all(int ch, const char *b, size_t n) {
  Channel_rec *c = chan(ch);
  if (!c) return -1;
  int fd = write_fd(c);
  alarm(0);
  size_t sent = 0;
  while (sent < n) {
    int w = wait_writable(fd, Stall_ms);
    if (w == 0) {
      fprintf(stderr, "ccp: Channel %d stalled: the peer took nothing for %.1f seconds.\n", ch,
              Stall_ms / 1000.0);
      break_channel(ch);
      return -1;
    }
    size_t piece = n - sent;
    ssize_t r = w < 0 ? -1
                : c->kind == 0 ? send(fd, b + sent, piece, MSG_NOSIGNAL | MSG_DONTWAIT)
                               : write(fd, b + sent, piece);
    if (r < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
    if (r <= 0) {
      perror("SendData");
      break_channel(ch);
      return -1;
    }
    sent += (size_t)r;
    Sent_total += (unsigned)r;
  }
  return 0;
}

static int write_held() {
  if (Held_ch < 0 || Held.empty()) return 0;
  int r = write_all(Held_ch, Held.data(), Held.size());
  Held.clear();
  return r;
}

int ccp_hold_sends(int ch) {
  if (ccp_release_sends() != 0) return -1;
  if (!chan(ch)) return -1;
  Held_ch = ch;
  return 0;
}

int ccp_release_sends() {
  int r = write_held();
  Held_ch = -1;
  std::vector<char>().swap(Held);
  return r;
}

int ccp_read_ahead(int ch) {
  if (!chan(ch)) return -1;
  if (Ahead_ch >= 0 && Ahead_ch != ch && Ahead_at < Ahead.size()) return -1;
  if (Ahead_ch != ch) {
    Ahead.clear();
    Ahead_at = 0;
  }
  Ahead_ch = ch;
  Ahead_on = 1;
  return 0;
}

void ccp_read_ahead_end() {
  Ahead_on = 0;
  if (Ahead_at == Ahead.size()) {
    Ahead.clear();
    Ahead_at = 0;
    Ahead_ch = -1;
  }
}

// Sends n bytes (held while the channel's sends are held).
static int SendData(int ch, const void *buf, int n) {
  if (awaited_elsewhere(ch, "request")) return -1;
  Channel_rec *c = chan(ch);
  if (!c) return -1;
  c->reply_open = 0;  // what is read next answers this
  if (!c->sent_since_read) {  // a new request begins
    c->sent_since_read = 1;
    c->request[0] = '\0';
  }
  if (n <= 0) return 0;
  const char *b = (const char *)buf;
  qtrace_hex("ccp", "sent", ch, b, n);
  if (ch != Held_ch) return write_all(ch, b, (size_t)n);
  Held.insert(Held.end(), b, b + n);
  return Held.size() >= HELD_WRITE ? write_held() : 0;
}

// Reads and drops nbytes (at most CCP_DRAIN_MAX), so that an unwanted value
// does not leave the channel out of step with the peer.
static int drain(int ch, long long nbytes) {
  char sink[4096];
  while (nbytes > 0) {
    int k = nbytes > (long long)sizeof sink ? (int)sizeof sink : (int)nbytes;
    if (ReadData(ch, 1, sink, k) != 0) return -1;
    nbytes -= k;
  }
  return 0;
}

// ---- value encoding --------------------------------------------------------

static void put_be32(unsigned char *b, uint32_t v) {
  b[0] = (unsigned char)(v >> 24);
  b[1] = (unsigned char)(v >> 16);
  b[2] = (unsigned char)(v >> 8);
  b[3] = (unsigned char)v;
}

static uint32_t get_be32(const unsigned char *b) {
  return ((uint32_t)b[0] << 24) | ((uint32_t)b[1] << 16) | ((uint32_t)b[2] << 8) | b[3];
}

static uint32_t float_bits(float x) {
  uint32_t u;
  memcpy(&u, &x, 4);
  return u;
}

static float bits_float(uint32_t u) {
  float x;
  memcpy(&x, &u, 4);
  return x;
}

int ccfltcode(float x) {
  double d = x;
  if (!((d > 1e-20 && d < 1e20) || (d < -1e-20 && d > -1e20))) return 0;
  int e;
  double f = frexp(d, &e);
  int32_t m = (int32_t)(f * 8388607.0);
  return (int)(((uint32_t)e << 24) | ((uint32_t)m & 0xFFFFFFu));
}

float cccodeflt(int code) {
  if (code == 0) return 0.0f;
  int e = (int)(int8_t)((uint32_t)code >> 24);
  int32_t m = (int32_t)((uint32_t)code & 0xFFFFFFu);
  if (m & 0x800000) m -= 0x1000000;
  return (float)ldexp((double)m / 8388607.0, e);
}

// A float's word on this channel: raw bits or portable code.
static uint32_t float_word(const Channel_rec *c, float x) {
  return c->floats_raw ? float_bits(x) : (uint32_t)ccfltcode(x);
}

static float word_float(const Channel_rec *c, uint32_t w) {
  return c->floats_raw ? bits_float(w) : cccodeflt((int)w);
}

// ---- handshake -------------------------------------------------------------

// Reads up to n bytes of the peer's handshake: its first byte before the
// deadline (monotonic seconds; -1 none), the rest within the stall limit of
// that first byte (*first_at, 0 until it came). Bytes read; *late is set
// when the time ran out.
static int read_within(int fd, unsigned char *buf, int n, double deadline, int *late,
                       double *first_at) {
  int got = 0;
  while (got < n) {
    int left = -1;
    if (*first_at > 0) {
      left = (int)((*first_at + Stall_ms / 1000.0 - now_seconds()) * 1000);
      if (left < 0) left = 0;
    } else if (deadline >= 0) {
      left = (int)((deadline - now_seconds()) * 1000);
      if (left < 0) left = 0;
    }
    if (wait_readable(fd, left, -1) != 1) {
      *late = 1;
      return got;
    }
    ssize_t r = read(fd, buf + got, n - got);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return got;
    got += (int)r;
    if (*first_at <= 0) *first_at = now_seconds();
  }
  return got;
}

int ccshake(int ch) {
  Channel_rec *c = chan(ch);
  if (!c) return -1;
  alarm(0);
  int fd = c->shake_fd;
  unsigned char out[10];
  out[0] = 4;
  put_be32(out + 1, (uint32_t)SHAKE_INT);
  out[5] = 4;
  put_be32(out + 6, float_bits(SHAKE_FLOAT));
  for (int sent = 0; sent < 10;) {
    ssize_t r = send(fd, out + sent, 10 - sent, MSG_NOSIGNAL);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    sent += (int)r;
  }
  qtrace_hex("ccp", "handshake sent", ch, out, 10);

  // A peer that has connected sends its handshake at once: even without an
  // accept time-out (-1) its first byte must come within the stall limit.
  int bound = Accept_timeout > 0 ? Accept_timeout : (Stall_ms + 999) / 1000;
  double deadline = now_seconds() + (Accept_timeout > 0 ? Accept_timeout : Stall_ms / 1000.0);
  int late = 0;
  double started = 0;  // when the peer's first byte came
  unsigned char len = 0, skip[255], val[4];
  if (read_within(fd, &len, 1, deadline, &late, &started) == 1)
    read_within(fd, skip, len, deadline, &late, &started);
  len = 0;
  if (!late && read_within(fd, &len, 1, deadline, &late, &started) == 1 && len == 4) {
    if (read_within(fd, val, 4, deadline, &late, &started) != 4 ||
        bits_float(get_be32(val)) != SHAKE_FLOAT)
      c->floats_raw = 0;
    qtrace_hex("ccp", "handshake float", ch, val, 4);
  } else {
    c->floats_raw = 0;
    if (!late) read_within(fd, skip, len, deadline, &late, &started);
  }
  c->ints_raw = 1;
  qtrace(1, "ccp", "ch %d handshake: floats %s", ch, c->floats_raw ? "raw" : "coded");
  if (late) {
    char why[120];
    if (started > 0)
      snprintf(why, sizeof why, "ccshake: The peer's handshake stalled for %.1f seconds.\n",
               Stall_ms / 1000.0);
    else
      snprintf(why, sizeof why, "ccshake: No handshake from the peer within %d seconds.\n", bound);
    setup_failure(why);
    return -1;
  }
  return 0;
}

// ---- set-up ----------------------------------------------------------------

static void set_nodelay(int fd, int report) {
  int on = 1;
  if (report) fprintf(stderr, "Invoking TCP_NODELAY\n");
  if (setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on) < 0 && report)
    perror("setsockopt(TCP_NODELAY)");
}

static int lookup_host(const char *host, struct in_addr *addr) {
  struct addrinfo hints, *res = nullptr;
  memset(&hints, 0, sizeof hints);
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  if (getaddrinfo(host, nullptr, &hints, &res) == 0 && res) {
    *addr = ((struct sockaddr_in *)res->ai_addr)->sin_addr;
    freeaddrinfo(res);
    return 0;
  }
  if (inet_aton(host, addr)) return 0;
  setup_failure(("ccstrt: Host " + std::string(host) + " unknown.\n").c_str());
  return -1;
}

// Appends a socket channel for fd with TCP_NODELAY on: a listening one, or
// a connected one whose handshake runs on fd. Its index, or -1 (fd closed).
static int add_socket_channel(int fd, int listening) {
  set_nodelay(fd, 1);
  int idx = add_channel(0);
  if (idx < 0) {
    close(fd);
    return -1;
  }
  Sockt_tbl[idx].sockfd = fd;
  Sockt_tbl[idx].listening = listening;
  if (!listening) Sockt_tbl[idx].shake_fd = fd;
  return idx;
}

static int socket_connect(const char *host, int port, int *ch) {
  struct sockaddr_in a;
  memset(&a, 0, sizeof a);
  if (lookup_host(host, &a.sin_addr) < 0) return -1;
  a.sin_family = AF_INET;
  a.sin_port = htons((uint16_t)port);
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    setup_syserror("ccstrt");
    return -1;
  }
  int r;
  while ((r = connect(fd, (struct sockaddr *)&a, sizeof a)) < 0 && errno == EINTR) {
  }
  if (r < 0) {
    setup_syserror("ccstrt");
    close(fd);
    return -1;
  }
  int idx = add_socket_channel(fd, 0);
  if (idx < 0) return -1;
  *ch = idx;
  qtrace(1, "ccp", "ch %d connected to %s:%d", idx, host, port);
  if (ccshake(idx) < 0) {
    ccend(idx);
    return -1;
  }
  return 0;
}

static int socket_listen(int port, int *ch) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    setup_syserror("ccstrt");
    return -1;
  }
  int on = 1;
  if (setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) < 0) perror("setsockopt");
  struct sockaddr_in a;
  memset(&a, 0, sizeof a);
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_ANY);
  a.sin_port = htons((uint16_t)port);
  if (bind(fd, (struct sockaddr *)&a, sizeof a) < 0 || listen(fd, 5) < 0) {
    setup_syserror("ccstrt");
    close(fd);
    return -1;
  }
  int idx = add_socket_channel(fd, 1);
  if (idx < 0) return -1;
  *ch = idx;
  qtrace(1, "ccp", "ch %d listening on port %d", idx, port);
  return 0;
}

int ccstrt(int connect, const char *host, int port_or_pid, int *ch, int kind,
           const char *path1, const char *path2) {
  if (kind == 1) return pccstrt(connect, port_or_pid, ch, path1, path2);
  if (port_or_pid < 1024 || port_or_pid > 65535) {
    setup_failure("ccstrt: Port number out of range.\n");
    return -1;
  }
  return connect == 1 ? socket_connect(host, port_or_pid, ch) : socket_listen(port_or_pid, ch);
}

int ccacpt(int ch, int wait, int *out) {
  Channel_rec *c = chan(ch);
  if (!c) return -1;
  if (c->kind == 1) return pccacpt(ch, wait, out);
  if (!c->listening) {
    setup_failure(("ccacpt: Channel " + std::to_string(ch) + " is not listening.\n").c_str());
    return -1;
  }
  int lfd = c->sockfd;
  int poll_mode = !wait || Accept_timeout == 0;
  if (!poll_mode) {
    int r = wait_readable(lfd, to_ms(Accept_timeout), -1);
    if (r != 1) {
      if (r == 0) errno = ETIMEDOUT;
      setup_syserror("ccacpt");
      ccend(ch);
      return -1;
    }
  } else {
    fcntl(lfd, F_SETFL, fcntl(lfd, F_GETFL) | O_NONBLOCK);
  }
  int fd;
  while ((fd = accept4(lfd, nullptr, nullptr, SOCK_CLOEXEC)) < 0 && errno == EINTR) {
  }
  int err = errno;
  if (poll_mode) fcntl(lfd, F_SETFL, fcntl(lfd, F_GETFL) & ~O_NONBLOCK);
  alarm(0);
  signal(SIGALRM, SIG_IGN);
  if (fd < 0) {
    if (poll_mode && (err == EAGAIN || err == EWOULDBLOCK)) {
      *out = -1;
      return 1;
    }
    errno = err;
    setup_syserror("ccacpt");
    ccend(ch);
    return -1;
  }
  c = &Sockt_tbl[ch];
  close(lfd);
  c->listening = 0;
  c->sockfd = c->shake_fd = fd;
  set_nodelay(fd, 0);
  qtrace(1, "ccp", "ch %d accepted a connection", ch);
  if (ccshake(ch) < 0) {
    ccend(ch);
    return -1;
  }
  *out = ch;
  return 0;
}

// Removes the FIFOs this side made, and their directory when it is one of
// ours ("Quiv_" prefix) and now empty. Only unlink(2) and rmdir(2) run, and
// the folder's name is cut out by hand, so a signal handler may call it.
static void remove_pipe_files(const char *path1, const char *path2) {
  for (const char *path : {path1, path2})
    if (path[0]) unlink(path);
  static char dir[CCP_PATH_LEN];
  const char *path = path1[0] ? path1 : path2;
  int slash = -1;
  for (int n = 0; path[n] && n < CCP_PATH_LEN - 1; n++) {
    dir[n] = path[n];
    if (path[n] == '/') slash = n;
  }
  if (slash <= 0) return;
  dir[slash] = '\0';
  int start = slash;
  while (start > 0 && dir[start - 1] != '/') start--;
  const char *prefix = "Quiv_";
  for (int k = 0; prefix[k]; k++)
    if (dir[start + k] != prefix[k]) return;
  rmdir(dir);
}

// Ends a started server after a failed pipe set-up.
static void kill_server(int pid) {
  if (pid <= 0) return;
  if (kill(pid, SIGKILL) < 0 && errno != ESRCH) perror("pccstrt: Couldn't kill the server:");
  waitpid(pid, nullptr, 0);
}

// Bytes a pipe of a channel holds: a large array crosses in a few writes.
static const int PIPE_ROOM = 1 << 20;

// A pipe channel's ends: its write end does not block (SendData waits for
// room itself, within the stall limit) and the pipe it writes is enlarged
// where the system allows (otherwise it keeps its size).
static void pipe_ends(Channel_rec *c, int wfd, int rfd) {
  c->wfd = wfd;
  c->rfd = rfd;
  int fl = fcntl(wfd, F_GETFL);
  if (fl >= 0) fcntl(wfd, F_SETFL, fl | O_NONBLOCK);
#ifdef F_SETPIPE_SZ
  fcntl(wfd, F_SETPIPE_SZ, PIPE_ROOM);
#endif
}

static int pipes_create(int pid, int *ch, const char *path1, const char *path2) {
  const char *made1 = "", *made2 = "";
  int wfd = -1, rfd = -1;
  const char *fail = nullptr;
  if (mkfifo(path2, 0700) < 0) {
    setup_syserror("(pccstrt) Couldn't create communication pipe file:");
  } else {
    made2 = path2;
    if (mkfifo(path1, 0700) < 0)
      setup_syserror("(pccstrt) Couldn't create communication pipe file:");
    else
      made1 = path1;
  }
  if (*made1) {
    wfd = npopen(path2, NP_MODE_WRITE, 1, wait_bound(), pid);
    if (wfd < 0) fail = "(pccstrt) Error opening send pipe.\n";
    if (wfd >= 0) {
      rfd = npopen(path1, NP_MODE_READ, 1, wait_bound(), pid);
      if (rfd < 0) fail = "(pccstrt) Error opening recv pipe.\n";
    }
  }
  alarm(0);
  int idx = (*made1 && !fail) ? add_channel(1) : -1;
  if (idx < 0) {
    if (fail) setup_failure(fail);
    if (wfd >= 0) close(wfd);
    if (rfd >= 0) close(rfd);
    remove_pipe_files(made1, made2);
    kill_server(pid);
    return -1;
  }
  Channel_rec *c = &Sockt_tbl[idx];
  pipe_ends(c, wfd, rfd);
  c->pipe_num = pid;
  snprintf(c->path1, sizeof c->path1, "%s", path1);
  snprintf(c->path2, sizeof c->path2, "%s", path2);
  *ch = idx;
  qtrace(1, "ccp", "ch %d pipes %s (read) %s (write), server %d", idx, path1, path2, pid);
  return 0;
}

static int pipes_open(int *ch, const char *path1, const char *path2) {
  int wfd, rfd;
  if (npchopen(&wfd, &rfd, NP_MODE_WRITE, NP_MODE_READ, path1, path2, wait_bound()) < 0) {
    setup_failure("(pccstrt) Error opening the communication pipes.\n");
    return -1;
  }
  int idx = add_channel(1);
  if (idx < 0) {
    close(wfd);
    close(rfd);
    return -1;
  }
  pipe_ends(&Sockt_tbl[idx], wfd, rfd);
  *ch = idx;
  qtrace(1, "ccp", "ch %d pipes %s (read) %s (write)", idx, path2, path1);
  return 0;
}

int pccstrt(int connect, int pid, int *ch, const char *path1, const char *path2) {
  if (!path1 || !path2 || !*path1 || !*path2 || strlen(path1) >= CCP_PATH_LEN ||
      strlen(path2) >= CCP_PATH_LEN) {
    setup_failure("(pccstrt) Bad pipe names.\n");
    return -1;
  }
  return connect == 1 ? pipes_open(ch, path1, path2) : pipes_create(pid, ch, path1, path2);
}

int pccacpt(int ch, int wait, int *out) {
  Channel_rec *c = chan(ch);
  if (!c) return -1;
  *out = -1;
  int poll_mode = !wait || Accept_timeout == 0;
  int r = wait_readable(c->rfd, poll_mode ? 0 : to_ms(Accept_timeout), poll_mode ? -1 : c->pipe_num);
  if (r == 0 && poll_mode) return 1;
  char greeting[CCP_GREETING_LEN];
  int len = 0;
  int got = r == 1 ? ccrstr(ch, 1, greeting, sizeof greeting, &len) : -1;
  if (got == 0 && len > 0 && greeting[0] == 'q') {
    alarm(0);
    signal(SIGALRM, SIG_IGN);
    *out = ch;
    qtrace(1, "ccp", "ch %d greeted", ch);
    return 0;
  }
  if (r == 0)
    setup_failure(("pccacpt: No greeting within " + std::to_string(Accept_timeout) + " seconds.\n")
                      .c_str());
  else if (r == -2)
    setup_failure("pccacpt: The server ended before it greeted.\n");
  else if (got == 0)
    setup_failure("pccacpt: Greeting refused: it does not begin with \"q\".\n");
  else
    setup_syserror("pccacpt");
  pccend(ch);
  return -1;
}

int pccend(int ch) {
  if (ch < 0 || ch >= Sockt_cnt) return 0;
  Channel_rec *c = &Sockt_tbl[ch];
  if (c->wfd >= 0) close(c->wfd);
  if (c->rfd >= 0) close(c->rfd);
  c->wfd = c->rfd = -1;
  remove_pipe_files(c->path1, c->path2);
  c->path1[0] = c->path2[0] = '\0';
  c->closed = 1;
  return 0;
}

int ccend(int ch) {
  if (ch < 0 || ch >= Sockt_cnt || Sockt_tbl[ch].closed) return 0;
  if (ch == Held_ch) ccp_release_sends();
  drop_ahead(ch);
  qtrace(1, "ccp", "ch %d closed", ch);
  if (Sockt_tbl[ch].kind == 1) return pccend(ch);
  Channel_rec *c = &Sockt_tbl[ch];
  if (c->sockfd >= 0) close(c->sockfd);
  c->sockfd = c->shake_fd = -1;
  c->closed = 1;
  return 0;
}

int ccpgfd(int ch) {
  if (ch < 0 || ch >= Sockt_cnt || Sockt_tbl[ch].closed || Sockt_tbl[ch].broken) return -1;
  return read_fd(&Sockt_tbl[ch]);
}

// ---- scalar primitives -----------------------------------------------------

int ccsint(int ch, int value) {
  unsigned char b[4];
  put_be32(b, (uint32_t)value);
  return SendData(ch, b, 4);
}

int ccrint(int ch, int wait, int *value) {
  unsigned char b[4];
  int r = ReadData(ch, wait, b, 4);
  if (r == 0) *value = (int)get_be32(b);
  return r;
}

int ccsflt(int ch, float value) {
  Channel_rec *c = chan(ch);
  if (!c) return -1;
  unsigned char b[4];
  put_be32(b, float_word(c, value));
  return SendData(ch, b, 4);
}

int ccrflt(int ch, int wait, float *value) {
  unsigned char b[4];
  int r = ReadData(ch, wait, b, 4);
  if (r == 0) *value = word_float(&Sockt_tbl[ch], get_be32(b));
  return r;
}

int ccsstr(int ch, const char *text, int length) {
  if (length == 0) length = (int)strlen(text);
  // The first string of a request is its keyword: kept to name the request.
  const bool keyword = ch >= 0 && ch < Sockt_cnt && !Sockt_tbl[ch].sent_since_read;
  int r = ccsint(ch, length);
  if (keyword && Sockt_tbl[ch].sent_since_read && length > 0 && text)
    snprintf(Sockt_tbl[ch].request, CCP_REQUEST_LEN, "%.*s", length, text);
  if (r != 0 || length <= 0) return r;
  return SendData(ch, text, length);
}

// A value of count x unit bytes (count > 0) that does not fit the room there
// is: dropped when it is small enough to be read (the channel stays in step
// with the peer), else the channel is broken. -1 either way.
static int refuse_value(int ch, const char *who, long long count, int unit, long long capacity) {
  long long bytes = count * unit;
  if (bytes <= CCP_DRAIN_MAX) {
    fprintf(stderr, "%s: %lld values do not fit in %lld; dropped.\n", who, count, capacity);
    drain(ch, bytes);
  } else {
    fprintf(stderr,
            "%s: %lld values do not fit in %lld and are too many to drop; channel %d broken.\n",
            who, count, capacity, ch);
    break_channel(ch);
  }
  return -1;
}

// A count no value can have: the channel is out of step for good.
static int bad_count(int ch, const char *who, int n) {
  fprintf(stderr, "%s: Bad count %d from the peer; channel %d broken.\n", who, n, ch);
  break_channel(ch);
  return -1;
}

// Reads a count and checks it against the room there is; a count that does
// not fit is announced in *count and refused (refuse_value), a negative one
// breaks the channel: -1.
static int read_count(int ch, int wait, const char *who, int capacity, int unit, int *count) {
  int n;
  int r = ccrint(ch, wait, &n);
  if (r != 0) return r;
  *count = n;
  if (n < 0) return bad_count(ch, who, n);
  if (n > capacity) return refuse_value(ch, who, n, unit, capacity);
  return 0;
}

int ccrstr(int ch, int wait, char *buf, int capacity, int *length) {
  Value_scope value(ch);  // the count and what it counts
  int r = read_count(ch, wait, "ccrstr", capacity, 1, length);
  if (r != 0) return r;
  return ReadData(ch, 1, buf, *length);
}

int ccrbytes(int ch, void *buf, int n) {
  if (n < 0) return -1;
  Channel_rec *c = chan(ch);
  if (!c) return -1;
  c->reply_open = 1;
  return ReadData(ch, 1, buf, n);
}

// ---- arrays ----------------------------------------------------------------

// Words travel big-endian. Whole arrays are turned between wire and host
// order in place, in one pass a compiler can vectorise.
static inline uint32_t wire_host(uint32_t w) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  return w;
#else
  return __builtin_bswap32(w);
#endif
}

static void words_wire_host(uint32_t *w, size_t n) {
  for (size_t i = 0; i < n; i++) w[i] = wire_host(w[i]);
}

// Host words of floats read off channel c, in place: raw bits need nothing
// more, portable codes are decoded one by one.
static void words_to_floats(const Channel_rec *c, uint32_t *w, size_t n) {
  if (c->floats_raw) return;
  for (size_t i = 0; i < n; i++) {
    float x = cccodeflt((int)w[i]);
    memcpy(&w[i], &x, 4);
  }
}

// Most values one ReadData call takes (its byte count is an int).
static const int WORDS_PER_READ = INT_MAX / 4;

// Reads n words straight into dst, in host order; floats when asked.
static int recv_words(int ch, void *dst, int n, bool floats) {
  uint32_t *w = static_cast<uint32_t *>(dst);
  for (int k = 0; k < n;) {
    int m = n - k < WORDS_PER_READ ? n - k : WORDS_PER_READ;
    if (ReadData(ch, 1, w + k, 4 * m) != 0) return -1;
    words_wire_host(w + k, (size_t)m);
    if (floats) words_to_floats(&Sockt_tbl[ch], w + k, (size_t)m);
    k += m;
  }
  return 0;
}

// Words per piece of a read that is scattered (rows, columns).
static const int SCATTER_WORDS = 64 * 1024;

// Receives n float values in pieces, store(k, v) placing value k.
template <typename F>
static int recv_floats(int ch, int n, F store) {
  if (n <= 0) return 0;
  std::vector<uint32_t> buf((size_t)(n < SCATTER_WORDS ? n : SCATTER_WORDS));
  for (int k = 0; k < n;) {
    int m = n - k < SCATTER_WORDS ? n - k : SCATTER_WORDS;
    if (recv_words(ch, buf.data(), m, true) != 0) return -1;
    for (int i = 0; i < m; i++) {
      float v;
      memcpy(&v, &buf[i], 4);
      store(k + i, v);
    }
    k += m;
  }
  return 0;
}

// Sends n float values, value(k) giving value k, in words of this channel,
// through one buffer of CCP_CHUNK values.
template <typename F>
static int send_floats(int ch, int n, F value) {
  Channel_rec *c = chan(ch);
  if (!c) return -1;
  unsigned char buf[CCP_CHUNK * 4];
  for (int k = 0; k < n;) {
    int m = n - k < CCP_CHUNK ? n - k : CCP_CHUNK;
    for (int i = 0; i < m; i++) put_be32(buf + 4 * i, float_word(c, value(k + i)));
    if (SendData(ch, buf, 4 * m) != 0) return -1;
    k += m;
  }
  return 0;
}

// The leading counts of an array send; a negative channel sends none.
static int send_counts(int ch, int a, int b, int two) {
  if (ch < 0) return 0;
  if (ccsint(ch, a) != 0) return -1;
  return two ? ccsint(ch, b) : 0;
}

// An array of n 4-byte values goes out in one write: its count (unless ch
// is negative) and its words. Floats are sent as this channel's words.
static int send_words_on(int out, bool counted, const void *values, int n, bool floats) {
  Channel_rec *c = chan(out);
  if (!c) return -1;
  if (n <= 0) return counted ? ccsint(out, n) : 0;
  size_t head = counted ? 1 : 0;
  if ((size_t)n + head > (size_t)INT_MAX / 4) {
    fprintf(stderr, "ccp: An array of %d values is too long to send.\n", n);
    return -1;
  }
  std::unique_ptr<uint32_t[]> buf(new (std::nothrow) uint32_t[(size_t)n + head]);
  if (!buf) {
    fprintf(stderr, "ccp: No memory to send an array of %d values.\n", n);
    return -1;
  }
  uint32_t *w = buf.get() + head;
  if (counted) buf[0] = (uint32_t)n;
  if (floats && !c->floats_raw) {
    const float *f = static_cast<const float *>(values);
    for (int i = 0; i < n; i++) w[i] = (uint32_t)ccfltcode(f[i]);
  } else {
    memcpy(w, values, (size_t)n * 4);
  }
  words_wire_host(buf.get(), (size_t)n + head);
  return SendData(out, buf.get(), (int)(((size_t)n + head) * 4));
}

static int send_words(int ch, const void *values, int n, bool floats) {
  return send_words_on(ch >= 0 ? ch : -ch, ch >= 0, values, n, floats);
}

int ccsinn(int ch, const int *values, int n) { return send_words(ch, values, n, false); }

int ccrinn(int ch, int wait, int *values, int capacity, int *n) {
  Value_scope value(ch);  // the count and what it counts
  int r = read_count(ch, wait, "ccrinn", capacity, 4, n);
  if (r != 0) return r;
  return recv_words(ch, values, *n, false);
}

int ccsfln(int ch, const float *values, int n) { return send_words(ch, values, n, true); }

int ccrfln(int ch, int wait, float *values, int capacity, int *n) {
  Value_scope value(ch);  // the count and what it counts
  int r = read_count(ch, wait, "ccrfln", capacity, 4, n);
  if (r != 0) return r;
  return recv_words(ch, values, *n, true);
}

int ccrfln_s3(int ch, int wait, float *values, int capacity, int *n) {
  Value_scope value(ch);  // the count and what it counts
  int r = read_count(ch, wait, "ccrfln_s3", capacity, 4, n);
  if (r != 0) return r;
  return recv_floats(ch, *n, [&](int k, float v) { values[3 * (size_t)k] = v; });
}

int ccsnscl(int ch, const float *values, int n) { return ccsfln(ch, values, n); }

int ccrnscl(int ch, int wait, float *values, int capacity, int *n) {
  return ccrfln(ch, wait, values, capacity, n);
}

// Each row goes out in one write after the counts.
int ccsfl2(int ch, float *const *rows, int nrows, int ncols) {
  if (send_counts(ch, nrows, ncols, 1) != 0) return -1;
  if (nrows <= 0 || ncols <= 0) return 0;
  for (int r = 0; r < nrows; r++)
    if (send_words_on(ch < 0 ? -ch : ch, false, rows[r], ncols, true) != 0) return -1;
  return 0;
}

int ccsfl2_s3(int ch, const float *values, int nrows, int ncols) {
  if (ncols > 3) {
    fprintf(stderr, "ccsfl2_s3: %d columns do not fit rows of 3.\n", ncols);
    return -1;
  }
  if (send_counts(ch, nrows, ncols, 1) != 0) return -1;
  if (nrows <= 0 || ncols <= 0) return 0;
  return send_floats(ch < 0 ? -ch : ch, nrows * ncols,
                     [&](int k) { return values[(k / ncols) * 3 + k % ncols]; });
}

// Reads the two leading ints of a 2-D or vector array (the first may poll);
// a failure is reported under who.
static int read_pair(int ch, int wait, const char *who, int *a, int *b) {
  int st = ccrint(ch, wait, a);
  if (st == 1) return 1;
  if (st != 0 || ccrint(ch, 1, b) != 0) {
    perror(who);
    return -1;
  }
  return 0;
}

// Reads int rows and int columns and checks them against the shape
// expected; another shape has its values drained and fails.
static int read_shape(int ch, int wait, int nrows, int ncols) {
  int r, c;
  int st = read_pair(ch, wait, "ccrfl2", &r, &c);
  if (st != 0) return st;
  if (r < 0 || c < 0) return bad_count(ch, "ccrfl2", r < 0 ? r : c);
  if (r != nrows || c != ncols) {
    fprintf(stderr, "ccrfl2: Expected Rows and/or Columns doesn't match sender.\n");
    if (r > 0 && c > 0) {
      if ((long long)r * c * 4 <= CCP_DRAIN_MAX)
        drain(ch, (long long)r * c * 4);
      else
        break_channel(ch);
    }
    return -1;
  }
  return 0;
}

int ccrfl2(int ch, int wait, float **rows, int nrows, int ncols) {
  Value_scope value(ch);  // the count and what it counts
  int st = read_shape(ch, wait, nrows, ncols);
  if (st != 0) return st;
  if (nrows <= 0 || ncols <= 0) return 0;
  return recv_floats(ch, nrows * ncols, [&](int k, float v) { rows[k / ncols][k % ncols] = v; });
}

int ccrfl2_s3(int ch, int wait, float *values, int nrows, int ncols) {
  Value_scope value(ch);  // the count and what it counts
  int st = read_shape(ch, wait, nrows, ncols > 3 ? -1 : ncols);
  if (st != 0) return st;
  if (nrows <= 0 || ncols <= 0) return 0;
  return recv_floats(ch, nrows * ncols,
                     [&](int k, float v) { values[(k / ncols) * 3 + k % ncols] = v; });
}

int ccsnvec(int ch, const float *xyz, int n) {
  int c = ch < 0 ? -ch : ch;
  Channel_rec *rec = chan(c);
  if (!rec) return -1;
  if (rec->kind == 1) {
    if (send_counts(ch, n, 0, 0) != 0) return -1;
    return send_floats(c, 3 * n, [&](int k) { return xyz[k]; });
  }
  if (send_counts(ch, 3, n, 1) != 0) return -1;
  return send_floats(c, 3 * n, [&](int k) { return xyz[(k % n) * 3 + k / n]; });
}

int ccrnvec(int ch, int wait, float *xyz, int capacity, int *n) {
  Value_scope value(ch);  // the count and what it counts
  Channel_rec *rec = chan(ch);
  if (!rec) return -1;
  if (rec->kind == 1) {
    int r = read_count(ch, wait, "ccrnvec", capacity, 12, n);
    if (r != 0) {
      *n = 0;
      return r;
    }
    if (recv_floats(ch, 3 * *n, [&](int k, float v) { xyz[k] = v; }) == 0) return 0;
    *n = 0;
    return -1;
  }
  int comps, count;
  int st = read_pair(ch, wait, "sccrnvec", &comps, &count);
  if (st != 0) return st;
  *n = count;
  if (comps != 3 || count < 0) return bad_count(ch, "ccrnvec", comps != 3 ? comps : count);
  if (count > capacity) return refuse_value(ch, "ccrnvec", count, 12, capacity);
  return recv_floats(ch, 3 * count, [&](int k, float v) { xyz[(k % count) * 3 + k / count] = v; });
}

// ---- the module's own requests ------------------------------------------------

// Sends a request keyword with its NUL and reads one string reply into buf
// (size bytes, terminated here); -1 when anything failed or the reply is empty.
static int ask_string(int ch, const char *keyword, char *buf, int size) {
  if (size < 2) return -1;
  buf[0] = '\0';
  if (ccsstr(ch, keyword, (int)strlen(keyword) + 1) != 0) return -1;
  int len = 0;
  if (ccrstr(ch, 1, buf, size - 1, &len) != 0) {
    buf[0] = '\0';
    return -1;
  }
  buf[len] = '\0';
  return buf[0] ? 0 : -1;
}

int ccrhst(int ch, char *buf, int size) { return ask_string(ch, "ccp_get_host", buf, size); }
int ccrcwd(int ch, char *buf, int size) { return ask_string(ch, "ccp_get_cwd", buf, size); }

int ccssetcwd(int ch, const char *path) {
  static const char kw[] = "ccp_set_cwd";
  if (ccsstr(ch, kw, sizeof kw) != 0 || ccsstr(ch, path, (int)strlen(path) + 1) != 0) return -1;
  int ok;
  if (ccrint(ch, 1, &ok) != 0) return -1;
  return ok ? 0 : -1;
}

// Sends a reply text of at most CCP_REPLY_LEN bytes, its NUL included.
static int send_reply(int ch, const char *text) {
  char buf[CCP_REPLY_LEN];
  snprintf(buf, sizeof buf, "%s", text);
  return ccsstr(ch, buf, (int)strlen(buf) + 1);
}

int ccshst(int ch) {
  char name[CCP_REPLY_LEN + 1] = "";
  if (gethostname(name, sizeof name - 1) < 0) name[0] = '\0';
  name[CCP_REPLY_LEN] = '\0';
  return send_reply(ch, name);
}

int ccscwd(int ch) {
  char dir[4096];
  if (!getcwd(dir, sizeof dir) || strlen(dir) >= CCP_REPLY_LEN) dir[0] = '\0';
  return send_reply(ch, dir);
}

int ccrsetcwd(int ch, char *path_out, int size) {
  char path[1024];
  int len = 0;
  int ok = 0;
  path[0] = '\0';
  if (ccrstr(ch, 1, path, sizeof path - 1, &len) != 0) {
    if (len <= (int)sizeof path - 1) return -1;  // the link failed, not just a long path
  } else {
    path[len] = '\0';
    ok = chdir(path) == 0;
  }
  if (path_out && size > 0) snprintf(path_out, size, "%s", path);
  return ccsint(ch, ok ? 1 : 0);
}

int ccp_send_exit_sigsafe(int ch) {
  if (ch < 0 || ch >= Sockt_cnt || Sockt_tbl[ch].closed || Sockt_tbl[ch].broken) return -1;
  const Channel_rec *c = &Sockt_tbl[ch];
  static const char msg[8] = {0, 0, 0, 4, 'E', 'x', 'i', 't'};
  int fd = c->kind == 1 ? c->wfd : c->sockfd;
  int sent = 0;
  while (sent < 8) {
    ssize_t r = c->kind == 1 ? write(fd, msg + sent, 8 - sent)
                             : send(fd, msg + sent, 8 - sent, MSG_NOSIGNAL);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // A full pipe (its write end does not block): wait for room as a
      // blocking write would, within the stall limit.
      struct pollfd p = {fd, POLLOUT, 0};
      if (poll(&p, 1, Stall_ms) > 0) continue;
      return -1;
    }
    if (r <= 0) return -1;
    sent += (int)r;
  }
  return 0;
}

void ccp_remove_pipes_sigsafe() {
  for (int ch = 0; ch < Sockt_cnt; ch++) {
    const Channel_rec *c = &Sockt_tbl[ch];
    if (c->kind == 1 && !c->closed) remove_pipe_files(c->path1, c->path2);
  }
}

// ---- receives that keep what fits --------------------------------------------
// For replies whose values go into fixed tables: the head that fits is kept,
// the rest is read and dropped, so an over-long value costs its tail and not
// the channel.

int ccrstr_keep(int ch, int wait, char *buf, int capacity, int *length) {
  Value_scope value(ch);  // the count and what it counts
  int n;
  int r = ccrint(ch, wait, &n);
  if (r != 0) return r;
  *length = n;
  if (n < 0) {
    fprintf(stderr, "ccrstr_keep: Bad count %d from the peer.\n", n);
    return -1;
  }
  int kept = n < capacity ? n : (capacity > 0 ? capacity : 0);
  if (kept > 0 && ReadData(ch, 1, buf, kept) != 0) return -1;
  return drain(ch, (long long)n - kept);
}

int ccrinn_keep(int ch, int wait, int *values, int capacity, int *n) {
  Value_scope value(ch);  // the count and what it counts
  int count;
  int r = ccrint(ch, wait, &count);
  if (r != 0) return r;
  *n = count;
  if (count < 0) {
    fprintf(stderr, "ccrinn_keep: Bad count %d from the peer.\n", count);
    return -1;
  }
  int kept = count < capacity ? count : (capacity > 0 ? capacity : 0);
  if (recv_words(ch, values, kept, false) != 0) return -1;
  return drain(ch, ((long long)count - kept) * 4);
}
