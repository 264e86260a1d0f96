// Command-line options (see options.h). The scan is one pass from left to
// right; a later option overrides an earlier one. Options that need a value
// take the next word; where the value is optional a word beginning with "-"
// is left to be read as the next option.
#include "app/options.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "base/ccp.h"
#include "client/command_dlog.h"
#include "client/extdriver.h"
#include "client/startup.h"
#include "client/testcmd.h"
#include "data/data_dlog.h"
#include "palette/function.h"
#include "parts/read.h"
#include "render/disobj.h"
#include "state/backup.h"
#include "client/interf_settings.h"

static const char *const Usage_text[] = {
    "USAGE: quivane7 [-c [machine name]] [-cm] [-case casefilename]\n"
    "[-smallscreen] [-iwd] [-ar 'full archive file'] [-menuf #]\n"
    "[-iconlblf #] [-nb] [-p playfile] [-sc 'color name']\n"
    "[-rsh 'Remote Shell Program'] [-ff] [-range10] [-hc 'color name']\n",
    "[-ports #] [-gl] [-no_start_screen]\n",
    "[-no_quad_stereo] [-help] [-h] [-no_stencil_buff]\n"
    "[-no_display_list] [-security [#]] [-timeout #] [-mgd] [-mgdpos]\n"
    "[-batch [width height]] [X Arguments]\n",
    "***** The following are Quivane specific parameters: ****\n",
    "     -ar         - Restore from specified archive file.\n",
    "     -batch [width height] - Batch mode with optional width and height. To\n",
    "                             use batch you must also start quivane with -X.\n",
    "     -c          - Machine name to execute the Quivane server on\n",
    "     -case       - Read Quivane case file and display part loader.\n",
    "     -cm         - Manual connection of server at startup.\n",
    "     -display_list - Will force Quivane to use display lists (this is default).\n",
    "     -ff         - use the default Quivane fixed font.\n",
    "     -gl         - Will increase line drawing performance on old SGI machines.\n",
    "     -h   \t      - Prints this USAGE text.\n",
    "     -hc         - Current Selection Highlight Color Name\n",
    "     -help\t      - Prints this USAGE text.\n",
    "     -iconlblf   - Mode panel icon label font size\n",
    "     -iwd        - Ignore the working directory in the quivane.connect.default file.\n",
    "     -menuf      - Menu font size\n",
    "     -mgd hostname:0.0 - Multiple graphic displays. Show model in a display detached from "
    "the main interface.\n",
    "     -mgdpos 800x800+0+0 - Detached display position. Xsize x Ysize + Xloc + Yloc.\n",
    "     -nb         - No automatic backup recording\n",
    "     -no_display_list - Will force Quivane to use immediate mode graphics.\n",
    "     -no_quad_stereo  - If stereo in a window is available, will do full screen stereo "
    "instead.\n",
    "     -no_multi_sampling - Do not use MultiSampling.\n",
    "     -no_start_screen - Will ignore the start screen image - good for HP using TGS "
    "OpenGL.\n",
    "     -no_stencil_buff - Will assume that there is no working stencil buffer (some NT "
    "boxes).\n",
    "     -p          - Command file to play\n",
    "     -ports      - Specify the port for socket communication.\n",
    "     -range10    - Use 10% palette ranges by default.\n",
    "     -readerdbg  - Prints out user-defined reader information.\n",
    "     -rsh        - Remote shell program to do automatic connection.\n",
    "     -sc         - Section Label Color Name\n",
    "     -security [#] - Forces a handshake between the client and server using the # "
    "provided or a random number.\n",
    "     -smallscreen - Sets window attributes based on the screen size of 1024x768.\n",
    "     -timeout #  - Number of seconds to wait for server; default=60; infinite=-1.\n",
    "NOTE: -ssh and -cierr are no longer needed with quivane7.\n",
    "***** The following are some generic X window parameters. ****\n",
    "***** See your X Window User Guide for the full list: ****\n",
    "     -bg         - Background Color\n",
    "     -fg         - Foreground Color\n",
    "     -fn         - Font name. Note use 'menuf' to help interface adjust size.\n",
    "     -font       - Same as fn above.\n",
    "                 - These parameters are useful to distinguish\n",
    "                 - between more than one Quivane session running or\n",
    "                 - to just pick a color that is more pleasing to your eye.\n",
    "                 - The string color names can also be found in\n",
    "                 - your X Window User Guide.  Some color name examples\n",
    "                 - are skyblue, plum, white, cyan, lightgray, turquoise.\n",
};

