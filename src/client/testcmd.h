// The developer "test:" interpreter and the developer settings it switches.
#pragma once

#define RSH_TEXT 80  // capacity of the remote shell path, NUL included

extern int Demo_mode;  // 1 = demonstration playback (-demo)
extern int Test_out_elembase_usage;  // 1 = calculator functions take element-based inputs ("test: comp_elem_based")
extern int do_antialiased_lines;     // 1 = anti-aliased lines asked ("test: anti_alias"); 0
extern int Do_cord_distance;         // 1 = query functions divide by the chord distance ("test: cp_plot on"); 0
extern int default_udformat;         // user-defined reader offered first ("test: userd n"); 0

// Mode 1 copies text into the remote shell path (shorter than RSH_TEXT);
// mode 0 copies the path into text (capacity RSH_TEXT). Returns text, or null
// for any other mode.
char *change_rsh(char *text, int mode);
// Forgets a path set with change_rsh mode 1: the built-in default again, as
// at start-up.
void rsh_choice_reset();

// The remote shell a server start runs (capacity RSH_TEXT): the path set
// with change_rsh mode 1 (option -rsh); while none was set and the built-in
// default "/usr/bsd/rsh" does not exist, the first "ssh" on PATH.  When
// neither is there, the default path itself (the start then fails and says
// why).  Returns text.
char *remote_shell_in_use(char *text);
// The same choice with the PATH given, for tests; path null = PATH unset.
char *remote_shell_for_path(char *text, const char *path);

// Video driver parameters: mode 0 reads the serial port, the baud index
// (0..7 into 300 .. 19200) and the VLAN device; mode 1 stores them.
void video_control_parameters(int *port, int *baud_index, int *vlan_device, int mode);
// The hidden-surface mode of output: always 1.
int get_output_hlhsr_mode();
// An entry point kept for the driver side; does nothing.
void drive_placom();

// Terminal prompts of the developer keywords: the text goes to standard
// error, the answer is read from standard input as one word.  1 when a
// value was read into *out, 0 at the end of input or when the word is not a
// number (*out then keeps its value).
int test_prompt_int(const char *text, int *out);
int test_prompt_float(const char *text, float *out);
// A word of at most capacity - 1 characters (capacity at most 1024); 0 at
// the end of input or for a longer word, which is read whole and dropped
// (out then holds "").
int test_prompt_word(const char *text, char *out, int capacity);

// A "test:" keyword whose action a folder above the client gives: fn gets
// the text after the keyword ("" when none) and returns 1, or -1 when it
// refused the line (after its message).  0, or -1 for a keyword the
// interpreter does not have.
int placom_register_line(const char *words, int (*fn)(const char *value));
// The refusal of a bad or missing value of a "test:" keyword: shows
// "test: <keyword> - Bad parameter", sets Command_proc_err; -1.
int placom_bad_value(const char *keyword);

// Sends a developer request to the current case's server: the keyword
// without its NUL, then n ints (n may be 0).  0, or -1 with the message
// shown when the current case has no server.
int test_request_ints(const char *keyword, const int *values, int n);

// The stopwatch of "start_timer": seconds of the time of day when it was
// started (0 before).
extern double Test_timer_start;
