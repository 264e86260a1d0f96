// Key codes from the X lookup result through the keyboard map, and the
// start-up pieces that need no display: fallback resources and screen class.
#include <gtest/gtest.h>
#include <X11/keysym.h>

#include <cstring>
#include <string>

#include "app/options.h"
#include "ui/event_loop.h"
#include "ui/interf_init.h"
#include "ui/textc_windep.h"
#include "ui/widgen.h"

namespace {

// Each row gives one lookup result and the outcome it must have: 1 with a code, or -1 when the key
// has none. Where the character matches the table's code, as with Escape (27) and Delete (127),
// both routes agree; F1 and the arrows arrive with no character, so their codes can come from the
// keysym alone.
TEST(Keymap, CodesFromLookup) {
  struct Case {
    const char *name;
    KeySym keysym;
    const char *chars;  // what the lookup produced
    int result;
    int code;
  } cases[] = {
      {"letter", XK_a, "a", 1, 'a'},
      {"Control+A gives the control character", XK_a, "\x01", 1, 1},
      {"printable without a character", XK_a, "", -1, 0},
      {"space", XK_space, " ", 1, 32},
      {"Escape from the table, not its character", XK_Escape, "\x1b", 1, 27},
      {"Delete", XK_Delete, "\x7f", 1, 127},
      {"BackSpace", XK_BackSpace, "\b", 1, 8},
      {"Return", XK_Return, "\r", 1, 13},
      {"F1", XK_F1, "", 1, 7001},
      {"F4", XK_F4, "", 1, 7004},
      {"F12", XK_F12, "", 1, 7012},
      {"Alt_R", XK_Alt_R, "", 1, 7050},
      {"Control_L", XK_Control_L, "", 1, 7051},
      {"Left", XK_Left, "", 1, 7101},
      {"Right", XK_Right, "", 1, 7102},
      {"Up", XK_Up, "", 1, 7103},
      {"Down", XK_Down, "", 1, 7104},
      {"Home has no code", XK_Home, "", -1, 0},
      {"keypad has no code", XK_KP_Enter, "\r", -1, 0},
      {"Shift has no code", XK_Shift_L, "", -1, 0},
  };
  for (const Case &c : cases) {
    // The -77 is a value no case expects, so it shows whether the code was written. For a result
    // of -1 it must still be there afterwards, which means a key without a code leaves the
    // caller's variable alone.
    int code = -77;
    int r = key_code_from_lookup(c.keysym, (int)strlen(c.chars), c.chars, &code);
    EXPECT_EQ(r, c.result) << c.name;
    EXPECT_EQ(code, c.result == 1 ? c.code : -77) << c.name;
  }
}

// The first call fixes a known size, so that the second, with -1 for both width and height, can be
// seen to change the place only: 794 by 659 stays while x and y become 100 and 50. The last call
// puts the place back at 0, 0 for whatever runs later.
TEST(Keymap, DetachedWindowPlaceKeepsSizeForMinusOne) {
  setsecondary_graphicswin_pos(794, 659, 0, 0);
  setsecondary_graphicswin_pos(-1, -1, 100, 50);
  int w, h, x, y;
  getsecondary_graphicswin_pos(&w, &h, &x, &y);
  EXPECT_EQ(w, 794);
  EXPECT_EQ(h, 659);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 50);
  setsecondary_graphicswin_pos(794, 659, 0, 0);
}

// Both sides of each limit are tried: 1001 and up gives 0, 905 to 1000 gives 2, and 904 or less
// gives 1. The numbers are not in order of height.
TEST(InterfaceStartup, ScreenClassByHeight) {
  struct {
    int height, type;
  } cases[] = {{1024, 0}, {1001, 0}, {1000, 2}, {905, 2}, {904, 1}, {768, 1}};
  for (auto c : cases) EXPECT_EQ(machine_type_for_height(c.height), c.type) << c.height;
}

// The entries in the comments below count from 1 while the array counts from 0, so entry 9 is
// Fallback_resources[8].
TEST(InterfaceStartup, FallbackResourcesFromTheRegistry) {
  Widgen_rec saved_main = Widgen_tbl[0], saved_second = Widgen_tbl[14];
  struct Case {
    const char *name;
    int width, x, small;
    const char *font;
    const char *geometry;    // value of entries 1 and 2
    const char *font_entry;  // entry 9
  } cases[] = {
      {"size and place", 910, 366, 0, "",
       "910x1023+366+0", "Quivane*fontList: -adobe-new century schoolbook-bold-r-normal--12-*-75*"},
      {"place only", -1, 366, 0, "", "+366+0", nullptr},
      {"small screen moves x by 5", 910, 366, 1, "", "910x1023+361+0", nullptr},
      {"-fn replaces the font list", 910, 366, 0, "6x10", "910x1023+366+0",
       "Quivane*fontList: 6x10"},
  };
  for (const Case &c : cases) {
    // A width of -1 drops the whole size part, although the height is still 1023, and leaves
    // "+366+0".
    Widgen_tbl[0].width = c.width;
    Widgen_tbl[0].height = 1023;
    Widgen_tbl[0].x = c.x;
    Widgen_tbl[0].y = 0;
    Widgen_tbl[14] = saved_second;
    // Only x of the second window is set by this test; the 794x659 and the y of 0 expected below
    // are not set up here.
    Widgen_tbl[14].x = 100;
    // With the small screen flag the main window's x goes from 366 to 361, while the second window
    // is expected at 100 in every case.
    Small_screen = c.small;
    snprintf(User_specified_font, FONT_NAME_TEXT, "%s", c.font);
    fallback_resources_reset();
    fallback_resources_rewrite();
    EXPECT_EQ(std::string(Fallback_resources[0]), std::string("Quivane.Geometry : ") + c.geometry)
        << c.name;
    EXPECT_EQ(std::string(Fallback_resources[1]), std::string("Quivane.geometry : ") + c.geometry)
        << c.name;
    EXPECT_EQ(std::string(Fallback_resources[6]), "QuivaneDisplay2.Geometry : 794x659+100+0")
        << c.name;
    EXPECT_EQ(std::string(Fallback_resources[7]), "QuivaneDisplay2.geometry : 794x659+100+0")
        << c.name;
    // A null font entry means that the case makes no statement about the font list.
    if (c.font_entry) {
      EXPECT_EQ(std::string(Fallback_resources[8]), c.font_entry) << c.name;
    }
    // Xt reads fallback resources up to a null pointer, so the list must end right after its nine
    // strings.
    EXPECT_EQ(Fallback_resources[9], nullptr);
  }
  // These globals outlive the test, and the table entries were overwritten in the loop.
  Small_screen = 0;
  User_specified_font[0] = '\0';
  Widgen_tbl[0] = saved_main;
  Widgen_tbl[14] = saved_second;
}

}  // namespace
