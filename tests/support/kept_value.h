// Keeps a global's value for the life of a scope and puts it back at the
// end, so a test that points a shared global (a widget, a flag) at its own
// object leaves the next test the value it found.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

namespace qtest {

template <class T>
class Kept {
 public:
  explicit Kept(T &ref) : ref_(ref), saved_(ref) {}
  Kept(const Kept &) = delete;
  Kept &operator=(const Kept &) = delete;
  ~Kept() { ref_ = std::move(saved_); }

 private:
  T &ref_;
  T saved_;
};

// A global table: every row kept and put back.
template <class T, std::size_t N>
class Kept<T[N]> {
 public:
  explicit Kept(T (&ref)[N]) : ref_(ref) { std::copy(ref, ref + N, saved_.begin()); }
  Kept(const Kept &) = delete;
  Kept &operator=(const Kept &) = delete;
  ~Kept() { std::copy(saved_.begin(), saved_.end(), ref_); }

 private:
  T (&ref_)[N];
  std::array<T, N> saved_;
};

}  // namespace qtest
