// The dataset model's own rules: unique part names within the length
// limit, one kind per variable name, element counts of structured blocks.
#include <gtest/gtest.h>

#include <malloc.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "model/model.h"

namespace {

TEST(ServerModel, PartNamesAreCutAndMadeUnique) {
  const std::string a60(60, 'a'), a49(49, 'a');
  struct Case {
    std::vector<std::string> taken;
    std::string wanted, got;
  } cases[] = {
      {{}, "Part", "Part"},
      {{"Part"}, "Part", "Part (2)"},
      {{"Part", "Part (2)"}, "Part", "Part (3)"},
      {{"Part (2)"}, "Part", "Part"},
      {{}, a60, a49},
      {{a49}, a60, std::string(45, 'a') + " (2)"},
  };
  for (const Case &c : cases) {
    Ds_case_rec k;
    for (const std::string &name : c.taken) {
      k.parts.emplace_back();
      k.parts.back().name = name;
    }
    std::string got = ds_unique_part_name(k, c.wanted);
    EXPECT_EQ(got, c.got);
    EXPECT_LE(got.size(), (size_t)DS_PART_NAME_MAX);
  }
}

// Names given one by one as a reader gives them, each part appended before
// the next is named.
static std::vector<std::string> name_in_turn(Ds_case_rec *k, const std::vector<std::string> &wanted) {
  std::vector<std::string> got;
  for (const std::string &w : wanted) {
    got.push_back(ds_unique_part_name(*k, w));
    k->parts.emplace_back();
    k->parts.back().name = got.back();
  }
  return got;
}

TEST(ServerModel, EqualNamesTakeTheSmallestFreeSuffixInTurn) {
  const std::string a47(47, 'a');
  struct Case {
    std::vector<std::string> taken, wanted, got;
  } cases[] = {
      {{}, {"P", "P", "P"}, {"P", "P (2)", "P (3)"}},
      // A name already carrying a suffix is skipped, a later free one is not.
      {{"P (3)"}, {"P", "P", "P", "P"}, {"P", "P (2)", "P (4)", "P (5)"}},
      // Another base's suffixes do not move this one's.
      {{}, {"P", "Q", "P", "Q", "P (2)"}, {"P", "Q", "P (2)", "Q (2)", "P (2) (2)"}},
      // The cut grows with the suffix: " (2)" leaves 45 characters, " (10)" 44.
      {{}, std::vector<std::string>(11, a47),
       {a47, std::string(45, 'a') + " (2)", std::string(45, 'a') + " (3)", std::string(45, 'a') + " (4)",
        std::string(45, 'a') + " (5)", std::string(45, 'a') + " (6)",
        std::string(45, 'a') + " (7)", std::string(45, 'a') + " (8)",
        std::string(45, 'a') + " (9)", std::string(44, 'a') + " (10)",
        std::string(44, 'a') + " (11)"}},
  };
  for (const Case &c : cases) {
    Ds_case_rec k;
    for (const std::string &name : c.taken) {
      k.parts.emplace_back();
      k.parts.back().name = name;
    }
    EXPECT_EQ(name_in_turn(&k, c.wanted), c.got);
  }
}

TEST(ServerModel, ANameNotKeptIsGivenAgain) {
  Ds_case_rec k;
  name_in_turn(&k, {"P", "P"});
  EXPECT_EQ(ds_unique_part_name(k, "P"), "P (3)");  // a reader that then fails keeps nothing
  EXPECT_EQ(ds_unique_part_name(k, "P"), "P (3)");
  k.parts.resize(1);  // fewer parts: the names of the others are free again
  EXPECT_EQ(ds_unique_part_name(k, "P"), "P (2)");
}

// 200,000 one-node zones of one file: their names, distinct and all equal.
TEST(ServerModel, TwoHundredThousandNamesAreMadeDistinct) {
  const int n = 200000;
  for (bool equal : {false, true}) {
    std::vector<std::string> wanted;
    for (int z = 0; z < n; z++) wanted.push_back(equal ? "Zone" : "Zone " + std::to_string(z + 1));
    Ds_case_rec k;
    k.parts.reserve(n);
    std::vector<std::string> got = name_in_turn(&k, wanted);
    EXPECT_EQ(got[0], equal ? "Zone" : "Zone 1");
    EXPECT_EQ(got[n - 1], equal ? "Zone (200000)" : "Zone 200000");
  }
}

TEST(ServerModel, AVariableNameHasOneKindAndPlace) {
  Ds_case_rec k;
  EXPECT_EQ(ds_add_var(&k, "p", DS_SCALAR, DS_AT_NODES), 0);
  EXPECT_EQ(ds_add_var(&k, "v", DS_VECTOR, DS_AT_NODES), 1);
  EXPECT_EQ(ds_add_var(&k, "p", DS_SCALAR, DS_AT_NODES), 0);
  EXPECT_EQ(ds_add_var(&k, "p", DS_VECTOR, DS_AT_NODES), -1);
  EXPECT_EQ(ds_add_var(&k, "p", DS_SCALAR, DS_AT_ELEMENTS), -1);
  EXPECT_EQ(k.vars.size(), 2u);
  Ds_var_rec &p = k.vars[0];
  for (int step : {3, 1, 3, 0}) ds_var_defined_at(&p, step);
  EXPECT_EQ(p.steps, (std::vector<int>{0, 1, 3}));
}

TEST(ServerModel, BlockCellsCountByTheDirectionsInUse) {
  struct Case {
    int ijk[3];
    Ds_elem_type type;
    int cells;
  } cases[] = {{{4, 3, 2}, DS_HEXA8, 6}, {{4, 1, 3}, DS_QUAD4, 6}, {{1, 5, 1}, DS_BAR2, 4}, {{1, 1, 1}, DS_POINT, 1}};
  for (const Case &c : cases) {
    Ds_part_rec p;
    p.structured = 1;
    std::copy(c.ijk, c.ijk + 3, p.ijk);
    int64_t counts[DS_ELEM_TYPES];
    ds_elem_counts(p, counts);
    EXPECT_EQ(ds_elem_count(p), c.cells);
    EXPECT_EQ(counts[c.type], c.cells) << Ds_elem_types[c.type].name;
  }
}

}  // namespace

