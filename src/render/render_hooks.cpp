// The drawing layer's hooks (see render_hooks.h).
#include "render/render_hooks.h"

#include "base/hooks.h"
#include "client/conect.h"
#include "render/disobj.h"
#include "render/display.h"
#include "render/solid.h"

void render_install_hooks() {
  Case_calls.parts_visible_by_case = parts_visible_by_case;
  Connect_start_screen = initial_screen;
  hook_add(&Hooks.part_deleted, face_arrays_forget);
  hook_add(&Hooks.case_removed, face_arrays_sweep);
  hook_add(&Hooks.reset, face_arrays_sweep);
}
