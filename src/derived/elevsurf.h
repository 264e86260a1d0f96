// Elevated surface parts: a variable shown over its parent parts as a
// surface the case server raises by scale x value + offset, with the
// surface itself and its side walls each on or off; one part per case of
// the parents.  Also the default scale and offset of a variable.
#pragma once

// Elevated-surface settings slots of a part's attribute array (the
// "elevsurf:" keyword of a slot is row slot - 45 of its table).
enum {
  ELEV_SLOT_VARTYPE = 46,    // 0 scalar, 1 vector, 2 coordinates; written when sent
  ELEV_SLOT_COMPONENT = 47,  // 47..49 projection direction x, y, z, sent unchanged
  ELEV_SLOT_VARIABLE = 50,   // variable id, -1 none
  ELEV_SLOT_OFFSET = 51,
  ELEV_SLOT_SCALE = 78,
  ELEV_SLOT_SURFACE = 99,    // 1 on, 0 off
  ELEV_SLOT_SIDEWALL = 100   // 1 on, 0 off
};

// Creates the elevated-surface parts of the count selected parts (groups
// expanded) from the 108 creation slots attr (slot 46 receives the
// variable's type), named name (null: "Elevated surface").  The fourth
// argument is not used.  1; -1 for an empty selection, a variable the
// table lacks, or a case whose server refused (the parts of the cases done
// before it stay, drawn and reported).
int elevated_surface(int count, const int *numbers, float *attr, int unused, const char *name);
// Sends the request again for the part at table index i inside a
// dependency pass (nothing for an inactive part).  1, or -1 without a record.
int modify_elevated_surface(int i);
// A default scale factor and offset for showing variable var_id (with the
// projection direction cx, cy, cz of a vector) over the loaded model.
void default_elev_surf_size(int var_id, float cx, float cy, float cz, float *scale,
                            float *offset);
