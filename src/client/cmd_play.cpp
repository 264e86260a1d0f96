// Command file playback (see cmd_play.h). This module owns the playback
// flags, the table of open files (one per nesting level 1..9) and the delay
// and delayed-refresh settings. The flags are changed by the Command dialog's
// controls (Interrupt, Step, Skip, Continue, Play) through the functions here
// or by setting Cmd_play_step_flag / Cmd_play_skip_flag directly; those
// controls run inside the event drains between lines and in the pause wait,
// which is also where a nested playback may start.
#include "client/cmd_play.h"

#include <strings.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "client/command_dlog.h"
#include "client/context_map.h"
#include "client/extdriver.h"
#include "client/startup.h"
#include "client/testcmd.h"
#include "base/textutil.h"
#include "base/screen.h"
#include "base/defaults.h"
#include "base/hooks.h"
#include "base/whole_file.h"

int Cmd_play_level = 0;
float Current_cmdfile_version = CMD_RUNNING_VERSION;
int Cmd_play_continue_flag = 0;
int Cmd_play_step_flag = 0;
int Cmd_play_skip_flag = 0;
int Cmd_play_quit_flag = 1;  // no command file plays at start
int Cmd_play_delay_time = 0;
int Play_file_no_update = 0;
static const Global_defaults Defaults(DEFAULTS_AT_RESET, Play_file_no_update);
int Cmd_file_format = 6;
void (*Cmd_play_viewer)() = nullptr;
void (*Cmd_play_redraw)() = nullptr;

static FILE *Play_files[CMD_PLAY_MAXNEST];  // open file of each nesting level; [0] never used
static char Play_names[CMD_PLAY_MAXNEST][255];  // expanded name of each level's file
static int Play_lines[CMD_PLAY_MAXNEST];      // lines read so far of each level's file
// Version of each level's file (from its VERSION line, +0.0001); [0] the
// running version, that of typed and driven lines.
static float Play_versions[CMD_PLAY_MAXNEST] = {CMD_RUNNING_VERSION};
static int Play_refused = 0;  // 1 once the outermost file's playback ended at a refused line
// 1 from a refused line until playback goes on past it (the person's
// Continue, Step or Skip): a file that ends, or is stopped, while this is
// set ended at the refused line.
static int Refusal_pending = 0;
// 1 while playback is paused by the file or the person (an "interrupt:"
// line, a Step) rather than by a refused line: such a pause waits for the
// person at the Command dialog even while a driver's line runs.
static int Play_paused_by_person = 0;

static const char *const Version_refused =
    "Due to the major enhancements/changes of Quivane 6.0, command files older than version 6.0 "
    "are not supported.  Many of the commands may still work, but there is no guarantee.  The "
    "first line of all new command/macro files contains       VERSION #.#   To eliminate this "
    "message add VERSION 6.0 as the first line.           ";


static void set_lastcat_nomatch() { snprintf(Cmd_lastcat, sizeof Cmd_lastcat, "%s", "nomatch"); }

static void close_level(int level) {
  if (Play_files[level]) fclose(Play_files[level]);
  Play_files[level] = nullptr;
}

// Closes every file of nesting level from and above.
static void close_levels_from(int from) {
  for (int level = from; level < CMD_PLAY_MAXNEST; level++) close_level(level);
}

// Stops all playback: the files of level 2 and above are closed now, the
// outermost one ends at its next check.
static void stop_all_playback() {
  close_levels_from(2);
  if (Cmd_play_level > 1) Cmd_play_level = 1;
  Cmd_play_quit_flag = 1;
  Cmd_play_continue_flag = 0;
}

#define LINE_TOO_LONG (-1)     // read_raw_line: a line over CMD_PLAY_MAXLINE characters
#define LINE_CONTROL_CHAR (-2) // read_raw_line: a line holding a control character
static int Control_char_code = 0;  // the control character of the line refused last

