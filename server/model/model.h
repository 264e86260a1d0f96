// The dataset model of the one case a stand-in server holds: its parts
// (unstructured element lists or structured IJK blocks), its variables and
// their values per part and time step, and the representations computed
// from each part. Readers (server/readers) fill a Ds_case_rec; compute
// (server/compute) derives representations from it; request handlers ask
// both and know the wire. Nothing here knows a request or a byte order.
//
// Node numbers inside the model are 0-based indexes into a part's own
// coordinate arrays. Arrays are held once: coordinates and values are
// component-major (all x, then all y, then all z), the layout in which both
// the files and the wire carry them.
#pragma once

#include <cstddef>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

// Storage of the model's bulk arrays. Blocks of several megabytes are
// aligned for huge pages and marked for them: reading a multi-million node
// grid is otherwise dominated by first-touch page faults on its arrays.
void *ds_big_alloc(size_t bytes);  // throws std::bad_alloc like operator new
void ds_big_free(void *p, size_t bytes);
// Marks block p of ds_big_alloc's, before it is first written, for small
// pages: for a scratch array made for one request and freed after it. The
// kernel zeroes a fresh huge page before handing it over, and a process
// gets fresh ones again once its freed blocks went back: some 30 ms for
// the 4 MB of a 1M-node array on the bench's machine, where small pages
// fault in within 2 ms.
void ds_big_small_pages(void *p, size_t bytes);
// Frees the blocks of huge pages a step dropped from the step cache left
// for the next step read (ds_step_load keeps them) and it did not take.
void ds_free_spares();
// What a growth that leaves its new elements unwritten hands the allocator
// for each of them (ds_grow_unfilled); it converts to a value only so that
// the vector's insert compiles, and is never assigned.
struct Ds_unfilled {
  template <class T>
  operator T() const { return T(); }
};
template <class T>
struct Ds_alloc {
  using value_type = T;
  Ds_alloc() = default;
  template <class U>
  Ds_alloc(const Ds_alloc<U> &) {}
  T *allocate(size_t n) {
    if (n > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
    return static_cast<T *>(ds_big_alloc(n * sizeof(T)));
  }
  void deallocate(T *p, size_t n) { ds_big_free(p, n * sizeof(T)); }
  template <class U, class... A>
  void construct(U *p, A &&...a) {
    ::new ((void *)p) U(std::forward<A>(a)...);
  }
  // A value left unwritten (ds_grow_unfilled).
  template <class U>
  void construct(U *, Ds_unfilled) {}
  template <class U>
  bool operator==(const Ds_alloc<U> &) const { return true; }
  template <class U>
  bool operator!=(const Ds_alloc<U> &) const { return false; }
};
using Ds_floats = std::vector<float, Ds_alloc<float>>;
using Ds_ints = std::vector<int, Ds_alloc<int>>;

// Grows v to n elements without zeroing the new ones, for a reader that
// fills all of them at once: zeroing a multi-million node array first costs
// as much as reading it. What it does not fill it must not leave to be read.
// The new elements come from a range of Ds_unfilled values, whose
// construction writes nothing: the growth is one allocation with no pass
// over the elements (a resize tests the leave-unfilled flag at each one, a
// pass as long as the read that follows).
struct Ds_unfilled_range {
  using iterator_category = std::forward_iterator_tag;
  using value_type = Ds_unfilled;
  using difference_type = std::ptrdiff_t;
  using pointer = const Ds_unfilled *;
  using reference = Ds_unfilled;
  size_t at;
  Ds_unfilled operator*() const { return {}; }
  Ds_unfilled_range &operator++() {
    ++at;
    return *this;
  }
  Ds_unfilled_range operator++(int) { return {at++}; }
  bool operator==(const Ds_unfilled_range &o) const { return at == o.at; }
  bool operator!=(const Ds_unfilled_range &o) const { return at != o.at; }
};
template <class V>
void ds_grow_unfilled(V *v, size_t n) {
  if (n <= v->size()) {
    v->resize(n);
    return;
  }
  v->insert(v->end(), Ds_unfilled_range{v->size()}, Ds_unfilled_range{n});
}

// What one pass over a float array found (ds_scan_floats): how many of its
// values are not finite or beyond DS_COORD_LIMIT, the first that is not
// finite, and the least and greatest (meaningful when beyond is 0).
struct Ds_float_scan {
  size_t n = 0;                  // values looked at
  int64_t beyond = 0;            // of them, those with !(|v| <= DS_COORD_LIMIT)
  int64_t first_non_finite = -1;  // the index of the first NaN or infinity
  float lo = INFINITY, hi = -INFINITY;
};
// Adds the run of n values v, following those s has seen, to s.
void ds_scan_floats(const float *v, size_t n, Ds_float_scan *s);

// The least and greatest of a quantity's finite values and how many there
// are (finite 0: none).
struct Ds_finite_range {
  float lo = 0.0f, hi = 0.0f;
  int64_t finite = 0;
};

// A float array of the model held once however many parts hold it: a
// coordinate of a part's nodes, or a variable's values on a part at a step.
// A part made from a whole block, or a copy of a part, shares its source's
// arrays instead of copying them (12 bytes a node for the coordinates, as
// much again for each vector). Reading never copies; the first change
// through a part that shares the array gives that part its own copy, so the
// other holders never see the change. A reference or pointer taken from
// edit() or rewrite() is this holder's own only until the holder is next
// copied: take it again after a copy, never write through an older one.
// Values not made yet: fill makes them, n of them, the first time they are
// read (a file variable's values read when a request first needs them, a
// computed variable's made again). fill must leave exactly n values; what
// it leaves short is made NaN.
struct Ds_later_floats {
  size_t n = 0;
  std::function<void(Ds_floats *out)> fill;
  // When given: the values of the k items listed (component c of item j at
  // out[c * k + j]) as fill would make them, without making them all. It
  // may be called from several threads at once.
  std::function<void(const int *items, size_t k, float *out)> some;
  // When given: the ranges of the values' quantities (each component, then
  // for three components their length), learnt when they were gone over
  // before they were made.
  std::vector<Ds_finite_range> ranges;
  std::once_flag once;
  std::atomic<bool> made{false};
};

class Ds_shared_floats {
 public:
  Ds_shared_floats() = default;
  Ds_shared_floats(Ds_floats &&v) : v_(std::make_shared<Ds_floats>(std::move(v))) {}
  Ds_shared_floats &operator=(Ds_floats &&v) {
    v_ = std::make_shared<Ds_floats>(std::move(v));
    later_.reset();
    return *this;
  }
  // n values made by fill when first read, once for every holder of them.
  // Their count is known at once; data(), begin(), operator[] and edit()
  // make them (from any thread: a second reader waits for the first).
  // some, when given, makes the values of a few items alone (values_at).
  static Ds_shared_floats later(size_t n, std::function<void(Ds_floats *out)> fill,
                                std::function<void(const int *items, size_t k, float *out)> some = nullptr);
  // Whether the values are still to be made.
  bool pending() const;
  // Values still to be made that can be made for a few items alone: those
  // of the k items listed into out (component c of item j at out[c * k +
  // j]) and true. False, out untouched, when there is no such way: read
  // data() instead.
  bool values_at(const int *items, size_t k, float *out) const;
  // Whether values_at gives values now: still to be made, with a way to
  // make a few items alone.
  bool offers_values_at() const;
  // Values still to be made: all of them made into out (resized to
  // size()) as a read would make them, without keeping them here, and
  // true; false, out untouched, when they are made already (read data()).
  // For a request that needs them whole once, where keeping them would
  // hold a whole array for the rest of the session. Not while another
  // thread may make them.
  bool made_into(Ds_floats *out) const;
  // Values still to be made whose quantities' ranges are known: those
  // ranges (see Ds_later_floats); null otherwise. know_ranges gives them,
  // before the values are shared with another thread.
  const std::vector<Ds_finite_range> *known_ranges() const {
    return pending() && !later_->ranges.empty() ? &later_->ranges : nullptr;
  }
  void know_ranges(std::vector<Ds_finite_range> r) {
    if (pending()) later_->ranges = std::move(r);
  }
  size_t size() const { return later_ ? later_->n : v_ ? v_->size() : 0; }
  bool empty() const { return size() == 0; }
  const float *data() const { return v_ ? made().data() : nullptr; }
  const float *begin() const { return data(); }
  const float *end() const { return data() + size(); }
  const float &operator[](size_t i) const { return made()[i]; }
  // The array to change, this holder's own.
  Ds_floats &edit() {
    if (!v_) {
      v_ = std::make_shared<Ds_floats>();
    } else {
      made();
      later_.reset();
      if (v_.use_count() > 1)
        v_ = std::make_shared<Ds_floats>(*v_);
      else
        forget_scan();  // changed in place
    }
    return *v_;
  }
  // The array to write anew, this holder's own: an array shared with other
  // holders is left to them instead of copied for values about to be
  // replaced. What it holds before the writer sizes it is unspecified.
  Ds_floats &rewrite() {
    if (!v_ || v_.use_count() > 1 || later_)
      v_ = std::make_shared<Ds_floats>();
    else
      forget_scan();
    later_.reset();
    return *v_;
  }
  void resize(size_t n) { edit().resize(n); }
  void push_back(float f) { edit().push_back(f); }
  void reserve(size_t n) { edit().reserve(n); }
  void clear() {
    v_.reset();
    later_.reset();
  }
  // The scan of the whole array a reader made as it filled it, kept with
  // the array for every holder of it until it is next changed: the checks
  // and extents of a case just read take it instead of a pass of their
  // own. Kept for an array of Scan_kept_from values or more held by this
  // holder alone (a pass over fewer costs less than keeping its scan).
  // scan() is null when the array held has none.
  static constexpr size_t Scan_kept_from = 1 << 16;
  void keep_scan(const Ds_float_scan &s);
  const Ds_float_scan *scan() const;
  template <class It>
  void assign(It first, It last) { rewrite().assign(first, last); }
  void assign(size_t n, float f) { rewrite().assign(n, f); }
  // Whether both hold the very same array (shared, not equal copies).
  bool shares(const Ds_shared_floats &o) const { return v_ && v_ == o.v_; }
  // The holders of the array this one holds (0: none held).
  long holders() const { return v_.use_count(); }
  bool operator==(const Ds_shared_floats &o) const {
    return v_ == o.v_ || std::equal(begin(), end(), o.begin(), o.end());
  }
  bool operator!=(const Ds_shared_floats &o) const { return !(*this == o); }
  bool operator==(const Ds_floats &o) const {
    return std::equal(begin(), end(), o.begin(), o.end());
  }

