// "anim_flipbook:" lines and the shared flipbook actions (see
// flipbook_cmds.h).  Owns the save-window values and the loading state the
// status dialog shows.  Saving and restoring pages are flipbook_files.h's.
#include "anim/flipbook_cmds.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "anim/flipbook.h"
#include "anim/flipbook_dynamic.h"
#include "anim/flipbook_files.h"
#include "anim/flipbook_load.h"
#include "base/real_text.h"
#include "base/screen.h"
#include "base/textutil.h"
#include "client/cmd_play.h"
#include "client/command_dlog.h"
#include "client/file_select_comm.h"
#include "derived/clip.h"
#include "derived/iso.h"
#include "model/realtime.h"
#include "model/solution_time.h"
#include "model/time_steps.h"
#include "model/tools.h"
#include "output/image_settings.h"
#include "parts/attribute.h"
#include "parts/read.h"
#include "render/animation_clock.h"

// Carries out flipbook actions for a panel, which passes from_command 0, and for command lines,
// which reach intrflipb_cmdproc by keyword row. The processor refuses lines while pages are being
// loaded or saved, sends the setting rows to attribute_line and hands the others to the shared
// actions or to the dynamic surface code. Panel actions write matching command lines to the
// recorder; a typed load adds at most the time range it took. Window values set by earlier lines
// stay in globals until a save_images line uses them.
const Cmd_option_rec ldf_type[] = {{"transient_data", 0}, {"mode_shapes", 1}, {"create_data", 2},
                                   {"linear_load", 3},    {"", -99}};
const Cmd_option_rec ldf_as[] = {{"graphic_objects", 0}, {"graphic_images", 1}, {"", -99}};
const Cmd_option_rec ldf_timeas[] = {{"simulation", 0}, {"step", 1}, {"", -99}};
// The values are the ones intrflipb_runtype_chng tests: 1 plays, 0 steps, and 99 falls through to
// its last branch, which ends the run.
const Cmd_option_rec flprun_typ[] = {{"auto", 1}, {"step", 0}, {"off", 99}, {"", -99}};
const Cmd_option_rec ldf_intpart[] = {{"start", 1}, {"stop", 0}, {"", -99}};
const Cmd_option_rec ldf_savwintype[] = {{"normal", 0}, {"user_defined", 1}, {"", -99}};

// Set by the save window type and size lines and handed on by save_images_line.
// intrflipb_save_pages takes them as arguments, so another caller can pass its own.
int Flipbook_save_wintype = 0;
int Flipbook_save_xsize = 0;
int Flipbook_save_ysize = 0;

// Limits and stride of a load, in time steps, simulation time or page numbers depending on the
// load type. intrflipb_load sets them before it calls flipbook_load, with the shown value starting
// at the begin value.
float Flipbook_load_begframe = 0;
float Flipbook_load_endframe = 0;
float Flipbook_load_stepby = 0;
float Flipbook_load_showt = 0;
int Flipbook_load_term = 0;

const char *const Flipbook_one_step_message =
    "Transient loading is used for time dependent data. Your data only\ncontains 1 time step.  "
    "You must either use Create Data or Mode Shapes.";

static const char Proc[] = "intrflipb_cmdproc: ";

// The category's refusal: the message, and the line fails.
static int refuse(const char *what) {
  // The flag fails the line, and the fixed result of -1 lets a caller show the message and leave
  // in one statement. Text beyond 399 characters is cut.
  Command_proc_err = 1;
  char text[400];
  snprintf(text, sizeof text, "%s%s", Proc, what);
  disperr(text);
  return -1;
}

// Does nothing while recording is off. A null value leaves out the blank as well, giving
// "anim_flipbook: load". A save_images line with the longest prefix, 254 characters, comes to 281
// and fits.
static void record(const char *keyword, const char *value) {
  if (!Recrdr) return;
  char line[400];
  snprintf(line, sizeof line, "anim_flipbook: %s%s%s", keyword, value ? " " : "", value ? value : "");
  cmdrec(line);
}

// ---- actions -------------------------------------------------------------------------

