// The main window: one form built once at start-up holding the menu bar and
// status area, the feature icon strip, the part list, the interaction area,
// the toggle row with the Legend and Info buttons, the quick-edit column, the
// graphics area and the bottom row of transformation and view buttons.
// It fills the widget globals of ui/mainwin_state.h.
#pragma once

#include <X11/Intrinsic.h>
#include <X11/xpm.h>

#include "ui/mainwin_state.h"

// Size constants of the main window.
extern const int Feature_icon_height;               // 31 px
extern const int Feature_icon_width;                // 44 px
extern const float Feature_icon_createheightfrac;   // 1.55: strip height 48 px
extern const float Feature_icon_scrollheightfrac;   // 1.4: one icon row when scrolling
extern const int Mode_icon_width;                   // 50 px

// Builds the main window under parent (Main_win[0]); returns the main form.
// Without a readable "icons/color.xpm" under the installation directory the
// program ends with status 255 after a box on standard error.
Widget create_mainx_interf(Widget parent);
// Expose callback of the status area.
void main_status_exposeCB(Widget w, XtPointer client, XtPointer call);

// Reads the icon picture "<installation>/icons/<file>" for a widget's
// screen (colour closeness 35000).  1 with *pixmap set, -1 when it cannot
// be read (*pixmap stays 0).
int read_icon_picture(Widget w, const char *file, Pixmap *pixmap);
// The pixel and stored colour XAllocColor answers for *color on a TrueColor
// visual with 8-bit channels, set in *color without asking the server: 1.
// 0 (color untouched) for any other visual.
int icon_truecolor_pixel(const Visual *visual, XColor *color);
