#!/bin/bash
# Builds the libraries the Linux release archive carries, inside the Debian 11 build root
# (scripts/setup-linux-roots.sh calls it; run as root), against Debian 11's glibc 2.31:
#
#   SDL2         Debian 12's source; its X11, PulseAudio and ALSA back ends load those
#                libraries at run time
#   SDL2_ttf     Debian 12's source, over the system's freetype, without harfbuzz
#   SDL2_mixer   Debian 12's source (2.6, whose calls the program makes); mp3 (dr_mp3) and wav
#                by its own decoders, mid through FluidSynth, loaded when a mid opens
#   FluidSynth   Debian 12's source (2.3), the synthesizer alone: no audio or MIDI drivers, no
#                sound files, shell or network; the C++ runtime of its sequencer linked in; it
#                needs GLib, which lib/ carries too
#
# and the TimGM6mb General MIDI sound font, with each part's licence (licences/NAME-VERSION.txt,
# from its Debian package). They end up in /opt/varnholt/bundle/lib of the root, every library
# finding the others through $ORIGIN. Done once per build root: its stamp holds a hash of this
# script and the desktop list, and a changed one builds everything again.
set -euo pipefail

REPO=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
ROOT=$REPO/build/deps/linux-build-root
PREFIX=/opt/varnholt
MIRROR=http://deb.debian.org/debian
SOURCES=(libsdl2 libsdl2-ttf fluidsynth libsdl2-mixer)
STAMP=$ROOT$PREFIX/bundle/.complete

log() { printf 'setup: %s\n' "$*" >&2; }

if [[ ${1:-} != --inside ]]; then
    # shellcheck source=scripts/machine-cache.sh
    source "$REPO/scripts/machine-cache.sh"
    made_by=$(cache_key "$(cat "${BASH_SOURCE[0]}" "$REPO/scripts/desktop-libraries.txt")")
    # the build root is the machine's: one clone at a time builds in it
    exec 8>"$CACHE_ROOT/linux-bundle.lock"
    flock 8
    [[ -f $STAMP && $(<"$STAMP") == "$made_by" ]] && exit 0
    # A build that stopped goes on where it stopped; one made by another script starts afresh.
    building=$ROOT$PREFIX/.building
    if [[ ! -f $building || $(<"$building") != "$made_by" ]]; then
        rm -rf "${ROOT:?}$PREFIX"
        mkdir -p "$ROOT$PREFIX"
        printf '%s\n' "$made_by" >"$building"
    fi
    rm -rf "${ROOT:?}$PREFIX/bundle"
    # Debian 12's sources, verified with this host's keys (Debian 11's may predate them)
    cp /usr/share/keyrings/debian-archive-keyring.gpg "$ROOT$PREFIX/bookworm-keys.gpg"
    cp -L /etc/resolv.conf "$ROOT/etc/resolv.conf"
    log "building SDL2, SDL2_ttf, FluidSynth and SDL2_mixer in the Debian 11 root (a few minutes)"
    "$REPO/scripts/in-linux-root.sh" build /bin/bash "$REPO/scripts/linux-bundle.sh" --inside "$(nproc)" \
        >"$REPO/build/deps/linux-bundle.log" 2>&1 ||
        { log "building the bundled libraries failed, see $REPO/build/deps/linux-bundle.log"; exit 1; }
    printf '%s\n' "$made_by" >"$STAMP"
    exit 0
fi
JOBS=${2:-2}

# ---- inside the root -----------------------------------------------------------

export DEBIAN_FRONTEND=noninteractive
export PKG_CONFIG_PATH=$PREFIX/lib/pkgconfig PATH=$PREFIX/bin:$PATH
export CFLAGS=-O2 LDFLAGS=-L$PREFIX/lib
SRC=$PREFIX/src
BUNDLE=$PREFIX/bundle/lib
LICENCES=$BUNDLE/licences
mkdir -p "$SRC" "$LICENCES"
mapfile -t desktop < <(grep -v '^#' "$REPO/scripts/desktop-libraries.txt")
is_desktop() { local d; for d in "${desktop[@]}"; do [[ $1 == "$d" ]] && return 0; done; return 1; }

echo "deb-src [signed-by=$PREFIX/bookworm-keys.gpg] $MIRROR bookworm main" >/etc/apt/sources.list.d/bookworm-src.list
apt-get update -qq
cd "$SRC"
for source in "${SOURCES[@]}"; do
    compgen -G "$SRC/$source-[0-9]*/debian" >/dev/null || apt-get source -qq "$source/bookworm"
done

# version SOURCE: the upstream version of the unpacked source package
version() { dpkg-parsechangelog -l "$SRC/$1"-[0-9]*/debian/changelog -S Version | sed 's/+dfsg.*//; s/-[^-]*$//'; }
built() { cd "$SRC/$1"-[0-9]*/; }

# Each library once: a second run after a failure goes on where it stopped.
if [[ ! -e $PREFIX/lib/libSDL2-2.0.so.0 ]]; then
    built libsdl2
    ./configure --prefix=$PREFIX --disable-static --disable-rpath \
        --disable-video-wayland --disable-video-kmsdrm --disable-video-vulkan --disable-video-opengles \
        --disable-jack --disable-sndio --disable-pipewire --disable-esd --disable-arts --disable-nas \
        --disable-libsamplerate --disable-hidapi-libusb \
        --enable-x11-shared --enable-pulseaudio-shared --enable-alsa-shared
    make -j"$JOBS"
    make install
fi

