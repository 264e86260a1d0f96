// Placeholder command categories of Palettes, legends and annotation: nothing is loaded, so its
// categories keep the shared refusal and refresh; palette_install_commands puts only its keyword
// tables into Cmds_cat.
#include "palette/palette_cmdproc.h"

#include "palette/fncedt_dlog.h"
#include "palette/numformat.h"

const Cmd_keyword_rec Cmds_text[] = {CMD_KEYWORD_END};
const Cmd_keyword_rec Cmds_line[] = {CMD_KEYWORD_END};
const Cmd_keyword_rec Cmds_legend[] = {CMD_KEYWORD_END};
const Cmd_keyword_rec Cmds_logo[] = {CMD_KEYWORD_END};
const Cmd_keyword_rec Cmds_anno[] = {CMD_KEYWORD_END};
// "format:" rows, shared with "shell:".
const Cmd_keyword_rec Cmds_format[] = {
    {"replace", 1, 's', 1, FORMAT_REPLACE, nullptr},
    {"type", 1, 's', 1, FORMAT_TYPE, nullptr},
    CMD_KEYWORD_END,
};
const Cmd_keyword_rec Cmds_baccol[] = {CMD_KEYWORD_END};

void palette_install_commands() {
  cmd_category_install("text:", nullptr, nullptr, nullptr, nullptr, Cmds_text);
  cmd_category_install("line:", nullptr, nullptr, nullptr, nullptr, Cmds_line);
  cmd_category_install("legend:", nullptr, nullptr, nullptr, nullptr, Cmds_legend);
  cmd_category_install("logo:", nullptr, nullptr, nullptr, nullptr, Cmds_logo);
  cmd_category_install("function:", fncedt_cmdproc, fncedt_cmdproc, nullptr, fncedt_ref, Cmds_func);
  cmd_category_install("annot_backgr:", nullptr, nullptr, nullptr, nullptr, Cmds_baccol);
  cmd_category_install("annotation:", nullptr, nullptr, nullptr, nullptr, Cmds_anno);
  cmd_category_install("format:", format_cmdproc, format_cmdproc, nullptr, format_ref, Cmds_format);
  // "shell:" runs its text through the shell with the rows of "format:"
  cmd_category_install("shell:", nullptr, nullptr, nullptr, nullptr, Cmds_format);
}
