// The context file writer and its restore (see context.h). While a context
// file is written, Context_file points at it and recording is on, so every
// line any module hands to cmdrec goes into the file; the head and the
// section titles are written here directly. Owns Context_calls. The four
// files are written under temporary names beside their final names and
// renamed into place only once all of them were written whole.
#include "state/context.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/ccp.h"
#include "base/screen.h"
#include "base/whole_file.h"
#include "base/textutil.h"
#include "client/command_dlog.h"
#include "client/cmd_play.h"
#include "client/conect.h"
#include "client/file_select_comm.h"
#include "derived/cutter.h"
#include "flow/trace_cmds.h"
#include "palette/palette_file.h"
#include "model/case_files.h"
#include "model/frames.h"
#include "model/palette.h"
#include "model/part_table.h"
#include "model/variables.h"
#include "parts/part_apply.h"
#include "parts/part_copy.h"
#include "parts/part_record.h"
#include "parts/parts_cmdproc.h"
#include "variables/var_table.h"
#include "view/saved_view.h"
#include "view/viewports.h"

Context_calls_rec Context_calls = {};
void (*Context_save_dialog_show)() = nullptr;

#define PART_KIND_ENTRY -3  // kind of a part entry in the server's dependency order

// The three lines that open a section, written by the writer itself.
static void section_title(const char *title) {
  if (Context_file) fprintf(Context_file, "#\n%s\n#\n", title);
}

static bool model_part(const Part_rec *p) {
  if (p->group || p->copy_of > 0) return false;
  return (p->type == PART_MODEL && p->children_count == 0) || p->type == PART_DISCRETE ||
         p->type == PART_BOUNDARY;
}

// ---- the head --------------------------------------------------------------------------------

static void write_head(FILE *fp) {
  fprintf(fp, "VERSION %f\n", (double)CONTEXT_VERSION);
  fprintf(fp, "command: delay_refresh ON\n");
  fprintf(fp, "# Quivane context file version 1.0\n#\n");
  const char *read = Data_readcmds[Case_num];
  if (read && Data_readcmds_len[Case_num] > 0 && read[0]) {
    fprintf(fp, "# File Information\n# %d\n%s\n#\n", (int)strlen(read), read);
  }
  int models = 0;
  for (int i = 0; i < Num_p_loaded; i++)
    if (parts[i] && model_part(parts[i])) models++;
  fprintf(fp, "# Number Model Parts : %d\n", models);
  static const char begin[] = "# data_partbuild: begin\n", end[] = "# data_partbuild: end\n";
  for (int i = 0; i < Num_p_loaded; i++) {
    const Part_rec *p = parts[i];
    if (!p || !model_part(p)) continue;
    const char *build = p->build_text && p->build_text[0] ? p->build_text : nullptr;
    int count = (int)(strlen(begin) + (build ? strlen(build) : 0) + strlen(end));
    fprintf(fp, "# Part Name          : %s\n# %d\n%s", p->name, count, begin);
    if (build) fprintf(fp, "%s\n", build);
    fputs(end, fp);
  }
  int originals = 0;
  for (int r = 0; r < Var_avail_cnt; r++)
    if (!Variables[r].computed) originals++;
  fprintf(fp, "#\n# Number Orig. Variables: %d\n", originals);
  for (int r = 0; r < Var_avail_cnt; r++)
    if (!Variables[r].computed) fprintf(fp, "# Variable Name         : %s\n", Variables[r].name);
  fprintf(fp, "#\n");
}

// ---- the server's dependency order -----------------------------------------------------------

struct Order_entry {
  int id;    // part number, or the variable's client id (-1 none)
  int kind;  // PART_KIND_ENTRY, else a variable
};

