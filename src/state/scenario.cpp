// Scenario directories (see scenario.h).  Owns the description block's
// buffer, the command's directory and the three animation flags; the
// scenario file's sections belong to their own modules and are reached by
// name through Bkup_tbl.
#include "state/scenario.h"

#include <errno.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "anim/flipbook.h"
#include "base/bkup_section.h"
#include "base/bkup_words.h"
#include "base/screen.h"
#include "base/whole_file.h"
#include "base/textutil.h"
#include "client/cmd_play.h"
#include "client/command_dlog.h"
#include "client/file_select_comm.h"
#include "flow/anim_trace.h"
#include "model/anim_state.h"
#include "model/keyframes.h"
#include "model/part_attr.h"
#include "model/part_table.h"
#include "output/image_settings.h"
#include "parts/part_delete.h"
#include "parts/part_rebuild.h"
#include "render/disobj.h"
#include "state/backup.h"
#include "state/context.h"
#include "view/transf_editor.h"

// Turns a session into a scenario directory and adds views and notes to one that exists. Playback
// lines fill a description buffer first; file_scenario_save then takes the directory, text and
// animation flags from either the command globals or the dialog and hands them to save_steps,
// which writes the .gls, .dsc and .ctx files and a thumbnail in that order and stops at the first
// failure. Views and notes pass through scenario_existing_dir and need the .gls file in place.
// Notes are stamped by date_converter and appended under a file lock.
int Scenario_desc_mode = 0;
// Grown by scenario_desc_collect with realloc and kept between blocks; a new block empties the
// text and reuses the memory.
char *Scenario_desc_text = nullptr;
int Scenario_desc_length = 0;
// A multiple of SCENARIO_DESC_STEP once a line has been stored; it must change together with the
// buffer pointer.
int Scenario_desc_capacity = 0;
char Scenario_command_dir[SCENARIO_DIR_TEXT] = "";
// The three flags keep their value from one command save to the next, so a script that turns one
// off has to turn it on again. file_scenario_save still forces a flag to 0 when its animation does
// not exist.
int Scenario_keyframe_flag = 1;
int Scenario_flipbook_flag = 1;
int Scenario_trace_flag = 1;
// Null until a dialog installs itself; file_scenario_save tests it before the call and fails the
// save when it is missing.
int (*Scenario_dialog_read)(Scenario_inputs *in) = nullptr;

// ---- the description block ------------------------------------------------------------

void scenario_desc_begin() {
  Scenario_desc_mode = 1;
  Scenario_desc_length = 0;
  // The buffer is null until a first line has been stored, and there is then nothing to empty.
  if (Scenario_desc_text) Scenario_desc_text[0] = '\0';
}

// A message line also returns 1, but leaves the collected text untouched.
int scenario_desc_collect(const char *line) {
  // The second character is looked at only when the first is "?", so an empty line is not read
  // past its NUL.
  if (line[0] == '?' && line[1] == '?') {
    // A message to the person at the screen: "\x" is a blank and a line break.
    std::string shown;
    for (const char *q = line + 2; *q; q++) {
      if (*q == '\\' && q[1]) {
        shown += " \n";
        q++;
      } else {
        shown += *q;
      }
    }
    screen_usermesg(shown.c_str(), 0, 0);
    cmd_playinterrupt();
    return 1;
  }
  // The 2 extra bytes are for the line break and the closing NUL.
  const int n = (int)strlen(line), need = Scenario_desc_length + n + 2;
  if (need > Scenario_desc_capacity) {
    // Rounds the need up to whole steps: 12 bytes give a buffer of 328, and 329 bytes give 656.
    const int cap = (need + SCENARIO_DESC_STEP - 1) / SCENARIO_DESC_STEP * SCENARIO_DESC_STEP;
    // The result goes into its own pointer because a failed realloc leaves the old block
    // allocated; assigning it straight to Scenario_desc_text would lose the text collected so far.
    char *grown = (char *)realloc(Scenario_desc_text, (size_t)cap);
    if (!grown) {
      report_alloc_failure(__LINE__, __FILE__, "scenario_desc_collect");
      disperr("Error allocating memory for scenario description.");
      // With the block closed, file_cmdproc runs the lines that follow as commands again instead
      // of collecting them.
      Scenario_desc_mode = 0;
      return -1;
    }
    Scenario_desc_text = grown;
    Scenario_desc_capacity = cap;
  }
  // Copies without the NUL of the line; length then steps over the line break but not over the
  // terminator, so the next line overwrites that NUL.
  memcpy(Scenario_desc_text + Scenario_desc_length, line, (size_t)n);
  Scenario_desc_length += n;
  Scenario_desc_text[Scenario_desc_length++] = '\n';
  Scenario_desc_text[Scenario_desc_length] = '\0';
  return 1;
}