// Reads one line of at most CMD_PLAY_MAXLINE characters without its line
// end (line feed, or carriage return and line feed). 1 a line, 0 end of file,
// LINE_TOO_LONG or LINE_CONTROL_CHAR (NUL, a carriage return inside the line,
// any other control character but tab): the line is refused whole, so no
// part of it is taken for another line.  A line over the limit is not read
// on to its end, which may lie gigabytes further (a file with no line end
// at all): reading stops at the limit and the file ends there, since where
// its next line begins is not known.
static int read_raw_line(FILE *fp, char *buf, int *count) {
  if (!fp) return 0;
  int n = 0, c, refused = 0;
  while ((c = getc(fp)) != EOF && c != '\n') {
    if (n >= CMD_PLAY_MAXLINE + 1) {  // room for a '\r'
      refused = LINE_TOO_LONG;
      break;
    }
    buf[n++] = (char)c;
  }
  if (c == EOF && n == 0) return 0;
  (*count)++;
  if (!refused && n > 0 && buf[n - 1] == '\r') n--;
  if (n > CMD_PLAY_MAXLINE) refused = LINE_TOO_LONG;
  if (refused == LINE_TOO_LONG) fseek(fp, 0, SEEK_END);
  if (!refused) {
    int at = cmd_line_control_char(buf, (size_t)n);
    if (at >= 0) {
      refused = LINE_CONTROL_CHAR;
      Control_char_code = (unsigned char)buf[at];
    }
  }
  buf[refused ? 0 : n] = '\0';
  return refused ? refused : 1;
}

static bool blank_line(const char *line) {
  for (; *line; line++)
    if (!isspace((unsigned char)*line)) return false;
  return true;
}

// The next line that is not blank; as read_raw_line.
static int read_next_line(FILE *fp, char *buf, int *count) {
  int r;
  while ((r = read_raw_line(fp, buf, count)) == 1 && blank_line(buf)) {
  }
  return r;
}

// Played lines go through the Command dialog's command widget (history,
// execution, record); without the dialog they are executed and recorded
// the same way directly.
// While the line runs its warnings are acknowledged by themselves.
static int execute_line(const char *line) {
  screen_commands_begin();
  int r = cmd_entry_execute(line);
  if (r == -2) {
    r = cmd_process_and_refresh(line);
    if (Recrdr == 1) cmd_record_entered(line, cmd_last_line_refused());
  }
  screen_commands_end();
  return r;
}

// A delay between lines is there for watching: what the line changed is
// drawn before it.
static void wait_delay() {
  if (Cmd_play_delay_time <= 0) return;
  redraw_flush();
  sleep((unsigned)Cmd_play_delay_time);
}

// The Command dialog's Play toggle, file field and buttons once a file
// ends or is refused: the enclosing file's name while one still plays;
// when nothing plays, the toggle off (if asked) and no playback button
// offered. The field keeps the name of the file played last.
static void show_playing(int reset_toggle) {
  if (Cmd_play_level > 0) {
    cmdplay_showfile_windep(Play_names[Cmd_play_level]);
    return;
  }
  if (reset_toggle) cmdplay_toggle_windep(0, 0);
  cmdplay_buttons_windep(CMD_PLAY_BUTTONS_IDLE);
}

// A refused file leaves nothing open; once nothing plays any more the
// continue flag must not claim that a file runs, and the Command dialog
// shows no file nor button of a playback that did not start.
// Lines run from here on are of the version of the file that plays now,
// or of the running version once none does.
static void version_of_level() {
  Current_cmdfile_version =
      Cmd_play_level > 0 && Cmd_play_level < CMD_PLAY_MAXNEST ? Play_versions[Cmd_play_level]
                                                              : CMD_RUNNING_VERSION;
}

static int refuse_file(int level) {
  if (level > 0) {
    close_level(level);
    Cmd_play_level = level - 1;
  }
  version_of_level();
  if (Cmd_play_level == 0) {
    Cmd_play_continue_flag = 0;
    Cmd_play_quit_flag = 1;
  }
  show_playing(1);
  return -1;
}

// A file played for a line of the external driver pauses with nobody to
// continue it, and the driver waits for its answer: playback ends at the
// refused line, which is named, and the driver's line fails. The same when
// the refused line was the file's last one.
static void stop_for_driver(int level, int line_number) {
  char text[400];
  snprintf(text, sizeof text,
           "Command file %s stopped at its line %d, which was refused; the driver's line fails.",
           Play_names[level], line_number);
  caddtxt(text);
  fprintf(stderr, "%s\n", text);
  stop_all_playback();
  Play_refused = 1;
}

// Waits for the user while playback is paused: one event, input or timer of
// the application is dispatched (blocking), which may press Step, Skip,
// Continue or stop playback. Without the Command dialog nothing could ever
// resume playback, so the pause then stops it (at a refused line, the
// play fails).
static void pause_wait() {
  redraw_flush();
  if (!screen_cmd_dialog_exists() || !screen_wait_event()) {
    fprintf(stderr, "Command file playback stopped: no Command dialog to continue it from.\n");
    stop_all_playback();
    if (Refusal_pending) Play_refused = 1;
    return;
  }
  if (Cmd_play_step_flag) Cmd_play_continue_flag = 1;
}

