// The developer "test:" interpreter. It owns the table of test keywords
// (Test_rows), the developer flags defined here, the video driver values,
// the remote shell path, the client copies of four server toggles and the
// stopwatch. Keywords whose actions belong to the folders above the client
// have their rows here too; those folders put their actions into the rows
// at init (placom_register, placom_register_line), so that the forms a line
// may take are decided in one place. Prompts go to standard error and
// answers come from standard input.
#include "client/testcmd.h"

#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/ccp.h"
#include "base/screen.h"
#include "client/cases.h"
#include "client/cmd_tables.h"
#include "client/command_dlog.h"
#include "client/conect.h"
#include "client/extdriver.h"
#include "base/whole_file.h"

int Demo_mode = 0;
int Test_out_elembase_usage = 0;
int do_antialiased_lines = 0;
int Do_cord_distance = 0;
int default_udformat = 0;
// Time of day in seconds, with a fraction for the microseconds, stored by "start_timer".
// "print_timer" shows the time of day minus this value and leaves it alone, so several readings
// can be taken from one start.
double Test_timer_start = 0;

#define RSH_DEFAULT "/usr/bsd/rsh"
static char Rsh_path[RSH_TEXT] = RSH_DEFAULT;  // remote shell used to start servers
// While this is 0 the path is only the default, and remote_shell_for_path may put an ssh in its
// place. Once it is 1 the chosen path is used as it stands, even when it cannot be executed.
static int Rsh_chosen = 0;                      // 1 once a path was set (-rsh)

static int Video_port = 2;         // serial port of a video driver: /dev/ttyd<n>
static int Video_baud_index = 6;   // into Baud_rates, 0..7 (6 = 9600)
static int Video_vlan_device = 1;  // device number of a VLAN video driver
static const int Baud_rates[8] = {300, 600, 1200, 1800, 2400, 4800, 9600, 19200};

// Client copies of server toggles: each keyword flips its flag and sends it.
static int Both_orders = 0, Other_order = 0, Raw_isos = 0, Debug_node_ids = 0;

// Mode 1 stores text, cut to RSH_TEXT - 1 characters if longer, and marks it as chosen. Mode 0
// writes the stored path into text, which must then hold RSH_TEXT bytes. A null text or another
// mode gives null and changes nothing.
char *change_rsh(char *text, int mode) {
  if (!text) return nullptr;
  if (mode == 1) {
    snprintf(Rsh_path, sizeof Rsh_path, "%s", text);
    Rsh_chosen = 1;
  } else if (mode == 0) {
    snprintf(text, RSH_TEXT, "%s", Rsh_path);
  } else {
    return nullptr;
  }
  return text;
}

// Both values go back together: with the default path but Rsh_chosen still 1, the search for ssh
// would stay switched off.
void rsh_choice_reset() {
  snprintf(Rsh_path, sizeof Rsh_path, "%s", RSH_DEFAULT);
  Rsh_chosen = 0;
}

// Text, which must hold RSH_TEXT bytes, first gets the stored path, and this remains the answer
// when nothing better turns up. The search for ssh runs only if no path was chosen, the default
// cannot be executed and a search path was given. Rsh_path itself is not changed, so the next call
// decides anew.
char *remote_shell_for_path(char *text, const char *path) {
  if (!text) return nullptr;
  snprintf(text, RSH_TEXT, "%s", Rsh_path);
  if (Rsh_chosen || access(Rsh_path, X_OK) == 0 || !path) return text;
  std::string dirs = path;
  size_t at = 0;
  // The test is <= so that an empty last entry is still visited. For "/a:" the first round ends at
  // 2 and sets at to 3, which equals the size; that round finds an empty entry and tries "./ssh".
  // After it, at is size + 1 and the loop ends.
  while (at <= dirs.size()) {
    size_t end = dirs.find(':', at);
    if (end == std::string::npos) end = dirs.size();
    // An empty entry stands for the current directory, as is the custom for PATH.
    std::string dir = end > at ? dirs.substr(at, end - at) : ".";
    std::string ssh = dir + "/ssh";
    // A candidate that would not fit text with its NUL is passed over, so a cut path is never
    // returned as if it had been found.
    if (ssh.size() < RSH_TEXT && access(ssh.c_str(), X_OK) == 0) {
      snprintf(text, RSH_TEXT, "%s", ssh.c_str());
      return text;
    }
    at = end + 1;
  }
  return text;
}

char *remote_shell_in_use(char *text) { return remote_shell_for_path(text, getenv("PATH")); }

// Mode 0 copies the three settings out and mode 1 stores them; other modes do nothing. All three
// pointers are needed in both modes, otherwise the call returns without effect.
void video_control_parameters(int *port, int *baud_index, int *vlan_device, int mode) {
  if (!port || !baud_index || !vlan_device) return;
  if (mode == 0) {
    *port = Video_port;
    *baud_index = Video_baud_index;
    *vlan_device = Video_vlan_device;
  } else if (mode == 1) {
    Video_port = *port;
    // The index is later used on Baud_rates without another check, so a value outside 0..7 is
    // dropped here and the old rate kept, while the port and device of the same call are still
    // stored.
    if (*baud_index >= 0 && *baud_index < 8) Video_baud_index = *baud_index;
    Video_vlan_device = *vlan_device;
  }
}