// Cuts a description into lines for the command record. Up to 315 characters in total it splits at
// line breaks alone, and an empty description gives one empty line; above that, long lines are cut
// as well.
std::vector<std::string> scenario_desc_lines(const std::string &desc) {
  std::vector<std::string> lines;
  std::string text = desc;
  // One final line break is dropped, as it would otherwise give an empty last line in the short
  // form.
  if (!text.empty() && text.back() == '\n') text.pop_back();
  if (text.size() <= 315) {
    size_t from = 0;
    for (;;) {
      size_t nl = text.find('\n', from);
      // substr takes npos as "to the end", which covers the last line, the one without a break
      // after it.
      lines.push_back(text.substr(from, nl == std::string::npos ? nl : nl - from));
      if (nl == std::string::npos) break;
      from = nl + 1;
    }
    return lines;
  }
  std::string cur;
  for (char c : text) {
    // An empty line in the text is kept as an empty entry, since cur is stored even when nothing
    // was gathered.
    if (c == '\n') {
      lines.push_back(cur);
      cur.clear();
      continue;
    }
    cur += c;
    // The size is tested after c was added, so the blank stays at the end of its piece. A run of
    // 400 characters without a blank is cut into 323 and 77; with a blank as character 310 the
    // first piece has 310.
    if ((c == ' ' && cur.size() >= 308) || cur.size() >= 323) {
      lines.push_back(cur);
      cur.clear();
    }
  }
  // When the last character has just caused a cut or was a line break, cur is empty and no extra
  // line is added.
  if (!cur.empty()) lines.push_back(cur);
  return lines;
}

// The order keyframe, flipbook, trace is shared by offered, flags, the file header and the
// recorded flag words; a change here has to be made in all of them.
void scenario_animations(int offered[3]) {
  int keyframes = 0;
  get_number_of_keyframes_defined(&keyframes);
  offered[0] = keyframes > 0;
  offered[1] = flipbook_is_loaded() ? 1 : 0;
  offered[2] = Anitrt == 1;
}

// ---- the scenario file ------------------------------------------------------------------

static const char *const Scenario_sections[SCENARIO_SECTIONS] = {
    "globals_view",   "animate_view",   "anim_trace_view", "annotate_view",   "attribute_view",
    "disobj_view",    "frames_view",    "function_view",   "labels_view",     "observer_view",
    "support_view",   "transforms_view", "transient_view", "viewports_view",  "plotters_view",
    "query_view",     "read_view"};

static Bkup_section_fn section_fn(const char *name) {
  // The table ends at the record with an empty name, not at a count.
  for (const Bkup_section_rec *r = Bkup_tbl; r->name[0]; r++)
    if (strcmp(r->name, name) == 0) return r->fn;
  return nullptr;
}

// The header and the sections into fp; 1, or -1 after the reason on standard error.
static int write_scenario_body(FILE *fp, int keyframe, int flipbook, int trace) {
  // Flprun is put into the header as the session has it, before the lines below change it for the
  // sections.
  const int header[SCENARIO_HEADER_INTS] = {1, keyframe, flipbook, trace, Flprun};
  for (int v : header)
    if (!bkup_put_int(fp, v)) {
      perror("scenario_init");
      return -1;
    }
  // The sections see Flprun as this save wants it: 0 without the flipbook, 1 when a flipbook is
  // loaded, and otherwise the session's own value. The header loop can return early because
  // nothing has been changed before this point.
  const int kept_flprun = Flprun;
  if (flipbook == 0) Flprun = 0;
  else if (flipbook_is_loaded()) Flprun = 1;
  int result = 1;
  for (const char *name : Scenario_sections) {
    Bkup_section_fn fn = section_fn(name);
    // A name that Bkup_tbl does not hold is passed over and does not fail the save; a section that
    // returns -1 ends it.
    if (fn && fn(fp, BKUP_SCENARIO_SAVE) == -1) {
      fprintf(stderr, "write_scenario_file: section '%s' failed.\n", name);
      result = -1;
      break;
    }
  }
  // The loop is left with break and not with return, so that the session's Flprun is put back
  // after a failed section too.
  Flprun = kept_flprun;
  return result;
}

