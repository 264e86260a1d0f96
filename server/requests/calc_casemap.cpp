// Links between two servers, and a variable mapped over such a link from
// one case's parts onto another case's nodes. The client asks the source
// server for its host name and to listen, then the target server to connect
// there; a "compute comp query" on the target then fetches the values from
// the source over the link and keeps them as a variable of the calculator.
//
//   "return hostname"      -> string the host name (-host, else the
//                             machine's), without a NUL
//   "compq server listen"  <- int port -> int 0 listening (already so on
//                             that port: 0 too), -1 the port cannot be had.
//                             Answered at once: links are accepted and
//                             served by a thread of their own from then on
//   "compq server connect" <- int port, string host -> int 0 or -1, int the
//                             link id (0, 1, ...; -1 on failure)
//   "compute comp query"   <- int n -> int 0, or -1 (n negative or beyond
//                             5000: nothing more); <- int array of parts,
//                             int variable id on the source, int its type
//                             (0 scalar, 1 vector, 4 tensor), int number of
//                             times; 0 times ends the request; else -> int 0
//                             (-1 for a count beyond 10000: nothing more);
//                             <- float array of the source's times, int link
//                             id (-1: the source is this server), name, int
//                             repl -> int 0 made, -1 failed
//   The values are those of the source's step whose time is nearest this
//   server's current time, located at the nodes of the parts given (see
//   compute/calc_casemap.h); nodes where the source has no value get the
//   undefined value.
//
// Between the servers (our own exchange, big-endian 4-byte ints and IEEE
// floats): the target sends int 1, int variable id, int step (-1: the
// source's current), int n, then the n x, the n y and the n z; the source
// answers int components (-1: no such variable of a kind that maps, and
// nothing more), then per component the n values. int 0 ends the link.
// The source reads its case while serving a link: the client waits for the
// target meanwhile and sends the source nothing, so nothing else touches it.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "base/ccp.h"
#include "compute/calc_casemap.h"
#include "requests/calc_wire.h"
#include "requests/requests.h"
#include "server.h"

