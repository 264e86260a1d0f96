// Seeded hostile data files: small hand-written datasets of every kind the
// stand-in's readers take, damaged in their structure from a fixed seed:
// counts replaced by huge, negative or zero values, dimensions whose product
// wraps in 64 bits (to a small count, a negative one, zero), sections given
// twice, coordinates made NaN, infinite or beyond a float. Each read runs in
// a child process of bounded memory and time, and ends normally: the file
// refused with one message naming it, or loaded to a consistent case whose
// coordinates are all finite and whose representations all compute. The
// same damage in a later file of a series is met when its step is asked for.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "case_consistency.h"
#include "compute/compute.h"
#include "forked.h"
#include "harness.h"
#include "readers/readers.h"
#include "seeded_rng.h"

namespace {

const uint32_t SEED = 54;
const int CASES = 300;
const int CHILD_MS = 60000;             // a read still running after this hangs
const long GROWTH_LIMIT_KB = 256 << 10; // resident memory a read of these files may add
const long ADDRESS_ROOM = 1L << 30;     // address space a read may add (without ASan)

using qtest::Rng;

struct Fixture {
  const char *name;
  const char *text;
  int header_lines;  // PLOT3D: the lines of counts and dimensions; 0 for VTK (keyword lines)
};

const Fixture Fixtures[] = {
    {"unstructured.vtk",
     "# vtk DataFile Version 3.0\ntwo parts\nASCII\nDATASET UNSTRUCTURED_GRID\n"
     "POINTS 6 float\n0 0 0\n1 0 0\n0 1 0\n0 0 1\n2 0 0\n2 1 0\n"
     "CELLS 3 11\n4 0 1 2 3\n3 1 4 5\n1 5\nCELL_TYPES 3\n10\n5\n1\n"
     "POINT_DATA 6\nSCALARS t float 1\nLOOKUP_TABLE default\n1 2 3 4 5 6\n"
     "VECTORS v float\n1 0 0 0 1 0 0 0 1 1 1 1 0 0 0 2 2 2\n"
     "CELL_DATA 3\nSCALARS part int\nLOOKUP_TABLE default\n1 2 2\n"
     "FIELD extra 1\nw 2 3 float\n1 2 3 4 5 6\n",
     0},
    {"polydata.vtk",
     "# vtk DataFile Version 3.0\nsections\nASCII\nDATASET POLYDATA\n"
     "POINTS 5 float\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n0 0 1\n"
     "VERTICES 2 5\n1 4\n2 0 1\nLINES 1 4\n3 0 1 2\nPOLYGONS 1 5\n4 0 1 2 3\n"
     "TRIANGLE_STRIPS 1 5\n4 0 1 3 2\n"
     "CELL_DATA 5\nSCALARS part int\nLOOKUP_TABLE default\n1 1 2 2 3\n"
     "POINT_DATA 5\nNORMALS n float\n0 0 1 0 0 1 0 0 1 0 0 1 0 0 1\n",
     0},
    {"points.vtk",
     "# vtk DataFile Version 3.0\nbox\nASCII\nDATASET STRUCTURED_POINTS\n"
     "DIMENSIONS 3 2 2\nORIGIN 0 0 0\nSPACING 1 0.5 2\n"
     "POINT_DATA 12\nSCALARS s float\nLOOKUP_TABLE default\n0 1 2 3 4 5 6 7 8 9 10 11\n"
     "CELL_DATA 2\nSCALARS c float\nLOOKUP_TABLE default\n1 2\n",
     0},
    {"sgrid.vtk",
     "# vtk DataFile Version 3.0\nsheet\nASCII\nDATASET STRUCTURED_GRID\n"
     "DIMENSIONS 2 2 1\nPOINTS 4 float\n0 0 0\n1 0 0\n0 1 0\n1 1 0\n"
     "POINT_DATA 4\nSCALARS s float\nLOOKUP_TABLE default\n1 2 3 4\n",
     0},
    {"rgrid.vtk",
     "# vtk DataFile Version 3.0\nlines\nASCII\nDATASET RECTILINEAR_GRID\n"
     "DIMENSIONS 3 2 1\nX_COORDINATES 3 float\n0 1 2\nY_COORDINATES 2 float\n0 1\n"
     "Z_COORDINATES 1 float\n0\nCELL_DATA 2\nSCALARS c float\nLOOKUP_TABLE default\n5 6\n",
     0},
    {"zones.xyz",
     "2\n3 2 1 2 2 2\n"
     "0 1 2 0 1 2\n0 0 0 1 1 1\n0 0 0 0 0 0\n"
     "5 6 5 6 5 6 5 6\n0 0 1 1 0 0 1 1\n0 0 0 0 1 1 1 1\n",
     2},
};

enum Mutation { COUNT, DIMENSIONS, REPEAT, NON_FINITE, MUTATION_COUNT };
const char *const Mutation_names[] = {"count", "dimensions", "repeat", "non-finite"};

const char *const Hostile_counts[] = {"0",          "-1",         "1",         "3",
                                      "2147483647", "2147483648", "-2147483648", "4294967297",
                                      "9223372036854775807", "18446744073709551616", "1e9"};
// Dimension triples and the product each makes; most wrap in 64 bits.
struct Triple {
  const char *dims;
  bool too_many;  // more points than an int counts
};
const Triple Triples[] = {
    {"1926144 1016832 18837001", true},   // wraps to 1048576
    {"14188 5607601 463715309", true},    // wraps to 60
    {"2097152 2097152 2097152", true},    // wraps negative
    {"4194304 2097152 2097152", true},    // wraps to zero
    {"2147483647 2147483647 2147483647", true},
    {"65536 65536 1", true},
    {"1 1 1", false},
};
const char *const Non_finite[] = {"nan", "-nan", "NaN", "inf", "-inf", "Infinity"};
const char *const Out_of_float[] = {"1e39", "-1e300", "3e38", "-3.4e38", "1e-45"};

std::vector<std::string> split(const std::string &s, char sep) {
  std::vector<std::string> out;
  std::string cur;
  for (char ch : s) {
    if (ch == sep) {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += ch;
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

std::string join(const std::vector<std::string> &v, const char *sep) {
  std::string s;
  for (size_t i = 0; i < v.size(); i++) s += (i ? sep : "") + v[i];
  return s;
}

bool is_keyword(const std::string &t) {
  if (t.size() < 2 || t[0] < 'A' || t[0] > 'Z') return false;
  for (char ch : t)
    if (!((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_')) return false;
  return true;
}

bool is_integer(const std::string &t) {
  return !t.empty() && t.find_first_not_of("0123456789") == std::string::npos;
}

// A file as lines of tokens, with the places a mutation may touch.
struct Doc {
  std::vector<std::vector<std::string>> lines;
  bool vtk;
  int header_lines;

  Doc(const Fixture &f) : vtk(f.header_lines == 0), header_lines(f.header_lines) {
    // A VTK file's first three lines (header, title, form) stay whole.
    for (const std::string &l : split(f.text, '\n'))
      lines.push_back(vtk && lines.size() < 3 ? std::vector<std::string>{l} : split(l, ' '));
  }
  std::string text() const {
    std::string s;
    for (const auto &l : lines) s += join(l, " ") + "\n";
    return s;
  }
  const std::string &first(size_t i) const {
    static const std::string none;
    return lines[i].empty() ? none : lines[i][0];
  }
  bool section_start(size_t i) const {
    return vtk && i >= 3 && is_keyword(first(i)) && first(i) != "LOOKUP_TABLE";
  }
  size_t section_end(size_t i) const {
    size_t e = i + 1;
    while (e < lines.size() && !section_start(e)) e++;
    return e;
  }
  // (line, token) pairs holding counts: integers on keyword lines, or the
  // PLOT3D header.
  std::vector<std::pair<size_t, size_t>> counts() const {
    std::vector<std::pair<size_t, size_t>> out;
    for (size_t i = 0; i < lines.size(); i++)
      for (size_t t = 0; t < lines[i].size(); t++)
        if (vtk ? section_start(i) && is_integer(lines[i][t]) : (int)i < header_lines)
          out.push_back({i, t});
    return out;
  }
  // (line, token) pairs holding coordinates or what makes them.
  std::vector<std::pair<size_t, size_t>> coordinates() const {
    std::vector<std::pair<size_t, size_t>> out;
    for (size_t i = 0; i < lines.size(); i++) {
      if (!vtk) {
        if ((int)i >= header_lines)
          for (size_t t = 0; t < lines[i].size(); t++) out.push_back({i, t});
        continue;
      }
      if (!section_start(i)) continue;
      const std::string &k = first(i);
      if (k == "ORIGIN" || k == "SPACING")
        for (size_t t = 1; t < lines[i].size(); t++) out.push_back({i, t});
      if (k == "POINTS" || k.find("_COORDINATES") != std::string::npos)
        for (size_t j = i + 1; j < section_end(i); j++)
          for (size_t t = 0; t < lines[j].size(); t++) out.push_back({j, t});
    }
    return out;
  }
};

struct Case {
  std::string fixture;
  Mutation mutation;
  std::string what;       // the mutation as done
  std::string text;
  bool must_refuse = false;
  std::string must_say;   // a phrase of the refusal, when must_refuse
};

Case draw_case(Rng &rng) {
  const Fixture &f = Fixtures[rng.pick((int)(sizeof Fixtures / sizeof Fixtures[0]))];
  Doc d(f);
  Case c;
  c.fixture = f.name;
  c.mutation = (Mutation)rng.pick(MUTATION_COUNT);
  switch (c.mutation) {
    case COUNT: {
      auto places = d.counts();
      auto at = places[rng.pick((int)places.size())];
      std::string v = Hostile_counts[rng.pick((int)(sizeof Hostile_counts / sizeof Hostile_counts[0]))];
      c.what = "line " + std::to_string(at.first + 1) + " token " + std::to_string(at.second) + " -> " + v;
      d.lines[at.first][at.second] = v;
      break;
    }
    case DIMENSIONS: {
      const Triple &t = Triples[rng.pick((int)(sizeof Triples / sizeof Triples[0]))];
      std::vector<std::string> dims = split(t.dims, ' ');
      c.what = t.dims;
      c.must_refuse = t.too_many;
      if (!d.vtk) {
        // One zone's three dimensions in the PLOT3D header.
        auto &h = d.lines[1];
        size_t zone = (size_t)rng.pick((int)h.size() / 3);
        for (int a = 0; a < 3; a++) h[zone * 3 + a] = dims[a];
        c.what += " for zone " + std::to_string(zone + 1);
        break;
      }
      size_t i = 0;
      while (i < d.lines.size() && d.first(i) != "DIMENSIONS") i++;
      std::vector<std::string> line = {"DIMENSIONS"};
      line.insert(line.end(), dims.begin(), dims.end());
      if (i < d.lines.size()) {
        d.lines[i] = line;
      } else {
        d.lines.insert(d.lines.begin() + 4, line);  // after DATASET, where a block would have it
        c.what += " added";
      }
      if (t.too_many) c.must_say = "too many points";
      break;
    }
    case REPEAT: {
      std::vector<size_t> starts;
      for (size_t i = 0; i < d.lines.size(); i++)
        if (d.vtk ? d.section_start(i) : (int)i > 0) starts.push_back(i);
      size_t i = starts[rng.pick((int)starts.size())];
      size_t e = d.vtk ? d.section_end(i) : i + 1;
      const std::string k = d.first(i);
      bool data = d.vtk && (k == "POINT_DATA" || k == "CELL_DATA");
      if (data && rng.pick(2)) {
        // The whole data block again at the end, announcing one value: its
        // arrays would be read at the new count.
        size_t b = e;
        while (b < d.lines.size() && d.first(b) != "POINT_DATA" && d.first(b) != "CELL_DATA") b++;
        std::vector<std::vector<std::string>> block(d.lines.begin() + i, d.lines.begin() + b);
        block[0][1] = "1";
        d.lines.insert(d.lines.end(), block.begin(), block.end());
        c.what = k + " block again at the end";
      } else {
        std::vector<std::vector<std::string>> copy(d.lines.begin() + i, d.lines.begin() + e);
        d.lines.insert(d.lines.begin() + e, copy.begin(), copy.end());
        c.what = "lines " + std::to_string(i + 1) + ".." + std::to_string(e) + " twice";
      }
      if (data) {
        c.must_refuse = true;
        c.must_say = "a second " + k + " section";
      }
      break;
    }
    default: {
      auto places = d.coordinates();
      auto at = places[rng.pick((int)places.size())];
      bool not_finite = rng.pick(3) != 0;
      std::string v = not_finite ? Non_finite[rng.pick((int)(sizeof Non_finite / sizeof Non_finite[0]))]
                                 : Out_of_float[rng.pick((int)(sizeof Out_of_float / sizeof Out_of_float[0]))];
      c.what = "line " + std::to_string(at.first + 1) + " token " + std::to_string(at.second) + " -> " + v;
      d.lines[at.first][at.second] = v;
      if (not_finite) {
        c.must_refuse = true;
        c.must_say = "not a finite number";
      }
      break;
    }
  }
  c.text = d.text();
  return c;
}

long status_kb(const char *field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.compare(0, strlen(field), field) == 0) return atol(line.c_str() + strlen(field) + 1);
  return -1;
}

// In the child: bounds the address space (ASan reserves more than any bound),
// reads the file, and prints "refused\n<message>" or "loaded\n<what is
// wrong>", then "growth <kB>" of resident memory (-1 when not measured).
int read_in_child(const std::string &path) {
  long size_kb = qtest::under_address_sanitizer() ? 0 : status_kb("VmSize:");
  if (size_kb > 0) {
    struct rlimit r = {(rlim_t)(size_kb * 1024 + ADDRESS_ROOM), (rlim_t)(size_kb * 1024 + ADDRESS_ROOM)};
    setrlimit(RLIMIT_AS, &r);
  }
  // Resets the resident high-water mark to what the process holds now.
  bool measured = false;
  if (FILE *f = fopen("/proc/self/clear_refs", "w")) {
    measured = fputs("5", f) >= 0;
    measured = fclose(f) == 0 && measured;
  }
  long start_kb = status_kb("VmRSS:");
  Ds_case_rec c;
  std::string err;
  std::string report;
  if (read_dataset(&c, path, "", &err) < 0) {
    report = "refused\n" + err;
  } else {
    report = "loaded\n" + qtest::case_inconsistency(c);
    for (Ds_part_rec &p : c.parts)
      for (int kind : {0, 1, 2, 3, 5})
        if (!ds_rep(&p, kind, 30)) report += p.name + ": no representation " + std::to_string(kind) + "; ";
  }
  long growth = measured ? status_kb("VmHWM:") - start_kb : -1;
  printf("%s\ngrowth %ld\n", report.c_str(), growth);
  return 0;
}

// In the child: reads a two-step series of the undamaged file (s_0000.vtk,
// s_0001.vtk in dir), then damages its second file and asks for step 1.
// Prints "refused\n<message>" or "loaded\n<what is wrong>", then "after"
// and whether the case still serves step 0 with its values.
int step_in_child(const qtest::TempDir &dir, const std::string &good, const std::string &damaged) {
  qtest::write_file(dir.file("s_0000.vtk"), good);
  qtest::write_file(dir.file("s_0001.vtk"), good);
  Ds_case_rec c;
  std::string err;
  if (read_dataset(&c, dir.file("s_0000.vtk"), "", &err) < 0) {
    printf("the series did not load: %s\n", err.c_str());
    return 1;
  }
  qtest::write_file(dir.file("s_0001.vtk"), damaged);
  std::string report;
  if (ds_step_load(&c, 1, &err) < 0) {
    report = "refused\n" + err;
    if (c.held_steps != std::vector<int>{0}) report += " (steps held changed)";
  } else {
    report = "loaded\n" + qtest::case_inconsistency(c);
  }
  std::string again;
  bool serves = ds_step_load(&c, 0, &again) == 0 && qtest::case_inconsistency(c).empty();
  for (size_t v = 0; serves && v < c.vars.size(); v++)
    if (c.vars[v].where != DS_AT_CASE && !ds_field_if(c.parts[0], (int)v, 0)) serves = false;
  printf("%s\nafter %s\n", report.c_str(), serves ? "serves step 0" : ("broken: " + again).c_str());
  return 0;
}

}  // namespace

// The same damage in a later file of a series, met only when its step is
// asked for after the series loaded: the step is refused with one message
// naming the file, or read to a consistent case; either way the case goes
// on serving the step it holds.
TEST(HostileDataFiles, DamagedSeriesStepsAreMetWhenAskedFor) {
  Rng rng(SEED + 1);
  int refused = 0, loaded = 0;
  for (int i = 0, vtk = 0; vtk < CASES / 4; i++) {
    Case c = draw_case(rng);
    if (c.fixture.find(".vtk") == std::string::npos) continue;
    vtk++;
    const Fixture *f = nullptr;
    for (const Fixture &x : Fixtures)
      if (c.fixture == x.name) f = &x;
    SCOPED_TRACE("case " + std::to_string(i) + ": " + c.fixture + ", " + Mutation_names[c.mutation] + " " + c.what);
    qtest::TempDir dir("hostileseries");
    qtest::ForkedChild child([&] { return step_in_child(dir, f->text, c.text); });
    int status = child.wait(CHILD_MS);
    ASSERT_EQ(status, 0) << (status < 0 ? "still reading" : "the read ended abnormally") << "\n"
                         << child.out() << child.err();
    std::string out = child.out();
    size_t after = out.rfind("\nafter ");
    ASSERT_NE(after, std::string::npos) << out;
    EXPECT_EQ(out.substr(after + 7), "serves step 0\n");
    std::string outcome = out.substr(0, out.find('\n'));
    std::string said = out.substr(outcome.size() + 1, after - outcome.size() - 1);
    if (outcome == "refused") {
      refused++;
      EXPECT_EQ(said.find(dir.file("s_0001.vtk") + ": "), 0u) << said;
      EXPECT_EQ(said.find('\n'), std::string::npos) << "one line: " << said;
      if (!c.must_say.empty()) {
        EXPECT_NE(said.find(c.must_say), std::string::npos) << said;
      }
    } else {
      ASSERT_EQ(outcome, "loaded") << out;
      loaded++;
      EXPECT_FALSE(c.must_refuse) << "loaded";
      EXPECT_EQ(said, "");
    }
  }
  EXPECT_GT(refused, 0);
  EXPECT_GT(loaded, 0);
}

TEST(HostileDataFiles, StructuralDamageFromAFixedSeed) {
  qtest::TempDir dir("hostilefiles");
  // Undamaged, every fixture loads.
  for (const Fixture &f : Fixtures) {
    std::string path = dir.file(f.name), err;
    qtest::write_file(path, f.text);
    Ds_case_rec c;
    ASSERT_EQ(read_dataset(&c, path, "", &err), 0) << err;
    EXPECT_EQ(qtest::case_inconsistency(c), "") << f.name;
  }
  Rng rng(SEED);
  int drawn[MUTATION_COUNT] = {0}, refused = 0, loaded = 0;
  for (int i = 0; i < CASES; i++) {
    Case c = draw_case(rng);
    drawn[c.mutation]++;
    SCOPED_TRACE("case " + std::to_string(i) + ": " + c.fixture + ", " + Mutation_names[c.mutation] + " " + c.what +
                 "\n" + c.text);
    std::string path = dir.file(c.fixture);
    qtest::write_file(path, c.text);
    qtest::ForkedChild child([&path] { return read_in_child(path); });
    int status = child.wait(CHILD_MS);
    ASSERT_EQ(status, 0) << (status < 0 ? "still reading" : "the read ended abnormally") << "\n" << child.err();
    std::string out = child.out();
    size_t growth_at = out.rfind("\ngrowth ");
    ASSERT_NE(growth_at, std::string::npos) << out;
    long growth = atol(out.c_str() + growth_at + 8);
    EXPECT_LT(growth, GROWTH_LIMIT_KB) << "kB of resident memory added by the read";
    std::string outcome = out.substr(0, out.find('\n'));
    std::string said = out.substr(outcome.size() + 1, growth_at - outcome.size() - 1);
    if (outcome == "refused") {
      refused++;
      EXPECT_EQ(said.find(path + ": "), 0u) << said;
      EXPECT_EQ(said.find('\n'), std::string::npos) << "one line: " << said;
      EXPECT_EQ(said.find("not enough memory"), std::string::npos) << said;
      if (!c.must_say.empty()) {
        EXPECT_NE(said.find(c.must_say), std::string::npos) << said;
      }
    } else {
      ASSERT_EQ(outcome, "loaded") << out;
      loaded++;
      EXPECT_FALSE(c.must_refuse) << "loaded";
      EXPECT_EQ(said, "");
    }
  }
  // The seed reaches every mutation, and both outcomes.
  for (int m = 0; m < MUTATION_COUNT; m++) EXPECT_GE(drawn[m], 30) << Mutation_names[m];
  EXPECT_GT(refused, 0);
  EXPECT_GT(loaded, 0);
}
