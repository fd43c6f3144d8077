#!/bin/sh
# Pensilo's Windows installer under Wine, as a family or a school would use
# it, in a Wine prefix of its own on an Xvfb display of its own:
#   - the installer runs silently (/S) for the user, without administrator
#     rights, and writes the program, the Start-menu entry, the uninstaller
#     listed among the installed programs and "Öppna med" for .bmp files,
#     leaving the default program of .bmp files alone;
#   - the installed Pensilo.exe shows its window (a screenshot: the palette,
#     the tool page and the scenes as the reference pictures show them);
#   - a stroke drawn with the mouse and Ctrl+S through Windows' save dialog
#     write a BMP with the stroke's pixels;
#   - the wallpaper command from the menu writes the registry values;
#   - a kill while a picture has unsaved changes, and a new start with the
#     picture's file, offer it back; Ja and Ctrl+S write the later drawing;
#   - the uninstall entry's silent uninstall returns only when it is done, and
#     leaves the user's registry and drive C: as they were before the install
#     (but for what the child chose: the wallpaper), and the child's picture
#     where it was.
# Every Wine process is stopped, the display too, and everything removed.
# Usage: run_installer.sh SETUP_EXE SOURCE_DIR
set -u
setup=$1
src=$2
patience=60

wine=$(command -v wine64 || ls /usr/lib/wine/wine64 2>/dev/null || true)
wineserver=$(command -v wineserver || ls /usr/lib/wine/wineserver 2>/dev/null || true)
for tool in "$wine" "$wineserver" "$(command -v Xvfb)" "$(command -v xdotool)" "$(command -v convert)"; do
  [ -n "$tool" ] || { echo "needs wine64, Xvfb, xdotool and ImageMagick"; exit 1; }
done
[ -f "$setup" ] || { echo "no installer $setup: build it with make windows"; exit 1; }

work=$(mktemp -d)
mkdir -p "$work/locale"
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
xvfb_pid=""
cleanup() {
  "$wineserver" -k 2>/dev/null
  timeout $patience "$wineserver" -w 2>/dev/null
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
pass() { echo "PASS: $*"; }
check() { # check DESCRIPTION COMMAND...
  what=$1
  shift
  if "$@"; then pass "$what"; else fail "$what"; fi
}
# Waits up to $patience seconds for COMMAND to succeed.
wait_for() {
  i=0
  while ! "$@" 2>/dev/null; do
    i=$((i + 1))
    [ $i -le $((patience * 4)) ] || return 1
    sleep 0.25
  done
}

# Windows in Swedish, as a Swedish family has it: Wine takes its language from
# the locale, made here in a folder of the test's own.
if localedef -i sv_SE -f UTF-8 "$work/locale/sv_SE.UTF-8" 2>/dev/null; then
  export LOCPATH="$work/locale" LC_ALL=sv_SE.UTF-8
fi

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
wait_for test -s "$work/display" || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=":$(cat "$work/display")"
timeout 300 "$wine" wineboot --init >/dev/null 2>&1
# The registry reaches its files when the server ends.
timeout $patience "$wineserver" -w

user=$(ls "$WINEPREFIX/drive_c/users" | grep -vx Public | head -n 1)
local_app_data="$WINEPREFIX/drive_c/users/$user/AppData/Local"
installed="$local_app_data/Programs/Pensilo"
start_menu="$WINEPREFIX/drive_c/users/$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
reg_query() { "$wine" reg query "$@" 2>/dev/null | tr -d '\r'; }
# Every key and value of the user's registry, each value after its key's
# name, and every file and folder of drive C:, one a line.
snapshot() { # snapshot NAME
  "$wine" reg export HKCU "Z:$(echo "$work/$1.reg" | tr / '\\')" /y >/dev/null 2>&1
  iconv -f UTF-16 -t UTF-8 "$work/$1.reg" | tr -d '\r' |
    awk '/^\[/ { key = $0; print key; next } NF { print key " " $0 }' | sort >"$work/$1.registry"
  (cd "$WINEPREFIX/drive_c" && find . | sort) >"$work/$1.files"
}
# The lines only one of two snapshots has, but for the wallpaper the child
# chose, which no uninstaller may take back, the keys Wine keeps only while
# its server runs, and the console's settings, which every Windows has and
# Wine writes at the first console program.
changed() { # changed BEFORE AFTER
  diff "$1" "$2" | grep '^[<>]' |
    grep -v -e '^. \[HKEY_CURRENT_USER\\Control Panel\\Desktop\] "\(Wallpaper\|TileWallpaper\|WallpaperStyle\)"=' \
      -e '^. \[HKEY_CURRENT_USER\\Software\\Wine\\Temporary System Parameters[]\\]' \
      -e '^> \[HKEY_CURRENT_USER\\Console\]'
}
timeout $patience "$wineserver" -w
snapshot before

# --- Silent install ----------------------------------------------------------
timeout $patience "$wine" "$setup" /S
check "the silent installer ends with success" test $? -eq 0
timeout $patience "$wineserver" -w
check "Pensilo.exe is installed in the user's programs" test -f "$installed/Pensilo.exe"
check "the printing module and Qt's Windows platform lie beside it" \
  test -f "$installed/pensilo_printing.dll" -a -f "$installed/platforms/qwindows.dll"
check "the Start menu has an entry Pensilo" test -f "$start_menu/Pensilo.lnk"
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Pensilo'
check "the uninstaller is listed among the installed programs" \
  sh -c "\"$wine\" uninstaller --list 2>/dev/null | grep -q '|||Pensilo'"
check "its entry names a silent uninstall" \
  sh -c "reg_out=\$(\"$wine\" reg query '$uninstall_key' /v QuietUninstallString 2>/dev/null); echo \"\$reg_out\" | grep -q '/S'"
check "Öppna med offers Pensilo for .bmp files" \
  sh -c "\"$wine\" reg query 'HKCU\\Software\\Classes\\.bmp\\OpenWithProgids' 2>/dev/null | grep -q Pensilo.Bild"
check "the default program of .bmp files is not taken" \
  sh -c "! \"$wine\" reg query 'HKCU\\Software\\Classes\\.bmp' /ve 2>/dev/null | grep -qi pensilo"

# --- Start and screenshot ----------------------------------------------------
pictures="$work/pictures"
mkdir -p "$pictures"
picture="$pictures/bild.bmp"
win_picture="Z:$(echo "$picture" | tr / '\\')"
start_pensilo() {
  (cd "$installed" && exec "$wine" "$installed/Pensilo.exe" "$@" >>"$work/pensilo.log" 2>&1) &
}
find_window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }
shown() { [ -n "$(find_window "$1")" ]; }

