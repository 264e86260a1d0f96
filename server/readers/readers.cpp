// Picks the reader for a dataset: by the client's format code, or, for a
// dataset named without a format, legacy VTK by its first line or its
// ".vtk" ending (series patterns included) and PLOT3D for everything else;
// and finds the files of a numbered series, which both readers take.
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cmath>
#include <cstring>

#include "readers/file_in.h"
#include "readers/readers.h"

const char *const Vtk_reader_name = "Legacy VTK";

// The files of a series, by step number: a '*' in the name's last
// component, or a name ending in "_<digits>.<ext>" that has siblings.
int series_files(const std::string &name, std::vector<std::pair<long, std::string>> *files,
                 std::string *err) {
  // A name that is no series still succeeds, as one entry with step 0 and the name as given;
  // whether that file exists is not checked here.
  files->clear();
  size_t slash = name.rfind('/');
  std::string dir = slash == std::string::npos ? "." : name.substr(0, slash);
  std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
  std::string prefix, suffix;
  size_t star = base.find('*');
  // Only the first '*' is a wildcard; a second one stays in the suffix and has to match literally.
  if (star != std::string::npos) {
    prefix = base.substr(0, star);
    suffix = base.substr(star + 1);
  } else {
    // For "run_0010.vtk" the scan back from the last dot stops after the underscore, giving prefix
    // "run_" and suffix ".vtk", so any member of the series finds all its siblings.
    size_t dot = base.rfind('.');
    size_t end = dot == std::string::npos ? base.size() : dot;
    size_t digits = end;
    while (digits > 0 && isdigit((unsigned char)base[digits - 1])) digits--;
    // The test for digits == 0 has to come before base[digits - 1], which would otherwise index
    // before the start of a name such as "0010.vtk".
    if (digits == end || digits == 0 || base[digits - 1] != '_') {
      files->push_back({0, name});
      return 0;
    }
    prefix = base.substr(0, digits);
    suffix = base.substr(end);
  }
  DIR *d = opendir(dir.c_str());
  if (!d) {
    *err = name + ": cannot list the directory " + dir + ": " + strerror(errno);
    return -1;
  }
  while (struct dirent *e = readdir(d)) {
    std::string n = e->d_name;
    // The length must exceed prefix plus suffix, so that at least one character is left for the
    // number and the two cannot overlap: with "run_*_x", the name "run_x" matches both ends but
    // has 5 characters against 6.
    if (n.size() <= prefix.size() + suffix.size() || n.compare(0, prefix.size(), prefix) != 0 ||
        n.compare(n.size() - suffix.size(), suffix.size(), suffix) != 0)
      continue;
    std::string mid = n.substr(prefix.size(), n.size() - prefix.size() - suffix.size());
    // Nine digits at most keep atol within a 32-bit long; files with longer or non-digit middles
    // are passed over silently.
    if (mid.size() > 9 || mid.find_first_not_of("0123456789") != std::string::npos) continue;
    files->push_back({atol(mid.c_str()), (slash == std::string::npos ? "" : dir + "/") + n});
  }
  closedir(d);
  // readdir gives no useful order. Sorting by number puts step 2 before step 10 and brings equal
  // steps together, which the duplicate check below relies on.
  std::sort(files->begin(), files->end());
  if (files->empty()) {
    *err = name + ": no file of the series exists";
    return -1;
  }
  // Differently padded names can collide: "run_1.vtk" and "run_01.vtk" are both step 1, and the
  // series is refused rather than one being picked.
  for (size_t i = 1; i < files->size(); i++)
    if ((*files)[i].first == (*files)[i - 1].first) {
      *err = name + ": " + (*files)[i - 1].second + " and " + (*files)[i].second + " both hold step " +
             std::to_string((*files)[i].first);
      return -1;
    }
  return 0;
}

// Settles one time per step, keeping the files' own times only if the whole list is finite and
// strictly increasing. Both timed and numbers need an entry for each element of times.
void series_times(const std::string &name, const std::vector<bool> &timed, const std::vector<long> &numbers,
                  std::vector<float> *times) {
  // Gaps are filled first, so the checks below judge the mixed list: times 0.1, none, 0.3 with
  // numbers 1, 2, 3 become 0.1, 2, 0.3, which fails at the last step and ends as 1, 2, 3.
  for (size_t s = 0; s < times->size(); s++)
    if (!timed[s]) (*times)[s] = (float)numbers[s];
  for (size_t s = 0; s < times->size(); s++)
    if (!std::isfinite((*times)[s])) {
      fprintf(stderr, "%s: the time of step %zu (%g) is not a finite number: the steps' numbers serve as their "
                      "times\n", name.c_str(), s, (*times)[s]);
      for (size_t k = 0; k < times->size(); k++) (*times)[k] = (float)numbers[k];
      return;
    }
  // Equal times fail as well as falling ones.
  for (size_t s = 1; s < times->size(); s++)
    if (!((*times)[s] > (*times)[s - 1])) {
      fprintf(stderr, "%s: the time of step %zu (%g) does not follow that of step %zu (%g): the steps' numbers "
                      "serve as their times\n", name.c_str(), s, (*times)[s], s - 1, (*times)[s - 1]);
      for (size_t k = 0; k < times->size(); k++) (*times)[k] = (float)numbers[k];
      return;
    }
}


// Ignores case, so ".VTK" matches too; the size test keeps the pointer from starting before a
// short string.
static bool ends_with(const std::string &s, const char *tail) {
  size_t n = strlen(tail);
  return s.size() >= n && strcasecmp(s.c_str() + s.size() - n, tail) == 0;
}

static bool starts_as_vtk(const std::string &name) {
  static const char magic[] = "# vtk DataFile";
  // Sized without the terminating zero, since the file's bytes are compared with memcmp and not as
  // a string.
  char head[sizeof magic - 1];
  std::string why;
  int fd = open_regular_file(name, &why);  // the reader says why when it is not
  if (fd < 0) return false;
  bool vtk = read(fd, head, sizeof head) == (ssize_t)sizeof head && !memcmp(head, magic, sizeof head);
  close(fd);
  return vtk;
}

// The ending is tested first, so a pattern like "run_*.vtk" is settled without opening anything.
// The result name goes only to the PLOT3D reader.
int read_dataset(Ds_case_rec *out, const std::string &name, const std::string &result,
                 std::string *err) {
  if (ends_with(name, ".vtk") || starts_as_vtk(name)) return vtk_read_case(out, name, err);
  return p3d_read_case(out, name, result, P3d_auto, err);
}

// Here the client's code alone decides, with no look at the name or contents; result and settings
// matter only for PLOT3D.
int read_format(Ds_case_rec *out, int format, const std::string &geometry, const std::string &result,
                const P3d_settings &settings, std::string *err) {
  switch (format) {
    case READ_PLOT3D: return p3d_read_case(out, geometry, result, settings, err);
    case READ_CASE:
    case READ_USER_DEFINED: return vtk_read_case(out, geometry, err);
    default: *err = geometry + ": format " + std::to_string(format) + " is not read by this server"; return -1;
  }
}
