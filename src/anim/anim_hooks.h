// What the anim folder does in the cascades of base/hooks.h; src/app
// installs it at start-up.
#pragma once

// A reset gives the keyframe-animation settings, the time sets, the
// solution time and the flipbook settings their defaults and frees the
// flipbook's pages; a removed case's time sets go with it; a new
// solution-time range resets the sample count of new queries; a deleted part
// leaves the keyframes' surface lists and takes its flipbook surfaces with it,
// and clip motions reach the keyframe recorder with the interactive clip's part;
// a context file writes its companion keyframe file through this folder.
void anim_install_hooks();
