// The Transformation Editor opened for a test (see transf_editor_open.h).
#include "transf_editor_open.h"

#include <X11/Intrinsic.h>
#include <Xm/ToggleB.h>

#include <cstring>

#include "app/ui/transf_buttons.h"
#include "ui/menus.h"
#include "ui/widget_helpers.h"
#include "inproc_main_window.h"
#include "pointer_acts.h"
#include "view/transf_editor.h"
#include "view/ui/frame_notices.h"
#include "view/ui/transf_dialog.h"
#include "view/viewports.h"
#include "xt_shell.h"

namespace qtest {

bool open_transformation_editor() {
  if (!inproc_main_window()) return false;
  int count = 1, list[MAX_VIEWPORTS] = {0};
  current_selected_viewports(&count, list, 1);
  What_trans = 0;
  qedit_switch_action_windep(0, Qedit_transfbut_tbl[0].button, 0);
  transf_dialog_manageinitCB(nullptr, nullptr, nullptr);
  return Transformation_dialog && XtIsManaged(Transformation_dialog);
}

bool choose_transformation_mode(const char *label) {
  for (const Menu_item_rec &r : Transf_mode_menu)
    if (r.kind == XtarvTOGGLEBUTTON && r.widget && strcmp(r.label, label) == 0) {
      xt_toggle(r.widget, true);
      // "Transform" and "Definition" enter frame mode, whose notice comes up
      // where the pointer was when it was first made: over the editor, as
      // often as not.  It is answered, so that no later click on the editor
      // lands on the notice instead.
      return answer_frame_notice();
    }
  return false;
}

bool answer_frame_notice(int appear_ms) {
  auto managed = [] { return Frame_transfnotify_dialog && XtIsManaged(Frame_transfnotify_dialog); };
  if (!(appear_ms > 0 ? inproc_wait_for(managed, appear_ms) : managed())) return true;
  Widget notice = Frame_transfnotify_dialog;
  Widget okay = XtNameToWidget(notice, "*FrameNotifyOkayPushBG");
  return okay && inproc_wait_for([okay] { return shell_viewable(okay); }) && click_widget(okay) &&
         inproc_wait_for([notice] { return !XtIsManaged(notice); });
}

}  // namespace qtest
