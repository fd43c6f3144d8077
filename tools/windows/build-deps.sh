#!/bin/sh
# Builds what Pensilo links on Windows, once per machine: Qt 6.4.2 (qtbase)
# and LZ4 1.9.4, from Debian bookworm's own sources, cross-compiled with
# MinGW-w64 and installed into one prefix in the user's cache:
#   ~/.cache/pensilo/qt-6.4.2-HASH/
# HASH covers the source versions, the configure options, the toolchain file
# and the Wintab headers, so a change to any of them builds a new prefix and a clone
# or a CI run on the same machine reuses an unchanged one. Prints the prefix.
# The sources come through a private apt configuration (a deb-src list, lists
# and archives in the cache): the machine's apt sources are not touched.
# Usage: build-deps.sh SOURCE_DIR
set -eu
src=$(cd "$1" && pwd)
cache=${PENSILO_CACHE:-$HOME/.cache/pensilo}
jobs=${JOBS:-$(nproc)}
qt_version=6.4.2
qt_dsc=qt6-base_6.4.2+dfsg-10.dsc
lz4_dsc=lz4_1.9.4-1.dsc

# What Pensilo does not use is off (SQL, network, D-Bus, XML, concurrent,
# Vulkan, Direct2D); every image and text library is Qt's bundled one, so the
# program needs no other DLL. Fonts are drawn by GDI: Qt 6.4 builds its
# DirectWrite engine only with Direct2D, and printing then fails to link.
# OpenGL stays: the Windows platform plugin in 6.4 builds only with OpenGL
# loaded at run time ("dynamic"). Testlib and FreeType (which the offscreen
# platform needs) run Pensilo's tests under Wine as on Linux.
qt_options="-DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
 -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
 -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_xml=OFF
 -DFEATURE_concurrent=OFF -DFEATURE_vulkan=OFF -DFEATURE_zstd=OFF -DFEATURE_icu=OFF
 -DFEATURE_direct2d=OFF -DFEATURE_directwrite=OFF -DFEATURE_directwrite3=OFF
 -DFEATURE_freetype=ON -DFEATURE_opengl_dynamic=ON
 -DFEATURE_testlib=ON -DFEATURE_printsupport=ON -DFEATURE_tabletevent=ON
 -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF
 -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF
 -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_libb2=OFF -DFEATURE_system_md4c=OFF"

hash=$({ echo "$qt_dsc $lz4_dsc $qt_options"; cat "$src/cmake/mingw-w64.cmake" "$src"/tools/windows/wintab/*.h; } |
  sha256sum | cut -c1-12)
prefix=$cache/qt-$qt_version-$hash
# LZ4 (the block and frame formats, which the recovery copies use) is built
# into the same prefix, with a stamp of its own: a change to it rebuilds only
# LZ4, in seconds.
lz4_sources="lz4.c lz4hc.c lz4frame.c xxhash.c"
lz4_stamp=$prefix/.lz4-$(echo "$lz4_dsc $lz4_sources" | sha256sum | cut -c1-12)
if [ -f "$prefix/.complete" ] && [ -f "$lz4_stamp" ]; then
  echo "$prefix"
  exit 0
fi

mkdir -p "$cache"
# One build at a time on this machine; a second caller waits and then finds it done.
exec 9>"$cache/build-deps.lock"
flock 9
if [ -f "$prefix/.complete" ] && [ -f "$lz4_stamp" ]; then
  echo "$prefix"
  exit 0
fi

log=$cache/qt-$qt_version-$hash.log
echo "Building Qt $qt_version and LZ4 for Windows into $prefix (once; log: $log)" >&2
fetch() {
  apt_dir=$cache/apt
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$cache/src"
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main" \
    >"$apt_dir/sources.list"
  apt_private="-o Dir::Etc::SourceList=$apt_dir/sources.list -o Dir::Etc::SourceParts=/nonexistent
    -o Dir::State::Lists=$apt_dir/lists -o Dir::Cache=$apt_dir/cache -o APT::Sandbox::User=root"
  cd "$cache/src"
  if [ ! -f "$qt_dsc" ] || [ ! -f "$lz4_dsc" ]; then
    # shellcheck disable=SC2086
    apt-get $apt_private update
    # shellcheck disable=SC2086
    apt-get $apt_private source --download-only qt6-base=6.4.2+dfsg-10 lz4=1.9.4-1
  fi
}

build_qt() {
  work=$cache/build/qt-$qt_version-$hash
  rm -rf "$work" "$prefix"
  mkdir -p "$work"
  # Debian's patches (security fixes among them) are applied as Debian does.
  dpkg-source --no-check -x "$cache/src/$qt_dsc" "$work/qtbase"
  mkdir -p "$work/qtbase/src/3rdparty/wintab"
  cp "$src"/tools/windows/wintab/*.h "$work/qtbase/src/3rdparty/wintab/"

  # shellcheck disable=SC2086
  cmake -S "$work/qtbase" -B "$work/qtbase-build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$src/cmake/mingw-w64.cmake" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake $qt_options
  cmake --build "$work/qtbase-build" -j "$jobs"
  cmake --install "$work/qtbase-build"
  touch "$prefix/.complete"
  rm -rf "$work"
}

# A static library, so Pensilo.exe needs no DLL for it.
build_lz4() {
  work=$cache/build/lz4
  rm -rf "$work" "$prefix"/.lz4-*
  dpkg-source --no-check -x "$cache/src/$lz4_dsc" "$work"
  objects=""
  for source in $lz4_sources; do
    x86_64-w64-mingw32-gcc-posix -O2 -c "$work/lib/$source" -o "$work/${source%.c}.o"
    objects="$objects $work/${source%.c}.o"
  done
  rm -f "$prefix/lib/liblz4.a"
  # shellcheck disable=SC2086
  x86_64-w64-mingw32-ar rcs "$prefix/lib/liblz4.a" $objects
  cp "$work/lib/lz4.h" "$work/lib/lz4hc.h" "$work/lib/lz4frame.h" "$prefix/include/"
  touch "$lz4_stamp"
  rm -rf "$work"
}

build() {
  fetch
  [ -f "$prefix/.complete" ] || build_qt
  build_lz4
}

# Every step must succeed: -e holds in the subshell, which is no part of an
# and-or list. A failed build keeps its folder for a look.
start=$(date +%s)
set +e
(
  set -e
  build
) >>"$log" 2>&1
status=$?
set -e
if [ $status -ne 0 ] || [ ! -f "$prefix/.complete" ]; then
  echo "Building Qt for Windows failed; the end of $log:" >&2
  tail -n 40 "$log" >&2
  exit 1
fi
echo "Built in $(( ($(date +%s) - start) / 60 )) min $(( ($(date +%s) - start) % 60 )) s" | tee -a "$log" >&2
echo "$prefix"
