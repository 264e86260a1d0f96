// The element-type names (see element_types.h).
#include "model/element_types.h"

// Maps an element-type code to its name and node count through two tables that share one index,
// with a range-checked lookup for the name.
const char *const Legal_element_types[ELEMENT_TYPES] = {
    "1 Noded Point element", "2 Noded Bar",           "3 Noded Bar",
    "3 Noded Triangle",      "6 Noded Triangle",      "4 Noded Quadrilateral",
    "8 Noded Quadrilateral", "4 Noded Tetrahedron",   "10 Noded Tetrahedron",
    "5 Noded Pyramid",       "13 Noded Pyramid",      "6 Noded Pentahedron",
    "15 Noded Pentahedron",  "8 Noded Hexahedron",    "20 Noded Hexahedron",
    "N-Sided Polygon"};

// The last entry is 0 because an N-sided polygon has no fixed node count.
const int Element_type_nodes[ELEMENT_TYPES] = {1, 2, 3, 3, 6, 4, 8, 4, 10, 5, 13, 6, 15, 8, 20, 0};

const char *element_type_name(int code) {
  return code >= 0 && code < ELEMENT_TYPES ? Legal_element_types[code] : nullptr;
}
