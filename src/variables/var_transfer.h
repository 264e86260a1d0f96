// The values of the active variables moved from the case servers into the
// part records: one variable into every part, every active variable into
// one part, and the parts a part-builder run made.  get_results and
// reload_active_variables are declared in variables.h.
#pragma once

// The number of part records when the last transfer or part-builder run
// began: the records from here on are the new parts newpart_results serves.
extern int Newparts_first_index;

// "load scalar parts" / "load vector parts": variable id into every listed
// part (active, geometry loaded, not a copy or group) from case case_index,
// or from every case holding it (-1); copies then share their source's
// arrays.
void load_scalar_parts(int id, int case_index);
void load_vector_parts(int id, int case_index);
// After a part-builder run: "update_result_no_recompute" to the current
// case, then every part made since Newparts_first_index gets its values
// and is rebuilt.
void newpart_results();
