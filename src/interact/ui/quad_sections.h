// The quadric tools' form sections: the section shared by the cylinder,
// sphere and cone (origin, axis and the radius or angle field with its
// label), built for the Transformation Editor and for the clip detail
// editor, and the Transformation Editor's surface-of-revolution section
// (the 2-D editing area, the two point lists with their shared scroll bar,
// the selected point's fields, "Add Point", "Redraw", "Delete Point", the
// origin and the axis).  The builders fill the widget globals below and
// those of view/ui/transf_feedback_windep.h; the values behind the fields
// are applied by the Transformation Editor and the clip editor.
#pragma once

#include <X11/Intrinsic.h>

// ---- the revolution section ----------------------------------------------------------
extern Widget Feedback_rev_addpttggl;  // "FdbkRevoAddptTggl", the Add Point mode
extern Widget Feedback_rev_lbl[3];     // the "   X", "   Y", "   Z" column labels

// ---- the cylinder/cone/sphere section ------------------------------------------------
extern Widget Feedback_cylcon_lbl[3];  // Transformation Editor set: column labels
// The clip detail editor set (null until built).
extern Widget Clip_cylconsphx_lbl, Clip_cylconsphy_lbl, Clip_cylconsphz_lbl;
extern Widget Clip_cylconsphorgx_text, Clip_cylconsphorgy_text, Clip_cylconsphorgz_text;
extern Widget Clip_cylconsphaxsx_text, Clip_cylconsphaxsy_text, Clip_cylconsphaxsz_text;
extern Widget Clip_cylconsphradang_lbl, Clip_cylconsphradang_text;

// The clip detail editor's handlers for its set: Return in a field runs
// text_chng with the field's clip attribute slot (origin x y z 63 64 65,
// axis x y z 66 67 68, radius or angle 72); "Get Tool Coords" and "Set Tool
// Coords" run get_coords and set_coords with 4.  The clip editor fills them
// before it builds its section; a null handler is not attached.
struct Quad_clip_section_handlers {
  XtCallbackProc text_chng;
  XtCallbackProc get_coords;
  XtCallbackProc set_coords;
};
extern Quad_clip_section_handlers Quad_clip_handlers;

// The cylinder/cone/sphere section in parent: flag 1 the Transformation
// Editor's set ("QuadMultForm", left unmanaged for the editor's mode
// switch; Return in a field runs transf_feedback_updtCB with 0), flag 0 the
// clip detail editor's ("ClpDetEdForm", managed).  The radius/angle label
// starts as "Angle".  Returns the section's form.
Widget quad_gen_cylconsph_sect(Widget parent, int flag);
// The revolution section "FdbkRevoForm" in parent, left unmanaged for the
// editor's mode switch.  Returns its form.
Widget quad_gen_fdbk_revo_sect(Widget parent);

// ---- handlers of the revolution section ----------------------------------------------
// The shared scroll bar moved: both lists show the bar's value as top row.
void quad_revosbar_movedCB(Widget w, XtPointer client, XtPointer call);
// "Add Point" changed: the editing area's Add Point mode follows it.
void quad_revoaddpoint_chngCB(Widget w, XtPointer client, XtPointer call);
// "Redraw": the editing area's ranges from the profile, and a redraw.
void quad_revo_redrawCB(Widget w, XtPointer client, XtPointer call);
