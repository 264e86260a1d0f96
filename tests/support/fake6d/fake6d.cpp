// A 6-D input device library for tests, loaded through QUIVANE7_6D_DEVICE
// as a user's device library is.  Each initialisation appends "init on panel
// zoom rotation" to the file named by QUIVANE7_FAKE6D_LOG.  The word the
// client does not use is set to 9.0.  The device's state comes from one of:
//
// - QUIVANE7_FAKE6D_STATE: a file holding one line "seq x y z r1 r2 r3
//   valuator b1 b2 b3", read again at each position call (a test replaces it
//   whole, by a rename); after each call the file named by
//   QUIVANE7_FAKE6D_SEEN holds "seq reads", the state's number and how many
//   calls have returned it, so a test waits until the client has seen a state
//   often enough before it plays the next one.
// - QUIVANE7_FAKE6D_SCRIPT: a file whose lines "x y z r1 r2 r3 valuator b1
//   b2 b3" are replayed one per position call (the last line repeats).
//
// Without either every value is 0.
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct Sample {
  float x = 0, y = 0, z = 0, r1 = 0, r2 = 0, r3 = 0, valuator = 0;
  int b1 = 0, b2 = 0, b3 = 0;
};

FILE *Script = nullptr;
Sample Last;
long Seq = -1, Reads = 0;  // the live state's number and the calls that returned it

int scan(FILE *fp, Sample *s) {
  return fscanf(fp, "%f %f %f %f %f %f %f %d %d %d", &s->x, &s->y, &s->z, &s->r1, &s->r2, &s->r3,
                &s->valuator, &s->b1, &s->b2, &s->b3);
}

// The live state file: the state it holds and its count of reads.
void next_live(const char *path) {
  FILE *fp = fopen(path, "r");
  if (!fp) return;
  long seq = 0;
  Sample s;
  const int got = fscanf(fp, "%ld", &seq) == 1 && scan(fp, &s) == 10;
  fclose(fp);
  if (!got) return;
  Last = s;
  Reads = seq == Seq ? Reads + 1 : 1;
  Seq = seq;
  const char *seen = getenv("QUIVANE7_FAKE6D_SEEN");
  if (!seen) return;
  const std::string tmp = std::string(seen) + ".tmp";
  FILE *out = fopen(tmp.c_str(), "w");
  if (!out) return;
  fprintf(out, "%ld %ld\n", Seq, Reads);
  fclose(out);
  rename(tmp.c_str(), seen);
}

void next_sample() {
  if (const char *live = getenv("QUIVANE7_FAKE6D_STATE")) {
    next_live(live);
    return;
  }
  if (!Script) {
    const char *path = getenv("QUIVANE7_FAKE6D_SCRIPT");
    if (!path || !(Script = fopen(path, "r"))) return;
  }
  Sample s;
  if (scan(Script, &s) == 10) Last = s;
}

}  // namespace

extern "C" void usrdef_device_initialize(int *on, int *panel, int *zoom_mode,
                                         int *rotation_mode) {
  const char *path = getenv("QUIVANE7_FAKE6D_LOG");
  FILE *log = path ? fopen(path, "a") : nullptr;
  if (!log) return;
  fprintf(log, "init %d %d %d %d\n", *on, *panel, *zoom_mode, *rotation_mode);
  fclose(log);
}

extern "C" void usrdef_device_position(float *x, float *y, float *z, float *r1, float *r2,
                                       float *r3, float *extra, float *valuator, int *b1, int *b2,
                                       int *b3) {
  next_sample();
  *x = Last.x, *y = Last.y, *z = Last.z;
  *r1 = Last.r1, *r2 = Last.r2, *r3 = Last.r3;
  *extra = 9.0f;
  *valuator = Last.valuator;
  *b1 = Last.b1, *b2 = Last.b2, *b3 = Last.b3;
}
