#!/usr/bin/env bash
# Installs the Debian packages the build needs, when they are missing.
set -euo pipefail
packages=(build-essential cmake pkg-config clang libclang-rt-14-dev libsdl2-dev libstb-dev
  nlohmann-json3-dev libcli11-dev libgif-dev zlib1g-dev hershey-fonts-data libgtest-dev
  libgmock-dev libbenchmark-dev emscripten chromium python3-websocket)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
