// What the trace and glyph requests share: the step they answer from and
// a variable's values on a part as a field to sample.
#pragma once

#include <deque>

#include "compute/trace_integrate.h"
#include "model/model.h"

// The step traces and glyphs are answered from, made present; -1 when the
// case has none or it cannot be read.
int srv_trace_step();
// Variable id on part p at step as a field of want components (1 a scalar,
// 3 a vector; a complex variable gives its real part); comps 0 when p has
// no such values. Values the server derives are made into scratch, which
// must outlive the field.
Trace_field_rec srv_field_of(Ds_part_rec *p, int id, int step, int want,
                             std::deque<Ds_field_rec> *scratch);