int write_scenario_file(const char *path, int keyframe, int flipbook, int trace) {
  // The parts of a scenario are drawn from the recorded display objects:
  // record them for this save when the session draws from GL lists.
  const bool switched = Quivane_display_list == 0;
  if (switched) {
    // Set before the parts are rebuilt, so that make_part and make_part_solid run with the flag
    // on.
    Quivane_display_list = 1;
    for (int i = 0; i < Num_p_loaded; i++) {
      Part_rec *p = parts[i];
      // Empty slots, parts without attributes and parts whose elements are not loaded are passed
      // over; the loop that deletes the lists after the save makes the same test, and the two must
      // stay alike.
      if (!p || !p->attributes || p->attributes[SLOT_ELT_REP] == ELT_REP_NOT_LOADED) continue;
      make_part(p->number);
      if (p->solid_built) make_part_solid(p->number);
    }
  }
  // Written whole or not at all: a temporary file beside the target.
  Whole_file w;
  // whole_file_open returns 0 for success; a null stream stands for both a failed open and a
  // failed stream.
  FILE *fp = whole_file_open(&w, path) == 0 ? whole_file_stream(&w) : nullptr;
  int result = -1;
  if (!fp) {
    // Without a reason in w.why the system's error text is printed.
    if (w.why.empty())
      perror("scenario_init");
    else
      fprintf(stderr, "scenario_init: %s\n", w.why.c_str());
  } else {
    result = write_scenario_body(fp, keyframe, flipbook, trace);
    // The commit is reached only after a complete body, so a file with a failed section is not put
    // in place of the target.
    if (result == 1 && whole_file_commit(&w) != 0) {
      perror("write_scenario_file");
      result = -1;
    }
  }
  // Runs after a failed write as well: the lists made for this save are deleted before the flag
  // goes back to 0.
  if (switched) {
    for (int i = 0; i < Num_p_loaded; i++) {
      Part_rec *p = parts[i];
      if (!p || !p->attributes || p->attributes[SLOT_ELT_REP] == ELT_REP_NOT_LOADED) continue;
      delete_display_lists_for_part(i, 0, 0);
      if (p->solid_built) delete_display_lists_for_part(i, 1, 0);
    }
    Quivane_display_list = 0;
  }
  return result;
}

// ---- the directory and its paths --------------------------------------------------------

static const char *const Incomplete_dir_message =
    "Please enter a more complete directory name.  This\nname will be used to generate other "
    "scenario file names.\nNames such as \".\", \"./\", and \"../\" do not provide\n enough "
    "information to create the other file names.";

// Only these exact texts are refused, as they have no last component to name files after;
// "../run1" passes and gives "/run1".
static bool incomplete_name(const std::string &d) {
  return d == "." || d == "./" || d == ".." || d == "../" || d == ".\\" || d == "..\\";
}

