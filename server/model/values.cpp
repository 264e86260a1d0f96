// Values of variables as the requests serve them: held ones as they are,
// derived ones computed when asked.
//
// Rows the server derives (computed 2):
//   - the modulus (complex_part 1) and the argument (complex_part 2) of a
//     complex variable: one real value per real/imaginary pair, the
//     argument in degrees in (-180, 180], as the rest of the system gives
//     phase angles;
//   - the standard flow functions: no values of their own; the client
//     defines such a row through the calculator when it is first activated
//     (the row then is a computed variable, computed 1).
#include <cmath>

#include "model/model.h"

// Items above which the pair loop is split over threads; below it the
// threads cost more than they save.
static const size_t PARALLEL_MIN = 1 << 16;

// A complex field holds all real components, then all imaginary ones in
// the same order, so value i pairs with value half + i.
static const Ds_field_rec *complex_part_values(const Ds_case_rec &c, const Ds_part_rec &p,
                                               const Ds_var_rec &v, int step,
                                               Ds_field_rec *scratch) {
  if (!scratch || v.complex_of < 0 || (size_t)v.complex_of >= c.vars.size()) return nullptr;
  Ds_var_kind source_kind = c.vars[v.complex_of].kind;
  if (source_kind != DS_COMPLEX_SCALAR && source_kind != DS_COMPLEX_VECTOR) return nullptr;
  const Ds_field_rec *f = ds_field_if(p, v.complex_of, step);
  if (!f || f->data.size() % 2) return nullptr;
  const size_t half = f->data.size() / 2;
  const float *re = f->data.data(), *im = re + half;
  Ds_floats &own = scratch->data.rewrite();
  own.resize(half);
  float *out = own.data();
  const long n = (long)half;
  if (v.complex_part == 1) {
#pragma omp parallel for schedule(static) if (half > PARALLEL_MIN)
    for (long i = 0; i < n; i++) out[i] = std::sqrt(re[i] * re[i] + im[i] * im[i]);
  } else {
    const float to_degrees = (float)(180.0 / M_PI);
#pragma omp parallel for schedule(static) if (half > PARALLEL_MIN)
    for (long i = 0; i < n; i++) out[i] = std::atan2(im[i], re[i]) * to_degrees;
  }
  return scratch;
}

const Ds_field_rec *ds_values(const Ds_case_rec &c, const Ds_part_rec &p, int var, int step,
                              Ds_field_rec *scratch) {
  if (var < 0 || (size_t)var >= c.vars.size()) return nullptr;
  const Ds_var_rec &v = c.vars[var];
  if (v.computed != 2) return ds_field_if(p, var, step);
  if (v.complex_part == 1 || v.complex_part == 2)
    return complex_part_values(c, p, v, step, scratch);
  return nullptr;  // a flow function the calculator has not defined yet
}
