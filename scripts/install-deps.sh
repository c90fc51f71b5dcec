#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running Varnek need, when they are missing.
set -euo pipefail
packages=(cmake ninja-build g++ ccache qt6-base-dev qt6-base-dev-tools libgl1-mesa-dev
          xvfb xauth x11-utils xdotool clang-14 libclang-rt-14-dev dpkg-dev file desktop-file-utils
          lintian appstream debhelper ser2net socat python3
          libhamlib-dev libhamlib-utils)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq "${missing[@]}"
