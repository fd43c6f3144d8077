#!/bin/sh
# Runs COMMAND (a ctest run of the Windows build) with one Wine prefix for all
# its test programs, so Windows is set up once, not once a test; the prefix's
# wineserver is stopped and the prefix removed afterwards, whatever happens.
# Usage: with-wine.sh COMMAND [ARGS...]
set -u
wine=$(command -v wine64 || ls /usr/lib/wine/wine64 2>/dev/null || true)
wineserver=$(command -v wineserver || ls /usr/lib/wine/wineserver 2>/dev/null || true)
[ -n "$wine" ] && [ -n "$wineserver" ] || { echo "wine64 is not installed" >&2; exit 1; }
work=$(mktemp -d)
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
cleanup() {
  "$wineserver" -k 2>/dev/null
  "$wineserver" -w 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
# Windows is set up here, once, rather than inside the first test's time.
unset DISPLAY WAYLAND_DISPLAY
timeout 300 "$wine" wineboot --init >/dev/null 2>&1
"$@"
