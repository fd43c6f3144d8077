#!/bin/sh
# Start-up on Windows, as bench_startup measures it on Linux: Pensilo.exe and
# a bare Qt window built the same way (floor_window.exe), launched in turn
# under Wine on an Xvfb display of the benchmark's own, each timed from the
# launch to its first painted frame. Wine's own start is in both, so the
# ratio is what Pensilo adds to what Qt costs. One Wine prefix, its server
# kept running between launches; all stopped and removed at the end.
# Usage: startup_windows.sh BUILD_WINDOWS_DIR [LAUNCHES]
set -u
build=$(cd "$1" && pwd)
launches=${2:-10}
wine=$(command -v wine64 || ls /usr/lib/wine/wine64 2>/dev/null || true)
wineserver=$(command -v wineserver || ls /usr/lib/wine/wineserver 2>/dev/null || true)
qt=$(sed -n 's|^Qt6_DIR:PATH=\(.*\)/lib/cmake/Qt6$|\1|p' "$build/CMakeCache.txt")
runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
winpthread=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libwinpthread-1.dll)")

work=$(mktemp -d)
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export WINEPATH="Z:$(echo "$qt/bin" | tr / '\\');Z:$(echo "$runtime" | tr / '\\');Z:$(echo "$winpthread" | tr / '\\')"
export PENSILO_FIRST_FRAME=1
xvfb_pid=""
cleanup() {
  "$wineserver" -k 2>/dev/null
  "$wineserver" -w 2>/dev/null
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
while [ ! -s "$work/display" ]; do sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
timeout 300 "$wine" wineboot --init >/dev/null 2>&1
"$wineserver" -p # stays up between launches, as Windows does

# Prints the milliseconds from the launch of PROGRAM to its first frame.
launch() {
  : >"$work/err"
  start=$(date +%s%N)
  "$wine" "$1" 2>"$work/err" &
  pid=$!
  n=0
  while ! grep -q first-frame "$work/err" && [ $n -lt 3000 ]; do
    sleep 0.005
    n=$((n + 1))
  done
  end=$(date +%s%N)
  kill -KILL $pid 2>/dev/null
  wait $pid 2>/dev/null
  grep -q first-frame "$work/err" || { echo "no first frame from $1" >&2; exit 1; }
  echo $(((end - start) / 1000000))
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

floor="$build/floor_window.exe"
pensilo="$build/Pensilo.exe"
# The first launch of each fills the disk cache; it is not counted.
launch "$floor" >/dev/null
launch "$pensilo" >/dev/null
: >"$work/floor.ms"
: >"$work/pensilo.ms"
i=0
while [ $i -lt "$launches" ]; do
  launch "$floor" >>"$work/floor.ms"
  launch "$pensilo" >>"$work/pensilo.ms"
  i=$((i + 1))
done
floor_ms=$(median <"$work/floor.ms")
pensilo_ms=$(median <"$work/pensilo.ms")
echo "Start-up under Wine, median of $launches launches: floor_window ${floor_ms} ms," \
  "Pensilo ${pensilo_ms} ms, ratio $(echo "$pensilo_ms $floor_ms" | awk '{ printf "%.2f", $1 / $2 }')"
