// The dataset report (see dataset_info.h).  Owns the Q_* globals, replaced
// as a whole by each reply; a malformed reply leaves them empty.
//
//   "dataset info" (12 bytes, nothing else) on the current case's channel
//     <- floats x min, x max, y min, y max, z min, z max; int coordinate
//        system; int total nodes; ints node counts 1, 2, 3; int total
//        elements; int t; t times (string description, int count); int f;
//        f times (string name; int n; n ints, the size in 16-bit pieces,
//        most significant first; string date; int d; d strings, the lines)
#include "query/dataset_info.h"

#include <cstdio>

#include "base/ccp.h"
#include "client/conect.h"
#include "model/case_files.h"

float Q_e_minmax[6] = {0, 0, 0, 0, 0, 0};
int Q_cst = 0;
int Q_tot_num_nodes = 0;
int Q_node1 = 0, Q_node2 = 0, Q_node3 = 0;
int Q_tot_num_elements = 0;
int Q_num_elem_types = 0;
std::vector<std::string> Q_elem_desc;
std::vector<int> Q_num_of_type;
int Q_num_q_files = 0;
std::vector<std::string> Q_namef;
std::vector<int64_t> Q_sizeb;
std::vector<std::string> Q_timemod;
std::vector<int> Q_num_d_lines;
std::vector<std::vector<std::string>> Q_f_desc;

namespace {

const int Format_n3s = 3;    // reader formats that add node-count lines
const int Format_estet = 4;
const int Max_entries = 100000;  // element types, files or description lines a reply may list
const int Max_pieces = 64;       // 16-bit pieces of a size (only the last four may be non-zero)

void release() {
  for (float &v : Q_e_minmax) v = 0;
  Q_cst = Q_tot_num_nodes = Q_node1 = Q_node2 = Q_node3 = Q_tot_num_elements = 0;
  Q_num_elem_types = Q_num_q_files = 0;
  Q_elem_desc.clear();
  Q_num_of_type.clear();
  Q_namef.clear();
  Q_sizeb.clear();
  Q_timemod.clear();
  Q_num_d_lines.clear();
  Q_f_desc.clear();
}

// A string cut to slot - 1 characters (the rest is drained).
bool recv_text(int ch, int slot, std::string *out) {
  std::vector<char> buf((size_t)slot);
  int len = 0;
  if (ccrstr_keep(ch, 1, buf.data(), slot - 1, &len) != 0) return false;
  out->assign(buf.data(), (size_t)(len < slot - 1 ? (len > 0 ? len : 0) : slot - 1));
  return true;
}

// A count of entries that follow unframed: false for one that cannot be
// held (the entries are not read).
bool recv_count(int ch, int *n) { return ccrint(ch, 1, n) == 0 && *n >= 0 && *n <= Max_entries; }

bool recv_file(int ch) {
  std::string name, date;
  int pieces = 0;
  if (!recv_text(ch, Q_FILE_NAME_LEN, &name) || ccrint(ch, 1, &pieces) != 0 || pieces < 0 ||
      pieces > Max_pieces)
    return false;
  // The size in 64 bits: a size of 2 GiB or more is kept whole.
  bool fits = true;
  int64_t size = 0;
  for (int k = 0; k < pieces; k++) {
    int piece = 0;
    if (ccrint(ch, 1, &piece) != 0) return false;
    if (piece < 0 || piece > 0xffff || size > (INT64_MAX >> 16)) fits = false;
    else size = size * 65536 + piece;
  }
  int lines = 0;
  if (!recv_text(ch, Q_FILE_DATE_LEN, &date) || !recv_count(ch, &lines)) return false;
  std::vector<std::string> text((size_t)lines);
  for (std::string &l : text)
    if (!recv_text(ch, Q_FILE_LINE_LEN, &l)) return false;
  Q_namef.push_back(name);
  Q_sizeb.push_back(size);
  Q_timemod.push_back(date);
  Q_num_d_lines.push_back(lines);
  Q_f_desc.push_back(text);
  return fits;
}

bool recv_reply(int ch) {
  float e[6];
  for (float &v : e)
    if (ccrflt(ch, 1, &v) != 0) return false;
  const float order[6] = {e[0], e[2], e[4], e[1], e[3], e[5]};
  for (int k = 0; k < 6; k++) Q_e_minmax[k] = order[k];
  int types = 0;
  if (ccrint(ch, 1, &Q_cst) != 0 || ccrint(ch, 1, &Q_tot_num_nodes) != 0 || ccrint(ch, 1, &Q_node1) != 0 ||
      ccrint(ch, 1, &Q_node2) != 0 || ccrint(ch, 1, &Q_node3) != 0 ||
      ccrint(ch, 1, &Q_tot_num_elements) != 0 || !recv_count(ch, &types))
    return false;
  for (int k = 0; k < types; k++) {
    std::string desc;
    int count = 0;
    if (!recv_text(ch, Q_ELEM_DESC_LEN, &desc) || ccrint(ch, 1, &count) != 0) return false;
    Q_elem_desc.push_back(desc);
    Q_num_of_type.push_back(count);
  }
  Q_num_elem_types = types;
  int files = 0;
  if (!recv_count(ch, &files)) return false;
  bool ok = true;
  for (int k = 0; k < files; k++) {
    const bool read = recv_file(ch);
    ok = read && ok;
    if (ccbroken(ch) || Q_namef.size() != (size_t)k + 1) return false;
  }
  Q_num_q_files = files;
  return ok;
}

}  // namespace

