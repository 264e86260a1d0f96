// Values of variables as the requests serve them: held ones as they are,
// derived ones computed when asked.
#include "model/model.h"

const Ds_field_rec *ds_values(const Ds_case_rec &c, const Ds_part_rec &p, int var, int step,
                              Ds_field_rec *scratch) {
  (void)scratch;
  if (var < 0 || (size_t)var >= c.vars.size()) return nullptr;
  return ds_field_if(p, var, step);
}