// "send computed order" to the current case's server:
//   out: the keyword (19 bytes, no NUL)
//   in:  int n; when n != 0 an int array of n ids and an int array of n
//        kinds, each count first
// A variable's server id becomes its client id. An empty list when the case
// has no server; a reply that breaks the rules is reported and dropped.
static std::vector<Order_entry> computed_order() {
  std::vector<Order_entry> order;
  if (Case_num < 0 || Case_num >= MAX_CASES || !Online[Case_num + 1]) return order;
  const int ch = Isockt[Case_num];
  int n = 0;
  if (ccsstr(ch, "send computed order", 0) != 0 || ccrint(ch, 1, &n) != 0) {
    disperr("Error getting the order of computed parts and variables from the server.");
    return order;
  }
  if (n == 0) return order;
  // Both arrays are read whatever n says, so that an over-long one is
  // drained and the channel stays in step.
  std::vector<int> ids(CONTEXT_ORDER_MAX), kinds(CONTEXT_ORDER_MAX);
  int nids = 0, nkinds = 0;
  bool ok = n > 0 && ccrinn(ch, 1, ids.data(), CONTEXT_ORDER_MAX, &nids) == 0;
  ok = n > 0 && ccrinn(ch, 1, kinds.data(), CONTEXT_ORDER_MAX, &nkinds) == 0 && ok;
  if (!ok || n > CONTEXT_ORDER_MAX || nids != n || nkinds != n) {
    disperr(
        "The server's order of computed parts and variables is incorrect; parts are written "
        "in table order.");
    return order;
  }
  for (int k = 0; k < n; k++) {
    Order_entry e{ids[k], kinds[k]};
    if (e.kind != PART_KIND_ENTRY) {
      int client = -1;
      for (int r = 0; r < Var_avail_cnt && client == -1; r++)
        if (Variables[r].server_id[Case_num] == ids[k]) client = Variables[r].id;
      e.id = client;
    }
    order.push_back(e);
  }
  return order;
}

// ---- created parts and computed variables ---------------------------------------------------

static void forget_selection() { part_rec_selparts(CMD_CAT_PART, 0, nullptr, -1); }

static void select_parts(int count, const int *numbers) {
  forget_selection();
  part_rec_selparts(CMD_CAT_PART, count, numbers, 0);
}

// A cut piece is made again by the line that cut it, with the tools first
// put where they stood then; the other piece of a split, still to be
// written, comes with it. A split piece alone: the inside one by the
// remove, the outside one by the split with the inside piece then deleted.
// True when lines were written (the tools are then put back after the
// created parts).
static bool write_cut_piece(const Part_rec *p, std::vector<char> *todo) {
  int frame = 0;
  get_current_frame_selected(&frame);
  Cut_remake how;
  if (!cut_piece_remake(p, frame, &how)) return false;
  bool mate = false;
  for (int i = 0; how.split && !mate && i < Num_p_loaded; i++)
    if ((*todo)[i] && parts[i] && cut_pieces_pair(p, parts[i])) mate = true, (*todo)[i] = 0;
  for (const std::string &line : how.tool_lines) context_rec("%s", line.c_str());
  select_parts(p->children_count, p->children);
  const bool split = how.split && (mate || !how.inside);
  context_rec("%s %s", "part:", split ? "cut_split" : "cut_remove");
  if (split && !mate) {
    forget_selection();
    context_rec("%s %s", "part:", "select_partname_begin");
    context_rec("\"%s\"", how.other_name.c_str());
    context_rec("%s %s", "part:", "select_partname_end");
    context_rec("%s %s", "part:", "delete");
  }
  return true;
}

static bool Cut_tools_moved = false;  // a cut piece's lines moved the tools

static void write_created_part(const Part_rec *p, std::vector<char> *todo) {
  if (p->type == PART_CUT && p->copy_of <= 0) {
    Cut_tools_moved = write_cut_piece(p, todo) || Cut_tools_moved;
    return;
  }
  if (p->copy_of > 0) {
    // A copy is made again from its source, which is written before it.
    select_parts(1, &p->copy_of);
    context_rec("%s %s", "part:", "copy");
    return;
  }
  if (p->type == PART_EXTRACT) {
    // Extracts and merges have no creation block: the line that made them
    // is given their parents again. An extract takes its parents' elements
    // as they are shown: each parent is first shown as it was when the
    // extract was made (the parents' own representation follows later,
    // with their other attributes).
    std::vector<int> reps;
    if (extract_made_with(p->number, &reps))
      for (size_t k = 0; k < reps.size(); k++) {
        select_parts(1, &p->children[k]);
        part_rec_elt_rep(p->children[k], reps[k]);
      }
    select_parts(p->children_count, p->children);
    const bool merge = strncmp(p->name, PART_MERGE_NAME, strlen(PART_MERGE_NAME)) == 0;
    context_rec("%s %s", "part:", merge ? "merge" : "extract");
    return;
  }
  Context_partnum = p->number;
  select_parts(p->children_count, p->children);
  part_rec_partattrs(p->type, -1, p->attributes, p->name, p->creation_desc, 0, 1);
  context_rec("%s %s", Cmds_cat[Part_cat_map[p->type]].name, "create");
  Context_partnum = -1;
}