void intrflipb_load(int from_command) {
  // The idle values differ, 0 for Do_realtime_iso and -1 for Do_realtime_clips, so the two tests
  // must not be made alike.
  if (Do_realtime_iso != 0) end_all_iso_realtime();
  if (Do_realtime_clips != -1) end_realtime_clips();
  if (Current_mode < 0 || Current_mode > 2) {
    disperr("Must be in Scene, Part, or Frame mode to load the flipbook.");
    Command_proc_err = 1;
    return;
  }
  float before[FLIPBOOK_CREATE_VALUES], c[FLIPBOOK_CREATE_VALUES];
  flipbook_create_attribute(0, before);
  memcpy(c, before, sizeof c);
  // The panel, a typed or driven load and a file older than 7.0 take the
  // solution time range; a 7.0 file's load keeps its own begin and end.
  const bool takes_time_range =
      !from_command || Cmd_play_level == 0 || Current_cmdfile_version < 7.0f;
  if (takes_time_range) {
    c[FLB_BEGIN_STEP] = (float)Soltime_begstep;
    c[FLB_END_STEP] = (float)Soltime_endstep;
    c[FLB_BEGIN_SIMTIME] = Soltime_begsimt;
    c[FLB_END_SIMTIME] = Soltime_endsimt;
    // The two flags run opposite ways: show type 0 becomes 1, which is the value by_step tests for
    // below.
    c[FLB_SPECIFY_TIME_AS] = Soltime_showtype == 0 ? 1.0f : 0.0f;
  }
  // flipbook_load takes no arguments, so the range has to be stored before it runs. This also
  // comes before the step count test, so a refused load leaves the range in the attributes.
  flipbook_create_attribute(1, c);
  const int type = our_rint(c[FLB_LOAD_TYPE]);
  if (type == FLB_TRANSIENT && Time_tot_steps < 2) {
    // Nothing is loaded: a command file must not go on as if it had been.
    disperr(Flipbook_one_step_message);
    Command_proc_err = 1;
    return;
  }
  // Concerns loads as graphic objects. One part with an opaqueness below 1 is enough for the
  // warning, hence the break, and the load still goes on.
  if (our_rint(c[FLB_LOAD_AS]) == 0) {
    const Top_parts top;
    for (int k = 0; k < Num_p_partlist; k++) {
      int number, ptype, case_index, structured;
      char name[64];
      float opaque = 1.0f;
      if (top.get(k, &number, &ptype, name, &case_index, &structured) == -1) continue;
      if (get_common_attribute(1, &number, SLOT_OPAQUENESS, &opaque) == 1 && opaque < 1.0f) {
        caddtxt("WARNING:");
        caddtxt("Flipbook **> Transparency with flipbook objects will");
        caddtxt("Flipbook **> not work for parts that wrap around themselves.");
        caddtxt("Flipbook **> Try loading as images or using fill patterns.");
        break;
      }
    }
  }
  Flipbook_load_term = 0;
  if (type == FLB_TRANSIENT) {
    const bool by_step = c[FLB_SPECIFY_TIME_AS] == 1.0f;
    Flipbook_load_begframe = by_step ? c[FLB_BEGIN_STEP] : c[FLB_BEGIN_SIMTIME];
    Flipbook_load_endframe = by_step ? c[FLB_END_STEP] : c[FLB_END_SIMTIME];
    Flipbook_load_stepby = by_step ? c[FLB_STEP_BY] : c[FLB_STEP_SIMTIME];
  } else {
    Flipbook_load_begframe = 0;
    // Frames count from 0, so 10 pages to create give frames 0 to 9 with a stride of 1.
    Flipbook_load_endframe = c[FLB_NUMBER_TO_CREATE] - 1;
    Flipbook_load_stepby = 1;
  }
  Flipbook_load_showt = Flipbook_load_begframe;
  if (!from_command && Recrdr) {
    // A panel load marks its range, or its page count, even where the value did not change, so
    // that a replay does not depend on what was set before it. Other values are marked where they
    // differ from before.
    int flags[FLIPBOOK_CREATE_VALUES] = {};
    if (type == FLB_TRANSIENT) {
      flags[FLB_SPECIFY_TIME_AS] = 1;
      const bool by_step = c[FLB_SPECIFY_TIME_AS] == 1.0f;
      flags[by_step ? FLB_BEGIN_STEP : FLB_BEGIN_SIMTIME] = 1;
      flags[by_step ? FLB_END_STEP : FLB_END_SIMTIME] = 1;
    } else {
      flags[FLB_NUMBER_TO_CREATE] = 1;
    }
    for (int s = 0; s < FLIPBOOK_CREATE_VALUES; s++)
      if (before[s] != c[s]) flags[s] = 1;
    cmd_setrec_at(before, c, FLIPBOOK_CREATE_VALUES, cmd_find_category("anim_flipbook:"), flags,
                  1);
    // Comes after the settings, because a replayed load line works with the values set by then.
    record("load", nullptr);
  } else if (Recrdr && takes_time_range) {
    // A typed, driven or old file's load took the solution time range in
    // place of the range its lines gave: the range taken goes into the
    // record before the load line itself, since a replay (a file of this
    // version) loads the range its lines give.
    int flags[FLIPBOOK_CREATE_VALUES] = {};
    bool changed = false;
    for (int s = 0; s < FLIPBOOK_CREATE_VALUES; s++)
      if (before[s] != c[s]) flags[s] = 1, changed = true;
    if (changed)
      cmd_setrec_at(before, c, FLIPBOOK_CREATE_VALUES, cmd_find_category("anim_flipbook:"),
                    flags, 1);
  }
  set_working_cursor("**Loading**");
  flipbook_load();
  unset_working_cursor();
  if (Flipbook_status_close) Flipbook_status_close();
}

