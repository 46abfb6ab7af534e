#!/usr/bin/env bash
# Checks that the user's demo starts no server: runs a demo script (scripts/run.sh unless
# another command is given) with no display, so that it shows the inspector on a private
# display of its own and ends by itself, and from the moment the inspector runs until the
# script ends, looks at every process the script started (each carries a marker in its
# environment, as its children inherit it): none may listen on a TCP port, and none may be
# a key-typing server (the tests type their own keys, through xdotool). The script must end
# well, too.
#
#   bash scripts/check-demo-servers.sh                        # scripts/run.sh
#   bash scripts/check-demo-servers.sh bash scripts/screenshot.sh  # rewrites docs/screenshot.png
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$repo"
demo=("$@")
((${#demo[@]})) || demo=(bash scripts/run.sh)
# Up to the inspector's start the demo may have to build it.
start_limit=${VANTREL_DEMO_START_LIMIT:-600}

fail() {
  echo "demo-servers: $*" >&2
  exit 1
}

marker="VANTREL_DEMO_CHECK=$$.$RANDOM"
marked() { grep -lzxF "$marker" /proc/[0-9]*/environ 2>/dev/null | cut -d/ -f3 || true; }

# The inodes of the sockets that listen on a TCP port, each with its port: from the kernel's
# tables (state 0A is LISTEN; the port is the local address's hexadecimal part after ':').
listening_sockets() {
  local address state inode
  # shellcheck disable=SC2034 # the columns between are read past
  while read -r _ address _ state _ _ _ _ _ inode _; do
    [[ "$state" == 0A ]] && echo "$inode $((16#${address##*:}))"
  done < <(tail -q -n +2 /proc/net/tcp /proc/net/tcp6 2>/dev/null)
}

# Fails, naming it, on a marked process that listens on a TCP port or is a typist.
look() {
  local pid command inode port
  declare -A port_of=()
  while read -r inode port; do
    port_of[$inode]=$port
  done < <(listening_sockets)
  for pid in $(marked); do
    command="$(tr '\0' ' ' 2>/dev/null <"/proc/$pid/cmdline")" || continue
    case $command in
      *x-typist* | *python*) fail "the demo runs a key-typing server: process $pid ($command)" ;;
    esac
    for inode in $(find "/proc/$pid/fd" -lname 'socket:*' -printf '%l\n' 2>/dev/null |
      sed 's/^socket:\[\([0-9]*\)\]$/\1/'); do
      port=${port_of[$inode]:-}
      [[ -z "$port" ]] || fail "process $pid of the demo listens on TCP port $port ($command)"
    done
  done
}

log="$repo/build/logs/demo-servers-demo.log"
mkdir -p "$(dirname "$log")"
env -u DISPLAY "$marker" "${demo[@]}" >"$log" 2>&1 &
demo_pid=$!
trap 'kill "$demo_pid" 2>/dev/null || true' EXIT

# The inspector runs once one of the marked processes is vantrel.exe.
inspector_runs() {
  local pid
  for pid in $(marked); do
    tr '\0' ' ' 2>/dev/null <"/proc/$pid/cmdline" | grep -q 'vantrel\.exe' && return 0
  done
  return 1
}
started=$SECONDS
until inspector_runs; do
  if ! kill -0 "$demo_pid" 2>/dev/null; then
    cat "$log" >&2
    fail "the demo ended before its inspector ran"
  fi
  ((SECONDS - started < start_limit)) || fail "no inspector ran within $start_limit s"
  sleep 0.2
done
echo "demo-servers: the inspector runs after $((SECONDS - started)) s; looking until the demo ends"

looks=0
while kill -0 "$demo_pid" 2>/dev/null; do
  look
  looks=$((looks + 1))
  sleep 0.2
done
status=0
wait "$demo_pid" || status=$?
trap - EXIT
if ((status != 0)); then
  cat "$log" >&2
  fail "the demo failed (exit $status)"
fi
((looks > 0)) || fail "the demo ended before it could be looked at"
echo "demo-servers: ${demo[*]} listened on no TCP port and ran no typist ($looks looks)"
