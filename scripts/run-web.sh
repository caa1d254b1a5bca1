#!/usr/bin/env bash
# Builds the cloud demo for the web (the `web` preset) and serves its site on 127.0.0.1,
# printing the address to open in a browser with WebGL. Ctrl+C stops the server.
#   run-web.sh [PORT]    (default 8080)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
port="${1:-8080}"
case "$port" in
'' | *[!0-9]*)
  echo "usage: run-web.sh [PORT]" >&2
  exit 2
  ;;
esac
"$root/scripts/install-deps.sh" --web

(cd "$root" && cmake --preset web >/dev/null && cmake --build --preset web)
site="$root/build/web/site"
echo "The demo is at http://127.0.0.1:$port/ (Ctrl+C stops the server)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site"
