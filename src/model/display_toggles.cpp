// Display switches owned by the engine, and the server thread count (see
// display_toggles.h).  The engine (render/display_toggles.cpp) changes the
// switches; the thread count goes to the servers from here.
#include "model/display_toggles.h"

#include "base/ccp.h"
#include "base/defaults.h"
#include "client/cases.h"
#include "client/conect.h"
#include "model/viewports.h"

int Lighting_two_lights = 1;
int Server_thread_count = 1;
int Hidden_line_rebuild_mark = 0;
static const Global_defaults Reset_values(DEFAULTS_AT_RESET, Lighting_two_lights,
                                          Hidden_line_rebuild_mark);
static const Global_defaults Start_values(DEFAULTS_AT_START, Server_thread_count);

void (*View_menu_windep)() = nullptr;
int (*Main_viewtggls_windep)() = nullptr;
int (*Main_tooltggls_windep)() = nullptr;
void (*View_hline_prompt_windep)() = nullptr;

#define MAX_SERVER_THREADS 32

int floating_z_toggle(int *value, int mode) {
  if (mode == 0) *value = Floating_z_planes;
  else if (mode == 1) Floating_z_planes = *value;
  return 0;
}

// "set_threads" (11 bytes) then the count as one int, to every active
// case's server; no reply.
int number_threads_for_server(int *value, int mode) {
  if (mode == 0) {
    *value = Server_thread_count;
  } else if (mode == 1) {
    if (*value < 1 || *value > MAX_SERVER_THREADS) return MAX_SERVER_THREADS;
    Server_thread_count = *value;
    for (int c = 0; c < MAX_CASES; c++) {
      if (!Case_info[c].active || Online[c + 1] != 1) continue;
      ccsstr(Isockt[c], "set_threads", 11);
      ccsint(Isockt[c], Server_thread_count);
    }
  } else if (mode == 2) {
    Server_thread_count = *value;
  }
  return 0;
}
