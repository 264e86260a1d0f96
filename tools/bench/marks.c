/* quivane_bench_marks: preloaded into the client by make bench.  With
 * QUIVANE_BENCH_MARKS naming a file, a process whose program is quivane7
 * appends to it, times in seconds of CLOCK_MONOTONIC (the clock of
 * quivane_drive's marks):
 *   X keyword t_request t_first t_last bytes_out bytes_in reads largest_read channel
 *       one request exchange on a server channel: t_request when the request
 *       keyword went out, t_first when the first byte of the reply came in,
 *       t_last when its last byte did; bytes_out is the request, bytes_in the
 *       reply, read in `reads` reads of at most largest_read bytes; channel
 *       "fifo" (a locally started server's pair of named pipes) or "tcp"
 *   P t   the first buffer swap of the process, in seconds of CLOCK_REALTIME
 *         (the clock of the shell's $EPOCHREALTIME): the first frame painted
 *   S t   the first buffer swap after a "loadp_many" reply began
 *   F t   the first buffer swap whose frame called a GL list made since that
 *         "loadp_many" began (compiled with GL_COMPILE_AND_EXECUTE counts too):
 *         the new geometry is on the screen
 * With QUIVANE_BENCH_POINTER naming a file, it appends to that file a line
 *   Q mask x y   at each read of the pointer (XQueryPointer): the button and
 *                modifier mask and the pointer's place on the screen, so a
 *                test driving the pointer can wait until the client has
 *                read the state a step left, instead of pausing.
 * A request is recognised by its framing: a string sent as a 4-byte length
 * and then that many keyword bytes (in one write or two), when nothing is
 * pending on the channel or its previous reply has begun.  The reply of an exchange on a socket is read
 * on the same socket; on a pair of FIFOs, on the other FIFO.  An exchange is
 * written out when the next request on its channel starts, when the channel is
 * closed, or at exit.  Every other process that loads the library logs
 * nothing and pays one getenv. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

#include "program_name.h"

#define MAX_FD 1024
#define KEYWORD_MAX 64
#define LIST_BITS 65536 /* GL list ids watched for the first model frame */
#define GL_COMPILE_AND_EXECUTE_MODE 0x1301

typedef ssize_t (*write_fn)(int, const void *, size_t);
typedef ssize_t (*read_fn)(int, void *, size_t);
typedef ssize_t (*send_fn)(int, const void *, size_t, int);
typedef ssize_t (*recv_fn)(int, void *, size_t, int);
typedef int (*close_fn)(int);
typedef void (*newlist_fn)(unsigned int, unsigned int);
typedef void (*calllist_fn)(unsigned int);
typedef void (*swap_fn)(void *, unsigned long);
typedef int (*querypointer_fn)(void *, unsigned long, unsigned long *, unsigned long *, int *,
                               int *, int *, int *, unsigned int *);

/* One request exchange on a channel, kept under its write descriptor. */
struct exchange {
  int active;                /* a request has started */
  int replied;               /* its reply has begun */
  int fifo;                  /* on a pair of FIFOs, else on a socket */
  char keyword[KEYWORD_MAX + 1];
  double t_request, t_first, t_last;
  long long out, in, reads, largest;
};

static int Log_fd = -1;
static int Pointer_fd = -1;             /* the pointer reads' file, -1 none */
static unsigned char Fd_kind[MAX_FD];   /* 0 unknown, 1 socket, 2 FIFO, 3 other */
static long Pending_len[MAX_FD];        /* a 4-byte length just written, else 0 */
static double Pending_time[MAX_FD];     /* when that length went out */
static struct exchange Ex[MAX_FD];
static int Fifo_fd = -1;                /* write FIFO of the last FIFO exchange */
static unsigned char Lists[LIST_BITS / 8]; /* lists made since "loadp_many" */
static int Watch_swap;                  /* 1: S not yet written for this reply */
static int Watch_frame;                 /* 1: F not yet written for this load */
static int Frame_has_model;             /* this frame called a watched list */
static int Painted;                     /* 1: P written */

static void *real(const char *name) { return dlsym(RTLD_NEXT, name); }

static double now(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (double)ts.tv_sec + ts.tv_nsec * 1e-9;
}

