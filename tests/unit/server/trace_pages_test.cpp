// Traces through values still to be made, read in pages: the same points,
// times, orientations and carried values as through the values made whole,
// bit for bit, on one thread and on four; each page made once, only those
// the traces pass through, and the arrays left pending.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "compute/trace_integrate.h"
#include "compute/trace_pages.h"
#include "model_fixtures.h"
#include "trace_fixtures.h"

namespace {

// The first item of each values_at call on an array, from any thread.
struct Asked {
  std::mutex lock;
  std::multiset<int> firsts;
  void add(int first) {
    std::lock_guard<std::mutex> hold(lock);
    firsts.insert(first);
  }
  // Calls since the last take, and whether one asked again for the items of another.
  size_t take(bool *repeated) {
    std::lock_guard<std::mutex> hold(lock);
    const size_t n = firsts.size();
    *repeated = std::set<int>(firsts.begin(), firsts.end()).size() != n;
    firsts.clear();
    return n;
  }
};

// Values of comps components at items from a formula of the item: the
// array made whole, and the same array still to be made, whose values_at
// calls are noted.
struct Source {
  int comps;
  std::vector<float> whole;
  Ds_values pending;
  std::shared_ptr<Asked> asked = std::make_shared<Asked>();

  Source(size_t items, int comps_, const std::function<double(size_t item, int c)> &f) : comps(comps_) {
    whole.resize(items * comps);
    for (int c = 0; c < comps; c++)
      for (size_t i = 0; i < items; i++) whole[c * items + i] = (float)f(i, c);
    std::vector<float> made = whole;
    auto asked_ = asked;
    pending = Ds_values::later(
        made.size(), [made](Ds_floats *out) { out->assign(made.begin(), made.end()); },
        [made, items, comps_, asked_](const int *list, size_t k, float *out) {
          asked_->add(k ? list[0] : -1);
          for (int c = 0; c < comps_; c++)
            for (size_t j = 0; j < k; j++) out[c * k + j] = made[c * items + list[j]];
        });
  }
  size_t items() const { return whole.size() / comps; }
  Trace_field_rec made_field(bool at_nodes) const {
    Trace_field_rec f;
    f.comps = comps;
    f.at_nodes = at_nodes;
    for (int c = 0; c < comps; c++) f.c[c] = whole.data() + c * items();
    return f;
  }
};

// A column of 26 x 26 x 100 nodes, 0.1 apart (many pages of nodes), and a
// flow that turns about its axis while it rises.
Ds_part_rec column(bool tets) {
  Ds_part_rec b = qtest::block_part(26, 26, 100, 0.1f);
  if (tets) return qtest::tet_mesh(b);
  return b;
}
std::array<double, 3> helix(double x, double y, double, double turn) {
  return {-turn * (y - 1.25), turn * (x - 1.25), 0.5};
}

// The fields of one step: the velocity, a scalar and a vector at the nodes,
// a scalar at the elements; made whole, or still to be made.
struct Step_fields {
  std::vector<std::unique_ptr<Source>> sources;  // the velocity, then the carried ones
  std::vector<bool> at_nodes;

