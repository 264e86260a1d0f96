// The category table Cmds_cat and the keyword tables of "command:",
// "connect:" and "case:". The row order of Cmds_cat is fixed: recorders, the
// recorded lines and other modules address categories by their index. The
// names are fixed here; the folders above install their processors,
// recorders, refresh functions and keyword tables at start-up
// (cmd_category_install); after that only the refresh-needed fields change.
#include "client/cmd_tables.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>

#include "base/screen.h"
#include "client/command_dlog.h"

static const Cmd_option_rec Cmd_partsel_options[] = {
    {"number", 1},
    {"name", 0},
    {"", -99},
};

const Cmd_keyword_rec Cmds_cmd[] = {
    {"delay", 1, 'd', 0, COMMAND_DELAY, nullptr},
    {"macro_path", 1, 's', 0, COMMAND_MACRO_PATH, nullptr},
    {"show_cmds", 0, 'z', 1, CMD_NO_COMMAND, nullptr},
    {"delay_refresh", 1, 'n', 0, COMMAND_DELAY_REFRESH, nullptr},
    {"part_selection_by", 1, 's', 0, COMMAND_PART_SELECTION_BY, Cmd_partsel_options},
    CMD_KEYWORD_END,
};

static const Cmd_option_rec Connect_type_options[] = {
    {"auto", 0},
    {"manual", 1},
    {"", -99},
};

const Cmd_keyword_rec Cmds_connect[] = {
    {"type", 1, 's', 0, CONNECT_TYPE, Connect_type_options},
    {"machine", 1, 's', 0, CONNECT_MACHINE, nullptr},
    {"executable", 1, 's', 0, CONNECT_EXECUTABLE, nullptr},
    {"directory", 1, 's', 0, CONNECT_DIRECTORY, nullptr},
    {"connect", 0, 'z', 0, CONNECT_CONNECT, nullptr},
    {"backend", 0, 'z', 0, CONNECT_BACKEND, nullptr},
    {"plotter", 0, 'z', 0, CONNECT_PLOTTER, nullptr},
    {"login_id", 1, 's', 0, CONNECT_LOGIN_ID, nullptr},
    {"default", 0, 'z', 0, CONNECT_DEFAULT, nullptr},
    CMD_KEYWORD_END,
};

const Cmd_keyword_rec Cmds_case[] = {
    {"select", 1, 's', 0, CASE_SELECT, nullptr},
    {"add", 1, 's', 0, CASE_ADD, nullptr},
    {"replace", 2, 's', 0, CASE_REPLACE, nullptr},
    {"delete", 1, 's', 0, CASE_DELETE, nullptr},
    {"viewports", 1, 's', 0, CASE_VIEWPORTS, nullptr},
    CMD_KEYWORD_END,
};

// The keyword table of a row nobody installed one into: every keyword is unknown.
static const Cmd_keyword_rec Cmds_none[] = {CMD_KEYWORD_END};

// A row of a subsystem that installs its own entries (cmd_category_install);
// until it does, every line of the category is refused.
#define CMD_ROW(name) \
  {name, cmd_refuse_unbuilt, cmd_refuse_unbuilt, cmd_test_rec, 0, cmd_clear_refresh, Cmds_none}
// A placeholder row: its lines are echoed by the developer processor.
#define CMD_PLACEHOLDER(name) \
  {name, cmd_test_proc, cmd_test_proc, cmd_test_rec, 0, gen_refresh, Cmds_none}

