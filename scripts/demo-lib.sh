# shellcheck shell=bash
# Sourced by run.sh and screenshot.sh: builds the program, and shows it at work on a display
# of our own (a Wine Notepad to hover, the inspector reporting it, a screenshot).

_demo_repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

demo_log() { echo "vantrel: $*" >&2; }

# Builds vantrel.exe with the mingw preset; prints its path.
demo_build() {
  local log="$_demo_repo/build/logs/demo-build.log"
  mkdir -p "$_demo_repo/build/logs"
  bash "$_demo_repo/scripts/setup.sh" >&2
  if ! { cmake --preset mingw -S "$_demo_repo" &&
    cmake --build --preset mingw --target vantrel -j "$(nproc)"; } >"$log" 2>&1; then
    cat "$log" >&2
    demo_log "build failed (log: $log)"
    return 1
  fi
  local exe
  for exe in "$_demo_repo/build/mingw/bin/vantrel.exe" "$_demo_repo/build/mingw/vantrel.exe"; do
    if [[ -f "$exe" ]]; then
      echo "$exe"
      return 0
    fi
  done
  demo_log "the build made no vantrel.exe"
  return 1
}

# Polls until a visible window whose title matches PATTERN exists; prints its id.
demo_wait_window() {
  local pattern=$1 timeout=${2:-30} deadline id
  deadline=$((SECONDS + timeout))
  while ((SECONDS < deadline)); do
    id="$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n 1 || true)"
    if [[ -n "$id" ]]; then
      echo "$id"
      return 0
    fi
    sleep 0.2
  done
  demo_log "no window named like '$pattern' appeared within ${timeout} s"
  return 1
}

# Sets X, Y, WIDTH, HEIGHT for window id $1.
demo_geometry() {
  X="" Y="" WIDTH="" HEIGHT=""
  while IFS='=' read -r key value; do
    case $key in
      X | Y | WIDTH | HEIGHT) printf -v "$key" '%s' "$value" ;;
    esac
  done < <(xdotool getwindowgeometry --shell "$1")
  [[ -n "$X" && -n "$WIDTH" ]]
}

_demo_pids=()
demo_stop_programs() {
  local pid
  for pid in "${_demo_pids[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  _demo_pids=()
}

# On the current (private) display: opens a Notepad, starts the inspector, puts the mouse
# over the Notepad and lets the inspector follow it for a few seconds. Sets DEMO_INSPECTOR.
demo_scene() {
  local exe=$1 target
  wine notepad >/dev/null 2>&1 &
  _demo_pids+=($!)
  target="$(demo_wait_window 'Notepad' 60)" || return 1

  wine "$exe" >/dev/null 2>&1 &
  _demo_pids+=($!)
  DEMO_INSPECTOR="$(demo_wait_window 'Vantrel' 60)" || return 1
  demo_log "the inspector is up (X window $DEMO_INSPECTOR)"

  demo_geometry "$target" || return 1
  # A few steps across the Notepad's text area, as a hand would move.
  local step
  for step in 1 2 3 4 5; do
    xdotool mousemove $((X + WIDTH * step / 8)) $((Y + HEIGHT / 2))
    sleep 0.3
  done
  xdotool mousemove $((X + WIDTH / 3)) $((Y + HEIGHT / 2))
  # Let it track: the inspector refreshes on a timer.
  sleep 2
}

# Saves the whole screen to $1; with a window id as $2, crops to that window. Without
# metadata or time stamps, so an unchanged picture gives a byte-identical file.
demo_screenshot() {
  local out=$1 window=${2:-} crop=()
  mkdir -p "$(dirname "$out")"
  import -window root "$out.full.png"
  if [[ -n "$window" ]] && demo_geometry "$window"; then
    crop=(-crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage)
  fi
  convert "$out.full.png" "${crop[@]}" -strip -define png:exclude-chunks=date,time "$out"
  rm -f "$out.full.png"
}
