// A 6-D input device library for tests, loaded through QUIVANE7_6D_DEVICE
// as a user's device library is.  Each position call replays the next line
// of the file named by QUIVANE7_FAKE6D_SCRIPT ("x y z r1 r2 r3 valuator b1
// b2 b3"; the last line repeats; no file: all 0) and writes 9.0 into the
// word the client does not use.  Each initialisation appends "init on panel
// zoom rotation" to the file named by QUIVANE7_FAKE6D_LOG.
#include <cstdio>
#include <cstdlib>

namespace {

struct Sample {
  float x = 0, y = 0, z = 0, r1 = 0, r2 = 0, r3 = 0, valuator = 0;
  int b1 = 0, b2 = 0, b3 = 0;
};

FILE *Script = nullptr;
Sample Last;

void next_sample() {
  if (!Script) {
    const char *path = getenv("QUIVANE7_FAKE6D_SCRIPT");
    if (!path || !(Script = fopen(path, "r"))) return;
  }
  Sample s;
  if (fscanf(Script, "%f %f %f %f %f %f %f %d %d %d", &s.x, &s.y, &s.z, &s.r1, &s.r2, &s.r3,
             &s.valuator, &s.b1, &s.b2, &s.b3) == 10)
    Last = s;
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