// Expands the directory text into dir (one trailing "/" removed) and its
// tail; 1, or -1 after the message.
static int expand_dir(const std::string &text, const char *incomplete, std::string *dir,
                      std::string *tail) {
  if (incomplete_name(text)) {
    disperr(incomplete);
    return -1;
  }
  // Two bytes larger than the capacity handed to expfnam.
  char expanded[SCENARIO_PATH_MAX + 2] = "";
  int n = (int)text.size(), cap = SCENARIO_PATH_MAX;
  // A result of -1 is tested first because it has its own message; the range test below would
  // catch it too.
  const int len = expfnam(text.c_str(), &n, expanded, &cap);
  if (len == -1) {
    disperr("Could not expand '~', try full name.");
    return -1;
  }
  if (len < 0 || len >= SCENARIO_PATH_MAX) {
    disperr(expfnam_long_text(text.c_str(), "Directory and path name too long when expanding '~'."));
    return -1;
  }
  *dir = expanded;
  // One slash is removed and the root "/" is kept: "/tmp/run1/" becomes "/tmp/run1".
  if (dir->size() > 1 && dir->back() == '/') dir->pop_back();
  // The tail keeps its slash: "/tmp/run1" gives "/run1". A plain "run1" has no slash and is its
  // own tail.
  const size_t slash = dir->rfind('/');
  *tail = slash == std::string::npos ? *dir : dir->substr(slash);
  return 1;
}

// Writes text into path through a temporary file renamed into place.
static bool write_whole(const std::string &path, const std::string &text) {
  return write_whole_file(path, text) == 0;
}

// The 160 x 120 JPEG of the graphics window through the image driver; the
// image settings are put back afterwards whatever the driver did.
static int save_thumbnail(const std::string &prefix) {
  Image_settings_rec kept, s;
  image_settings_io(0, &kept);
  // The working copy starts from the session's settings, so fields not set below stay as the user
  // has them.
  s = kept;
  s.format = IMG_JPEG;
  s.to_file = 1;
  snprintf(s.image_prefix, IMAGE_TEXT, "%s", prefix.c_str());
  s.to_printer = 0;
  // 2 is "user_defined" in the image_window_size table of the "file:" commands.
  s.window_size = 2;
  s.window_x = SCENARIO_THUMB_X;
  s.window_y = SCENARIO_THUMB_Y;
  image_settings_io(1, &s);
  // Stays -1 when the driver table has no JPEG row, which the caller reports as a failed save.
  int result = -1;
  for (int i = 0; Bkupimg_tbl[i].name[0]; i++)
    if (Bkupimg_tbl[i].code == IMG_JPEG) {
      result = Bkupimg_tbl[i].driver(IMG_JPEG, s.image_prefix);
      break;
    }
  image_settings_io(1, &kept);
  return result;
}

static void record(const std::string &line) { cmdrec(line.c_str()); }