namespace {

const int LINK_WAIT_MS = 60000;   // most a link waits for the peer's next bytes
const int TIMES_LIMIT = 10000;    // times a request may list
const int POINTS_LIMIT = 1 << 26; // points one link request may carry

int Listen_fd = -1;    // the source's listening socket; -1 none
int Listen_port = -1;  // its port
std::vector<int> Links;  // the target's links to sources, by link id; -1 closed

// ---- the exchange between servers ----
bool io_all(int fd, void *buf, size_t n, bool sending) {
  char *p = static_cast<char *>(buf);
  while (n > 0) {
    pollfd pf{fd, (short)(sending ? POLLOUT : POLLIN), 0};
    if (poll(&pf, 1, LINK_WAIT_MS) <= 0) return false;
    ssize_t r = sending ? send(fd, p, n, MSG_NOSIGNAL) : recv(fd, p, n, 0);
    if (r <= 0) return false;
    p += r;
    n -= (size_t)r;
  }
  return true;
}

bool put_ints(int fd, const int *v, size_t n) {
  std::vector<uint32_t> b(n);
  for (size_t k = 0; k < n; k++) b[k] = htonl((uint32_t)v[k]);
  return io_all(fd, b.data(), n * 4, true);
}
bool get_int(int fd, int *v) {
  uint32_t b;
  if (!io_all(fd, &b, 4, false)) return false;
  *v = (int)ntohl(b);
  return true;
}
bool put_floats(int fd, const float *v, size_t n) {
  std::vector<uint32_t> b(n);
  for (size_t k = 0; k < n; k++) {
    uint32_t u;
    memcpy(&u, &v[k], 4);
    b[k] = htonl(u);
  }
  return io_all(fd, b.data(), n * 4, true);
}
bool get_floats(int fd, float *v, size_t n) {
  std::vector<uint32_t> b(n);
  if (!io_all(fd, b.data(), n * 4, false)) return false;
  for (size_t k = 0; k < n; k++) {
    uint32_t u = ntohl(b[k]);
    memcpy(&v[k], &u, 4);
  }
  return true;
}

// The values of variable id at step (-1: the current one) located at the
// n points xyz (component-major) in this case's parts: comps per point,
// component-major into out; the component count, or -1 when id names no
// variable of a kind that maps.
int map_here(int id, int step, const std::vector<float> &xyz, std::vector<float> *out) {
  const Ds_var_rec *v = calc_var(id, 1u << DS_SCALAR | 1u << DS_VECTOR | 1u << DS_TENSOR | 1u << DS_TENSOR_SYM);
  if (!v) return -1;
  if (step < 0 || (size_t)step >= Srv_case.times.size() || srv_load_step(step) != 0) step = calc_step();
  const int comps = ds_var_components(v->kind);
  const size_t n = xyz.size() / 3;
  out->assign(n * comps, Srv_undefined);
  std::vector<const Ds_part_rec *> parts;
  std::vector<Calc_field_rec> fields;
  std::vector<Ds_field_rec> scratch(Srv_case.parts.size());
  for (size_t k = 0; k < Srv_case.parts.size(); k++) {
    Calc_field_rec f;
    if (!calc_field(Srv_case.parts[k].number, id, step, 3, &scratch[k], &f)) continue;
    parts.push_back(&Srv_case.parts[k]);
    fields.push_back(f);
  }
  std::shared_ptr<Calc_locator_rec> loc = calc_locator(parts);
  std::vector<float> one(comps);
  int missing = 0;
  for (size_t i = 0; i < n; i++) {
    const double x[3] = {xyz[i], xyz[n + i], xyz[2 * n + i]};
    Calc_where_rec w;
    calc_locate(*loc, x, &w);
    const Calc_field_rec *f = w.part >= 0 ? &fields[w.part] : nullptr;
    if (!f || !calc_mapped_value(w, f->data, f->count, comps, f->at_elements, one.data())) {
      missing++;
      continue;
    }
    for (int c = 0; c < comps; c++) (*out)[c * n + i] = one[c];
  }
  srv_log("mapped variable %d at step %d onto %zu points, %d without a value", id, step, n, missing);
  return comps;
}

// Serves one link from a target until it ends or fails.
void serve_link(int fd) {
  for (;;) {
    int op = 0;
    if (!get_int(fd, &op) || op != 1) break;
    int head[3];
    if (!get_int(fd, &head[0]) || !get_int(fd, &head[1]) || !get_int(fd, &head[2])) break;
    if (head[2] < 0 || head[2] > POINTS_LIMIT) break;
    std::vector<float> xyz(3 * (size_t)head[2]), values;
    if (!get_floats(fd, xyz.data(), xyz.size())) break;
    int comps = map_here(head[0], head[1], xyz, &values);
    if (!put_ints(fd, &comps, 1)) break;
    if (comps > 0 && !put_floats(fd, values.data(), values.size())) break;
  }
  close(fd);
}

void accept_links(int lfd) {
  for (;;) {
    int fd = accept(lfd, nullptr, nullptr);
    if (fd < 0) {
      if (errno == EINTR) continue;
      return;
    }
    srv_log("link accepted");
    std::thread(serve_link, fd).detach();
  }
}

int connect_to(const std::string &host, int port) {
  addrinfo hints{}, *res = nullptr;
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  const std::string service = std::to_string(port);
  if (getaddrinfo(host.c_str(), service.c_str(), &hints, &res) != 0) return -1;
  int fd = -1;
  for (addrinfo *a = res; a && fd < 0; a = a->ai_next) {
    fd = socket(a->ai_family, a->ai_socktype, a->ai_protocol);
    if (fd < 0) continue;
    // Connect without blocking, waiting for it at most as long as for a reply.
    const int flags = fcntl(fd, F_GETFL, 0);
    fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    bool up = connect(fd, a->ai_addr, a->ai_addrlen) == 0;
    if (!up && errno == EINPROGRESS) {
      pollfd pf{fd, POLLOUT, 0};
      int err = 0;
      socklen_t len = sizeof err;
      up = poll(&pf, 1, LINK_WAIT_MS) == 1 && getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0;
    }
    fcntl(fd, F_SETFL, flags);
    if (!up) {
      close(fd);
      fd = -1;
    }
  }
  freeaddrinfo(res);
  return fd;
}

// The values of the source's variable at the nodes of the parts, over
// link (-1: from this case); false when they cannot be had.
bool fetch(int link, int id, int step, const std::vector<float> &xyz, int *comps, std::vector<float> *values) {
  if (link == -1) {
    *comps = map_here(id, step, xyz, values);
    return *comps > 0;
  }
  if (link < 0 || link >= (int)Links.size() || Links[link] < 0) return false;
  const int fd = Links[link];
  const int head[4] = {1, id, step, (int)(xyz.size() / 3)};
  if (!put_ints(fd, head, 4) || !put_floats(fd, xyz.data(), xyz.size()) || !get_int(fd, comps)) {
    close(fd);
    Links[link] = -1;
    srv_log("link %d failed", link);
    return false;
  }
  if (*comps <= 0 || *comps > 9) return false;
  values->resize(xyz.size() / 3 * *comps);
  if (!get_floats(fd, values->data(), values->size())) {
    close(fd);
    Links[link] = -1;
    return false;
  }
  return true;
}

}  // namespace

