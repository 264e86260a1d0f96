// The raster PostScript writer (see ps_image.h).  One page at a time: the
// module keeps the picture being written (its size and pixels), the sample
// rows of every form, the transfer table, the hexadecimal digit tables
// (built once) and the character count of the current hexadecimal line.
// Rows are static and sized for the widest picture, so no row allocates.
#include "output/ps_image.h"

#include <cmath>
#include <cstring>
#include <ctime>

#include "base/whole_file.h"
#include "output/glsaveimg.h"
#include "output/image_display.h"
#include "output/pixel_rows.h"
#include "output/zoom.h"

// Writes a raster as one PostScript page in grey, RGB or CMYK, as hexadecimal text when this
// switch is 0 and as raw bytes otherwise. glsaveps opens the file and fills in a default layout;
// putpsimage works out the placement, writes the header and picks a block writer for the colour
// model. Each block writer pulls rows through a row source, maps them through the transfer table
// and passes them to putpsrow. These steps share static state, so putpsimage must set the stream,
// picture and table before the rest runs.
int Ps_raw_bytes = 0;

namespace {

const int Hex_line = 70;  // hexadecimal characters a line

// The picture being written.
int Width = 0, Height = 0;
const uint32_t *Pixels = nullptr;  // bottom row first
Zoom_rec *Proxy_zoom = nullptr;    // resampling of the proxy image

uint16_t Red[MAXIMAGEWIDTH], Green[MAXIMAGEWIDTH], Blue[MAXIMAGEWIDTH], Grey[MAXIMAGEWIDTH];
uint16_t Cyan[MAXIMAGEWIDTH], Magenta[MAXIMAGEWIDTH], Yellow[MAXIMAGEWIDTH],
    Black[MAXIMAGEWIDTH];
uint16_t Unpacked[3][MAXIMAGEWIDTH];  // the row psrgbrow unpacked
uint16_t Interleaved3[3 * MAXIMAGEWIDTH], Interleaved4[4 * MAXIMAGEWIDTH];
uint16_t Transtab[256];
char Hex_high[256], Hex_low[256];
bool Hextab_made = false;
int Hex_count = 0;  // characters on the current hexadecimal line
FILE *Out = nullptr;

// Lets putpsbw serve both the full picture and the resampled proxy without knowing which it
// writes.
typedef void (*Row_source)(uint16_t *row, int y, int channel);

// Splits a byte into two digits: 0xA7 gives a from Hex_high and 7 from Hex_low.
void makehextab() {
  static const char digits[] = "0123456789abcdef";
  for (int v = 0; v < 256; v++) {
    Hex_high[v] = digits[v >> 4];
    Hex_low[v] = digits[v & 15];
  }
  Hextab_made = true;
}

// Adds 0.5 before truncating, so values round to nearest. With a and gamma both 1, as putpsimage
// asks, the table is the identity: 100 maps to 100.
void maketranstab(float a, float gamma) {
  for (int i = 0; i < 256; i++)
    Transtab[i] = (uint16_t)(int)(255.0f * transcurve(a, gamma, i / 255.0f) + 0.5f);
}

// A sample as the writers take it: above 255 is reported and written as 255.
unsigned checked(uint16_t v) {
  if (v <= 255) return v;
  fputs("bad poop\n", stderr);
  return 255;
}

// checked also keeps the index inside the 256 entries of the table.
void maprow(uint16_t *row, int n) {
  for (int i = 0; i < n; i++) row[i] = Transtab[checked(row[i])];
}

void interleave3(const uint16_t *a, const uint16_t *b, const uint16_t *c, uint16_t *out, int n) {
  for (int i = 0; i < n; i++) out[3 * i] = a[i], out[3 * i + 1] = b[i], out[3 * i + 2] = c[i];
}

void interleave4(const uint16_t *a, const uint16_t *b, const uint16_t *c, const uint16_t *d,
                 uint16_t *out, int n) {
  for (int i = 0; i < n; i++)
    out[4 * i] = a[i], out[4 * i + 1] = b[i], out[4 * i + 2] = c[i], out[4 * i + 3] = d[i];
}

// The packed row y of the picture (row 0 the bottom one).
const uint32_t *picture_row(int y) {
  // A row index beyond either edge repeats the edge row, so a row source never reads outside the
  // picture.
  if (y < 0) y = 0;
  if (y > Height - 1) y = Height - 1;
  return Pixels + (size_t)y * Width;
}

// Row sources: (destination, row index, channel), rows in order from the
// bottom of the picture.
void psbwrow(uint16_t *row, int y, int) {
  cpacktorgb(picture_row(y), Unpacked[0], Unpacked[1], Unpacked[2], Width);
  rgbrowtobw(Unpacked[0], Unpacked[1], Unpacked[2], row, Width);
}

void psrgbrow(uint16_t *row, int y, int channel) {
  // Only channel 0 unpacks the row; the other channels copy what it left behind. A caller must
  // therefore ask for channel 0 first for every y, and no other source may use Unpacked in
  // between.
  if (channel == 0) cpacktorgb(picture_row(y), Unpacked[0], Unpacked[1], Unpacked[2], Width);
  memcpy(row, Unpacked[channel < 0 ? 0 : channel > 2 ? 2 : channel], sizeof(uint16_t) * Width);
}

// The cast is harmless for samples of 0..255, which read the same signed or unsigned.
void pszoomrow(uint16_t *row, int y, int) { getzoomrow(Proxy_zoom, (int16_t *)row, y); }

// The grey row function of the proxy's resampling.
void zoom_source(int16_t *row, int y, int channel) { psbwrow((uint16_t *)row, y, channel); }

void pshexputc(char c) {
  putc(c, Out);
  // The count carries over from row to row, so line breaks do not mark picture rows; the reading
  // operator skips white space.
  if (++Hex_count == Hex_line) {
    putc('\n', Out);
    Hex_count = 0;
  }
}

// Bytes of count samples of bits each.
int row_bytes(int count, int bits) { return (bits * count + 7) / 8; }

int putpsascrow(const uint16_t *row, int count, int bits) {
  if (bits == 8) {
    if (!Hextab_made) makehextab();
    for (int i = 0; i < count; i++) {
      const unsigned v = checked(row[i]);
      pshexputc(Hex_high[v]);
      pshexputc(Hex_low[v]);
    }
    return 0;
  }
  if (bits != 1 && bits != 2 && bits != 4) {
    fputs("E>putpsascrow: bits per pixel must be a power of 2!!\n", stderr);
    return 1;
  }
  // Each digit holds 4 / bits samples, the first in the high bits; the
  // row ends on a whole byte.
  static const char digits[] = "0123456789abcdef";
  // Ten samples of 1 bit need 2 bytes, so 4 digits of 4 samples each are written and the last 6
  // sample places are padding.
  const int per_digit = 4 / bits, n = 2 * row_bytes(count, bits);
  for (int d = 0, i = 0; d < n; d++) {
    unsigned digit = 0;
    for (int k = 0; k < per_digit; k++, i++) {
      // Places past the end of the row are filled with zero bits.
      const unsigned v = i < count ? checked(row[i]) : 0;
      // Keeps the top bits of each sample: at 2 bits 200 becomes 200 >> 6 = 3. At 1 bit the
      // samples 255 0 255 255 make 1011, the digit b.
      digit = digit << bits | v >> (8 - bits);
    }
    pshexputc(digits[digit]);
  }
  return 0;
}

int putpsbinrow(const uint16_t *row, int count, int bits) {
  if (bits != 8) {
    fputs("E>putpsbinrow: BLAT bits per pixel must be 8.\n", stderr);
    return 1;
  }
  for (int i = 0; i < count; i++) putc((int)checked(row[i]), Out);
  return 0;
}

int putpsrow(const uint16_t *row, int count, int bits) {
  return Ps_raw_bytes ? putpsbinrow(row, count, bits) : putpsascrow(row, count, bits);
}

// Must agree with the form putpsrow writes, so both choose by Ps_raw_bytes.
const char *read_op() { return Ps_raw_bytes ? "readstring" : "readhexstring"; }
const char *op_end() { return Ps_raw_bytes ? "\r" : "\n"; }

void block_head(int w, int h, int bits) {
  fprintf(Out, "%d %d %d\n", w, h, bits);
  // The matrix puts row 0 at y 1 of the unit square. putpsimage scales y by a negative factor,
  // which in portrait brings that edge to the bottom of the page, where the first row sent
  // belongs.
  fprintf(Out, "[%d 0 0 -%d 0 %d]\n", w, h, h);
}

int putpsbw(int w, int h, int bits, Row_source src) {
  // The string holds exactly one row, so the image procedure reads one row each time it is called.
  fprintf(Out, "/picstr %d string def\n", row_bytes(w, bits));
  block_head(w, h, bits);
  fprintf(Out, "{currentfile picstr %s pop}\n", read_op());
  fprintf(Out, "image%s", op_end());
  Hex_count = 0;
  for (int y = 0; y < h; y++) {
    src(Grey, y, 0);
    maprow(Grey, w);
    if (putpsrow(Grey, w, bits)) return 1;
  }
  fputc('\n', Out);
  return 0;
}

// The component strings ("rstr" ...) or the interleaved one of a colour block.
void colour_head(int w, int h, int bits, int planar, const char *const names[], int ncomp) {
  const int n = row_bytes(w, bits);
  // Planar 1 sends the components interleaved through one string and one procedure; any other
  // value gives each component its own.
  if (planar == 1) {
    fprintf(Out, "/istr %d string def\n", ncomp * n);
  } else {
    for (int c = 0; c < ncomp; c++) fprintf(Out, "/%s %d string def\n", names[c], n);
  }
  block_head(w, h, bits);
  if (planar == 1) {
    fprintf(Out, "{currentfile istr %s pop}\n", read_op());
  } else {
    for (int c = 0; c < ncomp; c++) fprintf(Out, "{currentfile %s %s pop}\n", names[c], read_op());
  }
  // true tells colorimage that every component has its own data procedure, false that a single one
  // delivers them all.
  fprintf(Out, "%s %d\n", planar == 1 ? "false" : "true", ncomp);
  fprintf(Out, "colorimage%s", op_end());
  Hex_count = 0;
}

int putpsrgb(int w, int h, int bits, int planar, Row_source src) {
  static const char *const names[] = {"rstr", "gstr", "bstr"};
  colour_head(w, h, bits, planar, names, 3);
  for (int y = 0; y < h; y++) {
    // The comma operators fix the order, which psrgbrow needs: channel 0 unpacks the row that 1
    // and 2 then copy.
    src(Red, y, 0), src(Green, y, 1), src(Blue, y, 2);
    maprow(Red, w), maprow(Green, w), maprow(Blue, w);
    if (planar == 1) {
      interleave3(Red, Green, Blue, Interleaved3, w);
      if (putpsrow(Interleaved3, 3 * w, bits)) return 1;
    } else {
      // One full row of each component in turn, in the same order as the procedures colour_head
      // wrote.
      for (const uint16_t *row : {Red, Green, Blue})
        if (putpsrow(row, w, bits)) return 1;
    }
  }
  fputc('\n', Out);
  return 0;
}

int putpscmyk(int w, int h, int bits, int planar, Row_source src) {
  static const char *const names[] = {"cstr", "mstr", "ystr", "kstr"};
  colour_head(w, h, bits, planar, names, 4);
  for (int y = 0; y < h; y++) {
    src(Red, y, 0), src(Green, y, 1), src(Blue, y, 2);
    // The transfer table is handed to the conversion, so the rows do not go through maprow here as
    // they do for RGB.
    vrgb_to_cmyk(Red, Green, Blue, Cyan, Magenta, Yellow, Black, Transtab, w);
    if (planar == 1) {
      interleave4(Cyan, Magenta, Yellow, Black, Interleaved4, w);
      if (putpsrow(Interleaved4, 4 * w, bits)) return 1;
    } else {
      for (const uint16_t *row : {Cyan, Magenta, Yellow, Black})
        if (putpsrow(row, w, bits)) return 1;
    }
  }
  fputc('\n', Out);
  return 0;
}

// Gives interpreters without colorimage a substitute: it drops the component count and the flag,
// then draws through image. bwproc turns each three bytes into one by adding them and dividing by
// 3, so 30 60 90 becomes 60; the weights of rgbrowtobw are not used.
void putbwproc() {
  static const char *const lines[] = {
      "/bwproc {\n",
      "    rgbproc\n",
      "    dup length 3 idiv string 0 3 0\n",
      "    5 -1 roll {\n",
      "    add 2 1 roll 1 sub dup 0 eq\n",
      "    { pop 3 idiv 3 -1 roll dup 4 -1 roll dup\n",
      "      3 1 roll 5 -1 roll put 1 add 3 0 }\n",
      "    { 2 1 roll } ifelse\n",
      "    } forall\n",
      "    pop pop pop\n",
      "} def\n",
      "systemdict /colorimage known not {\n",
      "    /colorimage {\n",
      "      pop\n",
      "      pop\n",
      "      /rgbproc exch def\n",
      "      { bwproc } image\n",
      "    } def\n",
      "} if\n"};
  for (const char *l : lines) fputs(l, Out);
}

// The title inside a PostScript string: parentheses and backslashes
// escaped, so that any file name leaves the string balanced.
void put_ps_string_text(const char *text) {
  // A title such as a(1).ps is written as a\(1\).ps.
  for (const char *c = text; *c; c++) {
    if (*c == '(' || *c == ')' || *c == '\\') putc('\\', Out);
    putc(*c, Out);
  }
}

// The grey proxy image of at most 50 pixels on its longer side.
int putpsinclude(const Ps_image_layout_rec *l) {
  int pw, ph;
  // The longer side becomes 50 and the other follows in proportion: 800 x 400 gives 50 x 25. For
  // 5000 x 60 the division yields 0, which is raised to 1 below.
  if (Height < Width) {
    pw = 50, ph = 50 * Height / Width;
  } else {
    pw = 50 * Width / Height, ph = 50;
  }
  if (pw < 1) pw = 1;
  if (ph < 1) ph = 1;
  Proxy_zoom = newzoom(zoom_source, Width, Height, pw, ph, ZOOM_POINT, 1.0f);
  if (!Proxy_zoom) {
    fputs("E>putpsinclude: no memory for the proxy image.\n", stderr);
    return 1;
  }
  fputs("( QuivaneImageIncludeBegin ", Out);
  put_ps_string_text(l->title);
  fputs(" ) pop\n", Out);
  // The proxy is grey whatever colour model the layout names.
  int result = putpsbw(pw, ph, l->bits, pszoomrow);
  if (result == 0) {
    fputs("( QuivaneImageIncludeEnd ", Out);
    put_ps_string_text(l->title);
    fputs(" ) pop\n", Out);
    // Closes the gsave from putpsimage, which returns straight after this function.
    fputs("grestore\n", Out);
  }
  // Reached after a failed write as well, so the zoom record is released either way.
  freezoom(Proxy_zoom);
  Proxy_zoom = nullptr;
  return result;
}

// x + 0.499 truncated toward zero.
int r(float x) { return (int)(x + 0.499f); }

}  // namespace

