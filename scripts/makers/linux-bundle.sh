# shellcheck shell=bash
# Builds the libraries the Linux release archive carries from Debian 12's sources (unpacked
# in /opt/varnholt/src), inside the Debian 11 build root, against its glibc 2.31:
#
#   SDL2         its X11, PulseAudio and ALSA back ends load those libraries at run time
#   SDL2_ttf     over the system's freetype, without harfbuzz
#   SDL2_mixer   2.6, whose calls the program makes: mp3 (dr_mp3) and wav by its own
#                decoders, mid through FluidSynth, loaded when a mid opens
#   FluidSynth   2.3, the synthesizer alone (no drivers, sound files, shell or network), with
#                its sequencer's C++ runtime linked in; it needs GLib, which lib/ carries too
#
# and the TimGM6mb General MIDI sound font, with each part's licence from its Debian package
# (licences/NAME-VERSION.txt), in /opt/varnholt/bundle/lib, each finding the others through
# $ORIGIN.
#
#   linux-bundle.sh JOBS
set -euo pipefail
REPO=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
PREFIX=/opt/varnholt
JOBS=$1

export DEBIAN_FRONTEND=noninteractive
export PKG_CONFIG_PATH=$PREFIX/lib/pkgconfig PATH=$PREFIX/bin:$PATH
export CFLAGS=-O2 LDFLAGS=-L$PREFIX/lib
SRC=$PREFIX/src
BUNDLE=$PREFIX/bundle/lib
LICENCES=$BUNDLE/licences
mkdir -p "$SRC" "$LICENCES"
mapfile -t desktop < <(grep -v '^#' "$REPO/scripts/desktop-libraries.txt")
is_desktop() { local d; for d in "${desktop[@]}"; do [[ $1 == "$d" ]] && return 0; done; return 1; }

built() { cd "$SRC/$1"-[0-9]*/; }

built libsdl2
./configure --prefix=$PREFIX --disable-static --disable-rpath \
    --disable-video-wayland --disable-video-kmsdrm --disable-video-vulkan --disable-video-opengles \
    --disable-jack --disable-sndio --disable-pipewire --disable-esd --disable-arts --disable-nas \
    --disable-libsamplerate --disable-hidapi-libusb \
    --enable-x11-shared --enable-pulseaudio-shared --enable-alsa-shared
make -j"$JOBS"
make install

# The Debian sources of SDL2_ttf and SDL2_mixer carry no configure script: CMake builds them.
cmake_build() { # OPTION...
    cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=$PREFIX -DCMAKE_INSTALL_LIBDIR=lib \
        -DCMAKE_PREFIX_PATH=$PREFIX -DBUILD_SHARED_LIBS=ON "$@"
    cmake --build build -j"$JOBS"
    cmake --install build
}

built libsdl2-ttf
# its install step copies with file(COPY_FILE), which Debian 11's CMake 3.18 lacks
# shellcheck disable=SC2016  # CMake's variable, for CMake
sed -i -e 's/file(COPY_FILE /execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different /' \
    -e 's/ ONLY_IF_DIFFERENT)/)/' CMakeLists.txt
cmake_build -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF

# The synthesizer alone: SDL2_mixer renders MIDI through it and plays the result itself.
built fluidsynth
options=()
for part in aufile dbus ipv6 jack ladspa libinstpatch libsndfile midishare network oss sdl2 pulseaudio \
    pipewire readline openmp lash alsa systemd; do
    options+=("-Denable-$part=OFF")
done
# its sequencer queue is C++: the runtime's few parts are linked in and kept to itself
cmake_build "${options[@]}" -DCMAKE_SHARED_LINKER_FLAGS="-static-libstdc++ -static-libgcc -Wl,--exclude-libs,ALL"

