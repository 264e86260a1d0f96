// The developer "test:" interpreter. Of its lines only those of the pieces
// built so far are known; every other line is not acted on.
#include <cstdio>
#include <cstring>
#include <string>

#include "client/cmd_tables.h"
#include "client/testcmd.h"
#include "data/pbuild.h"

int Test_out_elembase_usage = 0;

// "test: painfull_read" (also without the blank): asks the N3S read mode on
// the terminal and sends it to every case server.
static int painfull_read() {
  printf("Enter 1 for slow read with comments allowed, 0 for fast read): ");
  fflush(stdout);
  int mode = 0;
  if (scanf("%d", &mode) != 1) return 1;
  send_painfull_read(mode);
  return 1;
}

// The lines registered by the folders above the client.
namespace {
struct Test_line {
  const char *words;
  void (*fn)();
};
#define TEST_LINES 16
Test_line Test_lines[TEST_LINES];
int Test_line_count = 0;
}  // namespace

int placom_register(const char *words, void (*fn)()) {
  for (int i = 0; i < Test_line_count; i++)
    if (!strcmp(Test_lines[i].words, words)) {
      Test_lines[i].fn = fn;
      return 0;
    }
  if (Test_line_count >= TEST_LINES) return -1;
  Test_lines[Test_line_count++] = {words, fn};
  return 0;
}

int placom(const char *line) {
  if (!line) return 0;
  for (int i = 0; i < Test_line_count; i++) {
    const std::string w = Test_lines[i].words;
    if (line == "test: " + w || line == "test:" + w) {
      Test_lines[i].fn();
      return 1;
    }
  }
  if (!strncmp(line, "test: painfull_read", 19) || !strncmp(line, "test:painfull_read", 18))
    return painfull_read();
  if (!strncmp(line, "test: comp_elem_based", 21) || !strncmp(line, "test:comp_elem_based", 20)) {
    Test_out_elembase_usage = 1;
    return 1;
  }
  return 0;
}