  Step_fields(const Ds_part_rec &p, double turn) {
    const size_t nodes = p.x.size(), elems = (size_t)ds_elem_count(p);
    auto at = [&p](size_t i, int c) { return (double)(c == 0 ? p.x[i] : c == 1 ? p.y[i] : p.z[i]); };
    add(nodes, 3, true, [&](size_t i, int c) { return helix(at(i, 0), at(i, 1), at(i, 2), turn)[c]; });
    add(nodes, 1, true, [&](size_t i, int) { return at(i, 0) * at(i, 1) + std::sin(at(i, 2)); });
    add(nodes, 3, true, [&](size_t i, int c) { return at(i, (c + 1) % 3) * (1 + c) - turn; });
    add(elems, 1, false, [&](size_t e, int) { return 0.25 * (double)e + turn; });
  }
  void add(size_t items, int comps, bool nodal, const std::function<double(size_t, int)> &f) {
    sources.emplace_back(new Source(items, comps, f));
    at_nodes.push_back(nodal);
  }
  // The fields as made, or read through new pages held by pages (non-null).
  Trace_step_fields_rec fields(std::vector<std::unique_ptr<Trace_pages>> *pages) const {
    Trace_step_fields_rec out;
    for (size_t k = 0; k < sources.size(); k++) {
      const Source &src = *sources[k];
      Trace_field_rec f = src.made_field(at_nodes[k]);
      if (pages) {
        pages->emplace_back(new Trace_pages(src.pending, src.items(), src.comps, src.comps));
        f.c[0] = f.c[1] = f.c[2] = nullptr;
        f.pages = pages->back().get();
      }
      if (k == 0)
        out.velocity = f;
      else
        out.carried.push_back(f);
    }
    return out;
  }
};

std::vector<Trace_part_rec> parts_of(const Ds_part_rec &p, const Loc_locator &loc,
                                     const std::vector<std::unique_ptr<Step_fields>> &steps,
                                     std::vector<std::unique_ptr<Trace_pages>> *pages) {
  Trace_part_rec tp;
  tp.part = &p;
  tp.loc = &loc;
  for (const auto &s : steps) tp.unsteady.push_back(s->fields(pages));
  if (steps.size() == 1) {
    tp.velocity = tp.unsteady[0].velocity;
    tp.carried = tp.unsteady[0].carried;
    tp.unsteady.clear();
  }
  return {tp};
}

bool same_bits(const std::vector<float> &a, const std::vector<float> &b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

}  // namespace

TEST(TracePages, PendingFieldsTraceBitForBitAsMadeOnesReadingOnlyThePagesTheyPass) {
  struct Case {
    const char *name;
    bool tets;
    std::vector<double> turns;  // one field per step
  } cases[] = {
      {"streamlines on a block", false, {1.0}},
      {"streamlines on tetrahedra", true, {1.0}},
      {"pathlines between two steps", false, {1.0, -0.5}},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.name);
    const Ds_part_rec p = column(k.tets);
    const Loc_locator loc(p);
    std::vector<std::unique_ptr<Step_fields>> steps;
    for (double turn : k.turns) steps.emplace_back(new Step_fields(p, turn));
    Trace_settings_rec s;
    s.total_time = 10;
    s.direction = 2;
    s.carried_width = {1, 3, 1};
    if (k.turns.size() > 1) s.step_times = {0, 10};
    // Seeds low in the column at several radii: forward they rise through
    // two page borders before their time is up, backward they leave by the
    // bottom.
    std::vector<float> seeds;
    for (int i = 0; i < 12; i++) {
      const double a = 0.5 * i, r = 0.1 + 0.09 * i;
      for (double v : {1.25 + r * std::cos(a), 1.25 + r * std::sin(a), 1.0 + 0.02 * i}) seeds.push_back((float)v);
    }
    const int n = (int)seeds.size() / 3;
    std::vector<Trace_result_rec> made;
    trace_seeds(parts_of(p, loc, steps, nullptr), s, seeds.data(), nullptr, n, 1, &made);
    for (int threads : {1, 4}) {
      SCOPED_TRACE(threads);
      std::vector<std::unique_ptr<Trace_pages>> pages;  // the request's pages, made anew
      std::vector<Trace_result_rec> paged;
      trace_seeds(parts_of(p, loc, steps, &pages), s, seeds.data(), nullptr, n, threads, &paged);
      ASSERT_EQ(paged.size(), made.size());
      for (int i = 0; i < n; i++)
        for (size_t h = 0; h < 2; h++) {
          const Trace_half_rec &a = made[i].halves[h], &b = paged[i].halves[h];
          EXPECT_EQ(a.end, b.end) << i << " " << h;
          EXPECT_GT(a.piece.points(), 10) << i << " " << h;
          EXPECT_TRUE(same_bits(a.piece.xyz, b.piece.xyz)) << i << " " << h;
          EXPECT_TRUE(same_bits(a.piece.times, b.piece.times)) << i << " " << h;
          EXPECT_TRUE(same_bits(a.piece.orient, b.piece.orient)) << i << " " << h;
          EXPECT_TRUE(same_bits(a.piece.values, b.piece.values)) << i << " " << h;
        }
      // Each page made once, by one values_at, on one thread as on four;
      // only the pages the traces pass through; the values themselves
      // still to be made.
      size_t f = 0;
      for (const auto &step : steps)
        for (const auto &src : step->sources) {
          const Trace_pages &pg = *pages[f];
          bool repeated = false;
          EXPECT_EQ(src->asked->take(&repeated), pg.made()) << "field " << f;
          EXPECT_FALSE(repeated) << "field " << f << ": a page made twice";
          EXPECT_GE(pg.made(), 3u) << "field " << f << ": the traces cross two page borders";
          EXPECT_LT(pg.made(), pg.count()) << "field " << f << ": pages above the traces are never read";
          EXPECT_TRUE(src->pending.pending()) << "field " << f;
          f++;
        }
    }
  }
}