static void write_computed_variable(int id) {
  for (int r = 0; r < Var_avail_cnt; r++) {
    if (Variables[r].id != id || !Variables[r].computed) continue;
    int count = 0, *numbers = nullptr;
    char *expression = nullptr;
    if (varinfo_computed(r, &count, &numbers, &expression, 0) == 1 && expression) {
      select_parts(count, numbers);
      context_rec("%s %s %s = %s", "variables:", "evaluate", Variables[r].name, expression);
    }
    free(numbers);
    free(expression);
    return;
  }
}

// Section 9: the server's order first, then every created part still to be
// written once all its parents are, so parents always precede children.
static void write_created(std::vector<char> *todo) {
  for (const Order_entry &e : computed_order()) {
    if (e.kind == PART_KIND_ENTRY) {
      if (e.id < 1 || e.id >= MAX_PART_NUMBER || Part_cross[e.id] < 0) continue;
      int row = Part_cross[e.id];
      if (!(*todo)[row]) continue;
      (*todo)[row] = 0;
      if (parts[row]->type != PART_BOUNDARY) write_created_part(parts[row], todo);
    } else if (e.id != -1) {
      write_computed_variable(e.id);
    }
  }
  auto parents_done = [&](const Part_rec *p) {
    // A copy waits for its source alone.
    const int count = p->copy_of > 0 ? 1 : p->children_count;
    for (int k = 0; k < count; k++) {
      int n = p->copy_of > 0 ? p->copy_of : p->children[k];
      if (n < 1 || n >= MAX_PART_NUMBER || Part_cross[n] < 0) continue;
      if ((*todo)[Part_cross[n]]) return false;
    }
    return true;
  };
  for (bool skipped = true; skipped;) {
    skipped = false;
    bool wrote = false;
    for (int i = 0; i < Num_p_loaded; i++) {
      if (!(*todo)[i] || !parts[i]) continue;
      if (!parents_done(parts[i])) {
        skipped = true;
        continue;
      }
      (*todo)[i] = 0;
      write_created_part(parts[i], todo);
      wrote = true;
    }
    if (skipped && !wrote) {
      // Parts that name each other as parents: none can go first. They are
      // written in table order so that none is lost from the file.
      for (int i = 0; i < Num_p_loaded; i++)
        if ((*todo)[i] && parts[i]) {
          (*todo)[i] = 0;
          write_created_part(parts[i], todo);
        }
      skipped = false;
    }
  }
}

static void write_visual_attributes() {
  for (int i = 0; i < Num_p_loaded; i++) {
    Part_rec *p = parts[i];
    if (!p || p->group) continue;
    select_parts(1, &p->number);
    part_rec_partattrs(p->type, p->number, p->attributes, nullptr, nullptr, 1, 2);
  }
}

static void write_groups() {
  std::vector<int> members(MAX_PARTS);
  for (int i = 0; i < Num_p_loaded; i++) {
    const Part_rec *p = parts[i];
    if (!p || !p->group) continue;
    int count = 0;
    part_list_in_a_group(p->number, &count, members.data());
    // A group left with one member (the others deleted) cannot be made
    // again: a group line of one part is refused, which would stop the
    // restore here. Its member comes back alone.
    if (count < 2) continue;
    select_parts(count, members.data());
    context_rec("%s %s %s", "part:", "group", p->name);
  }
}

// ---- the writer --------------------------------------------------------------------------------

