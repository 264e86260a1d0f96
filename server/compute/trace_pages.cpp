// Pages of a pending array for the trace integrator: see trace_pages.h.
#include "compute/trace_pages.h"

#include <algorithm>
#include <vector>

Trace_pages::Trace_pages(const Ds_shared_floats &values, size_t items, int comps, int used)
    : values_(values), items_(items), comps_(comps), used_(std::min(used, comps)),
      count_((items + Items - 1) / Items), pages_(new std::atomic<const float *>[count_]),
      once_(new std::once_flag[count_]), held_(new std::unique_ptr<float[]>[count_]) {
  for (size_t k = 0; k < count_; k++) pages_[k].store(nullptr, std::memory_order_relaxed);
}

namespace {

// What a thread makes pages in, kept from one page to the next: the items'
// list and the room for components a page does not keep. Neither is zeroed:
// the list is written whole, and values_at writes every value of the room.
struct Page_scratch {
  std::unique_ptr<int[]> list{new int[Trace_pages::Items]};
  std::unique_ptr<float[]> got;
  size_t got_size = 0;
  float *room(size_t n) {
    if (got_size < n) {
      got.reset(new float[n]);
      got_size = n;
    }
    return got.get();
  }
};

}  // namespace

const float *Trace_pages::make(size_t k) const {
  std::call_once(once_[k], [this, k] {
    static thread_local Page_scratch scratch;
    const size_t first = k * Items, n = std::min(Items, items_ - first);
    int *list = scratch.list.get();
    for (size_t j = 0; j < n; j++) list[j] = (int)(first + j);
    std::unique_ptr<float[]> page(new float[(size_t)used_ * Items]);
    // A whole page of every component is made in place; others in the room.
    const bool in_place = n == Items && used_ == comps_;
    float *got = in_place ? page.get() : scratch.room((size_t)comps_ * n);
    if (values_.values_at(list, n, got)) {
      if (!in_place)
        for (int c = 0; c < used_; c++) std::copy_n(got + (size_t)c * n, n, page.get() + (size_t)c * Items);
    } else {
      // Made whole meanwhile by another holder: read as made.
      const float *all = values_.data();
      for (int c = 0; c < used_; c++)
        std::copy_n(all + (size_t)c * items_ + first, n, page.get() + (size_t)c * Items);
    }
    held_[k] = std::move(page);
    pages_[k].store(held_[k].get(), std::memory_order_release);
    made_.fetch_add(1, std::memory_order_relaxed);
  });
  return pages_[k].load(std::memory_order_acquire);
}