// A page holds its items' values, a whole page as the shorter last one,
// of every component or of the first few (a complex variable's real part);
// the pages of an array made whole meanwhile by another holder are read
// from the array made.
TEST(TracePages, PagesHoldTheirItemsValues) {
  const size_t items = 2 * Trace_pages::Items + 5;
  const size_t probes[] = {0, Trace_pages::Items - 1, Trace_pages::Items, 2 * Trace_pages::Items, items - 1};
  struct Case {
    const char *name;
    int comps, used;
    bool made_meanwhile;
  } cases[] = {
      {"every component", 3, 3, false},
      {"the first three of six", 6, 3, false},
      {"an array made meanwhile", 3, 3, true},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.name);
    Source src(items, k.comps, [](size_t i, int c) { return 0.5 * (double)i - 7 * c; });
    Trace_pages pages(src.pending, items, k.comps, k.used);
    if (k.made_meanwhile) {
      src.pending.data();
      ASSERT_FALSE(src.pending.pending());
    }
    for (size_t i : probes)
      for (int c = 0; c < k.used; c++)
        EXPECT_EQ(pages.page(i)[c * Trace_pages::Items + Trace_pages::slot(i)], src.whole[c * items + i])
            << i << " " << c;
    bool repeated = false;
    EXPECT_EQ(src.asked->take(&repeated), k.made_meanwhile ? 0u : 3u);
    EXPECT_FALSE(repeated);
    EXPECT_EQ(pages.made(), 3u);
    EXPECT_EQ(pages.count(), 3u);
  }
}

// Every page keeps its own values while the others are made after it, in
// an order not their own, on one thread and on four, over arrays of many
// pages (megabytes of them) and of one short page.
TEST(TracePages, EveryPageKeepsItsValuesOnceAllAreMade) {
  struct Case {
    const char *name;
    size_t items;
    int comps, used;
  } cases[] = {
      {"a vector over many pages", 400 * Trace_pages::Items + 17, 3, 3},
      {"a scalar over many pages", 1100 * Trace_pages::Items, 1, 1},
      {"the first three of six", 300 * Trace_pages::Items + 1, 6, 3},
      {"fewer items than a page", 9, 3, 3},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.name);
    Source src(k.items, k.comps, [](size_t i, int c) { return (double)i + 0.25 * c; });
    for (int threads : {1, 4}) {
      SCOPED_TRACE(threads);
      Trace_pages pages(src.pending, k.items, k.comps, k.used);
      // Pages made in an order that is not their own: odd ones, then even ones.
      std::atomic<size_t> next{0};
      const size_t half = (pages.count() + 1) / 2;
      auto make_all = [&] {
        for (size_t j; (j = next.fetch_add(1)) < 2 * half;) {
          const size_t page = j < half ? 2 * j + 1 : 2 * (j - half);
          if (page < pages.count()) pages.page(page * Trace_pages::Items);
        }
      };
      std::vector<std::thread> workers;
      for (int t = 1; t < threads; t++) workers.emplace_back(make_all);
      make_all();
      for (std::thread &w : workers) w.join();
      ASSERT_EQ(pages.made(), pages.count());
      size_t wrong = 0, first_wrong = 0;
      for (size_t i = 0; i < k.items; i++)
        for (int c = 0; c < k.used; c++)
          if (pages.page(i)[c * Trace_pages::Items + Trace_pages::slot(i)] != src.whole[c * k.items + i] &&
              wrong++ == 0)
            first_wrong = i;
      EXPECT_EQ(wrong, 0u) << "first at item " << first_wrong;
      bool repeated = false;
      src.asked->take(&repeated);
      EXPECT_FALSE(repeated);
    }
  }
}