 private:
  const Ds_floats &made() const {
    if (later_ && !later_->made.load(std::memory_order_acquire)) make_now();
    return *v_;
  }
  void make_now() const;
  void forget_scan();
  std::shared_ptr<Ds_floats> v_;
  std::shared_ptr<Ds_later_floats> later_;  // null once made by this holder's edit or rewrite
};
using Ds_coords = Ds_shared_floats;
using Ds_values = Ds_shared_floats;

// Element types, in the order of their codes. Quadratic elements keep their
// own code, but only their corner nodes are stored: nothing downstream uses
// the mid-side nodes.
enum Ds_elem_type : unsigned char {
  DS_POINT,      // 1 node
  DS_BAR2,
  DS_BAR3,
  DS_TRIA3,
  DS_TRIA6,
  DS_QUAD4,
  DS_QUAD8,
  DS_TETRA4,
  DS_TETRA10,
  DS_PYRAMID5,
  DS_PYRAMID13,
  DS_PENTA6,     // wedge: nodes 0,1,2 the base, its normal toward 3,4,5
  DS_PENTA15,
  DS_HEXA8,
  DS_HEXA20,
  DS_NSIDED,     // polygon of five or more nodes
  DS_ELEM_TYPES
};

struct Ds_elem_type_rec {
  const char *name;  // as queries show it
  int file_nodes;    // nodes the element has in a file (0: any number, polygons)
  int corners;       // nodes the model keeps (0: any number)
  int dim;           // 0 point, 1 line, 2 surface, 3 volume
};
extern const Ds_elem_type_rec Ds_elem_types[DS_ELEM_TYPES];

enum Ds_var_kind {
  DS_SCALAR,
  DS_VECTOR,
  DS_TENSOR_SYM,       // xx yy zz xy yz xz
  DS_TENSOR,           // 3x3, row by row
  DS_COMPLEX_SCALAR,   // real, then imaginary
  DS_COMPLEX_VECTOR,   // real x y z, then imaginary x y z
  DS_CONSTANT,         // one value per case and step
};
enum Ds_var_where { DS_AT_NODES, DS_AT_ELEMENTS, DS_AT_CASE };

// Values held per node, element or case for one item of the kind.
int ds_var_components(Ds_var_kind kind);
const char *ds_var_kind_name(Ds_var_kind kind);

struct Ds_var_rec {
  std::string name;
  Ds_var_kind kind = DS_SCALAR;
  Ds_var_where where = DS_AT_NODES;
  int computed = 0;          // 0 read from the files, 1 made by the calculator, 2 derived by
                             // the server when asked (a complex variable's modulus or argument,
                             // the standard flow functions)
  int complex_of = -1;       // derived modulus or argument: id of its complex variable
  int complex_part = 0;      // 0 none, 1 modulus, 2 argument
  std::string description;   // one line describing it (the file's array name and what it is)
  bool from_files = false;   // a case read step by step reads its values again from the step's
                             // file; values of any other variable are never dropped
  std::vector<int> steps;        // steps the variable is defined at, rising
  std::vector<float> constants;  // constants: the value at each step of the case (0 where undefined)
};

// The values of one variable on one part at one step: components one after
// another, each with one value per node or element. Empty: not defined.
struct Ds_field_rec {
  Ds_values data;
};

// Element representations, coded as the client's element-representation
// attribute codes them.
enum Ds_rep_kind {
  DS_REP_3D_BORDER_2D_FULL = 0,  // border faces of volumes, surfaces and lines as they are
  DS_REP_BORDER = 1,             // border faces of volumes, boundary edges of surfaces
  DS_REP_FEATURE_ANGLE = 2,      // edges sharper than an angle, and boundary edges
  DS_REP_FULL = 3,               // every face of volumes once, surfaces and lines as they are
  DS_REP_NOT_LOADED = 4,         // nothing
  DS_REP_BOUNDING_BOX = 5,       // the twelve edges of the part's box
};

// A representation: elements given as lists of node numbers. It refers to
// the part's own nodes (no copy), except the bounding box, which has its
// eight nodes in x, y, z.
struct Ds_rep_rec {
  int kind;                  // Ds_rep_kind
  float angle;               // feature angle in degrees (feature_angle only)
  std::vector<float> x, y, z;  // own nodes; empty: the part's nodes
  Ds_ints offsets;           // element e is conn[offsets[e]] .. conn[offsets[e+1]-1]
  Ds_ints conn;              // 0-based node numbers
  int elements() const { return offsets.empty() ? 0 : (int)offsets.size() - 1; }
};

// Which cells of an iblanked block a part keeps. Any other value keeps
// all, as does a block without iblank.
enum Ds_domain {
  DS_DOMAIN_OUTSIDE = 0,  // cells with a blanked node
  DS_DOMAIN_INSIDE = 1,   // cells with no blanked node
  DS_DOMAIN_ALL = 2,
};

struct Ds_part_rec {
  int number = 0;           // 1.. in the order the reader made the parts
  std::string name;         // at most DS_PART_NAME_MAX characters, unique in the case
  int structured = 0;       // 1: an IJK block; element lists then empty
  int ijk[3] = {0, 0, 0};   // structured: nodes along I, J, K (1 for an unused direction)
  Ds_ints iblank;           // structured: one per node (0 = blanked); empty = none
  int cut = 0;              // structured: 1 when made from a range of a file's block: its
                            // cells are those its domain keeps, its border runs round the
                            // cells left out too, and its geometry goes to the client as
                            // elements (the queries still answer it as a block when it was
                            // made for the client from a block of the files)
  int domain = DS_DOMAIN_INSIDE;  // structured: the cells kept by iblank (Ds_domain)
  Ds_coords x, y, z;        // node coordinates, one per node each
  std::vector<unsigned char> elem_type;  // unstructured: Ds_elem_type per element
  Ds_ints elem_off;         // element count + 1 offsets into elem_conn
  Ds_ints elem_conn;        // corner nodes of each element
  std::vector<std::vector<Ds_field_rec>> values;  // [variable id][step]
  unsigned generation = 0;  // bumped whenever the part changes
  // Representations computed for this generation (server/compute owns them).
  std::vector<std::unique_ptr<Ds_rep_rec>> reps;
  unsigned reps_generation = 0;
  // The cell locator compute keeps for the part (compute/locate_cells.h),
  // built on first need; it goes with the part, and when the part changes.
  mutable std::shared_ptr<void> locator;
};

struct Ds_case_rec {
  std::string source;       // file (or series pattern) the case was read from
  std::string format;       // reader that read it: "legacy VTK", "PLOT3D"
  std::vector<std::string> files;  // files read: one per step for a series; grid then solution
  std::vector<Ds_part_rec> parts;
  std::vector<Ds_var_rec> vars;    // indexed by variable id
  std::vector<float> times;        // one per step; at least one once loaded
  // What the reader said of the files as it read them (cells skipped or
  // reduced to their corners, bytes left after the data, a storage other
  // than the one asked for): one line each, for the user.
  std::vector<std::string> notes;
  // A case read step by step: the reader's function that reads step s as a
  // one-step case (its parts and variables at step 0). Null when every
  // step's values were read at once.
  std::function<int(int step, Ds_case_rec *one, std::string *err)> read_step;
  int geometry_changes = 0;        // 1: the parts' geometry differs between steps
  int step_cache = 3;              // most steps whose values are held at once (1 at least)
  std::vector<int> held_steps;     // steps whose values are held, least recently used first;
                                   // empty when read_step is null (every step is held)
  // A case whose geometry changes: parts are those of step geometry_step
  // (with that step's values); every other held step keeps its own parts,
  // geometry and values, here until it is made current or dropped.
  int geometry_step = 0;
  std::map<int, std::vector<Ds_part_rec>> step_parts;
  // The part names in use, kept by ds_unique_part_name so that naming n
  // parts costs O(n). Parts are only appended and never renamed; the index
  // catches up with parts appended since the last call and starts again
  // when parts shrank.
  struct Name_index {
    std::unordered_set<std::string> names;          // names of parts[0 .. upto-1]
    std::unordered_map<std::string, int> suffix;    // cut wanted name: last suffix number given
    size_t upto = 0;                                // parts indexed
  };
  mutable Name_index name_index;
};

enum { DS_PART_NAME_MAX = 49 };

int ds_node_count(const Ds_part_rec &p);
// Elements of an unstructured part, cells of a structured one (of a cut
// block, those its domain keeps).
int ds_elem_count(const Ds_part_rec &p);
// Structured: the corners of cell c (cells numbered I fastest over the
// directions with more than one node) in the order of the element the cell
// is: hexahedron, quadrilateral, bar or the one point; their count.
int ds_cell_corners(const Ds_part_rec &p, int c, int out[8]);
// Structured: whether the part's domain keeps a cell with these corners.
bool ds_cell_kept(const Ds_part_rec &p, const int *corners, int n);
// A cut block: the numbers of the cells its domain keeps, rising; empty
// when it drops none.
void ds_kept_cells(const Ds_part_rec &p, std::vector<int> *cells);
// Structured: whether cells are dropped for the domain (iblank given and
// the domain inside or outside).
bool ds_domain_drops(const Ds_part_rec &p);
// Directions of a structured block with more than one node: 0 to 3.
int ds_block_dims(const Ds_part_rec &p);
// Element counts by type (structured cells count as hexahedra,
// quadrilaterals, bars or one point by the block's dimension).
void ds_elem_counts(const Ds_part_rec &p, int64_t counts[DS_ELEM_TYPES]);
// xmin, xmax, ymin, ymax, zmin, zmax of the part's nodes; zeros without nodes.
void ds_extents(const Ds_part_rec &p, float ext[6]);

// The name wanted, cut to DS_PART_NAME_MAX characters and made unique among
// the case's parts by a " (2)", " (3)", ... suffix.
std::string ds_unique_part_name(const Ds_case_rec &c, const std::string &wanted);
// Id of the variable with this name, kind and place, added when new; -1
// when the name is taken by a variable of another kind or place.
int ds_add_var(Ds_case_rec *c, const std::string &name, Ds_var_kind kind, Ds_var_where where);
int ds_find_var(const Ds_case_rec &c, const std::string &name);
// The field of a variable on a part at a step, made (empty) when absent.
Ds_field_rec *ds_field(Ds_part_rec *p, int var, int step);
// The field when it holds values, else null.
const Ds_field_rec *ds_field_if(const Ds_part_rec &p, int var, int step);
// Records that the variable has values at the step.
void ds_var_defined_at(Ds_var_rec *v, int step);

// Makes the values of step s present: a case read step by step reads the
// step's file when the step is not held, dropping the least recently used
// held step beyond step_cache (the geometry follows the step when it
// changes between steps). 0, or -1 with err when s is no step of the case
// or its file cannot be read; the case is then as it was.
int ds_step_load(Ds_case_rec *c, int step, std::string *err);
// Makes the parts' geometry that of step s (a case whose geometry changes
// between steps; nothing for others): the part list becomes the step's,
// and parts whose geometry differs from the part of the same number before
// go through ds_part_changed. 0, or -1 with err.
int ds_step_geometry(Ds_case_rec *c, int step, std::string *err);

// The values of variable var on part p at step s: as held, or computed into
// *scratch for a variable the server derives. Null when not defined there.
// The step must have been made present with ds_step_load.
const Ds_field_rec *ds_values(const Ds_case_rec &c, const Ds_part_rec &p, int var, int step,
                              Ds_field_rec *scratch);

// The part's geometry changed: its representations and locator are dropped.
void ds_part_changed(Ds_part_rec *p);

// The largest magnitude of a coordinate the client draws: its view maths
// squares sums of a few box sides in single precision, and it leaves out
// of the picture any part with a coordinate beyond 1e17. A case read must
// be one it can show.
const float DS_COORD_LIMIT = 1e17f;
// Checks the coordinates of every part of a case just read: a part with
// coordinates that are not finite or beyond DS_COORD_LIMIT refuses the
// case, err naming the part and how many of its coordinates are so. 0 or -1.
int ds_check_coordinates(const Ds_case_rec &c, std::string *err);

// A text summary of the case: parts, element counts by type, extents,
// variables with their steps, constants and times.
std::string ds_summary(const Ds_case_rec &c);