// The shared path of command and dialog saves. Files written before a failing step are left in the
// directory, and the working cursor is left to file_scenario_save.
static int save_steps(const Scenario_inputs &in, bool from_command) {
  std::string dir, tail;
  if (expand_dir(in.dir, Incomplete_dir_message, &dir, &tail) < 0) return -1;
  // The folder's own name is held to the limit by expand_dir; the names of
  // its files (the folder, its last name again and an extension) have their
  // own refusal, which says what is too long.  Both before the folder is made.
  const std::string base = dir + "/" + tail;
  if (dir.size() + tail.size() + 4 > SCENARIO_PATH_MAX) {
    char msg[80];
    snprintf(msg, sizeof msg, "Directory name too long. Must be < %d", SCENARIO_PATH_MAX);
    disperr((std::string(msg) + "\nThe directory '" + dir + "' has " + std::to_string(dir.size()) +
             " characters, but the scenario's files are named after it twice: '" + base +
             ".gls' would have " + std::to_string(base.size() + 4) + " characters, more than " +
             std::to_string(SCENARIO_PATH_MAX) + ". Choose a shorter directory name.")
                .c_str());
    return -1;
  }
  struct stat st;
  // mkdir makes one level, so the parent must exist already. The mode 0750 is still narrowed by
  // the process's umask.
  if (stat(dir.c_str(), &st) != 0 && mkdir(dir.c_str(), 0750) != 0) {
    // Kept at once, since building the message could change errno.
    const int err = errno;
    disperr(("Could not create scenario directory. " +
             whole_file_failure_text(nullptr, dir.c_str(), err))
                .c_str());
    return -1;
  }
  // tail normally brings its own slash, so "/tmp/run1" gives "/tmp/run1//run1.gls"; the system
  // reads the double slash as one.
  const std::string gls = base + ".gls", dsc = base + ".dsc", ctx = base + ".ctx";
  int mode = 1, report = from_command ? 0 : 1;
  // A refusal here ends the save before a file is written, though the directory may already have
  // been made.
  if (!chkfil(gls.c_str(), &mode, &report)) return -1;

  set_working_cursor("**Saving Scenario**");
  if (write_scenario_file(gls.c_str(), in.flags[0], in.flags[1], in.flags[2]) < 0) {
    disperr("Scenario file save failed.");
    return -1;
  }
  // A given description replaces the file. An empty one leaves a readable file alone, so saving
  // again does not wipe earlier text, and the placeholder is written only when no readable file is
  // there.
  if (!in.desc.empty() || access(dsc.c_str(), R_OK) != 0) {
    const std::string text =
        in.desc.empty() ? std::string("Place Scenario Description Here\n") : in.desc + "\n";
    if (!write_whole(dsc, text)) {
      std::string msg = "Could not open description file '" + dsc + "'.";
      disperr(msg.c_str());
      return -1;
    }
  }
  std::string why;
  // Each negative result counts as failure here, including those for the companion files that
  // file_context tells apart.
  if (save_context_file(ctx.c_str(), &why) < 0) {
    disperr(message_with_reason("Save of context file for scenario failed.", why).c_str());
    return -1;
  }
  if (save_thumbnail(base) == -1) {
    disperr("Save of scenario JPEG file failed.");
    return -1;
  }
  // A dialog save is written to the command record as the lines that would repeat it; a save that
  // came from a command is not recorded here.
  if (!from_command && Recrdr == 1) {
    record("file: scenario_desc_begin");
    // The lines go out bare between begin and end, because file_cmdproc takes what reaches it
    // inside an open block as text.
    for (const std::string &l : scenario_desc_lines(in.desc)) record(l);
    record("file: scenario_desc_end");
    static const char *const Flag_words[3] = {"scenario_keyframe_anim", "scenario_flipbook_anim",
                                              "scenario_trace_anim"};
    for (int k = 0; k < 3; k++)
      if (in.offered[k])
        record(std::string("file: ") + Flag_words[k] + (in.flags[k] ? " ON" : " OFF"));
    // Recorded last: on playback this line starts the save, so the description and the flags have
    // to be set by then. The directory is the expanded one.
    record("file: save_scenario " + dir);
  }
  return 1;
}

// Collects the inputs for either source, then runs the same steps for both.
int file_scenario_save(int from_command) {
  Scenario_inputs in;
  scenario_animations(in.offered);
  if (from_command) {
    in.dir = Scenario_command_dir;
    if (Scenario_desc_text && Scenario_desc_length > 0) {
      in.desc.assign(Scenario_desc_text, (size_t)Scenario_desc_length);
      // Drops the line break that collecting added after the last line, since save_steps adds one
      // when it writes the .dsc file.
      if (in.desc.back() == '\n') in.desc.pop_back();
    }
    const int flags[3] = {Scenario_keyframe_flag, Scenario_flipbook_flag, Scenario_trace_flag};
    // An animation that does not exist is saved as 0 even if its flag is on.
    for (int k = 0; k < 3; k++) in.flags[k] = in.offered[k] ? flags[k] : 0;
  } else {
    if (!Scenario_dialog_read || !Scenario_dialog_read(&in)) return -1;
    for (int k = 0; k < 3; k++) in.flags[k] = in.offered[k] ? in.flags[k] : 0;
  }
  if (in.dir.empty()) return 1;
  const int result = save_steps(in, from_command != 0);
  // The cursor is set inside save_steps, which has many failing returns; this one call covers them
  // all.
  unset_working_cursor();
  return result;
}

// ---- views and notes --------------------------------------------------------------------

static const char *const Incomplete_dir_message_add =
    "Please enter a more complete directory name.  This\nname will be used to generate other "
    "scenario file names.\nNames such as \".\", \"./\", and \"../\" do not provide\nenough "
    "information to create the other file names.";