// One output file under a temporary name beside the file its name reaches;
// the writers open the temporary file by name, and the commit renames it
// into place (a link followed, an existing file's mode kept).
struct Staged_file {
  Whole_file w;
  std::string temp_name;
  // false with why naming the file and the reason.
  bool make(const std::string &name, std::string *why) {
    if (whole_file_open(&w, name.c_str()) != 0) {
      *why = whole_file_failure_text(&w, name.c_str(), errno);
      return false;
    }
    close(w.fd);
    whole_file_release(&w);
    temp_name = w.temp;
    return true;
  }
  void drop() {
    whole_file_discard(&w);
    temp_name.clear();
  }
  // false with why naming the file and the reason.
  bool commit(std::string *why) {
    temp_name.clear();
    const std::string target = w.target;
    if (whole_file_commit(&w) == 0) return true;
    *why = whole_file_failure_text(&w, target.c_str(), errno);
    return false;
  }
};

namespace {
// What the writer changes for its duration, put back on every return.
struct Writer_state {
  int by_number = Cmd_record_parts_by_number;
  int recording = Recrdr;
  ~Writer_state() {
    if (Context_file) fclose(Context_file);
    Context_file = nullptr;
    Cmd_record_parts_by_number = by_number;
    Recrdr = recording;
    // The last selection recorded went into the context file: the session
    // record must get the next one again.
    Recorded_selection_source = -1;
    Context_partnum = -1;
  }
};
}  // namespace

int save_context_file(const char *name, std::string *why) {
  std::string reason;
  if (!why) why = &reason;
  why->clear();
  if (!name || !name[0] || Context_file) return -1;
  Writer_state keep;
  Cmd_record_parts_by_number = 0;
  // The file takes every line the modules record, whether or not the
  // session is being recorded.
  Recrdr = 1;

  const std::string p = name;
  Staged_file ctx, view, keyf, pal;
  auto fail = [&](int result) {
    if (Context_file) fclose(Context_file);
    Context_file = nullptr;
    ctx.drop();
    view.drop();
    keyf.drop();
    pal.drop();
    return result;
  };
  // The companion file that failed, named, and what its writer said.
  auto not_written = [&](const std::string &file) {
    *why = "The file '" + file + "' could not be written" + (why->empty() ? "." : ": " + *why);
  };
  if (!ctx.make(p, why)) return fail(-1);
  Context_file = fopen(ctx.temp_name.c_str(), "wb");
  if (!Context_file) {
    *why = whole_file_failure_text(nullptr, ctx.temp_name.c_str(), errno);
    return fail(-1);
  }

  if (!view.make(p + "_view", why)) return fail(-2);
  if (savvew(view.temp_name.c_str(), why) < 0) {
    not_written(p + "_view");
    return fail(-2);
  }
  bool keyframes = Context_calls.keyframes_defined && Context_calls.keyframes_write &&
                   Context_calls.keyframes_defined() > 0;
  if (keyframes && !keyf.make(p + "_keyf", why)) return fail(-4);
  if (keyframes && Context_calls.keyframes_write(keyf.temp_name.c_str()) < 0) {
    not_written(p + "_keyf");
    return fail(-4);
  }

  std::vector<char> todo(Num_p_loaded > 0 ? Num_p_loaded : 1, 0);
  for (int i = 0; i < Num_p_loaded; i++)
    todo[i] = parts[i] && !parts[i]->group && !model_part(parts[i]) ? 1 : 0;

  write_head(Context_file);
  const std::string restore_view = "view_transf: restore_view " + p + "_view";
  section_title("# Restore Transformation View State");
  cmdrec(restore_view.c_str());
  section_title("# Solution Time Information");
  save_context_solutiontime();
  section_title("# Extended CFD Variables");
  save_context_extcfdvariables();
  section_title("# Activate Variables");
  // Not the pseudo-variables Coordinates and Time: they are always active,
  // and their line would activate a variable of the case of the same name
  // (a PLOT3D solution's constant Time).
  for (int r = 0; r < Var_avail_cnt; r++) {
    const Variable_rec &v = Variables[r];
    if (!v.computed && v.active && v.loaded[Case_num] && v.type != PAL_VAR_COORDS &&
        v.type != PAL_VAR_TIME)
      context_rec("%s %s %s", "variables:", "activate", v.name);
  }
  section_title("# Tool Locations.");
  save_context_tools();
  section_title("# Global View and Tool Settings.");
  save_context_globals();
  section_title("# Attributes To Restore Viewports.");
  save_context_viewports();
  section_title("# Attributes To Restore Case Viewport Visibility.");
  save_context_caseviewpvis();
  section_title("# Attributes To Restore Created Parts and Created Variables.");
  Cut_tools_moved = false;
  write_created(&todo);
  if (Cut_tools_moved) {
    // The tools back where they stand now, after the cuts moved them.
    save_context_tools();
    save_context_quadric();
  }
  section_title("# Visual Part Attribute Settings.");
  write_visual_attributes();
  section_title("# Attributes To Restore Animated Trace Settings.");
  save_context_traceanimation();
  section_title("# Attributes To Restore Queries and Plotters.");
  save_context_queryplotter();
  section_title("# Attributes To Restore Probe Queries.");
  save_context_probequery();
  section_title("# Attributes To Restore Annotation.");
  // The palette file is written under its temporary name; the line that
  // restores it names the final one.
  if (!pal.make(p + "_palettes", why)) return fail(-3);
  if (context_annotation_write(pal.temp_name.c_str(), (p + "_palettes").c_str(), why) < 0) {
    not_written(p + "_palettes");
    return fail(-3);
  }
  section_title("# Restore Transformation View State");
  cmdrec(restore_view.c_str());
  section_title("# Part grouping commands.");
  write_groups();
  if (keyframes) {
    section_title("# Restore Keyframe Animation");
    context_rec("%s %s %s_keyf", "anim_keyframe:", "restore", p.c_str());
  }

  FILE *fp = Context_file;
  Context_file = nullptr;
  bool written = !ferror(fp);
  written = fclose(fp) == 0 && written;
  if (!written) {
    *why = whole_file_failure_text(nullptr, p.c_str(), errno);
    return fail(-1);
  }
  if (!view.commit(why)) return fail(-2);
  if (keyframes && !keyf.commit(why)) return fail(-4);
  if (!pal.commit(why)) return fail(-3);
  if (!ctx.commit(why)) return fail(-1);
  return 1;
}

