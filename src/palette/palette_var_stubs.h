// Palette operations the variables subsystem calls when variables are
// unloaded, answered as if no palette existed until the palettes have them.
#pragma once

// Unlinks and frees the palette of (key, component) (the four of a vector
// key); -1 when there is none.
int delete_palette(int key, int component);
