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

const std::vector<std::unique_ptr<Trace_pages>> *Served = nullptr;  // the pages gather reads

}  // namespace

Trace_pages::Serving::Serving(const std::vector<std::unique_ptr<Trace_pages>> &set) { Served = &set; }
Trace_pages::Serving::~Serving() { Served = nullptr; }

bool Trace_pages::gather(const Ds_shared_floats &v, int comps, const int *items, size_t lo, size_t k,
                         float *out) {
  if (!Served) return false;
  const Trace_pages *pages = nullptr;
  for (const std::unique_ptr<Trace_pages> &p : *Served)
    if (p->comps_ == comps && p->of(v, comps)) pages = p.get();
  if (!pages) return false;
  if (items ? std::any_of(items, items + k, [&](int i) { return i < 0 || (size_t)i >= pages->items_; })
            : lo + k > pages->items_)
    return false;
  auto item = [&](size_t j) { return items ? (size_t)items[j] : lo + j; };
  // Run by run of the items that lie in one page, the page found once a run.
  for (size_t j = 0, end; j < k; j = end) {
    const size_t page = item(j) >> Shift;
    for (end = j + 1; end < k && item(end) >> Shift == page; end++) {
    }
    const float *at = pages->page(item(j));
    for (int c = 0; c < comps; c++)
      for (size_t q = j; q < end; q++) out[(size_t)c * k + q] = at[(size_t)c * Items + slot(item(q))];
  }
  return true;
}

namespace {

// What a thread makes pages in, kept from one page to the next: the items'
// list and the room for components a page does not keep. Neither is zeroed:
// the list is written whole, and values_at writes every value of the room.
// A page made while another is being made on the same thread (a computed
// array's page gathering its inputs' pages) has scratch of its own.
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
    static thread_local Page_scratch kept;
    static thread_local int depth = 0;
    std::unique_ptr<Page_scratch> own(depth > 0 ? new Page_scratch : nullptr);
    Page_scratch &scratch = own ? *own : kept;
    depth++;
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
    depth--;
    held_[k] = std::move(page);
    pages_[k].store(held_[k].get(), std::memory_order_release);
    made_.fetch_add(1, std::memory_order_relaxed);
  });
  return pages_[k].load(std::memory_order_acquire);
}
