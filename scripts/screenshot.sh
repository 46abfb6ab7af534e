#!/usr/bin/env bash
# Makes docs/screenshot.png for the README: the inspector, on a private display, reporting a
# real window (a Wine Notepad under the cursor), cropped to the inspector's window.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$repo"
# shellcheck source=demo-lib.sh
source scripts/demo-lib.sh

exe="$(demo_build)"

export VANTREL_WINE_ROOT="$repo/build/mingw/wine"
export VANTREL_WINE_DISPLAY=private
# shellcheck source=wine-env.sh
source scripts/wine-env.sh
trap 'demo_stop_programs; vantrel_wine_cleanup' EXIT

demo_scene "$exe"
# Open the first parent section: Check1's centre on the screen at 96 dpi (client area at
# (10, 26), the box at (264, 64) inside it, 17 x 14 pixels), then back over the Notepad.
xdotool mousemove 282 97 click 1
xdotool mousemove $((X + WIDTH / 3)) $((Y + HEIGHT / 2))
sleep 1
demo_screenshot "$repo/docs/screenshot.png" "$DEMO_INSPECTOR"
demo_log "wrote $repo/docs/screenshot.png"
