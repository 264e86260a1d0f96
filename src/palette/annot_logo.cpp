// Logo images (see annot_logo.h).  The reader keeps a temporary colour
// table and fills two fresh buffers; only when the whole file has been read
// do they replace the slot's images, so that a failed read loses nothing.
#include "palette/annot_logo.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "client/file_select_comm.h"
#include "model/annotation.h"
#include "base/whole_file.h"

namespace {

struct Xpm_color {
  uint32_t key;           // the colour's characters, packed, at most 4
  unsigned char rgba[4];  // red, green, blue, alpha
};

struct File_closer {
  void operator()(FILE *f) const { fclose(f); }
};

// One line without its newline (and carriage return); false at the end of
// the file or for a line longer than LOGO_MAX_LINE.
bool read_line(FILE *f, std::string *line) {
  line->clear();
  int c;
  while ((c = fgetc(f)) != EOF && c != '\n') {
    if (line->size() >= LOGO_MAX_LINE) return false;
    line->push_back((char)c);
  }
  if (c == EOF && line->empty()) return false;
  if (!line->empty() && line->back() == '\r') line->pop_back();
  return true;
}

uint32_t pack_key(const char *chars, int cpp) {
  uint32_t k = 0;
  for (int i = 0; i < cpp; i++) k = (k << 8) | (unsigned char)chars[i];
  return k;
}

// n hexadecimal digits, exactly, into *value.
bool hex_digits(const char *text, size_t n, unsigned long *value) {
  if (strlen(text) != n || strspn(text, "0123456789abcdefABCDEF") != n) return false;
  *value = strtoul(text, nullptr, 16);
  return true;
}

// A colour line's text (the key at its start); false when the colour is
// not "c" followed by "None" or a '#' value of the file's form.
bool parse_color(const std::string &text, int cpp, bool xpm2, Xpm_color *out) {
  if ((int)text.size() < cpp + 1) return false;
  out->key = pack_key(text.data(), cpp);
  char word[64], value[64];
  if (sscanf(text.c_str() + cpp + 1, "%63s %63s", word, value) != 2) return false;
  if (strcmp(word, "c") != 0) return false;
  if (strcmp(value, "None") == 0) {
    memset(out->rgba, 0, sizeof out->rgba);
    return true;
  }
  if (value[0] != '#') return false;
  unsigned long v;
  if (xpm2) {
    for (int i = 0; i < 3; i++) {
      char part[5] = {0};
      if (strlen(value + 1) != 12) return false;
      memcpy(part, value + 1 + 4 * i, 4);
      if (!hex_digits(part, 4, &v)) return false;
      out->rgba[i] = (unsigned char)(int)((double)v / 65535.0 * 255.0);
    }
  } else {
    if (!hex_digits(value + 1, 6, &v)) return false;
    out->rgba[0] = (unsigned char)(v >> 16);
    out->rgba[1] = (unsigned char)(v >> 8);
    out->rgba[2] = (unsigned char)v;
  }
  out->rgba[3] = 255;
  return true;
}

// The next line that counts: in an XPM2 file every line, in an XPM file
// the text between the quotes of the next line that begins with one.
bool next_counted(FILE *f, bool xpm2, std::string *text) {
  std::string line;
  while (read_line(f, &line)) {
    if (xpm2) {
      *text = line;
      return true;
    }
    if (line.empty() || line[0] != '"') continue;
    size_t close = line.find('"', 1);
    *text = line.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    return true;
  }
  return false;
}

void allocation_failed() {
  perror("D1CALLOC:  Memory allocation failed.");
  fprintf(stderr, "E> At Line %d in File %s\n", __LINE__, "annotate");
  fprintf(stderr, "%s:  Memory(d1calloc) allocation failed.\n", " ");
}

}  // namespace

int read_xpm_file(const char *file, int slot) {
  if (!file || slot < 0 || slot >= ANNOT_SLOTS) return -1;
  int mode = 0, report = 1;
  if (chkfil(file, &mode, &report) != 1) return -1;
  std::unique_ptr<FILE, File_closer> f(read_stream_open(file, nullptr));
  if (!f) return -1;
  std::string line;
  if (!read_line(f.get(), &line)) return -1;
  if (line.find("/* XPM */") == std::string::npos && line.find("! XPM2") == std::string::npos)
    return -1;
  const bool xpm2 = line.find("XPM2") != std::string::npos;

  int w, h, ncolors, cpp;
  if (!next_counted(f.get(), xpm2, &line) ||
      sscanf(line.c_str(), "%d %d %d %d", &w, &h, &ncolors, &cpp) != 4)
    return -1;
  if (w < 1 || h < 1 || (long long)w * h > LOGO_MAX_PIXELS || cpp < 1 || cpp > 4 ||
      ncolors < 1 || ncolors > LOGO_MAX_PIXELS)
    return -1;

  std::vector<Xpm_color> colors((size_t)ncolors);
  std::unordered_map<uint32_t, int> first_of_key;
  for (int k = 0; k < ncolors; k++) {
    if (!next_counted(f.get(), xpm2, &line) || !parse_color(line, cpp, xpm2, &colors[k]))
      return -1;
    first_of_key.emplace(colors[k].key, k);
  }

  const size_t bytes = (size_t)w * (size_t)h * 4;
  unsigned char *image = (unsigned char *)calloc(bytes, 1);
  unsigned char *faint = image ? (unsigned char *)calloc(bytes, 1) : nullptr;
  if (!image || !faint) {
    allocation_failed();
    free(image);
    return -1;
  }
  int previous = 0;
  bool ok = true;
  for (int row = 0; row < h && ok; row++) {
    if (!next_counted(f.get(), xpm2, &line) || (long long)line.size() < (long long)w * cpp) {
      ok = false;
      break;
    }
    unsigned char *o = image + (size_t)(h - 1 - row) * w * 4;
    unsigned char *t = faint + (size_t)(h - 1 - row) * w * 4;
    for (int x = 0; x < w; x++, o += 4, t += 4) {
      uint32_t key = pack_key(line.data() + (size_t)x * cpp, cpp);
      int c = previous;
      if (colors[c].key != key) {
        auto it = first_of_key.find(key);
        if (it == first_of_key.end()) continue;  // no such colour: transparent
        c = previous = it->second;
      }
      memcpy(o, colors[c].rgba, 4);
      memcpy(t, colors[c].rgba, 3);
      t[3] = (unsigned char)(int)(colors[c].rgba[3] * 0.25);
    }
  }
  if (!ok) {
    free(image);
    free(faint);
    return -1;
  }
  annot_logo_free_images(slot);
  Annot_logo_rec &l = Annot_logos[slot];
  l.image = image;
  l.image_faint = faint;
  l.width = w;
  l.height = h;
  return 1;
}
