// Placeholder command categories of Interaction and tools: nothing is loaded, so its categories
// keep the shared refusal and refresh; interact_install_commands puts only its keyword tables into
// Cmds_cat.
#include "interact/interact_cmdproc.h"

#include "interact/tools.h"

static const Cmd_option_rec Tools_plane_options[] = {
    {"line", 0}, {"filled", 1}, {"on", 2}, {"off", 3}, {"", -99}};
static const Cmd_option_rec Tools_quadric_options[] = {
    {"cylinder", 1}, {"sphere", 2}, {"cone", 3}, {"revolution", 4}, {"none", 0}, {"", -99}};

const Cmd_keyword_rec Cmds_tools[] = {
    {"cursor", 1, 'n', 0, 3, nullptr},
    {"line", 1, 'n', 0, 4, nullptr},
    {"plane", 1, 's', 0, 5, Tools_plane_options},
    {"quadric", 1, 's', 0, CMD_NO_COMMAND, Tools_quadric_options},
    CMD_KEYWORD_END,
};

void interact_install_commands() {
  cmd_category_install("tools:", tools_cmdproc, nullptr, nullptr, tools_ref, Cmds_tools);
}
