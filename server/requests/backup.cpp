// The server's side of a full backup: its own archive file, written or read
// while the client works on its file.
//
//   "data backup"     <- int mode (0 save, 2 restore), string archive name
//                        (NUL included), string label (30 bytes), int array
//                        of the 7 head ints, float array {version}, string
//                        the case's data path
//                     -> int start: 1 started, -1 bad mode, -2 the name
//                        cannot be made a full path, -3 the file cannot be
//                        written (save) or is no archive of this session
//                        (restore), -4 the file cannot be opened;
//                        when 1, int done: 1, or 0 when the state read
//                        back could not be brought back. Every refusal is
//                        said on stderr and is the answer of the next
//                        "read error", which the client asks to show it.
//
// The archive is a text file: a first line "QUIVANE7 SERVER ARCHIVE 2", the
// label and the head ints of the client archive it belongs to, then one
// line per piece of state, "key<TAB>value", and last "end<TAB>lines<TAB>sum"
// with the count of the lines before it and the CRC-32 of their bytes, so
// that a cut or damaged archive is refused whole. A save writes a scratch file
// beside the name and renames it over the name once complete, so a failed
// save leaves an older archive as it was. A restore reads and checks the
// whole file before any state is changed; lines are at most 8 KiB and the
// file at most 200000 lines.
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <string>

#include "base/ccp.h"
#include "base/whole_file.h"
#include "requests/requests.h"
#include "server.h"

namespace {

const char *const MAGIC = "QUIVANE7 SERVER ARCHIVE 2";
const char *const MAGIC_UNSUMMED = "QUIVANE7 SERVER ARCHIVE 1";  // older: no "end" line
const int NAME_BYTES = 4096;
const int LABEL_BYTES = 30;
const int HEAD_INTS = 7;
const int LINE_BYTES = 8192;
const long MAX_LINES = 200000;

enum { SAVE = 0, RESTORE = 2 };
enum { STARTED = 1, NOT_STARTED = -1, NO_FULL_PATH = -2, NOT_RW = -3, NOT_OPENED = -4 };

struct Request {
  int mode = -1;
  std::string name, label, path;
  int head[HEAD_INTS] = {0};
  int nhead = 0;
  float version = 0;
};

// A received string with its NUL (if any) and anything after it dropped; a
// longer one than capacity is cut (cut set).
int recv_text(int ch, int capacity, std::string *out, bool *cut) {
  std::string buf((size_t)capacity, '\0');
  int len = 0;
  if (ccrstr_keep(ch, 1, &buf[0], capacity, &len) != 0) return -1;
  if (cut) *cut = len > capacity;
  buf.resize((size_t)(len < capacity ? len : capacity));
  *out = buf.substr(0, strnlen(buf.c_str(), buf.size()));
  return 0;
}

int recv_request(int ch, Request *r, bool *name_cut) {
  float version[4] = {0};
  int nv = 0;
  if (ccrint(ch, 1, &r->mode) != 0 || recv_text(ch, NAME_BYTES, &r->name, name_cut) != 0 ||
      recv_text(ch, LABEL_BYTES, &r->label, nullptr) != 0 ||
      ccrinn_keep(ch, 1, r->head, HEAD_INTS, &r->nhead) != 0 ||
      ccrfln(ch, 1, version, 4, &nv) != 0 || recv_text(ch, NAME_BYTES, &r->path, nullptr) != 0)
    return -1;
  r->version = nv > 0 ? version[0] : 0;
  return 0;
}

std::string head_line(const Request &r) {
  std::string s;
  for (int i = 0; i < HEAD_INTS; i++) s += (i ? " " : "") + std::to_string(r.head[i]);
  return s;
}

// CRC-32 of bytes, continued from crc (0 to start).
uint32_t crc32_of(const char *bytes, size_t n, uint32_t crc) {
  uint32_t c = crc ^ 0xffffffffu;
  for (size_t i = 0; i < n; i++) {
    c ^= (unsigned char)bytes[i];
    for (int b = 0; b < 8; b++) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
  }
  return c ^ 0xffffffffu;
}

bool clean(const std::string &s) { return s.find_first_of("\t\n") == std::string::npos; }

// The archive's full name: relative names are taken in the working directory.
bool full_name(const std::string &name, std::string *full) {
  if (name.empty()) return false;
  if (name[0] == '/') {
    *full = name;
    return true;
  }
  char cwd[PATH_MAX];
  if (!getcwd(cwd, sizeof cwd)) return false;
  *full = std::string(cwd) + "/" + name;
  return true;
}

int save(const Request &r, const std::string &file, std::string *why) {
  Srv_archive a;
  srv_reading_archive(&a);
  srv_made_archive(&a);
  srv_flow_functions_archive(&a);
  srv_computed_archive(&a);
  srv_active_archive(&a);
  if (!clean(r.label)) {
    *why = "its label holds a tab or a line end";
    return NOT_RW;
  }
  for (const auto &line : a)
    if (!clean(line.first) || !clean(line.second) || line.second.size() >= LINE_BYTES / 2) {
      *why = "\"" + line.second.substr(0, 200) + "\" cannot be kept in an archive";
      return NOT_RW;
    }
  // Written whole beside the file the name reaches, or not at all.
  Whole_file w;
  FILE *f = whole_file_open(&w, file.c_str()) == 0 ? whole_file_stream(&w) : nullptr;
  if (!f) {
    *why = w.why.empty() ? "it cannot be opened for writing" : w.why;
    return NOT_OPENED;
  }
  std::string body = std::string(MAGIC) + "\nlabel\t" + r.label + "\nhead\t" + head_line(r) + "\n";
  for (const auto &line : a) body += line.first + "\t" + line.second + "\n";
  fprintf(f, "%s", body.c_str());
  fprintf(f, "end\t%zu\t%08x\n", a.size() + 3, (unsigned)crc32_of(body.data(), body.size(), 0));
  if (whole_file_commit(&w) != 0) {
    *why = strerror(errno);
    return NOT_RW;
  }
  srv_log("data backup save %s -> %zu lines", file.c_str(), a.size());
  return STARTED;
}

// Reads and checks the archive; its state lines into a. A start code.
int read_archive(const Request &r, const std::string &file, Srv_archive *a, std::string *why) {
  FILE *f = read_stream_open(file.c_str(), why);
  if (!f) {
    return NOT_OPENED;
  }
  std::string label, head;
  bool magic = false, summed = false, ended = false;
  long lines = 0;
  uint32_t crc = 0;
  char buf[LINE_BYTES];
  while (fgets(buf, sizeof buf, f)) {
    size_t n = strlen(buf);
    if (n == 0 || buf[n - 1] != '\n' || ++lines > MAX_LINES) {
      *why = n == 0 || buf[n - 1] != '\n' ? "a line too long, unended or holding a NUL"
                                           : "too many lines";
      break;
    }
    if (ended) {
      *why = "lines after its end";
      break;
    }
    buf[n - 1] = '\0';
    if (summed && strncmp(buf, "end\t", 4) == 0) {
      long count = -1;
      unsigned sum = 0;
      char extra = 0;
      if (sscanf(buf + 4, "%ld\t%8x%c", &count, &sum, &extra) != 2 || count != lines - 1 ||
          sum != crc) {
        *why = "its end line does not match its lines (cut or damaged)";
        break;
      }
      ended = true;
      continue;
    }
    buf[n - 1] = '\n';
    crc = crc32_of(buf, n, crc);
    buf[n - 1] = '\0';
    if (lines == 1) {
      summed = strcmp(buf, MAGIC) == 0;
      magic = summed || strcmp(buf, MAGIC_UNSUMMED) == 0;
      if (!magic) break;
      continue;
    }
    const char *tab = strchr(buf, '\t');
    if (!tab) {
      *why = std::string("a line without its key: ") + buf;
      break;
    }
    std::string key(buf, (size_t)(tab - buf)), value(tab + 1);
    if (key == "label") label = value;
    else if (key == "head") head = value;
    else a->push_back({key, value});
  }
  bool read_error = ferror(f);
  fclose(f);
  if (read_error) *why = strerror(errno);
  if (!magic && why->empty()) *why = "not an archive of this server";
  if (summed && !ended && why->empty()) *why = "it is cut short (no end line)";
  if (why->empty() && (label != r.label || head != head_line(r)))
    *why = "the archive of another session (label '" + label + "', head " + head + ")";
  return why->empty() ? STARTED : NOT_RW;
}

}  // namespace

