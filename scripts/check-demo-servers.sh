#!/usr/bin/env bash
# Checks that the user's demo starts no server: runs a demo script (scripts/run.sh unless
# another command is given) with no display, so that it shows the inspector on a private
# display of its own and ends by itself, and from the moment the inspector runs until the
# script ends, looks at every process the script started (each carries a marker in its
# environment, as its children inherit it): none may listen on a TCP port, and none may be
# a key-typing server (the tests type their own keys, through xdotool). The script must end
# well, too. First it shows the check failing on two stand-ins for a demo, one that listens
# and one that runs a typist, each beside a process named like the inspector.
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
logs="$repo/build/logs"
mkdir -p "$logs"

fail() {
  echo "demo-servers: $*" >&2
  exit 1
}

# The inodes of the sockets that listen on a TCP port, each with its port: from the kernel's
# tables (state 0A is LISTEN; the port is the local address's hexadecimal part after ':').
listening_sockets() {
  local address state inode
  # shellcheck disable=SC2034 # the columns between are read past
  while read -r _ address _ state _ _ _ _ _ inode _; do
    [[ "$state" == 0A ]] && echo "$inode $((16#${address##*:}))"
  done < <(tail -q -n +2 /proc/net/tcp /proc/net/tcp6 2>/dev/null)
}

command_of() { tr '\0' ' ' 2>/dev/null <"/proc/$1/cmdline"; }

# Runs the command "$@" as the demo, with LOG for its output, and fails (exits), saying
# why, unless it passes. Meant for a subshell of its own.
check_demo() {
  local log=$1
  shift
  local marker="VANTREL_DEMO_CHECK=$BASHPID.$RANDOM"
  marked() { grep -lzxF "$marker" /proc/[0-9]*/environ 2>/dev/null | cut -d/ -f3 || true; }

  # Fails, naming it, on a marked process that listens on a TCP port or is a typist.
  look() {
    local pid command inode port
    declare -A port_of=()
    while read -r inode port; do
      port_of[$inode]=$port
    done < <(listening_sockets)
    for pid in $(marked); do
      command="$(command_of "$pid")" || continue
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

  # The inspector runs once one of the marked processes is vantrel.exe.
  inspector_runs() {
    local pid
    for pid in $(marked); do
      command_of "$pid" | grep -q 'vantrel\.exe' && return 0
    done
    return 1
  }

  env -u DISPLAY "$marker" "$@" >"$log" 2>&1 &
  local demo_pid=$! started=$SECONDS looks=0 status=0
  trap 'kill "$demo_pid" 2>/dev/null || true' EXIT
  until inspector_runs; do
    if ! kill -0 "$demo_pid" 2>/dev/null; then
      cat "$log" >&2
      fail "the demo ended before its inspector ran"
    fi
    ((SECONDS - started < start_limit)) || fail "no inspector ran within $start_limit s"
    sleep 0.2
  done
  echo "demo-servers: the inspector runs after $((SECONDS - started)) s; looking until the demo ends"
  while kill -0 "$demo_pid" 2>/dev/null; do
    look
    looks=$((looks + 1))
    sleep 0.2
  done
  wait "$demo_pid" || status=$?
  trap - EXIT
  if ((status != 0)); then
    cat "$log" >&2
    fail "the demo failed (exit $status)"
  fi
  ((looks > 0)) || fail "the demo ended before it could be looked at"
  echo "demo-servers: $* listened on no TCP port and ran no typist ($looks looks)"
}

# NAME, what the message must say, and the stand-in's script (run by bash); it must fail.
must_fail() {
  local name=$1 want=$2 script=$3 output
  if output="$( (check_demo "$logs/demo-servers-$name.log" bash -c "$script") 2>&1)"; then
    fail "the check passed a demo that $name: $output"
  fi
  [[ "$output" == *"$want"* ]] || fail "the check failed a demo that $name, but not for that: $output"
  echo "demo-servers: a demo that $name fails: ${output##*demo-servers: }"
}
inspector='exec -a vantrel.exe sleep 2'
must_fail listens "listens on TCP port" \
  "perl -MIO::Socket::INET -e 'my \$s = IO::Socket::INET->new(Listen => 1, LocalAddr => \"127.0.0.1:0\") or die; sleep 2' & $inspector"
must_fail "runs a typist" "runs a key-typing server" \
  "(exec -a 'python3 scripts/x-typist.py' sleep 2) & $inspector"

(check_demo "$logs/demo-servers-demo.log" "${demo[@]}")