int get_output_hlhsr_mode() { return 1; }

void drive_placom() {}

// ---- terminal prompts

// One word from standard input; false at the end of input before a word.
// At most WORD_KEPT characters are kept, so that a longer word shows as one
// of WORD_KEPT characters (more than any caller takes) and the rest is read
// and dropped.
#define WORD_KEPT 1024
static bool read_word(std::string *out) {
  out->clear();
  int c;
  // Line ends count as blanks too, so an empty answer does not end the prompt: reading goes on
  // until a word or the end of input comes.
  while ((c = getchar()) != EOF && isspace(c)) {
  }
  if (c == EOF) return false;
  // The blank that ends the word is consumed, but what follows it stays in standard input. An
  // answer of "5 7" therefore gives 5 to this prompt and 7 to the next one.
  do {
    if (out->size() < WORD_KEPT) out->push_back((char)c);
  } while ((c = getchar()) != EOF && !isspace(c));
  return true;
}

// The flush puts the question on the screen before the caller waits in getchar.
static void prompt(const char *text) {
  fputs(text, stderr);
  fflush(stderr);
}

// Accepts a whole decimal number with optional blanks around it: "12 " gives 12, while "12x" and
// "" are refused. *out is written only on success, and callers rely on this to keep their start
// value after a bad answer.
static bool parse_int(const char *s, int *out) {
  errno = 0;
  char *end = nullptr;
  long v = strtol(s, &end, 10);
  // The range is tested on the long, before the conversion to int could change the value. The
  // lowest value accepted is -2147483647, one above the smallest 32-bit int.
  if (end == s || errno || v < -2147483647L || v > 2147483647L) return false;
  while (*end == ' ' || *end == '\t') end++;
  if (*end) return false;
  *out = (int)v;
  return true;
}

static bool parse_float(const char *s, float *out) {
  errno = 0;
  char *end = nullptr;
  float v = strtof(s, &end);
  // strtof also reads "inf" and "nan", which the isfinite test refuses. A number outside the float
  // range, such as 1e50, sets errno and is refused as well.
  if (end == s || errno || !std::isfinite(v)) return false;
  while (*end == ' ' || *end == '\t') end++;
  if (*end) return false;
  *out = v;
  return true;
}

// Gives 1 with *out set, or 0 with *out untouched at the end of input or for a word that is not an
// int. The word is used up in both cases, so a repeated prompt waits for a new one.
int test_prompt_int(const char *text, int *out) {
  prompt(text);
  std::string w;
  return read_word(&w) && parse_int(w.c_str(), out) ? 1 : 0;
}

int test_prompt_float(const char *text, float *out) {
  prompt(text);
  std::string w;
  return read_word(&w) && parse_float(w.c_str(), out) ? 1 : 0;
}

// Out is emptied before the prompt, so it is a valid string on a 0 result too. A word that does
// not fit with its NUL is refused rather than cut: with capacity 1024, 1023 characters are the
// most.
int test_prompt_word(const char *text, char *out, int capacity) {
  if (!out || capacity < 1) return 0;
  out[0] = '\0';
  prompt(text);
  std::string w;
  if (!read_word(&w) || (int)w.size() >= capacity) return 0;
  snprintf(out, capacity, "%s", w.c_str());
  return 1;
}

// ---- requests to the current case's server

// The channel of the current case, or -1 with the message when it has no
// server.
static int current_channel() {
  // The order matters: the range of Case_num is tested before it indexes Online and Isockt. Online
  // is numbered by connection slot, one above the case, so case 0 looks at Online[1] but
  // Isockt[0].
  if (Case_num < 0 || Case_num >= MAX_CASES || Online[Case_num + 1] != 1 ||
      ccbroken(Isockt[Case_num])) {
    disperr("test: The current case has no server connected.");
    return -1;
  }
  return Isockt[Case_num];
}

// The keyword goes out with its exact length, without the NUL. Gives the result of ccsstr, where 0
// is success.
static int send_keyword(int ch, const char *keyword) {
  return ccsstr(ch, keyword, (int)strlen(keyword));
}

// Sends the keyword and then n ints, with no reply read. With n = 0 only the keyword goes out and
// values may be null. The result is 0 or -1, unlike the 1 or -1 of the table's actions, so
// request_flag converts it.
int test_request_ints(const char *keyword, const int *values, int n) {
  int ch = current_channel();
  if (ch < 0) return -1;
  if (send_keyword(ch, keyword) != 0) return -1;
  for (int i = 0; i < n; i++)
    if (ccsint(ch, values[i]) != 0) return -1;
  return 0;
}

static int request_flag(const char *keyword, int flag) {
  return test_request_ints(keyword, &flag, 1) == 0 ? 1 : -1;
}

// The float counterpart of request_flag, already in the form of an action's result: 1 when both
// the keyword and the value were sent, otherwise -1.
static int request_float(const char *keyword, float v) {
  int ch = current_channel();
  if (ch < 0) return -1;
  return send_keyword(ch, keyword) == 0 && ccsflt(ch, v) == 0 ? 1 : -1;
}

// ---- the keyword table

