# shellcheck shell=bash
# Sourced, not run: functions that prepare a private X display and private Wine prefixes for
# running the Windows build, and clean them up. Sourcing starts nothing and sets no traps;
# the caller starts the environment and puts the cleanup into its own traps:
#
#   source scripts/wine-env.sh
#   trap vantrel_wine_cleanup EXIT      # (with whatever else the caller cleans up)
#   trap 'exit 130' INT
#   trap 'exit 143' TERM
#   vantrel_wine_start || exit 1
#
# Settings (environment, read by vantrel_wine_start):
#   VANTREL_WINE_ROOT     where prefixes live (default: <repo>/build/mingw/wine)
#   VANTREL_WINE_DPIS     the DPIs to prepare a prefix for, the first one active (default: 96)
#   VANTREL_WINE_DISPLAY  "private" (default): start an Xvfb of our own;
#                         "local": use $DISPLAY when it answers, else start an Xvfb
#   VANTREL_XVFB_SCREEN   size of the private screen (default: 1280x1024x24)
#
# After vantrel_wine_start: DISPLAY, WINEPREFIX, WINEDEBUG, WINEARCH are exported;
# VANTREL_WINE_READY=1; vantrel_wine_use DPI switches WINEPREFIX to the prefix prepared for
# DPI; VANTREL_XVFB_STARTED=1 when the display is ours. Nothing is started that listens or
# types: the tests type their keys through xdotool themselves (tests/windows/e2e/x_typist.h).
#
# One prefix is made with wineboot once and kept under VANTREL_WINE_ROOT/base; every session
# gets fresh copies of it (a copy is about 0.4 s, wineboot about 7 s), so no run sees what an
# earlier run left in the registry, and two sessions never share a wineserver.
#
# Every step returns on failure by itself: callers use these functions in conditions
# (`vantrel_wine_start || exit 1`), where errexit does not apply.

_vantrel_repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

_vantrel_xvfb_pid=""
_vantrel_session_dir=""
declare -gA _vantrel_prefix_of_dpi=()
declare -gA _vantrel_keepalive_fd=()

_vantrel_log() { echo "wine-env: $*" >&2; }

vantrel_wine_cleanup() {
  local dpi prefix fd
  for dpi in "${!_vantrel_keepalive_fd[@]}"; do
    fd=${_vantrel_keepalive_fd[$dpi]}
    exec {fd}>&-
  done
  _vantrel_keepalive_fd=()
  for dpi in "${!_vantrel_prefix_of_dpi[@]}"; do
    prefix="${_vantrel_prefix_of_dpi[$dpi]}"
    # Only the server of our own prefix, and every Wine process attached to it.
    WINEPREFIX="$prefix" timeout 20 wineserver -k >/dev/null 2>&1 || true
  done
  _vantrel_prefix_of_dpi=()
  if [[ -n "$_vantrel_xvfb_pid" ]]; then
    kill "$_vantrel_xvfb_pid" 2>/dev/null || true
    local i
    for ((i = 0; i < 50; i++)); do
      kill -0 "$_vantrel_xvfb_pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -9 "$_vantrel_xvfb_pid" 2>/dev/null || true
    _vantrel_xvfb_pid=""
  fi
  if [[ -n "$_vantrel_session_dir" ]]; then
    rm -rf "$_vantrel_session_dir"
    _vantrel_session_dir=""
  fi
  unset VANTREL_WINE_READY
}

# Starts an Xvfb on a display number the server itself finds free and sets DISPLAY.
_vantrel_start_xvfb() {
  local fdfile="$_vantrel_session_dir/xvfb.display"
  : >"$fdfile" || return 1
  # Keys are held for as long as a test's pace says; a repeat after the usual 660 ms would
  # be a key no test pressed, so it comes only after far longer than any test holds one.
  Xvfb -displayfd 9 -screen 0 "$VANTREL_XVFB_SCREEN" -nolisten tcp -noreset -ardelay 5000 \
    9>"$fdfile" >"$_vantrel_session_dir/xvfb.log" 2>&1 &
  _vantrel_xvfb_pid=$!
  echo "$_vantrel_xvfb_pid" >"$_vantrel_session_dir/xvfb.pid" || return 1
  local i
  for ((i = 0; i < 100; i++)); do
    if [[ -s "$fdfile" ]] && grep -q '^[0-9]\+$' "$fdfile"; then
      DISPLAY=":$(cat "$fdfile")"
      export DISPLAY
      export VANTREL_XVFB_STARTED=1
      return 0
    fi
    kill -0 "$_vantrel_xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  _vantrel_log "Xvfb did not start:"
  cat "$_vantrel_session_dir/xvfb.log" >&2
  return 1
}

