// PLOT3D reader: a grid file (one or several zones, 1-D to 3-D, with or
// without iblank) and its Q solution file, stored as ASCII, C binary or
// Fortran unformatted records, either byte order, single or double
// precision.
//
// The files do not say how they are stored, so the reader tries the layouts
// the settings leave open against the whole file before reading any value:
// header counts, every Fortran record's two length markers, and the file
// size must all agree. The first layout that fits is read; when none does,
// the failure of the layout that got furthest into the file is reported.
// Values then go from the file into the part's arrays in one read per array.
//
// Layout of a grid: [zone count] then each zone's I [J [K]] (one Fortran
// record for the count, one for all dimensions), then per zone x, y, z (as
// many as the dimensions) and the iblank ints, one record per zone. A Q
// file has the same header, then per zone a record of Mach, alpha,
// Reynolds number and time, and a record of density, momentum (one array
// per dimension) and energy. A numbered series of Q files beside one grid
// (flow_0000.q, flow_0001.q, ...) is one case of one step per file, its
// time the Q header's.
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "readers/file_in.h"
#include "readers/readers.h"

const P3d_settings P3d_auto = {-1, -1, -1, -1};
bool P3d_swap_first = false;
int P3d_grid_prec = 0;
int P3d_qr_prec = 0;

