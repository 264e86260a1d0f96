// Font choice.  Owns the font globals of textc_windep.h; xfntint fills them
// once at start, everything else only reads them.
#include "ui/textc_windep.h"

#include <cctype>
#include <cstdlib>

#include "ui/mainwin_state.h"

// Picks the menu and icon-label fonts by the size found in each X font name. xfntint lists the
// names, has font_name_size fill Fontsizes in parallel with Fontlist, and looks up both wanted
// sizes with font_nearest_index. Menu_font_size goes in as the request and comes out as the size
// found.
char **Fontlist = nullptr;
int Num_fonts = 0;
int *Fontsizes = nullptr;
int Dindx = -1;
XFontStruct *Menufontstruct = nullptr;
int Menu_font_width = 0;
XmFontList Menufont = nullptr;
XmFontList Lmenufont = nullptr;

// "normal--13-120" returns 13 at once; "100-20" remembers 100, goes on and returns 20.
int font_name_size(const char *name) {
  int last = 0;
  const char *p = name;
  while (*p) {
    if (*p == '.') return FONT_SIZE_UNREADABLE;
    if (isdigit(static_cast<unsigned char>(*p))) {
      long v = 0;
      while (isdigit(static_cast<unsigned char>(*p))) {
        // Digits stop counting once v reaches 100000, so a long run stays below 1000000 and cannot
        // overflow.
        if (v < 100000) v = v * 10 + (*p - '0');
        p++;
      }
      if (v <= 60) return static_cast<int>(v);
      last = static_cast<int>(v);
      if (*p) p++;  // the character after an over-large run is passed over too
      continue;
    }
    p++;
  }
  return last;
}

// The strict comparison lets the first of equally near sizes win: for 12 and 14 with 13 wanted,
// index 0.
int font_nearest_index(const int *sizes, int n, int want) {
  int best = -1;
  long bestdiff = 0;
  for (int i = 0; i < n; i++) {
    long d = labs(static_cast<long>(sizes[i]) - want);
    if (best < 0 || d < bestdiff) {
      best = i;
      bestdiff = d;
    }
  }
  return best;
}

int font_iconlabel_size(int menu_size, int iconlabel_size) {
  if (iconlabel_size != -1) return iconlabel_size;
  // A menu size of 13 gives labels of 10, while 11 stays 11.
  return menu_size > 11 ? menu_size - 3 : menu_size;
}

int xfntint() {
  Display *dpy = Dpys[0];
  if (!dpy) {
    disperr("Couldn't initialize font list.");
    return -1;
  }
  int n = 0;
  char **names = XListFonts(dpy, FONT_PATTERN, 1000, &n);
  if (!names) names = XListFonts(dpy, FONT_PATTERN, 1000, &n);
  if (!names) {
    disperr("Couldn't initialize font list.");
    return -1;
  }
  if (n <= 0) {
    XFreeFontNames(names);
    disperr("Couldn't get initial font list.");
    return -1;
  }
  int *sizes = static_cast<int *>(calloc(static_cast<size_t>(n), sizeof(int)));
  if (!sizes) {
    report_alloc_failure(__LINE__, "textc_windep", "xfntint");
    XFreeFontNames(names);
    disperr("Couldn't allocate font size table.");
    return -1;
  }
  // The old list goes only once the new names and table are in hand, so the earlier error returns
  // leave the globals as they were.
  if (Fontlist) XFreeFontNames(Fontlist);
  free(Fontsizes);
  Fontlist = names;
  Num_fonts = n;
  Fontsizes = sizes;
  for (int i = 0; i < n; i++) Fontsizes[i] = font_name_size(Fontlist[i]);

  const int asked = Menu_font_size;
  Dindx = font_nearest_index(Fontsizes, n, asked);
  // Derived from the requested size, not from the size of the menu font found.
  int lindx = font_nearest_index(Fontsizes, n, font_iconlabel_size(asked, Iconlabel_font_size));

  XFontStruct *menu = XLoadQueryFont(dpy, Fontlist[Dindx]);
  if (!menu) {
    disperr("Couldn't load the menu font.");
    return -1;
  }
  Menufontstruct = menu;
  Menu_font_size = Fontsizes[Dindx];
  Menu_font_width = menu->max_bounds.width;
  Menufont = XmFontListCreate(menu, const_cast<char *>(XmFONTLIST_DEFAULT_TAG));
  // Labels share the menu font unless a different one is chosen and loads, so Lmenufont is set
  // either way.
  Lmenufont = Menufont;
  if (lindx != Dindx) {
    XFontStruct *label = XLoadQueryFont(dpy, Fontlist[lindx]);
    if (label) Lmenufont = XmFontListCreate(label, const_cast<char *>(XmFONTLIST_DEFAULT_TAG));
  }
  return 1;
}