_vantrel_display_answers() {
  [[ -n "${DISPLAY:-}" ]] && timeout 5 xdpyinfo >/dev/null 2>&1
}

_vantrel_wine_stamp() { echo "$(wine --version 2>/dev/null) managed=N dpi=96 marlett v2"; }

# Wine draws the caption buttons (close, minimise), menu check marks and scroll arrows with
# glyphs of its Marlett font. Debian's Wine never looks in the folder where Debian puts
# Wine's own fonts (/usr/share/wine/fonts), so without a copy in the prefix the title bars
# show letters ("r" for the close cross) instead.
_vantrel_marlett=/usr/share/wine/fonts/marlett.ttf

# Makes the base prefix once (under a lock, for concurrent sessions on one build dir).
_vantrel_ensure_base() {
  local base="$VANTREL_WINE_ROOT/base" stamp
  stamp="$(_vantrel_wine_stamp)"
  mkdir -p "$VANTREL_WINE_ROOT" || return 1
  if [[ ! -f "$_vantrel_marlett" ]]; then
    _vantrel_log "$_vantrel_marlett is missing (Debian package fonts-wine; scripts/setup.sh)"
    return 1
  fi
  (
    flock -w 600 9 || {
      _vantrel_log "timed out waiting for $VANTREL_WINE_ROOT/.lock"
      exit 1
    }
    if [[ -f "$base/.vantrel-stamp" && "$(cat "$base/.vantrel-stamp")" == "$stamp" ]]; then
      exit 0
    fi
    rm -rf "$base" || exit 1
    local started=$SECONDS
    # No Mono or Gecko installers: nothing here needs them, and their prompts would hang.
    if ! WINEPREFIX="$base" WINEDLLOVERRIDES="mscoree,mshtml=" \
      timeout "$VANTREL_WINE_BOOT_TIMEOUT" wine wineboot -i >"$VANTREL_WINE_ROOT/wineboot.log" 2>&1; then
      _vantrel_log "wineboot failed or timed out; log:"
      cat "$VANTREL_WINE_ROOT/wineboot.log" >&2
      WINEPREFIX="$base" wineserver -k >/dev/null 2>&1 || true
      exit 1
    fi
    # Unmanaged windows: with no window manager on the display, winex11 otherwise waits about
    # 2 s for one every time a captioned window is hidden or destroyed.
    WINEPREFIX="$base" timeout 60 wine reg add 'HKCU\Software\Wine\X11 Driver' \
      /v Managed /t REG_SZ /d N /f >/dev/null &&
      WINEPREFIX="$base" timeout 60 wine reg add 'HKCU\Control Panel\Desktop' \
        /v LogPixels /t REG_DWORD /d 96 /f >/dev/null || exit 1
    cp "$_vantrel_marlett" "$base/drive_c/windows/Fonts/" || exit 1
    # Stopping the server writes the registry to disk, so copies of the prefix are complete.
    WINEPREFIX="$base" timeout 60 wineserver -k || true
    WINEPREFIX="$base" timeout 60 wineserver -w || true
    echo "$stamp" >"$base/.vantrel-stamp" || exit 1
    _vantrel_log "made the base Wine prefix in $((SECONDS - started)) s"
  ) 9>"$VANTREL_WINE_ROOT/.lock"
}