namespace {

// An array a reader grows to fill whole keeps what its memory held (here
// the values of its own earlier use, the capacity being kept); every other
// growth, after it too, still zeroes the new elements.
TEST(ServerModel, OnlyAReaderGrowthLeavesNewElementsUnzeroed) {
  const size_t n = 5000;
  Ds_floats v(n, 7.0f);
  v.clear();
  ds_grow_unfilled(&v, n);
  ASSERT_EQ(v.size(), n);
  EXPECT_EQ(std::count(v.begin(), v.end(), 7.0f), (long)n);
  v.clear();
  v.resize(n);
  EXPECT_EQ(std::count(v.begin(), v.end(), 0.0f), (long)n);
  Ds_ints k(n, 3);
  k.clear();
  k.resize(n / 2);
  ds_grow_unfilled(&k, n);
  EXPECT_EQ(std::count(k.begin(), k.begin() + n / 2, 0), (long)(n / 2));
  EXPECT_EQ(std::count(k.begin() + n / 2, k.end(), 3), (long)(n / 2));
}

}  // namespace

// Arrays of several megabytes start on huge-page boundaries: arrays freed,
// grown and kept side by side keep their values, whatever sizes they were
// asked with.
TEST(ServerModel, BigArraysKeepTheirValuesAsOthersComeAndGo) {
  const size_t sizes[] = {(2u << 20) / 4, (2u << 20) / 4 + 1, 3000001, 1000};  // floats
  std::vector<Ds_floats> kept;
  for (size_t k = 0; k < 4; k++) {
    for (size_t n : sizes) {
      Ds_floats a(n, (float)k), gone(n + k, -1.0f);
      if (n * sizeof(float) >= (2u << 20)) {
        EXPECT_EQ((uintptr_t)a.data() % (2u << 20), 0u) << n;
      }
      a.push_back(0.5f);  // grows into a new block; the old one is freed
      kept.push_back(std::move(a));
    }
  }
  for (size_t k = 0; k < kept.size(); k++) {
    const Ds_floats &a = kept[k];
    ASSERT_EQ(a.size(), sizes[k % 4] + 1);
    EXPECT_EQ(std::count(a.begin(), a.end() - 1, (float)(k / 4)), (long)sizes[k % 4]) << k;
    EXPECT_EQ(a.back(), 0.5f);
  }
}

// Resident 4 KiB pages of the `bytes` at `at` (a multiple of the page size).
long resident_pages(uintptr_t at, size_t bytes) {
  std::vector<unsigned char> in(bytes / 4096);
  if (mincore(reinterpret_cast<void *>(at), bytes, in.data()) != 0) return -1;
  return (long)std::count_if(in.begin(), in.end(), [](unsigned char c) { return c & 1; });
}

// An array whose last huge page it would use less than half of keeps that
// stretch in small pages: only what it holds there becomes resident.
TEST(ServerModel, ALittleUsedLastHugePageIsLeftToSmallPages) {
  const size_t huge = 2u << 20, tail = 384u << 10;  // a fifth of the last huge page used
  // The block may be one an earlier test freed, its pages still resident:
  // the heap gives the pages of its free blocks back first, so that only
  // what this array writes can be resident.
  malloc_trim(0);
  Ds_floats a((8 * huge + tail) / sizeof(float), 1.0f);
  const uintptr_t start = (uintptr_t)a.data();
  ASSERT_EQ(start % huge, 0u);
  // A huge page there would be resident whole, 512 pages.
  EXPECT_EQ(resident_pages(start + 8 * huge, huge), (long)(tail / 4096))
      << "only what the array holds in its last stretch is resident";
  EXPECT_EQ(std::count(a.begin(), a.end(), 1.0f), (long)a.size());
}
