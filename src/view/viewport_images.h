// The saved picture of the graphics window that modes drawing feedback over
// an unchanged scene (6-D cursor, viewport moves, viewport-editing mode)
// paint back instead of redrawing every viewport.  Each buffer is allocated
// once, zero-filled, at the screen's size, so that any window fits.
#pragma once

extern unsigned char *Parray;         // RGBA bytes, bottom row first; left eye in windowed stereo
extern unsigned char *Parray_stereo;  // the right eye's, only in windowed stereo
extern long Parray_size;              // bytes of Parray, 0 until allocated
extern long Parray_stereo_size;       // bytes of Parray_stereo, 0 until allocated

// Allocates Parray on first use, and Parray_stereo on first use in windowed
// stereo.  A failed allocation is reported once and leaves the buffer null.
void check_size_parray();
// Reads the window into the buffers: back 1 the back buffer(s), holding a
// frame drawn and not yet shown; back 0 the front buffer(s), the frame shown.
void read_window_image(int back);
// Reads the shown window (front buffers) into the buffers.
void read_6dinput_window_image();
// Paints the saved picture into the back buffer(s); while a buffer is
// missing the scene is redrawn there instead.
void write_6dinput_window_image();
// Shows the frame drawn in the back buffer and leaves the same picture
// there.  A swap leaves the back buffer undefined, and a later redraw of
// some viewports alone draws over it, so with one display the frame is read
// as shown after the swap and painted back: the viewports not redrawn keep
// their pictures.  Done while several viewports are in use, or always.
void swap_keeping_frame(void (*swap)(), bool always = false);
// Repaints the picture saved for viewport-editing mode; with two displays
// the scene is redrawn with the saved viewport locations.
void restore_viewport_mode_image();

// The scene picture: with several viewports in one window, the frame as the
// viewports left it, before the legends, annotations and plotters are drawn
// over it.  A redraw of some viewports alone paints it back first, draws
// them over it and keeps it again, then draws what goes over the scene:
// drawn over the shown frame instead, where they already stand, their
// smoothed edges would build up with each such redraw.  Kept only with one
// display, out of stereo (scene_picture_wanted), and where the GL can copy
// the window's samples (3.0).
bool scene_picture_wanted();
// Whether a scene picture could be kept here (wanted, the GL ready and able
// to copy samples, the window's size known).
bool scene_picture_possible();
// Keeps the back buffer as the scene picture (forgets it when not wanted or
// not possible).
void keep_scene_picture();
void forget_scene_picture();
// Whether a scene picture of the window's present size is kept.
bool scene_picture_kept();
// Paints the kept scene picture into the back buffer; false when none is kept.
bool paint_scene_picture();
