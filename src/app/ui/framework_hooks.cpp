// Framework hooks (see framework_hooks.h).  Owns the drawers of the small GL
// areas; everything else attached here belongs to the modules named.
#include "app/ui/framework_hooks.h"

#include <cstdlib>

#include "anim/flipbook.h"
#include "anim/timeset.h"
#include "anim/ui/anim_windep.h"
#include "app/ui/case_menu.h"
#include "app/ui/detail_editor.h"
#include "app/ui/feature_icons.h"
#include "app/ui/gwin_input.h"
#include "app/ui/legend_visibility.h"
#include "app/ui/main_toggles.h"
#include "app/ui/part_list.h"
#include "app/ui/qedit_annot.h"
#include "app/ui/qedit_icons.h"
#include "data/ui/data_windep.h"
#include "interact/tool_drag.h"
#include "interact/tools.h"
#include "palette/function.h"
#include "palette/ui/function_windep.h"
#include "parts/ui/part_show.h"
#include "query/ui/queryfile.h"
#include "render/part_show.h"
#include "render/render_cmdproc.h"
#include "state/full_backup.h"
#include "variables/variables.h"
#include "view/transf_editor.h"
#include "state/prefs.h"
#include "state/ui/iconpanel.h"
#include "ui/color_chooser.h"
#include "ui/command_dialog.h"
#include "ui/feature_calls.h"
#include "ui/file_select.h"
#include "ui/general_windep.h"
#include "ui/screen_query.h"
#include "ui/widgen.h"
#include "ui/window_codes.h"
#include "view/ui/transf_dialog.h"
#include "view/ui/viewport_panel.h"
#include "view/viewports.h"

// Drawers of the small areas, called on expose (and resize where the area
// redraws on resize).
static void draw_hist() { update_function_hist(); }
static void draw_legend() { update_function(); }
static void draw_partvis() { draw_part_viewport_vis_gl(4); }
static void draw_vpsel() { draw_selected_viewport_chooser_gl(5); }
static void draw_patch() { draw_colorsel_window(); }
static void draw_mix() {
  set_colorselmix_win_locat();
  draw_colorsel_window();
}
static void draw_show() { part_show_refresh(); }
static void draw_bg() { draw_background_editor(); }
static void draw_qedvis() { draw_part_viewport_vis_gl(10); }
static void draw_zclip() { draw_zclipp_area_gl(); }
static void draw_viewer() { draw_atfrom_gl(); }
static void draw_casevis() { draw_part_viewport_vis_gl(14); }
static void draw_rev() { draw_revtool_area_gl(); }
static void draw_redo() { draw_selected_viewport_chooser_gl(18); }
static void draw_timesets() { draw_timeset_area_gl(); }

// Each small area's drawer, input callback and holding dialog.
static void attach_areas() {
  window_code_attach(2, draw_hist, gwinvarhist_inputCB, &Detaileditor_dialog);
  window_code_attach(3, draw_legend, gwinvarlgnd_inputCB, &Detaileditor_dialog);
  window_code_attach(4, draw_partvis, gwin_partviewportvis_inputCB, &Detaileditor_dialog);
  window_code_attach(5, draw_vpsel, gwin_transfviewportsel_inputCB, nullptr);
  window_code_attach(6, draw_patch, gwincolselpatch_inputCB, &Colorselect_dialog);
  window_code_attach(7, draw_mix, gwincolselmix_inputCB, &Colorselect_dialog);
  window_code_attach(8, draw_show, nullptr, &Graphics_show_dialog);
  window_code_attach(9, draw_bg, gwin_viewpcolor_inputCB, &Viewp_bgcolorattr_dialog);
  window_code_attach(10, draw_qedvis, gwin_qedpartviewportvis_inputCB,
                     &Qedit_partviewpvis_dialog);
  window_code_attach(11, draw_zclip, gwin_zclip_inputCB, &Transformation_dialog);
  window_code_attach(12, draw_viewer, gwin_viewer_inputCB, &Transformation_dialog);
  window_code_attach(14, draw_casevis, gwin_caseviewportvis_inputCB, &Case_viewpvis_dialog);
  window_code_attach(15, draw_rev, gwin_transfrevtool_inputCB, &Transformation_dialog);
  window_code_attach(17, nullptr, nullptr, &Featintr_flipstatus_dialog);
  window_code_attach(18, draw_redo, gwin_transfwhichredo_inputCB, &Transf_redowhichviewp_dialog);
  for (int i = 0; i < TIMESET_SCALES; i++)
    window_code_attach(20 + i, draw_timesets, gwin_timeset_inputCB, nullptr);
  Show_area_init = part_draw_init;
  Show_window_closeCB = part_showsel_closeCB;
}