void usage() {
  for (const char *line : Usage_text) fputs(line, stderr);
  exit(1);
}

// The state of one scan: the words and the position of the word being read.
struct Option_scan {
  int argc;
  char **argv;
  int i;
  const char *next() const { return i + 1 < argc ? argv[i + 1] : nullptr; }
  bool next_is_value() const { return next() && next()[0] != '-'; }
};
using Scan = Option_scan;

// Copies a value into a buffer of the given capacity, or prints the message
// when the value does not fit; 1 when copied.
static int copy_or_refuse(char *dest, size_t capacity, const char *value, const char *message) {
  if (strlen(value) >= capacity) {
    fputs(message, stderr);
    return 0;
  }
  memcpy(dest, value, strlen(value) + 1);
  return 1;
}

static int size_in_range(long long size, int fallback) {
  return size < 4 || size > 50 ? fallback : (int)size;
}

// "-case dir/file": the directory goes to the current case's data directory,
// the rest becomes its case file, read at the first expose.
static void case_file_option(const char *value) {
  size_t len = strlen(value);
  if (len > 0 && value[len - 1] == '/') {
    fprintf(stderr, "ERROR: No Case file specified.\n");
    exit(1);
  }
  const char *slash = strrchr(value, '/');
  const char *file = value;
  if (slash) {
    char dir[PATH_TEXT];
    snprintf(dir, sizeof dir, "%.*s", (int)(slash - value), value);
    which_path(Case_num, dir, 1);
    file = slash + 1;
  }
  snprintf(Data_geom_file[Case_num], sizeof Data_geom_file[Case_num], "%s", file);
  Data_format[Case_num] = DATA_FORMAT_CASEFILE;
  Cmd_data_startstep = -1;
  Cmd_line_filespecified = 1;
  int geom, result, measured;
  datachange_flags(&geom, &result, &measured, 0);
  geom = 1;
  datachange_flags(&geom, &result, &measured, 1);
}

// "-mgd name...": the names that follow, up to the next option, are extra
// displays.
static void displays_option(Scan &s) {
  Dpy_cnt = 1;
  while (s.next_is_value()) {
    const char *name = s.argv[++s.i];
    if (Dpy_cnt == MAX_DISPLAYS) {
      fprintf(stderr, "ERROR: Max number of graphic displays(%d) hit. Exiting...\n", MAX_DISPLAYS);
      exit(1);
    }
    if (strlen(name) >= DISPLAY_NAME_TEXT) {
      fprintf(stderr, "Max name of extra graphics display is %d. Exiting...\n", DISPLAY_NAME_TEXT);
      exit(1);
    }
    snprintf(Dpy_names[Dpy_cnt], DISPLAY_NAME_TEXT, "%s", name);
    Dpy_cnt++;
  }
}

// The sizes and places -mgdpos takes: a window of up to the largest
// drawing area GL gives, placed where X can put it.
static const long Mgd_size_least = 10, Mgd_size_most = 16384, Mgd_place_most = 32767;

// Reads the whole numbers of text in the form "N<sep>N<sep>..." into
// values: each separator in turn from seps; false when text is not of that
// form or a number is out of [least, most] for its place.
static bool geometry_numbers(const char *text, const char *seps, int count, int *values,
                             const long *least, const long *most) {
  const char *p = text;
  for (int k = 0; k < count; k++) {
    if (k > 0 && *p++ != seps[k - 1]) return false;
    if (!isdigit((unsigned char)*p)) return false;
    errno = 0;
    char *end = nullptr;
    const long long v = strtoll(p, &end, 10);
    if (errno == ERANGE || v < least[k] || v > most[k]) return false;
    values[k] = (int)v;
    p = end;
  }
  return *p == '\0';
}

