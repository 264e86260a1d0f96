// The image output driver (see output_drivers.h).
#include "output/output_drivers.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstring>

#include "anim/anim_window.h"
#include "base/screen.h"
#include "client/file_select_comm.h"
#include "client/interf_settings.h"
#include "output/glsaveimg.h"
#include "output/image_settings.h"
#include "render/display.h"

// Passes the graphics window to glsaveimg by way of the stored image settings. The target name is
// written into image_prefix for the duration of the save or print, and the prefix that stood there
// before the call returns at the end. File output wins when to_file and to_printer are both set.
int output_drivers(int code, const char *prefix) {
  (void)code;
  Image_settings_rec s;
  image_settings_io(0, &s);
  char kept[IMAGE_TEXT];
  snprintf(kept, sizeof kept, "%s", s.image_prefix);
  const bool movie = s.format == 10 || s.format == 11 || s.format == 12;
  char name[IMAGE_TEXT + 8];
  snprintf(name, IMAGE_TEXT, "%s", prefix ? prefix : "");
  if (!movie) {
    add_image_file_extension(name);
    snprintf(s.image_prefix, IMAGE_TEXT, "%.255s", name);
  } else {
    snprintf(s.image_prefix, IMAGE_TEXT, "%s", prefix ? prefix : "");
  }
  image_settings_io(1, &s);
  int win = 0, dpy = Dpy_current;
  gwin_gl_curwin(&win, 1, &dpy);
  int x0 = 0, x1 = -1, y0 = 0, y1 = -1;
  grasal(&x0, &x1, &y0, &y1, Dpy_cnt == 2 ? 1 : 0, 0);
  if (gwin_gl_ready()) {
    glReadBuffer(anim_read_buffer());
    glFinish();
  }
  int result = 0;
  if (s.to_file == 1) {
    int mode = 1, report = 0;
    if (!movie && !chkfil(name, &mode, &report))
      result = 1;
    else
      result = glsaveimg(x0, x1, y0, y1);
  } else if (s.to_printer == 1) {
    result = glsaveimg(x0, x1, y0, y1);
  }
  // The settings are read afresh before the old prefix goes back, so a change glsaveimg made to
  // another field is not overwritten by the earlier copy.
  image_settings_io(0, &s);
  snprintf(s.image_prefix, IMAGE_TEXT, "%s", kept);
  image_settings_io(1, &s);
  return result != 0 ? -1 : 1;
}