namespace {

// The values are bits that match tests one by one. BLANK takes away the form without a blank and
// PREFIX allows text after the keyword; BLANK_PREFIX, 3, does both.
enum Test_form {
  BOTH = 0,     // "test: kw" and "test:kw", the whole line
  BLANK = 1,    // only "test: kw"
  PREFIX = 2,   // both forms, a value may follow after one blank
  BLANK_PREFIX = BLANK | PREFIX,
};

// What a keyword's action is given: the text after the keyword (without
// its blank; "" when none) and the row's fixed argument. 1 done, -1 refused.
typedef int (*Test_fn)(const char *value, int arg);

// One keyword and what runs for it. fn and arg are fixed in the table, while line_fn and plain_fn
// start null and are filled through placom_register_line and placom_register. A row may have both
// fn and a registered action; placom then runs fn first.
struct Test_row {
  const char *keyword;
  int form;                       // Test_form
  Test_fn fn;                     // the client's own action; null when a folder above acts
  int arg;                        // fixed argument of fn
  int (*line_fn)(const char *);   // action put in by a folder above (value)
  void (*plain_fn)();             // action put in by a folder above (no value)
};

// A value that must be an int: *out, or the bad-parameter refusal.
bool value_int(const char *value, int *out) { return value && *value && parse_int(value, out); }

// The common refusal: it shows the message, sets Command_proc_err so that the code which ran the
// command can see the failure, and gives -1 for the action to return directly.
int bad_value(const char *keyword) {
  char msg[160];
  snprintf(msg, sizeof msg, "test: %s - Bad parameter", keyword);
  disperr(msg);
  Command_proc_err = 1;
  return -1;
}

// Set by placom just before an action runs and set back to "" after it. Actions shared by several
// rows, such as value_request, have no other way to name the keyword in a refusal.
const char *Current_keyword = "";  // keyword of the row running, for messages

// Serves the on/off keywords of the FLAG rows. Each sends the server's own keyword from Names
// followed by 0 or 1, and some then print a confirmation. Names must keep the order of the numbers
// used in the FLAG rows and in the switch below.
int flag_request(const char *, int arg) {
  static const char *const Names[] = {"datacheck", "trace_stop_element", "partial_elements",
                                      "fidap_entities", "shared border removal",
                                      "plot3d_grid_precision", "degen_hex8_check",
                                      "plot3d_qr_precision", "simple grid", "better_border"};
  // Undoes the packing of FLAG: "plot3d_grid_double" is FLAG(5, 1), so arg is 11, which gives
  // which = 5 and on = 1.
  const int which = arg / 2, on = arg % 2;
  const char *kw = Names[which];
  if (which == 2) {  // partial_elements: said after it is sent
    if (request_flag(kw, on) < 0) return -1;
    fprintf(stderr, "\r\n%s\r\n\r\n",
            on ? "Block iblanked cells will be subdivided into partial cells"
               : "Block iblanked cells will NOT be subdivided - all or nothing");
    return 1;
  }
  if (which == 3) {  // fidap_entities: said before it is sent
    // The message comes before the request here, so the connection is tested first; otherwise the
    // change would be announced for a case without a server.
    if (current_channel() < 0) return -1;
    fprintf(stderr, "\r\n%s\r\n\r\n",
            on ? "Fidap parts will be created from entities"
               : "Fidap parts will be created from each element set");
    return request_flag(kw, on);
  }
  if (request_flag(kw, on) < 0) return -1;
  // The confirmations are printed only after a successful send. Numbers without a case here, such
  // as 0 for "datacheck", are sent without a word.
  switch (which) {
    case 4:
      fprintf(stderr, "Periodic shared border removal is now set to %s\r\n", on ? "ON" : "OFF");
      break;
    case 5:
      fprintf(stderr, "  Plot3d grid file precision set to %s Precision:\r\n", on ? "Double" : "Single");
      break;
    case 6:
      if (on)
        fprintf(stderr,
                "  Checking for degenerate hexa8s in unstructured parts:\r\n"
                "  NOTE: Only PER_NODE variables will work!!!\r\n");
      else
        fprintf(stderr, "  NOT Checking for degenerate hexa8s in unstructured parts:\r\n");
      break;
    case 7:
      fprintf(stderr, "  Plot3d qr file precision set to %s Precision:\r\n", on ? "Double" : "Single");
      break;
  }
  return 1;
}
// Packs the pair into the one int a row can carry: twice the number of the name, plus 1 for on.
#define FLAG(kw, which, on) {kw, BOTH, flag_request, 2 * (which) + (on), nullptr, nullptr}

// "trace_stop_numele n", "set_threads n": the number on the line.
int value_request(const char *value, int arg) {
  int n = 0;
  // An empty value is refused as well, so "test: set_threads" alone gives the bad-parameter
  // message and sends nothing.
  if (!value_int(value, &n)) return bad_value(Current_keyword);
  // The number goes to the current case's server only, and Server_thread_count is not touched by
  // this path.
  return request_flag(arg ? "set_threads" : "trace_stop_numele", n);
}

// Flags and Names are parallel, indexed by the row's arg. They hold pointers to the flags, so that
// one action can change whichever flag the row names.
int toggle_request(const char *, int arg) {
  static int *const Flags[] = {&Both_orders, &Other_order, &Raw_isos, &Debug_node_ids};
  static const char *const Names[] = {"both orders", "other order", "toggle raw isos",
                                      "toggle debug node ids"};
  // The new value is sent first and stored only when the send succeeded. After a failure the
  // client's copy keeps its old value, and the next try sends the same value again.
  if (request_flag(Names[arg], !*Flags[arg]) < 0) return -1;
  *Flags[arg] = !*Flags[arg];
  return 1;
}

// "nvcstuff": the variable dependency report asked with an empty list (the
// request carries a list wherever else it is sent, so the link stays in
// step); the server answers a count and, when not 0, two arrays, which are
// read and dropped.
int var_depend_info() {
  int ch = current_channel();
  if (ch < 0) return -1;
  int items = 0;
  // The request is the keyword, a count of 0 and two empty arrays, after which the server's count
  // is read. The order is fixed by the exchange; leaving one out would put the following reads and
  // writes out of step.
  if (send_keyword(ch, "var depend info") != 0 || ccsint(ch, 0) != 0 || ccsinn(ch, nullptr, 0) != 0 ||
      ccsinn(ch, nullptr, 0) != 0 || ccrint(ch, 1, &items) != 0)
    return -1;
  // Both arrays have to be read although nobody uses them, since they would otherwise be taken for
  // the answer to the next request. A count of 0 or less means no arrays follow, and the loop is
  // skipped.
  for (int a = 0; a < 2 && items > 0; a++) {
    std::vector<int> sink((size_t)items);
    int n = 0;
    if (ccrinn(ch, 1, sink.data(), items, &n) != 0) return -1;
  }
  return 1;
}

int plain_request(const char *, int arg) {
  static const char *const Names[] = {"abaqus shell side", "attach", "free_geom_temps",
                                      "free_var_temps"};
  // This must come before Names is indexed: the table has four entries, 0..3, and 4 is the request
  // that also has a reply.
  if (arg == 4) return var_depend_info();
  // Tested before the announcement of "replace" is printed, so nothing is announced without a
  // server.
  if (current_channel() < 0) return -1;
  if (arg == 0) fprintf(stderr, "\r\n==> Swapping sides for Abaqus shell element stresses <==\r\n\r\n");
  if (test_request_ints(Names[arg], nullptr, 0) < 0) return -1;
  if (arg == 1) fprintf(stderr, "Simulation attachment is ON\r\n");
  return 1;
}

int vel_min(const char *, int) {
  // Without a server the command ends here, before the user is asked for a value that could not be
  // sent.
  if (current_channel() < 0) return -1;
  float v = 0;
  if (!test_prompt_float("Surface Restricted traces to stop if the tangential velocity\r\n"
                         "becomes less than (enter a value): ",
                         &v))
    return bad_value(Current_keyword);
  return request_float("velocity min", v);
}

// Like vel_min, it tests the connection, then asks, then sends one value. The server's keyword,
// "max_skin_segs", differs from the one typed.
int max_skin_segments(const char *, int) {
  if (current_channel() < 0) return -1;
  int n = 0;
  if (!test_prompt_int("Max number segments for a skin trace (enter a value): ", &n))
    return bad_value(Current_keyword);
  fprintf(stderr, "Setting max number of segments for skin to: %d\r\n", n);
  return request_flag("max_skin_segs", n);
}

// Asked again after a word that is not a number; the end of input stops
// the asking and sends nothing.
int change_undef_value(const char *, int) {
  int ch = current_channel();
  if (ch < 0) return -1;
  float v = 0;
  for (;;) {
    prompt("Enter a new (floating-point) undefined value: ");
    std::string w;
    // The end of input must leave the loop, because read_word would go on failing at once and the
    // prompt would repeat without end.
    if (!read_word(&w)) return bad_value(Current_keyword);
    if (parse_float(w.c_str(), &v)) break;
  }
  return request_float("change_undef_value", v);
}

int float_hash_digits(const char *, int) {
  int ch = current_channel();
  if (ch < 0) return -1;
  int now = 0;
  // The server answers the keyword with its present setting and then waits for a new one, so from
  // here on a value has to be sent whatever the user types.
  if (send_keyword(ch, "float hash digits") != 0 || ccrint(ch, 1, &now) != 0) return -1;
  fprintf(stderr,
          "  Float Hashing Digits accuracy range (2 - 14)\r\n"
          "  (But, reasonable values are probably (3 - 7)\r\n"
          "  Float Hashing Digits currently set at: %d\r\n",
          now);
  int v = now;
  int ok = test_prompt_int("Enter new value: ", &v);
  // The server waits for a value: an unreadable answer sends the current one.
  if (ccsint(ch, ok ? v : now) != 0 || ccrint(ch, 1, &now) != 0) return -1;
  fprintf(stderr, "Float Hashing Digits now set at: %d\r\n", now);
  // The exchange is completed before a bad answer is refused, which keeps the channel in step: the
  // server got its old value back, and the command still fails.
  return ok ? 1 : bad_value(Current_keyword);
}

// Settings held in the client itself; no server is asked, so these work without a connection.
// Pairs of rows share a branch: 5 makes Demo_mode 1 and 6 makes it 0.
int client_flag(const char *, int arg) {
  switch (arg) {
    case 0:
    case 1:
      Cmd_record_parts_by_number = arg;
      break;
    case 2:
      Test_out_elembase_usage = 1;
      break;
    case 3:
    case 4:
      Do_cord_distance = arg == 3;
      fprintf(stderr, "Turned the cord distance devide %s for query functions\r\n",
              Do_cord_distance ? "ON" : "OFF");
      break;
    case 5:
    case 6:
      Demo_mode = arg == 5;
      fprintf(stderr, "Demo Mode is %s\r\n", Demo_mode ? "ON" : "OFF");
      break;
    case 7:
      // The text is chosen before the flag is flipped, so it names the state to come: with the
      // flag at 1 it says "off", and the next line makes it 0.
      fprintf(stderr, "anti-aliased lines are now %s\r\n", do_antialiased_lines ? "off" : "on");
      do_antialiased_lines = !do_antialiased_lines;
      break;
  }
  return 1;
}

int case_num(const char *, int) {
  int n = Case_num;
  if (!test_prompt_int("Enter case number [0 to 3]: ", &n)) return bad_value(Current_keyword);
  // Besides the range, the case must be active; otherwise the current case stays as it was. The
  // range is tested first because n indexes Case_info.
  if (n < 0 || n >= MAX_CASES || !Case_info[n].active) return bad_value(Current_keyword);
  Case_num = n;
  return 1;
}

int userd(const char *value, int) {
  int n = 0;
  if (!value_int(value, &n)) return bad_value(Current_keyword);
  default_udformat = n;
  printf("ud format = %d\n", n);
  fflush(stdout);
  return 1;
}

// Each of the three rows changes one value. All three are read first and stored together at the
// end, so the two not asked about go back unchanged.
int video(const char *, int arg) {
  int port, baud, vlan;
  video_control_parameters(&port, &baud, &vlan, 0);
  int ok = 1;
  if (arg == 0) {
    fprintf(stderr, "The video drivers are currently communicating on /dev/ttyd%d\r\n", port);
    ok = test_prompt_int("Enter new port number (integer) to communicate on: ", &port);
    // Printed after a bad answer too, but it is then still true: test_prompt_int left port alone,
    // so the old number is shown, and the refusal follows below.
    fprintf(stderr, "The video drivers are now set to communicate on /dev/ttyd%d\n", port);
  } else if (arg == 1) {
    fprintf(stderr, "The video drivers are currently communicating at %d baud\r\n\r\n", Baud_rates[baud]);
    for (int i = 0; i < 8; i++) fprintf(stderr, "%d - %d\r\n", i, Baud_rates[i]);
    // The answer goes into a copy, so that baud remains a valid index for the message below even
    // when the user types 9.
    int b = baud;
    ok = test_prompt_int("Enter number [0-7] for the new baudrate: ", &b);
    if (ok && b >= 0 && b < 8) baud = b;
    else ok = 0;
    fprintf(stderr, "\r\nThe video driver baudrate is now set to %d\r\n", Baud_rates[baud]);
  } else {
    fprintf(stderr, "The VLAN driver is currently set to communicate with device %d\r\n", vlan);
    ok = test_prompt_int("Enter new VLAN device number: ", &vlan);
    fprintf(stderr, "The VLAN drive is now set to device = %d\r\n", vlan);
  }
  if (!ok) return bad_value(Current_keyword);
  video_control_parameters(&port, &baud, &vlan, 1);
  return 1;
}

double time_of_day() {
  struct timeval tv;
  gettimeofday(&tv, nullptr);
  return tv.tv_sec + tv.tv_usec / 1e6;
}

int timer(const char *, int arg) {
  if (arg == 0)
    Test_timer_start = time_of_day();
  else
    fprintf(stderr, "time: %f\r\n", time_of_day() - Test_timer_start);
  return 1;
}

// Opens or closes a command-driver link by the row's arg: 0, 1 or anything else for the close.
// Each negative result becomes -1 and the others 1, the form placom expects.
int driver_link(const char *, int arg) {
  int r = arg == 0 ? connect_to_extcmddriver()
          : arg == 1 ? connect_extcmddriver_toclient()
                     : connect_disconnect_fromclient(Cmd_driver_sock);
  return r < 0 ? -1 : 1;
}

// "save_playfile": the session record copied in process (no shell).
int save_playfile(const char *, int) {
  char name[1024];
  if (!test_prompt_word("Enter name for playfile: ", name, (int)sizeof name))
    return bad_value(Current_keyword);
  // The record is opened before the target, so a missing record is reported without the named
  // playfile being opened for writing.
  FILE *in = read_stream_open(Cmd_backupfilename, nullptr);
  if (!in) {
    disperr("test: There is no command record to save.");
    return -1;
  }
  std::string why;
  FILE *out = save_stream_open(name, false, &why);
  // There is no return here: ok becomes false, the copy loop is skipped, and the common path below
  // closes the record and reports the failure.
  if (!out) disperr(why.c_str());
  bool ok = out != nullptr;
  char buf[8192];
  size_t n;
  while (ok && (n = fread(buf, 1, sizeof buf, in)) > 0) ok = fwrite(buf, 1, n, out) == n;
  // fread gives 0 both at the end and on a read error, so ferror is needed to tell a complete copy
  // from one cut short.
  ok = !ferror(in) && ok;
  fclose(in);
  // Buffered bytes may reach the disk only at the close, so a failing fclose, for example on a
  // full disk, counts as a failed save.
  if (out && fclose(out) != 0) ok = false;
  if (!ok) {
    disperr("test: Could not write the playfile.");
    return -1;
  }
  fprintf(stderr, " Saved %s\r\n", name);
  return 1;
}

// Used for keywords that are accepted as known and successful but change nothing, such as
// "ptrace_time_on".
int nothing(const char *, int) { return 1; }

// Declared ahead because the "list" row needs its address, while its body needs the Help table
// further down.
int help_list(const char *, int);

// A row with the client's own action; the two slots for registered actions start empty.
#define CLIENT(kw, form, fn, arg) {kw, form, fn, arg, nullptr, nullptr}
// A row without an action of its own. Until a folder registers one, placom refuses the keyword as
// not available.
#define ABOVE(kw, form) {kw, form, nullptr, 0, nullptr, nullptr}

// The single list of keywords that are understood. The rows are searched from the top and the
// first match wins, so a new PREFIX row must not stand above a longer keyword that begins with its
// text. The array is not const, because registration writes into the rows.
Test_row Test_rows[] = {
    // developer requests to the current case's server
    FLAG("datacheck_on", 0, 1), FLAG("datacheck_off", 0, 0),
    FLAG("trace_stop_element_on", 1, 1), FLAG("trace_stop_element_off", 1, 0),
    FLAG("partial_cells_on", 2, 1), FLAG("partial_cells_off", 2, 0),
    FLAG("fidap_entities_on", 3, 1), FLAG("fidap_entities_off", 3, 0),
    FLAG("rem_shared_bord_on", 4, 1), FLAG("rem_shared_bord_off", 4, 0),
    FLAG("plot3d_grid_single", 5, 0), FLAG("plot3d_grid_double", 5, 1),
    FLAG("degen_hex8_check_on", 6, 1), FLAG("degen_hex8_check_off", 6, 0),
    FLAG("plot3d_qr_single", 7, 0), FLAG("plot3d_qr_double", 7, 1),
    FLAG("simple_grid_on", 8, 1), FLAG("simple_grid_off", 8, 0),
    FLAG("better_border_on", 9, 1), FLAG("better_border_off", 9, 0),
    CLIENT("trace_stop_numele", PREFIX, value_request, 0),
    CLIENT("set_threads", PREFIX, value_request, 1),
    CLIENT("vel_min", PREFIX, vel_min, 0),
    CLIENT("max_skin_segments", PREFIX, max_skin_segments, 0),
    CLIENT("toggle_both_orders", BOTH, toggle_request, 0),
    CLIENT("toggle_other_order", BOTH, toggle_request, 1),
    CLIENT("toggle raw isos", BOTH, toggle_request, 2),
    CLIENT("toggle_debug_node_ids", BOTH, toggle_request, 3),
    CLIENT("float_hash_digits", BOTH, float_hash_digits, 0),
    CLIENT("replace", BOTH, plain_request, 0),
    CLIENT("attach", BOTH, plain_request, 1),
    CLIENT("free_geom_temps", BOTH, plain_request, 2),
    CLIENT("free_var_temps", BOTH, plain_request, 3),
    CLIENT("nvcstuff", BOTH, plain_request, 4),
    CLIENT("change_undef_value", BOTH, change_undef_value, 0),
    ABOVE("order_2d", BOTH),
    ABOVE("reload time", BOTH),
    ABOVE("painfull_read", BOTH),
    // client settings and toggles
    CLIENT("cmd_rec_partname", BOTH, client_flag, 0),
    CLIENT("cmd_rec_partnumber", BOTH, client_flag, 1),
    CLIENT("comp_elem_based", BOTH, client_flag, 2),
    CLIENT("cp_plot on", BOTH, client_flag, 3),
    CLIENT("cp_plot off", BOTH, client_flag, 4),
    CLIENT("demo_mode on", BOTH, client_flag, 5),
    CLIENT("demo_mode off", BOTH, client_flag, 6),
    CLIENT("anti_alias", BOTH, client_flag, 7),
    CLIENT("case_num", BOTH, case_num, 0),
    CLIENT("userd", BLANK_PREFIX, userd, 0),
    CLIENT("video tty", BOTH, video, 0),
    CLIENT("video baudrate", BOTH, video, 1),
    CLIENT("video vlan_device", BOTH, video, 2),
    CLIENT("start_timer", BOTH, timer, 0),
    CLIENT("print_timer", BOTH, timer, 1),
    ABOVE("pause_events", PREFIX),
    ABOVE("reverse normal", BOTH),
    ABOVE("UDID toggle 2D/3D", BOTH),
    ABOVE("skip geometry", BLANK),
    ABOVE("aspect_ratio", BOTH),
    ABOVE("curve_clip_tool", BOTH),
    ABOVE("one_light", BOTH),
    ABOVE("two_lights", BOTH),
    ABOVE("line wireframe", BOTH),
    ABOVE("poly wireframe", BOTH),
    ABOVE("performance ON", BOTH),
    ABOVE("performance OFF", BOTH),
    ABOVE("point_cull", BOTH),
    ABOVE("poly_offset", BOTH),
    ABOVE("field_of_view", BOTH),
    ABOVE("tools_color", BOTH),
    ABOVE("frames_color", BOTH),
    ABOVE("line_color", BOTH),
    ABOVE("increase flipbook speed", BOTH),
    ABOVE("decrease flipbook speed", BOTH),
    ABOVE("toggle stereo", BOTH),
    ABOVE("larger stereo separation", BOTH),
    ABOVE("smaller stereo separation", BOTH),
    ABOVE("toggle full screen", BOTH),
    ABOVE("standard viewport", BLANK),
    ABOVE("texture_setup", BOTH),
    ABOVE("clip_plane2", BOTH),
    // actions and reports
    CLIENT("list", BOTH, help_list, 0),
    CLIENT("acceptcmddriver", BLANK, driver_link, 0),
    CLIENT("connectcmddriver", BLANK, driver_link, 1),
    CLIENT("closecmddriver", BLANK, driver_link, 2),
    CLIENT("ptrace_time_on", BOTH, nothing, 0),
    CLIENT("ptrace_time_off", BOTH, nothing, 0),
    CLIENT("save context", BOTH, nothing, 0),
    CLIENT("play_images", BOTH, nothing, 0),
    CLIENT("save_playfile", BOTH, save_playfile, 0),
    ABOVE("part_info", BLANK),
    ABOVE("size_of_window", BOTH),
    ABOVE("wave", BLANK_PREFIX),
    ABOVE("dump_constants", BOTH),
    ABOVE("trace_dump", BOTH),
    ABOVE("special 2d plot", BOTH),
    ABOVE("annotate_bars_new", BOTH),
    ABOVE("annotate_bars_modify", BOTH),
    ABOVE("old_time", BOTH),
    ABOVE("time", BOTH),
};

// Finds a row by its bare keyword, without "test:", and needs an exact match. The pointer leads
// into the table itself, so callers can fill in the action.
Test_row *find_row(const char *keyword) {
  for (Test_row &r : Test_rows)
    if (!strcmp(r.keyword, keyword)) return &r;
  return nullptr;
}

// The help list: titles with their keywords, an empty line after the
// groups marked.
struct Help_group {
  const char *title;
  // Unused places are null and are skipped when printing. The strings are only shown, never looked
  // up in Test_rows, so they may carry a "#" or a remark; a renamed keyword has to be changed here
  // by hand.
  const char *keywords[4];
  int gap;  // 1: an empty line follows
};

const Help_group Help[] = {
    {"Float hashing accuracy:", {"float_hash_digits"}, 0},
    {"Shared border element removal (periodicity):", {"rem_shared_bord_on", "rem_shared_bord_off"}, 0},
    {"Degenerate hex8 checking:", {"degen_hex8_check_on", "degen_hex8_check_off"}, 1},
    {"Change the delta time of part particle traces:", {"ptrace_time_on", "ptrace_time_off"}, 1},
    {"Video stuff:", {"video tty", "video baudrate", "video vlan_device"}, 1},
    {"Set color of tools:", {"tools_color", "frames_color", "line_color"}, 0},
    {"Increase/Decrease the flipbook speed", {"increase flipbook speed", "decrease flipbook speed"}, 1},
    {"Element limits for surface restricted tracing:",
     {"trace_stop_element_on", "trace_stop_element_off", "trace_stop_numele #"}, 1},
    {"Velocity limit for surface restricted tracing:", {"vel_min"}, 1},
    {"Set max number of segments for a skin particle trace:", {"max_skin_segments"}, 1},
    {"Force n3s to check for comments everywhere in data:", {"painfull_read"}, 1},
    {"Freeing temp memory (carefull - can fragment!):", {"free_geom_temps", "free_var_temps"}, 1},
    {"Fidap part create method: (default - on, old method - off)",
     {"fidap_entities_on", "fidap_entities_off"}, 1},
    {"Toggle stereo mode, and change the eye seperation",
     {"toggle stereo", "smaller stereo separation", "larger stereo separation"}, 1},
    {"Toggle full screen mode", {"toggle full screen"}, 1},
    {"Event processing: GL events off, block on X events.", {"pause_events on", "pause_events off"}, 1},
    {"Simulation Attachment:", {"attach"}, 1},
    {"Toggle output of both 0 and 1-order results:", {"toggle_both_orders"}, 1},
    {"Toggle output of the non current (0 or 1)-order results:", {"toggle_other_order"}, 1},
    {"Toggle raw isosurfaces (unhash iso-nodes, uncull iso-polys):", {"toggle raw isos"}, 1},
    {"Toggle output (debug) of non-model part node ids:", {"toggle_debug_node_ids"}, 1},
    {"Second general clipping plane:", {"clip_plane2"}, 1},
    {"Clipping mixed data checking:", {"datacheck_on", "datacheck_off"}, 1},
    {"Order 2D parts:", {"order_2d"}, 1},
    {"Performance mode:", {"performance ON", "performance OFF"}, 1},
    {"Point Culling:", {"point_cull"}, 1},
    {"Texture setup:", {"texture_setup"}, 1},
    {"CP Plotting:", {"cp_plot on", "cp_plot off"}, 1},
    {"Demo Mode:", {"demo_mode on", "demo_mode off"}, 1},
    {"Save Context:", {"save context"}, 1},
    {"Reload Time:", {"reload time"}, 1},
    {"Play flipbook images:", {"play_images"}, 1},
    {"Reverse Normal direction", {"reverse normal"}, 1},
    {"Anti-aliased lined toggle", {"anti_alias"}, 1},
    {"Manually set precision for plot3d grid file reading", {"plot3d_grid_single", "plot3d_grid_double"}, 1},
    {"Manually set precision for plot3d q/results file reading", {"plot3d_qr_single", "plot3d_qr_double"}, 1},
    {"Switch shell sides for ABAQUS or ANSYS:", {"replace"}, 1},
    {"Block iblanking partial cell control:", {"partial_cells_on", "partial_cells_off"}, 1},
    {"Find out how large the graphics window is (in pixels)", {"size_of_window"}, 1},
    {"Modify the aspect ratio in animation:", {"aspect_ratio"}, 1},
    {"Modify the field of view angle:", {"field_of_view"}, 1},
    {"Print the time since starting timer:", {"print_timer"}, 1},
    {"Reset the timer:", {"start_timer"}, 1},
    {"Control number of lights (default = 2)", {"one_light", "two_lights"}, 1},
    {"Wireframe control (lines or hollow polygons)", {"line wireframe", "poly wireframe"}, 1},
    {"Toggle between 2D and 3D User Defined input cursor", {"UDID toggle 2D/3D"}, 1},
    {"Part selection command language: by name or by number:", {"cmd_rec_partname", "cmd_rec_partnumber"}, 1},
    {"Change the computational undefined value:", {"change_undef_value"}, 1},
    {"Set the number of threads to use:", {"set_threads #"}, 1},
    {"Save current default command file", {"save_playfile"}, 1},
    {"Some data dumps:", {"dump_constants", "trace_dump"}, 1},
    {"Turn better border processing - on or off:",
     {"better_border_on", "better_border_off   (this is the default)"}, 0},
    {"Only accept full quads in a grid clip - on or off:",
     {"simple_grid_on", "simple_grid_off     (this is the default)"}, 0},
};

int help_list(const char *, int) {
  for (const Help_group &g : Help) {
    fprintf(stderr, "%s\r\n", g.title);
    for (const char *k : g.keywords)
      if (k) fprintf(stderr, "     test: %s\r\n", k);
    if (g.gap) fprintf(stderr, "\r\n");
  }
  return 1;
}

// The row a line names, with *value the text after the keyword (after its
// one blank); null when none does.
Test_row *match(const std::string &line, std::string *value) {
  for (Test_row &r : Test_rows) {
    for (const char *lead : {"test: ", "test:"}) {
      // For the form without a blank, rows marked BLANK are passed over: "test:part_info" is not
      // recognised, while "test: part_info" is.
      if (!strcmp(lead, "test:") && (r.form & BLANK)) continue;
      const std::string head = std::string(lead) + r.keyword;
      // The whole line must equal the keyword unless the row allows a value. This keeps "time"
      // from also taking a line such as "test: time 5".
      if (line == head) {
        value->clear();
        return &r;
      }
      // The blank before the value is optional: "test: set_threads 8" and "test: set_threads8"
      // both give "8". With two blanks one stays in the value, which parse_int skips.
      if ((r.form & PREFIX) && line.compare(0, head.size(), head) == 0) {
        size_t at = head.size();
        if (line[at] == ' ') at++;
        *value = line.substr(at);
        return &r;
      }
    }
  }
  return nullptr;
}

}  // namespace

