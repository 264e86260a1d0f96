// The command categories of queries and plots, installed in one place.
#include "query/query_cmdproc.h"

#include "query/plot_cmds.h"
#include "query/probe_cmds.h"
#include "query/query_ent_cmds.h"
#include "query/show_info.h"

// Gives the command language its query and plot keywords: three categories come from installers of
// their own, while show_info: and query_interact: are registered here, each passing one processor
// twice and a null recorder.
void query_install_commands() {
  intrquery_install_commands();
  plot_install_commands();
  cmd_category_install("show_info:", query_info_cmdproc, query_info_cmdproc, nullptr,
                       query_info_ref, Cmds_qryinfo);
  plotcrv_install_commands();
  cmd_category_install("query_interact:", intrprobeq_cmdproc, intrprobeq_cmdproc, nullptr,
                       intrprobeq_ref, Cmds_queryint);
}
