/*
 * Plays the far end of a channel over raw descriptors and opens channels of the module against it.
 * Both link makers work on one thread by letting the kernel hold what the other side has not taken
 * yet. Timed receives share one deadline, taken at entry and stretched by patient_ms, so a slow
 * sender cannot extend it. Trickle sends through a Peer from its own thread, so that Peer must
 * outlive it and stay where it is. ConnectServerShown publishes itself in a static pointer,
 * through which the screen callback wakes a waiting thread.
 */
#include "peer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include <gtest/gtest.h>

#include "base/ccp.h"
#include "harness.h"

namespace qtest {

// Shifts make the result independent of the host's byte order: 258 gives 00 00 01 02.
Bytes be32(uint32_t v) {
  return {(uint8_t)(v >> 24), (uint8_t)(v >> 16), (uint8_t)(v >> 8), (uint8_t)v};
}

Bytes handshake_bytes() { return {0x04, 0x12, 0x34, 0x56, 0x78, 0x04, 0x4B, 0x3C, 0x61, 0x4E}; }

Bytes operator+(Bytes a, const Bytes &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Peer::Peer(int rfd, int wfd) : rfd_(rfd), wfd_(wfd) {}
Peer::~Peer() { close_all(); }
// The source gives up both descriptors, so its destructor closes nothing and each descriptor keeps
// a single owner.
Peer::Peer(Peer &&o) noexcept : rfd_(o.rfd_), wfd_(o.wfd_) { o.rfd_ = o.wfd_ = -1; }
Peer &Peer::operator=(Peer &&o) noexcept {
  // Without this test a self-move would close the descriptors it is about to keep.
  if (this != &o) {
    close_all();
    rfd_ = o.rfd_;
    wfd_ = o.wfd_;
    o.rfd_ = o.wfd_ = -1;
  }
  return *this;
}

void Peer::close_all() {
  // A socket has the same number in both fields. Closing it twice could hit a descriptor that
  // another thread opened in between.
  if (wfd_ >= 0 && wfd_ != rfd_) close(wfd_);
  if (rfd_ >= 0) close(rfd_);
  rfd_ = wfd_ = -1;
}

bool Peer::send(const Bytes &bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    // One call may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed far
    // end into a failed send instead of a SIGPIPE that ends the test process.
    ssize_t r = ::send(wfd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    // A FIFO is no socket: send refuses it with ENOTSOCK, and write takes over.
    if (r < 0 && errno == ENOTSOCK) r = write(wfd_, bytes.data() + done, bytes.size() - done);
    if (r <= 0) return false;
    done += (size_t)r;
  }
  return true;
}

Trickle::Trickle(Peer *peer, Bytes bytes, int gap_ms)
    : peer_(peer), bytes_(std::move(bytes)), gap_ms_(gap_ms) {
  first_ = std::chrono::steady_clock::now();
  thread_ = std::thread([this] {
    for (size_t i = 0; i < bytes_.size() && !stop_; i++) {
      if (i > 0) {
        // The gap is the point of the trickle; a stop cuts it short.
        auto next = std::chrono::steady_clock::now() + std::chrono::milliseconds(gap_ms_);
        std::unique_lock<std::mutex> lock(stop_mutex_);
        // True only when stop_ is set. On a time-out the predicate is false and the next byte goes
        // out; a spurious wake-up just waits on.
        if (stop_changed_.wait_until(lock, next, [this] { return stop_.load(); })) break;
      } else {
        // Set before sent_ rises, so a thread that has seen sent() > 0 reads the final value
        // without a lock.
        first_ = std::chrono::steady_clock::now();
      }
      if (!peer_->send(Bytes{bytes_[i]})) {
        failed_ = true;
        break;
      }
      {
        // The time and the count change under one lock, so a waiter never sees one without the
        // other.
        std::lock_guard<std::mutex> lock(times_mutex_);
        sent_at_.push_back(std::chrono::steady_clock::now());
        sent_ = i + 1;
      }
      sent_more_.notify_all();
    }
    {
      // Reached however the loop ends, so wait_sent returns early when the bytes it wants will not
      // come.
      std::lock_guard<std::mutex> lock(times_mutex_);
      ended_ = true;
    }
    sent_more_.notify_all();
  });
}

Trickle::~Trickle() { stop(); }

bool Trickle::wait_sent(size_t n, int ms) {
  std::unique_lock<std::mutex> lock(times_mutex_);
  sent_more_.wait_for(lock, std::chrono::milliseconds(patient_ms(ms)),
                      [&] { return sent_ >= n || ended_; });
  // Tells success from the other two ways out of the wait, the time-out and the end of the thread.
  return sent_ >= n;
}

// With sends at 0, 10 and 35 ms and until at 50, the gaps are 10, 25 and a tail of 15, so the
// result is 25. With until at 20 the last send is left out and the result is 10. No send before
// until gives 0.
double Trickle::longest_gap_ms(std::chrono::steady_clock::time_point until) const {
  std::lock_guard<std::mutex> lock(times_mutex_);
  double longest = 0;
  std::chrono::steady_clock::time_point last{};
  bool any = false;
  for (auto t : sent_at_) {
    if (t > until) break;
    if (any) longest = std::max(longest, std::chrono::duration<double, std::milli>(t - last).count());
    last = t;
    any = true;
  }
  if (any) longest = std::max(longest, std::chrono::duration<double, std::milli>(until - last).count());
  return longest;
}

void Trickle::stop() {
  {
    // The flag changes under the mutex the thread waits with. Otherwise the notify could fall
    // between its check and its sleep, and stop would last the rest of the gap.
    std::lock_guard<std::mutex> lock(stop_mutex_);
    stop_ = true;
  }
  stop_changed_.notify_all();
  // Lets stop be called again, as the destructor does after an explicit stop.
  if (thread_.joinable()) thread_.join();
}

bool Peer::send_str(const std::string &s) {
  return send_int((int32_t)s.size()) && send(Bytes(s.begin(), s.end()));
}

Bytes Peer::recv(size_t n, int timeout_ms) {
  Bytes out;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(patient_ms(timeout_ms));
  while (out.size() < n) {
    // Worked out anew each turn, so all the reads together fit in the one time-out.
    int left = (int)std::chrono::duration_cast<std::chrono::milliseconds>(
                   deadline - std::chrono::steady_clock::now())
                   .count();
    struct pollfd p = {rfd_, POLLIN, 0};
    if (left <= 0 || poll(&p, 1, left) <= 0) break;
    uint8_t buf[4096];
    // Never asks for more than is missing: whatever follows the n bytes stays in the link for the
    // next receive.
    size_t want = n - out.size() < sizeof buf ? n - out.size() : sizeof buf;
    ssize_t r = read(rfd_, buf, want);
    if (r <= 0) break;
    out.insert(out.end(), buf, buf + r);
  }
  return out;
}

// On a short read *v keeps its old value, and the bytes that did come are gone.
bool Peer::recv_int(int32_t *v, int timeout_ms) {
  Bytes b = recv(4, timeout_ms);
  if (b.size() != 4) return false;
  *v = (int32_t)(((uint32_t)b[0] << 24) | ((uint32_t)b[1] << 16) | ((uint32_t)b[2] << 8) | b[3]);
  return true;
}

std::string Peer::recv_str(int timeout_ms) {
  int32_t n;
  // A negative length must stop here, since the cast to size_t below would make it huge. The
  // length and the text each get the full time-out.
  if (!recv_int(&n, timeout_ms) || n < 0) return "<fail>";
  Bytes b = recv((size_t)n, timeout_ms);
  if (b.size() != (size_t)n) return "<fail>";
  return std::string(b.begin(), b.end());
}

bool Peer::closed_within(int ms, Bytes *got) {
  got->clear();
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(patient_ms(ms));
  for (;;) {
    int left = (int)std::chrono::duration_cast<std::chrono::milliseconds>(
                   deadline - std::chrono::steady_clock::now())
                   .count();
    struct pollfd p = {rfd_, POLLIN, 0};
    if (left <= 0 || poll(&p, 1, left) <= 0) return false;
    uint8_t buf[4096];
    ssize_t r = read(rfd_, buf, sizeof buf);
    // End of stream and a read error, such as a reset, both count as closed.
    if (r <= 0) return true;
    got->insert(got->end(), buf, buf + r);
  }
}

bool Peer::quiet(int ms) {
  struct pollfd p = {rfd_, POLLIN, 0};
  // Only a time-out gives 0. A hang-up wakes poll too, so a closed link is not quiet. The wait is
  // exactly ms, not stretched by patient_ms.
  return poll(&p, 1, ms) == 0;
}

static sockaddr_in loopback(int port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons((uint16_t)port);
  return a;
}

int listen_loopback(int *port) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // Port 0 lets the kernel pick a free port; getsockname then writes the chosen one back into a.
  sockaddr_in a = loopback(0);
  socklen_t len = sizeof a;
  if (fd < 0 || bind(fd, (sockaddr *)&a, sizeof a) < 0 || listen(fd, 5) < 0 ||
      getsockname(fd, (sockaddr *)&a, &len) < 0) {
    if (fd >= 0) close(fd);
    return -1;
  }
  *port = ntohs(a.sin_port);
  return fd;
}

int accept_within(int lfd, int ms) {
  struct pollfd p = {lfd, POLLIN, 0};
  if (poll(&p, 1, patient_ms(ms)) <= 0) return -1;
  return accept4(lfd, nullptr, nullptr, SOCK_CLOEXEC);
}

int connect_loopback(int port) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a = loopback(port);
  if (fd < 0 || connect(fd, (sockaddr *)&a, sizeof a) < 0) {
    if (fd >= 0) close(fd);
    return -1;
  }
  return fd;
}

