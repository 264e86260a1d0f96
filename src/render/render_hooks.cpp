// The drawing layer's hooks (see render_hooks.h).
#include "render/render_hooks.h"

#include "client/conect.h"
#include "render/disobj.h"
#include "render/display.h"

void render_install_hooks() {
  Case_calls.parts_visible_by_case = parts_visible_by_case;
  Connect_start_screen = initial_screen;
}
