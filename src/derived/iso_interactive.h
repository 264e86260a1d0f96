// The "Interactive By Value" controls of isosurfaces, held twice: target 1
// the iso section of the part detail editor, target 0 the iso quick panel.
// The logic keeps what each set of controls shows in Iso_interactive_controls
// and calls Iso_interactive_calls.show so that the Motif controls follow;
// it starts, moves and ends the interactive surfaces (iso_realtime.h),
// makes their values permanent as iso values and records the equivalent
// command lines.
#pragma once

#include <string>

struct Iso_interactive_controls_rec {
  int built;            // 1 once the controls exist (the Motif layer sets it)
  int managed;          // 1 while they are shown
  int menu_sensitive;   // the mode menu
  int range_sensitive;  // minimum and maximum with their labels
  int slider_sensitive;
  int delta_sensitive;  // the auto delta with its label
  int mode;             // the menu's entry, 0..3
  int slider;           // -100..100
  std::string min, max, delta, value;  // the fields' texts ("%.4e")
};
extern Iso_interactive_controls_rec Iso_interactive_controls[2];

struct Iso_interactive_hooks {
  void (*show)(int target);  // the controls of target show Iso_interactive_controls[target]
  void (*redraw)();          // every viewport drawn again
  // The parts selected in the main part list (heap list the caller frees);
  // 1 with some, 0 none.
  int (*main_selection)(int *count, int **numbers);
  // 1 while the editor shows the iso creation section.
  int (*editor_shows_iso)();
};
extern Iso_interactive_hooks Iso_interactive_calls;

extern int Iso_interactive_initflg;  // 1 from the first manual slider movement to its release

// The mode words of the menu, the commands and the engine.
extern const char *const Iso_interactive_words[4];

void iso_interactive_init(int target, const int *numbers, int count);
void iso_interactive_sens(int target, int range, int slider, int delta);
void iso_interactive_chng(int target, int mode, const int *numbers, int count, int source);
void iso_interslider_movmnt(int target, int position, const int *numbers, int count);
void iso_interslider_changed(int target, const int *numbers, int count, int source);
void iso_intersliderrange_chng(int target, const int *numbers, int count, int source);
void iso_interautodelta_chng(int target, const int *numbers, int count, int source);
void iso_interupdate_partvalues(const int *update, int update_count, const int *selection,
                                int selection_count, int source);
void iso_intervalue_refresh();
// iso_interactive_timechangeinit is declared in iso.h.
int iso_interactmenu_size();
