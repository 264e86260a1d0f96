// Mouse-button roles and key macros (see mouse_roles.h).  Owns the key macro
// table Key_macros / Num_mac, filled only by def_macro; the roles live in
// model/tools.cpp and change only through read_mouse_remapping and
// graphics_mouse_definition.  Every count and path read from a file is
// bounded by the table it goes into: the excess is read and dropped, so the
// records after it still parse.
#include "interact/mouse_roles.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/screen.h"
#include "base/whole_file.h"
#include "client/cmd_play.h"
#include "client/file_select_comm.h"
#include "client/startup.h"
#include "interact/hum_panel.h"
#include "interact/stereo.h"
#include "model/camera.h"

Key_macro_rec Key_macros[KEY_MACROS];
int Num_mac = 0;

static const char *const Mouse_map_name = "quivane.mouse.map";
static const char *const Macro_file_name = "macro.define";

static std::string site_preferences() {
  return std::string(Quivane_home_directory) + "/site_preferences";
}
static std::string user_resources() {
  return std::string(User_home_directory) + "/" + Quivane_resource_directory;
}

void macro_directories(char site[], char user[], int size) {
  snprintf(site, size, "%s/macros", site_preferences().c_str());
  snprintf(user, size, "%s/macros", user_resources().c_str());
}

// ---- mouse map ---------------------------------------------------------------------

static int readable(const std::string &path) {
  int mode = 0, report = 0;
  return chkfil(path.c_str(), &mode, &report) == 1;
}

// Scans the first line of a map file into the four roles; values missing
// from a short line keep theirs.  1 when a line was read.
static int read_map_line(const std::string &path, int roles[4]) {
  if (!readable(path)) return 0;
  FILE *fp = read_stream_open(path.c_str(), nullptr);
  if (!fp) return 0;
  char line[80];
  const int got = fgets(line, sizeof line, fp) != nullptr;
  fclose(fp);
  if (got) sscanf(line, "%d %d %d %d", &roles[0], &roles[1], &roles[2], &roles[3]);
  return got;
}

void read_mouse_remapping() {
  int roles[4] = {Left_Mouse_Setting, Middle_Mouse_Setting, Right_Mouse_Setting, P_Key_Setting};
  int found = read_map_line(site_preferences() + "/" + Mouse_map_name, roles);
  found |= read_map_line(user_resources() + "/" + Mouse_map_name, roles);
  if (!found) roles[0] = 10, roles[1] = 1, roles[2] = 4, roles[3] = 11;
  Left_Mouse_Setting = roles[0];
  Middle_Mouse_Setting = roles[1];
  Right_Mouse_Setting = roles[2];
  P_Key_Setting = roles[3];
}

void write_mouse_remapping() {
  const std::string path = user_resources() + "/" + Mouse_map_name;
  int mode = 1, report = 0;
  if (chkfil(path.c_str(), &mode, &report) != 1) return;
  char text[64];
  snprintf(text, sizeof text, "%d %d %d %d\n", Left_Mouse_Setting, Middle_Mouse_Setting,
           Right_Mouse_Setting, P_Key_Setting);
  write_whole_file(path, text);  // the old map stays whole when writing fails
}

int graphics_mouse_definition(int *left, int *middle, int *right, int *pkey, int mode) {
  if (mode == 0) {
    *left = Left_Mouse_Setting, *middle = Middle_Mouse_Setting;
    *right = Right_Mouse_Setting, *pkey = P_Key_Setting;
    return 1;
  }
  if (*left != MOUSE_ROLE_ACTION && *middle != MOUSE_ROLE_ACTION && *right != MOUSE_ROLE_ACTION)
    return -1;
  Left_Mouse_Setting = *left, Middle_Mouse_Setting = *middle;
  Right_Mouse_Setting = *right, P_Key_Setting = *pkey;
  return 1;
}

// The role a button setting gives: the action setting follows the editor's
// action only from the plain view roles, so a tool, frame or band action
// chosen earlier stays.
static void take_setting(int setting, int *role) {
  if (setting != MOUSE_ROLE_ACTION) {
    *role = setting;
    return;
  }
  if (*role == 0 || *role == 1 || *role == 4 || *role == 11) *role = Vewglb;
}

