// Placeholder command categories of Clips and derived surfaces: nothing is loaded, so its
// categories keep the shared refusal and refresh; derived_install_commands puts only its keyword
// tables (and the part refresh of its part-making categories) into Cmds_cat.
#include "derived/derived_cmdproc.h"

#include "derived/clip_cmds.h"
#include "derived/contour_cmds.h"
#include "derived/devsrf_cmds.h"
#include "derived/elevsrf_cmds.h"
#include "derived/iso_cmds.h"
#include "derived/profile_cmds.h"
#include "derived/subset_cmds.h"
#include "parts/parts_cmdproc.h"

const Cmd_keyword_rec Cmds_dpart[] = {CMD_KEYWORD_END};

void derived_install_commands() {
  cmd_category_install("clip:", clip_cmdproc, clip_cmdproc, clip_cmdrec, part_ref, Cmds_clip);
  cmd_category_install("contour:", contour_cmdproc, contour_cmdproc, nullptr, part_ref, Cmds_contour);
  cmd_category_install("dpart:", nullptr, nullptr, nullptr, part_ref, Cmds_dpart);
  cmd_category_install("isos:", iso_cmdproc, iso_cmdproc, nullptr, part_ref, Cmds_isos);
  cmd_category_install("profile:", profile_cmdproc, profile_cmdproc, nullptr, part_ref, Cmds_profile);
  cmd_category_install("elevsurf:", elevsrf_cmdproc, elevsrf_cmdproc, nullptr, part_ref,
                       Cmds_elevsrf);
  cmd_category_install("devsrf:", devsrf_cmdproc, devsrf_cmdproc, nullptr, part_ref, Cmds_devsrf);
  cmd_category_install("subset:", subset_cmdproc, subset_cmdproc, subset_cmdrec, part_ref,
                       Cmds_subset);
}
