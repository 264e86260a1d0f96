/*
 * Holds the flags that tell whether an isosurface, clip or traces are being made interactively,
 * and calls the hooks installed by other modules to end them or bring them up to date.
 */
#include "model/realtime.h"

int Do_realtime_iso = 0;
int Do_realtime_iso_mode = 0;
int Do_realtime_clips = -1;
int Realtime_traces = 0;
void (*Realtime_clip_tool_moved)(const float p1[3], const float p2[3], const float p3[3]) = nullptr;
void (*Realtime_clip_move_captured)(int, const float[4][3], const float[4][3], int,
                                    const float[3]) = nullptr;

int interactive_creation_running() {
  // The clip flag idles at -1 because 0 already means a clip following the line tool.
  return !(Do_realtime_iso == 0 && Do_realtime_clips == -1 && Realtime_traces == 0);
}
Realtime_end_hooks Realtime_end = {nullptr, nullptr, nullptr};

void end_interactive_creation() {
  // Each flag is read just before its own hook, so it reflects what the earlier hooks changed.
  if (Do_realtime_iso != 0 && Realtime_end.isos) Realtime_end.isos();
  if (Do_realtime_clips != -1 && Realtime_end.clips) Realtime_end.clips();
  if (Realtime_traces != 0 && Realtime_end.traces) Realtime_end.traces();
}
Realtime_current_hooks Realtime_current = {nullptr, nullptr};

void fix_interactive_creation() {
  if (Do_realtime_clips != -1 && Realtime_current.clips) Realtime_current.clips();
  if (Do_realtime_iso != 0 && Realtime_current.isos) Realtime_current.isos();
}
Realtime_follow_hooks Realtime_follow = {nullptr, nullptr, nullptr, nullptr};
