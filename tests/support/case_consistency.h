// What is wrong with a case a reader loaded, for the tests and the fuzz
// harness that feed the readers damaged files: a loaded case must be one the
// server can serve.
#pragma once

#include <string>

#include "model/model.h"

namespace qtest {

// "" when the case is consistent: coordinate arrays of matching sizes and
// finite values, node numbers within their part, element offsets that end
// at the connectivity's size, block dimensions that make the node count, and
// value arrays of the size their variable's place and kind ask for.
// Otherwise each fault, "<part>: <what>; ".
std::string case_inconsistency(const Ds_case_rec &c);

}  // namespace qtest
