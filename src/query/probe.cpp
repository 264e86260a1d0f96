// Interactive probe settings (see probe.h): nothing to keep until the probe exists.
#include "query/probe.h"


void display_iq_values() {}

