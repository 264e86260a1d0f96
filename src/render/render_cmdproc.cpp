// The "view:" command category (see render_cmdproc.h).  Owns Cmds_view and
// its option lists.
#include "render/render_cmdproc.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "client/command_dlog.h"
#include "base/screen.h"
#include "interact/stereo.h"
#include "render/disobj.h"
#include "render/display.h"
#include "render/glyphs.h"
#include "render/view_toggles.h"
#include "view/viewports.h"

// Turns one "view:" command line into calls on the engine's display switches. view_cmdproc gets
// the keyword's id from its row of Cmds_view and lets view_line convert the parameter in the way
// that id needs: an on/off value, an option word from one of the lists here, or plain text
// compared with On. The engine function is called after the conversion has succeeded, so a refused
// line leaves the switches as they were. A negative result travels back to view_cmdproc, which
// raises Command_proc_err. render_install_commands hands the processors, refresh functions and
// tables to the command layer.
const Cmd_option_rec view_pmodes[] = {{"part", 0},    {"plane", 1},   {"line", 2},
                                      {"cursor", 3},  {"look_at", 4}, {"plane_2pt", 5},
                                      {"", -99}};
// Several words share a value: "dynamic" and "dynamic_box" both give 1, "off" and "all_objects"
// both give 0. The values are the modes drawing_mode takes, so a new word needs one of 0, 1 or 2.
const Cmd_option_rec view_dmodes[] = {{"off", 0},         {"dynamic", 1},    {"static", 2},
                                      {"dynamic_box", 1}, {"static_box", 2}, {"all_objects", 0},
                                      {"", -99}};

enum View_cmd_id {
  VIEW_DRAWING = 0,  // "fast_display" and the four drawing-mode keywords
  VIEW_HIDDEN_SURFACE = 1,
  VIEW_HIDDEN_LINE = 2,
  VIEW_PERSPECTIVE = 3,
  VIEW_CLIPPING = 4,
  VIEW_STATIC_LIGHTING = 15,
  // The keyword keeps its row in the table, but view_line answers this id with a refusal.
  VIEW_FULL_COLOR = CMD_NO_COMMAND,
  VIEW_PICK_MODE = 10000,
  VIEW_FULL_SCREEN = 10001,
  VIEW_STEREO = 10002,
};

// Five rows share VIEW_DRAWING, so view_line looks at the keyword text again to tell the on/off
// row "fast_display" from the four that take an option word.
const Cmd_keyword_rec Cmds_view[] = {
    {"fast_display", 1, 'n', 0, VIEW_DRAWING, nullptr},
    {"hidden_surface", 1, 'n', 1, VIEW_HIDDEN_SURFACE, nullptr},
    {"hidden_line", 1, 'n', 1, VIEW_HIDDEN_LINE, nullptr},
    {"perspective", 1, 'n', 1, VIEW_PERSPECTIVE, nullptr},
    {"clipping", 1, 'n', 0, VIEW_CLIPPING, nullptr},
    {"static_lighting", 1, 'n', 1, VIEW_STATIC_LIGHTING, nullptr},
    {"full_color", 1, 'n', 1, VIEW_FULL_COLOR, nullptr},
    {"pick_mode", 1, 's', 1, VIEW_PICK_MODE, view_pmodes},
    {"full_screen", 1, 'n', 1, VIEW_FULL_SCREEN, nullptr},
    {"stereo", 1, 'n', 1, VIEW_STEREO, nullptr},
    {"detail_mode", 1, 's', 1, VIEW_DRAWING, view_dmodes},
    {"bounding_mode", 1, 's', 1, VIEW_DRAWING, view_dmodes},
    {"bounding_box", 1, 's', 1, VIEW_DRAWING, view_dmodes},
    {"display_mode", 1, 's', 1, VIEW_DRAWING, view_dmodes},
    CMD_KEYWORD_END,
};

#define HLINE_WORD_MAX 63  // characters of the on/off word of "hidden_line"

// An on/off value through the command language's common conversion: "ON"
// (any case) 1, any other text 0; -1 only after "??" got no answer.
static int on_off_value(const char *params, int cat_index, int kw_row) {
  float value = 0.0f;
  if (cmd_process_params(cat_index, kw_row, params, &value) < 0) return -1;
  return value != 0.0f ? 1 : 0;
}

// Shows the message and gives the -1 that view_cmdproc turns into Command_proc_err, so callers can
// return its result directly.
static int refuse(const char *message) {
  disperr(message);
  return -1;
}

// A switch keyword forced through its whole transition: the switch is put
// in the opposite state first, so the engine always rebuilds and redraws.
static void force_switch(int *setting, void (*engine)(int), int on) {
  *setting = on ? 0 : 1;
  // The engine runs while the switch holds the opposite value; the store after it leaves the
  // requested state whatever the engine did to the variable.
  engine(on);
  *setting = on;
}

