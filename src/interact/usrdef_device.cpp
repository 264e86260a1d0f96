// The 6-D device library (see usrdef_device.h): opened with dlopen, its two
// functions looked up by name; the handle stays open for the run.
#include "interact/usrdef_device.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/whole_file.h"

namespace {

typedef void (*Initialize_fn)(int *, int *, int *, int *);
typedef void (*Position_fn)(float *, float *, float *, float *, float *, float *, float *, float *,
                            int *, int *, int *);

Initialize_fn Initialize = nullptr;  // the library's functions, null until loaded
Position_fn Position = nullptr;

}  // namespace

int usrdef_device_load(char *why, int size) {
  if (Initialize && Position) return 1;
  const char *path = getenv(USRDEF_DEVICE_ENV);
  if (!path || !*path) {
    snprintf(why, size, "No 6-D input device library: %s is not set.", USRDEF_DEVICE_ENV);
    return 0;
  }
  // The loader's own open of a FIFO waits for a writer, and would hold the
  // client: the file is opened as a regular file first, and the loader is
  // handed that very file through its descriptor.
  const int fd = regular_file_open(path, nullptr);
  if (fd < 0) {
    snprintf(why, size, "Cannot load the 6-D input device library: %s",
             read_failure_text(path, errno).c_str());
    return 0;
  }
  const std::string opened = "/proc/self/fd/" + std::to_string(fd);
  void *handle = dlopen(opened.c_str(), RTLD_NOW | RTLD_LOCAL);
  close(fd);
  if (!handle) {
    const char *reason = dlerror();
    snprintf(why, size, "Cannot load the 6-D input device library '%s': %s", path,
             reason ? reason : "unknown reason");
    return 0;
  }
  auto init = reinterpret_cast<Initialize_fn>(dlsym(handle, "usrdef_device_initialize"));
  auto position = reinterpret_cast<Position_fn>(dlsym(handle, "usrdef_device_position"));
  if (!init || !position) {
    snprintf(why, size,
             "The 6-D input device library '%s' lacks usrdef_device_initialize or "
             "usrdef_device_position.",
             path);
    dlclose(handle);
    return 0;
  }
  Initialize = init;
  Position = position;
  return 1;
}

void usrdef_device_initialize(int *on, int *panel, int *zoom_mode, int *rotation_mode) {
  if (Initialize) Initialize(on, panel, zoom_mode, rotation_mode);
}

void usrdef_device_position(float *x, float *y, float *z, float *r1, float *r2, float *r3,
                            float *extra, float *valuator, int *b1, int *b2, int *b3) {
  if (Position) Position(x, y, z, r1, r2, r3, extra, valuator, b1, b2, b3);
}
