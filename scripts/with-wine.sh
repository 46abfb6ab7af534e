#!/usr/bin/env bash
# Runs one command inside a private Wine environment (own Xvfb, fresh prefix), e.g.
#   bash scripts/with-wine.sh ctest --test-dir build/mingw -R Hover
# VANTREL_WINE_DPIS="144" picks another DPI. The tests read the DPI from the system and
# fail when it is not VANTREL_EXPECT_DPI, which this sets to the prepared one.
set -euo pipefail
# shellcheck source=wine-env.sh
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
trap vantrel_wine_cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
vantrel_wine_start || {
  echo "with-wine: could not prepare the Wine environment" >&2
  exit 1
}
# What the tests must find the system reporting.
export VANTREL_EXPECT_DPI="${VANTREL_EXPECT_DPI:-$VANTREL_WINE_DPI}"
# In the background and waited for, so that a signal to this script cleans up at once (a
# foreground child would hold the trap back until it ends); stdin stays the caller's.
"$@" <&0 &
status=0
wait $! || status=$?
exit "$status"
