// The Transformation Editor opened for a test (see transf_editor_open.h).
#include "transf_editor_open.h"

#include <X11/Intrinsic.h>

#include "app/ui/transf_buttons.h"
#include "inproc_main_window.h"
#include "view/transf_editor.h"
#include "view/ui/transf_dialog.h"
#include "view/viewports.h"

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

}  // namespace qtest