void intrflipb_delete_pages(int from_command) {
  // The question is put to a panel user alone; a command line deletes without asking.
  if (!from_command && !warn("Do you really want to delete the flipbook pages?")) return;
  // Playback ends before the pages go, so that it is not left running on pages that were removed.
  end_flipbook_run();
  flipbook_reset();
  if (!from_command) record("delete_all_pages", nullptr);
}

// ---- saving and restoring pages ----------------------------------------------------

#define FLIPBOOK_NAME_MAX 254  // longest file name or prefix of a save or restore

static const char Name_too_long[] = "Error saving flipbook images, file name too long.";

// The name with a leading "~" expanded into out (FLIPBOOK_NAME_MAX + 1
// bytes): 1, or -1 after its message.
static int expand_name(const char *name, char *out) {
  int nchars = (int)strlen(name), capacity = FLIPBOOK_NAME_MAX;
  // expfnam takes the length and the capacity by pointer. A result of -1 is reported as a '~' that
  // did not expand, and other negative results as a name too long.
  const int r = expfnam(name, &nchars, out, &capacity);
  if (r == -1) {
    disperr("Could not expand '~', try full name.");
    return -1;
  }
  if (r < 0) {
    disperr(expfnam_long_text(name, "File and path name too long when expanding '~'."));
    return -1;
  }
  return 1;
}

int intrflipb_save_pages(int from_command, const char *prefix, int window_type, int xsize,
                         int ysize) {
  Flipbook_load_term = 0;
  if (!prefix || !prefix[0]) return from_command ? 1 : -1;
  if (strlen(prefix) > FLIPBOOK_NAME_MAX) {
    disperr(Name_too_long);
    return -1;
  }
  char expanded[FLIPBOOK_NAME_MAX + 1];
  if (expand_name(prefix, expanded) == -1) return -1;
  // With report at 1 chkfil shows the message itself, which is why the panel case below returns at
  // once. For a command it is 0 and the message is made here.
  int mode = 1, report = from_command ? 0 : 1;
  if (!chkfil(expanded, &mode, &report)) {
    // A prefix that cannot be written fails the save, also on a command line.
    if (!from_command) return -1;
    char text[FLIPBOOK_NAME_MAX + 80];
    snprintf(text, sizeof text, "File '%s' cannot be created. Permission denied.", expanded);
    disperr(text);
    return -1;
  }
  set_working_cursor("**Saving Images**");
  const int saved = save_flipbook_images(expanded, window_type, xsize, ysize, from_command);
  // Closed before the result is looked at, so the status dialog goes away after a failed save as
  // well.
  if (Flipbook_status_close) Flipbook_status_close();
  if (saved != 1) {
    disperr("Flipbook: Save of images failed.");
    unset_working_cursor();
    return -1;
  }
  if (!from_command && Recrdr) {
    // The window lines go first because a replayed save_images uses the type and size set before
    // it. The prefix is recorded as given, with its '~', and is expanded anew on replay.
    record("save_win_type", window_type == 1 ? "user_defined" : "normal");
    if (window_type == 1) {
      char size[40];
      snprintf(size, sizeof size, "%d %d", xsize, ysize);
      record("save_win_size", size);
    }
    record("save_images", prefix);
  }
  unset_working_cursor();
  return 1;
}

