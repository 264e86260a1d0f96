// Point location in the cells of a part: which cell holds a point, the
// point's parametric coordinates there and the weights of the cell's corner
// nodes (with their gradients), for every element type the model keeps.
//
// A locator is built over a set of cells: the volume (or, for a surface
// part, the surface) elements of a part, the cells of an IJK block, or the
// faces of a representation. It bins the cells' boxes on a uniform grid
// sized to the cell count, once. A block is walked from cell to cell
// toward the point, from a cell given as a hint (the way a trace moves on)
// or from the middle of each binned chunk of cells whose box holds it. Locators of
// parts are kept (loc_part_locator) until the part changes. A locator is
// read-only once built: many threads may locate through one at once.
#pragma once

#include <memory>
#include <vector>

#include "model/model.h"

// Where a point lies: the cell, its corners and their weights.
struct Loc_hit_rec {
  int cell = -1;         // cell index in the locator; -1 none
  int value_index = -1;  // index of the cell among its part's element values
  int n = 0;             // corner nodes
  int nodes[8] = {};     // 0-based node numbers of the part
  double w[8] = {};      // weight of each corner at the point (they sum to 1)
  double dw[8][3] = {};  // the weights' gradients in x, y, z (in the plane of a surface cell)
  double pc[3] = {};     // parametric coordinates in the cell
  double size = 0;       // the largest side of the cell's box
  double normal[3] = {}; // a surface cell's unit normal (zero for a volume cell)
};

// The cell types a locator knows, by their corner layout.
enum Loc_shape { LOC_TET, LOC_PYRAMID, LOC_WEDGE, LOC_HEX, LOC_TRI, LOC_QUAD, LOC_NONE };

// The corner weights of a shape at parametric coordinates p and their
// derivatives by p; the corner count.
int loc_shape_weights(int shape, const double p[3], double w[8], double dw[8][3]);
// Parametric coordinates of point x in a cell of the shape with the given
// corner coordinates (Newton's method from the cell's centre), with the
// weights and their gradients by x, y, z. For a surface cell the point is
// taken on the surface nearest to it and *off gets its distance (0 for a
// volume cell). false when the cell is degenerate or the iteration does not
// settle; *inside tells whether p lies in the cell, within a small margin.
bool loc_parametric(int shape, const double (*corners)[3], const double x[3], Loc_hit_rec *hit,
                    bool *inside, double *off);

class Loc_locator {
 public:
  // The cells of a part: its volume elements, or its surface elements
  // when it has no volume element; a block's cells (the kept ones).
  explicit Loc_locator(const Ds_part_rec &p);
  // The faces of representation rep of part p (triangles and
  // quadrilaterals; other faces are left out), over p's nodes; rep must
  // use p's nodes and stay unchanged while the locator is used.
  Loc_locator(const Ds_part_rec &p, const Ds_rep_rec &rep, const Ds_ints &origins);

  // Locates x: first in cell hint (walking from it through a block), then
  // through the bins. false when no cell holds x.
  bool find(const double x[3], int hint, Loc_hit_rec *hit) const;
  // Evaluates cell c at x whether or not x lies in it (the weights then
  // extrapolate the cell). false for a degenerate cell.
  bool eval(int c, const double x[3], Loc_hit_rec *hit, bool *inside) const;
  int cells() const { return cell_count_; }
  // The dimension of the cells: 3 volumes, 2 surfaces, 0 none.
  int dim() const { return dim_; }

 private:
  int corners_of(int c, int nodes[8], int *shape) const;
  // eval; with only_inside a volume cell not holding x gets its parametric
  // coordinates alone (all a walk needs of it).
  bool eval(int c, const double x[3], Loc_hit_rec *hit, bool *inside, bool only_inside) const;
  void cell_box(int c, float b[6]) const;  // xmin, xmax, ymin, ymax, zmin, zmax
  // How far outside box b (a cell's or a chunk's) a point still counts as
  // in it: a millionth of its largest side, and for surface cells the
  // distance off the surface still taken as on it.
  double margin(const float b[6]) const;
  bool try_cell(int c, const double x[3], Loc_hit_rec *hit, bool *inside) const;
  // first: cell block_cell already evaluated at x (x outside it), or null.
  bool walk(const double x[3], int block_cell, Loc_hit_rec *hit,
            const Loc_hit_rec *first = nullptr) const;
  // The least and largest node coordinates (of the numbers among them).
  void node_range(double lo[3], double hi[3]) const;
  template <class Box>
  void build_bins(int items, Box box);
  void build_chunks();

  const Ds_part_rec &p_;
  int dim_ = 0;
  int cell_count_ = 0;
  // Unstructured cells: element numbers of the part (or faces of a
  // representation) with their shapes.
  const Ds_ints *off_ = nullptr, *conn_ = nullptr;
  std::vector<int> elems_;          // locator cell -> element (or face)
  std::vector<unsigned char> shape_;
  std::vector<int> value_index_;    // locator cell -> element value index (faces: their origin)
  // Block cells: cells along I, J, K; the used directions; kept cells of a
  // block whose domain drops some (locator cell -> block cell), and the
  // reverse map (block cell -> locator cell, -1 dropped).
  bool block_ = false;
  int nc_[3] = {1, 1, 1};
  int corner_count_ = 0, corner_step_[8] = {};  // a block cell's corners: their node steps
  std::vector<int> block_cell_, cell_of_block_;
  // A block is binned by chunks of CHUNK cells a side, each walked from
  // its middle cell: chunks along I, J, K and their boxes.
  enum { CHUNK = 4 };
  int nch_[3] = {1, 1, 1};
  std::vector<float> chunk_box_;
  // Bins: a grid over the part's box; bin b holds the items (cells, or a
  // block's chunks) bin_list_[bin_at_[b] .. bin_at_[b+1]-1] in rising order.
  double lo_[3] = {0, 0, 0}, step_[3] = {1, 1, 1};
  int nb_[3] = {1, 1, 1};
  std::vector<int> bin_at_, bin_list_;
  double reach_ = 0;  // the largest margin of a binned item
};

// The locator of part p, built on first need and kept in p (freed with it)
// until p changes (its generation, node arrays, counts or a sample of its
// coordinates differ, or p was moved: another part made in its place is not
// taken for it). Not for concurrent calls:
// callers get their locators before they start threads.
const Loc_locator &loc_part_locator(const Ds_part_rec &p);
