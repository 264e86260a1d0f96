// Whether a part is being made interactively (an isosurface, clip or trace
// following a tool as it moves).  Cases cannot be added or removed while one
// runs, so the case table reads these too.
#pragma once

extern int Do_realtime_iso;    // nonzero while an isosurface is in interactive mode
extern int Do_realtime_iso_mode;  // above 1: automatic modes, redrawn in every idle cycle
extern int Do_realtime_clips;  // -1 while no interactive clip runs
extern int Realtime_traces;    // 0 while no interactive traces run

// Nonzero while any of them runs.
int interactive_creation_running();

// What ends each of them: the isosurface and clip folders and the flow
// folder install theirs; null entries do nothing.
struct Realtime_end_hooks {
  void (*isos)();
  void (*clips)();
  void (*traces)();
};
extern Realtime_end_hooks Realtime_end;
// Ends every interactive isosurface, the interactive clip and the
// interactive traces that run, in that order.
void end_interactive_creation();

// What puts the interactive clip's place and the interactive isosurfaces'
// values into the servers' parts (the client's parts keep their stored
// attributes): the isosurface and clip folders install theirs.
struct Realtime_current_hooks {
  void (*clips)();
  void (*isos)();
};
extern Realtime_current_hooks Realtime_current;
// Before a variable is loaded: the servers' clip and isosurface parts are
// made to hold what an interactive clip or isosurface shows, so the values
// loaded for them, and their geometry loaded again, are those shown.
void fix_interactive_creation();

// An interactive clip that follows the line tool (Do_realtime_clips 0) or
// the plane tool (1) takes the tool's new place after a pick set the tool
// (three tool points, the line's first end repeated as the third): the
// clip folder installs it; null while no clip follows a tool.
extern void (*Realtime_clip_tool_moved)(const float p1[3], const float p2[3], const float p3[3]);

// A finished drag or transformation step moved the line (tool 0) or the
// plane (tool 1) that the interactive clip follows: the tool's points when
// the step began and now (the line's two ends in rows 0 and 1, the plane's
// four corners), and for the plane the move as modify_plane_coordinates
// replays it (its kind and three amounts, from the step's start).  The
// flipbook's capture of dragged surfaces installs it; null does nothing.
extern void (*Realtime_clip_move_captured)(int tool, const float start[4][3],
                                           const float now[4][3], int kind,
                                           const float amounts[3]);

// What a drag of a tool does to the interactive clip and traces that
// follow it; the clip and flow folders install them, null entries do
// nothing.  clip_follow: a drag step (the clip part hidden, the tool's
// position taken); clip_release: the end of the drag; traces_hide: a drag
// step of the tool the traces follow; traces_release: its end.
struct Realtime_follow_hooks {
  void (*clip_follow)();
  void (*clip_release)();
  void (*traces_hide)();
  void (*traces_release)();
};
extern Realtime_follow_hooks Realtime_follow;
