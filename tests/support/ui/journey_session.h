// The steps the session roads share (full backup, scenario, window
// positions), each made as a person makes it in the real main window of
// this process with the real pointer and keys (see journey.h), and the
// readers of the files they write.
#pragma once

#include <X11/Intrinsic.h>

#include <string>

#include "screenshot.h"
#include "toplevel_windows.h"

namespace qtest {

// File > Data (Reader) with the Case format, the folder and file typed,
// Okay, then the part loader's Load All and Close: every part of the model
// built.  Adds a fatal failure when a step does not come.
void journey_load_model(const std::string &dir, const std::string &file);

// Every part selected (Edit > Part > Select All) and coloured by variable
// from the Colour quick panel, which activates it.
void journey_colour_all_by(const std::string &variable);

// The modal prompt the next click brings up answered: answer typed into its
// field (when not empty), then its Okay.
void journey_answer_prompt(const std::string &answer = "");

// A distance query of f along the line tool made in the Query panel and
// plotted on a new plotter (Plot... > Assign Query To New...), the plot
// dialog closed again; the model must be loaded.
void journey_line_query_plotted();

// The first plotter's plot area as fractions of the graphics area (from its
// bottom-left), a margin kept off the frame and its labels.
struct Plot_box {
  float x0, y0, x1, y1;
};
Plot_box journey_plot_area();
// Pixels of the curve's colour (the first curve is red) inside the box.
long journey_curve_pixels(const Pixels &p, const Plot_box &b);

// The value of the text line "key value" of text ("" when none).
std::string journey_line_value(const std::string &text, const std::string &key);

// The first viewable top-level window of display titled title, waited
// for on the display's map and configure events for up to timeout_ms; false
// when none came.
bool journey_window_rect(const std::string &display, const std::string &title, Toplevel_rect *r,
                         int timeout_ms = 30000);

}  // namespace qtest