int srv_return_hostname(int ch) {
  char buf[256] = {0};
  std::string name = Srv_opts.host_name ? Srv_opts.host_name : "";
  if (name.empty() && gethostname(buf, sizeof buf - 1) == 0) name = buf;
  srv_log("return hostname -> %s", name.c_str());
  return ccsstr(ch, name.data(), (int)name.size()) == 0 ? 0 : -1;
}

int srv_compq_server_listen(int ch) {
  int port = 0;
  if (ccrint(ch, 1, &port) != 0) return -1;
  int status = 0;
  if (Listen_fd < 0 || Listen_port != port) {
    int fd = port > 0 && port < 65536 ? socket(AF_INET, SOCK_STREAM, 0) : -1;
    int on = 1;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    a.sin_port = htons((uint16_t)port);
    if (fd >= 0 && (setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
                    bind(fd, (sockaddr *)&a, sizeof a) != 0 || listen(fd, 16) != 0)) {
      close(fd);
      fd = -1;
    }
    if (fd < 0) {
      status = -1;
    } else {
      // A listener on another port before stays: links made there go on.
      Listen_fd = fd;
      Listen_port = port;
      std::thread(accept_links, fd).detach();
    }
  }
  srv_log("compq server listen %d -> %s", port, status == 0 ? "listening" : strerror(errno));
  return ccsint(ch, status) == 0 ? 0 : -1;
}

int srv_compq_server_connect(int ch) {
  int port = 0, len = 0;
  char buf[256];
  if (ccrint(ch, 1, &port) != 0) return -1;
  bool named = ccrstr(ch, 1, buf, sizeof buf - 1, &len) == 0;
  if (!named && ccbroken(ch)) return -1;
  std::string host(buf, named ? len : 0);
  while (!host.empty() && host.back() == '\0') host.pop_back();
  int fd = named && !host.empty() && port > 0 && port < 65536 ? connect_to(host, port) : -1;
  int id = -1;
  if (fd >= 0) {
    id = (int)Links.size();
    Links.push_back(fd);
  }
  srv_log("compq server connect %s:%d -> link %d", host.c_str(), port, id);
  if (ccsint(ch, fd >= 0 ? 0 : -1) != 0) return -1;
  return ccsint(ch, id) == 0 ? 0 : -1;
}

