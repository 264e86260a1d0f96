// The clip quick-interaction panel's logic: filling the panel from the
// selected clip part or from the clip defaults, the sensitivity rules of
// the tool kind, domain and plane type, the "Use Tool" change, "Apply Tool
// Change", Create, the current tool position as pending clip settings, and
// every value edit of the panel as a change of the command-side pending
// settings (Part_mod_attr) applied at once through intrgenpart_attr_apply.
// What the panel shows is kept in Clip_panel; the Motif panel
// (derived/ui/clip_panel) follows it through Clip_panel_calls, and its
// interactive toggle and sliders through Clip_interactive_controls[0].
#pragma once

#include <string>

#include "base/number_text.h"

#define CLIP_PANEL_FEATURE 4  // the panel's row of the feature table

// Text fields (and the box's toggles) of the panel, by group and index.
enum Clip_panel_field {
  CLIPP_LINE_POINTS,  // [1] points on a line (62)
  CLIPP_GRID,         // [2] grid points in x and y (55, 56)
  CLIPP_REV_PART,     // [1] revolved part (89)
  CLIPP_REV_COORD,    // [6] origin and axis of the revolved part (63..68)
  CLIPP_IJK_VALUE,    // [1] the IJK layer (48)
  CLIPP_IJK_RANGE,    // [6] dimension 2 min max, dimension 3 min max, steps (94..99)
  CLIPP_XYZ_VALUE,    // [1] (48)
  CLIPP_XYZ_RANGE,    // [3] the axis's slider minimum, maximum (72+2a, 73+2a), step (78)
  CLIPP_BOX,          // [6] minimum x y z, maximum x y z (63..68)
  CLIPP_BOX_INF,      // [6] the "Infinite" toggles (102..107): "1" or "0"
  CLIPP_FIELDS
};
// The option menus, by what they show.
enum Clip_panel_menu {
  CLIPP_M_TYPE,        // "Use Tool": the tool kind
  CLIPP_M_DOMAIN,      // 0 intersect, 1 inside, 2 outside, 3 in/out
  CLIPP_M_PLANE_TYPE,  // 0 mesh, 1 grid
  CLIPP_M_PLANE_EXT,   // 0 infinite, 1 finite
  CLIPP_M_IJK_SLICE,   // 0 I, 1 J, 2 K
  CLIPP_M_XYZ_SLICE,   // 0 X, 1 Y, 2 Z
  CLIPP_MENUS
};
// Controls whose sensitivity the logic sets.
enum Clip_panel_control {
  CLIPP_S_PANEL,       // the whole panel
  CLIPP_S_LOCATION,    // "Tool Location..."
  CLIPP_S_GRID,        // the grid labels and fields
  CLIPP_S_EXTENT,      // the "Plane Extents" menu
  CLIPP_S_DOMAIN_ROW,  // 4..7: the Domain rows Intersect, Inside, Outside, In/Out
  CLIPP_CONTROLS = CLIPP_S_DOMAIN_ROW + 4
};

struct Clip_panel_rec {
  std::string text[CLIPP_FIELDS][6];  // what each field shows, as last written
  int menu[CLIPP_MENUS];              // what each option menu shows
  int sensitive[CLIPP_CONTROLS];      // 1 sensitive
  int form;                           // kind whose form is shown, -1 none
  int showing_defaults;               // 1 the panel was filled from the clip defaults
};
extern Clip_panel_rec Clip_panel;

// What the logic asks of the panel's widgets; null entries do nothing.
struct Clip_panel_hooks {
  void (*set_text)(int field, int index, const char *text);  // a field, or a toggle "1"/"0"
  int (*get_text)(int field, int index, char *buf, int size);  // 1, 0 no such field
  void (*set_menu)(int menu, int value);  // shown without its callback
  void (*sensitive)(int control, int on);
  void (*show_form)(int kind);            // that kind's form alone managed (none for -1)
  // A field's number through the shared field reader: 1 taken, -1 refused
  // with its message and the field's last good value shown again.  Null:
  // the text last written is read and refused here.
  int (*read_number)(int field, int index, const Number_range &range, double *value);
};
extern Clip_panel_hooks Clip_panel_calls;

// Fills the panel from the count parts (the clip defaults for the single
// marker -1).
void intrclip_init_sect(int count, const int *numbers);
// The panel's entry of the feature table: the defaults unless every listed
// part is a clip part.
void intrclip_show_parts(int count, const int *numbers);
// The fields of a kind filled from attr and the kind's form shown.
void intrclip_toolspecific_init(int kind, const float *attr);
void intrclip_planetype_sens(int type);
void intrclip_domain_sens(int kind, int defaults_flag);

// "Use Tool" chose kind; "Apply Tool Change" with the kind shown; Create.
void intrclip_type_chngdefault(int kind);
void intrclip_type_chng(int kind);
// 1 when clip parts were asked for, -1 after the message.
int intrclip_create();
// The current position of the tool of kind, in frame, into attr with
// the slots marked in flags.  Nothing for kinds without a 3-D tool.
void intrclip_setup_toolattrs(int kind, float *attr, int *flags, int frame = 0);

// The value edits (the fields' and menus' callbacks); each stores the kind
// shown, its own values, and applies them to the selected clip parts or the
// clip defaults.  datum: the slot the control stands for.
void intrclip_linepts_chng();
void intrclip_planegridxy_chng();
void intrclip_planetype_chng(int type);
void intrclip_planeextent_chng(int extent);
void intrclip_domain_chng(int domain);
void intrclip_1dparttext_chng(int datum);
void intrclip_ijktext_chng(int datum);
void intrclip_ijkslice_chng(int axis);
void intrclip_xyztext_chng(int datum);
void intrclip_xyzslice_chng(int axis);
void intrclip_boxtggl_chng(int slot, int on);
void intrclip_boxtext_chng(int datum);
// The "Interactive\nTool" toggle switched to on.
void intrclip_interactive_chng(int on);
// The Transformation Editor mode "Tool Location..." opens for kind.
int intrclip_toollocation_mode(int kind);
