# shellcheck shell=bash
# Sourced by run.sh and screenshot.sh: builds the program, prepares Wine, and shows the
# program at work on a display of our own (a Wine Notepad to hover, the inspector reporting
# it, a screenshot). Sourcing starts nothing and sets no traps; a caller does
#
#   source scripts/demo-lib.sh
#   demo_set_traps               # demo_cleanup on exit, and on INT and TERM
#   exe="$(demo_build)"
#   demo_start_wine private      # or: local, to use $DISPLAY when it answers
#
# Every function returns non-zero on failure by itself.

_demo_repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=wine-env.sh
source "$_demo_repo/scripts/wine-env.sh"

demo_log() { echo "vantrel: $*" >&2; }

# Builds vantrel.exe with the mingw preset; prints its path. Given an ADDRESS, builds instead
# a release of its own in build/demo-release that shows ADDRESS in its titles, as a
# published one shows its publisher's.
demo_build() {
  local address=${1:-}
  local log="$_demo_repo/build/logs/demo-build.log"
  local exe="$_demo_repo/build/mingw/bin/vantrel.exe"
  local build=(cmake --preset mingw -S "$_demo_repo")
  local make=(cmake --build --preset mingw --target vantrel -j "$(nproc)")
  if [[ -n "$address" ]]; then
    local dir="$_demo_repo/build/demo-release"
    exe="$dir/bin/vantrel.exe"
    build=(cmake -S "$_demo_repo" -B "$dir" -G Ninja
      -DCMAKE_TOOLCHAIN_FILE="$_demo_repo/cmake/mingw-w64-x86_64.cmake"
      -DCMAKE_BUILD_TYPE=Release -DVANTREL_BUILD_TESTS=OFF -DVANTREL_CONTACT_ADDRESS="$address")
    make=(cmake --build "$dir" --target vantrel -j "$(nproc)")
  fi
  mkdir -p "$_demo_repo/build/logs" || return 1
  bash "$_demo_repo/scripts/setup.sh" >&2 || return 1
  if ! { "${build[@]}" && "${make[@]}"; } >"$log" 2>&1; then
    cat "$log" >&2
    demo_log "build failed (log: $log)"
    return 1
  fi
  if [[ ! -f "$exe" ]]; then
    demo_log "the build made no $exe"
    return 1
  fi
  echo "$exe"
}

# Prepares the Wine environment in build/mingw/wine on a DISPLAY_MODE display ("private" or
# "local"; see wine-env.sh).
demo_start_wine() {
  export VANTREL_WINE_ROOT="$_demo_repo/build/mingw/wine"
  export VANTREL_WINE_DISPLAY=$1
  vantrel_wine_start || {
    demo_log "could not prepare the Wine environment"
    return 1
  }
}

_demo_pids=()
demo_stop_programs() {
  local pid
  for pid in "${_demo_pids[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  _demo_pids=()
}

# What a caller's EXIT trap runs: the programs the demo started, then the Wine environment.
demo_cleanup() {
  demo_stop_programs
  vantrel_wine_cleanup
}

# Called by the script itself, not by sourcing: makes its EXIT trap demo_cleanup, and INT
# and TERM exit with the status a signal gives, so that the cleanup runs then too. Replaces
# the script's own traps for these three.
demo_set_traps() {
  trap demo_cleanup EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM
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

# Prints "X Y WIDTH HEIGHT" of window id $1 on the screen.
demo_geometry() {
  local key value x="" y="" width="" height=""
  while IFS='=' read -r key value; do
    case $key in
      X) x=$value ;;
      Y) y=$value ;;
      WIDTH) width=$value ;;
      HEIGHT) height=$value ;;
    esac
  done < <(xdotool getwindowgeometry --shell "$1")
  if [[ -z "$x" || -z "$y" || -z "$width" || -z "$height" ]]; then
    demo_log "no geometry for window $1"
    return 1
  fi
  echo "$x $y $width $height"
}

# Puts the mouse over window id $1, a third of the way across and half way down.
demo_hover() {
  local x y width height
  read -r x y width height < <(demo_geometry "$1") || return 1
  xdotool mousemove $((x + width / 3)) $((y + height / 2))
}

# Clicks at (DX, DY) pixels from the top-left corner of window id $1.
demo_click() {
  local x y width height
  read -r x y width height < <(demo_geometry "$1") || return 1
  xdotool mousemove $((x + $2)) $((y + $3)) click 1
}

# On the current display: opens a Notepad, starts the inspector EXE, and moves the mouse
# across the Notepad as a hand would, ending over it, so the inspector follows it for a few
# seconds. Stores the X window ids of the inspector and the Notepad in the variables named
# INSPECTOR_VAR and NOTEPAD_VAR.
demo_scene() {
  # Locals named apart from any caller's variable: the out-parameters are names.
  local _demo_exe=$1 _demo_notepad _demo_inspector _demo_x _demo_y _demo_w _demo_h _demo_step
  local -n _demo_inspector_out=$2 _demo_notepad_out=$3
  wine notepad >/dev/null 2>&1 &
  _demo_pids+=($!)
  _demo_notepad="$(demo_wait_window 'Notepad' 60)" || return 1

  wine "$_demo_exe" >/dev/null 2>&1 &
  _demo_pids+=($!)
  _demo_inspector="$(demo_wait_window 'Vantrel' 60)" || return 1
  demo_log "the inspector is up (X window $_demo_inspector)"

  read -r _demo_x _demo_y _demo_w _demo_h < <(demo_geometry "$_demo_notepad") || return 1
  for _demo_step in 1 2 3 4 5; do
    xdotool mousemove $((_demo_x + _demo_w * _demo_step / 8)) $((_demo_y + _demo_h / 2)) ||
      return 1
    sleep 0.3
  done
  demo_hover "$_demo_notepad" || return 1
  # Let it track: the inspector refreshes on a timer.
  sleep 2
  _demo_inspector_out=$_demo_inspector
  _demo_notepad_out=$_demo_notepad
}

# Saves the whole screen to $1; with a window id as $2, crops to that window. Without
# metadata or time stamps, so an unchanged picture gives a byte-identical file.
demo_screenshot() {
  local out=$1 window=${2:-} crop=() x y width height
  mkdir -p "$(dirname "$out")" || return 1
  import -window root "$out.full.png" || return 1
  if [[ -n "$window" ]]; then
    read -r x y width height < <(demo_geometry "$window") || return 1
    crop=(-crop "${width}x${height}+${x}+${y}" +repage)
  fi
  convert "$out.full.png" "${crop[@]}" -strip -define png:exclude-chunks=date,time "$out" ||
    return 1
  rm -f "$out.full.png"
}
