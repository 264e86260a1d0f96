// Placeholder command categories of Queries and plots: nothing is loaded, so its categories keep
// the shared refusal and refresh; query_install_commands puts only its keyword tables into
// Cmds_cat.
#include "query/query_cmdproc.h"

#include "query/show_info.h"

const Cmd_keyword_rec Cmds_qryev[] = {CMD_KEYWORD_END};
const Cmd_keyword_rec Cmds_qryplt[] = {CMD_KEYWORD_END};
const Cmd_keyword_rec Cmds_qrycrv[] = {CMD_KEYWORD_END};
const Cmd_keyword_rec Cmds_queryint[] = {CMD_KEYWORD_END};

void query_install_commands() {
  cmd_category_install("query_ent_var:", nullptr, nullptr, nullptr, nullptr, Cmds_qryev);
  cmd_category_install("plot:", nullptr, nullptr, nullptr, nullptr, Cmds_qryplt);
  cmd_category_install("show_info:", query_info_cmdproc, query_info_cmdproc, nullptr, query_info_ref, Cmds_qryinfo);
  cmd_category_install("curve:", nullptr, nullptr, nullptr, nullptr, Cmds_qrycrv);
  cmd_category_install("query_interact:", nullptr, nullptr, nullptr, nullptr, Cmds_queryint);
}
