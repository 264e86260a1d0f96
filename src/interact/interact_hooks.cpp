// The interact folder's hooks (see interact_hooks.h).
#include "interact/interact_hooks.h"

#include "client/cmd_play.h"
#include "interact/movmnt.h"
#include "interact/stereo.h"
#include "interact/tool_drag.h"
#include "interact/tools.h"
#include "view/observer.h"

// Points the client's hooks at this folder's code; a played pause then runs the interaction loop,
// unless a run is already active, when movmnt returns at once.
static void viewer_takes_mouse() { movmnt(&Vewglb, What_trans); }

void interact_install_hooks() {
  Cmd_play_viewer = viewer_takes_mouse;
  Tool_set_followups = tool_followups;
  tool_drag_install();
  Tools_one_at_a_time = tools_one_at_a_time;
  stereo_install_test_lines();
}
