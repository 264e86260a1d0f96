// External command driver link (see extdriver.h). Owns the link's state:
// its channel, its direction and the input source of the driven side, and
// the listener that waits for the next driver. Any end of the link, closed
// by either side or lost, puts Cmd_driver_sock back to CMD_DRIVER_NO_LINK
// (channel 0 is a valid channel, so it cannot mean "no link") and removes
// the input source, so that nothing later writes to or watches a dead
// channel; when this client was driven it then listens again on the same
// port, so that a new driver can connect.
#include "client/extdriver.h"

#include <poll.h>
#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/ccp.h"
#include "client/cmd_play.h"
#include "client/command_dlog.h"
#include "client/conect.h"
#include "client/startup.h"
#include "base/defaults.h"
#include "base/hooks.h"
#include "base/screen.h"

int Cmd_driver_port = 1104;
static const Global_defaults Defaults(DEFAULTS_AT_START, Cmd_driver_port);
int Cmd_driver_sock = CMD_DRIVER_NO_LINK;
int Cmd_drive_extapp = -1;
int Cmd_driver_line_busy = 0;
unsigned long Cmd_driver_inputid = 0;

static const char Greeting[] = "Hello Command Driver";
static const char Close_request[] = "Close Command Driver";
static const char Handshake_failed[] = "Could not get complete connection. Handshake failed.";
// Room for one string received from a driven client (its greeting and its
// answers); a longer string is drained by the channel module and fails.
static const int Recv_room = 4096;

static int Listener = -1;                // channel listening for the next driver, -1 none
static unsigned long Listener_watch = 0;  // screen watch of the listener, 0 none

// Sends text with its NUL; 0 or -1.
static int send_text(int ch, const char *text) {
  return ccsstr(ch, text, (int)strlen(text) + 1);
}

// Receives one string, waiting; *length is its byte count. 0 or -1.
static int recv_text(int ch, std::vector<char> *buf, int *length) {
  buf->assign(Recv_room + 1, '\0');
  *length = 0;
  if (ccrstr(ch, 1, buf->data(), Recv_room, length) != 0) return -1;
  (*buf)[*length] = '\0';
  return 0;
}

static void listen_again();
static int Driver_lines_held = 0;  // the link is not watched until no file plays and no line runs

// Forgets the link: input source removed, channel closed, no link. A driven
// client listens for the next driver.
static void end_link() {
  int was_driven = Cmd_drive_extapp == 0;
  if (Cmd_driver_inputid) screen_unwatch(Cmd_driver_inputid);
  Cmd_driver_inputid = 0;
  Driver_lines_held = 0;
  if (Cmd_driver_sock != CMD_DRIVER_NO_LINK) ccend(Cmd_driver_sock);
  Cmd_driver_sock = CMD_DRIVER_NO_LINK;
  Cmd_drive_extapp = -1;
  if (was_driven) listen_again();
}

static void working_box(int show, const char *text) {
  int mode = show ? 1 : 0;
  work(&mode, text);
}

// ---- driven side -----------------------------------------------------------

// The event loop saw input on the driven link: one line is handled. A line
// never runs inside a file that is playing (a person's restore or Play, a
// -p file, a macro, the driver's own "play:") nor inside the driver's line
// still running: both hand events on (between a file's lines, while a file
// waits for a person, while the screen settles), and a line run there would
// act on a session half restored, or be answered before the line sent
// first. The link is left unwatched until the loop that dispatched the
// file's start is back at its top (connect_extcmddriver_lines_resume) or
// the running line is answered; the driver, waiting for its answer, waits
// with it.
static bool driver_lines_wait() { return Cmd_play_level > 0 || Cmd_driver_line_busy; }

static void driver_line_ready() {
  if (driver_lines_wait()) {
    if (Cmd_driver_inputid) screen_unwatch(Cmd_driver_inputid);
    Cmd_driver_inputid = 0;
    Driver_lines_held = 1;
    return;
  }
  connect_getmesgfrom_extsrc();
}