int srv_data_backup(int ch) {
  Request r;
  bool cut = false;
  if (recv_request(ch, &r, &cut) != 0) return -1;
  std::string file;
  int start = NOT_STARTED;
  Srv_archive a;
  std::string why;
  if (r.mode != SAVE && r.mode != RESTORE) {
    why = "mode " + std::to_string(r.mode) + " is neither a save nor a restore";
  } else if (cut || r.nhead != HEAD_INTS || !full_name(r.name, &file)) {
    start = NO_FULL_PATH;
    why = "the name " + r.name.substr(0, 200) + " cannot be made a full path";
  } else if (r.mode == SAVE) {
    start = save(r, file, &why);
  } else {
    start = read_archive(r, file, &a, &why);
  }
  int done = 1;
  if (start == STARTED && r.mode == RESTORE) {
    bool ok = srv_reading_unarchive(a, &why) && srv_made_unarchive(a, &why) &&
              srv_computed_unarchive(a, &why) && srv_active_unarchive(a, &why);
    done = ok ? 1 : 0;
    srv_log("data backup restored %s -> %d", file.c_str(), done);
  }
  // Every refusal is said on standard error and kept for the client, which
  // asks for it ("read error") to show it.
  if (start != STARTED || done != 1) {
    if (why.empty()) why = "it failed";
    const std::string text = std::string("The archive ") + (file.empty() ? r.name : file) +
                             " cannot be " + (r.mode == SAVE ? "saved" : "restored") + ": " + why;
    fprintf(stderr, "quivane7.server: %s.\n", text.c_str());
    srv_set_refusal(text);
  }
  srv_log("data backup %d %s -> %d", r.mode, r.name.c_str(), start);
  if (ccsint(ch, start) != 0) return -1;
  if (start != STARTED) return 0;
  return ccsint(ch, done);
}
