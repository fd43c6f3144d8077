#!/bin/sh
# Runs a Windows program of the build under Wine, for ctest: the Qt and
# compiler libraries are found through WINEPATH, the offscreen platform
# needs no display. Uses WINEPREFIX when set (with-wine.sh shares one prefix
# among a whole ctest run); otherwise makes one of its own and removes it.
# Usage: run-exe.sh DLL_DIRS PROGRAM [ARGS...]   (DLL_DIRS separated by ':')
set -u
dirs=$1
shift
wine=$(command -v wine64 || ls /usr/lib/wine/wine64 2>/dev/null || true)
wineserver=$(command -v wineserver || ls /usr/lib/wine/wineserver 2>/dev/null || true)
[ -n "$wine" ] && [ -n "$wineserver" ] || { echo "wine64 is not installed" >&2; exit 1; }

winepath=""
old_ifs=$IFS
IFS=:
for dir in $dirs; do
  winepath="$winepath${winepath:+;}Z:$(echo "$dir" | tr / '\\')"
done
IFS=$old_ifs
export WINEPATH="$winepath" WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY WAYLAND_DISPLAY

own=""
if [ -z "${WINEPREFIX:-}" ]; then
  own=$(mktemp -d)
  export WINEPREFIX="$own/prefix"
fi
# A test that hangs is stopped by ctest's time-out; its Wine processes with it.
"$wine" "$@"
status=$?
if [ -n "$own" ]; then
  "$wineserver" -k 2>/dev/null
  "$wineserver" -w 2>/dev/null
  rm -rf "$own"
fi
exit $status
