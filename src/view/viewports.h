// The operations on the viewport table (model/viewports.h) that keep its
// invariants, fit and set up the views, and the graphics-window side of the
// viewports.
#pragma once

#include "model/viewports.h"
#include "view/view_matrix.h"

// Mode 0 reads the name and vector (viewport -1: the defaults, empty name);
// mode 1 sets them with the table's rules; redraw 1 redraws all viewports
// when the change is visible.  Viewports -1..15; other modes nothing.
void viewport_attributes(int viewport, float attributes[VIEWPORT_ATTRS],
                         char name[VIEWPORT_NAME_TEXT], int redraw, int mode);
// The lowest free slot comes into use on top, selected alone and current:
// 1, or -1 when all sixteen are in use.
int make_new_viewport();
// Deletes every selected viewport except viewport 0.
void remove_viewport();
// Layouts 0 "one", 1 "two_vertical", 2 "two_horizontal", 3 "four_equal",
// 4 "four_withthreeleft", 5 "four_withthreebottom": 1, or -1 for any other
// code (nothing changes).
int standard_viewport_layout(int layout);
// Fits the view of Viewport_current to the parts it shows.
void initialize_one_viewport();
// Re-fits every selected viewport, then redraws.
void initialize_viewports();
// GL viewport, projection and (with_modelview 1) model-view of
// Viewport_current on display Dpy_current; leaves matrix mode model-view.
// Pixel sizes are at least 1.
void fix_up_viewport(int with_modelview);
// The same for another display's main window, made current first.
void copy_transforms_from_root_window(int display);
// Redraws the part visibility pickers (4, 10, 14) and the viewport
// choosers (5, 18), and marks the overlap mask stale.
void viewport_pickers_refresh();
// Recomputes the pixel rectangle of all sixteen records.
void viewport_all_resize();
// Pixel rectangle of one record from display 0's bounds.
void viewport_pixel_rectangle(int viewport);
// A copy of the record with its pixel rectangle on the graphics window the
// pointer acts in (display Dpy_input): the frame pointer positions are read in.
Viewport_rec viewport_on_input_display(int viewport);
// Half the width and the height, in model units at distance from the eye,
// of what viewport shows in display dpy's graphics window with the
// perspective angle (degrees), as its projection is set up there: the one
// measure of the view that a pointer move in that window is turned into a
// move in the model with.
void viewport_view_halves(int dpy, int viewport, float distance, float angle, float *half_w,
                          float *half_h);

// ---- selection ------------------------------------------------------------------
// Mode 0 lists the selected viewports in ascending number; mode 1 selects
// exactly the first *count of list, makes the lowest-numbered selected one
// current (unchanged when none is) and redraws the choosers and the z-clip
// window.
void current_selected_viewports(int *count, int list[MAX_VIEWPORTS], int mode);

// ---- neighbours not built yet ------------------------------------------------------
// Mode 1 computes the overlap list of the viewport: the visible viewports
// above it in the stacking order that meet it, or meet one that does, and so
// on; mode 0 copies the list out (Num_viewports_overlapping entries).
void viewport_overlap(int viewport, int (*list)[MAX_VIEWPORTS], int mode);

// ---- graphics-window side of the viewports -------------------------------
// The redraw request: a complete new frame on every display, drawn and
// shown (see viewport_redraw.h); nothing while a command file plays with
// deferred refresh.
void viewports_display_all();
// The same for a frame that the next redraw replaces at once (the empty
// scene drawn after a geometry read): the frame shown is not copied back
// into the back buffer unless a later redraw of the current viewport alone
// needs the others there (more than one viewport).
void viewports_display_replaced();
// After a swap, makes the back buffer(s) hold the frame now shown.
void copy_to_backbuffer();
// Modal loop of viewport mode; argument ignored.
void viewport_move_manage(int unused);
// The part visibility pickers, window codes 4 (part dialog), 10 (quick-edit
// part panel) and 14 (case dialog): the layout with every visible viewport
// outlined green when its bit is set in the mask shown (the working mask,
// or the current case's for 14), red otherwise; a press toggles the
// top-most viewport under the pointer and applies the mask.  Nothing while
// the picker's window does not exist.
void draw_part_viewport_vis_gl(int code);
void manage_part_viewport_vis_gl(int code);
// Draws the layout in miniature in viewport chooser code (5 or 18):
// selected outlined green, the others white, links marked in chooser 5.
void draw_selected_viewport_chooser_gl(int code);
void draw_background_editor();
// Colour chooser coupling of the background editor (RGB 0..1); nothing
// while the background editor's area does not exist.
void set_current_background_color(float r, float g, float b);
void viewp_bgcolortext_chng(float r, float g, float b);
void draw_zclipp_area_gl();
void draw_atfrom_gl();
// Draws the screen of viewport-editing mode: the saved picture when that
// mode was drawn last, else all viewports with outlines and tabs, saved.
void display_viewport_mode();
// Re-reads the selection into the "viewport:" working list, records it when
// it changed, and refreshes the viewport dialogs.
void viewp_icons_refresh();
// Draws the background of Viewport_current (see viewport_background.h).
void erase_screen();

// ---- drawing services of the redraw ------------------------------------------
// Declared here for the renderer; described with their modules:
// viewport_select.h, viewport_redraw.h, viewport_background.h, observer.h.
int viewport_stack_location(int viewport);
void viewport_create_stencil_buffer();
void get_b_color(float height, float *r, float *g, float *b);
void draw_viewport_outline();
void adjust_floating_z_planes();
