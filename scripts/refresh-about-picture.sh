#!/usr/bin/env bash
# Refreshes docs/about-dialog.png, the picture of the About dialog in docs/windows.md.
# The component tests take that picture under Wine while they use the dialog;
# this runs them (scripts/test-component.sh, which installs what it needs)
# and, when they pass, copies the picture. ZOP_COMPONENT_BUILD_DIR as there.
set -euo pipefail
cd "$(dirname "$0")/.."

build_root="${ZOP_COMPONENT_BUILD_DIR:-build/component}"
scripts/test-component.sh
mkdir -p docs
cp "$build_root/about-dialog.png" docs/about-dialog.png
echo "wrote docs/about-dialog.png"
