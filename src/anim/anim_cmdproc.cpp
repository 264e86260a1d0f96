// Command categories of Animation and time and the keyword tables: the
// processors are in anim/soltime.h ("solution_time:"), anim/flipbook_cmds.h
// ("anim_flipbook:") and anim/keyframe_cmds.h (the keyframe, recorder and
// screen categories); the developer "test:" keywords of this folder.
#include "anim/anim_cmdproc.h"

#include "anim/flipbook.h"
#include "anim/flipbook_cmds.h"
#include "anim/keyframe_cmds.h"
#include "anim/keyframe_run.h"
#include "anim/soltime.h"

// Connects the text commands of animation to the functions that carry them out. Five keyword
// tables give each keyword a value count, a type letter, a code and, in some rows, a further table
// to go with it. The install function at the end hands each table to cmd_category_install together
// with its category name, its processor and its ref function, and registers three phrases that
// call plain functions directly. Nothing here parses or runs a command itself; a new keyword needs
// a row here and a matching code in the processor of its category.
const Cmd_keyword_rec Cmds_flip[] = {
    {"load_type", 1, 's', 0, 0, ldf_type},
    {"number_to_create", 1, 'd', 0, 1, nullptr},
    {"begin_time_step", 1, 'd', 0, 2, nullptr},
    {"end_time_step", 1, 'd', 0, 3, nullptr},
    {"step_by", 1, 'f', 0, 4, nullptr},
    {"regen_all_pages", 1, 'n', 0, 5, nullptr},
    {"load_as", 1, 's', 0, 6, ldf_as},
    {"specify_time_as", 1, 's', 0, 7, ldf_timeas},
    {"begin_simtime", 1, 'f', 0, 8, nullptr},
    {"end_simtime", 1, 'f', 0, 9, nullptr},
    {"step_simtime", 1, 'f', 0, 10, nullptr},
    {"show_from_page", 1, 'f', 0, 11, nullptr},
    {"show_to_page", 1, 'f', 0, 12, nullptr},
    {"display_speed", 1, 'f', 0, 13, nullptr},
    {"cycle", 1, 'n', 0, 14, nullptr},
    {"save_images", 1, 's', 0, FLIPB_SAVE_IMAGES, nullptr},
    {"restore_images", 1, 's', 0, FLIPB_RESTORE_IMAGES, nullptr},
    {"run_type", 1, 's', 0, FLIPB_RUN_TYPE, flprun_typ},
    {"time", 1, 'f', 0, FLIPB_TIME, nullptr},
    {"page", 1, 'f', 0, FLIPB_PAGE, nullptr},
    {"run", 1, 'n', 0, FLIPB_RUN, nullptr},
    {"load", 0, 'z', 0, FLIPB_LOAD, nullptr},
    {"delete_all_pages", 0, 'z', 0, FLIPB_DELETE_ALL, nullptr},
    {"interactive_part", 1, 's', 0, FLIPB_INTERACTIVE_PART, ldf_intpart},
    {"dynamic_plane", 8, 'f', 0, FLIPB_DYNAMIC_PLANE, nullptr},
    {"dynamic_line", 8, 'f', 0, FLIPB_DYNAMIC_LINE, nullptr},
    {"dynamic_value", 3, 'f', 0, FLIPB_DYNAMIC_VALUE, nullptr},
    {"move_dynamic_plane", 5, 'f', 0, FLIPB_MOVE_DYNAMIC_PLANE, nullptr},
    {"save_win_type", 1, 's', 0, FLIPB_SAVE_WIN_TYPE, ldf_savwintype},
    {"save_win_size", 2, 'd', 0, FLIPB_SAVE_WIN_SIZE, nullptr},
    CMD_KEYWORD_END};
