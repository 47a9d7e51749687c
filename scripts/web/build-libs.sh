#!/usr/bin/env bash
# Builds the libraries the game links, for WebAssembly, from Debian's own source packages:
# SDL2, SDL2_image (SVG only), SDL2_mixer (no codecs: the game makes its own samples), SDL2_ttf
# with FreeType, and zlib. Once: the result is kept under build/web-libs/<key>/, keyed by the
# compiler's and every source package's version, and a later run with the same key does nothing.
# apt gets its own sources list and lists folder under build/; the machine's apt setup is not touched.
set -euo pipefail
cd "$(dirname "$0")/../.."
root="$PWD"
# shellcheck source=scripts/web/emsdk-env.sh
source scripts/web/emsdk-env.sh

# source package=version, as Debian bookworm ships them (the desktop build links the same).
packages=(
  "zlib=1:1.2.13.dfsg-1"
  "libsdl2=2.26.5+dfsg-1"
  "freetype=2.12.1+dfsg-5+deb12u4"
  "libsdl2-image=2.6.3+dfsg-1"
  "libsdl2-mixer=2.6.2+dfsg-2"
  "libsdl2-ttf=2.20.1+dfsg-2"
)
key=$( (emcc --version | sed -n 1p; printf '%s\n' "${packages[@]}"; dpkg-query -W -f='${Version}\n' nlohmann-json3-dev
        cat scripts/web/build-libs.sh) | sha256sum | cut -c1-12)
out="$root/build/web-libs/$key"
prefix="$out/prefix"
if [ -f "$out/done" ]; then
  echo "$prefix"
  exit 0
fi
rm -rf "$out"
mkdir -p "$out/src" "$out/build" "$prefix"
jobs=${JOBS:-$(nproc)}

apt_dir="$root/build/web-libs/apt"
mkdir -p "$apt_dir/lists/partial"
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
cat > "$apt_dir/sources.list" <<LIST
deb-src [signed-by=$keyring] http://deb.debian.org/debian bookworm main
deb-src [signed-by=$keyring] http://deb.debian.org/debian-security bookworm-security main
LIST
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o Dir::Etc::SourceParts=- -o "Dir::State::Lists=$apt_dir/lists")
apt-get "${apt_opts[@]}" -qq update >&2

fetch() {  # package=version -> unpacked upstream source folder, printed
  local spec=$1 name=${1%%=*}
  mkdir -p "$out/src/$name"
  (cd "$out/src/$name" && apt-get "${apt_opts[@]}" -qq source --download-only "$spec" >/dev/null 2>&1)
  local orig
  orig=$(ls "$out/src/$name"/*.orig.tar.* | head -1)
  tar -xf "$orig" -C "$out/src/$name"
  find "$out/src/$name" -mindepth 1 -maxdepth 1 -type d | head -1
}

cmake_build() {  # name source-dir cmake-options...
  local name=$1 src=$2
  shift 2
  emcmake cmake -S "$src" -B "$out/build/$name" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_C_FLAGS="-Os" "$@" >"$out/build/$name.log" 2>&1
  cmake --build "$out/build/$name" -j "$jobs" >>"$out/build/$name.log" 2>&1
  cmake --install "$out/build/$name" >>"$out/build/$name.log" 2>&1
}

src=$(fetch "${packages[0]}")
mkdir -p "$out/build/zlib" "$prefix/lib" "$prefix/include"
(cd "$out/build/zlib" && for f in adler32 compress crc32 deflate inffast inflate inftrees trees uncompr zutil; do
   emcc -Os -c "$src/$f.c" -o "$f.o"
 done && emar rcs "$prefix/lib/libz.a" ./*.o) >"$out/build/zlib.log" 2>&1
cp "$src/zlib.h" "$src/zconf.h" "$prefix/include/"

# No threads: the page must run from any static host (docs/ARCHITECTURE.md, the web platform).
src=$(fetch "${packages[1]}")
# Only what the game uses: no joysticks, haptics, sensors, power or locale.
cmake_build sdl2 "$src" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL2_DISABLE_SDL2MAIN=ON \
  -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_LOCALE=OFF

src=$(fetch "${packages[2]}")
# Its gzip support on the zlib above, not a copy of its own (the game links zlib anyway).
cmake_build freetype "$src" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON -DZLIB_ROOT="$prefix"

src=$(fetch "${packages[3]}")
cmake_build sdl2_image "$src" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF \
  -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNG=OFF -DSDL2IMAGE_PNM=OFF \
  -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
  -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF

src=$(fetch "${packages[4]}")
cmake_build sdl2_mixer "$src" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=OFF

src=$(fetch "${packages[5]}")
cmake_build sdl2_ttf "$src" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF

# The JSON library is headers only: the desktop's own copy.
cp -r /usr/include/nlohmann "$prefix/include/"

touch "$out/done"
echo "$prefix"
