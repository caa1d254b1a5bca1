#!/usr/bin/env bash
# The Windows programs and DLLs need nothing but Windows' own DLLs and the DLLs that lie
# beside them (where Windows looks first): the C and C++ runtimes are linked in.
# check_system_dlls.sh OBJDUMP PROGRAM.exe|LIBRARY.dll... fails naming any other DLL needed.
set -euo pipefail
objdump="$1"
shift
# Windows' own: the system libraries the programs call, and the C runtime every Windows has.
system="^(kernel32|user32|gdi32|comctl32|opengl32|glu32|msvcrt|advapi32|shell32|ole32)\.dll$"
status=0
for program in "$@"; do
  dlls="$("$objdump" -p "$program" | sed -n 's/^\s*DLL Name: //p')"
  [ -n "$dlls" ] || { echo "$program: no DLLs listed (not a Windows program?)" >&2; status=1; }
  while read -r dll; do
    [ -z "$dll" ] && continue
    if [ -n "$(find "$(dirname "$program")" -maxdepth 1 -iname "$dll" -print -quit)" ]; then
      continue
    fi
    if ! printf '%s\n' "$dll" | tr 'A-Z' 'a-z' | grep -Eq "$system"; then
      echo "$program needs $dll, which Windows does not have" >&2
      status=1
    fi
  done <<<"$dlls"
done
exit $status
