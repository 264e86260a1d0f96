// Mouse-button roles and key macros of the graphics windows.  The four roles
// (model/tools.h: Left_, Middle_, Right_Mouse_Setting and P_Key_Setting) come
// from the mouse map files "quivane.mouse.map"; a key macro binds a key code
// to up to five command files played in turn, read from the "macro.define"
// files of the site's and the user's macro directories.
#pragma once

#include "model/tools.h"

#define MOUSE_ROLE_ROTATE 0
#define MOUSE_ROLE_TRANSLATE 1
#define MOUSE_ROLE_ZOOM 4
#define MOUSE_ROLE_ACTION 10  // the Transformation Editor's current action (Vewglb)
#define MOUSE_ROLE_PICK 11
#define MOUSE_ROLE_NOTHING 12

#define KEY_MACROS 80        // keys that can hold macros
#define KEY_MACRO_FILES 5    // command files of one key
#define KEY_MACRO_PATH 254   // characters of one command-file path

// One key's macros: Key negative = the key auto-repeats while held.
struct Key_macro_rec {
  int Key;                                          // key code, negative = auto-repeat
  int Num;                                          // command files, 0..KEY_MACRO_FILES
  int Rep;                                          // presses since (re)definition
  char Macroname[KEY_MACRO_FILES][KEY_MACRO_PATH + 1];  // full paths
};
extern Key_macro_rec Key_macros[KEY_MACROS];
extern int Num_mac;  // entries of Key_macros in use

// Reads the site's, then the user's mouse map (the user's wins value by
// value); the defaults 10 1 4 11 when neither gave a line.
void read_mouse_remapping();
// Writes the four roles to the user's map when it can be written.
void write_mouse_remapping();
// Mode 0 copies the roles out; any other mode sets all four, refused (-1,
// nothing changed) unless one of the three buttons has role 10.  1 otherwise.
int graphics_mouse_definition(int *left, int *middle, int *right, int *pkey, int mode);
// The role of a press: role is the caller's current action, updated from
// the pressed button's setting; a middle or right press whose role is not
// "nothing" is folded onto the left button.
void remap_mouse_button(int *role, int *b1, int *b2, int *b3);

// Re-reads the heads-up panel definition and every key macro, site first.
void def_macro();
// Plays the macro bound to key (its absolute code): *handled 1 and both
// roles become Vewglb when one was found, else *handled stays as it was.
void check_macro(int key, int *role1, int *role2, int *handled);

// The macro directories: the site's and the user's.
void macro_directories(char site[], char user[], int size);
