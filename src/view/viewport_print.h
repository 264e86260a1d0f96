// The PostScript or EPS page of the whole viewport layout, made through the
// vector-print library (output/vek.h): every viewport captured as vectors
// (move/draw page) or the window as one image, with the legends, annotation
// and plots on top as vectors.  The same vector page also goes out as
// HP-GL/2 or as a clear-text CGM metafile.
#pragma once

// Prints the page into file: written beside it and renamed onto it only
// when the page came out whole (a failed print leaves no file, or the
// earlier one unchanged).  colour 1 RGB, 0 grey;
// move_draw 1 vectors, 0 the window's picture; cull and subdivide switch
// library options of the vector capture; landscape; encapsulated 1 EPS,
// 0 PostScript; preview adds a preview image.  Every library error is
// printed (">>>>\tVEK error ...") and kept for the page: 0 when the page
// came out without one, 1 when the file cannot be opened or any library
// call of the page failed.
int print_all_viewports(int colour, int move_draw, int cull, int subdivide, int landscape,
                        int encapsulated, int preview, const char *file);
// The move/draw page on the library's HP-GL/2 (18) or CGM (19) device,
// written whole or not at all as above; the annotation's logos, images,
// are left out of an HP-GL/2 page, which has no images.
int print_all_viewports_on(int device, int colour, int cull, int subdivide, int landscape,
                           const char *file);