void remap_mouse_button(int *role, int *b1, int *b2, int *b3) {
  if (Input_6d && (*b1 != 0) + (*b2 != 0) + (*b3 != 0) >= 2) *b1 = *b2 = *b3 = 0;
  if (*b1) {
    take_setting(Left_Mouse_Setting, role);
  } else if (*b2) {
    take_setting(Middle_Mouse_Setting, role);
    if (Middle_Mouse_Setting != MOUSE_ROLE_NOTHING) *b1 = 1, *b2 = 0;
  } else if (*b3) {
    take_setting(Right_Mouse_Setting, role);
    if (Right_Mouse_Setting != MOUSE_ROLE_NOTHING) *b1 = 1, *b3 = 0;
  }
}

// ---- key macros ----------------------------------------------------------------------

// The next whitespace-separated word of fp into word (at most size - 1
// characters kept, the rest of the word read and dropped); 0 at the end.
static int next_word(FILE *fp, char *word, int size, int *too_long) {
  int c;
  while ((c = fgetc(fp)) != EOF && isspace(c)) {
  }
  if (c == EOF) return 0;
  int n = 0;
  *too_long = 0;
  for (; c != EOF && !isspace(c); c = fgetc(fp)) {
    if (n < size - 1)
      word[n++] = (char)c;
    else
      *too_long = 1;
  }
  word[n] = '\0';
  return 1;
}

static int read_int(FILE *fp, int *value) {
  char word[32];
  int too_long = 0;
  if (!next_word(fp, word, sizeof word, &too_long) || too_long) return 0;
  char *end = nullptr;
  const long v = strtol(word, &end, 10);
  if (*end != '\0' || end == word || v < -1000000 || v > 1000000) return 0;
  *value = (int)v;
  return 1;
}

// The entry of key (first match, site and user alike) or the next free one;
// -1 when the table is full.
static int macro_entry(int key) {
  for (int i = 0; i < Num_mac; i++)
    if (Key_macros[i].Key == key) return i;
  if (Num_mac >= KEY_MACROS) return -1;
  Key_macros[Num_mac].Num = 0;
  Key_macros[Num_mac].Rep = 0;
  return Num_mac++;
}

static void read_macro_file(const char *dir) {
  const std::string path = std::string(dir) + "/" + Macro_file_name;
  FILE *fp = read_stream_open(path.c_str(), nullptr);
  if (!fp) return;
  int key = 0, count = 0;
  while (read_int(fp, &key)) {
    if (!read_int(fp, &count)) break;
    const int e = macro_entry(key);
    if (e < 0) fprintf(stderr, "W> %s: more than %d keys; key %d ignored\n", path.c_str(), KEY_MACROS, key);
    if (count < 0) count = 0;
    if (e >= 0) Key_macros[e].Key = key, Key_macros[e].Num = 0;
    int stored = 0, ended = 0;
    for (int i = 0; i < count; i++) {
      char name[KEY_MACRO_PATH + 2];
      int too_long = 0;
      if (!next_word(fp, name, sizeof name, &too_long)) {
        ended = 1;
        break;
      }
      if (e < 0) continue;
      char full[KEY_MACRO_PATH + 1];
      const int n = snprintf(full, sizeof full, "%s/%s", dir, name);
      if (too_long || n < 0 || n > KEY_MACRO_PATH || stored >= KEY_MACRO_FILES) {
        fprintf(stderr, "W> %s: macro file %s of key %d ignored (at most %d names of %d characters)\n",
                path.c_str(), name, key, KEY_MACRO_FILES, KEY_MACRO_PATH);
        continue;
      }
      memcpy(Key_macros[e].Macroname[stored], full, (size_t)n + 1);
      if (stored == 0) Key_macros[e].Rep = 0;
      Key_macros[e].Num = ++stored;
    }
    if (ended) break;
  }
  fclose(fp);
}

void def_macro() {
  def_hum(0);
  char site[512], user[512];
  macro_directories(site, user, sizeof site);
  read_macro_file(site);
  read_macro_file(user);
}

void check_macro(int key, int *role1, int *role2, int *handled) {
  int e = -1;
  for (int i = 0; i < Num_mac && e < 0; i++)
    if (abs(Key_macros[i].Key) == key) e = i;
  if (e < 0) return;
  Key_macro_rec &m = Key_macros[e];
  set_keyboard_repeat(m.Key < 0 ? 1 : 0);
  if (m.Num == 1) {
    cmdplay(m.Macroname[0], 1);
  } else if (m.Num >= 2) {
    const int file = m.Rep % m.Num;
    m.Rep++;
    cmdplay(m.Macroname[file], 1);
  }
  // A device button plays once per press: wait until it is let go.
  if (Input_6d && key >= 1000 && key <= 1006) wait_6d_buttons_released();
  *handled = 1;
  *role1 = *role2 = Vewglb;
}