// Names repeat between the tables under other codes, so a code has meaning just inside its own
// category: begin_simtime is 8 in Cmds_flip, ANIM_BEGIN_SIMTIME here and SOLTIME_BEGIN_SIMTIME in
// Cmds_soltime. Rows of type 'z' have a count of 0 and act on the keyword alone.
const Cmd_keyword_rec Cmds_keyf[] = {
    {"keyframing", 1, 'n', 0, ANIM_KEYFRAMING, nullptr},
    {"hidden_line", 1, 'i', 0, ANIM_HIDDEN_LINE, nullptr},
    {"run_from", 1, 'd', 0, ANIM_RUN_FROM, nullptr},
    {"run_to", 1, 'd', 0, ANIM_RUN_TO, nullptr},
    {"use_transient_data", 1, 'n', 0, ANIM_USE_TRANSIENT_DATA, nullptr},
    {"begin_time_step", 1, 'd', 0, ANIM_BEGIN_TIME_STEP, nullptr},
    {"end_time_step", 1, 'd', 0, ANIM_END_TIME_STEP, nullptr},
    {"specify_step_by", 1, 'n', 0, ANIM_SPECIFY_STEP_BY, nullptr},
    {"step_by", 1, 'f', 0, ANIM_STEP_BY, nullptr},
    {"cycle", 1, 'n', 0, ANIM_CYCLE, nullptr},
    {"specify_time_as", 1, 's', 0, ANIM_SPECIFY_TIME_AS, keyf_trantimeas},
    {"begin_simtime", 1, 'f', 0, ANIM_BEGIN_SIMTIME, nullptr},
    {"end_simtime", 1, 'f', 0, ANIM_END_SIMTIME, nullptr},
    {"step_simtime", 1, 'f', 0, ANIM_STEP_SIMTIME, nullptr},
    {"delete_back_to", 1, 'd', 0, KEYF_CMD_DELETE_BACK_TO, nullptr},
    {"sub_frames", 3, 'd', 0, KEYF_CMD_SUB_FRAMES, nullptr},
    {"command", 2, 'd', 0, KEYF_CMD_COMMAND, nullptr},
    {"save", 1, 's', 0, KEYF_CMD_SAVE, nullptr},
    {"restore", 1, 's', 0, KEYF_CMD_RESTORE, nullptr},
    {"create_keyframe", 0, 'z', 0, KEYF_CMD_CREATE, nullptr},
    {"run", 0, 'z', 0, KEYF_CMD_RUN, nullptr},
    {"use_interactive_parts", 1, 'n', 0, KEYF_CMD_INTERACTIVE_PARTS, nullptr},
    CMD_KEYWORD_END};
// The header declares these arrays without a size, so code that reads them from outside cannot use
// sizeof and depends on CMD_KEYWORD_END to find the end. New rows must go above it.
const Cmd_keyword_rec Cmds_screen[] = {
    {"type", 1, 's', 0, KEYF_SCREEN_TYPE, sctyp_params},
    {"x_min", 1, 'd', 1, KEYF_SCREEN_XMIN, nullptr},
    {"x_max", 1, 'd', 1, KEYF_SCREEN_XMAX, nullptr},
    {"y_min", 1, 'd', 1, KEYF_SCREEN_YMIN, nullptr},
    {"y_max", 1, 'd', 1, KEYF_SCREEN_YMAX, nullptr},
    CMD_KEYWORD_END};
// file_prefix and hold both carry -99, so that code alone cannot tell the two keywords apart.
const Cmd_keyword_rec Cmds_record[] = {
    {"record", 1, 'n', 0, KEYFREC_RECORD, nullptr},
    {"file_number", 1, 's', 0, KEYFREC_FILE_NUMBER, Rec_fnumtyp_params},
    {"file_prefix", 1, 's', 0, -99, nullptr},
    {"hold", 2, 'd', 0, -99, nullptr},
    {"render_offscreen", 1, 'n', 0, KEYFREC_OFFSCREEN, nullptr},
    {"type", 1, 's', 0, KEYFREC_TYPE, Rec_typ_params},
    CMD_KEYWORD_END};
// timeset_leftof, timeset_rightof and timeset_between share the table Cmd_tsdefn and differ by
// keyword and code alone, so a change to Cmd_tsdefn reaches all three.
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

// The tables and the category names have static storage, so pointers to them stay valid for the
// whole run, however the callee keeps them.
void anim_install_commands() {
  // The first fifteen rows of Cmds_flip carry bare codes, 0 to 14 in row order: eleven and then
  // four, the same counts as the two lists that initialise Flipbook_attr in flipbook.cpp.
  // Reordering those settings or these rows means checking the other side too.
  cmd_category_install("anim_flipbook:", intrflipb_cmdproc, intrflipb_cmdproc, nullptr, intrflipb_ref,
                       Cmds_flip);
  cmd_category_install("anim_keyframe:", keyf_cmdproc, keyf_cmdproc, nullptr, keyf_ref, Cmds_keyf);
  cmd_category_install("anim_screens:", keyfvwin_cmdproc, keyfvwin_cmdproc, nullptr, keyfvwin_ref,
                       Cmds_screen);
  cmd_category_install("anim_recorders:", keyfrec_cmdproc, keyfrec_cmdproc, nullptr, keyfrec_ref,
                       Cmds_record);
  placom_register("time", keyframe_test_time);
  // Each use multiplies the speed by 1.2 and stops at 1.0, so it has no effect on a flipbook
  // already at full speed.
  placom_register("increase flipbook speed", flipbook_speed_up);
  placom_register("decrease flipbook speed", flipbook_speed_down);
  cmd_category_install("solution_time:", soltime_cmdproc, soltime_cmdproc, nullptr, soltime_ref,
                       Cmds_soltime);
}
