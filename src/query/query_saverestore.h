// Saving the curves of queries to a file and loading curves back, shared by
// the "curve:" lines and the query panel.
#pragma once

// save 1 writes the count queries at positions to name, as a text report
// (formatted 1) or an xy-data curve file (0); save 0 reads the xy-data file
// name and appends its curves as new queries.  A leading "~" is expanded;
// the file is checked first (the check's messages and the overwrite
// question only when from_command is 0).  Records the equivalent "curve:"
// line when recording and not from a command.  1 on success or for an
// empty name, -1 on failure (message shown, nothing changed).
int intrquery_saverestore_curve(int save, int count, const int *positions, const char *name,
                                int formatted, int from_command);
