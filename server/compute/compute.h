// What the server computes from a loaded part: its element representations
// (kept in the part until it changes) and, through the model, its extents
// and node counts.
#pragma once

#include "model/model.h"

// The part's representation of the kind (a Ds_rep_kind) and, for
// feature_angle, the angle in degrees. Computed on first need in time linear
// in the part's size and kept until the part changes (ds_part_changed); a
// feature-angle representation at another angle replaces the kept one.
// Null for not_loaded and for a code that names no representation.
const Ds_rep_rec *ds_rep(Ds_part_rec *p, int kind, float feature_angle);
// For a representation of p (as ds_rep gave it, p unchanged since), the
// element of p each of its elements came from, into origin: an index into
// p's element values (for a structured block its cell's, for a cut block its
// kept cell's), -1 for an element that comes from none (the bounding box's
// edges). A border face comes from its volume element, a face shared by two
// from the lower-numbered, an edge from the element of the lowest face or
// surface element that has it. The representation is walked again, in time
// linear in the part, rather than kept: its record stays as it is. false
// (origin empty) for a representation that is not p's.
bool ds_rep_origins(const Ds_part_rec &p, const Ds_rep_rec &rep, Ds_ints *origin);
// Representation kind of p made afresh into r, outside p's kept ones, with
// the origins of its elements as ds_rep_origins gives them.
void ds_rep_made(const Ds_part_rec &p, int kind, Ds_rep_rec *r, Ds_ints *origin);

// The nodes of p that a representation sent to the client in place of all
// of p's nodes holds, in increasing order, into used: for the border and
// feature-angle kinds, whose elements leave most of a volume's nodes out.
// false (used empty) when the representation goes with all of p's nodes:
// it has nodes of its own (the bounding box), it is the full one (which
// keeps nodes no element holds), it has no elements, or its elements hold
// every node. Node k of the sent representation is then used[k], and each
// value per node goes with it.
bool ds_rep_node_subset(const Ds_part_rec &p, const Ds_rep_rec &rep, Ds_ints *used);

// Outward faces of the element type's corners (a volume type), each face as
// up to four corner indexes, -1 after a triangle's third; the face count, 0
// for a type that is not a volume.
int ds_volume_faces(int elem_type, const signed char (**faces)[4]);

// A range min..max by step along one index samples min, min + step, ...
// and always its end, max, so that a stepped part reaches as far as its
// range: 1..9 by 3 samples 1, 4, 7 and 9.  The count of nodes sampled; the
// 1-based index of the l-th of them (0-based); the 0-based sample at index
// g, or -1 when the range does not sample g.
int ds_range_count(int lo, int hi, int step);
int ds_range_index(int lo, int hi, int step, int l);
int ds_range_sample(int lo, int hi, int step, int g);

// The part of structured block p over the range r (min, max, step for I, J
// then K, 1-based, within the block) and a domain (Ds_domain): a cut block
// of the sampled nodes with their iblank, without values.
void ds_cut_block(const Ds_part_rec &p, const int r[9], int domain, Ds_part_rec *part);
// Fills the values of a part cut from p over r with p's values of case c
// there (replacing any it held).
void ds_cut_values(const Ds_case_rec &c, const Ds_part_rec &p, const int r[9], Ds_part_rec *part);
// The same over the nodes given along each direction (0-based indexes of p,
// strictly rising, none empty).
void ds_cut_block_nodes(const Ds_part_rec &p, const std::vector<int> ax[3], int domain,
                        Ds_part_rec *part);
void ds_cut_values_nodes(const Ds_case_rec &c, const Ds_part_rec &p, const std::vector<int> ax[3],
                         Ds_part_rec *part);