ConnectServerShown *ConnectServerShown::Active = nullptr;

ConnectServerShown::ConnectServerShown() : kept_(screen_installed()) {
  // Starts from the installed screen's functions, so that all but busy go on serving unchanged.
  if (kept_) ops_ = *kept_;
  ops_.busy = busy;
  // Set before the screen is installed, so that busy finds its object from the first call.
  Active = this;
  screen_install(&ops_);
}

ConnectServerShown::~ConnectServerShown() {
  screen_install(kept_);
  Active = nullptr;
}

int ConnectServerShown::busy(const char *text) {
  ConnectServerShown *s = Active;
  if (!s) return 0;
  if (text && strcmp(text, "**Connect Server**") == 0) {
    std::lock_guard<std::mutex> lock(s->mutex_);
    s->shown_++;
    s->changed_.notify_all();
  }
  return s->kept_ && s->kept_->busy ? s->kept_->busy(text) : 0;
}

bool ConnectServerShown::wait(int times) {
  std::unique_lock<std::mutex> lock(mutex_);
  // Counting showings means one that came before this wait is not missed. With times 1 it returns
  // at the second showing.
  changed_.wait(lock, [&] { return shown_ > times || stopped_; });
  return shown_ > times;
}

void ConnectServerShown::stop() {
  std::lock_guard<std::mutex> lock(mutex_);
  stopped_ = true;
  changed_.notify_all();
}

