// A scripted peer for wire tests: the far end of a link, written and read
// byte by byte from a test without the channel module, so that a test can
// state the exact bytes on the wire. Also the helpers that open a channel of
// the module against such a peer over loopback TCP or a FIFO pair.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/screen.h"
#include "harness.h"

namespace qtest {

using Bytes = std::vector<uint8_t>;

// 4 big-endian bytes of v.
Bytes be32(uint32_t v);
// The 10 bytes of a channel handshake: 04, the test int, 04, the test float.
Bytes handshake_bytes();
Bytes operator+(Bytes a, const Bytes &b);

class Peer {
 public:
  Peer() = default;
  Peer(int rfd, int wfd);  // owns both; a socket passes the same descriptor twice
  ~Peer();
  Peer(Peer &&o) noexcept;
  Peer &operator=(Peer &&o) noexcept;
  Peer(const Peer &) = delete;
  Peer &operator=(const Peer &) = delete;

  bool ok() const { return rfd_ >= 0; }
  int read_fd() const { return rfd_; }  // -1 once closed
  void close_all();
  bool send(const Bytes &bytes);
  bool send_int(int32_t v) { return send(be32((uint32_t)v)); }
  bool send_str(const std::string &s);  // int length, then the bytes as given
  // Up to n bytes; fewer when the link closed or timeout_ms (times
  // patience()) passed.
  Bytes recv(size_t n, int timeout_ms = 5000);
  bool recv_int(int32_t *v, int timeout_ms = 5000);
  // An int length and that many bytes; "<fail>" when they did not come.
  std::string recv_str(int timeout_ms = 5000);
  // 1 when nothing arrives within ms (and the link is still open).
  bool quiet(int ms);
  // True when the other end closed the link within ms (times the
  // patience); what it sent before
  // goes to *got.
  bool closed_within(int ms, Bytes *got);

 private:
  int rfd_ = -1;
  int wfd_ = -1;
};

// A peer that trickles bytes: a thread sends them one at a time, the first
// at once and each next one gap_ms after the one before, until all are sent,
// a send fails (the other end closed the link) or the trickle is stopped.
class Trickle {
 public:
  Trickle(Peer *peer, Bytes bytes, int gap_ms);
  ~Trickle();  // stops and joins
  Trickle(const Trickle &) = delete;
  Trickle &operator=(const Trickle &) = delete;
  void stop();
  size_t sent() const { return sent_; }  // bytes sent so far
  // Waits up to ms (times the patience) for n bytes to have gone out, or the
  // trickle to have ended; whether they went.
  bool wait_sent(size_t n, int ms);
  bool failed() const { return failed_; }  // a send failed
  // When the first byte went out (valid once sent() > 0).
  std::chrono::steady_clock::time_point first_sent() const { return first_; }
  // The longest time, in ms, the other end was left without a byte up to
  // `until`: between two sends, or from the last send before `until` to it.
  // A thread woken late leaves a longer gap than asked, and the other end
  // then rightly sees a peer that stalled rather than one that trickled.
  double longest_gap_ms(std::chrono::steady_clock::time_point until) const;

 private:
  Peer *peer_;
  Bytes bytes_;
  int gap_ms_;
  std::atomic<size_t> sent_{0};
  std::atomic<bool> failed_{false}, stop_{false};
  std::mutex stop_mutex_;
  std::condition_variable stop_changed_;  // stop_ set
  std::chrono::steady_clock::time_point first_;
  mutable std::mutex times_mutex_;
  std::vector<std::chrono::steady_clock::time_point> sent_at_;  // one a byte sent
  std::condition_variable sent_more_;  // a byte sent or the thread ended
  bool ended_ = false;                 // the thread has ended (under times_mutex_)
  std::thread thread_;
};

// A TCP listener on a free loopback port (port stored); its descriptor or -1.
int listen_loopback(int *port);
// Accepts one connection within ms (times the patience); the descriptor or -1.
int accept_within(int lfd, int ms);
// A connected loopback socket to port, or -1.
int connect_loopback(int port);
// The client's sign, in this process, that it listens for a server started
// by hand: the "**Connect Server**" busy text it shows once its port listens,
// seen through a screen installed while this lives (the screen before it
// still served, and put back at the end).  Made on the client's thread.
class ConnectServerShown {
 public:
  ConnectServerShown();
  ~ConnectServerShown();
  ConnectServerShown(const ConnectServerShown &) = delete;
  ConnectServerShown &operator=(const ConnectServerShown &) = delete;
  // Waits until the text has shown more than times times: true, or false
  // once stop() came first (the client no longer connects).
  bool wait(int times);
  void stop();

 private:
  static int busy(const char *text);
  static ConnectServerShown *Active;
  const Screen_ops *kept_;
  Screen_ops ops_{};
  std::mutex mutex_;
  std::condition_variable changed_;
  int shown_ = 0;
  bool stopped_ = false;
};
// A loopback socket connected to port once sign shows the client listens
// for the server after times earlier ones; -1 when stopped first.
int connect_when_listening(int port, ConnectServerShown &sign, int times);

// A socket channel of the channel module, made listening and accepted, with
// a peer on the other end that sent shake as its handshake. The peer has
// read the module's 10 handshake bytes into *module_shake (when given).
// The channel index, or -1.
int ccp_socket_link(Peer *peer, const Bytes &shake, Bytes *module_shake = nullptr);
// A pipe channel of the channel module opened on two FIFOs made in dir (the
// module's opening side: it reads path2 and writes path1); the peer holds the
// other ends. The channel index, or -1.
int ccp_pipe_link(Peer *peer, const std::string &dir);

// A channel of either kind with a scripted peer on its other end (ch -1
// when it could not be made); a pipe link keeps its FIFOs in dir.
enum LinkKind { SOCKET, PIPE };
struct Link {
  Peer peer;
  int ch = -1;
  std::unique_ptr<TempDir> dir;
};
std::unique_ptr<Link> make_link(LinkKind kind);

// ccacpt with the accept time-out set to timeout seconds for the call, its
// standard error captured and its duration measured.
struct TimedAccept {
  int rc = -2;
  int out = -2;
  std::string err;
  double seconds = 0;
};
TimedAccept ccp_accept_within(int ch, int timeout);

}  // namespace qtest
