#!/bin/sh
# tools/tidy.sh BUILD JOBS
# clang-tidy with the checks of .clang-tidy over every source of src/ that
# BUILD's compile commands list; fails while there are findings. A source
# found clean is stamped (in BUILD/tidy-clean/) and not read again until it,
# a header of src/, .clang-tidy or clang-tidy itself changes, so a test run
# over an unchanged tree costs a second rather than minutes.
set -eu
build=$1
jobs=$2
root=$(pwd)
stamps=$build/tidy-clean
mkdir -p "$stamps"
TIDY_COMMON=$({ cat .clang-tidy; clang-tidy --version; find src -name '*.h' | sort | xargs cat; } |
  sha256sum | cut -c1-64)
export TIDY_COMMON
key() { { echo "$TIDY_COMMON"; cat "$1"; } | sha256sum | cut -c1-64; }

sources=$(sed -n 's|^ *"file": "\('"$root"'/src/[^"]*\.cpp\)",*$|\1|p' "$build/compile_commands.json" |
  sort -u)
todo=""
keep=""
for source in $sources; do
  k=$(key "$source")
  keep="$keep $k"
  [ -f "$stamps/$k" ] || todo="$todo $source $k"
done
# Stamps of sources as they no longer are.
for stamp in "$stamps"/*; do
  [ -e "$stamp" ] || continue
  case " $keep " in *" ${stamp##*/} "*) ;; *) rm -f "$stamp" ;; esac
done
total=$(echo $sources | wc -w)
if [ -z "$todo" ]; then
  echo "clang-tidy: all $total sources clean and unchanged"
  exit 0
fi
echo "clang-tidy: $(($(echo $todo | wc -w) / 2)) of $total sources to read"
# One source a clang-tidy, JOBS at a time; each clean one stamped.
echo $todo | xargs -P "$jobs" -n 2 sh -c '
  out=$(clang-tidy -p "$0" --quiet --warnings-as-errors="*" "$1" 2>&1)
  status=$?
  printf "%s\n" "$out" | grep -v "^[0-9]* warnings\{0,1\} generated\.$" || true
  [ $status = 0 ] && touch "$0/tidy-clean/$2"' "$build"