// "-mgdpos WxH+X+Y", "WxH" or "+X+Y": the next word, which is read but not
// consumed. Without a next word nothing is given; a word of another form,
// or with a size or place out of range, ends the start.
static void display_geometry_option(Scan &s) {
  int values[4] = {-1, -1, -1, -1};
  const char *text = s.next();
  if (!text) return;
  if (text[0] == '-') {
    fprintf(stderr, "Sorry negative locations are not supported at this time.\n");
    exit(1);
  }
  const long least[4] = {Mgd_size_least, Mgd_size_least, 0, 0};
  const long most[4] = {Mgd_size_most, Mgd_size_most, Mgd_place_most, Mgd_place_most};
  const bool taken = text[0] == '+'
                         ? geometry_numbers(text + 1, "+", 2, values + 2, least + 2, most + 2)
                         : geometry_numbers(text, "x++", 4, values, least, most) ||
                               geometry_numbers(text, "x", 2, values, least, most);
  if (!taken) {
    fprintf(stderr,
            "***> Bad value '%s' for -mgdpos: WIDTHxHEIGHT+X+Y, WIDTHxHEIGHT or +X+Y is wanted, "
            "sizes from %ld to %ld and places from 0 to %ld.\n",
            text, Mgd_size_least, Mgd_size_most, Mgd_place_most);
    usage();
  }
  for (int i = 0; i < 4; i++)
    if (values[i] != -1) Mgd_geometry[i] = values[i];
}

// "-c [machine]": a machine name when the next word is not an option.
static void connect_option(Scan &s) {
  Connect_server = 1;
  Con_mode[1] = 0;
  if (s.next_is_value())
    copy_or_refuse(Con_mach[1], CON_TEXT, s.argv[++s.i],
                   "ERROR: Automatic connection machine name too long.\n");
}

// "-fn name": the next word whatever it begins with (font names begin with "-").
static void font_option(Scan &s) {
  if (!s.next()) usage();
  copy_or_refuse(User_specified_font, FONT_NAME_TEXT - 1, s.argv[++s.i],
                 "Font name too long. Ignoring.\n");
}

static void random_security_token() {
  srand((unsigned)(getpid() + time(nullptr)));
  Security_token = rand();
}

// The longest time-out whose milliseconds an int holds.
static const long long Timeout_most = INT_MAX / 1000;

