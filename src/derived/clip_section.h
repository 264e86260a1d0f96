// The clip logic's side of the part detail editor's clip section: filling
// the section from an attribute array (the init routine of the clip row of
// Part_rout), the tool-kind change and the reload of the working settings
// for a kind, the field groups the section's fields are read in, "Get Tool
// Coords" and "Set Tool Coords", the changed marks, and the "Parent Part IJK
// Extents" fields.  The widgets are reached only through Clip_section_calls,
// which the Motif section sets when it is built (until then nothing is
// shown and nothing is read).  This module owns the revolution tool's points
// last shown in the section (Clip_revo_*save).
#pragma once

#include "base/number_text.h"
#include "model/tools.h"

// Field groups of the section: a group and an index within it name one
// text field (or a toggle, a label, a menu).
enum Clip_field_group {
  CLIPF_LINE,        // [7] point 1 x y z, point 2 x y z, point count (62)
  CLIPF_PLANE,       // [9] corners 1, 2, 3 (63..71)
  CLIPF_GRID,        // [2] grid points in x, y (55, 56)
  CLIPF_CYLCONSPH,   // [7] origin, axis (63..68), radius or angle (72)
  CLIPF_REVO,        // [6] origin, axis of the revolution tool
  CLIPF_REV1D,       // [7] origin, axis, revolve part (89)
  CLIPF_GENEQ,       // [10] the quadric's coefficients (63..72)
  CLIPF_BOX,         // [6] minimum x y z, maximum x y z (63..68)
  CLIPF_BOX_INF,     // [6] the "Infinite" toggles (102..107): text "1" or "0"
  CLIPF_DELTA,       // [3] animation delta (59..61)
  CLIPF_IJK_VALUE,   // [1] (48)
  CLIPF_IJK_RANGE,   // [6] dimension 2 min max, dimension 3 min max, steps (94..99)
  CLIPF_XYZ_VALUE,   // [1] (48)
  CLIPF_XYZ_MINMAX,  // [2] the chosen direction's slider minimum and maximum
  CLIPF_XYZ_STEP,    // [1] (78)
  CLIPF_IJK_EXTENTS, // [9] parent extents: I min max, J min max, K min max, I J K steps
  CLIPF_PLANE_LBL,   // [3] the plane grid's coordinate names
  CLIPF_RADANG_LBL,  // [1] "Radius" or "Angle"
  CLIPF_IJK_AXISLBL, // [2] the axis names of the IJK range rows D(2), D(3)
  // option menus (a value, marked on their frames)
  CLIPM_TOOL,        // tool kind (58)
  CLIPM_DOMAIN,      // domain (52)
  CLIPM_PLANE_TYPE,  // 46
  CLIPM_PLANE_EXT,   // 57
  CLIPM_IJK_SLICE,   // 47 of an IJK clip
  CLIPM_XYZ_SLICE,   // 47 of an XYZ clip
  CLIP_FIELD_GROUPS
};
// Sizes of the groups, by Clip_field_group.
extern const int Clip_group_size[CLIP_FIELD_GROUPS];

// Controls whose sensitivity the logic sets.
enum {
  CLIPS_DELTA = 0,        // the Animation Delta form
  CLIPS_PLANE_EXT = 1,    // the plane's Extents menu
  CLIPS_GRID = 2,         // the plane's grid form
  CLIPS_DOMAIN_ROW = 3    // 3..6: the Domain menu's rows Intersect, Inside, Outside, In/Out
};

struct Clip_section_hooks {
  // The text of a field, label or toggle ("1"/"0"); nothing when absent.
  void (*set_text)(int group, int index, const char *text);
  // The number of a field read by the shared field reader: 1 taken, 0 when
  // the field does not exist, -1 refused (its message shown, the field's
  // last good value back).
  int (*read_number)(int group, int index, const Number_range &range, double *value);
  void (*set_menu)(int group, int value);  // the menu shows value; no callback
  // The changed mark of one field (index), of a whole group (-1), or of a menu's frame.
  void (*mark)(int group, int index, int on);
  void (*sensitive)(int control, int on);  // CLIPS_*
  void (*show_kind)(int kind);             // that kind's subsection alone is managed
  // The revolution tool's two point lists (n items each, "%.4e") and their
  // shared scroll bar (minimum, maximum, slider size, value).
  void (*rev_lists)(int n, const float *distances, const float *radii, int minimum, int maximum,
                    int slider, int value);
  // The quick panel's IJK range rows take the axis names a and b.
  void (*panel_ijk_axes)(const char *a, const char *b);
};
extern Clip_section_hooks Clip_section_calls;  // null entries: the section is not built

extern int Clip_revo_nptssave;                       // points last shown in the lists
extern float Clip_revo_radsave[REVTOOL_POINTS];      // their radii
extern float Clip_revo_distsave[REVTOOL_POINTS];     // and distances along the axis

// The clip row of Part_rout: fills the section from attr and the
// description, and clears the marks of the flagged slots.
void clip_parts_init(float *attr, char *desc);
void clip_clear_changeindicators(float *attr, int *flags);

// Fills the fields of one kind from attr, and the animation delta.
void clip_toolvals_init(int kind, const float *attr);
void clip_ijkminmaxstep_init(const float *attr);
// The Domain menu offers the kind's domains; a domain not offered is
// replaced in the menu and in the working settings by the first offered.
void clip_domain_sens(int kind, int editing_defaults);
// Plane type 1 (grid): the grid form sensitive, the Extents menu grey and
// showing Finite; 0 (mesh): the Extents menu sensitive, the grid form grey.
void clip_planetype_sens(int type);
// The IJK range rows named for a slice direction (0 I: "J", "K"; 1 J: "I",
// "K"; 2 K: "I", "J"): panel 0 the section's rows, 1 the quick panel's.
void clip_ijkslice_sens(int direction, int panel);
// Reloads the working settings for kind (the part selected first in the
// editor's list, else the clip defaults), fills the kind's fields and
// shows its subsection alone with the sensitivities of the kind.
void clip_tool_sens(int kind);
// The Tool menu's choice: marked, every pending flag dropped, an
// interactive clip ended, the kind stored and its subsection shown.
void clip_tool_chng(int kind);
// A field of group activated: the group's fields read (a number from the
// leading characters, else 0), marked outside immediate mode, and stored
// with slot as clip_createattr_apply's id (the XYZ slider range: that of
// the axis in slot 47).
void clip_fieldgroup_chng(int group, int index, int slot);
// An option menu (CLIPM_DOMAIN, CLIPM_PLANE_TYPE, CLIPM_PLANE_EXT, the
// IJK or XYZ slice menu) or an "Infinite" toggle (CLIPF_BOX_INF, index
// 0..5) took value.  A new XYZ axis refills the slider range fields from
// that axis's slots.
void clip_menu_chng(int group, int index, float value);

// "Get Tool Coords" (tool code 0 line, 1 plane, 2..4 cylinder, sphere,
// cone, 5 revolution; with from_menu set the codes 2..4 take the kind the
// Tool menu shows) and "Set Tool Coords".  1, or -1 after the message.
int clip_get_coords(int code, int from_menu);
int clip_set_coords(int code);
// Fills the parent extents fields for the selection of the editor's list
// (from_editor 1) or of the main list.  1, or -1 after the message.
int clip_ijkparentextents_init(int from_editor);
