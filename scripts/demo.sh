#!/usr/bin/env bash
# Builds zopdrupal and runs it on the bundled example: the menu script in
# each mode, the runtime library, the Drupal page code, the project's menu
# engine, two preview pages to open in a browser, the second with the links
# of a Drupal site's menu block (examples/site-menu.html), and a Drupal
# module that puts the menu on a site. Everything is written to
# BUILD_DIR/demo/ (BUILD_DIR: default build).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh zopdrupal

build_dir="${BUILD_DIR:-build}"
out=$build_dir/demo
mkdir -p "$out"
for mode in template menu complete; do
  "$build_dir/zopdrupal" generate examples/demo.json --mode "$mode" --output "$out/demo.$mode.js" \
    --style-ids "$out/demo.$mode.style-ids.json"
done
"$build_dir/zopdrupal" runtime --output "$out/zopDynMenus.js"
"$build_dir/zopdrupal" site-script --output "$out/zopDrupalSite.js"
"$build_dir/zopdrupal" engine --output "$out/zopMenuEngine.js"
"$build_dir/zopdrupal" preview examples/demo.json --output "$out/demo.preview.html"
"$build_dir/zopdrupal" preview examples/demo.json --mode menu --site-menu examples/site-menu.html \
  --output "$out/demo.site-menu.preview.html"
"$build_dir/zopdrupal" drupal-module examples/demo.json --mode menu --engine "$out/zopMenuEngine.js" \
  --output "$out/zopdrupal_demo"

echo "Wrote to $out/:"
ls -l "$out"
echo
echo "The menu script in complete mode:"
cat "$out/demo.complete.js"
echo
echo
echo "Open $out/demo.preview.html in a browser to see the menu, and"
echo "$out/demo.site-menu.preview.html to see it show a Drupal site's menu links."
echo "$out/zopdrupal_demo/ is a Drupal module: see its README.md to put the menu on a site."
