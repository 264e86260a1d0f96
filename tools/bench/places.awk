# Fills the @KEY@ fields of a line file for a single-zone grid of n x n x n
# nodes of the form tools/datasets/make_datasets.cpp writes (node (i, j, k)
# at (i/2, j/4 + i/8, 3k/4 + j/16), density 1 + (i + 2j + 3k)/16 there):
#   N           n
#   ISO_LOW     the density a fifth of the way up its range
#   ISO_MID     the density at the middle of its range
#   P1 P2 P3    three corners of the plane across the grid's middle height
#   RAKE_HIGH   a line across the grid at 0.6 of its height in k
#   RAKE_LOW    the same line near the bottom, whose traces cross the grid
# and the fields given by extra ("KEY=value" pairs parted by tabs).
#   awk -v n=N -v extra="..." -f tools/bench/places.awk FILE
function at(i, j, k) {
  i *= n - 1; j *= n - 1; k *= n - 1
  return sprintf("%.6g %.6g %.6g", i / 2, j / 4 + i / 8, 3 * k / 4 + j / 16)
}
BEGIN {
  m = n - 1; zmid = 0.8125 * m / 2
  v["N"] = n
  v["ISO_LOW"] = sprintf("%.6g", 1 + 0.2 * 6 * m / 16)
  v["ISO_MID"] = sprintf("%.6g", 1 + 0.5 * 6 * m / 16)
  v["P1"] = sprintf("0 0 %.6g", zmid)
  v["P2"] = sprintf("%.6g 0 %.6g", m / 2, zmid)
  v["P3"] = sprintf("%.6g %.6g %.6g", m / 2, 0.375 * m, zmid)
  v["RAKE_HIGH"] = at(0.05, 0.3, 0.6) " " at(0.95, 0.3, 0.6)
  v["RAKE_LOW"] = at(0.05, 0.3, 0.05) " " at(0.95, 0.3, 0.05)
  count = split(extra, pairs, "\t")
  for (p = 1; p <= count; p++) {
    eq = index(pairs[p], "=")
    if (eq) v[substr(pairs[p], 1, eq - 1)] = substr(pairs[p], eq + 1)
  }
}
{
  while (match($0, /@[A-Z0-9_]+@/)) {
    key = substr($0, RSTART + 1, RLENGTH - 2)
    $0 = substr($0, 1, RSTART - 1) v[key] substr($0, RSTART + RLENGTH)
  }
  print
}
