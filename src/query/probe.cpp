// Interactive probe settings (see probe.h): nothing to keep until the probe exists.
#include "query/probe.h"

void iq_attributes(float *, int) {}
void iq_get_values() {}

void display_iq_values() {}