// The options, one row each.  A number is read whole, in the row's range:
// anything else ends the program with a message and the usage text.
static const Option_rec Options_table[] = {
    {"-menuf", Option_value::required, true, 0, INT_MAX, nullptr,
     [](Scan &, const char *, long long n) { Menu_font_size = size_in_range(n, 13); }},
    {"-iconlblf", Option_value::required, true, 0, INT_MAX, nullptr,
     [](Scan &, const char *, long long n) { Iconlabel_font_size = size_in_range(n, -1); }},
    {"-p", Option_value::required, false, 0, 0, nullptr,
     [](Scan &, const char *v, long long) {
       snprintf(Cmd_line_playfile, PLAYFILE_TEXT, "%s", v);
       Cmd_line_play = 1;
     },
     PLAYFILE_TEXT - 1, "ERROR: Playfile name too long. Ignoring playfile.\n"},
    {"-case", Option_value::required, false, 0, 0, nullptr,
     [](Scan &, const char *v, long long) { case_file_option(v); }, 254,
     "ERROR: Case file name too long.\n", true},
    {"-gl", Option_value::none, false, 0, 0, nullptr,
     [](Scan &, const char *, long long) { Wireframe_lines = 0; }},
    {"-display_list", Option_value::none, false, 0, 0, nullptr,
     [](Scan &, const char *, long long) { Quivane_display_list = 0; }},
    {"-no_display_list", Option_value::none, false, 0, 0, nullptr,
     [](Scan &, const char *, long long) { Quivane_display_list = 1; }},
    {"-no_start_screen", Option_value::none, false, 0, 0, nullptr,
     [](Scan &, const char *, long long) { Dont_use_start_screen = 1; }},
    {"-no_stencil_buff", Option_value::none, false, 0, 0, nullptr,
     [](Scan &, const char *, long long) { Use_stencil_buffer = 0; }},
    {"-delay_refresh", Option_value::none, false, 0, 0, nullptr,
     [](Scan &, const char *, long long) { Play_file_no_update = 1; }},
    {"-batch", Option_value::none, false, 0, 0, nullptr,
     [](Scan &, const char *, long long) {
       fprintf(stderr,
               "ERROR: To use '-batch' you must run the \n"
               "       X-Windows(quivane7 -X) version of Quivane.\n");
       exit(1);
     }},
    {"-timeout", Option_value::any_next, true, -1, Timeout_most,
     "***> Bad timeout (seconds). Must be > -1",
     [](Scan &, const char *, long long n) {
       Connect_timeout = (int)n;
       ccsetstall((int)n);  // a value begun must end within the time-out (60 s when -1 or 0)
     }},
    {"-externalcmds", Option_value::none, false, 0, 0, nullptr,
     [](Scan &, const char *, long long) { Cmd_external_driver = 1; }},
    {"-externalcmdport", Option_value::required, true, 1000, 65535,
     "***>  Bad external cmd port number must be > 1000",
     [](Scan &, const char *, long long n) { Cmd_driver_port = (int)n; }},
    {"-no_quad_stereo", Option_value::none, false, 0, 0, nullptr,
     [](Scan &, const char *, long long) { Dont_use_stereo_in_window = 1; }},
    {"-no_multi_sampling", Option_value::none, false, 0, 0, nullptr,
     [](Scan &, const char *, long long) { Use_multi_sampling = 0; }},
    {"-extcfd", Option_value::none, false, 0, 0, nullptr,
     [](Scan &, const char *, long long) { Extend_plot3d_function_list = 1; }},
    {"-sc", Option_value::required, false, 0, 0, nullptr,
     [](Scan &, const char *v, long long) { snprintf(Section_colname, COLOR_NAME_TEXT, "%s", v); },
     COLOR_NAME_TEXT - 1, "ERROR: Section color name too long. Ignoring.\n"},
    {"-hc", Option_value::required, false, 0, 0, nullptr,
     [](Scan &, const char *v, long long) {
       snprintf(Main_highlight_colname, COLOR_NAME_TEXT, "%s", v);
     },
     COLOR_NAME_TEXT - 1, "ERROR: Current selection color name too long. Ignoring.\n"},
    {"-c", Option_value::own, false, 0, 0, nullptr,
     [](Scan &s, const char *, long long) { connect_option(s); }},
    {"-cm", Option_value::none, false, 0, 0, nullptr,
     [](Scan &, const char *, long long) {
       Connect_server = 1;
       Con_mode[1] = 1;
     }},
    {"-demo", Option_value::none, false, 0, 0, nullptr,
     [](Scan &, const char *, long long) { Demo_mode = 1; }},
    // accepted for old command lines; no effect
    {"-cierr", Option_value::none, false, 0, 0, nullptr, [](Scan &, const char *, long long) {}},
    {"-ar", Option_value::required, false, 0, 0, nullptr,
     [](Scan &, const char *v, long long) {
       snprintf(Bkup_autorestore_name, 256, "%s", v);
       Restore_archiveauto = 1;
     },
     255, "ERROR: Full Backup Archive File Name Too Long. Ignoring.\n", false,
     "the -ar archive's name is too long"},
    {"-nb", Option_value::none, false, 0, 0, nullptr,
     [](Scan &, const char *, long long) {
       Recrdr = 0;
       Recrdr_backup = 0;
     }},
    {"-iwd", Option_value::none, false, 0, 0, nullptr,
     [](Scan &, const char *, long long) { Ignore_working_dir = 1; }},
    {"-range10", Option_value::none, false, 0, 0, nullptr,
     [](Scan &, const char *, long long) { Use_10_range = 1; }},
    {"-multi_pipe", Option_value::dropped, true, 0, INT_MAX, nullptr,
     [](Scan &, const char *, long long n) {
       How_many_pipes = n <= 0 ? 1 : n > 8 ? 8 : (int)n;
       fprintf(stderr, "***** Multiple (%d) pipes enabled\n", How_many_pipes);
     }},
    {"-ports", Option_value::required, true, 1000, 65535,
     "***>  Bad server port number must be > 1000",
     [](Scan &, const char *, long long n) { Server_port = (int)n; }},
    // accepted; no effect beyond the check of its number
    {"-portp", Option_value::required, true, 1000, 65535,
     "***>  Bad plotter port number must be > 1000", [](Scan &, const char *, long long) {}},
    {"-mgd", Option_value::own, false, 0, 0, nullptr,
     [](Scan &s, const char *, long long) { displays_option(s); }},
    {"-mgdpos", Option_value::own, false, 0, 0, nullptr,
     [](Scan &s, const char *, long long) { display_geometry_option(s); }},
    {"-rsh", Option_value::required, false, 0, 0, nullptr,
     [](Scan &, const char *v, long long) {
       char path[RSH_TEXT];
       snprintf(path, sizeof path, "%s", v);
       change_rsh(path, 1);
     },
     RSH_TEXT - 1, "Remote shell name too long. Ignoring.\n"},
    {"-fn", Option_value::own, false, 0, 0, nullptr,
     [](Scan &s, const char *, long long) { font_option(s); }},
    {"-font", Option_value::own, false, 0, 0, nullptr,
     [](Scan &s, const char *, long long) { font_option(s); }},
    {"-smallscreen", Option_value::none, false, 0, 0, nullptr,
     [](Scan &, const char *, long long) { Small_screen = 1; }},
    {"-ff", Option_value::none, false, 0, 0, nullptr,
     [](Scan &, const char *, long long) { Fixedfont = 1; }},
    {"-ni", Option_value::none, false, 0, 0, nullptr,
     [](Scan &, const char *, long long) { Noicons = 1; }},
    {"-help", Option_value::none, false, 0, 0, nullptr,
     [](Scan &, const char *, long long) { usage(); }},
    {"-h", Option_value::none, false, 0, 0, nullptr, [](Scan &, const char *, long long) { usage(); }},
    {"-Z", Option_value::none, false, 0, 0, nullptr, [](Scan &, const char *, long long) { usage(); }},
    // Without a number a token is drawn from the process id and the time.
    {"-security", Option_value::optional, true, 0, INT_MAX, nullptr,
     [](Scan &, const char *v, long long n) {
       if (v)
         Security_token = (int)n;
       else
         random_security_token();
     }},
    {"-readerdbg", Option_value::none, false, 0, 0, nullptr,
     [](Scan &, const char *, long long) { Reader_dbg = 1; }},
};