int connect_when_listening(int port, ConnectServerShown &sign, int times) {
  return sign.wait(times) ? connect_loopback(port) : -1;
}

int ccp_socket_link(Peer *peer, const Bytes &shake, Bytes *module_shake) {
  int port = free_tcp_port();
  int lch = -1, ch = -1;
  if (ccstrt(0, nullptr, port, &lch, 0, nullptr, nullptr) != 0) return -1;
  int fd = connect_loopback(port);
  if (fd < 0) return -1;
  *peer = Peer(fd, fd);
  // The connection waits in the backlog and the peer's bytes in the socket,
  // so the module's accept and handshake need no second thread.
  peer->send(shake);
  if (ccacpt(lch, 1, &ch) != 0) return -1;
  // Read even when the caller does not want them, so that later receives start after the
  // handshake.
  Bytes got = peer->recv(10);
  if (module_shake) *module_shake = got;
  return ch;
}

// Opens a FIFO without waiting and then makes it blocking.
static int open_now(const std::string &path, int flags) {
  // A plain open of a FIFO waits for the other end. With O_NONBLOCK a reader opens at once, and a
  // writer fails if there is no reader yet.
  int fd = open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC);
  if (fd >= 0) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

int ccp_pipe_link(Peer *peer, const std::string &dir) {
  std::string p1 = dir + "/to_peer", p2 = dir + "/to_module";
  if (mkfifo(p1.c_str(), 0700) < 0 || mkfifo(p2.c_str(), 0700) < 0) return -1;
  int rfd = open_now(p1, O_RDONLY);  // a reader must be there before the module opens to write
  int ch = -1;
  if (rfd < 0 || ccstrt(1, nullptr, 0, &ch, 1, p1.c_str(), p2.c_str()) != 0) return -1;
  // Comes after ccstrt, which has opened this FIFO for reading; before it, the open would fail.
  int wfd = open_now(p2, O_WRONLY);
  if (wfd < 0) return -1;
  *peer = Peer(rfd, wfd);
  return ch;
}

std::unique_ptr<Link> make_link(LinkKind kind) {
  auto l = std::make_unique<Link>();
  if (kind == SOCKET) {
    l->ch = ccp_socket_link(&l->peer, handshake_bytes());
  } else {
    // The directory must exist before the FIFOs are made in it, and the link owns it so that it
    // lasts as long as they are used.
    l->dir = std::make_unique<TempDir>("wire");
    l->ch = ccp_pipe_link(&l->peer, l->dir->path());
  }
  return l;
}

TimedAccept ccp_accept_within(int ch, int timeout) {
  TimedAccept t;
  // The time-out is a setting of the module, not of the channel, so the old value goes back after
  // the call.
  int saved = ccgettimeout();
  ccsettimeout(timeout);
  auto t0 = std::chrono::steady_clock::now();
  testing::internal::CaptureStderr();
  t.rc = ccacpt(ch, 1, &t.out);
  t.err = testing::internal::GetCapturedStderr();
  t.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  ccsettimeout(saved);
  return t;
}

}  // namespace qtest
