// Line tool placement and archive section (see line_tool.h).  Owns the two
// picked points of an unfinished placement.
#include "interact/line_tool.h"

#include <cerrno>

#include "base/bkup_section.h"
#include "base/bkup_words.h"
#include "base/real_text.h"
#include "client/command_dlog.h"
#include "interact/cursor_tool.h"
#include "model/realtime.h"
#include "model/tools.h"
#include "view/transf_feedback.h"

// Turns two picks into the line tool's ends, and moves a tool's words to and from an archive.
// Picks gather here across calls; only the call completing the pair sets the line. The archive
// half reaches the tool through a callback, so it needs none of this state.
static float Line_picks[2][3];  // points picked so far
static int Line_pick_count = 0;  // 0 or 1

int click_and_set_line() {
  const int set = tool_pick_step(Line_picks, &Line_pick_count, 2, "**Picked Line pt. %d**");
  if (set) {
    float length = 0.0f;
    line_position(Line_picks[0], Line_picks[1], &length, 1);
    if (Do_realtime_clips == 0 && Realtime_clip_tool_moved) {
      // Mode 0 reads the ends back, so the clip follows what the tool now holds.
      float e1[3], e2[3];
      line_position(e1, e2, &length, 0);
      Realtime_clip_tool_moved(e1, e2, e1);
    }
    transf_feedback_init();
    if (Recrdr == 1) {
      char line[160];
      for (int k = 0; k < 2; k++) {
        snprintf(line, sizeof line, "view_transf: line %d %s %s %s", k + 1,
                 real_text(Line_picks[k][0], "%f").c, real_text(Line_picks[k][1], "%f").c,
                 real_text(Line_picks[k][2], "%f").c);
        cmdrec(line);
      }
    }
  }
  if (set || Lineon == 0) tool_show_after_pick(4, &Lineon, "tools: line ON");
  return set;
}

static int words_bkup_failed(FILE *fp, const char *routine) {
  // A short read sets no stream error and may leave errno stale, so EIO gives perror a definite
  // cause; a real stream error keeps its own.
  if (!fp || !ferror(fp)) errno = EIO;
  perror(routine);
  return -1;
}

int tool_words_bkup(FILE *fp, int mode, const char *routine, void (*words)(float *, int), int n,
                    int version) {
  // Other modes succeed before fp is looked at, so it may be null for them.
  if (mode != BKUP_SAVE && mode != BKUP_RESTORE) return 1;
  if (!fp || n > TOOL_BKUP_WORDS) return words_bkup_failed(fp, routine);
  float w[TOOL_BKUP_WORDS];
  if (mode == BKUP_SAVE) {
    words(w, 0);
    if ((version && !bkup_put_float(fp, 10.0f)) || !bkup_put_floats(fp, w, n))
      return words_bkup_failed(fp, routine);
    return 1;
  }
  float stored_version = 0.0f;
  if ((version && !bkup_get_float(fp, &stored_version)) || !bkup_get_floats(fp, w, n))
    return words_bkup_failed(fp, routine);
  words(w, 1);
  return 1;
}

int line_bkup(FILE *fp, int mode) {
  // Ten words plus the default version make 11 floats of 4 bytes, the 44 of LINE_BKUP_BYTES.
  return tool_words_bkup(fp, mode, "line_bkup:", line_tool_words, 10);
}
