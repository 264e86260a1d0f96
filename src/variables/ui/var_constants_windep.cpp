// The Okay routines of the File Selection dialog that save constants: the
// name typed in its file field, the selected or all constants.
#include <string>

#include "ui/file_select.h"
#include "variables/var_bkup.h"
#include "variables/variables_dlog.h"

static void save_constants(int all) {
  const std::string name = fsel_get_text(Fileselect_file_text);
  if (!name.empty()) var_save_constants(all, name.c_str(), 0);
}

void var_getfile_saveselconstants() { save_constants(0); }
void var_getfile_saveallconstants() { save_constants(1); }