int intrflipb_restore_pages(int from_command, const char *name) {
  (void)from_command;
  if (!name || strlen(name) > FLIPBOOK_NAME_MAX) {
    disperr(Name_too_long);
    return -1;
  }
  char expanded[FLIPBOOK_NAME_MAX + 1];
  if (expand_name(name, expanded) == -1) return -1;
  int mode = 0, report = 1;
  if (!chkfil(expanded, &mode, &report)) return -1;  // "cannot be read" was shown
  set_working_cursor("**Restoring Images**");
  const int r = restore_flipbook_images(expanded);
  if (r != 1) {
    if (r == -2) {
      char text[FLIPBOOK_NAME_MAX + 120];
      snprintf(text, sizeof text,
               "Flipbook: '%s' is not a whole pages file (short, or counts it cannot hold); "
               "nothing was restored.",
               expanded);
      disperr(text);
    }
    disperr("Flipbook: Restore of images failed.");
    unset_working_cursor();
    return -1;
  }
  unset_working_cursor();
  return 1;
}

void intrflipb_runtype_chng(int run_type, int from_command) {
  if (run_type == 1) {
    if (!from_command) record("run_type", "auto");
    // Flpaut is set first so that it already holds the new type when the run starts.
    Flpaut = 1;
    start_flipbook_run(0, 0);
    // A playback already running draws nothing here: it moves on by itself.
    animation_clock_poke();
  } else if (run_type == 0) {
    if (!from_command) record("run_type", "step");
    Flpaut = 0;
    start_flipbook_run(0, 0);
    float step, time;
    // This redraw is for the panel alone. It needs a frame time to show and a hook that has been
    // set, and is passed over when either is lacking.
    if (!from_command && get_flipbook_time(&step, &time) == 1 && Flipbook_neighbours.refresh_frame)
      Flipbook_neighbours.refresh_frame(step, time);
  } else {
    if (!from_command) record("run_type", "off");
    end_flipbook_run();
  }
}

int intrflipb_frame_chng(int by_page, float value, int from_command) {
  if (set_flipbook_time(by_page ? value : 0.0f, by_page ? 0.0f : value, by_page) == -1) {
    disperr(by_page ? "Flipbook Page specified was not found."
                    : "Flipbook Time specified was not found.");
    return -1;
  }
  if (!from_command && Recrdr) {
    record(by_page ? "page" : "time", real_text(value, "%f").c);
  }
  float step, time;
  if (get_flipbook_time(&step, &time) == 1 && Flipbook_neighbours.refresh_frame)
    Flipbook_neighbours.refresh_frame(step, time);
  return 1;
}

// ---- the processor -------------------------------------------------------------------

// Values of a row read as its type says; false when they do not read.
static bool read_values(int cat_index, int kw_row, const char *params, float *values) {
  return cmd_process_params(cat_index, kw_row, params, values) == 1;
}

static int attribute_line(int cat_index, int kw_row, const char *params) {
  // Rows up to FLB_STEP_SIMTIME are themselves the slot in the create block; later ones count from
  // 11 in the run block, so row 14 is slot 3. The block is read, one slot is changed and the block
  // is written back, so a refused parameter leaves the settings as they were.
  const bool create = kw_row <= FLB_STEP_SIMTIME;
  float block[FLIPBOOK_CREATE_VALUES];
  if (create)
    flipbook_create_attribute(0, block);
  else
    flipbook_run_attribute(0, block);
  const int slot = create ? kw_row : kw_row - 11;
  // These three rows take a word from an option list rather than a number, and -1 stands for a
  // word that was not accepted.
  if (kw_row == FLB_LOAD_TYPE || kw_row == FLB_LOAD_AS || kw_row == FLB_SPECIFY_TIME_AS) {
    int v = cmd_process_strparams(params, cat_index, kw_row);
    if (v == -1) return refuse("Incorrect option parameter.");
    block[slot] = (float)v;
  } else {
    float values[4];
    if (!read_values(cat_index, kw_row, params, values))
      return refuse("Parameters of the command were incorrect.");
    block[slot] = values[0];
  }
  if (create)
    flipbook_create_attribute(1, block);
  else
    flipbook_run_attribute(1, block);
  return 1;
}