// "play:" line: the name follows the word, after blanks, up to the next blank.
static void play_nested(const char *line) {
  if (!Cmd_play_step_flag) wait_delay();
  const char *p = line + 5;
  while (*p == ' ' || *p == '\t') p++;
  size_t n = strcspn(p, " \t");
  if (n == 0) {
    fprintf(stderr, "Command file line \"%s\" names no file; ignored.\n", line);
    return;
  }
  char name[CMD_PLAY_MAXLINE + 1];
  snprintf(name, sizeof name, "%.*s", (int)n, p);
  if (cmdplay(name, 0) != -1) return;
  // The nested file was refused (nested too deep, not opened, too old): the
  // "play:" line failed as any refused line does. Where the refusal ended
  // every file, the outermost play fails with it.
  Refusal_pending = 1;
  if (Cmd_play_quit_flag)
    Play_refused = 1;
  else if (Cmd_play_level > 0)
    cmd_playinterrupt();
}

// "interrupt:" line: tells the user, runs the line (which fails and so
// pauses playback) and leaves playback paused.
static void play_interrupt_line(const char *line) {
  if (!Demo_mode) {
    if (screen_cmd_dialog_exists())
      screen_usermesg("Message: Command file interrupted.", 0, 0);
    else
      caddtxt("Message: Command file Interrupted");
  }
  execute_line(line);
  cmd_playinterrupt();
  Play_paused_by_person = 1;
  set_lastcat_nomatch();
  cmd_refresh();
  unset_working_cursor();
  // In presentation mode the viewer takes over the mouse at this point.
  if (Demo_mode && Cmd_play_viewer) Cmd_play_viewer();
}

// A line of the file refused before it could run: said, with the file and
// the line, and playback pauses there as after a failed line.
static void refuse_read_line(int status, int level) {
  char text[600];
  if (status == LINE_CONTROL_CHAR)
    snprintf(text, sizeof text,
             "Line %d of the command file %s holds a control character (code %d); a line may "
             "hold no control character but tab. The line is refused.",
             Play_lines[level], Play_names[level], Control_char_code);
  else
    snprintf(text, sizeof text,
             "A line of the command file is longer than 327 characters. It is line %d of %s; "
             "the rest of the file is not played.",
             Play_lines[level], Play_names[level]);
  disperr(text);
  Refusal_pending = 1;
  cmd_playinterrupt();
  set_lastcat_nomatch();
  cmd_refresh();
}

// Handles one line read from the file of nesting level level. in_block is 1
// inside a false "if" block of this file.
static void play_line(int status, const char *line, int *in_block, int level) {
  if (status < 0) {
    refuse_read_line(status, level);
    return;
  }
  if (Cmd_play_skip_flag) {
    if (!*in_block) {
      Cmd_play_skip_flag = 0;  // the Skip button passes over this one line
    } else if (strncasecmp(line, "endif", 5) == 0) {
      Cmd_play_skip_flag = 0;
      *in_block = 0;
    }
    return;
  }
  if (strncasecmp(line, "if ", 3) == 0) {
    if (cmd_check_truth(line + 3)) {
      Cmd_play_skip_flag = 0;
    } else {
      Cmd_play_skip_flag = 1;
      *in_block = 1;
    }
    return;
  }
  if (strncasecmp(line, "endif", 5) == 0) {
    *in_block = 0;
    return;
  }
  if (strncasecmp(line, "play:", 5) == 0) {
    play_nested(line);
    return;
  }
  if (strncasecmp(line, "interrupt:", 10) == 0) {
    play_interrupt_line(line);
    return;
  }
  if (strncasecmp(line, "exit", 4) == 0 || strncasecmp(line, "quit", 4) == 0) {
    fprintf(stderr, "Executed an 'exit' command.\n");
    quit_rout();
    return;
  }
  if (execute_line(line) == -1) Refusal_pending = 1;
  if (!Cmd_play_step_flag) wait_delay();
}

