// Placeholder command categories of Animation and time: nothing is loaded, so its categories keep
// the shared refusal and refresh; anim_install_commands puts only its keyword tables into
// Cmds_cat.
#include "anim/anim_cmdproc.h"

const Cmd_keyword_rec Cmds_flip[] = {CMD_KEYWORD_END};
const Cmd_keyword_rec Cmds_keyf[] = {CMD_KEYWORD_END};
const Cmd_keyword_rec Cmds_screen[] = {CMD_KEYWORD_END};
const Cmd_keyword_rec Cmds_record[] = {CMD_KEYWORD_END};
const Cmd_keyword_rec Cmds_soltime[] = {CMD_KEYWORD_END};

void anim_install_commands() {
  cmd_category_install("anim_flipbook:", nullptr, nullptr, nullptr, nullptr, Cmds_flip);
  cmd_category_install("anim_keyframe:", nullptr, nullptr, nullptr, nullptr, Cmds_keyf);
  cmd_category_install("anim_screens:", nullptr, nullptr, nullptr, nullptr, Cmds_screen);
  cmd_category_install("anim_recorders:", nullptr, nullptr, nullptr, nullptr, Cmds_record);
  cmd_category_install("solution_time:", nullptr, nullptr, nullptr, nullptr, Cmds_soltime);
}
