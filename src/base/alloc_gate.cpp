// The allocation gate (see alloc_gate.h).  Owns the countdown of
// allocations still allowed (-1 = unlimited) and the count of blocks it
// handed out less those given back through gate_free.
#include "base/alloc_gate.h"

#include <sys/mman.h>

#include <cstdlib>

#include "base/huge_pages.h"

static int Allowed = -1;  // allocations still let through, -1 = all
static long Held = 0;     // blocks handed out and not given back through gate_free

static bool gate_open() {
  if (Allowed < 0) return true;
  if (Allowed == 0) return false;
  Allowed--;
  return true;
}

static void *held(void *p) {
  if (p) Held++;
  return p;
}

void *gate_calloc(size_t count, size_t size) {
  return gate_open() ? held(calloc(count, size)) : nullptr;
}

void *gate_malloc(size_t size) { return gate_open() ? held(malloc(size)) : nullptr; }

void *gate_realloc(void *p, size_t size) {
  if (!p) return gate_malloc(size);
  return gate_open() ? realloc(p, size) : nullptr;
}

void gate_free(void *p) {
  if (!p) return;
  Held--;
  free(p);
}

void *gate_map_zeroed(size_t bytes) {
  if (!gate_open() || bytes == 0) return nullptr;
  bytes = whole_huge_pages(bytes);
  void *p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return nullptr;
  advise_huge_pages(p, bytes);
  return held(p);
}

void gate_unmap(void *p, size_t bytes) {
  if (!p) return;
  Held--;
  munmap(p, whole_huge_pages(bytes));
}

long alloc_gate_held() { return Held; }

void alloc_gate_fail_after(int n) { Allowed = n < 0 ? -1 : n; }