int cmdplay(const char *file, int reset_toggle) {
  screen_cmd_dialog_build();

  if (!file || !file[0]) {
    // The person stops a file that a driver's line plays (its "play:", or a
    // restore waiting for the person's mapping): the line did not do what it
    // asked, and is answered so as the file ends.
    if (Cmd_driver_line_busy && Cmd_play_level > 0) {
      char text[400];
      snprintf(text, sizeof text, "Command file %s stopped by the user; the driver's line fails.",
               Play_names[1]);
      caddtxt(text);
      fprintf(stderr, "%s\n", text);
      Play_refused = 1;
    }
    stop_all_playback();
    return 1;
  }

  char name[255];
  int nchars = (int)strlen(file);
  int capacity = 255;  // at most 254 characters
  int expanded = expfnam(file, &nchars, name, &capacity);
  if (expanded == -2) {
    disperr(expfnam_long_text(file, "Comamnd file and path name too long when expanding '~'."));
    return refuse_file(0);
  }
  if (expanded < 0) {
    disperr("Could not expand '~' in command file, try full name.");
    return refuse_file(0);
  }

  cmdplay_toggle_windep(1, 0);
  Cmd_play_quit_flag = 0;
  Cmd_play_continue_flag = 1;
  set_lastcat_nomatch();

  if (Cmd_play_level + 1 >= CMD_PLAY_MAXNEST) {
    char msg[80];
    snprintf(msg, sizeof msg, "Too many recursive command files, max = %d.\n", CMD_PLAY_MAXNEST);
    disperr(msg);
    Cmd_play_quit_flag = 1;
    return refuse_file(0);
  }
  // A FIFO, device or directory is refused without waiting on it; a file
  // with nothing in it has no line to play.
  std::string why;
  FILE *fp = read_stream_open(name, &why);
  if (fp && getc(fp) == EOF) {
    fclose(fp);
    fp = nullptr;
    why = std::string("Command file '") + name + "' is empty: it has no line to play.";
  }
  if (!fp) {
    disperr(("Could not open the command file to play.\n" + why).c_str());
    Cmd_play_quit_flag = 1;
    return refuse_file(0);
  }
  rewind(fp);
  const int level = ++Cmd_play_level;
  Play_files[level] = fp;
  snprintf(Play_names[level], sizeof Play_names[level], "%s", name);
  Play_lines[level] = 0;
  if (level == 1) Play_refused = Refusal_pending = 0;
  // Redraws the lines ask for are held back while the file runs and drawn
  // when it ends (or pauses, or waits).
  struct Redraws_held {
    Redraws_held() { redraw_defer_begin(); }
    ~Redraws_held() { redraw_defer_end(); }
  } held;

  char line[CMD_PLAY_MAXLINE + 2];
  int status = read_raw_line(fp, line, &Play_lines[level]);
  Current_cmdfile_version = 5.0f;  // a file without a VERSION line is of an old version
  // A version that is no number is refused as one too old.
  double version = 0.0;
  std::string version_word;
  if (status == 1 && strncasecmp(line, "VERSION", 7) == 0)
    Current_cmdfile_version = read_version_text(line + 7, &version, &version_word) == NUMBER_TEXT_OK
                                  ? (float)version + 0.0001f
                                  : 0.0f;
  Play_versions[level] = Current_cmdfile_version;
  if (Current_cmdfile_version < CMD_PLAY_MINVERSION) {
    std::string text = std::string(Version_refused) + "\nRefused: the command file " + name +
                       ", its line 1: ";
    text += status == 1   ? "\"" + std::string(line) + "\"."
            : status == 0 ? "(the file is empty)."
                          : "(a line that is not text or too long).";
    disperr(text.c_str());
    return refuse_file(level);
  }
  cmdplay_showfile_windep(name);

  if (Context_restore == 1) Check_context_state = 1;

  int in_block = 0;
  int line_number = 0;  // the file's line played last
  status = read_next_line(Play_files[level], line, &Play_lines[level]);
  while (status != 0 && !Cmd_play_quit_flag && Play_files[level]) {
    if (!Cmd_play_continue_flag) {
      if (Cmd_driver_line_busy && !Play_paused_by_person)
        stop_for_driver(level, line_number);
      else
        pause_wait();
      continue;
    }
    cmd_entry_show(line);
    line_number = Play_lines[level];
    Play_paused_by_person = 0;
    Refusal_pending = 0;
    play_line(status, line, &in_block, level);
    status = read_next_line(Play_files[level], line, &Play_lines[level]);
    if (Cmd_play_step_flag) {
      if (status == 1) cmd_entry_show(line);
      set_lastcat_nomatch();
      cmd_refresh();
      redraw_flush();
      Cmd_play_step_flag = 0;
      Cmd_play_continue_flag = 0;
      Play_paused_by_person = 1;
    }
    if (!Cmd_play_quit_flag) {
      screen_noop_event();
      check_for_events();
    }
    if (!Cmd_play_continue_flag && status == 1) cmd_entry_show(line);
  }

  // A file whose last line was refused ended at it: a driver's line fails
  // as at a refused line further up; the outermost file's play fails.
  if (status == 0 && !Cmd_play_quit_flag && Refusal_pending) {
    if (Cmd_driver_line_busy)
      stop_for_driver(level, line_number);
    else if (level == 1)
      Play_refused = 1;
  }
  // A context file that ends inside a header block lost the block's end.
  if (status == 0 && !Cmd_play_quit_flag && Check_context_state == 1) cmd_context_header_end();

  if (Cmd_play_quit_flag) {
    close_levels_from(1);
    Cmd_play_level = 0;
  } else {
    close_level(level);
    Cmd_play_level = level - 1;
  }
  version_of_level();
  // A file that ended inside select_begin .. select_end must not leave every
  // later line swallowed as an id line.
  cmd_select_reset();
  // Neither a false "if" block left open nor a Step or Skip pressed at the
  // end may reach into the lines that run next.
  if (in_block) Cmd_play_skip_flag = 0;
  if (Cmd_play_level == 0) {
    Cmd_play_quit_flag = 1;  // nothing plays any more
    Cmd_play_continue_flag = 0;
    Cmd_play_step_flag = 0;
    Cmd_play_skip_flag = 0;
    if (Play_file_no_update) cmd_delay_refresh(0, 1);
  }
  cmd_refresh();
  show_playing(reset_toggle);
  Cmd_file_format = 6;
  if (Play_refused) {
    Command_proc_err = 1;
    return -1;
  }
  return 1;
}

