// Logo images: the reader of the XPM ("/* XPM */") and XPM2 ("! XPM2")
// picture files that logo annotations show.
#pragma once

#define LOGO_MAX_PIXELS (4096 * 4096)  // largest width x height a logo may have
#define LOGO_MAX_LINE 65536            // longest line of a picture file

// Reads the picture of file into logo slot (0..310): its width, height, the
// opaque image and the faint one (alpha a quarter), RGBA rows bottom up.
// 1, or -1 with the slot unchanged: a file that cannot be read (with the
// file check's message), a first line of neither form, a colour that is not
// "c" with "None" or a '#' value, characters per pixel outside 1..4, a size
// or colour count out of range, a short pixel line or a file that ends early.
// A pixel whose characters name no colour is transparent.
int read_xpm_file(const char *file, int slot);
