#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need. Idempotent: only what is
# missing is installed, and the package lists are refreshed once, when needed.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache clang clang-format python3
  libgtest-dev libgmock-dev libbenchmark-dev
  libbullet-dev nlohmann-json3-dev libcurl4-openssl-dev libzip-dev libsndfile1-dev
  libglm-dev libcpp-httplib-dev libfreetype-dev fonts-noto-cjk
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev
  zip p7zip-full libclang-rt-14-dev
  libpng-dev libjpeg62-turbo-dev libssl-dev libsqlite3-dev
  libtinygltf-dev
  libsdl2-dev
  libepoxy-dev xvfb xauth libgl1-mesa-dri
  espeak-ng
  librsvg2-bin
)
# Optional: the C# producer of the data-file fixtures (tests skip that part without it).
optional=(mono-mcs mono-runtime)

missing=()
for package in "${packages[@]}" ${DF_WITH_MONO:+"${optional[@]}"}; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "install-deps: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo=sudo
fi
echo "install-deps: installing ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
