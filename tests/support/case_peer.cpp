/*
 * Plays the steps in order on a thread that the constructor starts. That thread alone writes
 * failure_ until finish() has joined it, so finish() can then use it without the lock.
 */
#include "case_peer.h"

#include <poll.h>
#include <sys/ioctl.h>

#include <cstdio>

#include "harness.h"

namespace qtest {

ScriptedCase::ScriptedCase(Peer *peer, std::vector<CaseStep> steps)
    : peer_(peer), steps_(std::move(steps)) {
  thread_ = std::thread([this] { run(); });
}

ScriptedCase::~ScriptedCase() { finish(); }

std::string ScriptedCase::finish() {
  {
    std::lock_guard<std::mutex> lock(mu_);
    finishing_ = true;
  }
  cv_.notify_all();
  // The destructor calls finish() again; a thread already joined is skipped.
  if (thread_.joinable()) thread_.join();
  // Bytes the client sent past the script, still unread, are left where
  // they are for the test, and counted.
  int waiting = 0;
  pollfd p{peer_->read_fd(), POLLIN, 0};
  // A closed link can also poll as readable, with no bytes waiting, so the count decides.
  if (failure_.empty() && p.fd >= 0 && poll(&p, 1, 0) > 0 && ioctl(p.fd, FIONREAD, &waiting) == 0 &&
      waiting > 0)
    failure_ = "after the last step the client sent " + std::to_string(waiting) + " bytes";
  return failure_;
}

void ScriptedCase::run() {
  for (size_t s = 0; s < steps_.size(); s++) {
    const CaseStep &step = steps_[s];
    Bytes got = step.expect.empty() ? Bytes() : peer_->recv(step.expect.size());
    for (size_t i = 0; i < step.expect.size(); i++) {
      // If 4 bytes are expected and only 2 matching ones come, byte 2 is reported as missing.
      if (i < got.size() && got[i] == step.expect[i]) continue;
      char text[160];
      if (i >= got.size())
        snprintf(text, sizeof text, "step %zu byte %zu: expected %02x, nothing came", s, i,
                 step.expect[i]);
      else
        snprintf(text, sizeof text, "step %zu byte %zu: expected %02x, got %02x", s, i,
                 step.expect[i], got[i]);
      failure_ = text;
      peer_->close_all();
      return;
    }
    if (step.on_match) step.on_match();
    if (!step.reply.empty()) peer_->send(step.reply);
    if (step.close_after) {
      peer_->close_all();
      return;
    }
  }
  std::unique_lock<std::mutex> lock(mu_);
  // The predicate is tested before sleeping, so a finish() that came earlier is not missed.
  cv_.wait(lock, [this] { return finishing_; });
}

}  // namespace qtest
