// The palette folder's hooks (see palette_hooks.h).
#include "palette/palette_hooks.h"

#include "base/hooks.h"
#include "client/command_dlog.h"
#include "palette/palette_attr.h"
#include "palette/palette_cmdproc.h"

static void legend_follows(int) { check_auto_legend_replace(); }

void palette_install_hooks() {
  hook_add(&Hooks.part_changed, legend_follows);
  Cmd_partatt_calls.palette_name = getpaltype;
}
