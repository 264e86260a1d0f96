// Command categories of Animation and time. "solution_time:" is processed
// here (anim/soltime.h); the keyframe, recorder, screen and flipbook
// categories keep the shared refusal and refresh, with empty keyword tables.
#include "anim/anim_cmdproc.h"

#include "anim/soltime.h"

const Cmd_keyword_rec Cmds_flip[] = {CMD_KEYWORD_END};
const Cmd_keyword_rec Cmds_keyf[] = {CMD_KEYWORD_END};
const Cmd_keyword_rec Cmds_screen[] = {CMD_KEYWORD_END};
const Cmd_keyword_rec Cmds_record[] = {CMD_KEYWORD_END};
const Cmd_keyword_rec Cmds_soltime[] = {
    {"begin_simtime", 1, 'f', 0, SOLTIME_BEGIN_SIMTIME, nullptr},
    {"current_simtime", 1, 'f', 0, SOLTIME_CURRENT_SIMTIME, nullptr},
    {"end_simtime", 1, 'f', 0, SOLTIME_END_SIMTIME, nullptr},
    {"begin_step", 1, 'd', 0, SOLTIME_BEGIN_STEP, nullptr},
    {"current_step", 1, 'f', 0, SOLTIME_CURRENT_STEP, nullptr},
    {"end_step", 1, 'd', 0, SOLTIME_END_STEP, nullptr},
    {"update_type", 1, 's', 0, SOLTIME_UPDATE_TYPE, Cmd_soltype},
    {"update_to_current", 0, 'z', 0, SOLTIME_UPDATE_TO_CURRENT, nullptr},
    {"show_as", 1, 's', 0, SOLTIME_SHOW_AS, Cmd_shotype},
    {"increment", 1, 'f', 0, SOLTIME_INCREMENT, nullptr},
    {"zoomout", 0, 'z', 0, SOLTIME_ZOOMOUT, nullptr},
    {"#_of_cycles", 1, 'd', 0, SOLTIME_CYCLES, nullptr},
    {"timeset_select", 1, 'i', 0, SOLTIME_TIMESET_SELECT, nullptr},
    {"timeset_leftof", 1, 's', 0, SOLTIME_TIMESET_LEFTOF, Cmd_tsdefn},
    {"timeset_rightof", 1, 's', 0, SOLTIME_TIMESET_RIGHTOF, Cmd_tsdefn},
    {"timeset_between", 1, 's', 0, SOLTIME_TIMESET_BETWEEN, Cmd_tsdefn},
    {"timeset_update", 0, 'z', 0, SOLTIME_TIMESET_UPDATE, nullptr},
    {"zoomin", 2, 'f', 0, SOLTIME_ZOOMIN, nullptr},
    CMD_KEYWORD_END};

void anim_install_commands() {
  cmd_category_install("anim_flipbook:", nullptr, nullptr, nullptr, nullptr, Cmds_flip);
  cmd_category_install("anim_keyframe:", nullptr, nullptr, nullptr, nullptr, Cmds_keyf);
  cmd_category_install("anim_screens:", nullptr, nullptr, nullptr, nullptr, Cmds_screen);
  cmd_category_install("anim_recorders:", nullptr, nullptr, nullptr, nullptr, Cmds_record);
  cmd_category_install("solution_time:", soltime_cmdproc, soltime_cmdproc, nullptr, soltime_ref,
                       Cmds_soltime);
}
