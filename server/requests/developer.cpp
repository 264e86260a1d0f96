// Developer requests: settings switched from the client's developer console.
// Srv_dev holds them; every request is logged with the values it read.
//   "reload case time"      <- string geometry file name (with or without
//                              its NUL); -> int the loaded case's step count
//                              (0 when no case is loaded)
//   "datacheck", "trace_stop_element", "partial_elements",
//   "fidap_entities", "shared border removal", "degen_hex8_check",
//   "simple grid", "better_border"
//                           <- int 1 on / 0 off; no reply
//   "both orders", "other order", "toggle raw isos", "toggle debug node ids"
//                           <- int the client's new flag; no reply
//   "order 2d part"         <- int count, then count part numbers; the count
//                              may also come again before the numbers (an
//                              int array with its count); no reply
//   "trace_stop_numele"     <- int elements (>= 1); no reply
//   "max_skin_segs"         <- int segments (0 = no limit); no reply
//   "velocity min"          <- float speed (>= 0); no reply
//   "float hash digits"     -> int current; <- int new; -> int the value set
//                              (a value outside 2..14 keeps the current one)
//   "plot3d_grid_precision", "plot3d_qr_precision"
//                           <- int 0 single / 1 double; no reply
//   "change_undef_value"    <- float; no reply (the undefined value of this
//                              server is fixed: the value is logged only)
//   "abaqus shell side", "attach", "free_geom_temps", "free_var_temps"
//                           <- nothing; no reply
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/ccp.h"
#include "readers/readers.h"
#include "requests/developer.h"
#include "requests/requests.h"
#include "server.h"

Srv_dev_rec Srv_dev;

namespace {

// Reads an int flag into *flag as 1 or 0 and logs it under name.
int read_flag(int ch, const char *name, int *flag) {
  int v = 0;
  if (ccrint(ch, 1, &v) != 0) return -1;
  *flag = v != 0;
  srv_log("%s %d", name, *flag);
  return 0;
}

// Up to cap bytes waiting on fd, copied without taking them from it: a
// socket is peeked, a pipe duplicated into a scratch pipe (tee). The count,
// 0 when none are waiting, -1 when they cannot be looked at.
ssize_t peek_bytes(int fd, unsigned char *buf, size_t cap) {
  ssize_t k = recv(fd, buf, cap, MSG_PEEK | MSG_DONTWAIT);
  if (k >= 0 || errno != ENOTSOCK) return k < 0 ? 0 : k;
  static int scratch[2] = {-1, -1};
  if (scratch[0] < 0 && pipe2(scratch, O_NONBLOCK | O_CLOEXEC) != 0) return -1;
  k = tee(fd, scratch[1], cap, SPLICE_F_NONBLOCK);
  if (k < 0) return errno == EAGAIN ? 0 : -1;
  ssize_t got = 0;
  while (got < k) {
    ssize_t r = read(scratch[0], buf + got, (size_t)(k - got));
    if (r <= 0) return -1;
    got += r;
  }
  return k;
}

// After a list whose framing is in doubt: true when the next int on the
// channel belongs to the list, false when nothing follows yet or what
// follows is the next request (its length and a request keyword). The
// bytes are looked at without taking them, waiting up to a second for a
// keyword that has begun to arrive.
bool list_goes_on(int ch) {
  const int fd = ccpgfd(ch);
  struct pollfd p = {fd, POLLIN, 0};
  if (fd < 0 || poll(&p, 1, 0) <= 0 || !(p.revents & POLLIN)) return false;
  unsigned char b[4 + 64];
  for (int tries = 0; tries < 20; tries++) {
    const ssize_t k = peek_bytes(fd, b, sizeof b);
    if (k < 0) return true;
    if (k >= 4) {
      const int len = (int)((unsigned)b[0] << 24 | (unsigned)b[1] << 16 | (unsigned)b[2] << 8 | b[3]);
      if (len < 1 || len > 64) return true;
      if (k >= 4 + len) return srv_find_request((const char *)b + 4, len) == nullptr;
    }
    usleep(50000);  // the rest of a keyword on its way
  }
  return true;
}

}  // namespace

int srv_reload_case_time(int ch) {
  char name[1024];
  int len = 0;
  if (ccrstr(ch, 1, name, (int)sizeof name - 1, &len) != 0) {
    if (ccbroken(ch)) return -1;
    srv_log("reload case time: name too long -> 0");  // drained: the link goes on
    return ccsint(ch, 0) == 0 ? 0 : -1;
  }
  name[len] = '\0';  // a name sent with its NUL ends there anyway
  const int steps = Srv_case.times.empty() ? 0 : (int)Srv_case.times.size();
  srv_log("reload case time %s -> %d", name, steps);
  return ccsint(ch, steps) == 0 ? 0 : -1;
}