start_pensilo
wait_for shown 'Namnlös' || fail "the window did not appear"
window=$(find_window 'Namnlös')
sleep 2
import -window "$window" "$work/window.png"
[ -z "${PENSILO_SCREENSHOT:-}" ] || cp "$work/window.png" "$PENSILO_SCREENSHOT"
# The panels lie where Form1 puts them, below the 22 pixels of the command
# bar, and must look as the reference pictures (no text is drawn in them).
# The palette's panel has the system's button colour, as every Windows
# program's dialog has: it is compared as the reference's.
bar=22
panel_matches() { # NAME X Y: the panel at X,Y of the form is the reference
  reference="$src/tests/reference/$1.png"
  convert "$work/window.png" -crop "$(identify -format %wx%h "$reference")+$2+$(($3 + bar))" +repage \
    "$work/panel.png"
  convert "$work/panel.png" -fill "$(convert "$reference" -format '%[pixel:p{2,2}]' info:)" \
    -opaque "$(convert "$work/panel.png" -format '%[pixel:p{2,2}]' info:)" "$work/panel.png"
  differing=$(compare -metric AE "$work/panel.png" "$reference" null: 2>&1)
  echo "$1: $differing pixels differ"
  [ "$differing" = 0 ]
}
check "the palette is shown as on Linux" panel_matches palette 8 448
check "the tool page is shown as on Linux" panel_matches tab01-tools 496 32
check "the scenes are shown as on Linux" panel_matches scenes 496 264