const Option_rec *option_table(size_t *count) {
  *count = sizeof Options_table / sizeof Options_table[0];
  return Options_table;
}

// The whole of text as a decimal number; false when it is empty, has
// anything else in it or does not fit.
static bool whole_number(const char *text, long long *out) {
  if (!text[0] || isspace((unsigned char)text[0])) return false;
  errno = 0;
  char *end = nullptr;
  long long v = strtoll(text, &end, 10);
  if (*end || errno == ERANGE) return false;
  *out = v;
  return true;
}

// The number an option's value gives, or the refusal and the usage text.
static long long option_number(const Option_rec &o, const char *text) {
  long long n = 0;
  if (!whole_number(text, &n)) {
    fprintf(stderr, "***> Bad value '%s' for %s: a whole number is wanted.\n", text, o.name);
    usage();
  }
  if (n < o.low && o.low_message) {
    fputs(o.low_message, stderr);
    usage();
  }
  if (n < o.low || n > o.high) {
    fprintf(stderr, "***> Bad value '%s' for %s: it must be from %lld to %lld.\n", text, o.name,
            o.low, o.high);
    usage();
  }
  return n;
}

// The value word of row o at the scan's place, consumed; null when the
// option is given without one.
static const char *option_value_word(const Option_rec &o, Scan &s) {
  switch (o.value) {
    case Option_value::required:
      if (!s.next_is_value()) usage();
      return s.argv[++s.i];
    case Option_value::optional:
      return s.next_is_value() ? s.argv[++s.i] : nullptr;
    case Option_value::any_next:
      return s.next() ? s.argv[++s.i] : nullptr;
    case Option_value::dropped: {
      if (!s.next()) return nullptr;
      const char *word = s.argv[++s.i];
      return word[0] == '-' ? nullptr : word;
    }
    default:
      return nullptr;
  }
}

void process_args(int argc, char **argv) {
  snprintf(Section_colname, COLOR_NAME_TEXT, "%s", "maroon4");
  snprintf(Hot_text_colname, COLOR_NAME_TEXT, "%s", "red3");
  snprintf(Balloon_help_colname, COLOR_NAME_TEXT, "%s", "yellow");
  snprintf(Main_highlight_colname, COLOR_NAME_TEXT, "%s", "mediumspringgreen");

  startup_request_refused(nullptr);
  Scan s{argc, argv, 0};
  for (s.i = 1; s.i < argc; s.i++) {
    const Option_rec *row = nullptr;
    for (const Option_rec &o : Options_table)
      if (strcmp(argv[s.i], o.name) == 0) row = &o;
    if (!row) continue;  // left for the X toolkit
    const char *value = option_value_word(*row, s);
    if (value && !row->number && row->longest && strlen(value) > row->longest) {
      fputs(row->too_long, stderr);
      if (row->too_long_ends) exit(1);
      if (row->too_long_fails_start) startup_request_refused(row->too_long_fails_start);
      continue;
    }
    // An optional value left out: the option's own default; -timeout and
    // -multi_pipe without one are ignored.
    if (!value && row->number && row->value != Option_value::optional) continue;
    row->apply(s, value, value && row->number ? option_number(*row, value) : 0);
  }
}
