#!/bin/sh
# Runs COMMAND (a ctest run of the Windows build) with one Wine prefix and one
# Xvfb display for all its test programs, so Windows is set up once, not once
# a test. The test programs show real windows (Wine does not pass
# QT_QPA_PLATFORM on, so Qt takes its Windows platform), which Wine makes only
# on a display. The prefix's wineserver and the display are stopped and the
# prefix removed afterwards, whatever happens.
# Usage: with-wine.sh COMMAND [ARGS...]
set -u
wine=$(command -v wine64 || ls /usr/lib/wine/wine64 2>/dev/null || true)
wineserver=$(command -v wineserver || ls /usr/lib/wine/wineserver 2>/dev/null || true)
[ -n "$wine" ] && [ -n "$wineserver" ] || { echo "wine64 is not installed" >&2; exit 1; }
work=$(mktemp -d)
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
xvfb_pid=""
cleanup() {
  "$wineserver" -k 2>/dev/null
  timeout 60 "$wineserver" -w 2>/dev/null
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
# Windows is set up here, once, rather than inside the first test's time.
unset WAYLAND_DISPLAY
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
n=0
while [ ! -s "$work/display" ] && [ $n -lt 100 ]; do
  sleep 0.1
  n=$((n + 1))
done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(cat "$work/display")"
timeout 300 "$wine" wineboot --init >/dev/null 2>&1
# Kept running between the test programs, which follow one another, rather
# than started anew for each.
"$wineserver" -p
# Without a window manager on the display, Wine waits two seconds for one at
# every window it hides; unmanaged windows are hidden at once.
timeout 60 "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
"$@"
