// Tools menu and revolution-tool area (see tools.h).
#include "interact/tools.h"

#include <string.h>
#include <strings.h>

#include "base/screen.h"
#include "client/command_dlog.h"
#include "flow/trace.h"
#include "query/probe.h"
#include "render/display_toggles.h"
#include "render/view_toggles.h"

// Keeps the Tools menu's toggles in step with the tool switches and turns "tools:" command lines
// into widget_toggle calls. The state lives in Curson, Lineon, Planon and Curve_clip_tool; menu
// rows are changed through set_row, which does nothing while no menu has filled in
// Tools_menu_windep. After a cursor, line or plane is set, tool_followups reads the tool back and
// passes its new place to a matching trace or probe.
Tools_menu_windep_rec Tools_menu_windep = {};

static void set_row(int row, int on) {
  if (Tools_menu_windep.set) Tools_menu_windep.set(row, on);
}

void tools_menu_init() {
  set_row(0, Curson);
  set_row(1, Lineon);
  set_row(2, Planon);
  // Clears the other quadric rows before setting the current one: kind 2 clears rows 4, 6 and 7
  // and sets row 5, kind 0 clears all four.
  tools_adjust_dep_srftggls(Curve_clip_tool);
  if (Curve_clip_tool >= 1 && Curve_clip_tool <= 4) set_row(3 + Curve_clip_tool, 1);
}

void tools_adjust_dep_srftggls(int kind) {
  if (kind < 0 || kind > 4) return;
  for (int k = 1; k <= 4; k++)
    if (k != kind) set_row(3 + k, 0);
}

void tools_one_at_a_time(int which) {
  const int *shown[3] = {&Curson, &Lineon, &Planon};
  void (*flip[3])() = {tggl_curs, tggl_line, tggl_plane};
  // Flips a tool only when its state differs from the wanted one, as a second flip would undo the
  // first. With which 1 and the cursor and line both on, only the cursor is flipped; a which
  // outside 0..2 wants all three off.
  for (int k = 0; k < 3; k++)
    if ((*shown[k] != 0) != (k == which)) flip[k]();
  if (which >= 0 && which <= 2 && Curve_clip_tool != 0) tggl_surface(0, Curve_clip_tool);
  // Menu rows 4..7 stand for kinds 1..4, so which 6 asks for kind 3; a kind already current is
  // left alone.
  if (which >= 4 && which <= 7 && Curve_clip_tool != which - 3) tggl_surface(1, which - 3);
}

void tool_followups(int tool) {
  if (tool == TOOL_CURSOR) {
    float p[3], size;
    cursor_position(&p[0], &p[1], &p[2], nullptr, &size, 0);
    if (Realtime_traces == 3) set_realtime_trace_pos_cursor(p);
    float probe[IQ_ATTRIBUTES] = {0};
    iq_attributes(probe, 0);
    if (probe[IQ_ACTION] == 2.0f && probe[IQ_METHOD] == 0.0f) iq_get_values();
  } else if (tool == TOOL_LINE) {
    float e1[3], e2[3], length;
    line_position(e1, e2, &length, 0);
    if (Realtime_traces == 4) set_realtime_trace_pos_line(e1, e2);
  } else if (tool == TOOL_PLANE && Realtime_traces == 5) {
    float c[4][3];
    plane_position(c[0], c[1], c[2], c[3], 0);
    set_realtime_trace_pos_plane(c[0], c[1], c[2], c[3]);
  }
}

static const char *const Tools_bad_value = "tools_cmdproc: Incorrect parameter.";

static int tools_refuse(const char *message) {
  disperr(message);
  Command_proc_err = 1;
  return -1;
}

int tools_cmdproc(const char *, const char *, const char *, const char *params, int cat_index,
                  int kw_row, int cmd_id, const int *, int) {
  // The row is checked before it indexes the keyword table; cat_index must already be a valid
  // category.
  if (kw_row < 0 || kw_row >= cmd_keyword_count(Cmds_cat[cat_index].keywords)) {
    return tools_refuse("The command does not exist.");
  }
  const char *text = params ? params : "";
  const char *keyword = Cmds_cat[cat_index].keywords[kw_row].keyword;
  if (cmd_id == 3 || cmd_id == 4) {
    // The common conversion takes an empty value for off: a line with no
    // value at all is refused instead, and the tool stays as it is.
    const char *word = text + strspn(text, " \t");
    if (!*word) {
      disperr(Cmd_no_value_entered);
      return tools_refuse(Tools_bad_value);
    }
    float on = 0.0f;
    if (cmd_process_params(cat_index, kw_row, text, &on) < 0) return tools_refuse(Tools_bad_value);
    widget_toggle(cmd_id, on != 0.0f ? 1 : 0);
    return 1;
  }
  const int option = cmd_process_strparams(text, cat_index, kw_row);
  if (option < 0) return tools_refuse(Tools_bad_value);
  if (strcasecmp(keyword, "quadric") == 0) {
    widget_toggle(6, option);
    return 1;
  }
  // Options 0 and 1 choose the drawing and also show the plane, option 2 shows it with the drawing
  // last chosen, and option 3 hides it without changing Plane_solid.
  if (option == 0 || option == 1) Plane_solid = option;
  widget_toggle(5, option == 3 ? 0 : 1);
  return 1;
}

void tools_ref(int cat_index) {
  tools_menu_init();
  if (Main_tooltggls_windep) Main_tooltggls_windep();
  cmd_clear_refresh(cat_index);
}
