// The Transformation Editor opened on the in-process main window as the
// Edit menu opens it: viewport 0 selected alone, rotating in the global
// mode.
#pragma once

namespace qtest {

// True when the main window is up and the editor managed.
bool open_transformation_editor();
// Chooses the editor's mode as a click on its "Editor Function" toggle
// labelled label does; false when no toggle has that label.
bool choose_transformation_mode(const char *label);
// The notice that entering frame mode brings up ("Frame Mode Notification")
// answered as a person answers it: once it shows, its Okay button clicked
// with the real pointer, and back once it has gone.  appear_ms is how long
// it may take to come up.  True when no notice came or it was answered.
bool answer_frame_notice(int appear_ms = 0);

}  // namespace qtest