# --- A stroke and Ctrl+S through the save dialog ------------------------------
# The canvas lies at (8,8) of the form.
drag() { # drag X1 Y1 X2 Y2 ...: the left button held along the points of the canvas
  xdotool mousemove --window "$window" $(($1 + 8)) $(($2 + 8 + bar)) mousedown 1
  shift 2
  while [ $# -ge 2 ]; do
    sleep 0.1
    xdotool mousemove --window "$window" $(($1 + 8)) $(($2 + 8 + bar))
    shift 2
  done
  sleep 0.1
  xdotool mouseup 1
}
drag 52 92 192 92 192 242
sleep 1
xdotool windowfocus --sync "$window" key ctrl+s
wait_for shown '^Spara' || fail "the save dialog did not appear"
dialog=$(find_window '^Spara')
sleep 1
# The name it proposes is replaced by the path, as a child would type it.
xdotool windowfocus --sync "$dialog" key End shift+Home BackSpace type --delay 20 "$win_picture"
xdotool key Return
wait_for test -f "$picture" || fail "Ctrl+S wrote no file"
# Whether the 5x5 pixels around X,Y of the saved picture hold a dark one
# (the pen's line colour), or are all white.
dark_near() { [ "$(convert "$picture" -crop 5x5+$(($1 - 2))+$(($2 - 2)) -colorspace gray -format '%[fx:minima.intensity < 0.25]' info:)" = 1 ]; }
white_near() { [ "$(convert "$picture" -crop 5x5+$(($1 - 2))+$(($2 - 2)) -colorspace gray -format '%[fx:minima.intensity]' info:)" = 1 ]; }
# The stroke ran from (52,92) through (192,92) to (192,242) of the picture.
check "the saved picture is a BMP" sh -c "identify -format '%m' '$picture' | grep -q '^BMP'"
check "the stroke's pixels are in the line colour" dark_near 120 92
check "and its corner" dark_near 192 200
check "and the rest is white" white_near 400 150
wait_for shown 'bild.bmp' ||
  fail "the title does not name the saved file"

# --- The wallpaper from the menu --------------------------------------------------
window=$(find_window 'bild.bmp')
xdotool windowfocus --sync "$window" key alt+m sleep 0.5 key i
wait_for sh -c "\"$wine\" reg query 'HKCU\\Control Panel\\Desktop' /v Wallpaper 2>/dev/null | grep -qi 'bild.bmp'" ||
  fail "the wallpaper was not set to the picture"
# Windows 10 and 11 tile only with WallpaperStyle 0; their default, 10, fills.
check "the wallpaper is tiled, as Windows 10 and 11 read it too" \
  sh -c "\"$wine\" reg query 'HKCU\\Control Panel\\Desktop' /v TileWallpaper 2>/dev/null | grep -q 'REG_SZ *1' &&
    \"$wine\" reg query 'HKCU\\Control Panel\\Desktop' /v WallpaperStyle 2>/dev/null | grep -q 'REG_SZ *0'"

# --- Kill and recover ----------------------------------------------------------------
drag 52 292 292 292
recovery="$local_app_data/Pensilo/recovery"
wait_for sh -c "ls '$recovery'/*.copy >/dev/null" || fail "no recovery copy was kept"
# TerminateProcess, as Task Manager's "End task" does: no clean-up runs.
"$wine" taskkill /F /IM Pensilo.exe >/dev/null 2>&1
sleep 1
check "a killed program leaves its copy" sh -c "ls '$recovery'/*.copy >/dev/null"
start_pensilo "$win_picture"
wait_for shown '^Pensilo$' || fail "the start did not offer the picture back"
question=$(find_window '^Pensilo$')
xdotool windowfocus --sync "$question" key Return
sleep 1
window=$(find_window 'bild.bmp')
xdotool windowfocus --sync "$window" key ctrl+s
check "Ja and Ctrl+S write the drawing made before the kill" wait_for dark_near 200 292
xdotool windowfocus --sync "$window" key alt+m sleep 0.5 key a
sleep 1
if [ -n "$(find_window '^Pensilo$')" ]; then
  xdotool windowfocus --sync "$(find_window '^Pensilo$')" key Return
fi
if ! timeout $patience "$wineserver" -w; then
  fail "Avsluta did not end Pensilo"
  "$wine" taskkill /F /IM Pensilo.exe >/dev/null 2>&1
  timeout $patience "$wineserver" -w
fi

# --- Silent uninstall ------------------------------------------------------------------
# As a school's deployment tool runs it: the uninstall entry's command, done
# when it returns.
quiet=$(reg_query "$uninstall_key" /v QuietUninstallString | sed -n 's/.*REG_SZ *//p')
uninstaller=$(printf '%s\n' "$quiet" | sed -n 's/^"\([^"]*\)".*/\1/p')
arguments=$(printf '%s\n' "$quiet" | sed 's/^"[^"]*" *//')
check "the silent uninstall command names the uninstaller" test -n "$uninstaller"
# shellcheck disable=SC2086 # its arguments, as Windows splits them
timeout $patience "$wine" "$uninstaller" $arguments
# All but the uninstaller, which Windows lets go only once it has ended.
check "the program's files are gone when the silent uninstall returns" \
  test -z "$(find "$installed" -type f ! -name 'Avinstallera Pensilo.exe' 2>/dev/null)"
check "and its entry among the installed programs" \
  sh -c "! \"$wine\" reg query '$uninstall_key' >/dev/null 2>&1"
timeout $patience "$wineserver" -w
check "the program's folder is gone" test ! -e "$installed"
check "and the Start-menu entry" test ! -e "$start_menu/Pensilo.lnk"
check "and Pensilo's folder in the local application data" test ! -e "$local_app_data/Pensilo"
check "the child's picture stays" test -f "$picture"
snapshot after
changed "$work/before.registry" "$work/after.registry" >"$work/registry.diff"
check "the registry is as before the install" test ! -s "$work/registry.diff"
# The child's picture lies outside drive C:.
changed "$work/before.files" "$work/after.files" >"$work/files.diff"
check "drive C: is as before the install" test ! -s "$work/files.diff"
cat "$work/registry.diff" "$work/files.diff"

[ $failures -eq 0 ] || { echo "--- Pensilo's output:"; cat "$work/pensilo.log"; }
echo "$failures failures"
[ $failures -eq 0 ]
