// The VRML 2.0 scene writer: the displayed parts (the active-object list)
// as one scene file, either one snapshot or one switchable group per time
// step, with six viewpoints, the navigation information and, for a
// sequence, the touch sensor and script that cycle through the groups.
// The shapes inside each part's transform are vrml_shapes.h's.  The file is
// written whole: it appears under its name only once complete.
#pragma once

// Writes one group.  Step 0 with count 0 writes a snapshot file; a sequence
// passes steps 1..count with the same name: the first call opens the file,
// the call with step == count completes it (also when no part is active
// then).  -1 when the file cannot be created or completed (nothing is left
// under the name), else 1 (also when no part was active for this call).
int vrml_disobj(const char *name, int step, int count);
// Completes an open sequence file with what it holds (trailer and name);
// 1, -1 when it could not be written, 0 when no file was open.
int vrml_disobj_finish();
// 1 while a sequence file is open.
int vrml_disobj_open();