// Bends x by a and then raises it to gamma; the bend keeps 0 and 1 fixed. With a 0.5, c is 1.5 and
// x 0.5 becomes 1 - (1 / 1.25 - 0.5) / 1.5 = 0.8.
float transcurve(float a, float gamma, float x) {
  if (x < 0.00001f) return 0.0f;
  // With a at 1, c would be 0 and the division below would fail; the bend is then the identity, so
  // it is skipped.
  if (a < 0.99999f || a > 1.00001f) {
    const float c = 1.0f / a - a;
    x = 1.0f - (1.0f / (c * x + a) - a) / c;
  }
  return std::pow(x, gamma);
}

int putpsimage(FILE *fp, const Ps_image_layout_rec *l, int width, int height,
               const uint32_t *pixels) {
  // The width is bounded because the static rows hold MAXIMAGEWIDTH samples; the height needs no
  // upper limit, since rows are written one at a time.
  if (width < 1 || width > MAXIMAGEWIDTH || height < 1 || !pixels) {
    fprintf(stderr, "E>putpsimage: image size %d x %d out of range.\n", width, height);
    return 1;
  }
  Out = fp;
  Width = width, Height = height, Pixels = pixels;
  maketranstab(1.0f, 1.0f);
  const float W = (float)width, H = (float)height;
  const float A = l->printable_w, B = l->printable_h, mx = l->margin_x, my = l->margin_y;
  // A resolution of zero or less means none was given, and the picture is then fitted to the
  // printable area.
  const float xres = l->xres / l->res_unit, yres = l->yres / l->res_unit;
  const float aspect = xres > 0.0f ? (H / yres) / (W / xres) : H / W;
  float s;
  // In portrait a picture flatter than the page is limited by its width. In an area of 540 x 720 a
  // picture of 1000 x 500 has aspect 0.5 against 1.33, so s is 540 / 1000 = 0.54.
  if (!l->landscape)
    s = aspect < B / A ? A / W : B / H;
  else
    s = aspect < B / A ? B / W : A / H;
  // A given resolution fixes the size in points instead: 144 pixels an inch makes each pixel 72 /
  // 144 = 0.5 points.
  float sx = xres > 0.0f ? 72.0f / xres : s, sy = xres > 0.0f ? 72.0f / yres : s;
  sx *= l->scale, sy *= l->scale;
  int llx, lly, urx, ury;
  float sxa, sya;
  if (!l->landscape) {
    llx = r(mx);
    urx = r(llx + sx * W);
    // The portrait box hangs from the top of the printable area. With margins of 36, scale 1 and
    // the 1000 x 500 picture in 540 x 720, it runs from 36 486 to 576 756.
    ury = r(my + B);
    lly = r(ury - sy * H);
    // The scale is worked out again from the rounded box, so the image is as large as the bounding
    // box says.
    sxa = (urx - llx) / W;
    sya = (ury - lly) / H;
  } else {
    llx = r(my);
    lly = r(mx);
    urx = r(llx + sx * H);
    ury = r(lly + sy * W);
    sxa = (urx - llx) / H;
    sya = (ury - lly) / W;
  }
  fputs(l->eps == 1 ? "%!PS-Adobe-3.0 EPSF-3.0\n" : "%!PS-Adobe-3.0\n", Out);
  fprintf(Out, "%%%%BoundingBox: %d %d %d %d\n", llx, lly, urx, ury);
  const time_t now = time(nullptr);
  // ctime ends its text with a newline, so the format has none.
  fprintf(Out, "%%%%CreationDate: %s", ctime(&now));
  fprintf(Out, "%%%%Orientation: %s\n", l->landscape ? "Landscape" : "Portrait");
  fputs("%%Creator: Quivane\n", Out);
  fprintf(Out, "%%%%Title: %s\n", l->title);
  fputs("%%For: \n", Out);
  fputs("%%EndComments\n", Out);
  fputs("gsave\n", Out);
  if (!l->landscape) {
    fprintf(Out, "%f %f translate\n", mx, my + B);
  } else {
    fprintf(Out, "%f %f translate\n", mx, my);
    fputs("90 rotate\n", Out);
  }
  // The image is drawn in a unit square, so the scale carries its full size; the minus makes y run
  // down from the portrait origin at the top.
  fprintf(Out, "%f %f scale\n", W * sxa, -H * sya);
  // A proxy ends here, without the showpage and end mark of a full page.
  if (l->proxy) return putpsinclude(l);
  // Must come before the image data, because a colour block calls colorimage.
  putbwproc();
  int result = 0;
  switch (l->color_model) {
    case 1: result = putpsbw(width, height, l->bits, psbwrow); break;
    case 2: result = putpsrgb(width, height, l->bits, l->planar, psrgbrow); break;
    case 3: result = putpscmyk(width, height, l->bits, l->planar, psrgbrow); break;
    // An unknown colour model draws nothing, yet the page is still completed and counts as
    // success.
    default: break;
  }
  if (result) return 1;
  fputs("grestore\n", Out);
  fputs("showpage\n", Out);
  fputs("%%EOF\n", Out);
  return 0;
}

