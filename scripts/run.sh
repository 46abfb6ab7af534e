#!/usr/bin/env bash
# Builds vantrel.exe and runs it with Wine.
#   On a desktop ($DISPLAY answers): the inspector runs there until you close it.
#   With no display: starts a private one, opens a Notepad, runs the inspector over it for a
#   few seconds and saves a screenshot to build/screenshots/run.png.
# Either way it uses a private Wine prefix under build/mingw/wine.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$repo"
# shellcheck source=demo-lib.sh
source scripts/demo-lib.sh
demo_set_traps

# shellcheck disable=SC2119 # no address: the developer build
exe="$(demo_build)"
demo_start_wine local

if [[ -z "${VANTREL_XVFB_STARTED:-}" ]]; then
  demo_log "running $exe on $DISPLAY; close it (right-click, Exit) to finish"
  # In the background and waited for, so that a signal to this script cleans up at once
  # (a foreground child would hold the trap back until it ends).
  wine "$exe" <&0 &
  status=0
  wait $! || status=$?
  exit "$status"
fi

demo_log "no display found: showing it on a private one ($DISPLAY)"
demo_scene "$exe" inspector notepad
shot="$repo/build/screenshots/run.png"
demo_screenshot "$shot"
demo_log "screenshot of the inspector at work: $shot"