// A computed array's pages gather its input from the input's pages while
// they are served: the same values as the input's own, each input page made
// once however many computed pages read it, and none gathered when the pages
// are not served or do not hold the input whole. The computed array reads
// its input item by item in reverse order (the input's page for an item is
// made while the computed page is being made, on the same thread), over
// arrays ending in a short page, on one thread and on four.
TEST(TracePages, ComputedPagesGatherTheirInputsFromServedPages) {
  const size_t items = 5 * Trace_pages::Items + 7;
  Source input(items, 3, [](size_t i, int c) { return 0.125 * (double)i - 3 * c; });
  // The sum of the input's components at the mirrored item, gathered one
  // item at a time from the served pages, or from the input itself.
  std::atomic<size_t> gathered{0};
  auto sum_at = [&](const int *list, size_t k, float *out) {
    for (size_t j = 0; j < k; j++) {
      const int from = (int)items - 1 - list[j];
      float v[3];
      if (Trace_pages::gather(input.pending, 3, &from, 0, 1, v))
        gathered++;
      else
        input.pending.values_at(&from, 1, v);
      out[j] = v[0] + v[1] + v[2];
    }
  };
  std::vector<float> whole(items);
  for (size_t i = 0; i < items; i++) {
    const size_t m = items - 1 - i;
    whole[i] = input.whole[m] + input.whole[items + m] + input.whole[2 * items + m];
  }
  struct Case {
    const char *name;
    bool served;
    int input_used;  // components the input's pages hold
    int threads;
  } cases[] = {
      {"served, one thread", true, 3, 1},
      {"served, four threads", true, 3, 4},
      {"not served", false, 3, 1},
      {"the input's pages hold part of it", true, 2, 1},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.name);
    Ds_values computed = Ds_values::later(
        items, [&](Ds_floats *out) { out->assign(whole.begin(), whole.end()); }, sum_at);
    std::vector<std::unique_ptr<Trace_pages>> set;
    set.emplace_back(new Trace_pages(input.pending, items, 3, k.input_used));
    set.emplace_back(new Trace_pages(computed, items, 1, 1));
    const Trace_pages &pages = *set.back();
    gathered = 0;
    bool repeated = false;
    input.asked->take(&repeated);
    {
      std::unique_ptr<Trace_pages::Serving> serving(k.served ? new Trace_pages::Serving(set) : nullptr);
      std::atomic<size_t> next{0};
      auto make_all = [&] {
        for (size_t j; (j = next.fetch_add(1)) < pages.count();) pages.page(j * Trace_pages::Items);
      };
      std::vector<std::thread> workers;
      for (int t = 1; t < k.threads; t++) workers.emplace_back(make_all);
      make_all();
      for (std::thread &w : workers) w.join();
    }
    size_t wrong = 0, first_wrong = 0;
    for (size_t i = 0; i < items; i++)
      if (pages.page(i)[Trace_pages::slot(i)] != whole[i] && wrong++ == 0) first_wrong = i;
    EXPECT_EQ(wrong, 0u) << "first at item " << first_wrong;
    const bool fed = k.served && k.input_used == 3;
    EXPECT_EQ(gathered.load(), fed ? items : 0u);
    const size_t asks = input.asked->take(&repeated);
    EXPECT_EQ(asks, fed ? set.front()->count() : items);
    if (fed) {
      EXPECT_FALSE(repeated);
    }
  }
  // Nothing is served once the serving is over.
  std::vector<std::unique_ptr<Trace_pages>> set;
  set.emplace_back(new Trace_pages(input.pending, items, 3, 3));
  { const Trace_pages::Serving serving(set); }
  float v[3];
  const int item = 0;
  EXPECT_FALSE(Trace_pages::gather(input.pending, 3, &item, 0, 1, v));
}
