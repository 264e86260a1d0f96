// The "query_interact:" command of the interactive probe, and the changes
// the probe panel makes: checked, recorded as "query_interact:" lines and
// stored in the probe's settings (probe.h).
#pragma once

#include <vector>

#include "client/cmd_tables.h"

extern const Cmd_keyword_rec Cmds_queryint[];

int intrprobeq_cmdproc(CMD_PROC_PARAMS);
// After command lines: the probe panel shows the settings again.
void intrprobeq_ref(int cat_index);

// 1 when the changed words (changed[k] 1) of the new block are valid, else
// 0 after the error box.
int intrprobeq_checkvalues(const float *block, const int *changed);
// One change from the panel: word (with its three colour values for 7 and
// 20) checked, recorded and stored; the panel is refreshed and the
// viewports redrawn either way.  1, or -1 when the check refused it.
int intrprobeq_attr_updt(int word, const float *values);
// The variable at row of Variables becomes the probe variable (activated
// when it is not), recorded as "query_interact: variable NAME".  1, or -1
// after the error box.
int intrprobeq_var_take(int row);
// The value listing saved to file (intrprobeq_text_save) from the panel,
// recorded as "query_interact: save FILE" so that a played record writes it
// too.  1, or -1 after the error box.
int intrprobeq_text_save_recorded(const char *file);
// Given-entity probe (kind 3 element, 4 IJK, 5 node, 6 XYZ) on the one part
// of the list with the typed values (an id in values[0]).  1, or -1 after
// the error box.
int intrprobeq_getvals_probe(int kind, const std::vector<int> &selected, const float values[3]);