// "save_images [kind] prefix": a movie kind (avi, sqv, mpeg) selects that
// image format for this save; without one the current format is used.  The
// format changes only when the save goes ahead and is put back when it fails.
static int save_images_line(const char *params) {
  char *answer = nullptr;
  // params may point into answer after this call, so answer is freed on the way out, once word and
  // prefix hold their own copies.
  if (cmd_param_asked(&params, &answer, Cmd_no_value_entered) == -1) return -1;
  const char *at = params;
  while (*at == ' ' || *at == '\t') at++;
  const char *word_end = at;
  while (*word_end && *word_end != ' ' && *word_end != '\t') word_end++;
  if (word_end - params >= 255) {
    free(answer);
    return refuse("flipbook save parameter too long.");
  }
  char word[256], prefix[FLIPBOOK_NAME_MAX + 300];
  snprintf(word, sizeof word, "%.*s", (int)(word_end - at), at);
  const char *rest = word_end;
  while (*rest == ' ' || *rest == '\t') rest++;
  // A single word is the prefix: "run1" saves under run1 in the current format. "avi run1" gives
  // the kind avi and the prefix run1, while "avi " with a trailing blank has a kind but no prefix
  // and is refused below.
  snprintf(prefix, sizeof prefix, "%s", *rest ? rest : word);
  // A prefix's trailing blanks are no part of the file name.
  for (size_t n = strlen(prefix); n > 0 && (prefix[n - 1] == ' ' || prefix[n - 1] == '\t');)
    prefix[--n] = 0;
  free(answer);
  int format = -1;
  if (*rest || word_end != at + strlen(at)) {
    // Text after the first word (even blanks only): the word is the kind.
    if (strcasecmp(word, "quivane_image") == 0) {
      disperr("Saving the flipbook in Quivane image format is no longer supported.  It has been "
              "replaced by the ability to save standard image formats. Old Quivane image movies "
              "can still be restored and played back with Quivane.");
      Command_proc_err = 1;
      return -1;
    }
    if (strcasecmp(word, "avi") == 0)
      format = IMG_AVI;
    else if (strcasecmp(word, "sqv") == 0)
      format = IMG_SPROLIX;
    else if (strcasecmp(word, "mpeg") == 0)
      format = IMG_MPEG;
    else {
      char text[320];
      snprintf(text, sizeof text, "Unknown flipbook movie kind '%s' (avi, sqv or mpeg).", word);
      return refuse(text);
    }
    if (!*rest) return refuse("A flipbook movie needs a file prefix.");
  }
  if (!prefix[0]) return refuse("A flipbook save needs a file prefix.");
  Image_settings_rec s;
  image_settings_io(0, &s);
  // The current format is kept for the way back after a failed save. The refusals above come
  // before the settings are touched, so they have nothing to undo.
  const int kept = s.format;
  if (format != -1) {
    s.format = format;
    image_settings_io(1, &s);
  }
  if (intrflipb_save_pages(1, prefix, Flipbook_save_wintype, Flipbook_save_xsize,
                           Flipbook_save_ysize) == 1)
    return 1;
  if (format != -1) {
    // The settings are read again so that just the format is put back, and a change made to
    // another setting during the save survives.
    image_settings_io(0, &s);
    s.format = kept;
    image_settings_io(1, &s);
  }
  // intrflipb_save_pages has shown its message by now, so the line is failed directly; refuse
  // would show a second one.
  Command_proc_err = 1;
  return -1;
}

