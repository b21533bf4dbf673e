#!/usr/bin/env bash
# Installs what the build needs (Debian 12, as root or with sudo) and builds into build/.
# Usage: scripts/setup.sh [target...]
# VESTARA_BUILD_DIR names another build folder, VESTARA_CMAKE_OPTIONS adds
# options to its configuration (scripts/test.sh --sanitize uses both);
# VESTARA_EXTRA_PACKAGES installs more packages and VESTARA_NO_BUILD=1 stops
# before the build (scripts/fuzz.sh, which needs clang).
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(build-essential cmake ninja-build pkg-config clang-format
          qt6-base-dev qt6-multimedia-dev libqt6sql6-sqlite libgl1-mesa-dev libzip-dev
          libsqlite3-dev libpq-dev postgresql-15 mdbtools-dev mdbtools qt6-l10n-tools libical-dev
          qtkeychain-qt6-dev xvfb xauth ccache
          libreoffice-writer-nogui # the tests read filled templates back with it
          poppler-utils # the tests read the printed agenda's PDF with pdftotext
          # the end-to-end suite: window manager, input, accessibility bus, screenshots
          openbox xdotool x11-utils dbus-daemon at-spi2-core python3 python3-gi python3-pyatspi
          gir1.2-atspi-2.0 imagemagick
          ${VESTARA_EXTRA_PACKAGES:-})
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

[ "${VESTARA_NO_BUILD:-}" = 1 ] && exit 0

build="${VESTARA_BUILD_DIR:-build}"
# shellcheck disable=SC2086 # the options are words on purpose
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" ${VESTARA_CMAKE_OPTIONS:-}
# Targets to build may be named (the run needs only the program and the schema
# tool); without any, everything is built, the tests included.
cmake --build "$build" --parallel "$(nproc)" ${*:+--target "$@"}
