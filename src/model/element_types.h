// The element types a case server names by their code 0..15: their names,
// as the query reports show them, and how many nodes an element of each
// type has.  Fixed; nothing changes them.
#pragma once

#define ELEMENT_TYPES 16

extern const char *const Legal_element_types[ELEMENT_TYPES];  // name of element-type code 0..15
extern const int Element_type_nodes[ELEMENT_TYPES];           // nodes of an element of each type

// The name of type code, or null for a code outside 0..15.
const char *element_type_name(int code);
