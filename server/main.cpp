// Stand-in case server. Started as the client starts a server: over TCP
// ("-c host [-ports N]", it connects back and runs the channel handshake) or
// over two FIFOs ("-pipe p1 p2", it opens them and greets with "q..."). It
// then runs the application handshake and answers requests from the table in
// requests/ until "Exit" or until the link fails. The test option "-stall
// version" (or "-stall ccp_set_cwd") makes it stop after the first 2 bytes
// of its version (of its "ccp_set_cwd" reply) and wait, the link left open,
// until it is killed: a server that stops answering in the middle of a value.
// The test option "-die KEYWORD[:N]" makes it end at the N-th request of that
// keyword (the first without N), after the first 2 bytes of a reply: a
// server that dies in the middle of a reply.  The test option
// "-silent KEYWORD[:N]" makes it stop at the N-th request of that keyword
// (the first without N) before any byte of its reply, the link left open,
// until it is killed: a server that never begins its reply, as a long
// computation does.  The test option "-free_mb MB"
// (or QUIVANE7_SERVER_FREE_MB) makes it report MB as the free space of its
// working directory.
#include <signal.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/ccp.h"
#include "client/version.h"
#include "options.h"
#include "requests/requests.h"
#include "server.h"

static const int SRV_THREADS = 1;      // thread count reported to the client
static const int SRV_KEYWORD_LEN = 256;
// This server's own requests, announced after the version's NUL (each with a
// NUL of its own): a client compares the version as a string, so one that
// knows none of them reads the version alone and never sends them.
static const char *const Own_requests[] = {"read error", "read notes"};

// Writes the first 2 bytes of the int value straight to the link.
static void write_half_int(int ch, int value) {
  const Channel_rec &c = Sockt_tbl[ch];
  int fd = c.kind == 1 ? c.wfd : c.sockfd;
  const unsigned char head[2] = {(unsigned char)((uint32_t)value >> 24),
                                 (unsigned char)((uint32_t)value >> 16)};
  ssize_t ignored = write(fd, head, sizeof head);
  (void)ignored;
}

void srv_stall(int ch, int value) {
  srv_log("stalled");
  write_half_int(ch, value);
  for (;;) pause();
}

// The -die request: counted, and at its chosen time half an int of a reply
// goes out and the server ends at once.
static void die_if_asked(int ch, const char *keyword) {
  if (!Die_at.now(keyword)) return;
  srv_log("died in %s", keyword);
  write_half_int(ch, 0x01020304);
  _exit(3);
}

// The -silent request: counted, and at its chosen time nothing more is
// read or sent until the server is killed.
static void fall_silent_if_asked(const char *keyword) {
  if (!Silent_at.now(keyword)) return;
  srv_log("silent in %s", keyword);
  for (;;) pause();
}

// Opens the link: the channel, or -1.
static int open_link() {
  int ch = -1;
  if (Srv_opts.pipe1) {
    if (ccstrt(1, nullptr, 0, &ch, 1, Srv_opts.pipe1, Srv_opts.pipe2) != 0) return -1;
    static const char greeting[] = "quivane7";
    if (ccsstr(ch, greeting, sizeof greeting) != 0) return -1;
    return ch;
  }
  if (ccstrt(1, Srv_opts.host, Srv_opts.port, &ch, 0, nullptr, nullptr) != 0) return -1;
  return ch;
}

// The application handshake from the server's side: version, the client's
// two ints, security flag (and number), accept, thread count. 1 accepted,
// 0 refused, -1 link failure.
static int app_handshake(int ch) {
  int a, b, accept;
  std::string hello = Srv_opts.version ? Srv_opts.version : QUIVANE_VERSION_STRING;
  for (const char *own : Own_requests) hello += std::string(1, '\0') + own;
  hello += '\0';
  if (srv_stalls_at("version")) srv_stall(ch, (int)hello.size());
  if (ccsstr(ch, hello.data(), (int)hello.size()) != 0) return -1;
  if (ccrint(ch, 1, &a) != 0 || ccrint(ch, 1, &b) != 0) return -1;
  if (ccsint(ch, Srv_opts.security) != 0) return -1;
  if (Srv_opts.security && ccsint(ch, Srv_opts.security_number) != 0) return -1;
  if (ccrint(ch, 1, &accept) != 0) return -1;
  srv_log("handshake %d %d security %d accept %d readerdbg %d", a, b, Srv_opts.security, accept,
          Srv_opts.reader_dbg);
  if (!accept) return 0;
  return ccsint(ch, SRV_THREADS) == 0 ? 1 : -1;
}

