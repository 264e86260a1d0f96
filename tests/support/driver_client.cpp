#include "driver_client.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "base/ccp.h"
#include "harness.h"

namespace qtest {

static const int Recv_room = 65536;

DriverClient::~DriverClient() { close(); }

// Whether something on this machine listens on the TCP port, read from the
// kernel's socket tables: a look that makes no connection (one refused by
// the channel module is reported on standard error, and a test's output
// would drown in them while a client starts).
static bool port_listens(int port) {
  for (const char *table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
    FILE *f = fopen(table, "r");
    if (!f) continue;
    char line[512];
    bool found = false;
    if (fgets(line, sizeof line, f))  // the heading
      while (!found && fgets(line, sizeof line, f)) {
        unsigned local_port = 0, state = 0;
        char local[128];
        if (sscanf(line, " %*d: %127[0-9A-Fa-f]:%x %*s %x", local, &local_port, &state) == 3)
          found = local_port == (unsigned)port && state == 0x0A;  // TCP_LISTEN
      }
    fclose(f);
    if (found) return true;
  }
  return false;
}

bool DriverClient::connect(int port, int timeout_ms, const std::string &host) {
  close();
  timeout_ms = patient_ms(timeout_ms);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  int saved = ccgettimeout();
  ccsettimeout(timeout_ms / 1000 + 1);  // bounds the handshake
  // Nothing tells when the client listens again: a refused connection is
  // tried again after 1 ms, the pause doubling up to 50 ms.
  const bool local = host == "localhost" || host == "127.0.0.1";
  for (int pause_ms = 1;; pause_ms = std::min(2 * pause_ms, 50)) {
    int ch = -1;
    if ((!local || port_listens(port)) && ccstrt(1, host.c_str(), port, &ch, 0, nullptr, nullptr) == 0) {
      ch_ = ch;
      break;
    }
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(pause_ms));
  }
  ccsettimeout(saved);
  return ch_ >= 0;
}

// Waits until the link is readable; 1 readable, 0 time-out, -1 no link.
// The waits for an answer or a close multiply their limits by the
// patience; quiet, which waits out its time when all goes well, does not.
static int wait_readable(int ch, int timeout_ms) {
  int fd = ccpgfd(ch);
  if (fd < 0) return -1;
  struct pollfd p = {fd, POLLIN, 0};
  int r = poll(&p, 1, timeout_ms);
  return r > 0 ? 1 : r == 0 ? 0 : -1;
}

std::string DriverClient::recv(int timeout_ms) {
  if (ch_ < 0 || wait_readable(ch_, patient_ms(timeout_ms)) != 1) return "<fail>";
  std::vector<char> buf(Recv_room);
  int length = 0;
  if (ccrstr(ch_, 1, buf.data(), Recv_room, &length) != 0) return "<fail>";
  return std::string(buf.data(), (size_t)length);
}

std::string strip_nul(const std::string &s) {
  if (!s.empty() && s.back() == '\0') return s.substr(0, s.size() - 1);
  return s;
}

std::string DriverClient::greeting(int timeout_ms) { return strip_nul(recv(timeout_ms)); }

bool DriverClient::readable(int timeout_ms) {
  return ch_ >= 0 && wait_readable(ch_, patient_ms(timeout_ms)) != 0;
}

bool DriverClient::send_only(const std::string &line) {
  return ch_ >= 0 && ccsstr(ch_, line.c_str(), (int)line.size() + 1) == 0;
}

bool DriverClient::send_raw(const std::string &bytes) {
  int fd = ccpgfd(ch_);
  size_t done = 0;
  while (fd >= 0 && done < bytes.size()) {
    ssize_t r = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (r <= 0) return false;
    done += (size_t)r;
  }
  return fd >= 0;
}

std::string DriverClient::send(const std::string &line, int timeout_ms) {
  if (!send_only(line)) return "<fail>";
  return strip_nul(recv(timeout_ms));
}

bool DriverClient::quiet(int ms) {
  return ch_ >= 0 && wait_readable(ch_, ms) == 0;
}

bool DriverClient::closed_by_peer(int ms) {
  if (ch_ < 0 || wait_readable(ch_, patient_ms(ms)) != 1) return false;
  char c;
  return ::recv(ccpgfd(ch_), &c, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

void DriverClient::close() {
  if (ch_ >= 0) ccend(ch_);
  ch_ = -1;
}

}  // namespace qtest
