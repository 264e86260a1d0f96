// A clean annotation state for the annotation command and editor tests:
// empty stores and working lists, the start defaults, the four palettes of
// a vector variable "velocity" (palette id 4) and a scalar "pressure"
// (palette id 6), and what standard error (the console's error box)
// received while a piece of a test ran.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "client/command_dlog.h"
#include "model/annotation.h"
#include "model/palette.h"
#include "model/tools.h"
#include "palette/annot_cmds.h"
#include "palette/annot_logo.h"
#include "palette/annotate.h"
#include "test_variables.h"

namespace annottest {

enum { VELOCITY_KEY = 4, PRESSURE_KEY = 6 };

class AnnotTest : public testing::Test {
 protected:
  void SetUp() override {
    saved_text_ = Annot_text_default;
    saved_line_ = Annot_line_default;
    memcpy(saved_logo_, Annot_logo_default, sizeof saved_logo_);
    saved_legend_ = Legend_defaults;
    memcpy(saved_format_, Legend_default_format, sizeof saved_format_);
    saved_calls_ = Annot_calls;
    saved_windep_ = Annot_windep;
    saved_legenf_ = Legenf;
    saved_mode_ = Current_mode;
    Annot_calls.read_logo = read_xpm_file;
    Annot_calls.expand = nullptr;
    Annot_windep = Annot_windep_hooks{};
    Current_mode = 0;
    clean();
    Variable_rec v{};
    snprintf(v.name, sizeof v.name, "%s", "velocity");
    v.type = 1;
    v.active = 1;
    v.palette_id = VELOCITY_KEY;
    vars_.add(v);
    snprintf(v.name, sizeof v.name, "%s", "pressure");
    v.type = 0;
    v.palette_id = PRESSURE_KEY;
    vars_.add(v);
    for (int c = 0; c < 4; c++) new_palette(VELOCITY_KEY, c, "velocity");
    for (Palette_rec *p = Colorpal; p; p = p->next) p->var_type = PAL_VAR_VECTOR;
    new_palette(PRESSURE_KEY, 0, "pressure");
  }
  void TearDown() override {
    clean();
    Annot_text_default = saved_text_;
    Annot_line_default = saved_line_;
    memcpy(Annot_logo_default, saved_logo_, sizeof saved_logo_);
    Legend_defaults = saved_legend_;
    memcpy(Legend_default_format, saved_format_, sizeof saved_format_);
    Annot_calls = saved_calls_;
    Annot_windep = saved_windep_;
    Legenf = saved_legenf_;
    Current_mode = saved_mode_;
  }
  static void clean() {
    cmd_select_reset();
    cmd_process("legend: select_palette_end");  // leaves a name mode a test left open
    text_line_init();
    remove_all_palettes();
    Annot_wrking_textcnt = Annot_wrking_linecnt = Annot_wrking_logocnt = 0;
    Annot_wrking_lgndcnt = 0;
    Annot_showall_icons = 0;
    Annot_defaultedit_notify = 1;
    Command_proc_err = 0;
  }
  // What went to standard error while fn ran.
  static std::string errors(const std::function<void()> &fn) {
    testing::internal::CaptureStderr();
    fn();
    return testing::internal::GetCapturedStderr();
  }
  // Runs one line; its result and the error text in *err.
  static int line(const std::string &text, std::string *err = nullptr) {
    int r = 0;
    std::string e = errors([&] { r = cmd_process(text.c_str()); });
    if (err) *err = e;
    return r;
  }
  static const Legend_settings_rec &legend(int key, int component) {
    Palette_rec *p = nullptr;
    find_palette(key, component, &p);
    return p ? p->legend : Legend_defaults;
  }
  static std::vector<int> list(int count, const int *ids) { return {ids, ids + count}; }
  static std::vector<int> marked(int kind) {
    int n[4] = {}, t[ANNOT_SLOTS], l[ANNOT_SLOTS], g[ANNOT_SLOTS], lg[1200];
    return_selected_annotate_items(&n[0], &n[1], &n[2], &n[3], t, l, g, lg);
    switch (kind) {
      case ANNOT_TEXT: return {t, t + n[0]};
      case ANNOT_LINE: return {l, l + n[1]};
      case ANNOT_LOGO: return {g, g + n[2]};
      default: return {lg, lg + n[3]};
    }
  }

  qtest::TestVariables vars_;
  Annot_text_rec saved_text_;
  Annot_line_rec saved_line_;
  float saved_logo_[LOGO_ATTRS];
  Legend_settings_rec saved_legend_;
  char saved_format_[PALETTE_FORMAT_LEN];
  Annot_calls_rec saved_calls_;
  Annot_windep_hooks saved_windep_;
  int saved_legenf_, saved_mode_;
};

}  // namespace annottest
