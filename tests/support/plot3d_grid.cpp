/*
 * Turns PLOT3D bytes into zones and nodes into PLOT3D bytes, one 32-bit word at a time. Both
 * readers take the zone count, then the dimensions of all zones, then the data zone by zone. Their
 * ok flag carries the first failure forward: later reads are skipped and the caller gets no zones
 * rather than half of them. The block writer puts no zone count in front, which both readers
 * expect first.
 */
#include "plot3d_grid.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>

namespace qtest {

// The first byte is the lowest: 2C 01 00 00 gives 300. A short read leaves *v alone.
static bool get_i32(FILE *f, int *v) {
  unsigned char b[4];
  if (fread(b, 1, 4, f) != 4) return false;
  *v = (int)((uint32_t)b[0] | (uint32_t)b[1] << 8 | (uint32_t)b[2] << 16 | (uint32_t)b[3] << 24);
  return true;
}

std::vector<P3d_zone> p3d_read_cbin(const std::string &file) {
  std::vector<P3d_zone> zones;
  FILE *f = fopen(file.c_str(), "rb");
  if (!f) return zones;
  int count = 0;
  // The upper bound stops a file of the other byte order before the resize: a count of 3 would
  // read as 50331648.
  bool ok = get_i32(f, &count) && count > 0 && count < 1000;
  if (ok) zones.resize(count);
  for (P3d_zone &z : zones)
    for (int a = 0; ok && a < 3; a++) ok = get_i32(f, &z.n[a]) && z.n[a] > 0;
  for (P3d_zone &z : zones) {
    // The cast comes first so that the product is formed in long and not in int.
    long n = (long)z.n[0] * z.n[1] * z.n[2];
    z.xyz.assign(ok ? 3 * n : 0, 0.0f);
    // The file holds all x, then all y, then all z, while xyz keeps them together per node: y of
    // node 2 goes to index 3 * 2 + 1 = 7.
    for (int a = 0; ok && a < 3; a++)
      for (long k = 0; ok && k < n; k++) {
        int bits;
        ok = get_i32(f, &bits);
        // Copies the bit pattern; an assignment would convert the integer's value instead.
        memcpy(&z.xyz[3 * k + a], &bits, 4);
      }
    z.iblank.assign(ok ? n : 0, 0);
    for (int &v : z.iblank) ok = ok && get_i32(f, &v);
  }
  fclose(f);
  if (!ok) zones.clear();
  return zones;
}

bool p3d_write_block(const std::string &base, const int n[3], bool big_endian,
                     const std::function<P3d_node(int i, int j, int k)> &at) {
  const long count = (long)n[0] * n[1] * n[2];
  // Each node is asked for once and kept, because the files need a separate pass over the nodes
  // for every component.
  std::vector<P3d_node> nodes;
  nodes.reserve(count);
  for (int k = 0; k < n[2]; k++)
    for (int j = 0; j < n[1]; j++)
      for (int i = 0; i < n[0]; i++) nodes.push_back(at(i, j, k));
  auto put = [big_endian](std::vector<unsigned char> *out, const void *v) {
    unsigned char b[4];
    memcpy(b, v, 4);
    // On a little-endian host u is the value itself. For 0x01020304 the big-endian shifts 24, 16,
    // 8, 0 then put out 01 02 03 04, the others 04 03 02 01.
    const uint32_t u = (uint32_t)b[0] | (uint32_t)b[1] << 8 | (uint32_t)b[2] << 16 | (uint32_t)b[3] << 24;
    for (int s = 0; s < 4; s++) out->push_back((unsigned char)(u >> (big_endian ? 24 - 8 * s : 8 * s)));
  };
  auto write = [](const std::string &path, const std::vector<unsigned char> &bytes) {
    FILE *f = fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose stands first so that it runs after a short write too. Its result matters, as buffered
    // bytes may fail to reach the disk only then.
    return fclose(f) == 0 && ok;
  };
  std::vector<unsigned char> grid, q;
  for (std::vector<unsigned char> *out : {&grid, &q})
    for (int a = 0; a < 3; a++) put(out, &n[a]);
  for (int a = 0; a < 3; a++)
    for (const P3d_node &p : nodes) put(&grid, &p.xyz[a]);
  for (float f : {0.5f, 1.0f, 1000.0f, 0.0f}) put(&q, &f);
  for (int c = 0; c < 5; c++)
    for (const P3d_node &p : nodes) put(&q, &p.q[c]);
  // When the grid cannot be written, the solution is not tried.
  return write(base + ".xyz", grid) && write(base + ".q", q);
}

std::vector<P3d_q_zone> p3d_read_q_cbin(const std::string &file) {
  std::vector<P3d_q_zone> zones;
  FILE *f = fopen(file.c_str(), "rb");
  if (!f) return zones;
  int count = 0;
  bool ok = get_i32(f, &count) && count > 0 && count < 1000;
  if (ok) zones.resize(count);
  for (P3d_q_zone &z : zones)
    for (int a = 0; ok && a < 3; a++) ok = get_i32(f, &z.n[a]) && z.n[a] > 0;
  auto get_f32 = [f](float *v) {
    int bits;
    if (!get_i32(f, &bits)) return false;
    memcpy(v, &bits, 4);
    return true;
  };
  for (P3d_q_zone &z : zones) {
    // Every zone has its own four values in front of its data, so they are read inside the zone
    // loop.
    ok = ok && get_f32(&z.mach) && get_f32(&z.alpha) && get_f32(&z.reynolds) && get_f32(&z.time);
    const long n = (long)z.n[0] * z.n[1] * z.n[2];
    for (int m = 0; ok && m < 5; m++) {
      // Each quantity keeps its own array in file order, so unlike the grid nothing is
      // interleaved.
      z.q[m].assign(n, 0.0f);
      for (long k = 0; ok && k < n; k++) ok = get_f32(&z.q[m][k]);
    }
  }
  fclose(f);
  if (!ok) zones.clear();
  return zones;
}

std::vector<int> p3d_iblank_values(const std::vector<P3d_zone> &zones) {
  // The set drops duplicates and sorts: 1, 0, 1, 2 becomes 0, 1, 2.
  std::set<int> values;
  for (const P3d_zone &z : zones) values.insert(z.iblank.begin(), z.iblank.end());
  return std::vector<int>(values.begin(), values.end());
}

std::vector<std::string> p3d_build_commands(const std::string &data_dir) {
  // The order counts: the settings stand before the read that uses them, and a line of bare
  // numbers belongs to the begin and end lines around it.
  return {"data: format plot3d",
          "data: path " + data_dir,
          "data: geometry plot3d/zones3_c.xyz",
          "data: result plot3d/zones3_c.q",
          "data: plot3diblank ON",
          "data: plot3dmulti_zone ON",
          "data: plot3dread_as c_binary",
          "data: plot3ddimension 3d",
          "data: read",
          "part: select_default",
          "part: modify_begin",
          "part: elt_representation full",
          "part: modify_end",
          "data_partbuild: plot3ddomain inside",
          "data_partbuild: plot3dselect_zone_begin",
          "1 2 3",
          "data_partbuild: plot3dselect_zone_end",
          "data_partbuild: plot3dstep 1 1 1",
          "data_partbuild: create",
          "data_partbuild: select_begin",
          "1 2",
          "data_partbuild: select_end",
          "data_partbuild: iblank_type iblank 1",
          "data_partbuild: create_iblank",
          "data_partbuild: end"};
}

}  // namespace qtest
