// The icon reader's own colour allocation on a TrueColor screen answers the
// pixel and stored colour the X server gives XAllocColor, for every level a
// "#RRGGBB" or "#RRRRGGGGBBBB" icon colour can ask.
#include <gtest/gtest.h>

#include <cstdio>

#include "app/ui/main_window.h"

namespace {

struct Display_closer {
  Display *dpy;
  ~Display_closer() {
    if (dpy) XCloseDisplay(dpy);
  }
};

TEST(IconColors, TrueColorPixelsMatchTheServer) {
  Display_closer d{XOpenDisplay(nullptr)};
  ASSERT_NE(d.dpy, nullptr) << "no X display: the widget tests run under an X server";
  Visual *visual = DefaultVisual(d.dpy, DefaultScreen(d.dpy));
  Colormap cmap = DefaultColormap(d.dpy, DefaultScreen(d.dpy));
  XColor probe{};
  ASSERT_EQ(icon_truecolor_pixel(visual, &probe), 1) << "the test screen is 24-bit TrueColor";

  auto check = [&](const char *text) {
    XColor server{}, local{};
    ASSERT_TRUE(XParseColor(d.dpy, cmap, text, &server)) << text;
    local = server;
    ASSERT_TRUE(XAllocColor(d.dpy, cmap, &server)) << text;
    ASSERT_EQ(icon_truecolor_pixel(visual, &local), 1) << text;
    EXPECT_EQ(local.pixel, server.pixel) << text;
    EXPECT_EQ(local.red, server.red) << text;
    EXPECT_EQ(local.green, server.green) << text;
    EXPECT_EQ(local.blue, server.blue) << text;
  };
  char text[32];
  for (int level = 0; level < 256; level++) {  // two hex digits a channel
    snprintf(text, sizeof text, "#%02X%02X%02X", level, 255 - level, (level * 7) & 255);
    check(text);
  }
  for (int v = 0; v < 65536; v += 61) {  // four hex digits: between the levels
    snprintf(text, sizeof text, "#%04X%04X%04X", v, 65535 - v, (v * 3 + 128) & 65535);
    check(text);
  }
  snprintf(text, sizeof text, "#%04X%04X%04X", 65535, 0, 128);
  check(text);
}

TEST(IconColors, OtherVisualsAskTheServer) {
  Visual pseudo{};
  pseudo.c_class = PseudoColor;
  Visual wide{};
  wide.c_class = TrueColor;
  wide.red_mask = 0x3ff00000;  // 10-bit channels
  wide.green_mask = 0x000ffc00;
  wide.blue_mask = 0x000003ff;
  const Visual *visuals[] = {&pseudo, &wide, nullptr};
  for (const Visual *v : visuals) {
    XColor c{};
    c.red = 0x1234;
    EXPECT_EQ(icon_truecolor_pixel(v, &c), 0);
    EXPECT_EQ(c.red, 0x1234);
    EXPECT_EQ(c.pixel, 0u);
  }
}

}  // namespace