static void log_text(const char *text, int n) {
  static write_fn w;
  if (!w) w = (write_fn)real("write");
  if (Log_fd >= 0 && w && n > 0) w(Log_fd, text, (size_t)n);
}

__attribute__((constructor)) static void marks_init(void) {
  const char *file = getenv("QUIVANE_BENCH_MARKS");
  if (!file || !preload_program_is("quivane7", 1)) return;
  Log_fd = open(file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  const char *pointer = getenv("QUIVANE_BENCH_POINTER");
  if (pointer) Pointer_fd = open(pointer, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
}

/* 1 socket, 2 FIFO, 0 anything else (not watched). */
static int kind(int fd) {
  if (Log_fd < 0 || fd < 0 || fd >= MAX_FD || fd == Log_fd) return 0;
  if (!Fd_kind[fd]) {
    struct stat st;
    Fd_kind[fd] = fstat(fd, &st) != 0 ? 3 : S_ISSOCK(st.st_mode) ? 1 : S_ISFIFO(st.st_mode) ? 2 : 3;
  }
  return Fd_kind[fd] == 3 ? 0 : Fd_kind[fd];
}

static void flush_exchange(int fd) {
  struct exchange *e = &Ex[fd];
  if (!e->active) return;
  char line[256];
  int k = snprintf(line, sizeof line, "X %s %.6f %.6f %.6f %lld %lld %lld %lld %s\n", e->keyword,
                   e->t_request, e->replied ? e->t_first : e->t_request,
                   e->replied ? e->t_last : e->t_request, e->out, e->in, e->reads, e->largest,
                   e->fifo ? "fifo" : "tcp");
  log_text(line, k);
  e->active = 0;
}

static int is_keyword(const unsigned char *b, size_t n) {
  for (size_t i = 0; i < n; i++)
    if (!((b[i] >= 'a' && b[i] <= 'z') || (b[i] >= 'A' && b[i] <= 'Z') ||
          (b[i] >= '0' && b[i] <= '9') || b[i] == '_' || b[i] == ' '))
      return 0;
  return n > 0;
}

static void start_exchange(int fd, const unsigned char *b, size_t n, double t) {
  flush_exchange(fd);
  struct exchange *e = &Ex[fd];
  memset(e, 0, sizeof *e);
  e->active = 1;
  memcpy(e->keyword, b, n);
  e->keyword[n] = 0;
  e->t_request = t;
  e->out = 4 + (long long)n;
  e->fifo = Fd_kind[fd] == 2;
  if (e->fifo) Fifo_fd = fd;
  if (strcmp(e->keyword, "loadp_many") == 0) {
    memset(Lists, 0, sizeof Lists);
    Watch_swap = 0; /* armed by the first byte of the reply */
    Watch_frame = 1;
    Frame_has_model = 0;
  }
}

static void wrote(int fd, const void *buf, ssize_t got) {
  if (got <= 0 || !kind(fd)) return;
  const unsigned char *b = (const unsigned char *)buf;
  struct exchange *e = &Ex[fd];
  double t = now();
  if (Pending_len[fd] == got && got <= KEYWORD_MAX && (!e->active || e->replied) &&
      is_keyword(b, (size_t)got)) {
    start_exchange(fd, b, (size_t)got, Pending_time[fd]);
    Pending_len[fd] = 0;
    return;
  }
  Pending_len[fd] = 0;
  long len = got >= 4 ? ((long)b[0] << 24) | ((long)b[1] << 16) | ((long)b[2] << 8) | b[3] : 0;
  if (len > 0 && len <= KEYWORD_MAX && got == 4) {
    Pending_len[fd] = len;
    Pending_time[fd] = t;
  } else if (len > 0 && len <= KEYWORD_MAX && got >= 4 + len && (!e->active || e->replied) &&
             is_keyword(b + 4, (size_t)len)) {
    /* length and keyword in one write */
    start_exchange(fd, b + 4, (size_t)len, t);
    e->out = got;
    return;
  }
  if (e->active && !e->replied) e->out += got;
}

static void was_read(int fd, ssize_t got) {
  if (got <= 0) return;
  int k = kind(fd);
  if (!k) return;
  int owner = k == 1 ? fd : (Fifo_fd >= 0 && Fifo_fd != fd ? Fifo_fd : -1);
  if (owner < 0 || !Ex[owner].active) return;
  struct exchange *e = &Ex[owner];
  double t = now();
  if (!e->replied) {
    e->replied = 1;
    e->t_first = t;
    if (strcmp(e->keyword, "loadp_many") == 0) Watch_swap = 1;
  }
  e->t_last = t;
  e->in += got;
  e->reads++;
  if (got > e->largest) e->largest = got;
}

__attribute__((destructor)) static void marks_end(void) {
  for (int fd = 0; fd < MAX_FD; fd++) flush_exchange(fd);
}

ssize_t write(int fd, const void *buf, size_t n) {
  static write_fn f;
  if (!f) f = (write_fn)real("write");
  ssize_t r = f(fd, buf, n);
  wrote(fd, buf, r);
  return r;
}

ssize_t send(int fd, const void *buf, size_t n, int flags) {
  static send_fn f;
  if (!f) f = (send_fn)real("send");
  ssize_t r = f(fd, buf, n, flags);
  wrote(fd, buf, r);
  return r;
}

ssize_t read(int fd, void *buf, size_t n) {
  static read_fn f;
  if (!f) f = (read_fn)real("read");
  ssize_t r = f(fd, buf, n);
  was_read(fd, r);
  return r;
}

ssize_t recv(int fd, void *buf, size_t n, int flags) {
  static recv_fn f;
  if (!f) f = (recv_fn)real("recv");
  ssize_t r = f(fd, buf, n, flags);
  was_read(fd, r);
  return r;
}

int close(int fd) {
  static close_fn f;
  if (!f) f = (close_fn)real("close");
  if (fd >= 0 && fd < MAX_FD && Log_fd >= 0 && fd != Log_fd) {
    flush_exchange(fd);
    if (Fifo_fd == fd) Fifo_fd = -1;
    Fd_kind[fd] = 0;
    Pending_len[fd] = 0;
  }
  return f(fd);
}

static void watch_list(unsigned int list) {
  if (Watch_frame && list < LIST_BITS && (Lists[list / 8] & (1u << (list % 8))))
    Frame_has_model = 1;
}

void glNewList(unsigned int list, unsigned int mode) {
  static newlist_fn f;
  if (!f) f = (newlist_fn)real("glNewList");
  if (Watch_frame && list < LIST_BITS) {
    Lists[list / 8] |= (unsigned char)(1u << (list % 8));
    if (mode == GL_COMPILE_AND_EXECUTE_MODE) Frame_has_model = 1;
  }
  if (f) f(list, mode);
}

void glCallList(unsigned int list) {
  static calllist_fn f;
  if (!f) f = (calllist_fn)real("glCallList");
  watch_list(list);
  if (f) f(list);
}

void glXSwapBuffers(void *dpy, unsigned long drawable) {
  static swap_fn f;
  if (!f) f = (swap_fn)real("glXSwapBuffers");
  if (f) f(dpy, drawable);
  char line[64];
  if (!Painted && Log_fd >= 0) {
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    log_text(line, snprintf(line, sizeof line, "P %.6f\n", (double)ts.tv_sec + ts.tv_nsec * 1e-9));
    Painted = 1;
  }
  double t = now();
  log_text(line, snprintf(line, sizeof line, "W %.6f\n", t));
  if (!Watch_swap && !Watch_frame) return;
  if (Watch_swap) {
    log_text(line, snprintf(line, sizeof line, "S %.6f\n", t));
    Watch_swap = 0;
  }
  if (Watch_frame && Frame_has_model) {
    log_text(line, snprintf(line, sizeof line, "F %.6f\n", t));
    Watch_frame = 0;
  }
  Frame_has_model = 0;
}

int XQueryPointer(void *dpy, unsigned long w, unsigned long *root, unsigned long *child, int *rx,
                  int *ry, int *wx, int *wy, unsigned int *mask) {
  static querypointer_fn f;
  if (!f) f = (querypointer_fn)real("XQueryPointer");
  const int r = f ? f(dpy, w, root, child, rx, ry, wx, wy, mask) : 0;
  if (Pointer_fd >= 0) {
    static write_fn wr;
    if (!wr) wr = (write_fn)real("write");
    char line[64];
    const int n = snprintf(line, sizeof line, "Q %u %d %d\n", *mask, *rx, *ry);
    if (wr && n > 0) wr(Pointer_fd, line, (size_t)n);
  }
  return r;
}
