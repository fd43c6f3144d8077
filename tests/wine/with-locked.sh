#!/bin/sh
# Runs COMMAND, a Windows test program under Wine, with PENSILO_LOCKED naming
# (as Windows names it) a folder that holds "folder\picture.bmp" in a folder
# that takes no new file and "file\picture.bmp" that cannot be written: what
# an access list that refuses the child looks like to a program. Wine grants
# root every access and cannot set the attribute that refuses it, so it is
# set here, and taken off afterwards. Without root or chattr, COMMAND runs
# without the variable and the test skips.
# Usage: with-locked.sh COMMAND [ARGS...]
set -u
dir=$(mktemp -d)
cleanup() {
  chattr -i "$dir/folder" "$dir/file/picture.bmp" 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
mkdir "$dir/folder" "$dir/file"
printf 'gammal' >"$dir/folder/picture.bmp"
printf 'gammal' >"$dir/file/picture.bmp"
if [ "$(id -u)" = 0 ] && chattr +i "$dir/folder" "$dir/file/picture.bmp" 2>/dev/null; then
  PENSILO_LOCKED="Z:$(echo "$dir" | tr / '\\')" "$@"
else
  "$@"
fi
