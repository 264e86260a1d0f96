// The values of an array still to be made, read for particle traces page by
// page: blocks of Trace_pages::Items consecutive items with their
// components, each made on its first touch through the array's values_at
// and held as long as the Trace_pages is (a request's traces, kept for the
// next request while they serve it). Only the blocks the traces pass
// through are ever read; the array stays pending.
//
// The threads that trace seeds in parallel share the pages: each page is
// made once (the first thread to touch it makes it; others touching it
// meanwhile wait for that page alone), and a page made is found with one
// atomic load. A page holds the values the array itself would hold, so
// traces through pages equal traces through the array made whole.
//
// While a set of pages is served (Trace_pages::Serving), the values of a
// computed array's inputs are gathered from the pages held of them
// (Trace_pages::gather): a page of a variable computed from others reads
// the pages of its inputs, made once for all that read them, instead of
// reading the inputs' items again from their files or computing them again.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "model/model.h"

class Trace_pages {
 public:
  // A page is a few rows of a block's nodes: traces through a block touch a
  // narrow band of each layer they cross, and pages that spanned whole
  // layers made (read, computed) about twice the values they passed through.
  static constexpr int Shift = 10;
  static constexpr size_t Items = (size_t)1 << Shift;  // items a page

  // values: comps components of items values each, component after
  // component; the pages hold the first used of them (a complex variable's
  // real part). values is held (shared) as long as the pages are.
  Trace_pages(const Ds_shared_floats &values, size_t items, int comps, int used);
  Trace_pages(const Trace_pages &) = delete;
  Trace_pages &operator=(const Trace_pages &) = delete;

  // The page of item i (< items): component c of item i at
  // [c * Items + i % Items].
  const float *page(size_t i) const {
    const float *p = pages_[i >> Shift].load(std::memory_order_acquire);
    return p ? p : make(i >> Shift);
  }
  static size_t slot(size_t i) { return i & (Items - 1); }

  // Whether these are pages of the very array v, of used components.
  bool of(const Ds_shared_floats &v, int used) const { return values_.shares(v) && used == used_; }
  // Whether the pages can still serve a later request: the array is still
  // to be made a few items at a time, and held by another holder than the
  // pages (the case, its part or step not gone).
  bool serves() const { return values_.offers_values_at() && values_.holders() > 1; }
  size_t count() const { return count_; }                      // pages of the array
  size_t items() const { return items_; }
  size_t made() const { return made_.load(std::memory_order_relaxed); }  // pages made so far

  // Serves the pages of set to gather while it lives (one set at a time,
  // set before the threads that read it start and kept until they end).
  class Serving {
   public:
    explicit Serving(const std::vector<std::unique_ptr<Trace_pages>> &set);
    ~Serving();
    Serving(const Serving &) = delete;
    Serving &operator=(const Serving &) = delete;
  };
  // The values of v (comps components) at the k items listed, or, items
  // null, at items lo .. lo + k - 1, into out (component c of item j at
  // out[c * k + j]) from pages served that hold every component of v, made
  // where they are not yet: true. False, out untouched, when no pages
  // served hold v whole or an item lies beyond them.
  static bool gather(const Ds_shared_floats &v, int comps, const int *items, size_t lo, size_t k,
                     float *out);

 private:
  const float *make(size_t k) const;

  Ds_shared_floats values_;  // a holder of the array
  size_t items_;
  int comps_, used_;
  size_t count_;
  std::unique_ptr<std::atomic<const float *>[]> pages_;  // null: not made yet
  std::unique_ptr<std::once_flag[]> once_;
  std::unique_ptr<std::unique_ptr<float[]>[]> held_;     // the pages' storage
  mutable std::atomic<size_t> made_{0};
};
