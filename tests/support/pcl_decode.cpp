// The test-side PCL reader (see pcl_decode.h).  Decoding follows the
// printer's rules: a row transfer replaces the plane's seed row, the delta
// methods patch the seed row, run-length rows shorter than the width are
// padded with zero bytes.
#include "pcl_decode.h"

#include <cctype>
#include <cstdlib>

namespace qtest {

namespace {

// Bytes come back as 0 to 255 through the unsigned cast, so -1 can only mean that the data has run
// out.
struct Reader {
  const std::string &s;
  size_t at = 0;
  bool more() const { return at < s.size(); }
  int byte() { return at < s.size() ? (unsigned char)s[at++] : -1; }
  // A count extension: bytes of 255 add up until a smaller one ends it.
  long extension() {
    long v = 0;
    for (int b; (b = byte()) >= 0;) {
      v += b;
      if (b != 255) return v;
    }
    return -1;
  }
};

// Decodes one transfer of data with method into seed (row_bytes long); "" or an error.
std::string decode_row(int method, const std::string &data, std::string *seed, int row_bytes) {
  // Methods 3 and 9 start from the seed row, so bytes they skip keep the value of the row above.
  // The others start from zeros, which is what pads a short row.
  std::string row = method == 3 || method == 9 ? *seed : std::string((size_t)row_bytes, '\0');
  Reader r{data};
  // Refuses a position outside the row. As row is a local copy, a transfer that fails part way
  // leaves the caller's seed as it was.
  auto put = [&](long pos, int v) {
    if (pos < 0 || pos >= row_bytes) return false;
    row[(size_t)pos] = (char)v;
    return true;
  };
  long pos = 0;
  if (method == 0) {
    if ((int)data.size() > row_bytes) return "raw row longer than the width";
    for (size_t i = 0; i < data.size(); i++) row[i] = data[i];
  } else if (method == 2) {
    while (r.more()) {
      // Below 128, h + 1 literal bytes follow; above it, one byte is repeated 257 - h times, so
      // 254 gives 3 copies. 128 itself does nothing.
      const int h = r.byte();
      if (h < 128) {
        for (int k = 0; k <= h; k++)
          if (!put(pos++, r.byte())) return "method 2 literal past the row";
      } else if (h > 128) {
        const int v = r.byte();
        for (int k = 0; k < 257 - h; k++)
          if (!put(pos++, v)) return "method 2 run past the row";
      }
    }
  } else if (method == 3) {
    while (r.more()) {
      const int cb = r.byte();
      // The top three bits hold the count less one, the low five the offset: 0x45 skips 5 bytes
      // and replaces 3. Offsets are relative to the byte after the last one replaced, as pos
      // carries over between groups.
      const int count = (cb >> 5) + 1;
      long offset = cb & 31;
      if (offset == 31) offset += r.extension();
      pos += offset;
      for (int k = 0; k < count; k++)
        if (!put(pos++, r.byte())) return "method 3 group past the row";
    }
  } else if (method == 9) {
    while (r.more()) {
      const int cb = r.byte();
      if (!(cb & 0x80)) {
        // Top bit clear means literal bytes: 0x1A skips 3 and replaces 3. A field at its maximum
        // is continued by extension bytes, the offset's before the count's, so these two reads
        // must keep their order.
        long offset = (cb >> 3) & 15, count = (cb & 7) + 1;
        if (offset == 15) offset += r.extension();
        if (count == 8) count += r.extension();
        pos += offset;
        for (long k = 0; k < count; k++)
          if (!put(pos++, r.byte())) return "method 9 literal past the row";
      } else {
        // Top bit set means one repeated byte, with a narrower offset and a wider count: 0xA3
        // skips 1 and writes 5 copies. The value to repeat comes after both extensions.
        long offset = (cb >> 5) & 3, count = (cb & 31) + 2;
        if (offset == 3) offset += r.extension();
        if (count == 33) count += r.extension();
        pos += offset;
        const int v = r.byte();
        for (long k = 0; k < count; k++)
          if (!put(pos++, v)) return "method 9 run past the row";
      }
    }
  } else {
    return "unknown method " + std::to_string(method);
  }
  *seed = row;
  return "";
}

}  // namespace

// Walks the stream one escape at a time, keeping the compression method and seed rows between
// transfers. An error ends the walk and returns what was decoded so far, with the reason and the
// byte offset reached.
PclJob pcl_decode(const std::string &s, int row_bytes) {
  PclJob job;
  int method = 0;
  std::string seed[3];
  std::vector<std::string> planes;  // the output row being gathered
  size_t i = 0;
  auto fail = [&](const std::string &why) {
    job.error = why + " at byte " + std::to_string(i);
    return job;
  };
  while (i < s.size()) {
    if (s[i] != '\033') return fail("data outside a transfer");
    if (i + 1 >= s.size()) return fail("escape at the end");
    const char c1 = s[i + 1];
    if (c1 < 0x21 || c1 > 0x2f) {  // two-character escape, e.g. "E"
      job.commands.push_back(std::string(1, c1));
      i += 2;
      continue;
    }
    if (i + 2 >= s.size()) return fail("escape without a group");
    const char group = s[i + 2];
    i += 3;
    // One escape may chain commands sharing a prefix: a lower-case letter ends a command, an
    // upper-case one or @ ends the escape too. ESC *b2m5W is thus *b2M followed by a 5-byte
    // transfer.
    for (bool last = false; !last;) {
      size_t v = i;
      while (i < s.size() && (isdigit((unsigned char)s[i]) || s[i] == '-' || s[i] == '+' || s[i] == '.')) i++;
      if (i >= s.size()) return fail("escape without an end");
      const std::string value = s.substr(v, i - v);
      const char p = s[i++];
      last = isupper((unsigned char)p) || p == '@';
      const char P = (char)toupper((unsigned char)p);
      const std::string cmd = std::string(1, c1) + group + value + P;
      const long n = atol(value.c_str());
      if (c1 == '*' && group == 'b' && (P == 'V' || P == 'W')) {
        if (job.pages.empty()) return fail("row outside a raster block");
        if (i + (size_t)n > s.size()) return fail("row data cut short");
        // A three-plane page uses seeds 0 to 2 in order of arrival. A single-plane page uses seed
        // 2, so a second plane in its row gives 3 and is refused.
        const int plane = (int)planes.size() + (job.pages.back().planes == 3 ? 0 : 2);
        if (plane > 2) return fail("more than three planes in a row");
        const std::string why = decode_row(method, s.substr(i, (size_t)n), &seed[plane], row_bytes);
        if (!why.empty()) return fail(why);
        // The row data is binary and may contain escape bytes, so it is stepped over whole before
        // parsing resumes.
        i += (size_t)n;
        planes.push_back(seed[plane]);
        // V leaves the row open for its next plane; W completes it.
        if (P == 'W') {
          job.pages.back().rows.push_back(planes);
          planes.clear();
        }
        continue;
      }
      job.commands.push_back(cmd);
      if (c1 == '*' && group == 'b' && P == 'M') method = (int)n;
      if (c1 == '*' && group == 'r' && P == 'A') {
        job.pages.emplace_back();
        // A new raster block starts from blank seeds and method 0, or its first delta row would
        // patch the last row of the block before.
        for (std::string &r : seed) r.assign((size_t)row_bytes, '\0');
        method = 0;
        // Looks back from the command before this one for the plane count and position, stopping
        // at the end or start of an earlier raster block so that its settings are not picked up.
        for (size_t k = job.commands.size() - 1; k-- > 0;) {
          const std::string &c = job.commands[k];
          if (c == "*rB" || c == "*rC" || c == "*r1A") break;
          if (c == "*r-3U") job.pages.back().planes = 3;
          if (c.size() > 3 && c.compare(0, 2, "*p") == 0 && c.back() == 'X') job.pages.back().x = atoi(c.c_str() + 2);
          if (c.size() > 3 && c.compare(0, 2, "*p") == 0 && c.back() == 'Y') job.pages.back().y = atoi(c.c_str() + 2);
        }
      }
    }
  }
  if (!planes.empty()) return fail("a row without its last plane");
  return job;
}

long pcl_dots(const PclPage &page, int plane) {
  long n = 0;
  // A single-plane page stores its only plane at index 0, whichever plane is asked for. Rows
  // without the plane add nothing.
  const size_t k = (size_t)(page.planes == 3 ? plane : 0);
  for (const std::vector<std::string> &row : page.rows)
    if (k < row.size())
      for (char c : row[k]) n += __builtin_popcount((unsigned char)c);
  return n;
}

}  // namespace qtest