void connect_extcmddriver_lines_resume() {
  if (!Driver_lines_held || driver_lines_wait()) return;
  Driver_lines_held = 0;
  if (Cmd_driver_sock == CMD_DRIVER_NO_LINK || Cmd_drive_extapp != 0 || Cmd_driver_inputid) return;
  if (screen_watch(ccpgfd(Cmd_driver_sock), driver_line_ready, &Cmd_driver_inputid) < 0)
    Cmd_driver_inputid = 0;
}

// Greets the driver accepted on ch and watches its lines; 1 or -1.
static int greet_driver(int ch) {
  Cmd_driver_sock = ch;
  Cmd_drive_extapp = 0;
  qtrace(1, "extdriver", "greeting the driver on ch %d", ch);
  if (send_text(ch, Greeting) != 0) {
    disperr(Handshake_failed);
    end_link();
    return -1;
  }
  if (screen_watch(ccpgfd(ch), driver_line_ready, &Cmd_driver_inputid) < 0) Cmd_driver_inputid = 0;
  caddtxt("Command driver connection accepted.");
  caddtxt("The driver can now issue commands.");
  return 1;
}

// The listener stops being watched; the channel stays (its index is returned).
static int take_listener() {
  if (Listener_watch) screen_unwatch(Listener_watch);
  Listener_watch = 0;
  int l = Listener;
  Listener = -1;
  return l;
}

// The event loop saw a driver connecting: it is accepted without waiting
// and greeted; a listener that failed is made again.
static void driver_connecting() {
  if (Cmd_driver_sock != CMD_DRIVER_NO_LINK) return;
  int ch = -1;
  int r = ccacpt(Listener, 0, &ch);
  if (r == 1) return;  // gone again before it was accepted
  take_listener();
  if (r == 0)
    greet_driver(ch);
  else
    listen_again();
}

// Listens on Cmd_driver_port for the next driver, watched by the event loop.
static void listen_again() {
  if (Listener >= 0 || Cmd_driver_sock != CMD_DRIVER_NO_LINK) return;
  if (ccstrt(0, nullptr, Cmd_driver_port, &Listener, 0, nullptr, nullptr) != 0) {
    Listener = -1;
    fprintf(stderr, "Could not listen for a command driver on port %d again.\n", Cmd_driver_port);
    return;
  }
  if (screen_watch(ccpgfd(Listener), driver_connecting, &Listener_watch) < 0) Listener_watch = 0;
}

int connect_extcmddriver_listening() { return Listener >= 0; }

int connect_extcmddriver_listener_fd() { return Listener >= 0 ? ccpgfd(Listener) : -1; }

void connect_extcmddriver_accept() {
  if (Listener >= 0) driver_connecting();
}

int connect_extcmddriver_pending() {
  struct pollfd p = {connect_extcmddriver_listener_fd(), POLLIN, 0};
  return p.fd >= 0 && poll(&p, 1, 0) == 1 && (p.revents & POLLIN);
}

void connect_extcmddriver_stop_listening() {
  int l = take_listener();
  if (l >= 0) ccend(l);
}

int connect_to_extcmddriver() {
  if (Cmd_driver_sock != CMD_DRIVER_NO_LINK) {
    disperr("A command driver link is already open.");
    return -1;
  }
  const char *wait_text = "Please start a external command driver program.";
  working_box(1, wait_text);
  check_for_events();
  set_working_cursor("**Waiting for Command Driver**");

  int listener = take_listener(), ch = -1;
  if (listener < 0 && ccstrt(0, nullptr, Cmd_driver_port, &listener, 0, nullptr, nullptr) != 0) {
    working_box(0, wait_text);
    unset_working_cursor();
    return -1;
  }
  if (ccacpt(listener, 1, &ch) != 0) {
    ccend(listener);  // still listening when nothing came (a time-out of 0)
    working_box(0, wait_text);
    unset_working_cursor();
    return -1;
  }
  unset_working_cursor();
  working_box(0, wait_text);
  return greet_driver(ch);
}

