// Pointer reads of the mode loops (see loop_pointer_reads.h).  The loop
// reads on the client's thread; the waiting thread sleeps on a condition
// that each read signals.
#include "loop_pointer_reads.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "harness.h"
#include "view/viewport_move.h"

namespace qtest {

namespace {

std::mutex Lock;
std::condition_variable Read;
int Reads = 0;
int (*Real_pointer)(int *, int *, int *, int *) = nullptr;

int counting_pointer(int *x, int *y, int *left, int *control) {
  const int r = Real_pointer(x, y, left, control);
  {
    std::lock_guard<std::mutex> hold(Lock);
    Reads++;
  }
  Read.notify_all();
  return r;
}

}  // namespace

void loop_pointer_reads_install() {
  if (Viewport_move_windep.pointer == counting_pointer) return;
  Real_pointer = Viewport_move_windep.pointer;
  if (Real_pointer) Viewport_move_windep.pointer = counting_pointer;
}

void loop_pointer_reads_remove() {
  if (Viewport_move_windep.pointer == counting_pointer) Viewport_move_windep.pointer = Real_pointer;
}

int loop_pointer_reads() {
  std::lock_guard<std::mutex> hold(Lock);
  return Reads;
}

void loop_pointer_reads_reset() {
  std::lock_guard<std::mutex> hold(Lock);
  Reads = 0;
}

void let_loop_read(int n) {
  std::unique_lock<std::mutex> hold(Lock);
  const int until = Reads + n;
  Read.wait_for(hold, std::chrono::milliseconds(patient_ms(10000)),
                [until] { return Reads >= until; });
}

}  // namespace qtest