int srv_datacheck(int ch) { return read_flag(ch, "datacheck", &Srv_dev.datacheck); }
int srv_trace_stop_element(int ch) {
  return read_flag(ch, "trace_stop_element", &Srv_dev.trace_stop_element);
}
int srv_partial_elements(int ch) {
  return read_flag(ch, "partial_elements", &Srv_dev.partial_elements);
}
int srv_fidap_entities(int ch) { return read_flag(ch, "fidap_entities", &Srv_dev.fidap_entities); }
int srv_both_orders(int ch) { return read_flag(ch, "both orders", &Srv_dev.both_orders); }
int srv_other_order(int ch) { return read_flag(ch, "other order", &Srv_dev.other_order); }
int srv_toggle_raw_isos(int ch) { return read_flag(ch, "toggle raw isos", &Srv_dev.raw_isos); }
int srv_toggle_debug_node_ids(int ch) {
  return read_flag(ch, "toggle debug node ids", &Srv_dev.debug_node_ids);
}
int srv_shared_border_removal(int ch) {
  return read_flag(ch, "shared border removal", &Srv_dev.shared_border_removal);
}
int srv_degen_hex8_check(int ch) {
  return read_flag(ch, "degen_hex8_check", &Srv_dev.degen_hex8_check);
}
int srv_simple_grid(int ch) { return read_flag(ch, "simple grid", &Srv_dev.simple_grid); }
int srv_better_border(int ch) { return read_flag(ch, "better_border", &Srv_dev.better_border); }

// The count may be followed by the numbers, or by the count again and then
// the numbers.  A first value that differs from the count is a number; for
// an equal one, the int after the count values decides (list_goes_on).
int srv_order_2d_part(int ch) {
  int n = 0;
  if (ccrint(ch, 1, &n) != 0) return -1;
  if (n < 0 || n > 5000) {
    srv_log("order 2d part %d -> bad count, link closed", n);
    return -1;
  }
  std::vector<int> parts;
  if (n > 0) {
    int v = 0;
    if (ccrint(ch, 1, &v) != 0) return -1;
    parts.push_back(v);
    const bool doubt = v == n;  // the repeated count, or a part numbered like the count
    while ((int)parts.size() < n) {
      if (ccrint(ch, 1, &v) != 0) return -1;
      parts.push_back(v);
    }
    if (doubt && list_goes_on(ch)) {
      if (ccrint(ch, 1, &v) != 0) return -1;
      parts.erase(parts.begin());
      parts.push_back(v);
    }
  }
  std::string line = "order 2d part " + std::to_string(n) + ":";
  for (int p : parts) line += " " + std::to_string(p);
  srv_log("%s", line.c_str());
  return 0;
}

int srv_trace_stop_numele(int ch) {
  int n = 0;
  if (ccrint(ch, 1, &n) != 0) return -1;
  if (n < 1) {
    srv_log("trace_stop_numele %d -> refused, %d kept", n, Srv_dev.trace_stop_numele);
    return 0;
  }
  Srv_dev.trace_stop_numele = n;
  srv_log("trace_stop_numele %d", n);
  return 0;
}

int srv_max_skin_segs(int ch) {
  int n = 0;
  if (ccrint(ch, 1, &n) != 0) return -1;
  if (n < 0) {
    srv_log("max_skin_segs %d -> refused, %d kept", n, Srv_dev.max_skin_segs);
    return 0;
  }
  Srv_dev.max_skin_segs = n;
  srv_log("max_skin_segs %d", n);
  return 0;
}

int srv_velocity_min(int ch) {
  float v = 0;
  if (ccrflt(ch, 1, &v) != 0) return -1;
  if (!std::isfinite(v) || v < 0) {
    srv_log("velocity min %g -> refused, %g kept", v, Srv_dev.velocity_min);
    return 0;
  }
  Srv_dev.velocity_min = v;
  srv_log("velocity min %g", v);
  return 0;
}

int srv_float_hash_digits(int ch) {
  if (ccsint(ch, Srv_dev.float_hash_digits) != 0) return -1;
  int v = 0;
  if (ccrint(ch, 1, &v) != 0) return -1;
  if (v >= 2 && v <= 14) Srv_dev.float_hash_digits = v;
  srv_log("float hash digits %d -> %d", v, Srv_dev.float_hash_digits);
  return ccsint(ch, Srv_dev.float_hash_digits) == 0 ? 0 : -1;
}

static int precision(int ch, const char *name, int *bytes) {
  int v = 0;
  if (ccrint(ch, 1, &v) != 0) return -1;
  *bytes = v ? 8 : 4;
  srv_log("%s %d", name, v ? 1 : 0);
  return 0;
}
int srv_plot3d_grid_precision(int ch) { return precision(ch, "plot3d_grid_precision", &P3d_grid_prec); }
int srv_plot3d_qr_precision(int ch) { return precision(ch, "plot3d_qr_precision", &P3d_qr_prec); }

int srv_change_undef_value(int ch) {
  float v = 0;
  if (ccrflt(ch, 1, &v) != 0) return -1;
  srv_log("change_undef_value %g -> kept %g", v, Srv_undefined);
  return 0;
}

int srv_abaqus_shell_side(int) {
  Srv_dev.abaqus_shell_side = !Srv_dev.abaqus_shell_side;
  srv_log("abaqus shell side %d", Srv_dev.abaqus_shell_side);
  return 0;
}
int srv_attach(int) {
  Srv_dev.attached = 1;
  srv_log("attach");
  return 0;
}
int srv_free_geom_temps(int) {
  srv_log("free_geom_temps");
  return 0;
}
int srv_free_var_temps(int) {
  srv_log("free_var_temps");
  return 0;
}