static bool begins(const char *line, const char *word) {
  return strncasecmp(line, word, strlen(word)) == 0;
}

// Reads one line from the driver: its length, then its bytes (each within
// the stall limit once the line has begun). 0 read (buf terminated); 1 the
// length is negative or beyond the line limit (nothing more was read); -1
// the link failed.
static int recv_line(int ch, std::vector<char> *buf, int *length) {
  *length = 0;
  if (ccrint(ch, 1, length) != 0) return -1;
  if (*length < 0 || *length > CMD_DRIVER_LINE) return 1;
  buf->assign((size_t)*length + 1, '\0');
  if (ccrbytes(ch, buf->data(), *length) != 0) return -1;
  ccrdone(ch);  // the next line may be long in coming
  return 0;
}

// Answers text to the driver; -1 (the link ended) when that failed.
static int answer(const char *text, const char *failure) {
  if (send_text(Cmd_driver_sock, text) == 0) return 0;
  fputs(failure, stderr);
  end_link();
  return -1;
}

int connect_getmesgfrom_extsrc() {
  if (Cmd_driver_sock == CMD_DRIVER_NO_LINK) return -1;
  std::vector<char> buf;
  int length = 0;
  int got = recv_line(Cmd_driver_sock, &buf, &length);
  if (got < 0) {
    fprintf(stderr, "Lost connection with driver.\n");
    end_link();
    return -1;
  }
  if (got == 1) {
    // The announced bytes are not read: the link cannot be trusted to be
    // in step any more, so it is answered and closed at once.
    fprintf(stderr, "Command from driver of %d bytes refused (at most %d); the link is closed.\n",
            length, CMD_DRIVER_LINE);
    answer("ERROR", "Couldn't send error back to driver.\n");
    end_link();
    return -1;
  }
  const char *line = buf.data();
  // An empty line (no bytes, or a lone NUL) runs nothing, but the driver
  // waits for its answer like any other.
  if (line[0] == '\0' && length <= 1) {
    fprintf(stderr, "Empty command received from driver (a line of %d byte%s): nothing to run.\n",
            length, length == 1 ? "" : "s");
    return answer("ERROR", "Couldn't send error back to driver.\n") == 0 ? 1 : -1;
  }
  // A line cannot hide another behind a NUL byte: it is refused whole.
  if (memchr(line, '\0', (size_t)length) != nullptr && (size_t)length != strlen(line) + 1) {
    fprintf(stderr, "Command from driver holding a NUL byte refused.\n");
    return answer("ERROR", "Couldn't send error back to driver.\n") == 0 ? 1 : -1;
  }
  // A driver may end its lines with a line feed; it is no part of the command.
  size_t n = strlen(line);
  while (n > 0 && (line[n - 1] == '\n' || line[n - 1] == '\r')) buf[--n] = '\0';
  // Inside the line a line feed would split it in the session record (a
  // replay would run a line nobody sent), and so would a carriage return
  // or another control character in a name: refused whole, whatever it is.
  const int at = cmd_line_control_char(line, n);
  if (at >= 0) {
    disperr(cmd_control_char_text("The command from the driver", (unsigned char)line[at], at).c_str());
    return answer("ERROR", "Couldn't send error back to driver.\n") == 0 ? 1 : -1;
  }

  Command_proc_err = 0;
  int failed = 0;
  int exiting = 0;
  // The driver waits for the answer, and nobody at the Command dialog may
  // be there: a file this line plays ends at a refused line, and a server
  // that begins no reply within the stall limit (-timeout; -1 waits for
  // ever) is given up.
  struct Line_busy {
    Line_busy() {
      Cmd_driver_line_busy = 1;
      screen_unattended_begin();
      ccp_set_first_byte_limit_ms(Connect_timeout == -1 ? -1 : ccgetstall_ms());
    }
    ~Line_busy() {
      Cmd_driver_line_busy = 0;
      screen_unattended_end();
      ccp_set_first_byte_limit_ms(-1);
      connect_extcmddriver_lines_resume();  // a line sent meanwhile is read next
    }
  } busy;
  const unsigned long held = redraw_soon_held();
  if (begins(line, "quit")) {
    quit_rout();
    return 1;
  } else if (begins(line, "play:")) {
    const char *name = line + 5;
    while (*name == ' ') name++;
    // The Play toggle that playback set goes off as the file ends: nobody
    // at the Command dialog switches it off after a driver's file.
    if (cmdplay(name, 1) < 0) failed = 1;
    cmd_checkrefresh(line);
  } else if (begins(line, "exit")) {
    fprintf(stderr, "Executed an 'exit' command.\n");
    exiting = 1;
    cmd_checkrefresh(line);
  } else if (begins(line, "test: closecmddriver")) {
    cmd_checkrefresh(line);  // belongs to the driving side: nothing to do here
  } else if (begins(line, Close_request)) {
    end_link();
    return 0;
  } else {
    // A line refused by the line processor (unknown category word, over-long
    // keyword or parameters, a processor's -1) is an error for the driver
    // even when no processor raised the error flag.
    if (cmd_process_basedonmode(line) == -1) failed = 1;
    cmd_checkrefresh(line);
  }

  // The line may have ended the link (a nested driver command); then there
  // is nobody to answer.
  if (Cmd_driver_sock == CMD_DRIVER_NO_LINK) return -1;
  // Lines that each hold their redraw back (a run of copies) are answered at
  // once; any other line once the screen shows what the lines before it
  // changed, so that what a driver looks at after it is the final scene.
  if (redraw_soon_held() == held) redraw_flush();
  int ok = !failed && Command_proc_err == 0;
  if (answer(ok ? "ok" : "ERROR", ok ? "Couldn't send ok back to driver.\n"
                                     : "Couldn't send error back to driver.\n") != 0)
    return -1;
  if (exiting) quit_rout();
  return 1;
}