int dataset_info() {
  release();
  const int c = Case_num;
  if (c < 0 || c >= MAX_CASES || !Online[c + 1]) return -1;
  const int ch = Isockt[c];
  const bool ok = ccsstr(ch, "dataset info", 12) == 0 && recv_reply(ch);
  ccrdone(ch);
  if (!ok) {
    fprintf(stderr, "E> dataset info: the server's reply could not be read\n");
    release();
    return -1;
  }
  return 1;
}

std::string queryfile_list_item(int k) {
  if (k < 0 || k >= Q_num_q_files) return "";
  char text[Q_FILE_NAME_LEN + Q_FILE_DATE_LEN + 40];
  snprintf(text, sizeof text, "%-20s%12ld     %s", Q_namef[(size_t)k].c_str(), (long)Q_sizeb[(size_t)k],
           Q_timemod[(size_t)k].c_str());
  return text;
}

std::string queryfile_general_text() {
  char buf[200];
  std::string t = "Coordinate System Type: ";
  static const char *const systems[3] = {"Cylindrical", "Rectangular", "Spherical"};
  if (Q_cst >= 0 && Q_cst <= 2) {
    snprintf(buf, sizeof buf, " %s\n\n", systems[Q_cst]);
    t += buf;
  }
  t += "Model Extents:\n";
  snprintf(buf, sizeof buf, "%-6s   %-12s%-12s\n", " ", "Min", "Max");
  t += buf;
  const char *axes[3] = {"X", "Y", "Z"};
  for (int a = 0; a < 3; a++) {
    snprintf(buf, sizeof buf, a < 2 ? "%-6s%12.4e%12.4e\n" : "%-6s%12.4e%12.4e\n\n", axes[a],
             Q_e_minmax[a], Q_e_minmax[a + 3]);
    t += buf;
  }
  snprintf(buf, sizeof buf, "Total No. of Nodes: %d\n\n", Q_tot_num_nodes);
  t += buf;
  const int format = Case_num >= 0 && Case_num < MAX_CASES ? Data_format[Case_num] : -1;
  if (format == Format_n3s) {
    snprintf(buf, sizeof buf, "No. of Corner Nodes: %d\nNo. of Midside Nodes: %d\n\n", Q_node1, Q_node2);
    t += buf;
  } else if (format == Format_estet) {
    snprintf(buf, sizeof buf, "No. in I-Direction: %d\nNo. in J-Direction: %d\nNo. in K-Direction: %d\n\n",
             Q_node1, Q_node2, Q_node3);
    t += buf;
  }
  snprintf(buf, sizeof buf, "Total No. of Elements: %d\n", Q_tot_num_elements);
  return t + buf;
}

std::string queryfile_element_text() {
  std::string t;
  for (int k = 0; k < Q_num_elem_types; k++) {
    char buf[80];
    snprintf(buf, sizeof buf, "%-31s%12d\n", Q_elem_desc[(size_t)k].c_str(), Q_num_of_type[(size_t)k]);
    t += buf;
  }
  return t;
}

std::string queryfile_file_text(int k) {
  std::string t;
  if (k < 0 || k >= Q_num_q_files) return t;
  for (const std::string &l : Q_f_desc[(size_t)k]) t += l + "\n";
  return t;
}
