#!/usr/bin/env bash
# Makes docs/screenshot.png for the README: the inspector, on a private display at 96 dpi,
# reporting a real window (a Wine Notepad under the cursor) with its first parent section
# open, cropped to the inspector's window. It is a release build whose title shows a
# contact address as a published release does (package.sh would take it; it is at the
# domain reserved for tests), not the developer placeholder.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$repo"
# shellcheck source=demo-lib.sh
source scripts/demo-lib.sh
demo_set_traps

address=feedback@vantrel.test
exe="$(demo_build "$address")"
VANTREL_WINE_DPIS=96 demo_start_wine private

inspector="" notepad=""
demo_scene "$exe" inspector notepad
# Open the first parent section by clicking Check1's centre. At 96 dpi the client area starts
# 3 pixels right of the window's corner and 19 down (border and tool-window caption), and the
# box is 17 x 14 pixels at (264, 64) in it.
frame_left=3 frame_top=19
demo_click "$inspector" $((frame_left + 264 + 8)) $((frame_top + 64 + 7))
demo_hover "$notepad"
sleep 1
demo_screenshot "$repo/docs/screenshot.png" "$inspector"
demo_log "wrote $repo/docs/screenshot.png"
