// Shared pieces of the part tests: an empty part table with fresh defaults,
// case servers played by scripted peers on loopback sockets, and the bytes
// of the values a server sends.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <thread>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "client/cases.h"
#include "client/cmd_play.h"
#include "base/ccp.h"
#include "client/conect.h"
#include "model/viewports.h"
#include "parts/attribute.h"
#include "parts/read.h"
#include "harness.h"
#include "peer.h"
#include "test_frame.h"
#include "test_parts.h"

namespace qtest {

inline Bytes f32(float f) {
  uint32_t u;
  memcpy(&u, &f, 4);
  return be32(u);
}
inline Bytes i32(int v) { return be32((uint32_t)v); }
inline Bytes str(const std::string &s) {
  return i32((int)s.size()) + Bytes(s.begin(), s.end());
}
inline Bytes ints(const std::vector<int> &v) {
  Bytes b = i32((int)v.size());
  for (int x : v) b = b + i32(x);
  return b;
}
inline Bytes floats(const std::vector<float> &v) {
  Bytes b = i32((int)v.size());
  for (float x : v) b = b + f32(x);
  return b;
}

// A case slot whose server is a scripted peer.
struct CaseLink {
  Peer peer;
  int ch = -1;
};

// Fresh table, defaults and kept file sizes; no case connected.
class PartsTest : public testing::Test {
 public:
  // Closes every scripted server: a client blocked on one is released.
  void release_peers() {
    for (auto &l : links_) l->peer.close_all();
  }

 protected:
  void SetUp() override {
    memcpy(saved_cases_, Case_info, sizeof saved_cases_);
    memcpy(saved_online_, Online, sizeof saved_online_);
    memcpy(saved_lost_, Server_lost, sizeof saved_lost_);
    saved_case_num_ = Case_num;
    clear_parts();
    // Reports and queries are given in the one selected frame: the frames
    // of an earlier test must not stand.
    fresh_frames();
    // The one viewport of a new run: a 2-D viewport an earlier test left
    // would take the parts it shows over (its plane, its view).
    global_init_viewports();
    reset_part_attribute_state();
    reset_server_maxfilesize();
    // A channel a scripted peer closes is only marked broken: the hook that
    // the connection code installs when an earlier test connected a real
    // server would take the case offline and fail the line.
    ccp_set_broken_hook(nullptr);
    for (int c = 0; c < MAX_CASES; c++) {
      Case_info[c].active = 0;
      Online[c + 1] = 0;
      Server_lost[c] = 0;
      // The scripted peers announce no requests beyond the common ones
      // (reader notes, refusal texts), whatever a real server connected by
      // an earlier test announced.
      Server_tells_notes[c] = Server_tells_refusals[c] = 0;
    }
    Case_num = 0;
  }
  void TearDown() override {
    for (auto &l : links_)
      if (l && l->ch >= 0) ccend(l->ch);
    links_.clear();
    clear_parts();
    memcpy(Case_info, saved_cases_, sizeof saved_cases_);
    memcpy(Online, saved_online_, sizeof saved_online_);
    memcpy(Server_lost, saved_lost_, sizeof saved_lost_);
    Case_num = saved_case_num_;
  }
  // Connects case slot c to a new scripted peer.
  CaseLink &connect_case(int c) {
    links_.push_back(std::make_unique<CaseLink>());
    CaseLink &l = *links_.back();
    l.ch = ccp_socket_link(&l.peer, handshake_bytes());
    EXPECT_GE(l.ch, 0);
    Isockt[c] = l.ch;
    Case_info[c].active = 1;
    Online[c + 1] = 1;
    return l;
  }
  // A model part of the current case made the way a loader makes it.
  Part_rec *model_part(int number, const char *name, int case_index = 0) {
    return add_part({number, case_index, 0, name, -1, {}, false});
  }

  std::vector<std::unique_ptr<CaseLink>> links_;

 private:
  Case_rec saved_cases_[MAX_CASES];
  int saved_online_[CON_SLOTS];
  int saved_lost_[MAX_CASES];
  int saved_case_num_ = 0;
};

// The client side of an exchange run on its own thread, so that the test
// can play the servers; a client still blocked when the test gives up is
// released by closing the peers.
class ClientCall {
 public:
  ClientCall(PartsTest *servers, std::function<void()> fn) : servers_(servers) {
    thread_ = std::thread([this, fn] {
      fn();
      {
        std::lock_guard<std::mutex> lock(mutex_);
        done_ = true;
      }
      finished_.notify_all();
    });
  }
  ~ClientCall() {
    if (!done_) servers_->release_peers();
    if (thread_.joinable()) thread_.join();
  }
  // Woken by the call's end; ms (times the patience) bounds only a call that
  // hangs.
  bool finished_within(int ms) {
    std::unique_lock<std::mutex> lock(mutex_);
    return finished_.wait_for(lock, std::chrono::milliseconds(patient_ms(ms)),
                              [this] { return done_.load(); });
  }

 private:
  PartsTest *servers_;
  std::atomic<bool> done_{false};
  std::mutex mutex_;
  std::condition_variable finished_;  // done_ set
  std::thread thread_;
};

}  // namespace qtest