# The Debian sources of SDL2_ttf and SDL2_mixer carry no configure script: CMake builds them.
cmake_build() { # OPTION...
    cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=$PREFIX -DCMAKE_INSTALL_LIBDIR=lib \
        -DCMAKE_PREFIX_PATH=$PREFIX -DBUILD_SHARED_LIBS=ON "$@"
    cmake --build build -j"$JOBS"
    cmake --install build
}

if [[ ! -e $PREFIX/lib/pkgconfig/SDL2_ttf.pc ]]; then
    built libsdl2-ttf
    # its install step copies with file(COPY_FILE), which Debian 11's CMake 3.18 lacks
    sed -i -e 's/file(COPY_FILE /execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different /' \
        -e 's/ ONLY_IF_DIFFERENT)/)/' CMakeLists.txt
    cmake_build -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
fi

# The synthesizer alone: SDL2_mixer renders MIDI through it and plays the result itself.
if [[ ! -e $PREFIX/lib/pkgconfig/fluidsynth.pc ]]; then
    built fluidsynth
    options=()
    for part in aufile dbus ipv6 jack ladspa libinstpatch libsndfile midishare network oss sdl2 pulseaudio \
        pipewire readline openmp lash alsa systemd; do
        options+=("-Denable-$part=OFF")
    done
    # its sequencer queue is C++: the runtime's few parts are linked in and kept to itself
    cmake_build "${options[@]}" -DCMAKE_SHARED_LINKER_FLAGS="-static-libstdc++ -static-libgcc -Wl,--exclude-libs,ALL"
fi

if [[ ! -e $PREFIX/lib/pkgconfig/SDL2_mixer.pc ]]; then
    built libsdl2-mixer
    # FluidSynth is loaded by its soname (libfluidsynth.so.3), not by the file name it has here
    perl -0pi -e 's/(target_get_dynamic_library\(dynamic_fluidsynth [^)]*\))/$1\n        string(REGEX REPLACE "(\\\\.so\\\\.[0-9]+)\\\\..*" "\\\\1" dynamic_fluidsynth "\${dynamic_fluidsynth}")/' CMakeLists.txt
    cmake_build -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_CMD=OFF \
        -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB \
        -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_WAVE=ON \
        -DSDL2MIXER_MIDI=ON -DSDL2MIXER_MIDI_FLUIDSYNTH=ON -DSDL2MIXER_MIDI_FLUIDSYNTH_SHARED=ON \
        -DSDL2MIXER_MIDI_TIMIDITY=OFF -DSDL2MIXER_MIDI_NATIVE=OFF
fi

# The libraries under their sonames, and every library they need that a desktop does not
# promise (readelf and ldd give the whole closure), without symbols, each finding the others
# next to it.
for library in $PREFIX/lib/libSDL2-2.0.so.0 $PREFIX/lib/libSDL2_ttf-2.0.so.0 $PREFIX/lib/libSDL2_mixer-2.0.so.0 \
    $PREFIX/lib/libfluidsynth.so.3; do
    cp -L "$library" "$BUNDLE/"
done
# the Debian files the bundle holds, for their licences
origins=(/usr/share/sounds/sf2/TimGM6mb.sf2)
# gather LIBRARY: copies into the bundle the libraries LIBRARY names that neither a desktop
# nor the bundle has, then what those name; a desktop's library brings its own.
gather() {
    local library=$1 soname path
    for soname in $(readelf -d "$library" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
        if is_desktop "$soname" || [[ -e $BUNDLE/$soname ]]; then continue; fi
        path=$(ldd "$library" | awk -v name="$soname" '$1 == name && $2 == "=>" {print $3}')
        [[ -f $path ]] || { echo "$library: $soname not found" >&2; exit 1; }
        cp -L "$path" "$BUNDLE/$soname"
        origins+=("$path")
        gather "$BUNDLE/$soname"
    done
}
for library in "$BUNDLE"/*.so*; do
    gather "$library"
done
for library in "$BUNDLE"/*.so*; do
    strip --strip-unneeded "$library"
    patchelf --set-rpath '$ORIGIN' "$library"
    chmod 644 "$library"
done
for library in "$BUNDLE"/*.so*; do
    if ldd "$library" | grep 'not found'; then echo "$library: a library is missing" >&2; exit 1; fi
done
cp /usr/share/sounds/sf2/TimGM6mb.sf2 "$BUNDLE/"

# One licence file per part: the Debian copyright file of the source built here, or of the
# package a file came from; libjpeg-turbo's too, which is linked into the program, and the
# C++ runtime's, linked into FluidSynth.
packaged() { dpkg-query -W -f '${Version}' "$1" | sed 's/-[^-]*$//; s/^[0-9]*://; s/+dfsg.*//'; }
cp "$SRC"/libsdl2-[0-9]*/debian/copyright "$LICENCES/SDL2-$(version libsdl2).txt"
cp "$SRC"/libsdl2-ttf-[0-9]*/debian/copyright "$LICENCES/SDL2_ttf-$(version libsdl2-ttf).txt"
cp "$SRC"/libsdl2-mixer-[0-9]*/debian/copyright "$LICENCES/SDL2_mixer-$(version libsdl2-mixer).txt"
cp "$SRC"/fluidsynth-[0-9]*/debian/copyright "$LICENCES/FluidSynth-$(version fluidsynth).txt"
packages=(libjpeg62-turbo libstdc++6)
for path in "${origins[@]}"; do
    packages+=("$(dpkg -S "*/$(basename "$(realpath "$path")")" | head -n 1 | cut -d: -f1)")
done
for package in "${packages[@]}"; do
    cp "/usr/share/doc/$package/copyright" "$LICENCES/$package-$(packaged "$package").txt"
done
ls -l "$BUNDLE" "$LICENCES"
