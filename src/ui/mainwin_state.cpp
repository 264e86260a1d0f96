// The main window's widget holders (see mainwin_state.h), null until the
// main window is built, and the main part list's rows, written by the main
// part list.
#include "ui/mainwin_state.h"

Widget Main_control_form = nullptr;
Widget Main_menubar = nullptr;
Widget Main_status = nullptr;
Widget Main_featureicon_scrollwin = nullptr;
Widget Main_featureicon_rowcol = nullptr;
Widget Main_featscroll_up = nullptr;
Widget Main_featscroll_down = nullptr;
Widget Main_part_list = nullptr;
Widget Main_partindic_list = nullptr;
Widget Main_part_vertscrollbar = nullptr;
Widget Main_interact_win = nullptr;
Widget Main_interact_rowcol = nullptr;
Widget Main_hsurf_tggl = nullptr;
Widget Main_hline_tggl = nullptr;
Widget Main_cursor_tggl = nullptr;
Widget Main_line_tggl = nullptr;
Widget Main_plane_tggl = nullptr;
Widget Main_axis_tggl = nullptr;
Widget Main_fastdisplay_tggl = nullptr;
Widget Main_info_button = nullptr;
Pixel Main_originfo_pixel = 0;
Widget Main_showlegend_but = nullptr;
Widget Main_viewpos_buttons[MAIN_VIEWPOS_BUTTONS] = {};
Widget Main_tooltips_tggl = nullptr;

int Prtfrm_listbytype = 0;
int *Listbytype_to_main = nullptr;
int Num_p_inlist = 0;
