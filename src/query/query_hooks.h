// What the query folder does in the cascades of base/hooks.h and the
// calls the parts and variables folders lend; src/app installs it at
// start-up.
#pragma once

// A deleted part takes its queries along (or leaves them with their other
// parts), an executed dependency list computes its queries again, and a
// reset empties the query and plotter lists and restores their defaults;
// the flipbook hands each page's recorded plotter drawing in and out.
void query_install_hooks();