int srv_compute_comp_query(int ch) {
  std::vector<int> parts;
  bool ok = false;
  if (calc_recv_parts(ch, true, &parts, &ok) != 0) return -1;
  if (!ok) return 0;
  int id = -1, type = -1, ntimes = 0;
  if (ccrint(ch, 1, &id) != 0 || ccrint(ch, 1, &type) != 0 || ccrint(ch, 1, &ntimes) != 0) return -1;
  if (ntimes == 0) {
    srv_log("compute comp query %d -> ended, no times", id);
    return 0;
  }
  if (ntimes < 0 || ntimes > TIMES_LIMIT) {
    srv_log("compute comp query %d -> refused, %d times", id, ntimes);
    return ccsint(ch, -1) == 0 ? 0 : -1;
  }
  if (ccsint(ch, 0) != 0) return -1;
  std::vector<float> times(ntimes);
  int got = 0, link = -1, repl = -1;
  std::string name;
  if (ccrfln(ch, 1, times.data(), ntimes, &got) != 0 && ccbroken(ch)) return -1;
  if (ccrint(ch, 1, &link) != 0 || calc_recv_name(ch, &name) != 0 || ccrint(ch, 1, &repl) != 0) return -1;
  if (got != ntimes) times.clear();
  // At a step: the source's values at its time nearest the step's time, at
  // every node of the parts held, fetched in one exchange.
  Calc_fill_fn fill = [parts, id, link, times](int here, Calc_values_rec *out, std::string *err) {
    const double now = here >= 0 && (size_t)here < Srv_case.times.size() ? Srv_case.times[here] : 0.0;
    int step = -1;
    for (int k = 0; k < (int)times.size(); k++)
      if (step < 0 || std::fabs(times[k] - now) < std::fabs(times[step] - now)) step = k;
    std::vector<size_t> first;
    std::vector<float> x, y, z;
    for (int number : parts) {
      Ds_part_rec *p = held_part(number);
      if (!p) continue;
      out->numbers.push_back(number);
      first.push_back(x.size());
      x.insert(x.end(), p->x.begin(), p->x.end());
      y.insert(y.end(), p->y.begin(), p->y.end());
      z.insert(z.end(), p->z.begin(), p->z.end());
    }
    first.push_back(x.size());
    std::vector<float> xyz(x);
    xyz.insert(xyz.end(), y.begin(), y.end());
    xyz.insert(xyz.end(), z.begin(), z.end());
    int comps = 0;
    std::vector<float> values;
    if (out->numbers.empty() || !fetch(link, id, step, xyz, &comps, &values)) {
      *err = "the values of variable " + std::to_string(id) + " could not be had over link " + std::to_string(link);
      return false;
    }
    const size_t n = x.size();
    for (size_t k = 0; k < out->numbers.size(); k++) {
      const size_t m = first[k + 1] - first[k];
      Ds_floats part(m * comps);
      for (int c = 0; c < comps; c++)
        std::copy(values.begin() + c * n + first[k], values.begin() + c * n + first[k + 1], part.begin() + c * m);
      out->values.push_back(std::move(part));
    }
    return true;
  };
  int made = -1;
  if (type == 0 || type == 1 || type == 4) {
    Calc_values_rec probe;
    std::string err;
    if (fill(calc_step(), &probe, &err)) {
      // What came back must be of the type the client named.
      Ds_part_rec *p = held_part(probe.numbers[0]);
      const size_t nodes = p ? (size_t)ds_node_count(*p) : 0;
      const size_t comps = nodes ? probe.values[0].size() / nodes : 0;
      const Ds_var_kind kind = comps == 1 ? DS_SCALAR : comps == 3 ? DS_VECTOR : comps == 6 ? DS_TENSOR_SYM : DS_TENSOR;
      const bool fits = (type == 0 && comps == 1) || (type == 1 && comps == 3) || (type == 4 && (comps == 6 || comps == 9));
      Ds_calc_rec def;
      def.function = "compute comp query";
      def.parts = parts;
      def.params = times;
      if (fits) made = calc_keep(name, repl, kind, DS_AT_NODES, def, fill);
    } else {
      srv_log("compute comp query: %s", err.c_str());
    }
  }
  srv_log("compute comp query %d over link %d onto %zu parts -> %s", id, link, parts.size(),
          made >= 0 ? name.c_str() : "failed");
  return ccsint(ch, made >= 0 ? 0 : -1) == 0 ? 0 : -1;
}
