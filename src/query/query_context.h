// Queries, curves and plotters written into a context file as the command
// lines that make them again.
#pragma once

// Records, through cmdrec: each computed query as the create sequence of
// "query_ent_var:" lines with its parts selected, then one "plot: new_plot"
// per plotter, each curve's plotter assignment, and each plotter's texts
// and attributes.  A curve read from a file is left out (a note on standard
// error says so); the positions the lines name are those the replay gives.
void query_context_record();
