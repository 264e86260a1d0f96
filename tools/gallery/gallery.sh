#!/bin/sh
# make gallery: every window of the client opened in the real main window at
# 1280 x 1024 and 1024 x 768 (the gallery suites of the end-to-end tests,
# under a private Xvfb), each captured into <build>/gallery/<size>/, then
# turned into PNG files and listed with their names in
# <build>/gallery/gallery.html.
set -e
build=$1
out=$(cd "$build" && pwd)/gallery
rm -rf "$out"
mkdir -p "$out"
QUIVANE_GALLERY_DIR=$out tests/support/with-xvfb.sh \
  ctest --test-dir "$build" -R '^e2e\.Gallery' --output-on-failure || status=$?
html=$out/gallery.html
{
  echo '<!DOCTYPE html><html><head><meta charset="utf-8"><title>Quivane windows</title>'
  echo '<style>figure{display:inline-block;vertical-align:top;margin:8px}'
  echo 'figcaption{font:14px sans-serif}</style></head><body>'
  for size in 1280x1024 1024x768; do
    [ -f "$out/$size/windows.txt" ] || continue
    echo "<h2>$size</h2>"
    (cd "$out/$size" && mogrify -format png ./*.ppm && rm -f ./*.ppm)
    while IFS='	' read -r file name; do
      png=${file%.ppm}.png
      echo "<figure><img src=\"$size/$png\" alt=\"$name\"><figcaption>$name</figcaption></figure>"
    done < "$out/$size/windows.txt"
  done
  echo '</body></html>'
} > "$html"
echo "gallery: $html"
exit ${status:-0}
