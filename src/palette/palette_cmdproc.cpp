// The command categories of palettes, legends and annotation: "function:", the annotation
// categories (annot_cmds), "format:"; "annot_backgr:" and "shell:" still keep the shared
// refusal and refresh.
#include "palette/palette_cmdproc.h"

#include "palette/annot_cmds.h"
#include "palette/fncedt_dlog.h"
#include "palette/numformat.h"

// Cmds_text, Cmds_line, Cmds_legend, Cmds_logo and Cmds_anno: annot_cmds.cpp, annot_lgnd_cmds.cpp.
// "format:" rows, shared with "shell:".
const Cmd_keyword_rec Cmds_format[] = {
    {"replace", 1, 's', 1, FORMAT_REPLACE, nullptr},
    {"type", 1, 's', 1, FORMAT_TYPE, nullptr},
    CMD_KEYWORD_END,
};
const Cmd_keyword_rec Cmds_baccol[] = {CMD_KEYWORD_END};

void palette_install_commands() {
  annot_install_commands();  // "text:", "line:", "legend:", "logo:", "annotation:"
  cmd_category_install("function:", fncedt_cmdproc, fncedt_cmdproc, nullptr, fncedt_ref, Cmds_func);
  cmd_category_install("annot_backgr:", nullptr, nullptr, nullptr, nullptr, Cmds_baccol);
  cmd_category_install("format:", format_cmdproc, format_cmdproc, nullptr, format_ref, Cmds_format);
  // "shell:" runs its text through the shell with the rows of "format:"
  cmd_category_install("shell:", nullptr, nullptr, nullptr, nullptr, Cmds_format);
}
