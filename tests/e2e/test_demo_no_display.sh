#!/usr/bin/env bash
# Without any display the demo does not hang: the question cannot be shown (that counts
# as Yes), the window cannot be made, the texts and the system's reason go to standard
# error, exit code 1 (a demo that could not start has failed, whatever the system's 0 says).
set -euo pipefail
bin="$1"
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
cd "$bin"
rc=0
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 60 ./clouds 2>"$E2E_TMP/err" || rc=$?
[ "$rc" -eq 1 ] || fail "exit code $rc, not 1"
grep -q "Video!: Settare lo schermo intero?" "$E2E_TMP/err" || fail "the question was not reported: $(cat "$E2E_TMP/err")"
grep -q "Error: Impossibile creare la finestra per la rispettiva applicazione!" "$E2E_TMP/err" ||
  fail "the failure was not reported: $(cat "$E2E_TMP/err")"
# The reason follows the first message, in one line; the window failed for the same reason,
# which is not said twice.
want="Video!: Settare lo schermo intero?  
Reason: No display is available: neither DISPLAY nor WAYLAND_DISPLAY is set
Error: Impossibile creare la finestra per la rispettiva applicazione!"
[ "$(cat "$E2E_TMP/err")" = "$want" ] || fail "standard error says
$(cat "$E2E_TMP/err")"
echo "ok"
