// The encoder pipe pair: two named pipes in the temporary directory and a
// child program started with their names, one to read its replies, one to
// write commands and frames to it.  At most one child at a time.
#pragma once

#include <string>
#include <vector>

// Starts command (words separated by blanks; the first is the program's
// path, taken literally) as: program, "-pipe", reading pipe, writing pipe,
// the remaining words (at most 24 entries).  0 with both descriptors set,
// or -1.
int twoPipes(const char *command, int *read_fd, int *write_fd);
// Closes both descriptors, waits for the child (killing it and every
// process it started when it does not end within a few seconds), removes
// both pipes and frees the child slot.
// The child's wait status, or -1 when there was none.
int twoPipesClose(int read_fd, int write_fd);
// Waits until fd is ready for events (POLLIN: something to read, or its
// end; POLLOUT: room to write) for as long as the child runs and works:
// 1 then, 0 when the child ended, or has used no processor time (itself and
// every process it started) for the idle limit, -1 on an error.  A child
// found idle so long is stuck: twoPipesClose stops it at once.
int twopipes_wait(int fd, short events);
// Sets the idle limit in seconds (a minute at start); the previous one.
int twopipes_set_idle_limit(int seconds);
// The running child's process id, 0 when none.
int twopipes_child();
// The argument vector made from command and the two pipe names.
std::vector<std::string> twopipes_argv(const char *command, const char *rd, const char *wr);
