// The redraw passes of the anim folder: the flipbook's step of a redraw and its pixel pages, which
// take the place of the scene.
#pragma once

// Fills the anim folder's slots of the redraw pass list (render/redraw_passes.h).
void anim_install_redraw();
