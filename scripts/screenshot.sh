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
demo_screenshot "$repo/docs/screenshot.png" "$DEMO_INSPECTOR"
demo_log "wrote $repo/docs/screenshot.png"
