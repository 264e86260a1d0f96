// What the anim folder does in the cascades of base/hooks.h; src/app
// installs it at start-up.
#pragma once

// A reset gives the keyframe-animation settings their defaults.
void anim_install_hooks();