int cmd_play_norecord(const char *file) {
  int saved = Recrdr;
  Recrdr = 0;
  int r = cmdplay(file, 1);
  Recrdr = saved;
  return r;
}

int cmd_check_truth(const char *condition) {
  if (!condition) return 0;
  const char *p = condition;
  while (*p == ' ' || *p == '(') p++;
  size_t n = strcspn(p, ")");
  return (n == 5 && strncmp(p, "PHIGS", 5) == 0) ? 1 : 0;
}

// Pausing also closes a selection block the paused file left open, since
// it would swallow every later line. The buttons follow whatever started the
// file (the Play toggle, -p, a driven or nested "play:", a macro, a context
// restore), so that the pause can always be resumed; a line that fails
// while nothing plays offers none of them.
void cmd_playinterrupt() {
  Cmd_play_continue_flag = 0;
  redraw_flush();
  cmdplay_buttons_windep(Cmd_play_level > 0 ? 1 : CMD_PLAY_BUTTONS_IDLE);
  cmd_select_reset();
  if (!Context_restore) {
    cmd_delay_refresh(0, 1);
    screen_cmd_dialog_show();
  }
  screen_error_raise();
}

// The driver's line waits with the file: what it asked for needs the
// person's answer, and once it is given the file plays to its end and the
// line is answered as the file ends.
void cmd_playpause_for_person() {
  cmd_playinterrupt();
  Play_paused_by_person = 1;
}

// Only a file that is open can run on: a continue flag left set while nothing
// plays would keep the refresh after typed lines waiting for a file's end.
void cmd_playcontinue() {
  if (Cmd_play_level > 0) Cmd_play_continue_flag = 1;
  cmdplay_buttons_windep(Cmd_play_level > 0 ? 0 : CMD_PLAY_BUTTONS_IDLE);
}

void cmd_play_delay(int seconds, int norecord) {
  Cmd_play_delay_time = seconds;
  if (Recrdr == 1 && !norecord) {
    char line[64];
    snprintf(line, sizeof line, "%s %s %d", "command:", "delay", seconds);
    cmdrec(line);
  }
  cmd_interf_refresh();
}

int refresh_deferred() { return Play_file_no_update && Cmd_play_level > 0; }

void cmd_delay_refresh(int on, int norecord) {
  int was_on = Play_file_no_update;
  Play_file_no_update = on ? 1 : 0;
  if (!on && was_on && Cmd_play_redraw) Cmd_play_redraw();
  if (Recrdr == 1 && !norecord) {
    char line[64];
    snprintf(line, sizeof line, "%s %s %s", "command:", "delay_refresh", on ? On : Off);
    cmdrec(line);
  }
  cmd_interf_refresh();
}

// A line from the driver: executed as if typed, then three no-op events
// go through the X server so that what the line changed is drawn before
// the driver gets its answer.
int cmd_process_basedonmode(const char *line) {
  screen_commands_begin();  // what the settling dispatches belongs to the line too
  int r = execute_line(line);
  screen_settle();
  screen_commands_end();
  return r;
}
