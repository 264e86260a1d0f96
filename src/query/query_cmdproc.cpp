// Placeholder command categories of Queries and plots: nothing is loaded, so its categories keep
// the shared refusal and refresh; query_install_commands puts only its keyword tables into
// Cmds_cat.
#include "query/query_cmdproc.h"

#include "query/plot_cmds.h"
#include "query/probe_cmds.h"
#include "query/query_ent_cmds.h"

const Cmd_keyword_rec Cmds_qryinfo[] = {CMD_KEYWORD_END};

void query_install_commands() {
  intrquery_install_commands();
  plot_install_commands();
  cmd_category_install("show_info:", nullptr, nullptr, nullptr, nullptr, Cmds_qryinfo);
  plotcrv_install_commands();
  cmd_category_install("query_interact:", intrprobeq_cmdproc, intrprobeq_cmdproc, nullptr,
                       intrprobeq_ref, Cmds_queryint);
}
