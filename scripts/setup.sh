#!/usr/bin/env bash
# Installs what Tessaline needs on a Debian 12 machine (only the packages that
# are missing), then configures and builds it with a preset of CMakePresets.json
# (dev, nogui, asan, fuzz or release; the build folder is the preset's).
#   scripts/setup.sh [preset] [extra cmake arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
    cmake ninja-build g++ clang libclang-rt-dev pkg-config
    qt6-base-dev qt6-base-dev-tools libqt6printsupport6 qt6-qpa-plugins libgl-dev qt6-svg-dev
    libgtest-dev libgmock-dev libbenchmark-dev libcsv-dev
    fonts-dejavu-core fonts-liberation2 fonts-urw-base35
    xvfb xauth openbox poppler-utils
    desktop-file-utils appstream shared-mime-info dpkg-dev file
    nodejs chromium
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

preset="${1:-dev}"
shift || true
cmake --preset "$preset" "$@"
cmake --build --preset "$preset"