// The registered dialogs whose modules sit above the framework (Widgen_tbl
// rows 1, 4-11, 15 and 16).
static void attach_dialogs() {
  widgen_attach(1, &Transformation_dialog, transf_gen_dialog);
  widgen_attach(4, &Query_file_dialog, gen_query_file);
  widgen_attach(5, &File_genericdata_dialog, gen_genericread_dialog);
  widgen_attach(6, &File_tarvdata_dialog, gen_tarv5read_dialog);
  widgen_attach(7, &File_n3sdata_dialog, gen_n3sread_dialog);
  widgen_attach(8, &File_estetdata_dialog, gen_estetread_dialog);
  widgen_attach(9, &File_estetvctbld_dialog, gen_estetvctbld_dialog);
  widgen_attach(10, &File_plot3ddata_dialog, gen_plot3dread_dialog);
  widgen_attach(11, &Detaileditor_dialog, gen_detailed_dialog);
  widgen_attach(15, &Main_large_partlist_dialog, nullptr);
  widgen_attach(16, &Main_showlgndcmpnts_dialog, nullptr);
  Busy_dialogs[0] = &Detaileditor_dialog;
  Busy_dialogs[1] = &Transformation_dialog;
}

// A part picked in the graphics window selected in the main list (added
// to its selection with add): its row, or -1.
static int select_picked_part(int number, int add) {
  mainprt_select_partseid(add, 1, &number, 1);
  int count = 0, *internal = nullptr, *numbers = nullptr, row = -1;
  if (selected_parts(PLIST_MAIN, &count, &internal, &numbers) == 1)
    for (int k = 0; k < count; k++)
      if (numbers[k] == number) row = internal[k];
  free(internal);
  free(numbers);
  return row;
}

// The full backup's calls on the main window: Part mode for the operation,
// and after a restore the tool, view and case dialogs, the part list, the
// variables, the icon panel and the Transformation Editor brought up to date.
static void bkup_part_mode(int restore) { qedit_switch_iconpanel_windep(1, restore); }
static void bkup_mode_back(int mode) { qedit_switch_iconpanel_windep(mode, 0); }
static void bkup_refresh_main() {
  tools_ref(cmd_find_category("tools:"));
  view_ref(cmd_find_category("view:"));
  case_ref(cmd_find_category("case:"));
  mainprt_list_refresh();
  var_reset_interface();
  qedit_switch_iconpanel_windep(Current_mode, 0);
  transf_dialog_init();
}

// The flipbook raises the main windows before it reads pixel pages back,
// and draws its progress bar into the status dialog's area once it exists.
static void flipbook_raise() { gwin_pop_windep(0); }
static int flipbook_status_size(int *width, int *height) {
  if (!Flpbkstatwin) return 0;
  int x = 0, y = 0;
  get_win_location(Flpbkstatwin, &x, &y, width, height, 0);
  return 1;
}

void framework_hooks_install() {
  Flipbook_neighbours.raise_windows = flipbook_raise;
  Flipbook_neighbours.status_window = flipbook_status_size;
  Bkup_windep.qedit_part_mode = bkup_part_mode;
  Bkup_windep.qedit_mode = bkup_mode_back;
  Bkup_windep.refresh_interface = bkup_refresh_main;
  Bkup_windep.end_flipbook_run = [] { end_flipbook_run(); };
  Pick_part_select = select_picked_part;
  function_windep_install();
  qedit_annot_install();
  Feature_manage = main_feature_manage;
  attach_areas();
  attach_dialogs();
  Colorselect_background_show = set_current_background_color;
  Colorselect_background_fields = viewp_bgcolortext_chng;
  Cmd_general_prefs_save = [] { iconpanel_save_generalpref(); };
  Fsel_case_data.add_case = case_addCB;
  Fsel_case_data.replace_case = case_replaceCB;
  Fsel_case_data.delete_case = case_deleteCB;
  Fsel_case_data.read_data = data_read_byformatCB;
  Fsel_case_data.formats = Data_format_menu;
  Fsel_case_data.format_rows = DATA_FORMAT_ROWS;
  Fsel_case_data.data_dialog = &File_data_dialog;
}
