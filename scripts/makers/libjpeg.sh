# shellcheck shell=bash
# A static libjpeg-turbo for one mingw target, installed into ENTRY (lib/libjpeg.a and
# include/), from the unpacked source of scripts/makers/libjpeg-source.sh.
#
#   libjpeg.sh ENTRY TOOLCHAIN SOURCE COMPILER_VERSION
#
# TOOLCHAIN: the target's cmake/mingw-*.cmake from the checkout's top, alike in every clone;
# COMPILER_VERSION names the compiler, so that another one makes another entry.
# reads: cmake/mingw-common.cmake cmake/mingw-i686.cmake cmake/mingw-x86_64.cmake
entry=$1 source=$3/libjpeg-turbo
toolchain=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/$2
build=$entry.tmp
options=(
    -G Ninja -Wno-dev
    -DCMAKE_TOOLCHAIN_FILE="$toolchain"
    -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_INSTALL_PREFIX="$entry"
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF
)
cmake -S "$source" -B "$build" "${options[@]}"
cmake --build "$build" -j"$(nproc)"
cmake --install "$build"
test -f "$entry/lib/libjpeg.a"