// Puts fn into the row for the exact keyword, replacing an earlier one; a null fn empties the
// slot. Gives -1 for null or unknown words, so a keyword needs its row in Test_rows before a
// folder can serve it.
int placom_register(const char *words, void (*fn)()) {
  Test_row *r = words ? find_row(words) : nullptr;
  if (!r) return -1;
  r->plain_fn = fn;
  return 0;
}

// As placom_register, but the action gets the text after the keyword and its result can refuse the
// command. If a row has both kinds, placom runs this one and not the plain one.
int placom_register_line(const char *words, int (*fn)(const char *value)) {
  Test_row *r = words ? find_row(words) : nullptr;
  if (!r) return -1;
  r->line_fn = fn;
  return 0;
}

// Runs one "test:" line: trims it, finds its row, then runs the client's action and the registered
// one. Gives 1 when done, -1 when refused, and 0 when line is null or names no keyword, so the
// caller can tell an unknown line from a failed one.
int placom(const char *line) {
  if (!line) return 0;
  fprintf(stderr, "command string: %s\r\n", line);
  std::string text = line;
  while (!text.empty() && strchr(" \t\r\n", text.back())) text.pop_back();
  std::string value;
  Test_row *r = match(text, &value);
  if (!r) return 0;
  Current_keyword = r->keyword;
  // The client's own action first; a folder's action then adds its part.
  int result = 1;
  // A refusal here also stops the registered action, since both branches below need a result above
  // 0.
  if (r->fn) result = r->fn(value.c_str(), r->arg);
  if (result > 0 && r->line_fn)
    result = r->line_fn(value.c_str());
  else if (result > 0 && r->plain_fn)
    r->plain_fn();
  else if (!r->fn) {
    char msg[160];
    snprintf(msg, sizeof msg, "test: %s is not available in this client.", r->keyword);
    disperr(msg);
    result = -1;
  }
  Current_keyword = "";
  fflush(stderr);
  return result < 0 ? -1 : 1;
}

// Gives the folders above the same refusal, with its message and error flag, for the actions they
// register.
int placom_bad_value(const char *keyword) { return bad_value(keyword); }
