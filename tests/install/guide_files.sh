#!/usr/bin/env bash
# Writes out the files a guide page shows whole, so that the tests build the very program
# a reader copies: every fenced code block whose first line names its file in a comment
# ("// hello_clouds.cpp: ..." or "# CMakeLists.txt") becomes that file in FOLDER.
#   guide_files.sh PAGE.md FOLDER     prints the names it wrote; fails when there are none
set -euo pipefail
page="$1" dir="$2"
mkdir -p "$dir"
names=$(awk -v dir="$dir" '
  /^```/ {
    if (inside) { if (file != "") close(file); inside = 0; file = "" } else { inside = 1; first = 1 }
    next
  }
  inside && first {
    first = 0
    if (match($0, /^(\/\/|#) [A-Za-z0-9_.-]+\.(cpp|h|txt)([: ]|$)/)) {
      name = $0
      sub(/^(\/\/|#) /, "", name)
      sub(/[: ].*$/, "", name)
      file = dir "/" name
      print name
    }
  }
  inside && file != "" { print > file }
' "$page")
[ -n "$names" ] || { echo "guide_files: $page shows no whole file" >&2; exit 1; }
echo "$names"
