/*
 * Provides large blocks on 2 MiB boundaries and asks the kernel to back them with huge pages,
 * leaving smaller requests to the plain heap.
 */
#include "base/huge_pages.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

static const uintptr_t Huge_page = (uintptr_t)2 << 20;

void advise_huge_pages(void *p, size_t bytes) {
#ifdef MADV_HUGEPAGE
  // The start rounds up and the end down, so a range holding no whole stretch gives to <= from.
  uintptr_t from = (reinterpret_cast<uintptr_t>(p) + Huge_page - 1) & ~(Huge_page - 1);
  uintptr_t to = (reinterpret_cast<uintptr_t>(p) + bytes) & ~(Huge_page - 1);
  if (to > from) (void)madvise(reinterpret_cast<void *>(from), to - from, MADV_HUGEPAGE);
#else
  (void)p;
  (void)bytes;
#endif
}

size_t whole_huge_pages(size_t bytes) { return (bytes + Huge_page - 1) / Huge_page * Huge_page; }

void *huge_page_block(size_t bytes, bool zeroed) {
  void *mem = nullptr;
  if (bytes >= 2 * Huge_page && posix_memalign(&mem, Huge_page, bytes) == 0) {
    advise_huge_pages(mem, bytes);
    // Zeroing touches the pages, so the advice has to come first.
    if (zeroed) memset(mem, 0, bytes);
    return mem;
  }
  return zeroed ? calloc(bytes, 1) : malloc(bytes);
}