int glsaveps(int color, int landscape, int eps, int width, int height, const char *file,
             const uint32_t *pixels) {
  Whole_file w;
  FILE *fp = whole_file_open(&w, file) == 0 ? whole_file_stream(&w) : nullptr;
  if (!fp) {
    fprintf(stderr, "E>glsaveps: opening PS image file `%s'.\n", file);
    return 1;
  }
  if (eps != 0 && eps != 1) {
    fprintf(stderr, "E>glsaveps: eps(%d) != {0,1}\n", eps);
    return 1;  // the temporary file goes with w: nothing changes
  }
  // Written as a negated test so that a NaN is refused too; 0 is refused, 1 accepted.
  if (!(Pagesf > 0.0f && Pagesf <= 1.0f)) {
    fprintf(stderr, "E>glsaveps: range of pagesf(%f) !in [0.,1].\n", Pagesf);
    return 1;
  }
  Ps_image_layout_rec l;
  // A negative resolution makes putpsimage fit the picture to the page.
  l.xres = l.yres = -1.0f;
  l.res_unit = 1.0f;
  // With the margins of 36 on both sides this makes a page of 612 x 792 points.
  l.printable_w = 540.0f, l.printable_h = 720.0f;
  l.margin_x = l.margin_y = 36.0f;
  l.scale = Pagesf;
  l.bits = 8;
  l.eps = eps;
  l.color_model = color ? 2 : 1;
  // Colour goes out as separate rows of red, green and blue; the grey writer does not look at
  // planar.
  l.planar = color ? 3 : 1;
  l.proxy = 0;
  l.landscape = landscape ? 1 : 0;
  l.title = file;
  if (putpsimage(fp, &l, width, height, pixels) != 0) return 1;
  // The writers ignore the results of their print calls, so a failed write shows up only in the
  // stream's error flag. It must be tested before the commit, which would otherwise put a damaged
  // file in place.
  if (ferror(fp) || whole_file_commit(&w) != 0) {
    fprintf(stderr, "E>glsaveps: writing PS image file `%s'.\n", file);
    return 1;
  }
  return 0;
}
