// The context-file lines of queries and plotters (see query_context.h).
#include "query/query_context.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "client/command_dlog.h"
#include "model/part_table.h"
#include "parts/part_record.h"
#include "query/plot_cmds.h"
#include "query/plotter.h"
#include "query/query.h"

namespace {

// The creation slots a query of this type and constraint is made from.
std::vector<int> create_slots(int type, int constraint) {
  if (type == QUERY_DISTANCE) {
    std::vector<int> s = {QC_TYPE, QC_VARIABLE, QC_DIST_CONSTRAIN, QC_DISTANCE_IN};
    if (constraint == QUERY_1D_PART) s.push_back(QC_PART_BYNAME);
    // Slots 9 to 14 hold the two end points of the line tool, three coordinates each.
    if (constraint == QUERY_LINE_TOOL)
      for (int k : {(int)QC_FRAME, (int)QC_SAMPLES, 9, 10, 11, 12, 13, 14}) s.push_back(k);
    return s;
  }
  // Any type but QUERY_DISTANCE reaches this point; query_context_record has already skipped
  // QUERY_FROM_FILE.
  std::vector<int> s = {QC_TYPE,          QC_VARIABLE,     QC_TIME_CONSTRAIN, QC_SAMPLE_BY,
                        QC_SAMPLES,       QC_BEGIN_SIMTIME, QC_END_SIMTIME};
  if (constraint == QUERY_AT_NODE) s.push_back(QC_NODE_ID);
  if (constraint == QUERY_AT_IJK)
    for (int k : {(int)QC_IJK, QC_IJK + 1, QC_IJK + 2}) s.push_back(k);
  if (constraint == QUERY_AT_POINT)
    for (int k : {(int)QC_FRAME, 9, 10, 11, 12, 13, 14}) s.push_back(k);
  if (constraint == QUERY_AT_ELEMENT) s.push_back(QC_ELEM_ID);
  return s;
}

void rec(const std::string &line) { cmdrec(line.c_str()); }

// One computed query as its create sequence.
void record_query(int n, const Query_rec *q, int cat) {
  // The extra element keeps the buffer non-empty for a query without parts.
  std::vector<int> parts((size_t)q->num_parts + 1);
  int count = 0;
  return_parts_for_query(n, &count, parts.data());
  // The parts are written as a selection ahead of the query block, because the slots flagged below
  // carry no part list.
  part_rec_selparts(CMD_CAT_PART, 0, nullptr, -1);
  part_rec_selparts(CMD_CAT_PART, count, parts.data(), 0);
  rec("query_ent_var: begin");
  rec(std::string("query_ent_var: description ") + q->description);
  float now[QUERY_CREATE_ATTRIBUTES], saved[QUERY_CREATE_ATTRIBUTES];
  int flags[QUERY_CREATE_ATTRIBUTES] = {};
  // Only now is adjusted below; saved and the query itself keep the stored values.
  for (int s = 0; s < QUERY_CREATE_ATTRIBUTES; s++) now[s] = saved[s] = q->create_attr[s];
  // For example, a distance count of -20 is written as 20 and 0 stays 0, while an over-time count
  // of 0 on a curve of 37 points becomes 37.
  const int type = our_rint(now[QC_TYPE]);
  // A count left to its default is written as the count the curve has.
  if (now[QC_SAMPLES] <= 0)
    now[QC_SAMPLES] = type == QUERY_DISTANCE ? std::fabs(now[QC_SAMPLES]) : (float)q->num_points;
  const int constraint = our_rint(now[type == QUERY_DISTANCE ? QC_DIST_CONSTRAIN : QC_TIME_CONSTRAIN]);
  for (int s : create_slots(type, constraint)) flags[s] = 1;
  // How its marker shows (hidden, its colour, a size of its own) comes
  // back with it.
  for (int s : {(int)QC_MARKER_VISIBLE, (int)QC_MARKER_RGB}) flags[s] = 1;
  // A size of -99 stands for a hidden marker or one sized from the view, so it is left out instead
  // of being recorded as a real size.
  if (now[QC_MARKER_SIZE] > 0) flags[QC_MARKER_SIZE] = 1;
  cmd_setrec_at(saved, now, QUERY_CREATE_ATTRIBUTES, cat, flags, 1);
  rec("query_ent_var: end");
  rec("query_ent_var: query");
}

}  // namespace

