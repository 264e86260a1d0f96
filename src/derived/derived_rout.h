// Part_rout rows of the clip, contour, isosurface, profile, elevated and
// developed surface and subset part types; each feature's routines live
// with its commands (the *_cmds modules).
#pragma once

#include "parts/part_rout_stub.h"

PART_ROUT_DECLARE(clip)
PART_ROUT_DECLARE(contour)
PART_ROUT_DECLARE(iso)
PART_ROUT_DECLARE(profile)
PART_ROUT_DECLARE(elevsrf)
PART_ROUT_DECLARE(devsrf)
PART_ROUT_DECLARE(subset)

// Installs these rows into Part_rout; called once by app_init.
void derived_install_part_routines();
