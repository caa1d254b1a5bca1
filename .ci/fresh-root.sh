#!/usr/bin/env bash
# A fresh machine in CI: bootstraps a minimal Debian root of the given release (mmdebstrap,
# variant apt) from the Debian mirror this machine's apt uses, clones this checkout into it,
# and runs the README's commands inside it with chroot as a new user types them:
# scripts/run-demo.sh with no display (it must render the pictures and exit 0), then
# scripts/run-tests.sh (every test must pass), then the further checks in
# checks_inside_root. Nothing of this machine goes in but the clone: the root installs what
# it needs itself. Needs root (mmdebstrap in root mode, mount, chroot).
#
#   fresh-root.sh bookworm|trixie
#
# The new root's apt sources are this machine's own, with its release's suite names
# replaced by the new root's (bookworm-updates becomes trixie-updates, and so on).
#
# The root is made in a new folder under /var/tmp. FRESH_ROOT_KEEP=1: keep it afterwards, to
# look inside; FRESH_ROOT_LOG_DIR: where the commands' whole output is kept (default
# build/ci/fresh-root-RELEASE); FRESH_ROOT_LOCK: see below.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
commit=$(git -C "$repo" rev-parse HEAD)
# The releases a user may have, with the version number they are known by.
declare -A release_versions=([bookworm]=12 [trixie]=13)
suite=${1:-}
if [ $# -ne 1 ] || [ -z "${release_versions[$suite]:-}" ]; then
  echo "usage: fresh-root.sh bookworm|trixie" >&2
  exit 2
fi
release="Debian ${release_versions[$suite]} ($suite)"
stage_start=$SECONDS
step_start=$SECONDS

log() { echo "fresh-root $suite: $*"; }
# Ends a step: its name and how long it took.
step_done() {
  log "$1: $((SECONDS - step_start)) s"
  step_start=$SECONDS
}

if [ "$(id -u)" -ne 0 ]; then
  echo "fresh-root: needs root (mmdebstrap, mount, chroot)" >&2
  exit 1
fi
missing=()
command -v mmdebstrap >/dev/null || missing+=(mmdebstrap)
command -v git >/dev/null || missing+=(git)
if [ ${#missing[@]} -ne 0 ]; then
  log "installing on this machine: ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq -o DPkg::Lock::Timeout=600 \
    --no-install-recommends "${missing[@]}" >/dev/null
fi

# This machine's release, whose suite names its apt sources use.
host_suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
if [ -z "$host_suite" ]; then
  echo "fresh-root: /etc/os-release names no release codename to derive apt sources from" >&2
  exit 1
fi

# Writes an apt source file with the host's suite names replaced by the new root's:
# "bookworm", "bookworm-updates" and "bookworm-security" become "trixie", "trixie-updates"
# and "trixie-security". Comments go (they may name another suite).
derive_source() {
  local deb822=0
  [[ $1 == *.sources ]] && deb822=1
  awk -v from="$host_suite" -v to="$suite" -v deb822="$deb822" '
    function rename(word) {
      return (word == from || index(word, from "-") == 1) ? to substr(word, length(from) + 1) : word
    }
    /^[ \t]*#/ { next }
    deb822 && /^Suites:/ { for (i = 2; i <= NF; i++) $i = rename($i); print; next }
    !deb822 && /^deb(-src)?[ \t]/ { for (i = 2; i <= NF; i++) $i = rename($i); print; next }
    { print }
  ' "$1" >"$2"
}

work=$(mktemp -d /var/tmp/lumora-fresh-root-work.XXXXXX)
trap 'rm -rf "$work"' EXIT
# The same Debian mirror as this machine's apt: its source files that name its suite and a
# Debian archive, renamed to the new root's suite.
sources=()
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
  if [ -f "$f" ] && grep -Eq "^[^#]*\b$host_suite\b" "$f" &&
    grep -Eq '^[^#]*https?://[^ ]*/debian' "$f"; then
    derive_source "$f" "$work/$(basename "$f")"
    sources+=("$work/$(basename "$f")")
  fi
done
if [ ${#sources[@]} -eq 0 ]; then
  echo "fresh-root: no Debian $host_suite source in /etc/apt to derive $suite's from" >&2
  exit 1
fi

root=$(mktemp -d /var/tmp/lumora-fresh-root.XXXXXX)
logs=${FRESH_ROOT_LOG_DIR:-$repo/build/ci/fresh-root-$suite}
mkdir -p "$logs"
mounts=() # mount points in the order they were mounted; unmounted in reverse

# Processes still running inside the root (a test's leftover X server) would keep its
# mounts busy; they were started in there by this script, so they are ended here.
end_processes_inside() {
  local link pid
  for link in /proc/[0-9]*/root; do
    pid=${link#/proc/}
    pid=${pid%/root}
    [ "$(readlink "$link" 2>/dev/null)" = "$root" ] && kill -9 "$pid" 2>/dev/null || true
  done
}

still_mounted_under_root() {
  awk -v r="$root" '$2 == r || index($2, r "/") == 1 { found = 1 } END { exit !found }' /proc/self/mounts
}

cleanup() {
  local status=$? i
  step_start=$SECONDS
  end_processes_inside
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
    umount "${mounts[$i]}" 2>/dev/null || { sleep 1 && umount "${mounts[$i]}"; } ||
      log "could not unmount ${mounts[$i]}"
  done
  if still_mounted_under_root; then
    log "something is still mounted under $root; it is left in place" >&2
    status=1
  elif [ "${FRESH_ROOT_KEEP:-0}" = 1 ]; then
    log "the root is kept in $root"
  else
    # --one-file-system: never into anything mounted, whatever happened above.
    rm -rf --one-file-system "$root"
  fi
  rm -rf "$work"
  step_done "unmount and clean up"
  log "total $((SECONDS - stage_start)) s"
  exit "$status"
}
trap cleanup EXIT
# Interrupted or stopped, it still unmounts: the exit runs the cleanup.
trap 'exit 130' INT
trap 'exit 143' TERM HUP

log "bootstrapping $release into $root from:"
cat "${sources[@]}"
# The root keeps apt's view of the mirror (a snapshot's Release file may be past its date).
mmdebstrap --quiet --variant=apt --aptopt='Acquire::Check-Valid-Until "false"' \
  "$suite" "$root" "${sources[@]}"
step_done "bootstrap"

# A clone of this checkout's commit, where a user would keep it: their home folder.
git clone --quiet --no-local "$repo" "$root/root/lumora"
git -C "$root/root/lumora" checkout --quiet --detach "$commit"
step_done "clone of $commit"

mount -t proc proc "$root/proc" && mounts+=("$root/proc")
# The machine's devices, kept private so that nothing mounted below shows on the host.
mount --bind /dev "$root/dev" && mounts+=("$root/dev")
mount --make-private "$root/dev"
mount -t tmpfs -o mode=1777,nosuid,nodev tmpfs "$root/dev/shm" && mounts+=("$root/dev/shm")
mount -t tmpfs -o mode=1777,nosuid,nodev tmpfs "$root/tmp" && mounts+=("$root/tmp")
step_done "mounts"

# A login's environment and nothing of CI's: no display, no build settings; the locale a
# fresh Debian machine starts with (C.UTF-8 is built into its C library).
inside() {
  chroot "$root" /usr/bin/env -i HOME=/root USER=root LOGNAME=root TERM=dumb LANG=C.UTF-8 \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    /bin/bash -c "cd /root/lumora && $1"
}

# Runs a command inside, its output to the log and here. In the background and waited for,
# so that a signal to this script is handled at once, not when the command ends.
run_inside() {
  local log=$1 command=$2 pid
  inside "$command" > >(tee "$log") 2>&1 &
  pid=$!
  wait "$pid"
}

# What the run command will install, fetched into the root's apt cache beforehand: a root
# made beside another root's build waits on the network now, not in its own turn. The run
# command still installs it all itself.
if ! run_inside "$logs/download.log" 'scripts/install-deps.sh --download-only' >/dev/null; then
  log "fetching the packages beforehand failed (see $logs/download.log); the run command fetches them"
fi
step_done "packages fetched"

# FRESH_ROOT_LOCK: a file whose lock the README's commands run under, so that roots made
# side by side build and test one after the other (each build uses both cores).
if [ -n "${FRESH_ROOT_LOCK:-}" ]; then
  exec {lock_fd}>>"$FRESH_ROOT_LOCK"
  log "waiting for the other roots' commands to end ($FRESH_ROOT_LOCK)"
  # In the background and waited for, as run_inside below, to be stopped at once.
  flock "$lock_fd" &
  wait $!
  step_done "wait for the other roots"
fi

failed=()
log "run: scripts/run-demo.sh (no display)"
set +e
run_inside "$logs/run-demo.log" scripts/run-demo.sh
status=$?
set -e
if [ "$status" -ne 0 ]; then
  failed+=("run-demo.sh exited $status")
else
  pictures=$(inside 'ls build/pictures/*.png 2>/dev/null | wc -l')
  if [ "$pictures" -ge 5 ]; then
    log "run-demo.sh rendered $pictures pictures and exited 0"
  else
    failed+=("run-demo.sh exited 0 but rendered $pictures pictures, not 5")
  fi
fi
step_done "run-demo.sh"

log "run: scripts/run-tests.sh"
set +e
run_inside "$logs/run-tests.log" scripts/run-tests.sh
status=$?
set -e
if [ "$status" -ne 0 ]; then
  failed+=("run-tests.sh exited $status")
  # The root and its build go at the end: name its failed tests while they are there.
  inside 'bash .ci/failed-tests.sh build/release' || true
fi
step_done "run-tests.sh"

# ---- Further checks inside the root --------------------------------------------------
# Called once the README's commands have run (whether or not they passed), with the root
# still mounted and its build in /root/lumora/build. A check runs its commands with
# `inside COMMAND` (or `run_inside LOG COMMAND` to keep their output in "$logs"), and adds
# a short reason to `failed` when it fails, so that the others still run.
checks_inside_root() {
  local status
  # The Linux packages: made from this root's build, installed with apt, used from /tmp;
  # then the development files alone in a root of their own, made from within this one.
  log "run: .ci/check-packages.sh"
  set +e
  run_inside "$logs/check-packages.log" 'bash .ci/check-packages.sh'
  status=$?
  set -e
  [ "$status" -eq 0 ] || failed+=("check-packages.sh exited $status")
  step_done "check-packages.sh"
}
checks_inside_root
# ---------------------------------------------------------------------------------------

if [ ${#failed[@]} -ne 0 ]; then
  log "FAILED: ${failed[*]}" >&2
  exit 1
fi
log "the README's commands work on a fresh $release"
