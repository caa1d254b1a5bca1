#!/usr/bin/env bash
# CI stage for the web: builds the desktop's offscreen renderer (the reference pictures),
# then the web site, and runs the web tests in headless Chromium.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/install-deps.sh --web
cmake --preset release >/dev/null
cmake --build --preset release --target clouds_render cloud_sprites
cmake --preset web >/dev/null
cmake --build --preset web
ctest --preset web
