// Switching the interactive clip on and off from the detail editor's
// "Interactive\nTool" toggle (selector 1) or the clip quick panel's
// (selector 0), keeping both toggles and their slider controls consistent,
// the IJK and XYZ sliders driving the interactive clip, and the final
// position written back into the clip part with recording.  What each
// side's controls show is kept in Clip_interactive_controls; the Motif
// layer sets `built` and follows through Clip_interactive_calls.show.
#pragma once

#include <string>

struct Clip_interactive_controls_rec {
  int built;              // 1 once the toggle exists
  int toggle;             // the "Interactive\nTool" toggle
  int toggle_sensitive;
  int sliders_sensitive;  // IJK and XYZ sliders, arrows, XYZ minimum, maximum, step
  int ijk_slider, xyz_slider;    // -100..100
  std::string ijk_value, xyz_value;  // "%8d", "%.4e"
};
extern Clip_interactive_controls_rec Clip_interactive_controls[2];

struct Clip_interactive_hooks {
  void (*show)(int selector);       // the controls of selector follow
  void (*busy)(int on);             // the busy cursor with "**Working...**"
};
extern Clip_interactive_hooks Clip_interactive_calls;

void clip_interactive_chng(int selector, int on, const int *numbers, int count);
void clip_interactive_sens(int selector, int on);
void clip_interactiveslider_init(int selector);
void clip_ijkinterslider_movmnt(int selector, int value);
void clip_xyzinterslider_movmnt(int selector, int value);
void clip_ijkinterslider_changed();
void clip_xyzinterslider_changed();
// The arrows: one step (-1 left, 1 right), then the end of a drag.
void clip_ijkinterslider_arrow(int direction);
void clip_xyzinterslider_arrow(int direction);
// The interactive clip ended (a toggle, "clip: interactive OFF", a part
// deletion...): both toggles show off and the sliders grey.
void clip_interactive_ended();
// Writes the interactive clip's final position (the IJK or XYZ value, or
// the tool position its drag left) into clip part n (frame: the part's
// reference frame) as a recorded change of that one part: the
// result of the part change, -1 when the part is gone.
int clip_interactive_update(int n, int frame);
