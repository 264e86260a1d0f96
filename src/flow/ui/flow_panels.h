// Builders of the quick-interaction panels of particle traces, vector arrows
// and tensor glyphs, as the feature table calls them (trace_panel,
// vctarrow_panel and tensor_panel define them).
#pragma once

#include <X11/Intrinsic.h>

int intrtrace_geninit_sect(Widget parent, int count, int *internal, int *numbers);
int intrvctarrow_geninit_sect(Widget parent, int count, int *internal, int *numbers);
int intrtensor_geninit_sect(Widget parent, int count, int *internal, int *numbers);