int scenario_existing_dir(const char *text, int which, std::string *dir, std::string *tail) {
  if (!text || !text[0]) {
    disperr(which == 0 ? "Please enter a scenario directory to save the view to."
                       : "Please enter a scenario directory to save the note to.");
    return -1;
  }
  if (expand_dir(text, Incomplete_dir_message_add, dir, tail) < 0) return -1;
  struct stat st;
  // A plain file under this name is refused like a missing directory, with the same message.
  if (stat(dir->c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    disperr("The scenario directory doesn't exist. Pleasesave a scenario first.");
    return -1;
  }
  return 1;
}

static bool scenario_file_exists(const std::string &dir, const std::string &tail) {
  if (access((dir + "/" + tail + ".gls").c_str(), F_OK) == 0) return true;
  disperr("The scenario doesn't exist. Pleasesave a scenario first.");
  return false;
}

static int add_view(const char *dir_text) {
  std::string dir, tail;
  if (scenario_existing_dir(dir_text, 0, &dir, &tail) < 0) return -1;
  char desc[SCENARIO_VIEW_DESC + 1] = "";
  screen_prompt("Please enter a description for this view.\nFor example (Hot Spot, Top, Side, "
                "Front, etc).",
                "Add Scenario View", desc, (int)sizeof desc, 0);
  // An empty description adds no view; it returns -1 without a message.
  if (!desc[0]) return -1;
  if (tail.size() + dir.size() + strlen(desc) > 250) {
    char msg[240];
    snprintf(msg, sizeof msg,
             "The view file is made from a combination of the scenario\ndirectory path, "
             "directory name, view description, and file\nextension. It must be less than %d "
             "characters long.",
             255);
    disperr(msg);
    return -1;
  }
  // Blanks become underscores so that the file name has none: "Hot Spot" in "/tmp/run1" gives
  // "run1__Hot_Spot.glv".
  for (char *c = desc; *c; c++)
    if (*c == ' ') *c = '_';
  if (!scenario_file_exists(dir, tail)) return -1;
  return transf_save_view((dir + "/" + tail + "__" + desc + ".glv").c_str(), 0);
}

int scenario_save_view(const char *dir_text) {
  set_working_cursor("**Saving Scenario View**");
  // add_view returns from several places; the wrapper takes the cursor back after each of them.
  const int result = add_view(dir_text);
  unset_working_cursor();
  return result;
}

// The login name of the user, "notfound" when unknown.
static std::string login_name() {
  // The password entry of the effective user comes first, then the name of the login session.
  if (const struct passwd *pw = getpwuid(geteuid()))
    if (pw->pw_name && pw->pw_name[0]) return pw->pw_name;
  const char *l = getlogin();
  return l && l[0] ? l : "notfound";
}

// Takes the note file's lock: up to three attempts, one second apart.
static bool lock_note_file(int fd) {
  for (int attempt = 0; attempt < SCENARIO_LOCK_TRIES; attempt++) {
    // No wait before the first attempt, so a file that stays locked costs about two seconds.
    if (attempt > 0) sleep(1);
    // lockf counts from the current offset, and length 0 reaches past the end of the file;
    // starting at 0 locks the whole file, the part about to be appended included.
    if (lseek(fd, 0, SEEK_SET) == 0 && lockf(fd, F_TEST, 0) == 0 && lockf(fd, F_TLOCK, 0) == 0)
      return true;
  }
  return false;
}

static int add_note(const char *dir_text, const char *subject, const char *note) {
  std::string dir, tail;
  if (scenario_existing_dir(dir_text, 1, &dir, &tail) < 0) return -1;
  if (!subject || !subject[0]) {
    disperr("Please enter a subject.");
    return -1;
  }
  if (!note || !note[0]) {
    disperr("Please enter a note.");
    return -1;
  }
  // The 4 is for the extension ".gln".
  if (4 + dir.size() + tail.size() >= 251) {
    char msg[220];
    snprintf(msg, sizeof msg,
             "The note file is made from a combination of the scenario\ndirectory path, "
             "directory name, and file extension.\nIt must be less than %d characters long.",
             255);
    disperr(msg);
    return -1;
  }
  if (!scenario_file_exists(dir, tail)) return -1;
  char date[128] = "";
  // A failed date does not stop the note: it is written with "None Provided" in the date line.
  if (date_converter(time(nullptr), date, 0) != 0) {
    caddtxt("WARNING: Problem getting the current date for the scenario note.");
    caddtxt("WARNING: The note was written but it will be out of sequence when read later.");
    snprintf(date, sizeof date, "%s", "None Provided");
  }
  const std::string path = dir + "/" + tail + ".gln";
  // Appended to: lockf needs a descriptor open for writing; appends go to the end.
  std::string why;
  FILE *fp = save_stream_open(path.c_str(), true, &why);
  if (!fp) {
    std::string msg = "Could not open note file '" + path + "'. " + why;
    disperr(msg.c_str());
    return -1;
  }
  const int fd = fileno(fp);
  if (!lock_note_file(fd)) {
    disperr("The note file is currently locked by another process.\nPlease try again in a few "
            "seconds.");
    // Closing the stream also closes fd, which belongs to it.
    fclose(fp);
    return -1;
  }
  char host[151] = "";
  // One byte less than the zeroed buffer is offered, so a cut host name still ends with a NUL.
  const bool have_host = gethostname(host, sizeof host - 1) == 0 && host[0];
  std::string text = std::string("Scenario Note Date: ") + date + "\n";
  text += "Scenario Note Author: " + login_name() + "@" + (have_host ? host : "noneprovided") + "\n";
  text += std::string("Scenario Note Subject: ") + subject + "\n";
  text += std::string(note) + "\n";
  // One write of the whole note, so that a reader never sees half of it.
  const bool written = write(fd, text.data(), text.size()) == (ssize_t)text.size();
  // The write moved the offset to the end; without going back to 0 the unlock would leave the
  // earlier part of the file locked.
  lseek(fd, 0, SEEK_SET);
  if (lockf(fd, F_ULOCK, 0) != 0) disperr("Error unlocking the note file.");
  fclose(fp);
  // Judged only now, so that a failed write also unlocks and closes the file first.
  if (!written) {
    std::string msg = "Could not open note file '" + path + "'.";
    disperr(msg.c_str());
    return -1;
  }
  return 1;
}

int scenario_save_note(const char *dir_text, const char *subject, const char *note) {
  set_working_cursor("**Saving Scenario Note**");
  // The same cursor wrapper as for views.
  const int result = add_note(dir_text, subject, note);
  unset_working_cursor();
  return result;
}

// ---- dates --------------------------------------------------------------------------------

struct Tz_offset_rec {
  const char *abbreviation, *long_name;
  // Hours east of UTC with fractions for half-hour zones.
  float hours;
};
// Searched from the top, so the first row wins for an abbreviation listed twice: "EST" gives -5
// and "BST" gives 1. The later rows of such a pair are reached by their long name. The empty
// abbreviation ends the table.
static const Tz_offset_rec TZ_UTCoffset_matchtbl[] = {
    {"UT", "Universal Time", 0},
    {"UTC", "Universal Time Coordinates", 0},
    {"GMT", "Greenwich Mean Time", 0},
    {"EST", "Eastern Standard Time", -5},
    {"EDT", "Eastern Daylight Time", -4},
    {"CST", "Central Standard Time", -6},
    {"CDT", "Central Daylight Time", -5},
    {"MST", "Mountain Standard Time", -7},
    {"MDT", "Mountain Daylight Time", -6},
    {"PST", "Pacific Standard Time", -8},
    {"PDT", "Pacific Daylight Time", -7},
    {"WET", "Western European Time", 0},
    {"WEST", "Western European Summer Time", 1},
    {"MET", "Middle European Time", 1},
    {"EET", "Eastern European Time", 2},
    {"BST", "British Summer Time", 1},
    {"AST", "Atlantic Standard Time", -4},
    {"ADT", "Atlantic Daylight Time", -3},
    {"NST", "Newfoundland Standard Time", -3.5f},
    {"NDT", "Newfoundland Daylight Time", -2.5f},
    {"NFT", "Newfoundland Time", -3.5f},
    {"YST", "Yukon Standard Time", -9},
    {"YDT", "Yukon Daylight Time", -8},
    {"HST", "Hawaiian Standard Time", -10},
    {"JST", "Japan Standard Time", 9},
    {"SST", "South Sumatra Time", 7},
    {"NZST", "New Zealand Standard Time", 12},
    {"NZT", "New Zealand Time", 11.5f},
    {"NZDT", "New Zealand Daylight Time", 13},
    {"WST", "Western Standard Time", 8},
    {"WDT", "Western Daylight Time", 9},
    {"AKST", "Alaska Standard Time", -9},
    {"AKDT", "Alaska Standard Daylight Saving Time", -8},
    {"BST", "Brasil Standard Time", -3},
    {"CAT", "Central Alaska Time", -10},
    {"CCT", "China Coast Time", 8},
    {"CET", "Central European Time", 1},
    {"CEST", "Central European Summer Time", 2},
    {"CEST", "Central European Summer Time", 2},
    {"CST", "Central Standard Time - Australia", 9.5f},
    {"ET", "Eastern Time", 2},
    {"EEST", "Eastern European Summer Time", 3},
    {"EST", "Eastern Standard Time - Australia", 10},
    {"GST", "Guam Standard Time", 10},
    {"IST", "Indian Standard Time", -5.5f},
    {"IST", "Irish Summer Time", 1},
    {"IT", "Iran Time", 3},
    {"MSK", "Moscow Time", 3},
    {"MSD", "Moscow Summer Time", 4},
    {"MT", "Moluccas Time", 8.5f},
    {"NT", "Nome Time", -11},
    {"SAST", "South Australian Standard Time", 9.5f},
    {"WAT", "West Africa Time", -1},
    {"SAST", "South Australian Standard Time", 9.5f},
    {"IDLE", "International Date Line East", 12},
    {"IDLW", "International Date Line West", -12},
    {"JT", "Java Time", 7.5f},
    {"", "", 0}};

int scenario_zone_table_offset(const char *zone, int *minutes) {
  for (const Tz_offset_rec *r = TZ_UTCoffset_matchtbl; r->abbreviation[0]; r++)
    if (strcasecmp(zone, r->abbreviation) == 0 || strcasecmp(zone, r->long_name) == 0) {
      *minutes = (int)lroundf(r->hours * 60.0f);
      return 1;
    }
  return 0;
}

// Formats the local time with the zone's name after a last colon, then overwrites from that colon
// with the numeric offset: "14:07:09 :EST" becomes "14:07:09 -0500".
int date_converter(time_t t, char *buf, int mode) {
  (void)mode;
  struct tm local;
  if (!localtime_r(&t, &local)) return -1;
  char text[100];
  if (strftime(text, sizeof text, "%a %m/%d/%Y %H:%M:%S :%Z", &local) == 0) return -1;
  // The last colon is the marker before the zone, as those of the time come earlier; its place is
  // where the offset goes.
  char *colon = strrchr(text, ':');
  if (!colon) {
    fprintf(stderr, "Error: date string unexpected.\n");
    return -1;
  }
  // The offset the C library knows for this local time; the table only
  // when it knows none (a zone it cannot place reads as UTC with name "UTC"
  // or "GMT", for which both agree).
  int minutes = 0;
  char zone_offset[8];
  if (strftime(zone_offset, sizeof zone_offset, "%z", &local) == 5 &&
      (zone_offset[0] == '+' || zone_offset[0] == '-')) {
    // The digits are read as one decimal number and split: "+0530" gives 530, then 5 * 60 + 30 =
    // 330 minutes.
    const int hhmm = atoi(zone_offset + 1);
    minutes = (hhmm / 100) * 60 + hhmm % 100;
    if (zone_offset[0] == '-') minutes = -minutes;
  } else if (!scenario_zone_table_offset(colon + 1, &minutes)) {
    minutes = 0;
  }
  // Split without the sign, since / and % would each carry the minus: -210 gives 210 and prints as
  // "-0330".
  const int whole = minutes < 0 ? -minutes : minutes;
  snprintf(colon, sizeof text - (size_t)(colon - text), "%c%02d%02d", minutes < 0 ? '-' : '+',
           whole / 60, whole % 60);
  // The bound equals the size of text; a caller's buffer must hold 100 bytes.
  snprintf(buf, 100, "%s", text);
  return 0;
}