built libsdl2-mixer
# FluidSynth is loaded by its soname (libfluidsynth.so.3), not by the file name it has here
perl -0pi -e 's/(target_get_dynamic_library\(dynamic_fluidsynth [^)]*\))/$1\n        string(REGEX REPLACE "(\\\\.so\\\\.[0-9]+)\\\\..*" "\\\\1" dynamic_fluidsynth "\${dynamic_fluidsynth}")/' CMakeLists.txt
cmake_build -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_CMD=OFF \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB \
    -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_WAVE=ON \
    -DSDL2MIXER_MIDI=ON -DSDL2MIXER_MIDI_FLUIDSYNTH=ON -DSDL2MIXER_MIDI_FLUIDSYNTH_SHARED=ON \
    -DSDL2MIXER_MIDI_TIMIDITY=OFF -DSDL2MIXER_MIDI_NATIVE=OFF

# The libraries under their sonames, and every library they need that a desktop does not
# promise, without symbols.
for library in $PREFIX/lib/libSDL2-2.0.so.0 $PREFIX/lib/libSDL2_ttf-2.0.so.0 $PREFIX/lib/libSDL2_mixer-2.0.so.0 \
    $PREFIX/lib/libfluidsynth.so.3; do
    cp -L "$library" "$BUNDLE/"
done
# the Debian files the bundle holds, for their licences
origins=(/usr/share/sounds/sf2/TimGM6mb.sf2)
# gather LIBRARY: copies in the libraries LIBRARY names that neither a desktop nor the bundle
# has, then what those name; a desktop's library brings its own.
gather() {
    local library=$1 soname path dynamic needs
    # a readelf that fails fails the entry rather than finding nothing to copy
    dynamic=$(readelf -d "$library")
    mapfile -t needs < <(sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' <<<"$dynamic")
    for soname in "${needs[@]}"; do
        # shellcheck disable=SC2310  # a test of a name, nothing in it can fail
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
    # shellcheck disable=SC2016  # the loader's $ORIGIN, not the shell's
    patchelf --set-rpath '$ORIGIN' "$library"
    chmod 644 "$library"
done
for library in "$BUNDLE"/*.so*; do
    if ldd "$library" | grep 'not found'; then echo "$library: a library is missing" >&2; exit 1; fi
done
cp /usr/share/sounds/sf2/TimGM6mb.sf2 "$BUNDLE/"

# One licence file per part: the Debian copyright file of the source built here, or of the
# package a file came from; libjpeg-turbo's, linked into the program, and the C++ runtime's,
# linked into FluidSynth. Each version is taken on its own (a failure inside an argument
# would fail nothing), and an empty one fails: no licence is named "SDL2-.txt".
upstream() { # DEBIAN_VERSION: without epoch, revision and +dfsg
    local version
    version=$(sed 's/^[0-9]*://; s/+dfsg.*//; s/-[^-]*$//' <<<"$1")
    [[ -n $version ]] || { echo "no version in '$1'" >&2; return 1; }
    printf '%s\n' "$version"
}
for part in libsdl2:SDL2 libsdl2-ttf:SDL2_ttf libsdl2-mixer:SDL2_mixer fluidsynth:FluidSynth; do
    full=$(dpkg-parsechangelog -l "$SRC/${part%%:*}"-[0-9]*/debian/changelog -S Version)
    number=$(upstream "$full")
    cp "$SRC/${part%%:*}"-[0-9]*/debian/copyright "$LICENCES/${part#*:}-$number.txt"
done
packages=(libjpeg62-turbo libstdc++6)
for path in "${origins[@]}"; do
    packages+=("$(dpkg -S "*/$(basename "$(realpath "$path")")" | head -n 1 | cut -d: -f1)")
done
for package in "${packages[@]}"; do
    full=$(dpkg-query -W -f '${Version}' "$package")
    number=$(upstream "$full")
    cp "/usr/share/doc/$package/copyright" "$LICENCES/$package-$number.txt"
done
ls -l "$BUNDLE" "$LICENCES"