int connect_loopgetmesgfrom_extsrc() {
  int r;
  while ((r = connect_getmesgfrom_extsrc()) == 1) {
  }
  return r;
}

// ---- driving side ------------------------------------------------------------

int connect_extcmddriver_toclient() {
  char host[256] = "";
  screen_prompt("Host To Connect", "Attach To Quivane Client", host, (int)sizeof host, 0);
  if (!host[0]) return -1;
  return connect_extcmddriver_tohost(host);
}

int connect_extcmddriver_tohost(const char *host) {
  if (Cmd_driver_sock != CMD_DRIVER_NO_LINK) {
    disperr("A command driver link is already open.");
    return -1;
  }
  set_working_cursor("**Connecting To Client**");
  int ch = -1;
  if (!host || !host[0] || ccstrt(1, host, Cmd_driver_port, &ch, 0, nullptr, nullptr) != 0) {
    disperr("Could not connect to workstation indicated.");
    unset_working_cursor();
    return -1;
  }
  unset_working_cursor();
  std::vector<char> buf;
  int length = 0;
  if (recv_text(ch, &buf, &length) != 0 || strcmp(buf.data(), Greeting) != 0) {
    disperr(Handshake_failed);
    ccend(ch);
    return -1;
  }
  Cmd_driver_sock = ch;
  caddtxt("Connect to client to drive with commands completed.");
  Cmd_drive_extapp = 1;
  return 1;
}

int connect_sendmesgto_client(const char *line) {
  if (Cmd_drive_extapp != 1 || Cmd_driver_sock == CMD_DRIVER_NO_LINK || !line) return -1;
  std::vector<char> buf;
  int length = 0;
  if (send_text(Cmd_driver_sock, line) != 0 || recv_text(Cmd_driver_sock, &buf, &length) != 0) {
    fprintf(stderr, "Lost connection with the driven client.\n");
    end_link();
    return -1;
  }
  return strcmp(buf.data(), "ok") == 0 ? 1 : -1;
}

int connect_disconnect_fromclient(int ch) {
  if (Cmd_drive_extapp != 1) return 0;
  send_text(ch, Close_request);
  if (ch != Cmd_driver_sock) ccend(ch);
  end_link();
  return 1;
}
