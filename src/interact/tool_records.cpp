// Tool drawers (see tool_records.h): no tool is drawn yet.
#include "interact/tool_records.h"

void tracur() {}
void tralin() {}
void trapln() {}
void tracylinder() {}
void tracone() {}
void trasphere() {}
void trarevtool() {}