// The companion files a context's lines restore, each with the check that
// reads it whole and applies nothing.
struct Companion {
  const char *head;  // the line that restores it, up to its file name
  int (*check)(const char *path);
};
static int keyframes_check(const char *path) {
  return Context_calls.keyframes_check ? Context_calls.keyframes_check(path) : 1;
}
static const Companion Companions[] = {
    {"view_transf: restore_view ", rstvew_check},
    {"function: restore ", palette_file_check},
    {"anim_keyframe: restore ", keyframes_check},
};

// Each companion named that is a file here is read and checked whole
// before any line plays: a damaged or cut one refuses the context.  A name
// that is no file here (a companion deleted, a name to expand or to ask
// for) is left to its line, which reports it as it plays.  1, or -1 after
// the box.
static int companions_whole(const char *context,
                            const std::vector<std::pair<const Companion *, std::string>> &named) {
  for (const auto &n : named) {
    struct stat st;
    if (n.second.empty() || n.second[0] == '~' || n.second[0] == '?' ||
        stat(n.second.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
      continue;
    if (n.first->check(n.second.c_str()) == 1) continue;
    disperr(("Context file '" + std::string(context) + "' restores '" + n.second +
             "', which cannot be restored: no line of the context was played.")
                .c_str());
    return -1;
  }
  return 1;
}

int context_file_check(const char *name) {
  // A FIFO, device or directory is refused without waiting on it.
  std::string why;
  FILE *fp = read_stream_open(name, &why);
  if (!fp) {
    disperr(("Could not open the context file.\n" + why).c_str());
    return -1;
  }
  char msg[CONTEXT_NAME_MAX + 120];
  std::string line;
  std::vector<std::pair<const Companion *, std::string>> named;  // companions the lines restore
  int c, lines = 0;
  bool versioned = false, bad = false, cut = false;
  while (!bad) {
    c = getc(fp);
    if (c == EOF || c == '\n') {
      if (c == EOF && line.empty()) break;
      // Every line the writer makes ends in a line feed: a last line
      // without one is a file cut short, refused before any line plays.
      cut = c == EOF;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.size() > CMD_PLAY_MAXLINE) {
        bad = true;
        break;
      }
      if (lines++ == 0) versioned = line.compare(0, 7, "VERSION") == 0;
      for (const Companion &k : Companions)
        if (line.compare(0, strlen(k.head), k.head) == 0) named.push_back({&k, line.substr(strlen(k.head))});
      line.clear();
      if (c == EOF) break;
      continue;
    }
    // A binary file shows itself by its control bytes.
    const bool control = (c < 0x20 && c != '\t' && c != '\r') || c == 0x7f;
    if (control || line.size() > CMD_PLAY_MAXLINE + 1)
      bad = true;
    else
      line += (char)c;
  }
  fclose(fp);
  if (bad)
    snprintf(msg, sizeof msg, "Context file '%s' holds a line that is not text or too long.", name);
  else if (!versioned)
    snprintf(msg, sizeof msg, "Context file '%s' does not begin with its VERSION line.", name);
  else if (cut)
    snprintf(msg, sizeof msg, "Context file '%s' ends inside a line: it was cut short.", name);
  else
    return companions_whole(name, named);
  disperr(msg);
  return -1;
}

int restore_context_file(const char *name) {
  if (context_file_check(name) < 0) return -1;
  const int was_restore = Context_restore, was_all = Cmd_select_allmatchingparts;
  Context_restore = 1;
  Cmd_select_allmatchingparts = 0;
  const int played = cmdplay(name, 1);
  Context_restore = was_restore;
  Cmd_select_allmatchingparts = was_all;
  if (played < 0) return -1;
  fix_up_viewport(1);
  viewports_display_all();
  return 1;
}

// ---- the dialog-side operations ------------------------------------------------------------

// Expands "~" into out; 0 after the error box.
static int expand_name(const char *name, char out[CONTEXT_NAME_MAX + 1]) {
  int nchars = (int)strlen(name), capacity = CONTEXT_NAME_MAX + 1;
  int r = expfnam(name, &nchars, out, &capacity);
  if (r == -2) {
    disperr(expfnam_long_text(name, "File and path name too long when expanding '~'."));
    return 0;
  }
  if (r < 0) {
    disperr("Could not expand '~', try full name.");
    return 0;
  }
  return 1;
}

std::string message_with_reason(const char *message, const std::string &why) {
  return why.empty() ? std::string(message) : std::string(message) + "\n" + why;
}

int context_save_named(const char *name) {
  if (!name || !name[0]) {
    disperr("Enter the name of the context file to save.");
    return 0;
  }
  char path[CONTEXT_NAME_MAX + 1];
  if (!expand_name(name, path)) return 0;
  int mode = 1, report = 1;
  if (!chkfil(path, &mode, &report)) {
    if (Context_save_dialog_show) Context_save_dialog_show();
    return 0;
  }
  Command_proc_err = 0;
  static const char *const Messages[] = {
      "Error opening context file.", "Error opening context transformation file.",
      "Error opening context palette file.", "Error opening context keyframe animation file."};
  std::string why;
  int r = save_context_file(path, &why);
  if (r < 0) {
    disperr(message_with_reason(Messages[-r - 1], why).c_str());
    Command_proc_err = 1;
    return -1;
  }
  if (Recrdr == 1) context_rec("#%s %s %s", "file:", "save_context", path);
  return 1;
}

int context_restore_named(const char *name, void (*accepted)()) {
  if (!name || !name[0]) return 0;
  char path[CONTEXT_NAME_MAX + 1];
  if (!expand_name(name, path)) return 0;
  int mode = 0, report = 1;
  if (!chkfil(path, &mode, &report)) return 0;
  if (accepted) accepted();
  if (restore_context_file(path) < 0) return -1;
  if (Recrdr == 1) context_rec("%s %s %s", "file:", "restore_context", path);
  return 1;
}
