#!/bin/sh
# Writes Pensilo-VERSION-setup.exe from the installed tree STAGE (cmake
# --install of the Windows build): the installer's file list and the
# uninstaller's, which removes exactly those files and the folders they made.
# The programs and libraries are stripped of debug data first, which the
# compiler's run-time libraries carry: a third of the installed size.
# Usage: make-installer.sh STAGE VERSION OUTPUT [STRIP]
set -eu
stage=$(cd "$1" && pwd)
version=$2
output=$(realpath -m "$3")
strip=${4:-x86_64-w64-mingw32-strip}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$(dirname "$output")"
lists=$(mktemp -d)
trap 'rm -rf "$lists"' EXIT

cd "$stage"
find . -type f \( -name '*.dll' -o -name '*.exe' \) -exec "$strip" --strip-debug {} +
: >"$lists/files.nsh"
: >"$lists/unfiles.nsh"
for dir in $(find . -mindepth 1 -type d | sed 's|^\./||' | sort); do
  win=$(echo "$dir" | tr / '\\')
  echo "CreateDirectory \"\$INSTDIR\\$win\"" >>"$lists/files.nsh"
done
for file in $(find . -type f | sed 's|^\./||' | sort); do
  win=$(echo "$file" | tr / '\\')
  echo "File \"/oname=$win\" \"$stage/$file\"" >>"$lists/files.nsh"
  echo "Delete \"\$INSTDIR\\$win\"" >>"$lists/unfiles.nsh"
done
# The deepest folders first, each only when empty.
for dir in $(find . -mindepth 1 -type d | sed 's|^\./||' | sort -r); do
  win=$(echo "$dir" | tr / '\\')
  echo "RMDir \"\$INSTDIR\\$win\"" >>"$lists/unfiles.nsh"
done
size_kb=$(du -sk . | cut -f1)

makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DSTAGE="$stage" -DOUTFILE="$output" \
  -DFILES="$lists/files.nsh" -DUNFILES="$lists/unfiles.nsh" -DSIZE_KB="$size_kb" "$here/Pensilo.nsi"
echo "$output"