int intrflipb_cmdproc(const char *, const char *, const char *, const char *params,
                      int cat_index, int kw_row, int, const int *, int) {
  if (kw_row == CMD_NOT_FOUND || kw_row < 0) return refuse("The command does not exist.");
  // The status dialog lets events run while pages are made: a line then
  // must not change or free the pages the load works on.
  if (Loading_flipbook || Loading_flippix) return refuse("The flipbook is loading pages.");
  if (flipbook_saving()) return refuse("The flipbook is saving its pages.");
  if (kw_row <= 14) return attribute_line(cat_index, kw_row, params);
  // Eight is the most that a row below uses, v[0] to v[7] for a dynamic plane or line.
  float v[8];
  switch (kw_row) {
    case FLIPB_RUN_TYPE: {
      int t = cmd_process_strparams(params, cat_index, kw_row);
      if (t == -1) return refuse("Incorrect run type.");
      intrflipb_runtype_chng(t, 1);
      // Auto or step without pages plays nothing: the line fails.
      if ((t == 0 || t == 1) && Flipbook_state.page_count == 0)
        return refuse("There are no flipbook pages to play.");
      return 1;
    }
    case FLIPB_TIME:
    case FLIPB_PAGE:
      if (!read_values(cat_index, kw_row, params, v)) return refuse("Incorrect command.");
      // A page or time that is not there fails the line, so that a command
      // file does not go on as if it had been shown.
      if (intrflipb_frame_chng(kw_row == FLIPB_PAGE, v[0], 1) == -1) {
        Command_proc_err = 1;
        return -1;
      }
      return 1;
    case FLIPB_RUN:
      if (!read_values(cat_index, kw_row, params, v)) return refuse("Incorrect command.");
      // Exactly 1 starts the run; another value stops it.
      if (v[0] != 1.0f) {
        end_flipbook_run();
        return 1;
      }
      if (start_flipbook_run(0, 0) == -1) return refuse("Could not start the flipbook.");
      return 1;
    case FLIPB_LOAD:
      // intrflipb_load returns nothing, so its failure shows in this flag alone. It is cleared
      // first so that an earlier error is not taken for one of this load.
      Command_proc_err = 0;
      intrflipb_load(1);
      return Command_proc_err == 1 ? -1 : 1;
    case FLIPB_DELETE_ALL:
      intrflipb_delete_pages(1);
      return 1;
    case FLIPB_INTERACTIVE_PART: {
      int on = cmd_process_strparams(params, cat_index, kw_row);
      if (on == -1) return refuse("Incorrect interactive part parameter.");
      flipbook_dynamic_surfaces(&on, 1);
      return 1;
    }
    case FLIPB_DYNAMIC_PLANE:
    case FLIPB_DYNAMIC_LINE:
      if (!read_values(cat_index, kw_row, params, v))
        return refuse("Incorrect interactive position information command.");
      flipbook_dynamic_surf_command(cmd_value_int(v[0]), cmd_value_int(v[1]), v[2], v[3], v[4],
                                    v[5], v[6], v[7]);
      return 1;
    case FLIPB_DYNAMIC_VALUE:
      if (!read_values(cat_index, kw_row, params, v))
        return refuse("Incorrect interactive position information command.");
      // Uses the same function as a plane or line, with the two values in the first place of each
      // group of three and -1 in the places this row does not give.
      flipbook_dynamic_surf_command(cmd_value_int(v[0]), -1, v[1], -1.0f, -1.0f, v[2], -1.0f,
                                    -1.0f);
      return 1;
    case FLIPB_MOVE_DYNAMIC_PLANE:
      if (!read_values(cat_index, kw_row, params, v)) return refuse("Incorrect dynamic plane command.");
      flipbook_dynamic_plane_command(cmd_value_int(v[0]), cmd_value_int(v[1]), v[2], v[3], v[4]);
      return 1;
    case FLIPB_SAVE_WIN_TYPE: {
      int t = cmd_process_strparams(params, cat_index, kw_row);
      if (t == -1) return refuse("Incorrect flipbook save window type.");
      Flipbook_save_wintype = t;
      return 1;
    }
    case FLIPB_SAVE_WIN_SIZE:
      if (!read_values(cat_index, kw_row, params, v))
        return refuse("Incorrect flipbook save window sizes.");
      Flipbook_save_xsize = cmd_value_int(v[0]);
      Flipbook_save_ysize = cmd_value_int(v[1]);
      return 1;
    case FLIPB_SAVE_IMAGES:
      return save_images_line(params);
    case FLIPB_RESTORE_IMAGES: {
      char name[FLIPBOOK_NAME_MAX + 2];
      if (cmd_param_text(params, name, sizeof name, Cmd_no_value_entered) == -1) return -1;
      if (intrflipb_restore_pages(1, name) != 1) {
        Command_proc_err = 1;
        return -1;
      }
      return 1;
    }
    default:
      return refuse("The command does not exist.");
  }
}

// Both hooks start out null, so their callers test them first; without a panel or a status dialog
// the calls are simply left out.
void (*Flipbook_panel_refresh)() = nullptr;
void (*Flipbook_status_close)() = nullptr;

void intrflipb_ref(int) {
  if (Flipbook_panel_refresh) Flipbook_panel_refresh();
}