// Serves requests until "Exit" (0) or a failure (1): the exit status.
static int serve(int ch) {
  char kw[SRV_KEYWORD_LEN];
  for (;;) {
    int len = 0;
    int r = ccrstr(ch, 1, kw, sizeof kw - 1, &len);
    if (r != 0 && len <= (int)sizeof kw - 1) {
      fprintf(stderr, "quivane7.server: The link to the client failed.\n");
      return 1;
    }
    const Srv_request_rec *req = nullptr;
    if (r == 0) {
      if (len > 0 && kw[len - 1] == '\0') len--;  // the channel module's requests carry a NUL
      kw[len] = '\0';
      req = srv_find_request(kw, len);
    } else {
      snprintf(kw, sizeof kw, "(%d bytes)", len);
    }
    if (!req) {
      fprintf(stderr, "quivane7.server: Unknown request \"%s\"; closing the link.\n", kw);
      srv_log("unknown %s", kw);
      return 1;
    }
    qtrace(1, "server", "request %s", kw);
    die_if_asked(ch, kw);
    fall_silent_if_asked(kw);
    int h = req->handler(ch);
    ds_free_spares();  // the step arrays a request's step reads left unused
    srv_trace_pages_prune();
    ccrdone(ch);  // the next request may be long in coming (a request need not be answered)
    if (h < 0) {
      fprintf(stderr, "quivane7.server: Request \"%s\" failed; closing the link.\n", kw);
      return 1;
    }
    if (h > 0) return 0;
  }
}

// The OpenMP runtime reads its settings when it is loaded, before main: a
// server started without a wait policy runs itself again with the passive
// one, so that threads between two parallel loops sleep instead of
// spinning. Spinning threads take the cores from the client and from each
// other on a busy machine (8 threads then ran slower than one). It runs
// the program's own file by its resolved path, with the arguments it was
// given: the process keeps its name ("quivane7.server", not the link's
// "exe") for ps, top and whoever looks for it by name.
static void prefer_passive_omp_wait(char **argv) {
  if (getenv("OMP_WAIT_POLICY")) return;
  char self[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0 || n >= (ssize_t)sizeof self - 1) return;
  self[n] = '\0';
  if (access(self, X_OK) != 0) return;  // replaced or removed since it started
  if (setenv("OMP_WAIT_POLICY", "passive", 1) != 0) return;
  execv(self, argv);
  // Not run again: it serves on with the runtime's own policy.
  unsetenv("OMP_WAIT_POLICY");
}

int main(int argc, char **argv) {
  prefer_passive_omp_wait(argv);
  signal(SIGPIPE, SIG_IGN);
  if (parse_options(argc, argv) < 0) {
    server_usage();
    return 1;
  }
  if (srv_log_open(Srv_opts.log_path) < 0) return 1;
  // A dataset that cannot be read leaves the server without one: it serves on.
  int loaded = Srv_opts.data ? srv_load_data(Srv_opts.data, Srv_opts.result) : 0;
  if (loaded == 0 && Srv_opts.data && Srv_opts.summary) fputs(ds_summary(Srv_case).c_str(), stdout);
  fflush(stdout);
  if (!Srv_opts.host && !Srv_opts.pipe1) return loaded == 0 ? 0 : 1;
  int ch = open_link();
  if (ch < 0) {
    fprintf(stderr, "quivane7.server: Couldn't reach the client.\n");
    return 1;
  }
  int status = 1;
  int accepted = app_handshake(ch);
  if (accepted == 0) {
    fprintf(stderr, "quivane7.server: The client refused this server.\n");
  } else if (accepted > 0) {
    status = serve(ch);
  } else {
    fprintf(stderr, "quivane7.server: The handshake with the client failed.\n");
  }
  ccend(ch);
  return status;
}