// "hidden_line <word> [r g b]": one item switches in the part colours,
// four store the overlay colour; the word is bounded.
static int hidden_line_cmd(const char *params, int cat_index) {
  // params may be pointed at the text in answer, so answer is freed only once the parsing is over.
  char *answer = nullptr;
  if (cmd_param_asked(&params, &answer, Cmd_no_value_entered) < 0) return -1;
  char word[HLINE_WORD_MAX + 1] = "";
  float rgb[3] = {1.0f, 1.0f, 1.0f};
  const char *p = params + strspn(params, " \t");
  size_t n = strcspn(p, " \t");
  int items = 0;
  // An empty word or one over the limit leaves items at 0, which the count test below refuses.
  if (n && n <= HLINE_WORD_MAX) {
    snprintf(word, sizeof word, "%.*s", (int)n, p);
    items = 1;
    // The overlay colour: three numbers, each read whole.
    for (p += n; items < 4; items++) {
      p += strspn(p, " \t");
      n = strcspn(p, " \t");
      double v = 0.0;
      if (!n) break;
      // A word that is not a number drops the count to 0, so the line is refused and no colour is
      // stored.
      if (cmd_word_number(cat_index, "hidden_line", std::string(p, n), float_range(), &v) < 0) {
        items = 0;
        break;
      }
      // The switch word was item 1, so the first number goes to rgb[0] and the third brings the
      // count to 4.
      rgb[items - 1] = (float)v;
      p += n;
    }
    // Text after the third number refuses the line, as in "on 1 0 0 5". One or two numbers leave
    // items at 2 or 3 and fail the test below as well.
    if (items == 4 && p[strspn(p, " \t")]) items = 0;
  }
  float r = rgb[0], g = rgb[1], b = rgb[2];
  free(answer);
  if (items != 1 && items != 4) return refuse("view: Incorrect parameter.");
  int specify = items == 4 ? 1 : 0;
  // The colour choice is passed on before the switch is forced, so the redraw that follows finds
  // it in place.
  hidden_line_colors(&r, &g, &b, &specify, 1);
  force_switch(&Hlinet, toggle_hidden_line, strcasecmp(word, On) == 0 ? 1 : 0);
  return 1;
}

// Mode 0 off with the dynamic preference, 1 on and dynamic, 2 on and static.
static void drawing_mode(int mode) {
  int is_static = mode == 2 ? 1 : 0, on = mode != 0 ? 1 : 0;
  // The static or dynamic preference is set before box drawing is switched: mode 2 passes 1 and
  // then 1, mode 0 passes 0 and then 0.
  static_box_toggle_preference(&is_static, 1);
  box_toggle(&on, 1);
}

static int view_line(const char *keyword, const char *params, int cat_index, int kw_row,
                     int cmd_id) {
  int value = 0;
  switch (cmd_id) {
    case VIEW_FULL_COLOR:
      return refuse("The command does not exist.");
    case VIEW_DRAWING:
      if (strncasecmp(keyword, "fast_display", 12) == 0) {
        if ((value = on_off_value(params, cat_index, kw_row)) < 0)
          return refuse("view: Bad fast_display value.");
        box_toggle(&value, 1);
      } else {
        if ((value = cmd_process_strparams(params, cat_index, kw_row)) < 0)
          return refuse("view: Incorrect drawing mode.");
        drawing_mode(value);
      }
      return 1;
    case VIEW_HIDDEN_SURFACE:
    case VIEW_PERSPECTIVE:
    case VIEW_STATIC_LIGHTING: {
      char *answer = nullptr;
      if (cmd_param_asked(&params, &answer, Cmd_no_value_entered) < 0) return -1;
      // The whole parameter text is compared, and it must be read before answer is freed because
      // params may point into it.
      int on = strcasecmp(params, On) == 0 ? 1 : 0;
      free(answer);
      if (cmd_id == VIEW_HIDDEN_SURFACE) force_switch(&Solidt, solid, on);
      else if (cmd_id == VIEW_PERSPECTIVE) force_switch(&Person, pers_toggle, on);
      else force_switch(&Software_light, light_soft_toggle, on);
      return 1;
    }
    case VIEW_HIDDEN_LINE:
      return hidden_line_cmd(params, cat_index);
    case VIEW_CLIPPING:
      if ((value = on_off_value(params, cat_index, kw_row)) < 0)
        return refuse("view: Parameters of the command were incorrect.");
      user_clip_toggle(value);
      return 1;
    case VIEW_PICK_MODE:
      if ((value = cmd_process_strparams(params, cat_index, kw_row)) < 0)
        return refuse("view: Incorrect picking mode.");
      view_partpick_chng(value, 1);
      Cmds_cat[CMD_CAT_PART].refresh_needed = 1;
      return 1;
    case VIEW_FULL_SCREEN:
    case VIEW_STEREO:
      if ((value = on_off_value(params, cat_index, kw_row)) < 0)
        return refuse("view: Parameters of the command were incorrect.");
      if (cmd_id == VIEW_STEREO) process_stereo_cmd(value);
      else process_full_screen_cmd(value);
      return 1;
    default:
      return 1;
  }
}

int view_cmdproc(const char *, const char *, const char *keyword, const char *params,
                 int cat_index, int kw_row, int cmd_id, const int *, int) {
  // view_line has one exit back to this function, so the working cursor is removed on refusals
  // too.
  set_working_cursor("**Working**");
  int result = view_line(keyword, params ? params : "", cat_index, kw_row, cmd_id);
  unset_working_cursor();
  if (result < 0) Command_proc_err = 1;
  return result;
}

void view_ref(int cat_index) {
  view_menu_init();
  // The window's own update is a hook that may be unset.
  if (Main_viewtggls_windep) Main_viewtggls_windep();
  cmd_clear_refresh(cat_index);
}

void render_install_commands() {
  cmd_category_install("view:", view_cmdproc, view_cmdproc, nullptr, view_ref, Cmds_view);
  cmd_category_install("annot_entlbl:", entlbl_cmdproc, entlbl_cmdproc, nullptr, entlbl_ref,
                       Cmds_entlbl);
}