// name, processor, alternate processor, special recorder, refresh needed,
// refresh function, keyword table. The rows of this module are complete
// here; the folders above fill in theirs at start-up.
Cmd_category_rec Cmds_cat[CMD_NCATEGORIES + 1] = {
    CMD_ROW("data:"),
    CMD_ROW("file:"),
    CMD_ROW("clip:"),
    CMD_ROW("contour:"),
    CMD_PLACEHOLDER("dpart:"),
    CMD_ROW("isos:"),
    CMD_ROW("profile:"),
    CMD_ROW("ptrace:"),
    CMD_PLACEHOLDER("ptrace_emitr:"),
    CMD_ROW("part:"),
    CMD_ROW("vctarrow:"),
    CMD_ROW("elevsurf:"),
    CMD_ROW("frame:"),
    CMD_ROW("text:"),
    CMD_ROW("line:"),
    CMD_ROW("legend:"),
    CMD_ROW("logo:"),
    CMD_PLACEHOLDER("nvc:"),
    CMD_ROW("anim_traces:"),
    CMD_ROW("anim_flipbook:"),
    CMD_PLACEHOLDER("set_visenv:"),
    CMD_PLACEHOLDER("set_tdata:"),
    CMD_ROW("function:"),
    CMD_ROW("view_transf:"),
    CMD_ROW("model:"),
    {"connect:", connect_cmdproc, connect_cmdproc, cmd_test_rec, 0, connect_ref, Cmds_connect},
    CMD_PLACEHOLDER("anim:"),
    CMD_ROW("anim_keyframe:"),
    CMD_ROW("anim_screens:"),
    CMD_ROW("anim_recorders:"),
    CMD_PLACEHOLDER("define:"),
    CMD_PLACEHOLDER("annot_backgr:"),
    CMD_ROW("data_partbuild:"),
    CMD_ROW("solution_time:"),
    CMD_ROW("tools:"),
    CMD_ROW("annotation:"),
    {"command:", cmd_cmdproc, cmd_showcmds, cmd_test_rec, 0, cmd_ref, Cmds_cmd},
    CMD_ROW("view:"),
    CMD_ROW("query_ent_var:"),
    CMD_ROW("annot_entlbl:"),
    CMD_ROW("plot:"),
    CMD_ROW("show_info:"),
    CMD_PLACEHOLDER("nplot:"),
    CMD_ROW("variables:"),
    CMD_ROW("savegeom:"),
    CMD_ROW("devsrf:"),
    {"case:", case_cmdproc, case_cmdproc, cmd_test_rec, 0, case_ref, Cmds_case},
    CMD_ROW("curve:"),
    CMD_ROW("viewport:"),
    CMD_ROW("query_interact:"),
    CMD_ROW("format:"),
    CMD_PLACEHOLDER("test:"),
    CMD_ROW("varextcfd:"),
    // takes the keyword table of "format:" when that is installed
    {"shell:", cmd_shell_proc, cmd_shell_proc, cmd_test_rec, 0, gen_refresh, Cmds_none},
    CMD_ROW("prefs:"),
    CMD_ROW("subset:"),
    CMD_ROW("tensor:"),
    {"", nullptr, nullptr, nullptr, 0, nullptr, nullptr},
};

void cmd_category_install(const char *name, Cmd_proc_fn proc, Cmd_proc_fn alt_proc,
                          Cmd_rec_fn special_rec, Cmd_ref_fn refresh,
                          const Cmd_keyword_rec *keywords) {
  int cat = cmd_find_category(name);
  if (cat < 0) {
    fprintf(stderr, "cmd_category_install: no category %s\n", name ? name : "(null)");
    abort();
  }
  Cmd_category_rec &row = Cmds_cat[cat];
  if (proc) row.proc = proc;
  if (alt_proc) row.alt_proc = alt_proc;
  if (special_rec) row.special_rec = special_rec;
  if (refresh) row.refresh = refresh;
  if (keywords) row.keywords = keywords;
}

int cmd_find_category(const char *word) {
  if (!word) return -1;
  for (int i = 0; Cmds_cat[i].name[0]; i++)
    if (strcasecmp(Cmds_cat[i].name, word) == 0) return i;
  return -1;
}

int cmd_keyword_count(const Cmd_keyword_rec *table) {
  int n = 0;
  if (table)
    while (table[n].keyword[0]) n++;
  return n;
}

int cmd_refuse_unbuilt(const char *, const char *, const char *keyword, const char *, int cat_index,
                       int, int, const int *, int) {
  return cmd_bad_parameter(cat_index, keyword);
}

int cmd_bad_parameter(int cat_index, const char *keyword) {
  char msg[400];
  const char *cat = (cat_index >= 0 && cat_index < CMD_NCATEGORIES) ? Cmds_cat[cat_index].name : "";
  snprintf(msg, sizeof msg, "%s %s - Bad parameter", cat, keyword ? keyword : "");
  disperr(msg);
  Command_proc_err = 1;
  return -1;
}

void cmd_clear_refresh(int cat_index) {
  if (cat_index >= 0 && cat_index < CMD_NCATEGORIES) Cmds_cat[cat_index].refresh_needed = 0;
}