namespace {

enum { P3D_ASCII = 0, P3D_C = 1, P3D_FORTRAN = 2 };
const int64_t P3D_MAX_ZONES = 1000000;  // far beyond any real grid: a larger count is damage

struct P3d_layout {
  int read_as = P3D_C;
  bool swap = false;   // binary: the file's byte order is not the host's
  bool multi = false;
  int dims = 3;
  bool iblank = false;
  int prec = 4;        // binary: bytes per real
  std::vector<std::array<int, 3>> zones;  // nodes along I, J, K (1 beyond dims)
  std::vector<int64_t> zone_at;           // binary: offset of each zone's values (its record marker)
  int64_t header_tokens = 0;              // ASCII: tokens before the first zone's values
  int64_t trailing = 0;                   // bytes (ASCII: numbers) after the last zone, not read
};

const char *read_as_name(int r) {
  static const char *names[] = {"ASCII", "C binary", "Fortran unformatted"};
  return names[r];
}

std::string describe(const P3d_layout &L) {
  char s[160];
  snprintf(s, sizeof s, "%s%s, %s, %d-D, %s%s", read_as_name(L.read_as),
           L.read_as == P3D_ASCII ? "" : (L.swap != !host_little_endian() ? " big-endian" : " little-endian"),
           L.multi ? "multi-zone" : "single zone", L.dims,
           L.read_as == P3D_ASCII ? "" : (L.prec == 8 ? "double precision" : "single precision"),
           L.iblank ? ", iblanked" : "");
  return s;
}

// A layout that does not fit: why, and how far into the file it got.
struct Misfit {
  std::string why;
  int64_t progress = -1;
};

int64_t zone_nodes(const std::array<int, 3> &z) { return (int64_t)z[0] * z[1] * z[2]; }

// Zone dimensions read as ints; bounded by what the file could hold.
bool check_zone_dims(const int64_t *d, int dims, int zone, int64_t file_size, int64_t bytes_per_node,
                     std::array<int, 3> *out, std::string *why) {
  int64_t n = 1;
  for (int a = 0; a < 3; a++) {
    int64_t v = a < dims ? d[a] : 1;
    if (v < 1 || v > INT_MAX) {
      *why = "zone " + std::to_string(zone + 1) + " has dimension " + std::to_string(v) +
             (v < 1 ? ", below 1" : ", absurdly large");
      return false;
    }
    (*out)[a] = (int)v;
    // n is at most INT_MAX before the product, v too: no overflow.
    n *= v;
    if (n > file_size / bytes_per_node + 1 || n > INT_MAX) {
      *why = "zone " + std::to_string(zone + 1) + " dimensions call for more values than the file holds";
      return false;
    }
  }
  return true;
}

// Reads 4-byte ints at an offset for probing.
bool probe_ints(const File_in &in, int64_t off, bool swap, int n, int64_t *out) {
  std::vector<int32_t> v(n);
  if (!in.probe(off, v.data(), 4 * (size_t)n)) return false;
  if (swap) swap_bytes(v.data(), n, 4);
  for (int i = 0; i < n; i++) out[i] = v[i];
  return true;
}

// Walks a binary file in the layout L. grid_zones: for a Q file the grid's
// zones, which its header must repeat. Fills L's zones and offsets.
bool fit_binary(const File_in &in, P3d_layout *L, bool q, const std::vector<std::array<int, 3>> *grid_zones,
                bool trailing_ok, Misfit *m) {
  int64_t off = 0, size = in.size();
  bool fortran = L->read_as == P3D_FORTRAN;
  auto fail = [m, &off](const std::string &why) {
    m->why = why;
    m->progress = off;
    return false;
  };
  // One record's values at off: checks its markers and steps over it.
  auto record = [&](int64_t len, const char *what) {
    if (!fortran) {
      if (len > size - off)
        return fail(std::string("truncated: ") + what + " needs " + std::to_string(len) + " bytes at byte " +
                    std::to_string(off) + "; the file has " + std::to_string(size - off) + " left");
      off += len;
      return true;
    }
    int64_t head, tail;
    if (!probe_ints(in, off, L->swap, 1, &head))
      return fail(std::string("truncated: the file ends where the record of ") + what + " should start");
    if (head != len)
      return fail(std::string("the record of ") + what + " at byte " + std::to_string(off) + " is " +
                  std::to_string(head) + " bytes long; " + std::to_string(len) + " were expected");
    if (len > size - off - 8)
      return fail(std::string("truncated: the record of ") + what + " at byte " + std::to_string(off) +
                  " runs past the end of the file");
    if (!probe_ints(in, off + 4 + len, L->swap, 1, &tail) || tail != head)
      return fail(std::string("Fortran record marker mismatch: the record of ") + what + " at byte " +
                  std::to_string(off) + " starts with length " + std::to_string(head) + " but ends with " +
                  std::to_string(tail));
    off += len + 8;
    return true;
  };
  int64_t nz = 1;
  int64_t data_off = fortran ? 4 : 0;
  if (L->multi) {
    if (!probe_ints(in, data_off, L->swap, 1, &nz)) return fail("truncated: no zone count");
    if (nz < 1 || nz > std::min<int64_t>(size / 8, P3D_MAX_ZONES))
      return fail("the zone count " + std::to_string(nz) + " is out of range");
    if (!record(4, "the zone count")) return false;
  }
  int64_t header_len = nz * L->dims * 4;
  if (header_len > size - off) return fail("truncated: the zone dimensions run past the end of the file");
  std::vector<int64_t> d(nz * L->dims);
  if (!probe_ints(in, off + (fortran ? 4 : 0), L->swap, (int)(nz * L->dims), d.data()))
    return fail("truncated: the file ends in the zone dimensions");
  if (!record(header_len, "the zone dimensions")) return false;
  int64_t per_node = q ? (L->dims + 2) * L->prec : L->dims * L->prec + (L->iblank ? 4 : 0);
  L->zones.resize(nz);
  L->zone_at.resize(nz);
  for (int64_t z = 0; z < nz; z++) {
    if (!check_zone_dims(&d[z * L->dims], L->dims, (int)z, size, per_node, &L->zones[z], &m->why)) {
      m->progress = off;
      return false;
    }
    if (grid_zones && (z >= (int64_t)grid_zones->size() || (*grid_zones)[z] != L->zones[z]))
      return fail("zone " + std::to_string(z + 1) + " dimensions differ from the grid's");
  }
  if (grid_zones && nz != (int64_t)grid_zones->size())
    return fail("it has " + std::to_string(nz) + " zones; the grid has " + std::to_string(grid_zones->size()));
  for (int64_t z = 0; z < nz; z++) {
    std::string zone = "zone " + std::to_string(z + 1);
    L->zone_at[z] = off;
    if (q && !record(4 * L->prec, (zone + " free-stream values").c_str())) return false;
    if (!record(zone_nodes(L->zones[z]) * per_node, (zone + (q ? " solution" : " coordinates")).c_str()))
      return false;
  }
  // Bytes after the last zone: taken only when fewer than that zone's own,
  // so that a file cut short or damaged is not read as a smaller layout.
  int64_t last_zone = zone_nodes(L->zones[nz - 1]) * per_node;
  if (off != size && !(trailing_ok && size - off < last_zone))
    return fail("the file holds " + std::to_string(size) + " bytes; its " + std::to_string(nz) +
                " zones account for " + std::to_string(off));
  L->trailing = size - off;
  return true;
}

// ASCII: the header's ints and the total token count must agree.
bool fit_ascii(File_in &in, int64_t tokens, P3d_layout *L, bool q,
               const std::vector<std::array<int, 3>> *grid_zones, bool trailing_ok, Misfit *m) {
  in.seek(0);
  int64_t read = 0;
  auto next_int = [&](int64_t *v) {
    std::string_view tok;
    read++;
    return in.next_token(&tok) && parse_int(tok, v);
  };
  auto fail = [m, &read](const std::string &why) {
    m->why = why;
    m->progress = read;
    return false;
  };
  int64_t nz = 1;
  if (L->multi && (!next_int(&nz) || nz < 1 || nz > std::min<int64_t>(tokens, P3D_MAX_ZONES)))
    return fail("the zone count is not a count");
  if (nz * L->dims > tokens) return fail("the zone dimensions run past the end of the file");
  std::vector<int64_t> d(nz * L->dims);
  for (auto &v : d)
    if (!next_int(&v)) return fail("a zone dimension is not an integer");
  int64_t per_node = q ? L->dims + 2 : L->dims + (L->iblank ? 1 : 0);
  L->zones.resize(nz);
  int64_t expected = read;
  for (int64_t z = 0; z < nz; z++) {
    // Two bytes per token at least: a bound on the nodes a zone can have.
    if (!check_zone_dims(&d[z * L->dims], L->dims, (int)z, in.size() / 2 + 1, per_node, &L->zones[z], &m->why))
      return m->progress = read, false;
    if (grid_zones && (z >= (int64_t)grid_zones->size() || (*grid_zones)[z] != L->zones[z]))
      return fail("zone " + std::to_string(z + 1) + " dimensions differ from the grid's");
    expected += (q ? 4 : 0) + zone_nodes(L->zones[z]) * per_node;
  }
  if (grid_zones && nz != (int64_t)grid_zones->size())
    return fail("it has " + std::to_string(nz) + " zones; the grid has " + std::to_string(grid_zones->size()));
  L->header_tokens = read;
  int64_t last_zone = zone_nodes(L->zones[nz - 1]) * per_node;
  if (expected != tokens && !(trailing_ok && expected < tokens && tokens - expected < last_zone))
    return fail("the file holds " + std::to_string(tokens) + " numbers; its header calls for " +
                std::to_string(expected) + (expected > tokens ? " (truncated)" : ""));
  L->trailing = tokens - expected;
  return true;
}

bool looks_like_text(const File_in &in) {
  unsigned char head[512];
  size_t n = (size_t)std::min<int64_t>(in.size(), sizeof head);
  if (n == 0 || !in.probe(0, head, n)) return false;
  for (size_t i = 0; i < n; i++)
    if (!(isprint(head[i]) || isspace(head[i]))) return false;
  return true;
}

// A Fortran file starts with a record: a small length, repeated after it.
// The byte orders to try, likelier first.
std::vector<bool> fortran_swaps(const File_in &in, bool *likely) {
  std::vector<bool> swaps;
  for (bool swap : {false, true}) {
    int64_t head, tail;
    if (probe_ints(in, 0, swap, 1, &head) && head >= 4 && head <= in.size() - 8 &&
        probe_ints(in, 4 + head, swap, 1, &tail) && tail == head)
      swaps.push_back(swap);
  }
  *likely = !swaps.empty();
  for (bool swap : {false, true})
    if (std::find(swaps.begin(), swaps.end(), swap) == swaps.end()) swaps.push_back(swap);
  return swaps;
}

// The layouts to try for a file, likelier first, within the settings. For
// a Q file, base is the grid's layout: only precision is left open.
// flavours: the storages in the order tried.
std::vector<P3d_layout> layouts_to_try(const File_in &in, const P3d_settings &s, const P3d_layout *base, bool text,
                                       std::vector<int> *flavours) {
  bool q = base != nullptr;
  flavours->clear();
  if (q) {
    flavours->push_back(base->read_as);
  } else if (s.read_as >= 0) {
    flavours->push_back(s.read_as);
  } else if (text) {
    flavours->push_back(P3D_ASCII);
  } else {
    bool fortran_likely;
    fortran_swaps(in, &fortran_likely);
    *flavours = fortran_likely ? std::vector<int>{P3D_FORTRAN, P3D_C} : std::vector<int>{P3D_C, P3D_FORTRAN};
  }
  std::vector<P3d_layout> tries;
  for (int flavour : *flavours) {
    std::vector<bool> swaps{false};
    if (flavour == P3D_FORTRAN) {
      bool likely;
      swaps = fortran_swaps(in, &likely);
    } else if (flavour == P3D_C) {
      // A C binary file has no markers to tell its byte order; the
      // client's byte-swap setting decides which order is tried first.
      swaps = {P3d_swap_first, !P3d_swap_first};
    }
    if (q) swaps = {base->swap};
    for (bool swap : swaps)
      for (int multi : {1, 0}) {
        if (q ? multi != (int)base->multi : s.multi >= 0 && multi != s.multi) continue;
        for (int dims : {3, 2, 1}) {
          if (q ? dims != base->dims : s.dims >= 0 && dims != s.dims) continue;
          for (int iblank : {0, 1}) {
            if (q ? iblank != 0 : s.iblanked >= 0 && iblank != s.iblanked) continue;
            const int fixed = q ? P3d_qr_prec : P3d_grid_prec;
            for (int prec : {4, 8}) {
              if (flavour == P3D_ASCII && prec == 8) continue;
              if (flavour != P3D_ASCII && fixed && prec != fixed) continue;
              P3d_layout L;
              L.read_as = flavour;
              L.swap = swap;
              L.multi = multi;
              L.dims = dims;
              L.iblank = iblank;
              L.prec = prec;
              tries.push_back(L);
            }
          }
        }
      }
  }
  return tries;
}

// How the layout read differs from the format chosen (the settings' fields
// given and, for binary files, the byte order of the swap setting): "" when
// it does not.
std::string differences(const P3d_layout &L, const P3d_settings &s) {
  std::string out;
  auto add = [&out](const char *what, const std::string &is, const std::string &chosen) {
    out += std::string(out.empty() ? "" : ", ") + what + " " + is + ", not " + chosen;
  };
  auto order = [](bool swap) { return swap != !host_little_endian() ? "big-endian" : "little-endian"; };
  if (s.read_as >= 0 && s.read_as != L.read_as) add("storage", read_as_name(L.read_as), read_as_name(s.read_as));
  if (L.read_as != P3D_ASCII && L.swap != P3d_swap_first) add("byte order", order(L.swap), order(P3d_swap_first));
  if (s.multi >= 0 && s.multi != (int)L.multi)
    add("zones", L.multi ? "multi-zone" : "single zone", s.multi ? "multi-zone" : "single zone");
  if (s.dims >= 0 && s.dims != L.dims) add("dimensions", std::to_string(L.dims) + "-D", std::to_string(s.dims) + "-D");
  if (s.iblanked >= 0 && s.iblanked != (int)L.iblank)
    add("iblank", L.iblank ? "iblanked" : "no iblank", s.iblanked ? "iblanked" : "no iblank");
  return out;
}

// Finds the layout of a file. For a Q file, base is the grid's layout: only
// precision is left open. A layout of the settings that fits the file whole
// is taken first, then one that leaves bytes after its last zone; for a
// grid, then, a layout of any settings, the same way. What the file needs
// said (bytes left unread, a format other than the one chosen) goes to
// notes. 0, or -1 with the furthest misfit within the settings reported.
int find_layout(File_in &in, const P3d_settings &s, const P3d_layout *base, P3d_layout *out,
                std::vector<std::string> *notes = nullptr) {
  bool q = base != nullptr;
  bool text = looks_like_text(in);
  int64_t tokens = 0;
  if (text) {
    std::string_view tok;
    while (in.next_token(&tok)) tokens++;
  }
  std::vector<int> flavours, any_flavours;
  std::vector<P3d_layout> chosen = layouts_to_try(in, s, base, text, &flavours), any;
  bool settings_given = s.iblanked >= 0 || s.multi >= 0 || s.read_as >= 0 || s.dims >= 0;
  if (!q && settings_given) any = layouts_to_try(in, P3d_auto, nullptr, text, &any_flavours);
  Misfit best;
  std::string best_layout;
  const std::vector<std::array<int, 3>> *gz = q ? &base->zones : nullptr;
  const bool all_given = s.iblanked >= 0 && s.multi >= 0 && s.read_as >= 0 && s.dims >= 0;
  for (const std::vector<P3d_layout> *tries : {&chosen, &any})
    for (bool trailing : {false, true})
      for (P3d_layout L : *tries) {
        // Bytes left after the zones are taken where the layout is sure:
        // Fortran records, a solution's zones (the grid's), or a storage
        // the user chose whole. A guessed layout of a file without markers
        // would otherwise read any file cut short as a smaller one.
        bool trailing_ok =
            trailing && (L.read_as == P3D_FORTRAN || q || (tries == &chosen && all_given));
        if (trailing && !trailing_ok) continue;
        Misfit m;
        bool fits = L.read_as == P3D_ASCII ? fit_ascii(in, tokens, &L, q, gz, trailing_ok, &m)
                                           : fit_binary(in, &L, q, gz, trailing_ok, &m);
        if (fits) {
          *out = L;
          if (!notes) return 0;
          std::string diff = q ? "" : differences(L, s);
          if (!diff.empty()) notes->push_back(in.path() + ": read as " + describe(L) + ": " + diff + " as chosen");
          if (L.trailing > 0)
            notes->push_back(in.path() + ": " + std::to_string(L.trailing) +
                             (L.read_as == P3D_ASCII ? " numbers" : " bytes") + " after the last zone are not read");
          return 0;
        }
        // The failure worth telling is that of the likeliest storage.
        if (tries == &chosen && !trailing && L.read_as == flavours[0] && m.progress > best.progress) {
          best = m;
          best_layout = describe(L);
        }
      }
  if (chosen.empty()) return in.fail("no layout fits the settings given");
  return in.fail("%s (read as %s)", best.why.c_str(), best_layout.c_str());
}

// Values of zone z in the file's form.
Value_form form_of(const P3d_layout &L) {
  return {L.read_as == P3D_ASCII, L.prec == 8 ? NUM_F64 : NUM_F32, L.swap};
}

// Steps over a Fortran record's leading marker, or checks its trailing one.
int record_mark(File_in &in, const P3d_layout &L) {
  if (L.read_as != P3D_FORTRAN) return 0;
  int32_t mark;
  return in.read(&mark, 4);
}

// ASCII: steps over the header's numbers to the first zone's values.
void skip_text_header(File_in &in, const P3d_layout &L) {
  if (L.read_as != P3D_ASCII) return;
  in.seek(0);
  std::string_view tok;
  for (int64_t i = 0; i < L.header_tokens; i++) in.next_token(&tok);
}

int read_grid(File_in &in, const P3d_layout &L, Ds_case_rec *c) {
  skip_text_header(in, L);
  Value_form f = form_of(L);
  for (size_t z = 0; z < L.zones.size(); z++) {
    Ds_part_rec p;
    p.number = (int)z + 1;
    p.name = ds_unique_part_name(*c, "Zone " + std::to_string(z + 1));
    p.structured = 1;
    for (int a = 0; a < 3; a++) p.ijk[a] = L.zones[z][a];
    size_t n = zone_nodes(L.zones[z]);
    Ds_coords *axes[3] = {&p.x, &p.y, &p.z};
    Ds_floats *xyz[3] = {&p.x.edit(), &p.y.edit(), &p.z.edit()};
    if (L.read_as != P3D_ASCII && in.seek(L.zone_at[z]) < 0) return -1;
    if (record_mark(in, L) < 0) return -1;
    // Each coordinate is looked over as it is read (finite, within the
    // views' limit, its least and greatest), and the look is kept with the
    // part for the case's checks and extents.
    Ds_float_scan scans[3];
    File_in::Seen_floats seen[3];
    float *to[3];
    for (int a = 0; a < 3; a++) {
      if (a < L.dims) {
        ds_grow_unfilled(xyz[a], n);  // the file gives every value
        Ds_float_scan *s = &scans[a];
        seen[a] = [s](const float *run, size_t k) { ds_scan_floats(run, k, s); };
      } else {
        xyz[a]->resize(n);  // zero beyond the file's dimensions
        ds_scan_floats(xyz[a]->data(), n, &scans[a]);
      }
      to[a] = xyz[a]->data();
    }
    if (L.read_as == P3D_ASCII) {
      for (int a = 0; a < L.dims; a++)
        if (in.read_floats(f, n, to[a], seen[a]) < 0) return -1;
    } else {
      // The coordinates follow each other in the zone's record.
      int64_t at[3];
      for (int a = 0; a < L.dims; a++) at[a] = in.tell() + (int64_t)a * (int64_t)n * L.prec;
      if (in.read_float_arrays(f, n, L.dims, at, to, seen) < 0) return -1;
    }
    // A point that cannot be drawn would blank the view of every case: the
    // first, and of its coordinates the first that is not finite.
    int64_t bad = -1;
    int bad_axis = 0;
    for (int a = 0; a < L.dims; a++) {
      int64_t i = scans[a].first_non_finite;
      if (i >= 0 && (bad < 0 || i < bad)) bad = i, bad_axis = a;
    }
    if (bad >= 0) {
      const std::array<int, 3> &d = L.zones[z];
      return in.fail("zone %zu: the point at I %lld, J %lld, K %lld has a coordinate that is not a finite number (%c = %g)",
                     z + 1, (long long)(bad % d[0] + 1), (long long)(bad / d[0] % d[1] + 1),
                     (long long)(bad / ((int64_t)d[0] * d[1]) + 1), 'x' + bad_axis, (*xyz[bad_axis])[bad]);
    }
    if (L.iblank) {
      ds_grow_unfilled(&p.iblank, n);
      Value_form fi = {f.text, NUM_I32, f.swap};
      if (in.read_ints(fi, n, p.iblank.data()) < 0) return -1;
    }
    if (record_mark(in, L) < 0) return -1;
    for (int a = 0; a < 3; a++) axes[a]->keep_scan(scans[a]);
    c->parts.push_back(std::move(p));
  }
  return 0;
}

// A binary Q file kept open for the values read later, one read at a time.
struct Q_source {
  std::mutex lock;
  File_in in;
  std::string err;
};

// A file cut or changed since its read: the values asked for are NaN, and
// why goes to stderr.
void unreadable(const Q_source &source, float *out, size_t count) {
  fprintf(stderr, "%s\n", source.err.c_str());
  std::fill(out, out + count, NAN);
}

// The values of the k listed items (any order, repeats allowed) of an array
// of comps components of n values each from offset at, as the whole array
// is read (component c of item j at out[c * k + j]; those the file has not,
// up to out_comps, zero), without reading it whole or keeping it: windows of
// at most Window_bytes, each from a listed item's value to the furthest one
// it reaches, those that hold none of the items never read.
const size_t Window_bytes = 1 << 20;
void read_listed(Q_source &source, const Value_form &f, int64_t at, size_t n, int comps, int out_comps,
                 const int *items, size_t k, float *out) {
  std::fill(out + (size_t)comps * k, out + (size_t)out_comps * k, 0.0f);
  if (k == 0) return;
  // A run of consecutive items (a page, a block of a range) is read straight
  // into out, component by component, with no list of places to sort.
  bool run = items[0] >= 0 && (size_t)items[0] + k <= n;
  for (size_t j = 1; j < k && run; j++) run = items[j] == items[0] + (int)j;
  // Otherwise the items by place; one beyond the array has no value.
  std::vector<size_t> order;
  bool beyond = false;
  if (!run) {
    order.reserve(k);
    for (size_t j = 0; j < k; j++)
      if (items[j] >= 0 && (size_t)items[j] < n)
        order.push_back(j);
      else
        beyond = true;
    if (!std::is_sorted(items, items + k))
      std::sort(order.begin(), order.end(), [items](size_t a, size_t b) { return items[a] < items[b]; });
  }
  const int64_t prec = num_size(f.type);
  // A run of binary floats is read by the calling thread alone, beside
  // other threads making pages of the same file; a form the descriptor
  // cannot read alone, or a failed read, goes the locked way (which says why).
  // The file's size is checked once, with the first component's read.
  if (run) {
    bool read = true;
    for (int c = 0; c < comps && read; c++)
      read = source.in.read_floats_at_shared(f, at + ((int64_t)c * (int64_t)n + items[0]) * prec, k,
                                             out + (size_t)c * k, c == 0 ? at + (int64_t)n * comps * prec : 0);
    if (read) return;
  }
  const size_t window_values = Window_bytes / (size_t)prec;
  std::vector<float> window;
  std::lock_guard<std::mutex> hold(source.lock);
  source.err.clear();
  // count values of component c from item first on, into into.
  auto read_span = [&](int c, size_t first, size_t count, float *into) {
    return source.in.read_floats_at(f, at + ((int64_t)c * (int64_t)n + (int64_t)first) * prec, count,
                                    into) == 0;
  };
  // The whole array must still be there, as for its whole read.
  bool ok = source.in.check_holds(at, at + (int64_t)n * comps * prec) == 0;
  for (int c = 0; c < comps && ok; c++) {
    float *to = out + (size_t)c * k;
    if (run) {
      ok = read_span(c, (size_t)items[0], k, to);
      continue;
    }
    for (size_t a = 0; a < order.size() && ok;) {
      const size_t first = (size_t)items[order[a]];
      size_t b = a + 1;
      while (b < order.size() && (size_t)items[order[b]] - first < window_values) b++;
      const size_t count = (size_t)items[order[b - 1]] - first + 1;
      // Items listed one after another in place go straight to out.
      bool straight = count == b - a;
      for (size_t j = a; j < b && straight; j++)
        straight = order[j] == order[a] + (j - a) && (size_t)items[order[j]] == first + (j - a);
      float *into = to + order[a];
      if (!straight) {
        if (window.size() < count) window.resize(window_values);
        into = window.data();
      }
      ok = read_span(c, first, count, into);
      if (ok && !straight)
        for (size_t j = a; j < b; j++) to[order[j]] = window[(size_t)items[order[j]] - first];
      a = b;
    }
  }
  if (!ok) return unreadable(source, out, (size_t)out_comps * k);
  if (beyond)
    for (size_t j = 0; j < k; j++)
      if (items[j] < 0 || (size_t)items[j] >= n)
        for (int c = 0; c < out_comps; c++) out[(size_t)c * k + j] = NAN;
}

// The comps components of n values each from offset at of the source, made
// into an array of out_comps components (those the file has not are zero)
// when first read; the values of a few items are read alone when asked for
// (values_at). A file cut or changed since leaves them NaN, said on stderr.
Ds_values values_later(const std::shared_ptr<Q_source> &source, const Value_form &f, int64_t at,
                       size_t n, int comps, int out_comps) {
  auto fill = [source, f, at, n, comps, out_comps](Ds_floats *out) {
    if (comps == out_comps)
      ds_grow_unfilled(out, (size_t)out_comps * n);  // the file gives every value
    else
      out->resize((size_t)out_comps * n);  // zero beyond the file's dimensions
    // The components follow each other in the file, and are read side by side.
    int64_t from[3];
    float *to[3];
    const int64_t prec = num_size(f.type);
    for (int c = 0; c < comps; c++) {
      from[c] = at + (int64_t)c * (int64_t)n * prec;
      to[c] = out->data() + (size_t)c * n;
    }
    std::lock_guard<std::mutex> hold(source->lock);
    source->err.clear();
    if (source->in.read_float_arrays(f, n, comps, from, to, nullptr) < 0) {
      fprintf(stderr, "%s\n", source->err.c_str());
      out->clear();
    }
  };
  auto some = [source, f, at, n, comps, out_comps](const int *items, size_t k, float *out) {
    read_listed(*source, f, at, n, comps, out_comps, items, k, out);
  };
  return Ds_values::later((size_t)out_comps * n, fill, some);
}

int read_q(File_in &in, const P3d_layout &L, Ds_case_rec *c) {
  skip_text_header(in, L);
  // The free-stream Mach number is "FreeMach": "Mach" is the derived flow
  // quantity offered once the standard flow functions are extended.
  int density = ds_add_var(c, "Density", DS_SCALAR, DS_AT_NODES);
  int momentum = ds_add_var(c, "Momentum", DS_VECTOR, DS_AT_NODES);
  int energy = ds_add_var(c, "Energy", DS_SCALAR, DS_AT_NODES);
  static const char *const free_stream[4] = {"FreeMach", "Alpha", "Reynolds", "Time"};
  static const char *const about[7] = {"Q file density", "Q file momentum", "Q file energy",
                                       "Q file free-stream Mach number", "Q file angle of attack",
                                       "Q file Reynolds number", "Q file time"};
  int constant[4];
  for (int k = 0; k < 4; k++) constant[k] = ds_add_var(c, free_stream[k], DS_CONSTANT, DS_AT_CASE);
  int all[7] = {density, momentum, energy, constant[0], constant[1], constant[2], constant[3]};
  for (int k = 0; k < 7; k++) c->vars[all[k]].description = about[k];
  Value_form f = form_of(L);
  std::shared_ptr<Q_source> source;
  if (L.read_as != P3D_ASCII) {
    source = std::make_shared<Q_source>();
    if (source->in.open(in.path(), &source->err) < 0) return in.fail("%s", source->err.c_str());
  }
  for (size_t z = 0; z < L.zones.size(); z++) {
    Ds_part_rec &p = c->parts[z];
    size_t n = zone_nodes(L.zones[z]);
    float fs[4];
    if (L.read_as != P3D_ASCII && in.seek(L.zone_at[z]) < 0) return -1;
    if (record_mark(in, L) < 0 || in.read_floats(f, 4, fs) < 0 || record_mark(in, L) < 0) return -1;
    if (z == 0) {
      for (int k = 0; k < 4; k++) c->vars[constant[k]].constants.assign(1, fs[k]);
      c->times[0] = fs[3];
    }
    if (L.read_as != P3D_ASCII) {
      // The layout was checked whole against the file's size: the values
      // are read when a request first needs them.
      if (record_mark(in, L) < 0) return -1;
      const int64_t at = in.tell(), bytes = (int64_t)n * L.prec;
      ds_field(&p, density, 0)->data = values_later(source, f, at, n, 1, 1);
      ds_field(&p, momentum, 0)->data = values_later(source, f, at + bytes, n, L.dims, 3);
      ds_field(&p, energy, 0)->data = values_later(source, f, at + bytes * (1 + L.dims), n, 1, 1);
      continue;
    }
    Ds_floats &rho = ds_field(&p, density, 0)->data.rewrite();
    Ds_floats &mom = ds_field(&p, momentum, 0)->data.rewrite();
    Ds_floats &e = ds_field(&p, energy, 0)->data.rewrite();
    ds_grow_unfilled(&rho, n);
    ds_grow_unfilled(&e, n);
    if (L.dims == 3)
      ds_grow_unfilled(&mom, 3 * n);
    else
      mom.resize(3 * n);  // zero beyond the file's dimensions
    if (record_mark(in, L) < 0 || in.read_floats(f, n, rho.data()) < 0 ||
        in.read_floats(f, n * L.dims, mom.data()) < 0 || in.read_floats(f, n, e.data()) < 0 ||
        record_mark(in, L) < 0)
      return -1;
  }
  for (int v : all) ds_var_defined_at(&c->vars[v], 0);
  return 0;
}

// The free-stream values of a Q file's first zone (Mach, alpha, Reynolds
// number, time), read with the layout of the series' first Q file. A binary
// file's layout is checked whole first (its record markers and size, read
// without its values); a text file is only read as far as the values.
int read_q_head(File_in &in, const P3d_settings &s, const P3d_layout &grid, const P3d_layout &first, float fs[4]) {
  P3d_layout L = first;
  if (first.read_as != P3D_ASCII) {
    if (find_layout(in, s, &grid, &L) < 0 || in.seek(L.zone_at[0]) < 0) return -1;
  } else {
    skip_text_header(in, L);
  }
  return record_mark(in, L) < 0 || in.read_floats(form_of(L), 4, fs) < 0 ? -1 : 0;
}

// A grid zone without its coordinates: what a Q file of a series is read
// against.
struct Zone_outline {
  int number;
  std::string name;
  int ijk[3];
};

std::vector<Ds_part_rec> outline_parts(const std::vector<Zone_outline> &zones) {
  std::vector<Ds_part_rec> out(zones.size());
  for (size_t z = 0; z < zones.size(); z++) {
    out[z].number = zones[z].number;
    out[z].name = zones[z].name;
    out[z].structured = 1;
    std::copy(zones[z].ijk, zones[z].ijk + 3, out[z].ijk);
  }
  return out;
}

// A numbered series of Q files beside one grid: the first read whole, of
// every later one its free-stream values (its step's time and constants);
// the solution of a later step is read when ds_step_load first asks for it.
int read_q_series(Ds_case_rec *c, const std::string &name, const std::vector<std::pair<long, std::string>> &files,
                  const P3d_settings &settings, const P3d_layout &grid, std::string *err) {
  P3d_layout first;
  {
    File_in in;
    if (in.open(files[0].second, err) < 0 || find_layout(in, settings, &grid, &first, &c->notes) < 0 ||
        read_q(in, first, c) < 0)
      return -1;
  }
  c->files.push_back(files[0].second);
  std::vector<bool> timed(files.size(), true);
  std::vector<long> numbers;
  for (size_t s = 0; s < files.size(); s++) {
    numbers.push_back(files[s].first);
    if (s == 0) continue;
    File_in in;
    float fs[4];
    if (in.open(files[s].second, err) < 0 || read_q_head(in, settings, grid, first, fs) < 0) return -1;
    c->files.push_back(files[s].second);
    c->times.push_back(fs[3]);
    static const char *const free_stream[4] = {"FreeMach", "Alpha", "Reynolds", "Time"};
    for (int k = 0; k < 4; k++) {
      Ds_var_rec &v = c->vars[ds_find_var(*c, free_stream[k])];
      v.constants.resize(files.size());
      v.constants[s] = fs[k];
      ds_var_defined_at(&v, (int)s);
    }
  }
  series_times(name, timed, numbers, &c->times);
  for (Ds_var_rec &v : c->vars) {
    v.from_files = true;
    if (v.kind != DS_CONSTANT) {
      v.steps.resize(files.size());
      for (size_t s = 0; s < files.size(); s++) v.steps[s] = (int)s;
    }
  }
  std::vector<std::string> paths(c->files.end() - files.size(), c->files.end());
  std::vector<Zone_outline> outlines;
  for (const Ds_part_rec &p : c->parts) outlines.push_back({p.number, p.name, {p.ijk[0], p.ijk[1], p.ijk[2]}});
  c->read_step = [paths, outlines, settings, grid](int step, Ds_case_rec *one, std::string *why) {
    one->times.assign(1, 0);
    one->parts = outline_parts(outlines);
    one->source = paths[step];
    one->files.assign(1, paths[step]);
    File_in in;
    P3d_layout L;
    return in.open(paths[step], why) < 0 || find_layout(in, settings, &grid, &L) < 0 || read_q(in, L, one) < 0 ? -1 : 0;
  };
  c->held_steps.assign(1, 0);
  return 0;
}

// The grid's zones into c from zones read before from the same file with
// the same settings, their coordinates shared rather than read again; false
// (c left as it was) when they do not fit the file's layout or have changed
// since.
bool take_zones(const std::vector<Ds_part_rec> &read, const P3d_layout &L, Ds_case_rec *c) {
  if (read.size() != L.zones.size()) return false;
  for (size_t z = 0; z < read.size(); z++) {
    const Ds_part_rec &r = read[z];
    const size_t n = zone_nodes(L.zones[z]);
    bool fits = r.number == (int)z + 1 && r.structured && !r.cut && r.generation == 0 &&
                r.x.size() == n && r.y.size() == n && r.z.size() == n &&
                r.iblank.size() == (L.iblank ? n : 0);
    for (int a = 0; a < 3; a++) fits = fits && r.ijk[a] == L.zones[z][a];
    if (!fits) return false;
  }
  for (const Ds_part_rec &r : read) {
    Ds_part_rec p;
    p.number = r.number;
    p.name = r.name;
    p.structured = 1;
    std::copy(r.ijk, r.ijk + 3, p.ijk);
    p.iblank = r.iblank;
    p.x = r.x;
    p.y = r.y;
    p.z = r.z;
    c->parts.push_back(std::move(p));
  }
  return true;
}

int read_files(Ds_case_rec *out, const std::string &grid, const std::string &q, const P3d_settings &settings,
               const std::vector<Ds_part_rec> *zones_read, std::string *err) {
  Ds_case_rec c;
  c.times.assign(1, 0);
  P3d_layout grid_layout;
  {
    File_in in;
    if (in.open(grid, err) < 0 || find_layout(in, settings, nullptr, &grid_layout, &c.notes) < 0) return -1;
    if (!(zones_read && take_zones(*zones_read, grid_layout, &c)) && read_grid(in, grid_layout, &c) < 0)
      return -1;
  }
  c.files.push_back(grid);
  std::vector<std::pair<long, std::string>> q_files;
  if (!q.empty() && series_files(q, &q_files, err) < 0) return -1;
  if (q_files.size() > 1) {
    if (read_q_series(&c, q, q_files, settings, grid_layout, err) < 0) return -1;
  } else if (!q.empty()) {
    File_in in;
    P3d_layout q_layout;
    if (in.open(q, err) < 0 || find_layout(in, settings, &grid_layout, &q_layout, &c.notes) < 0 ||
        read_q(in, q_layout, &c) < 0)
      return -1;
    c.files.push_back(q);
    series_times(q, {true}, {q_files.empty() ? 0 : q_files[0].first}, &c.times);
  }
  c.source = grid;
  c.format = "PLOT3D";
  for (const std::string &note : c.notes) fprintf(stderr, "%s\n", note.c_str());
  *out = std::move(c);
  return 0;
}

}  // namespace

int p3d_read_case(Ds_case_rec *out, const std::string &grid, const std::string &q,
                  const P3d_settings &settings, std::string *err,
                  const std::vector<Ds_part_rec> *zones_read) {
  err->clear();
  try {
    return read_files(out, grid, q, settings, zones_read, err);
  } catch (const std::bad_alloc &) {
    *err = grid + ": not enough memory to hold the dataset";
    return -1;
  }
}

int p3d_judge(const std::string &grid, P3d_settings *out, std::string *err) {
  err->clear();
  try {
    File_in in;
    P3d_layout L;
    if (in.open(grid, err) < 0 || find_layout(in, P3d_auto, nullptr, &L) < 0) return -1;
    *out = {L.iblank ? 1 : 0, L.multi ? 1 : 0, L.read_as, L.dims};
    return 0;
  } catch (const std::bad_alloc &) {
    *err = grid + ": not enough memory to judge the grid";
    return -1;
  }
}
