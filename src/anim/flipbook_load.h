// Generating flipbook pages from the current scene by the create block of
// the flipbook settings: one page per transient time step or time value,
// per mode-shape phase, per create-data value or per linear load factor,
// each captured as the display objects of all parts or as a pixel read-back
// of the main graphics window.
#pragma once

#define FLIPBOOK_LOW_MEMORY_BYTES 10000000L  // free memory below which the load warns

// Adds pages by the create block and leaves the run block's show range at
// the first and last page.  Values that are already loaded make no page.  A
// load that cannot start (a page count below 2 for mode shapes or linear
// load, an increment not above 0) says why, sets Command_proc_err and
// changes nothing.
void flipbook_load();
// Tells every connected case's server that an animation starts (on 1,
// "front animate on") or has ended (0, "front animate off"); no reply.
void front_animate_servers(int on);
// Makes one page of the current scene and inserts it; 1, or -1 when it
// could not be allocated.
int capture_flipbook_page(float time_value, float step_value);
// -1 when the free memory the system reports is below bytes, else 1.
int check_free_swap(long bytes);
// The free memory counted by check_free_swap, in bytes (available memory
// plus free swap), from the system's memory report text; -1 when the text
// holds neither.
long flipbook_free_bytes(const char *meminfo);
// The simulation time of a (fractional) step value on the overall time line:
// linear between neighbouring steps when the fraction is above 0.005, the
// lower step's time otherwise; steps are held to the time line.
float flipbook_step_time(float step);

// The messages of a load that cannot start.
extern const char *const Flipbook_too_few_pages;
extern const char *const Flipbook_bad_increment;
extern const char *const Flipbook_low_memory;
