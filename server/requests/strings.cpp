// The description lines the client fills its annotation codes with.
//
//   "send strings"  -> 311 entries, each int flag (0: empty, nothing
//                      follows; 1: a string follows), then for a flag of 1
//                      a string (int length, that many bytes, no NUL) of 1
//                      to 81 characters
//
// Entry 0 is the first line describing the geometry: the name of the file
// the case was read from (without its folder); entry 1 the second: the
// format it was read in ("legacy VTK", "PLOT3D"). Entry v + 10 describes the
// variable with id v (0 .. 300): its description when it has one, else its
// name. The other entries, and all of them while no dataset is held, are
// empty. Longer texts are cut to 81 characters.
#include <string>
#include <vector>

#include "base/ccp.h"
#include "requests/requests.h"
#include "server.h"

static const int STRING_ENTRIES = 311;   // entries of the reply
static const int STRING_MAX = 81;        // characters of one entry at most
static const int STRING_FIRST_VAR = 10;  // entry of variable 0

// The entries of the reply, built from the case held.
static std::vector<std::string> header_strings() {
  std::vector<std::string> out(STRING_ENTRIES);
  if (!Srv_case.source.empty()) {
    size_t slash = Srv_case.source.find_last_of('/');
    out[0] = slash == std::string::npos ? Srv_case.source : Srv_case.source.substr(slash + 1);
    out[1] = Srv_case.format;
  }
  for (size_t v = 0; v < Srv_case.vars.size() && STRING_FIRST_VAR + v < (size_t)STRING_ENTRIES;
       v++) {
    const Ds_var_rec &var = Srv_case.vars[v];
    out[STRING_FIRST_VAR + v] = var.description.empty() ? var.name : var.description;
  }
  for (std::string &s : out)
    if (s.size() > (size_t)STRING_MAX) s.resize(STRING_MAX);
  return out;
}

int srv_send_strings(int ch) {
  std::vector<std::string> entries = header_strings();
  int filled = 0;
  for (const std::string &s : entries) filled += !s.empty();
  srv_log("send strings -> %d filled: \"%s\" \"%s\"", filled, entries[0].c_str(),
          entries[1].c_str());
  for (const std::string &s : entries) {
    if (s.empty()) {
      if (ccsint(ch, 0) != 0) return -1;
    } else if (ccsint(ch, 1) != 0 || ccsstr(ch, s.data(), (int)s.size()) != 0) {
      return -1;
    }
  }
  return 0;
}