// Writes in dependency order: queries, empty plotters, assignments of curves to plotters, then
// plotter attributes. Later steps select by position, so the earlier ones must already have
// created what they name.
void query_context_record() {
  const int qcat = cmd_find_category("query_ent_var:");
  const int ccat = cmd_find_category("curve:");
  const int pcat = cmd_find_category("plot:");
  if (qcat < 0 || ccat < 0 || pcat < 0) return;
  const int nq = how_many_query_entities();
  std::vector<int> replayed((size_t)nq, -1);  // each query's position after the replay
  // Counts recorded queries only: if the second of three came from a file, replayed becomes 0, -1,
  // 1, and later selections use those numbers instead of the current positions.
  int next = 0;
  for (int n = 0; n < nq; n++) {
    const Query_rec *q = query_at(n);
    if (our_rint(q->create_attr[QC_TYPE]) == QUERY_FROM_FILE) {
      fprintf(stderr, "N> The curve '%s' read from a file is not written to the context file.\n",
              q->description);
      continue;
    }
    record_query(n, q, qcat);
    replayed[(size_t)n] = next++;
    plot_rec_selitems(ccat, CURVE_SELECT_BEGIN, CURVE_SELECT_END, 1, &replayed[(size_t)n]);
  }
  // No plotter is skipped here, so the current plotter indices remain valid in the replay, unlike
  // those of the queries.
  const int np = how_many_plotters();
  for (int i = 0; i < np; i++) rec("plot: new_plot");
  for (int n = 0; n < nq; n++) {
    if (replayed[(size_t)n] < 0) continue;
    int plots[QUERY_MAX_PLOTTERS], count = 0;
    return_plotters_assigned_to_query(n, &count, plots);
    plot_rec_selitems(ccat, CURVE_SELECT_BEGIN, CURVE_SELECT_END, 1, &replayed[(size_t)n]);
    plot_rec_selitems(pcat, PLOT_SELECT_BEGIN, PLOT_SELECT_END, count, plots);
    rec("curve: assign rescale");
  }
  // Attributes follow the assign rescale lines so that the recorded axis settings are applied
  // after that rescaling.
  for (int i = 0; i < np; i++) {
    float a[PLOTTER_ATTRIBUTES], saved[PLOTTER_ATTRIBUTES];
    char t[6][PLOTTER_TEXT];
    if (plot_attributes(i, a, t[0], t[1], t[2], t[3], t[4], t[5], 0) != 1) continue;
    plot_rec_selitems(pcat, PLOT_SELECT_BEGIN, PLOT_SELECT_END, 1, &i);
    static const char *const keywords[6] = {"plot_desc",    "plot_title",         "axis_x_title",
                                            "axis_y_title", "axis_x_labelformat", "axis_y_labelformat"};
    // Texts and keywords share an index, so the y title can go before the x title without mixing
    // them up.
    for (int k : {0, 1, 3, 2, 4, 5}) rec(std::string("plot: ") + keywords[k] + " " + t[k]);
    // The logarithmic grid counts have no keyword of their own.
    int flags[PLOTTER_ATTRIBUTES];
    for (int s = 0; s < PLOTTER_ATTRIBUTES; s++) {
      saved[s] = a[s];
      flags[s] = 1;
    }
    for (int s : {PLT_AXIS_X_LOGGRID, PLT_AXIS_X_LOGSUBGRID, PLT_AXIS_Y_LOGGRID, PLT_AXIS_Y_LOGSUBGRID})
      flags[s] = 0;
    cmd_setrec_at(saved, a, PLOTTER_ATTRIBUTES, pcat, flags, 1);
  }
}