# Copies the base prefix for this session and sets its DPI. The value is edited in the
# saved registry, which saves starting a wineserver (about 0.9 s) just to change it.
_vantrel_make_prefix() {
  local dpi=$1 prefix="$_vantrel_session_dir/dpi$1"
  cp -a --reflink=auto "$VANTREL_WINE_ROOT/base" "$prefix" || return 1
  if [[ "$dpi" != 96 ]]; then
    local hex
    hex="$(printf 'dword:%08x' "$dpi")"
    if awk -v value="$hex" '
      /^\[/ { in_desktop = ($0 ~ /^\[Control Panel\\\\Desktop\]/) }
      in_desktop && /^"LogPixels"=/ { $0 = "\"LogPixels\"=" value; done = 1 }
      { print }
      END { if (!done) exit 3 }' "$prefix/user.reg" >"$prefix/user.reg.new"; then
      mv "$prefix/user.reg.new" "$prefix/user.reg" || return 1
    else
      rm -f "$prefix/user.reg.new"
      WINEPREFIX="$prefix" timeout 60 wine reg add 'HKCU\Control Panel\Desktop' \
        /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null || return 1
    fi
  fi
  _vantrel_prefix_of_dpi[$dpi]="$prefix"
}

# Points WINEPREFIX at this session's prefix for DPI, starts its server and brings up Wine's
# own background processes (services, the desktop), with their output at /dev/null.
#
# Those background processes keep the standard output of the process that started them. Were
# a test the first, ctest would wait for them to end before calling it done: about 30 s for
# the services, and about 3 s after every test for the desktop, which ends soon after its last
# user. So one idle Wine console, reading from a pipe only this shell writes, stays attached
# all session long and keeps them up; it ends with this shell even if the shell is killed.
vantrel_wine_use() {
  local dpi=$1
  if [[ -z "${_vantrel_prefix_of_dpi[$dpi]:-}" ]]; then
    _vantrel_make_prefix "$dpi" || return 1
  fi
  export WINEPREFIX="${_vantrel_prefix_of_dpi[$dpi]}"
  export VANTREL_WINE_DPI="$dpi"
  if [[ -z "${_vantrel_keepalive_fd[$dpi]:-}" ]]; then
    # Lingers 30 s at most after the last Wine process, should cleanup never run.
    wineserver -p30 || return 1
    local fifo="$WINEPREFIX.keepalive" fd
    rm -f "$fifo" || return 1
    mkfifo "$fifo" || return 1
    wine cmd <"$fifo" >/dev/null 2>&1 &
    exec {fd}>"$fifo" || return 1
    _vantrel_keepalive_fd[$dpi]=$fd
    # The console must be up before anything else starts the desktop: a console that comes
    # up later, on a busy machine, joins a desktop a test started, which then outlives the
    # test with the test's output, and ctest waits for it until the test times out. The
    # console shows it is up by running a first command.
    local ready="$WINEPREFIX.keepalive-ready"
    rm -f "$ready" || return 1
    printf 'echo up>"Z:%s"\r\n' "${ready//\//\\}" >&"$fd" || return 1
    _vantrel_wait_for_wine "$WINEPREFIX" "the Wine console to come up" test -e "$ready" ||
      return 1
    # Waits for the background processes; they must not hold the pipe open themselves.
    wine cmd /c exit </dev/null >/dev/null 2>&1 {fd}>&- &
    local started=$!
    if ! _vantrel_wait_for_wine "$WINEPREFIX" "Wine to start a program" \
      _vantrel_ended "$started"; then
      kill "$started" 2>/dev/null || true
      _vantrel_log "Wine does not start in $WINEPREFIX"
      return 1
    fi
    wait "$started" || {
      _vantrel_log "Wine does not start in $WINEPREFIX (a first program failed)"
      return 1
    }
  fi
}

_vantrel_ended() { ! kill -0 "$1" 2>/dev/null; }

# What the Wine processes of PREFIX have done so far: how many there are and the CPU time
# (clock ticks) they have used, as one line. They are the processes whose environment names
# the prefix, its wineserver among them.
_vantrel_wine_activity() {
  local prefix=$1 pid stat total=0 pids=() fields=()
  mapfile -t pids < <(grep -lzxF "WINEPREFIX=$prefix" /proc/[0-9]*/environ 2>/dev/null |
    cut -d/ -f3)
  for pid in "${pids[@]}"; do
    read -r stat 2>/dev/null <"/proc/$pid/stat" || continue
    # After the name in parentheses: the state is the first field, utime the 12th, stime
    # the 13th.
    read -r -a fields <<<"${stat##*) }"
    total=$((total + fields[11] + fields[12]))
  done
  echo "${#pids[@]} processes, $total ticks"
}

# Waits until the command "$@" succeeds, for as long as Wine in PREFIX is at work on it: a
# start is slow on a busy machine, but one whose processes have neither used CPU time nor
# come or gone for VANTREL_WINE_STALL seconds (default 60) is stuck. Fails then, and after
# VANTREL_WINE_START_LIMIT seconds (default 600) in any case, saying which it was.
_vantrel_wait_for_wine() {
  local prefix=$1 what=$2
  shift 2
  local stall=${VANTREL_WINE_STALL:-60} limit=${VANTREL_WINE_START_LIMIT:-600}
  local started=$SECONDS changed=$SECONDS last="" now polls=0
  until "$@"; do
    # The activity every second; the command every 0.2 s.
    if ((polls++ % 5 == 0)); then
      now="$(_vantrel_wine_activity "$prefix")"
      if [[ "$now" != "$last" ]]; then
        last=$now
        changed=$SECONDS
      elif ((SECONDS - changed >= stall)); then
        _vantrel_log "waited $((SECONDS - started)) s for $what in $prefix; its Wine" \
          "processes ($now) have done nothing for $stall s"
        return 1
      fi
      if ((SECONDS - started >= limit)); then
        _vantrel_log "waited $limit s for $what in $prefix, the limit ($now)"
        return 1
      fi
    fi
    sleep 0.2
  done
  if ((SECONDS - started >= 10)); then
    _vantrel_log "waited $((SECONDS - started)) s for $what in $prefix"
  fi
}

# Removes what shells that were killed before they could clean up left behind: their session
# folder and their Xvfb (their Wine processes end by themselves).
_vantrel_remove_stale_sessions() {
  local dir pid xvfb
  for dir in "$VANTREL_WINE_ROOT"/session.*; do
    [[ -d "$dir" ]] || continue
    pid="${dir##*.}"
    kill -0 "$pid" 2>/dev/null && continue
    xvfb="$(cat "$dir/xvfb.pid" 2>/dev/null || true)"
    if [[ -n "$xvfb" ]] && tr '\0' ' ' <"/proc/$xvfb/cmdline" 2>/dev/null | grep -q '^Xvfb -displayfd'; then
      kill "$xvfb" 2>/dev/null || true
    fi
    rm -rf "$dir"
  done
}

# Prepares the display and the prefixes, and makes the first DPI's prefix the active one.
vantrel_wine_start() {
  : "${VANTREL_WINE_ROOT:=${_vantrel_repo_root}/build/mingw/wine}"
  : "${VANTREL_WINE_DPIS:=96}"
  : "${VANTREL_WINE_DISPLAY:=private}"
  : "${VANTREL_XVFB_SCREEN:=1280x1024x24}"
  : "${VANTREL_WINE_BOOT_TIMEOUT:=180}"
  export WINEDEBUG=-all
  export WINEARCH=win64
  # The 64-bit loader directly: the wrapper only adds a hint about the missing 32-bit one.
  if [[ -x /usr/lib/wine/wine64 ]]; then
    export WINELOADER=/usr/lib/wine/wine64
  fi

  mkdir -p "$VANTREL_WINE_ROOT" || return 1
  _vantrel_remove_stale_sessions
  _vantrel_session_dir="$VANTREL_WINE_ROOT/session.$$"
  rm -rf "$_vantrel_session_dir" || return 1
  mkdir -p "$_vantrel_session_dir" || return 1

  unset VANTREL_XVFB_STARTED
  if [[ "$VANTREL_WINE_DISPLAY" == local ]] && _vantrel_display_answers; then
    _vantrel_log "using the display $DISPLAY"
  else
    _vantrel_start_xvfb || return 1
    _vantrel_log "started Xvfb on $DISPLAY ($VANTREL_XVFB_SCREEN)"
  fi

  _vantrel_ensure_base || return 1
  local dpi
  for dpi in $VANTREL_WINE_DPIS; do
    _vantrel_make_prefix "$dpi" || return 1
  done
  # shellcheck disable=SC2086
  set -- $VANTREL_WINE_DPIS
  vantrel_wine_use "$1" || return 1
  export VANTREL_WINE_READY=1
}
