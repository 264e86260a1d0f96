#include "model_case.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "anim/timeset.h"
#include "base/bkup_section.h"
#include "base/ccp.h"
#include "client/cases.h"
#include "client/conect.h"
#include "flow/emitters.h"
#include "model/annotation.h"
#include "model/display_toggles.h"
#include "model/frames.h"
#include "model/palette.h"
#include "model/viewports.h"
#include "model/time_steps.h"
#include "state/backup.h"
#include "parts/read.h"
#include "query/plotter.h"
#include "render/disobj.h"
#include "test_frame.h"
#include "harness.h"
#include "test_parts.h"
#include "view/recentre.h"

namespace qtest {

static std::vector<std::string> data_args(const std::string &data, const std::string &result) {
  std::vector<std::string> a = {"-data", data};
  if (!result.empty()) a.insert(a.end(), {"-result", result});
  return a;
}

// The switches the View menu and the annotation and plotter toggles turn, as
// a new client has them: read from the globals before any test runs.
namespace {
struct View_switch {
  int *global;
  int start;
};
std::vector<View_switch> &view_switches() {
  static std::vector<View_switch> kept = [] {
    std::vector<View_switch> v;
    for (int *g : {&Solidt, &Hlinet, &Person, &Software_light, &Plane_clipp_toggle, &Box_mode,
                   &Box_mode_toggle, &Box_mode_always, &Box_mode_always_toggle, &Axiso1, &Axiso2,
                   &Axiso3, &Labele, &Labnod, &Legenf, &Txttog, &Auto_legend_replace, &Plttog})
      v.push_back({g, *g});
    return v;
  }();
  return kept;
}
const bool View_switches_kept = !view_switches().empty();
}  // namespace

void as_a_new_client() {
  for (const View_switch &s : view_switches()) *s.global = s.start;
  // The View menu and the main window's toggles show them again.
  if (View_menu_windep) View_menu_windep();
  if (Main_viewtggls_windep) Main_viewtggls_windep();
  // No emitters, and their entities' ids from 1.
  while (First_emitter_group) delete_emitter(First_emitter_group->id);
  Emitter_entity_counter = Emitter_detail_entity_counter = 1;
}

ModelCase::ModelCase(const std::string &data_file, const std::string &result_file)
    : servers_(data_args(data_file, result_file)) {
  setenv("TMPDIR", servers_.tmp_dir().c_str(), 1);
  // What an earlier test of the process switched or made, gone: each model
  // test meets the view and the emitters a new client has.
  as_a_new_client();
  clear_parts();
  case_table_as_started();
  // Frame 0 alone, as in a new run: a frame an earlier test made or
  // selected would be the frame the reports and views of this one use.
  fresh_frames();
  Case_viewport_visibility_set = 0;  // every case seen in every viewport
  Connect_timeout = qtest::server_start_wait_s();
  // Slot 1 starts the case's server; slot 0, which a later case command
  // (a replace, a new case) starts its server from, is set the same way
  // rather than left as an earlier test typed it.
  for (int slot : {0, 1}) {
    Con_mode[slot] = 0;
    snprintf(Con_mach[slot], CON_TEXT, "localhost");
    snprintf(Con_exec[slot], CON_TEXT, "%s/quivane7.server", servers_.bin_dir().c_str());
    Con_work[slot][0] = Con_loginid[slot][0] = '\0';
  }
  Case_num = 0;
  if (conrout(1) != 1) return;
  Online[1] = 1;
  create_all_parts();
  std::vector<int> numbers;
  for (int i = 0; i < Num_p_loaded; i++) numbers.push_back(parts[i]->number);
  load_many_parts(numbers.data(), (int)numbers.size());
  // Every viewport's view fitted to the model, as the part loader's build
  // does, rather than the view an earlier model of the process left.
  center();
  ok_ = Num_p_loaded > 0;
}

ModelCase::~ModelCase() {
  if (Online[1]) quit_server(0);
  Online[1] = 0;
  clear_parts();
  ccp_set_broken_hook(nullptr);  // installed by the connection code
  qtest::restore_tmpdir();
}

int ModelCase::largest_part() const {
  int best = -1;
  for (int i = 0; i < Num_p_loaded; i++)
    if (best < 0 || parts[i]->element_count > parts[best]->element_count) best = i;
  return best;
}

void forget_time_line() {
  timeset_bkup(nullptr, BKUP_RESET);
  free(Time_steps);
  Time_steps = nullptr;
  Time_tot_steps = 0;
  Current_time = 0.0f;
}

}  // namespace qtest
