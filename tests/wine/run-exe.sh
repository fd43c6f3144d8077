#!/bin/sh
# Runs a Qt Test program of the Windows build under Wine, for ctest: the Qt and
# compiler libraries are found through WINEPATH. Uses WINEPREFIX and DISPLAY
# as with-wine.sh sets them for a whole ctest run; run alone, it goes through
# with-wine.sh itself.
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
if [ -z "${WINEPREFIX:-}" ] || [ -z "${DISPLAY:-}" ]; then
  exec sh "$(dirname "$0")/with-wine.sh" "$wine" "$@"
fi
# Qt Test's own output does not reach a Unix pipe from under Wine: it is
# written to a file and shown from there, for ctest to show on a failure.
log=$(mktemp)
"$wine" "$@" -o "Z:$(echo "$log" | tr / '\\'),txt"
status=$?
cat "$log"
rm -f "$log"
exit $status
