// Curve files and reports written and read for the "curve:" lines and the
// query panel (see query_saverestore.h).  The writers themselves are
// query_report.h's; this module checks the name, reports and records.
#include "query/query_saverestore.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "base/screen.h"
#include "base/textutil.h"
#include "client/command_dlog.h"
#include "client/file_select_comm.h"
#include "query/query_report.h"

#define EXPANDED_NAME 255  // bytes of an expanded file name, NUL included

static int problem(const char *format, const char *name) {
  char text[600];
  snprintf(text, sizeof text, format, name);
  disperr(text);
  unset_working_cursor();
  return -1;
}

int intrquery_saverestore_curve(int save, int count, const int *positions, const char *name,
                                int formatted, int from_command) {
  if (!name || !name[0]) return 1;
  char expanded[EXPANDED_NAME];
  int nchars = (int)strlen(name), capacity = (int)sizeof expanded;
  const int r = expfnam(name, &nchars, expanded, &capacity);
  if (r == -2) {
    disperr(expfnam_long_text(name, "File and path name too long when expanding '~'."));
    return -1;
  }
  if (r < 0) {
    disperr("Could not expand '~', try full name.");
    return -1;
  }
  // A person is asked before a file is replaced; a driven save is not, and
  // the writer itself says why a target is refused or cannot be made, the
  // reader why a file cannot be read.  A person whose file was refused, or
  // who declined to replace it, is told that nothing was saved or loaded.
  int mode = save ? 1 : 0, report = from_command ? 0 : 1;
  if (!from_command && !chkfil(expanded, &mode, &report)) {
    disperr("No file specified for saving/loading curve information.");
    return -1;
  }
  const bool record = Recrdr == 1 && !from_command;
  if (save) {
    set_working_cursor("**Saving Curve**");
    const int done = formatted ? query_report(count, positions, 1, expanded)
                               : query_report_raw(count, positions, expanded, 0);
    // The writer's check has said why the file cannot be written.
    if (done < 0) return problem("Problem opening or writing to file '%s'.", name);
    if (record) {
      std::string line = std::string("curve: save ") + (formatted ? "formatted " : "xy_data ") + name;
      cmdrec(line.c_str());
    }
  } else {
    set_working_cursor("**Restoring Curve XY Data**");
    if (query_report_raw(0, nullptr, expanded, 1) < 0)
      return problem("Problem opening or reading from curve XY data file '%s'.", name);
    if (record) cmdrec((std::string("curve: load ") + name).c_str());
  }
  unset_working_cursor();
  return 1;
}
