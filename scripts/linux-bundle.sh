#!/bin/bash
# Builds the libraries the Linux release archive carries, inside the Debian 11 build root
# (scripts/setup-linux-roots.sh calls it; run as root). From Debian 12's source packages,
# built against Debian 11's glibc 2.31:
#
#   SDL2         its X11, PulseAudio and ALSA back ends load those libraries at run time
#   SDL2_ttf     over the system's freetype, without harfbuzz
#   SDL2_mixer   mp3 and wav by its own decoders, mid through FluidSynth (loaded for a mid)
#   FluidSynth   with none of its own drivers: SDL2_mixer only asks it for samples
#
# with Debian 11's GLib and PCRE that FluidSynth needs, the TimGM6mb General MIDI sound font
# and each part's licence. They end up in /opt/varnholt/bundle/lib of the root, every
# library finding the others through $ORIGIN. Done once: a second run checks its stamp.
set -euo pipefail

REPO=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
ROOT=$REPO/build/deps/linux-build-root
PREFIX=/opt/varnholt
MIRROR=http://deb.debian.org/debian
SOURCES=(fluidsynth libsdl2 libsdl2-ttf libsdl2-mixer)
STAMP=$ROOT$PREFIX/bundle/.complete

log() { printf 'setup: %s\n' "$*" >&2; }

if [[ ${1:-} != --inside ]]; then
    [[ -f $STAMP && $(<"$STAMP") == "${SOURCES[*]}" ]] && exit 0
    rm -rf "${ROOT:?}$PREFIX"
    mkdir -p "$ROOT$PREFIX"
    # Debian 12's sources, verified with this host's keys (Debian 11's may predate them)
    cp /usr/share/keyrings/debian-archive-keyring.gpg "$ROOT$PREFIX/bookworm-keys.gpg"
    cp -L /etc/resolv.conf "$ROOT/etc/resolv.conf"
    log "building SDL2, SDL2_ttf, SDL2_mixer and FluidSynth in the Debian 11 root (a few minutes)"
    "$REPO/scripts/in-linux-root.sh" build /bin/bash "$REPO/scripts/linux-bundle.sh" --inside \
        >"$REPO/build/deps/linux-bundle.log" 2>&1 ||
        { log "building the bundled libraries failed, see $REPO/build/deps/linux-bundle.log"; exit 1; }
    printf '%s\n' "${SOURCES[*]}" >"$STAMP"
    exit 0
fi

# ---- inside the root -----------------------------------------------------------

export DEBIAN_FRONTEND=noninteractive
export PKG_CONFIG_PATH=$PREFIX/lib/pkgconfig PATH=$PREFIX/bin:$PATH
export CFLAGS=-O2 LDFLAGS=-L$PREFIX/lib
SRC=$PREFIX/src
BUNDLE=$PREFIX/bundle/lib
LICENCES=$BUNDLE/licences
MULTIARCH=/usr/lib/x86_64-linux-gnu
mkdir -p "$SRC" "$LICENCES"

echo "deb-src [signed-by=$PREFIX/bookworm-keys.gpg] $MIRROR bookworm main" >/etc/apt/sources.list.d/bookworm-src.list
apt-get update -qq
cd "$SRC"
for source in "${SOURCES[@]}"; do
    apt-get source -qq "$source/bookworm"
done

# version SOURCE: the upstream version of the unpacked source package
version() { dpkg-parsechangelog -l "$SRC/$1"-[0-9]*/debian/changelog -S Version | sed 's/+dfsg.*//; s/-[^-]*$//'; }
built() { cd "$SRC/$1"-[0-9]*/; }

built fluidsynth
options=()
for driver in alsa aufile dbus ipv6 jack ladspa lash libinstpatch libsndfile midishare network \
    opensles oss pipewire portaudio pulseaudio readline sdl2 systemd openmp; do
    options+=("-Denable-$driver=off")
done
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=$PREFIX -DCMAKE_INSTALL_LIBDIR=lib \
    "${options[@]}"
cmake --build build -j2
cmake --install build

built libsdl2
./configure --prefix=$PREFIX --disable-static --disable-rpath \
    --disable-video-wayland --disable-video-kmsdrm --disable-video-vulkan --disable-video-opengles \
    --disable-jack --disable-sndio --disable-pipewire --disable-esd --disable-arts --disable-nas \
    --disable-libsamplerate --disable-hidapi-libusb \
    --enable-x11-shared --enable-pulseaudio-shared --enable-alsa-shared
make -j2
make install

built libsdl2-ttf
./configure --prefix=$PREFIX --disable-static --disable-harfbuzz --disable-freetype-builtin
make -j2
make install

built libsdl2-mixer
./configure --prefix=$PREFIX --disable-static \
    --disable-music-mod --disable-music-mod-xmp --disable-music-mod-modplug --disable-music-flac-libflac \
    --disable-music-opus --disable-music-mp3-mpg123 --enable-music-mp3-minimp3 --disable-music-midi-timidity \
    --disable-music-midi-native --enable-music-midi-fluidsynth --enable-music-midi-fluidsynth-shared
make -j2
make install

# The libraries under their sonames, without symbols, each finding the others next to it.
for library in $PREFIX/lib/libSDL2-2.0.so.0 $PREFIX/lib/libSDL2_ttf-2.0.so.0 $PREFIX/lib/libSDL2_mixer-2.0.so.0 \
    $PREFIX/lib/libfluidsynth.so.3 $MULTIARCH/libglib-2.0.so.0 $MULTIARCH/libgthread-2.0.so.0 \
    /lib/x86_64-linux-gnu/libpcre.so.3; do
    cp -L "$library" "$BUNDLE/"
done
for library in "$BUNDLE"/*.so*; do
    strip --strip-unneeded "$library"
    patchelf --set-rpath '$ORIGIN' "$library"
done
cp /usr/share/sounds/sf2/TimGM6mb.sf2 "$BUNDLE/"

# One licence file per part, named with its version.
for source in "${SOURCES[@]}"; do
    name=$(case $source in fluidsynth) echo FluidSynth ;; libsdl2) echo SDL2 ;; libsdl2-ttf) echo SDL2_ttf ;;
        libsdl2-mixer) echo SDL2_mixer ;; esac)
    cp "$SRC/$source"-[0-9]*/debian/copyright "$LICENCES/$name-$(version "$source").txt"
done
packaged() { dpkg-query -W -f '${Version}' "$1" | sed 's/-[^-]*$//; s/^[0-9]*://'; }
cp /usr/share/doc/libglib2.0-0/copyright "$LICENCES/GLib-$(packaged libglib2.0-0).txt"
cp /usr/share/doc/libpcre3/copyright "$LICENCES/PCRE-$(packaged libpcre3).txt"
cp /usr/share/doc/timgm6mb-soundfont/copyright "$LICENCES/TimGM6mb-$(packaged timgm6mb-soundfont).txt"
# linked into the program itself
cp /usr/share/doc/libjpeg62-turbo/copyright "$LICENCES/libjpeg-turbo-$(packaged libjpeg62-turbo).txt"
ls -l "$BUNDLE" "$LICENCES"
